#pragma once
// The Zidoder's homing projectile, as far as the player's Zidoder launches it: after Setup it is
// given the creature and target point to home on and the scale of its damage. Its homing logic,
// visual and damage belong to its manager's projectile records.

#include "game/weapons/OV_ProjectileBase.h"

#include <cstdint>

class ovCreatureBase;

class ovQuinZidoderProjectile : public ovProjectileBase
{
public:
    ovQuinZidoderProjectile() = default;
    ~ovQuinZidoderProjectile() override = default;

    // The creature (or null) and its target point the shot homes on.
    virtual void SetTarget(ovCreatureBase* creature, int32_t targetPointIndex)
    {
        m_target = creature;
        m_targetPointIndex = targetPointIndex;
    }
    // Scales the shot's damage (the player's fire power level).
    virtual void SetScalar(float scalar) { m_scalar = scalar; }

    ovCreatureBase* GetTarget() const { return m_target; }
    int32_t GetTargetPointIndex() const { return m_targetPointIndex; }
    float GetScalar() const { return m_scalar; }

private:
    ovCreatureBase* m_target = nullptr;
    int32_t m_targetPointIndex = 0;
    float m_scalar = 1.0f;
};
