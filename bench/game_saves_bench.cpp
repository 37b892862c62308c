// library: orv_game
// The memory card on a host folder. A poll of a running card operation, as a screen makes once a frame,
// should stay under 1 us and allocate nothing. A new save position made, its four files saved and loaded
// back and deleted through the meta-game (without the disk's flushes) is reported in CPU time, beside its
// reference, the blocks of the game, the options and the scores written and read in memory: under 2 ms
// of CPU.

#include "bench/BENCH_HostFolder.h"

#include "tests/support/KSW_AllocationCounter.h"

#include "game/frontend/saves/OV_MemoryCardManager.h"
#include "game/frontend/saves/OV_MetaGame.h"
#include "game/frontend/saves/OV_MetaGameHighScores.h"
#include "game/frontend/saves/OV_Options.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/core/OV_MetaGamePersistentData.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include "shell/SH_GameConfig.h"

#include "support/UT_RegionAndBroadcast.h"

#include "platform/host/HOST_Debug.h"
#include "platform/lib/MC_Library.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <vector>

namespace
{

// Ignores the name it is given and reports Europe as read successfully, so the region does not
// depend on the host. SetCodeFileReader takes its address before utRegionAndBroadcast::Startup
// runs.
utRegionAndBroadcast::ReadResult ReadRegion(const kswString&, int32_t& region)
{
    region = utRegion_Europe;
    return utRegionAndBroadcast::ReadResult_Ok;
}

// The host folder with the icon file, a card folder inside it and the services started on port 0.
class benchSaves
{
public:
    // The hook and the region reader are in place before the services start, and the card folder
    // is set before the card manager comes up.
    benchSaves() : m_host("saves")
    {
        std::filesystem::create_directories(m_host.Path() + "/memorycard");
        m_host.Write("memorycard/slime1.ico", std::string(1024, 'i'));
        // Works on a copy of the current settings, so fields not changed here keep their values.
        hostSettings settings = hostSettings::Current();
        std::snprintf(settings.cardDir, sizeof(settings.cardDir), "%s/cards", m_host.Path().c_str());
        settings.cardPullPort = -1;
        hostSettings::Set(settings);
        // The empty hook discards debug text. It is removed last in the destructor, so it also
        // covers the shutdowns.
        host::SetDebugHook([](const char*, size_t, void*) {}, nullptr);
        utRegionAndBroadcast::SetCodeFileReader(&ReadRegion);
        utRegionAndBroadcast::Startup();
        ovMetaGame::Startup();
        ovMetaGameHighScores::Startup();
        ovMemoryCardManager::Startup();
        // Port 0, slot 0 is the card that BM_BusyCardPoll fetches with GetMemoryCard(0, 0).
        ovTransientOptions::SetMemoryCardPortSlot(0, 0);
        host::McSetFlushes(false);
    }
    // Undoes the constructor, with the services shut down in the reverse of their start order.
    // McReset comes first, while the manager is still up, because BM_BusyCardPoll ends with its
    // card operation still running.
    ~benchSaves()
    {
        host::McReset();
        host::McSetFlushes(true);
        ovMemoryCardManager::Shutdown();
        ovMetaGameHighScores::Shutdown();
        ovMetaGame::Shutdown();
        utRegionAndBroadcast::Shutdown();
        ovTransientOptions::SetMemoryCardPortSlot(-1, -1);
        host::SetDebugHook(nullptr, nullptr);
    }

private:
    // Members are destroyed after the destructor's body, so the folder and the config outlive the
    // services.
    benchHostFolder m_host;
    shGameConfig m_config;
};

// Polls back to back until a result other than MemCardBusy comes, and only MemCardOk counts as
// success. Busy, busy, Ok returns true on the third call; 100 busy answers return false, so an
// operation that never ends cannot hang the benchmark.
template <typename Call>
bool Finish(Call call)
{
    for (int frame = 0; frame < 100; ++frame)
    {
        const ovMemoryCardResult result = call();
        if (result != MemCardBusy)
            return result == MemCardOk;
    }
    return false;
}

void BM_BusyCardPoll(benchmark::State& state)
{
    benchSaves saves;
    ovMemoryCard& card = *ovMemoryCardManager::GetInstance()->GetMemoryCard(0, 0);
    // Set before GetCardType starts the operation, so that it stays busy through the measured
    // polls.
    host::McSetBusyPolls(INT_MAX);
    card.GetCardType();
    ovMemoryCardType type = 0;
    int allocations = 0;
    for (auto _ : state)
    {
        // A fresh counter for each poll, made inside the timed loop, so its small cost is part of
        // the reported time.
        kswTest::AllocationCounter counter;
        benchmark::DoNotOptimize(card.GetCardTypeResult(type));
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
    }
    state.counters["allocations"] = allocations;
    if (allocations != 0)
        state.SkipWithError("a poll allocated");
    // Had the operation finished, the later polls would have timed an idle card instead of a busy
    // one.
    if (!card.OperationInProgress())
        state.SkipWithError("the operation ended");
}
BENCHMARK(BM_BusyCardPoll);

void BM_NewPositionSaveAndLoad(benchmark::State& state)
{
    benchSaves saves;
    ovMetaGame& game = *ovMetaGame::GetInstance();
    // Combined with &=, which does not short-circuit: each Finish still runs after an earlier
    // failure, and one failure in any iteration stays recorded.
    bool good = true;
    for (auto _ : state)
    {
        // The position has to exist before its files are saved, and each file is saved before it
        // is loaded. Every start call is followed by its own Result poll until it ends, so
        // operations do not overlap.
        game.CreateSaveGameDir(0);
        good &= Finish([&] { return game.CreateSaveGameDirResult(); });
        game.SaveSaveGameName(0, "Quinn");
        good &= Finish([&] { return game.SaveSaveGameNameResult(); });
        game.SaveGame(0);
        good &= Finish([&] { return game.SaveGameResult(); });
        game.SaveOptions(0);
        good &= Finish([&] { return game.SaveOptionsResult(); });
        game.SaveHighScoreTable(0);
        good &= Finish([&] { return game.SaveHighScoreTableResult(); });
        bool valid = false;
        kswString name;
        game.LoadSaveGameName(0);
        good &= Finish([&] { return game.LoadSaveGameNameResult(valid, name); });
        game.LoadGame(0);
        good &= Finish([&] { return game.LoadGameResult(); });
        game.LoadOptions(0);
        good &= Finish([&] { return game.LoadOptionsResult(); });
        game.LoadHighScoreTable(0);
        good &= Finish([&] { return game.LoadHighScoreTableResult(); });
        // Removes position 0 again, so the next iteration also begins by creating a new one.
        game.DeleteDirAndFiles(0);
        good &= Finish([&] { return game.DeleteDirAndFilesResult(); });
    }
    if (!good)
        state.SkipWithError("an operation failed");
}
BENCHMARK(BM_NewPositionSaveAndLoad)->Unit(benchmark::kMicrosecond);

// The reference: the four blocks written into memory and read back.
void BM_SaveBlocksInMemory(benchmark::State& state)
{
    // No card operation follows. The object is here for the services it starts, among them the
    // high scores, which are serialised below.
    benchSaves saves;
    std::vector<uint8_t> buffer(ovMetaGame::c_fileBufferBytes);
    for (auto _ : state)
    {
        // Three blocks pass through memory: 0 is the game data, 1 the options and 2 the scores.
        for (int block = 0; block < 3; ++block)
        {
            int size = 0;
            {
                // The inner scope closes the writing stream before the same buffer is opened for
                // reading. Only size leaves it, and it limits the reader to the bytes just
                // written.
                hrBinaryMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
                hrSerialiser serialiser(&stream);
                if (block == 0)
                    ovMetaGamePersistentData::Serialise(serialiser);
                else if (block == 1)
                    ovOptions::Serialise(serialiser);
                else
                    ovMetaGameHighScores::Serialise(serialiser);
                size = serialiser.Tell();
            }
            hrBinaryMemoryInputStream stream(buffer.data(), size);
            // The same Serialise functions serve both directions; the stream given to the
            // serialiser decides which.
            hrSerialiser serialiser(&stream);
            if (block == 0)
                ovMetaGamePersistentData::Serialise(serialiser);
            else if (block == 1)
                ovOptions::Serialise(serialiser);
            else
                ovMetaGameHighScores::Serialise(serialiser);
        }
    }
}
BENCHMARK(BM_SaveBlocksInMemory)->Unit(benchmark::kMicrosecond);

} // namespace
