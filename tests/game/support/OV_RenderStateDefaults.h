#pragma once
// What the game's render-state manager leaves for every later drawing, as it was, put back when the
// guard ends: the default block's values (taken from the configuration when a manager comes and goes)
// and the texture groups' fade (which a manager's device start turns off).

#include "game/materials/OV_RenderStateManager.h"

#include "render/extras/textures/SP_TextureGroup.h"

#include <cstdint>

namespace ovTest
{

class RenderStateDefaults
{
public:
    RenderStateDefaults() = default;
    RenderStateDefaults(const RenderStateDefaults&) = delete;
    RenderStateDefaults& operator=(const RenderStateDefaults&) = delete;
    ~RenderStateDefaults() { Restore(); }

    void Restore() const
    {
        ovRenderStateDefault::DitherMatrixType = m_dither;
        ovRenderStateDefault::PS2_32BitVertexColour = m_colour32;
        ovRenderStateDefault::TextureFilterMode = m_filter;
        ovRenderStateDefault::PixelBlend_StraightAlphaMin = m_straightAlphaMin;
        ovRenderStateDefault::PixelBlend_AlphaMultiplyDestinationMin = m_multiplyDestinationMin;
        g_textureGroupAlphaFadeEnable = m_textureGroupFade;
    }

private:
    int32_t m_dither = ovRenderStateDefault::DitherMatrixType;
    bool m_colour32 = ovRenderStateDefault::PS2_32BitVertexColour;
    int32_t m_filter = ovRenderStateDefault::TextureFilterMode;
    int32_t m_straightAlphaMin = ovRenderStateDefault::PixelBlend_StraightAlphaMin;
    int32_t m_multiplyDestinationMin = ovRenderStateDefault::PixelBlend_AlphaMultiplyDestinationMin;
    bool m_textureGroupFade = g_textureGroupAlphaFadeEnable;
};

} // namespace ovTest
