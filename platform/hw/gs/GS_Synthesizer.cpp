#include "platform/hw/gs/GS_Synthesizer.h"

#include "platform/hw/gs/GS_Privileged.h"
#include "platform/hw/gs/GS_Recording.h"
#include "platform/hw/gs/GS_Report.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

float FloatBits(uint32_t bits)
{
    return __builtin_bit_cast(float, bits);
}

bool IsIndexed(uint32_t psm)
{
    return psm == gs::PSMT8 || psm == gs::PSMT8H || psm == gs::PSMT4 || psm == gs::PSMT4HL ||
           psm == gs::PSMT4HH;
}

// PRIM and the registers of the next vertex (0x00-0x05, FOG, XYZF3 and XYZ3), which change from one
// primitive to the next.
bool VertexRegister(uint32_t address)
{
    return address <= gs::XYZ2 || address == gs::FOG || address == gs::XYZF3 || address == gs::XYZ3;
}

// CSM1 stores a 256-entry table with bits 3 and 4 of the index exchanged.
uint32_t SwapBits3And4(uint32_t i)
{
    return (i & ~0x18u) | ((i & 8) << 1) | ((i & 16) >> 1);
}

} // namespace

gsSynthesizer::gsSynthesizer(gsLocalMemory& memory, gsPrivileged* privileged)
    : m_memory(memory), m_privileged(privileged), m_hook(&m_nullHook)
{
    Reset();
}

uint64_t gsSynthesizer::NextVersion()
{
    static std::atomic<uint64_t> s_versions{0};
    return s_versions.fetch_add(1, std::memory_order_relaxed) + 1;
}

void gsSynthesizer::Reset()
{
    m_memory.FinishDrawing(); // queued primitives read the table
    std::memset(m_registers, 0, sizeof(m_registers));
    m_registers[gs::PRMODECONT] = 1; // primitives take their attributes from PRIM
    m_stateWrites = NextVersion();
    m_packedQ = 1.0f;
    m_rgbaq = uint64_t{__builtin_bit_cast(uint32_t, 1.0f)} << 32;
    m_st = 0;
    m_uv = 0;
    m_fog = 0;
    m_queued = 0;
    m_primType = 0;
    m_write.End();
    m_read.End();
    std::memset(m_clut, 0, sizeof(m_clut));
    m_clutVersion = NextVersion();
    m_cbp0 = 0;
    m_cbp1 = 0;
}

void gsSynthesizer::SaveState(gsSynthesizerState& state) const
{
    std::memcpy(state.registers, m_registers, sizeof(m_registers));
    state.packedQ = m_packedQ;
    state.rgbaq = m_rgbaq;
    state.st = m_st;
    state.uv = m_uv;
    state.fog = m_fog;
    state.primType = m_primType;
    state.queued = static_cast<uint8_t>(m_queued);
    for (int i = 0; i < 3; ++i)
    {
        if ((m_kicked[i].uv & c_decoded) != 0)
            state.queue[i] = m_primitive.vertices[i];
        else
            Decode(m_kicked[i], state.queue[i]);
    }
    state.cbp0 = m_cbp0;
    state.cbp1 = m_cbp1;
    std::memcpy(state.clut, m_clut, sizeof(m_clut));
}

void gsSynthesizer::RestoreState(const gsSynthesizerState& state)
{
    m_memory.FinishDrawing(); // queued primitives read the table
    std::memcpy(m_registers, state.registers, sizeof(m_registers));
    m_stateWrites = NextVersion();
    m_packedQ = state.packedQ;
    m_rgbaq = state.rgbaq;
    m_st = state.st;
    m_uv = state.uv;
    m_fog = state.fog;
    m_primType = static_cast<uint8_t>(state.primType & 7);
    m_queued = std::min<int>(state.queued, 2);
    std::copy_n(state.queue, 3, m_primitive.vertices);
    for (Kicked& kicked : m_kicked)
        kicked.uv |= c_decoded;
    m_cbp0 = state.cbp0;
    m_cbp1 = state.cbp1;
    std::memcpy(m_clut, state.clut, sizeof(m_clut));
    m_clutVersion = NextVersion();
    m_write.End();
    m_read.End();
}

