#pragma once
// The staged span in the AVX2 loops: eight pixels a group, each stage from the depth test to the
// frame's value kept in registers. Every lane does what a lane of the four-pixel groups does, in the
// same order and width, so the bytes are theirs. Only GS_RasterSpans*.cpp include this.

#include "platform/hw/gs/GS_RasterSpans.h"

#if GS_SPANS_WIDE
#include <cstddef>
#include <cstring>
#include <immintrin.h>
#include <new>
#include <type_traits>

#define GS_WIDE_INLINE GS_WIDE_TARGET GS_PIXEL_INLINE

namespace gsRaster
{
namespace wide
{

GS_WIDE_INLINE __m256i Load(const void* p)
{
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

GS_WIDE_INLINE void Store(void* p, __m256i v)
{
    _mm256_storeu_si256(static_cast<__m256i*>(p), v);
}

GS_WIDE_INLINE __m256i Splat(int value)
{
    return _mm256_set1_epi32(value);
}

GS_WIDE_INLINE __m256i Splat(__m128i lanes)
{
    return _mm256_broadcastsi128_si256(lanes);
}

// Lanes that are all ones or all zeros pick a or b.
GS_WIDE_INLINE __m256i Select(__m256i mask, __m256i a, __m256i b)
{
    return _mm256_blendv_epi8(b, a, mask);
}

GS_WIDE_INLINE uint32_t Bits(__m256i mask)
{
    return static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(mask)));
}

// Lanes set where the low eight bits of mask are.
GS_WIDE_INLINE __m256i BitLanes(uint32_t mask)
{
    const __m256i bits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    return _mm256_cmpeq_epi32(_mm256_and_si256(Splat(static_cast<int>(mask)), bits), bits);
}

// 0, step, ... 7 step.
GS_WIDE_INLINE __m256i Steps(uint32_t step)
{
    return _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), Splat(static_cast<int>(step)));
}

// Lanes stored for scalar use are read back from memory (the sixteen-lane spans'; eight lanes move to
// general registers as LaneValues).
template <typename T>
GS_PIXEL_INLINE void InMemory(T& lanes)
{
    asm("" : "+m"(lanes));
}

// Eight lanes for scalar use, moved to general registers two at a time: on the processors measured four
// 64-bit moves cost less than eight 32-bit ones or the vector stored and read back a lane at a time.
struct LaneValues
{
    uint64_t pairs[4];

    GS_WIDE_INLINE explicit LaneValues(__m256i v)
    {
        const __m128i low = _mm256_castsi256_si128(v), high = _mm256_extracti128_si256(v, 1);
        pairs[0] = static_cast<uint64_t>(_mm_cvtsi128_si64(low));
        pairs[1] = static_cast<uint64_t>(_mm_extract_epi64(low, 1));
        pairs[2] = static_cast<uint64_t>(_mm_cvtsi128_si64(high));
        pairs[3] = static_cast<uint64_t>(_mm_extract_epi64(high, 1));
    }
    GS_PIXEL_INLINE uint32_t operator[](int lane) const
    {
        return static_cast<uint32_t>(pairs[lane >> 1] >> ((lane & 1) * 32));
    }
};

// Eight values of a buffer at the lanes of address, loaded one by one: the gather instruction is slower
// here than eight loads. With c_lanes 4, only the low four (the others zero).
template <typename T, int c_lanes = 8>
GS_WIDE_INLINE __m256i Gather(const T* buffer, __m256i address)
{
    const LaneValues a(address);
    if constexpr (c_lanes == 4)
        return _mm256_setr_epi32(static_cast<int>(buffer[a[0]]), static_cast<int>(buffer[a[1]]),
                                 static_cast<int>(buffer[a[2]]), static_cast<int>(buffer[a[3]]), 0, 0, 0, 0);
    else
        return _mm256_setr_epi32(static_cast<int>(buffer[a[0]]), static_cast<int>(buffer[a[1]]),
                                 static_cast<int>(buffer[a[2]]), static_cast<int>(buffer[a[3]]),
                                 static_cast<int>(buffer[a[4]]), static_cast<int>(buffer[a[5]]),
                                 static_cast<int>(buffer[a[6]]), static_cast<int>(buffer[a[7]]));
}

// The two entries side by side at each of the first c_lanes lanes' offsets into a table: the first of
// each pair in a, the second in b, a 64-bit load a pair.
template <int c_lanes>
GS_WIDE_INLINE void LoadPairs(const uint32_t* table, const LaneValues& offsets, __m256i& a, __m256i& b)
{
    auto pairs = [&](int k)
    {
        // Signed: a texture copy's extra column and row before texel (0, 0) lie below it.
        const auto at = [&](int lane) { return table + static_cast<int32_t>(offsets[lane]); };
        return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at(k))),
                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at(k + 1))));
    };
    // Entries a0 b0 a1 b1 and a2 b2 a3 b3 (and the same of lanes 4-7 in the high halves).
    __m256i low, high;
    if constexpr (c_lanes == 4)
    {
        low = _mm256_zextsi128_si256(pairs(0));
        high = _mm256_zextsi128_si256(pairs(2));
    }
    else
    {
        low = _mm256_set_m128i(pairs(4), pairs(0));
        high = _mm256_set_m128i(pairs(6), pairs(2));
    }
    a = _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(low), _mm256_castsi256_ps(high), _MM_SHUFFLE(2, 0, 2, 0)));
    b = _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(low), _mm256_castsi256_ps(high), _MM_SHUFFLE(3, 1, 3, 1)));
}

// Gather of a table at first and at second, which is first + 1 in most lanes (the texels right of or
// below the first): then each lane's two entries come in one 64-bit load.
template <int c_lanes>
GS_WIDE_INLINE void GatherPairs(const uint32_t* table, __m256i first, __m256i second, __m256i& a, __m256i& b)
{
    if ((Bits(_mm256_cmpeq_epi32(second, _mm256_add_epi32(first, Splat(1)))) & ((1u << c_lanes) - 1)) !=
        (1u << c_lanes) - 1)
    {
        a = Gather<uint32_t, c_lanes>(table, first);
        b = Gather<uint32_t, c_lanes>(table, second);
        return;
    }
    LoadPairs<c_lanes>(table, LaneValues(first), a, b);
}

// The first n lanes of values, the lanes past them the last of those again (a cross-lane permute, which
// costs more than the test of a whole group around it).
GS_WIDE_INLINE __m256i RepeatLast(__m256i values, int n)
{
    return _mm256_permutevar8x32_epi32(
        values, _mm256_min_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), Splat(n - 1)));
}

// The addresses of the first n of eight columns from x (the tables have room past the last); the lanes
// past them repeat the last one's, as a read past the span may land in memory another drawing thread writes.
GS_WIDE_INLINE __m256i Addresses(const uint32_t* columns, uint32_t x, uint32_t row, uint32_t mask, int n)
{
    const __m256i addresses = _mm256_and_si256(
        _mm256_add_epi32(Load(columns + x), Splat(static_cast<int>(row))), Splat(static_cast<int>(mask)));
    return n == 8 ? addresses : RepeatLast(addresses, n);
}

// TexelCoordinate of four values: clamped (NaN to the low limit, as max takes the second operand for
// it), then floored, which is exact.
GS_WIDE_INLINE __m128i TexelCoordinates(__m256d c)
{
    c = _mm256_min_pd(_mm256_max_pd(c, _mm256_set1_pd(-(1 << 30))), _mm256_set1_pd(1 << 30));
    return _mm256_cvttpd_epi32(_mm256_round_pd(c, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC));
}

