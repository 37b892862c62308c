// The pain control in the agent's body; the talk control alone on the agent's model with a face
// clip, fed by the cinema control's talking poses.

#include "game/player/controls/OV_PlayerAnimationPainControl.h"

#include "tests/game/support/OV_PlayerBodyFolder.h"
#include "tests/game/support/OV_TestClips.h"

#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/player/controls/OV_AnimationController.h"
#include "game/player/controls/OV_PlayerAnimationCinemaControl.h"
#include "shell/SH_Random.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"

#include <gtest/gtest.h>

#include <vector>

namespace painControlTest
{

using Control = ovPlayerAnimationControl;
using Pain = ovPlayerAnimationPainControl;
using Talk = ovPlayerAnimationTalkControl;
// Seconds in one step. The body, the controls and the actor's animation get the same value, so
// clip times can be checked as multiples of it.
constexpr float c_step = 0.04f;

// The agent's whole body is driven through its public calls, and the pain control is only read
// through its slots. The talk fixture below builds on this one and uses the body just for its
// actor.
class ovPlayerAnimationPainControlTest : public ovTest::PlayerBodyFolder
{
protected:
    void SetUp() override
    {
        ovTest::PlayerBodyFolder::SetUp();
        StartSounds();
        m_body = Pool().GetPlayerActorFromPool();
        ASSERT_NE(m_body, nullptr);
        m_body->Initialise();
        m_body->TeleportPlayer(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity);
        // The cast is unchecked: it relies on the body keeping its pain control at this index.
        m_pain = static_cast<Pain*>(m_body->GetControl(ovPlayerAnimationHandler::c_painControl));
        ASSERT_NE(m_pain, nullptr);
        // Hit() goes through GetSlot() without a null check, so a missing slot has to stop the
        // test here.
        for (int i = 0; i < Pain::Slot_Count; ++i)
            ASSERT_NE(m_pain->GetSlot(i), nullptr) << i;
    }
    void TearDown() override
    {
        // The cut scene flag is static and the talk tests switch it on. Left set, it would carry
        // over into the next test.
        ovCutSceneSystem::SetCutSceneActive(false);
        // TearDown also runs when SetUp stopped early, so there may be no body to give back. It
        // goes back before the base fixture is torn down.
        if (m_body != nullptr)
            Pool().ReturnPlayerActorToPool(m_body);
        ovTest::PlayerBodyFolder::TearDown();
    }
    // Update() lets the controls start clips and set weights, then UpdateAnimation() moves the
    // clips on. Tests that must see a clip before it moves make these calls themselves.
    void Step(float speed = 0.0f)
    {
        m_body->SetDirectionAndSpeed(mlVector3D(1.0f, 0.0f, 0.0f), speed);
        m_body->Update(c_step);
        m_body->GetActor()->UpdateAnimation(c_step);
    }
    bkAnimationController* Hit(int slot) const { return m_pain->GetSlot(slot)->GetController(); }
    // The hit entries that play.
    std::vector<int> Playing() const
    {
        std::vector<int> playing;
        // Counts on HitA to HitD being consecutive slots; the death slot is not among them.
        for (int i = Pain::Slot_HitA; i <= Pain::Slot_HitD; ++i)
            if (Hit(i)->IsPlaying())
                playing.push_back(i);
        return playing;
    }
    // Stops every slot, the death included, and leaves clip times and weights as they are.
    void StopHits() const
    {
        for (int i = 0; i < Pain::Slot_Count; ++i)
            Hit(i)->SetPlaying(false);
    }

