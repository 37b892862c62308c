#include "game/incidentals/OV_PickupWeapon.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/incidentals/OV_PickupManager.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "render/scene/SP_SceneNode.h"

namespace
{

constexpr uint32_t c_shownBit = 0x2;

// Red, green, blue, alpha of each weapon type.
const spColor c_weaponColor[ovPickupWeapon::c_typeCount] = {
    spColor(0.41f, 0.86f, 0.9f, 1.0f),  spColor(1.0f, 0.37f, 0.01f, 1.0f), spColor(0.65f, 0.9f, 0.24f, 1.0f),
    spColor(0.66f, 0.44f, 0.94f, 1.0f), spColor(0.92f, 0.66f, 0.5f, 1.0f), spColor(1.0f, 0.51f, 0.06f, 1.0f),
    spColor(1.0f, 0.55f, 0.0f, 1.0f),   spColor(1.0f, 1.0f, 1.0f, 1.0f),
};

int CharacterWeaponType(int slot)
{
    return ovWeaponSystem::GetCharacterWeaponType(ovMetaGameTransientData::GetCharacter(0), slot);
}

spSceneNode* Model(ovPickupManager::Prototype prototype)
{
    spSceneNode* model = ovPickupManager::GetPrototypeModel(prototype);
    if (model != nullptr)
        model->SetAttribute(c_shownBit, true);
    return model;
}

void Show(spSceneNode* shown, spSceneNode* hidden, spSceneNode& root)
{
    if (shown != nullptr)
        shown->SetParent(&root, spSceneNode::c_last);
    if (hidden != nullptr)
        hidden->SetParent(nullptr);
}

} // namespace

ovPickupWeapon::ovPickupWeapon(const dkObject* placement) : ovPickupBase(placement)
{
    if (placement != nullptr)
    {
        m_type = CharacterWeaponType(ovScriptRoutines::ovGetMarrowData(*placement, "WeaponType", 0));
        m_level = ovScriptRoutines::ovGetMarrowData(*placement, "WeaponLevel", 0);
    }
    m_weaponModel = Model(ovPickupManager::Prototype_Orvpickup);
    m_smartBombModel = Model(ovPickupManager::Prototype_SBpickup);
}

ovPickupWeapon::~ovPickupWeapon()
{
    Uninitialise();
    Show(nullptr, m_weaponModel, *GetModel());
    Show(nullptr, m_smartBombModel, *GetModel());
    delete m_weaponModel;
    delete m_smartBombModel;
}

const spColor& ovPickupWeapon::GetWeaponColor(int type)
{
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
        Show(m_weaponModel, m_smartBombModel, *GetModel());
        m_shownPrototype = ovPickupManager::Prototype_Orvpickup;
    }
    else
    {
        Show(m_smartBombModel, m_weaponModel, *GetModel());
        m_shownPrototype = ovPickupManager::Prototype_SBpickup;
    }
    ovPickupManager::IncrementActiveResource(static_cast<ovPickupManager::Prototype>(m_shownPrototype));
    SetPickupColor(GetWeaponColor(m_type));
}

void ovPickupWeapon::DoUninitialise()
{
    if (m_shownPrototype >= 0)
        ovPickupManager::DecrementActiveResource(static_cast<ovPickupManager::Prototype>(m_shownPrototype));
    m_shownPrototype = -1;
    ovPickupBase::DoUninitialise();
}
