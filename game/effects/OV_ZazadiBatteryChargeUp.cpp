/*
 * Runs two timed effect sequences around the world origin, along with the mist and the glowing
 * cylinder that they start. The big sequence goes by timers alone; the small one steps through
 * charging, shooting and winding down, with the animation controllers of its first actor deciding
 * when the first and last of these end. Both take bolts, flashes and coronas from the
 * scheduled-object pool and carry on without whatever is not free. The mist and the cylinder, once
 * begun, keep their own time and end themselves. Begin has to precede Update on each of these
 * objects, since it sets the timers and positions that Update works from.
 */
#include "game/effects/OV_ZazadiBatteryChargeUp.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_LevelModel.h"
#include "game/effects/OV_FireTower.h"
#include "game/effects/OV_GlowingCylinderFlash.h"
#include "game/enemyweapons/dezev/OV_DezevFireyProjectileVisuals.h"
#include "game/enemyweapons/zazadi/OV_ZazadiEffectSupport.h"
#include "game/enemyweapons/zazadi/OV_ZazadiElectricityBolt.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_ProceduralTextureArchive.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_ZazadiAreaEffectBehaviours.h"
#include "game/particles/behaviours/OV_ZazadiChargeUpBehaviours.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationManager.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Scalar.h"
#include "support/KSW_Trace.h"
#include "support/UT_Geometry.h"

#include <cmath>

namespace
{

using E = ovGraphicsEventsManager;

// The sequences take no position of their own: their parts are placed relative to this point or at
// fixed coordinates near it.
const mlVector3D c_batteryOrigin(0.0f, 0.0f, 0.0f);
const mlVector3D c_batteryUp(0.0f, 0.0f, 1.0f);
const mlVector3D c_tornadoPoint(0.0f, 0.0f, 8.0f);
// The cylinder flash of both sequences: pale blue, alpha 89 at the axis.
constexpr uint32_t c_flashAxis = 0x597F7FFFu;
// The axis colour with alpha 0, so the flash fades towards the rim without changing hue.
constexpr uint32_t c_flashRim = 0x007F7FFFu;
constexpr float c_flashRadius = 15.0f;
constexpr float c_flashDuration = 0.5f;
constexpr float c_chargeCylinderDuration = 5.0f;
// The battery whose bolts the trace follows: one at the side of the arena's start view.
constexpr int c_tracedBattery = 1;

// The bolts' look; the width differs by use.
ovZazadiElectricityBoltTraits BatteryBoltTraits(float width)
{
    return ovZazadiElectricityBoltTraits(spColor(1.0f, 1.0f, 1.0f, 1.0f), 0.5f, 0.7853982f, width,
                                         spColor(0.454902f, 0.756863f, 0.756863f, 1.0f));
}

void StartBatteryBolt(const mlVector3D& from, const mlVector3D& to, float width)
{
    // With no free bolt this one is dropped without a retry, and the caller's timer moves on just
    // the same.
    if (auto* bolt = ovScheduledObjectArchive_FindFreeObject<ovZazadiElectricityBolt>())
        bolt->Begin(from, from, to, to, BatteryBoltTraits(width));
}

// The vector turned about Z by the angle.
mlVector3D TurnedAboutBatteryAxis(const mlVector3D& v, float angle)
{
    // Counterclockwise seen from above: (1, 0, z) turned by a quarter circle becomes (0, 1, z).
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return mlVector3D(c * v.x - s * v.y, s * v.x + c * v.y, v.z);
}

void StartBatteryCylinders()
{
    // The two lookups are independent, so either effect can appear without the other.
    if (auto* flash = ovScheduledObjectArchive_FindFreeObject<ovGlowingCylinderFlash>())
        flash->Begin(c_batteryOrigin, c_flashRadius, c_flashDuration, c_flashAxis, c_flashRim);
    if (auto* cylinder = ovScheduledObjectArchive_FindFreeObject<ovZazadiChargeGlowingCylinder>())
        cylinder->Begin(c_batteryOrigin, c_chargeCylinderDuration);
}

void StartBatteryCorona(const mlVector3D& at, const spColor& start, float duration, float startSize,
                        float endSize, float a, float b)
{
    // The end colour is the start colour with alpha 0, so the corona fades out in its own hue.
    if (auto* corona = ovScheduledObjectArchive_FindFreeObject<ovGenericStreakyCarona>())
        corona->Begin(at, start, spColor(start.r, start.g, start.b, 0.0f), duration, startSize, endSize, a, b,
                      c_batteryOrigin, 0.5f);
}

void FadeLevelForBattery(float back)
{
    if (ovLevelModel* level = ovLevelModel::GetInstance())
    {
        // The order matters: the drop to 0.5 with a time of 0 comes first and the return to 1
        // follows. Swapped, 0.5 would be the last target asked for.
        level->FadeTo(0.5f, 0.0f);
        level->FadeTo(1.0f, back);
    }
}

} // namespace

