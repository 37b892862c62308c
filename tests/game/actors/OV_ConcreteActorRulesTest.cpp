// The shared rules of concrete bodies on a test body (the model "AnimProto_Rules": a collision box
// and the muzzle "FIRE") whose groups are handed recording commands, with one gun on the weapon
// core's test bolt manager: the draws, the readiness rules, the gun readiness, the collision rule,
// the usual update and the fatal message of a group left to the actor base.

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/support/OV_FixedDamage.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeapons.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/OV_ConcreteActorRules.h"
#include "game/actors/commands/OV_CommandBase.h"
#include "game/core/OV_DifficultyData.h"
#include "game/creatures/OV_InitialCreatureData.h"

#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// The gun record stores the address of this name, so it has to outlive the bodies; at namespace
// scope it does.
const kswString c_fire("FIRE");

// What every recording command keeps: active and moving as the test says, starts counted.
template <typename Base>
class Recording : public Base
{
public:
    using Base::Base;
    // Update does nothing, so a started command stays active until a test clears m_active or the
    // command is stopped. m_moving is changed by tests alone.
    void Update(float) override {}
    void SnapStop() override { m_active = false; }
    bool IsActive() override { return m_active; }
    bool IsMoving() override { return m_moving; }
    void Stop() override { m_active = false; }

    int m_starts = 0;
    bool m_active = false;
    bool m_moving = false;
};

class RecordingMove : public Recording<ovMoveBase>
{
public:
    // The base gets no actor. The overrides here work on the recorder's own fields and so do not
    // need one.
    RecordingMove() : Recording<ovMoveBase>(nullptr) {}
    bool Start(const mlVector3D& destination, float speed, float turn) override
    {
        ++m_starts;
        m_destination = destination;
        m_speed = speed;
        m_turn = turn;
        m_active = true;
        return true;
    }
    // A fixed value that a test can recognise when the body passes the question on to its move
    // command.
    float HowCloseAreWeToOurMovePositionSquared() override { return 7.0f; }

    mlVector3D m_destination{0.0f, 0.0f, 0.0f};
    float m_speed = 0.0f;
    float m_turn = 0.0f;
};

class RecordingIdle : public Recording<ovIdleBase>
{
public:
    bool Start(ActorIdleType) override
    {
        ++m_starts;
        m_active = true;
        return true;
    }
};

class RecordingSquat : public Recording<ovSquatBase>
{
public:
    RecordingSquat() : Recording<ovSquatBase>(nullptr) {}
    bool Start(float) override
    {
        ++m_starts;
        m_active = true;
        return true;
    }
    void SnapToSquat() override {}
};

class RecordingAttack : public Recording<ovAttackBase>
{
public:
    bool Start() override
    {
        ++m_starts;
        m_active = true;
        return true;
    }
};

class RulesBody : public ovConcreteActorRules
{
public:
    explicit RulesBody(const ovActorSimpleStaticData* data)
    {
        // The base is set up from the model data first, because the gun's constructor below looks
        // for the muzzle "FIRE" on this actor.
        PostBaseClassConstructor(data, true);
        m_gunRecord = {this, ovWeaponSystem::WeaponType_QuinBolt, &c_fire, -1.0f};
        m_gun = std::make_unique<ovActorWeapon>(&m_gunRecord);
        m_target = std::make_unique<ovActorTarget>(1);
        // The casts give the list's elements one common type; pointers to four different classes
        // could not form a single initializer list.
        for (ovCommandBase* command : {static_cast<ovCommandBase*>(&m_move), static_cast<ovCommandBase*>(&m_idle),
                                       static_cast<ovCommandBase*>(&m_squat), static_cast<ovCommandBase*>(&m_attack)})
            AddCommand(command);
        SetMoveCommand(&m_move);
        SetIdleCommand(&m_idle);
        SetSquatCommand(&m_squat);
        SetAttackCommand(0, &m_attack, true);
        AddGun(m_gun.get());
        SetTarget(m_target.get());
    }
    // Runs while the gun, the target and the commands still exist; members are destroyed only
    // after the destructor's body has finished.
    ~RulesBody() override { PreBaseClassDestructor(); }

