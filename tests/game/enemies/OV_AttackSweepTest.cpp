// The sweeping volleys on the weapon core's test bolts with the sound system's players: the turn of
// each shot across the target, the shot count against the trigger times, the refusal while the
// animation plays, the loop and end sounds, the flame thrower's weight-in, shot interval and body
// swing, and the constructors' fatals.

#include "game/enemies/OV_AttackSweep.h"

#include "tests/game/support/OV_ActorWeaponBed.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/sound/OV_LoopingSoundPlayer.h"

#include "render/scene/SP_SceneUtil.h"
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace ovAttackSweepTests
{

using W = ovWeaponSystem;
using ovCommandTest::c_step;

// Radians per degree (pi / 180). The records take their sweep angles in radians, so the cases
// multiply by it and divide the measured headings by it.
constexpr float c_degree = 0.017453292f;
// Seconds into the one-second "spray" clip, in ascending order. The record keeps only a pointer
// and a count, so a case can use the first two by lowering m_triggerCount alone.
const float c_fiveTimes[] = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f};

// The bed both suites share: a body with two one-second clips, and a bolt weapon whose target lies
// straight along +X. With the target at heading 0, a measured heading is directly the offset that
// the sweep gave.
class SweepBed : public ovTest::SoundWeaponBed
{
protected:
    // Gives text to the three sound names the records below use: the two loops and the end sound
    // of the volley.
    void BeforeStart() override
    {
        WriteText({{"FlameThrower", {"flame"}},
                   {"Zudured_Harpoon_Volley", {"volley"}},
                   {"Zudured_Harpoon_Volley_End", {"end"}}});
    }
    // The order matters: the body must exist before its pointer goes into the weapon record, the
    // record must be filled before the weapon is built from it, and the target is measured from
    // the weapon's muzzle, so it comes last.
    void SetUp() override
    {
        ovTest::SoundWeaponBed::SetUp();
        MakeBody({{"spray", 1.0f}, {"pose", 1.0f}});
        m_weaponRecord.m_actor = m_body.get();
        m_manager = StartBolts(2, 64);
        m_weapon = std::make_unique<ovActorWeaponExplicitAim>(&m_weaponRecord);
        m_weapon->Initialise(nullptr);
        // Level with the muzzle, ten ahead: the target line is the body's +X.
        m_target = spSceneUtil::GetWorldSpacePosition(m_weapon->GetMuzzle()) + mlVector3D(10.0f, 0.0f, 0.0f);
        m_weapon->GetAimControl()->SetInterest(m_target);
    }
    // The weapon is destroyed first because its record points at the body, which belongs to the
    // bed that the base then takes down.
    void TearDown() override
    {
        m_weapon.reset();
        ovTest::SoundWeaponBed::TearDown();
    }

    // The muzzle's heading in the ground plane and its climb, in world space.
    float MuzzleYaw() const
    {
        // Rotates the muzzle's local +X into world space. atan2 gives radians, 0 along world +X
        // and positive anticlockwise, so a shot 10 degrees to the left reads about 0.1745.
        const mlVector3D f = spSceneUtil::GetWorldSpaceOrientation(m_weapon->GetMuzzle()).TransformVector(mlVectorX);
        return std::atan2(f.y, f.x);
    }
    float MuzzleClimb() const
    {
        // The z of a rotated unit vector is the sine of its elevation: 0 is level and positive
        // points upwards.
        return spSceneUtil::GetWorldSpaceOrientation(m_weapon->GetMuzzle()).TransformVector(mlVectorX).z;
    }
    // Counts the slots in use across all looping players, not just those of one attack, so a loop
    // left behind by an earlier case would show up in the next count.
    static int LoopsPlaying()
    {
        int playing = 0;
        for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
            if (ovLoopingSoundPlayer::Slot(i).inUse)
                ++playing;
        return playing;
    }
    // Steps until the command ends (at most the count), with the muzzle's heading at each shot.
    std::vector<float> RunOut(ovCommandBase& attack, int most = 300)
    {
        std::vector<float> headings;
        for (int i = 0; i < most && attack.IsActive(); ++i)
        {
            const int before = Shots(m_manager);
            Step(attack);
            if (Shots(m_manager) > before)
                headings.push_back(MuzzleYaw());
        }
        return headings;
    }

