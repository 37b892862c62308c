// A view drawn through the console device into the GS model: set to the top half of the screen, its
// camera at the origin looking along +x draws a square ahead into that half only, at the pixels its
// projection gives, over its own background colour.
#include "game/core/OV_View.h"

#include "render/device/SP_ColorPacked.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/extras/effects/SP_Sprite.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include "tests/render/extras/SP_PS2DrawingTestDevice.h"

#include <memory>

namespace viewPictureTest
{

constexpr uint32_t c_red = 0xFFFF0000u;

class ovViewPictureTest : public spTest::PS2DrawingFixture
{
protected:
    void SetUp() override
    {
        PS2DrawingFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        spxEffectManager::Startup();
        m_scene = new spScene;
        auto* group = new spxEffectGroup;
        group->SetParent(m_scene);
        group->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 1000));
        auto* sprite = new spxSprite;
        sprite->SetPosition(mlVector3D(50, 0, 0));
        sprite->SetRadius(3.0f);
        sprite->SetColor(spColorFromPacked(c_red));
        group->AddEffect(sprite);
    }
    void TearDown() override
    {
        if (m_device != nullptr)
            StopDevice();
        delete m_scene;
        spxEffectManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        PS2DrawingFixture::TearDown();
    }

    // Draws the view in two frames and returns the picture on display.
    std::unique_ptr<gsPicture> Draw(ovView& view)
    {
        m_device->SetRenderState(spRenderState_BackgroundColor, 0);
        m_device->BeginFrame();
        view.Render();
        m_device->EndFrame();
        m_device->BeginFrame();
        view.Render();
        ShowFrame();
        auto picture = Displayed();
        m_device->EndFrame();
        return picture;
    }

    spScene* m_scene = nullptr;
};

} // namespace viewPictureTest

using viewPictureTest::c_red;
using viewPictureTest::ovViewPictureTest;

TEST_F(ovViewPictureTest, TopHalfViewDrawsIntoThatHalfOnly)
{
    StartWithFormat(4);
    ovView view(m_scene, nullptr);
    view.SetRect(0, 0, 640, 224);
    // The slew camera holds the camera where it stands: the origin, looking along +x.
    view.SetSlewCamera(ovSlewCameraScript::BehaviourType_Hold);
    view.GetCamera()->UpdateScripts(1.0f / 30.0f);
    ASSERT_EQ(view.GetCamera()->GetFieldOfView(), 90.0f);
    auto picture = Draw(view);

    mlVector2D centre;
    ASSERT_TRUE(view.GetSceneDisplay()->TransformPointToScreen(mlVector3D(50, 0, 0), centre));
    EXPECT_NEAR(centre.x, 320.0f, 1.0f);
    EXPECT_NEAR(centre.y, 112.0f, 1.0f);
    mlVector2D corner;
    ASSERT_TRUE(view.GetSceneDisplay()->TransformPointToScreen(mlVector3D(50, 2.5f, 2.5f), corner));
    const auto at = [&](float x, float y)
    { return picture->At(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFFu; };
    const uint32_t red = Drawn(c_red) & 0xFFFFFFu;
    EXPECT_EQ(at(centre.x, centre.y), red);
    EXPECT_EQ(at(corner.x, corner.y), red);
    EXPECT_EQ(at(2 * centre.x - corner.x, 2 * centre.y - corner.y), red);
    // Outside the square, the view's background (red 0, green and blue 64); the lower half untouched.
    const uint32_t background = at(10, 10);
    EXPECT_EQ(background & 0xFFu, 0u);
    EXPECT_NE(background & 0xFF00u, 0u);
    EXPECT_EQ(at(320, 200), background);
    for (float y : {230.0f, 336.0f, 440.0f})
    {
        EXPECT_EQ(at(320, y), 0u) << y;
        EXPECT_EQ(at(10, y), 0u) << y;
    }
}
