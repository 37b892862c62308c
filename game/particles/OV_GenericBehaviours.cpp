/*
 * Drives particle emitter stems for a family of effects: simple bursts, rings, smoke trails, orbs,
 * swirls and ballistic debris. Begin binds a stem and sets its look and release values, and Update
 * runs the effect's clock and stops the release. Release adjusts each new particle after the base
 * class has set it up, and Tick moves the particles from first to last, both included. The random
 * helpers share the game's one sequence, so changing the number or order of draws changes every
 * later draw in the game.
 */
#include "game/particles/OV_GenericBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_TextureSource.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/OV_ParticleTickFunctions.h"

#include "shell/SH_Random.h"

#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"
#include "support/UT_RandomRotator.h"

#include <cmath>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;

const mlVector3D c_zero(0.0f, 0.0f, 0.0f);

// One draw of the game's sequence in [0, 1]; 0 without it.
float Draw()
{
    shRandom* random = shRandom::GetInstance();
    // With no generator the fallback 0 gives the lower end of each range, so DrawSigned then
    // returns -1 in every component.
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
}

// The raw next state of the game's sequence (for the rotator's tables); 0 without it.
uint32_t DrawState()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? static_cast<uint32_t>(random->GetIntegerBelow(shRandom::s_maxPlusOne)) : 0u;
}

// -1 + 2r per component, drawn z, then y, then x.
mlVector3D DrawSigned()
{
    // Three separate statements fix the order of the draws. C++ leaves the evaluation order of
    // constructor arguments open, so drawing inside the final call could swap the components
    // between compilers. Draws of 0.5, 0.75 and 0 give z = 0, y = 0.5 and x = -1.
    const float z = -1.0f + 2.0f * Draw();
    const float y = -1.0f + 2.0f * Draw();
    const float x = -1.0f + 2.0f * Draw();
    return mlVector3D(x, y, z);
}

// min + (max - min) r per component, drawn z, then y, then x.
void PositionJitter(Particle& particle, const mlVector3D& boxMin, const mlVector3D& boxMax)
{
    // A box without extent still takes its three draws, so the sequence moves on by the same
    // amount whatever the box.
    const float z = boxMin.z + (boxMax.z - boxMin.z) * Draw();
    const float y = boxMin.y + (boxMax.y - boxMin.y) * Draw();
    const float x = boxMin.x + (boxMax.x - boxMin.x) * Draw();
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + mlVector3D(x, y, z));
}

// The Simple jitter: velocity in a sphere (speed drawn first, then the direction) or a cube, then the
// position in the box.
void Jitter(Particle& particle, bool spherical, float speedMin, float speedMax, const mlVector3D& boxMin,
            const mlVector3D& boxMax)
{
    mlVector3D velocity(particle.m_velocity);
    // The sphere case takes four draws and the cube case three. The cube ignores speedMin: each
    // component lies between -speedMax and speedMax, so a corner can reach about 1.73 times
    // speedMax.
    if (spherical)
    {
        const float speed = speedMin + (speedMax - speedMin) * Draw();
        mlVector3D direction = DrawSigned();
        // A vector too short to normalise adds no speed, and the particle keeps the velocity it
        // was released with.
        if (!direction.NormaliseSafe())
            direction = c_zero;
        velocity += direction * speed;
    }
    else
        velocity += DrawSigned() * speedMax;
    particle.m_velocity = mlVector3DPacked(velocity);
    PositionJitter(particle, boxMin, boxMax);
}

// The Simple defaults of a bound stem.
void SimpleDefaults(ovParticleEmitterStem& stem, spTexture* texture)
{
    // Overwrites whatever the stem held, so an owner that wants another colour, rate or life must
    // set it after Begin. The texture is the exception: it is read during Begin and has to be
    // known before.
    stem.EnableRelease(true);
    stem.SetDisabled(false);
    stem.SetReleaseVelocity(c_zero);
    stem.SetRadius(1.0f);
    stem.SetRadiusDelta(0.0f);
    stem.SetParticleLife(1.0f);
    stem.SetReleaseRate(100.0f);
    stem.SetColor(spColorWhite);
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetTexture(texture);
}

