#pragma once
// The staged span in the AVX-512 loops: sixteen pixels a group. Every lane does what a
// lane of the eight-pixel groups (GS_RasterSpansWide.h) does, in the same order and width, so the bytes
// are theirs; texels the sixteen lanes do not fetch at once come through those groups' fetch, half a group
// at a time. Only GS_RasterSpans*.cpp include this.

#include "platform/hw/gs/GS_RasterSpansWide.h"

#if GS_SPANS_WIDE
#define GS_WIDER_INLINE GS_WIDER_TARGET GS_PIXEL_INLINE

// g++ 12 takes the undefined lanes the AVX-512 intrinsics start from for uninitialised values.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace gsRaster
{
namespace wider
{

GS_WIDER_INLINE __m512i Splat(int value)
{
    return _mm512_set1_epi32(value);
}

// Both halves the eight lanes of v.
GS_WIDER_INLINE __m512i Both(__m256i v)
{
    return _mm512_broadcast_i64x4(v);
}

GS_WIDER_INLINE __m256i Low(__m512i v)
{
    return _mm512_castsi512_si256(v);
}

GS_WIDER_INLINE __m256i High(__m512i v)
{
    return _mm512_extracti64x4_epi64(v, 1);
}

GS_WIDER_INLINE __m512i Join(__m256i low, __m256i high)
{
    return _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
}

GS_WIDER_INLINE __m512i Lanes()
{
    return _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

// 0, step, ... 15 step.
GS_WIDER_INLINE __m512i Steps(uint32_t step)
{
    return _mm512_mullo_epi32(Lanes(), Splat(static_cast<int>(step)));
}

// Sixteen values of a buffer at the lanes of address: 32-bit ones by the processor's gather, 16-bit ones
// loaded one by one (as wide::Gather), as a 32-bit load of the last half-word would reach past the buffer.
template <typename T>
GS_WIDER_INLINE __m512i Gather(const T* buffer, __m512i address)
{
    if constexpr (sizeof(T) == 4)
        return _mm512_i32gather_epi32(address, buffer, 4);
    alignas(64) uint32_t a[16];
    _mm512_store_si512(a, address);
    wide::InMemory(a);
    auto at = [&](int k) { return static_cast<int>(buffer[a[k]]); };
    return _mm512_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9), at(10),
                             at(11), at(12), at(13), at(14), at(15));
}

// The first n lanes of values written to buffer at the lanes of address, in order; the lanes past them
// write the last one's again (as wide::Scatter).
template <typename T>
GS_WIDER_INLINE void Scatter(T* buffer, __m512i address, __m512i values, int n)
{
    const __m512i lanes = _mm512_min_epi32(Lanes(), Splat(n - 1));
    alignas(64) uint32_t a[16], v[16];
    _mm512_store_si512(a, _mm512_permutexvar_epi32(lanes, address));
    _mm512_store_si512(v, _mm512_permutexvar_epi32(lanes, values));
    wide::InMemory(a);
    wide::InMemory(v);
    for (int k = 0; k < 16; ++k)
        buffer[a[k]] = static_cast<T>(v[k]);
}

// The addresses of the first n of sixteen columns from x (the tables have room past the last); the
// lanes past them repeat the last one's.
GS_WIDER_INLINE __m512i Addresses(const uint32_t* columns, uint32_t x, uint32_t row, uint32_t mask, int n)
{
    const __m512i lanes = _mm512_min_epi32(Lanes(), Splat(n - 1));
    return _mm512_permutexvar_epi32(lanes, _mm512_and_si512(_mm512_add_epi32(_mm512_loadu_si512(columns + x),
                                                                             Splat(static_cast<int>(row))),
                                                            Splat(static_cast<int>(mask))));
}

// A group's sixteen addresses in a buffer of T as places in up to three 64-byte lines (the lanes past the
// group's last repeat its address). A row of sixteen pixels of the swizzled layouts takes one or two lines
// (16-bit columns of 16 x 2 pixels: those of lanes 0 and 15) or two or three (32-bit ones of 8 x 2: those of
// lanes 0, 8 and 15); a group that does not fit (a row past its buffer's width, the address mask's wrap)
// goes through Gather and Scatter.
template <typename T>
struct Lines
{
    static constexpr int c_shift = sizeof(T) == 4 ? 4 : 5; // log2 of the values a line holds
    static constexpr int c_values = 1 << c_shift;
    static constexpr int c_lines = sizeof(T) == 4 ? 3 : 2;

    T* line[c_lines] = {};
    // A lane's place in its line plus c_values times the line's number: the index of the two-line
    // permutations, which ignore the bit of the third line.
    __m512i place;
    __mmask16 in[c_lines] = {}; // the lanes of each line
    bool fits = false;

    GS_WIDER_INLINE Lines() : place(_mm512_setzero_si512()) {}

    GS_WIDER_INLINE Lines(T* buffer, __m512i address)
    {
        constexpr int c_lanes[3] = {0, sizeof(T) == 4 ? 8 : 15, 15};
        const __m512i lines = _mm512_srli_epi32(address, c_shift);
        __mmask16 left = 0xFFFF;
        place = _mm512_and_si512(address, Splat(c_values - 1));
        for (int i = 0; i < c_lines; ++i)
        {
            in[i] =
                _mm512_mask_cmpeq_epi32_mask(left, lines, _mm512_permutexvar_epi32(Splat(c_lanes[i]), lines));
            left = static_cast<__mmask16>(left & ~in[i]);
            if (i > 0)
                place = _mm512_mask_or_epi32(place, in[i], place, Splat(i * c_values));
        }
        fits = left == 0;
        alignas(64) uint32_t a[16];
        _mm512_store_si512(a, address);
        for (int i = 0; i < c_lines; ++i)
            line[i] = buffer + (a[c_lanes[i]] & ~static_cast<uint32_t>(c_values - 1));
    }

    // The group's values, as Gather loads them.
    GS_WIDER_INLINE __m512i Read() const
    {
        const __m512i a = _mm512_loadu_si512(line[0]), b = _mm512_loadu_si512(line[1]);
        if constexpr (sizeof(T) == 4)
        {
            const __m512i values = _mm512_permutex2var_epi32(a, place, b);
            return in[2] == 0
                       ? values
                       : _mm512_mask_permutexvar_epi32(values, in[2], place, _mm512_loadu_si512(line[2]));
        }
        else
        {
            // The low half of each lane from its place, the high one zero.
            return _mm512_maskz_permutex2var_epi16(0x55555555u, a, place, b);
        }
    }

    // The places the first n lanes take, a bit each: those of line i at bits i c_values on.
    GS_WIDER_INLINE uint64_t Taken(int n) const
    {
        const __m512i one = _mm512_set1_epi64(1);
        const __m512i low = _mm512_sllv_epi64(one, _mm512_cvtepu32_epi64(_mm512_castsi512_si256(place)));
        const __m512i high =
            _mm512_sllv_epi64(one, _mm512_cvtepu32_epi64(_mm512_extracti64x4_epi64(place, 1)));
        const uint32_t lanes = (1u << n) - 1;
        return static_cast<uint64_t>(_mm512_reduce_or_epi64(
            _mm512_or_si512(_mm512_maskz_mov_epi64(static_cast<__mmask8>(lanes), low),
                            _mm512_maskz_mov_epi64(static_cast<__mmask8>(lanes >> 8), high))));
    }
};

// Whether the first count keys rise from lane to lane.
GS_WIDER_INLINE bool Rising(__m512i keys, int count)
{
    const uint32_t pairs = count > 1 ? (1u << (count - 1)) - 1 : 0;
    return (_mm512_cmpgt_epu32_mask(_mm512_alignr_epi32(keys, keys, 1), keys) & pairs) == pairs;
}

// Writes of groups' lanes to their lines by a plan for each line: the places its lanes write and the
// lane each takes, kept while the groups of a span repeat their places. A plan is worked out when the lanes
// of each line take its places in rising order, as the layouts lay out a column's row (for 16-bit values,
// the lanes of each line's low halves of words and those of its high halves): the lanes' numbers
// compressed and expanded to their places. Rising places are distinct: no lane's value is lost. A plan
// depends on the places and the count alone, so it serves any span of any buffer that meets them.
template <typename T>
struct LineWrites
{
    static constexpr int c_lines = Lines<T>::c_lines;

    __m512i places{};             // the groups' places the plan is for
    int count = 0;                // and their number of lanes (none: no plan yet)
    __m512i from[c_lines]{};      // the lane at each place (for 16-bit values, each lane's low half)
    uint32_t taken[c_lines] = {}; // the places written

    // The first n lanes of values written to their places; false (nothing written) when they take no plan.
    GS_WIDER_INLINE bool operator()(const Lines<T>& l, __m512i values, int n)
    {
        if ((n != count || _mm512_cmpneq_epi32_mask(l.place, places) != 0) && !Plan(l, n))
            return false;
        for (int i = 0; i < c_lines; ++i)
        {
            if (taken[i] == 0)
                continue;
            if constexpr (sizeof(T) == 4)
                _mm512_mask_storeu_epi32(l.line[i], static_cast<__mmask16>(taken[i]),
                                         _mm512_permutexvar_epi32(from[i], values));
            else
                _mm512_mask_storeu_epi16(l.line[i], taken[i], _mm512_permutexvar_epi16(from[i], values));
        }
        return true;
    }

    GS_WIDER_INLINE bool Plan(const Lines<T>& l, int n)
    {
        const __mmask16 lanes = static_cast<__mmask16>((1u << n) - 1);
        const __m512i numbers = Lanes();
        if constexpr (sizeof(T) == 4)
        {
            if (!Rising(l.place, n))
                return false;
            const uint64_t bits = l.Taken(n);
            for (int i = 0; i < c_lines; ++i)
            {
                const __mmask16 at = static_cast<__mmask16>(bits >> (16 * i));
                taken[i] = at;
                from[i] =
                    _mm512_maskz_expand_epi32(at, _mm512_maskz_compress_epi32(l.in[i] & lanes, numbers));
            }
        }
        else
        {
            const __mmask16 high = _mm512_mask_test_epi32_mask(lanes, l.place, Splat(1));
            const __mmask16 low = static_cast<__mmask16>(lanes & ~high);
            const __m512i words = _mm512_srli_epi32(l.place, 1);
            if (!Rising(_mm512_maskz_compress_epi32(low, words), __builtin_popcount(low)) ||
                !Rising(_mm512_maskz_compress_epi32(high, words), __builtin_popcount(high)))
                return false;
            // Lane k's value is half 2k of the values.
            const __m512i halves = _mm512_add_epi32(numbers, numbers);
            const uint64_t bits = l.Taken(n);
            for (int i = 0; i < c_lines; ++i)
            {
                const uint32_t at = static_cast<uint32_t>(bits >> (32 * i));
                taken[i] = at;
                const __m512i lows =
                    _mm512_maskz_expand_epi32(static_cast<__mmask16>(_pext_u32(at, 0x55555555u)),
                                              _mm512_maskz_compress_epi32(l.in[i] & low, halves));
                const __m512i highs =
                    _mm512_maskz_expand_epi32(static_cast<__mmask16>(_pext_u32(at, 0xAAAAAAAAu)),
                                              _mm512_maskz_compress_epi32(l.in[i] & high, halves));
                from[i] = _mm512_mask_blend_epi16(0xAAAAAAAAu, lows, _mm512_slli_epi32(highs, 16));
            }
        }
        places = l.place;
        count = n;
        return true;
    }
};

// A group's values at address: through its lines when they fit.
template <typename T>
GS_WIDER_INLINE __m512i Read(const T* buffer, const Lines<T>& l, __m512i address)
{
    return l.fits ? l.Read() : Gather(buffer, address);
}

// The first n lanes of values written at address (as Scatter): through the group's lines when they fit.
template <typename T>
GS_WIDER_INLINE void Write(T* buffer, const Lines<T>& l, LineWrites<T>& writes, __m512i address,
                           __m512i values, int n)
{
    if (!l.fits || !writes(l, values, n))
        Scatter(buffer, address, values, n);
}

// wide::TexelCoordinates of eight values.
GS_WIDER_INLINE __m256i TexelCoordinates(__m512d c)
{
    c = _mm512_min_pd(_mm512_max_pd(c, _mm512_set1_pd(-(1 << 30))), _mm512_set1_pd(1 << 30));
    return _mm512_cvttpd_epi32(_mm512_roundscale_pd(c, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC));
}

// The texel coordinates of the sixteen pixels of a group from STQ, eight a division; in moves on n pixels.
GS_WIDER_INLINE void StqGroupCoordinates(Interpolants& in, int n, double width16, double height16, __m512i& u,
                                         __m512i& v)
{
    const __m512d one = _mm512_set1_pd(1.0);
    const __m512d width = _mm512_set1_pd(width16);
    const __m512d height = _mm512_set1_pd(height16);
    const __m512d s = _mm512_set1_pd(in.s), t = _mm512_set1_pd(in.t), q = _mm512_set1_pd(in.q);
    const __m512d ds = _mm512_set1_pd(in.ds), dt = _mm512_set1_pd(in.dt), dq = _mm512_set1_pd(in.dq);
    const __m512d first = _mm512_add_pd(_mm512_set1_pd(static_cast<double>(in.stqPixels)),
                                        _mm512_setr_pd(0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0));
    __m256i us[2], vs[2];
    for (int half = 0; half < 2; ++half)
    {
        const __m512d pixels = half == 0 ? first : _mm512_add_pd(first, _mm512_set1_pd(8.0));
        const __m512d w = _mm512_div_pd(one, _mm512_add_pd(q, _mm512_mul_pd(pixels, dq)));
        us[half] = TexelCoordinates(
            _mm512_mul_pd(_mm512_mul_pd(_mm512_add_pd(s, _mm512_mul_pd(pixels, ds)), w), width));
        vs[half] = TexelCoordinates(
            _mm512_mul_pd(_mm512_mul_pd(_mm512_add_pd(t, _mm512_mul_pd(pixels, dt)), w), height));
    }
    u = Join(us[0], us[1]);
    v = Join(vs[0], vs[1]);
    in.stqPixels += n;
}

// Sixteen 64-bit values from first on by step, as two vectors of eight (see wide::Sums).
GS_WIDER_INLINE void Sums(int64_t first, int64_t step, __m512i& low, __m512i& high)
{
    low = _mm512_add_epi64(
        _mm512_set1_epi64(first),
        _mm512_mullo_epi64(_mm512_set1_epi64(step), _mm512_setr_epi64(0, 1, 2, 3, 4, 5, 6, 7)));
    asm("" : "+v"(low));
    high = _mm512_add_epi64(low, _mm512_set1_epi64(8 * step));
}

// wide::WholeParts of sixteen values.
GS_WIDER_INLINE __m512i WholeParts(__m512i low, __m512i high)
{
    return Join(_mm512_cvtepi64_epi32(_mm512_srli_epi64(low, 16)),
                _mm512_cvtepi64_epi32(_mm512_srli_epi64(high, 16)));
}

// wide::WholeGroup in sixteen lanes (the step limit keeps fifteen steps inside 32 bits).
GS_WIDER_INLINE __m512i WholeGroup(int64_t fixed, int64_t step, __m512i steps)
{
    constexpr int64_t c_stepLimit = int64_t{1} << 26;
    if (step > -c_stepLimit && step < c_stepLimit)
    {
        const __m512i whole = Splat(static_cast<int>(static_cast<uint32_t>(fixed >> 16)));
        const __m512i part = _mm512_add_epi32(Splat(static_cast<int>(fixed & 0xFFFF)), steps);
        return _mm512_add_epi32(whole, _mm512_srai_epi32(part, 16));
    }
    __m512i low, high;
    Sums(fixed, step, low, high);
    return WholeParts(low, high);
}

// wide::ChannelGroup in sixteen lanes.
GS_WIDER_INLINE __m512i ChannelGroup(int64_t fixed, int64_t step, int n, __m512i steps, bool inside)
{
    if (inside || wide::ChannelInside(fixed, step, n))
        return _mm512_srai_epi32(_mm512_add_epi32(Splat(static_cast<int>(fixed)), steps), 16);
    alignas(64) int32_t out[16];
    for (int j = 0; j < 16; ++j)
        out[j] = Channel(fixed + step * j);
    return _mm512_load_si512(out);
}

// wide::DepthGroup in sixteen lanes.
GS_WIDER_INLINE __m512i DepthGroup(const Interpolants& in, int64_t z, int n, __m512i steps, bool inside)
{
    if (inside || DepthInside(in, z, n))
        return WholeGroup(z + 0x8000, in.dz, steps);
    // Clamped before the shift (see wide::DepthGroup).
    __m512i low, high;
    Sums(z + 0x8000, in.dz, low, high);
    const __m512i least = _mm512_set1_epi64(in.zLow << 16);
    const __m512i most = _mm512_set1_epi64((in.zHigh << 16) + 0xFFFF);
    return WholeParts(_mm512_min_epi64(_mm512_max_epi64(low, least), most),
                      _mm512_min_epi64(_mm512_max_epi64(high, least), most));
}

GS_WIDER_INLINE __m512i Modulate(__m512i a, __m512i b)
{
    return _mm512_srli_epi32(_mm512_madd_epi16(a, b), 7);
}

// wide::TextureGroup of sixteen pixels.
template <int c_tfx>
GS_WIDER_INLINE void TextureGroup(bool tcc, __m512i& vr, __m512i& vg, __m512i& vb, __m512i& va, __m512i texel)
{
    const __m512i byte = Splat(0xFF);
    const __m512i tr = _mm512_and_si512(texel, byte);
    const __m512i tg = _mm512_and_si512(_mm512_srli_epi32(texel, 8), byte);
    const __m512i tb = _mm512_and_si512(_mm512_srli_epi32(texel, 16), byte);
    const __m512i ta = _mm512_srli_epi32(texel, 24);
    if constexpr (c_tfx == 0)
    {
        vr = _mm512_min_epi16(Modulate(vr, tr), byte);
        vg = _mm512_min_epi16(Modulate(vg, tg), byte);
        vb = _mm512_min_epi16(Modulate(vb, tb), byte);
        if (tcc)
            va = _mm512_min_epi16(Modulate(va, ta), byte);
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
        vr = _mm512_min_epi16(_mm512_add_epi32(Modulate(vr, tr), va), byte);
        vg = _mm512_min_epi16(_mm512_add_epi32(Modulate(vg, tg), va), byte);
        vb = _mm512_min_epi16(_mm512_add_epi32(Modulate(vb, tb), va), byte);
        if (tcc)
            va = c_tfx == 2 ? _mm512_min_epi16(_mm512_add_epi32(va, ta), byte) : ta;
    }
}

// The lanes that pass the alpha test (as wide::AlphaPasses).
GS_WIDER_INLINE uint32_t AlphaPasses(int alphaTest, __m512i ref, __m512i va)
{
    switch (alphaTest)
    {
    case 0:
        return 0;
    case 2:
        return _mm512_cmp_epi32_mask(va, ref, _MM_CMPINT_LT);
    case 3:
        return _mm512_cmp_epi32_mask(va, ref, _MM_CMPINT_LE);
    case 4:
        return _mm512_cmp_epi32_mask(va, ref, _MM_CMPINT_EQ);
    case 5:
        return _mm512_cmp_epi32_mask(va, ref, _MM_CMPINT_NLT);
    case 6:
        return _mm512_cmp_epi32_mask(va, ref, _MM_CMPINT_NLE);
    default:
        return _mm512_cmp_epi32_mask(va, ref, _MM_CMPINT_NE);
    }
}

// wide::FrameGroup of sixteen pixels.
template <bool c_frame16>
struct FrameGroup
{
    __m512i source, destination, addSource, addDestination, fix, fba;
    bool blend, pabe, clamp, wrap, frame24, ditherOn;
    int blendC;

    GS_WIDER_INLINE explicit FrameGroup(const wide::FrameGroup<c_frame16>& f)
        : source(Both(f.source)), destination(Both(f.destination)), addSource(Both(f.addSource)),
          addDestination(Both(f.addDestination)), fix(Both(f.fix)), fba(Both(f.fba)), blend(f.blend),
          pabe(f.pabe), clamp(f.clamp), wrap(f.wrap), frame24(f.frame24), ditherOn(f.ditherOn),
          blendC(f.blendC)
    {
    }

    GS_WIDER_INLINE __m512i Mix(__m512i s, __m512i d, __m512i c) const
    {
        const __m512i difference =
            _mm512_add_epi32(_mm512_madd_epi16(s, source), _mm512_madd_epi16(d, destination));
        return _mm512_add_epi32(
            _mm512_srai_epi32(_mm512_madd_epi16(difference, c), 7),
            _mm512_add_epi32(_mm512_and_si512(s, addSource), _mm512_and_si512(d, addDestination)));
    }

    GS_WIDER_INLINE __m512i operator()(__m512i vr, __m512i vg, __m512i vb, const __m512i va, const __m512i o,
                                       const __m512i dither) const
    {
        const __m512i byte = Splat(0xFF);
        if (blend)
        {
            __m512i dr, dg, db, da;
            if constexpr (c_frame16)
            {
                dr = _mm512_slli_epi32(_mm512_and_si512(o, Splat(0x1F)), 3);
                dg = _mm512_and_si512(_mm512_srli_epi32(o, 2), Splat(0xF8));
                db = _mm512_and_si512(_mm512_srli_epi32(o, 7), Splat(0xF8));
                da = _mm512_and_si512(_mm512_srli_epi32(o, 8), Splat(0x80));
            }
            else
            {
                dr = _mm512_and_si512(o, byte);
                dg = _mm512_and_si512(_mm512_srli_epi32(o, 8), byte);
                db = _mm512_and_si512(_mm512_srli_epi32(o, 16), byte);
                da = frame24 ? Splat(0x80) : _mm512_srli_epi32(o, 24);
            }
            const __m512i c = blendC == 0 ? va : (blendC == 1 ? da : fix);
            const __m512i br = Mix(vr, dr, c), bg = Mix(vg, dg, c), bb = Mix(vb, db, c);
            if (pabe)
            {
                const __mmask16 on = _mm512_test_epi32_mask(va, Splat(0x80));
                vr = _mm512_mask_blend_epi32(on, vr, br);
                vg = _mm512_mask_blend_epi32(on, vg, bg);
                vb = _mm512_mask_blend_epi32(on, vb, bb);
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
            vr = _mm512_add_epi32(vr, dither);
            vg = _mm512_add_epi32(vg, dither);
            vb = _mm512_add_epi32(vb, dither);
        }
        if (clamp)
        {
            const __m512i zero = _mm512_setzero_si512();
            vr = _mm512_max_epi16(_mm512_min_epi16(vr, byte), zero);
            vg = _mm512_max_epi16(_mm512_min_epi16(vg, byte), zero);
            vb = _mm512_max_epi16(_mm512_min_epi16(vb, byte), zero);
        }
        else if (wrap)
        {
            vr = _mm512_and_si512(vr, byte);
            vg = _mm512_and_si512(vg, byte);
            vb = _mm512_and_si512(vb, byte);
        }
        const __m512i alpha = _mm512_or_si512(va, fba);
        if constexpr (c_frame16)
            return _mm512_or_si512(
                _mm512_or_si512(_mm512_srli_epi32(vr, 3), _mm512_slli_epi32(_mm512_srli_epi32(vg, 3), 5)),
                _mm512_or_si512(_mm512_slli_epi32(_mm512_srli_epi32(vb, 3), 10),
                                _mm512_slli_epi32(_mm512_and_si512(alpha, Splat(0x80)), 8)));
        else
            return _mm512_or_si512(_mm512_or_si512(vr, _mm512_slli_epi32(vg, 8)),
                                   _mm512_or_si512(_mm512_slli_epi32(vb, 16), _mm512_slli_epi32(alpha, 24)));
    }
};

// wide::DepthPasses in groups of sixteen: the pixels that pass, 16 bits a group.
GS_WIDER_INLINE int DepthPasses(const gsPixelState& s, const Interpolants& in, __m512i zSteps,
                                __m512i storedMask, int64_t left, int64_t right, uint32_t y,
                                uint16_t* passing)
{
    const uint32_t depthRow = s.depthRows[y];
    const bool ahead = (y & 1) == 0 && y + 2 < static_cast<uint32_t>(gsBufferTables::c_size);
    const uint32_t depthAhead = ahead ? s.depthRows[y + 2] : depthRow;
    int64_t z = in.z;
    const bool inside = DepthInside(in, z, right - left);
    int lastPassing = -1;
    int group = 0;
    for (int64_t x0 = left; x0 < right; x0 += 16, ++group)
    {
        const int n = static_cast<int>(std::min<int64_t>(16, right - x0));
        const uint32_t x = static_cast<uint32_t>(x0);
        if (ahead)
        {
            PrefetchDepth(s, x, depthAhead);
            PrefetchDepth(s, x + 8, depthAhead);
        }
        const __m512i zs = DepthGroup(in, z, n, zSteps, inside);
        z += in.dz * n;
        const __m512i address = Addresses(s.depthColumns, x, depthRow, s.depthAddressMask, n);
        const __m512i stored = _mm512_and_si512(s.z16 ? Read(s.halves, Lines(s.halves, address), address)
                                                      : Read(s.words, Lines(s.words, address), address),
                                                storedMask);
        const uint32_t bits = (s.zGreater ? _mm512_cmp_epu32_mask(zs, stored, _MM_CMPINT_NLE)
                                          : _mm512_cmp_epu32_mask(zs, stored, _MM_CMPINT_NLT)) &
                              ((1u << n) - 1);
        passing[group] = static_cast<uint16_t>(bits);
        if (bits != 0)
            lastPassing = group;
    }
    return lastPassing;
}

// wide::WrapGroup of sixteen coordinates.
struct WrapGroup
{
    __m512i andMask, orMask, low, high;
    bool clamps;
    GS_WIDER_INLINE explicit WrapGroup(const gsTextureState::Wrapping& w)
        : andMask(Splat(w.andMask)), orMask(Splat(w.orMask)), low(Splat(w.low)), high(Splat(w.high)),
          clamps(w.clamps)
    {
    }
    GS_WIDER_INLINE __m512i operator()(__m512i c) const
    {
        const __m512i w = _mm512_or_si512(_mm512_and_si512(c, andMask), orMask);
        return clamps ? _mm512_min_epi32(_mm512_max_epi32(w, low), high) : w;
    }
};

// The least and the greatest columns and rows of the used lanes of a texture's copy in rows (from -1 to
// c_linearSide + 1), the four at once: each lane's column and row one more, as two 16-bit halves, and
// their complements, folded to their least.
struct LinearWindow
{
    int firstX, lastX, firstY, lastY;
    GS_WIDER_INLINE LinearWindow(__m512i x, __m512i y, __mmask16 used)
    {
        const __m512i ones = Splat(-1);
        const __m512i one = Splat(1);
        const __m512i packed =
            _mm512_or_si512(_mm512_add_epi32(x, one), _mm512_slli_epi32(_mm512_add_epi32(y, one), 16));
        const __m512i least = _mm512_mask_mov_epi32(ones, used, packed);
        const __m512i most = _mm512_mask_mov_epi32(ones, used, _mm512_xor_si512(packed, ones));
        // The least of both's halves: the least's in blocks 0 and 1, the greatest's in 2 and 3.
        __m512i m = _mm512_min_epu16(_mm512_shuffle_i64x2(least, most, _MM_SHUFFLE(1, 0, 1, 0)),
                                     _mm512_shuffle_i64x2(least, most, _MM_SHUFFLE(3, 2, 3, 2)));
        m = _mm512_min_epu16(m, _mm512_shuffle_i64x2(m, m, _MM_SHUFFLE(2, 3, 0, 1)));
        m = _mm512_min_epu16(m, _mm512_shuffle_epi32(m, _MM_PERM_BADC));
        m = _mm512_min_epu16(m, _mm512_shuffle_epi32(m, _MM_PERM_CDAB));
        const uint32_t low = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm512_castsi512_si128(m)));
        const uint32_t high = ~static_cast<uint32_t>(_mm_cvtsi128_si32(_mm512_extracti32x4_epi32(m, 2)));
        firstX = static_cast<int>(low & 0xFFFF) - 1;
        firstY = static_cast<int>(low >> 16) - 1;
        lastX = static_cast<int>(high & 0xFFFF) - 1;
        lastY = static_cast<int>(high >> 16) - 1;
    }
};

