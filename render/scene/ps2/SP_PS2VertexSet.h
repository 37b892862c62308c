#pragma once
// The console's vertex set: one array per attribute the set was made with, positions, normals and
// colours a quadword per vertex, intensities a float, texture coordinates a pair per stage with the
// stages of one vertex adjacent. The console device makes them through the maker installed by
// spPS2InstallVertexSetMaker.

#include "render/scene/SP_VertexSet.h"

#include <vector>

class spVertexSet_Playstation2 : public spVertexSet
{
public:
    // Positions (0, 0, 0, 1), colours white, intensities 1, texture coordinates and normals zero.
    spVertexSet_Playstation2(int count, uint32_t attributes, spRenderDeviceBase* device);
    ~spVertexSet_Playstation2() override = default;

    bool IsAttributeSupported(uint32_t attribute) const override;
    bool IsLocked() const override { return m_locked; }
    int GetVertexCount() const override { return m_vertexCount; }
    // This platform keeps no weights.
    int GetWeightCount() const override { return 0; }
    int GetTextureStageCount() const override;
    // Each lock points the iterator at the first vertex's element (the last vertex plays no part),
    // null when the array is absent, and marks the set locked.
    void LockPosition(AccessMode mode, int first, int last, spVertexIterator<mlVector3D>& it) override;
    void LockNormal(AccessMode mode, int first, int last, spVertexIterator<mlVector3D>& it) override;
    void LockColor(AccessMode mode, int first, int last, spVertexIterator<spColor>& it) override;
    void LockIntensity(AccessMode mode, int first, int last, spVertexIterator<float>& it) override;
    // Steps whole vertices: all stages of one vertex.
    void LockTextureCoords(AccessMode mode, int first, int last, spVertexIterator<mlVector2D>& it) override;
    // Always a null iterator.
    void LockWeights(AccessMode mode, int first, int last, spVertexIterator<float>& it) override;
    void Unlock() override { m_locked = false; }
    // A set of the same count and flags made through the device, every array copied; null when the
    // device gives none.
    spVertexSet* Clone() const override;

    // 16 per position, normal and colour, 4 per intensity, 8 per texture stage.
    int32_t GetBytesPerVertex() const { return m_bytesPerVertex; }

private:
    template <typename T>
    void Lock(std::vector<T>& array, int first, int perVertex, spVertexIterator<T>& it);

    std::vector<mlVector3D> m_positions; // w = 1
    std::vector<mlVector3D> m_normals;
    std::vector<mlVector2D> m_textureCoords;
    std::vector<spColor> m_colours;
    std::vector<float> m_intensities;
    int32_t m_bytesPerVertex = 0;
    bool m_locked = false;
};

// Makes the console device's CreateVertexSet give spVertexSet_Playstation2 sets and its
// DeleteVertexSet release them.
void spPS2InstallVertexSetMaker();
