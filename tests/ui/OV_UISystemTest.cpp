/*
 * Drives the UI system from small data files that the helpers build as text in the test folder.
 * The fixture installs the screen and item lists before a test calls Startup, and the test classes
 * log their calls into m_log. Screens carry a level number that shows which of several definitions
 * was kept. Time is virtual: Frame moves the clock forward, passes one set of controls and returns
 * the inputs that reached the focused item, so the repeat timing can be checked exactly.
 */
#include "ui/OV_UISystem.h"

#include "tests/ui/QK_TestClasses.h"

#include "tests/files/HR_SerialiserFixture.h"
#include "tests/render/SP_TestRenderDevice.h"

#include "ui/QK_System.h"

#include "render/device/SP_Immediate.h"

#include "platform/host/HOST_Clock.h"
#include "platform/hw/ee/EE_Io.h"
#include "platform/lib/EE_Kernel.h"
#include "support/KSW_Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using qkTest::TestItem;
using qkTest::TestScreen;

// An item of chain 1:2 that logs every menu input it is given.
class InputItem : public TestItem
{
public:
    static inline const kswString s_type = "InputItem";
    const kswString& GetType() const override { return s_type; }
    const char* ProcessInput(qkInput input, qkPlayer player) override
    {
        // Inputs() cuts this line apart by position, so its form, as in "input 2 0", has to stay
        // in step with it.
        QK_TEST_LOG("input " + std::to_string(input) + " " + std::to_string(player));
        return nullptr;
    }
};

// NotYet has a null method, so the factory gives null for it, the same as for a name missing from
// the list.
const ovUIFactoryEntry<qkScreen> c_screens[] = {{"TestScreen", &ovUIRegisterClass<TestScreen, qkScreen>},
                                                {"NotYet", nullptr}};
const ovUIFactoryEntry<qkItem> c_items[] = {{"TestItem", &ovUIRegisterClass<TestItem, qkItem>},
                                            {"InputItem", &ovUIRegisterClass<InputItem, qkItem>}};

// One screen block of the test screen with the item blocks inside; the level tells copies apart.
// Text blocks are indented by tabs, which the reader needs to skip a block.
std::string Screen(const std::string& name, int level, const std::string& items = "",
                   const std::string& focus = "")
{
    return "\t~TestScreen \"" + name + "\"\n\t{\n\t\tVersion = 2:3\n\t\t" + std::to_string(level) +
           "\n\t\t\"" + focus + "\" 0 0\n" + items + "\t}\n";
}

std::string Item(const std::string& type, const std::string& name)
{
    return "\t\t~" + type + " \"" + name +
           "\"\n\t\t{\n\t\t\tVersion = 1:2\n\t\t\t\"visible active\"\n\t\t\t\"\"\n" + "\t\t\t0 0\n\t\t}\n";
}

// A UI data file: the screens, then the includes when any are named.
std::string File(const std::string& screens, const std::vector<std::string>& includes = {})
{
    std::string text = "~UISystem\n{\n\tVersion = 1\n" + screens + "}\n";
    if (!includes.empty())
    {
        text += "~Includes\n{\n";
        for (const std::string& include : includes)
            text += "\t\"" + include + "\"\n";
        text += "}\n";
    }
    return text;
}

class ovUISystemTest : public hrTest::SerialiserFolder
{
protected:
    void SetUp() override
    {
        hrTest::SerialiserFolder::SetUp();
        // The virtual clock moves by Advance, not with real time. Clock, devices and interrupts
        // are reset before the timer starts, so it begins from a known state.
        hostClock::Reset(hostClockKind::Virtual);
        host::ResetIoDevices();
        host::ResetInterrupts();
        kswPS2TimerInternal::Start();
        ovUISystem::SetScreenList({c_screens, 2});
        ovUISystem::SetItemList({c_items, 2});
        qkTest::g_log = &m_log;
    }
    void TearDown() override
    {
        // Runs even when the test left no instance, as after MissingIncludeIsFatal, whose Startup
        // runs in the death test's child process. The log pointer is cleared because m_log goes
        // away with the fixture.
        ovUISystem::Shutdown(false);
        ovUISystem::SetScreenList({});
        ovUISystem::SetItemList({});
        qkTest::g_log = nullptr;
        hrTest::SerialiserFolder::TearDown();
    }

