// The in-game menus over a game: pausing, the controller pulled and put back, resuming.

#include "tests/game/support/OV_FrontEndFixture.h"

#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/frontend/flows/OV_UIInGame.h"
#include "game/frontend/screens/OV_ScreenInGame.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/ui/OV_ItemMenu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{

using ovTest::FrontEndFixture;

class ovUIInGameTest : public FrontEndFixture
{
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        ovUISystem::Shutdown(true);
        Write("host/userinterface/uidata/ingame/00ingame.tui", ovTest::ReadUIDataFile("frontend.tui"));
        m_ui.Startup(OVUISystemDataType_Text, false);
        m_input->SetCommandMode(ovInputCmdMode_InGame);
        Read();
    }
    void TearDown() override
    {
        ovCutSceneSystem::SetCutSceneActive(false);
        m_ui.Shutdown(false);
        FrontEndFixture::TearDown();
    }
    // Reads the pad and runs the menus one step.
    void Update()
    {
        Read();
        m_ui.Update(m_paused, m_active, c_step);
    }
    void PressPause()
    {
        Start(true);
        Update();
        Start(false);
    }
    static const char* Current()
    {
        const qkScreen* screen = System().GetCurrentScreen();
        return screen != nullptr ? screen->GetName().c_str() : "";
    }

    ovUIInGame m_ui;
    bool m_paused = false;
    bool m_active = true;
};

TEST_F(ovUIInGameTest, StartPausesOnThePauseScreenAndResumingRestoresModeAndSounds)
{
    PressPause();
    ASSERT_TRUE(m_paused);
    EXPECT_TRUE(m_active);
    EXPECT_STREQ(Current(), "PauseScreen");
    Update();
    EXPECT_EQ(m_input->GetCommandMode(), ovInputCmdMode_FrontEnd);
    EXPECT_NE(ovLoopingSoundPlayer::s_instance->GetMuteFrames(), 0);
    // Resume on row 0.
    auto* menu = qkItemCast<ovItemMenu>(System().GetScreen(kswString("PauseScreen"))->GetItem("PauseMenu"));
    menu->SetCurrentChoice(0);
    System().ProcessInput(qkInput_Accept, 0);
    Update();
    Update();
    EXPECT_FALSE(m_paused);
    Update();
    EXPECT_EQ(m_input->GetCommandMode(), ovInputCmdMode_InGame);
    EXPECT_EQ(ovLoopingSoundPlayer::s_instance->GetMuteFrames(), 0);
}

TEST_F(ovUIInGameTest, PauseIsRefusedInCommandModeZeroOrWithAChangePending)
{
    m_input->SetCommandMode(ovInputCmdMode_ConfigMenu);
    Read();
    PressPause();
    EXPECT_FALSE(m_paused);
    m_input->SetCommandMode(ovInputCmdMode_InGame);
    Read();
    Start(true);
    Read();
    // A change asked for after the pad was read stays pending through the menus' step.
    m_input->SetCommandMode(ovInputCmdMode_CutScene);
    m_ui.Update(m_paused, m_active, c_step);
    Start(false);
    EXPECT_FALSE(m_paused);
    EXPECT_STREQ(Current(), "");
}

TEST_F(ovUIInGameTest, AControllerPulledDuringACutSceneOpensNothingUntilItEnds)
{
    ovCutSceneSystem::SetCutSceneActive(true);
    padPorts::SetConnected(0, false);
    for (int i = 0; i < 8; ++i)
        Update();
    EXPECT_TRUE(m_active);
    EXPECT_STREQ(Current(), "");
    ovCutSceneSystem::SetCutSceneActive(false);
    Update();
    EXPECT_FALSE(m_active);
    EXPECT_FALSE(m_paused);
    EXPECT_STREQ(Current(), "ControllerMissingScreen");
    padPorts::SetConnected(0, true);
    padPorts::SetModel(0, padModel::DualShock2);
    for (int i = 0; i < 8 && !m_active; ++i)
        Update();
    EXPECT_TRUE(m_active);
    Update();
    EXPECT_EQ(m_input->GetCommandMode(), ovInputCmdMode_InGame);
}

// The disc's pause menu has three rows; down at its last row ("Quit") opens the options hub, whose back
// returns to the pause menu on the row the player left and whose start closes every menu.
TEST_F(ovUIInGameTest, OnTheDiscsDataDownAtQuitOpensTheOptionsHub)
{
    m_ui.Shutdown(false);
    {
        std::ifstream disc(ORV_SOURCE_DIR "/disc/ORV2/USERINTERFACE/UIDATA/INGAME/00INGAME.TUI", std::ios::binary);
        std::stringstream bytes;
        bytes << disc.rdbuf();
        ASSERT_FALSE(bytes.str().empty());
        Write("host/userinterface/uidata/ingame/00ingame.tui", bytes.str());
    }
    m_ui.Startup(OVUISystemDataType_Text, false);
    auto settle = [&]
    {
        for (int i = 0; i < 20; ++i)
            Update();
    };
    PressPause();
    settle();
    ASSERT_STREQ(Current(), "PauseScreen");
    auto* pause = qkItemCast<ovItemMenu>(System().GetScreen(kswString("PauseScreen"))->GetItem("PauseMenu"));
    // Up at the first row and down before the last go nowhere.
    const struct
    {
        qkInput input;
        int choice;
    } c_moves[] = {{qkInput_Up, 0}, {qkInput_Down, 1}, {qkInput_Down, 2}};
    for (const auto& move : c_moves)
    {
        System().ProcessInput(move.input, 0);
        settle();
        EXPECT_STREQ(Current(), "PauseScreen");
        EXPECT_EQ(pause->GetCurrentChoice(), move.choice);
    }
    System().ProcessInput(qkInput_Down, 0);
    settle();
    ASSERT_STREQ(Current(), "OptionsScreen");
    EXPECT_TRUE(m_paused);
    // No card in use: back returns to the pause menu, still on "Quit".
    System().ProcessInput(qkInput_Back, 0);
    settle();
    EXPECT_STREQ(Current(), "PauseScreen");
    EXPECT_EQ(pause->GetCurrentChoice(), 2);
    // The hub's pages are its own: accept on its first row opens the audio page.
    System().ProcessInput(qkInput_Down, 0);
    settle();
    System().ProcessInput(qkInput_Accept, 0);
    settle();
    EXPECT_STREQ(Current(), "AudioOptionsScreen");
    System().ProcessInput(qkInput_Back, 0);
    settle();
    ASSERT_STREQ(Current(), "OptionsScreen");
    // Start on the hub closes every menu and leaves the pause menu on its first row.
    Start(true);
    Update();
    Start(false);
    settle();
    EXPECT_FALSE(m_paused);
    EXPECT_EQ(pause->GetCurrentChoice(), 0);
}

} // namespace
