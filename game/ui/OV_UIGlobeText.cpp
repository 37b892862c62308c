/*
 * Shows text panels that open, type themselves out line by line and start over, next to a
 * flickering cross hair and equaliser. The constructor reads four locations from a data file,
 * splits each panel's body into lines and measures them once the font is there. Show picks a
 * location and resets its panels; until then Update and Render do nothing. Update moves delays,
 * opening, typing and ornaments forward, and Render only draws the state it left. Without
 * resources the panels still advance, but nothing is drawn.
 */
#include "game/ui/OV_UIGlobeText.h"

#include "game/materials/OV_RenderStateManager.h"

#include "render/device/SP_Immediate.h"
#include "render/device/SP_RenderDevice.h"
#include "render/extras/fonts/SP_FontManager.h"
#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureArchive.h"

#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"

#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Time.h"

#include <algorithm>
#include <cstring>

const char* const c_ovUIGlobeText_FontName = "bankgothic";
const char* const c_ovUIGlobeText_TextureBodyBracket = "/userinterface/globedata/45bracket";
const char* const c_ovUIGlobeText_TextureBodyLine = "/userinterface/globedata/brack_line";
const char* const c_ovUIGlobeText_TextureReversedText = "/userinterface/globedata/textline";
const char* const c_ovUIGlobeText_TextureCrossHair[3] = {"/userinterface/globedata/sml_target1",
                                                         "/userinterface/globedata/sml_target2",
                                                         "/userinterface/globedata/sml_target3"};
const char* const c_ovUIGlobeText_TextureEqualiser = "/userinterface/globedata/dotlline";
const char* const c_ovUIGlobeText_LocationBlockName[ovUIGlobeTextLocation_Count] = {"LocationA", "LocationB",
                                                                                    "LocationC", "LocationD"};
// Seconds from Show until each panel starts to open. They run side by side and do not add up: the
// second and fifth panel of the first location both start at 2.25. Zero or a negative value means
// no wait, because Update only counts down values above 0.
const float c_ovUIGlobeText_TextBlockDelayTime[ovUIGlobeTextLocation_Count][5] = {
    {0.0f, 2.25f, 1.25f, 1.25f, 2.25f},
    {0.0f, 0.25f, -1.0f, -1.0f, -1.0f},
    {0.0f, 0.25f, -1.0f, -1.0f, -1.0f},
    {0.0f, 0.25f, -1.0f, -1.0f, -1.0f},
};
// Ends of the equaliser's base line, in screen pixels with y growing upwards; the drawn line hangs
// below this y.
const mlVector2D c_ovUIGlobeText_PosGraphLine[2] = {{522.0f, 390.0f}, {617.0f, 390.0f}};
// Offsets from the location's cross hair, in two columns and three rows, unlike the equaliser
// tables below, which hold screen positions.
const mlVector2D c_ovUIGlobeText_PosReversedTextCrossHair[6] = {{75.0f, 5.0f},   {108.0f, 5.0f},
                                                                {75.0f, -5.0f},  {108.0f, -5.0f},
                                                                {75.0f, -15.0f}, {108.0f, -15.0f}};
const mlVector2D c_ovUIGlobeText_PosReversedTextEqualiser[6] = {{522.0f, 375.0f}, {555.0f, 375.0f},
                                                                {588.0f, 375.0f}, {522.0f, 365.0f},
                                                                {555.0f, 365.0f}, {588.0f, 365.0f}};
// Lower left corner of each bar; the segments stack upwards from here.
const mlVector2D c_ovUIGlobeText_PosEqualiserBar[5] = {
    {529.0f, 390.0f}, {546.0f, 390.0f}, {563.0f, 390.0f}, {580.0f, 390.0f}, {597.0f, 390.0f}};
// Opaque greys: 0x59 is 89 of 255, about 35 percent, and 0x26 is 38 of 255, about 15 percent.
const uint32_t c_ovUIGlobeText_VertColourThirtyFive = 0xFF595959u;
const uint32_t c_ovUIGlobeText_VertColourFifteen = 0xFF262626u;
const spColor g_ovUIGlobeText_HeadingColour(0.357f, 0.208f, 0.208f, 0.4f);
const spColor g_ovUIGlobeText_BodyColour(0.204f, 0.294f, 0.361f, 0.4f);

