// library: orv_game
// One step of 200 gunners tracking the moving player with prediction through their turn-on-spot
// commands while they cycle simple gun attacks: each gunner's clips, then its orient command and its
// attack, restarted as soon as it ends. Against a 33.3 ms frame the step should stay under 300 us; the
// heap allocations of the steps are counted (none are allowed).

#include "bench/BENCH_SourceDir.h"

#include "tests/render/SP_TestVertexSet.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/actors/OV_ActorBase.h"
#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/animation/OV_AnimationManager.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/player/OV_PlayerAnimationHandler.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/player/OV_PlayerManager.h"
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

// In seconds; the clips, the turn and the attack all advance by this same amount in a step.
constexpr float c_step = 1.0f / 30.0f;
constexpr int c_gunners = 200;

// A clip of a set length that moves nothing.
class Clip : public bkAnimationSource
{
public:
    class Controller : public bkAnimationController
    {
    public:
        using bkAnimationController::bkAnimationController;
        void Apply() override {}
    };

    Clip(const char* name, float length) : m_length(length) { m_name = name; }
    void TransformCoordinates(const mlTransform&) override {}
    float GetLength() override { return m_length; }
    const kswString& GetSourceType() const override
    {
        // The string is returned by reference, so it has to outlive the call; the static is built
        // once, on the first call.
        static const kswString s_type("BenchClip");
        return s_type;
    }
    // The copy is built anew from name and length, so a field added to Clip must be passed on here
    // too.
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
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override { return BaseFireWeaponInternal(request) != nullptr; }
};

class GunManager : public ovWeaponManagerBase
{
public:
    explicit GunManager(ovWeaponSystem::WeaponType type) : ovWeaponManagerBase(type) {}
    static ovWeaponManagerBase* Make(ovWeaponSystem::WeaponType type) { return new GunManager(type); }
    // Reads the count through details without a null check, so the weapon system must be given
    // start-up details; the bench passes 200, one gun for each gunner.
    void Startup(const ovWeaponSystem::ManagerStartupDetails* details) override { CreateWeapons(details->m_weaponCount); }
    void Shutdown() override { DeleteWeapons(); }
    ovWeaponBase* WeaponCreationMethod() override { return new Gun(m_weaponType); }

protected:
    void SetupPrototypes(hrSerialiser&) override {}
};

// Answers the actor interface with constants, except for place, orientation and node, which come
// straight from the animation actor. It has no creature and is not itself a target, so code that
// asks for either gets null or false.
class Body : public ovActorBase
{
public:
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
    float GetGlobalSpeedScale() override { return 1.0f; }
    bool ValidTarget() const override { return false; }
    int GetTargetPositionCount() override { return 0; }
    bool GetTargetPosition(int, mlVector3D&) override { return false; }

    bkAnimationActor* m_actor;
};

// One gunner: its body, its weapon aimed at the player, its turn and its attack.
struct Gunner
{
    // Members are initialised in the order of their declaration, and that order matters: each
    // record takes the address of the body, each command that of its record, and the attack's
    // record that of the weapon. Since these pointers lead into the Gunner itself, it must not be
    // copied or moved once made; the bench keeps each one behind a unique_ptr.
    Gunner(bkAnimationActor* actor, ovCreatureBase* player, const kswString* muzzle, const kswString* clip)
        : m_body(actor), m_weaponRecord{&m_body, ovWeaponSystem::WeaponType_RiduriLaser, muzzle, 0.8f},
          m_weapon(&m_weaponRecord), m_turnRecord{&m_body, 3.0f, ovSoundList::None}, m_turn(&m_turnRecord),
          m_attackRecord{&m_body, clip, 2, 0.2f, &m_weapon, 0.1f, 1.0f, ovSoundList::None, 0.1f, 1.0f},
          m_attack(&m_attackRecord)
    {
        m_weapon.Initialise(nullptr);
        m_weapon.GetAimControl()->SetInterest(player);
        m_weapon.GetAimInterest().EnablePrediction(true);
        m_turn.GetOrientationControl()->SetInterest(player);
        m_turn.GetInterest()->EnablePrediction(true);
        m_turn.SetTracking(true);
        // The turn is started this once; Step goes on updating it but does not start it again.
        m_turn.Start(1.0f);
    }

    void Step()
    {
        // The playing clips advance before the commands, which then see this step's clip time. The
        // count is read again on each pass, in case an update changes it.
        for (int i = 0; i < m_body.m_actor->GetControllerCount(); ++i)
        {
            bkAnimationController* controller = m_body.m_actor->GetController(i);
            if (controller->IsPlaying())
                controller->Update(c_step);
        }
        m_turn.Update(c_step);
        // A finished attack is started again here. If Start refuses, nothing is counted and the
        // next step tries again after caching a request anew.
        if (!m_attack.IsActive())
        {
            m_weapon.CacheFireRequest();
            if (m_attack.Start())
                ++m_attacks;
        }
        m_attack.Update(c_step);
    }

    Body m_body;
    ovActorWeaponStaticData m_weaponRecord;
    ovActorWeapon m_weapon;
    ovOrientNoAnimStaticData m_turnRecord;
    ovOrientNoAnim m_turn;
    ovAttackSimpleGunStaticData m_attackRecord;
    ovAttackSimpleGun m_attack;
    // Counts starts, warm-up included, not completed attacks.
    int m_attacks = 0;
};

