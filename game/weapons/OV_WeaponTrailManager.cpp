#include "game/weapons/OV_WeaponTrailManager.h"

int32_t ovWeaponTrailManager::s_updateCount = 0;

void ovWeaponTrailManager::Startup()
{
    s_updateCount = 0;
}

void ovWeaponTrailManager::Update(float)
{
    ++s_updateCount;
}

void ovWeaponTrailManager::Render() {}

void ovWeaponTrailManager::Shutdown() {}
