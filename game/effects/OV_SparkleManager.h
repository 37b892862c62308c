#pragma once
// The pooled sparkle effects of an in-game run. Start-up tells the manager how many sparkles of each
// kind the level needs (by kind, from the resource budgets, and by name, for generic sparkles of
// prototype files), then finishes the preloading. No sparkle classes exist yet, so the manager only
// keeps the counts it was asked for.

#include "game/effects/OV_SparkleBase.h"

#include "support/KSW_String.h"

#include <cstdint>

// A generic sparkle: the prototype path, the node or effect name and a third name.
struct ovSparkleIdentifier
{
    kswString m_path;
    kswString m_name;
    kswString m_extra;
};

struct ovGenericSparkleDefinition
{
    ovSparkleIdentifier m_identifier;
    uint32_t m_count = 0;
};

class ovSparkleManager
{
public:
    static constexpr int c_maxGenericPreloads = 16;

    // Clears the counts of an earlier run.
    static void Startup();
    // Adds to the count of the kind.
    static void PreloadSparkle(ovSparkleBase::SparkleType type, uint32_t count);
    // Adds a generic sparkle with its count; fatal beyond c_maxGenericPreloads.
    static void PreloadSparkle(const ovSparkleIdentifier& identifier, uint32_t count);
    static void FinishPreloading() { s_preloadingFinished = true; }
    static void ValidateManager() {}
    static void Update(float) {}
    static void Shutdown();

    static bool IsStarted() { return s_started; }
    static bool IsPreloadingFinished() { return s_preloadingFinished; }
    static uint32_t GetPreloadCount(ovSparkleBase::SparkleType type) { return s_counts[type]; }
    static int GetGenericPreloadCount() { return s_genericCount; }
    static const ovGenericSparkleDefinition& GetGenericPreload(int index) { return s_generic[index]; }

private:
    static bool s_started;
    static bool s_preloadingFinished;
    static uint32_t s_counts[ovSparkleBase::c_sparkleTypeCount];
    static ovGenericSparkleDefinition s_generic[c_maxGenericPreloads];
    static int s_genericCount;
};
