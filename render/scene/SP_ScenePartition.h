#pragma once
// Node classes that change how a subtree takes part in the frame: a partition, which the
// optimisation pass does not enter; a static node group, which culls its subtree of untransformed,
// unanimated nodes in one fast pass and draws it as a single display-list entry; and a state
// switcher, drawn once before and once after its subtree so that a subclass can set render state
// around it.

#include "render/scene/SP_SceneNode.h"

#include "support/ML_Matrix.h"

#include <cstdint>

class spCameraSpaceFrustum;
class spDisplayList;

class spScenePartition : public spSceneNode
{
    SP_DECLARE_TYPE(spScenePartition)

public:
    spScenePartition() = default;
    ~spScenePartition() override = default;

    // Does nothing: neither the partition nor anything below it is optimised.
    void Optimise(spSceneOptimiserInfo& info) override;
};

class spStaticSceneNodeGroup : public spScenePartition
{
    SP_DECLARE_TYPE(spStaticSceneNodeGroup)

public:
    // A node drawn by the group and the clip flags its fast cull found.
    struct Entry
    {
        spSceneNode* m_node;
        uint32_t m_clipFlags;
    };

    // Room for nodeCount entries, none filled, no frustum.
    explicit spStaticSceneNodeGroup(int nodeCount = 0);
    // Frees the entry array.
    ~spStaticSceneNodeGroup() override;

    // With performance switch "StaticSceneNodeGroupEnable" off, an ordinary node's cull. Otherwise
    // one fast pass over the subtree under the group's matrix, then one entry for the group in
    // display list 0.
    void Cull() override;
    // Transform 5 = the group matrix, no textures, then for each entry: render state 0 = its clip
    // flags, the render behaviour's PreRender, the node's Render, the behaviour's PostRender.
    void Render() override;
    // Does nothing.
    void Optimise(spSceneOptimiserInfo& info) override;
    // Reports a visible group and descendants with a transform or of the instance class, then the
    // base node's checks.
    void Validate(spSceneValidationInfo& info) override;

    // Frees the entries and makes room for n (none for n of 0 or below). The visible nodes in view
    // below the group in one frame must fit; nodes past the room are counted as dropped.
    void SetNodeCount(int n);
    int GetNodeCount() const { return m_nodeCount; }
    // Entries filled by the last fast cull.
    int GetEntryCount() const { return m_entryCount; }
    const Entry& GetEntry(int index) const { return m_entries[index]; }
    const mlMatrix3x4& GetGroupMatrix() const { return m_groupMatrix; }
    const spCameraSpaceFrustum* GetFrustum() const { return m_frustum; }
    // Entries left out because the array was full, counted since start.
    static uint32_t GetDroppedEntryCount() { return s_droppedEntries; }

private:
    void FastCull(spSceneNode* node);

    Entry* m_entries = nullptr;
    int32_t m_entryCount = 0;
    int32_t m_nodeCount = 0;
    const spCameraSpaceFrustum* m_frustum = nullptr;
    mlMatrix3x4 m_groupMatrix = mlMatrix3x4Identity;

    static uint32_t s_droppedEntries;
};

class spSceneStateSwitcher : public spScenePartition
{
    SP_DECLARE_TYPE(spSceneStateSwitcher)

public:
    static constexpr int c_slotCount = 8;

    // Visible, render count -1.
    spSceneStateSwitcher();
    ~spSceneStateSwitcher() override = default;

    // An ordinary node's cull, which inserts the switcher before its subtree when it is in view,
    // then a second entry in its own display list after the subtree, under the parent's matrix.
    void Cull() override;
    // PreRenderTree on even render counts (and the first, -1), PostRenderTree on odd ones; then
    // counts one more.
    void Render() override;

    // Set render state before the subtree draws and restore it after; nothing in this class.
    virtual void PreRenderTree() {}
    virtual void PostRenderTree() {}

    void ResetRenderCount() { m_renderCount = 0; }
    int GetRenderCount() const { return m_renderCount; }
    // Entries the subtree added to the list of the slot in the last cull.
    int GetSubtreeCount(int slot) const { return m_subtreeCounts[slot]; }

private:
    int32_t m_subtreeCounts[c_slotCount] = {};
    int32_t m_renderCount = -1;
};
