// Explosion arms drawn by the world-space group through a scene display, the console device and the GS
// model: a boiler explosion half a second after its start (the steam ball and the smoke of its eight
// arms where they project) and the smokey grenade's arms bending down as they fall.

#include "game/particles/behaviours/OV_BoilerExplosionBehaviours.h"
#include "game/particles/behaviours/OV_SmokeyGrenadeBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourDrawingFixture.h"

#include "support/ML_Scalar.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

class ovExplosionArmsDrawingTest : public ovTest::BehaviourDrawingFixture
{
protected:
    void SetUp() override
    {
        BehaviourDrawingFixture::SetUp();
        m_stems.reset();
        static const ovEmitterStemDistribution c_table[] = {{250, 9, ovParticleEmitterType_Gemini, nullptr},
                                                            {100, 2, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_table, 2);
        m_camera->SetPosition(mlVector3D(-14.0f, 0.0f, 0.0f));
    }

    // The brightest grey level (red, green and blue summed) within a few pixels of a world point.
    int Brightest(const gsPicture& picture, const mlVector3D& world, int reach = 3) const
    {
        float x = 0.0f, y = 0.0f;
        if (!Screen(world, x, y))
            return 0;
        int best = 0;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
            {
                const uint32_t rgb = picture.At(static_cast<int>(x) + dx, static_cast<int>(y) + dy) & 0xFFFFFFu;
                best = std::max(best, static_cast<int>((rgb & 0xFFu) + (rgb >> 8 & 0xFFu) + (rgb >> 16 & 0xFFu)));
            }
        return best;
    }
};

} // namespace

TEST_F(ovExplosionArmsDrawingTest, ABoilerExplosionHalfASecondOnShowsItsSteamAndEachArmsSmoke)
{
    ovParticleEmitterBehaviour_BoilerSteamExplosion steam;
    std::vector<std::unique_ptr<ovParticleEmitterBehaviour_BoilerExplosionArm>> arms;
    ovParticleEmitterStem* steamStem = m_stems->FindStem(steam.Request());
    ASSERT_NE(steamStem, nullptr);
    steam.Begin(*steamStem, mlVector3D(0.0f, 0.0f, 0.0f));
    // Eight arms across the view, 45 degrees apart, at 9 units a second.
    for (int k = 0; k < 8; ++k)
    {
        const float a = c_mlTwoPi * static_cast<float>(k) / 8.0f;
        arms.push_back(std::make_unique<ovParticleEmitterBehaviour_BoilerExplosionArm>());
        ovParticleEmitterStem* stem = m_stems->FindStem(arms.back()->Request());
        ASSERT_NE(stem, nullptr);
        arms.back()->Begin(*stem, mlVector3D(0.0f, 0.0f, 0.0f),
                           mlVector3D(0.0f, 9.0f * std::cos(a), 9.0f * std::sin(a)));
    }
    for (int step = 0; step < 15; ++step)
        spxEffectManager::Update(c_step);
    auto picture = Draw();
    // The steam ball at the centre.
    EXPECT_GT(Brightest(*picture, mlVector3D(0.0f, 0.0f, 0.0f)), 150);
    // Each arm's smoke where its body has flown, about four units out, and along the way.
    for (const auto& arm : arms)
    {
        const mlVector3D at = arm->m_body.GetPosition();
        EXPECT_GT(at.Magnitude(), 3.0f);
        EXPECT_GT(Brightest(*picture, at), 60) << at.y << " " << at.z;
        EXPECT_GT(Brightest(*picture, at * 0.6f), 60) << at.y << " " << at.z;
    }
    // Between two neighbouring arms, beyond the ball, nothing.
    const float between = c_mlTwoPi / 16.0f;
    EXPECT_EQ(Brightest(*picture, mlVector3D(0.0f, 4.0f * std::cos(between), 4.0f * std::sin(between)), 1), 0);
    EXPECT_EQ(Brightest(*picture, mlVector3D(0.0f, 0.0f, 9.0f), 1), 0);
    steam.End();
    for (const auto& arm : arms)
        arm->End();
}

TEST_F(ovExplosionArmsDrawingTest, SmokeyGrenadeArmsBendDownwards)
{
    const mlVector3D start(0.0f, 0.0f, 3.0f);
    ovParticleEmitterBehaviour_SmokeyExplosionArm left;
    ovParticleEmitterBehaviour_SmokeyExplosionArm right;
    // Each stem handed to its arm at once: an idle stem is lent again.
    ovParticleEmitterStem* leftStem = m_stems->FindStem(left.Request());
    ASSERT_NE(leftStem, nullptr);
    left.Begin(*leftStem, start, mlVector3D(0.0f, -15.0f, 0.0f), nullptr);
    ovParticleEmitterStem* rightStem = m_stems->FindStem(right.Request());
    ASSERT_NE(rightStem, nullptr);
    right.Begin(*rightStem, start, mlVector3D(0.0f, 15.0f, 0.0f), nullptr);
    // Brighter smoke for the picture; the arms' own alpha of 0.125 is faint.
    leftStem->SetColor(spColor(1.0f, 1.0f, 1.0f, 1.0f));
    rightStem->SetColor(spColor(1.0f, 1.0f, 1.0f, 1.0f));
    // Half a second: the last step of release.
    for (int step = 0; step < 15; ++step)
        spxEffectManager::Update(c_step);
    auto picture = Draw();
    for (const auto* arm : {&left, &right})
    {
        const mlVector3D at = arm->m_body.GetPosition();
        SCOPED_TRACE(at.y);
        // Fallen well below the height it was thrown at, and the smoke drawn down there.
        EXPECT_LT(at.z, start.z - 0.6f);
        EXPECT_GT(std::fabs(at.y), 2.5f);
        EXPECT_GT(Brightest(*picture, at), 60);
        // Nothing at the launch height above it: the path bends down.
        EXPECT_EQ(Brightest(*picture, mlVector3D(0.0f, at.y, start.z + 0.1f), 1), 0);
        // Near the start the path is still at the launch height.
        EXPECT_GT(Brightest(*picture, mlVector3D(0.0f, at.y * 0.2f, start.z), 2), 60);
    }
    left.End();
    right.End();
}
