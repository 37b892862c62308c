/*
 * Reads a text file into styled lines on the first load and rolls them up the display. Move-in
 * measures the line height of each style and puts the first line just below the screen; Update
 * then raises m_scrollY and drops lines that have passed the top, while Render draws downwards
 * from m_firstLine. Both count y upwards and step by the rounded-up line height, so the two must
 * be changed together. Damaged input sets m_broken, which Update turns into a move-out.
 */
#include "game/ui/OV_ItemTextScrolling.h"

#include "game/ui/OV_UIItemSupport.h"

#include "render/extras/fonts/SP_FontManager.h"

#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"
#include "platform/host/HOST_Containers.h"

#include <cmath>

const kswString ovItemTextScrolling::s_type = "OVItemTextScrolling";

namespace
{

constexpr const char* c_scrollingFont = "bankgothic";

} // namespace

// The index is the style digit in the file: '0' is white at scale 0.7, '1' blue at 0.8 and '2'
// yellow at 1.0.
ovItemTextScrolling::ovItemTextScrolling()
    : m_styles{{spColor(1.0f, 1.0f, 1.0f, 1.0f), 0.7f, 0.0f},
               {spColor(0.4f, 0.4f, 1.0f, 1.0f), 0.8f, 0.0f},
               {spColor(1.0f, 1.0f, 0.4f, 1.0f), 1.0f, 0.0f}}
{
}

hrSerialiser& ovItemTextScrolling::serialiseData(hrSerialiser& ser)
{
    qkItem::serialiseData(ser);
    if (!ser.Input())
        ser.TextNewLine();
    ser.StringData(m_fileName);
    TextGap(ser).Serialise(m_screenTime);
    if (!ser.Input())
        ser.TextNewLine();
    return ser;
}

