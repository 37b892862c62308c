// Mesh surface in a scene file (class "Mesh"), before the base node record:
//
//   "elementCount" int | "ExtendedInfo" { "Version" int (1) | "attributes" unsigned } |
//   "VertexSet" block (optional) | "ElementArray" { "Element0" { element } ... }
//
// Element (version 4; older data accepted):
//   "Version" int | version 2: "Texture\t" string | below 3: "Material" block |
//   "GeometrySet" block (optional) | "MeshFaceSet" block (optional) |
//   from 3: "SurfaceProperties" block (optional) | from 4: "attributes" unsigned

#include "render/scene/SP_MeshSurface.h"

#include "render/device/SP_GeometrySetReader.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_SerialiseVersion.h"
#include "render/device/SP_TextureLink.h"
#include "render/device/SP_Validation.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_SceneSerialise.h"
#include "render/scene/SP_SceneValidationInfo.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "render/scene/SP_VertexSet.h"

#include "files/HR_Serialiser.h"
#include "support/KSW_Trace.h"
#include "support/ML_Transform.h"

#include <cstdio>
#include <utility>

// Holds a mesh as one vertex set used by a list of elements, each with its own faces, surface
// properties and optional device geometry, and reads, writes, draws, copies and merges such
// meshes. Reading fills the vertex set first, then the elements, and checks the face indices
// against the vertices last; a failure in these steps leaves the surface empty and the stream bad.
// Drawing hands each element's state and geometry set to the device, and a behaviour object can
// stop the loop. Vertex sets and geometry sets are reference counted and can be shared, while face
// sets and surface properties are deleted with their element and duplicated when it is copied.
spMeshElement* g_spindleInternal_currentOptimisationMeshElement = nullptr;
int g_spindleInternal_currentOptimisationMeshElementIndex = 0;
// Fallback for surfaces that have no behaviour of their own; while it is set, Render() does not
// take the compiled path.
spMeshElementBehaviour* spMeshElementBehaviour::s_defaultBehaviour = nullptr;

namespace
{

constexpr int c_elementVersion = 4;
constexpr int c_extendedInfoVersion = 1;
// Largest element count a scene file may give, and the fewest bytes one element takes.
constexpr int c_maxElementCount = 1 << 16;
constexpr int c_minElementBytes = 16;

// Bits under the run-time mask keep their current value and bits under the file mask come from the
// stream; a bit in neither mask ends up zero.
uint32_t MergeFileAttributes(uint32_t current, uint32_t stored)
{
    return (current & c_spMeshRunTimeAttributes) | (stored & c_spMeshFileAttributes);
}

// Only reports and marks the stream bad. The caller still has to clear whatever it has read so
// far.
void FailRead(hrSerialiser& s, const char* why)
{
    kswTraceOutput("spMeshSurface::SerialiseData() -- %s: the mesh is not read\n", why);
    s.SetGood(false);
}

// Whether the stream has room for count elements.
bool ElementCountFits(hrSerialiser& s, int count)
{
    // The count comes straight from the file, so it is bounded before anything is allocated from
    // it. With 100 bytes left, 6 elements pass (96 bytes) and 7 fail (112 bytes).
    if (count < 0 || count > c_maxElementCount)
        return false;
    // A negative size counts as unknown length, and then only the fixed maximum limits the count.
    int size = s.GetStream()->Size();
    return size < 0 ||
           static_cast<int64_t>(count) * c_minElementBytes <= static_cast<int64_t>(size) - s.Tell();
}

} // namespace

// spMeshElement

spMeshElement::spMeshElement() : spMeshElement(spMaterialDefault, nullptr) {}

// A newly built element always has surface properties, with the texture in slot 0. They can become
// null later, when a read finds no block for them, so other code tests the pointer.
spMeshElement::spMeshElement(const spMaterial& material, spTexture* texture)
    : m_surfaceProperties(new spSurfaceProperties)
{
    m_surfaceProperties->SetTexture(0, texture);
    m_surfaceProperties->SetMaterial(material);
}