void SimpleTick(float airResistance, ovParticleEmitterBehaviour& behaviour, float dt, int first, int last,
                float lifeRate, Particle* particles)
{
    // The qualified call reaches the base Tick directly. A virtual call would land in the derived
    // Tick that called this helper, and so never end.
    if (airResistance == 0.0f)
        behaviour.ovParticleEmitterBehaviour::Tick(dt, first, last, lifeRate, particles);
    else
        ovParticleTickFunction_AirResistance(airResistance, dt, first, last, lifeRate, particles);
}

// The game's simulation steps per second (the reciprocal of the step time, a whole number).
float StepsPerSecond()
{
    if (ovGame::s_instance != nullptr)
        return ovGame::s_instance->GetSimulationRate();
    // Rounding removes the float error of the division: a step of 1/60 gives exactly 60.
    return std::round(1.0f / ovGame::GetStepTime());
}

spTexture* EffectTexture(const char* name)
{
    ovTextureSource* source = ovTextureSource::GetInstance();
    // Null without a texture source; the behaviour is still built and passes the null on to its
    // stem.
    return source != nullptr ? source->GetTexture(name, ovTextureStorage_Effects) : nullptr;
}

spTexture* CommonTexture(ovTexture texture)
{
    ovTextureSource* source = ovTextureSource::GetInstance();
    return source != nullptr ? source->GetTexture(texture) : nullptr;
}

} // namespace

// Simple

void ovParticleEmitterBehaviour_Simple::Update()
{
    // Past the duration only the release is switched off. The stem is not disabled here, so
    // particles already out can finish their lives.
    m_elapsed += ovGame::GetStepTime();
    if (m_elapsed > m_duration)
        m_stem->EnableRelease(false);
}

void ovParticleEmitterBehaviour_Simple::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // Comes after the base release because the jitter adds to the velocity and position found in
    // the particle.
    Jitter(particle, m_sphericalSpread, m_speedMin, m_speedMax, m_boxMin, m_boxMax);
}

void ovParticleEmitterBehaviour_Simple::Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles)
{
    SimpleTick(m_airResistance, *this, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_Simple::Begin(ovParticleEmitterStem& stem)
{
    ovParticleEmitterBehaviour::Begin(stem);
    SimpleDefaults(stem, m_texture);
    // The stem starts at the origin, so an owner that wants the effect elsewhere moves it after
    // Begin.
    stem.SetPosition(c_zero);
    m_elapsed = 0.0f;
}

// ScreenAlignedRing

void ovParticleEmitterBehaviour_ScreenAlignedRing::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                          int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const float angle = c_mlTwoPi * Draw();
    // A point on the circle spanned by the two axes: angle 0 gives axis A and a quarter turn gives
    // axis B. The direction has length 1 only if the axes are perpendicular unit vectors;
    // otherwise the speed is scaled with it.
    const mlVector3D direction = m_ringAxisA * std::cos(angle) + m_ringAxisB * std::sin(angle);
    const float speed = m_speedMin + (m_speedMax - m_speedMin) * Draw();
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) + direction * speed);
    PositionJitter(particle, m_boxMin, m_boxMax);
}

// GenericSmokeTrail

void ovParticleEmitterBehaviour_GenericSmokeTrail::Update()
{
    m_time += ovGame::GetStepTime();
    // Must be read before the stem is moved below, since the new particles are spread between this
    // point and the new one.
    m_previousPosition = m_stem->GetPosition();
    // False from Begin until the first Update, so particles released in between are not spread
    // over a path that does not exist yet.
    m_interpolate = true;
    m_stem->SetPosition(m_objectPosition);
    m_releaseIndex = 0;
    // Asked once per step, as the divisor for the particles about to be released; the index
    // restarts at 0 with it.
    m_releaseExpected = m_stem->GetReleaseCountExpectedNextUpdate();
}

void ovParticleEmitterBehaviour_GenericSmokeTrail::Interpolate(ParticleBase& particle)
{
    // Places a step's particles evenly along the path, which would otherwise show as clumps behind
    // a fast object. With 4 expected, t is 0, 0.25, 0.5 and 0.75: the first sits at the old
    // position and the rest approach the new one. The test for zero guards the division.
    if (m_interpolate && m_releaseExpected != 0)
    {
        const float t = static_cast<float>(m_releaseIndex) / static_cast<float>(m_releaseExpected);
        particle.m_position =
            mlVector3DPacked(m_previousPosition * (1.0f - t) + mlVector3D(particle.m_position) * t);
    }
    ++m_releaseIndex;
}

