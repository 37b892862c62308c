#pragma once
// "The Memory Nazi": a debug page listing a tree of memory accounts with the bytes each uses and its
// budget, as a collapsible list ("Name", "Used", "Budget"). An account over its own budget shows its
// use in red, one holding an account over budget in yellow. Cross folds or unfolds the selected
// account; D-pad up and down move the selection, every 0.1 s while held.

#include "game/shell/UT_DebugControls.h"

#include "support/KSW_String.h"

#include <cstdint>

class kswTimeMark;
class spxFont;
class spxText2D;
class spxText2DStyle;

// One account: its own bytes and budget; totals include every account below it, folded or not.
class utMemTree
{
public:
    utMemTree(const char* name, int32_t bytesUsed, int32_t budget, bool expanded = false);
    // Deletes the accounts below it.
    ~utMemTree();
    utMemTree(const utMemTree&) = delete;
    utMemTree& operator=(const utMemTree&) = delete;

    // Takes the account as the last child.
    void AddChild(utMemTree* child);

    int32_t GetBytesUsed() const;
    int32_t GetBudget() const;
    // True when this account or one below it uses more than its own budget.
    bool OverBudget() const;
    // Rows the account takes in the list: 1, plus its children's rows while expanded.
    int32_t GetMaxSelectID() const;
    // The account on row id (the root is row 1; 0 also gives it), walking expanded accounts depth
    // first; null beyond the last row.
    static utMemTree* RecursiveGetSelectID(utMemTree* root, int32_t id);

    const kswString& GetName() const { return m_name; }
    utMemTree* GetFirstChild() const { return m_firstChild; }
    utMemTree* GetNextSibling() const { return m_nextSibling; }
    bool IsExpanded() const { return m_expanded != 0; }
    void SetExpanded(bool expanded) { m_expanded = expanded ? 1 : 0; }

private:
    // Finds row id below this account, counting rows off id as it goes.
    utMemTree* FindRow(int32_t& id);

    kswString m_name;
    utMemTree* m_firstChild = nullptr;
    utMemTree* m_nextSibling = nullptr;
    int32_t m_bytesUsed;
    int32_t m_budget;
    uint8_t m_expanded;
};

class utMemoryNazi : public utDebugControlPage
{
    SP_DECLARE_TYPE(utMemoryNazi)

public:
    static constexpr const char* s_fontName = "UT_debug";
    static constexpr float c_repeatSeconds = 0.1f;
    // Pixels from the top-left of the display.
    static const mlVector2D c_aidTopLeft;
    static const mlVector2D c_aidBottomRight;
    static constexpr float c_aidNameLabel = 21.0f;
    static constexpr float c_aidUsedLabel = 310.0f;
    static constexpr float c_aidBudgetLabel = 400.0f;
    static constexpr float c_headerY = 198.0f;
    static constexpr float c_rowHeight = 18.0f;
    static constexpr float c_indent = 15.0f;

    // Names the page, loads the font, makes the root "/" (expanded, nothing used, no budget) and
    // becomes the instance.
    utMemoryNazi();
    // Deletes the tree, the text and style, releases the font and clears the instance.
    ~utMemoryNazi() override;

    static utMemoryNazi* GetInstance() { return s_instance; }

    void Update() override;
    void Render() override;

    // Formats and draws the text at x and y measured down from the top of the display.
    void Print(const mlVector2D& position, const spColor& colour, const char* format, ...)
        __attribute__((format(printf, 4, 5)));

    utMemTree* GetRoot() const { return m_root; }
    utMemTree* GetSelected() const { return m_selected; }
    int32_t GetSelection() const { return m_selection; }
    int32_t GetScrollOffset() const { return m_scrollOffset; }
    int32_t GetVisibleRows() const { return m_visibleRows; }

protected:
    // Draws one formatted text: x, and y up from the bottom of the display.
    virtual void DrawText(const char* text, const mlVector2D& position, const spColor& colour);

private:
    struct memData
    {
        kswString m_name;
        uint8_t m_flag = 0;
    };

    // Draws the account's row and, while it is expanded, its children's; false once the list has
    // reached the bottom of the backdrop.
    bool RenderAccount(utMemTree* account, float indent);

    memData m_memData[10];
    spxFont* m_font;
    spxText2D* m_text;
    spxText2DStyle* m_style;
    utMemTree* m_root;
    int32_t m_scrollOffset = 0;
    int32_t m_rowCounter = 0;
    float m_lineY = c_headerY;
    int32_t m_selection = 0;
    int32_t m_visibleRows = 1;
    utMemTree* m_selected;
    kswTimeMark* m_repeatTimer;

    static utMemoryNazi* s_instance;
};
