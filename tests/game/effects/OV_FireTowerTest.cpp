// The fire tower on the recording device, the camera at (-50, 0, 0) looking along +x (left +y): its
// column's height and radius over a life, its colours, its textures, its pool of two, nothing visible
// at its start, and a tower of no life.

#include "game/effects/OV_FireTower.h"

#include "tests/game/materials/OV_PrimitiveTestFixture.h"
#include "tests/game/materials/OV_TestTextureArchive.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_TextureSource.h"

#include "render/extras/textures/SP_Texture.h"
#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <string>

namespace fireTowerTest
{

using TowerPrimitive = ovTest::PrimitiveDevice::Primitive;

uint32_t TowerNoiseDraw()
{
    return shRandom::GetInstance()->GetIntegerBelow(shRandom::s_maxPlusOne);
}

std::string Name(const spTexture* texture)
{
    return texture != nullptr ? std::string(texture->GetName().c_str()) : std::string("(none)");
}

class ovFireTowerTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(0.25f);
        utNoise::Startup(&TowerNoiseDraw);
        m_source = std::make_unique<ovTextureSource>();
    }
    void TearDown() override
    {
        m_source.reset();
        utNoise::Shutdown();
        ovGame::SetStepTime(m_savedStep);
        PrimitiveFixture::TearDown();
    }

    std::vector<TowerPrimitive> Drawn(ovFireTower& tower)
    {
        m_device->m_primitives.clear();
        BeginRender();
        tower.Render();
        EndRender();
        return m_device->m_primitives;
    }

    ovTest::TestTextureArchive m_archive;
    shRandom m_random;
    ovRegulatedRenderStateEnvironment m_environment;
    std::unique_ptr<ovTextureSource> m_source;
    float m_savedStep = 0.0f;
};

float Radial(const spPrimitiveVertex& v, const mlVector3D& foot)
{
    return std::hypot(v.x - foot.x, v.y - foot.y);
}

} // namespace fireTowerTest

using namespace fireTowerTest;

TEST_F(ovFireTowerTest, ALifeOf2RisesInAQuarterSecondNarrowsFrom1AndEndsInTheFirstStepPast2)
{
    const mlVector3D foot(1.0f, 2.0f, 3.0f);
    const struct
    {
        float life, t, height, radius;
    } cases[] = {
        {2.0f, 0.0f, 0.0f, 0.5f},     {2.0f, 0.125f, 5.0f, 0.5f},  {2.0f, 0.25f, 10.0f, 0.5f},
        {2.0f, 1.0f, 10.0f, 0.5f},    {2.0f, 1.5f, 10.0f, 0.375f}, {2.0f, 2.0f, 10.0f, 0.0f},
        // A life under a second narrows from the first frame.
        {0.5f, 0.0f, 0.0f, 0.375f},   {0.5f, 0.25f, 10.0f, 0.21875f},
    };
    ovFireTower tower;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.life << " " << c.t);
        tower.Begin(foot, nullptr, spColor(1.0f, 0.5f, 0.1f, 0.8f), c.life);
        tower.SetElapsed(c.t);
        const std::vector<TowerPrimitive> drawn = Drawn(tower);
        // Three bands of 14, then two fringes of 4, all strips.
        ASSERT_EQ(drawn.size(), 5u);
        for (int b = 0; b < 3; ++b)
        {
            ASSERT_EQ(drawn[b].vertices.size(), 14u);
            EXPECT_EQ(drawn[b].type, spRenderPrimitive_TriangleStrip);
            for (int j = 0; j < 14; ++j)
            {
                const spPrimitiveVertex& v = drawn[b].vertices[j];
                const float top = c.height * static_cast<float>(b + (j % 2)) / 3.0f;
                EXPECT_NEAR(v.z - foot.z, top, 1e-4f) << b << " " << j;
                EXPECT_NEAR(Radial(v, foot), c.radius, 1e-3f) << b << " " << j;
            }
            // The ring closes one texture wrap on: four round the column.
            EXPECT_EQ(drawn[b].vertices[12].x, drawn[b].vertices[0].x);
            EXPECT_FLOAT_EQ(drawn[b].vertices[12].u, drawn[b].vertices[0].u + 4.0f);
        }
        // The fringes stand 0.9 r to 1.5 r to either side along the camera's left (+y).
        for (int side = 0; side < 2; ++side)
        {
            const std::vector<spPrimitiveVertex>& fringe = drawn[3 + side].vertices;
            ASSERT_EQ(fringe.size(), 4u);
            const float sign = side == 0 ? 1.0f : -1.0f;
            EXPECT_NEAR(fringe[0].y - foot.y, sign * 0.9f * c.radius, 1e-5f);
            EXPECT_NEAR(fringe[1].y - foot.y, sign * 1.5f * c.radius, 1e-5f);
            EXPECT_NEAR(fringe[3].z - foot.z, c.height, 1e-4f);
        }
    }
    // Ends in the first step whose elapsed time exceeds the life: steps of 0.25, the ninth.
    tower.Begin(foot, nullptr, spColorWhite, 2.0f);
    for (int step = 1; step <= 8; ++step)
    {
        tower.Update();
        EXPECT_TRUE(tower.IsActive()) << step;
    }
    tower.Update();
    EXPECT_FALSE(tower.IsActive());
}