// ovZazadiBigBatterySequence

ovScheduledObject* ovZazadiBigBatterySequence::CreationMethod()
{
    return new ovZazadiBigBatterySequence;
}

void ovZazadiBigBatterySequence::Begin()
{
    ovScheduledObject::Begin();
    // Spreads the first shots evenly over one interval, so the emitters fire in turn and not
    // together. Emitter 0 starts at 0 and fires on the first step that has a positive length.
    for (int k = 0; k < c_emitterCount; ++k)
        m_timers[k] = static_cast<float>(k) * c_boltInterval / c_emitterCount;
    m_boltCentre = mlVector3D(0.0f, 0.0f, 8.0f);
    m_glowCentre = mlVector3D(0.0f, 0.0f, 7.0f);
    m_ringRadius = 1.35f;
    m_elapsed = 0.0f;
    m_duration = 4.0f;

    // Five falls 72 degrees apart on the bolt ring, the first at (1.35, 0, 8).
    for (int k = 0; k < 5; ++k)
        (void)ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiBatteryMistFall>(
            E::EventType_ZazadiBatteryMistFall,
            m_boltCentre + TurnedAboutBatteryAxis(mlVector3D(m_ringRadius, 0.0f, 0.0f),
                                                  c_mlTwoPi * static_cast<float>(k) / 5.0f),
            3.0f);
    StartBatteryCorona(m_glowCentre, spColor(0.4f, 0.4f, 1.0f, 1.0f), 5.0f, 6.5f, 6.5f, 1.25f, 1.25f);
    (void)ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiHaloParticlesGlow>(
        E::EventType_ZazadiHaloParticlesGlow, m_glowCentre);
    StartBatteryCylinders();
    (void)ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiChargeTornado>(E::EventType_ZazadiChargeTornado,
                                                                           c_tornadoPoint, 0.75f);
    if (auto* mist = ovScheduledObjectArchive_FindFreeObject<ovZazadiBatteryMist>())
        mist->Begin(mlVector3D(0.0f, 0.0f, 0.5f), 5.0f);
    // Two equal emitters at the same point, for denser sparks.
    for (int i = 0; i < 2; ++i)
        (void)ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiChargeUpSparks>(
            E::EventType_ZazadiChargeUpSparks, m_boltCentre, 1.0f);
    FadeLevelForBattery(3.0f);
    m_mistBaseDelay = 1.5f;
    // A float used as a flag: 1 while the mist at the base is still to be started, 0 once that has
    // been done.
    m_mistBasePending = 1.0f;
}

