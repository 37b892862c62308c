/*
 * Runs a vertical menu from its data to its drawing. Reading builds parallel arrays, one entry per
 * choice, whose length is m_choiceCount; option items are made on the way and share the menu's
 * text control. Move-in loads resources, starts the text control and finds the status bar, and
 * going inactive undoes this in turn. The base answers input with the edge responses and keeps the
 * pulse, while the simple menu adds moving, selecting and cancelling as a small state machine, and
 * draws the lines.
 */
#include "game/ui/OV_ItemMenu.h"

#include "game/ui/OV_ItemOption.h"
#include "game/ui/OV_ItemStatusBar.h"
#include "game/ui/OV_UIItemSupport.h"

#include "ui/OV_UISystem.h"
#include "ui/QK_Screen.h"
#include "ui/QK_System.h"

#include "render/extras/fonts/SP_FontManager.h"

#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Scalar.h"
#include "support/TS_StringTable.h"

#include <cstring>

const kswString ovItemMenu::s_type = "OVItemMenu";
const kswString ovItemMenuSimple::s_type = "OVItemMenuSimple";

namespace
{

constexpr const char* c_menuFont = "bankgothic";
constexpr float c_flashTwoPi = 6.2831855f;
constexpr float c_menuScreenWidth = 640.0f;
constexpr float c_menuScreenHeight = 448.0f;
constexpr float c_optionGap = 50.0f;

// The caller owns the new string. Each choice has its own copy, which is why SetChoiceString can
// replace one text without touching the string table.
kswString* MenuText(const kswString& key)
{
    return new kswString(tessel::stringtable::StringTable_String(key, tessel::stringtable::GetDefaultStringTable()));
}

} // namespace

ovItemMenu::~ovItemMenu()
{
    DeleteChoices();
    delete[] m_upResponse;
    delete[] m_downResponse;
    delete[] m_leftResponse;
    delete[] m_rightResponse;
    delete[] m_choiceWidths;
    delete m_classifiedText;
}

// The loop needs the old m_choiceCount, so the count is cleared last. Pointers and count are all
// reset, which makes a second call harmless and lets reading start from an empty menu.
// m_choiceWidths is not handled here: it lives with the loaded resources, not with the choices.
void ovItemMenu::DeleteChoices()
{
    for (int i = 0; i < m_choiceCount; ++i)
    {
        if (m_choiceTexts != nullptr)
            delete m_choiceTexts[i];
        if (m_helpTexts != nullptr)
            delete m_helpTexts[i];
        if (m_optionItems != nullptr)
            delete m_optionItems[i];
    }
    delete[] m_choiceKeys;
    delete[] m_choiceTexts;
    delete[] m_helpKeys;
    delete[] m_helpTexts;
    delete[] m_optionItems;
    delete[] m_optionNames;
    delete[] m_available;
    m_choiceKeys = nullptr;
    m_choiceTexts = nullptr;
    m_helpKeys = nullptr;
    m_helpTexts = nullptr;
    m_optionItems = nullptr;
    m_optionNames = nullptr;
    m_available = nullptr;
    m_choiceCount = 0;
}

