/*
 * Flies, draws and explodes the mech super cannon's shell. Setup resets the flight state, and each
 * Update then applies forces, lets the base move the shell, and compares the positions before and
 * after that move. m_age and m_phase drive the sequence: the glow fades in, the trails start, and
 * after the drift time BeginDive stops the shell, fixes an aim point and swaps the smokes for the
 * glow trail. A ground crossing sets m_explode, which the following Update turns into the impact
 * effect and the end of the flight. The smokes live as long as the projectile and borrow a stem
 * for each flight.
 */
#include "game/enemyweapons/OV_MechSuperCannonProjectile.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_LevelManager.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/enemyweapons/OV_EnemyWeapons.h"
#include "game/enemyweapons/OV_MechSuperCannonImpactEffect.h"
#include "game/enemyweapons/OV_MechSuperCannonSmokes.h"
#include "game/enemyweapons/OV_PhysicalProjectileLogic.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_WeaponRecord.h"

#include "physics/nodes/PL_CollisionNode.h"
#include "render/device/SP_RenderDevice.h"

#include <algorithm>
#include <cmath>

namespace
{

// A stem for the smoke's request, or null.
ovParticleEmitterStem* SmokeStem(const ovParticleEmitterBehaviour& smoke)
{
    ovParticleGroupArchive* archive = ovParticleGroupArchive::s_instance;
    return archive != nullptr ? archive->FindStem(smoke.Request()) : nullptr;
}

void StopSmoke(ovParticleEmitterBehaviour_GenericSmokeTrail* smoke)
{
    // A smoke that has no stem is passed over, so callers may hand in smokes that were never
    // begun. Release is switched off, but the smoke keeps its stem here.
    if (ovParticleEmitterStem* stem = smoke->GetStem())
    {
        stem->EnableRelease(false);
        stem->SetReleaseVelocity(mlVector3DZero);
    }
}

} // namespace

// Record.

const kswString ovMechSuperCannonProjectileStaticData::c_mechSuperCannonProjectileBlockString =
    "MechSuperCannonProjectileBlock";
const kswString ovMechSuperCannonProjectileStaticData::c_collideWithWorld = "CollideWithWorld:";

bool ovMechSuperCannonProjectileStaticData::Serialise(hrSerialiser& s)
{
    // The chain stops at the first step that fails, so a missing block leaves its value and its
    // end unread.
    const bool own = ovWeaponRecord::Begin(s, c_mechSuperCannonProjectileBlockString.c_str()) &&
                     ovWeaponRecord::Value(s, c_collideWithWorld.c_str(), m_collideWithWorld) &&
                     ovWeaponRecord::End(s);
    // A value may have been read before the block failed to end, so the default is put back.
    if (!own)
        m_collideWithWorld = false;
    // The base's records are processed even when the shell's own block failed; the result is true
    // only if both succeeded.
    const bool parts = ovWeaponProjectileStaticData::Serialise(s);
    return own && parts;
}

// Visual.

ovMechSuperCannonVisual::ovMechSuperCannonVisual()
    : m_colour(1.0f, 1.0f, 1.0f, 1.0f), m_texture(ovEffectTexture("lensflare"))
{
}

void ovMechSuperCannonVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    offset = mlVector3DZero;
    radius = 0.5f;
}

uint32_t ovMechSuperCannonVisual::SpriteColour(float u) const
{
    // At intensity 1 the alpha lies between 51 and 76. For u = 0.5 it is 255 x 0.25 = 63.75,
    // floored to 63, which packs to 0x3FFFFFFF before the native conversion.
    const auto alpha = static_cast<uint32_t>(static_cast<int32_t>(std::floor(255.0f * m_intensity * (0.2f + 0.1f * u))));
    const uint32_t packed = (alpha & 0xFFu) << 24 | 0x00FFFFFFu;
    // The native colour halves every channel and swaps red and blue.
    return ovNativeColour(packed);
}

