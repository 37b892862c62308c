/*
 * Provides three text items for screens: a wrapped text, one that flashes, and a heading made of
 * several sections in a row. The first two add a glyph callback and a timer to the base text item.
 * The heading reads string keys from its data, turns them into measured texts at each move-in and
 * drops them when inactive. While it slides, its leading and trailing sections are shifted by
 * different amounts.
 */
#include "game/ui/OV_ItemText.h"

#include "game/ui/OV_UIItemSupport.h"

#include "ui/OV_UISystem.h"
#include "ui/OV_UITextEffect.h"

#include "render/extras/fonts/SP_FontManager.h"

#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Time.h"
#include "support/TS_StringTable.h"

const kswString ovItemText::s_type = "OVItemText";
const kswString ovItemTextFlashing::s_type = "OVItemTextFlashing";
const kswString ovItemHeading::s_type = "OVItemHeading";

namespace
{

constexpr const char* c_headingFont = "bankgothic";
constexpr const char* c_headingSeparator = " ] ";

} // namespace

ovItemText::ovItemText()
{
    m_style.SetType(spxText2DStyle::TextStyleType_Wrapped);
}

void ovItemText::SetTextFromKeyAndRejustify(const kswString& key)
{
    // The label goes in first, so that the alignment is set up with the new text in place.
    SetTextLabel(key);
    Render_SetupAlignment();
}

void ovItemText::Render()
{
    spxText2D& renderer = GetRenderer();
    // The renderer is only borrowed: its own callback is held here and put back after the draw.
    const spxGlyphRenderCallback held = renderer.GetGlyphRenderCallback();
    renderer.SetGlyphRenderCallback(&ovUITextControl::SimpleGlyphRenderCallBack);
    qkItemText::Render();
    renderer.SetGlyphRenderCallback(held);
}

ovItemTextFlashing::~ovItemTextFlashing()
{
    delete m_timeMark;
}

bool ovItemTextFlashing::LoadResources()
{
    const bool first = qkItemText::LoadResources();
    // The mark exists only while the item is loaded, and Update tests for it.
    if (first)
        m_timeMark = new kswTimeMark;
    return first;
}

bool ovItemTextFlashing::UnloadResources()
{
    const bool last = qkItemText::UnloadResources();
    if (last)
    {
        delete m_timeMark;
        m_timeMark = nullptr;
    }
    return last;
}

void ovItemTextFlashing::ExecTransition_MoveIn()
{
    // Loading creates the time mark, which the next line uses without a null test.
    LoadResources();
    m_timeMark->Set();
    m_visible = true;
    qkItemText::ExecTransition_MoveIn();
}

void ovItemTextFlashing::ExecTransition_Inactive()
{
    UnloadResources();
    m_visible = false;
    qkItemText::ExecTransition_Inactive();
}

void ovItemTextFlashing::Update(float dt)
{
    if (m_timeMark != nullptr)
    {
        const float t = m_timeMark->SecondsPast();
        // One cycle is the on time followed by the off time. With 0.5 and 0.25 the text shows
        // below 0.5 seconds, hides until 0.75 and then starts again. The new cycle counts from
        // this update, so any overshoot is dropped. An off time of 0 never hides the text.
        if (t >= m_onTime + m_offTime)
        {
            m_visible = true;
            m_timeMark->Set();
        }
        else
            m_visible = t < m_onTime;
    }
    qkItemText::Update(dt);
}

void ovItemTextFlashing::Render()
{
    if (m_visible)
        ovItemText::Render();
}

hrSerialiser& ovItemTextFlashing::serialiseData(hrSerialiser& ser)
{
    qkItemText::serialiseData(ser);
    ser.Serialise(m_onTime);
    TextGap(ser).Serialise(m_offTime);
    return ser;
}

ovItemHeading::ovItemHeading() : m_textEffect(new ovUITextEffectFaded) {}

ovItemHeading::~ovItemHeading()
{
    // The texts hang off the sections, so they must go before the array does.
    DeleteTexts();
    delete[] m_sections;
    delete m_textEffect;
    // Covers an item destroyed while still loaded; UnloadResources clears m_font, so the font is
    // not given back twice.
    if (m_font != nullptr)
        spxFontManager::UnloadFont(c_headingFont);
}

void ovItemHeading::DeleteTexts()
{
    for (uint32_t i = 0; i < m_sectionCount; ++i)
    {
        delete m_sections[i].m_text;
        // Clearing the pointer lets this run again over the same sections, and tells Render that
        // there is no text to draw.
        m_sections[i].m_text = nullptr;
    }
}

