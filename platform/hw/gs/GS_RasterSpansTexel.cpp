// Texel fetches by format and filter, for a run of pixels or for one.

#include "platform/host/HOST_Settings.h"
#include "platform/hw/gs/GS_Raster.h"
#include "platform/hw/gs/GS_RasterSpans.h"

#include <cstdio>
#include <cstdlib>

#if defined(__SSE2__)
#include <atomic>
#include <emmintrin.h>
#endif

namespace gsRaster
{
namespace
{

#if defined(__SSE2__)
// gsTextureState::Wrapping of four coordinates.
struct WrapLanes
{
    // One scalar of the wrapping rule per register, repeated in its four lanes. low and high come
    // into play when clamps is set.
    __m128i andMask, orMask, low, high;
    bool clamps;
    explicit WrapLanes(const gsTextureState::Wrapping& w)
        : andMask(_mm_set1_epi32(w.andMask)), orMask(_mm_set1_epi32(w.orMask)), low(_mm_set1_epi32(w.low)),
          high(_mm_set1_epi32(w.high)), clamps(w.clamps)
    {
    }
    // Mask, then or, then clamp: the order matters, because the bounds apply to the masked value.
    // With andMask 63, orMask 0 and no clamping, column 64 becomes 0 and column -1 becomes 63.
    GS_PIXEL_INLINE __m128i operator()(__m128i c) const
    {
        const __m128i w = _mm_or_si128(_mm_and_si128(c, andMask), orMask);
        if (!clamps)
            return w;
        // SSE2 has no minimum or maximum of signed 32-bit lanes, so each bound is a compare and a
        // pick. The comparisons are signed, so a negative coordinate falls below a low of 0 and is
        // raised to it.
        const __m128i atLeast = Pick(_mm_cmplt_epi32(w, low), low, w);
        return Pick(_mm_cmpgt_epi32(atLeast, high), high, atLeast);
    }
    // Takes a where the mask is set and b elsewhere. It works bit by bit, so the mask has to be a
    // comparison's result, with whole lanes of ones or zeros.
    static GS_PIXEL_INLINE __m128i Pick(__m128i mask, __m128i a, __m128i b)
    {
        return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
    }
};
#endif

// The wrapped texel columns and rows either side of each bilinear sample point (u - 8, v - 8 in 1/16
// texel), and its fractions past the first (u | v << 8).
GS_PIXEL_INLINE void WrappedCorners(const gsTextureState& t, const int32_t* us, const int32_t* vs, int n,
                                    int32_t* u0s, int32_t* u1s, int32_t* v0s, int32_t* v1s,
                                    uint32_t* fractions)
{
#if defined(__SSE2__)
    const WrapLanes wrapU(t.wrapU), wrapV(t.wrapV);
    const __m128i eight = _mm_set1_epi32(8), one = _mm_set1_epi32(1), fifteen = _mm_set1_epi32(15);
    // Whole groups of four are read and written, so the arrays need room for n rounded up to a
    // multiple of four: n = 5 touches eight entries of each.
    for (int k = 0; k < n; k += 4)
    {
        // The 8 is half a texel, which moves the sample from texel edges to texel centres. For u =
        // 20 this leaves 12: column 0, its neighbour 1, and a fraction of 12 sixteenths towards
        // the neighbour.
        const __m128i u = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(us + k)), eight);
        const __m128i v = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(vs + k)), eight);
        // The arithmetic shift rounds down for negative values too, which keeps the fraction
        // positive: u = 3 gives -5, hence column -1 and, from the low four bits, fraction 11.
        const __m128i u0 = _mm_srai_epi32(u, 4), v0 = _mm_srai_epi32(v, 4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(u0s + k), wrapU(u0));
        // One is added before wrapping, not after, so that the neighbour obeys the wrapping rule
        // itself: in a repeating texture 64 wide, column 63 blends with column 0.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(u1s + k), wrapU(_mm_add_epi32(u0, one)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(v0s + k), wrapV(v0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(v1s + k), wrapV(_mm_add_epi32(v0, one)));
        // The fractions come from the unwrapped coordinates, since wrapping moves whole texels.
        // Filter4 and FilterRun unpack this layout, u in the low byte and v from bit 8, so the
        // three have to agree.
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(fractions + k),
            _mm_or_si128(_mm_and_si128(u, fifteen), _mm_slli_epi32(_mm_and_si128(v, fifteen), 8)));
    }
