#pragma once
// The small render-state block that effects drawing in immediate mode build and apply before they
// draw: a texture, a pixel blend mode and the two depth flags. Depth goes through the regulated
// environment when it is in regulated mode, straight to the device otherwise.

#include "render/device/SP_Material.h"
#include "render/device/SP_RenderDevice.h"

class spTexture;

class ovGenericInterfaceReduced_RenderStateBlock
{
public:
    // No texture, opaque, depth test and depth write on.
    ovGenericInterfaceReduced_RenderStateBlock() = default;

    // Keeps the texture, blend mode and depth flags; the material, filter mode and texture blend
    // mode are not kept.
    void Initialise(spTexture* texture, const spMaterial& material, spPixelBlendMode pixelBlendMode,
                    spTextureFilterMode filterMode, spTextureBlendMode textureBlendMode, bool depthTest,
                    bool depthWrite);
    // A new block on the heap with the same fields; the caller owns it.
    ovGenericInterfaceReduced_RenderStateBlock* Clone() const;
    // Makes the block current. Regulated: depth test and depth write through the environment (sent
    // only when they change), then texture and blend mode. Otherwise texture, blend mode, device
    // options 6 and 7, and texture blend mode 2.
    void Apply() const;

    spTexture* GetTexture() const { return m_texture; }
    spPixelBlendMode GetPixelBlendMode() const { return m_pixelBlendMode; }
    bool GetDepthTest() const { return m_depthTest; }
    bool GetDepthWrite() const { return m_depthWrite; }

private:
    spTexture* m_texture = nullptr; // not owned; null draws untextured
    spPixelBlendMode m_pixelBlendMode = spPixelBlendMode_Opaque;
    bool m_depthTest = true;
    bool m_depthWrite = true;
};

class ovRenderStateBlockBuilder
{
public:
    ovRenderStateBlockBuilder() = default;

    // Sets every field at once.
    void QuickSetup(spTexture* texture, const spMaterial& material, spPixelBlendMode pixelBlendMode,
                    spTextureFilterMode filterMode, spTextureBlendMode textureBlendMode, bool depthTest,
                    bool depthWrite);
    // A new block on the heap with the texture, blend mode and depth flags; the caller owns it.
    ovGenericInterfaceReduced_RenderStateBlock* Build() const;

private:
    spTexture* m_texture = nullptr;
    spMaterial m_material = spMaterialDefault;
    spPixelBlendMode m_pixelBlendMode = spPixelBlendMode_Opaque;
    spTextureFilterMode m_filterMode = spTextureFilterMode_Bilinear;
    spTextureBlendMode m_textureBlendMode = static_cast<spTextureBlendMode>(0);
    bool m_depthTest = true;
    bool m_depthWrite = true;
};
