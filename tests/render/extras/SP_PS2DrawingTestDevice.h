#pragma once
// A console render device with every service the program installs: video memory and texture
// regions, surface textures and texture stages, render schemes. Pictures are read from the GS model's
// display read-out or straight from its local memory.

#include "render/device/SP_RenderSchemes.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/device/ps2/SP_RenderSchemesPS2.h"
#include "render/device/ps2/SP_RenderSurfacePS2.h"
#include "render/extras/textures/SP_PS2SurfaceTextureServices.h"
#include "render/extras/textures/SP_PS2TextureServices.h"
#include "render/scene/SP_SceneDisplay.h"

#include "tests/render/device/ps2/SP_PS2TestDevice.h"

#include "platform/host/HOST_Image.h"
#include "platform/hw/gs/GS_Display.h"
#include "platform/hw/gs/GS_Report.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace spTest
{

class PS2DrawingFixture : public PS2DeviceFixture
{
protected:
    void SetUp() override
    {
        PS2DeviceFixture::SetUp();
        spPS2DeviceServices services;
        spPS2InstallTextureServices(services);
        spPS2InstallSurfaceTextureServices(services);
        spPS2InstallRenderSchemeServices(services);
        spRenderDevice_PlayStation2::SetServices(services);
        gsClearReports();
    }

    // A started device whose display buffers have the colour format (3 16-bit, 4 32-bit).
    spRenderDevice_PlayStation2& StartWithFormat(int frontFormat)
    {
        m_device = new spRenderDevice_PlayStation2;
        m_device->SetRenderState(spRenderState_FrontBufferFormat, frontFormat);
        m_device->Startup();
        return *m_device;
    }

    // A channel of a packed colour as a textured primitive draws it over an opaque white texture:
    // halved into the GS's range, then modulated.
    static uint32_t Modulated(uint32_t channel) { return (((channel >> 1) + (channel >> 7)) * 255) >> 7; }
    // The packed colour drawn opaque, as the picture holds it (red low, alpha 255).
    static uint32_t Drawn(uint32_t packed)
    {
        return Modulated((packed >> 16) & 255) | Modulated((packed >> 8) & 255) << 8 |
               Modulated(packed & 255) << 16 | 0xFF000000u;
    }

    // The picture on display now.
    std::unique_ptr<gsPicture> Displayed()
    {
        auto picture = std::make_unique<gsPicture>();
        EXPECT_TRUE(gsReadDisplayedPicture(*picture));
        return picture;
    }

    // Ends the frame being drawn and starts two more, so the frame is the one on display.
    void ShowFrame()
    {
        m_device->EndFrame();
        Frame();
        m_device->BeginFrame();
    }

    // Starts a device with a 32-bit front buffer and a black background (calling started then), draws
    // the display in two frames and returns the picture on display. The device stays up: screen
    // positions depend on its display mode. The console device does not take the display list's
    // model-to-camera matrices yet, so nodes draw under whatever was set last: the first frame leaves
    // the world-to-camera matrix.
    std::unique_ptr<gsPicture> DrawDisplayTwice(spSceneDisplay& display,
                                                const std::function<void()>& started = {})
    {
        StartWithFormat(4);
        if (started)
            started();
        m_device->SetRenderState(spRenderState_BackgroundColor, 0);
        m_device->BeginFrame();
        display.Render();
        m_device->EndFrame();
        m_device->BeginFrame();
        display.Render();
        ShowFrame();
        auto picture = Displayed();
        m_device->EndFrame();
        return picture;
    }

    // Compares the picture with the golden PNG at path, pixel for pixel. With ORV_GOLDEN_OUT set, writes
    // the picture there instead and skips the test: look at the image before keeping it.
    static void ExpectGoldenImage(const gsPicture& picture, const std::string& path)
    {
        if (const char* out = std::getenv("ORV_GOLDEN_OUT"))
        {
            ASSERT_TRUE(host::WritePng(out, picture.width, picture.height, picture.pixels));
            GTEST_SKIP() << "golden image written to " << out;
        }
        std::vector<uint32_t> golden(static_cast<size_t>(picture.width) *
                                     static_cast<size_t>(picture.height));
        int width = 0;
        int height = 0;
        ASSERT_TRUE(host::ReadPng(path.c_str(), golden.data(), golden.size(), width, height)) << path;
        ASSERT_EQ(width, picture.width);
        ASSERT_EQ(height, picture.height);
        size_t different = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                different += picture.At(x, y) != golden[static_cast<size_t>(y) * width + x] ? 1 : 0;
        EXPECT_EQ(different, 0u);
    }

    // A pixel of a buffer in the format at page fbp, width in pixels.
    static uint32_t Pixel(uint32_t psm, int fbp, int width, int x, int y)
    {
        return Hw().Memory().ReadPixel(psm, static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                       static_cast<uint32_t>(fbp) * 32,
                                       static_cast<uint32_t>((width + 63) / 64));
    }
};

} // namespace spTest