// The texel coordinates of the eight pixels of a group from STQ (StqAt in each lane), four a division as
// TexelCoordinates; in moves on n pixels. Without upper only the first four are worked out (the texels of
// a group whose live pixels are among them are fetched for those alone), the others repeating them.
GS_WIDE_INLINE void StqGroupCoordinates(Interpolants& in, int n, double width16, double height16, bool upper,
                                        __m256i& u, __m256i& v)
{
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d width = _mm256_set1_pd(width16);
    const __m256d height = _mm256_set1_pd(height16);
    const __m256d s = _mm256_set1_pd(in.s), t = _mm256_set1_pd(in.t), q = _mm256_set1_pd(in.q);
    const __m256d ds = _mm256_set1_pd(in.ds), dt = _mm256_set1_pd(in.dt), dq = _mm256_set1_pd(in.dq);
    const __m256d first =
        _mm256_add_pd(_mm256_set1_pd(static_cast<double>(in.stqPixels)), _mm256_setr_pd(0.0, 1.0, 2.0, 3.0));
    __m128i us[2], vs[2];
    const int halves = upper ? 2 : 1;
    for (int half = 0; half < halves; ++half)
    {
        const __m256d pixels = half == 0 ? first : _mm256_add_pd(first, _mm256_set1_pd(4.0));
        const __m256d w = _mm256_div_pd(one, _mm256_add_pd(q, _mm256_mul_pd(pixels, dq)));
        us[half] = TexelCoordinates(
            _mm256_mul_pd(_mm256_mul_pd(_mm256_add_pd(s, _mm256_mul_pd(pixels, ds)), w), width));
        vs[half] = TexelCoordinates(
            _mm256_mul_pd(_mm256_mul_pd(_mm256_add_pd(t, _mm256_mul_pd(pixels, dt)), w), height));
    }
    if (!upper)
    {
        us[1] = us[0];
        vs[1] = vs[0];
    }
    u = _mm256_set_m128i(us[1], us[0]);
    v = _mm256_set_m128i(vs[1], vs[0]);
    in.stqPixels += n;
}

// Eight 64-bit values from first on by step, as two vectors of four. The compiler is kept from working the
// lanes out one by one into memory: eight words stored and read back whole would wait on the stores.
GS_WIDE_INLINE void Sums(int64_t first, int64_t step, __m256i& low, __m256i& high)
{
    low = _mm256_setr_epi64x(first, first + step, first + 2 * step, first + 3 * step);
    asm("" : "+x"(low));
    high = _mm256_add_epi64(low, _mm256_set1_epi64x(4 * step));
}

// The whole parts (value >> 16) of eight 64-bit values, in 32 bits: bits 16 to 47 of each, which a logical
// shift leaves in the low word as an arithmetic one would, gathered from both vectors' even words.
GS_WIDE_INLINE __m256i WholeParts(__m256i low, __m256i high)
{
    const __m256 words =
        _mm256_shuffle_ps(_mm256_castsi256_ps(_mm256_srli_epi64(low, 16)),
                          _mm256_castsi256_ps(_mm256_srli_epi64(high, 16)), _MM_SHUFFLE(2, 0, 2, 0));
    return _mm256_permute4x64_epi64(_mm256_castps_si256(words), _MM_SHUFFLE(3, 1, 2, 0));
}

// The steps of a 16.16 attribute over a group's lanes, split at the point: k (step >> 16) and k (step &
// 0xFFFF), so that no lane's sum leaves 32 bits whatever the step.
struct SplitSteps
{
    __m256i whole, fraction;
};

GS_WIDE_INLINE SplitSteps StepsOf(int64_t step)
{
    return {Steps(static_cast<uint32_t>(step >> 16)), Steps(static_cast<uint32_t>(step & 0xFFFF))};
}

// WholeRun in eight lanes: (fixed + k step) >> 16 in 32 bits, as the whole parts and the fractions of
// both add apart, the fractions' carry (under 2^19) shifted down.
GS_WIDE_INLINE __m256i WholeGroup(int64_t fixed, const SplitSteps& steps)
{
    const __m256i whole =
        _mm256_add_epi32(Splat(static_cast<int>(static_cast<uint32_t>(fixed >> 16))), steps.whole);
    const __m256i part = _mm256_add_epi32(Splat(static_cast<int>(fixed & 0xFFFF)), steps.fraction);
    return _mm256_add_epi32(whole, _mm256_srli_epi32(part, 16));
}

// True when a colour channel over n pixels from fixed stays in 0-255.
GS_WIDE_INLINE bool ChannelInside(int64_t fixed, int64_t step, int64_t n)
{
    const int64_t last = fixed + step * (n - 1);
    return std::min(fixed, last) >= 0 && std::max(fixed, last) < (256 << 16);
}

// A colour channel over the n pixels of a group (the other lanes hold garbage): in 32 bits when both
// ends lie in 0-255 (steps is Steps of the step; inside: known to, the span's ends being so), else
// Channel of each.
GS_WIDE_INLINE __m256i ChannelGroup(int64_t fixed, int64_t step, int n, __m256i steps, bool inside)
{
    if (inside || ChannelInside(fixed, step, n))
    {
        return _mm256_srai_epi32(_mm256_add_epi32(Splat(static_cast<int>(fixed)), steps), 16);
    }
    alignas(32) int32_t out[8];
    for (int j = 0; j < 8; ++j)
        out[j] = Channel(fixed + step * j);
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(out));
}

GS_WIDE_INLINE __m256i Modulate(__m256i a, __m256i b)
{
    return _mm256_srli_epi32(_mm256_madd_epi16(a, b), 7);
}

// TextureGroup of eight pixels.
template <int c_tfx>
GS_WIDE_INLINE void TextureGroup(bool tcc, __m256i& vr, __m256i& vg, __m256i& vb, __m256i& va, __m256i texel)
{
    const __m256i byte = Splat(0xFF);
    const __m256i tr = _mm256_and_si256(texel, byte);
    const __m256i tg = _mm256_and_si256(_mm256_srli_epi32(texel, 8), byte);
    const __m256i tb = _mm256_and_si256(_mm256_srli_epi32(texel, 16), byte);
    const __m256i ta = _mm256_srli_epi32(texel, 24);
    if constexpr (c_tfx == 0)
    {
        vr = _mm256_min_epi16(Modulate(vr, tr), byte);
        vg = _mm256_min_epi16(Modulate(vg, tg), byte);
        vb = _mm256_min_epi16(Modulate(vb, tb), byte);
        if (tcc)
            va = _mm256_min_epi16(Modulate(va, ta), byte);
    }
    else if constexpr (c_tfx == 1)
    {
        vr = tr;
        vg = tg;
        vb = tb;
        if (tcc)
            va = ta;
    }
    else
    {
        vr = _mm256_min_epi16(_mm256_add_epi32(Modulate(vr, tr), va), byte);
        vg = _mm256_min_epi16(_mm256_add_epi32(Modulate(vg, tg), va), byte);
        vb = _mm256_min_epi16(_mm256_add_epi32(Modulate(vb, tb), va), byte);
        if (tcc)
            va = c_tfx == 2 ? _mm256_min_epi16(_mm256_add_epi32(va, ta), byte) : ta;
    }
}

// AlphaPassGroup of eight pixels.
GS_WIDE_INLINE __m256i AlphaPasses(int alphaTest, __m256i ref, __m256i va)
{
    const __m256i all = Splat(-1);
    switch (alphaTest)
    {
    case 0:
        return _mm256_setzero_si256();
    case 2:
        return _mm256_cmpgt_epi32(ref, va);
    case 3:
        return _mm256_xor_si256(_mm256_cmpgt_epi32(va, ref), all);
    case 4:
        return _mm256_cmpeq_epi32(va, ref);
    case 5:
        return _mm256_xor_si256(_mm256_cmpgt_epi32(ref, va), all);
    case 6:
        return _mm256_cmpgt_epi32(va, ref);
    default:
        return _mm256_xor_si256(_mm256_cmpeq_epi32(va, ref), all);
    }
}

// gsTextureState::Wrapping of eight coordinates.
struct WrapGroup
{
    __m256i andMask, orMask, low, high;
    bool clamps;
    GS_WIDE_INLINE explicit WrapGroup(const gsTextureState::Wrapping& w)
        : andMask(Splat(w.andMask)), orMask(Splat(w.orMask)), low(Splat(w.low)), high(Splat(w.high)),
          clamps(w.clamps)
    {
    }
    GS_WIDE_INLINE __m256i operator()(__m256i c) const
    {
        const __m256i w = _mm256_or_si256(_mm256_and_si256(c, andMask), orMask);
        return clamps ? _mm256_min_epi32(_mm256_max_epi32(w, low), high) : w;
    }
};

