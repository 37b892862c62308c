#pragma once
// Lens flares on pooled sprites: a flare shines the more directly its direction points at the camera and
// is drawn just in front of its place. The flash flare fades out over seven steps and then gives its sprite
// back; the guns that use it build it in place, give it its texture and start it at each shot. The generic
// flare carries its own texture, size and pull, and fades out between two times when it is given them.

#include "game/effects/OV_Sprite.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

class mlMatrix3x4;
class spTexture;

class ovSpriteBehaviour_LensFlare : public ovSpriteBehaviour
{
public:
    static constexpr float c_defaultPullDistance = 0.3f;
    static constexpr float c_defaultExponent = 1.0f;

    // The brightness for the unit view direction d (camera to flare): -(direction . d) to the exponent, the
    // power taken before the sign changes; 0 when that is not above 0 (a non-number included).
    float Brightness(const mlVector3D& d) const;

    // Fatal without a rendering info. The sprite takes the colour's alpha and its red, green and blue times
    // the brightness (at most 1), and the place pulled towards the camera; depth writes off, texture blend
    // mode 2.
    void PreRender(const mlMatrix3x4& camera) override;
    // Depth writes back to what the regulations ask.
    void PostRender(const mlMatrix3x4& camera) override;

    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    mlVector3D m_direction{0.0f, 0.0f, 0.0f};
    spColor m_colour = spColorWhite;
    float m_pullDistance = c_defaultPullDistance;
    float m_exponent = c_defaultExponent;
};

class ovSpriteBehaviour_LensFlareFlash : public ovSpriteBehaviour_LensFlare
{
public:
    // Seven steps at 30 a second.
    static constexpr float c_duration = 0.23333333f;

    // The timer takes the step; below the duration the colour is white at alpha 0.5 (1 - t²) for
    // t = timer / duration, otherwise the flash ends.
    void Update() override;

    spTexture* m_texture = nullptr;
    float m_timer = 0.0f;
};

class ovSpriteBehaviour_GenericLensFlare : public ovSpriteBehaviour_LensFlare
{
public:
    static constexpr float c_noFade = -1.0f;

    // The elapsed time takes the step. With both fade times above 0 and past the fade start, the
    // sprite takes the colour's alpha falling to 0 at the fade end; after it the flare ends.
    void Update() override;
    // The lens flare's, then the sprite placed the distance towards the viewer in front of its place.
    // Fatal without a rendering info.
    void PreRender(const mlMatrix3x4& camera) override;

    spTexture* m_texture = nullptr;
    float m_elapsedTime = 0.0f;
    float m_fadeStartTime = c_noFade;
    float m_fadeEndTime = c_noFade;
    float m_size = 0.0f;
    float m_distanceTowardsViewer = 0.0f;
};
