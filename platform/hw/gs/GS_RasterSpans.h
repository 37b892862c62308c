#pragma once
// The span loops of the rasteriser: a row's pixels through the pixel pipeline, specialised on the
// texture mode and the frame's pixel size; texels come through the primitive's TexelRun or TexelAt.
// Only GS_RasterSpans*.cpp include this.

#include "platform/hw/gs/GS_RasterCommand.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The span loops are built twice: for the baseline (SSE2) and, chosen once at start where the processor
// has it, for AVX2 (the same lane code in the 3-operand encodings); the staged spans over 32-bit frames
// a third time, for AVX-512. All give the same bytes: the build turns off fused multiply and add. A
// loop is a wrapper with the target around a body that is forced inline.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define GS_SPANS_WIDE 1
#define GS_WIDE_TARGET __attribute__((target("avx2,bmi2")))
#define GS_WIDER_TARGET __attribute__((target("avx2,bmi2,avx512f,avx512bw,avx512dq,avx512vl")))
#else
#define GS_SPANS_WIDE 0
#define GS_WIDE_TARGET
#endif
// A build whose processor lacks AVX-512 may leave the sixteen-lane loops out (ORV_NO_WIDER_SPANS).
#if GS_SPANS_WIDE && !defined(ORV_NO_WIDER_SPANS)
#define GS_SPANS_WIDER 1
#else
#define GS_SPANS_WIDER 0
#endif
// A build for a processor with AVX2 alone may leave the four-lane triangle and sprite loops out
// (ORV_NO_FOUR_LANE_SPANS): it then draws in eight lanes or more whatever the settings.
#if GS_SPANS_WIDE && defined(ORV_NO_FOUR_LANE_SPANS)
#define GS_SPANS_FOUR_LANE 0
#else
#define GS_SPANS_FOUR_LANE 1
#endif

