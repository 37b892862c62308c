/*
 * Launches a single straight-flying bolt and manages the effects that accompany it. The weapon
 * passes the request's projectile to Setup, which gives the body its speed and borrows rings, two
 * particle trails and a light, any of which may be unavailable. Update moves these along with the
 * body and ends the flight on time, while the impact methods start independent effects that
 * outlive the bolt. Cleanup and the destructor both go through LetGo, so borrowed effects are
 * given up once. The sound methods share one looping voice handle, where 0 means no voice.
 */
#include "game/enemyweapons/zazadi/OV_ZazadiBoltWeapon.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_GenericStreakyGlow.h"
#include "game/effects/OV_IndependentPlaquard.h"
#include "game/effects/OV_Sprite.h"
#include "game/enemyweapons/OV_PhysicalProjectileLogic.h"
#include "game/enemyweapons/zazadi/OV_ZazadiBoltTrailRings.h"
#include "game/enemyweapons/zazadi/OV_ZazadiEffectSupport.h"
#include "game/enemyweapons/zazadi/OV_ZazadiImpactEffects.h"
#include "game/materials/OV_ProceduralTextureArchive.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_SimplePrimitives.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_ZazadiElectricityBehaviours.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_DamageModels.h"
#include "game/weapons/OV_WeaponFiringTraits.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Scalar.h"

namespace
{

using E = ovGraphicsEventsManager;

// The looping-sound methods fetch the player through here, so a missing instance is reported
// before it is dereferenced. They call it before looking at the voice handle, so the player must
// exist even when no voice is playing.
ovLoopingSoundPlayer& BoltLoopingPlayer()
{
    if (ovLoopingSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovLoopingSoundPlayer not instantiated!!\n");
    return *ovLoopingSoundPlayer::s_instance;
}

} // namespace

// Weapon.

ovZazadiBoltWeapon::ovZazadiBoltWeapon() : ovProjectileWeaponBase(ovWeaponSystem::WeaponType_ZazadiBolt)
{
    SetFiringTraits(new ovProjectileWeaponFiringTraits);
}

void ovZazadiBoltWeapon::UpdateWeapon(float dt)
{
    ovWeaponBase::UpdateWeapon(dt);
}

ovWeaponBase* ovZazadiBoltWeapon::FireWeaponPrimaryAt(ovWeaponFireRequestBase* request, const mlVector3D& position,
                                                      const mlQuaternion& orientation)
{
    if (BaseFireWeaponInternal(request) == nullptr)
        return nullptr;
    // The shared step has already run by now, so a null result from here on does not mean that the
    // step refused.
    ovProjectileBase* projectile = request->GetProjectile();
    if (projectile == nullptr)
        return nullptr;
    projectile->Setup(this, position, orientation);
    // The bolt is in flight, so the request must no longer refer to it.
    request->SetProjectile(nullptr);
    return this;
}

// Visual.

ovZazadiBoltVisual::ovZazadiBoltVisual(float scale)
    : m_stateBlock(ovZazadiEffectBlock("lensflare", spPixelBlendMode_AddAlpha, true)), m_scale(scale)
{
}

// Defaulted here because the header only forward-declares the block's type, and unique_ptr needs
// the complete type to delete it.
ovZazadiBoltVisual::~ovZazadiBoltVisual() = default;

void ovZazadiBoltVisual::Render(const mlVector3D& position, const mlQuaternion&) const
{
    if (m_stateBlock != nullptr)
        m_stateBlock->Apply();
    // The block is applied before drawing so that the sprite picks up its texture and blending. At
    // the projectile's scale of 0.3 the size passed is 0.09. The orientation plays no part.
    ovSimplePrimitives::DrawLargeSprite(position, 0.3f * m_scale, 0xFFFFFFFFu);
}

void ovZazadiBoltVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    offset = mlVector3DZero;
    // Fixed, not multiplied by m_scale, so changing the scale alters the flare but not this
    // radius.
    radius = 0.25f;
}

void ovZazadiBoltVisual::Launch(const mlVector3D& position, const mlVector3D& velocity)
{
    m_elapsed = 0.0f;
    // The visual is kept from flight to flight, so positions of the previous one have to go before
    // Advance adds new ones.
    m_trail.Clear();
    m_launchPosition = position;
    m_launchVelocity = velocity;
}

void ovZazadiBoltVisual::Advance(float step, const mlVector3D& position)
{
    m_elapsed += step;
    m_trail.Add(position);
}

// Projectile.