// Face set and surface properties are duplicated, while the geometry set is shared and gains a
// reference. The state block is not copied, because SetStateBlock() deletes the block an element
// holds and two owners would delete it twice.
spMeshElement::spMeshElement(const spMeshElement& other)
    : m_faceSet(other.m_faceSet != nullptr ? new spFaceSet(*other.m_faceSet) : nullptr),
      m_surfaceProperties(other.m_surfaceProperties != nullptr
                              ? new spSurfaceProperties(*other.m_surfaceProperties)
                              : nullptr),
      m_geometrySet(other.m_geometrySet), m_attributes(other.m_attributes)
{
    if (m_geometrySet != nullptr)
        m_geometrySet->AddReference();
}

// Takes over all pointers without touching reference counts and leaves the source empty, so its
// destructor releases nothing. Being noexcept matters: otherwise a growing vector would copy the
// elements instead, and copies lose their state block.
spMeshElement::spMeshElement(spMeshElement&& other) noexcept
    : m_faceSet(std::exchange(other.m_faceSet, nullptr)),
      m_surfaceProperties(std::exchange(other.m_surfaceProperties, nullptr)),
      m_geometrySet(std::exchange(other.m_geometrySet, nullptr)),
      m_stateBlock(std::exchange(other.m_stateBlock, nullptr)), m_attributes(other.m_attributes)
{
}

spMeshElement& spMeshElement::operator=(const spMeshElement& other)
{
    if (this == &other)
        return *this;
    // The new reference is taken before the old one is released, so a geometry set that both
    // elements share cannot reach zero in between.
    if (other.m_geometrySet != nullptr)
        other.m_geometrySet->AddReference();
    if (m_geometrySet != nullptr)
        m_geometrySet->Release();
    m_geometrySet = other.m_geometrySet;
    // The old block describes the state being replaced, and the source's block is not taken over,
    // so the element ends without one.
    SetStateBlock(nullptr);
    delete m_faceSet;
    m_faceSet = other.m_faceSet != nullptr ? new spFaceSet(*other.m_faceSet) : nullptr;
    delete m_surfaceProperties;
    m_surfaceProperties =
        other.m_surfaceProperties != nullptr ? new spSurfaceProperties(*other.m_surfaceProperties) : nullptr;
    m_attributes = other.m_attributes;
    return *this;
}

spMeshElement& spMeshElement::operator=(spMeshElement&& other) noexcept
{
    // Without this test Drop() would destroy the very members that are about to be moved.
    if (this == &other)
        return *this;
    Drop();
    m_faceSet = std::exchange(other.m_faceSet, nullptr);
    m_surfaceProperties = std::exchange(other.m_surfaceProperties, nullptr);
    m_geometrySet = std::exchange(other.m_geometrySet, nullptr);
    m_stateBlock = std::exchange(other.m_stateBlock, nullptr);
    m_attributes = other.m_attributes;
    return *this;
}

spMeshElement::~spMeshElement()
{
    // The device's geometry-set builder reads the element last optimised: never a deleted one.
    if (g_spindleInternal_currentOptimisationMeshElement == this)
        g_spindleInternal_currentOptimisationMeshElement = nullptr;
    Drop();
}

// Gives up everything the element holds and nulls each pointer, so the object can be refilled by
// move assignment or dropped again without a double delete.
void spMeshElement::Drop()
{
    delete m_surfaceProperties;
    m_surfaceProperties = nullptr;
    delete m_faceSet;
    m_faceSet = nullptr;
    if (m_geometrySet != nullptr)
        m_geometrySet->Release();
    m_geometrySet = nullptr;
    SetStateBlock(nullptr);
}

// Takes a reference of its own, so the caller keeps the one it had. Adding before releasing makes
// it harmless to pass the set already held.
void spMeshElement::SetGeometrySet(spGeometrySet* set)
{
    if (set != nullptr)
        set->AddReference();
    if (m_geometrySet != nullptr)
        m_geometrySet->Release();
    m_geometrySet = set;
}

// The element owns its block: a different one replaces it and the old one is deleted through the
// device. Passing the same block again changes nothing, and null just drops the current one.
void spMeshElement::SetStateBlock(void* block)
{
    if (m_stateBlock != nullptr && m_stateBlock != block)
        if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
            device->DeleteStateBlock(m_stateBlock);
    m_stateBlock = block;
}

