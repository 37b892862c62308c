/*
 * Gives enemy projectiles their trails: a drifting cloud and two kinds of falling gloop. Each
 * builds on the generic smoke trail, whose Release places a particle along the path before the
 * code here scatters it. Tick then either slows the particles or pulls them down. The gloop trails
 * share one scatter and one gravity vector, which the Enthoran trail halves.
 */
#include "game/particles/behaviours/OV_EnemyProjectileTrails.h"

#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "files/HR_Directory.h"

namespace
{

const mlVector3D c_gloopGravity(0.0f, 0.0f, -9.8f);

// A texture of the archive looked up with the weapon's folder current.
spTexture* WeaponFolderTexture(const char* folder, const char* name)
{
    // The push and pop must stay paired around the lookup: leaving without the pop would keep the
    // weapon's folder current for whatever is looked up next.
    hrDirectory::Push(folder);
    spTexture* texture = ovArchiveTexture(name);
    hrDirectory::Pop();
    return texture;
}

// The gloop trails' scatter after the trail's placement: position, a start age, then the velocity.
void ScatterGloop(ovParticleEmitterBehaviour::ParticleBase& particle)
{
    // Has to follow the smoke trail's release, since the position and velocity are added to what
    // that set. The position moves by up to 0.1 and the velocity by up to 1 on each axis.
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(0.1f));
    // Replaces the age instead of adding to it, so whatever start age the smoke trail gave is
    // lost. The new one is at most 0.0001, enough to give particles released together slightly
    // different ages.
    particle.m_age = 0.0001f * ovBehaviourDraw();
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(1.0f));
}

} // namespace

// SharkGuyAreaEffectTrail

ovParticleEmitterBehaviour_SharkGuyAreaEffectTrail::ovParticleEmitterBehaviour_SharkGuyAreaEffectTrail()
    : m_texture(ovEffectTexture("StarOnCloud"))
{
}

void ovParticleEmitterBehaviour_SharkGuyAreaEffectTrail::Release(ParticleBase& particle,
                                                                 const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Release(particle, toWorld, index);
    // Just the velocity is scattered, so particles start exactly where the smoke trail put them
    // and drift apart from there.
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(1.0f));
}

void ovParticleEmitterBehaviour_SharkGuyAreaEffectTrail::Tick(float dt, int first, int last, float lifeRate,
                                                              ParticleBase* particles)
{
    // No gravity is passed here, so the cloud slows down where it was left, unlike the gloop,
    // which falls.
    ovParticleTickFunction_AirResistance(0.07f, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_SharkGuyAreaEffectTrail::Begin(ovParticleEmitterStem& stem,
                                                               const mlVector3D& position)
{
    // The smoke trail's start runs first, and the rate, look and velocity factor set afterwards
    // replace whatever it chose.
    ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(stem, position);
    // These counters belong to the behaviour and outlast a run, so they go back to zero for a new
    // trail instead of carrying on from the last one.
    m_releaseIndex = 0;
    m_releaseExpected = 0;
    stem.SetReleaseRate(100.0f);
    // At 100 a second and 1.5 s of life, about 150 particles are alive once the trail is running
    // steadily; keep that in mind against the request when changing either number.
    stem.SetParticleLife(1.5f);
    stem.SetRadius(1.0f);
    stem.SetRadiusDelta(1.6f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(spColor(0.3f, 0.45f, 0.55f, 0.35f));
    m_velocityFactor = 0.1f;
    stem.SetPixelBlend(10);
    stem.SetTexture(m_texture);
    stem.SetColorFunction(ovParticleColorFunction_FadeComplementParabola);
}

// BrainoidTrail

ovParticleEmitterBehaviour_BrainoidTrail::ovParticleEmitterBehaviour_BrainoidTrail()
    : m_texture(WeaponFolderTexture("/weapons/BrainoidGun", "Brainoid_gloop"))
{
}

void ovParticleEmitterBehaviour_BrainoidTrail::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                       int index)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Release(particle, toWorld, index);
    // The scatter works on the particle in place, so it must stay after the base call.
    ScatterGloop(particle);
}

void ovParticleEmitterBehaviour_BrainoidTrail::Tick(float dt, int first, int last, float lifeRate,
                                                    ParticleBase* particles)
{
    // Full gravity: from rest, a drop falls 4.9 in its first second.
    ovParticleTickFunction_ConstantAcceleration(c_gloopGravity, dt, first, last, lifeRate, particles);
}

// EnthoranTrail

ovParticleEmitterBehaviour_EnthoranTrail::ovParticleEmitterBehaviour_EnthoranTrail()
    : m_texture(WeaponFolderTexture("/weapons/EnthoranGun", "Enthoran_gloop"))
{
}

void ovParticleEmitterBehaviour_EnthoranTrail::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                       int index)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Release(particle, toWorld, index);
    ScatterGloop(particle);
}

void ovParticleEmitterBehaviour_EnthoranTrail::Tick(float dt, int first, int last, float lifeRate,
                                                    ParticleBase* particles)
{
    // Half gravity, 4.9 a second squared. Over the 1.4 s life set in Begin, a drop gains about 6.9
    // of downward speed and falls about 4.8 from rest, so the trail hangs longer than the Brainoid
    // one.
    ovParticleTickFunction_ConstantAcceleration(c_gloopGravity * 0.5f, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_EnthoranTrail::Begin(ovParticleEmitterStem& stem, const mlVector3D& position)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(stem, position);
    m_releaseIndex = 0;
    m_releaseExpected = 0;
    stem.SetReleaseRate(150.0f);
    // 150 a second for 1.4 s means about 210 particles alive at once in steady flight.
    stem.SetParticleLife(1.4f);
    stem.SetRadius(0.15f);
    // Equal to the radius, so a drop doubles in size, from 0.15 to 0.3.
    stem.SetRadiusDelta(0.15f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.4f));
    m_velocityFactor = -0.2f;
    stem.SetPixelBlend(10);
    stem.SetTexture(m_texture);
    stem.SetColorFunction(ovParticleColorFunction_FadeComplementParabola);
    stem.SetVertexFunction(spxParticleEmitterBase::VertexFunction_Spinning);
    stem.SetParameter(0, mlVector4D(3.4906585f, 0.0f, 0.0f, 0.0f));
}
