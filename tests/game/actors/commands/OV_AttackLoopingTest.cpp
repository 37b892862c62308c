// The looping-fire attacks on the weapon core's test bolts with the sound system's players: shots
// per pass of the looped clip, the shot count that ends the looping gun, the hover droid's cross-
// fades, the Brainoid's passes and pauses, the loop and end sounds, and the constructors' fatals.

#include "game/actors/commands/OV_AttackLooping.h"

#include "tests/game/support/OV_ActorWeaponBed.h"
#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/sound/OV_LoopingSoundPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ovAttackLoopingTests
{

using W = ovWeaponSystem;
using ovCommandTest::c_step;

// The times are 0.15 s apart, about four and a half steps, so no two releases fall into the same
// step and shots can be counted one by one.
const float c_sixTimes[] = {0.1f, 0.25f, 0.4f, 0.55f, 0.7f, 0.85f};
const float c_twoTimes[] = {0.2f, 0.6f};

class LoopingBed : public ovTest::SoundWeaponBed
{
protected:
    void SetUp() override
    {
        ovTest::SoundWeaponBed::SetUp();
        MakeBody({{"fire", 1.0f}, {"hover", 1.0f}, {"wind", 1.0f}, {"spit", 1.0f}, {"unwind", 1.0f}});
        m_weaponRecord.m_actor = m_body.get();
        // A pool of 64 projectiles leaves plenty for the shots counted here, so an attack is not
        // held up waiting for one. The bolts are set up before the derived fixtures make their
        // weapons.
        m_manager = StartBolts(4, 64);
    }
    void TearDown() override
    {
        // The weapons are destroyed before the base fixture shuts down the systems they use.
        m_weapons.clear();
        ovTest::SoundWeaponBed::TearDown();
    }

    // The pointer goes straight into a record. It stays valid when further weapons are added
    // because the vector owns the weapons through pointers.
    ovActorWeapon* MakeWeapon()
    {
        m_weapons.push_back(std::make_unique<ovActorWeapon>(&m_weaponRecord));
        m_weapons.back()->Initialise(nullptr);
        return m_weapons.back().get();
    }
    // Counts the slots in use over the whole player, whoever started them, so a loop left behind
    // by an attack shows up as a number above 0.
    static int LoopsPlaying()
    {
        int playing = 0;
        for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
        {
            if (ovLoopingSoundPlayer::Slot(i).inUse)
                ++playing;
        }
        return playing;
    }
    // Also returns when the limit is reached, so the tests check IsActive afterwards.
    int RunOut(ovCommandBase& attack, int most)
    {
        int steps = 0;
        while (attack.IsActive() && steps < most)
        {
            Step(attack);
            ++steps;
        }
        return steps;
    }

    kswString m_muzzle{"arm"};
    kswString m_fire{"fire"};
    kswString m_hover{"hover"};
    // The actor is null until SetUp has made the body. The muzzle name is held by address and so
    // is declared first.
    ovActorWeaponStaticData m_weaponRecord{nullptr, W::WeaponType_QuinBolt, &m_muzzle, 0.0f};
    std::vector<std::unique_ptr<ovActorWeapon>> m_weapons;
    ovTest::TestProjectileManager* m_manager = nullptr;
};

class ovAttackLoopingGunTest : public LoopingBed
{
protected:
    void SetUp() override
    {
        LoopingBed::SetUp();
        m_record.m_actor = m_body.get();
        m_record.m_animationName = &m_fire;
        // Twelve shots at six release times a pass make exactly two passes of the 1 s clip.
        m_record.m_shotCount = 12;
        m_record.m_firstTriggerCount = 6;
        m_record.m_firstReleaseTimes = c_sixTimes;
        m_record.m_firstWeapon = MakeWeapon();
        m_record.m_loopSound = ovSoundList::HoverDroid_Hover;
        m_record.m_endSound = ovSoundList::Pea_Fire;
    }

    ovAttackLoopingGunStaticData m_record;
};

TEST_F(ovAttackLoopingGunTest, SixReleaseTimesFireSixShotsAPassUntilTheCountEndsTheAttack)
{
    ovAttackLoopingGun attack(&m_record);
    ASSERT_TRUE(attack.Start());
    EXPECT_FALSE(attack.Start());
    // The checks follow one step because the looping clip and its sound are looked at once the
    // attack has been updated.
    Step(attack);
    EXPECT_TRUE(Controller("fire")->IsPlaying());
    EXPECT_EQ(Controller("fire")->GetPlaybackType(), bkAnimationPlaybackType::loop);
    EXPECT_EQ(LoopsPlaying(), 1);
    // With the step above this makes 31, just over one pass of 1 s, so each of the six times has
    // been crossed once.
    for (int i = 0; i < 30; ++i)
        Step(attack);
    EXPECT_EQ(Shots(m_manager), 6);
    EXPECT_EQ(attack.GetShotsLeft(), 6);
    // Sampled in mid-attack, so the single extra sound counted at the end is the end sound. The
    // six shots of the second pass add none.
    const uint32_t sounds = OneShotsStarted();
    RunOut(attack, 90);
    EXPECT_FALSE(attack.IsActive());
    EXPECT_EQ(Shots(m_manager), 12);
    EXPECT_EQ(LoopsPlaying(), 0);
    EXPECT_EQ(OneShotsStarted(), sounds + 1);
    EXPECT_FALSE(Controller("fire")->IsPlaying());
}

TEST_F(ovAttackLoopingGunTest, AnEmptyFirstListFiresTheSecondWeaponUntilSnapStop)
{
    // With no release times for the first weapon, its shots never bring the count down. The second
    // weapon fires without being counted, so the attack goes on until it is stopped.
    m_record.m_firstTriggerCount = 0;
    m_record.m_secondTriggerCount = 2;
    m_record.m_secondReleaseTimes = c_twoTimes;
    m_record.m_secondWeapon = MakeWeapon();
    ovAttackLoopingGun attack(&m_record);
    ASSERT_TRUE(attack.Start());
    // 91 steps are just over three passes, and two release times in each give the six shots
    // expected below.
    for (int i = 0; i < 91; ++i)
        Step(attack);
    EXPECT_TRUE(attack.IsActive());
    EXPECT_EQ(attack.GetShotsLeft(), 12);
    EXPECT_EQ(Shots(m_manager), 6);
    attack.SnapStop();
    EXPECT_FALSE(attack.IsActive());
    EXPECT_EQ(LoopsPlaying(), 0);
}

TEST_F(ovAttackLoopingGunTest, TheEndSoundFollowsOnlyALoopSoundAndNoLoopOutlivesTheAttack)
{
    struct Case
    {
        ovSoundList::soundIDlist loop;
        uint32_t endSounds;
    } const cases[] = {{ovSoundList::HoverDroid_Hover, 1u}, {ovSoundList::None, 0u}};
    // Two shots fall at 0.1 and 0.25, so the attack ends within its first pass.
    m_record.m_shotCount = 2;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.loop);
        m_record.m_loopSound = c.loop;
        ovAttackLoopingGun attack(&m_record);
        ASSERT_TRUE(attack.Start());
        const uint32_t sounds = OneShotsStarted();
        RunOut(attack, 60);
        EXPECT_FALSE(attack.IsActive());
        // Both rows have an end sound in the record; without a loop sound it is not played.
        EXPECT_EQ(OneShotsStarted() - sounds, c.endSounds);
    }
    // Destroyed while firing: its loop goes with it.
    m_record.m_loopSound = ovSoundList::HoverDroid_Hover;
    {
        // The inner scope destroys the attack while it is still firing, without SnapStop, so the
        // destructor has to release the loop.
        ovAttackLoopingGun attack(&m_record);
        ASSERT_TRUE(attack.Start());
        Step(attack);
        EXPECT_EQ(LoopsPlaying(), 1);
    }
    EXPECT_EQ(LoopsPlaying(), 0);
}

