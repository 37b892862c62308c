// The trails fed by their owners: the damaged weapon's smoke trailing against the part's motion with
// its two pulses, the plasma, casing and Zivuvod trails spread between the start and the first fed
// position, and the Zivuvod particle's grey.

#include "game/particles/behaviours/OV_SmokeTrailBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"

#include <cmath>
#include <vector>

namespace smokeTrailTest
{

using Particle = spxParticleEmitterBase::ParticleBase;

// Feeds four trails the positions of an owner and checks how their stems and particles answer.
// Begin puts the stem at a start, SetAttachedObjectPosition moves the trail and may give the stem
// a release velocity, and the stem's update then releases and ticks particles. The tests also call
// Release and Tick directly to isolate one particle. Expected values come from replaying a copy of
// the random generator, so the order and number of draws are part of what is checked. A trail that
// is used again goes through End and a new Begin.
class ovSmokeTrailBehavioursTest : public ovTest::BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        static const ovEmitterStemDistribution c_stems[] = {
            {20, 1, ovParticleEmitterType_Standard, nullptr},
            {50, 1, ovParticleEmitterType_Standard, nullptr},
            {250, 1, ovParticleEmitterType_Standard, nullptr},
            {300, 1, ovParticleEmitterType_Standard, nullptr}};
        // One stem per size, one size per trail: 20 for the plasma, 50 for the casing, 250 for the
        // Zivuvod trail and 300 for the weapon smoke.
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 4);
    }
    // Replays the three draws of a random point in a cube around the origin. They are made in
    // separate statements, z first, because C++ leaves the order of evaluating function arguments
    // open, and a different order would swap the components.
    static mlVector3D Cube(shRandomGenerator& g, float half)
    {
        // A draw of 0.75 with a half size of 0.05 gives -0.05 + 0.075 = 0.025.
        const float z = -half + 2.0f * half * R(g);
        const float y = -half + 2.0f * half * R(g);
        const float x = -half + 2.0f * half * R(g);
        return mlVector3D(x, y, z);
    }
};

} // namespace smokeTrailTest

using namespace smokeTrailTest;

TEST_F(ovSmokeTrailBehavioursTest, StemSettingsOfTheFourTrails)
{
    ovParticleEmitterBehaviour_DamagedWeaponSmoke smoke;
    ovParticleEmitterBehaviour_PlasmaTrail plasma;
    ovParticleEmitterBehaviour_SuperCannonEjectionTrail casing;
    ovParticleEmitterBehaviour_ZivuvodTrail2 zivuvod;
    // The Zivuvod trail takes its texture from the caller, so a recognisable name is passed in and
    // looked for on the stem.
    spTexture given("given", "given");
    const struct
    {
        // A reference to the shared base lets one loop check all four; the trails themselves must
        // outlive the table.
        ovParticleEmitterBehaviour_GenericSmokeTrail& trail;
        int count;
        float rate, life, radius, delta;
        spxParticleEmitterBase::RenderStyle style;
        spColor colour;
        int blend;
        spxParticleEmitterBase::ColorFunction function;
        float velocityFactor;
        const char* texture;
    } rows[] = {
        {smoke, 300, 150.0f, 2.0f, 0.15f, 0.5f, spxParticleEmitterBase::RenderStyle_Balls,
         spColor(0.6f, 0.6f, 0.6f, 0.4f), 2, ovParticleColorFunction_FadeAlpha, -0.1f, "smoothsmoke"},
        {plasma, 20, 20.0f, 1.0f, 0.5f, 1.6f, spxParticleEmitterBase::RenderStyle_Balls,
         spColor(0.2f, 0.2f, 1.0f, 0.2f), 10, ovParticleColorFunction_FadeComplementParabola, 0.0f,
         "StarOnCloud"},
        {casing, 50, 100.0f, 0.5f, 0.15f, -0.05f, spxParticleEmitterBase::RenderStyle_Balls,
         spColor(0.4f, 0.4f, 1.0f, 0.2f), 10, ovParticleColorFunction_FadeComplementParabola, 0.07f,
         "plasmaring"},
        {zivuvod, 250, 66.0f, 1.0f, 0.125f, 0.2f, spxParticleEmitterBase::RenderStyle_Streaks,
         spColor(0.6f, 0.6f, 0.6f, 0.7f), 10, ovParticleColorFunction_FadeAlpha, 0.25f, "given"},
    };
    const mlVector3D at(1.0f, 2.0f, 3.0f);
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.texture);
        EXPECT_EQ(row.trail.Request().m_minimumCount, row.count);
        EXPECT_EQ(row.trail.Request().m_wantedCount, row.count);
        EXPECT_EQ(row.trail.Request().m_type, ovParticleEmitterType_Standard);
        ovParticleEmitterStem& stem = Stem(row.trail);
        // Disabled beforehand so that the check at the end of the loop proves Begin enables the
        // stem.
        stem.SetDisabled(true);
        // The Begin methods take different arguments, so the row's trail is identified by its
        // address and started through its own type.
        if (&row.trail == &smoke)
            smoke.Begin(stem, at, mlVector3D(0.0f, 1.0f, 0.0f));
        else if (&row.trail == &plasma)
            plasma.Begin(stem, at);
        else if (&row.trail == &casing)
            casing.Begin(stem, at);
        else
            zivuvod.Begin(stem, at, &given);
        // The stem keeps the interval, not the rate, and taking the reciprocal loses a little
        // precision; 150 a second needs the wider tolerance.
        EXPECT_NEAR(1.0f / stem.GetReleaseInterval(), row.rate, 1e-3f);
        EXPECT_NEAR(1.0f / stem.GetAgeRate(), row.life, 1e-6f);
        EXPECT_EQ(stem.GetRadius(), row.radius);
        EXPECT_EQ(stem.GetRadiusDelta(), row.delta);
        EXPECT_EQ(stem.GetRenderStyle(), row.style);
        EXPECT_EQ(stem.GetColor().a, row.colour.a);
        EXPECT_EQ(stem.GetColor().r, row.colour.r);
        EXPECT_EQ(stem.GetColor().b, row.colour.b);
        EXPECT_EQ(stem.GetPixelBlend(), row.blend);
        EXPECT_EQ(stem.GetColorFunction(), row.function);
        EXPECT_EQ(row.trail.m_velocityFactor, row.velocityFactor);
        EXPECT_EQ(TextureName(stem.GetTexture()), row.texture);
        EXPECT_EQ(stem.GetPosition().y, 2.0f);
        EXPECT_TRUE(stem.IsReleaseEnabled());
        EXPECT_FALSE(stem.IsDisabled());
        row.trail.End();
    }
}

