#pragma once
// Named timing and counting records of the collision library's phases and queries, rolled into
// per-tick statistics at the start of every collision tick and reset every 241 ticks, and a small ring
// of collision event descriptions for display. Each timer has a twin: the two exchange contents at the
// start and end of every tick, so the record reached by name keeps separate statistics for work inside
// and outside the tick. Main thread only.

#include "support/KSW_String.h"

#include <cstdint>

struct plCollisionProfilerRecordTimer
{
    explicit plCollisionProfilerRecordTimer(const char* name);
    plCollisionProfilerRecordTimer(const plCollisionProfilerRecordTimer&) = delete;
    plCollisionProfilerRecordTimer& operator=(const plCollisionProfilerRecordTimer&) = delete;

    // Every value to its initial state; the name stays.
    void Reset();
    // Rolls the current value into the statistics.
    void Roll();
    void Exchange(plCollisionProfilerRecordTimer& other);

    kswString m_name;
    uint32_t m_reserved[2];
    float m_current; // seconds of the present tick
    float m_minimum;
    float m_maximum;
    float m_mean;
    float m_total;
    int32_t m_tickCount;
};

struct plCollisionProfilerRecordCounter
{
    explicit plCollisionProfilerRecordCounter(const char* name);
    plCollisionProfilerRecordCounter(const plCollisionProfilerRecordCounter&) = delete;
    plCollisionProfilerRecordCounter& operator=(const plCollisionProfilerRecordCounter&) = delete;

    void Reset();
    void Roll();

    int32_t m_current;
    int32_t m_total;
    int32_t m_maximum;
    int32_t m_tickCount;
    kswString m_name;
};

struct plCollisionEventDescription
{
    // Stored alpha, red, green, blue.
    struct Colour
    {
        float m_alpha;
        float m_red;
        float m_green;
        float m_blue;
    };
    static constexpr Colour c_white = {1.0f, 1.0f, 1.0f, 1.0f};

    const kswString* m_firstName = nullptr;
    const kswString* m_secondName = nullptr;
    Colour m_colour = c_white;
};

class plCollisionProfiler
{
public:
    static constexpr int c_timerCount = 17;
    static constexpr int c_counterCount = 11;
    static constexpr int c_framesBeforeReset = 240;
    static constexpr float c_initialMinimum = 3.4028235e37f;

    // Builds the twin timers, the record tables and a ring of that many event descriptions (at least
    // 1). The records' values are not touched.
    static void Startup(int maxEventDescriptions);
    // Frees what Startup built; the static records keep their values.
    static void Shutdown();
    // Rolls every record; the 241st call after a reset resets them all.
    static void StartOfTick();
    static void EndOfTick();
    // Records one event in the ring; the names are kept as pointers, not copied.
    static void NotifyCollisionEvent(const kswString* first, const kswString* second);

    static plCollisionProfilerRecordTimer s_setupTimer;
    static plCollisionProfilerRecordTimer s_sceneTestTimer;
    static plCollisionProfilerRecordTimer s_pairSetupTimer;
    static plCollisionProfilerRecordTimer s_pairEarlyOutTimer;
    static plCollisionProfilerRecordTimer s_pairTotalTimer;
    static plCollisionProfilerRecordTimer s_pairSceneTestTimer;
    static plCollisionProfilerRecordTimer s_pairGeoTestTimer;
    static plCollisionProfilerRecordTimer s_callbackTimer;
    static plCollisionProfilerRecordTimer s_createEntityTimer;
    static plCollisionProfilerRecordTimer s_destroyEntityTimer;
    static plCollisionProfilerRecordTimer s_testRayTimer;
    static plCollisionProfilerRecordTimer s_sceneIntersectionTimer;
    static plCollisionProfilerRecordTimer s_sceneCollisionTimer;
    static plCollisionProfilerRecordTimer s_sceneRayTestTimer;
    static plCollisionProfilerRecordTimer s_sceneCylinderTestTimer;
    static plCollisionProfilerRecordTimer s_getHeightMapDataTimer;
    static plCollisionProfilerRecordTimer s_tickTimer;

    static plCollisionProfilerRecordCounter s_entityCount;
    static plCollisionProfilerRecordCounter s_pairCount;
    static plCollisionProfilerRecordCounter s_pairsWithinRangeCount;
    static plCollisionProfilerRecordCounter s_pairsTestedCount;
    static plCollisionProfilerRecordCounter s_pairsCollidedCount;
    static plCollisionProfilerRecordCounter s_sceneTestCount;
    static plCollisionProfilerRecordCounter s_createdEntityCount;
    static plCollisionProfilerRecordCounter s_destroyedEntityCount;
    static plCollisionProfilerRecordCounter s_testedRayCount;
    static plCollisionProfilerRecordCounter s_sceneTestCallCount;
    static plCollisionProfilerRecordCounter s_getHeightMapDataCallCount;

    static int s_timerCount;
    static plCollisionProfilerRecordTimer** s_timerArray1; // the static records
    static plCollisionProfilerRecordTimer** s_timerArray2; // their twins
    static int s_counterCount;
    static plCollisionProfilerRecordCounter** s_counterArray;
    static int s_framesBeforeReset;
    static int s_tickCount; // ticks since the last reset

    static plCollisionEventDescription* s_collisionEventDescriptonArray;
    static int s_collisionEventDescriptionCountMax;
    static int s_collisionEventDescriptionCount;      // where the next event goes
    static int s_collisionEventDescriptionGetCounter; // that index at the end of the last tick
    static float s_eventColourIntensity;
};

// Adds the seconds from its construction to its destruction to a timer's current value.
class plCollisionProfilerScopedTimer
{
public:
    explicit plCollisionProfilerScopedTimer(plCollisionProfilerRecordTimer& timer);
    ~plCollisionProfilerScopedTimer();
    plCollisionProfilerScopedTimer(const plCollisionProfilerScopedTimer&) = delete;
    plCollisionProfilerScopedTimer& operator=(const plCollisionProfilerScopedTimer&) = delete;

private:
    plCollisionProfilerRecordTimer& m_timer;
    uint64_t m_start;
};
