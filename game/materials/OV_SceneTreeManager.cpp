/*
 * Builds a fixed tree of partitions under the scene root and hands out the places where game nodes
 * attach. Each partition has an outer node, which fixes its place in the drawing order, and an
 * attach node, which moves inward with each inserted switcher, so later switchers nest inside
 * earlier ones and game nodes go below them all. The switchers do their work in the update, cull
 * and render hooks of the traversal. Texture groups share one region; resolving a group places it
 * there, and its switcher loads it around the drawing of the partition.
 */
#include "game/materials/OV_SceneTreeManager.h"

#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_RegulatedRenderState.h"

#include "render/device/SP_RenderDevice.h"
#include "render/extras/textures/SP_TextureGroup.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_String.h"

ovSceneTreeManager* ovSceneTreeManager::s_instance = nullptr;

namespace
{

// Indexed by type value, so the order must follow the enumeration. The constructor also builds the
// partition node names from it, as in "Partition[Creature]".
const char* const c_typeNames[ovManagedNodeType_Count] = {
    "StaticScene",
    "OpaqueEffects",
    "IncidentalScene",
    "Creature",
    "CutSceneActor",
    "Pickup",
    "PreSortedStaticSceneEffects",
    "SortedStaticScene",
    "Shadow",
    "Effects",
    "CharacterGibs",
    "Sparkle",
    "Weapons",
    "HUD",
    "AfterImage",
    "NonRendering",
    "Debugging",
};

// Casts without a range check; the numbers given to it must be real execution keys.
constexpr utExecution Key(int key)
{
    return static_cast<utExecution>(key);
}

struct ProfileKeys
{
    ovManagedNodeType m_type;
    // A row such as Weapons, with 115, 115 and 57, times the update alone.
    int m_cull, m_render, m_update;
};

// CharacterGibs and Debugging are not timed.
constexpr ProfileKeys c_profileKeys[] = {
    {ovManagedNodeType_StaticScene, 11, 12, 13},
    {ovManagedNodeType_OpaqueEffects, 85, 86, 87},
    {ovManagedNodeType_Creature, 39, 40, 41},
    {ovManagedNodeType_CutSceneActor, 88, 89, 90},
    {ovManagedNodeType_Pickup, 44, 45, 46},
    {ovManagedNodeType_PreSortedStaticSceneEffects, 91, 92, 93},
    {ovManagedNodeType_SortedStaticScene, 25, 26, 27},
    {ovManagedNodeType_IncidentalScene, 22, 23, 24},
    {ovManagedNodeType_Shadow, 94, 36, 95},
    {ovManagedNodeType_Effects, 96, 97, 98},
    {ovManagedNodeType_Sparkle, 99, 100, 101},
    {ovManagedNodeType_Weapons, 115, 115, 57},
    {ovManagedNodeType_HUD, 102, 21, 103},
    {ovManagedNodeType_AfterImage, 104, 105, 106},
    {ovManagedNodeType_NonRendering, 115, 115, 114},
};

// One row makes one texture group; a type without a row keeps a null group.
struct GroupName
{
    ovManagedNodeType m_type;
    const char* m_name;
};

// In switcher order; CharacterGibs last, with no switcher (the gibs bring their own).
constexpr GroupName c_groupNames[] = {
    {ovManagedNodeType_Creature, "Creature Texture Group"},
    {ovManagedNodeType_IncidentalScene, "Incidental Texture Group"},
    {ovManagedNodeType_StaticScene, "Static Scene Texture Group"},
    {ovManagedNodeType_Pickup, "Pickup Texture Group"},
    {ovManagedNodeType_HUD, "HUD Texture Group"},
    {ovManagedNodeType_CharacterGibs, "Character Gibs Group"},
};

} // namespace

const char* ovManagedNodeTypeName(ovManagedNodeType type)
{
    // The lower bound is needed because the enumeration is signed and None is -1.
    return type >= 0 && type < ovManagedNodeType_Count ? c_typeNames[type] : "";
}

// ---- profile node

ovPartitionProfileNode::ovPartitionProfileNode(utExecution cullKey, utExecution renderKey,
                                               utExecution updateKey)
    : m_cullKey(cullKey), m_renderKey(renderKey), m_updateKey(updateKey)
{
    SetName("ProfileNode");
}

