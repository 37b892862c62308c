// The spread, beam and Zidoder effects: their kicks in draw order, creature impacts of spread 0 left
// on the hit point, the muzzle's forward-only kick, the beam's releases and the Zidoder dust's axes
// (also from a zero velocity).

#include "game/particles/behaviours/OV_AgentSpreadBeamZidoderEffects.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/particles/behaviours/OV_AgentBoltHomingEffects.h"

#include "render/scene/SP_SceneNode.h"

#include "support/ML_Transform.h"

#include <cmath>
#include <functional>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;

// The class adds nothing to its base. It gives these tests their own suite name and the base's
// helpers: Stem() to get a stem for a behaviour, Copy() and State() to follow the random sequence,
// R() to draw from a copy.
class ovAgentSpreadBeamZidoderEffectsTest : public ovTest::BehaviourFixture
{
};

} // namespace

TEST_F(ovAgentSpreadBeamZidoderEffectsTest, CreatureImpactsOfSpreadZeroStayOnTheHitPoint)
{
    const mlVector3D hit(2.0f, -1.0f, 0.5f);
    ovParticleEmitterBehaviour_QuinBoltCreatureImpact bolt;
    ovParticleEmitterBehaviour_QuinBoltCreatureImpactTwo boltTwo;
    ovParticleEmitterBehaviour_QuinHomingCreatureImpact homing;
    ovParticleEmitterBehaviour_QuinSpreadCreatureImpact spread;
    ovParticleEmitterBehaviour_QuinZidoderCreatureImpact zidoder;
    // The impacts' Begin methods are called on their own types, so each row wraps its call in a
    // std::function. Rows and lambdas hold references to the locals above, which must outlive the
    // table.
    const struct
    {
        const char* name;
        ovParticleEmitterBehaviour& behaviour;
        std::function<void(ovParticleEmitterStem&)> begin;
    } impacts[] = {
        {"bolt", bolt, [&](ovParticleEmitterStem& s) { bolt.Begin(s, hit, 0.0f); }},
        {"bolt two", boltTwo, [&](ovParticleEmitterStem& s) { boltTwo.Begin(s, hit, 0.0f); }},
        {"homing", homing, [&](ovParticleEmitterStem& s) { homing.Begin(s, hit, 0.0f); }},
        {"spread", spread, [&](ovParticleEmitterStem& s) { spread.Begin(s, hit, 0.0f); }},
        {"zidoder", zidoder, [&](ovParticleEmitterStem& s) { zidoder.Begin(s, hit, 0.0f); }},
    };
    for (const auto& impact : impacts)
    {
        SCOPED_TRACE(impact.name);
        ovParticleEmitterStem& stem = Stem(impact.behaviour);
        impact.begin(stem);
        stem.Update();
        stem.Update();
        // Without a live particle the loop below would check nothing and still pass, so the row
        // stops here.
        ASSERT_GT(Alive(stem), 0);
        for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
        {
            const Particle& p = stem.GetParticleArray()[i];
            // An age of 1 or more marks a record that is dead or was not used; its velocity and
            // position mean nothing here.
            if (p.m_age >= 1.0f)
                continue;
            // The comparisons are exact: two updates have run, so even a tiny kick or drift would
            // show.
            EXPECT_EQ(mlVector3D(p.m_velocity).MagnitudeSquared(), 0.0f);
            EXPECT_EQ(p.m_position.x, hit.x);
            EXPECT_EQ(p.m_position.y, hit.y);
            EXPECT_EQ(p.m_position.z, hit.z);
        }
        impact.behaviour.End();
    }
}