ovUIGlobeText* ovUIGlobeText::s_instance = nullptr;

namespace
{

constexpr const char* c_binaryExtension = ".bgd";
constexpr const char* c_textExtension = ".tgd";
// Counts at or above this read as negative.
constexpr uint32_t c_countLimit = 0x80000000u;

// A missing texture measures 0, so a rectangle sized by it collapses instead of needing a test at
// each call.
float Width(const spTexture* texture)
{
    return texture != nullptr ? static_cast<float>(texture->GetWidth()) : 0.0f;
}

float Height(const spTexture* texture)
{
    return texture != nullptr ? static_cast<float>(texture->GetHeight()) : 0.0f;
}

spTexture* Texture(const char* name)
{
    spTextureArchive* archive = spTextureArchive::GetInstance();
    return archive != nullptr ? archive->GetTexture(name) : nullptr;
}

// A textured rectangle from one corner to the opposite one, texture coordinates (0, 0) to (1, v1).
void Rect(float x0, float y0, float x1, float y1, uint32_t colour, float v1 = 1.0f)
{
    spScreenVertex a;
    a.x = x0;
    a.y = y0;
    a.colour = colour;
    spScreenVertex b;
    b.x = x1;
    b.y = y1;
    b.colour = colour;
    b.u = 1.0f;
    b.v = v1;
    spImmediate::RenderRect(a, b);
}

shRandom& Random()
{
    shRandom* random = shRandom::GetInstance();
    if (random == nullptr)
        KSW_FATAL("ovUIGlobeText -- shRandom not instantiated!\n");
    return *random;
}

// The blank between two values of a text file (readers skip it by themselves).
void Gap(hrSerialiser& ser)
{
    if (!ser.Input())
        ser.TextFormatting("\t");
}

bool Heads(shRandom& random)
{
    return random.GetIntegerBelow(shRandom::s_maxPlusOne) >= 32768u;
}

} // namespace

// One routine for reading and writing, so the order of the calls is the file format: heading
// height, heading, left, top, right, bottom, body. Changing it makes existing data files
// unreadable. Lines, widths and typing state are not stored; the constructor and Show work them
// out.
void ovUIGlobeTextBlock::Serialise(hrSerialiser& ser)
{
    ser.BeginBlock("GlobeText");
    ser.Serialise(m_headingY);
    Gap(ser);
    ser.StringData(m_heading);
    ser.TextNewLine();
    for (float* value : {&m_left, &m_top, &m_right, &m_bottom})
    {
        ser.Serialise(*value);
        Gap(ser);
    }
    ser.StringData(m_body);
    ser.TextNewLine();
    ser.EndBlock(hrSerialiser::c_defaultComment);
}

void ovUIGlobeText::Startup(const kswString& fileName, bool noResources, bool binaryOnly)
{
    if (s_instance != nullptr)
        KSW_FATAL("ovUIGlobeText::Startup() -- Already started\n");
    s_instance = new ovUIGlobeText(fileName, noResources, binaryOnly);
}

// Does nothing when not started, since deleting a null pointer has no effect.
void ovUIGlobeText::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
}

ovUIGlobeText* ovUIGlobeText::GetInstance()
{
    if (s_instance == nullptr)
        KSW_FATAL("ovUIGlobeText::GetInstance() -- No instance exists");
    return s_instance;
}