class ovAttackHoverDroidTest : public LoopingBed
{
protected:
    void SetUp() override
    {
        LoopingBed::SetUp();
        m_record.m_actor = m_body.get();
        m_record.m_attackAnimationName = &m_fire;
        m_record.m_hoverAnimationName = &m_hover;
        // The 0.5 s fade is used twice: from the hover clip to the attack clip at the start, and
        // back again after the last shot.
        m_record.m_fadeTime = 0.5f;
        m_record.m_shotCount = 3;
        m_record.m_releaseTime = 0.3f;
        m_record.m_playbackSpeed = 1.0f;
        m_record.m_weapon = MakeWeapon();
        m_record.m_shotSound = ovSoundList::Pea_Fire;
    }

    ovAttackHoverDroidStaticData m_record;
};

TEST_F(ovAttackHoverDroidTest, TheAttackFadesInFiresItsShotsWithASoundEachAndFadesBackToTheHover)
{
    ovAttackHoverDroid attack(&m_record);
    bkAnimationController* hover = Controller("hover");
    bkAnimationController* fire = Controller("fire");
    ASSERT_TRUE(attack.Start());
    const uint32_t sounds = OneShotsStarted();
    Step(attack);
    EXPECT_TRUE(fire->IsPlaying());
    // The first step starts the attack clip at weight 0, and the next one begins to shift the
    // weights.
    EXPECT_EQ(fire->GetWeight(), 0.0f);
    Step(attack);
    // The hover weight is the fade time left divided by the whole: after one step of 1/30 s it is
    // about 0.467 / 0.5 = 0.933.
    EXPECT_NEAR(hover->GetWeight(), (0.5f - c_step) / 0.5f, 1e-4f);
    RunOut(attack, 200);
    EXPECT_FALSE(attack.IsActive());
    EXPECT_EQ(Shots(m_manager), 3);
    EXPECT_EQ(OneShotsStarted() - sounds, 3u);
    EXPECT_EQ(hover->GetWeight(), 1.0f);
    EXPECT_FALSE(fire->IsPlaying());
}

