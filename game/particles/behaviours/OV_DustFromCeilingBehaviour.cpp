/*
 * Drops a small, slow cloud of dust that widens as it falls. Occur claims a behaviour and a stem
 * and passes them to Begin, which sets the cloud's look, its shared launch velocity and the
 * countdown. Update runs that countdown to end the release, Release jitters the starting points,
 * and Tick bends the motion of the particles in flight.
 */
#include "game/particles/behaviours/OV_DustFromCeilingBehaviour.h"

#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

ovParticleEmitterBehaviour_DustFromCeiling::ovParticleEmitterBehaviour_DustFromCeiling()
    : m_texture(ovCommonTexture(0))
{
}

void ovParticleEmitterBehaviour_DustFromCeiling::Update()
{
    // The countdown is in updates, not seconds: at 60 updates a second, 24 releasing updates last
    // 0.4 s, about four particles at 10 a second.
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_DustFromCeiling::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                        int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(0.45f));
}

void ovParticleEmitterBehaviour_DustFromCeiling::Tick(float dt, int first, int last, float lifeRate,
                                                     ParticleBase* particles)
{
    const float age = lifeRate * dt;
    for (int i = first; i <= last; ++i)
    {
        ParticleBase& p = particles[i];
        p.m_age += age;
        const mlVector3D v(p.m_velocity);
        // The acceleration follows the particle's own velocity, so a resting axis stays at rest.
        // Falling at 5 with a step of 0.1, it is 2.75 upwards and the speed becomes -4.725. The
        // fall would change sign only for a step above 1 / 0.55, about 1.8 s.
        const mlVector3D a(0.65f * v.x, 0.65f * v.y, -0.55f * v.z);
        p.m_position = mlVector3DPacked(mlVector3D(p.m_position) + v * dt + a * (0.5f * dt * dt));
        p.m_velocity = mlVector3DPacked(v + a * dt);
    }
}

void ovParticleEmitterBehaviour_DustFromCeiling::Begin(ovParticleEmitterStem& stem, const mlVector3D& position)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseRate(10.0f);
    stem.SetParticleLife(6.0f);
    // Drawn once per start, so the cloud shares one launch velocity, and the jitter in Release is
    // what sets its particles apart.
    const float z = -5.0f + ovBehaviourDraw();
    const float y = -0.1f + 0.2f * ovBehaviourDraw();
    const float x = -0.1f + 0.2f * ovBehaviourDraw();
    stem.SetReleaseVelocity(mlVector3D(x, y, z));
    stem.SetRadius(0.75f);
    stem.SetRadiusDelta(1.5f);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetPosition(position);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.25f));
    stem.SetPixelBlend(2);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    stem.SetTexture(m_texture);
    stem.Backdate(0.2f);
    stem.SetDisabled(false);
    m_framesLeft = 25;
}

void ovParticleEmitterBehaviour_DustFromCeiling::Occur(const mlVector3D& position)
{
    ovParticleEmitterStem* stem = nullptr;
    auto* dust = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_DustFromCeiling>(
        ovGraphicsEventsManager::EventType_DustFromCeiling, stem);
    // Only the behaviour is tested before the stem is dereferenced, so the helper must return null
    // when it has no stem to give.
    if (dust != nullptr)
        dust->Begin(*stem, position);
}
