// The falling glass of a break: polygons become splinters or shards within the pane's and the pools'
// limits, shards wait and are pushed by their distance from the impact, shards and splinters fall
// against the floor found under the window (an up-facing ground at height 0, or one that steps, where
// no floor is found), and the pane lives 2.5 seconds, 5 with splinters, giving everything back.

#include "tests/game/support/OV_FlatGround.h"

#include "game/core/OV_Game.h"
#include "game/incidentals/OV_GlassShatter.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace
{

using Poly = ovRealTimeProcessingPoly;

mlVector3D V(float x, float y, float z)
{
    return mlVector3D(x, y, z);
}

Poly Polygon(std::initializer_list<mlVector3D> points, uint32_t colour = 0xFF404040u)
{
    Poly polygon;
    for (const mlVector3D& p : points)
    {
        spPrimitiveVertex v;
        v.x = p.x;
        v.y = p.y;
        v.z = p.z;
        v.colour = colour;
        polygon += v;
    }
    return polygon;
}

// A small upright triangle in the window plane x = 0, its corner at (0, y, z).
Poly Triangle(float y, float z)
{
    return Polygon({V(0, y, z), V(0, y + 0.1f, z), V(0, y, z + 0.1f)});
}

// The square of corners at distance r from (0, 0, 2) in the plane x = 0.
Poly Diamond(float r)
{
    return Polygon({V(0, r, 2), V(0, 0, 2 + r), V(0, -r, 2), V(0, 0, 2 - r)});
}

// Ground whose height steps by a metre at y = 0.25: two samples either side disagree.
class SteppedGround : public ovTest::FlatGround
{
public:
    using FlatGround::FlatGround;
    bool GetHeightAboveGround(plHeightMapResult& result, const mlVector3D& position, long) override
    {
        result.m_height = position.z - (position.y < 0.25f ? 0.0f : 1.0f);
        result.m_normal = mlVector3D(0.0f, 0.0f, 1.0f);
        return true;
    }
};

const mlVector3D c_impact(0.0f, 0.0f, 2.0f);

class ovShatteredPaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(0.5f);
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        const ovScheduledObjectDistribution table[] = {
            {&ovShatteredPane::CreationMethod, "ovShatteredPane", 2, nullptr}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 1);
    }
    void TearDown() override
    {
        m_archive.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        ovGame::SetStepTime(m_savedStep);
    }

    // The floor: up-facing ground at height 0, or ground that steps under the window.
    void Ground(bool stepped = false)
    {
        plCollisionMaterial* material = plCollisionManager::CreateMaterial("ground");
        ovTest::FlatGround* ground = nullptr;
        if (stepped)
            ground = new SteppedGround(material);
        else
            ground = new ovTest::UpFacingGround(material);
        plCollisionScene::RegisterDatabase(ground);
    }

    // A pane begun with the polygons, the push along +y.
    ovShatteredPane* Begin(const std::vector<Poly>& polygons, const mlVector3D& velocity = V(0, 5, 0),
                           float scatter = 0.0f, bool split = false)
    {
        auto* pane = ovScheduledObjectArchive_FindFreeObject<ovShatteredPane>();
        EXPECT_NE(pane, nullptr);
        if (pane != nullptr)
            pane->Begin(polygons.data(), static_cast<int>(polygons.size()), nullptr, c_impact, velocity, scatter,
                        split);
        return pane;
    }

    shRandom m_random;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    float m_savedStep = 0.0f;
};

} // namespace

TEST_F(ovShatteredPaneTest, TwentyTrianglesAreOfferedAsSplintersSixteenTakenTheRestBecomeShards)
{
    Ground();
    std::vector<Poly> polygons;
    for (int i = 0; i < 30; ++i)
        polygons.push_back(Triangle(0.2f * static_cast<float>(i) - 3.0f, 1.5f));
    ovShatteredPane* pane = Begin(polygons);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetSplinterCount(), 16);
    EXPECT_EQ(pane->GetShardCount(), 10) << "offers 17 to 20 are lost";
    EXPECT_EQ(g_ovGlassSplinterAllocator.GetUsedCount(), 16);
    EXPECT_EQ(g_ovGlassShardAllocator.GetUsedCount(), 10);
    // Splinter 16 is triangle 16; the first shard triangle 21.
    EXPECT_FLOAT_EQ(pane->GetSplinter(15)->m_vertices[0].y, 0.2f * 15.0f - 3.0f);
    EXPECT_EQ(pane->GetGround().z, 1.0f);
    EXPECT_EQ(pane->GetGround().w, 0.0f);
    pane->End();
    EXPECT_EQ(g_ovGlassSplinterAllocator.GetUsedCount(), 0);
    EXPECT_EQ(g_ovGlassShardAllocator.GetUsedCount(), 0);
}