ovZazadiBoltProjectile::ovZazadiBoltProjectile()
    : m_physicalLogic(new ovPhysicalProjectileLogic), m_boltVisual(new ovZazadiBoltVisual(c_scale))
{
    // No collision handler is passed, unlike the area-effect projectile with its bouncing one.
    CreateCollisionData(ovCollisionEntity::c_strAlienWeapon);
    m_logic = m_physicalLogic;
    m_visual = m_boltVisual;
    m_damage = new ovConstantDamage;
    // Both textures are looked up once here and kept for WorldImpactOccur, which uses them on each
    // hit.
    m_blastTexture = ovEffectTexture("ZazadiBoltBlastwave");
    m_flareTexture = ovEffectTexture("lensflare");
    DisableCollision();
}

ovZazadiBoltProjectile::~ovZazadiBoltProjectile()
{
    LetGo();
}

// The rings and trails are borrowed, not owned. Clearing the pointers matters because the
// destructor can run after Cleanup: a stale pointer could then stop an effect that another bolt
// has since taken.
void ovZazadiBoltProjectile::LetGo()
{
    if (m_trailRings != nullptr)
        m_trailRings->Kill();
    m_trailRings = nullptr;
    ovZazadiStopTrail(m_trail2);
    ovZazadiStopTrail(m_trail3);
    m_trail2 = nullptr;
    m_trail3 = nullptr;
}

// Effect pointers from an earlier flight are overwritten here, not released; releasing them is
// left to LetGo, by way of Cleanup.
void ovZazadiBoltProjectile::Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation)
{
    ovProjectileBase::Setup(weapon, position, orientation);
    EnableCollision();
    m_flightTime = 0.0f;
    // A force for a whole second on the unit mass: the bolt leaves at that speed.
    plPhysicsDynamicBody& body = m_physicalLogic->GetBody();
    body.ApplyForce(orientation.TransformVector(mlVectorX) * c_speed);
    body.Integrate(1.0f);
    const mlVector3D forward = body.GetOrientation().TransformVector(mlVectorX);
    // The search gives null when no rings are free, and the trails can be null too. The bolt then
    // flies without that effect, which is why Update tests each pointer.
    m_trailRings = ovScheduledObjectArchive_FindFreeObject<ovZazadiBoltTrailRings>();
    if (m_trailRings != nullptr)
        m_trailRings->Begin(body.GetPosition(), forward, m_scale);
    spTexture* cloud = ovProceduralTextureArchive_FindTexture<ovProceduralTexture_SwirlingCloud>();
    m_trail2 = ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiBoltTrail2>(E::EventType_ZazadiBoltTrail2,
                                                                               body.GetPosition(), cloud);
    m_trail3 = ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiBoltTrail3>(E::EventType_ZazadiBoltTrail3,
                                                                               body.GetPosition());
    // This has to follow the force and the integration above, otherwise the launch velocity would
    // be read before the body has its speed.
    m_boltVisual->Launch(position, body.GetVelocity());
    // A result of -1 means no light behaviour is free; the light is then not started and m_lit
    // records that.
    const int behaviour = ovFindInactiveAlienLightSourceBehaviour(c_lightDomain);
    m_lit = behaviour != -1;
    if (m_lit)
        m_light.Start(c_lightDomains, behaviour, position, spColor(0.125f, 0.125f, 0.125f, 0.0f), 5.0f);
}

bool ovZazadiBoltProjectile::Update(float dt)
{
    const bool alive = ovProjectileBase::Update(dt);
    // Two clocks are in use: the base receives dt, while the effects and the flight time advance
    // by the game's step time.
    const float step = ovGame::GetStepTime();
    if (m_logic != nullptr)
    {
        const plPhysicsDynamicBody& body = m_physicalLogic->GetBody();
        const mlVector3D& position = body.GetPosition();
        m_boltVisual->Advance(step, position);
        if (m_trailRings != nullptr)
            m_trailRings->SetAttachedObjectPosition(position, body.GetOrientation().TransformVector(mlVectorX));
        if (m_trail2 != nullptr)
            m_trail2->SetAttachedObjectPosition(position);
        if (m_trail3 != nullptr)
            m_trail3->SetAttachedObjectPosition(position);
        m_light.SetPosition(position);
        // A fresh draw each update makes the light flicker between 0.09375 and 0.125; a draw of
        // 0.5 gives about 0.109.
        const float f = 0.125f * (0.75f + 0.25f * ovZazadiRandomUnit());
        m_light.SetColor(spColor(f, f, f, 0.0f));
    }
    m_flightTime += step;
    // The time limit overrides the base's result, and the comparison is strict, so a bolt at
    // exactly 3 s still lives if the base agrees.
    return m_flightTime > c_lifetime ? false : alive;
}

void ovZazadiBoltProjectile::Cleanup()
{
    ovProjectileBase::Cleanup();
    LetGo();
    // LetGo covers only the borrowed effects. The light is a member and has to be ended
    // separately.
    m_light.End(0.0f);
    m_lit = false;
}

