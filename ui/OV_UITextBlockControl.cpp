/*
 * Lays a text out as wrapped lines and draws them whole or as they are typed. Startup sets the
 * font and scale first and wraps afterwards, because wrapping measures words with the text
 * control. The wrapped lines then feed Update, which moves the typing state (first line, visible
 * lines, typed characters), and Render, which reads that state to build the line being typed. Line
 * indices wrap round the list, so a looping text follows on from itself.
 */
#include "ui/OV_UITextBlockControl.h"

#include "ui/QK_SerialSupport.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_RenderDevice.h"
#include "render/extras/fonts/SP_FontManager.h"

#include "files/HR_Serialiser.h"

#include "support/TS_StringTable.h"
#include "platform/host/HOST_Containers.h"

#include <algorithm>

namespace
{

constexpr const char* c_textBlockFont = "bankgothic";
// Far more lines than any display holds.
constexpr float c_mostLines = 65536.0f;

bool IsBreak(char c)
{
    return c == '-' || c == ' ' || c == '\t';
}

// Looks at the character after the current one without consuming it. The end of the text counts as
// a word end, so the last word is measured too.
bool EndsWord(const kswString& text, size_t next)
{
    return next >= text.size() || text[next] == ' ' || text[next] == '\t' || text[next] == '\n';
}

void AddLine(ovUITextControl& control, const kswString& text, ovUITextBlockControlLineList& lines)
{
    auto* line = new ovUITextBlockControlLineData;
    line->text = text;
    line->width = control.GetWidthInPixels(text.c_str());
    lines.push_back(line);
}

} // namespace

ovUITextBlockControl::~ovUITextBlockControl()
{
    ClearTextLineList(m_lines);
}

// Reading and writing share this one sequence, so the order of the calls is the order of the data;
// line ends are added only when writing.
void ovUITextBlockControl::Serialise(hrSerialiser& ser)
{
    const bool writing = !ser.Input();
    ser.BeginBlock("TextBlock");
    ser.StringData(m_textKey);
    if (writing)
        ser.TextNewLine();
    ser.Serialise(m_topLeft.x);
    qkSerialSupport::TextGap(ser).Serialise(m_topLeft.y);
    qkSerialSupport::TextGap(ser).Serialise(m_bottomRight.x);
    qkSerialSupport::TextGap(ser).Serialise(m_bottomRight.y);
    if (writing)
        ser.TextNewLine();
    ser.Serialise(m_centred);
    if (writing)
        ser.TextNewLine();
    ser.Serialise(m_scale);
    if (writing)
        ser.TextNewLine();
    ser.Serialise(m_colour);
    if (writing)
        ser.TextNewLine();
    ser.Serialise(m_startDelay);
    qkSerialSupport::TextGap(ser).Serialise(m_charInterval);
    if (writing)
        ser.TextNewLine();
    ser.Serialise(m_loop);
    if (writing)
        ser.TextNewLine();
    ser.EndBlock(hrSerialiser::c_defaultComment);
}

void ovUITextBlockControl::Startup()
{
    m_hasBeenStarted = true;
    if (m_font == nullptr)
        m_font = spxFontManager::LoadFont(c_textBlockFont);
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        m_textControl.Startup(*device, m_font);
    // The scale comes before the wrap and the height, since both are measured with it.
    m_textControl.SetScale(m_scale);
    WrapText(m_textKey);
    const float h = m_textControl.GetHeightInPixels();
    // A line height of 0 (no font) fits one line; so does a rectangle upside down.
    const float fit = h > 0.0f ? 1.0f + (m_bottomRight.y - m_topLeft.y) / h : 1.0f;
    // Counts the lines that start at or above the bottom edge: a rectangle 90 high with lines of
    // 20 gives 1 + 4.5, cut to 5. The cap keeps the cast in range when the line height is tiny.
    m_maxLines = fit >= 1.0f ? static_cast<uint32_t>(std::min(fit, c_mostLines)) : 1u;
    m_renderColour = spConvertPackedToColor(m_colour);
    Reset();
}

