#include "platform/hw/gs/GS_Raster.h"

#include "platform/host/HOST_Pages.h"
#include "platform/host/HOST_Settings.h"
#include "platform/host/HOST_Spin.h"
#include "platform/hw/gs/GS_RasterCommand.h"
#include "platform/hw/gs/GS_Report.h"
#include "platform/hw/gs/GS_Synthesizer.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gsRaster
{
namespace
{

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
    const gsPixelState& p = *c.state;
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
    c.draw = PointLoop(TextureModeOf(p));
    ChooseTexels(c);
    c.rowFirst = c.rowLast = y;
    c.columnFirst = c.columnLast = x;
    return true;
}

bool PrepareLine(Command& c, const gsPrimitive& primitive)
{
    const gsPixelState& p = *c.state;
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
    c.draw = LineLoop(TextureModeOf(p));
    ChooseTexels(c);
    // The pixels lie within a pixel of the vertices (the minor coordinate rounds halves down).
    c.rowFirst = std::max<int64_t>(FloorDiv(std::min(y0, y1), 16) - 1, p.scissorY0);
    c.rowLast = std::min<int64_t>(CeilDiv(std::max(y0, y1), 16), p.scissorY1);
    c.columnFirst = std::max<int64_t>(FloorDiv(std::min(x0, x1), 16) - 1, p.scissorX0);
    c.columnLast = std::min<int64_t>(CeilDiv(std::max(x0, x1), 16), p.scissorX1);
    return c.rowFirst <= c.rowLast && c.columnFirst <= c.columnLast;
}

// A triangle's corners in 1/16 pixel of the window (the offset taken away).
void WindowPositions(const gsPixelState& p, const gsVertex* v, int64_t* xs, int64_t* ys)
{
    for (int i = 0; i < 3; ++i)
    {
        xs[i] = static_cast<int64_t>(v[i].x) - p.offsetX;
        ys[i] = static_cast<int64_t>(v[i].y) - p.offsetY;
    }
}

// The edge functions of a triangle's window positions (sign: the winding's, 1 or -1).
EdgeFunctions EdgesOf(const int64_t* xs, const int64_t* ys, int64_t sign)
{
    EdgeFunctions edges;
    for (int e = 0; e < 3; ++e)
    {
        const int i = e, j = (e + 1) % 3;
        edges.a[e] = -sign * (ys[j] - ys[i]);
        edges.b[e] = sign * (xs[j] - xs[i]);
        edges.c[e] = -(edges.a[e] * xs[i] + edges.b[e] * ys[i]);
        edges.threshold[e] = (edges.a[e] > 0 || (edges.a[e] == 0 && edges.b[e] > 0)) ? 0 : 1;
    }
    return edges;
}

// Boxes of at most this many pixels have their centres tested before the triangle is listed.
constexpr int64_t c_centresTested = 4;

// A command's rows and columns.
struct Box
{
    int32_t rowFirst = 0, rowLast = 0, columnFirst = 0, columnLast = 0;
    void To(Command& c) const
    {
        c.rowFirst = rowFirst;
        c.rowLast = rowLast;
        c.columnFirst = columnFirst;
        c.columnLast = columnLast;
    }
};

// The rows and columns a triangle may touch, its box within the scissor, for listing it in its bands
// before it is set up; false when it draws nothing (no area, outside the scissor, or a small box with no
// centre inside).
bool BoundTriangle(const gsPixelState& p, const gsVertex* v, Box& c)
{
    int64_t xs[3], ys[3];
    WindowPositions(p, v, xs, ys);
    // Divided by 16 rounding up and down as shifts (an arithmetic shift rounds down). A box holding no
    // pixel centre (most stars of a sky that draw none) is passed over before the area is worked out.
    c.rowFirst = std::max<int64_t>((std::min({ys[0], ys[1], ys[2]}) + 15) >> 4, p.scissorY0);
    c.rowLast = std::min<int64_t>(std::max({ys[0], ys[1], ys[2]}) >> 4, p.scissorY1);
    c.columnFirst = std::max<int64_t>((std::min({xs[0], xs[1], xs[2]}) + 15) >> 4, p.scissorX0);
    c.columnLast = std::min<int64_t>(std::max({xs[0], xs[1], xs[2]}) >> 4, p.scissorX1);
    if (c.rowFirst > c.rowLast || c.columnFirst > c.columnLast)
        return false;
    if ((xs[1] - xs[0]) * (ys[2] - ys[0]) == (xs[2] - xs[0]) * (ys[1] - ys[0]))
        return false;
    // A box of a few pixels (a star of a sky) is listed only when the triangle covers one of their
    // centres, by the edge rule of PrepareTriangle.
    if ((c.rowLast - c.rowFirst + 1) * (c.columnLast - c.columnFirst + 1) > c_centresTested)
        return true;
    const int64_t sign = (xs[1] - xs[0]) * (ys[2] - ys[0]) > (xs[2] - xs[0]) * (ys[1] - ys[0]) ? 1 : -1;
    const EdgeFunctions edges = EdgesOf(xs, ys, sign);
    for (int64_t y = c.rowFirst; y <= c.rowLast; ++y)
        for (int64_t x = c.columnFirst; x <= c.columnLast; ++x)
            if (edges.Inside(x, y))
                return true;
    return false;
}

// box: sets the command's rectangle from the setup (the drawing threads leave the one it was listed by).
bool PrepareTriangle(Command& c, const gsVertex* v, bool box)
{
    const gsPixelState& p = *c.state;
    int64_t xs[3], ys[3];
    WindowPositions(p, v, xs, ys);
    int64_t area = (xs[1] - xs[0]) * (ys[2] - ys[0]) - (xs[2] - xs[0]) * (ys[1] - ys[0]);
    if (area == 0)
        return false;
    int64_t sign = area > 0 ? 1 : -1;

    // Rows and columns the triangle and the scissor both reach.
    TriangleSetup& t = c.triangle;
    t.rowFirst = std::max<int64_t>(CeilDiv(std::min({ys[0], ys[1], ys[2]}), 16), p.scissorY0);
    t.rowLast = std::min<int64_t>(FloorDiv(std::max({ys[0], ys[1], ys[2]}), 16), p.scissorY1);
    t.columnFirst = std::max<int64_t>(CeilDiv(std::min({xs[0], xs[1], xs[2]}), 16), p.scissorX0);
    t.columnEnd = std::min<int64_t>(FloorDiv(std::max({xs[0], xs[1], xs[2]}), 16), p.scissorX1) + 1;
    if (t.rowFirst > t.rowLast || t.columnFirst >= t.columnEnd)
        return false;

    // A horizontal edge only limits the rows.
    const EdgeFunctions edges = EdgesOf(xs, ys, sign);
    const int64_t* edgeA = edges.a;
    const int64_t* edgeB = edges.b;
    const int64_t* edgeC = edges.c;
    const int64_t* threshold = edges.threshold;
    for (int e = 0; e < 3; ++e)
    {
        if (edgeA[e] == 0 && edgeB[e] > 0)
            t.rowFirst = std::max(t.rowFirst, CeilDiv(threshold[e] - edgeC[e], 16 * edgeB[e]));
        else if (edgeA[e] == 0)
            t.rowLast = std::min(t.rowLast, FloorDiv(edgeC[e] - threshold[e], -16 * edgeB[e]));
    }
    if (t.rowFirst > t.rowLast)
        return false;
    // A narrow triangle tests the centres of its row against its edges, its steppers' bounds exactly.
    const bool narrow = t.columnEnd - t.columnFirst <= c_narrowColumns && NarrowTriangles();
    if (narrow)
        t.edges = edges;
    else
    {
        // Along a row: A x 16px >= K with K = threshold - C - B x 16py; a left edge bounds px from below
        // by ceil(K / 16A), a right edge from above by ceil((1 - K) / 16|A|), exclusive.
        EdgeSteppers& steppers = t.steppers;
        steppers.leftCount = steppers.rightCount = 0;
        for (int e = 0; e < 3; ++e)
        {
            int64_t k = threshold[e] - edgeC[e] - edgeB[e] * 16 * t.rowFirst;
            if (edgeA[e] > 0)
                steppers.lefts[steppers.leftCount++].Start(k, 16 * edgeA[e], -16 * edgeB[e]);
            else if (edgeA[e] < 0)
                steppers.rights[steppers.rightCount++].Start(1 - k, -16 * edgeA[e], 16 * edgeB[e]);
        }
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
    const int texture = c.oneColour ? c_noTexture : TextureModeOf(p);
    Plane* planes = t.planes;
    Interpolants& in = t.in;
    in = Interpolants{};
    SetColour(in, v[2]);
    SetDepthRange(in, p.zMax, v, 3);
    if (gouraud)
    {
        planes[0] = plane(v[0].r, v[1].r, v[2].r);
        planes[1] = plane(v[0].g, v[1].g, v[2].g);
        planes[2] = plane(v[0].b, v[1].b, v[2].b);
        planes[3] = plane(v[0].a, v[1].a, v[2].a);
        // Fog only where it is applied: its value is read nowhere else.
        planes[4] = p.fog ? plane(v[0].fog, v[1].fog, v[2].fog) : Plane{};
        in.dr = Fixed(planes[0].dx * 16);
        in.dg = Fixed(planes[1].dx * 16);
        in.db = Fixed(planes[2].dx * 16);
        in.da = Fixed(planes[3].dx * 16);
        in.df = p.fog ? Fixed(planes[4].dx * 16) : 0;
    }
    else
        std::fill_n(planes, 5, Plane{}); // read along with the others, unused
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
    c.draw = narrow ? NarrowTriangleLoop(texture, p.frame16) : TriangleLoop(texture, p.frame16);
    ChooseTexels(c);
    if (box)
    {
        c.rowFirst = static_cast<int32_t>(t.rowFirst);
        c.rowLast = static_cast<int32_t>(t.rowLast);
        c.columnFirst = static_cast<int32_t>(t.columnFirst);
        c.columnLast = static_cast<int32_t>(t.columnEnd - 1);
    }
    return true;
}

// True when a pixel's colour leaves the pipeline the same whatever the frame holds there (for the final
// alpha a): no blending, PABE skipping it, or (A - B) C >> 7 + D whose frame terms cancel exactly, the
// frame's weight in A - B times C being -128 times its weight in D (the shift then floors the source's
// part alone). Such a sprite fills one colour a dither position.
bool BlendIgnoresFrame(const gsPixelState& s, int a)
{
    if (!s.blend || (s.pabe && (a & 0x80) == 0))
        return true;
    if (s.blendC == 1) // C from the frame's alpha
        return false;
    const int c = s.blendC == 0 ? a : s.blendFix;
    return s.blendDestination * c + (s.blendAddDestination ? 128 : 0) == 0;
}

// The texel row of sprite row y, as SpriteRows finds it.
int64_t SpriteTexelRow(const SpriteSetup& sprite, int64_t y)
{
    return Fixed(sprite.v0 + static_cast<double>(y * 16 - sprite.y0) * sprite.dvPerSubpixel) >> 20;
}

bool PrepareSprite(Command& c, const gsPrimitive& primitive)
{
    const gsPixelState& p = *c.state;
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
    if (texture == c_noTexture && !p.zTest && !p.destinationTest)
        c.draw = SpriteFillLoop(p.frame16, !BlendIgnoresFrame(p, Channel(in.a)));
    else if (texture != c_noTexture && !p.texture.bilinear && !p.fog && p.alphaTest == 1 && !p.zTest &&
             !p.zWrite && !p.destinationTest)
        c.draw = SpriteCopyLoop(p.texture.format, p.frame16);
    else
        c.draw = SpriteLoop(texture == c_noTexture ? c_noTexture : c_uv, p.frame16);
    ChooseTexels(c);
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
        const int64_t first = in.u >> 20;
        const int64_t last = (in.u + in.du * (sprite.right - 1 - sprite.left)) >> 20;
        c.rowLocalTexture = std::min(first, last) >= 0 && std::max(first, last) < p.texture.width;
        c.texelColumnFirst =
            static_cast<int32_t>(std::clamp<int64_t>(std::min(first, last), 0, p.texture.width));
        c.texelColumnLast =
            static_cast<int32_t>(std::clamp<int64_t>(std::max(first, last), 0, p.texture.width));
    }
    return true;
}

// The last texel a wrapping mode reaches on its axis, from 0 (below c_tableSize).
int LastReached(const gsTextureState::Wrapping& w)
{
    return w.clamps ? w.high : (w.andMask | w.orMask);
}

// The texel values a wrapping mode reaches on one axis, [first, last]; false when they are not one range
// (region repeat).
bool WrappedRange(const gsTextureState::Wrapping& w, uint32_t mode, int& first, int& last)
{
    if (mode == 3)
        return false;
    first = w.clamps ? std::min(w.low, w.high) : 0;
    last = LastReached(w);
    return first >= 0 && last < gsTextureState::c_tableSize;
}

// Whether the texels of [u0, u1] x [v0, v1], each coordinate through the wrapping, are all of one colour
// (then in texel).
template <gsTexelFormat c_format>
bool OneTexel(const gsTextureState& t, int u0, int u1, int v0, int v1, uint32_t& texel)
{
    texel = t.Texel<c_format>(t.wrapU(u0), t.wrapV(v0));
    for (int v = v0; v <= v1; ++v)
    {
        const int wrappedV = t.wrapV(v);
        for (int u = u0; u <= u1; ++u)
            if (t.Texel<c_format>(t.wrapU(u), wrappedV) != texel)
                return false;
    }
    return true;
}

bool OneColour(const gsTextureState& t, int u0, int u1, int v0, int v1, uint32_t& texel)
{
    switch (t.format)
    {
    case gsTexelFormat::Colour32:
        return OneTexel<gsTexelFormat::Colour32>(t, u0, u1, v0, v1, texel);
    case gsTexelFormat::Colour24:
        return OneTexel<gsTexelFormat::Colour24>(t, u0, u1, v0, v1, texel);
    case gsTexelFormat::Colour16:
        return OneTexel<gsTexelFormat::Colour16>(t, u0, u1, v0, v1, texel);
    case gsTexelFormat::IndexHigh:
        return OneTexel<gsTexelFormat::IndexHigh>(t, u0, u1, v0, v1, texel);
    case gsTexelFormat::Index8:
        return OneTexel<gsTexelFormat::Index8>(t, u0, u1, v0, v1, texel);
    default:
        return OneTexel<gsTexelFormat::Index4>(t, u0, u1, v0, v1, texel);
    }
}

// A textured sprite whose texture shows one colour wherever it may sample (filtering four equal texels
// gives that colour) draws that colour through the texture function as an untextured sprite: a fill,
// blended over the frame where its blending reads it. Only where the texture lies apart from the buffers
// written, with no drawing queued over it, and for sprites large enough to repay reading the texture (no
// more texels than pixels).
void FoldOneColourTexture(Command& c)
{
    constexpr int64_t c_leastArea = 1024;
    constexpr int c_mostTexels = 4096;
    const gsPixelState& p = *c.state;
    SpriteSetup& sprite = c.sprite;
    const int64_t area = (sprite.right - sprite.left) * (sprite.bottom - sprite.top);
    if (!p.textured || !c.staged || c.rowLocalTexture || area < c_leastArea)
        return;
    const gsTextureState& t = p.texture;
    int u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    if (!WrappedRange(t.wrapU, p.wrapModeU, u0, u1) || !WrappedRange(t.wrapV, p.wrapModeV, v0, v1) ||
        (u1 - u0 + 1) * (v1 - v0 + 1) > std::min<int64_t>(c_mostTexels, area))
        return;
    uint32_t texel = 0;
    if (!OneColour(t, u0, u1, v0, v1, texel))
        return;
    Interpolants& in = sprite.in;
    int r = Channel(in.r), g = Channel(in.g), b = Channel(in.b), a = Channel(in.a);
    p.TextureFunction(r, g, b, a, texel);
    in.r = static_cast<int64_t>(r) << 16;
    in.g = static_cast<int64_t>(g) << 16;
    in.b = static_cast<int64_t>(b) << 16;
    in.a = static_cast<int64_t>(a) << 16;
    c.draw =
        !p.zTest ? SpriteFillLoop(p.frame16, !BlendIgnoresFrame(p, a)) : SpriteLoop(c_noTexture, p.frame16);
}

// The texels on one axis that pixels whose coordinates lie from low to high (in texels) may sample,
// nearest or bilinear (from half a texel before on), with one more on either side; false when the
// coordinates are far out or not numbers.
bool SampledTexels(double low, double high, int& first, int& last)
{
    constexpr double c_farthest = 1 << 20;
    if (!(low > -c_farthest && high < c_farthest))
        return false;
    first = static_cast<int>(std::floor(low - 0.5)) - 1;
    last = static_cast<int>(std::floor(high + 0.5)) + 1;
    return true;
}

constexpr int64_t c_oneColourLeastArea = 1024;

int64_t ListedArea(const Command& listed)
{
    return static_cast<int64_t>(listed.rowLast - listed.rowFirst + 1) *
           (listed.columnLast - listed.columnFirst + 1);
}

// False when OneColourTriangle is false without a look at the vertices or texels.
bool MayBeOneColour(const Command& c, const Command& listed)
{
    return c.state->textured && c.staged && ListedArea(listed) >= c_oneColourLeastArea;
}

// A triangle's vertices in one colour (RGBA, R in the low byte).
void Recoloured(const gsVertex* v, uint32_t rgba, gsVertex* out)
{
    for (int i = 0; i < 3; ++i)
    {
        out[i] = v[i];
        out[i].r = static_cast<uint8_t>(rgba);
        out[i].g = static_cast<uint8_t>(rgba >> 8);
        out[i].b = static_cast<uint8_t>(rgba >> 16);
        out[i].a = static_cast<uint8_t>(rgba >> 24);
    }
}

// A textured triangle of one vertex colour (or flat shading) whose texture shows one colour wherever its
// pixels may sample it draws that colour through the texture function untextured: a mesh of flat
// colours in cells of one texture (the front end's globe). A pixel's coordinates lie between those of
// the vertices, its S, T and Q being theirs weighted alike (with Q above 0 at every vertex, S/Q and T/Q
// too). Only where the texture lies apart from the buffers written, read when the pixels would read it,
// and for triangles large enough to repay reading the texels (a quarter of the box listed at most).
// Gives the vertices with that colour.
bool OneColourTriangle(const Command& c, const Command& listed, const gsVertex* v, gsVertex* folded)
{
    constexpr int64_t c_mostTexels = 1024;
    const gsPixelState& p = *c.state;
    const int64_t area = ListedArea(listed);
    if (!MayBeOneColour(c, listed))
        return false;
    if (p.gouraud)
        for (int i = 1; i < 3; ++i)
            if (v[i].r != v[0].r || v[i].g != v[0].g || v[i].b != v[0].b || v[i].a != v[0].a)
                return false;
    const gsTextureState& t = p.texture;
    double uLow = 0, uHigh = 0, vLow = 0, vHigh = 0;
    for (int i = 0; i < 3; ++i)
    {
        double u = 0, w = 0;
        if (p.fst)
        {
            u = v[i].u / 16.0;
            w = v[i].v / 16.0;
        }
        else
        {
            if (!(v[i].q > 0.0f))
                return false;
            u = static_cast<double>(v[i].s) / v[i].q * t.width;
            w = static_cast<double>(v[i].t) / v[i].q * t.height;
            if (!std::isfinite(u) || !std::isfinite(w))
                return false;
        }
        uLow = i == 0 ? u : std::min(uLow, u);
        uHigh = i == 0 ? u : std::max(uHigh, u);
        vLow = i == 0 ? w : std::min(vLow, w);
        vHigh = i == 0 ? w : std::max(vHigh, w);
    }
    int u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    if (!SampledTexels(uLow, uHigh, u0, u1) || !SampledTexels(vLow, vHigh, v0, v1) ||
        static_cast<int64_t>(u1 - u0 + 1) * (v1 - v0 + 1) > std::min(c_mostTexels, area / 4))
        return false;
    uint32_t texel = 0;
    if (!OneColour(t, u0, u1, v0, v1, texel))
        return false;
    const gsVertex& coloured = p.gouraud ? v[0] : v[2];
    int r = coloured.r, g = coloured.g, b = coloured.b, a = coloured.a;
    p.TextureFunction(r, g, b, a, texel);
    Recoloured(v,
               static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
                   static_cast<uint32_t>(a) << 24,
               folded);
    return true;
}

// The blocks a rectangle of a buffer lies in; row local when every row's pixels are in the pages of
// that row alone and a page's rows are within one band.
// Written in place: a copy read back at once from narrow stores would wait for every older store.
void BufferAccess(gsMemoryAccess& a, const gsBinding& binding, int64_t rowFirst, int64_t rowLast,
                  int64_t columnFirst, int64_t columnLast, bool write)
{
    a.bandShift = 0;
    gsLocalMemory::PageSize(binding.psm, a.pageWidth, a.pageHeight);
    a.psm = binding.psm;
    a.bp = binding.bp;
    a.bw = gsLocalMemory::PagesAcross(binding.psm, binding.bw);
    a.write = write;
    const bool inside = gsLocalMemory::RectangleBlocks(binding.psm, binding.bp, binding.bw, columnFirst,
                                                       rowFirst, columnLast, rowLast, a.begin, a.end);
    a.rowLocal = inside && a.bw > 0 && columnLast < a.bw * a.pageWidth &&
                 a.pageHeight <= (1u << gsRasterizer::c_pageBandShift);
}

// The blocks of a state's texture that its fetches may reach.
void WholeTextureAccess(gsMemoryAccess& a, const gsPixelState& s)
{
    // Region modes may reach any texel the tables hold.
    const int64_t columns = s.wrapModeU >= 2 ? gsTextureState::c_tableSize : s.texture.width;
    const int64_t rows = s.wrapModeV >= 2 ? gsTextureState::c_tableSize : s.texture.height;
    BufferAccess(a, s.textureBinding, 0, rows - 1, 0, columns - 1, false);
    a.rowLocal = false;
}

// The memory a command uses: its frame, its depth buffer when used, then its texture (wholeTexture, the
// WholeTextureAccess of its state, unless the texture's rows follow the command's).
int AccessesOf(const Command& c, const gsMemoryAccess& wholeTexture, gsMemoryAccess* out)
{
    const gsPixelState& s = *c.state;
    int n = 0;
    BufferAccess(out[n++], s.frameBinding, c.rowFirst, c.rowLast, c.columnFirst, c.columnLast, true);
    if (s.zTest || s.zWrite)
        BufferAccess(out[n++], s.depthBinding, c.rowFirst, c.rowLast, c.columnFirst, c.columnLast, s.zWrite);
    if (s.textured)
    {
        if (c.rowLocalTexture)
        {
            BufferAccess(out[n++], s.textureBinding, c.rowFirst, c.rowLast, c.texelColumnFirst,
                         c.texelColumnLast, false);
        }
        else
            out[n++] = wholeTexture;
    }
    return n;
}

bool Apart(const gsMemoryAccess& a, const gsMemoryAccess& b)
{
    return a.end <= b.begin || b.end <= a.begin;
}

// Depth tests may run ahead of the frame's writes when the frame does not lie over the depth buffer;
// spans may be drawn stage by stage when the texture lies over neither the frame nor a depth buffer
// being written, and no destination alpha test reads the frame.
void SetDepthFirst(Command& c, const gsMemoryAccess* accesses, int count)
{
    const gsPixelState& s = *c.state;
    const bool zUsed = s.zTest || s.zWrite;
    // accesses: the frame, then the depth when used, then the texture.
    const bool depthApart = !zUsed || Apart(accesses[0], accesses[1]);
    const bool textureApart = !s.textured || (Apart(accesses[0], accesses[count - 1]) &&
                                              (!s.zWrite || Apart(accesses[1], accesses[count - 1])));
    c.depthFirst = s.zTest && depthApart;
    c.staged = depthApart && textureApart && !s.destinationTest;
}

bool SameGrid(const gsMemoryAccess& a, const gsMemoryAccess& b)
{
    return a.bp == b.bp && a.bw == b.bw && a.pageWidth == b.pageWidth && a.pageHeight == b.pageHeight;
}

// Page rows in each of an access's bands, as a power of two; negative when a page spans bands.
int PageRowsPerBand(const gsMemoryAccess& a)
{
    return a.bandShift - std::countr_zero(a.pageHeight);
}

// Two row-local accesses meet only within a band list, which one thread draws in order, when they map
// rows to memory alike (the same layout and grid) and are drawn in the same bands, or when the lists
// hold the same page rows of both: the same pages across from the same base, and as many whole page
// rows in every band (band k of 32 rows over 32-row pages, of 64 rows over 64-row pages: page row k).
bool MeetWithinBands(const gsMemoryAccess& a, const gsMemoryAccess& b)
{
    if (!a.rowLocal || !b.rowLocal || a.bp != b.bp || a.bw != b.bw)
        return false;
    if (a.psm == b.psm && SameGrid(a, b) && a.bandShift == b.bandShift)
        return true;
    const int pageRows = PageRowsPerBand(a);
    return pageRows >= 0 && pageRows == PageRowsPerBand(b);
}

// Two accesses clash when one writes what the other touches on another thread's rows.
bool Clash(const gsMemoryAccess& a, const gsMemoryAccess& b)
{
    return a.begin < b.end && b.begin < a.end && (a.write || b.write) && !MeetWithinBands(a, b);
}

// Bands of the given rows (a power of two), or of 64 when the primitive meets its own pages through two
// layouts.
int ChooseBands(gsMemoryAccess* accesses, int count, int shift)
{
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

// Asks for a line the feeding thread will write soon, so that the store need not wait for the drawing
// thread that has it.
inline void PrefetchForWrite(const void* p)
{
#if defined(__x86_64__) || defined(__i386__)
    // Written out: the compilers drop the builtin's write hint on processors not named to have it.
    asm volatile("prefetchw %0" : : "m"(*static_cast<const char*>(p)));
#else
    __builtin_prefetch(p, 1, 3);
#endif
}

// Commands the calling thread draws of a band at a time while it waits.
constexpr uint32_t c_callerCommands = 16;

// How long an idle thread spins for more work before it sleeps: longer than the gaps between the
// primitives of a frame and most of those while the game works out its next batch of them, so that
// handing work over rarely takes a system call (a whole run of the game about a tenth faster than with
// 100 us). It yields now and then meanwhile.
constexpr std::chrono::microseconds c_spinTime{1000};

// How long a thread looking for work leaves a band to its owner, also looking for work, before it takes
// it: the owner may be waiting for a processor.
constexpr std::chrono::microseconds c_deferTime{5};

// One turn of a wait that spins: true once it has spun for c_spinTime. Now and then it lets other
// threads run, as the one holding the band waited for may be waiting for a processor.
bool Spin(int spin, std::chrono::steady_clock::time_point start)
{
    return hostSpinTurn(static_cast<uint32_t>(spin), start, c_spinTime);
}

// Commands queued at most, a power of two: enough that while the bands of a frame's large primitives are
// drawn the feeding thread queues the thousands of small ones after them, and the others find work in
// theirs (the front end's star field behind the globe on four threads about a quarter faster than with
// 1024 or 2048; the game's frames alike).
constexpr int c_ringSize = 8192;
constexpr uint32_t c_ringMask = c_ringSize - 1;
constexpr int c_rows = 2048;     // rows the scissor reaches
// Band lists: list k holds the commands drawn in band k of their own rows, 32 or 64.
constexpr int c_bands = c_rows >> gsRasterizer::c_manyThreadsBandShift;
constexpr int c_bandWords = (c_bands + 63) / 64;
constexpr int c_publishBatch = 8;       // commands listed before the threads are shown them
constexpr int64_t c_publishArea = 4096; // or pixels of their boxes
constexpr int c_tables = 64;            // copies of look-up tables kept for queued commands
constexpr int c_states = 256;           // copies of pipeline states kept for queued commands
constexpr int c_tableEntries = 512;     // the synthesiser's table
constexpr int c_writeAhead = 16;        // commands ahead of the one queued whose lines are asked for

// A command as a band lists it: its number (modulo 2^32; its ring slot is the number modulo the ring's
// size) and the pixels of its box within the band, with c_toSetUp for a triangle each band sets up.
struct Entry
{
    uint32_t number = 0;
    uint32_t area = 0;
};
constexpr uint32_t c_toSetUp = 1u << 31;
constexpr uint64_t c_foldKnown = 1;
constexpr uint64_t c_foldOne = 2;
static_assert(static_cast<int64_t>(c_rows) * c_rows < c_toSetUp, "areas stay below the set-up bit");

// The commands of one band in their order. The feeding thread lists them a batch at a time; the thread
// holding the band draws them and counts them drawn, which the feeding thread reads while it waits.
struct BandList
{
    alignas(64) std::atomic<uint32_t> listed{0};
    std::atomic<uint64_t> listedArea{0}; // pixels of the listed commands' boxes within the band
    Entry entries[c_ringSize];
    alignas(64) std::atomic<bool> held{false};
    std::atomic<uint32_t> drawn{0};     // by the thread holding the band
    std::atomic<uint64_t> drawnArea{0}; // of the commands drawn
};

struct alignas(64) BandWord
{
    std::atomic<uint64_t> bits{0};
};

// A queued triangle's vertices and whether it draws one texel's colour, which the feeding thread knows
// for most and the first thread to draw one of its bands finds for the others (its texture stays as it
// is until it is drawn): 0 not yet known, else c_foldKnown, with c_foldOne and the colour (RGBA in bits
// 32 to 63) when it does.
struct alignas(128) TriangleSlot
{
    gsVertex vertices[3];
    std::atomic<uint64_t> fold{0};
};
static_assert(sizeof(TriangleSlot) == 128, "a slot's vertices and fold in two lines");

struct alignas(64) ThreadFlag
{
    std::atomic<bool> set{false};
};

} // namespace

struct Queue
{
    Command ring[c_ringSize];
    // Of the triangles the drawing threads set up: three vertices in two lines of their own, so that a
    // thread reading a slot's takes no line of the next slot, which the feeding thread is about to write.
    TriangleSlot triangles[c_ringSize];
    BandList bands[c_bands];
    BandWord pending[c_bandWords]; // bands with commands listed since they were last taken
    uint32_t tables[c_tables][c_tableEntries];
    uint64_t tableUse[c_tables] = {}; // the commands up to which each copy is in use
    gsPixelState states[c_states];
    uint64_t stateUse[c_states] = {};
    // Read only while the threads run.
    alignas(64) uint64_t home[gsRasterizer::c_maxThreads][c_bandWords] = {}; // each thread's own bands
    uint8_t owner[c_bands] = {};                                             // whose own band it is
    Command setups[gsRasterizer::c_maxThreads]; // each thread's copy of the triangle it draws
    // The feeding thread's.
    alignas(64) uint32_t listing[c_bands] = {};      // commands listed in each band, published or not
    uint32_t published[c_bands] = {};                // of them shown to the drawing threads
    uint64_t areaListing[c_bands] = {};              // and the pixels of their boxes within it
    uint64_t unpublished[c_bandWords] = {};          // bands listed in since the last publishing
    uint64_t outstanding[c_bandWords] = {};          // bands with commands not yet seen drawn
    Entry staged[c_bands][c_publishBatch];           // their entries, written to the lists at once
    ThreadFlag spinning[gsRasterizer::c_maxThreads]; // threads looking for work
};

namespace
{

int BandIndex(int64_t row, int shift)
{
    return static_cast<int>(std::clamp<int64_t>(row, 0, c_rows - 1) >> shift);
}

// Pixels of a command's box within one of its bands, as it is listed: the work it gives the band, roughly.
uint32_t BandArea(const Command& c, int band)
{
    const int64_t top = std::max<int64_t>(c.rowFirst, static_cast<int64_t>(band) << c.bandShift);
    const int64_t bottom =
        std::min<int64_t>(c.rowLast, ((static_cast<int64_t>(band) + 1) << c.bandShift) - 1);
    const int64_t area = std::max<int64_t>(bottom - top + 1, 1) * (c.columnLast - c.columnFirst + 1);
    return static_cast<uint32_t>(std::clamp<int64_t>(area, 1, c_rows * c_rows));
}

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
    host::UnmapPages(m_linearBuffers, sizeof(uint32_t) * c_linearWords * c_linearTextures);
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
    // A helper counts its pixels once it is out.
    WaitForHelpers();
    uint64_t pixels = m_pixels + m_helpPixels.load(std::memory_order_relaxed);
    for (int i = 0; i < m_running; ++i)
        pixels += m_workers[i].pixels;
    return pixels;
}

void gsRasterizer::ResetCounters()
{
    FinishDrawing();
    WaitForHelpers();
    m_pixels = 0;
    m_helpPixels.store(0, std::memory_order_relaxed);
    m_primitives = 0;
    for (int i = 0; i < m_running; ++i)
        m_workers[i].pixels = 0;
}

void gsRasterizer::Draw(gsSynthesizer& gs, const gsPrimitive& primitive)
{
    gsLocalMemory& memory = gs.Memory();
    if (m_memory != &memory)
    {
        FinishDrawing();
        m_memory = &memory;
    }
    if (m_threadCount > 1)
    {
        if (m_queue == nullptr)
            StartThreads();
        if (m_queue == nullptr)
            m_threadCount = 1;
    }
    if (!m_pipeline.Setup(gs, primitive.attributes, primitive.vertices[0].q))
        return;
    ++m_primitives;
    // A triangle drawing nothing (a small one covering no centre, a star of a sky) is passed over first.
    Box box;
    if (primitive.kind == gs::TRIANGLE && !BoundTriangle(m_pipeline.State(), primitive.vertices, box))
        return;
    if (WritesNothing(memory, primitive))
        return;
    UseLinearTexture(memory, primitive);
    // The memory the command uses; what it writes is no longer as kept, and a primitive drawing into its
    // own texture reads it as it goes, not as it was copied.
    const auto accessesOf = [this](Command& c, gsMemoryAccess* accesses)
    {
        // The whole texture's blocks are worked out again only when the state may have changed.
        if (c.state->textured && m_wholeTextureVersion != m_pipeline.StateVersion())
        {
            WholeTextureAccess(m_wholeTexture, *c.state);
            m_wholeTextureVersion = m_pipeline.StateVersion();
        }
        const int count = AccessesOf(c, m_wholeTexture, accesses);
        for (int i = 0; i < count; ++i)
        {
            if (!accesses[i].write)
                continue;
            if (m_pipeline.State().texture.linear != nullptr && !Apart(accesses[i], accesses[count - 1]))
                m_pipeline.SetLinearTexture(nullptr, 0);
            ForgetKeptTextures(accesses[i].begin, accesses[i].end);
        }
        SetDepthFirst(c, accesses, count);
        return count;
    };
    auto prepare = [&primitive](Command& c)
    {
        switch (primitive.kind)
        {
        case gs::POINT:
            return PreparePoint(c, primitive);
        case gs::LINE:
            return PrepareLine(c, primitive);
        case gs::TRIANGLE:
            return PrepareTriangle(c, primitive.vertices, true);
        case gs::SPRITE:
            return PrepareSprite(c, primitive);
        default:
            return false;
        }
    };

    if (m_threadCount == 1)
    {
        Command c;
        c.state = &m_pipeline.State();
        box.To(c);
        if (prepare(c))
        {
            accessesOf(c, m_commandAccesses);
            if (primitive.kind == gs::SPRITE)
                FoldOneColourTexture(c);
            gsVertex folded[3];
            if (primitive.kind == gs::TRIANGLE && OneColourTriangle(c, c, primitive.vertices, folded))
            {
                c.oneColour = true;
                PrepareTriangle(c, folded, true);
            }
            m_pixels += c.draw(c, Band{});
        }
        return;
    }

    // Any other rasteriser's drawing in this memory comes first.
    if (memory.Drawing() != this)
        memory.FinishDrawing();
    if (m_written > c_ringMask)
        WaitDrawn(m_written - c_ringMask);
    const int slot = static_cast<int>(m_written & c_ringMask);
    const int ahead = static_cast<int>((m_written + c_writeAhead) & c_ringMask);
    PrefetchForWrite(&m_queue->ring[ahead]);
    PrefetchForWrite(&m_queue->triangles[ahead].vertices[0]);
    PrefetchForWrite(&m_queue->triangles[ahead].vertices[2]);
    Command& c = m_queue->ring[slot];
    c.state = &m_pipeline.State();
    c.rowLocalTexture = false; // the slot's last sprite may have set it
    // A triangle is listed by its box and set up by the drawing threads.
    const bool deferred = primitive.kind == gs::TRIANGLE;
    if (deferred)
        box.To(c);
    else if (!prepare(c))
        return;
    gsMemoryAccess* const accesses = m_commandAccesses;
    const int count = accessesOf(c, accesses);
    c.bandShift = ChooseBands(accesses, count, m_bandShift);
    if (const uint64_t clashing = ClashesWithQueue(accesses, count); clashing != 0)
        WaitAndForget(clashing);
    if (m_accessCount + count > c_maxAccesses)
    {
        // Room made by the accesses whose commands are drawn, else by waiting for the oldest.
        if (m_unpublished != 0)
            Publish();
        m_drawn = DrawnThrough();
        Forget();
        while (m_accessCount + count > c_maxAccesses)
        {
            uint64_t oldest = m_accesses[0].last;
            for (int i = 1; i < m_accessCount; ++i)
                oldest = std::min(oldest, m_accesses[i].last);
            WaitAndForget(oldest + 1);
        }
    }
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
        if (!deferred || PrepareTriangle(c, primitive.vertices, false))
            m_pixels += c.draw(c, Band{});
        return;
    }
    // No queued primitive writes its texture now.
    if (primitive.kind == gs::SPRITE)
        FoldOneColourTexture(c);
    // The table may be loaded again before the primitive is drawn.
    const gsTextureState& texture = c.state->texture;
    c.state = KeepState(c.state->textured && texture.format >= gsTexelFormat::IndexHigh
                            ? KeepTable(texture.clut, gs.ClutVersion())
                            : texture.clut);
    AddToQueue(accesses, count);
    memory.SetDrawing(this);
    if (deferred)
    {
        TriangleSlot& triangle = m_queue->triangles[slot];
        std::copy_n(primitive.vertices, 3, triangle.vertices);
        // Shown with the listing; known at once for most, so that no drawing thread writes the line.
        triangle.fold.store(MayBeOneColour(c, c) ? 0 : c_foldKnown, std::memory_order_relaxed);
    }
    List(c, deferred);
}

