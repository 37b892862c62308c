// The gloopy spit's orb, glow, trails and dissipating puffs started as the spit starts them: the orb
// on its shell, the glow's still particles, the trails' speed pulse and colours, Trail3 against
// Trail2, and the puffs' small and big settings and releases.

#include "game/particles/behaviours/OV_GloopySpitBehaviours.h"

#include "tests/game/particles/behaviours/OV_MutantEffectFixture.h"

#include "game/particles/OV_ParticleFunctions.h"

#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

// Rebuilds the orb's start by hand and repeats the packed colour arithmetic, so that the tests can
// compare colours bit for bit. Start, Take and the random helpers come from the base fixture.
class ovGloopySpitBehavioursTest : public ovTest::MutantEffectFixture
{
protected:
    // The orb as the spit starts it: the orb base's start (radius 0.3, 100 particles), then its settings.
    ovParticleEmitterBehaviour_GloopySpitOrb& StartOrb(const mlVector3D& centre)
    {
        // Take fills this in with the stem that goes with the behaviour it returns.
        ovParticleEmitterStem* stem = nullptr;
        auto& orb = Take<ovParticleEmitterBehaviour_GloopySpitOrb>(E::EventType_GloopySpitOrb, stem);
        // The qualified call runs the orb base's Begin. The settings come after it, so they have
        // the last word over whatever the base set.
        orb.ovParticleEmitterBehaviour_Orb::Begin(*stem, centre, 0.3f, 100);
        stem->SetTexture(orb.m_texture);
        stem->SetPixelBlend(10);
        stem->SetRadius(0.12f);
        // The alpha of 0.3 holds until the orb's first update, which puts 0.6 in its place.
        stem->SetColor(spColor(1.0f, 1.0f, 1.0f, 0.3f));
        stem->SetParameter(0, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
        stem->SetParameter(1, mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));
        // The clock starts at zero, so the elapsed time checked after 90 steps is exactly the time
        // stepped.
        orb.m_elapsed = 0.0f;
        return orb;
    }
    // The packed colour's red, green and blue times k, truncated; alpha kept.
    static uint32_t Scaled(uint32_t packed, float k)
    {
        // The alpha byte is copied over unscaled, and the loop then fills the three lower bytes.
        uint32_t out = packed & 0xFF000000u;
        // Each colour byte is scaled by itself and cut down to a whole number. With k at 0.5,
        // 0xFF99D6FF becomes 0xFF4C6B7F: 153 gives 76, 214 gives 107 and 255 gives 127. Rounding
        // to nearest would miss the expected value by one in some bytes.
        for (int shift = 0; shift <= 16; shift += 8)
            out |= static_cast<uint32_t>(static_cast<float>(packed >> shift & 0xFFu) * k) << shift;
        return out;
    }
};

} // namespace

TEST_F(ovGloopySpitBehavioursTest, TheOrbsParticlesStayOnItsShellAndNeverAge)
{
    const mlVector3D centre(2.0f, -1.0f, 4.0f);
    auto& orb = StartOrb(centre);
    ovParticleEmitterStem& stem = *orb.GetStem();
    EXPECT_EQ(orb.Request().m_wantedCount, 100);
    EXPECT_EQ(stem.GetType(), ovParticleEmitterType_Fixed2);
    EXPECT_FALSE(stem.IsReleaseEnabled());
    EXPECT_EQ(TextureName(stem.GetTexture()), "mutantorbparticle");
    // Ninety steps of 1/30 second are three seconds, enough to show whether anything ages or
    // drifts.
    Steps(stem, 90);
    EXPECT_TRUE(orb.CheckActive());
    EXPECT_NEAR(orb.m_elapsed, 3.0f, 1e-4f);
    // Each update: radius 0.12 and white at 0.6, over the starter's 0.3.
    EXPECT_EQ(stem.GetRadius(), 0.12f);
    EXPECT_EQ(stem.GetColor().a, 0.6f);
    for (int i = 0; i < 100; ++i)
    {
        const ParticleBase& p = stem.GetParticleArray()[i];
        SCOPED_TRACE(i);
        // An age of exactly zero after three seconds means that the particles cannot die of old
        // age, so the orb lasts until someone ends it.
        EXPECT_EQ(p.m_age, 0.0f);
        EXPECT_NEAR((Position(p) - centre).Magnitude(), 0.3f, 1e-4f);
        // The velocity keeps unit length while the particle stays 0.3 from the centre. Three
        // seconds of straight flight at that speed would carry it three units away, so the
        // velocity does not act as plain drift here.
        EXPECT_NEAR(Velocity(p).Magnitude(), 1.0f, 1e-4f);
    }
    // Ageless particles never let the stem finish by itself, so the test ends the orb by hand.
    orb.End();
}

