// The Dezev's hover lag: samples taken at thirty a second of frame time, the lag distances along the
// skeleton and the delays they give, the sway timers' wrap, and the two limits that keep a long frame
// or a far node inside the histories.

#include "tests/game/support/OV_DezevBed.h"

#include "animation/BK_AnimationProcedural.h"
#include "support/ML_Euler.h"
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dezevTemporalTest
{

using D = ovActorDezev;

void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

bool IsZero(const mlVector3D& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

class ovDezevTemporalAnimationTest : public ovTest::DezevBed
{
};

TEST_F(ovDezevTemporalAnimationTest, FramesAddASampleForEachWholeThirtiethOfASecond)
{
    const struct
    {
        const char* name;
        float frames[2];
        int frameCount;
        bool sampled;
    } cases[] = {{"0.0333 s", {0.0333f}, 1, false},
                 {"0.034 s", {0.034f}, 1, true},
                 {"0.02 s once", {0.02f}, 1, false},
                 {"0.02 s twice", {0.02f, 0.02f}, 2, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        D& body = Dezev();
        body.RestartTemporalAnim();
        float elapsed = 0.0f;
        for (int f = 0; f < c.frameCount; ++f)
        {
            body.CalculateTemporalAnim(c.frames[f]);
            elapsed += c.frames[f];
        }
        const D::TemporalState& t = body.GetTemporal();
        EXPECT_EQ(!IsZero(t.m_sway[0]), c.sampled);
        EXPECT_TRUE(IsZero(t.m_sway[1]));
        EXPECT_NEAR(t.m_accumulator, c.sampled ? elapsed - D::c_sampleTime : elapsed, 1e-6f);
        if (c.sampled)
        {
            // The sway of the timers now: 0.2 up at the altitude's phase, 1 sideways at the other's.
            const mlVector3D sway(0.0f, std::sin(c_mlTwoPi * elapsed / 5.0f), 0.2f * std::sin(c_mlTwoPi * elapsed / 4.0f));
            ExpectNear(t.m_sway[0], sway, 2e-3f);
            // At rest the motion is the smoothed change of sway.
            ExpectNear(t.m_motion[0], t.m_sway[0] * 0.3f, 1e-5f);
            ExpectNear(t.m_change[0], t.m_motion[0], 1e-6f);
        }
    }
}

TEST_F(ovDezevTemporalAnimationTest, EachPartReadsTheSampleOfItsDistanceAlongTheSkeletonThreePerUnit)
{
    D& body = Dezev();
    D::TemporalState& t = body.GetTemporal();
    const float wrist = 2.0f + 1.0f;
    const float lowWrist = 2.0f + std::sqrt(1.25f);
    const float distances[D::Procedural_Count] = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, wrist, wrist, lowWrist, lowWrist};
    for (int i = 0; i < D::Procedural_Count; ++i)
        EXPECT_NEAR(t.m_lagDistances[i], distances[i], 1e-5f) << i;

    for (int k = 0; k < D::c_historyLength; ++k)
    {
        const float f = static_cast<float>(k);
        t.m_sway[k] = mlVector3D(f + 1.0f, 0.0f, 0.0f);
        t.m_motion[k] = mlVector3D(0.0f, 0.001f * f, 0.0f);
        t.m_change[k] = mlVector3D(0.0f, 0.0f, 0.0f);
    }
    bkAnimationControllerProcedural* wristA = body.GetProcedural(D::Procedural_WristA);
    wristA->SetTranslation(mlVector3D(1.0f, 2.0f, 3.0f));
    body.ApplyTemporalAnim();

    // The root carries the newest sway.
    ExpectNear(body.GetProcedural(D::Procedural_Fulcrum)->GetTranslation(), mlVector3D(1.0f, 0.0f, 0.0f));
    // One unit along: entry 3, leaning by the stomach's share of the tilt.
    const float tilt = -120.0f * c_mlDegreesToRadians;
    const mlQuaternion stomach =
        mlQuaternionFromEulerAngles(mlEulerAngles(0.003f * tilt * -0.2f, 0.0f, 0.0f));
    const mlQuaternion got = body.GetProcedural(D::Procedural_Stomach)->GetRotation();
    EXPECT_NEAR(std::fabs(got.w * stomach.w + got.x * stomach.x + got.y * stomach.y + got.z * stomach.z), 1.0f, 1e-6f);
    EXPECT_GT(std::fabs(got.x), 1e-4f);
    // The wrist three units along: entry 9, trailing half the motion.
    ExpectNear(wristA->GetTranslation(), mlVector3D(1.0f + 10.0f, 2.0f - 0.5f * 0.009f, 3.0f));
}

TEST_F(ovDezevTemporalAnimationTest, ATimerPastItsPeriodLosesOnePeriod)
{
    D& body = Dezev();
    D::TemporalState& t = body.GetTemporal();
    t.m_altitudeTimer = 3.99f;
    t.m_sidewaysTimer = 4.99f;
    body.CalculateTemporalAnim(0.02f);
    EXPECT_NEAR(t.m_altitudeTimer, 0.01f, 1e-5f);
    EXPECT_NEAR(t.m_sidewaysTimer, 0.01f, 1e-5f);
    t.m_altitudeTimer = 1.0f;
    body.CalculateTemporalAnim(9.0f);
    // Once only, however long the frame.
    EXPECT_NEAR(t.m_altitudeTimer, 6.0f, 1e-4f);
}

TEST_F(ovDezevTemporalAnimationTest, ALongFrameFillsAllButTheOldestEntryAndAFarPartReadsTheOldest)
{
    D& body = Dezev();
    D::TemporalState& t = body.GetTemporal();
    const mlVector3D marker(7.0f, 7.0f, 7.0f);
    t.m_sway[0] = marker;
    // Ten seconds are three hundred samples: 199 are taken.
    body.CalculateTemporalAnim(10.0f);
    ExpectNear(t.m_sway[199], marker);
    ExpectNear(t.m_sway[198], t.m_sway[0]);
    EXPECT_FALSE(IsZero(t.m_sway[0]));
    EXPECT_LT(t.m_accumulator, D::c_sampleTime);

    t.m_lagDistances[D::Procedural_Fulcrum] = 500.0f;
    body.ApplyTemporalAnim();
    ExpectNear(body.GetProcedural(D::Procedural_Fulcrum)->GetTranslation(), marker);
}

TEST_F(ovDezevTemporalAnimationTest, TheBodyLeansAgainstItsMotionAndTheBasesTrailIt)
{
    D& body = Dezev();
    // World positions leave out the root's own placement: the body stands in a world.
    spSceneNode world;
    body.GetActor()->SetParent(&world, spSceneNode::c_last);
    StepAll();
    // Forward along the body's own x: the fulcrum pitches, the wrists drift back.
    for (int frame = 0; frame < 10; ++frame)
    {
        body.GetActor()->SetPosition(mlVector3D(0.1f * static_cast<float>(frame + 1), 0.0f, 0.0f));
        StepAll(0.034f);
    }
    const D::TemporalState& t = body.GetTemporal();
    EXPECT_GT(t.m_motion[0].x, 0.05f);
    const mlVector3D facing =
        body.GetProcedural(D::Procedural_Fulcrum)->GetRotation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
    EXPECT_GT(std::fabs(facing.z), 0.05f);
    body.GetActor()->SetParent(nullptr, spSceneNode::c_last);
}

} // namespace dezevTemporalTest
