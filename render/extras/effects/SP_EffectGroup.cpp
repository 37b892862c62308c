/*
 * Keeps a scene node's effects in a linked list it owns and passes the node's own work on to them:
 * updating, culling, drawing, transforming, bounding, storing and cloning. Drawing depends on the
 * space: a group at root level needs one pass, while another draws the effects of its own space
 * first and the world-space ones after switching the device's transform. s_isRootLevel is set
 * before effects are updated or drawn. Loading and cloning both make effects by type name, so the
 * effect factories must exist by then.
 */
#include "render/extras/effects/SP_EffectGroup.h"

#include "render/extras/effects/SP_EffectBase.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/extras/effects/SP_LineSet.h"
#include "render/extras/effects/SP_ParticleEmitter.h"
#include "render/extras/effects/SP_ParticleEmitterBallistic.h"
#include "render/extras/effects/SP_SplineNode.h"
#include "render/extras/effects/SP_Sprite.h"
#include "render/extras/effects/SP_WireframeGrid.h"

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SceneUtil.h"

#include "files/HR_Serialiser.h"
#include "support/ML_Matrix.h"

namespace
{

const spSceneNodeClassRegistration c_groupClass("EffectGroup", spxEffectGroup::GetStaticTypeInformation(),
                                                &spSceneNodeMakerTemplate<spxEffectGroup>::CreateInstance);

// The camera's world matrix of the display being drawn; the identity without one.
mlMatrix3x4 CameraWorldMatrix()
{
    const spSceneDisplay* display = spGetSceneDisplay();
    const spCamera* camera = display != nullptr ? display->GetCamera() : nullptr;
    mlTransform world;
    if (camera != nullptr)
        spSceneUtil::BuildLocalToWorldTransform(world, camera);
    // The matrix may lag behind the rest of the transform, so it is brought up to date before it
    // is read.
    world.UpdateMatrixIfNecessary();
    return world.m_matrix;
}

// Drops the fourth component of each row; rows 0 to 2 are the axes and row 3 the translation.
mlMatrix3x4 Matrix3x4(const mlMatrix4x4& m)
{
    return mlMatrix3x4(mlVector3D(m[0].x, m[0].y, m[0].z), mlVector3D(m[1].x, m[1].y, m[1].z),
                       mlVector3D(m[2].x, m[2].y, m[2].z), mlVector3D(m[3].x, m[3].y, m[3].z));
}

} // namespace

void spxRegisterEffectTypes()
{
    // Naming each factory keeps its code in the program.
    (void)spxParticleEmitterBase::GetFactory();
    (void)spxParticleEmitterBallistic::GetFactory();
    (void)spxSprite::GetFactory();
    // Queued for every later start of the factory, as the other three queue their own records.
    static const spSceneNodeClassRegistration s_lineSetClass(
        "LineSet", spxLineSet::GetStaticTypeInformation(), &spSceneNodeMakerTemplate<spxLineSet>::CreateInstance);
    // The queued records serve later starts; a factory that is already running needs the direct
    // calls below.
    if (!spSceneNodeFactory::IsRunning())
        return;
    spSceneNodeFactory::RegisterClass("EffectGroup", spxEffectGroup::GetStaticTypeInformation(),
                                      &spSceneNodeMakerTemplate<spxEffectGroup>::CreateInstance);
    spSceneNodeFactory::RegisterClass("SplineNode", spxSplineNode::GetStaticTypeInformation(),
                                      &spSceneNodeMakerTemplate<spxSplineNode>::CreateInstance);
    spSceneNodeFactory::RegisterClass("LineSet", spxLineSet::GetStaticTypeInformation(),
                                      &spSceneNodeMakerTemplate<spxLineSet>::CreateInstance);
    spSceneNodeFactory::RegisterClass("WireframeGrid", spxWireframeGrid::GetStaticTypeInformation(),
                                      &spSceneNodeMakerTemplate<spxWireframeGrid>::CreateInstance);
}

