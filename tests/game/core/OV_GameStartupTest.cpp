// The in-game start-up and shutdown over a host folder holding the input map, the language's strings, the
// sound list and a sub-level of nothing but an empty animation configuration and actor pool and a placement
// database without creatures: the named phases in order, the systems that exist between them, the pairing
// faults, the debug tools and the views of a two-player game, and the sparkle preloads.
#include "game/core/OV_Game.h"
#include "game/frontend/OV_UIScreenList.h"
#include "game/ui/OV_PlayerHUD.h"
#include "game/ui/OV_UIItemList.h"
#include "platform/lib/EE_Kernel.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/game/support/OV_ExecutorSurroundings.h"
#include "tests/game/support/OV_MaterialDatabases.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_PlatformStartupSwitches.h"
#include "tests/game/support/OV_TestExecutorDevice.h"
#include "tests/game/support/OV_TestLevelFiles.h"
#include "tests/physics/PL_SceneFixtures.h"
#include "tests/render/extras/SP_GBSPTestTrees.h"
#include "tests/render/extras/SP_PS2DrawingTestDevice.h"

#include "game/core/OV_Camera.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_GameDebugTools.h"
#include "game/core/OV_LevelManager.h"
#include "game/core/OV_LoadingBar.h"
#include "game/core/OV_View.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/effects/OV_SparkleGeneric.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/effects/OV_Sprite.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/shell/SH_Startup.h"
#include "game/shell/UT_DebugControlsDisplay.h"
#include "game/shell/UT_DebugRenderHelper.h"
#include "game/shell/UT_DebugText.h"
#include "game/sound/OV_SoundSystem3.h"

#include "platform/host/HOST_Debug.h"
#include "platform/lib/PAD_Pad.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_VideoMemory.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/extras/gbsp/SP_GBSPTree.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/OV_InputConfig.h"
#include "shell/OV_InputManager.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_RegionCodeFile.h"
#include "shell/UT_ExecutionProfiler.h"
#include "support/KSW_Trace.h"
#include "support/UT_RegionAndBroadcast.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace gameStartupTest
{

// Reads the file in binary mode, so line ends and zero bytes arrive unchanged. A file that cannot
// be opened records a test failure with its path and gives an empty string, and the calling test
// carries on.
std::string RepositoryDiscFile(const std::string& path)
{
    std::ifstream file(std::string(ORV_SOURCE_DIR "/disc/ORV2/") + path, std::ios::binary);
    EXPECT_TRUE(file.good()) << path;
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A North American console (512 x 448 in game) with the input map, the English strings, the sound list and
// the configured sub-level "levels/empty", which holds only an animation configuration naming no files, an
// empty actor pool and a placement database of one marker.
class ovGameStartupTest : public spTest::PS2DrawingFixture
{
protected:
    // The host files are written first, then the executor's surroundings are made, and last come
    // the settings and the meta-game data that choose the level. A test body can then change
    // single settings, but has to do so before it calls Startup.
    void SetUp() override
    {
        spTest::PS2DrawingFixture::SetUp();
        // The animation manager's start-up reads them.
        ovTest::WriteEmptyMaterialDatabases(m_top / "host");
        ovInputConfigUtil::InitConfigMaps();
        Write("host/inputmap/ps2.tsm", RepositoryDiscFile("INPUTMAP/PS2.TSM"));
        Write("host/strings/eng_usa.stt", RepositoryDiscFile("STRINGS/ENG_USA.STT"));
        Write("host/soundlst.txt", RepositoryDiscFile("SOUNDLST.TXT"));
        Write("host/region.trg", "~RegionCode\n{\n\t0\n}\n");
        // The in-game menus and their option arrow, made by the game's factories (their font stays away: the
        // loading bar would write its text in it).
        Write("host/userinterface/uidata/ingame/00ingame.tui",
              RepositoryDiscFile("USERINTERFACE/UIDATA/INGAME/00INGAME.TUI"));
        Write("host/userinterface/menus/arrow.btf", RepositoryDiscFile("USERINTERFACE/MENUS/ARROW.BTF"));
        // The player's bolt starts with every level.
        for (const char* file : ovTest::c_boltFiles)
            Write(std::string("host/weapons/quinbolt/") + file, RepositoryDiscFile(std::string("WEAPONS/QUINBOLT/") + file));
        for (const char* file : ovTest::c_quinWeaponFiles)
            Write(std::string("host/weapons/") + file, RepositoryDiscFile(std::string("WEAPONS/") + file));
        for (const char* file : ovTest::c_grenadeAndBombFiles)
        {
            // The list holds the names in the case the repository uses, while the host copies are
            // written in lower case. The cast to unsigned char is needed because tolower is
            // undefined for negative values other than EOF.
            std::string lower = file;
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            Write("host/weapons/" + lower, RepositoryDiscFile(std::string("WEAPONS/") + file));
        }
        Write("host/levels/empty/AnimManagerConfig.stxt", "Version:        \t2\n\n");
        Write("host/levels/empty/Creature.pol", "~PoolData\n{\n\t0\n}\n");
        Write("host/levels/empty/creature.tmd", ovTest::CreatureDictionaryText());
        Write("host/levels/empty/creature_Demo.tdb", ovTest::CreatureDatabaseText({{1, "", false}}));
        m_surroundings = std::make_unique<ovTest::ExecutorSurroundings>(&ovTest::SizedExecutorDevice::Make);
        // The sub-level chosen below is the configured one, so its folder and scene name come from
        // these two settings. They match the "levels/empty" files written above.
        m_config.m_sceneDirectory = "levels/empty";
        m_config.m_defaultScene = "empty";
        m_config.m_enableCantor = false;
        ovTransientOptions::SetGameContext(ovGameContext_InGame);
        // The meta-game data has to be started before the sub-level and the character are stored
        // in it. TearDown clears the sub-level and shuts the data down again.
        ovMetaGameTransientData::Startup();
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_GameConfig);
        ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_Quin);
        // Starting outside real time gives the start-up test something to see: the mode changes to
        // real time during Startup and is back here after Shutdown.
        kswPerformanceManagerSetMode(kswPerformanceMode_NonRealTime);
    }

    void TearDown() override
    {
        // The hook writes to m_phases, which dies with the fixture. Removing it first covers a
        // test that left early while still recording, and keeps the shutdown below out of the
        // list.
        host::SetDebugHook(nullptr, nullptr);
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        ovMetaGameTransientData::Shutdown();
        ovTransientOptions::SetGameContext(ovGameContext_None);
        m_surroundings.reset();
        spTest::PS2DrawingFixture::TearDown();
    }

    // Collects the phase names the executor traces from now on.
    void RecordPhases() { ovTest::RecordExecutorLines(m_phases); }

    shGameConfig m_config;
    utExecutionProfiler m_profiler;
    std::vector<std::string> m_phases;
    // Held by pointer because it can be made only in SetUp, after the host files, and has to go in
    // TearDown before the base fixture does.
    std::unique_ptr<ovTest::ExecutorSurroundings> m_surroundings;
};

} // namespace gameStartupTest

