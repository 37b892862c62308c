#pragma once
// The Kelortian's body as far as its creature reaches into it: the move-speed factor its charge
// writes and the power-up glow. The body itself (model, move and bomb commands) is not built yet,
// so this class leaves the actor operations to a derived body and makes no glow.

#include "game/actors/OV_ActorBase.h"

class ovKelortianPowerupSequence;

class ovActorKelortian : public ovActorBase
{
public:
    OV_TYPE_RECORD(ovActorKelortian)
    const ovTypeInfo* GetTypeInfo() const override { return &c_typeInfo; }

    // How fast the body moves; still while the body has no move of its own.
    virtual mlVector3D GetVelocity() const { return m_velocity; }

    // The move speed is multiplied by this; 1.0 outside a bomb run.
    float m_moveSpeedFactor = 1.0f;

    // The power-up glow; null while the body makes none.
    ovKelortianPowerupSequence* GetPowerupSequence() const { return m_powerupSequence; }

protected:
    ovKelortianPowerupSequence* m_powerupSequence = nullptr;
    mlVector3D m_velocity{0.0f, 0.0f, 0.0f};
};
