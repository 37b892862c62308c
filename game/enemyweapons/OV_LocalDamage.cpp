#include "game/enemyweapons/OV_LocalDamage.h"

int32_t ovLocalDamage::s_updateCount = 0;

void ovLocalDamage::Startup(int32_t, int32_t)
{
    s_updateCount = 0;
}

void ovLocalDamage::Update(float)
{
    ++s_updateCount;
}

void ovLocalDamage::Shutdown() {}
