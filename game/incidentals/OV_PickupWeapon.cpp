/*
 * Turns a weapon slot into a type, and at Initialise turns the type into a model, a ring colour
 * and a count on the matching prototype. The type has to be set before the pick-up is spawned,
 * because SetTypeAndLevel alone changes neither model nor colour. DoUninitialise gives the count
 * back.
 */
#include "game/incidentals/OV_PickupWeapon.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/incidentals/OV_PickupManager.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "render/scene/SP_SceneNode.h"

namespace
{

// Red, green, blue, alpha of each weapon type.
const spColor c_weaponColor[ovPickupWeapon::c_typeCount] = {
    spColor(0.41f, 0.86f, 0.9f, 1.0f),  spColor(1.0f, 0.37f, 0.01f, 1.0f), spColor(0.65f, 0.9f, 0.24f, 1.0f),
    spColor(0.66f, 0.44f, 0.94f, 1.0f), spColor(0.92f, 0.66f, 0.5f, 1.0f), spColor(1.0f, 0.51f, 0.06f, 1.0f),
    spColor(1.0f, 0.55f, 0.0f, 1.0f),   spColor(1.0f, 1.0f, 1.0f, 1.0f),
};

// Callers pass a slot, not a type: the result depends on the character of player 0 at the moment
// of the call, and is then stored.
int CharacterWeaponType(int slot)
{
    return ovWeaponSystem::GetCharacterWeaponType(ovMetaGameTransientData::GetCharacter(0), slot);
}

} // namespace

ovPickupWeapon::ovPickupWeapon(const dkObject* placement) : ovPickupBase(placement)
{
    if (placement != nullptr)
    {
        m_type = CharacterWeaponType(ovScriptRoutines::ovGetMarrowData(*placement, "WeaponType", 0));
        m_level = ovScriptRoutines::ovGetMarrowData(*placement, "WeaponLevel", 0);
    }
    m_weaponModel = MakeModel(ovPickupManager::Prototype_Orvpickup);
    m_smartBombModel = MakeModel(ovPickupManager::Prototype_SBpickup);
}

ovPickupWeapon::~ovPickupWeapon()
{
    // Gives the count back while this class's override can still be reached; both models then come
    // off the root node, so the base is left with no deleted child.
    Uninitialise();
    ShowModel(nullptr, m_weaponModel);
    ShowModel(nullptr, m_smartBombModel);
    delete m_weaponModel;
    delete m_smartBombModel;
}

const spColor& ovPickupWeapon::GetWeaponColor(int type)
{
    // A type outside 0 to 7 falls back to the last entry, white: both -1 and 8 read index 7.
    return c_weaponColor[type >= 0 && type < c_typeCount ? type : c_typeCount - 1];
}

void ovPickupWeapon::SetTypeAndLevel(int slot, int level)
{
    m_type = CharacterWeaponType(slot);
    m_level = level;
}

void ovPickupWeapon::Initialise(ovActorBase* actor)
{
    ovPickupBase::Initialise(actor);
    if (m_type != c_smartBomb)
    {
        ShowModel(m_weaponModel, m_smartBombModel);
        m_shownPrototype = ovPickupManager::Prototype_Orvpickup;
    }
    else
    {
        ShowModel(m_smartBombModel, m_weaponModel);
        m_shownPrototype = ovPickupManager::Prototype_SBpickup;
    }
    ovPickupManager::IncrementActiveResource(static_cast<ovPickupManager::Prototype>(m_shownPrototype));
    SetPickupColor(GetWeaponColor(m_type));
}

void ovPickupWeapon::DoUninitialise()
{
    if (m_shownPrototype >= 0)
        ovPickupManager::DecrementActiveResource(static_cast<ovPickupManager::Prototype>(m_shownPrototype));
    // Marks the count as given back, so a further call leaves the manager's counter alone.
    m_shownPrototype = -1;
    ovPickupBase::DoUninitialise();
}
