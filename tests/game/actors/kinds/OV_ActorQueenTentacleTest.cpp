// A tentacle of the Queen on a model built here ("AnimProto_Tentacle": a root over the box, the
// "FIRE" node and the clips, "MAINCYCLE" 3 s and "FLING" 2 s), with a recording QueenTentacle weapon
// and an owner body that only keeps a health: its phases, its fling and lead, and the hits it passes
// on to its owner.

#include "game/actors/kinds/OV_ActorQueenTentacle.h"

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/support/OV_FixedDamage.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeapons.h"

#include "game/core/OV_DifficultyData.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/player/OV_PlayerManager.h"
#include "game/weapons/OV_WeaponBase.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <memory>

namespace tentacleBodyTest
{

using T = ovActorQueenTentacle;

// Carries the parts the tests measure against: a box whose place is the target position, a "FIRE"
// node to aim, and two clips whose lengths the phase and fling checks depend on. It owns the
// prototype and the set.
class TentacleModel
{
public:
    TentacleModel()
    {
        m_prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        m_prototype->SetName("AnimProto_Tentacle");
        spSceneNode* root = bkTest::Node("root", m_prototype);
        auto* box = new plxCollisionNode("", mlVector3D(-0.5f, -0.5f, 0.0f), mlVector3D(0.5f, 0.5f, 4.0f));
        box->SetName("CollGeo_Body");
        // The target position expected in the first test, z 2, is this node's place.
        box->SetPosition(mlVector3D(0.0f, 0.0f, 2.0f));
        box->SetParent(root, spSceneNode::c_last);
        // The aiming test puts the player at this same height of 4, so that the aim is a plain
        // turn about z.
        bkTest::Node("FIRE", root)->SetPosition(mlVector3D(0.0f, 0.0f, 4.0f));
        m_set = new bkAnimationSourceSet;
        m_set->SetName("AnimSourceSet_Tentacle");
        // The tests measure nothing on the length of these six, so they share 1 s.
        for (const char* name : {"HITSEQ", "SHOOTA", "FLINGB", "IDLEA", "IDLEB", "BUSTED"})
            m_set->AddAnimationSource(new bkTest::TestSource(1.0f, name));
        m_set->AddAnimationSource(new bkTest::TestSource(3.0f, "MAINCYCLE"));
        m_set->AddAnimationSource(new bkTest::TestSource(2.0f, "FLING"));
    }
    ~TentacleModel()
    {
        delete m_set;
        delete m_prototype;
    }
    // Copying is off because the destructor deletes both raw pointers.
    TentacleModel(const TentacleModel&) = delete;
    TentacleModel& operator=(const TentacleModel&) = delete;

    bkAnimationPrototype* m_prototype = nullptr;
    bkAnimationSourceSet* m_set = nullptr;
};

// The owner's part the tentacle touches: its health.
class Owner : public ovActorBoss
{
public:
    void Update(float) override {}
    float GetHealth() const override { return m_health; }
    void SetHealth(float health) override { m_health = health; }
    float GetMaxHealth() const override { return 100.0f; }
    bool IsDead() const override { return m_health <= 0.0f; }
    mlVector3D GetPosition() override { return mlVector3DZero; }
    mlQuaternion GetOrientation() override { return mlQuaternionIdentity; }
    spSceneNode* GetNode() override { return nullptr; }
    int GetTargetPositionCount() override { return 0; }
    bool GetTargetPosition(int, mlVector3D&) override { return false; }

