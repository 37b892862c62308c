/*
 * Fires the auto-blaster and dresses each shot. FireWeaponPrimary lets the base step run, launches
 * the projectile the request holds, then passes the same barrel pose to the smokes and the spent
 * shell. The smokes exist only once SetWeaponLevel has been given level 0, and each one borrows a
 * particle stem when a shot finds it without one. Between shots their own Update decides when the
 * release stops, by time since the last refresh or, for the thick smoke, by heat. The weapon owns
 * one request per level, and m_fireRequest only points at the current one.
 */
#include "game/enemyweapons/OV_MechAutoBlasterWeapon.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_MechBossWeaponEffects.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_ParticleTickFunctions.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponFiringTraits.h"

#include "support/ML_Scalar.h"
#include "support/UT_Noise.h"

#include <algorithm>
#include <cmath>

namespace
{

// One turn in 100 counts, which holds until Begin installs waves timed in seconds.
constexpr float c_autoBlasterIdleStep = c_mlTwoPi / 100.0f;
const mlVector3D c_autoBlasterUp(0.0f, 0.0f, 1.0f);

// A value in [low, high] from one draw.
float AutoBlasterDraw(float low, float high)
{
    return low + (high - low) * ovBehaviourDraw();
}

// A stem for the smoke's request, or null.
ovParticleEmitterStem* AutoBlasterStem(const ovParticleEmitterBehaviour& smoke)
{
    ovParticleGroupArchive* archive = ovParticleGroupArchive::s_instance;
    return archive != nullptr ? archive->FindStem(smoke.Request()) : nullptr;
}

// A wave of the period in seconds at the simulation rate.
utCosWave AutoBlasterWave(float seconds)
{
    // The wave counts simulation steps, so seconds are converted: at 60 steps a second, 1.5 s is
    // 90 counts.
    return utCosWave(seconds * ovSimulationStepsPerSecond(), 0.0f);
}

} // namespace

// Barrel smoke.

ovParticleEmitterBehaviour_MachineGunBarrelSmoke::ovParticleEmitterBehaviour_MachineGunBarrelSmoke()
    : m_texture(ovCommonTexture(0))
{
    m_wave1.m_step = c_autoBlasterIdleStep;
    m_wave2.m_step = c_autoBlasterIdleStep;
}

void ovParticleEmitterBehaviour_MachineGunBarrelSmoke::Update()
{
    // The age is the clock for the release hold, for the noise in Tick and for the concentrated
    // smoke's refresh interval.
    m_age += ovGame::GetStepTime();
    m_wave1.Advance();
    m_wave2.Advance();
    // Refresh moves the last-shot time up to the age, so steady fire keeps this difference small.
    // After a last shot at age 2.0 the release goes off once the age passes 2.25.
    if (m_stem != nullptr && m_age - m_lastShotTime > c_releaseHold)
        m_stem->EnableRelease(false);
}

void ovParticleEmitterBehaviour_MachineGunBarrelSmoke::Release(ParticleBase& particle,
                                                               const mlTransform* toWorld, int index)
{
    // The base start has to run first, because the lines below rework the velocity and position it
    // leaves in the particle.
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    // The cosine's -1 to 1 is mapped to 0 to 1 before scaling, so a wave value of 0 leaves the
    // speed unchanged at 1.0.
    const float speed = 0.8f + 0.4f * 0.5f * (1.0f + m_wave1());
    const mlVector3D jitter = ovBehaviourDrawCube(1.5f);
    particle.m_velocity = mlVector3DPacked(mlVector3D(particle.m_velocity) * speed + jitter);
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(0.05f));
}

void ovParticleEmitterBehaviour_MachineGunBarrelSmoke::Tick(float dt, int first, int last, float lifeRate,
                                                            ParticleBase* particles)
{
    // Wrapping keeps the noise coordinate below 256 however long the smoke lives: an age of 300 s
    // samples at 44.
    const float t = std::fmod(m_age, 256.0f);
    const float n = utNoise::GetNoiseInternalPS2(mlVector4D(std::fabs(t), 0.0f, 0.0f, 0.0f), utNoise::c_k2,
                                                 utNoise::c_k3);
    // x and y share one noise value, so the lift sways along a single diagonal. Noise of 0 gives
    // straight up and 1 gives (0.5, 0.5, 1) before normalising. For noise from -1 to 1 the z part
    // stays at 0.5 or more, so the lift never points down and has a length to normalise.
    mlVector3D lift(0.5f * n, 0.5f * n, 0.75f + 0.25f * n);
    lift.Normalise();
    const float m = 4.0f + 3.0f * 0.5f * (1.0f + m_wave2());
    ovParticleTickFunction_RandomMagnitudeAccelerationAndAirResistance(lift * m, 0.08f, dt, first, last,
                                                                       lifeRate, particles);
}

