#include "game/player/OV_PlayerInventory.h"

void ovPlayerInventory::PreInitialise(int32_t defaultWeapon, int32_t smartBombAmmo, bool enableZidoder)
{
    m_defaultWeapon = defaultWeapon;
    m_smartBombAmmo = smartBombAmmo;
    m_enableZidoder = enableZidoder;
}

void ovPlayerInventory::Initialise(ovPlayerCreature* player)
{
    m_player = player;
    if (!SetCurrentWeapon(m_defaultWeapon, 0))
        SetCurrentWeapon(0, 0);
}

bool ovPlayerInventory::SetCurrentWeapon(int32_t type, int32_t level)
{
    if (type < 0 || type >= c_weaponNone || level < 0)
        return false;
    m_current.m_type = type;
    m_current.m_level = level;
    m_current.m_cyclic = type < c_cyclicWeaponCount;
    m_levels[type] = level;
    m_held |= 1u << type;
    return true;
}

int32_t ovPlayerInventory::DecrementCurrentWeaponLevel()
{
    if (m_current.m_type < 0 || m_current.m_type >= c_weaponNone)
        return m_current.m_level;
    if (m_levels[m_current.m_type] > 0)
        --m_levels[m_current.m_type];
    m_current.m_level = m_levels[m_current.m_type];
    return m_current.m_level;
}

void ovPlayerInventory::ResetWeaponToBaseLevel(int32_t type)
{
    if (type < 0 || type >= c_weaponNone)
        return;
    m_levels[type] = m_levels[type] > c_levelsPerReset ? m_levels[type] - c_levelsPerReset : 0;
    if (m_current.m_type == type)
        m_current.m_level = m_levels[type];
}

int32_t ovPlayerInventory::GetWeaponLevel(int32_t type) const
{
    return type >= 0 && type < c_weaponNone ? m_levels[type] : -1;
}

void ovPlayerInventory::CycleCurrentWeapon(bool forward)
{
    const int32_t type = m_current.m_type >= 0 && m_current.m_type < c_cyclicWeaponCount ? m_current.m_type : 0;
    SetCurrentWeapon((type + (forward ? 1 : c_cyclicWeaponCount - 1)) % c_cyclicWeaponCount, 0);
}
