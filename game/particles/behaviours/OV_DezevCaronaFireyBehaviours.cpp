/*
 * Sets up and runs short particle effects for projectile impacts and muzzles: bouncing bursts,
 * glows, rising smoke and arms that trail particles behind a flying body. Constructors fix the
 * durations, speeds, boxes and resistance, mostly through shared helpers. Begin then runs a base
 * start, overrides the emitter settings and, in two effects, releases a whole burst by hand.
 * Release and Tick read what Begin stored, such as the ground plane, ring axes or phase, so a
 * behaviour has to go through Begin before it is used.
 */
#include "game/particles/behaviours/OV_DezevCaronaFireyBehaviours.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/materials/OV_ProceduralTextureArchive.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"

#include "shell/SH_Random.h"

#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

#include <cmath>

namespace
{

const mlVector3D c_dezevGravity(0.0f, 0.0f, -9.8f);
// A duration no running clock reaches, for an effect that is ended by something other than time.
constexpr float c_dezevNever = 3.4028235e37f;

// shRandom::GetFloat (min, max); min without the sequence.
float DezevBetween(float min, float max)
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(min, max) : min;
}

mlVector3D DezevBetween(const mlVector3D& min, const mlVector3D& max)
{
    // Named locals fix the draw order as x, y, z. Drawn inside the constructor call, the order
    // would be up to the compiler and the same sequence could give different vectors.
    const float x = DezevBetween(min.x, max.x);
    const float y = DezevBetween(min.y, max.y);
    const float z = DezevBetween(min.z, max.z);
    return mlVector3D(x, y, z);
}

// Fills the settings of a Simple effect, with a box centred on the emitter that reaches box to
// each side. A null texture name leaves m_texture empty, and the effects that pass null look their
// texture up in Begin.
void SetDezevSimple(ovParticleEmitterBehaviour_Simple& simple, const char* texture, float duration, float speedMin,
                    float speedMax, float box, float airResistance, bool spherical)
{
    simple.m_texture = texture != nullptr ? ovEffectTexture(texture) : nullptr;
    simple.m_duration = duration;
    simple.m_speedMin = speedMin;
    simple.m_speedMax = speedMax;
    simple.m_boxMin = mlVector3D(-box, -box, -box);
    simple.m_boxMax = mlVector3D(box, box, box);
    simple.m_airResistance = airResistance;
    simple.m_sphericalSpread = spherical;
}

// As SetDezevSimple, for an arm. Gravity is passed as a positive strength and stored pointing
// down; speeds and resistance are zero, so what spread there is comes from the box.
void SetDezevArm(ovParticleEmitterBehaviour_ExplosionArm& arm, const char* texture, float duration, float box,
                 float gravity)
{
    arm.m_texture = texture != nullptr ? ovEffectTexture(texture) : nullptr;
    arm.m_duration = duration;
    arm.m_speedMin = 0.0f;
    arm.m_speedMax = 0.0f;
    arm.m_boxMin = mlVector3D(-box, -box, -box);
    arm.m_boxMax = mlVector3D(box, box, box);
    arm.m_airResistance = 0.0f;
    arm.m_sphericalSpread = false;
    arm.m_gravity = mlVector3D(0.0f, 0.0f, -gravity);
    arm.m_damping = 0.05f;
}

// The emitter settings after a start; the position given and the release velocity zero.
void SetDezevEmitter(ovParticleEmitterStem& stem, const mlVector3D& position, float life, float rate, float radius,
                     float radiusDelta, const spColor& colour, int blend,
                     spxParticleEmitterBase::ColorFunction function)
{
    stem.SetPosition(position);
    stem.SetReleaseVelocity(mlVector3DZero);
    stem.SetParticleLife(life);
    stem.SetReleaseRate(rate);
    stem.SetRadius(radius);
    stem.SetRadiusDelta(radiusDelta);
    stem.SetColor(colour);
    stem.SetPixelBlend(blend);
    stem.SetColorFunction(function);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
}

