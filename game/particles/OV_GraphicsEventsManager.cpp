#include "game/particles/OV_GraphicsEventsManager.h"

#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_TyreFireBehaviours.h"

std::vector<ovParticleEmitterBehaviour*> ovGraphicsEventsManager::s_pools[c_eventTypeCount];
bool ovGraphicsEventsManager::s_started = false;

namespace
{

// A new behaviour of the id's class; null for an id whose class does not exist yet.
ovParticleEmitterBehaviour* MakeBehaviour(ovGraphicsEventsManager::EventType type)
{
    switch (type)
    {
    case ovGraphicsEventsManager::EventType_TyreFire:
        return new ovParticleEmitterBehaviour_TyreFire;
    case ovGraphicsEventsManager::EventType_TyreFireSmoke:
        return new ovParticleEmitterBehaviour_TyreFireSmoke;
    case ovGraphicsEventsManager::EventType_TyreFireSmokeBase:
        return new ovParticleEmitterBehaviour_TyreFireSmokeBase;
    default:
        return nullptr;
    }
}

} // namespace

void ovGraphicsEventsManager::Startup()
{
    const ovDependancyManager* budgets = ovDependancyManager::Instance();
    for (int i = 0; i < c_eventTypeCount; ++i)
    {
        const auto type = static_cast<EventType>(i);
        CreatePool(type, budgets != nullptr ? budgets->GetEventEffectCount(type) : 0);
    }
    s_started = true;
}

void ovGraphicsEventsManager::Shutdown()
{
    for (int i = 0; i < c_eventTypeCount; ++i)
        DeletePool(static_cast<EventType>(i));
    s_started = false;
}

void ovGraphicsEventsManager::DeletePool(EventType type)
{
    for (ovParticleEmitterBehaviour* behaviour : s_pools[type])
        delete behaviour;
    s_pools[type].clear();
    s_pools[type].shrink_to_fit();
}

void ovGraphicsEventsManager::CreatePool(EventType type, int count)
{
    if (type < 0 || type >= c_eventTypeCount)
        return;
    DeletePool(type);
    for (int i = 0; i < count; ++i)
    {
        ovParticleEmitterBehaviour* behaviour = MakeBehaviour(type);
        if (behaviour == nullptr)
            return;
        s_pools[type].push_back(behaviour);
    }
}

ovParticleEmitterBehaviour* ovGraphicsEventsManager::GetBehaviour(EventType type)
{
    if (type < 0 || type >= c_eventTypeCount)
        return nullptr;
    for (ovParticleEmitterBehaviour* behaviour : s_pools[type])
        if (!behaviour->CheckActive())
            return behaviour;
    return nullptr;
}

int ovGraphicsEventsManager::GetPoolSize(EventType type)
{
    return type >= 0 && type < c_eventTypeCount ? static_cast<int>(s_pools[type].size()) : 0;
}
