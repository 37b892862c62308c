/*
 * Collects times and counts into static records and turns them into per-tick statistics. Startup
 * lists the records in tables and gives each timer a twin; StartOfTick rolls the finished values
 * and exchanges the twins, and EndOfTick exchanges them back. Code that measures therefore always
 * adds to the same static record, while the contents behind it change between tick and non-tick
 * work. Collision events go into a separate ring that overwrites its oldest entries. Startup must
 * come before the first event, and every StartOfTick needs its EndOfTick.
 */
#include "physics/PL_CollisionProfiler.h"

#include "support/KSW_Time.h"

#include <utility>

// Built in this order before main.
plCollisionProfilerRecordTimer plCollisionProfiler::s_setupTimer("Setup");
plCollisionProfilerRecordTimer plCollisionProfiler::s_sceneTestTimer("SceneTest");
plCollisionProfilerRecordTimer plCollisionProfiler::s_pairSetupTimer("PairSetup");
plCollisionProfilerRecordTimer plCollisionProfiler::s_pairEarlyOutTimer("PairEarlyOut");
plCollisionProfilerRecordTimer plCollisionProfiler::s_pairTotalTimer("PairTotal");
plCollisionProfilerRecordTimer plCollisionProfiler::s_pairSceneTestTimer("SceneTest");
plCollisionProfilerRecordTimer plCollisionProfiler::s_pairGeoTestTimer("PairGeoTest");
plCollisionProfilerRecordTimer plCollisionProfiler::s_callbackTimer("Callbacks");
plCollisionProfilerRecordTimer plCollisionProfiler::s_createEntityTimer("CreateEntity");
plCollisionProfilerRecordTimer plCollisionProfiler::s_destroyEntityTimer("DestroyEntity");
plCollisionProfilerRecordTimer plCollisionProfiler::s_testRayTimer("TestRay");
plCollisionProfilerRecordTimer plCollisionProfiler::s_sceneIntersectionTimer("SceneIntersection");
plCollisionProfilerRecordTimer plCollisionProfiler::s_sceneCollisionTimer("SceneCollision");
plCollisionProfilerRecordTimer plCollisionProfiler::s_sceneRayTestTimer("SceneRayTest");
plCollisionProfilerRecordTimer plCollisionProfiler::s_sceneCylinderTestTimer("SceneCylinderTest");
plCollisionProfilerRecordTimer plCollisionProfiler::s_getHeightMapDataTimer("GetHeightMapData");
plCollisionProfilerRecordTimer plCollisionProfiler::s_tickTimer("Tick");

plCollisionProfilerRecordCounter plCollisionProfiler::s_entityCount("Entities");
plCollisionProfilerRecordCounter plCollisionProfiler::s_pairCount("Pairs");
plCollisionProfilerRecordCounter plCollisionProfiler::s_pairsWithinRangeCount("PairsWithinRange");
plCollisionProfilerRecordCounter plCollisionProfiler::s_pairsTestedCount("PairsTested");
plCollisionProfilerRecordCounter plCollisionProfiler::s_pairsCollidedCount("PairsCollided");
plCollisionProfilerRecordCounter plCollisionProfiler::s_sceneTestCount("SceneTests");
plCollisionProfilerRecordCounter plCollisionProfiler::s_createdEntityCount("EntitiesCreated");
plCollisionProfilerRecordCounter plCollisionProfiler::s_destroyedEntityCount("EntitiesDestroyed");
plCollisionProfilerRecordCounter plCollisionProfiler::s_testedRayCount("RaysTested");
plCollisionProfilerRecordCounter plCollisionProfiler::s_sceneTestCallCount("SceneTestCalls");
plCollisionProfilerRecordCounter plCollisionProfiler::s_getHeightMapDataCallCount("GetHeightMapDataCalls");

// With the counts at zero until Startup, the loops of StartOfTick and EndOfTick have nothing to
// visit.
int plCollisionProfiler::s_timerCount = 0;
plCollisionProfilerRecordTimer** plCollisionProfiler::s_timerArray1 = nullptr;
plCollisionProfilerRecordTimer** plCollisionProfiler::s_timerArray2 = nullptr;
int plCollisionProfiler::s_counterCount = 0;
plCollisionProfilerRecordCounter** plCollisionProfiler::s_counterArray = nullptr;
int plCollisionProfiler::s_framesBeforeReset = 0;
int plCollisionProfiler::s_tickCount = 0;
plCollisionEventDescription* plCollisionProfiler::s_collisionEventDescriptonArray = nullptr;
int plCollisionProfiler::s_collisionEventDescriptionCountMax = 0;
int plCollisionProfiler::s_collisionEventDescriptionCount = 0;
int plCollisionProfiler::s_collisionEventDescriptionGetCounter = 0;
float plCollisionProfiler::s_eventColourIntensity = 0.0f;