TEST_F(ovGloopySpitBehavioursTest, TheGlowPlacesTwentyFiveStillParticlesThatDieAfterASecond)
{
    const mlVector3D centre(1.0f, 2.0f, 3.0f);
    // The copy is taken before Start, because placing the particles already draws their
    // directions.
    shRandomGenerator g = Copy();
    auto& glow = Start<ovParticleEmitterBehaviour_GloopySpitOrbGlow>(E::EventType_GloopySpitOrbGlow, centre);
    ovParticleEmitterStem& stem = *glow.GetStem();
    EXPECT_EQ(stem.GetType(), ovParticleEmitterType_Fixed2);
    EXPECT_FALSE(stem.IsReleaseEnabled());
    // A rate of 0.0001 a second is one particle in 10,000 seconds, and the release is off as well.
    // The 25 particles placed at the start are therefore all the glow has.
    EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), 0.0001f);
    EXPECT_EQ(stem.GetRadius(), 0.7f);
    // As with the orb, the starting alpha is replaced by 0.6 once the updates run, which is
    // checked after 29 steps.
    EXPECT_EQ(stem.GetColor().a, 0.1f);
    EXPECT_EQ(stem.GetColorFunction(), spxParticleEmitterBase::ColorFunction_Default);
    EXPECT_FLOAT_EQ(stem.Parameter(1).x, 3.1415927f);
    EXPECT_EQ(TextureName(stem.GetTexture()), "mutantsubexplosiontwirl");
    // The first direction: (-1 + 2r) drawn z, y, x, normalised.
    const float z = -1.0f + 2.0f * R(g);
    // Each draw has its own statement to fix the order z, y, x. Drawn inside the constructor call,
    // the order would be up to the compiler.
    const float y = -1.0f + 2.0f * R(g);
    const float x = -1.0f + 2.0f * R(g);
    mlVector3D direction(x, y, z);
    direction.Normalise();
    EXPECT_FLOAT_EQ(stem.GetParticleArray()[0].m_velocity.y, direction.y);
    Steps(stem, 29);
    EXPECT_EQ(stem.GetColor().a, 0.6f);
    for (int i = 0; i < 25; ++i)
    {
        const ParticleBase& p = stem.GetParticleArray()[i];
        // The particles carry a direction in their velocity, yet their position must still equal
        // the centre exactly after 29 steps: the velocity does not move them.
        EXPECT_EQ(p.m_position.x, centre.x) << i;
        EXPECT_EQ(p.m_position.z, centre.z) << i;
        // The age is a fraction of the life. With a life of one second it equals the elapsed time,
        // here about 0.967.
        EXPECT_NEAR(p.m_age, 29.0f * c_step, 1e-4f) << i;
    }
    // At a second the last of them dies and the stem gives the glow back.
    Steps(stem, 2);
    // Thirty steps add up to about one second. The 31st keeps the result from hanging on how that
    // sum rounds.
    EXPECT_FALSE(glow.CheckActive());
}

