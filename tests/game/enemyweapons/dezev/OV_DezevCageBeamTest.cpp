// The Dezev's cage beam on a recording device: the far end 14 along its node's x at any scale, the
// minor beams' weave inside the fan, the stars' scroll, the flare's size by the view, nothing without
// a scene, and no width or flare where the view gives no direction.

#include "tests/game/enemyweapons/dezev/OV_DezevDrawingFixture.h"

#include "game/enemyweapons/dezev/OV_DezevCageBeam.h"

#include "render/scene/SP_SceneNode.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace dezevCageBeamTest
{

// Four fan strips, the stars, the core, three minor beams, two flare sprites.
constexpr size_t c_starStrip = 4;
constexpr size_t c_firstMinor = 6;

class ovDezevCageBeamTest : public ovTest::DezevDrawingFixture
{
protected:
    void SetUp() override
    {
        DezevDrawingFixture::SetUp();
        m_node = std::make_unique<spSceneNode>();
        m_node->SetParent(m_scene, spSceneNode::c_last);
        m_beam.Begin(m_node.get());
    }
    void TearDown() override
    {
        m_beam.Kill();
        m_node.reset();
        DezevDrawingFixture::TearDown();
    }
    std::vector<std::vector<spPrimitiveVertex>> Render()
    {
        return Drawn([&] { m_beam.Render(); });
    }

    std::unique_ptr<spSceneNode> m_node;
    ovDezevCageBeam m_beam;
};

TEST_F(ovDezevCageBeamTest, TheFarEndIsFourteenAlongTheNodesXAtAnyScale)
{
    const struct
    {
        float scale;
        float turn;
    } cases[] = {{1.0f, 0.0f}, {3.0f, 0.5f}, {0.25f, -2.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scale);
        m_node->SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
        m_node->SetOrientation(mlQuaternion(mlVectorZ, c.turn));
        m_node->SetScale(c.scale);
        const auto strips = Render();
        ASSERT_EQ(strips.size(), c_firstMinor + 3 + 2);
        const mlVector3D far = mlVector3D(1.0f, 2.0f, 3.0f) + mlVector3D(std::cos(c.turn), std::sin(c.turn), 0.0f) * 14.0f;
        const auto& fan = strips[0];
        EXPECT_NEAR(Position(fan[0]).x, 1.0f, 1e-4f);
        EXPECT_NEAR(Position(fan[0]).z, 3.0f + 0.0625f, 1e-4f);
        const mlVector3D spread(0.0f, 0.0f, 0.8f);
        for (const mlVector3D& end : {Position(fan[2]) - spread, Position(fan[3]) + spread})
        {
            EXPECT_NEAR(end.x, far.x, 1e-3f);
            EXPECT_NEAR(end.y, far.y, 1e-3f);
            EXPECT_NEAR(end.z, far.z, 1e-3f);
        }
        // Blue near, alpha 0 far; the core white.
        EXPECT_EQ(fan[0].colour & 0x00FFFFFFu, 0x0033B2FFu);
        EXPECT_EQ(fan[2].colour >> 24, 0u);
        EXPECT_EQ(strips[5][0].colour, 0x7FFFFFFFu);
    }
}

TEST_F(ovDezevCageBeamTest, TheMinorBeamsWeaveInsideTheFanAThirdApartEveryPiSeconds)
{
    for (int frame = 0; frame < 60; ++frame)
    {
        m_beam.Update();
        const auto strips = Render();
        ASSERT_EQ(strips.size(), c_firstMinor + 3 + 2);
        for (size_t j = 0; j < 3; ++j)
        {
            const auto& minor = strips[c_firstMinor + j];
            for (int v : {1, 3})
                EXPECT_LE(std::fabs(Position(minor[v]).z), 0.8f + 0.04f + 1e-4f) << frame << " " << j;
            EXPECT_EQ(minor[0].colour, 0xFFFFFFFFu);
            EXPECT_EQ(minor[1].colour >> 24, 0u);
        }
    }
    for (float t : {0.0f, 0.7f, 2.9f})
        for (int j = 0; j < 3; ++j)
        {
            EXPECT_NEAR(ovDezevCageBeam::MinorBeamPhase(t + c_mlPi, j), ovDezevCageBeam::MinorBeamPhase(t, j), 1e-4f);
            EXPECT_NEAR(ovDezevCageBeam::MinorBeamPhase(t, (j + 1) % 3),
                        std::cos(2.0f * t + c_mlTwoPi * static_cast<float>(j + 1) / 3.0f), 1e-4f);
        }
}

TEST_F(ovDezevCageBeamTest, TheStarsScrollFourLengthsASecondAndTheFlickersStayInTheirBand)
{
    const auto before = Render();
    m_beam.Update();
    const auto after = Render();
    const float moved = after[c_starStrip][0].v - before[c_starStrip][0].v;
    EXPECT_NEAR(std::remainder(moved, 1.0f), -4.0f / 30.0f, 1e-4f);
    EXPECT_NEAR(after[c_starStrip][2].v - after[c_starStrip][0].v, 21.0f, 1e-4f);
    for (int i = 0; i < 30; ++i)
    {
        m_beam.Update();
        EXPECT_GE(m_beam.GetFlickerA(), 0.75f);
        EXPECT_LE(m_beam.GetFlickerB(), 1.0f);
    }
    EXPECT_NEAR(m_beam.GetTime(), 31.0f / 30.0f, 1e-4f);
}

TEST_F(ovDezevCageBeamTest, TheFlareGrowsToAHalfLookingDownTheBeamAndStaysSmallFromNinetyDegrees)
{
    const mlVector3D d(1.0f, 0.0f, 0.0f);
    const struct
    {
        float degrees;
        float size;
    } cases[] = {{0.0f, 0.5f}, {90.0f, 0.125f}, {120.0f, 0.125f}, {180.0f, 0.125f}};
    for (const auto& c : cases)
    {
        const float a = c.degrees * 0.017453292f;
        // The direction from the camera to the origin, against the beam at 0 degrees.
        const mlVector3D fromCamera(-std::cos(a), std::sin(a), 0.0f);
        EXPECT_NEAR(ovDezevCageBeam::FlareSize(d, fromCamera), c.size, 1e-4f) << c.degrees;
    }
    EXPECT_GT(ovDezevCageBeam::FlareSize(d, mlVector3D(-std::cos(0.05f), std::sin(0.05f), 0.0f)), 0.125f);
}

TEST_F(ovDezevCageBeamTest, OutOfASceneNothingIsDrawnAndAViewAlongTheLineGivesNoWidthOrFlare)
{
    spSceneNode loose;
    m_beam.Begin(&loose);
    EXPECT_TRUE(Render().empty());
    m_beam.Begin(m_node.get());
    // The camera stands at (-50, 0, 0): from the beam's own origin it shows no flare.
    m_node->SetPosition(mlVector3D(-50.0f, 0.0f, 0.0f));
    EXPECT_EQ(Render().size(), c_firstMinor + 3);
    // At time 0 the first minor beam starts 0.0625 above the origin: with the camera there it has no
    // side, and is drawn with no width; the others keep theirs.
    m_node->SetPosition(mlVector3D(-50.0f, 0.0f, -0.0625f));
    const auto strips = Render();
    ASSERT_EQ(strips.size(), c_firstMinor + 3 + 2);
    for (size_t j = 0; j < 3; ++j)
    {
        const auto& minor = strips[c_firstMinor + j];
        const mlVector3D width = Position(minor[0]) - Position(minor[2]);
        EXPECT_TRUE(std::isfinite(width.y)) << j;
        EXPECT_NEAR(std::sqrt(width * width), j == 0 ? 0.0f : 0.08f, 1e-4f) << j;
    }
}

} // namespace dezevCageBeamTest