// An arm's start: the trail's at the position, its settings, the body launched with the vector.
void BeginDezevArm(ovParticleEmitterBehaviour_ExplosionArm& arm, ovParticleEmitterStem& stem,
                   const mlVector3D& position, const mlVector3D& launch, float rate, float radius,
                   const spColor& colour, spxParticleEmitterBase::ColorFunction function)
{
    // The qualified call picks the trail's start rather than the arm class's own Begin. The
    // settings come after it, so they have the last word.
    arm.ovParticleEmitterBehaviour_GenericSmokeTrailSimple::Begin(stem, position);
    arm.m_releaseIndex = 0;
    arm.m_releaseExpected = 0;
    // The size change is the negative of the radius, so the particles shrink by their full size.
    SetDezevEmitter(stem, position, 0.5f, rate, radius, -radius, colour, 10, function);
    arm.m_velocityFactor = 0.25f;
    // The order matters: the body is initialised before it gets its place, and the launch has to
    // be applied before the Integrate that takes it up.
    arm.m_body.Initialise();
    arm.m_body.SetPosition(position);
    arm.m_body.ApplyForce(launch);
    arm.m_body.Integrate(1.0f);
}

spTexture* SwirlingCloud()
{
    return ovProceduralTextureArchive_FindTexture<ovProceduralTexture_SwirlingCloud>();
}

// 100 r reduced modulo the step.
float DrawnDezevPhase(float step)
{
    const float p = 100.0f * ovBehaviourDraw();
    return p - step * std::floor(p / step);
}

} // namespace

// Makes a random launch vector from three draws in a fixed order: length, polar angle, azimuth.
// The length runs from low to low plus range, so 2 and 3 with a draw of 0.5 give 3.5. The polar
// angle covers minus to plus a quarter turn and the azimuth a full turn, which together reach all
// directions.
mlVector3D ovDezevArmLaunch(float low, float range)
{
    const float length = low + range * ovBehaviourDraw();
    const float polar = -0.5f * c_mlPi + c_mlPi * ovBehaviourDraw();
    const float azimuth = c_mlTwoPi * ovBehaviourDraw();
    return utSphericalCoordinatesToCartesian(azimuth, polar, mlVector3DZero, length);
}

// DezevCaronaProjectileWorldImpact

ovParticleEmitterBehaviour_DezevCaronaProjectileWorldImpact::ovParticleEmitterBehaviour_DezevCaronaProjectileWorldImpact()
{
    // The speeds and the box stay zero because Begin gives its particles their positions and
    // velocities itself.
    SetDezevSimple(*this, "alphahaloparticle", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false);
}

void ovParticleEmitterBehaviour_DezevCaronaProjectileWorldImpact::Tick(float dt, int first, int last, float lifeRate,
                                                                       ParticleBase* particles)
{
    // The plane is the one Begin found, so the particles bounce on that flat plane even where the
    // ground nearby rises or drops.
    ovParticleTickFunction_Bounce(m_groundPlane, 0.75f, 0.25f, c_dezevGravity, m_airResistance, dt, first, last,
                                  lifeRate, particles);
}

