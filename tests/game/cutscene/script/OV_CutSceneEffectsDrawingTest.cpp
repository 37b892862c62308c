// A thread's screen effects drawn by the console device into the graphics model, checked at pixels:
// the letterbox bars of a crop at the head-up display's crop height, then a fade to black over all.
// Every HUD picture is an opaque white texture here.

#include "game/cutscene/script/OV_CutSceneThread.h"

#include "tests/render/extras/SP_PS2DrawingTestDevice.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/player/OV_PlayerManager.h"
#include "game/ui/OV_PlayerHUD.h"

#include "render/device/SP_Immediate.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "shell/SH_GameConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{

constexpr uint32_t c_effectsBackground = 0x00204060u;

class EffectsWhiteArchive : public spTextureArchiveSimple
{
public:
    explicit EffectsWhiteArchive(spTexture* texture) : m_texture(texture) {}
    spTexture* GetTexture(const char*) override { return m_texture; }

private:
    spTexture* m_texture;
};

// The game the statements reach the head-up display through.
class EffectsGame : public ovGame
{
public:
    explicit EffectsGame(ovPlayerHUD* hud) { m_hud = hud; }
    ~EffectsGame() override { m_hud = nullptr; }
};

class ovCutSceneEffectsDrawingTest : public spTest::PS2DrawingFixture
{
protected:
    void SetUp() override
    {
        PS2DrawingFixture::SetUp();
        StartWithFormat(4);
        m_device->FlushTextureMemory();
        m_device->SetRenderState(spRenderState_BackgroundColor, static_cast<int>(c_effectsBackground));
        spImmediate::SetDevice(m_device);
        m_texture = new spTextureNative_Playstation2(128, 128, 32);
        const spTextureNative_Playstation2_ImageData* image = m_texture->GetConverterData().m_imageData[0];
        std::fill(image->m_data, image->m_data + 128 * 128, 0x80FFFFFFu);
        m_archive = std::make_unique<EffectsWhiteArchive>(m_texture);
        ovMetaGameTransientData::Startup();
        ovGame::SetStepTime(1.0f / 30.0f);
        ovGame::SetPaused(false);
        m_player = std::make_unique<ovPlayerCreature>(nullptr);
        m_hud = std::make_unique<ovPlayerHUD>();
        m_hud->SetPlayer(m_player.get(), 0);
        m_game = std::make_unique<EffectsGame>(m_hud.get());
        m_height = m_device->GetDisplayModeInfo(-1).m_height;
        m_width = m_device->GetDisplayModeInfo(-1).m_width;
    }
    void TearDown() override
    {
        m_game.reset();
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
    // The colour of a pixel in the middle column, row y from the top.
    uint32_t Row(const gsPicture& picture, int y) const { return picture.At(m_width / 2, y) & 0xFFFFFFu; }

    shGameConfig m_config;
    spTextureNative_Playstation2* m_texture = nullptr;
    std::unique_ptr<EffectsWhiteArchive> m_archive;
    std::unique_ptr<ovPlayerCreature> m_player;
    std::unique_ptr<ovPlayerHUD> m_hud;
    std::unique_ptr<EffectsGame> m_game;
    int m_width = 0;
    int m_height = 0;
};

TEST_F(ovCutSceneEffectsDrawingTest, ACropShowsTheLetterboxBarsThenAFadeTurnsTheScreenBlack)
{
    kswString text("thread bars\n{\nspecialEffect cropIn 0.5\nspecialEffect fadeToBlack 0.5\n}\n");
    ovCutSceneThread thread(nullptr);
    thread.LoadSource(text, 0);
    ASSERT_EQ(thread.GetNumStatements(), 2);
    // The display's opening fade is over.
    m_hud->SetFade(0.0f);

    // Half way through the crop the bars stand at half the HUD's crop height, top and bottom.
    thread.Update(0.25f);
    auto picture = Draw();
    const int bar = static_cast<int>(ovHUDRenderer::c_cropHeight * 0.5f);
    for (const int y : {1, bar - 2, m_height - 2, m_height - bar + 1})
        EXPECT_EQ(Row(*picture, y), 0u) << y;
    for (const int y : {bar + 3, m_height / 2, m_height - bar - 4})
        EXPECT_NE(Row(*picture, y), 0u) << y;

    // The crop ends and the fade begins in the same step; once the fade is over all is black.
    for (int i = 0; i < 3; ++i)
        thread.Update(0.25f);
    EXPECT_TRUE(thread.IsDone(1));
    picture = Draw();
    for (const int y : {1, bar + 3, m_height / 2, m_height - 2})
        EXPECT_EQ(Row(*picture, y), 0u) << y;
}

} // namespace
