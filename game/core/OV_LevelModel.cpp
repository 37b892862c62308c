/*
 * Builds a fixed scene tree and sorts the children of loaded chunks into it: one branch per detail
 * level, each under a node that culls with its own view distance, plus branches for effect groups
 * and embedded animations. ProcessScene moves a chunk's content into these branches;
 * PostProcessScene then works on the gathered tree and must follow, since only there does the
 * overlay join it. From then on Update advances the fade and writes its value into the overlay's
 * colour.
 */
#include "game/core/OV_LevelModel.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_LevelDetails.h"
#include "game/effects/OV_MultiplyPlaquard.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/materials/OV_TextureGroupUtil.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "render/device/SP_RenderDevice.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_ParticleEmitter.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SceneTraversal.h"

#include "shell/SH_GameConfig.h"

#include "support/KSW_Fatal.h"

#include <cstring>
#include <utility>

namespace
{

constexpr uint32_t c_shownBit = 0x2;
constexpr spRenderState c_effectGroupsState = static_cast<spRenderState>(24);

const char* const c_masterEffectGroup = "MasterEffectGroup";
const char* const c_masterEmbeddedAnimationGroup = "MasterEmbeddedAnimationGroup";
const char* const c_masterActorGroup = "MasterActorGroup";

// With no game configuration present the static tree counts as enabled.
bool StaticSceneNodeTree()
{
    return shGameConfig::s_instance == nullptr || shGameConfig::s_instance->m_enableStaticSceneNodeTree;
}

// The first node named so below the node, depth first, the node itself excluded.
spSceneNode* FindDescendant(spSceneNode& node, const char* name)
{
    for (spSceneNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        if (spSceneNode* found = child->FindNode(name))
            return found;
    }
    return nullptr;
}

} // namespace

// "L0" to "L4" give 0 to 4; every other name, such as "L5", "L12" or an empty one, gives 5. The
// tests stop at the first mismatch, so a short name is not read past its terminator.
int ovGetLODLevelIndex(const spSceneNode& node)
{
    const char* name = node.GetName();
    if (name[0] == 'L' && name[1] >= '0' && name[1] <= '4' && name[2] == '\0')
        return name[1] - '0';
    return 5;
}

void ovLevelLODCullNode::Cull()
{
    spSceneTraversalInfo* info = spSceneTraversalInfo::GetTraversalInfo();
    if (info == nullptr)
    {
        spSceneNode::Cull();
        return;
    }
    float nearClip = 0.0f;
    float farClip = 0.0f;
    info->m_frustum.GetClipRange(nearClip, farClip);
    // The far clip is kept at least 0.001 beyond the near one. With a near clip of 1, a distance
    // of 100 gives 100, while a distance of 0.5 gives 1.001.
    info->m_frustum.SetFarClip(m_distance > nearClip + 0.001f ? m_distance : nearClip + 0.001f);
    spSceneNode::Cull();
    // The frustum is shared by the whole traversal, so without this the nodes culled afterwards
    // would inherit this level's distance.
    info->m_frustum.SetFarClip(farClip);
}

void ovMasterEffectGroupsSwitcher::PreRenderTree()
{
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
    {
        // The old value is held in a member until PostRenderTree puts it back, so the two calls
        // must come in pairs around the subtree.
        m_savedState = device->GetRenderState(c_effectGroupsState);
        device->SetRenderState(c_effectGroupsState, 0);
    }
}

void ovMasterEffectGroupsSwitcher::PostRenderTree()
{
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        device->SetRenderState(c_effectGroupsState, m_savedState);
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}

ovLevelModel* ovLevelModel::s_instance = nullptr;

ovLevelModel::ovLevelModel(const ovLevelDetails* details)
{
    s_instance = this;
    for (int i = 0; i < c_levelCount; ++i)
    {
        float distance = 100.0f;
        if (details != nullptr)
        {
            // The last level looks up its distance as "L5", although ovGetLODLevelIndex sends
            // every unmatched name there. A level without a setting keeps 100.
            const char name[3] = {'L', static_cast<char>('0' + i), '\0'};
            if (const ovLevelLODSetting* setting = details->GetLODSettingForName(name))
                distance = setting->m_distance;
        }
        DetailLevel& level = m_levels[i];
        level.m_cullNode = new ovLevelLODCullNode(distance);
        level.m_instanceTreeHolder = new spSceneNode;
        level.m_instanceTreeHolder->SetParent(level.m_cullNode, c_first);
        level.m_staticGroup = new spStaticSceneNodeGroup(c_initialNodeCapacity);
        level.m_staticGroup->SetParent(level.m_cullNode, c_first);
        level.m_translucentHolder = new spSceneNode;
        // The holder stays behind the static nodes because ProcessChild inserts those at the front
        // of the group.
        level.m_translucentHolder->SetParent(level.m_staticGroup, c_last);
        level.m_capacity = c_initialNodeCapacity;
        level.m_cullNode->SetParent(this, c_last);
    }
    m_effectGroupsSwitcher = new ovMasterEffectGroupsSwitcher;
    m_effectGroupsSwitcher->SetParent(this, c_last);
    m_animationGroupHolder = new spSceneNode;
    m_animationGroupHolder->SetParent(this, c_last);
    m_overlay = new ovMultiplyPlaquard;
}

