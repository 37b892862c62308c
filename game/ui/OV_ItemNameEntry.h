#pragma once
// Name entry on a controller: a grid of characters with a cursor that the four directions move, accept
// appending the character under the cursor to the name and the delete command taking the last one
// off; back is recorded as a cancel for the screen to poll. The name-entry menu is a main menu beside
// the grid that, when its cursor leaves it upwards or downwards, puts the grid's cursor on the bottom
// or top character of its column.

#include "game/ui/OV_ItemMenuMain.h"

#include "ui/OV_UITextControl.h"
#include "ui/QK_Item.h"

#include <cstdint>

class spTexture;
class spxFont;

class ovItemNameEntry : public qkItem
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;
    // The input manager's delete command of the user interface.
    static constexpr int32_t c_deleteCommand = 22;
    // More cells than this is damaged data.
    static constexpr int32_t c_maxCellCount = 1024;

    ovItemNameEntry() = default;
    // Frees the responses and the cells.
    ~ovItemNameEntry() override;

    const kswString& GetType() const override { return s_type; }
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : qkItem::AsClass(type);
    }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItem::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItem::serialiseCheck(s);
    }
    // The flags, the four responses, rows and columns, the centre, the spacings and one string per cell,
    // row by row (its first character kept). A grid without rows or columns, or of more than
    // c_maxCellCount cells, is damage: fatal naming the item while damage is fatal, else the grid holds
    // no cells and takes no input (a bad stream when its cells could not be read).
    hrSerialiser& serialiseData(hrSerialiser& ser) override;

    // On the first load: the font "bankgothic" and the cursor's two textures.
    bool LoadResources() override;
    bool UnloadResources() override;
    // The delete command removes the name's last character (UI_Cancel) while no cancel waits.
    void Update(float dt) override;
    // The characters, the cursor cell framed and white while focused; sliding with the screen.
    void Render() override;
    // Directions move the cursor over characters (UI_Navigate), wrapping sideways within the row and
    // answering the up and down responses at the edges or before an empty cell; accept appends (UI_Select)
    // up to the name limit (UI_Invalid beyond it); back cancels (UI_Cancel). Nothing while a cancel waits.
    const char* ProcessInput(qkInput input, qkPlayer player) override;
    // Starts the text control at scale 0.75, the cursor on cell 0 and the cancel state running; the
    // name stays.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;

    void SetNameString(const kswString& name) { m_name = name; }
    const char* GetNameString() const { return m_name.c_str(); }
    bool WasCancelPressed() const { return m_cancelState == 1; }
    void UndoCancel();
    // The lowest (highest) character of the cursor's column; the cursor stays when the column has none.
    void ForceCursorToBottom();
    void ForceCursorToTop();

    int32_t GetCursor() const { return m_cursor; }
    void SetCursor(int32_t cursor) { m_cursor = cursor; }
    int32_t GetRows() const { return m_rows; }
    int32_t GetColumns() const { return m_columns; }
    int32_t GetCancelState() const { return m_cancelState; }
    // The cell's character, 0 for an empty cell or one outside the grid.
    char GetCell(int32_t row, int32_t column) const;

private:
    bool HasGrid() const { return m_cells != nullptr && m_rows > 0 && m_columns > 0; }
    bool IsEmpty(int32_t index) const { return m_cells[2 * index] == 0; }
    // The first character of the row searched from one end, or -1.
    int32_t FirstInRow(int32_t row, bool fromLast) const;
    void ForceCursor(bool toBottom);

    char* m_upResponse = nullptr;
    char* m_downResponse = nullptr;
    char* m_leftResponse = nullptr;
    char* m_rightResponse = nullptr;
    int32_t m_rows = -1;
    int32_t m_columns = -1;
    float m_centreX = 0.0f;
    float m_centreY = 0.0f;
    float m_columnSpacing = 0.0f;
    float m_rowSpacing = 0.0f;
    char* m_cells = nullptr;
    spxFont* m_font = nullptr;
    ovUITextControl m_textControl;
    int32_t m_cursor = 0;
    kswString m_name;
    int32_t m_cancelState = -1;
    spTexture* m_cursorFrame = nullptr;
    spTexture* m_cursorFill = nullptr;
    float m_slideDistance = 0.0f;
};

class ovItemMenuNameEntry : public ovItemMenuMain
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;

    ovItemMenuNameEntry() = default;
    ~ovItemMenuNameEntry() override = default;

    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(ovItemMenuMain::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && ovItemMenuMain::serialiseCheck(s);
    }
    // The main menu's answer; leaving it upwards puts the grid's cursor on its column's bottom character,
    // downwards on its top one (UI_Navigate). Without a grid the cursor is not placed.
    const char* ProcessInput(qkInput input, qkPlayer player) override;
    // Finds the grid "NameEntryItem" of the screen.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;

    ovItemNameEntry* GetGrid() const { return m_grid; }

private:
    ovItemNameEntry* m_grid = nullptr;
};
