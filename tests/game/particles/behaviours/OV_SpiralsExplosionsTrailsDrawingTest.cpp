// Drawn through the console device: the super cannon's flare streaks four steps of motion long where
// their particles project, the shared step given back after them; a circle smoke fading in, fainter at
// 0.375 s than from 0.75 s on.

#include "game/particles/behaviours/OV_PointSourceSmokeBehaviours.h"
#include "game/particles/behaviours/OV_SuperCannonFlareBehaviour.h"

#include "tests/game/particles/behaviours/OV_BehaviourDrawingFixture.h"

#include <algorithm>
#include <cmath>

namespace spiralsExplosionsTrailsDrawingTest
{

using Particle = spxParticleEmitterBase::ParticleBase;

class ovSpiralsExplosionsTrailsDrawingTest : public ovTest::BehaviourDrawingFixture
{
protected:
    void SetUp() override
    {
        BehaviourDrawingFixture::SetUp();
        static const ovEmitterStemDistribution c_table[] = {
            {50, 1, ovParticleEmitterType_Standard, nullptr},
            {300, 1, ovParticleEmitterType_Standard, nullptr}};
        m_stems.reset();
        m_stems = std::make_unique<ovParticleGroupArchive>(c_table, 2);
    }
    void TearDown() override
    {
        ovGame::SetStepTime(c_step);
        spxParticleEmitterBase::SetTimeStep(c_step);
        BehaviourDrawingFixture::TearDown();
    }
    bool Lit(const gsPicture& picture, const mlVector3D& world) const { return At(picture, world) != 0u; }
    // The brightest channel sum within two pixels of where the point projects.
    int Brightness(const gsPicture& picture, const mlVector3D& world) const
    {
        float x = 0.0f, y = 0.0f;
        if (!Screen(world, x, y))
            return 0;
        int best = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
            {
                const uint32_t pixel = picture.At(static_cast<int>(x) + dx, static_cast<int>(y) + dy);
                best = std::max(best,
                                static_cast<int>((pixel & 255) + (pixel >> 8 & 255) + (pixel >> 16 & 255)));
            }
        return best;
    }
};

} // namespace spiralsExplosionsTrailsDrawingTest

using namespace spiralsExplosionsTrailsDrawingTest;

TEST_F(ovSpiralsExplosionsTrailsDrawingTest, FlareStreaksAreFourStepsOfMotionLong)
{
    // Far enough back to see the whole streak.
    m_camera->SetPosition(mlVector3D(-12.0f, 0.0f, 0.0f));
    ovParticleEmitterBehaviour_MechSuperCannonMuzzleFlare flare;
    ovParticleEmitterStem* stem = m_stems->FindStem(flare.Request());
    ASSERT_NE(stem, nullptr);
    flare.Begin(*stem, mlVector3D(0.0f, -1.0f, 0.0f), mlVector3D(0.0f, 1.0f, 0.0f));
    // The first update's streaks, drawn at full alpha so that their whole length shows.
    stem->Update();
    stem->SetColor(spColor(0.2f, 0.2f, 1.0f, 1.0f));
    // The fastest streak alone.
    int kept = -1;
    float fastest = 0.0f;
    for (int i = 0; i < stem->GetEnabledParticleCount(); ++i)
    {
        const Particle& p = stem->GetParticleArray()[i];
        const float speed = mlVector3D(p.m_velocity).Magnitude();
        if (p.m_age < 0.5f && speed > fastest)
        {
            fastest = speed;
            kept = i;
        }
    }
    ASSERT_GE(kept, 0);
    ASSERT_GT(fastest, 5.0f);
    KeepOnly(*stem, kept);
    spxParticleEmitterBase::SetTimeStep(c_step);
    auto picture = Draw();
    EXPECT_EQ(spxEffectBase::s_timeStep, c_step);

    const Particle& p = stem->GetParticleArray()[kept];
    const mlVector3D centre(p.m_position);
    const mlVector3D eye(-12.0f, 0.0f, 0.0f);
    mlVector3D e = centre - eye;
    e.Normalise();
    // The streak's half length across the view: the motion of four steps, plus the radius.
    const mlVector3D d = mlVector3D(p.m_velocity) * (4.0f * c_step);
    const mlVector3D across = d - e * (d * e);
    const mlVector3D unit = across * (1.0f / across.Magnitude());
    const float radius = stem->GetRadiusFunction()(*stem, p);
    const float half = across.Magnitude() + radius;
    SCOPED_TRACE(::testing::Message() << "half length " << half << " radius " << radius);
    EXPECT_TRUE(Lit(*picture, centre));
    for (float f : {0.5f, 0.9f})
    {
        EXPECT_TRUE(Lit(*picture, centre + unit * (half * f))) << f;
        EXPECT_TRUE(Lit(*picture, centre - unit * (half * f))) << f;
    }
    // Nothing beyond its ends, and a streak of one step would have ended well before them.
    EXPECT_FALSE(Lit(*picture, centre + unit * (half + 0.4f)));
    EXPECT_FALSE(Lit(*picture, centre - unit * (half + 0.4f)));
    EXPECT_LT(across.Magnitude() * 0.25f + radius, half * 0.5f);
    flare.End();
}

