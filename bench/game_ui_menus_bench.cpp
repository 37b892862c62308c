// library: orv_game
// One frame of a test screen of tests/data/ui/menus.tui on the console device: the screen's update and
// the drawing of its items into a display list, beside copying 16 KiB. "main" is a status bar and a
// static menu of three iconed choices; "items" is shown as a main menu of two choices with a heading, a
// tiled background and a fade; "texts" as its drum menu, and as its typed text block. Counter frameShare: the part of a 33.3 ms frame it takes. A frame that
// allocates stops the benchmark with an error.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_HostFolder.h"
#include "bench/BENCH_SourceDir.h"

#include "tests/game/support/OV_MenuScreens.h"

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

namespace
{

constexpr uint32_t c_listBytes = 256 * 1024;
constexpr double c_frameSeconds = 1.0 / 30.0;

spTexture* WhitePicture(const ovTest::MenuTexture& texture)
{
    auto* made = new spTextureNative_Playstation2(texture.width, texture.height, 32);
    uint32_t* texels = made->GetConverterData().m_imageData[0]->m_data;
    std::fill(texels, texels + texture.width * texture.height, 0x80FFFFFFu);
    return made;
}

// Frames of the test screen, shown and settled, after prepare has seen it.
template <typename Prepare>
void RunScreenFrames(benchmark::State& state, const char* screen, Prepare prepare)
{
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    spImmediate::SetDevice(&device);
    kswSetTraceMask(0);
    kswPS2TimerInternal::Start();
    benchHostFolder folder("menus");
    {
        ovTest::MenuScreens screens(
            [&folder](const std::string& path, const std::string& bytes)
            {
                // Paths are given under "host/".
                const std::filesystem::path file = std::filesystem::path(folder.Path()) / path.substr(5);
                std::filesystem::create_directories(file.parent_path());
                std::ofstream(file, std::ios::binary) << bytes;
            },
            &WhitePicture, false, benchSourceDir());
        benchDisplayList list(c_listBytes);
        // Moving in measures the texts, which sets the font's texture on the device.
        spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
        ovTest::MenuScreens::Show(screen, 1.0f);
        spPS2Internal_CloseDisplayList();
        prepare(ovTest::MenuScreens::Screen(screen));
        for (int i = 0; i < 4; ++i)
        {
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            ovTest::MenuScreens::System().Update(1.0f / 30.0f);
            ovTest::MenuScreens::System().Render();
            spPS2Internal_CloseDisplayList();
        }
        const uint32_t free = kswMemoryAllocator::GetTotalFree();
        const uint64_t mallocs = ee::MallocCount();
        bool allocated = false;
        for (auto _ : state)
        {
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            ovTest::MenuScreens::System().Update(1.0f / 30.0f);
            ovTest::MenuScreens::System().Render();
            spPS2Internal_CloseDisplayList();
            benchmark::ClobberMemory();
            allocated = allocated || kswMemoryAllocator::GetTotalFree() != free || ee::MallocCount() != mallocs;
        }
        if (allocated)
            state.SkipWithError("the menu screen allocated");
    }
    spImmediate::SetDevice(nullptr);
    state.counters["frameShare"] = benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StaticMenuScreenFrame(benchmark::State& state)
{
    RunScreenFrames(state, "main", [](qkScreen&) {});
}
BENCHMARK(BM_StaticMenuScreenFrame)->Unit(benchmark::kMicrosecond);

// The main menu of the screen "items" under its heading, over its tiled background and with its fade,
// the screen's other items hidden.
void BM_MainMenuScreenFrame(benchmark::State& state)
{
    RunScreenFrames(state, "items",
                    [](qkScreen& screen)
                    {
                        for (const char* hidden : {"title", "press", "picture", "fading", "sliding",
                                                   "weapons", "NameEntryItem", "NameEntryMenuItem"})
                            screen.GetItem(hidden)->SetFlags(0);
                    });
}
BENCHMARK(BM_MainMenuScreenFrame)->Unit(benchmark::kMicrosecond);

// The drum menu of the screen "texts", its seven bars clipped to its window, the screen's other items
// hidden.
void BM_DrumMenuScreenFrame(benchmark::State& state)
{
    RunScreenFrames(state, "texts",
                    [](qkScreen& screen)
                    {
                        for (const char* hidden : {"StatusBar", "label", "scores", "credits", "sliding", "cursor",
                                                   "typing", "list", "strings", "dummy"})
                            screen.GetItem(hidden)->SetFlags(0);
                    });
}
BENCHMARK(BM_DrumMenuScreenFrame)->Unit(benchmark::kMicrosecond);

// The typed text block of the screen "texts", typing its two lines, the screen's other items hidden.
void BM_TypedBlockScreenFrame(benchmark::State& state)
{
    RunScreenFrames(state, "texts",
                    [](qkScreen& screen)
                    {
                        for (const char* hidden : {"StatusBar", "drum", "label", "scores", "credits", "sliding",
                                                   "cursor", "list", "strings", "dummy"})
                            screen.GetItem(hidden)->SetFlags(0);
                    });
}
BENCHMARK(BM_TypedBlockScreenFrame)->Unit(benchmark::kMicrosecond);

// The reference: copying 16 KiB, about what a frame of the screen streams.
void BM_CopyMenuListBytes(benchmark::State& state)
{
    benchCopyListBytes(state, 16 * 1024);
}
BENCHMARK(BM_CopyMenuListBytes)->Unit(benchmark::kMicrosecond);

} // namespace