    // Public so that the hit test can set it before a blow and read it afterwards.
    float m_health = 50.0f;
};

// Unlike the weapons, which a test starts for itself, the player and the difficulty data are set
// up for every test. A test that leaves the weapons alone gets a tentacle without one.
class ovActorQueenTentacleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        m_model = std::make_unique<TentacleModel>();
        ovPlayerManager::GetInstance()->RegisterPlayer(m_player);
        // This weapon belongs to the registered player while m_otherWeapon is given no owner. That
        // is the whole difference between the player's hits and others in the hit test.
        m_playerWeapon.SetOwnerCreature(&m_player);
    }
    void TearDown() override
    {
        // The body goes first, while its model, its weapon and the managers are still there. The
        // rest then shuts down from the collision scene back to the node factory.
        m_body.reset();
        m_model.reset();
        m_weapons.Stop();
        ovPlayerManager::Shutdown();
        ovDifficultyData::Deinitialise();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
    }

    T& InPlay(float phase = 0.0f)
    {
        // Each call makes a new body and destroys the previous one, so a reference from an earlier
        // call must not be used again. The old body is gone before Initialise asks for a weapon.
        m_body = std::make_unique<T>(&m_owner, phase);
        m_body->Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
        return *m_body;
    }
    // The fling clip at the time, then one update.
    void FlingAt(float time)
    {
        // Jumps the clip straight to the moment of interest, so a test need not step through the
        // fling.
        m_body->GetClip(T::Clip_Fling)->SetTime(time);
        m_body->Update(1.0f / 30.0f);
    }
    void Hit(ovWeaponBase& weapon, float points)
    {
        // The damage lives on the stack and the contact only points at it; that is enough because
        // the handler is called directly and returns before either goes away.
        ovTest::FixedDamage damage(points, &weapon);
        // The empty braces zero the fields that are not set below.
        plxCollisionNode::ObjectCollisionData contact{};
        contact.m_node = m_body->GetCollisionNode();
        contact.m_otherUserData = &damage;
        contact.m_otherType = 0x8;
        m_body->GetBossCollisionHandler()->HandleObjectCollision(&contact);
    }

    ovTest::RecordingWeapons m_weapons;
    std::unique_ptr<TentacleModel> m_model;
    // The body is given the addresses of the owner and the creature, so both are declared before
    // m_body and outlive it.
    Owner m_owner;
    ovTest::RecordingCreature m_creature{nullptr, "ovActorQueenTentacle"};
    ovTest::RecordingCreature m_player;
    ovWeaponBase m_playerWeapon;
    ovWeaponBase m_otherWeapon;
    std::unique_ptr<T> m_body;
};

TEST_F(ovActorQueenTentacleTest, EachTentacleStartsItsMainCycleAtItsPhaseIdlingWithAWeapon)
{
    m_weapons.Start({ovWeaponSystem::WeaponType_QueenTentacle}, 1, 100, 3);
    for (int i = 0; i < 3; ++i)
    {
        T& body = InPlay(static_cast<float>(i) / 3.0f);
        bkAnimationController* cycle = body.GetClip(T::Clip_MainCycle);
        ASSERT_NE(cycle, nullptr);
        EXPECT_TRUE(cycle->IsPlaying()) << i;
        EXPECT_EQ(cycle->GetPlaybackType(), bkAnimationPlaybackType::loop);
        // The phase is a share of the 3 s clip: 0, 1/3 and 2/3 start it at 0, 1 and 2 s, which
        // keeps the three tentacles from moving together.
        EXPECT_NEAR(cycle->GetTime(), static_cast<float>(i), 1e-5f) << i;
        EXPECT_FLOAT_EQ(body.GetClip(T::Clip_Fling)->GetPlaybackSpeed(), 1.6f);
        EXPECT_EQ(body.GetClip(T::Clip_HitSeq)->GetPlaybackType(), bkAnimationPlaybackType::loop);
        EXPECT_EQ(body.GetMode(), &T::IdleMode);
        EXPECT_FLOAT_EQ(body.GetHealth(), 10.0f);
        ASSERT_NE(body.GetWeapon(), nullptr);
        // The weapon belongs to the tentacle's own creature, not to the boss body it was built
        // with.
        EXPECT_EQ(body.GetWeapon()->GetOwnerCreature(), &m_creature);
        EXPECT_NE(body.GetPowerupSequence(), nullptr);

        // Marker values: asking for a target beyond the only one must fail and leave the vector as
        // it was.
        mlVector3D target(7.0f, 7.0f, 7.0f);
        EXPECT_FALSE(body.GetTargetPosition(1, target));
        EXPECT_FLOAT_EQ(target.x, 7.0f);
        ASSERT_TRUE(body.GetTargetPosition(0, target));
        EXPECT_FLOAT_EQ(target.z, 2.0f);
        // Out of play the tentacle keeps neither its weapon nor its power-up sequence.
        body.Uninitialise();
        EXPECT_EQ(body.GetWeapon(), nullptr);
        EXPECT_EQ(body.GetPowerupSequence(), nullptr);
    }
}

