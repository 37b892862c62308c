/*
 * Moves ranges of particles in place, one call per time step. Factors common to the whole range,
 * such as the age gain and the damping, are worked out before the loop, and the particles are then
 * handled one by one. Randomness comes in two kinds: the table helpers give a fixed value per
 * index, while Draw takes the next value of a shared sequence and so changes what later callers
 * get. The spiral motions keep a direction in the velocity field instead of a speed, so a particle
 * can't switch between them and the other motions without its velocity being set anew.
 */
#include "game/particles/OV_ParticleTickFunctions.h"

#include "shell/SH_Random.h"

#include "support/ML_Scalar.h"
#include "support/UT_Noise.h"

#include <cmath>

namespace
{

// Masking with size - 1 equals a modulo only while the table size is a power of two.
constexpr int c_tableMask = shRandom::c_tableSize - 1;

// Lives as long as the program, so TableVector can hand out a reference to it.
const mlVector3D c_zero(0.0f, 0.0f, 0.0f);

// The particle's table vector; zero without the random singleton. The index wraps at the table.
const mlVector3D& TableVector(const shRandom* random, int index)
{
    return random != nullptr ? random->GetVector(index & c_tableMask) : c_zero;
}

float TableFloat(const shRandom* random, int index)
{
    return random != nullptr ? random->GetTableFloat(index & c_tableMask) : 0.0f;
}

// One draw of the game's sequence in [0, 1]; 0 without it.
float Draw()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
}

// (-s + 2s r) per component, z drawn first, then y, then x.
mlVector3D Scatter(float s)
{
    const float z = -s + 2.0f * s * Draw();
    const float y = -s + 2.0f * s * Draw();
    const float x = -s + 2.0f * s * Draw();
    return mlVector3D(x, y, z);
}

// Drops w, the plane's distance along the normal. Callers get a point's height above the plane as
// n * p - plane.w.
mlVector3D Normal(const mlVector4D& plane)
{
    return mlVector3D(plane.x, plane.y, plane.z);
}

// The clump factor of each index: 0.5 + 0.5 noise(|0.15 j|, 0, 0), built once.
const float* ClumpTable()
{
    static float s_table[shRandom::c_tableSize];
    static bool s_built = false;
    // The noise is evaluated for the whole table once; later calls only return the pointer.
    if (!s_built)
    {
        const mlVector4D k2(2.0f, 2.0f, 2.0f, 0.0f);
        const mlVector4D k3(3.0f, 3.0f, 3.0f, 0.0f);
        for (int j = 0; j < shRandom::c_tableSize; ++j)
        {
            const mlVector4D point(std::fabs(0.15f * static_cast<float>(j)), 0.0f, 0.0f, 0.0f);
            s_table[j] = 0.5f + 0.5f * utNoise::GetNoiseInternalPS2(point, k2, k3);
        }
        s_built = true;
    }
    return s_table;
}

// (x, y) turned by the angle: (x cos a - y sin a, y cos a + x sin a).
void Turn(mlVector3DPacked& v, float sine, float cosine)
{
    // Both old values are copied first, because v.x is overwritten before v.y is worked out. With
    // sine 1 and cosine 0, (1, 0) becomes (0, 1).
    const float x = v.x;
    const float y = v.y;
    v.x = x * cosine - y * sine;
    v.y = y * cosine + x * sine;
}

// Rebuilds each position from the centre, the axes and the phase, so the old position is ignored
// and rounding in it can't build up. The phase is the only thing carried over besides the age, and
// its length scales the circle, so it must start as a unit (cos, sin) pair.
void SpiralRange(float radius, float angleStep, float axialSpeed, const mlVector3D& centre, const mlVector3D& u,
                 const mlVector3D& v, const mlVector3D& w, float dt, int first, int last, float lifeRate,
                 ovParticle* particles, bool randomRadius)
{
    const float sine = std::sin(angleStep);
    const float cosine = std::cos(angleStep);
    const float age = lifeRate * dt;
    // The lifetime in seconds, which turns the age fraction back into seconds: at a lifeRate of
    // 0.5 it is 2, so age 0.25 means 0.5 s, and an axial speed of 4 puts the particle 2 along w. A
    // zero lifeRate gives 0 and leaves the particles in the plane of the centre.
    const float life = lifeRate != 0.0f ? 1.0f / lifeRate : 0.0f;
    const shRandom* random = randomRadius ? shRandom::GetInstance() : nullptr;
    for (int i = first; i <= last; ++i)
    {
        ovParticle& p = particles[i];
        Turn(p.m_velocity, sine, cosine);
        p.m_age += age;
        // The table value belongs to the index, so the radius stays the same from call to call.
        // Without the random singleton it is 0.875 of the full radius.
        const float r = randomRadius ? radius * (0.875f + 0.125f * TableFloat(random, i)) : radius;
        p.m_position = mlVector3DPacked(centre + w * (p.m_age * axialSpeed * life) + u * (r * p.m_velocity.x) +
                                        v * (r * p.m_velocity.y));
    }
}

