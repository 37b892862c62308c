// The super cannon's muzzle flare: its settings, the first update's backdated streaks, the fade-in,
// each streak's speed and spread by its slowness, and the shared step around its drawing.

#include "game/particles/behaviours/OV_SuperCannonFlareBehaviour.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/particles/OV_ParticleFunctions.h"

namespace superCannonFlareTest
{

using Particle = spxParticleEmitterBase::ParticleBase;
using Flare = ovParticleEmitterBehaviour_MechSuperCannonMuzzleFlare;

// The tests either run the flare on a real stem or call its methods directly. Random results are
// predicted from a copy of the shared generator, so the order of draws is part of what is checked.
class ovSuperCannonFlareBehaviourTest : public ovTest::BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        static const ovEmitterStemDistribution c_stems[] = {
            {300, 1, ovParticleEmitterType_Standard, nullptr}};
        // The flare asks for no fewer than 300 particles, so the archive holds one stem of that
        // size.
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
    }
    void TearDown() override
    {
        // The step is static and outlives a test, and the render test overwrites it, so it is put
        // back here.
        spxParticleEmitterBase::SetTimeStep(c_step);
        BehaviourFixture::TearDown();
    }
};

} // namespace superCannonFlareTest

using namespace superCannonFlareTest;

TEST_F(ovSuperCannonFlareBehaviourTest, TheFirstUpdateReleasesAbout133StreaksThatFadeInFor02Seconds)
{
    Flare flare;
    EXPECT_EQ(flare.Request().m_minimumCount, 300);
    EXPECT_EQ(flare.Request().m_wantedCount, 300);
    EXPECT_EQ(flare.Request().m_type, ovParticleEmitterType_Standard);
    EXPECT_EQ(TextureName(flare.m_texture), "tongue");
    EXPECT_EQ(flare.m_airResistance, 0.0f);
    ovParticleEmitterStem& stem = Stem(flare);
    // Disabled beforehand so that the IsDisabled check below shows Begin switching the stem on.
    stem.SetDisabled(true);
    flare.Begin(stem, mlVector3D(0.0f, 0.0f, 2.0f), mlVector3D(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), 0.75f);
    EXPECT_EQ(stem.GetReleaseVelocity().x, 15.0f);
    EXPECT_EQ(stem.GetRadius(), 0.3f);
    EXPECT_EQ(stem.GetRadiusDelta(), -0.1f);
    EXPECT_EQ(stem.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Streaks);
    EXPECT_EQ(stem.GetColor().a, 0.0f);
    EXPECT_EQ(stem.GetColor().b, 1.0f);
    EXPECT_EQ(stem.GetPixelBlend(), 10);
    EXPECT_EQ(stem.GetColorFunction(), ovParticleColorFunction_FadeAlpha);
    EXPECT_EQ(flare.m_airResistance, 0.25f);
    EXPECT_FALSE(stem.IsDisabled());

    // 0.1 s backdated plus one step at 1000 a second.
    stem.Update();
    // 0.1 s of backdate plus a step of 1/30 s is 0.1333 s, which at 1000 a second gives 133
    // streaks.
    EXPECT_NEAR(Alive(stem), 133, 1);
    const struct
    {
        int updates;
        float alpha;
        bool releasing;
    } rows[] = {{3, 0.125f, true}, {6, 0.25f, true}, {7, 0.25f, false}};
    // The first update has counted one step already.
    int done = 1;
    // The count of updates carries over between rows, so they must stay in ascending order. Alpha
    // climbs 1.25 a second: 0.125 after 0.1 s, 0.25 after 0.2 s, then it holds while release
    // stops.
    for (const auto& row : rows)
    {
        for (; done < row.updates; ++done)
            stem.Update();
        EXPECT_NEAR(stem.GetColor().a, row.alpha, 1e-5f) << row.updates;
        EXPECT_EQ(stem.IsReleaseEnabled(), row.releasing) << row.updates;
    }
    // The ring of 300 holds every streak released in 0.2 s and the backdate.
    EXPECT_LE(Alive(stem), 300);
    // Streaks live 0.75 s, so none has died yet: 0.1 s of backdate and 0.2 s of release make about
    // 300.
    EXPECT_GE(Alive(stem), 290);
    flare.End();
}

TEST_F(ovSuperCannonFlareBehaviourTest, SlowStreaksAreSpreadFastOnesStraight)
{
    Flare flare;
    ovParticleEmitterStem& stem = Stem(flare);
    const mlVector3D muzzle(0.0f, 0.0f, 2.0f);
    flare.Begin(stem, muzzle, mlVector3D(1.0f, 0.0f, 0.0f));
    for (int n = 0; n < 30; ++n)
    {
        shRandomGenerator g = Copy();
        const float slowness = R(g);
        // The jitter half-width grows with slowness. At 0.4 it is 2 and the forward speed is 15 *
        // (0.25 + 0.45) = 10.5; at 0 the streak flies straight at 15.
        const float w = 5.0f * slowness;
        const float jz = -w + 2.0f * w * R(g);
        const float jy = -w + 2.0f * w * R(g);
        const float jx = -w + 2.0f * w * R(g);
        const float pz = -0.25f + 0.5f * R(g);
        // This draw is not compared, but it must be taken or the x offset would be read from the
        // wrong number.
        R(g);
        const float px = -0.25f + 0.5f * R(g);
        Particle p{};
        flare.Release(p, nullptr, 0);
        // Equal states show that Release took the same seven draws.
        EXPECT_EQ(State(), g.GetState());
        EXPECT_NEAR(p.m_velocity.x, 15.0f * (0.25f + 0.75f * (1.0f - slowness)) + jx, 1e-4f);
        EXPECT_NEAR(p.m_velocity.y, jy, 1e-5f);
        EXPECT_NEAR(p.m_velocity.z, jz, 1e-5f);
        EXPECT_NEAR(p.m_position.x, px, 1e-6f);
        EXPECT_NEAR(p.m_position.z, 2.0f + pz, 1e-6f);
    }
    flare.End();
}

TEST_F(ovSuperCannonFlareBehaviourTest, AfterPostRenderTheSharedStepIsTheGamesAgain)
{
    Flare flare;
    for (float before : {1.0f / 30.0f, 0.5f, 0.0f})
    {
        spxParticleEmitterBase::SetTimeStep(before);
        flare.PreRender();
        EXPECT_FLOAT_EQ(spxEffectBase::s_timeStep, 4.0f * c_step);
        flare.PostRender();
        // PostRender sets the game's step instead of restoring the earlier one: 0.5 becomes 4/30
        // while drawing, then 1/30.
        EXPECT_EQ(spxEffectBase::s_timeStep, c_step) << before;
    }
}