// Without a geometry set the result is the reset description, so callers need no null check of
// their own.
spGeometryDescription spMeshElement::GetDescription() const
{
    spGeometryDescription description;
    spGeometryDescriptionReset(description);
    if (m_geometrySet != nullptr)
        m_geometrySet->GetDescription(description);
    return description;
}

// Reads or writes one element through the same sequence of steps, so the order here is the file
// order. Optional blocks are recognised on reading by peeking at the next block type, and are
// written only when the object exists.
void spMeshElement::Serialise(hrSerialiser& s)
{
    bool reading = s.Input();
    int version = spSerialiseVersion(s, c_elementVersion, spVersionCompatibility_AtMost);
    // An unusable version leaves the element as it was, since nothing after it can be interpreted.
    if (reading && !s.Good())
        return;

    if (version == 2)
    {
        kswString name = spTextureLink::NameOf(
            m_surfaceProperties != nullptr ? m_surfaceProperties->GetTexture(0) : nullptr);
        s.TextFormatting("Texture\t");
        s.StringData(name);
        s.TextNewLine();
        if (reading && m_surfaceProperties != nullptr)
        {
            // The global switch is off only for this one assignment and then gets its former value
            // back. The pixel blend is settled at the end of the function, once material and
            // attributes are known as well.
            bool automatic = g_autoSurfaceBlend;
            g_autoSurfaceBlend = false;
            m_surfaceProperties->SetTexture(0, name.empty() ? nullptr : spTextureLink::Find(name.c_str()));
            g_autoSurfaceBlend = automatic;
        }
    }
    if (version < 3)
    {
        // The material must be consumed even when there are no surface properties to hold it, or
        // the following blocks would be read from the wrong place. The scratch copy absorbs it.
        spMaterial scratch = spMaterialDefault;
        spSerialise(s, m_surfaceProperties != nullptr ? m_surfaceProperties->GetMaterial() : scratch);
    }

    if (reading)
    {
        if (s.PeekBlockType() == "GeometrySet")
        {
            if (m_geometrySet != nullptr)
                m_geometrySet->Release();
            // The reader's reference is the element's.
            m_geometrySet = spInternal_CreateGeometrySetFromSerialiser(s);
        }
    }
    else if (m_geometrySet != nullptr)
        m_geometrySet->Serialise(s);

    if (reading)
    {
        // The old faces go before the peek, so data without a face set block leaves the element
        // with none. A new set starts as a triangle list and its own Serialise() then reads the
        // block.
        delete m_faceSet;
        m_faceSet = nullptr;
        if (s.PeekBlockType() == "MeshFaceSet")
            m_faceSet = new spFaceSet(spFaceSet::TriangleList);
    }
    if (m_faceSet != nullptr)
        m_faceSet->Serialise(s);

    if (version >= 3)
    {
        // Data from version 3 on replaces the surface properties altogether, and a missing block
        // leaves them null. Older data keeps the existing object, which the texture and material
        // steps above have filled.
        if (reading)
        {
            delete m_surfaceProperties;
            m_surfaceProperties = nullptr;
            if (s.PeekBlockType() == "SurfaceProperties")
                m_surfaceProperties = new spSurfaceProperties;
        }
        if (m_surfaceProperties != nullptr)
            m_surfaceProperties->Serialise(s);
    }

    if (version >= 4)
    {
        // Only the file bits are written. On reading, the merge keeps the run-time bits the
        // element already has.
        unsigned stored = m_attributes & c_spMeshFileAttributes;
        spSerialiseUnsignedInt(s, stored, "attributes");
        if (reading)
            m_attributes = MergeFileAttributes(m_attributes, stored);
    }

    // Derives the pixel blend anew from texture and material unless the element asks to keep its
    // own. This has to come last, because the attribute that decides it and both inputs are read
    // above.
    if (reading && (m_attributes & spMeshElementAttribute_KeepPixelBlend) == 0 &&
        m_surfaceProperties != nullptr)
        m_surfaceProperties->GetRenderStateGroup().SetPixelBlend(spRenderStateManager::GetDefaultPixelBlend(
            m_surfaceProperties->GetTexture(0), &m_surfaceProperties->GetMaterial()));
}

// spMeshElementBehaviour

bool spMeshElementBehaviour::Optimise(spMeshSurface*, spMeshElement*, spSceneOptimiserInfo&)
{
    return true;
}

