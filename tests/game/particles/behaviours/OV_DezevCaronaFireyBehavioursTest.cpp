// The Dezev's carona and firey projectile effects, started as their starters start them: settings, the
// world impact's particles all at the hit, the arms' launch vectors, the muzzle ring's fast particles
// bouncing, the muzzle glow stopping when its node leaves the scene and the muzzle smoke's fade.

#include "game/particles/behaviours/OV_DezevCaronaFireyBehaviours.h"

#include "tests/game/particles/behaviours/OV_BossEffectFixture.h"

#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"

#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneNode.h"

#include "support/ML_Scalar.h"

#include <cmath>
#include <memory>

namespace
{

using ovDezevCaronaFireyBehavioursTest = ovTest::BossEffectFixture;

// The Simple settings of a Simple or a trail with them.
struct Settings
{
    // The box is represented by the x component of its upper corner alone.
    float duration, speedMin, speedMax, box, resistance;
};
// A template lets behaviours of different classes be read alike, as long as they have these five
// members.
template <typename T>
Settings SettingsOf(const T& b)
{
    return {b.m_duration, b.m_speedMin, b.m_speedMax, b.m_boxMax.x, b.m_airResistance};
}

} // namespace

TEST_F(ovDezevCaronaFireyBehavioursTest, TheFamilysSettings)
{
    // The common height of 2 is what the position check in the loop relies on; the muzzle node is
    // put at the same point for the glow.
    const mlVector3D at(5.0f, 2.0f, 3.0f);
    spScene scene;
    auto* muzzle = new spSceneNode;
    muzzle->SetParent(&scene);
    muzzle->SetPosition(at);
    auto& world = Start<ovParticleEmitterBehaviour_DezevCaronaProjectileWorldImpact>(
        E::EventType_DezevCaronaProjectileWorldImpact, at, mlVector3D(0.0f, 0.0f, 1.0f));
    auto& creature = Start<ovParticleEmitterBehaviour_DezevCaronaProjectileCreatureImpact>(
        E::EventType_DezevCaronaProjectileCreatureImpact, at);
    auto& arm = Start<ovParticleEmitterBehaviour_DezevCaronaProjectileImpactArm>(
        E::EventType_DezevCaronaProjectileImpactArm, at, mlVector3D(0.0f, 1.0f, 2.0f));
    auto& fireyArm = Start<ovParticleEmitterBehaviour_DezevFireyProjectileCreatureImpactArm>(
        E::EventType_DezevFireyProjectileCreatureImpactArm, at, mlVector3D(0.0f, 1.0f, 2.0f));
    auto& firey = Start<ovParticleEmitterBehaviour_DezevFireyProjectileCreatureImpact>(
        E::EventType_DezevFireyProjectileCreatureImpact, at);
    // The identity rotation leaves the muzzle pointing along x, which the checks of the ring's
    // axes below depend on.
    auto& ring = Start<ovParticleEmitterBehaviour_DezevCaronaProjectileMuzzleEffect>(
        E::EventType_DezevCaronaProjectileMuzzleEffect, at, mlQuaternionIdentity);
    auto& glow = Start<ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleGlow>(
        E::EventType_DezevFireyProjectileMuzzleGlow, *muzzle);
    auto& smoke = Start<ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleSmoke>(
        E::EventType_DezevFireyProjectileMuzzleSmoke, at, mlVector3D(1.0f, 0.0f, 0.0f));
    const struct
    {
        const char* name;
        const ovParticleEmitterBehaviour& behaviour;
        Settings actual;
        int count;
        ovParticleEmitterType type;
        float life, rate, radius, delta;
        spColor colour;
        int blend;
        spxParticleEmitterBase::ColorFunction function;
        // False for the smoke alone: its 30 particles are all out once it has started, and no more
        // follow.
        bool releasing;
        const char* texture;
        // A duration of 0 ends the release at the first update. The glow's 3.4e37 s is practically
        // endless, so its release is ended by the node and not by time.
        float duration, speedMin, speedMax, box, resistance;
    } rows[] = {
        {"178", world, SettingsOf(world), 50, ovParticleEmitterType_Standard, 0.75f, 50.0f, 0.075f, -0.075f,
         spColor(1.0f, 0.85f, 0.85f, 0.75f), 2, spxParticleEmitterBase::ColorFunction_Default, true,
         "alphahaloparticle", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {"179", creature, SettingsOf(creature), 25, ovParticleEmitterType_Rotate, 0.5f, 50.0f, 0.4f, 0.5f, spColor(1.0f, 1.0f, 1.0f, 0.5f),
         10, ovParticleColorFunction_FadeAlpha, true, "jarracaronaprojectileimpact2", 0.5f, 0.0f, 0.0f, 0.09f, 0.0f},
        {"180", arm, SettingsOf(arm), 50, ovParticleEmitterType_Standard, 0.5f, 100.0f, 0.03f, -0.03f, spColor(1.0f, 0.7f, 0.7f, 1.0f),
         10, ovParticleColorFunction_FadeAlpha, true, "atom", 0.5f, 0.0f, 0.0f, 0.075f, 0.0f},
        // The swirling cloud is a procedural texture: none without its archive.
        {"181", fireyArm, SettingsOf(fireyArm), 100, ovParticleEmitterType_Standard, 0.5f, 285.0f, 0.1f, -0.1f,
         spColor(1.0f, 0.5f, 0.25f, 0.5f), 10, spxParticleEmitterBase::ColorFunction_Default, true, "(none)", 0.35f,
         0.0f, 0.0f, 0.1f, 0.0f},
        {"182", firey, SettingsOf(firey), 100, ovParticleEmitterType_Standard, 0.75f, 400.0f, 0.2f, -0.2f,
         spColor(1.0f, 0.5f, 0.25f, 0.5f), 10, ovParticleColorFunction_FadeAlpha, true, "(none)", 0.25f, 0.75f, 1.0f,
         0.05f, 0.025f},
        {"187", ring, SettingsOf(ring), 25, ovParticleEmitterType_Standard, 0.75f, 200.0f, 0.075f, -0.075f,
         spColor(1.0f, 0.8f, 0.8f, 0.7f), 2, spxParticleEmitterBase::ColorFunction_Default, true, "alphahaloparticle",
         0.25f, 4.0f, 6.0f, 0.0f, 0.025f},
        {"189", glow, SettingsOf(glow), 100, ovParticleEmitterType_Rotate, 1.25f, 80.0f, 0.25f, -0.125f, spColorWhite, 10,
         ovParticleColorFunction_UsePadFadeAlpha2, true, "(none)", 3.4028235e37f, 0.25f, 0.65f, 0.05f, 0.05f},
        {"190", smoke, SettingsOf(smoke), 30, ovParticleEmitterType_Standard, 0.75f, 100.0f, 0.2f, 0.3f, spColor(1.0f, 0.7f, 0.5f, 0.4f),
         10, spxParticleEmitterBase::ColorFunction_Default, false, "(none)", 0.75f, 0.0f, 0.0f, 0.0f, 0.025f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const ovParticleEmitterStem& stem = *row.behaviour.GetStem();
        EXPECT_EQ(row.behaviour.Request().m_minimumCount, row.count);
        EXPECT_EQ(row.behaviour.Request().m_wantedCount, row.count);
        EXPECT_EQ(stem.GetType(), row.type);
        EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), row.life);
        // The rate is the reciprocal of a stored interval, so the tolerance grows with it: at 285
        // a second it is about 0.003.
        EXPECT_NEAR(1.0f / stem.GetReleaseInterval(), row.rate, row.rate * 1e-5f);
        EXPECT_FLOAT_EQ(stem.GetRadius(), row.radius);
        EXPECT_FLOAT_EQ(stem.GetRadiusDelta(), row.delta);
        EXPECT_EQ(stem.GetColor().a, row.colour.a);
        EXPECT_EQ(stem.GetColor().r, row.colour.r);
        EXPECT_EQ(stem.GetColor().g, row.colour.g);
        EXPECT_EQ(stem.GetColor().b, row.colour.b);
        EXPECT_EQ(stem.GetPixelBlend(), row.blend);
        EXPECT_EQ(stem.GetColorFunction(), row.function);
        EXPECT_EQ(stem.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Balls);
        EXPECT_EQ(stem.GetPosition().y, 2.0f);
        EXPECT_EQ(stem.IsReleaseEnabled(), row.releasing);
        EXPECT_FALSE(stem.IsDisabled());
        EXPECT_EQ(TextureName(stem.GetTexture()), row.texture);
        EXPECT_EQ(row.actual.duration, row.duration);
        EXPECT_EQ(row.actual.speedMin, row.speedMin);
        EXPECT_EQ(row.actual.speedMax, row.speedMax);
        EXPECT_FLOAT_EQ(row.actual.box, row.box);
        EXPECT_EQ(row.actual.resistance, row.resistance);
    }
    // The value is 3.2 times pi, or 1.6 full turns.
    EXPECT_FLOAT_EQ(creature.GetStem()->Parameter(0).x, 10.053097f);
    EXPECT_EQ(arm.m_gravity.z, -4.9f);
    EXPECT_EQ(fireyArm.m_gravity.z, -9.8f);
    // Both arms are viewed through their common base, so the settings they share are checked once
    // for the two.
    for (const ovParticleEmitterBehaviour_ExplosionArm* a :
         {static_cast<const ovParticleEmitterBehaviour_ExplosionArm*>(&arm),
          static_cast<const ovParticleEmitterBehaviour_ExplosionArm*>(&fireyArm)})
    {
        EXPECT_EQ(a->m_velocityFactor, 0.25f);
        EXPECT_EQ(a->m_damping, 0.05f);
        // The launch vector given at the start has become the velocity of the arm's body, and the
        // start position has become the body's position.
        EXPECT_EQ(a->m_body.GetVelocity().z, 2.0f);
        EXPECT_EQ(a->m_body.GetPosition().x, 5.0f);
    }
    // The muzzle ring across the muzzle's x axis; the glow's rise, colour word, cycle and turn.
    EXPECT_NEAR(ring.m_ringAxisA.x, 0.0f, 1e-6f);
    EXPECT_NEAR(ring.m_ringAxisB.x, 0.0f, 1e-6f);
    EXPECT_EQ(glow.GetStem()->GetReleaseVelocity().z, 2.0f);
    EXPECT_EQ(glow.m_velocityFactor, 0.125f);
    EXPECT_EQ(glow.m_userColour, 0xFFFFB27Fu);
    // This is a full turn divided by 40, so the phase needs 40 steps to come round.
    EXPECT_FLOAT_EQ(glow.m_phaseStep, 0.15707964f);
    EXPECT_LT(glow.m_phase, glow.m_phaseStep);
    EXPECT_FLOAT_EQ(glow.GetStem()->Parameter(0).x, 6.2831855f);
    EXPECT_EQ(glow.m_node, muzzle);
    EXPECT_EQ(Alive(*smoke.GetStem()), 30);
    EXPECT_EQ(world.m_groundPlane.w, 0.0f);
    // The glow holds a plain pointer to the muzzle node, so it is ended while the local scene
    // still exists.
    glow.End();
}

