// The tween-and-multi-attack on the weapon core's test bolts with the sound system's players and a
// procedural controller on the test body's hip: shots at the fire times, lost shots without a fire
// request, the turn towards the player taken once, the blend-out after a blend-in, the end after the
// attack animation, the sounds and the constructor's fatals.

#include "game/enemies/OV_TweenAndMultiAttack.h"

#include "tests/game/support/OV_ActorWeaponBed.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "animation/BK_AnimationProcedural.h"
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace ovTweenAndMultiAttackTests
{

using W = ovWeaponSystem;
using ovCommandTest::c_step;

// Seconds into the attack, inside the 1 s animation. The record keeps a pointer to this array, so
// it has to outlive the attacks built on it.
const float c_fireTimes[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};

class ovTweenAndMultiAttackTest : public ovTest::SoundWeaponBed
{
protected:
    void BeforeStart() override
    {
        WriteText({{"PlantGuy_Gun_Volley", {"volley"}}, {"PlantGuy_Gun_Volley_End", {"end"}}});
    }
    // The body comes first, since the torso controller is registered on its actor and both records
    // point at it. The record's weapon stays unset until a test calls Arm().
    void SetUp() override
    {
        ovTest::SoundWeaponBed::SetUp();
        MakeBody({{"ambush", 1.0f}});
        m_torsoSource.SetRotationMode(bkAnimationProcedural::rotationAddActor);
        m_torso = static_cast<bkAnimationControllerProcedural*>(m_actor->RegisterAnimation(&m_torsoSource));
        // Without weight the torso has no say in the pose until the attack blends it in.
        m_torso->SetWeight(0.0f);
        m_owner.Initialise(m_body.get());
        m_weaponRecord.m_actor = m_body.get();
        m_record.m_actor = m_body.get();
        m_record.m_animName = &m_ambush;
        m_record.m_tweenController = m_torso;
        m_record.m_tweenInTime = 0.25f;
        m_record.m_tweenOutTime = 0.17f;
        m_record.m_tweenWeight = 1.0f;
        m_record.m_shotCount = 5;
        m_record.m_triggerCount = 5;
        m_record.m_triggerTimes = c_fireTimes;
        m_record.m_startSound = ovSoundList::PlantGuy_Gun_Volley;
        m_record.m_endSound = ovSoundList::PlantGuy_Gun_Volley_End;
    }
    void TearDown() override
    {
        // The weapon and the owner's hold on the actor go while the bed still stands, because the
        // base TearDown comes last.
        m_weapon.reset();
        m_owner.ReleaseActor();
        ovTest::SoundWeaponBed::TearDown();
    }

    // The gun, its projectile store holding the count, with a fire request in hand.
    ovActorWeapon& Arm(int32_t projectiles = 16)
    {
        // Started here and not in SetUp so that each test chooses how many projectiles there are;
        // a small store makes later fire requests fail.
        m_manager = StartBolts(2, projectiles);
        m_weapon = std::make_unique<ovActorWeapon>(&m_weaponRecord);
        m_weapon->Initialise(nullptr);
        m_weapon->CacheFireRequest();
        m_record.m_weapon = m_weapon.get();
        return *m_weapon;
    }
    int RunOut(ovCommandBase& attack, int most = 200)
    {
        // The cap ends the loop if the attack never finishes, and the callers then see it still
        // active.
        int steps = 0;
        while (attack.IsActive() && steps < most)
        {
            Step(attack);
            ++steps;
        }
        return steps;
    }
    // The turn the torso carries, about Z.
    float TorsoYaw() const
    {
        // Turns the X axis by the torso's rotation and reads the angle from its Y and X parts, so
        // a quarter turn to the left gives pi / 2.
        const mlVector3D f = m_torso->GetRotation().TransformVector(mlVectorX);
        return std::atan2(f.y, f.x);
    }

    kswString m_muzzle{"arm"};
    kswString m_ambush{"ambush"};
    bkAnimationProcedural m_torsoSource{kswString("hip")};
    bkAnimationControllerProcedural* m_torso = nullptr;
    ovCreatureBase m_owner{nullptr};
    ovActorWeaponStaticData m_weaponRecord{nullptr, W::WeaponType_QuinBolt, &m_muzzle, 0.0f};
    std::unique_ptr<ovActorWeapon> m_weapon;
    ovTest::TestProjectileManager* m_manager = nullptr;
    ovTweenAndMultiAttackStaticData m_record;
};

TEST_F(ovTweenAndMultiAttackTest, ItFiresAtTheFireTimesTurnedOnceTowardsThePlayerAndBlendsOut)
{
    ovCommandTest::Player player(mlVector3D(0.0f, 5.0f, 0.0f));
    ovActorWeapon& weapon = Arm();
    ovTweenAndMultiAttack attack(&m_record);
    const uint32_t sounds = OneShotsStarted();
    ASSERT_TRUE(attack.Start());
    EXPECT_FALSE(attack.Start());
    Step(attack);
    EXPECT_EQ(OneShotsStarted(), sounds + 1);
    EXPECT_TRUE(Controller("ambush")->IsPlaying());
    EXPECT_EQ(Controller("ambush")->GetPlaybackType(), bkAnimationPlaybackType::once);
    // The player stands at +Y of a body facing +X, hence a quarter turn.
    EXPECT_NEAR(attack.GetAngleToPlayer(), c_mlPi / 2.0f, 1e-3f);
    EXPECT_NEAR(TorsoYaw(), c_mlPi / 2.0f, 1e-3f);
    EXPECT_EQ(m_torso->GetTweenType(), bkAnimationTweenType::eased);

    // The player moves away: the turn stays.
    player.MoveTo(mlVector3D(0.0f, -5.0f, 0.0f));
    // Twelve steps in all, about 0.4 s: the blend-in of 0.25 s is complete and the fire times 0.1,
    // 0.2 and 0.3 have passed, while the shot at 0.4 is still to come.
    for (int i = 0; i < 11; ++i)
        Step(attack);
    EXPECT_NEAR(TorsoYaw(), c_mlPi / 2.0f, 1e-3f);
    EXPECT_EQ(m_torso->GetWeight(), 1.0f);
    EXPECT_EQ(Shots(m_manager), 3);

    RunOut(attack);
    EXPECT_FALSE(attack.IsActive());
    EXPECT_EQ(Shots(m_manager), 5);
    EXPECT_TRUE(attack.IsTweenOutStarted());
    EXPECT_EQ(m_torso->GetWeight(), 0.0f);
    EXPECT_FALSE(m_torso->IsPlaying());
    // One sound at the start and one at the end, however many shots lie between them.
    EXPECT_EQ(OneShotsStarted(), sounds + 2);
    // Five of sixteen projectiles are gone, so the weapon holds a request again and could serve
    // another attack.
    EXPECT_TRUE(weapon.IsReadyToFire());
}

TEST_F(ovTweenAndMultiAttackTest, AFireTimeWithoutARequestCostsItsShot)
{
    // Three projectiles: the fourth and fifth fire times find no request.
    Arm(3);
    ovTweenAndMultiAttack attack(&m_record);
    ASSERT_TRUE(attack.Start());
    RunOut(attack);
    EXPECT_FALSE(attack.IsActive());
    EXPECT_EQ(Shots(m_manager), 3);
    // The count falls at each fire time, whether or not a bolt leaves: three are fired and two are
    // lost, and 5 - 5 leaves 0. Were lost shots kept, the attack would still have some in hand.
    EXPECT_EQ(attack.GetShotsLeft(), 0);
    EXPECT_FALSE(m_weapon->IsReadyToFire());
    // Without a request it does not start again.
    EXPECT_FALSE(attack.Start());
}

// Two shots are spent at 0.2 s while the blend-in runs to 0.8 s. Blending out at once would cut
// the rising weight short, so it has to wait.
TEST_F(ovTweenAndMultiAttackTest, ABlendInStillRunningWhenTheShotsAreSpentDelaysTheBlendOut)
{
    Arm();
    m_record.m_tweenInTime = 0.8f;
    m_record.m_shotCount = 2;
    ovTweenAndMultiAttack attack(&m_record);
    ASSERT_TRUE(attack.Start());
    for (int i = 0; i < 10; ++i)
        Step(attack);
    ASSERT_EQ(Shots(m_manager), 2);
    ASSERT_EQ(attack.GetShotsLeft(), 0);
    // Begins at the ten steps already made, so that the total measures time from Start.
    int steps = 10;
    while (!attack.IsTweenOutStarted() && steps < 100)
    {
        // Until the blend-out begins, the eased blend-in must stay in place on the controller.
        EXPECT_EQ(m_torso->GetTweenType(), bkAnimationTweenType::eased);
        Step(attack);
        ++steps;
    }
    // Started once the blend-in reached full weight, 0.8 s in.
    EXPECT_NEAR(static_cast<float>(steps) * c_step, 0.8f, 3.0f * c_step);
    EXPECT_GT(m_torso->GetWeight(), 0.99f);
    RunOut(attack);
    EXPECT_EQ(m_torso->GetWeight(), 0.0f);
}

TEST_F(ovTweenAndMultiAttackTest, MoreShotsThanFireTimesEndWithTheAnimationAndTheEndSoundPlaysAlways)
{
    struct Case
    {
        int32_t shots;
        int shotsFired;
        // With 7 shots and 5 fire times two shots are left over, so the blend-out waits for the
        // animation's end at 1 s and its 0.17 s come on top. With 0 shots nothing holds it back,
        // and the attack lasts little longer than the clip.
        float endAfter; // seconds: the animation's end, then the blend-out
    } const cases[] = {{7, 5, 1.27f}, {0, 0, 1.03f}};
    // Armed once for both cases: five shots out of sixteen projectiles leave a request in hand for
    // the second Start.
    Arm();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shots);
        m_record.m_shotCount = c.shots;
        ovTweenAndMultiAttack attack(&m_record);
        // The manager's count and the sound count run on from case to case, so each case compares
        // with its own starting values.
        const int before = Shots(m_manager);
        const uint32_t sounds = OneShotsStarted();
        ASSERT_TRUE(attack.Start());
        const int steps = RunOut(attack);
        EXPECT_FALSE(attack.IsActive());
        EXPECT_EQ(Shots(m_manager) - before, c.shotsFired);
        // The start and the end sound.
        EXPECT_EQ(OneShotsStarted() - sounds, 2u);
        EXPECT_NEAR(static_cast<float>(steps) * c_step, c.endAfter, 0.15f);
        EXPECT_FALSE(Controller("ambush")->IsPlaying());
    }
}

