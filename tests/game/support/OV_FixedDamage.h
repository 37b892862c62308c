#pragma once
// A weapon's damage model that costs every body it strikes the same points.

#include "game/weapons/OV_WeaponDamage.h"

namespace ovTest
{

class FixedDamage : public ovWeaponDamageBase
{
public:
    FixedDamage(float points, ovWeaponBase* weapon) : ovWeaponDamageBase(weapon), m_points(points) {}
    float GetDamage(const ovWeaponDamageQuery&) override { return m_points; }
    float m_points;
};

} // namespace ovTest
