// library: orv_game
// The hover droid's Start (the curve laid out and its length sampled), against 20 us; and one
// simulation step of 50 saucers, 50 multi-directional movers and 50 looping guns, each restarted as
// soon as it ends, against a 33.3 ms frame (under 300 us), with the heap allocations of the steps
// counted (none are allowed).

#include "bench/BENCH_SourceDir.h"

#include "tests/render/SP_TestVertexSet.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/actors/OV_ActorBase.h"
#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/animation/OV_AnimationManager.h"
#include "game/actors/commands/OV_AttackLooping.h"
#include "game/actors/commands/OV_MoveFlying.h"
#include "game/actors/commands/OV_MoveRuvazuva.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponManagerBase.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSource.h"
#include "animation/BK_AnimationSourceSet.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Platform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

// Times two things: laying out a hover droid's curve, and a step of 50 squads that each own a
// saucer, a mover and a looping gun. World supplies the actors and one set of clips that move no
// nodes; Squad joins three actors to their command records and restarts each command when it goes
// inactive. Gun and GunManager replace the laser's manager, so a shot needs no real weapon. The
// weapon system must be running before the squads are built and must shut down after they are
// gone.
constexpr float c_step = 1.0f / 30.0f;
// Sizes both the weapon manager's details and the number of squads, so changing it keeps guns and
// gunners in step.
constexpr int c_each = 50;
// Holds as many entries as m_firstTriggerCount in GunRecord, which must not exceed this array. The
// last time, 0.7, lies within the 1.0 length of the fire clip.
const float c_releaseTimes[] = {0.1f, 0.3f, 0.5f, 0.7f};

// A clip of a set length that moves nothing.
class Clip : public bkAnimationSource
{
public:
    class Controller : public bkAnimationController
    {
    public:
        using bkAnimationController::bkAnimationController;
        // Empty, so a playing clip advances its time without touching any node; the clip
        // accordingly reports no animated nodes.
        void Apply() override {}
    };

    Clip(const char* name, float length) : m_length(length) { m_name = name; }
    void TransformCoordinates(const mlTransform&) override {}
    float GetLength() override { return m_length; }
    const kswString& GetSourceType() const override
    {
        // Static because the function returns a reference, which must outlive the call.
        static const kswString s_type("BenchClip");
        return s_type;
    }
    bkAnimationSource* Clone() const override { return new Clip(m_name.c_str(), m_length); }
    int GetAnimatedNodeNameCount() const override { return 0; }
    kswString GetAnimatedNodeName(int) const override { return kswString(); }
    bkAnimationController* GetController(bkAnimationActor* actor) override { return new Controller(this, actor); }
    void SerialiseData(hrSerialiser&) override {}

private:
    float m_length;
};

// A gun whose request is always granted and whose shot only takes the request.
class Gun : public ovWeaponBase
{
public:
    explicit Gun(ovWeaponSystem::WeaponType type) : ovWeaponBase(type) { m_fireRequest = new ovWeaponFireRequestBase(this); }
    // Reports success when the base class hands back a non-null result; nothing is launched here.
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override { return BaseFireWeaponInternal(request) != nullptr; }
};

class GunManager : public ovWeaponManagerBase
{
public:
    explicit GunManager(ovWeaponSystem::WeaponType type) : ovWeaponManagerBase(type) {}
    // Matches the function pointer that RegisterManagerMaker takes, which a constructor cannot do.
    static ovWeaponManagerBase* Make(ovWeaponSystem::WeaponType type) { return new GunManager(type); }
    void Startup(const ovWeaponSystem::ManagerStartupDetails* details) override { CreateWeapons(details->m_weaponCount); }
    void Shutdown() override { DeleteWeapons(); }
    ovWeaponBase* WeaponCreationMethod() override { return new Gun(m_weaponType); }

protected:
    void SetupPrototypes(hrSerialiser&) override {}
};

class Body : public ovActorBase
{
public:
    // The actor must not be null, since the position and transform getters dereference it
    // unchecked.
    explicit Body(bkAnimationActor* actor) : m_actor(actor) {}