TEST_F(ovFireTowerTest, TheColumnFadesOverTheLifeAndTheFringesFromHalfAlpha)
{
    ovFireTower tower;
    tower.Begin(mlVector3D(0.0f, 0.0f, 0.0f), nullptr, spColor(1.0f, 0.5f, 0.1f, 0.8f), 2.0f);
    tower.SetElapsed(0.5f);
    const std::vector<TowerPrimitive> drawn = Drawn(tower);
    ASSERT_EQ(drawn.size(), 5u);
    // Packed 255, 127, 25 at alpha 204, three quarters of it: 153. The fringes: 127 × 0.75 inside, clear
    // outside, whatever the colour's alpha.
    EXPECT_EQ(drawn[0].vertices[0].colour, 0x99FF7F19u);
    EXPECT_EQ(drawn[3].vertices[0].colour, 0x5FFF7F19u);
    EXPECT_EQ(drawn[3].vertices[1].colour, 0x00FF7F19u);
    EXPECT_EQ(drawn[4].vertices[2].colour, 0x5FFF7F19u);
}

TEST_F(ovFireTowerTest, ANullTextureDrawsExplicitCloudsAndTheFringesAlwaysSubtleClouds)
{
    ovFireTower tower;
    EXPECT_EQ(Name(tower.GetTexture()), "explicitclouds");
    EXPECT_EQ(Name(tower.GetFringeTexture()), "subtleclouds");
    spTexture energy("zazadirisingenergy", "zazadirisingenergy");
    tower.Begin(mlVector3D(0.0f, 0.0f, 0.0f), &energy, spColorWhite, 3.5f);
    EXPECT_EQ(tower.GetTexture(), &energy);
    EXPECT_EQ(Name(tower.GetFringeTexture()), "subtleclouds");
    tower.Begin(mlVector3D(0.0f, 0.0f, 0.0f), nullptr, spColorWhite, 3.5f);
    EXPECT_EQ(Name(tower.GetTexture()), "explicitclouds");
    // The begin draws: scroll upwards 2 to 2.5 a second, noise spread 2.5 to 5.5.
    EXPECT_LE(tower.GetScrollVelocity().y, -2.0f);
    EXPECT_GE(tower.GetScrollVelocity().y, -2.5f);
    EXPECT_GE(tower.GetNoiseSpread().x, 2.5f);
    EXPECT_LE(tower.GetNoiseSpread().x, 5.5f);
}

TEST_F(ovFireTowerTest, ThreeRequestsOnAPoolOfTwoStartTwo)
{
    const ovScheduledObjectDistribution table[] = {{&ovFireTower::CreationMethod, "ovFireTower", 2}};
    ovScheduledObjectArchive archive(table, 1);
    int started = 0;
    for (int i = 0; i < 3; ++i)
        if (auto* tower = ovScheduledObjectArchive_FindFreeObject<ovFireTower>())
        {
            tower->Begin(mlVector3D(0.0f, 0.0f, 0.0f), nullptr, spColor(1.0f, 0.5f, 0.1f, 0.8f), 2.0f);
            ++started;
        }
    EXPECT_EQ(started, 2);
    EXPECT_EQ(archive.GetSet(0).m_activeCount, 2);
}

TEST_F(ovFireTowerTest, NothingVisibleAtTheStartAndNothingAtAllWithoutLife)
{
    ovFireTower tower;
    const mlVector3D foot(0.0f, 0.0f, 1.0f);
    tower.Begin(foot, nullptr, spColorWhite, 2.0f);
    // The column flat at the foot, the fringes lines there: no area.
    for (const TowerPrimitive& p : Drawn(tower))
        for (size_t i = 0; i + 2 < p.vertices.size(); ++i)
        {
            const spPrimitiveVertex& a = p.vertices[i];
            const spPrimitiveVertex& b = p.vertices[i + 1];
            const spPrimitiveVertex& c = p.vertices[i + 2];
            const mlVector3D area = mlVectorCross(mlVector3D(b.x - a.x, b.y - a.y, b.z - a.z),
                                                  mlVector3D(c.x - a.x, c.y - a.y, c.z - a.z));
            EXPECT_NEAR(area.Magnitude(), 0.0f, 1e-6f);
        }
    for (const float life : {0.0f, -1.0f})
    {
        tower.Begin(foot, nullptr, spColorWhite, life);
        EXPECT_TRUE(Drawn(tower).empty());
        tower.Update();
        EXPECT_FALSE(tower.IsActive()) << life;
    }
}
