/*
 * Draws soft blob shadows on the ground under scene nodes, from a fixed pool of behaviours that
 * hook into the nodes' cull slots. RequestBlobShadow gives a free behaviour to a node; during
 * culling PostCull notes whether the node is visible, and the caster's Render then draws a
 * textured quad for each one so marked. A cull group lets a shadow share the slot with a behaviour
 * that is already there. The pool owns the shadows, so nodes and groups hold them as shared, and
 * an owner must outlive its shadow or be released first.
 */
#include "game/effects/OV_InGameShadowCaster.h"

#include "game/core/OV_CollisionManager.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_TextureSource.h"

#include "render/device/SP_Material.h"
#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/UT_ExecutionProfiler.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Transform.h"

#include <algorithm>

ovInGameShadowCaster* ovInGameShadowCaster::s_instance = nullptr;

namespace
{

// Truncates, so 0.5 gives 127; channels are expected within 0 to 1, as the mask wraps anything
// beyond.
uint32_t Byte(float channel)
{
    return static_cast<uint32_t>(static_cast<int32_t>(255.0f * channel)) & 0xFFu;
}

bool IsBlobShadow(const spSceneNodeCullBehaviour* behaviour)
{
    return behaviour != nullptr &&
           behaviour->GetTypeInformation() == ovBlobShadowBehaviour::GetStaticTypeInformation();
}

// The type comparison is what makes the static_cast valid; null and other behaviours give null.
ovCullGroup* AsCullGroup(spSceneNodeCullBehaviour* behaviour)
{
    if (behaviour == nullptr || !(behaviour->GetTypeInformation() == ovCullGroup::GetStaticTypeInformation()))
        return nullptr;
    return static_cast<ovCullGroup*>(behaviour);
}

} // namespace

// ovCullGroup

ovCullGroup::~ovCullGroup()
{
    // Only children handed over as not shared belong to the group.
    if (!m_firstShared)
        delete m_first;
    if (!m_secondShared)
        delete m_second;
}

// Fills the first empty place; a third child is fatal.
void ovCullGroup::AddBehaviour(spSceneNodeCullBehaviour* behaviour, bool shared)
{
    if (m_first == nullptr)
    {
        m_first = behaviour;
        m_firstShared = shared;
        return;
    }
    if (m_second == nullptr)
    {
        m_second = behaviour;
        m_secondShared = shared;
        return;
    }
    KSW_FATAL("ovCullGroup::AddBehaviour -- cull group currently only supports two children behaviours");
}

// Takes the child out without deleting it. Marking the empty place as shared leaves ownership with
// the caller, whatever it was before.
void ovCullGroup::RemoveBehaviour(const spSceneNodeCullBehaviour* behaviour)
{
    if (behaviour == nullptr)
        return;
    if (m_first == behaviour)
    {
        m_first = nullptr;
        m_firstShared = true;
    }
    else if (m_second == behaviour)
    {
        m_second = nullptr;
        m_secondShared = true;
    }
}

// The first child decides alone if its result is Skip or any value above it in the enumeration;
// otherwise the second child's answer is returned, even when the first had an opinion. An empty
// first place counts as an empty group, which holds because LeaveOwnerCullSlot dissolves a group
// as soon as it loses a child.
spSceneNodeCullBehaviour::CullResult ovCullGroup::PreCull()
{
    if (m_first == nullptr)
        return CullResult_NoOpinion;
    const CullResult first = m_first->PreCull();
    if (first >= CullResult_Skip || m_second == nullptr)
        return first;
    return m_second->PreCull();
}

spSceneNodeCullBehaviour::CullResult ovCullGroup::PostCull(CullResult result)
{
    if (m_first == nullptr)
        return result;
    const CullResult first = m_first->PostCull(result);
    if (m_second == nullptr)
        return first;
    // A first child without an opinion leaves the node's own result standing.
    const CullResult second = m_second->PostCull(first != CullResult_NoOpinion ? first : result);
    // A shadow in second place has no opinion of its own, so the first child's answer passes
    // through unchanged.
    return second != CullResult_NoOpinion ? second : first;
}

// ovBlobShadowBehaviour

void ovBlobShadowBehaviour::SetOwner(spSceneNode* node, float size, uint32_t colour, bool variableSize)
{
    m_size = size;
    m_colour = colour;
    m_variableSize = variableSize;
    // Without a node the owner stays as it was and the behaviour is not activated.
    if (node == nullptr)
        return;
    m_shadowOwner = node;
    if (spSceneNodeCullBehaviour* old = node->GetCullBehaviour())
    {
        // The node lets go of it first, so that installing the group does not delete it.
        node->SetCullBehaviour(old, spSceneNodeBehaviourUsage_Shared);
        auto* group = new ovCullGroup;
        // Another shadow of the pool is never the group's to delete.
        group->AddBehaviour(old, IsBlobShadow(old));
        // The shadow goes in second, so that its PostCull receives the older behaviour's verdict
        // and hides along with the node.
        group->AddBehaviour(this, true);
        node->SetCullBehaviour(group, spSceneNodeBehaviourUsage_Owned);
    }
    else
    {
        node->SetCullBehaviour(this, spSceneNodeBehaviourUsage_Shared);
    }
    m_active = true;
}

