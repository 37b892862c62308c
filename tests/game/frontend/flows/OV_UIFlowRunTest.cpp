// The five front-end phases as the shell runs them, over a host folder holding the disc's front end: each
// started, executed until its first screen, a splash, ends its flow, and shut down; the phases traced in
// order, the services each start-up makes gone again after its shut-down, and converting data starts only
// the language and the UI system.

#include "game/frontend/flows/OV_UIExecutorHelper.h"
#include "game/frontend/flows/OV_UIFlowExecutor.h"

#include "tests/game/support/OV_ExecutorSurroundings.h"
#include "tests/game/support/OV_MaterialDatabases.h"
#include "tests/render/SP_TestVertexSet.h"
#include "tests/render/extras/SP_PS2DrawingTestDevice.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/saves/OV_MetaGameHighScores.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/sound/OV_SoundSystem3.h"

#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Debug.h"
#include "platform/lib/PAD_Pad.h"
#include "render/device/SP_RenderDevice.h"
#include "shell/OV_InputConfig.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "shell/UT_ExecutionProfiler.h"
#include "support/KSW_Platform.h"
#include "support/KSW_Trace.h"
#include "ui/OV_UISystem.h"
#include "ui/QK_Screen.h"
#include "ui/QK_System.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace uiFlowRunTest
{

namespace fs = std::filesystem;

const fs::path c_disc = fs::path(ORV_SOURCE_DIR) / "disc" / "ORV2";

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A splash that ends its flow after its seconds (a tenth unless given), under the name a flow starts on.
std::string EndingSplash(const char* name, const char* seconds = "0.1")
{
    return std::string("~UISystem\n{\n\tVersion = 1\n\t~OVScreenSplash \"") + name +
           "\"\n\t{\n\t\tVersion = 2:1:1\n\t\t0\t" + seconds +
           "\t\"ShutdownQuokka\"\tfalse \n\t\t\"picture\"\t0\t0\n"
           "\t\t~OVItemImage \"picture\"\n\t\t{\n\t\t\tVersion = 1:1:1\n\t\t\t\"visible \"\n"
           "\t\t\t64\t96\t576\t352\n\t\t\t\"/userinterface/title/"
           "legal\"\t0\n\t\t\t0\t0\t1\t1\n\t\t}\n\t}\n}\n";
}

// The executor device with the size of the display mode it was set to, its calls dropped at each frame's
// end (a phase runs as many frames as its splash lasts) and its frames counted; each frame moves the
// clock on by a refresh at 50 Hz, as waiting for the display would.
class FlowDevice : public ovTest::SizedExecutorDevice
{
public:
    void EndFrame() override
    {
        ovTest::SizedExecutorDevice::EndFrame();
        const std::vector<std::string> calls = Take();
        if (s_onFrame)
            s_onFrame(calls);
        ++s_frames;
        hostClock::Advance(ee::c_cpuCyclesPerSecond / 50);
    }
    // Its vertex sets in memory: the globe's figure and the star sphere are read into them.
    static spRenderDeviceBase* Make()
    {
        auto* device = new FlowDevice;
        device->SetVertexSetMaker(&spTest::MakeMemoryVertexSet, &spTest::DropMemoryVertexSet);
        return device;
    }
    static inline int s_frames = 0;
    // Told each frame's drawing calls, when set.
    static inline std::function<void(const std::vector<std::string>&)> s_onFrame;
};

// A European console with a pad plugged in, the disc's input map, strings, sound list, fonts and front end
// (the globe among it); the language, title, briefing and post-game flows replaced by splashes that end
// at once, the pre-game's main menu by one that ends after a second.
class ovUIFlowRunTest : public spTest::PS2DrawingFixture
{
public:
    // Runs one phase as the shell does, its lines recorded.
    template <typename Flow, void (Flow::*Start)(OVUISystemDataType, bool), void (Flow::*Stop)(bool)>
    ovExecutor::ExecuteState Run()
    {
        m_lines.clear();
        ovTest::RecordExecutorLines(m_lines, "ovUI");
        const ovExecutor::ExecuteState state = ovRunUIFlow<Flow, Start, Stop>();
        host::SetDebugHook(nullptr, nullptr);
        return state;
    }

protected:
    void SetUp() override
    {
        spTest::PS2DrawingFixture::SetUp();
        ovTest::WriteEmptyMaterialDatabases(m_top / "host");
        ovInputConfigUtil::InitConfigMaps();
        for (const char* folder : {"INPUTMAP", "STRINGS", "FONTS", "USERINTERFACE"})
            CopyFromDisc(folder);
        Write("host/soundlst.txt", Contents(c_disc / "SOUNDLST.TXT"));
        Write("host/region.trg", "~RegionCode\n{\n\t1\n}\n");
        Write("host/userinterface/uidata/language/00language.tui", EndingSplash("EuropeLanguageScreen"));
        Write("host/userinterface/uidata/title/00title.tui", EndingSplash("EuropeLegalInfoScreen"));
        Write("host/userinterface/uidata/pregame/00pregame.tui", EndingSplash("MainMenuScreen", "1"));
        Write("host/userinterface/uidata/briefings/00docks/00docks.tui", EndingSplash("BriefingScreen"));
        Write("host/userinterface/uidata/briefings/00docks/AnimManagerConfig.stxt",
              "Version:        \t2\n\n");
        Write("host/userinterface/uidata/postgame/00postgame.tui", EndingSplash("SubLevelTimeScreen"));
        m_surroundings = std::make_unique<ovTest::ExecutorSurroundings>(&FlowDevice::Make);
        m_config.m_enableCantor = false;
        ovMetaGameTransientData::Startup();
        ovMetaGameHighScores::Startup();
        kswPerformanceManagerSetMode(kswPerformanceMode_NonRealTime);
    }

    void TearDown() override
    {
        host::SetDebugHook(nullptr, nullptr);
        ovMetaGameHighScores::Shutdown();
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        ovMetaGameTransientData::Shutdown();
        ovTransientOptions::SetGameContext(ovGameContext_None);
        ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_None);
        m_surroundings.reset();
        // Converting leaves the run real-time: the program ends after it.
        kswPerformanceManagerSetMode(kswPerformanceMode_NonRealTime);
        spTest::PS2DrawingFixture::TearDown();
    }

    static std::string Contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // The disc's folder under the host folder, named in lower case.
    void CopyFromDisc(const char* folder)
    {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(c_disc / folder))
            if (entry.is_regular_file())
                Write("host/" + Lower(fs::relative(entry.path(), c_disc).string()), Contents(entry.path()));
    }


    // The lines of the list, each after the one before it.
    static ::testing::AssertionResult Lines(const std::vector<std::string>& lines,
                                            const std::vector<std::string>& wanted)
    {
        size_t at = 0;
        for (const std::string& line : wanted)
        {
            while (at < lines.size() && lines[at] != line)
                ++at;
            if (at == lines.size())
            {
                std::string all;
                for (const std::string& l : lines)
                    all += l + "\n";
                return ::testing::AssertionFailure() << "\"" << line << "\" not found in order in\n" << all;
            }
            ++at;
        }
        return ::testing::AssertionSuccess();
    }

    shGameConfig m_config;
    shRandom m_random;
    utExecutionProfiler m_profiler;
    std::vector<std::string> m_lines;
    std::unique_ptr<ovTest::ExecutorSurroundings> m_surroundings;
};

} // namespace uiFlowRunTest

