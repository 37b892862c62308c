#include "platform/hw/gs/GS_Raster.h"

#include "platform/hw/gs/GS_Synthesizer.h"

#include <algorithm>
#include <cstdlib>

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

// A coordinate in 1/16 texel, floored; infinities and NaN from a zero Q clamp.
int32_t TexelCoordinate(double value)
{
    constexpr double c_limit = 1 << 30;
    if (!(value > -c_limit))
        return -(1 << 30);
    if (!(value < c_limit))
        return 1 << 30;
    int32_t i = static_cast<int32_t>(value);
    return static_cast<double>(i) > value ? i - 1 : i;
}

int Channel(int64_t fixed)
{
    return static_cast<int>(std::clamp<int64_t>(fixed >> 16, 0, 255));
}

bool RowMasked(int scanMask, int64_t y)
{
    return scanMask >= 2 && (y & 1) == (scanMask == 2 ? 0 : 1);
}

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

template <bool c_gouraud, int c_texture, gsTexelFormat c_format>
uint64_t TriangleRows(const gsPixelState& shared, TriangleSetup& t)
{
    const gsPixelState state = shared;
    Interpolants in = t.in;
    const Plane* planes = t.planes;
    uint64_t pixels = 0;
    for (int64_t y = t.rowFirst; y <= t.rowLast; ++y)
    {
        int64_t left = t.columnFirst;
        int64_t right = t.columnEnd;
        for (int i = 0; i < t.leftCount; ++i)
        {
            left = std::max(left, t.lefts[i].quotient);
            t.lefts[i].Next();
        }
        for (int i = 0; i < t.rightCount; ++i)
        {
            right = std::min(right, t.rights[i].quotient);
            t.rights[i].Next();
        }
        if (left >= right || RowMasked(state.scanMask, y))
            continue;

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
        const uint32_t row = static_cast<uint32_t>(y);
        for (int64_t x = left; x < right; ++x)
        {
            Shade<c_gouraud, c_texture, c_format>(state, in, static_cast<uint32_t>(x), row);
            Step<c_gouraud, c_texture>(in);
        }
        pixels += static_cast<uint64_t>(right - left);
    }
    return pixels;
}

struct SpriteSetup
{
    int64_t left = 0, right = 0, top = 0, bottom = 0;
    int64_t y0 = 0;
    double v0 = 0, dvPerSubpixel = 0;
    Interpolants in; // colour, depth, u at the left column and its step
};

template <int c_texture, gsTexelFormat c_format>
uint64_t SpriteRows(const gsPixelState& shared, const SpriteSetup& sprite)
{
    const gsPixelState state = shared;
    Interpolants in = sprite.in;
    const int64_t uStart = in.u;
    uint64_t pixels = 0;
    for (int64_t y = sprite.top; y < sprite.bottom; ++y)
    {
        if (RowMasked(state.scanMask, y))
            continue;
        in.u = uStart;
        in.v = Fixed(sprite.v0 + static_cast<double>(y * 16 - sprite.y0) * sprite.dvPerSubpixel);
        const uint32_t row = static_cast<uint32_t>(y);
        for (int64_t x = sprite.left; x < sprite.right; ++x)
        {
            Shade<false, c_texture, c_format>(state, in, static_cast<uint32_t>(x), row);
            Step<false, c_texture>(in);
        }
        pixels += static_cast<uint64_t>(sprite.right - sprite.left);
    }
    return pixels;
}

struct LineSetup
{
    bool xMajor = true;
    int64_t first = 0, end = 0, direction = 1;
    int64_t m0 = 0, n0 = 0, n1 = 0, length = 0;
    Interpolants in; // at the first pixel, stepped per pixel
};

template <bool c_gouraud, int c_texture, gsTexelFormat c_format>
uint64_t LinePixels(const gsPixelState& shared, const LineSetup& line)
{
    const gsPixelState state = shared;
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
            !RowMasked(state.scanMask, y))
        {
            Shade<c_gouraud, c_texture, c_format>(state, in, static_cast<uint32_t>(x),
                                                  static_cast<uint32_t>(y));
            ++pixels;
        }
        Step<c_gouraud, c_texture>(in);
    }
    return pixels;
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

} // namespace

void gsRasterizer::Draw(gsSynthesizer& gs, const gsPrimitive& primitive)
{
    if (!m_pipeline.Setup(gs, primitive.attributes, primitive.vertices[0].q))
        return;
    ++m_primitives;
    switch (primitive.kind)
    {
    case gs::POINT:
        DrawPoint(primitive);
        break;
    case gs::LINE:
        DrawLine(primitive);
        break;
    case gs::TRIANGLE:
        DrawTriangle(primitive);
        break;
    case gs::SPRITE:
        DrawSprite(primitive);
        break;
    default:
        break;
    }
}