// Undoes SetOwner on the node's side. It reads the owner and its cull slot, so it has to run while
// the node still exists and before m_shadowOwner is cleared.
void ovBlobShadowBehaviour::LeaveOwnerCullSlot()
{
    spSceneNode* node = m_shadowOwner;
    if (node == nullptr)
        return;
    spSceneNodeCullBehaviour* slot = node->GetCullBehaviour();
    // The shadow had the slot to itself, so emptying the slot is enough.
    if (slot == this)
    {
        node->SetCullBehaviour(nullptr, spSceneNodeBehaviourUsage_Owned);
        return;
    }
    ovCullGroup* group = AsCullGroup(slot);
    if (group == nullptr)
    {
        node->SetCullBehaviour(nullptr, spSceneNodeBehaviourUsage_Owned);
        return;
    }
    // Must come before the node drops the group, whose destructor deals with whatever children it
    // still holds.
    group->RemoveBehaviour(this);
    // The child left alone goes back to the node, so that groups never nest.
    spSceneNodeCullBehaviour* other = group->GetFirst() != nullptr ? group->GetFirst() : group->GetSecond();
    if (other == nullptr)
    {
        node->SetCullBehaviour(nullptr, spSceneNodeBehaviourUsage_Owned);
        return;
    }
    // Read before the removal below, which resets the flag to shared.
    const bool shared = other == group->GetFirst() ? group->IsFirstShared() : group->IsSecondShared();
    // The node owns the group and deletes it when the slot is refilled. A child still inside and
    // not shared would be deleted with it, just as the node takes it over.
    group->RemoveBehaviour(other);
    node->SetCullBehaviour(other,
                           shared ? spSceneNodeBehaviourUsage_Shared : spSceneNodeBehaviourUsage_Owned);
}

// Runs when the owner is culled and reopens the shadow for one drawing. Render sets m_hidden again
// afterwards, so an owner that the next cull pass never reaches casts no leftover shadow.
spSceneNodeCullBehaviour::CullResult ovBlobShadowBehaviour::PostCull(CullResult result)
{
    m_hidden = !(result == CullResult_NoOpinion || result == CullResult_Draw);
    return CullResult_NoOpinion;
}

// The vectors a and b run from the centre to the middles of the sides, so the quad measures twice
// their lengths. With variableUV the texture is turned a quarter: u then grows along b and v falls
// along a, while otherwise u grows along a and v falls along b.
void ovBlobShadowBehaviour::DrawStrip(const mlVector3D& ground, const mlVector3D& a, const mlVector3D& b,
                                      bool variableUV) const
{
    const spPrimitiveVertex strip[c_vertexCount] = {
        ovPrimitiveVertex(ground - a + b, m_colour, variableUV ? 1.0f : 0.0f, variableUV ? 1.0f : 0.0f),
        ovPrimitiveVertex(ground - a - b, m_colour, 0.0f, 1.0f),
        ovPrimitiveVertex(ground + a + b, m_colour, 1.0f, 0.0f),
        ovPrimitiveVertex(ground + a - b, m_colour, variableUV ? 0.0f : 1.0f, variableUV ? 0.0f : 1.0f),
    };
    const ovPrimitiveRenderer draw;
    draw(spRenderPrimitive_TriangleStrip, strip, c_vertexCount);
}

bool ovBlobShadowBehaviour::Render()
{
    // The variable kind makes its own check of the active and hidden flags.
    if (m_variableSize)
        return RenderVariableSize();
    if (!m_active || m_hidden)
        return false;
    const mlVector3D position = spSceneUtil::GetWorldSpacePosition(m_shadowOwner);
    m_lastPosition = position;
    mlVector3D ground;
    mlVector4D plane;
    ovCollisionManager::CalculateGroundPlaneAndPosition(position, ground, plane);
    const mlVector3D normal(plane.x, plane.y, plane.z);
    // Builds two axes lying in the ground plane. On level ground, with normal (0, 0, 1), b comes
    // out as +y and a as +x; on a slope both tilt with it. The owner's rotation plays no part
    // here.
    mlVector3D b = mlVectorCross(normal, mlVectorX);
    mlVector3D a = mlVectorCross(b, normal);
    a.Normalise();
    b.Normalise();
    // Shifts the quad off the ground surface, as two coplanar surfaces would flicker through each
    // other.
    ground.z += ovInGameShadowCaster::c_groundOffset;
    DrawStrip(ground, a * m_size, b * m_size, false);
    // Closed until the next PostCull finds the owner visible.
    m_hidden = true;
    return true;
}

