/*
 * Draws a laser barrier by culling the same few model nodes repeatedly, each time under a
 * different matrix. Begin lays out the parts between two end points, Update decides from noise
 * whether the beam is bright, and Cull hands that state to each part. The parts hold plain
 * pointers into the model, so they are valid only while the visual holds it.
 */
#include "game/creatures/OV_BarrierVisual.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneTraversal.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "support/ML_Scalar.h"
#include "support/UT_Noise.h"

#include <cmath>

namespace
{

const kswString c_barrierModelName("shieldemitter");
const kswString c_barrierModelDirectory("/fxmdl");
constexpr int c_barrierModelFlags = 16;
const char* const c_laserFieldNodeName = "laserfield";
const char* const c_emitterNodeName = "emitter";
// Scales the flicker time into the noise coordinate: a time of 0.5 samples the noise at 30.
constexpr float c_flickerRate = 60.0f;

// The first mesh surface of the node's subtree, or null.
spMeshSurface* FirstMeshSurface(spSceneNode& root)
{
    // The walk starts at the root itself and stays within its subtree; surfaces after the first
    // are not looked at.
    for (spSceneNode* node = &root; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(&root, node))
        if (spMeshSurface* surface = ovSceneNodeUtil::CastToMeshSurface(*node))
            return surface;
    return nullptr;
}

} // namespace

// A part.

ovBarrierVisualComponent::ovBarrierVisualComponent(spSceneNode* node, const mlTransform& transform,
                                                   bool brightControlled, bool hideWhenOff)
    : m_node(node), m_transform(transform), m_brightControlled(brightControlled ? 1 : 0),
      m_hideWhenOff(hideWhenOff ? 1 : 0)
{
}

void ovBarrierVisualComponent::Cull(bool active, bool bright)
{
    if (m_hideWhenOff != 0 && !active)
        return;
    if (m_node == nullptr)
        return;
    if (m_brightControlled != 0)
        if (spMeshSurface* surface = FirstMeshSurface(*m_node))
        {
            // The opacity is written to the node's own surface, so it applies to every part that
            // names the same node.
            const float opacity = bright ? 1.0f : ovBarrierVisual2::c_dimOpacity;
            for (int e = 0; e < surface->GetElementCount(); ++e)
            {
                spMeshElement& element = surface->GetElement(e);
                if (spSurfaceProperties* properties = element.GetSurfaceProperties())
                    properties->SetOpacity(opacity);
                else if (void* block = element.GetStateBlock())
                    ovRenderStateBlock_SetOpacity(block, opacity);
            }
        }
    // The stack top points one past the last matrix. At the bottom there is no parent to read at
    // [-1], and at the end there is no room to push, so the part is skipped in both cases.
    spSceneTraversalInfo* info = spSceneTraversalInfo::GetTraversalInfo();
    if (info == nullptr || info->m_matrixStackTop == info->m_matrixStack ||
        info->m_matrixStackTop == info->m_matrixStackEnd)
        return;
    // The matrix has to be brought up to date with the transform before it is read below.
    m_transform.UpdateMatrixIfNecessary();
    mlMatrix3x4 matrix;
    mlMatrixMultiply(matrix, info->m_matrixStackTop[-1], m_transform.m_matrix);
    info->PushMatrix(matrix);
    m_node->Cull();
    // Pops the matrix pushed above, so the next part starts from the same parent matrix.
    --info->m_matrixStackTop;
}

mlTransform ovBarrierPartTransform(const mlVector3D& position, const mlVector3D& direction, bool mirrored)
{
    // A quaternion takes half the turn angle. For direction (0, 1) atan2 gives 90 degrees, half is
    // 45, and the yaw is about (0.707, 0, 0, 0.707). The z component is ignored, and a zero
    // direction gives no turn.
    const float half = 0.5f * std::atan2(direction.y, direction.x);
    const mlQuaternion yaw(std::cos(half), 0.0f, 0.0f, std::sin(half));
    // Half a turn about the facing axis keeps the facing and turns up to down.
    const mlQuaternion rotation = mirrored ? yaw * mlQuaternion(0.0f, 1.0f, 0.0f, 0.0f) : yaw;
    return mlTransform(rotation, position, 1.0f);
}

