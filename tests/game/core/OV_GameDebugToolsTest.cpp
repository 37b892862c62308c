// The in-game debug tools: their scene and pages by the settings, the version line, and a render that
// leaves the device's viewport and the regulated depth options as it found them.

#include "game/core/OV_GameDebugTools.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/shell/UT_DebugControlsDisplay.h"
#include "game/shell/UT_DebugRenderHelper.h"
#include "game/shell/UT_DebugText.h"

#include "shell/SH_VersionManager.h"

#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"

#include "tests/game/shell/UT_DebugFixture.h"
#include "tests/game/support/OV_OneViewGame.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using ovTest::OneViewGame;

// Walks the sibling chain from the first child, so the names come in child order and grandchildren
// are left out. A node without children gives an empty list. The tests compare whole lists, which
// makes the order of the children part of what they check.
std::vector<std::string> ChildNames(const spSceneNode* node)
{
    std::vector<std::string> names;
    for (const spSceneNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        names.emplace_back(child->GetName());
    return names;
}

using Names = std::vector<std::string>;

// The game is made after the base fixture is set up and destroyed before it is torn down, so its
// whole life falls within the surroundings the base provides. The tools are built by each test
// from the game's scene, after the settings have been chosen.
class ovGameDebugToolsTest : public utTest::DebugFixture
{
protected:
    void SetUp() override
    {
        DebugFixture::SetUp();
        m_game = std::make_unique<OneViewGame>();
    }
    void TearDown() override
    {
        m_game.reset();
        DebugFixture::TearDown();
    }

    std::unique_ptr<OneViewGame> m_game;
    shVersionManager m_versions;
};

} // namespace

TEST_F(ovGameDebugToolsTest, TheSettingsChooseTheVersionDisplayAndThePages)
{
    struct Case
    {
        bool buildNumber;
        bool aids;
        Names scene;
        Names pages;
    };
    // The controls display and the camera are in the scene in all three rows. The build number
    // setting adds one node in front of them, while the test aids leave the scene alone and add
    // three pages below the controls display.
    const Case cases[] = {
        {false, false, {"Debug Controls Display", "(unnamed camera)"}, {}},
        {true, false, {"Version Number Display", "Debug Controls Display", "(unnamed camera)"}, {}},
        {false,
         true,
         {"Debug Controls Display", "(unnamed camera)"},
         {"Creature Debugger", "Player creature debug page", "f3"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "build number " << c.buildNumber << ", aids " << c.aids);
        m_config->m_showBuildNumber = c.buildNumber;
        m_config->m_enableQATestAids = c.aids;
        // The tools are built after the settings are written and destroyed at the end of each
        // pass, so each row starts with new displays and pages.
        ovGameDebugTools tools(m_game->Scene());
        EXPECT_EQ(ChildNames(tools.GetDebugScene()), c.scene);
        EXPECT_EQ(tools.GetSceneTree(), utDebugControlsDisplay::GetInstance());
        EXPECT_EQ(ChildNames(tools.GetSceneTree()), c.pages);
        EXPECT_NE(utDebugText::GetInstance(), nullptr);
        // The viewport covers the display.
        const spDeviceRect rect = tools.GetDebugViewport()->GetScreenRect();
        EXPECT_EQ(rect.x1, 640.0f);
        EXPECT_EQ(rect.y1, 448.0f);
    }
    // The last tools went with the loop, and their text and controls display must have gone with
    // them.
    EXPECT_EQ(utDebugText::GetInstance(), nullptr);
    EXPECT_EQ(utDebugControlsDisplay::GetInstance(), nullptr);
}

TEST_F(ovGameDebugToolsTest, TheRenderHelperLivesWithTheToolsOverTheFirstViewsDisplay)
{
    m_config->m_enableQATestAids = true;
    m_config->m_showBuildNumber = true;
    // Two runs in a row, each with its own first view.
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        if (run == 1)
        {
            // The old game is destroyed first on purpose. Assigning the new one directly would
            // construct it while the old one was still alive, and the two runs would overlap.
            m_game.reset();
            m_game = std::make_unique<OneViewGame>();
        }
        {
            // This block is the life of the tools. The helper is started once they are constructed
            // and is stopped again, with its display cleared, once they are destroyed.
            ovGameDebugTools tools(m_game->Scene());
            EXPECT_TRUE(utDebugRenderHelper::IsStarted());
            EXPECT_EQ(utDebugRenderHelper::GetSceneDisplay(), m_game->GetView(0)->GetSceneDisplay());
            tools.InitialiseData();
            tools.Render();
            utDebugRenderHelper::Print(10, 10, spColorWhite, true, "after the first run");
        }
        EXPECT_FALSE(utDebugRenderHelper::IsStarted());
        EXPECT_EQ(utDebugRenderHelper::GetSceneDisplay(), nullptr);
        // Without the tools the helper draws nothing.
        utDebugRenderHelper::Print(10, 10, spColorWhite, true, "nothing");
    }
}