bool gsRasterizer::WritesNothing(gsLocalMemory& memory, const gsPrimitive& primitive)
{
    // Modulated texture alpha, the same vertex alpha at every pixel (AA1 off), nothing written on failing
    // a test passed at or above the reference: the pixels' alpha is at most a times the texture's
    // greatest, filtering included, over 128.
    const gsPixelState& s = m_pipeline.State();
    const gsTextureState& t = s.texture;
    if (!s.textured || !s.tcc || s.tfx != 0 || t.format != gsTexelFormat::Colour32 || s.alphaFail != 0 ||
        (s.alphaTest != 5 && s.alphaTest != 6) || gsRegisterImage<sceGsPrim>(primitive.attributes).AA1 != 0 ||
        primitive.vertexCount == 0)
        return false;
    const uint32_t a = primitive.vertices[0].a;
    for (int i = 1; i < primitive.vertexCount; ++i)
        if (primitive.vertices[i].a != a)
            return false;
    const auto fails = [&](uint32_t alpha) {
        return s.alphaTest == 5 ? static_cast<int>(alpha) < s.alphaRef
                                : static_cast<int>(alpha) <= s.alphaRef;
    };
    // Worth a look at the texture only when one without texels over 1.0 would fail.
    if (!fails(a * 127 >> 7))
        return false;
    const int width = LastReached(t.wrapU) + 1;
    const int height = LastReached(t.wrapV) + 1;
    const gsBinding& binding = s.textureBinding;
    if (width * height > 256 * 256)
        return false;
    int slot = -1;
    for (int i = 0; i < m_textureAlphaCount && slot < 0; ++i)
        if (m_textureAlphas[i].Is(t.words, binding, width, height))
            slot = i;
    if (slot < 0)
    {
        uint32_t begin = 0, end = 0;
        gsLocalMemory::RectangleBlocks(binding.psm, binding.bp, binding.bw, 0, 0, width - 1, height - 1,
                                       begin, end);
        // Queued drawing into the texture comes first, another rasteriser's too.
        if (memory.Drawing() != nullptr && memory.Drawing() != this)
            memory.FinishDrawing();
        FinishDrawingOver(begin, end);
        uint32_t greatest = 0;
        for (int v = 0; v < height; ++v)
            for (int u = 0; u < width; ++u)
                greatest = std::max(greatest, t.Texel<gsTexelFormat::Colour32>(u, v) >> 24);
        if (m_textureAlphaCount < c_textureAlphas)
            slot = m_textureAlphaCount++;
        else
            slot = m_textureAlphaNext++ % c_textureAlphas;
        m_textureAlphas[slot] = {{t.words, binding.psm, binding.bp, binding.bw, width, height, begin, end},
                                 greatest};
        // Writes to the textures kept must reach ForgetKeptTextures.
        memory.SetDrawing(this);
    }
    return fails(std::min<uint32_t>(a * m_textureAlphas[slot].greatest >> 7, 255));
}

