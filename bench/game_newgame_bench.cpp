// library: orv_game
// The title's new game on the console device, over the menu tests' world: a step and a frame of the
// screen (tests/data/ui/newgame.tui) while its game file's write is in flight on the card stand-in,
// which keeps that request busy. Under 50 us, and the hundred frames counted first allocate nothing:
// the meta-game's file buffer was made when the step began. Counter: frameShare, the part of a 33.3 ms
// frame it takes.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_CountedRuns.h"
#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_HostFolder.h"
#include "bench/BENCH_SourceDir.h"

#include "tests/game/support/OV_MenuScreens.h"

#include "game/frontend/OV_UIScreenList.h"
#include "game/frontend/saves/OV_MemoryCardManager.h"
#include "game/frontend/saves/OV_MetaGame.h"
#include "game/frontend/saves/OV_MetaGameHighScores.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/frontend/screens/OV_ScreenNewGame.h"

#include "platform/host/HOST_Settings.h"
#include "platform/lib/EE_Kernel.h"
#include "platform/lib/MC_Library.h"
#include "render/device/SP_Immediate.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "support/KSW_Time.h"
#include "support/KSW_Trace.h"
#include "support/UT_RegionAndBroadcast.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

constexpr uint32_t c_listBytes = 256 * 1024;
constexpr double c_frameSeconds = 1.0 / 30.0;
constexpr float c_step = 1.0f / 30.0f;

// Ignores the name it is given and answers Europe at once, so the region does not depend on a code
// file in the folder.
utRegionAndBroadcast::ReadResult ReadRegion(const kswString&, int32_t& region)
{
    region = utRegion_Europe;
    return utRegionAndBroadcast::ReadResult_Ok;
}

void BM_NewGameStepInFlight(benchmark::State& state)
{
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    spImmediate::SetDevice(&device);
    kswSetTraceMask(0);
    kswPS2TimerInternal::Start();
    benchHostFolder folder("newgame");
    // Drops the first five characters, so "host/newgame.tui" lands at newgame.tui in the folder; a
    // path shorter than that would make substr throw. The directories are made first because
    // ofstream does not create them.
    const auto write = [&folder](const std::string& path, const std::string& bytes)
    {
        // Paths are given under "host/".
        const std::filesystem::path file = std::filesystem::path(folder.Path()) / path.substr(5);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    };
    // Starts from a copy of the current settings, so that just the card folder and the pull port
    // change.
    hostSettings settings = hostSettings::Current();
    std::snprintf(settings.cardDir, sizeof(settings.cardDir), "%s/cards", folder.Path().c_str());
    settings.cardPullPort = -1;
    hostSettings::Set(settings);
    write("host/memorycard/slime1.ico", "icon bytes");
    {
        ovTest::MenuScreens screens(write, &ovTest::WhiteMenuPicture, false, benchSourceDir());
        // Shut down here and started again below with "newgame", once the screen's data, the
        // region and the save managers are in place.
        ovUISystem::Shutdown(false);
        write("host/newgame.tui", ovTest::ReadUIDataFile("newgame.tui", benchSourceDir()));
        // Set before Startup and taken out after Shutdown, so the reader is there for as long as
        // the region system runs.
        utRegionAndBroadcast::SetCodeFileReader(&ReadRegion);
        utRegionAndBroadcast::Startup();
        ovMetaGame::Startup();
        ovMetaGameHighScores::Startup();
        ovMemoryCardManager::Startup();
        // The port, slot, position and name are global state: the teardown puts back -1 for the
        // first three and empties name 0.
        ovTransientOptions::SetMemoryCardPortSlot(0, 0);
        ovTransientOptions::SetSaveGamePosition(0);
        ovTransientOptions::SetSaveGameName(0, kswString("QUIN"));
        host::McSetBusyPolls(1);
        ovUIScreenList::Install();
        ovUISystem::Startup("newgame", OVUISystemDataType_Text, "", true);
        {
            benchDisplayList list(c_listBytes);
            ovUISystem& ui = *ovUISystem::GetInstance();
            // The setup's updates run with a list open too; it is closed before the timed run,
            // which opens and closes the same memory each iteration.
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            ui.GoToScreen("MemGameNewGameScreen");
            // The cast is unchecked, so the name must belong to an ovScreenNewGame.
            auto& screen =
                *static_cast<ovScreenNewGame*>(ui.GetSystem()->GetScreen(kswString("MemGameNewGameScreen")));
            // On to the game file; its open then holds every later request busy.
            for (int i = 0; i < 200 && screen.GetStep() != ovScreenSaving::Step_Game; ++i)
                ui.Update(c_step);
            // About a thousand million polls, more than the timed run gets through, so the request
            // stays pending throughout.
            host::McSetBusyPolls(1 << 30);
            ui.Update(c_step);
            ui.Update(c_step);
            spPS2Internal_CloseDisplayList();
            benchRunCountingAllocations(state,
                                        [&]
                                        {
                                            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
                                            ui.Update(c_step);
                                            ui.Render();
                                            spPS2Internal_CloseDisplayList();
                                        });
            // Also catches a walk that gave up: the loop above stops after 200 steps, about 6.7 s
            // of screen time, whether or not the step was reached.
            if (screen.GetStep() != ovScreenSaving::Step_Game)
                state.SkipWithError(("the game file's write was not in flight: step " +
                                     std::to_string(static_cast<int>(screen.GetStep())))
                                        .c_str());
        }
        ovUISystem::Shutdown(true);
        ovUISystem::SetScreenList({});
        ovUISystem::SetItemList({});
        host::McReset();
        ovMemoryCardManager::Shutdown();
        ovMetaGameHighScores::Shutdown();
        ovMetaGame::Shutdown();
        ovTransientOptions::SetMemoryCardPortSlot(-1, -1);
        ovTransientOptions::SetSaveGamePosition(-1);
        ovTransientOptions::EmptySaveGameName(0);
        utRegionAndBroadcast::Shutdown();
        utRegionAndBroadcast::SetCodeFileReader(nullptr);
    }
    spImmediate::SetDevice(nullptr);
    // The rate divides the frames' seconds by the time run, and the inversion turns that into a
    // share: 1000 iterations of 50 us give 33.3 / 0.05 = 667, inverted 0.0015 of a frame.
    state.counters["frameShare"] = benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NewGameStepInFlight)->Unit(benchmark::kMicrosecond);

} // namespace
