/*
 * Rebuilds a fan of upright fins around one position for each draw, with a single alpha for the
 * whole glow. Begin resets the clock and the flicker of a pooled object, Update advances both, and
 * Render passes the strip from BuildStrip, shaded by Alpha, to the class block.
 */
#include "game/effects/OV_MechBossCylinderGlow.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlockArchive.h"

#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"

#include <cmath>

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovMechBossCylinderGlow, s_stateBlock, nullptr, spPixelBlendMode_AddAlpha, true,
                              false, spTextureBlendMode_Modulate)

ovScheduledObject* ovMechBossCylinderGlow::CreationMethod()
{
    return new ovMechBossCylinderGlow;
}

void ovMechBossCylinderGlow::Begin(const mlVector3D& position)
{
    ovScheduledObject::Begin();
    m_position = position;
    m_elapsedTime = 0.0f;
    m_life = c_life;
    m_jitter = 0.0f;
}

void ovMechBossCylinderGlow::Update()
{
    m_elapsedTime += ovGame::GetStepTime();
    // Without a random generator the last flicker value simply stays.
    if (shRandom* random = shRandom::GetInstance())
        m_jitter = random->GetFloat(-0.15f, 0.15f);
    if (m_elapsedTime > m_life)
        End();
}

float ovMechBossCylinderGlow::Alpha() const
{
    const float t = m_life > 0.0f ? m_elapsedTime / m_life : 1.0f;
    // The fade starts slowly and speeds up: half way through, the base is 0.75 and the flicker
    // moves it between 0.6 and 0.9. The clamp keeps the sum within 0 to 1 near both ends of the
    // life.
    const float a = m_jitter + (1.0f - t * t);
    return a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
}

void ovMechBossCylinderGlow::BuildStrip(spPrimitiveVertex (&strip)[c_vertexCount]) const
{
    // The axis never exceeds an alpha of 48; an Alpha of 0.75 gives 36.
    const uint32_t alpha = static_cast<uint32_t>(48.0f * Alpha());
    const uint32_t centre = alpha << 24 | 0x004F4FFFu;
    // Same colour as the centre with zero alpha, so only the opacity falls off towards the rim.
    const uint32_t rim = 0x004F4FFFu;
    const mlVector3D up(0.0f, 0.0f, c_height);
    for (int i = 0; i < c_finCount; ++i)
    {
        const float phi = c_mlTwoPi * static_cast<float>(i) / static_cast<float>(c_finCount);
        const mlVector3D edge = m_position + mlVector3D(c_radius * std::cos(phi), c_radius * std::sin(phi), 0.0f);
        spPrimitiveVertex* fin = strip + 4 * i;
        fin[0] = ovPrimitiveVertex(edge, rim);
        fin[1] = ovPrimitiveVertex(m_position, centre);
        fin[2] = ovPrimitiveVertex(edge + up, rim);
        fin[3] = ovPrimitiveVertex(m_position + up, centre);
    }
}

void ovMechBossCylinderGlow::Render()
{
    spPrimitiveVertex strip[c_vertexCount];
    BuildStrip(strip);
    {
        const ovPrimitiveRenderer draw(s_stateBlock);
        draw(spRenderPrimitive_TriangleStrip, strip, c_vertexCount);
    }
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}