bool ovBlobShadowBehaviour::RenderVariableSize()
{
    if (!m_active || m_hidden)
        return false;
    mlTransform world;
    spSceneUtil::BuildLocalToWorldTransform(world, m_shadowOwner);
    const mlVector3D position = world.GetTranslation();
    m_lastPosition = position;
    mlVector3D ground;
    mlVector4D plane;
    ovCollisionManager::CalculateGroundPlaneAndPosition(position, ground, plane);
    const mlVector3D normal(plane.x, plane.y, plane.z);

    // Starting from 0 keeps the owner's own origin inside the box.
    float maxY = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float minX = 0.0f;
    // Starting from the identity measures the box in the owner's own space; its world rotation and
    // scale come in later, through the axes and the scale factor.
    const mlTransform identity;
    FindExtents(m_shadowOwner, identity, identity, maxY, maxX, minY, minX, 0);
    float rx = maxX - minX;
    float ry = maxY - minY;
    // Limits the shadow to twice as long as wide, so that a thin row of parts still gets a visible
    // blob: extents of 1 by 4 become 2 by 4.
    if (rx < 0.5f * ry)
        rx = 0.5f * ry;
    else if (ry < 0.5f * rx)
        ry = 0.5f * rx;

    mlVector3D x = world.TransformVector(mlVectorX);
    mlVector3D y = world.TransformVector(mlVectorY);
    // An owner scaled down to almost nothing has no usable direction to normalise, so it gets no
    // quad.
    const bool drawn = x.Magnitude() >= 0.00001f && y.Magnitude() >= 0.00001f;
    if (drawn)
    {
        // Lays the owner's x axis into the ground plane, so that the shadow turns with the owner.
        // The transformed y served only the length test and is replaced by a vector perpendicular
        // to both x and the normal.
        y = mlVectorCross(normal, x);
        x = mlVectorCross(y, normal);
        x.Normalise();
        y.Normalise();
        // Halves the full extents, as DrawStrip wants half sides, and adds a fifth as margin: an
        // extent of 2 at scale 1 gives a half side of 1.2.
        const float scale = 0.5f * world.GetScale() * 1.2f;
        ground.z += ovInGameShadowCaster::c_groundOffset;
        DrawStrip(ground, x * (rx * scale), y * (ry * scale), true);
    }
    // Set even if nothing was drawn, so the shadow waits for the next cull pass either way.
    m_hidden = true;
    return drawn;
}

// Walks the subtree depth first and widens the box by the origin of each mesh node. The vertices
// are not looked at, so a large mesh counts as a single point.
void ovBlobShadowBehaviour::FindExtents(const spSceneNode* node, const mlTransform& transform,
                                        const mlTransform& second, float& maxY, float& maxX, float& minY,
                                        float& minX, int depth)
{
    if (node->HasAttribute(spSceneNodeAttribute_Mesh))
    {
        const mlVector3D t = transform.GetTranslation();
        maxX = std::max(maxX, t.x);
        minX = std::min(minX, t.x);
        maxY = std::max(maxY, t.y);
        minY = std::min(minY, t.y);
    }
    for (const spSceneNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        mlTransform combined;
        // Carries the child's offset through all its parents up to the starting node, so that
        // every origin is compared in the same space.
        mlCombineTransform(combined, child->GetLocalToParentTransformOrIdentity(), transform);
        FindExtents(child, combined, second, maxY, maxX, minY, minX, depth + 1);
    }
}

// ovInGameShadowCaster

ovInGameShadowCaster::ovInGameShadowCaster(const spColor& colour)
    : m_colour(Byte(colour.a) << 24 | Byte(colour.r) << 16 | Byte(colour.g) << 8 | Byte(colour.b))
{
    SetAttribute(spSceneNodeAttribute_Visible, true);
    // Without a texture source m_texture keeps its initial value.
    if (const ovTextureSource* source = ovTextureSource::GetInstance())
        m_texture = source->GetTexture(ovTexture_Circles8);
    // The newest caster becomes the current one; the destructor clears the pointer only if it
    // still refers to itself.
    s_instance = this;
}

ovInGameShadowCaster::~ovInGameShadowCaster()
{
    // Shutdown is fatal on a caster that was not started, hence the test.
    if (m_behaviours != nullptr)
        Shutdown();
    if (s_instance == this)
        s_instance = nullptr;
}

void ovInGameShadowCaster::Startup()
{
    if (m_behaviours != nullptr)
        KSW_FATAL("ovInGameShadowCaster::Startup -- already started");
    // Shutdown walks the array by m_shadowCount too, so the count must not change while the pool
    // exists.
    m_behaviours = new ovBlobShadowBehaviour*[static_cast<size_t>(m_shadowCount)];
    m_given = 0;
    m_drawn = 0;
    for (int i = 0; i < m_shadowCount; ++i)
        m_behaviours[i] = new ovBlobShadowBehaviour;
}

