// library: orv_game
// Scenery lit and blown up. BM_DynamicLightingCull: a frame's cull of 200 objects under the
// dynamic-lighting cull, all within reach, the first 128 bracketed by the pool's switchers and the
// rest drawn without (1 ms allowed of the 33.3 ms frame). BM_BarrelExplodes: one step in which a
// barrel hit by a player weapon bangs and blows into 10 burning pieces, each with its burn glow and
// smoke trail, with its fireball and the circle smoke on the ground (0.2 ms allowed). Neither may
// allocate.

#include "bench/BENCH_SoundBed.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/incidentals/OV_IncidentalCullLogic_DynamicLighting.h"
#include "game/incidentals/OV_IncidentalObject.h"
#include "game/incidentals/OV_IncidentalSceneInGame.h"
#include "game/incidentals/OV_IncidentalUtil.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionModelSphere.h"
#include "physics/PL_PhysicsKinematicParticle.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/device/SP_DeviceRect.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneTraversal.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

using E = ovGraphicsEventsManager;
// The two benchmarks need different surroundings. The cull benchmark sets up a small scene, camera
// and display list by hand and culls the same lamps each frame, while the explosion benchmark uses
// Range, which starts the effect, sparkle, collision and scene managers in order and shuts them
// down after use. In both, the result is checked after the loop: the objects drawn or the pieces
// made must match the expected number, so that a run which did too little work is reported as an
// error and not as a fast time.
constexpr int c_litObjects = 200;
constexpr int c_pieces = 10;

void BM_DynamicLightingCull(benchmark::State& state)
{
    // The inner block that follows makes sure that the scene, the incidentals and the traversal
    // info are all destroyed before the two Shutdown calls at the end.
    spSceneNodeFactory::Startup();
    ovCollisionManager::Startup();
    {
        spScene scene;
        auto* camera = new spCamera;
        camera->SetParent(&scene);
        spViewport viewport;
        viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
        spSceneDisplay display;
        display.SetViewport(&viewport);
        display.SetCamera(camera);

        ovIncidentalScene incidentals(false);
        auto* logic = new ovIncidentalCullLogic_DynamicLighting("DynamicLighting");
        incidentals.LogicSet().AddCullLogic(*logic);
        // Far more than needed: no lamp is more than about 32 from the origin, so distance alone
        // should not reject one.
        incidentals.SetClipDistanceForLOD(0, 100.0f);
        ovIncidentalPrototype lamp;
        lamp.SetName("lamp");
        lamp.m_scene = new spSceneNode;
        // Both the node's own volume and the volume of its tree are set, each a sphere of radius 1
        // around the node.
        lamp.m_scene->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 1.0f));
        lamp.m_scene->SetBoundingVolumeTree(spBoundingVolume(mlVector3D(0, 0, 0), 1.0f));
        lamp.m_scene->SetAttribute(spSceneNodeAttribute_Visible, true);
        incidentals.Prototypes().Add(lamp);
        incidentals.ReserveObjects(c_litObjects);
        // A wall of lamps 10 to 30 ahead of the camera (along +z of the traversal).
        for (int i = 0; i < c_litObjects; ++i)
        {
            ovIncidentalObject& object = *incidentals.CreateObject(false);
            object.m_prototypeIndex = 0;
            // A wall of 20 columns and 10 rows, with the depth cycling through 10, 20 and 30. Lamp
            // 47 goes to (-3, -3, 30): 47 % 20 = 7, 47 / 20 = 2 and 47 % 3 = 2.
            object.m_transform.SetTranslation(mlVector3D(static_cast<float>(i % 20) - 10.0f,
                                                         static_cast<float>(i / 20) - 5.0f,
                                                         10.0f + static_cast<float>(i % 3) * 10.0f));
            ovIncidentalUtil::ApplyCullLogic(object, incidentals, 0, true);
        }

        // Sized from the number of lamps, 4 * 200 = 800, so it grows along with c_litObjects.
        spDisplayListPerNode list{4 * c_litObjects};
        spDisplayList* lists[1] = {&list};
        spSceneTraversalInfo info(lists, 1, viewport, 0, 0, *camera);
        info.PushMatrix(mlMatrix3x4Identity);
        const ovRenderingInfo rendering(display, nullptr, 0);
        // The first frame gives the shared tree the transform it keeps from then on.
        spSceneTraversalInfo::SetTraversalInfo(&info);
        incidentals.Cull();
        spSceneTraversalInfo::SetTraversalInfo(nullptr);
        int allocations = 0;
        for (auto _ : state)
        {
            // Emptied for each frame, as otherwise the entries of earlier frames would pile up.
            // This is inside the timed part but before the allocation counter starts.
            list.Clear();
            kswTest::AllocationCounter counter;
            spSceneTraversalInfo::SetTraversalInfo(&info);
            incidentals.Cull();
            spSceneTraversalInfo::SetTraversalInfo(nullptr);
            allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
        }
        int drawn = 0;
        for (int i = 0; i < incidentals.ObjectCount(); ++i)
            drawn += incidentals.Object(i)->m_visibility == 1 ? 1 : 0;
        state.counters["drawn"] = drawn;
        state.counters["switchers"] = logic->GetSwitchersUsed();
        state.counters["allocations"] = allocations;
        // Both conditions matter: with 200 lamps drawn and the pool of 128 switchers used up, the
        // frame has covered the lamps with a switcher as well as the 72 without.
        if (drawn != c_litObjects || logic->GetSwitchersUsed() != ovIncidentalCullLogic_DynamicLighting::c_switcherCount)
            state.SkipWithError("not every lamp was drawn, or not with the whole pool");
        else if (allocations != 0)
            state.SkipWithError("the cull allocated");
        // Done inside the block because the collision manager is still running here.
        incidentals.DestroyAllObjects();
    }
    ovCollisionManager::Shutdown();
    spSceneNodeFactory::Shutdown();
}
BENCHMARK(BM_DynamicLightingCull)->Unit(benchmark::kMicrosecond);

