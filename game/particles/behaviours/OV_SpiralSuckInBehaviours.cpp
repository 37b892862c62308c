/*
 * Emitters whose particles circle a line or are pulled in to a point. The cylinder spiral and the
 * absorb effect let ovSpiralStreams place their particles on four random streams, then turn them
 * in Tick around the vertical or around the line from start to end. The star emitters scatter
 * particles around the stem's position and give each a velocity pointing back at it. Release runs
 * the base start first and then replaces or adjusts its result. Update only looks after size,
 * fading and the moment release stops.
 */
#include "game/particles/behaviours/OV_SpiralSuckInBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

#include <cmath>

// ovSpiralStreams

void ovSpiralStreams::Choose(const mlVector3D& start, const mlVector3D& end)
{
    // The factor 0.5 keeps the stream centres on the first half of the line: from z 0 to z 8, a
    // draw of 0.5 puts the centre at z 2. The directions are horizontal unit vectors, whatever way
    // the line runs.
    for (int i = 0; i < 4; ++i)
    {
        const mlVector3D centre = start + (end - start) * (0.5f * ovBehaviourDraw());
        const float angle = mlAngleNormalise(c_mlTwoPi * ovBehaviourDraw());
        m_streamPoints[i] = mlVectorConvertTo4D(centre);
        m_streamDirections[i] = mlVector4D(std::sin(angle), std::cos(angle), 0.0f, 0.0f);
    }
    // Starting from 0 gives the new streams a full run of releases before the next choice.
    m_releaseCounter = 0;
}

// Hands out the four streams in turn, so release 5 goes to stream 1, and picks new ones after
// c_releasesPerChoice releases. The particle's position and velocity are both overwritten. The
// velocity holds the unit direction out from the centre, not a speed: with a radius of 2 and the
// direction (1, 0, 0), the particle starts 2 units along x from the centre.
void ovSpiralStreams::Release(ovParticleEmitterBehaviour::ParticleBase& particle, const mlVector3D& start,
                              const mlVector3D& end, float radius)
{
    if (m_releaseCounter >= c_releasesPerChoice)
        Choose(start, end);
    const int i = m_releaseCounter % 4;
    const mlVector3D direction = mlVectorConvertTo3D(m_streamDirections[i]);
    particle.m_velocity = mlVector3DPacked(direction);
    particle.m_position = mlVector3DPacked(mlVectorConvertTo3D(m_streamPoints[i]) + direction * radius);
    ++m_releaseCounter;
}

// CylinderSpiral

ovParticleEmitterBehaviour_CylinderSpiral::ovParticleEmitterBehaviour_CylinderSpiral()
    : m_texture(ovEffectTexture("StarOnCloud"))
{
}

void ovParticleEmitterBehaviour_CylinderSpiral::Update()
{
    m_elapsed += ovGame::GetStepTime();
    // The first 0.2 s release big particles of constant size, the rest small shrinking ones. The
    // size set in Begin therefore lasts just until the first update.
    if (m_elapsed < 0.2f)
    {
        m_stem->SetRadius(0.3f);
        m_stem->SetRadiusDelta(0.0f);
    }
    else
    {
        m_stem->SetRadius(0.15f);
        m_stem->SetRadiusDelta(-0.15f);
    }
    if (m_elapsed > 1.0f)
        m_stem->EnableRelease(false);
}

void ovParticleEmitterBehaviour_CylinderSpiral::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                        int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    m_streams.Release(particle, m_start, m_end, m_radius);
}

