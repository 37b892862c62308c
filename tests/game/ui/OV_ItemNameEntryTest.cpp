// The name-entry grid of the test screen "items" and its menu. The grid is 3 rows of 5 cells round
// (320, 150), 40 apart sideways and 30 up and down:
//   a b c _ _
//   d _ f _ _
//   g h _ _ _
// with the down response "NameEntryMenuItem" and no up response. The menu (one choice) answers both up
// and down with "NameEntryItem". A pad in port 0 read by an input manager in front-end mode gives the
// delete command (circle).
#include "game/ui/OV_ItemNameEntry.h"

#include "tests/game/support/OV_MenuItemFixture.h"

#include "files/HR_FileStream.h"
#include "platform/lib/PAD_Pad.h"
#include "shell/IL_Port.h"
#include "shell/OV_InputConfig.h"
#include "shell/OV_InputManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

using SoundList = std::vector<ovSoundList::soundIDlist>;

// The base fixture supplies the loaded menu screens, the recording device and the sound log. This
// class adds a simulated pad and its own input manager, because the grid takes its delete command
// from the pad during Update and not through ProcessInput.
class ovItemNameEntryTest : public ovTest::MenuItemFixture
{
protected:
    // Order matters here. The pad ports and registries are emptied first, then the config maps are
    // built and the input map is written, so that all of it is in place when the manager starts
    // up. The pad is plugged in last and read eight times before the connection is checked.
    void SetUp() override
    {
        MenuItemFixture::SetUp();
        padPorts::Reset();
        ilPort::ClearRegistries();
        ovInputConfigUtil::InitConfigMaps();
        // The map comes from the source tree and is copied under the fixture's host directory, so
        // these tests need ORV_SOURCE_DIR to hold the disc data.
        std::ifstream disc(std::filesystem::path(ORV_SOURCE_DIR) / "disc/ORV2/INPUTMAP/PS2.TSM",
                           std::ios::binary);
        std::stringstream map;
        map << disc.rdbuf();
        Write("host/inputmap/ps2.tsm", map.str());
        m_input = std::make_unique<ovInputManager>();
        m_input->Startup(ovInputManagerSymbolMapConversion_None);
        m_input->SetCommandMode(ovInputCmdMode_FrontEnd);
        padPorts::SetModel(0, padModel::DualShock2);
        padPorts::SetConnected(0, true);
        Read(8);
        ASSERT_TRUE(m_input->IsControllerConnected(0));
    }
    // Undoes SetUp from the inside out: the manager shuts down while the registries and pad ports
    // still stand, and the base fixture goes last. The transition direction belongs to the shared
    // UI object, so it is put back to forwards for whichever test runs next.
    void TearDown() override
    {
        m_input->Shutdown();
        m_input.reset();
        ilPort::ClearRegistries();
        padPorts::Reset();
        ovTest::MenuScreens::UI().SetTransitionForwards(true);
        MenuItemFixture::TearDown();
    }

    void Read(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            ee::IdleWait();
            m_input->Update(1.0f / 60.0f);
        }
    }
    // Presses and releases the delete command around one update of the grid.
    void Delete()
    {
        // The button must be read by the manager before the grid's Update, since the grid looks
        // for the command only there. The zero time step keeps everything else in the grid still.
        // The reads after the release let the command lapse, so a later Update does not delete
        // again.
        padPorts::SetButton(0, host::PadCircle, true);
        Read();
        Grid().Update(0.0f);
        padPorts::SetButton(0, host::PadCircle, false);
        Read(2);
    }
    std::vector<std::string> DrawItem(qkItem& item)
    {
        // The first Take throws away whatever was drawn earlier, so the returned log holds this
        // item's calls only.
        m_device.Take();
        item.Render();
        return m_device.Take();
    }

    static ovItemNameEntry& Grid() { return Get<ovItemNameEntry>("items", "NameEntryItem"); }
    static ovItemMenuNameEntry& Menu() { return Get<ovItemMenuNameEntry>("items", "NameEntryMenuItem"); }

    std::unique_ptr<ovInputManager> m_input;
    // Initialise is given the address of this name. As a member it outlives the grids that the
    // damage test's lambda returns.
    const kswString m_gridName = "g";
};