// True lets the surface draw the element. An override that returns false ends the surface's
// Render(), so the elements after this one are not drawn either.
bool spMeshElementBehaviour::Render(spMeshSurface*, spMeshElement*, int)
{
    return true;
}

// Null means that the behaviour is not carried over: CloneData() then leaves the copy without this
// one.
spMeshElementBehaviour* spMeshElementBehaviour::Clone() const
{
    return nullptr;
}

// spMeshSurface

spMeshSurface::spMeshSurface()
{
    Initialise(nullptr, 0);
}

spMeshSurface::spMeshSurface(spVertexSet* vertexSet, spFaceSet* faceSet)
{
    Initialise(vertexSet, 1);
    m_elements.emplace_back(spMaterialDefault, nullptr);
    m_elements.back().SetFaceSet(faceSet);
    m_elementCount = 1;
}

// The faceSets array must have count entries. The materials and textures arrays may each be null,
// which gives every element the default material or no texture.
spMeshSurface::spMeshSurface(spVertexSet* vertexSet, spFaceSet** faceSets, const spMaterial* materials,
                             spTexture** textures, int count)
{
    Initialise(vertexSet, count);
    for (int i = 0; i < count; ++i)
    {
        m_elements.emplace_back(materials != nullptr ? materials[i] : spMaterialDefault,
                                textures != nullptr ? textures[i] : nullptr);
        m_elements.back().SetFaceSet(faceSets[i]);
    }
    m_elementCount = count;
}

// Shared by the constructors. It takes a reference on the vertex set and only reserves room for
// the elements; the caller adds them and sets m_elementCount. The Mesh attribute set here is what
// DynamicCastToMeshSurface() relies on.
void spMeshSurface::Initialise(spVertexSet* vertexSet, int count)
{
    m_meshAttributes = 0;
    SetAttribute(uint32_t{spSceneNodeAttribute_Mesh} | spSceneNodeAttribute_Visible, true);
    m_vertexSet = vertexSet;
    if (m_vertexSet != nullptr)
        m_vertexSet->AddReference();
    m_elements.reserve(count > 0 ? static_cast<size_t>(count) : 0);
}

spMeshSurface::~spMeshSurface()
{
    // The surface owns its behaviour. A caller that wants to keep the object must take it with
    // DetachElementBehaviour() first.
    delete m_elementBehaviour;
    m_meshAttributes &= ~spMeshSurfaceAttribute_KeepVertexSet;
    Clear();
}

// Resets the vector and m_elementCount together; the count mirrors the vector's size and loops
// here index by it.
void spMeshSurface::Clear()
{
    if (m_vertexSet != nullptr)
        m_vertexSet->Release();
    m_vertexSet = nullptr;
    m_elements.clear();
    m_elementCount = 0;
}

// Returns the index of the new element. Adding can move the whole array, so pointers and
// references to elements obtained earlier must not be used afterwards.
int spMeshSurface::CreateElement(spFaceSet* faceSet, const spMaterial& material, spTexture* texture)
{
    m_elements.emplace_back(material, texture);
    m_elements.back().SetFaceSet(faceSet);
    m_elementCount = static_cast<int32_t>(m_elements.size());
    return m_elementCount - 1;
}

void spMeshSurface::DeleteElement(int index)
{
    if (index < 0 || index >= m_elementCount)
        return;
    // Later elements move down one place: after deleting index 1 of 4, the former 2 and 3 are 1
    // and 2, and indices held elsewhere have to follow.
    m_elements.erase(m_elements.begin() + index);
    m_elementCount = static_cast<int32_t>(m_elements.size());
}

void spMeshSurface::SetVertexSet(spVertexSet* vertexSet)
{
    // Adding first keeps the set alive when the surface is given the one it already holds.
    if (vertexSet != nullptr)
        vertexSet->AddReference();
    if (m_vertexSet != nullptr)
        m_vertexSet->Release();
    m_vertexSet = vertexSet;
}

spMeshElementBehaviour* spMeshSurface::DetachElementBehaviour()
{
    // Ownership passes to the caller, and the destructor then finds null and deletes nothing.
    return std::exchange(m_elementBehaviour, nullptr);
}

