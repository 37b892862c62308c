/*
 * Animates one borrowed sprite per behaviour, either by a fixed count of steps or by elapsed time.
 * Begin binds the sprite and sets its starting look, each Update changes it, and End closes the
 * flash when the count or the duration runs out.
 */
#include "game/particles/OV_FlashSpriteBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RenderingInfo.h"

// Flash

void ovSpriteBehaviour_Flash::Step(float fade)
{
    // Both factors compound from step to step. From radius 1 and white, the seventh Update reaches
    // a radius of about 1.95 and channels of about 0.32, then ends the flash; the glow's factor
    // 0.7 leaves about 0.08.
    m_sprite->SetRadius(m_sprite->GetRadius() * 1.1f);
    const spColor& c = m_sprite->GetColor();
    m_sprite->SetColor(spColor(c.r * fade, c.g * fade, c.b * fade, c.a * fade));
    if (--m_framesLeft < 1)
        End();
}

void ovSpriteBehaviour_Flash::Update()
{
    Step(0.85f);
}

void ovSpriteBehaviour_Flash::Begin(ovSprite& sprite, const mlVector3D& position)
{
    ovSpriteBehaviour::Begin(sprite);
    sprite.SetTexture(m_texture);
    sprite.SetPosition(position);
    sprite.SetRadius(1.0f);
    sprite.SetColor(spColorWhite);
    sprite.SetPixelBlend(10);
    m_framesLeft = 7;
}

void ovSpriteBehaviour_FlashGlow::Update()
{
    Step(0.7f);
}

// GenericFlash

ovSpriteBehaviour_GenericFlash::ovSpriteBehaviour_GenericFlash(spTexture* texture, const spColor& startColor,
                                                               const spColor& endColor, float startRadius,
                                                               float endRadius, float duration, FadeType fadeType,
                                                               ovSpriteType spriteType, float cameraOffset)
    : m_texture(texture), m_duration(duration), m_startColor(startColor), m_endColor(endColor),
      m_startRadius(startRadius), m_endRadius(endRadius), m_fadeType(fadeType), m_spriteType(spriteType),
      m_cameraOffset(cameraOffset)
{
}

void ovSpriteBehaviour_GenericFlash::Update()
{
    m_elapsed += ovGame::GetStepTime();
    // A flash without a duration has nothing to show: it ends rather than divide by it.
    if (!(m_duration > 0.0f))
    {
        // The negated test also catches a duration that is NaN.
        End();
        return;
    }
    const float t = m_elapsed / m_duration;
    if (t > 1.0f)
    {
        End();
        // The sprite is given back by End, so nothing below may touch it.
        return;
    }
    float w;
    // The colour weight for t = 0.5 is 0.5, 0.25, 0.125 or 0.0625, so a higher power holds the
    // start colour longer. The radius follows plain t whatever the type.
    switch (m_fadeType)
    {
    case FadeType_Linear:
        w = t;
        break;
    case FadeType_Cube:
        w = t * t * t;
        break;
    case FadeType_Fourth:
        w = t * t * t * t;
        break;
    default:
        w = t * t;
        break;
    }
    m_sprite->SetColor(m_startColor + w * (m_endColor - m_startColor));
    m_sprite->SetRadius(m_radiusScale * (m_startRadius + t * (m_endRadius - m_startRadius)));
}

void ovSpriteBehaviour_GenericFlash::PreRender(const mlMatrix3x4& camera)
{
    ovSpriteBehaviour::PreRender(camera);
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    // Computed from the stored flash position, not from the sprite's own, so the offset does not
    // add up from view to view.
    if (m_sprite != nullptr)
        m_sprite->SetPosition(m_flashPosition - info->GetCameraDirection() * m_cameraOffset);
}

void ovSpriteBehaviour_GenericFlash::Begin(ovSprite& sprite, const mlVector3D& position, float scale)
{
    ovSpriteBehaviour::Begin(sprite);
    m_radiusScale = scale;
    m_flashPosition = position;
    sprite.SetPosition(position);
    sprite.SetTexture(m_texture);
    sprite.SetColor(m_startColor);
    sprite.SetRadius(scale * m_startRadius);
    sprite.SetPixelBlend(10);
    sprite.SetType(m_spriteType);
    m_elapsed = 0.0f;
}
