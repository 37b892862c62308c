#include "shell/IL_Peripheral.h"

#include "tests/shell/IL_TestInputs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class ilPeripheralTest : public testing::Test
{
protected:
    // Spare is left out of the configuration to show an unbound button, and Missing is configured
    // without existing to show that such names are skipped. The fixture keeps plain pointers to
    // the inputs and never frees them.
    ilPeripheralTest() : m_pad(ilPeripheralType_DualShock, "pad")
    {
        m_cross = m_pad.AddTestButton("Cross");
        m_circle = m_pad.AddTestButton("Circle");
        m_spare = m_pad.AddTestButton("Spare");
        m_stick = m_pad.AddTestAxis("Left X", 0, 255);
        m_stick->SetRange(-1.0f, 1.0f);
        m_config.SetButtonFlag("Cross", 1u << 21);
        m_config.SetButtonFlag("Circle", 1u << 19);
        m_config.SetButtonFlag("Missing", 1u << 3);
        m_config.SetAxisFlag("Left X", 1u << 14);
        m_config.SetAxisFlag("Missing", 1u << 15);
    }

    ilTest::Peripheral m_pad;
    ilTest::Button* m_cross;
    ilTest::Button* m_circle;
    ilTest::Button* m_spare;
    ilTest::Axis* m_stick;
    ilPeripheralConfig m_config{ilPeripheralType_DualShock};
};

TEST_F(ilPeripheralTest, EdgesFollowTheUpdates)
{
    ASSERT_TRUE(m_pad.Configure(&m_config, false));
    EXPECT_TRUE(m_pad.IsConfigured());
    const uint32_t cross = 1u << 21;
    const uint32_t circle = 1u << 19;

    // Held since before the first update: down once, then only current.
    m_cross->m_down = true;
    // Nothing was held before the first update, so a button already down counts as newly pressed.
    m_pad.Update(false);
    EXPECT_EQ(m_pad.ButtonCurrent(), cross);
    EXPECT_EQ(m_pad.ButtonDown(), cross);
    EXPECT_EQ(m_pad.ButtonUp(), 0u);
    m_pad.Update(false);
    EXPECT_EQ(m_pad.ButtonCurrent(), cross);
    EXPECT_EQ(m_pad.ButtonDown(), 0u);

    m_cross->m_down = false;
    m_circle->m_down = true;
    // A release and a press fall into the same update, and each must show up in its own mask.
    m_pad.Update(false);
    EXPECT_EQ(m_pad.ButtonDown(), circle);
    EXPECT_EQ(m_pad.ButtonUp(), cross);
    EXPECT_EQ(m_pad.ButtonDown() & m_pad.ButtonUp(), 0u);

    // A press and release between two updates is not seen; an unbound button sets nothing.
    m_circle->m_down = false;
    m_spare->m_down = true;
    m_pad.Update(false);
    m_pad.Update(false);
    EXPECT_EQ(m_pad.ButtonCurrent(), 0u);
    EXPECT_EQ(m_pad.ButtonDown(), 0u);
}

TEST_F(ilPeripheralTest, SharedMasksAndTracking)
{
    ilPeripheralConfig shared(ilPeripheralType_DualShock);
    shared.SetButtonFlag("Cross", 4);
    shared.SetButtonFlag("Spare", 4);
    m_pad.Configure(&shared, false);
    m_spare->m_down = true;
    m_pad.Update(false);
    // Either button alone is enough to set a shared mask.
    EXPECT_EQ(m_pad.ButtonCurrent(), 4u);
    EXPECT_EQ(m_pad.LastNewButton(), nullptr);

    // Tracking sees every button down, bound or not; the last in list order wins.
    m_cross->m_down = true;
    m_pad.Update(true);
    EXPECT_EQ(m_pad.LastNewButton(), m_spare);
    m_spare->m_down = false;
    // Cross was already held in the update before, so tracking goes by what is down and not by new
    // presses.
    m_pad.Update(true);
    EXPECT_EQ(m_pad.LastNewButton(), m_cross);
    m_pad.Update(false);
    EXPECT_EQ(m_pad.LastNewButton(), nullptr);
}

TEST_F(ilPeripheralTest, ConfigureBindsReplacesAndRefusesOtherTypes)
{
    ilPeripheralConfig other(ilPeripheralType_Joystick);
    other.SetButtonFlag("Cross", 1);
    EXPECT_FALSE(m_pad.Configure(&other, false));
    EXPECT_FALSE(m_pad.IsConfigured());
    // A refused configuration must leave the inputs untouched.
    EXPECT_EQ(m_cross->Mask(), 0u);

    ASSERT_TRUE(m_pad.Configure(&m_config, false));
    EXPECT_EQ(m_cross->Mask(), 1u << 21);
    EXPECT_EQ(m_spare->Mask(), 0u);

    // Keeping existing bindings adds; otherwise buttons and axes the new one does not name are unbound.
    ilPeripheralConfig second(ilPeripheralType_DualShock);
    second.SetButtonFlag("Spare", 8);
    ASSERT_TRUE(m_pad.Configure(&second, true));
    EXPECT_EQ(m_cross->Mask(), 1u << 21);
    EXPECT_EQ(m_spare->Mask(), 8u);
    // The second configuration names no axis, so reading 1.0 here proves that the earlier binding
    // was kept.
    m_stick->m_raw = 255;
    EXPECT_FLOAT_EQ(m_pad.AxisValue(1u << 14), 1.0f);
    ASSERT_TRUE(m_pad.Configure(&second, false));
    EXPECT_EQ(m_cross->Mask(), 0u);
    EXPECT_EQ(m_spare->Mask(), 8u);
    EXPECT_EQ(m_pad.AxisValue(1u << 14), 0.0f);
}