TEST_F(ovTweenAndMultiAttackTest, StartIsRefusedWhileTheAnimationPlaysAndSnapStopEndsBoth)
{
    Arm();
    ovTweenAndMultiAttack attack(&m_record);
    // The clip is set playing from outside, as another command might do; Start refuses although
    // this attack is not active and a fire request is waiting.
    Controller("ambush")->SetPlaying(true);
    EXPECT_FALSE(attack.Start());
    EXPECT_FALSE(attack.IsActive());
    Controller("ambush")->SetPlaying(false);
    ASSERT_TRUE(attack.Start());
    Step(attack);
    Step(attack);
    attack.SnapStop();
    EXPECT_FALSE(attack.IsActive());
    EXPECT_FALSE(Controller("ambush")->IsPlaying());
    // SnapStop also rewinds the clip, so a later attack begins at its first frame.
    EXPECT_EQ(Controller("ambush")->GetTime(), 0.0f);
    EXPECT_FALSE(m_torso->IsPlaying());
}

using ovTweenAndMultiAttackDeathTest = ovTweenAndMultiAttackTest;

// The alias gives these checks a suite name ending in DeathTest, which gtest runs ahead of the
// other suites. The record starts empty and is filled one field at a time, so each construction
// passes the checks before it and stops at the next: record, actor, animation, tween controller.
TEST_F(ovTweenAndMultiAttackDeathTest, TheConstructorRefusesItsFourFaultsInOrder)
{
    EXPECT_DEATH((ovTest::FatalToStderr(), ovTweenAndMultiAttack{nullptr}), "ovTweenAndMultiAttack: no static data");
    ovTweenAndMultiAttackStaticData record;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovTweenAndMultiAttack{&record}), "ovTweenAndMultiAttack: no actor");
    kswString missing("wave");
    record.m_actor = m_body.get();
    record.m_animName = &missing;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovTweenAndMultiAttack{&record}),
                 "ovTweenAndMultiAttack: could not find attack controller");
    record.m_animName = &m_ambush;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovTweenAndMultiAttack{&record}),
                 "ovTweenAndMultiAttack: tween controller not specified!");
}

} // namespace ovTweenAndMultiAttackTests