TEST_F(ovSmokeTrailBehavioursTest, WeaponSmokeTrailsAgainstThePartDriftsAlongItAndPulsesFromItsPeak)
{
    ovParticleEmitterBehaviour_DamagedWeaponSmoke smoke;
    ovParticleEmitterStem& stem = Stem(smoke);
    const mlVector3D start(2.0f, 0.0f, 1.0f), direction(0.0f, 1.0f, 0.0f);
    smoke.Begin(stem, start, direction);
    // Both waves start at their peak: release speed x 1.2, lift 10.
    EXPECT_FLOAT_EQ(smoke.m_speedPulse(), 1.0f);
    EXPECT_FLOAT_EQ(smoke.m_liftPulse(), 1.0f);
    // The periods are 1.5 s and 1.75 s at 30 updates a second, giving 45 and 52.5 updates.
    EXPECT_FLOAT_EQ(smoke.m_speedPulse.m_step, c_mlTwoPi / 45.0f);
    EXPECT_FLOAT_EQ(smoke.m_liftPulse.m_step, c_mlTwoPi / 52.5f);
    // The part moves at 3 a second along x: the stem releases at -0.1 of that.
    smoke.Update();
    smoke.SetAttachedObjectPosition(start + mlVector3D(0.1f, 0.0f, 0.0f));
    // A move of 0.1 in a step of 1/30 s is 3 a second, and the velocity factor of -0.1 turns it
    // into -0.3.
    EXPECT_NEAR(stem.GetReleaseVelocity().x, -0.3f, 1e-4f);
    // Both waves back at their peak for the release and the tick below.
    smoke.m_speedPulse.m_phase = 0.0f;
    // The update above has moved both waves on by a step, which would spoil the peak values
    // expected below.
    smoke.m_liftPulse.m_phase = 0.0f;
    shRandomGenerator g = Copy();
    // The velocity's jitter is drawn before the position's offset; swapping the two would predict
    // both wrongly.
    const mlVector3D jitter = Cube(g, 1.0f);
    const mlVector3D offset = Cube(g, 0.05f);
    Particle p{};
    smoke.Release(p, nullptr, 0);
    // Equal states show that Release made exactly these six draws.
    EXPECT_EQ(State(), g.GetState());
    // At the peak the inherited velocity is scaled by 0.8 + 0.2 x 2 = 1.2, giving -0.36 before the
    // jitter.
    EXPECT_NEAR(p.m_velocity.x, -0.3f * 1.2f + jitter.x, 1e-4f);
    // The 2 is the drift along the direction given to Begin.
    EXPECT_NEAR(p.m_velocity.y, 2.0f + jitter.y, 1e-4f);
    EXPECT_NEAR(p.m_velocity.z, jitter.z, 1e-4f);
    EXPECT_NEAR(p.m_position.x, stem.GetPosition().x + offset.x, 1e-5f);

    // The lift at its peak is 10 up, scaled by the particle's table magnitude.
    Particle ticked = p, expected = p;
    smoke.Tick(c_step, 0, 0, 0.5f, &ticked);
    // Runs the same motion on an equal copy with the same index, so the same table entry applies
    // and the results can be compared exactly.
    ovParticleTickFunction_RandomMagnitudeAccelerationAndAirResistance(mlVector3D(0.0f, 0.0f, 10.0f), 0.08f,
                                                                       c_step, 0, 0, 0.5f, &expected);
    EXPECT_EQ(ticked.m_velocity.z, expected.m_velocity.z);
    EXPECT_EQ(ticked.m_position.z, expected.m_position.z);

    // The speed factor swings to 0.8 and back over 1.5 s of steps, the lift to 7 and back over 1.75 s.
    smoke.m_liftPulse.m_phase = 0.0f;
    // Starts above any cosine value, so the first update always replaces it.
    float leastSpeed = 2.0f, leastLift = 2.0f;
    int leastSpeedAt = 0, leastLiftAt = 0;
    // 52 updates take in the low point of both waves and a whole turn of the shorter one.
    for (int update = 1; update <= 52; ++update)
    {
        smoke.Update();
        // The strict comparison keeps the earliest update if two values tie.
        if (smoke.m_speedPulse() < leastSpeed)
        {
            leastSpeed = smoke.m_speedPulse();
            leastSpeedAt = update;
        }
        if (smoke.m_liftPulse() < leastLift)
        {
            leastLift = smoke.m_liftPulse();
            leastLiftAt = update;
        }
        if (update == 45)
        {
            // A full turn after its reset the speed wave is back at its peak. One update too many
            // or too few would give about 0.990, well outside the tolerance.
            EXPECT_NEAR(smoke.m_speedPulse(), 1.0f, 1e-4f);
        }
    }
    EXPECT_NEAR(0.8f + 0.2f * (1.0f + leastSpeed), 0.8f, 0.01f);
    // Half of 45 is 22.5, so updates 22 and 23 lie equally far from the trough and rounding
    // decides between them.
    EXPECT_TRUE(leastSpeedAt == 22 || leastSpeedAt == 23) << leastSpeedAt;
    // The lift runs from 7 + 1.5 x 2 = 10 at the peak to 7 at the trough, which lies at update
    // 26.25.
    EXPECT_NEAR(7.0f + 1.5f * (1.0f + leastLift), 7.0f, 0.01f);
    EXPECT_TRUE(leastLiftAt == 26 || leastLiftAt == 27) << leastLiftAt;
    smoke.End();
}

