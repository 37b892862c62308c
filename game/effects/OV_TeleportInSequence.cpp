/*
 * Plays a creature's entrance as a timed script, one branch per kind. Begin resets the pooled
 * object, stores the body and its position, and for some kinds hides the body and starts opening
 * effects. Update adds the game's step to the elapsed time and, once a kind's moment comes, fires
 * its closing effects, shows what was hidden and calls End. Effects are taken from shared pools,
 * and one whose pool has nothing free is skipped while the timing goes on unchanged. HasBody
 * guards the branches that use the node, because a sequence may be started without one.
 */
#include "game/effects/OV_TeleportInSequence.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/effects/OV_BurnTeleportIn.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/effects/OV_ElectricalBurst.h"
#include "game/effects/OV_FrameControls.h"
#include "game/effects/OV_FrameDistortion.h"
#include "game/effects/OV_GlowingCylinderFlash.h"
#include "game/effects/OV_SimpleCharacterGlow.h"
#include "game/effects/OV_Sprite.h"
#include "game/effects/OV_StaticLightning.h"
#include "game/effects/OV_StupidRing.h"
#include "game/effects/OV_VolumetricSphereGlow.h"
#include "game/enemyweapons/dezev/OV_DezevFireyProjectileVisuals.h"
#include "game/incidentals/OV_PortalTeleportIn.h"
#include "game/materials/OV_TextureSource.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_PortalRingBehaviour.h"
#include "game/particles/behaviours/OV_SpiralSuckInBehaviours.h"
#include "game/particles/behaviours/OV_SurfaceBurnInBehaviours.h"
#include "game/player/OV_AfterImageArchive.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"

namespace
{

constexpr int32_t c_soundPriority = 5;
constexpr float c_pinchExponent = 1.125f;
// Cells of the distortion lattice across the frame, in both directions; RingsAndPinch scales
// screen positions to it.
constexpr int32_t c_latticeSize = 32;

spTexture* LensFlareTexture()
{
    ovTextureSource* source = ovTextureSource::GetInstance();
    return source != nullptr ? source->GetTexture(kswString("lensflare"), ovTextureStorage_Effects) : nullptr;
}

// A random fraction from the shared generator. Without a generator it gives 1, so the chance tests
// written as "less than" fail and no random ring appears.
float Uniform()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? static_cast<float>(random->GetIntegerBelow(shRandom::s_maxPlusOne)) * shRandom::s_reciprocalMax
                             : 1.0f;
}

// Accepts null, so callers can pass a node or surface animation that was never given.
void Show(spSceneNode* node, bool shown)
{
    if (node != nullptr)
        node->SetAttribute(ovTeleportInSequence::c_shownFlag, shown);
}

// The game's first view's display, or null.
const spSceneDisplay* GameDisplay()
{
    const ovGame* game = ovGame::s_instance;
    if (game == nullptr || game->GetViewCount() < 1 || game->GetView(0) == nullptr)
        return nullptr;
    return game->GetView(0)->GetSceneDisplay();
}

} // namespace

ovTeleportInSequence::ovTeleportInSequence()
    : m_lensFlare(LensFlareTexture(), spColor(0.85f, 0.7f, 1.0f, 0.75f), spColor(0.85f, 0.7f, 1.0f, 0.25f), 7.0f, 4.0f,
                  0.2f, ovSpriteBehaviour_GenericFlash::FadeType_Linear, ovSpriteType_Standard, 1.0f)
{
}

ovScheduledObject* ovTeleportInSequence::CreationMethod()
{
    return new ovTeleportInSequence;
}

bool ovTeleportInSequence::WorksWhileAnimating(ovTeleportInType type)
{
    return type == ovTeleportInType_Default || type == ovTeleportInType_Wait;
}

float ovTeleportInSequence::PinchRadius(float progress, float distance)
{
    // The reach is capped at 8 cells up to a distance of 16.25, where 130 / distance is also 8, so
    // there is no jump and no division by a zero distance. At distance 26 the reach is 5, and
    // progress 0.5 gives 0.25 * 5 = 1.25 cells.
    const float reach = distance > 130.0f / 8.0f ? 130.0f / distance : 8.0f;
    return progress * progress * reach;
}

// True for kinds 5 and 6 even with a null node, so their branches in Update must not dereference
// m_node.
bool ovTeleportInSequence::HasBody() const
{
    return m_node != nullptr || m_type == ovTeleportInType_Reappear || m_type == ovTeleportInType_Wait;
}

