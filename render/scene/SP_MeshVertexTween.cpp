/*
 * Morphs a mesh between key shapes and deforms a second kind of mesh by adding weighted
 * displacements to a rest shape. For the tween, the shape value is split into a key index and a
 * fraction, and Render either passes both to the device extension along with geometries built
 * during Optimise, or blends the two keys into the mesh's vertex set. That processor path
 * overwrites the vertex set, so the key arrays hold the lasting shapes. The blend mesh instead
 * keeps a clone of its vertex set and rebuilds from it whenever its inputs change, so deformations
 * do not pile up.
 */
#include "render/scene/SP_MeshVertexTween.h"

#include "render/device/SP_DeviceExtension.h"
#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SceneSerialise.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "render/scene/SP_VertexSet.h"

#include "files/HR_Serialiser.h"
#include "support/KSW_Trace.h"
#include "support/ML_Transform.h"

#include <algorithm>
#include <cmath>

// Counts the living tweens. The step from 0 to 1 creates the shared device extension and the step
// back to 0 deletes it.
int spMeshVertexTween::s_instanceCount = 0;
bool spMeshVertexTween::s_hardwareAccelerationEnabled = true;

namespace spMeshVertexTweenInternal
{
spAnimationDeviceExtension* animationDeviceExtension = nullptr;
} // namespace spMeshVertexTweenInternal

namespace
{

// Written to new files. Reading still branches on the version found in the file, so a change of
// layout needs a new number and its own branch in SerialiseData.
constexpr int c_tweenVersion = 3;
// Bytes one key takes at least per vertex (position and normal, three floats each).
constexpr int c_keyBytesPerVertex = 24;
// Most keys a text file (of unknown size) may give.
constexpr int c_maxKeys = 1 << 16;
// Most key vertices (all keys together) a file may give.
constexpr int64_t c_maxKeyVertices = 1 << 18;

// Linear blend from a (f = 0) to b (f = 1), w included. With a.x = 2, b.x = 6 and f = 0.25 the
// result is 0.75 * 2 + 0.25 * 6 = 3.
mlVector3D Blend(const mlVector3D& a, const mlVector3D& b, float f)
{
    mlVector3D r;
    r.x = (1.0f - f) * a.x + f * b.x;
    r.y = (1.0f - f) * a.y + f * b.y;
    r.z = (1.0f - f) * a.z + f * b.z;
    r.w = (1.0f - f) * a.w + f * b.w;
    return r;
}

// Gives back one reference and acts on the count that remains. At zero the set is deleted here; at
// exactly one it is handed to the extension for deletion, so the extension must still exist when
// tweens release their geometries. Higher counts mean that another holder, such as a cloned tween,
// still uses the set.
void ReleaseTweenGeometry(spGeometrySet* set)
{
    if (set == nullptr)
        return;
    int left = set->RemoveReference();
    if (left <= 0)
        delete set;
    else if (left == 1 && spMeshVertexTweenInternal::animationDeviceExtension != nullptr)
        spMeshVertexTweenInternal::animationDeviceExtension->DeleteVertexTweenGeometry(set);
}

// Reads or writes x, y and z, depending on the serialiser's direction. The w component is not
// stored, which is why a vector counts as three floats in c_keyBytesPerVertex.
void SerialisePoint(hrSerialiser& s, mlVector3D& v)
{
    s.TextFormatting("( ");
    s.Serialise(v.x);
    s.Serialise(v.y);
    s.Serialise(v.z);
    s.TextFormatting(")\n");
}

} // namespace

// spGeometrySetTweenProxy

spGeometrySetTweenProxy::spGeometrySetTweenProxy(const std::vector<spGeometrySet*>& keys) : m_keys(keys)
{
    // The proxy takes its shader block and vertex format from key 0, so code that looks at the
    // element's slot sees values matching a real key geometry. An empty list or a null first key
    // leaves the base class's defaults.
    if (!m_keys.empty() && m_keys[0] != nullptr)
    {
        // The qualified call sets the proxy's own block only. The override would also write the
        // block into each key geometry.
        spGeometrySet::SetShaderBlock(m_keys[0]->GetShaderBlock());
        SetVertexFormat(m_keys[0]->GetVertexFormat());
        SetVertexAttributeGroup(m_keys[0]->GetVertexAttributeGroup());
    }
}

