// The little Zazadi's melee hit effects, started as its weapon starts them: settings, the orb fading on
// its shell until it ends itself at 1.5 s, an arm's flight and colour, and sparks that start a ninth of
// a second along their path.

#include "game/particles/behaviours/OV_LilZazadiExplosionBehaviours.h"

#include "tests/game/particles/behaviours/OV_BossEffectFixture.h"

#include "game/particles/OV_ParticleFunctions.h"

#include <cmath>

namespace
{

using ovLilZazadiExplosionBehavioursTest = ovTest::BossEffectFixture;

} // namespace

// Starts all five effects at one point and reads their settings back from behaviour and stem
// before any update runs, so what is compared is the state that starting alone leaves behind.
TEST_F(ovLilZazadiExplosionBehavioursTest, TheFamilysSettings)
{
    const mlVector3D at(1.0f, 2.0f, 3.0f);
    auto& orb = Start<ovParticleEmitterBehaviour_LilZazadiExplosion2Orb>(E::EventType_LilZazadiExplosion2Orb, at);
    auto& ring = Start<ovParticleEmitterBehaviour_LilZazadiExplosion2Ring>(E::EventType_LilZazadiExplosion2Ring, at);
    auto& arm = Start<ovParticleEmitterBehaviour_LilZazadiExplosionArm>(E::EventType_LilZazadiExplosionArm, at,
                                                                        mlVector3D(0.0f, 0.0f, 2.125f), nullptr);
    auto& halo = Start<ovParticleEmitterBehaviour_LilZazadiExplosionHaloParticles>(
        E::EventType_LilZazadiExplosionHaloParticles, at);
    auto& sparks = Start<ovParticleEmitterBehaviour_LilZazadiExplosionSparks>(E::EventType_LilZazadiExplosionSparks,
                                                                             at);
    // One row per effect, checked by the same loop. In the four releasing rows the delta is the
    // radius negated, so the two sum to 0; the orb's delta is 0.
    const struct
    {
        const char* name;
        const ovParticleEmitterBehaviour& behaviour;
        int count;
        float life, rate, radius, delta;
        spColor colour;
        spxParticleEmitterBase::ColorFunction function;
        spxParticleEmitterBase::RenderStyle style;
        bool releasing;
        const char* texture;
    } rows[] = {
        {"166", orb, 50, 10000.0f, 100.0f, 0.25f, 0.0f, spColor(0.3f, 0.8f, 1.0f, 0.55f),
         spxParticleEmitterBase::ColorFunction_Default, spxParticleEmitterBase::RenderStyle_Balls, false, "(none)"},
        {"167", ring, 250, 0.75f, 1000.0f, 0.375f, -0.375f, spColor(0.2f, 0.8f, 1.0f, 0.15f),
         spxParticleEmitterBase::ColorFunction_Default, spxParticleEmitterBase::RenderStyle_Balls, true,
         "haloparticle"},
        {"168", arm, 100, 1.0f, 100.0f, 0.2f, -0.2f, spColor(1.0f, 0.35f, 0.15f, 0.25f),
         spxParticleEmitterBase::ColorFunction_Default, spxParticleEmitterBase::RenderStyle_Balls, true, "(none)"},
        {"169", halo, 250, 0.5f, 500.0f, 0.25f, -0.25f, spColor(1.0f, 0.55f, 0.4f, 0.5f),
         spxParticleEmitterBase::ColorFunction_Default, spxParticleEmitterBase::RenderStyle_Balls, true,
         "haloparticle"},
        {"170", sparks, 100, 0.5f, 400.0f, 0.05f, -0.05f, spColor(1.0f, 0.55f, 0.4f, 1.0f),
         ovParticleColorFunction_FadeAlpha, spxParticleEmitterBase::RenderStyle_Streaks, true, "zazadistreakspark"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const ovParticleEmitterStem& stem = *row.behaviour.GetStem();
        EXPECT_EQ(row.behaviour.Request().m_minimumCount, row.count);
        EXPECT_EQ(row.behaviour.Request().m_wantedCount, row.count);
        EXPECT_EQ(stem.GetType(), ovParticleEmitterType_Standard);
        // The stem holds an age rate, the reciprocal of a life in seconds. The orb's life of 10000
        // s means its particles pass only 0.00015 of it in the orb's 1.5 s, so they can't age out
        // before the orb ends.
        EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), row.life);
        // The orb has release switched off once started, so its rate in the table is not compared.
        if (row.releasing)
        {
            // The tolerance scales with the rate because the reciprocal of a small interval
            // magnifies rounding: 1000 a second may be off by 0.01, 100 by 0.001.
            EXPECT_NEAR(1.0f / stem.GetReleaseInterval(), row.rate, row.rate * 1e-5f);
        }
        EXPECT_FLOAT_EQ(stem.GetRadius(), row.radius);
        EXPECT_FLOAT_EQ(stem.GetRadiusDelta(), row.delta);
        // The arm and the halo show their settled colours here, as starting does not apply the
        // fade from white; that first shows after a stem update.
        EXPECT_EQ(stem.GetColor().a, row.colour.a);
        EXPECT_EQ(stem.GetColor().r, row.colour.r);
        EXPECT_EQ(stem.GetColor().g, row.colour.g);
        EXPECT_EQ(stem.GetColor().b, row.colour.b);
        EXPECT_EQ(stem.GetColorFunction(), row.function);
        EXPECT_EQ(stem.GetRenderStyle(), row.style);
        EXPECT_EQ(stem.GetPixelBlend(), 10);
        EXPECT_EQ(stem.GetPosition().z, 3.0f);
        // Only x is compared. It is 0 for the arm as well, since its launch velocity points
        // straight up.
        EXPECT_EQ(stem.GetReleaseVelocity().x, 0.0f);
        EXPECT_EQ(stem.IsReleaseEnabled(), row.releasing);
        EXPECT_FALSE(stem.IsDisabled());
        EXPECT_EQ(TextureName(stem.GetTexture()), row.texture);
    }
    EXPECT_EQ(orb.m_duration, 1.5f);
    EXPECT_EQ(orb.m_orbRadius, 0.35f);
    // All 50 are alive with no update run, so the start itself releases the whole set.
    EXPECT_EQ(Alive(*orb.GetStem()), 50);
    EXPECT_EQ(ring.m_ringAxisA.y, 1.0f);
    EXPECT_EQ(ring.m_ringAxisB.z, 1.0f);
    EXPECT_EQ(arm.m_velocityFactor, 0.3f);
    EXPECT_EQ(arm.m_velocityJitter, 0.5f);
    EXPECT_EQ(arm.m_positionJitter, 0.0f);
    EXPECT_EQ(arm.m_airResistance, 0.02f);
    EXPECT_EQ(arm.m_duration, 0.5f);
    // The body takes the launch velocity whole, not scaled by the velocity factor of 0.3.
    EXPECT_EQ(arm.m_body.GetVelocity().z, 2.125f);
    EXPECT_EQ(arm.m_body.GetPosition().z, 3.0f);
    EXPECT_EQ(sparks.m_speedMin, 3.0f);
    EXPECT_EQ(sparks.m_speedMax, 4.5f);
    EXPECT_EQ(halo.m_boxMax.x, 0.125f);
}

