/*
 * Poses the walk, run, strafe and skip cycles by distance covered instead of by time. _Update
 * advances a phase from the body's speed, picks a slot and play direction from the movement state,
 * turns the legs towards the direction of travel and sets every current slot to that phase.
 * Footsteps come last because they compare the new phase with the toe marks. The phase rate is
 * eased late in one step and first used by the next.
 */
#include "game/player/controls/OV_PlayerAnimationMoveControl.h"

#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/player/OV_PlayerAnimationHandler.h"
#include "game/player/controls/OV_AnimationController.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationProcedural.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/KSW_Trace.h"
#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"

#include <cmath>

namespace
{

constexpr float WALK_TRAVERSE_SCALAR = 1.0f;
constexpr float WALK_ANIM_SCALAR = 0.65f;
constexpr float RUN_TRAVERSE_SCALAR = 1.0f;
constexpr float RUN_ANIM_SCALAR = 0.75f;
constexpr float SKIP_TRAVERSE_SCALAR = 1.0f;
constexpr float SKIP_ANIM_SCALAR = 0.7f;
constexpr float WALK_SPEED = 2.12f * WALK_TRAVERSE_SCALAR;
constexpr float RUN_SPEED = 4.62f * RUN_TRAVERSE_SCALAR;
constexpr float SKIP_SPEED = 2.14f * SKIP_TRAVERSE_SCALAR;
// The rates are cycles per second at the slot's reference speed: a run gives 0.75 / 0.8 = 0.9375,
// a walk about 0.609 and a skip 1.3125.
constexpr float c_runRate = RUN_ANIM_SCALAR / 0.8f;
constexpr float c_walkRate = WALK_ANIM_SCALAR / (16.0f / 15.0f);
constexpr float c_skipRate = SKIP_ANIM_SCALAR / (8.0f / 15.0f);

enum Hook
{
    Hook_Run,
    Hook_Walk,
    Hook_Skip,
};

struct SlotInfo
{
    const char* plain;
    const char* pistol;
    float referenceSpeed;
    float rate;
    // Used in place of rate during a cut scene. It leaves out the ANIM_SCALAR factor, so a run has
    // 1.25 instead of 0.9375.
    float cutSceneRate;
    // The toe values are phases. In a run the right foot steps once the phase passes about 0.29
    // and the left once it passes about 0.79.
    float leftToe;
    float rightToe;
    Hook hook;
};

// The pistol set has no 45-degree walk: its slot plays whatever the model names "NULL".
const SlotInfo c_slots[ovPlayerAnimationMoveControl::Slot_Count] = {
    {"Run", "PRun", RUN_SPEED, c_runRate, 1.0f / 0.8f, 19.0f / 24.0f, 7.0f / 24.0f, Hook_Run},
    {"Walk", "PWalk", WALK_SPEED, c_walkRate, 1.0f / (16.0f / 15.0f), 23.0f / 32.0f, 7.0f / 32.0f, Hook_Walk},
    {"Run45", "PRun45", RUN_SPEED, c_runRate, 1.0f / 0.8f, 19.0f / 24.0f, 7.0f / 24.0f, Hook_Run},
    {"Walk45", "NULL", WALK_SPEED, c_walkRate, 1.0f / (16.0f / 15.0f), 23.0f / 32.0f, 7.0f / 32.0f, Hook_Walk},
    {"SideWalkF", "PSideWalkF", WALK_SPEED, c_walkRate, 1.0f / (16.0f / 15.0f), 23.0f / 32.0f, 7.0f / 32.0f,
     Hook_Walk},
    {"SideSkipL", "PSideSkipL", SKIP_SPEED, c_skipRate, 1.0f / (8.0f / 15.0f), 0.5f, 13.0f / 16.0f, Hook_Skip},
};

const char* const c_proceduralNames[3] = {"FULCRUM", "VECTORCXN", "KNEECXN"};

ovAnimationController* Wrap(bkAnimationActor* actor, const char* name)
{
    return new ovAnimationController(actor != nullptr ? actor->GetController(kswString(name)) : nullptr);
}

// The angle moved by whole turns into [-pi, pi]; the turns taken off.
float WholeTurns(float angle)
{
    // For 3.5 this is floor(6.64 / 6.28) = 1 turn, about 6.283; taking it off leaves about -2.783.
    return std::floor((angle + c_mlPi) / (2.0f * c_mlPi)) * 2.0f * c_mlPi;
}

} // namespace

