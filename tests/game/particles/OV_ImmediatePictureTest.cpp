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
#include <vector>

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

    // Draws the view in one frame and returns the frame buffer it drew into, 32-bit pixels.
    std::vector<uint32_t> Draw()
    {
        m_device->SetRenderState(spRenderState_BackgroundColor, 0);
        m_device->BeginFrame();
        m_view->Render();
        m_device->EndFrame();
        Frame();
        const int fbp =
            static_cast<spFrameBuffer_PlayStation2*>(m_device->GetRenderScheme()->GetFrameBuffer(0))
                ->GetSurfaceInfo()
                .fbp;
        std::vector<uint32_t> pixels;
        for (int y = 0; y < c_height; ++y)
            for (int x = 0; x < c_width; ++x)
                pixels.push_back(Pixel(gs::PSMCT32, fbp, c_width, x, y) & 0xFFFFFFu);
        return pixels;
    }

    static constexpr int c_width = 640;
    static constexpr int c_height = 448;

    spScene* m_scene = nullptr;
    std::unique_ptr<ovView> m_view;
};

// The box of the pixels that differ from those of the same view without markers, and how many.
struct Marked
{
    int x0 = 640;
    int y0 = 448;
    int x1 = -1;
    int y1 = -1;
    int count = 0;
};

Marked FindMarked(const std::vector<uint32_t>& picture, const std::vector<uint32_t>& without)
{
    Marked marked;
    for (int y = 0; y < 448; ++y)
        for (int x = 0; x < 640; ++x)
            if (picture[static_cast<size_t>(y * 640 + x)] != without[static_cast<size_t>(y * 640 + x)])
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
    const std::vector<uint32_t> without = Draw();
    ovImmediate::AddScreenMarker(100, 50, 10, 0xFFFFFFFFu);
    const std::vector<uint32_t> picture = Draw();
    const auto at = [&](int x, int y) { return picture[static_cast<size_t>(y * c_width + x)]; };
    const Marked marked = FindMarked(picture, without);
    // The lines run through the pixel centres' half-pixel grid: columns 90 and 110 and rows 40 and 60
    // of the screen light the pixels up to one before.
    EXPECT_NEAR(marked.x0, 90, 1);
    EXPECT_NEAR(marked.x1, 110, 1);
    EXPECT_NEAR(marked.y0, 40, 1);
    EXPECT_NEAR(marked.y1, 60, 1);
    // An outline: the edges' middles are drawn, the square's middle is not.
    const uint32_t background = without[0];
    EXPECT_NE(at(100, marked.y0), background);
    EXPECT_NE(at(100, marked.y1), background);
    EXPECT_NE(at(marked.x0, 50), background);
    EXPECT_NE(at(marked.x1, 50), background);
    EXPECT_EQ(at(100, 50), background);
    EXPECT_LE(marked.count, 4 * 21);
}

TEST_F(ovImmediatePictureTest, WorldMarkerShowsItsWholeBaseWhereItProjects)
{
    const std::vector<uint32_t> without = Draw();
    // Ahead at 50, size 5: the camera faces the base, the square at x = 45, with the sides behind it.
    ovImmediate::AddMarker(mlVector3D(50, 0, 0), 5.0f, 0xFFFF0000u);
    const std::vector<uint32_t> picture = Draw();
    const spSceneDisplay& display = *m_view->GetSceneDisplay();
    const auto pixel = [&](const mlVector3D& world)
    {
        mlVector2D screen;
        EXPECT_TRUE(ovPickUtil::WorldToScreenCoord(display, world, screen));
        return picture[static_cast<size_t>(static_cast<int>(screen.y) * c_width + static_cast<int>(screen.x))];
    };
    const uint32_t background = without[0];
    const uint32_t marker = pixel(mlVector3D(45, 0, 0));
    EXPECT_NE(marker, background);
    // Red only.
    EXPECT_NE(marker & 0xFFu, 0u);
    EXPECT_EQ(marker & 0xFFFF00u, 0u);
    // The square is filled whole in the one colour, and nothing is drawn past its edges.
    const Marked marked = FindMarked(picture, without);
    int filled = 0;
    for (int y = marked.y0; y <= marked.y1; ++y)
        for (int x = marked.x0; x <= marked.x1; ++x)
            filled += picture[static_cast<size_t>(y * c_width + x)] == marker ? 1 : 0;
    EXPECT_EQ(filled, marked.count);
    EXPECT_EQ(marked.count, (marked.x1 - marked.x0 + 1) * (marked.y1 - marked.y0 + 1));
    mlVector2D topLeft;
    mlVector2D bottomRight;
    ASSERT_TRUE(ovPickUtil::WorldToScreenCoord(display, mlVector3D(45, 5, 5), topLeft));
    ASSERT_TRUE(ovPickUtil::WorldToScreenCoord(display, mlVector3D(45, -5, -5), bottomRight));
    EXPECT_NEAR(marked.x0, topLeft.x, 1.5f);
    EXPECT_NEAR(marked.y0, topLeft.y, 1.5f);
    EXPECT_NEAR(marked.x1, bottomRight.x, 1.5f);
    EXPECT_NEAR(marked.y1, bottomRight.y, 1.5f);
}

