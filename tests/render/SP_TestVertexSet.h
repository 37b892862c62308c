/*
 * Backs the spVertexSet locking interface with std::vector storage, so geometry code can run
 * against a TestRenderDevice. The constructor sizes the arrays for the requested attributes, and a
 * lock call hands out an iterator that points straight into one of them, so writes through it
 * change the set at once. UseMemoryVertexSets plugs a make and a drop function into a device: a
 * made set starts with one reference, and the drop deletes it once that count runs out. A static
 * count follows construction and destruction, which lets tests detect leaks.
 */
#pragma once
// A vertex set kept in plain arrays, one per attribute the set was made with, for devices of tests,
// fuzz targets and benchmarks: UseMemoryVertexSets makes the recording device give them.

#include "tests/render/SP_TestRenderDevice.h"

#include "render/scene/SP_VertexSet.h"

#include <vector>

namespace spTest
{

class MemoryVertexSet : public spVertexSet
{
public:
    // Attributes outside this mask get no array, and IsAttributeSupported answers false for them
    // whatever the caller asked for.
    static constexpr uint32_t c_arrays =
        Position | Normal | DirectNormals | Color | TextureCoords | Intensity;

    // The stage field of the attributes holds the number of stages minus one: a field of 0 gives
    // one stage, a field of 2 gives three.
    MemoryVertexSet(int count, uint32_t attributes)
        : spVertexSet(count, attributes, nullptr), m_stored(attributes & c_arrays),
          m_stages(static_cast<int>((attributes & TextureStageMask) >> TextureStageShift) + 1)
    {
        ++s_live;
        // A negative count would turn into a huge size_t, so it becomes zero and the arrays stay
        // empty.
        size_t n = count > 0 ? static_cast<size_t>(count) : 0;
        if ((m_stored & Position) != 0)
            m_positions.assign(n, mlVector3D(0.0f, 0.0f, 0.0f));
        // Both kinds of normal share one array, so asking for either or both allocates it once.
        if ((m_stored & (Normal | DirectNormals)) != 0)
            m_normals.assign(n, mlVector3D(0.0f, 0.0f, 0.0f));
        if ((m_stored & Color) != 0)
            m_colors.assign(n, spColor(0.0f, 0.0f, 0.0f, 0.0f));
        if ((m_stored & Intensity) != 0)
            m_intensities.assign(n, 0.0f);
        // Coordinates are grouped by vertex, with all stages of vertex 0 before those of vertex 1;
        // 4 vertices with 2 stages take 8 entries.
        if ((m_stored & TextureCoords) != 0)
            m_coords.assign(n * static_cast<size_t>(m_stages), mlVector2D(0.0f, 0.0f));
    }

    // One matching bit is enough, so a mask of several attributes passes when just one is stored.
    bool IsAttributeSupported(uint32_t attribute) const override { return (m_stored & attribute) != 0; }
    bool IsLocked() const override { return m_locked; }
    int GetVertexCount() const override { return m_vertexCount; }
    int GetWeightCount() const override { return 0; }
    int GetTextureStageCount() const override { return m_stages; }
    void LockPosition(AccessMode, int first, int, spVertexIterator<mlVector3D>& it) override
    {
        Lock(m_positions, first, 1, it);
    }
    void LockNormal(AccessMode, int first, int, spVertexIterator<mlVector3D>& it) override
    {
        Lock(m_normals, first, 1, it);
    }
    void LockColor(AccessMode, int first, int, spVertexIterator<spColor>& it) override
    {
        Lock(m_colors, first, 1, it);
    }
    void LockIntensity(AccessMode, int first, int, spVertexIterator<float>& it) override
    {
        Lock(m_intensities, first, 1, it);
    }
    void LockTextureCoords(AccessMode, int first, int, spVertexIterator<mlVector2D>& it) override
    {
        Lock(m_coords, first, m_stages, it);
    }
    void LockWeights(AccessMode, int, int, spVertexIterator<float>& it) override
    {
        // The set counts as locked even though the iterator comes back cleared, so callers pair
        // this with Unlock as for the other arrays.
        m_locked = true;
        it.Clear();
    }
    void Unlock() override { m_locked = false; }
    spVertexSet* Clone() const override
    {
        // The full attribute word goes in, so the copy gets the same arrays and stage count before
        // the contents are assigned. The lock state stays behind, and the caller owns the one
        // reference.
        auto* copy = new MemoryVertexSet(m_vertexCount, m_attributes);
        copy->m_positions = m_positions;
        copy->m_normals = m_normals;
        copy->m_colors = m_colors;
        copy->m_intensities = m_intensities;
        copy->m_coords = m_coords;
        copy->AddReference();
        return copy;
    }

    // Live sets, for tests that check nothing is left behind.
    static inline int s_live = 0;
    // An implicit copy would skip the increment of s_live while its destructor still counted down.
    MemoryVertexSet(const MemoryVertexSet&) = delete;
    ~MemoryVertexSet() override { --s_live; }

private:
    // Here first counts vertices, not elements, and must lie inside the set. With 2 stages, first
    // = 3 starts at element 6 and the stride spans two elements, so the iterator stays on the same
    // stage from vertex to vertex. An attribute without storage yields a cleared iterator.
    template <typename T>
    void Lock(std::vector<T>& array, int first, int perVertex, spVertexIterator<T>& it)
    {
        m_locked = true;
        if (array.empty())
            it.Clear();
        else
            it = spVertexIterator<T>(&array[static_cast<size_t>(first) * static_cast<size_t>(perVertex)],
                                     static_cast<int>(sizeof(T)) * perVertex);
    }

    uint32_t m_stored;
    int m_stages;
    bool m_locked = false;
    std::vector<mlVector3D> m_positions;
    std::vector<mlVector3D> m_normals;
    std::vector<spColor> m_colors;
    std::vector<float> m_intensities;
    std::vector<mlVector2D> m_coords;
};

// A new set with the creation's reference.
inline spVertexSet* MakeMemoryVertexSet(int count, unsigned attributes)
{
    auto* set = new MemoryVertexSet(count, attributes);
    set->AddReference();
    return set;
}

// Drops the set's last reference.
inline void DropMemoryVertexSet(spVertexSet* set)
{
    if (set->RemoveReference() <= 0)
        delete set;
}

inline void UseMemoryVertexSets(TestRenderDevice& device)
{
    device.SetVertexSetMaker(&MakeMemoryVertexSet, &DropMemoryVertexSet);
}

} // namespace spTest
