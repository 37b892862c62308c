/*
 * Carries an eye ray from launch to release. Setup reads the pose from the follow-node logic and
 * starts the impact behaviours, lights and flare; Update then works out the end point from that
 * pose and the shot's time, cuts it at the world and hands it to the impact step, the visual and
 * the lights. m_endPoint is the state they share, and the collision box takes its scale from it
 * too. Cleanup lets go of what Setup started, while the looping sound has its own handle and its
 * own release.
 */
#include "game/enemyweapons/mutant/OV_MutantEyeRayProjectile.h"

#include "game/core/OV_CollisionManager.h"
#include "game/effects/OV_OrientedDecalSet.h"
#include "game/enemyweapons/OV_EnemyWeapons.h"
#include "game/enemyweapons/mutant/OV_MutantEyeBeamStreakyGlow.h"
#include "game/enemyweapons/mutant/OV_MutantEyeRayFlareFlash.h"
#include "game/enemyweapons/mutant/OV_MutantEyeRayVisual.h"
#include "game/materials/OV_MaterialAttachmentArchive.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_EyeBeamImpactBehaviours.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileCollisionHandler.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_WeaponBase.h"

#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/KSW_Fatal.h"

#include <cmath>

namespace
{

// Lighting domains: the player and the creatures (6), the creatures (4), the arena's background (64).
constexpr int c_eyeRayBeamLightDomains = 6;
constexpr int c_eyeRayAmbientLightDomains = 4;
constexpr int c_eyeRayEndLightDomains = 64;

// Reports a missing player through KSW_FATAL ahead of the dereference, so callers use the
// reference without a test of their own.
ovOneShotSoundPlayer& EyeRayOneShotPlayer()
{
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    return *ovOneShotSoundPlayer::s_instance;
}

bool SameNormal(const mlVector3D& a, const mlVector3D& b)
{
    // Compared per component, since normals found on one flat wall in different steps may differ
    // by rounding: 0.7071 and 0.7075 match, 0.707 and 0.709 do not.
    const float e = ovMutantEyeRayProjectile::c_sameNormal;
    return std::fabs(a.x - b.x) <= e && std::fabs(a.y - b.y) <= e && std::fabs(a.z - b.z) <= e;
}

// The trail follows the end point: the stem's release velocity from its move.
void FollowEnd(ovParticleEmitterBehaviour_GenericSmokeTrail& trail, const mlVector3D& end)
{
    if (trail.GetStem() != nullptr)
        trail.SetAttachedObjectPosition(end);
}

} // namespace

ovMutantEyeRayProjectile::ovMutantEyeRayProjectile()
{
    m_lensFlare.m_texture = ovRenderStateBlockArchive::GetEffectTexture("lensflare");
    m_lensFlare.m_elapsedTime = 0.0f;
    m_lensFlare.m_fadeStartTime = ovSpriteBehaviour_GenericLensFlare::c_noFade;
    m_lensFlare.m_fadeEndTime = ovSpriteBehaviour_GenericLensFlare::c_noFade;
    m_lensFlare.m_distanceTowardsViewer = 1.0f;
    m_lensFlare.m_colour = spColor(1.0f, 0.4f, 0.1f, 1.0f);
    m_lensFlare.m_size = 2.0f;
    m_lensFlare.m_exponent = 101.0f;
    // A virtual call in a constructor runs this class's version, which also sets m_range. The box
    // is switched off right after it is made.
    CreateCollisionData(ovCollisionEntity::c_strAlienWeaponNoWorldCollision);
    DisableCollision();
    // Setup and UpdateCollisionPositionAndOrientation static_cast m_logic to this type, so no
    // other kind of logic may be put here.
    m_logic = new ovProjectileLogicFollowNode;
    m_damage = new ovPerSecondDamage;
    // m_rayVisual and m_visual point to one object: the typed pointer is kept for the ray's own
    // setters, Reset and Update. Replacing one means replacing both.
    m_rayVisual = new ovMutantEyeRayVisual;
    m_visual = m_rayVisual;
}

ovMutantEyeRayProjectile::~ovMutantEyeRayProjectile() = default;

