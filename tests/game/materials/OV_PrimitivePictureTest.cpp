// Camera-facing streams through the console device and the graphics model: a camera at the
// origin looking along +x with z up, so world (10, y, z) lies 10 ahead, the camera's world-to-camera
// matrix as the device's model-to-camera transform, a 320 × 224 picture and a white texture.
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "render/scene/SP_SceneNodeFactory.h"

#include "tests/render/device/ps2/SP_VU1DeviceFixture.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include <memory>

namespace
{

class ovPrimitivePictureTest : public spTest::VU1DeviceFixture, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        VU1DeviceFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        MakeSceneView();
        m_camera->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
        m_viewport.SetScreenRect(spDeviceRect(0, 0, 320, 224));
        m_info = std::make_unique<ovRenderingInfo>(*m_display, nullptr, 1);
        m_device->SetTransform(spRenderTransform_ModelToCamera,
                               mlMatrix4x4(m_info->GetWorldToCameraMatrix()));
    }
    void TearDown() override
    {
        m_info.reset();
        DeleteSceneView();
        spSceneNodeFactory::Shutdown();
        VU1DeviceFixture::TearDown();
    }

    std::unique_ptr<ovRenderingInfo> m_info;
};

} // namespace

TEST_F(ovPrimitivePictureTest, ACameraFacingQuadLandsWhereItsCentreProjects)
{
    {
        ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld quads;
        quads.AddRotated({10.0f, 0.0f, 0.0f}, 0.5f, 0.0f, 0xFF00FF00u);
    }
    Send();
    WritePicture("oriented_quad");
    // Half-size 0.5: 16 pixels across and 11 down either side of the centre.
    EXPECT_EQ(Pixel(160, 112), 0x007E00u);
    EXPECT_EQ(Pixel(146, 102), 0x007E00u);
    EXPECT_EQ(Pixel(174, 122), 0x007E00u);
    EXPECT_EQ(Pixel(141, 112), 0u);
    EXPECT_EQ(Pixel(179, 112), 0u);
    EXPECT_EQ(Pixel(160, 99), 0u);
    EXPECT_EQ(Pixel(160, 126), 0u);
}