    void Initialise(const mlVector3D&, const mlQuaternion&, ovCreatureBase*) override {}
    void Uninitialise() override {}
    void Update(float) override {}
    float GetHealth() const override { return 1.0f; }
    void SetHealth(float) override {}
    float GetMaxHealth() const override { return 1.0f; }
    bool IsDead() const override { return false; }
    ovCreatureBase* GetCreature() override { return nullptr; }
    void SetActive(bool) override {}
    mlVector3D GetPosition() override { return m_actor->GetPosition(); }
    mlQuaternion GetOrientation() override { return m_actor->GetOrientation(); }
    mlTransform GetTransform() override { return m_actor->GetLocalToParentTransformOrIdentity(); }
    spSceneNode* GetNode() override { return m_actor; }
    bkAnimationActor* GetActor() override { return m_actor; }
    ovSceneNodeHeightMapHelper* GetHeightMapHelper() override { return nullptr; }
    float GetGlobalSpeedScale() override { return 1.0f; }
    bool ValidTarget() const override { return false; }
    int GetTargetPositionCount() override { return 0; }
    bool GetTargetPosition(int, mlVector3D&) override { return false; }

    bkAnimationActor* m_actor;
};

// The flyers and movers go back and forth between two points; the guns fire and start again.
struct Squad
{
    // Members are initialised in declaration order, and the bodies come first because the records
    // store their addresses. The gun record likewise points at m_weapon. A Squad is therefore full
    // of pointers into itself and must stay where it was built, and the muzzle and clip strings
    // must outlive it.
    Squad(bkAnimationActor* saucer, bkAnimationActor* mover, bkAnimationActor* gunner, const kswString* muzzle,
          const kswString* clip)
        : m_saucerBody(saucer), m_moverBody(mover), m_gunnerBody(gunner), m_saucer(saucer, &m_saucerRecord),
          m_moverRecord(MoverRecord(&m_moverBody)), m_mover(mover, &m_moverRecord),
          m_weaponRecord{&m_gunnerBody, ovWeaponSystem::WeaponType_RiduriLaser, muzzle, 0.0f}, m_weapon(&m_weaponRecord),
          m_gunRecord(GunRecord(&m_gunnerBody, clip, &m_weapon)), m_gun(&m_gunRecord)
    {
        m_weapon.Initialise(nullptr);
    }

    static ovMoveMultiDirectionalStaticData MoverRecord(ovActorBase* actor)
    {
        ovMoveMultiDirectionalStaticData record;
        record.m_actor = actor;
        record.m_moveControllerName = kswString("strafe");
        record.m_speed = 3.0f;
        record.m_turnRate = 4.0f;
        record.m_playerDistance = 8.0f;
        record.m_targetDistance = 4.0f;
        return record;
    }
    static ovAttackLoopingGunStaticData GunRecord(ovActorBase* actor, const kswString* clip, ovActorWeapon* weapon)
    {
        ovAttackLoopingGunStaticData record;
        record.m_actor = actor;
        record.m_animationName = clip;
        // Eight shots in all, of which the four release times cover the first weapon's triggers.
        record.m_shotCount = 8;
        record.m_firstTriggerCount = 4;
        record.m_firstReleaseTimes = c_releaseTimes;
        record.m_firstWeapon = weapon;
        return record;
    }

    // The bench never updates the actors themselves, so this moves their playing clips on by one
    // step. Controllers that are not playing are left alone.
    static void StepClips(bkAnimationActor* actor)
    {
        for (int i = 0; i < actor->GetControllerCount(); ++i)
        {
            bkAnimationController* controller = actor->GetController(i);
            if (controller->IsPlaying())
                controller->Update(c_step);
        }
    }