void spGeometrySetTweenProxy::GetDescription(spGeometryDescription& description) const
{
    // Without a first key geometry the caller's description stays untouched, so callers should
    // initialise it.
    if (!m_keys.empty() && m_keys[0] != nullptr)
        m_keys[0]->GetDescription(description);
}

void spGeometrySetTweenProxy::SetShaderBlock(uint32_t block)
{
    // The keys are the sets that get drawn, so a block set on the proxy alone would have no effect
    // on the image. Null entries stand for geometries the extension could not create.
    spGeometrySet::SetShaderBlock(block);
    for (spGeometrySet* key : m_keys)
        if (key != nullptr)
            key->SetShaderBlock(block);
}

// spMeshVertexTween

spMeshVertexTween::spMeshVertexTween()
{
    // Only the instance that finds the count at 0 asks for the extension. Without a device at that
    // moment the pointer stays null, and the code that uses it checks for this.
    if (s_instanceCount == 0)
        if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
            spMeshVertexTweenInternal::animationDeviceExtension = static_cast<spAnimationDeviceExtension*>(
                device->CreateExtension(spAnimationDeviceExtensionID));
    ++s_instanceCount;
}

spMeshVertexTween::~spMeshVertexTween()
{
    // The geometries must go before the extension does, because releasing them may call into it.
    DeleteTweenGeometrySets();
    m_keys.clear();
    if (--s_instanceCount == 0 && spMeshVertexTweenInternal::animationDeviceExtension != nullptr)
    {
        if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
            device->DeleteExtension(spMeshVertexTweenInternal::animationDeviceExtension);
        spMeshVertexTweenInternal::animationDeviceExtension = nullptr;
    }
}

// Splits s into a key pair and a fraction. With three keys, 1.25 gives index 1 and fraction 0.25,
// while 2.0 and 5.0 both give index 1 and fraction 1.0. The end is expressed as the last pair at
// full fraction because Render needs a key at index + 1.
void spMeshVertexTween::SetShapeValue(float s)
{
    int keyCount = static_cast<int>(m_keys.size());
    if (s < 0.0f)
    {
        m_shapeIndex = 0;
        m_shapeFraction = 0.0f;
        return;
    }
    // The cast truncates towards zero, which equals rounding down here since negative values have
    // already returned.
    int i = static_cast<int>(s);
    if (i < keyCount - 1)
    {
        m_shapeIndex = i;
        m_shapeFraction = s - static_cast<float>(i);
    }
    else
    {
        m_shapeIndex = keyCount - 2;
        m_shapeFraction = 1.0f;
    }
}

// Refreshes the vertex count and key 0 from the vertex set. The count is updated even when there
// are no keys, and the other keys are not resized, so callers must fit them to the new count
// themselves.
void spMeshVertexTween::CopyKeyZero()
{
    spVertexSet* set = GetVertexSet();
    m_vertexCount = set != nullptr ? set->GetVertexCount() : 0;
    if (m_keys.empty())
        return;
    Key& key = m_keys[0];
    // Both arrays are filled to the full count first, so a mesh without normals still has a zero
    // normal per vertex and code indexing the two arrays together stays in range.
    key.m_positions.assign(static_cast<size_t>(m_vertexCount), mlVector3DZero);
    key.m_normals.assign(static_cast<size_t>(m_vertexCount), mlVector3DZero);
    if (set == nullptr)
        return;
    spVertexAttributeArrayGroup arrays(*set);
    std::copy(arrays.m_positions, arrays.m_positions + arrays.m_count, key.m_positions.begin());
    if (arrays.m_normals != nullptr)
        std::copy(arrays.m_normals, arrays.m_normals + arrays.m_count, key.m_normals.begin());
}