void ovZazadiBoltProjectile::WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    const mlVector3D& p = event.m_position;
    const mlVector3D& n = event.m_normal;
    // Lifting the effects 0.05 along the normal keeps the flat ones from lying in the surface and
    // fighting it for depth. The point light below uses the contact itself.
    const mlVector3D at = p + n * 0.05f;
    // Drawn once and passed for both angles of the blast, so the angle varies from hit to hit but
    // is the same at both ends.
    const float roll = c_mlTwoPi * ovZazadiRandomUnit();
    const spColor white(1.0f, 1.0f, 1.0f, 1.0f);
    const spColor clear(1.0f, 1.0f, 1.0f, 0.0f);
    // Each effect is looked up on its own, so an exhausted pool drops that one and leaves the
    // others.
    if (auto* blast = ovScheduledObjectArchive_FindFreeObject<ovIndependentPlaquard>())
        blast->Begin(at, n, m_blastTexture, 0.1f, 5.0f, roll, roll, white, clear, utCommonEquation_Linear, 0.45f,
                     static_cast<ovSpriteType>(1));
    if (auto* flash = ovScheduledObjectArchive_FindFreeObject<ovIndependentPlaquard>())
        flash->Begin(at, n, m_flareTexture, 0.8f, 0.8f, 0.0f, 0.0f, spColor(1.0f, 1.0f, 1.0f, 0.5f), clear,
                     utCommonEquation_Linear, 0.65f, ovSpriteType_Standard);
    ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiBoltImpact>(E::EventType_ZazadiBoltImpact, at);
    if (auto* rings = ovScheduledObjectArchive_FindFreeObject<ovZazadiBoltImpactRings>())
        rings->Begin(at, n);
    const spColor glow(0.35f, 0.2f, 1.0f, 0.5f);
    if (auto* first = ovScheduledObjectArchive_FindFreeObject<ovGenericStreakyGlow>())
        first->Begin(at, glow, glow, 0.4f, 1.5f, 0.25f, 0.25f, 0.0f);
    if (auto* second = ovScheduledObjectArchive_FindFreeObject<ovGenericStreakyGlow>())
        second->Begin(at, glow, glow, 0.4f, 2.0f, 0.75f, 0.025f, 0.0f);
    ovCreatePointLightSource(c_lightDomains, 1, p, spColor(0.175f, 0.175f, 0.175f, 0.0f), 6.5f, 0.0f, 0.2f, 0.5f);
}

void ovZazadiBoltProjectile::CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event)
{
    const mlVector3D& p = event.m_position;
    const mlVector3D& n = event.m_normal;
    // Turns the X axis onto the surface normal, so the impact faces away from the creature; a
    // normal already along X needs no turn.
    const mlQuaternion facing = mlQuaternionFromVectorRotation(mlVectorX, n);
    const mlVector3D at = p + n * 0.1f;
    if (auto* impact = ovScheduledObjectArchive_FindFreeObject<ovZazadiBoltCreatureImpact>())
        impact->Begin(at, facing);
    ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiBoltCreatureImpact>(E::EventType_ZazadiBoltCreatureImpact, at);
    ovCreatePointLightSource(c_lightDomains, 1, p, spColor(0.125f, 0.125f, 0.25f, 0.0f), 7.5f, 0.0f, 0.2f, 0.5f);
}

void ovZazadiBoltProjectile::TriggerSound(const mlVector3D& position)
{
    // Only the looping voice's handle is kept, because it must be moved and stopped later.
    // ReleaseSound has to come before another TriggerSound, or the first handle is overwritten and
    // its loop can no longer be stopped from here.
    m_loopingVoice = BoltLoopingPlayer().PlayVoice(ovSoundList::Vuzado_Weapon_Sustain, position, false, c_soundPriority);
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    // The attack sound's handle is dropped, so this class does not move it with the bolt.
    ovOneShotSoundPlayer::s_instance->PlayVoice(ovSoundList::Vuzado_Weapon_Attack, position, c_soundPriority);
}

void ovZazadiBoltProjectile::UpdateSoundPosition(const mlVector3D& position)
{
    ovLoopingSoundPlayer& player = BoltLoopingPlayer();
    if (m_loopingVoice != 0)
        player.SetVoicePosition(m_loopingVoice, position);
}

void ovZazadiBoltProjectile::ReleaseSound()
{
    ovLoopingSoundPlayer& player = BoltLoopingPlayer();
    if (m_loopingVoice != 0)
        player.StopVoice(m_loopingVoice);
    // Zeroing the handle makes a second release do nothing and stops UpdateSoundPosition from
    // moving a voice that has been given up.
    m_loopingVoice = 0;
}
