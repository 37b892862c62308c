// The stop-and-attack command on a body of a looping clip and a shooting clip, its gun on a recording
// weapon manager of the bazooka's type: the charges before each shot, the paused loop, the shots at
// the release time, the aim before the player and the constructor's fatal errors.

#include "game/enemies/OV_StopAndAttack.h"

#include "tests/game/actors/commands/OV_CommandTestBody.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_TestWeapons.h"

#include "game/actors/OV_ActorWeapon.h"

#include "support/KSW_Memory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ovStopAndAttackTests
{

using W = ovWeaponSystem;
using ovCommandTest::c_step;

// The next allocation from the game's heap fails; the ones after it are served again.
void FailNextAllocation()
{
    static void* (*s_served)(size_t) = nullptr;
    s_served = kswMemoryAllocateCallback;
    kswMemoryAllocateCallback = [](size_t) -> void*
    {
        kswMemoryAllocateCallback = s_served;
        return nullptr;
    };
}

class ovStopAndAttackTest : public ovCommandTest::Fixture
{
protected:
    void BeforeStart() override { WriteText({{"Drepp_Attack", {"zap"}}}); }
    void SetUp() override
    {
        ovCommandTest::Fixture::SetUp();
        MakeBody({{"FLY", 1.0f}, {"SHOOT2", 0.5f}});
        m_weapons.Start({W::WeaponType_DreppBazooka});
        m_weaponRecord.m_actor = m_body.get();
        m_gun = std::make_unique<ovActorWeapon>(&m_weaponRecord);
        m_gun->Initialise(nullptr);
        m_record.m_actor = m_body.get();
        m_record.m_pauseAnimation = "FLY";
        m_record.m_attackAnimation = "SHOOT2";
        m_record.m_shotsPerAttack = 1;
        m_record.m_releaseTime = 0.2f;
        m_record.m_weapon = m_gun.get();
        m_record.m_chargeUpTime = 0.3f;
        m_record.m_attackSound = ovSoundList::Drepp_Attack;
        m_record.m_aimOffset = 0.0f;
        // The loop the attack breaks off.
        bkAnimationController* fly = Controller("FLY");
        fly->SetPlaybackType(bkAnimationPlaybackType::loop);
        fly->SetPlaying(true);
    }
    void TearDown() override
    {
        m_gun.reset();
        m_weapons.Stop();
        ovCommandTest::Fixture::TearDown();
    }

    ovTest::RecordingWeapon& Lent() const
    {
        return *ovTest::RecordingWeapons::Manager(W::WeaponType_DreppBazooka)->Lent();
    }

    ovTest::RecordingWeapons m_weapons;
    kswString m_muzzle{"arm"};
    ovActorWeaponStaticData m_weaponRecord{nullptr, W::WeaponType_DreppBazooka, &m_muzzle, -1.0f};
    std::unique_ptr<ovActorWeapon> m_gun;
    ovStopAndAttackStaticData m_record;
};

TEST_F(ovStopAndAttackTest, WithoutAFireRequestItDoesNotStart)
{
    ovStopAndAttack attack(&m_record);
    EXPECT_FALSE(attack.Start());
    EXPECT_FALSE(attack.IsActive());
    EXPECT_FALSE(attack.IsMoving());
    for (int i = 0; i < 30; ++i)
        Step(attack);
    EXPECT_EQ(Lent().m_charges, 0);
    EXPECT_EQ(Lent().m_fired, 0);
    EXPECT_TRUE(Controller("FLY")->IsPlaying());
}

TEST_F(ovStopAndAttackTest, EachShotChargesFromOneDownAndTheLoopReturnsAfterTheLast)
{
    m_record.m_shotsPerAttack = 3;
    ovStopAndAttack attack(&m_record);
    m_gun->CacheFireRequest();
    ASSERT_TRUE(attack.Start());
    EXPECT_EQ(attack.GetShotsRemaining(), 3);
    const uint32_t firstSound = OneShotsStarted();
    ovTest::RecordingWeapon& weapon = Lent();
    bkAnimationController* fly = Controller("FLY");
    bkAnimationController* shoot = Controller("SHOOT2");
    int charges = weapon.m_charges;
    float lastCharge = 0.0f;
    int cycles = 0;
    int fired = 0;
    int steps = 0;
    while (attack.IsActive() && steps < 300)
    {
        Step(attack);
        ++steps;
        if (weapon.m_charges != charges)
        {
            ASSERT_EQ(weapon.m_charges, charges + 1);
            EXPECT_GT(weapon.m_lastCharge, 0.0f);
            EXPECT_LE(weapon.m_lastCharge, 1.0f);
            // A fraction above the last one starts a new charge; within one it falls.
            if (weapon.m_lastCharge > lastCharge)
                ++cycles;
            lastCharge = weapon.m_lastCharge;
            charges = weapon.m_charges;
            // The loop stays paused through every charge after the first shot.
            EXPECT_EQ(fly->IsPlaying(), fired == 0);
        }
        if (weapon.m_fired != fired)
        {
            fired = weapon.m_fired;
            // At the release time of the shooting clip.
            EXPECT_NEAR(shoot->GetTime(), 0.2f, c_step);
            EXPECT_FALSE(fly->IsPlaying());
            EXPECT_EQ(attack.GetShotsRemaining(), 3 - fired);
        }
    }
    EXPECT_EQ(cycles, 3);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(attack.IsActive());
    EXPECT_TRUE(fly->IsPlaying());
    EXPECT_FALSE(shoot->IsPlaying());
    EXPECT_EQ(shoot->GetTime(), 0.0f);
    // One attack sound per shot.
    EXPECT_EQ(OneShotsStarted() - firstSound, 3u);
    // Each shot: the charge (0.3 s), a step to take the request, the shot clip (0.5 s) and a step
    // to see it end.
    EXPECT_NEAR(static_cast<float>(steps) * c_step, 3.0f * (0.3f + 0.5f + 2.0f * c_step), 4.0f * c_step);
}

TEST_F(ovStopAndAttackTest, TheShotAimsTheOffsetBeforeThePlayerAgainstTheOwnersFacing)
{
    // The body faces +Y; the player stands at (0, 10, 0).
    m_actor->SetOrientation(mlQuaternion(mlAxis_Z, 1.5707964f));
    struct Case
    {
        float offset;
        bool player;
        mlVector3D aim;
    } const cases[] = {{0.0f, true, mlVector3D(5.0f, 5.0f, 1.0f)},
                       {2.0f, true, mlVector3D(0.0f, 8.0f, 0.0f)},
                       {2.0f, false, mlVector3D(5.0f, 5.0f, 1.0f)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.offset);
        std::unique_ptr<ovCommandTest::Player> player;
        if (c.player)
            player = std::make_unique<ovCommandTest::Player>(mlVector3D(0.0f, 10.0f, 0.0f));
        m_record.m_aimOffset = c.offset;
        ovStopAndAttack attack(&m_record);
        // The aim the attack's start gave.
        m_gun->GetAimControl()->SetInterest(mlVector3D(5.0f, 5.0f, 1.0f));
        m_gun->CacheFireRequest();
        ASSERT_TRUE(attack.Start());
        const int fired = Lent().m_fired;
        int steps = 0;
        while (Lent().m_fired == fired && steps < 100)
        {
            Step(attack);
            ++steps;
        }
        const mlVector3D aim = *m_gun->GetAimControl()->GetInterestPositionAbsolute();
        // The body's quarter turn is built with fast sines.
        EXPECT_NEAR(aim.x, c.aim.x, 1e-3f);
        EXPECT_NEAR(aim.y, c.aim.y, 1e-3f);
        EXPECT_NEAR(aim.z, c.aim.z, 1e-3f);
        while (attack.IsActive() && steps < 200)
        {
            Step(attack);
            ++steps;
        }
    }
}

TEST_F(ovStopAndAttackTest, SnapStopLeavesTheLoopPaused)
{
    ovStopAndAttack attack(&m_record);
    m_gun->CacheFireRequest();
    ASSERT_TRUE(attack.Start());
    int steps = 0;
    while (Controller("FLY")->IsPlaying() && steps < 100)
    {
        Step(attack);
        ++steps;
    }
    attack.SnapStop();
    EXPECT_FALSE(attack.IsActive());
    EXPECT_FALSE(Controller("FLY")->IsPlaying());
}

TEST_F(ovStopAndAttackTest, AMissingRecordActorClipOrTriggerIsFatal)
{
    EXPECT_DEATH((ovTest::FatalToStderr(), ovStopAndAttack(nullptr)),
                 "ovStopAndAttack: static data is NULL!");
    ovStopAndAttackStaticData noActor = m_record;
    noActor.m_actor = nullptr;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovStopAndAttack(&noActor)), "ovStopAndAttack: no actor!");
    ovStopAndAttackStaticData noLoop = m_record;
    noLoop.m_pauseAnimation = "HOVER";
    EXPECT_DEATH((ovTest::FatalToStderr(), ovStopAndAttack(&noLoop)),
                 "ovStopAndAttack: cannot find controller to stop!");
    ovStopAndAttackStaticData noShot = m_record;
    noShot.m_attackAnimation = "SHOOT";
    EXPECT_DEATH((ovTest::FatalToStderr(), ovStopAndAttack(&noShot)),
                 "ovStopAndAttack: cannot find attack controller!");
    // Its only allocation is the release trigger.
    EXPECT_DEATH((ovTest::FatalToStderr(), FailNextAllocation(), ovStopAndAttack(&m_record)),
                 "ovStopAndAttack: cannot get release trigger!");
}

} // namespace ovStopAndAttackTests