void gsRasterizer::ForgetKeptTextures(uint32_t begin, uint32_t end)
{
    // Most writes meet none of them: nothing moves until one does.
    int kept = 0;
    while (kept < m_textureAlphaCount && !m_textureAlphas[kept].Meets(begin, end))
        ++kept;
    for (int i = kept + 1; i < m_textureAlphaCount; ++i)
        if (!m_textureAlphas[i].Meets(begin, end))
            m_textureAlphas[kept++] = m_textureAlphas[i];
    m_textureAlphaCount = kept;
    // The copies in rows lie within their bounds: a write outside them meets none.
    if (m_linearKept != 0 && begin < m_linearEnd && m_linearBegin < end)
        ForgetLinearTextures(begin, end);
}

void gsRasterizer::ForgetLinearTextures(uint32_t begin, uint32_t end)
{
    for (uint32_t kept = m_linearKept; kept != 0; kept &= kept - 1)
        if (m_linearTextures[std::countr_zero(kept)].Meets(begin, end))
            m_linearKept &= ~(1u << std::countr_zero(kept));
    m_linearBegin = ~0u;
    m_linearEnd = 0;
    for (uint32_t kept = m_linearKept; kept != 0; kept &= kept - 1)
    {
        m_linearBegin = std::min(m_linearBegin, m_linearTextures[std::countr_zero(kept)].begin);
        m_linearEnd = std::max(m_linearEnd, m_linearTextures[std::countr_zero(kept)].end);
    }
}

