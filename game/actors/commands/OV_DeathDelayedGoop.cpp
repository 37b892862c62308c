/*
 * Plays the death of a body that slides and turns while its animation runs, may shake, and then
 * bursts in gore at once, after a delay or when the animation ends. Start sets up the timers and
 * triggers, and Update must then run each step. Two small state machines advance side by side,
 * m_state for the slide, the shake and the end and m_rotationState for the turn, both timed by the
 * same animation controller. DoExplosionUpdate cuts across them: it can burst the body in any
 * active state and moves m_state straight to State_Bursting. That state waits for the burst to
 * finish and calls SnapStop, after which Start may be used again.
 */
#include "game/actors/commands/OV_DeathDelayedGoop.h"

#include "game/actors/commands/OV_CommandSound.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/enemies/OV_SceneNodeHeightMapHelper.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "shell/SH_Random.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Euler.h"
#include "support/UT_SimpleHarmonicMotion.h"
#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

// The slide test starts half a unit up, looks one unit beyond the slide and sweeps this radius.
constexpr float c_slideTestRaise = 0.5f;
constexpr float c_slideTestRadius = 0.25f;
// World contacts of this kind burst a waiting body.
constexpr int c_burstCollisionKind = 1;

// Position relative to the parent node, zero when the node or its transform is missing.
mlVector3D LocalTranslation(const spSceneNode* node)
{
    const mlTransform* transform = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
    return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

// Updates the trigger before reading it, so a trigger only advances in the steps where its state
// asks for it.
bool TriggerFired(ovAnimationTimeTrigger& trigger)
{
    trigger.Update();
    return trigger.IsTriggered();
}

} // namespace

ovDeathDelayedGoop::ovDeathDelayedGoop(ovDeathDelayedGoopStaticData* data) : m_data(data), m_controller(nullptr)
{
    static const char* const c_name = "ovDeathDelayedGoop::ovDeathDelayedGoop";
    if (data == nullptr)
        KSW_FATAL("%s no static data\n", c_name);
    if (data->m_actor == nullptr)
        KSW_FATAL("%s no actorBase\n", c_name);
    bkAnimationActor* animation = data->m_actor->GetActor();
    if (animation != nullptr && data->m_animationName != nullptr)
        m_controller = animation->GetController(*data->m_animationName);
    if (m_controller == nullptr)
        KSW_FATAL("%s could not find a controller\n", c_name);

    // The latest stop time is one game step short of the animation's length. With a length of 2.0
    // and a step of 0.02, a stop time of 2.5 becomes 1.98. The limits are written back into the
    // record, so the triggers, the turn duration and the slide test all use the same times.
    const float latest = m_controller->GetLength() - ovGame::GetStepTime();
    if (data->m_startSlideTime < 0.0f)
        data->m_startSlideTime = 0.0f;
    if (data->m_stopSlideTime > latest)
        data->m_stopSlideTime = latest;
    if (data->m_startTurnTime < 0.0f)
        data->m_startTurnTime = 0.0f;
    if (data->m_stopTurnTime > latest)
        data->m_stopTurnTime = latest;
    m_startSlide = ovAnimationTimeTrigger(m_controller, data->m_startSlideTime);
    m_stopSlide = ovAnimationTimeTrigger(m_controller, data->m_stopSlideTime);
    m_startTurn = ovAnimationTimeTrigger(m_controller, data->m_startTurnTime);
    m_stopTurn = ovAnimationTimeTrigger(m_controller, data->m_stopTurnTime);
    m_turnDuration = data->m_stopTurnTime - data->m_startTurnTime;
    m_tremor = new utSimpleHarmonicMotion;
    m_secondSoundPending = false;
    m_secondSoundTimer = data->m_secondSoundDelay;
}

ovDeathDelayedGoop::~ovDeathDelayedGoop()
{
    // A burst still running is ended at once, since nothing would poll it after this.
    if (m_burst != nullptr)
        m_burst->Release(true);
    delete m_tremor;
}

