#pragma once
// Converters of PowerVR texels into GS layouts: a pixel writer per file pixel type, and the chunk
// tables that say in which area (format and size) an image of a padded size is stored. A 16-bit
// image whose area is 32-bit is placed through the GS page and block numbering of both formats, so
// that uploading the area as 32-bit texels puts every 16-bit texel where the GS reads it.

#include <cstdint>

struct spFormat;
struct spPS2ConverterData;

// Where an image of one padded size is stored (single-level records only).
struct spChunkArrangement
{
    const spFormat* m_format; // null where the size is not supported (height above width)
    int m_width;
    int m_height;
    bool m_column;
    int m_levelOffset[7];
};

// Records by log2 padded width and log2 padded height (0 to 10).
struct spChunkTable
{
    spChunkArrangement m_records[11][11];
};

extern const spChunkTable chunkArrange32;
extern const spChunkTable chunkArrange16;

class spPS2Converter
{
public:
    virtual ~spPS2Converter() = default;
    virtual const spFormat& Format() const = 0;
    virtual const spChunkTable& ChunkArrange() const = 0;
    virtual int SourceBytesPerWrite() const { return 2; }
    virtual int PixelsPerWrite() const { return 1; }
    // Writes PixelsPerWrite texels of the format from SourceBytesPerWrite bytes.
    virtual void WritePixels(uint8_t* destination, const uint8_t* source) const = 0;

    // Converts the first level of the buffers into one image block of the data. False for a side
    // above 1024 or a write outside the block; a padded height above the padded width is fatal
    // ("Texture native, texture with h > w not implemented!, tex: %s\n").
    bool DoConversion(const char* name, int width, int height, int levels, uint16_t* const* buffers,
                      spPS2ConverterData& data) const;

    // The converter of a PowerVR pixel type (0, 1, 2, 5), or null.
    static spPS2Converter* ForPixelType(int type);
};

class spPS2Converter_TO_PS2_32 : public spPS2Converter
{
public:
    const spFormat& Format() const override;
    const spChunkTable& ChunkArrange() const override { return chunkArrange32; }
};

class spPS2Converter_TO_PS2_16 : public spPS2Converter
{
public:
    const spFormat& Format() const override;
    const spChunkTable& ChunkArrange() const override { return chunkArrange16; }
};

class spRGB_555_TO_PS2_16 : public spPS2Converter_TO_PS2_16
{
public:
    void WritePixels(uint8_t* destination, const uint8_t* source) const override;
};

class spRGB_565_TO_PS2_16 : public spPS2Converter_TO_PS2_16
{
public:
    void WritePixels(uint8_t* destination, const uint8_t* source) const override;
};

class spARGB_1555_TO_PS2_16 : public spPS2Converter_TO_PS2_16
{
public:
    void WritePixels(uint8_t* destination, const uint8_t* source) const override;
};

class spARGB_4444_TO_PS2_32 : public spPS2Converter_TO_PS2_32
{
public:
    void WritePixels(uint8_t* destination, const uint8_t* source) const override;
};
