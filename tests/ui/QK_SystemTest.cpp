/*
 * Runs menus of several screens through a qkSystem: changes of screen, the state stack, input,
 * shutdown, and reading and writing whole menus; two more tests cover the class factory and the
 * scale context. The system keeps a current screen and, for a change that waits, a next one.
 * GoToScreen asks for a change, and Update moves the phases on and starts a waiting change once
 * the old screen is out. Answers of the focused item lead to the same changes: '$' at once, '%'
 * with a wait, "@pop" back to a pushed state. Most checks compare the call log, so a Take before a
 * step drops the lines of earlier ones. Where a test builds its own system, the factories are
 * declared first, so that they outlive the system pointing to them.
 */
#include "tests/ui/QK_TestMenu.h"

#include "tests/files/HR_SerialiserFixture.h"

#include "render/device/SP_RenderDevice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{

using namespace qkTest;

class qkSystemTest : public MenuFixture
{
protected:
    // Two screens of one item each.
    void TwoScreens(float moveIn, float moveOut)
    {
        // Both screens get the same speeds; zero makes each phase instant, and 1 makes it last one
        // second. The default focus gives each screen an item that can answer input once it is
        // shown.
        m_a = Screen("a", moveIn, moveOut);
        m_b = Screen("b", moveIn, moveOut);
        m_itemA = Item(m_a, "ia");
        m_itemB = Item(m_b, "ib");
        m_a->SetDefaultFocus("ia");
        m_b->SetDefaultFocus("ib");
    }

    // These four are null until TwoScreens has run, and the fixture does not delete them itself.
    TestScreen* m_a = nullptr;
    TestScreen* m_b = nullptr;
    TestItem* m_itemA = nullptr;
    TestItem* m_itemB = nullptr;
};

// A refused change must leave no trace: the current screen stays as it was and the log stays
// empty. That holds both for an unknown name and for the screen already shown.
TEST_F(qkSystemTest, GoToScreenRefusesUnknownAndShownScreens)
{
    TwoScreens(0.0f, 0.0f);
    EXPECT_TRUE(m_system->IsInactive());
    EXPECT_FALSE(m_system->GoToScreen("c", false));
    EXPECT_EQ(m_system->GetCurrentScreen(), nullptr);
    EXPECT_TRUE(Take().empty());
    // There is no old screen to wait for, so "a" becomes current at once in spite of the wait
    // flag.
    EXPECT_TRUE(m_system->GoToScreen("a", true));
    EXPECT_EQ(m_system->GetCurrentScreen(), m_a);
    EXPECT_FALSE(m_system->IsInactive());
    Take();
    EXPECT_FALSE(m_system->GoToScreen("a", false));
    EXPECT_TRUE(Take().empty());
    // A current screen that has moved out may be shown again.
    m_system->Shutdown(true);
    EXPECT_TRUE(m_system->IsInactive());
    EXPECT_TRUE(m_system->GoToScreen("a", false));
    EXPECT_EQ(m_a->GetTransitionState(), qkTransition_Active);
}

// With '$' the new screen becomes current in the same call, while the old one is still moving out.
// Until it has finished, the system has to look after both.
TEST_F(qkSystemTest, ChangeAtOnceMovesBothScreensTogether)
{
    TwoScreens(1.0f, 1.0f);
    m_system->GoToScreen("b", false);
    // 1.5 is past the length of 1, so "b" is active and will take input.
    m_system->Update(1.5f);
    ASSERT_EQ(m_b->GetTransitionMode(), qkTransition_Active);
    m_itemB->Answer(qkInput_Accept, "$a");
    Take();
    m_system->ProcessInput(qkInput_Accept, 0);
    EXPECT_EQ(m_b->GetTransitionState(), qkTransition_MoveOut);
    EXPECT_EQ(m_a->GetTransitionState(), qkTransition_MoveIn);
    EXPECT_EQ(m_system->GetCurrentScreen(), m_a);
    Take();
    // Both are updated and drawn, the lower name first.
    m_system->Update(0.5f);
    m_system->Render();
    EXPECT_EQ(Take(), (Lines{"a Update", "ia Update 0.500000", "b Update", "ib Update 0.500000", "a Render",
                             "ia Render", "b Render", "ib Render"}));
    // The time comes to 0.5 + 0.75 = 1.25, past the length of both phases. "b" is inactive from
    // here on and is no longer drawn.
    m_system->Update(0.75f);
    EXPECT_EQ(m_b->GetTransitionState(), qkTransition_Inactive);
    EXPECT_EQ(m_a->GetTransitionState(), qkTransition_Active);
    Take();
    m_system->Render();
    EXPECT_EQ(Take(), (Lines{"a Render", "ia Render"}));
}

