/*
 * Evaluates up to six splines at a given time and writes the results to a mesh. ApplyToNode sends
 * colour and transparency straight to the first element, while texture values go through a target
 * that SetupTextureProcess binds on first need and keeps in the instance record. For an ordinary
 * mesh that target is a render behaviour, whose PreRender copies the stored values into the global
 * texture matrix at draw time. GetInstanceData clears the binding, so a record given to another
 * node is bound afresh.
 */
#include "animation/BK_AnimationMaterial.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_ChannelHelpers.h"

#include "render/device/SP_GeometrySet.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/device/ps2/SP_PS2Transform.h"
#include "render/device/ps2/SP_Shader.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_MeshVertexTween.h"
#include "render/scene/SP_SurfaceProperties.h"

#include <cmath>

using namespace bkChannelHelpers;

namespace
{

const kswString c_materialName("bkAnimationMaterial");
// Must stay below the name: objects in one file are constructed in order, and this constructor is
// given the string.
const bkAnimationChannelKindFactory<bkAnimationMaterial> bkAnimationMaterialFactoryInstance(c_materialName);

// A shader block holds at most four shaders.
constexpr int c_blockShaders = 4;

// The fraction of the spline's value (keeping its sign), or 0 without the spline.
float Offset(bkAnimationSpline<float>* spline, float time)
{
    // Whole units are dropped: 2.75 gives 0.75 and -1.25 gives -0.25.
    return spline != nullptr ? std::fmod(spline->GetDataSlow(time), 1.0f) : 0.0f;
}

// Without a spline the scale is 1, which leaves the coordinates alone; unlike an offset, the value
// is not reduced to its fraction.
float Scale(bkAnimationSpline<float>* spline, float time)
{
    return spline != nullptr ? spline->GetDataSlow(time) : 1.0f;
}

// The block the geometry set is drawn under; the two default markers stand for the shader group's
// block of the set's vertex format.
uint32_t EffectiveBlock(spRenderDeviceBase& device, const spGeometrySet& set)
{
    uint32_t block = set.GetShaderBlock();
    if (block != 0x80000000u && block != 0x80000001u)
        return block;
    spShaderGroup* group = device.GetShaderGroup();
    int format = set.GetVertexFormat();
    // The format selects one of the group's blocks, so it has to lie in range; otherwise, or
    // without a group, the marker itself is returned.
    if (group == nullptr || format < 0 || format >= spShaderGroup::c_vertexFormats)
        return block;
    return group->GetVertexFormatShaderBlock(format);
}

// Puts the shader in front of the set's block unless the block holds it already or is full.
void InsertShader(spRenderDeviceBase& device, spGeometrySet& set, spShader* shader)
{
    // The device's current shader slots serve as the workspace: the block is loaded into them,
    // edited there and read back as a block value. The device is therefore left on the block used
    // here, not on the one it had before.
    uint32_t block = EffectiveBlock(device, set);
    device.SetShaderBlock(block);
    int n = 0;
    while (n < c_blockShaders && device.GetShader(n) != nullptr)
    {
        if (device.GetShader(n) == shader)
        {
            // Nothing to insert, but the set may still carry a default marker, so the block that
            // was actually examined is stored.
            set.SetShaderBlock(block);
            return;
        }
        ++n;
    }
    if (n == c_blockShaders)
        return;
    // The list ends at the first null slot, and the shift below fills slot n, so the end has to
    // move up by one. With A and B loaded, n is 2: slot 3 becomes null and the result is shader,
    // A, B, null. With three loaded there is no slot left for an end mark.
    if (n + 1 < c_blockShaders)
        device.SetShader(n + 1, nullptr);
    // Runs from the top down so that each slot is copied before it is overwritten.
    for (int j = n; j >= 1; --j)
        device.SetShader(j, device.GetShader(j - 1));
    device.SetShader(0, shader);
    set.SetShaderBlock(device.GetShaderBlock());
}

} // namespace

// Render behaviour.

