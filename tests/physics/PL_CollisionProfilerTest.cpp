/*
 * Feeds the profiler known values, ticks it by hand and compares the statistics it keeps. What a
 * record holds in m_current is rolled into its total, maximum and tick count as ticks pass.
 * StartOfTick and EndOfTick must alternate, because the timers swap between one set of statistics
 * for inside the tick and another for outside. The records are static, so SetUp first drives the
 * profiler through a reset. Collision events go to a separate ring whose length is given to
 * Startup.
 */
#include "physics/PL_CollisionProfiler.h"

#include <gtest/gtest.h>

namespace
{

class plCollisionProfilerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plCollisionProfiler::Startup(8);
        // Start from initial values whatever earlier tests measured.
        for (int i = 0; i <= plCollisionProfiler::c_framesBeforeReset; ++i)
        {
            // The loop bound is inclusive because the reset comes with the StartOfTick after the
            // last full frame.
            plCollisionProfiler::StartOfTick();
            plCollisionProfiler::EndOfTick();
        }
        EXPECT_EQ(plCollisionProfiler::s_tickCount, 0);
    }
    void TearDown() override { plCollisionProfiler::Shutdown(); }

    static void Tick()
    {
        plCollisionProfiler::StartOfTick();
        plCollisionProfiler::EndOfTick();
    }
};

} // namespace

TEST_F(plCollisionProfilerTest, RecordsInTableOrderWithTheirNames)
{
    ASSERT_EQ(plCollisionProfiler::s_timerCount, 17);
    ASSERT_EQ(plCollisionProfiler::s_counterCount, 11);
    EXPECT_EQ(plCollisionProfiler::s_timerArray1[0], &plCollisionProfiler::s_setupTimer);
    EXPECT_EQ(plCollisionProfiler::s_timerArray1[16], &plCollisionProfiler::s_tickTimer);
    EXPECT_EQ(plCollisionProfiler::s_counterArray[10], &plCollisionProfiler::s_getHeightMapDataCallCount);
    EXPECT_EQ(plCollisionProfiler::s_tickTimer.m_name, "Tick");
    EXPECT_EQ(plCollisionProfiler::s_getHeightMapDataCallCount.m_name, "GetHeightMapDataCalls");
    // The second array repeats the names in the same order for the other set of timers.
    EXPECT_EQ(plCollisionProfiler::s_timerArray2[16]->m_name, "Tick");
    // The two "SceneTest" timers are distinct records.
    EXPECT_EQ(plCollisionProfiler::s_sceneTestTimer.m_name, plCollisionProfiler::s_pairSceneTestTimer.m_name);
    // An equal name must not mean a shared record. The value is set outside a tick, so its total
    // is visible again once EndOfTick has swapped the sets back.
    plCollisionProfiler::s_sceneTestTimer.m_current = 2.0f;
    Tick();
    EXPECT_EQ(plCollisionProfiler::s_sceneTestTimer.m_total, 2.0f);
    EXPECT_EQ(plCollisionProfiler::s_pairSceneTestTimer.m_total, 0.0f);
}

TEST_F(plCollisionProfilerTest, CountersRollEveryTick)
{
    plCollisionProfilerRecordCounter& counter = plCollisionProfiler::s_pairCount;
    counter.m_current = 5;
    Tick();
    counter.m_current = 3;
    Tick();
    // 5 + 3 = 8. Rolling also clears m_current, so the 5 is not counted twice.
    EXPECT_EQ(counter.m_total, 8);
    EXPECT_EQ(counter.m_maximum, 5);
    EXPECT_EQ(counter.m_tickCount, 2);
    EXPECT_EQ(counter.m_current, 0);
}

TEST_F(plCollisionProfilerTest, TimersKeepSeparateStatisticsInsideAndOutsideTheTick)
{
    plCollisionProfilerRecordTimer& timer = plCollisionProfiler::s_testRayTimer;
    // Measured outside a tick.
    timer.m_current = 0.5f;
    plCollisionProfiler::StartOfTick();
    // Inside: the other set is in the record.
    EXPECT_EQ(timer.m_current, 0.0f);
    EXPECT_EQ(timer.m_total, 0.0f);
    timer.m_current = 0.25f;
    plCollisionProfiler::EndOfTick();
    // The outside set is back, without the 0.25 measured inside.
    EXPECT_EQ(timer.m_total, 0.5f);
    EXPECT_EQ(timer.m_maximum, 0.5f);
    EXPECT_EQ(timer.m_tickCount, 1);

    // A tick that measures nothing rolls a 0: the minimum falls to 0 and the mean halves.
    plCollisionProfiler::StartOfTick();
    EXPECT_EQ(timer.m_total, 0.25f);
    EXPECT_EQ(timer.m_maximum, 0.25f);
    // Two, although this case has ended just one tick: the last tick of SetUp began with the reset
    // and then rolled a 0 into the inside set.
    EXPECT_EQ(timer.m_tickCount, 2);
    plCollisionProfiler::EndOfTick();
    EXPECT_EQ(timer.m_minimum, 0.0f);
    // 0.5 over two ticks.
    EXPECT_EQ(timer.m_mean, 0.25f);
    EXPECT_EQ(timer.m_tickCount, 2);
}