// The barrel's sound.
const char* const c_barrelSoundList = "~SoundList\n{\n1\n~BarrelExplodeSmall\n{\nMinDist:        \t1\nVolume:         "
                                      "\t1\nMinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"bang\"\n}\n}\n";

// The in-game scene's logics, a barrel prototype of ten pieces, the effects the explosion starts and
// the stems for them.
class Range
{
public:
    // The managers start before the scene that relies on them, and the effects are reserved before
    // ovGraphicsEventsManager starts. No logic is registered here: the ones that Stand applies by
    // name come from ovIncidentalSceneInGame itself.
    Range()
    {
        ovGame::SetStepTime(1.0f / 30.0f);
        spxEffectManager::Startup();
        // The 2 * c_pieces = 20 in the first row equals the 10 burn glows and 10 smoke trails
        // reserved below, and the 1 in the second row equals the single circle smoke. The table is
        // static, so it outlives the constructor.
        static const ovEmitterStemDistribution c_stems[] = {{20, 2 * c_pieces, ovParticleEmitterType_Standard, nullptr},
                                                            {50, 1, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 2);
        spxEffectBase::s_isRootLevel = true;
        ovCollisionManager::Startup();
        ovDependancyManager::Startup();
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_CircleSmoke, 1);
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_BurnGlow, c_pieces);
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_SmokeTrail, c_pieces);
        E::Startup();
        ovSparkleManager::Startup();
        // One explosion sparkle is enough, since Stand puts up a single barrel and clears the last
        // fireball first. Preloading is closed only after the request is made.
        ovSparkleManager::GetInstance()->PreloadSparkle(ovSparkleBase::SparkleType_BallExplosionSparkle, 1);
        ovSparkleManager::GetInstance()->FinishPreloading();
        m_scene.Startup();
        ovIncidentalPrototype prototype;
        prototype.SetName("Barrel");
        prototype.m_boundingBox = spBoundingBox(mlVector3D(-0.5f, -0.5f, 0), mlVector3D(0.5f, 0.5f, 1.2f));
        auto* broken = new spSceneNode;
        for (int i = 0; i < c_pieces; ++i)
        {
            auto* piece = new spSceneNode;
            // Ten pieces stacked from z = 0 to z = 0.9, inside the barrel's height of 1.2.
            piece->SetLocalToParentTransform(
                mlTransform(mlQuaternionIdentity, mlVector3D(0, 0, 0.1f * static_cast<float>(i)), 1.0f));
            piece->SetParent(broken);
        }
        prototype.m_alternativeScenes[0] = broken;
        prototype.m_alternativeSceneCount = 1;
        m_scene.Prototypes().Add(prototype);
        // The barrel and its ten pieces, 11 in all.
        m_scene.ReserveObjects(c_pieces + 1);
        m_weapon = plCollisionManager::CreateCollisionEntity(
            &m_bolt, &m_ball, plCollisionManager::GetMaterial(ovCollisionEntity::c_strPlayerWeapon));
    }
    ~Range()
    {
        // Taken down roughly in reverse: the objects first, then the scene, then the managers
        // behind them. The stems are released by hand after the effect users have stopped, instead
        // of waiting for the member destructors.
        m_scene.DestroyAllObjects();
        m_scene.Shutdown();
        plCollisionManager::DestroyCollisionEntity(m_weapon);
        ovSparkleManager::Shutdown();
        E::Shutdown();
        ovDependancyManager::Shutdown();
        ovCollisionManager::Shutdown();
        m_stems.reset();
        spxEffectManager::Startup();
    }

    // A standing barrel with a weapon hit waiting; the effects of the last explosion ended.
    void Stand()
    {
        // The pieces of the last explosion go first, as they carry the glows and trails that the
        // restart of ovGraphicsEventsManager then ends. On the first call the scene is empty and
        // this has nothing to remove.
        m_scene.DestroyAllObjects();
        E::Shutdown();
        E::Startup();
        // A single large step of 10 lets the last fireball run out, so that the one preloaded
        // sparkle is free again.
        ovSparkleManager::GetInstance()->Update(10.0f);
        // The tick has to come before the new hit is written, because it empties the pool the
        // event is taken from.
        plCollisionManager::Tick(1.0f / 30.0f);
        ovIncidentalObject& barrel = *m_scene.CreateObject(false);
        barrel.m_prototypeIndex = 0;
        // Transform and body are given the same place, so that drawing and physics agree on where
        // the barrel stands.
        barrel.m_transform.SetTranslation(mlVector3D(8, -6, 0));
        barrel.m_body.SetPosition(mlVector3D(8, -6, 0));
        barrel.m_body.SetMass(50.0f);
        ovIncidentalUtil::ApplyCullLogic(barrel, m_scene, "Normal", true);
        ovIncidentalUtil::ApplyReactionLogic(barrel, m_scene, ovIncidentalEvent_Collision, "DemolishExplosionBarrel",
                                             true);
        // Filled in by hand to look like a contact with the weapon entity; the reaction finds it
        // waiting in the next Update.
        plCollisionEvent* event = barrel.m_collisionEntity->GetNextFreeEvent();
        event->m_material = m_weapon->GetMaterial();
        event->m_otherEntity = m_weapon;
        event->m_impulse = 2.0f;
    }

    shRandom m_random;
    ovIncidentalSceneInGame m_scene;