TEST_F(ovDezevCaronaFireyBehavioursTest, TheWorldImpactsFiftyParticlesAllStartAtTheHitAndOnlyTheirVelocitiesDiffer)
{
    const mlVector3D hit(5.0f, 5.0f, 0.0f);
    const mlVector3D normal(0.0f, 0.6f, 0.8f);
    // The state is taken before the start because all 50 particles are released during it.
    const uint32_t before = State();
    auto& world = Start<ovParticleEmitterBehaviour_DezevCaronaProjectileWorldImpact>(
        E::EventType_DezevCaronaProjectileWorldImpact, hit, normal);
    // Six draws a particle: the length, two angles and three for the offset scaled by 0.
    shRandomGenerator g(before);
    const ovParticleEmitterStem& stem = *world.GetStem();
    ASSERT_EQ(Alive(stem), 50);
    for (int i = 0; i < 50; ++i)
    {
        SCOPED_TRACE(i);
        // Lengths run from 3.5 to 4.
        const float length = 3.5f + 0.5f * R(g);
        const float polar = c_mlTwoPi * R(g);
        const float azimuth = c_mlTwoPi * R(g);
        // The offset's three numbers are drawn even though they are multiplied by 0. Leaving them
        // out would shift the draws of the particles that follow.
        for (int k = 0; k < 3; ++k)
            g.Get();
        const ParticleBase& p = stem.GetParticleArray()[i];
        // Exact equality is intended: an offset scaled by 0 must not move the start at all.
        EXPECT_EQ(Position(p).x, hit.x);
        EXPECT_EQ(Position(p).y, hit.y);
        EXPECT_EQ(Position(p).z, hit.z);
        // The spherical coordinates come from the polynomial sine and cosine.
        const mlVector3D spread = Velocity(p) - normal * 2.0f;
        // Twice the unit normal, (0, 1.2, 1.6), was added to each velocity; once it is taken away,
        // the random direction with its drawn length remains.
        EXPECT_NEAR(spread.Magnitude(), length, 0.005f);
        EXPECT_NEAR(spread.z, length * std::cos(polar), 0.005f);
        EXPECT_NEAR(spread.x, length * std::sin(polar) * std::cos(azimuth), 0.005f);
        if (i > 0)
        {
            EXPECT_NE(p.m_velocity.x, stem.GetParticleArray()[i - 1].m_velocity.x);
        }
    }
    // 50 particles at six draws each account for 300 draws and nothing else.
    EXPECT_EQ(State(), g.GetState());
    // The ground under the hit raised along the normal; the duration of 0 stops release at once.
    EXPECT_EQ(world.m_groundPlane.z, 1.0f);
    world.GetStem()->Update();
    EXPECT_FALSE(world.GetStem()->IsReleaseEnabled());
}