bkAnimationMaterial_RenderBehaviour::bkAnimationMaterial_RenderBehaviour()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    m_shader = device != nullptr ? device->CreateShader("TextureTransform") : nullptr;
}

bkAnimationMaterial_RenderBehaviour::~bkAnimationMaterial_RenderBehaviour()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    // The device is looked up again because it may be gone by now; in that case there is nothing
    // to hand the shader back to.
    if (device != nullptr && m_shader != nullptr)
        device->DeleteShader(m_shader);
}

void bkAnimationMaterial_RenderBehaviour::PreRender()
{
    // Only these four entries are written; the rest of the matrix is used as it stands. With
    // scaleU 2 and offsetU 0.25 over an otherwise identity matrix, u = 0.5 becomes 0.5 * 2 - 0.25
    // = 0.75.
    g_textureMatrix[0].x = m_scaleU;
    g_textureMatrix[1].y = m_scaleV;
    g_textureMatrix[3].x = -m_offsetU;
    g_textureMatrix[3].y = -m_offsetV;
    g_transformStateSource_texture.MarkChanged();
}

// Channel.

bkAnimationMaterial::~bkAnimationMaterial()
{
    // The channel owns its splines, so one spline must never be given to two channels or two
    // slots: it would be deleted twice.
    delete m_diffuseColorSpline;
    delete m_transparencySpline;
    delete m_textureOffsetUSpline;
    delete m_textureOffsetVSpline;
    delete m_textureScaleUSpline;
    delete m_textureScaleVSpline;
}

void bkAnimationMaterial::SetDiffuseColorSpline(bkAnimationSpline<mlVector3D>* spline)
{
    Replace(m_diffuseColorSpline, spline);
}

void bkAnimationMaterial::SetTransparencySpline(bkAnimationSpline<float>* spline)
{
    Replace(m_transparencySpline, spline);
}

void bkAnimationMaterial::SetTextureOffsetUSpline(bkAnimationSpline<float>* spline)
{
    Replace(m_textureOffsetUSpline, spline);
}

void bkAnimationMaterial::SetTextureOffsetVSpline(bkAnimationSpline<float>* spline)
{
    Replace(m_textureOffsetVSpline, spline);
}

void bkAnimationMaterial::SetTextureScaleUSpline(bkAnimationSpline<float>* spline)
{
    Replace(m_textureScaleUSpline, spline);
}

void bkAnimationMaterial::SetTextureScaleVSpline(bkAnimationSpline<float>* spline)
{
    Replace(m_textureScaleVSpline, spline);
}

bool bkAnimationMaterial::HasTextureSplines() const
{
    return m_textureOffsetUSpline != nullptr || m_textureOffsetVSpline != nullptr ||
           m_textureScaleUSpline != nullptr || m_textureScaleVSpline != nullptr;
}

float bkAnimationMaterial::GetLength() const
{
    float length = LongerOf(0.0f, m_diffuseColorSpline);
    length = LongerOf(length, m_transparencySpline);
    length = LongerOf(length, m_textureOffsetUSpline);
    length = LongerOf(length, m_textureOffsetVSpline);
    length = LongerOf(length, m_textureScaleUSpline);
    return LongerOf(length, m_textureScaleVSpline);
}