TEST_F(ovLilZazadiExplosionBehavioursTest, TheOrbFadesOnItsShellToNothingAtOneAndAHalfSecondsThenEnds)
{
    const mlVector3D at(0.0f, 0.0f, 1.0f);
    auto& orb = Start<ovParticleEmitterBehaviour_LilZazadiExplosion2Orb>(E::EventType_LilZazadiExplosion2Orb, at);
    ovParticleEmitterStem& stem = *orb.GetStem();
    // Stops one step short of the end: with 30 steps a second, step 44 is at about 1.467 s of 1.5
    // s.
    for (int step = 1; step <= 44; ++step)
    {
        stem.Update();
        // The fraction of the duration gone, squared in the fade so that alpha falls slowly at
        // first. Step 30 is at 1 s: t is 2/3 and alpha 0.55 * (1 - 4/9), about 0.306.
        const float t = static_cast<float>(step) * c_step / 1.5f;
        EXPECT_NEAR(stem.GetColor().a, 0.55f * (1.0f - t * t), 1e-5f) << step;
        EXPECT_EQ(stem.GetColor().g, 0.8f);
        for (int i = 0; i < 50; ++i)
            ASSERT_NEAR((Position(stem.GetParticleArray()[i]) - at).Magnitude(), 0.35f, 1e-4f) << step;
        ASSERT_EQ(Alive(stem), 50) << step;
    }
    // The 45th step reaches 1.5 s: the alpha is (all but) 0 or the orb has ended.
    stem.Update();
    // Summed float steps can land just under or just over 1.5 s, so both outcomes pass. Only an
    // orb that still holds its stem gets the extra update that must end it.
    if (orb.GetStem() != nullptr)
    {
        EXPECT_NEAR(stem.GetColor().a, 0.0f, 1e-5f);
        stem.Update();
    }
    EXPECT_EQ(orb.GetStem(), nullptr);
    EXPECT_FALSE(orb.CheckActive());
}

