#pragma once
// The reduced render-state blocks of the effect classes that get theirs from one archive: each class
// registers its block count and two static operations; the archive sorts the classes by name, makes
// one array of all their blocks and hands each class its blocks, in order. A class keeps its blocks
// in static pointers, null until the archive exists and again after it goes.

#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_TextureSource.h"

#include <cstdint>
#include <vector>

class ovRenderStateBlockArchive
{
public:
    // Initialises the class's block of that index (0 to the class's count - 1) and keeps it.
    using InitialiseStateBlockFunction = void (*)(ovGenericInterfaceReduced_RenderStateBlock& block,
                                                  int index);
    // Forgets the class's blocks.
    using ReleaseStateBlocksFunction = void (*)();

    struct Entry
    {
        const char* m_className;
        int32_t m_blockCount;
        InitialiseStateBlockFunction m_initialiseStateBlock;
        ReleaseStateBlocksFunction m_releaseStateBlocks;
    };

    static constexpr size_t c_entryReserve = 32;

    // Becomes the instance, registers the classes, sorts them by name and initialises every block.
    // Made after the texture source, which the classes take their textures from.
    ovRenderStateBlockArchive();
    // Every class forgets its blocks; then the blocks go and the instance is cleared.
    ~ovRenderStateBlockArchive();

    ovRenderStateBlockArchive(const ovRenderStateBlockArchive&) = delete;
    ovRenderStateBlockArchive& operator=(const ovRenderStateBlockArchive&) = delete;

    // True when the first entry's class name sorts before the second's, byte by byte.
    static bool Sort(const Entry& a, const Entry& b);
    // Registers a class; before the blocks are made only.
    void AddEntry(const Entry& entry) { m_entries.push_back(entry); }

    int32_t GetBlockCount() const { return m_blockCount; }
    const ovGenericInterfaceReduced_RenderStateBlock& GetBlock(int32_t index) const
    {
        return m_blocks[index];
    }
    int32_t GetEntryCount() const { return static_cast<int32_t>(m_entries.size()); }
    const Entry& GetEntry(int32_t index) const { return m_entries[static_cast<size_t>(index)]; }

    // The archive, or null.
    static ovRenderStateBlockArchive* GetInstance() { return s_instance; }

    // For the classes' InitialiseStateBlock: the block with the default material and bilinear
    // filtering.
    static void InitialiseBlock(ovGenericInterfaceReduced_RenderStateBlock& block, spTexture* texture,
                                spPixelBlendMode pixelBlendMode, bool depthTest, bool depthWrite,
                                spTextureBlendMode textureBlendMode = spTextureBlendMode_Modulate);
    // The texture of the name from the texture source's effects folder; null without a texture
    // source.
    static spTexture* GetEffectTexture(const char* name);
    // A common texture of the texture source; null without one.
    static spTexture* GetCommonTexture(ovTexture texture);

private:
    ovGenericInterfaceReduced_RenderStateBlock* m_blocks = nullptr; // owned
    int32_t m_blockCount = 0;
    std::vector<Entry> m_entries;

    static ovRenderStateBlockArchive* s_instance;
};

// Registers class T, whose static InitialiseStateBlock and ReleaseStateBlocks serve its blocks.
template <typename T>
void ovRenderStateBlockArchive_InitialiseClass(ovRenderStateBlockArchive& archive, const char* className,
                                               int32_t blockCount)
{
    archive.AddEntry({className, blockCount, &T::InitialiseStateBlock, &T::ReleaseStateBlocks});
}

// Defines the block pointer and the two static operations of a class with one archive block: the
// block keeps the texture (an expression, evaluated when the archive is made), the blend mode and the
// depth flags.
#define OV_DEFINE_ARCHIVE_STATE_BLOCK(Class, Pointer, Texture, PixelBlendMode, DepthTest, DepthWrite,        \
                                      TextureBlendMode)                                                      \
    ovGenericInterfaceReduced_RenderStateBlock* Class::Pointer = nullptr;                                    \
    void Class::InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int)                 \
    {                                                                                                        \
        ovRenderStateBlockArchive::InitialiseBlock(block, Texture, PixelBlendMode, DepthTest, DepthWrite,    \
                                                   TextureBlendMode);                                        \
        Pointer = &block;                                                                                    \
    }                                                                                                        \
    void Class::ReleaseStateBlocks()                                                                         \
    {                                                                                                        \
        Pointer = nullptr;                                                                                   \
    }