TEST_F(plCollisionProfilerTest, EverythingResetsOnThe241stTick)
{
    plCollisionProfiler::s_entityCount.m_current = 4;
    plCollisionProfiler::s_callbackTimer.m_current = 1.0f;
    for (int i = 0; i < 240; ++i)
    {
        Tick();
    }
    EXPECT_EQ(plCollisionProfiler::s_tickCount, 240);
    // The first tick rolled the 4 and the other 239 rolled 0, so the total stands while the tick
    // count grows.
    EXPECT_EQ(plCollisionProfiler::s_entityCount.m_total, 4);
    EXPECT_EQ(plCollisionProfiler::s_entityCount.m_tickCount, 240);
    EXPECT_EQ(plCollisionProfiler::s_callbackTimer.m_maximum, 1.0f);

    // The tick is left open so that the checks see the records right after the reset, before
    // EndOfTick rolls into the timers again.
    plCollisionProfiler::StartOfTick();
    EXPECT_EQ(plCollisionProfiler::s_tickCount, 0);
    for (plCollisionProfilerRecordCounter* counter :
         {&plCollisionProfiler::s_entityCount, plCollisionProfiler::s_counterArray[5]})
    {
        EXPECT_EQ(counter->m_total, 0);
        EXPECT_EQ(counter->m_tickCount, 0);
    }
    for (plCollisionProfilerRecordTimer* timer :
         {&plCollisionProfiler::s_callbackTimer, plCollisionProfiler::s_timerArray2[7]})
    {
        EXPECT_EQ(timer->m_maximum, 0.0f);
        // A huge starting minimum lets the first value rolled replace it.
        EXPECT_EQ(timer->m_minimum, 3.4028235e37f);
        EXPECT_EQ(timer->m_tickCount, 0);
        EXPECT_EQ(timer->m_mean, 0.0f);
    }
    // Closes the open tick, so that the sets are swapped back before TearDown.
    plCollisionProfiler::EndOfTick();
}

TEST_F(plCollisionProfilerTest, EventRingWrapsAndBrightensAfterTheFirstEventOfATick)
{
    const kswString first("first");
    // The ring stores the pointer itself, so the string has to outlive the checks.
    plCollisionProfiler::NotifyCollisionEvent(&first, nullptr);
    plCollisionProfiler::NotifyCollisionEvent(nullptr, nullptr);
    plCollisionProfiler::NotifyCollisionEvent(nullptr, nullptr);
    const plCollisionEventDescription* ring = plCollisionProfiler::s_collisionEventDescriptonArray;
    EXPECT_EQ(ring[0].m_firstName, &first);
    // The first event of a tick gets 0.5 and the following ones 0.9.
    EXPECT_EQ(ring[0].m_colour.m_red, 0.5f);
    EXPECT_EQ(ring[0].m_colour.m_alpha, 1.0f);
    EXPECT_EQ(ring[1].m_colour.m_green, 0.9f);
    EXPECT_EQ(ring[2].m_colour.m_blue, 0.9f);
    EXPECT_EQ(ring[3].m_colour.m_red, 1.0f); // untouched: white
    Tick();
    EXPECT_EQ(plCollisionProfiler::s_collisionEventDescriptionGetCounter, 3);

    // Five of these fill slots 3 to 7 and the sixth wraps round to slot 0.
    for (int i = 0; i < 6; ++i)
    {
        plCollisionProfiler::NotifyCollisionEvent(nullptr, nullptr);
    }
    // The ninth event overwrote the first.
    EXPECT_EQ(ring[0].m_firstName, nullptr);
    EXPECT_EQ(ring[3].m_colour.m_red, 0.5f);
    // The write position wraps too: nine events in a ring of 8 leave it at 1.
    EXPECT_EQ(plCollisionProfiler::s_collisionEventDescriptionCount, 1);
    Tick();
    EXPECT_EQ(plCollisionProfiler::s_collisionEventDescriptionGetCounter, 1);
}
