// The depth-fog plaques drawn through the console device over a grey frame (the test view's camera at
// (-50, 0, 0) looking along +x): each layer blends the fog colour over what lies behind it at the
// layer's alpha, as the device's "Alpha" blend does.

#include "game/materials/OV_PlaquardDepthFog.h"

#include "game/materials/OV_EnvironmentalStateManager.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateManager.h"

#include "render/device/SP_Immediate.h"

#include "tests/game/support/OV_ScenePictureFixture.h"

#include <gtest/gtest.h>

#include <utility>


namespace
{

class ovPlaquardDepthFogPictureTest : public ovTest::ScenePictureFixture
{
protected:
    // A grey frame over the whole screen, depth left alone, then the plaques when given.
    std::unique_ptr<gsPicture> DrawOverGrey(ovPlaquardDepthFog* fog)
    {
        if (m_device != nullptr)
            StopDevice();
        return Draw(
            [&]
            {
                spImmediate::SetDevice(m_device);
                ovRenderStateManager::ApplyDefaultBlock();
                spImmediate::SetCoordinateRange(spImmediate::CoordinateMode_Pixels, spImmediate::ViewportMode_Display);
                m_device->SetTexture(0, nullptr);
                m_device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Opaque);
                m_device->SetRenderOption(spRenderOption_DepthTest, false);
                m_device->SetRenderOption(spRenderOption_DepthWrite, false);
                const spScreenVertex a{0.0f, 0.0f, 0xFF404040u, 0.0f, 0.0f};
                const spScreenVertex b{640.0f, 448.0f, 0xFF404040u, 0.0f, 0.0f};
                spImmediate::RenderRect(a, b);
                m_device->SetRenderOption(spRenderOption_DepthTest, true);
                if (fog != nullptr)
                    fog->Render();
                spImmediate::SetDevice(nullptr);
            });
    }

    ovRegulatedRenderStateEnvironment m_environment;
};

} // namespace

// Each layer k of n blends the fog colour over what lies behind at the opacity × k / n: the frame ends
// where that many blends in turn take the grey, within the device's 8-bit rounding.
TEST_F(ovPlaquardDepthFogPictureTest, PlaquesBlendTheFogOverTheFrame)
{
    const uint32_t grey = DrawOverGrey(nullptr)->At(320, 224) & 0xFFFFFFu;
    ASSERT_EQ(grey, 0x3F3F3Fu);
    const struct
    {
        int count;
        float opacity;
        int layers; // drawn
    } rows[] = {{6, 0.9f, 6}, {6, 0.19f, 6}, {2, 0.9f, 2}, {1, 0.9f, 1}, {0, 0.9f, 0}, {20, 0.5f, 12}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.count);
        ovFogState state;
        state.m_enabled = true;
        state.m_color = spColor(1.0f, 0.5f, 0.0f, 1.0f);
        state.m_startDistance = 10.0f;
        state.m_endDistance = 40.0f;
        state.m_opacity = row.opacity;
        state.m_texture = "untextured";
        state.m_plaquardCount = row.count;
        ovPlaquardDepthFog fog;
        fog.SetFogState(state);
        auto picture = DrawOverGrey(&fog);
        // Red, green and blue of the frame (stored in that byte order).
        const float fogColour[3] = {255.0f, 127.5f, 0.0f};
        float expected[3] = {63.0f, 63.0f, 63.0f};
        for (int k = 1; k <= row.layers; ++k)
        {
            // A count above the tables is held to their twelve rows, alphas and all.
            const float alpha = row.opacity * static_cast<float>(k) / static_cast<float>(row.layers);
            for (int c = 0; c < 3; ++c)
                expected[c] += (fogColour[c] - expected[c]) * alpha;
        }
        for (const auto& [x, y] : {std::pair{320, 224}, std::pair{40, 30}, std::pair{600, 420}})
        {
            const uint32_t pixel = picture->At(x, y);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(static_cast<float>(pixel >> (8 * c) & 255u), expected[c], 5.0f) << x << "," << y << " " << c;
        }
    }
}
