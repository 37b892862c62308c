/*
 * Chooses and blends the resting, weapon-raised and dodge animations from the movement state and
 * aim of each step. The idle control maps these to one slot and cross-fades or snaps when the slot
 * changes. The dodge control latches a requested roll, overrides the shared step data until the
 * fade-out begins and moves the body until the roll is nearly over. That override reaches only
 * controls updated after it, so the order of updates matters.
 */
#include "game/player/controls/OV_PlayerAnimationIdleControl.h"

#include "game/player/controls/OV_AnimationController.h"

#include "animation/BK_AnimationActor.h"
#include "support/ML_Transform.h"

namespace
{

const char* const c_idlePlain[ovPlayerAnimationIdleControl::Slot_Count] = {"Breath", "TakeAim", "ReadyBreathe"};
const char* const c_idlePistol[ovPlayerAnimationIdleControl::Slot_Count] = {"PNeutralBreath", "PTakeAim",
                                                                            "PReadyBreath"};
const char* const c_dodgePlain[ovPlayerAnimationDodgeControl::Slot_Count] = {"EvasionForward", "EvasionLeft",
                                                                             "EvasionRight", "EvasionBack"};
const char* const c_dodgePistol[ovPlayerAnimationDodgeControl::Slot_Count] = {"PEvasionForward", "PEvasionLeft",
                                                                              "PEvasionRight", "PEvasionBack"};

// The caller owns the wrapper. One is returned even without an actor or controller, so slots need
// no null test and only GetController() has to be checked.
ovAnimationController* Wrap(bkAnimationActor* actor, const char* name)
{
    return new ovAnimationController(actor != nullptr ? actor->GetController(kswString(name)) : nullptr);
}

void SetTime(ovAnimationController& slot, float time)
{
    if (bkAnimationController* controller = slot.GetController())
        controller->SetTime(time);
}

} // namespace

ovPlayerAnimationIdleControl::ovPlayerAnimationIdleControl(const InitData& data) : ovPlayerAnimationControl(data)
{
    for (int i = 0; i < Slot_Count; ++i)
    {
        m_plainSet[i] = Wrap(m_actor, c_idlePlain[i]);
        m_pistolSet[i] = Wrap(m_actor, c_idlePistol[i]);
        m_current[i] = m_pistolSet[i];
    }
    if (bkAnimationController* breath = m_current[Slot_Breath]->GetController())
    {
        breath->SetPlaybackType(bkAnimationPlaybackType::loop);
        breath->SetPriority(0.4f);
    }
    if (bkAnimationController* aim = m_current[Slot_TakeAim]->GetController())
    {
        aim->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
        aim->SetPriority(0.4f);
    }
    if (bkAnimationController* ready = m_current[Slot_ReadyBreathe]->GetController())
        ready->SetPlaybackType(bkAnimationPlaybackType::loop);
    m_current[Slot_Breath]->SetWeight(1.0f);
    SetWeight(1.0f);
}

ovPlayerAnimationIdleControl::~ovPlayerAnimationIdleControl()
{
    for (int i = 0; i < Slot_Count; ++i)
    {
        delete m_plainSet[i];
        delete m_pistolSet[i];
    }
}

void ovPlayerAnimationIdleControl::SetGun(int32_t gun)
{
    SwapSlots(m_current, gun == c_pistolGun ? m_pistolSet : m_plainSet, Slot_Count);
}

// Must run before m_currentAnimation changes, since the slot to fade out is read from it. Either
// side may be -1: coming from -1 only brings a slot in, going to -1 only takes one out.
void ovPlayerAnimationIdleControl::TransitionToAnim(int32_t index, bool snap, bool aiming)
{
    ovAnimationController& takeAim = *m_current[Slot_TakeAim];
    if (index >= 0 && index < Slot_Count)
    {
        ovAnimationController& next = *m_current[index];
        if (snap)
        {
            // A shot does not wait for the raise: the pose jumps to its end, with the weapon
            // already up.
            if (aiming)
                SetTime(takeAim, takeAim.GetLength());
            next.SetPlaying(true);
            next.SetWeight(1.0f);
        }
        else
        {
            // Applied whichever slot comes next. From aim to breath the last step aimed, so the
            // raised pose is put at its end and fades from there; when aim begins, it goes to 0
            // and plays the raise.
            SetTime(takeAim, GetPreviousData().m_aiming ? takeAim.GetLength() : 0.0f);
            SetTransitionTime(1.0f / 3.0f);
            next.StartTween(bkAnimationTweenType::linear, 1.0f, GetTransitionTime());
        }
    }
    if (m_currentAnimation >= 0 && m_currentAnimation < Slot_Count)
    {
        ovAnimationController& old = *m_current[m_currentAnimation];
        if (snap)
        {
            old.SetPlaying(false);
            old.SetWeight(0.0f);
        }
        else
        {
            SetTransitionTime(1.0f / 3.0f);
            old.StartTween(bkAnimationTweenType::linear, 0.0f, GetTransitionTime());
        }
    }
}

