#pragma once
// The framed menu of the front end's pages: each choice's text inside a bracketed bar (a small bracket
// at each end, a thin line between them, a blue fill, red when the choice is unavailable), a pulsing
// text colour and two highlight marks beside the current choice. The list slides in and out sideways
// with its screen. It records an accepted choice or back for the owning screen to poll.

#include "game/ui/OV_ItemMenu.h"

#include <cstdint>

class spTexture;

// Left edge, centre and right edge of the bars, in screen pixels.
struct ovItemMenuMainPosHorizontal
{
    float m_left;
    float m_centre;
    float m_right;
};

class ovItemMenuMain : public ovItemMenu
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;

    enum Decision : int32_t
    {
        Decision_NotInUse = -1,
        Decision_None = 0,
        Decision_Selected = 1,
        Decision_Cancelled = 2,
    };

    ovItemMenuMain() = default;
    ~ovItemMenuMain() override = default;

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
    // The menu's data, then the line gap.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;

    // On the first load: the bracket, line, highlight and fill textures.
    bool LoadResources() override;
    bool UnloadResources() override;
    // The slide from the screen's transition, a pending recentre, then the menu's update.
    void Update(float dt) override;
    void Render() override;
    // Ignored while a decision waits or the menu is not in use. Accept decides on an available choice
    // (UI_Invalid otherwise), back decides to cancel; up and down move with UI_Navigate, restart the
    // pulse and show the new help text, answering the edge responses at the ends; left and right answer
    // theirs.
    const char* ProcessInput(qkInput input, qkPlayer player) override;
    // Shows the current help text, text scale 0.63, measures the texts; slide 1, no decision.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Active() override;
    void ExecTransition_Inactive() override;

    // True once per accepted choice.
    bool HasSelectionBeenMade() override;
    void UndoSelection() override;
    bool WasCancelPressed() override { return m_decision == Decision_Cancelled; }
    void UndoCancel() override;

    // Measures the choice texts again (at the next update while inactive).
    void RecenterChoiceTexts();
    // One choice's bar and text, moved right by xo.
    void RenderTextWithBorder(int choice, const ovItemMenuMainPosHorizontal& positions, float y, float xo,
                              const spColor& textColour, const spColor& borderColour);

    int32_t GetDecision() const { return m_decision; }
    float GetSlide() const { return m_slide; }
    float GetLineGap() const { return m_lineGap; }
    // The bars' edges and centre for the layout and the measured widths.
    ovItemMenuMainPosHorizontal GetPositions() const;

private:
    int32_t m_decision = Decision_NotInUse;
    float m_lineGap = 0.0f;
    float m_slide = 0.0f;
    spTexture* m_bracketTexture = nullptr;
    spTexture* m_lineTexture = nullptr;
    spTexture* m_highlightTexture = nullptr;
    spTexture* m_blueBracketFillTexture = nullptr;
    spTexture* m_redBracketFillTexture = nullptr;
    spTexture* m_blueLineFillTexture = nullptr;
    spTexture* m_redLineFillTexture = nullptr;
    bool m_recentrePending = false;
};