// Stores no column centre: it is recovered each call by stepping back from the position along the
// stored direction. This works only if the radius matches the one that placed the particle, so
// callers must pass the same radius on every call.
void SpiralZRange(float radius, float angleStep, float rise, float dt, int first, int last, float lifeRate,
                  ovParticle* particles, bool intake)
{
    const float sine = std::sin(angleStep);
    const float cosine = std::cos(angleStep);
    const float age = lifeRate * dt;
    for (int i = first; i <= last; ++i)
    {
        ovParticle& p = particles[i];
        // Must be read before the age goes up, since it is the radius of the previous placement.
        // For an intake with radius 4 and an age going from 0.25 to 0.5, before is 3 and after is
        // 2.
        const float before = intake ? radius * (1.0f - p.m_age) : radius;
        p.m_age += age;
        const float after = intake ? radius * (1.0f - p.m_age) : radius;
        // Needs the direction as it was before Turn; the turned one would shift the centre.
        mlVector3D c = mlVector3D(p.m_position) - mlVector3D(p.m_velocity) * before;
        Turn(p.m_velocity, sine, cosine);
        c.z += rise;
        p.m_position = mlVector3DPacked(c + mlVector3D(p.m_velocity) * after);
    }
}

} // namespace

// Expects d1 below zero, as Bounce checks before calling.
void ovReflectParticleOffPlane(ovParticle& particle, const mlVector3D& p1, float d1, const mlVector4D& plane,
                               float restitution, float scatter)
{
    const mlVector3D n = Normal(plane);
    const mlVector3D p0(particle.m_position);
    const float d0 = n * p0 - plane.w;
    if (d0 < 0.0f)
    {
        particle.m_position = mlVector3DPacked(p1);
        return;
    }
    // The fraction of the step done on reaching the plane. With d0 = 3 and d1 = -1 it is 0.75. The
    // divisor is above zero because d0 is at least 0 and d1 is negative.
    const float t = d0 / (d0 - d1);
    const mlVector3D hit = p0 * (1.0f - t) + p1 * t;
    // The rest of the step past the hit point, mirrored: adding -2 x d1 along the normal turns a
    // depth of 1 into a height of 1, and a restitution of 0.5 then leaves 0.5.
    const mlVector3D out = ((p1 - hit) + n * (-2.0f * d1)) * restitution;
    particle.m_position = mlVector3DPacked(hit + out);
    // Taken from the velocity on arrival, before it is replaced below; both the rebound and the
    // scatter scale with it.
    const float speed = mlVector3D(particle.m_velocity).Magnitude();
    // Without restitution (or with no way out) only the scatter is left: a zero vector has no direction.
    mlVector3D direction = out;
    if (!direction.NormaliseSafe())
        direction = c_zero;
    particle.m_velocity = mlVector3DPacked(direction * (speed * restitution) + Scatter(scatter * speed));
}

void ovParticleTickFunction_JustAdvanceTime(float dt, int first, int last, float lifeRate, ovParticle* particles)
{
    const float age = lifeRate * dt;
    for (int i = first; i <= last; ++i)
        particles[i].m_age += age;
}

void ovParticleTickFunction_AirResistance(float resistance, float dt, int first, int last, float lifeRate,
                                          ovParticle* particles)
{
    const float age = lifeRate * dt;
    // Applied per call, so the step rate matters: with a resistance of 0.1 a speed of 10 falls to
    // 9 after one call and 8.1 after two, however short the steps are.
    const float keep = 1.0f - resistance;
    for (int i = first; i <= last; ++i)
    {
        ovParticle& p = particles[i];
        p.m_age += age;
        const mlVector3D v(p.m_velocity);
        // Moves with the velocity from before the damping, so resistance first shows in the next
        // step's movement.
        p.m_position = mlVector3DPacked(mlVector3D(p.m_position) + v * dt);
        p.m_velocity = mlVector3DPacked(v * keep);
    }
}