TEST_F(ovItemNameEntryTest, TheCursorMovesOverCharactersAndWrapsWithinItsRow)
{
    ovTest::MenuScreens::Show("items", 1.0f);
    ASSERT_EQ(Grid().GetRows(), 3);
    ASSERT_EQ(Grid().GetColumns(), 5);
    EXPECT_EQ(Grid().GetCell(1, 2), 'f');
    EXPECT_EQ(Grid().GetCell(1, 1), '\0');
    Sounds();
    // Cells are numbered row by row, so 'f' in row 1, column 2 is 1 * 5 + 2 = 7. An empty cell
    // ends the row even when a character lies beyond it: right from 5 meets the hole at 6 and goes
    // back to the row's start, which is 5 itself, and never reaches 7. Left past the start looks
    // back from the row's end, so 0 goes to 2 over the empty cells 4 and 3.
    const struct
    {
        int from;
        qkInput input;
        int to;
        const char* response;
    } cases[] = {
        {2, qkInput_Right, 0, nullptr},
        {0, qkInput_Left, 2, nullptr},
        {1, qkInput_Right, 2, nullptr},
        {5, qkInput_Right, 5, nullptr},
        {7, qkInput_Left, 7, nullptr},
        {7, qkInput_Right, 5, nullptr},
        {0, qkInput_Down, 5, nullptr},
        {5, qkInput_Up, 0, nullptr},
        {0, qkInput_Up, 0, nullptr},
        {11, qkInput_Up, 11, nullptr},
        {7, qkInput_Down, 7, "NameEntryMenuItem"},
        {12, qkInput_Left, 11, nullptr},
        {12, qkInput_Right, 10, nullptr},
    };
    // Up and down do not wrap. Where the neighbouring cell is empty or outside the grid the cursor
    // stays and the item's response is given instead: down from 7 finds 12 empty and answers with
    // the menu's name, while up from 11 finds 6 empty and has no response to give.
    for (const auto& c : cases)
    {
        Grid().SetCursor(c.from);
        const char* response = Grid().ProcessInput(c.input, 0);
        EXPECT_EQ(Grid().GetCursor(), c.to) << c.from << " " << c.input;
        if (c.response == nullptr)
            EXPECT_EQ(response, nullptr) << c.from << " " << c.input;
        else
            EXPECT_STREQ(response, c.response) << c.from << " " << c.input;
        // The navigate sound is expected exactly once in every case, also where the cursor ends
        // where it began.
        EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Navigate}) << c.from << " " << c.input;
    }
}

TEST_F(ovItemNameEntryTest, AcceptAppendsUpToTheLimitAndDeleteTakesOff)
{
    ovTest::MenuScreens::Show("items", 1.0f);
    Sounds();
    // Nine characters leave room for one more under the limit of ten, so the first accept of 'f'
    // fits and the second does not.
    Grid().SetNameString("abcdefghi");
    Grid().SetCursor(7);
    Grid().ProcessInput(qkInput_Accept, 0);
    EXPECT_STREQ(Grid().GetNameString(), "abcdefghif");
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Select});
    // The eleventh character is refused; the delete command takes the tenth off.
    Grid().ProcessInput(qkInput_Accept, 0);
    EXPECT_STREQ(Grid().GetNameString(), "abcdefghif");
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Invalid});
    Delete();
    EXPECT_STREQ(Grid().GetNameString(), "abcdefghi");
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Cancel});
    // Accept on an empty cell sounds and adds nothing.
    Grid().SetCursor(3);
    Grid().ProcessInput(qkInput_Accept, 0);
    EXPECT_STREQ(Grid().GetNameString(), "abcdefghi");
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Select});
    // Delete on an empty name only sounds.
    Grid().SetNameString("");
    Delete();
    EXPECT_STREQ(Grid().GetNameString(), "");
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Cancel});
    // Without the command nothing is deleted.
    Grid().SetNameString("ab");
    // The pad is connected but circle is up, which shows that Update alone leaves the name as it
    // is.
    Grid().Update(0.0f);
    EXPECT_STREQ(Grid().GetNameString(), "ab");
}

TEST_F(ovItemNameEntryTest, BackBlocksEverythingUntilUndone)
{
    ovTest::MenuScreens::Show("items", 1.0f);
    Grid().SetNameString("ab");
    Sounds();
    // Back gives no response of its own. It only raises the cancel flag, which the owner reads
    // with WasCancelPressed and lowers with UndoCancel.
    EXPECT_EQ(Grid().ProcessInput(qkInput_Back, 0), nullptr);
    EXPECT_TRUE(Grid().WasCancelPressed());
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Cancel});
    for (qkInput input :
         {qkInput_Up, qkInput_Down, qkInput_Left, qkInput_Right, qkInput_Accept, qkInput_Back})
        EXPECT_EQ(Grid().ProcessInput(input, 0), nullptr);
    Delete();
    EXPECT_STREQ(Grid().GetNameString(), "ab");
    EXPECT_EQ(Grid().GetCursor(), 0);
    // The list covers the six inputs and the delete press together, so a pending cancel silences
    // the pad command in Update as well as ProcessInput.
    EXPECT_EQ(Sounds(), SoundList{});
    Grid().UndoCancel();
    EXPECT_FALSE(Grid().WasCancelPressed());
    Delete();
    EXPECT_STREQ(Grid().GetNameString(), "a");
    // Inactive, nothing is taken.
    ovTest::MenuScreens::Screen("items").SetTransition(qkTransition_Inactive);
    // An inactive grid reports -1 as its cancel state, and a Back that arrives then leaves no
    // cancel behind.
    EXPECT_EQ(Grid().GetCancelState(), -1);
    EXPECT_EQ(Grid().ProcessInput(qkInput_Back, 0), nullptr);
    EXPECT_FALSE(Grid().WasCancelPressed());
}