// The steps build on each other: load, split into lines, size the buffer by the longest line, then
// measure with the loaded font.
ovUIGlobeText::ovUIGlobeText(const kswString& fileName, bool noResources, bool binaryOnly)
{
    LoadText(fileName, binaryOnly);
    size_t longest = 0;
    for (ovUIGlobeTextLocationRecord& location : m_locations)
        for (ovUIGlobeTextBlock& block : location.m_blocks)
        {
            block.m_lineCount = BreakStringIntoLines(block.m_body, block.m_lines);
            for (const kswString& line : block.m_lines)
                longest = std::max(longest, line.size());
        }
    // Room for the longest line, its cursor and the end.
    m_lineBufferSize = std::max(c_lineBufferMinimum, static_cast<uint32_t>(longest) + 2);
    // RenderBlock copies a line plus '_' and the closing zero into this buffer without a check of
    // its own: a longest line of 100 characters needs 102. The panels' lines must therefore not
    // grow after this point.
    m_lineBuffer = new char[m_lineBufferSize];
    m_lineBuffer[0] = '\0';

    // Leaves font, textures and timers unset. Render then returns at once, and Update copes with
    // the missing timers.
    if (noResources)
        return;
    m_resources = true;
    m_font = spxFontManager::LoadFont(c_ovUIGlobeText_FontName);
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        m_textControl.Startup(*device, m_font);
    // Has to come before the Measure calls below, whose widths and line counts are in scaled
    // pixels.
    m_textControl.SetScale(c_textScale);
    m_bracketTexture = Texture(c_ovUIGlobeText_TextureBodyBracket);
    m_lineTexture = Texture(c_ovUIGlobeText_TextureBodyLine);
    m_reversedTextTexture = Texture(c_ovUIGlobeText_TextureReversedText);
    for (int i = 0; i < 3; ++i)
        m_crossHairTextures[i] = Texture(c_ovUIGlobeText_TextureCrossHair[i]);
    m_equaliserTexture = Texture(c_ovUIGlobeText_TextureEqualiser);
    for (ovUIGlobeTextLocationRecord& location : m_locations)
        for (ovUIGlobeTextBlock& block : location.m_blocks)
            Measure(block);
    m_typeTimer = new kswTimeMark;
    m_equaliserTimer = new kswTimeMark;
    m_crossHairTimer = new kswTimeMark;
}

ovUIGlobeText::~ovUIGlobeText()
{
    delete[] m_lineBuffer;
    delete m_typeTimer;
    delete m_equaliserTimer;
    delete m_crossHairTimer;
    // The text control was started with the font, so it shuts down before the font is unloaded. It
    // may never have been started, if there was no render device.
    if (m_textControl.HasBeenStarted())
        m_textControl.Shutdown();
    if (m_font != nullptr)
        spxFontManager::UnloadFont(c_ovUIGlobeText_FontName);
}

// Tries the binary file, then the text file unless binaryOnly. Only a file that can't be opened
// leads on to the next one: damage inside an opened binary file is dealt with by Serialise, and
// the text file is not tried in its place.
void ovUIGlobeText::LoadText(const kswString& fileName, bool binaryOnly)
{
    const kswString binary = fileName + c_binaryExtension;
    {
        hrBinaryFileInputStream stream(binary);
        if (stream.Good())
        {
            hrSerialiser ser(&stream);
            Serialise(ser, m_locations, binary.c_str());
            return;
        }
    }
    if (!binaryOnly)
    {
        const kswString text = fileName + c_textExtension;
        hrTextFileInputStream stream(text);
        if (stream.Good())
        {
            hrSerialiser ser(&stream);
            Serialise(ser, m_locations, text.c_str());
            return;
        }
    }
    // Reached when no permitted file could be opened; there is no way to run with no data.
    KSW_FATAL("ovUIGlobeText::LoadText() -- Error loading globe data file");
}

void ovUIGlobeText::Serialise(hrSerialiser& ser,
                              ovUIGlobeTextLocationRecord (&locations)[ovUIGlobeTextLocation_Count],
                              const char* fileName)
{
    for (int index = 0; index < ovUIGlobeTextLocation_Count; ++index)
    {
        // When writing, the result is ignored; only a failed read goes on to the damage handling.
        if (SerialiseLocation(ser, locations[index], index) || !ser.Input())
            continue;
        if (kswDamageIsFatal())
            KSW_FATAL("ovUIGlobeText::LoadText() -- Damaged globe data file %s (%s)\n", fileName,
                      c_ovUIGlobeText_LocationBlockName[index]);
        // Drops the panels read before the damage as well, so a location is either complete or
        // empty. An empty one can still be shown and simply has no panels, and the loop goes on to
        // the next location.
        locations[index].m_blocks.clear();
    }
}

