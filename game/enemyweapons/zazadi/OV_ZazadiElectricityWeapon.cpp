/*
 * Fires the electricity ball and runs its flight and impact effects. The weapon hands a request's
 * projectile to Setup, which launches the body and starts the trails, light and bolt timers;
 * Update then throws lightning, moves the attached effects after the ball and ends the flight by
 * time, and Cleanup releases what Setup started. Bolts, coronae and flash sprites come from shared
 * pools, so each helper simply leaves its effect out when nothing is free. Setup overwrites the
 * trail pointers and timers, so an earlier flight must have been cleaned up first.
 */
#include "game/enemyweapons/zazadi/OV_ZazadiElectricityWeapon.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_Sprite.h"
#include "game/enemyweapons/OV_PhysicalProjectileLogic.h"
#include "game/enemyweapons/OV_StreakyCarona.h"
#include "game/enemyweapons/zazadi/OV_ZazadiEffectSupport.h"
#include "game/enemyweapons/zazadi/OV_ZazadiElectricityBolt.h"
#include "game/enemyweapons/zazadi/OV_ZazadiElectricityVisual.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_ZazadiElectricityBehaviours.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_WeaponFiringTraits.h"

#include "physics/PL_CollisionScene.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

namespace
{

using E = ovGraphicsEventsManager;

// Core colour (0.5, 0.75, 0.65, 1.0) and glow colour (1.0, 0.454902, 0.454902, 0.756863), alpha first.
const spColor c_lightningCore(0.75f, 0.65f, 1.0f, 0.5f);
const spColor c_lightningGlow(0.454902f, 0.454902f, 0.756863f, 1.0f);

ovSpriteBehaviour_GenericFlash ElectricityFlash(const spColor& start, float startSize, float duration)
{
    // Only alpha changes between the two colours, so the flash fades out without shifting its
    // tint.
    spColor end = start;
    end.a = 0.0f;
    return ovSpriteBehaviour_GenericFlash(ovEffectTexture("lensflare"), start, end, startSize, 0.25f, duration,
                                          ovSpriteBehaviour_GenericFlash::FadeType_Linear, ovSpriteType_Standard, 0.0f);
}

// The flash behaviour is the projectile's own, but the sprite it drives is captured from the
// archive; with no archive or no free sprite the impact goes without a flash.
void BeginFlash(ovSpriteBehaviour_GenericFlash& flash, const mlVector3D& at)
{
    ovSpriteArchive* sprites = ovSpriteArchive::GetInstance();
    if (ovSprite* sprite = sprites != nullptr ? sprites->CaptureSprite() : nullptr)
        flash.Begin(*sprite, at, 1.0f);
}

// Both strands get the same end, so the far tip stays fixed while the near tip slides from start1
// to start2 over the life.
void BeginLightning(const mlVector3D& start1, const mlVector3D& start2, const mlVector3D& end, float life, float bend,
                    float width)
{
    if (auto* bolt = ovScheduledObjectArchive_FindFreeObject<ovZazadiElectricityBolt>())
        bolt->Begin(start1, start2, end, end,
                    ovZazadiElectricityBoltTraits(c_lightningCore, life, bend, width, c_lightningGlow));
}

// The impact's pair of coronae: a growing one for a quarter second and a shrinking one for half.
void BeginCoronae(const mlVector3D& at, float alpha, float growFrom, float growTo, float shrinkFrom, float shrinkTo)
{
    const spColor start(0.2f, 0.25f, 1.0f, alpha);
    const spColor end(0.2f, 0.25f, 1.0f, 0.0f);
    // The two coronae are captured separately, so one can appear even if the pool has nothing left
    // for the other.
    if (auto* grow = ovScheduledObjectArchive_FindFreeObject<ovGenericStreakyCarona>())
        grow->Begin(at, start, end, 0.25f, growFrom, growTo, 0.125f, 0.125f, mlVector3DZero, 1.0f);
    if (auto* shrink = ovScheduledObjectArchive_FindFreeObject<ovGenericStreakyCarona>())
        shrink->Begin(at, start, end, 0.5f, shrinkFrom, shrinkTo, 0.05f, 0.05f, mlVector3DZero, 1.0f);
}

void BeginSparkRings(const mlVector3D& at, float scale)
{
    for (int i = 0; i < 3; ++i)
        ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRing>(
            E::EventType_ZazadiElectricityBoltImpactRing, at, scale);
}

} // namespace

// Weapon.

ovZazadiElectricityWeapon::ovZazadiElectricityWeapon()
    : ovProjectileWeaponBase(ovWeaponSystem::WeaponType_ZazadiElectricity)
{
    SetFiringTraits(new ovProjectileWeaponFiringTraits);
}

