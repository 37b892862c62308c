#pragma once
// The player's weapon store: which of the eight player weapon types the agent owns and at which
// level, and the three weapon objects in use (the current cyclic weapon, the power-up weapon and the
// smart bomb), borrowed from the weapon system's managers. The levels are also kept in the meta-game
// player's record so that they survive into the next sub-level. Player types 0 to 4 are the cyclic
// main weapons, 5 the power-up weapon, 6 the smart bomb, 7 none; each maps through the agent to a
// character weapon type and to the weapon system's type of the actual weapon.

#include <cstdint>

class ovPickupWeapon;
class ovPlayerCreature;
class ovWeaponBase;
class ovWeaponManagerBase;

// Type 7 is not owned, level -1 no level.
struct ovPlayerWeaponTraits
{
    ovPlayerWeaponTraits() = default;
    ovPlayerWeaponTraits(int32_t type, int32_t level, bool cyclic) : m_type(type), m_level(level), m_cyclic(cyclic) {}

    int32_t m_type = 7;
    int32_t m_level = -1;
    bool m_cyclic = false;
};

class ovPlayerInventory
{
public:
    static constexpr int32_t c_weaponNone = 7;
    static constexpr int32_t c_typeCount = 8;
    static constexpr int32_t c_powerUpWeapon = 5;
    static constexpr int32_t c_smartBomb = 6;
    // Player weapon types 0 to 4 are the cyclic main weapons.
    static constexpr int32_t c_cyclicWeaponCount = 5;
    // A reset to the base level takes this many levels away.
    static constexpr int32_t c_levelsPerReset = 6;

    enum CycleDirection : int32_t
    {
        Cycle_None = 0,
        Cycle_Forward = 1,
        Cycle_Backward = 2,
    };

    ovPlayerInventory() = default;
    ~ovPlayerInventory() = default;
    ovPlayerInventory(const ovPlayerInventory&) = delete;
    ovPlayerInventory& operator=(const ovPlayerInventory&) = delete;

    // The placement's values.
    void PreInitialise(int32_t defaultWeapon, int32_t smartBombAmmo, bool enableZidoder);
    // The owned weapons and their levels (fresh from the placement on the first sub-level of a level,
    // else from the meta-game record), then the three weapon objects from their managers. Fatal with
    // the all-weapons setting and an agent that is neither Quin nor Wyck.
    void Initialise(ovPlayerCreature* owner);
    // The three weapons go back to their managers.
    void Uninitialise();

    ovWeaponBase* GetCurrentWeapon() const { return m_currentWeapon; }
    ovWeaponBase* GetPowerUpWeapon() const { return m_powerUpWeapon; }
    ovWeaponBase* GetSmartBombWeapon() const { return m_smartBombWeapon; }
    // The record of the current weapon's type; record 0 without a current weapon.
    const ovPlayerWeaponTraits& GetWeaponTraits() const;
    const ovPlayerWeaponTraits& GetCurrentWeaponTraits() const { return GetWeaponTraits(); }
    // The record of a type (0 to 7).
    const ovPlayerWeaponTraits& GetTraits(int32_t type) const { return m_traits[type]; }
    bool HasWeapon(int32_t type) const;
    // The record's level of a type; -1 outside 0 to 7 or not owned.
    int32_t GetWeaponLevel(int32_t type) const;
    // Set by the cut-scene weapon lock until the next Initialise: no cycling, no losses.
    void Lock() { m_locked = true; }
    bool IsLocked() const { return m_locked; }

    // Makes a weapon of the owned type current at the level (-1: the record's). False for a type
    // not owned or without a manager (the current weapon stays).
    bool SetCurrentWeapon(int32_t type, int32_t level);
    // The next (or previous) owned cyclic type becomes current at its level, with the cycle sound
    // when it changed. Nothing without a current weapon or while locked.
    void CycleCurrentWeapon(bool forward);
    // A collected weapon pick-up: raises a cyclic type, adds a smart bomb or raises the power-up
    // weapon. When something was added the pick-up is accepted and counted; types outside 0 to 6
    // are ignored.
    void AddWeapon(ovPickupWeapon* pickup);
    // The cyclic type's level by delta, kept within its manager's levels; true when it changed.
    bool AdjustWeaponLevel(int32_t type, int32_t delta);
    // The current weapon one level up or down; the new level (-1 without a current weapon).
    int32_t IncrementCurrentWeaponLevel();
    int32_t DecrementCurrentWeaponLevel();
    // Six levels down, not below 0; nothing while locked or for a type not owned.
    void ResetWeaponToBaseLevel(int32_t type);

    int32_t GetDefaultWeapon() const { return m_defaultWeapon; }
    int32_t GetSmartBombAmmo() const { return m_smartBombAmmo; }
    bool IsZidoderEnabled() const { return m_enableZidoder; }
    CycleDirection GetLastCycleDirection() const { return m_lastCycleDirection; }
    int32_t GetWeaponTypeBeforeCycle() const { return m_typeBeforeCycle; }

    // The weapon system's manager of the player type for the owner's agent, or null.
    ovWeaponManagerBase* GetManager(int32_t type) const;
    // The type's highest level (its manager's firing-trait count - 1); -1 without a manager.
    int32_t GetHighestLevel(int32_t type) const;

private:
    // The current weapon goes back, one of the type at the level comes; false when the manager gives
    // none (the inventory is then without a current weapon).
    bool MakeCurrent(int32_t type, int32_t level);
    void ReleaseCurrent();
    // The player type of the current weapon; 7 without one.
    int32_t CurrentType() const;
    void StoreLevel(int32_t type, int32_t level) const;
    int32_t StoredLevel(int32_t type) const;
    bool HasRecord() const;

    ovPlayerCreature* m_owner = nullptr;
    ovPlayerWeaponTraits m_traits[c_typeCount];
    ovWeaponBase* m_currentWeapon = nullptr;
    // The type the current weapon was made for.
    int32_t m_currentType = c_weaponNone;
    CycleDirection m_lastCycleDirection = Cycle_None;
    int32_t m_typeBeforeCycle = c_weaponNone;
    int32_t m_metaGamePlayer = -1;
    ovWeaponBase* m_powerUpWeapon = nullptr;
    ovWeaponBase* m_smartBombWeapon = nullptr;
    bool m_locked = false;
    int32_t m_defaultWeapon = 0;
    int32_t m_smartBombAmmo = 1;
    bool m_enableZidoder = true;
};
