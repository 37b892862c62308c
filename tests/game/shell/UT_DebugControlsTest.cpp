// The debug widgets: focus walking from the pad and the host pointer, buttons, the pointer arrow and
// the wire box.

#include "game/shell/UT_DebugControls.h"
#include "game/shell/UT_DebugRenderHelper.h"
#include "game/shell/UT_DebugWireBox.h"

#include "render/extras/effects/SP_LineSet.h"

#include "tests/game/shell/UT_DebugFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// Counts the calls to Click() and does nothing else, so a test can tell a single click from one
// that repeats while the button is held.
class CountingButton : public utDebugButton
{
public:
    // y grows upward here, so the bottom edge is top - 20: A with top 407 covers y 387 to 407, and
    // the next line's top at 384 leaves a gap of 3.
    CountingButton(const char* label, float top)
        : utDebugButton(label, mlVector2D(100, top), mlVector2D(540, top - 20))
    {
    }
    void Click() override { ++m_clicks; }
    int m_clicks = 0;
};

// A page of a static text and buttons A, B (disabled) and C, one under the other.
class utDebugControlPageTest : public utTest::DebugFixture
{
protected:
    void SetUp() override
    {
        DebugFixture::SetUp();
        m_page = std::make_unique<utDebugControlPage>();
        m_static = new utDebugStatic("a static text", spColorGreen, mlVector2D(5, 430));
        m_a = new CountingButton("A", 407);
        m_b = new CountingButton("B", 384);
        m_c = new CountingButton("C", 361);
        m_b->SetDisabled(true);
        // The order of this list is the order in which the focus walks, since each node is
        // appended as the last child.
        for (spSceneNode* node : std::initializer_list<spSceneNode*>{m_static, m_a, m_b, m_c})
            node->SetParent(m_page.get(), spSceneNode::c_last);
        m_page->MakeVisible();
    }

    void TearDown() override
    {
        // The page goes first, while the input manager and the recording device of the base
        // fixture still exist.
        m_page.reset();
        DebugFixture::TearDown();
    }

    // The page is updated once with the buttons down and fifteen times after their release, so an
    // expectation after this call also shows that one press moves the focus only once.
    void PressOnPage(std::initializer_list<host::PadButton> buttons)
    {
        Press(buttons, [this] { m_page->Update(); });
    }

    std::unique_ptr<utDebugControlPage> m_page;
    utDebugStatic* m_static = nullptr;
    CountingButton* m_a = nullptr;
    CountingButton* m_b = nullptr;
    CountingButton* m_c = nullptr;
};

} // namespace

TEST_F(utDebugControlPageTest, TheDPadWalksTheFocusPastStaticsAndDisabledControlsThroughNone)
{
    StartInput(ovInputCmdMode_ConfigMenu);
    Step(15);
    EXPECT_EQ(m_page->FocusedChild(), nullptr);
    // The walk is a ring with "none" as one of its stops: down goes none, A, C, none, A, and up
    // goes the same way back. The static text and the disabled B are passed over in both
    // directions.
    const struct
    {
        host::PadButton button;
        spSceneNode* focused;
    } steps[] = {
        {host::PadDown, m_a},   {host::PadDown, m_c}, {host::PadDown, nullptr}, {host::PadDown, m_a},
        {host::PadUp, nullptr}, {host::PadUp, m_c},   {host::PadUp, m_a},
    };
    for (const auto& step : steps)
    {
        PressOnPage({step.button});
        EXPECT_EQ(m_page->FocusedChild(), step.focused) << (step.focused ? step.focused->GetName() : "none");
    }
    EXPECT_TRUE(m_a->Focused());
    EXPECT_FALSE(m_c->Focused());

    // The host keys "5" and "8" walk the same way.
    g_hostKeyWentDown = true;
    // The focus is on A at this point and "5" acts as down, so the walk passes B again and ends on
    // C. The fifteen steps don't update the page; the key waits for the single Update after them.
    g_lastKey = '5';
    Step(15);
    m_page->Update();
    EXPECT_EQ(m_page->FocusedChild(), m_c);
}

TEST_F(utDebugControlPageTest, ThePointerTakesTheFocusBackEveryFrameWhileItStaysOverAControl)
{
    StartInput(ovInputCmdMode_ConfigMenu);
    Step(15);
    PointerAt(300, 397);
    ASSERT_TRUE(m_a->IsInRect(utDebugInputManager::MousePosition()));
    Step(1, [this] { m_page->Update(); });
    EXPECT_EQ(m_page->FocusedChild(), m_a);
    // D-pad down moves the focus on, the next frame the pointer takes it back.
    Buttons({host::PadDown}, true);
    Step(1, [this] { m_page->Update(); });
    // The pointer still lies over A in this frame, so within one update the pad's step wins over
    // the pointer.
    EXPECT_EQ(m_page->FocusedChild(), m_c);
    Buttons({host::PadDown}, false);
    Step(1, [this] { m_page->Update(); });
    EXPECT_EQ(m_page->FocusedChild(), m_a);
    // Over the static text (a rectangle too) and off every control.
    PointerAt(300, 10);
    Step(1, [this] { m_page->Update(); });
    // Leaving a control doesn't clear the focus: at y 10 the pointer is below C, whose lower edge
    // is 341, and A keeps it.
    EXPECT_EQ(m_page->FocusedChild(), m_a);
}

