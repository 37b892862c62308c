#pragma once
// The game's text items: a library text drawn with additive glyphs and no focused or disabled look, a
// text that blinks with fixed on- and off-times, and the heading of a front-end screen, a row of
// string-table texts separated by " ] " whose leading part slides off to the left and back while the
// screen moves.

#include "ui/OV_UITextControl.h"
#include "ui/QK_Item.h"
#include "ui/QK_ItemText.h"

#include <cstdint>

class kswTimeMark;
class ovUITextEffectFaded;
class spxFont;

class ovItemText : public qkItemText
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;

    // The text style wraps.
    ovItemText();
    ~ovItemText() override = default;

    // Sets the label (its text from the string table) and aligns the text again.
    void SetTextFromKeyAndRejustify(const kswString& key);
    // The library's drawing with additive glyphs.
    void Render() override;
    void Render_AsFocused() override {}
    void Render_AsDisabled() override {}
    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItemText::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItemText::serialiseCheck(s);
    }
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : qkItemText::AsClass(type);
    }
};

class ovItemTextFlashing : public ovItemText
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;

    ovItemTextFlashing() = default;
    ~ovItemTextFlashing() override;

    // The cycle's time mark exists from the first load to the last unload.
    bool LoadResources() override;
    bool UnloadResources() override;
    // Starts a cycle, visible.
    void ExecTransition_MoveIn() override;
    // Hidden until the next move-in.
    void ExecTransition_Inactive() override;
    // Visible for the on-time of each cycle by the time since its start, hidden for the off-time; a
    // cycle that has run its course starts again.
    void Update(float dt) override;
    void Render() override;
    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(ovItemText::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && ovItemText::serialiseCheck(s);
    }
    // The text's data, then the on- and off-times.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : ovItemText::AsClass(type);
    }

    bool IsVisibleNow() const { return m_visible; }
    void SetTimes(float on, float off)
    {
        m_onTime = on;
        m_offTime = off;
    }
    float GetOnTime() const { return m_onTime; }
    float GetOffTime() const { return m_offTime; }

private:
    float m_onTime = 0.0f;
    float m_offTime = 0.0f;
    kswTimeMark* m_timeMark = nullptr;
    bool m_visible = false;
};

// One section of a heading.
struct ovItemHeadingSectionData
{
    kswString m_key;
    // The looked-up text, from move-in to inactive.
    kswString* m_text = nullptr;
    float m_width = 0.0f;
    // Its x at rest.
    float m_x = 0.0f;
};

class ovItemHeading : public qkItem
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;
    // More sections than this is damaged data.
    static constexpr uint32_t c_maxSectionCount = 32;
    static constexpr float c_startX = 70.0f;
    static constexpr float c_lineY = 400.0f;

    ovItemHeading();
    ~ovItemHeading() override;

    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItem::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItem::serialiseCheck(s);
    }
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : qkItem::AsClass(type);
    }
    // The flags, the section and leading counts and one key per section. A leading count above the
    // section count is held to it; more than c_maxSectionCount sections is damage: fatal naming the
    // item while damage is fatal, else no sections and a bad stream.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;

    // The font "bankgothic" on the first load.
    bool LoadResources() override;
    bool UnloadResources() override;
    // Starts the text control (scale 0.5, the faded effect), looks the texts up and lays them out from
    // x 70 with " ] " between them.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Active() override { m_forceReveal = false; }
    void ExecTransition_Inactive() override;
    void Update(float) override {}
    // At rest while Active; sliding while moving in forwards or out backwards; otherwise nothing.
    void Render() override;

    // The heading stands at rest until it next becomes Active or Inactive.
    void ForceRevealDuringTransition() { m_forceReveal = true; }

    uint32_t GetSectionCount() const { return m_sectionCount; }
    uint32_t GetLeadingCount() const { return m_leadingCount; }
    const ovItemHeadingSectionData& GetSection(uint32_t index) const { return m_sections[index]; }
    ovUITextControl& GetTextControl() { return m_textControl; }

private:
    void DeleteTexts();

    uint32_t m_sectionCount = 0;
    uint32_t m_leadingCount = 0;
    ovItemHeadingSectionData* m_sections = nullptr;
    spxFont* m_font = nullptr;
    ovUITextControl m_textControl;
    ovUITextEffectFaded* m_textEffect;
    bool m_forceReveal = false;
};
