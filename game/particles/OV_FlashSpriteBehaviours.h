#pragma once
// Single bright sprites beside particle effects: the flash of an impact, the glow of a muzzle, a ring
// of light that grows and fades. Each drives one sprite borrowed from the sprite archive for a few
// steps and gives it back when done; the owner (a particle behaviour or a weapon) builds it with its
// textures and starts it beside its particles. Drawn with depth writes off.

#include "game/effects/OV_Sprite.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class spTexture;

// Grows by 1.1 and fades by 0.85 (every channel) a step; ends when its frames run out.
class ovSpriteBehaviour_Flash : public ovSpriteBehaviour
{
public:
    void Update() override;

    // Binds the sprite at the position: m_texture, radius 1, opaque white, blend 10, 7 frames.
    void Begin(ovSprite& sprite, const mlVector3D& position);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;

protected:
    void Step(float fade);
};

// As Flash, fading by 0.7 a step.
class ovSpriteBehaviour_FlashGlow : public ovSpriteBehaviour_Flash
{
public:
    void Update() override;
};

// A second, bigger glow: its owner sets the size when it starts it.
class ovSpriteBehaviour_BigFlashGlow : public ovSpriteBehaviour_FlashGlow
{
};

// A flash between two colours and two radii over a duration, drawn nearer the camera by an offset.
class ovSpriteBehaviour_GenericFlash : public ovSpriteBehaviour
{
public:
    // How the colour follows the time fraction t: t, t^2, t^3 or t^4 (any other value: t^2).
    enum FadeType : int32_t
    {
        FadeType_Linear = 0,
        FadeType_Square = 1,
        FadeType_Cube = 2,
        FadeType_Fourth = 3,
    };

    ovSpriteBehaviour_GenericFlash(spTexture* texture, const spColor& startColor, const spColor& endColor,
                                   float startRadius, float endRadius, float duration, FadeType fadeType,
                                   ovSpriteType spriteType, float cameraOffset);

    // Steps the time; past the duration (or with none) the flash ends, else colour and radius follow.
    void Update() override;
    // Depth writes off, then the sprite placed the camera offset nearer the current view's camera.
    // Fatal without a current rendering info.
    void PreRender(const mlMatrix3x4& camera) override;

    // Binds the sprite at the position with the start colour and scale x the start radius.
    void Begin(ovSprite& sprite, const mlVector3D& position, float scale);

    spTexture* m_texture;
    float m_elapsed = 0.0f;
    float m_duration;
    spColor m_startColor;
    spColor m_endColor;
    float m_startRadius;
    float m_endRadius;
    FadeType m_fadeType;
    ovSpriteType m_spriteType;
    float m_radiusScale = 1.0f;
    float m_cameraOffset;
    mlVector3D m_flashPosition{0.0f, 0.0f, 0.0f};
};