TEST_F(utDebugControlPageTest, AButtonClicksOnceOnCrossAndDrawsWithoutItsBorderWhileHeld)
{
    StartInput(ovInputCmdMode_ConfigMenu);
    m_page->FocusOnChild(m_b);
    EXPECT_EQ(m_page->FocusedChild(), nullptr) << "a disabled button takes no focus";
    m_page->FocusOnChild(m_a);
    // The first Take drops whatever was drawn before, so only this Render is counted. The spaces
    // around the colour mean that it matches as a whole field with another one after it.
    const auto whiteRects = [this]
    {
        m_device->Take();
        m_a->Render();
        const std::vector<std::string> log = m_device->Take();
        return std::count_if(log.begin(), log.end(),
                             [](const std::string& line) {
                                 return line.rfind("RenderRect", 0) == 0 &&
                                        line.find(" ffffffff ") != line.npos;
                             });
    };
    EXPECT_GT(whiteRects(), 0) << "focused: a white border";

    Buttons({host::PadCross}, true);
    Step(1, [this] { m_page->Update(); });
    EXPECT_EQ(m_a->m_clicks, 1);
    EXPECT_TRUE(m_a->IsPressed());
    EXPECT_EQ(whiteRects(), 0);
    // Cross stays down for ten more updates: the click belongs to the press going down, while
    // IsPressed follows the button until its release.
    Step(10, [this] { m_page->Update(); });
    EXPECT_EQ(m_a->m_clicks, 1);
    EXPECT_TRUE(m_a->IsPressed());
    Buttons({host::PadCross}, false);
    Step(1, [this] { m_page->Update(); });
    EXPECT_FALSE(m_a->IsPressed());
    EXPECT_EQ(m_a->m_clicks, 1);
    EXPECT_GT(whiteRects(), 0);

    // Outside mode 0 the pad does nothing for the widgets.
    m_manager->SetCommandMode(ovInputCmdMode_InGame);
    Press({host::PadCross}, [this] { m_page->Update(); });
    EXPECT_EQ(m_a->m_clicks, 1);
    // The host: "+" clicks; a host button going up over the focused button clicks.
    g_hostKeyWentDown = true;
    // The manager is still in the in-game mode, so unlike the pad the host's input reaches the
    // widgets whatever the command mode.
    g_lastKey = '+';
    m_page->Update();
    EXPECT_EQ(m_a->m_clicks, 2);
    // Closes the frame of the "+" key before the pointer's turn, as the next count has to grow by
    // the host button alone.
    utDebugInputManager::EndFrameProcessing();
    PointerAt(300, 397);
    g_hostLeftButton.m_wentUp = true;
    m_page->Update();
    EXPECT_EQ(m_a->m_clicks, 3);
}

TEST_F(utDebugControlPageTest, ControlsTellTheirChildrenAndTheirKinds)
{
    // Null stands for "no child": after it comes the first child, before it the last, and past
    // either end the answer is null again. That is what makes the focus walk a ring.
    EXPECT_EQ(m_page->GetChildAfter(nullptr), m_static);
    EXPECT_EQ(m_page->GetChildBefore(nullptr), m_c);
    EXPECT_EQ(m_page->GetChildAfter(m_c), nullptr);
    EXPECT_EQ(m_page->GetChildBefore(m_static), nullptr);
    // B is returned although it is disabled, so these two don't filter; skipping is left to the
    // focus walk.
    EXPECT_EQ(m_page->GetChildBefore(m_c), m_b);
    spSceneNode stranger;
    EXPECT_EQ(m_page->GetChildAfter(&stranger), nullptr);
    EXPECT_EQ(utDebugControl::FromNode(&stranger), nullptr);
    EXPECT_EQ(utDebugControl::FromNode(m_a)->AsButton(), m_a);
    EXPECT_EQ(utDebugControl::FromNode(m_static)->AsButton(), nullptr);
    EXPECT_FALSE(m_static->AcceptFocus());
    EXPECT_STREQ(utDebugControlPage().GetName(), "(unnamed debug control page)");
    // A new page starts hidden, which is why SetUp calls MakeVisible.
    EXPECT_FALSE(utDebugControlPage().IsVisible());
    EXPECT_TRUE(m_a->HasAttribute(utDebugControlPage::c_visibleBits));
    // Strictly inside only.
    EXPECT_FALSE(m_a->IsInRect(mlVector2D(100, 397)));
    // A covers x 100 to 540 and y 387 to 407; this point lies on the top edge and the one before
    // on the left edge, and neither counts as inside.
    EXPECT_FALSE(m_a->IsInRect(mlVector2D(300, 407)));
    EXPECT_TRUE(m_a->IsInRect(mlVector2D(101, 406)));
    const std::string longText(100, 'x');
    utDebugStatic cut(longText.c_str(), spColorWhite, mlVector2D(0, 0));
    EXPECT_EQ(std::string(cut.GetText()), std::string(63, 'x'));
}

