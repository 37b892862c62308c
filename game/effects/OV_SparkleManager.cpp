#include "game/effects/OV_SparkleManager.h"

#include "support/KSW_Fatal.h"

bool ovSparkleManager::s_started = false;
bool ovSparkleManager::s_preloadingFinished = false;
uint32_t ovSparkleManager::s_counts[ovSparkleBase::c_sparkleTypeCount] = {};
ovGenericSparkleDefinition ovSparkleManager::s_generic[c_maxGenericPreloads];
int ovSparkleManager::s_genericCount = 0;

void ovSparkleManager::Startup()
{
    for (uint32_t& count : s_counts)
        count = 0;
    for (ovGenericSparkleDefinition& definition : s_generic)
        definition = ovGenericSparkleDefinition();
    s_genericCount = 0;
    s_preloadingFinished = false;
    s_started = true;
}

void ovSparkleManager::PreloadSparkle(ovSparkleBase::SparkleType type, uint32_t count)
{
    s_counts[type] += count;
}

void ovSparkleManager::PreloadSparkle(const ovSparkleIdentifier& identifier, uint32_t count)
{
    if (s_genericCount >= c_maxGenericPreloads)
        KSW_FATAL("ovSparkleManager::PreloadSparkle() -- more than %d generic sparkles",
                  c_maxGenericPreloads);
    ovGenericSparkleDefinition& definition = s_generic[s_genericCount++];
    definition.m_identifier = identifier;
    definition.m_count = count;
}

void ovSparkleManager::Shutdown()
{
    Startup();
    s_started = false;
}
