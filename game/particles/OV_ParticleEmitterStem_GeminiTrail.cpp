/*
 * Draws the stem's particles, then goes over the same enabled array again and lays one view-facing
 * quad back along each live particle's motion. The owner's PreRender and PostRender bracket both
 * passes, so whatever PreRender sets holds for the trails too. The trail pass borrows the stem's
 * own colour, because the colour function reads it from the stem, and puts it back at the end.
 */
#include "game/particles/OV_ParticleEmitterStem_GeminiTrail.h"

#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "render/device/SP_RenderDevice.h"
#include "shell/UT_ExecutionProfiler.h"

#include <algorithm>
#include <cstring>

ovParticleEmitterStem_GeminiTrail::ovParticleEmitterStem_GeminiTrail(int capacity)
    : ovParticleEmitterStem(capacity, ovParticleEmitterType_GeminiTrail)
{
}

void ovParticleEmitterStem_GeminiTrail::Render(const mlMatrix3x4& camera)
{
    utRunTimed(utExecution_ParticleStemRender,
               [&]
               {
                   ovParticleEmitterBehaviour* owner = GetOwner();
                   if (owner != nullptr)
                       owner->PreRender();
                   spxParticleEmitterBase::Render(camera);
                   RenderTrails(camera);
                   if (owner != nullptr)
                       owner->PostRender();
               });
}

int ovParticleEmitterStem_GeminiTrail::Matches(const ovParticleEmitterRequest& request) const
{
    // The type is tested before the base class rates the capacity, so a stem of this type is not
    // matched to a request for another.
    if (request.m_type != ovParticleEmitterType_GeminiTrail)
        return 0;
    return ovParticleEmitterStem::Matches(request);
}

void ovParticleEmitterStem_GeminiTrail::RenderTrails(const mlMatrix3x4& camera)
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    // The blend mode travels as the bit pattern of slot 1's first word.
    int32_t blend = 0;
    // The bits are copied, not converted: an integer 1 stored in the float slot would convert to
    // 0.
    std::memcpy(&blend, &Parameter(1).x, sizeof(blend));
    device->SetTexture(0, static_cast<const spTexture*>(ParameterPointer(5)));
    device->SetRenderState(spRenderState_PixelBlendMode, blend);

    const float width = Parameter(0).x;
    const float length = Parameter(4).x;
    const mlVector4D& trail = Parameter(2);
    const spColor saved = GetColor();
    SetColor(spColor(trail.x, trail.y, trail.z, trail.w));
    const float fadeLength = 1.0f / (2.0f * GetRadius());
    const mlVector3D eye = camera[3];
    const ColorFunction colour = GetColorFunction();
    const RadiusFunction radius = GetRadiusFunction();
    const ParticleBase* particles = GetParticleArray();
    const int count = GetEnabledParticleCount();
    {
        ovPrimitiveDevicePS2_QuadStream stream(nullptr, false);
        for (int i = 0; i < count; ++i)
        {
            const ParticleBase& p = particles[i];
            // Written as a negation so that an age that is not a number is skipped as well.
            if (!(p.m_age <= 1.0f))
                continue;
            uint32_t packed = colour(*this, p);
            const float w = width * radius(*this, p);
            const mlVector3D position(p.m_position);
            // Back along the motion.
            mlVector3D t = mlVector3D(p.m_velocity) * (-0.5f * length) * s_timeStep;
            mlVector3D e = eye - position;
            // At zero distance there is no view direction to normalise.
            if (e.MagnitudeSquared() == 0.0f)
                continue;
            e.Normalise();
            // Taking out the part of t along the view leaves the motion as seen across the screen;
            // its length m steers both the width and the fade.
            mlVector3D s = t - e * (t * e);
            const float m = s.Magnitude();
            // Below 0.001 the direction of s is unreliable and dividing by m could blow up, so a
            // camera axis stands in.
            s = m < 0.001f ? camera[1] * w : s * (w / m);
            t += s;
            const float fade = std::min(1.0f, m * fadeLength);
            // With a radius of 0.25 fadeLength is 2, so m = 0.125 gives a fade of 0.25 and an
            // alpha byte of 200 becomes 50.
            const uint32_t alpha = static_cast<uint32_t>(static_cast<float>(packed >> 24) * fade);
            packed = (packed & 0x00FFFFFFu) | (alpha << 24);
            const mlVector3D b = mlVectorCross(s, camera[0]);
            stream.AddNativeColor(position + t * 0.5f, t, b, ovPrimitiveDevicePS2_QuadStream::s_defaultUVArray,
                                  ovNativeColour(packed), packed);
        }
    }
    SetColor(saved);
}
