/*
 * Draws the value at the right-hand end of a menu line as a named setting, a bar or a plain text.
 * Reading a block fills only the string-table keys or the bar's size; texts and textures appear
 * when the move-in transition loads resources and go again when the inactive transition unloads
 * them. Toggle and text share one pattern: the keys outlive the loaded texts, and the count sizes
 * both arrays. Drawing works leftwards from the bottom right corner and, for toggle and text,
 * centres within the width common to the whole menu, so corner, width and text control must be set
 * before Render.
 */
#include "game/ui/OV_ItemOption.h"

#include "game/ui/OV_UIItemSupport.h"

#include "ui/OV_UITextControl.h"

#include "render/device/SP_Immediate.h"

#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"
#include "support/TS_StringTable.h"

// AsClass compares the addresses of these strings, not their characters, so each type must have
// exactly one definition.
const kswString ovItemOption::s_type = "OVItemOption";
const kswString ovItemOptionToggle::s_type = "OVItemOptionToggle";
const kswString ovItemOptionSlider::s_type = "OVItemOptionSlider";

namespace
{

constexpr const char* c_toggleArrowTexture = "/userinterface/menus/arrow";
constexpr const char* c_sliderSpineEndTexture = "/userinterface/slider/bluslider_spine_end";
constexpr const char* c_sliderSpineCrossTexture = "/userinterface/slider/bluslider_spine_cross";
constexpr const char* c_sliderFillTexture = "/userinterface/slider/bluslider";

} // namespace

void ovItemOption::ExecTransition_MoveIn()
{
    m_colour = spColorMagenta;
}

float ovItemOption::LineBottom() const
{
    return m_textControl != nullptr ? m_cornerY - m_textControl->GetHeightInPixels() : m_cornerY;
}

ovItemOptionToggle::~ovItemOptionToggle()
{
    DeleteTexts();
    delete[] m_optionKeys;
}

hrSerialiser& ovItemOptionToggle::serialiseData(hrSerialiser& ser)
{
    qkItem::serialiseData(ser);
    // Reading goes through a local copy because DeleteTexts still needs the old m_optionCount to
    // free the old texts.
    uint32_t count = m_optionCount;
    ser.Serialise(count).TextNewLine();
    if (ser.Input())
    {
        DeleteTexts();
        delete[] m_optionKeys;
        m_optionKeys = nullptr;
        // With the count at 0 and the keys null, the early return below leaves an empty toggle
        // that can still be drawn, loaded and destroyed.
        m_optionCount = 0;
        // An index kept from the old list could lie past the end of the new one.
        m_currentOption = 0;
        // Checked before the allocation, so a damaged count never sizes the array.
        if (count > c_maxOptionCount)
        {
            if (kswDamageIsFatal())
                KSW_FATAL("ovItemOptionToggle \"%s\": %u settings is damaged data\n", GetName().c_str(), count);
            ser.SetGood(false);
            return ser;
        }
        m_optionCount = count;
        m_optionKeys = new kswString[count];
    }
    for (uint32_t i = 0; i < m_optionCount; ++i)
        ser.StringData(m_optionKeys[i]).TextNewLine();
    return ser;
}

// Must run before m_optionCount changes, since the count says how many strings the array holds.
// The pointer is nulled, so a second call, such as the destructor's after an unload, does nothing.
void ovItemOptionToggle::DeleteTexts()
{
    if (m_optionTexts == nullptr)
        return;
    for (uint32_t i = 0; i < m_optionCount; ++i)
        delete m_optionTexts[i];
    delete[] m_optionTexts;
    m_optionTexts = nullptr;
}

bool ovItemOptionToggle::LoadResources()
{
    const bool first = qkItem::LoadResources();
    if (first)
    {
        m_arrowTexture = ovUIItem::Texture(*this, c_toggleArrowTexture, true);
        const tessel::stringtable::StringTable& table = tessel::stringtable::GetDefaultStringTable();
        m_optionTexts = new kswString*[m_optionCount];
        // Each text is an own copy looked up from its key; the keys stay, so a later load can look
        // them up again.
        for (uint32_t i = 0; i < m_optionCount; ++i)
            m_optionTexts[i] = new kswString(tessel::stringtable::StringTable_String(m_optionKeys[i], table));
    }
    return first;
}

bool ovItemOptionToggle::UnloadResources()
{
    const bool last = qkItem::UnloadResources();
    if (last)
    {
        DeleteTexts();
        m_arrowTexture = nullptr;
    }
    return last;
}

void ovItemOptionToggle::ExecTransition_MoveIn()
{
    LoadResources();
    ovItemOption::ExecTransition_MoveIn();
}

void ovItemOptionToggle::ExecTransition_Inactive()
{
    UnloadResources();
}

