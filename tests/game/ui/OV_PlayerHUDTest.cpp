// The player HUD's scene and its renderer on the recording device (640 x 448): the fade and the
// letterbox are logged rectangles over the whole width; the 2D elements draw after them through the
// HUD's own scene display.
#include "game/ui/OV_PlayerHUD.h"

#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/render/SP_TestConsoleDevice.h"

#include "game/core/OV_Game.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/player/OV_PlayerManager.h"
#include "game/ui/OV_HUDElements2D.h"

#include "render/device/SP_Immediate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{

struct FlatRect
{
    float x0, y0, x1, y1;
    uint32_t colour;
};

class ovPlayerHUDTest : public ovTest::MetaGame
{
protected:
    void SetUp() override
    {
        MetaGame::SetUp();
        m_device.Startup();
        spImmediate::SetDevice(&m_device);
        ovGame::SetStepTime(1.0f / 30.0f);
        ovGame::SetPaused(false);
        m_hud = std::make_unique<ovPlayerHUD>();
    }
    void TearDown() override
    {
        m_hud.reset();
        m_player.reset();
        ovPlayerManager::Shutdown();
        spImmediate::SetDevice(nullptr);
        m_device.Shutdown();
        MetaGame::TearDown();
    }

    ovHUDRenderer& Renderer() { return *m_hud->GetRenderer(); }
    // The rectangles spanning the whole width drawn by one render of the HUD.
    std::vector<FlatRect> Render(size_t* imageCount = nullptr)
    {
        m_device.Take();
        m_hud->Render();
        std::vector<FlatRect> rects;
        size_t images = 0;
        for (const std::string& line : m_device.GetLog())
        {
            FlatRect r{};
            if (std::sscanf(line.c_str(), "RenderRect %f %f %f %f %x", &r.x0, &r.y0, &r.x1, &r.y1, &r.colour) != 5)
                continue;
            if (std::fabs(std::fabs(r.x1 - r.x0) - 640.0f) < 0.01f)
                rects.push_back(r);
            else
                ++images;
        }
        if (imageCount != nullptr)
            *imageCount = images;
        return rects;
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            m_hud->Update(1.0f / 30.0f);
    }

    spTest::ConsoleDevice m_device;
    std::unique_ptr<ovPlayerHUD> m_hud;
    std::unique_ptr<ovPlayerCreature> m_player;
};

} // namespace

TEST_F(ovPlayerHUDTest, EveryRunStartsWithAOneSecondFadeInFromNearBlack)
{
    std::vector<FlatRect> rects = Render();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].colour, 0xFF020202u);
    Steps(15);
    rects = Render();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].colour >> 24, static_cast<uint32_t>(255.0f * (1.0f - 15.0f / 30.0f)));
    Steps(16);
    EXPECT_FALSE(Renderer().IsFading());
    EXPECT_TRUE(Render().empty());
    // The crop, -1 from the start, was clamped to 0 at the fade's end.
    EXPECT_EQ(Renderer().GetCrop(), 0.0f);
}

TEST_F(ovPlayerHUDTest, AFadeOutIsDrawnFromTheNextUpdateAndCoversAllAfterASecond)
{
    Steps(31);
    m_hud->SetFadeColor(spColor(1.0f, 0.0f, 0.0f, 1.0f));
    m_hud->FadeOut();
    EXPECT_TRUE(Render().empty());
    Steps(1);
    ASSERT_EQ(Render().size(), 1u);
    Steps(30);
    std::vector<FlatRect> rects = Render();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].colour, 0xFFFF0000u);
    // It stays until something else sets the fade.
    Steps(60);
    EXPECT_EQ(Render().size(), 1u);
    m_hud->SetFade(0.0f);
    EXPECT_TRUE(Render().empty());
}

TEST_F(ovPlayerHUDTest, SetFadeStopsATimedFadeWhereItWas)
{
    m_hud->FadeIn();
    Steps(10);
    const float left = Renderer().GetEffectTime();
    m_hud->SetFade(0.25f);
    Steps(10);
    EXPECT_FALSE(Renderer().IsFading());
    EXPECT_EQ(Renderer().GetFade(), 0.25f);
    EXPECT_EQ(Renderer().GetEffectTime(), left);
    std::vector<FlatRect> rects = Render();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].colour >> 24, 63u);
}

TEST_F(ovPlayerHUDTest, TheLetterboxBarsAreSixtyFivePixelsTimesTheCrop)
{
    Steps(31);
    for (const float crop : {1.0f, 0.5f})
    {
        SCOPED_TRACE(crop);
        m_hud->SetCrop(crop);
        const std::vector<FlatRect> bars = Render();
        ASSERT_EQ(bars.size(), 2u);
        // Bottom bar and top bar, opaque black, in device pixels (y down).
        EXPECT_NEAR(bars[0].y0, 448.0f, 1e-3f);
        EXPECT_NEAR(bars[0].y1, 448.0f - 65.0f * crop, 1e-3f);
        EXPECT_NEAR(bars[1].y0, 0.0f, 1e-3f);
        EXPECT_NEAR(bars[1].y1, 65.0f * crop, 1e-3f);
        EXPECT_EQ(bars[0].colour, 0xFF000000u);
        EXPECT_EQ(bars[1].colour, 0xFF000000u);
    }
    m_hud->SetCrop(0.0f);
    EXPECT_TRUE(Render().empty());
}

TEST_F(ovPlayerHUDTest, TheElementsDrawForThePlayerAndHideWithTheRenderer)
{
    Steps(31);
    size_t images = 0;
    Render(&images);
    EXPECT_EQ(images, 0u);
    m_player = std::make_unique<ovPlayerCreature>(nullptr);
    m_hud->SetPlayer(m_player.get(), 0);
    EXPECT_EQ(Renderer().GetElements()->GetPlayer(), m_player.get());
    Render(&images);
    EXPECT_GT(images, 6u);
    // Hidden, as the player's free camera does it.
    Renderer().SetVisible(false);
    Render(&images);
    EXPECT_EQ(images, 0u);
    Renderer().SetVisible(true);
    Render(&images);
    EXPECT_GT(images, 6u);
    // No marker model on a test's disc: no markers.
    for (int i = 0; i < ovHUDRenderer::c_markerCount; ++i)
        EXPECT_EQ(Renderer().GetMarker(i), nullptr);
}

TEST_F(ovPlayerHUDTest, APlayerIndexOtherThanZeroOrOneIsFatal)
{
    EXPECT_DEATH((ovTest::FatalToStderr(), m_hud->SetPlayer(nullptr, 2)), "player index 2 is not 0 or 1");
    m_hud->SetPlayer(nullptr, 1);
    EXPECT_EQ(m_hud->GetPlayer(1), nullptr);
}
