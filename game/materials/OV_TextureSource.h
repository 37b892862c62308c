#pragma once
// The game's one place to get textures for effects and materials by name. Every name asked for is
// looked up in the texture archive once, in the folder of its storage, and kept with its result
// (null included); the ten common textures are fetched when the source is made.

#include "support/KSW_String.h"

#include <cstdint>
#include <vector>

class spTexture;

// The folder a texture name is looked up in.
enum ovTextureStorage : int32_t
{
    ovTextureStorage_Effects = 0,  // "/FXTxtr/"
    ovTextureStorage_Material = 1, // "/Material/Txtr/"
    ovTextureStorage_Root = 2,     // "/"
    ovTextureStorage_Count = 3,
};

// The common textures.
enum ovTexture : int32_t
{
    ovTexture_Swirl = 0,
    ovTexture_Particle = 1,
    ovTexture_LaserBurn = 2,
    ovTexture_Circles8 = 3,
    ovTexture_SubtleClouds = 4,
    ovTexture_GloopSplat128 = 5,
    ovTexture_GloopStrand = 6,
    ovTexture_GloopFootstep = 7,
    ovTexture_ShatteredGlass = 8,
    ovTexture_SmallFracture = 9,
    ovTexture_Count = 10,
};

struct ovTextureDefinition
{
    kswString m_name;
    ovTextureStorage m_storage;
};

// The name and storage of a common texture ("swirl", "particle", ... all in the effects folder); an
// empty name outside 0 to 9.
const ovTextureDefinition& ovGetCommonTextureDefinition(ovTexture texture);

// The folder of a storage, or null for a value outside the three.
const char* ovTextureStorageFolder(ovTextureStorage storage);

class ovTextureSource
{
public:
    static constexpr int32_t c_bucketCount = 32;
    static constexpr int32_t c_bucketReserve = 16;

    // Becomes the instance and fetches the common textures; a slot whose texture is missing or did
    // not load stays null.
    ovTextureSource();
    // Clears the instance. The textures stay with the texture archive.
    ~ovTextureSource();

    ovTextureSource(const ovTextureSource&) = delete;
    ovTextureSource& operator=(const ovTextureSource&) = delete;

    // The texture of the name in the storage's folder, looked up in the texture archive the first
    // time the name (compared without regard to case) is asked for with that storage; null when the
    // archive has none, and for a storage outside the three.
    spTexture* GetTexture(const kswString& name, ovTextureStorage storage = ovTextureStorage_Effects);
    // A common texture; null when it did not load, and outside 0 to 9.
    spTexture* GetTexture(ovTexture texture) const;

    // Nothing to report here.
    void TraceBreakdown() const {}

    // The bucket of a name: a sum over its first 8 characters as signed bytes, odd places shifted up
    // by 16, low 5 bits. A letter's case moves the sum by a multiple of 32, so names equal without
    // regard to case share a bucket.
    static int32_t Bucket(const kswString& name);
    // The names kept so far, every bucket together.
    int32_t GetRecordCount() const;

    // The texture source, or null.
    static ovTextureSource* GetInstance() { return s_instance; }

private:
    struct Record
    {
        ovTextureStorage m_storage;
        kswString m_name;
        spTexture* m_texture;
    };

    spTexture* m_commonTextures[ovTexture_Count] = {};
    std::vector<Record> m_buckets[c_bucketCount];

    static ovTextureSource* s_instance;
};

// "<width>x<height> " and then "Palettized", or the bit counts of alpha, red, green and blue.
kswString ovGetTextureFormatString(const spTexture& texture);
