// The fog vortex over a fog layer's box: it ends at once in a level without fog, sheds its particles only
// inside fog, as many an update as the step rate gives, standing ones about the node and moving ones
// behind it, drawn to the chosen side; a full array drops new particles.

#include "game/materials/OV_FogVortex.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_FogLayer.h"
#include "game/materials/OV_VolumeQueryControl.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class ovFogVortexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 30.0f);
        m_random.Seed(99);
        spSurfaceProperties surface;
        spMaterial material = spMaterialDefault;
        material.m_diffuse = spColor(0.2f, 0.4f, 0.6f, 1.0f);
        surface.SetMaterial(material);
        m_layer.Begin(spBoundingBox(mlVector3D(-20.0f, -20.0f, 0.0f), mlVector3D(20.0f, 20.0f, 1.0f)), {}, surface);
        m_node.SetPosition(mlVector3D(0.0f, 0.0f, 0.5f));
    }
    void TearDown() override { ovGame::SetStepTime(m_savedStep); }

    // The mean position of the live particles.
    static mlVector3D Mean(const ovFogVortex& vortex)
    {
        mlVector3D sum(0.0f, 0.0f, 0.0f);
        int n = 0;
        for (int i = 0; i < ovFogVortex::c_particleCount; ++i)
            if (vortex.GetParticle(i).IsAlive())
            {
                sum += vortex.GetParticle(i).m_position;
                ++n;
            }
        return n > 0 ? sum * (1.0f / static_cast<float>(n)) : sum;
    }
    // Steps the node along x at the speed (units a second) and the vortex with it.
    void Walk(ovFogVortex& vortex, float speed, int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            m_node.SetPosition(m_node.GetPosition() + mlVector3D(speed * ovGame::GetStepTime(), 0.0f, 0.0f));
            vortex.Update();
        }
    }

    float m_savedStep = 0.0f;
    shRandom m_random;
    ovVolumeQueryControl m_control;
    ovFogLayer m_layer;
    spSceneNode m_node;
};

} // namespace

TEST_F(ovFogVortexTest, WithoutAFogLayerTheVortexEndsAtItsFirstUpdate)
{
    ovFogVortex vortex;
    // Fog layers exist: it goes on, and then it never asks again.
    vortex.Begin(m_node, false);
    vortex.Update();
    EXPECT_TRUE(vortex.IsActive());
    {
        ovVolumeQueryControl empty;
        ovFogVortex alone;
        alone.Begin(m_node, false);
        alone.Update();
        EXPECT_FALSE(alone.IsActive());
        EXPECT_EQ(alone.GetAliveCount(), 0);
    }
}

TEST_F(ovFogVortexTest, OccurKeepsANewVortexInTheArchiveBegun)
{
    EXPECT_EQ(ovFogVortex::Occur(m_node, true), nullptr);
    ovScheduledObjectArchive archive(nullptr, 0);
    ovFogVortex* vortex = ovFogVortex::Occur(m_node, true);
    ASSERT_NE(vortex, nullptr);
    EXPECT_TRUE(vortex->IsActive());
    EXPECT_TRUE(vortex->IsLeft());
    EXPECT_EQ(archive.GetFloatingObjectCount(), 1);
    archive.Update();
    EXPECT_EQ(vortex->GetAliveCount(), 4);
}

TEST_F(ovFogVortexTest, EachUpdateShedsAsManyAsTheStepRateGivesAndNoneOutsideFog)
{
    const struct
    {
        float rate;
        int particles;
    } cases[] = {{30.0f, 4}, {25.0f, 5}, {60.0f, 2}, {100.0f, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rate);
        ovGame::SetStepTime(1.0f / c.rate);
        ovFogVortex vortex;
        vortex.Begin(m_node, false);
        vortex.Update();
        EXPECT_EQ(vortex.GetAliveCount(), c.particles);
        EXPECT_FALSE(vortex.IsIdle());
    }
    // Out of the box (more than 2 units above it): nothing.
    m_node.SetPosition(mlVector3D(0.0f, 0.0f, 5.0f));
    ovFogVortex vortex;
    vortex.Begin(m_node, false);
    vortex.Update();
    EXPECT_EQ(vortex.GetAliveCount(), 0);
    EXPECT_TRUE(vortex.IsIdle());
}