// Filter4 of eight pixels.
GS_WIDE_INLINE __m256i Filter(const __m256i* corners, __m256i f)
{
    const __m256i fifteen = Splat(15), sixteen = Splat(16);
    const __m256i low = Splat(0xFF00FF);
    const __m256i fu = _mm256_and_si256(f, fifteen);
    const __m256i fv = _mm256_srli_epi32(f, 8);
    const __m256i gu = _mm256_sub_epi32(sixteen, fu), gv = _mm256_sub_epi32(sixteen, fv);
    const __m256i w[4] = {_mm256_mullo_epi16(gu, gv), _mm256_mullo_epi16(fu, gv), _mm256_mullo_epi16(gu, fv),
                          _mm256_mullo_epi16(fu, fv)};
    __m256i rb = _mm256_setzero_si256(), ga = _mm256_setzero_si256();
    for (int corner = 0; corner < 4; ++corner)
    {
        const __m256i weight = _mm256_or_si256(w[corner], _mm256_slli_epi32(w[corner], 16));
        const __m256i c = corners[corner];
        rb = _mm256_add_epi16(rb, _mm256_mullo_epi16(_mm256_and_si256(c, low), weight));
        ga = _mm256_add_epi16(ga, _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(c, 8), low), weight));
    }
    return _mm256_or_si256(_mm256_srli_epi16(rb, 8),
                           _mm256_and_si256(ga, Splat(static_cast<int>(0xFF00FF00u))));
}

// The byte addresses of eight 8-bit texels from their column and row parts: blocks of 256 bytes, the
// byte within its block combined by XOR.
GS_WIDE_INLINE __m256i Index8Addresses(__m256i x, __m256i y)
{
    const __m256i high = Splat(~255), low = Splat(255);
    const __m256i sum = _mm256_add_epi32(_mm256_and_si256(x, high), _mm256_and_si256(y, high));
    return _mm256_and_si256(_mm256_or_si256(sum, _mm256_and_si256(_mm256_xor_si256(x, y), low)),
                            Splat(static_cast<int>(gsLocalMemory::c_words * 4 - 1)));
}

// The wrapped texel columns and rows either side of eight bilinear sample points (coordinates in 1/16
// texel), and the fractions past the first (u | v << 8).
struct BilinearPoints
{
    __m256i u0, u1, v0, v1, f;
    GS_WIDE_INLINE BilinearPoints(const gsTextureState& t, __m256i u, __m256i v)
    {
        const WrapGroup wrapU(t.wrapU), wrapV(t.wrapV);
        const __m256i one = Splat(1), fifteen = Splat(15);
        u = _mm256_sub_epi32(u, Splat(8));
        v = _mm256_sub_epi32(v, Splat(8));
        const __m256i uFirst = _mm256_srai_epi32(u, 4), vFirst = _mm256_srai_epi32(v, 4);
        f = _mm256_or_si256(_mm256_and_si256(u, fifteen), _mm256_slli_epi32(_mm256_and_si256(v, fifteen), 8));
        u0 = wrapU(uFirst);
        u1 = wrapU(_mm256_add_epi32(uFirst, one));
        v0 = wrapV(vFirst);
        v1 = wrapV(_mm256_add_epi32(vFirst, one));
    }

    // True when the first c_lanes points lie between the same two texel rows.
    template <int c_lanes>
    GS_WIDE_INLINE bool OneRowPair() const
    {
        const __m256i firstV0 = _mm256_broadcastd_epi32(_mm256_castsi256_si128(v0));
        const __m256i firstV1 = _mm256_broadcastd_epi32(_mm256_castsi256_si128(v1));
        const __m256i same =
            _mm256_and_si256(_mm256_cmpeq_epi32(v0, firstV0), _mm256_cmpeq_epi32(v1, firstV1));
        return (Bits(same) & ((1u << c_lanes) - 1)) == (1u << c_lanes) - 1;
    }

    // The column and row parts of the four texels around each point, the rows' with the base added.
    // With c_lanes 4, only the first four points' parts are looked up.
    template <int c_lanes>
    GS_WIDE_INLINE void Parts(const gsTextureState& t, __m256i& x0, __m256i& x1, __m256i& y0,
                              __m256i& y1) const
    {
        GatherPairs<c_lanes>(t.columns, u0, u1, x0, x1);
        // Spans often run along a texel row: then one look-up of each row part for the group.
        if (OneRowPair<c_lanes>())
        {
            y0 = Splat(static_cast<int>(t.rows[_mm256_cvtsi256_si32(v0)] + t.base));
            y1 = Splat(static_cast<int>(t.rows[_mm256_cvtsi256_si32(v1)] + t.base));
        }
        else
        {
            GatherPairs<c_lanes>(t.rows, v0, v1, y0, y1);
            const __m256i base = Splat(static_cast<int>(t.base));
            y0 = _mm256_add_epi32(y0, base);
            y1 = _mm256_add_epi32(y1, base);
        }
    }
};

// The least and the greatest of the first c_lanes lanes.
template <int c_lanes>
GS_WIDE_INLINE void LaneRange(__m256i low, __m256i high, int& least, int& greatest)
{
    __m128i l = _mm256_castsi256_si128(low), h = _mm256_castsi256_si128(high);
    if constexpr (c_lanes == 8)
    {
        l = _mm_min_epi32(l, _mm256_extracti128_si256(low, 1));
        h = _mm_max_epi32(h, _mm256_extracti128_si256(high, 1));
    }
    l = _mm_min_epi32(l, _mm_shuffle_epi32(l, _MM_SHUFFLE(1, 0, 3, 2)));
    h = _mm_max_epi32(h, _mm_shuffle_epi32(h, _MM_SHUFFLE(1, 0, 3, 2)));
    l = _mm_min_epi32(l, _mm_shuffle_epi32(l, _MM_SHUFFLE(2, 3, 0, 1)));
    h = _mm_max_epi32(h, _mm_shuffle_epi32(h, _MM_SHUFFLE(2, 3, 0, 1)));
    least = _mm_cvtsi128_si32(l);
    greatest = _mm_cvtsi128_si32(h);
}

// The texel addresses (in 4-bit units) of eight 4-bit texels from their column and row parts: blocks of
// 512 texels, the texel within its block combined by XOR.
GS_WIDE_INLINE __m256i Index4Addresses(__m256i x, __m256i y)
{
    const __m256i high = Splat(~511), low = Splat(511);
    const __m256i sum = _mm256_add_epi32(_mm256_and_si256(x, high), _mm256_and_si256(y, high));
    return _mm256_and_si256(_mm256_or_si256(sum, _mm256_and_si256(_mm256_xor_si256(x, y), low)),
                            Splat(static_cast<int>(gsLocalMemory::c_words * 8 - 1)));
}

template <int c_bits>
GS_WIDE_INLINE __m256i IndexedAddresses(__m256i x, __m256i y)
{
    if constexpr (c_bits == 8)
        return Index8Addresses(x, y);
    else
        return Index4Addresses(x, y);
}

// The bilinear texels of eight pixels of an 8- or 4-bit texture (c_bits) through a table of 32-bit
// colours (8-bit indices from entry 0, 4-bit ones from the table's offset, two to a byte), kept in
// registers from the coordinates (1/16 texel) to the filtered colours: the values of the pixel-by-pixel
// fetch. With c_lanes 4, only the first four pixels' texels are fetched.
template <int c_lanes, int c_bits>
GS_WIDE_INLINE __m256i BilinearIndexed(const gsTextureState& t, __m256i u, __m256i v)
{
    const uint8_t* const bytes = reinterpret_cast<const uint8_t*>(t.words);
    const uint32_t* const clut = t.clut;
    const uint32_t offset = t.clutOffset;
    const BilinearPoints points(t, u, v);
    __m256i x0, x1, y0, y1;
    points.Parts<c_lanes>(t, x0, x1, y0, y1);
    const LaneValues a[4] = {
        LaneValues(IndexedAddresses<c_bits>(x0, y0)), LaneValues(IndexedAddresses<c_bits>(x1, y0)),
        LaneValues(IndexedAddresses<c_bits>(x0, y1)), LaneValues(IndexedAddresses<c_bits>(x1, y1))};
    const auto colour = [&](uint32_t address)
    {
        if constexpr (c_bits == 8)
            return static_cast<int>(clut[bytes[address]]);
        else
            return static_cast<int>(
                clut[(offset + ((bytes[address >> 1] >> ((address & 1) * 4)) & 15)) & 511]);
    };
    __m256i colours[4];
    for (int corner = 0; corner < 4; ++corner)
    {
        const LaneValues& c = a[corner];
        if constexpr (c_lanes == 4)
            colours[corner] =
                _mm256_setr_epi32(colour(c[0]), colour(c[1]), colour(c[2]), colour(c[3]), 0, 0, 0, 0);
        else
            colours[corner] = _mm256_setr_epi32(colour(c[0]), colour(c[1]), colour(c[2]), colour(c[3]),
                                                colour(c[4]), colour(c[5]), colour(c[6]), colour(c[7]));
    }
    return Filter(colours, points.f);
}