void ovZazadiBigBatterySequence::Update()
{
    const float dt = ovGame::GetStepTime();
    m_elapsed += dt;
    if (m_elapsed > m_duration)
    {
        End();
        return;
    }
    m_mistBaseDelay -= dt;
    // The delay keeps running below zero, so without the pending flag the emitter would be started
    // again on each later step.
    if (m_mistBaseDelay <= 0.0f && m_mistBasePending != 0.0f)
    {
        (void)ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiBatteryMistFallBase>(
            E::EventType_ZazadiBatteryMistFallBase);
        m_mistBasePending = 0.0f;
    }
    for (int k = 0; k < c_emitterCount; ++k)
    {
        m_timers[k] -= dt;
        if (!(m_timers[k] < 0.0f))
            continue;
        // The draw swings the bolt up to 36 degrees to either side of the emitter's own place on
        // the ring: a draw of 0 gives -36, 0.5 gives 0 and 1 gives +36.
        const float angle =
            c_mlTwoPi * static_cast<float>(k) / c_emitterCount - 0.6283185f + 1.2566371f * ovBehaviourDraw();
        const mlVector3D r = TurnedAboutBatteryAxis(mlVector3D(m_ringRadius, 0.0f, 0.0f), angle);
        const mlVector3D p1 = m_boltCentre + r;
        // Drawn in separate statements so that the order of the random sequence is fixed.
        const float outward = ovBehaviourDraw();
        const float drop = ovBehaviourDraw();
        // For draws from 0 to 1 the bend lies 2 to 3 ring radii from the axis (2.7 to 4.05) and
        // 1.5 to 2 below the ring, at a height between 6.5 and 6.
        const mlVector3D p2 =
            m_boltCentre + r * (2.0f + outward) + mlVector3D(0.0f, 0.0f, -1.5f - 0.5f * drop);
        const mlVector3D p3(0.0f, 0.0f, 2.0f * ovBehaviourDraw());
        // The two bolts share p2 and so read as one bent arc: thin from the ring out to the bend,
        // three times as wide from there to the axis near the floor.
        StartBatteryBolt(p1, p2, 0.1f);
        StartBatteryBolt(p2, p3, 0.3f);
        // Adding the interval, not assigning it, keeps the overshoot: a timer at -0.01 restarts
        // 0.01 short of a full interval, so the average rate does not depend on the step length.
        m_timers[k] += c_boltInterval;
    }
}

// ovZazadiSmallBatterySequence

ovZazadiSmallBatterySequence::ovZazadiSmallBatterySequence()
    : m_fireTexture(ovEffectTexture("zazadirisingenergy"))
{
    ovModelArchive* archive = ovModelArchive::GetInstance();
    spSceneNode* model =
        archive != nullptr ? archive->Load(ovModelDescription("zcharge", "fxmdl", 20, ovManagedNodeType_None))
                           : nullptr;
    bkAnimationSourceSet* set = bkAnimationManager::FindSourceSet("AnimSourceSet_Charge");
    ovSceneTreeManager* trees = ovSceneTreeManager::GetInstance();
    for (int i = 0; i < c_actorCount; ++i)
    {
        bkAnimationActor* actor = bkAnimationManager::CreateActor("AnimProto_Charge");
        m_actors[i] = actor;
        // A failed actor leaves a null in its slot and the others keep their places in the circle.
        // The rest of the class therefore tests actors and controllers before use.
        if (actor == nullptr)
            continue;
        // The same division of the circle that Update uses for the bolt starts; the two have to
        // stay alike for bolts to leave from their own battery.
        actor->SetOrientation(mlQuaternion(c_batteryUp, c_mlTwoPi * static_cast<float>(i) / c_actorCount));
        if (trees != nullptr)
            trees->AttachNode(*actor, ovManagedNodeType_Effects);
        ovSceneNodeUtil::SetPixelBlendTree(*actor, spPixelBlendMode_AddAlpha);
        ovPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToSceneTree(*actor);
        actor->RegisterAnimation(set);
        m_charge[i] = actor->GetController(kswString("Charge"));
        m_shootCycle[i] = actor->GetController(kswString("Shootcyle"));
        m_discharge[i] = actor->GetController(kswString("discharge"));
        actor->m_alwaysApply = true;
    }
    // Released after the loop, so the model stays loaded while the actors are created. The archive
    // cannot be null here, since the model came from it.
    if (model != nullptr)
        archive->ReleaseModel(*model);
}