void ovTeleportInSequence::PlaySound(int32_t sound) const
{
    ovOneShotSoundPlayer* player = ovOneShotSoundPlayer::s_instance;
    // A missing sound player is a fatal error here, while a missing effect is just skipped.
    if (player == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    player->PlayVoice(static_cast<ovSoundList::soundIDlist>(sound), m_position, c_soundPriority);
}

// Every field is set again because the object comes from a pool and still holds its last run. The
// position is taken once, so effects placed by m_position stay at the starting point even if the
// body moves later.
void ovTeleportInSequence::Begin(ovTeleportInType type, spSceneNode* body, const mlTransform& transform,
                                 ovSurfaceParticleTestManager::SurfaceParticleObject surfaceObject,
                                 ovCharacterGibSetType gibSet, ovCharacterSurfacePropertiesAnimation* surfaceAnimation)
{
    ovScheduledObject::Begin();
    m_elapsed = 0.0f;
    m_node = body;
    m_transform = transform;
    m_surfaceAnimation = surfaceAnimation;
    m_type = type;
    m_surfaceObject = surfaceObject;
    m_gibSetType = gibSet;
    m_position = body != nullptr ? spSceneUtil::GetWorldSpacePosition(body) : mlVector3D(0.0f, 0.0f, 0.0f);
    m_effectStarted = 0;
    m_gibsDone = 0;
    // Update still runs after this return and ends the sequence on time, only without the effects
    // that need a body.
    if (!HasBody())
        return;
    switch (type)
    {
    case ovTeleportInType_Default:
        // This kind hides the surface animation's node, not the body, and Update shows that same
        // node at the end.
        Show(m_surfaceAnimation, false);
        if (surfaceObject != ovSurfaceParticleTestManager::SurfaceParticleObject_Default &&
            surfaceObject != ovSurfaceParticleTestManager::SurfaceParticleObject_None)
        {
            // The second emitter is built on the first and takes it by reference, so it starts
            // only if the first one did. The burn effect below does not depend on either.
            if (auto* burnIn = ovStartBehaviour<ovParticleEmitterBehaviour_SurfaceLiquidBurnIn>(
                    ovGraphicsEventsManager::EventType_SurfaceLiquidBurnIn, surfaceObject, *body,
                    static_cast<int32_t>(gibSet)))
                ovStartBehaviour<ovParticleEmitterBehaviour_SurfaceLiquidBurnIn2>(
                    ovGraphicsEventsManager::EventType_SurfaceLiquidBurnIn2, *burnIn);
            if (auto* burn = ovScheduledObjectArchive_FindFreeObject<ovBurnTeleportIn>())
                burn->Begin(surfaceObject, *body, 1.7f, 0.3f, gibSet);
            PlaySound(ovSoundList::Teleport_No_Gun);
        }
        break;
    case ovTeleportInType_LightningRaise:
        Show(body, false);
        if (auto* raise = ovScheduledObjectArchive_FindFreeObject<ovStaticLightningRaise>())
            raise->Begin(m_position);
        break;
    case ovTeleportInType_Hidden:
        Show(body, false);
        break;
    case ovTeleportInType_Portal:
        BeginPortal(*body, surfaceObject);
        Show(body, false);
        break;
    // The remaining kinds start nothing and hide nothing here; what they do happens in Update.
    default:
        break;
    }
}

void ovTeleportInSequence::BeginPortal(spSceneNode& body, ovSurfaceParticleTestManager::SurfaceParticleObject surfaceObject)
{
    // The default surface object gets neither sparks nor the sound, but the bands are tried for
    // every body.
    if (surfaceObject != ovSurfaceParticleTestManager::SurfaceParticleObject_Default)
    {
        if (auto* sparks = ovScheduledObjectArchive_FindFreeObject<ovPortalTeleportIn>())
            sparks->Begin(surfaceObject, &body);
        PlaySound(ovSoundList::Teleporter);
    }
    if (auto* bands = ovScheduledObjectArchive_FindFreeObject<ovPortalTeleportInBase>())
        bands->Begin(m_position);
}

void ovTeleportInSequence::SphereFlash()
{
    if (auto* flash = ovScheduledObjectArchive_FindFreeObject<ovVolumetricSphereGlowFlash>())
        flash->Begin(m_position + mlVector3D(0.0f, 0.0f, 1.5f), 0.25f);
}

void ovTeleportInSequence::Update()
{
    m_elapsed += ovGame::GetStepTime();
    const float t = m_elapsed;
    const bool body = HasBody();
    switch (m_type)
    {
    case ovTeleportInType_Default:
    {
        // Tested before the pinch's early return, although the pinch starts first, at 0.95 s
        // against 1.2 s. The flag is set even when there is nothing to throw, so this block is
        // entered once per run.
        if (t > c_gibTime && m_gibsDone == 0)
        {
            if (body && m_gibSetType != ovCharacterGibSetType_Default)
                ovCharacterGibSet::Occur(m_gibSetType, ovCharacterGibOccurance_EdgeConverge, m_node, mlVector3DZero,
                                         0.0f, mlVector3DZero, mlVector3DZero);
            m_gibsDone = 1;
        }
        if (t <= c_pinchStart)
            return;
        // Progress runs from 0 at 0.95 s to 1 at 2.3 s; the first step past that ends the sequence
        // and shows the surface animation again.
        const float p = (t - c_pinchStart) / c_pinchDuration;
        if (p > 1.0f)
        {
            End();
            Show(m_surfaceAnimation, true);
            return;
        }
        if (body)
            RingsAndPinch(p);
        return;
    }
    case ovTeleportInType_LightningRaise:
        // The only kind that acts this early: the body reappears after a quarter of a second, in
        // the same step that starts the column, spiral and burst.
        if (t > 0.25f && m_effectStarted == 0)
        {
            if (body)
            {
                if (auto* column = ovScheduledObjectArchive_FindFreeObject<ovGlowingCylinderFlash>())
                    column->Begin(m_position, 15.0f, 0.5f, 0x597F7FFFu, 0x007F7FFFu);
                ovParticleEmitterStem* stem = nullptr;
                // The behaviour and its stem are taken together, and the stem is used only when
                // the behaviour was obtained.
                if (auto* spiral = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_CylinderSpiral>(
                        ovGraphicsEventsManager::EventType_CylinderSpiral, stem))
                    spiral->Begin(*stem, m_position + mlVector3D(0.0f, 0.0f, 5.0f), m_position, 1.125f);
                if (auto* burst = ovScheduledObjectArchive_FindFreeObject<ovElectricalBurst>())
                    burst->Begin(m_position + mlVector3D(0.0f, 0.0f, 1.0f));
            }
            m_effectStarted = 1;
            Show(m_node, true);
            End();
        }
        return;
    case ovTeleportInType_Hidden:
    case ovTeleportInType_Wait:
        // Both kinds merely wait 1.5 s. Kind 6 hid nothing in Begin, so it has nothing to show
        // again.
        if (t > 1.5f)
        {
            if (m_type == ovTeleportInType_Hidden)
                Show(m_node, true);
            End();
        }
        return;
    case ovTeleportInType_Portal:
        if (t <= 1.5f)
        {
            // A chance of one in fifteen per update, so small rings come at irregular moments, on
            // average one every fifteen updates, until the arrival at 1.5 s.
            if (body && Uniform() < 0.06666667f)
                PortalRing(false);
        }
        else
        {
            if (body)
                ArrivalBurst();
            End();
        }
        return;
    case ovTeleportInType_SphereFlash:
        if (t > 1.5f)
        {
            if (body)
            {
                Show(m_node, true);
                SphereFlash();
                PlaySound(ovSoundList::Teleport_Flash);
            }
            End();
        }
        return;
    case ovTeleportInType_Reappear:
        if (t > 1.0f)
        {
            // Works through the surface animation and the stored position alone, which is why this
            // kind can do without a node.
            if (m_surfaceAnimation != nullptr)
                m_surfaceAnimation->Reappear();
            SphereFlash();
            End();
        }
        return;
    case ovTeleportInType_CharacterGlow:
        if (t > 1.5f && m_effectStarted == 0)
        {
            m_effectStarted = 1;
            if (body)
            {
                Show(m_node, true);
                SphereFlash();
                if (auto* glow = ovScheduledObjectArchive_FindFreeObject<ovEnergySuckCharacterGlow>())
                {
                    mlTransform world;
                    spSceneUtil::BuildLocalToWorldTransform(world, m_node);
                    // The qualified name calls the base class's Begin directly, bypassing any
                    // override or overload of that name in the derived glow.
                    glow->ovSimpleCharacterGlow::Begin(*m_node, world);
                }
            }
            End();
        }
        return;
    default:
        return;
    }
}

// Needs a non-null m_node, which holds because Update calls it only for kind 0 with a body. The
// rings come first and do not depend on the display, so a failed lookup further down costs only
// the pinch.
void ovTeleportInSequence::RingsAndPinch(float progress)
{
    const spSceneNode* scene = m_node->GetScene();
    if (scene == nullptr)
        return;
    mlTransform toScene;
    spSceneUtil::BuildTransform(toScene, m_node, scene);
    // With the 1.35 s span this window lies between about 1.96 s and 2.17 s of the sequence.
    if (progress > 0.75f && progress < 0.9f)
    {
        // OccurOnTree is called for the children only, so the body's own node gets its one-in-ten
        // chance here.
        if (m_node->HasAttribute(0x100) && Uniform() < 0.1f)
        {
            if (auto* ring = ovScheduledObjectArchive_FindFreeObject<ovStupidRing>())
                ring->Begin(toScene.GetTranslation());
        }
        // The limit is an absolute depth: a body at depth 3 gives 11, so nodes down to depth 10
        // can get rings.
        const int limit = m_node->GetDepth() + 8;
        for (spSceneNode* child = m_node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        {
            if (child->GetDepth() >= limit)
                continue;
            mlTransform world;
            // OccurOnTree expects the child's transform already in scene space, so the child's
            // local transform is combined with the body's.
            mlCombineTransform(world, child->GetLocalToParentTransformOrIdentity(), toScene);
            ovStupidRing::OccurOnTree(*child, world, limit);
        }
    }
    const spSceneDisplay* display = GameDisplay();
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    auto* control = ovAfterImageArchive_FindEffect<ovCommonFrameDistortionControl>();
    if (display == nullptr || device == nullptr || control == nullptr)
        return;
    const mlVector3D focus = toScene.GetTranslation() + mlVector3D(0.0f, 0.0f, 1.0f);
    mlVector2D screen;
    // A focus that cannot be projected has no lattice cell, so this step adds no pinch.
    if (!display->TransformPointToScreen(focus, screen))
        return;
    const spSceneNode* camera = display->GetCamera();
    // Without a camera the eye falls on the focus, the distance is 0 and PinchRadius uses its full
    // reach of 8.
    const mlVector3D eye = camera != nullptr ? spSceneUtil::GetWorldSpacePosition(camera) : focus;
    const float radius = PinchRadius(progress, (focus - eye).Magnitude());
    const spDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
    // Keeps the divisions below away from a zero size.
    if (mode.m_width <= 0 || mode.m_height <= 0)
        return;
    // Screen position to lattice cell, fraction dropped: x = 320 on a 640-wide mode gives 32 * 320
    // / 640 = column 16.
    const auto column = static_cast<int32_t>(static_cast<float>(c_latticeSize) * screen.x / static_cast<float>(mode.m_width));
    const auto row = static_cast<int32_t>(static_cast<float>(c_latticeSize) * screen.y / static_cast<float>(mode.m_height));
    ovPinchDistortion& pinch = control->CopyPinchDistortion();
    pinch.VerticalPinch(column, radius, c_pinchExponent);
    pinch.Pinch(column, row, radius, c_pinchExponent);
}

// Needs a non-null m_node. The position is read again here, so the visuals appear where the body
// is now, while the sound plays at the position stored by Begin.
void ovTeleportInSequence::ArrivalBurst()
{
    Show(m_node, true);
    PlaySound(ovSoundList::Teleport_Flash);
    const mlVector3D centre = spSceneUtil::GetWorldSpacePosition(m_node);
    const mlVector3D raised = centre + mlVector3D(0.0f, 0.0f, 1.1f);
    if (auto* corona = ovScheduledObjectArchive_FindFreeObject<ovGenericStreakyCarona>())
        corona->Begin(raised, spColor(1.0f, 1.0f, 1.0f, 0.2f), spColor(1.0f, 1.0f, 1.0f, 0.0f), 0.3f, 4.0f,
                      2.0f, 0.0f, 0.0f, mlVector3DZero, 0.5f);
    if (auto* column = ovScheduledObjectArchive_FindFreeObject<ovGlowingCylinderFlash>())
        column->Begin(centre, 4.25f, 0.35f, 0x30AF7FFFu, 0x00AF7FFFu);
    for (int i = 0; i < 3; ++i)
        PortalRing(true);
    // The flare needs a sprite from the archive; when none can be captured, the rest of the burst
    // stands without it.
    if (ovSpriteArchive* sprites = ovSpriteArchive::GetInstance())
    {
        if (ovSprite* sprite = sprites->CaptureSprite())
            m_lensFlare.Begin(*sprite, raised, 1.0f);
    }
}

void ovTeleportInSequence::PortalRing(bool big)
{
    const spSceneDisplay* display = GameDisplay();
    const spSceneNode* camera = display != nullptr ? display->GetCamera() : nullptr;
    const mlQuaternion orientation =
        camera != nullptr ? spSceneUtil::GetWorldSpaceOrientation(camera) : mlQuaternionIdentity;
    // Separate statements fix the order of the random draws as x, y, z, which function arguments
    // would not guarantee. Each lies between -0.75 and 0.75.
    const float x = -0.75f + 1.5f * Uniform();
    const float y = -0.75f + 1.5f * Uniform();
    const float z = -0.75f + 1.5f * Uniform();
    mlVector3D axis = orientation.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f)) + mlVector3D(x, y, z);
    // The offset can be up to about 1.3 long, more than the unit axis it is added to, so the sum
    // may come close to zero; hence the safe form of normalising.
    axis.NormaliseSafe();
    const mlVector3D centre = spSceneUtil::GetWorldSpacePosition(m_node) + mlVector3D(0.0f, 0.0f, 1.1f);
    ovStartBehaviour<ovParticleEmitterBehaviour_PortalTeleportInRing>(
        ovGraphicsEventsManager::EventType_PortalTeleportInRing, centre, axis, big);
}