plCollisionProfilerRecordTimer::plCollisionProfilerRecordTimer(const char* name) : m_name(name)
{
    Reset();
}

void plCollisionProfilerRecordTimer::Reset()
{
    m_reserved[0] = 0;
    m_reserved[1] = 0;
    m_current = 0.0f;
    // Starts far above ordinary times, so that the first rolled value replaces it.
    m_minimum = plCollisionProfiler::c_initialMinimum;
    m_maximum = 0.0f;
    m_mean = 0.0f;
    m_total = 0.0f;
    m_tickCount = 0;
}

void plCollisionProfilerRecordTimer::Roll()
{
    // The count is raised before the division, so the divisor is at least 1. Rolled values of 2
    // and 4 give a total of 6 and a mean of 3; a tick without any measured work counts too and
    // brings the minimum to 0.
    m_tickCount += 1;
    m_total += m_current;
    m_minimum = m_current < m_minimum ? m_current : m_minimum;
    m_maximum = m_current > m_maximum ? m_current : m_maximum;
    m_mean = m_total / static_cast<float>(m_tickCount);
    m_current = 0.0f;
}

void plCollisionProfilerRecordTimer::Exchange(plCollisionProfilerRecordTimer& other)
{
    // Swaps the whole contents while both objects keep their addresses, so references and table
    // entries stay valid. A field added to the record must be swapped here as well, or it would
    // mix the two sets of statistics.
    m_name.swap(other.m_name);
    std::swap(m_reserved, other.m_reserved);
    std::swap(m_current, other.m_current);
    std::swap(m_minimum, other.m_minimum);
    std::swap(m_maximum, other.m_maximum);
    std::swap(m_mean, other.m_mean);
    std::swap(m_total, other.m_total);
    std::swap(m_tickCount, other.m_tickCount);
}

plCollisionProfilerRecordCounter::plCollisionProfilerRecordCounter(const char* name) : m_name(name)
{
    Reset();
}

void plCollisionProfilerRecordCounter::Reset()
{
    m_current = 0;
    m_total = 0;
    m_maximum = 0;
    m_tickCount = 0;
}

void plCollisionProfilerRecordCounter::Roll()
{
    // Keeps no mean; the total and the tick count are enough to work it out.
    m_total += m_current;
    if (m_current > m_maximum)
    {
        m_maximum = m_current;
    }
    m_current = 0;
    m_tickCount += 1;
}

// Allocates new tables on each call, so a second call needs a Shutdown in between.
void plCollisionProfiler::Startup(int maxEventDescriptions)
{
    // The list and c_timerCount must agree: an entry too many does not compile, and one too few
    // leaves a null pointer that the loop below would follow.
    static plCollisionProfilerRecordTimer* const timers[c_timerCount] = {
        &s_setupTimer,          &s_sceneTestTimer,     &s_pairSetupTimer,         &s_pairEarlyOutTimer,
        &s_pairTotalTimer,      &s_pairSceneTestTimer, &s_pairGeoTestTimer,       &s_callbackTimer,
        &s_createEntityTimer,   &s_destroyEntityTimer, &s_testRayTimer,           &s_sceneIntersectionTimer,
        &s_sceneCollisionTimer, &s_sceneRayTestTimer,  &s_sceneCylinderTestTimer, &s_getHeightMapDataTimer,
        &s_tickTimer,
    };
    static plCollisionProfilerRecordCounter* const counters[c_counterCount] = {
        &s_entityCount,        &s_pairCount,          &s_pairsWithinRangeCount,     &s_pairsTestedCount,
        &s_pairsCollidedCount, &s_sceneTestCount,     &s_createdEntityCount,        &s_destroyedEntityCount,
        &s_testedRayCount,     &s_sceneTestCallCount, &s_getHeightMapDataCallCount,
    };

    s_timerCount = c_timerCount;
    s_timerArray1 = new plCollisionProfilerRecordTimer*[c_timerCount];
    s_timerArray2 = new plCollisionProfilerRecordTimer*[c_timerCount];
    for (int i = 0; i < c_timerCount; ++i)
    {
        s_timerArray1[i] = timers[i];
        // The twin carries the same name, so exchanging the contents never changes the name that a
        // record shows.
        s_timerArray2[i] = new plCollisionProfilerRecordTimer(timers[i]->m_name.c_str());
    }
    s_counterCount = c_counterCount;
    s_counterArray = new plCollisionProfilerRecordCounter*[c_counterCount];
    for (int i = 0; i < c_counterCount; ++i)
    {
        s_counterArray[i] = counters[i];
    }
    s_framesBeforeReset = c_framesBeforeReset;
    s_collisionEventDescriptionCountMax = maxEventDescriptions;
    s_collisionEventDescriptionCount = 0;
    s_collisionEventDescriptonArray = new plCollisionEventDescription[maxEventDescriptions];
    s_eventColourIntensity = 0.5f;
    s_collisionEventDescriptionGetCounter = 0;
    s_tickCount = 0;
}

