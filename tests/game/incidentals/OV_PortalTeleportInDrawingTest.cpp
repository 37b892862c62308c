// The teleport-in portal through a whole console device and the GS model: the camera at (-4, 0, 8)
// looks down at the arrival point (0, 0, -0.5), so the bands show as a ring round it with the ground
// inside clear; the portal's sparks on a test surface of two points on a body at the origin, drawn
// in their fading glow. Each is checked at the pixels the camera's projection gives.

#include "tests/game/support/OV_ScenePictureFixture.h"
#include "tests/game/support/OV_SurfacePoints.h"

#include "game/core/OV_Game.h"
#include "game/incidentals/OV_PortalTeleportIn.h"

#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

const mlVector3D c_arrival(0.0f, 0.0f, -0.5f);

uint32_t Red(uint32_t pixel)
{
    return pixel & 0xFFu;
}
uint32_t Green(uint32_t pixel)
{
    return pixel >> 8 & 0xFFu;
}
uint32_t Blue(uint32_t pixel)
{
    return pixel >> 16 & 0xFFu;
}

class ovPortalTeleportInDrawingTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        const mlVector3D eye(-4.0f, 0.0f, 8.0f);
        m_camera->SetPosition(eye);
        // Turned about +y from looking along +x down towards the arrival point.
        m_camera->SetOrientation(mlQuaternion(mlVector3D(0.0f, 1.0f, 0.0f), std::atan2(eye.z - c_arrival.z, -eye.x)));
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(0.5f);
    }
    void TearDown() override
    {
        ovGame::SetStepTime(m_savedStep);
        ScenePictureFixture::TearDown();
    }

    shRandom m_random;
    float m_savedStep = 0.0f;
};

} // namespace

TEST_F(ovPortalTeleportInDrawingTest, TheBandsAreRingsOfTheirColoursRoundTheArrivalPoint)
{
    ovPortalTeleportInBase bands;
    bands.Begin(c_arrival);
    // At its full time: bands 1 and 2 red 0.8, green 0.2, blue 1.0; band 3 red and green 0.6.
    for (int i = 0; i < 3; ++i)
        bands.Update();
    ASSERT_TRUE(bands.IsActive());
    auto picture = Draw([&] { bands.Render(); });
    // Round the ring, low down where all three bands stand: blue first, red above green.
    for (const mlVector3D& side : {mlVector3D(0, 1, 0), mlVector3D(1, 0, 0), mlVector3D(-1, 0, 0)})
    {
        SCOPED_TRACE(testing::Message() << side.x << ", " << side.y);
        const uint32_t low = At(*picture, c_arrival + side + mlVector3D(0, 0, 0.05f));
        EXPECT_GT(Blue(low), 0x30u) << std::hex << low;
        EXPECT_GT(Red(low), Green(low)) << std::hex << low;
    }
    // The ground inside the ring and beyond it stays clear.
    EXPECT_EQ(At(*picture, c_arrival), 0u);
    EXPECT_EQ(At(*picture, c_arrival + mlVector3D(0, 3, 0)), 0u);
    EXPECT_EQ(At(*picture, c_arrival + mlVector3D(0, -3, 0)), 0u);
}

TEST_F(ovPortalTeleportInDrawingTest, FadingSparksGlowGreyOnTheirSurfacePoints)
{
    ovTest::SurfacePoints points;
    const mlVector3D a(0.0f, -1.5f, 0.5f);
    const mlVector3D b(0.0f, 1.5f, -0.5f);
    points.Start({a, b});
    spScene scene;
    auto* body = new spSceneNode;
    body->SetName("Riduri");
    body->SetParent(&scene);
    ovGame::SetStepTime(1.0f / 30.0f);
    ovPortalTeleportIn portal;
    portal.Begin(ovTest::SurfacePoints::c_object, body);
    while (portal.GetTime() < portal.GetReleaseDuration())
        portal.Update();
    ASSERT_TRUE(portal.IsActive());
    ASSERT_GT(portal.FadingAlpha(), 0u);
    auto picture = Draw([&] { portal.Render(); });
    for (const mlVector3D& point : {a, b})
    {
        SCOPED_TRACE(point.y);
        const uint32_t p = At(*picture, point);
        EXPECT_GT(Red(p), 0u);
        EXPECT_EQ(Red(p), Green(p));
        EXPECT_EQ(Green(p), Blue(p));
        // Sprites 0.4 either side of the point.
        EXPECT_EQ(At(*picture, point + mlVector3D(0, 0.6f, 0)), 0u);
        EXPECT_EQ(At(*picture, point + mlVector3D(0, -0.6f, 0)), 0u);
    }
    EXPECT_EQ(At(*picture, mlVector3D(0, 0, 0)), 0u);
}
