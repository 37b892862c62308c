/*
 * Draws a column of bracketed choices and turns input into a selected or cancelled state for its
 * owner to poll. Serialising sizes the icon names from the base menu's choice count, loading turns
 * those names into textures, and moving in measures the texts and opens the menu to input. Render
 * needs both the measured widths and the icon textures, so nothing is drawn before the move in or
 * after going inactive. m_state links input to the polling methods: a decision is made only while
 * waiting, and taking or undoing it returns the menu to waiting.
 */
#include "game/ui/OV_ItemMenuStatic.h"

#include "game/ui/OV_ItemStatusBar.h"
#include "game/ui/OV_UIItemSupport.h"

#include "ui/OV_UISystem.h"

#include "render/device/SP_Immediate.h"

#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"

// AsClass compares the address of this string, not its text, so an equal copy of the name would
// not match this class.
const kswString ovItemMenuStatic::s_type = "OVItemMenuStatic";
// Both parts are negative. Render subtracts x, which puts the bracket's middle 16 to the right of
// the menu's x, and adds y, which puts the bracket's lower edge 17 below the line's y.
const mlVector2D c_ovItemMenuStatic_BracketOffset(-16.0f, -17.0f);

namespace
{

constexpr const char* c_staticBracketTexture = "/userinterface/menus/brack_big";
constexpr const char* c_staticBlueFillTexture = "/userinterface/menus/brack_big_blu_fill";
constexpr const char* c_staticRedFillTexture = "/userinterface/menus/brack_big_red_fill";
constexpr const char* c_staticHighlightTexture = "/userinterface/menus/bighilite";

} // namespace

ovItemMenuStatic::~ovItemMenuStatic()
{
    delete[] m_iconNames;
    // Frees only the array of pointers; the textures they point to are not deleted here.
    delete[] m_iconTextures;
    delete[] m_halfWidths;
}

hrSerialiser& ovItemMenuStatic::serialiseData(hrSerialiser& ser)
{
    // The base data has to come first, because the icon count below is derived from the choice
    // count.
    ovItemMenu::serialiseData(ser);
    ser.Serialise(m_lineGap).TextNewLine();
    ser.BeginBlock("Icons");
    if (!ser.Input())
    {
        for (int i = 0; i < m_iconCount; ++i)
            ser.StringData(m_iconNames[i]).TextNewLine();
        ser.EndBlock(hrSerialiser::c_defaultComment);
        return ser;
    }
    delete[] m_iconNames;
    delete[] m_iconTextures;
    m_iconTextures = nullptr;
    // Choice i uses entry i + 1, so five choices need six names. Names absent from the data stay
    // empty strings.
    m_iconCount = m_choiceCount + 1;
    m_iconNames = new kswString[m_iconCount];
    int read = 0;
    // Surplus names are still read and counted, so that the loop reaches the end of the block
    // instead of stopping inside it.
    while (ser.Good() && !ser.BlockEnded())
    {
        kswString name;
        ser.StringData(name).TextNewLine();
        if (read < m_iconCount)
            m_iconNames[read] = name;
        else if (kswDamageIsFatal())
            KSW_FATAL("ovItemMenuStatic \"%s\": more than %d icon names is damaged data\n", GetName().c_str(),
                      m_iconCount);
        ++read;
    }
    ser.EndBlock(hrSerialiser::c_defaultComment);
    return ser;
}

bool ovItemMenuStatic::LoadResources()
{
    const bool first = ovItemMenu::LoadResources();
    if (first)
    {
        m_bracketTexture = ovUIItem::Texture(*this, c_staticBracketTexture, false);
        m_blueFillTexture = ovUIItem::Texture(*this, c_staticBlueFillTexture, true);
        m_redFillTexture = ovUIItem::Texture(*this, c_staticRedFillTexture, false);
        m_highlightTexture = ovUIItem::Texture(*this, c_staticHighlightTexture, true);
        m_iconTextures = new spTexture*[m_iconCount];
        for (int i = 0; i < m_iconCount; ++i)
            m_iconTextures[i] = ovUIItem::Texture(*this, m_iconNames[i].c_str(), true);
    }
    return first;
}