hrSerialiser& ovItemMenu::serialiseData(hrSerialiser& ser)
{
    qkItem::serialiseData(ser);
    if (ser.Input())
        for (char* response : {m_upResponse, m_downResponse, m_leftResponse, m_rightResponse})
            delete[] response;
    serialiseResponseString(ser, &m_upResponse);
    serialiseResponseString(TextGap(ser), &m_downResponse);
    serialiseResponseString(TextGap(ser), &m_leftResponse);
    serialiseResponseString(TextGap(ser), &m_rightResponse);
    ser.TextNewLine();
    ser.Serialise(m_x);
    TextGap(ser).Serialise(m_y);
    TextGap(ser).Serialise(m_optionRight);
    TextGap(ser).Serialise(m_fourthValue).TextNewLine();
    // The count goes through a local, because DeleteChoices below still needs m_choiceCount to be
    // the number of choices held before the read.
    int32_t count = m_choiceCount;
    ser.Serialise(count).TextNewLine();
    if (!ser.Input())
    {
        for (int i = 0; i < m_choiceCount; ++i)
        {
            ser.StringData(m_choiceKeys[i]);
            TextGap(ser).StringData(m_helpKeys[i]).TextNewLine();
            // A choice without an option item writes no block, and reading accepts that:
            // SerialiseOptionItem looks ahead and leaves the choice plain.
            if (m_optionItems[i] != nullptr)
                m_optionItems[i]->Serialise(ser);
        }
        return ser;
    }

    // Widths held now belong to the choices read before.
    const bool hadWidths = m_choiceWidths != nullptr;
    delete[] m_choiceWidths;
    m_choiceWidths = nullptr;
    DeleteChoices();
    m_currentChoice = 0;
    // By now the old choices are gone and the count is 0, so a refused count leaves an empty menu.
    // The test also comes before the count sizes any array.
    if (count < 0 || count > c_maxChoiceCount)
    {
        if (kswDamageIsFatal())
            KSW_FATAL("%s \"%s\": %d choices is damaged data\n", GetType().c_str(), GetName().c_str(), count);
        ser.SetGood(false);
        return ser;
    }
    m_choiceCount = count;
    m_choiceKeys = new kswString[count];
    m_choiceTexts = new kswString*[count];
    m_helpKeys = new kswString[count];
    m_helpTexts = new kswString*[count];
    m_optionItems = new ovItemOption*[count];
    m_optionNames = new kswString[count];
    m_available = new bool[count];
    for (int i = 0; i < count; ++i)
    {
        ser.StringData(m_choiceKeys[i]).StringData(m_helpKeys[i]).TextNewLine();
        m_choiceTexts[i] = MenuText(m_choiceKeys[i]);
        m_helpTexts[i] = MenuText(m_helpKeys[i]);
        // Set to null first, since SerialiseOptionItem fills the entry only when it has made an
        // item.
        m_optionItems[i] = nullptr;
        SerialiseOptionItem(ser, i);
        if (m_optionItems[i] != nullptr)
            m_optionItems[i]->SetTextControl(&m_textControl);
        m_available[i] = true;
    }
    // When the resources are loaded during a read, LoadResources will not run its first-load part
    // again, so the array is remade here for the new count. The widths are 0 until
    // CalculateOptionLengths runs.
    if (hadWidths)
        m_choiceWidths = new float[count]();
    return ser;
}

// Looks at the next block without consuming it, and takes it only if its type starts with the type
// string of ovItemOption. In the other case the choice stays plain and the block is left for
// whoever reads next. A choice also stays plain when there is no screen, no system or no item made
// for the type.
void ovItemMenu::SerialiseOptionItem(hrSerialiser& ser, int choice)
{
    // A stream gone bad before the look stays bad: only a missing block is no damage.
    const bool wasGood = ser.Good();
    kswString type;
    kswString name;
    ser.PeekBlockInfo(type, name);
    if (!ser.Good() || type.compare(0, ovItemOption::s_type.size(), ovItemOption::s_type) != 0)
    {
        m_optionNames[choice].clear();
        // The look itself may turn the stream bad when no block follows, and that must not end the
        // reading of the remaining choices.
        if (wasGood)
            ser.SetGood(true);
        return;
    }
    qkScreen* screen = GetParentScreen();
    qkSystem* system = screen != nullptr ? screen->GetParentSystem() : nullptr;
    qkItem* made = system != nullptr ? system->CreateItemType(type) : nullptr;
    if (made == nullptr)
    {
        // The whole block goes, so that the next choice is not read inside it.
        m_optionNames[choice].clear();
        ser.SkipBlock();
        return;
    }
    // The name is stored before Initialise, which is given its address inside m_optionNames. That
    // array is not resized while the choices exist; DeleteChoices frees it after the option items.
    m_optionNames[choice] = name;
    // Every class whose type string begins so is an option item.
    auto* option = static_cast<ovItemOption*>(made);
    m_optionItems[choice] = option;
    option->Initialise(screen, &m_optionNames[choice]);
    option->Serialise(ser);
}

void ovItemMenu::CheckIndex(const char* operation, int index) const
{
    if (index < 0 || index >= m_choiceCount)
        KSW_FATAL("%s::%s - choice %d outside the %d of \"%s\"\n", GetType().c_str(), operation, index, m_choiceCount,
                  GetName().c_str());
}