TEST_F(ovGloopySpitBehavioursTest, TheTrailsSpeedPulsesFromHalfToTwiceOverThirtyParticles)
{
    auto& trail = Start<ovParticleEmitterBehaviour_GloopySpitTrail>(E::EventType_GloopySpitTrail,
                                                                    mlVector3D(0.0f, 0.0f, 0.0f));
    ovParticleEmitterStem& stem = *trail.GetStem();
    EXPECT_EQ(trail.m_velocityScale, 1.0f);
    // The wave turns by a thirtieth of a full circle with each particle, so the pulse follows the
    // particle count and not the time.
    EXPECT_FLOAT_EQ(trail.m_speedWave.m_step, c_mlTwoPi / 30.0f);
    stem.SetReleaseVelocity(mlVector3D(4.0f, 0.0f, 0.0f));
    const struct
    {
        // The factor is 0.5 + 1.5 * (1 + cos) / 2. Particle 0 is at the peak with 2, particle 5 is
        // at 60 degrees with 0.5 + 1.5 * 0.75 = 1.625, and particle 15 is at the trough with 0.5.
        // Particle 30 is back at the peak.
        int particle;
        float factor;
    } rows[] = {{0, 2.0f}, {5, 1.625f}, {15, 0.5f}, {25, 1.625f}, {30, 2.0f}};
    int row = 0;
    for (int i = 0; i <= 30; ++i)
    {
        shRandomGenerator g = Copy();
        // The first six draws of a release go to other things, and the seventh sets the
        // brightness. A change in the number or order of draws would break the colour check.
        for (int draw = 0; draw < 6; ++draw)
            R(g);
        const float k = 0.65f + 0.35f * R(g);
        ParticleBase p{};
        trail.Release(p, nullptr, 0);
        // Straight along the release velocity, no jitter; the colour pale blue at 0.65 to 1.
        EXPECT_EQ(p.m_velocity.y, 0.0f);
        EXPECT_EQ(p.m_user, Scaled(0xFF99D6FFu, k)) << i;
        EXPECT_LE(std::fabs(p.m_position.x), 0.15f);
        // The bound on row is tested first, so the table is not read past its end once the last
        // row has matched.
        if (row < 5 && rows[row].particle == i)
        {
            EXPECT_NEAR(p.m_velocity.x, 4.0f * rows[row].factor, 1e-4f) << i;
            ++row;
        }
    }
    // Confirms that all five rows were reached. A particle number out of ascending order would
    // otherwise be skipped without a failure.
    EXPECT_EQ(row, 5);
    // The velocity scale scales the pulse, the sizes and the drift.
    trail.m_velocityScale = 2.0f;
    // Begin has to run again after the scale is changed, because it works out the sizes from it:
    // the jitter goes from 0.15 to 0.3. It also puts the wave back to its peak.
    trail.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(stem.GetRadius(), 0.4f);
    EXPECT_FLOAT_EQ(stem.GetRadiusDelta(), -0.2f);
    EXPECT_FLOAT_EQ(trail.m_positionJitter, 0.3f);
    stem.SetReleaseVelocity(mlVector3D(4.0f, 0.0f, 0.0f));
    ParticleBase p{};
    trail.Release(p, nullptr, 0);
    // The release speed of 4 is doubled by the pulse at its peak and doubled again by the velocity
    // scale, which makes 16.
    EXPECT_NEAR(p.m_velocity.x, 16.0f, 1e-4f);
    trail.End();
}

