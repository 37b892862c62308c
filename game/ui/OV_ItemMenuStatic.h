#pragma once
// A menu of large bracketed choices: each a wide bracket with a blue fill (red when unavailable), an
// icon and its text; the current choice pulses between pale blue and white between highlight wings,
// and its help text stands in the screen's status bar. The whole menu slides sideways with the screen.

#include "game/ui/OV_ItemMenu.h"

#include "support/ML_Vector.h"

class spTexture;

// The brackets' offset from the menu's x and from each line's y.
extern const mlVector2D c_ovItemMenuStatic_BracketOffset;

class ovItemMenuStatic : public ovItemMenu
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;

    enum State : uint32_t
    {
        State_Inactive = 0,
        State_Waiting = 1,
        State_Selected = 3,
        State_Cancelled = 4,
    };

    ovItemMenuStatic() = default;
    ~ovItemMenuStatic() override;

    const kswString& GetType() const override { return s_type; }
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : ovItemMenu::AsClass(type);
    }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(ovItemMenu::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && ovItemMenu::serialiseCheck(s);
    }
    // The menu's data, the line gap and a block "Icons" of count + 1 texture names (entry 0 the icon of
    // every unavailable choice). More names are damage: fatal while damage is fatal, else skipped.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;

    // On the first load: the bracket, fill and highlight textures and every icon.
    bool LoadResources() override;
    bool UnloadResources() override;
    // Shows the current help text, text scale 1.3, measures the texts; input is taken from here on.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;
    // While waiting: accept selects an available choice (UI_Select, else UI_Invalid), back cancels
    // (UI_Cancel), up and down move with UI_Navigate, restart the pulse and show the new help text.
    // Then the base response for the choice after the move.
    const char* ProcessInput(qkInput input, qkPlayer player) override;
    void Render() override;

    // True once per accepted choice.
    bool HasSelectionBeenMade() override;
    void UndoSelection() override;
    bool WasCancelPressed() override { return m_state == State_Cancelled; }
    void UndoCancel() override;
    uint32_t GetState() const { return m_state; }
    float GetMaxHalfWidth() const { return m_maxHalfWidth; }
    const kswString& GetIconName(int index) const { return m_iconNames[index]; }

private:
    // The choice's help text, or "STR_Classified" when unavailable.
    const kswString* HelpTextOf(int choice) const override;
    void DeleteIcons();

    uint32_t m_state = State_Inactive;
    float m_lineGap = 0.0f;
    kswString* m_iconNames = nullptr;
    int m_iconCount = 0;
    float* m_halfWidths = nullptr;
    float m_maxHalfWidth = 0.0f;
    spTexture* m_bracketTexture = nullptr;
    spTexture* m_blueFillTexture = nullptr;
    spTexture* m_redFillTexture = nullptr;
    spTexture* m_highlightTexture = nullptr;
    spTexture** m_iconTextures = nullptr;
};
