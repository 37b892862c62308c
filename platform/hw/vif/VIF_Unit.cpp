#include "platform/hw/vif/VIF_Unit.h"

#include "platform/hw/gif/GIF_Unit.h"
#include "platform/hw/gs/GS_Report.h"
#include "platform/hw/vu/VU_Unit.h"
#include "platform/lib/EE_Kernel.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

constexpr uint32_t c_fbrstForceBreak = 1u << 1;
constexpr uint32_t c_dataMask = vuUnit::c_dataQuadwords - 1;

} // namespace

vifUnit::vifUnit(vuUnit& vu, gifUnit& gif) : m_vu(vu), m_gif(gif)
{
    Reset();
}

void vifUnit::Reset()
{
    m_stat = 0;
    m_err = 0;
    m_mark = 0;
    m_cl = 1;
    m_wl = 1;
    m_mode = 0;
    SetRunStep();
    m_mask = 0;
    m_code = 0;
    m_itops = 0;
    m_num = 0;
    std::memset(m_row, 0, sizeof(m_row));
    std::memset(m_col, 0, sizeof(m_col));
    m_phase = c_idle;
    m_remaining = 0;
    m_dataIndex = 0;
    m_directCarryWords = 0;
    m_upCarryBytes = 0;
    m_codes = 0;
}

void vifUnit::SetRunStep()
{
    m_runStep = m_mode != 0 || m_wl == 0 || m_wl > m_cl ? 0 : m_cl == m_wl ? 1 : m_wl == 1 ? m_cl : 0;
}

void vifUnit::CancelStall()
{
    m_stat &= ~(c_statVis | c_statInt | c_statEr1 | c_statVfs);
}

uint32_t vifUnit::ReadRegister(uint32_t address) const
{
    switch (address)
    {
    case c_VIF1_STAT:
        return m_stat;
    case c_VIF1_ERR:
        return m_err;
    case c_VIF1_MARK:
        return m_mark;
    case c_VIF1_CYCLE:
        return Cycle();
    case c_VIF1_MODE:
        return m_mode;
    case c_VIF1_NUM:
        return m_num;
    case c_VIF1_MASK:
        return m_mask;
    case c_VIF1_CODE:
        return m_code;
    case c_VIF1_ITOPS:
        return m_itops;
    case c_VIF1_ITOP:
        return m_vu.Itop();
    case c_VIF1_TOP:
        return m_vu.Top();
    default:
        break;
    }
    if (address >= c_VIF1_R0 && address < c_VIF1_R0 + 0x40)
        return m_row[(address - c_VIF1_R0) >> 4];
    if (address >= c_VIF1_C0 && address < c_VIF1_C0 + 0x40)
        return m_col[(address - c_VIF1_C0) >> 4];
    return 0;
}

void vifUnit::WriteRegister(uint32_t address, uint32_t value)
{
    switch (address)
    {
    case c_VIF1_FBRST:
        if (value & c_fbrstReset)
            Reset();
        if (value & c_fbrstForceBreak)
            m_stat |= c_statVfs;
        if (value & c_fbrstCancelStall)
            CancelStall();
        break;
    case c_VIF1_ERR:
        m_err = value & 7;
        break;
    case c_VIF1_MARK:
        m_mark = value & 0xFFFF;
        break;
    default: // the other registers are read-only
        break;
    }
}

void vifUnit::Fail(const char* what)
{
    gsReport("VIF1: %s (code 0x%08X)", what, m_code);
    m_stat |= c_statEr1;
    m_phase = c_idle;
    m_remaining = 0;
}

void vifUnit::Finish()
{
    m_phase = c_idle;
    if ((m_code & 0x80000000u) != 0 && (m_err & c_errMaskInterrupt) == 0)
    {
        m_stat |= c_statVis | c_statInt;
        // The handler runs now and may cancel the stall before decoding goes on.
        host::RaiseInterrupt(INTC_VIF1, 0);
    }
}