bool ovDeathDelayedGoop::Start(float delay)
{
    if (IsActive())
        return false;
    // Rewound first, because the turn reads its progress from the controller's time; onceAndHold
    // leaves the body in its last pose while it shakes or waits.
    m_controller->SetTime(0.0f);
    m_controller->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    m_controller->SetPlaying(true);
    m_startSlide.Prepare();
    m_stopSlide.Prepare();
    m_startTurn.Prepare();
    m_stopTurn.Prepare();

    ovActorBase* actor = m_data->m_actor;
    const mlVector3D& direction = GetNormalisedReactionDirection();
    // The body turns to face against the reaction direction: for (1, 0) atan2 gives 0 and the
    // target is pi.
    float target = std::atan2(direction.y, direction.x) + c_mlPi;
    ovScriptRoutines::ClampDegrees(target);
    m_startYaw = mlEulerAnglesFromQuaternion(actor->GetOrientation()).z;
    m_yawChange = target - m_startYaw;
    ovScriptRoutines::ClampDegrees(m_yawChange);

    m_tremor->Stop();
    m_lastShakeOffset = mlVector3DZero;
    m_burstDone = false;
    m_elapsed = 0.0f;
    // Set before the DoExplosionUpdate call below, which does nothing unless the death is active.
    m_state = State_AwaitSlide;
    m_rotationState = 1;
    // Every death waits its own second-sound delay.
    m_secondSoundTimer = m_data->m_secondSoundDelay;
    m_secondSoundPending = false;

    m_burstDelay = ModifyDelayTime(delay);
    // A death that bursts at once plays neither sound unless the record forces the first one; the
    // second only ever follows the first.
    if (m_burstDelay > 0.0f || m_data->m_alwaysPlayFirstSound)
    {
        m_secondSoundPending = true;
        ovCommandSound::PlayOneShot(m_data->m_firstSound, actor->GetPosition());
    }
    // With a delay of 0 the body bursts here, inside Start, and the slide never begins.
    DoExplosionUpdate(0.0f);
    return true;
}

// Returns the delay to use, or 0 to burst at once. The tests run in order: the random chance, the
// last living child, then room to slide.
float ovDeathDelayedGoop::ModifyDelayTime(float delay)
{
    shRandom* random = shRandom::GetInstance();
    // The roll is 0 to 99, so a chance of 30 is met by 0 to 29, or 30 percent. Without a random
    // source the roll is 0 and any chance above 0 is met.
    const uint32_t roll = random != nullptr ? random->GetIntegerBelow(100) : 0u;
    if (static_cast<float>(roll) < m_data->m_immediateBurstChance)
        return 0.0f;

    // The last living creature of a spawner or generator bursts at once.
    ovActorBase* actor = m_data->m_actor;
    ovCreatureBase* creature = actor->GetCreature();
    ovCreatureBase* parent = creature != nullptr ? creature->GetParent() : nullptr;
    if (parent != nullptr)
    {
        bool anyAlive = false;
        for (int i = 0; i < parent->GetChildCount() && !anyAlive; ++i)
        {
            const ovCreatureBase* child = parent->GetChild(i);
            anyAlive = child != nullptr && child->GetCurrentHealth() > 0.0f;
        }
        if (!anyAlive)
            return 0.0f;
    }
    // Only a positive delay needs room to slide; other values pass through unchanged, among them
    // the c_noDelay that BurstAtEnd looks for.
    if (delay <= 0.0f)
        return delay;

    // No room to slide: at once.
    const mlVector3D from = actor->GetPosition() + mlVector3D(0.0f, 0.0f, c_slideTestRaise);
    // At a slide speed of 2 from 0.5 to 1.5 seconds, the test reaches 1 + 2 * 1 = 3 units.
    const float reach = 1.0f + m_data->m_slideSpeed * (m_data->m_stopSlideTime - m_data->m_startSlideTime);
    const mlVector3D to = from + GetNormalisedReactionDirection() * reach;
    if (!ovScriptRoutines::LineOfSight(from, to, c_slideTestRadius))
        return 0.0f;
    return delay;
}