using gameStartupTest::ovGameStartupTest;

TEST_F(ovGameStartupTest, StartupRunsItsPhasesInOrderAndShutdownTakesThemDownInReverse)
{
    ovGame game;
    RecordPhases();
    game.Startup();
    // Recording stops here, so the list holds the lines of Startup alone and the checks further
    // down cannot add to it.
    host::SetDebugHook(nullptr, nullptr);
    const std::vector<std::string> construction = {
        "+ovInputManager startup",
        "+Spindle Startup",
        "+Loading bar",
        "+Event System",
        "+Scene, Viewport, Camera, Display and HUD",
        "+Language/UI system startup",
        "+env. state, debug, model archive...",
        "+Startup Collision, Shaders & Anim...",
        "+Startup Effects, Sound & HUD...",
        "+Startup Weapons...",
        "+Startup Level Manager...",
    };
    // Comparing the whole list fails on a missing, an added or a swapped phase alike.
    EXPECT_EQ(m_phases, construction);

    // Everything the frame loop drives exists; the loading bar is down and the run is real-time.
    EXPECT_TRUE(game.IsGameStarted());
    EXPECT_NE(game.GetScene(), nullptr);
    EXPECT_NE(game.GetHUD(), nullptr);
    EXPECT_NE(game.GetLevelManager(), nullptr);
    EXPECT_EQ(ovLevelManager::GetInstance(), game.GetLevelManager());
    EXPECT_TRUE(ovCollisionManager::IsStarted());
    EXPECT_NE(ovDependancyManager::Instance(), nullptr);
    ASSERT_NE(ovSparkleManager::GetInstance(), nullptr);
    EXPECT_TRUE(ovSparkleManager::GetInstance()->IsPreloadingFinished());
    EXPECT_NE(ovSoundSystem3::Instance(), nullptr);
    // The effect pools: 200 free sprites, and on this sub-level without prototypes the rule-free sets.
    ASSERT_NE(ovSpriteArchive::GetInstance(), nullptr);
    // The pool is created full. One sprite is captured to show that it hands them out and is then
    // released by index, which pairs up only while the first capture from a new pool takes sprite
    // 0.
    EXPECT_EQ(ovSpriteArchive::GetInstance()->GetCount(), 200);
    EXPECT_NE(ovSpriteArchive::GetInstance()->CaptureSprite(), nullptr);
    ovSpriteArchive::GetInstance()->ReleaseSprite(&ovSpriteArchive::GetInstance()->GetSprite(0));
    ASSERT_NE(ovScheduledObjectArchive::GetInstance(), nullptr);
    EXPECT_EQ(ovScheduledObjectArchive::GetInstance()->GetSetCount(), 22);
    EXPECT_NE(ovWorldSpaceEffectGroup::s_instance, nullptr);
    // The graphics-event pools from the dependency manager's counts: circle smoke, the tyre fire's
    // three and the energy suck.
    ASSERT_NE(ovGraphicsEventsManager::s_instance, nullptr);
    using E = ovGraphicsEventsManager;
    for (E::EventType id : {E::EventType_CircleSmoke, E::EventType_TyreFire, E::EventType_TyreFireSmoke,
                            E::EventType_TyreFireSmokeBase})
    {
        // The expected size is read from the dependency manager instead of being written here, so
        // a changed budget does not break the test. The second check is needed because two zero
        // counts would also be equal.
        EXPECT_EQ(E::GetPoolSize(id), ovDependancyManager::Instance()->GetEventEffectCount(id)) << id;
        EXPECT_GT(E::GetPoolSize(id), 0) << id;
    }
    EXPECT_NE(E::GetBehaviour(E::EventType_CircleSmoke), nullptr);
    EXPECT_GT(ovDependancyManager::Instance()->GetEventEffectCount(E::EventType_EnergySuck), 0);
    EXPECT_EQ(E::GetPoolSize(E::EventType_EnergySuck),
              ovDependancyManager::Instance()->GetEventEffectCount(E::EventType_EnergySuck));
    // Only the match with the budget is checked for this pool. Unlike the pools above, it is not
    // required to hold anything.
    EXPECT_EQ(E::GetPoolSize(E::EventType_SmokePuff),
              ovDependancyManager::Instance()->GetEventEffectCount(E::EventType_SmokePuff));
    EXPECT_FALSE(ovLoadingBar::IsStarted());
    EXPECT_EQ(g_kswPerformanceMode, kswPerformanceMode_RealTime);
    EXPECT_EQ(game.GetInputManager()->GetCommandMode(), ovInputCmdMode_None); // takes effect at Update
    // Startup only requests the command mode. The manager still reports none until its first
    // Update, so a reader that asks before the first step does not see the in-game mode yet.
    game.GetInputManager()->Update(game.GetSimulationStepTime());
    EXPECT_EQ(game.GetInputManager()->GetCommandMode(), ovInputCmdMode_InGame);
    EXPECT_EQ(game.GetViewCount(), 1);
    EXPECT_EQ(game.GetActiveViewCount(), 1);
    EXPECT_TRUE(game.IsViewActive(0));
    EXPECT_FALSE(ovGame::IsPaused());

    // The same list is used for both halves, so the start-up lines have to be cleared before
    // recording begins again.
    m_phases.clear();
    RecordPhases();
    game.Shutdown();
    host::SetDebugHook(nullptr, nullptr);
    // This is not the start-up list read backwards. Sound and the user interface go first, the
    // input manager goes while the render device executor is being destroyed, and the event system
    // outlasts them all. A new system needs its place chosen in both lists.
    const std::vector<std::string> destruction = {
        "-Sound System",
        "-UI system shutdown",
        "-ovLanguage shutdown",
        "-Animation Manager",
        "-Shaders/EffectsManagement",
        "-Environmental State",
        "-Scene",
        "-Model Archive",
        "-Collision Manager, Marrow",
        "-Destruction of RenderDeviceExecutor Commencing",
        "-Render Device Shutdown",
        "-Deleting Render Device",
        "-ovInputManager shutdown",
        "-Destruction of RenderDeviceExecutor Completed",
        "-Event System",
    };
    EXPECT_EQ(m_phases, destruction);
    EXPECT_FALSE(game.IsGameStarted());
    // Each pointer and instance that was checked as present after Startup has to be null now, so
    // code that runs later can test for null instead of reaching a destroyed system.
    EXPECT_EQ(game.GetScene(), nullptr);
    EXPECT_EQ(game.GetHUD(), nullptr);
    EXPECT_EQ(game.GetLevelManager(), nullptr);
    EXPECT_EQ(ovLevelManager::GetInstance(), nullptr);
    EXPECT_FALSE(ovCollisionManager::IsStarted());
    EXPECT_EQ(ovDependancyManager::Instance(), nullptr);
    EXPECT_EQ(ovSparkleManager::GetInstance(), nullptr);
    EXPECT_EQ(ovSpriteArchive::GetInstance(), nullptr);
    EXPECT_EQ(ovScheduledObjectArchive::GetInstance(), nullptr);
    EXPECT_EQ(ovWorldSpaceEffectGroup::s_instance, nullptr);
    EXPECT_EQ(ovGraphicsEventsManager::s_instance, nullptr);
    EXPECT_EQ(game.GetViewCount(), 0);
    EXPECT_EQ(game.GetRenderDevice(), nullptr);
    EXPECT_EQ(g_kswPerformanceMode, kswPerformanceMode_NonRealTime);
    // The in-game menus live until the executor goes.
    EXPECT_NE(game.GetInGameUI(), nullptr);
}

