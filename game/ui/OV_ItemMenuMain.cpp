/*
 * Draws a vertical list of framed choices and turns player input into one pending decision for the
 * owning screen. ProcessInput moves the current choice or stores the decision in m_decision, and
 * further input is refused until that is read or undone. ExecTransition_MoveIn has to run before
 * drawing, since it loads the textures and measures the texts from which GetPositions lays out the
 * bars. Update turns the transition into m_slide, which Render multiplies by the screen width to
 * shift the bars sideways.
 */
#include "game/ui/OV_ItemMenuMain.h"

#include "game/materials/OV_RenderStateManager.h"
#include "game/ui/OV_ItemOption.h"
#include "game/ui/OV_ItemStatusBar.h"
#include "game/ui/OV_UIItemSupport.h"

#include "ui/OV_UISystem.h"

#include "render/device/SP_Immediate.h"

#include "files/HR_Serialiser.h"

#include <cmath>

// AsClass compares the address of this object and not its text, so a separate string with the same
// characters does not match.
const kswString ovItemMenuMain::s_type = "OVItemMenuMain";

namespace
{

constexpr const char* c_mainBracketTexture = "/userinterface/menus/brack_sml";
constexpr const char* c_mainLineTexture = "/userinterface/statusbar/but_line_sml_vline";
constexpr const char* c_mainHighlightTexture = "/userinterface/menus/smlhilite";
constexpr const char* c_mainBlueBracketFillTexture = "/userinterface/menus/brack_sml_fill_blu";
constexpr const char* c_mainRedBracketFillTexture = "/userinterface/menus/brack_sml_fill_red";
constexpr const char* c_mainBlueLineFillTexture = "/userinterface/menus/but_line_sml_fill_blu";
constexpr const char* c_mainRedLineFillTexture = "/userinterface/menus/but_line_sml_fill_red";
// The highlight marks stand this far from the bars' ends, and option items this far inside them.
constexpr float c_mainMarkGap = 20.0f;

} // namespace

hrSerialiser& ovItemMenuMain::serialiseData(hrSerialiser& ser)
{
    ovItemMenu::serialiseData(ser);
    ser.Serialise(m_lineGap);
    if (!ser.Input())
        ser.TextNewLine();
    return ser;
}

bool ovItemMenuMain::LoadResources()
{
    // The base class reports whether this is the first load; on a repeated call the texture
    // pointers are left as they are.
    const bool first = ovItemMenu::LoadResources();
    if (first)
    {
        m_bracketTexture = ovUIItem::Texture(*this, c_mainBracketTexture, true);
        m_lineTexture = ovUIItem::Texture(*this, c_mainLineTexture, false);
        m_highlightTexture = ovUIItem::Texture(*this, c_mainHighlightTexture, true);
        m_blueBracketFillTexture = ovUIItem::Texture(*this, c_mainBlueBracketFillTexture, false);
        m_redBracketFillTexture = ovUIItem::Texture(*this, c_mainRedBracketFillTexture, false);
        m_blueLineFillTexture = ovUIItem::Texture(*this, c_mainBlueLineFillTexture, false);
        m_redLineFillTexture = ovUIItem::Texture(*this, c_mainRedLineFillTexture, false);
    }
    return first;
}

bool ovItemMenuMain::UnloadResources()
{
    const bool last = ovItemMenu::UnloadResources();
    if (last)
    {
        m_bracketTexture = nullptr;
        m_lineTexture = nullptr;
        m_highlightTexture = nullptr;
        m_blueBracketFillTexture = nullptr;
        m_redBracketFillTexture = nullptr;
        m_blueLineFillTexture = nullptr;
        m_redLineFillTexture = nullptr;
    }
    return last;
}

void ovItemMenuMain::ExecTransition_MoveIn()
{
    LoadResources();
    ovItemMenu::ExecTransition_MoveIn();
    if (IsFocused())
        ShowHelp();
    // The scale is set before CalculateOptionLengths measures, so that the widths belong to the
    // size at which the texts are drawn.
    m_textControl.SetScale(0.63f);
    CalculateOptionLengths();
    m_slide = 1.0f;
    m_decision = Decision_None;
    // The texts have just been measured, so an earlier request is already met.
    m_recentrePending = false;
}

void ovItemMenuMain::ExecTransition_Active()
{
    m_slide = 0.0f;
    ovItemMenu::ExecTransition_Active();
}

void ovItemMenuMain::ExecTransition_Inactive()
{
    UnloadResources();
    // ProcessInput ignores its input for any decision other than Decision_None, so a hidden menu
    // cannot move or decide.
    m_decision = Decision_NotInUse;
    ovItemMenu::ExecTransition_Inactive();
}