TEST_F(ovActorQueenTentacleTest, TheLeadSolvesTheProjectilesFlight)
{
    const struct
    {
        float distance;
        float lead;
    } cases[] = {{0.0f, 0.0f}, {100.0f, 1.0f}, {300.0f, 2.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(T::LeadTime(c.distance), c.lead, 1e-5f) << c.distance;
}

TEST_F(ovActorQueenTentacleTest, AFlingFiresOnceAfterItsFireTimeAtThePlayerAndIdlesAgain)
{
    m_weapons.Start({ovWeaponSystem::WeaponType_QueenTentacle}, 1, 100, 3);
    m_player.PlaceAt(mlVector3D(0.0f, 100.0f, 4.0f));
    T& body = InPlay();
    auto* weapon = static_cast<ovTest::RecordingWeapon*>(body.GetWeapon());
    // Setting the mode by hand does not give the order to fire, so the test gives it.
    body.SetFirePending(true);
    body.SetMode(&T::FlingMode);
    // Too early: the order stays open and the fling goes on. The shot falls between this and the
    // next time, 1.56 s.
    FlingAt(1.5f);
    EXPECT_EQ(weapon->m_fired, 0);
    EXPECT_EQ(body.GetMode(), &T::FlingMode);
    FlingAt(1.56f);
    // One update does three things: it fires, takes the order and goes back to idling.
    EXPECT_EQ(weapon->m_fired, 1);
    EXPECT_FALSE(body.IsFirePending());
    EXPECT_EQ(body.GetMode(), &T::IdleMode);
    // The fire node's x axis turns to the player standing still, 100 along y at its own height.
    const mlQuaternion aim = spSceneUtil::GetWorldSpaceOrientation(body.GetFireNode());
    // A quarter turn about z carries the x axis onto y, where the player stands.
    const mlQuaternion want(mlAxis_Z, 0.5f * c_mlPi);
    // A quaternion and its negative are the same rotation, so the aim is brought to the wanted
    // sign before its parts are compared.
    const float sign = aim.w * want.w < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(sign * aim.z, want.z, 1e-4f);
    EXPECT_NEAR(sign * aim.w, want.w, 1e-4f);
    // A second pass of the fire time fires nothing: the order was taken.
    FlingAt(1.6f);
    EXPECT_EQ(weapon->m_fired, 1);
}

TEST_F(ovActorQueenTentacleTest, WithoutAWeaponManagerTheFlingThrowsNothingAndStillIdlesAgain)
{
    // No weapons were started here, so the tentacle comes into play without one and that is not an
    // error.
    T& body = InPlay();
    EXPECT_EQ(body.GetWeapon(), nullptr);
    body.SetFirePending(true);
    body.SetMode(&T::FlingMode);
    FlingAt(1.6f);
    // The order is taken even though nothing could be thrown; left open, it would still be waiting
    // at the next fling.
    EXPECT_FALSE(body.IsFirePending());
    EXPECT_EQ(body.GetMode(), &T::IdleMode);
}

// A hit counts when it is the player's and the tentacle is idle and has health left. It then comes
// off the owner and stops at 1: 50 - 10 = 40, but 5 - 10 gives 1. With the owner already at 1 the
// blow lowers nothing and still flashes.
TEST_F(ovActorQueenTentacleTest, ThePlayersHitsOnAnIdleTentacleLowerItsOwnerNeverBelowOne)
{
    const struct
    {
        bool flinging;
        bool players;
        float tentacleHealth;
        float ownerHealth;
        float points;
        float after;
        bool flash;
    } cases[] = {
        {false, true, 10.0f, 50.0f, 10.0f, 40.0f, true},  {false, true, 10.0f, 5.0f, 10.0f, 1.0f, true},
        {false, true, 10.0f, 1.0f, 0.5f, 1.0f, true},     {true, true, 10.0f, 50.0f, 10.0f, 50.0f, false},
        {false, false, 10.0f, 50.0f, 10.0f, 50.0f, false}, {false, true, 0.0f, 50.0f, 10.0f, 50.0f, false},
    };
    for (const auto& c : cases)
    {
        // A new body for each case, so a flash from the case before cannot be mistaken for this
        // one's.
        T& body = InPlay();
        if (c.flinging)
            body.SetMode(&T::FlingMode);
        body.SetHealth(c.tentacleHealth);
        m_owner.m_health = c.ownerHealth;
        Hit(c.players ? m_playerWeapon : m_otherWeapon, c.points);
        EXPECT_FLOAT_EQ(m_owner.m_health, c.after) << c.flinging << c.players << c.tentacleHealth << c.ownerHealth;
        // The tentacle's own health stays as it was in every case: the blow goes to the owner
        // alone.
        EXPECT_FLOAT_EQ(body.GetHealth(), c.tentacleHealth);
        EXPECT_EQ(body.GetSurfaceAnimation()->IsUpdating(), c.flash);
    }
}

TEST_F(ovActorQueenTentacleTest, AWeaponManagerWithNoWeaponLeftIsFatal)
{
    m_weapons.Start({ovWeaponSystem::WeaponType_QueenTentacle}, 1, 100, 1);
    // Takes the one weapon there is, so that the second body finds none. This differs from having
    // no weapon manager, which the tentacle accepts.
    InPlay();
    // The second tentacle exists only in the child process; the first one here is untouched.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            T second(&m_owner, 0.5f);
            second.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
        },
        "Failed to get a weapon for a listed ATTACK for .* weapon type\n");
}

} // namespace tentacleBodyTest

