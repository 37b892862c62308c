#pragma once
// A pick-up that gives the player a weapon of one of the eight player weapon types, showing the
// weapon model of the pick-up manager, or the smart bomb's for type 6 (none while the manager has no
// models), coloured after its type.

#include "game/incidentals/OV_PickupBase.h"

class ovPickupWeapon : public ovPickupBase
{
    OV_CREATURE_TYPE(ovPickupWeapon)

public:
    static constexpr int c_typeCount = 8;
    static constexpr int c_smartBomb = 6;

    // "WeaponType" of the placement, as the character of meta-game player 0 uses that slot, and
    // "WeaponLevel".
    explicit ovPickupWeapon(const dkObject* placement);
    ~ovPickupWeapon() override;

    void Initialise(ovActorBase* actor) override;
    int GetType() const { return m_type; }
    int GetLevel() const { return m_level; }
    // The type the character of meta-game player 0 uses in the slot, and the level.
    void SetTypeAndLevel(int slot, int level);
    // The ring colour of each type.
    static const spColor& GetWeaponColor(int type);

protected:
    void DoUninitialise() override;

private:
    int32_t m_type = 0;
    int32_t m_level = 0;
    spSceneNode* m_weaponModel = nullptr;
    spSceneNode* m_smartBombModel = nullptr;
    int32_t m_shownPrototype = -1;
};
