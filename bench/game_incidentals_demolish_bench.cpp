// library: orv_game
// Broken scenery: five crates of twelve pieces each hit by a player weapon in one step (sixty parts
// launched and integrated, five of each crate given a gib collision from the scene's pooled volumes),
// and a step of 64 flying gib pieces beside 20 spinning fans. The heap allocations of each step are
// counted: neither takes anything.

#include "bench/BENCH_SoundBed.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/incidentals/OV_IncidentalCollisionLogic_Demolish.h"
#include "game/incidentals/OV_IncidentalDebrisLogics.h"
#include "game/incidentals/OV_IncidentalMechanicalLogics.h"
#include "game/incidentals/OV_IncidentalObject.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionModelSphere.h"
#include "physics/PL_PhysicsKinematicParticle.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"

#include <benchmark/benchmark.h>

namespace
{

// Yard owns a scene with gib, demolish and spin logics and a weapon entity that stands in for a
// player's shot. Stand, Fly and Turn fill the scene for the two benchmarks, which then time
// m_scene.Update. The demolish benchmark has to rebuild its crates for every pass, because a step
// uses them up, while the gib and spin benchmark keeps one set of objects and resets them between
// steps. All this preparation is done with the timer paused or before the loop.
constexpr int c_crates = 5;
constexpr int c_pieces = 12;
constexpr int c_gibs = 64;
constexpr int c_fans = 20;

class Yard
{
public:
    // The collision manager must be running before the weapon entity is created and its material
    // looked up, and the logics must be registered before Stand, Fly or Turn apply them by name.
    Yard()
    {
        ovGame::SetStepTime(1.0f / 30.0f);
        ovCollisionManager::Startup();
        ovIncidentalLogicSet& logics = m_scene.LogicSet();
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_Gib("Gib"));
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_Gib("Gib"));
        logics.AddCollisionLogic(*new ovIncidentalCollisionLogic_Demolish("Demolish"));
        // One full turn, c_mlTwoPi radians, each second makes the 60 turns a minute of the name.
        logics.AddUpdateLogic(*new ovIncidentalUpdateLogic_Spin("Spin60RPM", c_mlTwoPi, 0));
        ovIncidentalPrototype prototype;
        prototype.SetName("Crate");
        prototype.m_boundingBox = spBoundingBox(mlVector3D(-0.5f, -0.5f, 0), mlVector3D(0.5f, 0.5f, 1));
        auto* broken = new spSceneNode;
        for (int i = 0; i < c_pieces; ++i)
        {
            auto* piece = new spSceneNode;
            // The pieces are stacked 0.1 apart, from z = 0 for the first to z = 1.1 for the
            // twelfth.
            piece->SetLocalToParentTransform(
                mlTransform(mlQuaternionIdentity, mlVector3D(0, 0, 0.1f * static_cast<float>(i)), 1.0f));
            piece->SetParent(broken);
        }
        // The broken version is the single alternative scene; the count has to agree with the
        // entries filled in.
        prototype.m_alternativeScenes[0] = broken;
        prototype.m_alternativeSceneCount = 1;
        m_scene.Prototypes().Add(prototype);
        // Room for both benchmarks at once: 5 * (12 + 1) + 64 + 20 = 149 objects, where the + 1 is
        // the crate itself beside its pieces.
        m_scene.ReserveObjects(c_crates * (c_pieces + 1) + c_gibs + c_fans);
        m_weapon = plCollisionManager::CreateCollisionEntity(
            &m_bolt, &m_ball, plCollisionManager::GetMaterial(ovCollisionEntity::c_strPlayerWeapon));
    }
    ~Yard()
    {
        // Objects and the weapon entity are released while the collision manager is still up,
        // which is why neither is left to the member destructors.
        m_scene.DestroyAllObjects();
        plCollisionManager::DestroyCollisionEntity(m_weapon);
        ovCollisionManager::Shutdown();
    }

    // Five standing crates, each with a weapon hit waiting.
    void Stand()
    {
        // A new tick empties the event pool.
        plCollisionManager::Tick(1.0f / 30.0f);
        // The crates are 1 wide and stand 3 apart, at x = 0, 3, 6, 9 and 12, so they do not
        // overlap.
        for (int i = 0; i < c_crates; ++i)
        {
            ovIncidentalObject& crate = *m_scene.CreateObject(false);
            crate.m_prototypeIndex = 0;
            const mlVector3D at(static_cast<float>(i) * 3.0f, 0.0f, 0.0f);
            crate.m_transform.SetTranslation(at);
            crate.m_body.SetPosition(at);
            crate.m_body.SetMass(20.0f);
            ovIncidentalUtil::ApplyReactionLogic(crate, m_scene, ovIncidentalEvent_Collision, "Demolish", true);
            // The hit is written by hand as an event from the weapon entity, so no shot has to be
            // simulated. The reaction is applied first, as the crate needs its collision entity
            // here, and the tick has to come before this loop or it would empty the events again.
            plCollisionEvent* event = crate.m_collisionEntity->GetNextFreeEvent();
            event->m_material = m_weapon->GetMaterial();
            event->m_otherEntity = m_weapon;
            event->m_impulse = 2.0f;
        }
    }

    // Gib pieces flying in view, without collision.
    void Fly()
    {
        for (int i = 0; i < c_gibs; ++i)
        {
            ovIncidentalObject& gib = *m_scene.CreateObject(false);
            // An 8 by 8 grid at height 50; piece 10 starts at (2, 1, 50).
            const mlVector3D at(static_cast<float>(i % 8), static_cast<float>(i / 8), 50.0f);
            gib.m_transform.SetTranslation(at);
            gib.m_body.SetPosition(at);
            gib.m_visibility = 1;
            ovIncidentalUtil::ApplyUpdateLogic(gib, m_scene, "Gib", true);
            // Set after the logic is applied, so this velocity stands whatever applying the logic
            // does to the body.
            gib.m_body.SetVelocity(mlVector3D(3.0f, 0.0f, 0.0f));
        }
    }

    // Fans turning in place, each with its looping sound.
    void Turn()
    {
        for (int i = 0; i < c_fans; ++i)
        {
            ovIncidentalObject& fan = *m_scene.CreateObject(false);
            // Only the transform is placed; the body of a fan is left as it was created.
            fan.m_transform.SetTranslation(mlVector3D(static_cast<float>(i), -5.0f, 3.0f));
            ovIncidentalUtil::ApplyUpdateLogic(fan, m_scene, "Spin60RPM", true);
        }
    }

    // Declared before m_scene, so it is constructed earlier and destroyed later than the scene.
    shRandom m_random;
    ovIncidentalScene m_scene{false};

