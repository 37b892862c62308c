#pragma once
// Test support of the texture readers: small writers of the four texture file formats, and a memory
// stream over a byte string.

#include "files/HR_MemoryStream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace spTest
{

inline void Append16(std::string& out, uint32_t value)
{
    out += static_cast<char>(value);
    out += static_cast<char>(value >> 8);
}

inline void Append32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(value >> (8 * i));
}

inline void Append16BE(std::string& out, uint32_t value)
{
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value);
}

inline void Append32BE(std::string& out, uint32_t value)
{
    for (int i = 3; i >= 0; --i)
        out += static_cast<char>(value >> (8 * i));
}

struct OwnedBytes
{
    std::string m_bytes;
};

// A binary input stream over a copy of the bytes (the copy is made before the stream).
class MemoryStream : private OwnedBytes, public hrBinaryMemoryInputStream
{
public:
    explicit MemoryStream(const std::string& bytes)
        : OwnedBytes{bytes}, hrBinaryMemoryInputStream(m_bytes.data(), static_cast<int>(m_bytes.size()))
    {
    }
};

// ---- publisher format (.btf)

struct Chunk
{
    std::string code;
    std::string data;
};

inline std::string BtfForm(const std::vector<Chunk>& chunks, const char* form = "FORM",
                           const char* type = "BTF0")
{
    std::string body(type, 4);
    for (const Chunk& chunk : chunks)
    {
        body += chunk.code.substr(0, 4);
        Append32(body, static_cast<uint32_t>(chunk.data.size()));
        body += chunk.data;
    }
    std::string file(form, 4);
    Append32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

inline std::string BtfHeader(uint32_t format, uint32_t flags, uint32_t width, uint32_t height)
{
    std::string data;
    Append32(data, format);
    Append32(data, flags);
    Append32(data, width);
    Append32(data, height);
    data.append(16, '\0');
    return data;
}

// A file with one header and one texture chunk; the generic format code goes in the top byte.
inline std::string Btf(uint32_t code, uint32_t flags, uint32_t width, uint32_t height,
                       const std::string& texels)
{
    return BtfForm({{"HDR ", BtfHeader(code << 24, flags, width, height)}, {"TXTR", texels}});
}

// ---- Photoshop (.psd)

// Encodes a row with PackBits: runs of three or more equal bytes repeat, the rest are literals.
inline std::string PackBits(const std::string& row)
{
    std::string out;
    size_t i = 0;
    while (i < row.size())
    {
        size_t run = 1;
        while (i + run < row.size() && row[i + run] == row[i] && run < 128)
            ++run;
        if (run >= 3)
        {
            out += static_cast<char>(1 - static_cast<int>(run));
            out += row[i];
            i += run;
            continue;
        }
        size_t start = i;
        while (i < row.size() && i - start < 128)
        {
            if (i + 2 < row.size() && row[i] == row[i + 1] && row[i] == row[i + 2])
                break;
            ++i;
        }
        out += static_cast<char>(i - start - 1);
        out.append(row, start, i - start);
    }
    return out;
}

inline std::string PsdResource(uint16_t id, const std::string& data, const std::string& name = "")
{
    std::string out = "8BIM";
    Append16BE(out, id);
    out += static_cast<char>(name.size());
    out += name;
    if ((name.size() + 1) % 2 != 0)
        out += '\0';
    Append32BE(out, static_cast<uint32_t>(data.size()));
    out += data;
    if (data.size() % 2 != 0)
        out += '\0';
    return out;
}

struct Psd
{
    int width = 0;
    int height = 0;
    int mode = 3;
    int depth = 8;
    std::vector<std::string> planes; // one width x height string per channel
    bool packBits = false;
    std::string colorData; // indexed: 768 bytes
    std::string resources;
    std::string layers;
    int channelsNamed = -1; // header's channel count when it differs from the planes
};

inline std::string MakePsd(const Psd& psd)
{
    std::string out = "8BPS";
    Append16BE(out, 1);
    out.append(6, '\0');
    Append16BE(out, psd.channelsNamed >= 0 ? psd.channelsNamed : static_cast<int>(psd.planes.size()));
    Append32BE(out, static_cast<uint32_t>(psd.height));
    Append32BE(out, static_cast<uint32_t>(psd.width));
    Append16BE(out, static_cast<uint32_t>(psd.depth));
    Append16BE(out, static_cast<uint32_t>(psd.mode));
    Append32BE(out, static_cast<uint32_t>(psd.colorData.size()));
    out += psd.colorData;
    Append32BE(out, static_cast<uint32_t>(psd.resources.size()));
    out += psd.resources;
    Append32BE(out, static_cast<uint32_t>(psd.layers.size()));
    out += psd.layers;
    Append16BE(out, psd.packBits ? 1 : 0);
    if (!psd.packBits)
    {
        for (const std::string& plane : psd.planes)
            out += plane;
        return out;
    }
    std::string table;
    std::string rows;
    for (const std::string& plane : psd.planes)
    {
        for (int y = 0; y < psd.height; ++y)
        {
            std::string packed = PackBits(plane.substr(static_cast<size_t>(y) * psd.width, psd.width));
            Append16BE(table, static_cast<uint32_t>(packed.size()));
            rows += packed;
        }
    }
    return out + table + rows;
}

// ---- bitmap (.bmp)

// Palette entries are pixel words whose top byte is the stored alpha byte.
inline std::string MakeBmp(int width, int height, int bitsPerPixel, const std::vector<uint32_t>& palette,
                           const std::string& pixels)
{
    std::string out = "BM";
    Append32(out, 0);
    Append32(out, 0);
    Append32(out, 0);
    Append32(out, 40);
    Append32(out, static_cast<uint32_t>(width));
    Append32(out, static_cast<uint32_t>(height));
    Append16(out, 1);
    Append16(out, static_cast<uint32_t>(bitsPerPixel));
    out.append(24, '\0');
    for (uint32_t entry : palette)
    {
        out += static_cast<char>(entry);
        out += static_cast<char>(entry >> 8);
        out += static_cast<char>(entry >> 16);
        out += static_cast<char>(entry >> 24);
    }
    return out + pixels;
}

// ---- PowerVR (.pvr)

// Bits of v spread to the even positions, written out independently of the loader's table.
inline uint32_t Spread(uint32_t v)
{
    uint32_t out = 0;
    for (int bit = 0; bit < 16; ++bit)
        if ((v >> bit) & 1)
            out |= 1u << (2 * bit);
    return out;
}

// Where texel (x, y) of a twiddled w x h map is stored.
inline uint32_t Twiddle(uint32_t x, uint32_t y, uint32_t w, uint32_t h)
{
    uint32_t m = w < h ? w : h;
    uint32_t shift = 0;
    while ((1u << shift) < m)
        ++shift;
    return Spread(y % m) | Spread(x % m) << 1 | ((x / m + y / m) * m) << shift;
}

// Texels in twiddled order from a row-major picture.
inline std::string TwiddleTexels(const std::vector<uint16_t>& picture, int w, int h)
{
    std::string out(static_cast<size_t>(w) * h * 2, '\0');
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint32_t at = Twiddle(x, y, w, h) * 2;
            uint16_t texel = picture[static_cast<size_t>(y) * w + x];
            out[at] = static_cast<char>(texel);
            out[at + 1] = static_cast<char>(texel >> 8);
        }
    return out;
}

inline std::string PvrChunk(int type, int layout, int width, int height, const std::string& texels)
{
    std::string data;
    data += static_cast<char>(type);
    data += static_cast<char>(layout);
    Append16(data, 0);
    Append16(data, static_cast<uint32_t>(width));
    Append16(data, static_cast<uint32_t>(height));
    data += texels;
    std::string out = "PVRT";
    Append32(out, static_cast<uint32_t>(data.size()));
    return out + data;
}

inline std::string GbixChunk(uint32_t index)
{
    std::string out = "GBIX";
    Append32(out, 4);
    Append32(out, index);
    return out;
}

} // namespace spTest