void gsSynthesizer::RecordPackedQ(float q)
{
    m_recorder->PackedQ(q);
}

bool gsSynthesizer::InterruptsOff() const
{
    return m_privileged == nullptr || m_privileged->InterruptsOff();
}

void gsSynthesizer::SetDrawHook(gsDrawHook* hook)
{
    m_hook = hook != nullptr ? hook : &m_nullHook;
}

void gsSynthesizer::Record(uint32_t address, uint64_t value)
{
    m_recorder->Register(address, value);
}

void gsSynthesizer::WriteRegister(uint32_t address, uint64_t value)
{
    address &= 0x7F;
    if (m_recorder != nullptr)
        m_recorder->Register(address, value);
    if (address != gs::HWREG)
    {
        if (m_registers[address] != value && !VertexRegister(address))
            m_stateWrites = NextVersion();
        m_registers[address] = value;
    }
    switch (address)
    {
    case gs::PRIM:
        SetPrim(value);
        break;
    case gs::RGBAQ:
        m_rgbaq = value;
        break;
    case gs::ST:
        m_st = value;
        break;
    case gs::UV:
        m_uv = value;
        break;
    case gs::FOG:
        m_fog = static_cast<uint8_t>(value >> 56);
        break;
    case gs::XYZF2:
        Kick(value, true, true);
        break;
    case gs::XYZ2:
        Kick(value, false, true);
        break;
    case gs::XYZF3:
        Kick(value, true, false);
        break;
    case gs::XYZ3:
        Kick(value, false, false);
        break;
    case gs::TEX0_1:
    case gs::TEX0_2:
        LoadClut(value);
        break;
    case gs::TEX2_1:
    case gs::TEX2_2:
    {
        // TEX2 carries the pixel format and the table fields of its context's TEX0.
        constexpr uint64_t c_tex2Fields = 0x3Full << 20 | ~0ull << 37;
        uint64_t& tex0 = m_registers[gs::TEX0_1 + (address - gs::TEX2_1)];
        tex0 = (tex0 & ~c_tex2Fields) | (value & c_tex2Fields);
        m_stateWrites = NextVersion();
        LoadClut(tex0);
        break;
    }
    case gs::TEXFLUSH:
        ++m_textureFlushes;
        break;
    case gs::TRXDIR:
        StartTransfer(static_cast<uint32_t>(value & 3));
        break;
    case gs::HWREG:
    {
        uint8_t bytes[8];
        std::memcpy(bytes, &value, 8);
        WriteImageData(bytes, 8);
        break;
    }
    case gs::SIGNAL:
        if (m_privileged != nullptr)
        {
            m_privileged->SetSignalId(static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32));
            m_privileged->RaiseEvent(gsPrivileged::c_csrSignal);
        }
        break;
    case gs::FINISH:
        if (m_privileged != nullptr)
            m_privileged->RaiseEvent(gsPrivileged::c_csrFinish);
        break;
    case gs::LABEL:
        if (m_privileged != nullptr)
            m_privileged->SetLabelId(static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32));
        break;
    default:
        break;
    }
}