ovZazadiSmallBatterySequence::~ovZazadiSmallBatterySequence()
{
    // The sequence owns its actors; the controller pointers belong to them and are not deleted
    // separately.
    for (bkAnimationActor*& actor : m_actors)
    {
        delete actor;
        actor = nullptr;
    }
}

ovScheduledObject* ovZazadiSmallBatterySequence::CreationMethod()
{
    return new ovZazadiSmallBatterySequence;
}

bool ovZazadiSmallBatterySequence::Stopped(const bkAnimationController* controller)
{
    // A missing controller would hold the sequence, and its pool of one, for good.
    return controller == nullptr || !controller->IsPlaying();
}

void ovZazadiSmallBatterySequence::Begin()
{
    ovScheduledObject::Begin();
    // Measured on actor 0 alone, which has no turn; Update turns this point for the other
    // batteries. Without the node the start is the origin, which turning leaves in place, so the
    // bolts would all rise from the centre.
    spSceneNode* shootStart = m_actors[0] != nullptr ? m_actors[0]->FindNode("ShootStart") : nullptr;
    m_boltStart = shootStart != nullptr ? spSceneUtil::GetWorldSpacePosition(shootStart) : c_batteryOrigin;
    m_boltTarget = mlVector3D(0.0f, 0.0f, 3.5f);
    // Zero or negative, so each battery shoots on the first shooting step. The stagger shows from
    // the second shot on: battery i waits i / count of an interval less than battery 0.
    for (int i = 0; i < c_actorCount; ++i)
        m_timers[i] = -static_cast<float>(i) * c_boltInterval / c_actorCount;
    m_sparksTimer = 0.3f;
    m_elapsed = 0.0f;
    // Shooting time only: the elapsed time stands still while the batteries charge and while they
    // wind down.
    m_duration = 6.0f;
    // Two flags hold three phases: charging, then shooting while both are false, then winding down
    // once m_shootingDone is set.
    m_charging = true;
    m_shootingDone = false;
    for (bkAnimationController* charge : m_charge)
        if (charge != nullptr)
            charge->SetPlaying(true);
}

void ovZazadiSmallBatterySequence::Update()
{
    const float dt = ovGame::GetStepTime();
    if (m_charging)
    {
        // Actor 0 speaks for the whole ring. If its controller is missing, charging counts as over
        // on the first update.
        if (!Stopped(m_charge[0]))
            return;
        for (int i = 0; i < c_actorCount; ++i)
        {
            if (m_charge[i] != nullptr)
                m_charge[i]->SetPlaying(false);
            if (m_shootCycle[i] != nullptr)
            {
                // Needed on each run, because the end of the shooting phase leaves this controller
                // set to play once.
                m_shootCycle[i]->SetPlaybackType(bkAnimationPlaybackType::loop);
                m_shootCycle[i]->SetPlaying(true);
            }
        }
        // Reached on the one step where charging ends, so the blast happens once per run.
        DoBigBlast();
        m_charging = false;
    }
    else if (!m_shootingDone)
    {
        m_elapsed += dt;
        if (!(m_elapsed > m_duration))
        {
            for (int i = 0; i < c_actorCount; ++i)
            {
                m_timers[i] -= dt;
                if (m_timers[i] > 0.0f)
                    continue;
                const mlVector3D from =
                    TurnedAboutBatteryAxis(m_boltStart, c_mlTwoPi * static_cast<float>(i) / c_actorCount);
                StartBatteryBolt(from, m_boltTarget, 0.4f);
                float x[2] = {};
                float y[2] = {};
                // Serves the trace alone; the bolt has already been started and nothing later
                // reads these screen positions.
                if (i == c_tracedBattery && ovZazadiShowsAt(from, x[0], y[0]) &&
                    ovZazadiShowsAt(m_boltTarget, x[1], y[1]))
                    kswTraceOutput(
                        "ovZazadiSmallBatterySequence -- step %d: battery %d's bolt shows from (%.1f, "
                        "%.1f) to (%.1f, %.1f) in refresh %llu\n",
                        static_cast<int>(ovGame::GetSimulationFrameCounter()), i, x[0], y[0], x[1], y[1],
                        ovZazadiRefresh());
                m_timers[i] += c_boltInterval;
            }
            m_sparksTimer -= dt;
            if (m_sparksTimer <= 0.0f)
            {
                (void)ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiChargeUpSparks>(
                    E::EventType_ZazadiChargeUpSparks, m_boltTarget, 0.5f);
                // The first sparks come 0.3 s into the shooting and then once a second, with the
                // overshoot carried over.
                m_sparksTimer += 1.0f;
            }
        }
        else
        {
            // Ends the loop without cutting it: the running cycle plays to its end, and the last
            // phase waits for that.
            for (bkAnimationController* cycle : m_shootCycle)
                if (cycle != nullptr)
                    cycle->SetPlaybackType(bkAnimationPlaybackType::once);
            m_shootingDone = true;
        }
    }
    else
    {
        if (!Stopped(m_shootCycle[0]))
            return;
        for (int i = 0; i < c_actorCount; ++i)
        {
            if (m_shootCycle[i] != nullptr)
                m_shootCycle[i]->SetPlaying(false);
            if (m_discharge[i] != nullptr)
                m_discharge[i]->SetPlaying(true);
        }
        // The discharge animation has been started but is not waited for; it plays on after the
        // sequence has ended.
        End();
    }
}

