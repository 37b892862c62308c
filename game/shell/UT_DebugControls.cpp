/*
 * Builds debug pages out of scene nodes that take focus, read input and draw themselves with
 * immediate-mode rectangles and the display's shared text object. A page's Update() settles the
 * focus first, from the pointer and then from a step up or down; without a step it hands the frame
 * to the focused child. Each control's constructor and destructor maintain the list of live
 * controls that FromNode() searches, and the focus walks, Focused() and the page's loops rely on
 * that list to tell controls from other nodes.
 */
#include "game/shell/UT_DebugControls.h"

#include "game/shell/UT_DebugControlsDisplay.h"
#include "game/shell/UT_DebugText.h"

#include "shell/OV_InputManager.h"
#include "shell/UT_DebugInputManager.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_Immediate.h"
#include "render/extras/fonts/SP_Text2D.h"

#include "support/KSW_LinkList.h"
#include "support/KSW_Time.h"

#include <cmath>
#include <cstdio>

namespace
{

// Commands of the primary player the page reads.
constexpr ovInputCmd c_commandUp = 6;
constexpr ovInputCmd c_commandDown = 7;

constexpr spColor c_buttonBlue(0.0f, 0.0f, 0.5f, 1.0f);

bool CommandWentDown(ovInputCmd command)
{
    const ovInputManager* manager = ovInputManager::GetInstance();
    return manager != nullptr && manager->WasPressed(-1, command);
}

spScreenVertex Vertex(float x, float y, uint32_t colour)
{
    return spScreenVertex{x, y, colour, 0.0f, 0.0f};
}

// A capsule filling the rectangle: a middle rectangle between two half discs as wide as half its
// height.
void RenderCapsule(const mlVector2D& topLeft, const mlVector2D& bottomRight, const spColor& colour)
{
    const float top = topLeft.y;
    const float bottom = bottomRight.y;
    // For a button 440 wide and 20 high the radius is 10: the middle part runs from left + 10 to
    // right - 10 and each half disc fills the 10 pixels outside it.
    const float radius = (top - bottom) * 0.5f;
    const uint32_t packed = spColorToPacked(colour);
    spImmediate::RenderRect(Vertex(topLeft.x + radius, top, packed),
                            Vertex(bottomRight.x - radius, bottom, packed));
    ovRenderHalfCircle(mlVector2D(topLeft.x, bottom), mlVector2D(topLeft.x + radius, top), colour);
    ovRenderHalfCircle(mlVector2D(bottomRight.x, bottom), mlVector2D(bottomRight.x - radius, top), colour);
}

// Draws text in the colour with the display's text object at a pixel position (y up).
void DrawText(const char* text, const mlVector2D& position, const spColor& colour)
{
    utDebugControlsDisplay* display = utDebugControlsDisplay::GetInstance();
    spxText2D* object = display != nullptr ? display->GetText() : nullptr;
    if (object == nullptr)
        return;
    // The text object is shared by the whole display, so its style is copied before the colour
    // changes and put back after drawing; otherwise the next text would inherit this colour.
    const spxText2DStyle saved = object->GetStyle();
    spxText2DStyle style = saved;
    style.SetColor(colour);
    object->SetStyle(style);
    object->RenderImmediate(text, position, 0.0f);
    object->SetStyle(saved);
}

} // namespace

void ovRenderHalfCircle(const mlVector2D& first, const mlVector2D& second, const spColor& colour)
{
    const float span = second.y - first.y;
    if (!(span > 0.0f))
        return;
    const uint32_t packed = spColorToPacked(colour);
    for (float y = first.y; y < second.y; y += 1.0f)
    {
        // t runs from -1 at the bottom row towards 1 at the top, and the reach is half the
        // circle's chord there. With a span of 20 and a radius of 10, row 0 gives reach 0, row 10
        // gives t = 0 and reach 10, row 19 gives t = 0.9 and about 4.4. The clamp keeps a rounding
        // error from making the square root's argument negative.
        const float t = 2.0f * (y - first.y) / span - 1.0f;
        const float reach = (first.x - second.x) * std::sqrt(std::fmax(0.0f, 1.0f - t * t));
        spImmediate::RenderRect(Vertex(second.x, y, packed), Vertex(second.x + reach, y + 1.0f, packed));
    }
}

utDebugControl* utDebugControl::s_controls = nullptr;

utDebugControl::utDebugControl()
{
    SetAttribute(utDebugControlPage::c_visibleBits, true);
    kswLinkListAdd(s_controls, this);
}

utDebugControl::~utDebugControl()
{
    kswLinkListRemove(s_controls, this);
}

// Compares addresses only and never reads through node, so a node of another kind may be passed;
// the cost is a walk over the live controls.
utDebugControl* utDebugControl::FromNode(spSceneNode* node)
{
    if (node == nullptr)
        return nullptr;
    for (utDebugControl* control = s_controls; control != nullptr; control = control->m_next)
        if (static_cast<spSceneNode*>(control) == node)
            return control;
    return nullptr;
}