ovPlayerAnimationMoveControl::ovPlayerAnimationMoveControl(const InitData& data)
    : ovPlayerAnimationControl(data), m_handler(data.m_handler)
{
    for (int i = 0; i < Slot_Count; ++i)
    {
        m_plainSet[i] = Wrap(m_actor, c_slots[i].plain);
        m_pistolSet[i] = Wrap(m_actor, c_slots[i].pistol);
        m_current[i] = m_pistolSet[i];
    }
    if (m_actor != nullptr)
    {
        bkAnimationControllerProcedural* controllers[3] = {};
        // The array starts as null, so a controller that is not filled in stays null, and _Update
        // tests each one before use. The sources are owned here and deleted in the destructor.
        AddProceduralNodes(m_actor, c_proceduralNames, 3, m_procedurals, controllers);
        m_fulcrum = controllers[0];
        m_vector = controllers[1];
        m_knee = controllers[2];
        m_pistolArmWalk = m_actor->GetController(kswString("PArmWalk"));
        m_armWalk = m_actor->GetController(kswString("ArmWalk"));
        m_leftToe = m_actor->FindNode("LToe");
        m_rightToe = m_actor->FindNode("RToe");
    }
    // The phase poses the cycles: they never run at their own pace.
    for (ovAnimationController* slot : m_current)
        if (slot->GetController() != nullptr)
            slot->GetController()->SetPlaybackSpeed(0.0f);
    for (bkAnimationController* arm : {m_pistolArmWalk, m_armWalk})
        if (arm != nullptr)
            arm->SetPlaybackSpeed(0.0f);
    SetWeight(1.0f);
}

ovPlayerAnimationMoveControl::~ovPlayerAnimationMoveControl()
{
    for (int i = 0; i < Slot_Count; ++i)
    {
        delete m_plainSet[i];
        delete m_pistolSet[i];
    }
    for (bkAnimationProcedural* source : m_procedurals)
        delete source;
}

void ovPlayerAnimationMoveControl::SetGun(int32_t gun)
{
    SwapSlots(m_current, gun == c_pistolGun ? m_pistolSet : m_plainSet, Slot_Count);
}

void ovPlayerAnimationMoveControl::TransitionToAnim(int32_t index, bool snap)
{
    ovAnimationController* next = index >= 0 && index < Slot_Count ? m_current[index] : nullptr;
    m_weightTraced = false;
    ovAnimationController* old =
        m_currentAnimation >= 0 && m_currentAnimation < Slot_Count ? m_current[m_currentAnimation] : nullptr;
    if (snap)
    {
        if (next != nullptr)
        {
            next->SetPlaying(true);
            next->SetWeight(1.0f);
        }
        if (old != nullptr)
        {
            old->SetPlaying(false);
            old->SetWeight(0.0f);
        }
        return;
    }
    SetTransitionTime(1.0f / 3.0f);
    if (next != nullptr)
        next->StartTween(bkAnimationTweenType::linear, 1.0f, GetTransitionTime());
    if (old != nullptr)
    {
        old->StartTween(bkAnimationTweenType::linear, 0.0f, GetTransitionTime());
    }
    else if (next != nullptr)
    {
        // Coming from no animation, the cycle starts at its beginning. m_phase has to be reset as
        // well, because _Update sets every slot's time from it straight afterwards. With an old
        // slot the phase is kept, so the stride carries over.
        if (next->GetController() != nullptr)
            next->GetController()->SetTime(0.0f);
        m_phase = 0.0f;
    }
}

