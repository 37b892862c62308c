/*
 * Colours and places a flare's sprite before each draw by how squarely the flare faces the camera,
 * and ends timed flares. Update moves the clock and may call End; PreRender then works out the
 * brightness, writes the sprite's colour and position and turns depth writes off, which PostRender
 * undoes, so the two have to run as a pair.
 */
#include "game/enemyweapons/OV_LensFlareSpriteBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderingInfo.h"

#include "render/device/SP_RenderDevice.h"

#include <algorithm>
#include <cmath>

float ovSpriteBehaviour_LensFlare::Brightness(const mlVector3D& d) const
{
    // With exponent 1, a dot product of -0.5 gives 0.5, and one of 0.5 gives -0.5, which becomes
    // 0.
    const float k = -std::pow(m_direction * d, m_exponent);
    return k > 0.0f ? k : 0.0f;
}

void ovSpriteBehaviour_LensFlare::PreRender(const mlMatrix3x4&)
{
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    mlVector3D d = m_position - info->GetCameraPosition();
    d.Normalise();
    const float k = Brightness(d);
    if (m_sprite != nullptr)
    {
        m_sprite->SetColor(spColor(std::min(m_colour.r * k, 1.0f), std::min(m_colour.g * k, 1.0f),
                                   std::min(m_colour.b * k, 1.0f), m_colour.a));
        m_sprite->SetPosition(m_position - info->GetCameraDirection() * m_pullDistance);
    }
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        device->SetRenderState(spRenderState_TextureBlendMode, 2);
}

void ovSpriteBehaviour_LensFlare::PostRender(const mlMatrix3x4&)
{
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}

void ovSpriteBehaviour_LensFlareFlash::Update()
{
    m_timer += ovGame::GetStepTime();
    if (!(m_timer < c_duration))
    {
        End();
        return;
    }
    const float t = m_timer / c_duration;
    // Halfway, t = 0.5 gives alpha 0.5 × 0.75 = 0.375; PreRender carries the colour on to the
    // sprite.
    m_colour = spColor(1.0f, 1.0f, 1.0f, 0.5f * (1.0f - t * t));
}

void ovSpriteBehaviour_GenericLensFlare::Update()
{
    m_elapsedTime += ovGame::GetStepTime();
    // The default times of -1 fail this test, so a flare left with them is never ended from here.
    if (!(m_fadeStartTime > 0.0f && m_fadeEndTime > 0.0f && m_elapsedTime > m_fadeStartTime))
        return;
    // Equal fade times end here, which keeps the division below from a zero span.
    if (m_elapsedTime > m_fadeEndTime)
    {
        End();
        return;
    }
    if (m_sprite != nullptr)
        m_sprite->SetColor(spColor(m_colour.r, m_colour.g, m_colour.b,
                                   m_colour.a * (1.0f - (m_elapsedTime - m_fadeStartTime) /
                                                            (m_fadeEndTime - m_fadeStartTime))));
}

void ovSpriteBehaviour_GenericLensFlare::PreRender(const mlMatrix3x4& camera)
{
    ovSpriteBehaviour_LensFlare::PreRender(camera);
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    // Replaces the position the base call has just written, so the base has to run first and
    // m_pullDistance does not decide where this flare is drawn.
    if (m_sprite != nullptr)
        m_sprite->SetPosition(m_position - info->GetCameraDirection() * m_distanceTowardsViewer);
}