// Google Benchmark may call this function several times while it settles the iteration count, so
// every call builds the whole game set-up and takes it down again.
void BM_GunnersTrackingThePlayerStep(benchmark::State& state)
{
    // Declared outside the inner block, so it outlives everything built there, the config
    // included.
    const benchCheckoutDisc disc;
    {
        shGameConfig config;
        config.m_sceneDirectory = "levels/demo/";
        config.m_defaultScene = "demo";
        ovTransientOptions::SetGameContext(ovGameContext_InGame);
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_GameConfig);
        ovMetaGameTransientData::Startup();
        ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_Quin);
        spTest::TestRenderDevice device;
        spTest::UseMemoryVertexSets(device);
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        auto textures = std::make_unique<spTextureArchiveSimple>();
        // Before the agent loads: its boots' glow samples the sequence.
        auto random = std::make_unique<shRandom>();
        ovAnimationManager::Startup(nullptr, false);
        ovCollisionManager::Startup();
        ovMetaGameTransientData::SetPlayerHealth(0, 100.0f);
        // The game's own maker, registered by an earlier start-up, gives way to the bench's.
        ovWeaponSystem::RemoveManagerMaker("ovRiduriLaserManager");
        // The maker has to be in place before InitWeaponManager makes the manager, and its name
        // must be the one the weapon system looks up for WeaponType_RiduriLaser.
        ovWeaponSystem::RegisterManagerMaker("ovRiduriLaserManager", nullptr, &GunManager::Make);
        ovWeaponSystem::Startup();
        ovWeaponSystem::ManagerStartupDetails details{c_gunners, 0};
        ovWeaponSystem::InitWeaponManager(ovWeaponSystem::WeaponType_RiduriLaser, &details);

        // The gunners' model: a root with a muzzle, and the attack clip.
        auto* prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        prototype->SetName("AnimProto_Gunner");
        auto* root = new spSceneNode;
        root->SetName("root");
        root->SetParent(prototype);
        auto* muzzleNode = new spSceneNode;
        muzzleNode->SetName("muzzle");
        muzzleNode->SetParent(root);
        muzzleNode->SetPosition(mlVector3D(0.5f, 0.0f, 1.2f));
        auto* clips = new bkAnimationSourceSet;
        clips->AddAnimationSource(new Clip("shoot", 0.4f));
        // Each gunner gets the addresses of these two strings, so they are declared outside the
        // block that holds the gunners. Their text matches the muzzle node and the clip above.
        const kswString muzzle("muzzle");
        const kswString clip("shoot");

        {
            ovPlayerCreature player(nullptr);
            player.Initialise(nullptr);
            // SkipWithError does not leave the function: the measuring loop then runs no
            // iterations, and the teardown below still happens. Otherwise the player gets a steady
            // velocity for the prediction to work with.
            if (player.GetAnimationHandler() == nullptr)
                state.SkipWithError("no player body");
            else
                player.GetAnimationHandler()->SetVelocity(mlVector3D(1.0f, 0.5f, 0.0f));
            spSceneNode world;
            std::vector<bkAnimationActor*> actors;
            std::vector<std::unique_ptr<Gunner>> gunners;
            for (int i = 0; i < c_gunners; ++i)
            {
                bkAnimationActor* actor = bkAnimationManager::CreateActor("AnimProto_Gunner");
                actor->SetParent(&world);
                // Spreads the gunners evenly over a circle of radius 30, 1.8 degrees apart: gunner
                // 50 gets a quarter turn and stands at about (0, 30, 0).
                const float angle = 6.2831855f * static_cast<float>(i) / c_gunners;
                actor->SetPosition(mlVector3D(30.0f * std::cos(angle), 30.0f * std::sin(angle), 0.0f));
                actor->RegisterAnimation(clips);
                actors.push_back(actor);
                gunners.push_back(std::make_unique<Gunner>(actor, &player, &muzzle, &clip));
            }
            // Two seconds of simulated time, 60 steps of 1/30 s, pass before measuring, so that
            // allocations made on first use are not charged to the counted steps.
            for (int i = 0; i < 60; ++i)
                for (auto& gunner : gunners)
                    gunner->Step();

            int allocations = 0;
            for (auto _ : state)
            {
                // A new counter for each iteration covers one step of all the gunners. It sits
                // inside the timed loop, so its own cost is part of the measured time.
                kswTest::AllocationCounter counter;
                for (auto& gunner : gunners)
                    gunner->Step();
                allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
            }
            int attacks = 0;
            for (auto& gunner : gunners)
                attacks += gunner->m_attacks;
            state.counters["attacks"] = attacks;
            state.counters["allocations"] = allocations;
            if (allocations != 0)
                state.SkipWithError("a step allocated");
            // The threshold is a total of 400 starts over all gunners. As a gunner starts again
            // only after its attack has ended, any total above 200 already means that some attack
            // came to its end.
            if (attacks < 2 * c_gunners)
                state.SkipWithError("the attacks did not cycle");
            // The gunners go first because they point at the actors and the player, then the
            // actors, while the world node they hang under still exists. The clip set shared by
            // all the actors is deleted after them.
            gunners.clear();
            for (bkAnimationActor* actor : actors)
                delete actor;
            player.SetStatus(ovCreatureBase::StatusDead, false);
        }
        delete clips;
        delete prototype;
        ovWeaponSystem::Shutdown();
        // Takes the bench's maker out again, so a later benchmark in the same process is not given
        // these guns.
        ovWeaponSystem::RemoveManagerMaker("ovRiduriLaserManager");
        random.reset();
        ovCollisionManager::Shutdown();
        ovPlayerManager::Shutdown();
        ovAnimationManager::Shutdown();
        textures.reset();
        spSceneNodeFactory::Shutdown();
        ovMetaGameTransientData::Shutdown();
        // These settings are global, so they are put back for whatever runs next in the process.
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        ovTransientOptions::SetGameContext(ovGameContext_None);
    }
}
BENCHMARK(BM_GunnersTrackingThePlayerStep)->Unit(benchmark::kMicrosecond);

} // namespace