void ovPlayerAnimationMoveControl::_Update(UpdateData& data)
{
    // 1. The phase follows the distance covered; a speed that is not finite leaves it.
    const float speed = data.m_bodyVelocity.Magnitude();
    const float advanced = m_phase + data.m_dt * m_phaseRate * speed;
    if (std::isfinite(advanced))
    {
        // floor serves both directions. Going backwards from 0.1 by 0.15 gives -0.05 and a floor
        // of -1, so the phase becomes 0.95 and one cycle is counted.
        const float turns = std::floor(advanced);
        if (turns != 0.0f)
        {
            // Capped before the cast, since converting a float beyond the range of int32_t is
            // undefined.
            m_cycleCount += static_cast<int32_t>(std::fabs(turns) < 1e6f ? std::fabs(turns) : 1e6f);
            m_leftFootDown = false;
            m_rightFootDown = false;
        }
        m_phase = advanced - turns;
        // Rounding can reach the upper end: -1e-9 with its turn of -1 taken off becomes 1.0f,
        // which has to go to 0 to keep the phase below 1.
        if (!(m_phase >= 0.0f && m_phase < 1.0f))
            m_phase = 0.0f;
    }

    // 2. and 3. The animation, its direction and the legs' reference angle.
    const bool pistol = IsPistolSet();
    const bool snap = data.m_aiming && !m_wasAiming && data.m_shoot;
    const float heading = std::atan2(data.m_bodyVelocity.y, data.m_bodyVelocity.x);
    int32_t index = -1;
    float sign = 1.0f;
    float reference = 0.0f;
    switch (data.m_movementState)
    {
    case MovementState_Forwards:
        index = data.m_aiming && !pistol ? Slot_Walk45 : Slot_Walk;
        reference = heading;
        break;
    case MovementState_Backwards:
        index = data.m_aiming && !pistol ? Slot_Walk45 : Slot_Walk;
        sign = -1.0f;
        reference = heading - c_mlPi;
        break;
    case MovementState_Run:
        index = data.m_aiming ? Slot_Run45 : Slot_Run;
        reference = heading;
        break;
    case MovementState_SidewaysReversed:
        index = Slot_SideWalkF;
        sign = -1.0f;
        reference = heading - c_mlPi / 2.0f;
        break;
    case MovementState_StrafeRight:
        index = Slot_SideWalkF;
        // Travel along -Y has a heading of -pi / 2, which gives -2 pi here; the whole-turn step
        // below makes that 0, so the legs stay straight.
        reference = heading - 3.0f * c_mlPi / 2.0f;
        break;
    case MovementState_StrafeLeft:
        // The skip gives way to the side walk, played backwards, once two cycles are counted. The
        // state is rewritten for the controls that follow: the idle control's switch, for one, has
        // a case for StrafeRight but none for StrafeLeft.
        if (m_cycleCount < 2)
        {
            index = Slot_SideSkipL;
        }
        else
        {
            index = Slot_SideWalkF;
            sign = -1.0f;
            data.m_movementState = MovementState_StrafeRight;
        }
        reference = heading - c_mlPi / 2.0f;
        break;
    case MovementState_DodgeLeft:
    case MovementState_DodgeRight:
    case MovementState_DodgeBackwards:
    case MovementState_DodgeForwards:
        // A dodge leaves index at -1, so the refresh further down is skipped. Cleared here, aim
        // taken up after the roll counts as new and can snap.
        m_wasAiming = false;
        break;
    default:
        break;
    }

    // 4. The legs turn a share of the way towards the direction of travel, within the limit.
    const float limit = c_maxLegTwistDegrees * c_mlPi / 180.0f;
    if (std::isfinite(reference) && std::isfinite(m_legTwist))
    {
        // Brings the twist within half a turn of the reference, so the easing takes the short way.
        // With twist 0 and reference -6.1, the twist becomes -6.283; taking off the reference's
        // own turn then gives 0 and about 0.183.
        m_legTwist -= WholeTurns(m_legTwist - reference);
        const float turns = WholeTurns(reference);
        reference -= turns;
        m_legTwist -= turns;
        reference = mlClampT(reference, -limit, limit);
        m_legTwist = mlClampT(m_legTwist + c_legTwistFraction * (reference - m_legTwist), -limit, limit);
    }
    const mlQuaternion twist(mlAxis_Z, m_legTwist);
    if (m_knee != nullptr)
        m_knee->SetRotation(twist);
    if (m_vector != nullptr)
        m_vector->SetRotation(twist);

    // 5. and 6.
    if (index != m_currentAnimation)
    {
        // Entering the side walk keeps the count. Resetting it would drop a left strafe from 2 to
        // 0, and the next step would choose the skip again.
        if (index != Slot_SideWalkF)
            m_cycleCount = 0;
        TransitionToAnim(index, snap);
        m_currentAnimation = index;
    }
    if (index != -1)
    {
        m_wasAiming = data.m_aiming;
        const bool cutScene = ovCutSceneSystem::CutSceneActive();
        float rate = cutScene ? c_slots[index].cutSceneRate : c_slots[index].rate;
        float referenceSpeed = c_slots[index].referenceSpeed;
        // Wyck's side walk without the pistol takes the run's figures: 0.9375 / 4.62 is about
        // 0.203 cycles per unit of distance, against about 0.287 for the walk's.
        if (m_character == ovMetaGameCharacter_Wyck && index == Slot_SideWalkF && data.m_gun != c_pistolGun)
        {
            referenceSpeed = RUN_SPEED;
            rate = c_runRate;
        }
        const float target = sign * rate / referenceSpeed;
        // Easing takes a change between forward and backward play through zero instead of
        // reversing the cycle at once.
        m_phaseRate += c_rateEase * (target - m_phaseRate);
    }

    // 7. and 8. Every slot posed at the phase.
    if (m_fulcrum != nullptr)
        m_fulcrum->SetTranslation(mlVector3D(0.0f, 0.0f, 0.0f));
    for (ovAnimationController* slot : m_current)
    {
        slot->SetWeightScale(GetWeight());
        // The time is a share of each slot's own length, so cycles of different lengths stay at
        // the same point of the stride during a cross-fade.
        if (slot->GetController() != nullptr)
            slot->GetController()->SetTime(m_phase * slot->GetLength());
        slot->Update(data.m_dt);
    }
    // Traced once per transition, in the first step where the slot has weight; TransitionToAnim
    // arms it again.
    if (!m_weightTraced && index != -1 && m_current[index]->GetController() != nullptr &&
        m_current[index]->GetWeight() > 0.0f)
    {
        m_weightTraced = true;
        kswTraceOutput("ovPlayerAnimationMoveControl -- \"%s\" plays at weight %.3f, speed %.3f\n",
                       m_current[index]->GetController()->GetName().c_str(), m_current[index]->GetWeight(), speed);
    }

    // 9. The free arm swings while walking unaimed.
    bkAnimationController* walk = m_current[Slot_Walk]->GetController();
    bkAnimationController* swing = pistol ? m_pistolArmWalk : m_armWalk;
    bkAnimationController* still = pistol ? m_armWalk : m_pistolArmWalk;
    // Tests the walk's playback and not m_currentAnimation, so the arm can go on swinging at the
    // walk's falling weight while the walk fades out.
    if (walk != nullptr && walk->IsPlaying() && !data.m_aiming && swing != nullptr)
    {
        swing->SetPlaying(true);
        swing->SetTime(m_phase * swing->GetLength());
        swing->SetWeight(m_current[Slot_Walk]->GetWeight());
        if (still != nullptr)
            still->SetPlaying(false);
    }
    else
    {
        for (bkAnimationController* arm : {m_pistolArmWalk, m_armWalk})
            if (arm != nullptr)
                arm->SetPlaying(false);
    }

    // 10.
    UpdateFootSteps();
}

