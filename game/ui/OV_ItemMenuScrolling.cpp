/*
 * Draws and steers a menu whose choices roll in a ring behind a fixed window, and a framed text
 * label that slides with its screen. In the menu, ProcessInput starts a roll towards m_target,
 * Update times it and moves m_currentChoice at its end, and Render shifts the rows by the elapsed
 * part. The layout arrays live from ExecTransition_MoveIn to ExecTransition_Inactive, and Render
 * draws nothing without m_slots. The label creates its text objects on the first load, sizes its
 * box from the text and places the pieces by justification.
 */
#include "game/ui/OV_ItemMenuScrolling.h"

#include "game/materials/OV_RenderStateManager.h"
#include "game/ui/OV_ItemOption.h"
#include "game/ui/OV_ItemStatusBar.h"
#include "game/ui/OV_UIItemSupport.h"

#include "ui/OV_UISystem.h"

#include "render/device/SP_Immediate.h"
#include "render/extras/fonts/SP_FontManager.h"

#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"
#include "support/TS_StringTable.h"

#include <algorithm>
#include <cmath>

const kswString ovItemMenuScrolling::s_type = "OVItemMenuScrolling";
const kswString ovItemLabel::s_type = "OVItemLabel";
// The positions in this table are the justification numbers that CalculateJustifiedPositions
// switches on, and the words are what a text file holds, so the order must not change.
const char* const c_ovItemLabel_JustificationString[3] = {"Left", "Centre", "Right"};

namespace
{

constexpr const char* c_scrollingBracketTexture = "/userinterface/menus/brack_sml";
constexpr const char* c_scrollingLineTexture = "/userinterface/statusbar/but_line_sml_vline";
constexpr const char* c_scrollingArrowTexture = "/userinterface/menus/up_dn_arrow";
constexpr const char* c_scrollingHighlightTexture = "/userinterface/menus/smlhilite";
constexpr const char* c_scrollingBlueBracketFillTexture = "/userinterface/menus/brack_sml_fill_blu";
constexpr const char* c_scrollingRedBracketFillTexture = "/userinterface/menus/brack_sml_fill_red";
constexpr const char* c_scrollingBlueLineFillTexture = "/userinterface/menus/but_line_sml_fill_blu";
constexpr const char* c_scrollingRedLineFillTexture = "/userinterface/menus/but_line_sml_fill_red";
// The bars are this much wider than the widest text; the marks stand this far from the bars.
constexpr float c_scrollingBarPadding = 55.0f;
constexpr float c_scrollingMarkGap = 20.0f;

constexpr const char* c_ovItemLabel_FontName = "bankgothic";
constexpr const char* c_ovItemLabel_TextureName = "/userinterface/common/controller";
// Each row is one box piece as left, top, right and bottom texture coordinates, and a piece starts
// at the column where the one before it ends. LoadResources repeats these numbers for the piece
// sizes, so both have to change together.
constexpr float c_ovItemLabel_BoxTextureCoord[3][4] = {{0.01953125f, 0.00390625f, 0.046875f, 0.06640625f},
                                                       {0.046875f, 0.00390625f, 0.34375f, 0.06640625f},
                                                       {0.34375f, 0.00390625f, 0.375f, 0.06640625f}};

// The pixel row as an integer, held inside the range an integer can take.
int32_t Row(float value)
{
    // The negated test also catches a value that is not a number and gives it the lower bound, so
    // the cast below sees just values that fit.
    if (!(value > -1.0e9f))
        return -1000000000;
    return value < 1.0e9f ? static_cast<int32_t>(value) : 1000000000;
}

// A remainder in C++ keeps the sign of the index, so the count is added and the result reduced
// again. With five choices, -1 becomes -1 + 5 = 4 and 5 becomes 0. The count must be above zero,
// which MakeChoiceList checks first.
int Wrap(int index, int count)
{
    return ((index % count) + count) % count;
}

float DisplayWidth(const qkItem& item)
{
    spRenderDeviceBase* device = ovUIItem::Device(item);
    return device != nullptr ? static_cast<float>(device->GetDisplayModeInfo(-1).m_width) : 0.0f;
}

} // namespace

