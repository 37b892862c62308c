/*
 * Draws a ring-shaped band as one closed triangle strip whose radius, height and opacity all
 * follow from its age as a fraction of its life. Begin resets the state of a run, so a pooled
 * object can be started again, and Update adds to the age until it calls End. Render has
 * BuildStrip work out the vertices afresh from age, position, scale and phase, so no geometry is
 * kept between frames. The render state block is built once, in the constructor, and serves each
 * run.
 */
#include "game/effects/OV_MechBossRisingCylinder.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_CameraShakeControl.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateBlockArchive.h"

#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

// The radius over the life, as a fraction of the narrowing from 33 to 3.
constexpr float c_radiusProfile[10] = {1.0f, 0.4f, 0.15f, 0.1f, 0.075f, 0.025f, 0.0f, 0.0f, 0.0f, 0.0f};

} // namespace

ovMechBossRisingCylinder::ovMechBossRisingCylinder()
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(ovRenderStateBlockArchive::GetEffectTexture("standingshockwave"), spMaterialDefault,
                       spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear, spTextureBlendMode_Modulate, true,
                       false);
    m_stateBlock.reset(builder.Build());
}

// Defaulted here because unique_ptr needs the complete block type to delete it, and the header
// only forward-declares that type.
ovMechBossRisingCylinder::~ovMechBossRisingCylinder() = default;

ovScheduledObject* ovMechBossRisingCylinder::CreationMethod()
{
    return new ovMechBossRisingCylinder;
}

void ovMechBossRisingCylinder::Begin(const mlVector3D& position, float scale)
{
    ovScheduledObject::Begin();
    m_position = position;
    m_scale = scale;
    m_elapsedTime = 0.0f;
    m_life = c_life;
    shRandom* random = shRandom::GetInstance();
    m_phase = random != nullptr ? random->GetFloat(0.0f, c_mlTwoPi) : 0.0f;
}

void ovMechBossRisingCylinder::Update()
{
    m_elapsedTime += ovGame::GetStepTime();
    if (m_elapsedTime > m_life)
        End();
}

float ovMechBossRisingCylinder::RadiusAt(float t)
{
    // A profile value of 0.4 gives 3 + 30 * 0.4 = 15.
    return 3.0f + 30.0f * ovCameraShakeControl::CurveValue(c_radiusProfile, 10, t);
}

float ovMechBossRisingCylinder::HeightAt(float t)
{
    return -1.0f + 11.0f * t * t;
}

float ovMechBossRisingCylinder::AlphaAt(float t)
{
    // At t = 0.05, d is 0.9 and a is 3 * 0.19 = 0.57; from about t = 0.09 to 0.91 the result is
    // held at 1. A t past 1 makes a negative, which the clamp turns into 0.
    const float d = 1.0f - 2.0f * t;
    const float a = 3.0f * (1.0f - d * d);
    return a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
}

void ovMechBossRisingCylinder::BuildStrip(spPrimitiveVertex (&strip)[c_vertexCount]) const
{
    // Before the first Begin the life is 0; the band then counts as finished instead of dividing
    // by zero.
    const float t = m_life > 0.0f ? m_elapsedTime / m_life : 1.0f;
    const float radius = RadiusAt(t);
    const mlVector3D centre = m_position + mlVector3D(0.0f, 0.0f, HeightAt(t));
    const uint32_t colour = static_cast<uint32_t>(31.0f * AlphaAt(t)) << 24 | 0x00FFFFFFu;
    const float scroll = 5.0f * m_elapsedTime;
    // Keeping just the fraction holds u below 7 at any age, and a whole repeat dropped does not
    // show on a wrapping texture.
    const float u0 = scroll - std::floor(scroll);
    const mlVector3D up(0.0f, 0.0f, m_scale);
    for (int i = 0; i < c_segments; ++i)
    {
        const float phi = c_mlTwoPi * static_cast<float>(i) / static_cast<float>(c_segments);
        float sine = 0.0f;
        float cosine = 0.0f;
        mlSinCosFast(mlAngleNormalise(phi), sine, cosine);
        const mlVector3D offset(radius * cosine, radius * sine, 0.0f);
        // One wave per turn. Both edges share the lift, about 0 to 2, so the band undulates while
        // its height stays m_scale.
        const float wave = mlSinFast(mlAngleNormalise(m_phase + phi - c_mlPi));
        const mlVector3D lift(0.0f, 0.0f, 1.0f + wave);
        const float u = u0 + 6.0f * static_cast<float>(i) / static_cast<float>(c_segments);
        strip[2 * i] = ovPrimitiveVertex(centre + offset + lift, colour, u, 1.0f);
        strip[2 * i + 1] = ovPrimitiveVertex(centre + up + 1.05f * offset + lift, colour, u, 0.0f);
    }
    // The texture wraps six times round: the closing pair repeats the first one repeat on.
    strip[2 * c_segments] = strip[0];
    // The last regular pair sits at u0 + 5.8, so the seam must end at u0 + 6; plain u0 would run
    // the texture backwards across the final quad.
    strip[2 * c_segments].u += 6.0f;
    strip[2 * c_segments + 1] = strip[1];
    strip[2 * c_segments + 1].u += 6.0f;
}

void ovMechBossRisingCylinder::Render()
{
    spPrimitiveVertex strip[c_vertexCount];
    BuildStrip(strip);
    {
        const ovPrimitiveRenderer draw(m_stateBlock.get());
        draw(spRenderPrimitive_TriangleStrip, strip, c_vertexCount);
    }
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}