namespace gsRaster
{

// True when the AVX2 loops are to be used: the processor has AVX2 and the host settings allow it. Always
// where the four-lane loops are not built: the first call then checks the processor (a processor without
// AVX2 and BMI2 stops the program) and reports ORV_GS_SSE2 as ignored.
bool WideSpans();
// True when the AVX-512 staged spans are to be used as well: they are built, the processor has AVX-512 (F,
// BW, DQ, VL) and the host settings allow it.
bool WiderSpans();

// S, T or Q the given pixels on from value; every path works it out so, whatever the lanes.
GS_PIXEL_INLINE double StqAt(double value, double step, int64_t pixels)
{
    return value + static_cast<double>(pixels) * step;
}

// A coordinate in 1/16 texel, floored; infinities and NaN from a zero Q clamp (NaN low).
GS_PIXEL_INLINE int32_t TexelCoordinate(double value)
{
    constexpr double c_limit = 1 << 30;
    double c = value > -c_limit ? value : -c_limit;
    c = c < c_limit ? c : c_limit;
    int32_t i = static_cast<int32_t>(c);
    return static_cast<double>(i) > c ? i - 1 : i;
}

#if defined(__SSE2__)
// TexelCoordinate of two values in the low lanes; max with the limit second takes it for NaN, as the
// scalar comparison does.
GS_PIXEL_INLINE __m128i TexelCoordinateLanes(__m128d c)
{
    c = _mm_min_pd(_mm_max_pd(c, _mm_set1_pd(-(1 << 30))), _mm_set1_pd(1 << 30));
    const __m128i i = _mm_cvttpd_epi32(c);
    const __m128d above = _mm_cmpgt_pd(_mm_cvtepi32_pd(i), c);
    // The mask's low halves (-1 where the truncation rounded up) line up with the two results.
    return _mm_add_epi32(i, _mm_shuffle_epi32(_mm_castpd_si128(above), _MM_SHUFFLE(3, 3, 2, 0)));
}

// TexelCoordinate of s / q x width and t / q x height for two pixels, stored at us and vs.
GS_PIXEL_INLINE void TexelCoordinatePair(__m128d s, __m128d t, __m128d q, __m128d width, __m128d height,
                                         int32_t* us, int32_t* vs)
{
    const __m128d w = _mm_div_pd(_mm_set1_pd(1.0), q);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(us),
                     TexelCoordinateLanes(_mm_mul_pd(_mm_mul_pd(s, w), width)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(vs),
                     TexelCoordinateLanes(_mm_mul_pd(_mm_mul_pd(t, w), height)));
}
#endif

// TexelCoordinate of s / q x size and t / q x size for count pixels (rounded up to even: the arrays hold
// one more), two at a time where SSE2 is there: the same operations in the same order, so the same bits.
GS_PIXEL_INLINE void TexelCoordinates(const double* ss, const double* ts, const double* qs, int count,
                                      double width16, double height16, int32_t* us, int32_t* vs)
{
#if defined(__SSE2__)
    const __m128d width = _mm_set1_pd(width16);
    const __m128d height = _mm_set1_pd(height16);
    for (int k = 0; k < count; k += 2)
        TexelCoordinatePair(_mm_loadu_pd(ss + k), _mm_loadu_pd(ts + k), _mm_loadu_pd(qs + k), width, height,
                            us + k, vs + k);
#else
    for (int k = 0; k < count; ++k)
    {
        const double w = 1.0 / qs[k];
        us[k] = TexelCoordinate(ss[k] * w * width16);
        vs[k] = TexelCoordinate(ts[k] * w * height16);
    }
#endif
}

// One pixel through the whole pipeline; lines and points draw this way.
template <int c_texture>
GS_PIXEL_INLINE void Shade(const gsPixelState& state, TexelAt texelAt, const Interpolants& in, uint32_t x,
                           uint32_t y)
{
    int r = Channel(in.r);
    int g = Channel(in.g);
    int b = Channel(in.b);
    int a = Channel(in.a);
    if constexpr (c_texture == c_stq)
    {
        double w = 1.0 / StqAt(in.q, in.dq, in.stqPixels);
        state.TextureFunction(
            r, g, b, a,
            texelAt(state.texture,
                    TexelCoordinate(StqAt(in.s, in.ds, in.stqPixels) * w * state.textureWidth16),
                    TexelCoordinate(StqAt(in.t, in.dt, in.stqPixels) * w * state.textureHeight16)));
    }
    else if constexpr (c_texture == c_uv)
    {
        state.TextureFunction(
            r, g, b, a,
            texelAt(state.texture, static_cast<int32_t>(in.u >> 16), static_cast<int32_t>(in.v >> 16)));
    }
    if (state.fog)
        state.Fog(r, g, b, Channel(in.f));
    int64_t z = std::clamp((in.z + 0x8000) >> 16, in.zLow, in.zHigh);
    state.Output(x, y, r, g, b, a, static_cast<uint32_t>(z));
}

// Flat colour has zero steps.
template <int c_texture>
GS_PIXEL_INLINE void Step(Interpolants& in)
{
    in.r += in.dr;
    in.g += in.dg;
    in.b += in.db;
    in.a += in.da;
    in.f += in.df;
    in.z += in.dz;
    if constexpr (c_texture == c_stq)
        ++in.stqPixels;
    else if constexpr (c_texture == c_uv)
    {
        in.u += in.du;
        in.v += in.dv;
    }
}

// The depth of the current pixel, clamped to the primitive's range.
GS_PIXEL_INLINE uint32_t Depth(const Interpolants& in)
{
    return static_cast<uint32_t>(std::clamp((in.z + 0x8000) >> 16, in.zLow, in.zHigh));
}

GS_PIXEL_INLINE bool DepthPasses(const gsPixelState& s, uint32_t z, uint32_t zAddress)
{
    uint32_t stored = s.z16 ? s.halves[zAddress] : (s.z24 ? s.words[zAddress] & 0xFFFFFF : s.words[zAddress]);
    return s.zGreater ? z > stored : z >= stored;
}

// Blending, dithering, clamping and packing of one pixel's colour for the frame; old is the frame's
// value there (read when blending or masking).
template <bool c_frame16>
GS_PIXEL_INLINE uint32_t FramePixel(const gsPixelState& s, int r, int g, int b, int a, uint32_t old,
                                    int dither)
{
    if (s.blend && (!s.pabe || (a & 0x80) != 0))
    {
        int dr, dg, db, da;
        s.template FrameChannels<c_frame16>(old, dr, dg, db, da);
        // (A - B) C >> 7 + D with A, B, D each the source, the destination or zero: as weights of the
        // two colours, set per primitive.
        const int c = s.blendC == 0 ? a : (s.blendC == 1 ? da : s.blendFix);
        r = (((s.blendSource * r + s.blendDestination * dr) * c) >> 7) + (s.blendAddSource ? r : 0) +
            (s.blendAddDestination ? dr : 0);
        g = (((s.blendSource * g + s.blendDestination * dg) * c) >> 7) + (s.blendAddSource ? g : 0) +
            (s.blendAddDestination ? dg : 0);
        b = (((s.blendSource * b + s.blendDestination * db) * c) >> 7) + (s.blendAddSource ? b : 0) +
            (s.blendAddDestination ? db : 0);
    }
    if (c_frame16 && s.dither)
    {
        r += dither;
        g += dither;
        b += dither;
    }
    // Only blending and dithering can leave 0-255.
    if (s.colourClamp && (s.blend || (c_frame16 && s.dither)))
    {
        r = std::clamp(r, 0, 255);
        g = std::clamp(g, 0, 255);
        b = std::clamp(b, 0, 255);
    }
    else if (!s.colourClamp)
    {
        r &= 0xFF;
        g &= 0xFF;
        b &= 0xFF;
    }
    const uint32_t alpha = static_cast<uint32_t>(a) | s.fba;
    if constexpr (c_frame16)
        return static_cast<uint32_t>(r >> 3) | static_cast<uint32_t>(g >> 3) << 5 |
               static_cast<uint32_t>(b >> 3) << 10 | (alpha & 0x80) << 8;
    else
        return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
               alpha << 24;
}

// One pixel into the frame through FramePixel, the bits under the mask kept; the stored value is read only
// when readOld (blending or a mask).
template <bool c_frame16>
GS_PIXEL_INLINE void WriteFramePixel(const gsPixelState& s, uint32_t frameAddress, int r, int g, int b, int a,
                                     uint32_t keep, bool readOld, int dither)
{
    uint32_t old = 0;
    if (readOld)
        old = c_frame16 ? s.halves[frameAddress] : s.words[frameAddress];
    const uint32_t value = FramePixel<c_frame16>(s, r, g, b, a, old, dither);
    if constexpr (c_frame16)
        s.halves[frameAddress] = static_cast<uint16_t>((value & ~keep) | (old & keep));
    else
        s.words[frameAddress] = (value & ~keep) | (old & keep);
}

// One pixel of a span, the pipeline in the hardware's order but with the depth and destination alpha
// tests first: a pixel that fails them writes nothing whatever its texel, so it is not sampled. With
// depthTested the caller has passed the depth test already. The address parts of the row come from
// the caller.
template <int c_texture, bool c_frame16>
GS_PIXEL_INLINE void SpanPixel(const gsPixelState& s, TexelAt texelAt, const Interpolants& in, uint32_t x,
                               uint32_t frameRow, uint32_t depthRow, const int8_t* ditherRow, int32_t u,
                               int32_t v, bool depthTested)
{
    uint32_t* const words = s.words;
    uint16_t* const halves = s.halves;
    const uint32_t z = Depth(in);
    uint32_t zAddress = 0;
    if (s.zTest || s.zWrite)
        zAddress = (s.depthColumns[x] + depthRow) & s.depthAddressMask;
    if (s.zTest && !depthTested && !DepthPasses(s, z, zAddress))
        return;
    const uint32_t frameAddress = (s.frameColumns[x] + frameRow) & s.frameAddressMask;
    if (s.destinationTest)
    {
        bool bit =
            c_frame16 ? (halves[frameAddress] & 0x8000) != 0 : (words[frameAddress] & 0x80000000u) != 0;
        if (!s.frame24 && bit != s.destinationMode)
            return;
    }

    int r = Channel(in.r);
    int g = Channel(in.g);
    int b = Channel(in.b);
    int a = Channel(in.a);
    if constexpr (c_texture != c_noTexture)
        s.TextureFunction(r, g, b, a, texelAt(s.texture, u, v));
    if (s.fog)
        s.Fog(r, g, b, Channel(in.f));

    bool writeFrame = true;
    bool writeZ = s.zWrite;
    uint32_t keep = s.frameMask;
    if (s.alphaTest != 1 && !s.AlphaPasses(a) &&
        !s.template AlphaFailWrites<c_frame16>(writeFrame, writeZ, keep))
        return;
    if (writeZ)
        s.WriteDepth(zAddress, z);
    if (!writeFrame)
        return;

    WriteFramePixel<c_frame16>(s, frameAddress, r, g, b, a, keep, s.blend || keep != 0, ditherRow[x & 3]);
}

// STQ at each pixel of a run; one more entry past the run (the next pixel's) for TexelCoordinates. in
// moves past the run.
GS_PIXEL_INLINE void StqRun(Interpolants& in, int n, double* ss, double* ts, double* qs)
{
    for (int k = 0; k <= n; ++k)
    {
        ss[k] = StqAt(in.s, in.ds, in.stqPixels + k);
        ts[k] = StqAt(in.t, in.dt, in.stqPixels + k);
        qs[k] = StqAt(in.q, in.dq, in.stqPixels + k);
    }
    in.stqPixels += n;
}

// STQ moved on n pixels.
GS_PIXEL_INLINE void StqSkip(Interpolants& in, int64_t n)
{
    in.stqPixels += n;
}

// The texel coordinates of a run of n pixels from STQ (as StqRun and TexelCoordinates), the values kept
// in registers; in moves past the run.
GS_PIXEL_INLINE void StqCoordinates(Interpolants& in, int n, double width16, double height16, int32_t* us,
                                    int32_t* vs)
{
#if defined(__SSE2__)
    const __m128d width = _mm_set1_pd(width16);
    const __m128d height = _mm_set1_pd(height16);
    const __m128d s = _mm_set1_pd(in.s), t = _mm_set1_pd(in.t), q = _mm_set1_pd(in.q);
    const __m128d ds = _mm_set1_pd(in.ds), dt = _mm_set1_pd(in.dt), dq = _mm_set1_pd(in.dq);
    // Two pixels at a time from k (the last pair may go past the run), StqAt in each lane.
    for (int k = 0; k < n; k += 2)
    {
        const double first = static_cast<double>(in.stqPixels + k);
        const __m128d pixels = _mm_setr_pd(first, first + 1.0);
        TexelCoordinatePair(_mm_add_pd(s, _mm_mul_pd(pixels, ds)), _mm_add_pd(t, _mm_mul_pd(pixels, dt)),
                            _mm_add_pd(q, _mm_mul_pd(pixels, dq)), width, height, us + k, vs + k);
    }
    in.stqPixels += n;
#else
    double ss[c_stagedRun + 1], ts[c_stagedRun + 1], qs[c_stagedRun + 1];
    StqRun(in, n, ss, ts, qs);
    TexelCoordinates(ss, ts, qs, n, width16, height16, us, vs);
#endif
}

// The pixels [left, right) of row y, a run of up to eight at a time: first the depth test of the run
// (when depthFirst: the frame cannot change the depth it reads), then STQ divided for the run, each
// pixel exactly as one at a time, then the pixels that passed.
template <int c_texture, bool c_frame16>
GS_PIXEL_INLINE void SpanInOrder(const gsPixelState& s, TexelAt texelAt, Interpolants& in, int64_t left,
                                 int64_t right, uint32_t y, bool depthFirst)
{
    const uint32_t frameRow = s.frameRows[y];
    const uint32_t depthRow = s.zTest || s.zWrite ? s.depthRows[y] : 0;
    const int8_t* ditherRow = s.ditherMatrix[y & 3];
    const bool pretest = depthFirst && s.zTest;
    constexpr int c_run = 8;
    int32_t us[c_run] = {};
    int32_t vs[c_run] = {};
    for (int64_t x0 = left; x0 < right; x0 += c_run)
    {
        const int n = static_cast<int>(std::min<int64_t>(c_run, right - x0));
        uint32_t pass = (1u << n) - 1;
        if (pretest)
        {
            pass = 0;
            int64_t z = in.z;
            for (int k = 0; k < n; ++k)
            {
                const uint32_t x = static_cast<uint32_t>(x0 + k);
                const uint32_t zc = static_cast<uint32_t>(std::clamp((z + 0x8000) >> 16, in.zLow, in.zHigh));
                if (DepthPasses(s, zc, (s.depthColumns[x] + depthRow) & s.depthAddressMask))
                    pass |= 1u << k;
                z += in.dz;
            }
        }
        if constexpr (c_texture == c_stq)
        {
            double ss[c_run + 1], ts[c_run + 1], qs[c_run + 1];
            StqRun(in, n, ss, ts, qs);
            if (pass != 0)
                TexelCoordinates(ss, ts, qs, n, s.textureWidth16, s.textureHeight16, us, vs);
        }
        for (int k = 0; k < n; ++k)
        {
            if ((pass >> k & 1) != 0)
            {
                if constexpr (c_texture == c_uv)
                {
                    us[k] = static_cast<int32_t>(in.u >> 16);
                    vs[k] = static_cast<int32_t>(in.v >> 16);
                }
                SpanPixel<c_texture, c_frame16>(s, texelAt, in, static_cast<uint32_t>(x0 + k), frameRow,
                                                depthRow, ditherRow, us[k], vs[k], pretest);
            }
            Step<c_texture == c_stq ? c_noTexture : c_texture>(in);
        }
    }
}

// The alpha test of the pixels set in live: the bits of those that fail.
GS_PIXEL_INLINE uint32_t AlphaFailures(const gsPixelState& s, const int* a, uint32_t live)
{
    const int ref = s.alphaRef;
    uint32_t failed = 0;
    auto each = [&](auto passes)
    {
        for (uint32_t m = live; m != 0; m &= m - 1)
        {
            const int k = __builtin_ctz(m);
            failed |= static_cast<uint32_t>(!passes(a[k])) << k;
        }
    };
    switch (s.alphaTest)
    {
    case 0:
        return live;
    case 2:
        each([ref](int v) { return v < ref; });
        break;
    case 3:
        each([ref](int v) { return v <= ref; });
        break;
    case 4:
        each([ref](int v) { return v == ref; });
        break;
    case 5:
        each([ref](int v) { return v >= ref; });
        break;
    case 6:
        each([ref](int v) { return v > ref; });
        break;
    case 7:
        each([ref](int v) { return v != ref; });
        break;
    default:
        break;
    }
    return failed;
}

// The texture function on the texels of the pixels set in live.
template <int c_tfx>
GS_PIXEL_INLINE void TextureFunctionRun(const gsPixelState& s, int* r, int* g, int* b, int* a,
                                        const uint32_t* texels, uint32_t live)
{
    const bool tcc = s.tcc;
    for (uint32_t m = live; m != 0; m &= m - 1)
    {
        const int k = __builtin_ctz(m);
        const uint32_t t = texels[k];
        const int tr = static_cast<int>(t & 0xFF);
        const int tg = static_cast<int>((t >> 8) & 0xFF);
        const int tb = static_cast<int>((t >> 16) & 0xFF);
        const int ta = static_cast<int>(t >> 24);
        if constexpr (c_tfx == 0)
        {
            r[k] = std::min((r[k] * tr) >> 7, 255);
            g[k] = std::min((g[k] * tg) >> 7, 255);
            b[k] = std::min((b[k] * tb) >> 7, 255);
            if (tcc)
                a[k] = std::min((a[k] * ta) >> 7, 255);
        }
        else if constexpr (c_tfx == 1)
        {
            r[k] = tr;
            g[k] = tg;
            b[k] = tb;
            if (tcc)
                a[k] = ta;
        }
        else
        {
            const int av = a[k];
            r[k] = std::min(((r[k] * tr) >> 7) + av, 255);
            g[k] = std::min(((g[k] * tg) >> 7) + av, 255);
            b[k] = std::min(((b[k] * tb) >> 7) + av, 255);
            if (tcc)
                a[k] = c_tfx == 2 ? std::min(av + ta, 255) : ta;
        }
    }
}

#if defined(__SSE2__)
// Four 32-bit lanes. Colour channels are 0-255, so the 16-bit multiply-add of a lane's low halves (its
// high halves are zero in one operand) is the whole product.
namespace lanes
{
GS_PIXEL_INLINE __m128i Load(const void* p)
{
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}
GS_PIXEL_INLINE void Store(void* p, __m128i v)
{
    _mm_storeu_si128(static_cast<__m128i*>(p), v);
}
GS_PIXEL_INLINE __m128i Select(__m128i mask, __m128i a, __m128i b)
{
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}
// Min and Max of lanes within +-32767 against a bound of 0-32767: the 16-bit halves of a lane give its
// 32-bit result (a negative lane's high half, -1, stays below the bound's, 0, until Max raises it).
GS_PIXEL_INLINE __m128i Min(__m128i a, __m128i bound)
{
    return _mm_min_epi16(a, bound);
}
GS_PIXEL_INLINE __m128i Max(__m128i a, __m128i bound)
{
    return _mm_max_epi16(a, bound);
}
// (a x b) >> 7 for a, b of 0-255.
GS_PIXEL_INLINE __m128i Modulate(__m128i a, __m128i b)
{
    return _mm_srli_epi32(_mm_madd_epi16(a, b), 7);
}
} // namespace lanes
#endif

#if defined(__SSE2__)
// The texture function on four pixels' texels.
template <int c_tfx>
GS_PIXEL_INLINE void TextureGroup(bool tcc, __m128i& vr, __m128i& vg, __m128i& vb, __m128i& va, __m128i texel)
{
    using namespace lanes;
    const __m128i byte = _mm_set1_epi32(0xFF);
    const __m128i tr = _mm_and_si128(texel, byte);
    const __m128i tg = _mm_and_si128(_mm_srli_epi32(texel, 8), byte);
    const __m128i tb = _mm_and_si128(_mm_srli_epi32(texel, 16), byte);
    const __m128i ta = _mm_srli_epi32(texel, 24);
    if constexpr (c_tfx == 0)
    {
        vr = Min(Modulate(vr, tr), byte);
        vg = Min(Modulate(vg, tg), byte);
        vb = Min(Modulate(vb, tb), byte);
        if (tcc)
            va = Min(Modulate(va, ta), byte);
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
        vr = Min(_mm_add_epi32(Modulate(vr, tr), va), byte);
        vg = Min(_mm_add_epi32(Modulate(vg, tg), va), byte);
        vb = Min(_mm_add_epi32(Modulate(vb, tb), va), byte);
        if (tcc)
            va = c_tfx == 2 ? Min(_mm_add_epi32(va, ta), byte) : ta;
    }
}

// The lanes of four pixels whose alpha passes the test (ATST 0 and 2-7).
GS_PIXEL_INLINE __m128i AlphaPassGroup(int alphaTest, __m128i ref, __m128i va)
{
    switch (alphaTest)
    {
    case 0:
        return _mm_setzero_si128();
    case 2:
        return _mm_cmplt_epi32(va, ref);
    case 3:
        return _mm_xor_si128(_mm_cmpgt_epi32(va, ref), _mm_set1_epi32(-1));
    case 4:
        return _mm_cmpeq_epi32(va, ref);
    case 5:
        return _mm_xor_si128(_mm_cmplt_epi32(va, ref), _mm_set1_epi32(-1));
    case 6:
        return _mm_cmpgt_epi32(va, ref);
    default:
        return _mm_xor_si128(_mm_cmpeq_epi32(va, ref), _mm_set1_epi32(-1));
    }
}
#endif

// The texture function on the texels of a run; lanes past n or not live come out as garbage.
template <int c_tfx>
GS_PIXEL_INLINE void TextureFunctionLanes(const gsPixelState& s, int* r, int* g, int* b, int* a,
                                          const uint32_t* texels, uint32_t live, int n)
{
#if defined(__SSE2__)
    using namespace lanes;
    (void)live;
    const bool tcc = s.tcc;
    for (int k = 0; k < n; k += 4)
    {
        __m128i vr = Load(r + k), vg = Load(g + k), vb = Load(b + k), va = Load(a + k);
        TextureGroup<c_tfx>(tcc, vr, vg, vb, va, Load(texels + k));
        Store(r + k, vr);
        Store(g + k, vg);
        Store(b + k, vb);
        Store(a + k, va);
    }
#else
    (void)n;
    TextureFunctionRun<c_tfx>(s, r, g, b, a, texels, live);
#endif
}

// The alpha test of the pixels set in live: the bits of those that fail.
GS_PIXEL_INLINE uint32_t AlphaFailuresLanes(const gsPixelState& s, const int* a, uint32_t live, int n)
{
#if defined(__SSE2__)
    using namespace lanes;
    if (s.alphaTest == 0)
        return live;
    if (s.alphaTest == 1)
        return 0;
    const __m128i ref = _mm_set1_epi32(s.alphaRef);
    uint32_t passes = 0;
    for (int k = 0; k < n; k += 4)
    {
        const __m128i va = Load(a + k);
        __m128i pass;
        switch (s.alphaTest)
        {
        case 2:
            pass = _mm_cmplt_epi32(va, ref);
            break;
        case 3:
            pass = _mm_xor_si128(_mm_cmpgt_epi32(va, ref), _mm_set1_epi32(-1));
            break;
        case 4:
            pass = _mm_cmpeq_epi32(va, ref);
            break;
        case 5:
            pass = _mm_xor_si128(_mm_cmplt_epi32(va, ref), _mm_set1_epi32(-1));
            break;
        case 6:
            pass = _mm_cmpgt_epi32(va, ref);
            break;
        default:
            pass = _mm_xor_si128(_mm_cmpeq_epi32(va, ref), _mm_set1_epi32(-1));
            break;
        }
        passes |= static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(pass))) << k;
    }
    return live & ~passes;
