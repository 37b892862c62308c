#include "platform/hw/gs/GS_Raster.h"

#include "platform/host/HOST_Settings.h"
#include "platform/hw/gs/GS_Report.h"
#include "platform/hw/gs/GS_Synthesizer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gsRaster
{
namespace
{

enum TextureMode
{
    c_noTexture = 0,
    c_stq = 1,
    c_uv = 2,
};

// Attribute values at the current pixel and their steps to the next, colour, fog, depth and UV in
// 16.16 fixed point (UV in 1/16 texel), STQ in double.
struct Interpolants
{
    int64_t r = 0, g = 0, b = 0, a = 0, f = 0;
    int64_t dr = 0, dg = 0, db = 0, da = 0, df = 0;
    int64_t z = 0, dz = 0;
    int64_t u = 0, v = 0, du = 0, dv = 0;
    double s = 0, t = 0, q = 1, ds = 0, dt = 0, dq = 0;
    int64_t zLow = 0; // depth range of the primitive
    int64_t zHigh = 0;
};

int64_t FloorDiv(int64_t n, int64_t d) // d > 0
{
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

int64_t CeilDiv(int64_t n, int64_t d) // d > 0
{
    return -FloorDiv(-n, d);
}

int64_t Fixed(double value)
{
    constexpr double c_limit = 9.0e15;
    double scaled = value * 65536.0 + 0.5;
    if (!(scaled > -c_limit))
        return static_cast<int64_t>(-c_limit);
    if (!(scaled < c_limit))
        return static_cast<int64_t>(c_limit);
    int64_t i = static_cast<int64_t>(scaled);
    return static_cast<double>(i) > scaled ? i - 1 : i;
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

// TexelCoordinate of s / q x size and t / q x size for c_count pixels, two at a time where SSE2 is there:
// the same operations in the same order, so the same bits.
template <int c_count>
GS_PIXEL_INLINE void TexelCoordinates(const double* ss, const double* ts, const double* qs, double width16,
                                      double height16, int32_t* us, int32_t* vs)
{
#if defined(__SSE2__)
    static_assert(c_count % 2 == 0);
    const __m128d limit = _mm_set1_pd(1 << 30);
    const __m128d low = _mm_set1_pd(-(1 << 30));
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d width = _mm_set1_pd(width16);
    const __m128d height = _mm_set1_pd(height16);
    // max with the limit second takes the limit for NaN, as the scalar comparison does.
    auto floor = [&](__m128d c) -> __m128i
    {
        c = _mm_min_pd(_mm_max_pd(c, low), limit);
        const __m128i i = _mm_cvttpd_epi32(c);
        const __m128d above = _mm_cmpgt_pd(_mm_cvtepi32_pd(i), c);
        // The mask's low halves (-1 where the truncation rounded up) line up with the two results.
        return _mm_add_epi32(i, _mm_shuffle_epi32(_mm_castpd_si128(above), _MM_SHUFFLE(3, 3, 2, 0)));
    };
    for (int k = 0; k < c_count; k += 2)
    {
        const __m128d w = _mm_div_pd(one, _mm_loadu_pd(qs + k));
        const __m128i u = floor(_mm_mul_pd(_mm_mul_pd(_mm_loadu_pd(ss + k), w), width));
        const __m128i v = floor(_mm_mul_pd(_mm_mul_pd(_mm_loadu_pd(ts + k), w), height));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(us + k), u);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(vs + k), v);
    }
#else
    for (int k = 0; k < c_count; ++k)
    {
        const double w = 1.0 / qs[k];
        us[k] = TexelCoordinate(ss[k] * w * width16);
        vs[k] = TexelCoordinate(ts[k] * w * height16);
    }
#endif
}

GS_PIXEL_INLINE int Channel(int64_t fixed)
{
    return static_cast<int>(std::clamp<int64_t>(fixed >> 16, 0, 255));
}

bool RowMasked(int scanMask, int64_t y)
{
    return scanMask >= 2 && (y & 1) == (scanMask == 2 ? 0 : 1);
}

// The rows one thread draws: bands of 1 << shift rows dealt round count threads.
struct Band
{
    int count = 1;
    int index = 0;
    int shift = gsRasterizer::c_bandShift;

    bool Owns(int64_t y) const { return count == 1 || (y >> shift) % count == index; }
    // The first row at or after y (>= 0) that the thread draws.
    int64_t NextOwned(int64_t y) const
    {
        if (count == 1)
            return y;
        int64_t band = y >> shift;
        int64_t ahead = (index - band % count + count) % count;
        return ahead == 0 ? y : (band + ahead) << shift;
    }
};

// One pixel through the whole pipeline; lines and points draw this way.
template <bool c_gouraud, int c_texture, gsTexelFormat c_format>
GS_PIXEL_INLINE void Shade(const gsPixelState& state, const Interpolants& in, uint32_t x, uint32_t y)
{
    int r = Channel(in.r);
    int g = Channel(in.g);
    int b = Channel(in.b);
    int a = Channel(in.a);
    if constexpr (c_texture == c_stq)
    {
        double w = 1.0 / in.q;
        state.template Texture<c_format>(r, g, b, a, TexelCoordinate(in.s * w * state.textureWidth16),
                                         TexelCoordinate(in.t * w * state.textureHeight16));
    }
    else if constexpr (c_texture == c_uv)
    {
        state.template Texture<c_format>(r, g, b, a, static_cast<int32_t>(in.u >> 16),
                                         static_cast<int32_t>(in.v >> 16));
    }
    if (state.fog)
        state.Fog(r, g, b, Channel(in.f));
    int64_t z = std::clamp((in.z + 0x8000) >> 16, in.zLow, in.zHigh);
    state.Output(x, y, r, g, b, a, static_cast<uint32_t>(z));
}

template <bool c_gouraud, int c_texture>
GS_PIXEL_INLINE void Step(Interpolants& in)
{
    if constexpr (c_gouraud)
    {
        in.r += in.dr;
        in.g += in.dg;
        in.b += in.db;
        in.a += in.da;
        in.f += in.df;
    }
    in.z += in.dz;
    if constexpr (c_texture == c_stq)
    {
        in.s += in.ds;
        in.t += in.dt;
        in.q += in.dq;
    }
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
        if constexpr (c_frame16)
        {
            dr = static_cast<int>((old & 0x1F) << 3);
            dg = static_cast<int>((old >> 2) & 0xF8);
            db = static_cast<int>((old >> 7) & 0xF8);
            da = (old & 0x8000) != 0 ? 0x80 : 0;
        }
        else
        {
            dr = static_cast<int>(old & 0xFF);
            dg = static_cast<int>((old >> 8) & 0xFF);
            db = static_cast<int>((old >> 16) & 0xFF);
            da = s.frame24 ? 0x80 : static_cast<int>(old >> 24);
        }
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

// One pixel of a span, the pipeline in the hardware's order but with the depth and destination alpha
// tests first: a pixel that fails them writes nothing whatever its texel, so it is not sampled. With
// depthTested the caller has passed the depth test already. The address parts of the row come from
// the caller.
template <int c_texture, gsTexelFormat c_format, bool c_bilinear, bool c_frame16>
GS_PIXEL_INLINE void SpanPixel(const gsPixelState& s, const Interpolants& in, uint32_t x, uint32_t frameRow,
                               uint32_t depthRow, const int8_t* ditherRow, int32_t u, int32_t v,
                               bool depthTested)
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
        s.TextureFunction(r, g, b, a, s.texture.template Sample<c_format, c_bilinear>(u, v));
    if (s.fog)
        s.Fog(r, g, b, Channel(in.f));

    bool writeFrame = true;
    bool writeZ = s.zWrite;
    uint32_t keep = s.frameMask;
    if (s.alphaTest != 1 && !s.AlphaPasses(a) &&
        !s.template AlphaFailWrites<c_frame16>(writeFrame, writeZ, keep))
        return;
    if (writeZ)
    {
        if (s.z16)
            halves[zAddress] = static_cast<uint16_t>(z);
        else if (s.z24)
            words[zAddress] = (words[zAddress] & 0xFF000000u) | z;
        else
            words[zAddress] = z;
    }
    if (!writeFrame)
        return;

    uint32_t old = 0;
    if (s.blend || keep != 0)
        old = c_frame16 ? halves[frameAddress] : words[frameAddress];
    const uint32_t value = FramePixel<c_frame16>(s, r, g, b, a, old, ditherRow[x & 3]);
    if constexpr (c_frame16)
        halves[frameAddress] = static_cast<uint16_t>((value & ~keep) | (old & keep));
    else
        words[frameAddress] = (value & ~keep) | (old & keep);
}

// The pixels [left, right) of row y, a run of up to eight at a time: first the depth test of the run
// (when depthFirst: the frame cannot change the depth it reads), then STQ divided for the run, each
// pixel exactly as one at a time, then the pixels that passed.
template <bool c_gouraud, int c_texture, gsTexelFormat c_format, bool c_bilinear, bool c_frame16>
GS_PIXEL_INLINE void SpanInOrder(const gsPixelState& s, Interpolants& in, int64_t left, int64_t right,
                                 uint32_t y, bool depthFirst)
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
            double ss[c_run], ts[c_run], qs[c_run];
            double sv = in.s, tv = in.t, qv = in.q;
            for (int k = 0; k < c_run; ++k)
            {
                ss[k] = sv;
                ts[k] = tv;
                qs[k] = qv;
                sv += in.ds;
                tv += in.dt;
                qv += in.dq;
            }
            in.s = n < c_run ? ss[n] : sv;
            in.t = n < c_run ? ts[n] : tv;
            in.q = n < c_run ? qs[n] : qv;
            if (pass != 0)
                TexelCoordinates<c_run>(ss, ts, qs, s.textureWidth16, s.textureHeight16, us, vs);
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
                SpanPixel<c_texture, c_format, c_bilinear, c_frame16>(s, in, static_cast<uint32_t>(x0 + k),
                                                                      frameRow, depthRow, ditherRow, us[k],
                                                                      vs[k], pretest);
            }
            Step<c_gouraud, c_texture == c_stq ? c_noTexture : c_texture>(in);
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

// The depth of each pixel of a run, clamped to the primitive's range; in.z moves past the run.
GS_PIXEL_INLINE void DepthRun(Interpolants& in, int n, uint32_t* zs)
{
    int64_t z = in.z;
    const int64_t last = z + in.dz * (n - 1);
    // Depth is linear along the run: inside the range at both ends, inside everywhere.
    if (std::min(z, last) >= (in.zLow << 16) - 0x8000 && std::max(z, last) < (in.zHigh << 16) + 0x8000)
    {
        for (int k = 0; k < n; ++k)
        {
            zs[k] = static_cast<uint32_t>((z + 0x8000) >> 16);
            z += in.dz;
        }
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
        for (int k = 0; k < n; ++k)
            out[k] = static_cast<int>((fixed + step * k) >> 16);
    }
    else
    {
        for (int k = 0; k < n; ++k)
            out[k] = Channel(fixed + step * k);
    }
}

// The pixels of a run whose depth passes the test.
template <typename T>
GS_PIXEL_INLINE uint32_t DepthPassesRun(const T* buffer, uint32_t storedMask, const uint32_t* zs,
                                        const uint32_t* zAddress, int n, uint64_t equalPasses)
{
    uint32_t pass = 0;
    for (int k = 0; k < n; ++k)
        pass |= static_cast<uint32_t>(static_cast<uint64_t>(zs[k]) + equalPasses >
                                      static_cast<uint64_t>(buffer[zAddress[k]] & storedMask))
                << k;
    return pass;
}

// The pixels [left, right) of row y in runs of c_run, each stage over the whole run: depth and its
// test, texture coordinates (STQ divided per pixel), colour, texels and the texture function, fog, the
// alpha test, then the depth writes and the frame writes of the pixels left. Only for primitives
// whose frame, depth and texture lie apart in memory, so that no pixel's writes reach what another
// pixel of the run reads; the results are those of one pixel after another.
template <bool c_gouraud, int c_texture, gsTexelFormat c_format, bool c_bilinear, bool c_frame16>
GS_PIXEL_INLINE void StagedSpan(const gsPixelState& s, Interpolants& in, int64_t left, int64_t right,
                                uint32_t y)
{
    constexpr int c_run = 16;
    uint32_t* const words = s.words;
    uint16_t* const halves = s.halves;
    const uint32_t frameRow = s.frameRows[y];
    const bool zUsed = s.zTest || s.zWrite;
    const uint32_t depthRow = zUsed ? s.depthRows[y] : 0;
    const int8_t* ditherRow = s.ditherMatrix[y & 3];
    bool failFrame = true, failZ = true;
    uint32_t failKeep = 0;
    const bool failWrites = s.template AlphaFailWrites<c_frame16>(failFrame, failZ, failKeep);
    const uint32_t keep = s.frameMask;
    const bool readOld = s.blend || keep != 0 || failKeep != 0;
    const uint64_t equalPasses = s.zGreater ? 0 : 1;

    uint32_t zs[c_run], zAddress[c_run], texels[c_run];
    int32_t us[c_run], vs[c_run];
    int r[c_run], g[c_run], b[c_run], a[c_run];
    for (int64_t x0 = left; x0 < right; x0 += c_run)
    {
        const int n = static_cast<int>(std::min<int64_t>(c_run, right - x0));
        const uint32_t x = static_cast<uint32_t>(x0);
        uint32_t live = (1u << n) - 1;
        if (zUsed)
        {
            DepthRun(in, n, zs);
            for (int k = 0; k < n; ++k)
                zAddress[k] = (s.depthColumns[x + k] + depthRow) & s.depthAddressMask;
            if (s.zTest)
            {
                if (s.z16)
                    live &= DepthPassesRun(halves, 0xFFFFu, zs, zAddress, n, equalPasses);
                else
                    live &=
                        DepthPassesRun(words, s.z24 ? 0xFFFFFFu : 0xFFFFFFFFu, zs, zAddress, n, equalPasses);
            }
        }
        else
        {
            in.z += in.dz * n;
        }

        // Texture coordinates; STQ moves on exactly as one pixel at a time.
        if constexpr (c_texture == c_stq)
        {
            double ss[c_run], ts[c_run], qs[c_run];
            double sv = in.s, tv = in.t, qv = in.q;
            for (int k = 0; k < c_run; ++k)
            {
                ss[k] = sv;
                ts[k] = tv;
                qs[k] = qv;
                sv += in.ds;
                tv += in.dt;
                qv += in.dq;
            }
            in.s = n < c_run ? ss[n] : sv;
            in.t = n < c_run ? ts[n] : tv;
            in.q = n < c_run ? qs[n] : qv;
            if (live != 0)
                TexelCoordinates<c_run>(ss, ts, qs, s.textureWidth16, s.textureHeight16, us, vs);
        }
        else if constexpr (c_texture == c_uv)
        {
            for (int k = 0; k < n; ++k)
            {
                us[k] = static_cast<int32_t>((in.u + in.du * k) >> 16);
                vs[k] = static_cast<int32_t>((in.v + in.dv * k) >> 16);
            }
            in.u += in.du * n;
            in.v += in.dv * n;
        }
        if (live == 0)
        {
            if constexpr (c_gouraud)
            {
                in.r += in.dr * n;
                in.g += in.dg * n;
                in.b += in.db * n;
                in.a += in.da * n;
                in.f += in.df * n;
            }
            continue;
        }

        // Colour, texture and fog.
        if constexpr (c_gouraud)
        {
            ChannelRun(in.r, in.dr, n, r);
            ChannelRun(in.g, in.dg, n, g);
            ChannelRun(in.b, in.db, n, b);
            ChannelRun(in.a, in.da, n, a);
        }
        else
        {
            const int rc = Channel(in.r), gc = Channel(in.g), bc = Channel(in.b), ac = Channel(in.a);
            for (int k = 0; k < n; ++k)
            {
                r[k] = rc;
                g[k] = gc;
                b[k] = bc;
                a[k] = ac;
            }
        }
        if constexpr (c_texture != c_noTexture)
        {
            for (uint32_t m = live; m != 0; m &= m - 1)
            {
                const int k = __builtin_ctz(m);
                texels[k] = s.texture.template Sample<c_format, c_bilinear>(us[k], vs[k]);
            }
            switch (s.tfx)
            {
            case 0:
                TextureFunctionRun<0>(s, r, g, b, a, texels, live);
                break;
            case 1:
                TextureFunctionRun<1>(s, r, g, b, a, texels, live);
                break;
            case 2:
                TextureFunctionRun<2>(s, r, g, b, a, texels, live);
                break;
            default:
                TextureFunctionRun<3>(s, r, g, b, a, texels, live);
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
        if constexpr (c_gouraud)
        {
            in.r += in.dr * n;
            in.g += in.dg * n;
            in.b += in.db * n;
            in.a += in.da * n;
            in.f += in.df * n;
        }

        // The alpha test decides what is written.
        uint32_t writeZ = s.zWrite ? live : 0;
        uint32_t writeFrame = live;
        uint32_t keepAlpha = 0;
        if (s.alphaTest != 1)
        {
            const uint32_t failed = AlphaFailures(s, a, live);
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
        if (writeZ != 0)
        {
            if (s.z16)
                for (uint32_t m = writeZ; m != 0; m &= m - 1)
                {
                    const int k = __builtin_ctz(m);
                    halves[zAddress[k]] = static_cast<uint16_t>(zs[k]);
                }
            else if (s.z24)
                for (uint32_t m = writeZ; m != 0; m &= m - 1)
                {
                    const int k = __builtin_ctz(m);
                    words[zAddress[k]] = (words[zAddress[k]] & 0xFF000000u) | zs[k];
                }
            else
                for (uint32_t m = writeZ; m != 0; m &= m - 1)
                {
                    const int k = __builtin_ctz(m);
                    words[zAddress[k]] = zs[k];
                }
        }
        for (uint32_t m = writeFrame; m != 0; m &= m - 1)
        {
            const int k = __builtin_ctz(m);
            const uint32_t frameAddress = (s.frameColumns[x + k] + frameRow) & s.frameAddressMask;
            uint32_t old = 0;
            if (readOld)
                old = c_frame16 ? halves[frameAddress] : words[frameAddress];
            const uint32_t kept = keep | ((keepAlpha >> k & 1) != 0 ? failKeep : 0);
            const uint32_t value =
                FramePixel<c_frame16>(s, r[k], g[k], b[k], a[k], old, ditherRow[(x + k) & 3]);
            if constexpr (c_frame16)
                halves[frameAddress] = static_cast<uint16_t>((value & ~kept) | (old & kept));
            else
                words[frameAddress] = (value & ~kept) | (old & kept);
        }
    }
}

// A span drawn staged when the primitive allows it, else one pixel after another.
template <bool c_gouraud, int c_texture, gsTexelFormat c_format, bool c_bilinear, bool c_frame16>
GS_PIXEL_INLINE void Span(const gsPixelState& s, Interpolants& in, int64_t left, int64_t right, uint32_t y,
                          bool depthFirst, bool staged)
{
    if (staged)
        StagedSpan<c_gouraud, c_texture, c_format, c_bilinear, c_frame16>(s, in, left, right, y);
    else
        SpanInOrder<c_gouraud, c_texture, c_format, c_bilinear, c_frame16>(s, in, left, right, y, depthFirst);
}

// Calls f with the Gouraud flag, texture mode and texel format as compile-time constants.
template <bool c_gouraud, int c_texture, typename F>
void DispatchFormat(gsTexelFormat format, F&& f)
{
    if constexpr (c_texture == c_noTexture)
    {
        f.template operator()<c_gouraud, c_texture, gsTexelFormat::Colour32>();
    }
    else
    {
        switch (format)
        {
        case gsTexelFormat::Colour32:
            f.template operator()<c_gouraud, c_texture, gsTexelFormat::Colour32>();
            break;
        case gsTexelFormat::Colour24:
            f.template operator()<c_gouraud, c_texture, gsTexelFormat::Colour24>();
            break;
        case gsTexelFormat::Colour16:
            f.template operator()<c_gouraud, c_texture, gsTexelFormat::Colour16>();
            break;
        case gsTexelFormat::IndexHigh:
            f.template operator()<c_gouraud, c_texture, gsTexelFormat::IndexHigh>();
            break;
        case gsTexelFormat::Index8:
            f.template operator()<c_gouraud, c_texture, gsTexelFormat::Index8>();
            break;
        default:
            f.template operator()<c_gouraud, c_texture, gsTexelFormat::Index4>();
            break;
        }
    }
}

template <typename F>
void Dispatch(const gsPixelState& state, bool gouraud, int texture, F&& f)
{
    gsTexelFormat format = state.texture.format;
    if (gouraud)
    {
        if (texture == c_stq)
            DispatchFormat<true, c_stq>(format, f);
        else if (texture == c_uv)
            DispatchFormat<true, c_uv>(format, f);
        else
            DispatchFormat<true, c_noTexture>(format, f);
    }
    else
    {
        if (texture == c_stq)
            DispatchFormat<false, c_stq>(format, f);
        else if (texture == c_uv)
            DispatchFormat<false, c_uv>(format, f);
        else
            DispatchFormat<false, c_noTexture>(format, f);
    }
}

// Dispatch with the filter and the frame's pixel size as well, for the span loops.
template <typename F>
void DispatchSpan(const gsPixelState& state, bool gouraud, int texture, F&& f)
{
    Dispatch(state, gouraud, texture,
             [&]<bool c_gouraud, int c_texture, gsTexelFormat c_format>()
             {
                 const bool bilinear = c_texture != c_noTexture && state.texture.bilinear;
                 if (bilinear && state.frame16)
                     f.template operator()<c_gouraud, c_texture, c_format, true, true>();
                 else if (bilinear)
                     f.template operator()<c_gouraud, c_texture, c_format, true, false>();
                 else if (state.frame16)
                     f.template operator()<c_gouraud, c_texture, c_format, false, true>();
                 else
                     f.template operator()<c_gouraud, c_texture, c_format, false, false>();
             });
}

int TextureModeOf(const gsPixelState& state)
{
    return !state.textured ? c_noTexture : (state.fst ? c_uv : c_stq);
}

// A plane through three values over the triangle, in subpixels from the first vertex.
struct Plane
{
    double origin = 0;
    double dx = 0;
    double dy = 0;
    double At(double x, double y) const { return origin + x * dx + y * dy; }
};

// The exclusive bound of an edge along a row as ceil(N / D), stepped from row to row without division.
struct EdgeStepper
{
    int64_t quotient = 0;
    int64_t remainder = 0; // quotient x D - N, in [0, D)
    int64_t divisor = 1;
    int64_t stepQuotient = 0;
    int64_t stepRemainder = 0;

    void Start(int64_t n, int64_t d, int64_t rowStep)
    {
        divisor = d;
        quotient = CeilDiv(n, d);
        remainder = quotient * d - n;
        stepQuotient = FloorDiv(rowStep, d);
        stepRemainder = rowStep - stepQuotient * d;
    }
    void Next()
    {
        quotient += stepQuotient;
        remainder -= stepRemainder;
        if (remainder < 0)
        {
            remainder += divisor;
            ++quotient;
        }
    }
    // rows steps of Next at once.
    void Skip(int64_t rows)
    {
        quotient += stepQuotient * rows;
        remainder -= stepRemainder * rows;
        if (remainder < 0)
        {
            int64_t carry = CeilDiv(-remainder, divisor);
            remainder += carry * divisor;
            quotient += carry;
        }
    }
};

struct TriangleSetup
{
    int64_t rowFirst = 0, rowLast = 0, columnFirst = 0, columnEnd = 0;
    EdgeStepper lefts[3], rights[3];
    int leftCount = 0, rightCount = 0;
    Plane planes[9];        // r, g, b, a, fog, z, then s, t, q or u, v
    int64_t x0 = 0, y0 = 0; // first vertex, subpixels
    Interpolants in;        // flat colour, per-pixel steps and depth range
};

struct SpriteSetup
{
    int64_t left = 0, right = 0, top = 0, bottom = 0;
    int64_t y0 = 0;
    double v0 = 0, dvPerSubpixel = 0;
    Interpolants in; // colour, depth, u at the left column and its step
};

struct LineSetup
{
    bool xMajor = true;
    int64_t first = 0, end = 0, direction = 1;
    int64_t m0 = 0, n0 = 0, n1 = 0, length = 0;
    Interpolants in; // at the first pixel, stepped per pixel
};

struct PointSetup
{
    uint32_t x = 0, y = 0;
    Interpolants in;
};

} // namespace

// One primitive ready to draw: its pipeline state, its setup and the loop that draws it, with the
// rectangle of pixels it may touch and whether its texture rows follow its own rows.
struct Command
{
    uint64_t (*draw)(const Command& command, const Band& band) = nullptr;
    gsPixelState state;
    TriangleSetup triangle;
    SpriteSetup sprite;
    LineSetup line;
    PointSetup point;
    int64_t rowFirst = 0, rowLast = 0, columnFirst = 0, columnLast = 0;
    bool rowLocalTexture = false;
    int64_t texelColumnFirst = 0, texelColumnLast = 0;
    bool depthFirst = false; // depth tests may run ahead of the frame writes
    bool staged = false;     // frame, depth and texture apart: spans may be drawn stage by stage
    uint32_t clut[512];      // the table as it was when the primitive was queued
    int bandShift = gsRasterizer::c_bandShift; // rows of the bands the threads draw it in
};

namespace
{

template <bool c_gouraud, int c_texture, gsTexelFormat c_format, bool c_bilinear, bool c_frame16>
uint64_t TriangleRows(const Command& command, const Band& band)
{
    const TriangleSetup& t = command.triangle;
    int64_t y = band.NextOwned(t.rowFirst);
    if (y > t.rowLast)
        return 0;
    const gsPixelState state = command.state;
    EdgeStepper lefts[3], rights[3];
    for (int i = 0; i < t.leftCount; ++i)
    {
        lefts[i] = t.lefts[i];
        lefts[i].Skip(y - t.rowFirst);
    }
    for (int i = 0; i < t.rightCount; ++i)
    {
        rights[i] = t.rights[i];
        rights[i].Skip(y - t.rowFirst);
    }
    Interpolants in = t.in;
    const Plane* planes = t.planes;
    uint64_t pixels = 0;
    for (;;)
    {
        int64_t left = t.columnFirst;
        int64_t right = t.columnEnd;
        for (int i = 0; i < t.leftCount; ++i)
        {
            left = std::max(left, lefts[i].quotient);
            lefts[i].Next();
        }
        for (int i = 0; i < t.rightCount; ++i)
        {
            right = std::min(right, rights[i].quotient);
            rights[i].Next();
        }
        if (left < right && !RowMasked(state.scanMask, y))
        {
            double px = static_cast<double>(left * 16 - t.x0);
            double py = static_cast<double>(y * 16 - t.y0);
            if constexpr (c_gouraud)
            {
                in.r = Fixed(planes[0].At(px, py));
                in.g = Fixed(planes[1].At(px, py));
                in.b = Fixed(planes[2].At(px, py));
                in.a = Fixed(planes[3].At(px, py));
                in.f = Fixed(planes[4].At(px, py));
            }
            in.z = Fixed(planes[5].At(px, py));
            if constexpr (c_texture == c_stq)
            {
                in.s = planes[6].At(px, py);
                in.t = planes[7].At(px, py);
                in.q = planes[8].At(px, py);
            }
            else if constexpr (c_texture == c_uv)
            {
                in.u = Fixed(planes[6].At(px, py));
                in.v = Fixed(planes[7].At(px, py));
            }
            Span<c_gouraud, c_texture, c_format, c_bilinear, c_frame16>(
                state, in, left, right, static_cast<uint32_t>(y), command.depthFirst, command.staged);
            pixels += static_cast<uint64_t>(right - left);
        }
        if (++y > t.rowLast)
            break;
        if (!band.Owns(y))
        {
            int64_t next = band.NextOwned(y);
            if (next > t.rowLast)
                break;
            for (int i = 0; i < t.leftCount; ++i)
                lefts[i].Skip(next - y);
            for (int i = 0; i < t.rightCount; ++i)
                rights[i].Skip(next - y);
            y = next;
        }
    }
    return pixels;
}

template <int c_texture, gsTexelFormat c_format, bool c_bilinear, bool c_frame16>
uint64_t SpriteRows(const Command& command, const Band& band)
{
    const SpriteSetup& sprite = command.sprite;
    const gsPixelState state = command.state;
    Interpolants in = sprite.in;
    const int64_t uStart = in.u;
    uint64_t pixels = 0;
    for (int64_t y = band.NextOwned(sprite.top); y < sprite.bottom;)
    {
        if (!RowMasked(state.scanMask, y))
        {
            in.u = uStart;
            in.v = Fixed(sprite.v0 + static_cast<double>(y * 16 - sprite.y0) * sprite.dvPerSubpixel);
            Span<false, c_texture, c_format, c_bilinear, c_frame16>(state, in, sprite.left, sprite.right,
                                                                    static_cast<uint32_t>(y),
                                                                    command.depthFirst, command.staged);
            pixels += static_cast<uint64_t>(sprite.right - sprite.left);
        }
        ++y;
        if (!band.Owns(y))
            y = band.NextOwned(y);
    }
    return pixels;
}

// An untextured sprite without blending or tests on the buffers: one colour a dither column, written
// in the pipeline's order (depth, then frame).
template <bool c_frame16>
uint64_t SpriteFill(const Command& command, const Band& band)
{
    const SpriteSetup& sprite = command.sprite;
    const gsPixelState s = command.state;
    const uint32_t z = Depth(sprite.in);
    int r = Channel(sprite.in.r);
    int g = Channel(sprite.in.g);
    int b = Channel(sprite.in.b);
    const int a = Channel(sprite.in.a);
    if (s.fog)
        s.Fog(r, g, b, Channel(sprite.in.f));
    bool writeFrame = true;
    bool writeZ = s.zWrite;
    uint32_t keep = s.frameMask;
    if (s.alphaTest != 1 && !s.AlphaPasses(a) &&
        !s.template AlphaFailWrites<c_frame16>(writeFrame, writeZ, keep))
        writeFrame = writeZ = false;
    uint32_t* const words = s.words;
    uint16_t* const halves = s.halves;
    uint64_t pixels = 0;
    for (int64_t y = band.NextOwned(sprite.top); y < sprite.bottom;)
    {
        if (!RowMasked(s.scanMask, y))
        {
            pixels += static_cast<uint64_t>(sprite.right - sprite.left);
            const uint32_t row = static_cast<uint32_t>(y);
            const uint32_t frameRow = s.frameRows[row];
            const uint32_t depthRow = writeZ ? s.depthRows[row] : 0;
            uint32_t values[4];
            for (int d = 0; d < 4; ++d)
                values[d] = FramePixel<c_frame16>(s, r, g, b, a, 0, s.ditherMatrix[row & 3][d]);
            for (int64_t column = sprite.left; column < sprite.right && (writeZ || writeFrame); ++column)
            {
                const uint32_t x = static_cast<uint32_t>(column);
                if (writeZ)
                {
                    const uint32_t zAddress = (s.depthColumns[x] + depthRow) & s.depthAddressMask;
                    if (s.z16)
                        halves[zAddress] = static_cast<uint16_t>(z);
                    else if (s.z24)
                        words[zAddress] = (words[zAddress] & 0xFF000000u) | z;
                    else
                        words[zAddress] = z;
                }
                if (writeFrame)
                {
                    const uint32_t frameAddress = (s.frameColumns[x] + frameRow) & s.frameAddressMask;
                    const uint32_t value = values[x & 3];
                    if constexpr (c_frame16)
                        halves[frameAddress] = static_cast<uint16_t>(
                            keep == 0 ? value : (value & ~keep) | (halves[frameAddress] & keep));
                    else
                        words[frameAddress] =
                            keep == 0 ? value : (value & ~keep) | (words[frameAddress] & keep);
                }
            }
        }
        ++y;
        if (!band.Owns(y))
            y = band.NextOwned(y);
    }
    return pixels;
}

// A sprite copying its texture, nearest texels, without depth, fog or tests: one pixel after another
// (the texture may be the frame's own memory), the row's address part fetched once.
template <gsTexelFormat c_format, bool c_frame16>
uint64_t SpriteCopy(const Command& command, const Band& band)
{
    const SpriteSetup& sprite = command.sprite;
    const gsPixelState s = command.state;
    const gsTextureState& t = s.texture;
    const int r0 = Channel(sprite.in.r);
    const int g0 = Channel(sprite.in.g);
    const int b0 = Channel(sprite.in.b);
    const int a0 = Channel(sprite.in.a);
    const uint32_t keep = s.frameMask;
    const bool readOld = s.blend || keep != 0;
    uint32_t* const words = s.words;
    uint16_t* const halves = s.halves;
    uint64_t pixels = 0;
    for (int64_t y = band.NextOwned(sprite.top); y < sprite.bottom;)
    {
        if (!RowMasked(s.scanMask, y))
        {
            pixels += static_cast<uint64_t>(sprite.right - sprite.left);
            const uint32_t row = static_cast<uint32_t>(y);
            const uint32_t frameRow = s.frameRows[row];
            const int8_t* ditherRow = s.ditherMatrix[row & 3];
            const int32_t v = static_cast<int32_t>(
                Fixed(sprite.v0 + static_cast<double>(y * 16 - sprite.y0) * sprite.dvPerSubpixel) >> 16);
            const uint32_t texelRow = t.rows[t.wrapV(v >> 4)] + t.base;
            int64_t u = sprite.in.u;
            for (int64_t column = sprite.left; column < sprite.right; ++column, u += sprite.in.du)
            {
                const uint32_t x = static_cast<uint32_t>(column);
                const int32_t texelU = static_cast<int32_t>(u >> 16);
                int r = r0, g = g0, b = b0, a = a0;
                s.TextureFunction(r, g, b, a,
                                  t.template Fetch<c_format>(t.columns[t.wrapU(texelU >> 4)], texelRow));
                const uint32_t frameAddress = (s.frameColumns[x] + frameRow) & s.frameAddressMask;
                uint32_t old = 0;
                if (readOld)
                    old = c_frame16 ? halves[frameAddress] : words[frameAddress];
                const uint32_t value = FramePixel<c_frame16>(s, r, g, b, a, old, ditherRow[x & 3]);
                if constexpr (c_frame16)
                    halves[frameAddress] = static_cast<uint16_t>((value & ~keep) | (old & keep));
                else
                    words[frameAddress] = (value & ~keep) | (old & keep);
            }
        }
        ++y;
        if (!band.Owns(y))
            y = band.NextOwned(y);
    }
    return pixels;
}

template <bool c_gouraud, int c_texture, gsTexelFormat c_format>
uint64_t LinePixels(const Command& command, const Band& band)
{
    const gsPixelState state = command.state;
    const LineSetup& line = command.line;
    Interpolants in = line.in;
    uint64_t pixels = 0;
    // The minor coordinate at major pixel m is (n0 L + (16m - m0)(n1 - n0)) / L subpixels, rounded to the
    // nearest pixel, halves down: ceil((n - 8) / 16).
    const int64_t absLength = line.length * line.direction;
    for (int64_t m = line.first; m != line.end; m += line.direction)
    {
        int64_t numerator =
            (line.n0 * line.length + (16 * m - line.m0) * (line.n1 - line.n0)) * line.direction -
            8 * absLength;
        int64_t n = CeilDiv(numerator, 16 * absLength);
        int64_t x = line.xMajor ? m : n;
        int64_t y = line.xMajor ? n : m;
        if (x >= state.scissorX0 && x <= state.scissorX1 && y >= state.scissorY0 && y <= state.scissorY1 &&
            !RowMasked(state.scanMask, y) && band.Owns(y))
        {
            Shade<c_gouraud, c_texture, c_format>(state, in, static_cast<uint32_t>(x),
                                                  static_cast<uint32_t>(y));
            ++pixels;
        }
        Step<c_gouraud, c_texture>(in);
    }
    return pixels;
}

template <int c_texture, gsTexelFormat c_format>
uint64_t PointPixel(const Command& command, const Band& band)
{
    const PointSetup& point = command.point;
    if (!band.Owns(point.y))
        return 0;
    const gsPixelState state = command.state;
    Shade<false, c_texture, c_format>(state, point.in, point.x, point.y);
    return 1;
}

void SetColour(Interpolants& in, const gsVertex& v)
{
    in.r = static_cast<int64_t>(v.r) << 16;
    in.g = static_cast<int64_t>(v.g) << 16;
    in.b = static_cast<int64_t>(v.b) << 16;
    in.a = static_cast<int64_t>(v.a) << 16;
    in.f = static_cast<int64_t>(v.fog) << 16;
}

void SetDepthRange(Interpolants& in, uint32_t zMax, const gsVertex* vertices, int count)
{
    uint32_t low = vertices[0].z;
    uint32_t high = vertices[0].z;
    for (int i = 1; i < count; ++i)
    {
        low = std::min(low, vertices[i].z);
        high = std::max(high, vertices[i].z);
    }
    in.zLow = std::min(low, zMax);
    in.zHigh = std::min(high, zMax);
}

bool PreparePoint(Command& c, const gsPrimitive& primitive)
{
    const gsPixelState& p = c.state;
    const gsVertex& v = primitive.vertices[0];
    int x = (static_cast<int>(v.x) - p.offsetX + 7) >> 4;
    int y = (static_cast<int>(v.y) - p.offsetY + 7) >> 4;
    if (x < p.scissorX0 || x > p.scissorX1 || y < p.scissorY0 || y > p.scissorY1 || RowMasked(p.scanMask, y))
        return false;
    PointSetup& point = c.point;
    point.x = static_cast<uint32_t>(x);
    point.y = static_cast<uint32_t>(y);
    Interpolants& in = point.in;
    in = Interpolants{};
    SetColour(in, v);
    SetDepthRange(in, p.zMax, &v, 1);
    in.z = static_cast<int64_t>(v.z) << 16;
    in.s = v.s;
    in.t = v.t;
    in.q = v.q;
    in.u = static_cast<int64_t>(v.u) << 16;
    in.v = static_cast<int64_t>(v.v) << 16;
    Dispatch(p, false, TextureModeOf(p),
             [&]<bool c_gouraud, int c_texture, gsTexelFormat c_format>()
             { c.draw = &PointPixel<c_texture, c_format>; });
    c.rowFirst = c.rowLast = y;
    c.columnFirst = c.columnLast = x;
    return true;
}

bool PrepareLine(Command& c, const gsPrimitive& primitive)
{
    const gsPixelState& p = c.state;
    const gsVertex& v0 = primitive.vertices[0];
    const gsVertex& v1 = primitive.vertices[1];
    int64_t x0 = static_cast<int64_t>(v0.x) - p.offsetX;
    int64_t y0 = static_cast<int64_t>(v0.y) - p.offsetY;
    int64_t x1 = static_cast<int64_t>(v1.x) - p.offsetX;
    int64_t y1 = static_cast<int64_t>(v1.y) - p.offsetY;
    if (x0 == x1 && y0 == y1)
        return false;
    LineSetup& line = c.line;
    line = LineSetup{};
    line.xMajor = std::llabs(x1 - x0) >= std::llabs(y1 - y0);
    line.m0 = line.xMajor ? x0 : y0; // major and minor coordinates
    int64_t m1 = line.xMajor ? x1 : y1;
    line.n0 = line.xMajor ? y0 : x0;
    line.n1 = line.xMajor ? y1 : x1;
    line.length = m1 - line.m0;
    line.direction = line.length > 0 ? 1 : -1;
    // Pixels of the major axis from the first vertex up to the second, which is left out.
    line.first = line.length > 0 ? CeilDiv(line.m0, 16) : FloorDiv(line.m0, 16);
    line.end = line.length > 0 ? CeilDiv(m1, 16) : FloorDiv(m1, 16);
    if (line.first == line.end)
        return false;

    // Attributes along the line at the first pixel, stepped per pixel.
    double t0 = static_cast<double>(line.first * 16 - line.m0) / static_cast<double>(line.length);
    double perPixel = 16.0 * static_cast<double>(line.direction) / static_cast<double>(line.length);
    auto along = [&](double a, double b, int64_t& value, int64_t& step)
    {
        value = Fixed(a + (b - a) * t0);
        step = Fixed((b - a) * perPixel);
    };
    Interpolants& in = line.in;
    if (p.gouraud)
    {
        along(v0.r, v1.r, in.r, in.dr);
        along(v0.g, v1.g, in.g, in.dg);
        along(v0.b, v1.b, in.b, in.db);
        along(v0.a, v1.a, in.a, in.da);
        along(v0.fog, v1.fog, in.f, in.df);
    }
    else
    {
        SetColour(in, v1);
    }
    along(v0.z, v1.z, in.z, in.dz);
    SetDepthRange(in, p.zMax, primitive.vertices, 2);
    along(v0.u, v1.u, in.u, in.du);
    along(v0.v, v1.v, in.v, in.dv);
    in.s = v0.s + (v1.s - v0.s) * t0;
    in.t = v0.t + (v1.t - v0.t) * t0;
    in.q = v0.q + (v1.q - v0.q) * t0;
    in.ds = (v1.s - v0.s) * perPixel;
    in.dt = (v1.t - v0.t) * perPixel;
    in.dq = (v1.q - v0.q) * perPixel;
    Dispatch(p, p.gouraud, TextureModeOf(p),
             [&]<bool c_gouraud, int c_texture, gsTexelFormat c_format>()
             { c.draw = &LinePixels<c_gouraud, c_texture, c_format>; });
    c.rowFirst = p.scissorY0;
    c.rowLast = p.scissorY1;
    c.columnFirst = p.scissorX0;
    c.columnLast = p.scissorX1;
    return true;
}

bool PrepareTriangle(Command& c, const gsPrimitive& primitive)
{
    const gsPixelState& p = c.state;
    const gsVertex* v = primitive.vertices;
    int64_t xs[3], ys[3];
    for (int i = 0; i < 3; ++i)
    {
        xs[i] = static_cast<int64_t>(v[i].x) - p.offsetX;
        ys[i] = static_cast<int64_t>(v[i].y) - p.offsetY;
    }
    int64_t area = (xs[1] - xs[0]) * (ys[2] - ys[0]) - (xs[2] - xs[0]) * (ys[1] - ys[0]);
    if (area == 0)
        return false;
    int64_t sign = area > 0 ? 1 : -1;

    // Rows and columns the triangle and the scissor both reach.
    TriangleSetup& t = c.triangle;
    t = TriangleSetup{};
    t.rowFirst = std::max<int64_t>(CeilDiv(std::min({ys[0], ys[1], ys[2]}), 16), p.scissorY0);
    t.rowLast = std::min<int64_t>(FloorDiv(std::max({ys[0], ys[1], ys[2]}), 16), p.scissorY1);
    t.columnFirst = std::max<int64_t>(CeilDiv(std::min({xs[0], xs[1], xs[2]}), 16), p.scissorX0);
    t.columnEnd = std::min<int64_t>(FloorDiv(std::max({xs[0], xs[1], xs[2]}), 16), p.scissorX1) + 1;
    if (t.rowFirst > t.rowLast || t.columnFirst >= t.columnEnd)
        return false;

    // Edge functions E = A x + B y + C, positive inside. A centre on the edge (E = 0) is inside for left
    // edges (A > 0) and horizontal top edges (A = 0, B > 0): inside means E >= threshold. A horizontal
    // edge only limits the rows.
    int64_t edgeA[3], edgeB[3], edgeC[3], threshold[3];
    for (int e = 0; e < 3; ++e)
    {
        int i = e;
        int j = (e + 1) % 3;
        edgeA[e] = -sign * (ys[j] - ys[i]);
        edgeB[e] = sign * (xs[j] - xs[i]);
        edgeC[e] = -(edgeA[e] * xs[i] + edgeB[e] * ys[i]);
        threshold[e] = (edgeA[e] > 0 || (edgeA[e] == 0 && edgeB[e] > 0)) ? 0 : 1;
        if (edgeA[e] == 0 && edgeB[e] > 0)
            t.rowFirst = std::max(t.rowFirst, CeilDiv(threshold[e] - edgeC[e], 16 * edgeB[e]));
        else if (edgeA[e] == 0)
            t.rowLast = std::min(t.rowLast, FloorDiv(edgeC[e] - threshold[e], -16 * edgeB[e]));
    }
    if (t.rowFirst > t.rowLast)
        return false;
    // Along a row: A x 16px >= K with K = threshold - C - B x 16py; a left edge bounds px from below by
    // ceil(K / 16A), a right edge from above by ceil((1 - K) / 16|A|), exclusive.
    for (int e = 0; e < 3; ++e)
    {
        int64_t k = threshold[e] - edgeC[e] - edgeB[e] * 16 * t.rowFirst;
        if (edgeA[e] > 0)
            t.lefts[t.leftCount++].Start(k, 16 * edgeA[e], -16 * edgeB[e]);
        else if (edgeA[e] < 0)
            t.rights[t.rightCount++].Start(1 - k, -16 * edgeA[e], 16 * edgeB[e]);
    }

    // Attribute planes over subpixels relative to the first vertex.
    t.x0 = xs[0];
    t.y0 = ys[0];
    double dx1 = static_cast<double>(xs[1] - xs[0]);
    double dy1 = static_cast<double>(ys[1] - ys[0]);
    double dx2 = static_cast<double>(xs[2] - xs[0]);
    double dy2 = static_cast<double>(ys[2] - ys[0]);
    double inverseArea = 1.0 / static_cast<double>(area);
    auto plane = [&](double a0, double a1, double a2)
    {
        double d1 = a1 - a0;
        double d2 = a2 - a0;
        return Plane{a0, (d1 * dy2 - d2 * dy1) * inverseArea, (d2 * dx1 - d1 * dx2) * inverseArea};
    };
    const bool gouraud = p.gouraud;
    const int texture = TextureModeOf(p);
    Plane* planes = t.planes;
    Interpolants& in = t.in;
    SetColour(in, v[2]);
    SetDepthRange(in, p.zMax, v, 3);
    if (gouraud)
    {
        planes[0] = plane(v[0].r, v[1].r, v[2].r);
        planes[1] = plane(v[0].g, v[1].g, v[2].g);
        planes[2] = plane(v[0].b, v[1].b, v[2].b);
        planes[3] = plane(v[0].a, v[1].a, v[2].a);
        planes[4] = plane(v[0].fog, v[1].fog, v[2].fog);
        in.dr = Fixed(planes[0].dx * 16);
        in.dg = Fixed(planes[1].dx * 16);
        in.db = Fixed(planes[2].dx * 16);
        in.da = Fixed(planes[3].dx * 16);
        in.df = Fixed(planes[4].dx * 16);
    }
    planes[5] = plane(v[0].z, v[1].z, v[2].z);
    in.dz = Fixed(planes[5].dx * 16);
    if (texture == c_stq)
    {
        planes[6] = plane(v[0].s, v[1].s, v[2].s);
        planes[7] = plane(v[0].t, v[1].t, v[2].t);
        planes[8] = plane(v[0].q, v[1].q, v[2].q);
        in.ds = planes[6].dx * 16;
        in.dt = planes[7].dx * 16;
        in.dq = planes[8].dx * 16;
    }
    else if (texture == c_uv)
    {
        planes[6] = plane(v[0].u, v[1].u, v[2].u);
        planes[7] = plane(v[0].v, v[1].v, v[2].v);
        in.du = Fixed(planes[6].dx * 16);
        in.dv = Fixed(planes[7].dx * 16);
    }
    DispatchSpan(p, gouraud, texture,
                 [&]<bool c_gouraud, int c_texture, gsTexelFormat c_format, bool c_bilinear, bool c_frame16>()
                 { c.draw = &TriangleRows<c_gouraud, c_texture, c_format, c_bilinear, c_frame16>; });
    c.rowFirst = t.rowFirst;
    c.rowLast = t.rowLast;
    c.columnFirst = t.columnFirst;
    c.columnLast = t.columnEnd - 1;
    return true;
}

// The texel row of sprite row y, as SpriteRows finds it.
int64_t SpriteTexelRow(const SpriteSetup& sprite, int64_t y)
{
    return Fixed(sprite.v0 + static_cast<double>(y * 16 - sprite.y0) * sprite.dvPerSubpixel) >> 20;
}

bool PrepareSprite(Command& c, const gsPrimitive& primitive)
{
    const gsPixelState& p = c.state;
    const gsVertex& v0 = primitive.vertices[0];
    const gsVertex& v1 = primitive.vertices[1];
    int64_t x0 = static_cast<int64_t>(v0.x) - p.offsetX;
    int64_t y0 = static_cast<int64_t>(v0.y) - p.offsetY;
    int64_t x1 = static_cast<int64_t>(v1.x) - p.offsetX;
    int64_t y1 = static_cast<int64_t>(v1.y) - p.offsetY;
    if (x0 == x1 || y0 == y1)
        return false;

    // Texture coordinates of the corners in 1/16 texel.
    const int texture = TextureModeOf(p);
    double u0 = 0, u1 = 0, t0 = 0, t1 = 0;
    if (texture == c_uv)
    {
        u0 = v0.u;
        u1 = v1.u;
        t0 = v0.v;
        t1 = v1.v;
    }
    else if (texture == c_stq)
    {
        u0 = static_cast<double>(v0.s) / v0.q * p.textureWidth16;
        u1 = static_cast<double>(v1.s) / v1.q * p.textureWidth16;
        t0 = static_cast<double>(v0.t) / v0.q * p.textureHeight16;
        t1 = static_cast<double>(v1.t) / v1.q * p.textureHeight16;
    }
    if (x1 < x0)
    {
        std::swap(x0, x1);
        std::swap(u0, u1);
    }
    if (y1 < y0)
    {
        std::swap(y0, y1);
        std::swap(t0, t1);
    }
    SpriteSetup& sprite = c.sprite;
    sprite = SpriteSetup{};
    sprite.left = std::max<int64_t>(CeilDiv(x0, 16), p.scissorX0);
    sprite.right = std::min<int64_t>(CeilDiv(x1, 16), p.scissorX1 + 1);
    sprite.top = std::max<int64_t>(CeilDiv(y0, 16), p.scissorY0);
    sprite.bottom = std::min<int64_t>(CeilDiv(y1, 16), p.scissorY1 + 1);
    if (sprite.left >= sprite.right || sprite.top >= sprite.bottom)
        return false;

    Interpolants& in = sprite.in;
    SetColour(in, v1);
    in.zLow = in.zHigh = std::min(v1.z, p.zMax);
    in.z = in.zLow << 16;
    double duPerSubpixel = (u1 - u0) / static_cast<double>(x1 - x0);
    in.u = Fixed(u0 + static_cast<double>(sprite.left * 16 - x0) * duPerSubpixel);
    in.du = Fixed(duPerSubpixel * 16);
    sprite.y0 = y0;
    sprite.v0 = t0;
    sprite.dvPerSubpixel = (t1 - t0) / static_cast<double>(y1 - y0);
    if (texture == c_noTexture && !p.blend && !p.zTest && !p.destinationTest)
        c.draw = p.frame16 ? &SpriteFill<true> : &SpriteFill<false>;
    else if (texture != c_noTexture && !p.texture.bilinear && !p.fog && p.alphaTest == 1 && !p.zTest &&
             !p.zWrite && !p.destinationTest)
        DispatchSpan(
            p, false, c_uv,
            [&]<bool c_gouraud, int c_texture, gsTexelFormat c_format, bool c_bilinear, bool c_frame16>()
            { c.draw = &SpriteCopy<c_format, c_frame16>; });
    else
        DispatchSpan(
            p, false, texture == c_noTexture ? c_noTexture : c_uv,
            [&]<bool c_gouraud, int c_texture, gsTexelFormat c_format, bool c_bilinear, bool c_frame16>()
            { c.draw = &SpriteRows<c_texture, c_format, c_bilinear, c_frame16>; });
    c.rowFirst = sprite.top;
    c.rowLast = sprite.bottom - 1;
    c.columnFirst = sprite.left;
    c.columnLast = sprite.right - 1;

    // A texture read one texel row per scan line, the same row, within the texture and unwrapped (the
    // copies within a buffer that the fog passes make) keeps to the pages of its own rows.
    c.rowLocalTexture = false;
    if (texture != c_noTexture && !p.texture.bilinear && p.wrapModeU <= 1 && p.wrapModeV <= 1 &&
        sprite.dvPerSubpixel == 1.0 && SpriteTexelRow(sprite, sprite.top) == sprite.top &&
        SpriteTexelRow(sprite, sprite.bottom - 1) == sprite.bottom - 1 && sprite.bottom <= p.texture.height)
    {
        int64_t first = in.u >> 20;
        int64_t last = (in.u + in.du * (sprite.right - 1 - sprite.left)) >> 20;
        c.texelColumnFirst = std::min(first, last);
        c.texelColumnLast = std::max(first, last);
        c.rowLocalTexture = c.texelColumnFirst >= 0 && c.texelColumnLast < p.texture.width;
    }
    return true;
}

// Pages of a layout in pixels.
void PageSize(uint32_t psm, uint32_t& width, uint32_t& height)
{
    width = 64;
    height = 32;
    if (psm == gs::PSMT8)
    {
        width = 128;
        height = 64;
    }
    else if (psm == gs::PSMT4)
    {
        width = 128;
        height = 128;
    }
    else if (gs::TransferBits(psm) == 16)
    {
        height = 64;
    }
}

// The blocks a rectangle of a buffer lies in; row local when every row's pixels are in the pages of
// that row alone and a page's rows are within one band.
gsMemoryAccess BufferAccess(const gsBinding& binding, int64_t rowFirst, int64_t rowLast, int64_t columnFirst,
                            int64_t columnLast, bool write)
{
    gsMemoryAccess a;
    PageSize(binding.psm, a.pageWidth, a.pageHeight);
    a.psm = binding.psm;
    a.bp = binding.bp;
    a.bw = binding.bw;
    a.write = write;
    const int64_t pageFirst = rowFirst / a.pageHeight * binding.bw + columnFirst / a.pageWidth;
    const int64_t pageLast = rowLast / a.pageHeight * binding.bw + columnLast / a.pageWidth;
    const int64_t begin = binding.bp + pageFirst * 32;
    const int64_t end = binding.bp + (pageLast + 1) * 32;
    a.rowLocal = binding.bw > 0 && columnFirst >= 0 && rowFirst >= 0 &&
                 columnLast < binding.bw * a.pageWidth &&
                 a.pageHeight <= (1u << gsRasterizer::c_pageBandShift);
    if (begin < 0 || end > gsLocalMemory::c_blocks)
    {
        a.begin = 0;
        a.end = gsLocalMemory::c_blocks;
        a.rowLocal = false;
    }
    else
    {
        a.begin = static_cast<uint32_t>(begin);
        a.end = static_cast<uint32_t>(end);
    }
    return a;
}

int AccessesOf(const Command& c, gsMemoryAccess* out)
{
    const gsPixelState& s = c.state;
    int n = 0;
    out[n++] = BufferAccess(s.frameBinding, c.rowFirst, c.rowLast, c.columnFirst, c.columnLast, true);
    if (s.zTest || s.zWrite)
        out[n++] = BufferAccess(s.depthBinding, c.rowFirst, c.rowLast, c.columnFirst, c.columnLast, s.zWrite);
    if (s.textured)
    {
        if (c.rowLocalTexture)
        {
            out[n++] = BufferAccess(s.textureBinding, c.rowFirst, c.rowLast, c.texelColumnFirst,
                                    c.texelColumnLast, false);
        }
        else
        {
            // Region modes may reach any texel the tables hold.
            int64_t columns = s.wrapModeU >= 2 ? gsTextureState::c_tableSize : s.texture.width;
            int64_t rows = s.wrapModeV >= 2 ? gsTextureState::c_tableSize : s.texture.height;
            out[n] = BufferAccess(s.textureBinding, 0, rows - 1, 0, columns - 1, false);
            out[n++].rowLocal = false;
        }
    }
    return n;
}

bool Apart(const gsMemoryAccess& a, const gsMemoryAccess& b)
{
    return a.end <= b.begin || b.end <= a.begin;
}

// Depth tests may run ahead of the frame's writes when the frame does not lie over the depth buffer;
// spans may be drawn stage by stage when the texture does not either and no destination alpha test
// reads the frame.
void SetDepthFirst(Command& c, const gsMemoryAccess* accesses, int count)
{
    const gsPixelState& s = c.state;
    const bool zUsed = s.zTest || s.zWrite;
    // accesses: the frame, then the depth when used, then the texture.
    const bool depthApart = !zUsed || Apart(accesses[0], accesses[1]);
    const bool textureApart = !s.textured || Apart(accesses[0], accesses[count - 1]);
    c.depthFirst = s.zTest && depthApart;
    c.staged = depthApart && textureApart && !s.destinationTest;
}

bool SameGrid(const gsMemoryAccess& a, const gsMemoryAccess& b)
{
    return a.bp == b.bp && a.bw == b.bw && a.pageWidth == b.pageWidth && a.pageHeight == b.pageHeight;
}

// Two accesses clash when one writes what the other touches on another thread's rows.
bool Clash(const gsMemoryAccess& a, const gsMemoryAccess& b)
{
    return a.begin < b.end && b.begin < a.end && (a.write || b.write) &&
           !(a.rowLocal && b.rowLocal && SameGrid(a, b) && a.bandShift == b.bandShift &&
             (a.psm == b.psm || a.bandShift >= gsRasterizer::c_pageBandShift));
}

// Bands of 8 rows, or of whole pages when the primitive meets its own pages through two layouts.
int ChooseBands(gsMemoryAccess* accesses, int count)
{
    int shift = gsRasterizer::c_bandShift;
    for (int i = 0; i < count; ++i)
        accesses[i].bandShift = shift;
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (Clash(accesses[i], accesses[j]))
                shift = gsRasterizer::c_pageBandShift;
    for (int i = 0; i < count; ++i)
        accesses[i].bandShift = shift;
    return shift;
}

void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

constexpr int c_ringSize = 512;
constexpr int c_spins = 256;

} // namespace
} // namespace gsRaster

using namespace gsRaster;

gsRasterizer::gsRasterizer()
{
    m_threadCount = std::clamp<int>(static_cast<int>(hostSettings::Current().gsThreads), 1, c_maxThreads);
    m_pipeline.SetFence(this);
}

gsRasterizer::~gsRasterizer()
{
    FinishDrawing();
    StopThreads();
}

void gsRasterizer::SetThreadCount(int threads)
{
    FinishDrawing();
    StopThreads();
    m_threadCount = std::clamp(threads, 1, c_maxThreads);
}

uint64_t gsRasterizer::Pixels()
{
    FinishDrawing();
    uint64_t pixels = m_pixels;
    for (int i = 0; i < m_running; ++i)
        pixels += m_workers[i].pixels;
    return pixels;
}

void gsRasterizer::ResetCounters()
{
    FinishDrawing();
    m_pixels = 0;
    m_primitives = 0;
    for (int i = 0; i < m_running; ++i)
        m_workers[i].pixels = 0;
}

void gsRasterizer::Draw(gsSynthesizer& gs, const gsPrimitive& primitive)
{
    gsLocalMemory& memory = gs.Memory();
    if (m_threadCount > 1)
    {
        if (m_memory != &memory)
        {
            FinishDrawing();
            m_memory = &memory;
        }
        if (m_running == 0)
            StartThreads();
        if (m_running == 0)
            m_threadCount = 1;
    }
    if (!m_pipeline.Setup(gs, primitive.attributes, primitive.vertices[0].q))
        return;
    ++m_primitives;
    auto prepare = [&primitive](Command& c)
    {
        switch (primitive.kind)
        {
        case gs::POINT:
            return PreparePoint(c, primitive);
        case gs::LINE:
            return PrepareLine(c, primitive);
        case gs::TRIANGLE:
            return PrepareTriangle(c, primitive);
        case gs::SPRITE:
            return PrepareSprite(c, primitive);
        default:
            return false;
        }
    };

    if (m_threadCount == 1)
    {
        Command c;
        c.state = m_pipeline.State();
        if (prepare(c))
        {
            gsMemoryAccess accesses[3];
            SetDepthFirst(c, accesses, AccessesOf(c, accesses));
            m_pixels += c.draw(c, Band{});
        }
        return;
    }

    // Any other rasteriser's drawing in this memory comes first.
    if (memory.Drawing() != this)
        memory.FinishDrawing();
    if (m_written >= static_cast<uint64_t>(c_ringSize))
        WaitDone(m_written - c_ringSize + 1);
    Command& c = m_ring[m_written % c_ringSize];
    c.state = m_pipeline.State();
    if (!prepare(c))
        return;
    // The table may be loaded again before the primitive is drawn.
    if (c.state.textured && c.state.texture.format >= gsTexelFormat::IndexHigh)
    {
        std::memcpy(c.clut, c.state.texture.clut, sizeof(c.clut));
        c.state.texture.clut = c.clut;
    }
    gsMemoryAccess accesses[3];
    const int count = AccessesOf(c, accesses);
    SetDepthFirst(c, accesses, count);
    c.bandShift = ChooseBands(accesses, count);
    if (m_accessCount + count > c_maxAccesses || ClashesWithQueue(accesses, count))
        FinishDrawing();
    bool self = false;
    for (int i = 0; i < count; ++i)
    {
        self = self || (accesses[i].write && !accesses[i].rowLocal);
        for (int j = i + 1; j < count; ++j)
            self = self || Clash(accesses[i], accesses[j]);
    }
    if (self)
    {
        // Reads what it writes on other rows: drawn alone, here.
        FinishDrawing();
        m_pixels += c.draw(c, Band{});
        return;
    }
    AddToQueue(accesses, count);
    memory.SetDrawing(this);
    ++m_written;
    m_published.store(m_written, std::memory_order_seq_cst);
    if (m_sleepers.load(std::memory_order_seq_cst) != 0)
    {
        m_wake.fetch_add(1, std::memory_order_seq_cst);
        m_wake.notify_all();
    }
}

bool gsRasterizer::ClashesWithQueue(const gsMemoryAccess* accesses, int count) const
{
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < m_accessCount; ++j)
            if (Clash(accesses[i], m_accesses[j]))
                return true;
    return false;
}

void gsRasterizer::AddToQueue(const gsMemoryAccess* accesses, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const gsMemoryAccess& a = accesses[i];
        int j = 0;
        while (j < m_accessCount && !(m_accesses[j].write == a.write &&
                                      m_accesses[j].rowLocal == a.rowLocal && SameGrid(m_accesses[j], a) &&
                                      m_accesses[j].psm == a.psm && m_accesses[j].bandShift == a.bandShift))
            ++j;
        if (j == m_accessCount)
            m_accesses[m_accessCount++] = a;
        else
        {
            m_accesses[j].begin = std::min(m_accesses[j].begin, a.begin);
            m_accesses[j].end = std::max(m_accesses[j].end, a.end);
        }
    }
}

