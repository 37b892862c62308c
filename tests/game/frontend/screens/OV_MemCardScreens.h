#pragma once
// The memory-card screens of one front-end flow over the card stand-in: the flow's card screens (the
// check, the format question, the space check, the selection and, in the title, the start-up check)
// with a splash for each screen they lead to, the cards under "cards/" of the test folder with the
// stand-in's requests busy for a set number of polls, the meta-game and the card service started, and
// a string table of the screens' keys whose texts are the keys themselves (the size texts hold "#").

#include "tests/game/frontend/screens/OV_MemCardData.h"
#include "tests/game/support/OV_FrontEndFixture.h"

#include "game/frontend/saves/OV_MemoryCardManager.h"
#include "game/frontend/saves/OV_MetaGame.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/frontend/screens/OV_ScreenMemCard.h"
#include "game/ui/OV_ItemMenu.h"

#include "platform/host/HOST_Settings.h"
#include "platform/lib/MC_Library.h"

#include "support/TS_StringTable.h"

#include <functional>
#include <string>

namespace ovTest
{

class MemCardScreens : public FrontEndFixture
{
protected:
    static constexpr const char* c_prefix[ovMemCardFlow_Count] = {"Tit", "PrG", "InG", "PoG"};
    static constexpr const char* c_flowName[ovMemCardFlow_Count] = {"title", "pre-game", "in-game",
                                                                    "post-game"};

    void SetUp() override
    {
        FrontEndFixture::SetUp();
        ovUISystem::Shutdown(true);
        hostSettings settings = hostSettings::Current();
        std::snprintf(settings.cardDir, sizeof(settings.cardDir), "%s/cards", m_top.c_str());
        settings.cardPullPort = -1;
        hostSettings::Set(settings);
        Write("host/memorycard/slime1.ico", "icon bytes");
        m_strings = std::make_unique<MemCardStrings>();
        for (const char* key :
             {"STR_Dummy", "STR_NoPS2MemCard", "STR_NotFormatted", "STR_SaveGameFound", "STR_NoSaveGameFound",
              "STR_Searching", "STR_Empty", "STR_LoadOrDeleteGame", "STR_CreateNewGame", "STR_DamagedSave",
              "STR_FormatSlot1", "STR_FormatSlot2", "STR_DoNotRemoveSlot1", "STR_DoNotRemoveSlot2",
              "STR_FormatFailedSlot1", "STR_FormatFailedSlot2", "STR_NoSpaceSlot1", "STR_NoSpaceSlot2",
              "STR_ErrorSlot1", "STR_ErrorSlot2"})
            Strings().Insert(key, key);
        Strings().Insert("STR_SpaceRequired", "Needs # KB, # left");
        Strings().Insert("STR_InsertCardWithSpace", "Insert a card with # KB");
        ovMetaGame::Startup();
        ovMemoryCardManager::Startup();
    }
    void TearDown() override
    {
        ovUISystem::Shutdown(true);
        ovMemoryCardManager::Shutdown();
        ovMetaGame::Shutdown();
        host::McReset();
        ovTransientOptions::SetMemoryCardPortSlot(-1, -1);
        ovTransientOptions::SetSaveGamePosition(-1);
        for (int pos = 0; pos < c_ovMetaGameSaveGamePosCount; ++pos)
            ovTransientOptions::EmptySaveGameName(pos);
        for (int cheat = 0; cheat < c_ovCheatCount; ++cheat)
            ovTransientOptions::SetCheatEnabled(cheat, false);
        m_strings.reset();
        FrontEndFixture::TearDown();
    }

    // The flow's screens, started on none, over the card and meta-game services started again; requests
    // busy for the polls.
    void StartFlow(int flow, int polls = 0)
    {
        m_flow = flow;
        ovUISystem::Shutdown(true);
        RestartServices();
        Write("host/memcard.tui", FlowData(flow));
        ovUISystem::Startup("memcard", OVUISystemDataType_Text, "", true);
        host::McSetBusyPolls(polls);
    }

    // No request of an earlier screen left in flight.
    static void RestartServices()
    {
        ovMemoryCardManager::Shutdown();
        ovMetaGame::Shutdown();
        host::McReset();
        ovMetaGame::Startup();
        ovMemoryCardManager::Startup();
    }

    // A card's description (.card) in port 0 or 1.
    void Card(int port, const std::string& description)
    {
        Write("cards/card" + std::to_string(port) + "/.card", description);
    }
    // A save of this game in the position (its directory and save name).
    void Save(int port, int pos, const char* name)
    {
        ovMemoryCardPort before = -1;
        ovMemoryCardSlot slot = -1;
        ovTransientOptions::GetMemoryCardPortSlot(before, slot);
        ovTransientOptions::SetMemoryCardPortSlot(port, 0);
        RestartServices();
        ovMetaGame* metaGame = ovMetaGame::GetInstance();
        metaGame->CreateSaveGameDir(pos);
        Finish([&] { return metaGame->CreateSaveGameDirResult(); });
        metaGame->SaveSaveGameName(pos, name);
        Finish([&] { return metaGame->SaveSaveGameNameResult(); });
        ovTransientOptions::SetMemoryCardPortSlot(before, slot);
    }
    static void Finish(const std::function<ovMemoryCardResult()>& call)
    {
        for (int i = 0; i < 100; ++i)
            if (call() != MemCardBusy)
                return;
        ADD_FAILURE() << "the operation did not end";
    }

    static kswString Current() { return System().GetCurrentScreen()->GetName(); }
    // Steps until the condition holds (at most the frames); whether it did.
    bool StepUntil(const std::function<bool()>& condition, int frames = 60)
    {
        for (int i = 0; i < frames; ++i)
        {
            if (condition())
                return true;
            Step();
        }
        return condition();
    }
    bool StepUntilScreen(const char* name, int frames = 60)
    {
        return StepUntil([&] { return Current() == name && System().GetCurrentScreen()->GetTransitionMode() ==
                                                                 qkTransition_Active; },
                         frames);
    }
    // Chooses the menu's entry with accept, or presses back.
    void Choose(ovItemMenu& menu, int entry)
    {
        menu.SetCurrentChoice(entry);
        System().ProcessInput(qkInput_Accept, 0);
        Step();
    }
    void Back()
    {
        System().ProcessInput(qkInput_Back, 0);
        Step();
    }

    static bool Visible(const char* screen, const char* item)
    {
        qkItem* found = System().GetScreen(kswString(screen))->GetItem(item);
        return found != nullptr && (found->GetFlags() & qkItem::c_flagVisible) != 0;
    }

    static std::string FlowData(int flow) { return MemCardFlowData(flow); }

    int m_flow = ovMemCardFlow_Title;
    tessel::stringtable::StringTable& Strings() { return m_strings->Table(); }

    std::unique_ptr<MemCardStrings> m_strings;
};

} // namespace ovTest