ovItemMenuScrolling::~ovItemMenuScrolling()
{
    DeleteArrays();
}

// Clearing each pointer makes a second call harmless, which matters because moving in, going
// inactive and the destructor all come here. A null m_slots also tells Render and MakeChoiceList
// that there is no layout.
void ovItemMenuScrolling::DeleteArrays()
{
    delete[] m_textWidths;
    m_textWidths = nullptr;
    delete[] m_textOffsets;
    m_textOffsets = nullptr;
    delete[] m_slots;
    m_slots = nullptr;
}

hrSerialiser& ovItemMenuScrolling::serialiseData(hrSerialiser& ser)
{
    ovItemMenu::serialiseData(ser);
    ser.Serialise(m_linesAbove);
    TextGap(ser).Serialise(m_linesBelow);
    if (!ser.Input())
        ser.TextNewLine();
    ser.Serialise(m_lineGap);
    if (!ser.Input())
    {
        ser.TextNewLine();
        return ser;
    }
    for (float* lines : {&m_linesAbove, &m_linesBelow})
    {
        // A value that is not a number fails this test too and is treated as damage. Negative
        // counts pass and are taken as zero where the layout is computed. The limit also bounds
        // the slot array that is allocated later.
        if (*lines <= c_maxLines)
            continue;
        if (kswDamageIsFatal())
            KSW_FATAL("ovItemMenuScrolling \"%s\": %g lines above or below is damaged data\n",
                      GetName().c_str(), static_cast<double>(*lines));
        *lines = 0.0f;
    }
    if (!std::isfinite(m_lineGap))
        m_lineGap = 0.0f;
    return ser;
}

bool ovItemMenuScrolling::LoadResources()
{
    const bool first = ovItemMenu::LoadResources();
    if (first)
    {
        m_bracketTexture = ovUIItem::Texture(*this, c_scrollingBracketTexture, true);
        m_lineTexture = ovUIItem::Texture(*this, c_scrollingLineTexture, false);
        m_arrowTexture = ovUIItem::Texture(*this, c_scrollingArrowTexture, true);
        m_highlightTexture = ovUIItem::Texture(*this, c_scrollingHighlightTexture, true);
        m_blueBracketFillTexture = ovUIItem::Texture(*this, c_scrollingBlueBracketFillTexture, false);
        m_redBracketFillTexture = ovUIItem::Texture(*this, c_scrollingRedBracketFillTexture, false);
        m_blueLineFillTexture = ovUIItem::Texture(*this, c_scrollingBlueLineFillTexture, false);
        m_redLineFillTexture = ovUIItem::Texture(*this, c_scrollingRedLineFillTexture, false);
    }
    return first;
}

bool ovItemMenuScrolling::UnloadResources()
{
    const bool last = ovItemMenu::UnloadResources();
    if (last)
    {
        m_bracketTexture = nullptr;
        m_lineTexture = nullptr;
        m_arrowTexture = nullptr;
        m_highlightTexture = nullptr;
        m_blueBracketFillTexture = nullptr;
        m_redBracketFillTexture = nullptr;
        m_blueLineFillTexture = nullptr;
        m_redLineFillTexture = nullptr;
    }
    return last;
}

