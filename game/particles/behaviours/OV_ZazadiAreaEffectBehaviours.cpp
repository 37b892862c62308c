/*
 * Sets up several short particle bursts that mostly share two helpers. SetAreaLayer fills a
 * behaviour's own fields at construction, and BeginAreaLayer later starts the behaviour and writes
 * the emitter stem's settings. Layers with their own Release take the root class's start for a
 * particle, then move it onto a ring, either in the screen's plane or horizontal. The ring axes,
 * the scale and the ground plane are kept on the behaviour and read again for each release or
 * tick, so they must be set before particles appear. The battery mist stands apart: it builds on
 * the circle smoke and stops by a count of steps.
 */
#include "game/particles/behaviours/OV_ZazadiAreaEffectBehaviours.h"

#include "game/core/OV_Camera.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/materials/OV_ProceduralTextureArchive.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "render/scene/SP_SceneUtil.h"

#include "shell/SH_Random.h"

#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

#include <cmath>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;

// shRandom::GetFloat (min, max); min without the sequence.
float AreaBetween(float min, float max)
{
    // The fallback is the lower bound, not the middle: a box of -0.2 to 0.2 then puts each
    // particle at its lowest corner.
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(min, max) : min;
}

// The ring sparks' release after the base start: round the ring at a drawn speed, the box drawn x
// first, never downwards, then lead seconds along the path.
void ReleaseOnAreaRing(ovParticleEmitterBehaviour_ScreenAlignedRing& ring, Particle& particle, float lead)
{
    // Adds to the position and velocity already in the particle, so the root class's release must
    // have filled them first.
    const float angle = c_mlTwoPi * ovBehaviourDraw();
    const mlVector3D direction =
        utRotatedVectorOnBasisAxes(mlAngleNormalise(angle), ring.m_ringAxisA, ring.m_ringAxisB);
    const float speed = ring.m_speedMin + (ring.m_speedMax - ring.m_speedMin) * ovBehaviourDraw();
    mlVector3D velocity = direction * speed + mlVector3D(particle.m_velocity);
    // Each draw has its own statement because C++ leaves the order of constructor arguments open;
    // drawn inside the mlVector3D call, x, y and z could take their numbers from the sequence in
    // another order.
    const float x = AreaBetween(ring.m_boxMin.x, ring.m_boxMax.x);
    const float y = AreaBetween(ring.m_boxMin.y, ring.m_boxMax.y);
    const float z = AreaBetween(ring.m_boxMin.z, ring.m_boxMax.z);
    // Mirrors a falling velocity instead of cutting it off, so the speed is kept: (3, 0, -4)
    // becomes (3, 0, 4). It has to come before the lead below, or the particle would start off its
    // own path.
    velocity.z = std::fabs(velocity.z);
    particle.m_velocity = mlVector3DPacked(velocity);
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + mlVector3D(x, y, z) + velocity * lead);
}

// The Simple settings of a layer.
void SetAreaLayer(ovParticleEmitterBehaviour_Simple& layer, const char* texture, float duration, float speedMin,
              float speedMax, float box, float airResistance, bool spherical)
{
    // Touches only the behaviour's fields and no stem, so a constructor can call it before there
    // is an emitter. The box value is a half-width: 0.2 gives a cube 0.4 across, and 0 adds no
    // offset.
    layer.m_texture = ovEffectTexture(texture);
    layer.m_duration = duration;
    layer.m_speedMin = speedMin;
    layer.m_speedMax = speedMax;
    layer.m_boxMin = mlVector3D(-box, -box, -box);
    layer.m_boxMax = mlVector3D(box, box, box);
    layer.m_airResistance = airResistance;
    layer.m_sphericalSpread = spherical;
}

// The Simple start at the position, still, then the layer's emitter settings.
void BeginAreaLayer(ovParticleEmitterBehaviour_Simple& layer, ovParticleEmitterStem& stem, const mlVector3D& position,
                float life, float rate, float radius, float radiusDelta, const spColor& colour,
                spxParticleEmitterBase::ColorFunction function)
{
    // The qualified name runs the Simple start whatever class the layer really has. It comes first
    // so that the settings below have the last word over anything it writes to the stem.
    layer.ovParticleEmitterBehaviour_Simple::Begin(stem);
    stem.SetPosition(position);
    stem.SetReleaseVelocity(mlVector3DZero);
    stem.SetParticleLife(life);
    stem.SetReleaseRate(rate);
    stem.SetRadius(radius);
    stem.SetRadiusDelta(radiusDelta);
    stem.SetColor(colour);
    stem.SetColorFunction(function);
    stem.SetPixelBlend(10);
}

} // namespace

