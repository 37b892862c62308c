/*
 * Runs one channel's transfer as a state machine: read a tag, send its upper words if asked, send
 * its data, choose the next tag. Start checks the mode and sets the first phase, then Run loops
 * until the transfer ends, fails or the sink stalls. Progress is kept in the channel registers and
 * the members, so Resume only has to enter Run again. Resolve turns DMA addresses into host
 * pointers and checks them against one map shared by all walkers. End and Fail both return the
 * walker to idle and clear STR.
 */
#include "platform/hw/dma/DMA_Walker.h"

#include "platform/host/EE_Memory.h"
#include "platform/hw/gs/GS_Report.h"

#include <cstdio>
#include <cstring>

namespace
{

constexpr uint32_t c_scratchPadBit = 0x80000000u;
constexpr int c_maxRanges = 8;

// Half-open: end is the first address past the range.
struct HostRange
{
    uintptr_t start;
    uintptr_t end;
};

// The arena and scratchpad fields are valid only after EnsureMap. It leaves the ranges alone, so
// they can be added before the first lookup.
struct MemoryMap
{
    bool known = false;
    uintptr_t arenaStart = 0;
    uintptr_t arenaEnd = 0;
    uint8_t* scratchPad = nullptr;
    HostRange ranges[c_maxRanges] = {};
    int rangeCount = 0;
};

MemoryMap s_map;

void EnsureMap()
{
    if (s_map.known)
        return;
    // The arena never moves once reserved.
    s_map.arenaStart = ee::ArenaStart();
    s_map.arenaEnd = ee::ArenaEnd();
    s_map.scratchPad = ee::ScratchPad();
    s_map.known = true;
}

const char* TagName(uint32_t id)
{
    static const char* const c_names[8] = {"refe", "cnt", "next", "ref", "refs", "call", "ret", "end"};
    return c_names[id & 7];
}

} // namespace

const uint8_t* dmaMemory::Resolve(uint32_t address, uint64_t bytes)
{
    EnsureMap();
    if ((address & c_scratchPadBit) != 0)
    {
        uint64_t offset = address & ~c_scratchPadBit;
        // The offset is tested first so that the subtraction cannot wrap. With a 16 KiB pad,
        // offset 0x3FF0 leaves room for 16 bytes and no more.
        if (offset > ee::c_scratchPadBytes || bytes > ee::c_scratchPadBytes - offset)
            return nullptr;
        return s_map.scratchPad + offset;
    }
    // Contains can pass nearly 4 GiB as the size, so the end is computed in 64 bits to keep it
    // from wrapping.
    uint64_t start = address;
    uint64_t end = start + bytes;
    if (start >= s_map.arenaStart && end <= s_map.arenaEnd)
        return ee::Pointer<const uint8_t>(address);
    // One range must hold the whole request; two adjoining ranges are not joined.
    for (int i = 0; i < s_map.rangeCount; ++i)
        if (start >= s_map.ranges[i].start && end <= s_map.ranges[i].end)
            return ee::Pointer<const uint8_t>(address);
    return nullptr;
}

bool dmaMemory::Contains(const void* pointer, uint64_t bytes)
{
    auto p = reinterpret_cast<uintptr_t>(pointer);
    // Rejected here, because the cast below would cut a high pointer down to some other address.
    if (p > UINT32_MAX || bytes > UINT32_MAX)
        return false;
    return Resolve(static_cast<uint32_t>(p), bytes) != nullptr;
}

uint32_t dmaMemory::AddressOf(const void* pointer)
{
    EnsureMap();
    auto p = reinterpret_cast<uintptr_t>(pointer);
    auto pad = reinterpret_cast<uintptr_t>(s_map.scratchPad);
    // A pointer 0x100 bytes into the pad becomes 0x80000100.
    if (p >= pad && p < pad + ee::c_scratchPadBytes)
        return c_scratchPadBit | static_cast<uint32_t>(p - pad);
    return ee::Address(pointer);
}

bool dmaMemory::AddRange(const void* start, size_t bytes)
{
    auto s = reinterpret_cast<uintptr_t>(start);
    if (s_map.rangeCount == c_maxRanges || s + bytes > UINT32_MAX)
        return false;
    // Ranges are not compared with each other, so adding one twice uses two slots.
    s_map.ranges[s_map.rangeCount++] = HostRange{s, s + bytes};
    return true;
}

void dmaMemory::ClearRanges()
{
    s_map.rangeCount = 0;
}

dmaWalker::dmaWalker(dmaChannel& channel, dmaSink& sink, int number)
    : m_channel(channel), m_sink(sink), m_number(number)
{
}

// Keeps the limit given to SetTagLimit and does not touch the channel registers, which the owner
// clears.
void dmaWalker::Reset()
{
    m_phase = c_idle;
    m_error = c_noError;
    m_errorAddress = 0;
    m_tagsThisTransfer = 0;
    m_tags = 0;
    m_quadwords = 0;
}