TEST_F(ovSmokeTrailBehavioursTest, AReusedWeaponSmokeStartsStillAtItsNewStart)
{
    ovParticleEmitterBehaviour_DamagedWeaponSmoke smoke;
    ovParticleEmitterStem& stem = Stem(smoke);
    smoke.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f));
    for (int step = 1; step <= 5; ++step)
    {
        // Ten units a step is 300 a second, so the last use ends at x = 50 with a large release
        // velocity. Anything carried over would be plain to see.
        smoke.SetAttachedObjectPosition(mlVector3D(10.0f * static_cast<float>(step), 0.0f, 0.0f));
        stem.Update();
    }
    smoke.End();
    // The next use at (0, 5, 0): its first update leaves the smoke at the start, not where the last use
    // ended, and its first particles leave without the last use's velocity.
    const mlVector3D start(0.0f, 5.0f, 0.0f);
    ovParticleEmitterStem& again = Stem(smoke);
    // The pool has a single stem of 300, and the test is pointless unless the second use gets the
    // one the first has just left.
    ASSERT_EQ(&again, &stem);
    smoke.Begin(stem, start, mlVector3D(1.0f, 0.0f, 0.0f));
    stem.Update();
    // At 150 a second about five releases fall due in one update; four allows for rounding in the
    // release timer.
    EXPECT_GE(Alive(stem), 4);
    EXPECT_EQ(stem.GetPosition().x, 0.0f);
    EXPECT_EQ(stem.GetPosition().y, 5.0f);
    EXPECT_EQ(stem.GetReleaseVelocity().MagnitudeSquared(), 0.0f);
    for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
    {
        const Particle& p = stem.GetParticleArray()[i];
        // Slots of finished particles are skipped. Particles of the first use would still be young
        // here, so the distance check also fails if Begin leaves them alive.
        if (p.m_age < 1.0f)
        {
            EXPECT_LT((mlVector3D(p.m_position) - start).Magnitude(), 1.0f) << i;
        }
    }
    smoke.End();
}

