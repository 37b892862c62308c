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
    spWireframe::MoveTo({1, 2, 3});
    spWireframe::LineTo({4, 5, 6});
    Recorder recorder;
    EXPECT_TRUE(recorder.m_lines.empty());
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
    ASSERT_EQ(recorder.m_lines.size(), 3u);
    EXPECT_EQ(recorder.m_lines[0].colour.r, 1.0f);
    EXPECT_EQ(recorder.m_lines[0].colour.g, 0.0f);
    EXPECT_EQ(recorder.m_lines[1].colour.g, 1.0f);
    EXPECT_TRUE(Near(recorder.m_lines[1].from, {1, 1, 1}, 0.0f));
    EXPECT_TRUE(Near(recorder.m_lines[2].from, {2, 2, 2}, 0.0f));
    EXPECT_TRUE(Near(recorder.m_lines[2].to, {3, 2, 2}, 0.0f));
}

TEST(spWireframeTest, CirclesAndSpheresAreClosedPolygonsAtTheRadius)
{
    Recorder recorder;
    const mlVector3D centre(1, 2, 3);
    spWireframe::RenderCircle(centre, mlVectorX, mlVectorZ, 0.5f, 5);
    ASSERT_EQ(recorder.m_lines.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(mlDistanceBetween(recorder.m_lines[i].from, centre), 0.5f, 1e-6f);
        EXPECT_NEAR(recorder.m_lines[i].from.y, 2.0f, 1e-6f); // in the X-Z plane
        EXPECT_TRUE(Near(recorder.m_lines[i].to, recorder.m_lines[(i + 1) % 5].from, 1e-6f));
    }
    EXPECT_TRUE(Near(recorder.m_lines[4].to, recorder.m_lines[0].from, 0.0f));
    recorder.m_lines.clear();
    spWireframe::RenderSphere(centre, 2.0f);
    EXPECT_EQ(recorder.m_lines.size(), 3u * spWireframe::c_sphereSides);
    for (const Line& line : recorder.m_lines)
        EXPECT_NEAR(mlDistanceBetween(line.to, centre), 2.0f, 1e-5f);
}