void gsRasterizer::UseLinearTexture(gsLocalMemory& memory, const gsPrimitive& primitive)
{
    const gsPixelState& s = m_pipeline.State();
    const gsTextureState& t = s.texture;
    const bool othersDrawing = memory.Drawing() != nullptr && memory.Drawing() != this;
    // The state's answer of the last primitive while the state stays: no copy for it, or the copy kept.
    if (m_linearVersion == m_pipeline.StateVersion() && m_linearVersion != 0)
    {
        if (m_linearSlot < 0)
        {
            m_pipeline.SetLinearTexture(nullptr, 0);
            return;
        }
        if (!othersDrawing && (m_linearKept >> m_linearSlot & 1) != 0)
        {
            if (m_queue != nullptr)
                m_linearTextures[m_linearSlot].until = m_written + 1;
            return;
        }
    }
    // Made for a primitive whose box covers a quarter of the texels at least.
    const auto worth = [&primitive, &t]()
    {
        int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
        for (int i = 0; i < primitive.vertexCount; ++i)
        {
            x0 = std::min<int64_t>(x0, primitive.vertices[i].x);
            x1 = std::max<int64_t>(x1, primitive.vertices[i].x);
            y0 = std::min<int64_t>(y0, primitive.vertices[i].y);
            y1 = std::max<int64_t>(y1, primitive.vertices[i].y);
        }
        return (x1 - x0) * (y1 - y0) / 256 * 4 >= static_cast<int64_t>(t.width) * t.height;
    };
    if (m_linearSmallVersion == m_pipeline.StateVersion() && m_linearSmallVersion != 0 &&
        m_linearSmallKept == m_linearKept && !othersDrawing && !worth())
    {
        m_pipeline.SetLinearTexture(nullptr, 0);
        return;
    }
    m_linearSmallVersion = 0;
    const auto repeatsOrClamps = [](const gsTextureState::Wrapping& w, int size)
    {
        return w.orMask == 0 &&
               (w.clamps ? w.andMask == -1 && w.low == 0 && w.high == size - 1 : w.andMask == size - 1);
    };
    if (!s.textured || t.format != gsTexelFormat::Colour32 || t.width > c_linearSide ||
        t.height > c_linearSide || !repeatsOrClamps(t.wrapU, t.width) || !repeatsOrClamps(t.wrapV, t.height))
    {
        m_pipeline.SetLinearTexture(nullptr, 0);
        m_linearVersion = m_pipeline.StateVersion();
        m_linearSlot = -1;
        return;
    }
    m_linearVersion = 0;
    if (othersDrawing)
    {
        m_pipeline.SetLinearTexture(nullptr, 0);
        return;
    }
    const gsBinding& binding = s.textureBinding;
    const auto same = [&](const LinearTexture& copy)
    {
        return copy.Is(t.words, binding, t.width, t.height) && copy.clampsU == t.wrapU.clamps &&
               copy.clampsV == t.wrapV.clamps;
    };
    int slot = -1;
    for (uint32_t kept = m_linearKept; kept != 0 && slot < 0; kept &= kept - 1)
        if (same(m_linearTextures[std::countr_zero(kept)]))
            slot = std::countr_zero(kept);
    if (slot < 0)
    {
        // Not while queued drawing writes the texture.
        if (!worth())
        {
            m_pipeline.SetLinearTexture(nullptr, 0);
            m_linearSmallVersion = m_pipeline.StateVersion();
            m_linearSmallKept = m_linearKept;
            return;
        }
        uint32_t begin = 0, end = 0;
        gsLocalMemory::RectangleBlocks(binding.psm, binding.bp, binding.bw, 0, 0, t.width - 1, t.height - 1,
                                       begin, end);
        if (m_queue != nullptr && UsersThrough(begin, end, true) != 0)
        {
            m_pipeline.SetLinearTexture(nullptr, 0);
            return;
        }
        // A buffer no queued command reads.
        for (int pass = 0; pass < 2 && slot < 0; ++pass)
        {
            if (pass == 1 && m_queue != nullptr)
                m_drawn = DrawnThrough();
            for (int i = 0; i < c_linearTextures && slot < 0; ++i)
                if ((m_linearKept >> i & 1) == 0 && m_linearTextures[i].until <= m_drawn)
                    slot = i;
        }
        if (slot >= 0 && m_linearBuffers == nullptr)
            m_linearBuffers =
                static_cast<uint32_t*>(host::MapPages(sizeof(uint32_t) * c_linearWords * c_linearTextures));
        if (slot < 0 || m_linearBuffers == nullptr)
        {
            m_pipeline.SetLinearTexture(nullptr, 0);
            return;
        }
        const int row = t.width + 2;
        uint32_t* const texels = m_linearBuffers + static_cast<size_t>(slot) * c_linearWords;
        // The wrapping repeats or clamps to the texture: the texels it reaches one past either edge.
        for (int y = -1; y <= t.height; ++y)
        {
            uint32_t* const line = texels + (y + 1) * row + 1;
            for (int x = -1; x <= t.width; ++x)
                line[x] = t.Texel<gsTexelFormat::Colour32>(t.wrapU(x), t.wrapV(y));
        }
        LinearTexture& copy = m_linearTextures[slot];
        copy = {{t.words, binding.psm, binding.bp, binding.bw, t.width, t.height, begin, end},
                t.wrapU.clamps,
                t.wrapV.clamps,
                0};
        m_linearBegin = m_linearKept == 0 ? begin : std::min(m_linearBegin, begin);
        m_linearEnd = m_linearKept == 0 ? end : std::max(m_linearEnd, end);
        m_linearKept |= 1u << slot;
        // Writes to the textures kept must reach ForgetKeptTextures.
        memory.SetDrawing(this);
    }
    LinearTexture& copy = m_linearTextures[slot];
    if (m_queue != nullptr)
        copy.until = m_written + 1;
    const int row = copy.width + 2;
    m_pipeline.SetLinearTexture(m_linearBuffers + static_cast<size_t>(slot) * c_linearWords + row + 1, row);
    m_linearVersion = m_pipeline.StateVersion();
    m_linearSlot = slot;
}

