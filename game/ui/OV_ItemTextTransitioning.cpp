/*
 * Draws wrapped string-table text in a box, shifted sideways by the transition's fraction, and
 * drives a text block that types itself out. A new text is wrapped at once or left in
 * m_pendingText, depending on the parent screen's mode; Update or the next move-in then wraps it
 * into m_lines, which RenderAllText draws. The cursor variant adds a blink timer and passes its
 * state to that same drawing. Move-in loads the resources and going inactive unloads them, so the
 * two must come in pairs.
 */
#include "game/ui/OV_ItemTextTransitioning.h"

#include "game/ui/OV_UIItemSupport.h"

#include "ui/QK_Screen.h"

#include "render/device/SP_ColorPacked.h"
#include "render/extras/fonts/SP_FontManager.h"

#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"
#include "support/TS_StringTable.h"

const kswString ovItemTextTransitioning::s_type = "OVItemTextTransitioning";
const kswString ovItemTextTransitioningWithCursor::s_type = "OVItemTextTransitioningWithCursor";
const kswString ovItemTextBlockTyping::s_type = "OVItemTextBlockTyping";

namespace
{

// The index is the Justification value; serialiseData relies on this order for reading and
// writing.
constexpr const char* c_justificationWords[] = {"left", "centre", "right"};
constexpr float c_blinkCycle = 0.5f;
constexpr float c_cursorShownAfter = 0.25f;

spDisplayModeInfo DisplayMode(const qkItem& item)
{
    spRenderDeviceBase* device = ovUIItem::Device(item);
    return device != nullptr ? device->GetDisplayModeInfo(-1) : spDisplayModeInfo{};
}

} // namespace

ovItemTextTransitioning::~ovItemTextTransitioning()
{
    ovUITextBlockControl::ClearTextLineList(m_lines);
}

hrSerialiser& ovItemTextTransitioning::serialiseData(hrSerialiser& ser)
{
    qkItem::serialiseData(ser);
    // The flip uses the display height at the time of reading, and m_box is not adjusted to a
    // later display mode. At a height of 480 a y of 100 in the data is kept as 380.
    const auto H = static_cast<float>(DisplayMode(*this).m_height);
    // The data counts y down from the display's top.
    ovItemTextTransitioningBox box = m_box;
    box.y0 = H - box.y0;
    box.y1 = H - box.y1;
    serialisePoint(ser, box.x0, box.y0);
    TextGap(ser);
    serialisePoint(ser, box.x1, box.y1);
    if (ser.Input())
    {
        box.y0 = H - box.y0;
        box.y1 = H - box.y1;
        m_box = box;
    }
    else
        ser.TextNewLine();
    kswString word;
    if (ser.Input())
    {
        ser.StringData(word);
        m_justification = -1;
        // The word need only contain one of the names, and the first match in table order wins.
        for (int32_t i = 0; i < 3 && m_justification < 0; ++i)
            if (word.find(c_justificationWords[i]) != kswString::npos)
                m_justification = i;
        if (m_justification < 0 && ser.Good() && kswDamageIsFatal())
            KSW_FATAL("ovItemTextTransitioning::serialiseData() -- Invalid justification string '%s'\n",
                      word.c_str());
        // Damaged data reads as left.
        if (m_justification < 0)
            m_justification = Justification_Left;
    }
    else
    {
        // An item that was neither read nor given a justification still holds -1 and ends here.
        if (m_justification < 0 || m_justification > 2)
            KSW_FATAL("ovItemTextTransitioning::serialiseData() -- Invalid justification string '%d'\n",
                      m_justification);
        word = c_justificationWords[m_justification];
        ser.StringData(word);
    }
    TextGap(ser).Serialise(m_scale);
    uint32_t packed = spConvertColorToPacked(m_colour);
    TextGap(ser).Serialise(packed);
    if (ser.Input())
        m_colour = spConvertPackedToColor(packed);
    else
        ser.TextNewLine();
    ser.StringData(m_textKey);
    TextGap(ser).StringData(m_fontName);
    if (!ser.Input())
        ser.TextNewLine();
    return ser;
}

