#pragma once
// The rendering library's array of vertices: a position per vertex and, by attribute flags, a
// normal, a colour, an intensity and texture coordinates for up to four stages. The render device
// creates the concrete set and owns the storage; everything else reaches the vertices through locks
// that hand out iterators, and one Unlock ends them all.

#include "render/device/SP_SharedResource.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class hrSerialiser;
class mlTransform;
class spRenderDeviceBase;

// A pointer to the element of the first locked vertex and the stride in bytes to the next. Null
// when the array is absent. Texture coordinates: stage s of a vertex lies s pairs after its first.
template <typename T>
class spVertexIterator
{
public:
    spVertexIterator() = default;
    spVertexIterator(T* first, int stride) : m_pointer(first), m_stride(stride) {}

    bool IsValid() const { return m_pointer != nullptr; }
    // The element of locked vertex i.
    T& operator[](int i) const
    {
        return *reinterpret_cast<T*>(reinterpret_cast<char*>(m_pointer) +
                                     static_cast<intptr_t>(i) * m_stride);
    }
    void Clear()
    {
        m_pointer = nullptr;
        m_stride = 0;
    }

    T* m_pointer = nullptr;
    int m_stride = 0;
};

class spVertexSet : public spSharedResource<6>
{
public:
    enum Attribute : uint32_t
    {
        Position = 0x1,
        Normal = 0x4,
        Color = 0x8,
        TextureCoords = 0x40,
        Intensity = 0x4000,
        DirectNormals = 0x20000,
        // Texture stage count minus one (1 to 4 stages).
        TextureStageMask = 0xC0000,
        TextureStageShift = 18,
    };
    enum AccessMode : int
    {
        Read = 0,
        Write = 1,
        ReadWrite = 2,
    };

    // The attributes word holding the stage count (1 to 4).
    static constexpr uint32_t TextureStages(int count)
    {
        return static_cast<uint32_t>(count - 1) << TextureStageShift;
    }

    // Stores the count and the attributes; the device is not kept.
    spVertexSet(int count, uint32_t attributes, spRenderDeviceBase* device);
    ~spVertexSet() override = default;

    spVertexSet(const spVertexSet&) = delete;
    spVertexSet& operator=(const spVertexSet&) = delete;

    virtual bool IsAttributeSupported(uint32_t attribute) const = 0;
    virtual bool IsLocked() const = 0;
    virtual int GetVertexCount() const = 0;
    // 1 with Color, else 0.
    virtual int GetColorCount() const;
    virtual int GetWeightCount() const = 0;
    virtual int GetTextureStageCount() const = 0;
    // Locks vertices first..last (inclusive) of one array and fills the iterator (null when absent).
    virtual void LockPosition(AccessMode mode, int first, int last, spVertexIterator<mlVector3D>& it) = 0;
    virtual void LockNormal(AccessMode mode, int first, int last, spVertexIterator<mlVector3D>& it) = 0;
    virtual void LockColor(AccessMode mode, int first, int last, spVertexIterator<spColor>& it) = 0;
    // Leaves the iterator as the caller set it.
    virtual void LockColorGroup(AccessMode mode, int first, int last, spVertexIterator<spColor>& it);
    virtual void LockIntensity(AccessMode mode, int first, int last, spVertexIterator<float>& it) = 0;
    virtual void LockTextureCoords(AccessMode mode, int first, int last,
                                   spVertexIterator<mlVector2D>& it) = 0;
    // Eight weights per vertex.
    virtual void LockWeights(AccessMode mode, int first, int last, spVertexIterator<float>& it) = 0;
    virtual void Unlock() = 0;
    // Positions through TransformPoint, normals through TransformVector and normalised (zero stays zero).
    virtual void Transform(const mlTransform& transform);
    // Position (0, 0, 0, 0), normal (0, 0, 1), white, intensity 1, every stage (0, 0).
    virtual void InitialiseDefaultAttributes();
    // A new set of the same kind and contents, holding one reference for the caller.
    virtual spVertexSet* Clone() const = 0;
    // The version and the arrays (see spVertexSetSerialise for the block around them).
    virtual void Serialise(hrSerialiser& s);
    // Reports invalid positions, colours and normals, and normals that are not of unit length.
    virtual void Validate();