void gsSynthesizer::Decode(const Kicked& kicked, gsVertex& v)
{
    // The attributes are decoded from whole register values, and the vertex written as two halves of 16
    // bytes: the rasteriser reads it, and copies it by halves, at once, and a read of narrower stores
    // would wait for every older store to reach the cache.
    const uint64_t xyz = kicked.xyz;
    const uint64_t position = (kicked.uv & c_hasFog) != 0 ? xyz & 0x00FFFFFFFFFFFFFFull : xyz;   // x, y, z
    const uint64_t colour = (kicked.uv >> c_fogShift & 0xFF) | (kicked.rgbaq & 0xFFFFFFFF) << 8; // fog, r-a
#if defined(__SSE2__)
    static_assert(sizeof(gsVertex) == 32 && offsetof(gsVertex, z) == 4 && offsetof(gsVertex, fog) == 8 &&
                      offsetof(gsVertex, a) == 12 && offsetof(gsVertex, q) == 16 &&
                      offsetof(gsVertex, s) == 20 && offsetof(gsVertex, t) == 24 &&
                      offsetof(gsVertex, u) == 28 && offsetof(gsVertex, v) == 30,
                  "the vertex's fields where its words put them");
    static_assert(sizeof(Kicked) == 32 && offsetof(Kicked, rgbaq) == 8 && offsetof(Kicked, st) == 16 &&
                      offsetof(Kicked, uv) == 24,
                  "the kicked words in the order the vertex's second half takes them");
    auto* halves = reinterpret_cast<__m128i*>(&v);
    _mm_storeu_si128(halves,
                     _mm_set_epi64x(static_cast<long long>(colour), static_cast<long long>(position)));
    // Q, S, T and U and V, the words from RGBAQ's high half to UV's low half moved down whole, U and V
    // less their high bits.
    const auto* words = reinterpret_cast<const __m128i*>(&kicked);
    const __m128i qstuv = _mm_or_si128(_mm_srli_si128(_mm_loadu_si128(words), 12),
                                       _mm_slli_si128(_mm_loadu_si128(words + 1), 4));
    _mm_storeu_si128(halves + 1, _mm_and_si128(qstuv, _mm_set_epi32(0x3FFF3FFF, -1, -1, -1)));
#else
    const uint64_t qs = kicked.rgbaq >> 32 | kicked.st << 32;
    const uint64_t tuv = kicked.st >> 32 | (kicked.uv & 0x3FFF) << 32 | (kicked.uv >> 16 & 0x3FFF) << 48;
    v.x = static_cast<uint16_t>(position);
    v.y = static_cast<uint16_t>(position >> 16);
    v.z = static_cast<uint32_t>(position >> 32);
    v.fog = static_cast<uint8_t>(colour);
    v.r = static_cast<uint8_t>(colour >> 8);
    v.g = static_cast<uint8_t>(colour >> 16);
    v.b = static_cast<uint8_t>(colour >> 24);
    v.a = static_cast<uint8_t>(colour >> 32);
    v.q = FloatBits(static_cast<uint32_t>(qs));
    v.s = FloatBits(static_cast<uint32_t>(qs >> 32));
    v.t = FloatBits(static_cast<uint32_t>(tuv));
    v.u = static_cast<uint16_t>(tuv >> 32);
    v.v = static_cast<uint16_t>(tuv >> 48);
#endif
}

void gsSynthesizer::StoreKicked(int slot, uint64_t xyz, uint64_t rgbaq, uint64_t st, uint64_t uv)
{
#if defined(__SSE2__)
    // Two halves of 16 bytes, as the queue's moves and Decode read them: a load no single store holds
    // would wait until every older store has reached the cache (the drawing queue's, whose lines the
    // drawing threads hold, among them).
    auto* halves = reinterpret_cast<__m128i*>(&m_kicked[slot]);
    _mm_storeu_si128(halves, _mm_set_epi64x(static_cast<long long>(rgbaq), static_cast<long long>(xyz)));
    _mm_storeu_si128(halves + 1, _mm_set_epi64x(static_cast<long long>(uv), static_cast<long long>(st)));
#else
    m_kicked[slot] = {xyz, rgbaq, st, uv};
#endif
}

void gsSynthesizer::QueueKicked(bool draw)
{
    // Strips and fans keep the vertices the next primitive shares; a non-drawing kick (XYZ3) still
    // moves the queue on.
    switch (m_primType)
    {
    case gs::POINT:
        if (draw)
            Emit(gs::POINT, 1);
        m_queued = 0;
        break;
    case gs::LINE:
        if (m_queued < 2)
            break;
        if (draw)
            Emit(gs::LINE, 2);
        m_queued = 0;
        break;
    case gs::LINE_STRIP:
        if (m_queued < 2)
            break;
        if (draw)
            Emit(gs::LINE, 2);
        MoveQueued(0, 1);
        m_queued = 1;
        break;
    case gs::TRIANGLE:
        if (m_queued < 3)
            break;
        if (draw)
            Emit(gs::TRIANGLE, 3);
        m_queued = 0;
        break;
    case gs::TRIANGLE_STRIP:
        if (m_queued < 3)
            break;
        if (draw)
            Emit(gs::TRIANGLE, 3);
        MoveQueued(0, 1);
        MoveQueued(1, 2);
        m_queued = 2;
        break;
    case gs::TRIANGLE_FAN:
        if (m_queued < 3)
            break;
        if (draw)
            Emit(gs::TRIANGLE, 3);
        MoveQueued(1, 2);
        m_queued = 2;
        break;
    case gs::SPRITE:
        if (m_queued < 2)
            break;
        if (draw)
            Emit(gs::SPRITE, 2);
        m_queued = 0;
        break;
    default: // type 7 is reserved: vertices are dropped
        m_queued = 0;
        break;
    }
}