spxEffectGroup::spxEffectGroup()
{
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

spxEffectGroup::~spxEffectGroup()
{
    spxEffectBase* effect = m_firstEffect;
    while (effect != nullptr)
    {
        // The link is read before the delete, because the effect's memory is gone afterwards.
        spxEffectBase* next = effect->m_nextEffect;
        delete effect;
        effect = next;
    }
}

void spxEffectGroup::AddEffect(spxEffectBase* effect)
{
    if (effect == nullptr)
        return;
    if (effect->m_group != nullptr)
        effect->m_group->RemoveEffect(effect);
    effect->m_group = this;
    effect->m_nextEffect = nullptr;
    // Appending keeps the effects in the order they were added, which is also the order of
    // updating, storing and drawing within a pass. An effect already in this group was unlinked
    // above, so adding it again moves it to the end.
    spxEffectBase** link = &m_firstEffect;
    while (*link != nullptr)
        link = &(*link)->m_nextEffect;
    *link = effect;
    ++m_effectCount;
}

void spxEffectGroup::RemoveEffect(spxEffectBase* effect)
{
    // Unlink comes first so that an effect of another group, or of none, leaves this count and the
    // effect's own group pointer alone.
    if (effect == nullptr || !Unlink(effect))
        return;
    --m_effectCount;
    effect->m_group = nullptr;
}

bool spxEffectGroup::Unlink(spxEffectBase* effect)
{
    for (spxEffectBase** link = &m_firstEffect; *link != nullptr; link = &(*link)->m_nextEffect)
        if (*link == effect)
        {
            *link = effect->m_nextEffect;
            return true;
        }
    return false;
}

spxEffectBase* spxEffectGroup::GetEffect(int index) const
{
    // With three effects, index 2 follows two links to the last one and index 3 gives null.
    if (index >= m_effectCount)
        return nullptr;
    spxEffectBase* effect = m_firstEffect;
    for (int i = 0; i < index && effect != nullptr; ++i)
        effect = effect->m_nextEffect;
    return effect;
}

bool spxEffectGroup::IsRootLevel() const
{
    const spSceneNode* parent = GetParent();
    // For a root with the group directly below it, the parent has no parent and the transform
    // decides. With one more node between them the answer is false here, even if no node on the
    // way has a transform.
    if (parent != nullptr && parent->GetParent() != nullptr)
        return false;
    return GetLocalToParentTransform() == nullptr;
}

void spxEffectGroup::Update()
{
    spSceneNode::Update();
    if (!spxEffectManager::GetAllowUpdateViaSceneTree())
        return;
    const bool rootLevel = IsRootLevel();
    spxEffectBase::s_isRootLevel = rootLevel;
    for (spxEffectBase* effect = m_firstEffect; effect != nullptr;)
    {
        // An effect may leave the group from its own update.
        spxEffectBase* next = effect->m_nextEffect;
        // A world-space effect in a group below root level is told false and has to convert; an
        // effect in the group's own space is told true wherever the group is.
        spxEffectBase::s_isRootLevel = effect->RenderInWorldSpace() ? rootLevel : true;
        effect->Update();
        effect = next;
    }
}

void spxEffectGroup::Cull()
{
    spSceneNode::Cull();
    // The next link is read after the call, so an effect must not be deleted by its own Cull,
    // unlike in Update.
    for (spxEffectBase* effect = m_firstEffect; effect != nullptr; effect = effect->m_nextEffect)
        effect->Cull();
}

void spxEffectGroup::RenderEffect(spxEffectBase& effect, const mlMatrix3x4& camera)
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    // Both are set for each effect, even a null texture, so neither carries over from the effect
    // drawn before.
    device->SetTexture(0, effect.GetTexture());
    device->SetRenderState(spRenderState_PixelBlendMode, effect.GetPixelBlend());
    effect.Render(camera);
}

void spxEffectGroup::Render()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    const mlMatrix3x4 world = CameraWorldMatrix();

    // The mode is switched off while the effects draw and put back at the end if it was on.
    const int stateBlockMode = device->GetRenderState(spRenderState_StateBlockMode);
    if (stateBlockMode != 0)
        device->SetRenderState(spRenderState_StateBlockMode, 0);
    device->SetTexture(0, nullptr);
    device->SetRenderState(spRenderState_PixelBlendMode, 0);
    device->SetRenderState(spRenderState_TextureBlendMode, 2);
    device->SetRenderState(spRenderState_TextureFilterMode, 1);

    const bool rootLevel = IsRootLevel();
    spxEffectBase::s_isRootLevel = rootLevel;
    // At root level the group's space is world space, so the camera's world matrix serves both
    // kinds of effect in one pass.
    mlMatrix3x4 camera = world;
    if (!rootLevel)
    {
        // The camera seen from the group's space, in a camera node's axis order.
        mlMatrix4x4 modelToCamera;
        device->GetTransform(spRenderTransform_ModelToCamera, &modelToCamera);
        mlMatrix3x4 inverse;
        mlMatrixInvert(inverse, Matrix3x4(modelToCamera));
        // Render expects the viewing direction in the X row, which is the third row of the
        // inverse. An identity inverse gives the rows (0, 0, 1), (-1, 0, 0) and (0, 1, 0); the
        // position is passed on unchanged.
        camera = mlMatrix3x4(inverse[2], -inverse[0], inverse[1], inverse[3]);
    }

    bool worldSpaceSkipped = false;
    for (spxEffectBase* effect = m_firstEffect; effect != nullptr; effect = effect->m_nextEffect)
    {
        if (effect->IsDisabled())
            continue;
        // Put off rather than drawn here: world-space effects need another device transform and
        // camera matrix, and drawing them together takes one switch instead of one for each.
        if (!rootLevel && effect->RenderInWorldSpace())
        {
            worldSpaceSkipped = true;
            continue;
        }
        RenderEffect(*effect, camera);
    }

    if (worldSpaceSkipped)
    {
        mlMatrix4x4 worldToCamera;
        device->GetTransform(spRenderTransform_WorldToCamera, &worldToCamera);
        // With the group's transform out of the chain, world coordinates go straight to camera
        // space; the effects below therefore get the world matrix and not the group-space one.
        device->SetTransform(spRenderTransform_ModelToCamera, worldToCamera);
        for (spxEffectBase* effect = m_firstEffect; effect != nullptr; effect = effect->m_nextEffect)
            if (!effect->IsDisabled() && effect->RenderInWorldSpace())
                RenderEffect(*effect, world);
    }

    if (stateBlockMode != 0)
        device->SetRenderState(spRenderState_StateBlockMode, stateBlockMode);
}