// Expand24 of eight colours: TA0 as alpha, unless AEM clears it for black.
GS_WIDE_INLINE __m256i Expand24(const gsTextureState& t, __m256i c)
{
    c = _mm256_and_si256(c, Splat(0xFFFFFF));
    const __m256i alpha = Splat(static_cast<int>(t.ta0 << 24));
    return _mm256_or_si256(
        c, t.aem ? _mm256_andnot_si256(_mm256_cmpeq_epi32(c, _mm256_setzero_si256()), alpha) : alpha);
}

// The first texel columns (or rows) of eight bilinear samples in a texture's copy in rows, whose extra
// column (row) either side holds what the wrapping reaches there: the second is the next one.
GS_WIDE_INLINE __m256i LinearFirst(const gsTextureState::Wrapping& w, __m256i c)
{
    return w.clamps ? _mm256_min_epi32(_mm256_max_epi32(c, Splat(-1)), Splat(w.high))
                    : _mm256_and_si256(c, Splat(w.andMask));
}

// BilinearColour32 of a 32-bit texture through its copy in rows (gsTextureState::linear): each row's
// two texels of a sample in one load.
template <int c_lanes>
GS_WIDE_INLINE __m256i BilinearLinear32(const gsTextureState& t, __m256i u, __m256i v)
{
    const __m256i fifteen = Splat(15), one = Splat(1);
    u = _mm256_sub_epi32(u, Splat(8));
    v = _mm256_sub_epi32(v, Splat(8));
    const __m256i f =
        _mm256_or_si256(_mm256_and_si256(u, fifteen), _mm256_slli_epi32(_mm256_and_si256(v, fifteen), 8));
    const __m256i x = LinearFirst(t.wrapU, _mm256_srai_epi32(u, 4));
    const __m256i y = LinearFirst(t.wrapV, _mm256_srai_epi32(v, 4));
    const uint32_t* const texels = t.linear;
    const int row = t.linearRow;
    // A magnified texture: the samples of one row pair within eight columns come from two loads.
    const __m256i firstY = _mm256_broadcastd_epi32(_mm256_castsi256_si128(y));
    if ((Bits(_mm256_cmpeq_epi32(y, firstY)) & ((1u << c_lanes) - 1)) == (1u << c_lanes) - 1)
    {
        int first, last;
        LaneRange<c_lanes>(x, x, first, last);
        if (last + 1 - first <= 7)
        {
            const uint32_t* const top = texels + _mm256_cvtsi256_si32(y) * row + first;
            const __m256i upper = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top));
            const __m256i lower = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + row));
            const __m256i left = _mm256_sub_epi32(x, Splat(first));
            const __m256i right = _mm256_add_epi32(left, one);
            const __m256i colours[4] = {
                _mm256_permutevar8x32_epi32(upper, left), _mm256_permutevar8x32_epi32(upper, right),
                _mm256_permutevar8x32_epi32(lower, left), _mm256_permutevar8x32_epi32(lower, right)};
            return Filter(colours, f);
        }
    }
    const LaneValues offsets(_mm256_add_epi32(_mm256_mullo_epi32(y, Splat(row)), x));
    __m256i colours[4];
    LoadPairs<c_lanes>(texels, offsets, colours[0], colours[1]);
    LoadPairs<c_lanes>(texels + row, offsets, colours[2], colours[3]);
    return Filter(colours, f);
}

// The bilinear texels of eight pixels of a 32-bit texture, or a 24-bit one (c_colour24: alpha from
// TEXA), from the coordinates to the filtered colours in registers: the values of Texels. With c_lanes
// 4, only the first four pixels' texels are fetched.
template <int c_lanes, bool c_colour24>
GS_WIDE_INLINE __m256i BilinearColour32(const gsTextureState& t, __m256i u, __m256i v)
{
    if constexpr (!c_colour24)
    {
        if (t.linear != nullptr)
            return BilinearLinear32<c_lanes>(t, u, v);
    }
    const uint32_t* const words = t.words;
    constexpr uint32_t c_mask = gsLocalMemory::c_words - 1;
    const BilinearPoints points(t, u, v);
    // A magnified texture: the group's points often lie within four texel columns of one row pair. Those
    // eight texels are loaded once and each corner picked from them.
    if (points.OneRowPair<c_lanes>())
    {
        int first, last;
        LaneRange<c_lanes>(_mm256_min_epi32(points.u0, points.u1), _mm256_max_epi32(points.u0, points.u1),
                           first, last);
        if (last - first <= 3)
        {
            const uint32_t y0 = t.rows[_mm256_cvtsi256_si32(points.v0)] + t.base;
            const uint32_t y1 = t.rows[_mm256_cvtsi256_si32(points.v1)] + t.base;
            // Columns past the last point are not read: another drawing thread may be writing there. Their
            // lanes repeat the last column and no point picks them.
            const uint32_t* const x = t.columns + first;
            const int span = last - first;
            const uint32_t c0 = x[0], c1 = x[std::min(1, span)], c2 = x[std::min(2, span)], c3 = x[span];
            __m256i window = _mm256_setr_epi32(
                static_cast<int>(words[(c0 + y0) & c_mask]), static_cast<int>(words[(c1 + y0) & c_mask]),
                static_cast<int>(words[(c2 + y0) & c_mask]), static_cast<int>(words[(c3 + y0) & c_mask]),
                static_cast<int>(words[(c0 + y1) & c_mask]), static_cast<int>(words[(c1 + y1) & c_mask]),
                static_cast<int>(words[(c2 + y1) & c_mask]), static_cast<int>(words[(c3 + y1) & c_mask]));
            if constexpr (c_colour24)
                window = Expand24(t, window);
            const __m256i start = Splat(first), below = Splat(4 - first);
            const __m256i colours[4] = {
                _mm256_permutevar8x32_epi32(window, _mm256_sub_epi32(points.u0, start)),
                _mm256_permutevar8x32_epi32(window, _mm256_sub_epi32(points.u1, start)),
                _mm256_permutevar8x32_epi32(window, _mm256_add_epi32(points.u0, below)),
                _mm256_permutevar8x32_epi32(window, _mm256_add_epi32(points.u1, below))};
            return Filter(colours, points.f);
        }
    }
    __m256i x0, x1, y0, y1;
    points.Parts<c_lanes>(t, x0, x1, y0, y1);
    const __m256i mask = Splat(static_cast<int>(c_mask));
    const __m256i addresses[4] = {
        _mm256_and_si256(_mm256_add_epi32(x0, y0), mask), _mm256_and_si256(_mm256_add_epi32(x1, y0), mask),
        _mm256_and_si256(_mm256_add_epi32(x0, y1), mask), _mm256_and_si256(_mm256_add_epi32(x1, y1), mask)};
    __m256i colours[4];
    for (int corner = 0; corner < 4; ++corner)
    {
        colours[corner] = Gather<uint32_t, c_lanes>(words, addresses[corner]);
        if constexpr (c_colour24)
            colours[corner] = Expand24(t, colours[corner]);
    }
    return Filter(colours, points.f);
}