// Works out the layout once for the whole visit. Changing the texts, line counts or line gap later
// leaves the widths, slots and window as they were until the next move in.
void ovItemMenuScrolling::ExecTransition_MoveIn()
{
    LoadResources();
    ovItemMenu::ExecTransition_MoveIn();
    CalculateOptionLengths();
    ShowHelp();
    m_windowViewport = spDeviceViewport{};
    m_windowViewport.width = static_cast<int32_t>(m_screenWidth);
    m_textControl.SetScale(c_textScale);
    DeleteArrays();
    const int count = std::max(m_choiceCount, 0);
    // The spare element keeps the array from having no elements when there are no choices, and the
    // empty parentheses set the values to zero.
    m_textWidths = new float[static_cast<size_t>(count) + 1]();
    m_textOffsets = new float[static_cast<size_t>(count) + 1]();
    float widest = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        m_textWidths[i] = m_textControl.GetWidthInPixels(m_choiceTexts[i]->c_str());
        widest = std::max(widest, m_textWidths[i]);
    }
    m_barWidth = widest + c_scrollingBarPadding;
    for (int i = 0; i < count; ++i)
        m_textOffsets[i] = (m_barWidth - m_textWidths[i]) / 2.0f;
    const float h = m_textControl.GetHeightInPixels();
    const float above = std::max(m_linesAbove, 0.0f);
    const float below = std::max(m_linesBelow, 0.0f);
    // A partly visible line needs a whole slot, hence the rounding up. The extra three are the
    // current row and one row beyond each edge that can roll into view: 1.5 lines above and 1
    // below give 2 + 1 + 3 = 6 slots.
    m_slotCount = static_cast<int32_t>(std::ceil(above) + std::ceil(below)) + 3;
    m_slots = new int32_t[static_cast<size_t>(m_slotCount)];
    std::fill_n(m_slots, m_slotCount, -1);
    const float y = m_y;
    const float step = h + m_lineGap;
    m_centreLine = y + h / 2.0f;
    // A part line adds the gap and the visible share of its height; without one, a part of the gap
    // is left as a margin. With y = 200, height 20, gap 10 and 1.5 lines above, the top is 200 +
    // 20 + 30 + 10 + 10 = 270. One line below gives a bottom of 200 - 30 - 6 = 164.
    const float aboveFraction = above - std::floor(above);
    m_windowTop = y + h + std::floor(above) * step +
                  (aboveFraction > 0.0f ? m_lineGap + aboveFraction * h : 0.4f * m_lineGap);
    const float belowFraction = below - std::floor(below);
    m_windowBottom = y - std::floor(below) * step -
                     (belowFraction > 0.0f ? m_lineGap + belowFraction * h : 0.6f * m_lineGap);
    m_slide = 1.0f;
    const float a = m_x + m_barWidth / 2.0f;
    const float aw = ovUIItem::Width(m_arrowTexture) / 2.0f;
    const float ah = ovUIItem::Height(m_arrowTexture);
    // The arrow corners are kept as left, top, right and bottom without the slide, which Render
    // adds. The arrows stand at the window's outer edges, centred on the bar.
    m_upArrow[0] = a - aw;
    m_upArrow[1] = m_windowTop + ah - 1.0f;
    m_upArrow[2] = a + aw;
    m_upArrow[3] = m_windowTop;
    m_downArrow[0] = a - aw;
    m_downArrow[1] = m_windowBottom;
    m_downArrow[2] = a + aw;
    m_downArrow[3] = m_windowBottom - ah + 1.0f;
    m_rollTime = 0.0f;
    m_target = -1;
    m_state = State_Waiting;
}

void ovItemMenuScrolling::ExecTransition_Active()
{
    ovItemMenu::ExecTransition_Active();
    m_slide = 0.0f;
}

void ovItemMenuScrolling::ExecTransition_Inactive()
{
    UnloadResources();
    m_slide = 1.0f;
    m_state = State_NotInUse;
    DeleteArrays();
    m_slotCount = 0;
    ovItemMenu::ExecTransition_Inactive();
}

// Taking the selection returns the menu to waiting, so it is reported once and rolling becomes
// possible again.
bool ovItemMenuScrolling::HasSelectionBeenMade()
{
    if (m_state != State_Selected)
        return false;
    m_state = State_Waiting;
    return true;
}

void ovItemMenuScrolling::UndoSelection()
{
    if (m_state == State_Selected)
        m_state = State_Waiting;
}

