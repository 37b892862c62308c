#pragma once
// The DMA controller's source-chain walker: follows the tags of a display list in main memory or
// the scratchpad and hands the data to the channel's destination. Every tag and every data range is
// checked before it is read: a malformed list is reported with the address of the offending tag and
// the channel stops; nothing outside main memory and the scratchpad is ever read.
//
// Source-chain tag (128 bits, 16-byte aligned):
//   word 0  bits 0-15 QWC, 26-27 PCE, 28-30 ID, 31 IRQ
//   word 1  ADDR (bit 31 selects the scratchpad)
//   words 2-3  sent to VIF1 when the channel transfers tags (CHCR.TTE)
// IDs: 1 cnt (data follows the tag, next tag after it), 3 ref (data at ADDR, next tag after this one),
// 5 call (data follows, push the address after it, next tag at ADDR; two levels), 6 ret (data
// follows, pop the next tag; with nothing pushed the transfer ends), 7 end (data follows, transfer
// ends). The other IDs (refe, next, refs) are not used by the program and are reported.

#include <cstddef>
#include <cstdint>

// DMA addresses: bit 31 set selects the scratchpad (offset in bits 0-13); otherwise the address is the
// 32-bit main-memory address of the arena.
class dmaMemory
{
public:
    // Host pointer to [address, address + bytes), or null unless the range lies wholly in main memory,
    // the scratchpad or a range added with AddRange.
    static const uint8_t* Resolve(uint32_t address, uint64_t bytes);
    // True when [pointer, pointer + bytes) lies wholly in main memory, the scratchpad or an added range.
    static bool Contains(const void* pointer, uint64_t bytes);
    // The DMA address of a pointer into the scratchpad (bit 31 and the offset) or main memory; a pointer
    // beyond 4 GiB is a fatal host error, as for ee::Address.
    static uint32_t AddressOf(const void* pointer);
    // Adds a readable host range below 4 GiB (at most 8): static tables the program sends by reference.
    // Returns false when full or the range does not fit 32 bits.
    static bool AddRange(const void* start, size_t bytes);
    static void ClearRanges();
};

// Registers of one channel.
struct dmaChannel
{
    uint32_t chcr = 0;
    uint32_t madr = 0;
    uint32_t qwc = 0;
    uint32_t tadr = 0;
    uint32_t asr0 = 0;
    uint32_t asr1 = 0;
    uint32_t sadr = 0;
};

// Where a channel's data goes. Transfer returns the words taken: fewer than count when the
// destination stalls (the walker stops and resumes later).
class dmaSink
{
public:
    virtual ~dmaSink() = default;
    // alignment: position (0-3) of words[0] within its quadword.
    virtual size_t Transfer(const uint32_t* words, size_t count, uint32_t alignment) = 0;
    virtual bool Stalled() const = 0;
    // The walk stopped (the transfer ended, stalled or failed): what the destination holds back goes on.
    virtual void Stopped() {}
};

class dmaWalker
{
public:
    // CHCR bits.
    static constexpr uint32_t c_chcrDir = 1u << 0;
    static constexpr uint32_t c_chcrModeShift = 2;
    static constexpr uint32_t c_chcrAspShift = 4;
    static constexpr uint32_t c_chcrTte = 1u << 6;
    static constexpr uint32_t c_chcrTie = 1u << 7;
    static constexpr uint32_t c_chcrStr = 1u << 8;

    static constexpr uint32_t c_defaultTagLimit = 1u << 20;

    enum Error
    {
        c_noError,
        c_tagAlignment,  // tag address not 16-byte aligned
        c_tagAddress,    // tag outside main memory and the scratchpad
        c_dataAlignment, // data address not 16-byte aligned
        c_dataAddress,   // data outside main memory and the scratchpad
        c_tagId,         // a tag the walker does not follow
        c_callDepth,     // a third nested call
        c_tagLimit,      // more tags than the limit in one transfer
        c_mode,          // a channel mode or direction the model does not have
    };

    enum Status
    {
        c_ended,   // the transfer finished (end tag, ret with nothing pushed, IRQ tag, normal mode done)
        c_stalled, // the destination stalled; Resume continues
        c_failed,  // a malformed list was reported; the channel stopped
    };

    dmaWalker(dmaChannel& channel, dmaSink& sink, int number);

    // Runs the channel as CHCR says: normal mode (QWC quadwords from MADR) or source chain (from TADR).
    Status Start();
    // Continues a stalled transfer.
    Status Resume();
    bool Busy() const { return m_phase != c_idle; }
    dmaSink& Sink() { return m_sink; }

    void SetTagLimit(uint32_t tags) { m_tagLimit = tags; }
    Error LastError() const { return m_error; }
    uint32_t ErrorAddress() const { return m_errorAddress; }
    uint64_t Tags() const { return m_tags; }
    uint64_t Quadwords() const { return m_quadwords; }

    // Drops a transfer in progress, the error record and the counts.
    void Reset();
    // Drops a transfer in progress (CHCR.STR cleared by the program).
    void Abort() { m_phase = c_idle; }

private:
    enum Phase
    {
        c_idle,
        c_tag,      // read the tag at TADR
        c_tagWords, // its words 2-3 to the destination
        c_data,     // QWC quadwords from MADR
        c_next,     // choose the next tag
    };

    Status Run();
    Status Fail(Error error, uint32_t address, const char* what);
    Status End();
    bool ReadTag();

    dmaChannel& m_channel;
    dmaSink& m_sink;
    int m_number;
    Phase m_phase = c_idle;
    bool m_chain = false;
    uint32_t m_tagAddress = 0;
    uint32_t m_tag[4] = {};
    uint32_t m_id = 0;
    uint32_t m_tagWordsDone = 0;
    uint32_t m_dataWordsDone = 0; // words of the quadword at MADR already taken
    uint32_t m_tagsThisTransfer = 0;
    uint32_t m_tagLimit = c_defaultTagLimit;
    Error m_error = c_noError;
    uint32_t m_errorAddress = 0;
    uint64_t m_tags = 0;
    uint64_t m_quadwords = 0;
};
