#pragma once
// The interface of the image-file readers the texture load chain uses: a reader decodes the whole
// picture from an open binary stream when it is made, then answers for its size, its pixel words
// (alpha << 24 | red << 16 | green << 8 | blue, rows from the top), its palette indices and palette,
// and its alpha properties. Damage the formats treat as fatal (a Photoshop file without image data,
// an unknown publisher format) is so under kswDamageIsFatal; otherwise it leaves the reader invalid.

#include <cstdint>

class hrStream;

// Pictures wider or higher than this cannot be GS textures; readers refuse them before allocating.
constexpr int c_spxMaxImageSize = 1024;

class spxImageFileFormat
{
public:
    virtual ~spxImageFileFormat() = default;

    // True when the picture was decoded.
    virtual bool IsValid() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // Width x height pixel words, or null when there are none.
    virtual const uint32_t* GetImageData() = 0;
    // The palette indices as the format stores them, or null.
    virtual const uint8_t* GetImageDataIndexed() { return nullptr; }
    // The pixel word at (x, y).
    virtual uint32_t GetPixel(int x, int y);
    // The palette index at (x, y).
    virtual uint8_t GetPixelIndexed(int x, int y);
    virtual int GetPaletteEntryCount() const { return 0; }
    // GetPaletteEntryCount pixel words, or null.
    virtual const uint32_t* GetPaletteEntryArray() const { return nullptr; }
    // Every pixel has full alpha.
    virtual bool IsOpaque() const { return true; }
    // Alpha takes only the values none and full.
    virtual bool IsAlphaThreshold() const { return false; }
};

// Bytes between the stream's position and its end (streams that do not know their size are
// measured by seeking to the end and back).
int spxStreamBytesLeft(hrStream& stream);
