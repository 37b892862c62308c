/*
 * Draws bursts whose pieces are not stored: each Render works out every direction again from the
 * seed, the piece's index and a noise coordinate w. The life fraction s then sets how far the
 * pieces reach and how opaque they are. With w fixed the directions hold still; with the clock as
 * w they drift. Changing the seed during a sparkle's life therefore makes its whole pattern jump.
 * UpdateTimed ends a sparkle's life for the four classes alike.
 */
#include "game/effects/OV_SphereBurstSparkles.h"

#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "support/ML_Scalar.h"
#include "support/UT_Noise.h"

#include <cmath>

namespace
{

constexpr float c_streakWidth = 0.25f;

void ResetOptions()
{
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
    {
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    }
}

float Noise(uint32_t a, float w)
{
    // The index becomes a float, so above 2^24 neighbouring values can merge: 16777217 reads as
    // 16777216. The sign of w has no effect.
    return utNoise::GetNoiseInternalPS2({static_cast<float>(a), std::fabs(w), 0.0f, 0.0f}, utNoise::c_k2,
                                        utNoise::c_k3);
}

// The life fraction; a duration of 0 or less has ended already.
float Progress(float time, float duration)
{
    return duration > 0.0f ? time / duration : 1.0f;
}

uint32_t Alpha(float value)
{
    // Truncates, so 127.5 gives 127. The mask wraps rather than saturates: 256 would give 0. Going
    // through int32_t keeps a small negative value defined, where a direct cast to unsigned would
    // not be.
    return static_cast<uint32_t>(static_cast<int32_t>(value)) & 0xFFu;
}

template <typename T>
void UpdateTimed(T& sparkle, float dt)
{
    // The qualified name bypasses virtual dispatch; a plain call would re-enter the derived
    // UpdateSparkle and recurse without end. The negated comparison also ends the sparkle when the
    // time equals the duration or either is NaN.
    sparkle.ovSparkleBase::UpdateSparkle(dt);
    if (!(sparkle.GetTime() < sparkle.m_duration))
        sparkle.SetActive(false);
}

// Streaks from the origin along each direction.
void DrawStreaks(const ovGenericInterfaceReduced_RenderStateBlock* block, uint32_t seed, int32_t count, float w,
                 bool hemisphere, float length, uint32_t colour)
{
    {
        // The inner scope destroys the stream before the options are reset.
        ovPrimitiveDevice_CylindricalSpriteStreamLocalEqualsWorld stream(block);
        for (int32_t i = 0; i < count; ++i)
            stream.Add(mlVector3DZero, ovSphereBurstDirection(seed, i, w, hemisphere), c_streakWidth, length, colour);
    }
    ResetOptions();
}

} // namespace

mlVector3D ovSphereBurstDirection(uint32_t seed, int32_t index, float w, bool hemisphere)
{
    // Unsigned products wrap on overflow, which the cube reaches at index 1626. With seed 10,
    // index 2 samples 18, 14 and 12. Indices 0 and 1 sample one value three times, so their
    // unmirrored directions lie on the x = y = z diagonal.
    const auto i = static_cast<uint32_t>(index);
    const float na = Noise(seed + i * i * i, w);
    const float nb = Noise(seed + i * i, w);
    const float nc = Noise(seed + i, w);
    mlVector3D direction(nc, nb, hemisphere ? std::fabs(na) : na);
    direction.NormaliseSafe();
    return direction;
}

// ovSphereLineSparkle

ovSphereLineSparkle::ovSphereLineSparkle(ovSparkleManager* manager) : ovSparkleBase(manager) {}

void ovSphereLineSparkle::UpdateSparkle(float dt)
{
    UpdateTimed(*this, dt);
}

