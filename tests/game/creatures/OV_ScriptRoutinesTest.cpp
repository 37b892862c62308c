// The shared creature routines: wrapping angles.

#include "game/creatures/OV_ScriptRoutines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

constexpr float c_pi = 3.14159265358979f;

} // namespace

TEST(ovScriptRoutinesTest, ClampDegreesWrapsRadiansIntoOneTurnAroundZero)
{
    struct Case
    {
        float angle;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 0.0f},
        {1.0f, 1.0f},
        {c_pi, -c_pi},
        {-c_pi, -c_pi},
        {3.0f * c_pi + 0.5f, -c_pi + 0.5f},
        {7.0f, 7.0f - 2.0f * c_pi},
        {-7.0f, -7.0f + 2.0f * c_pi},
    };
    for (const Case& c : cases)
    {
        float angle = c.angle;
        ovScriptRoutines::ClampDegrees(angle);
        EXPECT_NEAR(angle, c.expected, 1e-5f) << c.angle;
    }
    // Huge angles end in range; non-finite ones are left as they are.
    float huge = 1.0e30f;
    ovScriptRoutines::ClampDegrees(huge);
    EXPECT_GE(huge, -c_pi);
    EXPECT_LT(huge, c_pi);
    float nan = std::numeric_limits<float>::quiet_NaN();
    ovScriptRoutines::ClampDegrees(nan);
    EXPECT_TRUE(std::isnan(nan));
    float infinity = std::numeric_limits<float>::infinity();
    ovScriptRoutines::ClampDegrees(infinity);
    EXPECT_TRUE(std::isinf(infinity));
}