void plCollisionProfiler::Shutdown()
{
    for (int i = 0; i < s_timerCount; ++i)
    {
        // Only the twins were allocated; the entries of the first timer table and of the counter
        // table are static objects and must not be deleted.
        delete s_timerArray2[i];
    }
    delete[] s_counterArray;
    delete[] s_timerArray1;
    delete[] s_timerArray2;
    delete[] s_collisionEventDescriptonArray;
    s_counterArray = nullptr;
    s_timerArray1 = nullptr;
    s_timerArray2 = nullptr;
    s_collisionEventDescriptonArray = nullptr;
    // Zero counts keep a later tick from reaching into the freed tables. Calling Shutdown twice
    // does no harm either, as deleting null does nothing.
    s_timerCount = 0;
    s_counterCount = 0;
}

void plCollisionProfiler::StartOfTick()
{
    for (int i = 0; i < s_counterCount; ++i)
    {
        s_counterArray[i]->Roll();
    }
    for (int i = 0; i < s_timerCount; ++i)
    {
        // Both twins are rolled before the exchange: the static record holds the time spent since
        // the last EndOfTick, its twin the time of the previous tick. Exchanging first would not
        // mix them up, but rolling only one would leave the tick counts uneven.
        s_timerArray1[i]->Roll();
        s_timerArray2[i]->Roll();
        s_timerArray1[i]->Exchange(*s_timerArray2[i]);
    }
    s_tickCount += 1;
    // The count reaches 241 before it exceeds 240. The current values were just cleared by Roll,
    // so the reset drops statistics but no time still being gathered.
    if (s_tickCount > s_framesBeforeReset)
    {
        for (int i = 0; i < s_counterCount; ++i)
        {
            s_counterArray[i]->Reset();
        }
        for (int i = 0; i < s_timerCount; ++i)
        {
            s_timerArray1[i]->Reset();
            s_timerArray2[i]->Reset();
        }
        s_tickCount = 0;
    }
}

void plCollisionProfiler::EndOfTick()
{
    for (int i = 0; i < s_timerCount; ++i)
    {
        // Undoes the exchange of StartOfTick, so that work from here on counts as outside the
        // tick.
        s_timerArray1[i]->Exchange(*s_timerArray2[i]);
    }
    // The next event recorded will again be the darker one, which marks where a new tick's events
    // begin.
    s_eventColourIntensity = 0.5f;
    s_collisionEventDescriptionGetCounter = s_collisionEventDescriptionCount;
}

void plCollisionProfiler::NotifyCollisionEvent(const kswString* first, const kswString* second)
{
    // The slot is written before the index moves on, so the index must be within the ring on
    // entry. The names must outlive the entry, which stays until the ring comes round to it.
    plCollisionEventDescription& description =
        s_collisionEventDescriptonArray[s_collisionEventDescriptionCount];
    description.m_firstName = first;
    description.m_secondName = second;
    // Equal red, green and blue make a grey: 0.5 for the first event after the end of a tick, 0.9
    // for those that follow.
    description.m_colour = {1.0f, s_eventColourIntensity, s_eventColourIntensity, s_eventColourIntensity};
    if (s_eventColourIntensity < 0.9f)
    {
        s_eventColourIntensity = 0.9f;
    }
    s_collisionEventDescriptionCount += 1;
    // With room for 4 events the index runs 0, 1, 2, 3 and then 0 again.
    if (s_collisionEventDescriptionCount >= s_collisionEventDescriptionCountMax)
    {
        s_collisionEventDescriptionCount = 0;
    }
}

plCollisionProfilerScopedTimer::plCollisionProfilerScopedTimer(plCollisionProfilerRecordTimer& timer)
    : m_timer(timer), m_start(PS2ReadTimer())
{
}

plCollisionProfilerScopedTimer::~plCollisionProfilerScopedTimer()
{
    // The time is added on destruction, to whatever contents the record holds at that moment. A
    // scope that spans EndOfTick is thus counted wholly as work outside the tick. Several scopes
    // on one timer add up.
    m_timer.m_current += TicksToSeconds(PS2ReadTimer() - m_start);
}