void ovItemMenuScrolling::UndoCancel()
{
    if (m_state == State_Cancelled)
        m_state = State_Waiting;
}

// m_currentChoice stays on the old choice during the roll, because the slots are built around it;
// it changes when the roll ends or is accepted early.
void ovItemMenuScrolling::StartRoll(int target)
{
    m_target = target;
    m_rollTime = 0.0f;
    m_state = State_Rolling;
}

const char* ovItemMenuScrolling::ProcessInput(qkInput input, qkPlayer player)
{
    if (m_choiceCount <= 0)
        return nullptr;
    // Up and down start nothing new until the roll ends. Accept cuts it short and selects the
    // choice being rolled to, while back leaves the old choice current.
    if (m_state == State_Rolling)
    {
        if (input == qkInput_Accept)
        {
            m_currentChoice = m_target;
            m_target = -1;
            ShowHelp();
            m_state = State_Selected;
        }
        else if (input == qkInput_Back)
            m_state = State_Cancelled;
    }
    else if (m_state == State_Waiting)
    {
        switch (input)
        {
        case qkInput_Accept:
            m_state = State_Selected;
            break;
        case qkInput_Back:
            m_state = State_Cancelled;
            break;
        case qkInput_Up:
            ovUIItem::PlaySound(ovSoundList::UI_Navigate);
            StartRoll(m_currentChoice == 0 ? m_choiceCount - 1 : m_currentChoice - 1);
            break;
        case qkInput_Down:
            ovUIItem::PlaySound(ovSoundList::UI_Navigate);
            StartRoll(m_currentChoice + 1 >= m_choiceCount ? 0 : m_currentChoice + 1);
            break;
        default:
            break;
        }
    }
    // The base class also receives the input handled above, and its answer is what the caller
    // gets.
    return ovItemMenu::ProcessInput(input, player);
}

void ovItemMenuScrolling::Update(float dt)
{
    const float f = ovUIItem::Fraction(*this);
    const bool forwards = ovUIItem::Forwards();
    if (GetTransition() == qkTransition_MoveIn)
        m_slide = forwards ? 1.0f - f : -(1.0f - f);
    else if (GetTransition() == qkTransition_MoveOut)
        m_slide = forwards ? -(1.0f - f) : 1.0f - f;
    if (m_state == State_Rolling)
    {
        m_rollTime += dt;
        // A finished roll has moved the rows by a whole step, which is where the new list stands
        // unshifted, so the change of choice shows no jump.
        if (m_rollTime >= c_rollSeconds)
        {
            m_currentChoice = m_target;
            m_state = State_Waiting;
            ShowHelp();
        }
    }
    ovItemMenu::Update(dt);
}

void ovItemMenuScrolling::MakeChoiceList()
{
    if (m_slots == nullptr)
        return;
    std::fill_n(m_slots, m_slotCount, -1);
    if (m_choiceCount <= 0 || m_currentChoice < 0)
        return;
    // Slot k + 1 holds the current choice; the slots above it count backwards and those below
    // count forwards. With k = 2, five choices and choice 0 current, slots 0 to 3 hold 2, 3, 4 and
    // 0. A list shorter than the slots repeats its choices.
    const int k = static_cast<int>(std::ceil(std::max(m_linesAbove, 0.0f)));
    const int c = m_currentChoice;
    for (int d = 0; d <= k + 1; ++d)
        m_slots[k + 1 - d] = Wrap(c - d, m_choiceCount);
    // With no lines below, the lower slots stay at -1 and Render passes over them.
    if (m_linesBelow > 0.0f)
        for (int d = 1; k + 1 + d < m_slotCount; ++d)
            m_slots[k + 1 + d] = Wrap(c + d, m_choiceCount);
}

// Going backwards is a step to the index before, or the wrap from the first choice to the last:
// with five choices, from 0 to 4.
bool ovItemMenuScrolling::RollsBackwards() const
{
    return m_target == m_currentChoice - 1 || (m_target == m_choiceCount - 1 && m_currentChoice == 0);
}