    void Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature) override
    {
        InitialiseRules(position, orientation, creature);
    }
    void Uninitialise() override { UninitialiseRules(); }
    // The two hooks for a kind only count their calls, which lets the update test see which steps
    // the shared rules took for a dead body.
    void StopKindRunning() override { ++m_kindStops; }
    void UpdateKind(float) override { ++m_kindUpdates; }
    using ovConcreteActorRules::SetUpdateRules;
    using ovConcreteActorRules::ShotCountFromCreature;

    // Declared before m_gun, so it is destroyed after the gun that was built from its address.
    ovActorWeaponStaticData m_gunRecord{};
    std::unique_ptr<ovActorWeapon> m_gun;
    std::unique_ptr<ovActorTarget> m_target;
    RecordingMove m_move;
    RecordingIdle m_idle;
    RecordingSquat m_squat;
    RecordingAttack m_attack;
    int m_kindStops = 0;
    int m_kindUpdates = 0;
};

class ovConcreteActorRulesTest : public ovTest::WeaponFixture
{
protected:
    void SetUp() override
    {
        ovTest::WeaponFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        m_random = std::make_unique<shRandom>();
        // The model is built by hand instead of being loaded. Its names have to match those in
        // m_data below, since the body finds its model, source set and collision node through
        // them.
        m_prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        m_prototype->SetName("AnimProto_Rules");
        spSceneNode* root = bkTest::Node("root", m_prototype);
        auto* collision = new plxCollisionNode("", mlVector3D(0.0f, 0.0f, 1.0f), 1.0f);
        collision->SetName("CollGeo_Body");
        collision->SetParent(root, spSceneNode::c_last);
        bkTest::Node("FIRE", root);
        m_set = new bkAnimationSourceSet;
        m_set->SetName("AnimSourceSet_Rules");
        m_data.m_prototypeName = "AnimProto_Rules";
        m_data.m_sourceSetName = "AnimSourceSet_Rules";
        m_data.m_collisionNodeName = "CollGeo_Body";
        m_data.m_collisionTypeName = "AlienEntity";
    }
    void TearDown() override
    {
        // The body goes first because it was built from the model and the managers. The source set
        // and the prototype follow while the animation manager is still up, then the services stop
        // in the reverse of their starting order.
        m_body.reset();
        delete m_set;
        delete m_prototype;
        m_random.reset();
        ovDifficultyData::Deinitialise();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        ovTest::WeaponFixture::TearDown();
    }

    RulesBody& InPlay()
    {
        // Calling this again replaces the body, and the new one is built before the old one is
        // destroyed. A reference from an earlier call is then no longer valid.
        m_body = std::make_unique<RulesBody>(&m_data);
        m_body->Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
        return *m_body;
    }

    std::unique_ptr<shRandom> m_random;
    bkAnimationPrototype* m_prototype = nullptr;
    bkAnimationSourceSet* m_set = nullptr;
    ovActorSimpleStaticData m_data;
    // The name given here is also the one that the fatal message in the last test ends with.
    ovTest::RecordingCreature m_creature{nullptr, "ovActorRules"};
    std::unique_ptr<RulesBody> m_body;
};

} // namespace

TEST_F(ovConcreteActorRulesTest, DrawsAdvanceTheOneSharedSequence)
{
    m_random->Seed(0);
    // Seed 0 steps to state 13867, and 13867 / 65535 x 0.3 is 0.0634791. Dividing by 65536 would
    // give 0.0634781, too far off for EXPECT_FLOAT_EQ.
    EXPECT_FLOAT_EQ(1.0f + ovConcreteActorRules::RandomFloat(0.0f, 0.3f), 1.0634791f);
    EXPECT_EQ(m_random->GetGenerator().GetState(), 13867u);
    // The next state is 54210: 54210 x 20 / 65536 is 16.
    EXPECT_EQ(ovConcreteActorRules::RandomBelow(20), 16u);
    // The float draw and the whole-number draw each moved the same generator by one state, so
    // adding or reordering draws changes every later result.
    EXPECT_EQ(m_random->GetGenerator().GetState(), 54210u);
}

