#include "tools/SP_BtfWriter.h"

#include "render/extras/textures/SP_BellwetherTextureFormatPS2.h"

#include "platform/host/HOST_Image.h"

#include <vector>

namespace
{

constexpr uint32_t c_native32 = 0x02;

void Append32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(value >> (8 * i));
}

bool PowerOfTwoSide(int side)
{
    return side >= 1 && side <= spBtfWriter::c_maxSide && (side & (side - 1)) == 0;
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
        Append32(texels, (rgba[i] & 0x00FFFFFFu) | gsAlpha << 24);
    }
    std::string header;
    Append32(header, spxBellwetherTextureFormatPS2::NativeFormat(c_native32));
    Append32(header, (opaque ? 1u : 0u) | (threshold && !opaque ? 2u : 0u));
    Append32(header, static_cast<uint32_t>(width));
    Append32(header, static_cast<uint32_t>(height));
    header.append(16, '\0');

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
    return true;
}

bool spBtfWriter::WriteFromPng(const char* path, std::string& out, kswString& error)
{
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
    return Write(width, height, pixels.data(), out, error);
}
