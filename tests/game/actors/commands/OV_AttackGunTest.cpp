// The gun attacks on the weapon core's test bolts: shots at the release time of the attack clip, the
// fades and their speed, the charge-up, the refusals of Start, the double gun's wait for both weapons
// and the constructor's fatal errors.

#include "game/actors/commands/OV_AttackGun.h"

#include "tests/game/support/OV_ActorWeaponBed.h"

#include "game/weapons/OV_WeaponBase.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using W = ovWeaponSystem;

class ovAttackSimpleGunTest : public ovTest::ActorWeaponBed
{
protected:
    void SetUp() override
    {
        ovTest::ActorWeaponBed::SetUp();
        MakeBody({{"shoot", 1.0f}, {"idle", 1.0f}});
        // The records were initialised before there was a body, so their actor pointers are filled
        // in once MakeBody has run.
        m_weaponRecord.m_actor = m_body.get();
        m_record.m_actor = m_body.get();
    }
    // The weapons go back before the weapon system goes.
    void TearDown() override
    {
        m_weapons.clear();
        ovTest::ActorWeaponBed::TearDown();
    }

    // The weapon lives on the heap, so a reference returned earlier stays valid when the vector
    // grows for a second weapon. It is not ready to fire yet: a test still has to call
    // CacheFireRequest.
    ovActorWeapon& MakeWeapon()
    {
        m_weapons.push_back(std::make_unique<ovActorWeapon>(&m_weaponRecord));
        m_weapons.back()->Initialise(nullptr);
        return *m_weapons.back();
    }
    // Steps until the attack ends (at most the count); the steps taken.
    int RunOut(ovCommandBase& attack, int most = 600)
    {
        // Reaching the limit also returns normally, so a caller that needs the attack to have
        // ended must check IsActive itself.
        int steps = 0;
        while (attack.IsActive() && steps < most)
        {
            Step(attack);
            ++steps;
        }
        return steps;
    }

    // The two names stand before the records because the records store their addresses.
    kswString m_muzzle{"arm"};
    kswString m_clip{"shoot"};
    ovActorWeaponStaticData m_weaponRecord{nullptr, W::WeaponType_QuinBolt, &m_muzzle, 0.0f};
    std::vector<std::unique_ptr<ovActorWeapon>> m_weapons;
    // By default there are two shots, released 0.5 s into the clip at weight 0.8, without fades or
    // charge-up. Tests that run an attack put in the weapon, and any other change, before they
    // construct it.
    ovAttackSimpleGunStaticData m_record{nullptr, &m_clip, 2, 0.5f, nullptr, 0.0f, 0.8f, ovSoundList::None, 0.0f, 1.0f};
};

TEST_F(ovAttackSimpleGunTest, EachShotFiresAtTheReleaseTimeAndTheAttackEndsAfterTheLast)
{
    ovTest::TestProjectileManager* manager = StartBolts();
    ovActorWeapon& weapon = MakeWeapon();
    m_record.m_weapon = &weapon;
    ovAttackSimpleGun attack(&m_record);
    // Without a cached request the weapon is not ready and Start returns false.
    weapon.CacheFireRequest();
    ASSERT_TRUE(attack.Start());
    EXPECT_EQ(attack.GetShotsLeft(), 2);
    bkAnimationController* clip = Controller("shoot");
    int steps = 0;
    // Stops on the step in which the first shot leaves, so the clip time read below is the release
    // time plus at most the overshoot of a step.
    while (Shots(manager) == 0 && steps < 100)
    {
        Step(attack);
        ++steps;
    }
    // Shot one at half a second into the clip.
    EXPECT_NEAR(clip->GetTime(), 0.5f, 1.5f * c_step);
    // With a fade time of 0 the clip goes straight to its shooting weight.
    EXPECT_EQ(clip->GetWeight(), 0.8f);
    EXPECT_EQ(clip->GetPlaybackType(), bkAnimationPlaybackType::onceAndHold);
    RunOut(attack);
    EXPECT_FALSE(attack.IsActive());
    EXPECT_EQ(Shots(manager), 2);
    // Without fades the clip keeps its shooting weight, stopped at time 0.
    EXPECT_EQ(clip->GetWeight(), 0.8f);
    EXPECT_FALSE(clip->IsPlaying());
    EXPECT_EQ(clip->GetTime(), 0.0f);
}

TEST_F(ovAttackSimpleGunTest, NoShotsAndNoFadesEndInTwoUpdates)
{
    ovTest::TestProjectileManager* manager = StartBolts();
    ovActorWeapon& weapon = MakeWeapon();
    m_record.m_weapon = &weapon;
    // With no shots to wait for, the attack still needs one update before the one that ends it,
    // and the cached request is not turned into a shot.
    m_record.m_shotCount = 0;
    ovAttackSimpleGun attack(&m_record);
    weapon.CacheFireRequest();
    ASSERT_TRUE(attack.Start());
    Step(attack);
    EXPECT_TRUE(attack.IsActive());
    Step(attack);
    EXPECT_FALSE(attack.IsActive());
    EXPECT_EQ(Shots(manager), 0);
}