namespace tentacleBodyTest
{

// The blend back starts when no more than a frame and 0.6 s of the fling remain. It must start
// only once, although the condition stays true until the clip ends.
TEST_F(ovActorQueenTentacleTest, NearTheFlingsEndItBlendsBackToTheMainCycleOnce)
{
    T& body = InPlay();
    bkAnimationController* fling = body.GetClip(T::Clip_Fling);
    bkAnimationController* cycle = body.GetClip(T::Clip_MainCycle);
    body.SetMode(&T::FlingMode);
    // The mode is set directly, so the clip is started by hand as well.
    fling->SetPlaying(true);
    // 1.0 s of the 2 s clip left: too early.
    FlingAt(1.0f);
    EXPECT_FALSE(body.IsFlingTweenOutStarted());
    // 0.5 s left, within a frame and 0.6 s.
    FlingAt(1.5f);
    EXPECT_TRUE(body.IsFlingTweenOutStarted());
    // The blend lasts 0.6 s at the clips' speed of 1.6.
    fling->UpdateTween(0.6f / 1.6f);
    cycle->UpdateTween(0.6f / 1.6f);
    EXPECT_NEAR(fling->GetWeight(), 0.0f, 1e-4f);
    EXPECT_NEAR(cycle->GetWeight(), 1.0f, 1e-4f);
    // The blend is over and cleared. If the next update started it a second time, this type would
    // no longer be none.
    EXPECT_EQ(fling->GetTweenType(), bkAnimationTweenType::none);
    FlingAt(1.6f);
    EXPECT_EQ(fling->GetTweenType(), bkAnimationTweenType::none);
}

} // namespace tentacleBodyTest
