/*
 * Draws shapes through the static spWireframe functions and checks the lines a WireframeRecorder
 * receives: how many, in what order and where. The recorder has to exist before the drawing calls,
 * since lines go to the device installed at that moment. The pen belongs to spWireframe, so it
 * keeps its place when a recorder goes away.
 */
#include "support/SP_Wireframe.h"

#include "ML_TestHelpers.h"
#include "SP_WireframeRecorder.h"

#include <gtest/gtest.h>

using Recorder = spTest::WireframeRecorder;
using spTest::Line;

TEST(spWireframeTest, NothingIsDrawnWithoutADevice)
{
    ASSERT_EQ(spWireframe::GetDevice(), nullptr);
    spWireframe::RenderLine({0, 0, 0}, {1, 1, 1});
    spWireframe::RenderSphere({0, 0, 0}, 2.0f);
    spWireframe::RenderBox({0, 0, 0}, {1, 1, 1});
    spWireframe::MoveTo({1, 2, 3});
    spWireframe::LineTo({4, 5, 6});
    // Created after the drawing, so an empty list shows that lines without a device are dropped,
    // not held back. The pen moves all the same.
    Recorder recorder;
    EXPECT_TRUE(recorder.m_lines.empty());
    EXPECT_TRUE(Near(spWireframe::GetPen(), {4, 5, 6}, 0.0f));
}

TEST(spWireframeTest, LinesCarryTheCurrentColourAndThePenMoves)
{
    Recorder recorder;
    spWireframe::SetColor(spColorRed);
    spWireframe::RenderLine({0, 0, 0}, {1, 0, 0});
    spWireframe::SetColor(spColorGreen);
    spWireframe::MoveTo({1, 1, 1});
    spWireframe::LineTo({2, 2, 2});
    spWireframe::LineTo({3, 2, 2});
    // MoveTo adds no line, so one RenderLine and two LineTo calls make three.
    ASSERT_EQ(recorder.m_lines.size(), 3u);
    EXPECT_EQ(recorder.m_lines[0].colour.r, 1.0f);
    EXPECT_EQ(recorder.m_lines[0].colour.g, 0.0f);
    EXPECT_EQ(recorder.m_lines[1].colour.g, 1.0f);
    EXPECT_TRUE(Near(recorder.m_lines[1].from, {1, 1, 1}, 0.0f));
    EXPECT_TRUE(Near(recorder.m_lines[2].from, {2, 2, 2}, 0.0f));
    EXPECT_TRUE(Near(recorder.m_lines[2].to, {3, 2, 2}, 0.0f));
}

TEST(spWireframeTest, CirclesArePenPathsClosedOnTheirFirstPoint)
{
    Recorder recorder;
    const mlVector3D centre(1, 2, 3);
    // Points start at centre + 0.5 * X and turn toward the second axis, so the path passes (1.5,
    // 2, 3), then (1, 2, 3.5).
    spWireframe::RenderCircle(centre, mlVectorX, mlVectorZ, 0.5f, 4);
    ASSERT_EQ(recorder.m_lines.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(mlDistanceBetween(recorder.m_lines[i].from, centre), 0.5f, 1e-5f);
        EXPECT_NEAR(recorder.m_lines[i].from.y, 2.0f, 1e-6f); // in the X-Z plane
        EXPECT_TRUE(Near(recorder.m_lines[i].to, recorder.m_lines[(i + 1) % 4].from, 1e-6f));
    }
    EXPECT_TRUE(Near(recorder.m_lines[0].from, {1.5f, 2, 3}, 1e-6f));
    EXPECT_TRUE(Near(recorder.m_lines[0].to, {1, 2, 3.5f}, 1e-5f));
    // The pen stays on point 4, which is point 0.
    EXPECT_TRUE(Near(spWireframe::GetPen(), recorder.m_lines[0].from, 0.0f));
}