// With '%' the new screen is first kept as the next one, and the old screen stays current until it
// is out. In no frame may "a" move or be drawn before that.
TEST_F(qkSystemTest, ChangeWithWaitStartsWhenTheOldScreenHasMovedOut)
{
    TwoScreens(1.0f, 1.0f);
    m_system->GoToScreen("b", false);
    m_system->Update(1.5f);
    m_itemB->Answer(qkInput_Accept, "%a");
    m_system->ProcessInput(qkInput_Accept, 0);
    EXPECT_EQ(m_system->GetNextScreen(), m_a);
    // The time moving out is 0.375, 0.75 and then 1.125, which is past 1. The fourth update starts
    // "a" and already counts for it, so its fraction is 0.375 and not 0.
    for (int frame = 0; frame < 4; ++frame)
    {
        Take();
        m_system->Update(0.375f);
        m_system->Render();
        Lines log = Take();
        if (m_b->GetTransitionState() != qkTransition_Inactive)
        {
            EXPECT_EQ(m_a->GetTransitionState(), qkTransition_Inactive) << frame;
            EXPECT_EQ(std::count(log.begin(), log.end(), "a Render"), 0) << frame;
            EXPECT_FALSE(m_system->IsInactive());
        }
    }
    // b ended in the third update, a began moving in in the fourth.
    EXPECT_EQ(m_b->GetTransitionState(), qkTransition_Inactive);
    EXPECT_EQ(m_a->GetTransitionState(), qkTransition_MoveIn);
    EXPECT_EQ(m_a->GetTransitionFraction(), 0.375f);
    EXPECT_EQ(m_system->GetCurrentScreen(), m_a);
    EXPECT_EQ(m_system->GetNextScreen(), nullptr);
}

// There is room for one waiting change. A later one with a wait takes its place, and one without a
// wait starts at once and empties it.
TEST_F(qkSystemTest, SecondWaitingChangeReplacesTheFirstAndOneWithoutWaitClearsIt)
{
    TwoScreens(1.0f, 1.0f);
    TestScreen* c = Screen("c", 1.0f, 1.0f);
    m_system->GoToScreen("a", false);
    m_system->Update(1.5f);
    EXPECT_TRUE(m_system->GoToScreen("b", true));
    EXPECT_TRUE(m_system->GoToScreen("c", true));
    EXPECT_EQ(m_system->GetNextScreen(), c);
    EXPECT_TRUE(m_system->GoToScreen("b", false));
    EXPECT_EQ(m_system->GetNextScreen(), nullptr);
    EXPECT_EQ(m_system->GetCurrentScreen(), m_b);
    // Two seconds in all, twice the length of a phase: a change to "c" left waiting would have
    // started by now.
    for (int frame = 0; frame < 4; ++frame)
        m_system->Update(0.5f);
    EXPECT_EQ(c->GetTransitionState(), qkTransition_Inactive);
    EXPECT_EQ(m_b->GetTransitionState(), qkTransition_Active);
}