bool ovItemMenuStatic::UnloadResources()
{
    const bool last = ovItemMenu::UnloadResources();
    if (last)
    {
        delete[] m_iconTextures;
        // Nulling the pointer keeps the destructor from freeing the array twice and makes Render
        // return early.
        m_iconTextures = nullptr;
        m_bracketTexture = nullptr;
        m_blueFillTexture = nullptr;
        m_redFillTexture = nullptr;
        m_highlightTexture = nullptr;
    }
    return last;
}

// The choice is used as an index without a check, so it must be from 0 to one below the choice
// count.
const kswString* ovItemMenuStatic::HelpTextOf(int choice) const
{
    return m_available[choice] ? m_helpTexts[choice] : m_classifiedText;
}

void ovItemMenuStatic::ExecTransition_MoveIn()
{
    LoadResources();
    ovItemMenu::ExecTransition_MoveIn();
    ShowHelp();
    // The scale is set before measuring so that the half widths match the size at which Render
    // draws the texts.
    m_textControl.SetScale(1.3f);
    m_maxHalfWidth = 0.0f;
    // Frees the widths of an earlier move in; without this a second one would leak them.
    delete[] m_halfWidths;
    m_halfWidths = new float[m_choiceCount];
    for (int i = 0; i < m_choiceCount; ++i)
    {
        m_halfWidths[i] = m_textControl.GetWidthInPixels(m_choiceTexts[i]->c_str()) / 2.0f;
        if (m_halfWidths[i] > m_maxHalfWidth)
            m_maxHalfWidth = m_halfWidths[i];
    }
    m_state = State_Waiting;
}

void ovItemMenuStatic::ExecTransition_Inactive()
{
    UnloadResources();
    m_state = State_Inactive;
    delete[] m_halfWidths;
    m_halfWidths = nullptr;
    ovItemMenu::ExecTransition_Inactive();
}

// Reading the selection consumes it: the state goes back to waiting, so a second call returns
// false until the next accept.
bool ovItemMenuStatic::HasSelectionBeenMade()
{
    if (m_state != State_Selected)
        return false;
    m_state = State_Waiting;
    return true;
}

void ovItemMenuStatic::UndoSelection()
{
    if (m_state == State_Selected)
        m_state = State_Waiting;
}

void ovItemMenuStatic::UndoCancel()
{
    // Only a cancelled menu is reopened; an inactive one must not begin taking input through this
    // call.
    if (m_state == State_Cancelled)
        m_state = State_Waiting;
}

const char* ovItemMenuStatic::ProcessInput(qkInput input, qkPlayer player)
{
    if (m_state == State_Waiting && m_currentChoice >= 0 && m_currentChoice < m_choiceCount)
    {
        switch (input)
        {
        case qkInput_Accept:
            if (m_available[m_currentChoice])
            {
                ovUIItem::PlaySound(ovSoundList::UI_Select);
                m_state = State_Selected;
            }
            else
                ovUIItem::PlaySound(ovSoundList::UI_Invalid);
            break;
        case qkInput_Back:
            ovUIItem::PlaySound(ovSoundList::UI_Cancel);
            m_state = State_Cancelled;
            break;
        case qkInput_Up:
        case qkInput_Down:
        {
            const int next = m_currentChoice + (input == qkInput_Up ? -1 : 1);
            // The list does not wrap. At either end the choice stays as it is, without a sound,
            // and the input still reaches the base class below.
            if (next < 0 || next >= m_choiceCount)
                break;
            m_currentChoice = next;
            RestartFlashSequence();
            ovUIItem::PlaySound(ovSoundList::UI_Navigate);
            ShowHelp();
            break;
        }
        default:
            break;
        }
    }
    // Runs in every state and after any move, so the base class sees the new choice: up from
    // choice 1 is answered with choice 0 current.
    return ovItemMenu::ProcessInput(input, player);
}