void ovParticleEmitterBehaviour_DezevCaronaProjectileWorldImpact::Begin(ovParticleEmitterStem& stem,
                                                                        const mlVector3D& position,
                                                                        const mlVector3D& normal)
{
    ovParticleEmitterBehaviour_Simple::Begin(stem);
    SetDezevEmitter(stem, position, 0.75f, 50.0f, 0.075f, -0.075f, spColor(1.0f, 0.85f, 0.85f, 0.75f), 2,
                    spxParticleEmitterBase::ColorFunction_Default);
    for (int i = 0; i < 50; ++i)
    {
        // Each particle gets 3.5 to 4 in a random direction plus 2 along the normal. For a unit
        // normal the speed therefore lies between 1.5, straight against it, and 6, straight along
        // it, and the burst as a whole leans away from the surface.
        const float length = 3.5f + 0.5f * ovBehaviourDraw();
        const float polar = c_mlTwoPi * ovBehaviourDraw();
        const float azimuth = c_mlTwoPi * ovBehaviourDraw();
        const mlVector3D velocity =
            normal * 2.0f + utSphericalCoordinatesToCartesian(azimuth, polar, mlVector3DZero, length);
        // An offset of three draws, each scaled by 0: exactly the position.
        const mlVector3D offset = ovBehaviourDrawCube(1.0f) * 0.0f;
        // The offset adds nothing, but its draws still advance the random sequence; dropping them
        // would change the values drawn for the following particles.
        stem.ReleaseParticle(position + offset, velocity, 0, 0.0f);
    }
    // The query starts a little way out along the normal, clear of the surface that was hit.
    m_groundPlane = ovCollisionManager::CalculateGroundPlane(position + normal * 0.25f);
}

// DezevCaronaProjectileCreatureImpact

ovParticleEmitterBehaviour_DezevCaronaProjectileCreatureImpact::
    ovParticleEmitterBehaviour_DezevCaronaProjectileCreatureImpact()
{
    SetDezevSimple(*this, "jarracaronaprojectileimpact2", 0.5f, 0.0f, 0.0f, 0.09f, 0.0f, false);
}

void ovParticleEmitterBehaviour_DezevCaronaProjectileCreatureImpact::Begin(ovParticleEmitterStem& stem,
                                                                           const mlVector3D& position)
{
    ovParticleEmitterBehaviour_Simple::Begin(stem);
    SetDezevEmitter(stem, position, 0.5f, 50.0f, 0.4f, 0.5f, spColor(1.0f, 1.0f, 1.0f, 0.5f), 10,
                    ovParticleColorFunction_FadeAlpha);
    stem.SetParameter(0, mlVector4D(10.053097f, 0.0f, 0.0f, 0.0f));
}

// DezevCaronaProjectileImpactArm

ovParticleEmitterBehaviour_DezevCaronaProjectileImpactArm::ovParticleEmitterBehaviour_DezevCaronaProjectileImpactArm()
{
    // Gravity here is half of c_dezevGravity, so this arm falls more gently than the creature
    // impact's arm, which uses 9.8.
    SetDezevArm(*this, "atom", 0.5f, 0.075f, 4.9f);
}

void ovParticleEmitterBehaviour_DezevCaronaProjectileImpactArm::Begin(ovParticleEmitterStem& stem,
                                                                      const mlVector3D& position,
                                                                      const mlVector3D& launch)
{
    BeginDezevArm(*this, stem, position, launch, 100.0f, 0.03f, spColor(1.0f, 0.7f, 0.7f, 1.0f),
                  ovParticleColorFunction_FadeAlpha);
}

// DezevFireyProjectileCreatureImpactArm

ovParticleEmitterBehaviour_DezevFireyProjectileCreatureImpactArm::
    ovParticleEmitterBehaviour_DezevFireyProjectileCreatureImpactArm()
{
    SetDezevArm(*this, nullptr, 0.35f, 0.1f, 9.8f);
}

void ovParticleEmitterBehaviour_DezevFireyProjectileCreatureImpactArm::Begin(ovParticleEmitterStem& stem,
                                                                             const mlVector3D& position,
                                                                             const mlVector3D& launch)
{
    // Looked up at each start and stored before it, because neither BeginDezevArm nor
    // SetDezevEmitter hands the stem a texture itself.
    m_texture = SwirlingCloud();
    BeginDezevArm(*this, stem, position, launch, 285.0f, 0.1f, spColor(1.0f, 0.5f, 0.25f, 0.5f),
                  spxParticleEmitterBase::ColorFunction_Default);
}

// DezevFireyProjectileCreatureImpact

