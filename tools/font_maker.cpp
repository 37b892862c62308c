// library: orv_tools_level orv_render_extras orv_platform
// Writes the disc's fonts from the debug font's built-in 8 x 8 shapes: font_maker DISC writes
// DISC/CONSOLE.BTF (the console text's 9 x 14 cells), DISC/FONTS/UT_DEBUG.SBN with its texture
// DISC/FONTS/UT_DEBUG.BTF (the text font of the debug tools), and DISC/FONTS/BANKGOTHIC.SBN with
// DISC/FONTS/BANKGOTHIC.BTF (the user interface's font: the same shapes three times as large). Every
// texture is native: the game allows other picture formats only where its settings say so, and the
// demo's settings leave them off once the configuration menu is over.

#include "render/extras/fonts/SP_Font.h"
#include "tools/SP_BtfWriter.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include "platform/lib/DEV_Font.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

constexpr int c_firstCharacter = 32;
constexpr int c_lastCharacter = 126;

// A picture of palette indices, 0 clear and 1 white, rows from the top.
struct Picture
{
    int width;
    int height;
    std::vector<uint8_t> index;

    Picture(int w, int h) : width(w), height(h), index(static_cast<size_t>(w * h), 0) {}

    // The character's shape with the cell's top-left corner at x, y, each shape pixel scale x scale.
    void DrawCharacter(unsigned char character, int x, int y, int scale = 1)
    {
        const devFontShape* shape = devFontGetShape(character);
        for (int r = 0; shape != nullptr && r < shape->count; ++r)
        {
            const uint16_t packed = shape->rectangles[r];
            const int left = x + (packed & 15) * scale;
            const int top = y + ((packed >> 4) & 15) * scale;
            const int w = (((packed >> 8) & 15) + 1) * scale;
            const int h = (((packed >> 12) & 15) + 1) * scale;
            for (int j = top; j < top + h; ++j)
                for (int i = left; i < left + w; ++i)
                    index[static_cast<size_t>(j * width + i)] = 1;
        }
    }
};

bool WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    return static_cast<bool>(file);
}

// The picture as a native texture: white where the shapes are, clear elsewhere.
std::string NativeTexture(const Picture& picture)
{
    std::vector<uint32_t> rgba(picture.index.size());
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = picture.index[i] != 0 ? 0xFFFFFFFFu : 0u;
    std::string out;
    kswString error;
    if (!spBtfWriter::Write(picture.width, picture.height, rgba.data(), out, error))
        std::fprintf(stderr, "font_maker: %s\n", error.c_str());
    return out;
}

// 9 x 14 cells, 28 a row, rows counted from the bottom of the picture.
std::string ConsoleTexture()
{
    constexpr int c_width = 256;
    constexpr int c_height = 64;
    Picture picture(c_width, c_height);
    const int perRow = c_width / 9;
    for (int c = c_firstCharacter; c <= c_lastCharacter; ++c)
    {
        const int i = c - c_firstCharacter;
        const int x = (i % perRow) * 9;
        const int top = c_height - (i / perRow + 1) * 14;
        picture.DrawCharacter(static_cast<unsigned char>(c), x, top + 3);
    }
    return NativeTexture(picture);
}

// Cells of 8 x 10 shape pixels (each scale x scale texels) in a width x height texture, the shape one
// row down; each glyph is the shape's rows and the cell's first six columns, so filtering at a larger
// scale reads only blank texels around it.
void BitmapFont(const char* textureName, int scale, int width, int height, std::string& fontBytes,
                std::string& textureBytes)
{
    Picture picture(width, height);
    spxFont font;
    font.SetLoadTextures(false);
    const int perRow = width / (8 * scale);
    for (int c = c_firstCharacter; c <= c_lastCharacter; ++c)
    {
        const int i = c - c_firstCharacter;
        const int x = (i % perRow) * 8 * scale;
        const int y = ((i / perRow) * 10 + 1) * scale;
        picture.DrawCharacter(static_cast<unsigned char>(c), x, y, scale);
        spxFontGlyph glyph;
        // v grows upward in the file.
        glyph.m_textureMin.Set(static_cast<float>(x) / static_cast<float>(width),
                               1.0f - static_cast<float>(y + 8 * scale) / static_cast<float>(height));
        glyph.m_textureMax.Set(static_cast<float>(x + 6 * scale) / static_cast<float>(width),
                               1.0f - static_cast<float>(y) / static_cast<float>(height));
        font.AddGlyph(&glyph, static_cast<uint16_t>(c));
    }
    font.AddSymbol("space", ' ');
    textureBytes = NativeTexture(picture);

    std::vector<char> buffer(64 * 1024);
    hrBinaryMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
    // Without a texture the font is written with the name it was given.
    font.SetTextureName(textureName);
    {
        hrSerialiser serialiser(&stream);
        font.Serialise(serialiser);
    }
    fontBytes.assign(buffer.data(), static_cast<size_t>(stream.Tell()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: font_maker DISC\n");
        return 2;
    }
    const std::filesystem::path disc = argv[1];
    std::string font;
    std::string texture;
    BitmapFont("/fonts/UT_debug", 1, 128, 64, font, texture);
    std::string uiFont;
    std::string uiTexture;
    BitmapFont("/fonts/bankgothic", 3, 512, 256, uiFont, uiTexture);
    const std::string console = ConsoleTexture();
    const bool written = !console.empty() && WriteFile(disc / "CONSOLE.BTF", console) &&
                         WriteFile(disc / "FONTS" / "UT_DEBUG.SBN", font) &&
                         !texture.empty() && WriteFile(disc / "FONTS" / "UT_DEBUG.BTF", texture) &&
                         WriteFile(disc / "FONTS" / "BANKGOTHIC.SBN", uiFont) &&
                         !uiTexture.empty() && WriteFile(disc / "FONTS" / "BANKGOTHIC.BTF", uiTexture);
    if (!written)
    {
        std::fprintf(stderr, "font_maker: could not write under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
