#include "game/effects/OV_GlowingSphere.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RenderStateBlockArchive.h"

#include <algorithm>

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovGlowingSphere, s_stateBlock,
                              ovRenderStateBlockArchive::GetEffectTexture("glowingsphere"),
                              spPixelBlendMode_AddAlpha, true, false, spTextureBlendMode_Modulate)

namespace
{

constexpr float c_flashIntensity = 0.85f;

} // namespace

ovScheduledObject* ovGlowingSphereFlash::CreationMethod()
{
    return new ovGlowingSphereFlash;
}

void ovGlowingSphereFlash::Begin(const mlVector3D& position, float radius, float duration)
{
    ovScheduledObject::Begin();
    m_centre = position;
    m_radius = radius;
    m_intensity = c_flashIntensity;
    m_age = 0.0f;
    m_duration = duration;
}

void ovGlowingSphereFlash::Update()
{
    if (m_age >= m_duration)
    {
        End();
        return;
    }
    m_age += ovGame::GetStepTime();
    const float f = m_age / m_duration;
    m_intensity = std::max(0.0f, c_flashIntensity * (1.0f - f * f));
}
