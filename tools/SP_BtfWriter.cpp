/*
 * Packs pictures into little-endian, chunked texture files held in a string. Write turns each
 * pixel into a 32-bit texel, while WritePalettised puts a converted palette in front of the index
 * bytes; both hand the result to Form, which adds the header and chunk sizes. WriteFromPng decodes
 * a PNG, opens the same file again for its palette and picks one of the two. The output string is
 * replaced only in Form, after the last check, so a failed call leaves its former contents.
 */
#include "tools/SP_BtfWriter.h"

#include "render/device/ps2/SP_PS2NativePalette.h"
#include "render/extras/textures/SP_BellwetherTextureFormatPS2.h"

#include "platform/host/HOST_Image.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{

constexpr uint32_t c_native32 = 0x02;
constexpr uint32_t c_native8 = 0x0B;
constexpr int c_paletteEntries = 256;

void Append32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(value >> (8 * i));
}

// A power of two has a single bit set, so clearing the lowest one leaves zero: 64 & 63 is 0, but
// 96 & 95 is 64. The range test comes first and keeps zero and negative sides away from the bit
// test.
bool PowerOfTwoSide(int side)
{
    return side >= 1 && side <= spBtfWriter::c_maxSide && (side & (side - 1)) == 0;
}

// PNG stores its numbers high byte first: 00 00 03 00 gives 768. The caller must make sure that
// four bytes are there. The cast to uint8_t keeps bytes from 0x80 up from being sign-extended into
// the higher bits.
uint32_t Big32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// The header and texture chunks in their form.
void Form(uint32_t code, uint32_t flags, int width, int height, const std::string& texels, std::string& out)
{
    std::string header;
    Append32(header, spxBellwetherTextureFormatPS2::NativeFormat(code));
    Append32(header, flags);
    Append32(header, static_cast<uint32_t>(width));
    Append32(header, static_cast<uint32_t>(height));
    header.append(16, '\0');

    // The body is built apart because its size has to stand before it. That size counts "BTF0" and
    // both chunks but not the leading eight bytes: one 32-bit texel gives 4 + 8 + 32 + 8 + 4 = 56.
    std::string body = "BTF0";
    body += "HDR ";
    Append32(body, static_cast<uint32_t>(header.size()));
    body += header;
    body += "TXTR";
    Append32(body, static_cast<uint32_t>(texels.size()));
    body += texels;
    out = "FORM";
    Append32(out, static_cast<uint32_t>(body.size()));
    out += body;
}

// The palette of an indexed PNG (RGBA, red in the low byte; entries past PLTE black, alpha from tRNS
// where it gives one, else opaque); false when the file is not an indexed PNG with a palette. The
// chunks were checked by the reader already.
bool IndexedPngPalette(const char* path, uint32_t* palette)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    constexpr size_t c_colourTypeAt = 8 + 8 + 9;
    // Byte 25 is the colour type: 8 signature bytes, 8 of chunk length and type, then 9 into the
    // IHDR data. A file that can't be opened reads as empty and also ends here.
    if (bytes.size() <= c_colourTypeAt || bytes[c_colourTypeAt] != 3)
        return false;
    bool found = false;
    for (int i = 0; i < c_paletteEntries; ++i)
        palette[i] = 0xFF000000u;
    for (size_t at = 8; at + 8 <= bytes.size();)
    {
        const size_t length = Big32(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        const size_t data = at + 8;
        // A chunk that claims more bytes than remain ends the walk, so the copies below stay
        // inside the buffer; a palette found before it still counts.
        if (data + length > bytes.size())
            break;
        if (type == "PLTE")
        {
            found = true;
            for (size_t i = 0; i < length / 3 && i < c_paletteEntries; ++i)
                palette[i] = 0xFF000000u | static_cast<uint8_t>(bytes[data + 3 * i]) |
                             static_cast<uint32_t>(static_cast<uint8_t>(bytes[data + 3 * i + 1])) << 8 |
                             static_cast<uint32_t>(static_cast<uint8_t>(bytes[data + 3 * i + 2])) << 16;
        }
        else if (type == "tRNS")
        {
            // Only alpha is replaced. This relies on PLTE coming before tRNS, as PNG demands,
            // since the PLTE branch sets its entries opaque.
            for (size_t i = 0; i < length && i < c_paletteEntries; ++i)
                palette[i] = (palette[i] & 0x00FFFFFFu) |
                             static_cast<uint32_t>(static_cast<uint8_t>(bytes[data + i])) << 24;
        }
        // The four bytes after the data are the chunk's CRC.
        at = data + length + 4;
    }
    return found;
}

} // namespace