#else
    for (int k = 0; k < n; ++k)
    {
        const int32_t u = us[k] - 8;
        const int32_t v = vs[k] - 8;
        u0s[k] = t.wrapU(u >> 4);
        u1s[k] = t.wrapU((u >> 4) + 1);
        v0s[k] = t.wrapV(v >> 4);
        v1s[k] = t.wrapV((v >> 4) + 1);
        fractions[k] = static_cast<uint32_t>(u & 15) | static_cast<uint32_t>(v & 15) << 8;
    }
#endif
}

// Decode of each stored value; table look-ups without a branch a texel.
template <gsTexelFormat c_format>
GS_PIXEL_INLINE void DecodeRun(const gsTextureState& t, const uint32_t* stored, int n, uint32_t* colours)
{
    // The indexed formats go through the colour table and the others decode from the stored value
    // alone. The choice is made at compile time, so a run carries no test of its format.
    if constexpr (c_format == gsTexelFormat::IndexHigh || c_format == gsTexelFormat::Index8 ||
                  c_format == gsTexelFormat::Index4)
    {
        const uint32_t* const clut = t.clut;
        const uint32_t offset = t.clutOffset;
        // The kind of table is tested once, outside the loops. Entries of a 16-bit table are
        // widened as they are looked up, from their low halves. The mask of 511 wraps the sum
        // round the table's 512 entries: offset 496 with index 20 reads entry 4.
        if (t.clut16)
            for (int k = 0; k < n; ++k)
                colours[k] = t.Expand16(clut[(offset + stored[k]) & 511] & 0xFFFF);
        else
            for (int k = 0; k < n; ++k)
                colours[k] = clut[(offset + stored[k]) & 511];
    }
    else
    {
        for (int k = 0; k < n; ++k)
            colours[k] = t.template Decode<c_format>(stored[k]);
    }
}

#if defined(__SSE2__)
// gsTextureState::Filter of four pixels' corners (fractions u | v << 8) in 16-bit lanes: a channel
// times its weight, and the sum of the four, stay below 65536, as in the 32-bit sums.
GS_PIXEL_INLINE __m128i Filter4(const __m128i* corners, __m128i f)
{
    const __m128i fifteen = _mm_set1_epi32(15), sixteen = _mm_set1_epi32(16);
    // Splits a colour into two channels per register, each with a 16-bit half of the lane to grow
    // in: bytes 0 and 2 directly, bytes 1 and 3 after a shift by 8.
    const __m128i low = _mm_set1_epi32(0xFF00FF);
    const __m128i fu = _mm_and_si128(f, fifteen);
    const __m128i fv = _mm_srli_epi32(f, 8);
    // Fractions run from 0 to 15, so these complements run from 1 to 16 and the four products
    // below sum to exactly 256. With fu = 4 and fv = 8 the weights are 96, 32, 96 and 32.
    const __m128i gu = _mm_sub_epi32(sixteen, fu), gv = _mm_sub_epi32(sixteen, fv);
    // Weights of at most 256 in each 16-bit half of a lane.
    auto both = [](__m128i w) { return _mm_or_si128(w, _mm_slli_epi32(w, 16)); };
    // The order is first texel, next column, next row, then both. Whoever fills the corners has to
    // use the same order, or the weights fall on the wrong texels.
    const __m128i weights[4] = {both(_mm_mullo_epi16(gu, gv)), both(_mm_mullo_epi16(fu, gv)),
                                both(_mm_mullo_epi16(gu, fv)), both(_mm_mullo_epi16(fu, fv))};
    __m128i rb = _mm_setzero_si128(), ga = _mm_setzero_si128();
    for (int corner = 0; corner < 4; ++corner)
    {
        const __m128i c = corners[corner];
        rb = _mm_add_epi16(rb, _mm_mullo_epi16(_mm_and_si128(c, low), weights[corner]));
        ga = _mm_add_epi16(ga, _mm_mullo_epi16(_mm_and_si128(_mm_srli_epi32(c, 8), low), weights[corner]));
    }
    // Both sums are 256 times the result. The first pair is shifted down by 8, while the second
    // already has its high bytes in the places of bytes 1 and 3, so masking off the low bytes is
    // enough.
    return _mm_or_si128(_mm_srli_epi16(rb, 8), _mm_and_si128(ga, _mm_set1_epi32(0xFF00FF00u)));
}
#endif

