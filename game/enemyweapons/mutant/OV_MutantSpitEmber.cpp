/*
 * Throws a projectile that falls under gravity with a particle trail behind it, and on impact
 * hands over to a short chain of pooled effects. Setup gives the physics body its mass and launch,
 * Update adds gravity before the base's step and moves the trail after it, and Cleanup and the
 * destructor both let the trail go. Either kind of impact goes through Burst, which asks the
 * scheduled-object archive for a free explosion. That explosion starts its first effects at once,
 * waits on its own timer, starts the rest and ends itself. Wherever a lookup returns null, that
 * piece of the effect is left out and the rest goes on.
 */
#include "game/enemyweapons/mutant/OV_MutantSpitEmber.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_IndependentPlaquard.h"
#include "game/effects/OV_Sprite.h"
#include "game/enemyweapons/OV_EnemyWeapons.h"
#include "game/enemyweapons/OV_PhysicalProjectileLogic.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_SpitExplosionBehaviours.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_ProjectileLogics.h"

#include "support/ML_Scalar.h"

#include <cmath>

void ovMutantSpitEmberVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    // The sphere is centred on the ember itself, so its position is also the centre used for
    // collision.
    offset = mlVector3DZero;
    radius = c_collisionRadius;
}

// Ember.

ovMutantSpitEmberProjectile::ovMutantSpitEmberProjectile()
{
    CreateCollisionData(ovCollisionEntity::c_strAlienWeapon);
    // The same object is held twice: m_logic is the base's view of it, while m_physicalLogic keeps
    // the derived type so that Setup and Update can reach the body without a cast.
    m_physicalLogic = new ovPhysicalProjectileLogic;
    m_logic = m_physicalLogic;
    m_visual = new ovMutantSpitEmberVisual;
    m_damage = new ovConstantDamage;
    // Collision stays off until Setup, so an ember that has been built but not fired hits nothing.
    DisableCollision();
}

ovMutantSpitEmberProjectile::~ovMutantSpitEmberProjectile()
{
    StopTrail();
}

void ovMutantSpitEmberProjectile::StopTrail()
{
    // The trail may be missing or may have no stem; both cases fall through to clearing the
    // pointer. Because the pointer ends up null, a second call does nothing, which lets Cleanup
    // and the destructor both call this.
    if (m_trail != nullptr && m_trail->GetStem() != nullptr)
    {
        // Only the release of new particles is switched off; the stem is not reset here.
        m_trail->GetStem()->EnableRelease(false);
        m_trail->GetStem()->SetReleaseVelocity(mlVector3DZero);
    }
    m_trail = nullptr;
}

void ovMutantSpitEmberProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position,
                                        const mlQuaternion& orientation)
{
    ovProjectileBase::Setup(weapon, position, orientation);
    EnableCollision();
    m_trail = ovStartBehaviour<ovParticleEmitterBehaviour_SubProjectileTrail>(
        ovGraphicsEventsManager::EventType_SubProjectileTrail, GetPosition());
    if (m_physicalLogic != nullptr)
    {
        plPhysicsDynamicBody& body = m_physicalLogic->GetBody();
        // The mass has to be on the body before the push, since it decides the launch speed: a
        // mass of 1 gives 5, a mass of 2 gives 2.5.
        body.SetMass(m_mass);
        // The rotation turns the local x axis into the fire direction, so x is the ember's forward
        // axis.
        body.ApplyForce(orientation.TransformVector(mlVectorX) * c_launchForce);
        body.Integrate(1.0f);
    }
}

bool ovMutantSpitEmberProjectile::Update(float dt)
{
    if (m_physicalLogic != nullptr)
    {
        plPhysicsDynamicBody& body = m_physicalLogic->GetBody();
        // The force is scaled by the mass so that the acceleration is 9.8 downwards for a light or
        // a heavy ember alike. It is applied anew on each update, ahead of the base's step.
        body.ApplyForce(mlVector3D(0.0f, 0.0f, -c_gravity * body.GetMass()));
    }
    const bool ok = ovProjectileBase::Update(dt);
    // Done after the base's step so that the trail gets the new position and not that of the step
    // before. It happens whatever the base returned; the result is only passed on.
    if (m_trail != nullptr && m_trail->GetStem() != nullptr)
        m_trail->SetAttachedObjectPosition(GetPosition());
    return ok;
}

void ovMutantSpitEmberProjectile::Cleanup()
{
    ovProjectileBase::Cleanup();
    StopTrail();
}

void ovMutantSpitEmberProjectile::Burst(const ovImpactEffectBase::ImpactEvent& event)
{
    // With no free explosion in the pool the ember bursts without any effect.
    if (auto* explosion = ovScheduledObjectArchive_FindFreeObject<ovMutantSubEmberProjectileExplosion>())
        explosion->Begin(event.m_position + mlVector3D(0.0f, 0.0f, c_explosionLift));
}

void ovMutantSpitEmberProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    Burst(event);
}

void ovMutantSpitEmberProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    Burst(event);
}

ovWeaponProjectileStaticData* ovMutantSpitEmberProjectile::GetStaticDataStruct()
{
    ovWeaponProjectileStaticData* data = ovProjectileBase::GetStaticDataStruct();
    // A record that is already there is kept, so repeated calls do not allocate another.
    if (data->m_logic == nullptr)
        data->m_logic = new ovPhysicsProjectileLogicStaticData;
    return data;
}

