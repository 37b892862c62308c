#include "platform/hw/gif/GIF_Unit.h"

#include "platform/hw/gif/GIF_Feed.h"
#include "platform/hw/gs/GS_Registers.h"
#include "platform/hw/gs/GS_Report.h"
#include "platform/hw/gs/GS_Synthesizer.h"

#include <cstring>

namespace
{

constexpr uint32_t c_vuQuadwords = 1024;

enum : uint32_t
{
    c_packed = 0,
    c_reglist = 1,
    c_image = 2,
};

uint64_t Low64(const uint32_t* q)
{
    return q[0] | (static_cast<uint64_t>(q[1]) << 32);
}

uint64_t High64(const uint32_t* q)
{
    return q[2] | (static_cast<uint64_t>(q[3]) << 32);
}

} // namespace

gifUnit::gifUnit(gsSynthesizer& gs) : m_gs(gs) {}

void gifUnit::SetFeed(gifFeed* feed)
{
    Drain();
    m_feed = feed;
}

void gifUnit::Drain()
{
    if (m_feed != nullptr)
        m_feed->Drain();
}

void gifUnit::Flush()
{
    if (m_feed != nullptr)
        m_feed->Flush();
}

bool gifUnit::Handed()
{
    return m_feed->TakesOrDrains();
}

void gifUnit::FeedProcess(int path, const uint32_t* quadwords, size_t count)
{
    m_feed->Process(path, quadwords, count);
}

bool gifUnit::FeedKick(const uint32_t* vuMemory, uint32_t address)
{
    return m_feed->KickTaken(vuMemory, address);
}

uint64_t gifUnit::Tags() const
{
    if (m_feed != nullptr)
        m_feed->Drain();
    return m_tags;
}

void gifUnit::Reset()
{
    Drain();
    if (m_feed != nullptr)
        m_feed->ResetPaths();
    for (PathState& p : m_paths)
        p = PathState{};
}

bool gifUnit::PacketOpen(int path) const
{
    if (m_feed != nullptr)
        m_feed->Drain();
    const PathState& p = m_paths[path];
    return p.open;
}

uint32_t gifUnit::Stat() const
{
    if (m_feed != nullptr)
        m_feed->Drain();
    for (int path = 0; path < 3; ++path)
        if (m_paths[path].open)
            return (1u << 9) | (static_cast<uint32_t>(path + 1) << 10);
    return 0;
}

[[gnu::always_inline]] inline void gifUnit::ReadTag(PathState& state, const uint32_t* q)
{
    ++m_tags;
    uint64_t tag = Low64(q);
    uint32_t nloop = static_cast<uint32_t>(tag & 0x7FFF);
    state.eop = (tag >> 15) & 1;
    state.mode = static_cast<uint32_t>((tag >> 58) & 3);
    if (state.mode == 3) // the "disabled" format moves data like IMAGE
        state.mode = c_image;
    state.nreg = static_cast<uint32_t>(tag >> 60);
    if (state.nreg == 0)
        state.nreg = 16;
    state.regs = High64(q);
    state.reg = 0;
    state.left = state.mode == c_image ? nloop : nloop * state.nreg;
    if (state.mode == c_packed && ((tag >> 46) & 1) != 0)
        m_gs.WritePrim((tag >> 47) & 0x7FF);
    // NLOOP 0 carries no data: with EOP the packet is over, without it another tag follows.
    state.open = state.left != 0 || !state.eop;
}