TEST_F(ovDezevCaronaFireyBehavioursTest, ArmsAreLaunchedByLengthThenPolarAngleThenAzimuth)
{
    const struct
    {
        float low, range;
    } rows[] = {{2.0f, 2.0f}, {3.0f, 3.5f}};
    // The second number is added to the first: lengths of 2 to 4 for one row and 3 to 6.5 for the
    // other.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.low);
        for (int i = 0; i < 10; ++i)
        {
            shRandomGenerator g = Copy();
            const float length = row.low + row.range * R(g);
            // The polar angle stays within a quarter turn of straight up, so its cosine is not
            // negative and an arm is launched level or upwards.
            const float polar = -0.5f * c_mlPi + c_mlPi * R(g);
            const float azimuth = c_mlTwoPi * R(g);
            const mlVector3D launch = ovDezevArmLaunch(row.low, row.range);
            // Exactly three draws are used, in the order length, polar angle, azimuth.
            EXPECT_EQ(State(), g.GetState());
            EXPECT_NEAR(launch.Magnitude(), length, 0.01f);
            EXPECT_NEAR(launch.z, length * std::cos(polar), 0.01f);
            EXPECT_NEAR(launch.x, length * std::sin(polar) * std::cos(azimuth), 0.01f);
            EXPECT_NEAR(launch.y, length * std::sin(polar) * std::sin(azimuth), 0.01f);
        }
    }
    // An arm flies with its launch vector under its gravity, less 5 % a step.
    auto& arm = Start<ovParticleEmitterBehaviour_DezevCaronaProjectileImpactArm>(
        E::EventType_DezevCaronaProjectileImpactArm, mlVector3D(5.0f, 5.0f, 1.0f), mlVector3D(1.0f, 0.0f, 3.0f));
    arm.GetStem()->Update();
    // The damping comes first and gravity second: 3 * 0.95 - 4.9 / 30 is about 2.687. In the other
    // order the result would be about 2.695, well outside the tolerance.
    EXPECT_NEAR(arm.m_body.GetVelocity().z, 3.0f * 0.95f - 4.9f * c_step, 1e-5f);
    EXPECT_NEAR(arm.m_body.GetVelocity().x, 0.95f, 1e-6f);
}