// The visual.

ovBarrierVisual2::ovBarrierVisual2()
{
    if (ovModelArchive* archive = ovModelArchive::GetInstance())
        m_model = archive->Load(
            ovModelDescription(c_barrierModelName, c_barrierModelDirectory, c_barrierModelFlags, ovManagedNodeType_None));
    if (m_model != nullptr)
        if (spSceneNode* field = m_model->FindNode(c_laserFieldNodeName))
            ovPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToSceneTree(*field);
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

ovBarrierVisual2::~ovBarrierVisual2()
{
    // The parts go first because they point at nodes of the model released below.
    m_components.clear();
    if (m_model == nullptr)
        return;
    if (ovModelArchive* archive = ovModelArchive::GetInstance())
        archive->ReleaseModel(*m_model);
    else
        delete m_model;
}

void ovBarrierVisual2::Begin(const mlVector3D& a, const mlVector3D& b, float flickerTime, bool posts, bool mirrored)
{
    m_components.clear();
    mlVector3D d = b - a;
    // The length must be taken before d is normalised, as both branches need the true distance.
    const float length = d.Magnitude();
    d.NormaliseSafe();
    if (posts)
    {
        spSceneNode* emitter = m_model != nullptr ? m_model->FindNode(c_emitterNodeName) : nullptr;
        if (length > c_shortestPostedBeam)
        {
            // Each post faces the other, hence the reversed direction for the second. On a beam of
            // length 4 they stand 0.8 and 3.2 from end a; at exactly 2.6 there are none.
            m_components.emplace_back(emitter, ovBarrierPartTransform(a + d * c_postInset, d, mirrored), false, false);
            m_components.emplace_back(emitter, ovBarrierPartTransform(b - d * c_postInset, d * -1.0f, mirrored), false,
                                      false);
        }
    }
    else
    {
        spSceneNode* field = m_model != nullptr ? m_model->FindNode(c_laserFieldNodeName) : nullptr;
        // Only whole segments are laid, and the remainder is split between the ends. A length of
        // 3.5 gives 3 segments starting 0.25, 1.25 and 2.25 from end a; a length below 1 gives
        // none.
        const int count = static_cast<int>(std::floor(length / c_segmentLength));
        const mlVector3D start = (a + b) * 0.5f - d * (static_cast<float>(count) * c_segmentLength * 0.5f);
        for (int i = 0; i < count; ++i)
            m_components.emplace_back(field,
                                      ovBarrierPartTransform(start + d * (static_cast<float>(i) * c_segmentLength), d,
                                                             mirrored),
                                      true, true);
    }
    m_bright = 1;
    m_flickerTime = flickerTime;
}

void ovBarrierVisual2::Update()
{
    // The time advances whether or not the barrier is active. One subtraction is enough for steps
    // under 100: 100.02 becomes 0.02.
    m_flickerTime += ovGame::GetStepTime();
    if (m_flickerTime > c_flickerWrap)
        m_flickerTime -= c_flickerWrap;
    // The absolute value keeps the coordinate from going negative when Begin was given a negative
    // flicker time.
    const float sample = utNoise::GetNoiseInternalPS2({std::fabs(c_flickerRate * m_flickerTime), 0.0f, 0.0f, 0.0f},
                                                      utNoise::c_k2, utNoise::c_k3);
    m_bright = sample > 0.0f ? 1 : 0;
}

void ovBarrierVisual2::Cull()
{
    for (ovBarrierVisualComponent& component : m_components)
        component.Cull(m_active != 0, m_bright != 0);
}
