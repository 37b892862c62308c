/*
 * Lets special nodes steer how their subtree is optimised, culled and drawn. A group's Cull fixes
 * its matrix and frustum, has FastCull fill the entry array and lists the group once; Render
 * replays that array, so it relies on the last Cull and on the listed nodes still existing. A
 * state switcher lists itself around its subtree and tells its draws apart by a counter that Cull
 * resets. The containment flag is shared by all groups, so fast culls must not overlap.
 */
#include "render/scene/SP_ScenePartition.h"

#include "render/device/SP_PerformanceManager.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_Validation.h"
#include "render/scene/SP_CameraSpaceFrustum.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneTraversal.h"
#include "render/scene/SP_SceneUtil.h"

#include "support/ML_Transform.h"

#include <cstring>

uint32_t spStaticSceneNodeGroup::s_droppedEntries = 0;

namespace
{

// Set while the fast cull walks below a node whose tree sphere lies wholly in view.
bool s_allContained = false;

} // namespace

// The base node does the recursion, so not calling it is what ends the pass here.
void spScenePartition::Optimise(spSceneOptimiserInfo&) {}

// Static node group.

spStaticSceneNodeGroup::spStaticSceneNodeGroup(int nodeCount)
{
    SetNodeCount(nodeCount);
}

spStaticSceneNodeGroup::~spStaticSceneNodeGroup()
{
    delete[] m_entries;
}

// Filled entries are lost, so Render draws nothing until the next Cull. With n of 0 or below the
// array stays null, and FastCull's test of count against room keeps it from being written.
void spStaticSceneNodeGroup::SetNodeCount(int n)
{
    delete[] m_entries;
    m_entries = nullptr;
    m_nodeCount = n;
    m_entryCount = 0;
    if (n > 0)
        m_entries = new Entry[n];
}

void spStaticSceneNodeGroup::Optimise(spSceneOptimiserInfo&) {}

void spStaticSceneNodeGroup::Cull()
{
    if (!spPerformanceManager::GetSwitch(spPerformanceSwitch_StaticSceneNodeGroupEnable))
    {
        spSceneNode::Cull();
        return;
    }
    spSceneTraversalInfo& info = *spSceneTraversalInfo::GetTraversalInfo();
    // The top pointer is one past the last matrix, so a full stack has no slot for the group's
    // own; the group is then left out of the frame.
    if (info.m_matrixStackTop == info.m_matrixStackEnd)
    {
        ++spSceneTraversalInfo::s_droppedNodeCount;
        return;
    }
    const mlMatrix3x4& parent = info.m_matrixStackTop[-1];
    mlMatrix3x4* matrix = info.m_matrixStackTop++;
    if (const mlTransform* local = GetLocalToParentTransform())
    {
        local->UpdateMatrixIfNecessary();
        mlMatrixMultiply(*matrix, parent, local->m_matrix);
    }
    else
        *matrix = parent;

    // The stack slot is given back at the end of this method, so Render needs a copy of its own.
    m_groupMatrix = *matrix;
    m_frustum = &info.m_frustum;
    m_entryCount = 0;
    s_allContained = false;
    FastCull(this);

    spDisplayList* list = info.GetDisplayList(0);
    if (list != nullptr)
        list->Add(this, *matrix, 63);
    else
        ++spSceneTraversalInfo::s_droppedNodeCount;
    --info.m_matrixStackTop;
}

