/*
 * Supplies string storage from a chain of stores and adds comparison, search, upper-case and
 * formatting helpers. StringAllocate and StringDeallocate reach one manager, built on first use,
 * which tries a small-block pool, a medium-block pool, an overflow heap and finally the general
 * allocator. A release carries no size or origin, so the block's address alone decides which store
 * takes it back. At exit the manager closes its stores but remembers their address ranges, so that
 * late releases into them are ignored.
 */
#include "support/KSW_String.h"

#include "support/KSW_Fatal.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>

namespace
{

// The manager lives in static storage and is never destroyed: strings destroyed after its exit-time
// shutdown still reach it.
alignas(kswStringManager) unsigned char s_managerStorage[sizeof(kswStringManager)];

void ShutdownStringManagerAtExit()
{
    kswStringManager::GetInstance()->Shutdown();
}

} // namespace

// The pools are created here and nowhere else; a Startup after Shutdown brings back just the
// overflow heap, which is why the other methods test the pools for null.
kswStringManager::kswStringManager()
{
    m_smallPool = new SmallPool;
    m_mediumPool = new MediumPool;
    Startup();
}

kswStringManager::~kswStringManager()
{
    Shutdown();
}

kswStringManager* kswStringManager::s_instance = nullptr;

// Works from static constructors, since s_instance is null before any of them runs. Exit handlers
// run in reverse order of registration, so a static string whose constructor triggers this call is
// destroyed before the shutdown, while static objects completed earlier are destroyed after it.
kswStringManager* kswStringManager::GetInstance()
{
    if (s_instance == nullptr)
    {
        s_instance = ::new (s_managerStorage) kswStringManager;
        std::atexit(ShutdownStringManagerAtExit);
    }
    return s_instance;
}

// If the overflow memory cannot be had, m_started stays false and Allocate goes straight to the
// general allocator. A later call may try again.
void kswStringManager::Startup()
{
    if (m_started)
        return;
    void* memory = kswInternal_LowLevelMalloc(static_cast<size_t>(m_overflow.m_size));
    if (memory == nullptr)
        return;
    m_overflow.m_memory = memory;
    m_overflow.m_heap = kswMemoryAllocator::Startup(memory, static_cast<uint32_t>(m_overflow.m_size));
    m_started = true;
}

// Ranges are recorded while the pointers are still valid, with the end one past the last byte.
// Calling this twice is harmless: the second pass finds null pointers and leaves the recorded
// ranges alone.
void kswStringManager::Shutdown()
{
    if (m_overflow.m_heap != nullptr)
    {
        auto start = reinterpret_cast<uintptr_t>(m_overflow.m_memory);
        m_retired[2] = Range{start, start + static_cast<uint32_t>(m_overflow.m_size)};
        m_overflow.m_heap->Shutdown();
        kswInternal_LowLevelFree(m_overflow.m_memory);
        m_overflow.m_heap = nullptr;
        m_overflow.m_memory = nullptr;
    }
    m_started = false;
    if (m_smallPool != nullptr)
    {
        auto start = reinterpret_cast<uintptr_t>(m_smallPool);
        m_retired[0] = Range{start, start + sizeof(SmallPool)};
    }
    if (m_mediumPool != nullptr)
    {
        auto start = reinterpret_cast<uintptr_t>(m_mediumPool);
        m_retired[1] = Range{start, start + sizeof(MediumPool)};
    }
    delete m_smallPool;
    delete m_mediumPool;
    m_smallPool = nullptr;
    m_mediumPool = nullptr;
}