void ovInGameShadowCaster::Shutdown()
{
    if (m_behaviours == nullptr)
        KSW_FATAL("ovInGameShadowCaster::Shutdown -- not started");
    kswTraceOutput("ovInGameShadowCaster -- %d shadows given, %d drawn\n", static_cast<int>(m_given),
                   static_cast<int>(m_drawn));
    for (int i = 0; i < m_shadowCount; ++i)
    {
        ovBlobShadowBehaviour* behaviour = m_behaviours[i];
        // Each shadow is taken out of its owner's slot before it is deleted, or the node would
        // keep a dangling pointer. Every owner still recorded here must therefore be alive.
        behaviour->m_active = false;
        behaviour->m_hidden = true;
        behaviour->LeaveOwnerCullSlot();
        behaviour->m_shadowOwner = nullptr;
        delete behaviour;
    }
    delete[] m_behaviours;
    m_behaviours = nullptr;
    m_highestUsed = 0;
}

// A behaviour without an owner is free, and the first free one is taken. When all are in use the
// request is dropped without notice and the node has no shadow.
void ovInGameShadowCaster::RequestBlobShadow(spSceneNode* node, float size, ovBlobShadowType type)
{
    if (type == ovBlobShadowType_None || m_behaviours == nullptr)
        return;
    for (int i = 0; i < m_shadowCount; ++i)
    {
        if (m_behaviours[i]->m_shadowOwner != nullptr)
            continue;
        m_behaviours[i]->SetOwner(node, size, m_colour, type == ovBlobShadowType_Variable);
        ++m_given;
        // An inclusive index that bounds the loop in Render. Releasing a shadow does not lower it;
        // only Shutdown sets it back.
        m_highestUsed = std::max(m_highestUsed, i);
        return;
    }
}

ovBlobShadowBehaviour* ovInGameShadowCaster::FindBlobShadow(const spSceneNode* node)
{
    spSceneNodeCullBehaviour* slot = node->GetCullBehaviour();
    if (IsBlobShadow(slot))
        return static_cast<ovBlobShadowBehaviour*>(slot);
    if (ovCullGroup* group = AsCullGroup(slot))
    {
        // The second place is tried first because SetOwner puts the new shadow there; if both
        // children are shadows, the later one is found.
        if (IsBlobShadow(group->GetSecond()))
            return static_cast<ovBlobShadowBehaviour*>(group->GetSecond());
        if (IsBlobShadow(group->GetFirst()))
            return static_cast<ovBlobShadowBehaviour*>(group->GetFirst());
    }
    return nullptr;
}

void ovInGameShadowCaster::ReleaseBlobShadow(spSceneNode* node)
{
    if (node == nullptr)
        return;
    ovBlobShadowBehaviour* behaviour = FindBlobShadow(node);
    if (behaviour == nullptr)
        return;
    // The behaviour itself stays in the pool. Its owner is cleared last, since leaving the slot
    // needs it and a null owner marks the entry as free for the next request.
    behaviour->m_active = false;
    behaviour->m_hidden = true;
    behaviour->LeaveOwnerCullSlot();
    behaviour->m_shadowOwner = nullptr;
}

void ovInGameShadowCaster::Render()
{
    utExecutionProfiler* profiler = utExecutionProfiler::GetInstance();
    utExecutionProfiler::LogKey key = utExecutionProfiler::c_logKeyOff;
    if (profiler != nullptr)
    {
        key = profiler->BeginExecution(utExecution_ShadowCasterRender);
        // A key of c_logKeyOff from the profiler skips the shadow pass entirely, before any render
        // state is touched.
        if (key == utExecutionProfiler::c_logKeyOff)
            return;
    }
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
    {
        // Set once for the whole pass, since DrawStrip uses a renderer without a state block and
        // relies on the blend modes, material and texture chosen here.
        device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Alpha);
        device->SetRenderState(spRenderState_TextureBlendMode, spTextureBlendMode_Modulate);
        device->SetRenderState(spRenderState_TextureFilterMode, spTextureFilterMode_Bilinear);
        device->SetMaterial(spMaterialDefault);
        device->SetTexture(0, m_texture);
    }
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    if (environment != nullptr)
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    // Counts only quads really drawn and keeps adding from frame to frame, so Shutdown reports a
    // total since Startup.
    if (m_behaviours != nullptr)
        for (int i = 0; i <= m_highestUsed; ++i)
            m_drawn += m_behaviours[i]->Render() ? 1 : 0;
    if (environment != nullptr)
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
    if (profiler != nullptr)
        profiler->EndExecution(key);
}
