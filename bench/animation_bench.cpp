// library: orv_animation
// Spline evaluation as the channels do it every frame (time moving forward a frame at a time, the key
// index remembered) against a plain binary search over the key times with the same interpolation.
// Each BM_Reference... benchmark is the reference for the spline benchmark above it.

#include "animation/BK_AnimationSplines.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{

constexpr int c_keyCount = 600;
constexpr float c_keyStep = 1.0f / 30.0f;
// Half a key step, so playback crosses into a new segment only about every second frame.
constexpr float c_frame = 1.0f / 60.0f;
constexpr int c_framesPerPass = 1000;

struct Track
{
    Track()
    {
        // A fixed seed gives the same keys in every run. The top 24 bits divided by 2^24 give a
        // value from 0 up to but not including 1, which a float holds exactly.
        uint32_t state = 777u;
        for (int i = 0; i < c_keyCount; ++i)
        {
            state = state * 1664525u + 1013904223u;
            const float a = static_cast<float>(state >> 8) / 16777216.0f;
            times.push_back(static_cast<float>(i) * c_keyStep);
            floats.push_back(a);
            vectors.emplace_back(a, 1.0f - a, 2.0f * a);
            slopes.emplace_back(1.0f - a, a, -a);
        }
    }
    std::vector<float> times;
    std::vector<float> floats;
    std::vector<mlVector3D> vectors;
    // Change per second at each key; only the cubic benchmarks use it.
    std::vector<mlVector3D> slopes;
};

// Built on first use and then shared, so each spline and its reference read identical keys.
const Track& GetTrack()
{
    static const Track s_track;
    return s_track;
}

float Length()
{
    // The time of the last key, not the key count times the step: 599 / 30 is about 19.97 s.
    return static_cast<float>(c_keyCount - 1) * c_keyStep;
}

// The segment holding t by binary search: its first key and tween.
int Segment(const std::vector<float>& times, float t, float& tween)
{
    // The first key later than t, so a t exactly on a key belongs to the segment that key starts.
    // For t = 0.05 the keys 0, 0.033 and 0.067 give index 2 here, hence segment 1 with a tween of
    // 0.5.
    const auto after = std::upper_bound(times.begin(), times.end(), t);
    // Before the first key or from the last key on there is no segment to blend in. The nearest
    // end key is returned with a tween of 0, which callers must check before they read key i + 1.
    if (after == times.begin() || after == times.end())
    {
        tween = 0.0f;
        return after == times.begin() ? 0 : static_cast<int>(times.size()) - 1;
    }
    const int i = static_cast<int>(after - times.begin()) - 1;
    tween = (t - times[i]) / (times[i + 1] - times[i]);
    return i;
}

void BM_SplineLinearFloat(benchmark::State& state)
{
    const Track& track = GetTrack();
    bkAnimationSplineLinear<float> spline(c_keyCount, track.times.data(), track.floats.data());
    // Declared outside the timing loop, so playback carries on from one pass to the next. A pass
    // covers 1000 / 60, about 16.7 s, which is less than the track, so the wrap falls at a
    // different frame in successive passes.
    float t = 0.0f;
    for (auto _ : state)
    {
        for (int frame = 0; frame < c_framesPerPass; ++frame)
        {
            float value = 0.0f;
            spline.GetData(value, t);
            // Keeps the compiler from dropping an evaluation whose result nothing reads.
            benchmark::DoNotOptimize(value);
            // Wraps to 0 before the last key is reached, so the timed evaluations stay inside a
            // segment.
            t = t + c_frame < Length() ? t + c_frame : 0.0f;
        }
    }
    state.SetItemsProcessed(state.iterations() * c_framesPerPass);
}
BENCHMARK(BM_SplineLinearFloat);

void BM_ReferenceLinearFloat(benchmark::State& state)
{
    const Track& track = GetTrack();
    float t = 0.0f;
    for (auto _ : state)
    {
        for (int frame = 0; frame < c_framesPerPass; ++frame)
        {
            float u = 0.0f;
            const int i = Segment(track.times, t, u);
            // With a tween of 0 the key's own value is taken, which also avoids reading past the
            // end when i is the last key.
            float value =
                u == 0.0f ? track.floats[i] : (1.0f - u) * track.floats[i] + u * track.floats[i + 1];
            benchmark::DoNotOptimize(value);
            t = t + c_frame < Length() ? t + c_frame : 0.0f;
        }
    }
    state.SetItemsProcessed(state.iterations() * c_framesPerPass);
}
BENCHMARK(BM_ReferenceLinearFloat);