#else
    (void)n;
    return AlphaFailures(s, a, live);
#endif
}

// The frame's values for the pixels of a run (FramePixel of each), before the write masks; old holds
// the frame's values there when blending.
template <bool c_frame16>
struct FrameLanes
{
#if defined(__SSE2__)
    __m128i source, destination, addSource, addDestination, fix, fba, dither;
    bool blend, pabe, clamp, wrap, frame24, ditherOn;
    int blendC;

    FrameLanes(const gsPixelState& s, const int8_t* ditherRow, uint32_t x)
    {
        source = _mm_set1_epi32(s.blendSource);
        destination = _mm_set1_epi32(s.blendDestination);
        addSource = _mm_set1_epi32(s.blendAddSource ? -1 : 0);
        addDestination = _mm_set1_epi32(s.blendAddDestination ? -1 : 0);
        fix = _mm_set1_epi32(s.blendFix);
        fba = _mm_set1_epi32(static_cast<int>(s.fba));
        // Runs start a multiple of 4 pixels apart: lane j always sees dither column (x + j) & 3.
        dither = _mm_setr_epi32(ditherRow[x & 3], ditherRow[(x + 1) & 3], ditherRow[(x + 2) & 3],
                                ditherRow[(x + 3) & 3]);
        blend = s.blend;
        pabe = s.pabe;
        ditherOn = c_frame16 && s.dither;
        clamp = s.colourClamp && (s.blend || ditherOn);
        wrap = !s.colourClamp;
        frame24 = s.frame24;
        blendC = s.blendC;
    }