bool spBtfWriter::Write(int width, int height, const uint32_t* rgba, std::string& out, kswString& error)
{
    if (!PowerOfTwoSide(width) || !PowerOfTwoSide(height))
    {
        error = "texture sides must be powers of two from 1 to 1024";
        return false;
    }
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    bool opaque = true;
    bool threshold = true;
    std::string texels;
    texels.reserve(count * 4);
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t alpha = rgba[i] >> 24;
        opaque = opaque && alpha == 255;
        threshold = threshold && (alpha == 0 || alpha == 255);
        // The synthesiser's full alpha is 0x80.
        const uint32_t gsAlpha = (alpha * 128 + 127) / 255;
        // Alpha 255 becomes 128, 128 becomes 64, and 1 stays 1, so the rounding turns no visible
        // texel fully transparent.
        Append32(texels, (rgba[i] & 0x00FFFFFFu) | gsAlpha << 24);
    }
    // An opaque picture also passes the threshold test, so the second bit is held back for it: all
    // 255 gives 1, a mix of 0 and 255 gives 2, and a single alpha of 100 gives 0.
    Form(c_native32, (opaque ? 1u : 0u) | (threshold && !opaque ? 2u : 0u), width, height, texels, out);
    return true;
}

bool spBtfWriter::WritePalettised(int width, int height, const uint8_t* indices, const uint32_t* palette,
                                  std::string& out, kswString& error)
{
    if (!PowerOfTwoSide(width) || !PowerOfTwoSide(height))
    {
        error = "texture sides must be powers of two from 1 to 1024";
        return false;
    }
    uint32_t native[c_paletteEntries] = {};
    bool opaque = true;
    bool threshold = true;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The flags are judged through the indices, so a transparent palette entry that no texel uses
    // doesn't make the picture count as transparent.
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t alpha = palette[indices[i]] >> 24;
        opaque = opaque && alpha == 255;
        threshold = threshold && (alpha == 0 || alpha == 255);
    }
    for (int i = 0; i < c_paletteEntries; ++i)
    {
        const uint32_t rgba = palette[i];
        // Red and blue change places for the palette call: opaque red 0xFF0000FF becomes
        // 0xFFFF0000. Alpha is passed on in its 0 to 255 range, not scaled here as in Write.
        const uint32_t packed = (rgba & 0xFF000000u) | (rgba & 0xFFu) << 16 | (rgba & 0xFF00u) | (rgba >> 16 & 0xFFu);
        spPS2_SetNativePaletteEntry(native, 8, i, packed);
    }
    std::string texels;
    texels.reserve(sizeof(native) + count);
    for (uint32_t word : native)
        Append32(texels, word);
    texels.append(reinterpret_cast<const char*>(indices), count);
    Form(c_native8, (opaque ? 1u : 0u) | (threshold && !opaque ? 2u : 0u), width, height, texels, out);
    return true;
}

bool spBtfWriter::WriteFromPng(const char* path, std::string& out, kswString& error)
{
    // The size is known only after decoding, so the buffer holds the largest picture, 4 MiB. Side
    // lengths are checked later, by whichever writer is called.
    std::vector<uint32_t> pixels(static_cast<size_t>(c_maxSide) * c_maxSide);
    int width = 0;
    int height = 0;
    host::hostPngFault fault = host::hostPngFault::None;
    if (!host::ReadPng(path, pixels.data(), pixels.size(), width, height, fault))
    {
        error = kswString(path) + ": " + host::PngFaultText(fault);
        if (fault == host::hostPngFault::TooLarge)
            error += " (more than 1024 x 1024)";
        return false;
    }
    uint32_t palette[c_paletteEntries];
    if (!IndexedPngPalette(path, palette))
        return Write(width, height, pixels.data(), out, error);
    // Each texel back to the first entry of its colour.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint8_t> indices(count);
    for (size_t i = 0; i < count; ++i)
    {
        // The whole word is compared, alpha included, so entries of one colour with different
        // alpha stay apart. Equal entries collapse to the lowest index, which may therefore differ
        // from the PNG's own index but shows the same colour.
        const uint32_t* entry = std::find(palette, palette + c_paletteEntries, pixels[i]);
        if (entry == palette + c_paletteEntries)
        {
            error = kswString(path) + ": a texel's colour is not in the palette";
            return false;
        }
        indices[i] = static_cast<uint8_t>(entry - palette);
    }
    return WritePalettised(width, height, indices.data(), palette, out, error);
}
