/*
 * Turns a float spline into weighted vertex blends on a mesh for one channel kind, and into a
 * single tween value for the other. Two objects at namespace scope tie each class to its kind
 * name. The blending kind gets its shapes from SerialiseData, SetShapes or CloneData; VerifyNode
 * tells whether a node fits, and flags on the node record link ResetNode to the ApplyToNode calls.
 * Vertex sets, mapping and both counts are emptied together by ClearShapes, after which
 * ApplyToNode adds nothing.
 */
#include "animation/BK_AnimationShape.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_ChannelHelpers.h"

#include "render/scene/SP_MeshVertexTween.h"
#include "render/scene/SP_VertexSet.h"

using namespace bkChannelHelpers;

namespace
{

// The names must stay above the factories: objects in one source file are constructed in order of
// definition, and the factory constructors take these strings.
const kswString c_shapeName("bkAnimationShape");
const kswString c_shape2Name("bkAnimationShape2");

const bkAnimationChannelKindFactory<bkAnimationShape> bkAnimationShapeFactoryInstance(c_shapeName);
const bkAnimationChannelKindFactory<bkAnimationShape2> bkAnimationShape2FactoryInstance(c_shape2Name);

void SerialiseCount(hrSerialiser& s, const char* label, int& count)
{
    s.TextFormatting(label);
    s.Serialise(count);
    s.TextNewLine();
}

// Compares for the exact type, without walking up to base types. The static_casts to the mesh
// classes below rely on this test through VerifyNode.
bool IsA(const spSceneNode* node, const spTypeInformation& type)
{
    return node != nullptr && node->GetTypeInformation() == type;
}

} // namespace

// Shape.

bkAnimationShape::~bkAnimationShape()
{
    ClearShapes();
    delete m_shapeSpline;
}

// Drops the one reference held on each non-null set. Pointers and counts are reset too, so a
// second call, or the destructor after it, finds nothing to release. The vertex count and the
// spline are kept.
void bkAnimationShape::ClearShapes()
{
    for (int i = 0; i < m_vertexSetCount; ++i)
        if (m_vertexSets[i] != nullptr)
            m_vertexSets[i]->Release();
    delete[] m_vertexSets;
    delete[] m_shapeMapping;
    m_vertexSets = nullptr;
    m_shapeMapping = nullptr;
    m_vertexSetCount = 0;
    m_shapeCount = 0;
}

// The old spline is deleted first, so the argument must not be the spline already held. Null
// leaves the channel with length 0.
void bkAnimationShape::SetShapeSpline(bkAnimationSpline<float>* spline)
{
    delete m_shapeSpline;
    m_shapeSpline = spline;
}

// Copies both arrays but adds no reference to the sets. The old sets are released before the new
// ones are stored, so a set that is already held must come with a further reference of its own.
void bkAnimationShape::SetShapes(int vertexCount, int vertexSetCount, spVertexSet* const* vertexSets,
                                 int shapeCount, const int* mapping)
{
    ClearShapes();
    m_vertexCount = vertexCount;
    m_vertexSetCount = vertexSetCount;
    m_vertexSets = new spVertexSet*[vertexSetCount];
    for (int i = 0; i < vertexSetCount; ++i)
        m_vertexSets[i] = vertexSets[i];
    m_shapeCount = shapeCount;
    m_shapeMapping = new int[shapeCount];
    for (int i = 0; i < shapeCount; ++i)
        m_shapeMapping[i] = mapping[i];
}

float bkAnimationShape::GetLength() const
{
    return m_shapeSpline != nullptr ? m_shapeSpline->GetLength() : 0.0f;
}

