// library: orv_shell
// One flock step of 100 boids (keep distance, match heading and steer to centre, the neighbourhood a
// plain pass over the group), against the same rules written out over plain arrays with the
// standard library's rotation-free turn (heading blended towards the desired one).

#include "shell/SH_Random.h"
#include "shell/UT_Boid.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr int c_boids = 100;
constexpr float c_step = 1.0f / 30.0f;

// Starting pose that both flock benchmarks take from Starts(), so the two versions begin with the
// same flock.
struct Start
{
    mlVector3D position;
    mlVector3D heading;
};

std::vector<Start> Starts()
{
    std::vector<Start> starts(c_boids);
    // The fixed seed makes each call return the same 100 poses.
    uint32_t state = 7;
    const auto next = [&state]
    {
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly. Dividing by 2^24 gives 0
        // up to but not including 1, and the last step stretches that to -1 up to but not
        // including 1.
        return static_cast<float>(state >> 8) / 16777216.0f * 2.0f - 1.0f;
    };
    for (Start& s : starts)
    {
        s.position = {next() * 10.0f, next() * 10.0f, next() * 2.0f};
        s.heading = {next(), next(), next() * 0.2f};
        s.heading.Normalise();
    }
    return starts;
}

void BM_FlockStep100(benchmark::State& state)
{
    shRandom random;
    utBoidGroup group;
    // The numbers here and in the three weights below return as radius, keep and the steer factors
    // in BM_NaiveFlockStep100. Change both places together or the comparison loses its meaning.
    group.Initialise(utBoidGroupTraits(4.0f, 1.0f, c_boids));
    group.AttachOperation(&c_utBoidKeepDistance, 1.0f);
    group.AttachOperation(&c_utBoidMatchHeading, 0.1f);
    group.AttachOperation(&c_utBoidSteerToCenter, 0.35f);
    // Sized once up front, because the group is handed the address of each element and a growing
    // vector would move them.
    std::vector<utBoid> boids(c_boids);
    const std::vector<Start> starts = Starts();
    for (int i = 0; i < c_boids; ++i)
    {
        boids[i].Initialise(starts[i].position, starts[i].heading, utBoidTraits(2.0f, 1.5f), &group);
        group.AttachBoid(&boids[i]);
    }
    for (auto _ : state)
    {
        // The flock is not reset between iterations, so each step continues from the previous one.
        group.Update(c_step);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c_boids);
}
BENCHMARK(BM_FlockStep100);

struct NaiveBoid
{
    // Position, current heading and desired heading. The desired heading outlives a step, so it
    // still applies when the rules cancel out.
    float p[3], h[3], d[3];
};

void BM_NaiveFlockStep100(benchmark::State& state)
{
    std::vector<NaiveBoid> boids(c_boids);
    const std::vector<Start> starts = Starts();
    for (int i = 0; i < c_boids; ++i)
    {
        const Start& s = starts[i];
        boids[i] = {{s.position.x, s.position.y, s.position.z},
                    {s.heading.x, s.heading.y, s.heading.z},
                    {s.heading.x, s.heading.y, s.heading.z}};
    }
    const float radius = 4.0f, keep = 1.0f, speed = 2.0f, turn = 1.5f;
    for (auto _ : state)
    {
        // Boids are updated in place, so later ones in the pass already see the new positions and
        // headings of earlier ones.
        for (NaiveBoid& b : boids)
        {
            float centre[3] = {0, 0, 0}, align[3] = {0, 0, 0}, nearest = 3e8f;
            const NaiveBoid* closest = nullptr;
            int count = 0;
            for (const NaiveBoid& o : boids)
            {
                if (&o == &b)
                    continue;
                const float dx = b.p[0] - o.p[0], dy = b.p[1] - o.p[1], dz = b.p[2] - o.p[2];
                const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
                if (distance >= radius)
                    continue;
                ++count;
                for (int k = 0; k < 3; ++k)
                {
                    centre[k] += o.p[k];
                    align[k] += o.h[k];
                }
                if (distance < nearest)
                {
                    nearest = distance;
                    closest = &o;
                }
            }
            // Past this point closest can be dereferenced and count is at least 1 for the division
            // below.
            if (closest == nullptr)
                continue;
            float steer[3];
            for (int k = 0; k < 3; ++k)
            {
                // Unit vector away from the closest boid, used only when it is nearer than keep. A
                // gap of (0.3, 0.4, 0) has length 0.5 and gives (0.6, 0.8, 0). The test against 0
                // avoids dividing by zero for coinciding boids.
                const float away = nearest < keep && nearest > 0 ? (b.p[k] - closest->p[k]) / nearest : 0.0f;
                // The headings are summed while the centre is averaged, so the pull of align grows
                // with the number of neighbours.
                steer[k] = away + 0.1f * align[k] + 0.35f * (centre[k] / static_cast<float>(count) - b.p[k]);
            }
            const float length = std::sqrt(steer[0] * steer[0] + steer[1] * steer[1] + steer[2] * steer[2]);
            if (length > 0.0f)
                for (int k = 0; k < 3; ++k)
                    b.d[k] = steer[k] / length;
            // 1.5 / 30 gives 0.05, so a heading moves a twentieth of the way per step. The cap at
            // 1 stops a longer step from overshooting the desired heading.
            const float blend = std::fmin(1.0f, turn * c_step);
            float h[3], hl = 0.0f;
            for (int k = 0; k < 3; ++k)
            {
                h[k] = b.h[k] + (b.d[k] - b.h[k]) * blend;
                hl += h[k] * h[k];
            }
            hl = hl > 0.0f ? 1.0f / std::sqrt(hl) : 0.0f;
            for (int k = 0; k < 3; ++k)
            {
                b.h[k] = h[k] * hl;
                b.p[k] += b.h[k] * speed * c_step;
            }
        }
        benchmark::DoNotOptimize(boids.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c_boids);
}
BENCHMARK(BM_NaiveFlockStep100);

} // namespace
