/*
 * Draws formatted text as one textured rectangle per character. The constructor measures the
 * font's texture once and sets m_enabled as its last step, so every early return leaves an object
 * that draws nothing. Print turns a cell into a pixel position, PrintAtPixel takes the pixel
 * directly, and both format into a local buffer and hand it to Draw, which relies on the
 * measurements.
 */
#include "render/extras/fonts/SP_ConsoleText_Generic.h"

#include "render/extras/fonts/SP_ConsoleFont.h"
#include "render/extras/textures/SP_Texture.h"

#include "render/device/SP_RenderDevice.h"

#include <cstdarg>
#include <cstdio>

namespace
{

constexpr int c_firstCharacter = 32;

} // namespace

spxConsoleText_Generic::spxConsoleText_Generic(spRenderDeviceBase* device)
    : m_device(device != nullptr ? device : spRenderDeviceBase::GetInstance()), m_font(new spxConsoleFont_SGI)
{
    spTexture* texture = m_font->GetTexture();
    const int glyphWidth = m_font->GetGlyphWidth();
    const int glyphHeight = m_font->GetGlyphHeight();
    if (texture == nullptr || !texture->IsLoaded() || glyphWidth == 0 || glyphHeight == 0)
        return;
    const int width = texture->GetWidth();
    const int height = texture->GetHeight();
    m_glyphsPerRow = m_font->GetGlyphsPerTextureRow();
    // A texture narrower or lower than one glyph has no glyph to draw.
    if (m_glyphsPerRow <= 0 || height < glyphHeight)
        return;
    m_glyphCount = m_glyphsPerRow * (height / glyphHeight);
    // The check above also keeps the divisors from being zero, since at least one whole glyph fits
    // in each direction.
    m_glyphTextureWidth = static_cast<float>(glyphWidth) / static_cast<float>(width);
    m_glyphTextureHeight = static_cast<float>(glyphHeight) / static_cast<float>(height);
    m_enabled = true;
}

spxConsoleText_Generic::~spxConsoleText_Generic()
{
    delete m_font;
}

void spxConsoleText_Generic::Print(int column, int row, const char* format, ...)
{
    if (!m_enabled)
        return;
    char text[c_bufferCharacters];
    va_list arguments;
    va_start(arguments, format);
    // Longer text is cut to 255 characters and the terminator.
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    Draw(column * m_font->GetGlyphWidth() + c_marginPixels, row * m_font->GetGlyphHeight() + c_marginPixels,
         text);
}

void spxConsoleText_Generic::PrintAtPixel(int x, int y, const char* format, ...)
{
    char text[c_bufferCharacters];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    Draw(x, y, text);
}

void spxConsoleText_Generic::GetFontInfo(int32_t& glyphWidth, int32_t& glyphHeight)
{
    glyphWidth = m_font->GetGlyphWidth();
    glyphHeight = m_font->GetGlyphHeight();
}

void spxConsoleText_Generic::Draw(int x, int y, const char* text)
{
    if (!m_enabled || m_device == nullptr)
        return;
    m_device->SetTexture(0, m_font->GetTexture());
    const int glyphWidth = m_font->GetGlyphWidth();
    const auto height = static_cast<float>(m_font->GetGlyphHeight());
    for (const char* c = text; *c != '\0'; ++c, x += glyphWidth)
    {
        // The cast keeps characters above 127 positive where char is signed, so the range check
        // below sees their real code.
        const int index = static_cast<unsigned char>(*c) - c_firstCharacter;
        // The loop header still advances x, so a skipped character leaves a gap. A newline is such
        // a character and does not start a new row.
        if (index < 0 || index >= m_glyphCount)
            continue;
        // With a 128-pixel square texture a row has 14 glyphs: 'A' is index 33, column 5 of row 2,
        // so u is 45/128 and v is 1 - 28/128 = 0.78125.
        const float u = static_cast<float>(index % m_glyphsPerRow) * m_glyphTextureWidth;
        const float v = 1.0f - static_cast<float>(index / m_glyphsPerRow) * m_glyphTextureHeight;
        const auto left = static_cast<float>(x);
        const auto top = static_cast<float>(y);
        // The larger v belongs to the larger y, so both corners must be changed together or the
        // glyph turns upside down.
        const spScreenVertex a{left, top + height, m_colour, u, v};
        const spScreenVertex b{left + static_cast<float>(glyphWidth), top, m_colour, u + m_glyphTextureWidth,
                               v - m_glyphTextureHeight};
        m_device->RenderRect(a, b);
    }
}