    GS_PIXEL_INLINE void Run(const int* r, const int* g, const int* b, const int* a, const uint32_t* old,
                             int n, uint32_t* values) const
    {
        using namespace lanes;
        for (int k = 0; k < n; k += 4)
            Store(values + k, Group(Load(r + k), Load(g + k), Load(b + k), Load(a + k), Load(old + k)));
    }

    // The values of four pixels.
    GS_PIXEL_INLINE __m128i Group(__m128i vr, __m128i vg, __m128i vb, const __m128i va, const __m128i o) const
    {
        using namespace lanes;
        const __m128i byte = _mm_set1_epi32(0xFF);
        const __m128i zero = _mm_setzero_si128();
        {
            if (blend)
            {
                __m128i dr, dg, db, da;
                if constexpr (c_frame16)
                {
                    dr = _mm_slli_epi32(_mm_and_si128(o, _mm_set1_epi32(0x1F)), 3);
                    dg = _mm_and_si128(_mm_srli_epi32(o, 2), _mm_set1_epi32(0xF8));
                    db = _mm_and_si128(_mm_srli_epi32(o, 7), _mm_set1_epi32(0xF8));
                    da = _mm_and_si128(_mm_srli_epi32(o, 8), _mm_set1_epi32(0x80));
                }
                else
                {
                    dr = _mm_and_si128(o, byte);
                    dg = _mm_and_si128(_mm_srli_epi32(o, 8), byte);
                    db = _mm_and_si128(_mm_srli_epi32(o, 16), byte);
                    da = frame24 ? _mm_set1_epi32(0x80) : _mm_srli_epi32(o, 24);
                }
                const __m128i c = blendC == 0 ? va : (blendC == 1 ? da : fix);
                // (A - B) C >> 7 + D, A - B within +-255 and C within 0-255.
                auto mix = [&](__m128i s, __m128i d)
                {
                    const __m128i difference =
                        _mm_add_epi32(_mm_madd_epi16(s, source), _mm_madd_epi16(d, destination));
                    return _mm_add_epi32(
                        _mm_srai_epi32(_mm_madd_epi16(difference, c), 7),
                        _mm_add_epi32(_mm_and_si128(s, addSource), _mm_and_si128(d, addDestination)));
                };
                const __m128i br = mix(vr, dr), bg = mix(vg, dg), bb = mix(vb, db);
                if (pabe)
                {
                    const __m128i on =
                        _mm_cmpeq_epi32(_mm_and_si128(va, _mm_set1_epi32(0x80)), _mm_set1_epi32(0x80));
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
                vr = _mm_add_epi32(vr, dither);
                vg = _mm_add_epi32(vg, dither);
                vb = _mm_add_epi32(vb, dither);
            }
            if (clamp)
            {
                vr = Max(Min(vr, byte), zero);
                vg = Max(Min(vg, byte), zero);
                vb = Max(Min(vb, byte), zero);
            }
            else if (wrap)
            {
                vr = _mm_and_si128(vr, byte);
                vg = _mm_and_si128(vg, byte);
                vb = _mm_and_si128(vb, byte);
            }
            const __m128i alpha = _mm_or_si128(va, fba);
            __m128i value;
            if constexpr (c_frame16)
                value = _mm_or_si128(
                    _mm_or_si128(_mm_srli_epi32(vr, 3), _mm_slli_epi32(_mm_srli_epi32(vg, 3), 5)),
                    _mm_or_si128(_mm_slli_epi32(_mm_srli_epi32(vb, 3), 10),
                                 _mm_slli_epi32(_mm_and_si128(alpha, _mm_set1_epi32(0x80)), 8)));
            else
                value = _mm_or_si128(_mm_or_si128(vr, _mm_slli_epi32(vg, 8)),
                                     _mm_or_si128(_mm_slli_epi32(vb, 16), _mm_slli_epi32(alpha, 24)));
            return value;
        }
    }
#else
    const gsPixelState& state;
    const int8_t* ditherRow;
    uint32_t x;

    FrameLanes(const gsPixelState& s, const int8_t* row, uint32_t column)
        : state(s), ditherRow(row), x(column)
    {
    }

    GS_PIXEL_INLINE void Run(const int* r, const int* g, const int* b, const int* a, const uint32_t* old,
                             int n, uint32_t* values) const
    {
        for (int k = 0; k < n; ++k)
            values[k] = FramePixel<c_frame16>(state, r[k], g[k], b[k], a[k], old[k], ditherRow[(x + k) & 3]);
    }
#endif
};

// The whole parts (fixed + step k) >> 16 of a run, in 32 bits.
GS_PIXEL_INLINE void WholeRun(int64_t fixed, int64_t step, int n, int32_t* out)
{
#if defined(__SSE2__)
    // The whole part of fixed plus (fraction + k step) >> 16, the second in 32 bits while 16 steps stay
    // well inside them.
    constexpr int64_t c_stepLimit = int64_t{1} << 26;
    if (step > -c_stepLimit && step < c_stepLimit)
    {
        const int s = static_cast<int>(step);
        const __m128i whole = _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(fixed >> 16)));
        __m128i part = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(fixed & 0xFFFF)),
                                     _mm_setr_epi32(0, s, 2 * s, 3 * s));
        const __m128i four = _mm_set1_epi32(4 * s);
        for (int k = 0; k < n; k += 4)
        {
            lanes::Store(out + k, _mm_add_epi32(whole, _mm_srai_epi32(part, 16)));
            part = _mm_add_epi32(part, four);
        }
        return;
    }