hrSerialiser& ovItemHeading::serialiseData(hrSerialiser& ser)
{
    qkItem::serialiseData(ser);
    // The count is read into a copy because DeleteTexts still needs m_sectionCount to match the
    // old array.
    uint32_t count = m_sectionCount;
    ser.Serialise(count);
    TextGap(ser).Serialise(m_leadingCount);
    if (ser.Input())
    {
        DeleteTexts();
        delete[] m_sections;
        m_sections = nullptr;
        m_sectionCount = 0;
        // The count is checked before it sizes an allocation; a refused one leaves the heading
        // with no sections.
        if (count > c_maxSectionCount)
        {
            if (kswDamageIsFatal())
                KSW_FATAL("ovItemHeading \"%s\": %u sections is damaged data\n", GetName().c_str(), count);
            m_leadingCount = 0;
            ser.SetGood(false);
            return ser;
        }
        m_sectionCount = count;
        m_sections = new ovItemHeadingSectionData[count];
        // The leading count bounds a loop over the sections in Render, so it may not exceed them:
        // 5 leading of 3 sections becomes 3.
        if (m_leadingCount > m_sectionCount)
            m_leadingCount = m_sectionCount;
    }
    for (uint32_t i = 0; i < m_sectionCount; ++i)
        TextGap(ser).StringData(m_sections[i].m_key);
    return ser;
}

bool ovItemHeading::LoadResources()
{
    const bool first = qkItem::LoadResources();
    if (first)
        m_font = spxFontManager::LoadFont(c_headingFont);
    return first;
}

bool ovItemHeading::UnloadResources()
{
    const bool last = qkItem::UnloadResources();
    if (last)
    {
        if (m_font != nullptr)
            spxFontManager::UnloadFont(c_headingFont);
        m_font = nullptr;
    }
    return last;
}

void ovItemHeading::ExecTransition_MoveIn()
{
    LoadResources();
    if (spRenderDeviceBase* device = ovUIItem::Device(*this))
        m_textControl.Startup(*device, m_font);
    // Scale and effect are set before any width is measured, as the stored widths place the row in
    // Render.
    m_textControl.SetScale(0.5f);
    m_textControl.UseTextEffect(m_textEffect);
    m_textEffect->StartEffect(false);
    const float separator = m_textControl.GetWidthInPixels(c_headingSeparator);
    float x = c_startX;
    for (uint32_t i = 0; i < m_sectionCount; ++i)
    {
        ovItemHeadingSectionData& section = m_sections[i];
        // A text left from an earlier move-in is replaced rather than leaked.
        delete section.m_text;
        section.m_text = new kswString(tessel::stringtable::StringTable_String(
            section.m_key, tessel::stringtable::GetDefaultStringTable()));
        section.m_width = m_textControl.GetWidthInPixels(section.m_text->c_str());
        section.m_x = x;
        // With a separator 20 wide, sections of width 100 and 60 put the second at c_startX + 120
        // and the third at c_startX + 200.
        x += section.m_width + separator;
    }
}

void ovItemHeading::ExecTransition_Inactive()
{
    UnloadResources();
    DeleteTexts();
    m_textControl.Shutdown();
    // A forced reveal lasts no longer than the current showing.
    m_forceReveal = false;
}

void ovItemHeading::Render()
{
    // Without sections there is no section 0 to place the row by.
    if (m_sectionCount == 0 || m_sections[0].m_text == nullptr)
        return;
    const float separator = m_textControl.GetWidthInPixels(c_headingSeparator);
    const qkTransition transition = GetTransition();
    const bool forwards = ovUIItem::Forwards();
    // The heading slides only when entering forwards or leaving backwards; in the two opposite
    // moves it is not drawn at all.
    const bool slides =
        (transition == qkTransition_MoveIn && forwards) || (transition == qkTransition_MoveOut && !forwards);
    if (transition != qkTransition_Active && !slides)
        return;
    float leading = 0.0f;
    float trailing = 0.0f;
    if (slides && !m_forceReveal)
    {
        const float p = 1.0f - ovUIItem::Fraction(*this);
        float lead = 0.0f;
        for (uint32_t i = 0; i < m_leadingCount; ++i)
            lead += separator + m_sections[i].m_width;
        // The shift is complete while p is at least 0.5 and then shrinks evenly to 0: a fraction
        // of 0.75 gives p 0.25 and k 0.5.
        const float k = p < 0.5f ? 2.0f * p : 1.0f;
        trailing = k * lead;
        // At k 1 the leading sections end, separators included, at x 0, just off the left edge,
        // while the first trailing section stands at c_startX. With one leading section 100 wide
        // and a separator of 20, lead is 120 and that section starts at -120.
        leading = k * (lead + m_sections[0].m_x);
    }
    for (uint32_t i = 0; i < m_sectionCount; ++i)
    {
        const ovItemHeadingSectionData& section = m_sections[i];
        const float x = section.m_x - (i < m_leadingCount ? leading : trailing);
        m_textControl.Render(section.m_text->c_str(), mlVector2D(x, c_lineY),
                             i == 0 ? g_colourLime : g_colourWhite);
        // A separator moves with the section before it, and none follows the last section.
        if (i + 1 < m_sectionCount)
            m_textControl.Render(c_headingSeparator, mlVector2D(x + section.m_width, c_lineY), g_colourWhite);
    }
}