using uiFlowRunTest::FlowDevice;
using uiFlowRunTest::ovUIFlowRunTest;

TEST_F(ovUIFlowRunTest, EachPhaseStartsRunsUntilItsFlowEndsAndShutsDown)
{
    // In the shell's order, each in its game context: the language (the converter's context), the title,
    // the pre-game over the disc's globe (the globe and the executor helper living as long as the phase),
    // the briefing of the docks (whole level 7) and the post-game after a completed sub-level without a card.
    struct Phase
    {
        const char* name;
        ovGameContext context;
        ovMetaGameSubLevel subLevel;
        ovExecutor::ExecuteState (ovUIFlowRunTest::*run)();
        const char* service; // traced between the language's start-up and the sound system's
        std::vector<std::string> lines;
    };
    using T = ovUIFlowRunTest;
    const std::string started = " -- started on \"/userinterface/uidata/";
    const Phase phases[] = {
        {"ovUILanguage",
         ovGameContext_UIDataConverter,
         ovMetaGameSubLevel_None,
         &T::Run<ovUILanguage, &ovUILanguage::StartupUILanguage, &ovUILanguage::ShutdownUILanguage>,
         nullptr,
         {"ovUISystem -- \"EuropeLanguageScreen\" moves in (language/00language)",
          "ovUILanguage" + started + "language/00language\"", "-Language UI system shutdown"}},
        {"ovUITitle",
         ovGameContext_Title,
         ovMetaGameSubLevel_None,
         &T::Run<ovUITitle, &ovUITitle::StartupUITitle, &ovUITitle::ShutdownUITitle>,
         nullptr,
         {"ovUISystem -- \"EuropeLegalInfoScreen\" moves in (title/00title)",
          "ovUITitle" + started + "title/00title\"", "-UI system shutdown"}},
        {"ovUIPreGame",
         ovGameContext_PreGame,
         ovMetaGameSubLevel_GameConfig,
         &T::Run<ovUIPreGame, &ovUIPreGame::StartupUIPreGame, &ovUIPreGame::ShutdownUIPreGame>,
         "ovUI3DManager -- globe \"AnimProto_world\" with its 5 animations, space sphere \"UISpaceSphere\"",
         {"ovUISystem -- \"MainMenuScreen\" moves in (pregame/00pregame)",
          "ovUIPreGame" + started + "pregame/00pregame\"", "-UI system shutdown"}},
        {"ovUIBriefing",
         ovGameContext_Briefing,
         ovMetaGameTransientData::GetFirstSubLevel(7),
         &T::Run<ovUIBriefing, &ovUIBriefing::StartupUIBriefing, &ovUIBriefing::ShutdownUIBriefing>,
         nullptr,
         {"ovUISystem -- \"BriefingScreen\" moves in (briefings/00docks/00docks)",
          "ovUIBriefing" + started + "briefings/00docks/00docks\"", "-UI system shutdown"}},
        {"ovUIPostGame",
         ovGameContext_PostGame,
         ovMetaGameSubLevel_None,
         &T::Run<ovUIPostGame, &ovUIPostGame::StartupUIPostGame, &ovUIPostGame::ShutdownUIPostGame>,
         nullptr,
         {"ovUISystem -- \"SubLevelTimeScreen\" moves in (postgame/00postgame)",
          "ovUIPostGame" + started + "postgame/00postgame\"", "-PostGame UI system shutdown"}},
    };
    ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_Completed);
    for (const Phase& phase : phases)
    {
        SCOPED_TRACE(phase.name);
        ovTransientOptions::SetGameContext(phase.context);
        ovMetaGameTransientData::SetSubLevel(phase.subLevel);
        const int frames = FlowDevice::s_frames;
        EXPECT_EQ((this->*phase.run)(), ovExecutor::ExecuteState_Ended);
        // Started, on its first screen, taken down in reverse.
        std::vector<std::string> wanted = {"+ovLanguage startup"};
        if (phase.service != nullptr)
            wanted.push_back(phase.service);
        for (const char* line : {"+Sound system startup", "+UI system startup"})
            wanted.push_back(line);
        wanted.insert(wanted.end(), phase.lines.begin(), phase.lines.end());
        for (const char* line : {"-Sound system shutdown", "-ovLanguage shutdown"})
            wanted.push_back(line);
        wanted.push_back(std::string(phase.name) + " -- ended with state 1");
        EXPECT_TRUE(Lines(m_lines, wanted));
        EXPECT_EQ(ovUISystem::GetInstance(), nullptr);
        EXPECT_EQ(ovSoundSystem3::Instance(), nullptr);
        EXPECT_FALSE(ovUIExecutorHelper::IsStarted());
        // Frame by frame until the splash ended: the main menu's second at 50 a second, with its moving in
        // and out and the fade; the others' tenth.
        EXPECT_GE(FlowDevice::s_frames - frames, phase.context == ovGameContext_PreGame ? 50 : 5);
        EXPECT_LT(FlowDevice::s_frames - frames, 100);
    }
}

