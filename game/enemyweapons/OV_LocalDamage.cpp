#include "game/enemyweapons/OV_LocalDamage.h"

int32_t ovLocalDamage::s_updateCount = 0;
int32_t ovLocalDamage::s_occurRequests = 0;

void ovLocalDamage::Startup(int32_t, int32_t)
{
    s_updateCount = 0;
}

void ovLocalDamage::Update(float)
{
    ++s_updateCount;
}

void ovLocalDamage::Shutdown() {}

ovLocalDamage* ovLocalDamage::Occur(const mlVector3D&, float, float, float)
{
    ++s_occurRequests;
    return nullptr;
}
