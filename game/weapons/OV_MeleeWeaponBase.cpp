/*
 * Turns the contacts of a body's collision node into impact events for the weapon that has
 * borrowed the node. SetWeaponNode ties node, handler and damage model together; from then on each
 * contact runs through the handler, which builds an event and passes it to one of the weapon's
 * trigger methods. The weapon owns handler and damage model, the handler merely points back.
 * SetDamage does not touch the node, so the model has to be set before the node.
 */
#include "game/weapons/OV_MeleeWeaponBase.h"

#include "game/creatures/OV_CreatureBase.h"
#include "game/weapons/OV_WeaponDamage.h"

#include "physics/nodes/PL_CollisionNode.h"

namespace
{

// Scene-node attribute bits a body node loses while it carries a weapon.
constexpr uint32_t c_clearedAttributes = 0x3;

} // namespace

ovMeleeWeaponStaticData::~ovMeleeWeaponStaticData()
{
    delete m_damage;
}

bool ovMeleeWeaponStaticData::Serialise(hrSerialiser& s)
{
    // No record counts as success. After a failed read the record holds its defaults, so it stays
    // usable although the caller gets false.
    if (m_damage == nullptr || m_damage->Serialise(s))
        return true;
    m_damage->SetDefault();
    return false;
}

// Handler.

ovImpactEffectBase::ImpactEvent ovMeleeWeaponCollisionHandler::Event(const mlVector3D& position,
                                                                    const mlVector3D& normal) const
{
    ovImpactEffectBase::ImpactEvent event;
    event.m_position = position;
    event.m_normal = normal;
    event.m_direction = mlVector3DZero;
    event.m_level = m_weapon->GetWeaponLevel();
    return event;
}

void ovMeleeWeaponCollisionHandler::HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData* data)
{
    if (m_weapon == nullptr)
        return;
    ovImpactEffectBase::ImpactEvent event = Event(data->m_position, data->m_normal);
    event.m_surfaceFlags = static_cast<uint32_t>(data->m_surfaceType);
    event.m_collisionType = 0;
    m_weapon->TriggerWorldImpactEffect(event);
}

void ovMeleeWeaponCollisionHandler::HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data)
{
    auto* creature = static_cast<ovCreatureBase*>(data->m_otherUserData);
    // A creature never hits itself.
    if (m_weapon == nullptr || m_weapon->GetOwnerCreature() == creature)
        return;
    const uint32_t type = static_cast<uint32_t>(data->m_otherType);
    // Incidental objects are matched as an exact value, weapons by any shared bit. The player
    // weapon's 8 is among the bits of 0x480438, so such a contact fails this test and can only
    // pass the one below: no contact raises two events.
    if (type != c_incidentalType && (type & c_weaponTypes) == 0)
    {
        ovImpactEffectBase::ImpactEvent event = Event(data->m_position, data->m_normal);
        event.m_collisionType = type;
        if (creature != nullptr && (type & ovCollisionManager::c_backgroundMask) == 0)
            event.m_hitNode = creature->GetNode();
        m_weapon->TriggerCreatureImpactEffect(event);
    }
    if (m_reactToPlayerWeapons && type == c_playerWeaponType)
    {
        ovImpactEffectBase::ImpactEvent event = Event(data->m_position, data->m_normal);
        event.m_collisionType = type;
        m_weapon->TriggerCreatureImpactEffect(event);
    }
}

// Weapon.

ovMeleeWeaponBase::ovMeleeWeaponBase(ovWeaponSystem::WeaponType type)
    : ovWeaponBase(type), m_collisionHandler(new ovMeleeWeaponCollisionHandler(this)),
      m_collisionClassName(ovCollisionEntity::c_strAlienWeapon)
{
}

// The handler is compared before it is removed because another weapon may have put its own on the
// node since, and that one must stay.
ovMeleeWeaponBase::~ovMeleeWeaponBase()
{
    // The body node outlives the weapon: it must not call a handler that is gone.
    if (m_collisionNode != nullptr && m_collisionNode->GetCollisionHandler() == m_collisionHandler)
        m_collisionNode->SetCollisionHandler(nullptr);
    delete m_damage;
    delete m_collisionHandler;
}

void ovMeleeWeaponBase::SetDamage(ovWeaponDamageBase* damage)
{
    delete m_damage;
    m_damage = damage;
}

void ovMeleeWeaponBase::SetWeaponNode(spSceneNode* node)
{
    ovWeaponBase::SetWeaponNode(node);
    // The type must match exactly: a node of a class derived from the collision node is refused
    // just like null.
    if (node == nullptr || node->GetTypeInformation() != plxCollisionNode::GetStaticTypeInformation())
    {
        if (m_collisionNode != nullptr)
            m_collisionNode->Disable();
        return;
    }
    m_collisionNode = static_cast<plxCollisionNode*>(node);
    m_collisionNode->SetTypeName(m_collisionClassName);
    m_collisionNode->SetCollisionHandler(m_collisionHandler);
    m_collisionNode->Register(m_collisionClassName);
    m_collisionNode->SetAttributes(m_collisionNode->GetAttributes() & ~c_clearedAttributes);
    m_collisionNode->SetUserData(m_damage);
    // Enabled last, once handler and user data are in place, so that no contact meets a half
    // prepared node.
    m_collisionNode->Enable();
    if (m_damage != nullptr)
        m_damage->SetOwnerWeapon(this);
}

ovMeleeWeaponStaticData* ovMeleeWeaponBase::GetStaticDataStruct()
{
    auto* data = new ovMeleeWeaponStaticData;
    // The new record deletes this pointer in its destructor, so GetStaticStruct has to return a
    // record that nothing else owns.
    if (m_damage != nullptr)
        data->m_damage = m_damage->GetStaticStruct();
    return data;
}

void ovMeleeWeaponBase::ConstructFromStaticData(ovMeleeWeaponStaticData* data)
{
    if (m_damage != nullptr && data != nullptr)
        m_damage->SetStaticData(data->m_damage);
}