uint32_t vifUnit::UnpackAddress(uint32_t immediate) const
{
    return (immediate & 0x3FF) + ((immediate & 0x8000) != 0 ? m_vu.Top() : 0);
}

void vifUnit::Begin(uint32_t code, uint32_t position)
{
    Count(code);
    uint32_t command = (code >> 24) & 0x7F;
    uint32_t immediate = code & 0xFFFF;
    uint32_t num = (code >> 16) & 0xFF;
    m_dataIndex = 0;
    switch (command)
    {
    case 0x00: // NOP
    case 0x06: // MSKPATH3: path 3 is not arbitrated here
    case 0x10: // FLUSHE
    case 0x11: // FLUSH
    case 0x13: // FLUSHA
        Finish();
        return;
    case 0x01: // STCYCL
        m_cl = immediate & 0xFF;
        m_wl = (immediate >> 8) & 0xFF;
        SetRunStep();
        Finish();
        return;
    case 0x04: // ITOP
        m_itops = immediate & 0x3FF;
        Finish();
        return;
    case 0x05: // STMOD
        m_mode = immediate & 3;
        SetRunStep();
        Finish();
        return;
    case 0x07: // MARK
        m_mark = immediate;
        Finish();
        return;
    case 0x14: // MSCAL
    case 0x15: // MSCALF
        m_vu.SetItop(m_itops);
        m_vu.Start(immediate);
        Finish();
        return;
    case 0x17: // MSCNT
        m_vu.SetItop(m_itops);
        m_vu.Continue();
        Finish();
        return;
    case 0x20: // STMASK
        m_phase = c_stmask;
        m_remaining = 1;
        return;
    case 0x30: // STROW
        m_phase = c_strow;
        m_remaining = 4;
        return;
    case 0x31: // STCOL
        m_phase = c_stcol;
        m_remaining = 4;
        return;
    case 0x4A: // MPG
        if ((position & 1) == 0)
        {
            Fail("MPG data does not start on a 64-bit boundary");
            return;
        }
        m_phase = c_mpg;
        m_remaining = (num == 0 ? 256 : num) * 2;
        m_mpgAddress = immediate * 2;
        return;
    case 0x50: // DIRECT
    case 0x51: // DIRECTHL
        if (position != 3)
        {
            Fail("DIRECT data does not start on a quadword boundary");
            return;
        }
        m_phase = c_direct;
        m_remaining = (immediate == 0 ? 65536 : immediate) * 4;
        m_directCarryWords = 0;
        return;
    case 0x02: // OFFSET
    case 0x03: // BASE
        Fail("double buffering (BASE/OFFSET) is not modelled");
        return;
    default:
        break;
    }
    if (command < 0x60)
    {
        Fail("undefined VIF code");
        return;
    }
    // UNPACK.
    uint32_t vn = (command >> 2) & 3;
    uint32_t vl = command & 3;
    if (vl == 3 && vn != 3)
    {
        Fail("undefined UNPACK format");
        return;
    }
    if (m_wl == 0 || m_wl > m_cl)
    {
        Fail("UNPACK filling write (WL > CL or WL 0) is not modelled");
        return;
    }
    m_upFormat = vn << 2 | vl;
    m_upMasked = (command & 0x10) != 0;
    m_upUnsigned = (immediate & 0x4000) != 0;
    m_upAddress = UnpackAddress(immediate);
    m_upElements = num == 0 ? 256 : num;
    m_upIndex = 0;
    m_upElementBytes = vl == 3 ? 2 : (vn + 1) * (4u >> vl);
    m_upCarryBytes = 0;
    m_phase = c_unpack;
    m_remaining = (m_upElements * m_upElementBytes + 3) / 4;
}