void gsRasterizer::FinishDrawing()
{
    if (m_running == 0 || m_accessCount == 0)
        return;
    WaitDone(m_written);
    m_accessCount = 0;
    m_pipeline.SetBatch(++m_batch);
    if (m_memory != nullptr && m_memory->Drawing() == this)
        m_memory->SetDrawing(nullptr);
}

void gsRasterizer::FinishDrawingOver(uint32_t begin, uint32_t end)
{
    for (int i = 0; i < m_accessCount; ++i)
        if (m_accesses[i].write && m_accesses[i].begin < end && begin < m_accesses[i].end)
        {
            FinishDrawing();
            return;
        }
}

void gsRasterizer::WaitDone(uint64_t count)
{
    for (int i = 0; i < m_running; ++i)
    {
        Worker& w = m_workers[i];
        for (int spin = 0; spin < c_spins && w.done.load(std::memory_order_acquire) < count; ++spin)
            Pause();
        while (w.done.load(std::memory_order_acquire) < count)
        {
            uint32_t progress = m_progress.load(std::memory_order_seq_cst);
            m_wanted.store(count, std::memory_order_seq_cst);
            if (w.done.load(std::memory_order_seq_cst) >= count)
                break;
            m_progress.wait(progress, std::memory_order_seq_cst);
        }
    }
}