void ovParticleEmitterBehaviour_MachineGunBarrelSmoke::Begin(ovParticleEmitterStem& stem,
                                                             const mlVector3D& position,
                                                             const mlVector3D& direction)
{
    // The two derived smokes also start through here and then override some settings, so whatever
    // their Start leaves out, such as the texture, blend and render style, keeps the values below.
    ovParticleEmitterBehaviour::Begin(stem);
    stem.SetParticleLife(2.0f);
    stem.SetRadius(0.15f);
    stem.SetRadiusDelta(0.3f);
    stem.SetReleaseRate(125.0f);
    stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Balls);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.2f));
    stem.SetPixelBlend(2);
    stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
    stem.SetTexture(m_texture);
    stem.SetDisabled(false);
    // Kept for Refresh, which sets the release velocity again from m_speed at later shots.
    m_speed = c_beginSpeed;
    stem.SetReleaseVelocity(direction * c_beginSpeed);
    stem.SetPosition(position);
    // Age and last-shot time restart together, so the hold counts from this shot and not from an
    // earlier use of the behaviour.
    m_age = 0.0f;
    m_lastShotTime = 0.0f;
    m_wave1 = AutoBlasterWave(1.5f);
    m_wave2 = AutoBlasterWave(1.75f);
}

void ovParticleEmitterBehaviour_MachineGunBarrelSmoke::Refresh(const mlVector3D& position,
                                                               const mlVector3D& direction)
{
    // The shot is recorded before the stem is tested, so it counts even when no stem is held.
    m_lastShotTime = m_age;
    if (m_stem == nullptr)
        return;
    m_stem->SetReleaseVelocity(direction * m_speed);
    m_stem->SetPosition(position);
    // Update may have turned the release off while the stem was still held, so it has to be turned
    // on again here.
    m_stem->EnableRelease(true);
}

// Concentrated smoke.

void ovParticleEmitterBehaviour_ConcentratedMachineGunBarrelSmoke::Release(ParticleBase& particle,
                                                                           const mlTransform* toWorld,
                                                                           int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const mlVector3D jitter = ovBehaviourDrawCube(0.9f);
    // One factor scales the velocity and its jitter together, so slower puffs also spread less.
    // With s = 0.25 both are halved.
    const float s = AutoBlasterDraw(0.0f, 0.75f);
    particle.m_velocity = mlVector3DPacked((mlVector3D(particle.m_velocity) + jitter) * (0.25f + s));
    particle.m_position = mlVector3DPacked(mlVector3D(particle.m_position) + ovBehaviourDrawCube(0.2f));
}

void ovParticleEmitterBehaviour_ConcentratedMachineGunBarrelSmoke::Tick(float dt, int first, int last,
                                                                        float lifeRate,
                                                                        ParticleBase* particles)
{
    // The parent's noise lift and wave 2 play no part in this smoke's motion.
    ovParticleTickFunction_AirResistance(0.12f, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_ConcentratedMachineGunBarrelSmoke::Start(ovParticleEmitterStem& stem,
                                                                         const mlVector3D& position,
                                                                         const mlVector3D& direction)
{
    // Has to come first: Begin sets its own colour, radius, life, rate and speed, and would
    // overwrite the values below.
    Begin(stem, position, direction);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.5f));
    stem.SetRadius(0.1f);
    stem.SetRadiusDelta(0.25f);
    stem.SetParticleLife(1.0f);
    stem.SetReleaseRate(150.0f);
    // Begin has already given the stem a release speed of 7, so 15 takes effect from the first
    // Refresh on.
    m_speed = 15.0f;
}

// Thick smoke.