// gsTextureState::Filter of the four corners of each pixel, four pixels at a time where SSE2 is there.
GS_PIXEL_INLINE void FilterRun(const uint32_t (*colours)[c_stagedRun], const uint32_t* fractions, int n,
                               uint32_t* texels)
{
#if defined(__SSE2__)
    // As in WrappedCorners, the last group may run past n, so the inputs and texels need room up
    // to a multiple of four. Texels past n carry no meaning.
    for (int k = 0; k < n; k += 4)
    {
        __m128i corners[4];
        for (int corner = 0; corner < 4; ++corner)
            corners[corner] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours[corner] + k));
        const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fractions + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(texels + k), Filter4(corners, f));
    }
#else
    for (int k = 0; k < n; ++k)
        texels[k] = gsTextureState::Filter(colours[0][k], colours[1][k], colours[2][k], colours[3][k],
                                           fractions[k] & 15, fractions[k] >> 8);
#endif
}

#if defined(__SSE2__)
// Four table entries.
GS_PIXEL_INLINE __m128i Gather(const uint32_t* table, const int32_t* index)
{
    // SSE2 has no indexed load, so the entries are loaded one by one. The indices come from
    // memory, which is why callers store their registers to arrays first.
    return _mm_setr_epi32(static_cast<int>(table[index[0]]), static_cast<int>(table[index[1]]),
                          static_cast<int>(table[index[2]]), static_cast<int>(table[index[3]]));
}

// The byte addresses of four 8-bit texels from their column and row parts, as Stored finds them.
GS_PIXEL_INLINE __m128i Index8Addresses(__m128i xHigh, __m128i xLow, __m128i yHigh, __m128i yLow)
{
    constexpr int c_bytes = static_cast<int>(gsLocalMemory::c_words * 4 - 1);
    // High parts are added and low parts combined by exclusive or. The or then joins them without
    // a carry, as the high parts have their low eight bits clear: 0x100 and 0x200 with 0x35 and
    // 0x20 give 0x315. The mask wraps the address within local memory.
    return _mm_and_si128(_mm_or_si128(_mm_add_epi32(xHigh, yHigh), _mm_xor_si128(xLow, yLow)),
                         _mm_set1_epi32(c_bytes));
}