TEST_F(ovConcreteActorRulesTest, StartsAreHandedOnOnlyUnderTheirReadinessRule)
{
    RulesBody& body = InPlay();
    // No command may be active for an idle: a running idle is not started again.
    body.StartIdle(ActorIdle_Alert);
    body.StartIdle(ActorIdle_Alert);
    EXPECT_EQ(body.m_idle.m_starts, 1);
    // The idle blocks a move; the move alone running takes the new point.
    body.StartMove(mlVector3D(1.0f, 0.0f, 0.0f));
    // The refused move is dropped, not kept for later: the count of 2 below comes from the two
    // calls made after the idle ended.
    EXPECT_EQ(body.m_move.m_starts, 0);
    body.m_idle.m_active = false;
    body.StartMove(mlVector3D(1.0f, 0.0f, 0.0f));
    body.StartMove(mlVector3D(5.0f, 6.0f, 0.0f));
    EXPECT_EQ(body.m_move.m_starts, 2);
    EXPECT_EQ(body.m_move.m_destination.y, 6.0f);
    // StartMove takes only the point. The body itself supplies its global speed scale as the speed
    // and 1 as the turn.
    EXPECT_EQ(body.m_move.m_speed, body.GetGlobalSpeedScale());
    EXPECT_EQ(body.m_move.m_turn, 1.0f);
    EXPECT_EQ(body.HowCloseAreWeToOurMoveCommandPositionSquared(), 7.0f);
    // A squat still moving into its pose is left alone; once it holds the pose it may restart.
    body.m_move.m_active = false;
    body.StartSquat();
    EXPECT_EQ(body.m_squat.m_starts, 1);
    // The squat is active since its first start, so m_moving alone decides here: while it is set
    // the count stays at 1, and once it is cleared the next start brings it to 2.
    body.m_squat.m_moving = true;
    body.StartSquat();
    EXPECT_EQ(body.m_squat.m_starts, 1);
    body.m_squat.m_moving = false;
    body.StartSquat();
    EXPECT_EQ(body.m_squat.m_starts, 2);
}

TEST_F(ovConcreteActorRulesTest, AskingAGunAttackCachesTheRequestEvenWhileItRuns)
{
    // The manager has to be there before InPlay, because the gun borrows its weapon while the body
    // is initialised.
    StartBolt(ovTest::PrototypeText({{-1, 0.0f, 0.0f}}, {{10.0f, 100.0f, 1, 0.5f, 4.0f}}), 2, 16);
    RulesBody& body = InPlay();
    ASSERT_NE(body.m_gun->GetWeapon(), nullptr);
    // Asking is not a pure query: it also caches a fire request, which the next check finds on the
    // gun.
    EXPECT_TRUE(body.IsAttackReady(0));
    ASSERT_NE(body.m_gun->GetCachedFireRequest(), nullptr);
    body.StartAttack(0);
    EXPECT_EQ(body.m_attack.m_starts, 1);
    EXPECT_TRUE(body.IsAttackActive(0));

    // Fired: the request is spent; asking during the attack fetches the next and still says no.
    body.m_gun->Fire();
    ASSERT_EQ(body.m_gun->GetCachedFireRequest(), nullptr);
    EXPECT_FALSE(body.IsAttackReady(0));
    EXPECT_NE(body.m_gun->GetCachedFireRequest(), nullptr);
    // The attack is still active, so a second start is refused although a request is waiting.
    body.StartAttack(0);
    EXPECT_EQ(body.m_attack.m_starts, 1);
}

TEST_F(ovConcreteActorRulesTest, AGunWithoutItsManagerNeverMakesTheAttackReady)
{
    RulesBody& body = InPlay();
    EXPECT_FALSE(body.IsAttackReady(0));
    EXPECT_FALSE(body.IsAttackReady(0));
    // Each time readiness is asked a request is tried, so two questions without a manager count
    // two failures.
    EXPECT_EQ(body.m_gun->GetFireRequestFailures(), 2);
    // An attack number without a command: the simple actor's answer.
    EXPECT_TRUE(body.IsAttackReady(1));
}

