// library: orv_game
// The title's card screens on the console device, over the menu tests' world and the card stand-in:
// - the card check: a step and a frame of the screen once it has examined both ports (a formatted card
//   with a save in port 1, none in port 2, each request busy for one poll) and watches them in turn, a
//   card-type request ending and the next starting every other frame;
// - the new game (tests/data/ui/newgame.tui): a step and a frame while its game file's write is in
//   flight, the stand-in keeping that request busy; the meta-game's file buffer was made when the step
//   began.
// Each under 50 us, and the hundred frames counted first allocate nothing. Counter: frameShare, the part
// of a 33.3 ms frame it takes.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_CountedRuns.h"
#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_HostFolder.h"
#include "bench/BENCH_SourceDir.h"

#include "tests/game/frontend/screens/OV_MemCardData.h"
#include "tests/game/support/OV_MenuScreens.h"

#include "game/frontend/OV_UIScreenList.h"
#include "game/frontend/saves/OV_MemoryCardManager.h"
#include "game/frontend/saves/OV_MetaGame.h"
#include "game/frontend/saves/OV_MetaGameHighScores.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/frontend/screens/OV_ScreenNewGame.h"

#include "platform/host/HOST_Debug.h"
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
#include <memory>
#include <string>

namespace
{

constexpr uint32_t c_listBytes = 256 * 1024;
constexpr double c_frameSeconds = 1.0 / 30.0;
constexpr float c_step = 1.0f / 30.0f;

utRegionAndBroadcast::ReadResult ReadRegion(const kswString&, int32_t& region)
{
    region = utRegion_Europe;
    return utRegionAndBroadcast::ReadResult_Ok;
}

// The world of a title screen on the cards of a bench folder: the UI data (written as "host/<name>.tui"),
// the region Europe, the meta-game, its high scores and the card service, port 2 empty; the frame
// counted is a step and a render into the display list.
class CardScreenWorld
{
public:
    CardScreenWorld(const char* name, const std::string& data)
        : m_device(benchConsoleDevice()), m_folder(name), m_list(c_listBytes)
    {
        spImmediate::SetDevice(&m_device);
        kswSetTraceMask(0);
        kswPS2TimerInternal::Start();
        hostSettings settings = hostSettings::Current();
        std::snprintf(settings.cardDir, sizeof(settings.cardDir), "%s/cards", m_folder.Path().c_str());
        settings.cardPullPort = -1;
        hostSettings::Set(settings);
        Write("host/cards/card1/.card", "present 0\n");
        Write("host/memorycard/slime1.ico", "icon bytes");
        m_screens = std::make_unique<ovTest::MenuScreens>(
            [this](const std::string& path, const std::string& bytes) { Write(path, bytes); },
            &ovTest::WhiteMenuPicture, false, benchSourceDir());
        ovUISystem::Shutdown(false);
        Write(std::string("host/") + name + ".tui", data);
        utRegionAndBroadcast::SetCodeFileReader(&ReadRegion);
        utRegionAndBroadcast::Startup();
        ovMetaGame::Startup();
        ovMetaGameHighScores::Startup();
        ovMemoryCardManager::Startup();
        host::McSetBusyPolls(1);
        ovUIScreenList::Install();
        ovUISystem::Startup(name, OVUISystemDataType_Text, "", true);
        spPS2Internal_OpenDisplayList(m_list.bytes, c_listBytes);
    }
    ~CardScreenWorld()
    {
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
        m_screens.reset();
        spImmediate::SetDevice(nullptr);
    }
    CardScreenWorld(const CardScreenWorld&) = delete;
    CardScreenWorld& operator=(const CardScreenWorld&) = delete;

    // Paths are given under "host/".
    void Write(const std::string& path, const std::string& bytes) const
    {
        const std::filesystem::path file = std::filesystem::path(m_folder.Path()) / path.substr(5);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    const std::string& Folder() const { return m_folder.Path(); }
    ovUISystem& UI() const { return *ovUISystem::GetInstance(); }
    template <typename Screen>
    Screen& Get(const char* name) const
    {
        return *static_cast<Screen*>(UI().GetSystem()->GetScreen(kswString(name)));
    }
    // Ends the display list of the set-up steps and times the frames.
    void Run(benchmark::State& state)
    {
        spPS2Internal_CloseDisplayList();
        benchRunCountingAllocations(state,
                                    [&]
                                    {
                                        spPS2Internal_OpenDisplayList(m_list.bytes, c_listBytes);
                                        UI().Update(c_step);
                                        UI().Render();
                                        spPS2Internal_CloseDisplayList();
                                    });
        state.counters["frameShare"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

private:
    spRenderDevice_PlayStation2& m_device;
    benchHostFolder m_folder;
    benchDisplayList m_list;
    std::unique_ptr<ovTest::MenuScreens> m_screens;
};

void BM_CardCheckStepAndFrame(benchmark::State& state)
{
    CardScreenWorld world("memcard", ovTest::MemCardFlowData(ovMemCardFlow_Title));
    // A save in position A of port 1.
    std::filesystem::create_directories(world.Folder() + "/cards/card0" +
                                        ovMetaGame::GetInstance()->GetSaveDirectory(0).c_str());
    world.UI().GoToScreen("MemCardScreen");
    auto& check = world.Get<ovScreenMemCard>("MemCardScreen");
    // Both ports examined once; from then on it watches them in turn.
    for (int i = 0; i < 100 && check.GetPortStatus(1) == ovScreenMemCard::PortStatus_NotExamined; ++i)
        world.UI().Update(c_step);
    world.Run(state);
    if (check.GetPortStatus(0) != ovScreenMemCard::PortStatus_SaveFound ||
        check.GetPortStatus(1) != ovScreenMemCard::PortStatus_NoCard)
        state.SkipWithError(("the ports were not examined: " + std::to_string(check.GetPortStatus(0)) + ", " +
                             std::to_string(check.GetPortStatus(1)))
                                .c_str());
}
BENCHMARK(BM_CardCheckStepAndFrame)->Unit(benchmark::kMicrosecond);

void BM_NewGameStepInFlight(benchmark::State& state)
{
    CardScreenWorld world("newgame", ovTest::ReadUIDataFile("newgame.tui", benchSourceDir()));
    ovTransientOptions::SetMemoryCardPortSlot(0, 0);
    ovTransientOptions::SetSaveGamePosition(0);
    ovTransientOptions::SetSaveGameName(0, kswString("QUIN"));
    world.UI().GoToScreen("MemGameNewGameScreen");
    auto& screen = world.Get<ovScreenNewGame>("MemGameNewGameScreen");
    // On to the game file; its open then holds every later request busy.
    for (int i = 0; i < 200 && screen.GetStep() != ovScreenSaving::Step_Game; ++i)
        world.UI().Update(c_step);
    host::McSetBusyPolls(1 << 30);
    world.UI().Update(c_step);
    world.UI().Update(c_step);
    world.Run(state);
    if (screen.GetStep() != ovScreenSaving::Step_Game)
        state.SkipWithError(("the game file's write was not in flight: step " +
                             std::to_string(static_cast<int>(screen.GetStep())))
                                .c_str());
}
BENCHMARK(BM_NewGameStepInFlight)->Unit(benchmark::kMicrosecond);

} // namespace