void bkAnimationShape::ApplyToNode(InstanceData* instance, float time, float weight)
{
    if (m_shapeSpline == nullptr || m_shapeCount <= 0)
        return;
    float v = 0.0f;
    // The spline serves every instance of the channel, so the instance's last key position is put
    // in before the lookup and taken back after it. Without this, instances at different times
    // would disturb each other's cached position.
    m_shapeSpline->SetKeyIndexCache(instance->m_keyIndexCache);
    m_shapeSpline->GetData(v, time);
    instance->m_keyIndexCache = m_shapeSpline->GetKeyIndexCache();
    const float last = static_cast<float>(m_shapeCount - 1);
    // Written as a negated test so that NaN also becomes 0; a plain v < 0 would let it through to
    // the integer conversion below.
    if (!(v >= 0.0f))
        v = 0.0f;
    else if (v > last)
        v = last;
    const int i = static_cast<int>(v);
    const float f = v - static_cast<float>(i);
    // At the last shape j stays on i, so the mapping is not read past its end. With 4 shapes, a
    // value of 1.25 gives i = 1, f = 0.25, j = 2, and a value of 3 gives i = j = 3, f = 0.
    const int j = i + 1 < m_shapeCount ? i + 1 : m_shapeCount - 1;
    const int a = m_shapeMapping[i];
    const int b = m_shapeMapping[j];

    bkAnimationActorNodeData* record = instance->m_nodeData;
    spMeshVertexBlend* mesh = static_cast<spMeshVertexBlend*>(record->m_node);
    // Tested before the adds and set after them: the first channel to reach this record wipes the
    // old blends, and later ones add to what it left.
    if ((record->m_channelFlags & bkChannelFlag_ShapeBlendsAdded) == 0)
        mesh->ClearVertexBlends();
    // A skipped set's share is not passed to the other one: if a is -1 with f = 0.25 and weight 1,
    // the mesh gets just 0.25 of b.
    auto add = [&](int set, float w)
    {
        if (set >= 0 && set < m_vertexSetCount && m_vertexSets[set] != nullptr)
            mesh->AddVertexBlend(m_vertexSets[set], w);
    };
    // Neighbouring shapes may map to one vertex set. The two shares would sum to the full weight,
    // so one blend replaces two. Otherwise, f = 0.25 at weight 0.5 gives 0.375 of a and 0.125 of
    // b.
    if (a == b)
    {
        add(a, weight);
    }
    else
    {
        add(a, (1.0f - f) * weight);
        add(b, f * weight);
    }
    record->m_channelFlags |= bkChannelFlag_ShapeBlendsAdded;
}

// The clear acts on the request left by an earlier reset, and only then is the request renewed or
// dropped according to the added flag. Swapping the two steps would make a new request take effect
// at once.
void bkAnimationShape::ResetNode(InstanceData* instance)
{
    bkAnimationActorNodeData* record = instance->m_nodeData;
    if ((record->m_channelFlags & bkChannelFlag_ShapeBlendsToClear) != 0)
        static_cast<spMeshVertexBlend*>(record->m_node)->ClearVertexBlends();
    if ((record->m_channelFlags & bkChannelFlag_ShapeBlendsAdded) != 0)
        record->m_channelFlags |= bkChannelFlag_ShapeBlendsToClear;
    else
        record->m_channelFlags &= ~bkChannelFlag_ShapeBlendsToClear;
}

void bkAnimationShape::TransformCoordinates(const mlTransform& transform)
{
    for (int i = 0; i < m_vertexSetCount; ++i)
        if (m_vertexSets[i] != nullptr)
            m_vertexSets[i]->Transform(transform);
}

// Computed from the counts without visiting the sets: 2 sets, 100 vertices and 3 shapes add 40 +
// 1600 + 12 = 1652 to the name, the fixed 36 and the spline.
int bkAnimationShape::GetMemorySize() const
{
    return static_cast<int>(m_name.size()) + 12 + 24 + SizeOf(m_shapeSpline) + 20 * m_vertexSetCount +
           16 * m_vertexCount + 4 * m_shapeCount;
}

const kswString& bkAnimationShape::GetChannelType() const
{
    return c_shapeName;
}

