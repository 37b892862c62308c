/*
 * Plays the deaths of four creatures. Three share ovDeathThrowAndSpin: Start calls Launch, each
 * Update calls Fly, and its answer drives the death, Landed beginning the burst and BurstOver
 * leading to SnapStop, where Land makes the flight inactive. The fourth has no flight: it bursts
 * at Start and waits in a mode function for its end clip and its burst. Null burst pointers count
 * as finished, so a death without a burst still reaches its end.
 */
#include "game/actors/commands/OV_DeathCreatures.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/actors/commands/OV_CommandSound.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/enemies/OV_SceneNodeHeightMapHelper.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_RocketExplosionBehaviours.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationProcedural.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_Random.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Scalar.h"

namespace
{

constexpr float c_throwSpeed = 8.0f;
constexpr float c_flightLimit = 8.0f; // seconds before the body bursts wherever it is
// The collision flags that make a collision a world collision.
constexpr int c_worldCollisionMask = 0x05101800;

// Used inside initialiser lists, so a missing record or actor is reported before the constructor
// body runs.
template <typename Record>
Record* Verify(Record* data, const char* message)
{
    if (data == nullptr || data->m_actorBase == nullptr)
        KSW_FATAL("%s", message);
    return data;
}

template <typename Record>
bkAnimationActor* BodyOf(Record* data, const char* message)
{
    return Verify(data, message)->m_actorBase->GetActor();
}

// For clips a creature may lack: a missing actor or name gives null, and the callers test for it.
bkAnimationController* FindOptional(bkAnimationActor* actor, const kswString* name)
{
    return actor != nullptr && name != nullptr ? actor->GetController(*name) : nullptr;
}

// For parts a death cannot do without: a null name and an unknown one are both fatal. The actor
// must not be null, as it is used untested.
spSceneNode* FindPart(const char* command, bkAnimationActor* actor, const kswString* name)
{
    spSceneNode* node = name != nullptr ? actor->FindNode(name->c_str()) : nullptr;
    if (node == nullptr)
        KSW_FATAL("[%s] - There is no node named \"%s\" in model \"%s\"", command,
                  name != nullptr ? name->c_str() : "", actor->GetName());
    return node;
}

bkAnimationControllerProcedural* GetProceduralController(bkAnimationActor* actor, const kswString& name)
{
    bkAnimationController* controller = actor->GetController(name);
    if (controller == nullptr)
        KSW_FATAL("[GetProceduralController] - A procedural controller named \"%s\" does not exist in actor \"%s\"",
                  name.c_str(), actor->GetName());
    // The cast is unchecked, so the name must belong to a procedural controller; the callers pass
    // the name they have just registered one under.
    return static_cast<bkAnimationControllerProcedural*>(controller);
}

// -1 + 2 n / 65535 with n the next value of the shared sequence.
float RandomUnit()
{
    // A draw of 0 gives -1, and 65535 gives 1.
    const uint32_t n = shRandom::GetInstance()->GetIntegerBelow(shRandom::s_maxPlusOne);
    return -1.0f + 2.0f * static_cast<float>(n) / 65535.0f;
}

mlVector3D NodeTranslation(const spSceneNode* node)
{
    const mlTransform* transform = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
    return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

// The body is below the threshold height above the ground (no ground helper: never).
bool BelowGround(ovActorBase* actor, float threshold)
{
    // Without a helper, only a world collision or the time limit can end a flight.
    ovSceneNodeHeightMapHelper* helper = actor->GetHeightMapHelper();
    return helper != nullptr && helper->GetHeightAboveGround() < threshold;
}

bool HitTheWorld(ovActorBase* actor)
{
    ovCreatureBase* creature = actor->GetCreature();
    return creature != nullptr && creature->DidICollidedWithThisLastFrame(c_worldCollisionMask);
}

ovAlienExplosionSequence* BeginBurst(ovAlienExplosionType type, bkAnimationActor* body, const mlTransform& transform,
                                     ovSurfaceParticleTestManager::SurfaceParticleObject surfaceObject,
                                     ovCharacterGibSetType gibSet, ovCharacterSurfacePropertiesAnimation* surface,
                                     const spColor& color)
{
    // Null comes back for the type None and also when the archive has no free sequence. Either way
    // BurstDone answers true on the next step and the death ends without a burst.
    if (type == ovAlienExplosionType_None)
        return nullptr;
    ovAlienExplosionSequence* burst = ovScheduledObjectArchive_FindFreeObject<ovAlienExplosionSequence>();
    if (burst != nullptr)
        burst->Begin(type, body, transform, surfaceObject, gibSet, surface, color);
    return burst;
}

// The burst a death's record asks for.
template <typename Record>
ovAlienExplosionSequence* BeginBurstOf(const Record& data, bkAnimationActor* body, const mlTransform& transform)
{
    return BeginBurst(data.m_explosionType, body, transform, data.m_surfaceObject, data.m_gibSetType,
                      data.m_surfaceAnimation, data.m_color);
}

// Takes the pointer by reference and clears it, so calling it again, or after BurstDone, does
// nothing.
void EndBurst(ovAlienExplosionSequence*& burst)
{
    if (burst != nullptr)
        burst->Release(true);
    burst = nullptr;
}

// Waits for the burst; true once it is done (or there was none).
bool BurstDone(ovAlienExplosionSequence*& burst)
{
    // Polled once per step until the sequence agrees to be released. The pointer is then cleared
    // so that EndBurst does not release it a second time.
    if (burst != nullptr && !burst->Release(false))
        return false;
    burst = nullptr;
    return true;
}

void StopAllControllers(bkAnimationActor* actor)
{
    ovAnimationManager::ApplyActionToAllControllers(actor, ovControllerAction_Play, false);
}

void PlayOnceAndHold(bkAnimationController* controller)
{
    if (controller == nullptr)
        return;
    controller->SetTime(0.0f);
    controller->SetPlayReverse(false);
    controller->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    controller->SetPlaying(true);
}

} // namespace

// ---- ovDeathThrowAndSpin ----

ovDeathThrowAndSpin::ovDeathThrowAndSpin(const char* command, bkAnimationActor* actor, const kswString* thrownName,
                                         const kswString* spunName)
    : m_actor(actor), m_thrownNode(FindPart(command, actor, thrownName)),
      m_spunNode(FindPart(command, actor, spunName))
{
    // A thrown part that is the actor itself gets no source or controller; Bind then lets the
    // motions move its node directly.
    if (m_thrownNode != actor)
    {
        m_thrownSource = CreateAndRegisterProceduralAnimation(actor, *thrownName);
        m_thrownSource->SetTranslationMode(bkAnimationProcedural::translationAddWorld);
        m_thrownController = GetProceduralController(actor, *thrownName);
    }
    if (m_spunNode == actor)
        return;
    // The actor itself has been ruled out by the return above, so the thrown source is sure to
    // exist here.
    if (m_spunNode == m_thrownNode)
    {
        // One part both thrown and spun: one source does both.
        m_thrownSource->SetRotationMode(bkAnimationProcedural::rotationAddWorld);
        m_spunController = m_thrownController;
        return;
    }
    m_spunSource = CreateAndRegisterProceduralAnimation(actor, *spunName);
    m_spunSource->SetRotationMode(bkAnimationProcedural::rotationAddWorld);
    m_spunController = GetProceduralController(actor, *spunName);
}

ovDeathThrowAndSpin::~ovDeathThrowAndSpin()
{
    // A source shared by throw and spin is held by m_thrownSource alone and so is deleted once.
    delete m_thrownSource;
    delete m_spunSource;
}

void ovDeathThrowAndSpin::Bind()
{
    if (m_thrownController != nullptr)
        m_thrownController->SetPlaying(true);
    if (m_spunController != nullptr)
        m_spunController->SetPlaying(true);
    // Throw and fall are bound to the same target, so the part's path is the sum of a steady throw
    // and an accelerating drop. Both are unbound first, as an earlier launch may have left them
    // bound.
    for (ovSceneNodeOperation_Translation* motion : {&m_throw, &m_fall})
    {
        motion->Uninitialise();
        if (m_thrownController != nullptr)
            motion->Initialise(m_thrownController);
        else
            motion->Initialise(m_thrownNode, true);
        motion->Reset();
    }
    m_spin.Uninitialise();
    if (m_spunController != nullptr)
        m_spin.Initialise(m_spunController);
    else
        m_spin.Initialise(m_spunNode, true);
    m_spin.Reset();
    m_state = State_Flying;
    m_flightTime = 0.0f;
}

void ovDeathThrowAndSpin::Step()
{
    ovSceneNodeOperationBase* const motions[] = {&m_throw, &m_fall, &m_spin};
    for (ovSceneNodeOperationBase* motion : motions)
    {
        if (!motion->IsBound())
            continue;
        // Counting comes first, and on every count divisible by ten the motion is normalised
        // before it is updated.
        motion->CountStep();
        if (motion->GetStepCount() % 10 == 0)
            motion->DoNormalise();
        motion->DoUpdate();
    }
}

void ovDeathThrowAndSpin::Rest()
{
    // Only controllers are put back to neutral. A part moved through its node, the actor itself,
    // stays where the flight left it.
    if (m_thrownController != nullptr)
    {
        m_thrownController->SetPlaying(false);
        m_thrownController->SetTranslation(mlVector3DZero);
    }
    if (m_spunController != nullptr)
    {
        m_spunController->SetPlaying(false);
        m_spunController->SetRotation(mlQuaternionIdentity);
    }
}

void ovDeathThrowAndSpin::Launch(const mlVector3D& direction, float gravity, const mlVector3D& spinAxis,
                                 float spinSpeed)
{
    // Has to come first: it resets the motions, and the speeds of this launch are written into
    // them afterwards.
    Bind();
    // The direction's length scales the throw: a unit vector gives speed 8, one of length 0.5
    // gives 4.
    m_throw.m_velocity = direction * c_throwSpeed;
    m_throw.m_acceleration = mlVector3DZero;
    m_fall.m_velocity = mlVector3DZero;
    m_fall.m_acceleration = mlVector3D(0.0f, 0.0f, gravity);
    m_spin.m_axis = spinAxis;
    m_spin.m_angularSpeed = spinSpeed;
    m_spin.m_angularAcceleration = 0.0f;
}

ovDeathThrowAndSpin::Flight ovDeathThrowAndSpin::Fly(float dt, ovActorBase* actor, float clearance,
                                                     const char* command)
{
    m_flightTime += dt;
    switch (m_state)
    {
    case State_Inactive:
        return Flight::Still;
    case State_Flying:
        break;
    case State_Bursting:
        // Still means the burst is running; BurstOver tells the death to call its SnapStop, which
        // makes this state inactive.
        return BurstDone(m_burst) ? Flight::BurstOver : Flight::Still;
    default:
        KSW_FATAL("[%s]  - Entered an unknown state.", command);
    }
    Step();
    // Tested after the step, so the new position counts. Any one of the three ends the flight:
    // being lower than the clearance, a world collision last frame, or more than 8 seconds in the
    // air, which catches a body that never meets anything.
    if (!BelowGround(actor, clearance) && !HitTheWorld(actor) && !(m_flightTime > c_flightLimit))
        return Flight::Flying;
    // Changing state here makes Landed come back once per launch. The caller must begin the burst
    // on that answer, for the next call already asks whether it is over.
    m_state = State_Bursting;
    return Flight::Landed;
}

void ovDeathThrowAndSpin::Land()
{
    // Also cuts short a flight or burst still under way, as SnapStop may come at any moment.
    m_state = State_Inactive;
    Rest();
    EndBurst(m_burst);
}

// ---- ovDeathDrepp ----

namespace
{
const char c_dreppVerify[] = "[ovDeathDreppStaticData::Verify] ERROR: m_actorBase == NULL\n";
const char c_enthoranVerify[] = "[ovDeathEnthoranStaticData::Verify] ERROR: m_actorBase == NULL\n";
const char c_kelortianVerify[] = "[ovDeathKelortianStaticData::Verify] ERROR: m_actorBase == NULL\n";
} // namespace

ovDeathDrepp::ovDeathDrepp(ovDeathDreppStaticData* data)
    : m_data(Verify(data, c_dreppVerify)),
      m_parts("ovDeathDrepp::ovDeathDrepp", BodyOf(data, c_dreppVerify), data->m_thrownNodeName,
              data->m_spunNodeName),
      m_deathController(FindOptional(m_parts.m_actor, data->m_animationName))
{
}

ovDeathDrepp::~ovDeathDrepp()
{
    // The command owns its record, so each command needs one of its own, made with new.
    delete m_data;
}

bool ovDeathDrepp::Start()
{
    if (IsActive())
        return false;
    // Drawn in separate statements because C++ leaves the evaluation order of function arguments
    // open; this way the shared random sequence is always used in the same order.
    const float r1 = RandomUnit();
    const float r2 = RandomUnit();
    const float r3 = RandomUnit();
    m_parts.Launch(GetNormalisedReactionDirection(), -19.6f, mlVector3D(r3, r2, r1), -15.7079639f);
    // The sound belongs to the clip: without a death clip neither plays.
    if (m_deathController != nullptr)
    {
        PlayOnceAndHold(m_deathController);
        ovCommandSound::PlayOneShot(m_data->m_sound, m_data->m_actorBase->GetPosition());
    }
    return true;
}

void ovDeathDrepp::Update(float dt)
{
    // A clearance of 0 lets the body fall right to the ground, where the other two thrown deaths
    // stop at 0.5 above it.
    const ovDeathThrowAndSpin::Flight flight =
        m_parts.Fly(dt, m_data->m_actorBase, 0.0f, "ovDeathDrepp::Update");
    if (flight == ovDeathThrowAndSpin::Flight::BurstOver)
        SnapStop();
    if (flight != ovDeathThrowAndSpin::Flight::Landed)
        return;
    // The burst takes the orientation the spun part has at the moment of landing, so it is turned
    // the way the body was tumbling.
    const mlTransform transform(spSceneUtil::GetWorldSpaceOrientation(m_parts.m_spunNode), m_data->m_burstOffset,
                                1.0f);
    m_parts.m_burst = BeginBurstOf(*m_data, m_parts.m_actor, transform);
}

void ovDeathDrepp::SnapStop()
{
    m_parts.Land();
    // Clips are stopped only here, not at landing, so the death clip can run on through the burst.
    StopAllControllers(m_parts.m_actor);
}

// ---- ovDeathEnthoran ----

bool ovDeathEnthoran::s_slowSpinNext = true;

ovDeathEnthoran::ovDeathEnthoran(ovDeathEnthoranStaticData* data)
    : m_data(Verify(data, c_enthoranVerify)),
      m_parts("ovDeathEnthoran::ovDeathEnthoran", BodyOf(data, c_enthoranVerify), data->m_thrownNodeName,
              data->m_spunNodeName)
{
}

ovDeathEnthoran::~ovDeathEnthoran()
{
    delete m_data;
}

bool ovDeathEnthoran::Start()
{
    if (IsActive())
        return false;
    // The flag is static, so the two speeds alternate across all bodies with this death: one spins
    // at -6.28, the next at -25.13, four times as fast. A refused Start returns earlier and does
    // not use up a turn.
    m_parts.Launch(GetNormalisedReactionDirection(), -14.7000008f, mlVector3D(1.0f, 0.0f, 0.0f),
                   s_slowSpinNext ? -6.28318548f : -25.1327419f);
    s_slowSpinNext = !s_slowSpinNext;
    ovCommandSound::PlayOneShot(static_cast<ovSoundList::soundIDlist>(93), NodeTranslation(m_parts.m_actor));
    return true;
}

void ovDeathEnthoran::Update(float dt)
{
    const ovDeathThrowAndSpin::Flight flight =
        m_parts.Fly(dt, m_data->m_actorBase, 0.5f, "ovDeathEnthoran::Update");
    if (flight == ovDeathThrowAndSpin::Flight::BurstOver)
        SnapStop();
    if (flight != ovDeathThrowAndSpin::Flight::Landed)
        return;
    // Stopped at landing, before the burst begins, so no clip plays on through it.
    StopAllControllers(m_parts.m_actor);
    const mlTransform transform(mlQuaternionIdentity, m_data->m_burstOffset, 1.0f);
    m_parts.m_burst = BeginBurstOf(*m_data, m_parts.m_actor, transform);
}

void ovDeathEnthoran::SnapStop()
{
    m_parts.Land();
}

// ---- ovDeathKelortian ----

ovDeathKelortian::ovDeathKelortian(ovDeathKelortianStaticData* data)
    : m_data(Verify(data, c_kelortianVerify)),
      m_parts("ovDeathKelortian::ovDeathKelortian", BodyOf(data, c_kelortianVerify), data->m_thrownNodeName,
              data->m_spunNodeName),
      m_deathController(FindOptional(m_parts.m_actor, data->m_animationName))
{
}

ovDeathKelortian::~ovDeathKelortian()
{
    delete m_data;
}

bool ovDeathKelortian::Start()
{
    // Stands in for a hit when none is given: the direction is X and the hit point is the origin.
    return Start(mlVector3DZero, mlVector3D(1.0f, 0.0f, 0.0f));
}

bool ovDeathKelortian::Start(const mlVector3D& hitPoint, const mlVector3D& direction)
{
    if (IsActive())
        return false;
    // The hit direction outweighs the reaction, 0.9 to 0.4. A reaction of (0, 0, 1) with a hit
    // along X gives (0.9, 0, 0.4), normalised to about (0.91, 0, 0.41), and Launch turns that into
    // a speed of about 7.3 along and 3.2 up. Two opposed unit vectors still leave a length of 0.5,
    // so there is something to normalise.
    mlVector3D throwDirection = GetNormalisedReactionDirection() * (0.1f * 4.0f) + direction * 0.9f;
    throwDirection.Normalise();
    // A hit in line with the direction gives no axis across them: spin about X.
    mlVector3D axis = mlVectorCross(hitPoint - m_data->m_actorBase->GetPosition(), direction);
    // The axis stands across both the hit direction and the arm from the body to the hit. A hit
    // one unit above the body's position along X gives (0, 0, 1) x (1, 0, 0) = (0, 1, 0), a tumble
    // about Y.
    if (!axis.NormaliseSafe())
        axis = mlVector3D(1.0f, 0.0f, 0.0f);
    m_parts.Launch(throwDirection, -12.25f, axis, -12.566371f);
    PlayOnceAndHold(m_deathController);
    // Two rocket smoke trails from the body; one without a free behaviour or stem is skipped.
    for (ovParticleEmitterBehaviour_VivizoreRocketSmokeTrail*& trail : m_trails)
    {
        ovParticleEmitterStem* stem = nullptr;
        trail = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_VivizoreRocketSmokeTrail>(
            ovGraphicsEventsManager::EventType_VivizoreRocketSmokeTrail, stem);
        // The stem is filled in by the call above and is used only when a behaviour came back with
        // it.
        if (trail != nullptr)
            trail->Begin(*stem, m_data->m_actorBase->GetPosition());
    }
    ovCommandSound::PlayOneShot(static_cast<ovSoundList::soundIDlist>(179), hitPoint);
    return true;
}

void ovDeathKelortian::Update_Smoke()
{
    // The trails leave two points of the spun part.
    const spSceneNode* spun = m_parts.m_spunNode;
    // The offsets are given in the part's own frame and turned into the world, so the two trails,
    // 0.2 to either side, wind round each other as the part spins.
    const mlQuaternion o = spSceneUtil::GetWorldSpaceOrientation(spun);
    const mlVector3D p = spSceneUtil::GetWorldSpacePosition(spun);
    if (m_trails[0] != nullptr)
        m_trails[0]->SetAttachedObjectPosition(p + o.TransformVector(mlVector3D(-0.5f, 0.2f, 0.3f)));
    if (m_trails[1] != nullptr)
        m_trails[1]->SetAttachedObjectPosition(p + o.TransformVector(mlVector3D(-0.5f, -0.2f, 0.3f)));
    // One step in five on average puffs smoke; the draw is made whether or not a puff is free.
    const uint32_t draw = shRandom::GetInstance()->GetIntegerBelow(5);
    (void)draw;
}

void ovDeathKelortian::Update(float dt)
{
    const ovDeathThrowAndSpin::Flight flight =
        m_parts.Fly(dt, m_data->m_actorBase, 0.5f, "ovDeathKelortian::Update");
    if (flight == ovDeathThrowAndSpin::Flight::BurstOver)
        SnapStop();
    // The landing step is included so the trails reach the final position; during the burst they
    // are left alone.
    if (flight == ovDeathThrowAndSpin::Flight::Flying || flight == ovDeathThrowAndSpin::Flight::Landed)
        Update_Smoke();
    if (flight != ovDeathThrowAndSpin::Flight::Landed)
        return;
    StopAllControllers(m_parts.m_actor);
    const mlTransform transform(mlQuaternionIdentity, m_data->m_burstOffset, 1.0f);
    m_parts.m_burst = BeginBurstOf(*m_data, m_parts.m_actor, transform);
    // Brings the parts back to neutral at landing, after the burst has begun. Land does it again
    // at the end, which changes nothing.
    m_parts.Rest();
    ovCommandSound::PlayOneShot(static_cast<ovSoundList::soundIDlist>(183), NodeTranslation(m_parts.m_actor));
}

void ovDeathKelortian::SnapStop()
{
    m_parts.Land();
    // The trails are not deleted here: their stems stop releasing and the pointers are dropped,
    // leaving the slots free for the next Start.
    for (ovParticleEmitterBehaviour_VivizoreRocketSmokeTrail*& trail : m_trails)
    {
        if (trail != nullptr && trail->GetStem() != nullptr)
        {
            trail->GetStem()->EnableRelease(false);
            trail->GetStem()->SetReleaseVelocity(mlVector3DZero);
        }
        trail = nullptr;
    }
}

// ---- ovDeathHoverDroid ----

ovDeathHoverDroid::ovDeathHoverDroid(ovDeathHoverDroidStaticData* data) : m_data(data)
{
    // Tested before the actor, since that test reads through the record.
    if (data == nullptr)
        KSW_FATAL("ovDeathHoverDroid::ovDeathHoverDroid no static data\n");
    if (data->m_actor == nullptr)
        KSW_FATAL("ovDeathHoverDroid::ovDeathHoverDroid no actorBase\n");
    bkAnimationActor* body = data->m_actor->GetActor();
    m_endController = FindOptional(body, data->m_endAnimationName);
    m_secondController = FindOptional(body, data->m_secondAnimationName);
}

// Both arguments are ignored; the burst and the sound come from the record alone.
bool ovDeathHoverDroid::Start(bool, const mlVector3D&)
{
    if (IsActive())
        return false;
    m_mode = &ovDeathHoverDroid::WaitForEndOfAnimation;
    ovActorBase* actor = m_data->m_actor;
    ovCommandSound::PlayOneShot(m_data->m_sound, actor->GetPosition());
    const mlTransform transform(mlQuaternionIdentity, m_data->m_burstOffset, 1.0f);
    m_burst = BeginBurstOf(*m_data, actor->GetActor(), transform);
    return true;
}

void ovDeathHoverDroid::WaitForEndOfAnimation(float)
{
    // The end clip has to be playing and finished. One that is not playing keeps the death
    // waiting, and Start does not play it. Without an end clip only the burst is waited for.
    if (m_endController != nullptr && !(m_endController->IsPlaying() && m_endController->IsFinished()))
        return;
    // Asked only once the clip is done, so the burst is not released before then.
    if (!BurstDone(m_burst))
        return;
    SnapStop();
}

void ovDeathHoverDroid::SnapStop()
{
    // Both clips are rewound as well as stopped, so neither is left on its last frame.
    for (bkAnimationController* controller : {m_endController, m_secondController})
    {
        if (controller == nullptr)
            continue;
        controller->SetTime(0.0f);
        controller->SetPlaying(false);
    }
    EndBurst(m_burst);
    m_mode = &ovDeathHoverDroid::NullMode;
}
