#pragma once
// The Dezev's five special attacks as the body holds them: each built from its record and started by
// number. Here each runs from its start until the next update; the attacks' own steps come with the
// Dezev's fight.

#include "game/actors/commands/OV_CommandBase.h"

#include <cstdint>

class ovActorBase;

class ovActorDezev;
class ovActorWeapon;
class spSceneNode;

// Started until the next update.
class ovDezevSpecialAttack : public ovAttackBase
{
public:
    void Update(float) override { m_active = false; }
    void SnapStop() override { m_active = false; }
    bool IsActive() override { return m_active; }
    bool IsMoving() override { return false; }
    // True.
    bool Start() override
    {
        m_active = true;
        return true;
    }
    void Stop() override { m_active = false; }

private:
    bool m_active = false;
};

struct ovAttack_ParallelLaserStaticData
{
    ovActorDezev* m_actor;
    // "FIRE_SPECIALGUN", a child of the actor's node.
    spSceneNode* m_referenceNode;
    ovActorWeapon* m_specialGun;
};

struct ovAttack_CrossingLaserStaticData
{
    ovActorDezev* m_actor;
};

struct ovAttack_MultiGunSaluteStaticData
{
    ovActorBase* m_actor;
    int32_t m_count;
    // The tentacle-gun attacks started together.
    const int32_t* m_attacks;
};

struct ovAttack_SidewaysPatternStaticData
{
    ovActorDezev* m_actor;
    int32_t m_count;
    ovActorWeapon** m_guns;
    ovActorWeapon** m_tazers;
    float m_strafeSpeed;
    float m_sweepHalfWidth;
    float m_shotSpacing;
};

struct ovAttack_DezevOneStaticData
{
    ovActorDezev* m_actor;
    ovActorWeapon* m_weapon;
    int32_t m_unusedInt;
    float m_unusedFloat;
};

template <typename Record>
class ovDezevSpecialAttackOf : public ovDezevSpecialAttack
{
public:
    explicit ovDezevSpecialAttackOf(const Record* staticData) : m_staticData(staticData) {}
    const Record* GetStaticData() const { return m_staticData; }

private:
    const Record* m_staticData;
};

class ovAttack_ParallelLaser;

class ovAttack_CrossingLaser;

class ovAttack_MultiGunSalute;
class ovAttack_SidewaysPattern;
class ovAttack_DezevOne;

// The records of the five, kept by the body.
struct ovDezevSpecialRecords
{
    static constexpr int c_count = 4;
    ovAttack_ParallelLaserStaticData m_parallel;
    ovAttack_CrossingLaserStaticData m_crossing;
    int32_t m_saluteAttacks[c_count];
    ovAttack_MultiGunSaluteStaticData m_salute;
    ovActorWeapon* m_sidewaysGuns[c_count];
    ovActorWeapon* m_sidewaysTazers[c_count];
    ovAttack_SidewaysPatternStaticData m_sideways;
    ovAttack_DezevOneStaticData m_dezevOne;
};
