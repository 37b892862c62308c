/*
 * Draws a triangle's rows within one band and returns the number of pixels its spans covered. The
 * stepped loop keeps a stepper per edge, narrows each owned row to a span between them, has
 * RowAttributes evaluate the planes at the span's first pixel and hands the row to Span. The
 * narrow loop finds its pixels by testing the edge functions and draws through SpanInOrder.
 * Steppers carry state from row to row, so they must advance for skipped rows as well.
 */
#pragma once
// The triangle loop: edges stepped row by row, attributes from their planes at each row's first pixel.
// Each loop is built in a file of its own (GS_RasterSpansTriangle*.cpp): together they take long to
// compile. Only those files include this.

#include "platform/hw/gs/GS_RasterSpansWide.h"

namespace gsRaster
{

#if defined(__SSE2__)
// Two planes evaluated together, in the order Plane::At adds.
struct PlanePair
{
    __m128d origin, dx, dy;
    PlanePair(const Plane& a, const Plane& b)
        : origin(_mm_setr_pd(a.origin, b.origin)), dx(_mm_setr_pd(a.dx, b.dx)), dy(_mm_setr_pd(a.dy, b.dy))
    {
    }
    // The origin and x term are added first, then the y term. Floating-point sums depend on their
    // order, so another order could differ from Plane::At in the last bit.
    GS_PIXEL_INLINE __m128d At(__m128d x, __m128d y) const
    {
        return _mm_add_pd(_mm_add_pd(origin, _mm_mul_pd(x, dx)), _mm_mul_pd(y, dy));
    }
};

// Fixed of both values: in 32-bit lanes while they fit (colour does), else one at a time.
GS_PIXEL_INLINE void FixedPair(__m128d values, const Plane& a, const Plane& b, double px, double py,
                               int64_t& first, int64_t& second)
{
    // Scales to 16 fractional bits and adds a half, so that the floor below rounds to nearest.
    const __m128d scaled = _mm_add_pd(_mm_mul_pd(values, _mm_set1_pd(65536.0)), _mm_set1_pd(0.5));
    const __m128d inside = _mm_and_pd(_mm_cmplt_pd(scaled, _mm_set1_pd(2147483647.0)),
                                      _mm_cmpgt_pd(scaled, _mm_set1_pd(-2147483647.0)));
    // Both lanes must fit, or both values are redone singly. A NaN fails the comparisons and goes
    // the same way.
    if (_mm_movemask_pd(inside) != 3)
    {
        first = Fixed(a.At(px, py));
        second = Fixed(b.At(px, py));
        return;
    }
    const __m128i i = _mm_cvttpd_epi32(scaled);
    // The conversion cuts towards zero, which is one too high for negative fractions: -1.25
    // becomes -1. The comparison then yields all ones, which is -1 as an integer, and adding it
    // gives the floor, -2.
    const __m128d above = _mm_cmpgt_pd(_mm_cvtepi32_pd(i), scaled);
    // The comparison's lanes are 64 bits wide and the integers 32, so the shuffle brings elements
    // 0 and 2 of the mask over integers 0 and 1.
    const __m128i floor =
        _mm_add_epi32(i, _mm_shuffle_epi32(_mm_castpd_si128(above), _MM_SHUFFLE(3, 3, 2, 0)));
    first = _mm_cvtsi128_si32(floor);
    second = _mm_cvtsi128_si32(_mm_shuffle_epi32(floor, 1));
}
#endif

// The attributes at a row's first pixel, from their planes.
class RowAttributes
{
public:
    explicit RowAttributes(const TriangleSetup& t)
        : m_t(t)
#if defined(__SSE2__)
          ,
          m_pairs{PlanePair(t.planes[0], t.planes[1]), PlanePair(t.planes[2], t.planes[3])}
#endif
    {
    }

