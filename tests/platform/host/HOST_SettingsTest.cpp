#include "platform/host/HOST_Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace
{

TEST(hostSettingsTest, GsThreadsDefaultToTheCoresAtMostEightAndTakeOneToSixtyFour)
{
    const uint32_t cores = static_cast<uint32_t>(std::clamp<long>(sysconf(_SC_NPROCESSORS_ONLN), 1, 8));
    struct Case
    {
        const char* value; // null: unset
        uint32_t threads;
    };
    const Case cases[] = {
        {nullptr, cores}, {"1", 1},      {"3", 3},        {"64", 64},
        {"0", cores},     {"65", cores}, {"four", cores}, {"", cores},
    };
    for (const Case& c : cases)
    {
        if (c.value == nullptr)
            unsetenv("ORV_GS_THREADS");
        else
            setenv("ORV_GS_THREADS", c.value, 1);
        EXPECT_EQ(hostSettings::FromEnvironment().gsThreads, c.threads)
            << (c.value != nullptr ? c.value : "unset");
    }
    unsetenv("ORV_GS_THREADS");
}

} // namespace
