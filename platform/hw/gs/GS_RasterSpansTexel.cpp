// Texel fetches by format and filter, for a run of pixels or for one.

#include "platform/hw/gs/GS_RasterCommand.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gsRaster
{
namespace
{

// The wrapped texel columns and rows either side of each bilinear sample point (u - 8, v - 8 in 1/16
// texel), and its fractions past the first (u | v << 8).
void WrappedCorners(const gsTextureState& t, const int32_t* us, const int32_t* vs, int n, int32_t* u0s,
                    int32_t* u1s, int32_t* v0s, int32_t* v1s, uint32_t* fractions)
{
#if defined(__SSE2__)
    struct Axis
    {
        __m128i andMask, orMask, low, high;
        bool clamps;
        explicit Axis(const gsTextureState::Wrapping& w)
            : andMask(_mm_set1_epi32(w.andMask)), orMask(_mm_set1_epi32(w.orMask)),
              low(_mm_set1_epi32(w.low)), high(_mm_set1_epi32(w.high)), clamps(w.clamps)
        {
        }
        __m128i operator()(__m128i c) const
        {
            const __m128i w = _mm_or_si128(_mm_and_si128(c, andMask), orMask);
            if (!clamps)
                return w;
            const __m128i atLeast = Pick(_mm_cmplt_epi32(w, low), low, w);
            return Pick(_mm_cmpgt_epi32(atLeast, high), high, atLeast);
        }
        static __m128i Pick(__m128i mask, __m128i a, __m128i b)
        {
            return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
        }
    };
    const Axis wrapU(t.wrapU), wrapV(t.wrapV);
    const __m128i eight = _mm_set1_epi32(8), one = _mm_set1_epi32(1), fifteen = _mm_set1_epi32(15);
    for (int k = 0; k < n; k += 4)
    {
        const __m128i u = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(us + k)), eight);
        const __m128i v = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(vs + k)), eight);
        const __m128i u0 = _mm_srai_epi32(u, 4), v0 = _mm_srai_epi32(v, 4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(u0s + k), wrapU(u0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(u1s + k), wrapU(_mm_add_epi32(u0, one)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(v0s + k), wrapV(v0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(v1s + k), wrapV(_mm_add_epi32(v0, one)));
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

// The run in two passes, each over every pixel: first the stored values (the address tables and then
// local memory), then their colours (the table) and the filter, so that one pixel's loads need not
// wait for the last pixel's.
template <gsTexelFormat c_format, bool c_bilinear>
void Texels(const gsTextureState& texture, const int32_t* us, const int32_t* vs, uint32_t live,
            uint32_t* texels)
{
    constexpr int c_run = c_stagedRun;
    const gsTextureState& t = texture;
    // Every pixel up to the last live one: a full loop predicts better than the mask's bits, and the
    // coordinates of the others are set.
    const int n = 32 - __builtin_clz(live);
    if constexpr (!c_bilinear)
    {
        uint32_t stored[c_run];
        for (int k = 0; k < n; ++k)
        {
            stored[k] = t.template Stored<c_format>(t.columns[t.wrapU(us[k] >> 4)],
                                                    t.rows[t.wrapV(vs[k] >> 4)] + t.base);
        }
        for (int k = 0; k < n; ++k)
        {
            texels[k] = t.template Decode<c_format>(stored[k]);
        }
    }
    else
    {
        uint32_t stored[4][c_run], fractions[c_run];
        int32_t u0s[c_run], u1s[c_run], v0s[c_run], v1s[c_run];
        WrappedCorners(t, us, vs, n, u0s, u1s, v0s, v1s, fractions);
        for (int k = 0; k < n; ++k)
        {
            const uint32_t x0 = t.columns[u0s[k]];
            const uint32_t x1 = t.columns[u1s[k]];
            const uint32_t y0 = t.rows[v0s[k]] + t.base;
            const uint32_t y1 = t.rows[v1s[k]] + t.base;
            stored[0][k] = t.template Stored<c_format>(x0, y0);
            stored[1][k] = t.template Stored<c_format>(x1, y0);
            stored[2][k] = t.template Stored<c_format>(x0, y1);
            stored[3][k] = t.template Stored<c_format>(x1, y1);
        }
        for (int k = 0; k < n; ++k)
        {
            texels[k] = gsTextureState::Filter(
                t.template Decode<c_format>(stored[0][k]), t.template Decode<c_format>(stored[1][k]),
                t.template Decode<c_format>(stored[2][k]), t.template Decode<c_format>(stored[3][k]),
                fractions[k] & 15, fractions[k] >> 8);
        }
    }
}

template <gsTexelFormat c_format, bool c_bilinear>
uint32_t TexelOf(const gsTextureState& texture, int32_t u, int32_t v)
{
    return texture.template Sample<c_format, c_bilinear>(u, v);
}

template <gsTexelFormat c_format>
void Choose(Command& command, bool bilinear)
{
    command.texelRun = bilinear ? &Texels<c_format, true> : &Texels<c_format, false>;
    command.texelAt = bilinear ? &TexelOf<c_format, true> : &TexelOf<c_format, false>;
}

} // namespace

void ChooseTexels(Command& command)
{
    const gsTextureState& texture = command.state.texture;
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
    default:
        Choose<gsTexelFormat::Index4>(command, texture.bilinear);
        break;
    }
}

} // namespace gsRaster
