#include "render/extras/textures/SP_BellwetherTextureFormat.h"

#include "files/HR_Stream.h"

#include "support/KSW_Fatal.h"

#include <cstdint>
#include <cstring>

// Publisher texture file, little-endian; four-character codes in reading order:
//
//   offset  bytes  field
//   0       4      "FORM"
//   4       4      form size: the bytes after this field
//   8       4      form type "BTF0" (either this or "FORM" identifies the file)
//   12      ...    chunks: code 4, size 4 (data bytes that follow), data; no padding
//
//   "HDR ", "HDR1" or "HDR" 0x02: format word, flags, width, height, four spare words
//   "TXTR": generic formats by code (the format word's top byte, its other bytes 0):
//     1 32-bit words, alpha forced full     2 32-bit words as stored
//     6, 7 16-bit A1R5G5B5                  12 bytes blue, green, red
//     9 256-entry palette (alpha forced full) then 8-bit indices; 11 the same, palette as stored
//     8 16-entry palette (alpha forced full) then 4-bit indices; 10 the same, palette as stored
//   Palette entries and colour words are 32-bit alpha << 24 | red << 16 | green << 8 | blue; rows
//   run from the top, without padding.

namespace
{

uint32_t Little32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24);
}

// Walks the chunks of one form.
class IFFParser
{
public:
    explicit IFFParser(hrBinaryInputStream& stream) : m_stream(stream) {}
    virtual ~IFFParser() = default;

    // The next chunk's code and size; false when fewer than 8 bytes are left.
    bool NextChunk(uint8_t (&code)[4], uint32_t& size)
    {
        if (spxStreamBytesLeft(m_stream) < 8)
            return false;
        uint8_t header[8];
        m_stream.SerialiseData(header, 8);
        std::memcpy(code, header, 4);
        size = Little32(header + 4);
        m_dataStart = m_stream.Tell();
        return m_stream.Good();
    }

    // Moves to the end of the current chunk (clamped to the stream's end).
    void SkipChunk(uint32_t size)
    {
        int64_t end = static_cast<int64_t>(m_dataStart) + size;
        m_stream.Seek(end > INT32_MAX ? INT32_MAX : static_cast<int>(end));
    }

private:
    hrBinaryInputStream& m_stream;
    int m_dataStart = 0;
};

bool IsHeaderChunk(const uint8_t (&code)[4])
{
    return std::memcmp(code, "HDR ", 4) == 0 || std::memcmp(code, "HDR1", 4) == 0 ||
           std::memcmp(code, "HDR\x02", 4) == 0;
}

} // namespace

spxBellwetherTextureFormat::spxBellwetherTextureFormat(hrBinaryInputStream& stream) : m_stream(stream) {}

bool spxBellwetherTextureFormat::IsNativeFormat(uint32_t format)
{
    return (format & 0xFFFFFF) == ('P' | 'S' << 8 | '2' << 16);
}

const uint8_t* spxBellwetherTextureFormat::GetImageDataIndexed()
{
    return m_valid && !m_indexedData.empty() ? m_indexedData.data() : nullptr;
}

