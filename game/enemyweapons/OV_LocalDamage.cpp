#include "game/enemyweapons/OV_LocalDamage.h"

int32_t ovLocalDamage::s_updateCount = 0;
int32_t ovLocalDamage::s_requestCount = 0;
ovLocalDamage::Request ovLocalDamage::s_lastRequest{mlVector3DZero, 0.0f, 0.0f, 0.0f};
int32_t ovLocalDamage::s_boxRequestCount = 0;
ovLocalDamage::BoxRequest ovLocalDamage::s_lastBoxRequest{mlVector3DZero, mlVector3DZero, 0.0f, 0.0f};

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

ovLocalDamage* ovLocalDamage::Occur(const mlVector3D& minimum, const mlVector3D& maximum, float lifetime, float value)
{
    s_lastBoxRequest = {minimum, maximum, lifetime, value};
    ++s_boxRequestCount;
    return nullptr;
}