TEST_F(ovAgentSpreadBeamZidoderEffectsTest, KicksFollowTheirDrawsAndHalfWidths)
{
    ovParticleEmitterBehaviour_QuinSpreadWorldImpact spread;
    ovParticleEmitterBehaviour_QuinZidoderWorldImpact zidoder;
    ovParticleEmitterBehaviour_QuinBeamWorldImpact beam;
    ovParticleEmitterBehaviour_QuinBoltWorldImpact bolt;
    ovParticleEmitterBehaviour_QuinHomingWorldImpact homing;
    const mlVector3D flight(0.0f, 0.0f, -1.0f);
    const struct
    {
        const char* name;
        ovParticleEmitterBehaviour& behaviour;
        std::function<void(ovParticleEmitterStem&)> begin;
        // Half-width of the kick on each axis. For spread and zidoder it must equal the last
        // argument of Begin; beam, bolt and homing pass none, so the figure is the behaviour's
        // own.
        float half;
    } kicks[] = {
        {"spread", spread, [&](ovParticleEmitterStem& s) { spread.Begin(s, mlVector3D(), flight, 3.0f); }, 3.0f},
        {"zidoder", zidoder, [&](ovParticleEmitterStem& s) { zidoder.Begin(s, mlVector3D(), flight, 0.75f); }, 0.75f},
        {"beam", beam,
         [&](ovParticleEmitterStem& s)
         {
             // The qualified name picks the base's Begin, which takes only the stem. The flight
             // that the other rows pass as an argument is therefore set on the stem by hand.
             beam.ovParticleEmitterBehaviour::Begin(s);
             s.SetReleaseVelocity(flight);
         },
         6.0f},
        {"bolt", bolt, [&](ovParticleEmitterStem& s) { bolt.Begin(s, mlVector3D(), flight); }, 3.0f},
        {"homing", homing, [&](ovParticleEmitterStem& s) { homing.Begin(s, mlVector3D(), flight); }, 2.5f},
    };
    for (const auto& k : kicks)
    {
        SCOPED_TRACE(k.name);
        ovParticleEmitterStem& stem = Stem(k.behaviour);
        k.begin(stem);
        // Copied after Begin and before Release, so that g starts from the very state Release
        // draws from.
        shRandomGenerator g = Copy();
        // The draws run z, y, x, and swapping these lines would break the match. With a half-width
        // of 3 and a draw of 0.25 the kick is -3 + 6 * 0.25 = -1.5.
        const float z = -k.half + 2.0f * k.half * R(g);
        const float y = -k.half + 2.0f * k.half * R(g);
        const float x = -k.half + 2.0f * k.half * R(g);
        Particle p{};
        // Release is called directly on a zeroed particle, so no ageing or movement from a stem
        // update mixes with the kick.
        k.behaviour.Release(p, nullptr, 0);
        EXPECT_FLOAT_EQ(p.m_velocity.x, x);
        EXPECT_FLOAT_EQ(p.m_velocity.y, y);
        // The flight's -1 lies under the kick: a kick of -1.5 gives a velocity of -2.5.
        EXPECT_FLOAT_EQ(p.m_velocity.z, -1.0f + z);
        // Equal states show that Release made exactly three draws; one more or fewer would shift
        // every later effect of the sequence.
        EXPECT_EQ(State(), g.GetState());
        k.behaviour.End();
    }
}

TEST_F(ovAgentSpreadBeamZidoderEffectsTest, TheMuzzleKickNeverPointsBackWhicheverWayTheMuzzleFaces)
{
    ovParticleEmitterBehaviour_QuinSpreadMuzzle muzzle;
    ovParticleEmitterStem& stem = Stem(muzzle);
    for (const mlVector3D& facing : {mlVector3D(-5.0f, 0.0f, 0.0f), mlVector3D(0.0f, 5.0f, 0.0f), mlVector3D()})
    {
        // Begin runs again on the same stem for each facing with no End between, so it has to
        // replace the previous facing's velocity completely.
        muzzle.Begin(stem, mlVector3D(), facing);
        for (int i = 0; i < 64; ++i)
        {
            shRandomGenerator g = Copy();
            // Only x is one-sided: a draw of 0.5 gives 1.5 for x but 0 for y and z. The
            // declarators are evaluated left to right, which keeps the z, y, x order.
            const float z = -3.0f + 6.0f * R(g), y = -3.0f + 6.0f * R(g), x = 3.0f * R(g);
            Particle p{};
            muzzle.Release(p, nullptr, 0);
            // Taking the facing off leaves the kick alone. Facing -5 with a kick of 1.5 gives a
            // velocity of -3.5, and -3.5 + 5 is 1.5 again. The kick stays on the positive x side
            // even though the muzzle faces the other way.
            const float kickX = p.m_velocity.x - facing.x;
            EXPECT_GE(kickX, 0.0f);
            EXPECT_LE(kickX, 3.0f);
            // Adding and removing 5 costs some rounding, hence a tolerance. The z below needs none
            // of this, since all three facings have a z of 0.
            EXPECT_NEAR(kickX, x, 1e-5f);
            EXPECT_NEAR(p.m_velocity.y - facing.y, y, 1e-5f);
            EXPECT_FLOAT_EQ(p.m_velocity.z, z);
        }
    }
    muzzle.End();
}

