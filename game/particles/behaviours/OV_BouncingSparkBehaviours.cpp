/*
 * Throws a short, dense burst of sparks and bounces them off a single plane. Begin sets up the
 * stem and stores the plane, bounce strength and jitter; Update runs down a step count that closes
 * release; Release spreads the new sparks and Tick moves and bounces them. The two variants share
 * Update, Release and Tick and differ in their settings, so whichever Begin runs has to leave
 * m_plane, m_bounceBase, m_velocityJitter and m_framesLeft filled in.
 */
#include "game/particles/behaviours/OV_BouncingSparkBehaviours.h"

#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

// Tick picks an entry by slot index and scales it by the life left, so neighbouring sparks slow
// differently. Slot 13 takes entry 5, 1.35, which at age 0.5 acts as 0.675.
const float ovParticleEmitterBehaviour_MatrixSparks::c_drag[c_dragCount] = {2.19375f, 2.25f,  2.1375f, 2.17125f,
                                                                            2.21625f, 1.35f,  1.125f,  1.2375f};

namespace
{

const mlVector3D c_gravity(0.0f, 0.0f, -9.8f);

// The whole part of a quarter second of simulation steps.
int32_t QuarterSecondOfSteps()
{
    // The cast drops the fraction: at 50 steps a second, 12.5 becomes 12.
    return static_cast<int32_t>(0.25f * ovSimulationStepsPerSecond());
}

} // namespace

// MatrixSparks

ovParticleEmitterBehaviour_MatrixSparks::ovParticleEmitterBehaviour_MatrixSparks() : m_texture(ovCommonTexture(1))
{
}

void ovParticleEmitterBehaviour_MatrixSparks::Update()
{
    ovCountDownRelease(*m_stem, m_framesLeft);
}

void ovParticleEmitterBehaviour_MatrixSparks::Release(ParticleBase& particle, const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // The jitter goes in before the speed factor, so it is scaled too. Squaring the factor keeps a
    // middle draw of 0.5 at exactly 1.
    mlVector3D velocity = mlVector3D(particle.m_velocity) + ovBehaviourDrawCube(m_velocityJitter);
    const float factor = 0.75f + 0.5f * ovBehaviourDraw();
    velocity *= factor * factor;
    particle.m_velocity = mlVector3DPacked(velocity);
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(0.2f));
}

void ovParticleEmitterBehaviour_MatrixSparks::Tick(float dt, int first, int last, float lifeRate,
                                                   ParticleBase* particles)
{
    const mlVector3D n(m_plane.x, m_plane.y, m_plane.z);
    const float ageStep = lifeRate * dt;
    for (int i = first; i <= last; ++i)
    {
        ParticleBase& p = particles[i];
        p.m_age += ageStep;
        if (p.m_age > 1.0f)
            continue;
        const float drag = c_drag[i % c_dragCount] * (1.0f - p.m_age);
        const mlVector3D a = c_gravity - mlVector3D(p.m_velocity) * drag;
        const mlVector3D p1 = mlVector3D(p.m_position) + mlVector3D(p.m_velocity) * dt + a * (0.5f * dt * dt);
        // The plane holds the points where n dot p equals w, so d1 is the height above it for a
        // unit normal. Testing the position at the end of the step also catches a spark fast
        // enough to cross the plane within it.
        const float d1 = n * p1 - m_plane.w;
        if (d1 < 0.0f)
        {
            // With a base of 0.5 this gives 0.25 to 0.75, and it replaces the value Begin stored.
            m_restitution = m_bounceBase * (0.5f + ovBehaviourDraw());
            ovReflectParticleOffPlane(p, p1, d1, m_plane, m_restitution, m_scatter);
            // Read again because the reflection works on p itself. The scatter grows with the
            // speed: at 4 a second each axis shifts by up to 1.4, while a nearly resting spark
            // hardly stirs.
            const mlVector3D velocity(p.m_velocity);
            p.m_velocity = mlVector3DPacked(velocity + ovBehaviourDrawCube(0.35f * velocity.Magnitude()));
        }
        else
        {
            p.m_position = mlVector3DPacked(p1);
        }
        p.m_velocity = mlVector3DPacked(mlVector3D(p.m_velocity) + a * dt);
    }
}