void spStaticSceneNodeGroup::FastCull(spSceneNode* node)
{
    const spBoundingVolume& nodeVolume = node->GetBoundingVolume();
    const spBoundingVolume& treeVolume = node->GetBoundingVolumeTree();
    bool draw = node->HasAttribute(spSceneNodeAttribute_Visible);
    bool walkChildren = true;
    uint32_t clip;
    uint32_t inherited;
    if (s_allContained)
    {
        clip = 0;
        inherited = 0;
        if (draw && nodeVolume.GetType() == spBoundingVolumeType_Sphere)
        {
            const mlMatrix3x4& m = m_groupMatrix;
            mlVector3D c = nodeVolume.GetSphereCentre();
            // Only the depth of the centre is needed. With m[3].z = 10, the rest of m identity and
            // a centre z of 5, z is 15; a scale times ratio of 0.01 gives a limit of 0.15, so a
            // radius of 0.1 is not drawn and one of 0.2 is. The children are walked either way.
            float z = m[0].z * c.x + m[1].z * c.y + m[2].z * c.z + m[3].z;
            if (nodeVolume.GetSphereRadius() <
                m_frustum->GetScreenSpaceScale() * g_currentScreenspaceCullingRatio * z)
                draw = false;
        }
    }
    else
    {
        // Without a tree sphere nothing is known about the subtree, so the children must do their
        // own tests.
        clip = 63;
        inherited = 63;
        if (treeVolume.GetType() == spBoundingVolumeType_Sphere)
        {
            clip = m_frustum->TestBoundingSphereFullClipping(treeVolume, m_groupMatrix);
            inherited = clip;
            if ((clip & spClipCode_Outside) != 0)
            {
                draw = false;
                walkChildren = false;
            }
        }
        // A clip of 0 from the tree sphere already covers the node. The result here affects this
        // node alone; the children go by the inherited value, since they can be in view when the
        // node is not.
        if (nodeVolume.GetType() == spBoundingVolumeType_Sphere && clip != 0)
        {
            clip = m_frustum->TestBoundingSphere(nodeVolume, m_groupMatrix);
            if ((clip & spClipCode_Outside) != 0)
                draw = false;
        }
    }

    if (draw)
    {
        if (m_entryCount < m_nodeCount)
            m_entries[m_entryCount++] = {node, clip};
        else
            ++s_droppedEntries;
    }
    if (!walkChildren)
        return;
    for (spSceneNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        bool entry = s_allContained;
        s_allContained = inherited == 0;
        FastCull(child);
        s_allContained = entry;
    }
}

void spStaticSceneNodeGroup::Render()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    device->SetTransform(spRenderTransform_ModelToCamera, mlMatrix4x4(m_groupMatrix));
    device->SetTexture(0, nullptr);
    device->SetTexture(1, nullptr);
    for (int i = 0; i < m_entryCount; ++i)
    {
        device->SetRenderState(spRenderState_ClipStatus, static_cast<int>(m_entries[i].m_clipFlags));
        spRenderListedNode(m_entries[i].m_node);
    }
}

void spStaticSceneNodeGroup::Validate(spSceneValidationInfo& info)
{
    // FastCull starts at the group itself, so a visible group would enter its own array and Render
    // would draw it from within itself.
    if (HasAttribute(spSceneNodeAttribute_Visible))
        spValidationManager::ThrowError(
            "spStaticSceneNodeGroup instance has attribute spSceneNodeAttribute_Visible.\n");
    for (spSceneNode* node = spSceneUtil::GetNextInTreeTraversal(this, this); node != nullptr;
         node = spSceneUtil::GetNextInTreeTraversal(this, node))
    {
        // One matrix serves all entries, so a descendant's own transform would be ignored in both
        // culling and drawing.
        const mlTransform* transform = node->GetLocalToParentTransform();
        if (transform != nullptr && !spIsIdentityTransform(*transform))
            spValidationManager::ThrowError(
                "Static scene node group descendent has non-identity transform.\n%s\n",
                GetSceneNodePathString(node).c_str());
        if (node->AsSceneNodeInstance() != nullptr)
            spValidationManager::ThrowError(
                "Static scene node group descendent is of type spSceneNodeInstance (or derived).\n%s\n",
                GetSceneNodePathString(node).c_str());
    }
    spSceneNode::Validate(info);
}

// State switcher.

spSceneStateSwitcher::spSceneStateSwitcher()
{
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

void spSceneStateSwitcher::Cull()
{
    spSceneTraversalInfo& info = *spSceneTraversalInfo::GetTraversalInfo();
    int before[c_slotCount] = {};
    for (int slot = 0; slot < c_slotCount; ++slot)
        if (spDisplayList* list = info.GetDisplayList(slot))
            before[slot] = list->GetNodeCount();

    spSceneNode::Cull();

    spDisplayList* own = info.GetDisplayList(GetDisplayListIndex());
    if (own != nullptr && info.m_matrixStackTop > info.m_matrixStack)
        own->Add(this, info.m_matrixStackTop[-1], 63);
    else
        ++spSceneTraversalInfo::s_droppedNodeCount;

    for (int slot = 0; slot < c_slotCount; ++slot)
        if (spDisplayList* list = info.GetDisplayList(slot))
            m_subtreeCounts[slot] = list->GetNodeCount() - before[slot] - 2;
    m_renderCount = 0;
}

void spSceneStateSwitcher::Render()
{
    // After a cull the counter is 0, so the first draw calls PreRenderTree and the second, at 1,
    // PostRenderTree. Before any cull, -1 % 2 is -1 and not 1, so PreRenderTree runs.
    if (m_renderCount % 2 == 1)
        PostRenderTree();
    else
        PreRenderTree();
    ++m_renderCount;
}