size_t vifUnit::Process(const uint32_t* words, size_t count, uint32_t alignment)
{
    size_t i = 0;
    while (i < count && !Stalled())
    {
        if (m_phase == c_idle)
        {
            // A batch's codes, one after another: without the interrupt bit none of them but MSCNT can
            // stall VIF1 or leave a code in progress, so the checks above hold for the next.
            i = RunCodes(words, i, count);
            if (i == count || Stalled() || m_phase != c_idle)
                continue;
            const uint32_t code = words[i];
            // An UNPACK whose data is all here goes to data memory at once.
            if ((code & 0x60000000u) == 0x60000000u)
            {
                const size_t used = UnpackWhole(words + i, count - i);
                if (used != 0)
                {
                    i += used;
                    continue;
                }
            }
            uint32_t position = static_cast<uint32_t>((alignment + i) & 3);
            Begin(words[i++], position);
            continue;
        }
        size_t n = count - i < m_remaining ? count - i : m_remaining;
        const uint32_t* data = words + i;
        switch (m_phase)
        {
        case c_stmask:
            m_mask = data[0];
            break;
        case c_strow:
            for (size_t k = 0; k < n; ++k)
                m_row[m_dataIndex + k] = data[k];
            break;
        case c_stcol:
            for (size_t k = 0; k < n; ++k)
                m_col[m_dataIndex + k] = data[k];
            break;
        case c_mpg:
        {
            uint32_t* micro = m_vu.Micro();
            for (size_t k = 0; k < n; ++k)
                micro[(m_mpgAddress++) & (vuUnit::c_microInstructions * 2 - 1)] = data[k];
            break;
        }
        case c_direct:
            DirectData(data, n);
            break;
        case c_unpack:
            UnpackData(data, n);
            break;
        default:
            break;
        }
        i += n;
        m_dataIndex += static_cast<uint32_t>(n);
        m_remaining -= static_cast<uint32_t>(n);
        if (m_remaining == 0)
            Finish();
    }
    return i;
}

void vifUnit::DirectData(const uint32_t* words, size_t count)
{
    size_t i = 0;
    if (m_directCarryWords > 0)
    {
        while (m_directCarryWords < 4 && i < count)
            m_directCarry[m_directCarryWords++] = words[i++];
        if (m_directCarryWords < 4)
            return;
        m_gif.Process(gifUnit::c_path2, m_directCarry, 1);
        m_directCarryWords = 0;
    }
    size_t quadwords = (count - i) / 4;
    if (quadwords > 0)
        m_gif.Process(gifUnit::c_path2, words + i, quadwords);
    i += quadwords * 4;
    while (i < count)
        m_directCarry[m_directCarryWords++] = words[i++];
}

namespace
{

// One element of an UNPACK format as the four fields it fills before masking and addition.
template <int c_vn, int c_vl>
inline void DecodeElement(const uint8_t* source, bool isUnsigned, uint32_t d[4])
{
    constexpr bool c_v45 = c_vn == 3 && c_vl == 3;
    constexpr int c_components = c_vn + 1;
    constexpr int c_componentBytes = c_v45 ? 0 : (4 >> c_vl);
    d[0] = d[1] = d[2] = d[3] = 0;
    if constexpr (c_v45)
    {
        uint32_t v = source[0] | (source[1] << 8);
        d[0] = (v & 0x1F) << 3;
        d[1] = ((v >> 5) & 0x1F) << 3;
        d[2] = ((v >> 10) & 0x1F) << 3;
        d[3] = ((v >> 15) & 1) << 7;
    }
    else
    {
        for (int c = 0; c < c_components; ++c)
        {
            const uint8_t* s = source + c * c_componentBytes;
            if constexpr (c_componentBytes == 4)
            {
                std::memcpy(&d[c], s, 4);
            }
            else if constexpr (c_componentBytes == 2)
            {
                uint32_t v = s[0] | (s[1] << 8);
                d[c] = isUnsigned ? v : static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v)));
            }
            else
            {
                uint32_t v = s[0];
                d[c] = isUnsigned ? v : static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(v)));
            }
        }
        // S formats write their one value to all four fields; the fields V2 and V3 lack are written 0.
        if constexpr (c_components == 1)
            d[1] = d[2] = d[3] = d[0];
    }
}

