// library: orv_game
// Shadows, lightning and distortion on the console device, once per iteration into a display list: 100
// blob shadows told of a visible cull and drawn on flat collision ground (0.5 ms allowed), sub-level 18's
// 500 lightning stream segments updated and drawn (3 ms), and 15 distortion stems of 40 particles splatted
// into the frame distortion and committed (1 ms), each against copying as many bytes as its display list
// holds. Counter frameShare: the part of a 33.3 ms frame they take.

#include "bench/BENCH_EffectView.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_FrameControls.h"
#include "game/effects/OV_FrameDistortion.h"
#include "game/effects/OV_InGameShadowCaster.h"
#include "game/effects/OV_LightningStreamSegment.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/player/OV_AfterImageArchive.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{

// Measures three effects that need something around them before they can draw: shadows need actors
// and a cull result, lightning segments need a pool to be built from, and distortion stems need
// the controls found once an after-image archive exists. The shadow and lightning runs store their
// list size for the copy benchmark registered next, which therefore has to run after them. Load is
// kept up by reporting every shadow visible in each iteration, by building the bolts again once
// all are dead, and by particles whose ages and places are set by hand.
constexpr int c_shadows = 100;
// Keep this a multiple of 10, the stretches in a bolt: 500 / 10 = 50 bolts fill the pool exactly,
// while 505 would still give 50 and leave 5 segments idle.
constexpr int c_segments = 500;
constexpr int c_stems = 15;
constexpr int c_stemParticles = 40;


uint32_t g_shadowBytes = 0;
uint32_t g_segmentBytes = 0;

void BM_BlobShadowsCullAndDraw(benchmark::State& state)
{
    benchEffectView view(mlVector3D(-30.0f, 0.0f, 10.0f), true);
    ovInGameShadowCaster caster(spColor(0.0f, 0.0f, 0.0f, 0.7f));
    // The caster is started before the first request and shut down while the view and its actors
    // still exist.
    caster.Startup();
    std::vector<spSceneNode*> actors;
    for (int i = 0; i < c_shadows; ++i)
    {
        auto* actor = new spSceneNode;
        // A grid of ten by ten, two units apart and one unit up. Actor 37 has column 7 and row 3,
        // so it stands at x = 14, y = -3.
        actor->SetPosition(
            mlVector3D(static_cast<float>(i % 10) * 2.0f, static_cast<float>(i / 10) * 2.0f - 9.0f, 1.0f));
        actor->SetParent(&view.GetScene());
        caster.RequestBlobShadow(actor, 0.5f, ovBlobShadowType_Fixed);
        actors.push_back(actor);
    }
    g_shadowBytes =
        view.Run(state,
                 [&]
                 {
                     // The result is handed over directly instead of coming from a culling walk,
                     // so all 100 shadows count as visible whatever the view covers. The behaviour
                     // pointer is used untested: each actor must have one by now. Telling them
                     // comes before the draw that relies on it.
                     for (spSceneNode* actor : actors)
                         actor->GetCullBehaviour()->PostCull(spSceneNodeCullBehaviour::CullResult_Draw);
                     caster.Render();
                 });
    caster.Shutdown();
    state.counters["shadows"] = c_shadows;
}
BENCHMARK(BM_BlobShadowsCullAndDraw)->Unit(benchmark::kMicrosecond);

void BM_BlobShadowsListCopy(benchmark::State& state)
{
    benchCopyListBytes(state, g_shadowBytes);
}
BENCHMARK(BM_BlobShadowsListCopy)->Unit(benchmark::kMicrosecond);