void ovMechSuperCannonVisual::Render(const mlVector3D& position, const mlQuaternion&) const
{
    if (m_intensity <= 0.0f)
        return;
    ovRenderStateManager::ApplyBaseState();
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
    {
        device->SetTexture(0, m_texture);
        device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_AddAlpha);
    }
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    // Depth writing is turned off for the transparent sprites and put back below, so that later
    // drawing does not inherit the setting.
    if (environment != nullptr)
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    {
        // The inner block ends the stream's lifetime before the depth option is reset, so anything
        // the stream does on destruction still happens under the sprite settings.
        ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream(nullptr, 1.0f, 0.0f);
        // Each sprite gets a new random draw on every render, which makes the glow flicker. At
        // size 0.25 the radii run from 2.5 down to 0.25; at size 0.5, from 5 down to 0.5.
        for (float radius : c_spriteRadii)
            stream.AddNativeColor(position, radius * m_size, SpriteColour(ovEnemyWeaponDraw(0.0f, 1.0f)));
    }
    if (environment != nullptr)
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}

// Projectile.

ovMechSuperCannonProjectile::ovMechSuperCannonProjectile()
    : m_physical(new ovPhysicalProjectileLogic), m_glow(new ovMechSuperCannonVisual),
      m_horizontalSmokes{new ovParticleEmitterBehaviour_HorizontalLargeRocketSmoke,
                         new ovParticleEmitterBehaviour_HorizontalLargeRocketSmoke},
      m_largeSmoke(new ovParticleEmitterBehaviour_LargeRocketSmoke),
      m_brightSmoke(new ovParticleEmitterBehaviour_BrightLargeRocketSmoke),
      m_glowTrail(new ovParticleEmitterBehaviour_GlowBallTrail)
{
    // The base and the typed members point at the same logic and visual. The typed pointers save
    // casts here and must be kept in step if either part is ever replaced.
    m_logic = m_physical;
    m_visual = m_glow;
    m_damage = new ovConstantDamage;
}

ovMechSuperCannonProjectile::~ovMechSuperCannonProjectile()
{
    // Only the smokes are deleted here. The logic and visual are also held by the base through
    // m_logic and m_visual, so deleting them through the typed pointers would free them twice.
    delete m_horizontalSmokes[0];
    delete m_horizontalSmokes[1];
    delete m_largeSmoke;
    delete m_brightSmoke;
    delete m_glowTrail;
}

void ovMechSuperCannonProjectile::Smokes(ovParticleEmitterBehaviour_GenericSmokeTrail* (&smokes)[5]) const
{
    smokes[0] = m_horizontalSmokes[0];
    smokes[1] = m_horizontalSmokes[1];
    smokes[2] = m_largeSmoke;
    smokes[3] = m_brightSmoke;
    smokes[4] = m_glowTrail;
}

void ovMechSuperCannonProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    ovMechSuperCannonImpactEffect::Occur(event);
}

void ovMechSuperCannonProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    ovMechSuperCannonImpactEffect::Occur(event);
}

void ovMechSuperCannonProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position,
                                        const mlQuaternion& orientation)
{
    ovProjectileBase::Setup(weapon, position, orientation);
    m_glow->m_intensity = 0.0f;
    m_glow->m_size = m_projectileLevel == 0 ? 0.25f : 0.5f;
    m_age = 0.0f;
    m_phase = 0;
    // This aim point serves the dive when there is no live, active target at the moment the dive
    // begins.
    m_targetPoint = mlVector3D(10.0f, 0.0f, 0.0f);
    m_target = nullptr;
    m_explode = false;
    m_trailsStarted = false;
    // The limit matters because thrust is applied on every step, so a rocket would otherwise go on
    // gaining speed.
    m_physical->GetBody().SetMaximumVelocity(c_maximumSpeed);
}

void ovMechSuperCannonProjectile::Cleanup()
{
    ovProjectileBase::Cleanup();
    m_target = nullptr;
    ovParticleEmitterBehaviour_GenericSmokeTrail* smokes[5];
    Smokes(smokes);
    // The smoke objects are stopped, not deleted, so the next Setup and flight can use them again.
    for (ovParticleEmitterBehaviour_GenericSmokeTrail* smoke : smokes)
        StopSmoke(smoke);
}

