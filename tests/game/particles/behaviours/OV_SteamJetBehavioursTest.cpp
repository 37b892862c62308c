// The steam jets: the boiler steams' settings, the small steam's release time drawn at Begin, the
// flash with and without a free sprite, the tunnel's movement of emitter and particles, the velocity
// made of the three pulses and the jitter, the side direction of a jet along z, and the fade towards
// transparent grey.

#include "game/particles/behaviours/OV_SteamJetBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/effects/OV_Sprite.h"
#include "game/particles/OV_EmitterTranslation.h"
#include "game/particles/OV_ParticleFunctions.h"

#include <cmath>
#include <memory>

namespace
{

// Two globals outlive a test: the tunnel translation, which Update adds to the emitter and its
// particles, and the final colour of the fade. TearDown puts back zero and opaque white, so a
// moved tunnel or a grey fade can't leak into the next test.
class ovSteamJetBehavioursTest : public ovTest::BehaviourFixture
{
protected:
    void TearDown() override
    {
        g_ovMutantBossTunnelTranslation = mlVector3D(0.0f, 0.0f, 0.0f);
        g_ovParticleColorFunction_FadeToColor_FinalColor = spColor(1.0f, 1.0f, 1.0f, 1.0f);
        BehaviourFixture::TearDown();
    }
};

} // namespace

TEST_F(ovSteamJetBehavioursTest, BoilerSteamSettings)
{
    // The steam asks for a rotating stem and the small steam for a standard one, so each gets a
    // stem of its own type.
    ovParticleEmitterStem rotating(250, ovParticleEmitterType_Rotate);
    ovParticleEmitterStem plain(250);
    ovParticleEmitterBehaviour_BoilerExplosionSteam steam;
    ovParticleEmitterBehaviour_BoilerExplosionSmallSteam small;
    EXPECT_EQ(steam.Request().m_type, ovParticleEmitterType_Rotate);
    EXPECT_EQ(steam.Request().m_wantedCount, 250);
    EXPECT_EQ(small.Request().m_type, ovParticleEmitterType_Standard);
    steam.Begin(rotating, mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(1.0f, 0.0f, 0.0f));
    small.Begin(plain, mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    const struct
    {
        const char* name;
        const ovParticleEmitterStem& stem;
        // Life and rate are the reciprocals of the stem's age rate and release interval. Together
        // they fill the 250 particles: 2 s at 125 a second for the steam, 1 s at 250 a second for
        // the small one.
        float life, radius, delta, alpha, rate;
    } rows[] = {{"steam", rotating, 2.0f, 0.4f, 1.5f, 0.3f, 125.0f}, {"small", plain, 1.0f, 0.2f, 0.4f, 0.23f, 250.0f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_FLOAT_EQ(1.0f / row.stem.GetAgeRate(), row.life);
        EXPECT_FLOAT_EQ(row.stem.GetRadius(), row.radius);
        EXPECT_FLOAT_EQ(row.stem.GetRadiusDelta(), row.delta);
        EXPECT_FLOAT_EQ(row.stem.GetColor().a, row.alpha);
        EXPECT_FLOAT_EQ(1.0f / row.stem.GetReleaseInterval(), row.rate);
        EXPECT_EQ(row.stem.GetPixelBlend(), 2);
        EXPECT_EQ(row.stem.GetColorFunction(), ovParticleColorFunction_FadeToColor);
        EXPECT_EQ(TextureName(row.stem.GetTexture()), "unlitsmoothsmoke");
        EXPECT_EQ(row.stem.GetPosition().y, 2.0f);
        EXPECT_FALSE(row.stem.IsDisabled());
    }
    // This is five times pi, compared exactly, so the setting has to be the same float.
    EXPECT_EQ(rotating.Parameter(1).x, 15.707964f);
    EXPECT_EQ(rotating.GetReleaseVelocity().x, 1.0f);
    // Across a jet along x lies -y; a jet along z has no side.
    EXPECT_FLOAT_EQ(steam.m_sideDirection.y, -1.0f);
    // The side comes out as (y, -x, 0) of the direction, which is zero for a jet along z. It has
    // to stay exactly zero: dividing by its length would give NaN, and NaN fails these
    // comparisons.
    EXPECT_EQ(small.m_sideDirection.x, 0.0f);
    EXPECT_EQ(small.m_sideDirection.y, 0.0f);
    EXPECT_EQ(small.m_sideDirection.z, 0.0f);
    // With a phase step of 2 pi / 80 the pulse closes a full cycle after 80 advances.
    EXPECT_FLOAT_EQ(small.m_pulseUp.m_step, c_mlTwoPi / 80.0f);
    EXPECT_EQ(TextureName(steam.m_flash.m_texture), "lensflare");
}

TEST_F(ovSteamJetBehavioursTest, ASmallSteamReleasesForSixToEightSecondsDrawnAtBegin)
{
    float least = 10.0f;
    float most = 0.0f;
    for (uint32_t seed : {1u, 2u, 3u, 40u, 500u, 6000u})
    {
        SCOPED_TRACE(seed);
        m_random.Seed(seed);
        ovParticleEmitterStem stem(250);
        ovParticleEmitterBehaviour_BoilerExplosionSmallSteam small;
        // The copy is taken before Begin, which advances the real generator. Begin's first three
        // draws are thrown away here; the fourth sets the release time, so a draw of 0.25 gives
        // 6.5 s. Another draw added ahead of it in Begin would break this match.
        shRandomGenerator g = Copy();
        R(g);
        R(g);
        R(g);
        const float expected = 6.0f + 2.0f * R(g);
        small.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f));
        EXPECT_FLOAT_EQ(small.m_steamTime, expected);
        least = std::min(least, expected);
        most = std::max(most, expected);
        int steps = 0;
        // The limit of 300 steps makes a release that never stops fail the check below instead of
        // hanging the test.
        while (stem.IsReleaseEnabled() && steps < 300)
        {
            stem.Update();
            ++steps;
        }
        // Release can only stop on a whole step, so the count may miss the drawn time by up to one
        // step; the extra 1e-3 covers rounding.
        EXPECT_NEAR(static_cast<float>(steps) * c_step, expected, c_step + 1e-3f);
    }
    EXPECT_GE(least, 6.0f);
    EXPECT_LE(most, 8.0f);
}