    void WriteHost(const std::string& name, const std::string& text) { Write("host/" + name, text); }

    qkSystem& System() { return *ovUISystem::GetInstance()->GetSystem(); }
    // Needs a running system, and the screen has to exist and be a TestScreen: the cast is not
    // checked.
    int Level(const char* screen) { return static_cast<TestScreen*>(System().GetScreen(screen))->m_level; }

    // The inputs the focused item was given since the log was last taken.
    std::vector<std::string> Inputs()
    {
        std::vector<std::string> inputs;
        // "input 2 0" has 9 characters: 9 - 8 = 1 is taken from position 6, giving "2". The 8
        // covers the prefix of six plus the blank and the player at the end, so the player must be
        // a single character.
        for (const std::string& line : m_log)
            if (line.rfind("input ", 0) == 0)
                inputs.push_back(line.substr(6, line.size() - 8));
        m_log.clear();
        return inputs;
    }

    // A menu of one screen whose focused item logs its inputs, shown.
    void StartInputMenu()
    {
        WriteHost("in.tui", File(Screen("s", 1, Item("InputItem", "i"), "i")));
        ovUISystem::Startup("in", OVUISystemDataType_Text, "s", false);
        ovUISystem::GetInstance()->Update(0.0f);
        // Drops the calls logged while the menu starts, so the first Frame returns just its own
        // inputs.
        m_log.clear();
    }

    // One frame of the controls after the seconds have passed.
    std::vector<std::string> Frame(double seconds, const ovUIMenuControls& controls)
    {
        // A second is 295000000 steps of the clock, so 0.1 seconds are 29500000. The clock moves
        // before the controls are processed, so the time counts towards this frame.
        hostClock::Advance(static_cast<uint64_t>(seconds * 295000000.0));
        ovUISystem::GetInstance()->ProcessControls(controls);
        return Inputs();
    }

    std::vector<std::string> m_log;
};

using Sent = std::vector<std::string>;

// The level shows which file was read: 1 for the text, 9 for the binary. Default takes the text
// while it stands alone, and Text still takes it when a binary twin exists.
TEST_F(ovUISystemTest, DataTypesChooseTheFile)
{
    WriteHost("menu.tui", File(Screen("a", 1)));
    ovUISystem::Startup("menu", OVUISystemDataType_Default, "", false);
    EXPECT_EQ(Level("a"), 1);
    ovUISystem::Shutdown(false);
    EXPECT_EQ(ovUISystem::GetInstance(), nullptr);

    // The binary twin wins when both are there.
    qkTest::Factories factories;
    // A second system reads the text and is serialised as binary, which supplies the contents of
    // the .bui file.
    qkSystem nine(&factories.items, &factories.screens);
    ASSERT_TRUE(ReadText(File(Screen("a", 9)), [&](hrSerialiser& s) { nine.LoadFromSerialiser(s); }));
    const std::string binary = WriteBinary([&](hrSerialiser& s) { nine.Serialise(s); });
    Write("host/menu.bui", binary);
    ovUISystem::Startup("menu", OVUISystemDataType_Default, "", false);
    EXPECT_EQ(Level("a"), 9);
    ovUISystem::Shutdown(false);
    ovUISystem::Startup("menu", OVUISystemDataType_Text, "", false);
    EXPECT_EQ(Level("a"), 1);
}

TEST_F(ovUISystemTest, MissingDataFileIsFatal)
{
    WriteHost("menu.tui", File(Screen("a", 1)));
    // The text file is there, but the Binary type does not fall back to it. EXPECT_DEATH runs the
    // block in a child process, so no instance is left in this one.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ovUISystem::Startup("menu", OVUISystemDataType_Binary, "", false);
        },
        "ovUISystem::ReadUIData\\(\\) -- Unable to find data file");
    // With damage not fatal, a file that breaks off ends the reading quietly.
    WriteHost("broken.tui", "~UISystem\n{\n\tVersion = 1\n");
    kswSetDamageIsFatal(false);
    ovUISystem::Startup("broken", OVUISystemDataType_Text, "", false);
    EXPECT_EQ(System().GetScreenCount(), 0);
}