__attribute__((always_inline)) inline void gifUnit::WritePacked(uint32_t descriptor, const uint32_t* q)
{
    switch (descriptor)
    {
    case 0x0: // PRIM
        m_gs.WritePrim(q[0] & 0x7FF);
        break;
    case 0x1: // RGBAQ, with the Q of the last PACKED ST
        m_gs.WriteRgbaq(gsPackedRgbaq(q, __builtin_bit_cast(uint32_t, m_gs.PackedQ())));
        break;
    case 0x2: // ST, keeping Q for RGBAQ
        m_gs.SetPackedQ(__builtin_bit_cast(float, q[2]));
        m_gs.WriteSt(Low64(q));
        break;
    case 0x3: // UV
        m_gs.WriteUv((q[0] & 0x3FFF) | (static_cast<uint64_t>(q[1] & 0x3FFF) << 16));
        break;
    case 0x4: // XYZF2; ADC selects the non-drawing kick
    {
        // Chosen without a branch: whether a vertex draws (a clipped batch's do not) is hard to foretell.
        const bool adc = gsPackedAdc(q);
        m_gs.WriteXyz(adc ? gs::XYZF3 : gs::XYZF2, gsPackedXyzf(q), true, !adc);
        break;
    }
    case 0x5: // XYZ2; ADC selects the non-drawing kick
    {
        const bool adc = gsPackedAdc(q);
        m_gs.WriteXyz(adc ? gs::XYZ3 : gs::XYZ2, gsPackedXyz(q), false, !adc);
        break;
    }
    case 0x6:
    case 0x7:
    case 0x8:
    case 0x9: // TEX0_1, TEX0_2, CLAMP_1, CLAMP_2
        m_gs.WriteRegister(descriptor, Low64(q));
        break;
    case 0xA: // FOG
        m_gs.WriteRegister(gs::FOG, static_cast<uint64_t>((q[3] >> 4) & 0xFF) << 56);
        break;
    case 0xC: // XYZF3
        m_gs.WriteRegister(gs::XYZF3, gsPackedXyzf(q));
        break;
    case 0xD: // XYZ3
        m_gs.WriteRegister(gs::XYZ3, gsPackedXyz(q));
        break;
    case 0xE: // A+D
        m_gs.WriteRegister(q[2] & 0xFF, Low64(q));
        break;
    default: // 0xB reserved, 0xF NOP
        break;
    }
}

void gifUnit::StepPacked(PathState& state, const uint32_t* q)
{
    WritePacked(static_cast<uint32_t>(state.regs >> (state.reg * 4)) & 15, q);
    state.reg = state.reg + 1 == state.nreg ? 0 : state.reg + 1;
    --state.left;
    if (state.left == 0 && state.eop)
        state.open = false;
}

size_t gifUnit::Step(PathState& state, const uint32_t* q, size_t available)
{
    if (state.left == 0)
    {
        ReadTag(state, q);
        return 1;
    }
    size_t used = 1;
    switch (state.mode)
    {
    case c_packed:
        StepPacked(state, q);
        break;
    case c_reglist:
        for (int half = 0; half < 2 && state.left > 0; ++half)
        {
            uint32_t descriptor = static_cast<uint32_t>(state.regs >> (state.reg * 4)) & 15;
            // A+D and NOP descriptors write nothing in REGLIST mode.
            if (descriptor < 0xE)
                m_gs.WriteRegister(descriptor, half == 0 ? Low64(q) : High64(q));
            state.reg = state.reg + 1 == state.nreg ? 0 : state.reg + 1;
            --state.left;
        }
        break;
    default: // IMAGE: hand over every quadword of the run at once
        used = available < state.left ? available : state.left;
        m_gs.WriteImage(reinterpret_cast<const uint8_t*>(q), used * 16);
        state.left -= static_cast<uint32_t>(used);
        break;
    }
    if (state.left == 0 && state.eop)
        state.open = false;
    return used;
}

void gifUnit::RunProcess(int path, const uint32_t* quadwords, size_t count)
{
    PathState& state = m_paths[path];
    size_t i = 0;
    while (i < count)
    {
        if (state.left == 0 && !state.open)
            state.open = true; // a new packet begins with this tag
        i += Step(state, quadwords + i * 4, count - i);
    }
}

