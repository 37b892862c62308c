// The smokes the incidental collision logics start: each releases for a fixed time counted in steps
// of the game's rate, and a pyramid smoke without direction releases without speed.

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"
#include "tests/game/support/OV_RecordingIncidentals.h"

#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/behaviours/OV_PuffBehaviours.h"
#include "game/particles/behaviours/OV_SmolderBehaviour.h"

#include <gtest/gtest.h>


namespace incidentalSmokeBeginTest
{

// Runs smoke behaviours step by step, without a game loop, and counts the updates until their
// stems stop releasing. A behaviour is bound to its stem by Begin, is then driven through Update,
// and is finished with End. The step time is global state, so it is set before the smokes of a
// case begin.
class ovIncidentalSmokeBeginTest : public ovTest::BehaviourFixture
{
protected:
    // Updates until the stem stops releasing (at most 1000).
    static int ReleasingUpdates(ovParticleEmitterBehaviour& behaviour, ovParticleEmitterStem& stem)
    {
        // The stem is checked before the update, so the result is the number of updates it took to
        // end the release. The limit of 1000 lies well above the longest expected count, 240, so a
        // smoke that does not stop fails the comparison instead of hanging.
        int updates = 0;
        while (stem.IsReleaseEnabled() && updates < 1000)
        {
            behaviour.Update();
            ++updates;
        }
        return updates;
    }
};

} // namespace incidentalSmokeBeginTest

using namespace incidentalSmokeBeginTest;

TEST_F(ovIncidentalSmokeBeginTest, EachSmokeReleasesForItsTimeInStepsOfTheGamesRate)
{
    struct Case
    {
        int rate;
        int pyramid;
        int smolder;
        int circle;
    };
    const mlVector3D at(1, 2, 0);
    const mlVector3D up(0, 0, 1);
    // The times are 1 s, 8 s and 0.5 s. At 25 steps a second the half second is 12.5 steps, and 12
    // are expected: the half step is dropped.
    for (const Case& c : {Case{30, 30, 240, 15}, Case{25, 25, 200, 12}})
    {
        SCOPED_TRACE(c.rate);
        ovGame::SetStepTime(1.0f / static_cast<float>(c.rate));
        ovParticleEmitterBehaviour_PyramidSmoke pyramid;
        ovParticleEmitterStem& pyramidStem = Stem(pyramid);
        pyramid.Begin(pyramidStem, at, up, mlVector4D(0, 0, 1, 0));
        EXPECT_EQ(ReleasingUpdates(pyramid, pyramidStem), c.pyramid);
        ovParticleEmitterBehaviour_Smolder smolder;
        ovParticleEmitterStem& smolderStem = Stem(smolder);
        smolder.Begin(smolderStem, at, up);
        EXPECT_EQ(ReleasingUpdates(smolder, smolderStem), c.smolder);
        ovParticleEmitterBehaviour_CircleSmoke circle;
        ovParticleEmitterStem& circleStem = Stem(circle);
        circle.Begin(circleStem, at, up);
        EXPECT_EQ(ReleasingUpdates(circle, circleStem), c.circle);
        pyramid.End();
        smolder.End();
        circle.End();
    }
}

TEST_F(ovIncidentalSmokeBeginTest, APyramidSmokeWithoutDirectionReleasesWithoutSpeed)
{
    ovParticleEmitterBehaviour_PyramidSmoke pyramid;
    ovParticleEmitterStem& stem = Stem(pyramid);
    pyramid.Begin(stem, mlVector3D(1, 2, 0), mlVector3D(0, 0, 0), mlVector4D(0, 0, 1, 0));
    // A zero direction has no length to normalise by; the expected result is exactly zero, in the
    // stem and in the stored launch alike.
    EXPECT_EQ(ovTest::Text(stem.GetReleaseVelocity()), ovTest::Text(mlVector3D(0, 0, 0)));
    EXPECT_EQ(ovTest::Text(pyramid.m_launch), ovTest::Text(mlVector3D(0, 0, 0)));
    pyramid.End();
}