TEST_F(ovUIFlowRunTest, ConvertingStartsOnlyTheLanguageAndTheUISystemOnNoScreen)
{
    ovTransientOptions::SetGameContext(ovGameContext_UIDataConverter);
    ovTest::RecordExecutorLines(m_lines, "ovUI");
    ovUILanguage language;
    language.StartupUILanguage(OVUISystemDataType_Text, true);
    ASSERT_NE(ovUISystem::GetInstance(), nullptr);
    EXPECT_EQ(ovSoundSystem3::Instance(), nullptr);
    language.ShutdownUILanguage(true);
    host::SetDebugHook(nullptr, nullptr);
    const std::vector<std::string> phases = {
        "+ovLanguage startup", "+UI system startup",
        "ovUILanguage -- started on \"/userinterface/uidata/language/00language\" "
        "to convert it",
        "-Language UI system shutdown", "-ovLanguage shutdown"};
    std::vector<std::string> own;
    for (const std::string& line : m_lines)
        if (line.starts_with("+ovLanguage") || line.starts_with("+UI") || line.starts_with("+Sound") ||
            line.starts_with("-Language") || line.starts_with("-ovLanguage") || line.starts_with("-Sound") ||
            line.starts_with("ovUI"))
            own.push_back(line);
    EXPECT_EQ(own, phases);
    EXPECT_EQ(ovUISystem::GetInstance(), nullptr);
}