TEST_F(ovAttackSimpleGunTest, TheGlobalSpeedScaleShortensTheFadesAndSpeedsTheShot)
{
    StartBolts();
    struct Case
    {
        float scale;
        int fadeInSteps;
    } const cases[] = {{1.0f, 15}, {2.0f, 8}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scale);
        m_body->m_speedScale = c.scale;
        // This weapon is local to the pass and not in m_weapons, so TearDown does not reach it and
        // the pass uninitialises it by hand. The attack is declared after it and so is destroyed
        // first.
        ovActorWeapon weapon(&m_weaponRecord);
        weapon.Initialise(nullptr);
        m_record.m_weapon = &weapon;
        m_record.m_weightTime = 0.5f;
        m_record.m_shotCount = 1;
        ovAttackSimpleGun attack(&m_record);
        weapon.CacheFireRequest();
        ASSERT_TRUE(attack.Start());
        bkAnimationController* clip = Controller("shoot");
        Step(attack); // the fade starts, paused at time 0
        EXPECT_TRUE(clip->IsPaused());
        EXPECT_EQ(clip->GetWeight(), 0.0f);
        int steps = 0;
        // The fade is over at 0.8, the record's shooting weight, not at 1. The starting step above
        // is not counted.
        while (clip->GetWeight() < 0.8f && steps < 100)
        {
            Step(attack);
            ++steps;
        }
        EXPECT_EQ(steps, c.fadeInSteps);
        // The shot plays at the scaled speed.
        while (!clip->IsPlaying() || clip->IsPaused())
            Step(attack);
        EXPECT_EQ(clip->GetPlaybackSpeed(), c.scale);
        RunOut(attack);
        // With a fade time the weight goes back to 0 at the end; without one it stays at 0.8.
        EXPECT_EQ(clip->GetWeight(), 0.0f);
        weapon.Uninitialise();
    }
}

TEST_F(ovAttackSimpleGunTest, TheChargeUpFallsFromOneAndAChargeTimeOfZeroNeverCharges)
{
    ovTest::TestProjectileManager* manager = StartBolts();
    struct Case
    {
        float chargeTime;
        // The number of charge calls expected on the gun. A charge time of 0.1 s is about three
        // steps, and two of them pass on a value strictly between 0 and 1.
        int charges;
    } const cases[] = {{0.0f, 0}, {0.1f, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chargeTime);
        ovActorWeapon weapon(&m_weaponRecord);
        weapon.Initialise(nullptr);
        // The cast relies on StartBolts having set the weapon system up to hand out test weapons
        // for this bolt type.
        auto* gun = static_cast<ovTest::TestProjectileWeapon*>(weapon.GetWeapon());
        // Cleared so that the count covers this pass alone.
        gun->m_charges = 0;
        m_record.m_weapon = &weapon;
        m_record.m_chargeTime = c.chargeTime;
        m_record.m_shotCount = 1;
        ovAttackSimpleGun attack(&m_record);
        weapon.CacheFireRequest();
        ASSERT_TRUE(attack.Start());
        RunOut(attack);
        EXPECT_EQ(gun->m_charges, c.charges);
        if (c.charges > 0)
        {
            EXPECT_GT(gun->m_lastCharge, 0.0f);
            EXPECT_LT(gun->m_lastCharge, 1.0f);
        }
        weapon.Uninitialise();
    }
    // One shot from each row: the attack fires whether or not it charges first.
    EXPECT_EQ(Shots(manager), 2);
}

TEST_F(ovAttackSimpleGunTest, StartIsRefusedWhileTheClipPlaysTheAttackRunsOrTheWeaponIsNotReady)
{
    StartBolts();
    ovActorWeapon& weapon = MakeWeapon();
    m_record.m_weapon = &weapon;
    ovAttackSimpleGun attack(&m_record);
    EXPECT_FALSE(attack.Start()); // no fire request
    weapon.CacheFireRequest();
    // The clip is started from outside the attack here, as if something else were using it. The
    // request cached above survives the refusal, since Start succeeds once the clip is stopped.
    Controller("shoot")->SetPlaying(true);
    EXPECT_FALSE(attack.Start()); // the clip plays
    Controller("shoot")->SetPlaying(false);
    EXPECT_TRUE(attack.Start());
    EXPECT_FALSE(attack.Start()); // already active
    // The refused second Start has not disturbed the running attack's count.
    EXPECT_EQ(attack.GetShotsLeft(), 2);
    EXPECT_FALSE(attack.IsMoving());
}