bool bkAnimationShape::VerifyNode(const bkAnimationActorNodeData* nodeData) const
{
    if (nodeData == nullptr || !IsA(nodeData->m_node, spMeshVertexBlend::GetStaticTypeInformation()))
        return false;
    // Each set holds one displacement per mesh vertex, so the counts must agree before the sets
    // are blended into this mesh.
    const spVertexSet* set = static_cast<const spMeshVertexBlend*>(nodeData->m_node)->GetVertexSet();
    return set != nullptr && set->GetVertexCount() == m_vertexCount;
}

// Clones every vertex set instead of sharing it, so a later TransformCoordinates on the copy
// leaves this channel's displacements alone. What the target held before is freed first.
void bkAnimationShape::CloneData(bkAnimationChannel* target) const
{
    bkAnimationChannel::CloneData(target);
    bkAnimationShape* copy = static_cast<bkAnimationShape*>(target);
    copy->SetShapeSpline(CloneOf(m_shapeSpline));
    copy->ClearShapes();
    copy->m_vertexCount = m_vertexCount;
    copy->m_vertexSetCount = m_vertexSetCount;
    copy->m_vertexSets = new spVertexSet*[m_vertexSetCount];
    for (int i = 0; i < m_vertexSetCount; ++i)
        copy->m_vertexSets[i] = m_vertexSets[i] != nullptr ? m_vertexSets[i]->Clone() : nullptr;
    copy->m_shapeCount = m_shapeCount;
    copy->m_shapeMapping = new int[m_shapeCount];
    for (int i = 0; i < m_shapeCount; ++i)
        copy->m_shapeMapping[i] = m_shapeMapping[i];
}

// For a bad count, value and limit are that count and its bound; for a missing vertex set, they
// are its index and the set count. The caller still has to skip to the block's end and return.
void bkAnimationShape::Refuse(const char* what, int value, int limit)
{
    bkAnimationManager::FileLoadError(kswFormatString(
        "Bad %s in bkAnimationShape: %s (data == %i, limit == %i)", what, m_name.c_str(), value, limit));
    ClearShapes();
}

void bkAnimationShape::SerialiseData(hrSerialiser& s, int version)
{
    const bool reading = s.Input();
    // Counts are read into locals, and the members take them only once they are checked and the
    // arrays exist. ClearShapes can therefore trust the members at each early return.
    int setCount = m_vertexSetCount;
    int shapeCount = m_shapeCount;
    if (reading)
    {
        ClearShapes();
        if (version == 2)
        {
            // Version 2 stores the spline first because its key count stands in for both counts: 5
            // keys mean 5 vertex sets and 5 shapes.
            SerialiseSpline(s, m_shapeSpline);
            setCount = m_shapeSpline->GetKeyCount();
            shapeCount = setCount;
        }
    }
    if (!reading || version >= 3)
    {
        SerialiseCount(s, "vertexCount\t", m_vertexCount);
        SerialiseCount(s, "vertexSetCount\t", setCount);
    }
    else
    {
        SerialiseCount(s, "shapeVertexCount\t", m_vertexCount);
    }
    if (reading)
    {
        if (setCount < 0 || setCount > c_maxVertexSets)
        {
            Refuse("vertex set count", setCount, c_maxVertexSets);
            s.SeekBlockEnd();
            return;
        }
        // The trailing parentheses set the pointers to null, so if reading stops at set 3,
        // ClearShapes releases sets 0 to 2 and passes over the rest.
        m_vertexSets = new spVertexSet*[setCount]();
        m_vertexSetCount = setCount;
    }
    for (int i = 0; i < m_vertexSetCount; ++i)
    {
        spVertexSetSerialise(&m_vertexSets[i], s);
        if (reading && (m_vertexSets[i] == nullptr || !s.Good()))
        {
            Refuse("vertex set", i, m_vertexSetCount);
            s.SeekBlockEnd();
            return;
        }
    }
    if (reading && version == 2)
    {
        m_shapeMapping = new int[shapeCount];
        for (int i = 0; i < shapeCount; ++i)
            m_shapeMapping[i] = i;
        m_shapeCount = shapeCount;
        return;
    }
    SerialiseCount(s, "shapeCount\t", shapeCount);
    if (reading)
    {
        if (shapeCount < 0 || shapeCount > c_maxShapes)
        {
            Refuse("shape count", shapeCount, c_maxShapes);
            s.SeekBlockEnd();
            return;
        }
        // Zeroed so that entries not reached when the stream fails hold 0 instead of garbage.
        // Stored entries are not range-checked here; ApplyToNode does that when it adds a blend.
        m_shapeMapping = new int[shapeCount]();
        m_shapeCount = shapeCount;
    }
    s.TextFormatting("shapeMappingArray\t");
    for (int i = 0; i < m_shapeCount && s.Good(); ++i)
        s.Serialise(m_shapeMapping[i]);
    s.TextNewLine();
    SerialiseSpline(s, m_shapeSpline);
}

