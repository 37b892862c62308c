#include "support/KSW_StatProfiler.h"

#include "support/KSW_Trace.h"

#include "platform/host/HOST_Path.h"
#include "platform/host/HOST_Settings.h"
#include "platform/hw/ee/EE_Io.h"
#include "platform/lib/EE_Kernel.h"

#include <bit>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

kswStatProfilerRecord* kswStatProfiler::s_profiler_instance = nullptr;

namespace
{

// Timer 0 mode words: clock = bus clock / 16 (9,216,000 counts a second), counter cleared on the
// compare match; 0xDC1 adds counting, the compare interrupt and clears the equal and overflow flags.
constexpr uint32_t c_modeStopped = 0x41;
constexpr uint32_t c_modeRunning = 0xDC1;
constexpr uint32_t c_compare = 937;

// A plain name below the host folder: not absolute, no "..", no control characters.
bool IsPlainRelativeName(const char* name)
{
    if (name == nullptr || name[0] == '\0' || name[0] == '/')
        return false;
    const char* component = name;
    for (const char* p = name;; ++p)
    {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '/' || c == '\0')
        {
            if (p - component == 2 && component[0] == '.' && component[1] == '.')
                return false;
            if (c == '\0')
                return true;
            component = p + 1;
        }
        else if (c < 0x20 || c == 0x7F)
        {
            return false;
        }
    }
}

int OpenForWriting(const char* name)
{
    if (!IsPlainRelativeName(name))
        return -1;
    // Under the real host folder, opened without following a link on the way or at the end: a link
    // placed in the host folder cannot lead the result out of it.
    const char* folder = hostSettings::Current().hostDir;
    char base[PATH_MAX];
    if (realpath(folder, base) == nullptr)
        return -1;
    char path[PATH_MAX + hostSettings::c_pathBytes];
    int length = std::snprintf(path, sizeof(path), "%s/%s", std::strcmp(base, "/") == 0 ? "" : base, name);
    if (length < 0 || static_cast<size_t>(length) >= sizeof(path))
        return -1;
    return host::OpenResolved(folder, path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
}

bool WriteAll(int file, const void* data, size_t bytes)
{
    const char* p = static_cast<const char*>(data);
    while (bytes > 0)
    {
        ssize_t written = ::write(file, p, bytes);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        p += written;
        bytes -= static_cast<size_t>(written);
    }
    return true;
}

void Release(kswStatProfilerRecord* record)
{
    if (record->m_file >= 0)
        ::close(record->m_file);
    std::free(record->m_buffer);
    delete record;
}

} // namespace

bool kswStatProfiler::StartProfiler(const char* fileName)
{
    if (s_profiler_instance != nullptr)
        return false;

    // The buffer belongs to the host side, not the engine heap: it is far larger than any budget.
    kswStatProfilerRecord* record = new kswStatProfilerRecord;
    record->m_buffer = static_cast<uint32_t*>(std::malloc(kswStatProfilerRecord::c_bufferBytes));
    record->m_writePosition = record->m_buffer;
    if (record->m_buffer == nullptr)
    {
        Release(record);
        return false;
    }
    record->m_file = OpenForWriting(fileName);
    if (record->m_file < 0)
    {
        Release(record);
        return false;
    }

    ee::IoWrite32(ee::c_T0_MODE, c_modeStopped);
    ee::IoWrite32(ee::c_T0_COUNT, 0);
    ee::IoWrite32(ee::c_T0_COMP, c_compare);
    record->m_handlerId = AddIntcHandler2(INTC_TIM0, kswStatProfilerIntHandler, 0, record);
    if (record->m_handlerId < 0)
    {
        Release(record);
        return false;
    }
    s_profiler_instance = record;
    EnableIntc(INTC_TIM0);
    ee::IoWrite32(ee::c_T0_MODE, c_modeRunning);
    return true;
}

bool kswStatProfiler::StopProfiler()
{
    kswStatProfilerRecord* record = s_profiler_instance;
    if (record == nullptr)
        return false;
    record->m_stop.store(true);
    DisableIntc(INTC_TIM0);
    ee::IoWrite32(ee::c_T0_MODE, c_modeStopped);
    RemoveIntcHandler(INTC_TIM0, record->m_handlerId);
    s_profiler_instance = nullptr;

    // File: the samples in the order taken, each a 32-bit little-endian program address.
    static_assert(std::endian::native == std::endian::little, "samples are written as stored");
    size_t bytes = static_cast<size_t>(record->m_writePosition - record->m_buffer) * sizeof(uint32_t);
    if (!WriteAll(record->m_file, record->m_buffer, bytes))
        kswTraceOutput("kswStatProfiler::StopProfiler() -- could not write the samples\n");
    Release(record);
    return true;
}

uint32_t kswStatProfiler::GetSampleCount()
{
    kswStatProfilerRecord* record = s_profiler_instance;
    return record != nullptr ? static_cast<uint32_t>(record->m_writePosition - record->m_buffer) : 0;
}

int kswStatProfilerIntHandler(int cause, void* argument, void* address)
{
    if (cause != INTC_TIM0)
        return 0;
    kswStatProfilerRecord* record = static_cast<kswStatProfilerRecord*>(argument);
    if (record->m_stop.load(std::memory_order_relaxed) ||
        record->m_writePosition == record->m_buffer + kswStatProfilerRecord::c_bufferSamples)
        return 0;
    // Program code is linked below 4 GiB; an address above it (a shared library) is recorded as 0.
    uintptr_t pc = reinterpret_cast<uintptr_t>(address);
    *record->m_writePosition++ = pc <= UINT32_MAX ? static_cast<uint32_t>(pc) : 0;
    ee::IoWrite32(ee::c_T0_MODE, c_modeRunning);
    return 0;
}