void ovMechSuperCannonProjectile::BeginTrails(const mlVector3D& position)
{
    if (m_projectileLevel == 0)
    {
        // Rate times life is 300 for both plumes (375 x 0.8 and about 230.8 x 1.3), so the
        // longer-lived one releases more slowly and both settle at about the same number of
        // particles. Change a rate and its life together to keep that balance.
        static constexpr float c_rates[2] = {375.0f, 3000.0f / 13.0f};
        static constexpr float c_lives[2] = {0.8f, 1.3f};
        for (int i = 0; i < 2; ++i)
            if (ovParticleEmitterStem* stem = SmokeStem(*m_horizontalSmokes[i]))
                m_horizontalSmokes[i]->BeginPlume(*stem, position, c_rates[i], c_lives[i]);
    }
    else if (m_projectileLevel == 1)
    {
        if (ovParticleEmitterStem* stem = SmokeStem(*m_largeSmoke))
            m_largeSmoke->Begin(*stem, position);
        if (ovParticleEmitterStem* stem = SmokeStem(*m_brightSmoke))
            m_brightSmoke->BeginBright(*stem, position);
    }
    // Set even when no stem was free, so a failed request is not repeated on every later step;
    // that flight simply goes without the smoke.
    m_trailsStarted = true;
}

void ovMechSuperCannonProjectile::BeginDive(const mlVector3D& position)
{
    // The drift speed is dropped so that the dive starts from rest and its path depends on the
    // thrust towards the aim point alone.
    m_physical->GetBody().SetVelocity(mlVector3DZero);
    // The target is sampled once, half a unit above its position. The dive does not follow it
    // afterwards, so a creature that moves away can escape the hit.
    if (m_target != nullptr && m_target->IsAlive() && m_target->GetStatus() == ovCreatureBase::StatusActive)
        m_targetPoint = m_target->GetPosition() + mlVector3D(0.0f, 0.0f, 0.5f);
    // The scatter of up to 2 on each ground axis is added to the fallback point too: (10, 0, 0)
    // ends up with x between 8 and 12 and y between -2 and 2.
    m_targetPoint.x += ovEnemyWeaponDraw(-c_drift, c_drift);
    m_targetPoint.y += ovEnemyWeaponDraw(-c_drift, c_drift);
    StopSmoke(m_horizontalSmokes[0]);
    StopSmoke(m_horizontalSmokes[1]);
    StopSmoke(m_largeSmoke);
    StopSmoke(m_brightSmoke);
    if (ovParticleEmitterStem* stem = SmokeStem(*m_glowTrail))
        m_glowTrail->Begin(*stem, position);
    m_age = 0.0f;
    // Leaving phase 0 keeps the drift test in Update from firing again once the restarted age
    // passes two seconds.
    m_phase = 1;
}