TEST_F(ovSteamJetBehavioursTest, TheFlashNeedsAFreeSprite)
{
    // No sprite archive, then an archive with its one sprite lent, then a free sprite.
    for (int free = 0; free < 3; ++free)
    {
        SCOPED_TRACE(free);
        // Declared ahead of the stem and the steam, so the archive is destroyed after the
        // behaviour whose flash may hold one of its sprites.
        std::unique_ptr<ovSpriteArchive> sprites;
        ovSprite* taken = nullptr;
        if (free > 0)
            sprites = std::make_unique<ovSpriteArchive>(1);
        if (free == 1)
            taken = sprites->CaptureSprite();
        ovParticleEmitterStem stem(250, ovParticleEmitterType_Rotate);
        ovParticleEmitterBehaviour_BoilerExplosionSteam steam;
        steam.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f));
        for (int step = 0; step < 3; ++step)
            stem.Update();
        // The steam runs either way.
        EXPECT_GT(Alive(stem), 0);
        if (free == 2)
        {
            // The flash has taken the only sprite and is bound to it as its behaviour.
            EXPECT_TRUE(sprites->IsLent(0));
            EXPECT_EQ(sprites->GetSprite(0).GetBehaviour(), &steam.m_flash);
        }
        else if (free == 1)
        {
            EXPECT_NE(taken->GetBehaviour(), &steam.m_flash);
        }
        steam.End();
        // The sprite may still be lent here, to the test itself in the second case, and is handed
        // back before the archive goes.
        if (sprites != nullptr && sprites->IsLent(0))
            sprites->ReleaseSprite(&sprites->GetSprite(0));
    }
}