void spMeshVertexTween::SetKeys(const std::vector<Key>& extraKeys)
{
    // Key 0 must exist before CopyKeyZero runs, as that method fills an existing key and sets the
    // vertex count used for resizing below. The caller's first extra key thus becomes key 1.
    m_keys.assign(1, Key{});
    CopyKeyZero();
    for (const Key& key : extraKeys)
    {
        Key copy = key;
        // Brings both arrays to one entry per vertex: short ones are padded with zeros, long ones
        // are cut.
        copy.m_positions.resize(static_cast<size_t>(m_vertexCount), mlVector3DZero);
        copy.m_normals.resize(static_cast<size_t>(m_vertexCount), mlVector3DZero);
        m_keys.push_back(std::move(copy));
    }
}

// Writes key 0 back into the vertex set. Processor rendering leaves the last blended shape there,
// and without this step a saved file would take that shape as its key 0.
void spMeshVertexTween::ShowKeyZero()
{
    spVertexSet* set = GetVertexSet();
    if (set == nullptr || m_keys.empty())
        return;
    int count = std::min(set->GetVertexCount(), static_cast<int>(m_keys[0].m_positions.size()));
    spVertexIterator<mlVector3D> positions;
    spVertexIterator<mlVector3D> normals;
    set->LockPosition(spVertexSet::Write, 0, set->GetVertexCount() - 1, positions);
    set->LockNormal(spVertexSet::Write, 0, set->GetVertexCount() - 1, normals);
    for (int i = 0; i < count; ++i)
    {
        positions[i] = m_keys[0].m_positions[static_cast<size_t>(i)];
        if (normals.IsValid())
            normals[i] = m_keys[0].m_normals[static_cast<size_t>(i)];
    }
    set->Unlock();
}

// Indices outside the built geometries give null instead of failing. Render relies on this for
// elements that have no geometries yet and for a shape index below 0.
spGeometrySet* spMeshVertexTween::GetTweenGeometry(int element, int k) const
{
    if (element < 0 || element >= static_cast<int>(m_tweenGeometry.size()))
        return nullptr;
    const std::vector<spGeometrySet*>& keys = m_tweenGeometry[static_cast<size_t>(element)];
    return k >= 0 && k < static_cast<int>(keys.size()) ? keys[static_cast<size_t>(k)] : nullptr;
}

void spMeshVertexTween::DeleteTweenGeometrySets()
{
    for (std::vector<spGeometrySet*>& keys : m_tweenGeometry)
        for (spGeometrySet* set : keys)
            ReleaseTweenGeometry(set);
    m_tweenGeometry.clear();
}