TEST_F(ovSpiralsExplosionsTrailsDrawingTest, CircleSmokeFadeInIsFainterAtThreeEighthsOfASecondThanAtOne)
{
    // Steps of 1/40 s, so that 0.375 s and 1 s are whole updates.
    const float step = 1.0f / 40.0f;
    ovGame::SetStepTime(step);
    spxParticleEmitterBase::SetTimeStep(step);
    ovParticleEmitterBehaviour_CircleSmokeFadeIn smoke;
    ovParticleEmitterStem* stem = m_stems->FindStem(smoke.Request());
    ASSERT_NE(stem, nullptr);
    // As its starters begin it: the circle smoke's start, then alpha 0 and the time 0.
    smoke.Begin(*stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f));
    stem->SetColor(spColor(1.0f, 1.0f, 1.0f, 0.0f));
    smoke.m_elapsed = 0.0f;
    int updates = 0;
    int brightness[2] = {0, 0};
    Particle sample{};
    const struct
    {
        int updates;
        float alpha;
    } rows[] = {{15, 0.1f}, {40, 0.4f}};
    for (int k = 0; k < 2; ++k)
    {
        for (; updates < rows[k].updates; ++updates)
            stem->Update();
        ASSERT_NEAR(stem->GetColor().a, rows[k].alpha, 1e-4f);
        // One puff alone, the same puff both times: at the centre, a fifth of its life old.
        const int kept = Youngest(*stem);
        ASSERT_GE(kept, 0);
        KeepOnly(*stem, kept);
        Particle& p = stem->GetParticleArray()[kept];
        if (k == 0)
        {
            p.m_position = mlVector3DPacked(mlVector3D(0.0f, 0.0f, 0.0f));
            p.m_age = 0.2f;
            sample = p;
        }
        else
            p = sample;
        auto picture = Draw();
        brightness[k] = Brightness(*picture, mlVector3D(0.0f, 0.0f, 0.0f));
        // Nothing far from it.
        EXPECT_EQ(At(*picture, mlVector3D(0.0f, 1.8f, 1.8f)), 0u);
    }
    SCOPED_TRACE(::testing::Message() << brightness[0] << " then " << brightness[1]);
    EXPECT_GT(brightness[0], 0);
    EXPECT_GT(brightness[1], brightness[0]);
    // The alpha quadruples from 0.1 to 0.4.
    EXPECT_NEAR(static_cast<float>(brightness[0]) / static_cast<float>(brightness[1]), 0.25f, 0.08f);
    smoke.End();
}