void ovMutantEyeRayProjectile::CreateCollisionData(const kswString& collisionType, ovProjectileCollisionHandler* handler)
{
    // A second call replaces the box, so the old node is deregistered and disabled before it is
    // deleted.
    if (m_collisionNode != nullptr)
    {
        m_collisionNode->Deregister();
        m_collisionNode->Disable();
        delete m_collisionNode;
    }
    // The handler passed in is taken over and deleted by the next call, so it must come from new
    // and must not be the one already held.
    delete m_collisionHandler;
    m_range = c_range;
    m_collisionNode = new plxCollisionNode(collisionType, mlVector3D(0.0f, -0.5f, -0.5f), mlVector3D(m_range, 0.5f, 0.5f));
    m_collisionHandler = handler != nullptr ? handler : new ovProjectileCollisionHandler(this, false);
    m_collisionNode->SetCollisionHandler(m_collisionHandler);
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(*m_collisionNode, ovManagedNodeType_Weapons);
    m_collisionNode->Register("ProjectileBase");
    // The translation the node has after registering is kept as an offset and the node moved to
    // zero; each placement later adds the offset back, turned with the eye.
    const mlTransform* local = m_collisionNode->GetLocalToParentTransform();
    m_collisionOffset = local != nullptr ? local->GetTranslation() : mlVector3DZero;
    m_collisionNode->SetPosition(mlVector3DZero);
    ApplyDrawVolumeAttribute();
}

void ovMutantEyeRayProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation)
{
    ovProjectileBase::Setup(weapon, position, orientation);
    auto* logic = static_cast<ovProjectileLogicFollowNode*>(m_logic);
    // The node is set before the pose is read below. Without a weapon the logic gets a null node,
    // and the collision box then falls back to the logic's own pose.
    logic->SetNode(weapon != nullptr ? weapon->GetWeaponNode() : nullptr);
    m_eyeOrientation = logic->GetOrientation();
    m_eyePosition = logic->GetPosition();
    const mlVector3D eye = m_eyePosition;
    m_glowCountdown = c_glowSteps;
    m_endPoint = eye;
    m_endNormal = mlVector3DZero;
    m_time = 0.0f;
    m_flashStarted = false;
    // Forgetting the last mark keeps the first burn of this shot from being joined to the previous
    // shot's trail.
    m_lastBurnPoint = mlVector3DZero;
    m_lastBurnNormal = mlVector3DZero;
    m_hasLastBurn = false;
    if (m_rayVisual != nullptr)
    {
        // Reset leaves the end point, normal and length alone, so they are cleared here. A zero
        // normal keeps the disc from being drawn and a zero length keeps particles from being born
        // until the first Update.
        m_rayVisual->SetEndPoint(m_endPoint);
        m_rayVisual->SetEndNormal(mlVector3DZero);
        m_rayVisual->SetLength(0.0f);
        m_rayVisual->Reset();
    }
    using E = ovGraphicsEventsManager;
    m_impactSparks = ovStartBehaviour<ovParticleEmitterBehaviour_MutantEyeBeamImpactSparks>(
        E::EventType_MutantEyeBeamImpactSparks, eye, mlVectorZ);
    m_impactRings = ovStartBehaviour<ovParticleEmitterBehaviour_MutantEyeBeamImpactRings>(
        E::EventType_MutantEyeBeamImpactRings, eye, mlVectorZ);
    const mlVector3D d = m_eyeOrientation.TransformVector(mlVectorX);
    m_beamLightColour = spColor(0.25f, 0.2f, 0.15f, 0.05f);
    // The six lights start within the first unit ahead of the eye, at 0, 1/6 up to 5/6; Update
    // spreads them over the real beam.
    for (int32_t i = 0; i < c_beamLightCount; ++i)
        m_beamLights[i].Start(c_eyeRayBeamLightDomains, 2,
                              eye + d * (static_cast<float>(i) / static_cast<float>(c_beamLightCount)),
                              m_beamLightColour, 6.0f);
    ovSpriteArchive* sprites = ovSpriteArchive::GetInstance();
    // With no sprite archive or no free sprite the shot simply goes without its glare.
    if (ovSprite* sprite = sprites != nullptr ? sprites->CaptureSprite() : nullptr)
    {
        m_lensFlare.Begin(*sprite);
        sprite->SetPosition(eye);
        m_lensFlare.m_position = eye;
        m_lensFlare.m_direction = d;
        sprite->SetRadius(m_lensFlare.m_size);
        sprite->SetTexture(m_lensFlare.m_texture);
        sprite->SetColor(m_lensFlare.m_colour);
        sprite->SetPixelBlend(10);
        m_lensFlare.m_elapsedTime = 0.0f;
        m_lensFlare.m_fadeStartTime = ovSpriteBehaviour_GenericLensFlare::c_noFade;
        m_lensFlare.m_fadeEndTime = ovSpriteBehaviour_GenericLensFlare::c_noFade;
    }
    m_endLight.Start(c_eyeRayEndLightDomains, 0, eye, spColor(1.0f, 0.4f, 0.3f, 0.0f), 15.0f);
    m_ambientLight.Start(c_eyeRayAmbientLightDomains, 1, mlVector3DZero, spColor(0.125f, 0.05f, 0.0375f, 0.05f),
                         15.0f);
}

