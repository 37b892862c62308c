// Markers drawn by a view through the console device into the GS model: the view covers the whole
// 640 x 448 screen, its camera at the origin looking along +x, its scene empty, so everything that is
// not the view's background is a marker.
#include "game/particles/OV_Immediate.h"

#include "game/core/OV_View.h"
#include "game/particles/OV_PickUtil.h"

#include "render/device/SP_Immediate.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include "tests/render/extras/SP_PS2DrawingTestDevice.h"

#include <algorithm>
#include <memory>

namespace immediatePictureTest
{

class ovImmediatePictureTest : public spTest::PS2DrawingFixture
{
protected:
    void SetUp() override
    {
        PS2DrawingFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        m_scene = new spScene;
        StartWithFormat(4);
        spImmediate::SetDevice(m_device);
        ovImmediate::Startup();
        m_view = std::make_unique<ovView>(m_scene, nullptr);
        m_view->SetRect(0, 0, 640, 448);
        // The slew camera holds the camera where it stands: the origin, looking along +x.
        m_view->SetSlewCamera(ovSlewCameraScript::BehaviourType_Hold);
        m_view->GetCamera()->UpdateScripts(1.0f / 30.0f);
    }
    void TearDown() override
    {
        m_view.reset();
        ovImmediate::Shutdown();
        spImmediate::SetDevice(nullptr);
        if (m_device != nullptr)
            StopDevice();
        delete m_scene;
        spSceneNodeFactory::Shutdown();
        PS2DrawingFixture::TearDown();
    }

    // Draws the view in two frames and returns the picture on display.
    std::unique_ptr<gsPicture> Draw()
    {
        m_device->SetRenderState(spRenderState_BackgroundColor, 0);
        m_device->BeginFrame();
        m_view->Render();
        m_device->EndFrame();
        m_device->BeginFrame();
        m_view->Render();
        ShowFrame();
        auto picture = Displayed();
        m_device->EndFrame();
        return picture;
    }

    static uint32_t At(const gsPicture& picture, int x, int y) { return picture.At(x, y) & 0xFFFFFFu; }

    spScene* m_scene = nullptr;
    std::unique_ptr<ovView> m_view;
};

// The box of the pixels unlike the background, and how many there are.
struct Marked
{
    int x0 = 640;
    int y0 = 448;
    int x1 = -1;
    int y1 = -1;
    int count = 0;
};

Marked FindMarked(const gsPicture& picture, uint32_t background)
{
    Marked marked;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if ((picture.At(x, y) & 0xFFFFFFu) != background)
            {
                marked.x0 = std::min(marked.x0, x);
                marked.y0 = std::min(marked.y0, y);
                marked.x1 = std::max(marked.x1, x);
                marked.y1 = std::max(marked.y1, y);
                ++marked.count;
            }
    return marked;
}

} // namespace immediatePictureTest

using immediatePictureTest::FindMarked;
using immediatePictureTest::Marked;
using immediatePictureTest::ovImmediatePictureTest;

TEST_F(ovImmediatePictureTest, ScreenMarkerOutlinesItsSquareOnly)
{
    ASSERT_EQ(m_device->GetDisplayModeInfo(-1).m_height, 448);
    ovImmediate::AddScreenMarker(100, 50, 10, 0xFFFFFFFFu);
    auto picture = Draw();
    ASSERT_EQ(picture->height, 448);
    const uint32_t background = At(*picture, 320, 224);
    const Marked marked = FindMarked(*picture, background);
    EXPECT_EQ(marked.x0, 90);
    EXPECT_EQ(marked.x1, 110);
    EXPECT_EQ(marked.y0, 40);
    EXPECT_EQ(marked.y1, 60);
    // An outline: the edges' middles are drawn, the square's middle is not.
    EXPECT_NE(At(*picture, 100, 40), background);
    EXPECT_NE(At(*picture, 100, 60), background);
    EXPECT_NE(At(*picture, 90, 50), background);
    EXPECT_NE(At(*picture, 110, 50), background);
    EXPECT_EQ(At(*picture, 100, 50), background);
    EXPECT_LE(marked.count, 4 * 21);
}

TEST_F(ovImmediatePictureTest, WorldMarkerShowsItsWholeBaseWhereItProjects)
{
    // Ahead at 50, size 5: the camera faces the base, the square at x = 45.
    ovImmediate::AddMarker(mlVector3D(50, 0, 0), 5.0f, 0xFFFF0000u);
    auto picture = Draw();
    const spSceneDisplay& display = *m_view->GetSceneDisplay();
    const auto pixel = [&](const mlVector3D& world)
    {
        mlVector2D screen;
        EXPECT_TRUE(ovPickUtil::WorldToScreenCoord(display, world, screen));
        return At(*picture, static_cast<int>(screen.x), static_cast<int>(screen.y));
    };
    const uint32_t background = At(*picture, 10, 10);
    const uint32_t marker = pixel(mlVector3D(45, 0, 0));
    EXPECT_NE(marker, background);
    // Red only.
    EXPECT_NE(marker & 0xFFu, 0u);
    EXPECT_EQ(marker & 0xFFFF00u, 0u);
    // Each quarter of the base is filled, the one between the two lower corners too.
    for (const mlVector3D& inside : {mlVector3D(45, 0, -4), mlVector3D(45, 0, 4), mlVector3D(45, 4, 0),
                                     mlVector3D(45, -4, 0), mlVector3D(45, 4.5f, -4.5f), mlVector3D(45, -4.5f, -4.5f)})
        EXPECT_EQ(pixel(inside), marker) << inside.y << " " << inside.z;
    // Nothing past the base's edges.
    const Marked marked = FindMarked(*picture, background);
    mlVector2D topLeft;
    mlVector2D bottomRight;
    ASSERT_TRUE(ovPickUtil::WorldToScreenCoord(display, mlVector3D(45, 5, 5), topLeft));
    ASSERT_TRUE(ovPickUtil::WorldToScreenCoord(display, mlVector3D(45, -5, -5), bottomRight));
    EXPECT_NEAR(marked.x0, topLeft.x, 1.5f);
    EXPECT_NEAR(marked.y0, topLeft.y, 1.5f);
    EXPECT_NEAR(marked.x1, bottomRight.x, 1.5f);
    EXPECT_NEAR(marked.y1, bottomRight.y, 1.5f);
}
