#pragma once
// The menu items' test screens (OV_MenuScreens.h) over the console device and the graphics model at
// 640 x 448: the device started with a black background and set for immediate drawing, the screens'
// textures made by the fixture's maker (opaque white unless a test gives its own).

#include "tests/game/support/OV_MenuScreens.h"

#include "tests/render/extras/SP_PS2DrawingTestDevice.h"

#include "platform/host/HOST_Clock.h"
#include "platform/lib/EE_Kernel.h"
#include "render/device/SP_Immediate.h"
#include "support/KSW_Time.h"

#include <memory>
#include <string>

namespace ovTest
{

class MenuPictureFixture : public spTest::PS2DrawingFixture
{
protected:
    using Maker = spTexture* (*)(const MenuTexture&);

    explicit MenuPictureFixture(Maker maker = &WhiteMenuPicture) : m_maker(maker) {}

    void SetUp() override
    {
        PS2DrawingFixture::SetUp();
        hostClock::Reset(hostClockKind::Virtual);
        kswPS2TimerInternal::Start();
        StartWithFormat(4);
        m_device->FlushTextureMemory();
        m_device->SetRenderState(spRenderState_BackgroundColor, 0);
        spImmediate::SetDevice(m_device);
        m_screens = std::make_unique<MenuScreens>(
            [this](const std::string& path, const std::string& bytes) { Write(path, bytes); }, m_maker);
    }
    void TearDown() override
    {
        m_screens.reset();
        spImmediate::SetDevice(nullptr);
        StopDevice();
        PS2DrawingFixture::TearDown();
    }

    // A channel (0 red, 1 green, 2 blue) at immediate-mode coordinates (y up).
    static int At(const gsPicture& picture, float x, float y, int channel)
    {
        return static_cast<int>(
            picture.At(static_cast<int>(x), static_cast<int>(448.0f - y)) >> (8 * channel) & 0xFF);
    }

    std::unique_ptr<MenuScreens> m_screens;

private:
    Maker m_maker;
};

} // namespace ovTest
