/*
 * Draws a burst of additive streaks from one centre and dims them as time passes. Begin stores the
 * placement and zeroes the clock, Update advances that clock and ends the glow, and Render turns
 * the progress into one alpha shared by the whole burst. No streak directions are stored: Render
 * and StreakEnd each regenerate them from seed 0, so their draws must stay in the same order.
 */
#include "game/effects/OV_SmallPlasmaExplosionStreakyGlow.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_SimplePrimitives.h"
#include "game/materials/OV_TextureSource.h"

#include "render/device/SP_RenderDevice.h"
#include "shell/SH_Random.h"

namespace
{

// The top byte stays zero because Render ORs the alpha into it.
constexpr uint32_t c_streakRGB = 0x007F7FFFu;

spTexture* PlasmaImpact()
{
    ovTextureSource* source = ovTextureSource::GetInstance();
    return source != nullptr ? source->GetTexture(kswString("plasmaimpact"), ovTextureStorage_Effects)
                             : nullptr;
}

float Uniform(shRandomGenerator& random)
{
    return static_cast<float>(random.Get()) * shRandom::s_reciprocalMax;
}

} // namespace

ovSmallPlasmaExplosionStreakyGlow::ovSmallPlasmaExplosionStreakyGlow() : m_texture(PlasmaImpact()) {}

ovScheduledObject* ovSmallPlasmaExplosionStreakyGlow::CreationMethod()
{
    return new ovSmallPlasmaExplosionStreakyGlow;
}

void ovSmallPlasmaExplosionStreakyGlow::Begin(const mlVector3D& centre, float duration, float length)
{
    ovScheduledObject::Begin();
    m_centre = centre;
    m_duration = duration;
    m_length = length;
    // Pooled glows are begun again, so the clock left by the previous run has to be cleared.
    m_elapsed = 0.0f;
}

void ovSmallPlasmaExplosionStreakyGlow::Update()
{
    m_elapsed += ovGame::GetStepTime();
    // Without a duration there is nothing to fade: over at once, even on a step of no time.
    if (m_elapsed > m_duration || !(m_duration > 0.0f))
        End();
}

float ovSmallPlasmaExplosionStreakyGlow::Progress() const
{
    return m_duration > 0.0f ? m_elapsed / m_duration : 1.0f;
}

uint32_t ovSmallPlasmaExplosionStreakyGlow::AlphaFor(float flicker) const
{
    const float p = Progress();
    // The fade is quadratic, slow at first. At p = 0.5 without flicker b is 0.75 and the alpha is
    // 47 (47.25 truncated). At p = 0 a flicker of 0.15 gives 1.15, which the clamp cuts to 1, so
    // the alpha peaks at 63.
    float b = 1.0f - p * p + flicker;
    b = b < 0.0f ? 0.0f : (b > 1.0f ? 1.0f : b);
    return static_cast<uint32_t>(63.0f * b) & 0xFFu;
}

mlVector3D ovSmallPlasmaExplosionStreakyGlow::StreakEnd(int32_t streak) const
{
    shRandomGenerator random(0);
    mlVector3D d(0.0f, 0.0f, 0.0f);
    // The generator can't skip ahead, so all earlier streaks are drawn and discarded: streak 2
    // takes nine draws and keeps the last three.
    for (int32_t i = 0; i <= streak; ++i)
    {
        const float u1 = Uniform(random);
        const float u2 = Uniform(random);
        const float u3 = Uniform(random);
        d = mlVector3D(-1.0f + 2.0f * u3, -1.0f + 2.0f * u2, -1.0f + 2.0f * u1);
    }
    return m_centre + d * m_length;
}

void ovSmallPlasmaExplosionStreakyGlow::Render()
{
    ovRenderStateManager::ApplyBaseState();
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
    {
        device->SetTexture(0, m_texture);
        device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_AddAlpha);
    }
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    if (environment != nullptr)
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);

    shRandom* shell = shRandom::GetInstance();
    // Drawn once per call, outside the loop, so the streaks flicker together.
    const float flicker = shell != nullptr ? shell->GetFloat(-c_flicker, c_flicker) : 0.0f;
    const uint32_t colour = AlphaFor(flicker) << 24 | c_streakRGB;
    // Seeded alike at every call: the same streaks every frame and for every glow.
    shRandomGenerator random(0);
    for (int32_t i = 0; i < c_streakCount; ++i)
    {
        const float u1 = Uniform(random);
        const float u2 = Uniform(random);
        const float u3 = Uniform(random);
        // The third draw goes to x and the first to z; StreakEnd must match this.
        const mlVector3D d(-1.0f + 2.0f * u3, -1.0f + 2.0f * u2, -1.0f + 2.0f * u1);
        ovSimplePrimitives::DrawSidewaysCylinderSprite(m_centre, m_centre + d * m_length, c_streakWidth,
                                                       colour, nullptr);
    }

    if (environment != nullptr)
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}
