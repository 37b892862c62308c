// The Mutant's eyes: the single zap, the pairs drawn for the full zaps (never sharing an eye between
// the two channels), a weapon that grants nothing, the cut-scene freeze and the lagging aim points.

#include "tests/game/support/OV_MutantBed.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationAimAtNode.h"
#include "animation/BK_AnimationController.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

namespace mutantEyesTest
{

using M = ovActorMutant;

// Puts a shot count over the eye weapons on top of the bed, so a test can tell that no unexpected
// eye fired as well as that the expected one did.
class ovActorMutantEyesTest : public ovTest::MutantBed
{
protected:
    // The weapons' counters keep running while a body lives, so callers take the total before the
    // action and compare the difference.
    int FiredTotal(M& body)
    {
        int fired = 0;
        for (int eye = 0; eye < M::c_eyeCount; ++eye)
            fired += Eye(body, eye)->m_fired;
        return fired;
    }
};

TEST_F(ovActorMutantEyesTest, TheSingleZapFiresEyeAOrEyeEAloneAndEndsWhenItsChannelRests)
{
    M& body = InStage(&M::StageOne);
    bool seen[2] = {false, false};
    for (uint32_t seed = 0; seed < 16; ++seed)
    {
        SCOPED_TRACE(seed);
        // Seeded before SetMode because the eye is drawn inside that call: it is read straight
        // afterwards, without a step in between.
        shRandom::GetInstance()->Seed(seed * 4099u);
        const int before = FiredTotal(body);
        body.SetMode(&M::ZappyMode);
        const int eye = body.GetChannelEyeA(0);
        ASSERT_TRUE(eye == 0 || eye == 4);
        // Eye 0 marks slot 0 and eye 4 slot 1. Both must turn up over the sixteen seeds, or a draw
        // stuck on one eye would pass.
        seen[eye == 4 ? 1 : 0] = true;
        EXPECT_EQ(body.GetChannelEyeB(0), M::c_noEye);
        const mlTransform* tracer = body.GetTracer(0)->GetLocalToParentTransform();
        ASSERT_NE(tracer, nullptr);
        EXPECT_FLOAT_EQ(tracer->GetTranslation().y, eye == 4 ? 3.5f : -3.5f);
        ASSERT_TRUE(StepUntil([&] { return body.GetMode() == nullptr; }, 10.0f));
        EXPECT_EQ(FiredTotal(body) - before, 1);
        EXPECT_EQ(body.GetChannelState(1), M::Channel_Idle);
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(ovActorMutantEyesTest, WithChannelOneIdleTheFullZapTakesTheFirstRowDrawn)
{
    // The order of the rows is part of the expectation, because the test looks its row up by the
    // number drawn.
    const int rows[8][2] = {{2, 1}, {2, 3}, {2, 0}, {2, 4}, {0, 1}, {0, 3}, {1, 4}, {3, 4}};
    M& body = InStage(&M::StageTwo);
    for (uint32_t seed : {1u, 500u, 9000u, 40000u, 65535u})
    {
        SCOPED_TRACE(seed);
        // The body is reused for each seed, so mode and channel 0 are cleared first; a busy
        // channel would keep its old pair.
        body.SetMode(nullptr);
        body.SetChannelState(0, M::Channel_Idle);
        shRandom::GetInstance()->Seed(seed);
        // A second generator with the same seed predicts the draw, which holds only while the row
        // is the first number taken after seeding. A draw of 40000 gives 320000 / 65536 = 4, the
        // row {0, 1}.
        const uint32_t row = (shRandomGenerator(seed).Get() * 8u) / 65536u;
        body.SetMode(&M::FullZappyMode);
        Step();
        EXPECT_EQ(body.GetChannelEyeA(0), rows[row][0]);
        EXPECT_EQ(body.GetChannelEyeB(0), rows[row][1]);
        EXPECT_NE(body.GetChannelState(0), M::Channel_Idle);
    }
}

TEST_F(ovActorMutantEyesTest, TheDualZapNeverFiresOneEyeOnBothChannels)
{
    M& body = InStage(&M::StageThree);
    int bothBusy = 0;
    for (uint32_t seed = 0; seed < 40; ++seed)
    {
        shRandom::GetInstance()->Seed(seed * 1637u);
        body.SetMode(&M::FullDualZappyMode);
        while (body.GetMode() == &M::FullDualZappyMode)
        {
            Step();
            // Eyes can only clash while both channels are busy, so other steps are skipped. The
            // count of compared steps must end above zero, or the test would pass without
            // comparing anything.
            if (body.GetChannelState(0) == M::Channel_Idle || body.GetChannelState(1) == M::Channel_Idle)
                continue;
            ++bothBusy;
            for (int a : {body.GetChannelEyeA(0), body.GetChannelEyeB(0)})
                for (int b : {body.GetChannelEyeA(1), body.GetChannelEyeB(1)})
                    ASSERT_NE(a, b) << "seed " << seed;
        }
        body.SetMode(nullptr);
    }
    EXPECT_GT(bothBusy, 0);
}

TEST_F(ovActorMutantEyesTest, AWeaponGrantingNothingPlaysTheEyesWithoutARay)
{
    M& body = InStage(&M::StageOne);
    // The flag is static and so outlives this body. The checks up to its reset are EXPECTs, which
    // do not return early, so the reset is reached even when one fails.
    ovTest::RecordingWeapon::s_refuse = true;
    const int before = FiredTotal(body);
    // Channel 1 gets eyes 2 and 3. Both must animate and aim at channel 1's target even though no
    // shot is counted.
    body.SetChannelEyes(1, 2, 3);
    body.SetChannelState(1, M::Channel_Start);
    Step();
    EXPECT_EQ(body.GetChannelState(1), M::Channel_Firing);
    EXPECT_TRUE(body.GetEyeClip(2)->IsPlaying());
    EXPECT_TRUE(body.GetEyeRayClip(3)->IsPlaying());
    EXPECT_EQ(body.GetEyeAim(2)->GetAimAtTargetNode(), body.GetEyeTarget(1));
    EXPECT_EQ(FiredTotal(body), before);
    ovTest::RecordingWeapon::s_refuse = false;
    // Three seconds of firing, then the eyes close backwards and rest.
    ASSERT_TRUE(StepUntil([&] { return body.GetChannelState(1) == M::Channel_Closing; }, 3.1f));
    EXPECT_TRUE(body.GetEyeClip(2)->GetPlayReverse());
    ASSERT_TRUE(StepUntil([&] { return body.GetChannelState(1) == M::Channel_Idle; }, 2.0f));
    EXPECT_FALSE(body.GetEyeClip(2)->IsPlaying());
    EXPECT_FALSE(body.GetEyeRayClip(3)->IsPlaying());
}

TEST_F(ovActorMutantEyesTest, ACutSceneFreezesTheChannelsWhileTheHistoryFills)
{
    M& body = InStage(&M::StageOne);
    body.SetChannelEyes(1, 0, 1);
    body.SetChannelState(1, M::Channel_Start);
    // The channel is already in Channel_Start, so one normal step would take it to Firing. That it
    // stays put for ten steps is the freeze, and the step after StopCutScene shows the start was
    // kept.
    body.StartCutScene();
    const float timer = body.GetStageTimer();
    for (int i = 0; i < 10; ++i)
    {
        m_player.PlaceAt(mlVector3D(static_cast<float>(i), 0.0f, 0.0f));
        Step();
    }
    EXPECT_EQ(body.GetChannelState(1), M::Channel_Start);
    EXPECT_FLOAT_EQ(body.GetStageTimer(), timer);
    // Entry 0 is the newest: the last of the ten steps put the player at x = 9, and the first, at
    // x = 0, has moved to entry 9. The z of 0.3 is added on recording, as the player stands at z =
    // 0.
    EXPECT_FLOAT_EQ(body.GetHistory(0).x, 9.0f);
    EXPECT_FLOAT_EQ(body.GetHistory(0).z, 0.3f);
    EXPECT_FLOAT_EQ(body.GetHistory(9).x, 0.0f);
    body.StopCutScene();
    Step();
    EXPECT_EQ(body.GetChannelState(1), M::Channel_Firing);
}

TEST_F(ovActorMutantEyesTest, TheAimPointsLagFifteenAndThirtyStepsBehindThePlayer)
{
    M& body = InPlay();
    for (int i = 0; i < 40; ++i)
    {
        m_player.PlaceAt(mlVector3D(static_cast<float>(i), 1.0f, 0.0f));
        Step();
    }
    // Step i placed the player at x = i; the newest entry is step 39's.
    const mlTransform* first = body.GetEyeTarget(0)->GetLocalToParentTransform();
    const mlTransform* second = body.GetEyeTarget(1)->GetLocalToParentTransform();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Forty steps fill the history past its thirtieth entry, so both aim points rest on positions
    // from this loop: x = 24 and x = 9.
    EXPECT_FLOAT_EQ(first->GetTranslation().x, 39.0f - 15.0f);
    EXPECT_FLOAT_EQ(second->GetTranslation().x, 39.0f - 30.0f);
    EXPECT_FLOAT_EQ(first->GetTranslation().z, 0.3f);
    // The eyes track only from stage one on.
    EXPECT_FALSE(body.GetEyeAim(0)->IsPlaying());
}

} // namespace mutantEyesTest