// "0Hi\r\n2Yo\r\n" gives style 0 with "Hi" and style 2 with "Yo". A line of only a digit is kept
// as an empty text and takes up its height, while a line with nothing in it is damage. On failure
// lines comes back empty.
bool ovItemTextScrolling::ParseLines(const char* data, size_t size, std::vector<ovItemTextScrollingLine>& lines,
                                     const char*& why)
{
    lines.clear();
    if (size == 0)
    {
        why = "is empty";
        return false;
    }
    size_t start = 0;
    while (start < size)
    {
        size_t end = start;
        while (end < size && data[end] != '\n')
            ++end;
        if (end == start || data[start] < '0' || data[start] >= static_cast<char>('0' + c_styleCount))
        {
            why = "has a line without a style digit from 0 to 2";
            lines.clear();
            return false;
        }
        ovItemTextScrollingLine line;
        line.m_style = static_cast<uint32_t>(data[start] - '0');
        // The text ends at the line's carriage return or at a 0.
        size_t textEnd = start + 1;
        while (textEnd < end && data[textEnd] != '\r' && data[textEnd] != '\0')
            ++textEnd;
        line.m_text.assign(data + start + 1, textEnd - start - 1);
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return true;
}

void ovItemTextScrolling::ReadFile()
{
    m_broken = false;
    const char* why = nullptr;
    std::vector<char> bytes;
    {
        hrBinaryFileInputStream stream(m_fileName);
        const int size = stream.Good() ? stream.Size() : -1;
        if (size > 0)
        {
            bytes.resize(static_cast<size_t>(size));
            stream.SerialiseData(bytes.data(), size);
        }
        // Good() is asked again after the read, so a read that fails counts too. A size of 0
        // passes here, and ParseLines reports the empty file.
        if (!stream.Good() || size < 0)
            why = "cannot be read";
    }
    if (why == nullptr)
        ParseLines(bytes.data(), bytes.size(), m_lines, why);
    // Written as a negation so that a NaN is refused too; Update divides by this time.
    if (why == nullptr && !(m_screenTime > 0.0f))
        why = "needs a screen time above 0";
    if (why == nullptr)
        return;
    if (kswDamageIsFatal())
        KSW_FATAL("ovItemTextScrolling \"%s\": the text \"%s\" %s\n", GetName().c_str(), m_fileName.c_str(), why);
    // The lines may have parsed well with only the screen time at fault, so they are dropped here.
    m_lines.clear();
    m_broken = true;
}

bool ovItemTextScrolling::LoadResources()
{
    const bool first = qkItem::LoadResources();
    if (first)
    {
        m_font = spxFontManager::LoadFont(c_scrollingFont);
        ReadFile();
    }
    return first;
}

bool ovItemTextScrolling::UnloadResources()
{
    const bool last = qkItem::UnloadResources();
    if (last)
    {
        m_lines.clear();
        hostShrinkToFit(m_lines);
        spxFontManager::UnloadFont(c_scrollingFont);
        m_font = nullptr;
    }
    return last;
}

void ovItemTextScrolling::ExecTransition_MoveIn()
{
    LoadResources();
    spRenderDeviceBase* device = ovUIItem::Device(*this);
    m_displayMode = device != nullptr ? device->GetDisplayModeInfo(-1) : spDisplayModeInfo{};
    if (device != nullptr)
        m_textControl.Startup(*device, m_font);
    for (ovItemTextScrollingStyle& style : m_styles)
    {
        m_textControl.SetScale(style.m_scale);
        style.m_lineHeight = m_textControl.GetHeightInPixels();
    }
    m_firstLine = 0;
    // Without lines there is no style to look up; the first active update then moves the item out.
    m_scrollY = m_lines.empty() ? 0.0f : -m_styles[m_lines[0].m_style].m_lineHeight;
}

void ovItemTextScrolling::ExecTransition_Inactive()
{
    UnloadResources();
    m_textControl.Shutdown();
}

void ovItemTextScrolling::Update(float dt)
{
    const qkTransition state = GetTransition();
    if (m_broken && (state == qkTransition_MoveIn || state == qkTransition_Active))
    {
        SetTransition(qkTransition_MoveOut);
        return;
    }
    if (state != qkTransition_Active)
        return;
    const auto H = static_cast<float>(m_displayMode.m_height);
    // With H 720, a screen time of 12 and a dt of 0.1 the text rises by 6 pixels.
    m_scrollY += H * (dt / m_screenTime);
    const auto count = static_cast<uint32_t>(m_lines.size());
    while (m_scrollY >= H && m_firstLine < count)
    {
        // m_scrollY passes to the next line by the same rounded step that Render uses, so nothing
        // jumps: at 725 with a line height of 20.4 it becomes 704, where the second line already
        // stood.
        m_scrollY -= std::ceil(m_styles[m_lines[m_firstLine].m_style].m_lineHeight);
        ++m_firstLine;
    }
    if (m_firstLine >= count)
        SetTransition(qkTransition_MoveOut);
}

void ovItemTextScrolling::Render()
{
    if (GetTransition() != qkTransition_Active)
        return;
    float y = std::ceil(m_scrollY);
    const float half = static_cast<float>(m_displayMode.m_width) / 2.0f;
    for (size_t i = m_firstLine; i < m_lines.size(); ++i)
    {
        const ovItemTextScrollingLine& line = m_lines[i];
        const ovItemTextScrollingStyle& style = m_styles[line.m_style];
        // This line is wholly below the screen, and the following ones lie lower still.
        if (y <= -style.m_lineHeight)
            break;
        m_textControl.SetScale(style.m_scale);
        const float x = std::ceil(half - m_textControl.GetWidthInPixels(line.m_text.c_str()) / 2.0f);
        m_textControl.Render(line.m_text.c_str(), mlVector2D(x, y), style.m_colour);
        y -= std::ceil(style.m_lineHeight);
    }
}

const char* ovItemTextScrolling::ProcessInput(qkInput input, qkPlayer)
{
    const qkTransition state = GetTransition();
    // A back press while already moving out neither plays the sound again nor restarts the move.
    if (input == qkInput_Back && (state == qkTransition_MoveIn || state == qkTransition_Active))
    {
        ovUIItem::PlaySound(ovSoundList::UI_Cancel);
        SetTransition(qkTransition_MoveOut);
    }
    return nullptr;
}
