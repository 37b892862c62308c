#pragma once
// Reader of PowerVR texture files (".pvr"): a chunk file whose "PVRT" chunk holds 16-bit texels,
// twiddled (bit-interleaved), vector-quantised or plain, with optional mip-maps. The loader decodes
// them into plain row-major 16-bit buffers, one per mip level.

#include "support/KSW_String.h"

#include <cstdint>

// A texture file loader.
class spLoader
{
public:
    // Reads and decodes the file; true on success.
    virtual bool LoadFile() = 0;
    // The file's pixel type.
    virtual int Type() const = 0;
    // The level buffers, the full-size level first.
    virtual uint16_t* const* PixelBufferList() const = 0;
    virtual int MipMapCount() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual ~spLoader() = default;
};

class spPVRLoader : public spLoader
{
public:
    enum PixelType
    {
        PixelType_ARGB1555 = 0,
        PixelType_RGB565 = 1,
        PixelType_ARGB4444 = 2,
        PixelType_RGB555 = 5,
    };

    static constexpr int c_maxLevels = 20;
    static constexpr int c_twiddleTableSize = 1024;

    // Keeps the name; nothing is read yet.
    explicit spPVRLoader(const kswString& fileName);
    ~spPVRLoader() override;

    spPVRLoader(const spPVRLoader&) = delete;
    spPVRLoader& operator=(const spPVRLoader&) = delete;

    // Reads every chunk and decodes the texture chunk. False when the file does not open, has no
    // texture chunk, names a pixel type or layout this loader does not read, has sizes above 1024 or
    // a chunk shorter than its header or than the data its layout needs.
    bool LoadFile() override;
    int Type() const override { return static_cast<int>(m_header & 0xFF); }
    uint16_t* const* PixelBufferList() const override { return m_pixelBuffers; }
    int MipMapCount() const override { return m_mipLevelCount; }
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }

    // The data layout code of the texture chunk.
    int Layout() const { return static_cast<int>(m_header >> 8 & 0xFF); }
    // The "GBIX" chunk's index (0 without one).
    uint32_t GlobalIndex() const { return m_globalIndex; }

    // Decodes texel data of the current header, width and height; false when the layout is not
    // read or the data is short.
    bool Interpret(const uint8_t* data, int size);

    // The bits of v spread so that bit i becomes bit 2i.
    static uint64_t GetTwiddleValue(uint32_t v);
    // The texel index of (x, y) in a twiddled map of power-of-two sides whose smaller side is m.
    static uint32_t TwiddledIndex(uint32_t x, uint32_t y, uint32_t m);

private:
    static void BuildTwiddleTable();
    bool WriteVQMipMap(const uint8_t* indices, int w, int h, uint16_t* output, const uint8_t* codebook,
                       int codebookEntries) const;
    void FreeBuffers();

    uint32_t m_header = 0; // pixel type, data layout, two spare bytes
    int m_width = 0;
    int m_height = 0;
    int m_mipLevelCount = 0;
    kswString m_fileName;
    uint16_t* m_pixelBuffers[c_maxLevels] = {};
    uint32_t m_globalIndex = 0;

    static uint64_t sm_nTwiddleTable[c_twiddleTableSize];
    static bool s_twiddleTableBuilt;
};
