/*
 * Shows a tree of memory accounts as a scrolling, foldable list and moves a selection through it.
 * Update applies the pad input: it folds first, then recounts the visible rows, then moves the
 * selection, and from that derives the scroll offset. Render walks the same expanded accounts in
 * the same depth-first order, so row numbers found by the tree agree with the rows drawn. The page
 * owns the root, and each account owns those below it; the selected account is a plain pointer
 * into that tree.
 */
#include "game/shell/UT_MemoryNazi.h"

#include "game/shell/UT_DebugControlsDisplay.h"

#include "shell/UT_DebugInputManager.h"

#include "render/device/SP_Immediate.h"
#include "render/device/SP_RenderDevice.h"
#include "render/extras/fonts/SP_FontManager.h"
#include "render/extras/fonts/SP_Text2D.h"

#include "support/KSW_Time.h"

#include <cstdarg>
#include <cstdio>

namespace
{

constexpr int c_printBytes = 1024;
constexpr float c_headerHeight = 22.0f;
constexpr uint32_t c_backdrop = 0xD81C0070u;
constexpr uint32_t c_header = 0xBF000000u;

constexpr spColor c_grey = spColorFromBytes(153, 153, 153);
constexpr spColor c_withinBudget = spColorFromBytes(0, 153, 0);
constexpr spColor c_holdsOverBudget = spColorFromBytes(153, 153, 0);
constexpr spColor c_overBudget = spColorFromBytes(153, 0, 0);

// Falls back to 448 lines when there is no device or it reports no height.
float DisplayHeight()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    const int height = device != nullptr ? device->GetDisplayModeInfo(-1).m_height : 0;
    return static_cast<float>(height > 0 ? height : 448);
}

// A rectangle given from the top-left of the display (y down).
void Rect(float x0, float y0, float x1, float y1, uint32_t colour, float height)
{
    spImmediate::RenderRect(spScreenVertex{x0, height - y0, colour, 0.0f, 0.0f},
                            spScreenVertex{x1, height - y1, colour, 0.0f, 0.0f});
}

} // namespace

utMemTree::utMemTree(const char* name, int32_t bytesUsed, int32_t budget, bool expanded)
    : m_name(name), m_bytesUsed(bytesUsed), m_budget(budget), m_expanded(expanded ? 1 : 0)
{
}

utMemTree::~utMemTree()
{
    utMemTree* child = m_firstChild;
    while (child != nullptr)
    {
        // The sibling is read before the delete, as the link lives in the deleted account. An
        // account deletes its children, not its siblings.
        utMemTree* next = child->m_nextSibling;
        delete child;
        child = next;
    }
}

// Walks the links themselves, so an empty list and a filled one take the same path. The account
// must come from new and belong to no other tree, because this one will delete it.
void utMemTree::AddChild(utMemTree* child)
{
    utMemTree** link = &m_firstChild;
    while (*link != nullptr)
        link = &(*link)->m_nextSibling;
    *link = child;
}