TEST_F(ovConcreteActorRulesTest, OnlyAPlayerWeaponsContactHurts)
{
    RulesBody& body = InPlay();
    body.SetHealth(10.0f);
    ovTest::FixedDamage damage(3.0f, nullptr);
    struct Case
    {
        // The type is a set of bits, and the cases run on one body, so the losses add up: 0x1
        // leaves 10, 0x8 takes 3 and leaves 7, and 0x9 takes 3 once and leaves 4. The weapon bit
        // is enough even when the character's bit is set too.
        int type;
        float health;
    };
    // The playable character's own contact (bit 0x1) and a player weapon's (0x8).
    for (const Case& c : {Case{0x1, 10.0f}, Case{0x8, 7.0f}, Case{0x9, 4.0f}})
    {
        plxCollisionNode::ObjectCollisionData contact{body.GetCollisionNode(), mlVector3D(0.0f, 0.0f, 0.0f),
                                                      mlVector3D(0.0f, 0.0f, 1.0f), &damage, c.type, nullptr};
        body.DoHandleObjectCollision(&contact);
        EXPECT_EQ(body.GetHealth(), c.health) << c.type;
    }
}

TEST_F(ovConcreteActorRulesTest, TheUsualUpdateEndsADeadBodyByItsKindsRow)
{
    struct Case
    {
        // The usual step stops the kind's own running parts and takes the body out of play.
        // UninitialiseOnly leaves out the kind's stop, and SetDeadOnly marks the body dead but
        // keeps it initialised.
        ovConcreteActorRules::DeathStep step;
        bool inPlay;
        int kindStops;
    };
    for (const Case& c : {Case{ovConcreteActorRules::DeathStep_Usual, false, 1},
                          Case{ovConcreteActorRules::DeathStep_UninitialiseOnly, false, 0},
                          Case{ovConcreteActorRules::DeathStep_SetDeadOnly, true, 0}})
    {
        // A new body for each row, so its counters start at 0 and the death of the previous row
        // has no effect.
        RulesBody& body = InPlay();
        body.SetUpdateRules(c.step, ovConcreteActorRules::Stationary_NoCommandMoving);
        body.Update(1.0f / 30.0f);
        EXPECT_EQ(body.m_kindUpdates, 1);
        // Setting the health to 0 is acted on in the next Update. That update ends the body
        // without calling UpdateKind, so the count stays at 1.
        body.SetHealth(0.0f);
        body.Update(1.0f / 30.0f);
        EXPECT_TRUE(body.IsDead()) << c.step;
        EXPECT_EQ(body.IsInitialised(), c.inPlay) << c.step;
        EXPECT_EQ(body.m_kindStops, c.kindStops) << c.step;
        EXPECT_EQ(body.m_kindUpdates, 1) << c.step;
    }
}

TEST_F(ovConcreteActorRulesTest, TheShotCountComesFromTheCreaturesData)
{
    RulesBody& body = InPlay();
    // Without creature data the count falls back to one shot.
    EXPECT_EQ(body.ShotCountFromCreature(false), 1);
    ovInitialCreatureData data;
    data.SetInteger(ovInitialCreatureData::DataElementClipSize, 6);
    m_creature.SetCreatureData(&data);
    EXPECT_EQ(body.ShotCountFromCreature(false), 6);
    // Passing true puts the clip size of 6 through the difficulty scaling for this creature; false
    // returns it as stored.
    EXPECT_EQ(body.ShotCountFromCreature(true), ovDifficultyData::GetClipSize(&m_creature, 6));
    // The data is local to this test while the creature lives on in the fixture, so it is detached
    // before it goes out of scope.
    m_creature.SetCreatureData(nullptr);
}

TEST_F(ovConcreteActorRulesTest, AGroupLeftToTheActorBaseStopsWithItsCommandType)
{
    RulesBody& body = InPlay();
    // RulesBody sets no jump command, so the call ends in the actor base's fatal error. The
    // brackets and the final dot are escaped because the expected text is a regular expression.
    EXPECT_DEATH((ovTest::FatalToStderr(), body.StartJump()), "\\[ovActorBase\\] Command Type Jump is not implemented by ovActorRules\\.");
}
