/*
 * Runs a spit blob through two states: flying, where the base moves it and its particles are
 * carried along, and exploded, where a clock starts the fire, then the shockwaves. Setup must come
 * before Update; it takes pooled effects, copies the shared static shockwave setups into the blob
 * and borrows an ember weapon. Update or a world contact leads to Explode, after which Update
 * drives the fronts, their collision nodes and the ember spray. Cleanup hands back what Setup
 * borrowed and idles the fronts. Pools may run dry, so borrowed pointers are tested before use.
 */
#include "game/enemyweapons/mutant/OV_MutantSpitProjectile.h"

#include "game/core/OV_CollisionManager.h"
#include "game/effects/OV_FireTower.h"
#include "game/effects/OV_GloopExplosionParticleAndSpringTree.h"
#include "game/effects/OV_Sprite.h"
#include "game/enemyweapons/OV_EnemyWeapons.h"
#include "game/enemyweapons/OV_HermiteCurveProjectileLogic.h"
#include "game/enemyweapons/mutant/OV_MutantSpitExplosionFlashFrame.h"
#include "game/enemyweapons/mutant/OV_MutantSpitExplosionShockwaveSwords.h"
#include "game/enemyweapons/mutant/OV_MutantWeapons.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_FireTowerBehaviours.h"
#include "game/particles/behaviours/OV_GloopSurfaceExplosionBehaviours.h"
#include "game/particles/behaviours/OV_GloopySpitBehaviours.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileCollisionHandler.h"
#include "game/weapons/OV_WeaponManagerBase.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "physics/nodes/PL_CollisionNode.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Scalar.h"

namespace
{

using E = ovGraphicsEventsManager;

// The unit length matters because StartShockwaves multiplies by one speed: (1, -1) becomes about
// (0.707, -0.707), so a diagonal front runs as fast as a straight one. North is +x and east is -y.
// A zero pair must not be passed.
mlVector3D Compass(float x, float y)
{
    mlVector3D d(x, y, 0.0f);
    d.Normalise();
    return d;
}

// Lighting domains of the explosion's two lights.
constexpr int c_backgroundLightDomains = 64;
constexpr int c_characterLightDomains = 6;

// Without a scene tree manager the node simply stays unattached.
void AttachToWeapons(spSceneNode& node)
{
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(node, ovManagedNodeType_Weapons);
}

// The query starts 0.25 above the position, so a blob resting at ground level does not begin its
// search on the surface itself.
mlVector3D GroundBelow(const mlVector3D& position)
{
    return ovCollisionManager::CalculateGroundPosition(position + mlVector3D(0.0f, 0.0f, 0.25f));
}

// May be null, so callers test it before borrowing or returning the ember weapon.
ovWeaponManagerBase* EmberManager()
{
    return ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_MutantSpitEmber);
}

// Lets a trail go: no more releases, its particles live out their lives.
void LetGo(ovParticleEmitterBehaviour* behaviour)
{
    // A behaviour can be held after it has lost its stem; then there is nothing left to stop.
    if (behaviour == nullptr || behaviour->GetStem() == nullptr)
        return;
    behaviour->GetStem()->EnableRelease(false);
    behaviour->GetStem()->SetReleaseVelocity(mlVector3DZero);
}

} // namespace

const ovMutantSpitShockwave ovMutantSpitShockwave::s_N(Compass(1.0f, 0.0f));
const ovMutantSpitShockwave ovMutantSpitShockwave::s_NE(Compass(1.0f, -1.0f));
const ovMutantSpitShockwave ovMutantSpitShockwave::s_E(Compass(0.0f, -1.0f));
const ovMutantSpitShockwave ovMutantSpitShockwave::s_SE(Compass(-1.0f, -1.0f));
const ovMutantSpitShockwave ovMutantSpitShockwave::s_S(Compass(-1.0f, 0.0f));
const ovMutantSpitShockwave ovMutantSpitShockwave::s_SW(Compass(-1.0f, 1.0f));
const ovMutantSpitShockwave ovMutantSpitShockwave::s_W(Compass(0.0f, 1.0f));
const ovMutantSpitShockwave ovMutantSpitShockwave::s_NW(Compass(1.0f, 1.0f));

// Shared by all blobs: SetShockwaves writes here and each Setup takes its own copy, so a change
// reaches later blobs but not one already flying.
ovMutantSpitShockwave ovMutantSpitProjectile::s_currentShockwaveSetup[c_maximumShockwaves];
int32_t ovMutantSpitProjectile::s_currentShockwaveSetupCount = 0;

void ovMutantSpitVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    offset = mlVector3DZero;
    radius = c_collisionRadius;
}

// A count of 12 becomes 8, and -3 or a null array becomes 0. Entries past the new count keep their
// old directions, so readers must go by the count.
void ovMutantSpitProjectile::SetShockwaves(const ovMutantSpitShockwave* setups, int32_t count)
{
    // At most the arrays' size; a negative count is none.
    count = count < 0 || setups == nullptr ? 0 : (count > c_maximumShockwaves ? c_maximumShockwaves : count);
    for (int32_t i = 0; i < count; ++i)
        s_currentShockwaveSetup[i] = setups[i];
    s_currentShockwaveSetupCount = count;
}

ovMutantSpitProjectile::ovMutantSpitProjectile()
    : m_flash(ovRenderStateBlockArchive::GetEffectTexture("lensflare"), spColor(1.0f, 1.0f, 1.0f, 1.0f),
              spColor(1.0f, 1.0f, 1.0f, 0.0f), 1.0f, 0.5f, 0.25f, ovSpriteBehaviour_GenericFlash::FadeType_Linear,
              ovSpriteType_Standard, 0.0f)
{
    // The collision data is made before m_damage exists, so the fronts' nodes get their damage
    // only in StartShockwaves.
    CreateCollisionData(ovCollisionEntity::c_strAlienWeapon, new ovProjectileCollisionHandler(this, false));
    m_logic = new ovHermiteCurveProjectileLogic;
    m_visual = new ovMutantSpitVisual;
    m_damage = new ovConstantDamage;
    // Keeps an idle blob in the pool from colliding; Setup turns collision on again.
    DisableCollision();
}

ovMutantSpitProjectile::~ovMutantSpitProjectile()
{
    for (ShockwaveFront& front : m_fronts)
    {
        if (front.m_node != nullptr)
        {
            front.m_node->Deregister();
            front.m_node->Disable();
        }
        // The nodes go before the handlers they may still point to.
        delete front.m_node;
        delete front.m_handler;
    }
    ReleaseEmberWeapon();
}

void ovMutantSpitProjectile::CreateCollisionData(const kswString& collisionType, ovProjectileCollisionHandler* handler)
{
    ovProjectileBase::CreateCollisionData(collisionType, handler);
    for (ShockwaveFront& front : m_fronts)
    {
        // A repeated call replaces the earlier nodes and handlers instead of leaking them.
        if (front.m_node != nullptr)
        {
            front.m_node->Deregister();
            front.m_node->Disable();
            delete front.m_node;
            delete front.m_handler;
        }
        front.m_node = new plxCollisionNode(ovCollisionEntity::c_strAlienWeaponNoWorldCollision, mlVector3DZero,
                                            c_frontRadius);
        front.m_handler = new ovProjectileCollisionHandler(this, true);
        // The idle node carries the blob's handler for now; StartShockwaves puts the front's own
        // handler on before enabling it.
        front.m_node->SetCollisionHandler(m_collisionHandler);
        AttachToWeapons(*front.m_node);
        front.m_node->Register("ProjectileBase");
        // Idle until its shockwave runs.
        StopFront(front);
    }
}

void ovMutantSpitProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation)
{
    ovProjectileBase::Setup(weapon, position, orientation);
    EnableCollision();
    // Drops effects left from an earlier flight before new ones overwrite the pointers.
    KillAllTrails();
    ovParticleEmitterStem* stem = nullptr;
    m_orb = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_GloopySpitOrb>(E::EventType_GloopySpitOrb, stem);
    if (m_orb != nullptr)
    {
        // The qualified call skips virtual dispatch and runs the Orb base's Begin, so the look of
        // this blob's orb is set by the lines that follow. The stem is valid only when a behaviour
        // was obtained.
        m_orb->ovParticleEmitterBehaviour_Orb::Begin(*stem, position, 0.3f, 100);
        stem->SetTexture(m_orb->m_texture);
        stem->SetPixelBlend(spPixelBlendMode_AddAlpha);
        stem->SetRadius(0.12f);
        stem->SetColor(spColor(1.0f, 1.0f, 1.0f, 0.3f));
        stem->SetParameter(0, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
        stem->SetParameter(1, mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));
        m_orb->m_elapsed = 0.0f;
    }
    m_orbGlow = ovStartBehaviour<ovParticleEmitterBehaviour_GloopySpitOrbGlow>(E::EventType_GloopySpitOrbGlow, position);
    m_trails[0] = ovStartBehaviour<ovParticleEmitterBehaviour_GloopySpitTrail>(E::EventType_GloopySpitTrail, position);
    m_trails[1] = ovStartBehaviour<ovParticleEmitterBehaviour_GloopySpitTrail2>(E::EventType_GloopySpitTrail2, position);
    auto* third = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_GloopySpitTrail3>(E::EventType_GloopySpitTrail3, stem);
    if (third != nullptr)
    {
        // Starts as the second trail does, then overrides its look. Radius and shrinkage scale
        // together: with w at 2 they are 0.08 and -0.02, still four to one.
        third->ovParticleEmitterBehaviour_GloopySpitTrail2::Begin(*stem, position);
        const float w = third->m_velocityScale;
        stem->SetRadius(0.04f * w);
        stem->SetRadiusDelta(-0.01f * w);
        stem->SetPixelBlend(spPixelBlendMode_AddAlpha);
        stem->SetColor(spColor(1.0f, 1.0f, 1.0f, 1.0f));
        third->m_velocityJitter = 4.0f * w;
        third->m_velocityFactor = 0.5f;
    }
    m_trails[2] = third;
    m_spitState = State_Flying;
    m_explosionTime = 0.0f;
    m_fireStarted = false;
    // Count and directions are copied together, because the explosion reads them long after the
    // launch, when the shared setup may have changed.
    m_setupCount = s_currentShockwaveSetupCount;
    for (int32_t i = 0; i < c_maximumShockwaves; ++i)
        m_setups[i] = s_currentShockwaveSetup[i];
    if (ovWeaponManagerBase* manager = EmberManager())
    {
        // Gives back a weapon still held from an earlier Setup, so one blob never holds two. The
        // cast relies on this manager handing out ovMutantSpitEmberWeapon objects.
        ReleaseEmberWeapon();
        m_emberWeapon = static_cast<ovMutantSpitEmberWeapon*>(manager->GetWeapon(nullptr, 0, nullptr));
    }
}

void ovMutantSpitProjectile::ReleaseEmberWeapon()
{
    if (m_emberWeapon == nullptr)
        return;
    if (ovWeaponManagerBase* manager = EmberManager())
        manager->ReleaseWeapon(m_emberWeapon);
    // Cleared even without a manager, so a second call, as from Cleanup and then the destructor,
    // does nothing.
    m_emberWeapon = nullptr;
}

// Called from Setup, Explode and Cleanup, so it must bear repeating: the pointers are cleared, and
// later calls cannot touch a pooled effect that has since gone to another user.
void ovMutantSpitProjectile::KillAllTrails()
{
    if (m_orb != nullptr && m_orb->GetStem() != nullptr)
        m_orb->GetStem()->Reset();
    m_orb = nullptr;
    if (m_orbGlow != nullptr)
        m_orbGlow->End();
    m_orbGlow = nullptr;
    for (ovParticleEmitterBehaviour_GloopySpitTrail*& trail : m_trails)
    {
        LetGo(trail);
        trail = nullptr;
    }
}

bool ovMutantSpitProjectile::Update(float dt)
{
    if (m_spitState == State_Flying)
    {
        const bool flying = ovProjectileBase::Update(dt);
        // Read after the base's step, so the particles are carried to the new position, not the
        // previous one.
        const mlVector3D p = GetPosition();
        if (m_orb != nullptr)
            ovCarryParticleBall(m_orb->GetStem(), m_orb->m_orbCentre, p);
        if (m_orbGlow != nullptr)
            ovCarryParticleBall(m_orbGlow->GetStem(), m_orbGlow->m_centre, p);
        for (ovParticleEmitterBehaviour_GloopySpitTrail* trail : m_trails)
            if (trail != nullptr && trail->GetStem() != nullptr)
                trail->SetAttachedObjectPosition(p);
        if (!flying)
            Explode();
        // True even on the step that explodes: the projectile must stay alive to play out the
        // timeline.
        return true;
    }
    if (m_spitState != State_Exploded)
        return false;
    // With steps of 0.5: at 0.5 nothing starts; at 1.0 the fire starts, but the shockwaves wait
    // since the test is strict; at 1.5 they start and the result is still true; at 2.0 it is
    // false.
    m_explosionTime += dt;
    for (int32_t i = 0; i < m_activeFrontCount; ++i)
    {
        m_fronts[i].m_age += dt;
        // One roll per front and step, not per second, so a higher update rate sprays more embers.
        if (ovEnemyWeaponDraw(0.0f, 1.0f) < c_emberChance)
            SprayEmber(m_fronts[i]);
    }
    // The base's Update no longer runs after the explosion, so the nodes are moved here, once the
    // ages have advanced.
    UpdateCollisionPositionAndOrientation();
    if (m_explosionTime > c_fireTime && !m_fireStarted)
        StartFire();
    // The zero count keeps running fronts from being restarted. Fronts started here first age on
    // the next step.
    if (m_explosionTime > c_shockwaveTime && m_activeFrontCount == 0)
        StartShockwaves();
    return m_explosionTime <= c_explosionLife;
}