void ovZazadiElectricityWeapon::UpdateWeapon(float dt)
{
    ovWeaponBase::UpdateWeapon(dt);
}

ovWeaponBase* ovZazadiElectricityWeapon::FireWeaponPrimaryAt(ovWeaponFireRequestBase* request,
                                                             const mlVector3D& position,
                                                             const mlQuaternion& orientation)
{
    // The base decides whether the shot may go ahead; null from it leaves the projectile untouched
    // in the request.
    if (BaseFireWeaponInternal(request) == nullptr)
        return nullptr;
    ovProjectileBase* projectile = request->GetProjectile();
    if (projectile == nullptr)
        return nullptr;
    projectile->Setup(this, position, orientation);
    // The projectile is in flight from here on, so the request must stop referring to it.
    request->SetProjectile(nullptr);
    return this;
}

// Projectile.

ovZazadiElectricityProjectile::ovZazadiElectricityProjectile()
    : m_physicalLogic(new ovPhysicalProjectileLogic), m_electricityVisual(new ovZazadiElectricityVisual),
      m_worldFlash(ElectricityFlash(spColor(1.0f, 1.0f, 1.0f, 0.5f), 2.0f, 0.5f)),
      m_creatureFlash(ElectricityFlash(spColor(0.25f, 0.5f, 1.0f, 1.0f), 1.0f, 0.75f))
{
    CreateCollisionData(ovCollisionEntity::c_strAlienWeapon);
    // The base's m_logic and m_visual refer to the same objects as the typed members, which are
    // kept for calls the base types do not offer. Replacing one of a pair without the other would
    // split the state.
    m_logic = m_physicalLogic;
    m_visual = m_electricityVisual;
    m_damage = new ovConstantDamage;
    // Collision stays off while the projectile waits, until Setup turns it on.
    DisableCollision();
}

ovZazadiElectricityProjectile::~ovZazadiElectricityProjectile()
{
    LetTrailsGo();
}

// The emitters are stopped, not destroyed, so particles already released can fade out. Clearing
// each pointer keeps the projectile from steering a trail it has let go, and makes a second call,
// from the destructor after Cleanup, do nothing.
void ovZazadiElectricityProjectile::LetTrailsGo()
{
    for (ovParticleEmitterBehaviour_GenericSmokeTrail*& trail : m_trails)
    {
        ovZazadiStopTrail(trail);
        trail = nullptr;
    }
}

void ovZazadiElectricityProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position,
                                          const mlQuaternion& orientation)
{
    ovProjectileBase::Setup(weapon, position, orientation);
    EnableCollision();
    m_flightTime = 0.0f;
    m_trails[0] = ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail>(
        E::EventType_ZazadiElectricityProjectileTrail, position);
    m_trails[1] = ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail2>(
        E::EventType_ZazadiElectricityProjectileTrail2, position);
    m_trails[2] = ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail3>(
        E::EventType_ZazadiElectricityProjectileTrail3, position);
    // A force for a whole second on the unit mass: the ball leaves at that speed.
    plPhysicsDynamicBody& body = m_physicalLogic->GetBody();
    // The ball flies along the local x axis of the given orientation.
    body.ApplyForce(orientation.TransformVector(mlVectorX) * c_speed);
    body.Integrate(1.0f);
    const int behaviour = ovFindInactiveAlienLightSourceBehaviour(c_lightDomain);
    // With no inactive light source behaviour (-1) the ball flies without starting a light.
    if (behaviour != -1)
    {
        // Kept as the base colour that Update scales each step, so the flicker never compounds.
        m_lightColour = spColor(0.25f, 0.25f, 0.25f, 0.0f);
        m_light.Start(c_lightDomains, behaviour, position, m_lightColour, 5.0f);
    }
    m_electricityVisual->m_elapsed = 0.0f;
    m_surfaceBoltPeriod = c_surfaceBoltPeriod;
    // A full period must pass before the first bolt, so none appears at the moment of launch.
    m_surfaceBoltTimer = c_surfaceBoltPeriod;
    m_linkPeriod = c_linkPeriod;
    m_linkTimer = c_linkPeriod;
    // The far end of the link bolts, which stays here while the ball moves away.
    m_launchPosition = position;
}