// Builds one device geometry per element and key, each holding a key and its successor, and puts a
// proxy for them into the element's geometry slot.
void spMeshVertexTween::CreateTweenGeometrySets()
{
    spVertexSet* vertices = GetVertexSet();
    if (vertices == nullptr)
        return;
    // All face sets are checked before anything is deleted, so a mesh that lacks one keeps the
    // geometries it already has.
    for (int e = 0; e < GetElementCount(); ++e)
        if (GetElement(e).GetFaceSet() == nullptr)
            return;
    DeleteTweenGeometrySets();
    spAnimationDeviceExtension* extension = spMeshVertexTweenInternal::animationDeviceExtension;
    if (extension == nullptr)
        return;
    int keyCount = static_cast<int>(m_keys.size());
    m_tweenGeometry.assign(static_cast<size_t>(GetElementCount()), {});
    for (int e = 0; e < GetElementCount(); ++e)
    {
        spMeshElement& element = GetElement(e);
        std::vector<spGeometrySet*>& keys = m_tweenGeometry[static_cast<size_t>(e)];
        keys.assign(static_cast<size_t>(keyCount), nullptr);
        for (int k = 0; k < keyCount; ++k)
        {
            // The last key has no successor and is paired with itself. Three keys give the pairs
            // (0,1), (1,2) and (2,2).
            int n = std::min(k + 1, keyCount - 1);
            spMeshVertexTweenDeviceInfo info;
            info.m_positions0 = m_keys[static_cast<size_t>(k)].m_positions.data();
            info.m_normals0 = m_keys[static_cast<size_t>(k)].m_normals.data();
            info.m_positions1 = m_keys[static_cast<size_t>(n)].m_positions.data();
            info.m_normals1 = m_keys[static_cast<size_t>(n)].m_normals.data();
            info.m_vertexCount = m_vertexCount;
            spGeometrySetInfo geometryInfo;
            spGeometrySet* set =
                extension->CreateVertexTweenGeometry(*vertices, *element.GetFaceSet(), geometryInfo, info);
            // This is the tween's own reference, given back in DeleteTweenGeometrySets.
            if (set != nullptr)
                set->AddReference();
            keys[static_cast<size_t>(k)] = set;
            element.SetAttribute(spMeshElementAttribute_FixedGeometrySet, true);
        }
        auto* proxy = new spGeometrySetTweenProxy(keys);
        proxy->AddReference();
        element.SetGeometrySet(proxy);
    }
}

void spMeshVertexTween::Optimise(spSceneOptimiserInfo& info)
{
    // The vertex set has to survive optimisation: processor rendering writes into it and draws
    // from it, and saving puts key 0 into it.
    SetMeshAttribute(spMeshSurfaceAttribute_KeepVertexSet, true);
    if (s_hardwareAccelerationEnabled)
    {
        // Geometries are built before the base class optimises, while the face sets they are made
        // from are still at hand.
        if ((info.m_options & 0x2) != 0)
            CreateTweenGeometrySets();
    }
    else
        for (int e = 0; e < GetElementCount(); ++e)
        {
            spMeshElement& element = GetElement(e);
            if (spSurfaceProperties* properties = element.GetSurfaceProperties())
                properties->SetAttribute(1, true);
            // The processor path draws from the face sets and surface properties each frame, so
            // the base class is told to keep them and to leave the geometry slot alone. These
            // flags must be set before the base call below.
            element.SetAttribute(spMeshElementAttribute_KeepFaceSet |
                                     spMeshElementAttribute_FixedGeometrySet |
                                     spMeshElementAttribute_KeepSurfaceProperties,
                                 true);
        }
    spMeshSurface::Optimise(info);
}

void spMeshVertexTween::Render()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    if (s_hardwareAccelerationEnabled)
    {
        spAnimationDeviceExtension* extension = spMeshVertexTweenInternal::animationDeviceExtension;
        if (extension == nullptr)
            return;
        for (int e = 0; e < GetElementCount(); ++e)
        {
            // The render state is applied per element and must come before its draw, since the
            // extension call passes only the geometry and the fraction.
            spInternal_ApplyMeshElementRenderState(*device, GetElement(e));
            if (spGeometrySet* set = GetTweenGeometry(e, m_shapeIndex))
                extension->RenderVertexTweenGeometry(set, m_shapeFraction);
        }
        return;
    }

    // Fewer than two keys leave the vertex set as it is.
    spVertexSet* set = GetVertexSet();
    int i = m_shapeIndex;
    if (set != nullptr && i >= 0 && i + 1 < static_cast<int>(m_keys.size()))
    {
        const Key& a = m_keys[static_cast<size_t>(i)];
        const Key& b = m_keys[static_cast<size_t>(i + 1)];
        // The shortest of the three arrays sets the limit, so a vertex set that differs in size
        // from the keys is not overrun.
        int count = std::min({set->GetVertexCount(), static_cast<int>(a.m_positions.size()),
                              static_cast<int>(b.m_positions.size())});
        float f = m_shapeFraction;
        spVertexIterator<mlVector3D> positions;
        set->LockPosition(spVertexSet::Write, 0, set->GetVertexCount() - 1, positions);
        for (int v = 0; v < count; ++v)
            positions[v] =
                Blend(a.m_positions[static_cast<size_t>(v)], b.m_positions[static_cast<size_t>(v)], f);
        // Normals are blended linearly and are not brought back to unit length. A vertex set
        // without normals gives an invalid iterator and is skipped.
        spVertexIterator<mlVector3D> normals;
        set->LockNormal(spVertexSet::Write, 0, set->GetVertexCount() - 1, normals);
        if (normals.IsValid())
            for (int v = 0; v < count; ++v)
                normals[v] =
                    Blend(a.m_normals[static_cast<size_t>(v)], b.m_normals[static_cast<size_t>(v)], f);
        set->Unlock();
    }
    RenderImmediateSlow();
}