void gifUnit::WrappedPackedVertices(const uint32_t* memory, uint32_t first, uint32_t vertices)
{
    // Around the end of data memory: a descriptor at a time.
    for (uint32_t k = 0; k < vertices * 3; ++k)
        WritePacked(k % 3 == 0 ? 0x2 : (k % 3 == 1 ? 0x1 : 0x4),
                    memory + ((first + k) & (c_vuQuadwords - 1)) * 4);
}

[[gnu::always_inline]] inline void gifUnit::PackedVertices(const uint32_t* memory, uint32_t first,
                                                            uint32_t vertices)
{
    if (first + vertices * 3 <= c_vuQuadwords)
        m_gs.WritePackedVertices(memory + first * 4, vertices);
    else
        WrappedPackedVertices(memory, first, vertices);
}

void gifUnit::RunKick(const uint32_t* vuMemory, uint32_t address, uint32_t reported)
{
    PathState& state = m_paths[c_path1];
    const uint32_t start = address & (c_vuQuadwords - 1);
    // A kick of one PACKED packet of ST, RGBAQ and XYZF2 vertices (a batch's) that ends within data memory,
    // run as ReadTag and the loop below would run it.
    {
        const uint32_t* q = vuMemory + start * 4;
        const uint64_t tag = Low64(q);
        const uint64_t regs = High64(q);
        const uint32_t nloop = static_cast<uint32_t>(tag & 0x7FFF);
        constexpr uint64_t c_form = uint64_t{3} << 60 | uint64_t{1} << 15; // NREG 3, PACKED, EOP
        if ((tag & (uint64_t{0xF} << 60 | uint64_t{3} << 58 | uint64_t{1} << 15)) == c_form &&
            (regs & 0xFFF) == 0x412 && nloop != 0 && nloop * 3 < c_vuQuadwords)
        {
            ReadTag(state, q);
            PackedVertices(vuMemory, (start + 1) & (c_vuQuadwords - 1), nloop);
            state.left = 0;
            state.open = false;
            return;
        }
    }
    state = PathState{};
    state.open = true;
    uint32_t n = 0;
    while (n < c_vuQuadwords)
    {
        // A run of PACKED data in one loop, without Step's dispatch per quadword, its place kept in locals
        // (the register writes cannot reach the path's state).
        if (state.left != 0 && state.mode == c_packed)
        {
            uint32_t left = state.left;
            uint32_t reg = state.reg;
            const uint32_t nreg = state.nreg;
            const uint64_t regs = state.regs;
            const uint32_t run = left < c_vuQuadwords - n ? left : c_vuQuadwords - n;
            uint32_t k = 0;
            // Vertices of ST, RGBAQ and XYZF2 (the batches' and fans' form, here after another packet of the
            // kick) handed to the synthesiser at once, whole ones from the first descriptor.
            if (nreg == 3 && (regs & 0xFFF) == 0x412 && reg == 0)
            {
                PackedVertices(vuMemory, (address + n) & (c_vuQuadwords - 1), run / 3);
                k = run / 3 * 3;
            }
            for (; k < run; ++k)
            {
                WritePacked(static_cast<uint32_t>(regs >> (reg * 4)) & 15,
                            vuMemory + ((address + n + k) & (c_vuQuadwords - 1)) * 4);
                reg = reg + 1 == nreg ? 0 : reg + 1;
            }
            n += run;
            left -= run;
            state.left = left;
            state.reg = reg;
            if (left == 0 && state.eop)
            {
                state.open = false;
                return;
            }
        }
        if (n == c_vuQuadwords)
            break;
        uint32_t a = (address + n) & (c_vuQuadwords - 1);
        // One quadword at a time: image data may wrap around the end of data memory.
        Step(state, vuMemory + a * 4, 1);
        ++n;
        if (!state.open)
            return;
    }
    gsReport("GIF: XGKICK at quadword %u read all of VU1 data memory without an end of packet",
             reported & 1023);
    state = PathState{};
}
