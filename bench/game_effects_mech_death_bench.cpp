// library: orv_game
// The busiest second of the Mech boss's death on the console device, stepped and drawn once per
// iteration into a display list of its own: twenty rising cylinders, the streaky and cylinder glows, the
// 64 escaping rays and three electricity bolts a step on a pool of forty lighting segments (2 ms
// allowed), against copying as many bytes as its display list holds. Counter frameShare: the part of a
// 33.3 ms frame it takes.

#include "bench/BENCH_EffectView.h"

#include "game/effects/OV_ConcentratedPlasmaExplosion.h"
#include "game/effects/OV_LightningStreamSegment.h"
#include "game/effects/OV_MechBossCylinderGlow.h"
#include "game/effects/OV_MechBossRisingCylinder.h"
#include "game/effects/OV_MechBossStreakyGlow.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>

namespace
{

constexpr int c_cylinders = 20;

uint32_t g_deathBytes = 0;

void BM_MechDeathBusiestSecond(benchmark::State& state)
{
    benchEffectView view(mlVector3D(-60.0f, 0.0f, 10.0f), false);
    const ovScheduledObjectDistribution table[] = {
        {&ovMechBossRisingCylinder::CreationMethod, "ovMechBossRisingCylinder", c_cylinders, nullptr},
        {&ovMechBossStreakyGlow::CreationMethod, "ovMechBossStreakyGlow", 1, nullptr},
        {&ovMechBossCylinderGlow::CreationMethod, "ovMechBossCylinderGlow", 1, nullptr},
        {&ovConcentratedPlasmaExplosionEscapingRayOfLight::CreationMethod,
         "ovConcentratedPlasmaExplosionEscapingRayOfLight", 1, nullptr},
        {&ovSimpleIndependentLightingStreamSegment::CreationMethod, "ovSimpleIndependentLightingStreamSegment", 40,
         nullptr}};
    ovScheduledObjectArchive archive(table, static_cast<int32_t>(std::size(table)));
    const mlVector3D centre(0.0f, 0.0f, 0.0f);
    const mlVector3D ball(0.0f, 0.0f, 7.0f);
    const ovElectricityBoltShape bolt = ovConcentratedPlasmaExplosion::BoltShape(1.0f);

    ovScheduledObjectArchive::Set& cylinders = archive.GetSet(0);
    ovScheduledObjectArchive::Set& segments = archive.GetSet(4);
    auto* streaky = static_cast<ovMechBossStreakyGlow*>(archive.GetSet(1).m_objects[0]);
    auto* glow = static_cast<ovMechBossCylinderGlow*>(archive.GetSet(2).m_objects[0]);
    auto* rays = static_cast<ovConcentratedPlasmaExplosionEscapingRayOfLight*>(archive.GetSet(3).m_objects[0]);
    for (int i = 0; i < c_cylinders; ++i)
        static_cast<ovMechBossRisingCylinder*>(cylinders.m_objects[static_cast<size_t>(i)])
            ->Begin(centre, 0.5f + 0.05f * static_cast<float>(i));
    streaky->Begin(centre);
    glow->Begin(centre);
    rays->Begin(ball, 1.0f, 2.0f, 1234);

    g_deathBytes = view.Run(state,
                            [&]
                            {
                                // Held where every cylinder, glow and ray is alive and drawn.
                                for (int i = 0; i < c_cylinders; ++i)
                                {
                                    auto* cylinder = static_cast<ovMechBossRisingCylinder*>(
                                        cylinders.m_objects[static_cast<size_t>(i)]);
                                    cylinder->SetElapsedTime(0.1f * static_cast<float>(i));
                                    cylinder->Update();
                                    cylinder->Render();
                                }
                                streaky->SetElapsedTime(1.0f);
                                streaky->Update();
                                streaky->Render();
                                glow->SetElapsedTime(1.0f);
                                glow->Update();
                                glow->Render();
                                rays->SetElapsedTime(1.8f);
                                rays->Update();
                                rays->Render();
                                for (int i = 0; i < 3; ++i)
                                    ovStartElectricityBolt(bolt, ball);
                                for (ovScheduledObject* segment : segments.m_objects)
                                    if (segment->IsActive())
                                    {
                                        segment->Update();
                                        segment->Render();
                                    }
                            });
    state.counters["segments"] = static_cast<double>(segments.m_activeCount);
}
BENCHMARK(BM_MechDeathBusiestSecond)->Unit(benchmark::kMicrosecond);

void BM_MechDeathListCopy(benchmark::State& state)
{
    benchCopyListBytes(state, g_deathBytes);
}
BENCHMARK(BM_MechDeathListCopy)->Unit(benchmark::kMicrosecond);

} // namespace