// The base class moves the mesh's own vertices; the keys need the same transform or the next blend
// would bring back the old placement. Normals are directions and so go through TransformVector.
void spMeshVertexTween::TransformCoordinates(const mlTransform& transform)
{
    spMeshSurface::TransformCoordinates(transform);
    for (Key& key : m_keys)
    {
        for (mlVector3D& p : key.m_positions)
            p = transform.TransformPoint(p);
        for (mlVector3D& n : key.m_normals)
            n = transform.TransformVector(n);
    }
}

// Tells whether vertices a and b match in every key. Two vertices may coincide in key 0 and part
// in a later one, so merging them on the mesh data alone would tear or pinch the morph. Squared
// distances are compared with squared tolerances, which saves the root; a distance equal to the
// tolerance still counts as equal.
bool spMeshVertexTween::IsExtendedVertexDataEqual(int a, int b, const spVertexTolerances& tolerances)
{
    auto distanceSquared = [](const mlVector3D& x, const mlVector3D& y)
    {
        float dx = x.x - y.x, dy = x.y - y.y, dz = x.z - y.z;
        return dx * dx + dy * dy + dz * dz;
    };
    for (const Key& key : m_keys)
    {
        if (distanceSquared(key.m_positions[static_cast<size_t>(a)],
                            key.m_positions[static_cast<size_t>(b)]) >
            tolerances.m_position * tolerances.m_position)
            return false;
        if (distanceSquared(key.m_normals[static_cast<size_t>(a)], key.m_normals[static_cast<size_t>(b)]) >
            tolerances.m_normal * tolerances.m_normal)
            return false;
    }
    return true;
}

// Moves each key's vertices to their new indices, where map[i] is the new index of old vertex i
// and needs an entry for each old vertex. Entries outside the new range drop the vertex. If
// several old vertices share a target, the last one wins: with the map {0, 1, 0}, new vertex 0
// takes its data from old vertex 2.
void spMeshVertexTween::RemapExtendedVertexData(const int* map, int newVertexCount)
{
    for (Key& key : m_keys)
    {
        Key moved;
        moved.m_positions.assign(static_cast<size_t>(newVertexCount), mlVector3DZero);
        moved.m_normals.assign(static_cast<size_t>(newVertexCount), mlVector3DZero);
        for (size_t i = 0; i < key.m_positions.size(); ++i)
            if (map[i] >= 0 && map[i] < newVertexCount)
            {
                moved.m_positions[static_cast<size_t>(map[i])] = key.m_positions[i];
                moved.m_normals[static_cast<size_t>(map[i])] = key.m_normals[i];
            }
        key = std::move(moved);
    }
    m_vertexCount = newVertexCount;
}