void ovParticleEmitterBehaviour_GenericSmokeTrail::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                          int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    Interpolate(particle);
}

void ovParticleEmitterBehaviour_GenericSmokeTrail::SetAttachedObjectPosition(const mlVector3D& position)
{
    if (m_stem == nullptr)
        return;
    const mlVector3D old = m_objectPosition;
    m_objectPosition = position;
    // Measured on the trail's own clock, which moves only in Update. A second call within the same
    // step gets 0, so it changes the position but leaves the release velocity alone.
    const float dt = m_time - m_lastMoveTime;
    // A trail begun at the origin keeps its release velocity at the first move.
    const bool fromOrigin = old.x == 0.0f && old.y == 0.0f && old.z == 0.0f;
    // The object's speed times the factor: a move of 0.5 in 0.1 seconds with a factor of 0.2
    // releases particles at 1.0. The lower limit on dt keeps a tiny interval from producing a huge
    // velocity.
    if (dt > 0.001f && !fromOrigin)
        m_stem->SetReleaseVelocity((position - old) * (1.0f / dt) * m_velocityFactor);
    // Set even when the velocity was left unchanged, so the next move is measured from this one.
    m_lastMoveTime = m_time;
}

void ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(ovParticleEmitterStem& stem, const mlVector3D& position)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseVelocity(c_zero);
    stem.SetPosition(position);
    stem.EnableRelease(true);
    stem.SetDisabled(false);
    m_lastMoveTime = 0.0f;
    m_time = 0.0f;
    m_previousPosition = position;
    // Starting the object at the same point keeps the stem in place if Update runs before the
    // first reported move.
    m_objectPosition = position;
    m_interpolate = false;
}

// GenericSmokeTrailSimple

void ovParticleEmitterBehaviour_GenericSmokeTrailSimple::Release(ParticleBase& particle,
                                                                const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // Spread along the path first and jittered afterwards. The other way round, the box offset
    // would be scaled by t and vanish for the first particle of each step.
    Interpolate(particle);
    Jitter(particle, m_sphericalSpread, m_speedMin, m_speedMax, m_boxMin, m_boxMax);
}