void gsSynthesizer::Kick(uint64_t xyz, bool hasFog, bool draw)
{
    if (hasFog)
        m_fog = static_cast<uint8_t>(xyz >> 56);
    StoreKicked(m_queued++, xyz, m_rgbaq, m_st,
                (m_uv & 0xFFFFFFFF) | uint64_t{m_fog} << c_fogShift | (hasFog ? c_hasFog : 0));
    QueueKicked(draw);
}

void gsSynthesizer::WritePackedVertices(const uint32_t* q, uint32_t vertices)
{
    if (m_recorder != nullptr)
    {
        for (; vertices > 0; --vertices, q += 12)
        {
            SetPackedQ(FloatBits(q[2]));
            WriteSt(q[0] | static_cast<uint64_t>(q[1]) << 32);
            WriteRgbaq(gsPackedRgbaq(q + 4, q[2]));
            const bool adc = gsPackedAdc(q + 8);
            WriteXyz(adc ? gs::XYZF3 : gs::XYZF2, gsPackedXyzf(q + 8), true, !adc);
        }
        return;
    }
    // Each vertex's registers and queued words from its three quadwords at once; only the drawing hook,
    // which Emit calls, could see them between.
#if defined(__SSE2__)
    const __m128i lowBytes = _mm_set1_epi32(0xFF);
    const __m128i depth = _mm_set_epi32(0, 0xFFFFFF, 0, 0);
    const __m128i fog = _mm_set_epi32(0xFF, 0, 0, 0);
#endif
    for (; vertices > 0; --vertices, q += 12)
    {
        const uint64_t st = q[0] | static_cast<uint64_t>(q[1]) << 32;
        const bool adc = gsPackedAdc(q + 8);
#if defined(__SSE2__)
        // As gsPackedRgbaq: the words' low bytes packed without saturating, then ST's Q.
        const __m128i stq = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const __m128i bytes =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 4)), lowBytes);
        const __m128i halves = _mm_packs_epi32(bytes, bytes);
        const __m128i rgbaqLanes =
            _mm_unpacklo_epi32(_mm_packus_epi16(halves, halves), _mm_shuffle_epi32(stq, 2));
        // As gsPackedXyzf: X and Y from the low halves of words 0 and 1, Z and F from words 2 and 3 less
        // their fractions, F's byte moved down beside Z's 24 bits.
        const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 8));
        const __m128i whole = _mm_srli_epi32(words, 4);
        const __m128i zf =
            _mm_or_si128(_mm_and_si128(whole, depth), _mm_srli_epi64(_mm_and_si128(whole, fog), 8));
        const __m128i xyzLanes =
            _mm_unpacklo_epi32(_mm_shufflelo_epi16(words, _MM_SHUFFLE(3, 3, 2, 0)), _mm_shuffle_epi32(zf, 2));
        const uint64_t rgbaq = static_cast<uint64_t>(_mm_cvtsi128_si64(rgbaqLanes));
        const uint64_t xyz = static_cast<uint64_t>(_mm_cvtsi128_si64(xyzLanes));
#else
        const uint64_t rgbaq = gsPackedRgbaq(q + 4, q[2]);
        const uint64_t xyz = gsPackedXyzf(q + 8);
#endif
        m_packedQ = FloatBits(q[2]);
        m_registers[gs::RGBAQ] = m_rgbaq = rgbaq;
        m_registers[gs::ST] = m_st = st;
        m_registers[gs::XYZF2 | (q[11] >> 12 & 8)] = xyz; // XYZF3 (0x0C) where ADC (bit 15) is set
        m_fog = static_cast<uint8_t>(xyz >> 56);
        StoreKicked(m_queued++, xyz, rgbaq, st, (m_uv & 0xFFFFFFFF) | (xyz >> 56) << c_fogShift | c_hasFog);
        QueueKicked(!adc);
    }
}