void ovScreenRingAxes(mlVector3D& axisA, mlVector3D& axisB)
{
    // Both axes get usable values before the first test, so the early return still leaves the
    // caller a ring, upright in the world's y-z plane.
    axisA = mlVector3D(0.0f, 1.0f, 0.0f);
    axisB = mlVector3D(0.0f, 0.0f, 1.0f);
    ovGame* game = ovGame::s_instance;
    ovView* view = game != nullptr && game->GetViewCount() > 0 ? game->GetView(0) : nullptr;
    spSceneNode* camera = view != nullptr ? view->GetCamera() : nullptr;
    if (camera == nullptr)
        return;
    // Only the camera's orientation counts, not its position. The axes are a snapshot: a ring
    // keeps the plane it had at Begin even if the camera turns during the burst.
    const mlQuaternion orientation = spSceneUtil::GetWorldSpaceOrientation(camera);
    axisA = orientation.TransformVector(axisA);
    axisB = orientation.TransformVector(axisB);
}

// ZazadiBatteryMistFallBase

void ovParticleEmitterBehaviour_ZazadiBatteryMistFallBase::Update()
{
    // Only keeps the time since Begin; the end of release hangs on the step countdown in the
    // circle smoke's update.
    m_elapsed += ovGame::GetStepTime();
    ovParticleEmitterBehaviour_CircleSmoke::Update();
}

void ovParticleEmitterBehaviour_ZazadiBatteryMistFallBase::Begin(ovParticleEmitterStem& stem)
{
    // The base start runs first, and the colour, texture, drift and countdown set below then
    // replace whatever it chose.
    ovParticleEmitterBehaviour_CircleSmoke::Begin(stem, mlVector3DZero, mlVector3D(0.0f, 0.0f, 1.0f));
    stem.SetColor(spColor(0.5f, 0.8f, 1.0f, 0.25f));
    stem.SetTexture(ovProceduralTextureArchive_FindTexture<ovProceduralTexture_SwirlingCloud>());
    stem.SetPixelBlend(10);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    m_elapsed = 0.0f;
    m_drift = mlVector3D(0.0f, 0.0f, 0.4f);
    // The cast drops the fraction: at 30 steps a second this is 75 steps, at 25 it is 62 and not
    // 62.5.
    m_stepsLeft = static_cast<int32_t>(2.5f * ovSimulationStepsPerSecond());
}

// ZazadiAreaEffectImpactSparks

ovParticleEmitterBehaviour_ZazadiAreaEffectImpactSparks::ovParticleEmitterBehaviour_ZazadiAreaEffectImpactSparks()
    : m_streakTexture(ovEffectTexture("zazadistreakspark"))
{
    SetAreaLayer(*this, "haloparticle", 0.25f, 5.0f, 10.0f, 0.0f, 0.025f, false);
}

void ovParticleEmitterBehaviour_ZazadiAreaEffectImpactSparks::Release(ParticleBase& particle,
                                                                      const mlTransform* toWorld, int index)
{
    // Calls the root class by name and so passes over any release of the Simple and ring classes;
    // the helper does the ring part itself. At 5 to 10 a second, the lead of 0.05 s puts a spark
    // 0.25 to 0.5 out from the centre before it is first seen.
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    ReleaseOnAreaRing(*this, particle, 0.05f);
}

void ovParticleEmitterBehaviour_ZazadiAreaEffectImpactSparks::Tick(float dt, int first, int last, float lifeRate,
                                                                   ParticleBase* particles)
{
    // The velocity loss is the 0.01 written here, not m_airResistance, so changing the
    // constructor's 0.025 leaves this motion as it is. Begin must have set m_groundPlane before
    // the first tick.
    ovParticleTickFunction_Bounce(m_groundPlane, 0.5f, 0.1f, mlVector3D(0.0f, 0.0f, -9.8f), 0.01f, dt, first, last,
                                  lifeRate, particles);
}

