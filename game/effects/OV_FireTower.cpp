/*
 * Draws a column of scrolling, noise-warped texture that shoots up, then narrows and fades out.
 * Begin picks random scroll and noise values once, Update only advances the time, and Render
 * rebuilds the geometry from that time at each call. The column is a stack of open bands drawn as
 * triangle strips, with a soft flat fringe on either side facing the camera. Begin has to come
 * first, since it sets the life that Render divides by.
 */
#include "game/effects/OV_FireTower.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "render/device/SP_RenderDevice.h"
#include "support/ML_Scalar.h"
#include "support/UT_Noise.h"

#include <cmath>

namespace
{

constexpr float c_radius = 0.5f;
constexpr float c_height = 10.0f;
constexpr float c_textureHeight = 8.0f;
constexpr float c_riseTime = 0.25f;
// The texture wraps four times round the column.
constexpr float c_wraps = 4.0f;

// Subtracting the floor also works below zero, where the downward scroll leads: -0.25 gives 0.75.
float Fraction(float x)
{
    return x - std::floor(x);
}

// Expects a channel from 0 to 1 and cuts rather than rounds, so 0.5 gives 127. Larger values wrap:
// 1.5 gives 382, which is masked to 126.
uint32_t Byte(float channel)
{
    return static_cast<uint32_t>(static_cast<int32_t>(255.0f * channel)) & 0xFFu;
}

} // namespace

// C++ initialises members in the order of their declaration, so m_texture has to stay declared
// before m_defaultTexture, which copies it. The copy lets Begin fall back after an earlier call
// has replaced m_texture.
ovFireTower::ovFireTower()
    : m_texture(ovEffectTexture("explicitclouds")), m_defaultTexture(m_texture),
      m_fringeTexture(ovEffectTexture("subtleclouds"))
{
}

ovScheduledObject* ovFireTower::CreationMethod()
{
    return new ovFireTower;
}

void ovFireTower::Begin(const mlVector3D& position, spTexture* texture, const spColor& colour, float life)
{
    ovScheduledObject::Begin();
    m_position = position;
    m_elapsed = 0.0f;
    m_life = life;
    m_texture = texture != nullptr ? texture : m_defaultTexture;
    m_colour = colour;
    // Each vector's second component is drawn before its first.
    m_scrollVelocity.y = -2.0f - 0.5f * ovBehaviourDraw();
    // For draws from 0 to 1, the sideways scroll lies between -0.5 and 0.5 and the vertical one
    // between -2.5 and -2, so the texture always runs the same way along the column.
    m_scrollVelocity.x = -0.5f + ovBehaviourDraw();
    m_textureOffset.y = ovBehaviourDraw();
    m_textureOffset.x = ovBehaviourDraw();
    // For the same draws, the noise drifts at 0.7 to 1.3 and spans 2.5 to 5.5 units across the
    // grid, so towers do not warp alike.
    m_noiseVelocity.y = 1.0f + (-0.3f + 0.6f * ovBehaviourDraw());
    m_noiseVelocity.x = 1.0f + (-0.3f + 0.6f * ovBehaviourDraw());
    m_noiseSpread.y = 4.0f + (-1.5f + 3.0f * ovBehaviourDraw());
    m_noiseSpread.x = 4.0f + (-1.5f + 3.0f * ovBehaviourDraw());
}

void ovFireTower::Update()
{
    m_elapsed += ovGame::GetStepTime();
    // Written as a negation so that a life that is not a number ends the effect as well.
    if (!(m_elapsed <= m_life))
        End();
}

float ovFireTower::HeightAt(float t)
{
    // Grows evenly to full height in the first quarter second: 4 high at 0.1 s.
    return c_height * mlClamp(t / c_riseTime, 0.0f, 1.0f);
}

float ovFireTower::RadiusAt(float t, float life)
{
    // Zero until the last second, then up to 1. With a life of 3, time 2.5 gives 0.5 and a radius
    // of 0.375. A life below one second starts already narrowed.
    const float o = mlClamp(t - (life - 1.0f), 0.0f, 1.0f);
    return c_radius * (1.0f - o * o);
}