void ovItemMenuScrolling::Render()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (m_slots == nullptr || device == nullptr)
        return;
    const float h = m_textControl.GetHeightInPixels();
    const float L = m_lineGap + h;
    const bool rolling = m_state == State_Rolling;
    const float p = m_rollTime / c_rollSeconds;
    const float o = std::floor(m_slide * DisplayWidth(*this));

    m_windowViewport.x = 0;
    m_windowViewport.width = static_cast<int32_t>(m_screenWidth);
    // The viewport counts down from the top of the screen while the window edges count upwards, so
    // both are subtracted from the screen height. A screen 480 high with edges 270 and 164 gives y
    // = 210 and a height of 316 - 210 = 106.
    m_windowViewport.y = Row(m_screenHeight - m_windowTop);
    m_windowViewport.height = Row((m_screenHeight - m_windowBottom) - (m_screenHeight - m_windowTop));
    m_windowViewport.clearColour = 0xFFFFFFFFu;
    m_windowViewport.depthLayer = 0;
    m_windowViewport.depthMin = 0.0f;
    m_windowViewport.depthMax = 1.0f;
    spDeviceViewport saved;
    device->GetViewport(saved);
    device->SetViewport(m_windowViewport);

    const float above = std::max(m_linesAbove, 0.0f);
    // With 1.5 lines above, slot 0 starts ceil(2.5) = 3 rows above m_y, so slot 3, the current
    // one, falls on m_y. This has to agree with the slot order of MakeChoiceList.
    float y = m_y + L * std::ceil(1.0f + above);
    const bool backwards = rolling && RollsBackwards();
    if (rolling)
        y += backwards ? -L * p : L * p;
    MakeChoiceList();
    const int cs = static_cast<int>(std::ceil(above)) + 1;
    const int towards = rolling ? (backwards ? cs - 1 : cs + 1) : -1;
    for (int s = 0; s < m_slotCount; ++s, y -= L)
    {
        const int i = m_slots[s];
        if (i < 0)
            continue;
        // The fade is measured at the lower edge for rows at or above m_y and at the upper edge
        // for rows below it. With the window top at 270 and the centre line at 210, a row at y =
        // 230 gets 40 / 60, about 0.67. Rows beyond the window come out negative and are held at
        // 0.
        const float e = y < m_y ? y + h : y;
        float fade = 1.0f;
        if (e > m_centreLine)
            fade = (m_windowTop - e) / (m_windowTop - m_centreLine);
        else if (e < m_centreLine)
            fade = (e - m_windowBottom) / (m_centreLine - m_windowBottom);
        fade = std::clamp(fade, 0.0f, 1.0f);
        spColor colour = g_colourWhite;
        colour.a = 1.0f;
        // The leaving row's fraction falls from 1 while the arriving row's rises from 0, so the
        // two exchange white and pale blue during the roll. Other rows are coloured by their fade,
        // and at rest the current row stays plain white.
        if (rolling && s == cs)
            ColourInterpolate(g_colourPaleBlue, g_colourWhite, 1.0f - p, colour);
        else if (rolling && s == towards)
            ColourInterpolate(g_colourPaleBlue, g_colourWhite, p, colour);
        else if (rolling || s != cs)
            ColourInterpolate(g_colourDarkBlue, g_colourPaleBlue, fade, colour);
        if (!m_available[i])
            colour = g_colourRed;
        RenderTextWithBorder(i, mlVector2D(m_x + m_textOffsets[i] + o, y), o, colour, colour);
    }
    // The arrows lie outside the window, so the earlier viewport has to be back before they are
    // drawn.
    device->SetViewport(saved);

    spImmediate::SetTexture(m_arrowTexture);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
    ovUISystem::RenderImageWithColour(m_upArrow[0] + o, m_upArrow[1], m_upArrow[2] + o, m_upArrow[3],
                                      g_colourLime, 0.0f, 0.0f, 1.0f, 1.0f);
    // The vertical texture coordinates are swapped, which turns the image of the up arrow upside
    // down.
    ovUISystem::RenderImageWithColour(m_downArrow[0] + o, m_downArrow[1], m_downArrow[2] + o, m_downArrow[3],
                                      g_colourLime, 0.0f, 1.0f, 1.0f, 0.0f);

    for (int i = 0; i < m_choiceCount; ++i)
        if (m_optionItems[i] != nullptr)
            m_optionItems[i]->Render();

    const float hw = ovUIItem::Width(m_highlightTexture);
    const float hh = ovUIItem::Height(m_highlightTexture) / 2.0f;
    const float c = m_centreLine;
    const float x = m_x;
    spImmediate::SetTexture(m_highlightTexture);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Alpha);
    ovUISystem::RenderImageWithColour(x - c_scrollingMarkGap - hw + o, c + hh - 2.0f,
                                      x - c_scrollingMarkGap + o, c - hh - 2.0f, g_colourLime, 0.0f, 0.0f,
                                      1.0f, 1.0f);
    ovUISystem::RenderImageWithColour(x + m_barWidth + c_scrollingMarkGap + hw + o, c + hh - 2.0f,
                                      x + m_barWidth + c_scrollingMarkGap + o, c - hh - 2.0f, g_colourLime,
                                      0.0f, 0.0f, 1.0f, 1.0f);
}

