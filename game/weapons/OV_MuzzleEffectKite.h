#pragma once
// The muzzle flash many creature guns share: at each shot it takes the weapon node's world place and,
// for a fixed time, draws a camera-facing kite along the barrel (a long point forward, a short point
// back) over an eight-triangle star flare. The guns' flares derive from it and choose texture, timing,
// colour and shape.

#include "game/weapons/OV_WeaponBase.h"

#include "render/device/SP_RenderDevice.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
class spTexture;

class ovMuzzleEffectKite : public ovMuzzleEffectBase
{
public:
    // A frame's packed colour from the base colour and the progress (elapsed / duration).
    using ColourFunction = uint32_t (*)(const spColor& colour, float progress);

    static constexpr int32_t c_kiteVertexCount = 4;
    static constexpr int32_t c_flareVertexCount = 18;

    // Finished (elapsed = duration), inactive, white, front 1, back 0.25, width 1; the additive block
    // on the texture, none without one (the flash then never draws).
    ovMuzzleEffectKite(ovWeaponBase* owner, float duration, spTexture* texture, ColourFunction colourFunction);
    // Deletes the block.
    ~ovMuzzleEffectKite() override;

    // Elapsed 0, active, the weapon node's world place kept (the origin and identity without a node).
    void Initialise(ovWeaponFireRequestBase* request) override;
    // Elapsed += dt; past the duration it deinitialises.
    void Update(float dt) override;
    // While active, with a block and not past the duration: the star flare, then the kite. Fatal
    // without a rendering info.
    void Render() override;

    // The frame's packed colour: the colour function's, or the base colour packed 0xAARRGGBB.
    uint32_t FrameColour() const;
    // The two kite strips (forward, then backward) for a camera at the position.
    void BuildKite(const mlVector3D& cameraPosition, spPrimitiveVertex* forward, spPrimitiveVertex* backward) const;
    // The star flare's strip for the camera's left (Y) and up (Z) axes.
    void BuildFlare(const mlVector3D& cameraLeft, const mlVector3D& cameraUp, spPrimitiveVertex* vertices) const;

    const mlVector3D& GetPosition() const { return m_position; }
    const mlQuaternion& GetOrientation() const { return m_orientation; }
    ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_stateBlock; }
    void SetColour(const spColor& colour) { m_colour = colour; }
    float GetFrontLength() const { return m_frontLength; }
    float GetBackLength() const { return m_backLength; }
    float GetWidth() const { return m_width; }

protected:
    void RenderFlare();
    void RenderKite();

    ColourFunction m_colourFunction;
    mlVector3D m_position = mlVector3DZero;
    mlQuaternion m_orientation = mlQuaternionIdentity;
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    spColor m_colour = spColorWhite;
    float m_frontLength = 1.0f;
    float m_backLength = 0.25f;
    float m_width = 1.0f;
};