// A plain surface has no data per vertex beyond the vertex set. A derived class that does, such as
// spMeshEnvelope with its weights, overrides this and the comparison below.
void spMeshSurface::RemapExtendedVertexData(const int*, int) {}

bool spMeshSurface::IsExtendedVertexDataEqual(int, int, const spVertexTolerances&)
{
    // With no extended data there is nothing in which two vertices could differ.
    return true;
}

void spInternal_ApplyMeshElementRenderState(spRenderDeviceBase& device, const spMeshElement& element)
{
    // A state block stands for the complete state, so texture, render states and material are not
    // set one by one.
    if (element.GetStateBlock() != nullptr)
    {
        device.SetStateBlock(element.GetStateBlock());
        return;
    }
    const spSurfaceProperties* properties = element.GetSurfaceProperties();
    // Without properties the device keeps whatever state the previous draw left.
    if (properties == nullptr)
        return;
    device.SetTexture(0, properties->GetTexture(0));
    spRenderStateManager::ApplyStateGroup(properties->GetRenderStateGroup());
    device.SetMaterial(properties->GetMaterial());
}

void spMeshSurface::Render()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    // The surface's own behaviour takes precedence over the shared default.
    spMeshElementBehaviour* behaviour =
        m_elementBehaviour != nullptr ? m_elementBehaviour : spMeshElementBehaviour::s_defaultBehaviour;
    // The first element decides for the whole mesh whether the compiled path is taken. A behaviour
    // rules it out, because that loop never consults one.
    if (behaviour == nullptr && m_elementCount > 0 && m_elements[0].GetStateBlock() != nullptr)
    {
        // The compiled path: a state block and a geometry set per element.
        for (spMeshElement& element : m_elements)
        {
            device->SetStateBlock(element.GetStateBlock());
            if (element.GetGeometrySet() != nullptr)
                device->RenderGeometrySet(*element.GetGeometrySet(), nullptr);
        }
        return;
    }
    for (int i = 0; i < m_elementCount; ++i)
    {
        spMeshElement& element = m_elements[static_cast<size_t>(i)];
        // The behaviour runs before the state is applied and the element is drawn, so it can still
        // alter the element.
        if (behaviour != nullptr && !behaviour->Render(this, &element, i))
            return;
        spInternal_ApplyMeshElementRenderState(*device, element);
        // An element that was never compiled has no geometry for the device.
        if (element.GetGeometrySet() != nullptr)
            device->RenderGeometrySet(*element.GetGeometrySet(), nullptr);
    }
}

// Sums the face set figures over the elements. All six pointers are written without a test and
// must be valid; in order they receive triangles, groups, indices, the element count, the plusTwo
// sum and the version.
void spMeshSurface::GenerateStats(int* a, int* b, int* c, int* d, int* e, int* f)
{
    int triangles = 0;
    int groups = 0;
    int indices = 0;
    int plusTwo = 0;
    int version = 0;
    for (const spMeshElement& element : m_elements)
    {
        if (element.GetFaceSet() == nullptr)
            continue;
        int t = 0, i = 0, g = 0, v = 0, p = 0;
        // The face set reports indices before groups, while this function returns groups before
        // indices.
        element.GetFaceSet()->GenerateStats(&t, &i, &g, &v, &p);
        triangles += t;
        groups += g;
        indices += i;
        plusTwo += p;
        // Not a sum: the value of the last element with a face set stands, or 0 if there is none.
        version = v;
    }
    *a = triangles;
    *b = groups;
    *c = indices;
    *d = m_elementCount;
    *e = plusTwo;
    *f = version;
}

void spMeshSurface::TransformCoordinates(const mlTransform& transform)
{
    if (m_vertexSet != nullptr)
    {
        // A set used by one surface has two references, its creation's and the surface's. A third
        // means that another holder shares it, for instance a clone made without copying vertices,
        // so this surface moves to its own copy first and the other keeps its coordinates.
        if (m_vertexSet->GetReferenceCount() >= 3)
        {
            spVertexSet* copy = m_vertexSet->Clone();
            // The clone keeps its creation's reference beside this surface's, as a read set does.
            if (copy != nullptr)
                SetVertexSet(copy);
        }
        if (m_vertexSet->IsLocked())
            m_vertexSet->Unlock();
        m_vertexSet->Transform(transform);
    }
    spSceneNode::TransformCoordinates(transform);
}

