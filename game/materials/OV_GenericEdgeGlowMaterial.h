#pragma once
// The generic edge glow, the special material "GenericEdgeGlow": a child node of a mesh surface
// that draws a camera-facing band of glow along the surface's outline every frame, its colours
// flickering between two pairs by noise and its texture scrolling. Beside it the generic edge smear,
// which draws each outline edge back to where the camera saw it up to three frames before.

#include "game/materials/OV_EdgeEffects.h"
#include "game/materials/OV_MaterialParameters.h"

#include "render/device/SP_RenderDevice.h"

#include "support/KSW_String.h"
#include "support/ML_Matrix.h"
#include "support/SP_Color.h"
#include "support/UT_CircularArray.h"

#include <cstdint>
#include <memory>

class dkObject;
class ovGenericInterfaceReduced_RenderStateBlock;

class ovEdgeGlowMaterialParameters : public ovMaterialParameters
{
public:
    // Radii 0 and 1, white colours, no texture, opaque, no flicker, one wrap per metre, no scroll.
    explicit ovEdgeGlowMaterialParameters(const ovMaterialRegisteredType* type);

    // The identifier, then "InteriorColor[0]", "ExteriorColor[0]", "InteriorColor[1]",
    // "ExteriorColor[1]", "InteriorRadius", "ExteriorRadius", "ColorFlickerSpeed", "Texture",
    // "PixelBlend" (a mode's name; an unknown one is opaque), "WrapsPerMetreU", "WrapsPerMetreV",
    // "TextureScrollU", "TextureScrollV"; a missing field takes its default (flicker speed 1).
    void Gather(const dkObject& record) override;

    // A new set of the kind with the constructor's values.
    static ovMaterialParameters* CreationMethod(const ovMaterialRegisteredType& type);

    spColor m_interiorColor[2] = {spColorWhite, spColorWhite};
    spColor m_exteriorColor[2] = {spColorWhite, spColorWhite};
    float m_interiorRadius = 0.0f;
    float m_exteriorRadius = 1.0f;
    kswString m_textureName;
    spPixelBlendMode m_pixelBlendMode = spPixelBlendMode_Opaque;
    float m_colorFlickerSpeed = 0.0f;
    float m_wrapsPerMetreU = 1.0f;
    float m_wrapsPerMetreV = 1.0f;
    float m_textureScrollU = 0.0f;
    float m_textureScrollV = 0.0f;
};

class ovGenericEdgeGlow : public ovEdgeEffect<ovGeometryEdgeWithTextureCoords>
{
    SP_DECLARE_TYPE(ovGenericEdgeGlow)

public:
    // The factory's node: no edges, radii 0 and 1, white, no flicker, no state block.
    ovGenericEdgeGlow();
    // The surface's outline (coplanar faces merged, flat edges dropped, end normals smoothed), the
    // parameters applied, drawn by the deferred render control, bounded by the surface's sphere grown
    // by the larger radius.
    ovGenericEdgeGlow(const spMeshSurface& surface, const ovEdgeGlowMaterialParameters& parameters,
                      const ovMeshElementSelection* selection);
    ~ovGenericEdgeGlow() override;

    // Advances the flicker time (kept in [0, 64]) and the texture offset (kept in [-8, 8]) by the
    // game's step time. Children are not updated.
    void Update() override;
    // The band along every outline edge, facing the camera. Fatal without a current rendering info.
    void Render() override;
    void CloneData(spSceneNode* destination) const override;

    // Colours, radii, scroll speed and a new state block from the parameters; the edges' texture
    // coordinates are rewritten from the wraps per metre.
    void ApplyParameters(const ovEdgeGlowMaterialParameters& parameters);

    // The flicker factor now: 0 without flicker, else 0.5 + 0.5 × noise.
    float FlickerFactor() const;
    // The packed band colours for the flicker factor.
    uint32_t InteriorColor(float k) const;
    uint32_t ExteriorColor(float k) const;
    float GetFlickerTime() const { return m_flickerTime; }
    const mlVector2D& GetTextureScroll() const { return m_textureScroll; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_stateBlock.get(); }

    // The apply function of the "GenericEdgeGlow" kind: a mesh surface gets a glow as its first
    // child (default parameters when none are given); any other node nothing.
    static void ApplyToNode(spSceneNode& node, const ovMaterialParameters* parameters,
                            const ovMeshElementSelection* selection);
    // The vertex attributes the glow needs of the meshes: none.
    static uint32_t RequiredVertexAttributes() { return 0; }

private:
    float m_interiorRadius = 0.0f;
    float m_exteriorRadius = 1.0f;
    spColor m_interiorColor[2] = {spColorWhite, spColorWhite};
    spColor m_exteriorColor[2] = {spColorWhite, spColorWhite};
    float m_colorFlickerSpeed = 0.0f;
    mlVector2D m_textureScrollSpeed = mlVector2D(0.0f, 0.0f);
    mlVector2D m_textureScroll = mlVector2D(0.0f, 0.0f);
    float m_flickerTime = 0.0f;
    kswString m_materialIdentifier;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_stateBlock;
};

class ovGenericEdgeSmear : public ovEdgeEffect<ovGeometryEdgeWithTextureCoords>
{
    SP_DECLARE_TYPE(ovGenericEdgeSmear)

public:
    // Matrices the history keeps room for (it holds one fewer).
    static constexpr int c_historyCapacity = 4;
    // Relative movement beyond which the trail fades.
    static constexpr float c_fadeDistance = 25.0f;

    // The factory's node: no edges, white colours, no state block, an empty history.
    ovGenericEdgeSmear();
    // The surface's outline, drawn by the deferred render control through a translucent block
    // without depth write.
    ovGenericEdgeSmear(const spMeshSurface& surface, const ovMeshElementSelection* selection);
    ~ovGenericEdgeSmear() override;

    // Bands from each outline edge back to where the oldest kept frame saw it; the first frame after
    // being off screen only starts a new history. Fatal without a current rendering info.
    void Render() override;
    // Edges shared, identifier, colours and a clone of the state block; not the history.
    void CloneData(spSceneNode* destination) const override;

    void SetColors(uint32_t leading, uint32_t trailing)
    {
        m_leadingColor = leading;
        m_trailingColor = trailing;
    }
    const utCircularArray<mlMatrix3x4>& GetHistory() const { return m_history; }
    // The trail's alpha factor for the relative movement: 25 / distance, at most 1 (1 without movement).
    static float Fade(float distance);

private:
    utCircularArray<mlMatrix3x4> m_history = utCircularArray<mlMatrix3x4>(c_historyCapacity);
    kswString m_materialIdentifier;
    uint32_t m_leadingColor = 0xFFFFFFFFu;
    uint32_t m_trailingColor = 0xFFFFFFFFu;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_stateBlock;
};
