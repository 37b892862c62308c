// library: orv_game
// The front end on the console device, over the menu tests' world with the screens of
// tests/data/ui/frontend.tui: a step and a frame of the title screen; a step of the in-game pause menu
// (a frame that allocates stops it with an error); reading the pre-game flow's data of the disc.
// Counter frameShare: the part of a 33.3 ms frame it takes.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_HostFolder.h"
#include "bench/BENCH_SourceDir.h"

#include "tests/game/support/OV_MenuScreens.h"

#include "game/frontend/OV_UIScreenList.h"
#include "game/ui/OV_UIItemList.h"

#include "platform/host/EE_Memory.h"
#include "platform/lib/EE_Kernel.h"
#include "render/device/SP_Immediate.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "support/KSW_Memory.h"
#include "support/KSW_Time.h"
#include "support/KSW_Trace.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

constexpr uint32_t c_listBytes = 256 * 1024;
constexpr double c_frameSeconds = 1.0 / 30.0;
constexpr float c_step = 1.0f / 30.0f;

spTexture* WhitePicture(const ovTest::MenuTexture& texture)
{
    auto* made = new spTextureNative_Playstation2(texture.width, texture.height, 32);
    uint32_t* texels = made->GetConverterData().m_imageData[0]->m_data;
    std::fill(texels, texels + texture.width * texture.height, 0x80FFFFFFu);
    return made;
}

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
        ovTest::MenuScreens screens(write, &WhitePicture, false, benchSourceDir());
        ovUISystem::Shutdown(false);
        write("host/frontend.tui", ovTest::ReadUIDataFile("frontend.tui", benchSourceDir()));
        ovUIScreenList::Install();
        ovUISystem::Startup("frontend", OVUISystemDataType_Text, "", true);
        benchDisplayList list(c_listBytes);
        body(list);
        ovUISystem::Shutdown(true);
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
            spPS2Internal_CloseDisplayList();
            for (auto _ : state)
            {
                spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
                ui.Update(c_step);
                ui.Render();
                spPS2Internal_CloseDisplayList();
                benchmark::ClobberMemory();
            }
        });
    SetFrameShare(state);
}
BENCHMARK(BM_TitleScreenStepAndFrame)->Unit(benchmark::kMicrosecond);

void BM_PausedInGameStep(benchmark::State& state)
{
    WithFrontEnd(
        [&state](benchDisplayList& list)
        {
            ovUISystem& ui = *ovUISystem::GetInstance();
            // Moving in measures the texts, which sets the font's texture on the device.
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            ui.GoToScreen("PauseScreen");
            for (int i = 0; i < 4; ++i)
                ui.Update(c_step);
            spPS2Internal_CloseDisplayList();
            const uint32_t free = kswMemoryAllocator::GetTotalFree();
            const uint64_t mallocs = ee::MallocCount();
            bool allocated = false;
            for (auto _ : state)
            {
                ui.Update(c_step);
                benchmark::ClobberMemory();
                allocated =
                    allocated || kswMemoryAllocator::GetTotalFree() != free || ee::MallocCount() != mallocs;
            }
            if (allocated)
                state.SkipWithError("the paused step allocated");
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
