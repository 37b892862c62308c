// library: orv_support
// Maths core against plain textbook code: matrix products, batches of point and vector transforms,
// quaternion interpolation, value noise and Hermite segment lengths. Each BM_Naive... is the
// reference for the benchmark above it.

#include "support/ML_Matrix.h"
#include "support/ML_Quaternion.h"
#include "support/UT_HermiteSegment.h"
#include "support/UT_Noise.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace
{

constexpr int c_count = 1024;

// A small deterministic generator so every run sees the same values.
class Values
{
public:
    // Returns a value from -1 up to but not including 1. The top 24 bits of the state fit a float
    // exactly: 0 gives -1, and 8388608, half of 2^24, gives 0.
    float Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<float>(m_state >> 8) / 16777216.0f * 2.0f - 1.0f;
    }

private:
    uint32_t m_state = 12345u;
};

// Row-vector layout: rows 0 to 2 are the rotated axes and row 3 is the translation, so a point is
// multiplied from the left.
struct NaiveMatrix
{
    float m[4][4];
};

// Four floats even for 3D data. The 3D kernels only copy the last one through, while the 4x4
// kernel computes with it.
struct NaivePoint
{
    float v[4];
};

struct NaiveQuaternion
{
    float w, x, y, z;
};

// Rigid transforms, the same set on every call, so a benchmark and its naive partner work on equal
// input.
std::vector<mlMatrix3x4> Matrices3x4()
{
    Values values;
    std::vector<mlMatrix3x4> matrices(c_count);
    for (mlMatrix3x4& m : matrices)
    {
        // Adding 2 keeps z between 1 and 3, so the axis can never be zero when it is normalised.
        mlVector3D axis(values.Next(), values.Next(), values.Next() + 2.0f);
        axis.Normalise();
        m = mlMatrix3x4Identity;
        m.SetRotation(mlQuaternion(axis, values.Next() * 3.0f));
        // Row 3 is the translation, each component within 10 units of the origin.
        m[3] = {values.Next() * 10.0f, values.Next() * 10.0f, values.Next() * 10.0f};
    }
    return matrices;
}

// Copies the matrices row by row. With homogeneous set, the fourth column becomes 0, 0, 0, 1,
// which the full 4x4 kernels need. Without it the column is zero, and the three-column kernels
// never read it.
std::vector<NaiveMatrix> ToNaive(const std::vector<mlMatrix3x4>& matrices, bool homogeneous)
{
    std::vector<NaiveMatrix> out(matrices.size());
    for (size_t i = 0; i < matrices.size(); ++i)
    {
        for (int r = 0; r < 4; ++r)
        {
            out[i].m[r][0] = matrices[i][r].x;
            out[i].m[r][1] = matrices[i][r].y;
            out[i].m[r][2] = matrices[i][r].z;
            out[i].m[r][3] = homogeneous ? (r == 3 ? 1.0f : 0.0f) : 0.0f;
        }
    }
    return out;
}

// Coordinates run from -100 to 100, so about half are negative, which matters to the floor step in
// BM_NaiveNoise.
std::vector<mlVector3D> Points()
{
    Values values;
    std::vector<mlVector3D> points(c_count);
    for (mlVector3D& p : points)
    {
        p = {values.Next() * 100.0f, values.Next() * 100.0f, values.Next() * 100.0f};
    }
    return points;
}

// Unit quaternions from four draws each. Skipping draws first gives a different set from the same
// seed: with 7 skipped, element i starts at draw 4i + 7. A multiple of 4 would only shift the set,
// since skipping 8 makes element i equal to element i + 2 of the unskipped one.
std::vector<mlQuaternion> Rotations(uint32_t skip)
{
    Values values;
    for (uint32_t i = 0; i < skip; ++i)
    {
        values.Next();
    }
    std::vector<mlQuaternion> rotations(c_count);
    for (mlQuaternion& q : rotations)
    {
        q = {values.Next(), values.Next(), values.Next(), values.Next()};
        q.Normalise();
    }
    return rotations;
}