TEST_F(ovDezevCaronaFireyBehavioursTest, TheMuzzleRingsFastParticlesStillBounceWithRestitutionThreeQuarters)
{
    const mlVector3D muzzle(5.0f, 5.0f, 0.5f);
    auto& ring = Start<ovParticleEmitterBehaviour_DezevCaronaProjectileMuzzleEffect>(
        E::EventType_DezevCaronaProjectileMuzzleEffect, muzzle, mlQuaternion(mlAxis_Y, 0.5f * c_mlPi));
    EXPECT_EQ(ring.m_groundPlane.w, 0.0f);
    // Releases until one draws its ninth number below 0.05: twice the velocity the draws make.
    int fast = 0;
    // About one release in twenty is doubled, so 400 tries would bring about 20; the loop stops
    // after three to keep the test short.
    for (int i = 0; i < 400 && fast < 3; ++i)
    {
        shRandomGenerator g = Copy();
        const float angle = c_mlTwoPi * R(g);
        const float speed = 4.0f + 2.0f * R(g);
        // Three draws come between the speed and the jitter and have no part in the velocity, but
        // they must be used up to stay in step.
        for (int k = 0; k < 3; ++k)
            g.Get();
        const float jz = -1.5f + 3.0f * R(g);
        const float jy = -1.5f + 3.0f * R(g);
        const float jx = -1.5f + 3.0f * R(g);
        // The ninth draw decides the doubling after everything else has been drawn, so a fast
        // particle uses as many numbers as a normal one.
        const bool doubled = R(g) < 0.05f;
        const mlVector3D expected =
            (ring.m_ringAxisA * std::cos(angle) + ring.m_ringAxisB * std::sin(angle)) * speed + mlVector3D(jx, jy, jz);
        ParticleBase p{};
        ring.Release(p, nullptr, 0);
        EXPECT_EQ(State(), g.GetState());
        // The doubling covers the jitter as well as the ring speed, since it is applied to their
        // sum.
        EXPECT_NEAR(Velocity(p).x, expected.x * (doubled ? 2.0f : 1.0f), 0.01f) << i;
        EXPECT_NEAR(Velocity(p).z, expected.z * (doubled ? 2.0f : 1.0f), 0.01f) << i;
        if (!doubled)
            continue;
        ++fast;
        // Sent down onto the ground from just above it: the bounce of restitution 0.75 and scatter 0.25,
        // losing 0.025.
        p.m_position = mlVector3DPacked(mlVector3D(5.0f, 5.0f, 0.05f));
        // The speed is forced to at least 3 downwards, which is 0.1 in a step and enough to pass
        // the ground from a height of 0.05.
        p.m_velocity.z = -std::fabs(p.m_velocity.z) - 3.0f;
        // Copied before Tick changes the particle, so the reference call starts from the same
        // position, velocity and age.
        ParticleBase expect = p;
        const uint32_t state = State();
        ring.Tick(c_step, 0, 0, 1.0f, &p);
        // The bounce draws random numbers. Putting the generator back to its state before Tick
        // gives the reference call the same draws, which is what allows exact comparison.
        m_random.Seed(state);
        ovParticleTickFunction_Bounce(mlVector4D(0.0f, 0.0f, 1.0f, 0.0f), 0.75f, 0.25f, mlVector3D(0.0f, 0.0f, -9.8f),
                                      0.025f, c_step, 0, 0, 1.0f, &expect);
        EXPECT_EQ(p.m_velocity.x, expect.m_velocity.x);
        EXPECT_EQ(p.m_velocity.z, expect.m_velocity.z);
        EXPECT_EQ(p.m_position.z, expect.m_position.z);
        EXPECT_GE(p.m_position.z, 0.0f);
        EXPECT_GT(p.m_velocity.z, 0.0f);
    }
    // Without this check the test would pass even if no fast particle had ever turned up.
    EXPECT_GT(fast, 0);
}