void ovPartitionProfileNode::Update()
{
    utRunTimed(m_updateKey, [this] { spSceneNode::Update(); });
}

void ovPartitionProfileNode::Cull()
{
    utRunTimed(m_cullKey, [this] { spSceneStateSwitcher::Cull(); });
}

// Drawing happens between two hooks and cannot be wrapped in one callable as cull and update are,
// so the log key is kept in a member until PostRenderTree.
void ovPartitionProfileNode::PreRenderTree()
{
    utExecutionProfiler* profiler = utExecutionProfiler::GetInstance();
    if (m_renderKey != utExecution_None && profiler != nullptr)
        m_renderLogKey = profiler->BeginExecution(m_renderKey);
}

void ovPartitionProfileNode::PostRenderTree()
{
    utExecutionProfiler* profiler = utExecutionProfiler::GetInstance();
    // The saved log key decides, not the render key: if no block was opened it is still off and
    // nothing is ended.
    if (m_renderLogKey != utExecutionProfiler::c_logKeyOff && profiler != nullptr)
        profiler->EndExecution(m_renderLogKey);
    // Reset so that a later pass which opens no block does not end this one a second time.
    m_renderLogKey = utExecutionProfiler::c_logKeyOff;
}

// ---- texture-group switcher

ovTextureGroupSwitcher::ovTextureGroupSwitcher(spTextureGroup& group, spTextureGroupRegion& region)
    : m_group(group), m_region(region)
{
}

void ovTextureGroupSwitcher::PreRenderTree()
{
    m_group.Load(&m_region);
    // The lock lasts until PostRenderTree, so the two hooks must run as a pair.
    m_group.Lock();
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        device->SetRenderState(spRenderState_StateBlockMode, 1);
}

void ovTextureGroupSwitcher::PostRenderTree()
{
    // Writes 0 and not a saved value, so nodes drawn afterwards start with state blocks off
    // whatever was set before.
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        device->SetRenderState(spRenderState_StateBlockMode, 0);
    m_group.Unlock();
}

// ---- manager

ovSceneTreeManager::ovSceneTreeManager(spSceneNode& root, bool dynamicLighting, bool noTextureGroups)
    : m_root(&root)
{
    m_region = new spTextureGroupRegion;
    m_region->SetName("ORV texture region");

    // Stands above all partitions, so its three keys cover the traversal of the whole managed
    // tree.
    auto* top = new ovPartitionProfileNode(Key(7), Key(8), Key(51));
    top->SetParent(m_root, spSceneNode::c_first);
    m_topNode = top;

    if (dynamicLighting)
    {
        auto* switcher = new ovDynamicLightingDomainSwitcher(
            ovDynamicLightingDomain_Null, ovDynamicLightingDomainSwitcher::s_defaultSample,
            ovDynamicLightingDomainSwitcher::SamplePointMode_World);
        switcher->SetParent(m_topNode, spSceneNode::c_first);
        // Moved before the loop below, which hangs the partitions from m_topNode and so puts them
        // inside the lighting domain.
        m_topNode = switcher;
    }

    for (int type = 0; type < ovManagedNodeType_Count; ++type)
    {
        auto* node = new spSceneNode;
        node->SetName(kswFormatString("Partition[%s]", c_typeNames[type]).c_str());
        // Appending keeps the children in type order; with c_first the order would be reversed and
        // Debugging would draw first.
        node->SetParent(m_topNode, spSceneNode::c_last);
        m_partitions[type].m_partitionNode = node;
        // Both pointers start on the same node. Insert moves only the attach node, so the
        // partition node stays the outermost one.
        m_partitions[type].m_attachNode = node;
    }

    // Inserted before the other switchers and therefore outside them: the measured times include
    // their work, such as a texture upload.
    for (const ProfileKeys& keys : c_profileKeys)
        Insert(keys.m_type,
               new ovPartitionProfileNode(Key(keys.m_cull), Key(keys.m_render), Key(keys.m_update)));

    // Sits below the Sparkle profile node, whose update still runs and is timed, but goes no
    // further than this node.
    Insert(ovManagedNodeType_Sparkle, new ovBlockSceneUpdate);

    ovRenderStateRegulations regulations;
    regulations.m_mode = ovRenderStateRegulations::Mode_Regulated;
    regulations.m_preference[ovRegulatedRenderOption_DepthTest] = ovRenderStateRegulations::Preference_On;
    regulations.m_preference[ovRegulatedRenderOption_DepthWrite] = ovRenderStateRegulations::Preference_None;
    Insert(ovManagedNodeType_Effects, new ovRenderStateRegulationsSwitcher(regulations));
    // From the outside in, Sparkle is now the partition node, profile node, update block and
    // regulations switcher, with the game's nodes under the last.
    Insert(ovManagedNodeType_Sparkle, new ovRenderStateRegulationsSwitcher(regulations));

    if (!noTextureGroups)
    {
        for (const GroupName& entry : c_groupNames)
        {
            auto* group = new spTextureGroup;
            group->SetName(entry.m_name);
            // Stored for CharacterGibs as well, so GetTextureGroup finds its group although no
            // switcher loads it here.
            m_partitions[entry.m_type].m_textureGroup = group;
            if (entry.m_type != ovManagedNodeType_CharacterGibs)
                Insert(entry.m_type, new ovTextureGroupSwitcher(*group, *m_region));
        }
    }

    // Published last, so GetInstance does not return a half-built manager.
    s_instance = this;
}