    void Step()
    {
        if (!m_saucer.IsActive())
        {
            // Flipped before use, so the first leg goes towards positive X. Each target is
            // relative to the present position and adds 3 in Y and 1 in Z both ways: two completed
            // legs of +12 and -12 cancel in X but leave the saucer 6 further in Y and 2 higher.
            m_there = !m_there;
            m_saucer.Start(m_saucerBody.GetPosition() + mlVector3D(m_there ? 12.0f : -12.0f, 3.0f, 1.0f), 1.0f, 1.0f);
        }
        m_saucer.Update(c_step);
        StepClips(m_moverBody.m_actor);
        // Shares m_there with the saucer but takes the opposite sign. The flag changes when the
        // saucer restarts, so a mover that finishes twice during one saucer leg heads the same way
        // both times.
        if (!m_mover.IsActive())
            m_mover.Start(m_moverBody.GetPosition() + mlVector3D(m_there ? -6.0f : 6.0f, 2.0f, 0.0f), 1.0f, 1.0f);
        m_mover.Update(c_step);
        StepClips(m_gunnerBody.m_actor);
        // Start is tried only while the gun is idle, and a refused start is not counted; Update
        // runs in either case.
        if (!m_gun.IsActive() && m_gun.Start())
            ++m_attacks;
        m_gun.Update(c_step);
    }

    // Keep the order of these members: bodies before records, records before the commands built
    // from them, and the weapon before the gun record.
    Body m_saucerBody;
    Body m_moverBody;
    Body m_gunnerBody;
    ovMoveSaucerStaticData m_saucerRecord{6.0f, 8.0f, 15.0f, nullptr};
    ovMoveSaucer m_saucer;
    ovMoveMultiDirectionalStaticData m_moverRecord;
    ovMoveMultiDirectional m_mover;
    ovActorWeaponStaticData m_weaponRecord;
    ovActorWeapon m_weapon;
    ovAttackLoopingGunStaticData m_gunRecord;
    ovAttackLoopingGun m_gun;
    bool m_there = false;
    int m_attacks = 0;
};

struct World
{
    World()
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        ovGame::SetStepTime(c_step);
        m_prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        m_prototype->SetName("AnimProto_Flyer");
        auto* root = new spSceneNode;
        root->SetName("root");
        root->SetParent(m_prototype);
        auto* muzzle = new spSceneNode;
        // The weapon record looks for this node by name, so it must match the muzzle string in the
        // step benchmark.
        muzzle->SetName("muzzle");
        muzzle->SetParent(root);
        m_clips = new bkAnimationSourceSet;
        // The names are the keys by which the gun, mover and hover droid records ask for their
        // clips.
        m_clips->AddAnimationSource(new Clip("fire", 1.0f));
        m_clips->AddAnimationSource(new Clip("strafe", 0.8f));
        m_clips->AddAnimationSource(new Clip("hover", 1.0f));
    }
    bkAnimationActor* Actor(const mlVector3D& place)
    {
        bkAnimationActor* actor = bkAnimationManager::CreateActor("AnimProto_Flyer");
        actor->SetPosition(place);
        // All actors register the same set, which World keeps for the life of the process.
        actor->RegisterAnimation(m_clips);
        return actor;
    }
    bkAnimationPrototype* m_prototype;
    bkAnimationSourceSet* m_clips;
};

World& TheWorld()
{
    static World s_world;
    return s_world;
}

void BM_HoverDroidStart(benchmark::State& state)
{
    World& world = TheWorld();
    bkAnimationActor* actor = world.Actor(mlVector3D(0.0f, 0.0f, 2.0f));
    const kswString hover("hover");
    const ovMoveHoverDroidStaticData record{4.0f, &hover};
    ovMoveHoverDroid move(actor, &record);
    int i = 0;
    for (auto _ : state)
    {
        // Steps of 0.7 radians, about 40 degrees, walk the target round a circle of radius 20.
        // Nine steps make 6.3, just over a full turn, so successive laps do not land on the same
        // targets.
        const float angle = 0.7f * static_cast<float>(i++);
        // The move is never updated, so the actor stays at its place and each Start lays its curve
        // from the same point.
        move.Start(mlVector3D(20.0f * std::cos(angle), 20.0f * std::sin(angle), 4.0f), 1.0f, 1.0f);
        // Uses the sampled length so that the compiler cannot drop the work that produced it.
        benchmark::DoNotOptimize(move.GetCurveLength());
    }
    delete actor;
}
BENCHMARK(BM_HoverDroidStart)->Unit(benchmark::kMicrosecond);