void gsRasterizer::DrawPoint(const gsPrimitive& primitive)
{
    const gsPixelState& p = m_pipeline.State();
    const gsVertex& v = primitive.vertices[0];
    int x = (static_cast<int>(v.x) - p.offsetX + 7) >> 4;
    int y = (static_cast<int>(v.y) - p.offsetY + 7) >> 4;
    if (x < p.scissorX0 || x > p.scissorX1 || y < p.scissorY0 || y > p.scissorY1 || RowMasked(p.scanMask, y))
        return;
    Interpolants in;
    SetColour(in, v);
    SetDepthRange(in, p.zMax, &v, 1);
    in.z = static_cast<int64_t>(v.z) << 16;
    in.s = v.s;
    in.t = v.t;
    in.q = v.q;
    in.u = static_cast<int64_t>(v.u) << 16;
    in.v = static_cast<int64_t>(v.v) << 16;
    const gsPixelState state = p;
    Dispatch(state, false, TextureModeOf(state),
             [&]<bool c_gouraud, int c_texture, gsTexelFormat c_format>() {
                 Shade<c_gouraud, c_texture, c_format>(state, in, static_cast<uint32_t>(x),
                                                       static_cast<uint32_t>(y));
             });
    ++m_pixels;
}

void gsRasterizer::DrawLine(const gsPrimitive& primitive)
{
    const gsPixelState& p = m_pipeline.State();
    const gsVertex& v0 = primitive.vertices[0];
    const gsVertex& v1 = primitive.vertices[1];
    int64_t x0 = static_cast<int64_t>(v0.x) - p.offsetX;
    int64_t y0 = static_cast<int64_t>(v0.y) - p.offsetY;
    int64_t x1 = static_cast<int64_t>(v1.x) - p.offsetX;
    int64_t y1 = static_cast<int64_t>(v1.y) - p.offsetY;
    if (x0 == x1 && y0 == y1)
        return;
    LineSetup line;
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
        return;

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
             { m_pixels += LinePixels<c_gouraud, c_texture, c_format>(p, line); });
}

void gsRasterizer::DrawTriangle(const gsPrimitive& primitive)
{
    const gsPixelState& p = m_pipeline.State();
    const gsVertex* v = primitive.vertices;
    int64_t xs[3], ys[3];
    for (int i = 0; i < 3; ++i)
    {
        xs[i] = static_cast<int64_t>(v[i].x) - p.offsetX;
        ys[i] = static_cast<int64_t>(v[i].y) - p.offsetY;
    }
    int64_t area = (xs[1] - xs[0]) * (ys[2] - ys[0]) - (xs[2] - xs[0]) * (ys[1] - ys[0]);
    if (area == 0)
        return;
    int64_t sign = area > 0 ? 1 : -1;

    // Rows and columns the triangle and the scissor both reach.
    TriangleSetup t;
    t.rowFirst = std::max<int64_t>(CeilDiv(std::min({ys[0], ys[1], ys[2]}), 16), p.scissorY0);
    t.rowLast = std::min<int64_t>(FloorDiv(std::max({ys[0], ys[1], ys[2]}), 16), p.scissorY1);
    t.columnFirst = std::max<int64_t>(CeilDiv(std::min({xs[0], xs[1], xs[2]}), 16), p.scissorX0);
    t.columnEnd = std::min<int64_t>(FloorDiv(std::max({xs[0], xs[1], xs[2]}), 16), p.scissorX1) + 1;
    if (t.rowFirst > t.rowLast || t.columnFirst >= t.columnEnd)
        return;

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
        return;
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
    Dispatch(p, gouraud, texture,
             [&]<bool c_gouraud, int c_texture, gsTexelFormat c_format>()
             { m_pixels += TriangleRows<c_gouraud, c_texture, c_format>(p, t); });
}

void gsRasterizer::DrawSprite(const gsPrimitive& primitive)
{
    const gsPixelState& p = m_pipeline.State();
    const gsVertex& v0 = primitive.vertices[0];
    const gsVertex& v1 = primitive.vertices[1];
    int64_t x0 = static_cast<int64_t>(v0.x) - p.offsetX;
    int64_t y0 = static_cast<int64_t>(v0.y) - p.offsetY;
    int64_t x1 = static_cast<int64_t>(v1.x) - p.offsetX;
    int64_t y1 = static_cast<int64_t>(v1.y) - p.offsetY;
    if (x0 == x1 || y0 == y1)
        return;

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
    SpriteSetup sprite;
    sprite.left = std::max<int64_t>(CeilDiv(x0, 16), p.scissorX0);
    sprite.right = std::min<int64_t>(CeilDiv(x1, 16), p.scissorX1 + 1);
    sprite.top = std::max<int64_t>(CeilDiv(y0, 16), p.scissorY0);
    sprite.bottom = std::min<int64_t>(CeilDiv(y1, 16), p.scissorY1 + 1);
    if (sprite.left >= sprite.right || sprite.top >= sprite.bottom)
        return;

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
    Dispatch(p, false, texture == c_noTexture ? c_noTexture : c_uv,
             [&]<bool c_gouraud, int c_texture, gsTexelFormat c_format>()
             { m_pixels += SpriteRows<c_texture, c_format>(p, sprite); });
}
