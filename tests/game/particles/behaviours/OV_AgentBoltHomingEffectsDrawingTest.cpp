// A bolt world impact drawn through the console device: its streaks where their particles project,
// darkening towards black with age as the upside-down parabola says.

#include "game/particles/behaviours/OV_AgentBoltHomingEffects.h"

#include "tests/game/particles/behaviours/OV_BehaviourDrawingFixture.h"

namespace
{

class ovAgentBoltHomingEffectsDrawingTest : public ovTest::BehaviourDrawingFixture
{
protected:
    // The red of a lone white streak of that age: 255 (1 - t^2), added over black.
    static float Expected(float age) { return 255.0f * (1.0f - age * age); }
};

} // namespace

TEST_F(ovAgentBoltHomingEffectsDrawingTest, ImpactStreaksDrawWhereTheyProjectAndDarkenWithAge)
{
    ovParticleEmitterBehaviour_QuinBoltWorldImpact impact;
    ovParticleEmitterStem* stem = m_stems->FindStem(impact.Request());
    ASSERT_NE(stem, nullptr);
    impact.Begin(*stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f));
    stem->Update();

    // Every streak of the burst lights its own place; nothing far from the hit.
    auto picture = Draw();
    int lit = 0;
    for (int i = 0; i < stem->GetEnabledParticleCount(); ++i)
    {
        const spxParticleEmitterBase::ParticleBase& p = stem->GetParticleArray()[i];
        ASSERT_LT(p.m_age, 1.0f);
        lit += (At(*picture, mlVector3D(p.m_position)) & 255) > 0x80 ? 1 : 0;
    }
    EXPECT_EQ(lit, 20);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 1.5f, 1.5f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, -1.5f, -1.5f)), 0u);

    // One streak alone, young and then old: white fading to black, never transparent.
    const int kept = 0;
    KeepOnly(*stem, kept);
    float previous = 256.0f;
    for (int draw = 0; draw < 3; ++draw)
    {
        picture = Draw();
        const spxParticleEmitterBase::ParticleBase& p = stem->GetParticleArray()[kept];
        const uint32_t pixel = At(*picture, mlVector3D(p.m_position));
        const float red = static_cast<float>(pixel & 255);
        SCOPED_TRACE(::testing::Message() << "age " << p.m_age << " pixel " << std::hex << pixel);
        EXPECT_NEAR(red, Expected(p.m_age), 8.0f);
        EXPECT_NEAR(static_cast<float>(pixel >> 8 & 255), red, 2.0f);
        EXPECT_NEAR(static_cast<float>(pixel >> 16 & 255), red, 2.0f);
        EXPECT_LT(red, previous);
        previous = red;
        for (int step = 0; step < 3; ++step)
            stem->Update();
    }
    impact.End();
}