uint32_t ovParticleEmitterBehaviour_ThickMachineGunBarrelSmoke::ColourOfHeat(float heat)
{
    // The negated test also sends a NaN heat to the colour with zero alpha.
    if (!(heat > c_showingHeat))
        return c_white;
    // The fourth power keeps the smoke almost invisible just above the threshold and then lets it
    // thicken quickly. Heat 0.7 gives x = 0.0625 and an alpha of 0.00625; from heat 1.2 on, the
    // alpha stays at its cap of 0.1.
    const float x = std::pow(heat - c_showingHeat, 4.0f);
    const float a = std::min(0.1f * x, 0.1f);
    // Alpha goes in the top byte, which is zero in c_white, so the addition cannot carry into the
    // colour. At the cap, floor(25.5) = 25 gives 0x19FFFFFF.
    return (static_cast<uint32_t>(std::floor(255.0f * a)) << 24) + c_white;
}

void ovParticleEmitterBehaviour_ThickMachineGunBarrelSmoke::Update()
{
    // This replaces the parent's Update, so the 0.25 s hold does not apply here; heat alone ends
    // the release.
    m_age += ovGame::GetStepTime();
    m_wave1.Advance();
    // The heat is tested before it cools. A single shot's 0.025 falls to about 0.0199 after 15
    // steps, so the sixteenth update turns the release off. Once cold, the heat stays where it is
    // until another shot adds to it.
    if (m_heat < c_coldHeat)
    {
        if (m_stem != nullptr)
            m_stem->EnableRelease(false);
        return;
    }
    // The loss is a fixed share per step and takes no step time, so the cooling time depends on
    // the simulation rate.
    m_heat *= c_cooling;
    m_colour = ColourOfHeat(m_heat);
}

void ovParticleEmitterBehaviour_ThickMachineGunBarrelSmoke::Release(ParticleBase& particle,
                                                                    const mlTransform* toWorld, int index)
{
    ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    const mlVector3D jitter = ovBehaviourDrawCube(0.7f);
    const float s = AutoBlasterDraw(0.0f, 0.75f);
    particle.m_velocity = mlVector3DPacked((mlVector3D(particle.m_velocity) + jitter) * (0.25f + s));
    // This position replaces the base's completely. A draw of 0.5 puts the puff halfway along the
    // segment.
    const float along = ovBehaviourDraw();
    particle.m_position = mlVector3DPacked(m_segmentStart + (m_segmentEnd - m_segmentStart) * along);
    // Each puff takes the colour the heat gives at its release, so later heating or cooling does
    // not change the word of puffs already out.
    particle.m_user = m_colour;
}

void ovParticleEmitterBehaviour_ThickMachineGunBarrelSmoke::Tick(float dt, int first, int last,
                                                                 float lifeRate, ParticleBase* particles)
{
    ovParticleTickFunction_RandomAcceleration(1.0f, 0.03f, dt, first, last, lifeRate, particles);
}

void ovParticleEmitterBehaviour_ThickMachineGunBarrelSmoke::Start(ovParticleEmitterStem& stem,
                                                                  const mlVector3D& start,
                                                                  const mlVector3D& end)
{
    // Begin sets the stem's position to the segment's end, but Release spreads the puffs over the
    // whole segment.
    Begin(stem, end, c_autoBlasterUp);
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.5f));
    stem.SetRadius(0.3f);
    stem.SetRadiusDelta(0.15f);
    stem.SetParticleLife(1.6f);
    stem.SetReleaseRate(150.0f);
    // Replaces the fade set by Begin, so that the colour stored in each particle's user word is
    // used.
    stem.SetColorFunction(ovParticleColorFunction_UsePadFadeAlpha2);
    m_speed = 5.0f;
    m_segmentStart = start;
    m_segmentEnd = end;
    m_colour = c_white;
    // Set, not added to, so heat left from an earlier use does not carry over to a new stem.
    m_heat = c_heatPerShot;
}

// Muzzle effect.

ovMechAutoBlasterMuzzleEffect::ovMechAutoBlasterMuzzleEffect(ovWeaponBase* owner)
    : ovMuzzleEffectBase(owner, c_duration)
{
    m_flare.m_texture = ovEffectTexture("lensflare");
    m_flare.m_timer = 0.0f;
    m_glow.m_texture = ovCommonTexture(1);
    m_glow.m_framesLeft = 0;
}