TEST_F(ovAttackSimpleGunTest, SnapStopEndsAWaitForARequestThatNeverComes)
{
    // The second argument is the number of projectiles. With just one, the weapon cannot get a
    // request for its second shot while the first is in flight.
    ovTest::TestProjectileManager* manager = StartBolts(2, 1);
    ovActorWeapon& weapon = MakeWeapon();
    m_record.m_weapon = &weapon;
    ovAttackSimpleGun attack(&m_record);
    weapon.CacheFireRequest();
    ASSERT_TRUE(attack.Start());
    // The one projectile flies after the first shot: the second waits.
    RunOut(attack, 120);
    EXPECT_TRUE(attack.IsActive());
    EXPECT_EQ(Shots(manager), 1);
    // The failures keep growing because the request is repeated while the attack waits, rather
    // than made once.
    EXPECT_GT(weapon.GetFireRequestFailures(), 10);
    attack.Stop(); // does nothing
    EXPECT_TRUE(attack.IsActive());
    attack.SnapStop();
    EXPECT_FALSE(attack.IsActive());
    EXPECT_FALSE(Controller("shoot")->IsPlaying());
}

// The same bed, two weapons.
class ovAttackDoubleGunTest : public ovAttackSimpleGunTest
{
};

TEST_F(ovAttackDoubleGunTest, WaitsForBothWeaponsAndFiresThemTogether)
{
    // Three projectiles: a volley takes two, then only the first weapon gets one.
    ovTest::TestProjectileManager* manager = StartBolts(2, 3);
    ovActorWeapon& first = MakeWeapon();
    ovActorWeapon& second = MakeWeapon();
    // This record holds the clip name by value, so a temporary string will do; the simple gun's
    // record needs a string that outlives it. The count of 2 means volleys, not projectiles.
    ovAttackDoubleGunStaticData record{m_body.get(), kswString("shoot"), 0.5f, &first, &second, 0.2f, 2,
                                       ovSoundList::None};
    ovAttackDoubleGun attack(&record);
    first.CacheFireRequest();
    EXPECT_FALSE(attack.Start()); // the second has no request
    second.CacheFireRequest();
    ASSERT_TRUE(attack.Start());
    bkAnimationController* clip = Controller("shoot");
    Step(attack); // the fade starts from weight 0
    EXPECT_EQ(clip->GetWeight(), 0.0f);
    int steps = 0;
    // The double gun fades up to full weight, as its record has no shooting weight like the simple
    // gun's 0.8.
    while (clip->GetWeight() < 1.0f && steps < 100)
    {
        Step(attack);
        ++steps;
    }
    // At 1/30 s a step, 0.2 s is six steps; rounding may shift that by one.
    EXPECT_NEAR(steps, 6, 1); // 0.2 s
    RunOut(attack, 90);
    EXPECT_EQ(Shots(manager), 2);
    // One volley has used two projectiles but lowered the count by one.
    EXPECT_EQ(attack.GetShotsLeft(), 1);
    // The third projectile went to the first weapon and the second got none. The shot total is
    // still 2, so the ready weapon is holding its fire until its partner can join.
    EXPECT_TRUE(first.IsReadyToFire());
    EXPECT_FALSE(second.IsReadyToFire());
    EXPECT_TRUE(attack.IsActive());
    attack.SnapStop();
    EXPECT_FALSE(attack.IsActive());
}

TEST_F(ovAttackSimpleGunTest, TheConstructorsRefuseAMissingRecordActorOrAnimation)
{
    // The checks run in the order record, actor, animation. Each case below satisfies the earlier
    // ones, so the message that appears is the one under test.
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackSimpleGun{nullptr}),
                 "ovAttackSimpleGun::ovAttackSimpleGun no static data");
    ovAttackSimpleGunStaticData noActor = m_record;
    noActor.m_actor = nullptr;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackSimpleGun{&noActor}), "ovAttackSimpleGun::ovAttackSimpleGun no actor");
    kswString missing("wave");
    ovAttackSimpleGunStaticData noClip = m_record;
    noClip.m_animationName = &missing;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackSimpleGun{&noClip}),
                 "ovAttackSimpleGun::ovAttackSimpleGun could not find animation");

    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackDoubleGun{nullptr}),
                 "ovAttackDoubleGun::ovAttackDoubleGun no static data");
    // Both weapons are null in this record and the next, yet the errors expected are those for the
    // actor and the clip.
    ovAttackDoubleGunStaticData doubleNoActor{nullptr, kswString("shoot"), 0.5f, nullptr, nullptr, 0.0f, 1,
                                              ovSoundList::None};
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackDoubleGun{&doubleNoActor}),
                 "ovAttackDoubleGun::ovAttackDoubleGun no actor");
    ovAttackDoubleGunStaticData doubleNoClip{m_body.get(), kswString("wave"), 0.5f, nullptr, nullptr, 0.0f, 1,
                                             ovSoundList::None};
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackDoubleGun{&doubleNoClip}),
                 "ovAttackDoubleGun::ovAttackDoubleGun could not find animation");
}

} // namespace