// A full store passes the request on to the next, so a small string may land in a medium block or
// in the overflow heap.
void* kswStringManager::Allocate(size_t bytes)
{
    if (!m_started)
        return kswInternal_LowLevelMalloc(bytes);
    if (bytes <= c_smallBlockBytes && m_smallPool != nullptr)
    {
        if (void* block = m_smallPool->Allocate())
            return block;
    }
    if (bytes <= c_mediumBlockBytes && m_mediumPool != nullptr)
    {
        if (void* block = m_mediumPool->Allocate())
            return block;
    }
    if (void* block = m_overflow.m_heap->Allocate(bytes))
    {
        ++m_overflow.m_blocksInUse;
        // Use is derived from what is left: a size of 1000 with 400 free gives 600, and the peak
        // moves only if that exceeds it.
        int32_t used = m_overflow.m_size - static_cast<int32_t>(m_overflow.m_heap->GetPoolTotalFree());
        if (used > m_overflow.m_peakBytes)
            m_overflow.m_peakBytes = used;
        return block;
    }
    return kswInternal_LowLevelMalloc(bytes);
}

void kswStringManager::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    auto address = reinterpret_cast<uintptr_t>(block);
    if (m_started)
    {
        if (m_smallPool != nullptr && m_smallPool->Contains(block))
        {
            m_smallPool->Deallocate(block);
            return;
        }
        if (m_mediumPool != nullptr && m_mediumPool->Contains(block))
        {
            m_mediumPool->Deallocate(block);
            return;
        }
        auto start = reinterpret_cast<uintptr_t>(m_overflow.m_memory);
        if (address >= start && address < start + static_cast<uint32_t>(m_overflow.m_size))
        {
            m_overflow.m_heap->Deallocate(block);
            --m_overflow.m_blocksInUse;
            return;
        }
    }
    else
    {
        // These blocks went away together with their store, so freeing one again would corrupt the
        // general heap. Addresses outside the ranges came from the general allocator and are still
        // freed below.
        for (const Range& range : m_retired)
        {
            if (range.Contains(address))
                return;
        }
    }
    kswInternal_LowLevelFree(block);
}

// Store_General is what remains when no store claims the address; after Shutdown it is the answer
// for all blocks.
kswStringManager::Store kswStringManager::GetStore(const void* block) const
{
    if (m_smallPool != nullptr && m_smallPool->Contains(block))
        return Store_Small;
    if (m_mediumPool != nullptr && m_mediumPool->Contains(block))
        return Store_Medium;
    if (m_overflow.m_heap != nullptr && m_overflow.m_heap->Contains(block))
        return Store_Overflow;
    return Store_General;
}

namespace kswInternal
{

void* StringAllocate(size_t bytes)
{
    return kswStringManager::GetInstance()->Allocate(bytes);
}

void StringDeallocate(void* block)
{
    kswStringManager::GetInstance()->Deallocate(block);
}

} // namespace kswInternal

const kswString kswEmptyString;
const kswString g_Host0("host0:");

int kswStringCompare(const kswString& a, const kswString& b)
{
    return std::strcmp(a.c_str(), b.c_str());
}

// Order can differ from kswStringCompare: "a" sorts after "B" there (97 against 66) but before it
// here.
int kswStringCompareNoCase(const kswString& a, const kswString& b)
{
    return strcasecmp(a.c_str(), b.c_str());
}

bool CharEqualsCaseInsensitive(char a, char b)
{
    // The casts matter because toupper is undefined for negative values other than EOF, which a
    // signed char above 0x7F would produce.
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

bool kswStringContainsNoCase(const kswString& text, const kswString& part)
{
    // Without this test an empty part in an empty text would count as absent, because search then
    // returns begin(), which equals end().
    if (part.empty())
        return true;
    return std::search(text.begin(), text.end(), part.begin(), part.end(), CharEqualsCaseInsensitive) !=
           text.end();
}

kswString kswStringToUppercase(const kswString& text)
{
    kswString result(text);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

kswString kswFormatString(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    kswString result(kswInternal::FormatDebugStringVarArg(format, arguments));
    va_end(arguments);
    return result;
}

// The result lives in one static buffer that the next call overwrites, so two calls within one
// argument list yield the same text. Null gives an empty string, and input is cut after 1023
// characters.
char* utForceUppercase(const char* text)
{
    static char s_buffer[1024];
    size_t length = 0;
    if (text != nullptr)
    {
        for (; length < sizeof(s_buffer) - 1 && text[length] != '\0'; ++length)
            s_buffer[length] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[length])));
    }
    s_buffer[length] = '\0';
    return s_buffer;
}