TEST_F(ovGameStartupTest, StartAndShutdownArePaired)
{
    // A death test matches its pattern against the error stream of the dying process, so fatal
    // messages have to be sent there first.
    ovTest::FatalToStderr();
    // The statement runs in a child process, so the fatal error ends only that child and the next
    // case starts from an unchanged parent. The parentheses are escaped because the expected text
    // is a regular expression.
    EXPECT_DEATH(
        {
            ovGame game;
            game.Shutdown();
        },
        "ovGame::Shutdown\\(\\) -- Startup/Shutdown mismatch");
    EXPECT_DEATH(
        {
            ovGame game;
            game.Startup();
            game.Startup();
        },
        "ovGame::Startup\\(\\) -- Startup/Shutdown mismatch");
    // No call in the block fails here. The error comes from the destructor at its closing brace,
    // where the game is still started.
    EXPECT_DEATH(
        {
            ovGame game;
            game.Startup();
        },
        "ovGame::~ovGame\\(\\) -- Startup/Shutdown mismatch");
    // A game started and shut down twice over goes quietly.
    ovGame game;
    // One object serves both runs, so Shutdown has to leave the game in a state from which Startup
    // works again. The destructor then accepts it, because the last call was a Shutdown.
    for (int run = 0; run < 2; ++run)
    {
        game.Startup();
        game.Shutdown();
    }
}