// Reads or writes one location: panel count, panels, cross hair and equaliser positions. Returns
// false when reading met damage or the stream failed, and the caller then empties the location.
bool ovUIGlobeText::SerialiseLocation(hrSerialiser& ser, ovUIGlobeTextLocationRecord& location, int index)
{
    const bool reading = ser.Input();
    kswString name = c_ovUIGlobeText_LocationBlockName[index];
    ser.BeginBlock("GlobeLocation", &name);
    if (!ser.Good())
        return false;
    // Holds the number to write; when reading, the next call replaces it with the one from the
    // file.
    uint32_t count = static_cast<uint32_t>(location.m_blocks.size());
    ser.Serialise(count);
    ser.TextNewLine();
    // A count of 0xFFFFFFFF, a stored -1, counts as damage before a single panel is read.
    bool damaged = !ser.Good() || count >= c_countLimit;
    if (reading)
    {
        location.m_blocks.clear();
        // One panel at a time, so a count past the panels present allocates nothing for them.
        for (uint32_t i = 0; i < count && !damaged; ++i)
        {
            // Only peeks, so nothing is consumed by the test. With a count of 5 but 3 panels
            // present, the fourth round finds another block type and stops there.
            if (ser.PeekBlockType() != "GlobeText")
            {
                damaged = true;
                break;
            }
            location.m_blocks.emplace_back();
            location.m_blocks.back().Serialise(ser);
            damaged = !ser.Good();
        }
    }
    else
        for (ovUIGlobeTextBlock& block : location.m_blocks)
            block.Serialise(ser);
    // The two position blocks follow the panels directly, so they can only be read if the panel
    // loop ended where it should.
    if (!damaged)
    {
        ser.BeginBlock("GlobeCrossHair");
        ser.Serialise(location.m_crossHairX);
        Gap(ser);
        ser.Serialise(location.m_crossHairY);
        ser.TextNewLine();
        ser.EndBlock(hrSerialiser::c_defaultComment);
        ser.BeginBlock("GlobeEqualiser");
        ser.Serialise(location.m_equaliserX);
        Gap(ser);
        ser.Serialise(location.m_equaliserY);
        ser.TextNewLine();
        ser.EndBlock(hrSerialiser::c_defaultComment);
        ser.EndBlock(hrSerialiser::c_defaultComment);
        return ser.Good();
    }
    // The rest of the location is passed over, so that the next one may still be read.
    if (ser.Good())
        ser.ExitBlock();
    return false;
}

// Splits at each '\n' and keeps empty pieces: "A\nB\n" gives "A", "B" and "", three lines. An
// empty text gives one empty line, so the count is at least 1 and can serve as a divisor.
uint32_t ovUIGlobeText::BreakStringIntoLines(const kswString& text, std::vector<kswString>& lines)
{
    lines.clear();
    size_t start = 0;
    for (;;)
    {
        const size_t end = text.find('\n', start);
        if (end == kswString::npos)
        {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // May equal the text's length when it ends in a newline; the next search then finds
        // nothing and the substring is the empty last line.
        start = end + 1;
    }
    return static_cast<uint32_t>(lines.size());
}

void ovUIGlobeText::Measure(ovUIGlobeTextBlock& block)
{
    block.m_widestLine = 0.0f;
    for (const kswString& line : block.m_lines)
        block.m_widestLine = std::max(block.m_widestLine, m_textControl.GetWidthInPixels(line.c_str()));
    const float h = m_textControl.GetHeightInPixels();
    const float lines = h > 0.0f ? 1.0f + (block.m_top - block.m_bottom) / h : 1.0f;
    // A frame lower than one line (or upside down) still shows the line being typed.
    block.m_maxLines = lines >= 2.0f ? static_cast<uint32_t>(std::min(lines, 65536.0f)) : 1u;
}

// Puts each panel of the location back to closed and untyped, also when the location is already
// the current one.
void ovUIGlobeText::Show(ovUIGlobeTextLocation location)
{
    if (location < 0 || location >= ovUIGlobeTextLocation_Count)
        KSW_FATAL("ovUIGlobeText::Show() -- Invalid location %d\n", static_cast<int>(location));
    m_currentLocation = location;
    std::vector<ovUIGlobeTextBlock>& blocks = m_locations[location].m_blocks;
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        ovUIGlobeTextBlock& block = blocks[i];
        block.m_open = 0.0f;
        block.m_opening = true;
        block.m_firstLine = 0;
        // Counts the line being typed, so it starts at 1 and must not fall below that; the last
        // visible line is the one m_typedChars belongs to.
        block.m_visibleLines = 1;
        block.m_typedChars = 0;
        // The table has five delays per location: a sixth panel would read past it.
        block.m_delay = i < c_delaysPerLocation ? c_ovUIGlobeText_TextBlockDelayTime[location][i] : 0.0f;
    }
    if (m_typeTimer != nullptr)
        m_typeTimer->Set();
    if (m_crossHairTimer != nullptr)
        m_crossHairTimer->Set();
}