#endif
    for (int k = 0; k < n; ++k)
        out[k] = static_cast<int32_t>((fixed + step * k) >> 16);
}

// The depth of each pixel of a run, clamped to the primitive's range; in.z moves past the run.
GS_PIXEL_INLINE void DepthRun(Interpolants& in, int n, uint32_t* zs)
{
    int64_t z = in.z;
    const int64_t last = z + in.dz * (n - 1);
    // Depth is linear along the run: inside the range at both ends, inside everywhere.
    if (std::min(z, last) >= (in.zLow << 16) - 0x8000 && std::max(z, last) < (in.zHigh << 16) + 0x8000)
    {
        WholeRun(z + 0x8000, in.dz, n, reinterpret_cast<int32_t*>(zs));
        z += in.dz * n;
    }
    else
    {
        for (int k = 0; k < n; ++k)
        {
            zs[k] = static_cast<uint32_t>(std::clamp((z + 0x8000) >> 16, in.zLow, in.zHigh));
            z += in.dz;
        }
    }
    in.z = z;
}

// One colour channel over a run: as Channel of fixed + step k for each pixel.
GS_PIXEL_INLINE void ChannelRun(int64_t fixed, int64_t step, int n, int* out)
{
    const int64_t last = fixed + step * (n - 1);
    if (std::min(fixed, last) >= 0 && std::max(fixed, last) < (256 << 16))
    {
#if defined(__SSE2__)
        // Within 0-2^24 at both ends, so in 32 bits all along; lanes past n hold garbage.
        const uint32_t s = static_cast<uint32_t>(step);
        __m128i value = _mm_add_epi32(
            _mm_set1_epi32(static_cast<int>(fixed)),
            _mm_setr_epi32(0, static_cast<int>(s), static_cast<int>(2 * s), static_cast<int>(3 * s)));
        const __m128i four = _mm_set1_epi32(static_cast<int>(4 * s));
        for (int k = 0; k < n; k += 4)
        {
            lanes::Store(out + k, _mm_srai_epi32(value, 16));
            value = _mm_add_epi32(value, four);
        }
#else
        for (int k = 0; k < n; ++k)
            out[k] = static_cast<int>((fixed + step * k) >> 16);
#endif
    }
    else
    {
        // Whole groups of four, as the lanes read them.
        for (int k = 0; k < ((n + 3) & ~3); ++k)
            out[k] = Channel(fixed + step * k);
    }
}

// The addresses of columns x to x + n - 1 of a row, four at a time where SSE2 is there: up to the next
// multiple of 4, from the columns past them (the tables have room), each an address in local memory.
GS_PIXEL_INLINE void AddressRun(const uint32_t* columns, uint32_t x, uint32_t row, uint32_t mask, int n,
                                uint32_t* addresses)
{
#if defined(__SSE2__)
    static_assert(gsBufferTables::c_columnPadding >= c_stagedRun - 1, "a run's groups stay in the tables");
    const __m128i rowPart = _mm_set1_epi32(static_cast<int>(row));
    const __m128i masks = _mm_set1_epi32(static_cast<int>(mask));
    for (int k = 0; k < n; k += 4)
        lanes::Store(addresses + k,
                     _mm_and_si128(_mm_add_epi32(lanes::Load(columns + x + k), rowPart), masks));
    // Lanes past the run read its last pixel again: a read past the span may land in memory another
    // drawing thread writes.
    for (int k = n; (k & 3) != 0; ++k)
        addresses[k] = addresses[n - 1];
#else
    for (int k = 0; k < n; ++k)
        addresses[k] = (columns[x + k] + row) & mask;
#endif
}

#if defined(__SSE2__)
// Four values of a buffer at four addresses.
template <typename T>
GS_PIXEL_INLINE __m128i GatherLanes(const T* buffer, const uint32_t* address)
{
    return _mm_setr_epi32(static_cast<int>(buffer[address[0]]), static_cast<int>(buffer[address[1]]),
                          static_cast<int>(buffer[address[2]]), static_cast<int>(buffer[address[3]]));
}
#endif