// The texels at columns x of a row of a texture's copy in rows, from its 32 texels from column first
// (the copy has room past its last row for them).
GS_WIDER_INLINE __m512i RowTexels(const uint32_t* row, __m512i x)
{
    return _mm512_permutex2var_epi32(_mm512_loadu_si512(row), x, _mm512_loadu_si512(row + 16));
}

// wide::NearestColour32 of sixteen pixels. From a texture's copy in rows, when the texels of the pixels up
// to the last live one lie within 32 columns of two rows: picked from those rows' texels there.
GS_WIDER_INLINE __m512i NearestColour32(const gsTextureState& t, __m512i u, __m512i v, uint32_t live)
{
    const WrapGroup wrapU(t.wrapU), wrapV(t.wrapV);
    const __m512i x = wrapU(_mm512_srai_epi32(u, 4)), y = wrapV(_mm512_srai_epi32(v, 4));
    if (t.linear != nullptr)
    {
        const __mmask16 used = static_cast<__mmask16>((2u << (31 - __builtin_clz(live))) - 1);
        const LinearWindow window(x, y, used);
        if (window.lastX - window.firstX <= 31 && window.lastY - window.firstY <= 1)
        {
            const uint32_t* const top = t.linear + window.firstY * t.linearRow + window.firstX;
            const __m512i columns = _mm512_sub_epi32(x, Splat(window.firstX));
            const __m512i upper = RowTexels(top, columns);
            if (window.lastY == window.firstY)
                return upper;
            return _mm512_mask_blend_epi32(_mm512_cmpneq_epi32_mask(y, Splat(window.firstY)), upper,
                                           RowTexels(top + t.linearRow, columns));
        }
        return Gather(t.linear, _mm512_add_epi32(_mm512_mullo_epi32(y, Splat(t.linearRow)), x));
    }
    const __m512i address =
        _mm512_and_si512(_mm512_add_epi32(_mm512_add_epi32(Gather(t.columns, x), Gather(t.rows, y)),
                                          Splat(static_cast<int>(t.base))),
                         Splat(static_cast<int>(gsLocalMemory::c_words - 1)));
    const __m512i c = Gather(t.words, address);
    if (t.format != gsTexelFormat::Colour24)
        return c;
    const __m512i rgb = _mm512_and_si512(c, Splat(0xFFFFFF));
    const __m512i alpha = Splat(static_cast<int>(t.ta0 << 24));
    return t.aem ? _mm512_mask_or_epi32(rgb, _mm512_test_epi32_mask(rgb, rgb), rgb, alpha)
                 : _mm512_or_si512(rgb, alpha);
}