void ovParticleEmitterBehaviour_MatrixSparks::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                    const mlVector3D& velocity, const mlVector4D& plane)
{
    m_framesLeft = 0;
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseRate(500.0f);
    stem.SetParticleLife(5.0f);
    stem.SetReleaseVelocity(velocity);
    stem.SetRadius(0.05f);
    stem.SetRadiusDelta(0.0f);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_MotionBlur);
    stem.SetColor(spColor(142.0f / 255.0f, 253.0f / 255.0f, 236.0f / 255.0f, 1.0f));
    stem.SetPixelBlend(10);
    stem.SetTexture(m_texture);
    stem.SetColorFunction(ovParticleColorFunction_MatrixSparks);
    stem.SetPosition(position);
    stem.Backdate(0.1f);
    stem.SetDisabled(false);
    m_framesLeft = QuarterSecondOfSteps();
    // The lift equals the spark radius set above, so with a unit normal a spark turns when its
    // edge, not its centre, meets the surface.
    m_plane = mlVector4D(plane.x, plane.y, plane.z, plane.w + 0.05f);
    m_restitution = 0.5f;
    m_bounceBase = 0.5f;
    m_velocityJitter = 3.5f;
}

void ovParticleEmitterBehaviour_MatrixSparks::Occur(const mlVector3D& position, const mlVector3D& velocity,
                                                    const mlVector4D& plane)
{
    ovParticleEmitterStem* stem = nullptr;
    // The stem is used on the strength of the behaviour alone, so the helper has to supply both or
    // return null.
    auto* sparks = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_MatrixSparks>(
        ovGraphicsEventsManager::EventType_MatrixSparks, stem);
    if (sparks != nullptr)
        sparks->Begin(*stem, position, velocity, plane);
}

// SmallMatrixSparks

void ovParticleEmitterBehaviour_SmallMatrixSparks::Occur(const mlVector3D& position, const mlVector3D& velocity,
                                                         const mlVector4D& plane)
{
    ovParticleEmitterStem* stem = nullptr;
    auto* sparks = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_SmallMatrixSparks>(
        ovGraphicsEventsManager::EventType_SmallMatrixSparks, stem);
    if (sparks == nullptr)
        return;
    sparks->Begin(*stem, position, velocity, plane);
    // These overrides must follow Begin, which writes 5 s and 3.5 into the same settings.
    stem->SetParticleLife(1.0f);
    sparks->m_velocityJitter = 2.5f;
}

// MechSuperCannonSparks

ovParticleEmitterBehaviour_MechSuperCannonSparks::ovParticleEmitterBehaviour_MechSuperCannonSparks()
    : m_haloTexture(ovEffectTexture("haloparticle"))
{
}

void ovParticleEmitterBehaviour_MechSuperCannonSparks::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                             const mlVector3D& direction, const mlVector4D& plane)
{
    ovParticleEmitterBehaviour::Begin(stem);
    // A quarter second at this rate is about 500 sparks, the number Request asks for.
    stem.SetReleaseRate(2000.0f);
    stem.SetParticleLife(1.0f);
    stem.SetReleaseVelocity(direction * 8.0f);
    stem.SetRadius(0.1f);
    stem.SetRadiusDelta(-0.075f);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Streaks);
    stem.SetColor(spColor(0.266f, 0.33f, 1.0f, 1.0f));
    stem.SetPixelBlend(10);
    stem.SetTexture(m_haloTexture);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    stem.SetPosition(position);
    stem.Backdate(0.0f);
    stem.SetDisabled(false);
    m_framesLeft = QuarterSecondOfSteps();
    m_plane = mlVector4D(plane.x, plane.y, plane.z, plane.w + 0.1f);
    m_restitution = 0.9f;
    m_bounceBase = 0.9f;
    m_velocityJitter = 3.5f;
}