void ovZazadiSmallBatterySequence::DoBigBlast()
{
    StartBatteryCylinders();
    // Three equal towers on one spot add up to a stronger one; with a short pool there are fewer.
    for (int i = 0; i < 3; ++i)
        if (auto* tower = ovScheduledObjectArchive_FindFreeObject<ovFireTower>())
            tower->Begin(c_batteryOrigin, m_fireTexture, spColor(1.0f, 1.0f, 1.0f, 0.6f), 3.5f);
    (void)ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiChargeTornado>(E::EventType_ZazadiChargeTornado,
                                                                           c_tornadoPoint, 0.75f);
    StartBatteryCorona(m_boltTarget, spColor(0.6f, 0.8f, 1.0f, 1.0f), 2.0f, 5.0f, 5.0f, 0.0f, 0.0f);
    // Half as opaque as the first corona but longer lived: it shrinks from 7 to 5 over 7 s and so
    // outlasts the 6 s of shooting that begin now.
    StartBatteryCorona(m_boltTarget, spColor(0.6f, 0.8f, 1.0f, 0.5f), 7.0f, 7.0f, 5.0f, 0.0f, 0.0f);
    (void)ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiChargeUpSparks>(E::EventType_ZazadiChargeUpSparks,
                                                                            m_boltTarget, 1.0f);
    // The result is kept here because this emitter is adjusted after its start; it is null when
    // none could be started.
    if (auto* smoke = ovStartBehaviour<ovParticleEmitterBehaviour_ZazadiChargeUpCircleSmoke>(
            E::EventType_ZazadiChargeUpCircleSmoke, c_batteryOrigin, c_batteryUp))
    {
        ovParticleEmitterStem& stem = *smoke->GetStem();
        stem.SetColor(spColor(0.5f, 0.8f, 1.0f, 0.1f));
        stem.SetTexture(ovProceduralTextureArchive_FindTexture<ovProceduralTexture_SwirlingCloud>());
        stem.SetPixelBlend(10);
        stem.SetColorFunction(ovParticleColorFunction_FadeAlpha);
        smoke->m_drift = mlVector3D(0.0f, 0.0f, 0.4f);
        // The time is counted in steps: 1.5 s at 60 steps a second gives 90, and the cast drops
        // any fraction.
        smoke->m_stepsLeft = static_cast<int32_t>(1.5f * ovSimulationStepsPerSecond());
    }
    FadeLevelForBattery(6.0f);
}

// ovZazadiBatteryMist