const uint32_t* gsRasterizer::KeepTable(const uint32_t* table, uint64_t version)
{
    Queue& q = *m_queue;
    constexpr size_t c_tableBytes = sizeof(q.tables[0]);
    const bool same = m_table >= 0 && table == m_tableSource && version == m_tableVersion;
    if (!same && (m_table < 0 || std::memcmp(q.tables[m_table], table, c_tableBytes) != 0))
    {
        const int next = (m_table + 1) % c_tables;
        WaitDrawn(q.tableUse[next]);
        std::memcpy(q.tables[next], table, c_tableBytes);
        m_table = next;
    }
    m_tableSource = table;
    m_tableVersion = version;
    q.tableUse[m_table] = m_written + 1;
    return q.tables[m_table];
}

const gsPixelState* gsRasterizer::KeepState(const uint32_t* table)
{
    Queue& q = *m_queue;
    const gsPixelState& state = m_pipeline.State();
    // Compared byte for byte with the pipeline's state as it was copied, padding included, unless the
    // pipeline kept it since.
    const uint64_t version = m_pipeline.StateVersion();
    if (m_state < 0 || m_stateCopied || q.states[m_state].texture.clut != table ||
        (version != m_stateVersion &&
         std::memcmp(static_cast<const void*>(&m_stateSource), &state, sizeof(state)) != 0))
    {
        const int next = (m_state + 1) % c_states;
        WaitDrawn(q.stateUse[next]);
        std::memcpy(static_cast<void*>(&m_stateSource), &state, sizeof(state));
        std::memcpy(static_cast<void*>(&q.states[next]), &state, sizeof(state));
        q.states[next].texture.clut = table;
        m_state = next;
        m_stateCopied = false;
    }
    m_stateVersion = version;
    q.stateUse[m_state] = m_written + 1;
    return &q.states[m_state];
}

