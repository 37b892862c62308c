/*
 * Stores vertices in system memory as one vector per attribute and hands out strided iterators
 * straight into those vectors. The constructor sizes the vectors from the attribute flags, and an
 * empty vector then stands for an absent attribute in the locks, the support query and Clone.
 * Create and Release give the device a reference-counted way to make and drop such sets once the
 * maker is installed.
 */
#include "render/scene/ps2/SP_PS2VertexSet.h"

#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_PS2GeometrySet.h"

namespace
{

// A negative count becomes 0 here; cast directly to size_t it would turn into a huge size.
size_t Size(int count)
{
    return count > 0 ? static_cast<size_t>(count) : 0;
}

// The new set is returned with one reference already taken for the caller, which Release gives
// back.
spVertexSet* Create(int count, unsigned attributes, spRenderDeviceBase& device)
{
    auto* set = new spVertexSet_Playstation2(count, attributes, &device);
    set->AddReference();
    return set;
}

void Release(spVertexSet* set)
{
    if (set->RemoveReference() <= 0)
        delete set;
}

} // namespace

// The per-vertex size grows with each attribute present: position, normal, colour and two texture
// stages make 16 + 16 + 16 + 2 * 8 = 64 bytes.
spVertexSet_Playstation2::spVertexSet_Playstation2(int count, uint32_t attributes, spRenderDeviceBase* device)
    : spVertexSet(count, attributes, device)
{
    const size_t n = Size(count);
    if ((attributes & Position) != 0)
    {
        mlVector3D origin(0.0f, 0.0f, 0.0f);
        origin.w = 1.0f;
        m_positions.assign(n, origin);
        m_bytesPerVertex += 16;
    }
    // Both kinds of normal share one array, so a set with both flags still pays 16 bytes once.
    if ((attributes & (Normal | DirectNormals)) != 0)
    {
        m_normals.assign(n, mlVector3D(0.0f, 0.0f, 0.0f));
        m_bytesPerVertex += 16;
    }
    if ((attributes & Color) != 0)
    {
        m_colours.assign(n, spColorWhite);
        m_bytesPerVertex += 16;
    }
    if ((attributes & Intensity) != 0)
    {
        m_intensities.assign(n, 1.0f);
        m_bytesPerVertex += 4;
    }
    if ((attributes & TextureCoords) != 0)
    {
        const int stages = GetTextureStageCount();
        m_textureCoords.assign(n * static_cast<size_t>(stages), mlVector2D(0.0f, 0.0f));
        m_bytesPerVertex += 8 * stages;
    }
}

// Expects a single attribute bit; a combination of bits matches no case and gives false. A set
// made with no vertices supports nothing, since its arrays are empty.
bool spVertexSet_Playstation2::IsAttributeSupported(uint32_t attribute) const
{
    switch (attribute)
    {
    case Position:
        return !m_positions.empty();
    case Normal:
    case DirectNormals:
        // The flag is tested as well as the array, because the shared array alone cannot tell
        // which of the two kinds was asked for.
        return (m_attributes & attribute) != 0 && !m_normals.empty();
    case Color:
        return !m_colours.empty();
    case Intensity:
        return !m_intensities.empty();
    case TextureCoords:
        return !m_textureCoords.empty();
    default:
        return false;
    }
}

// The flag field holds the number of stages less one, so a field of 0 means one stage and 1 means
// two. A set without texture coordinates therefore still answers at least 1.
int spVertexSet_Playstation2::GetTextureStageCount() const
{
    return static_cast<int>((m_attributes & TextureStageMask) >> TextureStageShift) + 1;
}

// A negative first vertex counts as 0, and one past the end gives a null iterator. With two
// stages, first = 3 starts at index 6 and each step skips two pairs. The locked mark is a flag,
// not a count: it is set even for a null iterator, and one Unlock ends all locks.
template <typename T>
void spVertexSet_Playstation2::Lock(std::vector<T>& array, int first, int perVertex, spVertexIterator<T>& it)
{
    m_locked = true;
    const size_t index = static_cast<size_t>(first < 0 ? 0 : first) * static_cast<size_t>(perVertex);
    if (index >= array.size())
        it.Clear();
    else
        it = spVertexIterator<T>(&array[index], static_cast<int>(sizeof(T)) * perVertex);
}

void spVertexSet_Playstation2::LockPosition(AccessMode, int first, int, spVertexIterator<mlVector3D>& it)
{
    Lock(m_positions, first, 1, it);
}

void spVertexSet_Playstation2::LockNormal(AccessMode, int first, int, spVertexIterator<mlVector3D>& it)
{
    Lock(m_normals, first, 1, it);
}

void spVertexSet_Playstation2::LockColor(AccessMode, int first, int, spVertexIterator<spColor>& it)
{
    Lock(m_colours, first, 1, it);
}

void spVertexSet_Playstation2::LockIntensity(AccessMode, int first, int, spVertexIterator<float>& it)
{
    Lock(m_intensities, first, 1, it);
}

void spVertexSet_Playstation2::LockTextureCoords(AccessMode, int first, int, spVertexIterator<mlVector2D>& it)
{
    Lock(m_textureCoords, first, GetTextureStageCount(), it);
}

void spVertexSet_Playstation2::LockWeights(AccessMode, int, int, spVertexIterator<float>& it)
{
    m_locked = true;
    it.Clear();
}

// Reads its own arrays directly, so the source is not marked locked. With no vertices the new set
// is returned as made, without any locks.
spVertexSet* spVertexSet_Playstation2::Clone() const
{
    spRenderDeviceBase* device = GetRenderDevice();
    spVertexSet* copy = device != nullptr ? device->CreateVertexSet(m_vertexCount, m_attributes) : nullptr;
    if (copy == nullptr || m_vertexCount <= 0)
        return copy;
    // Through the copy's locks: the device may make sets of another kind.
    const int last = m_vertexCount - 1;
    spVertexIterator<mlVector3D> positions, normals;
    spVertexIterator<spColor> colours;
    spVertexIterator<float> intensities;
    spVertexIterator<mlVector2D> coords;
    copy->LockPosition(Write, 0, last, positions);
    copy->LockNormal(Write, 0, last, normals);
    copy->LockColor(Write, 0, last, colours);
    copy->LockIntensity(Write, 0, last, intensities);
    copy->LockTextureCoords(Write, 0, last, coords);
    const int stages = GetTextureStageCount();
    for (int i = 0; i < m_vertexCount; ++i)
    {
        const auto v = static_cast<size_t>(i);
        // Each attribute is copied only if both sides have it: the iterator tests the copy, the
        // vector tests this set.
        if (positions.IsValid() && !m_positions.empty())
            positions[i] = m_positions[v];
        if (normals.IsValid() && !m_normals.empty())
            normals[i] = m_normals[v];
        if (colours.IsValid() && !m_colours.empty())
            colours[i] = m_colours[v];
        if (intensities.IsValid() && !m_intensities.empty())
            intensities[i] = m_intensities[v];
        // Stages of one vertex lie side by side, so vertex 2, stage 1 of a two-stage set is read
        // from index 2 * 2 + 1 = 5.
        if (coords.IsValid() && !m_textureCoords.empty())
            for (int stage = 0; stage < stages; ++stage)
                (&coords[i])[stage] =
                    m_textureCoords[v * static_cast<size_t>(stages) + static_cast<size_t>(stage)];
    }
    copy->Unlock();
    return copy;
}

void spPS2InstallVertexSetMaker()
{
    spPS2VertexSetMaker maker;
    maker.create = &Create;
    maker.release = &Release;
    spPS2SetVertexSetMaker(maker);
}