TEST(spWireframeTest, SpheresAreLatitudeAndMeridianCirclesAtTheRadius)
{
    Recorder recorder;
    const mlVector3D centre(1, 2, 3);
    spWireframe::RenderSphere(centre, 2.0f);
    ASSERT_EQ(recorder.m_lines.size(), static_cast<size_t>(spWireframe::c_sphereLines));
    EXPECT_EQ(spWireframe::c_sphereLines, 600);
    for (const Line& line : recorder.m_lines)
        EXPECT_NEAR(mlDistanceBetween(line.to, centre), 2.0f, 2e-3f);
    // The first latitude circle is the south pole; the first meridian lies in the X-Z plane.
    EXPECT_NEAR(recorder.m_lines[0].from.z, 1.0f, 1e-3f);
    // Latitude circles come first, 12 of 30 lines each, so index 360 opens the first meridian.
    EXPECT_NEAR(recorder.m_lines[12 * 30].from.y, 2.0f, 1e-3f);
    recorder.m_lines.clear();
    // 5 latitude circles and 5 meridians of 10 segments: (5 + 5) * 10 = 100.
    spWireframe::RenderSphere(centre, 1.0f, 5, 5, 10);
    EXPECT_EQ(recorder.m_lines.size(), 100u);
}

TEST(spWireframeTest, BoxesHaveTwelveEdgesAlongTheAxes)
{
    Recorder recorder;
    // The second argument is the half size: (1, 2, 3) plus and minus (1, 2, 3) gives corners from
    // 0 to 2, 4 and 6.
    spWireframe::RenderBox({1, 2, 3}, {1, 2, 3});
    ASSERT_EQ(recorder.m_lines.size(), 12u);
    int perAxis[3] = {};
    for (const Line& line : recorder.m_lines)
    {
        const mlVector3D d = line.to - line.from;
        const int axis = d.x != 0.0f ? 0 : d.y != 0.0f ? 1 : 2;
        ++perAxis[axis];
        // Edges must also run toward the positive side: a y edge gives 0 + 4 + 0 = 2 * 2.
        EXPECT_EQ(d.x + d.y + d.z, 2.0f * static_cast<float>(axis + 1)); // one axis at a time, full length
        for (const mlVector3D& p : {line.from, line.to})
        {
            EXPECT_TRUE(p.x == 0.0f || p.x == 2.0f);
            EXPECT_TRUE(p.y == 0.0f || p.y == 4.0f);
            EXPECT_TRUE(p.z == 0.0f || p.z == 6.0f);
        }
    }
    EXPECT_EQ(perAxis[0], 4);
    EXPECT_EQ(perAxis[1], 4);
    EXPECT_EQ(perAxis[2], 4);
}

TEST(spWireframeTest, CylindersAreSpokesWithoutRims)
{
    Recorder recorder;
    // Along X the first cross product is zero, so the spokes come from the Y axis.
    for (const mlVector3D axis : {mlVector3D(0, 0, 4), mlVector3D(4, 0, 0)})
    {
        recorder.m_lines.clear();
        spWireframe::RenderCylinder({1, 1, 1}, axis, 0.5f, 6);
        // Six sides of three lines each: top centre to rim, down the side, rim to bottom centre.
        ASSERT_EQ(recorder.m_lines.size(), 18u);
        // The position is the middle of the cylinder and the axis its full height, so for (0, 0,
        // 4) the top is (1, 1, 3).
        const mlVector3D top = mlVector3D(1, 1, 1) + axis * 0.5f;
        const mlVector3D bottom = mlVector3D(1, 1, 1) - axis * 0.5f;
        for (size_t i = 0; i < 18; i += 3)
        {
            const Line& spoke = recorder.m_lines[i];
            EXPECT_TRUE(Near(spoke.from, top, 0.0f));
            EXPECT_NEAR(mlDistanceBetween(spoke.to, top), 0.5f, 1e-3f);
            // A zero dot product means the spoke is at right angles to the axis.
            EXPECT_NEAR((spoke.to - top) * axis, 0.0f, 1e-5f);
            EXPECT_TRUE(Near(recorder.m_lines[i + 1].to - recorder.m_lines[i + 1].from, axis * -1.0f, 1e-5f));
            EXPECT_TRUE(Near(recorder.m_lines[i + 2].to, bottom, 0.0f));
        }
    }
}