private:
    plPhysicsKinematicParticle m_bolt;
    plCollisionModelSphere m_ball{mlVector3D(0, 0, 0), 0.1f};
    plCollisionEntity* m_weapon = nullptr;
};

void BM_DemolishFiveCratesOfTwelve(benchmark::State& state)
{
    Yard yard;
    int allocations = 0;
    int parts = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        yard.Stand();
        state.ResumeTiming();
        {
            // The inner block ends the counter before the timer is paused, so only the Update call
            // is counted and not the clean-up.
            kswTest::AllocationCounter counter;
            yard.m_scene.Update();
            allocations = counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
        }
        state.PauseTiming();
        parts = 0;
        for (int i = 0; i < yard.m_scene.ObjectCount(); ++i)
            parts += yard.m_scene.Object(i)->IsActive() ? 1 : 0;
        // The next Stand adds five new crates, so the scene must be empty by then or the count of
        // parts would grow with each pass.
        yard.m_scene.DestroyAllObjects();
        state.ResumeTiming();
    }
    state.counters["parts"] = parts;
    state.counters["allocations"] = allocations;
    // Exactly 5 * 12 = 60 active objects are expected. A crate still active beside its pieces
    // would push the number above that, so the test also shows that the crates themselves are
    // gone.
    if (parts != c_crates * c_pieces)
        state.SkipWithError("a crate did not break into all its parts");
    else if (allocations != 0)
        state.SkipWithError("a demolish allocated");
}
BENCHMARK(BM_DemolishFiveCratesOfTwelve)->Unit(benchmark::kMicrosecond);

// The fan's sound, looping.
const char* const c_fanSoundList = "~SoundList\n{\n1\n~GrokksOfficeFan\n{\nMinDist:        \t1\nVolume:         "
                                   "\t1\nMinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"fan\"\n}\n}\n";

void BM_GibAndSpinStep(benchmark::State& state)
{
    shGameConfig config;
    // Declared before the yard, so the sound bed outlives the fans and their looping sounds.
    benchSoundBed sound{c_fanSoundList, "fans"};
    Yard yard;
    yard.Fly();
    yard.Turn();
    int allocations = 0;
    for (auto _ : state)
    {
        kswTest::AllocationCounter counter;
        yard.m_scene.Update();
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
        state.PauseTiming();
        // Kept in the air and in view, so each step moves all of them.
        for (int i = 0; i < yard.m_scene.ObjectCount(); ++i)
        {
            // The loop covers every object, so the fans are reset too. The position is taken from
            // the transform and raised by 0.5, which makes up for the fall of a gib and gives a
            // fan's body a place near its transform.
            ovIncidentalObject& gib = *yard.m_scene.Object(i);
            gib.m_body.SetPosition(gib.m_transform.GetTranslation() + mlVector3D(0, 0, 0.5f));
            // Starting again from 0 keeps the number of updates from building up over a long run.
            gib.m_updateCount = 0;
        }
        state.ResumeTiming();
    }
    int active = 0;
    for (int i = 0; i < yard.m_scene.ObjectCount(); ++i)
        active += yard.m_scene.Object(i)->IsActive() ? 1 : 0;
    // 64 + 20 = 84 when no gib or fan has dropped out during the run.
    state.counters["objects"] = active;
    state.counters["allocations"] = allocations;
    if (allocations != 0)
        state.SkipWithError("a gib and spin step allocated");
    yard.m_scene.DestroyAllObjects();
}
BENCHMARK(BM_GibAndSpinStep)->Unit(benchmark::kMicrosecond);

} // namespace
