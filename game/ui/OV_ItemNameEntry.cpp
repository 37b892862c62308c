/*
 * Lets the player build a name by picking characters from a grid, and links that grid to a menu on
 * the same screen. The grid is loaded as rows of one-character cells, and m_cursor, counted row by
 * row, is shared by input, cursor placement and drawing. Input either moves the cursor, changes
 * the name or hands back a response string when the cursor cannot go further up or down. The menu
 * finds the grid when it moves in and, when its own up or down gives a response, places the grid's
 * cursor at the bottom or top. m_cancelState gates input: 0 takes it, 1 is cancelled and -1 is
 * inactive.
 */
#include "game/ui/OV_ItemNameEntry.h"

#include "game/frontend/saves/OV_MetaGame.h"
#include "game/ui/OV_UIItemSupport.h"

#include "ui/OV_UISystem.h"
#include "ui/QK_Screen.h"

#include "render/device/SP_Immediate.h"
#include "render/extras/fonts/SP_FontManager.h"

#include "shell/OV_InputManager.h"

#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"

const kswString ovItemNameEntry::s_type = "OVItemNameEntry";
const kswString ovItemMenuNameEntry::s_type = "OVItemMenuNameEntry";

namespace
{

constexpr const char* c_nameEntryFont = "bankgothic";
constexpr const char* c_nameEntryFrameTexture = "/userinterface/statusbar/but_line_sml_vline";
constexpr const char* c_nameEntryFillTexture = "/userinterface/menus/but_line_sml_fill_blu";
constexpr const char* c_nameEntryGridName = "NameEntryItem";

} // namespace

ovItemNameEntry::~ovItemNameEntry()
{
    delete[] m_upResponse;
    delete[] m_downResponse;
    delete[] m_leftResponse;
    delete[] m_rightResponse;
    delete[] m_cells;
    // The font is still held here only if the last unload did not run; UnloadResources clears
    // m_font, so it is not released twice.
    if (m_font != nullptr)
        spxFontManager::UnloadFont(c_nameEntryFont);
}

hrSerialiser& ovItemNameEntry::serialiseData(hrSerialiser& ser)
{
    qkItem::serialiseData(ser);
    // The old strings are freed before a read because the calls below are given the address of
    // each pointer to fill.
    if (ser.Input())
        for (char* response : {m_upResponse, m_downResponse, m_leftResponse, m_rightResponse})
            delete[] response;
    serialiseResponseString(ser, &m_upResponse);
    serialiseResponseString(TextGap(ser), &m_downResponse);
    serialiseResponseString(TextGap(ser), &m_leftResponse);
    serialiseResponseString(TextGap(ser), &m_rightResponse);
    ser.TextNewLine();
    ser.Serialise(m_rows);
    TextGap(ser).Serialise(m_columns).TextNewLine();
    ser.Serialise(m_centreX);
    TextGap(ser).Serialise(m_centreY).TextNewLine();
    ser.Serialise(m_columnSpacing);
    TextGap(ser).Serialise(m_rowSpacing).TextNewLine();
    if (!ser.Input())
    {
        for (int32_t row = 0; HasGrid() && row < m_rows; ++row)
        {
            for (int32_t column = 0; column < m_columns; ++column)
            {
                // Each cell takes two chars, the character and its terminator, so a cell's address
                // can be used directly as a C string.
                kswString cell(&m_cells[2 * (row * m_columns + column)]);
                if (column > 0)
                    TextGap(ser);
                ser.StringData(cell);
            }
            ser.TextNewLine();
        }
        return ser;
    }

    // The old grid goes before the checks below, so a failed read leaves no cells that disagree
    // with the new row and column counts.
    delete[] m_cells;
    m_cells = nullptr;
    m_cursor = 0;
    if (!ser.Good())
        return ser;
    const bool empty = m_rows == 0 || m_columns == 0;
    // Dividing the cap avoids overflow in rows times columns, and the earlier tests ensure that
    // the divisor is above zero. If the cap were 100, 10 columns would allow 10 rows and reject
    // 11.
    if (m_rows <= 0 || m_columns <= 0 || m_rows > c_maxCellCount / m_columns)
    {
        if (kswDamageIsFatal())
            KSW_FATAL("ovItemNameEntry \"%s\": a grid of %d rows and %d columns is damaged data\n",
                      GetName().c_str(), m_rows, m_columns);
        // A grid of no cells holds nothing to read; any other leaves its cells unreadable.
        if (!empty || m_rows < 0 || m_columns < 0)
            ser.SetGood(false);
        return ser;
    }
    const int32_t count = m_rows * m_columns;
    // The parentheses zero the buffer, which supplies the terminator after each character.
    m_cells = new char[2 * count]();
    for (int32_t row = 0; row < m_rows; ++row)
    {
        for (int32_t column = 0; column < m_columns; ++column)
        {
            kswString cell;
            ser.StringData(cell);
            // Only the first character of each entry is kept; an empty entry becomes an empty
            // cell, which the cursor moves treat as a gap.
            m_cells[2 * (row * m_columns + column)] = cell.empty() ? '\0' : cell[0];
        }
        ser.TextNewLine();
    }
    return ser;
}