void ovMutantEyeRayProjectile::Cleanup()
{
    ovProjectileBase::Cleanup();
    for (ovParticleEmitterBehaviour_GenericSmokeTrail* trail :
         {static_cast<ovParticleEmitterBehaviour_GenericSmokeTrail*>(m_impactSparks),
          static_cast<ovParticleEmitterBehaviour_GenericSmokeTrail*>(m_impactRings)})
    {
        // A behaviour that was never started, or that has no stem, has no release to stop.
        if (trail == nullptr || trail->GetStem() == nullptr)
            continue;
        trail->GetStem()->EnableRelease(false);
        trail->GetStem()->SetReleaseVelocity(mlVector3DZero);
    }
    // The behaviours are not deleted here, only forgotten; WorldImpactOn tests both pointers for
    // null.
    m_impactSparks = nullptr;
    m_impactRings = nullptr;
    for (ovRetainedPointSubSource& light : m_beamLights)
        light.End(0.0f);
    m_endLight.End(0.0f);
    m_ambientLight.End(0.0f);
    // The glare goes with the beam and its sprite back to the pool.
    m_lensFlare.End();
}

bool ovMutantEyeRayProjectile::Update(float dt)
{
    // These two members keep the pose from before the base's step; the beam below uses the pose
    // read after it.
    m_eyeOrientation = m_logic->GetOrientation();
    m_eyePosition = m_logic->GetPosition();
    const bool flying = ovProjectileBase::Update(dt);
    const mlVector3D eye = m_logic->GetPosition();
    const mlQuaternion q = m_logic->GetOrientation();
    m_time += dt;
    const mlVector3D d = q.TransformVector(mlVectorX);
    // The length depends on the time alone: at 0.5 s the beam reaches 30 * 0.25 = 7.5 ahead, from
    // 1 s on the full 30.
    m_endPoint = eye + d * BeamLength(m_time);
    // A beam that ends in the air gets a normal facing back to the eye, so the impact effects and
    // the disc still have a direction.
    m_endNormal = -d;
    plSceneIntersectionResult result;
    const bool found = plCollisionScene::GetIntersection(result, eye, m_endPoint, c_sceneTypes);
    // Contacts exactly at either end of the segment do not count as a hit.
    const bool hit = found && result.m_time > 0.0f && result.m_time < 1.0f;
    if (hit)
    {
        const mlVector3D& n = result.m_normal;
        // The cut is worked out from the signed distances of both ends to the struck plane. With
        // the eye 4 in front and the end 2 behind, f = 4 / (4 + 2), about 0.67. Equal distances
        // would divide by zero, so the result's own time is used then.
        const float plane = n * result.m_position;
        const float s0 = eye * n - plane;
        const float s1 = m_endPoint * n - plane;
        const float f = s0 - s1 != 0.0f ? s0 / (s0 - s1) : result.m_time;
        m_endPoint = eye + (m_endPoint - eye) * f;
        m_endNormal = n;
    }
    if (m_time < 3.0f)
        WorldImpactOn(m_endPoint, m_endNormal, hit);
    if (m_rayVisual != nullptr)
    {
        // The visual needs the new length before its Update, which derives the particle births
        // from it. It advances by the game's step time, not by dt.
        m_rayVisual->SetEndPoint(m_endPoint);
        m_rayVisual->SetEndNormal(m_endNormal);
        m_rayVisual->SetLength((GetPosition() - m_endPoint).Magnitude());
        m_rayVisual->Update();
    }
    for (int32_t i = 0; i < c_beamLightCount; ++i)
    {
        // The first light sits at the eye and the last at 5/6 of the beam; the end itself belongs
        // to m_endLight.
        m_beamLights[i].SetPosition(eye + (m_endPoint - eye) * (static_cast<float>(i) / static_cast<float>(c_beamLightCount)));
        m_beamLights[i].SetRadius(4.0f + 4.0f * ovEnemyWeaponDraw(0.0f, 1.0f));
    }
    // The end light falls from full to a quarter in the first half second, 0.625 at 0.25 s, and
    // then holds. The draw below makes it flicker between half and all of that.
    const float k = m_time <= 0.5f ? 1.0f - 0.75f * m_time / 0.5f : 0.25f;
    const float m = k * (0.5f + 0.5f * ovEnemyWeaponDraw(0.0f, 1.0f));
    m_endLight.SetColor(spColor(m, 0.8f * m, 0.7f * m, 0.0f));
    m_endLight.SetPosition(m_endPoint);
    m_lensFlare.m_position = eye;
    m_lensFlare.m_direction = d;
    if (!m_flashStarted && m_time > c_flashTime)
    {
        if (auto* flash = ovScheduledObjectArchive_FindFreeObject<ovMutantEyeRayFlareFlash>())
            flash->Begin(eye, d, m_ownerWeapon != nullptr ? m_ownerWeapon->GetWeaponNode() : nullptr);
        // Set even when no free flash was found, so a shot asks for one just once.
        m_flashStarted = true;
    }
    // The time limit overrides the base's answer, and the last step has still updated its impact
    // and lights.
    return m_time > c_life ? false : flying;
}