void ovParticleEmitterBehaviour_GenericSmokeTrailSimple::Tick(float dt, int first, int last, float lifeRate,
                                                             ParticleBase* particles)
{
    SimpleTick(m_airResistance, *this, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_GenericSmokeTrailSimple::Begin(ovParticleEmitterStem& stem,
                                                              const mlVector3D& position)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Begin(stem, position);
    // Resets the release velocity and the look but not the position, so the stem stays where the
    // trail's Begin put it.
    SimpleDefaults(stem, m_texture);
}

// ExplosionArm

void ovParticleEmitterBehaviour_ExplosionArm::Update()
{
    const float dt = ovGame::GetStepTime();
    // Multiplying by the mass makes the fall the same for light and heavy bodies.
    m_body.ApplyForce(m_gravity * m_body.GetMass());
    // Damping is taken once per step and not scaled by dt: 0.1 leaves 0.9 of the speed after one
    // step and 0.81 after two, so the result depends on the step rate.
    m_body.SetVelocity(m_body.GetVelocity() * (1.0f - m_damping));
    m_body.Tick(dt);
    // Reports the move before the trail's Update, which then carries the stem to the new point. On
    // the first step the clock still stands at 0, so the release velocity is set from the second
    // step on.
    if (m_stem != nullptr)
        SetAttachedObjectPosition(m_body.GetPosition());
    ovParticleEmitterBehaviour_GenericSmokeTrail::Update();
    if (m_time > m_duration && m_stem != nullptr)
    {
        // The body goes on moving and its velocity is handed to the stem each step, so both
        // settings are repeated on every later Update.
        m_stem->EnableRelease(false);
        m_stem->SetReleaseVelocity(c_zero);
    }
}

// Orb

void ovParticleEmitterBehaviour_Orb::Tick(float, int first, int last, float, ParticleBase* particles)
{
    utRandomRotator::InitialiseTables(&DrawState);
    utRandomRotator rotator(first, first, first);
    // The particle's velocity field holds its unit direction from the centre, not a speed. Each
    // tick turns that direction and rebuilds the position from centre and radius, so the particle
    // cannot drift off the sphere. Age is not advanced here.
    for (int i = first; i <= last; ++i)
    {
        ParticleBase& particle = particles[i];
        const mlVector3D direction = rotator.RotateVector(mlVector3D(particle.m_velocity));
        particle.m_velocity = mlVector3DPacked(direction);
        particle.m_position = mlVector3DPacked(m_orbCentre + direction * m_orbRadius);
        rotator.Advance();
    }
}

void ovParticleEmitterBehaviour_Orb::Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float orbRadius,
                                          int count)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetParticleLife(10000.0f);
    stem.SetReleaseVelocity(c_zero);
    stem.SetRadiusDelta(0.0f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColorFunction(spxParticleEmitterBase::ColorFunction_Default);
    stem.SetDisabled(false);
    // No steady release: the orb consists only of the particles released by hand below, none if
    // count is 0 or less.
    stem.EnableRelease(false);
    stem.SetPosition(position);
    m_orbCentre = position;
    m_orbRadius = orbRadius;
    for (int i = 0; i < count; ++i)
    {
        mlVector3D d = DrawSigned();
        // A zero direction would put the particle at the centre, and no rotation could ever move
        // it away, so it starts straight up instead.
        if (!d.NormaliseSafe())
            d = mlVector3D(0.0f, 0.0f, 1.0f);
        stem.ReleaseParticle(position + d * orbRadius, d, 0, 0.0f);
    }
}

// TornadoSwirl

ovParticleEmitterBehaviour_TornadoSwirl::ovParticleEmitterBehaviour_TornadoSwirl()
    : m_texture(CommonTexture(ovTexture_Swirl))
{
}

void ovParticleEmitterBehaviour_TornadoSwirl::Update()
{
    m_elapsed += ovGame::GetStepTime();
    if (m_elapsed > m_duration)
        m_stem->EnableRelease(false);
}

// Gives each of the four columns a random centre between the start and end points and a random
// unit direction in the XY plane. With r = 0.25 the centre lies a quarter of the way from start to
// end; when both points are equal, so are all four centres.
void ovParticleEmitterBehaviour_TornadoSwirl::DrawColumns()
{
    for (int k = 0; k < 4; ++k)
    {
        const float r = Draw();
        m_columnCentres[k] = m_columnStart * (1.0f - r) + m_columnEnd * r;
        const float angle = mlAngleNormalise(c_mlTwoPi * Draw());
        m_columnDirections[k] = mlVector3D(std::sin(angle), std::cos(angle), 0.0f);
    }
}

void ovParticleEmitterBehaviour_TornadoSwirl::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // The limit is tested before the counter grows, so a limit of 20 serves 21 particles, counters
    // 0 to 20, before new columns are drawn.
    if (m_releaseCounter > m_regroupAfter)
    {
        DrawColumns();
        m_releaseCounter = 0;
    }
    // Deals the particles out to the columns in turn; the mask works because 4 is a power of two.
    // Of 21 particles column 0 gets six and the others five each.
    const int k = m_releaseCounter & 3;
    // Velocity and position are replaced, not added to: the particle starts on the circle around
    // its column, with the outward unit direction in the velocity field. The radius is the one
    // Tick passes on.
    particle.m_velocity = mlVector3DPacked(m_columnDirections[k]);
    particle.m_position = mlVector3DPacked(m_columnCentres[k] + m_columnDirections[k] * m_swirlRadius);
    ++m_releaseCounter;
}