void ovMechAutoBlasterMuzzleEffect::Initialise(ovWeaponFireRequestBase* request)
{
    ovMuzzleEffectBase::Initialise(request);
    if (request == nullptr)
        return;
    mlVector3D position;
    mlQuaternion orientation;
    request->GetPositionAndOrientation(position, orientation);
    // Without an owner the effect is dressed as level 0.
    const int32_t level = m_owner != nullptr ? m_owner->GetWeaponLevel() : 0;
    if (level == 0)
    {
        if (const ovSparkleManager* sparkles = ovSparkleManager::GetInstance())
        {
            // Made once: a shot allocates nothing.
            static const ovSparkleIdentifier c_flare{kswString("weapons/mechautoblaster"), kswString("flare"),
                                                     kswString("")};
            sparkles->RequestSparkle(c_flare, position, orientation, c_sparkleScale, nullptr);
        }
    }
    // One draw sets the strength of both lights, so they flicker together. It lies between 0.3 and
    // 1; a draw of 0.5 gives 0.65. The two lights differ only in their id and in the last colour
    // component, which is doubled for the first.
    const float r = 0.3f + 0.7f * ovBehaviourDraw();
    ovCreatePointLightSource(16, 2, position, spColor(0.7f * r, 0.8f * r, 0.8f * r, 2.0f * r), 10.0f, 0.0f,
                             0.1f, 0.4f);
    ovCreatePointLightSource(6, 2, position, spColor(0.7f * r, 0.8f * r, 0.8f * r, r), 10.0f, 0.0f, 0.1f,
                             0.4f);
    const mlVector3D direction = orientation.TransformVector(mlVectorX);
    ovSpriteArchive* sprites = ovSpriteArchive::GetInstance();
    // With no archive or no free sprite the flare is left out and the rest of the effect goes on.
    if (ovSprite* sprite = sprites != nullptr ? sprites->CaptureSprite() : nullptr)
    {
        m_flare.Begin(*sprite);
        sprite->SetPosition(position);
        m_flare.m_position = position;
        m_flare.m_direction = direction;
        sprite->SetTexture(m_flare.m_texture);
        sprite->SetRadius(c_flareRadius);
        sprite->SetColor(spColor(1.0f, 1.0f, 1.0f, 0.4f));
        sprite->SetPixelBlend(10);
        m_flare.m_timer = 0.0f;
        m_flare.m_colour = spColor(1.0f, 1.0f, 1.0f, 0.4f);
    }
    // Everything below belongs to the plasma shot alone.
    if (level != 1)
        return;
    if (auto* circle = ovScheduledObjectArchive_FindFreeObject<ovPlasmaLaunchExpandingCircle>())
        circle->Begin(position, direction, 1.0f);
    // A second sprite, captured separately from the flare's, so either can appear without the
    // other.
    if (ovSprite* sprite = sprites != nullptr ? sprites->CaptureSprite() : nullptr)
    {
        m_glow.Begin(*sprite, position);
        sprite->SetRadius(c_glowRadius);
        sprite->SetColor(spColor(0.0625f, 0.0625f, 0.125f, 1.0f));
    }
}

// Weapon.

ovMechAutoBlasterWeapon::ovMechAutoBlasterWeapon()
    : ovProjectileWeaponBase(ovWeaponSystem::WeaponType_MechAutoBlaster)
{
    SetFiringTraits(new ovProjectileWeaponFiringTraits);
    SetMuzzleEffect(new ovMechAutoBlasterMuzzleEffect(this));
    // Both levels' requests live as long as the weapon; a level switch swaps them.
    delete m_fireRequest;
    for (int32_t level = 0; level < c_levelCount; ++level)
        m_requests[level] = CreateFireRequest(level);
    // Borrowed from m_requests, which is what the destructor deletes; m_fireRequest must not be
    // deleted on its own from here on.
    m_fireRequest = m_requests[0];
}

ovMechAutoBlasterWeapon::~ovMechAutoBlasterWeapon()
{
    // The array holds base pointers so that one loop handles all three; any of them is null if
    // level 0 was never set.
    ovParticleEmitterBehaviour* smokes[] = {m_barrelSmoke, m_concentratedSmoke, m_thickSmoke};
    for (ovParticleEmitterBehaviour* smoke : smokes)
    {
        // The release is turned off while the behaviour still exists, as the stem is reached
        // through it.
        if (smoke != nullptr && smoke->GetStem() != nullptr)
            smoke->GetStem()->EnableRelease(false);
        delete smoke;
    }
    // Cleared before the requests are deleted, so that the base destructor does not find a pointer
    // to one of them.
    m_fireRequest = nullptr;
    for (ovWeaponFireRequestMultiBarrel*& request : m_requests)
    {
        delete request;
        request = nullptr;
    }
}

