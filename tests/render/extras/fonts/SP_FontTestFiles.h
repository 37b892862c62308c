#pragma once
// Test support of the fonts: fonts built glyph by glyph, their binary file bytes, and text files.

#include "render/extras/fonts/SP_Font.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include <string>
#include <vector>

namespace spTest
{

// A glyph of the texture rectangle (corners in texture units) and offset.
inline spxFontGlyph Glyph(float minU, float minV, float maxU, float maxV, float offsetX = 0.0f,
                          float offsetY = 0.0f, uint16_t tag = 0)
{
    spxFontGlyph glyph;
    glyph.m_textureMin.Set(minU, minV);
    glyph.m_textureMax.Set(maxU, maxV);
    glyph.m_offset.Set(offsetX, offsetY);
    glyph.m_tag = tag;
    return glyph;
}

// The binary font file of the font.
inline std::string FontBytes(spxFont& font)
{
    std::vector<char> buffer(256 * 1024);
    hrBinaryMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
    {
        hrSerialiser serialiser(&stream);
        font.Serialise(serialiser);
    }
    return std::string(buffer.data(), static_cast<size_t>(stream.Tell()));
}

} // namespace spTest
