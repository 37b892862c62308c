// Test entry: tests run on the virtual clock unless a test says otherwise.
#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Settings.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    hostSettings settings = hostSettings::FromEnvironment();
    settings.clock = hostClockKind::Virtual;
    hostSettings::Set(settings);
    hostClock::Reset(hostClockKind::Virtual);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    return RUN_ALL_TESTS();
}