spSceneNode* utDebugControl::GetChildAfter(spSceneNode* node) const
{
    if (node == nullptr)
        return GetFirstChild();
    if (node->GetParent() != this || GetFirstChild()->GetNextSibling() == nullptr)
        return nullptr;
    return node->GetNextSibling();
}

spSceneNode* utDebugControl::GetChildBefore(spSceneNode* node) const
{
    spSceneNode* child = GetFirstChild();
    if (node == nullptr)
    {
        while (child != nullptr && child->GetNextSibling() != nullptr)
            child = child->GetNextSibling();
        return child;
    }
    if (node->GetParent() != this || child == node)
        return nullptr;
    while (child != nullptr && child->GetNextSibling() != node)
        child = child->GetNextSibling();
    return child;
}

// step points to a virtual member, so a subclass that overrides GetChildAfter() or
// GetChildBefore() changes this search too. A null node starts the walk at one end of the child
// list. With children A, a static text and B, the search after A skips the static and gives B, and
// the search after B gives null.
spSceneNode* utDebugControl::GetFocusableChild(spSceneNode* node, Step step) const
{
    for (spSceneNode* child = (this->*step)(node); child != nullptr && child != node;
         child = (this->*step)(child))
    {
        const utDebugControl* control = FromNode(child);
        if (control != nullptr && control->AcceptFocus())
            return child;
    }
    return nullptr;
}

spSceneNode* utDebugControl::GetFocusableChildAfter(spSceneNode* node) const
{
    return GetFocusableChild(node, &utDebugControl::GetChildAfter);
}

spSceneNode* utDebugControl::GetFocusableChildBefore(spSceneNode* node) const
{
    return GetFocusableChild(node, &utDebugControl::GetChildBefore);
}

bool utDebugControl::Focused() const
{
    const utDebugControl* parent = FromNode(GetParent());
    return parent != nullptr && parent->FocusedChild() == this;
}

bool utDebugControlRect::IsInRect(const mlVector2D& point) const
{
    // The strict comparisons mean that a rectangle without area holds no point, so a static text,
    // whose corners coincide, is not focused by the pointer.
    return m_topLeft.x < point.x && point.x < m_bottomRight.x && m_bottomRight.y < point.y &&
           point.y < m_topLeft.y;
}

utDebugButton::utDebugButton(const char* label, const mlVector2D& topLeft, const mlVector2D& bottomRight)
    : utDebugControlRect(topLeft, bottomRight)
{
    SetName(label);
}

void utDebugButton::Update()
{
    if (IsDisabled())
        return;
    const utDebugInputManager* input = utDebugControlsDisplay::GetController();
    const bool inside = IsInRect(utDebugInputManager::MousePosition());
    const bool crossHeld = input != nullptr && input->IsDown(ovInputPart_Cross);
    const bool hostHeld =
        utDebugInputManager::LeftMouseCurrentlyPressed() || utDebugInputManager::RightMouseCurrentlyPressed();
    SetPressed(Focused() && (crossHeld || (inside && hostHeld)));
    const bool hostUp = utDebugInputManager::LeftMouseWentUp() || utDebugInputManager::RightMouseWentUp();
    // The click needs no focus test of its own because the page passes Update() to its focused
    // child only. Click() is the last call, so nothing here touches the button after an override
    // has run.
    if ((input != nullptr && input->WasPressed(ovInputPart_Cross)) || (inside && hostUp) ||
        utDebugInputManager::HostKey('+'))
        Click();
}

void utDebugButton::Render()
{
    if (IsDisabled())
        return;
    spImmediate::SetTexture(nullptr);
    if (Focused() && !IsPressed())
    {
        // The border is what a blue capsule, inset by 2 pixels on each side, leaves uncovered of
        // the white one, so the white one must be drawn first.
        RenderCapsule(m_topLeft, m_bottomRight, spColorWhite);
        // The inset follows the corners' order: towards the middle when top-left is above and left.
        const float dx = m_topLeft.x <= m_bottomRight.x ? 2.0f : -2.0f;
        const float dy = m_topLeft.y >= m_bottomRight.y ? 2.0f : -2.0f;
        RenderCapsule(mlVector2D(m_topLeft.x + dx, m_topLeft.y - dy),
                      mlVector2D(m_bottomRight.x - dx, m_bottomRight.y + dy), c_buttonBlue);
    }
    else
        RenderCapsule(m_topLeft, m_bottomRight, c_buttonBlue);

    utDebugControlsDisplay* display = utDebugControlsDisplay::GetInstance();
    if (display == nullptr || display->GetText() == nullptr)
        return;
    const float textWidth = display->GetText()->GetLength(GetName());
    // Centres the label and drops the fraction so that it starts on a whole pixel: a text 41 wide
    // in a button from 100 to 540 gives 299.5, drawn at 299.
    const float x = std::floor(m_topLeft.x + ((m_bottomRight.x - m_topLeft.x) - textWidth) * 0.5f);
    const float lower = m_topLeft.y < m_bottomRight.y ? m_topLeft.y : m_bottomRight.y;
    DrawText(GetName(), mlVector2D(x, lower + 4.0f), spColorWhite);
}