uint8_t spxBellwetherTextureFormat::GetPixelIndexed(int x, int y)
{
    if (!m_valid || m_indexedData.empty() || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    size_t texel = static_cast<size_t>(y) * m_width + x;
    if (m_depth == 8)
        return m_indexedData[texel];
    // Texels pair up across row ends, so the nibble follows the texel's place, not its column.
    uint8_t pair = m_indexedData[texel / 2];
    return (texel & 1) == 0 ? pair >> 4 : pair & 0xF;
}

bool spxBellwetherTextureFormat::Read()
{
    m_valid = false;
    if (spxStreamBytesLeft(m_stream) < 12)
        return false;
    uint8_t form[12];
    m_stream.SerialiseData(form, 12);
    if (!m_stream.Good() || (std::memcmp(form, "FORM", 4) != 0 && std::memcmp(form + 8, "BTF0", 4) != 0))
        return false;

    IFFParser parser(m_stream);
    Header header;
    bool haveHeader = false;
    int64_t remaining = static_cast<int64_t>(Little32(form + 4)) - 4;
    uint8_t code[4];
    uint32_t size = 0;
    while (remaining > 0 && parser.NextChunk(code, size))
    {
        remaining -= static_cast<int64_t>(size) + 8;
        if (IsHeaderChunk(code))
        {
            uint8_t data[c_headerBytes];
            if (size < c_headerBytes || spxStreamBytesLeft(m_stream) < c_headerBytes)
                return false;
            m_stream.SerialiseData(data, c_headerBytes);
            header.m_format = Little32(data);
            header.m_flags = Little32(data + 4);
            header.m_width = Little32(data + 8);
            header.m_height = Little32(data + 12);
            for (int i = 0; i < 4; ++i)
                header.m_spare[i] = Little32(data + 16 + 4 * i);
            haveHeader = true;
            m_opaque = (header.m_flags & 1) != 0;
            m_alphaThreshold = false;
            if ((header.m_flags & 2) != 0)
            {
                m_opaque = false;
                m_alphaThreshold = true;
            }
        }
        else if (std::memcmp(code, "TXTR", 4) == 0)
        {
            // Without a header the texels have no size or format.
            if (!haveHeader)
                return false;
            int left = spxStreamBytesLeft(m_stream);
            int dataBytes = size < static_cast<uint32_t>(left) ? static_cast<int>(size) : left;
            m_valid = ReadTexture(header, dataBytes);
            if (!m_valid)
            {
                m_imageData.clear();
                m_indexedData.clear();
                m_paletteEntryCount = 0;
                m_depth = 0;
            }
            return m_valid;
        }
        parser.SkipChunk(size);
        if (!m_stream.Good())
            return false;
    }
    return false;
}

bool spxBellwetherTextureFormat::ReadPalette(int entries, bool forceAlpha)
{
    uint8_t bytes[4 * 256];
    m_stream.SerialiseData(bytes, 4 * entries);
    for (int i = 0; i < entries; ++i)
        m_palette[i] = Little32(bytes + 4 * i) | (forceAlpha ? 0xFF000000 : 0);
    m_paletteEntryCount = entries;
    return m_stream.Good();
}

bool spxBellwetherTextureFormat::ReadTexture(const Header& header, int dataBytes)
{
    uint32_t format = header.m_format;
    uint32_t code = format >> 24;
    bool generic = (format & 0xFFFFFF) == 0;
    bool known = generic && (code == 1 || code == 2 || (code >= 6 && code <= 12));
    if (!known)
    {
        // Native data belongs to the native texture's reader; anything else is not a texture.
        if (!IsNativeFormat(format) && kswDamageIsFatal())
            KSW_FATAL("spxBellwetherTextureFormat::ReadTexture()\nunknown format %08x for %s.", format,
                      m_stream.FileName().c_str());
        return false;
    }
    if (header.m_width == 0 || header.m_height == 0 || header.m_width > c_spxMaxImageSize ||
        header.m_height > c_spxMaxImageSize)
        return false;
    m_width = static_cast<int>(header.m_width);
    m_height = static_cast<int>(header.m_height);
    size_t texels = static_cast<size_t>(m_width) * m_height;

    int64_t needed = 0;
    switch (code)
    {
    case 1:
    case 2:
        needed = 4 * static_cast<int64_t>(texels);
        break;
    case 6:
    case 7:
        needed = 2 * static_cast<int64_t>(texels);
        break;
    case 12:
        needed = 3 * static_cast<int64_t>(texels);
        break;
    case 9:
    case 11:
        needed = 4 * 256 + static_cast<int64_t>(texels);
        break;
    default: // 8, 10
        needed = 4 * 16 + static_cast<int64_t>((texels + 1) / 2);
        break;
    }
    if (needed > dataBytes)
        return false;

    m_paletteEntryCount = 0;
    m_indexedData.clear();
    m_imageData.assign(texels, 0);
    uint32_t* out = m_imageData.data();
    if (code == 1 || code == 2)
    {
        m_depth = 32;
        std::vector<uint8_t> bytes(texels * 4);
        m_stream.SerialiseData(bytes.data(), static_cast<int>(bytes.size()));
        uint32_t forced = code == 1 ? 0xFF000000 : 0;
        for (size_t i = 0; i < texels; ++i)
            out[i] = Little32(bytes.data() + 4 * i) | forced;
    }
    else if (code == 6 || code == 7)
    {
        m_depth = 32;
        std::vector<uint8_t> bytes(texels * 2);
        m_stream.SerialiseData(bytes.data(), static_cast<int>(bytes.size()));
        for (size_t i = 0; i < texels; ++i)
        {
            uint32_t texel = static_cast<uint32_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
            uint32_t alpha = (texel & 0x8000) != 0 ? 0xFF : 0;
            out[i] = alpha << 24 | ((texel >> 10) & 31) * 8 << 16 | ((texel >> 5) & 31) * 8 << 8 |
                     (texel & 31) * 8;
        }
    }
    else if (code == 12)
    {
        m_depth = 32;
        std::vector<uint8_t> bytes(texels * 3);
        m_stream.SerialiseData(bytes.data(), static_cast<int>(bytes.size()));
        for (size_t i = 0; i < texels; ++i)
            out[i] = 0xFF000000 | bytes[3 * i + 2] << 16 | bytes[3 * i + 1] << 8 | bytes[3 * i];
    }
    else
    {
        bool eightBit = code == 9 || code == 11;
        m_depth = eightBit ? 8 : 4;
        if (!ReadPalette(eightBit ? 256 : 16, code == 9 || code == 8))
            return false;
        m_indexedData.resize(eightBit ? texels : (texels + 1) / 2);
        m_stream.SerialiseData(m_indexedData.data(), static_cast<int>(m_indexedData.size()));
        const uint8_t* indices = m_indexedData.data();
        for (size_t i = 0; i < texels; ++i)
        {
            // At 4 bits the first texel of a pair is the high nibble.
            uint8_t index = eightBit ? indices[i] : (i & 1) == 0 ? indices[i / 2] >> 4 : indices[i / 2] & 0xF;
            out[i] = m_palette[index];
        }
    }
    return m_stream.Good();
}