void gsSynthesizer::Emit(uint8_t kind, int count)
{
    // The queue is the primitive's vertices, in order.
    gsPrimitive& p = m_primitive;
    for (int i = 0; i < count; ++i)
        if ((m_kicked[i].uv & c_decoded) == 0)
            Decode(m_kicked[i], p.vertices[i]);
    p.kind = kind;
    p.vertexCount = static_cast<uint8_t>(count);
    uint64_t prim = m_registers[gs::PRIM];
    // PRMODECONT.AC = 0 takes the attributes from PRMODE and only the type from PRIM.
    p.attributes =
        (m_registers[gs::PRMODECONT] & 1) != 0 ? prim : ((m_registers[gs::PRMODE] & 0x7F8) | (prim & 7));
    m_hook->Draw(*this, p);
}

void gsSynthesizer::StartTransfer(uint32_t direction)
{
    sceGsBitbltbuf buf = gsRegisterImage<sceGsBitbltbuf>(m_registers[gs::BITBLTBUF]);
    sceGsTrxpos pos = gsRegisterImage<sceGsTrxpos>(m_registers[gs::TRXPOS]);
    sceGsTrxreg reg = gsRegisterImage<sceGsTrxreg>(m_registers[gs::TRXREG]);
    switch (direction)
    {
    case 0:
        if (m_write.Active())
            gsReport("GS: host-to-local transfer restarted with pixels outstanding");
        m_write.Begin(buf.DPSM, buf.DBP, buf.DBW, pos.DSAX, pos.DSAY, reg.RRW, reg.RRH);
        if (!m_write.Active() && reg.RRW != 0 && reg.RRH != 0)
            gsReport("GS: host-to-local transfer in unknown pixel mode 0x%02X",
                     static_cast<unsigned>(buf.DPSM));
        break;
    case 1:
        m_read.Begin(buf.SPSM, buf.SBP, buf.SBW, pos.SSAX, pos.SSAY, reg.RRW, reg.RRH);
        if (!m_read.Active() && reg.RRW != 0 && reg.RRH != 0)
            gsReport("GS: local-to-host transfer in unknown pixel mode 0x%02X",
                     static_cast<unsigned>(buf.SPSM));
        break;
    case 2:
        CopyLocalToLocal();
        break;
    default:
        m_write.End();
        m_read.End();
        break;
    }
}

void gsSynthesizer::CopyLocalToLocal()
{
    sceGsBitbltbuf buf = gsRegisterImage<sceGsBitbltbuf>(m_registers[gs::BITBLTBUF]);
    sceGsTrxpos pos = gsRegisterImage<sceGsTrxpos>(m_registers[gs::TRXPOS]);
    sceGsTrxreg reg = gsRegisterImage<sceGsTrxreg>(m_registers[gs::TRXREG]);
    if (gs::TransferBits(buf.SPSM) == 0 || gs::TransferBits(buf.DPSM) == 0)
    {
        gsReport("GS: local-to-local transfer in unknown pixel mode 0x%02X/0x%02X",
                 static_cast<unsigned>(buf.SPSM), static_cast<unsigned>(buf.DPSM));
        return;
    }
    // Drawing goes on elsewhere: only queued writes into the source and queued use of the destination
    // come first.
    uint32_t begin = 0, end = 0;
    gsLocalMemory::WrappedRectangleBlocks(buf.SPSM, buf.SBP, buf.SBW, pos.SSAX, pos.SSAY, reg.RRW, reg.RRH,
                                          begin, end);
    m_memory.FinishDrawingOver(begin, end);
    gsLocalMemory::WrappedRectangleBlocks(buf.DPSM, buf.DBP, buf.DBW, pos.DSAX, pos.DSAY, reg.RRW, reg.RRH,
                                          begin, end);
    m_memory.FinishDrawingUnder(begin, end);
    // DIR picks the scan order, so overlapping rectangles copy as the hardware does.
    bool upward = (pos.DIR & 1) != 0;
    bool leftward = (pos.DIR & 2) != 0;
    for (uint32_t j = 0; j < reg.RRH; ++j)
    {
        uint32_t row = upward ? reg.RRH - 1 - j : j;
        for (uint32_t i = 0; i < reg.RRW; ++i)
        {
            uint32_t column = leftward ? reg.RRW - 1 - i : i;
            uint32_t value = m_memory.ReadPixelDirect(buf.SPSM, (pos.SSAX + column) & 2047,
                                                      (pos.SSAY + row) & 2047, buf.SBP, buf.SBW);
            m_memory.WritePixelDirect(buf.DPSM, (pos.DSAX + column) & 2047, (pos.DSAY + row) & 2047, buf.DBP,
                                      buf.DBW, value);
        }
    }
}