bkAnimationChannel::InstanceData* bkAnimationShape::GetInstanceData(bkAnimationActorNodeData* nodeData,
                                                                    InstanceData* existing)
{
    // Marks the record as driven by a shape channel before the base class supplies the instance
    // data.
    nodeData->m_channelFlags |= bkChannelFlag_Shape;
    return bkAnimationChannel::GetInstanceData(nodeData, existing);
}

// Shape 2.

bkAnimationShape2::~bkAnimationShape2()
{
    delete m_spline;
}

void bkAnimationShape2::SetSpline(bkAnimationSpline<float>* spline)
{
    delete m_spline;
    m_spline = spline;
}

float bkAnimationShape2::GetLength() const
{
    return m_spline != nullptr ? m_spline->GetLength() : 0.0f;
}

// Sets the value outright instead of adding a share, so when several controllers drive one mesh
// the last to apply decides. The lookup does without the instance's key cache.
void bkAnimationShape2::ApplyToNode(InstanceData* instance, float time, float)
{
    if (m_spline != nullptr)
        static_cast<spMeshVertexTween*>(instance->m_nodeData->m_node)
            ->SetShapeValue(m_spline->GetDataSlow(time));
}

void bkAnimationShape2::ResetNode(InstanceData* instance)
{
    static_cast<spMeshVertexTween*>(instance->m_nodeData->m_node)->SetShapeValue(0.0f);
}

int bkAnimationShape2::GetMemorySize() const
{
    return static_cast<int>(m_name.size()) + 12 + 24 + SizeOf(m_spline);
}

const kswString& bkAnimationShape2::GetChannelType() const
{
    return c_shape2Name;
}

// The type alone decides, since this kind carries no vertex data that would have to match the
// mesh.
bool bkAnimationShape2::VerifyNode(const bkAnimationActorNodeData* nodeData) const
{
    return nodeData != nullptr && IsA(nodeData->m_node, spMeshVertexTween::GetStaticTypeInformation());
}

// The copy gets its own spline, as both destructors delete theirs.
void bkAnimationShape2::CloneData(bkAnimationChannel* target) const
{
    bkAnimationChannel::CloneData(target);
    static_cast<bkAnimationShape2*>(target)->SetSpline(CloneOf(m_spline));
}

void bkAnimationShape2::SerialiseData(hrSerialiser& s, int)
{
    SerialiseSpline(s, m_spline);
}

bkAnimationChannel::InstanceData* bkAnimationShape2::GetInstanceData(bkAnimationActorNodeData* nodeData,
                                                                     InstanceData* existing)
{
    nodeData->m_channelFlags |= bkChannelFlag_Shape;
    return bkAnimationChannel::GetInstanceData(nodeData, existing);
}
