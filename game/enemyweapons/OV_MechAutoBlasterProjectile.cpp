/*
 * Flies one blaster shot and turns its hit into effects, a sound and sometimes a ricochet. The
 * constructor builds the node, logic, visual and damage once; Setup then readies the shot for each
 * firing, Update moves it with its trail, and a world impact ends in Cleanup. The projectile level
 * picks the look: level 1 has the plasma trail and plasma impact, level 0 the plain impact and the
 * bouncing shell.
 */
#include "game/enemyweapons/OV_MechAutoBlasterProjectile.h"

#include "game/core/OV_CollisionManager.h"
#include "game/effects/OV_MechBossWeaponEffects.h"
#include "game/effects/OV_PlasmaImpact.h"
#include "game/enemyweapons/OV_MechAutoBlasterVisual.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_SmokeTrailBehaviours.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileCollisionHandler.h"
#include "game/weapons/OV_ProjectileLogics.h"

#include "physics/nodes/PL_CollisionNode.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Transform.h"

ovMechAutoBlasterProjectile::ovMechAutoBlasterProjectile()
{
    m_collisionNode = new plxCollisionNode(ovCollisionEntity::c_strAlienWeapon, mlVector3DZero, c_nodeRadius);
    m_collisionHandler = new ovProjectileCollisionHandler_MechAutoBlaster(this, true);
    m_collisionNode->SetCollisionHandler(m_collisionHandler);
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(*m_collisionNode, ovManagedNodeType_Weapons);
    m_collisionNode->Register("MechAutoBlasterProjectile");
    const mlTransform* local = m_collisionNode->GetLocalToParentTransform();
    // Read before SetPosition clears the node's place below, because the logic starts from this
    // value.
    const mlVector3D start = local != nullptr ? local->GetTranslation() : mlVector3DZero;
    m_collisionNode->SetPosition(mlVector3DZero);
    ApplyDrawVolumeAttribute();
    DisableCollision();
    auto* logic = new ovProjectileLogicStraightSlightlyRand;
    logic->SetPosition(start);
    logic->SetOrientation(mlQuaternionIdentity);
    m_logic = logic;
    m_autoBlasterVisual = new ovMechAutoBlasterPrototypeVisual;
    // Both pointers name one object: the base works through m_visual, while the typed one gives
    // access to SetLevel and Update.
    m_visual = m_autoBlasterVisual;
    m_damage = new ovConstantDamage;
}

ovMechAutoBlasterProjectile::~ovMechAutoBlasterProjectile()
{
    // The base deletes the visual.
    m_autoBlasterVisual = nullptr;
}

void ovMechAutoBlasterProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position,
                                        const mlQuaternion& orientation)
{
    ovProjectileBase::Setup(weapon, position, orientation);
    m_autoBlasterVisual->SetLevel(m_projectileLevel);
    m_age = 0.0f;
    // Cleared before the level test, so a shot that is set up again at another level does not keep
    // feeding its former trail.
    m_plasmaTrail = nullptr;
    if (m_projectileLevel != 1)
        return;
    // Only a trail that got its stem is kept: an idle one is lent again to the next shot that asks, and two
    // shots must not feed one trail.
    m_plasmaTrail = ovStartBehaviour<ovParticleEmitterBehaviour_PlasmaTrail>(
        ovGraphicsEventsManager::EventType_PlasmaTrail, position);
}

void ovMechAutoBlasterProjectile::Cleanup()
{
    ovProjectileBase::Cleanup();
    // The trail is handed on through a local pointer of its base type, so the member has to be
    // cleared separately afterwards.
    ovParticleEmitterBehaviour_GenericSmokeTrail* trail = m_plasmaTrail;
    ovStopTrail(trail);
    m_plasmaTrail = nullptr;
}

bool ovMechAutoBlasterProjectile::Update(float dt)
{
    m_age += dt;
    if (m_logic != nullptr)
        (void)m_logic->Update(dt);
    // An idle logic ends the flight only once the shot is older than c_shortestFlight; this return
    // also skips the base update, the trail and the visual for the step.
    if (m_logic != nullptr && !m_logic->IsActive() && m_age > c_shortestFlight)
        return false;
    const bool flying = ovProjectileBase::Update(dt);
    // Done after the base update so that the trail gets this step's position; the stem is tested
    // each time because a trail without one has nothing to feed.
    if (m_plasmaTrail != nullptr && m_plasmaTrail->GetStem() != nullptr)
        m_plasmaTrail->SetAttachedObjectPosition(GetPosition());
    m_autoBlasterVisual->Update();
    return flying;
}

void ovMechAutoBlasterProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    TriggerWorldImpactEffect(event);
}

mlVector3D ovMechAutoBlasterProjectile::RicochetBase(const mlVector3D& forward, const mlVector3D& normal)
{
    const mlVector3D a = forward * c_ricochetSpeed;
    // Removes one and a half times the part of the velocity along the normal, so the shell leaves
    // with half its approach speed and keeps its sideways speed. For a = (4, 0, -2) and the normal
    // (0, 0, 1) the product is -2, and the result is (4, 0, 1).
    return a - normal * (1.5f * (normal * a));
}

void ovMechAutoBlasterProjectile::TriggerWorldImpactEffect(const ovImpactEffectBase::ImpactEvent& event)
{
    const mlVector3D& p = event.m_position;
    const mlVector3D& n = event.m_normal;
    const int32_t level = m_projectileLevel;
    // Levels other than 0 and 1 show no impact effect here but still play the sound below.
    if (level == 1)
    {
        if (auto* impact = ovScheduledObjectArchive_FindFreeObject<ovPlasmaImpact>())
        {
            impact->Begin(p, n);
            impact->SetAge(0.0f);
        }
    }
    else if (level == 0)
        ovMechAutoBlasterWorldImpactEffect::Occur(event);
    ovOneShotSoundPlayer* sounds = ovOneShotSoundPlayer::s_instance;
    if (sounds == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    sounds->PlayVoice(ovSoundList::Mech_BlasterHit, p, 5);
    if (level == 0)
    {
        // Taken before the Cleanup at the end, as the ricochet needs the direction the shot was
        // flying in.
        const mlQuaternion orientation = GetOrientation();
        mlVector3D velocity = RicochetBase(orientation.TransformVector(mlVectorX), n);
        // A draw of 0 gives minus the jitter, 0.5 gives 0 and 1 gives plus the jitter. Separate
        // statements fix the order of the draws as z, y, x, which the arguments of one constructor
        // call would not.
        const float z = -c_ricochetJitter + 2.0f * c_ricochetJitter * ovBehaviourDraw();
        const float y = -c_ricochetJitter + 2.0f * c_ricochetJitter * ovBehaviourDraw();
        const float x = -c_ricochetJitter + 2.0f * c_ricochetJitter * ovBehaviourDraw();
        velocity += mlVector3D(x, y, z);
        // The ground is looked up from a point moved off the surface along the normal rather than
        // from the contact point itself.
        mlVector4D plane = ovCollisionManager::CalculateGroundPlane(p + n);
        plane.w += c_bouncePlaneLift;
        // When the draw fails or no shell is free, the hit simply goes without a ricochet.
        if (ovBehaviourDraw() < c_ricochetChance)
            if (auto* shell = ovScheduledObjectArchive_FindFreeObject<ovBouncingMechAutoBlasterProjectile>())
                shell->Begin(p, orientation, velocity, plane);
    }
    Cleanup();
    DisableCollision();
    m_age = 0.0f;
}