    template <int c_texture>
    GS_PIXEL_INLINE void At(const gsPixelState& state, Interpolants& in, int64_t left, int64_t y) const
    {
        const Plane* planes = m_t.planes;
        // Distances from the planes' origin in sixteenths of a pixel: with left = 10 and x0 = 150,
        // px is 10.
        double px = static_cast<double>(left * 16 - m_t.x0);
        double py = static_cast<double>(y * 16 - m_t.y0);
        // Without Gouraud shading colour and fog are not written here, so in keeps the values it
        // came with.
        if (state.gouraud)
        {
#if defined(__SSE2__)
            const __m128d x = _mm_set1_pd(px), y2 = _mm_set1_pd(py);
            FixedPair(m_pairs[0].At(x, y2), planes[0], planes[1], px, py, in.r, in.g);
            FixedPair(m_pairs[1].At(x, y2), planes[2], planes[3], px, py, in.b, in.a);
#else
            in.r = Fixed(planes[0].At(px, py));
            in.g = Fixed(planes[1].At(px, py));
            in.b = Fixed(planes[2].At(px, py));
            in.a = Fixed(planes[3].At(px, py));
#endif
            if (state.fog)
                in.f = Fixed(planes[4].At(px, py));
        }
        in.z = Fixed(planes[5].At(px, py));
        if constexpr (c_texture == c_stq)
        {
            // These stay in floating point, unlike the fixed-point UV below, and the pixel count
            // restarts with each row.
            in.s = planes[6].At(px, py);
            in.t = planes[7].At(px, py);
            in.q = planes[8].At(px, py);
            in.stqPixels = 0;
        }
        else if constexpr (c_texture == c_uv)
        {
            in.u = Fixed(planes[6].At(px, py));
            in.v = Fixed(planes[7].At(px, py));
        }
    }

private:
    // Held by reference, so the setup must outlive this object.
    const TriangleSetup& m_t;
#if defined(__SSE2__)
    PlanePair m_pairs[2];
#endif
};

template <int c_texture, bool c_frame16, bool c_wide>
GS_PIXEL_INLINE uint64_t TriangleRowsBody(const Command& command, const Band& band, const gsPixelState& state,
                                          const StagedConstants<c_frame16>& constants,
                                          const WideConstants<c_frame16>* wideConstants)
{
    const TriangleSetup& t = command.triangle;
    const EdgeSteppers& steppers = t.steppers;
    int64_t y = band.NextOwned(t.rowFirst);
    if (y > t.rowLast)
        return 0;
    EdgeStepper lefts[3], rights[3];
    for (int i = 0; i < steppers.leftCount; ++i)
    {
        lefts[i] = steppers.lefts[i];
        // The steppers stand at rowFirst, so they are moved on by the rows that the band leaves
        // out at the top.
        lefts[i].Skip(y - t.rowFirst);
    }
    for (int i = 0; i < steppers.rightCount; ++i)
    {
        rights[i] = steppers.rights[i];
        rights[i].Skip(y - t.rowFirst);
    }
    Interpolants in = t.in;
    const bool wider = c_wide && WiderSpans();
    const RowAttributes attributes(t);
    uint64_t pixels = 0;
    for (;;)
    {
        int64_t left = t.columnFirst;
        int64_t right = t.columnEnd;
        // The span starts at the rightmost left edge and ends before the leftmost right edge. Next
        // runs even for rows that turn out empty or masked, as the steppers must stay in step with
        // y.
        for (int i = 0; i < steppers.leftCount; ++i)
        {
            left = std::max(left, lefts[i].quotient);
            lefts[i].Next();
        }
        for (int i = 0; i < steppers.rightCount; ++i)
        {
            right = std::min(right, rights[i].quotient);
            rights[i].Next();
        }
        if (left < right && !RowMasked(state.scanMask, y))
        {
            attributes.At<c_texture>(state, in, left, y);
            Span<c_texture, c_frame16, c_wide>(command, state, constants, wideConstants, in, left, right,
                                               static_cast<uint32_t>(y), wider);
            pixels += static_cast<uint64_t>(right - left);
        }
        if (++y > t.rowLast)
            break;
        if (!band.Owns(y))
        {
            int64_t next = band.NextOwned(y);
            if (next > t.rowLast)
                break;
            // Next has already brought the steppers to the new y, so just the remaining gap is
            // skipped: from y = 8 to an owned row 16, that is 8 rows.
            for (int i = 0; i < steppers.leftCount; ++i)
                lefts[i].Skip(next - y);
            for (int i = 0; i < steppers.rightCount; ++i)
                rights[i].Skip(next - y);
            y = next;
        }
    }
    return pixels;
}

// A triangle of a column or two (a star of a sky): each row's pixels found by the edge functions, the
// same pixels as the edges stepped, and drawn one at a time, the bytes of the staged spans without the
// fixed cost of their constants and lanes.
template <int c_texture, bool c_frame16>
uint64_t NarrowTriangleRows(const Command& command, const Band& band)
{
    const TriangleSetup& t = command.triangle;
    const gsPixelState& state = *command.state;
    Interpolants in = t.in;
    const RowAttributes attributes(t);
    uint64_t pixels = 0;
    for (int64_t y = band.NextOwned(t.rowFirst); y <= t.rowLast; y = band.NextOwned(y + 1))
    {
        // A row's centres inside lie side by side.
        int64_t left = t.columnEnd, right = t.columnFirst;
        // Tests each column of the bounds, a cost that grows with width and suits triangles of a
        // column or two.
        for (int64_t x = t.columnFirst; x < t.columnEnd; ++x)
            if (t.edges.Inside(x, y))
            {
                left = std::min(left, x);
                right = x + 1;
            }
        if (left < right && !RowMasked(state.scanMask, y))
        {
            attributes.At<c_texture>(state, in, left, y);
            SpanInOrder<c_texture, c_frame16>(state, command.texelAt, in, left, right,
                                              static_cast<uint32_t>(y), command.depthFirst);
            pixels += static_cast<uint64_t>(right - left);
        }
    }
    return pixels;
}

// Works from a local copy of the state, with constants built afresh for each call.
template <int c_texture, bool c_frame16>
uint64_t TriangleRows(const Command& command, const Band& band)
{
    const gsPixelState state = *command.state;
    return TriangleRowsBody<c_texture, c_frame16, false>(command, band, state,
                                                         StagedConstants<c_frame16>(state), nullptr);
}

template <int c_texture, bool c_frame16>
GS_WIDE_TARGET uint64_t TriangleRowsWide(const Command& command, const Band& band)
{
#if GS_SPANS_WIDE
    KeptConstants<c_frame16>& kept = KeptConstants<c_frame16>::For(*command.state);
    // The steps belong to this triangle while the constants are kept between calls, so they must
    // be set before the rows are drawn.
    kept.wide.SetSteps(command.triangle.in);
    return TriangleRowsBody<c_texture, c_frame16, true>(command, band, kept.state, kept.staged, &kept.wide);
#else
    const gsPixelState state = *command.state;
    return TriangleRowsBody<c_texture, c_frame16, true>(command, band, state,
                                                        StagedConstants<c_frame16>(state), nullptr);
#endif
}

} // namespace gsRaster
