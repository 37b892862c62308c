// The program as ./run starts it: the disc, the pad script of tools/, the configuration menu and the
// demo level, on the virtual clock so the script meets the same frames on any machine.

#include "platform/host/HOST_Image.h"
#include "platform/lib/DEV_Font.h"

#include "tests/files/HR_TestFolder.h"

#include "game/sound/OV_SoundList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <sys/wait.h>
#include <vector>

::testing::AssertionResult InOrder(const std::string& trace, const std::vector<std::string>& lines);

namespace
{

namespace fs = std::filesystem;

// Whether the build runs under the address sanitizer, whose long program runs play short parts only.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SH_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(SH_SANITIZED)
constexpr bool c_sanitizedBuild = true;
#else
constexpr bool c_sanitizedBuild = false;
#endif

// The wall seconds the program's watchdog gives a run: those ctest gives the long tests beside their longer
// limit (ORV_TEST_WATCHDOG_S, tests/game/OrvLongTests.cmake), else 300, the other tests' limit.
std::string WatchdogSeconds()
{
    const char* set = std::getenv("ORV_TEST_WATCHDOG_S");
    const std::string seconds = set != nullptr ? set : "";
    const bool digits =
        !seconds.empty() && seconds.size() <= 5 &&
        std::all_of(seconds.begin(), seconds.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits ? seconds : "300";
}

class shMainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "orv-main-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_top = pattern;
    }

    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_top, ignored);
    }

    // Runs the program with the pad source on the disc folder (the project's disc when empty) and any
    // further settings ("NAME=VALUE ..."); returns its exit status and fills the trace.
    int RunProgram(const std::string& pad, std::string& trace, const fs::path& disc = {},
                   const std::string& settings = {})
    {
        const fs::path source = ORV_SOURCE_DIR;
        fs::remove(m_top / "trace.txt");
        std::ostringstream command;
        command << "env ORV_CLOCK=virtual ORV_HEADLESS=1 ORV_WATCHDOG_S=" << WatchdogSeconds()
                << " ORV_HEAP_BYTES=134217728"
                << " ORV_DISC_DIR='" << (disc.empty() ? source / "disc" : disc).string() << "'"
                << " ORV_HOST_DIR='" << m_top.string() << "'"
                << " ORV_CARD_DIR='" << (m_top / "cards").string() << "'"
                << " ORV_PAD0='" << pad << "'"
                << " ORV_CAPTURE='" << (m_top / "capture").string() << ":10'"
                << " ORV_TRACE='" << (m_top / "trace.txt").string() << "' " << settings << " '" << ORV_PROGRAM
                << "' >'" << (m_top / "output.txt").string() << "' 2>&1";
        const auto started = std::chrono::steady_clock::now();
        const int status = std::system(command.str().c_str());
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
        std::stringstream text;
        // A trace file that is missing (the trace went elsewhere) or empty adds nothing.
        for (const char* name : {"trace.txt", "output.txt"})
        {
            if (std::ifstream in(m_top / name); in.good())
                text << in.rdbuf();
            text.clear();
        }
        trace = text.str();
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        KeepArenaRun(code, wall.count(), trace);
        return code;
    }

    // The first run after ArenaPad is that arena's: with ORV_ARENA_RUNS naming a folder, its exit status,
    // wall time and trace are left there as NAME.run and NAME.trace, for tools/arena-runs --from to report
    // (./test's arena runs are these, not a second play of each script).
    void KeepArenaRun(int code, double seconds, const std::string& trace)
    {
        const std::string arena = std::exchange(m_arena, {});
        const char* folder = std::getenv("ORV_ARENA_RUNS");
        if (arena.empty() || folder == nullptr || *folder == '\0')
            return;
        const fs::path runs = folder;
        std::error_code ignored;
        fs::create_directories(runs, ignored);
        WriteFile(runs / (arena + ".trace"), trace);
        char run[64];
        std::snprintf(run, sizeof(run), "%d %.1f\n", code, seconds);
        WriteFile(runs / (arena + ".run"), run);
    }

    // The power of the frequency over the samples at 48 kHz (Goertzel).
    static double FrequencyPower(const double* x, size_t n, double hertz)
    {
        const double c = 2.0 * std::cos(2.0 * 3.14159265358979 * hertz / 48000.0);
        double s1 = 0.0;
        double s2 = 0.0;
        for (size_t i = 0; i < n; ++i)
        {
            const double s0 = x[i] + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        return (s1 * s1 + s2 * s2 - c * s1 * s2) / static_cast<double>(n);
    }

    // How often the text stands in the trace.
    static size_t Occurrences(const std::string& trace, const std::string& text)
    {
        size_t found = 0;
        for (size_t at = trace.find(text); at != std::string::npos; at = trace.find(text, at + 1))
            ++found;
        return found;
    }

    // The first lines of an ordered list: what a run stopped early reaches of it.
    static std::vector<std::string> FirstOf(const std::vector<std::string>& lines, size_t count)
    {
        return {lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(count, lines.size()))};
    }

    static std::string RunScript()
    {
        return "script:" + (fs::path(ORV_SOURCE_DIR) / "tools/developer.pad").string();
    }

    // The run script's pick of the menu's second section, made as soon as the menu shows: the many runs
    // that end in the level's first steps spend half their time on the menu otherwise.
    std::string QuickPickScript()
    {
        const fs::path pad = m_top / "quick.pad";
        WriteFile(pad, "0 P0 DIGITAL\n20 P0 +DOWN\n24 P0 -DOWN\n40 P0 +CROSS\n44 P0 -CROSS\n");
        return "script:" + pad.string();
    }

    // The refreshes at which a pad script (the run script by default) presses the fire button in the
    // level (after it puts the pad in analog mode; the menu's presses come before).
    static std::vector<int> LevelFirePresses(const fs::path& pad = fs::path(ORV_SOURCE_DIR) / "tools/developer.pad")
    {
        std::ifstream in(pad);
        std::vector<int> presses;
        bool inLevel = false;
        for (std::string line; std::getline(in, line);)
        {
            inLevel = inLevel || line.find("P0 ANALOG") != std::string::npos;
            int refresh = 0;
            char button[16] = {};
            if (inLevel && std::sscanf(line.c_str(), "%d P0 +%15s", &refresh, button) == 2 &&
                std::string(button) == "CROSS")
                presses.push_back(refresh);
        }
        return presses;
    }

    // The step of the player's first shot with the weapon of that slot, -1 without one.
    static int FirstShotStep(const std::string& trace, int weapon = 0)
    {
        const std::string fires =
            "ovPlayerCreature -- (Marrow ID: 1) fires weapon " + std::to_string(weapon) + " at level ";
        const size_t fired = trace.find(fires);
        int level = 0;
        int step = -1;
        return fired != std::string::npos &&
                       std::sscanf(trace.c_str() + fired + fires.size(), "%d in step %d", &level, &step) == 2
                   ? step
                   : -1;
    }

    // A copy of the project's disc to change. Tests about other things than the demo level skip it,
    // which keeps them short.
    fs::path CopyDisc(bool playTheLevel = false)
    {
        const fs::path disc = m_top / "disc";
        fs::remove_all(disc);
        fs::copy(fs::path(ORV_SOURCE_DIR) / "disc", disc, fs::copy_options::recursive);
        if (!playTheLevel)
        {
            std::stringstream ini;
            ini << std::ifstream(disc / "ORV2" / "ORV.INI").rdbuf();
            std::string text = ini.str();
            const std::string play = "m_skipGame\t0";
            if (const size_t at = text.find(play); at != std::string::npos)
                text.replace(at, play.size(), "m_skipGame\t1");
            WriteFile(disc / "ORV2" / "ORV.INI", text);
        }
        return disc;
    }

    static void WriteFile(const fs::path& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // The ways a test damages a file of the disc.
    enum class Damage
    {
        Missing,
        Truncated, // cut to half
        Folder,    // a folder in its place
        Random,    // 1 MiB of random bytes in its place
        LongLine,  // a line of 1 MiB appended
        Middle,    // 16 random bytes written over its middle
        Empty,
    };

    // One run of the program on a copy of the disc with one file (a path under ORV2/) damaged.
    struct DamagedRun
    {
        std::string file;
        Damage damage;
        int status = -1;
        std::string trace;
    };

    static const char* DamageName(Damage damage)
    {
        static const char* const names[] = {
            "missing",      "cut to half",           "a folder",
            "1 MiB random", "a 1 MiB line appended", "16 random bytes in the middle",
            "empty"};
        return names[static_cast<int>(damage)];
    }

    // A copy of the disc that plays its levels, its ini's first line `from` (after the line `after`, when
    // given) changed to `to`.
    fs::path DiscWithIniLine(const std::string& from, const std::string& to, const std::string& after = {})
    {
        const fs::path clean = CopyDisc(true);
        std::stringstream ini;
        ini << std::ifstream(clean / "ORV2" / "ORV.INI").rdbuf();
        std::string text = ini.str();
        const size_t start = after.empty() ? 0 : text.find("\n" + after + "\n");
        EXPECT_NE(start, std::string::npos) << after;
        const size_t at = start == std::string::npos ? start : text.find(from, start);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        WriteFile(clean / "ORV2" / "ORV.INI", text);
        return clean;
    }

    // A copy of the disc that plays an arena's section ("[Name]") for its first `sanitizedSteps` of its `steps`
    // under the sanitizers (memory faults show early, without their cost of a whole fight); the project's
    // disc otherwise.
    fs::path ArenaDisc(const std::string& section, int steps, int sanitizedSteps)
    {
        if (!c_sanitizedBuild)
            return {};
        return DiscWithIniLine("m_exitAfterSimulationFrame\t" + std::to_string(steps),
                               "m_exitAfterSimulationFrame\t" + std::to_string(sanitizedSteps), "[" + section + "]");
    }

    // An arena's pad script, tools/arenas/NAME.pad; the next run plays that arena.
    fs::path ArenaPad(const std::string& name)
    {
        m_arena = name;
        return fs::path(ORV_SOURCE_DIR) / "tools" / "arenas" / (name + ".pad");
    }

    // The Saves section's cards: a formatted empty card in port 1, none in port 2.
    void MakeSavesCards()
    {
        for (const char* port : {"card0", "card1"})
            fs::create_directories(m_top / "cards" / port);
        std::ofstream(m_top / "cards" / "card1" / ".card") << "present 0\n";
    }

    // A pad script played with `settings`, ending with 0 and nothing fatal; its trace.
    std::string PlayToEnd(const fs::path& script, const std::string& settings = {})
    {
        std::string trace;
        EXPECT_EQ(RunProgram("script:" + script.string(), trace, {}, settings), 0) << trace;
        EXPECT_EQ(trace.find("FATAL"), std::string::npos) << trace;
        return trace;
    }

    // Position A made by tools/frontend/saves-new.pad without its move to B.
    void MakeSavedPositionA()
    {
        {
            std::ifstream in(fs::path(ORV_SOURCE_DIR) / "tools" / "frontend" / "saves-new.pad");
            std::ofstream out(m_top / "saves-a.pad");
            for (std::string line; std::getline(in, line);)
                if (line.rfind("690 ", 0) != 0 && line.rfind("694 ", 0) != 0)
                    out << line << "\n";
        }
        EXPECT_TRUE(InOrder(PlayToEnd(m_top / "saves-a.pad"),
                            {"ovScreenTitMemGameNewGame -- the new game \"A\" is saved in position 0"}));
    }

    // The pixels of the last run's capture at `refresh` within columns [x0, x1) and rows [y0, y1) (clipped
    // to the picture) whose red, green and blue `match` takes.
    template <typename Match>
    int CapturedPixels(int refresh, int x0, int y0, int x1, int y1, Match match)
    {
        char name[32];
        std::snprintf(name, sizeof name, "frame%06d.png", refresh);
        std::vector<uint32_t> pixels(1024 * 1024);
        int width = 0;
        int height = 0;
        EXPECT_TRUE(host::ReadPng((m_top / "capture" / name).c_str(), pixels.data(), pixels.size(), width, height))
            << name;
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        {
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
            {
                const uint32_t p = pixels[static_cast<size_t>(y * width + x)];
                n += match(static_cast<int>(p & 0xFFu), static_cast<int>((p >> 8) & 0xFFu),
                           static_cast<int>((p >> 16) & 0xFFu))
                         ? 1
                         : 0;
            }
        }
        return n;
    }

    // A copy of the disc that plays the demo level for its first steps only (a few by default: the files
    // are all read at its start), for a run whose checks end there.
    fs::path ShortLevelDisc(int steps = 5)
    {
        return DiscWithIniLine("m_exitAfterSimulationFrame\t760",
                               "m_exitAfterSimulationFrame\t" + std::to_string(steps));
    }

    // Runs the program on a copy of the clean disc for each run, with its file damaged, four programs at
    // a time (the test itself stays on one thread: its allocator is not shared between threads).
    void RunOnDamagedCopies(const fs::path& clean, std::vector<DamagedRun>& runs)
    {
        const std::string pad = QuickPickScript();
        for (size_t i = 0; i < runs.size(); ++i)
        {
            const fs::path top = m_top / ("run" + std::to_string(i));
            const fs::path disc = top / "disc";
            fs::create_directories(top);
            fs::copy(clean, disc, fs::copy_options::recursive);
            const fs::path path = disc / "ORV2" / runs[i].file;
            std::stringstream all;
            all << std::ifstream(path, std::ios::binary).rdbuf();
            const std::string bytes = all.str();
            uint32_t state = 0x12345678u + static_cast<uint32_t>(i);
            const auto noise = [&state](size_t size)
            {
                std::string random(size, '\0');
                for (char& c : random)
                {
                    state = state * 1664525u + 1013904223u;
                    c = static_cast<char>(state >> 24);
                }
                return random;
            };
            switch (runs[i].damage)
            {
            case Damage::Missing:
                fs::remove(path);
                break;
            case Damage::Truncated:
                WriteFile(path, bytes.substr(0, bytes.size() / 2));
                break;
            case Damage::Folder:
                fs::remove(path);
                fs::create_directory(path);
                break;
            case Damage::Random:
                WriteFile(path, noise(1 << 20));
                break;
            case Damage::LongLine:
                WriteFile(path, bytes + std::string(1 << 20, 'x') + "\n");
                break;
            case Damage::Middle:
                WriteFile(path, bytes.substr(0, bytes.size() / 2) + noise(16) +
                                    bytes.substr(std::min(bytes.size(), bytes.size() / 2 + 16)));
                break;
            case Damage::Empty:
                WriteFile(path, "");
                break;
            }
            std::ostringstream command;
            command << "env ORV_CLOCK=virtual ORV_HEADLESS=1 ORV_WATCHDOG_S=" << WatchdogSeconds()
                    << " ORV_HEAP_BYTES=134217728"
                    << " ORV_DISC_DIR='" << disc.string() << "' ORV_HOST_DIR='" << top.string() << "'"
                    << " ORV_CARD_DIR='" << (top / "cards").string() << "' ORV_PAD0='" << pad
                    << "' ORV_TRACE=stdout '" << fs::absolute(ORV_PROGRAM).string() << "' >'"
                    << (top / "output.txt").string() << "' 2>&1\necho $? >'" << (top / "status.txt").string()
                    << "'\n";
            WriteFile(top / "run.sh", command.str());
        }
        const std::string all = "ls '" + m_top.string() + "'/run*/run.sh | xargs -P 4 -n 1 sh";
        ASSERT_EQ(std::system(all.c_str()), 0);
        for (size_t i = 0; i < runs.size(); ++i)
        {
            const fs::path top = m_top / ("run" + std::to_string(i));
            std::ifstream(top / "status.txt") >> runs[i].status;
            std::stringstream text;
            text << std::ifstream(top / "output.txt").rdbuf();
            runs[i].trace = text.str();
            fs::remove_all(top / "disc");
        }
    }

    // Each run played to its end or stopped by a fatal error (never a crash or the watchdog), and said
    // its damage (a line or a fatal the clean run has not; timings aside) naming the file's disc path.
    static void ExpectEachDamageNamed(const std::vector<DamagedRun>& runs, const std::string& cleanTrace)
    {
        auto lower = [](std::string text)
        {
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return text;
        };
        for (const DamagedRun& run : runs)
        {
            SCOPED_TRACE(run.file + " " + DamageName(run.damage));
            EXPECT_TRUE(run.status == 0 || run.status == 1) << run.trace;
            if (run.status == 1)
            {
                EXPECT_NE(run.trace.find("FATAL ERROR"), std::string::npos) << run.trace;
            }
            std::string said;
            std::istringstream lines(run.trace);
            for (std::string line; std::getline(lines, line);)
            {
                const bool timing = line.starts_with("Time taken") || line.starts_with(" time spent");
                if (!timing && cleanTrace.find(line + "\n") == std::string::npos)
                    said += line + "\n";
            }
            EXPECT_NE(said, "") << run.trace;
            EXPECT_NE(lower(said).find(lower(run.file)), std::string::npos) << said;
        }
    }

    std::vector<fs::path> Captures() const
    {
        std::vector<fs::path> frames;
        if (fs::is_directory(m_top / "capture"))
            for (const auto& entry : fs::directory_iterator(m_top / "capture"))
                frames.push_back(entry.path());
        std::sort(frames.begin(), frames.end());
        return frames;
    }

    // The displayed frames and their time at the display rate, from the run's last lines.
    static bool DisplayedTime(const std::string& trace, unsigned long long& refreshes, double& seconds)
    {
        const size_t at = trace.rfind("main() -- ", trace.rfind(" displayed frames, "));
        return at != std::string::npos &&
               std::sscanf(trace.c_str() + at, "main() -- %llu displayed frames, %lf s at the display rate", &refreshes,
                           &seconds) == 2 &&
               seconds > 0.0;
    }

    // The 16-bit samples of a WAV file's data, left and right interleaved; empty when it has none. Read
    // straight into one block: the test's heap is the console's, and a run's mix is several megabytes.
    static std::vector<int16_t> MixSamples(const fs::path& wav)
    {
        std::error_code error;
        const uintmax_t size = fs::file_size(wav, error);
        return error ? std::vector<int16_t>{} : MixSpan(wav, 0, static_cast<size_t>(size / 4));
    }

    // The 16-bit samples of `count` frames of a WAV file's data from frame `first`, left and right
    // interleaved; fewer at its end. A run's whole mix may be larger than the test's heap.
    static std::vector<int16_t> MixSpan(const fs::path& wav, size_t first, size_t count)
    {
        std::vector<int16_t> samples;
        std::ifstream file(wav, std::ios::binary);
        char header[4096] = {};
        file.read(header, sizeof(header));
        const size_t data = std::string(header, static_cast<size_t>(file.gcount())).find("data");
        if (data == std::string::npos)
            return samples;
        samples.resize(2 * count);
        file.clear();
        file.seekg(static_cast<std::streamoff>(data + 8 + 4 * first));
        file.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
        samples.resize(static_cast<size_t>(file.gcount() / 2));
        return samples;
    }

    // The power at a pitch of the mono mix (left and right averaged) over its frames [first, last), per
    // frame; 0 for an empty span.
    static double MixPower(const std::vector<int16_t>& samples, size_t first, size_t last, double hertz)
    {
        last = std::min(last, samples.size() / 2);
        const double c = 2.0 * std::cos(2.0 * 3.14159265358979 * hertz / 48000.0);
        double s1 = 0.0;
        double s2 = 0.0;
        for (size_t i = first; i < last; ++i)
        {
            const double s0 = 0.5 * (samples[2 * i] + samples[2 * i + 1]) + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        return last > first ? (s1 * s1 + s2 * s2 - c * s1 * s2) / static_cast<double>(last - first) : 0.0;
    }

    // The disc's film in the captures and, with a mix, in the mix: its pictures (red, then green, the
    // white square moving right) and its tones, 440 Hz on the left and 660 Hz on the right.
    void ExpectTheDiscsFilm(const std::string& trace, const fs::path& mix = {})
    {
        const std::string played = "spmpeg::play() -- \"/fmv/pal/bellweth.pss\": 50 pictures decoded, 50 shown from "
                                   "displayed frame ";
        EXPECT_TRUE(InOrder(trace, {played, "384000 sound bytes sent",
                                    "spmpeg::play() -- \"/fmv/pal/kestrelw.pss\" cannot be opened"}))
            << trace;
        const size_t at = trace.find(played);
        ASSERT_NE(at, std::string::npos);
        const int start = std::atoi(trace.c_str() + at + played.size());
        ASSERT_GT(start, 0);

        // Picture p shows in the two fields after displayed frame start + 2p: red for the first second, green
        // for the second, the white square of 4 x 4 macroblocks one macroblock further right each picture.
        std::vector<uint32_t> pixels(1024 * 1024);
        int checked = 0;
        for (int refresh = (start + 9) / 10 * 10; refresh < start + 100; refresh += 10)
        {
            const int picture = (refresh - start - 1) / 2;
            char capture[32];
            std::snprintf(capture, sizeof(capture), "frame%06d.png", refresh);
            int width = 0, height = 0;
            ASSERT_TRUE(host::ReadPng((m_top / "capture" / capture).c_str(), pixels.data(), pixels.size(), width, height))
                << capture;
            ASSERT_EQ(width, 640);
            const uint32_t expected = picture < 25 ? 0xFF0000u : 0x00FF00u; // red, green (0xBBGGRR)
            auto near = [](uint32_t pixel, uint32_t rgb) {
                for (int shift : {0, 8, 16})
                    if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((rgb >> (16 - shift)) & 0xFF)) > 3)
                        return false;
                return true;
            };
            // The square's rows (its picture rows 224 to 287 are field rows 112 to 143, shown from row 8).
            // (A capture falls in the first or the second field of a picture: it shows picture p or p - 1.)
            const int column = picture % 37;
            const int squareX = column * 16 + 32;
            const int earlierX = (picture + 36) % 37 * 16 + 32;
            const int clearX = (column + 20) % 37 * 16 + 32;
            EXPECT_TRUE(near(pixels[static_cast<size_t>(120 * width + squareX)], 0xFFFFFF) ||
                        near(pixels[static_cast<size_t>(120 * width + earlierX)], 0xFFFFFF))
                << capture << " " << picture;
            EXPECT_TRUE(near(pixels[static_cast<size_t>(120 * width + clearX)], expected)) << capture;
            EXPECT_TRUE(near(pixels[static_cast<size_t>(40 * width + 320)], expected)) << capture;
            ++checked;
        }
        EXPECT_GE(checked, 9);
        if (mix.empty())
            return;

        unsigned long long refreshes = 0;
        double seconds = 0.0;
        ASSERT_TRUE(DisplayedTime(trace, refreshes, seconds)) << trace;
        ExpectTheFilmsTones(mix, start);
    }

    // The tones over the film's time in the mix (the film shown from displayed frame start): 440 Hz on the
    // left, 660 Hz on the right, each strong only on its side.
    void ExpectTheFilmsTones(const fs::path& mix, int start)
    {
        const std::vector<int16_t> samples = MixSamples(mix);
        const size_t from = static_cast<size_t>(start / 50.0 * 48000.0) + 4800;
        const size_t to = from + 48000;
        ASSERT_GT(samples.size() / 2, to);
        auto power = [&](int channel, double hz) {
            double re = 0.0, im = 0.0;
            for (size_t frame = from; frame < to; ++frame)
            {
                const double phase = 2.0 * M_PI * hz * static_cast<double>(frame) / 48000.0;
                re += samples[2 * frame + static_cast<size_t>(channel)] * std::cos(phase);
                im += samples[2 * frame + static_cast<size_t>(channel)] * std::sin(phase);
            }
            return re * re + im * im;
        };
        EXPECT_GT(power(0, 440.0), 100.0 * power(0, 660.0));
        EXPECT_GT(power(1, 660.0), 100.0 * power(1, 440.0));
        EXPECT_GT(power(0, 440.0), 100.0 * power(1, 440.0));
    }

    // Whether the capture nearest the refresh shows the cut-scene's letterbox bars: its top and bottom rows
    // black across their middle half.
    bool LetterboxBarsShown(int refresh) const
    {
        char name[32];
        std::snprintf(name, sizeof(name), "frame%06d.png", (refresh + 5) / 10 * 10);
        std::vector<uint32_t> frame(1024 * 1024);
        int w = 0;
        int h = 0;
        EXPECT_TRUE(host::ReadPng((m_top / "capture" / name).c_str(), frame.data(), frame.size(), w, h)) << name;
        int dark = 0;
        for (const int y : {2, h - 3})
            for (int x = w / 4; x < 3 * w / 4; ++x)
                dark += (frame[static_cast<size_t>(y * w + x)] & 0x00F0F0F0u) == 0 ? 1 : 0;
        return dark == w;
    }

    // The capture that shows what a step traced in the refresh drew: the first one written (every tenth
    // refresh) from six refreshes on, a step at most after it. False when it is missing.
    bool CaptureShowing(unsigned long long refresh, std::vector<uint32_t>& pixels, int& width,
                        int& height) const
    {
        char name[32];
        std::snprintf(name, sizeof(name), "frame%06llu.png", (refresh + 6 + 9) / 10 * 10);
        return host::ReadPng((m_top / "capture" / name).c_str(), pixels.data(), pixels.size(), width, height);
    }

    fs::path m_top;
    std::string m_arena; // the arena the next run plays, if any
};

// The gallery as ./test plays it: its pad script picks the "Gallery" section, whose spawner brings each
// enemy kind in turn onto the player's line of fire; the kind takes its body from the pool, attacks with
// its own weapon or move, is hit by the player's bolts, dies and gives its body back before the next one
// comes. Under the sanitizers the run stops after its first kinds.
// A kind of the gallery in the spawner's order: its body's pool name, what the trace shows of its first
// attack (its shot, its move, or, for a blow, the player hit by its weapon; null: its attack in the
// gallery leaves no line yet), whether the player's bolts hit it before it
// dies (a kamikaze may blow itself up first), and its skin's colour in its figure.
struct GalleryKind
{
    const char* body;
    const char* attack;
    bool shot;
    int red;
    int green;
    int blue;
};

const GalleryKind c_galleryKinds[] = {
    {"ovActorZudured", "fires ZuduredGun", true, 0, 0, 0},
    {"ovActorRiduri2", "fires RiduriLaser", true, 200, 90, 60},
    {"ovActorBlueRiduri", "fires BlueRiduriLaser", true, 60, 90, 220},
    {"ovActorShnoova", "fires SchnoovaBlaster", true, 230, 140, 30},
    {"ovActorDrepp", "fires DreppBazooka", true, 150, 60, 200},
    {"ovActorEnthoran", "fires EnthoranGun", true, 60, 200, 200},
    {"ovActorBrainoid", "fires BrainoidGun", true, 240, 150, 180},
    {"ovActorRuvazuva", "fires RuvazuvaLaser", true, 200, 60, 120},
    {"ovActorDezuzuz", "fires DezuzuzGunfire", true, 170, 120, 70},
    {"ovActorZevodivivu", "fires ZevodivivuGrenade", true, 100, 220, 160},
    {"ovActorSharkGuy", "fires SharkGuyAreaEffect", true, 110, 130, 170},
    {"ovActorPlantGuy", nullptr, true, 60, 160, 40},
    {"ovActorCornFace", "fires CreamCornGun", true, 240, 230, 120},
    {"ovActorDogPoop", "fires DogPoopGun", true, 110, 70, 40},
    {"ovActorVovudedo", nullptr, true, 0, 0, 0},
    {"ovActorRottermite", nullptr, true, 130, 100, 60},
    {"ovActorKelortian", "fires KelortianBomb", true, 180, 220, 60},
    {"ovActorHoverDroid", "fires HoverDroidLaser", true, 200, 200, 60},
    {"ovActorSkrag", "leaps from", true, 0, 0, 0},
    {"ovActorZoror", "fires OtassiExplosion", true, 0, 0, 0},
    {"ovActorMulkoran", nullptr, true, 120, 160, 160},
    {"ovActorRottermiteBlack", "is hit by BlackRottermiteMelee", true, 40, 40, 50},
    {"ovActorRedZoror", "fires OtassiExplosion", false, 220, 40, 40},
    {"ovActorVivizore", "state 1 at", true, 90, 200, 90},
};

// Each kind's first attack as the trace names it and the pitch of its attack sound in the gallery's tone
// library (tools/levels/gallery/attacks.txt, 90 k + 45 Hz, between the harmonics of the player's shot):
// the Brainoid's gun plays the Dezuzuz's sound, the black Rottermite breathes its flame first; the blue
// Riduri's bolt's sound is the Zivuvod brothers' guns' too, and stays out of the sound list.
struct GalleryAttackSound
{
    const char* body;
    const char* attack;
    double hertz;
};

const GalleryAttackSound c_galleryAttackSounds[] = {
    {"ovActorZudured", "fires ZuduredGun", 405.0},
    {"ovActorRiduri2", "fires RiduriLaser", 495.0},
    {"ovActorDrepp", "fires DreppBazooka", 675.0},
    {"ovActorBrainoid", "fires BrainoidGun", 765.0},
    {"ovActorRuvazuva", "fires RuvazuvaLaser", 855.0},
    {"ovActorDezuzuz", "fires DezuzuzGunfire", 765.0},
    {"ovActorZevodivivu", "fires ZevodivivuGrenade", 945.0},
    {"ovActorSharkGuy", "fires SharkGuyAreaEffect", 1035.0},
    {"ovActorCornFace", "fires CreamCornGun", 1125.0},
    {"ovActorDogPoop", "fires DogPoopGun", 1215.0},
    {"ovActorKelortian", "fires KelortianBomb", 1305.0},
    {"ovActorHoverDroid", "fires HoverDroidLaser", 1395.0},
    {"ovActorRottermiteBlack", "fires BlackRottermiteFlame", 1485.0},
    {"ovActorRedZoror", "fires OtassiExplosion", 1575.0},
    {"ovActorVivizore", "state 1 at", 1665.0},
};

// The Marrow ID the kind's body was taken for, or -1.
int GalleryTakenFor(const std::string& trace, const char* body)
{
    const std::string takes = std::string(") takes \"") + body + "\" from the pool";
    const size_t at = trace.find(takes);
    if (at == std::string::npos)
        return -1;
    const size_t open = trace.rfind("(Marrow ID: ", at);
    int id = -1;
    return std::sscanf(trace.c_str() + open, "(Marrow ID: %d)", &id) == 1 ? id : -1;
}

// The capture showing a step: two refreshes a step in the level, counted from the script's first press of
// fire at refresh `press` and the player's first shot in step `shot`; a capture every tenth refresh.
fs::path GalleryCapture(const fs::path& captures, int press, int shot, int step)
{
    char capture[32];
    std::snprintf(capture, sizeof(capture), "frame%06d.png", (press + 2 * (step - shot + 3) + 5) / 10 * 10);
    return captures / capture;
}

// A traced screen point in the step it was traced.
struct GalleryPoint
{
    int step;
    float x;
    float y;
};

// Of the captures of the points, how many show the kind's skin's colour round the point (above it, where
// a figure standing there shows); `seen` counts those in view.
int GalleryCapturesShowing(const fs::path& captures, const std::vector<GalleryPoint>& points,
                           const GalleryKind& kind, int press, int shot, int& seen)
{
    std::vector<uint32_t> pixels(1024 * 1024);
    int shown = 0;
    seen = 0;
    for (const GalleryPoint& point : points)
    {
        const float px = point.x;
        const float py = point.y;
        int width = 0;
        int height = 0;
        if (px < 20.0f || py < 40.0f ||
            !host::ReadPng(GalleryCapture(captures, press, shot, point.step).c_str(), pixels.data(),
                           pixels.size(), width, height) ||
            px >= static_cast<float>(width - 20) || py >= static_cast<float>(height))
            continue;
        ++seen;
        int near = 0;
        for (int y = static_cast<int>(py) - 40; y <= static_cast<int>(py); ++y)
            for (int x = static_cast<int>(px) - 20; x <= static_cast<int>(px) + 20; ++x)
            {
                const uint32_t p = pixels[static_cast<size_t>(y * width + x)];
                const int r = static_cast<int>(p & 0xFF);
                const int g = static_cast<int>((p >> 8) & 0xFF);
                const int b = static_cast<int>((p >> 16) & 0xFF);
                near += std::abs(r - kind.red) + std::abs(g - kind.green) + std::abs(b - kind.blue) < 90 ? 1 : 0;
            }
        shown += near >= 10 ? 1 : 0;
    }
    return shown;
}

// The screen points the trace gives for the creature of the Marrow ID, every fifth step; with onScreen
// false, where it stands on the ground instead (x and y of "stands at (X, Y, Z)").
std::vector<GalleryPoint> GalleryCreaturePoints(const std::string& trace, int id, bool onScreen = true)
{
    const std::string stands = "(Marrow ID: " + std::to_string(id) + ") with health ";
    std::vector<GalleryPoint> points;
    for (size_t at = trace.find(stands); at != std::string::npos; at = trace.find(stands, at + 1))
    {
        const size_t lineStart = trace.rfind("ovLevelManager -- step ", at);
        GalleryPoint point{};
        if (std::sscanf(trace.c_str() + lineStart, "ovLevelManager -- step %d", &point.step) == 1 &&
            std::sscanf(trace.c_str() + at + stands.size(),
                        onScreen ? "%*f stands at (%*f, %*f, %*f) showing at (%f, %f)" : "%*f stands at (%f, %f",
                        &point.x, &point.y) == 2)
            points.push_back(point);
    }
    return points;
}

// The screen points of the lines holding `what` and ending "shows at (X, Y)" after "step N: ".
std::vector<GalleryPoint> GalleryTracedPoints(const std::string& trace, const std::string& what)
{
    std::vector<GalleryPoint> points;
    for (size_t at = trace.find(what); at != std::string::npos; at = trace.find(what, at + 1))
    {
        const size_t lineStart = trace.rfind("ovLevelManager -- step ", at);
        const size_t shows = trace.find("shows at (", at);
        GalleryPoint point{};
        if (lineStart != std::string::npos && shows != std::string::npos &&
            std::sscanf(trace.c_str() + lineStart, "ovLevelManager -- step %d", &point.step) == 1 &&
            std::sscanf(trace.c_str() + shows, "shows at (%f, %f)", &point.x, &point.y) == 2)
            points.push_back(point);
    }
    return points;
}

// Of the captures of the points where a projectile was traced, how many show something new round the point:
// at least 20 of the 81 pixels within 4 of it differ from the capture 10 steps before; `seen` counts those
// in view.
int GalleryChangesShowing(const fs::path& captures, const std::vector<GalleryPoint>& points, int press,
                          int shot, int& seen)
{
    std::vector<uint32_t> now(1024 * 1024);
    std::vector<uint32_t> before(1024 * 1024);
    int shown = 0;
    seen = 0;
    for (const GalleryPoint& point : points)
    {
        int width = 0;
        int height = 0;
        int widthBefore = 0;
        int heightBefore = 0;
        const int px = static_cast<int>(point.x);
        const int py = static_cast<int>(point.y);
        // Only the steps a capture shows, give or take one and a half (a level may start a refresh later
        // than the script's count).
        const int refresh = press + 2 * (point.step - shot + 3);
        if (std::abs(refresh - (refresh + 5) / 10 * 10) > 3 || px < 4 || py < 4 ||
            !host::ReadPng(GalleryCapture(captures, press, shot, point.step).c_str(), now.data(), now.size(),
                           width, height) ||
            !host::ReadPng(GalleryCapture(captures, press, shot, point.step - 10).c_str(), before.data(),
                           before.size(), widthBefore, heightBefore) ||
            width != widthBefore || height != heightBefore || px >= width - 4 || py >= height - 4)
            continue;
        ++seen;
        int changed = 0;
        for (int y = py - 4; y <= py + 4; ++y)
            for (int x = px - 4; x <= px + 4; ++x)
            {
                const uint32_t a = now[static_cast<size_t>(y * width + x)];
                const uint32_t b = before[static_cast<size_t>(y * width + x)];
                int difference = 0;
                for (int shift : {0, 8, 16})
                    difference += std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                           static_cast<int>((b >> shift) & 0xFF));
                changed += difference > 60 ? 1 : 0;
            }
        shown += changed >= 20 ? 1 : 0;
    }
    return shown;
}

} // namespace

// True when every line is found in the trace, each after the one before it.
::testing::AssertionResult InOrder(const std::string& trace, const std::vector<std::string>& lines)
{
    size_t at = 0;
    for (const std::string& line : lines)
    {
        const size_t found = trace.find(line, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "\"" << line << "\" not found in order in\n" << trace;
        at = found + line.size();
    }
    return ::testing::AssertionSuccess();
}

TEST_F(shMainTest, TheRunScriptPicksTheSecondSectionAndPlaysTheDemoLevel)
{
    std::string trace;
    const fs::path mix = m_top / "mix.wav";
    ASSERT_EQ(RunProgram(RunScript(), trace, {}, "ORV_AUDIO_WAV='" + mix.string() + "'"), 0) << trace;
    // Start-up, the menu's executor up and down, the archive and meta-game data, the in-game run of the
    // demo level up and down, then shutdown in reverse.
    EXPECT_TRUE(
        InOrder(trace, {"host: memory card port 1: " + (m_top / "cards" / "card0").string() + ", formatted, 8000 KB free",
                        "host: memory card port 2: " + (m_top / "cards" / "card1").string() + ", formatted, 8000 KB free",
                        "shGameShell::Startup() -- version manager, random numbers, time, configuration, "
                        "region, meta-game, high scores, memory cards, ini pages, input maps, trace mask, "
                        "execution profiler",
                        "construction phase \"ovInputManager startup\"",
                        "construction phase \"Spindle Startup\"",
                        "construction phase \"Scene, Viewport, Camera and Display\"",
                        "destruction phase \"Destruction of ovRenderDeviceExecutorSingleDisplay Commencing\"",
                        "destruction phase \"Destroying Camera, Display, Viewport\"",
                        "destruction phase \"Destroying Scene\"",
                        "destruction phase \"Destruction of RenderDeviceExecutor Commencing\"",
                        "destruction phase \"Render Device Shutdown\"",
                        "destruction phase \"Deleting Render Device\"",
                        "destruction phase \"ovInputManager shutdown\"",
                        "destruction phase \"Destruction of RenderDeviceExecutor Completed\"",
                        "page \"orv.ini\", section \"Developer\"",
                        "no data archive \"orvData.zip\"",
                        "meta-game data and options started",
                        "construction phase \"Startup Level Manager...\"",
                        "destruction phase \"Scene\"",
                        "destruction phase \"Event System\"",
                        "options, meta-game data and data archive closed",
                        "shGameShell::Shutdown() -- execution profiler, memory cards, high scores, meta-game, region",
                        "main() -- platform shut down"}));
    EXPECT_EQ(trace.find("no play cycle"), std::string::npos) << trace;
    // The cards are looked at, never written.
    EXPECT_FALSE(fs::exists(m_top / "cards"));
    // Every file the run asks for is on the disc but the BSP world, which the demo level has none of, and
    // every sound it plays is in the sound list.
    for (size_t at = trace.find("missing"); at != std::string::npos; at = trace.find("missing", at + 1))
    {
        const size_t begin = trace.rfind('\n', at) + 1;
        const std::string line = trace.substr(begin, trace.find('\n', at) - begin);
        EXPECT_EQ(line, "level: BSP world \"/levels/demo/demo_GBSP.zip\" missing or unreadable, the level has no "
                        "BSP world");
    }
    EXPECT_EQ(trace.find("is not in the sound list"), std::string::npos) << trace;
    // Quin's spread and Zidoder managers start with the level from their files on the disc.
    EXPECT_NE(trace.find("ovWeaponSystem -- QuinSpread: 1 weapons, 90 projectiles, manager started\n"),
              std::string::npos)
        << trace;
    EXPECT_NE(trace.find("ovWeaponSystem -- QuinZidoder: 1 weapons, 8 projectiles, manager started\n"),
              std::string::npos)
        << trace;
    // Every level reserves a ball explosion, whose model the start-up reads from the disc.
    EXPECT_NE(trace.find("Sparkles: the ball explosion model holds 6 of its 6 parts\n"), std::string::npos) << trace;
    // The walk passes through the demo's trigger: it fires "DemoGo" once and is spent, the generator
    // waiting on it starts its link and the spawner comes into play (the two Skrags and the level's end).
    EXPECT_TRUE(InOrder(trace, {"ovTriggerCreature -- (Marrow ID: 9) fires \"DemoGo\"",
                                "ovTriggerCreature -- (Marrow ID: 9) is spent",
                                "ovCreatureGenerator -- (Marrow ID: 10) starts its 1 links",
                                "ovCreatureSpawner -- (Marrow ID: 11) in play with 3 links"}));
    const size_t fired = trace.find("fires \"DemoGo\"");
    EXPECT_EQ(trace.find("fires \"DemoGo\"", fired + 1), std::string::npos) << trace;
    // The blue Zoror takes its body from the pool at its placement, wakes as the walk comes near, runs
    // at the player, blows itself up nearer the player than it started and gives its body back.
    EXPECT_TRUE(InOrder(trace, {"ovCreatureSystem -- (Marrow ID: 12) takes \"ovActorZoror\" from the pool at "
                                "(10.000, -2.000, 0.000)",
                                "ovActorZoror -- explodes at (",
                                "ovCreatureSystem -- (Marrow ID: 12) returns \"ovActorZoror\" to the pool at ("}))
        << trace;
    EXPECT_EQ(trace.find("takes \"ovActorZoror\"", trace.find("takes \"ovActorZoror\"") + 1), std::string::npos);
    // Its explosion weapon goes off, and from then on the bolts pass through what is left of it.
    {
        const size_t explodes = trace.find("ovActorZoror -- explodes at (");
        const size_t gone = trace.find("returns \"ovActorZoror\" to the pool", explodes);
        ASSERT_NE(gone, std::string::npos) << trace;
        EXPECT_EQ(trace.find("without its explosion weapon"), std::string::npos) << trace;
        const size_t hit = trace.find("ovQuinBoltProjectile -- a creature impact", explodes);
        EXPECT_TRUE(hit == std::string::npos || hit > gone) << trace.substr(explodes, gone - explodes);
    }
    // The Zudured takes its body from the pool at its placement behind the start and, never woken in the
    // run, fires nothing; it gives its body back when the level ends.
    EXPECT_TRUE(InOrder(trace, {"ovCreatureSystem -- (Marrow ID: 41) takes \"ovActorZudured\" from the pool at "
                                "(-30.000, -30.000, 0.000)",
                                "ovCreatureSystem -- (Marrow ID: 41) returns \"ovActorZudured\" to the pool at ("}))
        << trace;
    EXPECT_EQ(trace.find("ovActorZudured -- fires"), std::string::npos) << trace;
    // The player, the blue Zoror and the Skrag each take a blob shadow, and the caster draws them while
    // their bodies are seen.
    {
        const std::string given = "ovInGameShadowCaster -- ";
        const size_t at = trace.find(given);
        ASSERT_NE(at, std::string::npos) << trace;
        int shadows = 0;
        int drawn = 0;
        ASSERT_EQ(std::sscanf(trace.c_str() + at, "ovInGameShadowCaster -- %d shadows given, %d drawn", &shadows,
                              &drawn),
                  2);
        EXPECT_GE(shadows, 3);
        EXPECT_GT(drawn, 100);
    }
    // The walk crosses the bolt pick-up, which raises the bolt to level 1; then each of the fire
    // button's presses is a shot.
    EXPECT_TRUE(InOrder(trace, {"ovPlayerCreature -- (Marrow ID: 1) takes a weapon pick-up: weapon 0 to level 1",
                                "ovPlayerCreature -- (Marrow ID: 1) fired " +
                                    std::to_string(LevelFirePresses().size()) + " times, "}))
        << trace;
    // A step of the level, and the frames drawn between steps, take nothing from either heap: not even
    // the step in which the first shots' bolts break the crate ahead, its wood cracking (a sound the
    // disc's list holds), nor the frames that draw its piece flying.
    EXPECT_NE(
        trace.find("ovGame -- steps 61 to 160 asked the game heap for 0 blocks and the system heap for 0\n"),
        std::string::npos)
        << trace;
    EXPECT_TRUE(InOrder(trace, {"ovIncidentalCollisionLogic_Demolish -- \"Crate\" breaks into 1 parts at (11.000, "
                                "0.000, 0.000)",
                                "ovGame -- steps 61 to 160 asked"}))
        << trace;
    EXPECT_EQ(trace.find("sound Breaking_Wood is not in the sound list"), std::string::npos) << trace;
    // At the start the trigger under the player breaks the stack of planks behind into its four pieces,
    // and the door behind, within reach of the start, opens all the way: both before step 61.
    EXPECT_TRUE(InOrder(trace, {"ovIncidentalObjectStreamlined_Trigger -- \"IncidentalInfo_1\" fires \"BreakPlanks\"",
                                "SpawnDebris -- \"planks\" bursts into 4 pieces at (-16.000, 8.000, 0.000)",
                                "ovGame -- steps 61 to 160 asked"}))
        << trace;
    EXPECT_TRUE(InOrder(trace, {"ovIncidentalObjectStreamlined_LockableDoor -- \"IncidentalInfo_1\" is open",
                                "ovGame -- steps 61 to 160 asked"}))
        << trace;
    // The second trigger, a stride ahead of the start, brings the bridge ahead on the right down: its
    // five planks fall one by one into rubble with dust, then its pile shows, all well before step 300.
    EXPECT_TRUE(InOrder(trace, {"fires \"DestroyBridge\"", "ovIncidentalObjectStreamlined_DestructoBridge -- ",
                                "drops \"Bit_01\"", "drops \"Bit_02\"", "drops \"Bit_03\"", "drops \"Bit_04\"",
                                "drops \"Bit_05\"", "shows its pile", "ovLevelManager -- step 300: "}))
        << trace;
    EXPECT_EQ(trace.find("drops \"Bit_01\"", trace.find("drops \"Bit_01\"") + 1), std::string::npos) << trace;
    // By step 300 the planks are no longer drawn and each of their pieces has flown or retired: every
    // object in play near them moves under the flying pieces' logics.
    {
        const std::string at300 = "ovLevelManager -- step 300: the incidental \"";
        EXPECT_NE(trace.find(at300 + "planks\" at (-16.00, 8.00, 0.00) is not drawn\n"), std::string::npos) << trace;
        for (size_t at = trace.find(at300); at != std::string::npos; at = trace.find(at300, at + 1))
        {
            char name[32] = {};
            float px = 0.0f;
            float py = 0.0f;
            float pz = 0.0f;
            char moves[32] = {};
            if (std::sscanf(trace.c_str() + at + at300.size(), "%31[^\"]\" at (%f, %f, %f) moves %31[^\n]", name, &px,
                            &py, &pz, moves) != 5 ||
                std::hypot(px + 16.0f, py - 8.0f) > 8.0f)
                continue;
            EXPECT_TRUE(std::string(moves) == "under \"Gib\"" || std::string(moves) == "under \"TimedSkeeter\"")
                << trace.substr(at, trace.find('\n', at) - at);
        }
    }

    // Every tenth frame is written once the display shows one (the start-up's loading takes the first
    // dozen or so refreshes): the menu's, then the game's.
    const std::vector<fs::path> frames = Captures();
    ASSERT_GE(frames.size(), 30u);
    EXPECT_EQ(frames.front().filename(), "frame000020.png");
    EXPECT_EQ(frames[1].filename(), "frame000030.png");
    std::vector<uint32_t> pixels(1024 * 1024);
    int width = 0;
    int height = 0;
    // Before the script's choice at refresh 188: the menu's scene display clears to black out to the
    // edges, where the menu prints nothing.
    ASSERT_TRUE(host::ReadPng((m_top / "capture" / "frame000150.png").c_str(), pixels.data(), pixels.size(),
                              width, height));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 448);
    const uint32_t black = 0xFF000000u;
    EXPECT_EQ(pixels[0], black);
    EXPECT_EQ(pixels[static_cast<size_t>((height - 2) * width + width / 2)], black);
    EXPECT_EQ(pixels[static_cast<size_t>((height - 2) * width + width - 1)], black);

    // The pad script runs the player forward for 20 steps at its run speed (5.082 x 1.3 units a second,
    // 25 steps a second), turns it right for 4 steps at the full turn of 0.08 a step and runs it 5 more
    // steps along its new facing; there it stands until the fight begins at step 300.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float facing = 0.0f;
    float bodyYaw = 0.0f;
    const std::string standsLine = "ovLevelManager -- step 300: the player stands at (";
    const size_t stands = trace.find(standsLine);
    ASSERT_NE(stands, std::string::npos) << trace;
    ASSERT_EQ(std::sscanf(trace.c_str() + stands + standsLine.size(), "%f, %f, %f) facing %f, its body %f", &x, &y,
                          &z, &facing, &bodyYaw),
              5);
    const float step = 5.082f * 1.3f / 25.0f;
    EXPECT_NEAR(x, 20.0f * step + 5.0f * step * std::cos(0.32f), 0.05f);
    EXPECT_NEAR(y, -5.0f * step * std::sin(0.32f), 0.05f);
    EXPECT_NEAR(z, 0.0f, 0.01f);
    EXPECT_NEAR(facing, -4.0f * 0.08f, 0.005f);
    // The spawner brings both Skrags into play with bodies from the pool at their placements after the
    // walk; each wakes with the player in range and runs at it, both still short of their leap when the
    // fight begins at step 300.
    EXPECT_TRUE(InOrder(trace, {"ovCreatureSystem -- (Marrow ID: 13) takes \"ovActorSkrag\" from the pool at "
                                "(-34.000, 26.000, 0.000)",
                                "ovCreatureSkrag -- (Marrow ID: 13) charges from (-34.000, 26.000, 0.000)",
                                "ovCreatureSystem -- (Marrow ID: 14) takes \"ovActorSkrag\" from the pool at "
                                "(30.000, 20.000, 0.000)",
                                "ovCreatureSkrag -- (Marrow ID: 14) charges from (30.000, 20.000, 0.000)",
                                standsLine}))
        << trace;
    // The first comes into play while the steps' allocation watch runs (a body from the pool and its
    // charge take nothing from the heaps), the second with three seconds of the first 300 steps left.
    for (const auto& [id, latest] : {std::pair{13, 160}, std::pair{14, 225}})
    {
        std::string charges = "ovCreatureSkrag -- (Marrow ID: ";
        charges += std::to_string(id);
        charges += ") charges from (";
        const size_t at = trace.find(charges);
        ASSERT_NE(at, std::string::npos) << trace;
        int chargeStep = 0;
        ASSERT_EQ(std::sscanf(trace.c_str() + at + charges.size(), "%*f, %*f, %*f) at step %d", &chargeStep), 1);
        EXPECT_GT(chargeStep, 61) << "Skrag " << id;
        EXPECT_LE(chargeStep, latest) << "Skrag " << id;
        std::string leaps = "ovCreatureSkrag -- (Marrow ID: ";
        leaps += std::to_string(id);
        leaps += ") leaps from (";
        const size_t leapt = trace.find(leaps);
        ASSERT_NE(leapt, std::string::npos) << trace;
        EXPECT_GT(leapt, stands) << "Skrag " << id << " leaps before the fight";
    }
    // The fight: bolts hit the blue Zoror, which blows itself up beside the player before they finish
    // it, then each Skrag until its health is gone. Each hit takes its points off the health the hit
    // before left; the death plays out (the creature dies a step or more after its last hit) and the
    // body goes back to the pool where it fell.
    for (const auto& [id, actor, shotDead] :
         {std::tuple{12, "ovActorZoror", false}, std::tuple{13, "ovActorSkrag", true},
          std::tuple{14, "ovActorSkrag", true}})
    {
        const float health = 50.0f;
        const std::string hit = "ovActorSimple -- (Marrow ID: " + std::to_string(id) + ") is hit for ";
        float left = health;
        int lastHit = -1;
        for (size_t at = trace.find(hit); at != std::string::npos; at = trace.find(hit, at + 1))
        {
            float points = 0.0f;
            float after = 0.0f;
            int step = 0;
            ASSERT_EQ(std::sscanf(trace.c_str() + at + hit.size(), "%f points in step %d, %f left", &points, &step,
                                  &after),
                      3);
            EXPECT_GT(points, 0.0f) << id;
            EXPECT_NEAR(after, std::max(0.0f, left - points), 0.01f) << id << " in step " << step;
            EXPECT_GE(step, lastHit) << id;
            left = after;
            lastHit = step;
        }
        EXPECT_LT(left, health) << "creature " << id << " was not hit";
        if (shotDead)
        {
            EXPECT_EQ(left, 0.0f) << "creature " << id << " still has health";
        }
        const std::string dies = "ovCreatureAi2 -- (Marrow ID: " + std::to_string(id) + ") dies in step ";
        const size_t died = trace.find(dies);
        ASSERT_NE(died, std::string::npos) << trace;
        EXPECT_GT(std::atoi(trace.c_str() + died + dies.size()), lastHit) << id;
        EXPECT_TRUE(InOrder(trace.substr(died), {"ovCreatureSystem -- (Marrow ID: " + std::to_string(id) +
                                                 ") returns \"" + actor + "\" to the pool at ("}))
            << trace;
    }
    // Both Skrags die in the fight, after step 300.
    EXPECT_TRUE(InOrder(trace, {standsLine, "ovCreatureAi2 -- (Marrow ID: 13) dies in step ",
                                "ovCreatureAi2 -- (Marrow ID: 14) dies in step "}))
        << trace;
    // A Skrag's leap shoves the player aside on the floor; it never carries it up along its arc.
    {
        int lines = 0;
        const std::string stands = ": the player stands at (";
        for (size_t at = trace.find(stands); at != std::string::npos; at = trace.find(stands, at + 1), ++lines)
        {
            float z = 1.0f;
            ASSERT_EQ(std::sscanf(trace.c_str() + at + stands.size(), "%*f, %*f, %f)", &z), 1);
            EXPECT_EQ(z, 0.0f) << trace.substr(trace.rfind('\n', at) + 1, 80);
        }
        EXPECT_GE(lines, 100);
    }
    // A Skrag's leap takes health and the bolt's level; after both Skrags, the last walk takes the health
    // pick-up, which fills the health again, and the second bolt pick-up, which gives the level back.
    // The steps' lines show the health the game holds before and after.
    {
        const std::string healthPickup = "ovPlayerCreature -- (Marrow ID: 1) takes a health pick-up: health ";
        const size_t healed = trace.find(healthPickup);
        ASSERT_NE(healed, std::string::npos) << trace;
        float from = 0.0f;
        float to = 0.0f;
        ASSERT_EQ(std::sscanf(trace.c_str() + healed + healthPickup.size(), "%f to %f", &from, &to), 2);
        EXPECT_LT(from, 100.0f);
        EXPECT_EQ(to, 100.0f);
        EXPECT_TRUE(InOrder(trace, {"ovCreatureAi2 -- (Marrow ID: 14) dies in step ", healthPickup,
                                    "ovPlayerCreature -- (Marrow ID: 1) takes a weapon pick-up: weapon 0 to level 1"}))
            << trace;
        auto healthBefore = [&](size_t limit)
        {
            const size_t line = trace.rfind(", with health ", limit);
            return line == std::string::npos ? -1.0f : std::strtof(trace.c_str() + line + 14, nullptr);
        };
        EXPECT_EQ(healthBefore(healed), from);
        const size_t next = trace.find("the player stands at (", healed);
        ASSERT_NE(next, std::string::npos);
        EXPECT_EQ(healthBefore(trace.find('\n', next)), to);
        EXPECT_TRUE(InOrder(trace, {"fires weapon 0 at level 0 in step ", healthPickup}));
    }
    // The Zoror ended nearer the player than its placement.
    const size_t explodes = trace.find("ovActorZoror -- explodes at (");
    ASSERT_NE(explodes, std::string::npos) << trace;
    float zx = 0.0f;
    float zy = 0.0f;
    float zz = 0.0f;
    ASSERT_EQ(std::sscanf(trace.c_str() + explodes, "ovActorZoror -- explodes at (%f, %f, %f)", &zx, &zy, &zz), 3);
    const float started = std::hypot(10.0f - x, -2.0f - y);
    EXPECT_LT(std::hypot(zx - x, zy - y), started - 1.0f);
    // The player's grenade and smart-bomb managers start from the disc with the demo.
    EXPECT_NE(trace.find("ovWeaponSystem -- QuinAreaEffect: 1 weapons, 10 projectiles, manager started\n"),
              std::string::npos)
        << trace;
    EXPECT_NE(trace.find("ovWeaponSystem -- QuinSmartBomb: 1 weapons, 1 projectiles, manager started\n"),
              std::string::npos)
        << trace;
    // The body's node turns a third of the way to the heading each running step: after the 5 steps it
    // faces within 0.05 of the player's facing, short of it.
    EXPECT_NEAR(bodyYaw, facing, 0.05f);
    EXPECT_GT(bodyYaw, facing);
    // While the stick pushes, the pistol set's run cycle plays, and the toes step with the footstep of
    // the demo floor (its ground type 0: concrete) along the player's way to step 300.
    EXPECT_NE(trace.find("ovPlayerAnimationMoveControl -- \"PRun\" plays at weight "), std::string::npos) << trace;
    int footsteps = 0;
    for (size_t at = trace.find("ovPlayerAnimationHandler -- footstep sound "); at < stands;
         at = trace.find("ovPlayerAnimationHandler -- footstep sound ", at + 1))
    {
        int sound = 0;
        float fx = 0.0f;
        float fy = 0.0f;
        float fz = 0.0f;
        ASSERT_EQ(std::sscanf(trace.c_str() + at, "ovPlayerAnimationHandler -- footstep sound %d at (%f, %f, %f)",
                              &sound, &fx, &fy, &fz),
                  4);
        EXPECT_EQ(sound, ovSoundList::Footstep_Concrete);
        EXPECT_GT(fx, -0.5f);
        EXPECT_LT(fx, x + 0.5f);
        EXPECT_NEAR(fy, 0.0f, 1.0f);
        EXPECT_NEAR(fz, 0.0f, 0.5f);
        ++footsteps;
    }
    EXPECT_GE(footsteps, 2);

    // The mix the run wrote holds sound: the level's ambient loop and tunes reach the player's
    // microphone.
    {
        const std::vector<int16_t> samples = MixSamples(mix);
        int loud = 0;
        for (int16_t sample : samples)
            loud += std::abs(sample) > 64 ? 1 : 0;
        EXPECT_GT(loud, 1000);
        // The host's sound driver mixes the program's time: the mix's frame n is heard at n / 48,000 s,
        // and the mix lasts the run's time at the display rate (the run's last line) within 1 %.
        unsigned long long refreshes = 0;
        double seconds = 0.0;
        ASSERT_TRUE(DisplayedTime(trace, refreshes, seconds)) << trace;
        ASSERT_GT(seconds, 20.0);
        EXPECT_NEAR(static_cast<double>(samples.size() / 2) / 48000.0, seconds, seconds * 0.01);
        // The shots are heard at their time. Each of the fire button's presses in the level is a shot in
        // the step that reads it, so heard from the press's refresh (the captures' numbering) on. Each
        // volley's first press (none in the 40 refreshes before it) is followed by 0.3 s of the shot's
        // noise, loud over the run's quiet (under 1e9 a tenth of a second) while the player walks and the
        // scenery breaks; in the fight (after step 300), where only the level's ambient loop plays
        // before, it lifts the mix's energy over the 0.3 s after the press to more than ten times that of
        // the 0.3 s before it.
        const double refreshRate = static_cast<double>(refreshes) / seconds;
        auto energy = [&](double from, double to)
        {
            double sum = 0.0;
            for (size_t at = 2 * static_cast<size_t>(std::max(0.0, from) * 48000.0);
                 at < 2 * static_cast<size_t>(to * 48000.0) && at < samples.size(); ++at)
                sum += static_cast<double>(samples[at]) * samples[at];
            return sum;
        };
        const std::vector<int> presses = LevelFirePresses();
        const std::string fires = "ovPlayerCreature -- (Marrow ID: 1) fires weapon 0 at level ";
        std::vector<int> shotSteps;
        for (size_t at = trace.find(fires); at != std::string::npos; at = trace.find(fires, at + 1))
        {
            int level = 0;
            int shot = 0;
            ASSERT_EQ(std::sscanf(trace.c_str() + at + fires.size(), "%d in step %d", &level, &shot), 2);
            shotSteps.push_back(shot);
        }
        ASSERT_EQ(shotSteps.size(), presses.size());
        int previous = -100;
        int volleys = 0;
        for (size_t i = 0; i < presses.size(); ++i)
        {
            if (presses[i] - previous > 40)
            {
                const double time = presses[i] / refreshRate;
                const double before = energy(time - 0.3, time);
                const double after = energy(time, time + 0.3);
                if (shotSteps[i] > 300)
                    EXPECT_GT(after, 10.0 * before) << "the volley from refresh " << presses[i];
                else
                    EXPECT_GT(after, 1e11) << "the volley from refresh " << presses[i];
                ++volleys;
            }
            previous = presses[i];
        }
        EXPECT_GE(volleys, 4);
    }

    // The game's last frame, through the third-person camera behind the player: the sky the level's
    // environment asks for above the horizon, the floor's texels below it, each one of the texture's
    // two colours or a bilinear blend of them (the first and last rows are halved by the display's
    // field blending), and ahead the wall in its reflection map's texels, except where the player stands and where
    // the level's tyre fire burns: a box standing on the floor, its flames and smoke rising above the
    // horizon, now left of the middle since the player turned right. The weapon pick-up is gone: the
    // walk took it.
    std::vector<uint32_t> texture(16 * 16);
    int textureWidth = 0;
    int textureHeight = 0;
    ASSERT_TRUE(host::ReadPng((fs::path(ORV_SOURCE_DIR) / "tools/levels/demo/demo.png").c_str(),
                              texture.data(), texture.size(), textureWidth, textureHeight));
    const uint32_t a = texture[0];
    uint32_t b = a;
    for (uint32_t texel : texture)
        if (texel != a)
            b = texel;
    ASSERT_NE(a, b);
    auto channel = [](uint32_t colour, int c) { return static_cast<int>(colour >> (8 * c) & 0xFF); };
    // The level's depth fog (tools/levels/demo/environment.tdb): six layers of grey 0.5 from 10 to 40 units
    // out at alphas up to 0.08, in the white clouds texture whose alpha varies. Each layer in front of a
    // pixel moves it towards the grey by at most its alpha: a pixel of colour c shows c (1 - f) + g f, the
    // same f in every channel, f at most 1 - (1 - 0.08 / 6) (1 - 0.16 / 6) ... (1 - 0.08) < 0.26.
    const float fogGrey = 125.0f; // 127 as the GS modulates it by a white texel
    const float fogMost = 0.26f;
    auto unfogged = [&](uint32_t pixel, float f)
    {
        uint32_t clear = 0xFF000000u;
        for (int c = 0; c < 3; ++c)
        {
            const float value = (static_cast<float>(channel(pixel, c)) - fogGrey * f) / (1.0f - f);
            clear |= static_cast<uint32_t>(std::clamp(static_cast<int>(std::lround(value)), 0, 255)) << (8 * c);
        }
        return clear;
    };
    auto onFloorUnfogged = [&](uint32_t pixel)
    {
        const float t = static_cast<float>(channel(pixel, 0) - channel(b, 0)) /
                        static_cast<float>(channel(a, 0) - channel(b, 0));
        if (t < -0.02f || t > 1.02f)
            return false;
        for (int c = 1; c < 3; ++c)
            if (std::abs(channel(pixel, c) - (t * channel(a, c) + (1.0f - t) * channel(b, c))) > 3.0f)
                return false;
        return true;
    };
    auto onFloor = [&](uint32_t pixel)
    {
        for (float f = 0.0f; f <= fogMost; f += 0.01f)
            if (onFloorUnfogged(unfogged(pixel, f)))
                return true;
        return false;
    };
    auto near = [&](uint32_t pixel, uint32_t texel)
    {
        for (int c = 0; c < 3; ++c)
            if (std::abs(channel(pixel, c) - channel(texel, c)) > 4)
                return false;
        return true;
    };
    // The agent's texture: a 4 x 2 grid of cells of one colour each.
    std::vector<uint32_t> agent(64 * 32);
    int agentWidth = 0;
    int agentHeight = 0;
    const fs::path characters = m_top / "characters";
    ASSERT_EQ(std::system(("python3 '" + (fs::path(ORV_SOURCE_DIR) / "tools/levels/demo/characters/make-characters").string() +
                           "' '" + characters.string() + "'")
                              .c_str()),
              0);
    ASSERT_TRUE(host::ReadPng((characters / "quin.png").c_str(), agent.data(), agent.size(), agentWidth, agentHeight));
    ASSERT_EQ(agentWidth, 64);
    auto cell = [&](int column, int row) { return agent[static_cast<size_t>((row * 16 + 8) * 64 + column * 16 + 8)]; };
    const uint32_t jacket = cell(0, 0);
    const uint32_t trousers = cell(1, 0);
    const uint32_t skin = cell(2, 0);
    auto isAgent = [&](uint32_t pixel)
    {
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 4; ++column)
                if (near(pixel, cell(column, row)))
                    return true;
        return false;
    };

    ASSERT_TRUE(host::ReadPng(frames.back().c_str(), pixels.data(), pixels.size(), width, height));
    auto pixelAt = [&](float px, float py)
    {
        return pixels[static_cast<size_t>(static_cast<int>(py) * width + static_cast<int>(px))];
    };
    // Where the projection of the last step puts the player's parts, the frame shows their texels (the
    // pelvis's origin lies at the jacket's hem, so either may cover it).
    const struct
    {
        const char* part;
        uint32_t texel;
        uint32_t other;
    } parts[] = {{"Head_geo", skin, skin},
                 {"Jacket_geo", jacket, jacket},
                 {"Pelvis_geo", trousers, jacket},
                 {"LShin_geo", trousers, trousers},
                 {"RShin_geo", trousers, trousers}};
    int agentLeft = width;
    int agentRight = -1;
    for (const auto& part : parts)
    {
        const std::string line = std::string("ovLevelManager -- the player's \"") + part.part + "\" shows at (";
        const size_t at = trace.find(line);
        ASSERT_NE(at, std::string::npos) << part.part << "\n" << trace;
        float px = 0.0f;
        float py = 0.0f;
        ASSERT_EQ(std::sscanf(trace.c_str() + at + line.size(), "%f, %f", &px, &py), 2) << part.part;
        ASSERT_GE(px, 0.0f);
        ASSERT_GE(py, 0.0f);
        ASSERT_LT(px, static_cast<float>(width));
        ASSERT_LT(py, static_cast<float>(height));
        EXPECT_TRUE(near(pixelAt(px, py), part.texel) || near(pixelAt(px, py), part.other))
            << part.part << " at " << px << ", " << py << ": " << std::hex << pixelAt(px, py);
        agentLeft = std::min(agentLeft, static_cast<int>(px));
        agentRight = std::max(agentRight, static_cast<int>(px));
    }
    // The player stands in the middle, the camera behind it.
    EXPECT_GT(agentLeft, width / 3);
    EXPECT_LT(agentRight, 2 * width / 3);

    // The crates and the barrel the last frame drew show the level's texture where their centres project;
    // the crate ahead, broken by the first shots, is no longer among them.
    int incidentals = 0;
    const std::string incidentalLine = "ovLevelManager -- the incidental \"";
    for (size_t at = trace.find(incidentalLine); at != std::string::npos; at = trace.find(incidentalLine, at + 1))
    {
        char name[32] = {};
        float px = 0.0f;
        float py = 0.0f;
        ASSERT_EQ(std::sscanf(trace.c_str() + at + incidentalLine.size(), "%31[^\"]\" shows at (%f, %f)", name, &px, &py),
                  3);
        if (px < 0.0f || py < 0.0f || px >= static_cast<float>(width) || py >= static_cast<float>(height))
            continue;
        EXPECT_TRUE(onFloor(pixelAt(px, py))) << name << " at " << px << ", " << py << ": " << std::hex << pixelAt(px, py);
        EXPECT_FALSE(isAgent(pixelAt(px, py))) << name;
        ++incidentals;
    }
    EXPECT_GE(incidentals, 1) << trace;

    // The head-up display: its gauges, portrait, lives and score at the top left, the radar at the bottom
    // left, the weapons with their gauges and the smart bombs at the bottom right. The floor check leaves
    // them out.
    auto inHud = [&](int px, int py)
    {
        return (px < 230 && py < 110) || (px < 140 && py >= height - 115) ||
               (px >= width - 170 && py >= height - 200) || (px >= 440 && px < 500 && py >= height - 175 && py < height - 140);
    };
    // The sky: the demo's environment (tools/levels/demo/environment.tdb) clears the views to red 0.12,
    // green 0.18 and blue 0.32.
    // Under the fog's share f (the least-squares fit over the three channels) of the grey.
    const uint32_t skyColour = 0xFF000000u | 81u << 16 | 45u << 8 | 30u;
    auto skyFog = [&](uint32_t pixel)
    {
        float across = 0.0f;
        float along = 0.0f;
        for (int c = 0; c < 3; ++c)
        {
            const float towards = fogGrey - static_cast<float>(channel(skyColour, c));
            across += (static_cast<float>(channel(pixel, c)) - static_cast<float>(channel(skyColour, c))) * towards;
            along += towards * towards;
        }
        return across / along;
    };
    // The sun lights the fog's layers towards white in its direction (tools/levels/demo/environment.tdb:
    // lit colour white): a sky pixel is c (1 - f) + g f with the grey g between the fog's and white. The
    // fit over the three channels gives f and g f; what the fit leaves is not sky.
    auto isSky = [&](uint32_t pixel)
    {
        float meanX = 0.0f;
        float meanY = 0.0f;
        for (int c = 0; c < 3; ++c)
        {
            meanX -= static_cast<float>(channel(skyColour, c)) / 3.0f;
            meanY += static_cast<float>(channel(pixel, c) - channel(skyColour, c)) / 3.0f;
        }
        float xy = 0.0f;
        float xx = 0.0f;
        for (int c = 0; c < 3; ++c)
        {
            const float x = -static_cast<float>(channel(skyColour, c)) - meanX;
            xy += x * (static_cast<float>(channel(pixel, c) - channel(skyColour, c)) - meanY);
            xx += x * x;
        }
        const float f = xy / xx;
        const float gf = meanY - f * meanX;
        if (f < -0.02f || f > fogMost + 0.02f)
            return false;
        if (f > 0.02f && (gf / f < fogGrey - 10.0f || gf / f > 265.0f))
            return false;
        for (int c = 0; c < 3; ++c)
            if (std::abs(static_cast<float>(channel(pixel, c)) -
                         (static_cast<float>(channel(skyColour, c)) * (1.0f - f) + gf)) > 3.5f)
                return false;
        return true;
    };
    // The level's sun (tools/levels/demo/environment.tdb) above the floor's far end: its glow and the
    // square of its flare, where the last step's view shows them, lie over the sky.
    float sunX = 0.0f;
    float sunY = 0.0f;
    int sunLeft = 0;
    int sunTop = 0;
    int sunRight = -1;
    int sunBottom = -1;
    {
        const std::string line = "ovLevelManager -- the sun shows at (";
        const size_t at = trace.find(line);
        ASSERT_NE(at, std::string::npos) << trace;
        float x0 = 0.0f;
        float y0 = 0.0f;
        float x1 = 0.0f;
        float y1 = 0.0f;
        ASSERT_EQ(std::sscanf(trace.c_str() + at + line.size(), "%f, %f) within (%f, %f) to (%f, %f)", &sunX, &sunY,
                              &x0, &y0, &x1, &y1),
                  6);
        sunLeft = static_cast<int>(x0) - 2;
        sunTop = static_cast<int>(y0) - 2;
        sunRight = static_cast<int>(x1) + 2;
        sunBottom = static_cast<int>(y1) + 2;
    }
    auto inSun = [&](int px, int py) { return px >= sunLeft && px <= sunRight && py >= sunTop && py <= sunBottom; };
    auto firstBelowSky = [&](int px)
    {
        int py = 0;
        while (py < height &&
               (inHud(px, py) || inSun(px, py) || isSky(pixels[static_cast<size_t>(py * width + px)])))
            ++py;
        return py;
    };
    // The floor's far edge, right of the wall's end.
    const int horizon = firstBelowSky(width - width / 8);
    // The camera looks down on the player: the horizon lies in the upper half, and the sky fills the
    // frame's top right above it.
    EXPECT_GT(horizon, height / 5);
    EXPECT_LT(horizon, height / 2);
    EXPECT_TRUE(isSky(pixels[static_cast<size_t>(width - 1)])) << std::hex << pixels[static_cast<size_t>(width - 1)];
    // The fog's plaques lie over the sky: without them no pixel of it is lighter than the clear colour; with
    // them the clouds, which tile across every layer, lift nearly all of it by more than 4 % towards the grey.
    {
        int sky = 0;
        int fogged = 0;
        for (int py = 0; py < horizon; ++py)
            for (int px = width / 2; px < width; ++px)
            {
                const uint32_t pixel = pixels[static_cast<size_t>(py * width + px)];
                if (inHud(px, py) || inSun(px, py) || !isSky(pixel))
                    continue;
                ++sky;
                fogged += skyFog(pixel) > 0.04f ? 1 : 0;
            }
        EXPECT_GT(sky, width * horizon / 8);
        EXPECT_GT(fogged, sky * 9 / 10) << "of " << sky;
    }
    // The sun in the sky, clear of the head-up display: its glow bright at its centre, and round it the
    // flare multiplying the sky by twice its texels, which are mid grey (no change) but for a bright core
    // and ring (lighter than the sky) and a dark ring (darker).
    {
        EXPECT_LT(sunBottom, horizon);
        EXPECT_GT(sunY, 0.0f);
        EXPECT_GT(sunX, static_cast<float>(width / 4));
        const uint32_t centre = pixels[static_cast<size_t>(static_cast<int>(sunY) * width + static_cast<int>(sunX))];
        for (int c = 0; c < 3; ++c)
            EXPECT_GT(channel(centre, c), 200u) << std::hex << centre;
        // Against the lit fog on either side of the flare's square (the fog brightens towards the sun).
        int around[3] = {0, 0, 0};
        int aroundCount = 0;
        for (int py = std::max(0, sunTop); py <= sunBottom; ++py)
            for (const int px : {sunLeft - 1, sunRight + 1})
            {
                if (px < 0 || px >= width || inHud(px, py))
                    continue;
                const uint32_t pixel = pixels[static_cast<size_t>(py * width + px)];
                if (!isSky(pixel))
                    continue;
                for (int c = 0; c < 3; ++c)
                    around[c] += channel(pixel, c);
                ++aroundCount;
            }
        ASSERT_GT(aroundCount, 0);
        int lighter = 0;
        int darker = 0;
        int unchanged = 0;
        for (int py = std::max(0, sunTop); py <= sunBottom; ++py)
            for (int px = std::max(0, sunLeft); px <= std::min(width - 1, sunRight); ++px)
            {
                if (inHud(px, py))
                    continue;
                const uint32_t pixel = pixels[static_cast<size_t>(py * width + px)];
                int above = 0;
                int below = 0;
                int same = 0;
                for (int c = 0; c < 3; ++c)
                {
                    const int d = static_cast<int>(channel(pixel, c)) - around[c] / aroundCount;
                    above += d > 12 ? 1 : 0;
                    below += d < -6 ? 1 : 0;
                    same += std::abs(d) <= 6 ? 1 : 0;
                }
                lighter += above == 3 ? 1 : 0;
                darker += below == 3 ? 1 : 0;
                unchanged += same == 3 ? 1 : 0;
            }
        EXPECT_GT(lighter, 100);
        EXPECT_GT(darker, 20);
        EXPECT_GT(unchanged, lighter);
    }
    // The wall, 8 units short of the floor's far edge, stands between the fire and its end right of the
    // middle. Its texture "REFLwall" gives it the background reflection map: drawn through the
    // spherical-reflection shader, it shows the texels of its own picture (two colours in cells of 4)
    // where the reflection coordinates fall, lit by one colour. Seen from the start the coordinates
    // cross a cell's edge: its right part shows the light texel, from well above the horizon down to
    // it, and left of the middle it turns to the dark one.
    std::vector<uint32_t> wallTexture(16 * 16);
    ASSERT_TRUE(host::ReadPng((fs::path(ORV_SOURCE_DIR) / "tools/levels/demo/REFLwall.png").c_str(),
                              wallTexture.data(), wallTexture.size(), textureWidth, textureHeight));
    const uint32_t light = wallTexture[0];
    const uint32_t dark = wallTexture[4];
    ASSERT_GT(channel(light, 1), channel(dark, 1));
    float lit[3] = {};
    {
        const int px = width / 2 + width / 8;
        const uint32_t sample = pixels[static_cast<size_t>((firstBelowSky(px) + 4) * width + px)];
        for (int c = 0; c < 3; ++c)
            lit[c] = static_cast<float>(channel(sample, c)) / static_cast<float>(channel(light, c));
    }
    for (float k : lit)
    {
        EXPECT_GT(k, 0.5f);
        EXPECT_LT(k, 1.05f);
    }
    auto wallTexel = [&](uint32_t pixel, uint32_t texel)
    {
        for (int c = 0; c < 3; ++c)
            if (std::abs(static_cast<float>(channel(pixel, c)) - lit[c] * static_cast<float>(channel(texel, c))) > 4.0f)
                return false;
        return true;
    };
    for (int px = width / 2 + width / 16; px < width / 2 + width / 4; px += 8)
    {
        SCOPED_TRACE(px);
        const int wallTop = firstBelowSky(px);
        EXPECT_LT(wallTop, horizon - height / 10);
        int texels = 0;
        for (int py = wallTop + 2; py < horizon; ++py)
            texels += wallTexel(pixels[static_cast<size_t>(py * width + px)], light) ? 1 : 0;
        EXPECT_GE(texels, (horizon - wallTop - 2) * 9 / 10);
    }
    int darkTexels = 0;
    for (int px = width / 8; px < width / 2; ++px)
        darkTexels += wallTexel(pixels[static_cast<size_t>((horizon - height / 20) * width + px)], dark) ? 1 : 0;
    EXPECT_GT(darkTexels, width / 32);
    // The screen box of the level's ground fog in the last step's view (its sprites over the floor are
    // left out of the flames' box).
    int fogLeft = width;
    int fogTop = height;
    int fogRight = -1;
    int fogBottom = -1;
    {
        const std::string line = "ovLevelManager -- the fog layer shows within (";
        const size_t at = trace.find(line);
        ASSERT_NE(at, std::string::npos) << trace;
        float x0 = 0.0f;
        float y0 = 0.0f;
        float x1 = 0.0f;
        float y1 = 0.0f;
        ASSERT_EQ(std::sscanf(trace.c_str() + at + line.size(), "%f, %f) to (%f, %f)", &x0, &y0, &x1, &y1), 4);
        fogLeft = std::max(0, static_cast<int>(x0));
        fogTop = std::max(0, static_cast<int>(y0));
        fogRight = std::min(width - 1, static_cast<int>(x1));
        fogBottom = std::min(height - 1, static_cast<int>(y1));
        ASSERT_LT(fogLeft, fogRight);
        ASSERT_LT(fogTop, fogBottom);
    }
    // Its sprites reach a little past the box's corners.
    const int fogMargin = width / 32;
    auto inFog = [&](int px, int py)
    {
        return px >= fogLeft - fogMargin && px <= fogRight + fogMargin && py >= fogTop - fogMargin &&
               py <= fogBottom + fogMargin;
    };
    // The box of the flames: what is neither background, floor nor the agent's texels.
    int left = width;
    int right = -1;
    int top = height;
    int bottom = -1;
    int fiery = 0;
    int agentPixels = 0;
    int seenA = 0;
    int seenB = 0;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
        {
            if (inHud(px, py) || inSun(px, py) || inFog(px, py))
                continue;
            const uint32_t pixel = pixels[static_cast<size_t>(py * width + px)];
            // The edges against the sky blend the two; the sampled row's are taken as they are.
            const bool expected = isSky(pixel) || onFloor(pixel) || py == horizon || py == height - 1;
            seenA += pixel == a ? 1 : 0;
            seenB += pixel == b ? 1 : 0;
            if (expected)
                continue;
            if (isAgent(pixel))
            {
                ++agentPixels;
                continue;
            }
            // Flame pixels: red well above blue.
            if (channel(pixel, 0) > channel(pixel, 2) + 64)
            {
                ++fiery;
                left = std::min(left, px);
                right = std::max(right, px);
                top = std::min(top, py);
                bottom = std::max(bottom, py);
            }
        }
    EXPECT_GT(agentPixels, 2000);
    EXPECT_GT(fiery, 100);
    // The fire: left of the middle, standing on the floor below the horizon and rising a quarter of the
    // frame from there (the camera behind the turned body sees the floor's far edge about as high as
    // the flames reach).
    EXPECT_LT(right, width / 2 + width / 8);
    EXPECT_LT(left, width / 2);
    EXPECT_LT(top, bottom - height / 4) << "bottom " << bottom << ", horizon " << horizon;
    EXPECT_GT(bottom, horizon);
    EXPECT_GT(seenA, width * 10);
    EXPECT_GT(seenB, width * 10);

    // The level's tyre fire, where the last step's view shows it: its flames' colours inside its box,
    // and the flames flicker and drift, so a capture 80 refreshes (1.6 s) earlier differs there.
    {
        const std::string line = "ovLevelManager -- the tyre fire shows within (";
        const size_t at = trace.find(line);
        ASSERT_NE(at, std::string::npos) << trace;
        float x0 = 0.0f;
        float y0 = 0.0f;
        float x1 = 0.0f;
        float y1 = 0.0f;
        ASSERT_EQ(std::sscanf(trace.c_str() + at + line.size(), "%f, %f) to (%f, %f)", &x0, &y0, &x1, &y1), 4);
        const int boxLeft = std::max(0, static_cast<int>(x0));
        const int boxTop = std::max(0, static_cast<int>(y0));
        const int boxRight = std::min(width - 1, static_cast<int>(x1));
        const int boxBottom = std::min(height - 1, static_cast<int>(y1));
        ASSERT_LT(boxLeft, boxRight);
        ASSERT_LT(boxTop, boxBottom);
        int flames = 0;
        for (int py = boxTop; py <= boxBottom; ++py)
            for (int px = boxLeft; px <= boxRight; ++px)
            {
                const uint32_t pixel = pixels[static_cast<size_t>(py * width + px)];
                flames += channel(pixel, 0) > channel(pixel, 2) + 64 && channel(pixel, 0) > 150 ? 1 : 0;
            }
        EXPECT_GT(flames, 50);
        const std::string last = frames.back().filename().string();
        int number = 0;
        ASSERT_EQ(std::sscanf(last.c_str(), "frame%d.png", &number), 1);
        char earlierName[32];
        std::snprintf(earlierName, sizeof(earlierName), "frame%06d.png", number - 80);
        std::vector<uint32_t> earlier(pixels.size());
        int earlierWidth = 0;
        int earlierHeight = 0;
        ASSERT_TRUE(host::ReadPng((m_top / "capture" / earlierName).c_str(), earlier.data(), earlier.size(),
                                  earlierWidth, earlierHeight));
        ASSERT_EQ(earlierWidth, width);
        int changed = 0;
        for (int py = boxTop; py <= boxBottom; ++py)
            for (int px = boxLeft; px <= boxRight; ++px)
            {
                const size_t k = static_cast<size_t>(py * width + px);
                changed += pixels[k] != earlier[k] ? 1 : 0;
            }
        EXPECT_GT(changed, 50);
    }

    // The level's ground fog over its box: its sprites, soft white, cover a good part of it. Its fire wire
    // burns a flame from every point but the last.
    {
        int fog = 0;
        for (int py = fogTop; py <= fogBottom; ++py)
            for (int px = fogLeft; px <= fogRight; ++px)
            {
                const uint32_t pixel = pixels[static_cast<size_t>(py * width + px)];
                const int least = std::min({channel(pixel, 0), channel(pixel, 1), channel(pixel, 2)});
                const int most = std::max({channel(pixel, 0), channel(pixel, 1), channel(pixel, 2)});
                fog += least > 170 && most - least < 40 ? 1 : 0;
            }
        EXPECT_GT(fog, (fogRight - fogLeft + 1) * (fogBottom - fogTop + 1) / 4);
        EXPECT_NE(trace.find("ovLevelManager -- a fire wire of 4 points from (23.5, 6.0, 3.0) burns 3 flames"),
                  std::string::npos)
            << trace;
    }

    // The head-up display shows what the game holds of the player: at the end, and before the health
    // pick-up (below).
    const std::string shown = "ovLevelManager -- the player has health ";
    const size_t shownAt = trace.find(shown);
    ASSERT_NE(shownAt, std::string::npos) << trace;
    float health = 0.0f;
    float maxHealth = 0.0f;
    int lives = 0;
    int bombs = 0;
    int shownScore = 0;
    ASSERT_EQ(std::sscanf(trace.c_str() + shownAt + shown.size(), "%f of %f, %d lives and %d smart bombs, score %d",
                          &health, &maxHealth, &lives, &bombs, &shownScore),
              5);
    ASSERT_GT(maxHealth, 0.0f);
    ASSERT_GE(lives, 0);
    ASSERT_LT(lives, 10);
    ASSERT_GE(bombs, 0);
    ASSERT_LT(bombs, 10);
    // The frame in `pixels` shows the health, the lives and smart bombs and, with a score, the score.
    auto checkHud = [&](const std::string& frame, float shownHealth, int shownScore)
    {
        SCOPED_TRACE(frame);
        auto pixelAtImmediate = [&](float x, float y) { return pixelAt(x, static_cast<float>(height) - y); };
        // The radar's frame: the rim of each quarter around the centre (85, 70) has the frame's blue added,
        // inside it only a faint fill.
        for (const float sx : {-1.0f, 1.0f})
            for (const float sy : {-1.0f, 1.0f})
            {
                const float rim = 0.93f * 0.70710678f;
                const float inside = 0.7f * 0.70710678f;
                EXPECT_GE(channel(pixelAtImmediate(85.0f + sx * 51.2f * rim, 70.0f + sy * 47.36f * rim), 2), 240)
                    << sx << ", " << sy;
                EXPECT_LT(channel(pixelAtImmediate(85.0f + sx * 51.2f * inside, 70.0f + sy * 47.36f * inside), 2), 220)
                    << sx << ", " << sy;
            }
        // The health strip: pair k of the arc about (71.5, 60) at 110.5 + 2k degrees, as many pairs as the
        // health asks for show its half-transparent yellow over the dark sky and the fire's grey smoke (never
        // the opaque yellow's full red), the others none.
        const int strip = static_cast<int>(140.0f * std::min(1.0f, shownHealth / maxHealth)) / 2;
        for (int k = 1; k < 69; ++k)
        {
            if (std::abs(k - strip) < 2)
                continue;
            const float theta = (110.5f + 2.0f * static_cast<float>(k)) * 0.0174533f;
            auto radius = [&](float ra, float rb)
            { return ra * rb / std::sqrt(std::pow(ra * std::cos(theta), 2.0f) + std::pow(rb * std::sin(theta), 2.0f)); };
            const float r = 0.5f * (radius(24.32f, 35.968f) + radius(34.56f, 40.448f));
            const int red = channel(pixelAt(71.5f + 0.8f * r * std::cos(theta), 60.0f + r * std::sin(theta)), 0);
            if (k < strip)
            {
                EXPECT_GT(red, 100) << "pair " << k;
                // Half of 255 over the smoke's light grey stays well under the opaque yellow's 255.
                EXPECT_LT(red, 230) << "pair " << k;
            }
            else
            {
                EXPECT_LT(red, 60) << "pair " << k;
            }
        }
        // The lives and smart-bomb counts, "X%d" at (50, H - 66) and (452, 155) at scale 0.55: each glyph of
        // the interface font is the debug font's 6 x 8 shape, a shape pixel 1.65 display pixels square. Of the
        // characters X and 0 to 9, the one whose lit cells stand out most from its clear cells is the one shown.
        auto glyphShown = [&](float x, float y, int index)
        {
            char best = '?';
            float bestScore = -1e9f;
            for (const char candidate : std::string("X0123456789"))
            {
                bool cells[8][6] = {};
                const devFontShape* shape = devFontGetShape(static_cast<unsigned char>(candidate));
                for (int r = 0; shape != nullptr && r < shape->count; ++r)
                {
                    const uint16_t packed = shape->rectangles[r];
                    for (int j = (packed >> 4 & 15); j <= (packed >> 4 & 15) + (packed >> 12 & 15) && j < 8; ++j)
                        for (int i = (packed & 15); i <= (packed & 15) + (packed >> 8 & 15) && i < 6; ++i)
                            cells[j][i] = true;
                }
                float lit = 0.0f;
                float clear = 0.0f;
                int litCount = 0;
                for (int row = 0; row < 8; ++row)
                    for (int column = 0; column < 6; ++column)
                    {
                        const uint32_t pixel =
                            pixelAt(x + 9.9f * static_cast<float>(index) + (static_cast<float>(column) + 0.5f) * 1.65f,
                                    static_cast<float>(height) - y + (static_cast<float>(row) + 0.5f) * 1.65f);
                        const float brightness = static_cast<float>(channel(pixel, 0) + channel(pixel, 1) + channel(pixel, 2));
                        (cells[row][column] ? lit : clear) += brightness;
                        litCount += cells[row][column] ? 1 : 0;
                    }
                const float score = lit / static_cast<float>(litCount) - clear / static_cast<float>(48 - litCount);
                if (score > bestScore)
                {
                    bestScore = score;
                    best = candidate;
                }
            }
            return best;
        };
        EXPECT_EQ(glyphShown(50.0f, static_cast<float>(height) - 66.0f, 0), 'X');
        EXPECT_EQ(glyphShown(50.0f, static_cast<float>(height) - 66.0f, 1), static_cast<char>('0' + lives));
        EXPECT_EQ(glyphShown(452.0f, 155.0f, 0), 'X');
        EXPECT_EQ(glyphShown(452.0f, 155.0f, 1), static_cast<char>('0' + bombs));
        // The score, "%010d" at (112, H - 64) in the same glyphs.
        char digits[16];
        std::snprintf(digits, sizeof(digits), "%010d", shownScore);
        for (int i = 0; i < 10 && shownScore >= 0; ++i)
            EXPECT_EQ(glyphShown(112.0f, static_cast<float>(height) - 64.0f, i), digits[i]) << "score digit " << i;
    };
    checkHud(frames.back().filename().string(), health, shownScore);
    // Before the health pick-up: the last capture whose step's health the fight's lines give, the line
    // five steps earlier giving the same (a capture of refresh 2s + 330 shows step s - 1), with the lives
    // and smart bombs of the end (the player loses none and throws none).
    {
        const size_t healed = trace.find("ovPlayerCreature -- (Marrow ID: 1) takes a health pick-up: health ");
        ASSERT_NE(healed, std::string::npos) << trace;
        std::map<int, float> healthAt;
        const std::string stands = "ovLevelManager -- step ";
        for (size_t at = trace.find(stands); at != std::string::npos && at < healed; at = trace.find(stands, at + 1))
        {
            int step = 0;
            const size_t with = trace.find(", with health ", at);
            if (std::sscanf(trace.c_str() + at, "ovLevelManager -- step %d: the player stands at (", &step) == 1 &&
                with < trace.find('\n', at))
                healthAt[step] = std::strtof(trace.c_str() + with + 14, nullptr);
        }
        std::string before;
        float beforeHealth = 0.0f;
        for (auto it = healthAt.rbegin(); it != healthAt.rend() && before.empty(); ++it)
        {
            const auto earlier = healthAt.find(it->first - 5);
            char name[32];
            std::snprintf(name, sizeof(name), "frame%06d.png", 2 * it->first + 330);
            if (earlier != healthAt.end() && earlier->second == it->second && fs::exists(m_top / "capture" / name))
            {
                before = name;
                beforeHealth = it->second;
            }
        }
        ASSERT_FALSE(before.empty()) << trace;
        EXPECT_LT(beforeHealth, maxHealth);
        std::vector<uint32_t> lastFrame = pixels;
        ASSERT_TRUE(host::ReadPng((m_top / "capture" / before).c_str(), pixels.data(), pixels.size(), width, height));
        checkHud(before, beforeHealth, -1);
        pixels.swap(lastFrame);
    }

    // The car parked at (13, 5) stands on its four wheels: every hundredth step traces where its parts
    // are, the wheels' centres half a wheel (0.35) above the floor, and where the view shows them. The
    // capture nearest refresh 2 (s + 3) + 332 shows that step: each wheel in view shows the tyres' grey,
    // or the body's paint where the body hides it, at least one the grey with the paint above it. A wheel
    // the level's tyre fire at (10, 3) stands in front of, within its 2 units of the line from where the
    // player stands, shows the flames.
    {
        auto behindTheFire = [&](int step, float wheelX, float wheelY)
        {
            const std::string stands = "ovLevelManager -- step " + std::to_string(step) + ": the player stands at (";
            const size_t at = trace.find(stands);
            float x = 0.0f;
            float y = 0.0f;
            if (at == std::string::npos || std::sscanf(trace.c_str() + at + stands.size(), "%f, %f", &x, &y) != 2)
                return false;
            const float dx = wheelX - x;
            const float dy = wheelY - y;
            const float along = std::clamp(((10.0f - x) * dx + (3.0f - y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
            return std::hypot(x + along * dx - 10.0f, y + along * dy - 3.0f) < 2.0f;
        };
        std::vector<uint32_t> swatch(64);
        int swatchWidth = 0;
        int swatchHeight = 0;
        const fs::path incidentals = fs::path(ORV_SOURCE_DIR) / "tools/levels/demo/incidentals";
        ASSERT_TRUE(host::ReadPng((incidentals / "tyre.png").c_str(), swatch.data(), swatch.size(), swatchWidth,
                                  swatchHeight));
        const uint32_t tyre = swatch[0];
        ASSERT_TRUE(host::ReadPng((incidentals / "carpaint.png").c_str(), swatch.data(), swatch.size(), swatchWidth,
                                  swatchHeight));
        const uint32_t paint = swatch[0];
        std::vector<uint32_t> frame(1024 * 1024);
        int frameWidth = 0;
        int frameHeight = 0;
        int wheels = 0;
        int tyres = 0;
        const std::string car = "the incidental \"Car\" at (13.00, 5.00, 0.00) is drawn\n";
        for (size_t at = trace.find(car); at != std::string::npos; at = trace.find(car, at + 1))
        {
            int step = 0;
            ASSERT_EQ(std::sscanf(trace.c_str() + trace.rfind("ovLevelManager -- step ", at), "ovLevelManager -- step %d",
                                  &step),
                      1);
            const std::string part = "ovLevelManager -- step " + std::to_string(step) + ": its part \"";
            for (size_t line = at + car.size(); trace.compare(line, part.size(), part) == 0;
                 line = trace.find('\n', line) + 1)
            {
                char name[32] = {};
                float x = 0.0f;
                float y = 0.0f;
                float z = 0.0f;
                float px = 0.0f;
                float py = 0.0f;
                ASSERT_EQ(std::sscanf(trace.c_str() + line + part.size(), "%31[^\"]\" at (%f, %f, %f) shows at (%f, %f)",
                                      name, &x, &y, &z, &px, &py),
                          6);
                if (std::string(name).rfind("Wheel_", 0) != 0)
                    continue;
                ++wheels;
                EXPECT_NEAR(z, 0.35f, 0.05f) << name << " in step " << step;
                char capture[32];
                std::snprintf(capture, sizeof(capture), "frame%06d.png", (2 * (step + 3) + 332 + 5) / 10 * 10);
                if (px < 0.0f || py < 40.0f || px >= static_cast<float>(width) || py >= static_cast<float>(height) ||
                    inHud(static_cast<int>(px), static_cast<int>(py)) || !fs::exists(m_top / "capture" / capture) ||
                    behindTheFire(step, x, y))
                    continue;
                ASSERT_TRUE(host::ReadPng((m_top / "capture" / capture).c_str(), frame.data(), frame.size(), frameWidth,
                                          frameHeight));
                auto shown = [&](float sx, float sy)
                { return frame[static_cast<size_t>(static_cast<int>(sy) * frameWidth + static_cast<int>(sx))]; };
                EXPECT_TRUE(near(shown(px, py), tyre) || near(shown(px, py), paint))
                    << name << " at " << px << ", " << py << " in " << capture << ": " << std::hex << shown(px, py);
                if (!near(shown(px, py), tyre))
                    continue;
                ++tyres;
                bool paintAbove = false;
                for (float up = 1.0f; up < 40.0f && !paintAbove; up += 1.0f)
                    paintAbove = near(shown(px, py - up), paint);
                EXPECT_TRUE(paintAbove) << name << " in " << capture;
            }
        }
        EXPECT_GE(wheels, 4) << trace;
        EXPECT_EQ(wheels % 4, 0);
        EXPECT_GE(tyres, 1) << "no capture shows a wheel of the car";
    }

    // The developer aids' version line in console text, "V<build> (2.1.17.63)" at column 10 of row 28:
    // cells 9 x 14 pixels from (20, 20), each glyph the debug font's 8 x 8 shape drawn from the console
    // font's picture. Over the floor a glyph's lit pixels leave the texture's colours and the others keep
    // them; of the line's characters, each printed one is the shape that fits its place best.
    const size_t buildAt = trace.find(" build ");
    ASSERT_NE(buildAt, std::string::npos) << trace;
    const std::string version = "V" + std::to_string(std::atoi(trace.c_str() + buildAt + 7)) + " (2.1.17.63)";
    const std::string candidates = "V0123456789(). ";
    auto shapeLit = [](char character, int column, int row)
    {
        const devFontShape* shape = devFontGetShape(static_cast<unsigned char>(character));
        for (int r = 0; shape != nullptr && r < shape->count; ++r)
        {
            const uint16_t packed = shape->rectangles[r];
            const int left = packed & 15;
            const int top = packed >> 4 & 15;
            if (column >= left && column <= left + (packed >> 8 & 15) && row >= top && row <= top + (packed >> 12 & 15))
                return true;
        }
        return false;
    };
    // Cells of the shape that agree with the frame at (x, y), and cells that could be judged (neither
    // the head-up display nor the player covers them).
    auto fits = [&](char character, int x, int y, int& judged)
    {
        int agree = 0;
        judged = 0;
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column)
            {
                const int px = x + column;
                const int py = y + row;
                const uint32_t pixel = pixels[static_cast<size_t>(py * width + px)];
                if (inHud(px, py) || isAgent(pixel))
                    continue;
                ++judged;
                agree += shapeLit(character, column, row) == !onFloor(pixel) ? 1 : 0;
            }
        return agree;
    };
    // The shapes' place within their cells, as the console font's picture sets it.
    int bestX = 0;
    int bestY = 0;
    int bestAgree = -1;
    for (int dy = 0; dy < 6; ++dy)
        for (int dx = 0; dx < 3; ++dx)
        {
            int agree = 0;
            for (size_t i = 0; i < version.size(); ++i)
            {
                int judged = 0;
                agree += fits(version[i], 110 + 9 * static_cast<int>(i) + dx, 412 + dy, judged);
            }
            if (agree > bestAgree)
            {
                bestAgree = agree;
                bestX = dx;
                bestY = dy;
            }
        }
    int read = 0;
    for (size_t i = 0; i < version.size(); ++i)
    {
        const int x = 110 + 9 * static_cast<int>(i) + bestX;
        int judged = 0;
        fits(version[i], x, 412 + bestY, judged);
        if (judged < 48 || version[i] == ' ')
            continue;
        char best = '?';
        int bestFit = -1;
        for (const char candidate : candidates)
        {
            const int fit = fits(candidate, x, 412 + bestY, judged);
            if (fit > bestFit)
            {
                bestFit = fit;
                best = candidate;
            }
        }
        EXPECT_EQ(best, version[i]) << "character " << i << " of " << version;
        EXPECT_GE(bestFit, judged * 4 / 5) << "character " << i << " of " << version;
        ++read;
    }
    EXPECT_GE(read, 6) << version;

    // The player's bolts as the captures show them. Each press of the fire button is a shot of the bolt
    // at level 1 in a step the trace names; each step traces where the view shows every bolt in flight
    // and, while it burns, the muzzle flare and the right fist, as the frames since the step before
    // drew them. A capture of refresh F after the press at refresh P shows the state traced about
    // (F - P) / 2 - 3 steps after the shot's step (the pad is read at the next step, and a step's
    // frames follow it); one step either way is allowed.
    {
        const std::vector<int> presses = LevelFirePresses();
        std::vector<int> shotSteps;
        const std::string fires = "ovPlayerCreature -- (Marrow ID: 1) fires weapon 0 at level ";
        for (size_t at = trace.find(fires); at != std::string::npos; at = trace.find(fires, at + 1))
        {
            int level = 0;
            int step = 0;
            ASSERT_EQ(std::sscanf(trace.c_str() + at + fires.size(), "%d in step %d", &level, &step), 2);
            shotSteps.push_back(step);
        }
        ASSERT_EQ(shotSteps.size(), presses.size()) << trace;
        ASSERT_FALSE(presses.empty());
        struct Seen
        {
            int step;
            float x;
            float y;
            float worldX;
        };
        std::vector<Seen> bolts;
        std::vector<Seen> flares;
        std::vector<Seen> fists;
        for (size_t at = trace.find("ovLevelManager -- step "); at != std::string::npos;
             at = trace.find("ovLevelManager -- step ", at + 1))
        {
            Seen bolt{};
            float wy = 0.0f;
            float wz = 0.0f;
            Seen fist{};
            if (std::sscanf(trace.c_str() + at, "ovLevelManager -- step %d: a bolt at (%f, %f, %f) shows at (%f, %f)",
                            &bolt.step, &bolt.worldX, &wy, &wz, &bolt.x, &bolt.y) == 6)
                bolts.push_back(bolt);
            else if (std::sscanf(trace.c_str() + at,
                                 "ovLevelManager -- step %d: the player's muzzle flare shows at (%f, %f), the right "
                                 "fist at (%f, %f)",
                                 &bolt.step, &bolt.x, &bolt.y, &fist.x, &fist.y) == 5)
            {
                fist.step = bolt.step;
                flares.push_back(bolt);
                fists.push_back(fist);
            }
        }
        // Bolts were in flight, ahead of where the run left the player standing (20 steps along x).
        ASSERT_FALSE(bolts.empty()) << trace;
        EXPECT_TRUE(std::any_of(bolts.begin(), bolts.end(), [&](const Seen& b) { return b.worldX > 20.0f * step + 1.5f; }));
        // The flare burns at the gun in the right fist.
        ASSERT_FALSE(flares.empty()) << trace;
        for (size_t i = 0; i < flares.size(); ++i)
            EXPECT_LT(std::hypot(flares[i].x - fists[i].x, flares[i].y - fists[i].y), 30.0f) << "step " << flares[i].step;

        std::vector<uint32_t> frame(1024 * 1024);
        int frameWidth = 0;
        int frameHeight = 0;
        // The scene before the first shot, for what the bolts and flares add to it: the tyre fire's
        // white-hot core stands behind where they fly.
        std::vector<uint32_t> scene(1024 * 1024);
        {
            const int before = presses.front() / 10 * 10;
            char name[32];
            std::snprintf(name, sizeof(name), "frame%06d.png", before);
            ASSERT_TRUE(host::ReadPng((m_top / "capture" / name).c_str(), scene.data(), scene.size(), frameWidth,
                                      frameHeight));
        }
        auto white = [&](int px, int py, int least)
        {
            if (px < 0 || py < 0 || px >= frameWidth || py >= frameHeight)
                return false;
            const size_t at = static_cast<size_t>(py * frameWidth + px);
            auto bright = [&](uint32_t pixel)
            { return std::min({channel(pixel, 0), channel(pixel, 1), channel(pixel, 2)}) >= least; };
            return bright(frame[at]) && !bright(scene[at]);
        };
        // A kite: near-white pixels (its light blue added up) within 2 pixels of a bolt's place, where
        // the scene was not so bright in every channel before.
        auto kiteAt = [&](const Seen& b)
        {
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (white(static_cast<int>(b.x) + dx, static_cast<int>(b.y) + dy, 200))
                        return true;
            return false;
        };
        // A flare: hundreds of new white pixels within 30 pixels of its place (the body hides its middle).
        auto flareAt = [&](const Seen& f)
        {
            int count = 0;
            for (int dy = -30; dy <= 30; ++dy)
                for (int dx = -30; dx <= 30; ++dx)
                    count += dx * dx + dy * dy <= 900 && white(static_cast<int>(f.x) + dx, static_cast<int>(f.y) + dy, 230)
                                 ? 1
                                 : 0;
            return count;
        };
        int kites = 0;
        int flaresSeen = 0;
        // The shots before the fight, which begins at step 300 (refresh 932 of the pad script).
        const auto fight = std::lower_bound(presses.begin(), presses.end(), 2 * 300 + 332);
        ASSERT_NE(fight, presses.begin());
        for (const fs::path& path : frames)
        {
            const int refresh = std::atoi(path.filename().string().c_str() + 5);
            const auto shot = std::upper_bound(presses.begin(), presses.end(), refresh);
            if (shot == presses.begin() || shot > fight || refresh > *(fight - 1) + 40)
                continue;
            const size_t k = static_cast<size_t>(shot - presses.begin()) - 1;
            const int shown = shotSteps[k] + (refresh - presses[k]) / 2 - 3;
            ASSERT_TRUE(host::ReadPng(path.c_str(), frame.data(), frame.size(), frameWidth, frameHeight));
            // A flare that shows outshines the bolts just leaving it: those are not judged.
            std::vector<Seen> shining;
            for (const Seen& f : flares)
                if (std::abs(f.step - shown) <= 1 && flareAt(f) >= 300)
                    shining.push_back(f);
            flaresSeen += shining.empty() ? 0 : 1;
            for (const Seen& b : bolts)
            {
                const bool outshone = std::any_of(shining.begin(), shining.end(), [&](const Seen& f)
                                                  { return std::hypot(b.x - f.x, b.y - f.y) < 45.0f; });
                if (std::abs(b.step - shown) <= 1 && !outshone && kiteAt(b))
                {
                    // Ahead of the player, farther than the fist, so higher in the frame.
                    EXPECT_GT(b.worldX, 20.0f * step + 1.5f) << path;
                    EXPECT_LT(b.y, fists.front().y) << path;
                    ++kites;
                }
            }
        }
        EXPECT_GE(kites, 1) << "no bolt kite where the trace puts one";
        EXPECT_GE(flaresSeen, 1) << "no muzzle flare where the trace puts one";
    }

    // Where a bolt hits a creature (or a crate), the trace names the step and where the view shows the
    // point; its dust, white and added over the scene, bursts there. A capture of refresh 2 (s + 3) + 332
    // shows step s (as above): for at least one impact in view, the capture showing its step holds a
    // hundred or more near-white pixels within 10 of the point, over twice as many as the capture before.
    {
        std::vector<uint32_t> frame(1024 * 1024);
        int frameWidth = 0;
        int frameHeight = 0;
        auto brightNear = [&](int refresh, float px, float py)
        {
            char name[32];
            std::snprintf(name, sizeof(name), "frame%06d.png", refresh);
            if (!fs::exists(m_top / "capture" / name) ||
                !host::ReadPng((m_top / "capture" / name).c_str(), frame.data(), frame.size(), frameWidth, frameHeight))
                return -1;
            int count = 0;
            for (int dy = -10; dy <= 10; ++dy)
                for (int dx = -10; dx <= 10; ++dx)
                {
                    const int x = static_cast<int>(px) + dx;
                    const int y = static_cast<int>(py) + dy;
                    if (x < 0 || y < 0 || x >= frameWidth || y >= frameHeight)
                        continue;
                    const uint32_t pixel = frame[static_cast<size_t>(y * frameWidth + x)];
                    count += (pixel & 0xFF) > 200 && (pixel >> 8 & 0xFF) > 200 && (pixel >> 16 & 0xFF) > 200 ? 1 : 0;
                }
            return count;
        };
        const std::string impact = "ovQuinBoltProjectile -- a creature impact at (";
        int impacts = 0;
        int burst = 0;
        for (size_t at = trace.find(impact); at != std::string::npos; at = trace.find(impact, at + 1))
        {
            int step = 0;
            float px = 0.0f;
            float py = 0.0f;
            ASSERT_EQ(std::sscanf(trace.c_str() + at + impact.size(), "%*f, %*f, %*f) in step %d shows at (%f, %f)",
                                  &step, &px, &py),
                      3);
            ++impacts;
            const int refresh = (2 * (step + 3) + 332 + 5) / 10 * 10;
            const int after = brightNear(refresh, px, py);
            const int before = brightNear(refresh - 10, px, py);
            burst += after >= 100 && before >= 0 && after > 2 * before ? 1 : 0;
        }
        EXPECT_GE(impacts, 5) << trace;
        EXPECT_GE(burst, 1) << "no impact burst where the trace puts one";
    }

    // The two pick-ups before the walk: every fifth step traces where the view shows each one in play
    // (its root, where its model stands on its flat ring). A capture of refresh F shows the state traced
    // (F - P) / 2 - 3 steps after the first shot's step, P the shot's press (as above); after the HUD's
    // one-second fade-in (25 steps), when the pick-ups have landed, and before the stick first pushes
    // (refresh 410) the camera and the pick-ups stand still, so each traced place in those captures shows
    // the pick-up's model, the bolt's "Orvpickup" or the 50-point health's "FHpickup", its ring model
    // "PickupRings" (boxes of one colour each), or one of its sprites turning in front of it.
    {
        const std::string fires = "ovPlayerCreature -- (Marrow ID: 1) fires weapon 0 at level 1 in step ";
        const size_t fired = trace.find(fires);
        ASSERT_NE(fired, std::string::npos) << trace;
        const int shotStep = std::atoi(trace.c_str() + fired + fires.size());
        const int press = LevelFirePresses().front();
        auto modelColour = [&](const char* name)
        {
            std::vector<uint32_t> picture(64 * 32);
            int w = 0;
            int h = 0;
            EXPECT_TRUE(host::ReadPng((characters / name).c_str(), picture.data(), picture.size(), w, h)) << name;
            return picture[8 * 64 + 8];
        };
        const uint32_t weaponColour = modelColour("orvpickup.png");
        const uint32_t healthColour = modelColour("fhpickup.png");
        const uint32_t ringColour = modelColour("pickuprings.png");
        // The colour of a sprite of the pick-up's ring actor, as traced below: one turning in front of the
        // pick-up's root hides it.
        auto spriteColour = [&](bool weapon)
        {
            const std::string line =
                "the " + std::string(weapon ? "weapon" : "health") + " pick-up (Marrow ID: " + (weapon ? "3" : "2") +
                ") has a sprite in (";
            const size_t at = trace.find(line);
            float c[3] = {0.0f, 0.0f, 0.0f};
            if (at == std::string::npos || std::sscanf(trace.c_str() + at + line.size(), "%f, %f, %f", &c[0], &c[1], &c[2]) != 3)
                return 0xFFFFFFFFu;
            uint32_t colour = 0;
            for (int i = 0; i < 3; ++i)
                colour |= (static_cast<uint32_t>(c[i] * 255.0f) & 0xFFu) << (8 * i);
            return colour;
        };
        std::vector<uint32_t> frame(1024 * 1024);
        int frameWidth = 0;
        int frameHeight = 0;
        int seen[2] = {0, 0};
        const std::string shows = "ovLevelManager -- step ";
        for (size_t at = trace.find(shows); at != std::string::npos; at = trace.find(shows, at + 1))
        {
            int shownStep = 0;
            char kind[16] = {};
            int id = 0;
            float px = 0.0f;
            float py = 0.0f;
            if (std::sscanf(trace.c_str() + at,
                            "ovLevelManager -- step %d: the %15s pick-up (Marrow ID: %d) shows at (%f, %f)",
                            &shownStep, kind, &id, &px, &py) != 5)
                continue;
            const bool weapon = std::string(kind) == "weapon";
            // The fight's pick-ups are left out: the one far out left stands in the tyre fire's glow in these
            // captures, and the level a Skrag's leap knocks out of the bolt drops as a pick-up of its own.
            if (id != 2 && id != 3)
                continue;
            EXPECT_EQ(id, weapon ? 3 : 2) << kind;
            // The capture nearest the step, if one was written before the walk.
            const int refresh = (press + 2 * (shownStep - shotStep + 3) + 5) / 10 * 10;
            if (shownStep <= 25 || refresh >= 410 || px < 0.0f || py < 0.0f || px >= static_cast<float>(width) ||
                py >= static_cast<float>(height) || inHud(static_cast<int>(px), static_cast<int>(py)))
                continue;
            char name[32];
            std::snprintf(name, sizeof(name), "frame%06d.png", refresh);
            if (!fs::exists(m_top / "capture" / name))
                continue;
            ASSERT_TRUE(host::ReadPng((m_top / "capture" / name).c_str(), frame.data(), frame.size(), frameWidth,
                                      frameHeight));
            const uint32_t pixel = frame[static_cast<size_t>(static_cast<int>(py) * frameWidth + static_cast<int>(px))];
            EXPECT_TRUE(near(pixel, weapon ? weaponColour : healthColour) || near(pixel, ringColour) ||
                        near(pixel, spriteColour(weapon)))
                << kind << " pick-up at " << px << ", " << py << " in " << name << ": " << std::hex << pixel;
            ++seen[weapon ? 0 : 1];
        }
        EXPECT_GE(seen[0], 1) << "no capture of the weapon pick-up before the walk";
        EXPECT_GE(seen[1], 1) << "no capture of the health pick-up before the walk";

        // The same steps trace where each sprite of a pick-up's ring actor that stands nearer to the
        // camera than the pick-up's root shows, and in which colour the pick-up painted it: the weapon's
        // in its weapon colour, the 50-point health's in red 1.0, green 0.21, blue 0.21. The sprites turn
        // with the ring clip, a twelfth of a turn in the step between trace and capture, well inside their
        // squares.
        int sprites[2] = {0, 0};
        for (size_t at = trace.find(shows); at != std::string::npos; at = trace.find(shows, at + 1))
        {
            int shownStep = 0;
            char kind[16] = {};
            int id = 0;
            float r = 0.0f;
            float g = 0.0f;
            float b = 0.0f;
            float px = 0.0f;
            float py = 0.0f;
            if (std::sscanf(trace.c_str() + at,
                            "ovLevelManager -- step %d: the %15s pick-up (Marrow ID: %d) has a sprite in (%f, %f, %f) "
                            "showing at (%f, %f)",
                            &shownStep, kind, &id, &r, &g, &b, &px, &py) != 8)
                continue;
            const bool weapon = std::string(kind) == "weapon";
            if (!weapon)
            {
                EXPECT_FLOAT_EQ(r, 1.0f);
                EXPECT_FLOAT_EQ(g, 0.21f);
                EXPECT_FLOAT_EQ(b, 0.21f);
            }
            const int refresh = (press + 2 * (shownStep - shotStep + 3) + 5) / 10 * 10;
            if (shownStep <= 25 || refresh >= 410 || px < 0.0f || py < 0.0f || px >= static_cast<float>(width) ||
                py >= static_cast<float>(height) || inHud(static_cast<int>(px), static_cast<int>(py)))
                continue;
            char name[32];
            std::snprintf(name, sizeof(name), "frame%06d.png", refresh);
            if (!fs::exists(m_top / "capture" / name))
                continue;
            ASSERT_TRUE(host::ReadPng((m_top / "capture" / name).c_str(), frame.data(), frame.size(), frameWidth,
                                      frameHeight));
            const uint32_t colour = spriteColour(weapon);
            EXPECT_EQ(colour, static_cast<uint32_t>(r * 255.0f) | static_cast<uint32_t>(g * 255.0f) << 8 |
                                  static_cast<uint32_t>(b * 255.0f) << 16);
            const uint32_t pixel = frame[static_cast<size_t>(static_cast<int>(py) * frameWidth + static_cast<int>(px))];
            EXPECT_TRUE(near(pixel, colour)) << kind << " pick-up's sprite at " << px << ", " << py << " in " << name
                                             << ": " << std::hex << pixel << " for " << colour;
            ++sprites[weapon ? 0 : 1];
        }
        EXPECT_GE(sprites[0], 1) << "no capture of the weapon pick-up's sprites before the walk";
        EXPECT_GE(sprites[1], 1) << "no capture of the health pick-up's sprites before the walk";
    }

    // The Vovudedo right of the walk's end takes its body from the pool and stands; the walk's turn
    // brings the player within 2 of it, which collects it: player 0 scores 100 and counts it collected;
    // it fades out and gives its body back. Every fifth step traces where the view shows the middle of
    // its figure (its "Fulcrum") while the body is in play, then the floor where it stood. Between the
    // first run and the turn (refreshes 460 to 500, mapped to steps as above) the camera barely moves and
    // the figure stands there in its body's colour; from 2.6 s after the collection, when the camera
    // stands behind the player again, the floor shows there, unless the player's figure stands in front.
    {
        EXPECT_TRUE(InOrder(trace, {"ovCreatureSystem -- (Marrow ID: 50) takes \"ovActorVovudedo\" from the pool at "
                                    "(7.600, -1.900, 0.000)",
                                    "ovActorVovudedo -- collected at (7.600, -1.900, 0.000) in step ",
                                    "ovCreatureSystem -- (Marrow ID: 50) returns \"ovActorVovudedo\" to the pool at ("}))
            << trace;
        const std::string collected = "ovActorVovudedo -- collected at (7.600, -1.900, 0.000) in step ";
        const size_t collectedAt = trace.find(collected);
        ASSERT_NE(collectedAt, std::string::npos) << trace;
        EXPECT_EQ(trace.find(collected, collectedAt + 1), std::string::npos) << "collected once";
        int collectedStep = 0;
        unsigned long long scoreBefore = 0;
        unsigned long long scoreAfter = 0;
        ASSERT_EQ(std::sscanf(trace.c_str() + collectedAt + collected.size(), "%d, player 0's score %llu to %llu",
                              &collectedStep, &scoreBefore, &scoreAfter),
                  3);
        EXPECT_EQ(scoreAfter - scoreBefore, 100u);
        EXPECT_NE(trace.find("ovLevelManager -- the player's Vovudedo: 1 spawned, 1 collected, 0 killed\n"),
                  std::string::npos)
            << trace;
        const std::string fires = "ovPlayerCreature -- (Marrow ID: 1) fires weapon 0 at level 1 in step ";
        const size_t fired = trace.find(fires);
        ASSERT_NE(fired, std::string::npos) << trace;
        const int shotStep = std::atoi(trace.c_str() + fired + fires.size());
        const int press = LevelFirePresses().front();
        std::vector<uint32_t> picture(64 * 32);
        int w = 0;
        int h = 0;
        ASSERT_TRUE(host::ReadPng((characters / "vovudedo.png").c_str(), picture.data(), picture.size(), w, h));
        const uint32_t skin = picture[8 * 64 + 8];
        std::vector<uint32_t> frame(1024 * 1024);
        int frameWidth = 0;
        int frameHeight = 0;
        int figures = 0;
        int floors = 0;
        // The cut-scene's camera moves between a step's trace and its capture: the floor is checked before.
        int cutSceneStep = 1 << 30;
        if (const size_t at = trace.find("ovCutSceneSystem -- step "); at != std::string::npos)
            std::sscanf(trace.c_str() + at, "ovCutSceneSystem -- step %d", &cutSceneStep);
        const std::string shows = "ovLevelManager -- step ";
        for (size_t at = trace.find(shows); at != std::string::npos; at = trace.find(shows, at + 1))
        {
            int shownStep = 0;
            float px = 0.0f;
            float py = 0.0f;
            char state[16] = {};
            bool figure = false;
            if (std::sscanf(trace.c_str() + at,
                            "ovLevelManager -- step %d: the Vovudedo (Marrow ID: 50) %15s at (%*f, %*f, %*f) shows at "
                            "(%f, %f)",
                            &shownStep, state, &px, &py) == 4)
                figure = std::string(state) == "stands";
            else if (std::sscanf(trace.c_str() + at,
                                 "ovLevelManager -- step %d: the floor where the Vovudedo (Marrow ID: 50) stood shows "
                                 "at (%f, %f)",
                                 &shownStep, &px, &py) != 3 ||
                     shownStep < collectedStep + 65 || shownStep >= cutSceneStep)
                continue;
            const int refresh = (press + 2 * (shownStep - shotStep + 3) + 5) / 10 * 10;
            if ((figure && (refresh < 460 || refresh > 500)) || (!figure && std::string(state) == "fades") ||
                px < 0.0f || py < 0.0f || px >= static_cast<float>(width) || py >= static_cast<float>(height) ||
                inHud(static_cast<int>(px), static_cast<int>(py)))
                continue;
            char name[32];
            std::snprintf(name, sizeof(name), "frame%06d.png", refresh);
            if (!fs::exists(m_top / "capture" / name))
                continue;
            ASSERT_TRUE(host::ReadPng((m_top / "capture" / name).c_str(), frame.data(), frame.size(), frameWidth,
                                      frameHeight));
            const uint32_t pixel = frame[static_cast<size_t>(static_cast<int>(py) * frameWidth + static_cast<int>(px))];
            if (figure)
            {
                // The fog layer's soft light, near the figure, lifts its colour a little.
                bool lit = true;
                for (int c = 0; c < 3; ++c)
                    lit = lit && std::abs(channel(pixel, c) - channel(skin, c)) <= 12;
                EXPECT_TRUE(lit) << "the Vovudedo at " << px << ", " << py << " in " << name << ": " << std::hex
                                 << pixel;
                ++figures;
            }
            else if (!isAgent(pixel))
            {
                EXPECT_TRUE(onFloor(pixel)) << "the floor at " << px << ", " << py << " in " << name << ": " << std::hex
                                            << pixel;
                ++floors;
            }
        }
        EXPECT_GE(figures, 1) << "no capture of the Vovudedo standing before its collection";
        EXPECT_GE(floors, 1) << "no capture of the floor where it stood";
    }

    // The surveillance camera right of the start sweeps the floor ahead with its red beam until the lit
    // patch finds the player standing at the start: it raises "DemoCamSaw" once, follows the player and
    // switches itself off six seconds later, before the last frame. Every fifth step traces where the
    // view shows the middle of the lit patch; the captures of the sweep before the walk (mapped to steps
    // as the pick-ups' are) show the floor there turned red by the beam's additive red.
    // (tools/levels/demo/creature_demo.tdb places the camera.)
    {
        const std::string detects = "ovCreatureSurveillanceCam -- (Marrow ID: 16) detects the player at step ";
        const std::string off = "ovCreatureSurveillanceCam -- (Marrow ID: 16) switches off at step ";
        ASSERT_TRUE(InOrder(trace, {detects + "", off + ""})) << trace;
        EXPECT_EQ(trace.find(detects, trace.find(detects) + 1), std::string::npos) << trace;
        EXPECT_NE(trace.find(" and raises \"DemoCamSaw\""), std::string::npos) << trace;
        const int detectStep = std::atoi(trace.c_str() + trace.find(detects) + detects.size());
        const int offStep = std::atoi(trace.c_str() + trace.find(off) + off.size());
        EXPECT_GT(detectStep, 25);
        EXPECT_LT(offStep, 280);
        const std::string fires = "ovPlayerCreature -- (Marrow ID: 1) fires weapon 0 at level 1 in step ";
        const size_t fired = trace.find(fires);
        ASSERT_NE(fired, std::string::npos) << trace;
        const int shotStep = std::atoi(trace.c_str() + fired + fires.size());
        const int press = LevelFirePresses().front();
        std::vector<uint32_t> frame(1024 * 1024);
        int frameWidth = 0;
        int frameHeight = 0;
        int lit = 0;
        const std::string shows = "ovLevelManager -- step ";
        for (size_t at = trace.find(shows); at != std::string::npos; at = trace.find(shows, at + 1))
        {
            int shownStep = 0;
            int id = 0;
            int status = 0;
            float px = 0.0f;
            float py = 0.0f;
            float wx = 0.0f;
            float wy = 0.0f;
            if (std::sscanf(trace.c_str() + at,
                            "ovLevelManager -- step %d: the surveillance camera (Marrow ID: %d) in status %d lights "
                            "the floor round (%f, %f) at (%f, %f)",
                            &shownStep, &id, &status, &wx, &wy, &px, &py) != 7)
                continue;
            // Sweeping, the patch lies on the floor ahead of the camera, near the start.
            if (status == 1)
            {
                EXPECT_GT(wx, -6.5f);
                EXPECT_LT(std::hypot(wx, wy), 4.0f);
            }
            EXPECT_EQ(id, 16);
            EXPECT_LT(shownStep, offStep);
            const int refresh = (press + 2 * (shownStep - shotStep + 3) + 5) / 10 * 10;
            if (status != 1 || refresh >= 410 || px < 3.0f || py < 3.0f ||
                px >= static_cast<float>(width - 3) || py >= static_cast<float>(height - 3) ||
                inHud(static_cast<int>(px), static_cast<int>(py)))
                continue;
            char name[32];
            std::snprintf(name, sizeof(name), "frame%06d.png", refresh);
            if (!fs::exists(m_top / "capture" / name))
                continue;
            ASSERT_TRUE(host::ReadPng((m_top / "capture" / name).c_str(), frame.data(), frame.size(), frameWidth,
                                      frameHeight));
            // Round the patch's middle (a capture is matched to a step within a step either way): red well
            // above the floor's green and blue.
            int red = 0;
            for (int dy = -12; dy <= 12; ++dy)
                for (int dx = -12; dx <= 12; ++dx)
                {
                    const int x = std::clamp(static_cast<int>(px) + dx, 0, frameWidth - 1);
                    const int y = std::clamp(static_cast<int>(py) + dy, 0, frameHeight - 1);
                    const uint32_t pixel = frame[static_cast<size_t>(y * frameWidth + x)];
                    red += !onFloor(pixel) && channel(pixel, 0) > channel(pixel, 1) + 40 &&
                                   channel(pixel, 0) > channel(pixel, 2) + 40
                               ? 1
                               : 0;
                }
            // A capture is matched to a step within a step either way, and the patch sweeps fast.
            lit += red >= 25 ? 1 : 0;
        }
        EXPECT_GE(lit, 1) << "no capture of the beam's patch before the walk";
    }

    // The laser barrier switched on by "DemoGo": every fifth step traces where the view shows the middle of
    // the lowest beam of each of its laser segments. A capture of refresh F shows the state traced
    // (F - P) / 2 - 3 steps after the first shot's step (as above); from the end of the first walk (refresh
    // 450) to the fight (step 300, refresh 932), where the camera moves little from step to step, the beam is
    // drawn white over the floor there, at least for the segment nearest the camera (farther ones may fall to
    // the scene's culling of small nodes).
    {
        const std::string fires = "ovPlayerCreature -- (Marrow ID: 1) fires weapon 0 at level 1 in step ";
        const size_t fired = trace.find(fires);
        ASSERT_NE(fired, std::string::npos) << trace;
        const int shotStep = std::atoi(trace.c_str() + fired + fires.size());
        const int press = LevelFirePresses().front();
        std::vector<uint32_t> frame(1024 * 1024);
        int frameWidth = 0;
        int frameHeight = 0;
        std::map<int, int> shown; // capture refresh: segments seen in it
        const std::string segment = "ovLevelManager -- step ";
        for (size_t at = trace.find(segment); at != std::string::npos; at = trace.find(segment, at + 1))
        {
            int step = 0;
            float px = 0.0f;
            float py = 0.0f;
            if (std::sscanf(trace.c_str() + at,
                            "ovLevelManager -- step %d: the barrier (Marrow ID: 15) shows a laser segment at (%f, %f)",
                            &step, &px, &py) != 3)
                continue;
            EXPECT_GT(at, trace.find("fires \"DemoGo\"")) << "a laser segment before the trigger";
            const int refresh = (press + 2 * (step - shotStep + 3) + 5) / 10 * 10;
            if (refresh < 450 || refresh >= 2 * 300 + 332 || px < 2.0f || py < 2.0f || px >= static_cast<float>(width - 2) ||
                py >= static_cast<float>(height - 2) || inHud(static_cast<int>(px), static_cast<int>(py)))
                continue;
            char name[32];
            std::snprintf(name, sizeof(name), "frame%06d.png", refresh);
            if (!fs::exists(m_top / "capture" / name))
                continue;
            ASSERT_TRUE(host::ReadPng((m_top / "capture" / name).c_str(), frame.data(), frame.size(), frameWidth,
                                      frameHeight));
            shown.emplace(refresh, 0);
            // The beam is a line a few pixels wide: white near the traced point (a capture is matched to a
            // step within a step either way).
            bool white = false;
            for (int dy = -6; dy <= 6 && !white; ++dy)
                for (int dx = -6; dx <= 6 && !white; ++dx)
                {
                    const int x = std::clamp(static_cast<int>(px) + dx, 0, frameWidth - 1);
                    const int y = std::clamp(static_cast<int>(py) + dy, 0, frameHeight - 1);
                    const uint32_t pixel = frame[static_cast<size_t>(y * frameWidth + x)];
                    white = (pixel & 0xFF) > 0xE0 && (pixel >> 8 & 0xFF) > 0xE0 && (pixel >> 16 & 0xFF) > 0xE0;
                }
            shown[refresh] += white ? 1 : 0;
        }
        EXPECT_GE(shown.size(), 10u) << "too few captures of the switched-on barrier";
        // All but one or two (the player or a turn may hide the beam near the traced point).
        size_t seenIn = 0;
        for (const auto& [refresh, seen] : shown)
            seenIn += seen >= 1 ? 1 : 0;
        EXPECT_GE(seenIn + 2, shown.size()) << "captures without a laser segment of the barrier";
    }

    // The first shot's muzzle light, a point light of the floor's lighting domain 5 units round the gun,
    // lasting a quarter of a second: the floor draws its attenuation pass while the light reaches it. The
    // player stands still from the first press to the turn, so the capture before the press and the first
    // one at least 4 steps after it (the light still fading) show the same floor. In the lit one the floor
    // round the player's feet, at the bottom of the frame, shows its texels lightened alike in every
    // channel (the light is grey), while the floor far ahead keeps them; a capture before the light shows
    // no such pixels.
    {
        const std::vector<int> presses = LevelFirePresses();
        ASSERT_FALSE(presses.empty());
        const int press = presses.front();
        const int before = press / 10 * 10;
        const int lit = (press + 8 + 9) / 10 * 10;
        ASSERT_LE(lit, press + 16) << "no capture while the light burns";
        auto readFrame = [&](int refresh, std::vector<uint32_t>& into)
        {
            char name[32];
            std::snprintf(name, sizeof(name), "frame%06d.png", refresh);
            int w = 0;
            int h = 0;
            into.assign(1024 * 1024, 0u);
            return host::ReadPng((m_top / "capture" / name).c_str(), into.data(), into.size(), w, h) && w == width &&
                   h == height;
        };
        std::vector<uint32_t> dark;
        std::vector<uint32_t> unlit;
        std::vector<uint32_t> bright;
        ASSERT_TRUE(readFrame(before, dark));
        ASSERT_TRUE(readFrame(before + 10, unlit));
        ASSERT_TRUE(readFrame(lit, bright));
        // The fraction of the band's floor pixels (as the dark capture shows them) that are lightened.
        auto lightened = [&](const std::vector<uint32_t>& frame, int top, int bottom)
        {
            int floor = 0;
            int lighter = 0;
            for (int py = top; py < bottom; ++py)
                for (int px = 0; px < width; ++px)
                {
                    const size_t at = static_cast<size_t>(py * width + px);
                    if (inHud(px, py) || !onFloor(dark[at]))
                        continue;
                    ++floor;
                    int least = 255;
                    int most = -255;
                    for (int c = 0; c < 3; ++c)
                    {
                        const int d = channel(frame[at], c) - channel(dark[at], c);
                        least = std::min(least, d);
                        most = std::max(most, d);
                    }
                    lighter += least >= 12 && most <= 100 && most - least <= 16 ? 1 : 0;
                }
            return floor > 0 ? static_cast<float>(lighter) / static_cast<float>(floor) : 0.0f;
        };
        const int nearTop = height * 3 / 4;
        EXPECT_GT(lightened(bright, nearTop, height), 0.5f) << "capture " << lit;
        EXPECT_LT(lightened(bright, height / 4, height / 2), 0.02f) << "capture " << lit;
        EXPECT_LT(lightened(unlit, nearTop, height), 0.02f) << "capture " << before + 10;
    }

    // After the fight's last walk the demo's cut-scene plays: its script loaded, its start and end
    // traced; half-way the letterbox bars are black across the top and bottom rows, which the frame
    // before it shows the scene in.
    {
        EXPECT_NE(trace.find("ovCutSceneSystem -- Loading Script:  \"levels/demo/demo.cs\""), std::string::npos);
        int start = 0;
        int end = 0;
        // The script's commands are traced between the two.
        const size_t startAt = trace.find(": a cut-scene starts");
        ASSERT_NE(startAt, std::string::npos);
        ASSERT_EQ(std::sscanf(trace.c_str() + trace.rfind("ovCutSceneSystem -- step ", startAt),
                              "ovCutSceneSystem -- step %d: a cut-scene starts", &start),
                  1);
        const size_t endAt = trace.find(": a cut-scene ends", startAt);
        ASSERT_NE(endAt, std::string::npos);
        ASSERT_EQ(std::sscanf(trace.c_str() + trace.rfind("ovCutSceneSystem -- step ", endAt),
                              "ovCutSceneSystem -- step %d: a cut-scene ends", &end),
                  1);
        EXPECT_TRUE(InOrder(trace.substr(startAt, endAt - startAt), {": command \"PlayerWeapon\" \"Upgrade\""}));
        EXPECT_GT(start, 621) << "the cut-scene starts after the last walk";
        EXPECT_NEAR(end - start, 87, 3);
        auto barsShown = [&](int step) { return LetterboxBarsShown(2 * step + 332); };
        EXPECT_FALSE(barsShown(start - 10));
        EXPECT_TRUE(barsShown((start + end) / 2));
    }
}

TEST_F(shMainTest, HoldingFireOnTheSkragsShowsTheLockOnMarkers)
{
    // The run script's way to the fight, then the fire button held from refresh 950 to 1040 while the
    // player faces the Skrags: the charge picks them as power-up targets and the HUD hangs its lock-on
    // marker, the disc's "TargetB", over each.
    std::ifstream script(fs::path(ORV_SOURCE_DIR) / "tools/developer.pad");
    std::string pad;
    for (std::string line; std::getline(script, line);)
        if (line.empty() || line[0] == '#' || std::atoi(line.c_str()) < 940)
            pad += line + "\n";
    pad += "940 P0 LX 0\n950 P0 +CROSS\n966 P0 LX 128\n1040 P0 -CROSS\n";
    const fs::path padFile = m_top / "lock.pad";
    WriteFile(padFile, pad);
    // The level ends 30 steps after the last capture compared (refresh 1040 shows step 351).
    const fs::path disc = ShortLevelDisc(380);
    std::string trace;
    ASSERT_EQ(RunProgram("script:" + padFile.string(), trace, disc), 0) << trace;
    EXPECT_EQ(trace.find("AnimProto_TargetB"), std::string::npos) << trace;
    fs::rename(m_top / "capture", m_top / "marked");

    // The same run with the marker's texels black, which the HUD's additive blend adds nothing of: every
    // frame the same, but where a marker shows.
    const fs::path texture = disc / "ORV2" / "ANIMATION" / "TARGETB.BTF";
    std::stringstream bytes;
    bytes << std::ifstream(texture, std::ios::binary).rdbuf();
    std::string image = bytes.str();
    const size_t texels = image.find("TXTR");
    ASSERT_NE(texels, std::string::npos);
    for (size_t at = texels + 8; at + 3 < image.size(); at += 4)
        image.replace(at, 3, 3, '\0');
    WriteFile(texture, image);
    ASSERT_EQ(RunProgram("script:" + padFile.string(), trace, disc), 0) << trace;

    std::vector<uint32_t> marked(1024 * 1024);
    std::vector<uint32_t> plain(1024 * 1024);
    int width = 0;
    int height = 0;
    auto markerPixels = [&](int refresh)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "frame%06d.png", refresh);
        int plainWidth = 0;
        int plainHeight = 0;
        EXPECT_TRUE(host::ReadPng((m_top / "marked" / name).c_str(), marked.data(), marked.size(), width, height));
        EXPECT_TRUE(host::ReadPng((m_top / "capture" / name).c_str(), plain.data(), plain.size(), plainWidth,
                                  plainHeight));
        EXPECT_EQ(width, plainWidth);
        EXPECT_EQ(height, plainHeight);
        int blue = 0;
        int darker = 0;
        float sumX = 0.0f;
        float sumY = 0.0f;
        for (size_t i = 0; i < static_cast<size_t>(width) * static_cast<size_t>(height); ++i)
            for (int c = 0; c < 3; ++c)
            {
                const int with = static_cast<int>(marked[i] >> (8 * c) & 0xFF);
                const int without = static_cast<int>(plain[i] >> (8 * c) & 0xFF);
                darker += with < without ? 1 : 0;
                if (c == 2 && with - without > 100)
                {
                    ++blue;
                    sumX += static_cast<float>(i % static_cast<size_t>(width));
                    sumY += static_cast<float>(i / static_cast<size_t>(width));
                }
            }
        // The marker only adds light.
        EXPECT_EQ(darker, 0) << name;
        return std::tuple{blue, blue > 0 ? sumX / static_cast<float>(blue) : 0.0f,
                          blue > 0 ? sumY / static_cast<float>(blue) : 0.0f};
    };
    // Before the fire button is held no marker shows; while it is, a marker adds its blue, centred where
    // the trace puts a Skrag in the view (a capture of refresh 2 (s + 3) + 332 shows step s, the Skrags'
    // places traced every fifth step).
    EXPECT_EQ(std::get<0>(markerPixels(910)), 0);
    int most = 0;
    for (int refresh = 970; refresh <= 1040; refresh += 10)
    {
        const auto [blue, x, y] = markerPixels(refresh);
        most = std::max(most, blue);
        if (blue <= 40)
            continue;
        const int step = ((refresh - 332) / 2 - 3) / 5 * 5;
        float nearest = 1e9f;
        const std::string shown = "ovLevelManager -- step " + std::to_string(step) + ": the ovCreatureSkrag (Marrow ID: ";
        for (size_t at = trace.find(shown); at != std::string::npos; at = trace.find(shown, at + 1))
        {
            const size_t showing = trace.find("showing at (", at);
            float sx = 0.0f;
            float sy = 0.0f;
            ASSERT_EQ(std::sscanf(trace.c_str() + showing, "showing at (%f, %f)", &sx, &sy), 2);
            nearest = std::min(nearest, std::hypot(sx - x, sy - y));
        }
        EXPECT_LT(nearest, 40.0f) << "the marker at " << x << ", " << y << " in capture " << refresh;
    }
    EXPECT_GT(most, 40);
}

TEST_F(shMainTest, ThePlayerTurningRoundHearsTheAmbientLoopWithTheOtherEar)
{
    // The run script's way into the demo level; there the player stands and, from step 292, turns round
    // on the spot: 40 steps of the full stick, 0.08 radians each. The level's
    // ambient loop lies to the left of the player's start, so to the right once turned.
    const fs::path pad = m_top / "turn.pad";
    WriteFile(pad, "0 P0 DIGITAL\n120 P0 +DOWN\n124 P0 -DOWN\n180 P0 +CROSS\n184 P0 -CROSS\n"
                   "390 P0 ANALOG\n922 P0 LX 255\n1002 P0 LX 128\n");
    const fs::path mix = m_top / "mix.wav";
    // The level ends at step 500, more than four seconds after the turn.
    const fs::path disc = ShortLevelDisc(500);
    std::string trace;
    ASSERT_EQ(RunProgram("script:" + pad.string(), trace, disc, "ORV_AUDIO_WAV='" + mix.string() + "'"), 0)
        << trace;
    EXPECT_NE(trace.find("the player ends at (0.000, 0.000, 0.000) facing -3.2000 radians"), std::string::npos)
        << trace;
    // Each channel's energy over the four seconds before the turn and the four after it, the mix's frame n
    // heard at n / 48,000 s of the run.
    const std::vector<int16_t> samples = MixSamples(mix);
    const size_t frames = samples.size() / 2;
    unsigned long long refreshes = 0;
    double seconds = 0.0;
    ASSERT_TRUE(DisplayedTime(trace, refreshes, seconds)) << trace;
    const double rate = static_cast<double>(refreshes) / seconds;
    auto frameAt = [&](int refresh) { return std::min(frames, static_cast<size_t>(refresh / rate * 48000.0)); };
    ASSERT_GT(frames, frameAt(1002) + 4 * 48000);
    auto energy = [&](size_t from, size_t to, int channel)
    {
        double sum = 0.0;
        for (size_t frame = from; frame < to; ++frame)
        {
            const double sample = samples[2 * frame + static_cast<size_t>(channel)];
            sum += sample * sample;
        }
        return sum;
    };
    const double leftBefore = energy(frameAt(922) - 4 * 48000, frameAt(922), 0);
    const double rightBefore = energy(frameAt(922) - 4 * 48000, frameAt(922), 1);
    const double leftAfter = energy(frameAt(1002), frameAt(1002) + 4 * 48000, 0);
    const double rightAfter = energy(frameAt(1002), frameAt(1002) + 4 * 48000, 1);
    EXPECT_GT(leftBefore, 10.0 * rightBefore) << leftBefore << " " << rightBefore;
    EXPECT_GT(rightAfter, 10.0 * leftAfter) << leftAfter << " " << rightAfter;
}

TEST_F(shMainTest, ADataArchiveOnTheDiscIsOpenedAndClosed)
{
    const fs::path disc = CopyDisc();
    WriteFile(disc / "ORV2" / "ORVDATA.ZIP", hrTest::MakeZip({{"LEVELS/README.TXT", "level data", 8}}));
    std::string trace;
    ASSERT_EQ(RunProgram(RunScript(), trace, disc), 0) << trace;
    EXPECT_TRUE(InOrder(
        trace, {"data archive \"orvData.zip\" open", "data archive closed", "main() -- platform shut down"}));
}

TEST_F(shMainTest, WithADataArchiveTheLevelPlaysFromTheArchiveAndTheDisc)
{
    // The characters' files move from the disc into the archive; an archive holding none of the level's
    // files leaves every look-up to the disc. The level ends once the pool has given out its second
    // body (step 130).
    for (const bool characters : {true, false})
    {
        SCOPED_TRACE(characters ? "the characters in the archive" : "nothing of the level in the archive");
        const fs::path disc = ShortLevelDisc(200);
        std::vector<hrTest::ZipEntry> entries{{"README.TXT", "not a file the game reads"}};
        if (characters)
        {
            const fs::path folder = disc / "ORV2" / "ANIMATION";
            for (const auto& entry : fs::directory_iterator(folder))
            {
                if (!entry.is_regular_file())
                    continue; // the Mutant's tunnel models stay in their own folder on the disc
                std::stringstream bytes;
                bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
                entries.push_back({"ANIMATION/" + entry.path().filename().string(), bytes.str()});
                fs::remove(entry.path());
            }
            ASSERT_GT(entries.size(), 10u);
        }
        WriteFile(disc / "ORV2" / "ORVDATA.ZIP", hrTest::MakeZip(entries));
        std::string trace;
        ASSERT_EQ(RunProgram(RunScript(), trace, disc), 0) << trace;
        EXPECT_TRUE(InOrder(trace, {"data archive \"orvData.zip\" open",
                                    "(Marrow ID: 12) takes \"ovActorZoror\" from the pool",
                                    "(Marrow ID: 13) takes \"ovActorSkrag\" from the pool", "data archive closed",
                                    "main() -- platform shut down"}))
            << trace;
    }
}

TEST_F(shMainTest, AMissingOrDamagedFileOfTheDiscStopsTheProgramWithItsMessage)
{
    struct Case
    {
        const char* file;
        int keep; // bytes of the file kept; -1: the file is removed
        const char* message;
    };
    const Case cases[] = {
        {"ORV2/REGION.TRG", -1, "Problem opening region code file"},
        {"ORV2/REGION.TRG", 14, "Problem serialising region code file"},
        {"ORV2/INPUTMAP/PS2.TSM", -1, "Unable to open '/inputmap/ps2.bsm' or '/inputmap/ps2.tsm'"},
        {"ORV2/INPUTMAP/PS2.TSM", 200, "'}' expected in /inputmap/ps2.tsm"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const fs::path disc = CopyDisc();
        if (c.keep < 0)
            fs::remove(disc / c.file);
        else
            fs::resize_file(disc / c.file, static_cast<uintmax_t>(c.keep));
        std::string trace;
        EXPECT_EQ(RunProgram(RunScript(), trace, disc), 1) << trace;
        EXPECT_NE(trace.find(c.message), std::string::npos) << trace;
    }

    std::string trace;
    EXPECT_EQ(RunProgram("script:" + (m_top / "missing.pad").string(), trace), 1) << trace;
    EXPECT_NE(trace.find("the pad scripts of ORV_PAD0/ORV_PAD1 cannot be read"), std::string::npos) << trace;
}

TEST_F(shMainTest, AConfigurationSectionOfThreeThousandLinesIsShownToTheScreensEnd)
{
    const fs::path disc = CopyDisc();
    std::string ini = "[Common]\nm_skipFMV 1\nm_skipUI 1\nm_skipGame 1\nm_skipPostGame 1\n[Long]\n";
    for (int i = 0; i < 3000; ++i)
        ini += "m_traceMaskORV Shell,Meta\n";
    WriteFile(disc / "ORV2" / "ORV.INI", ini);
    std::string trace;
    EXPECT_EQ(RunProgram(RunScript(), trace, disc), 0) << trace;
    EXPECT_EQ(trace.find("FATAL ERROR"), std::string::npos) << trace;
}

TEST_F(shMainTest, AFatalReportWhoseOutputFailsIsWrittenToStandardError)
{
    const fs::path disc = CopyDisc();
    fs::remove(disc / "ORV2" / "REGION.TRG");
    const struct
    {
        const char* what;
        std::string settings;
        const char* message;
    } cases[] = {
        {"full", "ORV_TRACE=/dev/full", "debug output cannot be written (No space left on device)"},
        {"folder", "ORV_TRACE='" + m_top.string() + "'", "cannot open ORV_TRACE"},
        {"missing folder", "ORV_TRACE='" + (m_top / "missing" / "trace.txt").string() + "'",
         "cannot open ORV_TRACE"},
        // No window exists to hold the fatal screen up: it ends as a headless one does.
        {"not headless", "ORV_HEADLESS=0 ORV_WATCHDOG_S=120", "FATAL ERROR"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string trace;
        EXPECT_EQ(RunProgram(RunScript(), trace, disc, c.settings), 1) << trace;
        EXPECT_TRUE(InOrder(trace, {c.message, "Problem opening region code file"})) << trace;
    }
}

TEST_F(shMainTest, QuietFallbacksOfTheDiscLeaveATraceLine)
{
    const struct
    {
        const char* what;
        const char* file;
        int keep; // bytes kept; -1: removed; -2: made a folder
        const char* message;
        int status;
        const char* waitingIn = ""; // the phase the watchdog ends
    } cases[] = {
        {"no font", "ORV2/CONSOLE.BTF", -1, "the font picture \"CONSOLE\" is missing or damaged", 0},
        {"damaged font", "ORV2/CONSOLE.BTF", 40, "the font picture \"CONSOLE\" is missing or damaged", 0},
        // Built-in settings run every phase: the films, then the title flow, which waits for the pad; an
        // empty file still gives the menu its page.
        {"no ini", "ORV2/ORV.INI", -1, "\"orv.ini\" is missing or cannot be read: built-in settings", 3,
         "title flow"},
        {"empty ini", "ORV2/ORV.INI", 0, "\"orv.ini\" has no sections: built-in settings", 3,
         "configuration menu"},
        {"ini folder", "ORV2/ORV.INI", -2, "\"orv.ini\" is missing or cannot be read: built-in settings", 3,
         "title flow"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const fs::path disc = CopyDisc();
        if (c.keep == -1)
            fs::remove(disc / c.file);
        else if (c.keep == -2)
        {
            fs::remove(disc / c.file);
            fs::create_directory(disc / c.file);
        }
        else
            fs::resize_file(disc / c.file, static_cast<uintmax_t>(c.keep));
        std::string trace;
        if (c.status == 0)
        {
            EXPECT_EQ(RunProgram(RunScript(), trace, disc), 0) << trace;
            EXPECT_NE(trace.find(c.message), std::string::npos) << trace;
            continue;
        }
        EXPECT_EQ(RunProgram("none", trace, disc, "ORV_MAX_FRAMES=400"), c.status) << trace;
        EXPECT_TRUE(InOrder(trace, {c.message, std::string("HOST WATCHDOG: the program was still in the ") + c.waitingIn}))
            << trace;
    }
}

// Without a pad the menu of two sections waits for one; the frame limit ends the wait and names the phase.
TEST_F(shMainTest, WithoutAPadTheMenuWaitsUntilTheWatchdogNamesIt)
{
    std::string trace;
    EXPECT_EQ(RunProgram("none", trace, {}, "ORV_MAX_FRAMES=40"), 3) << trace;
    EXPECT_NE(trace.find("HOST WATCHDOG: the program was still in the configuration menu"), std::string::npos)
        << trace;
    EXPECT_EQ(trace.find("section \"Developer\""), std::string::npos) << trace;
}

// The configuration menu as a person sees it: a capture of its page before anything is pressed.
TEST_F(shMainTest, TheMenusPageShowsTitlePageNamesAndSectionsAtTheirCellsInTheirColours)
{
    const fs::path pad = m_top / "late.pad";
    WriteFile(pad, "0 P0 DIGITAL\n600 P0 +DOWN\n604 P0 -DOWN\n660 P0 +CROSS\n664 P0 -CROSS\n");
    std::string trace;
    ASSERT_EQ(RunProgram("script:" + pad.string(), trace, CopyDisc()), 0) << trace;
    const fs::path frame = m_top / "capture" / "frame000100.png";
    std::vector<uint32_t> pixels(1024 * 1024);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(host::ReadPng(frame.c_str(), pixels.data(), pixels.size(), width, height)) << frame;
    ASSERT_EQ(width, 640);

    const auto lit = [&](int x, int y)
    { return (pixels[static_cast<size_t>(y * width + x)] & 0xFFFFFFu) != 0; };
    // The first line lit from the top, and the first lit column of a band of lines.
    const auto firstLitLine = [&](int from)
    {
        for (int y = from; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (lit(x, y))
                    return y;
        return -1;
    };
    const auto firstLitColumn = [&](int top, int bottom, int from)
    {
        for (int x = from; x < width; ++x)
            for (int y = top; y < bottom; ++y)
                if (lit(x, y))
                    return x;
        return -1;
    };
    // The debug font's cells as the display shows them: the title's line is row 2, the milestone's row
    // 3, "Please select:" begins at column 5 of row 10, the section's text at column 28 of row 11.
    // Lines of text in order from the top: the title, the milestone, the build, the page, the rest.
    std::vector<int> tops;
    for (int y = firstLitLine(0); y >= 0 && tops.size() < 6;)
    {
        tops.push_back(y);
        int next = y;
        while (next < height && firstLitColumn(next, next + 1, 0) >= 0)
            ++next;
        y = firstLitLine(next);
    }
    ASSERT_EQ(tops.size(), 6u);
    const double pitchY = (tops[1] - tops[0]) * 1.0; // rows 2 and 3
    const auto rowTop = [&](int row) { return static_cast<int>(tops[0] + (row - 2) * pitchY); };
    EXPECT_EQ(rowTop(6), tops[2]);
    EXPECT_EQ(rowTop(8), tops[3]);
    EXPECT_EQ(rowTop(10), tops[4]);
    const int column5 = firstLitColumn(rowTop(10), rowTop(11), 0);
    const int column28 = firstLitColumn(rowTop(11), rowTop(12), 0);
    ASSERT_GT(column28, column5);
    const double pitchX = (column28 - column5) / 23.0;
    const auto columnLeft = [&](int column) { return static_cast<int>(column5 + (column - 5) * pitchX); };

    // The brightest pixel of a run of cells: the text's colour (red in the low byte), or black.
    const auto brightest = [&](int column, int row, int cells)
    {
        uint32_t best = 0;
        int bestSum = -1;
        for (int y = rowTop(row); y < rowTop(row + 1); ++y)
            for (int x = columnLeft(column); x < columnLeft(column + cells); ++x)
            {
                const uint32_t pixel = pixels[static_cast<size_t>(y * width + x)] & 0xFFFFFFu;
                const int sum = static_cast<int>((pixel & 0xFF) + (pixel >> 8 & 0xFF) + (pixel >> 16 & 0xFF));
                if (sum > bestSum)
                {
                    bestSum = sum;
                    best = pixel;
                }
            }
        return best;
    };
    const auto near = [](uint32_t pixel, uint32_t rgb)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>(pixel >> shift & 0xFF) -
                         static_cast<int>(rgb >> (16 - shift) & 0xFF)) > 8)
                return false;
        return true;
    };
    const struct
    {
        const char* what;
        int column, row, cells;
        uint32_t rgb; // 0: nothing drawn
    } cells[] = {
        {"title", 19, 2, 28, 0xD9BA3F},
        {"build string", 5, 6, 10, 0xD9BA3F},
        {"active page", 5, 8, 9, 0xC0DCC0},
        {"please select", 5, 10, 14, 0xD9BA3F},
        {"rows before the first section", 5, 11, 20, 0},
        {"Common, active", 6, 14, 8, 0x404040},
        {"Developer", 6, 15, 9, 0x257421},
        {"Arena", 6, 16, 5, 0x257421},
        {"Zivuvod", 6, 17, 7, 0x257421},
        {"FrontEnd", 6, 18, 8, 0x257421},
        {"Mutant", 6, 19, 6, 0x257421},
        {"Gallery", 6, 20, 7, 0x257421},
        {"Films", 6, 21, 5, 0x257421},
        {"Results", 6, 22, 7, 0x257421},
        {"Zazadi", 6, 23, 6, 0x257421},
        {"Saves", 6, 24, 5, 0x257421},
        // The page shows the active section and ten below it: the twelfth, "Dezev", waits below.
        {"below the shown sections", 5, 25, 20, 0},
        {"the active section's text", 28, 11, 12, 0x11560D},
    };
    for (const auto& c : cells)
    {
        SCOPED_TRACE(c.what);
        const uint32_t found = brightest(c.column, c.row, c.cells);
        EXPECT_TRUE(c.rgb == 0 ? found == 0 : near(found, c.rgb)) << std::hex << found;
    }
}

// Every file the in-game phase reads from the demo level's folder, damaged the ways a hostile user
// would: each run ends as the data rules say (played, or fatal), says so, and names the damaged file.
TEST_F(shMainTest, EachDamagedLevelFileIsNamedWhereThePlayGoesOnOrStops)
{
    const char* const files[] = {"DEMO00.ZIP",
                                 "DEMO.COLLISIONSCENE",
                                 "DEMO.BTF",
                                 "LEVELDETAILS.STXT",
                                 "ANIMMANAGERCONFIG.STXT",
                                 "CREATURE_DEMO.TDB",
                                 "CREATURE.TMD",
                                 "CREATURE.POL"};
    // Empty files and flipped bytes are met by the readers' own tests and fuzz targets; these keep the
    // runs of the built program few.
    std::vector<DamagedRun> runs;
    for (const char* file : files)
        for (Damage damage :
             {Damage::Missing, Damage::Truncated, Damage::Folder, Damage::Random, Damage::LongLine})
        {
            // A folder in a file's place reads as a missing file everywhere: one case shows it.
            if (damage == Damage::Folder && std::strcmp(file, "DEMO00.ZIP") != 0)
                continue;
            // A line appended is damage of a text file only.
            const std::string name = file;
            const bool text = name.ends_with(".STXT") || name.ends_with(".TDB") || name.ends_with(".TMD") ||
                              name.ends_with(".POL");
            if (damage == Damage::LongLine && !text)
                continue;
            runs.push_back({std::string("LEVELS/DEMO/") + file, damage, -1, std::string()});
        }
    const fs::path clean = ShortLevelDisc();
    std::string cleanTrace;
    ASSERT_EQ(RunProgram(QuickPickScript(), cleanTrace, clean), 0) << cleanTrace;
    // The level has no BSP world: the clean run says so.
    EXPECT_NE(
        cleanTrace.find("level: BSP world \"/levels/demo/demo_GBSP.zip\" missing or unreadable, the level "
                        "has no BSP world"),
        std::string::npos)
        << cleanTrace;
    RunOnDamagedCopies(clean, runs);
    ExpectEachDamageNamed(runs, cleanTrace);
}

// The files the fight reads besides the level's own (weapons, characters and their animation set-up,
// scenery, sounds, the environment, effects and the HUD's pictures), each damaged four ways: cut to
// half, 16 random bytes in its middle, emptied and deleted. No run plays on as if the file were whole.
TEST_F(shMainTest, EachDamagedFightFileIsNamedWhereThePlayGoesOnOrStops)
{
    const char* const files[] = {"WEAPONS/QUINBOLT/QUINBOLT.TXT",
                                 "WEAPONS/QUINSPREAD/QUINSPREAD.TXT",
                                 "WEAPONS/QUINAREAEFFECT/QUINAREAEFFECT.TXT",
                                 "WEAPONS/QUINZIDODER/QUINZIDODER.TXT",
                                 "WEAPONS/QUINSMARTBOMB/QUINSMARTBOMB.TXT",
                                 "WEAPONS/VIVIZORE/VIVIZORE.TXT",
                                 "WEAPONS/ZUDUREDGUN/ZUDUREDGUN.TXT",
                                 "WEAPONS/OTASSIEXPLOSION/OTASSIEXPLOSION.TXT",
                                 "ANIMATION/QUIN.ZIP",
                                 "ANIMATION/SKRAG.ZIP",
                                 "ANIMATION/ZUDURED.ZIP",
                                 "ANIMATION/BLUEZOROR.ZIP",
                                 "ANIMATION/VOVUDEDO.ZIP",
                                 "ANIMATION/AGENTIK.STXT",
                                 "LEVELS/DEMO/ANIMMANAGERCONFIG.STXT",
                                 "LEVELS/DEMO/INCIDENTALPROTOTYPES.BIN",
                                 "LEVELS/DEMO/INCIDENTALSCENE.TDB",
                                 "LEVELS/DEMO/INCIDENTAL.TMD",
                                 "SOUNDLST.TXT",
                                 "LEVELS/DEMO/ENVIRONMENT.TDB",
                                 "LEVELS/DEMO/ENVIRONMENT.TMD",
                                 "LEVELS/DEMO/DEMO_FX.ZIP",
                                 "HUD_BITS/HUDSTUFF/NEWHUD3.BTF"};
    // Where the middle's 16 bytes fall in a comment, a label (not compared), a picture's pixels or an
    // array of vertex floats, the file still reads as whole: those are damaged the other three ways.
    const char* const middleUnseen[] = {"WEAPONS/ZUDUREDGUN/ZUDUREDGUN.TXT", "LEVELS/DEMO/ENVIRONMENT.TDB",
                                        "LEVELS/DEMO/INCIDENTALPROTOTYPES.BIN",
                                        "HUD_BITS/HUDSTUFF/NEWHUD3.BTF"};
    std::vector<DamagedRun> runs;
    for (const char* file : files)
        for (Damage damage : {Damage::Truncated, Damage::Middle, Damage::Empty, Damage::Missing})
        {
            const auto unseen = [file](const char* other) { return std::strcmp(file, other) == 0; };
            if (damage == Damage::Middle &&
                std::any_of(std::begin(middleUnseen), std::end(middleUnseen), unseen))
                continue;
            runs.push_back({file, damage, -1, std::string()});
        }
    const fs::path clean = ShortLevelDisc();
    std::string cleanTrace;
    ASSERT_EQ(RunProgram(QuickPickScript(), cleanTrace, clean), 0) << cleanTrace;
    RunOnDamagedCopies(clean, runs);
    ExpectEachDamageNamed(runs, cleanTrace);
}

// A Skrag placed near the end of the run's walk reaches the player and leaps: its leap runs from the
// crouch (state 1) through the arc, the bounce and the hop back to rest (state 0), where its body stands
// on the floor, well beyond where it left the ground.
TEST_F(shMainTest, ASkragNearThePlayerLeapsAndLandsOnTheFloor)
{
    // The first leap lands at step 248: the level ends a little after it.
    const fs::path disc = ShortLevelDisc(320);
    const fs::path placements = disc / "ORV2" / "LEVELS" / "DEMO" / "CREATURE_DEMO.TDB";
    {
        std::stringstream in;
        in << std::ifstream(placements).rdbuf();
        std::string text = in.str();
        const std::string far = "NotDefault -34 26 0";
        const size_t at = text.find(far);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, far.size(), "NotDefault -4 8 0");
        WriteFile(placements, text);
    }
    std::string trace;
    ASSERT_EQ(RunProgram(RunScript(), trace, disc), 0) << trace;
    EXPECT_TRUE(InOrder(trace, {"ovCreatureSkrag -- (Marrow ID: 13) charges from (-4.000, 8.000, 0.000)",
                                "ovAttackVivizoreLeap -- (Marrow ID: 13) state 1 at (",
                                "ovCreatureSkrag -- (Marrow ID: 13) leaps from (",
                                "ovAttackVivizoreLeap -- (Marrow ID: 13) state 0 at ("}))
        << trace;
    const std::string starts = "ovAttackVivizoreLeap -- (Marrow ID: 13) state 1 at (";
    const std::string ends = "ovAttackVivizoreLeap -- (Marrow ID: 13) state 0 at (";
    const size_t startAt = trace.find(starts);
    const size_t endAt = trace.find(ends, startAt);
    ASSERT_NE(startAt, std::string::npos) << trace;
    ASSERT_NE(endAt, std::string::npos) << trace;
    float from[3] = {};
    float to[3] = {};
    float above = -1.0f;
    ASSERT_EQ(std::sscanf(trace.c_str() + startAt + starts.size(), "%f, %f, %f)", &from[0], &from[1], &from[2]), 3);
    ASSERT_EQ(std::sscanf(trace.c_str() + endAt + ends.size(), "%f, %f, %f), %f above the ground", &to[0], &to[1],
                          &to[2], &above),
              4);
    EXPECT_NEAR(from[2], 0.0f, 0.01f);
    EXPECT_NEAR(to[2], 0.0f, 0.01f) << "on the demo's floor";
    EXPECT_NEAR(above, 0.0f, 0.01f);
    EXPECT_GT(std::hypot(to[0] - from[0], to[1] - from[1]), 3.0f) << "carried forwards by the arc and the hop";
}

// The reactor core arena as ./test plays it: its pad script picks the "Zivuvod" section, which plays the
// arena as sub-level 12. The trigger at the player's start runs the opening cut-scene (the fat brother
// fires down, the short brother starts his fight); the player shoots the short brother on the upper deck
// to his death, which wakes the tall one below, then fires down at the tall brother until he dies too.
// Each brother's health only falls, each death raises its event once, and the player lives through it.
// Under the sanitizers the first 300 steps, to the short brother's first volley.
TEST_F(shMainTest, TheZivuvodScriptFightsTheShortAndTallBrothersToTheirDeaths)
{
    const bool sanitized = c_sanitizedBuild;
    const fs::path disc = ArenaDisc("Zivuvod", 950, 300);
    const fs::path pad = ArenaPad("zivuvod");
    std::string trace;
    const fs::path mix = m_top / "mix.wav";
    ASSERT_EQ(RunProgram("script:" + pad.string(), trace, disc, "ORV_AUDIO_WAV='" + mix.string() + "'"), 0)
        << trace;
    const std::vector<std::string> fight = {
        "page \"orv.ini\", section \"Zivuvod\"",
        "ovCutSceneSystem -- Loading Script:  \"levels/zivuvod/zivuvod.cs\"",
        "ovTriggerCreature -- (Marrow ID: 5) fires \"ZivuvodFight\"",
        "ovActorZivuvodFat -- step 2: \"ShootAt\" attack 0 at (2.92, -2.19, 4.00)",
        "ovActorWeapon -- (Marrow ID: 4) fires BlueRiduriLaser",
        "ovCreatureZivuvodShort -- step 25: \"Fight\"",
        "ovActorWeapon -- (Marrow ID: 2) fires ZivuvodShortGun",
        "ovCreatureZivuvodShort -- step ",
        "health 0.0 of 50.0",
        "ovCreatureZivuvodShort -- step 402: dead, \"CoreDownLiftEvent\"",
        "ovCutSceneSystem -- step 402: a cut-scene starts",
        "ovCreatureZivuvodTall -- step 402: wakes",
        "ovCutSceneSystem -- step 441: a cut-scene ends",
        "ovCreatureZivuvodTall -- step 935: dead, \"StartMutationEvent\""};
    EXPECT_TRUE(InOrder(trace, sanitized ? FirstOf(fight, 7) : fight)) << trace;
    if (sanitized)
    {
        EXPECT_EQ(trace.find("the player has health 0.000"), std::string::npos);
        EXPECT_NE(trace.find("2 lives"), std::string::npos);
        return;
    }
    for (const char* event : {"CoreDownLiftEvent", "StartMutationEvent"})
    {
        size_t count = 0;
        for (size_t at = trace.find(event); at != std::string::npos; at = trace.find(event, at + 1))
            ++count;
        EXPECT_EQ(count, 1u) << event;
    }
    // Each brother's health as it falls: 50 down to 0 in steps of the player's bolt.
    for (const std::string brother : {"ovCreatureZivuvodShort -- step ", "ovCreatureZivuvodTall -- step "})
    {
        float last = 1e9f;
        int falls = 0;
        for (size_t at = trace.find(brother); at != std::string::npos; at = trace.find(brother, at + 1))
        {
            const size_t health = trace.find(": health ", at);
            if (health == std::string::npos || health > trace.find('\n', at))
                continue;
            const float h = std::strtof(trace.c_str() + health + 9, nullptr);
            EXPECT_LT(h, last) << trace.substr(at, 80);
            last = h;
            ++falls;
        }
        EXPECT_EQ(last, 0.0f) << brother;
        EXPECT_EQ(falls, 6) << brother;
    }
    // The tall brother stood on the lower deck and was hit there.
    EXPECT_NE(trace.find("the ovCreatureZivuvodTall (Marrow ID: 3) with health 40.0 stands at (0.04, -16.85, -9.10)"),
              std::string::npos);
    EXPECT_EQ(trace.find("the player has health 0.000"), std::string::npos);
    EXPECT_NE(trace.find("2 lives"), std::string::npos);

    // Step N is shown and heard at refresh P + 2 (N - S): P the pad's first press of fire in the arena,
    // S the step of the player's first shot.
    const std::string fires = "ovPlayerCreature -- (Marrow ID: 1) fires weapon 0 at level ";
    const size_t fired = trace.find(fires);
    ASSERT_NE(fired, std::string::npos);
    int level = 0;
    int shotStep = 0;
    ASSERT_EQ(std::sscanf(trace.c_str() + fired + fires.size(), "%d in step %d", &level, &shotStep), 2);
    const std::vector<int> presses = LevelFirePresses(pad);
    const int press = presses.empty() ? -1 : presses.front();
    ASSERT_GT(press, 0);
    const std::string volley = "ovActorWeapon -- (Marrow ID: 2) fires ZivuvodShortGun in step ";
    const size_t volleyAt = trace.find(volley);
    ASSERT_NE(volleyAt, std::string::npos);
    const int volleyStep = std::atoi(trace.c_str() + volleyAt + volley.size());
    const int volleyRefresh = press + 2 * (volleyStep - shotStep);

    // The volleys' outer shots trail violet (their trail and rings' pictures): none before the first
    // volley, a long violet streak in the captures of a volley fired up from the lower deck over the pit.
    std::vector<uint32_t> pixels(1024 * 1024);
    int before = 0;
    int streaks = 0;
    for (int refresh = 400; refresh <= 2300; refresh += 10)
    {
        char capture[32];
        std::snprintf(capture, sizeof(capture), "frame%06d.png", refresh);
        int width = 0;
        int height = 0;
        if (!host::ReadPng((m_top / "capture" / capture).c_str(), pixels.data(), pixels.size(), width, height))
            continue;
        int violet = 0;
        for (int y = height / 4; y < height * 7 / 10; ++y)
            for (int x = 0; x < width; ++x)
            {
                const uint32_t p = pixels[static_cast<size_t>(y * width + x)];
                const int r = static_cast<int>(p & 0xFF);
                const int g = static_cast<int>((p >> 8) & 0xFF);
                const int b = static_cast<int>((p >> 16) & 0xFF);
                violet += r > g + 25 && b > r + 10 && b > 120 ? 1 : 0;
            }
        if (refresh < volleyRefresh)
            before = std::max(before, violet);
        else
            streaks += violet >= 500 ? 1 : 0;
    }
    EXPECT_LE(before, 50);
    EXPECT_GE(streaks, 1);

    // The mix: the short gun's sustain (a 660 Hz sawtooth, a loop while a shot flies) loud in the first
    // volley's flight, a hundred times what the opening steps hold at its pitch.
    unsigned long long refreshes = 0;
    double seconds = 0.0;
    ASSERT_TRUE(DisplayedTime(trace, refreshes, seconds)) << trace;
    const double refreshRate = static_cast<double>(refreshes) / seconds;
    const std::vector<int16_t> samples = MixSamples(mix);
    const auto power = [&](int fromStep, int toStep, double hertz)
    {
        const auto sampleOf = [&](int step)
        { return static_cast<size_t>((press + 2.0 * (step - shotStep)) / refreshRate * 48000.0); };
        return MixPower(samples, sampleOf(fromStep), sampleOf(toStep), hertz);
    };
    const double opening = power(30, 200, 660.0);
    EXPECT_GT(power(volleyStep, volleyStep + 30, 660.0), 100.0 * opening) << opening;

    // The brothers' shoe footsteps (noise about 1800 Hz, a tenth of a second) are heard as they run: over
    // the short brother's run before the player's first shot, the tenth of a second from each footstep
    // holds several times the power at that pitch of the tenth before it.
    {
        const std::string footstep = "ovMoveZivuvod -- step ";
        std::vector<double> after;
        std::vector<double> before;
        for (size_t at = trace.find(footstep); at != std::string::npos; at = trace.find(footstep, at + 1))
        {
            int step = 0;
            int sound = 0;
            ASSERT_EQ(
                std::sscanf(trace.c_str() + at + footstep.size(), "%d: footstep sound %d", &step, &sound), 2);
            EXPECT_EQ(sound, ovSoundList::Alien_Shoe_Step);
            if (step >= shotStep)
                break;
            after.push_back(power(step, step + 3, 1800.0));
            before.push_back(power(step - 5, step - 2, 1800.0));
        }
        ASSERT_GE(after.size(), 8u);
        std::sort(after.begin(), after.end());
        std::sort(before.begin(), before.end());
        EXPECT_GT(after[after.size() / 2], 4.0 * before[before.size() / 2] + 100.0)
            << before[before.size() / 2];
    }

    // The fat brother's laser, fired down across the pit in the opening, shows blue in the captures where
    // the trace puts it, and the capture before his shot shows nothing there.
    {
        const std::string shows = ": a laser at (";
        struct Point
        {
            float x, y;
            unsigned long long refresh;
        };
        std::vector<Point> points;
        for (size_t at = trace.find(shows); at != std::string::npos; at = trace.find(shows, at + 1))
        {
            Point p{};
            ASSERT_EQ(std::sscanf(trace.c_str() + at + shows.size(),
                                  "%*f, %*f, %*f) shows at (%f, %f) in refresh %llu", &p.x, &p.y, &p.refresh),
                      3);
            if (p.x >= 4.0f && p.y >= 4.0f && p.x < 508.0f && p.y < 508.0f)
                points.push_back(p);
        }
        ASSERT_GE(points.size(), 4u) << trace.substr(0, 6000);
        std::vector<uint32_t> frame(1024 * 1024);
        int width = 0;
        int height = 0;
        const auto blueNear = [&](const Point& p)
        {
            bool found = false;
            for (int dy = -4; dy <= 4; ++dy)
                for (int dx = -4; dx <= 4; ++dx)
                {
                    const uint32_t c = frame[static_cast<size_t>((static_cast<int>(p.y) + dy) * width +
                                                                 static_cast<int>(p.x) + dx)];
                    const int r = static_cast<int>(c & 0xFF);
                    const int g = static_cast<int>((c >> 8) & 0xFF);
                    const int b = static_cast<int>((c >> 16) & 0xFF);
                    found = found || (b >= r + 25 && b >= 50 && b >= g);
                }
            return found;
        };
        int shown = 0;
        for (const Point& p : points)
            shown += CaptureShowing(p.refresh, frame, width, height) && blueNear(p) ? 1 : 0;
        EXPECT_GE(shown, 2) << "of " << points.size();
        ASSERT_TRUE(CaptureShowing(points.front().refresh - 12, frame, width, height));
        for (const Point& p : points)
            EXPECT_FALSE(blueNear(p)) << p.x << ", " << p.y;
    }

    // The tall brother, woken by the short one's death, is seen from over the pit in the cut-scene it
    // starts: his skin's blue round his chest's traced point in the captures of the shot, as he runs off
    // along the lower deck.
    {
        const std::string chest = "ovLevelManager -- step ";
        const std::string shows = ": the ovCreatureZivuvodTall's first target point shows at (";
        std::vector<uint32_t> frame(1024 * 1024);
        int width = 0;
        int height = 0;
        int seen = 0;
        int shown = 0;
        for (size_t at = trace.find(shows); at != std::string::npos; at = trace.find(shows, at + 1))
        {
            const size_t line = trace.rfind(chest, at);
            int step = 0;
            float x = 0.0f;
            float y = 0.0f;
            unsigned long long refresh = 0;
            ASSERT_EQ(std::sscanf(trace.c_str() + line + chest.size(), "%d", &step), 1);
            ASSERT_EQ(std::sscanf(trace.c_str() + at + shows.size(), "%f, %f) in refresh %llu", &x, &y, &refresh), 3);
            if (step <= 402 || step >= 441 || x < 8.0f || y < 8.0f || x >= 504.0f || y >= 504.0f ||
                !CaptureShowing(refresh, frame, width, height))
                continue;
            ++seen;
            int skin = 0;
            for (int dy = -8; dy <= 8; ++dy)
                for (int dx = -8; dx <= 8; ++dx)
                {
                    const uint32_t c = frame[static_cast<size_t>((static_cast<int>(y) + dy) * width +
                                                                 static_cast<int>(x) + dx)];
                    const int r = static_cast<int>(c & 0xFF);
                    const int g = static_cast<int>((c >> 8) & 0xFF);
                    const int b = static_cast<int>((c >> 16) & 0xFF);
                    skin += std::abs(r - 90) + std::abs(g - 110) + std::abs(b - 150) < 90 ? 1 : 0;
                }
            shown += skin >= 40 ? 1 : 0;
        }
        EXPECT_GE(shown, 3) << "of " << seen << " captures with him in view";
    }
}

// The reactor core arena held from the core's edge: its second pad script picks the "Zivuvod" section too,
// but the player steps to the upper deck's inner edge in segment 5 and holds his ground there. The short
// brother's runs then meet his logic zones for that segment: zone 10 and zone 6 tumble him out of his run,
// turn him to the player, leap him aside to attack and leap him back before he runs off (the first leap
// left, the second right first), and zone 1 runs him to its jump point and leaps him left and right
// about it with an attack between. Each leap carries him sideways, each attack fires the short gun, and
// the player lives to the end. Under the sanitizers the first 300 steps, to zone 10's attack.
TEST_F(shMainTest, TheShortZivuvodBrotherTumblesAndLeapsThroughHisZonesAsThePlayerHoldsTheCoreEdge)
{
    const bool sanitized = c_sanitizedBuild;
    const fs::path disc = ArenaDisc("Zivuvod", 950, 300);
    std::string trace;
    ASSERT_EQ(RunProgram("script:" + ArenaPad("zivuvodzones").string(), trace, disc), 0) << trace;
    const std::string zone = "ovZivuvodLogicZone -- step ";
    const std::vector<std::string> zones = {
        "page \"orv.ini\", section \"Zivuvod\"",
        "ovCreatureZivuvodShort -- step 25: \"Fight\"",
        "step 232: zone 10 at (21.10, 1.10) applies to (Marrow ID: 2) at (",
        "the player in segment 5",
        "(Marrow ID: 2) tumbles left at",
        "(Marrow ID: 2) turns to its escape at",
        "(Marrow ID: 2) leaps right at",
        "(Marrow ID: 2) attacks at",
        "(Marrow ID: 2) leaps left at",
        "(Marrow ID: 2) runs to its escape at",
        "zone 6 at (20.70, -17.60) applies to (Marrow ID: 2)",
        "(Marrow ID: 2) tumbles right at",
        "(Marrow ID: 2) turns to its escape at",
        "(Marrow ID: 2) leaps left at",
        "(Marrow ID: 2) attacks at",
        "(Marrow ID: 2) leaps right at",
        "(Marrow ID: 2) runs to its escape at",
        "zone 1 at (18.50, -20.40) applies to (Marrow ID: 2)",
        "(Marrow ID: 2) turns to its escape at",
        "(Marrow ID: 2) leaps left at",
        "(Marrow ID: 2) attacks at",
        "(Marrow ID: 2) leaps right at",
        "(Marrow ID: 2) turns to its escape at",
        "(Marrow ID: 2) leaps left at",
        "(Marrow ID: 2) attacks at"};
    EXPECT_TRUE(InOrder(trace, sanitized ? FirstOf(zones, 8) : zones)) << trace;

    // The player stood at the inner edge (16, -8) of segment 5 from step 100 on, and lived.
    const std::string stands = "ovLevelManager -- step ";
    int held = 0;
    for (size_t at = trace.find(stands); at != std::string::npos; at = trace.find(stands, at + 1))
    {
        int step = 0;
        float x = 0.0f;
        float y = 0.0f;
        float health = 0.0f;
        if (std::sscanf(trace.c_str() + at + stands.size(),
                        "%d: the player stands at (%f, %f, %*f) facing %*f, its body %*f, with health %f", &step, &x,
                        &y, &health) != 4)
            continue;
        EXPECT_GT(health, 0.0f) << "step " << step;
        if (step < 100)
            continue;
        EXPECT_LT(std::hypot(x - 16.0f, y + 8.0f), 0.5f) << "step " << step;
        ++held;
    }
    EXPECT_GE(held, sanitized ? 30 : 160);

    // Each leap moves him sideways from where it starts to where the zone's next move finds him, and each
    // attack fires the short gun within a second.
    struct Move
    {
        int step;
        std::string what;
        float x, y;
    };
    std::vector<Move> moves;
    for (size_t at = trace.find(zone); at != std::string::npos; at = trace.find(zone, at + 1))
    {
        const size_t end = trace.find('\n', at);
        const std::string line = trace.substr(at + zone.size(), end - at - zone.size());
        const size_t by = line.find("(Marrow ID: 2) ");
        const size_t from = line.rfind(" at (");
        Move move{};
        if (by == std::string::npos || from == std::string::npos || line.find("applies") != std::string::npos)
            continue;
        move.step = std::atoi(line.c_str());
        move.what = line.substr(by + 15, from - by - 15);
        ASSERT_EQ(std::sscanf(line.c_str() + from + 5, "%f, %f", &move.x, &move.y), 2) << line;
        moves.push_back(move);
    }
    const std::string volley = "ovActorWeapon -- (Marrow ID: 2) fires ZivuvodShortGun in step ";
    int leaps = 0;
    int attacks = 0;
    for (size_t i = 0; i + 1 < moves.size(); ++i)
    {
        const Move& m = moves[i];
        if (m.what.rfind("leaps", 0) == 0)
        {
            EXPECT_GT(std::hypot(moves[i + 1].x - m.x, moves[i + 1].y - m.y), 1.0f) << m.what << " in step " << m.step;
            ++leaps;
        }
        if (m.what == "attacks")
        {
            bool fired = false;
            for (size_t at = trace.find(volley); at != std::string::npos && !fired; at = trace.find(volley, at + 1))
            {
                const int step = std::atoi(trace.c_str() + at + volley.size());
                fired = step >= m.step && step < m.step + 30;
            }
            EXPECT_TRUE(fired) << "the attack in step " << m.step;
            ++attacks;
        }
    }
    EXPECT_GE(leaps, sanitized ? 1 : 7);
    EXPECT_GE(attacks, sanitized ? 0 : 3);
}

// The Mutant's tunnel arena as ./test plays it: its pad script picks the "Mutant" section, which plays the
// arena as sub-level 13, and fires down the tunnel at the Mutant's head until its death event. The trace
// names its seven stages in order, the modes its stages start (eye rays, spits, the dual zap and
// get-him), the left tank the player turns to blow up and the pain the Mutant crawling past it starts,
// the two Skrags get-him sends from the spawner its placement links, which the player turns to and
// kills, and the event once; the player lives through the fight. Under the sanitizers the first 300
// steps, to stage one's first eye rays.
TEST_F(shMainTest, TheMutantScriptFightsTheMutantToItsDeathEvent)
{
    const bool sanitized = c_sanitizedBuild;
    const int steps = sanitized ? 300 : 3000;
    const fs::path disc = ArenaDisc("Mutant", 3000, 300);
    const fs::path pad = ArenaPad("mutant");
    std::string trace;
    const fs::path mix = m_top / "mix.wav";
    ASSERT_EQ(RunProgram("script:" + pad.string(), trace, disc, "ORV_AUDIO_WAV='" + mix.string() + "'"), 0)
        << trace;
    const std::vector<std::string> fight = {"page \"orv.ini\", section \"Mutant\"",
                                            "ovActorMutant -- stage RevealMode, step 0,",
                                            "ovActorMutant -- stage StageOne,",
                                            "ovActorMutant -- mode ZappyMode,",
                                            "ovActorMutant -- stage OneToTwoMode,",
                                            "ovActorMutant -- the left tank blows up in step ",
                                            "ovActorMutant -- mode RightPainMode,",
                                            "ovActorMutant -- stage StageTwo,",
                                            "ovActorMutant -- mode FullZappyMode,",
                                            "ovActorMutant -- mode SpittyMode,",
                                            "ovActorMutant -- stage TwoToThreeMode,",
                                            "ovActorMutant -- stage StageThree,",
                                            "ovActorMutant -- mode FullDualZappyMode,",
                                            "ovActorMutant -- mode GetHimMode,",
                                            "takes \"ovActorSkrag\" from the pool",
                                            "takes \"ovActorSkrag\" from the pool",
                                            "ovCreatureSkrag -- (Marrow ID: ",
                                            "ovCreatureAi2 -- (Marrow ID: ",
                                            "ovCreatureAi2 -- (Marrow ID: ",
                                            "ovActorMutant -- stage StageDead,",
                                            "ovActorMutant -- MutantDeathEvent in step "};
    EXPECT_TRUE(InOrder(trace, sanitized ? FirstOf(fight, 4) : fight)) << trace;
    const auto count = [&](const std::string& text) { return Occurrences(trace, text); };
    // The spawner is in play from the start, before its links are read: its line names them once read.
    EXPECT_EQ(count("ovCreatureSpawner -- (Marrow ID: 3) in play with "), 1u);
    EXPECT_EQ(count("ovCreatureSpawner -- (Marrow ID: 3) in play with 4 links\n"), 1u);
    if (!sanitized)
    {
        EXPECT_EQ(count("MutantDeathEvent"), 1u);
        // One blown tank, one pain, however many steps the body takes to crawl past it.
        EXPECT_EQ(count("ovActorMutant -- mode RightPainMode,"), 1u);
        // Get-him sends two of the linked spawner's Skrags, no more, and both die.
        EXPECT_EQ(count("takes \"ovActorSkrag\" from the pool"), 2u);
        EXPECT_EQ(count("returns \"ovActorSkrag\" to the pool"), 2u);
    }
    // The head's health only falls from stage to stage, and the player is never killed.
    float last = 1e9f;
    const std::string stage = "ovActorMutant -- stage ";
    for (size_t at = trace.find(stage); at != std::string::npos; at = trace.find(stage, at + 1))
    {
        const size_t health = trace.find(", health ", at);
        ASSERT_NE(health, std::string::npos);
        const float h = std::strtof(trace.c_str() + health + 9, nullptr);
        EXPECT_LE(h, last) << trace.substr(at, 80);
        last = h;
    }
    if (!sanitized)
    {
        EXPECT_FLOAT_EQ(last, 0.01f);
    }
    const std::string stands = ": the player stands at (";
    int places = 0;
    for (size_t at = trace.find(stands); at != std::string::npos; at = trace.find(stands, at + 1), ++places)
    {
        const size_t health = trace.find("with health ", at);
        ASSERT_NE(health, std::string::npos);
        EXPECT_GT(std::strtof(trace.c_str() + health + 12, nullptr), 0.0f) << trace.substr(at, 120);
    }
    EXPECT_EQ(places, steps / 5) << "a place every fifth step to the section's exit";
    if (sanitized)
        return;

    // The Mutant's body, a solid block of its lit skin in the upper part of the picture, shows down the
    // tunnel in most captures of the fight (get-him takes it away for a while). Its lights colour it by its
    // health: green (the skin's texel, 70 150 60, under the green light) in the first captures, turned to
    // red with its health by the end. Below it the tunnel's bed keeps its own grey texels: none of the
    // Mutant's coloured cells show on the floor beside the player.
    std::vector<uint32_t> pixels(1024 * 1024);
    int captures = 0;
    int showing = 0;
    std::vector<uint32_t> skins; // the commonest skin colour of each capture showing the body
    int colouredFloor = 0;
    int floorPixels = 0;
    for (int refresh = 400; refresh <= 6300; refresh += 50)
    {
        char capture[32];
        std::snprintf(capture, sizeof(capture), "frame%06d.png", refresh);
        int width = 0;
        int height = 0;
        if (!host::ReadPng((m_top / "capture" / capture).c_str(), pixels.data(), pixels.size(), width, height))
            continue;
        ++captures;
        const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; };
        // Skin under any of its lights: blue well under red and green, green not far under red.
        const auto skin = [](uint32_t p)
        {
            const int r = static_cast<int>(p & 0xFF);
            const int g = static_cast<int>((p >> 8) & 0xFF);
            const int b = static_cast<int>((p >> 16) & 0xFF);
            return std::max(r, g) < 180 && 2 * b < std::max(r, g) && 10 * g >= 6 * r;
        };
        std::map<uint32_t, int> blocks;
        for (int y0 = 0; y0 + 16 <= height * 6 / 10; y0 += 8)
            for (int x0 = 0; x0 + 16 <= width; x0 += 8)
            {
                const uint32_t first = at(x0, y0) & 0xFFFFFF;
                bool solid = skin(first);
                for (int y = y0; solid && y < y0 + 16; ++y)
                    for (int x = x0; solid && x < x0 + 16; ++x)
                        solid = (at(x, y) & 0xFFFFFF) == first;
                if (solid)
                    ++blocks[first];
            }
        if (!blocks.empty())
        {
            ++showing;
            skins.push_back(std::max_element(blocks.begin(), blocks.end(), [](const auto& a, const auto& b)
                                              { return a.second < b.second; })->first);
        }
        if (refresh > 1000)
            continue;
        // Stage one's floor either side of the eye ray's path, ahead of the player.
        for (int y = height * 45 / 100; y < height * 6 / 10; ++y)
            for (int x = width / 10; x < width * 9 / 10; ++x)
            {
                if (x > width * 35 / 100 && x < width * 65 / 100)
                    continue;
                const uint32_t p = at(x, y);
                const int r = static_cast<int>(p & 0xFF);
                const int g = static_cast<int>((p >> 8) & 0xFF);
                const int b = static_cast<int>((p >> 16) & 0xFF);
                ++floorPixels;
                colouredFloor += std::max({r, g, b}) - std::min({r, g, b}) > 40 ? 1 : 0;
            }
    }
    EXPECT_GE(captures, 90);
    EXPECT_GE(showing * 2, captures) << showing << " of " << captures << " captures show the Mutant's body";
    EXPECT_GT(floorPixels, 0);
    EXPECT_LT(colouredFloor * 100, floorPixels) << colouredFloor << " of " << floorPixels << " floor pixels coloured";
    ASSERT_GE(skins.size(), 10u);
    for (size_t i = 0; i < 3; ++i)
    {
        const int r = static_cast<int>(skins[i] & 0xFF);
        const int g = static_cast<int>((skins[i] >> 8) & 0xFF);
        EXPECT_GT(2 * g, 3 * r) << "green at first: " << std::hex << skins[i];
    }
    for (size_t i = skins.size() - 3; i < skins.size(); ++i)
    {
        const int r = static_cast<int>(skins[i] & 0xFF);
        const int g = static_cast<int>((skins[i] >> 8) & 0xFF);
        EXPECT_GT(r, g) << "red by the end: " << std::hex << skins[i];
    }

    // The mix: the machine's hum (a 55 Hz sawtooth) from the reveal's step 91 on, re-tuned to 0.9 of it
    // in stage one, and the crawl's thumps (a sine falling from 70 to 40 Hz) twice a crawl cycle there;
    // before the machine starts neither is heard. Step S is heard from the refresh of the first press of
    // fire (P, its shot in step F) plus 2 (S - F), at the display rate; the mix is read a window at a time.
    unsigned long long refreshes = 0;
    double seconds = 0.0;
    ASSERT_TRUE(DisplayedTime(trace, refreshes, seconds)) << trace;
    const std::string fires = "ovPlayerCreature -- (Marrow ID: 1) fires weapon 0 at level ";
    const size_t fired = trace.find(fires);
    ASSERT_NE(fired, std::string::npos);
    int level = 0;
    int shotStep = 0;
    ASSERT_EQ(std::sscanf(trace.c_str() + fired + fires.size(), "%d in step %d", &level, &shotStep), 2);
    const double refreshRate = static_cast<double>(refreshes) / seconds;
    const auto timeOf = [&](int step) { return (400.0 + 2.0 * (step - shotStep)) / refreshRate; };
    std::ifstream wav(mix, std::ios::binary);
    char header[44] = {};
    ASSERT_TRUE(wav.read(header, sizeof(header)));
    ASSERT_EQ(std::string(header + 36, 4), "data");
    // The mono mix (left and right averaged) from step to step.
    const auto window = [&](int from, int to)
    {
        const size_t first = static_cast<size_t>(timeOf(from) * 48000.0);
        const size_t last = static_cast<size_t>(timeOf(to) * 48000.0);
        std::vector<int16_t> stereo(2 * (last - first));
        wav.clear();
        wav.seekg(static_cast<std::streamoff>(sizeof(header) + 4 * first));
        wav.read(reinterpret_cast<char*>(stereo.data()), static_cast<std::streamsize>(2 * stereo.size()));
        std::vector<double> mono(stereo.size() / 2);
        for (size_t i = 0; i < mono.size(); ++i)
            mono[i] = 0.5 * (stereo[2 * i] + stereo[2 * i + 1]);
        return mono;
    };
    // The power of the frequency over the samples (Goertzel).
    const auto power = &FrequencyPower;
    const std::vector<double> before = window(20, 85);
    const std::vector<double> reveal = window(100, 160);
    const std::vector<double> stageOne = window(200, 300);
    const double quiet55 = power(before.data(), before.size(), 55.0);
    const double quiet49 = power(before.data(), before.size(), 49.5);
    EXPECT_GT(power(reveal.data(), reveal.size(), 55.0), 30.0 * quiet55) << quiet55;
    EXPECT_GT(power(stageOne.data(), stageOne.size(), 49.5), 30.0 * quiet49) << quiet49;
    // Thumps: bursts at 66 Hz in tenths of a second a twentieth apart, a hundred times the loudest before.
    const size_t frame = 4800;
    double loudestBefore = 0.0;
    for (size_t at = 0; at + frame <= before.size(); at += frame / 2)
        loudestBefore = std::max(loudestBefore, power(before.data() + at, frame, 66.0));
    int thumps = 0;
    bool inThump = false;
    for (size_t at = 0; at + frame <= stageOne.size(); at += frame / 2)
    {
        const double p = power(stageOne.data() + at, frame, 66.0);
        if (!inThump && p > 100.0 * loudestBefore)
            ++thumps;
        inThump = p > 100.0 * loudestBefore || (inThump && p > 10.0 * loudestBefore);
    }
    // 100 steps of stage one are 4 s of the tunnel at 10 a second, about two and a half crawl cycles.
    EXPECT_GE(thumps, 4) << loudestBefore;
    EXPECT_LE(thumps, 7) << loudestBefore;
}

// The Dezev's arena as ./test plays it: its pad script picks the "Dezev" section, which plays the arena as
// sub-level 22, and fires ahead at the Dezev, locked on to it, until its death event. The trace names the
// intro's four calls before the first attack, the cloak shown then gone in it, a whole rotation of laser
// parallel, sideways pattern and attack one with their special commands, each projectile kind fired and
// hitting the player, both healths falling by each traced hit, one death event and then the death scene's
// calls; the captures show the caronas' white and pink, the green bolts' green trails, the fire balls'
// orange and their shockwaves bursting where they hit the floor, the cage beams' blue at their wrists while
// the parallel laser's beams are on, the guns' shots sweeping then, and the boss health bar shortened by the
// hits. Under the sanitizers the first 300 steps, through the intro to the first attack.
class shDezevArenaTest : public shMainTest
{
protected:
    // The capture showing what the trace gives of its step (a step's screen points are those of the frame
    // displayed last, whose refresh the trace names every fifth step), the capture nearest to it; false
    // when there is none.
    bool ReadFrame(const std::string& trace, int step, std::vector<uint32_t>& pixels, int& width, int& height) const
    {
        return ReadCapture(trace, step, 5, pixels, width, height);
    }

    // The capture last taken by the refresh that many refreshes after the step's (captures are every tenth).
    bool ReadCapture(const std::string& trace, int step, int refreshes, std::vector<uint32_t>& pixels, int& width,
                     int& height) const
    {
        const std::string text = "ovLevelManager -- step " + std::to_string(step / 5 * 5) +
                                 ": the Dezev's points show in refresh ";
        const size_t at = trace.find(text);
        if (at == std::string::npos)
            return false;
        const int refresh = (std::atoi(trace.c_str() + at + text.size()) + 2 * (step % 5) + refreshes) / 10 * 10;
        char name[32];
        std::snprintf(name, sizeof(name), "frame%06d.png", refresh);
        pixels.assign(1024 * 1024, 0u);
        return fs::exists(m_top / "capture" / name) &&
               host::ReadPng((m_top / "capture" / name).c_str(), pixels.data(), pixels.size(), width, height);
    }

    // The pixels within the radius of the point that the test picks.
    template <typename Pick>
    static int CountNear(const std::vector<uint32_t>& pixels, int width, int height, float px, float py, int radius,
                         Pick pick)
    {
        int found = 0;
        for (int y = static_cast<int>(py) - radius; y <= static_cast<int>(py) + radius; ++y)
            for (int x = static_cast<int>(px) - radius; x <= static_cast<int>(px) + radius; ++x)
            {
                if (x < 0 || y < 0 || x >= width || y >= height ||
                    (x - px) * (x - px) + (y - py) * (y - py) > static_cast<float>(radius * radius))
                    continue;
                const uint32_t p = pixels[static_cast<size_t>(y * width + x)];
                found += pick(static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                              static_cast<int>((p >> 16) & 0xFF))
                             ? 1
                             : 0;
            }
        return found;
    }

    // Each traced screen point of the text ("... step N: <text> at (x, y, z) shows at (sx, sy)"), on screen.
    struct ScreenPoint
    {
        int step;
        float x;
        float y;
    };
    static std::vector<ScreenPoint> ScreenPoints(const std::string& trace, const std::string& text)
    {
        std::vector<ScreenPoint> points;
        for (size_t at = trace.find(text); at != std::string::npos; at = trace.find(text, at + 1))
        {
            const size_t line = trace.rfind('\n', at) + 1;
            const size_t shows = trace.find(" shows at (", at);
            const size_t end = trace.find('\n', at);
            ScreenPoint point{};
            if (shows == std::string::npos || shows > end ||
                std::sscanf(trace.c_str() + line, "ovLevelManager -- step %d:", &point.step) != 1 ||
                std::sscanf(trace.c_str() + shows, " shows at (%f, %f)", &point.x, &point.y) != 2)
                continue;
            if (point.x >= 20.0f && point.y >= 20.0f && point.x < 490.0f && point.y < 490.0f)
                points.push_back(point);
        }
        return points;
    }
};

TEST_F(shDezevArenaTest, TheScriptFightsTheDezevThroughARotationToItsDeathScene)
{
    const bool sanitized = c_sanitizedBuild;
    const fs::path disc = ArenaDisc("Dezev", 1200, 300);
    const fs::path pad = ArenaPad("dezev");
    std::string trace;
    ASSERT_EQ(RunProgram("script:" + pad.string(), trace, disc), 0) << trace;
    const std::string dezev = "ovCreatureDezev -- (Marrow ID: 2) ";
    const std::vector<std::string> fight = {
        "page \"orv.ini\", section \"Dezev\"",
        "ovCutSceneSystem -- Loading Script:  \"levels/manhattan/dezev/dezev.cs\"",
        "ovActorDezev -- the cut-scene calls \"BeginIntro\"",
        "ovActorDezev -- the cut-scene calls \"Uncloak\"",
        "ovActorDezev -- the cut-scene calls \"PresentArms\"",
        "ovActorDezev -- the cut-scene calls \"EndCutscene\"",
        dezev + "starts laser parallel, special command 0",
        dezev + "starts special command 0",
        dezev + "ends special command 0",
        dezev + "ends laser parallel, special command 0",
        dezev + "starts sideways pattern, special command 3",
        dezev + "starts special command 3",
        dezev + "ends special command 3",
        dezev + "ends sideways pattern, special command 3",
        dezev + "starts attack one, special command 4",
        dezev + "starts special command 4",
        dezev + "ends special command 4",
        dezev + "ends attack one, special command 4",
        "ovActorDezev -- \"DezevDeadEvent\" in step ",
        "ovActorDezev -- the cut-scene calls \"BeginDeath\"",
        "ovActorDezev -- the cut-scene calls \"Die\"",
        "ovActorDezev -- the cut-scene calls \"Recover\"",
        "ovActorDezev -- the cut-scene calls \"Point\"",
        "ovActorDezev -- the cut-scene calls \"Unpoint\"",
        "ovActorDezev -- the cut-scene calls \"Talk\"",
        "ovActorDezev -- the cut-scene calls \"Slump\""};
    EXPECT_TRUE(InOrder(trace, sanitized ? FirstOf(fight, 7) : fight)) << trace;
    // Nothing attacks before the intro's end.
    EXPECT_LT(trace.find("\"EndCutscene\""), trace.find(dezev + "starts"));
    // The cloak shows from the intro's start, through the uncloaking, and is gone before the intro ends (the
    // intro's frames are faded to black: the trace tells).
    const std::string cloak = "ovActorDezev -- the cloak at ";
    EXPECT_LT(trace.find(cloak), trace.find("\"Uncloak\""));
    EXPECT_GT(trace.rfind(cloak), trace.find("\"Uncloak\""));
    EXPECT_LT(trace.rfind(cloak), trace.find("\"EndCutscene\""));
    if (sanitized)
    {
        EXPECT_EQ(trace.find("the player has health 0.000"), std::string::npos);
        return;
    }
    const auto count = [&](const std::string& text)
    {
        size_t found = 0;
        for (size_t at = trace.find(text); at != std::string::npos; at = trace.find(text, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(count("\"DezevDeadEvent\" in step"), 1u);
    EXPECT_EQ(count("the cut-scene calls \"BeginDeath\""), 1u);
    // Each kind fired and landed: the last count of each.
    for (const char* kind : {"Dezev green shots ", "Dezev carona shots ", "Dezev firey shots "})
    {
        const size_t at = trace.rfind(kind);
        ASSERT_NE(at, std::string::npos) << kind;
        int shots = 0;
        int hits = 0;
        ASSERT_EQ(std::sscanf(trace.c_str() + at + std::strlen(kind), "%d creature hits %d", &shots, &hits), 2)
            << trace.substr(at, 80);
        // The line ends with the wall hits (the fire balls' shockwaves).
        const size_t end = trace.find('\n', at);
        const int landed = std::atoi(trace.c_str() + trace.rfind(' ', end) + 1);
        EXPECT_GT(shots, 0) << kind;
        EXPECT_GT(hits + landed, 0) << kind;
    }
    // The health falls by each hit, to 0 at the death event.
    const std::string hit = "ovActorDezev -- hit for ";
    float health = 1500.0f;
    int hits = 0;
    for (size_t at = trace.find(hit); at != std::string::npos; at = trace.find(hit, at + 1), ++hits)
    {
        float points = 0.0f;
        float left = 0.0f;
        ASSERT_EQ(std::sscanf(trace.c_str() + at + hit.size(), "%f in step %*d, health %f left", &points, &left), 2);
        EXPECT_NEAR(left, std::max(0.0f, health - points), 0.05f) << trace.substr(at, 80);
        health = left;
    }
    EXPECT_GT(hits, 0);
    EXPECT_EQ(health, 0.0f);
    EXPECT_EQ(trace.find("the player has health 0.000"), std::string::npos);

    // Every kind hits the player, each hit traced where it lands, and the player's health falls by the hits
    // between two of its traced steps; it lives through the fight on its first life.
    for (const char* kind : {"Green", "Carona", "Firey"})
    {
        const std::string name = std::string("ovDezev") + kind + "Projectile -- a creature impact at ";
        EXPECT_GT(count(name), 0u) << kind;
        EXPECT_GT(count(std::string("is hit by Dezev") + kind + "Projectile of (Marrow ID: 2) for "), 0u) << kind;
    }
    // Every hit counts, the saws' in the charge too.
    std::map<int, float> hitsIn;
    const std::string playerHit = "ovPlayerCreature -- (Marrow ID: 1) is hit by ";
    for (size_t at = trace.find(playerHit); at != std::string::npos; at = trace.find(playerHit, at + 1))
    {
        float points = 0.0f;
        int step = 0;
        ASSERT_EQ(std::sscanf(trace.c_str() + at + playerHit.size(), "%*s of (Marrow ID: 2) for %f points in step %d",
                              &points, &step),
                  2)
            << trace.substr(at, 100);
        hitsIn[step] += points;
    }
    const std::string stands = ": the player stands at (";
    int lastStep = -1;
    float lastHealth = 0.0f;
    int fallen = 0;
    for (size_t at = trace.find(stands); at != std::string::npos; at = trace.find(stands, at + 1))
    {
        int step = 0;
        float health = 0.0f;
        const size_t line = trace.rfind('\n', at) + 1;
        const size_t with = trace.find("with health ", at);
        ASSERT_EQ(std::sscanf(trace.c_str() + line, "ovLevelManager -- step %d", &step), 1);
        ASSERT_EQ(std::sscanf(trace.c_str() + with, "with health %f", &health), 1);
        if (lastStep >= 0)
        {
            float taken = 0.0f;
            for (auto it = hitsIn.lower_bound(lastStep); it != hitsIn.end() && it->first < step; ++it)
                taken += it->second;
            EXPECT_NEAR(health, lastHealth - taken, 0.05f) << "from step " << lastStep << " to " << step;
            fallen += taken > 0.0f ? 1 : 0;
        }
        lastStep = step;
        lastHealth = health;
    }
    EXPECT_GT(fallen, 0);
    EXPECT_NE(trace.find("the player has health " + std::to_string(static_cast<int>(lastHealth)) + ".000 of 100.000, "
                         "2 lives"),
              std::string::npos);

    // The captures, from the first shot's step.
    const int shot = FirstShotStep(trace);
    ASSERT_GE(shot, 0);
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    // The caronas in flight: white and pink about the traced points.
    int whiteCaronas = 0;
    int pinkCaronas = 0;
    for (const ScreenPoint& carona : ScreenPoints(trace, ": a Dezev carona at "))
    {
        if (!ReadFrame(trace, carona.step, pixels, width, height))
            continue;
        const auto white = [](int r, int g, int b) { return r >= 235 && g >= 235 && b >= 235; };
        const auto pink = [](int r, int g, int b) { return r >= 200 && r - g >= 30 && b >= g; };
        whiteCaronas += CountNear(pixels, width, height, carona.x, carona.y, 12, white) >= 20 ? 1 : 0;
        pinkCaronas += CountNear(pixels, width, height, carona.x, carona.y, 12, pink) >= 20 ? 1 : 0;
    }
    EXPECT_GE(whiteCaronas, 2);
    EXPECT_GE(pinkCaronas, 1);
    // The green bolts' trails: green round many of the traced bolts (within 30 pixels, their own glow
    // at the middle left out) where the level's first frame shows none; the fire balls: orange about the
    // traced balls.
    std::vector<uint32_t> first;
    int firstWidth = 0;
    int firstHeight = 0;
    ASSERT_TRUE(ReadFrame(trace, shot + 3, first, firstWidth, firstHeight));
    // Green (trails) or orange (fire balls).
    const auto tint = [](bool greenish)
    {
        return [greenish](int r, int g, int b)
        { return greenish ? g >= 120 && g - r >= 25 && g - b >= 25 : r >= 180 && r - g >= 40 && g - b >= 20; };
    };
    const struct
    {
        const char* text;
        int inner;
        int outer;
        bool green;
    } kinds[] = {{": a Dezev green bolt at ", 8, 30, true}, {": a Dezev fire ball at ", 0, 12, false}};
    int shown[2] = {};
    int coloured[2] = {};
    for (int k = 0; k < 2; ++k)
        for (const ScreenPoint& point : ScreenPoints(trace, kinds[k].text))
        {
            if (!ReadFrame(trace, point.step, pixels, width, height))
                continue;
            ++shown[k];
            // The pixels of the tint between the two radii.
            const auto ring = [&](const std::vector<uint32_t>& frame, int w, int h)
            {
                const auto pick = tint(kinds[k].green);
                return CountNear(frame, w, h, point.x, point.y, kinds[k].outer, pick) -
                       (kinds[k].inner > 0 ? CountNear(frame, w, h, point.x, point.y, kinds[k].inner, pick) : 0);
            };
            coloured[k] += ring(pixels, width, height) >= 40 && ring(first, firstWidth, firstHeight) < 40 ? 1 : 0;
        }
    EXPECT_GE(shown[0], 10);
    EXPECT_GT(4 * coloured[0], shown[0]) << coloured[0] << " of " << shown[0];
    EXPECT_GE(coloured[1], 20) << " of " << shown[1];
    // The fire balls' shockwaves on the floor (the bank on the player's right): the capture before a traced
    // hit shows next to nothing bright and warm about its point, one taken 5 to 10 steps later (within the
    // shockwave's half second) most of the disc round it.
    const auto warm = [](int r, int g, int b) { return r >= 220 && g >= 170 && r >= g && g >= b; };
    const std::string wave = "ovDezevFireyProjectile -- a shockwave on the floor at (";
    int waves = 0;
    int burst = 0;
    for (size_t at = trace.find(wave); at != std::string::npos; at = trace.find(wave, at + 1))
    {
        int step = 0;
        float x = 0.0f;
        float y = 0.0f;
        if (std::sscanf(trace.c_str() + at + wave.size(), "%*f, %*f, %*f) in step %d shows at (%f, %f)", &step,
                        &x, &y) != 3 ||
            x < 20.0f || y < 20.0f || x >= 490.0f || y >= 490.0f)
            continue;
        std::vector<uint32_t> after;
        int afterWidth = 0;
        int afterHeight = 0;
        if (!ReadCapture(trace, step, -1, pixels, width, height) ||
            !ReadCapture(trace, step, 19, after, afterWidth, afterHeight))
            continue;
        ++waves;
        burst += CountNear(pixels, width, height, x, y, 20, warm) < 100 &&
                         CountNear(after, afterWidth, afterHeight, x, y, 20, warm) >= 600
                     ? 1
                     : 0;
    }
    EXPECT_GE(waves, 20);
    EXPECT_GT(4 * burst, 3 * waves) << burst << " of " << waves;
    // The cage beams: while the first parallel laser's beams are on, blue about most of the lit wrists,
    // which the level's first frame does not show there.
    const size_t laserStart = trace.find(dezev + "starts special command 0 in step ");
    const size_t laserEnd = trace.find(dezev + "ends special command 0 in step ");
    ASSERT_NE(laserEnd, std::string::npos);
    int from = 0;
    int to = 0;
    ASSERT_EQ(std::sscanf(trace.c_str() + laserStart, "%*[^)]) starts special command 0 in step %d", &from), 1);
    ASSERT_EQ(std::sscanf(trace.c_str() + laserEnd, "%*[^)]) ends special command 0 in step %d", &to), 1);
    const auto blue = [](int r, int, int b) { return b >= 180 && b - r >= 30; };
    int wrists = 0;
    int lit = 0;
    for (const ScreenPoint& wrist : ScreenPoints(trace, ": the Dezev's laser "))
    {
        if (wrist.step < from || wrist.step > to || !ReadFrame(trace, wrist.step, pixels, width, height))
            continue;
        ++wrists;
        lit += CountNear(pixels, width, height, wrist.x, wrist.y, 30, blue) >= 20 &&
                       CountNear(first, firstWidth, firstHeight, wrist.x, wrist.y, 30, blue) < 20
                   ? 1
                   : 0;
    }
    EXPECT_GT(wrists, 10);
    EXPECT_GT(2 * lit, wrists) << lit << " of " << wrists;
    // Where the trace puts the text's point in the plane, by step.
    const auto placesOf = [&](const std::string& text)
    {
        std::map<int, std::pair<float, float>> places;
        for (size_t found = trace.find(text); found != std::string::npos; found = trace.find(text, found + 1))
        {
            const size_t line = trace.rfind('\n', found) + 1;
            int step = 0;
            float x = 0.0f;
            float y = 0.0f;
            if (std::sscanf(trace.c_str() + line, "ovLevelManager -- step %d:", &step) == 1 &&
                std::sscanf(trace.c_str() + trace.find('(', found + text.size()), "(%f, %f", &x, &y) == 2)
                places[step] = {x, y};
        }
        return places;
    };
    std::map<int, std::pair<float, float>> dezevAt = placesOf(": the ovCreatureDezev (Marrow ID: 2) with health ");
    std::map<int, std::pair<float, float>> playerAt = placesOf(": the player stands at");
    // The gun tentacles sweep while the beams are on: some of their shots fly well off the line from the
    // Dezev to the player.
    int sideways = 0;
    for (const char* kind : {": a Dezev carona at (", ": a Dezev green bolt at ("})
        for (size_t found = trace.find(kind); found != std::string::npos; found = trace.find(kind, found + 1))
        {
            const size_t line = trace.rfind('\n', found) + 1;
            int step = 0;
            float x = 0.0f;
            float y = 0.0f;
            if (std::sscanf(trace.c_str() + line, "ovLevelManager -- step %d:", &step) != 1 || step < from ||
                step > to || !dezevAt.count(step) || !playerAt.count(step) ||
                std::sscanf(trace.c_str() + found + std::strlen(kind), "%f, %f", &x, &y) != 2)
                continue;
            const auto [dx, dy] = dezevAt[step];
            const auto [px, py] = playerAt[step];
            const float off = std::fabs(std::remainder(std::atan2(y - dy, x - dx) - std::atan2(py - dy, px - dx),
                                                       2.0f * 3.14159265f));
            sideways += off > 10.0f * 3.14159265f / 180.0f ? 1 : 0;
        }
    EXPECT_GE(sideways, 2);
    // The boss health bar, the yellow arc at the top right, shorter by the death event than at the first shot.
    const auto yellowArc = [&](const std::vector<uint32_t>& frame, int w, int h)
    {
        int found = 0;
        for (int y = 0; y < std::min(h, 130); ++y)
            for (int x = w - 112; x < w; ++x)
            {
                const uint32_t p = frame[static_cast<size_t>(y * w + x)];
                const int r = static_cast<int>(p & 0xFF);
                const int g = static_cast<int>((p >> 8) & 0xFF);
                const int b = static_cast<int>((p >> 16) & 0xFF);
                found += r >= 80 && g >= 80 && b <= 40 && std::abs(r - g) <= 40 ? 1 : 0;
            }
        return found;
    };
    int deathStep = 0;
    ASSERT_EQ(std::sscanf(trace.c_str() + trace.find("\"DezevDeadEvent\" in step "), "\"DezevDeadEvent\" in step %d",
                          &deathStep),
              1);
    ASSERT_TRUE(ReadFrame(trace, deathStep - 5, pixels, width, height));
    const int before = yellowArc(first, firstWidth, firstHeight);
    EXPECT_GT(before, 100);
    EXPECT_LT(3 * yellowArc(pixels, width, height), before);
}

// The Zazadi's round arena as ./test plays it: its pad script picks the "Zazadi" section, which plays the
// arena as sub-level 27 with the player locked on to the Zazadi, and fires the charged Zidoder at its chest.
// The trace names the six stages in order, the batteries rising, recharging the Zazadi and shooting, the
// little Zazadis' release and the death event once; the player lives through the fight. Under the
// sanitizers the first 300 steps, to its first quick shots.
TEST_F(shMainTest, TheZazadiScriptFightsTheZazadiToItsDeathEvent)
{
    const bool sanitized = c_sanitizedBuild;
    const fs::path disc = ArenaDisc("Zazadi", 1600, 300);
    const fs::path pad = ArenaPad("zazadi");
    std::string trace;
    const fs::path mix = m_top / "mix.wav";
    ASSERT_EQ(RunProgram("script:" + pad.string(), trace, disc, "ORV_AUDIO_WAV='" + mix.string() + "'"), 0)
        << trace;
    const std::vector<std::string> stages = {"page \"orv.ini\", section \"Zazadi\"",
                                            "ovActorZazadi -- stage StageOne",
                                            "takes \"ovActorZazadi\" from the pool",
                                            "ovActorZazadi -- sub-mode QuickShootSequence",
                                            "ovActorZazadi -- stage OneToTwoMode",
                                            "ovActorZazadiBattery 0 -- RevealMode",
                                            "ovActorZazadiBattery 7 -- RechargeZazadiMode",
                                            "ovActorZazadi -- stage StageTwo",
                                            "ovActorZazadi -- sub-mode ShootAreaEffect",
                                            "ovActorZazadiBattery 0 -- ShootMode",
                                            "ovActorZazadi -- stage TwoToThreeMode",
                                            "ovActorZazadi -- stage StageThree",
                                            "ovActorZazadi -- sub-mode Phase",
                                            "ovActorZazadi -- the little Zazadis released",
                                            "ovActorZazadi -- stage StageDead",
                                            "ovActorZazadi -- ZazadiDeathEvent"};
    EXPECT_TRUE(InOrder(trace, sanitized ? FirstOf(stages, 4) : stages)) << trace;
    if (sanitized)
    {
        EXPECT_EQ(trace.find("the player has health 0.000"), std::string::npos);
        return;
    }
    const auto count = [&](const std::string& text) { return Occurrences(trace, text); };
    EXPECT_EQ(count("ZazadiDeathEvent"), 1u);
    EXPECT_EQ(count("ovActorZazadi -- stage StageDead"), 1u);
    // Every battery rose and recharged the Zazadi once.
    for (int battery = 0; battery < 8; ++battery)
    {
        const std::string name = "ovActorZazadiBattery " + std::to_string(battery) + " -- ";
        EXPECT_EQ(count(name + "RevealMode"), 1u) << battery;
        EXPECT_EQ(count(name + "RechargeZazadiMode"), 1u) << battery;
    }
    EXPECT_EQ(trace.find("the player has health 0.000"), std::string::npos);
    // A salvo of area-effect shots explodes on the floor inside the wall.
    const std::string salvo = "ovZazadiAreaEffectWeapon -- a salvo explodes at (";
    EXPECT_TRUE(InOrder(trace, {"ovActorZazadi -- sub-mode ShootAreaEffect", salvo}));
    if (const size_t at = trace.find(salvo); at != std::string::npos)
    {
        float x = 0.0f;
        float y = 0.0f;
        float z = 1.0f;
        ASSERT_EQ(std::sscanf(trace.c_str() + at + salvo.size(), "%f, %f, %f)", &x, &y, &z), 3);
        EXPECT_NEAR(z, 0.0f, 0.05f);
        EXPECT_LT(std::hypot(x, y), 25.0f);
    }

    std::vector<uint32_t> pixels(1024 * 1024);
    int width = 0;
    int height = 0;
    const auto rgb = [&](int x, int y)
    {
        const uint32_t p = pixels[static_cast<size_t>(y * width + x)];
        return std::array<int, 3>{static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                                  static_cast<int>((p >> 16) & 0xFF)};
    };
    // The body's pulse on its sprites in stage one: round the chest its bluish outer sprites come and go
    // from one capture to the next (a sixth of a second), and the colour there changes with them.
    {
        const std::string chest = "the ovCreatureZazadi's first target point shows at (";
        const size_t stageOneEnds = trace.find("ovActorZazadi -- stage OneToTwoMode");
        int captures = 0;
        int bluish = 0;
        int bare = 0;
        int pairs = 0;
        int changed = 0;
        bool havePrevious = false;
        float previous[3] = {};
        for (size_t at = trace.find(chest); at < stageOneEnds; at = trace.find(chest, at + 1))
        {
            float px = 0.0f;
            float py = 0.0f;
            unsigned long long refresh = 0;
            ASSERT_EQ(
                std::sscanf(trace.c_str() + at + chest.size(), "%f, %f) in refresh %llu", &px, &py, &refresh),
                3);
            const bool inView = px >= 20.0f && py >= 20.0f;
            if (!inView || !CaptureShowing(refresh, pixels, width, height) ||
                px >= static_cast<float>(width - 20) || py >= static_cast<float>(height - 20))
            {
                havePrevious = false;
                continue;
            }
            float mean[3] = {};
            int blue = 0;
            for (int y = static_cast<int>(py) - 20; y <= static_cast<int>(py) + 20; ++y)
                for (int x = static_cast<int>(px) - 20; x <= static_cast<int>(px) + 20; ++x)
                {
                    const std::array<int, 3> c = rgb(x, y);
                    for (int k = 0; k < 3; ++k)
                        mean[k] += static_cast<float>(c[k]) / (41.0f * 41.0f);
                    blue += c[2] > c[0] + 40 && c[2] > c[1] ? 1 : 0;
                }
            ++captures;
            bluish += blue >= 100 ? 1 : 0;
            bare += blue < 30 ? 1 : 0;
            if (havePrevious)
            {
                ++pairs;
                const float change = std::fabs(mean[0] - previous[0]) + std::fabs(mean[1] - previous[1]) +
                                     std::fabs(mean[2] - previous[2]);
                changed += change >= 20.0f ? 1 : 0;
            }
            std::copy(std::begin(mean), std::end(mean), std::begin(previous));
            havePrevious = true;
        }
        EXPECT_GE(captures, 30);
        EXPECT_GE(bluish, 10) << "of " << captures;
        EXPECT_GE(bare, 10) << "of " << captures;
        EXPECT_GE(3 * changed, pairs) << changed << " of " << pairs;
    }
    // The batteries' recharge: the traced battery's electricity bolts leave its fire point (where the trace
    // shows the battery's own node in the same step), well away from the Zazadi's column in the middle, and
    // the captures of several bolts show near-white there, which none of the captures of the recharge before
    // the first bolt (the charge-up's figure charging) shows.
    {
        const std::string bolt = "ovZazadiSmallBatterySequence -- step ";
        const std::string firePoint = "ovActorZazadiBattery 1 -- step ";
        std::map<int, std::array<float, 2>> points;
        std::map<int, unsigned long long> pointRefreshes;
        for (size_t at = trace.find(firePoint); at != std::string::npos; at = trace.find(firePoint, at + 1))
        {
            int step = 0;
            float x = 0.0f;
            float y = 0.0f;
            unsigned long long refresh = 0;
            ASSERT_EQ(std::sscanf(trace.c_str() + at + firePoint.size(),
                                  "%d: its fire point shows at (%f, %f) in refresh %llu", &step, &x, &y, &refresh),
                      4)
                << trace.substr(at, 120);
            points[step] = {x, y};
            pointRefreshes[step] = refresh;
        }
        const auto whiteNear = [&](float px, float py)
        {
            int white = 0;
            for (int y = static_cast<int>(py) - 4; y <= static_cast<int>(py) + 4; ++y)
                for (int x = static_cast<int>(px) - 4; x <= static_cast<int>(px) + 4; ++x)
                {
                    const std::array<int, 3> c = rgb(x, y);
                    white += std::min({c[0], c[1], c[2]}) >= 200 ? 1 : 0;
                }
            return white > 0;
        };
        int bolts = 0;
        int shown = 0;
        int firstBolt = -1;
        for (size_t at = trace.find(bolt); at != std::string::npos; at = trace.find(bolt, at + 1))
        {
            int step = 0;
            float from[2] = {};
            float to[2] = {};
            unsigned long long refresh = 0;
            ASSERT_EQ(std::sscanf(trace.c_str() + at + bolt.size(),
                                  "%d: battery 1's bolt shows from (%f, %f) to (%f, %f) in refresh %llu", &step,
                                  &from[0], &from[1], &to[0], &to[1], &refresh),
                      6)
                << trace.substr(at, 120);
            firstBolt = firstBolt < 0 ? step : firstBolt;
            ++bolts;
            ASSERT_EQ(points.count(step), 1u) << "the battery recharges while its bolts fly: step " << step;
            EXPECT_NEAR(from[0], points[step][0], 1.0f) << step;
            EXPECT_NEAR(from[1], points[step][1], 1.0f) << step;
            EXPECT_GT(std::fabs(from[0] - to[0]), 100.0f) << "from the battery, not the arena's middle";
            if (from[0] >= 5.0f && from[1] >= 5.0f && CaptureShowing(refresh, pixels, width, height) &&
                from[0] < static_cast<float>(width - 5) && from[1] < static_cast<float>(height - 5))
                shown += whiteNear(from[0], from[1]) ? 1 : 0;
        }
        EXPECT_GE(bolts, 10);
        EXPECT_GE(shown, 3) << "of " << bolts;
        int before = 0;
        int checked = 0;
        unsigned long long lastCapture = 0;
        for (const auto& [step, point] : points)
        {
            const unsigned long long capture = (pointRefreshes[step] + 15) / 10 * 10;
            if (step >= firstBolt || capture == lastCapture)
                continue;
            lastCapture = capture;
            if (!CaptureShowing(pointRefreshes[step], pixels, width, height))
                continue;
            ++checked;
            before += whiteNear(point[0], point[1]) ? 1 : 0;
        }
        EXPECT_GE(checked, 5);
        EXPECT_EQ(before, 0);
    }
    // The batteries' shots: an electricity ball traced away from the Zazadi's column shows near-white at
    // its place in its capture far more often than the capture ten refreshes a step earlier shows there.
    {
        const std::string ball = ": an electricity ball at (";
        int balls = 0;
        int shown = 0;
        int shownBefore = 0;
        const auto whiteNear = [&](int px, int py)
        {
            bool found = false;
            for (int y = py - 6; y <= py + 6; ++y)
                for (int x = px - 6; x <= px + 6; ++x)
                {
                    const std::array<int, 3> c = rgb(x, y);
                    found = found || std::min({c[0], c[1], c[2]}) >= 200;
                }
            return found;
        };
        for (size_t at = trace.find(ball); at != std::string::npos; at = trace.find(ball, at + 1))
        {
            float px = 0.0f;
            float py = 0.0f;
            unsigned long long refresh = 0;
            ASSERT_EQ(std::sscanf(trace.c_str() + at + ball.size(),
                                  "%*f, %*f, %*f) shows at (%f, %f) in refresh %llu", &px, &py, &refresh),
                      3);
            if (px < 10.0f || py < 10.0f || refresh < 100 ||
                !CaptureShowing(refresh, pixels, width, height) || px >= static_cast<float>(width - 10) ||
                py >= static_cast<float>(height - 10) ||
                std::fabs(px - static_cast<float>(width / 2)) < 100.0f)
                continue;
            ++balls;
            shown += whiteNear(static_cast<int>(px), static_cast<int>(py)) ? 1 : 0;
            if (CaptureShowing(refresh - 100, pixels, width, height))
                shownBefore += whiteNear(static_cast<int>(px), static_cast<int>(py)) ? 1 : 0;
        }
        EXPECT_GE(shown, 10) << "of " << balls;
        EXPECT_GE(shown, 5 * shownBefore) << shownBefore << " of " << balls;
    }
    // The area-effect charge-up's white flash: a capture of its first frames is white nearly all over, and
    // no other capture of the fight is.
    {
        const std::string flash = "the white flash in refresh ";
        std::vector<unsigned long long> flashes;
        for (size_t at = trace.find(flash); at != std::string::npos; at = trace.find(flash, at + 1))
            flashes.push_back(std::strtoull(trace.c_str() + at + flash.size(), nullptr, 10));
        ASSERT_FALSE(flashes.empty());
        int whiteInFlash = 0;
        int whiteElsewhere = 0;
        for (const fs::path& frame : Captures())
        {
            if (!host::ReadPng(frame.c_str(), pixels.data(), pixels.size(), width, height))
                continue;
            int white = 0;
            int samples = 0;
            for (int y = 0; y < height; y += 4)
                for (int x = 0; x < width; x += 4)
                {
                    const std::array<int, 3> c = rgb(x, y);
                    white += std::min({c[0], c[1], c[2]}) >= 230 ? 1 : 0;
                    ++samples;
                }
            if (white * 10 < samples * 9)
                continue;
            const unsigned long long refresh = std::strtoull(frame.stem().c_str() + 5, nullptr, 10);
            const bool inFlash = std::any_of(flashes.begin(), flashes.end(),
                                             [&](unsigned long long started)
                                             { return refresh > started && refresh <= started + 20; });
            (inFlash ? whiteInFlash : whiteElsewhere) += 1;
        }
        EXPECT_GE(whiteInFlash, 1);
        EXPECT_EQ(whiteElsewhere, 0);
    }

    // The mix: the body's glow loop (a 110 Hz sine) through the fight, unheard in the menu before it.
    std::ifstream wav(mix, std::ios::binary);
    char header[44] = {};
    ASSERT_TRUE(wav.read(header, sizeof(header)));
    ASSERT_EQ(std::string(header + 36, 4), "data");
    const size_t frames = (static_cast<size_t>(fs::file_size(mix)) - sizeof(header)) / 4;
    ASSERT_GT(frames, 48000u * 40u);
    // The power of the frequency in the second of the mono mix (left and right averaged) from the frame.
    const auto glow = [&](size_t first, double hertz)
    {
        std::vector<int16_t> stereo(2 * 48000);
        wav.clear();
        wav.seekg(static_cast<std::streamoff>(sizeof(header) + 4 * first));
        wav.read(reinterpret_cast<char*>(stereo.data()), static_cast<std::streamsize>(2 * stereo.size()));
        std::vector<double> mono(stereo.size() / 2);
        for (size_t i = 0; i < mono.size(); ++i)
            mono[i] = 0.5 * (stereo[2 * i] + stereo[2 * i + 1]);
        return FrequencyPower(mono.data(), mono.size(), hertz);
    };
    const double menu = glow(48000, 110.0);
    const double fight = glow(frames / 2, 110.0);
    EXPECT_GT(fight, 1000.0 * menu + 1e6);
    EXPECT_GT(fight, 100.0 * glow(frames / 2, 130.0));
}

// The test arena as ./test plays it: its pad script picks the "Arena" section, which starts the arena on
// its sub-level, and fires at the Skrag until it dies before the section's exit step. The captures taken
// while the Skrag stands in view show its red skin just above where the trace puts its feet.
TEST_F(shMainTest, TheArenaScriptFightsTheTestArenasSkragToItsDeath)
{
    const fs::path pad = ArenaPad("arena");
    std::string trace;
    const fs::path mix = m_top / "mix.wav";
    ASSERT_EQ(RunProgram("script:" + pad.string(), trace, {}, "ORV_AUDIO_WAV='" + mix.string() + "'"), 0) << trace;
    // The level loads its tones: the fight is heard (a level without its sound points mixes silence).
    {
        std::ifstream wav(mix, std::ios::binary);
        char header[44] = {};
        ASSERT_TRUE(wav.read(header, sizeof(header)));
        int loudest = 0;
        for (int16_t sample = 0; wav.read(reinterpret_cast<char*>(&sample), sizeof(sample));)
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        EXPECT_GT(loudest, 1000);
    }
    EXPECT_TRUE(InOrder(trace, {"page \"orv.ini\", section \"Arena\"", "ovCreatureSkrag -- (Marrow ID: 3) charges from",
                                "ovCreatureAi2 -- (Marrow ID: 3) dies in step "}))
        << trace;

    // A capture of refresh F shows the step traced (F - P) / 2 - 3 steps after the first shot's step S,
    // P the first press of the fire button in the arena.
    const std::string fires = "ovPlayerCreature -- (Marrow ID: 1) fires weapon 0 at level ";
    const size_t fired = trace.find(fires);
    ASSERT_NE(fired, std::string::npos) << trace;
    int level = 0;
    int shotStep = 0;
    ASSERT_EQ(std::sscanf(trace.c_str() + fired + fires.size(), "%d in step %d", &level, &shotStep), 2);
    int press = -1;
    {
        std::ifstream in(pad);
        for (std::string line; press < 0 && std::getline(in, line);)
        {
            int refresh = 0;
            char button[16] = {};
            if (std::sscanf(line.c_str(), "%d P0 +%15s", &refresh, button) == 2 && std::string(button) == "CROSS" &&
                refresh > 300)
                press = refresh;
        }
    }
    ASSERT_GT(press, 0);

    const std::string stands = "the ovCreatureSkrag (Marrow ID: 3) with health ";
    std::vector<uint32_t> pixels(1024 * 1024);
    int width = 0;
    int height = 0;
    int seen = 0;
    int shown = 0;
    for (size_t at = trace.find(stands); at != std::string::npos; at = trace.find(stands, at + 1))
    {
        const size_t lineStart = trace.rfind("ovLevelManager -- step ", at);
        int step = 0;
        float px = -1.0f;
        float py = -1.0f;
        ASSERT_EQ(std::sscanf(trace.c_str() + lineStart, "ovLevelManager -- step %d", &step), 1);
        ASSERT_EQ(std::sscanf(trace.c_str() + at + stands.size(), "%*f stands at (%*f, %*f, %*f) showing at (%f, %f)",
                              &px, &py),
                  2);
        // The capture nearest the step (every tenth refresh is written: a step at most from it).
        const int refresh = (press + 2 * (step - shotStep + 3) + 5) / 10 * 10;
        if (px < 8.0f || py < 8.0f)
            continue;
        char capture[32];
        std::snprintf(capture, sizeof(capture), "frame%06d.png", refresh);
        if (!host::ReadPng((m_top / "capture" / capture).c_str(), pixels.data(), pixels.size(), width, height) ||
            px >= static_cast<float>(width - 8) || py >= static_cast<float>(height - 8))
            continue;
        // The Skrag's root stands on the floor: its body is drawn just above where the trace puts it.
        int red = 0;
        for (int y = static_cast<int>(py) - 30; y <= static_cast<int>(py); ++y)
        {
            for (int x = static_cast<int>(px) - 8; x <= static_cast<int>(px) + 8; ++x)
            {
                if (y < 0)
                    continue;
                const uint32_t p = pixels[static_cast<size_t>(y * width + x)];
                const int r = static_cast<int>(p & 0xFF);
                const int g = static_cast<int>((p >> 8) & 0xFF);
                const int b = static_cast<int>((p >> 16) & 0xFF);
                red += r >= 40 && r > 2 * g && r > 2 * b ? 1 : 0;
            }
        }
        ++seen;
        shown += red >= 20 ? 1 : 0;
    }
    // Before the level shows and while the player's own figure stands in front of it, a capture misses it.
    EXPECT_GE(seen, 5);
    EXPECT_GE(shown, 5) << "of " << seen << " captures with the Skrag in view";
}

TEST_F(shMainTest, TheGalleryScriptMeetsEachKindWhichAttacksIsHitDiesAndGivesItsBodyBack)
{
    const bool sanitized = c_sanitizedBuild;
    // Under the sanitizers: the first 700 steps on a copy of the disc, its first three kinds.
    const fs::path disc = ArenaDisc("Gallery", 7940, 700);
    const size_t kinds = sanitized ? 3 : std::size(c_galleryKinds);
    const fs::path pad = ArenaPad("gallery");
    std::string trace;
    const fs::path mix = m_top / "mix.wav";
    // The longest run of the program tests: on a loaded machine it may take longer than the usual watchdog.
    ASSERT_EQ(RunProgram("script:" + pad.string(), trace, disc,
                         "ORV_WATCHDOG_S=900 ORV_AUDIO_WAV='" + mix.string() + "'"),
              0)
        << trace.substr(trace.size() > 4000 ? trace.size() - 4000 : 0);
    ASSERT_NE(trace.find("page \"orv.ini\", section \"Gallery\""), std::string::npos);
    const auto has = [&](const std::string& text) { return trace.find(text) != std::string::npos; };
    int previousDeath = -1;
    for (size_t i = 0; i < kinds; ++i)
    {
        const GalleryKind& kind = c_galleryKinds[i];
        SCOPED_TRACE(kind.body);
        const int id = GalleryTakenFor(trace, kind.body);
        ASSERT_GE(id, 100);
        const std::string marrow = "(Marrow ID: " + std::to_string(id) + ")";
        if (kind.shot)
        {
            EXPECT_TRUE(has("ovActorSimple -- " + marrow + " is hit for "));
        }
        if (kind.attack != nullptr)
        {
            const std::string attack = kind.attack;
            EXPECT_TRUE(attack.rfind("is hit by ", 0) == 0 ? has(attack + " of " + marrow) : has(marrow + " " + attack));
        }
        const std::string dies = "ovCreatureAi2 -- " + marrow + " dies in step ";
        const size_t died = trace.find(dies);
        ASSERT_NE(died, std::string::npos);
        int step = 0;
        ASSERT_EQ(std::sscanf(trace.c_str() + died + dies.size(), "%d", &step), 1);
        // One after the other: each kind comes once the one before it is dead.
        EXPECT_GT(step, previousDeath);
        previousDeath = step;
        EXPECT_TRUE(has("ovCreatureSystem -- " + marrow + " returns \"" + kind.body + "\" to the pool"));
    }
    // Last, the two Rottermite eggs the spawner lays with the flock: the player walks up to them, each
    // wakes to it, takes a Rottermite's body for its hatchling, bursts and lets the hatchling out, which
    // dies and gives the body back.
    std::vector<int> eggs;
    for (int egg = 0; egg < 2 && !sanitized; ++egg)
    {
        const std::string lies = "ovCreatureRottermiteEgg -- (Marrow ID: ";
        size_t at = trace.find(lies);
        for (int i = 0; i < egg && at != std::string::npos; ++i)
            at = trace.find(lies, trace.find(") lies at ", at) + 1);
        ASSERT_NE(at, std::string::npos);
        int id = -1;
        ASSERT_EQ(std::sscanf(trace.c_str() + at + lies.size(), "%d", &id), 1);
        eggs.push_back(id);
        const std::string marrow = "(Marrow ID: " + std::to_string(id) + ")";
        SCOPED_TRACE(marrow);
        const std::string own = "ovCreatureRottermiteEgg -- " + marrow;
        EXPECT_TRUE(InOrder(trace, {own + " lies at ", own + " wakes to the player in step ",
                                    "ovCreatureSystem -- " + marrow + " takes \"ovActorRottermite\" from the pool",
                                    own + " bursts in step ", own + " lets its Rottermite out in step ",
                                    "ovCreatureAi2 -- " + marrow + " dies in step ",
                                    "ovCreatureSystem -- " + marrow + " returns \"ovActorRottermite\" to the pool"}));
    }
    // The kinds that fight in groups: after their single ones, three Riduri on the line of fire and the
    // Vivizores' flock of three, each of them taking a body of the pool, dying and giving it back.
    for (const char* body : {"ovActorRiduri2", "ovActorVivizore"})
    {
        if (sanitized)
            break;
        SCOPED_TRACE(body);
        const std::string takes = std::string(") takes \"") + body + "\" from the pool";
        int bodies = 0;
        for (size_t at = trace.find(takes); at != std::string::npos; at = trace.find(takes, at + 1))
        {
            int id = -1;
            ASSERT_EQ(std::sscanf(trace.c_str() + trace.rfind("(Marrow ID: ", at), "(Marrow ID: %d)", &id), 1);
            const std::string marrow = "(Marrow ID: " + std::to_string(id) + ")";
            EXPECT_TRUE(has("ovCreatureAi2 -- " + marrow + " dies in step "));
            EXPECT_TRUE(has("ovCreatureSystem -- " + marrow + " returns \"" + body + "\" to the pool"));
            ++bodies;
        }
        EXPECT_EQ(bodies, 4);
    }
    // The surveillance camera, which cannot be killed, comes with the last kind, finds the player and
    // raises its event.
    if (!sanitized)
    {
        EXPECT_TRUE(has("ovCreatureSurveillanceCam -- (Marrow ID: 3) detects the player at step "));
        EXPECT_TRUE(has("and raises \"GalleryCamSaw\""));
        // Last, the turret on its pillar: the player walks into its light, where it finds the player and
        // fires its minigun, and the player's bolts hit the pillar twenty times; it twitches and dies.
        const std::string turret =
            "ovIncidentalObjectStreamlined_Turret -- the turret at (-23.830, 0.210, 3.000) ";
        EXPECT_TRUE(InOrder(trace, {turret + "scans", turret + "finds the player in its light in step ",
                                    turret + "fires Minigun from ", turret + "is hit in step ",
                                    ", 0 hits left", turret + "dies in step "}));
    }
    // The gunners' shots reach the player's body, and the player, healed by the pick-ups that come with
    // the hardest kinds, lives to the end.
    EXPECT_TRUE(has("ovPlayerCreature -- (Marrow ID: 1) is hit by ZuduredGun of (Marrow ID: "));
    EXPECT_FALSE(has("with health 0.0\n"));
    EXPECT_FALSE(has("with health -"));
    if (sanitized)
        return;
    EXPECT_TRUE(has("ovPlayerCreature -- (Marrow ID: 1) is hit by BrainoidGun of (Marrow ID: "));
    EXPECT_TRUE(has("ovPlayerCreature -- (Marrow ID: 1) is hit by RuvazuvaLaser of (Marrow ID: "));
    EXPECT_TRUE(has("ovPlayerCreature -- (Marrow ID: 1) takes a health pick-up: health "));

    // The gallery's own figures show in their own colours where the trace puts them.
    const std::vector<int> presses = LevelFirePresses(pad);
    const int press = presses.empty() ? -1 : presses.front();
    const int shot = FirstShotStep(trace);
    ASSERT_GE(shot, 0);
    ASSERT_GT(press, 0);
    for (const GalleryKind& kind : c_galleryKinds)
    {
        if (kind.red + kind.green + kind.blue == 0)
            continue;
        SCOPED_TRACE(kind.body);
        int seen = 0;
        const int shown = GalleryCapturesShowing(
            m_top / "capture", GalleryCreaturePoints(trace, GalleryTakenFor(trace, kind.body)), kind, press,
            shot, seen);
        EXPECT_GE(shown, 1) << "of " << seen << " captures with it in view";
    }
    // Each gunner's projectile, and the turret's minigun bolt, shows where the trace puts it in flight.
    for (const GalleryKind& kind : c_galleryKinds)
    {
        const std::string attack = kind.attack != nullptr ? kind.attack : "";
        if (attack.rfind("fires ", 0) != 0)
            continue;
        const std::string weapon = attack.substr(6);
        // The Drepp's one rocket meets the player within a step of its shot, between two captures.
        if (weapon == "DreppBazooka")
            continue;
        SCOPED_TRACE(weapon);
        int seen = 0;
        const int shown = GalleryChangesShowing(
            m_top / "capture", GalleryTracedPoints(trace, ": a " + weapon + " projectile at ("), press, shot,
            seen);
        EXPECT_GE(shown, 1) << "of " << seen << " captures with it in view";
    }
    {
        int seen = 0;
        EXPECT_GE(GalleryChangesShowing(m_top / "capture",
                                        GalleryTracedPoints(trace, ": a Minigun projectile at ("), press,
                                        shot, seen),
                  1)
            << "of " << seen << " captures with a minigun bolt in view";
        // The turret's orange shows where the trace puts its bearing.
        const GalleryKind turret{"turret", nullptr, false, 230, 110, 20};
        EXPECT_GE(GalleryCapturesShowing(m_top / "capture",
                                         GalleryTracedPoints(trace, ": its part \"turret_bearing_1\" at ("),
                                         turret, press, shot, seen),
                  1)
            << "of " << seen << " captures with the turret in view";
    }
    // The eggs' lilac shells show where their hatchlings wait inside them.
    const GalleryKind shell{"ovActorRottermite", nullptr, false, 235, 200, 235};
    for (const int egg : eggs)
    {
        SCOPED_TRACE(egg);
        int seen = 0;
        const int shown = GalleryCapturesShowing(m_top / "capture", GalleryCreaturePoints(trace, egg), shell,
                                                 press, shot, seen);
        EXPECT_GE(shown, 1) << "of " << seen << " captures with it in view";
    }

    // The mix: each kind's attack sound (a sine of its own pitch) stands out over the run's ambient level
    // at that pitch (the median of its tenths of a second) in the window of its first attack, and so does
    // the turret's minigun.
    unsigned long long refreshes = 0;
    double seconds = 0.0;
    ASSERT_TRUE(DisplayedTime(trace, refreshes, seconds));
    const double refreshRate = static_cast<double>(refreshes) / seconds;
    const auto sampleOf = [&](int step)
    { return static_cast<size_t>(std::max(0.0, (press + 2.0 * (step - shot)) / refreshRate * 48000.0)); };
    const size_t tenth = 4800;
    // The run's ambient level at each pitch: the median power of its tenths of a second in the level.
    const double minigun = 1755.0;
    std::vector<double> pitches{minigun};
    for (const GalleryAttackSound& sound : c_galleryAttackSounds)
        pitches.push_back(sound.hertz);
    std::vector<std::vector<double>> tenths(pitches.size());
    for (size_t at = sampleOf(0);; at += tenth)
    {
        const std::vector<int16_t> span = MixSpan(mix, at, tenth);
        if (span.size() < 2 * tenth)
            break;
        for (size_t i = 0; i < pitches.size(); ++i)
            tenths[i].push_back(MixPower(span, 0, tenth, pitches[i]));
    }
    ASSERT_GT(tenths.front().size(), 100u);
    const auto ambient = [&](double hertz)
    {
        std::vector<double>& powers =
            tenths[static_cast<size_t>(std::find(pitches.begin(), pitches.end(), hertz) - pitches.begin())];
        std::nth_element(powers.begin(), powers.begin() + static_cast<std::ptrdiff_t>(powers.size() / 2),
                         powers.end());
        return powers[powers.size() / 2];
    };
    // The loudest tenth at the pitch from 20 steps before the traced attack to 30 after it.
    const auto loudest = [&](const std::string& attack, double hertz)
    {
        const size_t at = trace.find(attack);
        const size_t stepAt = at == std::string::npos ? at : trace.rfind("step ", trace.find('\n', at));
        int step = -1;
        if (stepAt == std::string::npos || stepAt < at || std::sscanf(trace.c_str() + stepAt, "step %d", &step) != 1)
            return -1.0;
        const size_t first = sampleOf(step - 20);
        const std::vector<int16_t> span = MixSpan(mix, first, sampleOf(step + 30) - first);
        double peak = 0.0;
        for (size_t from = 0; from + tenth <= span.size() / 2; from += tenth / 2)
            peak = std::max(peak, MixPower(span, from, from + tenth, hertz));
        return peak;
    };
    for (const GalleryAttackSound& sound : c_galleryAttackSounds)
    {
        SCOPED_TRACE(sound.body);
        const std::string marrow = "(Marrow ID: " + std::to_string(GalleryTakenFor(trace, sound.body)) + ")";
        const double level = ambient(sound.hertz);
        EXPECT_GT(loudest(marrow + " " + sound.attack, sound.hertz), 10.0 * level + 1000.0) << "ambient " << level;
    }
    EXPECT_GT(loudest("-- the turret at (-23.830, 0.210, 3.000) fires Minigun from ", minigun),
              10.0 * ambient(minigun) + 1000.0);
}

// The captures of the traced screen points "<who> -- <what> at (x, y, z) in step S shows at (px, py)"
// that show near-white pixels (a glow) within 12 pixels of the point; `seen` counts those in view.
int CapturesGlowing(const fs::path& captures, const std::string& trace, const std::string& traced, int press, int shot,
                    int& seen)
{
    std::vector<uint32_t> pixels(1024 * 1024);
    int shown = 0;
    seen = 0;
    for (size_t at = trace.find(traced); at != std::string::npos; at = trace.find(traced, at + 1))
    {
        int step = 0;
        float px = -1.0f;
        float py = -1.0f;
        if (std::sscanf(trace.c_str() + at + traced.size(), " at (%*f, %*f, %*f) in step %d shows at (%f, %f)", &step,
                        &px, &py) != 3)
            continue;
        const int refresh = (press + 2 * (step - shot + 3) + 5) / 10 * 10;
        char capture[32];
        std::snprintf(capture, sizeof(capture), "frame%06d.png", refresh);
        int width = 0;
        int height = 0;
        if (px < 12.0f || py < 12.0f ||
            !host::ReadPng((captures / capture).c_str(), pixels.data(), pixels.size(), width, height) ||
            px >= static_cast<float>(width - 12) || py >= static_cast<float>(height - 12))
            continue;
        ++seen;
        int white = 0;
        for (int y = static_cast<int>(py) - 12; y <= static_cast<int>(py) + 12; ++y)
            for (int x = static_cast<int>(px) - 12; x <= static_cast<int>(px) + 12; ++x)
            {
                const uint32_t p = pixels[static_cast<size_t>(y * width + x)];
                white += (p & 0xFF) > 230 && ((p >> 8) & 0xFF) > 230 && ((p >> 16) & 0xFF) > 230 ? 1 : 0;
            }
        shown += white >= 40 ? 1 : 0;
    }
    return shown;
}

// The Mech's arena as ./test plays it: its pad script picks the "Mech" section, which plays the arena as
// sub-level 9 with the player locked on to the Mech, and fires at its arms and backpack, holding its fire
// while the Mech brings its main gun to bear. The trace names the Mech taking its body, attacking with its
// guns, the main gun's rocket bursting on the floor, each hit on a part with the part's health falling
// to nothing and the part lost, the hits it gives the player, its death, "MechDeadEvent" and its body's
// return; the captures show its grey hull where the trace puts it and a cannon shell's glow. Under the
// sanitizers the first 300 steps, past its first part lost.
TEST_F(shMainTest, TheMechScriptFightsTheMechPartByPartToItsDeath)
{
    const bool sanitized = c_sanitizedBuild;
    const fs::path disc = ArenaDisc("Mech", 1700, 300);
    const fs::path pad = ArenaPad("mech");
    std::string trace;
    ASSERT_EQ(RunProgram("script:" + pad.string(), trace, disc), 0) << trace.substr(trace.size() > 4000 ? trace.size() - 4000 : 0);
    const std::string mech = "ovActorMech -- (Marrow ID: 2) ";
    EXPECT_TRUE(InOrder(trace, {"page \"orv.ini\", section \"Mech\"",
                                "ovCreatureSystem -- (Marrow ID: 2) takes \"ovActorMech\" from the pool",
                                "ovCreatureMech -- (Marrow ID: 2) attacks with MechAutoBlaster (attack 0) in step ",
                                mech + "loses its "}))
        << trace;
    // Each part's health falls by each traced hit; a part is lost once, when it reaches nothing.
    for (const char* part : {"left arm", "right arm", "backpack"})
    {
        SCOPED_TRACE(part);
        const std::string hit = mech + "is hit on its " + part + " for ";
        float left = -1.0f;
        int hits = 0;
        for (size_t at = trace.find(hit); at != std::string::npos; at = trace.find(hit, at + 1), ++hits)
        {
            float points = 0.0f;
            float now = 0.0f;
            ASSERT_EQ(std::sscanf(trace.c_str() + at + hit.size(), "%f points in step %*d, %f of it left", &points, &now),
                      2);
            EXPECT_GT(points, 0.0f);
            if (left >= 0.0f)
            {
                EXPECT_NEAR(now, std::max(0.0f, left - points), 0.05f) << trace.substr(at, 100);
            }
            left = now;
        }
        if (sanitized)
            continue;
        EXPECT_GT(hits, 0);
        EXPECT_EQ(left, 0.0f);
        EXPECT_EQ(Occurrences(trace, mech + "loses its " + std::string(part) + " in step "), 1u);
    }
    EXPECT_FALSE(trace.find("with health 0.0\n") != std::string::npos);
    EXPECT_EQ(trace.find("the player has health 0.000"), std::string::npos);
    if (sanitized)
        return;
    EXPECT_TRUE(InOrder(trace, {"ovCreatureMech -- (Marrow ID: 2) attacks with MechSuperCannon (attack 3) in step ",
                                "ovPlayerCreature -- (Marrow ID: 1) is hit by MechSuperCannon of (Marrow ID: 2) for "}));
    // The main gun's rocket, fired while both arms stand, bursts on the floor: the world collides with the
    // rocket (level 0), which falls through it otherwise.
    EXPECT_TRUE(InOrder(trace, {"ovCreatureMech -- (Marrow ID: 2) attacks with MechSuperCannon (attack 1) in step ",
                                "ovMechSuperCannonImpactEffect -- a rocket's explosion at "}));
    EXPECT_EQ(Occurrences(trace, "ovMechSuperCannonImpactEffect -- a rocket's explosion at "), 1u);
    EXPECT_TRUE(InOrder(trace, {mech + "dies in step ", mech + "raises \"MechDeadEvent\" in step ",
                                "ovCreatureSystem -- (Marrow ID: 2) returns \"ovActorMech\" to the pool"}));
    EXPECT_EQ(Occurrences(trace, mech + "dies in step "), 1u);
    EXPECT_EQ(Occurrences(trace, "\"MechDeadEvent\""), 1u);
    // The backpack's launchers take their passengers from the spawner the Mech is linked to: each of its
    // two Vivizores takes a body of the pool while the backpack stands, rides a rocket and is set down in the
    // arena, where it wakes and comes at the player.
    const size_t backpackLost = trace.find(mech + "loses its backpack in step ");
    for (const int id : {4, 5})
    {
        SCOPED_TRACE(id);
        const std::string marrow = "(Marrow ID: " + std::to_string(id) + ")";
        const size_t taken =
            trace.find("ovCreatureSystem -- " + marrow + " takes \"ovActorVivizore\" from the pool");
        ASSERT_NE(taken, std::string::npos);
        EXPECT_LT(taken, backpackLost);
        EXPECT_LT(
            trace.rfind("ovCreatureMech -- (Marrow ID: 2) attacks with VivizoreLaunchCannon (attack ", taken),
            taken);
        EXPECT_TRUE(
            InOrder(trace.substr(taken), {"ovVivizoreLaunchCannonProjectile -- sets " + marrow + " down at ",
                                          "ovAttackVivizoreLeap -- " + marrow + " state 1 at "}));
    }

    // The captures: the Mech's grey hull where the trace puts it, a shell's white glow where it flies.
    const std::vector<int> presses = LevelFirePresses(pad);
    ASSERT_FALSE(presses.empty());
    const int shot = FirstShotStep(trace);
    ASSERT_GE(shot, 0);
    const GalleryKind hull{"ovActorMech", nullptr, true, 110, 120, 135};
    int seen = 0;
    EXPECT_GE(GalleryCapturesShowing(m_top / "capture", GalleryCreaturePoints(trace, 2), hull, presses.front(), shot, seen), 5)
        << "of " << seen << " captures with the Mech in view";
    EXPECT_GE(CapturesGlowing(m_top / "capture", trace, "ovMechSuperCannonProjectile -- a shell", presses.front(), shot,
                              seen),
              1)
        << "of " << seen << " captures with a shell in view";
}

// The street arena as ./test plays it: its pad script picks the "Streets" section, which plays the SharkGuy's
// second street as sub-level 20 with the player locked on to the SharkGuy. Its street fight attacks, waits,
// picks a cell of its combat grid on the ring five cells round the player's cell, on its own side, runs to
// that cell's centre and attacks again, until the player's bolts kill it. The trace names each pick; the
// SharkGuy's traced positions reach the picked centres; the captures show its figure where the trace puts
// it and its shot in flight. The street furniture in the line of fire breaks under the player's first
// bolts, the barrier tape behind it switches on, and the player outlives the fight. Under the sanitizers the
// first 300 steps, to its first pick.
TEST_F(shMainTest, TheStreetScriptFightsTheSharkGuyAcrossItsCombatGridToItsDeath)
{
    const bool sanitized = c_sanitizedBuild;
    const fs::path disc = ArenaDisc("Streets", 600, 300);
    const fs::path pad = ArenaPad("streets");
    std::string trace;
    ASSERT_EQ(RunProgram("script:" + pad.string(), trace, disc), 0)
        << trace.substr(trace.size() > 4000 ? trace.size() - 4000 : 0);
    const std::string picks = "ovAiModeSharkGuyStreetsB -- (Marrow ID: 2) in cell ";
    EXPECT_TRUE(InOrder(trace, {"page \"orv.ini\", section \"Streets\"",
                                "ovCreatureSystem -- (Marrow ID: 2) takes \"ovActorSharkGuy\" from the pool",
                                "(Marrow ID: 2) fires SharkGuyAreaEffect in step ", picks}))
        << trace;
    // The grid of the second street: 8 columns by 40 rows of 2.5 from (-320, 290), a ring of radius 5.
    struct Pick
    {
        int step;
        float x;
        float y;
    };
    std::vector<Pick> made;
    for (size_t at = trace.find(picks); at != std::string::npos; at = trace.find(picks, at + 1))
    {
        SCOPED_TRACE(trace.substr(at, 140));
        int own = -1;
        int chosen = -1;
        int player = -1;
        Pick pick{};
        float z = 0.0f;
        ASSERT_EQ(
            std::sscanf(trace.c_str() + at + picks.size(),
                        "%d picks cell %d round the player's cell %d, to run to (%f, %f, %f) in step %d",
                        &own, &chosen, &player, &pick.x, &pick.y, &z, &pick.step),
            7);
        const int column = chosen % 8;
        const int row = chosen / 8;
        const int dc = column - player % 8;
        const int dr = row - player / 8;
        EXPECT_EQ(std::max(std::abs(dc), std::abs(dr)), 5);
        // On the SharkGuy's side of the player, along the rows it is furthest from the player in.
        const int ownRow = own / 8 - player / 8;
        if (std::abs(ownRow) > std::abs(own % 8 - player % 8))
        {
            EXPECT_EQ(dr, ownRow > 0 ? 5 : -5);
        }
        EXPECT_NEAR(pick.x, -320.0f + 2.5f * (static_cast<float>(column) + 0.5f), 0.01f);
        EXPECT_NEAR(pick.y, 290.0f + 2.5f * (static_cast<float>(row) + 0.5f), 0.01f);
        made.push_back(pick);
    }
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(trace.find("the player has health 0.000"), std::string::npos);
    // The street furniture in the line of fire: placed from the level's incidental scene, then broken by the
    // player's first five bolts, before the first bolt reaches the SharkGuy.
    EXPECT_TRUE(InOrder(
        trace, {"ovIncidentalScene -- places \"dustbin\" at (-310.000, 338.500, 0.000), hit by \"DustbinHit\"",
                "ovIncidentalScene -- places \"hydrant\" at (-310.200, 341.000, 0.000), hit by \"HydrantSpray\"",
                "ovIncidentalScene -- places \"Barrel\" at (-309.800, 343.500, 0.000), "
                "hit by \"DemolishExplosionBarrel\"",
                "ovIncidentalScene -- places \"filter\" at (-310.200, 345.500, 0.000), "
                "hit by \"DemolishExplosionFilter\"",
                "ovIncidentalScene -- places \"antimatter\" at (-309.900, 347.000, 0.000), "
                "hit by \"AntiMatterCombust\"",
                "ovPlayerCreature -- (Marrow ID: 1) fires weapon 0", "ovQuinBoltProjectile -- a creature impact at ",
                "ovIncidentalCollisionLogic_DustbinHit -- the dustbin at (-310.000, 338.500, 0.000) bursts",
                "ovPlayerCreature -- (Marrow ID: 1) fires weapon 0", "ovQuinBoltProjectile -- a creature impact at ",
                "ovIncidentalCollisionLogic_HydrantSpray -- the hydrant at (-310.200, 341.000, 0.000) sprays",
                "ovPlayerCreature -- (Marrow ID: 1) fires weapon 0",
                "ovIncidentalCollisionLogic_DemolishExplosion -- \"Barrel\" explodes into 1 pieces at (-309.800, "
                "343.500, 0.000)",
                "ovPlayerCreature -- (Marrow ID: 1) fires weapon 0",
                "ovIncidentalCollisionLogic_DemolishExplosion -- \"filter\" explodes into 1 pieces at (-310.200, "
                "345.500, 0.000)",
                "ovPlayerCreature -- (Marrow ID: 1) fires weapon 0",
                "ovIncidentalCollisionLogic_AntiMatterCombust -- \"antimatter\" burns up in plumes at (-309.900, "
                "347.000, 0.000)",
                "ovActorSimple -- (Marrow ID: 2) is hit for "}));
    // The player outlives the fight: every traced health of it above 0.
    const std::string playerAt = "the player stands at (";
    for (size_t at = trace.find(playerAt); at != std::string::npos; at = trace.find(playerAt, at + 1))
    {
        const size_t health = trace.find("with health ", at);
        ASSERT_NE(health, std::string::npos);
        EXPECT_GT(std::strtof(trace.c_str() + health + 12, nullptr), 0.0f) << trace.substr(at, 120);
    }
    // The obstacle at the tape's end, and the barrier tape behind the player, switched on with its band and its
    // posts by the trigger round the start.
    EXPECT_TRUE(InOrder(trace, {"ovCreatureObstacle -- (Marrow ID: 5) at (-308.500, 330.000, 0.000) keeps walkers "
                                "1.50 off, linked to -1",
                                "ovTriggerCreature -- (Marrow ID: 3) fires \"TapeOn\"",
                                "ovCreatureOrvTape -- (Marrow ID: 4) at (-310.000, 330.000, 0.000) switches on 2 "
                                "visuals, 3.0 wide"}));
    if (sanitized)
        return;
    // The SharkGuy runs to the picked centres: before its next pick its body stands within a unit of it.
    const std::vector<GalleryPoint> stands = GalleryCreaturePoints(trace, 2);
    const std::string standsAt = "(Marrow ID: 2) with health ";
    int arrived = 0;
    for (size_t i = 0; i < made.size(); ++i)
    {
        const int until = i + 1 < made.size() ? made[i + 1].step : 1 << 30;
        for (size_t at = trace.find(standsAt); at != std::string::npos; at = trace.find(standsAt, at + 1))
        {
            int step = -1;
            float x = 0.0f;
            float y = 0.0f;
            if (std::sscanf(trace.c_str() + trace.rfind("ovLevelManager -- step ", at),
                            "ovLevelManager -- step %d", &step) != 1 ||
                std::sscanf(trace.c_str() + at + standsAt.size(), "%*f stands at (%f, %f", &x, &y) != 2 ||
                step <= made[i].step || step > until)
                continue;
            if (std::hypot(x - made[i].x, y - made[i].y) < 1.0f)
            {
                ++arrived;
                break;
            }
        }
    }
    EXPECT_GE(made.size(), 3u);
    EXPECT_GE(arrived, 2) << "of " << made.size() << " picks";
    EXPECT_NE(trace.find("ovPlayerCreature -- (Marrow ID: 1) is hit by SharkGuyAreaEffect of (Marrow ID: 2)"),
              std::string::npos);
    EXPECT_TRUE(
        InOrder(trace, {"ovActorSimple -- (Marrow ID: 2) is hit for ",
                        "ovCreatureAi2 -- (Marrow ID: 2) dies in step ",
                        "ovCreatureSystem -- (Marrow ID: 2) returns \"ovActorSharkGuy\" to the pool"}));
    // The captures: its figure where the trace puts it, its shot in flight.
    const std::vector<int> presses = LevelFirePresses(pad);
    ASSERT_FALSE(presses.empty());
    const int shot = FirstShotStep(trace);
    ASSERT_GE(shot, 0);
    const GalleryKind shark{"ovActorSharkGuy", nullptr, true, 110, 130, 170};
    int seen = 0;
    EXPECT_GE(GalleryCapturesShowing(m_top / "capture", stands, shark, presses.front(), shot, seen), 1)
        << "of " << seen << " captures with the SharkGuy in view";
    EXPECT_GE(GalleryChangesShowing(m_top / "capture",
                                    GalleryTracedPoints(trace, ": a SharkGuyAreaEffect projectile at ("),
                                    presses.front(), shot, seen),
              1)
        << "of " << seen << " captures with its shot in view";
}

// The screen points of the lines "WHO -- WHAT at (X, Y, Z) in step S shows at (SX, SY)".
std::vector<GalleryPoint> OnScreenPoints(const std::string& trace, const std::string& what)
{
    std::vector<GalleryPoint> points;
    for (size_t at = trace.find(what + " at ("); at != std::string::npos; at = trace.find(what + " at (", at + 1))
    {
        GalleryPoint point{};
        if (std::sscanf(trace.c_str() + at + what.size(), " at (%*f, %*f, %*f) in step %d shows at (%f, %f)",
                        &point.step, &point.x, &point.y) == 3)
            points.push_back(point);
    }
    return points;
}

// The scenery arena as ./test plays it: its pad script picks the "Scenery" section, which plays Wyck on the
// configured level. He takes the homing weapon's and the plasma torch's pick-ups at his feet, cycles to the
// homing weapon and fires fans of missiles, which home on the Skrag charging in from behind a window of
// glass, crash into the scenery on the way and kill it; the Skrag breaks through the window, the missiles
// shatter what is left of it. Turning, he fires at the ring of scenery round him: the garbage spills, the
// chair spins, the drawer slides out, the speaker blows out; last he cycles to the plasma torch and holds
// its fire. The captures show each pane shattering and the missiles' impacts where the trace puts them.
// Then, crouched, he turns round to the scenery behind the start with the bolt: the vent, the box stack and the
// crate break, the car behind them rocks under its hits until it explodes, which the captures show taking its
// cabin away, and the computer beyond sizzles into its burnt scene. Standing up, he walks out over the pads
// behind the start, which set the machinery beyond going: a lift crane lowers a Skrag, a barrier bursts, doors
// lock and unlock, trains come and go, a lift rises, a beacon stops turning; at the walk's end he fires the torch at the wall ahead, which
// smoulders. Under the sanitizers the first 300 steps, which hold all of it but the turn round and the walk.
TEST_F(shMainTest, TheSceneryScriptFiresWycksWeaponsThroughGlassAndScenery)
{
    const fs::path disc = ArenaDisc("Scenery", 1000, 300);
    const fs::path pad = ArenaPad("scenery");
    std::string trace;
    const fs::path mix = m_top / "mix.wav";
    ASSERT_EQ(RunProgram("script:" + pad.string(), trace, disc, "ORV_AUDIO_WAV='" + mix.string() + "'"), 0)
        << trace.substr(trace.size() > 4000 ? trace.size() - 4000 : 0);
    // The scenery placed from the level's incidental scene, the Skrag from its placement.
    EXPECT_TRUE(InOrder(
        trace, {"page \"orv.ini\", section \"Scenery\"",
                "ovWeaponSystem -- QuinHoming: 1 weapons, ", "ovWeaponSystem -- QuinPlasmaTorch: 1 weapons, ",
                "ovCreatureSystem -- (Marrow ID: 4) takes \"ovActorSkrag\" from the pool at (14.000, 0.000, 0.000)",
                "ovIncidentalScene -- places \"speaker\" at (1.290, -4.830, 0.000), hit by \"SpeakerExplosion\"",
                "ovIncidentalScene -- places \"garbage\" at (4.530, 2.110, 0.000), hit by \"GarbageSpill\"",
                "ovIncidentalScene -- places \"chair\" at (3.210, 3.830, 0.000), hit by \"ChairSpin\"",
                "ovIncidentalScene -- places \"drawer\" at (3.210, -3.830, 0.000), hit by \"FileCabDrawer\""}))
        << trace;
    // Both pick-ups taken, then the homing weapon fired, its missiles hitting the Skrag to its death.
    EXPECT_TRUE(InOrder(trace, {"ovPlayerCreature -- (Marrow ID: 1) takes a weapon pick-up: weapon 2 to level 0",
                                "ovPlayerCreature -- (Marrow ID: 1) takes a weapon pick-up: weapon 4 to level 0",
                                "ovPlayerCreature -- (Marrow ID: 1) fires weapon 2 at level 0 in step ",
                                "ovQuinHomingProjectile -- a creature impact at ",
                                "ovActorSimple -- (Marrow ID: 4) is hit for 6.0 points in step ",
                                "ovCreatureAi2 -- (Marrow ID: 4) dies in step ",
                                "ovCreatureSystem -- (Marrow ID: 4) returns \"ovActorSkrag\" to the pool"}));
    // The window across the line of fire at x = 11 shatters pane by pane, before the Skrag dies.
    const std::vector<GalleryPoint> panes = OnScreenPoints(trace, "ovShatteredPane -- a pane of glass shatters");
    EXPECT_GE(panes.size(), 2u);
    EXPECT_TRUE(InOrder(trace, {"ovShatteredPane -- a pane of glass shatters at (11.00, ",
                                "ovCreatureAi2 -- (Marrow ID: 4) dies in step "}));
    // The ring of scenery, hit as the player turns, then the torch's stream.
    EXPECT_TRUE(InOrder(
        trace, {"ovCreatureAi2 -- (Marrow ID: 4) dies in step ",
                "ovIncidentalCollisionLogic_GarbageSpill -- \"garbage\" at (4.530, 2.110, 0.000) spills and jumps",
                "ovIncidentalCollisionLogic_ChairSpin -- \"chair\" at (3.210, 3.830, 0.000) spins",
                "ovIncidentalCollisionLogic_FileCabDrawer -- \"drawer\" at (3.210, -3.830, 0.000) slides out",
                "ovIncidentalCollisionLogic_SpeakerExplosion -- \"speaker\" at (1.290, -4.830, 0.000) blows out and "
                "sparks on",
                "ovPlayerCreature -- (Marrow ID: 1) fires weapon 4 at level 0 in step ",
                "ovQuinPlasmaTorchWeapon -- a stream starts at ", "the player has health "}));
    // A drawer slides out once: its hit takes its collision away.
    const std::string slides = "\"drawer\" at (3.210, -3.830, 0.000) slides out";
    EXPECT_EQ(trace.find(slides, trace.find(slides) + 1), std::string::npos);
    // The fan, the car body and the monitor go on their own, whatever the fight.
    EXPECT_NE(trace.find("the incidental \"fan\" at (-3.00, -5.00, 0.00) moves under \"Spin60RPM\""), std::string::npos);
    EXPECT_NE(trace.find("the incidental \"monitor\" at (1.00, -6.50, 0.00) moves under \"OccasionalSparks\""),
              std::string::npos);

    // The captures: each pane's shards and each missile's impact change the picture where the trace puts them.
    const std::vector<int> presses = LevelFirePresses(pad);
    ASSERT_FALSE(presses.empty());
    const int shot = FirstShotStep(trace, 2);
    ASSERT_GE(shot, 0);
    int seen = 0;
    EXPECT_GE(GalleryChangesShowing(m_top / "capture", panes, presses.front(), shot, seen), 1)
        << "of " << seen << " captures with a pane shattering in view";
    EXPECT_GE(GalleryChangesShowing(m_top / "capture",
                                    OnScreenPoints(trace, "ovQuinHomingProjectile -- a creature impact"),
                                    presses.front(), shot, seen),
              3)
        << "of " << seen << " captures with a missile's impact in view";

    // The mix: the homing shot (a 1320 Hz sine), the torch's flame (660 Hz, a loop while fire is held) and the
    // speaker blowing out (440 Hz) each stand out in the steps after the trace names them over what the steps
    // before the first shot hold at that pitch.
    unsigned long long refreshes = 0;
    double seconds = 0.0;
    ASSERT_TRUE(DisplayedTime(trace, refreshes, seconds));
    const double refreshRate = static_cast<double>(refreshes) / seconds;
    const std::vector<int16_t> samples = MixSamples(mix);
    const auto power = [&](int fromStep, int toStep, double hertz)
    {
        const auto sampleOf = [&](int step)
        { return static_cast<size_t>(std::max(0.0, (presses.front() + 2.0 * (step - shot)) / refreshRate * 48000.0)); };
        return MixPower(samples, sampleOf(fromStep), sampleOf(toStep), hertz);
    };
    // The step of the periodic line before the first line holding the text.
    const auto stepOf = [&](const std::string& text)
    {
        int step = -1;
        const size_t at = trace.find(text);
        const size_t line = at == std::string::npos ? at : trace.rfind("ovLevelManager -- step ", at);
        if (line != std::string::npos)
            std::sscanf(trace.c_str() + line, "ovLevelManager -- step %d", &step);
        return step;
    };
    const int torch = stepOf("ovQuinPlasmaTorchWeapon -- a stream starts at ");
    const int speaker = stepOf("ovIncidentalCollisionLogic_SpeakerExplosion -- ");
    ASSERT_GT(torch, shot);
    ASSERT_GT(speaker, shot);
    for (const auto& [what, from, hertz] : {std::tuple<const char*, int, double>{"homing shot", shot, 1320.0},
                                            {"torch's flame", torch, 660.0},
                                            {"speaker", speaker, 440.0}})
    {
        SCOPED_TRACE(what);
        const double before = power(shot - 12, shot - 2, hertz);
        EXPECT_GT(power(from, from + 15, hertz), 10.0 * before + 1000.0) << before;
    }

    // The scenery behind the start, placed with the rest and out of the missiles' way: none of it is hit before
    // the player turns round to it with the bolt.
    EXPECT_TRUE(InOrder(
        trace, {"ovIncidentalScene -- places \"vent\" at (-2.638, -3.268, 0.000), hit by \"DemolishSquareVent\"",
                "ovIncidentalScene -- places \"crate\" at (-3.641, -2.093, 0.000), hit by \"Demolish\"",
                "ovIncidentalScene -- places \"cone\" at (-1.866, -2.088, 0.000), hit by \"FastSkeeter\"",
                "ovIncidentalScene -- places \"computer\" at (-3.235, 2.679, 0.000), hit by \"ComputerSizzle\"",
                "ovIncidentalScene -- places \"gumball\" at (-2.399, 1.443, 0.000), hit by \"GumballMachine\"",
                "ovIncidentalScene -- places \"rubble\" at (-2.749, 0.533, 0.000), hit by \"BuildingRubble\"",
                "ovIncidentalObjectStreamlined_Car -- a car at (-5.30, 0.00, 0.00) stands on 4 wheels, 3 pieces"}));
    if (c_sanitizedBuild)
        return;
    const size_t bolt = trace.find("ovPlayerCreature -- (Marrow ID: 1) fires weapon 0 at level 0 in step ");
    ASSERT_NE(bolt, std::string::npos);
    EXPECT_EQ(trace.rfind("ovIncidentalCollisionLogic_Demolish -- ", bolt), std::string::npos);
    EXPECT_TRUE(InOrder(trace.substr(bolt),
                        {"ovIncidentalCollisionLogic_Demolish -- \"vent\" breaks into 2 parts at (-2.638, -3.268, ",
                         "ovIncidentalCollisionLogic_Demolish -- \"boxes\" breaks into 2 parts at (-3.235, -2.679, ",
                         "ovIncidentalCollisionLogic_Demolish -- \"crate\" breaks into 1 parts at (-3.641, -2.093, ",
                         "ovIncidentalObjectStreamlined_Car -- the car at (-5.30, 0.00, 0.00) explodes into 3 pieces",
                         "the incidental \"D1_computer\" at (-3.23, 2.68, 0.00) moves still"}));
    // Twenty hits, each at least 0.45 s after the last: the car stands through the first ten seconds of bolts.
    const int explodes = stepOf("ovIncidentalObjectStreamlined_Car -- the car at (-5.30, 0.00, 0.00) explodes");
    const int firstBolt = stepOf("ovPlayerCreature -- (Marrow ID: 1) fires weapon 0 at level 0 in step ");
    EXPECT_EQ(Occurrences(trace, " explodes into 3 pieces"), 1u);
    EXPECT_GT(explodes, firstBolt + 20 * 13) << firstBolt;
    // The car's red cabin above its traced place in the last capture before it explodes, gone in the captures
    // after (the camera stands still meanwhile).
    const std::string carAt = "its part \"Car_Body\" at (-5.30, 0.00, 0.00) shows at (";
    const size_t lastSeen = trace.rfind(carAt);
    ASSERT_NE(lastSeen, std::string::npos);
    float carX = 0.0f;
    float carY = 0.0f;
    ASSERT_EQ(std::sscanf(trace.c_str() + lastSeen + carAt.size(), "%f, %f", &carX, &carY), 2);
    const auto cabin = [&](int step)
    {
        const int refresh = (presses.front() + 2 * (step - shot + 3) + 5) / 10 * 10;
        return CapturedPixels(refresh, static_cast<int>(carX) - 100, static_cast<int>(carY) - 100,
                              static_cast<int>(carX) + 100, static_cast<int>(carY) - 55,
                              [](int r, int g, int b) { return r > 150 && g < 90 && b < 90; });
    };
    EXPECT_GT(cabin(explodes - 5), 1000);
    EXPECT_LT(cabin(explodes + 25), 50);

    // Last he walks out over the pads behind the start, each firing its event once as he comes on it, and
    // the machinery beyond answers: the barrier bursts, the alien train, sent to its end, crashes.
    const std::string padFires = "ovIncidentalObjectStreamlined_Trigger -- \"IncidentalInfo_";
    EXPECT_EQ(trace.rfind(padFires, trace.find("the car at (-5.30, 0.00, 0.00) explodes")), std::string::npos);
    std::vector<std::string> fired;
    for (const char* event : {"MoveLift1", "DoorLock", "BarrierDown", "TrainOneIn", "TrainIn", "MoveLift", "SwingUnlock",
                              "BeaconOff", "DoorUnlock", "TrainEarlyOut", "TrainOneOut", "TrainReset", "SwingLock"})
    {
        fired.push_back(std::string("\" fires \"") + event + "\"");
        EXPECT_EQ(Occurrences(trace, fired.back()), 1u) << event;
    }
    EXPECT_TRUE(InOrder(trace, fired));
    EXPECT_TRUE(InOrder(trace, {"fires \"BarrierDown\"",
                                "SpawnDebris -- \"barrier\" bursts into 3 pieces at (-9.000, 3.000, 0.000)"}));
    // The lift crane's event makes its spawner give up a Skrag, which the crane lowers on its hook and which
    // then charges the player.
    EXPECT_TRUE(InOrder(trace, {"fires \"MoveLift1\"",
                                "ovCreatureSystem -- (Marrow ID: 6) takes \"ovActorSkrag\" from the pool at (-11.000, "
                                "-2.000, 0.000)",
                                "ovIncidentalObjectStreamlined_LiftCrane -- \"IncidentalInfo_1\" lowers a creature on "
                                "lift 1",
                                "ovCreatureSkrag -- (Marrow ID: 6) charges from "}));
    EXPECT_TRUE(InOrder(trace, {"fires \"TrainIn\"", "fires \"TrainEarlyOut\"",
                                "ovIncidentalObjectStreamlined_AlienTrain -- \"IncidentalInfo_1\" crashes at "}));
    // The beacon, drawn through its actor: its yellow head above its traced place in the last capture.
    const std::string beaconAt = "its part \"beacon\" at (-7.00, 13.00, 0.00) shows at (";
    const size_t beacon = trace.rfind(beaconAt);
    ASSERT_NE(beacon, std::string::npos);
    float beaconX = 0.0f;
    float beaconY = 0.0f;
    ASSERT_EQ(std::sscanf(trace.c_str() + beacon + beaconAt.size(), "%f, %f", &beaconX, &beaconY), 2);
    int beaconStep = -1;
    std::sscanf(trace.c_str() + trace.rfind("ovLevelManager -- step ", beacon), "ovLevelManager -- step %d",
                &beaconStep);
    const int last = (presses.front() + 2 * (beaconStep - shot + 3) + 5) / 10 * 10 - 10;
    EXPECT_GT(CapturedPixels(last, static_cast<int>(beaconX) - 40, static_cast<int>(beaconY) - 150,
                             static_cast<int>(beaconX) + 40, static_cast<int>(beaconY),
                             [](int r, int g, int b) { return r > 200 && g > 160 && b < 90; }),
              100);
    // At the end of the walk the wall stands 3 ahead, within the torch's reach: cycled to it, he fires it at
    // the wall, and its smoke rises over the wall's top, where the sky was black before.
    const size_t stream = trace.find("ovQuinPlasmaTorchWeapon -- a stream starts at ", trace.find("fires \"TrainReset\""));
    ASSERT_NE(stream, std::string::npos);
    int streamStep = -1;
    std::sscanf(trace.c_str() + trace.find(" in step ", stream), " in step %d", &streamStep);
    const auto smoke = [&](int step)
    {
        const int refresh = (presses.front() + 2 * (step - shot + 3) + 5) / 10 * 10;
        return CapturedPixels(refresh, 215, 5, 330, 60, [](int r, int g, int b) { return r > 150 && g > 150 && b > 150; });
    };
    EXPECT_EQ(smoke(streamStep - 5), 0);
    EXPECT_GT(smoke(streamStep + 30), 1000);
    // The gate beside the walk's end opens for the player within 5 of it.
    EXPECT_NE(trace.find("the incidental \"gate\" at (-8.00, 12.50, 0.00) moves under \"AutomaticDoor_5m\""),
              std::string::npos);
}

// The nest as ./test plays it: the pad script picks the "Nest" section, the test arena's floor and wall as the
// first office (sub-level 16, where the Rottermite eggs' surface particle set is loaded) with two eggs side by
// side 6.5 ahead. The player walks up within their reach and stops: both wake, tremble and burst, and their
// Rottermites drop out; one breathes its howl at the player, the other takes the player's bolts, dies and
// goes back to the pool. The captures show the burst's gloop, released from the set's points on the shells,
// tinting the eggs' place, where nothing was green before. The run is short enough to play whole under the
// sanitizers.
TEST_F(shMainTest, TheNestScriptWakesTheEggsWhoseShellsBurstIntoGloopFromTheirSurfacePoints)
{
    std::string trace;
    ASSERT_EQ(RunProgram("script:" + ArenaPad("nest").string(), trace), 0)
        << trace.substr(trace.size() > 4000 ? trace.size() - 4000 : 0);
    EXPECT_NE(trace.find("page \"orv.ini\", section \"Nest\""), std::string::npos) << trace;
    for (const char* egg : {"(Marrow ID: 2)", "(Marrow ID: 3)"})
    {
        const std::string id = egg;
        EXPECT_TRUE(InOrder(trace, {"ovCreatureRottermiteEgg -- " + id + " lies at", id + " wakes to the player",
                                    id + " takes \"ovActorRottermite\" from the pool", id + " bursts in step 62",
                                    id + " lets its Rottermite out in step 80"}))
            << id << "\n"
            << trace;
        EXPECT_EQ(Occurrences(trace, id + " bursts"), 1u);
    }
    EXPECT_TRUE(InOrder(trace, {"ovActorWeapon -- (Marrow ID: 3) fires RottermiteHowl",
                                "ovPlayerCreature -- (Marrow ID: 1) is hit by RottermiteHowl of (Marrow ID: 3)"}))
        << trace;
    EXPECT_TRUE(InOrder(trace, {"ovActorSimple -- (Marrow ID: 2) is hit for 10.0 points",
                                "ovCreatureAi2 -- (Marrow ID: 2) dies",
                                "(Marrow ID: 2) returns \"ovActorRottermite\" to the pool"}))
        << trace;
    EXPECT_EQ(Occurrences(trace, ": the player stands at ("), 60u);

    // The Rottermites' feet on the screen at their first place after the bursts: the eggs stood there.
    const size_t burst = trace.find(" bursts in step ");
    ASSERT_NE(burst, std::string::npos);
    float left = 1e9f;
    float right = -1e9f;
    float feet = 0.0f;
    for (const char* id : {"(Marrow ID: 2)", "(Marrow ID: 3)"})
    {
        const size_t place = trace.find("the ovCreatureRottermite2 " + std::string(id), burst);
        ASSERT_NE(place, std::string::npos) << id;
        const size_t shows = trace.find("showing at (", place);
        ASSERT_NE(shows, std::string::npos);
        float x = 0.0f;
        ASSERT_EQ(std::sscanf(trace.c_str() + shows, "showing at (%f, %f)", &x, &feet), 2);
        left = std::min(left, x);
        right = std::max(right, x);
    }
    // The texels tinted green by the gloop (green above red by 10 to 59, blue by 0 to 29) over the eggs' place:
    // from either Rottermite's feet 35 to the side, 105 up.
    const auto tinted = [&](int refresh)
    {
        return CapturedPixels(refresh, static_cast<int>(left) - 35, static_cast<int>(feet) - 105,
                              static_cast<int>(right) + 33, static_cast<int>(feet) + 5, [](int r, int g, int b)
                              { return g - r >= 10 && g - r < 60 && b - r >= 0 && b - r < 30; });
    };
    // Before the bursts (step 62, refresh 510) nothing; after them the gloop from the shells' points covers
    // the place (without the set only the strands fly, tinting about a quarter as much).
    EXPECT_EQ(tinted(500), 0);
    EXPECT_EQ(tinted(510), 0);
    for (int refresh : {520, 530, 540})
        EXPECT_GT(tinted(refresh), 2500) << refresh;
}

// The zones as ./test plays them: the pad script picks the "Zones" section, the test arena's floor and wall
// with three trigger spheres down its middle line. The player runs through the close camera's trigger and the
// far camera's, back through the close one (opened again by the far one's firing) and into the zone behind
// the start, which brings the normal camera back on each of its three entries. The captures show the
// player's jacket large under the close camera, smaller under the far one than under the normal one. Under
// the sanitizers the first 300 steps, which hold every entry.
TEST_F(shMainTest, TheZonesScriptWalksThroughTheCameraTriggersAndTheZoneThatFiresOnEachEntry)
{
    const bool sanitized = c_sanitizedBuild;
    const fs::path disc = ArenaDisc("Zones", 420, 300);
    std::string trace;
    ASSERT_EQ(RunProgram("script:" + ArenaPad("zones").string(), trace, disc), 0)
        << trace.substr(trace.size() > 4000 ? trace.size() - 4000 : 0);
    const std::string fires = "ovTriggerCreature -- (Marrow ID: 4) fires \"NormalCameraModeSwitch\"";
    EXPECT_TRUE(InOrder(trace, {"page \"orv.ini\", section \"Zones\"", fires, fires, fires})) << trace;
    EXPECT_EQ(Occurrences(trace, fires), 3u);
    // Each entry comes as the player crosses the zone's edge, 3.5 or 6.5 behind the start: the place traced
    // last before each firing lies within a step's run (0.27) of the zone.
    const std::string stands = ": the player stands at (";
    int entries = 0;
    for (size_t at = trace.find(fires); at != std::string::npos; at = trace.find(fires, at + 1), ++entries)
    {
        const size_t place = trace.rfind(stands, at);
        ASSERT_NE(place, std::string::npos);
        const float x = std::strtof(trace.c_str() + place + stands.size(), nullptr);
        EXPECT_LT(std::abs(std::abs(x + 5.0f) - 1.5f), 1.5f) << trace.substr(place, 80);
    }
    EXPECT_EQ(entries, 3);
    // No camera trigger fires an event of its own in the trace; the place and health lines go on.
    EXPECT_EQ(trace.find("fires \"CloseCameraModeSwitch\""), std::string::npos);
    EXPECT_EQ(Occurrences(trace, stands), static_cast<size_t>((sanitized ? 300 : 420) / 5));
    if (sanitized)
        return;

    // The jacket's texels (40, 60, 110), unlit, in the whole picture.
    const auto jacket = [&](int refresh)
    {
        return CapturedPixels(refresh, 0, 0, 1024, 1024, [](int r, int g, int b)
                              { return std::abs(r - 40) <= 6 && std::abs(g - 60) <= 6 && std::abs(b - 110) <= 6; });
    };
    // Normal at the end, standing in the zone; close on the way out (refresh 470) and back (660); far at the
    // wall (550).
    const int normal = jacket(1000);
    EXPECT_GT(normal, 3000);
    EXPECT_GT(jacket(470), 2 * normal);
    EXPECT_GT(jacket(660), 2 * normal);
    EXPECT_LT(jacket(550), normal * 17 / 20);
    for (int refresh : {800, 900, 1100})
        EXPECT_NEAR(jacket(refresh), normal, normal / 6) << refresh;
}

// The stage as ./test plays it: its pad script picks the "Stage" section, the test arena with two cut-scenes,
// every player weapon and the developer's drawing aids. The level opens on the cut-scene every character
// plays (its camera shots, the player's poses and shot, the Skrag borrowed for a leap, the fades) with Quin's
// own script beside it; then the player kills the Skrag, strafes both ways, runs, turns round, runs through
// every level of every weapon, flies the free camera, which leaves the player where it stood until cross
// puts it where the camera is, turns god mode on on the debug menu's player page, shows the restart page,
// walks the pause menu and quits, which ends the section's one play cycle. The captures show the safe area's
// frames and the collision boxes over every frame, the head-up display gone through the cut-scene and the
// free camera, the fade to white, the player page's god-mode line turning over and the restart page. Under the sanitizers the first 300
// steps, to the run back after the strafes.
TEST_F(shMainTest, TheStageScriptPlaysItsCutSceneThenThePlayersMovesWeaponsFreeCameraAndQuit)
{
    const bool sanitized = c_sanitizedBuild;
    const fs::path disc = ArenaDisc("Stage", 1100, 300);
    const fs::path pad = ArenaPad("stage");
    std::string trace;
    ASSERT_EQ(RunProgram("script:" + pad.string(), trace, disc), 0)
        << trace.substr(trace.size() > 4000 ? trace.size() - 4000 : 0);
    EXPECT_TRUE(InOrder(trace, {"page \"orv.ini\", section \"Stage\"",
                                "ovCreatureSystem -- (Marrow ID: 3) takes \"ovActorSkrag\" from the pool at (12.000, ",
                                "ovCutSceneSystem -- Loading Script:  \"levels/stage/stage.cs\"",
                                "ovCutSceneSystem -- Loading Script:  \"levels/stage/quin.cs\"",
                                "ovCutSceneSystem -- step 13: a cut-scene starts",
                                "ovCutSceneSystem -- step 128: a cut-scene ends",
                                "ovPlayerCreature -- (Marrow ID: 1) fires weapon 0 at level 0 in step ",
                                "ovCreatureAi2 -- (Marrow ID: 3) dies in step 154",
                                "ovCreatureSystem -- (Marrow ID: 3) returns \"ovActorSkrag\" to the pool"}))
        << trace;
    // Both scripts load without a compile error.
    EXPECT_EQ(trace.find("Error"), std::string::npos) << trace;
    // Where the player stands at a step of the trace's periodic lines, "" when the step has none.
    const auto stands = [&](int step)
    {
        const std::string line = "ovLevelManager -- step " + std::to_string(step) + ": the player stands at (";
        const size_t at = trace.find(line);
        return at == std::string::npos ? std::string()
                                       : trace.substr(at + line.size(), trace.find(')', at) - at - line.size());
    };
    // Still through the cut-scene and the fight; L1 strafes it 4.6 to its left (+y, facing +x), R1 back past
    // where it started, the stick runs it on.
    EXPECT_EQ(stands(150), "0.000, 0.000, 0.000");
    EXPECT_EQ(stands(180), "-0.000, 4.604, 0.000");
    EXPECT_EQ(stands(210), "-0.000, -2.989, 0.000");
    EXPECT_EQ(stands(260), "-0.000, -14.810, 0.000");
    EXPECT_NE(trace.find("ovPlayerAnimationMoveControl -- \"PSideSkipL\" plays"), std::string::npos);
    EXPECT_NE(trace.find("ovPlayerAnimationMoveControl -- \"PRun\" plays"), std::string::npos);
    if (!sanitized)
    {
        // Circle turns the player round on the spot, facing half a turn from where it faced.
        EXPECT_NE(trace.find("step 320: the player stands at (-0.000, -13.127, 0.000) facing -1.0400"),
                  std::string::npos);
        EXPECT_NE(trace.find("step 325: the player stands at (-0.000, -13.127, 0.000) facing 2.0855"),
                  std::string::npos);
        // Each press of triangle takes the next level of the weapon, past its last the next weapon's first.
        std::vector<std::string> cycle;
        for (int weapon : {0, 1, 3})
            for (int level = 0; level < 6; ++level)
                cycle.push_back("fires weapon " + std::to_string(weapon) + " at level " + std::to_string(level) +
                                " in step ");
        cycle.push_back("fires weapon 0 at level 0 in step ");
        EXPECT_TRUE(InOrder(trace.substr(trace.find("dies in step 154")), cycle)) << trace;
        // The free camera flies while the player stays put under the stick; cross moves the player to it.
        EXPECT_EQ(stands(605), stands(635));
        EXPECT_NE(stands(640), stands(635));
        EXPECT_EQ(stands(640), stands(660));
        // The pause menu, the in-game video page and the quit.
        EXPECT_TRUE(InOrder(trace, {"ovUIInGame -- paused", "\"PauseScreen\" moves in (ingame/00ingame)",
                                    "\"OptionsScreen\" moves in (ingame/00ingame)",
                                    "\"VideoCalibrationScreen\" moves in (ingame/00ingame)",
                                    "\"OptionsScreen\" moves in (ingame/00ingame)",
                                    "\"PauseScreen\" moves in (ingame/00ingame)", "ovUIInGame -- menus closed: play resumes",
                                    "ovUIInGame -- paused", "\"QuitConfirmScreen\" moves in (ingame/00ingame)",
                                    "shGameShell -- sub-level 9 ended with finish reason 2",
                                    "shGameShell::ExecuteGame() -- 1 play cycles played: quit",
                                    "main() -- platform shut down"}))
            << trace;
    }

    std::vector<uint32_t> pixels(1024 * 1024);
    int width = 0;
    int height = 0;
    const auto read = [&](int refresh)
    {
        char name[32];
        std::snprintf(name, sizeof name, "frame%06d.png", refresh);
        const bool read = host::ReadPng((m_top / "capture" / name).c_str(), pixels.data(), pixels.size(), width, height);
        EXPECT_TRUE(read) << name;
        return read;
    };
    const auto channel = [&](int x, int y, int shift)
    { return static_cast<int>((pixels[static_cast<size_t>(y * width + x)] >> shift) & 0xFFu); };
    // Pixels of the box whose colour passes the test.
    const auto count = [&](int x0, int x1, int y0, int y1, auto test)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += test(channel(x, y, 0), channel(x, y, 8), channel(x, y, 16)) ? 1 : 0;
        return n;
    };
    const auto green = [](int r, int g, int b) { return g > 200 && r < 60 && b < 60; };
    const auto blue = [](int r, int g, int b) { return b > 200 && r < 60 && g < 60; };
    const auto radar = [](int r, int g, int b) { return b > 200 && g > 100 && r < 100; };
    const auto white = [](int r, int g, int b) { return r > 150 && g > 150 && b > 150; };
    const auto magenta = [](int r, int g, int b) { return r > 180 && b > 180 && g < 120; };
    // The safe area's frames down the left: the outer green one, the inner blue one, in the cut-scene's
    // picture and in the level's.
    for (int refresh : {480, 700})
        if (read(refresh))
        {
            SCOPED_TRACE(refresh);
            EXPECT_GT(count(12, 13, 40, 470, green), 400);
            EXPECT_GT(count(31, 32, 40, 470, blue), 400);
        }
    // The head-up display's radar, off through the cut-scene and back after it; the fade to white fills the
    // picture; the collision boxes round the player's body drawn in magenta.
    if (read(560))
    {
        EXPECT_EQ(count(35, 135, 395, 485, radar), 0);
        EXPECT_LT(count(40, 470, 40, 470, white), 2000);
    }
    for (int refresh : {480, 900})
        if (read(refresh))
        {
            SCOPED_TRACE(refresh);
            EXPECT_GT(count(220, 300, 230, 400, magenta), 100);
        }
    if (read(600))
    {
        EXPECT_GT(count(40, 470, 40, 470, white), 180000);
    }
    if (read(700))
    {
        EXPECT_GT(count(35, 135, 395, 485, radar), 50);
    }
    if (!sanitized)
    {
        // Gone while the free camera flies, back after it.
        for (const auto& [refresh, shown] : {std::pair<int, bool>{1560, true}, {1620, false}, {1680, true}})
            if (read(refresh))
            {
                SCOPED_TRACE(refresh);
                EXPECT_EQ(count(35, 135, 395, 485, radar) > 50, shown);
            }
        // The player page's line "Is Invulnerable (GOD MODE!):" reads "false", then "true" once the button is
        // pressed; the restart page's dark blue backdrop under its list of sections.
        const auto yellow = [](int r, int g, int b) { return r > 200 && g > 150 && b < 100; };
        const auto backdrop = [](int r, int g, int b) { return r < 40 && g < 40 && b > 40 && b < 160; };
        int before = -1;
        if (read(1850))
        {
            before = count(236, 340, 132, 144, yellow);
            EXPECT_GT(before, 10);
            EXPECT_LT(count(60, 390, 100, 460, backdrop), 20000);
        }
        if (read(1880))
        {
            EXPECT_GT(count(236, 340, 132, 144, yellow), 10);
            EXPECT_NE(count(236, 340, 132, 144, yellow), before);
        }
        if (read(1990))
        {
            EXPECT_GT(count(60, 390, 100, 460, backdrop), 100000);
        }
    }
}

// The reprise: the stage's level with its two cut-scene scripts read from their stored forms, the opening
// one as text (".cst"), Quin's in binary, and a script of its own, in binary, that waits for the opening
// scene's end and dips the picture to black and back. Its pad script picks the "Reprise" section and plays as
// the stage's does to step 160; the stage played on a disc that ends it there too must give the same trace
// from the scripts' loading to the Skrag's return, the reprise's own script aside, and the same frames from
// the commit on but for the dip.
TEST_F(shMainTest, TheRepriseScriptPlaysTheStagesCutScenesFromTheirStoredFormsAsTheStagePlaysItsSources)
{
    std::string trace;
    ASSERT_EQ(RunProgram("script:" + ArenaPad("reprise").string(), trace), 0)
        << trace.substr(trace.size() > 4000 ? trace.size() - 4000 : 0);
    const std::string loads = "ovCutSceneSystem -- Loading Script:  \"levels/";
    EXPECT_TRUE(InOrder(trace, {"page \"orv.ini\", section \"Reprise\"", loads + "reprise/stage.cst\"",
                                loads + "reprise/reprise.csb\"", loads + "reprise/quin.csb\"",
                                "ovCutSceneSystem -- step 13: a cut-scene starts",
                                "ovCutSceneSystem -- step 128: a cut-scene ends",
                                "ovCreatureAi2 -- (Marrow ID: 3) dies in step 154",
                                "shGameShell -- sub-level 9 ended with finish reason -1"}))
        << trace;
    EXPECT_EQ(trace.find("Error"), std::string::npos) << trace;
    fs::rename(m_top / "capture", m_top / "reprise");

    std::string stage;
    const fs::path disc = DiscWithIniLine("m_exitAfterSimulationFrame\t1100", "m_exitAfterSimulationFrame\t160", "[Stage]");
    ASSERT_EQ(RunProgram("script:" + (fs::path(ORV_SOURCE_DIR) / "tools/arenas/stage.pad").string(), stage, disc), 0)
        << stage.substr(stage.size() > 4000 ? stage.size() - 4000 : 0);
    // The trace from the first script's loading to the Skrag's return to the pool, the level's name and
    // the scripts' extensions aside.
    const auto played = [&](std::string text)
    {
        for (const auto& [from, to] : {std::pair<std::string, std::string>{".cst\"", ".cs\""}, {".csb\"", ".cs\""},
                                       {"reprise", "stage"}})
            for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
                text.replace(at, from.size(), to);
        const size_t begin = text.find(loads);
        const std::string last = "returns \"ovActorSkrag\" to the pool";
        const size_t end = text.find(last);
        return begin == std::string::npos || end == std::string::npos ? std::string()
                                                                       : text.substr(begin, end + last.size() - begin);
    };
    std::string own = trace;
    const std::string dip = loads + "reprise/reprise.csb\"\n";
    if (const size_t at = own.find(dip); at != std::string::npos)
        own.erase(at, dip.size());
    const std::string ours = played(own);
    EXPECT_GT(ours.size(), 2000u);
    EXPECT_EQ(ours, played(stage));

    // Every frame after the menu's commit at refresh 240, to the end at 690, the same but for the dip after
    // the opening scene's end (step 128, near refresh 636).
    int frames = 0;
    for (int refresh = 250; refresh <= 690; refresh += 10)
    {
        char name[32];
        std::snprintf(name, sizeof name, "frame%06d.png", refresh);
        std::stringstream a;
        std::stringstream b;
        a << std::ifstream(m_top / "reprise" / name, std::ios::binary).rdbuf();
        b << std::ifstream(m_top / "capture" / name, std::ios::binary).rdbuf();
        EXPECT_FALSE(a.str().empty()) << name;
        EXPECT_EQ(a.str() == b.str(), refresh < 640 || refresh > 660) << name;
        frames += a.str().empty() ? 0 : 1;
    }
    EXPECT_EQ(frames, 45);
    std::vector<uint32_t> pixels(1024 * 1024);
    // The sum of the picture's channels.
    const auto brightness = [&](const fs::path& frame)
    {
        int width = 0;
        int height = 0;
        EXPECT_TRUE(host::ReadPng(frame.c_str(), pixels.data(), pixels.size(), width, height)) << frame;
        uint64_t sum = 0;
        for (int i = 0; i < width * height; ++i)
        {
            const uint32_t p = pixels[static_cast<size_t>(i)];
            sum += (p & 0xFFu) + (p >> 8 & 0xFFu) + (p >> 16 & 0xFFu);
        }
        return sum;
    };
    // The opening scene's fade to white fills the picture; at the bottom of the dip the reprise is darker
    // than half the stage.
    EXPECT_GT(brightness(m_top / "reprise" / "frame000600.png"), 2 * brightness(m_top / "reprise" / "frame000250.png"));
    EXPECT_LT(2 * brightness(m_top / "reprise" / "frame000650.png"), brightness(m_top / "capture" / "frame000650.png"));
}

// The firing range as ./test plays it: its pad script picks the "Range" section, which plays Quin on the
// range as the first sub-level of a level (so that she carries its smart bombs). Standing in the ground fog
// at the start, each thigh of her body sheds fog. She takes the spread twice (to level 1) and the grenades,
// kills the charging Skrag with the spread, turns to the window of strong glass and lobs grenades at it: the
// splashes crack it without breaking it. Walking forward she wakes the other two Skrags; a grenade's splash
// hits both as they run at her, and her smart bomb's blast kills them. The captures show the cracks where the
// trace puts them. Under the sanitizers the first 300 steps, to the Skrags' waking.
TEST_F(shMainTest, TheRangeScriptFiresQuinsWeaponsAtSkragsAndStrongGlass)
{
    const bool sanitized = c_sanitizedBuild;
    const fs::path disc = ArenaDisc("Range", 400, 300);
    const fs::path pad = ArenaPad("range");
    std::string trace;
    ASSERT_EQ(RunProgram("script:" + pad.string(), trace, disc), 0)
        << trace.substr(trace.size() > 4000 ? trace.size() - 4000 : 0);
    EXPECT_TRUE(InOrder(
        trace, {"page \"orv.ini\", section \"Range\"", "ovWeaponSystem -- QuinSpread: 1 weapons, ",
                "ovWeaponSystem -- QuinAreaEffect: 1 weapons, ", "ovWeaponSystem -- QuinSmartBomb: 1 weapons, ",
                "ovCreatureSystem -- (Marrow ID: 5) takes \"ovActorSkrag\" from the pool at (12.000, 0.000, 0.000)",
                "ovCreatureSystem -- (Marrow ID: 7) takes \"ovActorSkrag\" from the pool at (13.000, 3.000, 0.000)"}))
        << trace;
    // Both thighs in the fog from the first step, each at its own side of the body.
    for (const auto& [side, y] : {std::pair<const char*, float>{"right", -0.1f}, {"left", 0.1f}})
    {
        SCOPED_TRACE(side);
        const std::string sheds = std::string("ovFogVortex -- the ") + side + " thigh sheds fog at (";
        const size_t at = trace.find(sheds);
        ASSERT_NE(at, std::string::npos);
        float px = 0.0f;
        float py = 0.0f;
        float pz = 0.0f;
        int step = 0;
        ASSERT_EQ(std::sscanf(trace.c_str() + at + sheds.size(), "%f, %f, %f) in step %d", &px, &py, &pz, &step), 4);
        EXPECT_NEAR(px, 0.0f, 0.3f);
        EXPECT_NEAR(py, y, 0.05f);
        EXPECT_GT(pz, 0.5f);
        EXPECT_LT(step, 5);
    }
    // The spread to level 1, its shots killing the first Skrag.
    EXPECT_TRUE(InOrder(trace, {"ovPlayerCreature -- (Marrow ID: 1) takes a weapon pick-up: weapon 1 to level 0",
                                "ovPlayerCreature -- (Marrow ID: 1) takes a weapon pick-up: weapon 1 to level 1",
                                "ovPlayerCreature -- (Marrow ID: 1) takes a weapon pick-up: weapon 3 to level 0",
                                "ovPlayerCreature -- (Marrow ID: 1) fires weapon 1 at level 1 in step ",
                                "ovActorSimple -- (Marrow ID: 5) is hit for 8.0 points in step ",
                                "ovCreatureAi2 -- (Marrow ID: 5) dies in step ",
                                "ovCreatureSystem -- (Marrow ID: 5) returns \"ovActorSkrag\" to the pool"}));
    // The grenades crack the strong glass in its plane at y = 6; no pane of it shatters.
    const std::vector<GalleryPoint> cracks = OnScreenPoints(trace, "ovShatteredPane -- a pane of strong glass cracks");
    EXPECT_GE(cracks.size(), 3u);
    EXPECT_TRUE(InOrder(trace, {"ovPlayerCreature -- (Marrow ID: 1) fires weapon 3 at level 0 in step ",
                                "ovShatteredPane -- a pane of strong glass cracks at (0.51, 6.00, "}));
    EXPECT_EQ(trace.find("ovShatteredPane -- a pane of glass shatters"), std::string::npos);
    // A splash hits both Skrags, then the smart bomb's blast where she stands kills them at once; one bomb is
    // left and she is unhurt.
    if (!sanitized)
        for (const std::string id : {"6", "7"})
        {
            SCOPED_TRACE(id);
            const std::string skrag = "(Marrow ID: " + id + ") ";
            EXPECT_TRUE(InOrder(trace, {"ovActorSimple -- " + skrag + "is hit for 20.0 points in step ",
                                        "ovWeaponQuinSmartBomb -- blast at (",
                                        "ovActorSimple -- " + skrag + "is hit for 200.0 points in step ",
                                        "ovCreatureAi2 -- " + skrag + "dies in step ",
                                        "ovCreatureSystem -- " + skrag + "returns \"ovActorSkrag\" to the pool",
                                        "the player has health 100.000 of 100.000, 2 lives and 1 smart bombs"}));
        }

    // The captures: the cracks change the picture where the trace puts them.
    const std::vector<int> presses = LevelFirePresses(pad);
    ASSERT_FALSE(presses.empty());
    const int shot = FirstShotStep(trace, 1);
    ASSERT_GE(shot, 0);
    int seen = 0;
    EXPECT_GE(GalleryChangesShowing(m_top / "capture", cracks, presses.front(), shot, seen), 1)
        << "of " << seen << " captures with a crack in view";
}

// The sector arena as ./test plays it: its pad script picks the "Sector" section, which plays two sectors of a
// level with the player locked on. The first sector's generator starts as the player stands near it and
// spawns the destructible portal, which lets its two Skrags through one after the other; each leaps at the
// player, is hit, dies and gives its body back. The player's bolts then destroy the portal, which bursts and
// closes; the first sector, clear, raises the event that starts the second, which ends the first and brings
// in a Skrag and a Riduri that squats between its clips; both die. The captures show the portal's ring where
// the trace puts it, its burst, the Riduri's figure and its shot. Under the sanitizers the first 300 steps,
// to the second Skrag's return.
TEST_F(shMainTest, TheSectorScriptFightsThroughThePortalDestroysItAndClearsBothSectors)
{
    const bool sanitized = c_sanitizedBuild;
    const fs::path disc = ArenaDisc("Sector", 560, 300);
    const fs::path pad = ArenaPad("sector");
    std::string trace;
    ASSERT_EQ(RunProgram("script:" + pad.string(), trace, disc), 0)
        << trace.substr(trace.size() > 4000 ? trace.size() - 4000 : 0);
    // The first sector, its portal and the two Skrags it lets through, each in turn.
    std::vector<std::string> first = {
        "page \"orv.ini\", section \"Sector\"",
        "ovCreatureSectorGenerator -- (Marrow ID: 2) makes sector 0 the active one in step ",
        "ovCreatureGenerator -- (Marrow ID: 2) starts its 1 links",
        "ovCreatureSpawner -- (Marrow ID: 3) in play with 2 links",
        "ovCreatureDestructiblePortal -- (Marrow ID: 3) opens at (10.000, 0.000, 0.000) with health 5.0 in step "};
    for (const char* skrag : {"4", "5"})
    {
        const std::string id = std::string("(Marrow ID: ") + skrag + ")";
        first.insert(first.end(),
                     {"ovCreatureSystem -- " + id + " takes \"ovActorSkrag\" from the pool at (10.000, 0.000, 0.000)",
                      "ovCreatureSkrag -- " + id + " charges from (10.000, 0.000, 0.000)",
                      "ovActorSimple -- " + id + " is hit for 10.0 points", "ovCreatureAi2 -- " + id + " dies in step ",
                      "ovCreatureSystem -- " + id + " returns \"ovActorSkrag\" to the pool"});
    }
    EXPECT_TRUE(InOrder(trace, first));
    EXPECT_NE(trace.find("ovPlayerCreature -- (Marrow ID: 1) is hit by Vivizore of (Marrow ID: 4)"), std::string::npos);
    // The portal stands open, shootable, until its destruction: none of its Skrags touched it.
    EXPECT_EQ(trace.find("ovCreatureDestructiblePortal -- (Marrow ID: 3) is hit"),
              trace.find("ovCreatureDestructiblePortal -- (Marrow ID: 3) is hit for 10.0, health -5.0 left"));
    const std::string playerAt = "the player stands at (";
    for (size_t at = trace.find(playerAt); at != std::string::npos; at = trace.find(playerAt, at + 1))
    {
        const size_t health = trace.find("with health ", at);
        ASSERT_NE(health, std::string::npos);
        EXPECT_GT(std::strtof(trace.c_str() + health + 12, nullptr), 0.0f) << trace.substr(at, 120);
    }
    if (sanitized)
        return;

    // One bolt takes the portal's 5 below 0: it is destroyed in the step of that hit, bursts, closes once
    // the burst is done, and its sector is clear; the event starts the second sector in the same step,
    // which ends the first.
    const std::string hit =
        "ovCreatureDestructiblePortal -- (Marrow ID: 3) is hit for 10.0, health -5.0 left, in step ";
    const size_t hitAt = trace.find(hit);
    ASSERT_NE(hitAt, std::string::npos);
    const int hitStep = std::atoi(trace.c_str() + hitAt + hit.size());
    const std::string destroyed = "ovCreatureDestructiblePortal -- (Marrow ID: 3) is destroyed in step " +
                                  std::to_string(hitStep) + ", bursting, 0 teleporting in with it";
    const std::string closes = "ovCreatureDestructiblePortal -- (Marrow ID: 3) closes after its burst in step ";
    EXPECT_TRUE(InOrder(trace, {hit, destroyed, closes}));
    const size_t closesAt = trace.find(closes);
    ASSERT_NE(closesAt, std::string::npos);
    const int closeStep = std::atoi(trace.c_str() + closesAt + closes.size());
    EXPECT_GT(closeStep, hitStep);
    const std::string clearStep = " in step " + std::to_string(closeStep + 1);
    EXPECT_TRUE(InOrder(
        trace, {closes, "ovCreatureSectorGenerator -- (Marrow ID: 2) finds sector 0 clear" + clearStep,
                "ovCreatureSectorGenerator -- (Marrow ID: 6) makes sector 1 the active one" + clearStep,
                "ovCreatureSectorGenerator -- (Marrow ID: 2) of sector 0 ends" + clearStep,
                "ovCreatureGenerator -- (Marrow ID: 6) starts its 2 links",
                "ovCreatureSystem -- (Marrow ID: 8) takes \"ovActorRiduri2\" from the pool at (14.000, 0.000, 0.000)",
                "ovCreatureSystem -- (Marrow ID: 7) takes \"ovActorSkrag\" from the pool at (12.000, 2.000, 0.000)"}));
    EXPECT_EQ(trace.find("ovLevelManager -- step " + std::to_string(closeStep + 5) + ": the portal"),
              std::string::npos);
    // The second sector's Skrag and Riduri: the Riduri shoots its clip of two at the player, hitting it, and
    // squats; the player holds its fire, the Riduri stands up and shoots again; both die, and the sector is
    // clear.
    EXPECT_TRUE(InOrder(trace, {"ovCreatureAi2 -- (Marrow ID: 7) dies in step ",
                                "ovCreatureSystem -- (Marrow ID: 7) returns \"ovActorSkrag\" to the pool"}));
    EXPECT_TRUE(InOrder(trace, {"ovActorWeapon -- (Marrow ID: 8) fires RiduriLaser in step ",
                                "ovActorWeapon -- (Marrow ID: 8) fires RiduriLaser in step ",
                                "ovAiModeSquatAttack -- (Marrow ID: 8) squats in step ",
                                "ovAiModeSquatAttack -- (Marrow ID: 8) stands up in step ",
                                "ovActorWeapon -- (Marrow ID: 8) fires RiduriLaser in step ",
                                "ovCreatureAi2 -- (Marrow ID: 8) dies in step ",
                                "ovCreatureSectorGenerator -- (Marrow ID: 6) finds sector 1 clear in step ",
                                "ovCreatureSystem -- (Marrow ID: 8) returns \"ovActorRiduri2\" to the pool"}));
    EXPECT_TRUE(InOrder(trace, {"ovActorSimple -- (Marrow ID: 8) is hit for 10.0 points",
                                "ovCreatureAi2 -- (Marrow ID: 8) dies in step "}));
    EXPECT_NE(trace.find("ovPlayerCreature -- (Marrow ID: 1) is hit by RiduriLaser of (Marrow ID: 8)"),
              std::string::npos);

    // The captures: the portal's violet ring where the trace puts it, its burst, the Riduri and its shot.
    const std::vector<int> presses = LevelFirePresses(pad);
    ASSERT_FALSE(presses.empty());
    const int shot = FirstShotStep(trace);
    ASSERT_GE(shot, 0);
    const fs::path captures = m_top / "capture";
    const GalleryKind ring{"portal", nullptr, false, 150, 60, 210};
    int seen = 0;
    EXPECT_GE(GalleryCapturesShowing(captures, GalleryTracedPoints(trace, "the portal (Marrow ID: 3) open at ("),
                                     ring, presses.front(), shot, seen),
              3)
        << "of " << seen << " captures with the portal in view";
    EXPECT_GE(GalleryChangesShowing(captures, GalleryTracedPoints(trace, "the portal (Marrow ID: 3) bursting at ("),
                                    presses.front(), shot, seen),
              1)
        << "of " << seen << " captures with its burst in view";
    const GalleryKind riduri{"ovActorRiduri2", nullptr, true, 200, 90, 60};
    EXPECT_GE(GalleryCapturesShowing(captures, GalleryCreaturePoints(trace, 8), riduri, presses.front(), shot, seen), 1)
        << "of " << seen << " captures with the Riduri in view";
    EXPECT_GE(GalleryChangesShowing(captures, GalleryTracedPoints(trace, ": a RiduriLaser projectile at ("),
                                    presses.front(), shot, seen),
              1)
        << "of " << seen << " captures with its shot in view";
}

// The step a trace line starting with `line` names after "in step ", or -1.
int StepOf(const std::string& trace, const std::string& line)
{
    const size_t at = trace.find(line);
    if (at == std::string::npos)
        return -1;
    const size_t step = trace.find("in step ", at);
    return step != std::string::npos ? std::atoi(trace.c_str() + step + 8) : -1;
}

// The ambush arena as ./test plays it: its pad script picks the "Ambush" section and fires at what it locks on
// to, each of the spawner's gunners in turn, 12 ahead on the line of fire, each on the action option its own
// node gives it. The trace names each taking its body, going through its option (an ambush's leap out to
// the side the option names and back, the five shots of suppressing fire, a straight or quarter-wise shot
// along its node's facing, a stand-up from its crouch or an idle before the walk to its firing node, a
// patrol's walk along its beat), its death and its body's return, the next coming only after it. The leaps
// carry the body to that side and back, the fan of suppressing shots crosses the line of fire from one side
// to the other, the walkers die at their firing node, the patrols walk their beat until the bolts wake
// them (the Drepp's flies it, taking off and landing), the last walks to a node that takes it out of play;
// the first two throw a health and a weapon pick-up where they die, the player lives to the end, and
// the captures show the first Riduri where the trace puts it as it leaps out. Under the sanitizers the first
// 300 steps, to the first Riduri's return.
TEST_F(shMainTest, TheAmbushScriptFightsEachGunnerThroughItsActionOption)
{
    const bool sanitized = c_sanitizedBuild;
    const fs::path disc = ArenaDisc("Ambush", 6600, 300);
    const fs::path pad = ArenaPad("ambush");
    std::string trace;
    ASSERT_EQ(RunProgram("script:" + pad.string(), trace, disc), 0)
        << trace.substr(trace.size() > 4000 ? trace.size() - 4000 : 0);
    const struct
    {
        int id;
        const char* body;
        std::vector<std::string> option;
    } stations[] = {
        {100, "ovActorRiduri2", {"ovAiModeAmbushAttack -- (Marrow ID: 100) leaps out to its left in step ",
                                 "ovAiModeAmbushAttack -- (Marrow ID: 100) leaps back to its node in step "}},
        {101, "ovActorRiduri2", {"ovAiModeAmbushAttack -- (Marrow ID: 101) leaps out to its right in step "}},
        {102, "ovActorRiduri2", {"ovAiModeSuppressingFire -- (Marrow ID: 102) fires shot 1 of 5 at bearing ",
                                 "ovAiModeSuppressingFire -- (Marrow ID: 102) fires shot 5 of 5 at bearing "}},
        {103, "ovActorRiduri2", {"ovAiModeShootStraight -- (Marrow ID: 103) shoots straight along its node's facing -3.142"}},
        {104, "ovActorRiduri2", {"ovAiModeActivationSquatStart -- (Marrow ID: 104) stands up from its crouch in step ",
                                 "ovAiModeGotoNextNode -- (Marrow ID: 104) walks from node 104 to node 300 in step "}},
        {105, "ovActorRiduri2", {"ovAiModeIdle -- (Marrow ID: 105) idles in step ",
                                 "ovAiModeGotoNextNode -- (Marrow ID: 105) walks from node 105 to node 301 in step "}},
        {106, "ovActorRiduri2", {"ovAiModePatrolMain -- (Marrow ID: 106) patrols from node 302 in step ",
                                 "ovAiModeGotoNextNode -- (Marrow ID: 106) walks from node 302 to node 303 in step ",
                                 "ovAiModeGotoNextNode -- (Marrow ID: 106) walks from node 303 to node 302 in step "}},
        {107, "ovActorZudured", {"ovAiModeAmbushAttack -- (Marrow ID: 107) leaps out to its left in step ",
                                 "ovAiModeAmbushAttack -- (Marrow ID: 107) leaps back to its node in step "}},
        {108, "ovActorZudured", {"ovAiModeActivationSquatStart -- (Marrow ID: 108) stands up from its crouch in step ",
                                 "ovAiModeGotoNextNode -- (Marrow ID: 108) walks from node 108 to node 304 in step "}},
        {109, "ovActorZudured", {"ovAiModeShootStraight -- (Marrow ID: 109) shoots straight along its node's facing -3.142"}},
        {110, "ovActorZudured", {"ovAiModeIdle -- (Marrow ID: 110) idles in step ",
                                 "ovAiModeGotoNextNode -- (Marrow ID: 110) walks from node 110 to node 305 in step "}},
        {111, "ovActorBrainoid", {"ovAiModeAmbushAttack -- (Marrow ID: 111) leaps out to its left in step "}},
        {112, "ovActorBrainoid", {"ovAiModeActivationSquatStart -- (Marrow ID: 112) stands up from its crouch in step ",
                                  "ovAiModeGotoNextNode -- (Marrow ID: 112) walks from node 112 to node 306 in step "}},
        {113, "ovActorBrainoid", {"ovAiModeShootStraight -- (Marrow ID: 113) shoots straight along its node's facing -3.142"}},
        {114, "ovActorBrainoid", {"ovAiModePatrolMain -- (Marrow ID: 114) patrols from node 307 in step ",
                                  "ovAiModeGotoNextNode -- (Marrow ID: 114) walks from node 307 to node 308 in step "}},
        {115, "ovActorDrepp", {"ovAiModeAmbushAttack -- (Marrow ID: 115) leaps out to its left in step ",
                               "ovAiModeAmbushAttack -- (Marrow ID: 115) leaps back to its node in step "}},
        {116, "ovActorDezuzuz", {"ovAiModeAmbushAttack -- (Marrow ID: 116) leaps out to its left in step ",
                                 "ovAiModeAmbushAttack -- (Marrow ID: 116) leaps back to its node in step "}},
        {117, "ovActorDezuzuz", {"ovAiModeActivationSquatStart -- (Marrow ID: 117) stands up from its crouch in step ",
                                 "ovAiModeGotoNextNode -- (Marrow ID: 117) walks from node 117 to node 309 in step "}},
        {118, "ovActorDezuzuz", {"ovAiModeShootStraight -- (Marrow ID: 118) shoots straight along its node's facing -3.142"}},
        {119, "ovActorZevodivivu", {"ovAiModeAmbushAttack -- (Marrow ID: 119) leaps out to its left in step ",
                                    "ovAiModeAmbushAttack -- (Marrow ID: 119) leaps back to its node in step "}},
        {120, "ovActorZevodivivu", {"ovAiModeActivationSquatStart -- (Marrow ID: 120) stands up from its crouch in step ",
                                    "ovAiModeGotoNextNode -- (Marrow ID: 120) walks from node 120 to node 310 in step "}},
        {121, "ovActorZevodivivu", {"ovAiModeShootStraight -- (Marrow ID: 121) shoots straight along its node's facing -3.142"}},
        {122, "ovActorZevodivivu", {"ovAiModeShootGridWise -- (Marrow ID: 122) shoots along the quarter -3.14"}},
        {123, "ovActorRottermiteBlack", {"ovAiModeShootStraight -- (Marrow ID: 123) shoots straight along its node's facing -3.142"}},
        {124, "ovActorRottermiteBlack", {"ovAiModeShootGridWise -- (Marrow ID: 124) shoots along the quarter -3.14"}},
        {125, "ovActorBlueRiduri", {"ovAiModeAmbushAttack -- (Marrow ID: 125) leaps out to its left in step ",
                                    "ovAiModeAmbushAttack -- (Marrow ID: 125) leaps back to its node in step "}},
        {126, "ovActorShnoova", {"ovAiModeAmbushAttack -- (Marrow ID: 126) leaps out to its right in step ",
                                 "ovAiModeAmbushAttack -- (Marrow ID: 126) leaps back to its node in step "}},
        {127, "ovActorZudured", {"ovAiModePatrolMain -- (Marrow ID: 127) patrols from node 311 in step ",
                                 "ovAiModeGotoNextNode -- (Marrow ID: 127) walks from node 311 to node 312 in step "}},
        {128, "ovActorDezuzuz", {"ovAiModePatrolMain -- (Marrow ID: 128) patrols from node 313 in step ",
                                 "ovAiModeGotoNextNode -- (Marrow ID: 128) walks from node 313 to node 314 in step "}},
        {129, "ovActorZevodivivu", {"ovAiModePatrolMain -- (Marrow ID: 129) patrols from node 315 in step ",
                                    "ovAiModeGotoNextNode -- (Marrow ID: 129) walks from node 315 to node 316 in step "}},
        {130, "ovActorDrepp", {"ovAiModePatrolMain -- (Marrow ID: 130) patrols from node 317 in step ",
                               ": (Marrow ID: 130) takes off at (", ": (Marrow ID: 130) flies at (",
                               ": (Marrow ID: 130) lands at (",
                               "ovAiModeGotoNextNode -- (Marrow ID: 130) walks from node 318 to node 317 in step ",
                               ": (Marrow ID: 130) takes off at (", ": (Marrow ID: 130) flies at ("}},
        {131, "ovActorRiduri2", {"ovAiModeActivationSquatStart -- (Marrow ID: 131) stands up from its crouch in step ",
                                 "ovAiModeGotoNextNode -- (Marrow ID: 131) walks from node 131 to node 319 in step ",
                                 "ovAiModeDie -- (Marrow ID: 131) leaves play in step "}},
    };
    EXPECT_TRUE(InOrder(trace, {"page \"orv.ini\", section \"Ambush\"", "ovCreatureSpawner -- (Marrow ID: 2) in play with "}));
    std::string before = "ovCreatureSpawner -- (Marrow ID: 2) in play with ";
    for (const auto& s : stations)
    {
        SCOPED_TRACE(s.id);
        const std::string id = "(Marrow ID: " + std::to_string(s.id) + ")";
        std::vector<std::string> lines = {before, "ovCreatureSystem -- " + id + " takes \"" + s.body + "\" from the pool"};
        lines.insert(lines.end(), s.option.begin(), s.option.end());
        // One that leaves play at its node goes unhurt and without a death.
        const bool leaves = s.option.back().find("leaves play") != std::string::npos;
        if (leaves)
        {
            EXPECT_EQ(trace.find("ovActorSimple -- " + id + " is hit"), std::string::npos);
            EXPECT_EQ(trace.find("ovCreatureAi2 -- " + id + " dies in step "), std::string::npos);
        }
        else
            lines.push_back("ovCreatureAi2 -- " + id + " dies in step ");
        lines.push_back("ovCreatureSystem -- " + id + " returns \"" + s.body + "\" to the pool");
        EXPECT_TRUE(InOrder(trace, lines));
        before = lines.back();
        if (sanitized)
            break;
    }

    // The first Riduri's leap carries it to its left (-y, facing the player) and back to its node; under the
    // sanitizers too. A leap starts once the body is free of its other moves (a hit's flinch), within 40 steps.
    const auto sideAfter = [&](int id, const std::string& line, int within) {
        const int step = StepOf(trace, line);
        float most = 0.0f;
        for (const GalleryPoint& p : GalleryCreaturePoints(trace, id, false))
            if (step >= 0 && p.step > step && p.step <= step + within && std::fabs(p.y) > std::fabs(most))
                most = p.y;
        return most;
    };
    EXPECT_LT(sideAfter(100, "ovAiModeAmbushAttack -- (Marrow ID: 100) leaps out to its left", 40), -1.0f);
    const int back = StepOf(trace, "ovAiModeAmbushAttack -- (Marrow ID: 100) leaps back to its node");
    ASSERT_GT(back, 0);
    bool home = false;
    for (const GalleryPoint& p : GalleryCreaturePoints(trace, 100, false))
        home = home || (p.step > back && p.step <= back + 40 && std::fabs(p.y) < 0.2f);
    EXPECT_TRUE(home);
    // The leap's pick-up: a health pick-up thrown where it died.
    EXPECT_TRUE(InOrder(trace, {"ovCreatureAi2 -- (Marrow ID: 100) dies in step ",
                                ": the health pick-up (Marrow ID: 100) shows at ("}));
    const std::string playerAt = "the player stands at (";
    for (size_t at = trace.find(playerAt); at != std::string::npos; at = trace.find(playerAt, at + 1))
    {
        const size_t health = trace.find("with health ", at);
        ASSERT_NE(health, std::string::npos);
        EXPECT_GT(std::strtof(trace.c_str() + health + 12, nullptr), 0.0f) << trace.substr(at, 120);
    }
    // The captures: the first Riduri's figure where the trace puts it on its leap.
    const std::vector<int> presses = LevelFirePresses(pad);
    ASSERT_FALSE(presses.empty());
    const int shot = FirstShotStep(trace);
    ASSERT_GE(shot, 0);
    const fs::path captures = m_top / "capture";
    const GalleryKind riduri{"ovActorRiduri2", nullptr, true, 200, 90, 60};
    int seen = 0;
    EXPECT_GE(GalleryCapturesShowing(captures, GalleryCreaturePoints(trace, 100), riduri, presses.front(), shot, seen), 3)
        << "of " << seen << " captures with the Riduri in view";
    if (sanitized)
        return;

    // The other leaps to the side their options name (the Drepp's side step is the shortest, 0.8); the second
    // throws the player's bolt where it dies.
    for (int id : {101, 126})
    {
        SCOPED_TRACE(id);
        EXPECT_GT(sideAfter(id, "ovAiModeAmbushAttack -- (Marrow ID: " + std::to_string(id) + ") leaps out to its right", 40),
                  0.5f);
    }
    for (int id : {107, 111, 115, 116, 119, 125})
    {
        SCOPED_TRACE(id);
        EXPECT_LT(sideAfter(id, "ovAiModeAmbushAttack -- (Marrow ID: " + std::to_string(id) + ") leaps out to its left", 40),
                  -0.5f);
    }
    EXPECT_TRUE(InOrder(trace, {"ovCreatureAi2 -- (Marrow ID: 101) dies in step ",
                                ": the weapon pick-up (Marrow ID: 101) shows at ("}));
    // The Drepp's patrol flies: unhurt, it rises off the floor as it takes off and flies along its beat
    // from its far end (y 8) towards the other, before the bolts wake it.
    {
        const std::string stands = "the ovCreatureDrepp (Marrow ID: 130) with health 50.0 stands at (";
        float highest = 0.0f;
        float nearest = 8.0f;
        for (size_t at = trace.find(stands); at != std::string::npos; at = trace.find(stands, at + 1))
        {
            float x = 0.0f;
            float y = 0.0f;
            float z = 0.0f;
            ASSERT_EQ(std::sscanf(trace.c_str() + at + stands.size(), "%f, %f, %f)", &x, &y, &z), 3);
            highest = std::max(highest, z);
            nearest = std::min(nearest, y);
        }
        EXPECT_GT(highest, 0.15f);
        EXPECT_LT(nearest, 6.0f);
        const std::string flight = "ovMoveTakeOffLand -- step ";
        const size_t flies = trace.find(": (Marrow ID: 130) flies at (");
        ASSERT_NE(flies, std::string::npos);
        const int flying = std::atoi(trace.c_str() + trace.rfind(flight, flies) + flight.size());
        EXPECT_GT(StepOf(trace, "ovActorSimple -- (Marrow ID: 130) is hit for "), flying);
    }
    // The fan of suppressing fire crosses the line of fire: its shots pass the player's side of the floor
    // (x 1 to 3) on both sides of it.
    const int fanFrom = StepOf(trace, "ovAiModeSuppressingFire -- (Marrow ID: 102) fires shot 1 of 5");
    const int fanTo = StepOf(trace, "ovAiModeSuppressingFire -- (Marrow ID: 102) fires shot 5 of 5");
    ASSERT_GT(fanFrom, 0);
    ASSERT_GT(fanTo, fanFrom);
    bool left = false;
    bool right = false;
    const std::string laser = ": a RiduriLaser projectile at (";
    for (size_t at = trace.find(laser); at != std::string::npos; at = trace.find(laser, at + 1))
    {
        int step = 0;
        float x = 0.0f;
        float y = 0.0f;
        if (std::sscanf(trace.c_str() + trace.rfind("ovLevelManager -- step ", at), "ovLevelManager -- step %d", &step) !=
                1 ||
            std::sscanf(trace.c_str() + at + laser.size(), "%f, %f", &x, &y) != 2 || step < fanFrom ||
            step > fanTo + 30 || x < 1.0f || x > 3.0f)
            continue;
        left = left || y < -1.5f;
        right = right || y > 1.5f;
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
    // The crouched and the idle walk to their firing node 2 to their right and die there.
    for (int id : {104, 105, 108, 110, 112, 117, 120})
    {
        SCOPED_TRACE(id);
        const std::string returns = "ovCreatureSystem -- (Marrow ID: " + std::to_string(id) + ") returns \"";
        const size_t at = trace.find(returns);
        ASSERT_NE(at, std::string::npos);
        float x = 0.0f;
        float y = 0.0f;
        ASSERT_EQ(std::sscanf(trace.c_str() + trace.find("to the pool at (", at) + 16, "%f, %f", &x, &y), 2);
        EXPECT_LT(y, -1.5f);
    }
    // The patrols walk their beat from its far end towards the line of fire before the bolts reach them.
    for (int id : {106, 114, 127, 128, 129})
    {
        SCOPED_TRACE(id);
        const std::vector<GalleryPoint> places = GalleryCreaturePoints(trace, id, false);
        ASSERT_FALSE(places.empty());
        EXPECT_NEAR(places.front().y, 8.0f, 0.01f);
        const int hit = StepOf(trace, "ovActorSimple -- (Marrow ID: " + std::to_string(id) + ") is hit for ");
        ASSERT_GT(hit, 0);
        float lowest = 8.0f;
        for (const GalleryPoint& p : places)
            if (p.step <= hit)
                lowest = std::min(lowest, p.y);
        EXPECT_LT(lowest, 6.0f);
    }
}

// The Queen's arena as ./test plays it: its pad script picks the "Queen" section, which plays her roof as
// sub-level 18 with the player locked on to her, and fires at her face. The trace names her taking her
// body, her tentacles firing at the player and hitting it, each hit on her face with her health falling by
// it, her stages in order to her slip, "StartQueenDeathCinema", the cinema taking her, its commands and its
// thread run again, and her body's return; the captures show her purple skin where the trace puts her, a
// tentacle's shot glowing where the trace puts it, the cinema's ball of fire and its flash of her colour.
// Under the sanitizers the first 300 steps, to her first tentacle volley.
TEST_F(shMainTest, TheQueenScriptFightsTheQueenThroughHerStagesToHerDeathCinema)
{
    const bool sanitized = c_sanitizedBuild;
    const fs::path disc = ArenaDisc("Queen", 2500, 300);
    const fs::path pad = ArenaPad("queen");
    std::string trace;
    ASSERT_EQ(RunProgram("script:" + pad.string(), trace, disc), 0)
        << trace.substr(trace.size() > 4000 ? trace.size() - 4000 : 0);
    const std::string queen = "ovActorQueen -- (Marrow ID: 2) ";
    EXPECT_TRUE(InOrder(trace, {"page \"orv.ini\", section \"Queen\"", queen + "enters StageOne in step ",
                                "ovCreatureSystem -- (Marrow ID: 2) takes \"ovActorQueen\" from the pool",
                                queen + "starts FireTentaclesMode in step ",
                                "ovActorQueenTentacle -- (Marrow ID: 2) fires QueenTentacle in step ",
                                "ovPlayerCreature -- (Marrow ID: 1) is hit by QueenTentacle of (Marrow ID: 2) for "}))
        << trace;
    // Her health falls by each traced hit on her face, never below a hundredth.
    const std::string hit = queen + "is hit on ";
    float health = 450.0f;
    int hits = 0;
    for (size_t at = trace.find(hit); at != std::string::npos; at = trace.find(hit, at + 1), ++hits)
    {
        char box[32] = {};
        float points = 0.0f;
        float left = 0.0f;
        ASSERT_EQ(std::sscanf(trace.c_str() + at + hit.size(), "%31s for %f points in step %*d, health %f left", box,
                              &points, &left),
                  3)
            << trace.substr(at, 100);
        EXPECT_EQ(std::string(box).rfind("CollGeo_", 0), 0u) << box;
        EXPECT_NEAR(left, std::max(0.01f, health - points), 0.02f) << trace.substr(at, 100);
        health = left;
    }
    EXPECT_GT(hits, 0);
    EXPECT_EQ(trace.find("the player has health 0.000"), std::string::npos);
    if (sanitized)
        return;
    EXPECT_TRUE(InOrder(trace, {queen + "enters StageTwo in step ", queen + "enters StageThree in step ",
                                queen + "starts FlameMode in step ", queen + "enters ThreeToFourMode in step ",
                                queen + "enters StageFour in step ", queen + "raises \"StartQueenDeathCinema\" in step ",
                                queen + "is taken by a cut-scene in step ",
                                "ovCreatureSystem -- (Marrow ID: 2) returns \"ovActorQueen\" to the pool"}));
    EXPECT_LT(health, 0.1f);
    EXPECT_EQ(Occurrences(trace, queen + "is taken by a cut-scene"), 1u);

    // The death cinema runs its commands in order: the skip off, the weapon locked, her body taken, the
    // throes' gloop, fire and shakes, run again twice by the script, the player's poses (Quin's own among
    // them) and the flash, then the scene ends before her body goes back.
    const std::string command = "ovCutSceneSystem -- step ";
    const auto run = [](const char* target, const char* function)
    { return std::string(": command \"") + target + "\" \"" + function + "\""; };
    std::vector<std::string> cinema = {"a cut-scene starts", run("this", "EnableEarlyOut"), run("PlayerWeapon", "Lock"),
                                       run("queen", "DoCutscene"), queen + "is taken by a cut-scene",
                                       run("GloopEffect", "QueenGloop"), run("Explosions", "Generic"),
                                       run("Explosions", "CamShake1"), run("Explosions", "CamShake2")};
    for (int again = 0; again < 2; ++again)
        for (const std::string& line : {run("this", "ResetThread"), std::string(": thread \"Throes\" starts again"),
                                        run("GloopEffect", "QueenGloop"), run("Explosions", "CamShake2")})
            cinema.push_back(line);
    for (const char* pose : {"TalkArmsDown", "TalkArmsFolded", "Communicate", "PushButton", "DiveRoll",
                             "LandFromRoll", "WatchMegaPhone", "ChaseHim"})
        cinema.push_back(run("hero", pose));
    for (const std::string& line : {run("Explosions", "ScreenFlash"), std::string("a cut-scene ends"),
                                    run("queen", "Return"),
                                    std::string("ovCreatureSystem -- (Marrow ID: 2) returns \"ovActorQueen\"")})
        cinema.push_back(line);
    EXPECT_TRUE(InOrder(trace, cinema)) << trace.substr(trace.find("StartQueenDeathCinema"), 6000);
    EXPECT_EQ(Occurrences(trace, run("GloopEffect", "QueenGloop")), 3u);
    EXPECT_EQ(Occurrences(trace, "a cut-scene starts"), 1u);

    // A tentacle's shot glows where the trace puts it.
    const std::vector<int> presses = LevelFirePresses(pad);
    ASSERT_FALSE(presses.empty());
    const int shot = FirstShotStep(trace);
    ASSERT_GE(shot, 0);
    int seen = 0;
    // Her figure, on the roof 130 up, is drawn by its own distance to the camera.
    const GalleryKind skin{"ovActorQueen", nullptr, true, 150, 70, 160};
    EXPECT_GE(GalleryCapturesShowing(m_top / "capture", GalleryCreaturePoints(trace, 2), skin, presses.front(), shot, seen),
              5)
        << "of " << seen << " captures with the Queen in view";
    EXPECT_GE(CapturesGlowing(m_top / "capture", trace, "ovQueenTentacleProjectile -- a shot", presses.front(), shot,
                              seen),
              1)
        << "of " << seen << " captures with a shot in view";

    // The first throe's ball of fire lights much of the picture, and the flash fills it with her colour
    // (0.33, 0.55, 0.6) for a moment; the quiet poses between the last throe and the flash show neither.
    const auto stepOf = [&](const std::string& line)
    {
        const size_t at = trace.find(line);
        return at == std::string::npos ? -1 : std::atoi(trace.c_str() + trace.rfind(command, at) + command.size());
    };
    const int start = stepOf(run("GloopEffect", "QueenGloop"));
    const int flash = stepOf(run("Explosions", "ScreenFlash"));
    ASSERT_GT(start, 0);
    ASSERT_GT(flash, start + 50);
    const auto most = [&](int from, int to, auto match)
    {
        int found = 0;
        for (int step = from; step < to; step += 5)
        {
            const std::string name = GalleryCapture(m_top / "capture", presses.front(), shot, step).filename().string();
            found = std::max(found, CapturedPixels(std::atoi(name.c_str() + 5), 0, 0, 1024, 1024, match));
        }
        return found;
    };
    const auto lit = [](int r, int g, int b) { return r + g + b > 600; };
    const auto hers = [](int r, int g, int b)
    { return std::abs(r - 84) + std::abs(g - 140) + std::abs(b - 153) < 60; };
    const int litQuiet = most(start + 45, flash, lit);
    EXPECT_GT(most(start, start + 15, lit), 8 * litQuiet) << litQuiet << " lit between";
    const int hersQuiet = most(start + 45, flash, hers);
    EXPECT_LT(hersQuiet, 2000);
    EXPECT_GT(most(flash, flash + 15, hers), 100000) << hersQuiet << " of her colour between";
}

TEST_F(shMainTest, TheInGameMenusPauseAskToQuitStayResumeAndHoldForAPulledPad)
{
    // The run's script, then at the wall: start pauses (paused steps do not count towards the run's
    // 640); down twice to quit and cross; the question opens on stay, cross stays; start closes the
    // menus. Then the pad is pulled out for a second and plugged back in.
    std::ifstream in(fs::path(ORV_SOURCE_DIR) / "tools/developer.pad");
    std::stringstream script;
    script
        << in.rdbuf()
        << "1570 P0 +START\n1574 P0 -START\n1600 P0 +DOWN\n1604 P0 -DOWN\n1612 P0 +DOWN\n1616 P0 -DOWN\n"
           "1624 P0 +CROSS\n1628 P0 -CROSS\n1670 P0 +CROSS\n1674 P0 -CROSS\n1720 P0 +START\n1724 P0 -START\n"
           "1740 P0 UNPLUG\n1790 P0 PLUG\n";
    WriteFile(m_top / "menus.pad", script.str());
    std::string trace;
    ASSERT_EQ(RunProgram("script:" + (m_top / "menus.pad").string(), trace), 0) << trace;
    EXPECT_TRUE(
        InOrder(trace, {"ovUIInGame -- paused", "ovUISystem -- \"PauseScreen\" moves in (ingame/00ingame)",
                        "ovUISystem -- \"QuitConfirmScreen\" moves in (ingame/00ingame)",
                        "ovUISystem -- \"PauseScreen\" moves in (ingame/00ingame)",
                        "ovUIInGame -- menus closed: play resumes", "ovUIInGame -- no controller: play held",
                        "ovUISystem -- \"ControllerMissingScreen\" moves in (ingame/00ingame)",
                        "ovUIInGame -- controller back: play resumes", "destruction phase \"Scene\""}))
        << trace;
    // Staying ends nothing: the sub-level is not quit.
    EXPECT_EQ(trace.find("SubLevelFinishReason"), std::string::npos) << trace;

    // The pause menu darkens the game: the frame under it is about a quarter as bright as the one before.
    auto brightness = [&](const char* name)
    {
        std::vector<uint32_t> pixels(1024 * 1024);
        int width = 0;
        int height = 0;
        EXPECT_TRUE(
            host::ReadPng((m_top / "capture" / name).c_str(), pixels.data(), pixels.size(), width, height));
        double sum = 0.0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const uint32_t pixel = pixels[static_cast<size_t>(y * width + x)];
                sum += (pixel & 0xFF) + ((pixel >> 8) & 0xFF) + ((pixel >> 16) & 0xFF);
            }
        return sum / std::max(1, width * height);
    };
    const double before = brightness("frame001560.png");
    const double paused = brightness("frame001650.png");
    EXPECT_GT(before, 0.0);
    EXPECT_LT(paused, before * 0.45) << before << " then " << paused;
}

TEST_F(shMainTest, TheFrontEndSectionBootsThroughLanguageLegalTitleAndPreGameIntoTheLevel)
{
    // tools/frontend/frontend.pad picks the fifth section, "FrontEnd": English on the language screen,
    // the legal notice skipped, start on the title; the card in port 1 formatted, position A chosen, "QUIN"
    // typed and saved; on the pre-game's menus over the globe the options visit (audio: music one step down,
    // accepted; the control page: left, back; the hub's back saves A's options), then missions, Quin and the
    // docks; the docks' briefing skipped once its markers show; in the level the pause, quit and
    // controller-missing screens, and from the pause menu the in-game options (audio: the effects a step
    // down, backed out; the control page: vibration toggled, backed out; start on the hub closes all).
    // The cards are those of ./run: port 1 unformatted, none in port 2.
    for (const char* port : {"card0", "card1"})
        fs::create_directories(m_top / "cards" / port);
    std::ofstream(m_top / "cards" / "card0" / ".card") << "formatted 0\n";
    std::ofstream(m_top / "cards" / "card1" / ".card") << "present 0\n";
    std::string trace;
    ASSERT_EQ(RunProgram("script:" + (fs::path(ORV_SOURCE_DIR) / "tools/frontend/frontend.pad").string(), trace),
              0)
        << trace;
    EXPECT_TRUE(InOrder(
        trace, {"section \"FrontEnd\"", "ovUISystem -- \"EuropeLanguageScreen\" moves in (language/00language)",
                "shGameShell -- ovUILanguage ended with state 1", "shGameShell -- language 0 (\"eng_uk\") chosen",
                "ovUISystem -- \"MemCardBootSpaceCheckScreen\" moves in (title/00title)",
                "ovUISystem -- \"EuropeLegalInfoScreen\" moves in (title/00title)",
                "ovUISystem -- \"TitleScreen\" moves in (title/00title)",
                "ovUISystem -- \"MemCardScreen\" moves in (title/00title)",
                "ovUISystem -- \"MemCardFormatScreen\" moves in (title/00title)",
                "ovScreenTitMemCardFormat -- formatting the memory card in port 1",
                "ovScreenTitMemCardFormat -- formatting done", "ovUISystem -- \"MemGameScreen\" moves in (title/00title)",
                "ovUISystem -- \"MemCardSpaceCheckScreen\" moves in (title/00title)",
                "ovUISystem -- \"MemGameNameEntryScreen\" moves in (title/00title)",
                "ovUISystem -- \"MemGameNewGameScreen\" moves in (title/00title)",
                "ovScreenTitMemGameNewGame -- the new game \"QUIN\" is saved in position 0",
                "shGameShell -- ovUITitle ended with state 1",
                "ovUI3DManager -- globe \"AnimProto_world\" with its 5 animations, space sphere \"UISpaceSphere\"",
                "ovUISystem -- \"MainMenuScreen\" moves in (pregame/00pregame)",
                "ovUISystem -- \"OptionsScreen\" moves in (pregame/00pregame)",
                "ovUISystem -- \"AudioOptionsScreen\" moves in (pregame/00pregame)",
                "ovUISystem -- \"OptionsScreen\" moves in (pregame/00pregame)",
                "ovUISystem -- \"ControlConfigScreen\" moves in (pregame/00pregame)",
                "ovUISystem -- \"OptionsScreen\" moves in (pregame/00pregame)",
                "ovUISystem -- \"OptionsSavingScreen\" moves in (pregame/00pregame)",
                "ovMetaGame -- memory card port 1: /BESLES-99902-ORVC-A/options written",
                "ovScreenPrGOptionsSaving -- the options are saved in position A",
                "ovUISystem -- \"MainMenuScreen\" moves in (pregame/00pregame)",
                "ovUISystem -- \"CharacterScreen\" moves in (pregame/00pregame)",
                "ovUISystem -- \"LevelScreen\" moves in (pregame/00pregame)",
                "LevelScreen -- the flow ends: mode 1, agent 0, sub-level 7",
                "shGameShell -- ovUIPreGame ended with state 1",
                "ovUISystem -- \"BriefingScreen\" moves in (briefings/00docks/00docks)",
                "ovScreenBrfBriefing -- the objective markers show", "ovScreenBrfBriefing -- the briefing is skipped",
                "shGameShell -- ovUIBriefing ended with state 1", "construction phase \"Startup Level Manager...\"",
                "ovUIInGame -- paused", "ovUISystem -- \"PauseScreen\" moves in (ingame/00ingame)",
                "ovUISystem -- \"QuitConfirmScreen\" moves in (ingame/00ingame)",
                "ovUISystem -- \"PauseScreen\" moves in (ingame/00ingame)",
                "ovUISystem -- \"OptionsScreen\" moves in (ingame/00ingame)",
                "ovUISystem -- \"AudioOptionsScreen\" moves in (ingame/00ingame)",
                "ovUISystem -- \"OptionsScreen\" moves in (ingame/00ingame)",
                "ovUISystem -- \"ControlConfigScreen\" moves in (ingame/00ingame)",
                "ovUISystem -- \"OptionsScreen\" moves in (ingame/00ingame)", "ovUIInGame -- menus closed: play resumes",
                "ovUIInGame -- no controller: play held",
                "ovUISystem -- \"ControllerMissingScreen\" moves in (ingame/00ingame)",
                "ovUIInGame -- controller back: play resumes", "destruction phase \"Scene\"",
                "main() -- platform shut down"}))
        << trace;
    // Every file the front end asks for is on the disc.
    EXPECT_EQ(trace.find("ovAnimationManager: model"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("FATAL"), std::string::npos) << trace;

    std::vector<uint32_t> pixels(1024 * 1024);
    int width = 0;
    int height = 0;
    // A front-end frame is 640 x 448; the level's display mode is its own.
    auto read = [&](const char* name, bool frontEnd = true)
    {
        const bool read = host::ReadPng((m_top / "capture" / name).c_str(), pixels.data(), pixels.size(), width, height);
        const bool size = !frontEnd || (width == 640 && height == 448);
        EXPECT_TRUE(read && size) << name << ": " << width << " x " << height;
        return read && size;
    };
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; };
    auto channel = [](uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFFu); };
    auto blue = [&](uint32_t pixel) { return channel(pixel, 16) > 150 && channel(pixel, 16) > 2 * channel(pixel, 0); };
    const uint32_t black = 0xFF000000u;

    // The title picture's texels over its item (64, 96)-(576, 352): the white bar through the middle and
    // the blue ring round it; black outside the item and, without an edge in the title flow, in the corners.
    if (read("frame000500.png"))
    {
        EXPECT_GT(channel(at(320, 224), 0), 240);
        EXPECT_GT(channel(at(320, 224), 8), 240);
        EXPECT_TRUE(blue(at(195, 288))) << std::hex << at(195, 288);
        EXPECT_TRUE(blue(at(445, 288))) << std::hex << at(445, 288);
        EXPECT_EQ(at(32, 224), black);
        EXPECT_EQ(at(0, 32), black);
        EXPECT_EQ(at(width - 1, height - 33), black);
    }

    // The format question over its menu, then the success text.
    auto lit = [&](int y0, int y1)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width; ++x)
                count += channel(at(x, y), 0) + channel(at(x, y), 8) + channel(at(x, y), 16) > 600 ? 1 : 0;
        return count;
    };
    if (read("frame000600.png"))
    {
        EXPECT_GT(lit(110, 170), 500);
        EXPECT_GT(lit(190, 230), 30);
    }
    if (read("frame000700.png"))
    {
        EXPECT_EQ(lit(110, 170), 0);
        EXPECT_GT(lit(170, 210), 500);
    }
    // The name typed so far above the grid, then the new game's success text alone.
    if (read("frame001100.png"))
    {
        EXPECT_GT(lit(123, 147), 100);
    }
    if (read("frame001200.png"))
    {
        EXPECT_GT(lit(175, 205), 500);
        EXPECT_EQ(lit(210, 270), 0);
    }
    // The card is formatted and holds position A's save: its six files, "QUIN" in its save name.
    {
        std::ifstream card(m_top / "cards" / "card0" / ".card");
        std::stringstream text;
        text << card.rdbuf();
        EXPECT_NE(text.str().find("formatted 1"), std::string::npos) << text.str();
        const fs::path save = m_top / "cards" / "card0" / "BESLES-99902-ORVC-A";
        for (const char* file : {"icon.sys", "slime1.ico", "options", "BESLES-99902-ORVC-A", "hiscores", "savename"})
            EXPECT_GT(fs::exists(save / file) ? fs::file_size(save / file) : 0u, 0u) << file;
        std::ifstream name(save / "savename", std::ios::binary);
        std::stringstream bytes;
        bytes << name.rdbuf();
        EXPECT_NE(bytes.str().find("QUIN"), std::string::npos);
        // The options block ends with the effects, dialogue and music volumes: the music one step below
        // its 0.3.
        std::ifstream options(save / "options", std::ios::binary);
        const std::string block((std::istreambuf_iterator<char>(options)), std::istreambuf_iterator<char>());
        float volumes[3] = {};
        ASSERT_GT(block.size(), sizeof(volumes));
        std::memcpy(volumes, block.data() + block.size() - sizeof(volumes), sizeof(volumes));
        EXPECT_FLOAT_EQ(volumes[0], 0.7f);
        EXPECT_FLOAT_EQ(volumes[1], 0.9f);
        EXPECT_NEAR(volumes[2], 0.2f, 1e-5f);
    }

    // The options hub's last row, "High scores", where the main menu has none; the control page's action
    // names beside their buttons, in rows the hub and the main menu leave dark.
    auto litIn = [&](int x0, int x1, int y0, int y1)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += channel(at(x, y), 0) + channel(at(x, y), 8) + channel(at(x, y), 16) > 600 ? 1 : 0;
        return count;
    };
    for (const char* frame : {"frame001490.png", "frame001570.png", "frame001850.png", "frame002190.png"})
    {
        if (!read(frame))
            continue;
        SCOPED_TRACE(frame);
        const bool hub = std::string(frame) == "frame001570.png";
        const bool control = std::string(frame) == "frame001850.png";
        EXPECT_EQ(litIn(250, 390, 362, 380) > 150, hub) << litIn(250, 390, 362, 380);
        for (int y : {130, 234, 260})
            EXPECT_EQ(litIn(340, 540, y, y + 20) > 150, control) << y << ": " << litIn(340, 540, y, y + 20);
    }

    // The briefing, drawn over black: the 64 x 64 screen edge, a corner whose blue strokes run along its
    // top and left, mirrored into the four corners of the display, so that each corner's strokes lie on
    // the display's own edges. Each corner shows the others' texels mirrored, to within the fade of a pixel.
    if (read("frame002580.png"))
    {
        const int corners[4][2] = {{0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1}};
        for (const auto& corner : corners)
        {
            const int sx = corner[0] == 0 ? 1 : -1;
            const int sy = corner[1] == 0 ? 1 : -1;
            SCOPED_TRACE("corner " + std::to_string(corner[0]) + ", " + std::to_string(corner[1]));
            for (int d = 4; d < 60; d += 8)
            {
                EXPECT_TRUE(blue(at(corner[0], corner[1] + sy * d))) << d;
                EXPECT_TRUE(blue(at(corner[0] + sx * d, corner[1] + sy * 1))) << d;
            }
            EXPECT_EQ(at(corner[0] + sx * 32, corner[1] + sy * 32), black);
            EXPECT_EQ(at(corner[0] + sx * 70, corner[1] + sy * 2), black);
            EXPECT_EQ(at(corner[0] + sx * 2, corner[1] + sy * 70), black);
            int unlike = 0;
            for (int y = 2; y < 62; ++y)
                for (int x = 0; x < 62; ++x)
                {
                    const uint32_t mine = at(corner[0] + sx * x, corner[1] + sy * y);
                    const uint32_t first = at(x, y);
                    int difference = 0;
                    for (int shift : {0, 8, 16})
                        difference += std::abs(channel(mine, shift) - channel(first, shift));
                    unlike += difference > 64 ? 1 : 0;
                }
            EXPECT_EQ(unlike, 0);
        }
    }

    // The agents on their platform: Wyck's red jacket left of the middle, Quin's blue one right of it, in
    // their lit colours; neither on the main menu before.
    auto agent = [&](int r, int g, int b, int x0, int x1)
    {
        int count = 0;
        for (int y = 80; y < 360; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const uint32_t pixel = at(x, y);
                count += std::abs(channel(pixel, 0) - r) <= 10 && std::abs(channel(pixel, 8) - g) <= 10 &&
                                 std::abs(channel(pixel, 16) - b) <= 10
                             ? 1
                             : 0;
            }
        return count;
    };
    if (read("frame001490.png"))
    {
        EXPECT_EQ(agent(148, 36, 32, 120, 520), 0);
        EXPECT_EQ(agent(36, 56, 104, 120, 520), 0);
    }
    if (read("frame002260.png"))
    {
        EXPECT_GT(agent(148, 36, 32, 120, 320), 1000);
        EXPECT_GT(agent(36, 56, 104, 320, 520), 1000);
    }
    // The briefing's markers over the docks' map: the red primary ring (half blended) at (200, 180) and
    // the yellow secondary at (420, 240), not yet a second into the briefing, shown after a second and a half.
    auto marker = [&](int x0, int y0, bool red)
    {
        int count = 0;
        for (int y = y0; y < y0 + 32; ++y)
            for (int x = x0; x < x0 + 32; ++x)
            {
                const uint32_t pixel = at(x, y);
                count += red ? channel(pixel, 0) > channel(pixel, 8) + 50
                             : channel(pixel, 0) > 150 && channel(pixel, 8) > 150 && channel(pixel, 16) < 110;
            }
        return count;
    };
    if (read("frame002490.png"))
    {
        EXPECT_EQ(marker(200, 180, true), 0);
        EXPECT_EQ(marker(420, 240, false), 0);
    }
    if (read("frame002580.png"))
    {
        EXPECT_GT(marker(200, 180, true), 100);
        EXPECT_GT(marker(420, 240, false), 100);
    }

    // The pause menu darkens the level.
    auto brightness = [&](const char* name)
    {
        if (!read(name, false))
            return 0.0;
        double sum = 0.0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                sum += channel(at(x, y), 0) + channel(at(x, y), 8) + channel(at(x, y), 16);
        return sum / (width * height);
    };
    const double before = brightness("frame002990.png");
    const double paused = brightness("frame003020.png");
    EXPECT_GT(before, 0.0);
    EXPECT_LT(paused, before * 0.45) << before << " then " << paused;

    // The pause menu's grey "Options" line under "Quit", which down at "Quit" opens; none before the pause.
    auto grey = [&](const char* name)
    {
        int count = 0;
        if (read(name, false))
            for (int y = 404; y < 426; ++y)
                for (int x = 224; x < 292; ++x)
                {
                    const uint32_t pixel = at(x, y);
                    const int low = std::min({channel(pixel, 0), channel(pixel, 8), channel(pixel, 16)});
                    const int high = std::max({channel(pixel, 0), channel(pixel, 8), channel(pixel, 16)});
                    count += low > 90 && high - low < 30 ? 1 : 0;
                }
        return count;
    };
    EXPECT_EQ(grey("frame002990.png"), 0);
    EXPECT_GT(grey("frame003130.png"), 60);
    // The in-game audio page: the effects slider's blue fill a step shorter after left (its line the
    // second), the dialogue's and the music's as they were; each slider on its own label's line.
    auto fill = [&](const char* name, int y)
    {
        int count = 0;
        if (read(name, false))
            for (int x = 296; x < 460; ++x)
                count += blue(at(x, y)) && channel(at(x, y), 0) < 120 ? 1 : 0;
        return count;
    };
    const int effects = fill("frame003210.png", 427);
    EXPECT_GT(effects, 80);
    EXPECT_LT(fill("frame003250.png", 427), effects - 8);
    EXPECT_GT(fill("frame003250.png", 427), 60);
    for (int y : {445, 463})
        EXPECT_EQ(fill("frame003250.png", y), fill("frame003210.png", y)) << y;
    EXPECT_EQ(fill("frame003250.png", 409), 0);
}

TEST_F(shMainTest, TheMenusScriptVisitsTheOtherPreGameScreensAndWatchesTheBriefingToItsEnd)
{
    // tools/frontend/menus.pad boots as frontend.pad does, then from the main menu: training, Quin and
    // the weapon list; the credits rolled out; the options' high scores, game options, video calibration
    // and every row of the control page; the classified bosses, Quin and the boss list; then missions,
    // Quin and the docks, whose briefing plays to its end and leaves on its confirmation's "Continue".
    // Its 5,000 refreshes over the globe outlast the test time limit under the sanitizers: there the
    // program stops at refresh 3,000, past the options hub it comes back to after the high scores.
    const bool whole = !c_sanitizedBuild;
    for (const char* port : {"card0", "card1"})
        fs::create_directories(m_top / "cards" / port);
    std::ofstream(m_top / "cards" / "card0" / ".card") << "formatted 0\n";
    std::ofstream(m_top / "cards" / "card1" / ".card") << "present 0\n";
    std::string trace;
    ASSERT_EQ(RunProgram("script:" + (fs::path(ORV_SOURCE_DIR) / "tools/frontend/menus.pad").string(), trace, {},
                         whole ? std::string() : std::string("ORV_MAX_FRAMES=3000")),
              whole ? 0 : 3)
        << trace;
    auto pregame = [](const char* screen)
    { return "ovUISystem -- \"" + std::string(screen) + "\" moves in (pregame/00pregame)"; };
    const std::vector<std::string> visits = {
        "section \"FrontEnd\"",
        "ovScreenTitMemGameNewGame -- the new game \"QUIN\" is saved in position 0",
        pregame("MainMenuScreen"),
        pregame("CharacterScreen"),
        pregame("WeaponScreen"),
        pregame("CharacterScreen"),
        pregame("MainMenuScreen"),
        pregame("PersonnelScreen"),
        pregame("MainMenuScreen"),
        pregame("OptionsScreen"),
        "ovMetaGameHighScores -- shown: row 1 \"QUIN\" (Quin)",
        "ovMetaGameHighScores -- shown: row 10 \"MULKO\" (Wyck) 2",
        pregame("HighScoreScreen"),
        pregame("OptionsScreen"),
        pregame("GameOptionsScreen"),
        pregame("OptionsScreen"),
        pregame("VideoCalibrationScreen"),
        pregame("OptionsScreen"),
        pregame("ControlConfigScreen"),
        pregame("OptionsScreen"),
        pregame("MainMenuScreen"),
        pregame("ClassifiedScreen"),
        pregame("CharacterScreen"),
        pregame("BossScreen"),
        pregame("CharacterScreen"),
        pregame("ClassifiedScreen"),
        pregame("MainMenuScreen"),
        pregame("CharacterScreen"),
        pregame("LevelScreen"),
        "LevelScreen -- the flow ends: mode 1, agent 0, sub-level 7",
        "ovUISystem -- \"BriefingScreen\" moves in (briefings/00docks/00docks)",
        "ovScreenBrfBriefing -- the objective markers show",
        "ovUISystem -- \"BriefingConfirmScreen\" moves in (briefings/00docks/00docks)",
        "shGameShell -- ovUIBriefing ended with state 1",
        "construction phase \"Startup Level Manager...\"",
        "main() -- platform shut down"};
    // The first part ends on the options hub the high-score table goes back to.
    EXPECT_TRUE(InOrder(trace, whole ? visits : FirstOf(visits, 14))) << trace;
    if (!whole)
    {
        EXPECT_NE(trace.find("HOST WATCHDOG: the program was still in the pre-game flow"), std::string::npos)
            << trace;
    }
    // Watched to its end, not skipped; no boss or training was started.
    EXPECT_EQ(trace.find("the briefing is skipped"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("the flow ends: mode 0"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("FATAL"), std::string::npos) << trace;

    std::vector<uint32_t> pixels(1024 * 1024);
    int width = 0;
    int height = 0;
    auto read = [&](const char* name)
    {
        const bool read =
            host::ReadPng((m_top / "capture" / name).c_str(), pixels.data(), pixels.size(), width, height);
        EXPECT_TRUE(read && width == 640 && height == 448) << name << ": " << width << " x " << height;
        return read && width == 640 && height == 448;
    };
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; };
    auto channel = [](uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFFu); };
    // Pixels of the box whose test holds.
    auto count = [&](int x0, int x1, int y0, int y1, auto test)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += test(at(x, y)) ? 1 : 0;
        return n;
    };
    auto white = [&](uint32_t p) { return channel(p, 0) + channel(p, 8) + channel(p, 16) > 600; };
    auto yellow = [&](uint32_t p)
    { return channel(p, 0) > 200 && channel(p, 8) > 200 && channel(p, 16) < 100; };
    auto blue = [&](uint32_t p)
    { return channel(p, 16) > 200 && channel(p, 0) < 100 && channel(p, 8) < 100; };

    // The credits' heading "PERSONNEL" rolling up the middle, where the main menu after them is dark.
    const int personnel[4] = {250, 390, 55, 75};
    if (read("frame002100.png"))
    {
        EXPECT_GT(count(personnel[0], personnel[1], personnel[2], personnel[3], white), 150);
    }
    if (read("frame002200.png"))
    {
        EXPECT_EQ(count(personnel[0], personnel[1], personnel[2], personnel[3], white), 0);
    }
    // The high-score table's yellow heading row ("Rank", "Name", ...), absent from the options hub.
    const int heading[4] = {55, 560, 144, 162};
    if (read("frame002420.png"))
    {
        EXPECT_EQ(count(heading[0], heading[1], heading[2], heading[3], yellow), 0);
    }
    if (read("frame002540.png"))
    {
        EXPECT_GT(count(heading[0], heading[1], heading[2], heading[3], yellow), 80);
    }
    if (!whole)
        return;
    // The briefing's objectives typed under the map, then its confirmation alone: "Continue" highlighted
    // blue over the white "Replay the briefing".
    if (read("frame004500.png"))
    {
        EXPECT_GT(count(60, 420, 328, 348, white), 300);
    }
    if (read("frame004800.png"))
    {
        EXPECT_GT(count(270, 370, 245, 262, blue), 150);
        EXPECT_GT(count(210, 430, 262, 279, white), 300);
        EXPECT_EQ(count(60, 420, 328, 348, white), 0);
    }

    // The chapter's cards, its six seconds from about refresh 4345. Over the first 0.45 the mission map's
    // picture slides right along the band over the map while the primary marker blinks a quarter second
    // on, a quarter off, left of the words' place; then the training's weapon model turns left of the
    // spinning logo's actor and the bolt's description is typed, until the chapter ends.
    auto lit = [&](uint32_t p) { return channel(p, 0) + channel(p, 8) + channel(p, 16) > 60; };
    auto reddish = [&](uint32_t p) { return channel(p, 0) > channel(p, 8) + 50; };
    auto pictureEdge = [&]()
    {
        for (int x = 80; x < 400; ++x)
            if (count(x, x + 1, 20, 60, lit) > 0)
                return x;
        return -1;
    };
    int startEdge = -1;
    if (read("frame004370.png"))
        startEdge = pictureEdge();
    if (read("frame004450.png"))
    {
        EXPECT_GE(startEdge, 90);
        EXPECT_GT(pictureEdge(), startEdge + 100) << startEdge;
    }
    int shown = 0;
    int hidden = 0;
    for (int refresh = 4350; refresh <= 4460; refresh += 10)
    {
        const std::string name = "frame00" + std::to_string(refresh) + ".png";
        if (!read(name.c_str()))
            continue;
        const int marker = count(286, 318, 412, 444, reddish);
        shown += marker > 300 ? 1 : 0;
        hidden += marker == 0 ? 1 : 0;
        EXPECT_EQ(count(330, 570, 414, 440, white), 0) << name;
    }
    EXPECT_GE(shown, 3);
    EXPECT_GE(hidden, 3);
    if (read("frame004560.png"))
    {
        EXPECT_GT(count(90, 230, 4, 86, lit), 1000);
        EXPECT_GT(count(250, 390, 4, 86, lit), 1000);
        EXPECT_GT(count(330, 570, 414, 440, white), 20);
        EXPECT_EQ(count(286, 318, 412, 444, reddish), 0);
    }
    if (read("frame004650.png"))
    {
        EXPECT_EQ(count(90, 390, 4, 86, lit), 0);
        EXPECT_EQ(count(330, 570, 414, 440, white), 0);
    }
}

TEST_F(shMainTest, TheFilmsSectionPlaysTheDiscsFilmWithItsColoursAndBothTones)
{
    const fs::path pad = fs::path(ORV_SOURCE_DIR) / "tools" / "films.pad";
    const fs::path mix = m_top / "mix.wav";
    std::string trace;
    ASSERT_EQ(RunProgram("script:" + pad.string(), trace, {}, "ORV_AUDIO_WAV='" + mix.string() + "'"), 0)
        << trace;
    EXPECT_TRUE(InOrder(trace, {"section \"Films\""})) << trace;
    ExpectTheDiscsFilm(trace, mix);
}
// The Results section (tools/results.pad): the first mission chosen on the pre-game menus, no briefing and
// no game; the post-game opens on the sub-level time of finish reason 0, the level scores follow, and the
// program ends after its one play cycle.
class shResultsRunTest : public shMainTest
{
};

TEST_F(shResultsRunTest, ThePostGameWithoutAGameShowsTheTimeAndTheLevelBonusThenTheRunEnds)
{
    std::string trace;
    ASSERT_EQ(RunProgram("script:" + (fs::path(ORV_SOURCE_DIR) / "tools/results.pad").string(), trace), 0) << trace;
    EXPECT_TRUE(InOrder(trace, {"section \"Results\"", "ovUISystem -- \"MainMenuScreen\" moves in (pregame/00pregame)",
                                "ovUISystem -- \"CharacterScreen\" moves in (pregame/00pregame)",
                                "LevelScreen -- the flow ends: mode 1, agent 0, sub-level 7",
                                "shGameShell -- ovUIPreGame ended with state 1",
                                "shGameShell -- post-game without a game: finish reason 0, sub-level 7",
                                "ovUISystem -- \"SubLevelTimeScreen\" moves in (postgame/00postgame)",
                                "ovUISystem -- \"LevelScoresScreen\" moves in (postgame/00postgame)",
                                "shGameShell -- ovUIPostGame ended with state 1",
                                "shGameShell::ExecuteGame() -- 1 play cycles played: quit", "main() -- platform shut down"}))
        << trace;
    EXPECT_EQ(trace.find("construction phase \"Startup Level Manager"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("ovUIBriefing"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("ovUITitle"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("FATAL"), std::string::npos) << trace;

    std::vector<uint32_t> pixels(1024 * 1024);
    int width = 0;
    int height = 0;
    // The white texels of the text in the rectangle.
    const auto lit = [&](const char* frame, int x0, int y0, int x1, int y1)
    {
        if (!host::ReadPng((m_top / "capture" / frame).c_str(), pixels.data(), pixels.size(), width, height))
            return -1;
        int count = 0;
        for (int y = y0; y < y1 && y < height; ++y)
            for (int x = x0; x < x1 && x < width; ++x)
                count += (pixels[static_cast<size_t>(y * width + x)] & 0xFFu) > 200 ? 1 : 0;
        return count;
    };
    // The time text "00:00:00" at its item (220, 200), 200 wide; nothing left of it.
    EXPECT_GT(lit("frame000840.png", 220, 195, 420, 230), 50);
    EXPECT_EQ(lit("frame000840.png", 0, 195, 200, 230), 0);
    // The three bonuses and the rank at their items from x 360, 45 apart from y 150; right of the time
    // text the value column is dark before the scores screen.
    for (const int y : {150, 195, 240, 285})
    {
        EXPECT_GT(lit("frame000950.png", 360, y, 560, y + 30), 20) << y;
        EXPECT_EQ(lit("frame000840.png", 430, y, 560, y + 30), 0) << y;
    }
}

// The ResultsSave section (tools/results-save.pad): the card in port 1 chosen on the pre-game's options and
// a new game made in its position A, then the first mission; with a card chosen and finish reason 0 the
// post-game opens on the save, which writes A's game and high scores (not its options) before the results.
TEST_F(shResultsRunTest, WithACardChosenThePostGameSavesThePositionBeforeTheResults)
{
    fs::create_directories(m_top / "cards" / "card0");
    fs::create_directories(m_top / "cards" / "card1");
    std::ofstream(m_top / "cards" / "card1" / ".card") << "present 0\n";
    std::string trace;
    ASSERT_EQ(RunProgram("script:" + (fs::path(ORV_SOURCE_DIR) / "tools/results-save.pad").string(), trace),
              0)
        << trace;
    const std::string save = "ovUISystem -- \"PostLevelSaveScreen\" moves in (postgame/00postgame)";
    EXPECT_TRUE(InOrder(
        trace, {"section \"ResultsSave\"", "ovUISystem -- \"OptionsScreen\" moves in (pregame/00pregame)",
                "ovUISystem -- \"MemCardScreen\" moves in (pregame/00pregame)",
                "ovUISystem -- \"MemGameNameEntryScreen\" moves in (pregame/00pregame)",
                "ovScreenPrGMemGameNewGame -- the new game \"A\" is saved in position 0",
                "ovUISystem -- \"MainMenuScreen\" moves in (pregame/00pregame)",
                "LevelScreen -- the flow ends: mode 1, agent 0, sub-level 7",
                "shGameShell -- post-game without a game: finish reason 0, sub-level 7", save,
                "ovMetaGame -- memory card port 1: /BESLES-99902-ORVC-A/BESLES-99902-ORVC-A written",
                "ovMetaGame -- memory card port 1: /BESLES-99902-ORVC-A/hiscores written",
                "ovScreenPoGMemGameSave -- the game is saved in position A",
                "ovUISystem -- \"SubLevelTimeScreen\" moves in (postgame/00postgame)",
                "ovUISystem -- \"LevelScoresScreen\" moves in (postgame/00postgame)",
                "shGameShell::ExecuteGame() -- 1 play cycles played: quit"}))
        << trace;
    const size_t post = trace.find(save);
    ASSERT_NE(post, std::string::npos);
    EXPECT_EQ(trace.find("ORVC-A/options written", post), std::string::npos) << trace;
    EXPECT_EQ(trace.find("FATAL"), std::string::npos) << trace;

    // The game file as the meta-game writes it, and its five companions.
    const fs::path a = m_top / "cards" / "card0" / "BESLES-99902-ORVC-A";
    for (const char* file : {"icon.sys", "slime1.ico", "options", "hiscores", "savename"})
        EXPECT_GT(fs::exists(a / file) ? fs::file_size(a / file) : 0u, 0u) << file;
    std::ifstream in(a / "BESLES-99902-ORVC-A", std::ios::binary);
    const std::string game((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(game.find("~ORVCGame"), 4u) << game.size();

    // The save's success text alone on the display.
    std::vector<uint32_t> pixels(1024 * 1024);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(host::ReadPng((m_top / "capture" / "frame001600.png").c_str(), pixels.data(), pixels.size(),
                              width, height));
    int text = 0;
    int elsewhere = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((pixels[static_cast<size_t>(y * width + x)] & 0xFFu) > 200)
                ++(y >= 175 && y < 205 ? text : elsewhere);
    EXPECT_GT(text, 500);
    EXPECT_EQ(elsewhere, 0);
}

// The Defeat section (tools/defeat.pad): no pre-game, briefing or game; finish reason 1 (the player died)
// with a score of 0, which beats no high score, opens the post-game on the game-over screen, and accepting
// its one entry ends the post-game and the program after its one play cycle.
TEST_F(shResultsRunTest, AfterTheLastLifeThePostGameShowsGameOverUntilItsOnlyEntryIsAccepted)
{
    std::string trace;
    ASSERT_EQ(RunProgram("script:" + (fs::path(ORV_SOURCE_DIR) / "tools/defeat.pad").string(), trace), 0) << trace;
    EXPECT_TRUE(InOrder(trace, {"section \"Defeat\"", "shGameShell -- post-game without a game: finish reason 1, sub-level 7",
                                "ovUISystem -- \"GameOverScreen\" moves in (postgame/00postgame)",
                                "shGameShell -- ovUIPostGame ended with state 1",
                                "shGameShell::ExecuteGame() -- 1 play cycles played: quit", "main() -- platform shut down"}))
        << trace;
    for (const char* absent : {"\"SubLevelTimeScreen\"", "\"LevelScoresScreen\"", "\"HighScoreNameEntryScreen\"",
                               "ovUIPreGame", "construction phase \"Startup Level Manager", "FATAL"})
        EXPECT_EQ(trace.find(absent), std::string::npos) << absent << "\n" << trace;

    std::vector<uint32_t> pixels(1024 * 1024);
    int width = 0;
    int height = 0;
    // The white texels of "GAME OVER" at (242, 160) and elsewhere, and the blue ones of its entry,
    // "Continue", at (277, 388).
    struct Counts
    {
        int heading = -1, elsewhere = -1, entry = -1;
    };
    const auto counts = [&](const char* frame)
    {
        Counts c;
        if (!host::ReadPng((m_top / "capture" / frame).c_str(), pixels.data(), pixels.size(), width, height))
            return c;
        c = {0, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const uint32_t p = pixels[static_cast<size_t>(y * width + x)];
                const uint32_t r = p & 0xFFu, g = p >> 8 & 0xFFu, b = p >> 16 & 0xFFu;
                if (std::min({r, g, b}) > 200)
                    ++(x >= 236 && x < 408 && y >= 155 && y < 185 ? c.heading : c.elsewhere);
                else if (b > 150 && r < 100 && x >= 270 && x < 372 && y >= 382 && y < 406)
                    ++c.entry;
            }
        return c;
    };
    // Dark before the screen moves in.
    const Counts before = counts("frame000300.png");
    EXPECT_EQ(before.heading + before.elsewhere + before.entry, 0);
    // Shown, its entry waiting for the press at refresh 400.
    const Counts shown = counts("frame000390.png");
    EXPECT_GT(shown.heading, 500);
    EXPECT_EQ(shown.elsewhere, 0);
    EXPECT_GT(shown.entry, 100);
    // Accepted: the menu leaves with the screen's move-out.
    const Counts accepted = counts("frame000410.png");
    EXPECT_GE(accepted.heading, 0);
    EXPECT_EQ(accepted.entry, 0);
}

TEST_F(shMainTest, TheSavesSectionLoadsMakesAndDeletesTheTitlesSavedGames)
{
    // The eleventh section, "Saves": the title's card check takes port 1 (port 2 is empty), then each
    // script of tools/frontend/ works on position A or B; the program ends with the title.
    MakeSavesCards();
    const fs::path scripts = fs::path(ORV_SOURCE_DIR) / "tools" / "frontend";
    const fs::path a = m_top / "cards" / "card0" / "BESLES-99902-ORVC-A";
    const fs::path b = m_top / "cards" / "card0" / "BESLES-99902-ORVC-B";
    // Position A, then its options given difficulty 2.
    MakeSavedPositionA();
    ASSERT_TRUE(fs::exists(a / "options"));
    {
        std::ifstream in(a / "options", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The options block ends with five int32, the difficulty last, and three floats.
        ASSERT_GT(bytes.size(), 4 * sizeof(int32_t));
        const size_t difficulty = bytes.size() - 4 * sizeof(int32_t);
        const int32_t two = 2;
        bytes.replace(difficulty, sizeof(two), reinterpret_cast<const char*>(&two), sizeof(two));
        std::ofstream(a / "options", std::ios::binary) << bytes;
    }
    const std::vector<std::string> loads = {
        "section \"Saves\"", "ovUISystem -- \"MemGameScreen\" moves in (title/00title)",
        "ovUISystem -- \"MemGameLoadOrDeleteScreen\" moves in (title/00title)",
        "ovUISystem -- \"MemGameLoadingScreen\" moves in (title/00title)",
        "ovScreenTitMemGameLoading -- position A loaded: difficulty 2", "shGameShell -- ovUITitle ended with state 1",
        "shGameShell::ExecuteGame() -- 0 play cycles played: quit", "main() -- platform shut down"};
    EXPECT_TRUE(InOrder(PlayToEnd(scripts / "saves-load.pad"), loads));

    // The card pulled at the 118th request of its run, the write of B's game file: the failure shows, B
    // keeps no save name (its selection entry stays empty), and A loads as before.
    EXPECT_TRUE(InOrder(PlayToEnd(scripts / "saves-new.pad", "ORV_CARD_PULL=1:118"),
                        {"ovUISystem -- \"MemGameNameEntryScreen\" moves in (title/00title)",
                         "ovUISystem -- \"MemGameNewGameScreen\" moves in (title/00title)",
                         "ovMetaGame -- memory card port 1: /BESLES-99902-ORVC-B/options written",
                         "ovScreenTitMemGameNewGame -- \"STR_SaveFailedSlot1\" shown",
                         "shGameShell -- ovUITitle ended with state 1"}));
    EXPECT_FALSE(fs::exists(b / "savename"));
    EXPECT_FALSE(fs::exists(b / "BESLES-99902-ORVC-B"));
    EXPECT_TRUE(InOrder(PlayToEnd(scripts / "saves-load.pad"), loads));

    // Deleting A empties it.
    EXPECT_TRUE(InOrder(PlayToEnd(scripts / "saves-delete.pad"),
                        {"ovUISystem -- \"MemGameDeletingScreen\" moves in (title/00title)",
                         "ovScreenTitMemGameDeleting -- position A deleted",
                         "ovUISystem -- \"MemGameScreen\" moves in (title/00title)",
                         "shGameShell -- ovUITitle ended with state 1", "main() -- platform shut down"}));
    EXPECT_FALSE(fs::exists(a));
}

TEST_F(shMainTest, TheSavesSectionGoesBackFromALoadOnAPulledCardAndFromAFullCard)
{
    // Position A made as above; its load with the card pulled at the 98th request fails and goes back
    // through the selection to the card check, whose way out ends the title. Then the card left with 21 KB
    // free: the start-up check asks for a card with room twice (checked again, then gone on without), the
    // new game in B finds no room and goes back, and A loads.
    MakeSavesCards();
    const fs::path scripts = fs::path(ORV_SOURCE_DIR) / "tools" / "frontend";
    MakeSavedPositionA();
    const std::string title = " moves in (title/00title)";
    EXPECT_TRUE(InOrder(PlayToEnd(scripts / "saves-pulled.pad", "ORV_CARD_PULL=1:98"),
                        {"ovScreenTitMemGameLoading -- loading position A",
                         "ovScreenTitMemGameLoading -- position A: loading failed", "\"MemGameScreen\"" + title,
                         "\"MemCardScreen\"" + title, "shGameShell -- ovUITitle ended with state 1",
                         "main() -- platform shut down"}));

    std::ofstream(m_top / "cards" / "card0" / ".card") << "present 1\nformatted 1\ncapacity 60\n";
    const std::string trace = PlayToEnd(scripts / "saves-full.pad");
    const std::string boot = "ovScreenTitMemCardBootSpaceCheck -- \"STR_InsertCardWithSpace\" shown";
    EXPECT_TRUE(InOrder(trace, {"memory card port 1: " + (m_top / "cards" / "card0").string() + ", formatted, 21 KB free",
                                "\"MemCardBootSpaceCheckScreen\"" + title, boot, boot,
                                "\"EuropeLegalInfoScreen\"" + title, "\"MemCardScreen\"" + title,
                                "\"MemGameScreen\"" + title, "\"MemCardSpaceCheckScreen\"" + title,
                                "ovScreenTitMemCardSpaceCheck -- \"STR_NoSpaceSlot1\" shown",
                                "\"MemGameScreen\"" + title, "\"MemGameLoadOrDeleteScreen\"" + title,
                                "ovScreenTitMemGameLoading -- position A loaded",
                                "shGameShell -- ovUITitle ended with state 1"}))
        << trace;
    // Each check shows the message once and waits for its answer.
    EXPECT_EQ(Occurrences(trace, boot), 2u);
    EXPECT_EQ(trace.find("\"MemGameNameEntryScreen\""), std::string::npos);
    EXPECT_FALSE(fs::exists(m_top / "cards" / "card0" / "BESLES-99902-ORVC-B"));
}

namespace
{

// Where a creature shows at a step (the level manager's trace: "step S: the KIND (Marrow ID: N) ... showing
// at (X, Y)").
bool ShowsAt(const std::string& trace, int step, const std::string& creature, float& x, float& y)
{
    const std::string key = "step " + std::to_string(step) + ": the " + creature;
    const size_t at = trace.find(key);
    const size_t place = at != std::string::npos ? trace.find("showing at (", at) : std::string::npos;
    return place != std::string::npos && std::sscanf(trace.c_str() + place, "showing at (%f, %f)", &x, &y) == 2;
}

// Light pixels of a captured frame in the box left of and above a point, where a creature's label stands.
int LabelPixels(const fs::path& frame, float x, float y)
{
    std::vector<uint32_t> pixels(1024 * 1024);
    int width = 0;
    int height = 0;
    EXPECT_TRUE(host::ReadPng(frame.c_str(), pixels.data(), pixels.size(), width, height)) << frame;
    int count = 0;
    for (int py = static_cast<int>(y) - 20; py < static_cast<int>(y) + 5; ++py)
        for (int px = static_cast<int>(x) - 55; px < static_cast<int>(x) + 35; ++px)
        {
            if (px < 0 || py < 0 || px >= width || py >= height)
                continue;
            const uint32_t p = pixels[static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)];
            count += (p & 0xFF) > 0x80 && (p >> 8 & 0xFF) > 0x80 && (p >> 16 & 0xFF) > 0x80 ? 1 : 0;
        }
    return count;
}

} // namespace

TEST_F(shMainTest, TheCreatureDebugPageLabelsTheCreaturesNearTheCamera)
{
    // The run script's menu, then in the level: square with up opens the debug menu, up selects its
    // first page ("Creature Debugger"), cross shows it, down focuses "DISPLAY INFO" and cross presses it;
    // square with down closes everything again. The Zoror (Marrow ID 12) runs in meanwhile.
    std::ifstream in(fs::path(ORV_SOURCE_DIR) / "tools/developer.pad");
    std::string pad;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#' && std::atoi(line.c_str()) < 400)
            pad += line + "\n";
    pad += "420 P0 +SQUARE\n420 P0 +UP\n424 P0 -UP\n424 P0 -SQUARE\n432 P0 +UP\n436 P0 -UP\n444 P0 +CROSS\n"
           "448 P0 -CROSS\n456 P0 +DOWN\n460 P0 -DOWN\n468 P0 +CROSS\n472 P0 -CROSS\n520 P0 +SQUARE\n520 P0 "
           "+DOWN\n"
           "524 P0 -DOWN\n524 P0 -SQUARE\n";
    WriteFile(m_top / "creatures.pad", pad);
    // The level ends 14 steps after the script's last press (refresh 524 is step 96).
    const fs::path disc = ShortLevelDisc(110);
    std::string trace;
    ASSERT_EQ(RunProgram("script:" + (m_top / "creatures.pad").string(), trace, disc), 0) << trace;
    EXPECT_NE(trace.find("utCreatureDebugScreen -- the creatures' labels are shown\n"), std::string::npos)
        << trace;

    const std::string zoror = "ovCreatureZoror2 (Marrow ID: 12)";
    float x = 0.0f;
    float y = 0.0f;
    // Refresh 500 is step 84, the labels shown; refresh 460 step 64, the page shown without them.
    ASSERT_TRUE(ShowsAt(trace, 85, zoror, x, y)) << trace;
    const int labelled = LabelPixels(m_top / "capture" / "frame000500.png", x, y);
    ASSERT_TRUE(ShowsAt(trace, 65, zoror, x, y)) << trace;
    const int plain = LabelPixels(m_top / "capture" / "frame000460.png", x, y);
    EXPECT_GT(labelled, 40);
    EXPECT_GT(labelled, 4 * plain) << plain;
}

TEST_F(shMainTest, TheClassifiedSectionVisitsTheViewersAndSlidesThenLabelsTheCreatures)
{
    // tools/frontend/classified.pad boots as frontend.pad does (the cards of ./run), visits the classified
    // extras from the pre-game's main menu and back, then plays the demo level with the creatures' labels.
    for (const char* port : {"card0", "card1"})
        fs::create_directories(m_top / "cards" / port);
    std::ofstream(m_top / "cards" / "card0" / ".card") << "formatted 0\n";
    std::ofstream(m_top / "cards" / "card1" / ".card") << "present 0\n";
    std::string trace;
    ASSERT_EQ(
        RunProgram("script:" + (fs::path(ORV_SOURCE_DIR) / "tools/frontend/classified.pad").string(), trace), 0)
        << trace;
    const std::string alien = "OVScreenPrGClassified3DViewerAlien -- entry ";
    const std::string agent = "OVScreenPrGClassified3DViewerAjent -- entry ";
    EXPECT_TRUE(InOrder(
        trace,
        {"section \"Classified\"", "ovUISystem -- \"MainMenuScreen\" moves in (pregame/00pregame)",
         "ovUISystem -- \"ClassifiedScreen\" moves in (pregame/00pregame)", alien + "1 of 29: ZevodivivuSceneViewer",
         "ovUISystem -- \"AlienViewerScreen\" moves in (pregame/00pregame)", alien + "2 of 29: BrainoidSceneViewer",
         alien + "3 of 29: BrintaSceneViewer", "ovUISystem -- \"ClassifiedScreen\" moves in (pregame/00pregame)",
         agent + "1 of 2: QuinSceneViewer", "ovUISystem -- \"AgentViewerScreen\" moves in (pregame/00pregame)",
         agent + "2 of 2: WyckSceneViewer", "ovUISystem -- \"ClassifiedScreen\" moves in (pregame/00pregame)",
         "ovUISystem -- \"MakingOfScreen\" moves in (pregame/00pregame)",
         "ovItemSlideShow -- \"MakingOfSlides\" shows slide 2 of 3 (Horizontal)",
         "ovItemSlideShow -- \"MakingOfSlides\" shows slide 3 of 3 (Vertical)",
         "ovUISystem -- \"ClassifiedScreen\" moves in (pregame/00pregame)",
         "ovUISystem -- \"MainMenuScreen\" moves in (pregame/00pregame)",
         "ovUISystem -- \"CharacterScreen\" moves in (pregame/00pregame)",
         "LevelScreen -- the flow ends: mode 1, agent 0, sub-level 7", "ovScreenBrfBriefing -- the briefing is skipped",
         "utCreatureDebugScreen -- the creatures' labels are shown", "main() -- platform shut down"}))
        << trace;
    EXPECT_EQ(Occurrences(trace, alien), 3u);
    EXPECT_EQ(Occurrences(trace, "ovItemSlideShow -- "), 2u);
    EXPECT_EQ(trace.find("ovAnimationManager: model"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("FATAL"), std::string::npos) << trace;

    // The captured display, 640 x 448 in the pre-game.
    std::vector<uint32_t> pixels(1024 * 1024);
    int width = 0;
    int height = 0;
    auto read = [&](int refresh)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "frame%06d.png", refresh);
        std::vector<uint32_t> frame;
        if (host::ReadPng((m_top / "capture" / name).c_str(), pixels.data(), pixels.size(), width, height))
            frame.assign(pixels.begin(), pixels.begin() + static_cast<long>(width) * height);
        EXPECT_EQ(width, 640) << name;
        return frame;
    };
    // Pixels of the viewer's rectangle (280, 100) to (620, 380) that changed between two captures.
    auto changed = [&](int first, int second)
    {
        const std::vector<uint32_t> a = read(first);
        const std::vector<uint32_t> b = read(second);
        int count = 0;
        for (int y = 100; y < 380 && !a.empty() && a.size() == b.size(); ++y)
            for (int x = 280; x < 620; ++x)
            {
                const uint32_t p = a[static_cast<size_t>(y * 640 + x)];
                const uint32_t q = b[static_cast<size_t>(y * 640 + x)];
                for (int shift = 0; shift < 24; shift += 8)
                    if (std::abs(static_cast<int>(p >> shift & 0xFF) - static_cast<int>(q >> shift & 0xFF)) > 24)
                    {
                        ++count;
                        break;
                    }
            }
        return count;
    };
    // The third alien turns under the right stick (refreshes 1744 to 1794): far more of the viewer changes
    // then than while the stick rests, when only its loop and the globe behind it move.
    const int turning = changed(1760, 1770);
    const int resting = std::max(changed(1730, 1740), changed(1810, 1820));
    EXPECT_GT(turning, 1000);
    EXPECT_GT(turning, 2 * resting) << resting;

    // The vertical pair, 256 x 128 each, centred one above the other: the red picture over the blue one.
    const std::vector<uint32_t> slide = read(2220);
    ASSERT_FALSE(slide.empty());
    // The share of pixels in rows top + 8 to top + 120 and the columns from left to right that are
    // clearly red (or blue).
    auto share = [&](int top, int left, int right, bool red)
    {
        int count = 0;
        for (int y = top + 8; y < top + 120; ++y)
            for (int x = left; x < right; ++x)
            {
                const uint32_t p = slide[static_cast<size_t>(y * 640 + x)];
                const int r = static_cast<int>(p & 0xFF);
                const int b = static_cast<int>(p >> 16 & 0xFF);
                count += (red ? r - b : b - r) > 40 ? 1 : 0;
            }
        return count / (112.0 * (right - left));
    };
    EXPECT_GT(share(96, 200, 440, true), 0.9);
    EXPECT_GT(share(224, 200, 440, false), 0.9);
    // Nothing red beside the pair.
    EXPECT_LT(share(96, 100, 180, true) + share(96, 460, 540, true), 0.1);

    // The labels in the level (step S at refresh 2S + 2974), the Zoror (Marrow ID 12) standing still from
    // step 80: refresh 3160 is step 93, the page shown without labels; refresh 3220 step 123, labelled.
    const std::string zoror = "ovCreatureZoror2 (Marrow ID: 12)";
    float x = 0.0f;
    float y = 0.0f;
    ASSERT_TRUE(ShowsAt(trace, 125, zoror, x, y)) << trace;
    const int labelled = LabelPixels(m_top / "capture" / "frame003220.png", x, y);
    ASSERT_TRUE(ShowsAt(trace, 95, zoror, x, y)) << trace;
    const int plain = LabelPixels(m_top / "capture" / "frame003160.png", x, y);
    EXPECT_GT(labelled, 40);
    EXPECT_GT(labelled, 4 * plain) << plain;
}

// ./run's whole game (tools/run.pad, the "Game" section) on ./run's cards: the film, the language, the
// title with the card check, the format and the new game "QUIN" saved in position A, the pre-game
// menus, the docks' briefing, the demo level's fight and cut-scene, the game saved again from the pause
// menu's options (the effects a step down), the level's end, and the program's end after its one play
// cycle; tools/load.pad then loads that save. Under the sanitizers the run stops after the first save.
class shWholeGameTest : public shMainTest
{
};

TEST_F(shWholeGameTest, TheRunScriptPlaysFilmTitleNewGameBriefingFightAndCutScene)
{
    const bool whole = !c_sanitizedBuild;
    for (const char* port : {"card0", "card1"})
        fs::create_directories(m_top / "cards" / port);
    std::ofstream(m_top / "cards" / "card0" / ".card") << "formatted 0\n";
    std::ofstream(m_top / "cards" / "card1" / ".card") << "present 0\n";
    std::string trace;
    const std::string settings = whole ? std::string() : std::string("ORV_MAX_FRAMES=1500");
    ASSERT_EQ(RunProgram("script:" + (fs::path(ORV_SOURCE_DIR) / "tools/run.pad").string(), trace, {}, settings),
              whole ? 0 : 3)
        << trace;
    EXPECT_EQ(trace.find("FATAL"), std::string::npos) << trace;

    // The phases and screens in the order they start, the save's files with their sizes.
    const std::string a = "/BESLES-99902-ORVC-A";
    std::vector<std::string> order = {
        "shGameShell -- enters the configuration menu", "section \"Game\"", "shGameShell -- enters the start-up films",
        "spmpeg::play() -- \"/fmv/pal/bellweth.pss\"", "shGameShell -- enters the language screen",
        "ovUISystem -- \"EuropeLanguageScreen\" moves in (language/00language)",
        "shGameShell -- language 0 (\"eng_uk\") chosen", "shGameShell -- enters the title flow",
        "ovUISystem -- \"EuropeLegalInfoScreen\" moves in (title/00title)",
        "ovUISystem -- \"TitleScreen\" moves in (title/00title)",
        "ovUISystem -- \"MemCardScreen\" moves in (title/00title)",
        "ovUISystem -- \"MemCardFormatScreen\" moves in (title/00title)", "ovScreenTitMemCardFormat -- formatting done",
        "ovUISystem -- \"MemGameScreen\" moves in (title/00title)",
        "ovUISystem -- \"MemGameNameEntryScreen\" moves in (title/00title)",
        "ovUISystem -- \"MemGameNewGameScreen\" moves in (title/00title)",
        "ovMetaGame -- memory card port 1: " + a + " made with its icon and icon.sys",
        "ovMetaGame -- memory card port 1: " + a + "/options written, ",
        "ovMetaGame -- memory card port 1: " + a + a + " written, ",
        "ovMetaGame -- memory card port 1: " + a + "/hiscores written, ",
        "ovMetaGame -- memory card port 1: " + a + "/savename written, ",
        "ovScreenTitMemGameNewGame -- the new game \"QUIN\" is saved in position 0"};
    if (whole)
        order.insert(order.end(),
                     {"shGameShell -- enters the pre-game flow",
                      "ovUISystem -- \"MainMenuScreen\" moves in (pregame/00pregame)",
                      "ovUISystem -- \"AudioOptionsScreen\" moves in (pregame/00pregame)",
                      "ovUISystem -- \"ControlConfigScreen\" moves in (pregame/00pregame)",
                      "ovUISystem -- \"OptionsSavingScreen\" moves in (pregame/00pregame)",
                      "ovMetaGame -- memory card port 1: " + a + "/options written, ",
                      "ovUISystem -- \"AlienViewerScreen\" moves in (pregame/00pregame)",
                      "OVScreenPrGClassified3DViewerAlien -- entry 3 of 29: BrintaSceneViewer",
                      "OVScreenPrGClassified3DViewerAjent -- entry 2 of 2: WyckSceneViewer",
                      "ovItemSlideShow -- \"MakingOfSlides\" shows slide 3 of 3 (Vertical)",
                      "ovUISystem -- \"CharacterScreen\" moves in (pregame/00pregame)",
                      "ovUISystem -- \"LevelScreen\" moves in (pregame/00pregame)",
                      "LevelScreen -- the flow ends: mode 1, agent 0, sub-level 7", "shGameShell -- enters the briefing",
                      "ovUISystem -- \"BriefingScreen\" moves in (briefings/00docks/00docks)",
                      "ovScreenBrfBriefing -- the briefing is skipped", "shGameShell -- enters the game",
                      "ovCutSceneSystem -- Loading Script:  \"levels/demo/demo.cs\"",
                      "ovCreatureAi2 -- (Marrow ID: 12) dies in step ", "ovCreatureAi2 -- (Marrow ID: 13) dies in step ",
                      "ovCreatureAi2 -- (Marrow ID: 14) dies in step ", ": a cut-scene starts", ": a cut-scene ends",
                      "ovUIInGame -- paused", "ovUISystem -- \"OptionsScreen\" moves in (ingame/00ingame)",
                      "ovUISystem -- \"AudioOptionsScreen\" moves in (ingame/00ingame)",
                      "ovUISystem -- \"OptionsScreen\" moves in (ingame/00ingame)",
                      "ovUISystem -- \"OptionsSavingScreen\" moves in (ingame/00ingame)",
                      "ovMetaGame -- memory card port 1: " + a + "/options written, ",
                      "ovMetaGame -- memory card port 1: " + a + a + " written, ",
                      "ovMetaGame -- memory card port 1: " + a + "/hiscores written, ",
                      "ovScreenInGMemGameSave -- the game is saved in position A\n",
                      "ovUISystem -- \"PauseScreen\" moves in (ingame/00ingame)",
                      "ovUIInGame -- menus closed: play resumes",
                      "ovTriggerCreature -- (Marrow ID: 60) fires \"AdvanceSubLevel\"", ": sub-level 7 completed\n",
                      "score 1130\n",
                      "shGameShell -- the disc holds no sub-level 8: sub-level 7 ends the game as the last level does",
                      "shGameShell -- sub-level 7 ended with finish reason 0; next sub-level 29",
                      "shGameShell -- enters the next play cycle's pre-game menus, shown",
                      "ovUISystem -- \"MainMenuScreen\" moves in (pregame/00pregame)",
                      "ovUIPreGame -- \"MainMenuScreen\" shown: the program ends on it",
                      "shGameShell::ExecuteGame() -- 1 play cycles played: quit", "main() -- platform shut down"});
    EXPECT_TRUE(InOrder(trace, order)) << trace;

    // Each file of the save whole on the card as last written (the in-game save's options, game and
    // scores; the new game's name): the size traced, a save file's block, and the name typed.
    const fs::path folder = m_top / "cards" / "card0" / a.substr(1);
    for (const std::string& file : std::vector<std::string>{"options", a.substr(1), "hiscores", "savename"})
    {
        std::ifstream in(folder / file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string written = "ovMetaGame -- memory card port 1: " + a + "/" + file + " written, ";
        const size_t at = trace.rfind(written);
        ASSERT_NE(at, std::string::npos) << file;
        EXPECT_EQ(std::to_string(bytes.size()) + " bytes\n", trace.substr(at + written.size(), trace.find('\n', at) + 1 - at - written.size()))
            << file;
        EXPECT_EQ(bytes.rfind("KELP~", 0), 0u) << file;
        // The game file's progress block: the version, then the opening film's flag and one flag per
        // sub-level, 0 to 7 open (the docks reached) and none after.
        if (file == a.substr(1))
        {
            const std::string type("~ORVCGame\0", 10);
            const size_t block = bytes.find(type);
            ASSERT_NE(block, std::string::npos);
            ASSERT_GE(bytes.size(), block + 56);
            const auto byte = [&](size_t offset)
            { return static_cast<int>(static_cast<unsigned char>(bytes[block + offset])); };
            EXPECT_EQ(byte(11), 56 - 11);
            EXPECT_EQ(byte(15), 4);
            for (int subLevel = 0; subLevel <= 30; ++subLevel)
                EXPECT_EQ(byte(20 + static_cast<size_t>(subLevel)), subLevel <= 7 ? 1 : 0) << subLevel;
        }
        if (file == "savename")
        {
            EXPECT_NE(bytes.find("QUIN"), std::string::npos);
        }
        // The table's ten rows traced as written, each name in the file.
        for (int row = 1; file == "hiscores" && row <= 10; ++row)
        {
            const std::string traced = "ovMetaGameHighScores -- written: row " + std::to_string(row) + " \"";
            const size_t line = trace.find(traced, at);
            ASSERT_NE(line, std::string::npos) << row;
            const size_t name = line + traced.size();
            EXPECT_NE(bytes.find(trace.substr(name, trace.find('"', name) - name)), std::string::npos) << row;
        }
    }
    EXPECT_TRUE(fs::exists(folder / "icon.sys"));

    // The film in the first captures; its tones in the mix of a run stopped during the film (each phase's
    // sound starts the mix file anew).
    ExpectTheDiscsFilm(trace);
    const std::string played = "spmpeg::play() -- \"/fmv/pal/bellweth.pss\": 50 pictures decoded, 50 shown from "
                               "displayed frame ";
    const size_t playedAt = trace.find(played);
    ASSERT_NE(playedAt, std::string::npos);
    const int filmStart = std::atoi(trace.c_str() + playedAt + played.size());
    const fs::path mix = m_top / "mix.wav";
    std::string film;
    EXPECT_EQ(RunProgram("script:" + (fs::path(ORV_SOURCE_DIR) / "tools/run.pad").string(), film, {},
                         "ORV_MAX_FRAMES=" + std::to_string(filmStart + 80) + " ORV_AUDIO_WAV='" + mix.string() + "'"),
              3)
        << film;
    ExpectTheFilmsTones(mix, filmStart);

    // Each screen's own text or picture in a capture while it shows (the refreshes the script meets it
    // at): grey or brighter pixels, and not those of the screen before.
    std::vector<uint32_t> pixels(1024 * 1024);
    std::vector<uint32_t> before;
    auto screen = [&](int refresh)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "frame%06d.png", refresh);
        int width = 0;
        int height = 0;
        EXPECT_TRUE(host::ReadPng((m_top / "capture" / name).c_str(), pixels.data(), pixels.size(), width, height))
            << name;
        EXPECT_EQ(width, 640) << name;
        int bright = 0;
        int changed = 0;
        for (int i = 0; i < width * height; ++i)
        {
            const uint32_t p = pixels[static_cast<size_t>(i)];
            bright += (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) > 360 ? 1 : 0;
            changed += !before.empty() && (before[static_cast<size_t>(i)] ^ p) & 0x00F0F0F0u ? 1 : 0;
        }
        EXPECT_GT(bright, 100) << name;
        if (!before.empty())
        {
            EXPECT_GT(changed, 1000) << name;
        }
        before.assign(pixels.begin(), pixels.begin() + width * height);
    };
    // Language, legal notice, title, card check, format, saved games, name entry, new game.
    for (const int refresh : {510, 680, 740, 780, 850, 1010, 1300, 1420})
        screen(refresh);
    if (!whole)
        return;
    // The pre-game's main menu, the options hub and the control page, the alien viewer and the making-of's
    // vertical pair, then agents and missions over the globe, the briefing.
    for (const int refresh : {1700, 1800, 2080, 2690, 3150, 3390, 3500, 3700})
        screen(refresh);

    // The cut-scene: about 87 steps after the fight; half-way the letterbox bars are black across the top
    // and bottom rows (step s shows at refresh 2s + 3902).
    int start = 0;
    int end = 0;
    const size_t startAt = trace.find(": a cut-scene starts");
    ASSERT_NE(startAt, std::string::npos);
    ASSERT_EQ(std::sscanf(trace.c_str() + trace.rfind("ovCutSceneSystem -- step ", startAt), "ovCutSceneSystem -- step %d", &start), 1);
    const size_t endAt = trace.find(": a cut-scene ends");
    ASSERT_NE(endAt, std::string::npos);
    ASSERT_EQ(std::sscanf(trace.c_str() + trace.rfind("ovCutSceneSystem -- step ", endAt), "ovCutSceneSystem -- step %d", &end), 1);
    EXPECT_NEAR(end - start, 87, 3);
    auto barsShown = [&](int step) { return LetterboxBarsShown(2 * step + 3902); };
    EXPECT_FALSE(barsShown(start - 10));
    EXPECT_TRUE(barsShown((start + end) / 2));
    // The camera off the player: most of the picture half-way differs from the one before the cut-scene.
    auto picture = [&](int step)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "frame%06d.png", (2 * step + 3902 + 5) / 10 * 10);
        int w = 0;
        int h = 0;
        EXPECT_TRUE(host::ReadPng((m_top / "capture" / name).c_str(), pixels.data(), pixels.size(), w, h)) << name;
        return std::vector<uint32_t>(pixels.begin(), pixels.begin() + w * h);
    };
    const std::vector<uint32_t> behind = picture(start - 10);
    const std::vector<uint32_t> away = picture((start + end) / 2 + 10);
    ASSERT_EQ(behind.size(), away.size());
    size_t moved = 0;
    for (size_t i = 0; i < behind.size(); ++i)
        moved += ((behind[i] ^ away[i]) & 0x00E0E0E0u) != 0 ? 1 : 0;
    EXPECT_GT(moved, behind.size() / 4);

    // The in-game save (the game paused at refresh 5340): the level's 512-wide picture holds the saving
    // screen's white texts in rows 170 to 290, where the options hub before it and the pause menu after it
    // show none: first "Saving the game" over the warning not to remove the card, then "Game saved" alone.
    auto bright = [&](int refresh, int top, int bottom)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "frame%06d.png", refresh);
        int w = 0;
        int h = 0;
        EXPECT_TRUE(host::ReadPng((m_top / "capture" / name).c_str(), pixels.data(), pixels.size(), w, h)) << name;
        EXPECT_EQ(w, 512) << name;
        int count = 0;
        for (int y = top; y < std::min(bottom, h); ++y)
            for (int x = 0; x < w; ++x)
            {
                const uint32_t p = pixels[static_cast<size_t>(y * w + x)];
                count += (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) > 360 ? 1 : 0;
            }
        return count;
    };
    EXPECT_LT(bright(5560, 170, 290), 50);
    EXPECT_GT(bright(5600, 170, 235), 500);
    EXPECT_GT(bright(5600, 235, 290), 1000);
    EXPECT_GT(bright(5680, 170, 235), 500);
    EXPECT_LT(bright(5680, 235, 290), 50);
    EXPECT_LT(bright(5750, 170, 290), 50);

    // The next play cycle's main menu in the run's last capture, well after the level was completed: the
    // front end's picture (the level's are 512 wide) with its own text.
    int completed = 0;
    const std::string completion = ": sub-level 7 completed\n";
    const size_t completedAt = trace.find(completion);
    ASSERT_NE(completedAt, std::string::npos);
    ASSERT_EQ(std::sscanf(trace.c_str() + trace.rfind("ovGame -- step ", completedAt), "ovGame -- step %d", &completed), 1);
    int last = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_top / "capture"))
    {
        int refresh = 0;
        if (std::sscanf(entry.path().filename().c_str(), "frame%d.png", &refresh) == 1)
            last = std::max(last, refresh);
    }
    EXPECT_GT(last, 2 * completed + 3902 + 100);
    before.clear();
    screen(last);

    // tools/load.pad on the card the run left: position A loaded from the title's saved games, each
    // file read back at the size written, the name, the furthest sub-level open and the difficulty; then
    // the pre-game's menus, the briefing and the level, quit from the pause menu.
    std::string load;
    ASSERT_EQ(RunProgram("script:" + (fs::path(ORV_SOURCE_DIR) / "tools/load.pad").string(), load), 0) << load;
    std::vector<std::string> reads = {"section \"Game\"", "ovUISystem -- \"MemGameScreen\" moves in (title/00title)",
                                      "ovUISystem -- \"MemGameLoadOrDeleteScreen\" moves in (title/00title)",
                                      "ovUISystem -- \"MemGameLoadingScreen\" moves in (title/00title)"};
    for (const std::string& file : std::vector<std::string>{"/options", a, "/hiscores"})
    {
        const std::string written = "ovMetaGame -- memory card port 1: " + a + file + " written, ";
        const size_t at = trace.rfind(written);
        ASSERT_NE(at, std::string::npos) << file;
        reads.push_back("ovMetaGame -- memory card port 1: " + a + file + " read, " +
                        trace.substr(at + written.size(), trace.find('\n', at) + 1 - at - written.size()));
    }
    reads.insert(reads.end(),
                 {"ovScreenTitMemGameLoading -- position A loaded: difficulty 0, name \"QUIN\", sub-levels open to 7, "
                  "volumes 0.60 0.90 0.20 (effects, dialogue, music)\n",
                  "shGameShell -- enters the pre-game flow", "LevelScreen -- the flow ends: mode 1, agent 0, sub-level 7",
                  "shGameShell -- enters the briefing", "shGameShell -- enters the game", "ovUIInGame -- paused",
                  "shGameShell -- sub-level 7 ended with finish reason 2; next sub-level 7",
                  "shGameShell::ExecuteGame() -- 1 play cycles played: quit"});
    EXPECT_TRUE(InOrder(load, reads)) << load;
    EXPECT_EQ(load.find("FATAL"), std::string::npos) << load;
}