void BM_SaucersMoversAndLoopingGunsStep(benchmark::State& state)
{
    const benchCheckoutDisc disc;
    World& world = TheWorld();
    {
        shGameConfig config;
        ovTransientOptions::SetGameContext(ovGameContext_InGame);
        // The context and sub-level are set before Startup and put back after Shutdown, at the end
        // of the block. The benchmark library may call this function several times, so each call
        // has to undo its own set-up.
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_GameConfig);
        ovMetaGameTransientData::Startup();
        // Held by pointer so that it can be destroyed at a chosen point, after the weapon system
        // and before the transient data.
        auto random = std::make_unique<shRandom>();
        // The game's own maker, registered by an earlier start-up, gives way to the bench's.
        ovWeaponSystem::RemoveManagerMaker("ovRiduriLaserManager");
        ovWeaponSystem::RegisterManagerMaker("ovRiduriLaserManager", nullptr, &GunManager::Make);
        ovWeaponSystem::Startup();
        ovWeaponSystem::ManagerStartupDetails details{c_each, 0};
        ovWeaponSystem::InitWeaponManager(ovWeaponSystem::WeaponType_RiduriLaser, &details);
        // Declared outside the inner block because the squads keep pointers to these two strings.
        const kswString muzzle("muzzle");
        const kswString clip("fire");
        {
            std::vector<bkAnimationActor*> actors;
            std::vector<std::unique_ptr<Squad>> squads;
            for (int i = 0; i < c_each; ++i)
            {
                // Squads stand 4 apart in X, with saucers, movers and gunners in rows at Y 0, 20
                // and 40.
                const float x = 4.0f * static_cast<float>(i);
                bkAnimationActor* saucer = world.Actor(mlVector3D(x, 0.0f, 5.0f));
                bkAnimationActor* mover = world.Actor(mlVector3D(x, 20.0f, 0.0f));
                bkAnimationActor* gunner = world.Actor(mlVector3D(x, 40.0f, 0.0f));
                actors.insert(actors.end(), {saucer, mover, gunner});
                squads.push_back(std::make_unique<Squad>(saucer, mover, gunner, &muzzle, &clip));
            }
            // Two simulated seconds pass untimed, so that allocations made on first use fall
            // outside the count. Attacks started here do count towards the total checked below.
            for (int i = 0; i < 60; ++i)
                for (auto& squad : squads)
                    squad->Step();

            int allocations = 0;
            for (auto _ : state)
            {
                // A new counter for each iteration, read before it goes out of scope, confines the
                // count to the squads' steps.
                kswTest::AllocationCounter counter;
                for (auto& squad : squads)
                    squad->Step();
                allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
            }
            int attacks = 0;
            for (auto& squad : squads)
                attacks += squad->m_attacks;
            state.counters["attacks"] = attacks;
            state.counters["allocations"] = allocations;
            if (allocations != 0)
                state.SkipWithError("a step allocated");
            // Guards against timing idle guns. The test is on the sum over all squads, so it asks
            // for an average of one attack per gun, not one from each.
            if (attacks < c_each)
                state.SkipWithError("the guns did not fire");
            // The squads' commands hold the actors, so they go before the actors are deleted, and
            // their weapons go before the weapon system shuts down.
            squads.clear();
            for (bkAnimationActor* actor : actors)
                delete actor;
        }
        ovWeaponSystem::Shutdown();
        ovWeaponSystem::RemoveManagerMaker("ovRiduriLaserManager");
        random.reset();
        ovMetaGameTransientData::Shutdown();
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        ovTransientOptions::SetGameContext(ovGameContext_None);
    }
}
BENCHMARK(BM_SaucersMoversAndLoopingGunsStep)->Unit(benchmark::kMicrosecond);

} // namespace
