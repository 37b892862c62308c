/*
 * Moves particles under a constant acceleration with damping and gives released particles a random
 * change of velocity. Release lets the base emitter set up the record and then adds the spread;
 * Tick ages and steps an inclusive range of records. The draws come from one static state shared
 * by the emitters of this type, so the order of releases decides which values each one gets.
 * Cloning, transforming and serialising run the base emitter's part first and then handle the
 * settings held here.
 */
#include "render/extras/effects/SP_ParticleEmitterBallistic.h"

#include "files/HR_Serialiser.h"

namespace
{

const spxEffectFactoryOf<spxParticleEmitterBallistic> c_ballisticFactory("EmitterBallistic");

} // namespace

uint32_t spxParticleEmitterBallistic::s_randomState = 0;

const spxEffectFactory& spxParticleEmitterBallistic::GetFactory()
{
    return c_ballisticFactory;
}

spxParticleEmitterBallistic::spxParticleEmitterBallistic() : spxParticleEmitterBase(true)
{
    SetRenderStyle(RenderStyle_Streaks);
}

// The result uses bits from the upper half of the state, because the low bits of a generator
// modulo a power of two repeat after short cycles. From state 0 the next state is 12345, so k is 0
// and the draw is -1; the draw after that has k = 220 and gives 0.71875.
float spxParticleEmitterBallistic::Random()
{
    s_randomState = s_randomState * 1103515245u + 12345u;
    const int k = static_cast<int>((s_randomState >> 16) & 0xFFu);
    return static_cast<float>(k - 128) / 128.0f;
}

void spxParticleEmitterBallistic::TransformCoordinates(const mlTransform& transform)
{
    spxParticleEmitterBase::TransformCoordinates(transform);
    m_acceleration = transform.TransformVector(m_acceleration);
}

void spxParticleEmitterBallistic::CloneData(spxEffectBase& target) const
{
    spxParticleEmitterBase::CloneData(target);
    auto& emitter = static_cast<spxParticleEmitterBallistic&>(target);
    emitter.m_releaseVelocitySpread = m_releaseVelocitySpread;
    emitter.m_acceleration = m_acceleration;
    emitter.m_damping = m_damping;
}

spBoundingVolume spxParticleEmitterBallistic::GetBoundingVolume() const
{
    const float life = 1.0f / GetAgeRate();
    const float radius = GetRadiusDelta() +
                         life * (m_releaseVelocitySpread + GetReleaseVelocity().Magnitude()) +
                         m_acceleration.MagnitudeSquared() * 0.5f;
    return spBoundingVolume(m_position, radius);
}

void spxParticleEmitterBallistic::Release(int index)
{
    spxParticleEmitterBase::Release(index);
    // The negated test also returns for a NaN spread. No draw is taken here, so releases without
    // spread leave the shared sequence where it was.
    if (!(m_releaseVelocitySpread > 0.0f))
        return;
    mlVector3DPacked& velocity = GetParticleArray()[index].m_velocity;
    velocity.x += m_releaseVelocitySpread * Random();
    velocity.y += m_releaseVelocitySpread * Random();
    velocity.z += m_releaseVelocitySpread * Random();
}

void spxParticleEmitterBallistic::Tick(float dt, int first, int last)
{
    const float age = GetAgeRate() * dt;
    const mlVector3D gain = m_acceleration * dt;
    // A damped part above the whole velocity would turn the particle round.
    float loss = m_damping * dt;
    if (loss > 1.0f)
        loss = 1.0f;
    ParticleBase* particles = GetParticleArray();
    for (int i = first; i <= last; ++i)
    {
        ParticleBase& particle = particles[i];
        particle.m_age += age;
        mlVector3D velocity(particle.m_velocity);
        mlVector3D position(particle.m_position);
        position += velocity * dt;
        velocity += gain;
        // The damping acts on the velocity with this step's gain already in it: velocity 10, gain
        // 2 and loss 0.25 leave 12 - 3 = 9.
        velocity -= velocity * loss;
        particle.m_position = mlVector3DPacked(position);
        particle.m_velocity = mlVector3DPacked(velocity);
    }
}

// After the emitter's record (text; binary holds the values alone):
//   Version\t2
//   Release velocity spread: <float>
//   Acceleration: (<x> <y> <z>)
//   Damping: <float>
void spxParticleEmitterBallistic::SerialiseData(hrSerialiser& s)
{
    if (!SerialiseEmitterData(s) || !SerialiseVersion(s, GetCodeVersion()))
        return;
    float spread = m_releaseVelocitySpread;
    float damping = m_damping;
    s.TextFormatting("Release velocity spread: ");
    s.Serialise(spread);
    s.TextNewLine();
    SerialiseVector(s, "Acceleration: (", m_acceleration);
    s.TextFormatting("Damping: ");
    s.Serialise(damping);
    s.TextNewLine();
    if (s.Input() && s.Good())
    {
        m_releaseVelocitySpread = spread;
        m_damping = damping;
    }
}