    // The names are members because the records hold their addresses; they have to live as long as
    // the weapon and the attacks that read them.
    kswString m_muzzle{"arm"};
    kswString m_spray{"spray"};
    kswString m_pose{"pose"};
    // The actor is null until SetUp has made the body.
    ovActorWeaponStaticData m_weaponRecord{nullptr, W::WeaponType_QuinBolt, &m_muzzle, 0.0f};
    std::unique_ptr<ovActorWeaponExplicitAim> m_weapon;
    ovTest::TestProjectileManager* m_manager = nullptr;
    mlVector3D m_target{0.0f, 0.0f, 0.0f};
};

// Base record: five shots on five triggers, swept 20 degrees about the vertical axis and centred
// on the target. Each test changes just the fields it is about before it builds its attack.
class ovAttackGunSprayTest : public SweepBed
{
protected:
    void SetUp() override
    {
        SweepBed::SetUp();
        m_record.m_actor = m_body.get();
        m_record.m_animName = &m_spray;
        m_record.m_shotCount = 5;
        m_record.m_triggerCount = 5;
        m_record.m_triggerTimes = c_fiveTimes;
        m_record.m_weapon = m_weapon.get();
        m_record.m_sweepAxis = mlAxis_Z;
        m_record.m_sweepAngle = 20.0f * c_degree;
        m_record.m_sweepCentre = 0.5f;
    }

    ovAttackGunSprayStaticData m_record;
};

// The turn of shot i out of n is (i / (n - 1) - centre) x sweep. For five shots over -9 degrees
// with centre 1, shot 0 gives (0 - 1) x -9 = 9 and shot 1 gives (0.25 - 1) x -9 = 6.75. A single
// shot would divide by zero, hence the fraction 0: (0 - 0.5) x 20 = -10.
TEST_F(ovAttackGunSprayTest, EachShotTurnsItsShareOfTheSweepFromTheCentreFraction)
{
    struct Case
    {
        int32_t shots;
        float sweepDegrees;
        float centre;
        std::vector<float> degrees;
    } const cases[] = {
        {5, 20.0f, 0.5f, {-10.0f, -5.0f, 0.0f, 5.0f, 10.0f}},
        {5, 20.0f, 0.0f, {0.0f, 5.0f, 10.0f, 15.0f, 20.0f}},
        // The Zudured's: the first shot 9 degrees off, the last on the target line.
        {5, -9.0f, 1.0f, {9.0f, 6.75f, 4.5f, 2.25f, 0.0f}},
        // A volley of one aims with fraction 0.
        {1, 20.0f, 0.5f, {-10.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.centre);
        m_record.m_shotCount = c.shots;
        m_record.m_sweepAngle = c.sweepDegrees * c_degree;
        m_record.m_sweepCentre = c.centre;
        ovAttackGunSpray attack(&m_record);
        ASSERT_TRUE(attack.Start());
        const std::vector<float> headings = RunOut(attack);
        EXPECT_FALSE(attack.IsActive());
        ASSERT_EQ(headings.size(), c.degrees.size());
        for (size_t i = 0; i < headings.size(); ++i)
            EXPECT_NEAR(headings[i] / c_degree, c.degrees[i], 0.05f) << i;
        // The next case depends on this too, since Start is refused while the clip is still
        // playing.
        EXPECT_FALSE(Controller("spray")->IsPlaying());
    }
}

// The last shot's time follows from whole loops plus one trigger. Seven shots on five triggers use
// up one loop and end on the second trigger of the next, 1 + 0.3 = 1.3 s; eleven shots on two
// triggers take five loops and then the first trigger, 5 + 0.1 = 5.1 s.
TEST_F(ovAttackGunSprayTest, TheCountEndsTheVolleyWhateverTheTriggersAndTheAnimationLoopsForMore)
{
    struct Case
    {
        int32_t shots;
        int32_t triggers;
        float lastShotAfter; // seconds of the looping animation
    } const cases[] = {{3, 5, 0.5f}, {7, 5, 1.3f}, {11, 2, 5.1f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shots);
        m_record.m_shotCount = c.shots;
        m_record.m_triggerCount = c.triggers;
        ovAttackGunSpray attack(&m_record);
        ASSERT_TRUE(attack.Start());
        const int before = Shots(m_manager);
        int steps = 0;
        int lastShotStep = 0;
        // The cap keeps a volley that never ends from hanging the test; reaching it fails the
        // IsActive check below.
        while (attack.IsActive() && steps < 400)
        {
            const int shots = Shots(m_manager);
            Step(attack);
            ++steps;
            if (Shots(m_manager) > shots)
                lastShotStep = steps;
        }
        EXPECT_FALSE(attack.IsActive());
        // The count is cumulative over the cases, so only the difference belongs to this volley.
        EXPECT_EQ(Shots(m_manager) - before, c.shots);
        EXPECT_EQ(attack.GetShotsLeft(), 0);
        // The first step only starts the animation.
        EXPECT_NEAR(static_cast<float>(lastShotStep - 1) * c_step, c.lastShotAfter, 2.0f * c_step);
    }
}

TEST_F(ovAttackGunSprayTest, StartWhileTheAnimationPlaysIsRefusedAndChangesNothing)
{
    ovAttackGunSpray attack(&m_record);
    bkAnimationController* spray = Controller("spray");
    // A time other than 0 makes a rewind visible: had the refused Start restarted the clip, the
    // exact comparison below would fail.
    spray->SetTime(0.4f);
    spray->SetPlaying(true);
    EXPECT_FALSE(attack.Start());
    EXPECT_FALSE(attack.IsActive());
    EXPECT_EQ(attack.GetShotsLeft(), 0);
    EXPECT_EQ(spray->GetTime(), 0.4f);
    Step(attack);
    EXPECT_EQ(Shots(m_manager), 0);

    // Once the animation stops, it starts; a running volley refuses a second start.
    spray->SetPlaying(false);
    ASSERT_TRUE(attack.Start());
    // The shot count still being the full five shows that the refused call left the running volley
    // as it was.
    EXPECT_FALSE(attack.Start());
    EXPECT_EQ(attack.GetShotsLeft(), 5);
}

// The end sound is set in both cases, so the loop sound alone decides whether it is heard.
TEST_F(ovAttackGunSprayTest, TheEndSoundFollowsOnlyAVolleyWhoseLoopSoundRan)
{
    struct Case
    {
        ovSoundList::soundIDlist loop;
        uint32_t endSounds;
    } const cases[] = {{ovSoundList::Zudured_Harpoon_Volley, 1u}, {ovSoundList::None, 0u}};
    m_record.m_endSound = ovSoundList::Zudured_Harpoon_Volley_End;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.loop);
        m_record.m_loopSound = c.loop;
        ovAttackGunSpray attack(&m_record);
        ASSERT_TRUE(attack.Start());
        Step(attack);
        EXPECT_EQ(LoopsPlaying(), c.loop != ovSoundList::None ? 1 : 0);
        // Taken after the first step, with the loop already running, so the difference covers only
        // what the rest of the volley starts.
        const uint32_t sounds = OneShotsStarted();
        RunOut(attack);
        EXPECT_EQ(OneShotsStarted() - sounds, c.endSounds);
        EXPECT_EQ(LoopsPlaying(), 0);
    }
    // Snapped mid-volley: the loop stops and no end sound plays.
    m_record.m_loopSound = ovSoundList::Zudured_Harpoon_Volley;
    ovAttackGunSpray attack(&m_record);
    ASSERT_TRUE(attack.Start());
    Step(attack);
    const uint32_t sounds = OneShotsStarted();
    // Unlike a volley that runs out, a snap must clear the loop voice without starting a one-shot,
    // so the count is compared with the one taken just before it.
    attack.SnapStop();
    EXPECT_EQ(LoopsPlaying(), 0);
    EXPECT_EQ(attack.GetLoopVoice(), 0u);
    EXPECT_EQ(OneShotsStarted(), sounds);
    EXPECT_FALSE(Controller("spray")->IsPlaying());
}

