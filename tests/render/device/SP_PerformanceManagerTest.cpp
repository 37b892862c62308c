/*
 * Checks the static tables of spPerformanceManager and spResourceManager: default values, names by
 * index, and what indices outside the tables return. Both managers hold process-wide state, so the
 * tests call Startup first and put back what later tests rely on. The resource test also follows a
 * count through sampling periods, where the running value moves to the previous one and starts
 * again at zero.
 */
#include "render/device/SP_PerformanceManager.h"
#include "render/device/SP_ResourceManager.h"

#include "support/KSW_Time.h"
#include "support/KSW_Trace.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

TEST(spPerformanceManagerTest, StartupSetsTheTwentySwitchesCountersAndTargets)
{
    // Sets values that differ from the defaults, so the checks below pass only if Startup really
    // writes them: a switch normally on is turned off, one normally off is turned on, and a
    // counter and a target are changed.
    spPerformanceManager::SetSwitch(spPerformanceSwitch_SceneDisplayRender, false);
    spPerformanceManager::SetSwitch(spPerformanceSwitch_WireframeBoundingVolume, true);
    spPerformanceManager::SetCounter(0, 5.0f);
    spPerformanceManager::SetTarget(0, 60.0f);
    spPerformanceManager::Startup();

    // The position in this array is the switch index, so the order must match the switch
    // enumeration.
    const char* const names[20] = {"SceneDisplayRender",
                                   "DisplayListRender",
                                   "SceneNodeClippedRender",
                                   "SceneNodeUnclippedRender",
                                   "TriangleClippedRender",
                                   "TriangleUnclippedRender",
                                   "OptimisedUnclippedPipeline",
                                   "VertexPipelineExecute",
                                   "PushBufferExecute",
                                   "WaitForVerticalBlank",
                                   "TextureTransfer",
                                   "TextureGroupTransfer",
                                   "TextureRender",
                                   "StaticSceneNodeGroupEnable",
                                   "TimingTextRender",
                                   "TimingGraphRender",
                                   "WireframeSceneNodeAxes",
                                   "WireframeSceneNodeTree",
                                   "WireframeBoundingVolume",
                                   "WireframeBoundingVolumeTree"};
    for (int i = 0; i < spPerformanceSwitch_Count; ++i)
    {
        // Five switches start off: the timing text at 14 and the four wireframe ones at 16 to 19.
        // The timing graph at 15 lies between them and starts on.
        bool off = i == 14 || (i >= 16 && i <= 19);
        EXPECT_EQ(spPerformanceManager::GetSwitch(i), !off) << i;
        EXPECT_STREQ(spPerformanceManager::GetSwitchName(i), names[i]);
    }
    // Index 20 is one past the last switch. It gives a placeholder name and reads as off, so
    // callers get a usable string and no access outside the table.
    EXPECT_STREQ(spPerformanceManager::GetSwitchName(20), "<unknown>");
    EXPECT_FALSE(spPerformanceManager::GetSwitch(20));
    for (int i = 0; i < spPerformanceManager::c_counterCount; ++i)
        EXPECT_EQ(spPerformanceManager::GetCounter(i), 0.0f);
    // The 60 set above is replaced by the default of 30, and the other target starts at zero.
    EXPECT_EQ(spPerformanceManager::GetTarget(0), 30.0f);
    EXPECT_EQ(spPerformanceManager::GetTarget(1), 0.0f);
    EXPECT_EQ(spPerformanceManager::GetProcessorCounter(), 1);
    EXPECT_EQ(spPerformanceManager::GetProfiler().GetTaskCount(), 3);
    EXPECT_NE(spPerformanceManager::GetCounterFunction(), nullptr);

    spPerformanceManager::SetSwitch(spPerformanceSwitch_TextureRender, false);
    EXPECT_FALSE(spPerformanceManager::GetSwitch(spPerformanceSwitch_TextureRender));
    spPerformanceManager::Shutdown();
    // Shutdown leaves the switches as they are: this one is on by default and was turned off
    // before the call, so still reading false shows that nothing was reset.
    EXPECT_FALSE(spPerformanceManager::GetSwitch(spPerformanceSwitch_TextureRender));
    // Puts the defaults back for tests that run later in the same process.
    spPerformanceManager::Startup();
}

TEST(spPerformanceManagerTest, ModeIsTheSupportLibrarys)
{
    // The mode belongs to the support library and is shared by the process, so it is saved here
    // and restored at the end.
    kswPerformanceMode old = kswPerformanceManagerGetMode();
    kswPerformanceManagerSetMode(kswPerformanceMode_NonRealTime);
    // The value follows the library's setting straight away, with 1 for non-real-time and 0 for
    // real-time, so the manager needs no update call in between.
    EXPECT_EQ(spPerformanceManager::GetMode(), 1);
    kswPerformanceManagerSetMode(kswPerformanceMode_RealTime);
    EXPECT_EQ(spPerformanceManager::GetMode(), 0);
    kswPerformanceManagerSetMode(old);
}

TEST(spResourceManagerTest, NamesAndSamplingPeriods)
{
    spResourceManager::Startup();
    EXPECT_STREQ(spResourceManager::GetResourceName(0), "Vertex");
    EXPECT_STREQ(spResourceManager::GetResourceName(17), "SceneNode");
    EXPECT_STREQ(spResourceManager::GetResourceName(28), "SceneStreamConnection");
    // Resource names run from 0 to 28, so 29 is the first index that gets the placeholder.
    EXPECT_STREQ(spResourceManager::GetResourceName(29), "<unknown>");
    EXPECT_STREQ(spResourceManager::GetCounterName(0), "Memory");
    // Counter 1 lies inside the table but has no name, so the placeholder does not by itself mean
    // that an index is out of range.
    EXPECT_STREQ(spResourceManager::GetCounterName(1), "<unknown>");
    EXPECT_STREQ(spResourceManager::GetCounterName(6), "Serialise");

    spResourceManager::AddToResourceCount(spResourceType_Texture, spResourceCounter_Render, 4);
    // Starting a period moves the running count to m_previous and clears it, so the 4 added above
    // turns up there with m_current at 0. Other code reads complete figures from m_previous while
    // counting goes on.
    spResourceManager::BeginSamplingPeriod(spResourceCounter_Render);
    spResourceStatus status =
        spResourceManager::GetResourceStatus(spResourceType_Texture, spResourceCounter_Render);
    EXPECT_EQ(status.m_current, 0);
    EXPECT_EQ(status.m_previous, 4);
    // Twice without counting: previous is 0.
    spResourceManager::BeginSamplingPeriod(spResourceCounter_Render);
    // The second start moves a running count of 0 over the 4. The old value is not passed on to
    // m_third, which stays 0 as well.
    status = spResourceManager::GetResourceStatus(spResourceType_Texture, spResourceCounter_Render);
    EXPECT_EQ(status.m_previous, 0);
    EXPECT_EQ(status.m_third, 0);
    // Outside the table: a zero entry, nothing written.
    spResourceManager::AddToResourceCount(29, 0, 1);
    EXPECT_EQ(spResourceManager::GetResourceStatus(29, 0).m_current, 0);
    EXPECT_EQ(spResourceManager::GetResourceStatus(0, 7).m_current, 0);
}

} // namespace
