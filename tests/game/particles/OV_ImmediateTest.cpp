// The marker rings and what reaches the device, on the recording device (640 x 448) with immediate
// mode drawing through it.
#include "game/particles/OV_Immediate.h"

#include "game/materials/OV_RegulatedRenderState.h"

#include "render/device/SP_Immediate.h"
#include "render/extras/fonts/SP_FontManager.h"
#include "render/extras/fonts/SP_Text2D.h"

#include "tests/render/SP_TestRenderDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Fills the two marker rings of ovImmediate, renders them and compares the calls and vertex strips
// that arrive at the recording device with the expected ones. SetUp hands the device to
// spImmediate before ovImmediate starts, and TearDown undoes this in reverse, so the device
// outlives its users. Take returns the log gathered since the previous Take, so a test calls it to
// separate set-up from the drawing it checks. World markers are checked through GetStrips, screen
// markers through the logged RenderLine2D lines.
class ovImmediateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_device = std::make_unique<spTest::TestRenderDevice>();
        spImmediate::SetDevice(m_device.get());
        ovImmediate::Startup();
        // Drops whatever starting up logged, so that a test expecting an empty log sees only its
        // own calls.
        m_device->Take();
    }
    void TearDown() override
    {
        // The last test has already shut down by itself, so Shutdown has to bear a second call
        // here.
        ovImmediate::Shutdown();
        spImmediate::SetDevice(nullptr);
        m_device.reset();
    }

    std::unique_ptr<spTest::TestRenderDevice> m_device;
};

} // namespace

TEST_F(ovImmediateTest, EmptyRingsDrawNothingAndTouchNoState)
{
    EXPECT_EQ(ovImmediate::GetMarkerCount(), 0);
    EXPECT_EQ(ovImmediate::GetScreenMarkerCount(), 0);
    ovImmediate::Render();
    EXPECT_TRUE(m_device->Take().empty());
}

TEST_F(ovImmediateTest, FullRingsDropTheirOldest)
{
    // Sixty additions overrun the capacity of 50. Each marker's index is its x, so the coordinates
    // tell which markers were kept.
    for (int i = 0; i < 60; ++i)
    {
        ovImmediate::AddMarker(mlVector3D(static_cast<float>(i), 0, 0), 1.0f, 0xFF0000FFu);
        ovImmediate::AddScreenMarker(static_cast<float>(i), 100, 2.0f, 0xFF00FF00u);
    }
    // A ring of 50 keeps 49: markers 11 to 59.
    EXPECT_EQ(ovImmediate::GetMarkerCount(), ovImmediate::c_ringCapacity - 1);
    EXPECT_EQ(ovImmediate::GetScreenMarkerCount(), ovImmediate::c_ringCapacity - 1);
    ovImmediate::Render();
    const std::vector<std::vector<spPrimitiveVertex>>& strips = m_device->GetStrips();
    ASSERT_EQ(strips.size(), 49u * 5u);
    // The apex of the oldest kept marker, one unit along +x from its position.
    EXPECT_EQ(strips.front()[0].x, 12.0f);
    // The last strip is the base of marker 59, one unit behind its position: 59 - 1 = 58.
    EXPECT_EQ(strips.back()[0].x, 58.0f);
    std::vector<std::string> lines;
    for (const std::string& line : m_device->Take())
        if (line.rfind("RenderLine2D", 0) == 0)
            lines.push_back(line);
    ASSERT_EQ(lines.size(), 49u * 4u);
    // Marker 11 with half size 2 spans x from 9 to 13 and y from 98 to 102. The last line is the
    // fourth edge of marker 59, at x = 59 - 2 = 57.
    EXPECT_EQ(lines.front(), "RenderLine2D 9 98 13 98 ff00ff00");
    EXPECT_EQ(lines.back(), "RenderLine2D 57 102 57 98 ff00ff00");
}