TEST_F(ovDezevCaronaFireyBehavioursTest, TheMuzzleGlowStopsWhenItsNodeLeavesTheSceneAndKeepsItsParticles)
{
    spScene scene;
    // The test owns this node, so it can be taken out of the scene and still exist while the glow
    // reacts.
    auto node = std::make_unique<spSceneNode>();
    node->SetParent(&scene);
    node->SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
    auto& glow = Start<ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleGlow>(
        E::EventType_DezevFireyProjectileMuzzleGlow, *node);
    ovParticleEmitterStem& stem = *glow.GetStem();
    // Following the node as it moves.
    for (int step = 1; step <= 10; ++step)
    {
        node->SetPosition(mlVector3D(1.0f, 2.0f + 0.1f * static_cast<float>(step), 3.0f));
        stem.Update();
        EXPECT_NEAR(stem.GetPosition().y, 2.0f + 0.1f * static_cast<float>(step), 1e-5f) << step;
    }
    // Released particles carry the colour word.
    EXPECT_EQ(stem.GetParticleArray()[0].m_user, 0xFFFFB27Fu);
    EXPECT_TRUE(stem.IsReleaseEnabled());
    // The node's steady movement along y is passed on to the release velocity.
    EXPECT_GT(stem.GetReleaseVelocity().y, 0.0f);
    const int alive = Alive(stem);
    ASSERT_GT(alive, 5);
    // The node loses its parent but is not destroyed; the glow has to notice that at its next
    // update.
    node->SetParent(nullptr);
    stem.Update();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    EXPECT_EQ(stem.GetReleaseVelocity().MagnitudeSquared(), 0.0f);
    // The count is unchanged because nothing new is released and, after 11 steps or about 0.37 s,
    // no particle has reached its life of 1.25 s.
    EXPECT_EQ(Alive(stem), alive);
    // The particles die out over their 1.25 s, then the stem gives the behaviour back.
    int steps = 1;
    // The limit of 60 steps, 2 s, turns a glow that never ends into a failed check instead of an
    // endless loop.
    while (glow.GetStem() != nullptr && steps < 60)
    {
        stem.Update();
        ++steps;
    }
    EXPECT_EQ(glow.GetStem(), nullptr);
    // At least a second must pass, which shows that the particles lived on and were not cleared
    // when the release stopped.
    EXPECT_GE(steps, 30);
}