void ovParticleEmitterBehaviour_TornadoSwirl::Tick(float dt, int first, int last, float lifeRate,
                                                  ParticleBase* particles)
{
    // The two products turn rates per second into amounts per tick: about 0.052 and 0.1 at a step
    // of 1/60.
    ovParticleTickFunction_SpiralZ(m_swirlRadius, c_mlPi * dt, 6.0f * dt, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_TornadoSwirl::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                   float radius)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetParticleLife(1.0f);
    stem.SetReleaseVelocity(c_zero);
    stem.SetRadius(0.55f);
    stem.SetRadiusDelta(-0.3f);
    stem.SetReleaseRate(250.0f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(spColor(0.8f, 0.65f, 1.0f, 0.2f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    stem.SetPosition(position);
    stem.SetTexture(m_texture);
    stem.EnableRelease(true);
    stem.SetDisabled(false);
    m_elapsed = 0.0f;
    m_duration = 3.0f;
    m_swirlRadius = radius;
    m_releaseCounter = 0;
    m_columnStart = position;
    // Both ends are equal at first. An owner can move them after Begin, which shows only once the
    // columns are drawn again.
    m_columnEnd = position;
    // The first columns stand at the position until the first regrouping.
    DrawColumns();
    m_regroupAfter = 20;
    stem.SetParameter(0, mlVector4D(c_mlTwoPi, 0.0f, 0.0f, 0.0f));
}

// Surface bases

mlVector3D ovParticleEmitterBehaviour_Surface::InitialVelocityForParticle(const mlVector3D&, uint32_t&, float&)
{
    // The default for derived behaviours that do not override it: particles start at rest, and the
    // arguments passed by reference stay unchanged.
    return c_zero;
}

mlVector3D ovParticleEmitterBehaviour_SurfaceNormal::InitialVelocityForParticle(const mlVector3D&, uint32_t&,
                                                                                const mlVector3D&, float&)
{
    return c_zero;
}

mlVector3D ovParticleEmitterBehaviour_SurfaceVelocityAndNormal::InitialVelocityForParticle(const mlVector3D&,
                                                                                           uint32_t&,
                                                                                           const mlVector3D&,
                                                                                           const mlVector3D&,
                                                                                           float&)
{
    return c_zero;
}

// Bounce

void ovParticleEmitterBehaviour_Bounce::Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles)
{
    ovParticleTickFunction_Bounce(m_plane, m_restitution, m_scatter, m_gravity, m_velocityLoss, dt, first, last,
                                  lifeRate, particles);
}

// Ballistic

void ovParticleEmitterBehaviour_Ballistic::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // Without spread no draws are taken. With it they run x, y, z, the reverse of the helpers
    // above: a spread of 2 and a draw of 0.75 add 1 to that component.
    if (m_spread > 0.0f)
    {
        particle.m_velocity.x += m_spread * (-1.0f + 2.0f * Draw());
        particle.m_velocity.y += m_spread * (-1.0f + 2.0f * Draw());
        particle.m_velocity.z += m_spread * (-1.0f + 2.0f * Draw());
    }
}

void ovParticleEmitterBehaviour_Ballistic::Tick(float dt, int first, int last, float lifeRate,
                                               ParticleBase* particles)
{
    const float age = lifeRate * dt;
    const mlVector3D gain = m_acceleration * dt;
    // The share of velocity kept per tick: a drag of 0.6 at a step of 1/60 keeps 0.99. The product
    // of drag and dt has to stay below 1, or the velocity stops or turns round.
    const float keep = 1.0f - m_drag * dt;
    for (int i = first; i <= last; ++i)
    {
        ParticleBase& p = particles[i];
        p.m_age += age;
        const mlVector3D v(p.m_velocity);
        // Moves with the velocity from before this tick's gain and drag, so the first tick uses
        // the release velocity unchanged.
        p.m_position = mlVector3DPacked(mlVector3D(p.m_position) + v * dt);
        p.m_velocity = mlVector3DPacked((v + gain) * keep);
    }
}

// CircleSmoke

ovParticleEmitterBehaviour_CircleSmoke::ovParticleEmitterBehaviour_CircleSmoke()
    : m_texture(EffectTexture("smoothsmoke"))
{
}

void ovParticleEmitterBehaviour_CircleSmoke::Update()
{
    // At 0 or below: a countdown started at 0 stops at once instead of running on.
    if (--m_stepsLeft <= 0)
        m_stem->EnableRelease(false);
}

void ovParticleEmitterBehaviour_CircleSmoke::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // Two statements fix the draw order: the first draw goes to axis B and the second to axis A.
    const float r1 = Draw();
    const float r2 = Draw();
    // The random part lies in the surface plane, and only the release velocity, which Begin sets
    // to zero, can tilt it. The smoke therefore spreads outward along the surface.
    mlVector3D direction =
        m_planeAxisA * (-1.0f + 2.0f * r2) + m_planeAxisB * (-1.0f + 2.0f * r1) + mlVector3D(particle.m_velocity);
    if (!direction.NormaliseSafe())
        direction = c_zero;
    particle.m_velocity = mlVector3DPacked(direction * (3.6f + (3.7f - 3.6f) * Draw()));
    // Swings between 1 and 0.75 from particle to particle, giving soft light and dark bands. At
    // phase 0 the shade is 1 and grey is 255; half a period later it is 0.75, and 191.25 is cut to
    // 191.
    const float shade = 0.75f + 0.25f * 0.5f * (1.0f + std::cos(mlAngleNormalise(m_shadePhase * m_shadeStep)));
    const uint32_t grey = static_cast<uint32_t>(static_cast<int32_t>(255.0f * shade)) & 0xFFu;
    // Full top byte and the same grey in the other three, so the order of the colour channels
    // makes no difference. The colour function chosen in Begin works with this per-particle value.
    particle.m_user = 0xFF000000u | grey << 16 | grey << 8 | grey;
    m_shadePhase += 1.0f;
    const float period = c_mlTwoPi / m_shadeStep;
    // Taking off a whole period leaves the cosine as it was and keeps the phase small, so adding 1
    // stays exact enough.
    if (m_shadePhase > period)
        m_shadePhase -= period;
}

