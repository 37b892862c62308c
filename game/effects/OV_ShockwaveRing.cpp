/*
 * Animates slot 0 of the concentric-rings base as a single expanding ring. Construction fixes the
 * ring and segment counts, Begin tilts the plane and stores the radii and duration, and Update
 * then derives radius, alpha, band width and texture offset from the elapsed time rather than
 * adding to their last values.
 */
#include "game/effects/OV_ShockwaveRing.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RenderStateBlockArchive.h"

#include "shell/SH_Random.h"

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovShockwaveRing, s_stateBlock,
                              ovRenderStateBlockArchive::GetEffectTexture("shockblast"),
                              spPixelBlendMode_Alpha, true, false, spTextureBlendMode_Modulate)

namespace
{

constexpr float c_tilt = 0.35f;
constexpr float c_startBand = 1.2f;
constexpr float c_bandGrowth = 0.29999995f;
constexpr float c_textureSlide = 1.6f;

} // namespace

ovShockwaveRing::ovShockwaveRing()
{
    m_ringCount = 1;
    m_segments = 20;
    m_textureRepeat.x = 1.0f;
    m_renderStateBlock = s_stateBlock;
}

ovScheduledObject* ovShockwaveRing::CreationMethod()
{
    return new ovShockwaveRing;
}

void ovShockwaveRing::Begin(const mlVector3D& position, float startRadius, float endRadius, float duration)
{
    shRandom* random = shRandom::GetInstance();
    const float z = random->GetFloat(-c_tilt, c_tilt);
    const float y = random->GetFloat(-c_tilt, c_tilt);
    const float x = random->GetFloat(-c_tilt, c_tilt);
    // The random z only changes the upright part, which stays at 0.65 or more, so the sum cannot
    // vanish before it is normalised.
    mlVector3D normal = mlVectorZ + mlVector3D(x, y, z);
    normal.Normalise();
    // The archive may have been rebuilt since the pool was made.
    m_renderStateBlock = s_stateBlock;
    ovConcentricRings::Begin(position, normal);
    m_tilt[0] = 0.0f;
    m_textureOffset[0] = mlVector2D(0.0f, 0.0f);
    m_radius[0] = startRadius;
    m_colour[0] = 0x00FFFFFFu;
    m_bandWidth[0] = c_startBand;
    m_elapsed = 0.0f;
    m_startRadius = startRadius;
    m_endRadius = endRadius;
    m_duration = duration;
}

void ovShockwaveRing::Update()
{
    m_elapsed += ovGame::GetStepTime();
    if (m_elapsed > m_duration)
    {
        End();
        return;
    }
    const float p = m_elapsed / m_duration;
    // A parabola over the progress: 0 at both ends and 1 half way. At p = 0.25 it is 0.75, which
    // gives alpha 57 against a peak of 76.
    const float rise = 1.0f - (1.0f - 2.0f * p) * (1.0f - 2.0f * p);
    m_radius[0] = m_startRadius + p * (m_endRadius - m_startRadius);
    m_colour[0] = (static_cast<uint32_t>(static_cast<int32_t>(255.0f * 0.3f * rise)) & 0xFFu) << 24 | 0xFFFFFFu;
    m_bandWidth[0] = c_startBand + c_bandGrowth * p;
    m_textureOffset[0].x = c_textureSlide * p;
}