void ovFireTower::Render()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    // A tower of no life draws nothing.
    if (device == nullptr || !(m_life > 0.0f))
        return;
    ovRenderStateManager::ApplyBaseState();
    device->SetTexture(0, m_texture);
    device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_AddAlpha);
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    if (environment != nullptr)
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    device->SetRenderState(spRenderState_TextureClampMode, 0);

    // The check on the life above keeps this from dividing by zero.
    const float t = m_elapsed / m_life;
    const float r = RadiusAt(m_elapsed, m_life);
    const float h = HeightAt(m_elapsed);
    // Grows in step with the height, so the texture is uncovered as the column rises instead of
    // being stretched.
    const float k = c_textureHeight * mlClamp(m_elapsed / c_riseTime, 0.0f, 1.0f);

    uint32_t colour = Byte(m_colour.a) << 24 | Byte(m_colour.r) << 16 | Byte(m_colour.g) << 8 | Byte(m_colour.b);
    // Takes the packed alpha back out and fades it evenly over the life: 255 at a quarter of the
    // life becomes 191.
    const uint32_t alpha = static_cast<uint32_t>(static_cast<int32_t>((1.0f - t) * static_cast<float>(colour >> 24)));
    colour = (colour & 0x00FFFFFFu) | (alpha & 0xFFu) << 24;

    // The warp, shared by the three bands: rows at the band edges, columns round the column.
    float grid[c_bands + 1][c_columns];
    // The grid has one more row than there are bands, so two neighbouring bands read the same warp
    // at their common edge and the texture meets there.
    const mlVector2D drift(m_noiseVelocity.x * m_elapsed, m_noiseVelocity.y * m_elapsed);
    for (int i = 0; i <= c_bands; ++i)
        for (int j = 0; j < c_columns; ++j)
        {
            const float x = std::fabs(drift.x + m_noiseSpread.x * static_cast<float>(j) / c_columns);
            const float y = std::fabs(drift.y + m_noiseSpread.y * static_cast<float>(i) / c_bands);
            grid[i][j] = utNoise::GetNoiseInternalPS2({x, y, 0.0f, 0.0f}, utNoise::c_k2, utNoise::c_k3);
        }
    // Dropping whole repeats keeps the coordinates small however long the tower lasts.
    const float su = Fraction(m_textureOffset.x + m_scrollVelocity.x * m_elapsed);
    const float sv = Fraction(m_textureOffset.y + m_scrollVelocity.y * m_elapsed);

    const mlVector3D up(0.0f, 0.0f, 1.0f);
    {
        const ovPrimitiveRenderer renderer;
        spPrimitiveVertex strip[c_bandVertexCount];
        for (int b = 0; b < c_bands; ++b)
        {
            const mlVector3D lower = m_position + up * (h * static_cast<float>(b) / c_bands);
            const mlVector3D upper = m_position + up * (h * static_cast<float>(b + 1) / c_bands);
            const float lowerV = k * static_cast<float>(b) / c_bands;
            const float upperV = k * static_cast<float>(b + 1) / c_bands;
            for (int j = 0; j < c_columns; ++j)
            {
                float sine = 0.0f;
                float cosine = 0.0f;
                mlSinCosFast(mlAngleNormalise(c_mlTwoPi * static_cast<float>(j) / c_columns), sine, cosine);
                const mlVector3D radial(r * cosine, r * sine, 0.0f);
                const float u = su + c_wraps * static_cast<float>(j) / c_columns;
                // The warp shifts only v, so the pattern wavers along the height while its wraps
                // round the column stay even. Lower and upper vertices alternate, as the strip
                // requires.
                strip[2 * j] = ovPrimitiveVertex(lower + radial, colour, u, sv + grid[b][j] + lowerV);
                strip[2 * j + 1] = ovPrimitiveVertex(upper + radial, colour, u, sv + grid[b + 1][j] + upperV);
            }
            // Closes the ring with copies of the first pair, so position and warp match exactly.
            // Their u goes on by the four wraps; without that the last quad would run the texture
            // backwards across all of them.
            strip[2 * c_columns] = strip[0];
            strip[2 * c_columns].u += c_wraps;
            strip[2 * c_columns + 1] = strip[1];
            strip[2 * c_columns + 1].u += c_wraps;
            renderer(spRenderPrimitive_TriangleStrip, strip, c_bandVertexCount);
        }

        device->SetTexture(0, m_fringeTexture);
        const mlVector3D left = ovRenderingInfo::GetInstance()->GetCameraLeft();
        const uint32_t rgb = colour & 0x00FFFFFFu;
        // The inner edge fades from alpha 127 to 0 over the life, 63 at the midpoint, and does not
        // depend on the colour's own alpha. The outer edge has alpha 0, which softens the outline.
        const uint32_t inner = rgb | (static_cast<uint32_t>(static_cast<int32_t>(127.0f * (1.0f - t))) & 0xFFu) << 24;
        const uint32_t outer = rgb;
        const mlVector3D top = up * h;
        for (const float side : {1.0f, -1.0f})
        {
            // The fringe begins at 0.9 of the radius, just inside the outline, so no gap shows
            // between it and the column. Both edges shrink with the radius.
            const mlVector3D near = left * (side * 0.9f * r);
            const mlVector3D far = left * (side * 1.5f * r);
            const spPrimitiveVertex fringe[c_fringeVertexCount] = {
                ovPrimitiveVertex(m_position + near, inner, m_textureOffset.x + su, m_textureOffset.y + sv),
                ovPrimitiveVertex(m_position + far, outer, m_textureOffset.x + 1.0f + su, m_textureOffset.y + sv),
                ovPrimitiveVertex(m_position + top + near, inner, m_textureOffset.x + su, m_textureOffset.y + sv + k),
                ovPrimitiveVertex(m_position + top + far, outer, m_textureOffset.x + 1.0f + su,
                                  m_textureOffset.y + sv + k)};
            renderer(spRenderPrimitive_TriangleStrip, fringe, c_fringeVertexCount);
        }
        if (environment != nullptr)
            environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
    }
}