    // Drops one reference: at 0 the set is deleted; when only the creation's reference is left the
    // device's DeleteVertexSet drops that one too. Without a device the set is deleted there.
    void Release();
    // Sets or clears the bits; the storage is not changed.
    void SetAttribute(uint32_t flags, bool on)
    {
        m_attributes = on ? m_attributes | flags : m_attributes & ~flags;
    }
    uint32_t GetAttributes() const { return m_attributes; }
    bool HasAttribute(uint32_t flags) const { return (m_attributes & flags) != 0; }
    // The device singleton.
    static spRenderDeviceBase* GetRenderDevice();

protected:
    uint32_t m_attributes;
    int32_t m_vertexCount;
};

// While true, every set read from a scene file with Normal also gets DirectNormals.
extern bool g_spVertexSetUseDirectNormals;

// Reads the next "VertexSet" block into set (created through the device; null when the next block is
// another one) or writes the set (nothing for null). A count the data cannot hold, or a device that
// gives no set, fails the read with a bad stream and a null set.
void spVertexSetSerialise(spVertexSet** set, hrSerialiser& s);

// Iterators over position, normal, colour and texture coordinates of a whole set, locked in one mode.
class spVertexIteratorGroup
{
public:
    spVertexIteratorGroup(spVertexSet& set, spVertexSet::AccessMode mode);

    // Copies vertex source of the other group into vertex destination: the position always, and each
    // attribute this group has (zero normal, (0, 0) and white for those the source lacks).
    void CopyVertex(int destination, int source, const spVertexIteratorGroup& from);

    spVertexIterator<mlVector3D> m_position;
    spVertexIterator<mlVector3D> m_normal;
    spVertexIterator<spColor> m_color;
    spVertexIterator<mlVector2D> m_textureCoords;
    spVertexSet* m_set;
};

// A CPU copy of a set's positions, colours, normals and first-stage texture coordinates.
class spVertexAttributeArrayGroup
{
public:
    explicit spVertexAttributeArrayGroup(spVertexSet& set);
    ~spVertexAttributeArrayGroup();

    spVertexAttributeArrayGroup(const spVertexAttributeArrayGroup&) = delete;
    spVertexAttributeArrayGroup& operator=(const spVertexAttributeArrayGroup&) = delete;

    mlVector3D* m_positions;
    spColor* m_colors;
    mlVector3D* m_normals;
    mlVector2D* m_textureCoords;
    int32_t m_count;
};

// The largest distances at which two vertices count as equal, one per attribute.
class spVertexTolerances
{
public:
    // The global defaults.
    spVertexTolerances();
    // 1e18 for the first four, the largest float for bone weights.
    void SetAllToMaximum();

    float m_position;
    float m_normal;
    float m_textureCoordinate;
    float m_color;
    float m_boneWeight;
};

extern float g_defaultVertexTolerancesPosition;
extern float g_defaultVertexTolerancesNormal;
extern float g_defaultVertexTolerancesTextureCoordinate;
extern float g_defaultVertexTolerancesColor;
extern float g_defaultVertexTolerancesBoneWeight;

class spVertexSetUtility
{
public:
    // A new set (one reference, the caller's) of a's vertices followed by b's, with the attributes of
    // both; null when the device gives none.
    static spVertexSet* MergeVertexSets(spVertexSet& a, spVertexSet& b);
    // Snaps positions and normals to 0.005, texture coordinates and colours to 0.000001.
    static void QuantiseVertexSet(spVertexSet& set);
};

// value rounded to the nearest multiple of step, halves away from zero.
float Snap(float value, float step);