TEST_F(ovLilZazadiExplosionBehavioursTest, AnArmLaunchedUpIsPulledDownAndSlowedAndFadesFromWhite)
{
    const mlVector3D at(0.0f, 0.0f, 1.0f);
    auto& arm = Start<ovParticleEmitterBehaviour_LilZazadiExplosionArm>(E::EventType_LilZazadiExplosionArm, at,
                                                                        mlVector3D(0.0f, 0.0f, 1.7f * 1.25f), nullptr);
    ovParticleEmitterStem& stem = *arm.GetStem();
    float v = 2.125f;
    float z = 1.0f;
    for (int step = 1; step <= 20; ++step)
    {
        stem.Update();
        // Slowing comes before gravity, and the position then moves by the new velocity. The first
        // step gives 2.125 * 0.95 - 4.9 / 30, about 1.855, and z about 1.062. Gravity first would
        // give about 1.864, far outside the tolerance.
        v = v * 0.95f - 4.9f * c_step;
        z += v * c_step;
        EXPECT_NEAR(arm.m_body.GetVelocity().z, v, 1e-5f) << step;
        EXPECT_NEAR(arm.m_body.GetPosition().z, z, 1e-5f) << step;
        EXPECT_EQ(arm.m_body.GetVelocity().x, 0.0f);
        const float elapsed = static_cast<float>(step) * c_step;
        // The stem's position is compared with the body's only until the 0.5 s duration is up,
        // while the body is followed through all 20 steps.
        if (step <= 14)
        {
            EXPECT_NEAR(stem.GetPosition().z, z, 1e-5f) << step;
        }
        // White at twice its alpha fading to its orange over 0.15 s, exactly its colour after.
        if (elapsed < 0.149f)
        {
            const float t = elapsed / 0.15f;
            EXPECT_NEAR(stem.GetColor().a, 0.5f - 0.25f * t, 1e-5f) << step;
            EXPECT_NEAR(stem.GetColor().g, 1.0f - 0.65f * t, 1e-5f) << step;
        }
        else if (elapsed > 0.151f && step <= 14)
        {
            EXPECT_EQ(stem.GetColor().a, 0.25f) << step;
            EXPECT_EQ(stem.GetColor().r, 1.0f) << step;
            EXPECT_EQ(stem.GetColor().g, 0.35f) << step;
            EXPECT_EQ(stem.GetColor().b, 0.15f) << step;
        }
        // Past 0.5 s the smoke stays where it is (the 15th step ends at 0.5 s itself).
        if (step != 15)
        {
            EXPECT_EQ(stem.IsReleaseEnabled(), step < 15) << step;
        }
    }
    const spColor white = ovLilZazadiFlashColour(arm.m_colour, 0.0f);
    EXPECT_EQ(white.a, 0.5f);
    EXPECT_EQ(white.r, 1.0f);
    EXPECT_EQ(white.g, 1.0f);
    EXPECT_EQ(white.b, 1.0f);
    // The end of the fade belongs to the settled colour: at exactly 0.15 s the result equals the
    // arm's own values with no rounding left over.
    const spColor after = ovLilZazadiFlashColour(arm.m_colour, 0.15f);
    EXPECT_EQ(after.a, 0.25f);
    EXPECT_EQ(after.g, 0.35f);
}