void ovMutantEyeRayProjectile::WorldImpactOn(const mlVector3D& end, const mlVector3D& normal, bool hit)
{
    // Counting from 3, the third call reaches 0 and starts a glow, whether the beam hits or not.
    // The count restarts even if no glow was free.
    if (--m_glowCountdown < 1)
    {
        if (auto* glow = ovScheduledObjectArchive_FindFreeObject<ovMutantEyeBeamStreakyGlow>())
            glow->Begin(end, normal);
        m_glowCountdown = c_glowSteps;
    }
    if (m_impactSparks != nullptr)
    {
        FollowEnd(*m_impactSparks, end);
        // Sparks fly along the normal and along Z at once: a normal of (1, 0, 0) gives (5, 0, 5).
        m_impactSparks->m_sparkVelocity = mlVectorZ * 5.0f + normal * 5.0f;
    }
    if (m_impactRings != nullptr)
    {
        FollowEnd(*m_impactRings, end);
        m_impactRings->m_ringVelocity = normal;
    }
    if (!hit)
    {
        // A miss breaks the trail, so the next hit starts a new one instead of burning across the
        // gap.
        m_lastBurnPoint = mlVector3DZero;
        m_lastBurnNormal = mlVector3DZero;
        m_hasLastBurn = false;
        return;
    }
    if (auto* burns = ovMaterialAttachmentArchive_FindSet<ovParticleEmitterBehaviour_MutantBossRayBurnSet>())
    {
        // Marks are joined only on a surface facing the same way; round a corner the straight line
        // would leave the wall, so a single mark is made.
        if (m_hasLastBurn && SameNormal(normal, m_lastBurnNormal))
        {
            // Fills the distance since the last mark: 0.5 / 0.15 truncates to 3, giving marks at
            // 1/3, 2/3 and the end. The count starts at 1 because the last point is already burnt,
            // and at least one mark is made even when the end stands still.
            int32_t n = static_cast<int32_t>((m_lastBurnPoint - end).Magnitude() / c_burnSpacing);
            n = n < 1 ? 1 : n;
            for (int32_t i = 1; i <= n; ++i)
            {
                const float t = static_cast<float>(i) / static_cast<float>(n);
                burns->Burn(m_lastBurnPoint + (end - m_lastBurnPoint) * t + normal * c_burnLift, normal, c_burnSize);
            }
        }
        else
            burns->Burn(end, normal, c_burnSize);
    }
    m_lastBurnPoint = end;
    m_lastBurnNormal = normal;
    m_hasLastBurn = true;
}

void ovMutantEyeRayProjectile::UpdateCollisionPositionAndOrientation()
{
    if (m_collisionNode == nullptr || m_logic == nullptr)
        return;
    // A beam cut at 12 gives 12 / 30 = 0.4; the cap keeps the box from growing past its built
    // size.
    float s = (m_endPoint - GetPosition()).Magnitude() / m_range;
    s = s < 1.0f ? s : 1.0f;
    m_collisionNode->SetScale(s);
    const spSceneNode* node = static_cast<const ovProjectileLogicFollowNode*>(m_logic)->GetNode();
    const mlVector3D p = node != nullptr ? spSceneUtil::GetWorldSpacePosition(node) : m_logic->GetPosition();
    const mlQuaternion q = node != nullptr ? spSceneUtil::GetWorldSpaceOrientation(node) : m_logic->GetOrientation();
    m_collisionNode->SetPosition(p + q.TransformVector(m_collisionOffset));
    m_collisionNode->SetOrientation(q);
}

void ovMutantEyeRayProjectile::TriggerSound(const mlVector3D& position)
{
    // The handle is kept so the loop can be moved and stopped; the one-shot's is not, so that
    // sound stays where it began.
    m_loopingVoice = ovLoopingSoundPlayer::Started().PlayVoice(ovSoundList::Mutant_Laser, position, false, c_soundPriority);
    EyeRayOneShotPlayer().PlayVoice(ovSoundList::Mutant_Laser_Attack, position, c_soundPriority);
}

void ovMutantEyeRayProjectile::UpdateSoundPosition(const mlVector3D& position)
{
    if (m_loopingVoice != 0)
        ovLoopingSoundPlayer::Started().SetVoicePosition(m_loopingVoice, position);
}

void ovMutantEyeRayProjectile::ReleaseSound()
{
    if (m_loopingVoice == 0)
        return;
    ovLoopingSoundPlayer::Started().StopVoice(m_loopingVoice);
    // 0 means no voice, so a second release or a late position update does nothing.
    m_loopingVoice = 0;
}