void ovParticleTickFunction_ConstantAccelerationAndAirResistance(const mlVector3D& acceleration, float resistance,
                                                                 float dt, int first, int last, float lifeRate,
                                                                 ovParticle* particles)
{
    const float age = lifeRate * dt;
    const float keep = 1.0f - resistance;
    // The same displacement for each particle. With dt = 0.1 and an acceleration of -10 it is
    // -0.05, while the velocity gain is -1.
    const mlVector3D half = acceleration * (0.5f * dt * dt);
    const mlVector3D gain = acceleration * dt;
    for (int i = first; i <= last; ++i)
    {
        ovParticle& p = particles[i];
        p.m_age += age;
        const mlVector3D v(p.m_velocity);
        p.m_position = mlVector3DPacked(mlVector3D(p.m_position) + v * dt + half);
        p.m_velocity = mlVector3DPacked((v + gain) * keep);
    }
}

void ovParticleTickFunction_ConstantAcceleration(const mlVector3D& acceleration, float dt, int first, int last,
                                                 float lifeRate, ovParticle* particles)
{
    // Zero resistance makes the damping factor 1, so the velocity passes through unscaled.
    ovParticleTickFunction_ConstantAccelerationAndAirResistance(acceleration, 0.0f, dt, first, last, lifeRate,
                                                                particles);
}

void ovParticleTickFunction_RandomAcceleration(float magnitude, float resistance, float dt, int first, int last,
                                               float lifeRate, ovParticle* particles)
{
    const shRandom* random = shRandom::GetInstance();
    const float age = lifeRate * dt;
    const float keep = 1.0f - resistance;
    for (int i = first; i <= last; ++i)
    {
        ovParticle& p = particles[i];
        // The vector follows the array slot, not the particle: one that is copied to another slot
        // is pushed another way from then on.
        const mlVector3D a = TableVector(random, i) * magnitude;
        p.m_age += age;
        const mlVector3D v(p.m_velocity);
        p.m_position = mlVector3DPacked(mlVector3D(p.m_position) + v * dt + a * (0.5f * dt * dt));
        p.m_velocity = mlVector3DPacked((v + a * dt) * keep);
    }
}

void ovParticleTickFunction_RandomMagnitudeAccelerationAndAirResistance(const mlVector3D& acceleration,
                                                                        float resistance, float dt, int first,
                                                                        int last, float lifeRate,
                                                                        ovParticle* particles)
{
    const shRandom* random = shRandom::GetInstance();
    const float age = lifeRate * dt;
    const float keep = 1.0f - resistance;
    for (int i = first; i <= last; ++i)
    {
        ovParticle& p = particles[i];
        // Scales the displacement and the velocity gain alike, so that the two describe the same
        // acceleration. Without the random singleton it is 0, and the particle only drifts and is
        // damped.
        const float k = TableFloat(random, i);
        p.m_age += age;
        const mlVector3D v(p.m_velocity);
        p.m_position = mlVector3DPacked(mlVector3D(p.m_position) + v * dt + (acceleration * (0.5f * dt * dt)) * k);
        p.m_velocity = mlVector3DPacked((v + acceleration * (dt * k)) * keep);
    }
}

void ovParticleTickFunction_ClumpingRandomAcceleration(float magnitude, float resistance, float dt, int first,
                                                       int last, float lifeRate, ovParticle* particles)
{
    const float* clumps = ClumpTable();
    const shRandom* random = shRandom::GetInstance();
    const float age = lifeRate * dt;
    const float keep = 1.0f - resistance;
    for (int i = first; i <= last; ++i)
    {
        ovParticle& p = particles[i];
        // Only the strength varies smoothly with the index; the direction is still the index's own
        // table vector. The mask keeps the read inside the clump table.
        const mlVector3D a = TableVector(random, i) * (clumps[i & c_tableMask] * magnitude);
        p.m_age += age;
        const mlVector3D v(p.m_velocity);
        p.m_position = mlVector3DPacked(mlVector3D(p.m_position) + v * dt + a * (0.5f * dt * dt));
        p.m_velocity = mlVector3DPacked((v + a * dt) * keep);
    }
}

