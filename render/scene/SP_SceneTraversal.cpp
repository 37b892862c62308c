/*
 * Walks the scene tree for one view and hands the nodes that survive culling to the display lists.
 * Cull filters a node by its attributes and finds its local-to-camera matrix; CullSubtree tests
 * the volumes, asks the cull behaviour, adds the node and calls Cull on the children. Both need
 * s_current_traversal_info set and the camera matrix pushed before the walk starts. A parent's
 * frustum result reaches its children through g_sceneTraversalAllInView.
 */
#include "render/scene/SP_SceneTraversal.h"

#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneNode.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Transform.h"

spSceneTraversalInfo* spSceneTraversalInfo::s_current_traversal_info = nullptr;
uint32_t spSceneTraversalInfo::s_droppedNodeCount = 0;
bool g_sceneTraversalAllInView = false;

namespace
{

spScene* s_currentScene = nullptr;

} // namespace

void spInternal_SetCurrentScene(spScene* scene)
{
    s_currentScene = scene;
}

spScene* spGetScene()
{
    return s_currentScene;
}

// The record points into its own matrix array, so a plain copy would share the source's stack.
// Camera and viewport are kept by address and must outlive it.
spSceneTraversalInfo::spSceneTraversalInfo(spDisplayList* const* displayLists, int count,
                                           const spViewport& viewport, uint32_t attributeMask,
                                           uint32_t attributeValue, spCamera& camera)
    : m_flag(0), m_attributeMask(attributeMask), m_attributeValue(attributeValue),
      m_frustum(camera, viewport), m_camera(&camera), m_viewport(&viewport), m_matrixStackTop(m_matrixStack),
      m_displayLists(), m_displayListCount(count), m_matrixStackEnd(m_matrixStack + c_matrixSlots)
{
    if (count < 0 || count > c_maxDisplayLists)
        KSW_FATAL("spSceneTraversalInfo::spSceneTraversalInfo() -- %d display lists (at most %d)\n", count,
                  c_maxDisplayLists);
    for (int i = 0; i < count; ++i)
        m_displayLists[i] = displayLists[i];
}

bool spSceneTraversalInfo::PushMatrix(const mlMatrix3x4& matrix)
{
    if (m_matrixStackTop == m_matrixStackEnd)
        return false;
    *m_matrixStackTop++ = matrix;
    return true;
}

namespace
{

using CullResult = spSceneNodeCullBehaviour::CullResult;

} // namespace

void spSceneNode::Cull()
{
    spSceneTraversalInfo& info = *spSceneTraversalInfo::s_current_traversal_info;
    // A mismatch leaves out the children too. With mask 0x3 and value 0x1 a node passes when its
    // two low bits are 01, whatever the others are.
    if ((m_attributes & info.m_attributeMask) != info.m_attributeValue)
        return;

    // The matrix of the nearest transformed ancestor, or the camera's; on an empty stack this
    // would point before the array.
    mlMatrix3x4* matrix = info.m_matrixStackTop - 1;
    bool pushed = false;
    if (m_localTransform != nullptr)
    {
        // The camera matrix takes one of the 64 slots, so a path can hold 63 transformed nodes.
        // The next is left out with its whole subtree, yet counted once.
        if (info.m_matrixStackTop == info.m_matrixStackEnd)
        {
            ++spSceneTraversalInfo::s_droppedNodeCount;
            return;
        }
        m_localTransform->UpdateMatrixIfNecessary();
        mlMatrixMultiply(*info.m_matrixStackTop, *matrix, m_localTransform->m_matrix);
        matrix = info.m_matrixStackTop++;
        pushed = true;
    }
    CullSubtree(info, *matrix);
    if (pushed)
        --info.m_matrixStackTop;
}

void spSceneNode::CullSubtree(spSceneTraversalInfo& info, const mlMatrix3x4& m)
{
    int result = spSceneNodeCullBehaviour::CullResult_Draw;
    if (m_cullBehaviour != nullptr)
    {
        CullResult answer = m_cullBehaviour->PreCull();
        if (answer != spSceneNodeCullBehaviour::CullResult_NoOpinion)
            result = answer;
        if (answer == spSceneNodeCullBehaviour::CullResult_Drop)
            return;
    }
    // Overrides PreCull's answer and keeps PostCull from being asked, but the children of an
    // invisible node are still walked.
    if (!HasAttribute(spSceneNodeAttribute_Visible))
        result = spSceneNodeCullBehaviour::CullResult_Skip;

    uint32_t clip = 63;
    uint32_t inherited = 63;
    if (g_sceneTraversalAllInView)
    {
        clip = 0;
        inherited = 0;
        if (result == spSceneNodeCullBehaviour::CullResult_Draw &&
            m_nodeVolume.GetType() == spBoundingVolumeType_Sphere)
        {
            mlVector3D c = m_nodeVolume.GetSphereCentre();
            // Camera-space depth of the sphere's centre. With a scale of 1, a ratio of 0.01 and a
            // depth of 200 the limit is 2, so a radius of 1.5 is not drawn.
            float z = m[0].z * c.x + m[1].z * c.y + m[2].z * c.z + m[3].z;
            if (m_nodeVolume.GetSphereRadius() <
                info.m_frustum.GetScreenSpaceScale() * g_currentScreenspaceCullingRatio * z)
                result = spSceneNodeCullBehaviour::CullResult_Skip;
        }
    }

    if (m_treeVolume.GetType() == spBoundingVolumeType_Sphere && clip != 0)
    {
        clip = info.m_frustum.TestBoundingSphereFullClipping(m_treeVolume, m);
        // Kept apart from clip, which the node's own volume may change below; the children depend
        // on the result for the whole tree volume.
        inherited = clip;
        if ((clip & spClipCode_Outside) != 0)
            return;
    }

    if (result != spSceneNodeCullBehaviour::CullResult_Skip)
    {
        if (clip != 0 && m_nodeVolume.GetType() == spBoundingVolumeType_Sphere)
        {
            clip = info.m_frustum.TestBoundingSphere(m_nodeVolume, m);
            // Either value only stops this node from being drawn: the children are still walked,
            // and PostCull may still turn it into Draw.
            if ((clip & spClipCode_Outside) != 0)
                result = HasAttribute(spSceneNodeAttribute_ReportOutside)
                             ? spSceneNodeCullBehaviour::CullResult_Drop
                             : spSceneNodeCullBehaviour::CullResult_Skip;
        }
        if (m_cullBehaviour != nullptr)
        {
            CullResult answer = m_cullBehaviour->PostCull(static_cast<CullResult>(result));
            if (answer != spSceneNodeCullBehaviour::CullResult_NoOpinion)
                result = answer;
            if (answer == spSceneNodeCullBehaviour::CullResult_Drop)
                return;
        }
        if (result == spSceneNodeCullBehaviour::CullResult_Draw)
        {
            spDisplayList* list = info.GetDisplayList(m_displayListIndex);
            if (list != nullptr)
                list->Add(this, m, clip);
            else
                ++spSceneTraversalInfo::s_droppedNodeCount;
        }
    }

    // The returns above come before the flag is changed, so only this path has to restore it.
    bool entry = g_sceneTraversalAllInView;
    for (spSceneNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
    {
        g_sceneTraversalAllInView = inherited == 0;
        child->Cull();
    }
    g_sceneTraversalAllInView = entry;
}
