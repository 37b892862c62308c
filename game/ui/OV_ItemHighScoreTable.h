#pragma once
// The game's high-score table on a menu screen: a heading row and ten rows of place, name, agent icon,
// rating and percentage, laid out in the program. The entries are read again at every move-in; the
// table slides in and out sideways with its screen and takes no input.

#include "game/core/OV_MetaGameTypes.h"

#include "ui/OV_UITextControl.h"
#include "ui/QK_Item.h"

class spTexture;
class spxFont;

struct ovItemHighScoreTableScore
{
    kswString m_score;
    kswString m_name;
    ovMetaGameCharacter m_character = ovMetaGameCharacter_None;
};

class ovItemHighScoreTable : public qkItem
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;
    static constexpr int c_rowCount = 10;
    static constexpr int c_columnCount = 5;
    static constexpr float c_firstRowY = 280.0f;
    static constexpr float c_iconX = 230.0f;
    static constexpr float c_percentageRight = 525.0f;
    static constexpr float c_textScale = 0.6f;

    ovItemHighScoreTable() = default;
    ~ovItemHighScoreTable() override;

    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItem::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItem::serialiseCheck(s);
    }
    // On the first load: the font, both agents' icons and the heading, place and rating texts.
    bool LoadResources() override;
    bool UnloadResources() override;
    // The slide from the screen's transition, reversed when moving backwards.
    void Update(float dt) override;
    void Render() override;
    // Reads the ten entries; the table starts a display width to the right.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Active() override { m_slideOffset = 0.0f; }
    void ExecTransition_Inactive() override;
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : qkItem::AsClass(type);
    }

    // The icon of the agent (0 or 1); none for another character.
    spTexture* GetIcon(ovMetaGameCharacter character) const;
    const ovItemHighScoreTableScore& GetEntry(int row) const { return m_entries[row]; }
    float GetSlideOffset() const { return m_slideOffset; }
    ovUITextControl& GetTextControl() { return m_textControl; }

private:
    void DeleteTexts();

    spxFont* m_font = nullptr;
    spTexture* m_agentIcons[2] = {nullptr, nullptr};
    ovUITextControl m_textControl;
    ovItemHighScoreTableScore m_entries[c_rowCount];
    float m_slideDistance = 0.0f;
    float m_slideOffset = 0.0f;
    kswString* m_headings[c_columnCount] = {};
    kswString* m_places[c_rowCount] = {};
    kswString* m_ratings[c_rowCount] = {};
};
