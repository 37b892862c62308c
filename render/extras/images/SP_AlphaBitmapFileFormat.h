#pragma once
// Reader of the game's paletted bitmaps (".bmp", 4 or 8 bits per pixel). The layout is the Windows
// one with two differences: rows are not padded, and the reserved fourth byte of each palette entry
// carries the entry's alpha (0 transparent).

#include "render/extras/images/SP_ImageFileFormat.h"

#include <cstdint>
#include <vector>

class hrBinaryInputStream;

class spxAlphaBitmapFileFormat : public spxImageFileFormat
{
public:
    // Reads the header, palette and pixels; the reader is valid only when all of them were there
    // and the depth is 4 or 8. Nothing is reported.
    explicit spxAlphaBitmapFileFormat(hrBinaryInputStream& stream);
    ~spxAlphaBitmapFileFormat() override = default;

    bool IsValid() const override { return m_valid; }
    int GetWidth() const override { return m_valid ? m_header.m_width : 0; }
    int GetHeight() const override { return m_valid ? m_header.m_height : 0; }
    // Top-down pixel words, built on the first call; null when the reader is invalid.
    const uint32_t* GetImageData() override;
    // The pixel bytes as stored: rows bottom-up, two pixels a byte at 4 bits (high nibble left).
    const uint8_t* GetImageDataIndexed() override { return m_valid ? m_indexedData.data() : nullptr; }
    // The index of pixel x of row y counted from the top.
    uint8_t GetPixelIndexed(int x, int y) override;
    // 16 or 256; 0 when the reader is invalid.
    int GetPaletteEntryCount() const override { return m_valid ? m_paletteEntryCount : 0; }
    const uint32_t* GetPaletteEntryArray() const override { return m_valid ? m_palette : nullptr; }
    bool IsOpaque() const override { return !m_transparent && !m_partialAlpha; }
    bool IsAlphaThreshold() const override { return false; }

    struct Header
    {
        uint16_t m_type = 0;
        int32_t m_width = 0;
        int32_t m_height = 0;
        uint16_t m_bitsPerPixel = 0;
    };

    static constexpr int c_headerBytes = 54;

private:
    bool Read();
    // Bytes of one stored row.
    int RowBytes() const;
    void DecodePalettedImage();

    uint32_t m_palette[256] = {};
    hrBinaryInputStream& m_stream;
    bool m_valid = false;
    Header m_header;
    std::vector<uint8_t> m_indexedData;
    std::vector<uint32_t> m_imageData;
    int m_paletteEntryCount = 0;
    bool m_transparent = false;
    bool m_partialAlpha = false;
};
