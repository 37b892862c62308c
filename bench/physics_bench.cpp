// The collision manager's step over a few hundred moving spheres (its own pair lists) against a plain
// all-pairs overlap loop over the same spheres. BM_AllPairsSphereOverlap is the reference for the
// benchmark above it.

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionModelSphere.h"
#include "physics/PL_PhysicsKinematicParticle.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace
{

constexpr int c_sphereCount = 200;
constexpr float c_step = 1.0f / 30.0f;

// A small deterministic generator so every run sees the same spheres.
class Values
{
public:
    float Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<float>(m_state >> 8) / 16777216.0f * 2.0f - 1.0f;
    }

private:
    uint32_t m_state = 12345u;
};

struct Sphere
{
    mlVector3D position;
    mlVector3D velocity;
};

std::vector<Sphere> Spheres()
{
    Values values;
    std::vector<Sphere> spheres(c_sphereCount);
    for (Sphere& sphere : spheres)
    {
        sphere.position = mlVector3D(values.Next() * 10.0f, values.Next() * 10.0f, 0.0f);
        sphere.velocity = mlVector3D(values.Next() * 2.0f, values.Next() * 2.0f, 0.0f);
    }
    return spheres;
}

// The spheres bounce inside a box so the crowd stays together over many iterations.
void KeepInside(plPhysicsKinematicParticle& particle)
{
    mlVector3D position = particle.GetPosition();
    mlVector3D velocity = particle.GetVelocity();
    if ((position.x > 10.0f && velocity.x > 0.0f) || (position.x < -10.0f && velocity.x < 0.0f))
    {
        velocity.x = -velocity.x;
    }
    if ((position.y > 10.0f && velocity.y > 0.0f) || (position.y < -10.0f && velocity.y < 0.0f))
    {
        velocity.y = -velocity.y;
    }
    particle.SetVelocity(velocity);
}

void BM_CollisionManagerTick(benchmark::State& state)
{
    plCollisionManager::Startup(3000, 20000, 1000, 50);
    plCollisionManager::SetPairPassCount(1);
    plCollisionManager::SetMaxSceneFacesPassCount(6);
    plCollisionMaterial* material = plCollisionManager::CreateMaterial("ball");
    std::deque<plPhysicsKinematicParticle> particles;
    std::deque<plCollisionModelSphere> models;
    for (const Sphere& sphere : Spheres())
    {
        plPhysicsKinematicParticle& particle = particles.emplace_back();
        particle.SetPosition(sphere.position);
        particle.SetVelocity(sphere.velocity);
        plCollisionModelSphere& model = models.emplace_back(mlVector3DZero, 0.5f);
        plCollisionManager::CreateCollisionEntity(&particle, &model, material);
    }
    for (auto _ : state)
    {
        for (plPhysicsKinematicParticle& particle : particles)
        {
            KeepInside(particle);
            particle.Tick(c_step);
        }
        plCollisionManager::Tick(c_step);
    }
    state.counters["pairs"] = static_cast<double>(plCollisionManager::GetPairCount());
    plCollisionManager::Shutdown();
}
BENCHMARK(BM_CollisionManagerTick);

void BM_AllPairsSphereOverlap(benchmark::State& state)
{
    std::vector<Sphere> spheres = Spheres();
    for (auto _ : state)
    {
        int overlaps = 0;
        for (Sphere& sphere : spheres)
        {
            sphere.position += sphere.velocity * c_step;
        }
        for (int i = 0; i < c_sphereCount; ++i)
        {
            for (int j = i + 1; j < c_sphereCount; ++j)
            {
                const mlVector3D d = spheres[i].position - spheres[j].position;
                overlaps += d * d < 1.0f ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(overlaps);
    }
}
BENCHMARK(BM_AllPairsSphereOverlap);

} // namespace
