// The gallery as ./test plays it: its pad script picks the "Gallery" section, whose spawner brings each
// enemy kind in turn onto the player's line of fire; the kind takes its body from the pool, attacks with
// its own weapon or move, is hit by the player's bolts, dies and gives its body back before the next one
// comes. Under the sanitizers the run stops after its first kinds.

#include "platform/host/HOST_Image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SH_GALLERY_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SH_GALLERY_SANITIZED 1
#endif

namespace shGalleryTests
{

namespace fs = std::filesystem;

// A kind of the gallery in the spawner's order: its body's pool name, what the trace shows of its first
// attack (its shot, its move, or, for a blow, the player hit by its weapon; null: its attack in the
// gallery leaves no line yet), whether the player's bolts hit it before it
// dies (a kamikaze may blow itself up first), and its skin's colour in its figure.
struct Kind
{
    const char* body;
    const char* attack;
    bool shot;
    int red;
    int green;
    int blue;
};

const Kind c_kinds[] = {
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
    {"ovActorSkrag", "leaps from", true, 0, 0, 0},
    {"ovActorZoror", "fires OtassiExplosion", true, 0, 0, 0},
    {"ovActorMulkoran", nullptr, true, 120, 160, 160},
    {"ovActorRottermiteBlack", "is hit by BlackRottermiteMelee", true, 40, 40, 50},
    {"ovActorRedZoror", "fires OtassiExplosion", false, 220, 40, 40},
};

class shGalleryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "orv-gallery-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_top = pattern;
    }

    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_top, ignored);
    }

    // Plays the gallery's pad script on the project's disc (on a copy whose section stops after `steps`
    // steps when given); returns the exit status and fills the trace.
    int RunGallery(int steps, std::string& trace)
    {
        fs::path disc = fs::path(ORV_SOURCE_DIR) / "disc";
        if (steps > 0)
        {
            const fs::path copy = m_top / "disc";
            fs::copy(disc, copy, fs::copy_options::recursive);
            std::stringstream ini;
            ini << std::ifstream(copy / "ORV2" / "ORV.INI").rdbuf();
            std::string text = ini.str();
            const std::string key = "m_exitAfterSimulationFrame\t3900";
            const size_t at = text.find(key);
            if (at == std::string::npos)
                return -2;
            text.replace(at, key.size(), "m_exitAfterSimulationFrame\t" + std::to_string(steps));
            std::ofstream(copy / "ORV2" / "ORV.INI") << text;
            disc = copy;
        }
        const fs::path pad = fs::path(ORV_SOURCE_DIR) / "tools" / "arenas" / "gallery.pad";
        std::ostringstream command;
        command << "env ORV_CLOCK=virtual ORV_HEADLESS=1 ORV_WATCHDOG_S=600 ORV_DISC_DIR='" << disc.string() << "'"
                << " ORV_HOST_DIR='" << m_top.string() << "' ORV_CARD_DIR='" << (m_top / "cards").string() << "'"
                << " ORV_PAD0='script:" << pad.string() << "'"
                << " ORV_CAPTURE='" << (m_top / "capture").string() << ":10'"
                << " ORV_TRACE='" << (m_top / "trace.txt").string() << "' '" << ORV_PROGRAM << "' >'"
                << (m_top / "output.txt").string() << "' 2>&1";
        const int status = std::system(command.str().c_str());
        std::stringstream text;
        for (const char* name : {"trace.txt", "output.txt"})
        {
            if (std::ifstream in(m_top / name); in.good())
                text << in.rdbuf();
            text.clear();
        }
        trace = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Of the captures of the kind's traced screen points, how many show its skin's colour round the point.
    int CapturesShowingKind(const std::string& trace, int id, const Kind& kind, int& seen)
    {
        const std::string stands = "(Marrow ID: " + std::to_string(id) + ") with health ";
        std::vector<uint32_t> pixels(1024 * 1024);
        int shown = 0;
        seen = 0;
        for (size_t at = trace.find(stands); at != std::string::npos; at = trace.find(stands, at + 1))
        {
            const size_t lineStart = trace.rfind("ovLevelManager -- step ", at);
            int step = 0;
            float px = -1.0f;
            float py = -1.0f;
            if (std::sscanf(trace.c_str() + lineStart, "ovLevelManager -- step %d", &step) != 1 ||
                std::sscanf(trace.c_str() + at + stands.size(), "%*f stands at (%*f, %*f, %*f) showing at (%f, %f)",
                            &px, &py) != 2)
                continue;
            // Two refreshes a step in the level, counted from the first shot (a capture every tenth
            // refresh: the nearest is a step at most from it).
            const int refresh = (m_firstPress + 2 * (step - m_firstShot + 3) + 5) / 10 * 10;
            char capture[32];
            std::snprintf(capture, sizeof(capture), "frame%06d.png", refresh);
            int width = 0;
            int height = 0;
            if (px < 20.0f || py < 40.0f ||
                !host::ReadPng((m_top / "capture" / capture).c_str(), pixels.data(), pixels.size(), width, height) ||
                px >= static_cast<float>(width - 20) || py >= static_cast<float>(height))
                continue;
            ++seen;
            int near = 0;
            for (int y = static_cast<int>(py) - 40; y <= static_cast<int>(py); ++y)
            {
                for (int x = static_cast<int>(px) - 20; x <= static_cast<int>(px) + 20; ++x)
                {
                    const uint32_t p = pixels[static_cast<size_t>(y * width + x)];
                    const int r = static_cast<int>(p & 0xFF);
                    const int g = static_cast<int>((p >> 8) & 0xFF);
                    const int b = static_cast<int>((p >> 16) & 0xFF);
                    near += std::abs(r - kind.red) + std::abs(g - kind.green) + std::abs(b - kind.blue) < 90 ? 1 : 0;
                }
            }
            shown += near >= 10 ? 1 : 0;
        }
        return shown;
    }

    // The refreshes of the script's first press of fire in the level and the step of the player's first
    // shot it makes.
    void FindFirstShot(const std::string& trace)
    {
        std::ifstream in(fs::path(ORV_SOURCE_DIR) / "tools" / "arenas" / "gallery.pad");
        bool inLevel = false;
        for (std::string line; m_firstPress < 0 && std::getline(in, line);)
        {
            inLevel = inLevel || line.find("P0 ANALOG") != std::string::npos;
            int refresh = 0;
            char button[16] = {};
            if (inLevel && std::sscanf(line.c_str(), "%d P0 +%15s", &refresh, button) == 2 &&
                std::string(button) == "CROSS")
                m_firstPress = refresh;
        }
        const std::string fires = "ovPlayerCreature -- (Marrow ID: 1) fires weapon 0 at level ";
        const size_t at = trace.find(fires);
        if (at != std::string::npos)
            std::sscanf(trace.c_str() + at + fires.size(), "%*d in step %d", &m_firstShot);
    }

    fs::path m_top;
    int m_firstPress = -1;
    int m_firstShot = -1;
};

