#pragma once
// The damage models a projectile, a melee weapon or an area effect carries, each with its tuning
// record of one level. A model without a record answers 0.

#include "game/weapons/OV_WeaponDamage.h"

#include "support/KSW_Time.h"

class ovCreatureBase;

// "ConstantDamageBlock": "ConstantDamage:" (15).
class ovConstantDamageStaticData : public ovWeaponDamageStaticData
{
public:
    ovConstantDamageStaticData() { SetDefault(); }
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override { m_damage = 15.0f; }

    float m_damage;
};

// The record's damage, whoever is hit.
class ovConstantDamage : public ovWeaponDamageBase
{
public:
    ovWeaponDamageStaticData* GetStaticStruct() override { return new ovConstantDamageStaticData; }
    float GetDamage(const ovWeaponDamageQuery& query) override;
};

// "ScalarDamageBlock": "ScalarDamageMin:" (0.01), "ScalarDamageMax:" (1).
class ovScalarDamageStaticData : public ovWeaponDamageStaticData
{
public:
    ovScalarDamageStaticData() { SetDefault(); }
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override
    {
        m_minimum = 0.01f;
        m_maximum = 1.0f;
    }

    float m_minimum;
    float m_maximum;
};

// min + scalar × (max − min); the owner sets the scalar (a charge, say).
class ovScalarDamage : public ovWeaponDamageBase
{
public:
    ovWeaponDamageStaticData* GetStaticStruct() override { return new ovScalarDamageStaticData; }
    float GetDamage(const ovWeaponDamageQuery& query) override;
    void SetScalar(float scalar) { m_scalar = scalar; }
    float GetScalar() const { return m_scalar; }

private:
    float m_scalar = 0.0f;
};

// "LinearFalloffDamageBlock": "LinearFalloffCentreDamage:" (1), "LinearFalloffOutsideDamage:" (0).
class ovLinearFalloffDamageStaticData : public ovWeaponDamageStaticData
{
public:
    ovLinearFalloffDamageStaticData() { SetDefault(); }
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override
    {
        m_centreDamage = 1.0f;
        m_outsideDamage = 0.0f;
    }

    float m_centreDamage;
    float m_outsideDamage;
};

// The centre damage fading linearly to the outside damage at the radius and beyond. A radius of 0
// or less answers the outside damage.
class ovLinearFalloffDamage : public ovWeaponDamageBase
{
public:
    ovWeaponDamageStaticData* GetStaticStruct() override { return new ovLinearFalloffDamageStaticData; }
    float GetDamage(const ovWeaponDamageQuery& query) override;
    // Set by the owning area effect before damage is asked.
    void SetCentre(const mlVector3D& centre) { m_centre = centre; }
    void SetRadius(float radius) { m_radius = radius; }

private:
    mlVector3D m_centre = mlVector3DZero;
    float m_radius = 0.0f;
};

// "PerSecondDamageBlock": "PerSecondDamage:" (1).
class ovPerSecondDamageStaticData : public ovWeaponDamageStaticData
{
public:
    ovPerSecondDamageStaticData() { SetDefault(); }
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override { m_damagePerSecond = 1.0f; }

    float m_damagePerSecond;
};

// The damage of one simulation step: per-second damage / the game's step rate.
class ovPerSecondDamage : public ovWeaponDamageBase
{
public:
    ovWeaponDamageStaticData* GetStaticStruct() override { return new ovPerSecondDamageStaticData; }
    float GetDamage(const ovWeaponDamageQuery& query) override;
};

// "MeleeWeaponDamageBlock": "MeleeDamage:" (1).
class ovMeleeWeaponDamageStaticData : public ovWeaponDamageStaticData
{
public:
    ovMeleeWeaponDamageStaticData() { SetDefault(); }
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override { m_damage = 1.0f; }

    float m_damage;
};

// The continuous melee record: the same one value under "MeleeWeaponDamage" / "DamagePerSecond:".
class ovSerialisableMeleeWeaponDamageStaticData : public ovMeleeWeaponDamageStaticData
{
public:
    bool Serialise(hrSerialiser& s) override;
};

// Damages a body once, then not again until its contact has paused for a full second; another
// body is damaged at once.
class ovMeleeWeaponDamage : public ovWeaponDamageBase
{
public:
    static constexpr float c_repeatPause = 1.0f;

    ovWeaponDamageStaticData* GetStaticStruct() override { return new ovMeleeWeaponDamageStaticData; }
    float GetDamage(const ovWeaponDamageQuery& query) override;
    const ovCreatureBase* GetLastHit() const { return m_lastHit; }

protected:
    const ovCreatureBase* m_lastHit = nullptr;
    kswTimeMark m_lastHitTime;
};

// Every contact step damages: damage per second / the game's step rate.
class ovContinuousMeleeWeaponDamage : public ovMeleeWeaponDamage
{
public:
    ovWeaponDamageStaticData* GetStaticStruct() override
    {
        return new ovSerialisableMeleeWeaponDamageStaticData;
    }
    float GetDamage(const ovWeaponDamageQuery& query) override;
};

// The game's simulation steps per second: the game's rate, or the reciprocal of the step time
// without a game.
float ovWeaponSimulationRate();