mlVector3D ovMechAutoBlasterWeapon::BarrelPosition(int32_t level, int32_t i)
{
    // The seven barrels are 360 / 7, about 51.4 degrees, apart. Level 0 counts down from 270
    // degrees, so barrel 0 is at the bottom of its ring, at about (-0.316, 0, 1.495). Level 1
    // counts up from 90 degrees, so its barrel 0 is at the top, at (0, 0, 0.5).
    const float turn = c_mlTwoPi * static_cast<float>(i) / static_cast<float>(c_barrelCount);
    const float t = mlAngleNormalise(level == 0 ? 1.5f * c_mlPi - turn : 0.5f * c_mlPi + turn);
    float s = 0.0f;
    float c = 0.0f;
    mlSinCosFast(t, s, c);
    // The ring is an ellipse across the x axis, twice as tall as it is wide, and at this level its
    // centre is well above the weapon's origin.
    if (level == 0)
        return mlVector3D(-0.3159860f, 0.25f * c, 1.9947799f + 0.5f * s);
    return mlVector3D(0.0f, 0.3f * c, 0.5f * s);
}

ovWeaponFireRequestMultiBarrel* ovMechAutoBlasterWeapon::CreateFireRequest(int32_t level)
{
    if (level != 0 && level != 1)
        return nullptr;
    auto* request = new ovWeaponFireRequestMultiBarrel(this, c_barrelCount);
    for (int32_t i = 0; i < c_barrelCount; ++i)
    {
        request->Barrel(i).m_offset = BarrelPosition(level, i);
        // No barrel is tilted, so all seven fire parallel to the weapon's own forward axis.
        request->Barrel(i).m_orientation = mlQuaternionIdentity;
    }
    return request;
}

void ovMechAutoBlasterWeapon::SetWeaponLevel(int32_t level)
{
    ovProjectileWeaponBase::SetWeaponLevel(level);
    if (level == 0)
    {
        // The null tests let level 0 be set repeatedly without replacing a smoke that is still
        // running. Leaving level 0 does not delete the smokes, so later shots at level 1 go on
        // refreshing them.
        if (m_barrelSmoke == nullptr)
            m_barrelSmoke = new ovParticleEmitterBehaviour_MachineGunBarrelSmoke;
        if (m_concentratedSmoke == nullptr)
            m_concentratedSmoke = new ovParticleEmitterBehaviour_ConcentratedMachineGunBarrelSmoke;
        if (m_thickSmoke == nullptr)
            m_thickSmoke = new ovParticleEmitterBehaviour_ThickMachineGunBarrelSmoke;
    }
    // Reset has to precede the swap, while m_fireRequest still points at the outgoing level's
    // request.
    if (m_fireRequest != nullptr)
        m_fireRequest->Reset();
    // The range test also guards the array index; any other level leaves the weapon without a
    // request.
    m_fireRequest = level == 0 || level == 1 ? m_requests[level] : nullptr;
}