// One routine both reads and writes, so the order of calls is the file format. A failure while
// reading keys marks the stream as bad and empties the key list, leaving no half-read morph
// behind.
void spMeshVertexTween::SerialiseData(hrSerialiser& s)
{
    bool reading = s.Input();
    int version = c_tweenVersion;
    s.TextFormatting("VertexTween Version\t");
    s.Serialise(version);
    s.TextNewLine();
    if (reading && !s.Good())
        return;
    if (!reading)
        ShowKeyZero();

    if (version == 1)
        spMeshSurface::SerialiseData(s);
    else if (version == 2)
    {
        s.BeginBlock("meshSurface");
        spMeshSurface::SerialiseData(s);
        s.EndBlock(hrSerialiser::c_defaultComment);
    }
    else
        SerialiseMeshData(s);

    auto fail = [&](const char* why)
    {
        kswTraceOutput("spMeshVertexTween::SerialiseData() -- %s: the keys are not read\n", why);
        s.SetGood(false);
        m_keys.clear();
    };

    // Taken after the mesh data, since reading that may have changed the vertex set. The key
    // arrays below are sized by this count.
    m_vertexCount = GetVertexSet() != nullptr ? GetVertexSet()->GetVertexCount() : 0;
    int keyCount = static_cast<int>(m_keys.size());
    spSerialise(s, keyCount, "keyCount");
    if (reading)
    {
        if (!s.Good())
            return fail("damaged mesh");
        int size = s.GetStream()->Size();
        // Every key after the first takes its index and its vertices.
        if (keyCount < 0 || keyCount > c_maxKeys || int64_t{keyCount} * m_vertexCount > c_maxKeyVertices ||
            (size >= 0 &&
             static_cast<int64_t>(keyCount - 1) * (4 + int64_t{m_vertexCount} * c_keyBytesPerVertex) >
                 static_cast<int64_t>(size) - s.Tell()))
            return fail("key count out of range");
        m_keys.assign(static_cast<size_t>(keyCount), Key{});
        for (Key& key : m_keys)
        {
            key.m_positions.assign(static_cast<size_t>(m_vertexCount), mlVector3DZero);
            key.m_normals.assign(static_cast<size_t>(m_vertexCount), mlVector3DZero);
        }
        // Key 0 is not in the key array; it comes from the mesh just read.
        CopyKeyZero();
    }

    s.BeginBlock("keyArray");
    for (int k = 1; k < keyCount && s.Good(); ++k)
    {
        int stored = k;
        spSerialise(s, stored, "key");
        if (reading)
        {
            // The stored index goes on from the running one.
            if (!s.Good() || stored < k || stored >= keyCount)
                return fail("key index out of range");
            // Continuing from the stored index lets a file leave keys out, and those stay
            // zero-filled. With 5 keys, the indices 1, 3, 4 leave key 2 at zero. Indices can only
            // rise, so no key is read twice.
            k = stored;
        }
        Key& key = m_keys[static_cast<size_t>(k)];
        for (mlVector3D& p : key.m_positions)
            SerialisePoint(s, p);
        for (mlVector3D& n : key.m_normals)
            SerialisePoint(s, n);
    }
    s.EndBlock(hrSerialiser::c_defaultComment);
    if (reading && !s.Good())
        return fail("damaged key array");

    if (version >= 3)
        spSceneNode::SerialiseData(s);
}

void spMeshVertexTween::CloneData(spSceneNode* destination) const
{
    spMeshSurface::CloneData(destination);
    auto* copy = static_cast<spMeshVertexTween*>(destination);
    // The copy's own geometries are released before its list is overwritten, otherwise their
    // references would be lost.
    copy->DeleteTweenGeometrySets();
    copy->m_keys = m_keys;
    copy->m_vertexCount = m_vertexCount;
    copy->m_shapeIndex = m_shapeIndex;
    copy->m_shapeFraction = m_shapeFraction;
    copy->m_tweenGeometry = m_tweenGeometry;
    // The device geometries are shared between both nodes. Each copied pointer takes its own
    // reference, so either node may be destroyed first.
    for (std::vector<spGeometrySet*>& keys : copy->m_tweenGeometry)
        for (spGeometrySet* set : keys)
            if (set != nullptr)
                set->AddReference();
}

// spMeshVertexBlend

namespace
{
// A static object, so the class name is registered during program start-up without an explicit
// call.
spSceneNodeClassRegistration s_blendRegistration("MeshVertexBlend",
                                                 spMeshVertexBlend::GetStaticTypeInformation(),
                                                 &spMeshVertexBlendMaker::CreateInstance);
} // namespace