ovLevelModel::~ovLevelModel()
{
    // Until the section is post-processed the overlay hangs nowhere.
    if (m_overlay->GetParent() == nullptr)
        delete m_overlay;
    if (s_instance == this)
        s_instance = nullptr;
}

// Empties the chunk's children into the level tree. The chunk itself, and the children whose
// content was taken out, are not deleted here and stay with the caller.
void ovLevelModel::ProcessScene(spSceneNode& chunk)
{
    spSceneNode* exporterInfo = ovSceneNodeUtil::FindImmediateChild("ExporterInfo", chunk);
    // Both information nodes are detached before the loop; otherwise ProcessChild would treat them
    // as level 5 geometry and take their children away.
    if (exporterInfo != nullptr)
        exporterInfo->SetParent(nullptr);
    spSceneNode* darknessInfo = ovSceneNodeUtil::FindImmediateChild("DarknessGeneratorInfo", chunk);
    if (darknessInfo != nullptr)
        darknessInfo->SetParent(nullptr);
    spSceneNode* child = chunk.GetFirstChild();
    while (child != nullptr)
    {
        // Fetched first, because ProcessChild may move the child to another parent and so change
        // its sibling link.
        spSceneNode* next = child->GetNextSibling();
        ProcessChild(*child);
        child = next;
    }
    if (darknessInfo != nullptr)
        darknessInfo->SetParent(this, c_first);
    if (exporterInfo != nullptr)
        exporterInfo->SetParent(this, c_first);
}

// Moves the children in their order to the holder and deletes the emptied tree. When the tree is
// the node itself it is kept, since ProcessChild goes on using that node. A null tree is ignored.
void ovLevelModel::MoveTreeChildren(spSceneNode& node, spSceneNode* tree, spSceneNode& holder)
{
    if (tree == nullptr)
        return;
    while (spSceneNode* moved = tree->GetFirstChild())
        moved->SetParent(&holder, c_last);
    if (tree != &node)
        delete tree;
}

void ovLevelModel::ProcessChild(spSceneNode& child)
{
    if (std::strcmp(child.GetName(), c_masterEffectGroup) == 0)
    {
        child.SetParent(m_effectGroupsSwitcher, c_first);
        return;
    }
    if (std::strcmp(child.GetName(), c_masterEmbeddedAnimationGroup) == 0)
    {
        child.SetParent(m_animationGroupHolder, c_first);
        return;
    }
    // Instances, translucent nodes and the actor group have to be taken out first, because the
    // last loop sweeps whatever is left into the static group.
    DetailLevel& level = m_levels[ovGetLODLevelIndex(child)];
    MoveTreeChildren(child, ovSceneNodeUtil::FindInstanceTree(child), *level.m_instanceTreeHolder);
    MoveTreeChildren(child, ovSceneNodeUtil::FindTranslucentTree(child), *level.m_translucentHolder);
    if (spSceneNode* actors = FindDescendant(child, c_masterActorGroup))
        actors->SetParent(level.m_cullNode, c_last);
    const bool staticTree = StaticSceneNodeTree();
    while (spSceneNode* moved = child.GetFirstChild())
    {
        // Inserting at the front reverses the order: children A, B, C end up as C, B, A. With the
        // static tree off they end up directly under the cull node instead.
        moved->SetParent(level.m_staticGroup, c_first);
        if (!staticTree)
            moved->SetParent(level.m_cullNode, c_first);
    }
}