TEST_F(ovShatteredPaneTest, ShardsWaitByTheirDistanceFromTheImpactAndArePushedLessFarAway)
{
    Ground();
    struct Case
    {
        float distance;
        int delay;
        float pushFactor;
    };
    // The push per vertex is 0.25 / distance, kept to 0.1 to 1.
    const Case cases[] = {{0.1f, 0, 1.0f}, {1.0f, 4, 0.25f}, {2.5f, 30, 0.1f}, {3.6f, 60, 0.1f}, {10.0f, 60, 0.1f}};
    for (const Case& c : cases)
    {
        ovShatteredPane* pane = Begin({Diamond(c.distance)}, V(0, 6, 0));
        ASSERT_NE(pane, nullptr);
        ASSERT_EQ(pane->GetShardCount(), 1);
        const ovGlassShard& shard = *pane->GetShard(0);
        EXPECT_EQ(shard.m_delay, c.delay) << c.distance;
        EXPECT_EQ(shard.m_vertexCount, 4);
        EXPECT_NEAR(shard.m_radius, c.distance, 1e-4f);
        // Force per step: the push over the step time, shared by the vertices.
        EXPECT_NEAR(shard.m_body.GetForce().y, 6.0f * c.pushFactor / 0.5f, 1e-4f) << c.distance;
        EXPECT_NEAR(shard.m_body.GetForce().x, 0.0f, 1e-5f);
        // Local X is the face normal: the body's local vertices lie in its y-z plane, pushed apart.
        for (int k = 0; k < shard.m_vertexCount; ++k)
        {
            EXPECT_NEAR(shard.m_vertices[k].x, 0.0f, 1e-4f);
            EXPECT_GE(std::fabs(shard.m_vertices[k].y) + std::fabs(shard.m_vertices[k].z), 0.03f);
        }
        pane->End();
    }
}

TEST_F(ovShatteredPaneTest, APaneEndsAfterTwoAndAHalfSecondsOrFiveWithSplintersAndGivesAllBack)
{
    Ground();
    for (bool splinters : {false, true})
    {
        std::vector<Poly> polygons = {Diamond(0.5f)};
        if (splinters)
            polygons.push_back(Triangle(0.0f, 1.9f));
        ovShatteredPane* pane = Begin(polygons);
        ASSERT_NE(pane, nullptr);
        // Steps of half a second: the update that starts past the limit ends the pane.
        const int lastActive = splinters ? 11 : 6;
        for (int step = 1; step <= lastActive; ++step)
        {
            pane->Update();
            EXPECT_TRUE(pane->IsActive()) << step;
            // Shards go at 2.5 seconds whatever else lives on.
            EXPECT_EQ(pane->GetShard(0) != nullptr, step < 6) << step;
        }
        pane->Update();
        EXPECT_FALSE(pane->IsActive());
        EXPECT_EQ(g_ovGlassShardAllocator.GetUsedCount(), 0);
        EXPECT_EQ(g_ovGlassSplinterAllocator.GetUsedCount(), 0);
    }
}

TEST_F(ovShatteredPaneTest, WithoutAFloorUnderTheWindowNoSplintersAreMadeAndShardsNeverBounce)
{
    Ground(true);
    std::vector<Poly> polygons;
    for (int i = 0; i < 5; ++i)
        polygons.push_back(Triangle(0.2f * static_cast<float>(i), 0.3f));
    ovShatteredPane* pane = Begin(polygons, V(0, 1, 0));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetGround().w, -300.0f);
    EXPECT_EQ(pane->GetSplinterCount(), 0);
    ASSERT_EQ(pane->GetShardCount(), 5);
    ovGame::SetStepTime(1.0f / 30.0f);
    for (int step = 0; step < 70; ++step)
        pane->Update();
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(pane->GetShard(i)->m_landed, 0);
        EXPECT_LT(pane->GetShard(i)->m_body.GetPosition().z, 0.0f) << "fell through where the floor would be";
    }
}