TEST_F(ovGloopySpitBehavioursTest, Trail3DiffersFromTrail2OnlyInItsTexture)
{
    const mlVector3D at(1.0f, 1.0f, 1.0f);
    auto& two = Start<ovParticleEmitterBehaviour_GloopySpitTrail2>(E::EventType_GloopySpitTrail2, at);
    auto& three = Start<ovParticleEmitterBehaviour_GloopySpitTrail3>(E::EventType_GloopySpitTrail3, at);
    auto& one = Start<ovParticleEmitterBehaviour_GloopySpitTrail>(E::EventType_GloopySpitTrail, at);
    // These are the two stems to compare. Most settings are checked for equality between them,
    // with one of the pair also checked against its figure so that both cannot be wrong together.
    const ovParticleEmitterStem& a = *two.GetStem();
    const ovParticleEmitterStem& b = *three.GetStem();
    EXPECT_EQ(three.Request().m_wantedCount, two.Request().m_wantedCount);
    EXPECT_EQ(b.GetReleaseInterval(), a.GetReleaseInterval());
    // Intervals and age rates are stored as reciprocals: this reads back as 1000 releases a
    // second, and the age rate below as a life of half a second.
    EXPECT_FLOAT_EQ(1.0f / a.GetReleaseInterval(), 1000.0f);
    EXPECT_EQ(b.GetAgeRate(), a.GetAgeRate());
    EXPECT_FLOAT_EQ(1.0f / a.GetAgeRate(), 0.5f);
    EXPECT_EQ(b.GetRadius(), a.GetRadius());
    EXPECT_FLOAT_EQ(a.GetRadius(), 0.3f);
    EXPECT_EQ(b.GetRadiusDelta(), a.GetRadiusDelta());
    EXPECT_EQ(b.GetPixelBlend(), 2);
    EXPECT_EQ(b.GetColorFunction(), ovParticleColorFunction_UsePadFadeAlpha);
    EXPECT_EQ(b.GetColor().r, 0.6f);
    EXPECT_EQ(b.GetColor().g, 0.84f);
    const struct
    {
        const char* name;
        const ovParticleEmitterBehaviour_GloopySpitTrail& trail;
        // These figures set the plain trail apart from the other two. It has no velocity jitter,
        // while Trail2 and Trail3 share their numbers and differ in the texture column.
        float factor, velocityJitter, clumping;
        const char* texture;
    } rows[] = {{"one", one, 0.4f, 0.0f, 0.07f, "mutantdottyparticle"},
                {"two", two, 1.0f, 6.0f, 0.1f, "mutantdottyparticle"},
                {"three", three, 1.0f, 6.0f, 0.1f, "mutantorbparticle"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.trail.m_velocityFactor, row.factor);
        EXPECT_EQ(row.trail.m_velocityJitter, row.velocityJitter);
        EXPECT_EQ(row.trail.m_clumping, row.clumping);
        EXPECT_FLOAT_EQ(row.trail.m_positionJitter, 0.15f);
        EXPECT_EQ(row.trail.m_packedColor, 0xFF99D6FFu);
        // Trail2's Begin keeps the trail's wave.
        EXPECT_FLOAT_EQ(row.trail.m_speedWave.m_step, 0.20943952f);
        EXPECT_EQ(TextureName(row.trail.GetStem()->GetTexture()), row.texture);
    }
    // The same draws give the same particle: no speed pulse, the scatter across the flight.
    two.GetStem()->SetReleaseVelocity(mlVector3D(3.0f, 0.0f, 0.0f));
    three.GetStem()->SetReleaseVelocity(mlVector3D(3.0f, 0.0f, 0.0f));
    for (int i = 0; i < 20; ++i)
    {
        // The generator's state is saved before Trail2 releases and restored before Trail3 does,
        // so both work from the same draws. That is why the comparisons below can ask for exact
        // equality.
        const uint32_t state = State();
        ParticleBase p{};
        ParticleBase q{};
        two.Release(p, nullptr, 0);
        m_random.Seed(state);
        three.Release(q, nullptr, 0);
        EXPECT_EQ(p.m_velocity.x, q.m_velocity.x) << i;
        EXPECT_EQ(p.m_velocity.y, q.m_velocity.y) << i;
        EXPECT_EQ(p.m_position.z, q.m_position.z) << i;
        EXPECT_EQ(p.m_user, q.m_user) << i;
        // The flight is along x and its speed stays 3 for all twenty particles, so the pulse is
        // not applied. The jitter of up to 6 shows in y and z, across the flight.
        EXPECT_FLOAT_EQ(p.m_velocity.x, 3.0f) << i;
        EXPECT_LE(std::fabs(p.m_velocity.y), 6.0f) << i;
        EXPECT_LE(std::fabs(p.m_velocity.z), 6.0f) << i;
    }
    // The wave still turns with each particle.
    EXPECT_EQ(two.m_speedWave.m_phase, 20.0f);
}

