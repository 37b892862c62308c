#pragma once
// Reader of the publisher texture format (".btf"): an IFF form "BTF0" with a header chunk and a
// texture chunk holding one image, 16-, 24- or 32-bit colour or 4- or 8-bit palettised. This is the
// generic reader; data already in the GS layouts (the native forms, format words "PS2" + code) is
// left to the native texture's reader.

#include "render/extras/images/SP_ImageFileFormat.h"

#include <cstdint>
#include <vector>

class hrBinaryInputStream;

class spxBellwetherTextureFormat : public spxImageFileFormat
{
public:
    // The header chunk's data.
    struct Header
    {
        uint32_t m_format = 0; // generic: code << 24; native: "PS2" + code
        uint32_t m_flags = 0;  // bit 0 opaque, bit 1 alpha threshold
        uint32_t m_width = 0;
        uint32_t m_height = 0;
        uint32_t m_spare[4] = {};
    };

    static constexpr int c_headerBytes = 32;

    // Takes the stream; Read decodes it.
    explicit spxBellwetherTextureFormat(hrBinaryInputStream& stream);
    ~spxBellwetherTextureFormat() override = default;

    // Walks the form's chunks and decodes the texture chunk. True when a picture was decoded; a
    // stream that is not such a form, has no header before its texture chunk, or whose chunks are
    // shorter than their contents, gives false. An unknown generic format is fatal
    // ("spxBellwetherTextureFormat::ReadTexture()\nunknown format %08x for %s.") unless damage is
    // not fatal.
    virtual bool Read();
    // Decodes the texture chunk's data (at most dataBytes of it) as the header's format says.
    virtual bool ReadTexture(const Header& header, int dataBytes);

    bool IsValid() const override { return m_valid; }
    int GetWidth() const override { return m_valid ? m_width : 0; }
    int GetHeight() const override { return m_valid ? m_height : 0; }
    // Pixel words (palettised codes too, through their palette).
    const uint32_t* GetImageData() override { return m_valid ? m_imageData.data() : nullptr; }
    // Palettised codes: the indices as stored (two a byte at 4 bits, the first in the high nibble).
    const uint8_t* GetImageDataIndexed() override;
    uint8_t GetPixelIndexed(int x, int y) override;
    int GetPaletteEntryCount() const override { return m_valid ? m_paletteEntryCount : 0; }
    const uint32_t* GetPaletteEntryArray() const override { return IsIndexed() ? m_palette : nullptr; }
    bool IsOpaque() const override { return m_opaque; }
    bool IsAlphaThreshold() const override { return m_alphaThreshold; }
    // 32, 8 or 4; 0 before a picture is decoded.
    int GetDepth() const { return m_depth; }
    bool IsIndexed() const { return GetPaletteEntryCount() > 0; }

    // True for the format words of data already in GS order.
    static bool IsNativeFormat(uint32_t format);
    // The format word of a generic code.
    static constexpr uint32_t GenericFormat(uint32_t code) { return code << 24; }

protected:
    hrBinaryInputStream& m_stream;
    bool m_valid = false;
    int m_width = 0;
    int m_height = 0;
    int m_depth = 0;
    std::vector<uint32_t> m_imageData;
    std::vector<uint8_t> m_indexedData;
    int m_paletteEntryCount = 0;
    uint32_t m_palette[256] = {};
    bool m_opaque = true;
    bool m_alphaThreshold = false;

private:
    bool ReadPalette(int entries, bool forceAlpha);
};