void ovUITextBlockControl::Shutdown()
{
    m_lineBuffer.clear();
    hostShrinkToFit(m_lineBuffer);
    ClearTextLineList(m_lines);
    m_textControl.Shutdown();
    // The font's use is given back, so that a block started again and again holds it once.
    if (m_font != nullptr)
        spxFontManager::UnloadFont(c_textBlockFont);
    m_font = nullptr;
    m_hasBeenStarted = false;
}

void ovUITextBlockControl::Reset()
{
    m_firstLine = 0;
    m_typedChars = 0;
    m_delayTimer = 0.0f;
    m_typeTimer = 0.0f;
    m_visibleLines = IsTyping() ? 1u : static_cast<uint32_t>(m_lines.size());
}

// The next Startup wraps the block's own key again, so the replacement lasts until then.
void ovUITextBlockControl::SetTextFromKey(const kswString& key)
{
    WrapText(key);
    Reset();
}

void ovUITextBlockControl::WrapText(const kswString& key)
{
    const kswString text =
        tessel::stringtable::StringTable_String(key, tessel::stringtable::GetDefaultStringTable());
    CreateWrappedLineListFromString(m_textControl, m_bottomRight.x - m_topLeft.x, text, m_lines);
    SizeLineBuffer();
}

void ovUITextBlockControl::SizeLineBuffer()
{
    size_t longest = 0;
    m_characterCount = 0;
    for (const ovUITextBlockControlLineData* line : m_lines)
    {
        longest = std::max(longest, line->text.size());
        m_characterCount += static_cast<uint32_t>(line->text.size());
    }
    m_lineBuffer.assign(longest + 2, '\0');
}

void ovUITextBlockControl::Update(float dt)
{
    if (m_lines.empty())
        return;
    if (m_delayTimer < m_startDelay)
    {
        // The update that ends the delay goes straight on to typing with its whole dt.
        m_delayTimer += dt;
        if (m_delayTimer < m_startDelay)
            return;
    }
    if (!IsTyping())
        return;
    const auto count = static_cast<uint32_t>(m_lines.size());
    m_typeTimer += dt;
    // One update types at most the whole text once: a tiny interval shows it all without spinning.
    m_typeTimer = std::min(m_typeTimer, m_charInterval * static_cast<float>(m_characterCount + count + 1));
    // Time left over is carried to the next update: an interval of 0.05 and a dt of 0.12 type two
    // characters and keep 0.02.
    while (m_typeTimer > m_charInterval)
    {
        ++m_typedChars;
        const ovUITextBlockControlLineData& current = Line(m_firstLine + m_visibleLines - 1);
        // The count is now one past the line's end, so this step either opens the next line with
        // its first character typed or, with no line to go to, takes the count back to the full
        // length.
        if (m_typedChars > current.text.size())
        {
            if (count < 2)
                m_typedChars = static_cast<uint32_t>(Line(0).text.size());
            else if (m_loop)
            {
                ++m_visibleLines;
                m_typedChars = 1;
                if (m_visibleLines > m_maxLines)
                {
                    m_visibleLines = m_maxLines;
                    m_firstLine = (m_firstLine + 1) % count;
                }
            }
            else if (m_visibleLines < count)
            {
                ++m_visibleLines;
                m_typedChars = 1;
            }
            else
                --m_typedChars;
        }
        m_typeTimer -= m_charInterval;
    }
}