// One unmasked element stored to its quadword in one write.
template <int c_vn, int c_vl>
inline void StoreElement(uint32_t* q, const uint8_t* source, bool isUnsigned)
{
    if constexpr (c_vn == 3 && c_vl == 0)
    {
        std::memcpy(q, source, 16);
    }
    else
    {
#if defined(__SSE2__)
        __m128i v;
        if constexpr (c_vn == 0 && c_vl == 0)
        {
            uint32_t x;
            std::memcpy(&x, source, 4);
            v = _mm_set1_epi32(static_cast<int>(x));
        }
        else if constexpr (c_vn == 1 && c_vl == 0)
        {
            v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source));
        }
        else if constexpr (c_vn == 2 && c_vl == 0)
        {
            uint32_t z;
            std::memcpy(&z, source + 8, 4);
            v = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(source)),
                                   _mm_cvtsi32_si128(static_cast<int>(z)));
        }
        else if constexpr (c_vn == 3 && c_vl == 3)
        {
            // Each field's bits of the colour in its 16-bit lane, moved into place by a product: the low
            // part for red's shift up, the high part for the others' shifts down.
            const __m128i colour = _mm_set1_epi16(static_cast<short>(source[0] | (source[1] << 8)));
            const __m128i bits =
                _mm_and_si128(colour, _mm_setr_epi16(0x1F, 0x3E0, 0x7C00, -0x8000, 0, 0, 0, 0));
            const __m128i fields =
                _mm_or_si128(_mm_mullo_epi16(bits, _mm_setr_epi16(8, 0, 0, 0, 0, 0, 0, 0)),
                             _mm_mulhi_epu16(bits, _mm_setr_epi16(0, 1 << 14, 1 << 9, 1 << 8, 0, 0, 0, 0)));
            v = _mm_unpacklo_epi16(fields, _mm_setzero_si128());
        }
        else if constexpr (c_vn == 3 && c_vl == 2)
        {
            // Each byte to the low (unsigned) or high byte of its field, signed then shifted down.
            uint32_t x;
            std::memcpy(&x, source, 4);
            const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(x));
            const __m128i zero = _mm_setzero_si128();
            v = isUnsigned ? _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero)
                           : _mm_srai_epi32(_mm_unpacklo_epi16(zero, _mm_unpacklo_epi8(zero, bytes)), 24);
        }
        else
        {
            uint32_t d[4];
            DecodeElement<c_vn, c_vl>(source, isUnsigned, d);
            v = _mm_set_epi32(static_cast<int>(d[3]), static_cast<int>(d[2]), static_cast<int>(d[1]),
                              static_cast<int>(d[0]));
        }
        _mm_store_si128(reinterpret_cast<__m128i*>(q), v);
#else
        uint32_t d[4];
        DecodeElement<c_vn, c_vl>(source, isUnsigned, d);
        std::memcpy(q, d, 16);
#endif
    }
}

