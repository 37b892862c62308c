#include "render/extras/images/SP_AlphaBitmapFileFormat.h"

#include "files/HR_Stream.h"

// Bitmap, little-endian:
//
//   offset          bytes  field
//   0               2      type (not checked)
//   2               12     file size, reserved, pixel-data offset (not used)
//   14              4      info header size (40 assumed)
//   18              4      width (signed)
//   22              4      height (signed; rows are stored bottom row first)
//   26              2      planes (not used)
//   28              2      bits per pixel: 4 (16 entries) or 8 (256 entries)
//   30              24     compression and the rest of the info header (not used)
//   54              4 x n  palette: blue, green, red, alpha (0 transparent)
//   54 + 4n                pixels, bottom row first, rows not padded; at 4 bits the high nibble
//                          is the left pixel and a row of odd width ends on its own byte

spxAlphaBitmapFileFormat::spxAlphaBitmapFileFormat(hrBinaryInputStream& stream) : m_stream(stream)
{
    m_valid = Read();
    if (!m_valid)
    {
        m_paletteEntryCount = 0;
        m_indexedData.clear();
    }
}

int spxAlphaBitmapFileFormat::RowBytes() const
{
    return m_header.m_bitsPerPixel == 4 ? (m_header.m_width + 1) / 2 : m_header.m_width;
}

bool spxAlphaBitmapFileFormat::Read()
{
    uint8_t header[c_headerBytes];
    if (spxStreamBytesLeft(m_stream) < c_headerBytes)
        return false;
    m_stream.SerialiseData(header, c_headerBytes);
    if (!m_stream.Good())
        return false;
    auto word = [&header](int at)
    {
        return static_cast<uint32_t>(header[at] | header[at + 1] << 8 | header[at + 2] << 16 |
                                     header[at + 3] << 24);
    };
    m_header.m_type = static_cast<uint16_t>(header[0] | header[1] << 8);
    m_header.m_width = static_cast<int32_t>(word(18));
    m_header.m_height = static_cast<int32_t>(word(22));
    m_header.m_bitsPerPixel = static_cast<uint16_t>(header[28] | header[29] << 8);
    if (m_header.m_bitsPerPixel != 4 && m_header.m_bitsPerPixel != 8)
        return false;
    // Top-down (negative height) bitmaps are not read; sizes are refused before any allocation.
    if (m_header.m_width <= 0 || m_header.m_height <= 0 || m_header.m_width > c_spxMaxImageSize ||
        m_header.m_height > c_spxMaxImageSize)
        return false;

    m_paletteEntryCount = m_header.m_bitsPerPixel == 4 ? 16 : 256;
    int paletteBytes = 4 * m_paletteEntryCount;
    int pixelBytes = RowBytes() * m_header.m_height;
    if (spxStreamBytesLeft(m_stream) < paletteBytes + pixelBytes)
        return false;
    uint8_t entries[4 * 256];
    m_stream.SerialiseData(entries, paletteBytes);
    for (int i = 0; i < m_paletteEntryCount; ++i)
    {
        const uint8_t* entry = entries + 4 * i;
        uint32_t alpha = entry[3];
        if (alpha == 0)
            m_transparent = true;
        else
        {
            // Stretched from 1-127 to 3-255; stored values above 127 are already full.
            alpha = alpha * 2 + 1 > 255 ? 255 : alpha * 2 + 1;
            if (alpha != 255)
                m_partialAlpha = true;
        }
        m_palette[i] = alpha << 24 | entry[2] << 16 | entry[1] << 8 | entry[0];
    }
    m_indexedData.resize(static_cast<size_t>(pixelBytes));
    m_stream.SerialiseData(m_indexedData.data(), pixelBytes);
    return m_stream.Good();
}

uint8_t spxAlphaBitmapFileFormat::GetPixelIndexed(int x, int y)
{
    if (!m_valid || x < 0 || y < 0 || x >= m_header.m_width || y >= m_header.m_height)
        return 0;
    int row = m_header.m_height - 1 - y;
    if (m_header.m_bitsPerPixel == 8)
        return m_indexedData[static_cast<size_t>(row) * m_header.m_width + x];
    uint8_t pair = m_indexedData[static_cast<size_t>(row) * RowBytes() + x / 2];
    return (x & 1) == 0 ? pair >> 4 : pair & 0xF;
}

const uint32_t* spxAlphaBitmapFileFormat::GetImageData()
{
    if (!m_valid)
        return nullptr;
    if (m_imageData.empty())
        DecodePalettedImage();
    return m_imageData.data();
}

void spxAlphaBitmapFileFormat::DecodePalettedImage()
{
    int width = m_header.m_width;
    int height = m_header.m_height;
    m_imageData.resize(static_cast<size_t>(width) * height);
    int rowBytes = RowBytes();
    for (int y = 0; y < height; ++y)
    {
        uint32_t* out = m_imageData.data() + static_cast<size_t>(y) * width;
        const uint8_t* row = m_indexedData.data() + static_cast<size_t>(height - 1 - y) * rowBytes;
        if (m_header.m_bitsPerPixel == 8)
        {
            for (int x = 0; x < width; ++x)
                out[x] = m_palette[row[x]];
        }
        else
        {
            for (int x = 0; x < width; ++x)
                out[x] = m_palette[(x & 1) == 0 ? row[x / 2] >> 4 : row[x / 2] & 0xF];
        }
    }
}