// With no settings every index is fatal, 0 included.
void ovItemOptionToggle::SetCurrentOption(uint32_t index)
{
    if (index >= m_optionCount)
        KSW_FATAL("ovItemOptionToggle::SetCurrentOption - setting %u outside the %u of \"%s\"\n", index,
                  m_optionCount, GetName().c_str());
    m_currentOption = index;
}

// Needs the loaded texts and the text control; before that only the arrows and the margin count. A
// widest text of 80 with arrows 16 wide gives 80 + 32 + 6 = 118.
float ovItemOptionToggle::GetMaxWidth()
{
    float widest = 0.0f;
    if (m_optionTexts != nullptr && m_textControl != nullptr)
        for (uint32_t i = 0; i < m_optionCount; ++i)
        {
            const float width = m_textControl->GetWidthInPixels(m_optionTexts[i]->c_str());
            if (width > widest)
                widest = width;
        }
    return widest + 2.0f * ovUIItem::Width(m_arrowTexture) + 6.0f;
}

void ovItemOptionToggle::Render()
{
    if (m_optionTexts == nullptr || m_textControl == nullptr || m_currentOption >= m_optionCount)
        return;
    const char* text = m_optionTexts[m_currentOption]->c_str();
    const float w = m_textControl->GetWidthInPixels(text);
    const float aw = ovUIItem::Width(m_arrowTexture);
    const float ah = ovUIItem::Height(m_arrowTexture);
    // The text is centred in the menu's common width: with the corner at 600, a common width of
    // 200 and a text 60 wide it starts at 600 - 100 - 30 = 470 and ends at 530, around the middle
    // 500.
    m_textControl->Render(text, mlVector2D(m_cornerX - m_maxWidthAll / 2.0f - w / 2.0f, m_cornerY), m_colour);
    // Measuring and drawing the text set the font's texture.
    spImmediate::SetTexture(m_arrowTexture);
    const float left = m_cornerX - m_maxWidthAll;
    const float bottom = LineBottom();
    spImmediate::RenderImage(left, bottom + ah, left + aw, bottom, 0.0f, 0.0f, 1.0f, 1.0f);
    // The x coordinates run from right to left, which mirrors the one arrow texture for the
    // right-hand side.
    spImmediate::RenderImage(m_cornerX, bottom + ah, m_cornerX - aw, bottom, 0.0f, 0.0f, 1.0f, 1.0f);
}

ovItemOptionSlider::ovItemOptionSlider()
{
    m_vertexA.colour = 0xFFFFFFFFu;
    m_vertexB.colour = 0xFFFFFFFFu;
}

hrSerialiser& ovItemOptionSlider::serialiseData(hrSerialiser& ser)
{
    qkItem::serialiseData(ser);
    ser.Serialise(m_width).Serialise(m_height).TextNewLine();
    return ser;
}

bool ovItemOptionSlider::LoadResources()
{
    const bool first = qkItem::LoadResources();
    if (first)
    {
        m_spineEndTexture = ovUIItem::Texture(*this, c_sliderSpineEndTexture, true);
        m_spineCrossTexture = ovUIItem::Texture(*this, c_sliderSpineCrossTexture, true);
        m_sliderTexture = ovUIItem::Texture(*this, c_sliderFillTexture, false);
    }
    return first;
}

bool ovItemOptionSlider::UnloadResources()
{
    const bool last = qkItem::UnloadResources();
    if (last)
    {
        m_spineEndTexture = nullptr;
        m_spineCrossTexture = nullptr;
        m_sliderTexture = nullptr;
    }
    return last;
}

void ovItemOptionSlider::ExecTransition_MoveIn()
{
    LoadResources();
    ovItemOption::ExecTransition_MoveIn();
}

void ovItemOptionSlider::ExecTransition_Inactive()
{
    UnloadResources();
}

void ovItemOptionSlider::SetCurrentValue(float value)
{
    // Written so that a value that is not a number gives 0.
    m_value = value >= 0.0f ? (value > 1.0f ? 1.0f : value) : 0.0f;
}

// Changes only x and u; y, v and colour stay as Render set them in the two vertices, so all pieces
// share one height.
void ovItemOptionSlider::Rect(float ax, float au, float bx, float bu)
{
    m_vertexA.x = ax;
    m_vertexA.u = au;
    m_vertexB.x = bx;
    m_vertexB.u = bu;
    spImmediate::RenderRect(m_vertexA, m_vertexB);
}

