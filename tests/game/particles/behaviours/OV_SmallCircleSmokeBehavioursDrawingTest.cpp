// A small circle smoke on a floor plane below the camera, drawn through the console device half a
// second after it began: its balls lie in the plane at their projected places, each in its tint faded
// along the parabola, and nothing is drawn above the plane or beyond the ring.

#include "game/particles/behaviours/OV_SmallCircleSmokeBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourDrawingFixture.h"

namespace smallCircleSmokeBehavioursDrawingTest
{

class ovParticleEmitterBehaviour_SmallCircleSmokeDrawingTest : public ovTest::BehaviourDrawingFixture
{
protected:
    void SetUp() override
    {
        BehaviourDrawingFixture::SetUp();
        static const ovEmitterStemDistribution c_stems[] = {{50, 1, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
    }
};

} // namespace smallCircleSmokeBehavioursDrawingTest

using namespace smallCircleSmokeBehavioursDrawingTest;

TEST_F(ovParticleEmitterBehaviour_SmallCircleSmokeDrawingTest, TheRingLiesInTheFloorAtItsProjectedPlaces)
{
    ovParticleEmitterBehaviour_SmallCircleSmoke smoke;
    ovParticleEmitterStem* stem = m_stems->FindStem(smoke.Request());
    ASSERT_NE(stem, nullptr);
    const mlVector3D centre(0.0f, 0.0f, -1.0f);
    smoke.Begin(*stem, centre, mlVector3D(0.0f, 0.0f, 1.0f));
    for (int step = 0; step < 15; ++step)
        stem->Update();
    // Every ball of the ring, and nothing above the floor or beyond the ring.
    auto picture = Draw();
    int balls = 0;
    int farthest = -1;
    float reach = 0.0f;
    for (int i = 0; i < stem->GetEnabledParticleCount(); ++i)
    {
        const auto& p = stem->GetParticleArray()[i];
        if (p.m_age >= 1.0f)
            continue;
        ++balls;
        const mlVector3D at(p.m_position);
        EXPECT_NE(At(*picture, at), 0u) << i;
        // In the plane, but for the little the lift has raised it.
        EXPECT_GT(at.z, centre.z);
        EXPECT_LT(at.z, centre.z + 0.15f);
        const float out = (at - centre).Magnitude();
        if (out > reach)
        {
            reach = out;
            farthest = i;
        }
    }
    EXPECT_GE(balls, 27);
    EXPECT_LE(balls, 28);
    EXPECT_GT(reach, 0.5f);
    EXPECT_EQ(At(*picture, centre + mlVector3D(0.0f, 0.0f, 1.5f)), 0u);
    EXPECT_EQ(At(*picture, centre + mlVector3D(0.0f, 2.0f, 0.0f)), 0u);
    EXPECT_EQ(At(*picture, centre + mlVector3D(0.0f, -2.0f, 0.0f)), 0u);

    // The farthest ball alone: drawn at its own place in its faded tint, not across the ring.
    ASSERT_GE(farthest, 0);
    const auto& p = stem->GetParticleArray()[farthest];
    const mlVector3D at(p.m_position);
    const float tint = static_cast<float>(p.m_user & 0xFFu);
    const float fade = 0.75f * (1.0f - p.m_age) * (1.0f - p.m_age);
    KeepOnly(*stem, farthest);
    picture = Draw();
    const uint32_t pixel = At(*picture, at);
    EXPECT_NEAR(static_cast<float>(pixel & 0xFFu), tint * fade, 8.0f);
    EXPECT_NEAR(static_cast<float>(pixel >> 16 & 0xFFu), tint * fade, 8.0f);
    const mlVector3D across = centre * 2.0f - at;
    EXPECT_EQ(At(*picture, mlVector3D(across.x, across.y, at.z)), 0u);
    smoke.End();
}
