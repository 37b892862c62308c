/*
 * Acts as a one-shot spawner. The constructor settles the kind from the placement, Initialise
 * borrows a free pick-up of that kind from the creature system's pools, sets it up completely and
 * only then spawns it, and the first Update retires the placed object. No link to the borrowed
 * pick-up is kept.
 */
#include "game/incidentals/OV_PickupPlaced.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureSectorGenerator.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/incidentals/OV_PickupHealth.h"
#include "game/incidentals/OV_PickupWeapon.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "support/KSW_Fatal.h"

ovPickupPlaced::ovPickupPlaced(const dkObject* placement) : ovCreatureBase(placement)
{
    // A null placement yields "NoName", which matches neither kind, so the branches that
    // dereference the placement run only when there is one.
    const kswString name = placement != nullptr
                               ? ovScriptRoutines::ovGetMarrowData(*placement, "ScriptClassName", "NoName")
                               : "NoName";
    if (name == "ovPickupWeapon")
        m_weaponType = ovWeaponSystem::GetCharacterWeaponType(
            ovMetaGameTransientData::GetCharacter(0),
            ovScriptRoutines::ovGetMarrowData(*placement, "WeaponType", 7));
    else if (name == "ovPickupHealth")
        m_points = ovScriptRoutines::ovGetMarrowData(*placement, "HealthPoints", -1);
    else
        KSW_FATAL("[ovPickupPlaced::ovPickupPlaced] Unknown pickup type.\n");
}

void ovPickupPlaced::Initialise(ovActorBase* actor)
{
    ovCreatureBase::Initialise(actor);
    // The pools hold what the level's templates name: only pick-ups of the kind are taken.
    ovPickupBase* pickup = nullptr;
    if (m_points != -1)
    {
        ovCreatureBase* free = ovCreatureSystem::GetFreeHealthPickup(GetPlacementId());
        // The exact type test is what makes the downcast valid. An empty pool or a creature of
        // another type leaves the pick-up null, and nothing is spawned.
        if (free != nullptr && *free->GetTypeInfo() == ovPickupHealth::c_typeInfo)
        {
            auto* health = static_cast<ovPickupHealth*>(free);
            health->SetPoints(m_points);
            pickup = health;
        }
    }
    else
    {
        ovCreatureBase* free = ovCreatureSystem::GetFreeWeaponPickup(GetPlacementId());
        if (free != nullptr && *free->GetTypeInfo() == ovPickupWeapon::c_typeInfo)
        {
            auto* weapon = static_cast<ovPickupWeapon*>(free);
            weapon->SetTypeAndLevel(m_weaponType, 1);
            pickup = weapon;
        }
    }
    if (pickup == nullptr)
        return;
    pickup->SetTimeOut(0.0f);
    pickup->SetUntouchableTime(0.0f);
    pickup->SetBounceParameters(ovPickupBase::c_defaultBounceRandomRange, ovPickupBase::c_defaultBounceBias);
    // The position goes into the creature data because the pick-up's own Initialise starts from
    // its placement translation, not from its current node.
    if (ovInitialCreatureData* data = pickup->GetCreatureData())
        data->SetPosition(GetPosition());
    // The pick-up belongs to the sector in play, if any.
    pickup->SetParent(ovCreatureSystem::GetActiveSectorGenerator(), ovCreatureBase::c_lastChild);
    // Comes last, since spawning runs the pick-up's Initialise, which uses the kind, times, bounce
    // and position set above.
    ovCreatureSystem::SpawnCreature(pickup, 0);
}

void ovPickupPlaced::Update(float)
{
    SetStatus(StatusDead, false);
}
