#pragma once
// The record of one cull walk of the scene tree for one view: the frustum, the display lists the
// visible nodes go into, and the stack of local-to-camera matrices of the transformed ancestors.
// The walk itself is spSceneNode::Cull.

#include "render/scene/SP_CameraSpaceFrustum.h"

#include "support/ML_Matrix.h"

#include <cstdint>

class spCamera;
class spDisplayList;
class spScene;
class spViewport;

class spSceneTraversalInfo
{
public:
    static constexpr int c_maxDisplayLists = 8;
    static constexpr int c_matrixSlots = 64;

    // Copies count display-list pointers (more than 8 is fatal) and builds the frustum. The caller
    // writes the camera matrix into the first slot and pushes it before the walk.
    spSceneTraversalInfo(spDisplayList* const* displayLists, int count, const spViewport& viewport,
                         uint32_t attributeMask, uint32_t attributeValue, spCamera& camera);

    spSceneTraversalInfo(const spSceneTraversalInfo&) = delete;
    spSceneTraversalInfo& operator=(const spSceneTraversalInfo&) = delete;

    // Pushes a copy of the matrix (the camera matrix before the walk); false when the stack is full.
    bool PushMatrix(const mlMatrix3x4& matrix);

    // The display list of the index; null outside the record's count.
    spDisplayList* GetDisplayList(int index) const
    {
        return index >= 0 && index < m_displayListCount ? m_displayLists[index] : nullptr;
    }

    static void SetTraversalInfo(spSceneTraversalInfo* info) { s_current_traversal_info = info; }
    static spSceneTraversalInfo* GetTraversalInfo() { return s_current_traversal_info; }

    // Nodes left out because a path held more transformed nodes than the matrix stack has slots, or
    // because their display-list index named no list; counted since start.
    static uint32_t GetDroppedNodeCount() { return s_droppedNodeCount; }

    uint8_t m_flag;
    uint32_t m_attributeMask;
    uint32_t m_attributeValue;
    spCameraSpaceFrustum m_frustum;
    spCamera* m_camera;
    const spViewport* m_viewport;
    mlMatrix3x4* m_matrixStackTop;
    spDisplayList* m_displayLists[c_maxDisplayLists];
    int32_t m_displayListCount;
    mlMatrix3x4 m_matrixStack[c_matrixSlots];
    mlMatrix3x4* m_matrixStackEnd;

    static spSceneTraversalInfo* s_current_traversal_info;
    static uint32_t s_droppedNodeCount;
};

// True while the parent being walked lies wholly inside the frustum, so its descendants need no
// frustum test.
extern bool g_sceneTraversalAllInView;

// The scene being culled or rendered (set by the scene display), else null.
void spInternal_SetCurrentScene(spScene* scene);
spScene* spGetScene();