TEST_F(ovDezevCaronaFireyBehavioursTest, TheMuzzleSmokesAlphaFallsToNothingAtThreeQuartersOfASecondAndItEnds)
{
    const mlVector3D muzzle(1.0f, 2.0f, 3.0f);
    const mlVector3D direction(0.0f, 1.0f, 0.0f);
    auto& smoke = Start<ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleSmoke>(
        E::EventType_DezevFireyProjectileMuzzleSmoke, muzzle, direction);
    ovParticleEmitterStem& stem = *smoke.GetStem();
    // Thirty particles thrown out along the direction: 0 to 0.7 along it, jittered by 0.25.
    for (int i = 0; i < 30; ++i)
    {
        const mlVector3D d = Position(stem.GetParticleArray()[i]) - muzzle;
        EXPECT_GE(d.y, -0.25f - 1e-5f) << i;
        // The longest throw of 0.7 plus the jitter of 0.25 gives 0.95; the small extra allows for
        // rounding.
        EXPECT_LE(d.y, 0.95f + 1e-5f) << i;
        EXPECT_LE(std::fabs(d.x), 0.25f + 1e-5f) << i;
    }
    for (int step = 1; step <= 22; ++step)
    {
        stem.Update();
        // The alpha falls in a straight line from 0.4: about 0.204 after 11 steps and 0.009 after
        // 22.
        EXPECT_NEAR(stem.GetColor().a, 0.4f * (1.0f - static_cast<float>(step) * c_step / 0.75f), 1e-5f) << step;
        // All 30 must still be there, since 22 steps are 0.733 s and their life is 0.75 s; the
        // fade therefore covers the full set.
        ASSERT_EQ(Alive(stem), 30) << step;
        EXPECT_FALSE(stem.IsReleaseEnabled());
    }
    // The 23rd step passes 0.75 s: the alpha has reached 0 and the behaviour ends with its particles.
    stem.Update();
    // The behaviour may end in this update or in the next one. The alpha is checked while it still
    // has its stem, and one more update is then allowed.
    if (smoke.GetStem() != nullptr)
    {
        EXPECT_NEAR(stem.GetColor().a, 0.0f, 1e-5f);
        stem.Update();
    }
    EXPECT_EQ(smoke.GetStem(), nullptr);
    EXPECT_FALSE(smoke.CheckActive());
}
