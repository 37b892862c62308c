// The tyre fire's three behaviours and the light fire's smoke: requests and Begin settings (the float
// of Begin changing nothing), the gusts every one to three seconds reaching every live particle, the
// flames' life following the slow wave, and the releases of the three.

#include "game/particles/behaviours/OV_TyreFireBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;

// Adds nothing to the base fixture. The tests make their stems as locals instead of asking the
// fixture for them, so size and type are set in the test itself.
class ovTyreFireBehavioursTest : public ovTest::BehaviourFixture
{
};

} // namespace

TEST_F(ovTyreFireBehavioursTest, RequestsAndBeginSettings)
{
    // Declared before the behaviours, so the stems are destroyed after them and no behaviour
    // outlives the stem it was begun on. The sizes are the counts the requests below ask for. The
    // light fire's smoke gets no stem, as only its request and texture are checked.
    ovParticleEmitterStem fireStem(90), baseStem(50), smokeStem(120, ovParticleEmitterType_Gemini);
    ovParticleEmitterBehaviour_TyreFire fire;
    ovParticleEmitterBehaviour_TyreFireSmokeBase base;
    ovParticleEmitterBehaviour_TyreFireSmoke smoke;
    ovParticleEmitterBehaviour_LightFireSmoke light;
    const struct
    {
        const ovParticleEmitterBehaviour& behaviour;
        int count;
        ovParticleEmitterType type;
    } requests[] = {{fire, 90, ovParticleEmitterType_Standard},
                    {base, 50, ovParticleEmitterType_Standard},
                    {smoke, 120, ovParticleEmitterType_Gemini},
                    {light, 100, ovParticleEmitterType_Standard}};
    for (const auto& r : requests)
    {
        const ovParticleEmitterRequest request = r.behaviour.Request();
        EXPECT_EQ(request.m_wantedCount, r.count);
        EXPECT_EQ(request.m_minimumCount, r.count);
        EXPECT_EQ(request.m_type, r.type);
    }
    EXPECT_EQ(TextureName(light.m_texture), "smoothsmoke");
    // Read before any Begin, so this is the constructor's value; the flames' gust time is read
    // after Begin further down.
    EXPECT_EQ(smoke.m_nextGust, 1.0f);

    // The stems start disabled and Begin has to switch them on; the settings loop checks the other
    // half.
    for (ovParticleEmitterStem* stem : {&fireStem, &baseStem, &smokeStem})
        EXPECT_TRUE(stem->IsDisabled());
    const mlVector3D p(1.0f, 2.0f, 3.0f);
    fire.Begin(fireStem, p, 120.0f);
    base.Begin(baseStem, p, 120.0f);
    smoke.Begin(smokeStem, p, 120.0f);

    const mlVector3D c = ovTyreFireSmokeColour();
    // Rate is in particles a second and life in seconds, while the stem keeps their inverses: 60 a
    // second is an interval of 1/60, a life of 3 an age rate of 1/3. The stems are held by
    // reference, so the rows read what Begin left in them.
    const struct
    {
        const ovParticleEmitterStem& stem;
        float rate, life, velocityZ, radius, radiusDelta;
        spColor colour;
        spxParticleEmitterBase::ColorFunction function;
        const char* texture;
    } settings[] = {
        // Flames: the life stays what the stem had until the first update.
        {fireStem, 60.0f, 1.0f, 1.0f, 0.2f, 1.35f, spColor(1.0f, 1.0f, 0.4f, 1.0f), ovParticleColorFunction_TyreFire,
         "blastedfireparticle"},
        {baseStem, 30.0f, 1.0f, 4.0f, 0.75f, 0.2f, spColor(0.6f * c.x, 0.6f * c.y, 0.6f * c.z, 1.0f),
         ovParticleColorFunction_TyreFireSmokeBase, "OpaqueSmoke"},
        {smokeStem, 40.0f, 3.0f, 6.0f, 0.6f, 2.15f, spColor(c.x, c.y, c.z, 0.5f), ovParticleColorFunction_TyreFireSmoke,
         "OpaqueSmoke"},
    };
    for (const auto& s : settings)
    {
        SCOPED_TRACE(s.texture);
        // The two inverses go through divisions, so they are compared with a small rounding
        // allowance; values stored as given, such as the radius, must match exactly.
        EXPECT_FLOAT_EQ(1.0f / s.stem.GetReleaseInterval(), s.rate);
        EXPECT_FLOAT_EQ(1.0f / s.stem.GetAgeRate(), s.life);
        EXPECT_EQ(s.stem.GetReleaseVelocity().z, s.velocityZ);
        EXPECT_EQ(s.stem.GetReleaseVelocity().x, 0.0f);
        EXPECT_EQ(s.stem.GetRadius(), s.radius);
        EXPECT_EQ(s.stem.GetRadiusDelta(), s.radiusDelta);
        EXPECT_FLOAT_EQ(s.stem.GetColor().a, s.colour.a);
        EXPECT_FLOAT_EQ(s.stem.GetColor().r, s.colour.r);
        EXPECT_FLOAT_EQ(s.stem.GetColor().b, s.colour.b);
        EXPECT_EQ(s.stem.GetColorFunction(), s.function);
        EXPECT_EQ(s.stem.GetVertexFunction(), spxParticleEmitterBase::VertexFunction_Default);
        EXPECT_TRUE(s.stem.IsReleaseEnabled());
        EXPECT_EQ(s.stem.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Balls);
        EXPECT_EQ(s.stem.GetPixelBlend(), 2);
        EXPECT_EQ(s.stem.GetPosition().y, 2.0f);
        EXPECT_EQ(TextureName(s.stem.GetTexture()), s.texture);
        EXPECT_FALSE(s.stem.IsDisabled());
    }
    // Waves at 30 steps a second; the gusts start after one second.
    EXPECT_FLOAT_EQ(fire.m_wave1.m_step, c_mlTwoPi / 150.0f);
    // The divisor is the number of steps in a full turn: 150 steps take 5 seconds, 30 take one
    // second and 45 take one and a half.
    EXPECT_FLOAT_EQ(fire.m_wave2.m_step, c_mlTwoPi / 30.0f);
    EXPECT_FLOAT_EQ(base.m_wave.m_step, c_mlTwoPi / 45.0f);
    EXPECT_FLOAT_EQ(smoke.m_wave.m_step, c_mlTwoPi / 30.0f);
    EXPECT_EQ(fire.m_launch.z, 1.0f);
    EXPECT_EQ(fire.m_nextGust, 1.0f);
    // The column's four parameters, the integer 2 as the first component's bits.
    EXPECT_EQ(smokeStem.Parameter(0).x, 0.85f);
    // Copied with memcpy because the float's bits hold an integer: read as a number it would be
    // about 2.8e-45 and not 2, and a pointer cast would break the aliasing rules.
    int32_t bits = 0;
    const float first = smokeStem.Parameter(1).x;
    std::memcpy(&bits, &first, sizeof(bits));
    EXPECT_EQ(bits, 2);
    EXPECT_FLOAT_EQ(smokeStem.Parameter(2).z, 0.3f * c.z);
    EXPECT_EQ(smokeStem.Parameter(2).w, 0.8f);
    EXPECT_EQ(smokeStem.Parameter(3).x, -0.1f);
    EXPECT_EQ(smokeStem.Parameter(3).z, -0.5f);
    EXPECT_EQ(smokeStem.Parameter(3).w, 1.0f);
    EXPECT_EQ(fireStem.GetOwner(), &fire);

    // The float of Begin changes nothing.
    ovParticleEmitterStem otherStem(90);
    ovParticleEmitterBehaviour_TyreFire other;
    // Seeding again gives the second Begin a known start in the sequence, so that the float, 0 in
    // place of 120, is the difference under test.
    m_random.Seed(c_seed);
    other.Begin(otherStem, p, 0.0f);
    EXPECT_EQ(other.m_wave1.m_step, fire.m_wave1.m_step);
    EXPECT_EQ(other.m_nextGust, fire.m_nextGust);
    EXPECT_EQ(otherStem.GetRadiusDelta(), fireStem.GetRadiusDelta());
    EXPECT_EQ(1.0f / otherStem.GetReleaseInterval(), 1.0f / fireStem.GetReleaseInterval());
}

