// The player's debug page: its god-mode button, the rows it prints with and without a player in the
// game, and the tuning values a new player creature starts with.

#include "game/player/OV_PlayerDebug.h"

#include "tests/game/support/OV_PlayerPadFixture.h"
#include "tests/render/SP_TestConsoleDevice.h"

#include "game/frontend/saves/OV_Options.h"
#include "game/shell/UT_DebugText.h"

#include "render/device/SP_Immediate.h"
#include "support/SP_Wireframe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace playerDebugTest
{

using Lines = std::vector<std::string>;

// The page's printed rows with the recording console device, the page's own rows only.
Lines PageRows(spTest::ConsoleDevice& device, ovPlayerDebug& page)
{
    // The device gathers text over several renders, so it is emptied to keep only the rows of this
    // one.
    device.m_text.clear();
    page.Render();
    Lines rows;
    // A recorded line begins with its column and row, as in "0,3 ffffff00 ..."; the page prints in
    // column 0, and text in other columns is dropped.
    for (const std::string& line : device.m_text)
        if (line.rfind("0,", 0) == 0)
            rows.push_back(line);
    return rows;
}

// Returns the first child that is a button, or null when there is none. The cast relies on the
// page holding nothing but debug controls as children.
utDebugButton* GodModeButton(ovPlayerDebug& page)
{
    for (spSceneNode* child = page.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        if (auto* control = static_cast<utDebugControl*>(child); control->AsButton() != nullptr)
            return control->AsButton();
    return nullptr;
}

class ovPlayerDebugTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The device is set before the debug text is created, and TearDown goes the other way
        // round. The pointer in spImmediate is cleared before the device is destroyed, so it never
        // dangles.
        m_device = std::make_unique<spTest::ConsoleDevice>();
        spImmediate::SetDevice(m_device.get());
        m_text = std::make_unique<utDebugText>();
        ovOptions::ResetToInitialValues();
    }
    void TearDown() override
    {
        // The options are static, so a god mode left on would carry over into later tests.
        ovOptions::ResetToInitialValues();
        m_text.reset();
        spImmediate::SetDevice(nullptr);
        m_device.reset();
    }

    std::unique_ptr<spTest::ConsoleDevice> m_device;
    std::unique_ptr<utDebugText> m_text;
};

TEST_F(ovPlayerDebugTest, TheGodModeButtonSwitchesTheOptionAndTwoClicksLeaveItAsItWas)
{
    ovPlayerDebug page;
    EXPECT_STREQ(page.GetName(), "Player creature debug page");
    utDebugButton* button = GodModeButton(page);
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->GetName(), "TOGGLE GOD MODE");
    // Starting from both values shows that a click inverts the option instead of setting it: false
    // goes to true and back, true goes to false and back.
    for (const bool start : {false, true})
    {
        ovOptions::SetOptionBool(OptionInvulnerable, start);
        button->Click();
        EXPECT_EQ(ovOptions::GetOptionBool(OptionInvulnerable), !start);
        button->Click();
        EXPECT_EQ(ovOptions::GetOptionBool(OptionInvulnerable), start);
    }
}

TEST_F(ovPlayerDebugTest, WithoutAPlayerOnlyTheTitleAndTheMissingPlayerLineArePrinted)
{
    ovPlayerDebug page;
    page.InitialiseData();
    EXPECT_EQ(page.GetPlayer(), nullptr);
    // The sphere is asked for although there is no player to draw it around, so the check for
    // lines below has something to refuse.
    page.SetShowAimSphere(true);
    // Taking the log empties it, so the later Take returns only what this render drew.
    m_device->Take();
    const Lines rows = PageRows(*m_device, page);
    EXPECT_EQ(rows, (Lines{"0,1 ffffffff Player Information", "0,3 ffffff00 Player does not exist in game!"}));
    // No sphere: nothing of the wireframe's lines was drawn.
    const Lines log = m_device->Take();
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("RenderPrimitive 1 ", 0) == 0; }),
              0);
}

// The same device and text as above, with a player in play. The base fixture is set up first and
// torn down last, so the player exists for as long as they do.
class ovPlayerDebugPlayerTest : public ovTest::PlayerPadFixture
{
protected:
    void SetUp() override
    {
        ovTest::PlayerPadFixture::SetUp();
        m_device = std::make_unique<spTest::ConsoleDevice>();
        spImmediate::SetDevice(m_device.get());
        m_text = std::make_unique<utDebugText>();
        ovOptions::ResetToInitialValues();
    }
    void TearDown() override
    {
        ovOptions::ResetToInitialValues();
        m_text.reset();
        spImmediate::SetDevice(nullptr);
        m_device.reset();
        ovTest::PlayerPadFixture::TearDown();
    }