bool ovItemTextTransitioning::LoadResources()
{
    const bool first = qkItem::LoadResources();
    if (first)
        m_font = spxFontManager::LoadFont(m_fontName);
    return first;
}

bool ovItemTextTransitioning::UnloadResources()
{
    const bool last = qkItem::UnloadResources();
    if (last)
    {
        // Released by name, so m_fontName must not change between the first load and the last
        // unload.
        spxFontManager::UnloadFont(m_fontName);
        m_font = nullptr;
    }
    return last;
}

void ovItemTextTransitioning::Wrap(const kswString& text)
{
    ovUITextBlockControl::CreateWrappedLineListFromString(m_textControl, m_box.x1 - m_box.x0, text, m_lines);
}

void ovItemTextTransitioning::ExecTransition_MoveIn()
{
    m_slideWidth = static_cast<float>(DisplayMode(*this).m_width);
    LoadResources();
    if (spRenderDeviceBase* device = ovUIItem::Device(*this))
        m_textControl.Startup(*device, m_font);
    m_textControl.SetScale(m_scale);
    // A text set before the move-in wins over the key. The key's text goes through SetTextString,
    // so while the screen itself is still moving in it is only marked pending and gets its lines
    // at the next Update.
    if (m_textChanged)
    {
        Wrap(m_pendingText);
        m_pendingText.clear();
        m_textChanged = false;
    }
    else
        SetTextStringUsingKey(m_textKey);
}

void ovItemTextTransitioning::ExecTransition_Inactive()
{
    // The control was started with m_font, so it shuts down before the font is released.
    m_textControl.Shutdown();
    UnloadResources();
    m_slideWidth = 0.0f;
    // A text still pending is dropped; the next move-in falls back to the key unless a new text is
    // set.
    m_textChanged = false;
}

void ovItemTextTransitioning::Update(float)
{
    if (!m_textChanged)
        return;
    Wrap(m_pendingText);
    m_pendingText.clear();
    m_textChanged = false;
}

void ovItemTextTransitioning::SetTextString(const kswString& text)
{
    qkScreen* screen = GetParentScreen();
    // The screen's mode decides, not the item's own transition; an item without a screen counts as
    // inactive.
    const qkTransition mode = screen != nullptr ? screen->GetTransitionMode() : qkTransition_Inactive;
    if (mode == qkTransition_Active || mode == qkTransition_MoveOut)
    {
        Wrap(text);
        return;
    }
    ovUITextBlockControl::ClearTextLineList(m_lines);
    m_pendingText = text;
    m_textChanged = true;
}

void ovItemTextTransitioning::SetTextStringUsingKey(const kswString& key)
{
    SetTextString(tessel::stringtable::StringTable_String(key, tessel::stringtable::GetDefaultStringTable()));
}

void ovItemTextTransitioning::Render()
{
    RenderAllText(false);
}