TEST_F(ovAttackHoverDroidTest, ShotsRunningOutInTheStartFadeBeginTheEndFadeAtFullTime)
{
    m_record.m_shotCount = 1;
    m_record.m_releaseTime = 0.6f; // 0.1 s after the fade's start at 0.5
    ovAttackHoverDroid attack(&m_record);
    bkAnimationController* hover = Controller("hover");
    ASSERT_TRUE(attack.Start());
    int steps = 0;
    while (!attack.IsFadingOut() && steps < 30)
    {
        Step(attack);
        ++steps;
    }
    ASSERT_TRUE(attack.IsFadingOut());
    EXPECT_EQ(Shots(m_manager), 1);
    // The end fade starts with the full 0.5 s on its timer, although the start fade had run for
    // only a small part of that.
    EXPECT_EQ(attack.GetFadeTimer(), 0.5f);
    EXPECT_GT(hover->GetWeight(), 0.5f);
    Step(attack);
    // The weight is now the elapsed part of the end fade, so the hover drops from above 0.5 to
    // about 0.067 in one step and climbs from there.
    EXPECT_NEAR(hover->GetWeight(), c_step / 0.5f, 1e-4f);
    float last = hover->GetWeight();
    while (attack.IsActive())
    {
        Step(attack);
        // After that drop the hover weight must not fall again on its way to 1.
        EXPECT_GE(hover->GetWeight(), last);
        last = hover->GetWeight();
    }
    EXPECT_EQ(hover->GetWeight(), 1.0f);
}

class ovAttackBrainoidTest : public LoopingBed
{
protected:
    void SetUp() override
    {
        LoopingBed::SetUp();
        m_record.m_actor = m_body.get();
        m_record.m_firstAnimationName = kswString("wind");
        m_record.m_secondAnimationName = kswString("spit");
        m_record.m_thirdAnimationName = kswString("unwind");
        // Far more than two passes can use up, so the loop count ends the attack and not the
        // shots.
        m_record.m_shotCount = 100;
        m_record.m_thirdTriggerCount = 2;
        m_record.m_thirdReleaseTimes = c_twoTimes;
        m_record.m_firstWeapon = MakeWeapon();
        m_record.m_secondWeapon = MakeWeapon();
        m_record.m_loopCount = 2;
        m_record.m_pauseTime = 0.5f;
        m_record.m_loopSound = ovSoundList::HoverDroid_Hover;
        m_record.m_endSound = ovSoundList::Pea_Fire;
    }

    ovAttackBrainoidStaticData m_record;
};

