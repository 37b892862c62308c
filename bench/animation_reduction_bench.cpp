// library: orv_animation orv_render_extras orv_render_scene orv_render_device orv_files orv_support
// Key reduction of 60 channels of 10 s at 60 keys a second: 20 translations, 20 rotations and 20
// scales, each a smooth motion with a little noise. Each iteration reduces fresh clones of the
// channels; BM_ReferenceCloneChannels is the cloning alone. The counter "saved" is the fraction of
// the bytes (as the splines count them) the reduction removes.

#include "animation/BK_AnimationChannel.h"
#include "animation/BK_AnimationRotation.h"
#include "animation/BK_AnimationSplines.h"
#include "animation/BK_SplineReduction.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

// One more than 10 · 60, so that the last key falls exactly at the end: 600 / 60 = 10 s.
constexpr int c_keys = 601;
constexpr float c_keyStep = 1.0f / 60.0f;

// Returns a value from -0.5 up to but not including 0.5 and advances the caller's state, so
// successive calls differ while every run repeats the same sequence.
float Noise(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
}

// Holds the original channels and the tolerances. The originals are never reduced; the benchmarks
// work on clones.
class Channels
{
public:
    Channels()
    {
        uint32_t state = 12345u;
        std::vector<float> times;
        for (int k = 0; k < c_keys; ++k)
            times.push_back(static_cast<float>(k) * c_keyStep);
        for (int c = 0; c < 20; ++c)
        {
            std::vector<mlVector3D> moves;
            std::vector<mlVector4D> turns;
            std::vector<float> scales;
            // From 0.5 to 2.4 radians a second, so that slow and fast motions are both reduced.
            const float rate = 0.5f + 0.1f * static_cast<float>(c);
            for (int k = 0; k < c_keys; ++k)
            {
                const float t = times[k];
                // The noise reaches 0.0005 at most, a twentieth of the translation tolerance, so
                // it alone shouldn't force keys to be kept. The scale noise below has the same
                // ratio to its own tolerance.
                moves.emplace_back(std::sin(rate * t), 0.5f * std::cos(rate * t), 0.001f * Noise(state));
                const float half = 0.5f * std::sin(rate * t);
                // A quaternion turning about a single axis; cos² + sin² = 1 keeps it at unit
                // length for every key.
                turns.emplace_back(-std::cos(half), std::sin(half), 0.0f, 0.0f);
                scales.push_back(1.0f + 0.2f * std::sin(rate * t) + 0.0005f * Noise(state));
            }
            auto* translation = new bkAnimationTranslation;
            translation->SetSpline(
                new bkAnimationSplineLinear<mlVector3D>(c_keys, times.data(), moves.data()));
            m_channels.emplace_back(translation);
            auto* rotation = new bkAnimationRotation;
            rotation->SetSpline4D(
                new bkAnimationSplineLinear<mlVector4D>(c_keys, times.data(), turns.data()));
            m_channels.emplace_back(rotation);
            auto* scale = new bkAnimationScale;
            scale->SetSpline(new bkAnimationSplineLinear<float>(c_keys, times.data(), scales.data()));
            m_channels.emplace_back(scale);
        }
        m_parameters.m_rotationTolerance = 0.5f;
        m_parameters.m_translationTolerance = 0.01f;
        m_parameters.m_scaleTolerance = 0.005f;
    }

    int Bytes(const std::vector<std::unique_ptr<bkAnimationChannel>>& channels) const
    {
        int bytes = 0;
        for (const auto& channel : channels)
            bytes += channel->GetMemorySize();
        return bytes;
    }

    // Reduce changes a channel in place, so each iteration needs copies that still have all their
    // keys. The returned pointers own them.
    std::vector<std::unique_ptr<bkAnimationChannel>> Clones() const
    {
        std::vector<std::unique_ptr<bkAnimationChannel>> copies;
        for (const auto& channel : m_channels)
            copies.emplace_back(channel->Clone());
        return copies;
    }

    std::vector<std::unique_ptr<bkAnimationChannel>> m_channels;
    bkAnimationStream_ReductionParameters m_parameters;
};

Channels& GetChannels()
{
    static Channels* s_channels = new Channels;
    return *s_channels;
}

void BM_ReduceChannels(benchmark::State& state)
{
    Channels& channels = GetChannels();
    const int before = channels.Bytes(channels.m_channels);
    // Starts at the full size, so "saved" would read 0 if no iteration ran.
    int after = before;
    for (auto _ : state)
    {
        auto copies = channels.Clones();
        // The timed loop also covers cloning, counting the bytes and freeing the copies;
        // BM_ReferenceCloneChannels shows how much of that is cloning and freeing.
        for (auto& channel : copies)
            channel->Reduce(channels.m_parameters);
        after = channels.Bytes(copies);
    }
    // For example, 1000 bytes reduced to 250 give 0.75. The size is that of the last iteration,
    // and all iterations start from equal clones.
    state.counters["saved"] = 1.0 - static_cast<double>(after) / static_cast<double>(before);
    state.counters["bytes_before"] = before;
    state.counters["bytes_after"] = after;
}
BENCHMARK(BM_ReduceChannels)->Unit(benchmark::kMillisecond);

void BM_ReferenceCloneChannels(benchmark::State& state)
{
    Channels& channels = GetChannels();
    // The temporary vector dies within the iteration, so freeing the clones is timed here as well.
    for (auto _ : state)
        benchmark::DoNotOptimize(channels.Clones());
}
BENCHMARK(BM_ReferenceCloneChannels)->Unit(benchmark::kMillisecond);

} // namespace
