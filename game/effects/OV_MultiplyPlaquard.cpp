/*
 * Darkens what has already been drawn by multiplying it with a screen-sized rectangle, using only
 * the alpha of the node's colour. Render lowers the blend's minimum to 0 for the rectangle and
 * puts the default back afterwards, so later drawing with this blend mode sees the usual limit.
 */
#include "game/effects/OV_MultiplyPlaquard.h"

#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateManager.h"

#include "render/device/SP_Immediate.h"
#include "render/device/SP_RenderDevice.h"

ovMultiplyPlaquard::ovMultiplyPlaquard()
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(nullptr, spMaterialDefault, spPixelBlendMode_AlphaMultiplyDestination,
                       spTextureFilterMode_Bilinear, spTextureBlendMode_Modulate, true, false);
    m_block = builder.Build();
    SetAttribute(0x1, true);
}

ovMultiplyPlaquard::~ovMultiplyPlaquard()
{
    // The node owns the block; copying is deleted in the header, so it is freed just once.
    delete m_block;
}

void ovMultiplyPlaquard::Render()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    // Multiplying by 1 would leave the frame unchanged, so the state changes are skipped too.
    if (m_colour.a >= 1.0f || device == nullptr)
        return;
    const spDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
    device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_AlphaMultiplyDestination);
    device->SetRenderState(spRenderState_PixelBlend_AlphaMultiplyDestinationMin, 0);
    device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_AlphaMultiplyDestination);
    m_block->Apply();
    const float alpha = m_colour.a > 0.0f ? m_colour.a : 0.0f;
    spScreenVertex topLeft;
    // Only the alpha byte is set, which leaves the colour black: alpha 0.5 packs as 127, about
    // half brightness. Negative alpha was raised to 0 above, giving full black.
    topLeft.colour = static_cast<uint32_t>(static_cast<int>(255.0f * alpha)) << 24;
    // Copied after the colour is set, so both corners carry the same alpha.
    spScreenVertex bottomRight = topLeft;
    bottomRight.x = static_cast<float>(mode.m_width);
    bottomRight.y = static_cast<float>(mode.m_height);
    spImmediate::RenderRect(topLeft, bottomRight);
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
    device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_AlphaMultiplyDestination);
    device->SetRenderState(spRenderState_PixelBlend_AlphaMultiplyDestinationMin,
                           ovRenderStateDefault::PixelBlend_AlphaMultiplyDestinationMin);
    device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_AlphaMultiplyDestination);
}