void ovItemOptionSlider::Render()
{
    if (m_spineCrossTexture == nullptr && m_spineEndTexture == nullptr)
        return;
    const float right = m_cornerX;
    const float left = right - m_width;
    const float mid = left + (right - left) / 2.0f;
    const float ew = ovUIItem::Width(m_spineEndTexture);
    const float cw = ovUIItem::Width(m_spineCrossTexture);
    const float bottom = LineBottom();
    // Vertex A is the top left corner and B the bottom right one; both sit 2 pixels above the
    // line's bottom.
    m_vertexA = {left, bottom + m_height + 2.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
    m_vertexB = {right, bottom + 2.0f, 0xFFFFFFFFu, 1.0f, 1.0f};

    spImmediate::SetTexture(m_spineCrossTexture);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
    ovUIItem::SetRenderState(spRenderState_DitherMatrixType, 1);
    Rect(mid - cw / 2.0f, 0.0f, mid + cw / 2.0f, 1.0f);
    // Both ends use u 1, so the cross texture's right edge is stretched along the bar. With left
    // 400, right 600 and a cross 20 wide, the cross covers 490 to 510 and the stretches 400 to 490
    // and 510 to 600.
    Rect(left, 1.0f, mid - cw / 2.0f, 1.0f);
    Rect(mid + cw / 2.0f, 1.0f, right, 1.0f);

    spImmediate::SetTexture(m_spineEndTexture);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
    // The caps lie outside the bar's width; the left one runs u backwards to mirror the texture.
    Rect(left - ew, 1.0f, left, 0.0f);
    Rect(right, 0.0f, right + ew, 0.96f);

    if (m_value > 0.0f)
    {
        spImmediate::SetTexture(m_sliderTexture);
        spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
        // The whole texture is squeezed into the filled part, not cropped: a width of 200 at 0.25
        // draws 50 pixels with u still from 0 to 1.
        Rect(left, 0.0f, left + m_width * m_value, 1.0f);
    }
    ovUIItem::SetRenderState(spRenderState_DitherMatrixType, 0);
}

const kswString ovItemOptionText::s_type = "OVItemOptionText";

ovItemOptionText::~ovItemOptionText()
{
    DeleteTexts();
    delete[] m_keys;
}

hrSerialiser& ovItemOptionText::serialiseData(hrSerialiser& ser)
{
    qkItem::serialiseData(ser);
    uint32_t count = m_textCount;
    ser.Serialise(count).TextNewLine();
    if (ser.Input())
    {
        // The old texts go first, while m_textCount still matches their array.
        DeleteTexts();
        delete[] m_keys;
        m_keys = nullptr;
        m_textCount = 0;
        if (count > c_maxTextCount)
        {
            if (kswDamageIsFatal())
                KSW_FATAL("ovItemOptionText \"%s\": %u texts is damaged data\n", GetName().c_str(), count);
            ser.SetGood(false);
            return ser;
        }
        m_textCount = count;
        m_keys = new kswString[count];
    }
    for (uint32_t i = 0; i < m_textCount; ++i)
        ser.StringData(m_keys[i]).TextNewLine();
    return ser;
}

void ovItemOptionText::DeleteTexts()
{
    if (m_texts == nullptr)
        return;
    for (uint32_t i = 0; i < m_textCount; ++i)
        delete m_texts[i];
    delete[] m_texts;
    m_texts = nullptr;
}

bool ovItemOptionText::LoadResources()
{
    const bool first = qkItem::LoadResources();
    if (first)
    {
        DeleteTexts();
        const tessel::stringtable::StringTable& table = tessel::stringtable::GetDefaultStringTable();
        m_texts = new kswString*[m_textCount];
        for (uint32_t i = 0; i < m_textCount; ++i)
            m_texts[i] = new kswString(tessel::stringtable::StringTable_String(m_keys[i], table));
    }
    return first;
}

bool ovItemOptionText::UnloadResources()
{
    const bool last = qkItem::UnloadResources();
    if (last)
        DeleteTexts();
    return last;
}

void ovItemOptionText::ExecTransition_MoveIn()
{
    LoadResources();
    ovItemOption::ExecTransition_MoveIn();
}

void ovItemOptionText::ExecTransition_Inactive()
{
    UnloadResources();
}

// Gives 0 until the texts are loaded and a text control is set, so the width is meaningful only
// after both.
float ovItemOptionText::GetMaxWidth()
{
    float widest = 0.0f;
    if (m_texts != nullptr && m_textControl != nullptr)
        for (uint32_t i = 0; i < m_textCount; ++i)
        {
            const float width = m_textControl->GetWidthInPixels(m_texts[i]->c_str());
            if (width > widest)
                widest = width;
        }
    return widest;
}

void ovItemOptionText::Render()
{
    // GetText gives null for unloaded texts and for an index outside the list, so an empty list
    // draws nothing.
    const kswString* text = GetText(static_cast<uint32_t>(m_currentIndex));
    if (text == nullptr || m_textControl == nullptr)
        return;
    const float w = m_textControl->GetWidthInPixels(text->c_str());
    m_textControl->Render(text->c_str(), mlVector2D(m_cornerX - m_maxWidthAll / 2.0f - w / 2.0f, m_cornerY), m_colour);
}