TEST_F(ovItemNameEntryTest, TheMenuPlacesTheGridCursorAtTheEndsOfItsColumn)
{
    ovTest::MenuScreens::Show("items", 1.0f);
    // The column is kept and only the row changes. From 2 the bottom of column 2 is 7, because 12
    // is empty; from the empty cell 6 the top of column 1 is 1. Column 4 holds no character at
    // all, so the cursor stays on 4.
    const struct
    {
        int from;
        bool bottom;
        int to;
    } cases[] = {{2, true, 7}, {0, true, 10}, {4, true, 4}, {12, false, 2}, {6, false, 1}};
    for (const auto& c : cases)
    {
        Grid().SetCursor(c.from);
        if (c.bottom)
            Grid().ForceCursorToBottom();
        else
            Grid().ForceCursorToTop();
        EXPECT_EQ(Grid().GetCursor(), c.to) << c.from;
    }
    Sounds();
    qkScreen& screen = ovTest::MenuScreens::Screen("items");
    screen.SetFocusedItem("NameEntryMenuItem");
    Grid().SetCursor(2);
    // Up from the menu: the grid takes the focus with its cursor on the column's lowest character.
    EXPECT_EQ(screen.ProcessInput(qkInput_Up, 0), nullptr);
    // The screen used up the menu's response by moving the focus, which is why it returned null.
    // The menu asked directly, as below, hands the name back to its caller.
    EXPECT_EQ(screen.GetFocusedItem(), &Grid());
    EXPECT_EQ(Grid().GetCursor(), 7);
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Navigate});
    EXPECT_STREQ(Menu().ProcessInput(qkInput_Down, 0), "NameEntryItem");
    // Down from the menu enters the grid at its top, so the cursor goes from 7 to 2 in the same
    // column.
    EXPECT_EQ(Grid().GetCursor(), 2);
    // Left and right leave the grid's cursor alone.
    Grid().SetCursor(12);
    Menu().ProcessInput(qkInput_Left, 0);
    // Cell 12 is empty, so any attempt to place the cursor would have moved it to 7 or 2 and shown
    // up here.
    EXPECT_EQ(Grid().GetCursor(), 12);
}

TEST_F(ovItemNameEntryTest, AMenuWithoutGridPlacesNoCursor)
{
    ovTest::MenuScreens::Show("options");
    Write("host/names.tui", "~OVItemMenuNameEntry \"m\"\n{\n\tVersion = 1:4:1:1\n\t\"active visible \"\n"
                            "\t\"NameEntryItem\"\t\"\"\t\"\"\t\"\"\n\t100\t60\t500\t0\n\t1\n"
                            "\t\"NAME_Done\"\t\"HELP_Done\"\n\t0\n}\n");
    // Declared before the menu so that the name whose address Initialise receives is destroyed
    // after it.
    const kswString name = "m";
    ovItemMenuNameEntry menu;
    // The menu is tied to the "options" screen, where its up response "NameEntryItem" names no
    // grid.
    menu.Initialise(&ovTest::MenuScreens::Screen("options"), &name);
    {
        hrTextFileInputStream stream("names.tui");
        hrSerialiser ser(&stream);
        menu.Serialise(ser);
        ASSERT_TRUE(ser.Good());
    }
    menu.SetTransition(qkTransition_MoveIn);
    EXPECT_EQ(menu.GetGrid(), nullptr);
    Sounds();
    // A missing grid does not cost the menu its response; only the cursor placing falls away.
    EXPECT_STREQ(menu.ProcessInput(qkInput_Up, 0), "NameEntryItem");
    EXPECT_EQ(Sounds(), SoundList{});
    menu.SetTransition(qkTransition_Inactive);
}

