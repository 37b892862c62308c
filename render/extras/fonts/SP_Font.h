#pragma once
// A bitmap font: one texture holding every character's image, a table of 256 glyphs indexed by the
// 8-bit character code (the image's rectangle in the texture and an offset), and a map of symbol
// names to character codes. Fonts are made, read and shared by the font manager only.

#include "render/device/SP_SharedResource.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <cstdint>
#include <map>
#include <vector>

class hrSerialiser;
class spTexture;

struct spxFontGlyph
{
    bool m_isValid = false;
    // Corners of the image in texture coordinates; v grows upward as the file describes it.
    mlVector2D m_textureMin{0.0f, 0.0f};
    mlVector2D m_textureMax{0.0f, 0.0f};
    // Added to the pen before the glyph is drawn, in text units times the size scale.
    mlVector2D m_offset{0.0f, 0.0f};
    uint16_t m_tag = 0;

    // Reads or writes the six floats and the tag, then marks the glyph valid.
    void Serialise(hrSerialiser& s);
};

class spxFont : public spSharedObject
{
public:
    static constexpr int c_glyphCount = 256;

    // An empty font: no texture, no valid glyph, no symbol.
    spxFont();
    // Forgets the texture (the texture archive owns it).
    ~spxFont() override;

    // The glyph of the code, or null when the font has none (codes past the table included).
    const spxFontGlyph* GetGlyph(uint16_t code) const;
    // Widens the maxima, copies the glyph into the code's entry and marks it valid; a code past the
    // table is ignored.
    void AddGlyph(const spxFontGlyph* glyph, uint16_t code);
    // The greatest glyph height and width seen, in texture units.
    float GetMaxHeight() const { return m_maxHeight; }
    float GetMaxWidth() const { return m_maxWidth; }

    // Reads or writes the whole font in the serialiser's direction. Damage makes the stream bad.
    void Serialise(hrSerialiser& s);

    spTexture* GetTexture() const { return m_texture; }
    void SetTexture(spTexture* texture) { m_texture = texture; }
    const kswString& GetTextureName() const { return m_textureName; }
    // The name written for a font without a texture.
    void SetTextureName(const kswString& name) { m_textureName = name; }
    const std::map<kswString, uint16_t>& GetSymbols() const { return m_symbols; }
    void AddSymbol(const kswString& name, uint16_t code) { m_symbols.emplace(name, code); }
    // When off, reading a font does not fetch its texture from the texture archive.
    void SetLoadTextures(bool load) { m_loadTextures = load; }

private:
    void Read(hrSerialiser& s);
    void Write(hrSerialiser& s);

    kswString m_textureName;
    spTexture* m_texture = nullptr;
    std::vector<spxFontGlyph> m_glyphs;
    std::map<kswString, uint16_t> m_symbols;
    float m_maxHeight = 0.0f;
    float m_maxWidth = 0.0f;
    bool m_loadTextures = true;
};

// The name up to, not including, its first '.'; a name without one whole.
kswString GetFilenameWithoutExtension(const kswString& name);