// The post-game on the disc's own result screens, cross pressed for 3 frames every 40 from the pad, the clock
// a refresh a frame: each screen it reaches with the drawing of its first frame there.
class ovUIPostGameFlowTest : public ovUIFlowRunTest
{
protected:
    void SetUp() override
    {
        ovUIFlowRunTest::SetUp();
        Write("host/userinterface/uidata/postgame/00postgame.tui",
              Contents(uiFlowRunTest::c_disc / "USERINTERFACE" / "UIDATA" / "POSTGAME" / "00POSTGAME.TUI"));
        ovTransientOptions::SetGameContext(ovGameContext_PostGame);
        FlowDevice::s_onFrame = [this](const std::vector<std::string>& calls)
        {
            const int frame = FlowDevice::s_frames;
            padPorts::SetButton(0, host::PadCross, frame % 40 >= 30 && frame % 40 < 33);
            const ovUISystem* ui = ovUISystem::GetInstance();
            const qkScreen* screen = ui != nullptr ? ui->GetSystem()->GetCurrentScreen() : nullptr;
            if (screen == nullptr || (!m_reached.empty() && m_reached.back().first == screen->GetName().c_str()))
                return;
            m_reached.emplace_back(screen->GetName().c_str(), calls.size());
        };
    }
    void TearDown() override
    {
        FlowDevice::s_onFrame = nullptr;
        padPorts::SetButton(0, host::PadCross, false);
        ovUIFlowRunTest::TearDown();
    }

    std::vector<std::pair<std::string, size_t>> m_reached;
};

TEST_F(ovUIPostGameFlowTest, EachReasonsFirstScreenIsReachedAndDrawnOnToGameOver)
{
    // Completed on the last sub-level: its time, the level's scores, then (no score above the table's
    // lowest) the game is over. The player died: straight to the game over.
    const struct
    {
        ovSubLevelFinishReason reason;
        ovMetaGameSubLevel subLevel;
        std::vector<std::string> screens;
    } cases[] = {
        {ovSubLevelFinishReason_Completed, 29, {"SubLevelTimeScreen", "LevelScoresScreen", "GameOverScreen"}},
        {ovSubLevelFinishReason_PlayerDied, 8, {"GameOverScreen"}},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(static_cast<int>(each.reason));
        m_reached.clear();
        ovTransientOptions::SetSubLevelFinishReason(each.reason);
        ovMetaGameTransientData::SetSubLevel(each.subLevel);
        EXPECT_EQ((Run<ovUIPostGame, &ovUIPostGame::StartupUIPostGame, &ovUIPostGame::ShutdownUIPostGame>()),
                  ovExecutor::ExecuteState_Ended);
        std::vector<std::string> names;
        for (const auto& [name, calls] : m_reached)
        {
            names.push_back(name);
            EXPECT_GT(calls, 0u) << name;
        }
        EXPECT_EQ(names, each.screens);
    }
}