// The nearest texels of eight pixels of a 32- or 24-bit texture (coordinates in 1/16 texel): the values
// of Texels. With c_lanes 4, only the first four pixels' texels are fetched.
template <int c_lanes>
GS_WIDE_INLINE __m256i NearestColour32(const gsTextureState& t, __m256i u, __m256i v)
{
    const WrapGroup wrapU(t.wrapU), wrapV(t.wrapV);
    if (t.linear != nullptr)
    {
        const __m256i x = wrapU(_mm256_srai_epi32(u, 4)), y = wrapV(_mm256_srai_epi32(v, 4));
        return Gather<uint32_t, c_lanes>(t.linear,
                                         _mm256_add_epi32(_mm256_mullo_epi32(y, Splat(t.linearRow)), x));
    }
    const __m256i x = Gather<uint32_t, c_lanes>(t.columns, wrapU(_mm256_srai_epi32(u, 4)));
    const __m256i y = Gather<uint32_t, c_lanes>(t.rows, wrapV(_mm256_srai_epi32(v, 4)));
    const __m256i address =
        _mm256_and_si256(_mm256_add_epi32(_mm256_add_epi32(x, y), Splat(static_cast<int>(t.base))),
                         Splat(static_cast<int>(gsLocalMemory::c_words - 1)));
    const __m256i c = Gather<uint32_t, c_lanes>(t.words, address);
    return t.format == gsTexelFormat::Colour24 ? Expand24(t, c) : c;
}

// FrameLanes::Group of eight pixels, its constants in both halves.
template <bool c_frame16>
struct FrameGroup
{
    __m256i source, destination, addSource, addDestination, fix, fba;
    bool blend, pabe, clamp, wrap, frame24, ditherOn;
    int blendC;

    GS_WIDE_INLINE explicit FrameGroup(const FrameLanes<c_frame16>& f)
        : source(Splat(f.source)), destination(Splat(f.destination)), addSource(Splat(f.addSource)),
          addDestination(Splat(f.addDestination)), fix(Splat(f.fix)), fba(Splat(f.fba)), blend(f.blend),
          pabe(f.pabe), clamp(f.clamp), wrap(f.wrap), frame24(f.frame24), ditherOn(f.ditherOn),
          blendC(f.blendC)
    {
    }

    // (A - B) C >> 7 + D, A - B within +-255 and C within 0-255.
    GS_WIDE_INLINE __m256i Mix(__m256i s, __m256i d, __m256i c) const
    {
        const __m256i difference =
            _mm256_add_epi32(_mm256_madd_epi16(s, source), _mm256_madd_epi16(d, destination));
        return _mm256_add_epi32(
            _mm256_srai_epi32(_mm256_madd_epi16(difference, c), 7),
            _mm256_add_epi32(_mm256_and_si256(s, addSource), _mm256_and_si256(d, addDestination)));
    }

    GS_WIDE_INLINE __m256i operator()(__m256i vr, __m256i vg, __m256i vb, const __m256i va, const __m256i o,
                                      const __m256i dither) const
    {
        const __m256i byte = Splat(0xFF);
        if (blend)
        {
            __m256i dr, dg, db, da;
            if constexpr (c_frame16)
            {
                dr = _mm256_slli_epi32(_mm256_and_si256(o, Splat(0x1F)), 3);
                dg = _mm256_and_si256(_mm256_srli_epi32(o, 2), Splat(0xF8));
                db = _mm256_and_si256(_mm256_srli_epi32(o, 7), Splat(0xF8));
                da = _mm256_and_si256(_mm256_srli_epi32(o, 8), Splat(0x80));
            }
            else
            {
                dr = _mm256_and_si256(o, byte);
                dg = _mm256_and_si256(_mm256_srli_epi32(o, 8), byte);
                db = _mm256_and_si256(_mm256_srli_epi32(o, 16), byte);
                da = frame24 ? Splat(0x80) : _mm256_srli_epi32(o, 24);
            }
            const __m256i c = blendC == 0 ? va : (blendC == 1 ? da : fix);
            const __m256i br = Mix(vr, dr, c), bg = Mix(vg, dg, c), bb = Mix(vb, db, c);
            if (pabe)
            {
                const __m256i on = _mm256_cmpeq_epi32(_mm256_and_si256(va, Splat(0x80)), Splat(0x80));
                vr = Select(on, br, vr);
                vg = Select(on, bg, vg);
                vb = Select(on, bb, vb);
            }
            else
            {
                vr = br;
                vg = bg;
                vb = bb;
            }
        }
        if (ditherOn)
        {
            vr = _mm256_add_epi32(vr, dither);
            vg = _mm256_add_epi32(vg, dither);
            vb = _mm256_add_epi32(vb, dither);
        }
        if (clamp)
        {
            const __m256i zero = _mm256_setzero_si256();
            vr = _mm256_max_epi16(_mm256_min_epi16(vr, byte), zero);
            vg = _mm256_max_epi16(_mm256_min_epi16(vg, byte), zero);
            vb = _mm256_max_epi16(_mm256_min_epi16(vb, byte), zero);
        }
        else if (wrap)
        {
            vr = _mm256_and_si256(vr, byte);
            vg = _mm256_and_si256(vg, byte);
            vb = _mm256_and_si256(vb, byte);
        }
        const __m256i alpha = _mm256_or_si256(va, fba);
        if constexpr (c_frame16)
            return _mm256_or_si256(
                _mm256_or_si256(_mm256_srli_epi32(vr, 3), _mm256_slli_epi32(_mm256_srli_epi32(vg, 3), 5)),
                _mm256_or_si256(_mm256_slli_epi32(_mm256_srli_epi32(vb, 3), 10),
                                _mm256_slli_epi32(_mm256_and_si256(alpha, Splat(0x80)), 8)));
        else
            return _mm256_or_si256(_mm256_or_si256(vr, _mm256_slli_epi32(vg, 8)),
                                   _mm256_or_si256(_mm256_slli_epi32(vb, 16), _mm256_slli_epi32(alpha, 24)));
    }
};

// The first n lanes of values written to buffer at the lanes of address, in order; the lanes past them
// write the last one's again, so that every group takes the same path. Values go from their lanes
// straight to memory.
template <typename T>
GS_WIDE_INLINE void Scatter(T* buffer, __m256i address, __m256i values, int n)
{
    if (n != 8)
    {
        address = RepeatLast(address, n);
        values = RepeatLast(values, n);
    }
    const LaneValues a(address);
    const __m128i low = _mm256_castsi256_si128(values), high = _mm256_extracti128_si256(values, 1);
    if constexpr (sizeof(T) == 2)
    {
        buffer[a[0]] = static_cast<T>(_mm_extract_epi16(low, 0));
        buffer[a[1]] = static_cast<T>(_mm_extract_epi16(low, 2));
        buffer[a[2]] = static_cast<T>(_mm_extract_epi16(low, 4));
        buffer[a[3]] = static_cast<T>(_mm_extract_epi16(low, 6));
        buffer[a[4]] = static_cast<T>(_mm_extract_epi16(high, 0));
        buffer[a[5]] = static_cast<T>(_mm_extract_epi16(high, 2));
        buffer[a[6]] = static_cast<T>(_mm_extract_epi16(high, 4));
        buffer[a[7]] = static_cast<T>(_mm_extract_epi16(high, 6));
    }
    else
    {
        buffer[a[0]] = static_cast<T>(_mm_cvtsi128_si32(low));
        buffer[a[1]] = static_cast<T>(_mm_extract_epi32(low, 1));
        buffer[a[2]] = static_cast<T>(_mm_extract_epi32(low, 2));
        buffer[a[3]] = static_cast<T>(_mm_extract_epi32(low, 3));
        buffer[a[4]] = static_cast<T>(_mm_cvtsi128_si32(high));
        buffer[a[5]] = static_cast<T>(_mm_extract_epi32(high, 1));
        buffer[a[6]] = static_cast<T>(_mm_extract_epi32(high, 2));
        buffer[a[7]] = static_cast<T>(_mm_extract_epi32(high, 3));
    }
}

} // namespace wide

