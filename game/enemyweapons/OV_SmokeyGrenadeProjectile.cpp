/*
 * Drives a thrown body that bounces until a timer changes how its collision handler treats
 * contacts, then bursts into separate effects. Setup launches the body and puts the handler in
 * bounce mode; Update adds gravity, lets the base step the flight, then brings the trail, the
 * tumbling puffs and the age up to date. Both impact callbacks end in the same burst. The trail is
 * borrowed, so Cleanup and the destructor both hand it back through LetTrailGo.
 */
#include "game/enemyweapons/OV_SmokeyGrenadeProjectile.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_GenericStreakyGlow.h"
#include "game/effects/OV_Sprite.h"
#include "game/enemyweapons/OV_EnemyLaserBolts.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/materials/OV_ProceduralTextureArchive.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_SmokeyGrenadeBehaviours.h"
#include "game/weapons/OV_DamageModels.h"

#include "support/UT_Geometry.h"

namespace
{

using E = ovGraphicsEventsManager;

constexpr float c_puffHalfTurn = 3.14159265f;
constexpr float c_puffFullTurn = 6.2831855f;
constexpr float c_flashTime = 0.35f;
constexpr float c_afterglowTime = 1.0f;
// Serves as both the base speed and the size of the random extra, so a unit draw gives arms 10 to
// 20 units a second.
constexpr float c_armSpeed = 10.0f;
constexpr float c_armAlongNormal = 0.75f;

// A white lens flare whose alpha falls linearly to zero while its size runs from start to end. The
// burst shrinks from 3 to 0.5 in 0.35 s as the afterglow grows from 0.5 to 1 over a full second.
ovSpriteBehaviour_GenericFlash Flash(float startSize, float endSize, float duration)
{
    return ovSpriteBehaviour_GenericFlash(ovEffectTexture("lensflare"), spColor(1.0f, 1.0f, 1.0f, 1.0f),
                                          spColor(1.0f, 1.0f, 1.0f, 0.0f), startSize, endSize, duration,
                                          ovSpriteBehaviour_GenericFlash::FadeType_Linear, ovSpriteType_Standard, 0.0f);
}

// The flash is only decoration: without an archive or a sprite to capture, nothing starts and the
// burst carries on.
void StartFlash(ovSpriteBehaviour_GenericFlash& flash, const mlVector3D& at)
{
    ovSpriteArchive* sprites = ovSpriteArchive::GetInstance();
    ovSprite* sprite = sprites != nullptr ? sprites->CaptureSprite() : nullptr;
    if (sprite != nullptr)
        flash.Begin(*sprite, at, 1.0f);
}

} // namespace

// Visual.

ovSmokeyGrenadeVisual::ovSmokeyGrenadeVisual()
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(ovEffectTexture("smoothsmoke"), spMaterialDefault, spPixelBlendMode_Alpha,
                       static_cast<spTextureFilterMode>(1), static_cast<spTextureBlendMode>(2), true, false);
    // Each visual builds its own block and deletes it in its destructor; it is not shared between
    // grenades.
    m_stateBlock = builder.Build();
}

ovSmokeyGrenadeVisual::~ovSmokeyGrenadeVisual()
{
    delete m_stateBlock;
}

// Until this has run, all puffs have zero angles and rates and lie in one plane, so Setup calls it
// for each throw.
void ovSmokeyGrenadeVisual::Shuffle()
{
    for (Puff& puff : m_puffs)
    {
        puff.m_azimuth = c_puffFullTurn * ovEnemyBoltUnitDraw();
        puff.m_polar = c_puffFullTurn * ovEnemyBoltUnitDraw();
        // For a unit draw the rate lies between a quarter turn and a full turn per second; 0.5
        // gives 1.25 pi. It is never zero, so no puff stands still.
        puff.m_azimuthRate = 0.5f * c_puffHalfTurn + 1.5f * c_puffHalfTurn * ovEnemyBoltUnitDraw();
        puff.m_polarRate = 0.5f * c_puffHalfTurn + 1.5f * c_puffHalfTurn * ovEnemyBoltUnitDraw();
    }
    m_elapsed = 0.0f;
}