// The node is cast without a check, so it must have passed VerifyNode, and the instance must come
// from this class's GetInstanceData. A mesh with no elements skips the colour and transparency
// writes but still gets its texture values.
void bkAnimationMaterial::ApplyToNode(InstanceData* instance, float time, float weight)
{
    spMeshSurface* mesh = static_cast<spMeshSurface*>(instance->m_nodeData->m_node);
    spMeshElement* first = mesh->GetElementCount() > 0 ? &mesh->GetElement(0) : nullptr;
    void* block = first != nullptr ? first->GetStateBlock() : nullptr;
    spSurfaceProperties* properties = first != nullptr ? first->GetSurfaceProperties() : nullptr;

    if (m_diffuseColorSpline != nullptr)
    {
        mlVector3D c(0.0f, 0.0f, 0.0f);
        m_diffuseColorSpline->GetData(c, time, weight);
        // Slots 1 to 3 are red, green and blue. The state block call sets opacity as well, so the
        // transparency step has to come after this one or its result would be lost. The surface
        // properties path leaves alpha alone.
        const float colour[4] = {1.0f, Unit(c.x), Unit(c.y), Unit(c.z)};
        if (block != nullptr)
        {
            spRenderStateBlockUtility::SetDiffuseAndOpacity(block, colour);
        }
        else if (properties != nullptr)
        {
            spColor& diffuse = properties->GetMaterial().m_diffuse;
            diffuse.r = colour[1];
            diffuse.g = colour[2];
            diffuse.b = colour[3];
        }
    }
    if (m_transparencySpline != nullptr)
    {
        float t = 0.0f;
        m_transparencySpline->GetData(t, time, weight);
        // Transparency is the complement of opacity: a Unit result of 0.25 gives 0.75.
        const float opacity = 1.0f - Unit(t);
        if (block != nullptr)
            spRenderStateBlockUtility::SetOpacity(block, opacity);
        else if (properties != nullptr)
            properties->GetMaterial().m_diffuse.a = opacity;
    }
    // Without texture splines the node gets no behaviour and its shader blocks stay untouched.
    if (!HasTextureSplines())
        return;
    MaterialInstanceData* record = static_cast<MaterialInstanceData*>(instance);
    if (record->m_vertexBlend == nullptr && record->m_renderBehaviour == nullptr)
        SetupTextureProcess(record);
    // The weight plays no part in texture values. A missing spline still writes its default, so a
    // channel that only scrolls U also sets the V offset to 0 and both scales to 1, and the last
    // channel applied to a node decides all four.
    const float offsetU = Offset(m_textureOffsetUSpline, time);
    const float offsetV = Offset(m_textureOffsetVSpline, time);
    const float scaleU = Scale(m_textureScaleUSpline, time);
    const float scaleV = Scale(m_textureScaleVSpline, time);
    if (bkAnimationMaterial_RenderBehaviour* behaviour = record->m_renderBehaviour)
    {
        behaviour->m_offsetU = offsetU;
        behaviour->m_offsetV = offsetV;
        behaviour->m_scaleU = scaleU;
        behaviour->m_scaleV = scaleV;
    }
    if (spMeshVertexBlend* blend = record->m_vertexBlend)
    {
        blend->SetTextureOffsetU(offsetU);
        blend->SetTextureOffsetV(offsetV);
        blend->SetTextureScaleU(scaleU);
        blend->SetTextureScaleV(scaleV);
    }
}

void bkAnimationMaterial::SetupTextureProcess(MaterialInstanceData* record)
{
    spSceneNode* node = record->m_nodeData->m_node;
    // An exact type comparison: a class derived from the blend mesh takes the behaviour path
    // below.
    if (node->GetTypeInformation() == spMeshVertexBlend::GetStaticTypeInformation())
    {
        record->m_vertexBlend = static_cast<spMeshVertexBlend*>(node);
        return;
    }
    auto* behaviour = static_cast<bkAnimationMaterial_RenderBehaviour*>(
        spSceneNodeBehaviourUtility::FindRenderBehaviourOfType(
            node, bkAnimationMaterial_RenderBehaviour::GetStaticTypeInformation()));
    // A second material channel on the same node finds the behaviour the first one added, so the
    // matrix has a single writer per node.
    if (behaviour == nullptr)
    {
        behaviour = new bkAnimationMaterial_RenderBehaviour;
        spSceneNodeBehaviourUtility::AddRenderBehaviour(node, behaviour);
    }
    // Stored before the device checks, so the record counts as bound even without a device or
    // shader, and setup does not run for it again.
    record->m_renderBehaviour = behaviour;

    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr || behaviour->GetShader() == nullptr)
        return;
    spMeshSurface* mesh = static_cast<spMeshSurface*>(node);
    for (int i = 0; i < mesh->GetElementCount(); ++i)
    {
        if (spGeometrySet* set = mesh->GetElement(i).GetGeometrySet())
            InsertShader(*device, *set, behaviour->GetShader());
    }
}

