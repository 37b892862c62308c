/*
 * Fills and draws the high-score table from copies held in the item: the move-in loads font, icons
 * and string-table texts, then copies ten scores into row entries, and drawing works from those
 * copies. Update turns the screen's transition fraction into one horizontal offset, which Render
 * adds to every x, so headings, rows and icons slide as one piece. The heading, place and rating
 * strings are heap objects owned by the item. Becoming inactive releases the resources and shuts
 * the text control down.
 */
#include "game/ui/OV_ItemHighScoreTable.h"

#include "game/frontend/saves/OV_MetaGameHighScores.h"
#include "game/ui/OV_UIItemSupport.h"

#include "ui/OV_UISystem.h"

#include "render/device/SP_Immediate.h"
#include "render/extras/fonts/SP_FontManager.h"

#include "support/KSW_Fatal.h"
#include "support/TS_StringTable.h"

// AsClass compares the address of this string, not its text, so a caller has to pass s_type
// itself; an equal copy does not match here.
const kswString ovItemHighScoreTable::s_type = "OVItemHighScoreTable";

namespace
{

constexpr const char* c_ovItemHighScoreTable_FontName = "bankgothic";
constexpr const char* c_ovItemHighScoreTable_AjentTexture[2] = {"/userinterface/common/iconquin",
                                                                "/userinterface/common/iconWyck"};

struct ovItemHighScoreTableColumn
{
    const char* m_label;
    float m_x;
};

// Each x places its heading, but the rows reuse just columns 0, 1 and 3. Icons start at c_iconX
// and percentages end at c_percentageRight, so moving column 2 or 4 here shifts the heading alone.
constexpr ovItemHighScoreTableColumn c_ovItemHighScoreTable_ColumnDetails[ovItemHighScoreTable::c_columnCount] = {
    {"STR_Rank", 60.0f}, {"STR_Name", 120.0f}, {"STR_Agent", 210.0f}, {"STR_Rating", 280.0f},
    {"STR_Percentage", 445.0f}};

constexpr const char* c_ovItemHighScoreTable_RankKey[ovItemHighScoreTable::c_rowCount] = {
    "STR_1st", "STR_2nd", "STR_3rd", "STR_4th", "STR_5th", "STR_6th", "STR_7th", "STR_8th", "STR_9th", "STR_10th"};

// Picked by row, not by score: the top row shows STR_Rank0 whatever its percentage is.
constexpr const char* c_ovItemHighScoreTable_RatingDescriptionKey[ovItemHighScoreTable::c_rowCount] = {
    "STR_Rank0", "STR_Rank1", "STR_Rank2", "STR_Rank3", "STR_Rank4",
    "STR_Rank5", "STR_Rank6", "STR_Rank7", "STR_Rank8", "STR_Rank9"};

// Returns a heap copy that the caller owns and passes to Delete.
kswString* LookUp(const char* label)
{
    return new kswString(tessel::stringtable::StringTable_String(label, tessel::stringtable::GetDefaultStringTable()));
}

// Takes the pointer by reference to null it, so the destructor can run DeleteTexts again after an
// unload without freeing a string twice.
void Delete(kswString*& text)
{
    delete text;
    text = nullptr;
}

} // namespace

ovItemHighScoreTable::~ovItemHighScoreTable()
{
    DeleteTexts();
}

void ovItemHighScoreTable::DeleteTexts()
{
    for (kswString*& text : m_ratings)
        Delete(text);
    for (kswString*& text : m_places)
        Delete(text);
    for (kswString*& text : m_headings)
        Delete(text);
}

bool ovItemHighScoreTable::LoadResources()
{
    const bool first = qkItem::LoadResources();
    // Repeat loads must skip this block: LookUp allocates, and a second pass would overwrite
    // pointers to strings the item still owns.
    if (first)
    {
        m_font = spxFontManager::LoadFont(c_ovItemHighScoreTable_FontName);
        for (int i = 0; i < 2; ++i)
            m_agentIcons[i] = ovUIItem::Texture(*this, c_ovItemHighScoreTable_AjentTexture[i], false);
        for (int j = 0; j < c_columnCount; ++j)
            m_headings[j] = LookUp(c_ovItemHighScoreTable_ColumnDetails[j].m_label);
        for (int i = 0; i < c_rowCount; ++i)
        {
            m_places[i] = LookUp(c_ovItemHighScoreTable_RankKey[i]);
            m_ratings[i] = LookUp(c_ovItemHighScoreTable_RatingDescriptionKey[i]);
        }
    }
    return first;
}

bool ovItemHighScoreTable::UnloadResources()
{
    const bool last = qkItem::UnloadResources();
    if (last)
    {
        DeleteTexts();
        // The icons are only forgotten, not deleted, unlike the texts above.
        m_agentIcons[0] = nullptr;
        m_agentIcons[1] = nullptr;
        spxFontManager::UnloadFont(c_ovItemHighScoreTable_FontName);
        m_font = nullptr;
    }
    return last;
}