TEST_F(ovFogVortexTest, TheFirstSpawnStandsAndStandingParticlesSpreadAboutTheCentreInTheFogsColour)
{
    // The node is already far from where it started, but nothing is known of before: it stands.
    m_node.SetPosition(mlVector3D(3.0f, 0.0f, 0.5f));
    ovFogVortex vortex;
    vortex.Begin(m_node, false);
    vortex.Update();
    const mlVector3D centre(3.0f, 0.0f, 0.75f);
    for (int i = 0; i < ovFogVortex::c_particleCount; ++i)
    {
        const ovFogVortex::Particle& p = vortex.GetParticle(i);
        if (!p.IsAlive())
            continue;
        EXPECT_EQ(p.m_position.z, centre.z);
        EXPECT_EQ(p.m_velocity.z, 0.0f);
        EXPECT_LT((p.m_position - centre).Magnitude(), 0.1f);
        // The fog's (0.2, 0.4, 0.6) with 0.1, 0.1 and 0.3 added, no alpha.
        EXPECT_EQ(p.m_colour, (51u + 25u) << 16 | (102u + 25u) << 8 | (153u + 76u)) << std::hex << p.m_colour;
    }
    for (int i = 0; i < 30; ++i)
        vortex.Update();
    const mlVector3D mean = Mean(vortex);
    EXPECT_LT(std::fabs(mean.x - centre.x), 0.2f);
    EXPECT_LT(std::fabs(mean.y - centre.y), 0.2f);
    int quadrants[4] = {};
    for (int i = 0; i < ovFogVortex::c_particleCount; ++i)
        if (vortex.GetParticle(i).IsAlive())
        {
            const mlVector3D d = vortex.GetParticle(i).m_position - centre;
            ++quadrants[(d.x > 0.0f ? 1 : 0) + (d.y > 0.0f ? 2 : 0)];
        }
    for (int q : quadrants)
        EXPECT_GT(q, 5);
}

TEST_F(ovFogVortexTest, AMovingNodeShedsBehindItAndToItsSide)
{
    for (bool left : {false, true})
    {
        SCOPED_TRACE(left);
        m_node.SetPosition(mlVector3D(-10.0f, 0.0f, 0.5f));
        ovFogVortex vortex;
        vortex.Begin(m_node, left);
        Walk(vortex, 3.0f, 20);
        const mlVector3D mean = Mean(vortex);
        const float x = m_node.GetPosition().x;
        EXPECT_LT(mean.x, x - 0.2f);
        if (left)
            EXPECT_GT(mean.y, 0.05f);
        else
            EXPECT_LT(mean.y, -0.05f);
        // The newest particles leave backwards at twice the wake's unit speed.
        const ovFogVortex::Particle& newest = vortex.GetParticle(vortex.GetCursor());
        EXPECT_LT(newest.m_velocity.x, -1.5f);
        EXPECT_GT(newest.m_position.z, 0.5f);
    }
}

TEST_F(ovFogVortexTest, OneParticleAnUpdateTakesTheCurrentPlaceWhenMoving)
{
    ovGame::SetStepTime(1.0f / 100.0f);
    ovFogVortex vortex;
    vortex.Begin(m_node, false);
    Walk(vortex, 3.0f, 5);
    EXPECT_EQ(vortex.GetAliveCount(), 5);
    for (int i = 0; i < ovFogVortex::c_particleCount; ++i)
    {
        const mlVector3D& p = vortex.GetParticle(i).m_position;
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
    }
}

TEST_F(ovFogVortexTest, AFullArrayDropsNewParticles)
{
    ovFogVortex vortex;
    vortex.Begin(m_node, false);
    ovFogVortex::Particle particle;
    particle.m_age = 0.0f;
    for (int i = 0; i < ovFogVortex::c_particleCount; ++i)
    {
        particle.m_position = mlVector3D(static_cast<float>(i), 0.0f, 0.0f);
        vortex.Release(particle);
    }
    EXPECT_EQ(vortex.GetAliveCount(), ovFogVortex::c_particleCount);
    particle.m_position = mlVector3D(-1.0f, 0.0f, 0.0f);
    vortex.Release(particle);
    for (int i = 0; i < ovFogVortex::c_particleCount; ++i)
        EXPECT_NE(vortex.GetParticle(i).m_position.x, -1.0f) << i;
    // One slot freed: the next particle takes it.
    vortex.GetParticle(7).m_age = ovFogVortex::c_particleLife;
    vortex.Release(particle);
    EXPECT_EQ(vortex.GetParticle(7).m_position.x, -1.0f);
    EXPECT_EQ(vortex.GetCursor(), 7);
}
