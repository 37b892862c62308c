/*
 * Reads and writes a font as nested blocks and keeps its glyphs in a table indexed by character
 * code. Serialise picks the direction; Read passes each glyph through AddGlyph so that the maxima
 * follow, then fills the holes in the table, while Write emits the valid entries. Both must name
 * and order the blocks alike. Reading does not clear the font first, so it adds to what is already
 * there.
 */
#include "render/extras/fonts/SP_Font.h"

#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureArchive.h"

#include "files/HR_Serialiser.h"

#include <cmath>

namespace
{

constexpr float c_writtenVersion = 2.0f;

// The end of a block's entries; also when the stream has gone bad, so a damaged file ends the loop.
bool EntriesLeft(hrSerialiser& s)
{
    // Comments go first, so that one standing before the end of a block is not taken for another
    // entry.
    s.SkipComments();
    return s.Good() && !s.BlockEnded();
}

} // namespace

void spxFontGlyph::Serialise(hrSerialiser& s)
{
    s.SetPrecision(10, 6);
    s.Serialise(m_textureMin.x).Serialise(m_textureMin.y);
    s.Serialise(m_textureMax.x).Serialise(m_textureMax.y);
    s.Serialise(m_offset.x).Serialise(m_offset.y);
    s.SetPrecision(-1, -1);
    s.Serialise(m_tag);
    // Set even when the stream failed during the reads, so a reader must test the stream before
    // using the glyph.
    m_isValid = true;
}

spxFont::spxFont() : m_glyphs(c_glyphCount) {}

spxFont::~spxFont()
{
    m_texture = nullptr;
}

const spxFontGlyph* spxFont::GetGlyph(uint16_t code) const
{
    if (code >= c_glyphCount || !m_glyphs[code].m_isValid)
        return nullptr;
    return &m_glyphs[code];
}

void spxFont::AddGlyph(const spxFontGlyph* glyph, uint16_t code)
{
    // A code past the table has no entry: the glyph is dropped.
    if (code >= c_glyphCount)
        return;
    // The corners may come in either order, hence the absolute value. The maxima only grow:
    // replacing the widest glyph by a narrower one leaves the old width.
    const float width = std::fabs(glyph->m_textureMax.x - glyph->m_textureMin.x);
    if (width > m_maxWidth)
        m_maxWidth = width;
    const float height = std::fabs(glyph->m_textureMax.y - glyph->m_textureMin.y);
    if (height > m_maxHeight)
        m_maxHeight = height;
    m_glyphs[code] = *glyph;
    m_glyphs[code].m_isValid = true;
}

void spxFont::Serialise(hrSerialiser& s)
{
    if (s.Input())
        Read(s);
    else
        Write(s);
}

// File layout (binary ".sbn" and text ".stx" hold the same items):
//   block "FontSet" { "Version = " float;
//     block "Textures" { (uint16 index, string name)* }
//     block "GlyphSet" { (uint16 code, float minU minV maxU maxV offsetX offsetY, uint16 tag)* }
//     block "SymbolSet" { (string name, uint16 code)* }   -- absent when the version is 1.0
//   }
void spxFont::Read(hrSerialiser& s)
{
    s.BeginBlock("FontSet");
    // Stays 0 if the read fails; the symbol block is then tried, but its loop ends at once on the
    // bad stream.
    float version = 0.0f;
    s.TextFormatting("Version = ");
    s.Serialise(version);
    const bool hasSymbols = version != 1.0f;

    s.BeginBlock("Textures");
    while (EntriesLeft(s))
    {
        uint16_t index = 0;
        kswString name;
        s.Serialise(index);
        s.StringData(name);
        // An entry cut off by damage is dropped here instead of being stored half read.
        if (!s.Good())
            break;
        // The index is not used, and with several entries the last one supplies the font's name
        // and texture.
        m_textureName = name;
        if (m_loadTextures && spTextureArchive::GetInstance() != nullptr)
            m_texture = spTextureArchive::GetInstance()->GetTexture(name.c_str());
    }
    s.EndBlock();

    s.BeginBlock("GlyphSet");
    while (EntriesLeft(s))
    {
        uint16_t code = 0;
        s.Serialise(code);
        spxFontGlyph glyph;
        glyph.Serialise(s);
        if (!s.Good())
            break;
        AddGlyph(&glyph, code);
    }
    s.EndBlock();

    // Glyph 0 stands in for every missing character. This has to wait until all glyphs are read,
    // as a later entry could still fill a hole. Afterwards GetGlyph finds a glyph for each code
    // below 256, and Write emits all 256 entries.
    if (m_glyphs[0].m_isValid)
        for (spxFontGlyph& glyph : m_glyphs)
            if (!glyph.m_isValid)
                glyph = m_glyphs[0];

    if (hasSymbols)
    {
        s.BeginBlock("SymbolSet");
        while (EntriesLeft(s))
        {
            kswString name;
            uint16_t code = 0;
            s.StringData(name);
            s.Serialise(code);
            if (!s.Good())
                break;
            // For a repeated name the first code is kept.
            m_symbols.emplace(name, code);
        }
        s.EndBlock();
    }
    s.EndBlock();
}

void spxFont::Write(hrSerialiser& s)
{
    s.BeginBlock("FontSet");
    // Any font is written as this version, whatever it was read from, so the symbol block below
    // must be written even when empty: Read expects it for versions other than 1.0.
    float version = c_writtenVersion;
    s.TextFormatting("Version = ");
    s.SetPrecision(10, 6);
    s.Serialise(version);
    s.SetPrecision(-1, -1);
    s.TextNewLine();

    s.BeginBlock("Textures");
    uint16_t index = 0;
    // The current texture's name takes precedence over the stored one.
    kswString name = GetFilenameWithoutExtension(m_texture != nullptr ? m_texture->GetName() : m_textureName);
    s.Serialise(index);
    s.StringData(name);
    s.TextNewLine();
    s.EndBlock(hrSerialiser::c_defaultComment);

    s.BeginBlock("GlyphSet");
    for (uint16_t code = 0; code < c_glyphCount; ++code)
    {
        if (!m_glyphs[code].m_isValid)
            continue;
        s.Serialise(code);
        m_glyphs[code].Serialise(s);
        s.TextNewLine();
    }
    s.EndBlock(hrSerialiser::c_defaultComment);

    s.BeginBlock("SymbolSet");
    for (const auto& [symbol, code] : m_symbols)
    {
        // The serialiser's calls serve reading too, so they get copies rather than the map's
        // constant entries.
        kswString key = symbol;
        uint16_t value = code;
        s.StringData(key);
        s.Serialise(value);
        s.TextNewLine();
    }
    s.EndBlock(hrSerialiser::c_defaultComment);
    s.EndBlock(hrSerialiser::c_defaultComment);
}

kswString GetFilenameWithoutExtension(const kswString& name)
{
    // Cuts at the first dot, not the last: "menu.big.tga" gives "menu".
    const size_t dot = name.find('.');
    return dot == kswString::npos ? name : name.substr(0, dot);
}