TEST_F(ovAgentSpreadBeamZidoderEffectsTest, BeamMuzzleAndDispersalPlaceTheirParticles)
{
    ovParticleEmitterBehaviour_QuinBeamMuzzle muzzle;
    EXPECT_EQ(TextureName(muzzle.m_texture), "/weapons/QuinBeam/streak_particle");
    ovParticleEmitterStem& stem = Stem(muzzle);
    muzzle.ovParticleEmitterBehaviour::Begin(stem);
    stem.SetPosition(mlVector3D(9.0f, 9.0f, 9.0f));
    // Without a node the stem's position, with one the node's world position.
    Particle p{};
    muzzle.Release(p, nullptr, 0);
    EXPECT_EQ(p.m_position.x, 9.0f);
    // The root's own transform does not count.
    spSceneNode root, parent, node;
    root.SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, mlVector3D(50.0f, 50.0f, 50.0f), 1.0f));
    parent.SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, mlVector3D(1.0f, 2.0f, 3.0f), 1.0f));
    node.SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, mlVector3D(0.0f, 0.0f, 4.0f), 1.0f));
    parent.SetParent(&root);
    node.SetParent(&parent);
    muzzle.m_node = &node;
    muzzle.m_spread = 0.0f;
    muzzle.Release(p, nullptr, 0);
    // Parent and node add up to x = 1 + 0 and z = 3 + 4. Counting the root would give 51 and 57.
    EXPECT_FLOAT_EQ(p.m_position.x, 1.0f);
    EXPECT_FLOAT_EQ(p.m_position.z, 7.0f);
    // The nodes are locals, so they are unlinked, child first, before they go out of scope.
    node.SetParent(nullptr);
    parent.SetParent(nullptr);
    muzzle.End();

    ovParticleEmitterBehaviour_QuinBeamDispersal dispersal;
    const ovParticleEmitterRequest request = dispersal.Request();
    EXPECT_EQ(request.m_minimumCount, 200);
    ovParticleEmitterStem& beamStem = Stem(dispersal);
    dispersal.ovParticleEmitterBehaviour::Begin(beamStem);
    dispersal.m_beamStart = mlVector3D(0.0f, 0.0f, 0.0f);
    dispersal.m_beamEnd = mlVector3D(10.0f, 0.0f, 0.0f);
    shRandomGenerator g = Copy();
    // The first draw picks the place along the beam, the next three the kick. A draw of 0.25 lands
    // at x = 2.5 on this beam of length 10.
    const float t = R(g);
    const float z = -0.75f + 1.5f * R(g), y = -0.75f + 1.5f * R(g), x = -0.25f + 0.5f * R(g);
    // The particle still holds the muzzle's values, so Release must overwrite position and
    // velocity, not add to them.
    dispersal.Release(p, nullptr, 0);
    EXPECT_FLOAT_EQ(p.m_position.x, 10.0f * t);
    EXPECT_FLOAT_EQ(p.m_velocity.x, x);
    EXPECT_FLOAT_EQ(p.m_velocity.y, y);
    EXPECT_FLOAT_EQ(p.m_velocity.z, z);
    dispersal.End();
}

TEST_F(ovAgentSpreadBeamZidoderEffectsTest, ZidoderDustPushesAheadAndAcrossItsShot)
{
    ovParticleEmitterBehaviour_QuinZidoderDust dust;
    ovParticleEmitterStem& stem = Stem(dust);
    dust.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 8.0f));
    EXPECT_FLOAT_EQ(dust.m_direction.z, 1.0f);
    // The product of two vectors is their dot product, so these three lines check that the
    // direction and both axes are mutually perpendicular.
    EXPECT_NEAR(dust.m_axisU * dust.m_direction, 0.0f, 1e-6f);
    EXPECT_NEAR(dust.m_axisV * dust.m_direction, 0.0f, 1e-6f);
    EXPECT_NEAR(dust.m_axisU * dust.m_axisV, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(dust.m_axisU.Magnitude(), 1.0f);
    shRandomGenerator g = Copy();
    // The second draw goes to axis V and the third to axis U, the reverse of how the kick below is
    // written.
    const float ahead = 2.0f * R(g), a = R(g), b = R(g);
    Particle p{};
    dust.Release(p, nullptr, 0);
    EXPECT_FLOAT_EQ(p.m_position.z, ahead);
    // The axes are read from the behaviour, so the test does not fix which perpendicular pair
    // Begin chooses, only how the draws scale it.
    const mlVector3D kick = dust.m_axisU * (-3.0f + 6.0f * b) + dust.m_axisV * (-3.0f + 6.0f * a);
    EXPECT_NEAR(p.m_velocity.x, kick.x, 1e-5f);
    EXPECT_NEAR(p.m_velocity.y, kick.y, 1e-5f);
    // Both axes are perpendicular to z here, so the kick leaves the shot's speed of 8 untouched.
    EXPECT_FLOAT_EQ(p.m_velocity.z, 8.0f);

    // A zero velocity: no push ahead, the axes x and y, no normalised zero vector.
    dust.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(dust.m_direction.MagnitudeSquared(), 0.0f);
    EXPECT_EQ(dust.m_axisU.x, 1.0f);
    EXPECT_EQ(dust.m_axisV.y, 1.0f);
    for (int i = 0; i < 8; ++i)
    {
        dust.Release(p, nullptr, 0);
        EXPECT_EQ(p.m_position.z, 0.0f);
        // Dividing by the zero length would give values that are not finite, and they would spread
        // into the kick through the axes.
        EXPECT_TRUE(std::isfinite(p.m_velocity.x) && std::isfinite(p.m_velocity.y));
        EXPECT_EQ(p.m_velocity.z, 0.0f);
    }
    dust.End();
}