TEST_F(ovUISystemTest, IncludesFollowTheFileAndTheFirstDefinitionWins)
{
    // The includes come after the file's own screens, each whole (with its own includes) before the
    // next; a name met again keeps its first screen.
    WriteHost("top.tui", File(Screen("a", 1) + Screen("b", 1), {"one.tui", "two.tui"}));
    WriteHost("one.tui", File(Screen("a", 2) + Screen("c", 2), {"three.tui"}));
    WriteHost("three.tui", File(Screen("d", 3) + Screen("e", 3)));
    // Nine definitions give six screens. d stays 3 because three.tui is read inside one.tui,
    // before two.tui; the later a, d and b are dropped.
    WriteHost("two.tui", File(Screen("d", 4) + Screen("f", 4) + Screen("b", 4)));
    ovUISystem::Startup("top", OVUISystemDataType_Text, "", false);
    EXPECT_EQ(System().GetScreenCount(), 6);
    EXPECT_EQ(Level("a"), 1);
    EXPECT_EQ(Level("b"), 1);
    EXPECT_EQ(Level("c"), 2);
    EXPECT_EQ(Level("d"), 3);
    EXPECT_EQ(Level("e"), 3);
    EXPECT_EQ(Level("f"), 4);
}

TEST_F(ovUISystemTest, IncludeCycleEnds)
{
    // Both files include themselves and each other, so the reading ends only if a file met again
    // is not followed.
    WriteHost("a.tui", File(Screen("a", 1), {"b.tui", "a.tui"}));
    WriteHost("b.tui", File(Screen("b", 2), {"a.tui", "b.tui"}));
    ovUISystem::Startup("a", OVUISystemDataType_Text, "", false);
    EXPECT_EQ(System().GetScreenCount(), 2);
    EXPECT_EQ(Level("b"), 2);
}

TEST_F(ovUISystemTest, MissingIncludeIsFatal)
{
    WriteHost("a.tui", File(Screen("a", 1), {"gone.tui"}));
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ovUISystem::Startup("a", OVUISystemDataType_Text, "", false);
        },
        "ovUISystem::ReadFromFile\\(\\) -- Couldn't find included file gone.tui");
}

TEST_F(ovUISystemTest, StartupRunsTheInstalledListsAndShowsTheFirstScreen)
{
    WriteHost("m.tui", File(Screen("a", 1, Item("TestItem", "x"))));
    ovUISystem::Startup("m", OVUISystemDataType_Text, "", false);
    ovUISystem* ui = ovUISystem::GetInstance();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->GetTransitionForwards());
    EXPECT_NE(ui->GetScreenFactory()->GetMethod("TestScreen"), nullptr);
    EXPECT_EQ(ui->GetScreenFactory()->GetMethod("NotYet"), nullptr);
    EXPECT_NE(ui->GetItemFactory()->GetMethod("InputItem"), nullptr);
    EXPECT_EQ(ui->GetItemFactory()->GetMethod("Item"), nullptr);
    // No first screen: the menu has ended at once and nothing is drawn.
    EXPECT_FALSE(ui->IsActive());
    m_log.clear();
    // Update returns true once the menu has ended and false while a screen is showing.
    EXPECT_TRUE(ui->Update(0.1f));
    ui->Render();
    EXPECT_TRUE(m_log.empty());
    ui->GoToScreen("a");
    EXPECT_TRUE(ui->IsActive());
    m_log.clear();
    EXPECT_FALSE(ui->Update(0.1f));
    ui->Render();
    EXPECT_EQ(m_log, (std::vector<std::string>{"a Update", "x Update 0.100000", "a Render", "x Render"}));
}