// Reading clears the decision, which also opens the menu to input again. A cancel works
// differently: WasCancelPressed leaves it in place until UndoCancel.
bool ovItemMenuMain::HasSelectionBeenMade()
{
    if (m_decision != Decision_Selected)
        return false;
    m_decision = Decision_None;
    return true;
}

void ovItemMenuMain::UndoSelection()
{
    if (m_decision == Decision_Selected)
        m_decision = Decision_None;
}

void ovItemMenuMain::UndoCancel()
{
    if (m_decision == Decision_Cancelled)
        m_decision = Decision_None;
}

void ovItemMenuMain::RecenterChoiceTexts()
{
    if (GetTransition() == qkTransition_Inactive)
        m_recentrePending = true;
    else
        CalculateOptionLengths();
}

const char* ovItemMenuMain::ProcessInput(qkInput input, qkPlayer)
{
    // The range test also protects the m_available lookup below, and with no choices it stops back
    // as well as accept.
    if (m_decision != Decision_None || m_currentChoice < 0 || m_currentChoice >= m_choiceCount)
        return nullptr;
    switch (input)
    {
    case qkInput_Accept:
        if (m_available[m_currentChoice])
            m_decision = Decision_Selected;
        else
            ovUIItem::PlaySound(ovSoundList::UI_Invalid);
        return nullptr;
    case qkInput_Back:
        m_decision = Decision_Cancelled;
        return nullptr;
    case qkInput_Up:
    case qkInput_Down:
    {
        const bool up = input == qkInput_Up;
        const int next = m_currentChoice + (up ? -1 : 1);
        // Moves do not wrap. With three choices, down from index 2 gives next = 3, so
        // m_downResponse is returned and the choice, the pulse and the help text stay as they
        // were.
        if (next < 0 || next >= m_choiceCount)
            return up ? m_upResponse : m_downResponse;
        ovUIItem::PlaySound(ovSoundList::UI_Navigate);
        m_currentChoice = next;
        RestartFlashSequence();
        ShowHelp();
        return nullptr;
    }
    case qkInput_Left:
        return m_leftResponse;
    case qkInput_Right:
        return m_rightResponse;
    default:
        return nullptr;
    }
}

void ovItemMenuMain::Update(float dt)
{
    // A fraction of 0.25 while moving in forwards gives a slide of 0.75, and a fraction of 1 gives
    // 0. Moving out uses the opposite sign, so in the same direction the list leaves on the side
    // away from the one it entered by. In other transitions m_slide keeps its value.
    const float f = ovUIItem::Fraction(*this);
    const bool forwards = ovUIItem::Forwards();
    if (GetTransition() == qkTransition_MoveIn)
        m_slide = forwards ? 1.0f - f : -(1.0f - f);
    else if (GetTransition() == qkTransition_MoveOut)
        m_slide = forwards ? -(1.0f - f) : 1.0f - f;
    if (m_recentrePending)
    {
        // The flag is cleared before the call because RecenterChoiceTexts sets it again if the
        // menu is still inactive; the request then waits for the next Update.
        m_recentrePending = false;
        RecenterChoiceTexts();
    }
    ovItemMenu::Update(dt);
}

ovItemMenuMainPosHorizontal ovItemMenuMain::GetPositions() const
{
    const float x = m_x;
    const float r = m_optionRight;
    const float cw = m_commonWidth;
    ovItemMenuMainPosHorizontal positions{};
    // A negative m_x asks for a list centred on the screen, and a negative m_optionRight for bars
    // as wide as m_commonWidth. With a common width of 200, x = 100 and no right edge give 100,
    // 200 and 300; with x = -1 on a screen 640 wide the edges are 220 and 420 around 320.
    positions.m_centre = x < 0.0f ? m_screenWidth / 2.0f : r < 0.0f ? x + cw / 2.0f : x + (r - x) / 2.0f;
    positions.m_left = x < 0.0f ? positions.m_centre - cw / 2.0f : x;
    positions.m_right = r < 0.0f ? positions.m_left + cw : r;
    return positions;
}