// The Marrow ID the kind's body was taken for, or -1.
int TakenFor(const std::string& trace, const char* body)
{
    const std::string takes = std::string(") takes \"") + body + "\" from the pool";
    const size_t at = trace.find(takes);
    if (at == std::string::npos)
        return -1;
    const size_t open = trace.rfind("(Marrow ID: ", at);
    int id = -1;
    return std::sscanf(trace.c_str() + open, "(Marrow ID: %d)", &id) == 1 ? id : -1;
}

bool Has(const std::string& trace, const std::string& text)
{
    return trace.find(text) != std::string::npos;
}

TEST_F(shGalleryTest, EachKindTakesItsBodyAttacksIsHitDiesAndGivesItsBodyBack)
{
#ifdef SH_GALLERY_SANITIZED
    const int steps = 500;
    const size_t kinds = 3;
#else
    const int steps = 0;
    const size_t kinds = std::size(c_kinds);
#endif
    std::string trace;
    ASSERT_EQ(RunGallery(steps, trace), 0) << trace.substr(trace.size() > 4000 ? trace.size() - 4000 : 0);
    ASSERT_TRUE(Has(trace, "page \"orv.ini\", section \"Gallery\""));
    int previousDeath = -1;
    for (size_t i = 0; i < kinds; ++i)
    {
        const Kind& kind = c_kinds[i];
        SCOPED_TRACE(kind.body);
        const int id = TakenFor(trace, kind.body);
        ASSERT_GE(id, 100);
        const std::string marrow = "(Marrow ID: " + std::to_string(id) + ")";
        if (kind.shot)
        {
            EXPECT_TRUE(Has(trace, "ovActorSimple -- " + marrow + " is hit for "));
        }
        if (kind.attack != nullptr)
        {
            const std::string attack = kind.attack;
            EXPECT_TRUE(attack.rfind("is hit by ", 0) == 0 ? Has(trace, attack + " of " + marrow)
                                                          : Has(trace, marrow + " " + attack));
        }
        const std::string dies = "ovCreatureAi2 -- " + marrow + " dies in step ";
        const size_t died = trace.find(dies);
        ASSERT_NE(died, std::string::npos);
        int step = 0;
        ASSERT_EQ(std::sscanf(trace.c_str() + died + dies.size(), "%d", &step), 1);
        // One after the other: each kind comes once the one before it is dead.
        EXPECT_GT(step, previousDeath);
        previousDeath = step;
        EXPECT_TRUE(Has(trace, "ovCreatureSystem -- " + marrow + " returns \"" + kind.body + "\" to the pool"));
    }
    // The gunners' shots reach the player's body, and the player lives to the end.
    EXPECT_TRUE(Has(trace, "ovPlayerCreature -- (Marrow ID: 1) is hit by ZuduredGun of (Marrow ID: "));
    EXPECT_FALSE(Has(trace, "with health 0.0\n"));
#ifndef SH_GALLERY_SANITIZED
    EXPECT_TRUE(Has(trace, "ovPlayerCreature -- (Marrow ID: 1) is hit by BrainoidGun of (Marrow ID: "));
    EXPECT_TRUE(Has(trace, "ovPlayerCreature -- (Marrow ID: 1) is hit by RuvazuvaLaser of (Marrow ID: "));
    // The gallery's own figures show in their own colours where the trace puts them.
    FindFirstShot(trace);
    ASSERT_GT(m_firstPress, 0);
    ASSERT_GT(m_firstShot, 0);
    for (const Kind& kind : c_kinds)
    {
        if (kind.red + kind.green + kind.blue == 0)
            continue;
        SCOPED_TRACE(kind.body);
        int seen = 0;
        const int shown = CapturesShowingKind(trace, TakenFor(trace, kind.body), kind, seen);
        EXPECT_GE(shown, 1) << "of " << seen << " captures with it in view";
    }
#endif
}

} // namespace shGalleryTests
