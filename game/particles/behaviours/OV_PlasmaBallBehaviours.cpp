/*
 * Drives a moving ball's trail and its impact burst with one shared motion, a constant
 * acceleration with drag, and an optional random kick at release. The trail's owner reports moves
 * through SetPositionAndDirection, which keeps the emitter's former place so that Release can
 * spread new particles along the last move. EndRelease stops the supply and Update ends the trail
 * once no particle is enabled.
 */
#include "game/particles/behaviours/OV_PlasmaBallBehaviours.h"

#include "game/particles/behaviours/OV_BehaviourSupport.h"

// PlasmaBallBase

ovParticleEmitterBehaviour_PlasmaBallBase::ovParticleEmitterBehaviour_PlasmaBallBase()
    : m_texture(ovArchiveTexture("schnoovablastertrail"))
{
}

void ovParticleEmitterBehaviour_PlasmaBallBase::Tick(float dt, int first, int last, float lifeRate,
                                                    ParticleBase* particles)
{
    const float age = lifeRate * dt;
    const mlVector3D gain = m_acceleration * dt;
    // The share of velocity kept this step: a drag of 2 with dt at 1/60 keeps about 0.967.
    const float keep = 1.0f - m_drag * dt;
    // The range includes last, so a last below first moves nothing.
    for (int i = first; i <= last; ++i)
    {
        ParticleBase& p = particles[i];
        p.m_age += age;
        // Held from before the acceleration and drag, so the position moves by the old velocity.
        const mlVector3D v(p.m_velocity);
        p.m_position = mlVector3DPacked(mlVector3D(p.m_position) + v * dt);
        p.m_velocity = mlVector3DPacked((v + gain) * keep);
    }
}

void ovParticleEmitterBehaviour_PlasmaBallBase::Kick(ParticleBase& particle) const
{
    if (!(m_spread > 0.0f))
        return;
    // A spread of 0.4 and a draw of 0.75 add 0.2; separate draws keep the axes independent.
    particle.m_velocity.x += m_spread * (-1.0f + 2.0f * ovBehaviourDraw());
    particle.m_velocity.y += m_spread * (-1.0f + 2.0f * ovBehaviourDraw());
    particle.m_velocity.z += m_spread * (-1.0f + 2.0f * ovBehaviourDraw());
}

// PlasmaBall

void ovParticleEmitterBehaviour_PlasmaBall::Update()
{
    if (m_stem->GetEnabledParticleCount() < 1)
        End();
}

void ovParticleEmitterBehaviour_PlasmaBall::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(0.05f));
    Kick(particle);
    // The first move records where the stem stood before the ball was placed, so using it would
    // strew particles from an unrelated spot.
    if (m_moves >= 2)
    {
        const mlVector3D step = m_stem->GetPosition() - m_previousPosition;
        // One draw scales the whole step, which keeps the particle's shift on the line of the
        // move.
        particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + step * ovBehaviourDraw());
    }
}

void ovParticleEmitterBehaviour_PlasmaBall::SetPositionAndDirection(const mlVector3D& position,
                                                                   const mlVector3D& direction)
{
    if (m_stem != nullptr)
    {
        // Must be read before SetPosition overwrites it.
        m_previousPosition = m_stem->GetPosition();
        m_direction = direction;
        m_stem->SetPosition(position);
    }
    ++m_moves;
}

void ovParticleEmitterBehaviour_PlasmaBall::EndRelease()
{
    if (m_stem != nullptr)
        m_stem->EnableRelease(false);
}

// PlasmaBallImpact

void ovParticleEmitterBehaviour_PlasmaBallImpact::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_PlasmaBallImpact::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                         int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    Kick(particle);
}