void gsSynthesizer::WriteImage(const uint8_t* data, size_t bytes)
{
    if (m_recorder != nullptr)
        m_recorder->Image(data, bytes);
    WriteImageData(data, bytes);
}

void gsSynthesizer::WriteImageData(const uint8_t* data, size_t bytes)
{
    size_t used = m_write.Write(m_memory, data, bytes);
    m_discardedImageBytes += bytes - used;
}

size_t gsSynthesizer::ReadImage(uint8_t* data, size_t bytes)
{
    if (m_recorder != nullptr)
        m_recorder->ImageRead(bytes);
    return m_read.Read(m_memory, data, bytes);
}

void gsSynthesizer::LoadClut(uint64_t tex)
{
    sceGsTex0 t = gsRegisterImage<sceGsTex0>(tex);
    if (!IsIndexed(t.PSM))
        return;
    uint32_t cbp = t.CBP;
    bool load = false;
    switch (t.CLD)
    {
    case 1:
        load = true;
        break;
    case 2:
        load = true;
        m_cbp0 = cbp;
        break;
    case 3:
        load = true;
        m_cbp1 = cbp;
        break;
    case 4:
        load = cbp != m_cbp0;
        m_cbp0 = cbp;
        break;
    case 5:
        load = cbp != m_cbp1;
        m_cbp1 = cbp;
        break;
    default:
        break;
    }
    if (!load)
        return;
    if (t.CSM != 0)
    {
        gsReport("GS: look-up table storage mode CSM2 is not modelled");
        return;
    }
    if (t.CPSM != gs::PSMCT32 && t.CPSM != gs::PSMCT16 && t.CPSM != gs::PSMCT16S)
    {
        gsReport("GS: look-up table in pixel mode 0x%02X", static_cast<unsigned>(t.CPSM));
        return;
    }
    // The table lies in the first four blocks from CBP; drawing queued elsewhere goes on (the queued
    // primitives keep the table they were given).
    if (cbp + 4 <= gsLocalMemory::c_blocks)
        m_memory.FinishDrawingOver(cbp, cbp + 4);
    else
        m_memory.FinishDrawing();
    ++m_clutLoads;
    m_clutVersion = NextVersion();
    const uint32_t* words = m_memory.DrawingWords();
    const uint16_t* halves = reinterpret_cast<const uint16_t*>(words);
    const uint32_t cpsm = t.CPSM;
    auto entry = [&](uint32_t x, uint32_t y) -> uint32_t
    {
        if (cpsm == gs::PSMCT32)
            return words[gsLocalMemory::Address32(x, y, cbp, 1)];
        if (cpsm == gs::PSMCT16)
            return halves[gsLocalMemory::Address16(x, y, cbp, 1)];
        return halves[gsLocalMemory::Address16S(x, y, cbp, 1)];
    };
    // CSM1 keeps the table as a 16 x 16 (8-bit) or 8 x 2 (4-bit) rectangle of a 64-pixel-wide buffer.
    bool eightBit = t.PSM == gs::PSMT8 || t.PSM == gs::PSMT8H;
    if (eightBit)
    {
        for (uint32_t p = 0; p < 256; ++p)
            m_clut[SwapBits3And4(p)] = entry(p & 15, p >> 4);
    }
    else
    {
        uint32_t base = t.CSA * 16u;
        for (uint32_t p = 0; p < 16; ++p)
            m_clut[(base + p) & 511] = entry(p & 7, p >> 3);
    }
}