TEST_F(ovGameStartupTest, DebugToolsExistOnlyWithTheQATestAids)
{
    for (bool aids : {false, true})
    {
        SCOPED_TRACE(aids ? "with the aids" : "without the aids");
        // The setting is written before the game is started, because Startup decides whether the
        // tools are made.
        m_config.m_enableQATestAids = aids;
        ovGame game;
        game.Startup();
        EXPECT_EQ(game.GetDebugTools() != nullptr, aids);
        // One step and one frame run in both passes, so the code that drives the tools is also
        // exercised while their pointer is null.
        game.ExecuteSimulations();
        game.RenderFrame();
        game.Shutdown();
        EXPECT_EQ(game.GetDebugTools(), nullptr);
    }
}

TEST_F(ovGameStartupTest, TwoRunsInARowWithTheToolsOnTakeTheirPagesAndHelperAndLeaveNothing)
{
    m_config.m_enableQATestAids = true;
    m_config.m_showBuildNumber = true;
    m_config.m_showSafeArea = true;
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        ovGame game;
        game.Startup();
        ASSERT_NE(game.GetDebugTools(), nullptr);
        // The second run has to find exactly three pages again. Pages left behind by the first
        // would raise the count.
        EXPECT_EQ(game.GetDebugTools()->GetSceneTree()->GetChildCount(), 3);
        EXPECT_EQ(utDebugRenderHelper::GetSceneDisplay(), game.GetView(0)->GetSceneDisplay());
        // Several frames are stepped and drawn with the version line and the safe area switched
        // on, so shutdown follows real use of the tools and not just their construction.
        for (int frame = 0; frame < 3; ++frame)
        {
            game.ExecuteSimulations();
            game.RenderFrame();
        }
        game.Shutdown();
        EXPECT_FALSE(utDebugRenderHelper::IsStarted());
        EXPECT_EQ(utDebugText::GetInstance(), nullptr);
    }
}

