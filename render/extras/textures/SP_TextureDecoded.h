#pragma once
// A texture that finds its image through the load chain (publisher format, then Photoshop, then
// bitmap, then PowerVR, each behind its switch) and keeps it decoded in main memory: pixel words,
// palette indices and palette. It is not laid out for the GS and never uploaded.

#include "render/extras/textures/SP_Texture.h"

#include <cstdint>
#include <vector>

class spxImageFileFormat;

class spTextureDecoded : public spTexture
{
public:
    // The file format the image came from.
    enum Source
    {
        Source_None,
        Source_BTF,
        Source_PSD,
        Source_BMP,
        Source_PVR,
    };

    // Loads at once in loading mode 1; in any other mode joins the deferred list.
    spTextureDecoded(const char* name, const char* fileName);
    // Unloads.
    ~spTextureDecoded() override;

    // Size of the loaded image; 0 when unloaded.
    int GetWidth() const override { return m_loaded ? m_width : 0; }
    int GetHeight() const override { return m_loaded ? m_height : 0; }
    // Bytes of main memory the decoded image holds.
    int GetMemorySize() const override;
    // Tries the files in order; a texture no file loads stays unloaded, without a message.
    void Load() override;
    // Drops the image.
    void Unload() override;
    // The palette of an indexed texture (GetPaletteEntryCount entries); the pixel words follow it.
    void SetPaletteEntryArray(const uint32_t* entries) override;
    void GetPaletteEntryArray(uint32_t* entries) const override;

    // Width x height pixel words, rows from the top; null when unloaded.
    const uint32_t* GetImageData() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    // One palette index per texel for an indexed texture, else null.
    const uint8_t* GetIndexData() const { return m_indices.empty() ? nullptr : m_indices.data(); }
    // The file name lies in the detail-texture folder.
    bool IsDetail() const { return m_detail; }
    Source GetSource() const { return m_source; }

private:
    bool LoadPublisher(const kswString& fileName);
    bool LoadPhotoshop(const kswString& fileName);
    bool LoadBitmap(const kswString& fileName);
    // False when the chain must stop without trying further files.
    bool LoadPowerVR(const kswString& fileName, bool& loaded);
    // Copies the reader's picture at the depth (4 or 8: through its palette).
    void TakeImage(spxImageFileFormat& reader, int depth);
    void SetPixelFormat(int gsFormat);

    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
    std::vector<uint8_t> m_indices;
    std::vector<uint32_t> m_palette;
    bool m_detail = false;
    Source m_source = Source_None;
};
