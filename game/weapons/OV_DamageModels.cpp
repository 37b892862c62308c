/*
 * Answers how much damage a hit does, with one model for each way of working it out, and reads or
 * writes the tuning record behind each model. A model's GetDamage takes its numbers from the
 * record it was given and returns 0 without one. Models tuned per second divide by the simulation
 * rate, so they expect one query per step. The melee models also remember the last creature hit
 * and when.
 */
#include "game/weapons/OV_DamageModels.h"

#include "game/core/OV_Game.h"
#include "game/weapons/OV_WeaponRecord.h"

#include <algorithm>
#include <cmath>

namespace
{

// The cast is unchecked: a model must be given the record type its own GetStaticStruct creates.
// Callers test for null beforehand.
template <typename T>
const T* Record(const ovWeaponDamageStaticData* data)
{
    return static_cast<const T*>(data);
}

} // namespace

float ovWeaponSimulationRate()
{
    // A rate of 0 or less is passed over, as callers divide by the result.
    if (ovGame::s_instance != nullptr && ovGame::s_instance->GetSimulationRate() > 0.0f)
        return ovGame::s_instance->GetSimulationRate();
    // Rounding removes the error of a shortened step time: 0.0167 gives 59.88, which becomes 60.
    return std::round(1.0f / ovGame::GetStepTime());
}

bool ovConstantDamageStaticData::Serialise(hrSerialiser& s)
{
    return ovWeaponRecord::Begin(s, "ConstantDamageBlock") &&
           ovWeaponRecord::Value(s, "ConstantDamage:", m_damage) && ovWeaponRecord::End(s);
}

float ovConstantDamage::GetDamage(const ovWeaponDamageQuery&)
{
    if (m_staticData == nullptr)
        return 0.0f;
    return Record<ovConstantDamageStaticData>(m_staticData)->m_damage;
}

bool ovScalarDamageStaticData::Serialise(hrSerialiser& s)
{
    // The chain stops at the first failure, so the minimum may already be read when the maximum
    // fails. The false result tells the owner to apply SetDefault, which resets both.
    return ovWeaponRecord::Begin(s, "ScalarDamageBlock") &&
           ovWeaponRecord::Value(s, "ScalarDamageMin:", m_minimum) &&
           ovWeaponRecord::Value(s, "ScalarDamageMax:", m_maximum) && ovWeaponRecord::End(s);
}

float ovScalarDamage::GetDamage(const ovWeaponDamageQuery&)
{
    if (m_staticData == nullptr)
        return 0.0f;
    const auto* record = Record<ovScalarDamageStaticData>(m_staticData);
    // With 0.01 and 1, a scalar of 0.5 gives 0.505. The scalar is not clamped, so values outside 0
    // to 1 leave the range.
    return record->m_minimum + m_scalar * (record->m_maximum - record->m_minimum);
}

bool ovLinearFalloffDamageStaticData::Serialise(hrSerialiser& s)
{
    return ovWeaponRecord::Begin(s, "LinearFalloffDamageBlock") &&
           ovWeaponRecord::Value(s, "LinearFalloffCentreDamage:", m_centreDamage) &&
           ovWeaponRecord::Value(s, "LinearFalloffOutsideDamage:", m_outsideDamage) && ovWeaponRecord::End(s);
}

float ovLinearFalloffDamage::GetDamage(const ovWeaponDamageQuery& query)
{
    if (m_staticData == nullptr)
        return 0.0f;
    const auto* record = Record<ovLinearFalloffDamageStaticData>(m_staticData);
    // No radius: everything lies outside.
    float t = 1.0f;
    // With radius 4, a hit at distance 1 gives t = 0.25, and damages of 1 and 0 give 0.75. The
    // clamp holds the outside damage beyond the radius.
    if (m_radius > 0.0f)
        t = std::clamp((m_centre - query.m_position).Magnitude() / m_radius, 0.0f, 1.0f);
    return record->m_centreDamage + t * (record->m_outsideDamage - record->m_centreDamage);
}

bool ovPerSecondDamageStaticData::Serialise(hrSerialiser& s)
{
    return ovWeaponRecord::Begin(s, "PerSecondDamageBlock") &&
           ovWeaponRecord::Value(s, "PerSecondDamage:", m_damagePerSecond) && ovWeaponRecord::End(s);
}

float ovPerSecondDamage::GetDamage(const ovWeaponDamageQuery&)
{
    if (m_staticData == nullptr)
        return 0.0f;
    // At 60 steps per second, 30 damage per second becomes 0.5 per query.
    return Record<ovPerSecondDamageStaticData>(m_staticData)->m_damagePerSecond / ovWeaponSimulationRate();
}

bool ovMeleeWeaponDamageStaticData::Serialise(hrSerialiser& s)
{
    return ovWeaponRecord::Begin(s, "MeleeWeaponDamageBlock") &&
           ovWeaponRecord::Value(s, "MeleeDamage:", m_damage) && ovWeaponRecord::End(s);
}

bool ovSerialisableMeleeWeaponDamageStaticData::Serialise(hrSerialiser& s)
{
    return ovWeaponRecord::Begin(s, "MeleeWeaponDamage") &&
           ovWeaponRecord::Value(s, "DamagePerSecond:", m_damage) && ovWeaponRecord::End(s);
}

float ovMeleeWeaponDamage::GetDamage(const ovWeaponDamageQuery& query)
{
    if (m_staticData == nullptr)
        return 0.0f;
    // If a creature is damaged at 0 s and touched again at 0.5 s and 1.4 s, both touches give 0,
    // as each restarts the second. Its next damage needs a touch at 2.4 s or later. Only one
    // creature is remembered, so hitting A, B, A in quick succession damages all three times.
    if (m_lastHitTime.SecondsPast() < c_repeatPause && query.m_creature == m_lastHit)
    {
        // Still the same contact: it keeps the pause from starting.
        m_lastHitTime.Set();
        return 0.0f;
    }
    m_lastHit = query.m_creature;
    m_lastHitTime.Set();
    return Record<ovMeleeWeaponDamageStaticData>(m_staticData)->m_damage;
}

float ovContinuousMeleeWeaponDamage::GetDamage(const ovWeaponDamageQuery& query)
{
    if (m_staticData == nullptr)
        return 0.0f;
    // No pause is tested here; the hit is recorded only to keep the inherited state current.
    m_lastHit = query.m_creature;
    m_lastHitTime.Set();
    return Record<ovMeleeWeaponDamageStaticData>(m_staticData)->m_damage / ovWeaponSimulationRate();
}
