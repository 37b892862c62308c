// library: orv_game
// Arbitrary bytes as each of the four serialised files of a save position on the host folder's memory
// card (the game file, "savename", "options", "hiscores"), each loaded through the meta-game to its end,
// and as the card's ".card" state file read by the card library. A damaged file gives a result and
// changes nothing; nothing may crash or read outside the data.

#include "fuzz/FUZZ_Harness.h"

#include "game/frontend/saves/OV_MemoryCardManager.h"
#include "game/frontend/saves/OV_MetaGame.h"
#include "game/frontend/saves/OV_MetaGameHighScores.h"
#include "game/frontend/saves/OV_Options.h"
#include "game/frontend/saves/OV_TransientOptions.h"

#include "shell/SH_GameConfig.h"

#include "support/UT_RegionAndBroadcast.h"

#include "platform/host/HOST_Debug.h"
#include "platform/lib/MC_Library.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace
{

namespace fs = std::filesystem;

// Root of the temporary card tree, without a trailing slash. It is empty until Setup fills it, and
// every path below is built from it.
std::string s_cards;

// Stands in for reading the region from a file: the name is ignored and the answer is Europe with
// success, so no run depends on a code file.
utRegionAndBroadcast::ReadResult ReadRegion(const kswString&, int32_t& region)
{
    region = utRegion_Europe;
    return utRegionAndBroadcast::ReadResult_Ok;
}

void RemoveCards()
{
    std::error_code error;
    // The overload taking an error code keeps a failed removal from throwing while the process
    // exits.
    fs::remove_all(s_cards, error);
}

void Setup()
{
    // mkdtemp replaces the X's in place, so this must be a writable array; afterwards it holds the
    // real folder name.
    char folder[] = "/tmp/orv-fuzz-cards-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        std::abort();
    s_cards = folder;
    // Registered after s_cards was constructed, so at exit it runs before that string is
    // destroyed.
    std::atexit(RemoveCards);
    hostSettings settings = hostSettings::Current();
    std::snprintf(settings.cardDir, sizeof(settings.cardDir), "%s", folder);
    settings.cardPullPort = -1;
    hostSettings::Set(settings);
    host::SetDebugHook([](const char*, size_t, void*) {}, nullptr);
    static shGameConfig s_config;
    utRegionAndBroadcast::SetCodeFileReader(&ReadRegion);
    utRegionAndBroadcast::Startup();
    ovMetaGame::Startup();
    ovMetaGameHighScores::Startup();
    ovMemoryCardManager::Startup();
    ovTransientOptions::SetMemoryCardPortSlot(0, 0);
    host::McSetFlushes(false);
    // WriteFile creates no folders, so without this one its opens would fail silently.
    fs::create_directories(s_cards + "/card0/BESLES-99902-ORVC-A");
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    // "wb" truncates, so a short input keeps no tail of a longer earlier one.
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

// Asks at least once and at most 100 times. An answer on the 100th call still counts; if that one
// is busy too, the abort makes a hang show up as a crash.
template <typename Call>
ovMemoryCardResult Poll(Call call)
{
    ovMemoryCardResult result = MemCardBusy;
    for (int frame = 0; frame < 100 && result == MemCardBusy; ++frame)
        result = call();
    if (result == MemCardBusy)
        std::abort();
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    ovMetaGame& game = *ovMetaGame::GetInstance();
    const std::string folder = s_cards + "/card0/BESLES-99902-ORVC-A/";
    const char* files[] = {"BESLES-99902-ORVC-A", "savename", "options", "hiscores"};
    for (const char* file : files)
        WriteFile(folder + file, data, size);

    // Each load is polled to its end before the next starts. Failure is an accepted result, so
    // only the checks on successful loads can abort.
    game.LoadGame(0);
    Poll([&] { return game.LoadGameResult(); });
    bool valid = false;
    kswString name;
    game.LoadSaveGameName(0);
    // The length limit is checked on success even when valid comes back false.
    if (Poll([&] { return game.LoadSaveGameNameResult(valid, name); }) == MemCardOk &&
        name.size() > static_cast<size_t>(ovMetaGame::c_saveNameBytes))
        std::abort();
    game.LoadOptions(0);
    Poll([&] { return game.LoadOptionsResult(); });
    game.LoadHighScoreTable(0);
    if (Poll([&] { return game.LoadHighScoreTableResult(); }) == MemCardOk)
    {
        ovMetaGameCharacter character = ovMetaGameCharacter_None;
        for (int entry = 0; entry < ovMetaGameHighScores::c_entryCount; ++entry)
        {
            ovMetaGameHighScores::GetHighScore(entry, name, character);
            if (name.size() > 6)
                std::abort();
        }
    }

    // The same bytes as the card's state.
    host::McParseCardFile(reinterpret_cast<const char*>(data), static_cast<int>(size));
    // Written only after the four loads, which therefore run without this state, and removed at
    // the end so the next input's loads do too.
    WriteFile(s_cards + "/card0/.card", data, size);
    ovMemoryCard& card = *ovMemoryCardManager::GetInstance()->GetMemoryCard(0, 0);
    unsigned int free = 0;
    card.GetBytesFree();
    Poll([&] { return card.GetBytesFreeResult(free); });
    bool inserted = false;
    card.HasNewCardBeenInserted();
    Poll([&] { return card.HasNewCardBeenInsertedResult(inserted); });
    std::remove((s_cards + "/card0/.card").c_str());
    return 0;
}
