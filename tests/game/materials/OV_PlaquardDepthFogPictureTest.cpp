// The depth-fog plaques drawn through the console device over a grey frame (the test view's camera at
// (-50, 0, 0) looking along +x): each layer blends the fog colour over what lies behind it at the
// layer's alpha, as the device's "Alpha" blend does.

#include "game/materials/OV_PlaquardDepthFog.h"

#include "game/materials/OV_EnvironmentalStateManager.h"
#include "game/materials/OV_RegulatedRenderState.h"

#include "render/device/SP_Immediate.h"

#include "tests/game/support/OV_ScenePictureFixture.h"

#include <gtest/gtest.h>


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

TEST_F(ovPlaquardDepthFogPictureTest, PlaquesBlendTheFogOverTheFrame)
{
    const uint32_t grey = DrawOverGrey(nullptr)->At(320, 224) & 0xFFFFFFu;
    ovFogState state;
    state.m_enabled = true;
    state.m_color = spColor(1.0f, 0.5f, 0.0f, 1.0f);
    state.m_startDistance = 10.0f;
    state.m_endDistance = 40.0f;
    state.m_opacity = 0.9f;
    state.m_texture = "untextured";
    state.m_plaquardCount = 6;
    ovPlaquardDepthFog fog;
    fog.SetFogState(state);
    auto picture = DrawOverGrey(&fog);
    const uint32_t centre = picture->At(320, 224) & 0xFFFFFFu;
    EXPECT_NE(centre, grey);
}