void spMeshSurface::Validate(spSceneValidationInfo& info)
{
    // Each check runs only if its flag is set in the info; the base node's validation follows in
    // either case.
    if ((info.m_flags & spSceneValidation_Vertices) != 0 && m_vertexSet != nullptr)
    {
        m_vertexSet->Validate();
        spVertexIteratorGroup group(*m_vertexSet, spVertexSet::Read);
        int count = m_vertexSet->GetVertexCount();
        const spBoundingVolume& volume = GetBoundingVolume();
        // The loop is skipped when the set has no positions to iterate.
        for (int i = 0; i < count && group.m_position.IsValid(); ++i)
        {
            const mlVector3D& p = group.m_position[i];
            if (!volume.Contains(p))
                spValidationManager::ThrowError("vertex position #%d (%10.6f %10.6f %10.6f) exceeds node's "
                                                "bounding sphere by %10.6f units\n",
                                                i, static_cast<double>(p.x), static_cast<double>(p.y),
                                                static_cast<double>(p.z),
                                                static_cast<double>(volume.GetDistanceTo(p)));
        }
        m_vertexSet->Unlock();
    }
    if ((info.m_flags & spSceneValidation_Materials) != 0)
        for (int i = 0; i < m_elementCount; ++i)
        {
            spValidationContext context("mesh element %d", i);
            if (const spSurfaceProperties* properties =
                    m_elements[static_cast<size_t>(i)].GetSurfaceProperties())
                properties->GetMaterial().Validate();
        }
    spSceneNode::Validate(info);
}

void spMeshSurface::SerialiseData(hrSerialiser& s)
{
    SerialiseMeshData(s);
    // After a failed mesh read the stream position means nothing, so the base node record is not
    // attempted.
    if (s.Input() && !s.Good())
        return;
    spSceneNode::SerialiseData(s);
}

// Compares the highest vertex each face set uses with the vertex count: with 100 vertices, index
// 99 passes and 100 fails. Without a vertex set the count is 0, so a face set that references any
// vertex fails, while one that references none passes.
bool spMeshSurface::IndicesFit() const
{
    int vertices = m_vertexSet != nullptr ? m_vertexSet->GetVertexCount() : 0;
    for (const spMeshElement& element : m_elements)
    {
        const spFaceSet* faces = element.GetFaceSet();
        if (faces != nullptr && faces->GetReferencedVertexCount() > 0 && faces->GetLastVertex() >= vertices)
            return false;
    }
    return true;
}

void spMeshSurface::SerialiseMeshData(hrSerialiser& s)
{
    bool reading = s.Input();
    // The count goes through a local, so m_elementCount keeps matching the vector until the value
    // has been checked and the elements exist.
    int count = m_elementCount;
    spSerialise(s, count, "elementCount");

    // Writing always produces this block; reading accepts data without it and then leaves the
    // attributes alone.
    if (!reading || s.PeekBlockType() == "ExtendedInfo")
    {
        s.BeginBlock("ExtendedInfo");
        spSerialiseVersion(s, c_extendedInfoVersion, spVersionCompatibility_AtMost);
        unsigned stored = m_meshAttributes & c_spMeshFileAttributes;
        spSerialiseUnsignedInt(s, stored, "attributes");
        if (reading)
            m_meshAttributes = MergeFileAttributes(m_meshAttributes, stored);
        s.EndBlock(hrSerialiser::c_defaultComment);
        s.TextNewLine();
    }

    if (reading)
    {
        // Stops before the vertex set is read from a stream that has already failed.
        if (!s.Good())
        {
            Clear();
            return;
        }
        spVertexSet* read = nullptr;
        spVertexSetSerialise(&read, s);
        // The creation's reference stays beside the surface's: one Release deletes the set.
        SetVertexSet(read);
    }
    else
        spVertexSetSerialise(&m_vertexSet, s);
    s.TextNewLine();

    s.BeginBlock("ElementArray");
    if (reading)
    {
        if (!s.Good() || !ElementCountFits(s, count))
        {
            // Reports only the count error found here; if the stream was already bad there is
            // nothing to add.
            if (s.Good())
                FailRead(s, "element count out of range");
            Clear();
            return;
        }
        // New elements are default constructed, so they have the surface properties that the older
        // element versions read into.
        m_elements.resize(static_cast<size_t>(count));
        m_elementCount = count;
    }
    // Large enough for every int: "Element2147483647" takes 17 characters and the terminator.
    char type[24];
    for (int i = 0; i < m_elementCount && s.Good(); ++i)
    {
        std::snprintf(type, sizeof(type), "Element%d", i);
        s.BeginBlock(type);
        m_elements[static_cast<size_t>(i)].Serialise(s);
        s.EndBlock(hrSerialiser::c_defaultComment);
    }
    s.EndBlock(hrSerialiser::c_defaultComment);
    s.TextNewLine();

    // Possible only now that the vertex set and every face set are present. Past this point no
    // face set refers to a vertex that does not exist.
    if (reading && s.Good() && !IndicesFit())
        FailRead(s, "a face set indexes past the vertex set");
    // Covers every failure since the element loop began, so no half-read mesh remains.
    if (reading && !s.Good())
        Clear();
}

