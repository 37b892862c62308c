// The portal's teleport-in ring, started as the teleport-in sequence starts it: a flat ring over the
// ground bouncing at once, a standing ring throwing half its sparks upwards, and the sparks' shrinking.

#include "game/particles/behaviours/OV_PortalRingBehaviour.h"

#include "tests/game/particles/behaviours/OV_BossEffectFixture.h"

#include <algorithm>
#include <cmath>

namespace
{

using ovPortalRingBehaviourTest = ovTest::BossEffectFixture;

} // namespace

TEST_F(ovPortalRingBehaviourTest, AFlatRingBouncesOnTheGroundAtOnceAndAStandingOneThrowsHalfUpwards)
{
    const mlVector3D portal(5.0f, 5.0f, 0.6f);
    const struct
    {
        const char* name;
        mlVector3D normal;
        bool flat;
    } rows[] = {{"horizontal", mlVector3D(0.0f, 0.0f, 1.0f), true}, {"vertical", mlVector3D(1.0f, 0.0f, 0.0f), false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        auto& ring = Start<ovParticleEmitterBehaviour_PortalTeleportInRing>(E::EventType_PortalTeleportInRing, portal,
                                                                            row.normal, true);
        EXPECT_EQ(ring.m_groundPlane.z, 1.0f);
        EXPECT_EQ(ring.m_groundPlane.w, 0.0f);
        int upwards = 0;
        for (int i = 0; i < 200; ++i)
        {
            ParticleBase p{};
            ring.Release(p, nullptr, 0);
            if (row.flat)
            {
                EXPECT_EQ(p.m_velocity.z, 0.0f) << i;
            }
            upwards += p.m_velocity.z > 0.0f ? 1 : 0;
        }
        if (!row.flat)
        {
            EXPECT_GT(upwards, 70);
            EXPECT_LT(upwards, 130);
        }
        // Stepped over the ground: nothing falls through it and the flat ring's sparks come back up
        // within their first half second.
        ovParticleEmitterStem& stem = *ring.GetStem();
        float lowest = 10.0f;
        int bounced = 0;
        for (int step = 0; step < 15; ++step)
        {
            stem.Update();
            for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
            {
                const ParticleBase& p = stem.GetParticleArray()[i];
                // Released above the ground (the box reaches 0.5 either way of 0.6).
                if (p.m_age >= 1.0f)
                    continue;
                lowest = std::min(lowest, p.m_position.z);
                bounced += p.m_velocity.z > 0.0f && p.m_position.z < 0.3f ? 1 : 0;
            }
        }
        EXPECT_GE(lowest, -1e-3f);
        if (row.flat)
        {
            EXPECT_GT(bounced, 10);
        }
        ring.End();
    }
}

TEST_F(ovPortalRingBehaviourTest, TheSparksShrinkToNothingFromTheirRingsSize)
{
    for (bool big : {true, false})
    {
        SCOPED_TRACE(big);
        auto& ring = Start<ovParticleEmitterBehaviour_PortalTeleportInRing>(
            E::EventType_PortalTeleportInRing, mlVector3D(5.0f, 5.0f, 1.0f), mlVector3D(0.0f, 0.0f, 1.0f), big);
        const ovParticleEmitterStem& stem = *ring.GetStem();
        const float r0 = big ? 0.15f : 0.1f;
        ParticleBase p{};
        const struct
        {
            float age, radius;
        } rows[] = {{0.0f, r0}, {0.5f, 0.5f * r0}, {1.0f, 0.0f}};
        for (const auto& row : rows)
        {
            p.m_age = row.age;
            EXPECT_NEAR(stem.GetRadiusFunction()(stem, p), row.radius, 1e-6f) << row.age;
        }
        ring.End();
    }
}