// The pixels of a run whose depth passes the test: z > stored, or z >= stored when equalPasses.
// stored receives the buffer's values (whole words) at the run's addresses.
template <typename T>
GS_PIXEL_INLINE uint32_t DepthPassesRun(const T* buffer, uint32_t storedMask, const uint32_t* zs,
                                        const uint32_t* zAddress, int n, bool equalPasses, uint32_t* stored)
{
#if defined(__SSE2__)
    // Unsigned comparisons as signed ones with the top bits flipped; lanes past n are left out.
    const __m128i flip = _mm_set1_epi32(static_cast<int>(0x80000000u));
    const __m128i mask = _mm_set1_epi32(static_cast<int>(storedMask));
    uint32_t pass = 0;
    for (int k = 0; k < n; k += 4)
    {
        const __m128i values = GatherLanes(buffer, zAddress + k);
        lanes::Store(stored + k, values);
        const __m128i z = _mm_xor_si128(lanes::Load(zs + k), flip);
        const __m128i s = _mm_xor_si128(_mm_and_si128(values, mask), flip);
        const __m128i passes =
            equalPasses ? _mm_xor_si128(_mm_cmplt_epi32(z, s), _mm_set1_epi32(-1)) : _mm_cmpgt_epi32(z, s);
        pass |= static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(passes))) << k;
    }
    return pass & ((1u << n) - 1);
#else
    for (int k = 0; k < n; ++k)
        stored[k] = buffer[zAddress[k]];
    uint32_t pass = 0;
    for (int k = 0; k < n; ++k)
        pass |= static_cast<uint32_t>(static_cast<uint64_t>(zs[k]) + (equalPasses ? 1 : 0) >
                                      static_cast<uint64_t>(stored[k] & storedMask))
                << k;
    return pass;
#endif
}

// Lanes set where the bits of mask are, four from bit k.
#if defined(__SSE2__)
GS_PIXEL_INLINE __m128i BitLanes(uint32_t mask, int k)
{
    const __m128i bits = _mm_setr_epi32(1, 2, 4, 8);
    return _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(static_cast<int>(mask >> k)), bits), bits);
}
#endif

// The depth writes of a run whose stored values were read for the test: the pixels in write take
// their depth (24-bit depth keeps the word's top byte), the others write back what was there.
GS_PIXEL_INLINE void DepthWrites(const gsPixelState& s, const uint32_t* zs, const uint32_t* stored,
                                 const uint32_t* zAddress, uint32_t write, int n)
{
    uint32_t values[c_stagedRun];
#if defined(__SSE2__)
    const __m128i high = _mm_set1_epi32(s.z16 ? 0 : (s.z24 ? static_cast<int>(0xFF000000u) : 0));
    for (int k = 0; k < n; k += 4)
    {
        const __m128i old = lanes::Load(stored + k);
        const __m128i value = _mm_or_si128(_mm_and_si128(old, high), lanes::Load(zs + k));
        lanes::Store(values + k, lanes::Select(BitLanes(write, k), value, old));
    }
#else
    const uint32_t high = s.z16 ? 0 : (s.z24 ? 0xFF000000u : 0);
    for (int k = 0; k < n; ++k)
        values[k] = (write >> k & 1) != 0 ? (stored[k] & high) | zs[k] : stored[k];
#endif
    if (s.z16)
        for (int k = 0; k < n; ++k)
            s.halves[zAddress[k]] = static_cast<uint16_t>(values[k]);
    else
        for (int k = 0; k < n; ++k)
            s.words[zAddress[k]] = values[k];
}

// The depth writes of a run without a depth test: the pixels in write take their depth, the others
// write back what is there.
GS_PIXEL_INLINE void UntestedDepthWrites(const gsPixelState& s, const uint32_t* zs, const uint32_t* zAddress,
                                         uint32_t write, int n)
{
    if (s.z16)
        for (int k = 0; k < n; ++k)
        {
            const uint16_t stored = s.halves[zAddress[k]];
            s.halves[zAddress[k]] = (write >> k & 1) != 0 ? static_cast<uint16_t>(zs[k]) : stored;
        }
    else
    {
        const uint32_t high = s.z24 ? 0xFF000000u : 0;
        for (int k = 0; k < n; ++k)
        {
            const uint32_t stored = s.words[zAddress[k]];
            s.words[zAddress[k]] = (write >> k & 1) != 0 ? (stored & high) | zs[k] : stored;
        }
    }
}

// What the staged spans of a primitive take of its state, the same for every row.
template <bool c_frame16>
struct StagedConstants
{
    bool failFrame = true, failZ = true;
    uint32_t failKeep = 0;
    bool failWrites = false;
    // What a pixel failing the alpha test leaves out.
    bool zFails = true, frameFails = true, keepAlphaOn = false;
#if defined(__SSE2__)
    FrameLanes<c_frame16> frame;
    __m128i dithers[4][4]; // by row and first column, each & 3

    explicit StagedConstants(const gsPixelState& s) : frame(s, s.ditherMatrix[0], 0)
    {
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
            {
                const int8_t* d = s.ditherMatrix[row];
                dithers[row][column] =
                    _mm_setr_epi32(d[column], d[(column + 1) & 3], d[(column + 2) & 3], d[(column + 3) & 3]);
            }
        Set(s);
    }
#else
    explicit StagedConstants(const gsPixelState& s)
    {
        Set(s);
    }
#endif

private:
    void Set(const gsPixelState& s)
    {
        failWrites = s.template AlphaFailWrites<c_frame16>(failFrame, failZ, failKeep);
        zFails = !failWrites || !failZ;
        frameFails = !failWrites || !failFrame;
        keepAlphaOn = failWrites && failKeep != 0;
    }
};