void ovParticleEmitterBehaviour_CylinderSpiral::Tick(float dt, int first, int last, float lifeRate,
                                                     ParticleBase* particles)
{
    // Only the sign of the height difference counts, and equal heights go up. At 4 units a second
    // a particle climbs about 2.64 units in its life of 0.66 s, however far apart the two points
    // are. In that time it turns by 2.5 pi * 0.66, about 297 degrees.
    const float rise = m_end.z < m_start.z ? -4.0f * dt : 4.0f * dt;
    ovParticleTickFunction_SpiralZ(m_radius, 2.5f * c_mlPi * dt, rise, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_CylinderSpiral::Begin(ovParticleEmitterStem& stem, const mlVector3D& start,
                                                      const mlVector3D& end, float radius)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseRate(300.0f);
    stem.SetParticleLife(0.66f);
    stem.SetReleaseVelocity(mlVector3DZero);
    stem.SetRadius(0.15f);
    stem.SetRadiusDelta(-0.15f);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(spColor(0.4f, 0.4f, 1.0f, 1.0f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(spxParticleEmitterBase::ColorFunction_Default);
    stem.SetTexture(m_texture);
    stem.SetPosition(start);
    stem.SetDisabled(false);
    stem.Backdate(0.3f);
    m_elapsed = 0.0f;
    m_start = start;
    m_end = end;
    m_streams.Choose(start, end);
    m_radius = radius;
}

// SpiralAbsorb

ovParticleEmitterBehaviour_SpiralAbsorb::ovParticleEmitterBehaviour_SpiralAbsorb()
    : m_texture(ovEffectTexture("warptwirl"))
{
}

void ovParticleEmitterBehaviour_SpiralAbsorb::Update()
{
    m_elapsed += ovGame::GetStepTime();
    if (m_elapsed > 0.6f)
        m_stem->EnableRelease(false);
}

void ovParticleEmitterBehaviour_SpiralAbsorb::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                      int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    m_streams.Release(particle, m_start, m_end, m_radius);
}

void ovParticleEmitterBehaviour_SpiralAbsorb::Tick(float dt, int first, int last, float lifeRate,
                                                   ParticleBase* particles)
{
    // The frame passed here is worked out once in Begin, so the path doesn't follow end points
    // that move later.
    ovParticleTickFunction_Spiral(m_radius, 2.5f * c_mlPi * dt, m_axialSpeed, m_start, m_basisU, m_basisV,
                                  m_axis, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_SpiralAbsorb::Begin(ovParticleEmitterStem& stem, const mlVector3D& start,
                                                    const mlVector3D& end, float radius)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseRate(300.0f);
    stem.SetParticleLife(0.66f);
    stem.SetReleaseVelocity(mlVector3DZero);
    stem.SetRadius(0.15f);
    stem.SetRadiusDelta(-0.15f);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.3f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    stem.SetTexture(m_texture);
    stem.SetPosition(start);
    stem.SetDisabled(false);
    m_elapsed = 0.0f;
    m_start = start;
    m_end = end;
    // Taken before the axis is normalised, since the axial speed below needs the real distance.
    const float length = (end - start).Magnitude();
    // Two equal points give no line to follow: the twirls circle the point about the vertical.
    m_axis = end - start;
    if (!(length > 0.0f) || !m_axis.NormaliseSafe())
        m_axis = mlVector3D(0.0f, 0.0f, 1.0f);
    // Needs the final axis, so it has to follow the fallback to the vertical.
    utCalculateBasisAxesOnPlane(m_axis, m_basisU, m_basisV);
    // The speed that covers the whole line in one particle life: 3.3 units give 5 units a second.
    // The 0.66 repeats the life given to the stem above, so the two have to change together.
    m_axialSpeed = length > 0.0f ? length / 0.66f : 0.0f;
    m_streams.Choose(start, end);
    m_radius = radius;
}

// EnergySuckStars

ovParticleEmitterBehaviour_EnergySuckStars::ovParticleEmitterBehaviour_EnergySuckStars()
    : m_texture(ovCommonTexture(0))
{
}

void ovParticleEmitterBehaviour_EnergySuckStars::Update()
{
    spColor colour = m_stem->GetColor();
    // The fade compounds per update. At 60 steps a second the 180 updates of this effect bring the
    // alpha down to about 0.16 of its start.
    colour.a *= 0.99f;
    m_stem->SetColor(colour);
    m_framesLeft -= 1;
    if (m_framesLeft < 1)
        m_stem->EnableRelease(false);
}

void ovParticleEmitterBehaviour_EnergySuckStars::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                         int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    mlVector3D offset = ovBehaviourDrawCube(2.0f);
    const float along = offset * m_normal;
    // Cuts off the part pointing against the normal, which flattens the offset onto the plane
    // instead of mirroring it. With the normal (0, 0, 1), an offset of (1, 0, -1.5) becomes (1, 0,
    // 0). This holds for a normal of unit length only.
    if (along < 0.0f)
        offset -= m_normal * along;
    const float life = 1.0f / m_stem->GetAgeRate();
    // A life of 2 s gives a reach of 1.5, so an offset of (1.5, 0, 0) gets the velocity (-1, 0,
    // 0), back towards the release point. Keep the life below 8 s: beyond it the reach turns
    // negative and the stars would fly outwards.
    const float reach = life - 0.125f * life * life;
    // A life of 8 s would need an infinite speed: such a star stays where it was released.
    const mlVector3D velocity = reach != 0.0f ? offset * (-1.0f / reach) : mlVector3DZero;
    particle.m_velocity = mlVector3DPacked(velocity);
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + offset);
}

void ovParticleEmitterBehaviour_EnergySuckStars::Tick(float dt, int first, int last, float lifeRate,
                                                      ParticleBase* particles)
{
    const float age = lifeRate * dt;
    for (int i = first; i <= last; ++i)
    {
        ParticleBase& p = particles[i];
        p.m_age += age;
        const mlVector3D v(p.m_velocity);
        const mlVector3D a = v * -0.25f;
        // The stored velocity is never changed; the slowing comes from the age alone, which has
        // already been advanced above. At an age of 0.5 a star moves at 0.875 of its launch
        // velocity, at an age of 1 at 0.75.
        p.m_position =
            mlVector3DPacked(mlVector3D(p.m_position) + (v + a * p.m_age) * dt + a * (0.5f * dt * dt));
    }
}

void ovParticleEmitterBehaviour_EnergySuckStars::Start(ovParticleEmitterStem& stem,
                                                       const mlVector3D& position, const mlVector3D& normal)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseRate(80.0f);
    stem.SetParticleLife(2.0f);
    stem.SetReleaseVelocity(mlVector3DZero);
    stem.SetRadius(0.02f);
    stem.SetRadiusDelta(0.04f);
    stem.EnableRelease(true);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(spColorFromBytes(128, 128, 255, 255));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(spxParticleEmitterBase::ColorFunction_Default);
    stem.SetTexture(m_texture);
    stem.SetPosition(position);
    stem.SetDisabled(false);
    // Counted in updates and cut to a whole number: 180 at 60 steps a second.
    m_framesLeft = static_cast<int32_t>(3.0f * ovSimulationStepsPerSecond());
    m_normal = normal;
}