// wide::Filter of sixteen pixels.
GS_WIDER_INLINE __m512i Filter(const __m512i* corners, __m512i f)
{
    const __m512i fifteen = Splat(15), sixteen = Splat(16);
    const __m512i low = Splat(0xFF00FF);
    const __m512i fu = _mm512_and_si512(f, fifteen);
    const __m512i fv = _mm512_srli_epi32(f, 8);
    const __m512i gu = _mm512_sub_epi32(sixteen, fu), gv = _mm512_sub_epi32(sixteen, fv);
    const __m512i w[4] = {_mm512_mullo_epi16(gu, gv), _mm512_mullo_epi16(fu, gv), _mm512_mullo_epi16(gu, fv),
                          _mm512_mullo_epi16(fu, fv)};
    __m512i rb = _mm512_setzero_si512(), ga = _mm512_setzero_si512();
    for (int corner = 0; corner < 4; ++corner)
    {
        const __m512i weight = _mm512_or_si512(w[corner], _mm512_slli_epi32(w[corner], 16));
        const __m512i c = corners[corner];
        rb = _mm512_add_epi16(rb, _mm512_mullo_epi16(_mm512_and_si512(c, low), weight));
        ga = _mm512_add_epi16(ga, _mm512_mullo_epi16(_mm512_and_si512(_mm512_srli_epi32(c, 8), low), weight));
    }
    return _mm512_or_si512(_mm512_srli_epi16(rb, 8),
                           _mm512_and_si512(ga, Splat(static_cast<int>(0xFF00FF00u))));
}