void ovItemMenuScrolling::RenderTextWithBorder(int choice, mlVector2D position, float o,
                                               const spColor& textColour, const spColor& borderColour)
{
    // A roll moves the rows by fractions of a pixel, and rounding down keeps the text on whole
    // pixels.
    position.x = std::floor(position.x);
    position.y = std::floor(position.y);
    const float h = m_textControl.GetHeightInPixels();
    const float bw = ovUIItem::Width(m_bracketTexture);
    const float bh = ovUIItem::Height(m_bracketTexture) / 2.0f;
    const float m = position.y + h / 2.0f;
    const float top = std::floor(m + bh);
    const float bottom = std::floor(m - bh);
    const float x = m_x;
    const float B = m_barWidth;

    spImmediate::SetTexture(m_bracketTexture);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
    ovUISystem::RenderImageWithColour(x - bw + o, top, x + o, bottom, borderColour, 0.0f, 0.0f, 1.0f, 1.0f);
    ovUISystem::RenderImageWithColour(x + B + o, top, x + B + bw + o, bottom, borderColour, 1.0f, 0.0f, 0.01f,
                                      1.0f);

    const bool available = m_available[choice];
    spImmediate::SetTexture(available ? m_blueBracketFillTexture : m_redBracketFillTexture);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
    spImmediate::RenderImage(x - bw + o, top, x + o, bottom, 0.0f, 0.0f, 1.0f, 1.0f);
    spImmediate::RenderImage(x + B + bw + o, top, x + B + o, bottom, 0.0f, 0.0f, 1.0f, 1.0f);

    spImmediate::SetTexture(m_lineTexture);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
    ovUISystem::RenderImageWithColour(x + o, top, x + B + o, bottom, borderColour, 0.0f, 0.0f, 0.0f, 1.0f);

    spImmediate::SetTexture(available ? m_blueLineFillTexture : m_redLineFillTexture);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
    spImmediate::RenderImage(x + o, top, x + B + o, bottom, 0.0f, 0.0f, 1.0f, 1.0f);

    m_textControl.Render(m_choiceTexts[choice]->c_str(), position, textColour);
}

ovItemLabel::~ovItemLabel()
{
    // This covers a label destroyed while loaded; after the last UnloadResources both pointers are
    // null and nothing is left to delete.
    delete m_text;
    if (m_textControl != nullptr)
        m_textControl->Shutdown();
    delete m_textControl;
}