void ovMutantSpitProjectile::SprayEmber(const ShockwaveFront& front)
{
    const mlVector3D f = front.Position();
    mlVector3D u = front.m_velocity;
    u.NormaliseSafe();
    // Separate locals fix the order of the draws, which C++ leaves open for constructor arguments.
    const float rx = ovEnemyWeaponDraw(-0.5f, 0.5f);
    const float ry = ovEnemyWeaponDraw(-0.5f, 0.5f);
    const float rz = ovEnemyWeaponDraw(-0.5f, 0.5f);
    // Up, plus the front's heading, plus jitter. A front along +x with no jitter gives (1, 0, 1),
    // an ember at 45 degrees. For a level heading z stays between 0.5 and 1.5 before normalising,
    // so embers always rise.
    mlVector3D d = mlVectorZ + mlVector3D(rx, ry, rz) + u;
    d.NormaliseSafe();
    // Tested after the draws, so the random sequence advances equally with or without a weapon.
    if (m_emberWeapon == nullptr)
        return;
    if (ovWeaponFireRequestBase* request = m_emberWeapon->GetFireRequest())
        m_emberWeapon->FireWeaponPrimaryAt(request, f + mlVector3D(0.0f, 0.0f, 0.75f),
                                           mlQuaternionFromVectorRotation(mlVectorX, d));
}

void ovMutantSpitProjectile::StartFire()
{
    const mlVector3D g = GroundBelow(GetPosition());
    ovStartBehaviour<ovParticleEmitterBehaviour_FireyCylinderGlow>(E::EventType_FireyCylinderGlow, g);
    ovParticleEmitterStem* stem = nullptr;
    if (auto* tower = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_FireTower>(E::EventType_FireTower, stem))
    {
        tower->ovParticleEmitterBehaviour_Simple::Begin(*stem);
        stem->SetParticleLife(2.0f);
        stem->SetReleaseRate(250.0f);
        stem->SetRadius(0.05f);
        stem->SetRadiusDelta(-0.05f);
        // Released 0.2 below the ground, so the column seems to rise out of it.
        stem->SetPosition(g + mlVector3D(0.0f, 0.0f, -0.2f));
        stem->SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 5.0f));
        stem->SetColor(spColor(1.0f, 1.0f, 1.0f, 0.4f));
    }
    for (int i = 0; i < 3; ++i)
        if (auto* fire = ovScheduledObjectArchive_FindFreeObject<ovFireTower>())
            fire->Begin(g, nullptr, spColor(1.0f, 0.5f, 0.1f, 0.8f), 2.0f);
    if (auto* flash = ovScheduledObjectArchive_FindFreeObject<ovMutantSpitExplosionFlashFrame>())
        flash->Begin(g);
    // Both lights share place and timing; the characters' one has an alpha of 0.15 against 1.0 for
    // the background.
    ovCreatePointLightSource(c_backgroundLightDomains, 0, g, spColor(0.5f, 0.5f, 0.5f, 1.0f), 20.0f, 0.1f, 0.2f, 0.4f);
    ovCreatePointLightSource(c_characterLightDomains, 0, g, spColor(0.5f, 0.5f, 0.5f, 0.15f), 20.0f, 0.1f, 0.2f,
                             0.4f);
    m_fireStarted = true;
}

void ovMutantSpitProjectile::StartShockwaves()
{
    const mlVector3D g = GroundBelow(GetPosition());
    for (int32_t i = 0; i < m_setupCount; ++i)
    {
        // North-east gives about (7.07, -7.07, 0). The visible swords and the damaging front get
        // the same start and velocity but keep separate clocks.
        const mlVector3D velocity = m_setups[i].m_direction * c_shockwaveSpeed;
        if (auto* swords = ovScheduledObjectArchive_FindFreeObject<ovMutantSpitExplosionShockwaveSwords>())
            swords->Begin(g, velocity);
        ShockwaveFront& front = m_fronts[i];
        front.m_start = g;
        front.m_velocity = velocity;
        front.m_age = 0.0f;
        // The front still counts as running and sprays embers; it just has no node to touch things
        // with.
        if (front.m_node == nullptr)
            continue;
        front.m_node->SetUserData(m_damage);
        // Damage and handler are in place before Enable, so contacts of the running front reach
        // its own handler.
        front.m_node->SetCollisionHandler(front.m_handler);
        front.m_handler->Setup();
        AttachToWeapons(*front.m_node);
        front.m_node->SetPosition(g);
        front.m_node->Enable();
        front.m_node->Teleport();
        front.m_node->SetAttribute(c_drawVolumeAttribute, false);
    }
    m_activeFrontCount = m_setupCount;
}