template <bool c_frame16>
struct WideConstants
{
    wide::FrameGroup<c_frame16> frame;
    __m256i dithers[4][4]; // by row and first column, each & 3
    __m256i ref, keep, failKeep, frameFails, storedMask, high;
    // The steps of the attributes over a group's lanes, in 32 bits.
    __m256i rSteps, gSteps, bSteps, aSteps;
    wide::SplitSteps zSteps, uSteps, vSteps;
    // A written pixel's value owes nothing to what the frame held (blending whose frame terms cancel at
    // every alpha, no mask, no alpha kept on failing): the frame is read only for groups with a pixel
    // left out, which writes back what was there.
    bool frameUnread = false;

    GS_WIDE_INLINE WideConstants(const gsPixelState& s, const StagedConstants<c_frame16>& constants,
                                 const Interpolants& in)
        : frame(constants.frame)
    {
        using namespace wide;
        const bool cancels =
            s.blendDestination * (s.blendC == 2 ? s.blendFix : 0) + (s.blendAddDestination ? 128 : 0) == 0;
        const bool blendUnread =
            !s.blend || (s.blendC != 1 &&
                         ((s.blendDestination == 0 && !s.blendAddDestination) || (s.blendC == 2 && cancels)));
        frameUnread = blendUnread && s.frameMask == 0 && !constants.keepAlphaOn;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                dithers[row][column] = Splat(constants.dithers[row][column]);
        ref = Splat(s.alphaRef);
        keep = Splat(static_cast<int>(s.frameMask));
        failKeep = Splat(static_cast<int>(constants.keepAlphaOn ? constants.failKeep : 0));
        frameFails = Splat(constants.frameFails ? -1 : 0);
        storedMask = Splat(static_cast<int>(s.z16 ? 0xFFFFu : (s.z24 ? 0xFFFFFFu : 0xFFFFFFFFu)));
        high = Splat(s.z16 || !s.z24 ? 0 : static_cast<int>(0xFF000000u));
        SetSteps(in);
    }

    // The steps of a primitive drawn with the same state.
    GS_WIDE_INLINE void SetSteps(const Interpolants& in)
    {
        using namespace wide;
        zSteps = StepsOf(in.dz);
        rSteps = Steps(static_cast<uint32_t>(in.dr));
        gSteps = Steps(static_cast<uint32_t>(in.dg));
        bSteps = Steps(static_cast<uint32_t>(in.db));
        aSteps = Steps(static_cast<uint32_t>(in.da));
        uSteps = StepsOf(in.du);
        vSteps = StepsOf(in.dv);
    }
};

// A pipeline state and the constants of its spans, as a drawing thread drew with them last: a run of
// primitives with one state (the stars of a sky, a strip's triangles) works them out once, each primitive
// setting only its steps. Kept by content, so a state copy rewritten in place is not taken for the old.
template <bool c_frame16>
struct KeptConstants
{
    gsPixelState state;
    StagedConstants<c_frame16> staged;
    WideConstants<c_frame16> wide;

    GS_WIDE_INLINE explicit KeptConstants(const gsPixelState& s)
        : state(s), staged(state), wide(state, staged, Interpolants{})
    {
    }

    // The thread's constants for the state, made again when it differs from the one they were made for.
    static GS_WIDE_TARGET KeptConstants& For(const gsPixelState& s)
    {
        alignas(KeptConstants) static thread_local unsigned char s_storage[sizeof(KeptConstants)];
        static thread_local KeptConstants* s_kept = nullptr;
        static_assert(std::is_trivially_copyable_v<gsPixelState>);
        if (s_kept == nullptr || std::memcmp(static_cast<const void*>(&s_kept->state),
                                             static_cast<const void*>(&s), sizeof(s)) != 0)
        {
            s_kept = new (s_storage) KeptConstants(s);
            // Its padding too, for the next comparison.
            std::memcpy(static_cast<void*>(&s_kept->state), static_cast<const void*>(&s), sizeof(s));
        }
        return *s_kept;
    }
};

// True when the depths of n pixels from z all round to within the primitive's range.
GS_WIDE_INLINE bool DepthInside(const Interpolants& in, int64_t z, int64_t n)
{
    const int64_t last = z + in.dz * (n - 1);
    return std::min(z, last) >= (in.zLow << 16) - 0x8000 && std::max(z, last) < (in.zHigh << 16) + 0x8000;
}

// True when the four colour channels of n pixels from the interpolants' start all stay in 0-255.
GS_WIDE_INLINE bool ColoursInside(const Interpolants& in, int64_t n)
{
    return wide::ChannelInside(in.r, in.dr, n) && wide::ChannelInside(in.g, in.dg, n) &&
           wide::ChannelInside(in.b, in.db, n) && wide::ChannelInside(in.a, in.da, n);
}

// The depth of the first n pixels of a group from z, as the span's pixels take it: rounded, within the
// primitive's range (inside: known to be within, the span's ends being so).
GS_WIDE_INLINE __m256i DepthGroup(const Interpolants& in, int64_t z, int n, const wide::SplitSteps& steps,
                                  bool inside)
{
    using namespace wide;
    if (inside || DepthInside(in, z, n))
        return WholeGroup(z + 0x8000, steps);
    // Clamped before the shift, to the values whose whole parts are the range's ends.
    __m256i low, high;
    Sums(z + 0x8000, in.dz, low, high);
    const __m256i least = _mm256_set1_epi64x(in.zLow << 16);
    const __m256i most = _mm256_set1_epi64x((in.zHigh << 16) + 0xFFFF);
    low = _mm256_blendv_epi8(low, least, _mm256_cmpgt_epi64(least, low));
    high = _mm256_blendv_epi8(high, least, _mm256_cmpgt_epi64(least, high));
    low = _mm256_blendv_epi8(low, most, _mm256_cmpgt_epi64(low, most));
    high = _mm256_blendv_epi8(high, most, _mm256_cmpgt_epi64(high, most));
    return WholeParts(low, high);
}

// The lanes whose depth zs passes the test (greater, else greater or equal) against the stored values.
GS_WIDE_INLINE __m256i DepthPassLanes(__m256i zs, __m256i stored, __m256i storedMask, bool greater)
{
    using namespace wide;
    const __m256i flip = Splat(static_cast<int>(0x80000000u));
    const __m256i zf = _mm256_xor_si256(zs, flip);
    const __m256i sf = _mm256_xor_si256(_mm256_and_si256(stored, storedMask), flip);
    return greater ? _mm256_cmpgt_epi32(zf, sf) : _mm256_xor_si256(_mm256_cmpgt_epi32(sf, zf), Splat(-1));
}

// Asks for the depth buffer's line of pixel x on the row whose part is row.
GS_WIDE_INLINE void PrefetchDepth(const gsPixelState& s, uint32_t x, uint32_t row)
{
    const uint32_t address = (s.depthColumns[x] + row) & s.depthAddressMask;
    __builtin_prefetch(s.z16 ? static_cast<const void*>(s.halves + address) : s.words + address);
}

// Spans at most this wide are depth tested whole before they are drawn.
constexpr int64_t c_depthPassWidth = 2048;

// The depth test of a span's groups of eight from left, for a primitive that tests depth and writes none:
// the pixels that pass, a byte a group. Drawing writes no depth, so the tests need not wait for it, and a
// span mostly hidden is passed over without the stages after the test. Returns the last group with a pixel
// that passes, -1 when none.
template <bool c_frame16>
GS_WIDE_INLINE int DepthPasses(const gsPixelState& s, const WideConstants<c_frame16>& lanes,
                               const Interpolants& in, int64_t left, int64_t right, uint32_t y,
                               uint8_t* passing)
{
    using namespace wide;
    const uint32_t depthRow = s.depthRows[y];
    const bool ahead = (y & 1) == 0 && y + 2 < static_cast<uint32_t>(gsBufferTables::c_size);
    const uint32_t depthAhead = ahead ? s.depthRows[y + 2] : depthRow;
    int64_t z = in.z;
    const bool inside = DepthInside(in, z, right - left);
    int lastPassing = -1;
    int group = 0;
    for (int64_t x0 = left; x0 < right; x0 += 8, ++group)
    {
        const int n = static_cast<int>(std::min<int64_t>(8, right - x0));
        const uint32_t x = static_cast<uint32_t>(x0);
        if (ahead)
            PrefetchDepth(s, x, depthAhead);
        const __m256i zs = DepthGroup(in, z, n, lanes.zSteps, inside);
        z += in.dz * n;
        const __m256i address = Addresses(s.depthColumns, x, depthRow, s.depthAddressMask, n);
        const __m256i stored = s.z16 ? Gather(s.halves, address) : Gather(s.words, address);
        const uint32_t bits =
            Bits(DepthPassLanes(zs, stored, lanes.storedMask, s.zGreater)) & ((1u << n) - 1);
        passing[group] = static_cast<uint8_t>(bits);
        if (bits != 0)
            lastPassing = group;
    }
    return lastPassing;
}