    std::unique_ptr<spTest::ConsoleDevice> m_device;
    std::unique_ptr<utDebugText> m_text;
};

TEST_F(ovPlayerDebugPlayerTest, ANewPlayerHasTheDefaultTuningValues)
{
    const ovPlayerDebugOptions& options = m_player->GetPlayerOptions();
    EXPECT_EQ(options.m_targetSortMode, 1);
    EXPECT_EQ(options.m_turnRate, 0.5f);
    EXPECT_EQ(options.m_strafeSpeedScale, 1.3f);
    EXPECT_EQ(options.GetRunSpeed(), 1.3f);
    EXPECT_EQ(options.GetConeWidth(), 0.5f);
}

TEST_F(ovPlayerDebugPlayerTest, WithAPlayerThePagePrintsItsStateRowByRow)
{
    ovPlayerDebug page;
    // The page finds its player and takes over the cone values in this call, so it must come
    // before the getters are compared.
    page.InitialiseData();
    ASSERT_EQ(page.GetPlayer(), m_player.get());
    float slope = 0.0f;
    float apex = 0.0f;
    m_player->GetTargetConeInformation(slope, apex);
    EXPECT_EQ(page.GetConeSlope(), slope);
    EXPECT_EQ(page.GetConeApex(), apex);
    EXPECT_EQ(page.GetConeWidth(), 0.5f);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(page.GetFlag(i));

    // No step runs between reading these values and rendering, so the expected rows, formatted
    // from them, match to the last digit.
    const mlVector3D p = m_player->GetPosition();
    const mlQuaternion q = m_player->GetOrientation();
    const mlVector3D t = m_player->GetPlayersTargetPosition();
    char position[128];
    char orientation[128];
    char target[128];
    char health[128];
    std::snprintf(position, sizeof position, "0,3 ffffff00 Position (xyz):            %.2f %.2f %.2f", p.x, p.y, p.z);
    std::snprintf(orientation, sizeof orientation, "0,4 ffffff00 Orientation (wxyz):        %.2f %.2f %.2f %.2f",
                  q.w, q.x, q.y, q.z);
    std::snprintf(target, sizeof target, "0,5 ffffff00 Target Position (xyz):     %.2f %.2f %.2f", t.x, t.y, t.z);
    // In "%2f" the 2 is only a minimum width; the six decimals are the default, so full health
    // prints as 100.000000.
    std::snprintf(health, sizeof health, "0,7 ffffff00 Hit points:         %2f", m_player->GetCurrentHealth());
    // Only the last row depends on the option; the comparison of whole lists also catches a
    // missing or an extra row.
    for (const bool god : {false, true})
    {
        ovOptions::SetOptionBool(OptionInvulnerable, god);
        const Lines rows = PageRows(*m_device, page);
        const Lines expected = {"0,1 ffffffff Player Information", position, orientation, target, health,
                                std::string("0,8 ffffff00 Is Invulnerable (GOD MODE!): ") + (god ? "true" : "false")};
        EXPECT_EQ(rows, expected);
    }
    EXPECT_NE(std::string(health).find("100.000000"), std::string::npos) << health;

    // The aim sphere: blue lines of radius 1 about the aim point.
    page.SetShowAimSphere(true);
    m_device->Take();
    // Called for its render alone; the rows are not needed here.
    PageRows(*m_device, page);
    int lines = 0;
    for (const std::string& l : m_device->Take())
    {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        unsigned colour = 0;
        // Only a line that yields all four values is counted. They are the first end point and its
        // colour, so the second end point goes unchecked.
        if (std::sscanf(l.c_str(), "RenderPrimitive 1 2 (%g %g %g %x)", &x, &y, &z, &colour) != 4)
            continue;
        ++lines;
        EXPECT_EQ(colour, 0xFF0000FFu);
        EXPECT_NEAR(mlDistanceBetween(mlVector3D(x, y, z), t), 1.0f, 1e-3f);
    }
    // Without this count the loop would also pass if nothing at all had been drawn.
    EXPECT_EQ(lines, spWireframe::c_sphereLines);
}

} // namespace playerDebugTest