void gsRasterizer::List(const Command& c, bool deferred)
{
    Queue& q = *m_queue;
    const int first = BandIndex(c.rowFirst, c.bandShift);
    const int last = BandIndex(c.rowLast, c.bandShift);
    const uint32_t number = static_cast<uint32_t>(m_written);
    ++m_written;
    // Staged here, in the feeding thread's own lines, and written to the lists when published: the
    // drawing threads read the lists' lines meanwhile.
    for (int b = first; b <= last; ++b)
    {
        const uint32_t area = BandArea(c, b);
        q.staged[b][q.listing[b] - q.published[b]] = {number, area | (deferred ? c_toSetUp : 0)};
        ++q.listing[b];
        q.areaListing[b] += area;
        q.unpublished[b >> 6] |= 1ull << (b & 63);
        q.outstanding[b >> 6] |= 1ull << (b & 63);
    }
    // A few small primitives are worth less than showing them; a large one is shown at once.
    m_unpublishedArea += (c.rowLast - c.rowFirst + 1) * (c.columnLast - c.columnFirst + 1);
    if (++m_unpublished == c_publishBatch || m_unpublishedArea >= c_publishArea)
        Publish();
}

void gsRasterizer::Publish()
{
    Queue& q = *m_queue;
    int wake = 0;
    for (int word = 0; word < c_bandWords; ++word)
    {
        const uint64_t bands = q.unpublished[word];
        if (bands == 0)
            continue;
        q.unpublished[word] = 0;
        for (uint64_t bits = bands; bits != 0; bits &= bits - 1)
        {
            const int b = word * 64 + std::countr_zero(bits);
            BandList& list = q.bands[b];
            const uint32_t listed = q.published[b];
            for (uint32_t i = 0; listed + i != q.listing[b]; ++i)
                list.entries[(listed + i) & c_ringMask] = q.staged[b][i];
            q.published[b] = q.listing[b];
            list.listedArea.store(q.areaListing[b], std::memory_order_relaxed);
            list.listed.store(q.listing[b], std::memory_order_release);
        }
        // After the counts, so that a thread taking a band, which clears its bit before it reads the
        // count, sees them or leaves the bit set. A band being drawn needs no other thread: its holder
        // looks again before it lets go.
        const uint64_t before = q.pending[word].bits.fetch_or(bands, std::memory_order_seq_cst);
        for (uint64_t bits = bands & ~before; bits != 0; bits &= bits - 1)
            wake += q.bands[word * 64 + std::countr_zero(bits)].held.load(std::memory_order_relaxed) ? 0 : 1;
    }
    m_unpublished = 0;
    m_unpublishedArea = 0;
    Wake(wake);
}

void gsRasterizer::Wake(int bands)
{
    // Threads spinning take new bands without a system call.
    if (bands <= static_cast<int>(m_spinning.load(std::memory_order_seq_cst)) ||
        m_sleepers.load(std::memory_order_seq_cst) == 0)
        return;
    m_wake.fetch_add(1, std::memory_order_seq_cst);
    if (bands == 1)
        m_wake.notify_one();
    else
        m_wake.notify_all();
}

uint64_t gsRasterizer::ClashesWithQueue(const gsMemoryAccess* accesses, int count) const
{
    static_assert(c_maxAccesses <= 64 && c_maxAccesses % 4 == 0, "a bit an access, four a step");
    const uint64_t queued = m_accessCount == 64 ? ~uint64_t{0} : (uint64_t{1} << m_accessCount) - 1;
    uint64_t through = 0;
    for (int i = 0; i < count; ++i)
    {
        const gsMemoryAccess& a = accesses[i];
        // The queued accesses whose blocks meet a's with a write on either side, found without a branch an
        // access (most meet none); each of them then as Clash asks.
        uint64_t meets = 0;
#if defined(__SSE2__)
        const __m128i flip = _mm_set1_epi32(static_cast<int>(0x80000000u));
        const __m128i begin = _mm_set1_epi32(static_cast<int>(a.begin ^ 0x80000000u));
        const __m128i end = _mm_set1_epi32(static_cast<int>(a.end ^ 0x80000000u));
        const __m128i writes = _mm_set1_epi32(a.write ? -1 : 0);
        for (int j = 0; j < m_accessCount; j += 4)
        {
            const auto lanes = [j](const uint32_t* values)
            { return _mm_load_si128(reinterpret_cast<const __m128i*>(values + j)); };
            const __m128i overlap =
                _mm_and_si128(_mm_cmpgt_epi32(end, _mm_xor_si128(lanes(m_accessBegins), flip)),
                              _mm_cmpgt_epi32(_mm_xor_si128(lanes(m_accessEnds), flip), begin));
            const __m128i meet = _mm_and_si128(overlap, _mm_or_si128(lanes(m_accessWrites), writes));
            meets |= static_cast<uint64_t>(_mm_movemask_ps(_mm_castsi128_ps(meet))) << j;
        }
#else
        for (int j = 0; j < m_accessCount; ++j)
            meets |= static_cast<uint64_t>(m_accessBegins[j] < a.end && a.begin < m_accessEnds[j] &&
                                           (a.write || m_accessWrites[j] != 0))
                     << j;
#endif
        for (meets &= queued; meets != 0; meets &= meets - 1)
        {
            const gsMemoryAccess& b = m_accesses[std::countr_zero(meets)];
            if (!MeetWithinBands(a, b))
                through = std::max(through, b.last + 1);
        }
    }
    return through;
}

void gsRasterizer::AddToQueue(const gsMemoryAccess* accesses, int count)
{
    const auto sameKind = [](const gsMemoryAccess& queued, const gsMemoryAccess& a)
    {
        return queued.write == a.write && queued.rowLocal == a.rowLocal && SameGrid(queued, a) &&
               queued.psm == a.psm && queued.bandShift == a.bandShift;
    };
    for (int i = 0; i < count; ++i)
    {
        const gsMemoryAccess& a = accesses[i];
        // The queue holds one access of each kind: most often the one the last command's access in this
        // place merged into.
        int j = m_mergedInto[i];
        if (j >= m_accessCount || !sameKind(m_accesses[j], a))
        {
            j = 0;
            while (j < m_accessCount && !sameKind(m_accesses[j], a))
                ++j;
        }
        m_mergedInto[i] = j;
        if (j == m_accessCount)
            m_accesses[m_accessCount++] = a;
        else
        {
            m_accesses[j].begin = std::min(m_accesses[j].begin, a.begin);
            m_accesses[j].end = std::max(m_accesses[j].end, a.end);
        }
        m_accesses[j].last = m_written;
        SetAccessLanes(j);
    }
}

uint64_t gsRasterizer::UsersThrough(uint32_t begin, uint32_t end, bool writesOnly) const
{
    uint64_t through = 0;
    for (int i = 0; i < m_accessCount; ++i)
        if ((m_accesses[i].write || !writesOnly) && m_accesses[i].begin < end && begin < m_accesses[i].end)
            through = std::max(through, m_accesses[i].last + 1);
    return through;
}

void gsRasterizer::Forget()
{
    int kept = 0;
    for (int i = 0; i < m_accessCount; ++i)
        if (m_accesses[i].last >= m_drawn)
        {
            m_accesses[kept] = m_accesses[i];
            SetAccessLanes(kept++);
        }
    m_accessCount = kept;
    if (kept == 0)
        Drained();
}

