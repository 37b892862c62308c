#pragma once
// The program's string type and the string manager behind it: most strings are short names, so
// their storage comes from two fixed block pools and a small overflow heap before the general heap.
// Main thread only.

#include "support/KSW_Memory.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

// The string manager: a 16-byte pool, a 64-byte pool, a 64 KiB overflow heap, then the main heap.
class kswStringManager
{
public:
    static constexpr uint32_t c_smallBlockBytes = 16;
    static constexpr uint32_t c_smallBlockCount = 25000;
    static constexpr uint32_t c_mediumBlockBytes = 64;
    static constexpr uint32_t c_mediumBlockCount = 2500;
    static constexpr int32_t c_overflowBytes = 0x10000;

    using SmallPool = kswFixedStorageAllocator<c_smallBlockBytes, c_smallBlockCount>;
    using MediumPool = kswFixedStorageAllocator<c_mediumBlockBytes, c_mediumBlockCount>;

    // The overflow heap.
    struct Pool
    {
        explicit Pool(int32_t size) : m_size(size) {}

        kswMemoryAllocator* m_heap = nullptr;
        void* m_memory = nullptr;
        int32_t m_blocksInUse = 0; // blocks of the heap held by strings
        int32_t m_peakBytes = 0;   // most heap bytes in use so far
        int32_t m_size;
    };

    // Where a block lives.
    enum Store
    {
        Store_Small,
        Store_Medium,
        Store_Overflow,
        Store_General,
    };

    // Makes both pools and starts the overflow heap.
    kswStringManager();

    // Shuts the manager down (see Shutdown).
    ~kswStringManager();

    kswStringManager(const kswStringManager&) = delete;
    kswStringManager& operator=(const kswStringManager&) = delete;

    // The manager, made on first call; it shuts down at program exit.
    static kswStringManager* GetInstance();

    // Starts the overflow heap when not started.
    void Startup();

    // Shuts the overflow heap down and deletes the pools; from then on storage comes from the
    // general heap, and blocks of the old pools and heap are no longer released anywhere.
    void Shutdown();

    // Returns a block of at least the byte count from the first store with room; null only when
    // the general heap is exhausted.
    void* Allocate(size_t bytes);

    // Returns the block to the store that owns its address; null does nothing.
    void Deallocate(void* block);

    // The store that owns the address.
    Store GetStore(const void* block) const;

    bool IsStarted() const { return m_started; }
    const Pool& GetOverflowPool() const { return m_overflow; }
    const SmallPool* GetSmallPool() const { return m_smallPool; }
    const MediumPool* GetMediumPool() const { return m_mediumPool; }

private:
    struct Range
    {
        uintptr_t start = 0;
        uintptr_t end = 0;
        bool Contains(uintptr_t address) const { return address >= start && address < end; }
    };

    SmallPool* m_smallPool = nullptr;
    MediumPool* m_mediumPool = nullptr;
    Pool m_overflow{c_overflowBytes};
    bool m_started = false;
    // Storage of a shut-down manager: static strings destroyed after it still release into it.
    Range m_retired[3];

    static kswStringManager* s_instance; // in static storage, never destroyed
};

namespace kswInternal
{

void* StringAllocate(size_t bytes);
void StringDeallocate(void* block);

} // namespace kswInternal

// Stateless allocator of the string type: every request goes to the string manager.
template <typename T>
class kswCharAllocator
{
public:
    using value_type = T;
    using size_type = size_t;
    using difference_type = ptrdiff_t;
    using propagate_on_container_move_assignment = std::true_type;
    using is_always_equal = std::true_type;

    template <typename U>
    struct rebind
    {
        using other = kswCharAllocator<U>;
    };

    constexpr kswCharAllocator() noexcept = default;
    template <typename U>
    constexpr kswCharAllocator(const kswCharAllocator<U>&) noexcept
    {
    }

    // The manager's null (general heap exhausted) is the out-of-memory stop.
    T* allocate(size_type count)
    {
        size_t bytes = count * sizeof(T);
        void* block = kswInternal::StringAllocate(bytes);
        if (block == nullptr)
            kswInternal_HandleOutOfMemoryError(bytes);
        ++s_allocationTotal;
        ++s_allocationCount;
        return static_cast<T*>(block);
    }

    void deallocate(T* block, size_type)
    {
        kswInternal::StringDeallocate(block);
        --s_allocationCount;
    }

    size_type max_size() const noexcept { return 0xFFFFFFFF / sizeof(T); }

    // Allocations ever made and blocks held now.
    static inline uint32_t s_allocationTotal = 0;
    static inline uint32_t s_allocationCount = 0;
    // Shared representations copied because they were unshareable. The host's string keeps its
    // characters in the object or in one block of its own (no shared record), so this stays 0 and
    // only the character blocks are counted above.
    static inline uint32_t s_constructionCount = 0;
};

template <typename T, typename U>
constexpr bool operator==(const kswCharAllocator<T>&, const kswCharAllocator<U>&) noexcept
{
    return true;
}

using kswString = std::basic_string<char, std::char_traits<char>, kswCharAllocator<char>>;

// The empty string and the host file-system prefix "host0:".
extern const kswString kswEmptyString;
extern const kswString g_Host0;

// strcmp of the two strings: negative, 0 or positive.
int kswStringCompare(const kswString& a, const kswString& b);

// strcasecmp of the two strings.
int kswStringCompareNoCase(const kswString& a, const kswString& b);

// True when the two characters are equal after toupper.
bool CharEqualsCaseInsensitive(char a, char b);

// True when the part occurs in the text, letters compared in either case; an empty part matches.
bool kswStringContainsNoCase(const kswString& text, const kswString& part);

// A copy of the string with every character passed through toupper.
kswString kswStringToUppercase(const kswString& text);

// A string formatted printf-style (at most 4,095 characters); overwrites the shared format buffer.
kswString kswFormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The first 1,023 characters of the text in upper case, in a static buffer the next call overwrites.
char* utForceUppercase(const char* text);