int bkAnimationMaterial::GetMemorySize() const
{
    return bkAnimationChannel::GetMemorySize() + 24 + SizeOf(m_diffuseColorSpline) +
           SizeOf(m_transparencySpline) + SizeOf(m_textureOffsetUSpline) + SizeOf(m_textureOffsetVSpline) +
           SizeOf(m_textureScaleUSpline) + SizeOf(m_textureScaleVSpline);
}

const kswString& bkAnimationMaterial::GetChannelType() const
{
    return c_materialName;
}

// Makes the unchecked casts in ApplyToNode and SetupTextureProcess valid; missing node data is
// refused too.
bool bkAnimationMaterial::VerifyNode(const bkAnimationActorNodeData* nodeData) const
{
    return nodeData != nullptr && spMeshSurfaceUtil::DynamicCastToMeshSurface(nodeData->m_node) != nullptr;
}

// The target must be a material channel, as the cast is unchecked. Splines are cloned, not shared,
// because each channel deletes its own.
void bkAnimationMaterial::CloneData(bkAnimationChannel* target) const
{
    bkAnimationChannel::CloneData(target);
    bkAnimationMaterial* copy = static_cast<bkAnimationMaterial*>(target);
    copy->SetDiffuseColorSpline(CloneOf(m_diffuseColorSpline));
    copy->SetTransparencySpline(CloneOf(m_transparencySpline));
    copy->SetTextureOffsetUSpline(CloneOf(m_textureOffsetUSpline));
    copy->SetTextureOffsetVSpline(CloneOf(m_textureOffsetVSpline));
    copy->SetTextureScaleUSpline(CloneOf(m_textureScaleUSpline));
    copy->SetTextureScaleVSpline(CloneOf(m_textureScaleVSpline));
}

void bkAnimationMaterial::SerialiseData(hrSerialiser& s, int version)
{
    // The version matters only on input; output takes the full path below whatever number is
    // passed.
    if (s.Input() && version == 1)
    {
        SetDiffuseColorSpline(bkAnimationSpline<mlVector3D>::LoadSpline(s));
        return;
    }
    // The labels, spelling and trailing tab included, belong to the data format, and the order of
    // the calls is the order of the entries.
    SerialiseFlaggedSpline(s, "hasDiffuseColorSpline\t", m_diffuseColorSpline);
    SerialiseFlaggedSpline(s, "hasTransparencySpline\t", m_transparencySpline);
    SerialiseFlaggedSpline(s, "hasTextureOffestUSpline\t", m_textureOffsetUSpline);
    SerialiseFlaggedSpline(s, "hasTextureOffestVSpline\t", m_textureOffsetVSpline);
    // Version 2 data ends here, so in a fresh channel the scale splines stay null and the scales
    // stay 1.
    if (s.Input() && version == 2)
        return;
    SerialiseFlaggedSpline(s, "hasTextureScaleUSpline\t", m_textureScaleUSpline);
    SerialiseFlaggedSpline(s, "hasTextureScaleVSpline\t", m_textureScaleVSpline);
}

bkAnimationChannel::InstanceData* bkAnimationMaterial::GetInstanceData(bkAnimationActorNodeData* nodeData,
                                                                       InstanceData* existing)
{
    MaterialInstanceData* record =
        existing != nullptr ? static_cast<MaterialInstanceData*>(existing) : new MaterialInstanceData;
    // A reused record may still point at the previous node's targets; with both null, the next
    // texture application binds it again.
    record->m_renderBehaviour = nullptr;
    record->m_vertexBlend = nullptr;
    return bkAnimationChannel::GetInstanceData(nodeData, record);
}
