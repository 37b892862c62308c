/*
 * Builds a burst of streaks afresh on each Render from a centre, a width, a colour and two seeds
 * that Begin stores. Render starts new generators from those seeds, so equal seeds and an
 * unchanged order of draws give the same streaks again. The hemisphere version reuses the seeds,
 * colour packing and length rule of the sphere version, bends the directions towards its facing
 * and leaves the texture filter alone.
 */
#include "game/effects/OV_SphereStreakyGlow.h"

#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_RenderDevice.h"
#include "shell/SH_Random.h"

namespace
{

uint32_t NextRaw()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetIntegerBelow(shRandom::s_maxPlusOne) : 0u;
}

void ResetDepthWrite()
{
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}

} // namespace

// Scales a raw draw by the reciprocal of the generator's maximum; the callers' formulas count on a
// result from 0 to 1.
float ovSphereStreakyGlow::Uniform(uint32_t draw)
{
    return static_cast<float>(draw) * shRandom::s_reciprocalMax;
}

uint32_t ovSphereStreakyGlow::PackedColour() const
{
    return spColorToPacked(m_colour);
}

void ovSphereStreakyGlow::Begin(const mlVector3D& position)
{
    ovScheduledObject::Begin();
    m_centre = position;
    m_directionSeed = NextRaw();
    m_lengthSeed = NextRaw();
}

void ovSphereStreakyGlow::Render()
{
    spRenderDeviceBase* device = spGetRenderDevice();
    device->SetRenderState(spRenderState_TextureFilterMode, spTextureFilterMode_Point);
    const uint32_t colour = PackedColour();
    {
        // The inner scope destroys the stream before depth write and the filter are reset below,
        // so its destructor still runs under the drawing state.
        ovPrimitiveDevice_CylindricalSpriteStreamLocalEqualsWorld stream(m_stateBlock);
        shRandomGenerator directions(m_directionSeed);
        shRandomGenerator lengths(m_lengthSeed);
        for (int32_t i = 0; i < m_streakCount; ++i)
        {
            // Separate statements fix the draw order as z, y, x; as constructor arguments their
            // order would be unspecified. Draws of 0.5, 0.5 and 1 give the direction (1, 0, 0).
            const float z = -1.0f + 2.0f * Uniform(directions.Get());
            const float y = -1.0f + 2.0f * Uniform(directions.Get());
            const float x = -1.0f + 2.0f * Uniform(directions.Get());
            mlVector3D direction(x, y, z);
            direction.Normalise();
            // Each streak uses three direction draws and one length draw, so a higher streak count
            // adds streaks without changing the earlier ones.
            stream.Add(m_centre, direction, m_width, NextLength(lengths.Get()), colour);
        }
    }
    ResetDepthWrite();
    device->SetRenderState(spRenderState_TextureFilterMode, ovRenderStateDefault::TextureFilterMode);
}

void ovHemisphereStreakyGlow::Begin(const mlVector3D& position, const mlVector3D& facing)
{
    ovSphereStreakyGlow::Begin(position);
    // Kept at the length given: a longer facing narrows the burst, and a zero one removes the
    // lean.
    m_facing = facing;
}

void ovHemisphereStreakyGlow::Render()
{
    const uint32_t colour = PackedColour();
    {
        ovPrimitiveDevice_CylindricalSpriteStreamLocalEqualsWorld stream(m_stateBlock);
        shRandomGenerator directions(m_directionSeed);
        shRandomGenerator lengths(m_lengthSeed);
        for (int32_t i = 0; i < m_streakCount; ++i)
        {
            const float z = -0.5f + Uniform(directions.Get());
            const float y = -0.5f + Uniform(directions.Get());
            const float x = -0.5f + Uniform(directions.Get());
            // With a facing of (0, 0, 1) the z part is 0.5 plus -0.5 to 0.5, so 0 to 1, and no
            // streak points backwards.
            mlVector3D direction = m_facing * 0.5f + mlVector3D(x, y, z);
            direction.Normalise();
            stream.Add(m_centre, direction, m_width, NextLength(lengths.Get()), colour);
        }
    }
    ResetDepthWrite();
}
