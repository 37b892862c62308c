// A smoulder's plume drawn through the console device: every ball in the grey of its own user word,
// equal in red, green and blue, at the smoulder vertex function's alpha.

#include "game/particles/behaviours/OV_SmolderBehaviour.h"

#include "tests/game/particles/behaviours/OV_BehaviourDrawingFixture.h"

#include <algorithm>
#include <cstdlib>

namespace smolderBehaviourDrawingTest
{

class ovParticleEmitterBehaviour_SmolderDrawingTest : public ovTest::BehaviourDrawingFixture
{
protected:
    void SetUp() override
    {
        BehaviourDrawingFixture::SetUp();
        static const ovEmitterStemDistribution c_stems[] = {{40, 1, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
    }
    // The vertex function's alpha over black: the grey times trunc(255 x 0.35 x min(0.5, 1 - x^2)) / 255.
    static float Expected(const spxParticleEmitterBase::ParticleBase& p)
    {
        const float x = 2.0f * (p.m_age - 0.5f);
        const float w = std::min(0.5f, 1.0f - x * x);
        const float alpha = static_cast<float>(static_cast<int>(255.0f * 0.35f * w)) / 255.0f;
        return static_cast<float>(p.m_user & 0xFFu) * alpha;
    }
};

} // namespace smolderBehaviourDrawingTest

using namespace smolderBehaviourDrawingTest;

TEST_F(ovParticleEmitterBehaviour_SmolderDrawingTest, ThePlumeIsDrawnInItsPerParticleGreys)
{
    ovParticleEmitterBehaviour_Smolder smolder;
    ovParticleEmitterStem* stem = m_stems->FindStem(smolder.Request());
    ASSERT_NE(stem, nullptr);
    smolder.Begin(*stem, mlVector3D(0.0f, 0.0f, -1.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    for (int step = 0; step < 24; ++step)
        stem->Update();
    // The darkest and the lightest live balls, each drawn alone.
    int darkest = -1, lightest = -1;
    for (int i = 0; i < stem->GetEnabledParticleCount(); ++i)
    {
        const auto& p = stem->GetParticleArray()[i];
        if (p.m_age >= 1.0f)
            continue;
        const uint32_t grey = p.m_user & 0xFFu;
        if (darkest < 0 || grey < (stem->GetParticleArray()[darkest].m_user & 0xFFu))
            darkest = i;
        if (lightest < 0 || grey > (stem->GetParticleArray()[lightest].m_user & 0xFFu))
            lightest = i;
    }
    ASSERT_TRUE(darkest >= 0 && lightest >= 0);
    ASSERT_GT((stem->GetParticleArray()[lightest].m_user & 0xFFu) - (stem->GetParticleArray()[darkest].m_user & 0xFFu),
              100u);
    const spxParticleEmitterBase::ParticleBase saved[2] = {stem->GetParticleArray()[darkest],
                                                           stem->GetParticleArray()[lightest]};
    const int kept[2] = {darkest, lightest};
    float drawn[2] = {};
    for (int k = 0; k < 2; ++k)
    {
        SCOPED_TRACE(k);
        for (int i = 0; i < 2; ++i)
            stem->GetParticleArray()[kept[i]] = saved[i];
        KeepOnly(*stem, kept[k]);
        auto picture = Draw();
        const uint32_t pixel = At(*picture, mlVector3D(saved[k].m_position));
        const int red = static_cast<int>(pixel >> 16 & 0xFFu);
        const int green = static_cast<int>(pixel >> 8 & 0xFFu);
        const int blue = static_cast<int>(pixel & 0xFFu);
        EXPECT_LE(std::abs(red - green), 1);
        EXPECT_LE(std::abs(green - blue), 1);
        EXPECT_NEAR(static_cast<float>(blue), Expected(saved[k]), 3.0f);
        drawn[k] = static_cast<float>(blue);
    }
    EXPECT_GT(drawn[1], drawn[0] + 10.0f);
    smolder.End();
}
