#pragma once
// The scene node that receives the geometry of every level chunk and sorts it into six detail
// levels, each culled with its own far clip distance; it also holds the level's master effect groups
// and embedded animation groups, and fades the level through a multiply overlay.
//
// Tree of detail level i: a cull node (child of the model) holding first the static group, whose
// last child is the translucent holder, then the instance-tree holder. After the six cull nodes: the
// master effect groups switcher and the embedded animation group holder; the overlay comes last once
// the section is post-processed.

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_ScenePartition.h"

#include <cstdint>
#include <vector>

class ovLevelDetails;
class ovMultiplyPlaquard;

// "L0" to "L4" give their level; any other name, or none, level 5.
int ovGetLODLevelIndex(const spSceneNode& node);

// A node whose subtree is culled with the far clip at its distance (never nearer than the near clip
// + 0.001); the traversal's far clip is put back after it.
class ovLevelLODCullNode : public spSceneNode
{
    SP_DECLARE_TYPE(ovLevelLODCullNode)

public:
    explicit ovLevelLODCullNode(float distance = 100.0f) : m_distance(distance) {}
    ~ovLevelLODCullNode() override = default;
    void Cull() override;

    float GetDistance() const { return m_distance; }
    bool IsVisible() const { return m_visible != 0; }
    void SetVisible(bool visible) { m_visible = visible ? 1 : 0; }

private:
    float m_distance;
    uint8_t m_visible = 1;
};

// Draws the master effect groups without depth writes and with render state 24 at 0.
class ovMasterEffectGroupsSwitcher : public spSceneStateSwitcher
{
    SP_DECLARE_TYPE(ovMasterEffectGroupsSwitcher)

public:
    ovMasterEffectGroupsSwitcher() = default;
    ~ovMasterEffectGroupsSwitcher() override = default;
    void PreRenderTree() override;
    void PostRenderTree() override;

private:
    int32_t m_savedState = 0;
};

class ovLevelModel : public spSceneNode
{
    SP_DECLARE_TYPE(ovLevelModel)

public:
    static constexpr int c_levelCount = 6;
    static constexpr int c_initialNodeCapacity = 200;

    // Builds the six detail levels, their distances from the details' "L0" to "L5" settings (100
    // without). Becomes the instance.
    explicit ovLevelModel(const ovLevelDetails* details);
    ~ovLevelModel() override;
    ovLevelModel(const ovLevelModel&) = delete;
    ovLevelModel& operator=(const ovLevelModel&) = delete;

    static ovLevelModel* GetInstance() { return s_instance; }

    // Moves the content of a chunk root into the detail levels; what stays under the root goes with
    // it.
    void ProcessScene(spSceneNode& chunk);
    // Once per section: actor groups under profile nodes, texture groups, world-space emitters, room
    // in the static groups, then the overlay.
    void PostProcessScene();

    // The children, then the fade's step.
    void Update() override;
    // Optimises with a copy of the information, leaving the caller's alone.
    void Optimise(spSceneOptimiserInfo& info) override;

    // Starts a fade from the current value to the target over the duration (seconds; 0: at once).
    void FadeTo(float target, float duration);
    float GetFadeValue() const;
    // Fully visible, no fade.
    void Reset();

    // The cull node of level 0 to 5, else null.
    ovLevelLODCullNode* GetLodNode(int level) const;
    // Inverts the level's visible flag and shows (attribute bit 2) or hides it accordingly; the new
    // flag.
    bool DebugToggleLODVisibility(int level);

    spStaticSceneNodeGroup* GetStaticGroup(int level) const { return m_levels[level].m_staticGroup; }
    spSceneNode* GetTranslucentHolder(int level) const { return m_levels[level].m_translucentHolder; }
    spSceneNode* GetInstanceTreeHolder(int level) const { return m_levels[level].m_instanceTreeHolder; }
    int GetNodeCapacity(int level) const { return m_levels[level].m_capacity; }
    ovMasterEffectGroupsSwitcher* GetMasterEffectGroupsSwitcher() const { return m_effectGroupsSwitcher; }
    spSceneNode* GetEmbeddedAnimationGroupHolder() const { return m_animationGroupHolder; }
    ovMultiplyPlaquard* GetMultiplyOverlay() const { return m_overlay; }

private:
    struct DetailLevel
    {
        ovLevelLODCullNode* m_cullNode;
        spStaticSceneNodeGroup* m_staticGroup;
        spSceneNode* m_translucentHolder;
        spSceneNode* m_instanceTreeHolder;
        int32_t m_capacity;
    };

    void ProcessChild(spSceneNode& child);
    // Moves the children of the tree found in the node to the end of the holder; the emptied tree is
    // deleted unless it is the node itself.
    static void MoveTreeChildren(spSceneNode& node, spSceneNode* tree, spSceneNode& holder);

    DetailLevel m_levels[c_levelCount];
    ovMasterEffectGroupsSwitcher* m_effectGroupsSwitcher;
    spSceneNode* m_animationGroupHolder;
    ovMultiplyPlaquard* m_overlay;
    float m_fadeStart = 1.0f;
    float m_fadeTarget = 1.0f;
    float m_fadeElapsed = 0.0f;
    float m_fadeDuration = 0.0f;

    static ovLevelModel* s_instance;
};