// Runs two countdowns, one for bolts to nearby surfaces and one for bolts back to the launch
// point. Both periods must be above zero, or the loops would not end.
void ovZazadiElectricityProjectile::UpdateLightningBolts()
{
    const float step = ovGame::GetStepTime();
    m_surfaceBoltTimer -= step;
    m_linkTimer -= step;
    const mlVector3D p = GetPosition();
    const mlVector3D v = m_physicalLogic != nullptr ? m_physicalLogic->GetBody().GetVelocity() : mlVector3DZero;
    while (m_surfaceBoltTimer <= 0.0f)
    {
        const float r1 = ovZazadiRandomUnit();
        const float r2 = ovZazadiRandomUnit();
        // Both angles cover a full turn, so the probe can point ahead, behind or sideways; c_reach
        // is its length.
        const mlVector3D reach =
            utSphericalCoordinatesToCartesian(-c_mlPi + c_mlTwoPi * r2, -c_mlPi + c_mlTwoPi * r1, mlVector3DZero, c_reach);
        plSceneIntersectionResult hit;
        // A probe that meets nothing makes no bolt but still uses up its period, so bolts come
        // more often near surfaces. The second start is where the ball will be after 0.35 s, the
        // bolt's life, at its present velocity: after 0.07 s a fifth of the life is spent and the
        // near tip is at p + 0.07 * v, still on the ball.
        if (plCollisionScene::GetIntersection(hit, p, p + reach, c_sceneTypes) && hit.m_time < 1.0f)
            BeginLightning(p, p + v * 0.35f, hit.m_position, 0.35f, 0.25f * c_mlPi, 0.1f);
        // Adding the period instead of resetting the timer keeps the remainder. With a period of
        // 0.1, a timer at -0.15 yields two bolts and ends at 0.05, so the rate does not depend on
        // the step length.
        m_surfaceBoltTimer += m_surfaceBoltPeriod;
    }
    // Past c_linkTime the ball no longer links to its launch point. The link timer keeps falling
    // unused until Setup refills it.
    if (m_flightTime >= c_linkTime)
        return;
    while (m_linkTimer <= 0.0f)
    {
        // Twice the width and half the bend of a surface bolt. The lead of 0.125 s again equals
        // the life, so the near tip keeps up with the ball.
        BeginLightning(p, p + v * 0.125f, m_launchPosition, 0.125f, 0.125f * c_mlPi, 0.2f);
        m_linkTimer += m_linkPeriod;
    }
}

bool ovZazadiElectricityProjectile::Update(float dt)
{
    const float step = ovGame::GetStepTime();
    m_flightTime += step;
    // Runs before the base update, so bolts start from the position and velocity the ball has on
    // entry.
    UpdateLightningBolts();
    const bool alive = ovProjectileBase::Update(dt);
    // Read after the base update, so that the light and the trails get the ball's current
    // position.
    const mlVector3D position = GetPosition();
    m_light.SetPosition(position);
    // A factor from 0.75 to 1, which puts each colour channel between 0.1875 and 0.25.
    const float f = 0.75f + 0.25f * ovZazadiRandomUnit();
    m_light.SetColor(spColor(m_lightColour.r * f, m_lightColour.g * f, m_lightColour.b * f, m_lightColour.a * f));
    m_electricityVisual->m_elapsed += step;
    for (ovParticleEmitterBehaviour_GenericSmokeTrail* trail : m_trails)
        if (trail != nullptr)
            trail->SetAttachedObjectPosition(position);
    // Past c_lifetime the result is false whatever the base reported; before that, the base
    // decides.
    return m_flightTime > c_lifetime ? false : alive;
}

// Lets the trails fade and ends the light at once with a time of 0. Setup can then start fresh
// ones.
void ovZazadiElectricityProjectile::Cleanup()
{
    ovProjectileBase::Cleanup();
    LetTrailsGo();
    m_light.End(0.0f);
}

void ovZazadiElectricityProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    // Lifted a quarter unit off the surface along its normal, so the sprites are not centred in
    // the wall.
    const mlVector3D at = event.m_position + event.m_normal * 0.25f;
    BeginFlash(m_worldFlash, at);
    BeginCoronae(at, 0.5f, 3.0f, 10.0f, 4.0f, 1.0f);
    BeginSparkRings(at, 1.0f);
    ovCreatePointLightSource(c_lightDomains, 1, at, spColor(0.25f, 0.25f, 0.25f, 0.0f), 5.0f, 0.05f, 0.15f, 0.3f);
}

// A smaller burst than on the world: corona sizes, corona alpha and ring scale are all halved. It
// stays at the hit point itself, adds a second kind of ring and makes no point light.
void ovZazadiElectricityProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    const mlVector3D& at = event.m_position;
    BeginFlash(m_creatureFlash, at);
    BeginCoronae(at, 0.25f, 1.5f, 5.0f, 2.0f, 0.5f);
    BeginSparkRings(at, 0.5f);
    ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRings2>(
        E::EventType_ZazadiElectricityBoltImpactRings2, at);
}