ovParticleEmitterBehaviour_DezevFireyProjectileCreatureImpact::
    ovParticleEmitterBehaviour_DezevFireyProjectileCreatureImpact()
{
    SetDezevSimple(*this, nullptr, 0.25f, 0.75f, 1.0f, 0.05f, 0.025f, true);
}

void ovParticleEmitterBehaviour_DezevFireyProjectileCreatureImpact::Begin(ovParticleEmitterStem& stem,
                                                                          const mlVector3D& position)
{
    m_texture = SwirlingCloud();
    ovParticleEmitterBehaviour_Simple::Begin(stem);
    // At 400 a second, the constructor's quarter second of release comes to about 100 particles.
    SetDezevEmitter(stem, position, 0.75f, 400.0f, 0.2f, -0.2f, spColor(1.0f, 0.5f, 0.25f, 0.5f), 10,
                    ovParticleColorFunction_FadeAlpha);
}

// DezevCaronaProjectileMuzzleEffect

ovParticleEmitterBehaviour_DezevCaronaProjectileMuzzleEffect::
    ovParticleEmitterBehaviour_DezevCaronaProjectileMuzzleEffect()
{
    SetDezevSimple(*this, "alphahaloparticle", 0.25f, 4.0f, 6.0f, 0.0f, 0.025f, false);
}

void ovParticleEmitterBehaviour_DezevCaronaProjectileMuzzleEffect::Release(ParticleBase& particle,
                                                                           const mlTransform* toWorld, int index)
{
    // This goes to the root class's Release, not Simple's, since the speed range and the box are
    // applied below.
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const float angle = c_mlTwoPi * ovBehaviourDraw();
    const float speed = m_speedMin + (m_speedMax - m_speedMin) * ovBehaviourDraw();
    // The two axes span the plane across the muzzle's forward direction, so the angle picks a
    // point on a ring around it. The particle flies outwards at 4 to 6, on top of its release
    // velocity.
    mlVector3D velocity = utRotatedVectorOnBasisAxes(mlAngleNormalise(angle), m_ringAxisA, m_ringAxisB) * speed +
                          mlVector3D(particle.m_velocity);
    const mlVector3D offset = DezevBetween(m_boxMin, m_boxMax);
    velocity += ovBehaviourDrawCube(1.5f);
    // About one particle in twenty flies twice as fast, with ring speed, release velocity and
    // jitter all doubled, which breaks up the even edge of the ring.
    if (ovBehaviourDraw() < 0.05f)
        velocity *= 2.0f;
    particle.m_velocity = mlVector3DPacked(velocity);
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + offset);
}

void ovParticleEmitterBehaviour_DezevCaronaProjectileMuzzleEffect::Tick(float dt, int first, int last,
                                                                        float lifeRate, ParticleBase* particles)
{
    ovParticleTickFunction_Bounce(m_groundPlane, 0.75f, 0.25f, c_dezevGravity, m_airResistance, dt, first, last,
                                  lifeRate, particles);
}

// Starts a ring burst around the muzzle: about 50 particles, from a quarter second at 200 a
// second. The ring axes used by Release and the plane used by Tick are worked out here once, so
// the ring does not turn if the muzzle moves on during the burst.
void ovParticleEmitterBehaviour_DezevCaronaProjectileMuzzleEffect::Begin(ovParticleEmitterStem& stem,
                                                                         const mlVector3D& position,
                                                                         const mlQuaternion& orientation)
{
    ovParticleEmitterBehaviour_Simple::Begin(stem);
    SetDezevEmitter(stem, position, 0.75f, 200.0f, 0.075f, -0.075f, spColor(1.0f, 0.8f, 0.8f, 0.7f), 2,
                    spxParticleEmitterBase::ColorFunction_Default);
    // Across the muzzle's forward axis.
    utCalculateBasisAxesOnPlane(orientation.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f)), m_ringAxisA,
                                m_ringAxisB);
    m_groundPlane = ovCollisionManager::CalculateGroundPlane(position);
}