void BM_SplineCubicC2Vector(benchmark::State& state)
{
    const Track& track = GetTrack();
    bkAnimationSplineCubicC2<mlVector3D> spline(c_keyCount, track.times.data(), track.vectors.data(),
                                                track.slopes.data());
    float t = 0.0f;
    for (auto _ : state)
    {
        for (int frame = 0; frame < c_framesPerPass; ++frame)
        {
            mlVector3D value;
            spline.GetData(value, t);
            benchmark::DoNotOptimize(value);
            t = t + c_frame < Length() ? t + c_frame : 0.0f;
        }
    }
    state.SetItemsProcessed(state.iterations() * c_framesPerPass);
}
BENCHMARK(BM_SplineCubicC2Vector);

void BM_ReferenceCubicC2Vector(benchmark::State& state)
{
    const Track& track = GetTrack();
    float t = 0.0f;
    for (auto _ : state)
    {
        for (int frame = 0; frame < c_framesPerPass; ++frame)
        {
            float u = 0.0f;
            const int i = Segment(track.times, t, u);
            mlVector3D value = track.vectors[i];
            if (u != 0.0f)
            {
                // The slopes are per second while the tween runs from 0 to 1, so they are scaled
                // by the segment's duration.
                const float dt = track.times[i + 1] - track.times[i];
                const float u2 = u * u;
                const float u3 = u2 * u;
                // Cubic Hermite weights: the first two sum to 1 and blend the keys, the last two
                // bring in the slopes. At u = 0.5 they are 0.5, 0.5, 0.125 dt and -0.125 dt; at u
                // = 1 only the second key is left.
                value = track.vectors[i] * (2.0f * u3 - 3.0f * u2 + 1.0f) +
                        track.vectors[i + 1] * (-2.0f * u3 + 3.0f * u2) +
                        track.slopes[i] * (dt * (u3 - 2.0f * u2 + u)) +
                        track.slopes[i + 1] * (dt * (u3 - u2));
            }
            benchmark::DoNotOptimize(value);
            t = t + c_frame < Length() ? t + c_frame : 0.0f;
        }
    }
    state.SetItemsProcessed(state.iterations() * c_framesPerPass);
}
BENCHMARK(BM_ReferenceCubicC2Vector);

// Many controllers playing one spline at unrelated times: each evaluation starts from another
// controller's index, so the search falls back to its scan.
void BM_SplineLinearFloatJumps(benchmark::State& state)
{
    const Track& track = GetTrack();
    bkAnimationSplineLinear<float> spline(c_keyCount, track.times.data(), track.floats.data());
    // The same seed as in the reference below, so both evaluate the same sequence of times.
    uint32_t seed = 99u;
    for (auto _ : state)
    {
        for (int frame = 0; frame < c_framesPerPass; ++frame)
        {
            seed = seed * 1664525u + 1013904223u;
            // A fraction below 1 scaled to the track's length, so the times scatter over all of
            // the segments.
            const float t = static_cast<float>(seed >> 8) / 16777216.0f * Length();
            float value = 0.0f;
            spline.GetData(value, t);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * c_framesPerPass);
}
BENCHMARK(BM_SplineLinearFloatJumps);

void BM_ReferenceLinearFloatJumps(benchmark::State& state)
{
    const Track& track = GetTrack();
    uint32_t seed = 99u;
    for (auto _ : state)
    {
        for (int frame = 0; frame < c_framesPerPass; ++frame)
        {
            seed = seed * 1664525u + 1013904223u;
            const float t = static_cast<float>(seed >> 8) / 16777216.0f * Length();
            float u = 0.0f;
            const int i = Segment(track.times, t, u);
            float value =
                u == 0.0f ? track.floats[i] : (1.0f - u) * track.floats[i] + u * track.floats[i + 1];
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * c_framesPerPass);
}
BENCHMARK(BM_ReferenceLinearFloatJumps);

} // namespace