void ovParticleEmitterBehaviour_ZazadiAreaEffectImpactSparks::Begin(ovParticleEmitterStem& stem,
                                                                    const mlVector3D& position)
{
    // 400 a second for the constructor's 0.25 s makes 100 sparks, just what Request asks for. They
    // live 2 s, so none has died to free a place before release ends; a higher rate or longer
    // duration needs a larger request.
    BeginAreaLayer(*this, stem, position, 2.0f, 400.0f, 0.015f, -0.015f, spColor(0.3f, 0.5f, 1.0f, 1.0f),
               spxParticleEmitterBase::ColorFunction_Default);
    ovScreenRingAxes(m_ringAxisA, m_ringAxisB);
    // One plane, found once at the impact, serves as the ground for the whole burst: sparks that
    // fly past a ledge or step still bounce on it.
    m_groundPlane = ovCollisionManager::CalculateGroundPlane(position);
    // The streaks: 1.35 x the particle's width, blend 10, white, the streak texture.
    stem.SetParameter(0, mlVector4D(1.35f, 0.0f, 0.0f, 0.0f));
    stem.SetParameter(1, mlVector4D(ovParameterBits(10), 1.0f, 1.0f, 1.0f));
    stem.SetParameter(2, mlVector4D(1.0f, 1.0f, 1.0f, 1.0f));
    stem.SetParameter(3, mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));
    stem.SetParameter(4, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
    stem.SetParameter(5, mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));
    stem.SetParameterPointer(5, m_streakTexture);
}

// ZazadiAreaEffectHaloParticles

ovParticleEmitterBehaviour_ZazadiAreaEffectHaloParticles::ovParticleEmitterBehaviour_ZazadiAreaEffectHaloParticles()
{
    SetAreaLayer(*this, "haloparticle", 0.25f, 4.5f, 6.0f, 0.0f, 0.025f, false);
}

void ovParticleEmitterBehaviour_ZazadiAreaEffectHaloParticles::Release(ParticleBase& particle,
                                                                       const mlTransform* toWorld, int index)
{
    // The longer lead opens the ring at once: 0.2 s at 4.5 to 6 a second starts particles 0.9 to
    // 1.2 from the centre, ahead of the sparks.
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    ReleaseOnAreaRing(*this, particle, 0.2f);
}

void ovParticleEmitterBehaviour_ZazadiAreaEffectHaloParticles::Begin(ovParticleEmitterStem& stem,
                                                                     const mlVector3D& position)
{
    BeginAreaLayer(*this, stem, position, 0.75f, 400.0f, 0.25f, -0.25f, spColor(0.3f, 0.5f, 1.0f, 1.0f),
               ovParticleColorFunction_FadeAlphaIn);
    ovScreenRingAxes(m_ringAxisA, m_ringAxisB);
}

// ZazadiAreaEffectImpactMist

ovParticleEmitterBehaviour_ZazadiAreaEffectImpactMist::ovParticleEmitterBehaviour_ZazadiAreaEffectImpactMist()
{
    // Speeds and box are left at 0 here because they depend on the scale, which is known only in
    // Begin.
    SetAreaLayer(*this, "zazadiboltmist", 1.25f, 0.0f, 0.0f, 0.0f, 0.05f, true);
}

void ovParticleEmitterBehaviour_ZazadiAreaEffectImpactMist::Begin(ovParticleEmitterStem& stem,
                                                                  const mlVector3D& position, float scale)
{
    // Size, box and speeds all grow with the scale, so the cloud keeps its proportions: scale 2
    // gives radius 2, a box of 0.2 each way and speeds of 4 to 8. The duration, rate and life do
    // not change. With 50 a second living 0.5 s, about 25 are alive at once, which matches
    // Request.
    BeginAreaLayer(*this, stem, position, 0.5f, 50.0f, scale, 0.7f * scale, spColor(0.3f, 0.5f, 1.0f, 0.3f),
               ovParticleColorFunction_FadeAlpha);
    m_boxMin = mlVector3D(-0.1f * scale, -0.1f * scale, -0.1f * scale);
    m_boxMax = mlVector3D(0.1f * scale, 0.1f * scale, 0.1f * scale);
    m_speedMin = 2.0f * scale;
    m_speedMax = 4.0f * scale;
    stem.SetParameter(0, mlVector4D(1.2566371f, 0.0f, 0.0f, 0.0f));
}

