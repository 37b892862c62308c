#pragma once
// Graphics-event pools the test can see into: a table row's builder that records the behaviours it
// built, the rows of a table set to record (with their pool sizes reserved in the dependancy manager,
// which must be started), and the behaviours of a recorded pool that run now.

#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include <cstdint>
#include <map>
#include <vector>

namespace ovTest
{

// The behaviours each recorded pool was built with, by id; the test clears it when it ends.
inline std::map<int32_t, std::vector<ovParticleEmitterBehaviour*>> g_recordedPools;

template <typename T>
ovParticleEmitterBehaviour** RecordedPool(ovGraphicsEventsManager::EventType id)
{
    ovParticleEmitterBehaviour** pool = ovBuildBehaviourPool<T>(id);
    std::vector<ovParticleEmitterBehaviour*>& recorded = g_recordedPools[id];
    recorded.clear();
    for (int32_t i = 0; pool != nullptr && i < ovGraphicsEventCount(id); ++i)
        recorded.push_back(pool[i]);
    return pool;
}

// The game's table copied into the test's, for rows to be set to record.
inline void CopyGameTable(ovGraphicsEventsManager::TableRow* table)
{
    for (int32_t i = 0; i < ovGraphicsEventsManager::c_eventTypeCount; ++i)
        table[i] = ovGraphicsEventsManager::GetGameTable()[i];
}

// The table's row for the id builds count behaviours of class T and records them.
template <typename T>
void RecordRow(ovGraphicsEventsManager::TableRow* table, ovGraphicsEventsManager::EventType id, int32_t count)
{
    ovDependancyManager::Instance()->ReserveEventEffects(id, count);
    table[id].m_builder = &RecordedPool<T>;
}

// The recorded behaviours of the id that hold a stem now.
inline std::vector<ovParticleEmitterBehaviour*> StartedBehaviours(ovGraphicsEventsManager::EventType id)
{
    std::vector<ovParticleEmitterBehaviour*> started;
    for (ovParticleEmitterBehaviour* behaviour : g_recordedPools[id])
        if (behaviour->CheckActive())
            started.push_back(behaviour);
    return started;
}

// The same, as the class the id's row builds.
template <typename T>
std::vector<T*> StartedBehavioursOf(ovGraphicsEventsManager::EventType id)
{
    std::vector<T*> started;
    for (ovParticleEmitterBehaviour* behaviour : StartedBehaviours(id))
        started.push_back(static_cast<T*>(behaviour));
    return started;
}

} // namespace ovTest
