// The Riduri muzzle fire: its Begin settings, its one update of release, every streak without x
// velocity whatever the flare passes, and the oldest slots reused when an update releases more than
// the stem holds.

#include "game/particles/behaviours/OV_RiduriFireBehaviour.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/particles/OV_ParticleFunctions.h"

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;

class ovRiduriFireBehaviourTest : public ovTest::BehaviourFixture
{
protected:
    void TearDown() override
    {
        spxParticleEmitterBase::SetTimeStep(c_step);
        BehaviourFixture::TearDown();
    }

    ovParticleEmitterBehaviour_RiduriFire m_fire;
};

} // namespace

TEST_F(ovRiduriFireBehaviourTest, BeginSettingsAndOneUpdateOfRelease)
{
    EXPECT_EQ(TextureName(m_fire.m_texture), "weapons/GenericGFX/RiduriFlareEvent");
    ovParticleEmitterStem& stem = Stem(m_fire);
    m_fire.Begin(stem, mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(4.0f, 0.0f, 0.0f), spColor(0.2f, 0.4f, 1.0f, 0.8f));
    EXPECT_EQ(stem.GetEnabledParticleCount(), 20);
    EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), 600.0f);
    EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), 0.28f);
    EXPECT_EQ(stem.GetReleaseVelocity().x, 4.0f);
    EXPECT_EQ(stem.GetRadius(), 0.2f);
    EXPECT_EQ(stem.GetRadiusDelta(), -0.05f);
    EXPECT_EQ(stem.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Streaks);
    EXPECT_EQ(stem.GetPosition().y, 2.0f);
    EXPECT_EQ(stem.GetColor().b, 1.0f);
    EXPECT_EQ(stem.GetColor().a, 0.8f);
    EXPECT_EQ(stem.GetPixelBlend(), 10);
    EXPECT_EQ(stem.GetColorFunction(), &ovParticleColorFunction_FadeToBlackUpsideDownParabola);
    EXPECT_EQ(stem.GetTexture(), m_fire.m_texture);
    EXPECT_TRUE(stem.IsReleaseEnabled());
    EXPECT_FALSE(stem.IsDisabled());
    EXPECT_EQ(m_fire.m_framesLeft, 2);

    // 600 a second for one step of 1/30 s; the second update stops release before its step.
    stem.Update();
    EXPECT_TRUE(stem.IsReleaseEnabled());
    EXPECT_EQ(Alive(stem), 20);
    stem.Update();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    EXPECT_EQ(m_fire.m_framesLeft, 0);
    for (int update = 0; update < 10 && m_fire.CheckActive(); ++update)
        stem.Update();
    EXPECT_FALSE(m_fire.CheckActive());
}

TEST_F(ovRiduriFireBehaviourTest, EveryStreakHasNoXVelocityWhateverTheFlarePasses)
{
    const mlVector3D velocities[] = {mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(-5.0f, 3.0f, 2.0f),
                                     mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1e6f, -1e6f, 7.0f)};
    for (const mlVector3D& velocity : velocities)
    {
        ovParticleEmitterStem& stem = Stem(m_fire);
        m_fire.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), velocity, spColor(1.0f, 1.0f, 1.0f, 1.0f));
        shRandomGenerator g = Copy();
        const float z = -3.0f + 6.0f * R(g), y = -3.0f + 6.0f * R(g);
        Particle p{};
        m_fire.Release(p, nullptr, 0);
        EXPECT_EQ(p.m_velocity.x, 0.0f);
        EXPECT_FLOAT_EQ(p.m_velocity.y, y);
        EXPECT_FLOAT_EQ(p.m_velocity.z, z);
        EXPECT_EQ(State(), g.GetState());
        stem.Update();
        for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
        {
            const Particle& q = stem.GetParticleArray()[i];
            EXPECT_EQ(q.m_velocity.x, 0.0f) << i;
            EXPECT_EQ(q.m_position.x, 0.0f) << i;
            EXPECT_LE(std::abs(q.m_velocity.y), 3.0f);
            EXPECT_LE(std::abs(q.m_velocity.z), 3.0f);
        }
        m_fire.End();
    }
}

TEST_F(ovRiduriFireBehaviourTest, MoreReleasesThanSlotsInAnUpdateReuseTheOldest)
{
    // A long step of 1/20 s: 30 releases into 20 slots.
    spxParticleEmitterBase::SetTimeStep(1.0f / 20.0f);
    ovParticleEmitterStem& stem = Stem(m_fire);
    m_fire.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f), spColor(1.0f, 1.0f, 1.0f, 1.0f));
    stem.Update();
    const int index = stem.GetReleaseIndex();
    EXPECT_GE(index, 10);
    EXPECT_LE(index, 11);
    EXPECT_EQ(Alive(stem), 20);
    // The second pass went over the oldest slots from 0 on: they hold the newest sparks, each younger
    // than the one before it and than every spark of the first pass left in the slots after them.
    const Particle* p = stem.GetParticleArray();
    for (int i = 1; i < index; ++i)
        EXPECT_LT(p[i].m_age, p[i - 1].m_age) << i;
    for (int i = index; i < 20; ++i)
        EXPECT_GT(p[i].m_age, p[0].m_age) << i;
    for (int i = index + 1; i < 20; ++i)
        EXPECT_LT(p[i].m_age, p[i - 1].m_age) << i;
    m_fire.End();
}