void ovMechAutoBlasterWeapon::RefreshSmokes(const mlVector3D& position, const mlVector3D& direction)
{
    // The three smokes follow one pattern: refresh the stem if it is still held, otherwise look
    // for a free one and start on it. If none is free the smoke is skipped, and the next shot
    // tries again.
    if (m_barrelSmoke != nullptr)
    {
        if (m_barrelSmoke->CheckActive())
            m_barrelSmoke->Refresh(position, direction);
        else if (ovParticleEmitterStem* stem = AutoBlasterStem(*m_barrelSmoke))
            m_barrelSmoke->Begin(*stem, position, direction);
    }
    if (m_concentratedSmoke != nullptr)
    {
        const mlVector3D behind = position - direction * 0.2f;
        ovParticleEmitterBehaviour_ConcentratedMachineGunBarrelSmoke& smoke = *m_concentratedSmoke;
        if (smoke.CheckActive())
        {
            // Shots that come too soon are ignored: one 0.1 s after the last refresh does nothing,
            // one at 0.2 s passes. In between, the smoke keeps leaving from the barrel of the last
            // accepted shot.
            if (smoke.m_age - smoke.m_lastShotTime >=
                ovParticleEmitterBehaviour_ConcentratedMachineGunBarrelSmoke::c_refreshInterval)
                smoke.Refresh(behind, direction);
        }
        else if (ovParticleEmitterStem* stem = AutoBlasterStem(smoke))
            smoke.Start(*stem, behind, direction);
    }
    if (m_thickSmoke != nullptr)
    {
        // The lift of 0.4 is along world z, whatever the gun's tilt; the segment then runs 3 units
        // back against the shot's direction.
        const mlVector3D end = position + mlVector3D(0.0f, 0.0f, 0.4f);
        const mlVector3D start = end - direction * 3.0f;
        ovParticleEmitterBehaviour_ThickMachineGunBarrelSmoke& smoke = *m_thickSmoke;
        if (smoke.CheckActive())
        {
            // Refresh moves only the stem, while Release places puffs from the segment, so the
            // segment has to be updated here.
            smoke.m_segmentStart = start;
            smoke.m_segmentEnd = end;
            smoke.Refresh(end, c_autoBlasterUp);
            // Refresh turns the release back on, and this keeps it on: 0.025 on top of any
            // leftover heat is above the cold limit of 0.02, so the next Update does not stop it
            // at once.
            smoke.m_heat += ovParticleEmitterBehaviour_ThickMachineGunBarrelSmoke::c_heatPerShot;
        }
        else if (ovParticleEmitterStem* stem = AutoBlasterStem(smoke))
            smoke.Start(*stem, start, end);
    }
}

void ovMechAutoBlasterWeapon::ThrowShell(const mlVector3D& position, const mlQuaternion& orientation)
{
    if (!(ovBehaviourDraw() < c_shellChance))
        return;
    // The shell starts 2 units behind the barrel position, measured along the shot's own axis.
    const mlVector3D start = position + orientation.TransformVector(mlVector3D(-2.0f, 0.0f, 0.0f));
    // Drawn in separate statements, z first, so the order in which the random sequence is used
    // stays fixed.
    const float z = AutoBlasterDraw(-3.0f, 3.0f);
    const float y = AutoBlasterDraw(-3.0f, 3.0f);
    const float x = AutoBlasterDraw(-3.0f, 3.0f);
    // The sideways push of 5 follows the gun's negative y axis, while the jitter and the upward 4
    // are in world axes. An unrotated gun with no jitter throws at (0, -5, 4); with jitter, z lies
    // between 1 and 7, so the shell still starts upwards.
    const mlVector3D velocity = orientation.TransformVector(mlVector3D(0.0f, -1.0f, 0.0f)) * 5.0f +
                                mlVector3D(x, y, z) + c_autoBlasterUp * 4.0f;
    if (auto* shell = ovScheduledObjectArchive_FindFreeObject<ovBouncingMechAutoBlasterProjectile>())
        shell->Begin(start, orientation, velocity, mlVector4D(0.0f, 0.0f, 1.0f, 0.0f));
}

bool ovMechAutoBlasterWeapon::FireWeaponPrimary(ovWeaponFireRequestBase* request)
{
    // A refused step ends here, before any projectile, smoke or shell is touched.
    if (BaseFireWeaponInternal(request) == nullptr)
        return false;
    mlVector3D position;
    mlQuaternion orientation;
    request->GetPositionAndOrientation(position, orientation);
    const int32_t level = m_weaponLevel;
    ovProjectileBase* projectile = request->GetProjectile();
    // The base step has already run by this point, so false here does not mean that nothing
    // happened.
    if (projectile == nullptr)
        return false;
    projectile->Setup(this, position, orientation);
    // The projectile is in flight now. Taking it out of the request keeps a later Reset, such as
    // the one at a level switch, from freeing it as if it were still reserved.
    request->SetProjectile(nullptr);
    PlayFireSound(position);
    // Called at both levels, as RefreshSmokes skips smokes that were never made; only the spent
    // shell is tied to level 0.
    RefreshSmokes(position, orientation.TransformVector(mlVectorX));
    if (level == 0)
        ThrowShell(position, orientation);
    return true;
}
