// library: orv_ui
// A menu system of 66 screens of 10 items each (the tests' classes): read from its text file and from
// its binary form in memory, and one Update and one Render of it with every screen shown.

#include "tests/ui/QK_TestClasses.h"

#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Platform.h"

#include "platform/host/HOST_Settings.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

// Shared by the text the constructor writes, its check of the loaded system and the name lookup in
// BM_UpdateAndRender; 66 screens of 10 items make 660 items.
constexpr int c_screens = 66;
constexpr int c_items = 10;

// The menu's text file in a temporary host folder and its binary form, made once for the run.
class Menu
{
public:
    Menu()
    {
        // mkdtemp overwrites the six X in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/orv-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            std::abort();
        m_folder = pattern;
        std::string text = "~UISystem\n{\n\tVersion = 1\n";
        for (int s = 0; s < c_screens; ++s)
        {
            text += "\t~TestScreen \"screen" + std::to_string(s) + "\"\n\t{\n\t\tVersion = 2:3\n\t\t" +
                    std::to_string(s) + "\n\t\t\"item0\" 4 4\n";
            // Each item also names its successor, wrapping round by the remainder: item 3 names
            // item4 and item 9 names item0. The number before 120.5 runs from 0 to 360 in steps of
            // 40.
            for (int i = 0; i < c_items; ++i)
                text += "\t\t~TestItem \"item" + std::to_string(i) +
                        "\"\n\t\t{\n\t\t\tVersion = 1:2\n\t\t\t\"visible active\"\n\t\t\t\"item" +
                        std::to_string((i + 1) % c_items) + "\"\n\t\t\t" + std::to_string(40 * i) +
                        " 120.5\n\t\t}\n";
            text += "\t}\n";
        }
        text += "}\n";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read back below.
        std::ofstream(m_folder + "/menu.tui", std::ios::binary) << text;
        hostSettings settings = hostSettings::Current();
        std::snprintf(settings.hostDir, sizeof(settings.hostDir), "%s", m_folder.c_str());
        hostSettings::Set(settings);
        g_kswUseFinalMedia = false;

        qkSystem system(&m_factories.items, &m_factories.screens);
        {
            hrTextFileInputStream stream("menu.tui");
            hrSerialiser ser(&stream);
            // The read benchmarks do not check the result of a load, so a menu that fails or comes
            // back short has to stop the run here.
            if (!system.LoadFromSerialiser(ser) || system.GetScreenCount() != c_screens)
                std::abort();
        }
        m_binary.resize(1 << 20);
        hrBinaryMemoryOutputStream stream(m_binary.data(), static_cast<int>(m_binary.size()));
        {
            hrSerialiser ser(&stream);
            system.Serialise(ser);
        }
        // Cuts the 1 MiB buffer to the bytes written, since size() later gives the input stream's
        // length and the byte count behind the reported throughput.
        m_binary.resize(static_cast<size_t>(stream.Tell()));
    }

    ~Menu() { std::filesystem::remove_all(m_folder); }

    qkTest::Factories m_factories;
    std::string m_binary;

private:
    std::string m_folder;
};

Menu& TheMenu()
{
    // Built on the first call, which each benchmark makes ahead of its loop, so the timings leave
    // it out and a run filtered to one benchmark still has its data.
    static Menu s_menu;
    return s_menu;
}

void BM_ReadMenuText(benchmark::State& state)
{
    Menu& menu = TheMenu();
    for (auto _ : state)
    {
        // A new system, stream and serialiser each time, so the figure includes opening the file
        // and destroying what was loaded.
        qkSystem system(&menu.m_factories.items, &menu.m_factories.screens);
        hrTextFileInputStream stream("menu.tui");
        hrSerialiser ser(&stream);
        benchmark::DoNotOptimize(system.LoadFromSerialiser(ser));
    }
}
BENCHMARK(BM_ReadMenuText)->Unit(benchmark::kMicrosecond);

void BM_ReadMenuBinary(benchmark::State& state)
{
    Menu& menu = TheMenu();
    for (auto _ : state)
    {
        qkSystem system(&menu.m_factories.items, &menu.m_factories.screens);
        hrBinaryMemoryInputStream stream(menu.m_binary.data(), static_cast<int>(menu.m_binary.size()));
        hrSerialiser ser(&stream);
        benchmark::DoNotOptimize(system.LoadFromSerialiser(ser));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * menu.m_binary.size()));
}
BENCHMARK(BM_ReadMenuBinary)->Unit(benchmark::kMicrosecond);

// Every screen's items moving in, so that each Update runs the timers and reaches all 660 items.
void BM_UpdateAndRender(benchmark::State& state)
{
    Menu& menu = TheMenu();
    qkSystem system(&menu.m_factories.items, &menu.m_factories.screens);
    hrBinaryMemoryInputStream stream(menu.m_binary.data(), static_cast<int>(menu.m_binary.size()));
    hrSerialiser ser(&stream);
    if (!system.LoadFromSerialiser(ser))
        std::abort();
    for (int s = 0; s < c_screens; ++s)
        system.GetScreen(("screen" + std::to_string(s)).c_str())->SetTransition(qkTransition_MoveIn);
    for (auto _ : state)
    {
        // A step of zero lets no time build up over the iterations, so the move-in started above
        // does not advance and each pass finds the same work.
        system.Update(0.0f);
        system.Render();
    }
}
BENCHMARK(BM_UpdateAndRender)->Unit(benchmark::kMicrosecond);

} // namespace
