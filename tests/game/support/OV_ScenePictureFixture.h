#pragma once
// A scene view drawn through a whole console device and the GS model: `Draw` starts each frame in the
// game's base state (the default block's defaults as the program starts them), renders the display,
// then draws under the rendering info of that render and returns the picture on display (the device,
// started by the first `Draw` unless the test started it, stays up: screen positions depend on its
// display mode); `DrawOverGrey` draws over a grey screen; `At` gives the pixel at a world point. With
// ORV_WRITE_GOLDEN set (a folder), each drawn picture is written there for a person to see.

#include "game/core/OV_Game.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_RenderingInfo.h"

#include "platform/host/HOST_Image.h"
#include "render/device/SP_Immediate.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include "tests/game/support/OV_RenderStateDefaults.h"
#include "tests/render/extras/SP_PS2DrawingTestDevice.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace ovTest
{

class ScenePictureFixture : public spTest::PS2DrawingFixture, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        PS2DrawingFixture::SetUp();
        ovRenderStateDefault::DitherMatrixType = 0;
        ovRenderStateDefault::PS2_32BitVertexColour = true;
        ovRenderStateDefault::TextureFilterMode = spTextureFilterMode_Bilinear;
        ovRenderStateDefault::PixelBlend_StraightAlphaMin = 1;
        ovRenderStateDefault::PixelBlend_AlphaMultiplyDestinationMin = 132;
        // The game's step, which effects animate by and other tests change.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 30.0f);
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        MakeSceneView();
    }
    void TearDown() override
    {
        if (m_device != nullptr)
            StopDevice();
        DeleteSceneView();
        spSceneNodeFactory::Shutdown();
        m_savedDefaults.Restore();
        ovGame::SetStepTime(m_savedStep);
        PS2DrawingFixture::TearDown();
    }

    std::unique_ptr<gsPicture> Draw(const std::function<void()>& draw)
    {
        if (m_device == nullptr)
            StartWithFormat(4);
        m_device->SetRenderState(spRenderState_BackgroundColor, 0);
        m_device->BeginFrame();
        ovRenderStateManager::ApplyBaseState();
        m_display->Render();
        {
            const ovRenderingInfo info(*m_display, nullptr, 1);
            m_device->SetTransform(spRenderTransform_ModelToCamera, mlMatrix4x4(info.GetWorldToCameraMatrix()));
            draw();
        }
        ShowFrame();
        auto picture = Displayed();
        m_device->EndFrame();
        if (const char* folder = std::getenv("ORV_WRITE_GOLDEN"))
        {
            std::string path = folder;
            path += "/";
            path += testing::UnitTest::GetInstance()->current_test_info()->name();
            path += ".png";
            EXPECT_TRUE(host::WritePng(path.c_str(), picture->width, picture->height, picture->pixels));
        }
        return picture;
    }

    // The screen filled opaque with the packed grey, depth test and write off, then the draw over it.
    std::unique_ptr<gsPicture> DrawOverGrey(uint32_t grey, const std::function<void()>& draw)
    {
        return Draw(
            [&]
            {
                spImmediate::SetDevice(m_device);
                ovRenderStateManager::ApplyDefaultBlock();
                spImmediate::SetCoordinateRange(spImmediate::CoordinateMode_Pixels, spImmediate::ViewportMode_Display);
                m_device->SetTexture(0, nullptr);
                m_device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Opaque);
                m_device->SetRenderOption(spRenderOption_DepthTest, false);
                m_device->SetRenderOption(spRenderOption_DepthWrite, false);
                const spDisplayModeInfo mode = m_device->GetDisplayModeInfo(-1);
                const float width = static_cast<float>(mode.m_width);
                const float height = static_cast<float>(mode.m_height);
                spImmediate::RenderRect({0.0f, 0.0f, grey, 0.0f, 0.0f}, {width, height, grey, 0.0f, 0.0f});
                draw();
                spImmediate::SetDevice(nullptr);
            });
    }

    // The pixel at a world point, without alpha.
    uint32_t At(const gsPicture& picture, const mlVector3D& world) const
    {
        mlVector2D screen;
        EXPECT_TRUE(m_display->TransformPointToScreen(world, screen));
        return picture.At(static_cast<int>(screen.x), static_cast<int>(screen.y)) & 0xFFFFFFu;
    }

private:
    // The render-state defaults as the test found them.
    RenderStateDefaults m_savedDefaults;
    float m_savedStep = 0.0f;
};

} // namespace ovTest