void ovItemMenu::SetCurrentChoice(int index)
{
    CheckIndex("SetCurrentChoice", index);
    m_currentChoice = index;
}

// While the item is on screen or moving, the request is only noted, so the highlighted line does
// not jump; ExecTransition_Inactive carries it out.
void ovItemMenu::ResetCurrentChoice()
{
    if (GetTransition() != qkTransition_Inactive)
        m_resetPending = true;
    else
        m_currentChoice = 0;
}

void ovItemMenu::SetChoiceAvailable(int index, bool available)
{
    CheckIndex("SetChoiceAvailable", index);
    m_available[index] = available;
}

void ovItemMenu::SetChoiceString(int index, const kswString& text) const
{
    CheckIndex("SetChoiceString", index);
    *m_choiceTexts[index] = text;
}

ovItemOption* ovItemMenu::GetOptionItem(int index) const
{
    return index >= 0 && index < m_choiceCount ? m_optionItems[index] : nullptr;
}

// The text comes through the virtual HelpTextOf, so a derived menu can supply another one. A null
// result clears the bar's text.
void ovItemMenu::ShowHelp()
{
    if (m_statusBar == nullptr || m_currentChoice < 0 || m_currentChoice >= m_choiceCount)
        return;
    const kswString* text = HelpTextOf(m_currentChoice);
    m_statusBar->SetText(text != nullptr ? text->c_str() : "");
    m_statusBar->StartExposing();
}

// Measures with the text control as it is now, so the control must be started and its scale set
// first. With a widest option label of 150, a widest option of 80 and a widest plain label of 200,
// the common width is 150 + 80 + 50 = 280, as 50 + 200 = 250 is less. A plain label of 300 would
// raise it to 350.
void ovItemMenu::CalculateOptionLengths()
{
    float widestLabelWithOption = 0.0f;
    float widestOption = 0.0f;
    float widestPlainLabel = 0.0f;
    bool anyOption = false;
    for (int i = 0; i < m_choiceCount; ++i)
    {
        const float width = m_textControl.GetWidthInPixels(m_choiceTexts[i]->c_str());
        if (m_choiceWidths != nullptr)
            m_choiceWidths[i] = width;
        if (m_optionItems[i] != nullptr)
        {
            anyOption = true;
            widestLabelWithOption = width > widestLabelWithOption ? width : widestLabelWithOption;
            const float option = m_optionItems[i]->GetMaxWidth();
            widestOption = option > widestOption ? option : widestOption;
        }
        else if (width > widestPlainLabel)
            widestPlainLabel = width;
    }
    m_commonWidth = widestLabelWithOption + widestOption + c_optionGap;
    if (c_optionGap + widestPlainLabel > m_commonWidth)
        m_commonWidth = c_optionGap + widestPlainLabel;
    // Without option items each line keeps its own measured width; m_commonWidth is then the
    // widest label plus the gap.
    if (!anyOption)
        return;
    for (int i = 0; i < m_choiceCount; ++i)
    {
        if (m_optionItems[i] == nullptr)
            continue;
        m_optionItems[i]->SetMaxWidthAllMenuOptions(widestOption);
        // Only lines with an option item take the common width, so that their options end at the
        // same distance from the label's start. Plain lines keep the width measured above.
        if (m_choiceWidths != nullptr)
            m_choiceWidths[i] = m_commonWidth;
    }
}

void ovItemMenu::RestartFlashSequence()
{
    m_flashPhase = 0.0f;
    m_flashValue = 0.0f;
}

// t is not clamped: 0 gives from, 1 gives to, and values outside that range go beyond the two
// colours.
void ovItemMenu::ColourInterpolate(const spColor& from, const spColor& to, float t, spColor& out) const
{
    out.r = from.r + t * (to.r - from.r);
    out.g = from.g + t * (to.g - from.g);
    out.b = from.b + t * (to.b - from.b);
}

const char* ovItemMenu::ProcessInput(qkInput input, qkPlayer)
{
    switch (input)
    {
    case qkInput_Right:
        return m_rightResponse;
    case qkInput_Left:
        return m_leftResponse;
    case qkInput_Down:
        // With three choices, down gives its response only at choice 2; at 0 and 1 it gives null,
        // as the press is then a move within the menu.
        return m_currentChoice == m_choiceCount - 1 ? m_downResponse : nullptr;
    case qkInput_Up:
        return m_currentChoice == 0 ? m_upResponse : nullptr;
    default:
        return nullptr;
    }
}