// Adds one character to the panel's last visible line, or moves on to the next line when that one
// is full. For "AB" the first two calls show "A" and "AB", and the third starts the next line with
// its first character. The panel needs at least one line, which Update checks.
void ovUIGlobeText::TypeOne(ovUIGlobeTextBlock& block)
{
    ++block.m_typedChars;
    const kswString& line = block.m_lines[(block.m_firstLine + block.m_visibleLines - 1) % block.m_lineCount];
    if (block.m_typedChars > line.size())
    {
        ++block.m_visibleLines;
        block.m_typedChars = 1;
        if (block.m_visibleLines > block.m_maxLines)
        {
            block.m_visibleLines = block.m_maxLines;
            block.m_firstLine = block.m_firstLine + 1 >= block.m_lineCount ? 0 : block.m_firstLine + 1;
        }
    }
}

void ovUIGlobeText::Update(float dt)
{
    if (m_currentLocation < 0)
        return;
    // Read once for all panels. The timer is set again as soon as one panel types, so reading it
    // inside the loop would let the first panel hold up the others. Without a timer each update
    // counts as due.
    const float sinceTyped = m_typeTimer != nullptr ? m_typeTimer->SecondsPast() : c_typeSeconds;
    for (ovUIGlobeTextBlock& block : m_locations[m_currentLocation].m_blocks)
    {
        if (block.m_delay > 0.0f)
        {
            // In the frame where the delay runs out, the panel goes straight on to opening with
            // the whole dt.
            block.m_delay -= dt;
            if (block.m_delay > 0.0f)
                continue;
        }
        if (block.m_opening)
        {
            block.m_open += dt / c_openSeconds;
            if (block.m_open >= 1.0f)
            {
                // Held at exactly 1, since RenderBlock scales the frame by it and a larger value
                // would draw the bottom edge too low.
                block.m_open = 1.0f;
                block.m_opening = false;
            }
        }
        if (!block.m_opening && sinceTyped >= c_typeSeconds && block.m_lineCount > 0)
        {
            // One character per panel and update however late the update is, so a long frame slows
            // the typing and does not make it jump.
            TypeOne(block);
            if (m_typeTimer != nullptr)
                m_typeTimer->Set();
        }
    }

    shRandom& random = Random();
    if (m_equaliserTimer != nullptr && m_equaliserTimer->SecondsPast() >= c_equaliserSeconds)
    {
        StepEqualiser();
        m_equaliserTimer->Set();
    }
    // As a new value is drawn each update, the picture changes after 0.75 to 1.25 seconds; at
    // exactly 1 second, any r up to 0.5 is enough.
    const float r = random.GetFloat(0.0f, 1.0f);
    if (m_crossHairTimer != nullptr && m_crossHairTimer->SecondsPast() >= 0.75f + 0.5f * r)
    {
        // Picks 0, 1 or 2, an index into the three cross hair textures; the same one may come up
        // again.
        m_crossHairImage = random.GetIntegerBelow(3);
        m_crossHairTimer->Set();
    }
}

// A random walk of each bar by at most one step, kept between 0 and c_equaliserTop. From 2 upwards
// tails lowers the bar, but at 1 it also takes a second throw, heads this time, to go dark, so
// bars tend to linger at 1. Level 0 is never lowered, which would wrap the unsigned value round.
void ovUIGlobeText::StepEqualiser()
{
    shRandom& random = Random();
    for (uint32_t& level : m_equaliserLevel)
    {
        if (Heads(random))
        {
            if (level < c_equaliserTop)
                ++level;
        }
        else if (level >= 2)
            --level;
        else if (level == 1 && Heads(random))
            level = 0;
    }
}

void ovUIGlobeText::Render()
{
    if (m_currentLocation < 0 || !m_resources)
        return;
    const float h = m_textControl.GetHeightInPixels();
    ovUIGlobeTextLocationRecord& location = m_locations[m_currentLocation];
    for (ovUIGlobeTextBlock& block : location.m_blocks)
        RenderBlock(block, h);
    RenderOrnaments(location);
}

// Draws heading, then body, then frame, each according to how far the panel is open. The argument
// h is the height of one text line, measured once per frame by Render.
void ovUIGlobeText::RenderBlock(ovUIGlobeTextBlock& block, float h)
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (block.m_open > 0.0f)
    {
        const mlVector2D at(block.m_left, block.m_headingY - h);
        spDeviceViewport saved;
        // Remembers whether the viewport was really changed, so that the saved one is put back
        // only then.
        bool clipped = false;
        if (block.m_opening && device != nullptr)
        {
            // While the panel opens, the heading is uncovered from left to right by narrowing the
            // viewport. The width follows the widest body line and not the heading: 200 pixels at
            // half open uncovers 100.
            spDeviceViewport wipe;
            device->GetViewport(saved);
            wipe = saved;
            wipe.x = static_cast<int32_t>(block.m_left);
            wipe.y = 0;
            wipe.width = static_cast<int32_t>(0.5f + block.m_widestLine * block.m_open);
            wipe.height = device->GetDisplayModeInfo(-1).m_height;
            // Moves a left edge that is off the screen to 0 while the right edge stays put: x =
            // -20 with width 100 becomes x = 0 with width 80.
            if (wipe.x < 0)
            {
                wipe.width += wipe.x;
                wipe.x = 0;
            }
            if (wipe.width > 0)
            {
                device->SetViewport(wipe);
                clipped = true;
            }
        }
        m_textControl.Render(block.m_heading.c_str(), at, g_ovUIGlobeText_HeadingColour);
        if (clipped)
            device->SetViewport(saved);
    }

    // The body waits for the panel to be fully open, the same moment from which Update starts
    // typing.
    if (block.m_open >= 1.0f && !block.m_opening && block.m_lineCount > 0)
        for (uint32_t i = 0; i < block.m_visibleLines; ++i)
        {
            const kswString& line = block.m_lines[(block.m_firstLine + i) % block.m_lineCount];
            const mlVector2D at(block.m_left, block.m_top - h - static_cast<float>(i) * h);
            // Line i sits (i + 1) * h below the frame's top edge; only the last visible one takes
            // the path with the cursor.
            if (i + 1 < block.m_visibleLines)
            {
                m_textControl.Render(line.c_str(), at, g_ovUIGlobeText_BodyColour);
                continue;
            }
            // The typed count can exceed the line: an empty line is entered with 1, and cutting it
            // to 0 leaves just the cursor for that step.
            const size_t typed = std::min<size_t>(block.m_typedChars, line.size());
            std::memcpy(m_lineBuffer, line.data(), typed);
            m_lineBuffer[typed] = '_';
            m_lineBuffer[typed + 1] = '\0';
            m_textControl.Render(m_lineBuffer, at, g_ovUIGlobeText_BodyColour);
        }

    // The frame unrolls downwards as the panel opens.
    spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
    const uint32_t colour = c_ovUIGlobeText_VertColourFifteen;
    // With top 300, bottom 200 and a quarter open this is 275. A panel still waiting for its delay
    // has 0 here, so its top and bottom lines already show, closed together at the top.
    const float bottom = block.m_top - block.m_open * (block.m_top - block.m_bottom);
    const float hl = Height(m_lineTexture);
    spImmediate::SetTexture(m_lineTexture);
    Rect(block.m_left, block.m_top + hl, block.m_right, block.m_top, colour, 0.95f);
    Rect(block.m_left, bottom - hl, block.m_right, bottom, colour, 0.95f);
    const float wb = Width(m_bracketTexture);
    const float hb = Height(m_bracketTexture);
    // One texture serves all four corners: each rectangle runs from its outer corner to the corner
    // of the frame, so exchanging left and right or top and bottom mirrors the picture.
    spImmediate::SetTexture(m_bracketTexture);
    Rect(block.m_left - wb, block.m_top + hb, block.m_left, block.m_top, colour);
    Rect(block.m_right + wb, block.m_top + hb, block.m_right, block.m_top, colour);
    Rect(block.m_left - wb, bottom - hb, block.m_left, bottom, colour);
    Rect(block.m_right + wb, bottom - hb, block.m_right, bottom, colour);
}

// Draws the cross hair at the location's own position and the equaliser at its fixed place on the
// screen.
void ovUIGlobeText::RenderOrnaments(const ovUIGlobeTextLocationRecord& location)
{
    spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
    const uint32_t fifteen = c_ovUIGlobeText_VertColourFifteen;
    const float x = location.m_crossHairX;
    const float y = location.m_crossHairY;

    spTexture* target = m_crossHairTextures[m_crossHairImage];
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    // Changed for the cross hair picture only. Afterwards the state goes back to the game's
    // default, not to whatever was set before.
    if (device != nullptr)
        device->SetRenderState(spRenderState_DitherMatrixType, 1);
    spImmediate::SetTexture(target);
    // The position is the picture's upper left corner, from which it extends right and down.
    Rect(x, y, x + Width(target), y - Height(target), c_ovUIGlobeText_VertColourThirtyFive);
    if (device != nullptr)
        device->SetRenderState(spRenderState_DitherMatrixType, ovRenderStateDefault::DitherMatrixType);

    const float wt = Width(m_reversedTextTexture);
    const float ht = Height(m_reversedTextTexture);
    spImmediate::SetTexture(m_reversedTextTexture);
    // For a cross hair at (100, 200) the first text strip has its upper left corner at (175, 205).
    for (const mlVector2D& offset : c_ovUIGlobeText_PosReversedTextCrossHair)
        Rect(x + offset.x, y + offset.y, x + offset.x + wt, y + offset.y - ht, fifteen);

    const float left = c_ovUIGlobeText_PosGraphLine[0].x;
    const float right = c_ovUIGlobeText_PosGraphLine[1].x;
    const float line = c_ovUIGlobeText_PosGraphLine[0].y;
    spImmediate::SetTexture(m_lineTexture);
    Rect(left, line - Height(m_lineTexture), right, line, fifteen);
    const float wb = Width(m_bracketTexture);
    const float hb = Height(m_bracketTexture);
    spImmediate::SetTexture(m_bracketTexture);
    // Only the lower two brackets are drawn here, below the base line, the right one mirrored as
    // in the panels' frames.
    Rect(left - wb, line - hb, left, line, fifteen);
    Rect(right + wb, line - hb, right, line, fifteen);

    spImmediate::SetTexture(m_reversedTextTexture);
    for (const mlVector2D& place : c_ovUIGlobeText_PosReversedTextEqualiser)
        Rect(place.x, place.y, place.x + wt, place.y - ht, fifteen);

    const float wd = Width(m_equaliserTexture);
    const float hd = Height(m_equaliserTexture);
    spImmediate::SetTexture(m_equaliserTexture);
    for (int bar = 0; bar < 5; ++bar)
    {
        // A bar at level 3 with a segment texture 4 pixels high fills 390 to 394, 394 to 398 and
        // 398 to 402; at level 0 nothing is drawn.
        const mlVector2D& base = c_ovUIGlobeText_PosEqualiserBar[bar];
        for (uint32_t k = 0; k < m_equaliserLevel[bar]; ++k)
            Rect(base.x, base.y + static_cast<float>(k + 1) * hd, base.x + wd, base.y + static_cast<float>(k) * hd,
                 fifteen);
    }
}