// Unmasked elements without addition, the e-th to the quadword address + e * step (the cycle writing
// every quadword, or one of each CL): nearly every UNPACK, the batches' headers, positions and colours.
// A batch's runs are of one to four elements, each written without a loop.
template <int c_vn, int c_vl>
[[gnu::always_inline]] inline void StoreRun(uint32_t* memory, const uint8_t* source, uint32_t elements,
                                            uint32_t address, uint32_t step, bool isUnsigned)
{
    constexpr int c_elementBytes = c_vn == 3 && c_vl == 3 ? 2 : (c_vn + 1) * (4 >> c_vl);
    auto to = [=](uint32_t e) __attribute__((always_inline))
    {
        return memory + ((address + e * step) & c_dataMask) * 4;
    };
#if defined(__SSE2__)
    if constexpr (c_vn == 3 && c_vl == 3)
    {
        // V4-5 two elements from a word, StoreElement's fields for both in one vector; a last odd one
        // reads the padding of its word with it.
        auto two = [=](uint32_t e, bool both) __attribute__((always_inline))
        {
            uint32_t pair;
            std::memcpy(&pair, source + e * 2, 4);
            const __m128i colours = _mm_cvtsi32_si128(static_cast<int>(pair));
            // The first colour in the low four 16-bit lanes, the second in the high four.
            const __m128i bits = _mm_and_si128(
                _mm_shuffle_epi32(_mm_unpacklo_epi16(colours, colours), _MM_SHUFFLE(1, 1, 0, 0)),
                _mm_setr_epi16(0x1F, 0x3E0, 0x7C00, -0x8000, 0x1F, 0x3E0, 0x7C00, -0x8000));
            const __m128i fields =
                _mm_or_si128(_mm_mullo_epi16(bits, _mm_setr_epi16(8, 0, 0, 0, 8, 0, 0, 0)),
                             _mm_mulhi_epu16(bits, _mm_setr_epi16(0, 1 << 14, 1 << 9, 1 << 8, 0, 1 << 14,
                                                                  1 << 9, 1 << 8)));
            _mm_store_si128(reinterpret_cast<__m128i*>(to(e)),
                            _mm_unpacklo_epi16(fields, _mm_setzero_si128()));
            if (both)
                _mm_store_si128(reinterpret_cast<__m128i*>(to(e + 1)),
                                _mm_unpackhi_epi16(fields, _mm_setzero_si128()));
        };
        switch (elements)
        {
        case 1:
            two(0, false);
            return;
        case 2:
            two(0, true);
            return;
        case 3:
            two(0, true);
            two(2, false);
            return;
        case 4:
            two(0, true);
            two(2, true);
            return;
        default:
            for (uint32_t e = 0; e < elements; e += 2)
                two(e, e + 1 < elements);
            return;
        }
    }
#endif
    auto one = [=](uint32_t e) __attribute__((always_inline))
    {
        StoreElement<c_vn, c_vl>(to(e), source + e * c_elementBytes, isUnsigned);
    };
    switch (elements)
    {
    case 1:
        one(0);
        return;
    case 2:
        one(0);
        one(1);
        return;
    case 3:
        one(0);
        one(1);
        one(2);
        return;
    case 4:
        one(0);
        one(1);
        one(2);
        one(3);
        return;
    default:
        for (uint32_t e = 0; e < elements; ++e)
            one(e);
        return;
    }
}

// call.operator()<VN, VL>() of the format (VN << 2 | VL), one of the defined ones.
template <typename Call>
inline void ForFormat(uint32_t format, Call&& call)
{
    switch (format)
    {
    case 0x0:
        call.template operator()<0, 0>();
        break;
    case 0x1:
        call.template operator()<0, 1>();
        break;
    case 0x2:
        call.template operator()<0, 2>();
        break;
    case 0x4:
        call.template operator()<1, 0>();
        break;
    case 0x5:
        call.template operator()<1, 1>();
        break;
    case 0x6:
        call.template operator()<1, 2>();
        break;
    case 0x8:
        call.template operator()<2, 0>();
        break;
    case 0x9:
        call.template operator()<2, 1>();
        break;
    case 0xA:
        call.template operator()<2, 2>();
        break;
    case 0xC:
        call.template operator()<3, 0>();
        break;
    case 0xD:
        call.template operator()<3, 1>();
        break;
    case 0xE:
        call.template operator()<3, 2>();
        break;
    default:
        call.template operator()<3, 3>();
        break;
    }
}

// Bytes of an element by format (VN << 2 | VL); 0 for the undefined formats.
constexpr uint8_t c_formatElementBytes[16] = {4, 2, 1, 0, 8, 4, 2, 0, 12, 6, 3, 0, 16, 8, 4, 2};

} // namespace