void ovItemTextTransitioning::RenderAllText(bool cursor)
{
    const float p = ovUIItem::Fraction(*this);
    const float h = m_textControl.GetHeightInPixels();
    const float w = m_slideWidth;
    const bool forwards = ovUIItem::Forwards();
    float offset = 0.0f;
    // In both moves a fraction of 1 is the resting place and 0 is a full width away. Forwards, the
    // text enters from the right and leaves to the left; backwards the sides swap. At a width of
    // 640 and a fraction of 0.25, forwards gives 480 on the way in and -480 on the way out.
    switch (GetTransition())
    {
    case qkTransition_Active:
        offset = 0.0f;
        break;
    case qkTransition_MoveIn:
        offset = forwards ? (1.0f - p) * w : (p - 1.0f) * w;
        break;
    case qkTransition_MoveOut:
        offset = forwards ? (p - 1.0f) * w : (1.0f - p) * w;
        break;
    case qkTransition_Inactive:
        offset = w;
        break;
    default:
        KSW_FATAL("ovItemTextTransitioning::RenderAllText() -- Invalid transition state\n");
    }
    // y counts upwards and y0 is the box's top: with y0 380 and a line height of 20 the lines
    // stand at 360, 340 and so on.
    mlVector2D position(0.0f, m_box.y0 - h);
    for (size_t i = 0; i < m_lines.size(); ++i)
    {
        const ovUITextBlockControlLineData& line = *m_lines[i];
        switch (m_justification)
        {
        case Justification_Left:
            position.x = m_box.x0;
            break;
        case Justification_Centre:
            position.x = m_box.x0 + (m_box.x1 - m_box.x0) / 2.0f - line.width / 2.0f;
            break;
        case Justification_Right:
            position.x = m_box.x1 - line.width;
            break;
        default:
            KSW_FATAL("ovItemTextTransitioning::Render() -- Invalid text justification: %d\n", m_justification);
        }
        position.x += offset;
        // The "_" is added only for drawing and is not part of line.width, so centred and
        // right-aligned text stays still while the cursor blinks.
        if (cursor && i + 1 == m_lines.size())
            m_textControl.Render((line.text + "_").c_str(), position, m_colour);
        else
            m_textControl.Render(line.text.c_str(), position, m_colour);
        position.y -= h;
    }
    if (!cursor || !m_lines.empty())
        return;
    switch (m_justification)
    {
    case Justification_Left:
        position.x = m_box.x0;
        break;
    case Justification_Centre:
        position.x = m_box.x0 + (m_box.x1 - m_box.x0) / 2.0f;
        break;
    case Justification_Right:
        position.x = m_box.x1;
        break;
    default:
        KSW_FATAL("ovItemTextTransitioning::RenderAllText() -- Invalid text justification: %d\n", m_justification);
    }
    position.x += offset;
    m_textControl.Render("_", position, m_colour);
}

void ovItemTextTransitioningWithCursor::ExecTransition_MoveIn()
{
    m_blinkMark.Set();
    ovItemTextTransitioning::ExecTransition_MoveIn();
}

void ovItemTextTransitioningWithCursor::Update(float dt)
{
    ovItemTextTransitioning::Update(dt);
    // The new cycle starts at this update, not at the exact half second: a mark found at 0.52 goes
    // back to 0, not to 0.02.
    if (m_blinkMark.SecondsPast() >= c_blinkCycle)
        m_blinkMark.Set();
}

void ovItemTextTransitioningWithCursor::Render()
{
    RenderAllText(m_blinkMark.SecondsPast() >= c_cursorShownAfter);
}

hrSerialiser& ovItemTextBlockTyping::serialiseData(hrSerialiser& ser)
{
    qkItem::serialiseData(ser);
    if (!ser.Input())
        ser.TextNewLine();
    m_textBlock.Serialise(ser);
    return ser;
}

bool ovItemTextBlockTyping::LoadResources()
{
    const bool first = qkItem::LoadResources();
    if (first)
        m_textBlock.Startup();
    return first;
}

bool ovItemTextBlockTyping::UnloadResources()
{
    const bool last = qkItem::UnloadResources();
    if (last)
        m_textBlock.Shutdown();
    return last;
}

void ovItemTextBlockTyping::ExecTransition_MoveIn()
{
    LoadResources();
    // Needed besides the load: Startup runs only on the first load, while typing must start over
    // on every move-in.
    m_textBlock.Reset();
}

void ovItemTextBlockTyping::ExecTransition_Inactive()
{
    UnloadResources();
}

void ovItemTextBlockTyping::Update(float dt)
{
    // Typing waits until the move-in has ended, so no text is typed while Render draws nothing.
    if (GetTransition() == qkTransition_Active)
        m_textBlock.Update(dt);
}

void ovItemTextBlockTyping::Render()
{
    if (GetTransition() == qkTransition_Active)
        m_textBlock.Render();
}