void ovPlayerAnimationIdleControl::_Update(UpdateData& data)
{
    // -1 plays nothing. Standing gives the breath or the raised weapon, the four moving states
    // below only the raised weapon while aiming, and other states, running included, stay at -1.
    int32_t index = -1;
    switch (data.m_movementState)
    {
    case MovementState_Standing:
        index = data.m_aiming ? Slot_TakeAim : Slot_Breath;
        break;
    case MovementState_Forwards:
    case MovementState_Backwards:
    case MovementState_SidewaysReversed:
    case MovementState_StrafeRight:
        index = data.m_aiming ? Slot_TakeAim : -1;
        break;
    default:
        break;
    }
    // True only in the step where aim begins together with a shot; aim that begins without one is
    // cross-faded.
    const bool snap = data.m_aiming && !GetPreviousData().m_aiming && data.m_shoot;
    if (index != m_currentAnimation)
    {
        TransitionToAnim(index, snap, data.m_aiming);
        m_currentAnimation = index;
    }
    // The breathing layer rides on the raised weapon.
    ovAnimationController& takeAim = *m_current[Slot_TakeAim];
    ovAnimationController& ready = *m_current[Slot_ReadyBreathe];
    const bool raised = takeAim.GetController() != nullptr && takeAim.GetController()->IsPlaying();
    ready.SetPlaying(raised);
    // Copying the weight each step lets the breathing fade with the raised pose without a tween of
    // its own.
    if (raised)
        ready.SetWeight(takeAim.GetWeight() * c_idleWeightWeight);
    for (ovAnimationController* slot : m_current)
    {
        slot->SetWeightScale(GetWeight());
        slot->Update(data.m_dt);
    }
}

ovPlayerAnimationDodgeControl::ovPlayerAnimationDodgeControl(const InitData& data) : ovPlayerAnimationControl(data)
{
    for (int i = 0; i < Slot_Count; ++i)
    {
        m_plainSet[i] = Wrap(m_actor, c_dodgePlain[i]);
        m_pistolSet[i] = Wrap(m_actor, c_dodgePistol[i]);
        m_current[i] = m_pistolSet[i];
    }
    for (int i = Slot_Left; i < Slot_Count; ++i)
        if (bkAnimationController* roll = m_current[i]->GetController())
            roll->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    SetWeight(1.0f);
}

ovPlayerAnimationDodgeControl::~ovPlayerAnimationDodgeControl()
{
    for (int i = 0; i < Slot_Count; ++i)
    {
        delete m_plainSet[i];
        delete m_pistolSet[i];
    }
}

void ovPlayerAnimationDodgeControl::SetGun(int32_t gun)
{
    SwapSlots(m_current, gun == c_pistolGun ? m_pistolSet : m_plainSet, Slot_Count);
}

int32_t ovPlayerAnimationDodgeControl::SlotOfState(int32_t state)
{
    switch (state)
    {
    case MovementState_DodgeForwards:
        return Slot_Forward;
    case MovementState_DodgeLeft:
        return Slot_Left;
    case MovementState_DodgeRight:
        return Slot_Right;
    case MovementState_DodgeBackwards:
        return Slot_Back;
    default:
        return -1;
    }
}

// A roll is first active, then active and ending, then neither. m_dodgeState names the roll only
// in the first stage, so the fade-out starts once. Requests made while m_active is set are
// ignored.
void ovPlayerAnimationDodgeControl::_Update(UpdateData& data)
{
    // 1. A new roll; one whose animation the model lacks ends at once without moving the body.
    bool started = false;
    const int32_t requested = SlotOfState(data.m_movementState);
    if (requested >= 0 && !m_active && m_current[requested]->GetController() != nullptr)
    {
        m_active = true;
        m_ending = false;
        m_dodgeState = data.m_movementState;
        m_dodgeSlot = requested;
        started = true;
    }
    // 2. and 3.
    data.m_dodging = m_active;
    // Once the roll is ending, the incoming movement state and aim pass through again, so later
    // controls can bring in their animation while the roll fades out.
    if (m_active && !m_ending)
    {
        data.m_movementState = m_dodgeState;
        data.m_aiming = false;
    }
    // 4.
    ovAnimationController& roll = *m_current[m_dodgeSlot];
    if (m_dodgeState != MovementState_None)
    {
        if (started)
        {
            SetTransitionTime(c_startTransition);
            SetTime(roll, 0.0f);
            roll.StartTween(bkAnimationTweenType::eased, 1.0f, GetTransitionTime());
        }
        else
        {
            // A backward roll gets no fade; the others start to fade with 0.5 s left. At a step of
            // 0.02 s, that is when the roll would finish within 0.52 s.
            SetTransitionTime(m_dodgeState == MovementState_DodgeBackwards ? 0.0f : c_endTransition);
            const bkAnimationController* controller = roll.GetController();
            // A gun change in mid-roll can bring in a set without this animation. The null tests
            // here and below then end the roll within one step, where it would otherwise stay
            // active.
            if (!m_ending && (controller == nullptr || controller->FinishesWithinTime(data.m_dt + GetTransitionTime())))
            {
                roll.StartTween(bkAnimationTweenType::linear, 0.0f, GetTransitionTime());
                m_ending = true;
                m_dodgeState = MovementState_None;
            }
        }
    }
    // 5. A roll of no length moves nothing.
    if (data.m_dodging)
    {
        const float length = roll.GetLength();
        if (m_actor != nullptr && length > 0.0f)
        {
            const mlTransform* transform = m_actor->GetLocalToParentTransform();
            const mlVector3D position =
                transform != nullptr ? transform->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
            // Each step covers dt / length of the distance: a roll of 1.1 s at dt 0.02 moves 0.02
            // * 5.5 / 1.1 = 0.1 times the direction.
            m_actor->SetPosition(position + data.m_dodgeDirection * (data.m_dt * c_rollMoveDistance / length));
        }
        const bkAnimationController* controller = roll.GetController();
        if (m_ending && (controller == nullptr || controller->FinishesWithinTime(data.m_dt + c_endMargin)))
        {
            // m_dodging keeps its value from the top of the step, so this step still counts as a
            // roll and a new one can start in the next.
            m_active = false;
            m_ending = false;
        }
    }
    // 6.
    for (ovAnimationController* slot : m_current)
    {
        slot->SetWeightScale(GetWeight());
        slot->Update(data.m_dt);
    }
}