template <int c_vn, int c_vl>
void vifUnit::UnpackElements(const uint8_t* source, uint32_t elements, uint32_t index, uint32_t address,
                             bool isUnsigned, bool masked)
{
    constexpr bool c_v45 = c_vn == 3 && c_vl == 3;
    constexpr int c_components = c_vn + 1;
    constexpr int c_componentBytes = c_v45 ? 0 : (4 >> c_vl);
    constexpr int c_elementBytes = c_v45 ? 2 : c_components * c_componentBytes;
    uint32_t* memory = m_vu.Data();

    // Skipping write: WL quadwords written, then CL - WL skipped. Most codes arrive whole, from their
    // first element, and most write every quadword: no division then.
    uint32_t cycle = 0;
    uint32_t block = index;
    if (index != 0 && m_wl != 1)
    {
        cycle = index % m_wl;
        block = index / m_wl;
    }

    // Unmasked, no addition: each element fills its quadword whole, written as one. The place is kept in
    // locals: the stores into data memory could otherwise reach the unit's own fields.
    if (!masked && m_mode == 0)
    {
        if (m_cl == m_wl)
        {
            for (uint32_t e = 0; e < elements; ++e, source += c_elementBytes)
                StoreElement<c_vn, c_vl>(memory + ((address + index + e) & c_dataMask) * 4, source,
                                         isUnsigned);
            return;
        }
        const uint32_t cl = m_cl;
        const uint32_t wl = m_wl;
        // The quadword of the next element, from the first of its block.
        uint32_t at = address + block * cl;
        for (uint32_t e = 0; e < elements; ++e, source += c_elementBytes)
        {
            StoreElement<c_vn, c_vl>(memory + ((at + cycle) & c_dataMask) * 4, source, isUnsigned);
            if (++cycle == wl)
            {
                cycle = 0;
                at += cl;
            }
        }
        return;
    }

    // Masked, no addition: the row and column registers stay as they are, so each mask row's fields
    // come down to the data's bits, a fixed fill and the old value's bits.
    if (m_mode == 0)
    {
        uint32_t take[4][4], fill[4][4], keep[4][4];
        for (uint32_t row = 0; row < 4; ++row)
        {
            for (int f = 0; f < 4; ++f)
            {
                const uint32_t how = (m_mask >> (row * 8 + f * 2)) & 3;
                take[row][f] = how == 0 ? ~0u : 0u;
                fill[row][f] = how == 1 ? m_row[f] : how == 2 ? m_col[row] : 0u;
                keep[row][f] = how == 3 ? ~0u : 0u;
            }
        }
        for (uint32_t e = 0; e < elements; ++e, source += c_elementBytes)
        {
            uint32_t d[4];
            DecodeElement<c_vn, c_vl>(source, isUnsigned, d);
            uint32_t* q = memory + ((address + block * m_cl + cycle) & c_dataMask) * 4;
            const uint32_t row = cycle < 3 ? cycle : 3;
            for (int f = 0; f < 4; ++f)
                q[f] = (d[f] & take[row][f]) | fill[row][f] | (q[f] & keep[row][f]);
            if (++cycle == m_wl)
            {
                cycle = 0;
                ++block;
            }
        }
        return;
    }

    for (uint32_t e = 0; e < elements; ++e, source += c_elementBytes)
    {
        uint32_t d[4];
        DecodeElement<c_vn, c_vl>(source, isUnsigned, d);
        uint32_t quadword = (address + block * m_cl + cycle) & c_dataMask;
        uint32_t* q = memory + quadword * 4;
        uint32_t maskRow = cycle < 3 ? cycle : 3;
        if (++cycle == m_wl)
        {
            cycle = 0;
            ++block;
        }
        for (int f = 0; f < 4; ++f)
        {
            uint32_t how = masked ? (m_mask >> (maskRow * 8 + f * 2)) & 3 : 0;
            switch (how)
            {
            case 0: // data, through the addition mode
                if (m_mode == 1)
                    q[f] = d[f] + m_row[f];
                else if (m_mode == 2)
                    q[f] = m_row[f] = d[f] + m_row[f];
                else
                    q[f] = d[f];
                break;
            case 1:
                q[f] = m_row[f];
                break;
            case 2:
                q[f] = m_col[maskRow];
                break;
            default: // write-protected
                break;
            }
        }
    }
}