// Colour and fog moved on over n pixels, in the staged spans' groups.
GS_PIXEL_INLINE void MoveColours(Interpolants& in, int64_t n)
{
    in.r += in.dr * n;
    in.g += in.dg * n;
    in.b += in.db * n;
    in.a += in.da * n;
    in.f += in.df * n;
}

// The interpolants moved on over pixels the staged spans pass over hidden.
template <int c_texture>
GS_PIXEL_INLINE void PassOver(Interpolants& in, int64_t pixels)
{
    in.z += in.dz * pixels;
    MoveColours(in, pixels);
    if constexpr (c_texture == c_uv)
    {
        in.u += in.du * pixels;
        in.v += in.dv * pixels;
    }
    else if constexpr (c_texture == c_stq)
        StqSkip(in, pixels);
}

// StagedSpan without fog, eight pixels a group: the same stages and writes. The texels come eight at a
// time through texelGroup.
template <int c_texture, bool c_frame16, bool c_texelsInSpan>
GS_WIDE_TARGET void StagedSpanWide(const gsPixelState& s, const StagedConstants<c_frame16>& constants,
                                   const WideConstants<c_frame16>& lanes, TexelRun texelGroup,
                                   Interpolants& in, int64_t left, int64_t right, uint32_t y)
{
    using namespace wide;
    uint32_t* const words = s.words;
    uint16_t* const halves = s.halves;
    const uint32_t frameRow = s.frameRows[y];
    const bool zUsed = s.zTest || s.zWrite;
    const uint32_t depthRow = zUsed ? s.depthRows[y] : 0;
    // Two rows down lies the next pair of rows (a 64-byte line holds two rows of 32-bit pixels): their
    // lines are asked for a row ahead, as the swizzled buffers go down in an order the processor's own
    // prefetching does not guess.
    const bool ahead = y + 2 < static_cast<uint32_t>(gsBufferTables::c_size);
    const uint32_t frameAhead = ahead ? s.frameRows[y + 2] : frameRow;
    const uint32_t depthAhead = ahead && zUsed ? s.depthRows[y + 2] : depthRow;
    const bool zFails = constants.zFails, frameFails = constants.frameFails;
    // Groups start a multiple of 4 pixels apart: lane j always sees dither column (left + j) & 3.
    const FrameGroup<c_frame16>& frame = lanes.frame;
    const __m256i dither = lanes.dithers[y & 3][left & 3];
    const int tfx = c_texture == c_noTexture ? -1 : s.tfx;
    alignas(32) uint32_t texels[8] = {};
    alignas(32) int32_t us[8], vs[8];
    __m256i u = _mm256_setzero_si256(), v = u;
    // Depth tested without depth written: the whole span's tests first.
    const bool depthPass = s.zTest && !s.zWrite && right - left <= c_depthPassWidth;
    uint8_t passing[c_depthPassWidth / 8];
    const int lastPassing = depthPass ? DepthPasses(s, lanes, in, left, right, y, passing) : 0;
    const bool depthInLoop = zUsed && !depthPass;
    // The depths and colours of the groups lie between those of the span's ends: when both ends need no
    // clamping, no group does.
    const int64_t width = right - left;
    const bool zInside = depthInLoop && DepthInside(in, in.z, width);
    const bool coloursInside = ColoursInside(in, width);
    // One colour over the span, written over what the frame holds without reading it (a one-colour
    // triangle, a texture folded to its colour): every group's lane j writes the value lane j of the first
    // would, its dither column (left + j) & 3 the same, and passes the alpha test as it does.
    const bool flat =
        c_texture == c_noTexture && lanes.frameUnread && in.dr == 0 && in.dg == 0 && in.db == 0 && in.da == 0;
    __m256i flatValue = _mm256_setzero_si256(), flatPasses = Splat(-1);
    if (flat)
    {
        const __m256i r = ChannelGroup(in.r, 0, 8, lanes.rSteps, coloursInside),
                      g = ChannelGroup(in.g, 0, 8, lanes.gSteps, coloursInside);
        const __m256i b = ChannelGroup(in.b, 0, 8, lanes.bSteps, coloursInside),
                      a = ChannelGroup(in.a, 0, 8, lanes.aSteps, coloursInside);
        flatValue = frame(r, g, b, a, _mm256_setzero_si256(), dither);
        if (s.alphaTest != 1)
            flatPasses = AlphaPasses(s.alphaTest, lanes.ref, a);
    }
    int group = 0;
    for (int64_t x0 = left; x0 < right; x0 += 8, ++group)
    {
        const int n = static_cast<int>(std::min<int64_t>(8, right - x0));
        const uint32_t x = static_cast<uint32_t>(x0);
        uint32_t live = (1u << n) - 1;
        if (depthPass)
        {
            if (group > lastPassing)
            {
                PassOver<c_texture>(in, right - x0);
                break;
            }
            live = passing[group];
            if (live == 0)
            {
                // Up to the next group with a pixel that passes: the groups before it have eight pixels.
                int next = group + 1;
                while (passing[next] == 0)
                    ++next;
                const int hidden = (next - group) * 8;
                PassOver<c_texture>(in, hidden);
                x0 += hidden - 8;
                group = next - 1;
                continue;
            }
        }
        // The next group's lines are asked for now, this group's work hiding their latency.
        if (x0 + 8 < right)
        {
            const uint32_t first = x + 8;
            const uint32_t last = static_cast<uint32_t>(std::min<int64_t>(x0 + 15, right - 1));
            auto prefetch = [&](const uint32_t* columns, uint32_t row, uint32_t mask, bool half)
            {
                const uint32_t a = (columns[first] + row) & mask, b = (columns[last] + row) & mask;
                __builtin_prefetch(half ? static_cast<const void*>(halves + a) : words + a);
                __builtin_prefetch(half ? static_cast<const void*>(halves + b) : words + b);
            };
            if (depthInLoop)
                prefetch(s.depthColumns, depthRow, s.depthAddressMask, s.z16);
            prefetch(s.frameColumns, frameRow, s.frameAddressMask, c_frame16);
        }
        if ((y & 1) == 0)
        {
            if (depthInLoop)
                PrefetchDepth(s, x, depthAhead);
            __builtin_prefetch(c_frame16
                                   ? static_cast<const void*>(
                                         halves + ((s.frameColumns[x] + frameAhead) & s.frameAddressMask))
                                   : words + ((s.frameColumns[x] + frameAhead) & s.frameAddressMask));
        }
        __m256i zs = _mm256_setzero_si256(), zAddress = zs, zStored = zs;
        if (depthInLoop)
        {
            zs = DepthGroup(in, in.z, n, lanes.zSteps, zInside);
            zAddress = Addresses(s.depthColumns, x, depthRow, s.depthAddressMask, n);
            zStored = s.z16 ? Gather(halves, zAddress) : Gather(words, zAddress);
            if (s.zTest)
                live &= Bits(DepthPassLanes(zs, zStored, lanes.storedMask, s.zGreater));
        }
        in.z += in.dz * n;

        if constexpr (c_texture == c_stq)
        {
            if (live != 0)
            {
                StqGroupCoordinates(in, n, s.textureWidth16, s.textureHeight16, live > 15, u, v);
            }
            else
                StqSkip(in, n);
        }
        else if constexpr (c_texture == c_uv)
        {
            u = WholeGroup(in.u, lanes.uSteps);
            v = WholeGroup(in.v, lanes.vSteps);
            in.u += in.du * n;
            in.v += in.dv * n;
        }
        if (live == 0)
        {
            MoveColours(in, n);
            continue;
        }
        // The frame's values are loaded before the texels, so that their latency overlaps the fetch.
        const __m256i frameAddress = Addresses(s.frameColumns, x, frameRow, s.frameAddressMask, n);
        __m256i o = _mm256_setzero_si256();
        if (!lanes.frameUnread)
            o = c_frame16 ? Gather(halves, frameAddress) : Gather(words, frameAddress);
        __m256i texel = _mm256_setzero_si256();
        if constexpr (c_texelsInSpan)
        {
            // The pixels past the last live one need no texels.
            if (!s.texture.bilinear)
                texel = live > 15 ? NearestColour32<8>(s.texture, u, v) : NearestColour32<4>(s.texture, u, v);
            else
                switch (s.texture.format)
                {
                case gsTexelFormat::Index8:
                    texel = live > 15 ? BilinearIndexed<8, 8>(s.texture, u, v)
                                      : BilinearIndexed<4, 8>(s.texture, u, v);
                    break;
                case gsTexelFormat::Index4:
                    texel = live > 15 ? BilinearIndexed<8, 4>(s.texture, u, v)
                                      : BilinearIndexed<4, 4>(s.texture, u, v);
                    break;
                case gsTexelFormat::Colour24:
                    texel = live > 15 ? BilinearColour32<8, true>(s.texture, u, v)
                                      : BilinearColour32<4, true>(s.texture, u, v);
                    break;
                default:
                    texel = live > 15 ? BilinearColour32<8, false>(s.texture, u, v)
                                      : BilinearColour32<4, false>(s.texture, u, v);
                    break;
                }
        }
        else if constexpr (c_texture != c_noTexture)
        {
            Store(us, u);
            Store(vs, v);
            texelGroup(s.texture, us, vs, live, texels);
            texel = _mm256_load_si256(reinterpret_cast<const __m256i*>(texels));
        }

        const __m256i liveLanes = BitLanes(live);
        __m256i failedLanes = _mm256_setzero_si256();
        __m256i vr = _mm256_setzero_si256(), vg = vr, vb = vr, va = vr;
        if (flat)
        {
            MoveColours(in, n);
            if (s.alphaTest != 1)
                failedLanes = _mm256_andnot_si256(flatPasses, liveLanes);
        }
        else
        {
            vr = ChannelGroup(in.r, in.dr, n, lanes.rSteps, coloursInside);
            vg = ChannelGroup(in.g, in.dg, n, lanes.gSteps, coloursInside);
            vb = ChannelGroup(in.b, in.db, n, lanes.bSteps, coloursInside);
            va = ChannelGroup(in.a, in.da, n, lanes.aSteps, coloursInside);
            MoveColours(in, n);
            switch (tfx)
            {
            case 0:
                TextureGroup<0>(s.tcc, vr, vg, vb, va, texel);
                break;
            case 1:
                TextureGroup<1>(s.tcc, vr, vg, vb, va, texel);
                break;
            case 2:
                TextureGroup<2>(s.tcc, vr, vg, vb, va, texel);
                break;
            case 3:
                TextureGroup<3>(s.tcc, vr, vg, vb, va, texel);
                break;
            default:
                break;
            }
            if (s.alphaTest != 1)
                failedLanes = _mm256_andnot_si256(AlphaPasses(s.alphaTest, lanes.ref, va), liveLanes);
        }
        const uint32_t failed = Bits(failedLanes);
        // Writes without branches on the masks: a pixel left out writes back what was there.
        const uint32_t writeZ = s.zWrite ? live & ~(zFails ? failed : 0) : 0;
        const uint32_t writeFrame = live & ~(frameFails ? failed : 0);
        if (writeZ != 0)
        {
            const __m256i depth =
                Select(BitLanes(writeZ), _mm256_or_si256(_mm256_and_si256(zStored, lanes.high), zs), zStored);
            if (s.z16)
                Scatter(halves, zAddress, depth, n);
            else
                Scatter(words, zAddress, depth, n);
        }
        if (writeFrame != 0)
        {
            if (lanes.frameUnread && writeFrame != (1u << n) - 1)
                o = c_frame16 ? Gather(halves, frameAddress) : Gather(words, frameAddress);
            const __m256i value = flat ? flatValue : frame(vr, vg, vb, va, o, dither);
            // Bits kept: all of a pixel not written, else the frame mask and what AFAIL keeps.
            const __m256i written =
                _mm256_andnot_si256(_mm256_and_si256(failedLanes, lanes.frameFails), liveLanes);
            const __m256i kept =
                _mm256_or_si256(_mm256_or_si256(_mm256_xor_si256(written, Splat(-1)), lanes.keep),
                                _mm256_and_si256(failedLanes, lanes.failKeep));
            const __m256i values =
                _mm256_or_si256(_mm256_andnot_si256(kept, value), _mm256_and_si256(o, kept));
            if constexpr (c_frame16)
                Scatter(halves, frameAddress, values, n);
            else
                Scatter(words, frameAddress, values, n);
        }
    }
}