TEST_F(ovGameStartupTest, ATwoPlayerGameHasTwoActiveViewsStackedOnTheScreen)
{
    // The number of views is settled during Startup, so the setting has to come before it.
    m_config.m_multiplayer = true;
    ovGame game;
    game.Startup();
    ASSERT_EQ(game.GetViewCount(), 2);
    EXPECT_EQ(game.GetActiveViewCount(), 2);
    const spDeviceRect top = game.GetView(0)->GetViewport()->GetScreenRect();
    const spDeviceRect bottom = game.GetView(1)->GetViewport()->GetScreenRect();
    // Turns a rectangle into a list of its four edges, so one comparison covers them all and a
    // failure prints the numbers.
    const auto corners = [](const spDeviceRect& r) { return std::vector<float>{r.x0, r.y0, r.x1, r.y1}; };
    // The 448 lines are halved at 224. The first view takes the upper half and the second starts
    // exactly where it ends, both at the full width of 512.
    EXPECT_EQ(corners(top), (std::vector<float>{0.0f, 0.0f, 512.0f, 224.0f}));
    EXPECT_EQ(corners(bottom), (std::vector<float>{0.0f, 224.0f, 512.0f, 448.0f}));
    game.Shutdown();
}

TEST_F(ovGameStartupTest, SparklePoolsTakeTheBudgetsAndTheSubLevelsGenericSparkles)
{
    // The folder, the name and the number of copies expected for one kind of generic sparkle.
    struct Generic
    {
        const char* m_path;
        const char* m_name;
        uint32_t m_count;
    };
    struct Case
    {
        ovMetaGameSubLevel m_subLevel;
        std::vector<Generic> m_generic;
    };
    const std::vector<Generic> car = {{"sparkle", "carexplosion", 2}};
    // The first row needs two kinds and the next three share a single one. The last two need none,
    // which also checks that nothing is carried over from the rows before them.
    const Case cases[] = {
        {9, {{"weapons/mechautoblaster", "flare", 10}, {"weapons/mechsupercannon", "Impact1", 4}}},
        {14, car},
        {19, car},
        {20, car},
        {0, {}},
        {13, {}},
    };
    // This game is never started as a whole. Only its sparkle phase is run, so the destructor has
    // no missing Shutdown to complain about.
    ovGame game;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "sub-level " << c.m_subLevel);
        // The order matters: the sub-level is chosen first, then the dependency manager is
        // started, and the sparkle phase comes last, since its pool sizes are compared with that
        // manager's counts.
        ovMetaGameTransientData::SetSubLevel(c.m_subLevel);
        ovDependancyManager::Startup();
        game.Startup_SparkleManager();
        const ovSparkleManager* sparkles = ovSparkleManager::GetInstance();
        ASSERT_NE(sparkles, nullptr);
        // The built kinds get their budget; the others stay empty.
        for (int type = 0; type < ovSparkleBase::c_sparkleTypeCount; ++type)
        {
            const auto sparkle = static_cast<ovSparkleBase::SparkleType>(type);
            const auto budget = static_cast<uint32_t>(ovDependancyManager::Instance()->GetSparkleCount(sparkle));
            // Having a budget is not enough for a pool. A kind that is not built keeps a size of 0
            // even if the dependency manager counts some for it.
            EXPECT_EQ(sparkles->GetPoolSize(sparkle), ovSparkleManager::IsKindBuilt(sparkle) ? budget : 0u)
                << type;
        }
        // This one stops the test on failure, because the loop below uses the same index for both
        // lists and would run past the end of a shorter one. The models must also come in the
        // order of the table.
        ASSERT_EQ(sparkles->GetGenericModels().size(), c.m_generic.size());
        size_t generic = 0;
        for (size_t i = 0; i < c.m_generic.size(); ++i)
        {
            const ovSparkleIdentifier& d = sparkles->GetGenericModels()[i]->GetIdentifier();
            EXPECT_STREQ(d.m_directory.c_str(), c.m_generic[i].m_path);
            EXPECT_STREQ(d.m_name.c_str(), c.m_generic[i].m_name);
            EXPECT_TRUE(d.m_qualifier.empty());
            generic += c.m_generic[i].m_count;
        }
        // There is one model for each kind but one sparkle for each copy. In the first row two
        // models give 10 + 4 = 14 sparkles.
        EXPECT_EQ(sparkles->GetGenericSparkles().size(), generic);
        EXPECT_TRUE(sparkles->IsPreloadingFinished());
        // Both managers are taken down in the reverse of their starting order, so the next row
        // builds its pools from nothing.
        EXPECT_TRUE(ovSparkleManager::Shutdown());
        ovDependancyManager::Shutdown();
    }
}

