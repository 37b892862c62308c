/*
 * Runs a creature's idles as a state machine advanced by Update: a random pause, a transition if
 * the chosen idle belongs to the other posture, the idle itself, and the transition back. StartN
 * lays out the route in m_state, m_afterIdle and m_afterTransition; Update follows it, and Stop
 * shortens it. ovIdleAnimController plays a single idle and shows through IsActive when it is
 * over. The idle controllers are owned through m_idles, while the lists for the idle types only
 * point to them.
 */
#include "game/actors/commands/OV_IdleAnims.h"

#include "game/actors/commands/OV_CommandSound.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "shell/SH_Random.h"

#include "support/KSW_Fatal.h"

namespace
{

// Transitions play this much faster than the idles.
constexpr float c_transitionSpeed = 1.75f;
constexpr float c_fadeOutTime = 0.1f;

// An empty name counts as no name, just like null.
bool Named(const kswString* name)
{
    return name != nullptr && !name->empty();
}

bkAnimationController* FindNamed(bkAnimationActor* actor, const kswString* name)
{
    return actor != nullptr && Named(name) ? actor->GetController(*name) : nullptr;
}

// The position is relative to the parent node; without a node or a transform it is the origin.
mlVector3D NodeTranslation(const spSceneNode* node)
{
    const mlTransform* transform = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
    return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

} // namespace

// ---- ovIdleDummy ----

bool ovIdleDummy::Start(ActorIdleType)
{
    m_elapsed = 0.0f;
    m_mode = &ovIdleDummy::IdleMode;
    return true;
}

void ovIdleDummy::IdleMode(float dt)
{
    m_elapsed += dt;
    // The test is strict: even with a duration of 0 the idle lasts until the first update with a
    // positive dt.
    if (m_elapsed > m_data->m_duration)
        m_mode = &ovIdleDummy::NullMode;
}

// ---- ovIdleAnimController ----

ovIdleAnimController::ovIdleAnimController(const ovIdleAnimStaticData* data, bkAnimationActor* actor,
                                           int32_t setIndex)
    : m_data(data), m_setIndex(setIndex), m_actor(actor)
{
    if (data == nullptr)
        KSW_FATAL("[ovIdleAnimController::ovIdleAnimController] No static data on construction\n");
    // Only a missing name together with no sound is fatal. A name whose lookup gives null is
    // accepted, and m_controller then stays null.
    if (Named(data->m_controllerName))
        m_controller = FindNamed(actor, data->m_controllerName);
    else if (data->m_sound == ovSoundList::None)
        KSW_FATAL("[ovIdleAnimController::ovIdleAnimController] Cannot have both controller and sound "
                  "unspecified!\n");
}

void ovIdleAnimController::Start(float speed)
{
    if (IsActive())
        return;
    if (m_controller != nullptr)
    {
        m_controller->SetTime(0.0f);
        // A fade by Stop takes the weight down to 0, so it has to be set back to full here.
        m_controller->SetWeight(1.0f);
        m_controller->SetPlaybackSpeed(speed);
        m_controller->SetPlayReverse(false);
        m_controller->SetPlaying(true);
    }
    m_sound = ovCommandSound::PlayOneShot(static_cast<ovSoundList::soundIDlist>(m_data->m_sound),
                                          NodeTranslation(m_actor));
    m_state = State_Playing;
}

void ovIdleAnimController::Update(float)
{
    if (m_sound != 0 && !ovCommandSound::IsOneShotPlaying(m_sound))
        m_sound = 0;
    switch (m_state)
    {
    case State_Playing:
        // Both parts must be over: a 1-second animation with a 3-second sound keeps the idle
        // active for 3 seconds. A missing controller counts as finished.
        if ((m_controller == nullptr || !m_controller->IsPlaying()) && m_sound == 0)
            SnapStop();
        break;
    case State_FadingOut:
        // Only the animation is waited for here; a sound that is still playing does not prolong
        // the fade.
        if (m_controller == nullptr || !m_controller->IsPlaying())
            m_state = State_Idle;
        break;
    case State_Idle:
        break;
    default:
        KSW_FATAL("[ovIdleAnimController::Update] Entered an unknown state.");
    }
}

void ovIdleAnimController::Stop()
{
    // Without an animation there is nothing to fade, so the idle ends at once.
    if (m_controller == nullptr)
    {
        m_state = State_Idle;
        return;
    }
    // The fade stops the animation when its weight reaches 0.
    m_controller->StartTween(bkAnimationTweenType::eased, 0.0f, c_fadeOutTime);
    m_state = State_FadingOut;
}

void ovIdleAnimController::SnapStop()
{
    if (m_controller != nullptr)
        m_controller->SetPlaying(false);
    ovCommandSound::StopOneShot(m_sound);
    m_sound = 0;
    m_state = State_Idle;
}

// ---- ovIdleAnims ----

ovIdleAnims::ovIdleAnims(ovIdleAnimsStaticData* data) : m_data(data)
{
    if (data == nullptr)
        KSW_FATAL("[ovIdleAnims::ovIdleAnims] no static data\n");
    if (data->m_alertCount <= 0 && data->m_relaxedCount <= 0)
        KSW_FATAL("[ovIdleAnims::ovIdleAnims] no anims\n");
    if (data->m_actor == nullptr)
        KSW_FATAL("[ovIdleAnims::ovIdleAnims] no actorBase\n");

    // One count may be negative if the other is positive; it is taken as 0 so that the sums and
    // offsets below hold.
    const int32_t alert = data->m_alertCount > 0 ? data->m_alertCount : 0;
    const int32_t relaxed = data->m_relaxedCount > 0 ? data->m_relaxedCount : 0;
    bkAnimationActor* actor = data->m_actor->GetActor();
    m_idleCount = alert + relaxed;
    m_idles = new ovIdleAnimController*[m_idleCount];
    for (int32_t i = 0; i < alert; ++i)
        m_idles[i] = new ovIdleAnimController(&data->m_alertIdles[i], actor, 0);
    for (int32_t i = 0; i < relaxed; ++i)
        m_idles[alert + i] = new ovIdleAnimController(&data->m_relaxedIdles[i], actor, 1);

    // With 2 alert and 3 relaxed idles, list 0 covers m_idles 0 to 1, list 1 covers 2 to 4, and
    // list 2 covers all five.
    const int32_t sizes[c_listCount] = {alert, relaxed, alert + relaxed};
    const int32_t firsts[c_listCount] = {0, alert, 0};
    for (int list = 0; list < c_listCount; ++list)
    {
        m_listSizes[list] = sizes[list];
        // An empty list still gets one slot; it is not read, because StartN returns when the list
        // size is 0.
        m_lists[list] = new ovIdleAnimController*[sizes[list] > 0 ? sizes[list] : 1];
        for (int32_t i = 0; i < sizes[list]; ++i)
            m_lists[list][i] = m_idles[firsts[list] + i];
    }
    m_heldPose = FindNamed(actor, data->m_heldPoseName);
    m_transition = FindNamed(actor, data->m_transitionName);
}

ovIdleAnims::~ovIdleAnims()
{
    // The idles point into the record's arrays, so they are deleted before the arrays, and the
    // record goes last because the arrays are reached through it.
    for (int32_t i = 0; i < m_idleCount; ++i)
        delete m_idles[i];
    delete[] m_idles;
    for (ovIdleAnimController** list : m_lists)
        delete[] list;
    delete[] m_data->m_alertIdles;
    delete[] m_data->m_relaxedIdles;
    delete m_data;
}

float ovIdleAnims::IdleSpeed() const
{
    return m_data->m_speedFactor * m_data->m_actor->GetGlobalSpeedScale();
}

bool ovIdleAnims::Start(ActorIdleType type)
{
    if (type < ActorIdle_Alert || type > ActorIdle_MatchAlertness)
        return false;
    // Types 0 to 2 are list indices themselves. Type 3 is turned into 0 for an alert owner and 1
    // for a relaxed one.
    const int list = type == ActorIdle_MatchAlertness ? (m_data->m_actor->IsAlert() ? 0 : 1) : type;
    const int32_t size = m_listSizes[list];
    if (size == 0)
        return true;
    // The draw lies between 0 and size - 1, the range that StartN demands.
    const int index = static_cast<int>(shRandom::GetInstance()->GetIntegerBelow(static_cast<uint32_t>(size)));
    return StartN(index, type);
}

bool ovIdleAnims::StartN(int index, ActorIdleType type)
{
    if (IsActive() || type < ActorIdle_Alert || type > ActorIdle_MatchAlertness)
        return false;
    const bool alert = m_data->m_actor->IsAlert();
    const int list = type == ActorIdle_MatchAlertness ? (alert ? 0 : 1) : type;
    const int32_t size = m_listSizes[list];
    if (size == 0)
        return false;
    if (index < 0 || index >= size)
        KSW_FATAL("[ovIdleAnims::StartN] animNumber is out of range.\n");

    m_current = m_lists[list][index];
    m_idlePlayed = false;
    const int32_t posture = alert ? 0 : 1;
    // A body already in the idle's posture needs no transition and goes back to waiting after the
    // idle.
    if (m_current->GetSetIndex() == posture)
    {
        m_state = State_StartIdle;
        m_afterIdle = State_ChooseWait;
    }
    else if (m_current->GetSetIndex() == 0)
    {
        // Relaxed body, alert idle: up into the alert posture and back down after.
        m_state = State_StartTransitionBackwards;
        m_afterIdle = State_StartTransitionForwards;
    }
    else
    {
        m_state = State_StartTransitionForwards;
        m_afterIdle = State_StartTransitionBackwards;
    }
    // For a relaxed body and an alert idle the route is backwards transition, idle, forwards
    // transition, pause. This field covers the first transition; Update points it at the pause
    // once the idle has ended.
    m_afterTransition = State_StartIdle;
    return true;
}

void ovIdleAnims::Stop()
{
    if (!IsActive())
        return;
    if (m_idlePlayed)
        return; // the return transition runs to its end
    switch (m_state)
    {
    // The transition has not begun to play, so the whole request can be dropped without a way
    // back.
    case State_StartTransitionBackwards:
    case State_StartTransitionForwards:
        SnapStop();
        break;
    case State_TransitionBackwards:
    case State_TransitionForwards:
        // The body is between postures: the running transition finishes and then leads to the way
        // back instead of to the idle.
        m_afterTransition = m_afterIdle;
        break;
    case State_StartIdle:
        // The idle was never started, so the next Update finds it inactive and moves on to
        // m_afterIdle.
        m_state = State_Idle;
        break;
    case State_Idle:
        m_current->Stop();
        break;
    default:
        break;
    }
}

bool ovIdleAnims::TransitionDone(float dt)
{
    // The question looks ahead by dt, so the next state is set in the update in which the
    // transition would run out.
    if (m_transition != nullptr && !m_transition->FinishesWithinTime(dt))
        return false;
    if (m_transition != nullptr)
        m_transition->SetPlaying(false);
    return true;
}

void ovIdleAnims::EndTransition()
{
    m_state = m_afterTransition;
    // A transition that leads into the other (the idle skipped by Stop) is the way back: after it
    // the command waits again.
    if (m_state == State_StartTransitionBackwards || m_state == State_StartTransitionForwards)
        m_afterTransition = State_ChooseWait;
}

void ovIdleAnims::Update(float dt)
{
    ovActorBase* owner = m_data->m_actor;
    switch (m_state)
    {
    case State_ChooseWait:
        m_waitTime = shRandom::GetInstance()->GetFloat(m_data->m_minTimeToNextIdle, m_data->m_maxTimeToNextIdle);
        m_waitCountdown = m_waitTime;
        m_state = State_Wait;
        [[fallthrough]];
    case State_Wait:
        // Another active command restarts the full pause: a wait of 1.2 seconds that is down to
        // 0.3 goes back to 1.2. The pause must therefore pass without interruption.
        if (owner->IsAnyCommandActive())
            m_waitCountdown = m_waitTime;
        else
        {
            m_waitCountdown -= dt;
            // Start only sets the state, so the transition or idle begins with the next Update.
            // For an empty set nothing changes, and the next free update tries again.
            if (m_waitCountdown <= 0.0f)
                Start(ActorIdle_MatchAlertness);
        }
        break;

    case State_StartTransitionBackwards:
        if (m_transition != nullptr)
        {
            m_transition->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
            // With a speed factor of 1 and a global scale of 2 the transition runs at speed 3.5.
            m_transition->SetPlaybackSpeed(c_transitionSpeed * IdleSpeed());
            m_transition->SetWeight(1.0f);
            m_transition->SetPlayReverse(true);
            // Reverse playback has to begin at the last frame. Played this way, the animation
            // takes a relaxed body into the alert posture.
            m_transition->SetTime(m_transition->GetLength());
            m_transition->SetPlaying(true);
        }
        if (m_heldPose != nullptr)
            m_heldPose->SetPlaying(false);
        m_state = State_TransitionBackwards;
        [[fallthrough]];
    case State_TransitionBackwards:
        if (TransitionDone(dt))
            EndTransition();
        break;

    case State_StartTransitionForwards:
        if (m_transition != nullptr)
        {
            m_transition->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
            m_transition->SetPlaybackSpeed(c_transitionSpeed * IdleSpeed());
            m_transition->SetWeight(1.0f);
            m_transition->SetPlayReverse(false);
            m_transition->SetTime(0.0f);
            m_transition->SetPlaying(true);
        }
        m_state = State_TransitionForwards;
        [[fallthrough]];
    case State_TransitionForwards:
        if (TransitionDone(dt))
        {
            EndTransition();
            if (m_heldPose != nullptr)
            {
                // The forwards transition ends in the relaxed posture, which is held by a pose
                // that is playing but paused.
                m_heldPose->SetPlaying(true);
                m_heldPose->SetPaused(true);
            }
        }
        break;

    case State_StartIdle:
        m_current->Start(IdleSpeed());
        m_state = State_Idle;
        [[fallthrough]];
    case State_Idle:
        m_current->Update(dt);
        if (!m_current->IsActive())
        {
            // From here on Stop leaves the return transition alone.
            m_idlePlayed = true;
            m_state = m_afterIdle;
            m_afterTransition = State_ChooseWait;
        }
        break;

    default:
        KSW_FATAL("[ovIdleAnims::Update] - Entered an invalid state\n");
    }
}

void ovIdleAnims::SnapStop()
{
    for (int32_t i = 0; i < m_idleCount; ++i)
        m_idles[i]->SnapStop();
    if (m_transition != nullptr)
        m_transition->SetPlaying(false);
    if (m_heldPose != nullptr)
    {
        // A forwards transition planned after the idle means that the body was relaxed before it,
        // so the frozen relaxed pose is brought back.
        m_heldPose->SetPlaying(m_afterIdle == State_StartTransitionForwards);
        m_heldPose->SetPaused(true);
    }
    m_current = nullptr;
    m_state = State_ChooseWait;
    m_afterIdle = State_None;
    m_afterTransition = State_None;
}
