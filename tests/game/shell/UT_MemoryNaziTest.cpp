// The memory page: account totals and colours, the collapsible list, and the selection with its
// scrolling, on trees the tests build.

#include "game/shell/UT_MemoryNazi.h"

#include "render/device/SP_ColorPacked.h"

#include "tests/game/shell/UT_DebugFixture.h"

#include <cstdio>
#include <string>
#include <vector>

namespace memoryNaziTest
{

namespace
{

using Lines = std::vector<std::string>;

// Records every text drawn as "<x>,<y from the top> <packed colour> <text>".
class RecordingPage : public utMemoryNazi
{
public:
    Lines m_drawn;

protected:
    void DrawText(const char* text, const mlVector2D& position, const spColor& colour) override
    {
        char line[256];
        std::snprintf(line, sizeof(line), "%g,%g %08x %s", static_cast<double>(position.x),
                      static_cast<double>(448.0f - position.y), spColorToPacked(colour), text);
        m_drawn.emplace_back(line);
    }
};

constexpr uint32_t c_grey = 0xFF999999u;
constexpr uint32_t c_green = 0xFF009900u;
constexpr uint32_t c_yellow = 0xFF999900u;
constexpr uint32_t c_red = 0xFF990000u;

class utMemoryNaziTest : public utTest::DebugFixture
{
protected:
    void SetUp() override
    {
        DebugFixture::SetUp();
        m_page = std::make_unique<RecordingPage>();
    }
    void TearDown() override
    {
        m_page.reset();
        DebugFixture::TearDown();
    }

    // The rows drawn below the header.
    Lines Rows()
    {
        m_page->m_drawn.clear();
        m_page->Render();
        Lines rows;
        for (const std::string& line : m_page->m_drawn)
            if (line.find(",198 ") == std::string::npos)
                rows.push_back(line);
        return rows;
    }

    utMemTree& Root() { return *m_page->GetRoot(); }

