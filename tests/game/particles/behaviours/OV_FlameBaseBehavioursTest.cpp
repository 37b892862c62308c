// The small fires: the attached fire's settings and its fade over the burn time, the drop's fall onto
// the ground plane (not from on it, never from below it), and the attached fire following its node or,
// without one, staying put.

#include "game/particles/behaviours/OV_FlameBaseBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/particles/OV_ParticleFunctions.h"

#include "render/scene/SP_SceneNode.h"

#include <cmath>

namespace
{

// Checks the attached fire and the flame drop in fixed steps of 1/30 s. Begin ties a behaviour to
// a stem; after that a test either updates the stem, which runs the behaviour and releases
// sprites, or calls Update and Release directly to see one effect alone. Expected random values
// come from a copy of the generator taken before the release, so the order of the draws is checked
// too.
class ovFlameBaseBehavioursTest : public ovTest::BehaviourFixture
{
};

} // namespace

TEST_F(ovFlameBaseBehavioursTest, AnAttachedFireFadesOverItsBurnTimeAndThenStopsReleasing)
{
    // The node under a root, whose own transform a world position leaves out.
    spSceneNode root;
    spSceneNode node;
    node.SetParent(&root);
    node.SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
    ovParticleEmitterStem stem(100);
    ovParticleEmitterBehaviour_AttachedFire fire;
    EXPECT_EQ(fire.Request().m_wantedCount, 100);
    EXPECT_EQ(ovParticleEmitterBehaviour_FlameDrop().Request().m_wantedCount, 50);
    fire.Begin(stem, &node, 1.0f);
    EXPECT_EQ(TextureName(stem.GetTexture()), "blastedfireparticle");
    EXPECT_EQ(stem.GetPosition().z, 3.0f);
    // The getters give reciprocals. At 140 sprites a second, each living 0.7 s, about 98 are alive
    // at once, which fits the stem's 100.
    EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), 140.0f);
    EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), 0.7f);
    EXPECT_FLOAT_EQ(stem.GetRadius(), 0.1f);
    EXPECT_FLOAT_EQ(stem.GetRadiusDelta(), 0.2f);
    EXPECT_FLOAT_EQ(stem.GetColor().g, 0.85f);
    EXPECT_EQ(stem.GetColorFunction(), ovParticleColorFunction_FadeAlpha);
    EXPECT_EQ(stem.GetPixelBlend(), 10);
    EXPECT_FALSE(stem.IsDisabled());
    // One pulse every 1.5 s of steps.
    EXPECT_FLOAT_EQ(fire.m_pulse.m_step, c_mlTwoPi / 45.0f);
    for (int step = 1; step <= 31; ++step)
    {
        SCOPED_TRACE(step);
        stem.Update();
        if (step == 15)
        {
            EXPECT_NEAR(stem.GetColor().a, 0.75f, 1e-4f);
        }
        // Step 30 goes unchecked, since the summed float steps may land on either side of the 1 s
        // burn time; step 31 is surely past it.
        if (step <= 29)
        {
            EXPECT_TRUE(stem.IsReleaseEnabled());
        }
    }
    EXPECT_FALSE(stem.IsReleaseEnabled());
    // The sprites rise from the node, within the jitter and at 2 to 3 units a second less the drop.
    int alive = 0;
    for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
    {
        const auto& p = stem.GetParticleArray()[i];
        // Dead records stay in the array with an age of 1 or more. The count of the others shows
        // that the loop did check some sprites.
        if (p.m_age >= 1.0f)
            continue;
        ++alive;
        EXPECT_LE(std::fabs(p.m_velocity.x), 0.3f + 1e-5f);
        EXPECT_LE(p.m_velocity.z, 3.0f + 1e-5f);
        EXPECT_GE(p.m_velocity.z, 0.0f);
    }
    EXPECT_GT(alive, 0);
}

