#pragma once
// The console's texture. It finds its image through the load chain (publisher format, then
// Photoshop, then bitmap, then PowerVR, each behind its switch), converts it into the pixel layouts
// the GS reads, and keeps palettes and image levels in DMA memory as a list of image data blocks,
// each remembering whether and where it lies in GS memory. Texture regions upload the blocks with
// the packets built here.

#include "render/extras/textures/SP_GSMemSlot.h"
#include "render/extras/textures/SP_Texture.h"

#include <cstdint>

class spxImageFileFormat;
class spTextureNative_Playstation2_Notify;

// Statistics of one image block; the render device may supply them.
class spTextureNative_Playstation2_Stats
{
public:
    virtual ~spTextureNative_Playstation2_Stats() = default;
};

// One block of image data: a palette or an image level.
class spTextureNative_Playstation2_ImageData
{
public:
    uint32_t* m_data = nullptr; // texels in DMA memory (quadword aligned); null without a main-memory copy
    int m_transferFormat = 0;   // GS format the block is uploaded in
    int m_renderFormat = 0;     // GS format the GS reads it as
    int m_width = 0;            // uploaded rectangle, in transfer-format pixels
    int m_height = 0;
    int m_bitsPerPixel = 0; // of the transfer format
    int m_bufferWidth = 0;  // TBW, in units of 64 pixels
    spGSMemSlot* m_slot = nullptr;
    bool m_resident = false;
    spTextureNative_Playstation2_Stats* m_stats = nullptr; // owned
    int m_blocks = 0;                                      // GS blocks of 256 bytes
    // While resident where the GS reads it in another format than its own (the top bits of 32-bit
    // memory): that format; -1 otherwise.
    int m_residentFormat = -1;

    void AddedToGSMem(spGSMemSlot* slot, int residentFormat = -1)
    {
        m_resident = true;
        m_slot = slot;
        m_residentFormat = residentFormat;
    }
    void RemovedFromGSMem()
    {
        m_resident = false;
        m_slot = nullptr;
        m_residentFormat = -1;
    }
    // The format the GS reads the block as where it lies now.
    int ReadFormat() const { return m_residentFormat >= 0 ? m_residentFormat : m_renderFormat; }
};

// The converted image: its GS format, sizes and blocks (palettes first, then the image levels).
struct spPS2ConverterData
{
    static constexpr int c_maxLevels = 7;
    static constexpr int c_maxImageData = 16;

    int m_format = 0; // GS format used for rendering
    int m_width = 0;
    int m_height = 0;
    int m_paddedWidth = 0;
    int m_paddedHeight = 0;
    int m_log2Width = 0;
    int m_log2Height = 0;
    bool m_higherThanWide = false; // a padded height above the padded width
    int m_mipLevelCount = 0;
    int m_levelOffset[c_maxLevels] = {};      // in GS blocks from the start of the level's block
    int m_levelBufferWidth[c_maxLevels] = {}; // TBW of each level
    int m_paletteCount = 0;
    int m_imageDataCount = 0;
    spTextureNative_Playstation2_ImageData* m_imageData[c_maxImageData] = {};
};

struct spTextureNative_Playstation2_ImageDataList
{
    static constexpr int c_capacity = spPS2ConverterData::c_maxImageData;

    int m_count = 0;
    spTextureNative_Playstation2_ImageData* m_imageData[c_capacity] = {};
};

// Floor of the base-2 logarithm; 0 for 1 and below.
int spLog2(int value);

class spTextureNative_Playstation2 : public spTexture
{
public:
    // A texture loaded from its files: at once in loading mode 1, else through the deferred list.
    spTextureNative_Playstation2(const char* name, const char* fileName);
    // An 8 x 8 texture of one packed colour.
    explicit spTextureNative_Playstation2(uint32_t colour);
    // An empty texture of that size and depth (4, 8, 16, 24 or 32).
    spTextureNative_Playstation2(int width, int height, int depth);
    // Unloads.
    ~spTextureNative_Playstation2() override;

    int GetWidth() const override { return m_loaded ? m_converterData.m_width : 0; }
    int GetHeight() const override { return m_loaded ? m_converterData.m_height : 0; }
    // Bytes of GS memory the blocks take.
    int GetMemorySize() const override;
    // The load chain; a texture no file loads stays unloaded, without a message.
    void Load() override;
    // Tells the device, frees the blocks and their DMA memory.
    void Unload() override;
    int GetPaletteCount() const override { return m_converterData.m_paletteCount; }
    // Grows the palettes of an indexed texture, each new one a copy of the active palette.
    void SetPaletteCount(int count) override;
    int GetActivePalette() const override { return m_activePalette; }
    void SetActivePalette(int index) override;
    // The active palette in packed colours (alpha 0..255); stored in GS order and alpha range.
    void SetPaletteEntryArray(const uint32_t* entries) override;
    void GetPaletteEntryArray(uint32_t* entries) const override;
    // Mip levels are never fetched back; does nothing.
    virtual void Download(int level);