void ovMutantSpitEmberProjectile::ConstructFromStaticData(ovWeaponProjectileStaticData* data)
{
    ovProjectileBase::ConstructFromStaticData(data);
    if (data == nullptr || data->m_logic == nullptr)
        return;
    // The cast is unchecked: the logic record must be an ovPhysicsProjectileLogicStaticData, the
    // type GetStaticDataStruct creates. The mass is only stored here and reaches the body at the
    // next Setup.
    const float mass = static_cast<ovPhysicsProjectileLogicStaticData*>(data->m_logic)->m_mass;
    // A mass that is not a positive finite number keeps the one the ember had.
    if (std::isfinite(mass) && mass > 0.0f)
        m_mass = mass;
}

// Streaky glow.

ovMutantSpitSubExplosionStreakyGlow::ovMutantSpitSubExplosionStreakyGlow()
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(ovRenderStateBlockArchive::GetEffectTexture("mutantswirlingenergy"), spMaterialDefault,
                       spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear, spTextureBlendMode_Modulate, true,
                       false);
    // m_ownBlock owns the built block and m_stateBlock merely points at it, so the block lives
    // exactly as long as the glow holds it.
    m_ownBlock.reset(builder.Build());
    m_stateBlock = m_ownBlock.get();
}

// The unique_ptr needs the complete block type at the point where this destructor is defined.
ovMutantSpitSubExplosionStreakyGlow::~ovMutantSpitSubExplosionStreakyGlow() = default;

ovScheduledObject* ovMutantSpitSubExplosionStreakyGlow::CreationMethod()
{
    return new ovMutantSpitSubExplosionStreakyGlow;
}

void ovMutantSpitSubExplosionStreakyGlow::Begin(const mlVector3D& position)
{
    ovSphereStreakyGlow::Begin(position);
    m_colour = spColor(1.0f, 1.0f, 1.0f, 1.0f);
    SetLengths(0.0f, 0.0f);
    m_width = 0.06f;
    m_streakCount = 128;
    m_age = 0.0f;
}

void ovMutantSpitSubExplosionStreakyGlow::Update()
{
    m_age += ovGame::GetStepTime();
    // Leaving here keeps the age at 1 or below for the lines that follow, where 1 − age would
    // otherwise give a negative alpha.
    if (m_age > c_life)
    {
        End();
        return;
    }
    // A half cosine rises from 0 to 1 over the second with a flat start and end. At age 0.5 it is
    // 0.5, which gives lengths of 0.25 and 0.5 at alpha 0.5; at age 1 the lengths are 0.5 and 1.5
    // and the alpha is 0.
    const float w = 0.5f - 0.5f * std::cos(c_mlPi * m_age);
    SetLengths(0.5f * w, w * (0.5f + m_age));
    m_colour = spColor(1.0f, 1.0f, 1.0f, 1.0f - m_age);
}

// Sub-explosion.

ovMutantSubEmberProjectileExplosion::ovMutantSubEmberProjectileExplosion()
    : m_flash(ovRenderStateBlockArchive::GetEffectTexture("lensflare"), spColor(1.0f, 0.8f, 0.5f, 1.0f),
              spColor(1.0f, 0.8f, 0.5f, 1.0f), 1.0f, 0.5f, 1.0f / 15.0f, ovSpriteBehaviour_GenericFlash::FadeType_Linear,
              ovSpriteType_Standard, 0.0f),
      m_twirlTexture(ovRenderStateBlockArchive::GetEffectTexture("mutantsubexplosiontwirl"))
{
}

ovScheduledObject* ovMutantSubEmberProjectileExplosion::CreationMethod()
{
    return new ovMutantSubEmberProjectileExplosion;
}

void ovMutantSubEmberProjectileExplosion::Begin(const mlVector3D& position)
{
    ovScheduledObject::Begin();
    ovStartBehaviour<ovParticleEmitterBehaviour_MutantSpitSubProjectileStreakSuck>(
        ovGraphicsEventsManager::EventType_MutantSpitSubProjectileStreakSuck, position);
    if (auto* glow = ovScheduledObjectArchive_FindFreeObject<ovMutantSpitSubExplosionStreakyGlow>())
        glow->Begin(position);
    m_timer = 0.0f;
    m_position = position;
}

void ovMutantSubEmberProjectileExplosion::Update()
{
    m_timer += ovGame::GetStepTime();
    // The object does nothing but count until the delay has passed. Since the first step beyond it
    // runs through to End, the flash and twirls are started once per Begin.
    if (m_timer <= c_delay)
        return;
    ovSpriteArchive* sprites = ovSpriteArchive::GetInstance();
    // A missing archive and an archive without a free sprite are treated alike: no flash, but the
    // twirls still come.
    if (ovSprite* sprite = sprites != nullptr ? sprites->CaptureSprite() : nullptr)
        m_flash.Begin(*sprite, m_position, 1.0f);
    for (int32_t i = 0; i < c_twirlCount; ++i)
    {
        // The draw picks a turn between three quarters of a circle (r = 0, 270 degrees) and a full
        // one (r = 1, 360 degrees), so the twirls do not move in unison.
        const float r = ovEnemyWeaponDraw(0.0f, 1.0f);
        mlVector3D d(ovEnemyWeaponDraw(-1.0f, 1.0f), ovEnemyWeaponDraw(-1.0f, 1.0f), ovEnemyWeaponDraw(-1.0f, 1.0f));
        d.NormaliseSafe();
        if (auto* twirl = ovScheduledObjectArchive_FindFreeObject<ovIndependentPlaquard>())
            twirl->Begin(m_position, d, m_twirlTexture, 0.05f, 1.0f, 0.0f, c_mlTwoPi * (0.75f + 0.25f * r),
                         spColor(1.0f, 1.0f, 1.0f, 0.5f), spColor(1.0f, 1.0f, 1.0f, 0.0f), utCommonEquation_Linear,
                         0.5f, ovSpriteType_Standard);
    }
    End();
}
