// Projection through the display of a camera at (-50, 0, 0) looking along +x (y to its left, z up)
// into a 640 x 448 viewport, field of view 90 degrees, near 1.
#include "game/particles/OV_PickUtil.h"

#include "render/scene/SP_SceneNodeFactory.h"

#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include <gtest/gtest.h>

namespace
{

class ovPickUtilTest : public ::testing::Test, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        MakeSceneView();
    }
    void TearDown() override
    {
        DeleteSceneView();
        spSceneNodeFactory::Shutdown();
    }
};

struct Projection
{
    const char* what;
    spProjectionType type;
    mlVector3D world;
    bool seen;
    float x;
    float y;
};

} // namespace

TEST_F(ovPickUtilTest, ProjectsIntoTheViewport)
{
    // Perspective: a point h up at distance d is 0.5 * 448 * (h / d) / (448 / 640) pixels above the centre.
    // Parallel, 100 wide: 6.4 pixels a unit across and 6.4 up, whatever the distance.
    const Projection c_cases[] = {
        {"on the view axis", spProjectionType_Perspective, {0, 0, 0}, true, 320, 224},
        {"up", spProjectionType_Perspective, {-40, 0, 5}, true, 320, 64},
        {"right", spProjectionType_Perspective, {-40, -5, 0}, true, 480, 224},
        {"at the near distance", spProjectionType_Perspective, {-49, 0, 0}, true, 320, 224},
        {"nearer than the near distance", spProjectionType_Perspective, {-49.5f, 0, 0}, false, 0, 0},
        {"behind the camera", spProjectionType_Perspective, {-60, 0, 0}, false, 0, 0},
        {"parallel on the axis", spProjectionType_Parallel, {100, 0, 0}, true, 320, 224},
        {"parallel off the axis", spProjectionType_Parallel, {0, -25, 10}, true, 480, 160},
        {"another projection", static_cast<spProjectionType>(2), {0, 0, 0}, false, 0, 0},
    };
    for (const Projection& c : c_cases)
    {
        m_camera->SetProjectionType(c.type);
        mlVector2D screen(-1.0f, -1.0f);
        EXPECT_EQ(ovPickUtil::WorldToScreenCoord(*m_display, c.world, screen), c.seen) << c.what;
        EXPECT_NEAR(screen.x, c.seen ? c.x : -1.0f, 1e-3f) << c.what;
        EXPECT_NEAR(screen.y, c.seen ? c.y : -1.0f, 1e-3f) << c.what;
    }
}

TEST_F(ovPickUtilTest, FollowsTheViewportRectangle)
{
    m_viewport.SetScreenRect(spDeviceRect(100, 50, 420, 274));
    mlVector2D screen;
    ASSERT_TRUE(ovPickUtil::WorldToScreenCoord(*m_display, mlVector3D(0, 0, 0), screen));
    EXPECT_NEAR(screen.x, 260.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 162.0f, 1e-3f);
    // A viewport without an area shows nothing.
    m_viewport.SetScreenRect(spDeviceRect(100, 50, 100, 274));
    EXPECT_FALSE(ovPickUtil::WorldToScreenCoord(*m_display, mlVector3D(0, 0, 0), screen));
}