TEST_F(ovSmokeTrailBehavioursTest, TheFirstUpdateSpreadsTheTrailsBetweenTheStartAndTheFirstFedPosition)
{
    ovParticleEmitterBehaviour_PlasmaTrail plasma;
    ovParticleEmitterBehaviour_SuperCannonEjectionTrail casing;
    ovParticleEmitterBehaviour_ZivuvodTrail2 zivuvod;
    const mlVector3D start(0.0f, 0.0f, 1.0f), fed(3.0f, 0.0f, 2.5f);
    for (ovParticleEmitterBehaviour_GenericSmokeTrail* trail :
         {static_cast<ovParticleEmitterBehaviour_GenericSmokeTrail*>(&plasma),
          static_cast<ovParticleEmitterBehaviour_GenericSmokeTrail*>(&casing),
          static_cast<ovParticleEmitterBehaviour_GenericSmokeTrail*>(&zivuvod)})
    {
        ovParticleEmitterStem& stem = Stem(*trail);
        if (trail == &plasma)
            plasma.Begin(stem, start);
        else if (trail == &casing)
            casing.Begin(stem, start);
        else
            zivuvod.Begin(stem, start, nullptr);
        // Backdated after Begin so that several releases fall due in one update. Even at the
        // plasma's 20 a second, 0.1 s is worth two.
        stem.Backdate(0.1f);
        trail->SetAttachedObjectPosition(fed);
        const int n = stem.GetReleaseCountExpectedNextUpdate();
        // With a single release there would be no spread to check.
        ASSERT_GE(n, 2);
        const int first = stem.GetReleaseIndex();
        shRandomGenerator g = Copy();
        std::vector<mlVector3D> offsets;
        // Replays the draws of all the expected releases in order. Draws that don't affect the
        // placement are still made, or the later offsets would come from the wrong numbers.
        for (int k = 0; k < n; ++k)
        {
            if (trail == &plasma)
            {
                // The plasma draws no offset, so its particles are laid exactly on the line.
                Cube(g, 1.0f);
                offsets.push_back(mlVector3D(0.0f, 0.0f, 0.0f));
            }
            else if (trail == &casing)
            {
                Cube(g, 0.2f);
                offsets.push_back(Cube(g, 0.1f));
            }
            else
            {
                // Seven draws per particle: two cubes of three, then one for the grey.
                Cube(g, 0.05f);
                offsets.push_back(Cube(g, 0.025f));
                R(g);
            }
        }
        stem.Update();
        EXPECT_EQ(State(), g.GetState());
        const int total = stem.GetEnabledParticleCount();
        for (int k = 0; k < n; ++k)
        {
            // The slots form a ring, so the index wraps at the number of slots.
            const Particle& p = stem.GetParticleArray()[(first + k) % total];
            // Laid at k / n of the way, then moved by its catch-up and the step's tick (1/6 s at most).
            const mlVector3D laid =
                start + (fed - start) * (static_cast<float>(k) / static_cast<float>(n)) + offsets[k];
            // With n = 2, particle 0 is laid at the start and particle 1 halfway, at (1.5, 0,
            // 1.75); none is laid at the fed position itself.
            const float flown = (mlVector3D(p.m_position) - laid).Magnitude();
            // The longest flight is the 0.1 s backdate, the step of 1/30 s and one tick of the
            // same length, 1/6 s in all. The 0.03 leaves room for speed changed by the tick, as
            // the velocity is read after it.
            EXPECT_LT(flown, mlVector3D(p.m_velocity).Magnitude() * 0.17f + 0.03f) << k;
        }
        trail->End();
    }
}

TEST_F(ovSmokeTrailBehavioursTest, AZivuvodParticlesGreyLiesIn127To178AtAlpha127)
{
    ovParticleEmitterBehaviour_ZivuvodTrail2 zivuvod;
    ovParticleEmitterStem& stem = Stem(zivuvod);
    zivuvod.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), nullptr);
    uint32_t least = 255, most = 0;
    for (int n = 0; n < 400; ++n)
    {
        shRandomGenerator g = Copy();
        // Skips the velocity and offset draws; the seventh draw sets the grey.
        for (int k = 0; k < 6; ++k)
            R(g);
        // The cast cuts to a whole number: a draw of 0 gives 127.5 and so 127, 0.5 gives 153, and
        // a draw near 1 gives 178.
        const auto grey = static_cast<uint32_t>(static_cast<int>(255.0f * (0.5f + 0.2f * R(g))));
        Particle p{};
        zivuvod.Release(p, nullptr, 0);
        EXPECT_EQ(p.m_user, 127u << 24 | grey << 16 | grey << 8 | grey);
        least = std::min(least, p.m_user & 255u);
        most = std::max(most, p.m_user & 255u);
    }
    // About one draw in a hundred falls low enough to give 127, so 400 particles give the range a
    // fair chance to show its lower end.
    EXPECT_EQ(least, 127u);
    EXPECT_GE(most, 177u);
    EXPECT_LE(most, 178u);
    zivuvod.End();
}