void ovItemMenuMain::Render()
{
    const float screenWidth = m_screenWidth;
    const float h = m_textControl.GetHeightInPixels();
    const float hw = ovUIItem::Width(m_highlightTexture);
    const float hh = ovUIItem::Height(m_highlightTexture) / 2.0f;
    const float step = m_lineGap + h;
    const ovItemMenuMainPosHorizontal positions = GetPositions();
    const float left = positions.m_left;
    const float right = positions.m_right;
    float y = m_y;
    for (int i = 0; i < m_choiceCount; ++i)
    {
        spColor colour = g_colourPaleBlue;
        if (i == m_currentChoice && IsFocused())
        {
            ColourInterpolate(g_colourPaleBlue, g_colourWhite, m_flashValue, colour);
            colour.a = 1.0f;
            // The marks are drawn without the slide offset, so they wait for the active
            // transition, where m_slide is 0.
            if (GetTransition() == qkTransition_Active)
            {
                spImmediate::SetTexture(m_highlightTexture);
                spImmediate::SetBlendMode(spImmediate::BlendMode_Alpha);
                ovUISystem::RenderImageWithColour(left - c_mainMarkGap - hw, y + 7.0f + hh,
                                                  left - c_mainMarkGap, y + 7.0f - hh, g_colourLime, 0.0f,
                                                  0.0f, 1.0f, 1.0f);
                // Both pairs of corners are swapped against the left mark, which turns the image
                // by half a turn.
                ovUISystem::RenderImageWithColour(right + c_mainMarkGap + hw, y + 7.0f - hh,
                                                  right + c_mainMarkGap, y + 7.0f + hh, g_colourLime, 0.0f,
                                                  0.0f, 1.0f, 1.0f);
            }
        }
        const float xo = std::floor(m_slide * screenWidth);
        if (!m_available[i])
            colour = g_colourRed;
        RenderTextWithBorder(i, positions, y, xo, colour, colour);
        if (ovItemOption* option = m_optionItems[i])
        {
            option->SetColour(colour);
            option->SetPosBottomRightCorner(right - c_mainMarkGap + xo, y);
        }
        y -= step;
    }
    // The option items come after the whole list, so that no bar is drawn over them.
    for (int i = 0; i < m_choiceCount; ++i)
        if (m_optionItems[i] != nullptr)
            m_optionItems[i]->Render();
}

void ovItemMenuMain::RenderTextWithBorder(int choice, const ovItemMenuMainPosHorizontal& positions, float y,
                                          float xo, const spColor& textColour, const spColor& borderColour)
{
    const float bw = ovUIItem::Width(m_bracketTexture);
    const float bh = ovUIItem::Height(m_bracketTexture) / 2.0f;
    const float w = GetChoiceWidth(choice);
    const float h = m_textControl.GetHeightInPixels();
    const float left = xo + positions.m_left;
    const float right = xo + positions.m_right;
    const mlVector2D textPosition(xo + positions.m_centre - w / 2.0f, y);
    // The bar is centred on the middle of the text: with y = 100, a text height of 20 and half a
    // bracket of 16, the middle is 110, the top 126 and the bottom 94.
    const float middle = y + h / 2.0f;
    const float top = std::floor(middle + bh);
    const float bottom = std::floor(middle - bh);

    spImmediate::SetTexture(m_bracketTexture);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
    ovUIItem::SetRenderState(spRenderState_DitherMatrixType, 1);
    ovUIItem::SetRenderState(spRenderState_TextureClampMode, 3);
    ovUISystem::RenderImageWithColour(left - bw, top, left, bottom, borderColour, 0.0f, 0.0f, 1.0f, 1.0f);
    // The horizontal texture coordinates run backwards, which mirrors the same bracket for the
    // right end; the fill below is mirrored by swapping its x positions instead.
    ovUISystem::RenderImageWithColour(right, top, right + bw, bottom, borderColour, 1.0f, 0.0f, 0.01f, 1.0f);
    ovUIItem::SetRenderState(spRenderState_TextureClampMode, 0);

    spImmediate::SetTexture(m_lineTexture);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
    // Both horizontal coordinates are 1, so one column of the image is stretched along the whole
    // bar.
    ovUISystem::RenderImageWithColour(left, top, right, bottom, borderColour, 1.0f, 0.0f, 1.0f, 1.0f);

    const bool available = m_available[choice];
    spImmediate::SetTexture(available ? m_blueBracketFillTexture : m_redBracketFillTexture);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
    spImmediate::RenderImage(left - bw, top, left, bottom, 0.0f, 0.0f, 1.0f, 1.0f);
    spImmediate::RenderImage(right + bw, top, right, bottom, 0.0f, 0.0f, 1.0f, 1.0f);

    spImmediate::SetTexture(available ? m_blueLineFillTexture : m_redLineFillTexture);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
    spImmediate::RenderImage(left, top, right, bottom, 0.0f, 0.0f, 1.0f, 1.0f);
    // The dither setting covers the frame only and is put back before the text is drawn on top.
    ovUIItem::SetRenderState(spRenderState_DitherMatrixType, ovRenderStateDefault::DitherMatrixType);

    m_textControl.Render(m_choiceTexts[choice]->c_str(), textPosition, textColour);
}