// The pixels [left, right) of row y in runs of c_run, each stage over the whole run: depth and its
// test, texture coordinates (STQ divided per pixel), colour, texels and the texture function, fog, the
// alpha test, then the depth writes and the frame writes of the pixels left. Only for primitives
// whose frame, depth and texture lie apart in memory, so that no pixel's writes reach what another
// pixel of the run reads; the results are those of one pixel after another.
template <int c_texture, bool c_frame16>
GS_PIXEL_INLINE void StagedSpan(const gsPixelState& s, const StagedConstants<c_frame16>& constants,
                                TexelRun texelRun, Interpolants& in, int64_t left, int64_t right, uint32_t y)
{
    constexpr int c_run = c_stagedRun;
    uint32_t* const words = s.words;
    uint16_t* const halves = s.halves;
    const uint32_t frameRow = s.frameRows[y];
    const bool zUsed = s.zTest || s.zWrite;
    const uint32_t depthRow = zUsed ? s.depthRows[y] : 0;
    const bool failFrame = constants.failFrame, failZ = constants.failZ;
    const uint32_t failKeep = constants.failKeep;
    const bool failWrites = constants.failWrites;
    const uint32_t keep = s.frameMask;
    const bool equalPasses = !s.zGreater;
#if defined(__SSE2__)
    const bool zFails = constants.zFails, frameFails = constants.frameFails;
    // Runs start a multiple of 4 pixels apart: lane j always sees dither column (left + j) & 3.
    FrameLanes<c_frame16> frame = constants.frame;
    frame.dither = constants.dithers[y & 3][left & 3];
#else
    const FrameLanes<c_frame16> frame(s, s.ditherMatrix[y & 3], static_cast<uint32_t>(left));
#endif

    // Lanes past a run's end or not live are computed too: every entry holds a value.
    uint32_t zs[c_run], zAddress[c_run], zStored[c_run], texels[c_run] = {}, frameAddress[c_run], old[c_run],
                                                         values[c_run];
    int32_t us[c_run], vs[c_run];
    int r[c_run], g[c_run], b[c_run], a[c_run];
#if defined(__SSE2__)
    // The groups of a run from their colour lanes to the frame values, merged with the frame's
    // values under the masks; returns the live pixels that fail the alpha test.
    const bool keepAlphaOn = constants.keepAlphaOn;
    auto shadeGroups = [&](auto tfx, uint32_t live, int n) -> uint32_t
    {
        using namespace lanes;
        const __m128i ref = _mm_set1_epi32(s.alphaRef);
        const __m128i keepLanes = _mm_set1_epi32(static_cast<int>(keep));
        const __m128i failKeepLanes = _mm_set1_epi32(static_cast<int>(keepAlphaOn ? failKeep : 0));
        const __m128i frameFailLanes = _mm_set1_epi32(frameFails ? -1 : 0);
        uint32_t failedBits = 0;
        for (int k = 0; k < n; k += 4)
        {
            __m128i vr = Load(r + k), vg = Load(g + k), vb = Load(b + k), va = Load(a + k);
            if constexpr (decltype(tfx)::value >= 0)
                TextureGroup<decltype(tfx)::value>(s.tcc, vr, vg, vb, va, Load(texels + k));
            const __m128i liveLanes = BitLanes(live, k);
            __m128i failedLanes = _mm_setzero_si128();
            if (s.alphaTest != 1)
                failedLanes = _mm_andnot_si128(AlphaPassGroup(s.alphaTest, ref, va), liveLanes);
            failedBits |= static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(failedLanes))) << k;
            const __m128i o =
                c_frame16 ? GatherLanes(halves, frameAddress + k) : GatherLanes(words, frameAddress + k);
            const __m128i value = frame.Group(vr, vg, vb, va, o);
            // Bits kept: all of a pixel not written, else the frame mask and what AFAIL keeps.
            const __m128i written = _mm_andnot_si128(_mm_and_si128(failedLanes, frameFailLanes), liveLanes);
            const __m128i kept =
                _mm_or_si128(_mm_or_si128(_mm_andnot_si128(written, _mm_set1_epi32(-1)), keepLanes),
                             _mm_and_si128(failedLanes, failKeepLanes));
            Store(values + k, _mm_or_si128(_mm_andnot_si128(kept, value), _mm_and_si128(o, kept)));
        }
        return failedBits & live;
    };
#endif
    for (int64_t x0 = left; x0 < right; x0 += c_run)
    {
        const int n = static_cast<int>(std::min<int64_t>(c_run, right - x0));
        const uint32_t x = static_cast<uint32_t>(x0);
        uint32_t live = (1u << n) - 1;
        if (zUsed)
        {
            DepthRun(in, n, zs);
            AddressRun(s.depthColumns, x, depthRow, s.depthAddressMask, n, zAddress);
            if (s.zTest)
            {
                if (s.z16)
                    live &= DepthPassesRun(halves, 0xFFFFu, zs, zAddress, n, equalPasses, zStored);
                else
                    live &= DepthPassesRun(words, s.z24 ? 0xFFFFFFu : 0xFFFFFFFFu, zs, zAddress, n,
                                           equalPasses, zStored);
            }
        }
        else
        {
            in.z += in.dz * n;
        }

        // Texture coordinates.
        if constexpr (c_texture == c_stq)
        {
            if (live != 0)
                StqCoordinates(in, n, s.textureWidth16, s.textureHeight16, us, vs);
            else
                StqSkip(in, n);
        }
        else if constexpr (c_texture == c_uv)
        {
            WholeRun(in.u, in.du, n, us);
            WholeRun(in.v, in.dv, n, vs);
            in.u += in.du * n;
            in.v += in.dv * n;
        }
        if (live == 0)
        {
            in.r += in.dr * n;
            in.g += in.dg * n;
            in.b += in.db * n;
            in.a += in.da * n;
            in.f += in.df * n;
            continue;
        }

        // Colour (flat colour has zero steps), texture and fog.
        ChannelRun(in.r, in.dr, n, r);
        ChannelRun(in.g, in.dg, n, g);
        ChannelRun(in.b, in.db, n, b);
        ChannelRun(in.a, in.da, n, a);
        if constexpr (c_texture != c_noTexture)
            texelRun(s.texture, us, vs, live, texels);
#if defined(__SSE2__)
        if (!s.fog)
        {
            // Without fog, four pixels at a time from their colour to their frame value in registers.
            AddressRun(s.frameColumns, x, frameRow, s.frameAddressMask, n, frameAddress);
            uint32_t failed = 0;
            switch (c_texture == c_noTexture ? -1 : s.tfx)
            {
            case 0:
                failed = shadeGroups(std::integral_constant<int, 0>{}, live, n);
                break;
            case 1:
                failed = shadeGroups(std::integral_constant<int, 1>{}, live, n);
                break;
            case 2:
                failed = shadeGroups(std::integral_constant<int, 2>{}, live, n);
                break;
            case 3:
                failed = shadeGroups(std::integral_constant<int, 3>{}, live, n);
                break;
            default:
                failed = shadeGroups(std::integral_constant<int, -1>{}, live, n);
                break;
            }
            in.r += in.dr * n;
            in.g += in.dg * n;
            in.b += in.db * n;
            in.a += in.da * n;
            in.f += in.df * n;
            const uint32_t writeZ = s.zWrite ? live & ~(zFails ? failed : 0) : 0;
            const uint32_t writeFrame = live & ~(frameFails ? failed : 0);
            if (writeZ != 0 && s.zTest)
                DepthWrites(s, zs, zStored, zAddress, writeZ, n);
            else if (writeZ != 0)
                UntestedDepthWrites(s, zs, zAddress, writeZ, n);
            if (writeFrame != 0)
            {
                for (int k = 0; k < n; ++k)
                {
                    if constexpr (c_frame16)
                        halves[frameAddress[k]] = static_cast<uint16_t>(values[k]);
                    else
                        words[frameAddress[k]] = values[k];
                }
            }
            continue;
        }
#endif
        if constexpr (c_texture != c_noTexture)
        {
            switch (s.tfx)
            {
            case 0:
                TextureFunctionLanes<0>(s, r, g, b, a, texels, live, n);
                break;
            case 1:
                TextureFunctionLanes<1>(s, r, g, b, a, texels, live, n);
                break;
            case 2:
                TextureFunctionLanes<2>(s, r, g, b, a, texels, live, n);
                break;
            default:
                TextureFunctionLanes<3>(s, r, g, b, a, texels, live, n);
                break;
            }
        }
        if (s.fog)
        {
            for (uint32_t m = live; m != 0; m &= m - 1)
            {
                const int k = __builtin_ctz(m);
                s.Fog(r[k], g[k], b[k], Channel(in.f + in.df * k));
            }
        }
        in.r += in.dr * n;
        in.g += in.dg * n;
        in.b += in.db * n;
        in.a += in.da * n;
        in.f += in.df * n;

        // The alpha test decides what is written.
        uint32_t writeZ = s.zWrite ? live : 0;
        uint32_t writeFrame = live;
        uint32_t keepAlpha = 0;
        if (s.alphaTest != 1)
        {
            const uint32_t failed = AlphaFailuresLanes(s, a, live, n);
            if (!failWrites)
            {
                writeZ &= ~failed;
                writeFrame &= ~failed;
            }
            else
            {
                if (!failZ)
                    writeZ &= ~failed;
                if (!failFrame)
                    writeFrame &= ~failed;
                keepAlpha = failKeep != 0 ? failed : 0;
            }
        }
        // Writes without branches on the masks: a pixel left out writes back what it read.
        if (writeZ != 0 && s.zTest)
        {
            // The values the test read are still there: nothing else of the run writes the depth.
            DepthWrites(s, zs, zStored, zAddress, writeZ, n);
        }
        else if (writeZ != 0)
        {
            UntestedDepthWrites(s, zs, zAddress, writeZ, n);
        }
        if (writeFrame == 0)
            continue;
        AddressRun(s.frameColumns, x, frameRow, s.frameAddressMask, n, frameAddress);
#if defined(__SSE2__)
        for (int k = 0; k < n; k += 4)
            lanes::Store(old + k, c_frame16 ? GatherLanes(halves, frameAddress + k)
                                            : GatherLanes(words, frameAddress + k));
#else
        for (int k = 0; k < n; ++k)
            old[k] = c_frame16 ? halves[frameAddress[k]] : words[frameAddress[k]];
#endif
        frame.Run(r, g, b, a, old, n, values);
#if defined(__SSE2__)
        {
            const __m128i keepLanes = _mm_set1_epi32(static_cast<int>(keep));
            const __m128i failKeepLanes = _mm_set1_epi32(static_cast<int>(failKeep));
            for (int k = 0; k < n; k += 4)
            {
                // Bits kept: all of a pixel not written, else the frame mask and what AFAIL keeps.
                const __m128i kept = _mm_or_si128(
                    _mm_or_si128(_mm_andnot_si128(BitLanes(writeFrame, k), _mm_set1_epi32(-1)), keepLanes),
                    _mm_and_si128(BitLanes(keepAlpha, k), failKeepLanes));
                lanes::Store(values + k, _mm_or_si128(_mm_andnot_si128(kept, lanes::Load(values + k)),
                                                      _mm_and_si128(lanes::Load(old + k), kept)));
            }
        }
        for (int k = 0; k < n; ++k)
        {
            if constexpr (c_frame16)
                halves[frameAddress[k]] = static_cast<uint16_t>(values[k]);
            else
                words[frameAddress[k]] = values[k];
        }
#else
        for (int k = 0; k < n; ++k)
        {
            const uint32_t kept =
                (writeFrame >> k & 1) == 0 ? 0xFFFFFFFFu : keep | ((keepAlpha >> k & 1) != 0 ? failKeep : 0);
            if constexpr (c_frame16)
                halves[frameAddress[k]] = static_cast<uint16_t>((values[k] & ~kept) | (old[k] & kept));
            else
                words[frameAddress[k]] = (values[k] & ~kept) | (old[k] & kept);
        }
#endif
    }
}