void ovLevelModel::PostProcessScene()
{
    // The groups are only collected here and moved later, as moving one during the walk would
    // break the sibling chain being followed.
    std::vector<std::pair<spSceneNode*, spSceneNode*>> actorGroups;
    for (DetailLevel& level : m_levels)
    {
        for (spSceneNode* child = level.m_cullNode->GetFirstChild(); child != nullptr;
             child = child->GetNextSibling())
        {
            if (std::strcmp(child->GetName(), c_masterActorGroup) != 0)
                continue;
            actorGroups.emplace_back(child, level.m_cullNode);
            ovSceneNodeUtil::RemoveBoundingVolumeTrees(*child);
        }
    }
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
    {
        ovTextureGroupUtil::AddTexturesToTextureGroup(*this, ovManagedNodeType_StaticScene, true);
        tree->ResolveTextureGroup(ovManagedNodeType_StaticScene);
        ovTextureGroupUtil::CompileStateBlocks(*this, ovManagedNodeType_StaticScene, true);
    }
    for (const auto& [group, parent] : actorGroups)
    {
        auto* profile = new ovPartitionProfileNode(static_cast<utExecution>(42), static_cast<utExecution>(43),
                                                   utExecution_Count);
        // The profile node goes between the cull node and the actor group, so the group remains
        // subject to the level's distance.
        profile->SetParent(parent, c_last);
        group->SetParent(profile, c_last);
    }
    // Emitters of the master effect groups leave their particles where they were released.
    for (spSceneNode* child = m_effectGroupsSwitcher->GetFirstChild(); child != nullptr;
         child = child->GetNextSibling())
    {
        spxEffectGroup* group = ovSceneNodeUtil::CastToEffectGroup(*child);
        if (group == nullptr)
            continue;
        for (int i = 0; i < group->GetEffectCount(); ++i)
        {
            spxEffectBase* effect = group->GetEffect(i);
            // Only the first seven characters are compared, so any type starting with "Emitter"
            // passes, and the cast relies on such effects deriving from the emitter base.
            if (effect != nullptr && std::strncmp(effect->GetEffectType(), "Emitter", 7) == 0)
                static_cast<spxParticleEmitterBase*>(effect)->UpdateInWorldSpace(true);
        }
    }
    for (DetailLevel& level : m_levels)
    {
        const int count = ovSceneNodeUtil::CountChildNodes(*level.m_staticGroup);
        // The capacity only grows; a level whose count fits keeps what it has.
        if (count > level.m_capacity)
        {
            level.m_staticGroup->SetNodeCount(count);
            level.m_capacity = count;
        }
    }
    // Once it has a parent, the overlay is no longer deleted by this class's destructor.
    m_overlay->SetParent(this, c_last);
}

void ovLevelModel::Update()
{
    spSceneNode::Update();
    m_fadeElapsed += ovGame::GetStepTime();
    m_overlay->SetColor(spColor(0.0f, 0.0f, 0.0f, GetFadeValue()));
}

void ovLevelModel::Optimise(spSceneOptimiserInfo& info)
{
    // The subtree works on a copy, so changes to the copy's own fields do not reach the caller's
    // info.
    spSceneOptimiserInfo copy = info;
    spSceneNode::Optimise(copy);
}

// Interpolates linearly from start to target and holds the target once the time is up. Going from
// 1 to 0 over 2 seconds, 0.5 seconds in gives t = 0.25 and a value of 0.75. A zero duration
// returns the target at once and avoids the division.
float ovLevelModel::GetFadeValue() const
{
    if (m_fadeDuration == 0.0f)
        return m_fadeTarget;
    float t = m_fadeElapsed / m_fadeDuration;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return m_fadeStart + t * (m_fadeTarget - m_fadeStart);
}

void ovLevelModel::FadeTo(float target, float duration)
{
    // Must be read before the other fields change. A fade interrupted at 0.75 then continues from
    // 0.75 without a jump.
    m_fadeStart = GetFadeValue();
    m_fadeTarget = target;
    m_fadeElapsed = 0.0f;
    m_fadeDuration = duration;
}

// Drops any running fade and holds the value at 1; the overlay's colour follows at the next
// Update. The scene tree is left as it is.
void ovLevelModel::Reset()
{
    m_fadeStart = 1.0f;
    m_fadeTarget = 1.0f;
    m_fadeElapsed = 0.0f;
    m_fadeDuration = 0.0f;
}

ovLevelLODCullNode* ovLevelModel::GetLodNode(int level) const
{
    return level >= 0 && level < c_levelCount ? m_levels[level].m_cullNode : nullptr;
}

// Returns the new visibility, so false means either hidden now or a level out of range. The
// attribute bit is set to match the visible flag.
bool ovLevelModel::DebugToggleLODVisibility(int level)
{
    ovLevelLODCullNode* node = GetLodNode(level);
    if (node == nullptr)
        return false;
    node->SetVisible(!node->IsVisible());
    node->SetAttribute(c_shownBit, node->IsVisible());
    return node->IsVisible();
}
