#pragma once
// Graphics-event pools the test can see into: a table row's builder that records the behaviours it
// built, the rows of a table set to record (with their pool sizes reserved in the dependancy manager,
// which must be started), the behaviours of a recorded pool that run now, and a set of effect pools
// started over the game's table with one event's row recorded.

#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "render/extras/effects/SP_EffectManager.h"

#include <cstdint>
#include <map>
#include <memory>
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

// The effect manager, 8 stems of 500 particles, the dependancy manager and the graphics events of the
// game's table with the id's row recording its count of behaviours of class T; stopped in turn.
class RecordedEffects
{
public:
    template <typename T>
    void Start(ovGraphicsEventsManager::EventType id, int32_t count)
    {
        spxEffectManager::Startup();
        static const ovEmitterStemDistribution c_stems[] = {{500, 8, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
        ovDependancyManager::Startup();
        for (int32_t i = 0; i < ovGraphicsEventsManager::c_eventTypeCount; ++i)
            m_table[i] = ovGraphicsEventsManager::GetGameTable()[i];
        RecordRow<T>(m_table, id, count);
        ovGraphicsEventsManager::Startup(m_table);
    }
    void Stop()
    {
        ovGraphicsEventsManager::Shutdown();
        g_recordedPools.clear();
        ovDependancyManager::Shutdown();
        m_stems.reset();
    }

private:
    ovGraphicsEventsManager::TableRow m_table[ovGraphicsEventsManager::c_eventTypeCount];
    std::unique_ptr<ovParticleGroupArchive> m_stems;
};

} // namespace ovTest
