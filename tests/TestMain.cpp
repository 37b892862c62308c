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
    // Death tests fork without starting the program again; a test whose statement needs other threads
    // sets the threadsafe style itself.
    ::testing::FLAGS_gtest_death_test_style = "fast";
    return RUN_ALL_TESTS();
}