// Base record: four shots in one second, held on the "pose" clip, with a sweep of 30 degrees
// centred on the target. There are no trigger times here; the shots are timed by the interval.
class ovAttackFlameThrowerTest : public SweepBed
{
protected:
    void SetUp() override
    {
        SweepBed::SetUp();
        m_record.m_actor = m_body.get();
        m_record.m_animName = &m_pose;
        m_record.m_shotCount = 4;
        m_record.m_duration = 1.0f;
        m_record.m_weight = 0.8f;
        m_record.m_weightInTime = 0.25f;
        m_record.m_weapon = m_weapon.get();
        m_record.m_sweepAxis = mlAxis_Z;
        m_record.m_sweepAngle = 30.0f * c_degree;
        m_record.m_sweepCentre = 0.5f;
        m_record.m_loopSound = ovSoundList::FlameThrower;
    }

    float BodyYaw() const
    {
        // The heading of the whole body, not the muzzle, because this attack sweeps by turning the
        // actor.
        const mlVector3D f = m_actor->GetOrientation().TransformVector(mlVectorX);
        return std::atan2(f.y, f.x);
    }

    ovAttackFlameThrowerStaticData m_record;
};

TEST_F(ovAttackFlameThrowerTest, ThePoseWeighsInHeldThenShotsComeAtTheIntervalWithTheBodySwinging)
{
    m_body->m_speedScale = 2.0f;
    // Above the muzzle: the flames still travel level.
    m_weapon->GetAimControl()->SetInterest(m_target + mlVector3D(0.0f, 0.0f, 5.0f));
    ovAttackFlameThrower attack(&m_record);
    // The duration shared out over the shots: 1.0 / 4 = 0.25 s.
    EXPECT_FLOAT_EQ(attack.GetShotInterval(), 0.25f);
    bkAnimationController* pose = Controller("pose");
    ASSERT_TRUE(attack.Start());
    Step(attack);
    // Playing but paused: the clip contributes its first frame while only its weight changes,
    // which is why its time is still 0 after the weight is full.
    EXPECT_TRUE(pose->IsPlaying());
    EXPECT_TRUE(pose->IsPaused());
    EXPECT_EQ(pose->GetWeight(), 0.0f);
    // Twice as fast at speed scale 2: 0.8 x (t / 0.25) x 2.
    Step(attack);
    EXPECT_NEAR(pose->GetWeight(), 0.8f * (c_step / 0.25f) * 2.0f, 1e-5f);
    Step(attack);
    Step(attack);
    Step(attack);
    // An exact comparison, because the weight must be clamped at the record's value and not
    // overshoot it. Four weighted steps at double speed are enough to cover the 0.25 s.
    EXPECT_EQ(pose->GetWeight(), 0.8f);
    EXPECT_EQ(pose->GetTime(), 0.0f);

    // Steps are counted from the end of the weigh-in, not from Start.
    std::vector<int> shotSteps;
    std::vector<float> yaws;
    int step = 0;
    while (attack.IsActive() && step < 200)
    {
        const int before = Shots(m_manager);
        Step(attack);
        ++step;
        if (Shots(m_manager) > before)
        {
            shotSteps.push_back(step);
            yaws.push_back(BodyYaw());
            EXPECT_NEAR(MuzzleClimb(), 0.0f, 1e-4f);
        }
    }
    EXPECT_FALSE(attack.IsActive());
    ASSERT_EQ(shotSteps.size(), 4u);
    // The first shot at once, then one whenever more than the interval has passed.
    EXPECT_EQ(shotSteps[0], 2);
    // The speed scale of 2 shortens the weigh-in but not this gap: four steps filled 0.25 s at
    // double speed, so a scaled interval would put the shots about four steps apart instead of
    // eight.
    for (size_t i = 1; i < shotSteps.size(); ++i)
        EXPECT_EQ(shotSteps[i] - shotSteps[i - 1], 8);
    // Turned to the target, then swung by the shot's sweep: -15, -5, 5, 15 degrees.
    const float swings[] = {-15.0f, -5.0f, 5.0f, 15.0f};
    for (size_t i = 0; i < yaws.size(); ++i)
        EXPECT_NEAR(yaws[i] / c_degree, swings[i], 0.05f) << i;
    EXPECT_EQ(LoopsPlaying(), 0);
    EXPECT_FALSE(pose->IsPlaying());
}