template <int c_vn, int c_vl>
size_t vifUnit::UnpackRun(uint32_t* memory, uint32_t step, const uint32_t* words, size_t count)
{
    constexpr uint32_t c_elementBytes = c_vn == 3 && c_vl == 3 ? 2 : (c_vn + 1) * (4 >> c_vl);
    const uint32_t code = words[0];
    const uint32_t elements = (((code >> 16) - 1) & 0xFF) + 1; // 0 is 256
    const uint32_t dataWords = (elements * c_elementBytes + 3) / 4;
    // Other cycles, or data still to come, take UnpackWhole's or the decoder's way.
    if (step == 0 || dataWords >= count)
        return 0;
    const uint32_t immediate = code & 0xFFFF;
    const uint32_t address = UnpackAddress(immediate);
    StoreRun<c_vn, c_vl>(memory, reinterpret_cast<const uint8_t*>(words + 1), elements, address, step,
                         (immediate & 0x4000) != 0);
    return dataWords + 1;
}

size_t vifUnit::RunCodes(const uint32_t* words, size_t i, size_t count)
{
    // CODE, NUM and the codes' count are written when they could be read: before an MSCNT's program runs
    // and at the end.
    uint64_t taken = 0;
    uint32_t last = 0;
    uint32_t* const memory = m_vu.Data();
    uint32_t step = m_runStep;
    while (i < count)
    {
        const uint32_t code = words[i];
        size_t used = 0;
        // By the whole command byte: a code with the interrupt bit is not among these.
        switch (code >> 24)
        {
        case 0x04: // ITOP
            m_itops = code & 0x3FF;
            used = 1;
            break;
        case 0x17: // MSCNT
            m_codes += taken;
            taken = 0;
            Count(code);
            m_vu.SetItop(m_itops);
            m_vu.Continue();
            ++i;
            // The program's kicks may run an interrupt handler, which may stall or reset VIF1.
            if (Stalled() || m_phase != c_idle)
                return i;
            step = m_runStep;
            continue;
        case 0x60:
            used = UnpackRun<0, 0>(memory, step, words + i, count - i);
            break;
        case 0x61:
            used = UnpackRun<0, 1>(memory, step, words + i, count - i);
            break;
        case 0x62:
            used = UnpackRun<0, 2>(memory, step, words + i, count - i);
            break;
        case 0x64:
            used = UnpackRun<1, 0>(memory, step, words + i, count - i);
            break;
        case 0x65:
            used = UnpackRun<1, 1>(memory, step, words + i, count - i);
            break;
        case 0x66:
            used = UnpackRun<1, 2>(memory, step, words + i, count - i);
            break;
        case 0x68:
            used = UnpackRun<2, 0>(memory, step, words + i, count - i);
            break;
        case 0x69:
            used = UnpackRun<2, 1>(memory, step, words + i, count - i);
            break;
        case 0x6A:
            used = UnpackRun<2, 2>(memory, step, words + i, count - i);
            break;
        case 0x6C:
            used = UnpackRun<3, 0>(memory, step, words + i, count - i);
            break;
        case 0x6D:
            used = UnpackRun<3, 1>(memory, step, words + i, count - i);
            break;
        case 0x6E:
            used = UnpackRun<3, 2>(memory, step, words + i, count - i);
            break;
        case 0x6F:
            used = UnpackRun<3, 3>(memory, step, words + i, count - i);
            break;
        default:
            break;
        }
        if (used == 0)
            break;
        ++taken;
        last = code;
        i += used;
    }
    if (taken != 0)
    {
        m_codes += taken - 1;
        Count(last);
    }
    return i;
}