TEST_F(ilPeripheralTest, AxisValueNeedsTheExactMask)
{
    m_pad.Configure(&m_config, false);
    // The stick is pushed to its end so that a found axis gives -1 and cannot be confused with the
    // 0 returned when no axis matches.
    m_stick->m_raw = 0;
    EXPECT_FLOAT_EQ(m_pad.AxisValue(1u << 14), -1.0f);
    EXPECT_EQ(m_pad.AxisValue((1u << 14) | (1u << 15)), 0.0f);
    EXPECT_EQ(m_pad.AxisValue(1u << 15), 0.0f) << "an axis the peripheral lacks";
    EXPECT_EQ(m_pad.AxisValue(0), 0.0f);
}

TEST(ilAxisInputTest, SetRangeMapsTheRawEnds)
{
    ilTest::Axis axis("a", 0, 255);
    axis.SetRange(-1.0f, 1.0f);
    // Raw 128 gives -1 + 128 * 2 / 255 = 1/255: with 256 raw values, none falls exactly on zero.
    const struct
    {
        int32_t raw;
        float value;
    } cases[] = {{0, -1.0f}, {255, 1.0f}, {128, 1.0f / 255.0f}};
    for (const auto& c : cases)
    {
        axis.m_raw = c.raw;
        EXPECT_NEAR(axis.Value(), c.value, 1e-6f) << c.raw;
    }
    // The raw range may start below zero and the target range need not be centred on it.
    ilTest::Axis pedal("p", -255, 255);
    pedal.SetRange(0.0f, 1.0f);
    pedal.m_raw = -255;
    EXPECT_FLOAT_EQ(pedal.Value(), 0.0f);
    pedal.m_raw = 255;
    EXPECT_FLOAT_EQ(pedal.Value(), 1.0f);
    EXPECT_EQ(pedal.UncalibratedRawValue(), 255);
}

TEST(ilAxisWithDeadZoneInputTest, LearnsAnOffCentreRest)
{
    // Raw -10..10 onto -1..1: raw 1 reads 0.1.
    ilTest::DeadZoneAxis axis("a", -10, 10);
    axis.SetRangeWithDeadZone(-1.0f, 1.0f, 0.3f);
    // The reading of 0.1 is taken as the rest position, so it gives 0 and becomes the centre. The
    // ends still reach 1 and -1 below.
    axis.m_raw = 1;
    EXPECT_FLOAT_EQ(axis.Value(), 0.0f);
    EXPECT_FLOAT_EQ(axis.Value(), 0.0f);
    axis.m_raw = 10;
    EXPECT_FLOAT_EQ(axis.Value(), 1.0f);
    axis.m_raw = -10;
    EXPECT_FLOAT_EQ(axis.Value(), -1.0f);
    // Halfway between the learnt centre and the top.
    axis.m_raw = 1;
    // Reading the value is what feeds the history, so these two calls are made for their effect
    // and their results dropped.
    axis.Value();
    axis.Value();
    axis.m_raw = 5;
    EXPECT_NEAR(axis.Value(), 0.4f / 0.9f, 1e-6f);
}

TEST(ilAxisWithDeadZoneInputTest, AWobbleInsideTheDeadZoneIsRescaled)
{
    ilTest::DeadZoneAxis axis("a", -10, 10);
    axis.SetRangeWithDeadZone(-1.0f, 1.0f, 0.3f);
    axis.m_raw = 1; // last 0.0, before-last 0.0: resting
    EXPECT_FLOAT_EQ(axis.Value(), 0.0f);
    axis.m_raw = 2; // 0.2 after 0.1 and 0.0: three different readings
    // Above the learnt centre of 0.1 the span is 1 - 0.1 = 0.9, and the reading lies 0.1 into it.
    EXPECT_NEAR(axis.Value(), 0.1f / 0.9f, 1e-6f);
    axis.m_raw = -1; // -0.1 after 0.2 and 0.1
    // Below the centre the span is 0.1 + 1 = 1.1, and the reading lies 0.2 into it, giving about
    // -0.18.
    EXPECT_NEAR(axis.Value(), -1.0f * (0.1f + 0.1f) / 1.1f, 1e-6f);
}

TEST(ilAxisWithDeadZoneInputTest, ACentreAtTheMinimumDoesNotDivideByZero)
{
    // Range 0..1: a rest at raw 0 puts the centre on the minimum, leaving no span below it.
    ilTest::DeadZoneAxis axis("a", 0, 10);
    axis.SetRangeWithDeadZone(0.0f, 1.0f, 0.3f);
    // The order matters. The first 0 counts as resting and gives 0.5, the middle of the range. Raw
    // 5 lies outside the dead zone and scales from the centre at 0 to 0.5. Raw 2 and the last 0
    // each differ from the two readings before them, so they are scaled too, and 0 now gives 0.0.
    const struct
    {
        int32_t raw;
        float value;
    } readings[] = {{0, 0.5f}, {5, 0.5f}, {2, 0.2f}, {0, 0.0f}};
    for (const auto& r : readings)
    {
        axis.m_raw = r.raw;
        EXPECT_NEAR(axis.Value(), r.value, 1e-6f) << r.raw;
    }
}

} // namespace
