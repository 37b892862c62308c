#pragma once
// What the rasteriser keeps of one primitive ready to draw (gsRaster::Command), shared by the queue in
// GS_Raster.cpp and the span loops in GS_RasterSpans*.cpp, which are chosen once per primitive.

#include "platform/hw/gs/GS_Pixel.h"
#include "platform/hw/gs/GS_Raster.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace gsRaster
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
    // S, T and Q where they were last set, and pixels moved on since: each pixel's own are worked out
    // from there (StqAt), not added up, so any pixel costs the same however it is reached.
    double s = 0, t = 0, q = 1, ds = 0, dt = 0, dq = 0;
    int64_t stqPixels = 0;
    int64_t zLow = 0; // depth range of the primitive
    int64_t zHigh = 0;
};

inline int64_t FloorDiv(int64_t n, int64_t d) // d > 0
{
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

inline int64_t CeilDiv(int64_t n, int64_t d) // d > 0
{
    return -FloorDiv(-n, d);
}

inline int64_t Fixed(double value)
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

GS_PIXEL_INLINE int Channel(int64_t fixed)
{
    return static_cast<int>(std::clamp<int64_t>(fixed >> 16, 0, 255));
}

inline bool RowMasked(int scanMask, int64_t y)
{
    return scanMask >= 2 && (y & 1) == (scanMask == 2 ? 0 : 1);
}

// The rows of one draw: every row, or the band index of 1 << shift rows.
struct Band
{
    int shift = 0;
    int64_t index = -1; // every row

    bool Owns(int64_t y) const { return index < 0 || (y >> shift) == index; }
    // The first row at or after y (>= 0) in the band; after the band, a row below every primitive.
    int64_t NextOwned(int64_t y) const
    {
        const int64_t band = y >> shift;
        if (index < 0 || band == index)
            return y;
        return band < index ? index << shift : std::numeric_limits<int64_t>::max();
    }
};
struct Command;

// Pixels a staged span takes at once (one bit each in a mask).
constexpr int c_stagedRun = 16;

// Draws a primitive's pixels in a band; returns the pixels that reached the pipeline.
using DrawLoop = uint64_t (*)(const Command& command, const Band& band);
// The filtered texels at the coordinates (1/16 texel) of the pixels set in live, of a run of up to
// c_stagedRun pixels whose coordinates are all set up to the last live one.
using TexelRun = void (*)(const gsTextureState& texture, const int32_t* us, const int32_t* vs, uint32_t live,
                          uint32_t* texels);
using TexelAt = uint32_t (*)(const gsTextureState& texture, int32_t u, int32_t v);

inline int TextureModeOf(const gsPixelState& state)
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
    // Without a branch: whether an edge's remainder wraps changes from row to row unpredictably.
    void Next()
    {
        quotient += stepQuotient;
        remainder -= stepRemainder;
        const int64_t wrapped = remainder >> 63; // -1 when negative
        remainder += divisor & wrapped;
        quotient -= wrapped;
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

// Edge functions E = A x + B y + C of a triangle's window positions in subpixels, positive inside. A
// centre on an edge (E = 0) is inside for left edges (A > 0) and horizontal top edges (A = 0, B > 0):
// inside means E >= threshold on every edge.
struct EdgeFunctions
{
    int64_t a[3], b[3], c[3], threshold[3];

    // Whether the centre of pixel (x, y) is inside.
    bool Inside(int64_t x, int64_t y) const
    {
        bool inside = true;
        for (int e = 0; e < 3; ++e)
            inside = inside && a[e] * 16 * x + b[e] * 16 * y + c[e] >= threshold[e];
        return inside;
    }
};

// A triangle's left and right edges stepped from row to row.
struct EdgeSteppers
{
    EdgeStepper lefts[3], rights[3];
    int leftCount = 0, rightCount = 0;
};

// Triangles at most this many columns wide are drawn by their edge functions, one pixel at a time.
constexpr int64_t c_narrowColumns = 2;

struct TriangleSetup
{
    int64_t rowFirst = 0, rowLast = 0, columnFirst = 0, columnEnd = 0;
    union // by the loop: edges for the narrow triangles, steppers for the others
    {
        EdgeSteppers steppers{};
        EdgeFunctions edges;
    };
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

// One primitive ready to draw: its pipeline state, its setup and the loop that draws it, with the
// rectangle of pixels it may touch and whether its texture rows follow its own rows. The state is
// shared by the queued primitives drawn with the same one (a strip's triangles), so that a drawing
// thread reads it once for a run of them. What the feeding thread writes of a triangle it queues comes
// first, in one cache line; the drawing threads set the triangle up in copies of their own.
struct alignas(64) Command
{
    Command() : triangle() {}

    const gsPixelState* state = nullptr;
    int32_t rowFirst = 0, rowLast = 0, columnFirst = 0, columnLast = 0;
    int32_t texelColumnFirst = 0, texelColumnLast = 0;
    bool rowLocalTexture = false;
    bool depthFirst = false; // depth tests may run ahead of the frame writes
    bool staged = false;     // frame, depth and texture apart: spans may be drawn stage by stage
    bool oneColour = false;  // a textured triangle drawn untextured, its vertices coloured by the texel
    int8_t bandShift = gsRasterizer::c_bandShift; // rows of the bands the threads draw it in

    alignas(64) DrawLoop draw = nullptr;
    TexelRun texelRun = nullptr; // the texels of a run of pixels, for the staged spans
    TexelAt texelAt = nullptr;   // the texel of one pixel
    // The texels of the first four or eight of eight pixels (up to the last set in live) whose coordinates
    // are all set, for the AVX2 spans.
    TexelRun texelGroup = nullptr;
    // Texels the AVX2 spans fetch themselves: bilinear 8-bit indices through 32-bit colours, or 32- and
    // 24-bit colours either way.
    bool texelsInSpan = false;
    union // by the primitive's kind
    {
        TriangleSetup triangle;
        SpriteSetup sprite;
        LineSetup line;
        PointSetup point;
    };
};

// The loops, by the state that does not change within a primitive.
DrawLoop TriangleLoop(int texture, bool frame16);
// For the triangles of at most c_narrowColumns, set up with their edge functions.
DrawLoop NarrowTriangleLoop(int texture, bool frame16);
// False while gsHoldTrianglesToSpans holds narrow triangles to TriangleLoop.
bool NarrowTriangles();
DrawLoop SpriteLoop(int texture, bool frame16);
// reads: the sprite's blending reads the frame.
DrawLoop SpriteFillLoop(bool frame16, bool reads);
DrawLoop SpriteCopyLoop(gsTexelFormat format, bool frame16);
DrawLoop LineLoop(int texture);
DrawLoop PointLoop(int texture);
// Sets texelRun, texelAt, texelGroup and texelsInSpan from the texture's format and filter.
void ChooseTexels(Command& command);

} // namespace gsRaster
