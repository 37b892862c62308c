// Sprites of each kind, a spline node and a wireframe grid drawn through a scene display and the
// console device into the GS model, checked by the pixels at their points' screen positions, and
// together against a golden image.

#include "tests/render/device/ps2/SP_VU1TestFixture.h"
#include "tests/render/extras/SP_PS2DrawingTestDevice.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/extras/effects/SP_SplineNode.h"
#include "render/extras/effects/SP_Sprite.h"
#include "render/extras/effects/SP_WireframeGrid.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_Immediate.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include "platform/host/HOST_Image.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{

constexpr uint32_t c_red = 0xFFFF0000u;
constexpr uint32_t c_green = 0xFF00FF00u;
constexpr uint32_t c_blue = 0xFF0000FFu;
constexpr uint32_t c_yellow = 0xFFFFFF00u;
constexpr uint32_t c_black = 0xFF000000u;

// A camera 50 units back along -x looking at the origin; an effect group at the scene root.
class spxExtrasPS2DrawingTest : public spTest::PS2DrawingFixture, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        PS2DrawingFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        spxEffectManager::Startup();
        MakeSceneView();
        m_group = new spxEffectGroup;
        m_group->SetParent(m_scene);
        m_group->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 100));
    }
    void TearDown() override
    {
        spImmediate::SetDevice(nullptr);
        if (m_device != nullptr)
            StopDevice();
        DeleteSceneView();
        spxEffectManager::Startup();
        spSceneNodeFactory::Shutdown();
        PS2DrawingFixture::TearDown();
    }

    template <class Sprite>
    Sprite* Add(uint32_t colour, const mlVector3D& position, float radius)
    {
        auto* sprite = new Sprite;
        sprite->SetPosition(position);
        sprite->SetRadius(radius);
        sprite->SetColor(spColorFromPacked(colour));
        m_group->AddEffect(sprite);
        return sprite;
    }

    // A node at the scene root with a sphere the cull keeps.
    template <class Node>
    Node* AddNode()
    {
        auto* node = new Node;
        node->SetParent(m_scene);
        node->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 100));
        return node;
    }

    // Draws the scene into a 32-bit frame, lines through the immediate calls, and returns the picture on
    // display; the device stays up until the test ends.
    std::unique_ptr<gsPicture> Draw()
    {
        return DrawDisplayTwice(*m_display, [this] { spImmediate::SetDevice(m_device); });
    }

    // The pixel at a world point.
    uint32_t At(const gsPicture& picture, const mlVector3D& world) const
    {
        mlVector2D screen;
        EXPECT_TRUE(m_display->TransformPointToScreen(world, screen));
        return picture.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    // Whether a pixel within two of a world point's has the hue of a line's colour. The console device
    // draws lines at the full colour or at about half of it (the GS's 128 for full) depending on their
    // direction, so only the hue is checked.
    bool OnLine(const gsPicture& picture, const mlVector3D& world, uint32_t colour) const
    {
        mlVector2D screen;
        EXPECT_TRUE(m_display->TransformPointToScreen(world, screen));
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (LineHue(picture.At(static_cast<int>(screen.x) + dx, static_cast<int>(screen.y) + dy),
                            colour))
                    return true;
        return false;
    }
    static bool LineHue(uint32_t pixel, uint32_t packed)
    {
        const uint32_t drawn = Drawn(packed);
        for (int shift = 0; shift < 24; shift += 8)
        {
            const uint32_t want = (drawn >> shift) & 255;
            const uint32_t got = (pixel >> shift) & 255;
            if (want == 0 ? got != 0 : got < 0x70)
                return false;
        }
        return true;
    }

    // Looks straight down onto the XY plane from 50 units up, +y up the screen.
    void LookDown()
    {
        m_camera->SetPosition(mlVector3D(0, 0, 50));
        m_camera->SetOrientation(mlQuaternionFromVectorRotation(mlVector3D(1, 0, 0), mlVector3D(0, 0, -1)));
    }

    spxEffectGroup* m_group = nullptr;
};

TEST_F(spxExtrasPS2DrawingTest, EachSpriteKindCoversItsQuadAndNoMore)
{
    // A square of half-size 3 facing the camera.
    Add<spxSprite>(c_red, mlVector3D(0, -20, 10), 3.0f);
    // A shaft 1 either side of its axis, 6 up and down.
    Add<spxSpriteCylinder>(c_green, mlVector3D(0, 0, 0), 1.0f)->SetAxis(mlVector3D(0, 0, 6));
    // An ellipsoid of half-lengths 4 across and 1.5 up.
    auto* ellipse = Add<spxSpriteEllipse>(c_blue, mlVector3D(0, 20, -10), 1.0f);
    ellipse->SetScale(mlVector3D(1, 4, 1.5f));
    auto picture = Draw();

    EXPECT_EQ(At(*picture, mlVector3D(0, -20, 10)), Drawn(c_red));
    EXPECT_EQ(At(*picture, mlVector3D(0, -17.5f, 12.5f)), Drawn(c_red));
    EXPECT_EQ(At(*picture, mlVector3D(0, -22.5f, 7.5f)), Drawn(c_red));
    EXPECT_EQ(At(*picture, mlVector3D(0, -16, 10)), c_black);
    EXPECT_EQ(At(*picture, mlVector3D(0, -20, 14)), c_black);

    EXPECT_EQ(At(*picture, mlVector3D(0, 0, 5)), Drawn(c_green));
    EXPECT_EQ(At(*picture, mlVector3D(0, 0.5f, -5)), Drawn(c_green));
    EXPECT_EQ(At(*picture, mlVector3D(0, 2, 0)), c_black);
    EXPECT_EQ(At(*picture, mlVector3D(0, 0, 7)), c_black);

    EXPECT_EQ(At(*picture, mlVector3D(0, 20, -10)), Drawn(c_blue));
    EXPECT_EQ(At(*picture, mlVector3D(0, 23, -10)), Drawn(c_blue));
    EXPECT_EQ(At(*picture, mlVector3D(0, 17, -9)), Drawn(c_blue));
    EXPECT_EQ(At(*picture, mlVector3D(0, 25, -10)), c_black);
    EXPECT_EQ(At(*picture, mlVector3D(0, 20, -12.5f)), c_black);
}