TEST_F(utDebugControlPageTest, TheLayoutHelperStepsTwentyThreePixelsALine)
{
    utDebugControlPage page;
    utDebugScreenCreationHelper layout(&page);
    EXPECT_FLOAT_EQ(layout.TopLeft().y, 430.0f);
    EXPECT_FLOAT_EQ(layout.BottomRight().y, 410.0f);
    layout.Static("first");
    ++layout;
    // Two lines down from 430: 430 - 2 * 23 = 384. Static has already moved on by a line itself,
    // and the increment adds the second.
    EXPECT_FLOAT_EQ(layout.TopLeft().y, 384.0f);
    EXPECT_FLOAT_EQ(layout.TopLeft().x, 100.0f);
    EXPECT_FLOAT_EQ(layout.BottomRight().x, 540.0f);
    auto* text = static_cast<utDebugStatic*>(page.GetFirstChild());
    EXPECT_STREQ(text->GetText(), "first");
    EXPECT_FLOAT_EQ(text->GetTopLeft().x, 5.0f);
    // The text is placed at the lower edge of its line, 430 - 20 = 410, not at the top.
    EXPECT_FLOAT_EQ(text->GetTopLeft().y, 410.0f);
}

TEST_F(utDebugControlPageTest, ThePointerIsAnArrowOnlyOnceItHasMoved)
{
    m_device->Take();
    utDebugRenderHelper::RenderMousePointer(utDebugInputManager::MousePosition());
    EXPECT_EQ(g_currentPoint.x, -20.0f);
    // A negative y alone is enough to suppress the arrow. The loop below covers this call and the
    // one before it, as the log isn't taken in between.
    utDebugRenderHelper::RenderMousePointer(mlVector2D(10, -1));
    for (const std::string& line : m_device->Take())
        EXPECT_EQ(line.find("Render"), std::string::npos) << line;
    // The device counts rows down from the top of its 448 lines.
    utDebugRenderHelper::RenderMousePointer(mlVector2D(100, 200));
    const std::vector<std::string> log = m_device->Take();
    // The tip at y 200 is row 448 - 200 = 248. The head's other corners lie 17 rows below it, and
    // 12 right and 12 below; the shaft is two lines whose ends are a pixel apart.
    EXPECT_NE(std::find(log.begin(), log.end(), "RenderTriangle2D 100 248 100 265 112 260 ffffffff"),
              log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "RenderLine2D 100 248 111 272 ffffffff"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "RenderLine2D 100 248 110 273 ffffffff"), log.end());
}

TEST_F(utDebugControlPageTest, AWireBoxHasTheTwelveEdgesOfItsBox)
{
    spSceneNode parent;
    utDebugWireBox box(mlVector3D(0, 0, 0), mlVector3D(1, 2, 3), &parent);
    EXPECT_EQ(box.GetNode()->GetParent(), &parent);
    const spxLineSet& lines = *box.GetLineSet();
    ASSERT_EQ(lines.GetLineCount(), 12);
    float length = 0.0f;
    for (int i = 0; i < 12; ++i)
        length += (lines.GetLine(i).m_end - lines.GetLine(i).m_start).Magnitude();
    // A box has four edges along each axis, so the lengths add up to 4 * 6 = 24 whatever the order
    // or direction of the lines.
    EXPECT_FLOAT_EQ(length, 4 * (1 + 2 + 3));
    EXPECT_EQ(lines.GetColor().g, 1.0f);
    EXPECT_EQ(lines.GetColor().r, 0.0f);

    // Static because the hook's lambda captures nothing and so can't reach an ordinary local.
    static spSceneNode* s_attached = nullptr;
    utDebugWireBox::SetAttachHook([](spSceneNode& node) { s_attached = &node; });
    {
        // Without a parent, the constructor hands the box's node to the hook.
        utDebugWireBox loose(mlVector3D(0, 0, 0), mlVector3D(1, 1, 1), nullptr);
        EXPECT_EQ(s_attached, loose.GetNode());
    }
    // The hook is shared by all wire boxes, so it is taken out again before other tests make
    // theirs.
    utDebugWireBox::SetAttachHook(nullptr);
}