TEST_F(ovGameDebugToolsTest, RenderDrawsTheVersionLineAndPutsTheViewportAndDepthOptionsBack)
{
    m_config->m_showBuildNumber = true;
    ovRegulatedRenderStateEnvironment environment;
    ovRenderStateRegulations regulated;
    regulated.m_mode = ovRenderStateRegulations::Mode_Regulated;
    ASSERT_TRUE(environment.PushRegulations(regulated));
    spDeviceViewport viewport;
    viewport.width = 640;
    viewport.height = 448;
    // A layer chosen before the tools draw lets the check after Render tell a viewport that was
    // put back from one the tools left behind.
    viewport.depthLayer = 4;
    m_device->SetViewport(viewport);
    ovGameDebugTools tools(m_game->Scene());
    const bool depthTest = m_device->GetRenderOption(spRenderOption_DepthTest);
    const bool depthWrite = m_device->GetRenderOption(spRenderOption_DepthWrite);
    // Both options have to be on beforehand, otherwise switching them on at the end would not be
    // putting them back.
    ASSERT_TRUE(depthTest && depthWrite);
    // Construction and the set-up above have already used the device, so the log and the text are
    // emptied to leave only what Render does.
    m_device->Take();
    m_device->m_text.clear();

    tools.Render();
    // The whole list is compared, so a second line of text would fail as well as a wrong cell,
    // colour or string.
    EXPECT_EQ(m_device->m_text, std::vector<std::string>{"10,28 ffffff7f V1782 (2.1.17.63)"});
    const std::vector<std::string> log = m_device->Take();
    // Both depth options off while the tools draw, back on afterwards.
    const auto at = [&log](const char* line)
    { return std::find(log.begin(), log.end(), line) - log.begin(); };
    EXPECT_LT(at("SetRenderOption 6 0"), at("SetRenderOption 6 1"));
    EXPECT_LT(at("SetRenderOption 7 0"), at("SetRenderOption 7 1"));
    // An index below the size means the line really is in the log, since a missing one gives
    // exactly the size.
    EXPECT_LT(at("SetRenderOption 7 1"), static_cast<long>(log.size()));
    EXPECT_EQ(m_device->GetRenderOption(spRenderOption_DepthTest), depthTest);
    EXPECT_EQ(m_device->GetRenderOption(spRenderOption_DepthWrite), depthWrite);
    spDeviceViewport after;
    m_device->GetViewport(after);
    EXPECT_EQ(after.depthLayer, 4);
    EXPECT_EQ(after.width, 640);

    // The static print says the same wherever it is called.
    m_device->m_text.clear();
    // No tools object is passed, but the one above is still alive here, and with it the text
    // instance.
    ovGameDebugTools::RenderVersionNumber();
    EXPECT_EQ(m_device->m_text, std::vector<std::string>{"10,28 ffffff7f V1782 (2.1.17.63)"});
}
