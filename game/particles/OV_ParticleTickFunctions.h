#pragma once
// Motions a behaviour's Tick plugs in: each moves particles first to last (inclusive; nothing when
// last < first) for one step of dt seconds and raises their age by lifeRate x dt. Per-particle random
// values come from the shRandom tables at the particle's index, so a particle keeps its own vector or
// factor from step to step (indices stay below 2048).

#include "render/extras/effects/SP_ParticleEmitter.h"

#include "support/ML_Vector.h"

using ovParticle = spxParticleEmitterBase::ParticleBase;

// A vortex of the vortices motion: pulls particles within its radius towards its centre.
struct ovParticleVortex
{
    mlVector3D centre;
    float strength;
    float radius;
};

// Age only.
void ovParticleTickFunction_JustAdvanceTime(float dt, int first, int last, float lifeRate, ovParticle* particles);
// position += v dt; v x= (1 - resistance), once per call whatever dt.
void ovParticleTickFunction_AirResistance(float resistance, float dt, int first, int last, float lifeRate,
                                          ovParticle* particles);
// position += v dt + a dt^2 / 2; v += a dt.
void ovParticleTickFunction_ConstantAcceleration(const mlVector3D& acceleration, float dt, int first, int last,
                                                 float lifeRate, ovParticle* particles);
// As ConstantAcceleration, then v x= (1 - resistance).
void ovParticleTickFunction_ConstantAccelerationAndAirResistance(const mlVector3D& acceleration, float resistance,
                                                                 float dt, int first, int last, float lifeRate,
                                                                 ovParticle* particles);
// Acceleration = the particle's table vector x magnitude; v = (v + a dt)(1 - resistance).
void ovParticleTickFunction_RandomAcceleration(float magnitude, float resistance, float dt, int first, int last,
                                               float lifeRate, ovParticle* particles);
// The acceleration scaled by the particle's table float.
void ovParticleTickFunction_RandomMagnitudeAccelerationAndAirResistance(const mlVector3D& acceleration,
                                                                        float resistance, float dt, int first,
                                                                        int last, float lifeRate,
                                                                        ovParticle* particles);
// As RandomAcceleration with the magnitude scaled by a smooth clump factor (0 to 1) of the index, so
// neighbouring particles drift together. The factors are drawn from the noise on the first call.
void ovParticleTickFunction_ClumpingRandomAcceleration(float magnitude, float resistance, float dt, int first,
                                                       int last, float lifeRate, ovParticle* particles);
// Each vortex pulls the particles inside its radius (0 at the rim, strongest at a third of it, three
// quarters of that at the centre; none exactly at the centre), then the air-resistance motion.
void ovParticleTickFunction_Vortices(const ovParticleVortex* vortices, int count, float resistance, float dt,
                                     int first, int last, float lifeRate, ovParticle* particles);
// Falls under gravity and bounces off the plane (unit normal in x, y, z; its distance along it in w)
// when a step carries it from above to below; velocity x= (1 - loss) every step.
void ovParticleTickFunction_Bounce(const mlVector4D& plane, float restitution, float scatter,
                                   const mlVector3D& gravity, float velocityLoss, float dt, int first, int last,
                                   float lifeRate, ovParticle* particles);
// The bounce of one particle whose step carries it from its position to p1, d1 below the plane: from
// above, reflected about the hit point with its speed times the restitution plus a scatter of
// scatter x speed (three draws, z first, even at 0); already below, it only moves to p1.
void ovReflectParticleOffPlane(ovParticle& particle, const mlVector3D& p1, float d1, const mlVector4D& plane,
                               float restitution, float scatter);
// Circles the axis w through the centre while moving along it at the axial speed; the velocity's x
// and y hold the particle's phase (cos, sin), turned by the angle step every call.
void ovParticleTickFunction_Spiral(float radius, float angleStep, float axialSpeed, const mlVector3D& centre,
                                   const mlVector3D& u, const mlVector3D& v, const mlVector3D& w, float dt,
                                   int first, int last, float lifeRate, ovParticle* particles);
// As Spiral with the radius scaled by 0.875 + 0.125 x the particle's table float.
void ovParticleTickFunction_SpiralRandomRadius(float radius, float angleStep, float axialSpeed,
                                               const mlVector3D& centre, const mlVector3D& u, const mlVector3D& v,
                                               const mlVector3D& w, float dt, int first, int last, float lifeRate,
                                               ovParticle* particles);
// Turns about a vertical column: the velocity is the unit direction from the column centre, turned
// by the angle step; the column rises by rise per call.
void ovParticleTickFunction_SpiralZ(float radius, float angleStep, float rise, float dt, int first, int last,
                                    float lifeRate, ovParticle* particles);
// As SpiralZ with the radius shrinking to 0 over the particle's life.
void ovParticleTickFunction_SpiralZIntake(float radius, float angleStep, float rise, float dt, int first,
                                          int last, float lifeRate, ovParticle* particles);