ovZazadiBatteryMist::ovZazadiBatteryMist() : ovRibbonTrailParticles(c_particleCount)
{
    m_textureStep = 0.15f;
    m_width = 0.35f;
    // The base class gets no block of its own; Render applies m_ownBlock before handing over to
    // it.
    m_stateBlock = nullptr;
    m_renderMode = 0;
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(ovEffectTexture("zazadiswirlingmist"), spMaterialDefault, spPixelBlendMode_AddAlpha,
                       spTextureFilterMode_Bilinear, spTextureBlendMode_Modulate, true, false);
    m_ownBlock.reset(builder.Build());
    // Drawn once per object, not per run: each particle keeps its own force scale between 0.85 and
    // 1, the first value for the outward force and the second for the swirl.
    for (auto& factors : m_factors)
    {
        factors[0] = 0.85f + 0.15f * ovBehaviourDraw();
        factors[1] = 0.85f + 0.15f * ovBehaviourDraw();
    }
}

ovZazadiBatteryMist::~ovZazadiBatteryMist() = default;

ovScheduledObject* ovZazadiBatteryMist::CreationMethod()
{
    return new ovZazadiBatteryMist;
}

void ovZazadiBatteryMist::Begin(const mlVector3D& position, float radius)
{
    ovRibbonTrailParticles::Begin();
    m_swirlCentre = c_batteryOrigin;
    // The floor as normal and distance: z = 0, facing up.
    m_floorPlane[0] = 0.0f;
    m_floorPlane[1] = 0.0f;
    m_floorPlane[2] = 1.0f;
    m_floorPlane[3] = 0.0f;
    for (int k = 0; k < c_particleCount; ++k)
    {
        // The particles start along three quarters of a circle, going clockwise from +X: the one
        // halfway through the list sits at -135 degrees.
        const float a = c_mlTwoPi * (-0.75f * static_cast<float>(k)) / c_particleCount;
        const mlVector3D d(std::cos(a), std::sin(a), 0.0f);
        // The clockwise tangent: at angle 0, d is (1, 0, 0) and t is (0, -1, 0), so each particle
        // starts off towards the place of the next one.
        const mlVector3D t(std::cos(a - 0.5f * c_mlPi), std::sin(a - 0.5f * c_mlPi), 0.0f);
        Particle& particle = m_particles[k];
        particle.m_active = false;
        const float jx = -0.125f + 0.25f * ovBehaviourDraw();
        const float jy = -0.125f + 0.25f * ovBehaviourDraw();
        const float jz = -0.125f + 0.25f * ovBehaviourDraw();
        particle.m_body.SetPosition(position + d * radius + mlVector3D(jx, jy, jz));
        particle.m_body.SetVelocity(t * 10.0f);
    }
    m_colour = spColor(0.0f, 0.0f, 0.0f, 0.0f);
    // Index of the next particle to release; it has to be reset together with the active flags
    // above.
    m_activeCount = 0;
}

