#pragma once
// Reader of Photoshop documents (".psd"): the merged image of an RGB, RGBA or indexed-colour
// document with 8 bits per channel, raw or PackBits-compressed, with the indexed document's
// colour-count and transparent-index resources.

#include "render/extras/images/SP_ImageFileFormat.h"

#include "support/KSW_String.h"

#include <cstdint>
#include <vector>

class hrBinaryInputStream;

class spxPhotoshopFileFormat : public spxImageFileFormat
{
public:
    // Raw reads of the stream, each checked against the bytes the stream still holds.
    class ResourceParser
    {
    public:
        explicit ResourceParser(hrBinaryInputStream& stream) : m_stream(stream) {}

        // Four (two) raw bytes, in file order; false when the stream ends first.
        bool Get(uint32_t& value);
        bool Get(uint16_t& value);
        // A length byte and that many characters; false when the stream ends first.
        bool GetPascalString(kswString& text);
        // A new buffer of that many bytes read from the stream, owned by the caller; null when the
        // stream holds fewer.
        uint8_t* AccessData(int size);
        // Passes over that many bytes; false when the stream holds fewer.
        bool Skip(int64_t bytes);
        int BytesLeft();
        int Tell() const;

    private:
        hrBinaryInputStream& m_stream;
    };

    // Reads and decodes the whole document. A truncated or damaged document leaves the reader
    // invalid; a document that ends before its image data is fatal ("unexpected end of file --
    // IllegalFormat") unless damage is not fatal.
    explicit spxPhotoshopFileFormat(hrBinaryInputStream& stream);
    ~spxPhotoshopFileFormat() override = default;

    bool IsValid() const override { return m_valid; }
    int GetWidth() const override { return m_valid ? static_cast<int>(m_header.m_width) : 0; }
    int GetHeight() const override { return m_valid ? static_cast<int>(m_header.m_height) : 0; }
    const uint32_t* GetImageData() override { return m_valid ? m_image.m_imageData.data() : nullptr; }
    const uint8_t* GetImageDataIndexed() override;
    int GetPaletteEntryCount() const override { return m_valid ? m_image.m_paletteEntryCount : 0; }
    const uint32_t* GetPaletteEntryArray() const override;
    bool IsOpaque() const override { return m_image.m_opaque; }
    bool IsAlphaThreshold() const override { return m_image.m_alphaThreshold; }

    struct FileHeader
    {
        uint32_t m_signature = 0;
        uint16_t m_version = 0;
        uint16_t m_channelCount = 0;
        uint32_t m_height = 0;
        uint32_t m_width = 0;
        uint16_t m_depth = 0;
        uint32_t m_colorMode = 0;
    };

    static constexpr uint32_t c_colorModeIndexed = 2;
    static constexpr uint16_t c_resourceColorCount = 0x416;
    static constexpr uint16_t c_resourceTransparentIndex = 0x417;

private:
    struct ImageRecord
    {
        std::vector<uint32_t> m_palette;
        int m_paletteEntryCount = 0;
        bool m_opaque = true;
        bool m_alphaThreshold = false;
        std::vector<uint32_t> m_imageData;
        std::vector<uint8_t> m_indexedData;
    };

    bool Read();
    bool ReadColorModeData();
    bool ReadImageResources();
    bool ReadResource(int sectionEnd);
    void SetTransparentIndex(int index);
    bool ReadImageData(int channelsUsed, std::vector<uint8_t>& channels);
    void DecodePalettedImage();

    ResourceParser m_parser;
    FileHeader m_header;
    ImageRecord m_image;
    hrBinaryInputStream& m_stream;
    bool m_valid = false;
};

// The value with its bytes reversed.
uint32_t ConvertBigEndian32ToNative(uint32_t value);

// Unpacks planar channel data: compression 0 copies the input; any other value is PackBits with a
// table of height x channel-count big-endian 16-bit row sizes in front of the rows, each row
// unpacked into the next width bytes (row sizes rounded up to even when padRows is set). False when
// the output is too small, or a row size or a row runs past the input or past its row.
bool DecompressChannelData(uint8_t* output, int64_t outputSize, int compression, const uint8_t* input,
                           int64_t inputSize, int width, int height, int channelCount, bool padRows);

// Unpacks one PackBits row of rowLength bytes from at most inputSize bytes. False when the input
// ends first or a run would pass the row's end.
bool DecompressRLEData(uint8_t* output, const uint8_t* input, int rowLength, int64_t inputSize);