utDebugStatic::utDebugStatic(const char* text, const spColor& colour, const mlVector2D& position)
    : utDebugControlRect(position, position), m_colour(colour)
{
    SetText(text);
}

void utDebugStatic::SetText(const char* text)
{
    std::snprintf(m_text, sizeof(m_text), "%s", text != nullptr ? text : "");
}

void utDebugStatic::Render()
{
    DrawText(m_text, mlVector2D(m_topLeft.x, m_topLeft.y + 2.0f), Focused() ? spColorWhite : m_colour);
}

utDebugControlPage::utDebugControlPage() : m_repeatTimer(new kswTimeMark)
{
    SetName("(unnamed debug control page)");
    // The base constructor has just made the control visible; a page has to stay hidden until it
    // is shown, so the bits are cleared again.
    SetAttribute(c_visibleBits, false);
}

utDebugControlPage::~utDebugControlPage()
{
    delete m_repeatTimer;
}

void utDebugControlPage::MakeVisible()
{
    SetAttribute(c_visibleBits, true);
}

void utDebugControlPage::MakeInvisible()
{
    SetAttribute(c_visibleBits, false);
}

void utDebugControlPage::FocusOnChild(spSceneNode* node)
{
    const utDebugControl* control = FromNode(node);
    if (control == nullptr || !control->AcceptFocus())
        return;
    m_focusedChild = nullptr;
    for (spSceneNode* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        utDebugControl* childControl = FromNode(child);
        if (utDebugButton* button = childControl != nullptr ? childControl->AsButton() : nullptr)
            button->SetPressed(false);
    }
    m_focusedChild = node;
}

void utDebugControlPage::Update()
{
    const bool repeat = m_repeatTimer->SecondsPast() > c_repeatSeconds;
    const bool up = CommandWentDown(c_commandUp) || utDebugInputManager::HostKey('8');
    const bool down = CommandWentDown(c_commandDown) || utDebugInputManager::HostKey('5');

    const mlVector2D mouse = utDebugInputManager::MousePosition();
    for (spSceneNode* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        utDebugControl* control = FromNode(child);
        const utDebugControlRect* rect = control != nullptr ? control->AsControlRect() : nullptr;
        // The pointer is applied on each update and before the steps, so a step starts from the
        // control under it, and while it rests there the focus returns to that control on the next
        // update.
        if (rect != nullptr && rect->IsInRect(mouse))
        {
            m_focusedChild = child;
            break;
        }
    }

    // A step past the last focusable child leaves no focus, and the next step down starts again at
    // the first. The return keeps the control that just gained the focus from handling the same
    // frame's input.
    if (down && repeat)
    {
        m_focusedChild = GetFocusableChildAfter(m_focusedChild);
        m_repeatTimer->Set();
        return;
    }
    if (up && repeat)
    {
        m_focusedChild = GetFocusableChildBefore(m_focusedChild);
        m_repeatTimer->Set();
        return;
    }
    if (m_focusedChild != nullptr)
        m_focusedChild->Update();
}

void utDebugControlPage::Render()
{
    if (GetName()[0] != '\0')
    {
        if (utDebugText* text = utDebugText::GetInstance())
            text->Print(1, 29, spColor(0.5f, 0.5f, 0.5f, 1.0f), "%s", GetName());
    }
    for (spSceneNode* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        child->Render();
}

utDebugScreenCreationHelper::utDebugScreenCreationHelper(spSceneNode* parent) : m_parent(parent)
{
    if (utDebugControlsDisplay* display = utDebugControlsDisplay::GetInstance();
        display != nullptr && parent != nullptr)
        parent->SetParent(display, spSceneNode::c_last);
}

void utDebugScreenCreationHelper::AddChild(spSceneNode* node)
{
    if (node != nullptr && m_parent != nullptr)
        node->SetParent(m_parent, spSceneNode::c_last);
}

void utDebugScreenCreationHelper::Static(const char* text)
{
    // The first line gives y = 480 - (50 + 20) = 410, which utDebugStatic draws at 412; the line
    // after it is 23 pixels lower, at 387.
    AddChild(
        new utDebugStatic(text, spColorWhite, mlVector2D(m_staticX, 480.0f - (m_lineTop + m_lineHeight))));
    BlankLine();
}
