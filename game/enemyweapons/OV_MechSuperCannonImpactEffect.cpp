/*
 * Shows what a super-cannon shell leaves behind when it hits. Occur picks the form from the
 * event's level: the rocket explosion uses the hit itself, while the laser impact is first moved
 * to the ground below it. Both forms collect independent pieces from the shared archives and
 * managers, start them and keep no handle to them, then finish with the same shake and lights.
 * Each piece is looked up on its own, so a missing one drops out without stopping the rest.
 */
#include "game/enemyweapons/OV_MechSuperCannonImpactEffect.h"

#include "game/core/OV_Camera.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_LevelManager.h"
#include "game/core/OV_View.h"
#include "game/effects/OV_GlowingSphere.h"
#include "game/effects/OV_MechBossWeaponEffects.h"
#include "game/effects/OV_SmallPlasmaExplosionStreakyGlow.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_BouncingSparkBehaviours.h"
#include "game/particles/behaviours/OV_PointSourceSmokeBehaviours.h"

#include "render/scene/SP_SceneUtil.h"

void ovMechSuperCannonImpactEffect::Occur(const ImpactEvent& event)
{
    if (event.m_level == 0)
        OccurRocketExplosion(event);
    else if (event.m_level == 1)
    {
        // Both outputs start with usable values, the hit itself and an upward plane through z = 0,
        // before the collision query is given them to fill.
        mlVector3D ground = event.m_position;
        mlVector4D plane(0.0f, 0.0f, 1.0f, 0.0f);
        ovCollisionManager::CalculateGroundPlaneAndPosition(event.m_position, ground, plane);
        OccurLaserImpact(ground, plane);
    }
}

void ovMechSuperCannonImpactEffect::OccurRocketExplosion(const ImpactEvent& event)
{
    const mlVector3D& p = event.m_position;
    const mlVector3D& n = event.m_normal;
    ovLevelManager::TraceOnScreen("ovMechSuperCannonImpactEffect", "a rocket's explosion", p);
    if (auto* glow = ovScheduledObjectArchive_FindFreeObject<ovSmallPlasmaExplosionStreakyGlow>())
        glow->Begin(p, 0.6f, 7.0f);
    if (auto* flash = ovScheduledObjectArchive_FindFreeObject<ovGlowingSphereFlash>())
        flash->Begin(p, 4.5f, 0.4f);
    const mlVector4D ground = ovCollisionManager::CalculateGroundPlane(p);
    (void)ovStartBehaviour<ovParticleEmitterBehaviour_MechSuperCannonSparks>(
        ovGraphicsEventsManager::EventType_MechSuperCannonSparks, p, n, ground);
    // Each pass asks for a free fragment again, so a nearly used-up pool gives a smaller burst
    // instead of none.
    for (int i = 0; i < c_fragmentCount; ++i)
        if (auto* fragment = ovScheduledObjectArchive_FindFreeObject<ovSuperCannonEjection>())
            fragment->Begin(p, n);
    if (auto* ring = ovStartBehaviour<ovParticleEmitterBehaviour_CircleSmokeFadeIn>(
            ovGraphicsEventsManager::EventType_CircleSmokeFadeIn, p, n))
    {
        // The ring starts white with alpha 0, fully transparent, and its clock is put back to zero
        // so that the fade-in runs from its beginning.
        ring->GetStem()->SetColor(spColor(1.0f, 1.0f, 1.0f, 0.0f));
        ring->m_elapsed = 0.0f;
    }
    ShakeCamera(p);
    DynamicLight(p, false);
}

void ovMechSuperCannonImpactEffect::OccurLaserImpact(const mlVector3D& position, const mlVector4D&)
{
    if (const ovSparkleManager* sparkles = ovSparkleManager::GetInstance())
    {
        // Made once: an impact allocates nothing.
        static const ovSparkleIdentifier c_impact{kswString("weapons/mechsupercannon"), kswString("Impact1"),
                                                  kswString("")};
        sparkles->RequestSparkle(c_impact, position, mlQuaternionIdentity, 1.0f, nullptr);
    }
    if (auto* glow = ovScheduledObjectArchive_FindFreeObject<ovSmallPlasmaExplosionStreakyGlow>())
        glow->Begin(position, 1.5f, 10.0f);
    ShakeCamera(position);
    DynamicLight(position, true);
}

void ovMechSuperCannonImpactEffect::DynamicLight(const mlVector3D& position, bool laser)
{
    // Only the first light depends on the kind of impact, at grey 0.45 or 0.25; the second is the
    // same dim light for both.
    const float grey = laser ? 0.45f : 0.25f;
    ovCreatePointLightSource(16, 1, position, spColor(grey, grey, grey, 2.0f), 10.0f, 0.0f, 0.2f, 0.8f);
    ovCreatePointLightSource(6, 1, position, spColor(0.35f, 0.35f, 0.35f, 1.0f), 10.0f, 0.0f, 0.2f, 0.8f);
}

void ovMechSuperCannonImpactEffect::ShakeCamera(const mlVector3D& position)
{
    ovGame* game = ovGame::s_instance;
    // The view count is tested before view 0 is fetched, and a missing game, view, camera or
    // script ends in a quiet return, so an impact can occur while nothing is being displayed.
    ovView* view = game != nullptr && game->GetViewCount() > 0 ? game->GetView(0) : nullptr;
    ovCamera* camera = view != nullptr ? view->GetCamera() : nullptr;
    ovShakeScript* shake = view != nullptr ? view->GetShakeScript() : nullptr;
    if (camera == nullptr || shake == nullptr)
        return;
    // The direction is normalised before scaling, so distance does not weaken the shake. With the
    // blast at the origin and the camera at (0, 8, 6), the unit vector (0, 0.8, 0.6) becomes a
    // shake of (0, 2.4, 1.8).
    mlVector3D away = spSceneUtil::GetWorldSpacePosition(camera) - position;
    away.NormaliseSafe();
    shake->AddShake(away * c_shakeSize, ovCameraShakeParameters_LowFrequencyShake);
}
