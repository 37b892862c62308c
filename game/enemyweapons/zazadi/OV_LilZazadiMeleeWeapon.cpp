/*
 * Turns the contacts of a little Zazadi's body into explosions. A creature impact first passes the
 * hit counter, which can end the call early; a world impact skips the counter. Both then tell the
 * attached actor, if there is one, and start their sprites, glow, particles and point light at the
 * contact. The effect objects are borrowed from archives, and where none is free that piece is
 * left out while the rest goes on. The impact calls are const, so the state they change is
 * mutable.
 */
#include "game/enemyweapons/zazadi/OV_LilZazadiMeleeWeapon.h"

#include "game/bosses/zazadi/OV_ActorLittleZazadi.h"
#include "game/core/OV_CollisionManager.h"
#include "game/effects/OV_GenericStreakyGlow.h"
#include "game/effects/OV_Sprite.h"
#include "game/enemyweapons/zazadi/OV_ZazadiEffectSupport.h"
#include "game/enemyweapons/zazadi/OV_ZazadiImpactEffects.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_LilZazadiExplosionBehaviours.h"
#include "game/materials/OV_ProceduralTextureArchive.h"
#include "game/weapons/OV_DamageModels.h"

#include "physics/nodes/PL_CollisionNode.h"

namespace
{

using E = ovGraphicsEventsManager;

// "PlayerCharacter", "Creatures" and "Background".
constexpr int c_lilZazadiLightDomains = 22;
constexpr int c_lilZazadiLightBehaviour = 2;
constexpr int c_explosionArms = 5;
constexpr int c_shockwaveRings = 6;

// Each flash fades linearly from its start colour to transparent black while its size runs from
// startSize to endSize; an end size above the start makes it swell.
ovSpriteBehaviour_GenericFlash LilZazadiFlash(const spColor& start, float startSize, float endSize, float duration)
{
    return ovSpriteBehaviour_GenericFlash(ovEffectTexture("lensflare"), start, spColor(0.0f, 0.0f, 0.0f, 0.0f),
                                          startSize, endSize, duration,
                                          ovSpriteBehaviour_GenericFlash::FadeType_Linear, ovSpriteType_Standard,
                                          0.0f);
}

// Takes the flash by reference because the behaviour is a member of the weapon, not a temporary.
// Without an archive or a free sprite nothing is begun.
void LilZazadiBeginFlash(ovSpriteBehaviour_GenericFlash& flash, const mlVector3D& at)
{
    ovSpriteArchive* sprites = ovSpriteArchive::GetInstance();
    if (ovSprite* sprite = sprites != nullptr ? sprites->CaptureSprite() : nullptr)
        flash.Begin(*sprite, at, 1.0f);
}

// The one colour serves as both start and end colour, and the closing value is fixed at 0.
void LilZazadiBeginGlow(const mlVector3D& at, const spColor& colour, float duration, float from, float to,
                        float valueFrom)
{
    if (auto* glow = ovScheduledObjectArchive_FindFreeObject<ovGenericStreakyGlow>())
        glow->Begin(at, colour, colour, duration, from, to, valueFrom, 0.0f);
}

} // namespace

ovLilZazadiMeleeWeapon::ovLilZazadiMeleeWeapon()
    : ovMeleeWeaponBase(ovWeaponSystem::WeaponType_LilZazadiMelee),
      m_worldFlash(LilZazadiFlash(spColor(1.0f, 1.0f, 1.0f, 1.0f), 4.0f, 0.5f, 0.35f)),
      m_creatureFlash1(LilZazadiFlash(spColor(1.0f, 0.25f, 0.25f, 0.25f), 4.0f, 0.5f, 0.4f)),
      m_creatureFlash2(LilZazadiFlash(spColor(1.0f, 0.25f, 0.25f, 0.5f), 1.5f, 7.0f, 0.25f))
{
    m_damage = new ovMeleeWeaponDamage;
    // The handler is inherited and used here without a null test, so the base constructor must
    // already have made it.
    m_collisionHandler->SetReactToPlayerWeapons(true);
    m_collisionClassName = ovCollisionEntity::c_strAlienWeaponVsPlayerWeapon;
}

ovLilZazadiMeleeWeapon::~ovLilZazadiMeleeWeapon() = default;

// The base handles binding and unbinding first; the rest runs only for a null node while a
// collision node is still held.
void ovLilZazadiMeleeWeapon::SetWeaponNode(spSceneNode* node)
{
    ovMeleeWeaponBase::SetWeaponNode(node);
    if (node != nullptr || m_collisionNode == nullptr)
        return;
    // Takes the handler off only if it is still this weapon's own, so one installed by somebody
    // else since then stays in place.
    if (m_collisionNode->GetCollisionHandler() == m_collisionHandler)
        m_collisionNode->SetCollisionHandler(nullptr);
    // Forgotten even when the handler was not ours, because the node may be deleted along with its
    // actor and the pointer would dangle.
    m_collisionNode = nullptr;
}

