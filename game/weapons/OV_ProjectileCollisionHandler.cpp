/*
 * Turns the contacts of a projectile's collision node into impact events. Contacts that do not
 * count are dropped first; for the rest an event is filled from the contact and the projectile and
 * handed to the projectile for its sound and effect, and only then may Cleanup end the flight. The
 * auto-blaster's shells have their own world contact and an effect of sparks and burn marks.
 */
#include "game/weapons/OV_ProjectileCollisionHandler.h"

#include "game/actors/OV_ActorBase.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/effects/OV_OrientedDecalSet.h"
#include "game/materials/OV_MaterialAttachmentArchive.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_ImpactSparkBehaviours.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponBase.h"

namespace
{

// Whole values are compared, not bits: 0x10000 is ignored, but 0x10004 counts as a hit.
bool IsIgnoredSurface(int flags)
{
    return flags == ovProjectileCollisionHandler::c_ignoredSurfaceA ||
           flags == ovProjectileCollisionHandler::c_ignoredSurfaceB ||
           flags == ovProjectileCollisionHandler::c_ignoredSurfaceC;
}

bool PlayerIsDodging()
{
    const ovPlayerCreature* player = ovScriptRoutines::GetPlayer();
    return player != nullptr && player->IsDodging();
}

} // namespace

mlVector3D ovProjectileCollisionHandler::Direction() const
{
    return m_projectile->GetOrientation().TransformVector(mlVectorX);
}

void ovProjectileCollisionHandler::MoveProjectileTo(const mlVector3D& position)
{
    // SetPosition moves the logic and the node together; Teleport then makes the node's move a
    // jump.
    m_projectile->SetPosition(position);
    m_projectile->Teleport();
}

void ovProjectileCollisionHandler::HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData* data)
{
    if (IsIgnoredSurface(data->m_surfaceType))
        return;
    ovImpactEffectBase::ImpactEvent event;
    event.m_position = data->m_position + data->m_normal * c_surfaceOffset;
    event.m_normal = data->m_normal;
    event.m_direction = Direction();
    event.m_level = m_projectile->GetProjectileLevel();
    event.m_surfaceFlags = static_cast<uint32_t>(data->m_surfaceType);
    m_projectile->TriggerWorldImpactEffect(event);
    // Last, because Cleanup clears the owner weapon, which the impact hooks may still want.
    if (m_endOnImpact)
        m_projectile->Cleanup();
}

void ovProjectileCollisionHandler::HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data)
{
    const uint32_t type = static_cast<uint32_t>(data->m_otherType);
    // The creature that owns the touched node, or null.
    auto* creature = static_cast<ovCreatureBase*>(data->m_otherUserData);
    const ovWeaponBase* weapon = m_projectile->GetOwnerWeapon();
    if (weapon != nullptr && weapon->GetOwnerCreature() == creature)
        return;
    if (type == c_playerType && PlayerIsDodging())
        return;
    // Ends the projectile at the contact whatever m_endOnImpact says, and raises no event.
    if (type == c_absorbType)
    {
        MoveProjectileTo(data->m_position);
        m_projectile->Cleanup();
        return;
    }
    // The ignored bits include 0x400, so only that exact value gets through: 0x400 is hit, 0x408
    // and 0x8 are not. The player's 0x2 shares no bit with the mask.
    if ((type & c_ignoredTypes) != 0 && type != c_hitWithoutNodeType)
        return;
    ovImpactEffectBase::ImpactEvent event;
    event.m_direction = Direction();
    // The projectile is put at the contact before the effect, so hooks that ask for its position
    // get the hit point.
    MoveProjectileTo(data->m_position);
    event.m_position = data->m_position;
    event.m_normal = data->m_normal;
    event.m_level = m_projectile->GetProjectileLevel();
    event.m_collisionType = type;
    if (creature != nullptr && type != c_hitWithoutNodeType)
    {
        event.m_hitNode = creature->GetNode();
        if (const ovActorBase* actor = creature->GetActor())
            event.m_hitCollisionNode = actor->GetCollisionNode();
    }
    m_projectile->TriggerCreatureImpactEffect(event);
    if (m_endOnImpact)
        m_projectile->Cleanup();
}

// No surface is ignored and m_endOnImpact is not looked at, so a shell flies on after this unless
// its own impact hook ends it.
void ovProjectileCollisionHandler_MechAutoBlaster::HandleWorldCollision_Internal(
    plxCollisionNode::WorldCollisionData* data)
{
    ovImpactEffectBase::ImpactEvent event;
    event.m_position = data->m_position;
    event.m_normal = data->m_normal;
    event.m_level = -1;
    event.m_surfaceFlags = static_cast<uint32_t>(data->m_surfaceType);
    m_projectile->TriggerWorldImpactEffect(event);
}

void ovMechAutoBlasterWorldImpactEffect::Occur(const ovImpactEffectBase::ImpactEvent& event)
{
    auto* sparks = static_cast<ovParticleEmitterBehaviour_Projectile50mmSparks*>(
        ovGraphicsEventsManager::GetBehaviour(ovGraphicsEventsManager::EventType_Projectile50mmSparks));
    ovParticleGroupArchive* stems = ovParticleGroupArchive::s_instance;
    if (sparks != nullptr && stems != nullptr)
    {
        if (ovParticleEmitterStem* stem = stems->FindStem(sparks->Request()))
            sparks->Begin(*stem, event.m_position, event.m_normal);
    }
    // The burn does not depend on the sparks. The lift off the surface is added here because the
    // auto-blaster's event holds the bare contact position.
    if (auto* burns = ovMaterialAttachmentArchive_FindSet<ovParticleEmitterBehaviour_LaserBurnSet>())
        burns->Burn(event.m_position + event.m_normal * ovProjectileCollisionHandler::c_surfaceOffset,
                    event.m_normal, c_burnSize);
}