void ovUITextBlockControl::Render()
{
    if (m_lines.empty() || m_delayTimer < m_startDelay)
        return;
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    const float H = device != nullptr ? static_cast<float>(device->GetDisplayModeInfo(-1).m_height) : 0.0f;
    const float h = m_textControl.GetHeightInPixels();
    mlVector2D position(m_topLeft.x, H - (m_topLeft.y + h));
    const float centreX = m_topLeft.x + (m_bottomRight.x - m_topLeft.x) / 2.0f;
    for (uint32_t k = 0; k < m_visibleLines; ++k)
    {
        const ovUITextBlockControlLineData& line = Line(m_firstLine + k);
        if (k + 1 == m_visibleLines && IsTyping())
        {
            // The typed count can exceed the length: moving on to an empty line sets it to 1.
            const size_t shown = std::min<size_t>(m_typedChars, line.text.size());
            std::copy_n(line.text.data(), shown, m_lineBuffer.data());
            size_t end = shown;
            if (shown < line.text.size())
                m_lineBuffer[end++] = '_';
            m_lineBuffer[end] = '\0';
            // Centred on what is typed so far, cursor included, so the line grows outwards from
            // the middle.
            if (m_centred)
                position.x = centreX - m_textControl.GetWidthInPixels(m_lineBuffer.data()) / 2.0f;
            m_textControl.Render(m_lineBuffer.data(), position, m_renderColour);
        }
        else
        {
            if (m_centred)
                position.x = centreX - line.width / 2.0f;
            m_textControl.Render(line.text.c_str(), position, m_renderColour);
        }
        position.y -= h;
    }
}

float ovUITextBlockControl::GetHeightInPixels() const
{
    return static_cast<float>(m_lines.size()) * m_textControl.GetHeightInPixels();
}

// Drawing uses the new rectangle at once, while the wrapped lines and the line limit stay as they
// were computed.
void ovUITextBlockControl::SetBlockCoordinates(const mlVector2D& topLeft, const mlVector2D& bottomRight)
{
    m_topLeft = topLeft;
    m_bottomRight = bottomRight;
}

void ovUITextBlockControl::GetBlockCoordinates(mlVector2D& topLeft, mlVector2D& bottomRight) const
{
    topLeft = m_topLeft;
    bottomRight = m_bottomRight;
}

// Collects characters and measures at each hyphen or word end. When the line is too wide, it is
// cut at its last break and reading goes back to just after that break. If "one two" fits but "one
// two three" does not, the break is at index 7, the line becomes "one two" and reading resumes at
// 8. Each cut moves lineStart forward by at least one, so the loop ends.
void ovUITextBlockControl::CreateWrappedLineListFromString(ovUITextControl& control, float width,
                                                           const kswString& text,
                                                           ovUITextBlockControlLineList& lines)
{
    ClearTextLineList(lines);
    kswString current;
    // The current line is always the text from lineStart up to next.
    size_t lineStart = 0;
    size_t next = 0;
    while (next < text.size())
    {
        const char c = text[next++];
        if (c == '\n')
        {
            AddLine(control, current, lines);
            current.clear();
            lineStart = next;
            continue;
        }
        current.push_back(c);
        // Spaces and tabs are not measured, so trailing ones never cause a wrap.
        if (c == ' ' || c == '\t')
            continue;
        const bool hyphen = c == '-';
        if (!hyphen && !EndsWord(text, next))
            continue;
        const bool fits = hyphen ? control.GetWidthInPixels((current + "-").c_str()) <= width
                                 : control.GetWidthInPixels(current.c_str()) <= width;
        if (fits)
            continue;
        // The hyphen just added is left out of the search, otherwise the line would be cut at it
        // and stay too wide.
        const size_t searched = hyphen ? current.size() - 1 : current.size();
        size_t at = kswString::npos;
        for (size_t i = searched; i-- > 0;)
            if (IsBreak(current[i]))
            {
                at = i;
                break;
            }
        // No earlier break: the word is kept whole, and the line is cut at a later measurement
        // once a break lies behind it.
        if (at == kswString::npos)
            continue;
        next = lineStart + at + 1;
        current.resize(current[at] == '-' ? at + 1 : at);
        AddLine(control, current, lines);
        current.clear();
        lineStart = next;
    }
    if (!current.empty())
        AddLine(control, current, lines);
}

void ovUITextBlockControl::ClearTextLineList(ovUITextBlockControlLineList& lines)
{
    for (ovUITextBlockControlLineData* line : lines)
        delete line;
    lines.clear();
}
