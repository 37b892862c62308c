#pragma once
// The menu items on the test screens (OV_MenuScreens.h) over a recording render device that names
// each texture set, with the virtual clock and the sound system holding the four UI sounds, so that a
// test sees what was drawn where and which sounds the one-shot player started.

#include "tests/game/sound/OV_SoundFixture.h"
#include "tests/game/support/OV_MenuScreens.h"
#include "tests/render/SP_TestRenderDevice.h"

#include "game/sound/OV_OneShotSoundPlayer.h"

#include "render/device/SP_Immediate.h"

#include "platform/host/HOST_Clock.h"
#include "platform/hw/ee/EE_Io.h"
#include "platform/lib/EE_Kernel.h"
#include "support/KSW_Time.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ovTest
{

// Logs the name of every texture set.
class TextureNamingDevice : public spTest::TestRenderDevice
{
public:
    void SetTexture(int stage, const spTexture* texture) override
    {
        spRenderDeviceBase::SetTexture(stage, texture);
        Log("SetTexture %s", texture != nullptr ? texture->GetName().c_str() : "null");
    }
};

// One rectangle drawn: its corners in immediate-mode pixels (y up), colour and texture corners.
struct DrawnRect
{
    float x0, y0, x1, y1;
    unsigned colour;
    float u0, v0, u1, v1;
};

// One glyph drawn: its left and right edges, its top and bottom in display pixels (y down), colour.
struct DrawnGlyph
{
    float left, right, top, bottom;
    unsigned colour;
};

class MenuItemFixture : public ovSoundTest::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        hostClock::Reset(hostClockKind::Virtual);
        host::ResetIoDevices();
        host::ResetInterrupts();
        kswPS2TimerInternal::Start();
        WriteText({{"UI_Select", {"select"}},
                   {"UI_Navigate", {"navigate"}},
                   {"UI_Cancel", {"cancel"}},
                   {"UI_Invalid", {"invalid"}}});
        Start();
        ovSoundSystem3::CreateMicrophone(nullptr, 0);
        m_device.Startup();
        spImmediate::SetDevice(&m_device);
        m_screens = std::make_unique<MenuScreens>([this](const std::string& path, const std::string& bytes)
                                                  { Write(path, bytes); });
        m_device.Take();
    }
    void TearDown() override
    {
        m_screens.reset();
        spImmediate::SetDevice(nullptr);
        m_device.Shutdown();
        Fixture::TearDown();
    }

    template <typename Item>
    static Item& Get(const char* screen, const char* item)
    {
        return MenuScreens::Get<Item>(screen, item);
    }

    // The UI sounds started since the last call, in order.
    std::vector<ovSoundList::soundIDlist> Sounds()
    {
        std::vector<std::pair<uint32_t, ovSoundList::soundIDlist>> started;
        for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
        {
            const ovSoundNode& node = ovOneShotSoundPlayer::Node(i);
            if (node.GetUniqueID() > m_soundsSeen)
                started.emplace_back(node.GetUniqueID(), node.GetSoundID());
        }
        std::sort(started.begin(), started.end());
        std::vector<ovSoundList::soundIDlist> sounds;
        for (const auto& entry : started)
        {
            sounds.push_back(entry.second);
            m_soundsSeen = entry.first;
        }
        return sounds;
    }

    // Draws the screen's items and returns the log of the drawing.
    std::vector<std::string> Draw(const char* screen)
    {
        m_device.Take();
        MenuScreens::Screen(screen).Render();
        return m_device.Take();
    }

    // The rectangles drawn while the texture was set (nullptr: every rectangle).
    static std::vector<DrawnRect> Rects(const std::vector<std::string>& log, const char* texture = nullptr)
    {
        std::vector<DrawnRect> rects;
        std::string current = "null";
        for (const std::string& line : log)
        {
            if (line.rfind("SetTexture ", 0) == 0)
                current = line.substr(11);
            if (line.rfind("RenderRect ", 0) != 0 || (texture != nullptr && current != texture))
                continue;
            DrawnRect r{};
            std::sscanf(line.c_str(), "RenderRect %f %f %f %f %x %f %f %f %f", &r.x0, &r.y0, &r.x1, &r.y1, &r.colour,
                        &r.u0, &r.v0, &r.u1, &r.v1);
            r.y0 = static_cast<float>(spTest::TestRenderDevice::c_height) - r.y0;
            r.y1 = static_cast<float>(spTest::TestRenderDevice::c_height) - r.y1;
            rects.push_back(r);
        }
        return rects;
    }

    // The glyphs drawn, in order.
    static std::vector<DrawnGlyph> Glyphs(const std::vector<std::string>& log)
    {
        std::vector<DrawnGlyph> glyphs;
        for (const std::string& line : log)
        {
            if (line.rfind("RenderPrimitive", 0) != 0)
                continue;
            size_t at = line.find('(');
            while (at != std::string::npos)
            {
                DrawnGlyph g{};
                float z = 0.0f;
                std::sscanf(line.c_str() + at, "(%f %f %f %x)", &g.left, &g.top, &z, &g.colour);
                at = line.find('(', at + 1);
                if (at == std::string::npos)
                    break;
                std::sscanf(line.c_str() + at, "(%f %f %f %x)", &g.right, &g.bottom, &z, &g.colour);
                glyphs.push_back(g);
                at = line.find('(', at + 1);
            }
        }
        return glyphs;
    }

    TextureNamingDevice m_device;
    std::unique_ptr<MenuScreens> m_screens;
    uint32_t m_soundsSeen = 0;
};

} // namespace ovTest