// A position outside the grid gives the same '\0' as an empty cell, so callers cannot tell the two
// apart.
char ovItemNameEntry::GetCell(int32_t row, int32_t column) const
{
    if (!HasGrid() || row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return '\0';
    return m_cells[2 * (row * m_columns + column)];
}

bool ovItemNameEntry::LoadResources()
{
    const bool first = qkItem::LoadResources();
    if (first)
    {
        m_font = spxFontManager::LoadFont(c_nameEntryFont);
        m_cursorFrame = ovUIItem::Texture(*this, c_nameEntryFrameTexture, false);
        m_cursorFill = ovUIItem::Texture(*this, c_nameEntryFillTexture, false);
    }
    return first;
}

bool ovItemNameEntry::UnloadResources()
{
    const bool last = qkItem::UnloadResources();
    if (last)
    {
        m_cursorFrame = nullptr;
        m_cursorFill = nullptr;
        if (m_font != nullptr)
            spxFontManager::UnloadFont(c_nameEntryFont);
        m_font = nullptr;
    }
    return last;
}

void ovItemNameEntry::ExecTransition_MoveIn()
{
    // Resources come first because the text control is started with the font they load. The name
    // is not cleared here, only the cursor and the cancel state.
    LoadResources();
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
    {
        m_textControl.Startup(*device, m_font);
        m_slideDistance = static_cast<float>(device->GetDisplayModeInfo(-1).m_width);
    }
    m_textControl.SetScale(0.75f);
    m_cancelState = 0;
    m_cursor = 0;
}

void ovItemNameEntry::ExecTransition_Inactive()
{
    // The text control is shut down before the unload, which may release the font it was started
    // with.
    m_textControl.Shutdown();
    m_cancelState = -1;
    UnloadResources();
}

void ovItemNameEntry::UndoCancel()
{
    // Only state 1 is undone; resetting -1 would let an inactive grid take input.
    if (m_cancelState == 1)
        m_cancelState = 0;
}

void ovItemNameEntry::Update(float)
{
    // Deleting is polled here rather than arriving through ProcessInput, and focus is not tested.
    // The cancel sound plays even when the name is already empty.
    const ovInputManager* input = ovInputManager::GetInstance();
    if (m_cancelState != 0 || input == nullptr || !input->WasPressed(-1, c_deleteCommand))
        return;
    ovUIItem::PlaySound(ovSoundList::UI_Cancel);
    if (!m_name.empty())
        m_name.pop_back();
}

// Returns a cell index rather than a column, or -1 when the whole row is empty.
int32_t ovItemNameEntry::FirstInRow(int32_t row, bool fromLast) const
{
    for (int32_t i = 0; i < m_columns; ++i)
    {
        const int32_t column = fromLast ? m_columns - 1 - i : i;
        if (!IsEmpty(row * m_columns + column))
            return row * m_columns + column;
    }
    return -1;
}

// A null result means that the input was dealt with here or ignored; only up and down can return a
// response, when the grid has no cell to move to.
const char* ovItemNameEntry::ProcessInput(qkInput input, qkPlayer)
{
    if (m_cancelState != 0 || !HasGrid())
        return nullptr;
    const int32_t row = m_cursor / m_columns;
    const int32_t column = m_cursor % m_columns;
    switch (input)
    {
    case qkInput_Up:
        ovUIItem::PlaySound(ovSoundList::UI_Navigate);
        // Only the cell directly above is tested, so a gap ends the move even if there are filled
        // cells beyond it.
        if (row > 0 && !IsEmpty(m_cursor - m_columns))
        {
            m_cursor -= m_columns;
            return nullptr;
        }
        return m_upResponse;
    case qkInput_Down:
        ovUIItem::PlaySound(ovSoundList::UI_Navigate);
        if (row < m_rows - 1 && !IsEmpty(m_cursor + m_columns))
        {
            m_cursor += m_columns;
            return nullptr;
        }
        return m_downResponse;
    case qkInput_Left:
    case qkInput_Right:
    {
        ovUIItem::PlaySound(ovSoundList::UI_Navigate);
        const bool left = input == qkInput_Left;
        const int32_t next = m_cursor + (left ? -1 : 1);
        // A gap counts as the end of the row. In a row of A, B, empty, C, right from B finds cell
        // 2 empty and wraps to A, while left from A wraps to C.
        if ((left ? column > 0 : column < m_columns - 1) && !IsEmpty(next))
            m_cursor = next;
        else if (const int32_t wrapped = FirstInRow(row, left); wrapped >= 0)
            m_cursor = wrapped;
        return nullptr;
    }
    case qkInput_Accept:
        if (static_cast<int>(m_name.size()) < ovMetaGame::GetSaveGameNameMaxLength())
        {
            ovUIItem::PlaySound(ovSoundList::UI_Select);
            // Appends the cell as a C string, so at most one character is added and the length
            // test before it is enough. An empty cell adds nothing.
            m_name += &m_cells[2 * m_cursor];
        }
        else
            ovUIItem::PlaySound(ovSoundList::UI_Invalid);
        return nullptr;
    case qkInput_Back:
        ovUIItem::PlaySound(ovSoundList::UI_Cancel);
        m_cancelState = 1;
        return nullptr;
    default:
        return nullptr;
    }
}

// Keeps the column and takes the first filled cell from the chosen end. With 4 rows of 10 and the
// cursor at 13, going to the bottom tries 33, then 23 if that is empty. The cursor stays put when
// the whole column is empty.
void ovItemNameEntry::ForceCursor(bool toBottom)
{
    if (!HasGrid())
        return;
    const int32_t column = m_cursor % m_columns;
    for (int32_t i = 0; i < m_rows; ++i)
    {
        const int32_t row = toBottom ? m_rows - 1 - i : i;
        if (!IsEmpty(row * m_columns + column))
        {
            m_cursor = row * m_columns + column;
            return;
        }
    }
}

void ovItemNameEntry::ForceCursorToBottom()
{
    ForceCursor(true);
}

void ovItemNameEntry::ForceCursorToTop()
{
    ForceCursor(false);
}

void ovItemNameEntry::Render()
{
    const float f = ovUIItem::Fraction(*this);
    const bool forwards = ovUIItem::Forwards();
    const float distance = m_slideDistance;
    float offset = 0.0f;
    // Forwards, the grid enters from the right and leaves to the left; backwards reverses both.
    // With a distance of 640 and a fraction of 0.25 the offset is 480 to one side.
    switch (GetTransition())
    {
    case qkTransition_Inactive:
        offset = distance;
        break;
    case qkTransition_MoveIn:
        offset = forwards ? (1.0f - f) * distance : (f - 1.0f) * distance;
        break;
    case qkTransition_Active:
        offset = 0.0f;
        break;
    case qkTransition_MoveOut:
        offset = forwards ? -(1.0f - f) * distance : (1.0f - f) * distance;
        break;
    default:
        KSW_FATAL("ovItemNameEntry::Render() -- Invalid transition state\n");
    }
    if (!HasGrid())
        return;
    const float halfHeight = m_textControl.GetHeightInPixels() / 2.0f;
    // The spacing runs between cell centres, so half of columns - 1 steps lie on each side. Ten
    // columns 30 apart around 320 run from 185 to 455.
    const float x0 = m_centreX - static_cast<float>(m_columns - 1) / 2.0f * m_columnSpacing;
    // y grows upwards, so row 0 gets the highest y and later rows step down from it.
    const float y0 = m_centreY + static_cast<float>(m_rows - 1) / 2.0f * m_rowSpacing;
    for (int32_t row = 0; row < m_rows; ++row)
    {
        for (int32_t column = 0; column < m_columns; ++column)
        {
            const int32_t index = row * m_columns + column;
            const char* cell = &m_cells[2 * index];
            const float x = x0 + static_cast<float>(column) * m_columnSpacing + offset;
            const float y = y0 - static_cast<float>(row) * m_rowSpacing;
            // Moves the text back by half its width and half its height, so that characters of
            // different widths are centred in their cells.
            const mlVector2D position(x - m_textControl.GetWidthInPixels(cell) / 2.0f, y - halfHeight);
            if (IsFocused() && index == m_cursor)
            {
                const float left = x - m_columnSpacing / 2.0f;
                const float right = x + m_columnSpacing / 2.0f;
                const float top = y + m_rowSpacing / 2.0f;
                const float bottom = y - m_rowSpacing / 2.0f;
                ovUIItem::SetRenderState(spRenderState_DitherMatrixType, 1);
                spImmediate::SetTexture(m_cursorFrame);
                spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
                // The horizontal texture coordinate is 0 at both edges, so a single column of the
                // frame texture is stretched across the cell.
                spImmediate::RenderImage(left, top, right, bottom, 0.0f, 0.0f, 0.0f, 1.0f);
                spImmediate::SetTexture(m_cursorFill);
                spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
                spImmediate::RenderImage(left, top, right, bottom, 0.0f, 0.0f, 1.0f, 1.0f);
                ovUIItem::SetRenderState(spRenderState_DitherMatrixType, 0);
                m_textControl.Render(cell, position, g_colourWhite);
            }
            else if (!IsEmpty(index))
                m_textControl.Render(cell, position, g_colourPaleBlue);
        }
    }
}

const char* ovItemMenuNameEntry::ProcessInput(qkInput input, qkPlayer player)
{
    const char* response = ovItemMenuMain::ProcessInput(input, player);
    // Without a response the menu has handled the input itself, and the grid's cursor must stay
    // where it is.
    if (response == nullptr || m_grid == nullptr)
        return response;
    if (input == qkInput_Up)
    {
        ovUIItem::PlaySound(ovSoundList::UI_Navigate);
        // Going up enters the grid from below, so the cursor starts at the lowest filled cell of
        // its column; going down starts at the highest.
        m_grid->ForceCursorToBottom();
    }
    else if (input == qkInput_Down)
    {
        ovUIItem::PlaySound(ovSoundList::UI_Navigate);
        m_grid->ForceCursorToTop();
    }
    return response;
}

void ovItemMenuNameEntry::ExecTransition_MoveIn()
{
    // Cleared first, so that a screen without a matching grid leaves no pointer from an earlier
    // move in.
    m_grid = nullptr;
    if (qkScreen* screen = GetParentScreen())
    {
        qkItem* item = screen->GetItem(c_nameEntryGridName);
        // The grid is told by its class's own type string.
        if (item != nullptr && &item->GetType() == &ovItemNameEntry::s_type)
            m_grid = static_cast<ovItemNameEntry*>(item);
    }
    ovItemMenuMain::ExecTransition_MoveIn();
}

void ovItemMenuNameEntry::ExecTransition_Inactive()
{
    // The menu does not own the grid; it only drops its pointer, so that none is kept while the
    // menu is inactive.
    m_grid = nullptr;
    ovItemMenuMain::ExecTransition_Inactive();
}
