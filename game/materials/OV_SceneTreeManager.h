#pragma once
// The game scene as 17 fixed partitions, one per managed node type, drawn in type order. Every game
// object that puts a node into the world attaches it under its type's partition, never under the
// scene root. Around some partitions switchers time the partition for the execution profiler, make a
// texture group current in the shared region of video memory, switch the render-state regulations or
// keep the scene's update out of the subtree.

#include "render/scene/SP_ScenePartition.h"

#include "shell/UT_ExecutionProfiler.h"

#include <cstdint>

class spTextureGroup;
class spTextureGroupRegion;

enum ovManagedNodeType : int32_t
{
    ovManagedNodeType_None = -1,
    ovManagedNodeType_StaticScene = 0,
    ovManagedNodeType_OpaqueEffects = 1,
    ovManagedNodeType_IncidentalScene = 2,
    ovManagedNodeType_Creature = 3,
    ovManagedNodeType_CutSceneActor = 4,
    ovManagedNodeType_Pickup = 5,
    ovManagedNodeType_PreSortedStaticSceneEffects = 6,
    ovManagedNodeType_SortedStaticScene = 7,
    ovManagedNodeType_Shadow = 8,
    ovManagedNodeType_Effects = 9,
    ovManagedNodeType_CharacterGibs = 10,
    ovManagedNodeType_Sparkle = 11,
    ovManagedNodeType_Weapons = 12,
    ovManagedNodeType_HUD = 13,
    ovManagedNodeType_AfterImage = 14,
    ovManagedNodeType_NonRendering = 15,
    ovManagedNodeType_Debugging = 16,
    ovManagedNodeType_Count = 17,
};

// The type's name ("StaticScene", ...); "" outside 0 to 16.
const char* ovManagedNodeTypeName(ovManagedNodeType type);

// Times the cull, render and update of its subtree, each under its own execution key; key 115 leaves
// that traversal untimed. A key switched off in the profiler skips the subtree's cull or update; a
// switched-off render key does not stop drawing.
class ovPartitionProfileNode : public spSceneStateSwitcher
{
    SP_DECLARE_TYPE(ovPartitionProfileNode)

public:
    // Named "ProfileNode"; no render block open.
    ovPartitionProfileNode(utExecution cullKey, utExecution renderKey, utExecution updateKey);
    ~ovPartitionProfileNode() override = default;

    void Update() override;
    void Cull() override;
    void PreRenderTree() override;
    void PostRenderTree() override;

    utExecution GetCullKey() const { return m_cullKey; }
    utExecution GetRenderKey() const { return m_renderKey; }
    utExecution GetUpdateKey() const { return m_updateKey; }

private:
    utExecution m_cullKey;
    utExecution m_renderKey;
    utExecution m_updateKey;
    utExecutionProfiler::LogKey m_renderLogKey = utExecutionProfiler::c_logKeyOff;
};

// Uploads its texture group into the region before its subtree draws and keeps the group locked
// while it does; state blocks are on for the subtree. Neither the group nor the region is owned.
class ovTextureGroupSwitcher : public spSceneStateSwitcher
{
    SP_DECLARE_TYPE(ovTextureGroupSwitcher)

public:
    ovTextureGroupSwitcher(spTextureGroup& group, spTextureGroupRegion& region);
    ~ovTextureGroupSwitcher() override = default;

    void PreRenderTree() override;
    void PostRenderTree() override;

    spTextureGroup& GetTextureGroup() const { return m_group; }

private:
    spTextureGroup& m_group;
    spTextureGroupRegion& m_region;
};

// The scene's update stops here: its subtree is culled and drawn but never updated.
class ovBlockSceneUpdate : public spSceneNode
{
    SP_DECLARE_TYPE(ovBlockSceneUpdate)

public:
    ovBlockSceneUpdate() = default;
    ~ovBlockSceneUpdate() override = default;

    void Update() override {}
};

class ovSceneTreeManager
{
public:
    // Builds the partitions under the root (not owned) and becomes the instance. With dynamic
    // lighting a lighting-domain switcher stands above every partition; with no texture groups no
    // group exists.
    ovSceneTreeManager(spSceneNode& root, bool dynamicLighting, bool noTextureGroups);
    // Deletes the texture groups and the region and clears the instance; the nodes belong to the scene.
    ~ovSceneTreeManager();

    ovSceneTreeManager(const ovSceneTreeManager&) = delete;
    ovSceneTreeManager& operator=(const ovSceneTreeManager&) = delete;

    static ovSceneTreeManager* GetInstance() { return s_instance; }

    // Makes the node the first child of the type's attach node, so it draws before the nodes
    // attached earlier. A type outside 0 to 16 is fatal.
    void AttachNode(spSceneNode& node, ovManagedNodeType type);

    // The type's texture group, or null (also outside 0 to 16).
    spTextureGroup* GetTextureGroup(ovManagedNodeType type) const;
    // The shared region for StaticScene, IncidentalScene, Creature, Pickup and CharacterGibs; null
    // for every other type.
    spTextureGroupRegion* GetTextureRegion(ovManagedNodeType type) const;
    // Whether ResolveTextureGroup placed the type's group (false outside 0 to 16).
    bool IsTextureGroupResolved(ovManagedNodeType type) const;
    // Lays the type's group out from the start of the shared region, so the groups overlap and each
    // is uploaded again by its switcher. Nothing for a type without a group or region.
    void ResolveTextureGroup(ovManagedNodeType type);

    // The partition node of the type and the node its children go under (null outside 0 to 16).
    spSceneNode* GetPartitionNode(ovManagedNodeType type) const;
    spSceneNode* GetAttachNode(ovManagedNodeType type) const;
    // The node the partitions hang from: the top profile node, or the lighting switcher below it.
    spSceneNode* GetTopNode() const { return m_topNode; }

private:
    struct Partition
    {
        spSceneNode* m_partitionNode = nullptr;
        spSceneNode* m_attachNode = nullptr;
        spTextureGroup* m_textureGroup = nullptr;
        bool m_resolved = false;
    };

    // The node becomes the first child of the type's attach node and then its attach node.
    void Insert(ovManagedNodeType type, spSceneNode* node);
    static bool IsValid(ovManagedNodeType type) { return type >= 0 && type < ovManagedNodeType_Count; }

    Partition m_partitions[ovManagedNodeType_Count];
    spSceneNode* m_root;
    spSceneNode* m_topNode = nullptr;
    spTextureGroupRegion* m_region = nullptr;

    static ovSceneTreeManager* s_instance;
};