    std::unique_ptr<RecordingPage> m_page;
};

std::string Row(float x, float y, uint32_t colour, const char* text)
{
    char line[256];
    std::snprintf(line, sizeof(line), "%g,%g %08x %s", static_cast<double>(x), static_cast<double>(y), colour,
                  text);
    return line;
}

} // namespace

TEST_F(utMemoryNaziTest, TheProgramsPageHoldsTheRootAlone)
{
    EXPECT_EQ(utMemoryNazi::GetInstance(), m_page.get());
    EXPECT_STREQ(m_page->GetName(), "The Memory Nazi");
    EXPECT_EQ(m_page->GetSelected(), &Root());
    m_page->m_drawn.clear();
    m_page->Render();
    // The header, then the root selected: a white name and budget, the use in the library's green.
    EXPECT_EQ(m_page->m_drawn, (Lines{Row(21, 198, 0xFFFFFFFF, "Name"), Row(310, 198, 0xFFFFFFFF, "Used"),
                                      Row(400, 198, 0xFFFFFFFF, "Budget"), Row(21, 216, 0xFFFFFFFF, " /"),
                                      Row(310, 216, 0xFF00FF00, "0k"), Row(400, 216, 0xFFFFFFFF, "0k")}));
    m_page.reset();
    EXPECT_EQ(utMemoryNazi::GetInstance(), nullptr);
}

TEST_F(utMemoryNaziTest, TotalsColoursAndMarkersFollowTheAccountsBelow)
{
    // "/" > "gfx" (collapsed: within its own budget, its child over) > "tex"; "snd" over its own;
    // "tiny" below a kilobyte.
    auto* gfx = new utMemTree("gfx", 1024, 4096);
    gfx->AddChild(new utMemTree("tex", 3072, 2048));
    Root().AddChild(gfx);
    Root().AddChild(new utMemTree("snd", 5000, 4096));
    Root().AddChild(new utMemTree("tiny", 1023, 1023));
    EXPECT_EQ(gfx->GetBytesUsed(), 4096);
    EXPECT_EQ(gfx->GetBudget(), 6144);
    EXPECT_TRUE(gfx->OverBudget());
    EXPECT_FALSE(Root().GetFirstChild()->GetNextSibling()->GetNextSibling()->OverBudget());
    // The root (selected) totals everything: 10,119 used against 11,263.
    EXPECT_EQ(Rows(), (Lines{
                          Row(21, 216, 0xFFFFFFFF, "- /"),
                          Row(310, 216, 0xFFFFFF00, "[9k]"),
                          Row(400, 216, 0xFFFFFFFF, "[10k]"),
                          Row(36, 234, c_grey, "+ gfx"),
                          Row(310, 234, c_yellow, "[4k]"),
                          Row(400, 234, c_grey, "[6k]"),
                          Row(36, 252, c_grey, " snd"),
                          Row(310, 252, c_red, "4k"),
                          Row(400, 252, c_grey, "4k"),
                          Row(36, 270, c_grey, " tiny"),
                          Row(310, 270, c_green, "0k"),
                          Row(400, 270, c_grey, "0k"),
                      }));
    // Unfolded, the child shows below its parent, indented once more.
    gfx->SetExpanded(true);
    const Lines rows = Rows();
    ASSERT_EQ(rows.size(), 15u);
    EXPECT_EQ(rows[3], Row(36, 234, c_grey, "- gfx"));
    EXPECT_EQ(rows[6], Row(51, 252, c_grey, " tex"));
    EXPECT_EQ(rows[7], Row(310, 252, c_red, "3k"));
}

TEST_F(utMemoryNaziTest, RowsCountExpandedAccountsDepthFirst)
{
    auto* a = new utMemTree("a", 0, 0, true);
    a->AddChild(new utMemTree("a1", 0, 0));
    auto* b = new utMemTree("b", 0, 0);
    b->AddChild(new utMemTree("b1", 0, 0));
    Root().AddChild(a);
    Root().AddChild(b);
    EXPECT_EQ(Root().GetMaxSelectID(), 4);
    const char* rows[] = {"/", "/", "a", "a1", "b"};
    for (int id = 0; id < 5; ++id)
    {
        const utMemTree* found = utMemTree::RecursiveGetSelectID(&Root(), id);
        ASSERT_NE(found, nullptr) << id;
        EXPECT_EQ(found->GetName(), rows[id]) << id;
    }
    EXPECT_EQ(utMemTree::RecursiveGetSelectID(&Root(), 5), nullptr);
}

TEST_F(utMemoryNaziTest, TheSelectionStopsOnTheLastRowAndTheListScrollsToKeepItInSight)
{
    for (int i = 0; i < 10; ++i)
    {
        const std::string name = std::string("c").append(std::to_string(i));
        Root().AddChild(new utMemTree(name.c_str(), 0, 0));
    }
    StartInput(ovInputCmdMode_ConfigMenu);
    Buttons({host::PadDown}, true);
    Step(120, [this] { m_page->Update(); });
    Buttons({host::PadDown}, false);
    Step(1, [this] { m_page->Update(); });
    EXPECT_EQ(m_page->GetVisibleRows(), 11);
    EXPECT_EQ(m_page->GetSelection(), 11);
    ASSERT_NE(m_page->GetSelected(), nullptr);
    EXPECT_EQ(m_page->GetSelected()->GetName(), "c9");
    EXPECT_EQ(m_page->GetScrollOffset(), 6);
    // Rows 6 to 10 are drawn from the top; the selected one is the fifth.
    const Lines rows = Rows();
    ASSERT_EQ(rows.size(), 15u);
    EXPECT_EQ(rows[0], Row(36, 216, c_grey, " c5"));
    EXPECT_EQ(rows[12], Row(36, 288, 0xFFFFFFFF, " c9"));

    // Up steps back one row at once, the next only after 0.1 s.
    Buttons({host::PadUp}, true);
    Step(6, [this] { m_page->Update(); });
    EXPECT_EQ(m_page->GetSelection(), 10);
    EXPECT_EQ(m_page->GetScrollOffset(), 5);
    Step(1, [this] { m_page->Update(); });
    Buttons({host::PadUp}, false);
    EXPECT_EQ(m_page->GetSelection(), 9);
}

TEST_F(utMemoryNaziTest, CrossFoldsTheSelectedAccount)
{
    auto* a = new utMemTree("a", 0, 0);
    a->AddChild(new utMemTree("a1", 0, 0));
    Root().AddChild(a);
    StartInput(ovInputCmdMode_ConfigMenu);
    // The root folds and unfolds.
    Press({host::PadCross}, [this] { m_page->Update(); });
    EXPECT_FALSE(Root().IsExpanded());
    EXPECT_EQ(m_page->GetVisibleRows(), 1);
    Press({host::PadCross}, [this] { m_page->Update(); });
    EXPECT_TRUE(Root().IsExpanded());
    // Down twice (row 1 is the root too), then Cross unfolds "a".
    Press({host::PadDown}, [this] { m_page->Update(); });
    Press({host::PadDown}, [this] { m_page->Update(); });
    ASSERT_EQ(m_page->GetSelected(), a);
    Press({host::PadCross}, [this] { m_page->Update(); });
    EXPECT_TRUE(a->IsExpanded());
    EXPECT_EQ(m_page->GetVisibleRows(), 3);
}

} // namespace memoryNaziTest
