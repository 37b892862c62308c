/*
 * Carries a few draw settings from setup to an immediate-mode draw. The builder collects the
 * values and copies them into a new block, and the block writes them to the device when applied,
 * choosing its path by whether a regulated environment is active. Applying changes nothing in the
 * block, so it can be repeated.
 */
#include "game/materials/OV_RenderStateBlock.h"

#include "game/materials/OV_RegulatedRenderState.h"

void ovGenericInterfaceReduced_RenderStateBlock::Initialise(spTexture* texture, const spMaterial&,
                                                            spPixelBlendMode pixelBlendMode,
                                                            spTextureFilterMode, spTextureBlendMode,
                                                            bool depthTest, bool depthWrite)
{
    m_texture = texture;
    m_pixelBlendMode = pixelBlendMode;
    m_depthTest = depthTest;
    m_depthWrite = depthWrite;
}

ovGenericInterfaceReduced_RenderStateBlock* ovGenericInterfaceReduced_RenderStateBlock::Clone() const
{
    // The copy shares the texture pointer, which the block does not own.
    return new ovGenericInterfaceReduced_RenderStateBlock(*this);
}

void ovGenericInterfaceReduced_RenderStateBlock::Apply() const
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    // An unregulated environment would send both options to the device's depth write: with test on
    // and write off, depth write would go on and then off, and depth test would not be set. In
    // that case the flags go directly to the device instead.
    if (environment != nullptr && environment->IsRegulated())
    {
        environment->SetRenderOption(ovRegulatedRenderOption_DepthTest, m_depthTest);
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, m_depthWrite);
        device->SetTexture(0, m_texture);
        device->SetRenderState(spRenderState_PixelBlendMode, m_pixelBlendMode);
        // The texture blend mode is left alone on this path; the direct path below sets it to
        // modulate.
        return;
    }
    device->SetTexture(0, m_texture);
    device->SetRenderState(spRenderState_PixelBlendMode, m_pixelBlendMode);
    device->SetRenderOption(spRenderOption_DepthTest, m_depthTest);
    device->SetRenderOption(spRenderOption_DepthWrite, m_depthWrite);
    device->SetRenderState(spRenderState_TextureBlendMode, spTextureBlendMode_Modulate);
}

void ovRenderStateBlockBuilder::QuickSetup(spTexture* texture, const spMaterial& material,
                                           spPixelBlendMode pixelBlendMode, spTextureFilterMode filterMode,
                                           spTextureBlendMode textureBlendMode, bool depthTest,
                                           bool depthWrite)
{
    m_texture = texture;
    m_material = material;
    m_pixelBlendMode = pixelBlendMode;
    m_filterMode = filterMode;
    m_textureBlendMode = textureBlendMode;
    m_depthTest = depthTest;
    m_depthWrite = depthWrite;
}

// Can be called repeatedly: each call allocates a separate block and leaves the builder's values
// in place.
ovGenericInterfaceReduced_RenderStateBlock* ovRenderStateBlockBuilder::Build() const
{
    auto* block = new ovGenericInterfaceReduced_RenderStateBlock;
    block->Initialise(m_texture, m_material, m_pixelBlendMode, m_filterMode, m_textureBlendMode, m_depthTest,
                      m_depthWrite);
    return block;
}
