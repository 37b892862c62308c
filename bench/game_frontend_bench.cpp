// library: orv_game
// The front end on the console device, over the menu tests' world with the screens of
// tests/data/ui/frontend.tui: a step and a frame of the title screen with its picture shown; a paused
// in-game step (the pad read, then the in-game menus running the pause menu); reading the pre-game flow's
// data of the disc; a step of the level scores (tests/data/ui/results.tui). The title and the paused step
// count a hundred runs' allocations first: any stops the run with an error. Counters: frameShare, the part
// of a 33.3 ms frame it takes; listBytes, the bytes of the title's frame.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_CountedRuns.h"
#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_HostFolder.h"
#include "bench/BENCH_SourceDir.h"

#include "tests/game/support/OV_MenuScreens.h"
#include "tests/game/support/OV_PluggedPad.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/OV_UIScreenList.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/frontend/flows/OV_UIInGame.h"
#include "game/frontend/screens/OV_ScreenTitle.h"
#include "game/ui/OV_ItemImage.h"
#include "game/ui/OV_UIItemList.h"

#include "platform/lib/EE_Kernel.h"
#include "render/device/SP_Immediate.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "shell/SH_GameConfig.h"
#include "support/KSW_Time.h"
#include "support/KSW_Trace.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// Goes to the screen and runs the steps; moving in measures the texts, which sets the font's texture on
// the device, so a list is open.
ovUISystem& ShowScreen(benchDisplayList& list, const char* screen, int steps)
{
    ovUISystem& ui = *ovUISystem::GetInstance();
    spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
    ui.GoToScreen(screen);
    for (int i = 0; i < steps; ++i)
        ui.Update(c_step);
    spPS2Internal_CloseDisplayList();
    return ui;
}

// Runs body(list) with the screens of tests/data/ui/<data>.tui read (the strings of <strings>.stt when
// given), resources loaded, on the console device.
template <typename Body>
void WithFrontEnd(Body body, const char* data = "frontend", const char* strings = nullptr)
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
        const std::string file = std::string(data) + ".tui";
        write("host/" + file, ovTest::ReadUIDataFile(file.c_str(), benchSourceDir()));
        tessel::stringtable::StringTable table;
        if (strings != nullptr)
        {
            const std::string name = std::string(strings) + ".stt";
            write("host/" + name, ovTest::ReadUIDataFile(name.c_str(), benchSourceDir()));
            hrTextFileInputStream stream(name.c_str());
            hrSerialiser ser(&stream);
            table.Serialise(ser);
            tessel::stringtable::SetDefaultStringTable(&table);
        }
        {
            std::ifstream map(std::string(benchSourceDir()) + "/disc/ORV2/INPUTMAP/PS2.TSM",
                              std::ios::binary);
            std::stringstream bytes;
            bytes << map.rdbuf();
            write("host/inputmap/ps2.tsm", bytes.str());
        }
        // The game's screens, and the plain screens that stand for other flows' screens.
        std::vector<ovUIFactoryEntry<qkScreen>> list(ovUIScreenList::g_entries,
                                                     ovUIScreenList::g_entries + ovUIScreenList::c_count);
        list.push_back({"Screen", &ovUIRegisterClass<qkScreen, qkScreen>});
        ovUISystem::SetScreenList({list.data(), static_cast<int>(list.size())});
        ovUISystem::Startup(kswString(data), OVUISystemDataType_Text, "", true);
        benchDisplayList displayList(c_listBytes);
        body(displayList);
        ovUISystem::Shutdown(true);
        ovUISystem::SetScreenList({});
        ovUISystem::SetItemList({});
        tessel::stringtable::SetDefaultStringTable(&screens.m_strings);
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
            ShowScreen(list, "PauseScreen", 4);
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

// A step of the level scores after a completed sub-level (tests/data/ui/results.tui), the bonuses and the
// rank shown. Counter budgetShare: the part of 50 µs it takes.
void BM_ResultScreenStep(benchmark::State& state)
{
    shGameConfig config;
    config.m_enableCantor = false;
    ovMetaGameTransientData::Startup();
    ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_Completed);
    ovMetaGameTransientData::SetSubLevel(8);
    WithFrontEnd(
        [&state](benchDisplayList& list)
        {
            ovUISystem& ui = ShowScreen(list, "LevelScoresScreen", 30);
            if (ui.GetSystem()->GetCurrentScreen()->GetName() != kswString("LevelScoresScreen"))
                state.SkipWithError("the level scores are not shown");
            for (auto _ : state)
            {
                ui.Update(c_step);
                benchmark::ClobberMemory();
            }
        },
        "results", "results");
    ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_None);
    ovMetaGameTransientData::Shutdown();
    state.counters["budgetShare"] = benchmark::Counter(static_cast<double>(state.iterations()) * 50e-6,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResultScreenStep)->Unit(benchmark::kMicrosecond);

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