// Bilinear 8-bit texels through a table of 32-bit colours, four pixels at a time, kept in registers
// from the corners' coordinates to the filtered texels: the same values as Texels below.
GS_PIXEL_INLINE void BilinearIndex8(const gsTextureState& t, const int32_t* us, const int32_t* vs, int n,
                                    uint32_t* texels)
{
    const uint8_t* const bytes = reinterpret_cast<const uint8_t*>(t.words);
    const uint32_t* const clut = t.clut; // 8-bit indices start at entry 0
    const uint32_t* const columns = t.columns;
    const uint32_t* const rows = t.rows;
    const WrapLanes wrapU(t.wrapU), wrapV(t.wrapV);
    const __m128i eight = _mm_set1_epi32(8), one = _mm_set1_epi32(1), fifteen = _mm_set1_epi32(15);
    // The masks that split an address part at bit 8 for Index8Addresses, which treats the two
    // sides differently.
    const __m128i high = _mm_set1_epi32(~255), low = _mm_set1_epi32(255), base = _mm_set1_epi32(t.base);
    for (int k = 0; k < n; k += 4)
    {
        const __m128i u = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(us + k)), eight);
        const __m128i v = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(vs + k)), eight);
        const __m128i u0 = _mm_srai_epi32(u, 4), v0 = _mm_srai_epi32(v, 4);
        // Aligned because _mm_store_si128 requires a 16-byte boundary.
        alignas(16) int32_t corners[4][4]; // u0, u1, v0, v1 wrapped
        _mm_store_si128(reinterpret_cast<__m128i*>(corners[0]), wrapU(u0));
        _mm_store_si128(reinterpret_cast<__m128i*>(corners[1]), wrapU(_mm_add_epi32(u0, one)));
        _mm_store_si128(reinterpret_cast<__m128i*>(corners[2]), wrapV(v0));
        _mm_store_si128(reinterpret_cast<__m128i*>(corners[3]), wrapV(_mm_add_epi32(v0, one)));
        const __m128i f =
            _mm_or_si128(_mm_and_si128(u, fifteen), _mm_slli_epi32(_mm_and_si128(v, fifteen), 8));
        const __m128i x0 = Gather(columns, corners[0]), x1 = Gather(columns, corners[1]);
        // The base joins the row part before the split into high and low, so a carry out of the
        // low eight bits reaches the high part. Adding it after the split would lose that.
        const __m128i y0 = _mm_add_epi32(Gather(rows, corners[2]), base);
        const __m128i y1 = _mm_add_epi32(Gather(rows, corners[3]), base);
        const __m128i x0h = _mm_and_si128(x0, high), x0l = _mm_and_si128(x0, low);
        const __m128i x1h = _mm_and_si128(x1, high), x1l = _mm_and_si128(x1, low);
        const __m128i y0h = _mm_and_si128(y0, high), y0l = _mm_and_si128(y0, low);
        const __m128i y1h = _mm_and_si128(y1, high), y1l = _mm_and_si128(y1, low);
        alignas(16) uint32_t addresses[4][4];
        // Two column parts and two row parts make the four addresses, in the corner order Filter4
        // weighs: (u0, v0), (u1, v0), (u0, v1), (u1, v1).
        _mm_store_si128(reinterpret_cast<__m128i*>(addresses[0]), Index8Addresses(x0h, x0l, y0h, y0l));
        _mm_store_si128(reinterpret_cast<__m128i*>(addresses[1]), Index8Addresses(x1h, x1l, y0h, y0l));
        _mm_store_si128(reinterpret_cast<__m128i*>(addresses[2]), Index8Addresses(x0h, x0l, y1h, y1l));
        _mm_store_si128(reinterpret_cast<__m128i*>(addresses[3]), Index8Addresses(x1h, x1l, y1h, y1l));
        __m128i colours[4];
        // Three loads in a chain, from address to index byte to colour. An index is at most 255,
        // so no mask is needed on the table look-up.
        for (int corner = 0; corner < 4; ++corner)
        {
            const uint32_t* a = addresses[corner];
            colours[corner] =
                _mm_setr_epi32(static_cast<int>(clut[bytes[a[0]]]), static_cast<int>(clut[bytes[a[1]]]),
                               static_cast<int>(clut[bytes[a[2]]]), static_cast<int>(clut[bytes[a[3]]]));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(texels + k), Filter4(colours, f));
    }
}