// The pool is filled once before the run and again whenever it has emptied, so the number of live
// segments can differ between iterations. The counter reports the pool's size, not the live count.
void BM_LightningStreamSegmentsStep(benchmark::State& state)
{
    benchEffectView view(mlVector3D(-30.0f, 0.0f, 10.0f), true);
    const ovScheduledObjectDistribution table[] = {{&ovIndependentLightningStreamSegment::CreationMethod,
                                                    "ovIndependentLightningStreamSegment", c_segments}};
    // ovBuildLightning is not given this archive, so the archive has to exist before the first
    // build.
    ovScheduledObjectArchive archive(table, 1);
    ovScheduledObjectArchive::Set& set = archive.GetSet(0);
    // Fifty bolts of ten stretches across the view, built again as they die.
    const auto build = [&]
    {
        for (int bolt = 0; bolt < c_segments / 10; ++bolt)
        {
            // Bolts stand in five rows of ten. Bolt 37 gets y = 7 * 2 - 9 = 5 and z = 3 * 2 - 4 =
            // 2, so its three points are (0, 5, 2), (0, 6.5, 8) and (0, 3.5, 8).
            const float y = static_cast<float>(bolt % 10) * 2.0f - 9.0f;
            const float z = static_cast<float>(bolt / 10) * 2.0f - 4.0f;
            ovBuildLightning(mlVector3D(0.0f, y, z), mlVector3D(0.0f, y + 1.5f, z + 6.0f),
                             mlVector3D(0.0f, y - 1.5f, z + 6.0f), static_cast<float>(bolt), 10, 1.0f, 1.0f,
                             true, 0.9f);
        }
    };
    build();
    g_segmentBytes = view.Run(state,
                              [&]
                              {
                                  // Waits for the count to reach zero instead of topping up,
                                  // because a full build needs all 500 segments free.
                                  if (set.m_activeCount == 0)
                                      build();
                                  for (ovScheduledObject* segment : set.m_objects)
                                      if (segment->IsActive())
                                      {
                                          // Activity is tested once, before the update, so a
                                          // segment that ends in its update is still asked to draw
                                          // in that iteration.
                                          segment->Update();
                                          segment->Render();
                                      }
                              });
    state.counters["segments"] = c_segments;
}
BENCHMARK(BM_LightningStreamSegmentsStep)->Unit(benchmark::kMicrosecond);

void BM_LightningStreamSegmentsListCopy(benchmark::State& state)
{
    benchCopyListBytes(state, g_segmentBytes);
}
BENCHMARK(BM_LightningStreamSegmentsListCopy)->Unit(benchmark::kMicrosecond);

// The stems are only drawn, never updated, so the same 600 particles are splatted in every
// iteration.
void BM_DistortionStemsSplatAndCommit(benchmark::State& state)
{
    benchEffectView view(mlVector3D(-30.0f, 0.0f, 10.0f), true);
    // The two lookups below are not handed the archive, so it must be built before them. It also
    // has to outlive the run, which uses both controls.
    ovAfterImageArchive archive;
    auto* control = ovAfterImageArchive_FindEffect<ovCommonFrameDistortionControl>();
    auto* combine = ovAfterImageArchive_FindEffect<ovFrameCombineControl>();
    std::vector<std::unique_ptr<ovParticleEmitterStem>> stems;
    for (int s = 0; s < c_stems; ++s)
    {
        stems.emplace_back(ovCreateParticleEmitterStem(ovParticleEmitterType_Distortion, c_stemParticles));
        ovParticleEmitterStem& stem = *stems.back();
        stem.SetRadius(1.5f);
        stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.3f));
        spxParticleEmitterBase::ParticleBase* particles = stem.GetParticleArray();
        for (int i = 0; i < c_stemParticles; ++i)
        {
            // Age and position are written straight into the stem's array, whose length is the
            // particle count the stem was created with; the loop must not go past it.
            particles[i].m_age = 0.5f;
            // Stem s lies at y = s - 7, and its 40 particles share eight heights, five on each.
            // Particle 21 of stem 3 lands at y = -4 and z = 21 % 8 - 4 = 1.
            particles[i].m_position = mlVector3DPacked(
                mlVector3D(0.0f, static_cast<float>(s) - 7.0f, static_cast<float>(i % 8) - 4.0f));
        }
    }
    const mlMatrix3x4 camera = mlMatrix3x4Identity;
    view.Run(state,
             [&]
             {
                 // All stems splat before the control draws, so that the frame distortion holds
                 // the whole set when it is committed. The two updates follow the draw.
                 for (auto& stem : stems)
                     stem->Render(camera);
                 control->Render();
                 control->Update();
                 combine->Update();
             });
    state.counters["particles"] = c_stems * c_stemParticles;
}
BENCHMARK(BM_DistortionStemsSplatAndCommit)->Unit(benchmark::kMicrosecond);

} // namespace