TEST_F(ovUISystemTest, HeldDirectionRepeatsEvery175Milliseconds)
{
    StartInputMenu();
    ovUIMenuControls down;
    down.m_down[3] = true;
    ovUIMenuControls press = down;
    press.m_pressed[3] = true;
    EXPECT_EQ(Frame(0.0, press), (Sent{"2"}));
    // Counted from the press, the frames fall at 0.1, 0.174, 0.175 and 0.191 seconds, and the last
    // of these sends the second input.
    EXPECT_EQ(Frame(0.1, down), Sent{});
    EXPECT_EQ(Frame(0.074, down), Sent{});
    // The wait ends at 0.175 s; the next frame sends.
    EXPECT_EQ(Frame(0.001, down), Sent{});
    EXPECT_EQ(Frame(0.016, down), (Sent{"2"}));
    // A frame as long as the whole wait only ends it; the next one sends although no time has
    // passed.
    EXPECT_EQ(Frame(0.175, down), Sent{});
    EXPECT_EQ(Frame(0.0, down), (Sent{"2"}));
    // Released: nothing, and a new press sends at once.
    EXPECT_EQ(Frame(0.016, ovUIMenuControls{}), Sent{});
    EXPECT_EQ(Frame(0.016, press), (Sent{"2"}));
}

TEST_F(ovUISystemTest, OppositeDirectionsCancel)
{
    StartInputMenu();
    ovUIMenuControls both;
    both.m_down[0] = both.m_down[1] = true;
    both.m_pressed[0] = both.m_pressed[1] = true;
    EXPECT_EQ(Frame(0.0, both), Sent{});
    both.m_pressed[0] = both.m_pressed[1] = false;
    EXPECT_EQ(Frame(0.5, both), Sent{});
    // Releasing right sends left at once.
    ovUIMenuControls left;
    left.m_down[0] = true;
    // Left is sent although m_pressed is not set: the change from cancelled to held counts as a
    // new press, and the wait starts afresh.
    EXPECT_EQ(Frame(0.016, left), (Sent{"3"}));
    EXPECT_EQ(Frame(0.016, left), Sent{});
}

TEST_F(ovUISystemTest, StickPastHalfActsAsTheCommand)
{
    StartInputMenu();
    ovUIMenuControls stick;
    stick.m_horizontal = -0.5f;
    // Exactly half is not enough: the stick has to go beyond 0.5.
    EXPECT_EQ(Frame(0.0, stick), Sent{});
    stick.m_horizontal = -0.51f;
    EXPECT_EQ(Frame(0.016, stick), (Sent{"3"}));
    // 0.16 s is short of the wait, 0.176 ends it and the frame at 0.192 sends.
    EXPECT_EQ(Frame(0.16, stick), Sent{});
    EXPECT_EQ(Frame(0.016, stick), Sent{});
    EXPECT_EQ(Frame(0.016, stick), (Sent{"3"}));
    // Up and right together, with accept and back, in the order right, up, accept, back.
    ovUIMenuControls many;
    many.m_horizontal = 0.9f;
    many.m_vertical = -0.9f;
    many.m_accept = true;
    many.m_back = true;
    EXPECT_EQ(Frame(0.016, many), (Sent{"4", "1", "5", "6"}));
}

TEST_F(ovUISystemTest, RenderImageWithColourPacksEachComponent)
{
    spTest::TestRenderDevice device;
    device.Startup();
    spImmediate::SetDevice(&device);
    // Drops what Startup logged, so the log below holds the two images alone.
    device.Take();
    ovUISystem::RenderImageWithColour(10.0f, 20.0f, 30.0f, 40.0f, g_colourWhite, 0.0f, 0.25f, 1.0f, 0.75f);
    ovUISystem::RenderImageWithColour(0.0f, 0.0f, 1.0f, 1.0f, spColor(1.0f, 0.5f, 0.0f, 0.5f), 0.0f, 0.0f,
                                      0.0f, 0.0f);
    const std::vector<std::string> log = device.Take();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find(" ffffffff 0 0.25 1 0.75"), std::string::npos) << log[0];
    // 0.5 of 255 is 127.5, which is cut to 7f. The fourth component takes the top byte, followed
    // by the first, second and third: 0.5, 1, 0.5, 0 gives 7fff7f00.
    EXPECT_NE(log[1].find(" 7fff7f00 "), std::string::npos) << log[1];
    EXPECT_EQ(ovUISystem::PackColour(g_colourDarkBlue), 0xFF0D2F86u);
    // The device is a local variable, so the pointer to it is taken back before it goes out of
    // scope.
    spImmediate::SetDevice(nullptr);
    device.Shutdown();
}

} // namespace
