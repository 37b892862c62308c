#pragma once
// The procedural textures of an in-game run (textures drawn by sub-scenes). None are made yet: the
// archive only lives for the run.

class ovProceduralTextureArchive
{
public:
    ovProceduralTextureArchive() = default;
    ~ovProceduralTextureArchive() = default;
    ovProceduralTextureArchive(const ovProceduralTextureArchive&) = delete;
    ovProceduralTextureArchive& operator=(const ovProceduralTextureArchive&) = delete;
};

class spTexture;

// The queen's fire plasma, drawn by a sub-scene (not made yet).
class ovProceduralTexture_QueenFirePlasma;

// The texture of the render surface of the archive's procedural texture of class T; null when the
// archive has none of that class or it has no surface. The archive makes none yet.
template <typename T>
spTexture* ovProceduralTextureArchive_FindTexture()
{
    return nullptr;
}