// wide::LinearFirst of sixteen samples.
GS_WIDER_INLINE __m512i LinearFirst(const gsTextureState::Wrapping& w, __m512i c)
{
    return w.clamps ? _mm512_min_epi32(_mm512_max_epi32(c, Splat(-1)), Splat(w.high))
                    : _mm512_and_si512(c, Splat(w.andMask));
}

// The bilinear texels of eight of the pixels (a half of a group) fetched in the span, from the first four
// when no pixel past them is live (as the eight-pixel groups fetch them).
GS_WIDER_INLINE __m256i BilinearHalf(const gsTextureState& t, __m256i u, __m256i v, uint32_t live)
{
    using namespace wide;
    const bool eight = live > 15;
    switch (t.format)
    {
    case gsTexelFormat::Index8:
        return eight ? BilinearIndexed<8, 8>(t, u, v) : BilinearIndexed<4, 8>(t, u, v);
    case gsTexelFormat::Index4:
        return eight ? BilinearIndexed<8, 4>(t, u, v) : BilinearIndexed<4, 4>(t, u, v);
    case gsTexelFormat::Colour24:
        return eight ? BilinearColour32<8, true>(t, u, v) : BilinearColour32<4, true>(t, u, v);
    default:
        return eight ? BilinearColour32<8, false>(t, u, v) : BilinearColour32<4, false>(t, u, v);
    }
}