spSceneNode* spMeshVertexBlendMaker::CreateInstance()
{
    return new spMeshVertexBlend;
}

spMeshVertexBlend::spMeshVertexBlend()
{
    Initialise();
}

// Current and applied texture values start out equal, so the first Render leaves the texture
// coordinates alone until a setter changes something.
void spMeshVertexBlend::Initialise()
{
    m_blendCount = 0;
    std::fill(std::begin(m_blendSets), std::end(m_blendSets), nullptr);
    std::fill(std::begin(m_blendWeights), std::end(m_blendWeights), 0.0f);
    m_restCopy = nullptr;
    m_changed = false;
    m_textureOffset[0] = m_textureOffset[1] = 0.0f;
    m_appliedTextureOffset[0] = m_appliedTextureOffset[1] = 0.0f;
    m_textureScale[0] = m_textureScale[1] = 1.0f;
    m_appliedTextureScale[0] = m_appliedTextureScale[1] = 1.0f;
}

spMeshVertexBlend::~spMeshVertexBlend()
{
    if (m_restCopy != nullptr)
        m_restCopy->Release();
    m_restCopy = nullptr;
}

// Only the pointer is stored, so the set must stay alive until the blends are cleared or the node
// is no longer rendered.
void spMeshVertexBlend::AddVertexBlend(spVertexSet* set, float weight)
{
    if (m_blendCount >= c_maxBlends || weight == 0.0f)
        return;
    m_blendSets[m_blendCount] = set;
    m_blendWeights[m_blendCount] = weight;
    ++m_blendCount;
    m_changed = true;
}

// Setting the changed flag makes the next Render write the plain rest positions back; without it
// the last deformation would stay visible.
void spMeshVertexBlend::ClearVertexBlends()
{
    m_blendCount = 0;
    m_changed = true;
}

void spMeshVertexBlend::TakeRestCopy()
{
    if (m_restCopy != nullptr)
        m_restCopy->Release();
    m_restCopy = GetVertexSet() != nullptr ? GetVertexSet()->Clone() : nullptr;
}

// Updates the vertex set only where inputs have changed, then draws it. Texture coordinates and
// positions are tracked separately, so moving a texture does not redo the blend.
void spMeshVertexBlend::Render()
{
    spVertexSet* set = GetVertexSet();
    if (set != nullptr)
    {
        // A missing copy or one of a different vertex count cannot serve as the source, because
        // the loops below index both sets with the same count.
        if (m_restCopy == nullptr || m_restCopy->GetVertexCount() != set->GetVertexCount())
            TakeRestCopy();
        int count = set->GetVertexCount();
        if (m_restCopy != nullptr &&
            (m_textureOffset[0] != m_appliedTextureOffset[0] ||
             m_textureOffset[1] != m_appliedTextureOffset[1] ||
             m_textureScale[0] != m_appliedTextureScale[0] || m_textureScale[1] != m_appliedTextureScale[1]))
        {
            spVertexIterator<mlVector2D> rest;
            m_restCopy->LockTextureCoords(spVertexSet::Read, 0, count - 1, rest);
            spVertexIterator<mlVector2D> coords;
            set->LockTextureCoords(spVertexSet::Write, 0, count - 1, coords);
            // Computed from the rest coordinates each time, so repeated changes do not add up. A
            // rest value of 0.75 with offset 0.25 and scale 2 gives 1.0.
            if (rest.IsValid() && coords.IsValid())
                for (int i = 0; i < count; ++i)
                    coords[i] = mlVector2D(m_textureScale[0] * (rest[i].x - m_textureOffset[0]),
                                           m_textureScale[1] * (rest[i].y - m_textureOffset[1]));
            set->Unlock();
            m_restCopy->Unlock();
            // Remembering the values just used keeps the next frame from doing the same work
            // again.
            std::copy(m_textureOffset, m_textureOffset + 2, m_appliedTextureOffset);
            std::copy(m_textureScale, m_textureScale + 2, m_appliedTextureScale);
        }
        if (m_changed && m_restCopy != nullptr)
        {
            spVertexIterator<mlVector3D> rest;
            m_restCopy->LockPosition(spVertexSet::Read, 0, count - 1, rest);
            spVertexIterator<mlVector3D> positions;
            set->LockPosition(spVertexSet::Write, 0, count - 1, positions);
            // Positions go back to rest before the displacements are added. A rest x of 1 with
            // offsets 0.5 at weight 0.5 and 2 at weight 0.25 ends at 1.75; starting from last
            // frame's result would make the mesh drift.
            for (int i = 0; i < count; ++i)
                positions[i] = rest[i];
            for (int b = 0; b < m_blendCount; ++b)
            {
                spVertexSet* blend = m_blendSets[b];
                if (blend == nullptr)
                    continue;
                // A displacement set shorter than the mesh moves its own vertices only.
                int n = std::min(count, blend->GetVertexCount());
                spVertexIterator<mlVector3D> offsets;
                blend->LockPosition(spVertexSet::Read, 0, n - 1, offsets);
                float w = m_blendWeights[b];
                for (int i = 0; i < n && offsets.IsValid(); ++i)
                {
                    positions[i].x += w * offsets[i].x;
                    positions[i].y += w * offsets[i].y;
                    positions[i].z += w * offsets[i].z;
                }
                blend->Unlock();
            }
            set->Unlock();
            m_restCopy->Unlock();
            m_changed = false;
        }
    }
    RenderImmediateSlow();
}