void gsRasterizer::Drained()
{
    m_accessCount = 0;
    m_pipeline.SetBatch(++m_batch);
    // Writes must still reach the greatest alphas kept.
    if (m_memory != nullptr && m_memory->Drawing() == this && m_textureAlphaCount == 0 && m_linearKept == 0)
        m_memory->SetDrawing(nullptr);
}

void gsRasterizer::WaitAndForget(uint64_t count)
{
    if (count >= m_written)
    {
        FinishDrawing();
        return;
    }
    WaitDrawn(count);
    Forget();
}

void gsRasterizer::FinishDrawing()
{
    // Memory may be written from outside next.
    m_textureAlphaCount = 0;
    m_linearKept = 0;
    if (m_queue == nullptr || m_accessCount == 0)
    {
        if (m_memory != nullptr && m_memory->Drawing() == this)
            m_memory->SetDrawing(nullptr);
        return;
    }
    WaitDrawn(m_written);
    Drained();
}

void gsRasterizer::FinishDrawingOver(uint32_t begin, uint32_t end)
{
    if (const uint64_t writers = UsersThrough(begin, end, true); writers != 0)
        WaitAndForget(writers);
}

void gsRasterizer::FinishDrawingUnder(uint32_t begin, uint32_t end)
{
    ForgetKeptTextures(begin, end);
    // Commands that only read the blocks as their texture need not be waited for: they read a copy.
    if (const uint64_t users = UsersThrough(begin, end, false);
        users != 0 && (UsersThrough(begin, end, true) != 0 || !CopyTexturesFrom(begin, end)))
        WaitAndForget(users);
}

bool gsRasterizer::CopyTexturesFrom(uint32_t begin, uint32_t end)
{
    Queue& q = *m_queue;
    if (m_unpublished != 0)
        Publish();
    m_drawn = DrawnThrough();
    const uint32_t* const memory = m_memory->DrawingWords();
    // The state copies in use lie before the last one given, each used through a later command than the
    // one before it.
    int states[c_states];
    CopiedTexture textures[c_states];
    int count = 0;
    for (int back = 0; back < c_states && m_state >= 0; ++back)
    {
        const int i = (m_state - back + c_states) % c_states;
        if (q.stateUse[i] <= m_drawn)
            break;
        const gsPixelState& s = q.states[i];
        if (!s.textured || s.texture.words != memory)
            continue;
        gsMemoryAccess a;
        WholeTextureAccess(a, s);
        if (a.end <= begin || end <= a.begin)
            continue;
        states[count] = i;
        textures[count++] = {a.begin, a.end, q.stateUse[i]};
    }
    if (count == 0)
        return true;
    // Textures overlapping or side by side copied as one.
    std::sort(textures, textures + count,
              [](const CopiedTexture& a, const CopiedTexture& b) { return a.begin < b.begin; });
    int merged = 0;
    for (int j = 0; j < count; ++j)
    {
        if (merged > 0 && textures[j].begin <= textures[merged - 1].end)
        {
            CopiedTexture& last = textures[merged - 1];
            last.end = std::max(last.end, textures[j].end);
            last.until = std::max(last.until, textures[j].until);
        }
        else
            textures[merged++] = textures[j];
    }

    // A copy none of whose textures still read lies over these.
    TextureCopy* copy = nullptr;
    for (TextureCopy& candidate : m_textureCopies)
    {
        int kept = 0;
        for (int k = 0; k < candidate.count; ++k)
            if (candidate.textures[k].until > m_drawn)
                candidate.textures[kept++] = candidate.textures[k];
        candidate.count = kept;
        bool apart = kept + merged <= c_copiedTextures;
        for (int k = 0; k < kept && apart; ++k)
            for (int j = 0; j < merged && apart; ++j)
                apart = candidate.textures[k].end <= textures[j].begin ||
                        textures[j].end <= candidate.textures[k].begin;
        if (apart)
        {
            copy = &candidate;
            break;
        }
    }
    if (copy == nullptr)
        return false;
    if (copy->words == nullptr)
    {
        copy->words = static_cast<uint32_t*>(host::MapPages(gsLocalMemory::c_bytes));
        if (copy->words == nullptr)
            return false;
    }
    constexpr uint32_t c_blockWords = 64;
    for (int j = 0; j < merged; ++j)
    {
        const CopiedTexture& t = textures[j];
        std::memcpy(copy->words + t.begin * c_blockWords, memory + t.begin * c_blockWords,
                    (t.end - t.begin) * c_blockWords * 4);
        copy->textures[copy->count++] = t;
    }
    for (int j = 0; j < count; ++j)
    {
        std::atomic_ref<const uint32_t*>(q.states[states[j]].texture.words)
            .store(copy->words, std::memory_order_seq_cst);
        if (states[j] == m_state)
            m_stateCopied = true;
    }
    // A thread takes a band, and counts each command drawn, before it reads the next command's state:
    // only a command being drawn now may read the memory. Those of the copied states are waited for.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    for (int b = 0; b < c_bands; ++b)
    {
        BandList& list = q.bands[b];
        if (!list.held.load(std::memory_order_seq_cst))
            continue;
        const uint32_t drawing = list.drawn.load(std::memory_order_seq_cst);
        if (drawing == q.published[b])
            continue;
        const gsPixelState* state = q.ring[list.entries[drawing & c_ringMask].number & c_ringMask].state;
        if (std::find(states, states + count, static_cast<int>(state - q.states)) == states + count)
            continue;
        while (list.held.load(std::memory_order_seq_cst) &&
               list.drawn.load(std::memory_order_seq_cst) == drawing)
            hostSpinPause();
    }
    return true;
}

uint64_t gsRasterizer::DrawnThrough()
{
    Queue& q = *m_queue;
    // Each band draws its commands in order: the first not drawn in a band bounds those drawn in all.
    uint64_t through = m_written;
    for (int word = 0; word < c_bandWords; ++word)
        for (uint64_t bits = q.outstanding[word]; bits != 0; bits &= bits - 1)
        {
            const int b = word * 64 + std::countr_zero(bits);
            const uint32_t drawn = q.bands[b].drawn.load(std::memory_order_seq_cst);
            if (drawn == q.listing[b])
            {
                q.outstanding[word] &= ~(1ull << (b & 63));
                continue;
            }
            // Queued commands are fewer than the ring's slots: the number is the one of them that ends so.
            const uint32_t number = q.bands[b].entries[drawn & c_ringMask].number;
            through = std::min(through, m_written - (static_cast<uint32_t>(m_written) - number));
        }
    return through;
}

void gsRasterizer::WaitDrawn(uint64_t count)
{
    if (m_drawn >= count)
        return;
    if (m_unpublished != 0)
        Publish();
    auto spinStart = std::chrono::steady_clock::now();
    for (int spin = 0;; ++spin)
    {
        m_drawn = DrawnThrough();
        if (m_drawn >= count)
            return;
        // Draw meanwhile, a few commands at a time so as to queue more soon.
        const bool any = (spin & 63) == 63 && std::chrono::steady_clock::now() - spinStart >= c_deferTime;
        if (DrawSomeBand(0, c_callerCommands, m_pixels, any))
        {
            spin = 0;
            spinStart = std::chrono::steady_clock::now();
            continue;
        }
        if (!Spin(spin, spinStart))
            continue;
        // Bands still drawing elsewhere: sleep until one is let go.
        const uint32_t progress = m_progress.load(std::memory_order_seq_cst);
        m_waiting.store(true, std::memory_order_seq_cst);
        if (DrawnThrough() < count)
            m_progress.wait(progress, std::memory_order_seq_cst);
        m_waiting.store(false, std::memory_order_seq_cst);
    }
}

bool gsRasterizer::DrawSomeBand(int thread, uint32_t limit, uint64_t& pixels, bool any)
{
    Queue& q = *m_queue;
    // The free band with the most pixels left, so that the longest lists start first and the frame ends
    // evenly; the thread's own bands, whose memory its cache holds from the last time, count twice.
    const uint64_t* home = q.home[thread];
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        int best = -1;
        int64_t bestLeft = 0;
        for (int word = 0; word < c_bandWords; ++word)
        {
            const uint64_t pending = q.pending[word].bits.load(std::memory_order_acquire);
            for (uint64_t bits = pending; bits != 0; bits &= bits - 1)
            {
                const int band = word * 64 + std::countr_zero(bits);
                const bool own = (home[word] >> (band & 63) & 1) != 0;
                const BandList& list = q.bands[band];
                if ((!own && !any && !MayTake(thread, band, pending)) ||
                    list.held.load(std::memory_order_relaxed))
                    continue;
                int64_t left = static_cast<int64_t>(list.listedArea.load(std::memory_order_relaxed) -
                                                    list.drawnArea.load(std::memory_order_relaxed));
                left = std::max<int64_t>(left, 1) << (own ? 1 : 0);
                // Of equal ones, its own lowest first, others' highest first, away from those their
                // owners take next.
                if (left > bestLeft || (left == bestLeft && !own))
                {
                    best = band;
                    bestLeft = left;
                }
            }
        }
        if (best < 0)
            return false;
        if (DrawBand(thread, best, limit, pixels))
            return true;
    }
    return false;
}

bool gsRasterizer::DrawWhileWaiting()
{
    // Counted in before the queue is looked at, and StopThreads takes the queue away before it waits for
    // none to be in: one of the two sees the other.
    m_helpersIn.fetch_add(1, std::memory_order_seq_cst);
    bool drew = false;
    if (m_helpQueue.load(std::memory_order_seq_cst) != nullptr)
    {
        uint64_t pixels = 0;
        drew = DrawSomeBand(m_threadCount, c_callerCommands, pixels, false);
        m_helpPixels.fetch_add(pixels, std::memory_order_relaxed);
    }
    m_helpersIn.fetch_sub(1, std::memory_order_seq_cst);
    return drew;
}