void* gsRasterizer::WorkerMain(void* worker)
{
    Worker& w = *static_cast<Worker*>(worker);
    w.owner->Work(w);
    return nullptr;
}

void gsRasterizer::Work(Worker& worker)
{
    uint64_t done = 0;
    for (;;)
    {
        uint64_t target = m_published.load(std::memory_order_acquire);
        for (int spin = 0; spin < c_spins && target == done; ++spin)
        {
            Pause();
            target = m_published.load(std::memory_order_acquire);
        }
        if (target == done)
        {
            if (m_stop.load(std::memory_order_seq_cst))
                return;
            uint32_t wake = m_wake.load(std::memory_order_seq_cst);
            m_sleepers.fetch_add(1, std::memory_order_seq_cst);
            if (m_published.load(std::memory_order_seq_cst) == done &&
                !m_stop.load(std::memory_order_seq_cst))
                m_wake.wait(wake, std::memory_order_seq_cst);
            m_sleepers.fetch_sub(1, std::memory_order_seq_cst);
            continue;
        }
        while (done < target)
        {
            const Command& c = m_ring[done % c_ringSize];
            worker.pixels += c.draw(c, Band{worker.count, worker.index, c.bandShift});
            ++done;
            worker.done.store(done, std::memory_order_seq_cst);
            if (m_wanted.load(std::memory_order_seq_cst) == done)
            {
                m_progress.fetch_add(1, std::memory_order_seq_cst);
                m_progress.notify_all();
            }
        }
    }
}