TEST_F(ovFlameBaseBehavioursTest, TheReleaseSpeedPulsesAndSpreads)
{
    ovParticleEmitterStem stem(100);
    ovParticleEmitterBehaviour_AttachedFire fire;
    fire.Begin(stem, nullptr, 5.0f);
    stem.SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
    for (int step = 0; step < 20; ++step)
    {
        // Copied before Release, which draws from the shared generator. The first draw goes to y
        // and the second to x; the velocity then draws in the order z, y, x.
        shRandomGenerator g = Copy();
        const float r1 = R(g), r2 = R(g);
        const float d1 = R(g), d2 = R(g), d3 = R(g);
        ovParticleEmitterBehaviour::ParticleBase p = {};
        fire.Release(p, nullptr, 0);
        // The phase counts steps and m_step turns it into an angle, 8 degrees each. At phase 0 the
        // speed is 3; at phase 15 the angle is 120 degrees, the cosine -0.5 and the speed 2.25.
        const float speed = 2.0f + 0.5f * (1.0f + std::cos(mlAngleNormalise(fire.m_pulse.m_phase * fire.m_pulse.m_step)));
        EXPECT_NEAR(p.m_position.x, -0.2f + 0.4f * r2, 1e-5f);
        EXPECT_NEAR(p.m_position.y, -0.2f + 0.4f * r1, 1e-5f);
        EXPECT_NEAR(p.m_velocity.x, 0.3f - 0.6f * d3, 1e-5f);
        EXPECT_NEAR(p.m_velocity.y, 0.3f - 0.6f * d2, 1e-5f);
        EXPECT_NEAR(p.m_velocity.z, speed - 2.0f * d1, 1e-4f);
        fire.Update();
    }
}

TEST_F(ovFlameBaseBehavioursTest, ADropLandsOnlyWhenItCrossesThePlaneFromAbove)
{
    const mlVector4D ground(0.0f, 0.0f, 1.0f, 0.0f);
    const struct
    {
        const char* name;
        float startZ;
        bool lands;
    } rows[] = {{"above", 1.0f, true}, {"on the plane", 0.0f, false}, {"below", -1.0f, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ovParticleEmitterStem stem(50);
        ovParticleEmitterBehaviour_FlameDrop drop;
        drop.Begin(stem, mlVector3D(0.0f, 0.0f, row.startZ), mlVector3D(1.0f, 0.0f, 0.0f), ground, 3.0f);
        float z = row.startZ;
        float u = 0.0f;
        bool landed = false;
        for (int step = 1; step <= 20; ++step)
        {
            drop.Update();
            const float t = c_step;
            // The test's own model of free fall. From rest at z = 1 the height is about 0.080
            // after step 13 and -0.067 after step 14, so the landing comes on step 14, well within
            // the 20 steps and the 3 s duration.
            const float next = z + u * t - 0.5f * 9.8f * t * t;
            // A landing needs a step that begins strictly above the plane, so a drop starting at
            // exactly 0 falls on through it.
            if (!landed && z > 0.0f && next < 0.0f)
            {
                landed = true;
                EXPECT_TRUE(drop.m_landed) << step;
                EXPECT_NEAR(stem.GetPosition().z, 0.0f, 1e-5f);
                EXPECT_EQ(drop.m_dropVelocity.x, 0.0f);
            }
            if (!landed)
            {
                z = next;
                u -= 9.8f * t;
                EXPECT_FALSE(drop.m_landed) << step;
                EXPECT_NEAR(stem.GetPosition().z, z, 1e-4f) << step;
                EXPECT_NEAR(stem.GetPosition().x, static_cast<float>(step) * t, 1e-4f) << step;
            }
        }
        EXPECT_EQ(drop.m_landed, row.lands);
        // A landed drop stays where it landed.
        if (row.lands)
        {
            EXPECT_NEAR(stem.GetPosition().z, 0.0f, 1e-5f);
        }
    }
}

TEST_F(ovFlameBaseBehavioursTest, AnAttachedFireFollowsItsNodeOrStaysWithoutOne)
{
    spSceneNode root;
    spSceneNode node;
    node.SetParent(&root);
    node.SetPosition(mlVector3D(1.0f, 0.0f, 0.0f));
    ovParticleEmitterStem stem(100);
    ovParticleEmitterStem other(100);
    ovParticleEmitterBehaviour_AttachedFire follows;
    ovParticleEmitterBehaviour_AttachedFire alone;
    follows.Begin(stem, &node, 2.0f);
    // Set before Begin, because without a node the fire keeps the position its stem already has.
    other.SetPosition(mlVector3D(4.0f, 5.0f, 6.0f));
    alone.Begin(other, nullptr, 2.0f);
    node.SetPosition(mlVector3D(7.0f, 8.0f, 9.0f));
    // The node moved after Begin, so y = 8 shows that the update reads its position again; at
    // Begin y was 0.
    stem.Update();
    other.Update();
    EXPECT_EQ(stem.GetPosition().y, 8.0f);
    EXPECT_EQ(other.GetPosition().x, 4.0f);
    EXPECT_EQ(other.GetPosition().z, 6.0f);
}