// Each instance is built in a file of its own (GS_RasterSpansStagedWide*.cpp), not in every loop that
// calls it: together they take long to compile.
extern template void StagedSpanWide<c_noTexture, true, false>(const gsPixelState& s,
                                                              const StagedConstants<true>& constants,
                                                              const WideConstants<true>& lanes,
                                                              TexelRun texelGroup, Interpolants& in,
                                                              int64_t left, int64_t right, uint32_t y);
extern template void StagedSpanWide<c_noTexture, false, false>(const gsPixelState& s,
                                                               const StagedConstants<false>& constants,
                                                               const WideConstants<false>& lanes,
                                                               TexelRun texelGroup, Interpolants& in,
                                                               int64_t left, int64_t right, uint32_t y);
extern template void StagedSpanWide<c_uv, true, false>(const gsPixelState& s,
                                                       const StagedConstants<true>& constants,
                                                       const WideConstants<true>& lanes, TexelRun texelGroup,
                                                       Interpolants& in, int64_t left, int64_t right,
                                                       uint32_t y);
extern template void StagedSpanWide<c_uv, true, true>(const gsPixelState& s,
                                                      const StagedConstants<true>& constants,
                                                      const WideConstants<true>& lanes, TexelRun texelGroup,
                                                      Interpolants& in, int64_t left, int64_t right,
                                                      uint32_t y);
extern template void StagedSpanWide<c_uv, false, false>(const gsPixelState& s,
                                                        const StagedConstants<false>& constants,
                                                        const WideConstants<false>& lanes,
                                                        TexelRun texelGroup, Interpolants& in, int64_t left,
                                                        int64_t right, uint32_t y);
extern template void StagedSpanWide<c_uv, false, true>(const gsPixelState& s,
                                                       const StagedConstants<false>& constants,
                                                       const WideConstants<false>& lanes, TexelRun texelGroup,
                                                       Interpolants& in, int64_t left, int64_t right,
                                                       uint32_t y);
extern template void StagedSpanWide<c_stq, true, false>(const gsPixelState& s,
                                                        const StagedConstants<true>& constants,
                                                        const WideConstants<true>& lanes, TexelRun texelGroup,
                                                        Interpolants& in, int64_t left, int64_t right,
                                                        uint32_t y);
extern template void StagedSpanWide<c_stq, true, true>(const gsPixelState& s,
                                                       const StagedConstants<true>& constants,
                                                       const WideConstants<true>& lanes, TexelRun texelGroup,
                                                       Interpolants& in, int64_t left, int64_t right,
                                                       uint32_t y);
extern template void StagedSpanWide<c_stq, false, false>(const gsPixelState& s,
                                                         const StagedConstants<false>& constants,
                                                         const WideConstants<false>& lanes,
                                                         TexelRun texelGroup, Interpolants& in, int64_t left,
                                                         int64_t right, uint32_t y);
extern template void StagedSpanWide<c_stq, false, true>(const gsPixelState& s,
                                                        const StagedConstants<false>& constants,
                                                        const WideConstants<false>& lanes,
                                                        TexelRun texelGroup, Interpolants& in, int64_t left,
                                                        int64_t right, uint32_t y);

} // namespace gsRaster

#endif
