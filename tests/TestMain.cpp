// Test entry: tests run on the virtual clock unless a test says otherwise.
#include "platform/EE_Clock.h"
#include "platform/HOST_Settings.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    host::Settings settings = host::Settings::FromEnvironment();
    settings.clock = host::ClockKind::Virtual;
    host::Settings::Set(settings);
    host::Clock::Reset(host::ClockKind::Virtual);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    return RUN_ALL_TESTS();
}