void ovItemHighScoreTable::ExecTransition_MoveIn()
{
    LoadResources();
    spRenderDeviceBase* device = ovUIItem::Device(*this);
    if (device != nullptr)
        m_textControl.Startup(*device, m_font);
    m_textControl.SetScale(c_textScale);
    // Without a device the distance is 0, so the table stays in place instead of sliding.
    m_slideDistance = device != nullptr ? static_cast<float>(device->GetDisplayModeInfo(-1).m_width) : 0.0f;
    for (int i = 0; i < c_rowCount; ++i)
    {
        ovItemHighScoreTableScore& entry = m_entries[i];
        // The score is the return value; name and character go straight into the row's entry.
        const int score = ovMetaGameHighScores::GetHighScore(i, entry.m_name, entry.m_character);
        entry.m_score = kswFormatString("%d", score);
    }
    m_slideOffset = m_slideDistance;
}

void ovItemHighScoreTable::ExecTransition_Inactive()
{
    UnloadResources();
    m_textControl.Shutdown();
}

void ovItemHighScoreTable::Update(float)
{
    const float f = ovUIItem::Fraction(*this);
    const float D = m_slideDistance;
    switch (GetTransition())
    {
    case qkTransition_MoveIn:
        // With D = 640 and f = 0.25 the offset is 480; it reaches 0 at f = 1, the resting place.
        m_slideOffset = D * (1.0f - f);
        break;
    case qkTransition_MoveOut:
        m_slideOffset = -D * (1.0f - f);
        break;
    case qkTransition_Inactive:
    case qkTransition_Active:
        return;
    default:
        KSW_FATAL("ovItemHighScoreTable::Update() -- Invalid transition state\n");
    }
    // Negates the stored offset, so it must follow a fresh assignment in the same call. The
    // resting states return earlier; otherwise a kept offset would change sign at each update.
    if (!ovUIItem::Forwards())
        m_slideOffset = -m_slideOffset;
}

spTexture* ovItemHighScoreTable::GetIcon(ovMetaGameCharacter character) const
{
    // The character value itself is the index, so the order of the texture paths has to match the
    // two agents' values.
    return character == ovMetaGameCharacter_Quin || character == ovMetaGameCharacter_Wyck ? m_agentIcons[character]
                                                                                          : nullptr;
}

void ovItemHighScoreTable::Render()
{
    const float o = m_slideOffset;
    const float h = m_textControl.GetHeightInPixels();
    // Headings sit one and a half text heights from the first row, on the side away from the later
    // rows: with h = 20, at y = 310 above a first row at 280.
    for (int j = 0; j < c_columnCount; ++j)
        if (m_headings[j] != nullptr)
            m_textControl.Render(m_headings[j]->c_str(),
                                 mlVector2D(c_ovItemHighScoreTable_ColumnDetails[j].m_x + o, c_firstRowY + 1.5f * h),
                                 g_colourLime);
    float y = c_firstRowY;
    for (int i = 0; i < c_rowCount; ++i)
    {
        const ovItemHighScoreTableScore& entry = m_entries[i];
        if (m_places[i] != nullptr)
            m_textControl.Render(m_places[i]->c_str(), mlVector2D(c_ovItemHighScoreTable_ColumnDetails[0].m_x + o, y),
                                 g_colourWhite);
        m_textControl.Render(entry.m_name.c_str(), mlVector2D(c_ovItemHighScoreTable_ColumnDetails[1].m_x + o, y),
                             g_colourWhite);
        if (spTexture* icon = GetIcon(entry.m_character))
        {
            spImmediate::SetTexture(icon);
            spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
            const float x = c_iconX + o;
            spImmediate::RenderImage(x, y + ovUIItem::Height(icon), x + ovUIItem::Width(icon), y, 0.0f, 0.0f, 1.0f,
                                     1.0f);
        }
        if (m_ratings[i] != nullptr)
            m_textControl.Render(m_ratings[i]->c_str(), mlVector2D(c_ovItemHighScoreTable_ColumnDetails[3].m_x + o, y),
                                 g_colourWhite);
        // The score as kept, as a percentage.
        const kswString percentage = entry.m_score + "%";
        // Right-aligns the text by its measured width: 40 pixels wide at rest, it starts at 485
        // and ends at 525.
        const float width = m_textControl.GetWidthInPixels(percentage.c_str());
        m_textControl.Render(percentage.c_str(), mlVector2D(c_percentageRight + o - width, y), g_colourWhite);
        // Rows run towards smaller y, one text height apart; with h = 20 the tenth is at 100.
        y -= h;
    }
}