using ovAttackSweepDeathTest = SweepBed;

// The constructors check the record, then the actor, then the animation, so each stage fills in
// one more field to reach the next message. EXPECT_DEATH runs its statement in a child process,
// and the comma expression sends the fatal's text to stderr there, where the pattern is matched.
TEST_F(ovAttackSweepDeathTest, TheConstructorsRefuseAMissingRecordActorOrAnimation)
{
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackGunSpray{nullptr}), "ovAttackGunSpray::ovAttackGunSpray no static data");
    ovAttackGunSprayStaticData spray;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackGunSpray{&spray}), "ovAttackGunSpray::ovAttackGunSpray no actor");
    // The body has only the clips "spray" and "pose", so a lookup of this name fails.
    kswString missing("wave");
    spray.m_actor = m_body.get();
    spray.m_animName = &missing;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackGunSpray{&spray}),
                 "ovAttackGunSpray::ovAttackGunSpray could not find animation");

    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackFlameThrower{nullptr}),
                 "ovAttackFlameThrower::ovAttackFlameThrower no static data");
    ovAttackFlameThrowerStaticData flame;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackFlameThrower{&flame}),
                 "ovAttackFlameThrower::ovAttackFlameThrower no actor");
    flame.m_actor = m_body.get();
    flame.m_animName = &missing;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackFlameThrower{&flame}),
                 "ovAttackFlameThrower::ovAttackFlameThrower could not find animation");
}

} // namespace ovAttackSweepTests
