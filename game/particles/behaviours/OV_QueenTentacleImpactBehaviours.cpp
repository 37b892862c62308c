/*
 * Sets up the spark, glow and puff bursts of a strike on top of the Simple behaviour. Constructors
 * fill in the texture, release time, speed range and start box through SetTentacleSimple, and each
 * Begin runs BeginTentacle for the Simple start and the stem settings. The sparks go further: they
 * replace Release and Tick to keep part of a launch velocity and to bounce, which needs the ground
 * plane their Begin finds. The other two bursts leave release and motion to the Simple behaviour.
 */
#include "game/particles/behaviours/OV_QueenTentacleImpactBehaviours.h"

#include "game/core/OV_CollisionManager.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

namespace
{

// The box argument is a half-width: 0.1 spans -0.1 to 0.1 on each axis around the start point.
void SetTentacleSimple(ovParticleEmitterBehaviour_Simple& simple, const char* texture, float duration,
                       float speedMin, float speedMax, float box)
{
    simple.m_texture = ovEffectTexture(texture);
    simple.m_duration = duration;
    simple.m_speedMin = speedMin;
    simple.m_speedMax = speedMax;
    simple.m_boxMin = mlVector3D(-box, -box, -box);
    simple.m_boxMax = mlVector3D(box, box, box);
    simple.m_airResistance = 0.0f;
    simple.m_sphericalSpread = true;
}

// The Simple start at the position, then the emitter's life, rate, shrinking radius and colour.
void BeginTentacle(ovParticleEmitterBehaviour_Simple& simple, ovParticleEmitterStem& stem,
                   const mlVector3D& position, float life, float rate, float radius, const spColor& colour)
{
    // Names the Simple start outright, since the derived classes declare a Begin with other
    // arguments that hides it. The stem settings come after it and so have the last word.
    simple.ovParticleEmitterBehaviour_Simple::Begin(stem);
    stem.SetParticleLife(life);
    stem.SetReleaseRate(rate);
    stem.SetRadius(radius);
    // The radius negated, so the shrinking follows whatever size is passed in.
    stem.SetRadiusDelta(-radius);
    stem.SetPosition(position);
    stem.SetColor(colour);
    stem.SetPixelBlend(10);
    stem.SetColorFunction(spxParticleEmitterBase::ColorFunction_Default);
}

} // namespace

// QueenTentacleImpactSparks

ovParticleEmitterBehaviour_QueenTentacleImpactSparks::ovParticleEmitterBehaviour_QueenTentacleImpactSparks()
    : m_streakTexture(ovEffectTexture("queensparkhaloparticlestreak"))
{
    // 0.25 s of release at the 500 a second set in Begin makes 125 sparks, as many as this class
    // requests.
    SetTentacleSimple(*this, "queensparkhaloparticle", 0.25f, 0.2f, 0.7f, 0.1f);
}

void ovParticleEmitterBehaviour_QueenTentacleImpactSparks::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                                  int index)
{
    // Calls the base class and bypasses the Simple release, because the lines below do the speed,
    // direction and box themselves.
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const mlVector3D v(particle.m_velocity);
    const float k = ovBehaviourDraw();
    const float speed = m_speedMin + (m_speedMax - m_speedMin) * ovBehaviourDraw();
    mlVector3D direction = ovBehaviourDrawCube(1.0f);
    // A draw too short to normalise gives no direction, and the spark then leaves with just its
    // share of the release velocity.
    if (!direction.NormaliseSafe())
        direction = mlVector3DZero;
    // With a launch of 9 and k = 0.5 the spark keeps 4.5 along the strike direction, and the
    // random part adds at most 0.7. The draw of k is what spreads the sparks out along the launch.
    particle.m_velocity = mlVector3DPacked(direction * speed + v * k);
    const float z = m_boxMin.z + (m_boxMax.z - m_boxMin.z) * ovBehaviourDraw();
    const float y = m_boxMin.y + (m_boxMax.y - m_boxMin.y) * ovBehaviourDraw();
    const float x = m_boxMin.x + (m_boxMax.x - m_boxMin.x) * ovBehaviourDraw();
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + mlVector3D(x, y, z));
}

void ovParticleEmitterBehaviour_QueenTentacleImpactSparks::Tick(float dt, int first, int last, float lifeRate,
                                                               ParticleBase* particles)
{
    // Gravity pulls along negative z. The air resistance is the 0 set in the constructor, so it
    // takes nothing off the velocity.
    ovParticleTickFunction_Bounce(m_groundPlane, 0.5f, 0.15f, mlVector3D(0.0f, 0.0f, -9.8f), m_airResistance, dt,
                                  first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_QueenTentacleImpactSparks::Begin(ovParticleEmitterStem& stem,
                                                                const mlVector3D& position,
                                                                const mlVector3D& direction)
{
    BeginTentacle(*this, stem, position, 1.5f, 500.0f, 0.1f, spColorWhite);
    // Release reads this back through the particle's velocity and scales it down by k.
    stem.SetReleaseVelocity(direction * 9.0f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    // Found once, at the strike. The plane has no edges, so sparks that fly past a ledge still
    // bounce at this height. Until this line has run the plane is all zero, so it must come before
    // the first Tick.
    m_groundPlane = ovCollisionManager::CalculateGroundPlane(position);
    // The streaks: as wide as the particle, blend 10, white, 0.7 of the step's length, their texture.
    stem.SetParameter(0, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
    stem.SetParameter(1, mlVector4D(ovParameterBits(10), 0.0f, 0.0f, 0.0f));
    stem.SetParameter(2, mlVector4D(1.0f, 1.0f, 1.0f, 1.0f));
    stem.SetParameter(3, mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));
    stem.SetParameter(4, mlVector4D(0.7f, 0.0f, 0.0f, 0.0f));
    stem.SetParameter(5, mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));
    stem.SetParameterPointer(5, m_streakTexture);
}

// QueenTentacleImpactSparksCentre

ovParticleEmitterBehaviour_QueenTentacleImpactSparksCentre::ovParticleEmitterBehaviour_QueenTentacleImpactSparksCentre()
{
    // 0.5 s at 128 a second makes 64 particles, the number requested.
    SetTentacleSimple(*this, "queensparkhaloparticle", 0.5f, 0.5f, 2.0f, 0.1f);
}

void ovParticleEmitterBehaviour_QueenTentacleImpactSparksCentre::Begin(ovParticleEmitterStem& stem,
                                                                      const mlVector3D& position)
{
    // No release velocity is set here, so the start values from the constructor, 0.5 to 2 in a
    // sphere, shape the burst.
    BeginTentacle(*this, stem, position, 0.5f, 128.0f, 0.3f, spColorWhite);
}

// QueenTentacleImpactInitialExpel

ovParticleEmitterBehaviour_QueenTentacleImpactInitialExpel::ovParticleEmitterBehaviour_QueenTentacleImpactInitialExpel()
{
    // 0.25 s at 400 a second makes the 100 particles requested. They live 0.7 s, so the first are
    // still alive when the last one leaves.
    SetTentacleSimple(*this, "smallglow", 0.25f, 4.5f, 5.0f, 0.2f);
}

void ovParticleEmitterBehaviour_QueenTentacleImpactInitialExpel::Begin(ovParticleEmitterStem& stem,
                                                                      const mlVector3D& position)
{
    BeginTentacle(*this, stem, position, 0.7f, 400.0f, 0.6f, spColor(0.3f, 0.5f, 0.7f, 0.45f));
}