private:
    std::unique_ptr<ovParticleGroupArchive> m_stems;
    plPhysicsKinematicParticle m_bolt;
    plCollisionModelSphere m_ball{mlVector3D(0, 0, 0), 0.1f};
    plCollisionEntity* m_weapon = nullptr;
};

void BM_BarrelExplodes(benchmark::State& state)
{
    // The config and the sound bed are declared before the range, so they outlive it and the bang
    // can still be playing when the range is torn down.
    shGameConfig config;
    benchSoundBed sound{c_barrelSoundList, "barrel"};
    Range range;
    int allocations = 0;
    int pieces = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        range.Stand();
        state.ResumeTiming();
        {
            kswTest::AllocationCounter counter;
            // The whole explosion is expected in this one step, from the waiting hit to the
            // burning pieces.
            range.m_scene.Update();
            allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
        }
        state.PauseTiming();
        // Reset on every pass, so the counter shows the pieces of the last explosion and not a
        // sum.
        pieces = 0;
        for (int i = 0; i < range.m_scene.ObjectCount(); ++i)
            pieces += range.m_scene.Object(i)->IsActive() ? 1 : 0;
        state.ResumeTiming();
    }
    state.counters["pieces"] = pieces;
    state.counters["allocations"] = allocations;
    // Ten active objects means that the barrel is gone and its pieces are there; a barrel left
    // active beside them would give 11. This test comes first, because an allocation count says
    // little about an explosion that did not happen in full.
    if (pieces != c_pieces)
        state.SkipWithError("the barrel did not blow into all its pieces");
    else if (allocations != 0)
        state.SkipWithError("the explosion allocated");
}
BENCHMARK(BM_BarrelExplodes)->Unit(benchmark::kMicrosecond);

} // namespace