// Bilinear 32- or 24-bit texels, four pixels at a time, from the corners' coordinates to the filtered
// texels in registers: the same values as Texels below.
template <gsTexelFormat c_format>
GS_PIXEL_INLINE void BilinearColour32(const gsTextureState& t, const int32_t* us, const int32_t* vs, int n,
                                      uint32_t* texels)
{
    const uint32_t* const words = t.words;
    const uint32_t* const columns = t.columns;
    const uint32_t* const rows = t.rows;
    const WrapLanes wrapU(t.wrapU), wrapV(t.wrapV);
    const __m128i eight = _mm_set1_epi32(8), one = _mm_set1_epi32(1), fifteen = _mm_set1_epi32(15);
    const __m128i base = _mm_set1_epi32(static_cast<int>(t.base));
    // Wraps word addresses at the end of local memory, where the 8-bit path above wraps byte
    // addresses.
    const __m128i mask = _mm_set1_epi32(static_cast<int>(gsLocalMemory::c_words - 1));
    // Expand24: the colour, and TEXA's TA0 as alpha unless AEM clears it for black.
    const __m128i rgb = _mm_set1_epi32(0xFFFFFF), alpha = _mm_set1_epi32(static_cast<int>(t.ta0 << 24));
    const bool aem = t.aem;
    for (int k = 0; k < n; k += 4)
    {
        const __m128i u = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(us + k)), eight);
        const __m128i v = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(vs + k)), eight);
        const __m128i u0 = _mm_srai_epi32(u, 4), v0 = _mm_srai_epi32(v, 4);
        alignas(16) int32_t corners[4][4]; // u0, u1, v0, v1 wrapped
        _mm_store_si128(reinterpret_cast<__m128i*>(corners[0]), wrapU(u0));
        _mm_store_si128(reinterpret_cast<__m128i*>(corners[1]), wrapU(_mm_add_epi32(u0, one)));
        _mm_store_si128(reinterpret_cast<__m128i*>(corners[2]), wrapV(v0));
        _mm_store_si128(reinterpret_cast<__m128i*>(corners[3]), wrapV(_mm_add_epi32(v0, one)));
        const __m128i f =
            _mm_or_si128(_mm_and_si128(u, fifteen), _mm_slli_epi32(_mm_and_si128(v, fifteen), 8));
        const __m128i x0 = Gather(columns, corners[0]), x1 = Gather(columns, corners[1]);
        const __m128i y0 = _mm_add_epi32(Gather(rows, corners[2]), base);
        const __m128i y1 = _mm_add_epi32(Gather(rows, corners[3]), base);
        alignas(16) int32_t addresses[4][4];
        // Column and row parts are simply added here, without the exclusive or that 8-bit texels
        // need.
        _mm_store_si128(reinterpret_cast<__m128i*>(addresses[0]), _mm_and_si128(_mm_add_epi32(x0, y0), mask));
        _mm_store_si128(reinterpret_cast<__m128i*>(addresses[1]), _mm_and_si128(_mm_add_epi32(x1, y0), mask));
        _mm_store_si128(reinterpret_cast<__m128i*>(addresses[2]), _mm_and_si128(_mm_add_epi32(x0, y1), mask));
        _mm_store_si128(reinterpret_cast<__m128i*>(addresses[3]), _mm_and_si128(_mm_add_epi32(x1, y1), mask));
        __m128i colours[4];
        for (int corner = 0; corner < 4; ++corner)
        {
            __m128i c = Gather(words, addresses[corner]);
            if constexpr (c_format == gsTexelFormat::Colour24)
            {
                // The top byte of the stored word goes first, so that neither the test for black
                // nor the result sees it. A stored 0x12000000 counts as black: its alpha is 0 with
                // AEM set and TA0 without.
                c = _mm_and_si128(c, rgb);
                const __m128i a =
                    aem ? _mm_andnot_si128(_mm_cmpeq_epi32(c, _mm_setzero_si128()), alpha) : alpha;
                c = _mm_or_si128(c, a);
            }
            colours[corner] = c;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(texels + k), Filter4(colours, f));
    }
}
#endif

// The run in two passes, each over every pixel: first the stored values (the address tables and then
// local memory), then their colours (the table) and the filter, so that one pixel's loads need not
// wait for the last pixel's.
// With c_group, four or eight pixels (up to the last live one): loops of few lengths predict well.
template <gsTexelFormat c_format, bool c_bilinear, bool c_group = false>
GS_PIXEL_INLINE void TexelsBody(const gsTextureState& texture, const int32_t* us, const int32_t* vs,
                                uint32_t live, uint32_t* texels)
{
    // Outside the grouped form live must not be 0, as __builtin_clz is undefined there. The count
    // runs to the highest set bit, so a live of binary 101 gives 3 pixels, the dead middle one
    // included. Grouped, 15 gives 4 and 16 gives 8.
    constexpr int c_run = c_stagedRun;
    const gsTextureState& t = texture;
    // Every pixel up to the last live one: a full loop predicts better than the mask's bits, and the
    // coordinates of the others are set.
    const int n = c_group ? (live > 15 ? 8 : 4) : 32 - __builtin_clz(live);
    if constexpr (!c_bilinear)
    {
        // Nearest texel: the shift drops the sixteenths, with no half-texel offset. Wrapping comes
        // before the table look-ups, which take wrapped columns and rows as their indices.
        uint32_t stored[c_run];
        for (int k = 0; k < n; ++k)
        {
            stored[k] = t.template Stored<c_format>(t.columns[t.wrapU(us[k] >> 4)],
                                                    t.rows[t.wrapV(vs[k] >> 4)] + t.base);
        }
        DecodeRun<c_format>(t, stored, n, texels);
    }
    else
    {
#if defined(__SSE2__)
        if constexpr (c_format == gsTexelFormat::Index8)
        {
            // The register path reads table entries as finished 32-bit colours. A 16-bit table
            // still needs its entries expanded, so it falls through to the general path below,
            // where DecodeRun does that.
            if (!t.clut16)
            {
                BilinearIndex8(t, us, vs, n, texels);
                return;
            }
        }
        else if constexpr (c_format == gsTexelFormat::Colour32 || c_format == gsTexelFormat::Colour24)
        {
            // These formats have no table to consult, so they take the register path whatever the
            // texture's colour table is.
            BilinearColour32<c_format>(t, us, vs, n, texels);
            return;
        }
#endif
        // Sized for a whole run, since WrappedCorners and FilterRun work in fours and may go past
        // n.
        uint32_t stored[4][c_run], fractions[c_run];
        int32_t u0s[c_run], u1s[c_run], v0s[c_run], v1s[c_run];
        WrappedCorners(t, us, vs, n, u0s, u1s, v0s, v1s, fractions);
        for (int k = 0; k < n; ++k)
        {
            const uint32_t x0 = t.columns[u0s[k]];
            const uint32_t x1 = t.columns[u1s[k]];
            const uint32_t y0 = t.rows[v0s[k]] + t.base;
            const uint32_t y1 = t.rows[v1s[k]] + t.base;
            // The corner order Filter expects: the column changes first, then the row.
            stored[0][k] = t.template Stored<c_format>(x0, y0);
            stored[1][k] = t.template Stored<c_format>(x1, y0);
            stored[2][k] = t.template Stored<c_format>(x0, y1);
            stored[3][k] = t.template Stored<c_format>(x1, y1);
        }
        uint32_t colours[4][c_run];
        // Decoding comes before filtering, as the blend has to mix colours: the average of two
        // table indices would name an unrelated entry.
        for (int corner = 0; corner < 4; ++corner)
            DecodeRun<c_format>(t, stored[corner], n, colours[corner]);
        FilterRun(colours, fractions, n, texels);
    }
}

