/*
 * Builds gloop bursts in three ways. The impact burst fixes a fan of directions in Begin and deals
 * its strands out to them in turn, while the skin burst places all its particles at once on
 * surface points and then only grows, fades and ends itself. The centre layers share helpers:
 * their constructors store spread settings in the Simple base, and Begin puts the look on the
 * stem. Two of them also share one release function, which reads those stored settings for each
 * particle.
 */
#include "game/particles/behaviours/OV_GloopSurfaceExplosionBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_SurfaceBurstBehaviours.h"

#include "shell/SH_Random.h"

#include "support/ML_Transform.h"

namespace
{

// shRandom::GetFloat (min, max); min without the sequence.
float Between(float min, float max)
{
    shRandom* random = shRandom::GetInstance();
    // Without the sequence each draw gives the low end, so the spread collapses: a direction drawn
    // from -1 to 1 on each axis becomes (-1, -1, -1).
    return random != nullptr ? random->GetFloat(min, max) : min;
}

// The Simple settings of the three centre layers.
void SetBurst(ovParticleEmitterBehaviour_Simple& burst, const char* texture, float duration, float box,
              float speedMin, float speedMax, float airResistance)
{
    // Called from the constructors, not from Begin. The box is centred on the release point: 0.2
    // gives offsets between -0.2 and 0.2 on each axis.
    burst.m_texture = ovEffectTexture(texture);
    burst.m_duration = duration;
    burst.m_boxMin = mlVector3D(-box, -box, -box);
    burst.m_boxMax = mlVector3D(box, box, box);
    burst.m_speedMin = speedMin;
    burst.m_speedMax = speedMax;
    burst.m_sphericalSpread = true;
    burst.m_airResistance = airResistance;
}

// The Simple Begin, placed at the position and still, then the layer's settings.
void BeginBurst(ovParticleEmitterBehaviour_Simple& burst, ovParticleEmitterStem& stem, const mlVector3D& position,
                float rate, float life, float radius, float radiusDelta, const spColor& colour, int blend,
                spxParticleEmitterBase::ColorFunction function, spxParticleEmitterBase::RenderStyle style)
{
    // The qualified name runs Simple's own Begin without virtual dispatch. It comes first so that
    // the layer's values replace whatever it puts on the stem.
    burst.ovParticleEmitterBehaviour_Simple::Begin(stem);
    stem.SetPosition(position);
    stem.SetReleaseVelocity(mlVector3DZero);
    stem.SetReleaseRate(rate);
    stem.SetParticleLife(life);
    stem.SetRadius(radius);
    stem.SetRadiusDelta(radiusDelta);
    stem.SetColor(colour);
    stem.SetPixelBlend(blend);
    stem.SetColorFunction(function);
    stem.SetRenderStyle(style);
}

float Clamp01(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

} // namespace

void ovReleaseGloopBurstParticle(ovParticleEmitterBehaviour_Simple& behaviour,
                                 ovParticleEmitterBehaviour::ParticleBase& particle, const mlTransform* toWorld,
                                 int index, bool lead)
{
    // Goes to the root behaviour's Release, past Simple's own, so the spread is applied once,
    // below.
    behaviour.ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    mlVector3D velocity(particle.m_velocity);
    if (behaviour.m_sphericalSpread)
    {
        // A range of 4 to 6 gives 5 at draw 0.5. The draws run speed, direction, box, and named
        // locals hold that order: C++ leaves the order of function arguments unspecified, and
        // another order would turn the same random sequence into a different burst.
        const float s = behaviour.m_speedMin + (behaviour.m_speedMax - behaviour.m_speedMin) * ovBehaviourDraw();
        const float x = Between(-1.0f, 1.0f);
        const float y = Between(-1.0f, 1.0f);
        const float z = Between(-1.0f, 1.0f);
        mlVector3D u(x, y, z);
        // A draw too close to zero has no direction; the particle then keeps only its base
        // velocity.
        if (!u.NormaliseSafe())
            u = mlVector3DZero;
        velocity += u * s;
    }
    else
    {
        // The low end of the speed range plays no part here. Each axis draws on its own, so a
        // corner draw reaches about 1.73 times m_speedMax.
        const float m = behaviour.m_speedMax;
        const float x = Between(-m, m);
        const float y = Between(-m, m);
        const float z = Between(-m, m);
        velocity += mlVector3D(x, y, z);
    }
    const float x = Between(behaviour.m_boxMin.x, behaviour.m_boxMax.x);
    const float y = Between(behaviour.m_boxMin.y, behaviour.m_boxMax.y);
    const float z = Between(behaviour.m_boxMin.z, behaviour.m_boxMax.z);
    particle.m_velocity = mlVector3DPacked(velocity);
    mlVector3D position = mlVector3D(particle.m_position) + mlVector3D(x, y, z);
    // At speed 6 the lead moves a particle 0.5 out from its box position, so the burst opens as a
    // shell rather than a point.
    if (lead)
        position += velocity * 0.083333336f;
    particle.m_position = mlVector3DPacked(position);
}

// GloopImpactExplosion

ovParticleEmitterBehaviour_GloopImpactExplosion::ovParticleEmitterBehaviour_GloopImpactExplosion()
    : m_texture(ovEffectTexture("gloopstrand"))
{
}

void ovParticleEmitterBehaviour_GloopImpactExplosion::Update()
{
    m_elapsed += ovGame::GetStepTime();
    if (m_elapsed > 0.25f)
        m_stem->EnableRelease(false);
}

void ovParticleEmitterBehaviour_GloopImpactExplosion::Release(ParticleBase& particle, const mlTransform* toWorld,
                                                             int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // The blur keeps the strands of one streak from lying exactly on each other. The sum is not
    // normalised again, so the speed can stray a little from the drawn value, which is 6.25 at
    // draw 0.5.
    const mlVector3D d = m_directions[m_nextDirection] + ovBehaviourDrawCube(0.025f);
    // Overwrites the velocity from the base release, so the stem's release velocity does not add
    // to the strand's.
    particle.m_velocity = mlVector3DPacked(d * (2.5f + 7.5f * ovBehaviourDraw()));
    // Taking the streaks in turn shares the strands evenly: 500 over 32 streaks is 15 or 16 each.
    if (++m_nextDirection >= c_directionCount)
        m_nextDirection = 0;
}

void ovParticleEmitterBehaviour_GloopImpactExplosion::Tick(float dt, int first, int last, float lifeRate,
                                                          ParticleBase* particles)
{
    ovParticleTickFunction_ConstantAccelerationAndAirResistance(mlVector3D(0.0f, 0.0f, -9.8f), 0.05f, dt, first,
                                                                last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_GloopImpactExplosion::Begin(ovParticleEmitterStem& stem, const mlVector3D& position,
                                                           const mlVector3D& direction)
{
    ovParticleEmitterBehaviour::Begin(stem);
    stem.EnableRelease(true);
    stem.SetDisabled(false);
    // 2000 a second for 0.25 s is about 500 strands, the number Request asks for; with a life of 1
    // s the first still fly when the last appear.
    stem.SetReleaseRate(2000.0f);
    stem.SetParticleLife(1.0f);
    stem.SetRadius(0.02f);
    stem.SetRadiusDelta(0.05f);
    stem.SetPixelBlend(2);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    m_color = spColor(0.6f, 0.7f, 1.0f, 0.6f);
    stem.SetColor(m_color);
    stem.SetTexture(m_texture);
    stem.SetReleaseVelocity(direction);
    stem.SetPosition(position);
    m_elapsed = 0.0f;
    m_nextDirection = 0;
    for (mlVector3D& d : m_directions)
    {
        // The offset does not scale with the direction, so a longer direction gives a narrower
        // fan. Normalising then drops the length, which leaves the speed to Release.
        d = direction + ovBehaviourDrawCube(1.0f);
        if (!d.NormaliseSafe())
            d = mlVector3DZero;
    }
}

// MediumGloopSurfaceExplosion

ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion::ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion()
    : m_texture(ovEffectTexture("mediumgloop"))
{
}

void ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion::Update()
{
    m_elapsed += ovGame::GetStepTime();
    if (m_elapsed <= m_duration)
    {
        // Replaces the 0.1 from Begin at the first update; halfway through the duration the radius
        // is 0.325.
        m_stem->SetRadius(0.2f + 0.25f * m_elapsed / m_duration);
        return;
    }
    ResetParticles();
    End();
}

void ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion::Tick(float dt, int first, int last, float lifeRate,
                                                                 ParticleBase* particles)
{
    ovParticleTickFunction_ConstantAccelerationAndAirResistance(mlVector3D(0.0f, 0.0f, -4.0f), 0.08f, dt, first,
                                                                last, lifeRate, particles);
}

mlVector3D ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion::InitialVelocityForParticle(
    const mlVector3D&, uint32_t& user, const mlVector3D& normal, float&)
{
    // 0xFF336699 becomes 0x8F336699: the colour stays and the alpha is 143 of 255. The word is a
    // reference, so the caller's copy changes.
    user = (user & 0x00FFFFFFu) | 0x8F000000u;
    return normal * (0.5f + 2.5f * ovBehaviourDraw());
}

void ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion::Begin(
    ovParticleEmitterStem& stem, ovSurfaceParticleTestManager::SurfaceParticleObject object, spSceneNode* node,
    const mlTransform* transform, const spColor& colour)
{
    m_elapsed = 0.0f;
    m_duration = 1.0f;
    ovParticleEmitterBehaviour::Begin(stem);
    // No iterator means no particles, yet the stem is still set up and Update still ends the
    // burst. A captured iterator has to go back through ovReleaseSurfaceIterator once its points
    // have been read.
    if (ovSurfaceParticleIterator* iterator = ovCaptureSurfaceIterator(object, node))
    {
        iterator->Begin();
        iterator->BuildLocalToWorldTransform(false);
        // The transform counts only when there is no node. At every eighth point, the 150
        // requested particles cover 1200 points.
        ovReleaseOnSurfacePoints(stem, *iterator, 8, node == nullptr ? transform : nullptr, false,
                                 [this](ovSurfacePoint& point, float& age) {
                                     return InitialVelocityForParticle(point.m_position, point.m_word,
                                                                       point.m_normal, age);
                                 });
        ovReleaseSurfaceIterator(iterator);
    }
    // The particles were all placed above, so the stem has none of its own to release.
    stem.EnableRelease(false);
    stem.SetReleaseRate(0.001f);
    stem.SetParticleLife(1.0f);
    stem.SetReleaseVelocity(mlVector3DZero);
    stem.SetRadius(0.1f);
    stem.SetRadiusDelta(0.05f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetPosition(mlVector3DZero);
    // Alpha 0 is where the fade ends: particles start from their own word and run towards this
    // colour.
    stem.SetColor(spColor(colour.r, colour.g, colour.b, 0.0f));
    stem.SetPixelBlend(2);
    stem.SetColorFunction(ovParticleColorFunction_UsePadFadeToEmitter);
    stem.SetTexture(m_texture);
    stem.SetDisabled(false);
    stem.SetParameter(0, mlVector4D(3.1415927f, 0.0f, 0.0f, 0.0f));
}

// MediumGloopSurfaceExplosion2

ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion2::ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion2()
{
    SetBurst(*this, "gloopblot", 1.1f, 0.2f, 4.0f, 6.0f, 0.08f);
}

void ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion2::Release(ParticleBase& particle,
                                                                     const mlTransform* toWorld, int index)
{
    ovReleaseGloopBurstParticle(*this, particle, toWorld, index);
}

void ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion2::Tick(float dt, int first, int last, float lifeRate,
                                                                  ParticleBase* particles)
{
    ovParticleTickFunction_ConstantAccelerationAndAirResistance(mlVector3D(0.0f, 0.0f, -8.0f), 0.01f, dt, first,
                                                                last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion2::Begin(ovParticleEmitterStem& stem,
                                                                   const mlVector3D& position, const spColor& colour)
{
    // 133 a second at a life of 0.75 s keeps about 100 blots alive, the requested count.
    // Brightening takes 0.5 to 0.55, and 0.95 to 1.045, which the clamp brings back to 1.
    BeginBurst(*this, stem, position, 133.0f, 0.75f, 0.055f, -0.055f,
               spColor(Clamp01(1.1f * colour.r), Clamp01(1.1f * colour.g), Clamp01(1.1f * colour.b), 1.0f), 2,
               spxParticleEmitterBase::ColorFunction_Default, spxParticleEmitterBase::RenderStyle_Balls);
}

// MediumGloopSurfaceExplosion3

ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion3::ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion3()
{
    SetBurst(*this, "haloparticle", 0.25f, 0.1f, 5.0f, 6.0f, 0.0f);
}

void ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion3::Begin(ovParticleEmitterStem& stem,
                                                                   const mlVector3D& position)
{
    // This layer keeps Simple's release and tick, so the shared lead does not apply. 400 a second
    // for 0.25 s makes about 100 streaks, the requested count, and their 0.5 s life outlasts the
    // release.
    BeginBurst(*this, stem, position, 400.0f, 0.5f, 0.03f, -0.03f, spColor(0.6f, 0.8f, 1.0f, 1.0f), 10,
               spxParticleEmitterBase::ColorFunction_Default, spxParticleEmitterBase::RenderStyle_Streaks);
}

// MediumGloopSurfaceExplosion4

ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion4::ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion4()
{
    SetBurst(*this, "mediumgloop", 0.5f, 0.1f, 1.0f, 3.5f, 0.08f);
}

void ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion4::Release(ParticleBase& particle,
                                                                     const mlTransform* toWorld, int index)
{
    ovReleaseGloopBurstParticle(*this, particle, toWorld, index);
}

void ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion4::Tick(float dt, int first, int last, float lifeRate,
                                                                  ParticleBase* particles)
{
    ovParticleTickFunction_AirResistance(0.03f, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion4::Begin(ovParticleEmitterStem& stem,
                                                                   const mlVector3D& position, const spColor& colour)
{
    // 200 a second for 0.5 s is about 100 particles, as requested, and the 1 s life lets the cloud
    // hang on after release stops. Scaling by 0.75 cannot lift a component in range above 1, so no
    // clamp is needed.
    BeginBurst(*this, stem, position, 200.0f, 1.0f, 0.25f, 0.35f,
               spColor(0.75f * colour.r, 0.75f * colour.g, 0.75f * colour.b, 0.4f), 2,
               spxParticleEmitterBase::ColorFunction_Default, spxParticleEmitterBase::RenderStyle_Balls);
}