// The error and its address stay readable until the next Start or Reset. Setting the phase to idle
// means a later Resume does nothing.
dmaWalker::Status dmaWalker::Fail(Error error, uint32_t address, const char* what)
{
    gsReport("DMA: channel %d stopped: %s at 0x%08X", m_number, what, address);
    m_error = error;
    m_errorAddress = address;
    m_phase = c_idle;
    m_channel.chcr &= ~c_chcrStr;
    return c_failed;
}

dmaWalker::Status dmaWalker::End()
{
    m_phase = c_idle;
    m_channel.chcr &= ~c_chcrStr;
    return c_ended;
}

dmaWalker::Status dmaWalker::Start()
{
    // Only the per-transfer count restarts; m_tags and m_quadwords go on adding up until Reset.
    m_tagsThisTransfer = 0;
    m_error = c_noError;
    m_errorAddress = 0;
    // CHCR 0x104 gives (0x104 >> 2) & 3 = 1, a source chain.
    uint32_t mode = (m_channel.chcr >> c_chcrModeShift) & 3;
    if (m_number == 1 && (m_channel.chcr & c_chcrDir) == 0)
        return Fail(c_mode, m_channel.madr, "transfer from VIF1 to memory is not modelled");
    if (mode == 0)
    {
        uint64_t bytes = static_cast<uint64_t>(m_channel.qwc & 0xFFFF) * 16;
        // An empty transfer skips both address checks and ends at once in Run.
        if (bytes > 0 && (m_channel.madr & 15) != 0)
            return Fail(c_dataAlignment, m_channel.madr, "data address not 16-byte aligned");
        if (bytes > 0 && dmaMemory::Resolve(m_channel.madr, bytes) == nullptr)
            return Fail(c_dataAddress, m_channel.madr, "data outside main memory and the scratchpad");
        // Run counts QWC down to zero, so the upper bits must go or it would send more than was
        // checked above.
        m_channel.qwc &= 0xFFFF;
        m_chain = false;
        m_dataWordsDone = 0;
        m_phase = c_data;
        return Run();
    }
    if (mode != 1)
        return Fail(c_mode, m_channel.tadr, "interleave mode is not modelled");
    m_chain = true;
    m_phase = c_tag;
    return Run();
}

dmaWalker::Status dmaWalker::Resume()
{
    if (m_phase == c_idle)
        return c_ended;
    return Run();
}

bool dmaWalker::ReadTag()
{
    uint32_t tadr = m_channel.tadr;
    // Stops a list that loops back on itself. With a limit of 4, the fifth tag fails before it is
    // read.
    if (m_tagsThisTransfer >= m_tagLimit)
    {
        Fail(c_tagLimit, tadr, "too many tags in one transfer (a loop?)");
        return false;
    }
    if ((tadr & 15) != 0)
    {
        Fail(c_tagAlignment, tadr, "tag address not 16-byte aligned");
        return false;
    }
    const uint8_t* p = dmaMemory::Resolve(tadr, 16);
    if (p == nullptr)
    {
        Fail(c_tagAddress, tadr, "tag outside main memory and the scratchpad");
        return false;
    }
    // A copy, so c_next still sees the same ADDR and IRQ bit if the list is rewritten during a
    // stall.
    std::memcpy(m_tag, p, 16);
    m_tagAddress = tadr;
    ++m_tagsThisTransfer;
    ++m_tags;

    // Word 0 of 0x50000003 is a call (ID 5) with 3 quadwords of data.
    uint32_t qwc = m_tag[0] & 0xFFFF;
    uint32_t id = (m_tag[0] >> 28) & 7;
    uint32_t madr = 0;
    // The tag's upper half shows in CHCR; the lower half keeps the mode, ASP, TTE, TIE and STR.
    m_channel.chcr = (m_channel.chcr & 0xFFFF) | (m_tag[0] & 0xFFFF0000u);
    switch (id)
    {
    case 1: // cnt
    case 5: // call
    case 6: // ret
    case 7: // end
        madr = tadr + 16;
        break;
    case 3: // ref
        madr = m_tag[1];
        break;
    default:
    {
        char what[64];
        std::snprintf(what, sizeof(what), "tag \"%s\" (ID %u) is not followed", TagName(id), id);
        Fail(c_tagId, tadr, what);
        return false;
    }
    }
    // ASP is the number of return addresses pushed. Checking it here stops a third call before any
    // of its data is sent.
    uint32_t asp = (m_channel.chcr >> c_chcrAspShift) & 3;
    if (id == 5 && asp >= 2)
    {
        Fail(c_callDepth, tadr, "call with two calls already pending");
        return false;
    }
    // A tag without data may carry any address, since nothing will be read from it.
    if (qwc > 0)
    {
        if ((madr & 15) != 0)
        {
            Fail(c_dataAlignment, tadr, "tag's data address not 16-byte aligned");
            return false;
        }
        if (dmaMemory::Resolve(madr, static_cast<uint64_t>(qwc) * 16) == nullptr)
        {
            Fail(c_dataAddress, tadr, "tag's data outside main memory and the scratchpad");
            return false;
        }
    }
    // Reached only when every check has passed, so a rejected tag leaves the previous MADR and QWC
    // in place.
    m_channel.madr = madr;
    m_channel.qwc = qwc;
    m_id = id;
    m_tagWordsDone = 0;
    m_dataWordsDone = 0;
    m_phase = (m_channel.chcr & c_chcrTte) != 0 ? c_tagWords : c_data;
    return true;
}