void ovDeathDelayedGoop::DoExplosionUpdate(float dt)
{
    if (!IsActive() || m_burstDone)
        return;
    ovActorBase* actor = m_data->m_actor;
    // The body carries the current shake offset and never drifts.
    const mlVector3D offset = m_shakeAxis * m_tremor->Update(dt);
    // The previous offset is taken out as the new one goes in: a body resting at 10 and shaken to
    // 10.2 goes to 10.2 + 0.1 - 0.2 = 10.1 when the next offset is 0.1.
    if (bkAnimationActor* animation = actor->GetActor())
        animation->SetPosition(actor->GetPosition() + offset - m_lastShakeOffset);
    m_lastShakeOffset = offset;

    // Before the delay is over, only a world contact can set off the burst; a body without a
    // creature just waits.
    if (m_elapsed < m_burstDelay)
    {
        ovCreatureBase* creature = actor->GetCreature();
        if (creature == nullptr || !creature->DidICollidedWithThisLastFrame(c_burstCollisionKind))
            return;
    }
    m_burst = nullptr;
    if (m_data->m_explosionType != ovAlienExplosionType_None)
    {
        m_burst = ovScheduledObjectArchive_FindFreeObject<ovAlienExplosionSequence>();
        if (m_burst != nullptr)
            m_burst->Begin(m_data->m_explosionType, actor->GetActor(), mlTransformIdentity, m_data->m_surfaceObject,
                           m_data->m_gibSetType, m_data->m_surfaceAnimation, m_data->m_color);
    }
    // Set even when no sequence was wanted or none was free, otherwise State_Bursting would wait
    // for ever.
    m_burstDone = true;
    m_state = State_Bursting;
}

// Bursts a body whose delay is c_noDelay, meaning at the end of the animation or shake. The delay
// becomes 0 so that the elapsed time passes the test in DoExplosionUpdate. With any other delay,
// the clock or a contact decides.
void ovDeathDelayedGoop::BurstAtEnd()
{
    if (m_burstDelay != c_noDelay)
        return;
    m_burstDelay = 0.0f;
    DoExplosionUpdate(0.0f);
}

// m_rotationState is 0 when no turn is left, 1 while waiting for the start trigger and 2 while
// turning.
void ovDeathDelayedGoop::UpdateTurn()
{
    switch (m_rotationState)
    {
    case 0:
        return;
    case 1:
        if (!TriggerFired(m_startTurn))
            return;
        m_rotationState = 2;
        [[fallthrough]];
    case 2:
    {
        if (TriggerFired(m_stopTurn))
        {
            m_rotationState = 0;
            return;
        }
        // A turn of no length is done at once.
        float t = 1.0f;
        // Progress follows the animation's time, not dt: with a start at 0.5, a duration of 2 and
        // the controller at 1.0, t is 0.25 and a quarter of the yaw change is applied.
        if (m_turnDuration > 0.0f)
            t = std::fmin((m_controller->GetTime() - m_data->m_startTurnTime) / m_turnDuration, 1.0f);
        float yaw = m_startYaw + m_yawChange * t;
        ovScriptRoutines::ClampDegrees(yaw);
        if (spSceneNode* node = m_data->m_actor->GetNode())
        {
            // Only the z angle is replaced; x and y are read back from the node and kept.
            const mlEulerAngles angles = mlEulerAnglesFromQuaternion(node->GetOrientation());
            node->SetOrientation(mlQuaternionFromEulerAngles(mlEulerAngles(angles.x, angles.y, yaw)));
        }
        return;
    }
    default:
        KSW_FATAL("[ovDeathDelayGoop::Update] - m_rotationState has entered an unknown state.");
    }
}