void spMeshSurface::CloneData(spSceneNode* destination) const
{
    spSceneNode::CloneData(destination);
    auto* copy = static_cast<spMeshSurface*>(destination);
    uint32_t keep = copy->m_meshAttributes;
    // Bit 0 of the clone options asks for separate vertices. Otherwise both surfaces hold the same
    // set, and TransformCoordinates() separates them when one is transformed.
    if ((spSceneNode::GetDefaultCloneOptions() & 0x1) != 0 && m_vertexSet != nullptr)
    {
        copy->SetVertexSet(m_vertexSet->Clone());
    }
    else
        copy->SetVertexSet(m_vertexSet);
    copy->m_meshAttributes = keep;
    for (const spMeshElement& element : m_elements)
    {
        // Appends a default element and assigns over it, which duplicates faces and properties and
        // shares the geometry set. State blocks stay behind, so the copied elements are drawn by
        // applying their properties.
        copy->m_elements.emplace_back();
        copy->m_elements.back() = element;
    }
    copy->m_elementCount = static_cast<int32_t>(copy->m_elements.size());
    if (m_elementBehaviour != nullptr)
        if (spMeshElementBehaviour* behaviour = m_elementBehaviour->Clone())
            copy->m_elementBehaviour = behaviour;
    copy->m_meshAttributes = m_meshAttributes;
}

// spMeshSurfaceUtil

spMeshSurface* spMeshSurfaceUtil::DynamicCastToMeshSurface(spSceneNode* node)
{
    // The attribute serves as the type test. Initialise() sets it for every surface, including
    // derived classes through the base constructor; a null node gives null.
    return node != nullptr && node->HasAttribute(spSceneNodeAttribute_Mesh)
               ? static_cast<spMeshSurface*>(node)
               : nullptr;
}

// Adds the source's vertices and copies of its elements to the destination, leaving the source
// unchanged.
void spMeshSurfaceUtil::AppendMeshSurface(spMeshSurface& destination, const spMeshSurface& source)
{
    int offset = 0;
    if (destination.GetVertexSet() != nullptr && source.GetVertexSet() != nullptr)
    {
        // Taken before the merged set replaces the old one, since the count then includes the
        // source's vertices. With 100 vertices in the destination, source index 5 becomes 105. If
        // either surface has no vertex set the offset stays 0.
        offset = destination.GetVertexSet()->GetVertexCount();
        spVertexSet* merged =
            spVertexSetUtility::MergeVertexSets(*destination.GetVertexSet(), *source.GetVertexSet());
        if (merged != nullptr)
            destination.SetVertexSet(merged);
    }
    for (int i = 0; i < source.GetElementCount(); ++i)
    {
        int index = destination.CreateElement(nullptr, spMaterialDefault, nullptr);
        // Fetched after CreateElement(), which may have moved the array.
        spMeshElement& element = destination.GetElement(index);
        element = source.GetElement(i);
        // The assignment gave this element its own face set, so shifting the indices does not
        // touch the source's.
        if (element.GetFaceSet() != nullptr)
            element.GetFaceSet()->TranslateIndexArray(offset);
    }
}