dmaWalker::Status dmaWalker::Run()
{
    for (;;)
    {
        switch (m_phase)
        {
        case c_idle:
            return c_ended;
        case c_tag:
            if (!ReadTag())
                return c_failed;
            break;
        case c_tagWords:
        {
            // If the sink takes one word and stalls, the next call sends m_tag[3] alone with
            // alignment 3.
            size_t taken =
                m_sink.Transfer(m_tag + 2 + m_tagWordsDone, 2 - m_tagWordsDone, 2 + m_tagWordsDone);
            m_tagWordsDone += static_cast<uint32_t>(taken);
            // Moves on before the stall check, so a resume does not send the tag words twice.
            if (m_tagWordsDone == 2)
                m_phase = c_data;
            if (m_sink.Stalled())
                return c_stalled;
            break;
        }
        case c_data:
            // A sink that takes no words must also report a stall, otherwise the same request
            // repeats without end.
            while (m_channel.qwc > 0)
            {
                // Resolved on each pass because MADR moves with the data, and the program can
                // write MADR or QWC during a stall.
                const uint8_t* p =
                    dmaMemory::Resolve(m_channel.madr, static_cast<uint64_t>(m_channel.qwc) * 16);
                if (p == nullptr)
                    return Fail(c_dataAddress, m_tagAddress, "data outside main memory and the scratchpad");
                size_t words = static_cast<size_t>(m_channel.qwc) * 4 - m_dataWordsDone;
                size_t taken = m_sink.Transfer(reinterpret_cast<const uint32_t*>(p) + m_dataWordsDone, words,
                                               m_dataWordsDone);
                // With QWC 3, 3 words already done and 6 taken now, the total is 9: MADR advances
                // by 32, QWC drops to 1, and 1 word of the next quadword counts as done.
                size_t total = m_dataWordsDone + taken;
                uint32_t quadwords = static_cast<uint32_t>(total / 4);
                m_channel.madr += quadwords * 16;
                m_channel.qwc -= quadwords;
                m_quadwords += quadwords;
                m_dataWordsDone = static_cast<uint32_t>(total & 3);
                if (m_sink.Stalled())
                {
                    // All data delivered: a normal transfer is over even though the destination stalled.
                    if (m_channel.qwc == 0)
                    {
                        if (!m_chain)
                            return End();
                        m_phase = c_next;
                    }
                    return c_stalled;
                }
            }
            if (!m_chain)
                return End();
            m_phase = c_next;
            break;
        case c_next:
        {
            uint32_t asp = (m_channel.chcr >> c_chcrAspShift) & 3;
            bool ended = false;
            switch (m_id)
            {
            case 1: // cnt: the next tag follows the data
                // MADR has moved past the data by now. A tag at 0x1000 with QWC 2 has data up to
                // 0x102F, so the next tag is at 0x1030.
                m_channel.tadr = m_channel.madr;
                break;
            case 3: // ref
                // MADR points into the referenced data here, so the next tag is found from the
                // tag's own address.
                m_channel.tadr = m_tagAddress + 16;
                break;
            case 5: // call
                // The return address is the end of the call's data; the first level goes to ASR0,
                // the second to ASR1.
                if (asp == 0)
                    m_channel.asr0 = m_channel.madr;
                else
                    m_channel.asr1 = m_channel.madr;
                ++asp;
                m_channel.tadr = m_tag[1];
                break;
            case 6: // ret
                if (asp == 2)
                    m_channel.tadr = m_channel.asr1;
                else if (asp == 1)
                    m_channel.tadr = m_channel.asr0;
                else
                    ended = true;
                // Without this test a ret at depth 0 would wrap, and the shift below would set
                // unrelated CHCR bits.
                if (asp > 0)
                    --asp;
                break;
            default: // end: TADR stays on the end tag
                ended = true;
                break;
            }
            m_channel.chcr = (m_channel.chcr & ~(3u << c_chcrAspShift)) | (asp << c_chcrAspShift);
            // The IRQ bit ends the transfer only while TIE is set. TADR has already moved on, so a
            // new start after a cnt, ref or call continues with the next tag.
            bool interrupt = (m_tag[0] & 0x80000000u) != 0 && (m_channel.chcr & c_chcrTie) != 0;
            if (ended || interrupt)
                return End();
            m_phase = c_tag;
            break;
        }
        }
    }
}
