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