TEST_F(ovGloopySpitBehavioursTest, TheDissipatingPuffsSmallAndBig)
{
    const mlVector3D at(0.0f, 0.0f, 2.0f);
    auto& puff =
        Start<ovParticleEmitterBehaviour_GloopSpitTrailDisapate>(E::EventType_GloopSpitTrailDisapate, at);
    // The last argument picks the variant: false for small and true for big. Both have the same
    // event type, so two separate behaviours are in use at once.
    auto& small = Start<ovParticleEmitterBehaviour_GloopSpitTrailDisapate2>(
        E::EventType_GloopSpitTrailDisapate2, at, false);
    auto& big = Start<ovParticleEmitterBehaviour_GloopSpitTrailDisapate2>(
        E::EventType_GloopSpitTrailDisapate2, at, true);
    const struct
    {
        const char* name;
        ovParticleEmitterBehaviour_Simple& burst;
        ovParticleEmitterType type;
        // The life and duration are in seconds, and the two are independent: the duration limits
        // how long particles are released, the life how long each one lasts. A negative delta
        // makes the particles shrink.
        float life, radius, delta, alpha, red, duration;
        int blend;
        spxParticleEmitterBase::ColorFunction function;
        const char* texture;
    } rows[] = {
        {"puff", puff, ovParticleEmitterType_Rotate, 1.0f, 0.3f, 0.3f, 0.5f, 0.6f, 0.5f, 2,
         ovParticleColorFunction_UsePadFadeAlpha, "mutantdottyparticle"},
        {"small", small, ovParticleEmitterType_Standard, 0.5f, 0.05f, -0.03f, 1.0f, 1.0f, 0.5f, 10,
         ovParticleColorFunction_FadeAlpha, "mutantorbparticle"},
        {"big", big, ovParticleEmitterType_Standard, 0.4f, 0.2f, -0.175f, 1.0f, 1.0f, 0.25f, 10,
         ovParticleColorFunction_FadeAlpha, "mutantorbparticle"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ovParticleEmitterStem& stem = *row.burst.GetStem();
        EXPECT_EQ(row.burst.Request().m_wantedCount, 250);
        EXPECT_EQ(stem.GetType(), row.type);
        EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), 500.0f);
        EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), row.life);
        EXPECT_EQ(stem.GetRadius(), row.radius);
        EXPECT_EQ(stem.GetRadiusDelta(), row.delta);
        EXPECT_EQ(stem.GetColor().a, row.alpha);
        EXPECT_EQ(stem.GetColor().r, row.red);
        EXPECT_EQ(stem.GetPixelBlend(), row.blend);
        EXPECT_EQ(stem.GetColorFunction(), row.function);
        EXPECT_EQ(stem.GetPosition().z, 2.0f);
        EXPECT_EQ(stem.GetReleaseVelocity().z, 0.0f);
        EXPECT_EQ(TextureName(stem.GetTexture()), row.texture);
        EXPECT_EQ(row.burst.m_duration, row.duration);
        EXPECT_EQ(row.burst.m_airResistance, 0.15f);
        EXPECT_FALSE(row.burst.m_sphericalSpread);
        // Release while the summed steps stay within the duration.
        int expected = 0;
        // The expected count is found by adding up steps as floats instead of dividing. For 0.25
        // seconds it is 7, as 7.5 steps would fit, but 0.5 is right at 15 steps and rounding
        // decides whether the last one counts.
        for (float t = c_step; !(t > row.duration); t += c_step)
            ++expected;
        int releasing = 0;
        for (int step = 0; step < 30 && stem.IsReleaseEnabled(); ++step)
        {
            stem.Update();
            // An update that switches the release off is not counted, which matches the loop above
            // leaving out the step that passes the duration.
            releasing += stem.IsReleaseEnabled() ? 1 : 0;
        }
        EXPECT_EQ(releasing, expected);
    }
    EXPECT_FLOAT_EQ(puff.GetStem()->Parameter(0).x, 3.1415927f);
    // The puff has the trail's red, green and blue, with its alpha byte at 0x7F, about a half,
    // instead of 0xFF.
    EXPECT_EQ(puff.m_packedColor, 0x7F99D6FFu);
    EXPECT_EQ(puff.m_speedMax, 8.0f);
    EXPECT_EQ(small.m_speedMax, 9.0f);

    // A puff particle: a cube of 8 a second drawn x, y, z, then the box of 0.1 (x, y, z) with no lead
    // along the velocity, then the packed colour at a half to the whole.
    shRandomGenerator g = Copy();
    // Draws 0 to 2 give the velocity, 3 to 5 the position and 6 the brightness. They are taken
    // from a copy made after the stems were stepped, since those releases used the generator too.
    float draws[7];
    for (float& draw : draws)
        draw = R(g);
    ParticleBase p{};
    puff.Release(p, nullptr, 0);
    // A draw from 0 to 1 is spread over -8 to 8, so a draw of 0.75 gives 4.
    EXPECT_NEAR(p.m_velocity.x, -8.0f + 16.0f * draws[0], 1e-4f);
    EXPECT_NEAR(p.m_velocity.z, -8.0f + 16.0f * draws[2], 1e-4f);
    EXPECT_NEAR(p.m_position.x, -0.1f + 0.2f * draws[3], 1e-5f);
    // The 2 is the stem's height. Nothing from the velocity is added, so the particle starts
    // inside the box around the stem.
    EXPECT_NEAR(p.m_position.z, 2.0f - 0.1f + 0.2f * draws[5], 1e-5f);
    EXPECT_EQ(p.m_user, Scaled(0x7F99D6FFu, 0.5f + 0.5f * draws[6]));
}
