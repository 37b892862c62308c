/*
 * Lets save tests run the real services against files in a temporary folder and look at the
 * results from both ends. SetUp prepares the folder, host settings and region reader before it
 * starts the services that use them, and TearDown stops those services in reverse order. In
 * between, a test starts an operation, drives it with Poll, and compares card files through
 * ReadCard, WriteCard and OnCard, or debug text through m_output.
 */
#pragma once
// Test support of the saves: a temporary folder whose "cards/" holds the memory cards and whose host
// holds the icon file, the region of the test, and the card, meta-game and high-score services
// started on card port 0; everything put back afterwards.

#include "game/core/OV_MetaGamePersistentData.h"
#include "game/frontend/saves/OV_MemoryCardManager.h"
#include "game/frontend/saves/OV_MetaGame.h"
#include "game/frontend/saves/OV_MetaGameHighScores.h"
#include "game/frontend/saves/OV_Options.h"
#include "game/frontend/saves/OV_TransientOptions.h"

#include "tests/files/HR_TestFolder.h"

#include "shell/SH_GameConfig.h"

#include "support/UT_RegionAndBroadcast.h"

#include "platform/lib/MC_Library.h"

#include <sstream>

namespace ovTest
{

class Saves : public hrTest::Folder
{
protected:
    // Static because ReadRegion is installed as a plain function and gets no fixture pointer. A
    // value set by one test would reach the next, so SetUp puts Europe back before the region
    // service starts.
    static inline int32_t s_region = utRegion_Europe;

    static utRegionAndBroadcast::ReadResult ReadRegion(const kswString&, int32_t& region)
    {
        region = s_region;
        return utRegionAndBroadcast::ReadResult_Ok;
    }

    void SetUp() override
    {
        // The base goes first because the card path below is built from m_top.
        hrTest::Folder::SetUp();
        hostSettings settings = hostSettings::Current();
        std::snprintf(settings.cardDir, sizeof(settings.cardDir), "%s/cards", m_top.c_str());
        settings.cardPullPort = -1;
        hostSettings::Set(settings);
        Write("host/memorycard/slime1.ico", c_icon);
        // The hook keeps a pointer to this fixture, so TearDown has to remove it before the object
        // is destroyed.
        host::SetDebugHook(&Capture, this);
        s_region = utRegion_Europe;
        utRegionAndBroadcast::SetCodeFileReader(&ReadRegion);
        utRegionAndBroadcast::Startup();
        ovMetaGame::Startup();
        ovMetaGameHighScores::Startup();
        ovMemoryCardManager::Startup();
        ovTransientOptions::SetMemoryCardPortSlot(0, 0);
    }

    void TearDown() override
    {
        // The IsStarted checks let a test shut a service down itself without a second Shutdown
        // here.
        if (ovMemoryCardManager::IsStarted())
            ovMemoryCardManager::Shutdown();
        if (ovMetaGameHighScores::IsStarted())
            ovMetaGameHighScores::Shutdown();
        if (ovMetaGame::IsStarted())
            ovMetaGame::Shutdown();
        host::McReset();
        utRegionAndBroadcast::Shutdown();
        utRegionAndBroadcast::SetCodeFileReader(nullptr);
        ovTransientOptions::SetMemoryCardPortSlot(-1, -1);
        ovOptions::ResetToInitialValues();
        ovMetaGamePersistentData::ResetToInitialValues();
        host::SetDebugHook(nullptr, nullptr);
        hrTest::Folder::TearDown();
    }

    static void Capture(const char* text, size_t length, void* context)
    {
        static_cast<Saves*>(context)->m_output.append(text, length);
    }

    // Polls a result call until the operation ends (at most 100 frames); its result.
    template <typename Call>
    static ovMemoryCardResult Poll(Call call)
    {
        // There is no waiting between calls: each call counts as one frame. A call that is busy
        // twice returns its result on the third round. After 100 busy rounds the failure is
        // recorded but the test goes on, with MemCardBusy as the result.
        for (int frame = 0; frame < 100; ++frame)
        {
            const ovMemoryCardResult result = call();
            if (result != MemCardBusy)
                return result;
        }
        ADD_FAILURE() << "the operation did not end";
        return MemCardBusy;
    }

    // A file that cannot be opened gives an empty string, just as an empty file does; OnCard tells
    // the two apart.
    std::string ReadCard(const std::string& path) const
    {
        std::ifstream in(m_top / "cards" / path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void WriteCard(const std::string& path, const std::string& bytes) { Write("cards/" + path, bytes); }

    bool OnCard(const std::string& path) const { return std::filesystem::exists(m_top / "cards" / path); }

    static constexpr const char* c_icon = "icon bytes";

    std::string m_output;
    shGameConfig m_config;
};

} // namespace ovTest