void ovItemMenu::Update(float dt)
{
    for (int i = 0; i < m_choiceCount; ++i)
        if (m_optionItems[i] != nullptr)
            m_optionItems[i]->Update(dt);
    m_flashPhase += dt;
    // The pulse uses 7 times the phase, so taking off 2 pi removes seven whole waves and the
    // highlight does not jump at the wrap.
    while (m_flashPhase > c_flashTwoPi)
        m_flashPhase -= c_flashTwoPi;
    // Maps the sine from -1..1 to 0..1. At a phase of 0.2244 the angle is about 1.571, the sine 1
    // and the value 1.
    m_flashValue = (1.0f + mlSinFast(mlAngleNormalise(7.0f * m_flashPhase))) / 2.0f;
}

bool ovItemMenu::LoadResources()
{
    const bool first = qkItem::LoadResources();
    if (first)
    {
        m_font = spxFontManager::LoadFont(c_menuFont);
        for (int i = 0; i < m_choiceCount; ++i)
            if (m_optionItems[i] != nullptr)
                m_optionItems[i]->LoadResources();
        // Zeroed here and filled by CalculateOptionLengths, which needs the text control that
        // ExecTransition_MoveIn starts only after this load.
        m_choiceWidths = new float[m_choiceCount]();
        m_classifiedText = MenuText("STR_Classified");
    }
    return first;
}

bool ovItemMenu::UnloadResources()
{
    const bool last = qkItem::UnloadResources();
    if (last)
    {
        delete[] m_choiceWidths;
        m_choiceWidths = nullptr;
        delete m_classifiedText;
        m_classifiedText = nullptr;
        for (int i = 0; i < m_choiceCount; ++i)
            if (m_optionItems[i] != nullptr)
                m_optionItems[i]->UnloadResources();
        if (m_font != nullptr)
            spxFontManager::UnloadFont(c_menuFont);
        m_font = nullptr;
    }
    return last;
}

void ovItemMenu::ExecTransition_MoveIn()
{
    // Loading comes first, because the text control is started with m_font.
    LoadResources();
    if (spRenderDeviceBase* device = ovUIItem::Device(*this))
        m_textControl.Startup(*device, m_font);
    // Looked up anew on each move-in and not owned; ExecTransition_Inactive drops the pointer, so
    // it is not kept while the menu is away.
    m_statusBar = nullptr;
    if (qkScreen* screen = GetParentScreen())
    {
        qkItem* item = screen->GetItem("StatusBar");
        // The status bar is told by its class's own type string.
        if (item != nullptr && &item->GetType() == &ovItemStatusBar::s_type)
            m_statusBar = static_cast<ovItemStatusBar*>(item);
    }
    m_screenWidth = c_menuScreenWidth;
    m_screenHeight = c_menuScreenHeight;
    m_flashPhase = 0.0f;
    m_flashValue = 0.0f;
    for (int i = 0; i < m_choiceCount; ++i)
        if (m_optionItems[i] != nullptr)
            m_optionItems[i]->ExecTransition_MoveIn();
}

void ovItemMenu::ExecTransition_Active()
{
    for (int i = 0; i < m_choiceCount; ++i)
        if (m_optionItems[i] != nullptr)
            m_optionItems[i]->ExecTransition_Active();
}

void ovItemMenu::ExecTransition_MoveOut()
{
    for (int i = 0; i < m_choiceCount; ++i)
        if (m_optionItems[i] != nullptr)
            m_optionItems[i]->ExecTransition_MoveOut();
}

void ovItemMenu::ExecTransition_Inactive()
{
    // The option items were given the menu's text control when they were read, so they go inactive
    // before their resources are unloaded and that control is shut down.
    for (int i = 0; i < m_choiceCount; ++i)
        if (m_optionItems[i] != nullptr)
            m_optionItems[i]->ExecTransition_Inactive();
    UnloadResources();
    m_textControl.Shutdown();
    m_screenWidth = 0.0f;
    m_screenHeight = 0.0f;
    if (m_resetPending)
    {
        m_currentChoice = 0;
        m_resetPending = false;
    }
    m_statusBar = nullptr;
}

