#pragma once
// A pick-up placed in the level data ("ovPickupHealth" or "ovPickupWeapon"): it shows nothing
// itself. Spawned, it takes a free pooled pick-up of its kind, sets it resting at its own position
// (no time-out, collectable at once, the default bounce) and spawns it; at its first update it
// leaves play, leaving that pick-up in play.

#include "game/creatures/OV_CreatureBase.h"

class ovPickupPlaced : public ovCreatureBase
{
    OV_CREATURE_TYPE(ovPickupPlaced)

public:
    // "ScriptClassName" picks the kind: "ovPickupWeapon" reads "WeaponType" (default 7, as the
    // character of meta-game player 0 uses that slot), "ovPickupHealth" reads "HealthPoints"
    // (default -1, which makes it a weapon pick-up); any other name is fatal.
    explicit ovPickupPlaced(const dkObject* placement);
    ~ovPickupPlaced() override = default;

    void Initialise(ovActorBase* actor) override;
    void Update(float dt) override;

    // -1 for a weapon pick-up.
    int GetPoints() const { return m_points; }
    int GetWeaponType() const { return m_weaponType; }

private:
    int32_t m_points = -1;
    int32_t m_weaponType = 7;
};