namespace gameStartupTest
{

// A started game whose paused flag the test sets.
class PausableGame : public ovGame
{
public:
    // Sets the flag alone, so a test can switch between live and paused without going through the
    // game's own way of pausing.
    void SetPausedFlag(bool paused) { m_isPaused = paused; }
};

// Whether the key's block ran in the open frame.
bool Ran(const utExecutionProfiler& profiler, utExecution key)
{
    // Times are kept for a block together with the block around it, so each possible enclosing
    // block is tried. A negative time means the pair did not occur; zero counts as having run,
    // since a short block can measure as nothing.
    for (int enclosing = 0; enclosing < utExecution_Count; ++enclosing)
    {
        if (profiler.GetFrameTime(key, static_cast<utExecution>(enclosing)) >= 0)
            return true;
    }
    return false;
}

} // namespace gameStartupTest

TEST_F(ovGameStartupTest, APausedGameKeepsItsSoundAndDrawsTheMenusOverTheViews)
{
    gameStartupTest::PausableGame game;
    game.Startup();
    // The pad is seen before the first step.
    for (int i = 0; i < 8; ++i)
    {
        ee::IdleWait();
        game.GetInputManager()->Update(game.GetSimulationStepTime());
    }
    for (bool paused : {false, true})
    {
        SCOPED_TRACE(paused ? "paused" : "live");
        game.SetPausedFlag(paused);
        // Paused with a menu open: with none the menus' step resumes play.
        if (paused)
            ovUISystem::GetInstance()->GoToScreen(kswString("PauseScreen"));
        // The profiler frame is opened around one drawn frame and one complete step, called here
        // in the parts a running game goes through. The checks have to come before EndFrame,
        // because they ask about the open frame.
        m_profiler.BeginFrame();
        game.RenderFrame();
        game.PreExecuteSimulationsLongTick(game.GetSimulationStepTime());
        game.ExecuteSimulations();
        game.PostExecuteSimulationsLongTick(game.GetSimulationStepTime());
        EXPECT_TRUE(gameStartupTest::Ran(m_profiler, utExecution_ViewRender));
        EXPECT_TRUE(gameStartupTest::Ran(m_profiler, utExecution_SoundSystemUpdate));
        EXPECT_TRUE(gameStartupTest::Ran(m_profiler, utExecution_InGameMenusUpdate));
        // The menus are stepped in both states but drawn only while paused.
        EXPECT_EQ(gameStartupTest::Ran(m_profiler, utExecution_InGameMenusRender), paused);
        // Animation and the head-up display stand still while paused, yet the display is still
        // drawn, so the paused picture keeps it.
        EXPECT_EQ(gameStartupTest::Ran(m_profiler, utExecution_AnimationManagerUpdate), !paused);
        EXPECT_EQ(gameStartupTest::Ran(m_profiler, utExecution_HUDUpdate), !paused);
        EXPECT_TRUE(gameStartupTest::Ran(m_profiler, utExecution_HUDRender));
        m_profiler.EndFrame();
    }
    game.Shutdown();
}

namespace gameStartupTest
{

// The test sub-level as a level: its BSP world is a floor 4 units square at height 0 around the
// origin, with a collision scene, drawn through the console device and the graphics model.
class ovGameRunTest : public ovGameStartupTest
{
protected:
    // Adds the files that turn the empty sub-level into one that can be run. Each file name begins
    // with "empty", the scene name set in the base fixture, and the bytes are taken from each tree
    // before it is deleted.
    void SetUp() override
    {
        ovGameStartupTest::SetUp();
        // The console device with the services the program installs before its first phase.
        shPlatformPreStartup();
        // The node kinds the files are written with; the game registers its own at start-up.
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        spxRegisterGBSPTree();
        // Builds a chain of three nodes: "chunk0" at the root, "L0" below it and "ground" below
        // that.
        spSceneNode* chunk = ovTest::MakeNode("chunk0");
        ovTest::MakeNode("ground", ovTest::MakeNode("L0", chunk));
        Write("host/levels/empty/empty00.sbin", ovTest::SceneFileBytes(*chunk));
        delete chunk;
        spSceneNode* bsp = ovTest::MakeNode("bsp");
        auto* tree = ovTest::MakeNode<spxGBSPTree>("world", bsp);
        // The corners run from -2 to 2 in x and y, which gives the 4 unit square, and the fifth
        // number is its height of 0. The fixed camera test places its sample points by these
        // edges.
        const spxGBSPLeaf floor = spTest::Floor(-2.0f, -2.0f, 2.0f, 2.0f, 0.0f, 0, 0);
        EXPECT_TRUE(tree->Build(nullptr, 0, &floor, 1, -1, 1));
        // The world is drawn out to the camera's far clip.
        tree->SetFarClipScale(1.0f);
        Write("host/levels/empty/empty_GBSP.sbin", ovTest::SceneFileBytes(*bsp));
        delete bsp;
        Write("host/levels/empty/empty.collisionScene",
              plSceneTest::WriteSceneFile(plSceneTest::SmallScene(), false));
        spSceneNodeFactory::Shutdown();
    }