TEST_F(ovTyreFireBehavioursTest, GustsEveryOneToThreeSecondsMoveEveryLiveParticle)
{
    ovParticleEmitterStem fireStem(90), smokeStem(120, ovParticleEmitterType_Gemini);
    ovParticleEmitterBehaviour_TyreFire fire;
    ovParticleEmitterBehaviour_TyreFireSmoke smoke;
    fire.Begin(fireStem, mlVector3D(0.0f, 0.0f, 0.0f), 120.0f);
    smoke.Begin(smokeStem, mlVector3D(0.0f, 0.0f, 0.0f), 120.0f);
    // Acceleration and time are references into the behaviours, so they change as the stem
    // updates. The last field is the largest gust along x the row allows, in either direction.
    const struct
    {
        const char* name;
        ovParticleEmitterStem& stem;
        const mlVector3D& acceleration;
        const float& time;
        float greatest;
    } rows[] = {{"flames", fireStem, fire.m_acceleration, fire.m_time, 1.0f},
                {"column", smokeStem, smoke.m_acceleration, smoke.m_time, 0.4f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        float lastGust = 0.0f;
        int gusts = 0;
        // This has to be a copy: a reference would follow the behaviour and no change would ever
        // show.
        mlVector3D previous = row.acceleration;
        for (int step = 0; step < 600; ++step)
        {
            row.stem.Update();
            // A gust is recognised by the acceleration changing across the update, since it keeps
            // its value between gusts.
            if (row.acceleration.x == previous.x && row.acceleration.y == previous.y)
                continue;
            // The first after one second, then one to three seconds apart.
            const float gap = row.time - lastGust;
            // The last gust starts at 0, so the first gap is measured from Begin. Gusts can only
            // show on a step, hence the extra step in the upper bound: one due 3 seconds after the
            // last may show at 3.033. The small 1e-4 covers rounding in the summed time.
            EXPECT_GE(gap, 1.0f - 1e-4f) << row.time;
            EXPECT_LE(gap, 3.0f + c_step + 1e-4f) << row.time;
            EXPECT_LE(std::fabs(row.acceleration.x), row.greatest);
            EXPECT_EQ(row.acceleration.z, 0.0f);
            lastGust = row.time;
            previous = row.acceleration;
            ++gusts;
            // Every live particle moves under the gust this step: the next tick adds a dt to each.
            const int n = row.stem.GetEnabledParticleCount();
            // Tick writes into the stem's array, so the old velocities are saved first. Calling it
            // directly, with an inclusive last index, makes the difference that of a single tick.
            std::vector<Particle> before(row.stem.GetParticleArray(), row.stem.GetParticleArray() + n);
            row.stem.Tick(c_step, 0, n - 1);
            for (int i = 0; i < n; ++i)
            {
                // Age 1 is the end of a particle's life; dead slots are not expected to move.
                if (before[static_cast<size_t>(i)].m_age >= 1.0f)
                    continue;
                // An acceleration of 0.6 along x, for example, has to add 0.6 / 30 = 0.02 to the
                // velocity.
                EXPECT_NEAR(row.stem.GetParticleArray()[i].m_velocity.x - before[static_cast<size_t>(i)].m_velocity.x,
                            row.acceleration.x * c_step, 1e-5f);
            }
        }
        // 600 steps are 20 seconds. With the first gust at 1 second, gaps of one second give at
        // most 20, and gaps of three seconds still give 7, so 6 leaves one to spare.
        EXPECT_GE(gusts, 6);
        EXPECT_LE(gusts, 20);
    }
}

TEST_F(ovTyreFireBehavioursTest, TheFlamesLifeFollowsTheSlowWave)
{
    ovParticleEmitterStem stem(90);
    ovParticleEmitterBehaviour_TyreFire fire;
    fire.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), 120.0f);
    float least = 10.0f;
    float most = 0.0f;
    // 160 steps are a little more than the slow wave's turn of 150, so both its lowest and highest
    // points are passed.
    for (int step = 0; step < 160; ++step)
    {
        // Read before the update, because the life set by an update comes from the wave as it
        // stood before that update.
        const float w1 = fire.m_wave1();
        stem.Update();
        const float life = 1.0f / stem.GetAgeRate();
        // A wave of -1 gives a life of 1 second, 0 gives 1.25 and 1 gives 1.5.
        EXPECT_NEAR(life, 1.0f + 0.5f * (1.0f + w1) * 0.5f, 1e-5f) << step;
        least = std::min(least, life);
        most = std::max(most, life);
        // Every update sets the flames back to their settings.
        EXPECT_EQ(stem.GetRadiusDelta(), 0.85f);
        // Begin leaves a blend of 2 and a radius delta of 1.35, so those values last only until
        // the first update replaces them with 10 and 0.85.
        EXPECT_EQ(stem.GetPixelBlend(), 10);
        EXPECT_TRUE(stem.IsReleaseEnabled());
    }
    EXPECT_LT(least, 1.01f);
    EXPECT_GT(most, 1.49f);
}

