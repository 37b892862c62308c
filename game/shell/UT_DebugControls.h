#pragma once
// The debug tools' widget set: controls are scene nodes below a page, pages are children of the
// debug controls display. Focus moves with the pad's D-pad or the host's keys "8" and "5", and the
// host mouse pointer focuses whatever control it is over. Control rectangles are in pixels with y
// growing upwards, 480 at the top of a 480-line screen.

#include "render/scene/SP_SceneNode.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class kswTimeMark;
class utDebugButton;
class utDebugControlPage;
class utDebugControlRect;

class utDebugControl : public spSceneNode
{
    SP_DECLARE_TYPE(utDebugControl)

public:
    // Enabled, drawn (attribute bits 1 and 2 set).
    utDebugControl();
    ~utDebugControl() override;

    // True unless disabled.
    virtual bool AcceptFocus() const { return m_disabled == 0; }
    // With null, the last child; else the child before node, null for the first, a single child or
    // a node that is no child.
    virtual spSceneNode* GetChildBefore(spSceneNode* node) const;
    // With null, the first child; else the child after node, null for the last, a single child or a
    // node that is no child.
    virtual spSceneNode* GetChildAfter(spSceneNode* node) const;
    // Walks from node to the first child that is a control accepting focus; null when the walk runs
    // out or comes back to node.
    virtual spSceneNode* GetFocusableChildBefore(spSceneNode* node) const;
    virtual spSceneNode* GetFocusableChildAfter(spSceneNode* node) const;
    // The focused child; a plain control has none.
    virtual spSceneNode* FocusedChild() const { return nullptr; }

    // The control as one of its kinds, else null.
    virtual utDebugControlRect* AsControlRect() { return nullptr; }
    virtual utDebugButton* AsButton() { return nullptr; }
    virtual utDebugControlPage* AsPage() { return nullptr; }

    // True when the parent is a control whose focused child is this one.
    bool Focused() const;
    void SetDisabled(bool disabled) { m_disabled = disabled ? 1 : 0; }
    bool IsDisabled() const { return m_disabled != 0; }

    // The node as a debug control, or null when it is none (the engine has no run-time casts: every
    // live control is on one list).
    static utDebugControl* FromNode(spSceneNode* node);

    // Links of the list of live controls.
    utDebugControl* m_prev = nullptr;
    utDebugControl* m_next = nullptr;

private:
    using Step = spSceneNode* (utDebugControl::*)(spSceneNode*) const;
    // The walk of the two focusable-child searches, by the step given.
    spSceneNode* GetFocusableChild(spSceneNode* node, Step step) const;

    uint8_t m_disabled = 0;

    static utDebugControl* s_controls;
};

class utDebugControlRect : public utDebugControl
{
    SP_DECLARE_TYPE(utDebugControlRect)

public:
    utDebugControlRect(const mlVector2D& topLeft, const mlVector2D& bottomRight)
        : m_topLeft(topLeft), m_bottomRight(bottomRight)
    {
    }

    virtual void SetTopLeft(const mlVector2D& corner) { m_topLeft = corner; }
    virtual void SetBottomRight(const mlVector2D& corner) { m_bottomRight = corner; }
    const mlVector2D& GetTopLeft() const { return m_topLeft; }
    const mlVector2D& GetBottomRight() const { return m_bottomRight; }
    // Strictly inside: left < x < right and bottom < y < top.
    bool IsInRect(const mlVector2D& point) const;

    utDebugControlRect* AsControlRect() override { return this; }

protected:
    mlVector2D m_topLeft;
    mlVector2D m_bottomRight;
};

class utDebugButton : public utDebugControlRect
{
    SP_DECLARE_TYPE(utDebugButton)

public:
    // The label is the node's name.
    utDebugButton(const char* label, const mlVector2D& topLeft, const mlVector2D& bottomRight);

    // What the button does; nothing here.
    virtual void Click() {}
    // Pressed while focused and Cross, or a host button over it, is held; clicks when Cross goes
    // down, a host button goes up over it or the host key "+" goes down. Nothing while disabled.
    void Update() override;
    // A dark blue capsule, with a white border while focused and not pressed, and the label.
    void Render() override;