// The plain build of the body, with format and filter fixed by the template so that a command can
// hold it as a function pointer.
template <gsTexelFormat c_format, bool c_bilinear>
void Texels(const gsTextureState& texture, const int32_t* us, const int32_t* vs, uint32_t live,
            uint32_t* texels)
{
    TexelsBody<c_format, c_bilinear>(texture, us, vs, live, texels);
}

// The same body inside a function marked GS_WIDE_TARGET. It gives the same texels as Texels, but
// may be called just where the processor has the wide instructions, which Choose settles through
// WideSpans.
template <gsTexelFormat c_format, bool c_bilinear>
GS_WIDE_TARGET void TexelsWide(const gsTextureState& texture, const int32_t* us, const int32_t* vs,
                               uint32_t live, uint32_t* texels)
{
    TexelsBody<c_format, c_bilinear>(texture, us, vs, live, texels);
}

// The grouped form handles four or eight pixels, so live may have no bit above the eighth.
// Coordinates must be set for the full group, as dead pixels are fetched along with live ones.
template <gsTexelFormat c_format, bool c_bilinear>
GS_WIDE_TARGET void TexelsGroupWide(const gsTextureState& texture, const int32_t* us, const int32_t* vs,
                                    uint32_t live, uint32_t* texels)
{
    TexelsBody<c_format, c_bilinear, true>(texture, us, vs, live, texels);
}

// One pixel through the texture's own Sample, for callers that draw pixel by pixel, such as the
// narrow triangles.
template <gsTexelFormat c_format, bool c_bilinear>
uint32_t TexelOf(const gsTextureState& texture, int32_t u, int32_t v)
{
    return texture.template Sample<c_format, c_bilinear>(u, v);
}

// Settles format and filter once per command by storing function pointers, so the span loops need
// not test them again.
template <gsTexelFormat c_format>
void Choose(Command& command, bool bilinear)
{
    // Where the four-lane loops are not built, the wide fetches are taken whatever WideSpans would
    // say, as there is nothing else to choose.
    if ((GS_SPANS_WIDE && WideSpans()) || !GS_SPANS_FOUR_LANE)
    {
        command.texelRun = bilinear ? &TexelsWide<c_format, true> : &TexelsWide<c_format, false>;
        command.texelGroup = bilinear ? &TexelsGroupWide<c_format, true> : &TexelsGroupWide<c_format, false>;
        // Marks the textures whose texels the span may fetch itself: 32- and 24-bit colour with
        // either filter, and 8- or 4-bit indices when bilinear with a 32-bit table. An 8-bit
        // texture read by nearest texel stays with the function pointers.
        command.texelsInSpan = c_format == gsTexelFormat::Colour32 || c_format == gsTexelFormat::Colour24 ||
                               ((c_format == gsTexelFormat::Index8 || c_format == gsTexelFormat::Index4) &&
                                bilinear && !command.state->texture.clut16);
    }
#if GS_SPANS_FOUR_LANE
    else
    {
        command.texelRun = bilinear ? &Texels<c_format, true> : &Texels<c_format, false>;
        // The four-lane loops take their texels through texelRun, so the flag is cleared whatever
        // the format.
        command.texelsInSpan = false;
    }
#endif
    command.texelAt = bilinear ? &TexelOf<c_format, true> : &TexelOf<c_format, false>;
}

} // namespace

