#pragma once
// A menu whose choices turn like a drum: the current choice on a fixed line, a few choices above and
// below it inside a clipping window, fading towards its edges; up and down roll the list by one line in
// a quarter second, wrapping round. Each visible choice is a bracketed bar; arrows mark the window's
// top and bottom and two marks frame the current line. It records an accepted choice or back for its
// screen and slides sideways with the screen.
//
// A label: one string-table text on a box of a left cap, a middle stretched to the text and a right
// cap, placed left, centred or right of a point; it slides sideways with its screen.

#include "game/ui/OV_ItemMenu.h"

#include "ui/OV_UITextControl.h"
#include "ui/QK_Item.h"

#include "render/device/SP_RenderDevice.h"

#include <cstdint>

class spTexture;
class spxFont;

class ovItemMenuScrolling : public ovItemMenu
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;
    static constexpr float c_rollSeconds = 0.25f;
    static constexpr float c_textScale = 0.63f;
    // More lines above or below than this is damaged data.
    static constexpr float c_maxLines = 32.0f;

    enum State : int32_t
    {
        State_NotInUse = 0,
        State_Waiting = 2,
        State_Rolling = 3,
        State_Selected = 4,
        State_Cancelled = 5,
    };

    ovItemMenuScrolling() = default;
    ~ovItemMenuScrolling() override;

    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(ovItemMenu::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && ovItemMenu::serialiseCheck(s);
    }
    // The menu's data, the lines above and below, then the line gap. More than c_maxLines above or below
    // (or not a number) is fatal naming the item while damage is fatal, else none.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;
    // On the first load: the bracket, line, arrow, highlight and fill textures.
    bool LoadResources() override;
    bool UnloadResources() override;
    // The slide from the screen's transition; a roll ends once a quarter second has passed.
    void Update(float dt) override;
    void Render() override;
    // Waiting: up and down roll with UI_Navigate, accept and back decide. Rolling: accept jumps to the
    // target and decides, back decides. The menu's edge responses answer in every state. Without
    // choices nothing is taken.
    const char* ProcessInput(qkInput input, qkPlayer player) override;
    // Lays out the bars, the slots, the window and its arrows; waits for input.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Active() override;
    void ExecTransition_Inactive() override;
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : ovItemMenu::AsClass(type);
    }

    // True once per accepted choice.
    bool HasSelectionBeenMade() override;
    void UndoSelection() override;
    bool WasCancelPressed() override { return m_state == State_Cancelled; }
    void UndoCancel() override;

    // The choice in each slot, top first, the current one in slot ceil(lines above) + 1; slots below
    // it stay empty (-1) when lines below is not above 0, all of them without choices.
    void MakeChoiceList();
    // One choice's bar and text at the (floored) position, the bar moved right by o.
    void RenderTextWithBorder(int choice, mlVector2D position, float o, const spColor& textColour,
                              const spColor& borderColour);

    int32_t GetState() const { return m_state; }
    int32_t GetTarget() const { return m_target; }
    float GetRollTime() const { return m_rollTime; }
    float GetSlide() const { return m_slide; }
    int32_t GetSlotCount() const { return m_slotCount; }
    int32_t GetSlot(int index) const { return m_slots[index]; }
    float GetWindowTop() const { return m_windowTop; }
    float GetWindowBottom() const { return m_windowBottom; }
    float GetCentreLine() const { return m_centreLine; }
    float GetBarWidth() const { return m_barWidth; }
    const spDeviceViewport& GetWindowViewport() const { return m_windowViewport; }

private:
    void StartRoll(int target);
    // Whether the roll goes to the choice before the current one.
    bool RollsBackwards() const;
    void DeleteArrays();

    int32_t m_state = State_NotInUse;
    float m_linesAbove = 0.0f;
    float m_linesBelow = 0.0f;
    int32_t m_slotCount = 0;
    float m_lineGap = 0.0f;
    float m_centreLine = 0.0f;
    float m_windowTop = 0.0f;
    float m_windowBottom = 0.0f;
    float m_rollTime = 0.0f;
    float m_slide = 0.0f;
    int32_t m_target = -1;
    spTexture* m_bracketTexture = nullptr;
    spTexture* m_lineTexture = nullptr;
    spTexture* m_arrowTexture = nullptr;
    spTexture* m_highlightTexture = nullptr;
    spTexture* m_blueBracketFillTexture = nullptr;
    spTexture* m_redBracketFillTexture = nullptr;
    spTexture* m_blueLineFillTexture = nullptr;
    spTexture* m_redLineFillTexture = nullptr;
    float m_barWidth = 0.0f;
    float* m_textWidths = nullptr;
    float* m_textOffsets = nullptr;
    int32_t* m_slots = nullptr;
    spDeviceViewport m_windowViewport;
    float m_upArrow[4] = {};
    float m_downArrow[4] = {};
};

// A piece of the label's box: its size and its left x and centre y.
struct ovItemLabelPiece
{
    mlVector2D m_size{0.0f, 0.0f};
    mlVector2D m_position{0.0f, 0.0f};
};

// The label's justification words in the data.
extern const char* const c_ovItemLabel_JustificationString[3];

class ovItemLabel : public qkItem
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;
    static constexpr float c_middlePadding = 40.0f;

    ovItemLabel() = default;
    ~ovItemLabel() override;

    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItem::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItem::serialiseCheck(s);
    }
    // The flags, the text label, the anchor, the justification ("Left", "Centre" or "Right" in text,
    // else fatal while damage is fatal) and the scale.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;
    // Replaces the text and fits the middle piece to it; only while the resources are loaded.
    void SetText(const kswString& text) override;
    // On the first load: the font, a started text control, the text and the box texture, laid out.
    bool LoadResources() override;
    bool UnloadResources() override;
    // The slide from the screen's transition.
    void Update(float dt) override;
    void Render() override;
    void ExecTransition_MoveIn() override;
    void ExecTransition_Active() override { m_slide = 0.0f; }
    void ExecTransition_Inactive() override;
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : qkItem::AsClass(type);
    }

    // Places the pieces round the anchor by the justification, and the text in the middle one.
    void CalculateJustifiedPositions();

    const ovItemLabelPiece& GetPiece(int index) const { return m_pieces[index]; }
    const mlVector2D& GetTextPosition() const { return m_textPosition; }
    float GetSlide() const { return m_slide; }

private:
    float TextWidth();

    kswString m_textLabel;
    mlVector2D m_position{0.0f, 0.0f};
    int32_t m_justification = -1;
    float m_scale = 0.0f;
    kswString* m_text = nullptr;
    spxFont* m_font = nullptr;
    ovUITextControl* m_textControl = nullptr;
    spTexture* m_boxTexture = nullptr;
    // Left cap, middle, right cap.
    ovItemLabelPiece m_pieces[3];
    mlVector2D m_textPosition{0.0f, 0.0f};
    float m_slide = 0.0f;
};
