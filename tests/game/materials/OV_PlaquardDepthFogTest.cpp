// The depth-fog plaques drawn through the recording device from the test view (camera at (-50, 0, 0)
// looking along +x, left +y, up +z): layer distances and alphas, the texture's wrap across +x, the
// sun's lit colour, the block or the common texture, and the layer counts outside the tables.

#include "game/materials/OV_PlaquardDepthFog.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_EnvironmentalStateManager.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_TextureSource.h"

#include "support/ML_Scalar.h"

#include "tests/game/materials/OV_PrimitiveTestFixture.h"
#include "tests/game/materials/OV_TestTextureArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{

class ovPlaquardDepthFogTest : public ovTest::PrimitiveFixture
{
protected:
    static ovFogState State(int count, const char* texture = "")
    {
        ovFogState state;
        state.m_enabled = true;
        state.m_color = spColor(0.5f, 0.5f, 0.5f, 1.0f);
        state.m_litColor = spColor(1.0f, 0.6f, 0.2f, 0.3f);
        state.m_startDistance = 10.0f;
        state.m_endDistance = 40.0f;
        state.m_opacity = 0.19f;
        state.m_texture = texture;
        state.m_plaquardCount = count;
        return state;
    }

    // The strips one render draws.
    std::vector<ovTest::PrimitiveDevice::Primitive> Draw(ovPlaquardDepthFog& fog)
    {
        m_device->m_primitives.clear();
        BeginRender();
        fog.Render();
        EndRender();
        return m_device->m_primitives;
    }

    static uint32_t Alpha(const spPrimitiveVertex& vertex) { return vertex.colour >> 24; }
    // Each byte within one of the other's (the lit blend's factor may fall a hair short of 1).
    static bool Near(uint32_t a, uint32_t b)
    {
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(static_cast<int>(a >> shift & 255) - static_cast<int>(b >> shift & 255)) > 1)
                return false;
        return true;
    }
};

} // namespace

TEST_F(ovPlaquardDepthFogTest, DefaultLayersLieFromTenToFortyAndThickenWithDistance)
{
    ovPlaquardDepthFog fog;
    EXPECT_TRUE(fog.HasAttribute(spSceneNodeAttribute_Visible));
    const auto strips = Draw(fog);
    ASSERT_EQ(strips.size(), 30u);
    for (int layer = 0; layer < 6; ++layer)
    {
        SCOPED_TRACE(layer);
        const float distance = 10.0f + 6.0f * static_cast<float>(layer);
        const auto alpha = static_cast<uint32_t>(static_cast<int>(255.0f * 0.19f * static_cast<float>(layer + 1) / 6.0f));
        for (int strip = 0; strip < 5; ++strip)
        {
            const auto& primitive = strips[static_cast<size_t>(layer * 5 + strip)];
            EXPECT_EQ(primitive.type, spRenderPrimitive_TriangleStrip);
            ASSERT_EQ(primitive.vertices.size(), 12u);
            for (const spPrimitiveVertex& vertex : primitive.vertices)
            {
                // Every vertex lies on the layer's plane, d along the view from the camera.
                EXPECT_NEAR(vertex.x, -50.0f + distance, 1e-3f);
                EXPECT_EQ(Alpha(vertex), alpha);
                EXPECT_EQ(vertex.colour & 0xFFFFFFu, 0xFFFFFFu);
            }
        }
    }
}

TEST_F(ovPlaquardDepthFogTest, TheTextureRunsOnAcrossPlusX)
{
    // Looking along +x the left half of each layer has angles just short of a turn, the right half
    // just past 0: without the seam fix its columns would run backwards by almost a whole turn.
    ovPlaquardDepthFog fog;
    fog.SetFogState(State(6, "fog"));
    const auto strips = Draw(fog);
    ASSERT_EQ(strips.size(), 30u);
    const float repeats[6] = {2, 3, 4, 5, 6, 7};
    for (int layer = 0; layer < 6; ++layer)
        for (int strip = 0; strip < 5; ++strip)
        {
            SCOPED_TRACE(layer * 5 + strip);
            const auto& vertices = strips[static_cast<size_t>(layer * 5 + strip)].vertices;
            // The view's width covers the layer's repeats of u (within the fast arc cosine's error), in equal
            // steps across the columns.
            EXPECT_NEAR(vertices[10].u - vertices[0].u, repeats[layer], 0.02f * repeats[layer]);
            for (int c = 0; c < 5; ++c)
                EXPECT_NEAR(vertices[static_cast<size_t>(2 * c + 2)].u - vertices[static_cast<size_t>(2 * c)].u,
                            repeats[layer] / 5.0f, 0.004f * repeats[layer]);
        }
}