// Worked out from the start angles and total time, with nothing accumulated: azimuth 1 at rate 2
// is 2 after half a second.
mlVector3D ovSmokeyGrenadeVisual::Direction(const Puff& puff, float time)
{
    return utSphericalCoordinatesToCartesian(puff.m_azimuth + time * puff.m_azimuthRate,
                                             puff.m_polar + time * puff.m_polarRate, mlVector3DZero, 1.0f);
}

void ovSmokeyGrenadeVisual::Render(const mlVector3D& position, const mlQuaternion&) const
{
    ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld stream(m_stateBlock, 1.0f, 0.0f);
    for (const Puff& puff : m_puffs)
    {
        mlVector3D a;
        mlVector3D b;
        // The two axes span the plane perpendicular to the puff's direction, so the sprite turns
        // as the direction does. The grenade's own orientation plays no part.
        utCalculateBasisAxesOnPlane(Direction(puff, m_elapsed), a, b);
        stream.Add(position, b, a, c_puffSize, c_puffColour);
    }
}

void ovSmokeyGrenadeVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    offset = mlVector3DZero;
    radius = 0.25f;
}

// Grenade.

ovSmokeyGrenadeProjectile::ovSmokeyGrenadeProjectile()
    : m_physicalLogic(new ovPhysicalProjectileLogic), m_smokeVisual(new ovSmokeyGrenadeVisual),
      m_burstFlash(Flash(3.0f, 0.5f, c_flashTime)), m_afterglowFlash(Flash(0.5f, 1.0f, c_afterglowTime))
{
    // The base pointers and the typed members refer to the same objects; the typed ones only save
    // casts, so replacing one means replacing both.
    m_logic = m_physicalLogic;
    m_visual = m_smokeVisual;
    // The handler must exist before the collision node is created, as it is passed to it below.
    m_bouncingHandler = new ovBouncingProjectileCollisionHandler(this, m_physicalLogic);
    m_bouncingHandler->SetBounceCoefficient(c_bounceCoefficient);
    m_bouncingHandler->SetBounceEffect(ovBouncingProjectileCollisionHandler::SmokePuff);
    CreateCollisionData(ovCollisionEntity::c_strAlienWeapon, m_bouncingHandler);
    m_damage = new ovConstantDamage;
    DisableCollision();
}

ovSmokeyGrenadeProjectile::~ovSmokeyGrenadeProjectile()
{
    LetTrailGo();
}

// Stops the stem's release and its motion, then forgets the behaviour without deleting it. The
// cleared pointer makes a second call harmless, as when the destructor follows Cleanup.
void ovSmokeyGrenadeProjectile::LetTrailGo()
{
    if (m_trail != nullptr && m_trail->GetStem() != nullptr)
    {
        m_trail->GetStem()->EnableRelease(false);
        m_trail->GetStem()->SetReleaseVelocity(mlVector3DZero);
    }
    m_trail = nullptr;
}

void ovSmokeyGrenadeProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position,
                                      const mlQuaternion& orientation)
{
    ovProjectileBase::Setup(weapon, position, orientation);
    EnableCollision();
    spTexture* cloud = ovProceduralTextureArchive_FindTexture<ovProceduralTexture_SwirlingCloud>();
    ovParticleEmitterStem* stem = nullptr;
    m_trail = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_SmokeyGrenadeTrail>(E::EventType_SmokeyGrenadeTrail, stem);
    if (m_trail != nullptr)
        m_trail->Begin(*stem, GetPosition(), cloud);
    // A unit force for a whole second: the body leaves at the launch speed.
    plPhysicsDynamicBody& body = m_physicalLogic->GetBody();
    body.ApplyForce(orientation.TransformVector(mlVectorX) * c_launchSpeed);
    body.Integrate(1.0f);
    // Needed on every throw: Update leaves the handler in impact mode after two seconds, and a
    // reused grenade would otherwise burst at its first touch.
    m_bouncingHandler->SetMode(ovBouncingProjectileCollisionHandler::Bounce);
    m_smokeVisual->Shuffle();
    m_age = 0.0f;
}