// The order matters: the base starts the text control, the scale changes the measured size, and
// only then are the lines measured. Measuring before the scale would give widths that do not match
// the drawn text.
void ovItemMenuSimple::ExecTransition_MoveIn()
{
    ovItemMenu::ExecTransition_MoveIn();
    m_textControl.SetScale(0.63f);
    CalculateOptionLengths();
    m_centred = m_x < 0.0f;
}

void ovItemMenuSimple::ExecTransition_Active()
{
    ovItemMenu::ExecTransition_Active();
    m_state = State_Waiting;
}

void ovItemMenuSimple::ExecTransition_Inactive()
{
    ovItemMenu::ExecTransition_Inactive();
    m_state = State_Inactive;
}

// Acts only on a selection, so it does not wipe out a recorded cancel. Going back to waiting lets
// the menu take input again; until then a selected menu ignores moves.
void ovItemMenuSimple::UndoSelection()
{
    if (m_state == State_Selected)
        m_state = State_Waiting;
}

void ovItemMenuSimple::UndoCancel()
{
    if (m_state == State_Cancelled)
        m_state = State_Waiting;
}

const char* ovItemMenuSimple::ProcessInput(qkInput input, qkPlayer player)
{
    // Asked before the move below, so the response belongs to the choice the press started from.
    // Up at choice 1 moves to 0 and returns null; only the next up, made at choice 0, returns the
    // up response.
    const char* response = ovItemMenu::ProcessInput(input, player);
    // Once a selection or cancel is recorded, further presses change nothing here, but the base
    // response is still handed back.
    if (!IsFocused() || m_state != State_Waiting)
        return response;
    switch (input)
    {
    case qkInput_Accept:
        if (m_currentChoice < 0 || m_currentChoice >= m_choiceCount)
            break;
        if (m_available[m_currentChoice])
            m_state = State_Selected;
        else
            ovUIItem::PlaySound(ovSoundList::UI_Invalid);
        break;
    case qkInput_Back:
        m_state = State_Cancelled;
        break;
    case qkInput_Up:
        if (m_currentChoice > 0)
        {
            ovUIItem::PlaySound(ovSoundList::UI_Navigate);
            --m_currentChoice;
        }
        break;
    case qkInput_Down:
        if (m_currentChoice < m_choiceCount - 1)
        {
            ovUIItem::PlaySound(ovSoundList::UI_Navigate);
            ++m_currentChoice;
        }
        break;
    default:
        break;
    }
    return response;
}

void ovItemMenuSimple::Render()
{
    if (GetTransition() != qkTransition_Active)
        return;
    mlVector2D pos(m_x, m_y);
    const float h = m_textControl.GetHeightInPixels();
    for (int i = 0; i < m_choiceCount; ++i)
    {
        ovItemOption* option = m_optionItems[i];
        if (m_centred)
        {
            // With a width of 240 on the 640 wide menu screen the line starts at 200, and its
            // option item ends at 440.
            const float width = GetChoiceWidth(i);
            pos.x = (m_screenWidth - width) / 2.0f;
            if (option != nullptr)
                option->SetPosBottomRightCorner(pos.x + width, pos.y);
        }
        else if (option != nullptr)
            option->SetPosBottomRightCorner(m_optionRight, pos.y);
        // Red shows only on the current line of a focused menu; an unavailable choice elsewhere in
        // the list is white like the rest.
        const spColor& colour = IsFocused() && i == m_currentChoice
                                    ? (m_available[i] ? g_colourTrueBlue : g_colourRed)
                                    : g_colourWhite;
        if (option != nullptr)
            option->SetColour(colour);
        m_textControl.Render(m_choiceTexts[i]->c_str(), pos, colour);
        // Lines go towards smaller y: from m_y = 300 with a text height of 20 they stand at 300,
        // 280 and 260.
        pos.y -= h;
    }
    // The option items are drawn in a second pass, after all labels, with the position and colour
    // set in the loop above.
    for (int i = 0; i < m_choiceCount; ++i)
        if (m_optionItems[i] != nullptr)
            m_optionItems[i]->Render();
}
