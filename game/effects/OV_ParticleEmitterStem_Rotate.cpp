/*
 * Draws a stem's live particles as sprites turned by an angle proportional to their age, between
 * the owner's two render hooks. Radius and colour come from functions the base class supplies, and
 * requests for another particle type are refused before the base class rates them.
 */
#include "game/effects/OV_ParticleEmitterStem_Rotate.h"

#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "shell/UT_ExecutionProfiler.h"

ovParticleEmitterStem_Rotate::ovParticleEmitterStem_Rotate(int capacity)
    : ovParticleEmitterStem(capacity, ovParticleEmitterType_Rotate)
{
}

void ovParticleEmitterStem_Rotate::Render(const mlMatrix3x4&)
{
    utRunTimed(utExecution_ParticleStemRender,
               [&]
               {
                   ovParticleEmitterBehaviour* owner = GetOwner();
                   if (owner != nullptr)
                       owner->PreRender();
                   // Spin per unit of age: the rate times the life in seconds.
                   const float spin = Parameter(0).x;
                   // Ages run from 0 to 1 over a life, so dividing by the age rate restores
                   // seconds. A spin of 2 at a rate of 0.5 gives k = 4, hence 2 radians at age
                   // 0.5. Zero spin skips the division.
                   const float k = spin != 0.0f ? spin / GetAgeRate() : 0.0f;
                   const RadiusFunction radius = GetRadiusFunction();
                   const ColorFunction colour = GetColorFunction();
                   const ParticleBase* particles = GetParticleArray();
                   {
                       // Scoped so that the stream is gone before PostRender runs.
                       ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld stream(nullptr, 1.0f, 0.0f);
                       for (int i = 0; i < GetTotalParticleCount(); ++i)
                       {
                           const ParticleBase& p = particles[i];
                           // Written as a negation so that an age that is not a number is skipped
                           // too.
                           if (!(p.m_age <= 1.0f))
                               continue;
                           stream.AddRotated(mlVector3D(p.m_position), radius(*this, p), p.m_age * k,
                                             colour(*this, p));
                       }
                   }
                   if (owner != nullptr)
                       owner->PostRender();
               });
}

int ovParticleEmitterStem_Rotate::Matches(const ovParticleEmitterRequest& request) const
{
    if (request.m_type != ovParticleEmitterType_Rotate)
        return 0;
    return ovParticleEmitterStem::Matches(request);
}