// DezevFireyProjectileMuzzleGlow

ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleGlow::ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleGlow()
{
    m_texture = nullptr;
    // The glow lasts as long as its node stays in a scene; the time test in Update does not end
    // it.
    m_duration = c_dezevNever;
    m_speedMin = 0.25f;
    m_speedMax = 0.65f;
    m_boxMin = mlVector3D(-0.05f, -0.05f, -0.05f);
    m_boxMax = mlVector3D(0.05f, 0.05f, 0.05f);
    m_airResistance = 0.05f;
    m_sphericalSpread = true;
}

// Follows the node for as long as it belongs to a scene. The node is held by plain pointer and is
// asked for its scene on each update, so it has to stay valid while m_node is set; taking it out
// of the scene is what stops the release.
void ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleGlow::Update()
{
    if (m_stem == nullptr)
        return;
    if (m_node == nullptr || m_node->GetScene() == nullptr)
    {
        m_stem->EnableRelease(false);
        m_stem->SetReleaseVelocity(mlVector3DZero);
        return;
    }
    // The new position has to be reported before the trail's update, so that the update works with
    // this step's movement and not the last one's.
    SetAttachedObjectPosition(spSceneUtil::GetWorldSpacePosition(m_node));
    ovParticleEmitterBehaviour_GenericSmokeTrail::Update();
    if (m_time > m_duration)
    {
        m_stem->EnableRelease(false);
        m_stem->SetReleaseVelocity(mlVector3DZero);
    }
}

void ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleGlow::Release(ParticleBase& particle,
                                                                        const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour_GenericSmokeTrail::Release(particle, toWorld, index);
    const float speed = m_speedMin + (m_speedMax - m_speedMin) * ovBehaviourDraw();
    mlVector3D direction = DezevBetween(mlVector3D(-1.0f, -1.0f, -1.0f), mlVector3D(1.0f, 1.0f, 1.0f));
    // A draw too close to zero has no direction to normalise, so the particle then keeps just the
    // velocity the trail gave it.
    if (!direction.NormaliseSafe())
        direction = mlVector3DZero;
    const mlVector3D velocity = direction * speed + mlVector3D(particle.m_velocity);
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + DezevBetween(m_boxMin, m_boxMax));
    // Scales the speed between 0.5 and 1 as the phase goes round. With Begin's step, phase 0 gives
    // 1, phase 10 gives 0.75 and phase 20 gives 0.5.
    const float cycle = 0.5f + 0.5f * 0.5f * (1.0f + std::cos(mlAngleNormalise(m_phase * m_phaseStep)));
    particle.m_velocity = mlVector3DPacked(velocity * cycle);
    particle.m_user = m_userColour;
    // The phase counts released particles, not updates. A turn is 2 pi / 0.15707964, or 40
    // particles, which at 80 a second makes one pulse every half second. The wrap keeps the count
    // small without a jump in the wave.
    m_phase += 1.0f;
    const float turn = c_mlTwoPi / m_phaseStep;
    if (m_phase > turn)
        m_phase -= turn;
}

void ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleGlow::Tick(float dt, int first, int last, float lifeRate,
                                                                     ParticleBase* particles)
{
    // The constant upward pull makes the glow rise like hot gas, while air resistance holds its
    // speed down.
    ovParticleTickFunction_ConstantAccelerationAndAirResistance(mlVector3D(0.0f, 0.0f, 5.0f), m_airResistance, dt,
                                                                first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleGlow::Begin(ovParticleEmitterStem& stem, spSceneNode& node)
{
    // Has to be set before the trail's start, as in the other effects that use this texture.
    m_texture = SwirlingCloud();
    const mlVector3D p = spSceneUtil::GetWorldSpacePosition(&node);
    ovParticleEmitterBehaviour_GenericSmokeTrailSimple::Begin(stem, p);
    m_releaseIndex = 0;
    m_releaseExpected = 0;
    SetDezevEmitter(stem, p, 1.25f, 80.0f, 0.25f, -0.125f, spColorWhite, 10,
                    ovParticleColorFunction_UsePadFadeAlpha2);
    // Must come after SetDezevEmitter, which sets the release velocity to zero.
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 2.0f));
    m_velocityFactor = 0.125f;
    m_node = &node;
    m_userColour = 0xFFFFB27Fu;
    m_phaseStep = 0.15707964f;
    m_phase = DrawnDezevPhase(m_phaseStep);
    stem.SetParameter(0, mlVector4D(6.2831855f, 0.0f, 0.0f, 0.0f));
}

// DezevFireyProjectileMuzzleSmoke

ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleSmoke::ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleSmoke()
{
    SetDezevSimple(*this, nullptr, 0.75f, 0.0f, 0.0f, 0.0f, 0.025f, false);
}

// Fades the whole puff through the stem's colour and ends the behaviour when its time is up. The
// alpha falls in a straight line from the starting 0.4, so halfway, at 0.375 s, it is 0.2. End
// comes last because the stem is still written to before it.
void ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleSmoke::Update()
{
    m_elapsed += ovGame::GetStepTime();
    if (m_stem == nullptr)
        return;
    const bool over = m_elapsed > m_duration;
    if (over)
        m_stem->EnableRelease(false);
    const float t = m_elapsed / m_duration;
    m_stem->SetColor(spColor(m_colour.r, m_colour.g, m_colour.b, m_colour.a * (1.0f - t)));
    if (over)
        End();
}

void ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleSmoke::Tick(float dt, int first, int last, float lifeRate,
                                                                      ParticleBase* particles)
{
    // Unlike the glow's uniform lift, the strength varies from particle to particle, so the puff
    // pulls apart as it rises.
    ovParticleTickFunction_RandomMagnitudeAccelerationAndAirResistance(mlVector3D(0.0f, 0.0f, 5.0f), m_airResistance,
                                                                       dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_DezevFireyProjectileMuzzleSmoke::Begin(ovParticleEmitterStem& stem,
                                                                       const mlVector3D& position,
                                                                       const mlVector3D& direction)
{
    m_texture = SwirlingCloud();
    ovParticleEmitterBehaviour_Simple::Begin(stem);
    m_elapsed = 0.0f;
    // Kept as the full-strength colour: Update scales this copy each time, so the fade does not
    // build on an already faded value.
    m_colour = spColor(1.0f, 0.7f, 0.5f, 0.4f);
    SetDezevEmitter(stem, position, 0.75f, 100.0f, 0.2f, 0.3f, m_colour, 10,
                    spxParticleEmitterBase::ColorFunction_Default);
    // The puff consists of the 30 particles released by hand below. With release left on, the
    // emitter would add more at its own rate.
    stem.EnableRelease(false);
    for (int i = 0; i < 30; ++i)
    {
        // The named draws keep a fixed order from particle to particle. A particle starts up to
        // 0.7 along the direction, jittered by up to 0.25 on each axis, and moves at up to 3 along
        // it plus 0.2 to 0.5 in a random direction, which stretches the puff out in front of the
        // muzzle.
        const float s = 0.2f + 0.3f * ovBehaviourDraw();
        const float a = c_mlTwoPi * ovBehaviourDraw();
        const float b = c_mlTwoPi * ovBehaviourDraw();
        const float k = 3.0f * ovBehaviourDraw();
        const mlVector3D j = ovBehaviourDrawCube(0.25f);
        const float d = 0.7f * ovBehaviourDraw();
        stem.ReleaseParticle(position + direction * d + j,
                             direction * k + utSphericalCoordinatesToCartesian(a, b, mlVector3DZero, s), 0, 0.0f);
    }
}