void ovSphereLineSparkle::Render()
{
    if (m_updated == 0)
        return;
    const float s = Progress(m_time, m_duration);
    const float k = m_inward ? 1.0f - s : s;
    const uint32_t rgb = m_colour & 0xFFFFFFu;
    // The mask drops the alpha in m_colour. The centre fades over the life while the tip has alpha
    // 0, so the line thins out along its length. At s = 0.5 and radius 2 it is 1 long with centre
    // alpha 127.
    const uint32_t centre = Alpha(255.0f * (1.0f - s)) << 24 | rgb;
    {
        const ovPrimitiveRenderer renderer(m_stateBlock);
        for (int32_t i = 0; i < m_count; ++i)
        {
            const mlVector3D tip = ovSphereBurstDirection(m_seed, i, m_time, false) * (m_radius * k);
            const spPrimitiveVertex line[2] = {{0.0f, 0.0f, 0.0f, centre, 0.0f, 0.0f},
                                               {tip.x, tip.y, tip.z, rgb, 0.0f, 0.0f}};
            renderer(spRenderPrimitive_LineList, line, 2);
        }
        ResetOptions();
    }
}

// ovSphereStretchSpriteSparkle

ovSphereStretchSpriteSparkle::ovSphereStretchSpriteSparkle(ovSparkleManager* manager) : ovSparkleBase(manager) {}

void ovSphereStretchSpriteSparkle::UpdateSparkle(float dt)
{
    UpdateTimed(*this, dt);
}

void ovSphereStretchSpriteSparkle::Render()
{
    if (m_updated == 0)
        return;
    const float s = Progress(m_time, m_duration);
    float k = 1.0f;
    // Shrink wins when both length flags are set, as fading out does below.
    if ((m_flags & c_flagShrink) != 0)
        k = 1.0f - s;
    else if ((m_flags & c_flagGrow) != 0)
        k = s;
    float alpha = 255.0f;
    if ((m_flags & c_flagFadeOut) != 0)
        alpha = 255.0f * (1.0f - s);
    else if ((m_flags & c_flagFadeIn) != 0)
        alpha = 255.0f * s;
    const float w = (m_flags & c_flagWander) != 0 ? m_time : 0.0f;
    DrawStreaks(m_stateBlock, m_seed, m_count, w, false, m_radius * k, Alpha(alpha) << 24 | 0xFFFFFFu);
}

// ovSphereSpriteSparkle

ovSphereSpriteSparkle::ovSphereSpriteSparkle(ovSparkleManager* manager) : ovSparkleBase(manager) {}

void ovSphereSpriteSparkle::UpdateSparkle(float dt)
{
    UpdateTimed(*this, dt);
}

void ovSphereSpriteSparkle::Render()
{
    if (m_updated == 0)
        return;
    const float s = Progress(m_time, m_duration);
    const float k = m_inward ? 1.0f - s : s;
    // The angle runs from 270 to 360 degrees, so -sine falls from 1 to 0 along a cosine curve.
    // Halfway the alpha is about 180, where a linear fade would give 127.
    const float sine = mlSinFast(mlAngleNormalise(c_mlPi / 180.0f * (270.0f + 90.0f * s)));
    const uint32_t colour = Alpha(255.0f * -sine) << 24 | 0xFFFFFFu;
    const uint32_t native = ovNativeColour(colour);
    {
        ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream(m_stateBlock, 1.0f, 0.0f);
        for (int32_t i = 0; i < m_count; ++i)
            stream.AddNativeColor(ovSphereBurstDirection(m_seed, i, 0.0f, false) * (m_radius * k), c_spriteSize,
                                  native, colour);
    }
    ResetOptions();
}

// ovHemiSphereStretchSpriteSparkle

ovHemiSphereStretchSpriteSparkle::ovHemiSphereStretchSpriteSparkle(ovSparkleManager* manager)
    : ovSparkleBase(manager)
{
}

void ovHemiSphereStretchSpriteSparkle::UpdateSparkle(float dt)
{
    UpdateTimed(*this, dt);
}

void ovHemiSphereStretchSpriteSparkle::Render()
{
    if (m_updated == 0)
        return;
    const float s = Progress(m_time, m_duration);
    const float k = m_inward ? 1.0f - s : s;
    // The clock as w makes these streaks drift, and they fade out whether they grow or shrink.
    DrawStreaks(m_stateBlock, m_seed, m_count, m_time, true, m_radius * k,
                Alpha(255.0f * (1.0f - s)) << 24 | 0xFFFFFFu);
}