// The node stays allocated and registered, only disabled and detached, so StartShockwaves can
// attach it again.
void ovMutantSpitProjectile::StopFront(ShockwaveFront& front)
{
    if (front.m_node == nullptr)
        return;
    front.m_node->Disable();
    front.m_node->SetParent(nullptr);
    front.m_node->SetAttribute(c_drawVolumeAttribute, false);
}

void ovMutantSpitProjectile::Explode()
{
    // The blob itself stops hitting things here; from now on only the fronts collide.
    DisableCollision();
    KillAllTrails();
    m_spitState = State_Exploded;
    m_explosionTime = 0.0f;
    m_fireStarted = false;
    // The flight step no longer runs after this, so StartFire and StartShockwaves search for
    // ground below the same position later.
    const mlVector3D g = GroundBelow(GetPosition());
    for (int i = 0; i < 20; ++i)
        if (auto* tree = ovScheduledObjectArchive_FindFreeObject<ovGloopExplosionParticleAndSpringTree>())
            tree->Begin(g + mlVector3D(0.0f, 0.0f, 0.25f));
    ovStartBehaviour<ovParticleEmitterBehaviour_GloopImpactExplosion>(E::EventType_GloopImpactExplosion, g, mlVectorZ);
    if (auto* spread = ovScheduledObjectArchive_FindFreeObject<ovSpreadMuchoGloopiness>())
        spread->Begin(g + mlVector3D(0.0f, 0.0f, 1.0f), spColor(0.8f, 0.9f, 1.0f, 1.0f));
    ovStartBehaviour<ovParticleEmitterBehaviour_FireTowerTornado>(E::EventType_FireTowerTornado, g, 0.75f);
    ovStartBehaviour<ovParticleEmitterBehaviour_GloopSpitTrailDisapate2>(E::EventType_GloopSpitTrailDisapate2, g, true);
}

void ovMutantSpitProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent&)
{
    // Once exploded the fronts' contacts end the blob; they do not explode it again.
    if (m_spitState == State_Flying)
        Explode();
}

void ovMutantSpitProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    // The fronts' handlers are built on this same projectile, so their creature contacts must not
    // replay the splash.
    if (m_spitState != State_Flying)
        return;
    ovStartBehaviour<ovParticleEmitterBehaviour_GloopSpitTrailDisapate>(E::EventType_GloopSpitTrailDisapate,
                                                                         event.m_position);
    ovStartBehaviour<ovParticleEmitterBehaviour_GloopSpitTrailDisapate2>(E::EventType_GloopSpitTrailDisapate2,
                                                                          event.m_position, true);
    ovSpriteArchive* sprites = ovSpriteArchive::GetInstance();
    // Without an archive or a free sprite the flash is left out, but the clean-up still happens.
    if (ovSprite* sprite = sprites != nullptr ? sprites->CaptureSprite() : nullptr)
        m_flash.Begin(*sprite, event.m_position, 1.0f);
    Cleanup();
}

void ovMutantSpitProjectile::TriggerWorldImpactSound(const ovImpactEffectBase::ImpactEvent& event)
{
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    ovOneShotSoundPlayer::s_instance->PlayVoice(ovSoundList::Spit_Fall, event.m_position, c_soundPriority);
}

void ovMutantSpitProjectile::UpdateCollisionPositionAndOrientation()
{
    ovProjectileBase::UpdateCollisionPositionAndOrientation();
    // The count is zero until the shockwaves start, so during flight only the blob's node moves.
    for (int32_t i = 0; i < m_activeFrontCount; ++i)
        if (m_fronts[i].m_node != nullptr)
            m_fronts[i].m_node->SetPosition(m_fronts[i].Position());
}

void ovMutantSpitProjectile::Cleanup()
{
    ovProjectileBase::Cleanup();
    KillAllTrails();
    for (int32_t i = 0; i < m_activeFrontCount; ++i)
        StopFront(m_fronts[i]);
    // Reset after the loop that needs it; zero is also what lets the next explosion start its
    // shockwaves.
    m_activeFrontCount = 0;
    ReleaseEmberWeapon();
}
