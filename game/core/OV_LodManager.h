#pragma once
// Distance-switched detail for one node of an animated model: a manager holding the squared switch
// distances and a detail controller over the node's detail meshes, and three behaviours on the node
// (cloned onto every copy of it) that pick the level from their own node's distance to the camera.
// The cull behaviour drops the node beyond the last distance; the render behaviour shows the level's
// meshes.

#include "render/scene/SP_SceneNodeBehaviour.h"

#include <cstdint>

class spCamera;
class spSceneNode;
class spxMeshDetailController;

class ovLodManager
{
public:
    static constexpr int32_t c_noLevel = 32767;

    // levelCount + 1 switch distances (distanceCount must hold them: fewer is fatal), one detail node
    // per level below the node's own. Installs the three behaviours on the node (owned) and sets its
    // attribute bits 1 and 2.
    ovLodManager(spSceneNode* node, spSceneNode* const* detailNodes, const float* distances,
                 int distanceCount, int levelCount);
    // Fatal while a behaviour still points here.
    virtual ~ovLodManager();
    ovLodManager(const ovLodManager&) = delete;
    ovLodManager& operator=(const ovLodManager&) = delete;

    // The level for a squared camera distance: the first i of 0 to the level count whose squared
    // distance is not passed; the level count + 1 beyond the last.
    int LevelForSquaredDistance(float d2) const;

    spSceneNode* GetNode() const { return m_node; }
    spxMeshDetailController* GetController() const { return m_controller; }
    int GetLevelCount() const { return m_levelCount; }
    int GetVisibleCount() const { return m_visibleCount; }
    int GetCurrentLevel() const { return m_currentLevel; }
    int GetLowestLevel() const { return m_lowestLevel; }
    int GetReferenceCount() const { return m_referenceCount; }

private:
    friend class ovLodCullBehaviour;
    friend class ovLodUpdateBehaviour;
    friend class ovLodRenderBehaviour;

    // The squared camera-space distance of a node (null: the manager's), with or without the
    // transform's scale taken out; false when no camera is drawing. Each copy of the model is judged
    // by its own node, where its behaviours sit.
    bool CameraDistanceSquared(const spSceneNode* node, const spCamera* camera, bool unscale, float& d2) const;

    spSceneNode* m_node;
    spxMeshDetailController* m_controller = nullptr;
    float* m_squaredDistances;
    int32_t m_levelCount;
    int32_t m_visibleCount = 0;
    int32_t m_currentLevel = 0;
    int32_t m_lowestLevel = c_noLevel;
    int32_t m_referenceCount = 0;
};

class ovLodCullBehaviour : public spSceneNodeCullBehaviour
{
    SP_DECLARE_TYPE(ovLodCullBehaviour)

public:
    explicit ovLodCullBehaviour(ovLodManager& manager);
    ~ovLodCullBehaviour() override;
    ovLodCullBehaviour(const ovLodCullBehaviour&) = delete;
    ovLodCullBehaviour& operator=(const ovLodCullBehaviour&) = delete;
    spSceneNodeBehaviour* Clone() const override;
    // Records the level of its own node (scale taken out); beyond the last level drops the node,
    // otherwise counts it visible.
    CullResult PreCull() override;

private:
    ovLodManager& m_manager;
};

class ovLodUpdateBehaviour : public spSceneNodeUpdateBehaviour
{
    SP_DECLARE_TYPE(ovLodUpdateBehaviour)

public:
    explicit ovLodUpdateBehaviour(ovLodManager& manager);
    ~ovLodUpdateBehaviour() override;
    ovLodUpdateBehaviour(const ovLodUpdateBehaviour&) = delete;
    ovLodUpdateBehaviour& operator=(const ovLodUpdateBehaviour&) = delete;
    spSceneNodeBehaviour* Clone() const override;
    // Visible count 0, no lowest level.
    void Update() override;

private:
    ovLodManager& m_manager;
};

class ovLodRenderBehaviour : public spSceneNodeRenderBehaviour
{
    SP_DECLARE_TYPE(ovLodRenderBehaviour)

public:
    // Sets the controller's level to 0.
    explicit ovLodRenderBehaviour(ovLodManager& manager);
    ~ovLodRenderBehaviour() override;
    ovLodRenderBehaviour(const ovLodRenderBehaviour&) = delete;
    ovLodRenderBehaviour& operator=(const ovLodRenderBehaviour&) = delete;
    spSceneNodeBehaviour* Clone() const override;
    // The controller shows the level of its own node's unscaled camera distance.
    void PreRender() override;
    // Sets attribute bit 2 on the node.
    void PostRender() override;

private:
    ovLodManager& m_manager;
    spxMeshDetailController* m_controller;
};