TEST_F(ovItemNameEntryTest, TheGridSlidesInAndFramesItsCursor)
{
    ovTest::MenuScreens::Show("items");
    qkScreen& screen = ovTest::MenuScreens::Screen("items");
    screen.SetFocusedItem("NameEntryItem");
    // No time has passed since Show, so the grid still stands a full display width of 640 to the
    // right.
    auto glyphs = Glyphs(DrawItem(Grid()));
    // Seven characters; 'a' (about 11.9 pixels at scale 0.75) centred on x 240 one width to the right.
    ASSERT_EQ(glyphs.size(), 7u);
    // The glyph's 10 pixels times 0.75 / 0.63 give about 11.9, so 'a' starts at 240 - 5.95 =
    // 234.05 once the grid has arrived. Cell 0 is two columns left of the middle: 320 - 2 * 40 =
    // 240.
    const float width = 10.0f * 0.75f / 0.63f;
    EXPECT_NEAR(glyphs[0].left, 240.0f - width / 2.0f + 640.0f, 1e-3f);
    ovTest::MenuScreens::System().Update(1.0f);
    const auto log = DrawItem(Grid());
    glyphs = Glyphs(log);
    EXPECT_NEAR(glyphs[0].left, 240.0f - width / 2.0f, 1e-3f);
    // The cursor cell's character white, the others pale blue.
    EXPECT_EQ(glyphs[0].colour, ovUISystem::PackColour(g_colourWhite));
    EXPECT_EQ(glyphs[1].colour, ovUISystem::PackColour(g_colourPaleBlue));
    // The frame over the cursor cell (220, 195)-(260, 165), its first texel column stretched across.
    const auto frame = Rects(log, "/userinterface/statusbar/but_line_sml_vline");
    // The cell's centre is (240, 180), one row above 150, and the frame reaches half a cell each
    // way: 20 sideways and 15 up and down. Here y runs up, so y0 is the larger.
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ((std::vector<float>{frame[0].x0, frame[0].y0, frame[0].x1, frame[0].y1, frame[0].u1}),
              (std::vector<float>{220.0f, 195.0f, 260.0f, 165.0f, 0.0f}));
    EXPECT_EQ(Rects(log, "/userinterface/menus/but_line_sml_fill_blu").size(), 1u);
    // Without the focus no frame.
    screen.SetFocusedItem("mainmenu");
    EXPECT_TRUE(Rects(DrawItem(Grid()), "/userinterface/statusbar/but_line_sml_vline").empty());
}

TEST_F(ovItemNameEntryTest, AGridWithoutRowsOrColumnsIsDamage)
{
    // The text given as size takes the place of the row and column counts; the position and the
    // spacing follow it. The grid is returned even when its data was refused, so the tests below
    // can use what is left of it.
    auto read = [this](const char* size)
    {
        Write("host/grid.tui",
              std::string("~OVItemNameEntry \"g\"\n{\n\tVersion = 1:1\n\t\"active visible \"\n"
                          "\t\"\"\t\"\"\t\"\"\t\"\"\n\t") +
                  size + "\n\t0\t0\n\t10\t10\n}\n");
        auto grid = std::make_unique<ovItemNameEntry>();
        grid->Initialise(nullptr, &m_gridName);
        hrTextFileInputStream stream("grid.tui");
        hrSerialiser ser(&stream);
        grid->Serialise(ser);
        return grid;
    };
    // The death test runs its statement in a child process, so the fatal error does not end this
    // one. FatalToStderr sends the message to where the pattern is matched.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            read("0\t5");
        },
        "ovItemNameEntry \"g\": a grid of 0 rows and 5 columns is damaged data");
    // With damage not fatal the read comes back and leaves a grid that must bear being used.
    // Besides zero and negative counts, 100 by 100 is refused as too large.
    kswSetDamageIsFatal(false);
    for (const char* size : {"0\t5", "3\t0", "-1\t4", "100\t100"})
    {
        auto grid = read(size);
        grid->SetTransition(qkTransition_Active);
        Sounds();
        for (qkInput input : {qkInput_Up, qkInput_Right, qkInput_Accept, qkInput_Back})
            EXPECT_EQ(grid->ProcessInput(input, 0), nullptr) << size;
        EXPECT_EQ(Sounds(), SoundList{}) << size;
        EXPECT_TRUE(Glyphs(DrawItem(*grid)).empty()) << size;
        // Placing the cursor has no column to work with here, so it must leave the cursor at 0.
        grid->ForceCursorToBottom();
        EXPECT_EQ(grid->GetCursor(), 0) << size;
        grid->SetTransition(qkTransition_Inactive);
    }
    // The setting is global, so it is turned back on for the tests that follow.
    kswSetDamageIsFatal(true);
}

} // namespace
