// A device whose vertical blank stops coming: the frame wait ends in one fatal error, and the
// fatal-error screen draws without waiting for the blank again.

#include "tests/render/extras/SP_PS2DrawingTestDevice.h"

#include "support/KSW_Fatal.h"

#include "platform/host/HOST_Clock.h"
#include "platform/lib/EE_Kernel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{

class spPS2VerticalBlankLossTest : public spTest::PS2DrawingFixture
{
};

} // namespace

TEST_F(spPS2VerticalBlankLossTest, ALostBlankIsOneFatalErrorAndTheScreenDoesNotWaitForItAgain)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            hrTest::FatalToStderr();
            spPS2InstallFatalErrorScreen();
            StartWithFormat(3);
            m_device->BeginFrame();
            m_device->EndFrame();
            DisableIntc(INTC_VBLANK_S);
            m_device->BeginFrame();
        },
        testing::ExitedWithCode(1),
        testing::AllOf(testing::HasSubstr("BeginFrame() -- no vertical blank for two seconds"),
                       testing::Not(testing::HasSubstr("already handling another fatal error"))));
}

TEST_F(spPS2VerticalBlankLossTest, AWaitThatRanLongIsNoLossWhenABlankCameInIt)
{
    StartWithFormat(3);
    m_device->BeginFrame();
    m_device->EndFrame();
    // A slow host: writing one displayed frame takes three seconds, in which more blanks come. The
    // flag is the observer's (it takes no capture), set again on every run of the test.
    static bool s_slow;
    s_slow = true;
    gsSetFrameObserver(
        [](const gsPicture&, uint64_t, void*)
        {
            if (!s_slow)
                return;
            s_slow = false;
            hostClock::Advance(3 * ee::c_cpuCyclesPerSecond);
        },
        nullptr);
    const uint32_t before = g_displayRefreshCount;
    m_device->BeginFrame();
    gsSetFrameObserver(nullptr, nullptr);
    EXPECT_FALSE(s_slow);
    EXPECT_GT(g_displayRefreshCount, before + 100);
    EXPECT_FALSE(g_ps2VerticalBlankLost);
    m_device->EndFrame();
    StopDevice();
}