// The AVX2 lanes' share of StagedConstants, with the steps of the primitive's attributes
// (GS_RasterSpansWide.h).
template <bool c_frame16>
struct WideConstants;

#if GS_SPANS_WIDE
// StagedSpan in the AVX2 lanes for primitives without fog (GS_RasterSpansWide.h); c_texelsInSpan for
// bilinear texels fetched in the span (Command::texelsInSpan).
template <int c_texture, bool c_frame16, bool c_texelsInSpan>
GS_WIDE_TARGET void StagedSpanWide(const gsPixelState& s, const StagedConstants<c_frame16>& constants,
                                   const WideConstants<c_frame16>& lanes, TexelRun texelGroup,
                                   Interpolants& in, int64_t left, int64_t right, uint32_t y);
// StagedSpanWide in the AVX-512 lanes (GS_RasterSpansWider.h): over 32-bit frames, and over 16-bit ones with
// the texels fetched in the span.
template <int c_texture, bool c_frame16, bool c_texelsInSpan>
GS_WIDER_TARGET void StagedSpanWider(const gsPixelState& s, const StagedConstants<c_frame16>& constants,
                                     const WideConstants<c_frame16>& lanes, TexelRun texelGroup,
                                     Interpolants& in, int64_t left, int64_t right, uint32_t y);
#endif

// The triangle and sprite loops (GS_RasterSpansTriangle.h, GS_RasterSpansSprite.h), by texture mode
// and frame pixel size, in the baseline lanes and the AVX2 ones: each instance is built in a file of
// its own, as together they take long to compile.
template <int c_texture, bool c_frame16>
uint64_t TriangleRows(const Command& command, const Band& band);
template <int c_texture, bool c_frame16>
GS_WIDE_TARGET uint64_t TriangleRowsWide(const Command& command, const Band& band);
template <int c_texture, bool c_frame16>
uint64_t NarrowTriangleRows(const Command& command, const Band& band);
template <int c_texture, bool c_frame16>
uint64_t SpriteRows(const Command& command, const Band& band);
template <int c_texture, bool c_frame16>
GS_WIDE_TARGET uint64_t SpriteRowsWide(const Command& command, const Band& band);

// A span drawn staged when the primitive allows it, else one pixel after another; c_wide in the AVX2
// loops, whose constants are wideConstants, and wider in the AVX-512 ones where the frame is 32-bit or the
// texels come in the span.
template <int c_texture, bool c_frame16, bool c_wide>
GS_PIXEL_INLINE void Span(const Command& command, const gsPixelState& s,
                          const StagedConstants<c_frame16>& constants,
                          const WideConstants<c_frame16>* wideConstants, Interpolants& in, int64_t left,
                          int64_t right, uint32_t y, bool wider)
{
    (void)wideConstants;
    (void)wider;
    if (command.staged)
    {
#if GS_SPANS_WIDE && defined(__SSE2__)
        if constexpr (c_wide)
        {
            if (!s.fog)
            {
#if GS_SPANS_WIDER
                if constexpr (!c_frame16)
                {
                    if (wider)
                    {
                        if (c_texture != c_noTexture && command.texelsInSpan)
                            StagedSpanWider<c_texture, false, c_texture != c_noTexture>(
                                s, constants, *wideConstants, command.texelGroup, in, left, right, y);
                        else
                            StagedSpanWider<c_texture, false, false>(s, constants, *wideConstants,
                                                                     command.texelGroup, in, left, right, y);
                        return;
                    }
                }
                else if constexpr (c_texture != c_noTexture)
                {
                    if (wider && command.texelsInSpan)
                    {
                        StagedSpanWider<c_texture, true, true>(s, constants, *wideConstants, command.texelGroup,
                                                               in, left, right, y);
                        return;
                    }
                }
#endif
                if (c_texture != c_noTexture && command.texelsInSpan)
                    StagedSpanWide<c_texture, c_frame16, c_texture != c_noTexture>(
                        s, constants, *wideConstants, command.texelGroup, in, left, right, y);
                else
                    StagedSpanWide<c_texture, c_frame16, false>(s, constants, *wideConstants,
                                                                command.texelGroup, in, left, right, y);
                return;
            }
        }
#endif
        StagedSpan<c_texture, c_frame16>(s, constants, command.texelRun, in, left, right, y);
    }
    else
        SpanInOrder<c_texture, c_frame16>(s, command.texelAt, in, left, right, y, command.depthFirst);
}

} // namespace gsRaster
