// library: orv_files
// Hermite curves by distance travelled: positions along a camera curve of 12 control points looked up
// through its polyline (binary search), against a plain walk from the start of the same polyline
// held in arrays; and the position by curve parameter, against the cubic basis written out.

#include "files/UT_HermiteCurve.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{

// Two pairs of benchmarks put the same 1024 requests to the curve class and to a plain loop, so
// each pair differs only in how a position is found. Fill gives all four the same curve and
// Lengths the same requests. The first pair asks by distance and needs the polyline, so it calls
// Initialise after the points are added; the second asks by parameter and works from the control
// points alone.
constexpr int c_requests = 1024;

void Fill(utHermiteCurve& curve)
{
    for (int i = 0; i < 12; ++i)
    {
        // The points climb a spiral of radius 10, 0.6 radians and one unit of height apart. The
        // tangent is the derivative per point, hence 10 * 0.6 = 6 in the plane and 1 in height.
        const float a = static_cast<float>(i) * 0.6f;
        curve.AppendPoint({10.0f * std::cos(a), 10.0f * std::sin(a), static_cast<float>(i)},
                          {-6.0f * std::sin(a), 6.0f * std::cos(a), 1.0f}, mlQuaternionIdentity, 60.0f + i);
    }
}

std::vector<float> Lengths(float total)
{
    std::vector<float> lengths(c_requests);
    // The fixed seed gives both benchmarks of a pair the same requests in the same scattered
    // order.
    uint32_t state = 99;
    for (float& length : lengths)
    {
        state = state * 1664525u + 1013904223u;
        length = total * static_cast<float>(state >> 8) / 16777216.0f;
    }
    return lengths;
}

void BM_CurvePositionByLength(benchmark::State& state)
{
    utHermiteCurveNormalised curve;
    Fill(curve);
    // Needed before the polyline length is asked for on the next line.
    curve.Initialise();
    const std::vector<float> lengths = Lengths(curve.GetPolylinePhysicalLength());
    mlVector3D sum = mlVector3DZero;
    for (auto _ : state)
    {
        for (float length : lengths)
            sum += curve.CalculatePositionOnPolyline(length);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * c_requests);
}
BENCHMARK(BM_CurvePositionByLength);

void BM_NaiveCurvePositionByLength(benchmark::State& state)
{
    utHermiteCurveNormalised curve;
    Fill(curve);
    curve.Initialise();
    const std::vector<mlVector3D> vertices = curve.GetPolylineVertices();
    const std::vector<float> pieces = curve.GetPolylinePieceLengths();
    const std::vector<float> lengths = Lengths(curve.GetPolylinePhysicalLength());
    float sum = 0.0f;
    for (auto _ : state)
    {
        for (float length : lengths)
        {
            size_t i = 0;
            float start = 0.0f;
            // With pieces of 2, 3 and 4 and a length of 4, the walk stops at piece 1 with start 2,
            // and f is 2 / 3. The bound on i keeps the last piece in use even if rounding leaves
            // the running sum just below the length.
            while (i + 1 < pieces.size() && start + pieces[i] < length)
                start += pieces[i++];
            const float f = (length - start) / pieces[i];
            // Piece i joins vertices i and i + 1, so there must be one vertex more than there are
            // pieces.
            sum += vertices[i].x + (vertices[i + 1].x - vertices[i].x) * f;
            sum += vertices[i].y + (vertices[i + 1].y - vertices[i].y) * f;
            sum += vertices[i].z + (vertices[i + 1].z - vertices[i].z) * f;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * c_requests);
}
BENCHMARK(BM_NaiveCurvePositionByLength);

void BM_CurvePointByParameter(benchmark::State& state)
{
    utHermiteCurve curve;
    Fill(curve);
    // Twelve points make eleven segments, so the parameters run from 0 up to but not including 11.
    const std::vector<float> parameters = Lengths(11.0f);
    mlVector3D sum = mlVector3DZero;
    for (auto _ : state)
    {
        for (float t : parameters)
            sum += curve.CalculatePoint(t);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * c_requests);
}
BENCHMARK(BM_CurvePointByParameter);

void BM_NaiveCurvePointByParameter(benchmark::State& state)
{
    utHermiteCurve curve;
    Fill(curve);
    const std::vector<float> parameters = Lengths(11.0f);
    float sum = 0.0f;
    for (auto _ : state)
    {
        for (float t : parameters)
        {
            // The whole part picks the segment and the rest is the place within it: 3.25 is a
            // quarter of the way from point 3 to point 4. As t stays below 11, i + 1 is at most
            // 11, the last point.
            const int i = static_cast<int>(t);
            const float f = t - static_cast<float>(i), f2 = f * f, f3 = f2 * f;
            const utHermiteCurvePoint& a = *curve.GetPoint(i);
            const utHermiteCurvePoint& b = *curve.GetPoint(i + 1);
            // The weights of the two positions, then of the two tangents. At f = 0 they are 1, 0,
            // 0, 0, which gives point a itself; at f = 0.5 they are 0.5, 0.5, 0.125 and -0.125.
            const float h0 = 2 * f3 - 3 * f2 + 1, h1 = -2 * f3 + 3 * f2, h2 = f3 - 2 * f2 + f, h3 = f3 - f2;
            sum += a.m_position.x * h0 + b.m_position.x * h1 + a.m_tangent.x * h2 + b.m_tangent.x * h3;
            sum += a.m_position.y * h0 + b.m_position.y * h1 + a.m_tangent.y * h2 + b.m_tangent.y * h3;
            sum += a.m_position.z * h0 + b.m_position.z * h1 + a.m_tangent.z * h2 + b.m_tangent.z * h3;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * c_requests);
}
BENCHMARK(BM_NaiveCurvePointByParameter);

} // namespace