TEST_F(ovTyreFireBehavioursTest, ReleasesJitterAndScaleTheLaunch)
{
    ovParticleEmitterStem fireStem(90), baseStem(50), smokeStem(120, ovParticleEmitterType_Gemini);
    ovParticleEmitterBehaviour_TyreFire fire;
    ovParticleEmitterBehaviour_TyreFireSmokeBase base;
    ovParticleEmitterBehaviour_TyreFireSmoke smoke;
    const mlVector3D at(5.0f, 5.0f, 0.0f);
    fire.Begin(fireStem, at, 120.0f);
    base.Begin(baseStem, at, 120.0f);
    smoke.Begin(smokeStem, at, 120.0f);
    // The numbers are the launch speed along z, the half-widths of the position jitter (p) and
    // velocity jitter (q), and the ends a and b of the range the wave scales the launch over.
    const struct
    {
        const char* name;
        ovParticleEmitterBehaviour& behaviour;
        const utCosWave& wave;
        float launch, p, q, a, b;
    } rows[] = {{"flames", fire, fire.m_wave2, 1.0f, 1.0f, 0.5f, 0.6f, 2.0f},
                {"column", smoke, smoke.m_wave, 6.0f, 0.7f, 1.0f, 0.9f, 1.5f},
                {"base", base, base.m_wave, 4.0f, 1.0f, 1.0f, 0.9f, 1.5f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A copy lets the test foretell the draws without using them up. It is taken anew for each
        // row, as the previous row's Release has moved the real sequence on.
        shRandomGenerator g = Copy();
        const float pz = -row.p + 2.0f * row.p * R(g);
        // This draw is not checked but has to be taken: Release draws z first and x third, and
        // skipping one would put the later values out of step.
        R(g);
        const float px = -row.p + 2.0f * row.p * R(g);
        const float kz = -row.q + 2.0f * row.q * R(g);
        R(g);
        const float kx = -row.q + 2.0f * row.q * R(g);
        Particle particle = {};
        row.behaviour.Release(particle, nullptr, 0);
        EXPECT_NEAR(particle.m_position.x, 5.0f + px, 1e-5f);
        EXPECT_NEAR(particle.m_position.z, pz, 1e-5f);
        EXPECT_NEAR(particle.m_velocity.x, kx, 1e-5f);
        // The wave is turned from -1..1 into a..b. For the column a wave of 0 gives 1.2, so a
        // launch of 6 becomes 7.2 before jitter. It is read after Release, which therefore must
        // not step the wave.
        const float scale = row.a + (row.b - row.a) * (1.0f + row.wave()) * 0.5f;
        EXPECT_NEAR(particle.m_velocity.z, row.launch * scale + kz, 1e-4f);
    }
}