void ovDeathDelayedGoop::Update(float dt)
{
    // Advanced before DoExplosionUpdate, which compares it with the delay. A burst begun there is
    // already seen as State_Bursting by the switch below.
    m_elapsed += dt;
    DoExplosionUpdate(dt);
    UpdateTurn();

    ovActorBase* actor = m_data->m_actor;
    switch (m_state)
    {
    case State_Inactive:
        break;
    case State_AwaitSlide:
        if (!TriggerFired(m_startSlide))
            break;
        m_state = State_Sliding;
        [[fallthrough]];
    case State_Sliding:
        if (!TriggerFired(m_stopSlide))
        {
            if (spSceneNode* node = actor->GetNode())
            {
                // Moves by speed times dt, so 3 units a second at a step of 0.02 gives 0.06; the
                // height map helper then corrects the new position.
                node->SetPosition(LocalTranslation(node) + GetNormalisedReactionDirection() * (m_data->m_slideSpeed * dt));
                if (ovSceneNodeHeightMapHelper* helper = actor->GetHeightMapHelper())
                    helper->NormaliseToGround();
            }
            break;
        }
        m_state = State_AwaitEnd;
        [[fallthrough]];
    case State_AwaitEnd:
        if (!m_controller->FinishesWithinTime(dt))
            break;
        if (m_data->m_shakeBeforeBurst)
        {
            m_tremor->DoReverseDampedMotion(m_data->m_shakeAmplitude, m_data->m_shakeDamping, m_data->m_shakePeriod,
                                            m_data->m_shakeDuration, m_data->m_shakePeriodChange);
            shRandom* random = shRandom::GetInstance();
            const mlVector3D v = random != nullptr ? random->GetTableVector() : mlVector3DZero;
            // Half a random vector plus half of straight up, so the shake leans upwards: (1, 0, 0)
            // gives (0.5, 0, 0.5) before normalising.
            mlVector3D axis = v * 0.5f + mlVector3D(0.0f, 0.0f, 1.0f) * 0.5f;
            // A table vector pointing straight down leaves no axis: shake upwards.
            if (!axis.NormaliseSafe())
                axis = mlVector3D(0.0f, 0.0f, 1.0f);
            m_shakeAxis = axis;
            m_shakeTimeLeft = m_data->m_shakeDuration;
            m_state = State_Shaking;
            break;
        }
        BurstAtEnd();
        m_state = State_Bursting;
        break;
    case State_Shaking:
        m_shakeTimeLeft -= dt;
        if (m_shakeTimeLeft > 0.0f)
            break;
        BurstAtEnd();
        m_state = State_Bursting;
        [[fallthrough]];
    case State_Bursting:
        // A delay longer than the animation leaves the body lying here until DoExplosionUpdate
        // bursts it.
        if (!m_burstDone)
            break;
        // Asked again each step until the sequence reports that it is done.
        if (m_burst != nullptr && !m_burst->Release(false))
            break;
        // Cleared before SnapStop, which would otherwise release the finished sequence a second
        // time.
        m_burst = nullptr;
        SnapStop();
        break;
    default:
        KSW_FATAL("[ovDeathDelayGoop::Update] - m_state has entered an unknown state.");
    }

    // Runs outside the states, so the second sound can still come after the body has burst.
    if (m_secondSoundPending)
    {
        m_secondSoundTimer -= dt;
        if (m_secondSoundTimer <= 0.0f)
        {
            ovCommandSound::PlayOneShot(m_data->m_secondSound, actor->GetPosition());
            m_secondSoundPending = false;
        }
    }
}

// Also the normal end of the death. The node keeps the place and yaw it has reached; only the
// animation is rewound.
void ovDeathDelayedGoop::SnapStop()
{
    m_state = State_Inactive;
    m_rotationState = 0;
    m_controller->SetTime(0.0f);
    m_controller->SetPlaying(false);
    m_tremor->Stop();
    if (m_burst != nullptr)
    {
        m_burst->Release(true);
        m_burst = nullptr;
    }
}
