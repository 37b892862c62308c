#pragma once
// The fixed-pitch font of the generic console text: one texture of equal glyph cells, the character
// 32 first, rows of glyphs counted from the bottom of the image.

class spTexture;

class spxConsoleFont
{
public:
    spxConsoleFont() = default;
    // Deletes the texture.
    virtual ~spxConsoleFont();
    spxConsoleFont(const spxConsoleFont&) = delete;
    spxConsoleFont& operator=(const spxConsoleFont&) = delete;

    virtual int GetGlyphWidth() const = 0;
    virtual int GetGlyphHeight() const = 0;
    // Texture width divided by the glyph width; 0 without a texture or glyph width.
    virtual int GetGlyphsPerTextureRow();
    // The font's texture, or null.
    virtual spTexture* GetTexture() { return m_texture; }
    // Deletes the texture and forgets it.
    virtual void ReleaseTexture();

protected:
    spTexture* m_texture = nullptr;
};

// 9 x 14-pixel glyphs from the texture "ConsoleFont" (file "CONSOLE").
class spxConsoleFont_SGI : public spxConsoleFont
{
public:
    int GetGlyphWidth() const override { return 9; }
    int GetGlyphHeight() const override { return 14; }
    // Made and loaded on first use; a picture that does not load is reported once.
    spTexture* GetTexture() override;

private:
    bool m_failureReported = false;
};