void ovLilZazadiMeleeWeapon::TriggerCreatureImpactEffect(const ovImpactEffectBase::ImpactEvent& event) const
{
    if ((event.m_collisionType & c_weaponMask) != 0)
    {
        // From 10, nine weapon contacts leave 1 or more and return here; the tenth reaches 0 and
        // falls through to the explosion. A contact outside the mask explodes without changing the
        // count.
        m_health -= 1.0f;
        if (m_health > 0.0f)
            return;
    }
    if (m_attachedActor != nullptr)
        m_attachedActor->ImpactOccurred();
    const mlVector3D& p = event.m_position;
    // Two flashes at one point: the first shrinks from 4 to 0.5 in 0.4 s while the second swells
    // from 1.5 to 7 in 0.25 s.
    LilZazadiBeginFlash(m_creatureFlash1, p);
    LilZazadiBeginFlash(m_creatureFlash2, p);
    LilZazadiBeginGlow(p, spColor(1.0f, 0.5f, 0.5f, 0.2f), 0.35f, 1.75f, 1.0f, 0.075f);
    // Looked up once and shared by the five arms.
    spTexture* cloud = ovProceduralTextureArchive_FindTexture<ovProceduralTexture_SwirlingCloud>();
    for (int i = 0; i < c_explosionArms; ++i)
    {
        // Drawn into named values because C++ leaves the evaluation order of constructor arguments
        // open; this way the first draw always goes to z and the last to x.
        const float r1 = ovZazadiRandomUnit();
        const float r2 = ovZazadiRandomUnit();
        const float r3 = ovZazadiRandomUnit();
        // For draws from 0 to 1, x and y span -2.5 to 2.5 and z spans -1.25 to 3.75, so the arms
        // lean towards positive z. The vector is not normalised: its length varies the arms' speed
        // as well.
        const mlVector3D direction =
            mlVector3D(0.0f, 0.0f, 1.25f) + mlVector3D(-2.5f + 5.0f * r3, -2.5f + 5.0f * r2, -2.5f + 5.0f * r1);
        ovStartBehaviour<ovParticleEmitterBehaviour_LilZazadiExplosionArm>(E::EventType_LilZazadiExplosionArm, p,
                                                                           direction * 1.7f, cloud);
    }
    for (int i = 0; i < c_shockwaveRings; ++i)
        if (auto* ring = ovScheduledObjectArchive_FindFreeObject<ovLilZazadiExplosionShockwaveRing>())
            ring->Begin(p);
    ovStartBehaviour<ovParticleEmitterBehaviour_LilZazadiExplosionHaloParticles>(
        E::EventType_LilZazadiExplosionHaloParticles, p);
    ovStartBehaviour<ovParticleEmitterBehaviour_LilZazadiExplosionSparks>(E::EventType_LilZazadiExplosionSparks, p);
    ovCreatePointLightSource(c_lilZazadiLightDomains, c_lilZazadiLightBehaviour, p, spColor(0.5f, 0.2f, 0.0f, 0.5f),
                             3.0f, 0.05f, 0.1f, 0.2f);
}

void ovLilZazadiMeleeWeapon::TriggerWorldImpactEffect(const ovImpactEffectBase::ImpactEvent& event) const
{
    if (m_attachedActor != nullptr)
        m_attachedActor->ImpactOccurred();
    // Lifted along the contact normal so that the effects don't start inside the surface;
    // everything below uses q, not the raw contact point.
    const mlVector3D q = event.m_position + event.m_normal * 0.25f;
    LilZazadiBeginFlash(m_worldFlash, q);
    ovStartBehaviour<ovParticleEmitterBehaviour_LilZazadiExplosion2Orb>(E::EventType_LilZazadiExplosion2Orb, q);
    if (auto* trails = ovScheduledObjectArchive_FindFreeObject<ovLilZazadiExplosion2SphericalTrailParticles>())
        trails->Begin(q);
    // Both sizes are one and a half times those of the creature explosion's glow (1.75 and 1.0),
    // and the starting value is twice its 0.075.
    LilZazadiBeginGlow(q, spColor(1.0f, 0.75f, 0.75f, 0.1f), 0.35f, 2.625f, 1.5f, 0.15f);
    ovStartBehaviour<ovParticleEmitterBehaviour_LilZazadiExplosion2Ring>(E::EventType_LilZazadiExplosion2Ring, q);
    ovCreatePointLightSource(c_lilZazadiLightDomains, c_lilZazadiLightBehaviour, q, spColor(0.1f, 0.5f, 0.5f, 0.5f),
                             3.0f, 0.05f, 0.2f, 0.2f);
}