void ovParticleEmitterBehaviour_CircleSmoke::Tick(float dt, int first, int last, float lifeRate,
                                                 ParticleBase* particles)
{
    const float age = lifeRate * dt;
    for (int i = first; i <= last; ++i)
    {
        ParticleBase& p = particles[i];
        p.m_age += age;
        const mlVector3D v(p.m_velocity);
        // Pulls the velocity toward the drift: at a step of 1/60 the gap shrinks by a sixtieth
        // each tick. The fast outward push thus dies away, leaving the slow rise set in Begin.
        const mlVector3D a = m_drift - v;
        p.m_position = mlVector3DPacked(mlVector3D(p.m_position) + v * dt + a * (0.5f * dt * dt));
        p.m_velocity = mlVector3DPacked(v + a * dt);
    }
}

void ovParticleEmitterBehaviour_CircleSmoke::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                  const mlVector3D& normal)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseRate(90.0f);
    stem.SetParticleLife(2.0f);
    stem.SetReleaseVelocity(c_zero);
    stem.SetRadius(0.4f);
    stem.SetRadiusDelta(1.3f);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetPosition(position);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.4f));
    stem.SetPixelBlend(2);
    stem.SetColorFunction(ovParticleColorFunction_UsePadFadeParabola);
    stem.SetTexture(m_texture);
    stem.Backdate(0.2f);
    stem.SetDisabled(false);
    // Half a second of release, counted in steps: 30 at 60 steps per second, so the 30th Update
    // stops it.
    m_stepsLeft = static_cast<int32_t>(0.5f * StepsPerSecond());
    // One fiftieth of a full turn, so the shade repeats about every 50 particles.
    m_shadeStep = 0.12566371f;
    m_shadePhase = 0.0f;
    m_drift = mlVector3D(0.0f, 0.0f, 0.8f);
    // The two axes span the plane perpendicular to the normal, and Release spreads the smoke along
    // them.
    utCalculateBasisAxesOnPlane(normal, m_planeAxisA, m_planeAxisB);
}

void ovParticleEmitterBehaviour_CircleSmoke::Occur(const mlVector3D& position, const mlVector3D& normal)
{
    ovParticleEmitterStem* stem = nullptr;
    auto* smoke = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_CircleSmoke>(
        ovGraphicsEventsManager::EventType_CircleSmoke, stem);
    // With no behaviour to be had the puff is dropped silently. The stem is used only when a
    // behaviour came with it.
    if (smoke != nullptr)
        smoke->Begin(*stem, position, normal);
}