void gsRasterizer::StartThreads()
{
    // Commands live outside the heap: the console's set is built before it exists.
    void* ring = mmap(nullptr, sizeof(Command) * c_ringSize, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (ring == MAP_FAILED)
    {
        gsReport("GS: no memory for the drawing queue; drawing on one thread");
        return;
    }
    m_ring = static_cast<Command*>(ring);
    for (int i = 0; i < c_ringSize; ++i)
        new (&m_ring[i]) Command();
    m_written = 0;
    m_accessCount = 0;
    m_published.store(0);
    m_wanted.store(0);
    m_stop.store(false);
    int started = 0;
    m_running = m_threadCount;
    for (int i = 0; i < m_threadCount; ++i)
    {
        Worker& w = m_workers[i];
        w.owner = this;
        w.index = i;
        w.count = m_threadCount;
        w.done.store(0);
        w.pixels = 0;
    }
    for (int i = 0; i < m_threadCount; ++i)
    {
        if (pthread_create(&m_workers[i].thread, nullptr, &WorkerMain, &m_workers[i]) != 0)
            break;
        ++started;
    }
    if (started < m_threadCount)
    {
        gsReport("GS: started %d of %d drawing threads; drawing on one thread", started, m_threadCount);
        m_running = started;
        StopThreads();
        m_running = 0;
    }
}

void gsRasterizer::StopThreads()
{
    if (m_running == 0)
        return;
    m_stop.store(true, std::memory_order_seq_cst);
    m_wake.fetch_add(1, std::memory_order_seq_cst);
    m_wake.notify_all();
    for (int i = 0; i < m_running; ++i)
    {
        pthread_join(m_workers[i].thread, nullptr);
        m_pixels += m_workers[i].pixels;
        m_workers[i].pixels = 0;
    }
    m_running = 0;
    munmap(m_ring, sizeof(Command) * c_ringSize);
    m_ring = nullptr;
    m_accessCount = 0;
    if (m_memory != nullptr && m_memory->Drawing() == this)
        m_memory->SetDrawing(nullptr);
}