TEST_F(ovShatteredPaneTest, AShardBouncesOnceOnTheFloorThenFallsOn)
{
    Ground();
    ovShatteredPane* pane = Begin({Diamond(0.1f)}, V(0, 0.1f, 0));
    ASSERT_NE(pane, nullptr);
    ovGame::SetStepTime(1.0f / 30.0f);
    const ovGlassShard& shard = *pane->GetShard(0);
    int landedAt = -1;
    for (int step = 0; step < 74 && landedAt < 0; ++step)
    {
        pane->Update();
        if (shard.m_landed == 1)
            landedAt = step;
    }
    ASSERT_GE(landedAt, 0);
    // Lifted so that its lowest corner is just above the floor, and kicked upwards.
    float lowest = 1e9f;
    for (int k = 0; k < shard.m_vertexCount; ++k)
    {
        const mlVector3D world = shard.m_body.GetOrientation().TransformVector(
                                     mlVector3D(shard.m_vertices[k].x, shard.m_vertices[k].y, shard.m_vertices[k].z)) +
                                 shard.m_body.GetPosition();
        lowest = std::min(lowest, world.z);
    }
    EXPECT_NEAR(lowest, 0.002f, 1e-4f);
    EXPECT_GT(shard.m_body.GetForce().z, 0.0f);
}

TEST_F(ovShatteredPaneTest, SplintersFallAsSpringsOntoTheFloorAndOneAtRestStays)
{
    Ground();
    ovGame::SetStepTime(1.0f / 60.0f);
    // Pushed by 1 - d² / 2 of the velocity: the corner 0.5 below the impact by 0.875 of it, a
    // splinter 1.5 away not at all.
    ovShatteredPane* pane = Begin({Triangle(0.0f, 1.5f), Triangle(1.0f, 0.5f)}, V(0, 0.5f, 0));
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->GetSplinterCount(), 2);
    const ovGlassSplinter& falling = *pane->GetSplinter(0);
    const ovGlassSplinter& still = *pane->GetSplinter(1);
    EXPECT_NEAR(falling.m_velocities[0].y, 0.5f * 0.875f, 1e-5f);
    EXPECT_EQ(still.m_velocities[0].y, 0.0f);

    // From rest a 60th of a second of gravity leaves it slower than the resting speed: it stays.
    pane->Update();
    EXPECT_EQ(still.m_resting, 1);
    EXPECT_EQ(falling.m_resting, 0);
    const float stillZ = still.m_vertices[0].z;
    EXPECT_LT(stillZ, 0.5f);
    for (int step = 0; step < 120; ++step)
        pane->Update();
    EXPECT_EQ(still.m_vertices[0].z, stillZ);

    // The pushed one lies on the floor, not through it, its edges near their lengths.
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_GT(falling.m_vertices[k].z, -0.01f) << k;
        EXPECT_LT(falling.m_vertices[k].z, 0.2f) << k;
    }
    const auto length = [&](int a, int b) {
        return (mlVector3D(falling.m_vertices[a].x, falling.m_vertices[a].y, falling.m_vertices[a].z) -
                mlVector3D(falling.m_vertices[b].x, falling.m_vertices[b].y, falling.m_vertices[b].z))
            .Magnitude();
    };
    EXPECT_NEAR(length(0, 1), 0.1f, 0.01f);
    EXPECT_NEAR(length(2, 0), 0.1f, 0.01f);
}

TEST_F(ovShatteredPaneTest, SplittingCutsLargePolygonsIntoSectorShardsAroundTheirMiddle)
{
    Ground();
    // A 2 × 2 square: above 0.125, cut in six sectors round its middle, each small enough to fall.
    const Poly square = Polygon({V(0, -1, 1), V(0, 1, 1), V(0, 1, 3), V(0, -1, 3)});
    ovShatteredPane* pane = Begin({square, Triangle(0.0f, 1.0f)}, V(0, 1, 0), 0.0f, true);
    ASSERT_NE(pane, nullptr);
    // Six sectors, those still of area 1 or more cut again.
    EXPECT_GE(pane->GetShardCount(), 6);
    EXPECT_EQ(pane->GetSplinterCount(), 1) << "the small triangle is under the split area";
    for (int i = 0; i < pane->GetShardCount(); ++i)
    {
        const ovGlassShard& shard = *pane->GetShard(i);
        EXPECT_LE(shard.m_vertexCount, 7);
        Poly world;
        for (int k = 0; k < shard.m_vertexCount; ++k)
            world += shard.m_vertices[k];
        EXPECT_GE(world.VertexCount(), 3);
    }
    pane->End();
}
