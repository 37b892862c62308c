/*
 * Drives a smoulder whose particles start spread over a square, close in on its centre and rise.
 * The first constructor fills a lift table shared by all instances. Release sets a particle's
 * start, and Tick looks up the lift by array slot, so neighbouring slots climb at slightly
 * different rates.
 */
#include "game/particles/behaviours/OV_GrassSmolderBehaviour.h"

#include "game/core/OV_Game.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "support/ML_Scalar.h"

#include <cmath>

float ovParticleEmitterBehaviour_GrassSmolder::s_accelerationScale[c_scaleCount] = {};
bool ovParticleEmitterBehaviour_GrassSmolder::s_accelerationScaleInitialised = false;

ovParticleEmitterBehaviour_GrassSmolder::ovParticleEmitterBehaviour_GrassSmolder()
{
    if (s_accelerationScaleInitialised)
        return;
    // Entry 0 is 1.5, entries 37 and 38 are about 0.9 and entry 75 is 1.5 again.
    for (int i = 0; i < c_scaleCount; ++i)
        s_accelerationScale[i] =
            0.9f + 0.6f * (1.0f + std::cos(c_mlTwoPi * static_cast<float>(i) / 75.0f)) * 0.5f;
    s_accelerationScaleInitialised = true;
}

void ovParticleEmitterBehaviour_GrassSmolder::Update()
{
    m_time += ovGame::GetStepTime();
    if (m_time > 8.0f)
        m_stem->EnableRelease(false);
}

void ovParticleEmitterBehaviour_GrassSmolder::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const float a = -1.0f + 2.0f * ovBehaviourDraw();
    const float b = -1.0f + 2.0f * ovBehaviourDraw();
    const mlVector3D d(b, a, 0.0f);
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + d * 2.0f);
    // The same d that moved the particle out now points it back: for d = (0.5, 0, 0) it starts 1
    // out and heads in at 1 to 2 a second.
    particle.m_velocity = mlVector3DPacked(d * (-2.0f - 2.0f * ovBehaviourDraw()));
}

void ovParticleEmitterBehaviour_GrassSmolder::Tick(float dt, int first, int last, float lifeRate,
                                                   ParticleBase* particles)
{
    const float k = lifeRate * dt;
    for (int i = first; i <= last; ++i)
    {
        ParticleBase& p = particles[i];
        p.m_age += k;
        if (p.m_age > 1.0f)
            continue;
        // Slots past the table (none with the requested 100) read its last entry.
        const float s = s_accelerationScale[i < c_scaleCount ? i : c_scaleCount - 1];
        const mlVector3D v(p.m_velocity);
        // The drag is v itself, so the rise settles towards 4.8 s, between 4.32 and 7.2.
        const mlVector3D a = mlVector3D(0.0f, 0.0f, 4.8f * s) - v;
        p.m_position = mlVector3DPacked(mlVector3D(p.m_position) + v * dt + a * (0.5f * dt * dt));
        p.m_velocity = mlVector3DPacked(v + a * dt);
    }
}