TEST_F(ovSteamJetBehavioursTest, TheTunnelCarriesTheEmitterAndEveryParticle)
{
    for (const mlVector3D& offset : {mlVector3D(1.0f, -2.0f, 0.5f), mlVector3D(0.0f, 0.0f, 0.0f)})
    {
        // Zeroed first, because the previous offset would otherwise move the emitter during the
        // five updates below and it would no longer stand at 3.
        g_ovMutantBossTunnelTranslation = mlVector3D(0.0f, 0.0f, 0.0f);
        ovParticleEmitterStem stem(250);
        ovParticleEmitterBehaviour_BoilerExplosionSmallSteam small;
        small.Begin(stem, mlVector3D(3.0f, 3.0f, 3.0f), mlVector3D(1.0f, 0.0f, 0.0f));
        for (int step = 0; step < 5; ++step)
            stem.Update();
        std::vector<mlVector3D> before;
        for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
            before.push_back(mlVector3D(stem.GetParticleArray()[i].m_position));
        g_ovMutantBossTunnelTranslation = offset;
        // The behaviour is updated directly, not through the stem, so the particles don't also age
        // or fly on. The offset is then the only change and can be compared exactly: x goes from 3
        // to 4, y from 3 to 1.
        small.Update();
        EXPECT_EQ(stem.GetPosition().x, 3.0f + offset.x);
        EXPECT_EQ(stem.GetPosition().y, 3.0f + offset.y);
        for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
        {
            EXPECT_EQ(stem.GetParticleArray()[i].m_position.x, before[static_cast<size_t>(i)].x + offset.x) << i;
            EXPECT_EQ(stem.GetParticleArray()[i].m_position.z, before[static_cast<size_t>(i)].z + offset.z) << i;
        }
    }
}

TEST_F(ovSteamJetBehavioursTest, ReleaseAddsThePulsesAndJittersAndTheSteamFadesToGrey)
{
    ovParticleEmitterStem stem(250);
    ovParticleEmitterBehaviour_BoilerExplosionSmallSteam small;
    small.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 1.0f, 0.0f));
    const mlVector3D side = small.m_sideDirection;
    EXPECT_FLOAT_EQ(side.x, 1.0f);
    for (int i = 0; i < 10; ++i)
    {
        // Copied anew in each pass, since Release advances the real generator. The draws run z, y,
        // x for the velocity and then z, y, x for the position.
        shRandomGenerator g = Copy();
        const float jz = -0.7f + 1.4f * R(g), jy = -0.7f + 1.4f * R(g), jx = -0.7f + 1.4f * R(g);
        const float qz = -0.2f + 0.4f * R(g), qy = -0.2f + 0.4f * R(g), qx = -0.2f + 0.4f * R(g);
        // Each pulse is mapped from -1..1 onto its range: a pulse of 0 gives 0 sideways and 17.5
        // along the jet, a pulse of 1 gives 1.2 and 20. They are read before Release, which must
        // use the same values. With the jet along y, the side pulse lands in x and the up pulse in
        // z.
        const float a = -1.2f + 2.4f * 0.5f * (1.0f + small.m_pulseSide());
        const float b = -1.2f + 2.4f * 0.5f * (1.0f + small.m_pulseUp());
        const float c = 15.0f + 5.0f * 0.5f * (1.0f + small.m_pulseAlong());
        ovParticleEmitterBehaviour::ParticleBase p = {};
        small.Release(p, nullptr, 0);
        EXPECT_NEAR(p.m_velocity.x, a + jx, 1e-4f);
        EXPECT_NEAR(p.m_velocity.y, c + jy, 1e-4f);
        EXPECT_NEAR(p.m_velocity.z, b + jz, 1e-4f);
        EXPECT_NEAR(p.m_position.x, qx, 1e-5f);
        EXPECT_NEAR(p.m_position.y, qy, 1e-5f);
        EXPECT_NEAR(p.m_position.z, qz, 1e-5f);
    }
    // Towards transparent grey at the end of life.
    small.PreRender();
    ovParticleEmitterBehaviour::ParticleBase old = {};
    // Age counts from 0 to 1 over a life, so this is a particle at its very end, where only the
    // final colour is left.
    old.m_age = 1.0f;
    const uint32_t colour = ovParticleColorFunction_FadeToColor(stem, old);
    EXPECT_EQ(colour >> 24, 0u);
    // 255 times 0.7 is about 178.5, cut to 178 and not rounded.
    EXPECT_EQ(colour & 0xFFu, static_cast<uint32_t>(static_cast<int>(255.0f * 0.7f)));
    // The steam rises and slows: 4 up, 3% off each step.
    old.m_age = 0.0f;
    old.m_velocity = mlVector3DPacked(10.0f, 0.0f, 0.0f);
    small.Tick(c_step, 0, 0, 1.0f, &old);
    EXPECT_NEAR(old.m_velocity.x, 9.7f, 1e-4f);
    // The rise is added before the 3% comes off, so the new upward speed is damped too.
    EXPECT_NEAR(old.m_velocity.z, 4.0f * c_step * 0.97f, 1e-5f);
}