// The bilinear texels of a group through BilinearHalf, each half with a live pixel.
GS_WIDER_INLINE __m512i BilinearHalves(const gsTextureState& t, __m512i u, __m512i v, uint32_t live)
{
    const uint32_t liveLow = live & 0xFF, liveHigh = live >> 8;
    return Join(liveLow != 0 ? BilinearHalf(t, Low(u), Low(v), liveLow) : _mm256_setzero_si256(),
                liveHigh != 0 ? BilinearHalf(t, High(u), High(v), liveHigh) : _mm256_setzero_si256());
}

// The bilinear texels of a group's pixels up to the last live one. From a 32-bit texture's copy in rows
// (wide::BilinearLinear32), when their samples lie on one row pair within 32 columns (a magnified texture,
// or one minified less than twice), from two loads a row; else each half's as the eight-pixel groups fetch
// them.
GS_WIDER_INLINE __m512i Bilinear(const gsTextureState& t, __m512i u, __m512i v, uint32_t live)
{
    if (t.linear == nullptr || t.format != gsTexelFormat::Colour32)
        return BilinearHalves(t, u, v, live);
    const __m512i fifteen = Splat(15);
    const __m512i us = _mm512_sub_epi32(u, Splat(8)), vs = _mm512_sub_epi32(v, Splat(8));
    const __m512i x = LinearFirst(t.wrapU, _mm512_srai_epi32(us, 4));
    const __m512i y = LinearFirst(t.wrapV, _mm512_srai_epi32(vs, 4));
    const __mmask16 used = static_cast<__mmask16>((2u << (31 - __builtin_clz(live))) - 1);
    const LinearWindow window(x, y, used);
    if (window.lastY == window.firstY && window.lastX + 1 - window.firstX <= 31)
    {
        const uint32_t* const top = t.linear + window.firstY * t.linearRow + window.firstX;
        const __m512i left = _mm512_sub_epi32(x, Splat(window.firstX));
        const __m512i right = _mm512_add_epi32(left, Splat(1));
        const __m512i upper[2] = {_mm512_loadu_si512(top), _mm512_loadu_si512(top + 16)};
        const __m512i lower[2] = {_mm512_loadu_si512(top + t.linearRow),
                                  _mm512_loadu_si512(top + t.linearRow + 16)};
        const __m512i colours[4] = {_mm512_permutex2var_epi32(upper[0], left, upper[1]),
                                    _mm512_permutex2var_epi32(upper[0], right, upper[1]),
                                    _mm512_permutex2var_epi32(lower[0], left, lower[1]),
                                    _mm512_permutex2var_epi32(lower[0], right, lower[1])};
        const __m512i f = _mm512_or_si512(_mm512_and_si512(us, fifteen),
                                          _mm512_slli_epi32(_mm512_and_si512(vs, fifteen), 8));
        return Filter(colours, f);
    }
    return BilinearHalves(t, u, v, live);
}

} // namespace wider