void gsRasterizer::WaitForHelpers() const
{
    while (m_helpersIn.load(std::memory_order_seq_cst) != 0)
        hostSpinPause();
}

bool gsRasterizer::MayTake(int thread, int band, uint64_t pending) const
{
    // An owner looking for work takes its lowest pending band itself; the others are left to any.
    const Queue& q = *m_queue;
    const int owner = q.owner[band];
    const uint64_t below = (1ull << (band & 63)) - 1;
    return owner == thread || !q.spinning[owner].set.load(std::memory_order_relaxed) ||
           (pending & q.home[owner][band >> 6] & below) != 0;
}

bool gsRasterizer::DrawBand(int thread, int band, uint32_t limit, uint64_t& pixels)
{
    Queue& q = *m_queue;
    BandList& list = q.bands[band];
    if (list.held.load(std::memory_order_relaxed) || list.held.exchange(true, std::memory_order_seq_cst))
        return false;
    std::atomic<uint64_t>& bits = q.pending[band >> 6].bits;
    const uint64_t bit = 1ull << (band & 63);
    bits.fetch_and(~bit, std::memory_order_seq_cst);
    const uint32_t first = list.drawn.load(std::memory_order_relaxed);
    uint32_t drawn = first;
    uint64_t area = 0;
    for (uint32_t listed = list.listed.load(std::memory_order_seq_cst); drawn != listed;
         listed = list.listed.load(std::memory_order_seq_cst))
    {
        if (listed - first > limit)
            listed = first + limit;
        while (drawn != listed)
        {
            const Entry entry = list.entries[drawn & c_ringMask];
            const int slot = static_cast<int>(entry.number & c_ringMask);
            const Command& c = q.ring[slot];
            if (drawn + 1 != listed)
            {
                // The next command's lines, on their way while this one draws.
                const int next = static_cast<int>(list.entries[(drawn + 1) & c_ringMask].number & c_ringMask);
                __builtin_prefetch(&q.ring[next]);
                __builtin_prefetch(&q.triangles[next].vertices[0]);
                __builtin_prefetch(&q.triangles[next].vertices[2]);
            }
            if ((entry.area & c_toSetUp) == 0)
                pixels += c.draw(c, Band{c.bandShift, band});
            else
            {
                // A triangle is set up by each thread that draws one of its bands, in a copy of its
                // own: no thread waits for another, the setup stays in the cache of the thread that
                // reads it, and the ring's lines are written by the feeding thread alone. Its texture
                // is read here as its pixels would read it, once for all its bands.
                Command& own = q.setups[thread];
                own.state = c.state;
                own.depthFirst = c.depthFirst;
                own.staged = c.staged;
                const gsVertex* const v = q.triangles[slot].vertices;
                gsVertex folded[3];
                std::atomic<uint64_t>& fold = q.triangles[slot].fold;
                uint64_t known = fold.load(std::memory_order_relaxed);
                if (known == 0)
                {
                    own.oneColour = OneColourTriangle(own, c, v, folded);
                    known = c_foldKnown;
                    if (own.oneColour)
                        known |= c_foldOne | uint64_t{folded[0].r} << 32 | uint64_t{folded[0].g} << 40 |
                                 uint64_t{folded[0].b} << 48 | uint64_t{folded[0].a} << 56;
                    fold.store(known, std::memory_order_relaxed);
                }
                else
                {
                    own.oneColour = (known & c_foldOne) != 0;
                    if (own.oneColour)
                        Recoloured(v, static_cast<uint32_t>(known >> 32), folded);
                }
                if (PrepareTriangle(own, own.oneColour ? folded : v, false))
                    pixels += own.draw(own, Band{c.bandShift, band});
            }
            area += entry.area & ~c_toSetUp;
            // Counted drawn per command: the feeding thread reads it while it waits, and before it
            // writes memory that the next command's texture copy stands in for (CopyTexturesFrom).
            list.drawn.store(++drawn, std::memory_order_seq_cst);
        }
        if (drawn - first == limit)
            break;
    }
    list.drawnArea.store(list.drawnArea.load(std::memory_order_relaxed) + area, std::memory_order_relaxed);
    list.held.store(false, std::memory_order_release);
    if (drawn - first == limit && drawn != list.listed.load(std::memory_order_seq_cst))
    {
        // Left with commands to draw: pending again, for another thread.
        bits.fetch_or(bit, std::memory_order_seq_cst);
        Wake(1);
    }
    // The counts above before the look at the waiting flag, which the feeding thread sets before it
    // reads them.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (m_waiting.load(std::memory_order_seq_cst))
    {
        m_progress.fetch_add(1, std::memory_order_seq_cst);
        m_progress.notify_one();
    }
    return true;
}

void* gsRasterizer::WorkerMain(void* worker)
{
    Worker& w = *static_cast<Worker*>(worker);
    w.owner->Work(w);
    return nullptr;
}

void gsRasterizer::Work(Worker& worker)
{
    bool any = false;
    while (!m_stop.load(std::memory_order_acquire))
        any = !DrawSomeBand(worker.index, c_ringSize, worker.pixels, any) && Idle(worker.index);
}

bool gsRasterizer::Claimable(int thread, bool any) const
{
    const Queue& q = *m_queue;
    for (int word = 0; word < c_bandWords; ++word)
    {
        const uint64_t pending = q.pending[word].bits.load(std::memory_order_seq_cst);
        for (uint64_t bits = pending; bits != 0; bits &= bits - 1)
        {
            const int band = word * 64 + std::countr_zero(bits);
            if (!q.bands[band].held.load(std::memory_order_relaxed) &&
                (any || MayTake(thread, band, pending)))
                return true;
        }
    }
    return false;
}

bool gsRasterizer::Idle(int thread)
{
    std::atomic<bool>& spinning = m_queue->spinning[thread].set;
    m_spinning.fetch_add(1, std::memory_order_seq_cst);
    spinning.store(true, std::memory_order_seq_cst);
    const auto spinStart = std::chrono::steady_clock::now();
    bool any = false;
    for (int spin = 0;; ++spin)
    {
        if (Claimable(thread, any) || m_stop.load(std::memory_order_acquire))
        {
            spinning.store(false, std::memory_order_seq_cst);
            m_spinning.fetch_sub(1, std::memory_order_seq_cst);
            return any;
        }
        if ((spin & 63) == 63)
            any = std::chrono::steady_clock::now() - spinStart >= c_deferTime;
        if (Spin(spin, spinStart))
            break;
    }
    // Counted as asleep before no longer as spinning, so that Wake sees one or the other; its own
    // bands are left to the others before it looks at them a last time.
    const uint32_t wake = m_wake.load(std::memory_order_seq_cst);
    m_sleepers.fetch_add(1, std::memory_order_seq_cst);
    spinning.store(false, std::memory_order_seq_cst);
    m_spinning.fetch_sub(1, std::memory_order_seq_cst);
    if (!Claimable(thread, true) && !m_stop.load(std::memory_order_seq_cst))
        m_wake.wait(wake, std::memory_order_seq_cst);
    m_sleepers.fetch_sub(1, std::memory_order_seq_cst);
    return true;
}

void gsRasterizer::StartThreads()
{
    // The queue lives outside the heap: the console's set is built before it exists.
    void* memory = host::MapPages(sizeof(Queue));
    if (memory == nullptr)
    {
        gsReport("GS: no memory for the drawing queue; drawing on one thread");
        return;
    }
    m_queue = new (memory) Queue();
    m_bandShift = m_threadCount >= c_manyThreads ? c_manyThreadsBandShift : c_bandShift;
    m_written = 0;
    m_unpublished = 0;
    m_unpublishedArea = 0;
    m_drawn = 0;
    m_table = -1;
    m_state = -1;
    m_stateCopied = false;
    m_stateVersion = 0;
    m_accessCount = 0;
    m_stop.store(false);
    int started = 0;
    // The calling thread is one of the drawing threads.
    const int workers = m_threadCount - 1;
    for (int i = 0; i < workers; ++i)
    {
        Worker& w = m_workers[i];
        w.owner = this;
        w.index = i + 1;
        w.pixels = 0;
    }
    // Bands dealt round the workers as their own; the calling thread, feeding the queue, draws those
    // of busy workers.
    for (int b = 0; b < c_bands; ++b)
    {
        const int thread = 1 + b % workers;
        m_queue->home[thread][b >> 6] |= 1ull << (b & 63);
        m_queue->owner[b] = static_cast<uint8_t>(thread);
    }
    for (int i = 0; i < workers; ++i)
    {
        if (pthread_create(&m_workers[i].thread, nullptr, &WorkerMain, &m_workers[i]) != 0)
            break;
        ++started;
    }
    m_running = started;
    if (started < workers)
    {
        gsReport("GS: started %d of %d drawing threads; drawing on one thread", started + 1, m_threadCount);
        StopThreads();
        return;
    }
    // A thread from outside draws in the slot past the drawing threads', which has no bands of its own.
    if (m_threadCount < c_maxThreads)
        m_helpQueue.store(m_queue, std::memory_order_seq_cst);
}

void gsRasterizer::StopThreads()
{
    if (m_queue == nullptr)
        return;
    m_helpQueue.store(nullptr, std::memory_order_seq_cst);
    WaitForHelpers();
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
    m_queue->~Queue();
    host::UnmapPages(m_queue, sizeof(Queue));
    m_queue = nullptr;
    m_accessCount = 0;
    for (TextureCopy& copy : m_textureCopies)
    {
        host::UnmapPages(copy.words, gsLocalMemory::c_bytes);
        copy = TextureCopy{};
    }
    for (LinearTexture& copy : m_linearTextures)
        copy.until = 0;
    if (m_memory != nullptr && m_memory->Drawing() == this)
        m_memory->SetDrawing(nullptr);
}