void vifUnit::UnpackOne(const uint8_t* source)
{
    UnpackFormat(m_upFormat, source, 1, m_upIndex++, m_upAddress, m_upUnsigned, m_upMasked);
}

size_t vifUnit::UnpackWhole(const uint32_t* words, size_t count)
{
    const uint32_t code = words[0];
    const uint32_t format = (code >> 24) & 0xF;
    const uint32_t elementBytes = c_formatElementBytes[format];
    // Formats and cycles Begin reports, and data still to come, take the decoder's way.
    const uint32_t step = m_runStep;
    if (elementBytes == 0 || (step == 0 && (m_wl == 0 || m_wl > m_cl)))
        return 0;
    const uint32_t num = (code >> 16) & 0xFF;
    const uint32_t elements = ((num - 1) & 0xFF) + 1; // 0 is 256
    const uint32_t dataWords = (elements * elementBytes + 3) / 4;
    if (dataWords >= count)
        return 0;
    const uint32_t immediate = code & 0xFFFF;
    Count(code);
    // The decoder's state of a code in progress is Begin's to set: none is.
    const auto* source = reinterpret_cast<const uint8_t*>(words + 1);
    const uint32_t address = UnpackAddress(immediate);
    const bool isUnsigned = (immediate & 0x4000) != 0;
    const bool masked = (code & 0x10000000u) != 0;
    if (step != 0 && !masked)
    {
        uint32_t* memory = m_vu.Data();
        ForFormat(format, [=]<int c_vn, int c_vl>()
                  { StoreRun<c_vn, c_vl>(memory, source, elements, address, step, isUnsigned); });
    }
    else
    {
        UnpackFormat(format, source, elements, 0, address, isUnsigned, masked);
    }
    if ((code & 0x80000000u) != 0)
        Finish();
    return dataWords + 1;
}

void vifUnit::UnpackFormat(uint32_t format, const uint8_t* source, uint32_t elements, uint32_t index,
                           uint32_t address, bool isUnsigned, bool masked)
{
    ForFormat(format, [&]<int c_vn, int c_vl>()
              { UnpackElements<c_vn, c_vl>(source, elements, index, address, isUnsigned, masked); });
}

void vifUnit::UnpackData(const uint32_t* words, size_t count)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(words);
    size_t available = count * 4;
    size_t position = 0;
    // An element split between two pieces of the stream is gathered first.
    if (m_upCarryBytes > 0)
    {
        size_t take = m_upElementBytes - m_upCarryBytes;
        if (take > available)
            take = available;
        std::memcpy(m_upCarry + m_upCarryBytes, bytes, take);
        m_upCarryBytes += static_cast<uint32_t>(take);
        position += take;
        if (m_upCarryBytes < m_upElementBytes)
            return;
        UnpackOne(m_upCarry);
        m_upCarryBytes = 0;
    }
    // The elements still expected, when they are all here (the usual case, found without a division),
    // else those that are.
    uint32_t whole = m_upElements - m_upIndex;
    if (available - position < static_cast<size_t>(whole) * m_upElementBytes)
        whole = static_cast<uint32_t>((available - position) / m_upElementBytes);
    UnpackFormat(m_upFormat, bytes + position, whole, m_upIndex, m_upAddress, m_upUnsigned, m_upMasked);
    m_upIndex += whole;
    position += static_cast<size_t>(whole) * m_upElementBytes;
    // What is left is either the start of the next element or the padding of the last word.
    if (m_upIndex < m_upElements)
    {
        m_upCarryBytes = static_cast<uint32_t>(available - position);
        std::memcpy(m_upCarry, bytes + position, m_upCarryBytes);
    }
}