    // As a member it is constructed before SetUp runs and destroyed only after TearDown, so it
    // covers the whole test.
    ovTest::PlatformStartupSwitches m_switches;
};

} // namespace gameStartupTest

using gameStartupTest::ovGameRunTest;

TEST_F(ovGameRunTest, TheInGamePhaseStartsStepsItsLevelAndQuitsAfterTheStepLimit)
{
    m_config.m_exitAfterSimulationFrame = 300;
    // The game is made with new and not deleted here, because the run disposes of it. The instance
    // is null afterwards, and the pointer must not be used again.
    ovGame* game = new ovGame;
    // Reaching the step limit gives Quit. A sub-level that finishes by its end event gives Ended
    // instead, as the next test shows.
    EXPECT_EQ(ovRunExecutor(game), ovExecutor::ExecuteState_Quit);
    // 300 steps ran; the 301st quit before it did anything.
    EXPECT_EQ(ovGame::GetSimulationFrameCounter(), 301);
    EXPECT_EQ(ovGame::s_instance, nullptr);
    EXPECT_EQ(ovLevelManager::GetInstance(), nullptr);
    EXPECT_FALSE(ovCollisionManager::IsStarted());
}

namespace
{

// Fires the sub-level's end event after step 10, when something else may already have ended the run.
class CompletedGame : public ovGame
{
public:
    explicit CompletedGame(ovSubLevelFinishReason before) : m_before(before) {}
    void PostExecuteSimulationsLongTick(float seconds) override
    {
        // The game's own work for the step comes first, so the event arrives once step 10 is
        // otherwise complete.
        ovGame::PostExecuteSimulationsLongTick(seconds);
        // Nothing happens until the counter reaches 10, and the flag makes sure the event is fired
        // only once even if further steps follow.
        if (m_fired || GetSimulationFrameCounter() < 10)
            return;
        m_fired = true;
        if (m_before != ovSubLevelFinishReason_None)
        {
            // Plays the part of another cause that ends the run: the reason is stored and
            // execution ended before the event is fired in the same step.
            ovTransientOptions::SetSubLevelFinishReason(m_before);
            EndExecution();
        }
        ovEvent::TriggerEvent(ovGame::c_advanceSubLevelEvent, nullptr);
    }

private:
    ovSubLevelFinishReason m_before;
    bool m_fired = false;
};

} // namespace

TEST_F(ovGameRunTest, TheSubLevelsEndEventCompletesItUnlessTheRunEndedOtherwiseFirst)
{
    // The limit is only a backstop here. If the event failed to end the run, it would stop with
    // Quit and fail the check instead of going on for ever.
    m_config.m_exitAfterSimulationFrame = 300;
    for (const ovSubLevelFinishReason before :
         {ovSubLevelFinishReason_None, ovSubLevelFinishReason_PlayerDied, ovSubLevelFinishReason_Ended})
    {
        // The reason is kept outside the game and survives it, so it is cleared before each run
        // and once more after the loop for later tests.
        ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_None);
        EXPECT_EQ(ovRunExecutor(new CompletedGame(before)), ovExecutor::ExecuteState_Ended) << before;
        // The counter still stands at 10, so the run ended within the step that fired the event
        // and did not begin another.
        EXPECT_EQ(ovGame::GetSimulationFrameCounter(), 10) << before;
        // The event fills in Completed only where no reason was stored. With PlayerDied set first,
        // the result stays PlayerDied although the event is fired all the same.
        EXPECT_EQ(ovTransientOptions::GetSubLevelFinishReason(),
                  before == ovSubLevelFinishReason_None ? ovSubLevelFinishReason_Completed : before);
    }
    ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_None);
}