hrSerialiser& ovItemLabel::serialiseData(hrSerialiser& ser)
{
    qkItem::serialiseData(ser);
    if (!ser.Input())
        ser.TextNewLine();
    ser.StringData(m_textLabel);
    if (!ser.Input())
        ser.TextNewLine();
    ser.Serialise(m_position.x);
    TextGap(ser).Serialise(m_position.y);
    TextGap(ser);
    if (ser.Binary())
        ser.Serialise(m_justification);
    else if (ser.Input())
    {
        kswString word;
        ser.Word(word);
        int32_t justification = -1;
        for (int32_t i = 0; i < 3 && justification < 0; ++i)
            if (kswStringCompare(word, c_ovItemLabel_JustificationString[i]) == 0)
                justification = i;
        // An unknown word leaves -1, and ser.Good() keeps a failed read from being reported as a
        // bad word. If damage is not fatal the -1 is kept, and CalculateJustifiedPositions then
        // leaves the horizontal places as they were.
        if (justification < 0 && ser.Good() && kswDamageIsFatal())
            KSW_FATAL("ovItemLabel::serialiseData() -- '%s': Justification type invalid\n", word.c_str());
        m_justification = justification;
    }
    else
    {
        kswString word = m_justification >= 0 && m_justification < 3
                             ? c_ovItemLabel_JustificationString[m_justification]
                             : "None";
        ser.Word(word).TextNewLine();
    }
    ser.Serialise(m_scale);
    if (!ser.Input())
        ser.TextNewLine();
    return ser;
}

float ovItemLabel::TextWidth()
{
    return m_textControl != nullptr && m_text != nullptr ? m_textControl->GetWidthInPixels(m_text->c_str())
                                                         : 0.0f;
}

// Takes effect only while m_text exists, and lasts until the next first load, which fetches the
// string for m_textLabel again. The middle piece is resized before the positions are worked out
// from it; the end pieces keep their size.
void ovItemLabel::SetText(const kswString& text)
{
    if (m_text == nullptr)
        return;
    *m_text = text;
    m_pieces[1].m_size.x = c_middlePadding + TextWidth();
    CalculateJustifiedPositions();
}

bool ovItemLabel::LoadResources()
{
    const bool first = qkItem::LoadResources();
    if (!first)
        return first;
    m_font = spxFontManager::LoadFont(c_ovItemLabel_FontName);
    m_textControl = new ovUITextControl;
    if (spRenderDeviceBase* device = ovUIItem::Device(*this))
        m_textControl->Startup(*device, m_font);
    // The scale and the text have to be in place before TextWidth is called for the middle piece.
    m_textControl->SetScale(m_scale);
    m_text = new kswString(
        tessel::stringtable::StringTable_String(m_textLabel, tessel::stringtable::GetDefaultStringTable()));
    m_boxTexture = ovUIItem::Texture(*this, c_ovItemLabel_TextureName, true);
    const float tw = ovUIItem::Width(m_boxTexture);
    const float th = ovUIItem::Height(m_boxTexture);
    // The sizes are texture coordinate spans times the texture size: on an image 512 wide the left
    // end is 0.02734375 * 512 = 14 pixels and the right end 16. Only the middle piece gets its
    // width from the text.
    const float height = (0.06640625f - 0.00390625f) * th;
    m_pieces[0].m_size = mlVector2D((0.046875f - 0.01953125f) * tw, height);
    m_pieces[1].m_size = mlVector2D(c_middlePadding + TextWidth(), height);
    m_pieces[2].m_size = mlVector2D((0.375f - 0.34375f) * tw, height);
    CalculateJustifiedPositions();
    return first;
}

bool ovItemLabel::UnloadResources()
{
    const bool last = qkItem::UnloadResources();
    if (!last)
        return last;
    m_boxTexture = nullptr;
    delete m_text;
    m_text = nullptr;
    // The control was started with the font, so it is shut down before the font is given up.
    if (m_textControl != nullptr)
        m_textControl->Shutdown();
    delete m_textControl;
    m_textControl = nullptr;
    spxFontManager::UnloadFont(c_ovItemLabel_FontName);
    m_font = nullptr;
    return last;
}