void BM_MatrixMultiply3x4(benchmark::State& state)
{
    const std::vector<mlMatrix3x4> a = Matrices3x4();
    // The reversed copy pairs matrix i with matrix 1023 - i. As the count is even, no matrix is
    // ever multiplied by itself.
    std::vector<mlMatrix3x4> b(a.rbegin(), a.rend());
    std::vector<mlMatrix3x4> out(c_count);
    for (auto _ : state)
    {
        for (int i = 0; i < c_count; ++i)
        {
            mlMatrixMultiply(out[i], a[i], b[i]);
        }
        // Publishing the output pointer and then clobbering memory makes the compiler treat the
        // results as read, so it can't drop the loop. The other batch benchmarks rely on the same
        // pair of calls.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c_count);
}
BENCHMARK(BM_MatrixMultiply3x4);

void BM_NaiveMatrixMultiply3x4(benchmark::State& state)
{
    const std::vector<NaiveMatrix> a = ToNaive(Matrices3x4(), false);
    std::vector<NaiveMatrix> b(a.rbegin(), a.rend());
    std::vector<NaiveMatrix> out(c_count);
    for (auto _ : state)
    {
        for (int i = 0; i < c_count; ++i)
        {
            // The left factor comes from b and the right one from a. With row vectors this applies
            // b first and then a, and swapping them would compute a different transform.
            const NaiveMatrix& l = b[i];
            const NaiveMatrix& r = a[i];
            for (int row = 0; row < 4; ++row)
            {
                for (int column = 0; column < 3; ++column)
                {
                    // Stands in for the missing fourth column of 0, 0, 0, 1: only the translation
                    // row picks up r's translation. If l moves by (1, 0, 0) and r has no rotation
                    // and moves by (0, 2, 0), row 3 becomes (1, 2, 0).
                    float sum = row == 3 ? r.m[3][column] : 0.0f;
                    for (int k = 0; k < 3; ++k)
                    {
                        sum += l.m[row][k] * r.m[k][column];
                    }
                    out[i].m[row][column] = sum;
                }
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c_count);
}
BENCHMARK(BM_NaiveMatrixMultiply3x4);

void BM_MatrixMultiply4x4(benchmark::State& state)
{
    const std::vector<mlMatrix3x4> source = Matrices3x4();
    std::vector<mlMatrix4x4> a;
    for (const mlMatrix3x4& m : source)
    {
        // Widened before timing starts, so the conversion costs the benchmark nothing.
        a.emplace_back(m);
    }
    std::vector<mlMatrix4x4> b(a.rbegin(), a.rend());
    std::vector<mlMatrix4x4> out(c_count);
    for (auto _ : state)
    {
        for (int i = 0; i < c_count; ++i)
        {
            mlMatrixMultiply(out[i], a[i], b[i]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c_count);
}
BENCHMARK(BM_MatrixMultiply4x4);

// Runs all four columns without using the known 0, 0, 0, 1, so a product takes 64 multiplications
// against 36 in BM_NaiveMatrixMultiply3x4.
void BM_NaiveMatrixMultiply4x4(benchmark::State& state)
{
    const std::vector<NaiveMatrix> a = ToNaive(Matrices3x4(), true);
    std::vector<NaiveMatrix> b(a.rbegin(), a.rend());
    std::vector<NaiveMatrix> out(c_count);
    for (auto _ : state)
    {
        for (int i = 0; i < c_count; ++i)
        {
            for (int row = 0; row < 4; ++row)
            {
                for (int column = 0; column < 4; ++column)
                {
                    float sum = 0.0f;
                    for (int k = 0; k < 4; ++k)
                    {
                        sum += b[i].m[row][k] * a[i].m[k][column];
                    }
                    out[i].m[row][column] = sum;
                }
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c_count);
}
BENCHMARK(BM_NaiveMatrixMultiply4x4);

void BM_TransformPoints(benchmark::State& state)
{
    // BM_NaiveTransformPoints takes the same index, so both transform by the same matrix.
    const mlMatrix3x4 m = Matrices3x4()[7];
    const std::vector<mlVector3D> in = Points();
    std::vector<mlVector3D> out(c_count);
    for (auto _ : state)
    {
        m.TransformPoints(out.data(), in.data(), c_count);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c_count);
}
BENCHMARK(BM_TransformPoints);

void BM_NaiveTransformPoints(benchmark::State& state)
{
    const NaiveMatrix m = ToNaive(Matrices3x4(), false)[7];
    const std::vector<mlVector3D> points = Points();
    std::vector<NaivePoint> in(c_count);
    for (int i = 0; i < c_count; ++i)
    {
        in[i] = {{points[i].x, points[i].y, points[i].z, 0.0f}};
    }
    std::vector<NaivePoint> out(c_count);
    for (auto _ : state)
    {
        for (int i = 0; i < c_count; ++i)
        {
            for (int column = 0; column < 3; ++column)
            {
                // Starting from the translation row treats the input as a point, whatever its
                // fourth float holds.
                float sum = m.m[3][column];
                for (int k = 0; k < 3; ++k)
                {
                    sum += in[i].v[k] * m.m[k][column];
                }
                out[i].v[column] = sum;
            }
            // Copied so that every float of the output point is written. It plays no part in the
            // transform.
            out[i].v[3] = in[i].v[3];
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c_count);
}
BENCHMARK(BM_NaiveTransformPoints);

void BM_Matrix4x4TransformVectors(benchmark::State& state)
{
    const mlMatrix4x4 m(Matrices3x4()[7]);
    const std::vector<mlVector3D> points = Points();
    std::vector<mlVector4D> in(c_count);
    for (int i = 0; i < c_count; ++i)
    {
        // The 1 in the fourth component is what brings the translation row into the result.
        in[i] = {points[i].x, points[i].y, points[i].z, 1.0f};
    }
    std::vector<mlVector4D> out(c_count);
    for (auto _ : state)
    {
        for (int i = 0; i < c_count; ++i)
        {
            out[i] = m.TransformVector(in[i]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c_count);
}
BENCHMARK(BM_Matrix4x4TransformVectors);

void BM_NaiveMatrix4x4TransformVectors(benchmark::State& state)
{
    // The homogeneous form is required here because the loop reads the fourth column. With it a w
    // of 1 comes out as 1 again; with a zero column it would come out as 0.
    const NaiveMatrix m = ToNaive(Matrices3x4(), true)[7];
    const std::vector<mlVector3D> points = Points();
    std::vector<NaivePoint> in(c_count);
    for (int i = 0; i < c_count; ++i)
    {
        in[i] = {{points[i].x, points[i].y, points[i].z, 1.0f}};
    }
    std::vector<NaivePoint> out(c_count);
    for (auto _ : state)
    {
        for (int i = 0; i < c_count; ++i)
        {
            for (int column = 0; column < 4; ++column)
            {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                {
                    sum += in[i].v[k] * m.m[k][column];
                }
                out[i].v[column] = sum;
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c_count);
}
BENCHMARK(BM_NaiveMatrix4x4TransformVectors);

void BM_QuaternionTransformVectors(benchmark::State& state)
{
    // The same rotation as in the naive version. It is normalised by Rotations(), which the naive
    // formula depends on.
    const mlQuaternion q = Rotations(0)[3];
    const std::vector<mlVector3D> in = Points();
    std::vector<mlVector3D> out(c_count);
    for (auto _ : state)
    {
        for (int i = 0; i < c_count; ++i)
        {
            out[i] = q.TransformVector(in[i]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c_count);
}
BENCHMARK(BM_QuaternionTransformVectors);

void BM_NaiveQuaternionTransformVectors(benchmark::State& state)
{
    const mlQuaternion r = Rotations(0)[3];
    const NaiveQuaternion q{r.w, r.x, r.y, r.z};
    const std::vector<mlVector3D> points = Points();
    std::vector<NaivePoint> in(c_count);
    for (int i = 0; i < c_count; ++i)
    {
        in[i] = {{points[i].x, points[i].y, points[i].z, 0.0f}};
    }
    std::vector<NaivePoint> out(c_count);
    for (auto _ : state)
    {
        for (int i = 0; i < c_count; ++i)
        {
            // v + 2w (u × v) + 2 u × (u × v)
            const float* v = in[i].v;
            // First cross product, u × v, with u the vector part of q. For a quarter turn about z
            // (w and z both 0.7071) and v = (1, 0, 0) it is (0, 0.7071, 0).
            const float cx = q.y * v[2] - q.z * v[1], cy = q.z * v[0] - q.x * v[2],
                        cz = q.x * v[1] - q.y * v[0];
            // Second cross product, u × (u × v). In the same example it is (-0.5, 0, 0), and the
            // sums below turn (1, 0, 0) into (0, 1, 0).
            const float dx = q.y * cz - q.z * cy, dy = q.z * cx - q.x * cz, dz = q.x * cy - q.y * cx;
            out[i].v[0] = v[0] + 2.0f * (q.w * cx + dx);
            out[i].v[1] = v[1] + 2.0f * (q.w * cy + dy);
            out[i].v[2] = v[2] + 2.0f * (q.w * cz + dz);
            out[i].v[3] = v[3];
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c_count);
}
BENCHMARK(BM_NaiveQuaternionTransformVectors);

void BM_QuaternionInterpolate(benchmark::State& state)
{
    const std::vector<mlQuaternion> a = Rotations(0);
    // Skipping 7 draws gives end rotations that differ from the start rotations in a.
    const std::vector<mlQuaternion> b = Rotations(7);
    std::vector<mlQuaternion> out(c_count);
    for (auto _ : state)
    {
        for (int i = 0; i < c_count; ++i)
        {
            // The blend factor grows with the index from 0 to 1023/1024, so one batch covers the
            // whole range but never quite reaches 1.
            out[i] = mlQuaternionInterpolate(static_cast<float>(i) / c_count, a[i], b[i], 0);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c_count);
}
BENCHMARK(BM_QuaternionInterpolate);

void BM_NaiveQuaternionInterpolate(benchmark::State& state)
{
    const std::vector<mlQuaternion> ra = Rotations(0);
    const std::vector<mlQuaternion> rb = Rotations(7);
    std::vector<NaiveQuaternion> a(c_count), b(c_count), out(c_count);
    for (int i = 0; i < c_count; ++i)
    {
        a[i] = {ra[i].w, ra[i].x, ra[i].y, ra[i].z};
        b[i] = {rb[i].w, rb[i].x, rb[i].y, rb[i].z};
    }
    for (auto _ : state)
    {
        for (int i = 0; i < c_count; ++i)
        {
            const float t = static_cast<float>(i) / c_count;
            const NaiveQuaternion& p = a[i];
            NaiveQuaternion q = b[i];
            float d = p.w * q.w + p.x * q.x + p.y * q.y + p.z * q.z;
            // A quaternion and its negative are the same rotation. Flipping one when the dot
            // product is negative takes the shorter arc and keeps d from being negative for acos.
            if (d < 0.0f)
            {
                d = -d;
                q = {-q.w, -q.x, -q.y, -q.z};
            }
            // Linear weights, kept when the quaternions are nearly equal. There sin(theta)
            // approaches zero and dividing by it would lose precision or fail.
            float wa = 1.0f - t, wb = t;
            if (d < 0.99f)
            {
                // Spherical weights. For d = 0.5 and t = 0.5, theta is 1.047 and both weights are
                // 0.5 / 0.866, about 0.577.
                const float theta = std::acos(d);
                const float r = 1.0f / std::sin(theta);
                wa = std::sin((1.0f - t) * theta) * r;
                wb = std::sin(t * theta) * r;
            }
            NaiveQuaternion s{wa * p.w + wb * q.w, wa * p.x + wb * q.x, wa * p.y + wb * q.y,
                              wa * p.z + wb * q.z};
            // Needed mainly after the linear weights, which cut across the arc: at d = 0.99 and t
            // = 0.5 the blend has a length of about 0.9975.
            const float n = 1.0f / std::sqrt(s.w * s.w + s.x * s.x + s.y * s.y + s.z * s.z);
            out[i] = {s.w * n, s.x * n, s.y * n, s.z * n};
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c_count);
}
BENCHMARK(BM_NaiveQuaternionInterpolate);

// Kept outside the function because utNoise::Startup takes a plain function pointer, which can't
// carry state.
uint32_t s_noiseState = 1234;
uint32_t NoiseDraw()
{
    // The mask keeps draws between 0 and 65535. Starting from 1234, the first draw is 23237.
    s_noiseState = (s_noiseState * 3141u + 13867u) & 0xFFFFu;
    return s_noiseState;
}

void BM_Noise(benchmark::State& state)
{
    // The benchmark library may call this function several times in one process, so the noise is
    // only set up when that has not happened yet.
    if (!utNoise::IsInitialised())
        utNoise::Startup(&NoiseDraw);
    const std::vector<mlVector3D> points = Points();
    float sum = 0.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < c_count; ++i)
            sum += utNoise::GetNoise(points[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * c_count);
}
BENCHMARK(BM_Noise);

// Textbook value noise: floor, a hashed lattice and a smoothstep trilinear blend.
void BM_NaiveNoise(benchmark::State& state)
{
    float table[256];
    uint8_t permutation[256];
    Values values;
    for (int i = 0; i < 256; ++i)
    {
        table[i] = values.Next();
        permutation[i] = static_cast<uint8_t>(i);
    }
    // Shuffle from the top down. The index is always below i, so each entry swaps with an earlier
    // one, and since entries are only swapped, the table still holds every value from 0 to 255
    // once.
    for (int i = 255; i > 0; --i)
        std::swap(permutation[i], permutation[static_cast<int>((values.Next() + 1.0f) * 0.5f * i)]);
    // Hashes x, then y, then z into the value table. The masks keep each index inside the 256
    // entries for negative cells too, as -1 & 255 is 255, so the lattice repeats every 256 units.
    const auto lattice = [&](int x, int y, int z)
    { return table[(z + permutation[(y + permutation[x & 255]) & 255]) & 255]; };
    const std::vector<mlVector3D> points = Points();
    float sum = 0.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < c_count; ++i)
        {
            const mlVector3D& p = points[i];
            // Floor instead of a plain cast, which rounds towards zero. For -2.3 floor gives cell
            // -3 and a fraction of 0.7, where a cast would give -2 and a negative fraction.
            const float fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
            const int x = static_cast<int>(fx), y = static_cast<int>(fy), z = static_cast<int>(fz);
            const float u = p.x - fx, v = p.y - fy, w = p.z - fz;
            // The smoothstep weight has zero slope at 0 and 1, so neighbouring cells join without
            // a crease. A fraction of 0.25 becomes 0.15625.
            const float su = u * u * (3 - 2 * u), sv = v * v * (3 - 2 * v), sw = w * w * (3 - 2 * w);
            // The four cell edges along x, already blended in x: the first index steps in y and
            // the second in z. The blends in y and then z below reduce them to one value.
            float c[2][2];
            for (int b = 0; b < 2; ++b)
                for (int d = 0; d < 2; ++d)
                    c[b][d] = lattice(x, y + b, z + d) +
                              su * (lattice(x + 1, y + b, z + d) - lattice(x, y + b, z + d));
            const float low = c[0][0] + sv * (c[1][0] - c[0][0]);
            const float high = c[0][1] + sv * (c[1][1] - c[0][1]);
            sum += low + sw * (high - low);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * c_count);
}
BENCHMARK(BM_NaiveNoise);

// The same curves for both distance benchmarks. The first point has x between -1 and 1 and the
// second between 1 and 3, so the second never lies behind the first in x.
std::vector<utHermiteCurveSegment> Segments()
{
    Values values;
    std::vector<utHermiteCurveSegment> segments;
    segments.reserve(c_count);
    for (int i = 0; i < c_count; ++i)
    {
        const utHermiteBase::Point a{{values.Next(), values.Next(), values.Next()},
                                     {values.Next(), values.Next(), 1}};
        const utHermiteBase::Point b{{values.Next() + 2, values.Next(), values.Next()},
                                     {1, values.Next(), 0}};
        segments.emplace_back(a, b);
    }
    return segments;
}

void BM_HermiteSegmentDistance(benchmark::State& state)
{
    const std::vector<utHermiteCurveSegment> segments = Segments();
    float sum = 0.0f;
    for (auto _ : state)
    {
        for (const utHermiteCurveSegment& segment : segments)
            sum += segment.Distance(16);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * c_count);
}
BENCHMARK(BM_HermiteSegmentDistance);

// The same 16 pieces from the cubic basis evaluated at each t.
void BM_NaiveHermiteSegmentDistance(benchmark::State& state)
{
    const std::vector<utHermiteCurveSegment> segments = Segments();
    float sum = 0.0f;
    for (auto _ : state)
    {
        for (const utHermiteCurveSegment& segment : segments)
        {
            const mlMatrix4x4& m = segment.GetCoefficients();
            // Row 3 is the constant term, so it is the curve's point at t = 0 and the start of the
            // first piece.
            float px = m[3].x, py = m[3].y, pz = m[3].z, length = 0.0f;
            for (int i = 1; i <= 16; ++i)
            {
                // The loop starts at 1 because t = 0 is already held in px, py and pz. At i = 16,
                // t is exactly 1, so the last piece ends on the end of the curve.
                const float t = static_cast<float>(i) / 16.0f, t2 = t * t, t3 = t2 * t;
                const float x = t3 * m[0].x + t2 * m[1].x + t * m[2].x + m[3].x;
                const float y = t3 * m[0].y + t2 * m[1].y + t * m[2].y + m[3].y;
                const float z = t3 * m[0].z + t2 * m[1].z + t * m[2].z + m[3].z;
                // Adds the straight distance from the previous point, so the total is the length
                // of a 16-piece polyline, which can't exceed that of the curve.
                length += std::sqrt((x - px) * (x - px) + (y - py) * (y - py) + (z - pz) * (z - pz));
                px = x;
                py = y;
                pz = z;
            }
            sum += length;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * c_count);
}
BENCHMARK(BM_NaiveHermiteSegmentDistance);

} // namespace
