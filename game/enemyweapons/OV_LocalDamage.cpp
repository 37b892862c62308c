#include "game/enemyweapons/OV_LocalDamage.h"

int32_t ovLocalDamage::s_updateCount = 0;
int32_t ovLocalDamage::s_requestCount = 0;
ovLocalDamage::Request ovLocalDamage::s_lastRequest{mlVector3DZero, 0.0f, 0.0f, 0.0f};

void ovLocalDamage::Startup(int32_t, int32_t)
{
    s_updateCount = 0;
}

void ovLocalDamage::Update(float)
{
    ++s_updateCount;
}

void ovLocalDamage::Shutdown() {}

ovLocalDamage* ovLocalDamage::Occur(const mlVector3D& position, float radius, float duration, float damagePerSecond)
{
    s_lastRequest = {position, radius, duration, damagePerSecond};
    ++s_requestCount;
    return nullptr;
}
