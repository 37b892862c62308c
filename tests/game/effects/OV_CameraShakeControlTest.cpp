// The camera shake's start: the table it keeps of what it is given, and its end.

#include "game/effects/OV_CameraShakeControl.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ovCameraShakeControlTest, BeginKeepsAtMostThirtyTwoValuesAndTheTraits)
{
    std::vector<float> values(40);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(i);
    const struct
    {
        const float* values;
        int32_t count;
        int32_t kept;
    } cases[] = {{values.data(), 15, 15},
                 {values.data(), 32, 32},
                 {values.data(), 40, 32},
                 {values.data(), -1, 0},
                 {nullptr, 5, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        ovCameraShakeControl shake;
        EXPECT_EQ(shake.GetValueCount(), -1);
        shake.Begin(9.0f, c.values, c.count, g_ovCameraShakeControlTraits_Default);
        EXPECT_TRUE(shake.IsActive());
        EXPECT_EQ(shake.GetValueCount(), c.kept);
        if (c.kept > 0)
        {
            EXPECT_EQ(shake.GetValue(c.kept - 1), static_cast<float>(c.kept - 1));
        }
        EXPECT_FLOAT_EQ(shake.GetTotalTime(), 9.0f);
        EXPECT_FLOAT_EQ(shake.GetTraits().m_frameCombineScale, 0.6f);
        shake.Update();
        EXPECT_FALSE(shake.IsActive());
    }
}