// Covers three cases of a pop: with no state nothing happens; with a state of the current screen
// the focus moves but no phase starts; with a screen that cannot be shown the state is kept.
TEST_F(qkSystemTest, PopOnAnEmptyStackOrTheCurrentScreen)
{
    TwoScreens(0.0f, 0.0f);
    TestItem* other = Item(m_a, "other");
    m_system->GoToScreen("a", false);
    m_itemA->Answer(qkInput_Accept, "@pop");
    Take();
    m_system->ProcessInput(qkInput_Accept, 0);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(m_system->GetCurrentScreen(), m_a);

    m_system->PushState(qkState("a", "other"));
    m_system->ProcessInput(qkInput_Accept, 0);
    EXPECT_EQ(m_system->GetStateCount(), 0);
    EXPECT_EQ(m_a->GetFocusedItem(), other);
    EXPECT_TRUE(Take().empty());

    // A return screen that cannot be shown leaves the state on the stack.
    m_system->PushState(qkState("gone", "x"));
    // Called directly, since the focus is now on "other", which has been given no answer.
    m_system->PopState();
    EXPECT_EQ(m_system->GetStateCount(), 1);
}

TEST_F(qkSystemTest, ShutdownAndResourcesReachEveryScreen)
{
    TwoScreens(1.0f, 1.0f);
    m_system->GoToScreen("a", false);
    // Set on the screen itself and not through the system, so that both screens are up at the
    // shutdown, in different phases.
    m_system->GetScreen("b")->SetTransition(qkTransition_Active);
    m_system->LoadResources();
    // The results follow a count of uses. The system's load makes it 1, this load 2 and the unload
    // below 1 again, neither the first nor the last use, so both return false. The system's unload
    // brings it to 0, and the next load is a first one and returns true.
    EXPECT_FALSE(m_itemA->LoadResources());
    EXPECT_FALSE(m_itemA->UnloadResources());
    m_system->UnloadResources();
    EXPECT_TRUE(m_itemB->LoadResources());
    Take();
    // "a" is still moving in: it walks the cycle on to MoveOut.
    m_system->Shutdown(false);
    // "b" was already active and goes straight to MoveOut. Without the flag the shutdown only
    // starts the phase; the call with true below ends it at once for both.
    EXPECT_EQ(Take(), (Lines{"a Active", "ia Active", "a MoveOut", "ia MoveOut", "b MoveOut", "ib MoveOut"}));
    m_system->Shutdown(true);
    EXPECT_EQ(Take(), (Lines{"a Inactive", "ia Inactive", "b Inactive", "ib Inactive"}));
    EXPECT_TRUE(m_system->IsInactive());
}

// Input counts only when the current screen is active. A dropped input is not kept for later: the
// same answer has to be asked for again after the move in has ended.
TEST_F(qkSystemTest, InputDuringMoveInIsDropped)
{
    TwoScreens(1.0f, 1.0f);
    m_itemA->Answer(qkInput_Accept, "$b");
    m_system->GoToScreen("a", false);
    m_system->ProcessInput(qkInput_Accept, 0);
    EXPECT_EQ(m_system->GetCurrentScreen(), m_a);
    EXPECT_EQ(m_b->GetTransitionState(), qkTransition_Inactive);
    m_system->Update(1.5f);
    m_system->ProcessInput(qkInput_Accept, 0);
    EXPECT_EQ(m_system->GetCurrentScreen(), m_b);
    EXPECT_EQ(m_b->GetFocusedItem(), m_itemB);
    // "@exit" moves the current screen out.
    m_system->Update(1.5f);
    m_itemB->Answer(qkInput_Back, "@exit");
    m_system->ProcessInput(qkInput_Back, 0);
    EXPECT_EQ(m_b->GetTransitionState(), qkTransition_MoveOut);
}

// A second class under the test item's type string.
struct Replacement : TestItem
{
    // Hides the name of the base class with the same string, so both classes are registered under
    // one key.
    static inline const kswString s_type = "TestItem";
    float GetFloat() override { return 2.0f; }
};