void ovParticleEmitterBehaviour_EnergySuckStars::Occur(const mlVector3D& position, const mlVector3D& normal)
{
    ovParticleEmitterStem* stem = nullptr;
    auto* stars = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_EnergySuckStars>(
        ovGraphicsEventsManager::EventType_EnergySuckStars, stem);
    if (stars != nullptr)
        stars->Start(*stem, position, normal);
}

// EnergySuckStars2

ovParticleEmitterBehaviour_EnergySuckStars2::ovParticleEmitterBehaviour_EnergySuckStars2()
{
    // Replaces the common texture 0 that the base constructor chose.
    m_texture = ovEffectTexture("atom");
}

void ovParticleEmitterBehaviour_EnergySuckStars2::Begin(ovParticleEmitterStem& stem,
                                                        const mlVector3D& position, const mlVector3D& normal)
{
    // Start has to come first, as the lines below overwrite its slower settings.
    Start(stem, position, normal);
    stem.SetReleaseRate(200.0f);
    // Release reads the life back through the stem's age rate, so this also speeds the stars up.
    // The reach falls to about 0.47, giving a speed of about 2.13 times the offset against 0.67
    // times for the 2 s stars.
    stem.SetParticleLife(0.5f);
    stem.SetRadius(0.04f);
    stem.SetRadiusDelta(0.1f);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.5f));
    stem.SetPixelBlend(10);
    stem.SetColorFunction(spxParticleEmitterBase::ColorFunction_Default);
    m_framesLeft = static_cast<int32_t>(0.5f * ovSimulationStepsPerSecond());
    m_normal = normal;
}

// MechBossExplosionSuckIn

ovParticleEmitterBehaviour_MechBossExplosionSuckIn::ovParticleEmitterBehaviour_MechBossExplosionSuckIn()
{
    m_texture = ovEffectTexture("haloparticle");
}

void ovParticleEmitterBehaviour_MechBossExplosionSuckIn::Tick(float dt, int first, int last, float lifeRate,
                                                              ParticleBase* particles)
{
    // Half a turn a second, or 3 degrees for a dt of 1/60, against 7.5 for the two spirals above.
    // The 0 leaves out the steady climb that the cylinder spiral passes in.
    ovParticleTickFunction_SpiralZIntake(m_swirlRadius, c_mlPi * dt, 0.0f, dt, first, last, lifeRate,
                                         particles);
}