void ovItemMenuStatic::Render()
{
    if (m_halfWidths == nullptr || m_iconTextures == nullptr)
        return;
    const float offsetX = c_ovItemMenuStatic_BracketOffset.x;
    const float offsetY = c_ovItemMenuStatic_BracketOffset.y;
    const float fw = ovUIItem::Width(m_blueFillTexture);
    const float fh = ovUIItem::Height(m_blueFillTexture);
    const float hw = ovUIItem::Width(m_highlightTexture);

    float x = m_x - offsetX;
    const qkTransition transition = GetTransition();
    if (transition == qkTransition_MoveIn || transition == qkTransition_MoveOut)
    {
        // A fraction of 1 puts the menu in place and 0 a whole screen width away. With a width of
        // 640 and 0.75 the slide is 160: to the right when moving in forwards, to the left when
        // moving out forwards, and the reverse when going backwards.
        const float slide = m_screenWidth * (1.0f - ovUIItem::Fraction(*this));
        const bool right = (transition == qkTransition_MoveIn) == ovUIItem::Forwards();
        x += right ? slide : -slide;
    }

    float y = m_y;
    for (int i = 0; i < m_choiceCount; ++i)
    {
        const bool available = m_available[i];
        const bool current = i == m_currentChoice;
        spColor colour = g_colourPaleBlue;
        // Red wins over the current choice's colours, so an unavailable choice does not pulse;
        // only the highlight wings show that it is current.
        if (!available)
            colour = g_colourRed;
        else if (current && IsFocused())
        {
            ColourInterpolate(g_colourPaleBlue, g_colourWhite, m_flashValue, colour);
            colour.a = 1.0f;
        }
        else if (current)
        {
            colour = g_colourWhite;
            colour.a = 1.0f;
        }
        // y grows upwards. With a fill 64 high and a line at y 300, the bracket runs from 283 to
        // 347.
        const float top = y + fh + offsetY;
        const float bottom = y + offsetY;

        spImmediate::SetTexture(available ? m_blueFillTexture : m_redFillTexture);
        spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
        ovUIItem::SetRenderState(spRenderState_DitherMatrixType, 1);
        spImmediate::RenderImage(x - fw, top, x, bottom, 0.0f, 0.0f, 1.0f, 1.0f);
        // The right half swaps its left and right edges, which mirrors the same texture about x.
        spImmediate::RenderImage(x + fw, top, x, bottom, 0.0f, 0.0f, 1.0f, 1.0f);
        ovUIItem::SetRenderState(spRenderState_DitherMatrixType, 0);

        spImmediate::SetTexture(m_bracketTexture);
        spImmediate::SetBlendMode(spImmediate::BlendMode_Alpha);
        ovUISystem::RenderImageWithColour(x - fw, top, x, bottom, colour, 0.0f, 0.0f, 1.0f, 1.0f);
        ovUISystem::RenderImageWithColour(x + fw, top, x, bottom, colour, 0.0f, 0.0f, 1.0f, 1.0f);

        spTexture* own = m_iconTextures[i + 1];
        spImmediate::SetTexture(available ? own : m_iconTextures[0]);
        spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
        ovUIItem::SetRenderState(spRenderState_DitherMatrixType, 1);
        // The size comes from the choice's own icon even when the shared unavailable icon is
        // drawn, so that one is stretched to the same area.
        const float iw = ovUIItem::Width(own);
        const float ih = ovUIItem::Height(own);
        const float cy = (top + bottom) / 2.0f;
        ovUISystem::RenderImageWithColour(x - offsetX, cy + ih / 2.0f, x - offsetX + iw, cy - ih / 2.0f, colour, 0.0f,
                                          0.0f, 1.0f, 1.0f);
        ovUIItem::SetRenderState(spRenderState_DitherMatrixType, 0);

        // Every text is centred on the same vertical line, and the widest ends at x + offsetX,
        // which is the menu's x at rest. With half widths of 100 and 60 the texts start 200 and
        // 160 to the left of it, so both are centred 100 to the left.
        m_textControl.Render(m_choiceTexts[i]->c_str(),
                             mlVector2D(x + offsetX - m_maxHalfWidth - m_halfWidths[i], y), colour);

        if (current && IsFocused())
        {
            spImmediate::SetTexture(m_highlightTexture);
            ovUISystem::RenderImageWithColour(x - fw - hw, top, x - fw, bottom, g_colourLime, 0.0f, 0.0f, 1.0f, 1.0f);
            ovUISystem::RenderImageWithColour(x + fw + hw, top, x + fw, bottom, g_colourLime, 0.0f, 0.0f, 1.0f, 1.0f);
        }
        y -= m_lineGap + m_textControl.GetHeightInPixels();
    }
}
