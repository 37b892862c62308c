// library: orv_render_extras
// Particle emitters and the effect manager. Update of 100 emitters of 1,000 particles each, against a
// plain loop that ages and moves the same records. Each render style at 1,000 live particles on the
// console device: the time of the emitter's Render alone (the frame bracket is not timed) and the
// display-list bytes it writes, against a copy of as many bytes. The effect manager updating 500
// effects that each take themselves off the update set, against calling the same 500 updates
// directly.

#include "render/extras/effects/SP_EffectManager.h"
#include "render/extras/effects/SP_ParticleEmitter.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"

#include "bench/BENCH_ConsoleDevice.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{

using Emitter = spxParticleEmitterBase;

constexpr int c_particles = 1000;

// An emitter of 1,000 particles, all alive, spread over a box 10 units ahead, releasing 300 a second.
std::unique_ptr<Emitter> MakeEmitter()
{
    auto emitter = std::make_unique<Emitter>(c_particles, false);
    emitter->SetReleaseRate(300.0f);
    emitter->SetParticleLife(4.0f);
    emitter->SetReleaseVelocity(mlVector3D(0.0f, 0.5f, 1.0f));
    emitter->SetRadius(0.1f);
    Emitter::ParticleBase* particles = emitter->GetParticleArray();
    for (int i = 0; i < c_particles; ++i)
    {
        const auto f = static_cast<float>(i);
        particles[i].m_age = 0.25f + 0.5f * static_cast<float>(i % 97) / 97.0f;
        particles[i].m_position =
            mlVector3DPacked(static_cast<float>(i % 31) * 0.2f - 3.0f,
                             static_cast<float>(i % 17) * 0.2f - 1.5f, 10.0f + f * 0.001f);
        particles[i].m_velocity = mlVector3DPacked(0.3f, static_cast<float>(i % 5) - 2.0f, 0.7f);
        particles[i].m_user = 0;
    }
    return emitter;
}

void BM_EmitterUpdate(benchmark::State& state)
{
    std::vector<std::unique_ptr<Emitter>> emitters;
    for (int i = 0; i < 100; ++i)
        emitters.push_back(MakeEmitter());
    spxEffectBase::s_isRootLevel = true;
    spxEffectBase::s_timeStep = 1.0f / 30.0f;
    for (auto _ : state)
        for (auto& emitter : emitters)
            emitter->Update();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 100 * c_particles);
}
BENCHMARK(BM_EmitterUpdate);

// The reference: the same records aged and moved by a plain loop.
void BM_PlainParticleLoop(benchmark::State& state)
{
    std::vector<Emitter::ParticleBase> records(100 * c_particles);
    for (size_t i = 0; i < records.size(); ++i)
        records[i] = {0.5f, mlVector3DPacked(0, 0, 0), mlVector3DPacked(1, 2, 3), 0};
    const float dt = 1.0f / 30.0f;
    for (auto _ : state)
    {
        for (Emitter::ParticleBase& p : records)
        {
            p.m_age += 0.25f * dt;
            p.m_position.x += p.m_velocity.x * dt;
            p.m_position.y += p.m_velocity.y * dt;
            p.m_position.z += p.m_velocity.z * dt;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 100 * c_particles);
}
BENCHMARK(BM_PlainParticleLoop);

// The camera at the origin in camera-node axes: looking along +z of the particles' space.
const mlMatrix3x4 c_camera(mlVector3D(0, 0, 1), mlVector3D(-1, 0, 0), mlVector3D(0, 1, 0),
                           mlVector3D(0, 0, 0));

// Display-list bytes one Render of the style writes.
uint32_t ListBytesOfOneRender(Emitter& emitter)
{
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    device.BeginFrame();
    const uint8_t* start = spPS2_GetCurrentVU1Task();
    emitter.Render(c_camera);
    const auto bytes = static_cast<uint32_t>(spPS2_GetCurrentVU1Task() - start);
    device.EndFrame();
    return bytes;
}

void BM_RenderStyle(benchmark::State& state)
{
    auto emitter = MakeEmitter();
    emitter->SetRenderStyle(static_cast<Emitter::RenderStyle>(state.range(0)));
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    const uint32_t bytes = ListBytesOfOneRender(*emitter);
    for (auto _ : state)
    {
        state.PauseTiming();
        device.BeginFrame();
        state.ResumeTiming();
        emitter->Render(c_camera);
        state.PauseTiming();
        device.EndFrame();
        state.ResumeTiming();
    }
    state.counters["listBytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * c_particles);
}
BENCHMARK(BM_RenderStyle)->DenseRange(0, 3)->ArgName("style");

// The reference: copying as many bytes as the style writes.
void BM_CopyStyleBytes(benchmark::State& state)
{
    auto emitter = MakeEmitter();
    emitter->SetRenderStyle(static_cast<Emitter::RenderStyle>(state.range(0)));
    const uint32_t bytes = ListBytesOfOneRender(*emitter);
    benchCopyListBytes(state, bytes);
}
BENCHMARK(BM_CopyStyleBytes)->DenseRange(0, 3)->ArgName("style");

// An effect that takes itself off the update set.
class Leaving : public spxEffectBase
{
public:
    void Render(const mlMatrix3x4&) override {}
    void Update() override
    {
        ++m_updates;
        spxEffectManager::RemoveFromUpdateList(this);
    }
    int m_updates = 0;
};

void BM_ManagerSelfRemoval(benchmark::State& state)
{
    spxEffectManager::Startup();
    std::vector<Leaving> effects(500);
    for (auto _ : state)
    {
        for (Leaving& effect : effects)
            spxEffectManager::AddToUpdateList(&effect);
        spxEffectManager::Update(1.0f / 30.0f);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 500);
}
BENCHMARK(BM_ManagerSelfRemoval);

// The reference: the same 500 updates called in a loop (each still asks the unlocked manager to
// remove it).
void BM_DirectUpdates(benchmark::State& state)
{
    spxEffectManager::Startup();
    std::vector<Leaving> effects(500);
    std::vector<spxEffectBase*> pointers;
    for (Leaving& effect : effects)
        pointers.push_back(&effect);
    for (auto _ : state)
        for (spxEffectBase* effect : pointers)
            effect->Update();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 500);
}
BENCHMARK(BM_DirectUpdates);

} // namespace