TEST_F(ovLilZazadiExplosionBehavioursTest, SparksStartANinthOfASecondAlongTheirPathAndHalosSpreadFromTheHit)
{
    const mlVector3D hit(1.0f, 2.0f, 3.0f);
    auto& sparks = Start<ovParticleEmitterBehaviour_LilZazadiExplosionSparks>(E::EventType_LilZazadiExplosionSparks,
                                                                             hit);
    auto& halo = Start<ovParticleEmitterBehaviour_LilZazadiExplosionHaloParticles>(
        E::EventType_LilZazadiExplosionHaloParticles, hit);
    for (int i = 0; i < 40; ++i)
    {
        // The speed first, then the direction through GetFloat, x first.
        shRandomGenerator g = Copy();
        // The copied generator foretells the draws of the release below, so the number and order
        // of draws here must match it exactly.
        const float speed = 3.0f + 1.5f * R(g);
        const float x = -1.0f + 2.0f * R(g);
        const float y = -1.0f + 2.0f * R(g);
        const float z = -1.0f + 2.0f * R(g);
        mlVector3D direction(x, y, z);
        // With the direction at unit length, the drawn speed alone sets the length of the
        // velocity.
        direction.Normalise();
        ParticleBase p{};
        sparks.Release(p, nullptr, 0);
        EXPECT_NEAR(p.m_velocity.x, direction.x * speed, 1e-4f) << i;
        const mlVector3D along = Position(p) - hit;
        EXPECT_NEAR(along.x, p.m_velocity.x / 9.0f, 1e-5f) << i;
        EXPECT_NEAR(along.z, p.m_velocity.z / 9.0f, 1e-5f) << i;
        // The slowest spark, at speed 3, starts a third of a unit from the hit, so none starts
        // nearer.
        EXPECT_GE(along.Magnitude(), 3.0f / 9.0f - 1e-5f) << i;

        ParticleBase q{};
        // The halo's draws need no prediction, only bounds, and cannot upset the sparks' check
        // because each pass takes a fresh copy.
        halo.Release(q, nullptr, 0);
        EXPECT_LE(std::fabs(q.m_position.x - hit.x), 0.125f + 1e-6f) << i;
        const float s = Velocity(q).Magnitude();
        EXPECT_GE(s, 1.5f - 1e-4f) << i;
        EXPECT_LE(s, 3.5f + 1e-4f) << i;
    }
    // Gravity with air resistance 0.025.
    ParticleBase p{};
    p.m_velocity = mlVector3DPacked(mlVector3D(1.0f, 0.0f, 0.0f));
    sparks.Tick(0.1f, 0, 0, 1.0f, &p);
    // Here gravity is added first and the resistance then scales the sum: 9.8 * 0.1 is 0.98, times
    // 0.975 is 0.9555. The arm's body does it the other way round.
    EXPECT_NEAR(p.m_velocity.z, -0.98f * 0.975f, 1e-5f);
    EXPECT_NEAR(p.m_velocity.x, 0.975f, 1e-6f);

    // The halo particles' colour fades from white like the arm's.
    ovParticleEmitterStem& stem = *halo.GetStem();
    stem.Update();
    // Alpha starts at 1, twice the settled 0.5; one step is 2/9 of the fade, leaving about 0.889.
    EXPECT_NEAR(stem.GetColor().a, 1.0f - 0.5f * (c_step / 0.15f), 1e-5f);
    // Six steps in all make 0.2 s, past the 0.15 s fade, so the settled colour is compared
    // exactly.
    Steps(stem, 5);
    EXPECT_EQ(stem.GetColor().a, 0.5f);
    EXPECT_EQ(stem.GetColor().b, 0.4f);
}