void spMeshVertexBlend::Optimise(spSceneOptimiserInfo& info)
{
    // Render rewrites and draws this vertex set each time, so the keep flags here and on the
    // elements must be in place before the base class optimises.
    SetMeshAttribute(spMeshSurfaceAttribute_KeepVertexSet, true);
    for (int e = 0; e < GetElementCount(); ++e)
    {
        spMeshElement& element = GetElement(e);
        if (spSurfaceProperties* properties = element.GetSurfaceProperties())
            properties->SetAttribute(1, true);
        element.SetAttribute(spMeshElementAttribute_KeepFaceSet | spMeshElementAttribute_FixedGeometrySet |
                                 spMeshElementAttribute_KeepSurfaceProperties,
                             true);
    }
    spMeshSurface::Optimise(info);
}

void spMeshVertexBlend::SerialiseData(hrSerialiser& s)
{
    spMeshSurface::SerialiseData(s);
    // The rest copy is renewed as soon as a mesh has been read, since one taken earlier would
    // describe the previous shape.
    if (s.Input() && s.Good())
        TakeRestCopy();
}

// Gives the copy its own vertex set if the base class shared the source's. Two nodes writing their
// deformations into one set would show each other's shapes. Blends are not carried over; the copy
// starts with none.
void spMeshVertexBlend::CloneData(spSceneNode* destination) const
{
    auto* copy = static_cast<spMeshVertexBlend*>(destination);
    spVertexSet* set = GetVertexSet();
    int before = set != nullptr ? set->GetReferenceCount() : 0;
    spMeshSurface::CloneData(destination);
    // Sharing is recognised by the same pointer together with a raised reference count.
    if (set != nullptr && copy->GetVertexSet() == set && set->GetReferenceCount() > before)
    {
        uint32_t attributes = copy->GetMeshAttributes();
        spVertexSet* own = set->Clone();
        if (own != nullptr)
        {
            copy->SetVertexSet(own);
        }
        // The mesh attributes are cleared and set again from the saved value, so whatever
        // SetVertexSet does to them has no lasting effect.
        copy->SetMeshAttribute(0xFFFFFFFFu, false);
        copy->SetMeshAttribute(attributes, true);
    }
    copy->m_blendCount = 0;
    copy->TakeRestCopy();
}