TEST_F(ovGameRunTest, TheLoadingScreenDrawsItsFullBarOnTheGamesDevice)
{
    ovGame game;
    game.Startup();
    // The loading bar's last frames, at its end, are on display: the red bar from 75 to 75 + (512 - 150)
    // pixels across, 53 to 67 above the bottom of the 448-line screen.
    game.GetRenderDevice()->BeginFrame();
    auto picture = Displayed();
    game.GetRenderDevice()->EndFrame();
    // Splits a pixel into red, green and blue from the low byte upwards, so 0x0000FF gives {255,
    // 0, 0}. The top byte is left out.
    const auto channels = [&](int x, int y)
    {
        const uint32_t pixel = picture->At(x, y);
        return std::vector<uint32_t>{pixel & 0xFFu, (pixel >> 8) & 0xFFu, (pixel >> 16) & 0xFFu};
    };
    // The bar runs from 75 to 437, so these columns lie near its left end, in its middle and near
    // its right end. Only a full bar covers all three.
    for (int x : {80, 256, 430})
    {
        SCOPED_TRACE(x);
        const std::vector<uint32_t> bar = channels(x, 448 - 60);
        EXPECT_GT(bar[0], bar[1]);
        EXPECT_GT(bar[0], bar[2]);
        EXPECT_EQ(channels(x, 448 - 80), (std::vector<uint32_t>{0, 0, 0}));
    }
    // Five pixels to the left of 75 and five to the right of 437 the picture is black again, so
    // the bar neither starts early nor runs over.
    EXPECT_EQ(channels(70, 448 - 60), (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_EQ(channels(442, 448 - 60), (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_EQ(ovLoadingBar::GetDevice(), nullptr);
    game.Shutdown();
}

TEST_F(ovGameRunTest, AFixedCameraOverTheFloorSeesItWhereItsProjectionPutsIt)
{
    ovGame game;
    game.Startup();
    ASSERT_NE(game.GetLevelManager()->GetBSPWorld(), nullptr);
    ovView& view = *game.GetView(0);
    // Ten units above the origin looking straight down, +x up the screen.
    view.HeadToFixedCamera(mlVector3D(0.0f, 0.0f, 10.0f),
                           CalcCameraOrientation(mlVector3D(0.0f, 0.0f, -1.0f), mlVector3D(1.0f, 0.0f, 0.0f)),
                           90.0f, 0.0f);
    // This test draws frames without running any simulation step, so the camera's scripts are
    // stepped by hand before the first frame.
    view.GetCamera()->UpdateScripts(game.GetSimulationStepTime());
    // The head-up display's opening fade would cover the view.
    ASSERT_NE(game.GetHUD(), nullptr);
    game.GetHUD()->SetFade(0.0f);
    for (int frame = 0; frame < 3; ++frame)
        game.RenderFrame();
    game.GetRenderDevice()->BeginFrame();
    auto picture = Displayed();
    game.GetRenderDevice()->EndFrame();

    // Cuts the projected position down to whole pixels and drops the top byte, so only colours are
    // compared.
    const auto at = [&](const mlVector2D& p)
    { return picture->At(static_cast<int>(p.x), static_cast<int>(p.y)) & 0xFFFFFFu; };
    mlVector2D centre;
    ASSERT_TRUE(view.GetSceneDisplay()->TransformPointToScreen(mlVector3D(0.0f, 0.0f, 0.0f), centre));
    // The camera looks straight at the origin, so it has to project to the middle of the 512 by
    // 448 screen, at 256 and 224.
    EXPECT_NEAR(centre.x, 256.0f, 1.0f);
    EXPECT_NEAR(centre.y, 224.0f, 1.0f);
    // A pixel near the corner of the screen, which the small floor does not reach, serves as the
    // background colour. The centre has to differ from it, or the checks below would prove
    // nothing.
    const uint32_t background = at(mlVector2D(5.0f, 5.0f));
    EXPECT_NE(at(centre), background);
    // Inside the floor near two opposite corners, and just outside them.
    for (const mlVector3D& corner : {mlVector3D(2.0f, 2.0f, 0.0f), mlVector3D(-2.0f, -2.0f, 0.0f)})
    {
        SCOPED_TRACE(testing::Message() << corner.x);
        mlVector2D inside;
        mlVector2D outside;
        // Scaling moves the point along the diagonal while its height stays 0: the corner (2, 2,
        // 0) gives (1.8, 1.8, 0) on the floor and (2.2, 2.2, 0) beside it. Testing opposite
        // corners means that a picture shifted along the diagonal fails at one of them.
        ASSERT_TRUE(view.GetSceneDisplay()->TransformPointToScreen(corner * 0.9f, inside));
        ASSERT_TRUE(view.GetSceneDisplay()->TransformPointToScreen(corner * 1.1f, outside));
        // The floor has to show the same colour here as at the centre, so this check depends on it
        // being drawn in one flat colour.
        EXPECT_EQ(at(inside), at(centre));
        EXPECT_EQ(at(outside), background);
    }
    game.Shutdown();
}