bool ovMechSuperCannonProjectile::Update(float dt)
{
    // Taken before the base moves the shell, because the ground test below needs both ends of the
    // step.
    const mlVector3D x0 = GetPosition();
    // The explosion comes one Update after the crossing was found, by which time the shell stands
    // at the crossing point. No force or movement is applied in this last call.
    if (m_explode)
    {
        ovImpactEffectBase::ImpactEvent event;
        event.m_position = x0;
        event.m_normal = mlVector3D(0.0f, 0.0f, 1.0f);
        event.m_direction = mlVector3D(0.0f, 0.0f, -1.0f);
        event.m_level = m_projectileLevel;
        ovLevelManager::TraceOnScreen("ovMechSuperCannonProjectile", "a ground impact", x0);
        WorldImpactOccur(event);
        return false;
    }
    plPhysicsDynamicBody& particle = m_physical->GetBody();
    const mlVector3D forward = GetOrientation().TransformVector(mlVectorX);
    if (m_projectileLevel == 1 && m_phase == 0)
    {
        const float x = ovEnemyWeaponDraw(-20.0f, 20.0f);
        const float y = ovEnemyWeaponDraw(-20.0f, 20.0f);
        const float z = ovEnemyWeaponDraw(-20.0f, 20.0f);
        // A new random push of up to 20 on each axis is as strong as the forward force of 20,
        // which is what makes the bomb wobble.
        particle.ApplyForce(forward * 20.0f + mlVector3D(x, y, z));
        // The damping is applied once per call and not scaled by dt, so the number of steps per
        // second affects the drift speed. The dive's 0.975 works the same way.
        particle.SetVelocity(particle.GetVelocity() * 0.95f);
    }
    else if (m_projectileLevel == 1)
    {
        mlVector3D towards = m_targetPoint - x0;
        towards.NormaliseSafe();
        particle.ApplyForce(towards * c_thrust);
        particle.SetVelocity(particle.GetVelocity() * 0.975f);
    }
    else
        particle.ApplyForce(forward * c_thrust);

    // The forces above have to be in place before this call, since it carries out the step that
    // uses them.
    const bool flying = ovProjectileBase::Update(dt);
    const mlVector3D x1 = GetPosition();

    if (m_trailsStarted)
    {
        ovParticleEmitterBehaviour_GenericSmokeTrail* smokes[5];
        Smokes(smokes);
        // Smokes without a stem are skipped, as the two levels begin different smokes and a
        // request may have found none.
        for (ovParticleEmitterBehaviour_GenericSmokeTrail* smoke : smokes)
            if (smoke->GetStem() != nullptr)
                smoke->SetAttachedObjectPosition(x1);
    }
    // Phase 0 fades in over half a second, so an age of 0.25 gives 0.5. The dive uses full
    // intensity outright, because BeginDive restarts the age and the glow would otherwise fade in
    // a second time.
    m_glow->m_intensity = m_phase == 0 ? std::min(m_age / c_fadeIn, 1.0f) : 1.0f;
    if (flying)
        ovLevelManager::TraceOnScreen("ovMechSuperCannonProjectile", "a shell", x1);
    if (m_phase == 0 && m_age > c_trailDelay && !m_trailsStarted)
        BeginTrails(x1);
    m_age += dt;
    if (m_phase == 0 && m_age > c_drift)
        BeginDive(x1);
    else if (m_phase == 1 && x0.z != x1.z)
    {
        // A shell that keeps its height has not crossed the ground height.
        const float t = x0.z / (x0.z - x1.z);
        if (t > 0.0f && t < 1.0f)
        {
            m_physical->Place(x0 + (x1 - x0) * t);
            m_explode = true;
        }
    }
    return flying;
}

ovWeaponProjectileStaticData* ovMechSuperCannonProjectile::GetStaticDataStruct()
{
    auto* data = new ovMechSuperCannonProjectileStaticData;
    data->m_logic = m_logic != nullptr ? m_logic->GetStaticStruct() : nullptr;
    data->m_visual = m_visual != nullptr ? m_visual->GetStaticStruct() : nullptr;
    data->m_damage = m_damage != nullptr ? m_damage->GetStaticStruct() : nullptr;
    return data;
}

void ovMechSuperCannonProjectile::ConstructFromStaticData(ovWeaponProjectileStaticData* data)
{
    // The manager's records of this projectile are of its own kind.
    const auto* record = static_cast<const ovMechSuperCannonProjectileStaticData*>(data);
    // Without a record the shell gets the kind that ignores the world.
    const bool world = record != nullptr && record->m_collideWithWorld;
    const kswString& wanted =
        world ? ovCollisionEntity::c_strAlienWeapon : ovCollisionEntity::c_strAlienWeaponNoWorldCollision;
    // A node of the right type is kept, so rebuilding happens only when the wanted kind changes or
    // no node exists yet.
    if (m_collisionNode == nullptr || m_collisionNode->GetTypeName() != wanted)
    {
        CreateCollisionData(wanted);
        // A new node starts disabled, so configuring the projectile does not by itself make it
        // collide.
        DisableCollision();
    }
    ovProjectileBase::ConstructFromStaticData(data);
}