// ZazadiAreaEffectImpactMist2

ovParticleEmitterBehaviour_ZazadiAreaEffectImpactMist2::ovParticleEmitterBehaviour_ZazadiAreaEffectImpactMist2()
{
    SetAreaLayer(*this, "zazadimist", 0.75f, 0.0f, 0.0f, 0.0f, 0.05f, false);
}

void ovParticleEmitterBehaviour_ZazadiAreaEffectImpactMist2::Release(ParticleBase& particle,
                                                                     const mlTransform* toWorld, int index)
{
    // Only the root class's start is used, so the ring below takes the place of the Simple box and
    // speeds. The offsets go straight onto x and y without toWorld, which keeps the ring
    // horizontal. With m_scale 2 it runs from 3 to 4.5 out, and the upward speed gains 0 to 2.
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const float angle = mlAngleNormalise(c_mlTwoPi * ovBehaviourDraw());
    const float d = m_scale * (1.5f + 0.75f * ovBehaviourDraw());
    particle.m_position.x += d * std::cos(angle);
    particle.m_position.y += d * std::sin(angle);
    particle.m_velocity.z += m_scale * ovBehaviourDraw();
}

// ZazadiAreaEffectImpactHaloParticles

ovParticleEmitterBehaviour_ZazadiAreaEffectImpactHaloParticles::
    ovParticleEmitterBehaviour_ZazadiAreaEffectImpactHaloParticles()
    : m_streakTexture(ovEffectTexture("streakspark"))
{
    SetAreaLayer(*this, "zazadimist", 0.4f, 0.0f, 0.0f, 0.0f, 0.05f, false);
}

void ovParticleEmitterBehaviour_ZazadiAreaEffectImpactHaloParticles::Release(ParticleBase& particle,
                                                                             const mlTransform* toWorld, int index)
{
    // The same angle serves the position and the velocity, so each particle flies straight away
    // from the centre.
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const float angle = mlAngleNormalise(c_mlTwoPi * ovBehaviourDraw());
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float d = m_scale * (2.0f + 0.5f * ovBehaviourDraw());
    particle.m_position.x += d * c;
    particle.m_position.y += d * s;
    // The length before normalising is the square root of 1.25, about 1.118, whatever the angle,
    // so there is no zero vector to divide by. The result climbs at about 27 degrees, and the
    // speed is then exactly 1.5 to 4 times the scale.
    mlVector3D out(c, s, 0.5f);
    out.Normalise();
    particle.m_velocity = mlVector3DPacked(out * (m_scale * (1.5f + 2.5f * ovBehaviourDraw())));
}

void ovParticleEmitterBehaviour_ZazadiAreaEffectImpactHaloParticles::Begin(ovParticleEmitterStem& stem,
                                                                           const mlVector3D& position, float scale)
{
    BeginAreaLayer(*this, stem, position, 0.75f, 250.0f, 0.35f * scale, -0.35f * scale,
               spColor(0.3f, 0.4f, 1.0f, 0.5f), spxParticleEmitterBase::ColorFunction_Default);
    // Release reads the scale for each particle, so it is stored on every start; otherwise a
    // reused behaviour would throw its ring at the size of the run before.
    m_scale = scale;
}

// ZazadiAreaEffectCreatureImpact

ovParticleEmitterBehaviour_ZazadiAreaEffectCreatureImpact::ovParticleEmitterBehaviour_ZazadiAreaEffectCreatureImpact()
{
    // Unlike the other screen rings this one has a box, which blurs the ring by up to 0.2 on each
    // axis. It has no Release here, so the inherited one places the particles.
    SetAreaLayer(*this, "atom", 0.25f, 2.0f, 2.5f, 0.2f, 0.025f, true);
}

void ovParticleEmitterBehaviour_ZazadiAreaEffectCreatureImpact::Begin(ovParticleEmitterStem& stem,
                                                                      const mlVector3D& position)
{
    // 400 a second for 0.25 s fills the 100 particles requested, and with a life of 0.5 s none is
    // gone before the last appears.
    BeginAreaLayer(*this, stem, position, 0.5f, 400.0f, 0.02f, -0.02f, spColor(0.5f, 0.5f, 1.0f, 0.5f),
               spxParticleEmitterBase::ColorFunction_Default);
    ovScreenRingAxes(m_ringAxisA, m_ringAxisB);
}
