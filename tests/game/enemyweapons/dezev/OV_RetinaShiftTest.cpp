// The retina shift through a recording device: nothing on its first render, one quad per strip on its
// second, seven records kept; a still camera and object give a cross at the object; a camera moved
// between renders drags the stored after-image with it; seeds drawn r3, r2, r1; depth writes off while
// drawing.
#include "tests/game/enemyweapons/dezev/OV_DezevDrawingFixture.h"

#include "game/enemyweapons/dezev/OV_RetinaShift.h"

#include <gtest/gtest.h>

namespace retinaShiftTest
{

class ovRetinaShiftTest : public ovTest::DezevDrawingFixture
{
protected:
    void Expect(const mlVector3D& actual, const mlVector3D& expected) const
    {
        EXPECT_NEAR(actual.x, expected.x, 2e-3f);
        EXPECT_NEAR(actual.y, expected.y, 2e-3f);
        EXPECT_NEAR(actual.z, expected.z, 2e-3f);
    }

    ovRetinaShift m_shift;
};

TEST_F(ovRetinaShiftTest, DrawsFromItsSecondRenderKeepingSevenRecords)
{
    m_shift.Begin(mlVector3D(0.0f, 1.0f, 0.0f), 0.5f, 0x1FFFCCCCu, nullptr);
    EXPECT_TRUE(Drawn([&] { m_shift.Render(); }).empty());
    const auto second = Drawn([&] { m_shift.Render(); });
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].size(), 4u);
    EXPECT_EQ(second[1].size(), 4u);
    EXPECT_EQ(second[0][0].colour, 0x1FFFCCCCu);
    EXPECT_FLOAT_EQ(second[0][2].v, 1.0f / 6.0f);
    for (int i = 0; i < 8; ++i)
        (void)Drawn([&] { m_shift.Render(); });
    const auto full = Drawn([&] { m_shift.Render(); });
    ASSERT_EQ(full.size(), 2u);
    EXPECT_EQ(full[0].size(), 14u);
    EXPECT_EQ(m_shift.GetHistory().GetCount(), 7);
    EXPECT_FLOAT_EQ(full[0][13].v, 1.0f);
    // Depth writes off for the strips, then back.
    const std::vector<std::string> options = OptionLines();
    ASSERT_GE(options.size(), 2u);
    EXPECT_EQ(options[options.size() - 2], "SetRenderOption 7 0");
    EXPECT_EQ(options.back(), "SetRenderOption 7 1");
}

TEST_F(ovRetinaShiftTest, AStillCameraAndObjectCollapseTheStripsToACrossAtTheObject)
{
    const mlVector3D at(0.0f, 2.0f, -1.0f);
    m_shift.Begin(at, 0.5f, 0xFFFFFFFFu, nullptr);
    for (int i = 0; i < 3; ++i)
        (void)Drawn([&] { m_shift.Render(); });
    const auto strips = Drawn([&] { m_shift.Render(); });
    ASSERT_EQ(strips.size(), 2u);
    const float a = 0.7071f * 0.5f;
    for (size_t i = 0; i < strips[0].size(); i += 2)
    {
        Expect(Position(strips[0][i]), at + mlVector3D(a, a, a));
        Expect(Position(strips[0][i + 1]), at - mlVector3D(a, a, a));
        Expect(Position(strips[1][i]), at + mlVector3D(-a, -a, a));
        Expect(Position(strips[1][i + 1]), at - mlVector3D(-a, -a, a));
    }
}

TEST_F(ovRetinaShiftTest, AMovedCameraDragsTheStoredAfterImageAlong)
{
    const mlVector3D at(0.0f, 0.0f, 0.0f);
    m_shift.Begin(at, 0.5f, 0xFFFFFFFFu, nullptr);
    (void)Drawn([&] { m_shift.Render(); });
    m_camera->SetPosition(mlVector3D(-50.0f, 5.0f, 0.0f));
    const auto strips = Drawn([&] { m_shift.Render(); });
    ASSERT_EQ(strips.size(), 2u);
    // The older record sits where the object appeared on the screen, now 5 along y; the newer at it.
    Expect((Position(strips[0][0]) + Position(strips[0][1])) * 0.5f, mlVector3D(0.0f, 5.0f, 0.0f));
    Expect((Position(strips[0][2]) + Position(strips[0][3])) * 0.5f, at);
}

TEST_F(ovRetinaShiftTest, SeedsComeFromThreeDrawsInReverseAndTheJitterStaysWithinItsAmplitude)
{
    m_random.Seed(5);
    const float r1 = m_random.GetFloat(0.0f, 1.0f);
    const float r2 = m_random.GetFloat(0.0f, 1.0f);
    const float r3 = m_random.GetFloat(0.0f, 1.0f);
    m_random.Seed(5);
    m_shift.Begin(mlVector3D(0.0f, 0.0f, 0.0f), 0.3f, 0xFFFFFFFFu, nullptr);
    EXPECT_FLOAT_EQ(m_shift.GetSeeds().x, -10.0f + 20.0f * r3);
    EXPECT_FLOAT_EQ(m_shift.GetSeeds().y, -10.0f + 20.0f * r2);
    EXPECT_FLOAT_EQ(m_shift.GetSeeds().z, -10.0f + 20.0f * r1);
    bool moved = false;
    for (int i = 0; i < 30; ++i)
    {
        m_shift.Update();
        const mlVector3D& j = m_shift.GetJitter();
        for (float c : {j.x, j.y, j.z})
            EXPECT_LE(std::fabs(c), ovRetinaShift::c_jitter + 1e-6f);
        moved = moved || j.x != 0.0f || j.y != 0.0f || j.z != 0.0f;
    }
    EXPECT_TRUE(moved);
    EXPECT_NEAR(m_shift.GetTime(), 1.0f, 1e-4f);
}

} // namespace retinaShiftTest