void ovParticleTickFunction_Vortices(const ovParticleVortex* vortices, int count, float resistance, float dt,
                                     int first, int last, float lifeRate, ovParticle* particles)
{
    // The loops change velocities only. Positions stay put until the final call, so each vortex
    // measures from the same places and pulls add up regardless of the order of the vortices.
    for (int k = 0; k < count; ++k)
    {
        const ovParticleVortex& vortex = vortices[k];
        const float radiusSquared = vortex.radius * vortex.radius;
        for (int i = first; i <= last; ++i)
        {
            ovParticle& p = particles[i];
            const mlVector3D d = vortex.centre - mlVector3D(p.m_position);
            const float squared = d.MagnitudeSquared();
            // A particle at the centre has no direction to be pulled in.
            if (squared >= radiusSquared || squared <= 0.0f)
                continue;
            const float distance = std::sqrt(squared);
            // Maps the distance so that 1 - s * s fades to 0 at the rim. With radius 6, a distance
            // of 6 gives s = 1 and no pull, 4 gives s = 0.5 and 0.75 of the strength, and 2 gives
            // s = 0 and the full strength.
            const float s = 1.5f * distance / vortex.radius - 0.5f;
            const mlVector3D pull = d * (vortex.strength * (1.0f - s * s) * dt / distance);
            p.m_velocity = mlVector3DPacked(mlVector3D(p.m_velocity) + pull);
        }
    }
    // Moves the particles with the summed velocities, damps them and raises the age; this is the
    // one place where age changes here, so it counts once however many vortices there are.
    ovParticleTickFunction_AirResistance(resistance, dt, first, last, lifeRate, particles);
}

void ovParticleTickFunction_Bounce(const mlVector4D& plane, float restitution, float scatter,
                                   const mlVector3D& gravity, float velocityLoss, float dt, int first, int last,
                                   float lifeRate, ovParticle* particles)
{
    const mlVector3D n = Normal(plane);
    const mlVector3D g1 = gravity * dt;
    // Half of gravity x dt squared, the fall within one step.
    const mlVector3D g2 = g1 * (0.5f * dt);
    const float age = lifeRate * dt;
    const float keep = 1.0f - velocityLoss;
    for (int i = first; i <= last; ++i)
    {
        ovParticle& p = particles[i];
        p.m_age += age;
        const mlVector3D p1 = mlVector3D(p.m_position) + mlVector3D(p.m_velocity) * dt + g2;
        const float d1 = n * p1 - plane.w;
        // A particle that ends exactly on the plane counts as above it and isn't bounced.
        if (d1 < 0.0f)
            ovReflectParticleOffPlane(p, p1, d1, plane, restitution, scatter);
        else
            p.m_position = mlVector3DPacked(p1);
        // Runs after the bounce, so gravity and the loss act on the reflected velocity.
        p.m_velocity = mlVector3DPacked((mlVector3D(p.m_velocity) + g1) * keep);
    }
}

void ovParticleTickFunction_Spiral(float radius, float angleStep, float axialSpeed, const mlVector3D& centre,
                                   const mlVector3D& u, const mlVector3D& v, const mlVector3D& w, float dt,
                                   int first, int last, float lifeRate, ovParticle* particles)
{
    SpiralRange(radius, angleStep, axialSpeed, centre, u, v, w, dt, first, last, lifeRate, particles, false);
}

void ovParticleTickFunction_SpiralRandomRadius(float radius, float angleStep, float axialSpeed,
                                               const mlVector3D& centre, const mlVector3D& u, const mlVector3D& v,
                                               const mlVector3D& w, float dt, int first, int last, float lifeRate,
                                               ovParticle* particles)
{
    SpiralRange(radius, angleStep, axialSpeed, centre, u, v, w, dt, first, last, lifeRate, particles, true);
}

void ovParticleTickFunction_SpiralZ(float radius, float angleStep, float rise, float dt, int first, int last,
                                    float lifeRate, ovParticle* particles)
{
    SpiralZRange(radius, angleStep, rise, dt, first, last, lifeRate, particles, false);
}

void ovParticleTickFunction_SpiralZIntake(float radius, float angleStep, float rise, float dt, int first,
                                          int last, float lifeRate, ovParticle* particles)
{
    SpiralZRange(radius, angleStep, rise, dt, first, last, lifeRate, particles, true);
}