// Summed afresh on each call, so a newly added account counts at once.
int32_t utMemTree::GetBytesUsed() const
{
    int32_t total = m_bytesUsed;
    for (const utMemTree* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
        total += child->GetBytesUsed();
    return total;
}

int32_t utMemTree::GetBudget() const
{
    int32_t total = m_budget;
    for (const utMemTree* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
        total += child->GetBudget();
    return total;
}

// Compares each account's own bytes with its own budget, not the totals, so spare budget elsewhere
// cannot hide an overrun. Use equal to the budget is not over.
bool utMemTree::OverBudget() const
{
    if (m_budget < m_bytesUsed)
        return true;
    for (const utMemTree* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
    {
        if (child->OverBudget())
            return true;
    }
    return false;
}

int32_t utMemTree::GetMaxSelectID() const
{
    int32_t rows = 1;
    if (m_expanded != 0)
    {
        for (const utMemTree* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
            rows += child->GetMaxSelectID();
    }
    return rows;
}

// The id is shared by the whole walk and drops by one per visited row. With an expanded root
// holding folded A and then B, id 3 becomes 2 at the root, 1 at A and 0 at B, which is returned.
utMemTree* utMemTree::FindRow(int32_t& id)
{
    if (--id <= 0)
        return this;
    if (m_expanded == 0)
        return nullptr;
    for (utMemTree* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
    {
        if (utMemTree* found = child->FindRow(id))
            return found;
    }
    return nullptr;
}

// Takes the id by value, so the countdown does not touch the caller's selection.
utMemTree* utMemTree::RecursiveGetSelectID(utMemTree* root, int32_t id)
{
    if (root == nullptr)
        return nullptr;
    return root->FindRow(id);
}

const mlVector2D utMemoryNazi::c_aidTopLeft(16.0f, 180.0f);
const mlVector2D utMemoryNazi::c_aidBottomRight(490.0f, 420.0f);
utMemoryNazi* utMemoryNazi::s_instance = nullptr;

// The initialisers rely on the declaration order of the members: the font comes before the text
// that uses it, and the root before the selection that starts on it.
utMemoryNazi::utMemoryNazi()
    : m_font(spxFontManager::LoadFont(s_fontName)), m_text(new spxText2D(m_font)),
      m_style(new spxText2DStyle), m_root(new utMemTree("/", 0, 0, true)), m_selected(m_root),
      m_repeatTimer(new kswTimeMark)
{
    SetName("The Memory Nazi");
    m_style->SetColor(spColorWhite);
    m_text->SetStyle(*m_style);
    s_instance = this;
}

utMemoryNazi::~utMemoryNazi()
{
    delete m_root;
    delete m_text;
    delete m_style;
    delete m_repeatTimer;
    spxFontManager::UnloadFont(s_fontName);
    if (s_instance == this)
        s_instance = nullptr;
}

void utMemoryNazi::Update()
{
    const utDebugInputManager* input = utDebugControlsDisplay::GetController();
    if (input != nullptr && input->WasPressed(ovInputPart_Cross) && m_selected != nullptr)
    {
        m_selected->SetExpanded(!m_selected->IsExpanded());
        // Restarting the timer here also holds back D-pad movement for the repeat time after a
        // fold.
        m_repeatTimer->Set();
    }
    // Counted after the fold, so the limit for moving down already fits the new list.
    m_visibleRows = 1;
    if (m_root->IsExpanded())
    {
        for (const utMemTree* child = m_root->GetFirstChild(); child != nullptr;
             child = child->GetNextSibling())
            m_visibleRows += child->GetMaxSelectID();
    }
    if (m_repeatTimer->SecondsPast() > c_repeatSeconds && input != nullptr)
    {
        if (input->IsDown(ovInputPart_DPadUp))
        {
            m_repeatTimer->Set();
            // Rows 0 and 1 both mean the root, so the first step down from the initial 0 leaves
            // the root selected; row 2 is its first child.
            m_selection = m_selection > 0 ? m_selection - 1 : 0;
            m_selected = utMemTree::RecursiveGetSelectID(m_root, m_selection);
        }
        else if (input->IsDown(ovInputPart_DPadDown))
        {
            m_repeatTimer->Set();
            m_selection = m_selection < m_visibleRows ? m_selection + 1 : m_visibleRows;
            m_selected = utMemTree::RecursiveGetSelectID(m_root, m_selection);
        }
    }
    // From row 6 on, the list scrolls to keep the selection on the fifth line drawn: at row 6 the
    // offset is 1, which skips only the root.
    m_scrollOffset = m_selection >= 6 ? m_selection - 5 : 0;
    utDebugControlPage::Update();
}

void utMemoryNazi::DrawText(const char* text, const mlVector2D& position, const spColor& colour)
{
    m_style->SetColor(colour);
    m_text->SetStyle(*m_style);
    m_text->RenderImmediate(text, position, 0.0f);
}

void utMemoryNazi::Print(const mlVector2D& position, const spColor& colour, const char* format, ...)
{
    char text[c_printBytes];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    // DrawText wants y up from the bottom, so 198 on a 448-line display becomes 250.
    DrawText(text, mlVector2D(position.x, DisplayHeight() - position.y), colour);
}

void utMemoryNazi::Render()
{
    const float height = DisplayHeight();
    spImmediate::SetTexture(nullptr);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Alpha);
    Rect(c_aidTopLeft.x, c_aidTopLeft.y, c_aidBottomRight.x, c_aidBottomRight.y, c_backdrop, height);
    Rect(c_aidTopLeft.x, c_aidTopLeft.y, c_aidBottomRight.x, c_aidTopLeft.y + c_headerHeight, c_header,
         height);
    Print(mlVector2D(c_aidNameLabel, c_headerY), spColorWhite, "Name");
    Print(mlVector2D(c_aidUsedLabel, c_headerY), spColorWhite, "Used");
    Print(mlVector2D(c_aidBudgetLabel, c_headerY), spColorWhite, "Budget");
    // Both counters restart each frame, since RenderAccount advances them across its whole
    // recursion.
    m_rowCounter = 0;
    m_lineY = c_headerY;
    RenderAccount(m_root, 0.0f);
    utDebugControlPage::Render();
}

bool utMemoryNazi::RenderAccount(utMemTree* account, float indent)
{
    const int32_t used = account->GetBytesUsed();
    const int32_t budget = account->GetBudget();
    const bool selected = account == m_selected;
    const spColor& label = selected ? spColorWhite : c_grey;
    const spColor* usedColour = selected ? &spColorGreen : &c_withinBudget;
    // Totals are compared first. A parent with budget 100 and no use of its own, over a child
    // using 50 of 20, totals 50 of 120: the parent shows yellow and the child red.
    if (budget < used)
        usedColour = selected ? &spColorRed : &c_overBudget;
    else if (account->OverBudget())
        usedColour = selected ? &spColorYellow : &c_holdsOverBudget;

    // Starting at 198 with rows of 18, twelve rows fit, the last at 414; the next would be at 432,
    // past the bottom edge at 420.
    if (m_lineY + c_rowHeight >= c_aidBottomRight.y)
        return false;
    // Rows above the scroll offset are counted but not drawn, and leave the line position where it
    // is.
    if (m_rowCounter >= m_scrollOffset)
    {
        const bool parent = account->GetFirstChild() != nullptr;
        const char* marker = !parent ? "" : account->IsExpanded() ? "-" : "+";
        const float y = m_lineY + c_rowHeight;
        Print(mlVector2D(c_aidNameLabel + indent, y), label, "%s %s", marker, account->GetName().c_str());
        // Brackets mark an account with children, whose figure is a total; the division drops part
        // kilobytes, so 1535 bytes show as 1k.
        Print(mlVector2D(c_aidUsedLabel, y), *usedColour, parent ? "[%dk]" : "%dk", used / 1024);
        Print(mlVector2D(c_aidBudgetLabel, y), label, parent ? "[%dk]" : "%dk", budget / 1024);
        m_lineY += c_rowHeight;
    }
    ++m_rowCounter;
    if (account->IsExpanded())
    {
        for (utMemTree* child = account->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        {
            // A false return passes up through every level, so the walk ends at the first row that
            // does not fit.
            if (!RenderAccount(child, indent + c_indent))
                return false;
        }
    }
    return true;
}