TEST_F(qkSystemTest, RegisteringATypeAgainReplacesItsClass)
{
    qkFactory<qkItem> factory;
    factory.Register<TestItem>();
    qkFactoryMethodBase<qkItem>* first = factory.GetMethod("TestItem");
    ASSERT_NE(first, nullptr);

    factory.Register<Replacement>();
    EXPECT_NE(factory.GetMethod("TestItem"), nullptr);
    qkItem* made = factory.Create("TestItem");
    ASSERT_NE(made, nullptr);
    // TestItem gives another number here, so 2 shows that the class registered last was made.
    EXPECT_EQ(made->GetFloat(), 2.0f);
    // Create hands the new object over to the caller, who must delete it.
    delete made;
    EXPECT_EQ(factory.Create("Unknown"), nullptr);
}

// A device that keeps its screen-space scales and transform switch.
class ScaleDevice : public spRenderDeviceBase
{
public:
    void SetRenderOption(spRenderOption option, bool on) override { m_options[option] = on; }
    bool GetRenderOption(spRenderOption option) override { return m_options[option]; }
    void SetRenderValue(spRenderValue value, float number) override { m_values[value] = number; }
    float GetRenderValue(spRenderValue value) override { return m_values[value]; }

    // Both arrays are indexed directly by the enumeration values, which must stay below 32. They
    // start at zero, so each option is off until it is set.
    bool m_options[32] = {};
    float m_values[32] = {};
};

TEST_F(qkSystemTest, ScaleContextScalesTheScreenSpaceAndRestoresIt)
{
    ScaleDevice device;
    device.m_values[spRenderValue_ScreenScaleX] = 2.0f;
    device.m_values[spRenderValue_ScreenScaleY] = 3.0f;
    for (bool on : {false, true})
    {
        device.m_options[spRenderOption_ScreenSpaceTransform] = on;
        {
            // Acts for as long as it lives: the constructor switches the transform on and sets the
            // scales, and the end of this block puts back the switch and both scales, whichever
            // way they were.
            qkScreenSpaceScaleContext context(0.5f, 4.0f);
            EXPECT_TRUE(device.m_options[spRenderOption_ScreenSpaceTransform]);
            EXPECT_EQ(device.m_values[spRenderValue_ScreenScaleX], on ? 1.0f : 0.5f);
            EXPECT_EQ(device.m_values[spRenderValue_ScreenScaleY], on ? 12.0f : 4.0f);
        }
        EXPECT_EQ(device.m_options[spRenderOption_ScreenSpaceTransform], on);
        EXPECT_EQ(device.m_values[spRenderValue_ScreenScaleX], 2.0f);
        EXPECT_EQ(device.m_values[spRenderValue_ScreenScaleY], 3.0f);
    }
}