TEST_F(ovPlaquardDepthFogTest, TheSunLightsTheFogOnlyTowardsIt)
{
    const ovRenderingInfo& info = BeginRender();
    const float t = info.GetTanHalfFieldOfView();
    mlVector3D towards = info.GetCameraDirection() + (-0.2f * t) * info.GetCameraLeft() + (-0.2f * t) * info.GetCameraUp();
    towards.Normalise();
    const mlVector3D camera = info.GetCameraPosition();
    EndRender();
    const ovFogState state = State(6, "fog");
    const struct
    {
        const char* name;
        mlVector3D sun;
        bool enabled;
        bool litAhead; // the vertex of row 2, column 2 takes the lit colour
    } cases[] = {
        {"sun behind the camera", camera - 1000.0f * towards, true, false},
        {"sun straight ahead", camera + 1000.0f * towards, true, true},
        {"sun ahead but disabled", camera + 1000.0f * towards, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ovPlaquardDepthFog fog;
        fog.SetFogState(state);
        ovSunState sun;
        sun.m_position = c.sun;
        sun.m_enabled = c.enabled;
        fog.SetSunState(sun);
        const auto strips = Draw(fog);
        ASSERT_EQ(strips.size(), 30u);
        for (int layer = 0; layer < 6; ++layer)
        {
            const float a = 0.19f * static_cast<float>(layer + 1) / 6.0f;
            const uint32_t alpha = static_cast<uint32_t>(static_cast<int>(255.0f * a));
            const uint32_t fogColour = alpha << 24 | 127u << 16 | 127u << 8 | 127u;
            // The lit colour keeps the layer's alpha: its own alpha is always 1.
            const uint32_t litColour = alpha << 24 | 255u << 16 | 153u << 8 | 51u;
            // Strip 2's first vertex of column 2 is row 2, column 2.
            const spPrimitiveVertex& ahead = strips[static_cast<size_t>(layer * 5 + 2)].vertices[4];
            if (c.litAhead)
            {
                EXPECT_TRUE(Near(ahead.colour, litColour)) << layer << std::hex << " " << ahead.colour;
                continue;
            }
            for (int strip = 0; strip < 5; ++strip)
                for (const spPrimitiveVertex& vertex : strips[static_cast<size_t>(layer * 5 + strip)].vertices)
                {
                    EXPECT_EQ(vertex.colour, fogColour);
                }
        }
    }
}

TEST_F(ovPlaquardDepthFogTest, AnEmptyTextureDrawsWithTheCommonClouds)
{
    ovTest::TestTextureArchive archive;
    ovTextureSource source;
    ovRegulatedRenderStateEnvironment environment;
    const struct
    {
        const char* texture;
        bool block;
    } cases[] = {{"", false}, {"fogtexture", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.texture);
        ovPlaquardDepthFog fog;
        fog.SetFogState(State(6, c.texture));
        EXPECT_EQ(fog.GetStateBlock() != nullptr, c.block);
        Take();
        Draw(fog);
        const std::vector<std::string> log = Take();
        const bool common = std::find(log.begin(), log.end(), "SetRenderState 8 2") != log.end() &&
                            std::find(log.begin(), log.end(), "SetRenderState 7 1") != log.end() &&
                            std::find(log.begin(), log.end(), "SetRenderState 4 2") != log.end();
        EXPECT_EQ(common, !c.block);
        const spTexture* expected =
            c.block ? fog.GetStateBlock()->GetTexture() : source.GetTexture(ovTexture_SubtleClouds);
        EXPECT_EQ(m_device->GetTexture(0), expected);
        EXPECT_NE(m_device->GetTexture(0), nullptr);
    }
}

TEST_F(ovPlaquardDepthFogTest, TheRenderBitFollowsEnabledAndTheClockTheStepTime)
{
    ovPlaquardDepthFog fog;
    ovFogState state = State(6);
    state.m_enabled = false;
    fog.SetFogState(state);
    EXPECT_FALSE(fog.HasAttribute(spSceneNodeAttribute_Visible));
    EXPECT_FLOAT_EQ(fog.GetFogColor().a, 0.19f);
    EXPECT_FLOAT_EQ(fog.GetLitColor().a, 1.0f);
    state.m_enabled = true;
    fog.SetFogState(state);
    EXPECT_TRUE(fog.HasAttribute(spSceneNodeAttribute_Visible));
    fog.Update();
    fog.Update();
    EXPECT_FLOAT_EQ(fog.GetTime(), 2.0f * ovGame::GetStepTime());
}

TEST_F(ovPlaquardDepthFogTest, LayerCountsOutsideTheTables)
{
    const struct
    {
        int count;
        size_t strips;
        float firstDistance;
    } cases[] = {
        {1, 5, 10.0f},   // one layer at the start distance (its step would be 0 / 0)
        {12, 60, 10.0f}, // every table row
        {14, 60, 10.0f}, // held to the twelve rows of the tables
        {0, 0, 0.0f},
        {-3, 0, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        ovPlaquardDepthFog fog;
        fog.SetFogState(State(c.count, "fog"));
        const auto strips = Draw(fog);
        ASSERT_EQ(strips.size(), c.strips);
        if (c.strips == 0)
            continue;
        EXPECT_NEAR(strips.front().vertices.front().x, -50.0f + c.firstDistance, 1e-3f);
        for (const auto& strip : strips)
            for (const spPrimitiveVertex& vertex : strip.vertices)
            {
                EXPECT_TRUE(std::isfinite(vertex.u) && std::isfinite(vertex.v));
            }
    }
}

TEST_F(ovPlaquardDepthFogTest, TextureCoordinatesRunRoundTheViewer)
{
    const struct
    {
        mlVector3D offset;
        float u;
        float v;
    } cases[] = {
        {{1, 0, 2}, 0.0f, 6.0f},
        {{0, 3, 0}, 0.25f * 4.0f, 0.0f},
        {{-1, 0, -1}, 0.5f * 4.0f, -3.0f},
        {{0, -2, 1}, 0.75f * 4.0f, 3.0f},
    };
    for (const auto& c : cases)
    {
        const mlVector2D uv = ovTexForOffset(c.offset, 4.0f, 3.0f);
        EXPECT_NEAR(uv.x, c.u, 0.01f) << c.offset.x << " " << c.offset.y;
        EXPECT_FLOAT_EQ(uv.y, c.v);
    }
}

TEST_F(ovPlaquardDepthFogTest, DrawingWithoutARenderingInfoIsFatal)
{
    ovTest::FatalToStderr();
    ovPlaquardDepthFog fog;
    EXPECT_DEATH(fog.Render(), "ovRenderingInfo::GetInstance\\(\\) -- no instance of ovRenderingInfo currently available");
}