bool ovSmokeyGrenadeProjectile::Update(float dt)
{
    plPhysicsDynamicBody& body = m_physicalLogic->GetBody();
    // Multiplying by the mass makes the fall the same for any body. The force is applied anew each
    // update, ahead of the base's step.
    body.ApplyForce(mlVector3D(0.0f, 0.0f, c_gravity * body.GetMass()));
    const bool flying = ovProjectileBase::Update(dt);
    // Done after the base's step so that the trail gets the new position.
    if (m_trail != nullptr)
        m_trail->SetAttachedObjectPosition(GetPosition());
    // The puffs and the age run on the game's step time, not on dt.
    const float step = ovGame::GetStepTime();
    m_smokeVisual->m_elapsed += step;
    m_age += step;
    // At exactly 2.0 it still bounces. Age alone never ends the flight; it only changes what the
    // next contact does.
    if (m_age > c_bounceTime)
        m_bouncingHandler->SetMode(ovBouncingProjectileCollisionHandler::Impact);
    return flying;
}

void ovSmokeyGrenadeProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    const mlVector3D& q = event.m_position;
    const mlVector3D& n = event.m_normal;
    // Each effect is independent, so a missing free glow leaves the rest of the burst intact.
    if (auto* glow = ovScheduledObjectArchive_FindFreeObject<ovGenericStreakyGlow>())
        glow->Begin(q, spColor(1.0f, 1.0f, 1.0f, 0.125f), spColor(1.0f, 1.0f, 1.0f, 0.0f), 1.0f, 3.0f, 1.0f, 0.2f,
                    0.0f);
    ovStartBehaviour<ovParticleEmitterBehaviour_CircleSmoke>(E::EventType_CircleSmoke, q, n);
    for (int32_t i = 0; i < c_armCount; ++i)
    {
        spTexture* cloud = ovProceduralTextureArchive_FindTexture<ovProceduralTexture_SwirlingCloud>();
        const float r1 = ovEnemyBoltUnitDraw();
        const float r2 = ovEnemyBoltUnitDraw();
        const float r3 = ovEnemyBoltUnitDraw();
        // The normal is jittered by up to 0.5 on each axis. For a floor normal of (0, 0, 1), z
        // stays between 0.25 and 1.25, so arms rise from the ground.
        mlVector3D d = n * c_armAlongNormal + mlVector3D(-0.5f + r3, -0.5f + r2, -0.5f + r1);
        // On a diagonal normal each component is about 0.43, which the jitter can cancel, so the
        // vector may be close to zero here.
        d.NormaliseSafe();
        const mlVector3D v = d * (c_armSpeed + c_armSpeed * ovEnemyBoltUnitDraw());
        ovStartBehaviour<ovParticleEmitterBehaviour_SmokeyExplosionArm>(E::EventType_SmokeyExplosionArm, q, v, cloud);
    }
    StartFlash(m_burstFlash, q);
    StartFlash(m_afterglowFlash, q);
    ovCreatePointLightSource(c_lightDomains, 1, q, spColor(0.5f, 0.5f, 0.5f, 0.5f), 4.0f, 0.0f, 0.25f, 0.5f);
}

void ovSmokeyGrenadeProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    // Goes straight to the burst whatever the age, so the bounce period does not apply to
    // creatures.
    WorldImpactOccur(event);
}

void ovSmokeyGrenadeProjectile::Cleanup()
{
    ovProjectileBase::Cleanup();
    LetTrailGo();
}