    // The pain control's choice follows what is seeded here, so the seed is set right before the
    // damage, with no step between that could use up the value.
    shRandom m_random;
    ovTest::TestClips m_clips;
    // Borrowed from the pool and handed back in TearDown; m_pain belongs to this body and is not
    // released separately.
    ovPlayerAnimationHandler* m_body = nullptr;
    Pain* m_pain = nullptr;
};

TEST_F(ovPlayerAnimationPainControlTest, EachPainPlaysItsHitAtTheWeightOfTheStance)
{
    const struct
    {
        ovPlayerAnimationHandler::PainType type;
        // The next random value: a third of the range to each light hit.
        uint32_t random;
        float speed;
        std::vector<int> playing;
        float weight;
    } cases[] = {
        {ovPlayerAnimationHandler::PainType_Light, 0, 0.0f, {Pain::Slot_HitA}, Pain::c_idleWeight},
        {ovPlayerAnimationHandler::PainType_Light, 30000, 0.0f, {Pain::Slot_HitB}, Pain::c_idleWeight},
        {ovPlayerAnimationHandler::PainType_Light, 60000, 0.0f, {Pain::Slot_HitC}, Pain::c_idleWeight},
        {ovPlayerAnimationHandler::PainType_Heavy, 0, 2.0f, {Pain::Slot_HitD}, Pain::c_runWeight},
        {ovPlayerAnimationHandler::PainType_Heavy, 0, 0.0f, {Pain::Slot_HitD}, Pain::c_idleWeight},
        // Any other type is pain code 25: no hit.
        {static_cast<ovPlayerAnimationHandler::PainType>(7), 0, 0.0f, {}, 0.0f},
    };
    // With draws from 0 to 65535 a third is about 21845, so 0, 30000 and 60000 fall in the first,
    // second and third part. One body serves all cases, so earlier hits are stopped first or they
    // would show up in Playing().
    for (const auto& c : cases)
    {
        StopHits();
        // A step at the case's speed comes before the hit, so the body is already idle or running
        // when the pain arrives.
        Step(c.speed);
        m_random.Seed(shRandomGenerator::StateBefore(c.random));
        m_body->TakeDamage(10, 0.5f, c.type);
        m_body->SetDirectionAndSpeed(mlVector3D(1.0f, 0.0f, 0.0f), c.speed);
        // Checked between Update() and UpdateAnimation(), so the weight is the one the control set
        // in this very step.
        m_body->Update(c_step);
        EXPECT_EQ(Playing(), c.playing) << c.type << " " << c.random;
        for (int slot : c.playing)
            EXPECT_FLOAT_EQ(Hit(slot)->GetWeight(), c.weight) << slot;
        m_body->GetActor()->UpdateAnimation(c_step);
    }
}

TEST_F(ovPlayerAnimationPainControlTest, AHitStillPlayingRunsOnAndDeathStartsOnce)
{
    Step();
    m_random.Seed(shRandomGenerator::StateBefore(0));
    m_body->TakeDamage(10, 0.5f, ovPlayerAnimationHandler::PainType_Light);
    Step();
    Step();
    ASSERT_TRUE(Hit(Pain::Slot_HitA)->IsPlaying());
    // Two steps have moved the clip on. A restart would leave it after the next step with one
    // step's time, which could not exceed this value.
    const float time = Hit(Pain::Slot_HitA)->GetTime();
    ASSERT_GT(time, 0.0f);
    // The same entry again: not restarted.
    m_random.Seed(shRandomGenerator::StateBefore(0));
    m_body->TakeDamage(10, 0.5f, ovPlayerAnimationHandler::PainType_Light);
    Step();
    EXPECT_GT(Hit(Pain::Slot_HitA)->GetTime(), time);

    // Dying during the hit: the death starts from 0, once.
    bkAnimationController* death = Hit(Pain::Slot_Death);
    // A time other than 0 beforehand, so that the 0 read below can only come from the control
    // starting the clip.
    death->SetTime(0.3f);
    m_body->SetDead(true);
    m_body->Update(c_step);
    EXPECT_TRUE(death->IsPlaying());
    EXPECT_EQ(death->GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(death->GetWeight(), 1.0f);
    m_body->GetActor()->UpdateAnimation(c_step);
    // This stops the death as well, so it is switched on again by hand; its time of one step is
    // kept.
    StopHits();
    death->SetPlaying(true);
    for (int i = 0; i < 5; ++i)
    {
        m_body->TakeDamage(10, 0.5f, ovPlayerAnimationHandler::PainType_Heavy);
        Step();
    }
    EXPECT_TRUE(Playing().empty());
    // One step after dying plus five in the loop make 6 * 0.04 = 0.24 s. A restart by one of the
    // later pains would leave less.
    EXPECT_NEAR(death->GetTime(), 6.0f * c_step, 1e-4f);
}

// A talk control and a cinema control on the agent's model, with a face to move.
class ovPlayerAnimationTalkControlTest : public ovPlayerAnimationPainControlTest
{
protected:
    void SetUp() override
    {
        ovPlayerAnimationPainControlTest::SetUp();
        bkAnimationActor& actor = *m_body->GetActor();
        m_face = m_clips.Add(actor, "FaceShape", 1.0f);
        m_clips.Add(actor, "CTalkLoop", 2.0f);
        m_init.m_actor = &actor;
        ovCutSceneSystem::SetCutSceneActive(true);
    }
    // One step of both in the body's order; the talking flag forced when asked.
    void StepBoth(ovPlayerAnimationCinemaControl& cinema, Talk& talk, int32_t pose, float time, bool talking = false)
    {
        Control::UpdateData data;
        data.m_dt = c_step;
        data.m_gun = Control::c_pistolGun;
        data.m_cinemaPose = pose;
        data.m_poseTime = time;
        data.m_talking = talking;
        cinema.PreUpdate(data);
        talk.PreUpdate(data);
        cinema.Update(data);
        talk.Update(data);
        m_body->GetActor()->UpdateAnimation(c_step);
    }

    bkAnimationController* m_face = nullptr;
    Control::InitData m_init;
};

TEST_F(ovPlayerAnimationTalkControlTest, AShortTalkOpensTheMouthFullyAndClosesIt)
{
    ovPlayerAnimationCinemaControl cinema(m_init);
    Talk talk(m_init);
    ASSERT_FALSE(m_face->IsPlaying());
    // The top of the random range, which gives the longest mouth movement.
    m_random.Seed(shRandomGenerator::StateBefore(65535));
    // The pose's 0.05 s outlast this step of 0.04 s but not the next, so the talk ends while the
    // mouth is still opening.
    StepBoth(cinema, talk, 3, 0.05f);
    ASSERT_TRUE(talk.IsTalking());
    ASSERT_TRUE(m_face->IsPlaying());
    EXPECT_FLOAT_EQ(talk.GetMouthDuration(), Talk::c_maxOpenMouthTime);
    float open = m_face->GetTime();
    int steps = 1;
    // The cap of 100 steps, 4 s, makes a mouth that never finishes fail the checks instead of
    // hanging the test.
    while (talk.IsOpening() && steps < 100)
    {
        StepBoth(cinema, talk, 0, 0.0f);
        ++steps;
        if (talk.IsOpening())
        {
            EXPECT_GT(m_face->GetTime(), open);
            open = m_face->GetTime();
        }
    }
    // The pose lasted 0.05 s; the mouth opened all the way over its whole duration.
    EXPECT_FALSE(cinema.IsActive());
    EXPECT_FALSE(talk.IsTalking());
    // The opening can only end on a whole step: a quarter second takes 7 steps, 0.28 s, hence the
    // tolerance of one step.
    EXPECT_NEAR(steps * c_step, Talk::c_maxOpenMouthTime, c_step);
    EXPECT_FLOAT_EQ(m_face->GetTime(), m_face->GetLength());
    while (m_face->IsPlaying() && steps < 100)
    {
        StepBoth(cinema, talk, 0, 0.0f);
        ++steps;
    }
    EXPECT_FALSE(m_face->IsPlaying());
    EXPECT_FLOAT_EQ(m_face->GetTime(), 0.0f);
    // Closing draws its own duration, at most the maximum. The two extra steps cover the rounding
    // up of each movement to whole steps.
    EXPECT_LT(steps * c_step, Talk::c_maxOpenMouthTime * 2.0f + 2.0f * c_step);
}

TEST_F(ovPlayerAnimationTalkControlTest, EveryMouthMovementLastsATenthToAQuarterSecond)
{
    ovPlayerAnimationCinemaControl cinema(m_init);
    Talk talk(m_init);
    m_random.Seed(1);
    std::vector<float> durations;
    float last = -1.0f;
    // Even at a quarter second, 7 steps, for each movement, 150 steps hold about 21 of them, just
    // over the 20 asked for below.
    for (int i = 0; i < 150; ++i)
    {
        StepBoth(cinema, talk, 0, 0.0f, true);
        // A changed duration marks a new movement; two equal draws in a row count as one. The
        // initial -1 is no possible duration, so the first is recorded too.
        if (talk.GetMouthDuration() != last)
        {
            last = talk.GetMouthDuration();
            durations.push_back(last);
        }
    }
    ASSERT_GT(durations.size(), 20u);
    float shortest = durations[0];
    float longest = durations[0];
    for (float duration : durations)
    {
        EXPECT_GE(duration, Talk::c_minOpenMouthTime);
        EXPECT_LE(duration, Talk::c_maxOpenMouthTime);
        shortest = std::min(shortest, duration);
        longest = std::max(longest, duration);
    }
    // Staying within the limits is not enough: a constant duration would pass the checks above but
    // fail this one.
    EXPECT_GT(longest - shortest, 0.05f);
}

} // namespace painControlTest