    // Makes palettes 0, 1 and 2 carry the red, green and blue of palette 0 as alpha over white; once.
    void CreateRGBInAlphaCLUTSet();
    // The data of an image data block (palette i is block i).
    uint32_t* PaletteImageData(int index) const;
    // Sends a palette's words again to its place in GS memory after they were rewritten, copied into
    // the display list so that later rewrites in the same frame do not reach it. Nothing while the
    // palette is not in GS memory: its next upload carries the words.
    void ResendPalette(int palette) const;
    int ImageDataCount() const { return m_converterData.m_imageDataCount; }
    // Appends every block to the list (as many as it holds).
    void ImageDataListAll(spTextureNative_Playstation2_ImageDataList& list) const;
    // GS block address of a palette's slot; 0 for a texture that is not indexed.
    int PaletteGSMemAddr(int palette) const;
    // Format the GS reads the first image level as (its render format, or the format of the top bits
    // it lies in).
    int GSRenderFormat() const;
    int MipMapGSMemWidth(int level) const;
    // GS block address of a level: its block's slot plus the level offset.
    int MipMapGSMemAddr(int level) const;
    // Every resident block leaves GS memory and frees its slot.
    void Delete();
    // Every resident block leaves GS memory; the slots are left as they are (the region frees them).
    void Flush();
    // Bytes of DMA tags QueueTextureDMA writes for every block.
    int GetDMASize() const;

    // Converts a decoded image at depth 4, 8 or 32 into the converter data and the blocks.
    void ConvertImageFile(spxImageFileFormat& reader, int depth);

    const spPS2ConverterData& GetConverterData() const { return m_converterData; }
    spPS2ConverterData& GetConverterData() { return m_converterData; }
    bool IsDetail() const { return m_detail; }

    // Bytes of the packet QueueTextureFlush writes.
    static int GetTextureFlushSize() { return 48; }
    // A TEXFLUSH packet; last ends the chain (a ret tag). Returns the advanced write pointer.
    static uint32_t* QueueTextureFlush(uint32_t* write, bool last);
    // The upload of one block to the GS block address, in the block's transfer format or, when one is
    // given, in that one; the data is referenced where it lies, or copied after the tags. Returns the
    // advanced write pointer.
    static uint32_t* QueueTextureDMA(uint32_t* write, const spTextureNative_Playstation2_ImageData* imageData,
                                     int gsAddress, int transferFormat = -1, bool copyData = false);
    // Rows of a block one upload packet carries.
    static int RowsPerPacket(const spTextureNative_Playstation2_ImageData& imageData);

    // DMA memory for image data: from the render device while it is there, else from the heap in
    // the same layout. Words are rounded up to whole quadwords.
    static uint32_t* AllocDMAMemWords(int words);
    static void FreeDMAMem(uint32_t* block);
    // A new image data block (statistics from the device link).
    static spTextureNative_Playstation2_ImageData* NewImageData();
    // A cleared palette block of 16 (depth 4) or 256 words, shaped for the GS look-up table upload.
    static spTextureNative_Playstation2_ImageData* NewPaletteBlock(int depth);

    // Set by the render device while it exists (the device's g_spPS2TextureNotify).
    static spTextureNative_Playstation2_Notify*& ms_notify;

private:
    // The ".btf" picture; false with the fault ("missing or unreadable", "damaged") otherwise.
    bool LoadPublisher(const char*& fault);
    // The formats after the ".btf" picture, in order, the first that loads kept; name is the working
    // name of nameBytes bytes (fits: the texture's name fitted it).
    void LoadOtherFormats(char* name, int nameBytes, bool fits);
    bool LoadPhotoshop();
    bool LoadBitmap();
    // False when the chain ends without a texture.
    bool LoadPowerVR(const char* fileName);
    void CreateBitmap(int width, int height, int depth);
    void SetSizes(int width, int height);
    void StoreMemorySize() { m_memorySize = GetMemorySize(); }
    void SetPixelFormatOf(int gsFormat);

    spPS2ConverterData m_converterData;
    bool m_detail = false;
    bool m_faultReported = false;
    int m_memorySize = 0;
    int m_activePalette = 0;
};

// The pixel format the renderer sees for a GS format (2, 1, and 0, 19, 20); any other format leaves
// it unchanged.
void ConvertPixelFormat(int gsFormat, spPixelFormat& pixelFormat);

// Switches of the conversion: the pre-arranged 4- and 8-bit layouts, and main-memory copies of
// created bitmaps.
extern bool g_disableTextureUploadOptimisation;
extern bool g_spPS2_enableTextureSystemMemoryAllocation;