// Opened as binary so that the bytes of the binary menu come through unchanged. A file that cannot
// be opened gives an empty string. The source folder macro has to be a string literal, because it
// is joined to the path by the compiler.
std::string ReadFile(const char* name)
{
    std::ifstream in(std::string(ORV_SOURCE_DIR "/tests/data/ui/") + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What a test sees of a menu read: screens, levels, items with flags, answers and positions.
std::string Describe(qkSystem& system)
{
    // Names that are not found are left out, so a missing screen or item shows up as a shorter
    // string in the comparison.
    std::string out;
    for (const char* name : {"main", "options"})
    {
        // The cast is not checked, so the factories must make screens that are TestScreens.
        auto* screen = static_cast<TestScreen*>(system.GetScreen(name));
        if (screen == nullptr)
            continue;
        out += std::string(name) + " " + std::to_string(screen->m_level) + " " +
               screen->GetDefaultFocusedItemName().c_str() + " " + std::to_string(screen->GetMoveInLength()) +
               ";";
        for (const char* itemName : {"play", "quit", "sound"})
            if (auto* item = static_cast<TestItem*>(screen->GetItem(itemName)); item != nullptr)
            {
                // Asking for the input is just a way to read the answer; a null one is written as
                // "-".
                const char* answer = item->ProcessInput(qkInput_Accept, 0);
                out += std::string(" ") + itemName + " " + item->GetType().c_str() + " " +
                       std::to_string(item->GetFlags()) + " " + (answer != nullptr ? answer : "-") + " " +
                       std::to_string(item->m_x) + "," + std::to_string(item->m_y) + ";";
            }
    }
    return out;
}

// Reads one menu from its text and its binary form and compares the descriptions, then the bytes
// written from each. The description covers what the getters show, and the bytes cover the rest,
// such as the order of the items.
TEST_F(qkSystemTest, TextAndBinaryMenusReadAlike)
{
    Factories factories;
    qkSystem fromText(&factories.items, &factories.screens);
    ASSERT_TRUE(ReadText(ReadFile("menu.tui"),
                         [&](hrSerialiser& s) { EXPECT_TRUE(fromText.LoadFromSerialiser(s)); }));
    EXPECT_EQ(Describe(fromText),
              "main 4 play 0.000000; play TestItem 3 $options 320.000000,100.000000; quit TestItem 5 @exit "
              "320.000000,140.000000;options 7 sound 0.500000; sound OtherItem 2 @pop -12.500000,0.250000;");

    const std::string binary = ReadFile("menu.bui");
    qkSystem fromBinary(&factories.items, &factories.screens);
    ASSERT_TRUE(ReadBinary(binary, [&](hrSerialiser& s) { EXPECT_TRUE(fromBinary.LoadFromSerialiser(s)); }));
    EXPECT_EQ(Describe(fromBinary), Describe(fromText));
    // Writing either gives the binary copy byte for byte, every version word included.
    EXPECT_EQ(WriteBinary([&](hrSerialiser& s) { fromText.Serialise(s); }), binary);
    EXPECT_EQ(WriteBinary([&](hrSerialiser& s) { fromBinary.Serialise(s); }), binary);
    // Each word is searched for with its length in front, as it is stored; a bare "1" could be
    // found by chance.
    for (const char* word : {"1", "2:3", "1:2", "1:5"})
        EXPECT_NE(binary.find(hrTest::Int32(static_cast<int32_t>(strlen(word))) + word), std::string::npos)
            << word;

    // The menu runs: accept on "play" changes to "options" at once.
    fromText.GoToScreen("main", false);
    fromText.ProcessInput(qkInput_Accept, 0);
    EXPECT_EQ(fromText.GetCurrentScreen(), fromText.GetScreen("options"));
}

// The first of two screens with one name is kept: its level stays 1, and the 2 of the second block
// is passed over.
TEST_F(qkSystemTest, RepeatedScreenIsSkippedUnknownTypeIsFatal)
{
    Factories factories;
    const std::string twice = "~UISystem\n{\n\tVersion = 1\n"
                              "\t~TestScreen \"s\"\n\t{\n\t\tVersion = 2:3\n\t\t1\n\t\t\"\" 0 0\n\t}\n"
                              "\t~TestScreen \"s\"\n\t{\n\t\tVersion = 2:3\n\t\t2\n\t\t\"\" 0 0\n\t}\n}\n";
    qkSystem system(&factories.items, &factories.screens);
    ASSERT_TRUE(ReadText(twice, [&](hrSerialiser& s) { system.LoadFromSerialiser(s); }));
    EXPECT_EQ(system.GetScreenCount(), 1);
    EXPECT_EQ(static_cast<TestScreen*>(system.GetScreen("s"))->m_level, 1);

    const std::string unknown = "~UISystem\n{\nVersion = 1\n~Mystery \"s\"\n{\n}\n}\n";
    // A second system, so that the count of 0 at the end is not mixed up with the screen read
    // above.
    qkSystem other(&factories.items, &factories.screens);
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ReadText(unknown, [&](hrSerialiser& s) { other.LoadFromSerialiser(s); });
        },
        "qkSystem::Serialise - screen type \"Mystery\" not found in factory or out of memory, screen not "
        "created");
    kswSetDamageIsFatal(false);
    // The failure is reported twice, by the load itself and by the stream, which has gone bad.
    EXPECT_FALSE(ReadText(unknown, [&](hrSerialiser& s) { EXPECT_FALSE(other.LoadFromSerialiser(s)); }));
    EXPECT_EQ(other.GetScreenCount(), 0);
}

} // namespace