ovSceneTreeManager::~ovSceneTreeManager()
{
    // The test keeps a newer manager's pointer in place when an older one is destroyed after it.
    if (s_instance == this)
        s_instance = nullptr;
    // The texture switchers hold references to these groups and to the region but belong to the
    // scene, so the tree must not be rendered after this.
    for (Partition& partition : m_partitions)
    {
        delete partition.m_textureGroup;
        partition.m_textureGroup = nullptr;
    }
    delete m_region;
}

// Has to run before game nodes are attached: children already under the old attach node stay
// beside the new one, outside its effect. The type is not checked here, so it must be a valid
// partition.
void ovSceneTreeManager::Insert(ovManagedNodeType type, spSceneNode* node)
{
    Partition& partition = m_partitions[type];
    node->SetParent(partition.m_attachNode, spSceneNode::c_first);
    partition.m_attachNode = node;
}

void ovSceneTreeManager::AttachNode(spSceneNode& node, ovManagedNodeType type)
{
    if (!IsValid(type))
        KSW_FATAL("ovSceneTreeManager::AttachNode() -- managed node type %d is not one of the 17 partitions",
                  static_cast<int>(type));
    node.SetParent(m_partitions[type].m_attachNode, spSceneNode::c_first);
}

spTextureGroup* ovSceneTreeManager::GetTextureGroup(ovManagedNodeType type) const
{
    return IsValid(type) ? m_partitions[type].m_textureGroup : nullptr;
}

spTextureGroupRegion* ovSceneTreeManager::GetTextureRegion(ovManagedNodeType type) const
{
    // HUD has a texture group but is not listed, so ResolveTextureGroup returns early for it.
    switch (type)
    {
    case ovManagedNodeType_StaticScene:
    case ovManagedNodeType_IncidentalScene:
    case ovManagedNodeType_Creature:
    case ovManagedNodeType_Pickup:
    case ovManagedNodeType_CharacterGibs:
        return m_region;
    default:
        return nullptr;
    }
}

bool ovSceneTreeManager::IsTextureGroupResolved(ovManagedNodeType type) const
{
    return IsValid(type) && m_partitions[type].m_resolved;
}

void ovSceneTreeManager::ResolveTextureGroup(ovManagedNodeType type)
{
    spTextureGroupRegion* region = GetTextureRegion(type);
    spTextureGroup* group = GetTextureGroup(type);
    // Both lookups give null for a type outside the range, so the array index further down is
    // valid once this test is passed.
    if (region == nullptr || group == nullptr)
        return;
    // Every group is laid out from the start of the region: the groups overlap in video memory and
    // each switcher uploads its own again before its partition draws.
    region->SetCapturePointer(region->GetBaseAddress());
    region->AddTextureGroup(group);
    region->CaptureTextureGroup(group);
    m_partitions[type].m_resolved = true;
}

spSceneNode* ovSceneTreeManager::GetPartitionNode(ovManagedNodeType type) const
{
    return IsValid(type) ? m_partitions[type].m_partitionNode : nullptr;
}

spSceneNode* ovSceneTreeManager::GetAttachNode(ovManagedNodeType type) const
{
    return IsValid(type) ? m_partitions[type].m_attachNode : nullptr;
}