void ovZazadiBatteryMist::Update()
{
    // Releases two particles per step in index order, whatever the step time, so the ribbon grows
    // from its first particle until the list is used up.
    for (int i = 0; i < 2 && m_activeCount < c_particleCount; ++i)
        m_particles[m_activeCount++].m_active = true;

    const mlVector3D normal(m_floorPlane[0], m_floorPlane[1], m_floorPlane[2]);
    for (int k = 0; k < c_particleCount; ++k)
    {
        Particle& particle = m_particles[k];
        if (!particle.m_active)
            continue;
        plPhysicsKinematicParticle& body = particle.m_body;
        // Scaled by the mass, so the fall does not depend on it; the other forces below are not
        // scaled.
        body.ApplyForce(mlVector3D(0.0f, 0.0f, -9.8f * body.GetMass()));
        // Damping per step, not per second: about half the speed is left after 14 steps, so a
        // different step rate changes the motion.
        body.SetVelocity(body.GetVelocity() * 0.95f);

        // A fresh push in a random direction on each step, with a strength between 5 and 20 for
        // draws from 0 to 1.
        const float strength = 5.0f + 15.0f * ovBehaviourDraw();
        const float polar = c_mlTwoPi * ovBehaviourDraw();
        const float azimuth = c_mlTwoPi * ovBehaviourDraw();
        body.ApplyForce(utSphericalCoordinatesToCartesian(azimuth, polar, c_batteryOrigin, strength));

        const mlVector3D position = body.GetPosition();
        // Height is left out, so the swirl stays level. The safe normalise covers a particle
        // exactly on the axis, where the length is zero.
        mlVector3D h(position.x - m_swirlCentre.x, position.y - m_swirlCentre.y, 0.0f);
        h.NormaliseSafe();
        const mlVector3D w(-h.y, h.x, 0.0f);
        // w runs counterclockwise: for h = (1, 0, 0) it is (0, 1, 0). It therefore opposes the
        // clockwise velocity set in Begin and first slows the particles. The h part pushes them
        // outward.
        body.ApplyForce(w * (17.0f * m_factors[k][1]) + h * (20.0f * m_factors[k][0]));

        // Height above the floor mapped to 0..1 between 0.2 and 0.7. At 0.45, e is 0.5 and the
        // push is 25; from 0.7 up it is 0. The test below keeps the division away from zero.
        const float e = mlClamp((normal * position - m_floorPlane[3] - 0.2f) / 0.5f, 0.0f, 1.0f);
        if (e > 0.00001f)
        {
            const float push = 25.0f / e - 25.0f;
            // The cap of 100 is reached at e = 0.2, a height of 0.3; nearer the floor the quotient
            // would grow without bound.
            body.ApplyForce(normal * (push < 100.0f ? push : 100.0f));
        }
    }
    // Called after the forces have been applied and before m_elapsed is read, which this method
    // does not advance itself.
    ovRibbonTrailParticles::Update();
    const float t = m_elapsed / m_duration;
    // The alpha follows a parabola over the life: 0 at the start, three quarters of the base alpha
    // at t = 0.25, full at the middle and back to 0 at the end.
    m_colour = spColor(m_baseColour.r, m_baseColour.g, m_baseColour.b,
                       m_baseColour.a * (1.0f - 4.0f * (t - 0.5f) * (t - 0.5f)));
    if (m_elapsed > m_duration)
        End();
}

void ovZazadiBatteryMist::Render()
{
    if (m_ownBlock != nullptr)
        m_ownBlock->Apply();
    ovRibbonTrailParticles::Render();
}

// ovZazadiChargeGlowingCylinder

ovScheduledObject* ovZazadiChargeGlowingCylinder::CreationMethod()
{
    return new ovZazadiChargeGlowingCylinder;
}

void ovZazadiChargeGlowingCylinder::Begin(const mlVector3D& position, float duration)
{
    ovScheduledObject::Begin();
    m_elapsed = 0.0f;
    m_duration = duration;
    m_position = position;
}

void ovZazadiChargeGlowingCylinder::Update()
{
    m_elapsed += ovGame::GetStepTime();
    if (m_elapsed > m_duration)
        End();
}

uint32_t ovZazadiChargeGlowingCylinder::AxisAlpha() const
{
    // A duration of zero counts as finished, which gives alpha 0 and avoids the division.
    const float t = m_duration > 0.0f ? m_elapsed / m_duration : 1.0f;
    const float a = 32.0f * (1.0f - t * t);
    // Past the end the value is negative, and as an unsigned number it would spill over the
    // colour. The largest result is 32, so it fits the top byte in Render.
    return a > 0.0f ? static_cast<uint32_t>(static_cast<int32_t>(a)) : 0u;
}

void ovZazadiChargeGlowingCylinder::Render()
{
    constexpr uint32_t c_rgb = 127u << 16 | 207u << 8 | 255u;
    spPrimitiveVertex vertices[ovGlowingCylinderFlash::c_vertexCount];
    // The rim takes the bare colour, whose top byte is 0, and so is fully transparent. The blades
    // are rebuilt on each draw because the axis alpha changes with the age.
    ovGlowingCylinderFlash::BuildBlades(vertices, m_position, 7.5f, AxisAlpha() << 24 | c_rgb, c_rgb);
    ovGlowingCylinderFlash::DrawBlades(vertices);
}