void spxEffectGroup::TransformCoordinates(const mlTransform& transform)
{
    for (spxEffectBase* effect = m_firstEffect; effect != nullptr; effect = effect->m_nextEffect)
        effect->TransformCoordinates(transform);
    spSceneNode::TransformCoordinates(transform);
}

void spxEffectGroup::Optimise(spSceneOptimiserInfo& info)
{
    if (m_firstEffect != nullptr && info.WantsNodeVolume(GetBoundingVolume()))
    {
        // Starts from a fresh volume instead of the node's current one, so the result can shrink
        // as well as grow. Disabled effects count too.
        spBoundingVolume volume;
        for (spxEffectBase* effect = m_firstEffect; effect != nullptr; effect = effect->m_nextEffect)
            volume.Merge(effect->GetBoundingVolume());
        SetBoundingVolume(volume);
    }
    spSceneNode::Optimise(info);
}

// Text layout: "effect count: <n>", then one block per effect named by its type, then the scene
// node's record (without children: a group is stored without its child nodes).
void spxEffectGroup::SerialiseData(hrSerialiser& s)
{
    int count = m_effectCount;
    s.TextFormatting("effect count: ");
    s.Serialise(count);
    s.TextNewLine();

    if (s.Input())
    {
        // The stored count is only a hint: reading stops where the effect blocks do.
        bool afterBlock = false;
        for (int i = 0; i < count && s.Good(); ++i)
        {
            const kswString type = s.PeekBlockType();
            if (!s.Good() || type.empty())
                break;
            afterBlock = true;
            spxEffectBase* effect = spxEffectFactory::Create(type.c_str());
            if (effect == nullptr)
            {
                // A skipped block still uses up one of the count: with 4 stored and one of an
                // unknown type, the group gains 3 effects.
                s.SkipBlock();
                continue;
            }
            s.BeginBlock(type);
            effect->SerialiseData(s);
            s.EndBlock();
            // Added even when its data was skipped or failed to read, so the group owns the effect
            // and deletes it later.
            AddEffect(effect);
        }
        // A text reader stops at a block's closing brace; the node's record starts on the next line.
        if (afterBlock)
            s.TextNewLine();
        spSceneNode::SerialiseData(s);
        return;
    }

    for (spxEffectBase* effect = m_firstEffect; effect != nullptr; effect = effect->m_nextEffect)
    {
        s.BeginBlock(effect->GetEffectType());
        effect->SerialiseData(s);
        s.EndBlock(hrSerialiser::c_defaultComment);
    }
    // The children wait under a stand-in while the node's record is written.
    spSceneNode standIn;
    // SetParent takes the child off this node's list, so the loop ends when none is left.
    while (spSceneNode* child = GetFirstChild())
        child->SetParent(&standIn);
    spSceneNode::SerialiseData(s);
    // Storing must leave the scene as it was, so the children come back before standIn is
    // destroyed at the end of the method.
    while (spSceneNode* child = standIn.GetFirstChild())
        child->SetParent(this);
}

void spxEffectGroup::CloneData(spSceneNode* destination) const
{
    spSceneNode::CloneData(destination);
    // The cast is unchecked: the destination must be an spxEffectGroup.
    auto* target = static_cast<spxEffectGroup*>(destination);
    for (const spxEffectBase* effect = m_firstEffect; effect != nullptr; effect = effect->m_nextEffect)
    {
        spxEffectBase* copy = spxEffectFactory::Create(effect->GetEffectType());
        if (copy == nullptr)
            continue;
        effect->CloneData(*copy);
        // Copies are appended, so they keep their order and follow any effects the target already
        // holds.
        target->AddEffect(copy);
    }
}
