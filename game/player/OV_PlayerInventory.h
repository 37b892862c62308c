#pragma once
// The player's weapons. Here only what the player creature and its body use yet: the weapon traits
// of the current weapon and the three values the placement gives (default weapon, smart bombs, the
// Zidoder). It owns no weapon.

#include <cstdint>

class ovPlayerCreature;

// Type 7 is no weapon, level -1 no level.
struct ovPlayerWeaponTraits
{
    int32_t m_type = 7;
    int32_t m_level = -1;
    bool m_cyclic = false;
};

class ovPlayerInventory
{
public:
    static constexpr int32_t c_weaponNone = 7;
    // Player weapon types 0 to 4 are the cyclic main weapons.
    static constexpr int32_t c_cyclicWeaponCount = 5;
    // A reset to the base level takes this many levels away.
    static constexpr int32_t c_levelsPerReset = 6;

    // The placement's values.
    void PreInitialise(int32_t defaultWeapon, int32_t smartBombAmmo, bool enableZidoder);
    // The default weapon at level 0 becomes current.
    void Initialise(ovPlayerCreature* player);
    void Uninitialise() { m_player = nullptr; }

    // False (nothing changes) for a type outside 0 to 6 or a level below 0.
    bool SetCurrentWeapon(int32_t type, int32_t level);
    // The next (or previous) main weapon, at level 0.
    void CycleCurrentWeapon(bool forward);
    const ovPlayerWeaponTraits& GetCurrentWeaponTraits() const { return m_current; }
    // The traits of the current weapon, which the head-up display reads.
    const ovPlayerWeaponTraits& GetWeaponTraits() const { return m_current; }
    // Whether the player holds the weapon: every weapon that has been made current is held.
    bool HasWeapon(int32_t type) const { return type >= 0 && type < c_weaponNone && (m_held >> type & 1u) != 0; }
    // The current weapon one level down (not below 0); returns its new level.
    int32_t DecrementCurrentWeaponLevel();
    // The type's level six down (not below 0); the current weapon follows when it is of that type.
    void ResetWeaponToBaseLevel(int32_t type);
    // The level the inventory keeps for the type; -1 outside 0 to 6.
    int32_t GetWeaponLevel(int32_t type) const;

    int32_t GetDefaultWeapon() const { return m_defaultWeapon; }
    int32_t GetSmartBombAmmo() const { return m_smartBombAmmo; }
    bool IsZidoderEnabled() const { return m_enableZidoder; }

private:
    ovPlayerCreature* m_player = nullptr;
    ovPlayerWeaponTraits m_current;
    // The level of each type, kept while another weapon is current.
    int32_t m_levels[c_weaponNone] = {};
    // Bit t: weapon type t is held.
    uint32_t m_held = 0;
    int32_t m_defaultWeapon = 0;
    int32_t m_smartBombAmmo = 1;
    bool m_enableZidoder = true;
};