TEST_F(spxExtrasPS2DrawingTest, ASplineNodeDrawsItsSegmentAsAGreenLine)
{
    auto* node = AddNode<spxSplineNode>();
    auto* path = new spxSplinePath;
    const mlVector3D points[] = {mlVector3D(0, -12, -12), mlVector3D(0, 12, -12), mlVector3D(0, 12, 12),
                                 mlVector3D(0, -12, 12)};
    path->SetPoints(points, 4);
    node->SetPath(path);
    auto picture = Draw();
    // The segment runs from (P0 + 4 P1 + P2) / 6 to (P1 + 4 P2 + P3) / 6 through (0, 11, 0).
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 0.95f})
        EXPECT_TRUE(OnLine(*picture, path->GetPositionCubic(t), c_green)) << t;
    EXPECT_EQ(At(*picture, mlVector3D(0, 0, 0)), c_black);
    EXPECT_EQ(At(*picture, mlVector3D(0, 8, -12)), c_black);
    EXPECT_EQ(At(*picture, mlVector3D(0, -10, 0)), c_black);
}

TEST_F(spxExtrasPS2DrawingTest, AWireframeGridDrawsItsLinesInItsPlane)
{
    LookDown();
    auto* grid = AddNode<spxWireframeGrid>();
    grid->SetExtents(-20, -10, 20, 10);
    grid->SetSteps(10, 10);
    grid->SetColor(spColorFromPacked(c_yellow));
    auto picture = Draw();
    // Lines along y at x = -20, -10, 0, 10, 20; along x at y = -10, 0, 10.
    for (float x : {-20.0f, -10.0f, 0.0f, 10.0f, 20.0f})
        for (float y : {-7.5f, 2.5f})
            EXPECT_TRUE(OnLine(*picture, mlVector3D(x, y, 0), c_yellow)) << x << " " << y;
    for (float y : {-10.0f, 0.0f, 10.0f})
        EXPECT_TRUE(OnLine(*picture, mlVector3D(-15, y, 0), c_yellow)) << y;
    EXPECT_EQ(At(*picture, mlVector3D(-15, -5, 0)), c_black);
    EXPECT_EQ(At(*picture, mlVector3D(5, 5, 0)), c_black);
    EXPECT_EQ(At(*picture, mlVector3D(25, 0, 0)), c_black);
    EXPECT_EQ(At(*picture, mlVector3D(0, 13, 0)), c_black);
}

// The sprites, a spline and a grid in one frame against the golden image. After a change that moves
// pixels on purpose, run this test with ORV_GOLDEN_OUT=tests/data/render_extras.png, look at the
// image, and keep it only if it looks right.
TEST_F(spxExtrasPS2DrawingTest, SpritesASplineAndAGridMatchTheirGoldenImage)
{
    Add<spxSprite>(c_red, mlVector3D(0, -25, 12), 2.5f)->SetDepthBias(1.0f);
    Add<spxSpriteCylinder>(c_green, mlVector3D(0, -8, 0), 0.75f)->SetAxis(mlVector3D(0, 4, 8));
    auto* ellipse = Add<spxSpriteEllipse>(c_blue, mlVector3D(0, 22, 10), 1.0f);
    const float h = std::sqrt(0.5f);
    ellipse->SetAxes(mlVector3D(1, 0, 0), mlVector3D(0, h, h), mlVector3D(0, -h, h));
    ellipse->SetScale(mlVector3D(1, 6, 2));
    auto* node = AddNode<spxSplineNode>();
    auto* path = new spxSplinePath;
    const mlVector3D points[] = {mlVector3D(0, 5, -20), mlVector3D(0, 25, -20), mlVector3D(0, 25, -5),
                                 mlVector3D(0, 15, 0),  mlVector3D(0, 5, -5),   mlVector3D(0, 5, -20),
                                 mlVector3D(0, 25, -20)};
    path->SetPoints(points, 7);
    node->SetPath(path);
    auto* grid = AddNode<spxWireframeGrid>();
    // The grid's XY plane seen edge-on from the camera: its lines along y show as one row.
    grid->SetExtents(-10, -30, 10, -15);
    grid->SetSteps(5, 5);
    grid->SetColor(spColorFromPacked(c_yellow));
    auto picture = Draw();
    ExpectGoldenImage(*picture, std::string(ORV_SOURCE_DIR "/tests/data/render_extras.png"));
}

} // namespace