// By justification, m_position.x is the left edge, the centre of the middle piece or the right
// edge. With widths 14, 100 and 16 and x = 200, the pieces start at 200, 214 and 314 for left, at
// 136, 150 and 250 for centre, and at 70, 84 and 184 for right.
void ovItemLabel::CalculateJustifiedPositions()
{
    const float x = m_position.x;
    const float y = m_position.y;
    const float wl = m_pieces[0].m_size.x;
    const float wm = m_pieces[1].m_size.x;
    const float wr = m_pieces[2].m_size.x;
    float left = m_pieces[0].m_position.x;
    float middle = m_pieces[1].m_position.x;
    float right = m_pieces[2].m_position.x;
    switch (m_justification)
    {
    case 0:
        left = x;
        middle = x + wl;
        right = x + wl + wm;
        break;
    case 1:
        middle = x - wm / 2.0f;
        left = middle - wl;
        right = middle + wm;
        break;
    case 2:
        right = x - wr;
        middle = right - wm;
        left = middle - wl;
        break;
    default:
        break;
    }
    m_pieces[0].m_position = mlVector2D(left, y);
    m_pieces[1].m_position = mlVector2D(middle, y);
    m_pieces[2].m_position = mlVector2D(right, y);
    // The text is centred in the middle piece. Its y is the label's vertical centre, from which
    // Render takes off half the text height.
    m_textPosition = mlVector2D(middle + wm / 2.0f - TextWidth() / 2.0f, y);
}

// Here m_slide is in pixels and not in screen widths as in the menu: on a display 640 wide, a
// fraction of 0.25 while moving in forwards gives 480.
void ovItemLabel::Update(float)
{
    const float W = DisplayWidth(*this);
    const float f = ovUIItem::Fraction(*this);
    const bool forwards = ovUIItem::Forwards();
    switch (GetTransition())
    {
    case qkTransition_Inactive:
    case qkTransition_Active:
        m_slide = 0.0f;
        break;
    case qkTransition_MoveIn:
        m_slide = forwards ? W * (1.0f - f) : -W * (1.0f - f);
        break;
    case qkTransition_MoveOut:
        m_slide = forwards ? -W * (1.0f - f) : W * (1.0f - f);
        break;
    default:
        KSW_FATAL("ovItemLabel::Update() -- Invalid transition state\n");
    }
}

void ovItemLabel::Render()
{
    if (m_textControl == nullptr)
        return;
    spImmediate::SetTexture(m_boxTexture);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
    for (int i = 0; i < 3; ++i)
    {
        const ovItemLabelPiece& piece = m_pieces[i];
        const float* uv = c_ovItemLabel_BoxTextureCoord[i];
        spImmediate::RenderImage(piece.m_position.x + m_slide, piece.m_position.y - piece.m_size.y / 2.0f,
                                 piece.m_position.x + piece.m_size.x + m_slide,
                                 piece.m_position.y + piece.m_size.y / 2.0f, uv[0], uv[1], uv[2], uv[3]);
    }
    if (m_text != nullptr)
        m_textControl->Render(m_text->c_str(),
                              mlVector2D(m_textPosition.x + m_slide,
                                         m_textPosition.y - m_textControl->GetHeightInPixels() / 2.0f),
                              spColorWhite);
}

void ovItemLabel::ExecTransition_MoveIn()
{
    // A full display width keeps the label away from its place until the first Update sets the
    // real slide.
    m_slide = DisplayWidth(*this);
    LoadResources();
}

void ovItemLabel::ExecTransition_Inactive()
{
    m_slide = DisplayWidth(*this);
    // Update sets the slide back to 0 while inactive, but after the last unload there is no text
    // control and Render returns early, so the label does not appear.
    UnloadResources();
}