void ovPlayerAnimationMoveControl::UpdateFootSteps()
{
    if (m_currentAnimation < 0 || m_currentAnimation >= Slot_Count || m_handler == nullptr)
        return;
    const SlotInfo& slot = c_slots[m_currentAnimation];
    mlTransform step;
    bool stepped = false;
    // The flag stays set until the phase wraps and _Update clears it, so a foot steps at most once
    // per cycle.
    if (!m_leftFootDown && m_phase > slot.leftToe)
    {
        m_leftFootDown = true;
        if (m_leftToe != nullptr)
            spSceneUtil::BuildLocalToWorldTransform(step, m_leftToe);
        stepped = true;
    }
    if (!m_rightFootDown && m_phase > slot.rightToe)
    {
        m_rightFootDown = true;
        if (m_rightToe != nullptr)
            spSceneUtil::BuildLocalToWorldTransform(step, m_rightToe);
        stepped = true;
    }
    if (!stepped)
        return;
    const mlVector3D position = step.GetTranslation();
    const mlQuaternion rotation = step.GetRotation();
    // The hook is that of the current slot, so during a cross-fade the new animation decides the
    // kind of step.
    switch (slot.hook)
    {
    case Hook_Run:
        m_handler->RunFootstepHook(position, rotation);
        break;
    case Hook_Walk:
        m_handler->WalkFootstepHook(position, rotation);
        break;
    case Hook_Skip:
        m_handler->SkipFootstepHook(position, rotation);
        break;
    }
}