namespace
{

// Relaxed atomics suffice for these two switches: each is a lone flag, and no other data is
// published through it.
std::atomic<bool> s_heldToSse2{false};
std::atomic<bool> s_heldToAvx2{false};

} // namespace

// Tells whether the AVX2 loops are to be used. What the processor offers is found once, on the
// first call, while the hold is read anew each time where both kinds of loop are built.
bool WideSpans()
{
#if GS_SPANS_WIDE && !GS_SPANS_FOUR_LANE
    // Only the AVX2 loops (and those above them) are built.
    static const bool wide = []
    {
        // With no narrower loops to fall back on, a processor without these instructions ends the
        // program here with a message, before a wide loop can hit an illegal instruction.
        if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("bmi2"))
        {
            std::fprintf(stderr, "GS: this build draws with AVX2 and BMI2 alone, which the processor lacks\n");
            std::abort();
        }
        if (hostSettings::Current().gsSse2Only)
            std::fprintf(stderr, "host: ignoring ORV_GS_SSE2=\"1\": this build has no four-lane span loops\n");
        return true;
    }();
    return wide;
#elif GS_SPANS_WIDE
    // The setting is read along with the processor's features on the first call, so changing it
    // later has no effect. Switching at run time goes through gsHoldSpansToSse2.
    static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2") &&
                             !hostSettings::Current().gsSse2Only;
    return wide && !s_heldToSse2.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

// Tells whether the AVX-512 loops are to be used. Four separate feature bits are required, as a
// processor may have the foundation without the others.
bool WiderSpans()
{
#if GS_SPANS_WIDER
    static const bool wider = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                              __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
    // WideSpans is part of the condition, so holding the spans to SSE2 switches off AVX-512 as
    // well, whatever the other flag says.
    return wider && WideSpans() && !s_heldToAvx2.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

} // namespace gsRaster

// Takes effect when WideSpans is next asked. A command whose texel functions are already chosen
// keeps them until ChooseTexels runs on it again. A build with just the wide loops does not
// consult the flag.
void gsHoldSpansToSse2(bool hold)
{
    gsRaster::s_heldToSse2.store(hold, std::memory_order_relaxed);
}

// Bars the AVX-512 loops and leaves the AVX2 ones as they were, since WideSpans does not read this
// flag.
void gsHoldSpansToAvx2(bool hold)
{
    gsRaster::s_heldToAvx2.store(hold, std::memory_order_relaxed);
}

namespace gsRaster
{

// Turns the texture's format into a template argument and hands over to Choose. The command's
// state must already be set, with its format, filter and kind of colour table final, because the
// pointers and texelsInSpan are derived from them here.
void ChooseTexels(Command& command)
{
    const gsTextureState& texture = command.state->texture;
    switch (texture.format)
    {
    case gsTexelFormat::Colour32:
        Choose<gsTexelFormat::Colour32>(command, texture.bilinear);
        break;
    case gsTexelFormat::Colour24:
        Choose<gsTexelFormat::Colour24>(command, texture.bilinear);
        break;
    case gsTexelFormat::Colour16:
        Choose<gsTexelFormat::Colour16>(command, texture.bilinear);
        break;
    case gsTexelFormat::IndexHigh:
        Choose<gsTexelFormat::IndexHigh>(command, texture.bilinear);
        break;
    case gsTexelFormat::Index8:
        Choose<gsTexelFormat::Index8>(command, texture.bilinear);
        break;
    // Index4 shares the default, so a format not named above is read as 4-bit indices too.
    default:
        Choose<gsTexelFormat::Index4>(command, texture.bilinear);
        break;
    }
}

} // namespace gsRaster
