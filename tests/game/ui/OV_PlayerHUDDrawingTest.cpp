// The player HUD drawn by the console device into the graphics model, checked at pixels: the radar's
// quarters, a half-health strip, the fade and the letterbox bars. Every HUD picture is an opaque white
// texture here, so an image is a solid rectangle of its colour.
#include "game/ui/OV_PlayerHUD.h"

#include "tests/render/extras/SP_PS2DrawingTestDevice.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/player/OV_PlayerManager.h"
#include "game/ui/OV_HUDElements2D.h"

#include "render/device/SP_Immediate.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "shell/SH_GameConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

constexpr uint32_t c_background = 0x00204060u;

// Every name gives the one white texture.
class WhiteArchive : public spTextureArchiveSimple
{
public:
    explicit WhiteArchive(spTexture* texture) : m_texture(texture) {}
    spTexture* GetTexture(const char*) override { return m_texture; }

private:
    spTexture* m_texture;
};

class ovPlayerHUDDrawingTest : public spTest::PS2DrawingFixture
{
protected:
    void SetUp() override
    {
        PS2DrawingFixture::SetUp();
        StartWithFormat(4);
        m_device->FlushTextureMemory();
        m_device->SetRenderState(spRenderState_BackgroundColor, static_cast<int>(c_background));
        spImmediate::SetDevice(m_device);
        m_texture = new spTextureNative_Playstation2(128, 128, 32);
        const spTextureNative_Playstation2_ImageData* image = m_texture->GetConverterData().m_imageData[0];
        std::fill(image->m_data, image->m_data + 128 * 128, 0x80FFFFFFu);
        m_archive = std::make_unique<WhiteArchive>(m_texture);
        ovMetaGameTransientData::Startup();
        ovMetaGameTransientData::SetPlayerHealth(0, 50.0f);
        ovGame::SetStepTime(1.0f / 30.0f);
        ovGame::SetPaused(false);
        m_player = std::make_unique<ovPlayerCreature>(nullptr);
        m_hud = std::make_unique<ovPlayerHUD>();
        m_hud->SetPlayer(m_player.get(), 0);
        m_height = static_cast<float>(m_device->GetDisplayModeInfo(-1).m_height);
        m_width = static_cast<float>(m_device->GetDisplayModeInfo(-1).m_width);
    }
    void TearDown() override
    {
        m_hud.reset();
        m_player.reset();
        ovPlayerManager::Shutdown();
        ovMetaGameTransientData::Shutdown();
        m_archive.reset();
        delete m_texture;
        spImmediate::SetDevice(nullptr);
        StopDevice();
        PS2DrawingFixture::TearDown();
    }

    std::unique_ptr<gsPicture> Draw()
    {
        m_device->BeginFrame();
        m_hud->Render();
        ShowFrame();
        auto picture = Displayed();
        m_device->EndFrame();
        return picture;
    }
    // The pixel at immediate-mode coordinates (y up).
    uint32_t At(const gsPicture& picture, float x, float y) const
    {
        return picture.At(static_cast<int>(x), static_cast<int>(m_height - y));
    }
    static int Channel(uint32_t pixel, int c) { return static_cast<int>(pixel >> (8 * c) & 0xFF); }

    shGameConfig m_config;
    spTextureNative_Playstation2* m_texture = nullptr;
    std::unique_ptr<WhiteArchive> m_archive;
    std::unique_ptr<ovPlayerCreature> m_player;
    std::unique_ptr<ovPlayerHUD> m_hud;
    float m_width = 0.0f;
    float m_height = 0.0f;
};

} // namespace

TEST_F(ovPlayerHUDDrawingTest, RadarQuartersHalfHealthStripFadeAndBars)
{
    // The opening fade at full strength covers everything in near-black.
    auto picture = Draw();
    EXPECT_LE(Channel(picture->At(320, 200), 2), 8);

    for (int i = 0; i < 31; ++i)
        m_hud->Update(1.0f / 30.0f);
    picture = Draw();
    // The radar's quarters meet at (85, 70) and reach 51.2 across and 47.36 up and down: the frame's
    // blue added just inside, the background just outside.
    const int background = Channel(Drawn(c_background | 0xFF000000u), 2);
    for (const float sx : {-1.0f, 1.0f})
    {
        EXPECT_GT(Channel(At(*picture, 85.0f + sx * 50.0f, 70.0f), 2), 200) << sx;
        EXPECT_EQ(Channel(At(*picture, 85.0f + sx * 53.0f, 70.0f), 2), background) << sx;
        EXPECT_GT(Channel(At(*picture, 85.0f + sx * 20.0f, 70.0f + sx * 45.0f), 2), 200) << sx;
        EXPECT_EQ(Channel(At(*picture, 85.0f + sx * 60.0f, 70.0f + sx * 49.0f), 2), background) << sx;
    }
    // Half health: the strip's pairs 0 to 34 show its half-transparent yellow over the frame, the later
    // pairs the frame alone.
    auto pairRed = [&](int k)
    {
        const float theta = (110.5f + 2.0f * static_cast<float>(k)) * 0.0174533f;
        auto radius = [&](float a, float b)
        { return a * b / std::sqrt(std::pow(a * std::cos(theta), 2.0f) + std::pow(b * std::sin(theta), 2.0f)); };
        const float r = 0.5f * (radius(24.32f, 35.968f) + radius(34.56f, 40.448f));
        return Channel(picture->At(static_cast<int>(71.5f + 0.8f * r * std::cos(theta)),
                                   static_cast<int>(60.0f + r * std::sin(theta))),
                       0);
    };
    for (const int k : {3, 15, 25, 33})
        EXPECT_GT(pairRed(k), 100) << k;
    for (const int k : {37, 45, 60, 67})
        EXPECT_LT(pairRed(k), 60) << k;

    // A red fade at half strength over the background, with the letterbox bars at full crop.
    m_hud->SetFadeColor(spColor(1.0f, 0.0f, 0.0f, 1.0f));
    m_hud->SetFade(0.5f);
    m_hud->SetCrop(1.0f);
    picture = Draw();
    const uint32_t middle = picture->At(static_cast<int>(m_width / 2), static_cast<int>(m_height / 2));
    EXPECT_GT(Channel(middle, 0), Channel(Drawn(c_background | 0xFF000000u), 0) + 80);
    EXPECT_LT(Channel(middle, 2), Channel(Drawn(c_background | 0xFF000000u), 2));
    for (const int y : {2, 60, static_cast<int>(m_height) - 3, static_cast<int>(m_height) - 62})
        EXPECT_EQ(picture->At(static_cast<int>(m_width / 2), y) & 0xFFFFFFu, 0u) << y;
    for (const int y : {68, static_cast<int>(m_height) - 70})
        EXPECT_NE(picture->At(static_cast<int>(m_width / 2), y) & 0xFFFFFFu, 0u) << y;
}