TEST_F(ovAttackBrainoidTest, EachPassFiresBothWeaponsAtTheSecondClipsTimesWithAPauseBetween)
{
    ovAttackBrainoid attack(&m_record);
    ASSERT_TRUE(attack.Start());
    Step(attack);
    EXPECT_TRUE(Controller("spit")->IsPlaying());
    EXPECT_EQ(LoopsPlaying(), 1);
    int paused = 0;
    // Taken while the loop sound is already playing, so the one sound added by the end is the end
    // sound.
    const uint32_t sounds = OneShotsStarted();
    for (int i = 0; i < 200 && attack.IsActive(); ++i)
    {
        Step(attack);
        if (attack.IsPausing())
            ++paused;
    }
    EXPECT_FALSE(attack.IsActive());
    EXPECT_EQ(attack.GetPassesDone(), 2);
    // Two passes of two times, both weapons at each; the first weapon's shots counted.
    EXPECT_EQ(Shots(m_manager), 8);
    // 100 - 4 = 96: of the eight projectiles, the four from the second weapon do not lower the
    // count.
    EXPECT_EQ(attack.GetShotsLeft(), 96);
    // One pause of 0.5 s is 15 steps. Two passes have a single pause between them, and none
    // follows the last.
    EXPECT_NEAR(paused, 15, 1);
    EXPECT_EQ(LoopsPlaying(), 0);
    EXPECT_EQ(OneShotsStarted() - sounds, 1u);
}

TEST_F(ovAttackBrainoidTest, ALoopCountOfZeroRepeatsUntilSnapStop)
{
    m_record.m_loopCount = 0;
    ovAttackBrainoid attack(&m_record);
    ASSERT_TRUE(attack.Start());
    // These 240 steps are 8 s. A pass of 1 s with its 0.5 s pause takes 1.5 s, so about five fit,
    // and at least four are required.
    for (int i = 0; i < 30 * 8; ++i)
        Step(attack);
    EXPECT_TRUE(attack.IsActive());
    EXPECT_GE(attack.GetPassesDone(), 4);
    attack.SnapStop();
    EXPECT_FALSE(attack.IsActive());
    EXPECT_EQ(LoopsPlaying(), 0);
    EXPECT_FALSE(Controller("spit")->IsPlaying());
}

using ovAttackLoopingDeathTest = LoopingBed;

// The suite's name ends in DeathTest, which makes GoogleTest run it before the other suites. It
// uses the plain bed, since the records are built here.
TEST_F(ovAttackLoopingDeathTest, TheConstructorsRefuseAMissingRecordActorOrAnimation)
{
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackLoopingGun{nullptr}), "ovAttackLoopingGun::ovAttackLoopingGun no static data");
    // A record with nothing filled in serves as the case without an actor. It is then completed
    // field by field, so that each constructor gets one check further.
    ovAttackLoopingGunStaticData gun;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackLoopingGun{&gun}), "ovAttackLoopingGun::ovAttackLoopingGun no actor");
    kswString missing("wave");
    gun.m_actor = m_body.get();
    gun.m_animationName = &missing;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackLoopingGun{&gun}),
                 "ovAttackLoopingGun::ovAttackLoopingGun could not find animation");

    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackHoverDroid{nullptr}), "ovAttackHoverDroid::ovAttackHoverDroid no static data");
    ovAttackHoverDroidStaticData droid;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackHoverDroid{&droid}), "ovAttackHoverDroid::ovAttackHoverDroid no actor");
    droid.m_actor = m_body.get();
    droid.m_attackAnimationName = &missing;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackHoverDroid{&droid}),
                 "ovAttackHoverDroid::ovAttackHoverDroid could not find animation");
    // The attack clip is valid again, so the constructor gets past it to the check of the hover
    // clip.
    droid.m_attackAnimationName = &m_fire;
    droid.m_hoverAnimationName = &missing;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackHoverDroid{&droid}),
                 "ovAttackHoverDroid::ovAttackHoverDroid could not find hover animation");

    // The expected text is a regular expression, so the square brackets of the message are
    // escaped; bare ones would be read as a set of characters.
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackBrainoid{nullptr}), "\\[ovAttackBrainoid::ovAttackBrainoid\\] no static data");
    ovAttackBrainoidStaticData brainoid;
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackBrainoid{&brainoid}), "\\[ovAttackBrainoid::ovAttackBrainoid\\] no actor");
    brainoid.m_actor = m_body.get();
    brainoid.m_firstAnimationName = kswString("wind");
    // The first and third clips exist and just the second is missing; the message has to name that
    // one.
    brainoid.m_secondAnimationName = kswString("gone");
    brainoid.m_thirdAnimationName = kswString("unwind");
    EXPECT_DEATH((ovTest::FatalToStderr(), ovAttackBrainoid{&brainoid}),
                 "\\[ovAttackBrainoid::ovAttackBrainoid\\] could not find animation gone in bkAnimationActor");
}

} // namespace ovAttackLoopingTests