    bool IsPressed() const { return m_pressed != 0; }
    void SetPressed(bool pressed) { m_pressed = pressed ? 1 : 0; }
    utDebugButton* AsButton() override { return this; }

private:
    uint8_t m_pressed = 0;
};

class utDebugStatic : public utDebugControlRect
{
    SP_DECLARE_TYPE(utDebugStatic)

public:
    static constexpr int c_textBytes = 64;

    // The text is cut to 63 characters; both corners are the position.
    utDebugStatic(const char* text, const spColor& colour, const mlVector2D& position);

    // Never takes focus from the pad.
    bool AcceptFocus() const override { return false; }
    // The text at (left, top + 2): white when focused, else in its colour.
    void Render() override;

    void SetText(const char* text);
    const char* GetText() const { return m_text; }

private:
    char m_text[c_textBytes] = {};
    spColor m_colour;
};

class utDebugControlPage : public utDebugControl
{
    SP_DECLARE_TYPE(utDebugControlPage)

public:
    // The groups the display's menu filters on.
    enum Group : int32_t
    {
        Group_All = 0,
        Group_Coders = 1,
        Group_Designers = 2,
    };
    // Seconds between steps of a held direction.
    static constexpr float c_repeatSeconds = 0.2f;

    // Named "(unnamed debug control page)", invisible, group 0.
    utDebugControlPage();
    ~utDebugControlPage() override;

    // Sets or clears attribute bits 1 and 2, which the cull traversal and the display require.
    virtual void MakeVisible();
    virtual void MakeInvisible();
    virtual void OnFocusGained() {}
    virtual void OnFocusLost() {}
    virtual void InitialiseData() {}
    // Focuses node when it is a control accepting focus; every child button's pressed flag is cleared.
    virtual void FocusOnChild(spSceneNode* node);

    spSceneNode* FocusedChild() const override { return m_focusedChild; }
    utDebugControlPage* AsPage() override { return this; }

    // The pointer focuses the control under it; D-pad down / up (or host keys "5" / "8") walk the
    // focus, every 0.2 s at most; otherwise only the focused control is updated.
    void Update() override;
    // The page's name at cell (1, 29) in grey, then the children.
    void Render() override;

    bool IsVisible() const { return HasAttribute(c_visibleBits); }
    Group GetGroup() const { return m_group; }
    void SetGroup(Group group) { m_group = group; }

    static constexpr uint32_t c_visibleBits = 0x3;

private:
    spSceneNode* m_focusedChild = nullptr;
    kswTimeMark* m_repeatTimer;
    Group m_group = Group_All;
};

// A layout cursor for building a page: rows of controls from x 100 to 540, 20 pixels high and 3
// apart, from 50 pixels below the top; static texts at x 5.
class utDebugScreenCreationHelper
{
public:
    // Attaches the parent as the last page of the debug controls display (when there is one).
    explicit utDebugScreenCreationHelper(spSceneNode* parent);

    // Attaches node as the parent's last child.
    void AddChild(spSceneNode* node);
    mlVector2D TopLeft() const { return mlVector2D(m_left, 480.0f - m_lineTop); }
    mlVector2D BottomRight() const { return mlVector2D(m_right, 480.0f - (m_lineTop + m_lineHeight)); }
    // The next line.
    utDebugScreenCreationHelper& operator++()
    {
        BlankLine();
        return *this;
    }
    void BlankLine() { m_lineTop += m_lineHeight + m_lineGap; }
    // A white static text at the line, then the next line.
    void Static(const char* text);

private:
    spSceneNode* m_parent;
    float m_left = 100.0f;
    float m_right = 540.0f;
    float m_lineTop = 50.0f;
    float m_lineHeight = 20.0f;
    float m_lineGap = 3.0f;
    float m_staticX = 5.0f;
};

// Draws a half disc of the colour one pixel row at a time, from first.y up to second.y: the flat side
// at second.x, the tip at first.x.
void ovRenderHalfCircle(const mlVector2D& first, const mlVector2D& second, const spColor& colour);
