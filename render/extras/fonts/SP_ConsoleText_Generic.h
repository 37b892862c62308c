#pragma once
// The console text drawn from the console font's texture: 9 x 14-pixel glyphs as textured
// rectangles through the render device, from a margin of 20 pixels.

#include "render/device/SP_ConsoleText.h"

class spRenderDeviceBase;
class spxConsoleFont;

class spxConsoleText_Generic : public spxConsoleText
{
public:
    static constexpr int c_marginPixels = 20;
    static constexpr int c_bufferCharacters = 256;

    // On the device, or the current device when null. Disabled when the font's texture is missing,
    // not loaded or too small for one glyph.
    explicit spxConsoleText_Generic(spRenderDeviceBase* device);
    // Deletes the font and its texture.
    ~spxConsoleText_Generic() override;

    void SetColor(uint32_t packedColour) override { m_colour = packedColour; }
    // At pixel (column x 9 + 20, row x 14 + 20); nothing while disabled.
    void Print(int column, int row, const char* format, ...) override __attribute__((format(printf, 4, 5)));
    // Characters below 32 or past the glyphs of the texture are left out, their cell empty.
    void PrintAtPixel(int x, int y, const char* format, ...) override __attribute__((format(printf, 4, 5)));
    void GetFontInfo(int32_t& glyphWidth, int32_t& glyphHeight) override;

    bool IsEnabled() const { return m_enabled; }

private:
    void Draw(int x, int y, const char* text);

    spRenderDeviceBase* m_device;
    uint32_t m_colour = 0xFFFFFFFFu;
    spxConsoleFont* m_font;
    bool m_enabled = false;
    int m_glyphsPerRow = 0;
    int m_glyphCount = 0;
    float m_glyphTextureWidth = 0.0f;
    float m_glyphTextureHeight = 0.0f;
};
