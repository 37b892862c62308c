// library: orv_game
// The title's card check on the console device, over the menu tests' world: a step and a frame of the
// screen once it has examined both ports of the card stand-in (a formatted card with a save in port 1,
// none in port 2, each request busy for one poll) and watches them in turn, a card-type request ending
// and the next starting every other frame. Under 50 us, and the hundred frames counted first allocate
// nothing. Counter: frameShare, the part of a 33.3 ms frame it takes.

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
#include "game/frontend/saves/OV_TransientOptions.h"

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

void BM_CardCheckStepAndFrame(benchmark::State& state)
{
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    spImmediate::SetDevice(&device);
    kswSetTraceMask(0);
    kswPS2TimerInternal::Start();
    benchHostFolder folder("memcard");
    const auto write = [&folder](const std::string& path, const std::string& bytes)
    {
        // Paths are given under "host/".
        const std::filesystem::path file = std::filesystem::path(folder.Path()) / path.substr(5);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    };
    hostSettings settings = hostSettings::Current();
    std::snprintf(settings.cardDir, sizeof(settings.cardDir), "%s/cards", folder.Path().c_str());
    settings.cardPullPort = -1;
    hostSettings::Set(settings);
    write("host/cards/card1/.card", "present 0\n");
    {
        ovTest::MenuScreens screens(write, &ovTest::WhiteMenuPicture, false, benchSourceDir());
        ovUISystem::Shutdown(false);
        write("host/memcard.tui", ovTest::MemCardFlowData(ovMemCardFlow_Title));
        utRegionAndBroadcast::SetCodeFileReader(&ReadRegion);
        utRegionAndBroadcast::Startup();
        ovMetaGame::Startup();
        ovMemoryCardManager::Startup();
        // A save in position A of port 1.
        std::filesystem::create_directories(folder.Path() + "/cards/card0" +
                                            ovMetaGame::GetInstance()->GetSaveDirectory(0).c_str());
        host::McSetBusyPolls(1);
        ovUIScreenList::Install();
        ovUISystem::Startup("memcard", OVUISystemDataType_Text, "", true);
        {
            benchDisplayList list(c_listBytes);
            ovUISystem& ui = *ovUISystem::GetInstance();
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            ui.GoToScreen("MemCardScreen");
            auto& check = *static_cast<ovScreenMemCard*>(ui.GetSystem()->GetScreen(kswString("MemCardScreen")));
            // Both ports examined once; from then on it watches them in turn.
            for (int i = 0; i < 100 && check.GetPortStatus(1) == ovScreenMemCard::PortStatus_NotExamined; ++i)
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
            if (check.GetPortStatus(0) != ovScreenMemCard::PortStatus_SaveFound ||
                check.GetPortStatus(1) != ovScreenMemCard::PortStatus_NoCard)
                state.SkipWithError(("the ports were not examined: " + std::to_string(check.GetPortStatus(0)) + ", " +
                                     std::to_string(check.GetPortStatus(1)))
                                        .c_str());
        }
        ovUISystem::Shutdown(true);
        ovUISystem::SetScreenList({});
        ovUISystem::SetItemList({});
        host::McReset();
        ovMemoryCardManager::Shutdown();
        ovMetaGame::Shutdown();
        utRegionAndBroadcast::Shutdown();
        utRegionAndBroadcast::SetCodeFileReader(nullptr);
    }
    spImmediate::SetDevice(nullptr);
    state.counters["frameShare"] = benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CardCheckStepAndFrame)->Unit(benchmark::kMicrosecond);

} // namespace
