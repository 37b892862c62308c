/*
 * Animates opacity and colour flashes on the mesh surfaces below a scene node while keeping their
 * original look recoverable. CreateData lists the mesh elements and saves chosen properties of
 * each; later writes are computed from those saved values, and RestoreOriginalState puts them
 * back. The elements are split into partitions, where 0 holds whatever no registered node has
 * claimed, so CreateData has to run before RegisterPartition. FlashNow and StartFade set up a
 * partition's timers, which Update then advances and turns into colours and opacities. The boss
 * variant also drives edge glows with the flash weight.
 */
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"

#include "game/core/OV_Game.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/materials/OV_EdgeGlow.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_SurfaceProperties.h"

#include <algorithm>
#include <cmath>

namespace
{

// The flag word the character passes: diffuse colour and opacity, pixel blend, texture blend.
constexpr int32_t c_characterSaveFlags = 56;
// One step at 60 steps a second.
constexpr float c_preGameStep = 0.016666668f;

// Does nothing without a device, so the render hooks can call it without a test of their own.
void SetDeviceRenderState(spRenderState state, int value)
{
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        device->SetRenderState(state, value);
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// ovSurfacePropertiesAnimation

ovSurfacePropertiesAnimation::ovSurfacePropertiesAnimation(int32_t saveFlags) : m_saveFlags(saveFlags) {}

// Goes through the surface and element index at each call instead of keeping a pointer, so
// properties exchanged on an element are picked up. The result may be null, and callers test for
// that.
spSurfaceProperties* ovSurfacePropertiesAnimation::Properties(size_t index) const
{
    const ovMeshElementReference& reference = m_references[index];
    return reference.m_surface->GetElement(reference.m_element).GetSurfaceProperties();
}

void* ovSurfacePropertiesAnimation::Block(size_t index) const
{
    const ovMeshElementReference& reference = m_references[index];
    return reference.m_surface->GetElement(reference.m_element).GetStateBlock();
}

// The first element of the first surface answers for the whole tree. Callers then pass each
// element's block on without a null test, so a tree must not mix elements with and without state
// blocks.
bool ovSurfacePropertiesAnimation::UsesStateBlocks() const
{
    if (m_references.empty())
        return false;
    const spMeshSurface& surface = *m_references.front().m_surface;
    return surface.GetElementCount() > 0 && surface.GetElement(0).GetStateBlock() != nullptr;
}

// Rebuilds the element list and the saved arrays from scratch. Every element starts in partition 0
// again, so partitions registered earlier lose theirs. What gets saved is the look at this moment,
// so the call belongs before any fade or flash has altered it.
void ovSurfacePropertiesAnimation::CreateData()
{
    m_references.clear();
    for (spSceneNode* node = this; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(this, node))
    {
        spMeshSurface* surface = ovSceneNodeUtil::CastToMeshSurface(*node);
        if (surface == nullptr)
            continue;
        for (int e = 0; e < surface->GetElementCount(); ++e)
            m_references.push_back(ovMeshElementReference{surface, e, 0});
    }

    const size_t count = m_references.size();
    // This looks at the first reference, so the list has to be filled by now.
    const bool blocks = UsesStateBlocks();
    m_savedMaterials.clear();
    m_savedTextures.clear();
    m_savedGroups.clear();
    m_savedDiffuse.clear();
    m_savedPixelBlends.clear();
    m_savedTextureBlends.clear();
    // Each saved array is either empty, when its flag is off, or has one entry per reference in
    // the same order, so one index k serves them all. Elements without properties push a default
    // to keep the arrays aligned.
    for (size_t k = 0; k < count; ++k)
    {
        const spSurfaceProperties* properties = Properties(k);
        void* block = Block(k);
        if ((m_saveFlags & SaveFlag_Material) != 0)
            m_savedMaterials.push_back(properties != nullptr ? properties->GetMaterial() : spMaterialDefault);
        if ((m_saveFlags & SaveFlag_Texture) != 0)
            m_savedTextures.push_back(properties != nullptr ? properties->GetTexture(0) : nullptr);
        if ((m_saveFlags & SaveFlag_RenderStateGroup) != 0)
            m_savedGroups.push_back(properties != nullptr ? properties->GetRenderStateGroup()
                                                          : spRenderStatePackedGroup());
        if ((m_saveFlags & SaveFlag_DiffuseAndOpacity) != 0)
            m_savedDiffuse.push_back(blocks ? ovRenderStateBlock_GetMaterialDiffuseAndOpacity(block)
                                     : properties != nullptr ? properties->GetMaterial().m_diffuse
                                                             : spColorWhite);
        if ((m_saveFlags & SaveFlag_PixelBlend) != 0)
            m_savedPixelBlends.push_back(
                blocks ? ovRenderStateBlock_GetPixelBlend(block)
                : properties != nullptr
                    ? static_cast<spPixelBlendMode>(properties->GetRenderStateGroup().GetPixelBlend())
                    : spPixelBlendMode_Opaque);
        if ((m_saveFlags & SaveFlag_TextureBlend) != 0)
            m_savedTextureBlends.push_back(
                blocks ? ovRenderStateBlock_GetTextureBlend(block)
                : properties != nullptr
                    ? static_cast<spTextureBlendMode>(properties->GetRenderStateGroup().GetTextureBlend())
                    : spTextureBlendMode_Modulate);
    }

    // The volume tree comes from the parent, so the node should be attached before this call;
    // without a parent it is left as it was.
    if (GetParent() != nullptr)
        SetBoundingVolumeTree(GetParent()->GetBoundingVolumeTree());
}

// The opacity is written as given, so the caller has already multiplied in the saved alpha. The
// caller also passes the result of UsesStateBlocks, which lets a loop over the elements ask only
// once.
void ovSurfacePropertiesAnimation::WriteOpacityAndBlends(size_t index, bool blocks, float opacity,
                                                         spPixelBlendMode pixelBlend,
                                                         spTextureBlendMode textureBlend)
{
    if (blocks)
    {
        void* block = Block(index);
        ovRenderStateBlock_SetOpacity(block, opacity);
        ovRenderStateBlock_SetPixelBlend(block, pixelBlend);
        ovRenderStateBlock_SetTextureBlend(block, textureBlend);
        return;
    }
    spSurfaceProperties* properties = Properties(index);
    if (properties == nullptr)
        return;
    properties->GetMaterial().m_diffuse.a = opacity;
    properties->GetRenderStateGroup().SetPixelBlend(pixelBlend);
    properties->GetRenderStateGroup().SetTextureBlend(textureBlend);
}

// Touches only elements whose partition equals the given one: passing 0 restores the unclaimed
// rest, not the whole body. Only properties selected by the save flags come back, because the
// other arrays are empty.
void ovSurfacePropertiesAnimation::RestoreOriginalState(ovCharacterSurfacePartition partition)
{
    const bool blocks = UsesStateBlocks();
    for (size_t k = 0; k < m_references.size(); ++k)
    {
        if (m_references[k].m_partition != partition)
            continue;
        spSurfaceProperties* properties = Properties(k);
        void* block = Block(k);
        if (properties != nullptr)
        {
            // Whole structures go back first. The single diffuse and blend fields further down are
            // written inside them, and would be overwritten if the order were reversed.
            if ((m_saveFlags & SaveFlag_Material) != 0)
                properties->SetMaterial(m_savedMaterials[k]);
            if ((m_saveFlags & SaveFlag_Texture) != 0)
                properties->SetTexture(0, m_savedTextures[k]);
            if ((m_saveFlags & SaveFlag_RenderStateGroup) != 0)
                properties->SetRenderStateGroup(m_savedGroups[k]);
        }
        if ((m_saveFlags & SaveFlag_DiffuseAndOpacity) != 0)
        {
            if (blocks)
                ovRenderStateBlock_SetMaterialDiffuseAndOpacity(block, m_savedDiffuse[k]);
            else if (properties != nullptr)
                properties->GetMaterial().m_diffuse = m_savedDiffuse[k];
        }
        if ((m_saveFlags & SaveFlag_PixelBlend) != 0)
        {
            if (blocks)
                ovRenderStateBlock_SetPixelBlend(block, m_savedPixelBlends[k]);
            else if (properties != nullptr)
                properties->GetRenderStateGroup().SetPixelBlend(m_savedPixelBlends[k]);
        }
        if ((m_saveFlags & SaveFlag_TextureBlend) != 0)
        {
            if (blocks)
                ovRenderStateBlock_SetTextureBlend(block, m_savedTextureBlends[k]);
            else if (properties != nullptr)
                properties->GetRenderStateGroup().SetTextureBlend(m_savedTextureBlends[k]);
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// ovCharacterSurfacePropertiesAnimation

ovCharacterSurfacePropertiesAnimation::ovCharacterSurfacePropertiesAnimation()
    : ovSurfacePropertiesAnimation(c_characterSaveFlags)
{
    // The default flash colour has a red of 1.7, so a full flash drives red beyond the normal
    // range of 0 to 1.
    for (Partition& p : m_partitions)
        p = Partition{0.0f, false, spColor(1.7f, 0.2f, 0.2f, 1.0f), nullptr, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f,
                      FadeTo_StraightAlpha};
    // Partition 0 belongs to this node itself. The other slots keep a null node, which is how
    // RegisterPartition recognises a free one.
    m_partitions[0].m_node = this;
}

// Full at first, then a hyperbolic fall to 0 at the end of the flash. At t = 0.05 s, t / 0.25 is
// 0.2 and the weight is 0.625 - 0.125 = 0.5; at 0.125 s it is 0.125; at 0.25 s it is 0. The early
// return also keeps t = 0 out of the division.
float ovCharacterSurfacePropertiesAnimation::FlashWeight(float time)
{
    // 0.125 / (t / 0.25) - 0.125 reaches 1 at t = 1/36 s; below that (and at 0) the weight is full.
    if (time * 9.0f <= c_flashDuration)
        return 1.0f;
    return std::min(0.125f / (time / c_flashDuration) - 0.125f, 1.0f);
}

// The pre-game context is tested first, so animations there run at a fixed step whether or not a
// game instance exists.
float ovCharacterSurfacePropertiesAnimation::StepTime()
{
    if (ovTransientOptions::GetGameContext() == ovGameContext_PreGame)
        return c_preGameStep;
    // Outside a game (tools, tests) the pre-game step stands in.
    return ovGame::s_instance != nullptr ? ovGame::s_instance->GetSimulationStepTime() : c_preGameStep;
}

void ovCharacterSurfacePropertiesAnimation::Update()
{
    // The node's own update runs even when nothing is animated; m_update gates only the flashes
    // and fades.
    spSceneNode::Update();
    if (!m_update)
        return;
    const float dt = StepTime();

    bool changed = false;
    for (int p = 0; p < m_partitionCount; ++p)
    {
        Partition& partition = m_partitions[p];
        if (!partition.m_flashActive || partition.m_node == nullptr)
            continue;
        partition.m_flashTime += dt;
        // With steps of 1/60 s the first step is still at full weight, since 0.0167 is below 1/36,
        // and the second gives 0.125 / 0.1333 - 0.125 = 0.8125.
        if (partition.m_flashTime <= c_flashDuration)
        {
            ApplyFlashToPartition(FlashWeight(partition.m_flashTime), partition.m_flashColor, p);
            changed = true;
        }
        else
        {
            EndFlash(p);
        }
    }

    for (int p = 0; p < m_partitionCount; ++p)
    {
        Partition& partition = m_partitions[p];
        // The clock advances for every partition in use, even when its opacity is not written in
        // this step. The opacity is computed from the total elapsed time, so a skipped write is
        // made up for later and the fade does not run late.
        partition.m_fadeElapsed += dt;
        // A duration of 0 means the fade is already at its end value, which is what
        // SetFixedOpacity relies on, and it keeps the division away from zero. For a fade from 1
        // to 0 over 2 s, 0.5 s gives a fraction of 0.25 and an opacity of 0.75.
        float fraction = 1.0f;
        if (partition.m_fadeDuration > 0.0f)
            fraction = std::clamp(partition.m_fadeElapsed / partition.m_fadeDuration, 0.0f, 1.0f);
        const float opacity = partition.m_fadeStart + fraction * (partition.m_fadeEnd - partition.m_fadeStart);
        if (!changed)
            changed = ApplyOpacity(opacity, p);
    }
}

void ovCharacterSurfacePropertiesAnimation::Cull()
{
    spSceneStateSwitcher::Cull();
}

// True only if every partition in use is faded in straight-alpha mode: opacities 0.5 and 0.2 pass,
// 0.5 and 1 do not. The final comparison rejects the case where all opacities lie above 1, which
// the test for exactly 1 lets through.
bool ovCharacterSurfacePropertiesAnimation::IsWholeBodyTranslucent() const
{
    float lowest = 1.0f;
    for (int p = 0; p < m_partitionCount; ++p)
    {
        const Partition& partition = m_partitions[p];
        if (partition.m_opacity == 1.0f || partition.m_fadeMode != FadeTo_StraightAlpha)
            return false;
        lowest = std::min(lowest, partition.m_opacity);
    }
    return lowest < 1.0f;
}

// Depth writes go off for the whole tree, so its own surfaces do not hide one another while they
// blend. PostRenderTree repeats the same test to decide whether to undo this, so opacities and
// fade modes must not change between the two calls.
void ovCharacterSurfacePropertiesAnimation::PreRenderTree()
{
    if (!IsWholeBodyTranslucent())
        return;
    SetDeviceRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Alpha);
    SetDeviceRenderState(spRenderState_PixelBlend_StraightAlphaMin, 1);
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
}

void ovCharacterSurfacePropertiesAnimation::PostRenderTree()
{
    if (!IsWholeBodyTranslucent())
        return;
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
    SetDeviceRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Alpha);
    SetDeviceRenderState(spRenderState_PixelBlend_StraightAlphaMin, ovRenderStateDefault::PixelBlend_StraightAlphaMin);
}

// Takes the first free slot from 1 upwards. When all are taken it returns 0, and the node's
// elements stay with the unclaimed rest, for which FlashNow does nothing.
ovCharacterSurfacePartition ovCharacterSurfacePropertiesAnimation::RegisterPartition(spSceneNode& node)
{
    for (int p = 1; p < c_partitionCount; ++p)
    {
        if (m_partitions[p].m_node != nullptr)
            continue;
        // The node has to be stored first, because CreateDataForNewPartition reads it from the
        // slot.
        m_partitions[p].m_node = &node;
        CreateDataForNewPartition(p);
        m_partitionCount = std::max(m_partitionCount, p + 1);
        return p;
    }
    return 0;
}

// Climbs from each surface towards this node and claims the element if the partition's node is on
// the way or is the surface itself.
void ovCharacterSurfacePropertiesAnimation::CreateDataForNewPartition(ovCharacterSurfacePartition partition)
{
    const spSceneNode* partitionNode = m_partitions[partition].m_node;
    for (ovMeshElementReference& reference : m_references)
    {
        // An element already claimed is never moved, so the order of registration counts for
        // nested nodes. Register an arm before the torso that carries it; the other way round the
        // torso takes the arm's elements and the arm gets none.
        if (reference.m_partition != 0)
            continue;
        for (const spSceneNode* node = reference.m_surface; node != nullptr && node != this; node = node->GetParent())
        {
            if (node == partitionNode)
            {
                reference.m_partition = partition;
                break;
            }
        }
    }
}

void ovCharacterSurfacePropertiesAnimation::SetFlashColor(const spColor& color)
{
    for (Partition& p : m_partitions)
        p.m_flashColor = color;
}

// Restarts a flash that is still running. Partition 0 and numbers out of range are ignored. The
// colour itself changes only at the next Update.
void ovCharacterSurfacePropertiesAnimation::FlashNow(ovCharacterSurfacePartition partition)
{
    if (partition <= 0 || partition >= c_partitionCount)
        return;
    m_partitions[partition].m_flashActive = true;
    m_partitions[partition].m_flashTime = 0.0f;
    m_update = true;
}

bool ovCharacterSurfacePropertiesAnimation::StartFade(float duration, ovCharacterSurfacePartition partition)
{
    return StartFade(1.0f, 0.0f, duration, FadeTo_StraightAlpha, partition);
}

// Returns whether the starting opacity was really written; false means a bad partition or an
// opacity already close enough to the current one. A running fade is replaced, and its current
// opacity plays no part in the new one.
bool ovCharacterSurfacePropertiesAnimation::StartFade(float from, float to, float duration, FadeTo mode,
                                                      ovCharacterSurfacePartition partition)
{
    if (partition < 0 || partition >= c_partitionCount)
        return false;
    Partition& p = m_partitions[partition];
    p.m_fadeStart = from;
    p.m_fadeEnd = to;
    p.m_fadeDuration = duration;
    p.m_fadeMode = mode;
    p.m_fadeElapsed = 0.0f;
    m_update = true;
    // The mode must be stored before this call, since ApplyOpacity reads it to choose the blends.
    return ApplyOpacity(from, partition);
}

bool ovCharacterSurfacePropertiesAnimation::SetFixedOpacity(float opacity, FadeTo mode,
                                                            ovCharacterSurfacePartition partition)
{
    // Equal ends and no duration make Update compute the same opacity at each step, so the value
    // holds until another fade, Reappear or Reset.
    return StartFade(opacity, opacity, 0.0f, mode, partition);
}

// Cancels all fades and writes full opacity, which also brings back the saved blends. Flashes keep
// running and m_update stays on, unlike after Reset. Unused slots own no elements, so only their
// bookkeeping changes.
void ovCharacterSurfacePropertiesAnimation::Reappear()
{
    for (int p = 0; p < c_partitionCount; ++p)
    {
        Partition& partition = m_partitions[p];
        partition.m_fadeStart = 1.0f;
        partition.m_fadeEnd = 1.0f;
        partition.m_fadeElapsed = 0.0f;
        partition.m_fadeDuration = 0.0f;
        partition.m_fadeMode = FadeTo_StraightAlpha;
        ApplyOpacity(1.0f, p);
    }
    m_update = true;
}

// Restores the saved look and stops all animation. Registered nodes, their elements and the flash
// colours are kept, so FlashNow and StartFade work again without new registration.
void ovCharacterSurfacePropertiesAnimation::Reset()
{
    for (int p = 0; p < c_partitionCount; ++p)
        if (m_partitions[p].m_node != nullptr)
            RestoreOriginalState(p);
    for (Partition& partition : m_partitions)
    {
        partition.m_flashActive = false;
        partition.m_flashTime = 0.0f;
        partition.m_fadeStart = 1.0f;
        partition.m_fadeEnd = 1.0f;
        // Set directly, because the restore above has already written the saved values; otherwise
        // ApplyOpacity would compare the next fade with a stale opacity.
        partition.m_opacity = 1.0f;
        partition.m_fadeElapsed = 0.0f;
        partition.m_fadeDuration = 0.0f;
        partition.m_fadeMode = FadeTo_StraightAlpha;
    }
    m_update = false;
}

// Scales the saved alpha of each element in the partition and returns true if it wrote anything.
bool ovCharacterSurfacePropertiesAnimation::ApplyOpacity(float opacity, ovCharacterSurfacePartition partition)
{
    if (partition < 0 || partition >= c_partitionCount)
        return false;
    Partition& p = m_partitions[partition];
    // The comparison is with the last opacity written, not with the last one asked for, so small
    // changes add up over several steps until they pass the threshold.
    if (std::fabs(opacity - p.m_opacity) <= c_opacityStep)
        return false;
    p.m_opacity = opacity < c_opacityStep ? 0.0f : opacity;
    const bool blocks = UsesStateBlocks();
    // At practically full opacity the saved blends return, so an opaque surface does not remain
    // alpha-blended. FadeTo_KeepBlends retains them at any opacity.
    const bool translucent = opacity <= 0.9999f && p.m_fadeMode != FadeTo_KeepBlends;
    for (size_t k = 0; k < m_references.size(); ++k)
    {
        if (m_references[k].m_partition != partition)
            continue;
        // An element that was partly transparent from the start keeps its proportion: a saved
        // alpha of 0.8 at opacity 0.5 gives 0.4.
        const float elementOpacity = m_savedDiffuse[k].a * p.m_opacity;
        if (translucent)
            WriteOpacityAndBlends(k, blocks, elementOpacity, spPixelBlendMode_Alpha,
                                  static_cast<spTextureBlendMode>(2));
        else
            WriteOpacityAndBlends(k, blocks, elementOpacity, m_savedPixelBlends[k], m_savedTextureBlends[k]);
    }
    return true;
}

// Mixes from the saved colour, not the current one, so repeated steps do not build up and weight 0
// gives the original colour. A saved red of 0.5 with a flash red of 1.7 and weight 0.5 gives 1.1.
void ovCharacterSurfacePropertiesAnimation::ApplyFlashToPartition(float weight, const spColor& color,
                                                                  ovCharacterSurfacePartition partition)
{
    const bool blocks = UsesStateBlocks();
    for (size_t k = 0; k < m_references.size(); ++k)
    {
        if (m_references[k].m_partition != partition)
            continue;
        const spColor& saved = m_savedDiffuse[k];
        spColor flash(saved.r + weight * (color.r - saved.r), saved.g + weight * (color.g - saved.g),
                      saved.b + weight * (color.b - saved.b), saved.a + weight * (color.a - saved.a));
        if (blocks)
        {
            // Colours for state blocks are limited to c_blockColourMax, whereas surface properties
            // take the unclamped value. Neither path writes the alpha, which belongs to the fades.
            flash.r = std::clamp(flash.r, 0.0f, c_blockColourMax);
            flash.g = std::clamp(flash.g, 0.0f, c_blockColourMax);
            flash.b = std::clamp(flash.b, 0.0f, c_blockColourMax);
            ovRenderStateBlock_SetMaterialDiffuseNoOpacity(Block(k), flash);
        }
        else if (spSurfaceProperties* properties = Properties(k))
        {
            spColor& diffuse = properties->GetMaterial().m_diffuse;
            diffuse.r = flash.r;
            diffuse.g = flash.g;
            diffuse.b = flash.b;
        }
    }
}

// The last weight before the flash runs out need not be exactly 0, so the saved values are put
// back instead of leaving a trace of the flash colour.
void ovCharacterSurfacePropertiesAnimation::EndFlash(ovCharacterSurfacePartition partition)
{
    RestoreOriginalState(partition);
    m_partitions[partition].m_flashActive = false;
}

// ---------------------------------------------------------------------------------------------------
// ovBossCharacterSurfacePropertiesAnimation

void ovBossCharacterSurfacePropertiesAnimation::PostRenderTree()
{
    if (!IsWholeBodyTranslucent())
        return;
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
    SetDeviceRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Alpha);
    // Here the boss departs from the base class: the minimum stays at 1 after the tree instead of
    // returning to the default.
    SetDeviceRenderState(spRenderState_PixelBlend_StraightAlphaMin, 1);
}

// Gives each mesh surface under the partition's node a glow that follows its flashes. Edges come
// from the model archive by surface name if it has them, otherwise from the surface's own
// vertices.
void ovBossCharacterSurfacePropertiesAnimation::CreateDataForNewPartition(ovCharacterSurfacePartition partition)
{
    ovCharacterSurfacePropertiesAnimation::CreateDataForNewPartition(partition);
    if (partition == 0)
        return;
    spSceneNode* root = m_partitions[partition].m_node;
    const ovModelArchive* archive = ovModelArchive::GetInstance();
    // m_glowCount runs on across partitions, so all of them share the c_maxGlows slots and
    // surfaces reached after the last slot is used get no glow.
    for (spSceneNode* node = root; node != nullptr && m_glowCount < c_maxGlows;
         node = spSceneUtil::GetNextInTreeTraversal(root, node))
    {
        spMeshSurface* surface = ovSceneNodeUtil::CastToMeshSurface(*node);
        if (surface == nullptr)
            continue;
        const ovModelDescription description(surface->GetName(), m_edgeSetIdentifier, 16, ovManagedNodeType_None);
        const std::vector<ovGeometryEdge>* edges = archive != nullptr ? archive->GetEdgeSet(description) : nullptr;
        ovGeometricDamageGlow* glow = nullptr;
        // The archive keeps its edge sets for as long as the models; the glow only points at them.
        if (edges != nullptr)
            glow = new ovGeometricDamageGlow(const_cast<std::vector<ovGeometryEdge>&>(*edges));
        else if (surface->GetVertexSet() != nullptr)
            glow = new ovGeometricDamageGlow(*surface);
        if (glow != nullptr)
        {
            // As a child of the surface the glow moves with it; opacity 0 keeps it unseen until a
            // flash.
            glow->SetParent(surface, spSceneNode::c_first);
            glow->SetGlowOpacity(0.0f);
        }
        // A surface with neither edges nor vertices still takes a slot, with a null glow, which is
        // why the loops below test the pointer.
        m_glows[m_glowCount++] = Glow{glow, partition};
        // The walk goes on past the new child: it is no mesh surface.
    }
}

// The glow's opacity is the flash weight itself, so it is full for the first 1/36 s and then falls
// along the same curve as the colour.
void ovBossCharacterSurfacePropertiesAnimation::ApplyFlashToPartition(float weight, const spColor& color,
                                                                      ovCharacterSurfacePartition partition)
{
    ovCharacterSurfacePropertiesAnimation::ApplyFlashToPartition(weight, color, partition);
    for (int i = 0; i < m_glowCount; ++i)
        if (m_glows[i].m_partition == partition && m_glows[i].m_glow != nullptr)
            m_glows[i].m_glow->SetGlowOpacity(weight);
}

// As with the colours, the glows are put out explicitly, because the last weight written may still
// be above 0.
void ovBossCharacterSurfacePropertiesAnimation::EndFlash(ovCharacterSurfacePartition partition)
{
    ovCharacterSurfacePropertiesAnimation::EndFlash(partition);
    for (int i = 0; i < m_glowCount; ++i)
        if (m_glows[i].m_glow != nullptr)
            m_glows[i].m_glow->SetGlowOpacity(0.0f);
}
