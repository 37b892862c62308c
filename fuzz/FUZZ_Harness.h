#pragma once
// What every fuzz target shares: damage is never fatal, the input as files of a temporary host folder
// (host0:), the input read both as a binary block and as a text file, and the check that a run
// leaves no block of the engine heap behind.

#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Memory.h"
#include "support/KSW_Platform.h"

#include "platform/host/HOST_Settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fuzz
{

// Every reader treats damaged input as a failure, from before the first run on.
inline const bool g_damageIsNotFatal = (kswSetDamageIsFatal(false), true);

// A folder under /tmp that stands for the host, with host paths switched on. It is removed at exit
// with all it holds, the folders and files the readers made in it too.
class HostFolder
{
public:
    static constexpr int c_pathBytes = 128;

    // Makes the folder (once); the tag names it.
    static void Make(const char* tag)
    {
        State& state = Get();
        if (state.made)
            return;
        std::snprintf(state.folder, sizeof(state.folder), "/tmp/orv-fuzz-%s-XXXXXX", tag);
        if (mkdtemp(state.folder) == nullptr)
            std::abort();
        state.made = true;
        std::atexit(Remove);
        hostSettings settings = hostSettings::Current();
        std::snprintf(settings.hostDir, sizeof(settings.hostDir), "%s", state.folder);
        hostSettings::Set(settings);
        g_kswUseFinalMedia = false;
    }

    // Replaces the file's contents with the bytes.
    static void Write(const char* name, const uint8_t* data, size_t size)
    {
        char path[2 * c_pathBytes];
        PathOf(name, path, sizeof(path));
        // A new file each time: truncating one that has data makes the file system write it out
        // on close, a disc write for every input.
        unlink(path);
        int fd = open(path, O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size))
            std::abort();
        close(fd);
    }

    // A file read in either form: the first byte picks it (odd: binary), the rest becomes that file and
    // the other form is removed. Returns whether the binary form was written; size must be above 0.
    static bool WriteEitherForm(const uint8_t* data, size_t size, const char* binaryName,
                                const char* textName)
    {
        bool binary = (data[0] & 1) != 0;
        Erase(binary ? textName : binaryName);
        Write(binary ? binaryName : textName, data + 1, size - 1);
        return binary;
    }

    // Removes the file when it exists.
    static void Erase(const char* name)
    {
        char path[2 * c_pathBytes];
        PathOf(name, path, sizeof(path));
        unlink(path);
    }

    // The file's path on the host.
    static void PathOf(const char* name, char* path, size_t bytes)
    {
        std::snprintf(path, bytes, "%s/%s", Get().folder, name);
    }

private:
    struct State
    {
        bool made = false;
        char folder[c_pathBytes] = {};
    };

    static State& Get()
    {
        static State s_state;
        return s_state;
    }

    static void Remove()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Get().folder, ignored);
    }
};

// Writes the input as the host file and hands read (a callable taking hrStream&) the input twice: as
// a binary stream over a block of exactly the input's size, so any read past its end is caught, and
// as a text stream of the file.
template <typename Read>
void ReadBinaryThenText(const char* name, const uint8_t* data, size_t size, Read read)
{
    HostFolder::Write(name, data, size);
    void* block = std::malloc(size);
    if (size > 0)
        std::memcpy(block, data, size);
    {
        hrBinaryMemoryInputStream binary(block, static_cast<int>(size));
        read(binary);
    }
    std::free(block);
    hrTextFileInputStream text(name);
    read(text);
}

// Traps when the engine heap's free bytes on leaving the scope differ from those on entering it.
// Declare it first, so that everything the run makes is gone before it checks.
class HeapCheck
{
public:
    HeapCheck() : m_free(kswMemoryAllocator::GetTotalFree()) {}
    ~HeapCheck()
    {
        if (kswMemoryAllocator::GetTotalFree() != m_free)
            __builtin_trap();
    }
    HeapCheck(const HeapCheck&) = delete;
    HeapCheck& operator=(const HeapCheck&) = delete;

private:
    uint32_t m_free;
};

// The whole body of a target reading its input through ReadBinaryThenText: setup runs once before
// the first input, and every input must leave the engine heap as it found it.
template <typename Setup, typename Read>
int RunBinaryThenText(Setup setup, const char* name, const uint8_t* data, size_t size, Read read)
{
    static bool s_ready = (setup(), true);
    (void)s_ready;
    HeapCheck check;
    ReadBinaryThenText(name, data, size, read);
    return 0;
}

} // namespace fuzz
