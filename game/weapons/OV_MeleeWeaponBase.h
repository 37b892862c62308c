#pragma once
// The base of melee weapons: instead of firing projectiles a melee weapon lends its damage model to
// a collision node of the attacker's body (a claw, a club, a tentacle), and whatever that node
// touches is hit. The touched creature finds the damage model in the node's user data and takes the
// damage in its own collision handling; the weapon side only raises impact events.

#include "game/core/OV_CollisionManager.h"
#include "game/weapons/OV_ImpactEffectBase.h"
#include "game/weapons/OV_WeaponBase.h"

#include "support/KSW_String.h"

#include <cstdint>

class hrSerialiser;
class ovMeleeWeaponBase;
class ovWeaponDamageBase;
class ovWeaponDamageStaticData;
class plxCollisionNode;

// One melee level's record: the damage model's record (owned, may be null).
class ovMeleeWeaponStaticData
{
public:
    ovMeleeWeaponStaticData() = default;
    virtual ~ovMeleeWeaponStaticData();
    ovMeleeWeaponStaticData(const ovMeleeWeaponStaticData&) = delete;
    ovMeleeWeaponStaticData& operator=(const ovMeleeWeaponStaticData&) = delete;

    // The damage record, which takes its defaults when its read fails; false then.
    virtual bool Serialise(hrSerialiser& s);

    ovWeaponDamageStaticData* m_damage = nullptr;
};

// The body node's contacts, described to the weapon as impact events.
class ovMeleeWeaponCollisionHandler : public ovCollisionNodeHandler
{
public:
    // Collision identifiers of incidental objects and of every kind of weapon.
    static constexpr uint32_t c_incidentalType = 128;
    static constexpr uint32_t c_weaponTypes = 0x480438;
    static constexpr uint32_t c_playerWeaponType = 8;

    explicit ovMeleeWeaponCollisionHandler(ovMeleeWeaponBase* weapon) : m_weapon(weapon) {}
    ~ovMeleeWeaponCollisionHandler() override = default;

    // Contacts with the owner, incidental objects and weapons raise nothing; any other is a creature
    // impact (hit node: the touched creature's node, unless it is background). With the reaction
    // flag a player projectile's touch is one too, without hit node.
    void HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data) override;
    // A world impact with the contact's surface flags.
    void HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData* data) override;

    void SetReactToPlayerWeapons(bool react) { m_reactToPlayerWeapons = react; }
    bool GetReactToPlayerWeapons() const { return m_reactToPlayerWeapons; }

private:
    // The contact as an event of the weapon's level, without hit node.
    ovImpactEffectBase::ImpactEvent Event(const mlVector3D& position, const mlVector3D& normal) const;

    ovMeleeWeaponBase* m_weapon;
    bool m_reactToPlayerWeapons = false;
};

class ovMeleeWeaponBase : public ovWeaponBase
{
public:
    // Its collision handler, under "AlienWeaponEntity", without damage model or node.
    explicit ovMeleeWeaponBase(ovWeaponSystem::WeaponType type);
    // Deletes the damage model and the handler.
    ~ovMeleeWeaponBase() override;

    // Nothing at all: a melee weapon keeps no time and has no traits to run.
    void UpdateWeapon(float) override {}
    // A collision node of the body: named with the collision class, given the handler, registered,
    // its attribute bits 0 and 1 cleared, the damage model as user data, enabled, and the damage
    // model owned by this weapon. Null (or a node that is no collision node) disables the node set
    // before, which stays remembered.
    void SetWeaponNode(spSceneNode* node) override;

    // A new record whose damage record is the damage model's (null without one); the caller owns it.
    virtual ovMeleeWeaponStaticData* GetStaticDataStruct();
    // The damage model takes the record's damage record.
    virtual void ConstructFromStaticData(ovMeleeWeaponStaticData* data);
    // Impacts of the body node; nothing here.
    virtual void TriggerWorldImpactEffect(const ovImpactEffectBase::ImpactEvent&) const {}
    virtual void TriggerCreatureImpactEffect(const ovImpactEffectBase::ImpactEvent&) const {}

    ovWeaponDamageBase* GetDamage() const { return m_damage; }
    // Owned; null sets none.
    void SetDamage(ovWeaponDamageBase* damage);
    plxCollisionNode* GetCollisionNode() const { return m_collisionNode; }
    ovMeleeWeaponCollisionHandler* GetCollisionHandler() const { return m_collisionHandler; }
    const kswString& GetCollisionClassName() const { return m_collisionClassName; }

protected:
    plxCollisionNode* m_collisionNode = nullptr;
    ovMeleeWeaponCollisionHandler* m_collisionHandler;
    kswString m_collisionClassName;
    // Set by the concrete weapon; owned.
    ovWeaponDamageBase* m_damage = nullptr;
};