TEST_F(ovImmediateTest, WorldMarkerIsAPyramidWithAWholeBase)
{
    ovRegulatedRenderStateEnvironment environment;
    // Emptied once the environment exists, so that index 0 of the log below is DrawMarker's first
    // call.
    m_device->Take();
    ovImmediate::DrawMarker(mlVector3D(10, 20, 30), 2.0f, 0x80402010u);
    const std::vector<std::string> log = m_device->Take();
    // Plain untextured opaque drawing with depth writes on (the unregulated environment's option 7).
    const std::vector<std::string> c_state = {"SetMaterial", "SetTexture 0 null", "SetRenderState 16 0",
                                              "SetRenderState 8 0", "SetRenderOption 7 1"};
    ASSERT_GE(log.size(), c_state.size() + 5);
    for (size_t i = 0; i < c_state.size(); ++i)
        EXPECT_EQ(log[i], c_state[i]);
    const std::vector<std::vector<spPrimitiveVertex>>& strips = m_device->GetStrips();
    ASSERT_EQ(strips.size(), 5u);
    for (size_t side = 0; side < 4; ++side)
    {
        // Each side is one triangle: the apex at 10 + 2 = 12 on x, then two base corners at 10 - 2
        // = 8.
        ASSERT_EQ(strips[side].size(), 3u);
        EXPECT_EQ(strips[side][0].x, 12.0f);
        EXPECT_EQ(strips[side][0].y, 20.0f);
        EXPECT_EQ(strips[side][0].z, 30.0f);
        for (const spPrimitiveVertex& v : strips[side])
        {
            EXPECT_EQ(v.colour, 0x80402010u);
            EXPECT_EQ(v.u, 0.0f);
            EXPECT_EQ(v.v, 0.0f);
        }
        for (size_t corner = 1; corner < 3; ++corner)
            EXPECT_EQ(strips[side][corner].x, 8.0f);
    }
    // The base's strip: its two triangles share the diagonal from (-y, +z) to (+y, -z), so together
    // they cover the square.
    ASSERT_EQ(strips[4].size(), 4u);
    const float c_base[4][2] = {{18, 28}, {18, 32}, {22, 28}, {22, 32}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(strips[4][i].x, 8.0f);
        EXPECT_EQ(strips[4][i].y, c_base[i][0]) << i;
        EXPECT_EQ(strips[4][i].z, c_base[i][1]) << i;
    }
}

TEST_F(ovImmediateTest, ScreenMarkerIsASquareOutline)
{
    ovImmediate::AddScreenMarker(100, 50, 10, 0xFFFF8000u);
    ovImmediate::Render();
    // Pixel rows 40 to 60 of the 448 the display has: immediate mode's y grows upward from 448 - 60.
    EXPECT_EQ(m_device->Take(), (std::vector<std::string>{"RenderLine2D 90 40 110 40 ffff8000",
                                                           "RenderLine2D 110 40 110 60 ffff8000",
                                                           "RenderLine2D 110 60 90 60 ffff8000",
                                                           "RenderLine2D 90 60 90 40 ffff8000"}));
}

TEST_F(ovImmediateTest, StartupLoadsTheDebugFontAndShutdownLetsGoOfIt)
{
    ASSERT_NE(ovImmediate::GetText(), nullptr);
    EXPECT_EQ(spxFontManager::GetRegistry().count(kswString("ut_debug")), 1u);
    EXPECT_EQ(ovImmediate::GetText()->GetFont(), spxFontManager::GetRegistry().at(kswString("ut_debug")));
    ovImmediate::Shutdown();
    EXPECT_EQ(spxFontManager::GetRegistry().count(kswString("ut_debug")), 0u);
    EXPECT_EQ(ovImmediate::GetText(), nullptr);
    // Stopped: markers are not kept and nothing is drawn.
    ovImmediate::AddMarker(mlVector3D(0, 0, 0), 1.0f, 0xFFFFFFFFu);
    ovImmediate::AddScreenMarker(1, 1, 1, 0xFFFFFFFFu);
    ovImmediate::Render();
    EXPECT_EQ(ovImmediate::GetMarkerCount(), 0);
    // The empty log covers the screen marker as well, whose count isn't asked for.
    EXPECT_TRUE(m_device->Take().empty());
}
