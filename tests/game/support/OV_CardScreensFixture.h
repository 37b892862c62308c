#pragma once
// The front end's screens that work on the card stand-in: the cards under "cards/" of the test folder
// (the disc's card icon under "host/"), the meta-game, its high scores and the card service started,
// port 0 and position A chosen with the save name "QUIN"; the options, the game and the transient
// state put back afterwards. A test starts the UI data it needs (UseData).

#include "tests/game/support/OV_FrontEndFixture.h"

#include "game/core/OV_MetaGamePersistentData.h"
#include "game/frontend/saves/OV_MemoryCardManager.h"
#include "game/frontend/saves/OV_MetaGame.h"
#include "game/frontend/saves/OV_MetaGameHighScores.h"
#include "game/frontend/saves/OV_Options.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/ui/OV_ItemMenu.h"

#include "platform/host/HOST_Settings.h"
#include "platform/lib/MC_Library.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace ovTest
{

class CardScreens : public FrontEndFixture
{
protected:
    static constexpr char c_saveA[] = "card0/BESLES-99902-ORVC-A/";

    void SetUp() override
    {
        FrontEndFixture::SetUp();
        hostSettings settings = hostSettings::Current();
        std::snprintf(settings.cardDir, sizeof(settings.cardDir), "%s/cards", m_top.c_str());
        settings.cardPullPort = -1;
        hostSettings::Set(settings);
        Write("host/memorycard/slime1.ico", "icon bytes");
        ovMetaGame::Startup();
        ovMetaGameHighScores::Startup();
        ovMemoryCardManager::Startup();
        ovTransientOptions::SetMemoryCardPortSlot(0, 0);
        ovTransientOptions::SetSaveGamePosition(0);
        ovTransientOptions::SetSaveGameName(0, kswString("QUIN"));
    }
    void TearDown() override
    {
        ovUISystem::Shutdown(false);
        ovMemoryCardManager::Shutdown();
        ovMetaGameHighScores::Shutdown();
        ovMetaGame::Shutdown();
        host::McPullAtRequest(0, 0);
        host::McReset();
        ovTransientOptions::SetMemoryCardPortSlot(-1, -1);
        ovTransientOptions::EmptySaveGameName(0);
        ovTransientOptions::SetSaveGamePosition(-1);
        ovTransientOptions::SetOptionsNeedSaving(false);
        ovOptions::ResetToInitialValues();
        ovMetaGamePersistentData::ResetToInitialValues();
        FrontEndFixture::TearDown();
    }

    // The options and game in memory: the difficulty and whether the opening was watched.
    static void Hold(int32_t difficulty, bool watched)
    {
        ovOptions::SetOptionInt(OptionDifficulty, difficulty);
        ovMetaGamePersistentData::SetOpeningCinematicWatched(watched);
    }
    // Position A written whole by the meta-game from memory under the name.
    static void WriteSave(const char* name)
    {
        ovMetaGame& metaGame = *ovMetaGame::GetInstance();
        metaGame.CreateSaveGameDir(0);
        Finish([&] { return metaGame.CreateSaveGameDirResult(); });
        metaGame.SaveOptions(0);
        Finish([&] { return metaGame.SaveOptionsResult(); });
        metaGame.SaveGame(0);
        Finish([&] { return metaGame.SaveGameResult(); });
        metaGame.SaveHighScoreTable(0);
        Finish([&] { return metaGame.SaveHighScoreTableResult(); });
        metaGame.SaveSaveGameName(0, kswString(name));
        Finish([&] { return metaGame.SaveSaveGameNameResult(); });
    }
    // Polls the operation to its end (at most 100 polls); its result.
    static ovMemoryCardResult Finish(const std::function<ovMemoryCardResult()>& call)
    {
        for (int i = 0; i < 100; ++i)
            if (const ovMemoryCardResult result = call(); result != MemCardBusy)
                return result;
        ADD_FAILURE() << "the operation did not end";
        return MemCardBusy;
    }

    // Moves in afresh, from the selection screen.
    static void Enter(const char* name)
    {
        Show("MemGameScreen");
        Show(name);
    }
    static const kswString& Current() { return System().GetCurrentScreen()->GetName(); }
    static bool Forwards() { return ovUISystem::GetInstance()->GetTransitionForwards(); }
    static bool Visible(const char* screen, const char* item)
    {
        return (System().GetScreen(kswString(screen))->GetItem(item)->GetFlags() & qkItem::c_flagVisible) !=
               0;
    }
    // The string-table key of a text of the screen.
    static std::string Label(const char* screen, const char* item)
    {
        return System().GetScreen(kswString(screen))->GetItem(item)->GetTextLabel()->c_str();
    }
    // Accepts the menu's choice, or presses back for -1, and steps once.
    void Answer(ovItemMenu& menu, int choice)
    {
        if (choice >= 0)
        {
            menu.SetCurrentChoice(choice);
            System().ProcessInput(qkInput_Accept, 0);
        }
        else
            System().ProcessInput(qkInput_Back, 0);
        Step();
    }
    bool OnCard(const std::string& path) const { return std::filesystem::exists(m_top / "cards" / path); }
    // The bytes of a file of position A.
    std::string Bytes(const char* file) const
    {
        std::ifstream in(m_top / "cards" / (std::string(c_saveA) + file), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Position A's files on the card, as 1 and 0 in the order given.
    template <size_t N>
    std::string Written(const char* const (&files)[N]) const
    {
        std::string written;
        for (const char* file : files)
            written += OnCard(std::string(c_saveA) + file) ? '1' : '0';
        return written;
    }
};

} // namespace ovTest
