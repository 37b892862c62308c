// library: orv_game
// The front end on the console device, over the menu tests' world with the screens of
// tests/data/ui/frontend.tui: a step and a frame of the title screen with its picture shown; a paused
// in-game step (the pad read, then the in-game menus running the pause menu); reading the pre-game flow's
// data of the disc. The title and the paused step count a hundred runs' allocations first: any stops the
// run with an error. Counters: frameShare, the part of a 33.3 ms frame it takes; listBytes, the bytes of
// the title's frame.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_CountedRuns.h"
#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_HostFolder.h"
#include "bench/BENCH_SourceDir.h"

#include "tests/game/support/OV_MenuScreens.h"
#include "tests/game/support/OV_PluggedPad.h"

#include "game/frontend/OV_UIScreenList.h"
#include "game/frontend/flows/OV_UIInGame.h"
#include "game/frontend/screens/OV_ScreenTitle.h"
#include "game/ui/OV_ItemImage.h"
#include "game/ui/OV_UIItemList.h"

#include "platform/lib/EE_Kernel.h"
#include "render/device/SP_Immediate.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "support/KSW_Time.h"
#include "support/KSW_Trace.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

constexpr uint32_t c_listBytes = 256 * 1024;
constexpr double c_frameSeconds = 1.0 / 30.0;
constexpr float c_step = 1.0f / 30.0f;

void SetFrameShare(benchmark::State& state)
{
    state.counters["frameShare"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Runs body(list) with the front end's screens read, resources loaded, on the console device.
template <typename Body>
void WithFrontEnd(Body body)
{
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    spImmediate::SetDevice(&device);
    kswSetTraceMask(0);
    kswPS2TimerInternal::Start();
    benchHostFolder folder("frontend");
    const auto write = [&folder](const std::string& path, const std::string& bytes)
    {
        // Paths are given under "host/".
        const std::filesystem::path file = std::filesystem::path(folder.Path()) / path.substr(5);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    };
    {
        ovTest::MenuScreens screens(write, &ovTest::WhiteMenuPicture, false, benchSourceDir());
        ovUISystem::Shutdown(false);
        write("host/frontend.tui", ovTest::ReadUIDataFile("frontend.tui", benchSourceDir()));
        {
            std::ifstream map(std::string(benchSourceDir()) + "/disc/ORV2/INPUTMAP/PS2.TSM",
                              std::ios::binary);
            std::stringstream bytes;
            bytes << map.rdbuf();
            write("host/inputmap/ps2.tsm", bytes.str());
        }
        ovUIScreenList::Install();
        ovUISystem::Startup("frontend", OVUISystemDataType_Text, "", true);
        benchDisplayList list(c_listBytes);
        body(list);
        ovUISystem::Shutdown(true);
        ovUISystem::SetScreenList({});
        ovUISystem::SetItemList({});
    }
    spImmediate::SetDevice(nullptr);
}

void BM_TitleScreenStepAndFrame(benchmark::State& state)
{
    WithFrontEnd(
        [&state](benchDisplayList& list)
        {
            ovUISystem& ui = *ovUISystem::GetInstance();
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            ui.GoToScreen("TitleScreen");
            ui.Update(0.0f);
            spPS2Internal_CloseDisplayList();
            // The picture shown, as the title screen draws it in the run.
            auto& title =
                *static_cast<ovScreenTitTitle*>(ui.GetSystem()->GetScreen(kswString("TitleScreen")));
            ovItemImage* image = title.GetImage();
            image->SetFlags(image->GetFlags() | qkItem::c_flagVisible);
            uint32_t written = 0;
            benchRunCountingAllocations(state,
                                        [&]
                                        {
                                            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
                                            ui.Update(c_step);
                                            ui.Render();
                                            written =
                                                static_cast<uint32_t>(spPS2_GetCurrentVU1Task() - list.bytes);
                                            spPS2Internal_CloseDisplayList();
                                        });
            state.counters["listBytes"] = written;
            if (written == 0)
                state.SkipWithError("the title drew nothing");
        });
    SetFrameShare(state);
}
BENCHMARK(BM_TitleScreenStepAndFrame)->Unit(benchmark::kMicrosecond);

void BM_PausedInGameStep(benchmark::State& state)
{
    WithFrontEnd(
        [&state](benchDisplayList& list)
        {
            ovTest::PluggedPad pad(c_step);
            ovUISystem& ui = *ovUISystem::GetInstance();
            // Moving in measures the texts, which sets the font's texture on the device.
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            ui.GoToScreen("PauseScreen");
            for (int i = 0; i < 4; ++i)
                ui.Update(c_step);
            spPS2Internal_CloseDisplayList();
            const ovUIInGame menus;
            bool paused = true;
            bool active = true;
            benchRunCountingAllocations(state,
                                        [&]
                                        {
                                            pad.Read();
                                            menus.Update(paused, active, c_step);
                                        });
            if (!paused || !active)
                state.SkipWithError("the pause menu closed");
        });
    SetFrameShare(state);
}
BENCHMARK(BM_PausedInGameStep)->Unit(benchmark::kMicrosecond);

void BM_ReadPreGameData(benchmark::State& state)
{
    kswSetTraceMask(0);
    benchHostFolder folder("pregame");
    const std::filesystem::path file = std::filesystem::path(folder.Path()) / "00pregame.tui";
    std::filesystem::copy_file(std::filesystem::path(benchSourceDir()) /
                                   "disc/ORV2/USERINTERFACE/UIDATA/PREGAME/00PREGAME.TUI",
                               file);
    ovUIScreenList::Install();
    ovUIItemList::Install();
    for (auto _ : state)
    {
        ovUISystem::Startup("00pregame", OVUISystemDataType_Text, "", false);
        ovUISystem::Shutdown(false);
    }
    ovUISystem::SetScreenList({});
    ovUISystem::SetItemList({});
}
BENCHMARK(BM_ReadPreGameData)->Unit(benchmark::kMillisecond);

} // namespace