// StagedSpanWide in sixteen lanes: the same stages and writes.
template <int c_texture, bool c_frame16, bool c_texelsInSpan>
GS_WIDER_TARGET void StagedSpanWider(const gsPixelState& s, const StagedConstants<c_frame16>& constants,
                                     const WideConstants<c_frame16>& lanes, TexelRun texelGroup,
                                     Interpolants& in, int64_t left, int64_t right, uint32_t y)
{
    using namespace wider;
    uint32_t* const words = s.words;
    uint16_t* const halves = s.halves;
    using Frame = std::conditional_t<c_frame16, uint16_t, uint32_t>;
    Frame* frameBuffer;
    if constexpr (c_frame16)
        frameBuffer = halves;
    else
        frameBuffer = words;
    // The drawing thread's plans, kept from span to span: by row parity and whole or last group, as the
    // rows of a rectangle or of a triangle's straight side repeat their places.
    struct Plans
    {
        LineWrites<Frame> frame[4];
        LineWrites<uint16_t> zHalves[4];
        LineWrites<uint32_t> zWords[4];
    };
    static thread_local Plans s_plans;
    const int parity = static_cast<int>(y & 1) * 2;
    const uint32_t frameRow = s.frameRows[y];
    const bool zUsed = s.zTest || s.zWrite;
    const uint32_t depthRow = zUsed ? s.depthRows[y] : 0;
    // The next pair of rows' lines, asked for a row ahead (as in StagedSpanWide).
    const bool ahead = y + 2 < static_cast<uint32_t>(gsBufferTables::c_size);
    const uint32_t frameAhead = ahead ? s.frameRows[y + 2] : frameRow;
    const uint32_t depthAhead = ahead && zUsed ? s.depthRows[y + 2] : depthRow;
    const bool zFails = constants.zFails, frameFails = constants.frameFails;
    const FrameGroup<c_frame16> frame(lanes.frame);
    // Groups start a multiple of 4 pixels apart: lane j always sees dither column (left + j) & 3.
    const __m512i dither = Both(lanes.dithers[y & 3][left & 3]);
    const __m512i ref = Both(lanes.ref), keep = Both(lanes.keep), failKeep = Both(lanes.failKeep);
    const __m512i storedMask = Both(lanes.storedMask), high = Both(lanes.high);
    const __m512i zSteps = Steps(static_cast<uint32_t>(in.dz));
    const __m512i rSteps = Steps(static_cast<uint32_t>(in.dr)), gSteps = Steps(static_cast<uint32_t>(in.dg));
    const __m512i bSteps = Steps(static_cast<uint32_t>(in.db)), aSteps = Steps(static_cast<uint32_t>(in.da));
    __m512i uSteps = _mm512_setzero_si512(), vSteps = uSteps;
    if constexpr (c_texture == c_uv)
    {
        uSteps = Steps(static_cast<uint32_t>(in.du));
        vSteps = Steps(static_cast<uint32_t>(in.dv));
    }
    const int tfx = c_texture == c_noTexture ? -1 : s.tfx;
    alignas(64) uint32_t texels[16] = {};
    alignas(64) int32_t us[16], vs[16];
    __m512i u = _mm512_setzero_si512(), v = u;
    // Depth tested without depth written: the whole span's tests first.
    const bool depthPass = s.zTest && !s.zWrite && right - left <= c_depthPassWidth;
    uint16_t passing[c_depthPassWidth / 16];
    const int lastPassing = depthPass ? DepthPasses(s, in, zSteps, storedMask, left, right, y, passing) : 0;
    const bool depthInLoop = zUsed && !depthPass;
    // No group needs clamping when neither end of the span does (see wide::StagedSpanWide).
    const int64_t width = right - left;
    const bool zInside = depthInLoop && DepthInside(in, in.z, width);
    const bool coloursInside = ColoursInside(in, width);
    int group = 0;
    for (int64_t x0 = left; x0 < right; x0 += 16, ++group)
    {
        const int n = static_cast<int>(std::min<int64_t>(16, right - x0));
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
                // Up to the next group with a pixel that passes: the groups before it have sixteen pixels.
                int next = group + 1;
                while (passing[next] == 0)
                    ++next;
                const int hidden = (next - group) * 16;
                PassOver<c_texture>(in, hidden);
                x0 += hidden - 16;
                group = next - 1;
                continue;
            }
        }
        // The next group's lines are asked for now, this group's work hiding their latency.
        if (x0 + 16 < right)
        {
            const uint32_t first = x + 16;
            const uint32_t last = static_cast<uint32_t>(std::min<int64_t>(x0 + 31, right - 1));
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
            {
                PrefetchDepth(s, x, depthAhead);
                PrefetchDepth(s, x + 8, depthAhead);
            }
            auto frameLine = [&](uint32_t column)
            {
                const uint32_t a = (s.frameColumns[column] + frameAhead) & s.frameAddressMask;
                return c_frame16 ? static_cast<const void*>(halves + a) : words + a;
            };
            __builtin_prefetch(frameLine(x));
            __builtin_prefetch(frameLine(x + 8));
        }
        __m512i zs = _mm512_setzero_si512(), zAddress = zs, zStored = zs;
        Lines<uint16_t> zHalves;
        Lines<uint32_t> zWords;
        if (depthInLoop)
        {
            zs = DepthGroup(in, in.z, n, zSteps, zInside);
            zAddress = Addresses(s.depthColumns, x, depthRow, s.depthAddressMask, n);
            if (s.z16)
            {
                zHalves = Lines(halves, zAddress);
                zStored = Read(halves, zHalves, zAddress);
            }
            else
            {
                zWords = Lines(words, zAddress);
                zStored = Read(words, zWords, zAddress);
            }
            if (s.zTest)
            {
                const __m512i stored = _mm512_and_si512(zStored, storedMask);
                live &= s.zGreater ? _mm512_cmp_epu32_mask(zs, stored, _MM_CMPINT_NLE)
                                   : _mm512_cmp_epu32_mask(zs, stored, _MM_CMPINT_NLT);
            }
        }
        in.z += in.dz * n;

        if constexpr (c_texture == c_stq)
        {
            if (live != 0)
                StqGroupCoordinates(in, n, s.textureWidth16, s.textureHeight16, u, v);
            else
                StqSkip(in, n);
        }
        else if constexpr (c_texture == c_uv)
        {
            u = WholeGroup(in.u, in.du, uSteps);
            v = WholeGroup(in.v, in.dv, vSteps);
            in.u += in.du * n;
            in.v += in.dv * n;
        }
        if (live == 0)
        {
            MoveColours(in, n);
            continue;
        }
        // The frame's values are loaded before the texels, so that their latency overlaps the fetch.
        const __m512i frameAddress = Addresses(s.frameColumns, x, frameRow, s.frameAddressMask, n);
        const Lines<Frame> frameLines(frameBuffer, frameAddress);
        __m512i o = _mm512_setzero_si512();
        if (!lanes.frameUnread)
            o = Read(frameBuffer, frameLines, frameAddress);
        __m512i texel = _mm512_setzero_si512();
        if constexpr (c_texelsInSpan)
            texel =
                s.texture.bilinear ? Bilinear(s.texture, u, v, live) : NearestColour32(s.texture, u, v, live);
        else if constexpr (c_texture != c_noTexture)
        {
            _mm512_store_si512(us, u);
            _mm512_store_si512(vs, v);
            if ((live & 0xFF) != 0)
                texelGroup(s.texture, us, vs, live & 0xFF, texels);
            if ((live >> 8) != 0)
                texelGroup(s.texture, us + 8, vs + 8, live >> 8, texels + 8);
            texel = _mm512_load_si512(texels);
        }

        __m512i vr = ChannelGroup(in.r, in.dr, n, rSteps, coloursInside),
                vg = ChannelGroup(in.g, in.dg, n, gSteps, coloursInside);
        __m512i vb = ChannelGroup(in.b, in.db, n, bSteps, coloursInside),
                va = ChannelGroup(in.a, in.da, n, aSteps, coloursInside);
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
        const uint32_t failed = s.alphaTest != 1 ? live & ~AlphaPasses(s.alphaTest, ref, va) : 0;
        // Writes without branches on the masks: a pixel left out writes back what was there.
        const uint32_t writeZ = s.zWrite ? live & ~(zFails ? failed : 0) : 0;
        const uint32_t writeFrame = live & ~(frameFails ? failed : 0);
        if (writeZ != 0)
        {
            const __m512i depth =
                _mm512_mask_blend_epi32(static_cast<__mmask16>(writeZ), zStored,
                                        _mm512_or_si512(_mm512_and_si512(zStored, high), zs));
            if (s.z16)
                Write(halves, zHalves, s_plans.zHalves[parity + (n == 16)], zAddress, depth, n);
            else
                Write(words, zWords, s_plans.zWords[parity + (n == 16)], zAddress, depth, n);
        }
        if (writeFrame != 0)
        {
            if (lanes.frameUnread && writeFrame != (1u << n) - 1)
                o = Read(frameBuffer, frameLines, frameAddress);
            const __m512i value = frame(vr, vg, vb, va, o, dither);
            // Bits kept: all of a pixel not written, else the frame mask and what AFAIL keeps.
            const __m512i kept = _mm512_mask_mov_epi32(
                _mm512_or_si512(keep, _mm512_maskz_mov_epi32(static_cast<__mmask16>(failed), failKeep)),
                static_cast<__mmask16>(~writeFrame), Splat(-1));
            const __m512i values =
                _mm512_or_si512(_mm512_andnot_si512(kept, value), _mm512_and_si512(o, kept));
            Write(frameBuffer, frameLines, s_plans.frame[parity + (n == 16)], frameAddress, values, n);
        }
    }
}

// Each instance is built in a file of its own (GS_RasterSpansStagedWider*.cpp); over 16-bit frames only those
// whose texels come in the span.
#define GS_STAGED_WIDER(c_texture, c_frame16, c_texelsInSpan)                                                 \
    void StagedSpanWider<c_texture, c_frame16, c_texelsInSpan>(                                                \
        const gsPixelState& s, const StagedConstants<c_frame16>& constants, const WideConstants<c_frame16>& lanes, \
        TexelRun texelGroup, Interpolants& in, int64_t left, int64_t right, uint32_t y)
extern template GS_STAGED_WIDER(c_noTexture, false, false);
extern template GS_STAGED_WIDER(c_uv, false, false);
extern template GS_STAGED_WIDER(c_uv, false, true);
extern template GS_STAGED_WIDER(c_stq, false, false);
extern template GS_STAGED_WIDER(c_stq, false, true);
extern template GS_STAGED_WIDER(c_uv, true, true);
extern template GS_STAGED_WIDER(c_stq, true, true);

} // namespace gsRaster

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif
