/*
 * Lays out and draws bitmap-font text, or measures it by the same route with drawing switched off.
 * Drawing and measuring both enter through Begin, which finds the first drawable character and
 * sets the shared texture scale that RenderGlyph needs. Wrapped text is cut into s_lineBuffer one
 * line at a time by MakeTextLine, aligned by RemoveExtraSpaces and printed before the next line
 * overwrites the buffer. Glyphs move the pen in the context and, by default, collect in the vertex
 * array, which FlushVertices draws when it is full and at the end of a draw.
 */
#include "render/extras/fonts/SP_Text2D.h"

#include "render/extras/fonts/SP_Font.h"
#include "render/extras/textures/SP_Texture.h"

#include "render/device/SP_Immediate.h"
#include "render/device/SP_RenderDevice.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

uint32_t g_textColorTest = 0xFFFFFFFFu;

const spTexture* spxText2D::s_currentTexture = nullptr;
mlVector2D spxText2D::s_textureScale{1.0f, 1.0f};

namespace
{

// A justified line is stretched only when its words fill more than about two thirds of the area,
// so a short last line keeps its normal spaces.
constexpr float c_justifyThreshold = 0.6667f;

float s_lineLength = 0.0f;
char s_lineBuffer[spxText2D::c_bufferCharacters];
int s_lineCharacters = 0;
char s_wordBuffer[spxText2D::c_bufferCharacters];

spPrimitiveVertex g_textPrimitiveVertexArray[spxText2D::c_vertexCount];
spPrimitiveVertex* g_nextVertex = g_textPrimitiveVertexArray;
int32_t g_textPrimitiveVertexCount = 0;
float g_coordinateMapping[4] = {1.0f, 1.0f, 0.0f, 0.0f};

uint32_t PackChannel(float value, int shift)
{
    // Going through int drops the fraction (0.5 gives 127), and the mask keeps the channel inside
    // its own eight bits, so it cannot spill into a neighbour.
    return (static_cast<uint32_t>(static_cast<int>(value * 255.0f)) & 0xFFu) << shift;
}

uint32_t PackColour(const spColor& c)
{
    return PackChannel(c.a, 24) | PackChannel(c.r, 16) | PackChannel(c.g, 8) | PackChannel(c.b, 0);
}

// Draws the vertices written so far as screen rectangles and starts the array again.
void FlushVertices()
{
    const auto written = static_cast<int>(g_nextVertex - g_textPrimitiveVertexArray);
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (written > 0 && device != nullptr)
        device->RenderPrimitive(spRenderPrimitive_ScreenRectList, g_textPrimitiveVertexArray, written);
    g_nextVertex = g_textPrimitiveVertexArray;
    g_textPrimitiveVertexCount = 0;
}

bool IsSpace(char c)
{
    return c == ' ';
}

} // namespace

spxText2DContext::spxText2DContext()
{
    Init(0.0f, 0.0f, 640.0f, 480.0f);
}

void spxText2DContext::Init(float x, float y, float w, float h)
{
    // Pixels are divided by pixels per unit: at a scale of 2 the default rectangle gets right 320
    // and bottom 240. The scale is read here once, so a later change of it needs another Init.
    const mlVector2D scale = spImmediate::GetScale();
    m_position.Set(0.0f, 0.0f);
    m_left = x / scale.x;
    m_right = (x + w) / scale.x;
    m_bottom = (y + h) / scale.y;
    m_top = y / scale.y;
    m_scale = scale;
    m_inverseScale.Set(1.0f / scale.x, 1.0f / scale.y);
    m_areaWidth = m_right - m_left;
    m_areaHeight = m_bottom - m_top;
}

spxText2D::spxText2D(spxFont* font) : m_font(font) {}

void spxText2D::SetGlyphRenderCallback(spxGlyphRenderCallback callback)
{
    m_glyphRenderCallback = callback == &DefaultGlyphRenderCallback ? nullptr : callback;
}

void spxText2D::DefaultGlyphRenderCallback(float x0, float y0, float x1, float y1, float u0, float v0,
                                           float u1, float v1)
{
    // The array holds 600 glyphs: a longer text is drawn in more than one primitive.
    if (g_nextVertex + 2 > g_textPrimitiveVertexArray + c_vertexCount)
        FlushVertices();
    const float* m = g_coordinateMapping;
    spPrimitiveVertex& first = g_nextVertex[0];
    first.x = m[2] + x0 * m[0];
    first.y = m[3] + y0 * m[1];
    first.u = u0;
    first.v = 1.0f - v1;
    first.colour = g_textColorTest;
    spPrimitiveVertex& second = g_nextVertex[1];
    second.x = m[2] + x1 * m[0];
    second.y = m[3] + y1 * m[1];
    second.u = u1;
    second.v = 1.0f - v0;
    // A sprite takes the colour of its second corner.
    second.colour = g_textColorTest;
    g_nextVertex += 2;
    g_textPrimitiveVertexCount += 2;
}

const char* spxText2D::Begin(const char* text)
{
    if (m_font == nullptr || text == nullptr)
        return nullptr;
    // Only leading characters are skipped here; later ones without a glyph are passed over by the
    // print loops. A leading newline without a glyph goes too, so it opens no empty line in
    // wrapped text.
    while (*text != '\0' && m_font->GetGlyph(static_cast<unsigned char>(*text)) == nullptr)
        ++text;
    if (*text == '\0')
        return nullptr;
    spTexture* texture = m_font->GetTexture();
    s_currentTexture = texture;
    if (texture != nullptr)
        s_textureScale.Set(static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight()));
    else
        s_textureScale.Set(0.0f, 0.0f);
    spImmediate::SetTexture(texture);
    return text;
}

void spxText2D::RenderImmediate(const char* text, const mlVector2D& position, float size)
{
    text = Begin(text);
    if (text == nullptr)
        return;
    // A size given here stays in the style for later texts; 0 keeps the scale already set.
    if (size != 0.0f)
        m_style.m_sizeScale = size;
    m_context.m_position = position;
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device != nullptr)
        device->SetRenderState(spRenderState_TextureBlendMode, 2);
    // The colour and the mapping are shared statics that the default glyph callback reads, so they
    // must be set before the first glyph.
    g_textColorTest = PackColour(m_style.m_color);
    g_nextVertex = g_textPrimitiveVertexArray;
    g_textPrimitiveVertexCount = 0;
    spImmediate::GetCoordinateMapping(g_coordinateMapping);

    if (m_style.m_type == spxText2DStyle::TextStyleType_Wrapped)
    {
        mlVector2D size2D(0.0f, 0.0f);
        PrintTextLineWrapped(text, size2D);
    }
    else if (m_style.m_type == spxText2DStyle::TextStyleType_SingleLine)
    {
        for (const char* c = text; *c != '\0'; ++c)
            if (const spxFontGlyph* glyph = m_font->GetGlyph(static_cast<unsigned char>(*c)))
                RenderGlyph(*glyph);
    }
    FlushVertices();
}

int spxText2D::PrintfImmediate(const mlVector2D& position, float size, const char* format, ...)
{
    char text[c_bufferCharacters];
    va_list arguments;
    va_start(arguments, format);
    // At most 299 characters are kept, yet the result counts the whole text: a 400-character text
    // draws its first 299 and returns 400.
    const int result = std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    RenderImmediate(text, position, size);
    return result;
}

void spxText2D::RenderGlyph(const spxFontGlyph& glyph)
{
    const float scale = m_style.m_sizeScale;
    // A glyph covering 0.125 of a 128-pixel texture is 16 pixels wide, 32 at a size scale of 2;
    // the inverse scale below turns that into units.
    const float w = scale * (glyph.m_textureMax.x - glyph.m_textureMin.x) * s_textureScale.x;
    const float h = scale * (glyph.m_textureMax.y - glyph.m_textureMin.y) * s_textureScale.y;
    const float least = scale * m_style.m_minimumWidth;
    const float padding = w < least ? 0.5f * (least - w) : 0.0f;

    mlVector2D& pen = m_context.m_position;
    const float keptY = pen.y;
    pen.x += glyph.m_offset.x * scale;
    pen.y += glyph.m_offset.y * scale;
    const float x1 = pen.x + w * m_context.m_inverseScale.x;
    const float y1 = pen.y + h * m_context.m_inverseScale.y;
    // Measuring skips only the draw: the pen moves just the same, which keeps measured and drawn
    // lengths equal.
    if (m_isRendering)
    {
        spxGlyphRenderCallback draw =
            m_glyphRenderCallback != nullptr ? m_glyphRenderCallback : &DefaultGlyphRenderCallback;
        draw(pen.x, pen.y, x1, y1, glyph.m_textureMin.x, glyph.m_textureMin.y, glyph.m_textureMax.x,
             glyph.m_textureMax.y);
    }
    pen.x = x1 + padding;
    pen.y = keptY;
}

void spxText2D::PrintTextLine(const char* line, float gap)
{
    bool inSpaces = false;
    for (const char* c = line; *c != '\0'; ++c)
    {
        const bool space = IsSpace(*c);
        // With a gap set, spaces are not drawn and each run of them moves the pen once by the gap:
        // with a gap of 7, two spaces between words advance 7, not 14.
        if (gap == 0.0f || !space)
            if (const spxFontGlyph* glyph = m_font->GetGlyph(static_cast<unsigned char>(*c)))
                RenderGlyph(*glyph);
        if (gap != 0.0f && space && !inSpaces)
            m_context.m_position.x += gap;
        inSpaces = space;
    }
}

float spxText2D::MeasureLine(const char* text)
{
    // The type is switched for the call because GetLength would otherwise wrap the word, calling
    // back into the line builder and overwriting s_lineBuffer.
    const spxText2DStyle::TextStyleType type = m_style.m_type;
    m_style.m_type = spxText2DStyle::TextStyleType_SingleLine;
    const float length = GetLength(text);
    m_style.m_type = type;
    return length;
}

float spxText2D::PrintTextLineWrapped(const char* text, mlVector2D& size)
{
    if (m_spaceWidth == 0.0f)
        m_spaceWidth = MeasureLine(" ");
    const float step = m_style.m_height;
    float widest = 0.0f;
    int lines = 0;
    while (*text != '\0')
    {
        float gap = 0.0f;
        text = MakeTextLine(text, gap);
        PrintTextLine(s_lineBuffer, gap);
        ++lines;
        const float width = m_context.m_position.x - m_context.m_left;
        if (width > widest)
            widest = width;
        // A text ending in a newline gets no empty line after it. The height is the number of
        // lines made times the step, so three lines of 12 give 36.
        if (*text != '\0')
        {
            m_context.m_position.x = m_context.m_left;
            m_context.m_position.y -= step;
        }
    }
    size.Set(widest, static_cast<float>(lines) * step);
    return widest;
}

const char* spxText2D::MakeTextLine(const char* text, float& gap)
{
    constexpr int c_room = c_bufferCharacters - 1;
    gap = 0.0f;
    s_lineLength = 0.0f;
    s_lineCharacters = 0;
    const float start = m_context.m_position.x;
    const float right = m_context.m_right;
    // The first word is taken whatever its width, so each call uses up some text and the loop in
    // PrintTextLineWrapped ends.
    bool first = true;
    for (;;)
    {
        if (*text == '\0')
        {
            FinishLine(gap);
            return text;
        }
        if (*text == '\n')
        {
            FinishLine(gap);
            return text + 1;
        }
        if (!IsSpace(*text))
        {
            // A word longer than the buffers is laid out in pieces.
            int characters = 0;
            while (text[characters] != '\0' && text[characters] != '\n' && !IsSpace(text[characters]) &&
                   characters < c_room)
                ++characters;
            std::memcpy(s_wordBuffer, text, static_cast<size_t>(characters));
            s_wordBuffer[characters] = '\0';
            const float length = MeasureLine(s_wordBuffer);
            // A break leaves the word for the next line. The second test catches a line that fits
            // in width but not in the buffer, as when a 400-character word is cut into 299 and
            // 101.
            if (!first && (start + s_lineLength + length > right || s_lineCharacters + characters > c_room))
            {
                FinishLine(gap);
                return text;
            }
            std::memcpy(s_lineBuffer + s_lineCharacters, text, static_cast<size_t>(characters));
            s_lineCharacters += characters;
            s_lineLength += length;
            text += characters;
            first = false;
            continue;
        }

        int run = 0;
        while (IsSpace(text[run]))
            ++run;
        if (s_lineCharacters + run > c_room)
            run = c_room - s_lineCharacters;
        if (run == 0)
        {
            FinishLine(gap);
            return text;
        }
        if (start + s_lineLength + static_cast<float>(run) * m_spaceWidth <= right)
        {
            std::memset(s_lineBuffer + s_lineCharacters, ' ', static_cast<size_t>(run));
            s_lineCharacters += run;
            s_lineLength += static_cast<float>(run) * m_spaceWidth;
            text += run;
            first = false;
            continue;
        }
        // The line breaks inside the run. When the line is already past the edge (a first word wider
        // than the area, or no space glyph) it breaks after the whole run.
        if (start + s_lineLength > right)
        {
            s_lineLength += static_cast<float>(run) * m_spaceWidth;
            FinishLine(gap);
            return text + run;
        }
        // Finds how many spaces still fit: with the edge at 100, the line at 90, spaces 4 wide and
        // a run of 5, k stops at 2 and the next line starts after three of them. It stops at 0 at
        // the latest, since the line itself is within the edge here.
        int k = run - 1;
        while (start + s_lineLength + static_cast<float>(k) * m_spaceWidth > right)
            --k;
        s_lineLength += static_cast<float>(k + 1) * m_spaceWidth;
        FinishLine(gap);
        return text + k + 1;
    }
}

void spxText2D::FinishLine(float& gap)
{
    // The terminator must come first: the scan for leading spaces stops on it and the move copies
    // it along.
    s_lineBuffer[s_lineCharacters] = '\0';
    RemoveExtraSpaces(gap);
}

void spxText2D::RemoveExtraSpaces(float& gap)
{
    const spxText2DStyle::TextStyleAlign alignment = m_style.m_alignment;
    if (alignment < spxText2DStyle::TextStyleAlign_Left ||
        alignment > spxText2DStyle::TextStyleAlign_Justified)
        return;
    int leading = 0;
    while (IsSpace(s_lineBuffer[leading]))
        ++leading;
    std::memmove(s_lineBuffer, s_lineBuffer + leading, static_cast<size_t>(s_lineCharacters - leading + 1));
    s_lineCharacters -= leading;
    s_lineLength -= static_cast<float>(leading) * m_spaceWidth;
    while (s_lineCharacters > 0 && IsSpace(s_lineBuffer[s_lineCharacters - 1]))
    {
        s_lineBuffer[--s_lineCharacters] = '\0';
        s_lineLength -= m_spaceWidth;
    }

    const float areaWidth = m_context.m_areaWidth;
    if (alignment == spxText2DStyle::TextStyleAlign_Justified)
    {
        int words = 0;
        for (int i = 0; i < s_lineCharacters; ++i)
            if (!IsSpace(s_lineBuffer[i]) && (i == 0 || IsSpace(s_lineBuffer[i - 1])))
                ++words;
        if (words >= 2)
        {
            // Takes out one space per gap to leave the width of the words. With 80 left in an area
            // from 0 to 100, a pen at 0 and three words, each gap is (100 - 80 - 0) / 2 = 10.
            s_lineLength -= static_cast<float>(words - 1) * m_spaceWidth;
            // The gaps fill the line from its start to the right edge of the area.
            if (s_lineLength > c_justifyThreshold * areaWidth)
                gap = (m_context.m_right - s_lineLength - m_context.m_position.x) /
                      static_cast<float>(words - 1);
        }
    }
    else if (alignment == spxText2DStyle::TextStyleAlign_Right ||
             alignment == spxText2DStyle::TextStyleAlign_Centre)
    {
        // The free room goes before the line: a length of 60 in an area of 100 starts 40 in for
        // right and 20 in for centre, and an overlong line starts at the left edge. The pen is set
        // from the area, so a start position given for the first line is replaced.
        float d = areaWidth - s_lineLength;
        if (d < 0.0f)
            d = 0.0f;
        if (alignment == spxText2DStyle::TextStyleAlign_Centre)
            d *= 0.5f;
        m_context.m_position.x = m_context.m_left + d;
    }
}

float spxText2D::GetLength(const char* text, mlVector2D* size)
{
    text = Begin(text);
    if (text == nullptr)
        return 0.0f;
    // Wrapped drawing calls this for each word, so the pen and the rendering flag go back to what
    // the caller had and not to defaults.
    const spxText2DContext saved = m_context;
    const bool wasRendering = m_isRendering;
    m_isRendering = false;
    m_context.m_position.x = m_context.m_left;
    float length = 0.0f;
    mlVector2D measured(0.0f, 0.0f);
    if (m_style.m_type == spxText2DStyle::TextStyleType_Wrapped)
    {
        length = PrintTextLineWrapped(text, measured);
    }
    else
    {
        PrintTextLine(text, 0.0f);
        length = m_context.m_position.x - m_context.m_left;
        measured.Set(length, m_style.m_height);
    }
    if (size != nullptr)
        *size = measured;
    m_isRendering = wasRendering;
    m_context = saved;
    return length;
}

void spxText2D::UnitToPixel(mlVector2D& out, const mlVector2D& in) const
{
    out.Set(in.x * s_textureScale.x * m_style.m_sizeScale, in.y * s_textureScale.y * m_style.m_sizeScale);
}
