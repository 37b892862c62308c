/*
 * Turns the body, poses the upper body and bends chest, neck and head, once per update. _Update
 * takes a heading and a pitch from the aim or the movement, splits the difference to the heading
 * between the body yaw and the sweep poses, and writes the yaw into the actor's orientation. The
 * weights of the poses are copied from reference animations that other controls fade, so those
 * controls have to run earlier in the same update. While standing in a cut-scene, QuarterTurn
 * changes the yaw before the sweep is posed. TrackHead comes last because it needs the direction
 * the upper body finally faces.
 */
#include "game/player/controls/OV_PlayerAnimationTurnControl.h"

#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/player/controls/OV_AnimationController.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationProcedural.h"
#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

constexpr float c_degrees = c_mlPi / 180.0f;
constexpr float minPitchDegrees = -45.0f;
constexpr float maxPitchDegrees = 45.0f;
// This and the next two speeds, like interpAmt, are shares of the remaining difference taken per
// update, not per second. With 0.3 the pitch covers 30 percent of the way in one update and 51
// percent in two.
constexpr float upDownSpeed = 0.3f;
constexpr float leftRightSpeed = 0.4f;
constexpr float baseTurnFrac = 0.33f;
constexpr float interpAmt = 0.2f;
constexpr float headTrackTime = 1.0f;
constexpr float c_sweepLimit = 90.0f * c_degrees;
// The head's turn (positive to the body's left), by agent.
constexpr float c_headLimits[2][2] = {{-90.0f * c_degrees, 50.0f * c_degrees},
                                      {-70.0f * c_degrees, 70.0f * c_degrees}};
constexpr float c_trackDistanceSquared = 40.0f;
constexpr float c_trackNearSquared = 0.5f;
constexpr float c_trackHeight = 0.5f;

const char* const c_plainNames[ovPlayerAnimationTurnControl::Slot_Count] = {
    "RelaxedMidArc", "AimUpdown", "MidArc", "HighArc", "LowArc", "90Turn"};
const char* const c_pistolNames[ovPlayerAnimationTurnControl::Slot_Count] = {
    "PRelaxedMidArc", "PUpDown", "PMidArc", "PHighArc", "PLowArc", "P90Turn"};
const char* const c_plainReferenceNames[ovPlayerAnimationTurnControl::Reference_Count] = {"Breath", "TakeAim",
                                                                                          "Run45", "SideWalkF"};
const char* const c_pistolReferenceNames[ovPlayerAnimationTurnControl::Reference_Count] = {
    "PNeutralBreath", "PTakeAim", "PRun45", "PSideWalkF"};
const char* const c_proceduralNames[3] = {"Head", "Neck", "Chest"};

// The multiple of a whole turn that brings the angle into [-pi, pi].
float WholeTurns(float angle)
{
    // The result is meant to be subtracted. 200 degrees gives 360 and leaves -160; -200 gives -360
    // and leaves 160.
    return std::floor((angle + c_mlPi) / (2.0f * c_mlPi)) * 2.0f * c_mlPi;
}

bkAnimationController* Find(bkAnimationActor* actor, const char* name)
{
    return actor != nullptr ? actor->GetController(kswString(name)) : nullptr;
}

// A missing reference counts as weight 0, so the pose that follows it fades out instead of needing
// a test of its own.
float WeightOf(const bkAnimationController* controller)
{
    return controller != nullptr ? controller->GetWeight() : 0.0f;
}

bool Plays(const bkAnimationController* controller)
{
    return controller != nullptr && controller->IsPlaying();
}

// A pose animation held at the time.
void Pose(ovAnimationController& slot, float time)
{
    if (slot.GetController() != nullptr)
        slot.GetController()->SetTime(time);
}

float TimeOf(const ovAnimationController& slot)
{
    return slot.GetController() != nullptr ? slot.GetController()->GetTime() : 0.0f;
}

} // namespace

ovPlayerAnimationTurnControl::ovPlayerAnimationTurnControl(const InitData& data) : ovPlayerAnimationControl(data)
{
    for (int i = 0; i < Slot_Count; ++i)
    {
        // A wrapper is made even for an animation the model lacks. The entries are therefore
        // present and it is their controller that may be null, which is what Pose and TimeOf test.
        m_plainSet[i] = new ovAnimationController(Find(m_actor, c_plainNames[i]));
        m_pistolSet[i] = new ovAnimationController(Find(m_actor, c_pistolNames[i]));
        m_current[i] = m_pistolSet[i];
    }
    for (int i = 0; i < Reference_Count; ++i)
    {
        m_plainReferences[i] = Find(m_actor, c_plainReferenceNames[i]);
        m_pistolReferences[i] = Find(m_actor, c_pistolReferenceNames[i]);
        m_references[i] = m_pistolReferences[i];
    }
    if (m_actor != nullptr)
    {
        // The controllers are kept as plain pointers, null where the model has no such node. The
        // sources in m_procedurals belong to this control and are deleted in the destructor.
        bkAnimationControllerProcedural* controllers[3] = {};
        AddProceduralNodes(m_actor, c_proceduralNames, 3, m_procedurals, controllers);
        m_head = controllers[0];
        m_neck = controllers[1];
        m_chest = controllers[2];
    }
    SetWeight(1.0f);
    // These three serve as poses: the update sets their time to choose an angle, so they must not
    // run on by themselves.
    for (int slot : {Slot_MidArc, Slot_AimUpdown, Slot_RelaxedMidArc})
        if (bkAnimationController* controller = m_current[slot]->GetController())
        {
            controller->SetPlaybackType(bkAnimationPlaybackType::loop);
            controller->SetPlaybackSpeed(0.0f);
        }
    if (bkAnimationController* turn = m_current[Slot_90Turn]->GetController())
        turn->SetPlaybackType(bkAnimationPlaybackType::once);
    m_current[Slot_90Turn]->SetPlaying(false);
    m_current[Slot_90Turn]->SetWeight(1.0f);
}

ovPlayerAnimationTurnControl::~ovPlayerAnimationTurnControl()
{
    for (int i = 0; i < Slot_Count; ++i)
    {
        delete m_plainSet[i];
        delete m_pistolSet[i];
    }
    for (bkAnimationProcedural* source : m_procedurals)
        delete source;
}

void ovPlayerAnimationTurnControl::SetGun(int32_t gun)
{
    const bool pistol = gun == c_pistolGun;
    SwapSlots(m_current, pistol ? m_pistolSet : m_plainSet, Slot_Count);
    // The references change with the set; otherwise the poses would take their weights from
    // animations of the gun that was put away.
    for (int i = 0; i < Reference_Count; ++i)
        m_references[i] = pistol ? m_pistolReferences[i] : m_plainReferences[i];
}

// Both ends of the quarter turn get the new yaw, so a turn still playing interpolates between
// equal angles and cannot pull the body back to its old direction.
void ovPlayerAnimationTurnControl::SetYaw(float yaw)
{
    m_bodyYaw = yaw;
    m_turnStart = yaw;
    m_turnEnd = yaw;
}

void ovPlayerAnimationTurnControl::_Update(UpdateData& data)
{
    // 1. A backwards roll keeps yaw and poses.
    if (data.m_dodging && data.m_movementState == MovementState_DodgeBackwards)
        return;
    const UpdateData& previous = GetPreviousData();
    // A shot on the very first aiming update leaves no time to ease, so yaw and sweep jump to the
    // target.
    const bool snap = data.m_aiming && !previous.m_aiming && data.m_shoot;
    const bool standing = data.m_movementState == MovementState_Standing;

    // 3. and 4.
    if (data.m_cinemaActive != previous.m_cinemaActive)
    {
        // The fade begins on the update in which the flag changes. The control's own weight
        // carries it, and the loop near the end applies that weight to the slots.
        if (data.m_cinemaActive)
            TweenOut(c_fadeTime);
        else
            TweenIn(c_fadeTime);
    }
    ovAnimationController& relaxed = *m_current[Slot_RelaxedMidArc];
    ovAnimationController& midArc = *m_current[Slot_MidArc];
    ovAnimationController& upDown = *m_current[Slot_AimUpdown];
    ovAnimationController& high = *m_current[Slot_HighArc];
    ovAnimationController& low = *m_current[Slot_LowArc];
    // The weights are read anew on each update. That matters for the middle arc, whose weight is
    // lowered further down when the aim goes up or down; without a fresh value it would shrink
    // from update to update.
    relaxed.SetWeight(WeightOf(m_references[Reference_Breath]));
    midArc.SetWeight(WeightOf(m_references[Reference_TakeAim]));
    float moving = 0.0f;
    for (int reference : {Reference_Run45, Reference_SideWalkF})
        if (Plays(m_references[reference]))
            moving += m_references[reference]->GetWeight();
    upDown.SetWeight(moving);
    // Both arcs are stopped here, and the height step restarts the one that is needed.
    high.SetPlaying(false);
    low.SetPlaying(false);

    // 5. Straight ahead on stopping.
    if (standing && previous.m_movementState != MovementState_Standing)
        Pose(midArc, midArc.GetLength() / 2.0f);

    // 6. to 8.
    float heading;
    float pitchTarget = 0.0f;
    // Without a target, or in a dodge, a standing body keeps its yaw and a moving one faces its
    // direction of travel. The pitch then goes back to level.
    if (!data.m_hasTarget || data.m_dodging)
    {
        heading = standing ? m_bodyYaw : data.m_heading;
    }
    else
    {
        const mlVector3D& aim = data.m_aimVector;
        // An aim of (3, 4, 5) gives a heading of about 53 degrees. Its horizontal length is 5, so
        // the pitch is 45 degrees.
        heading = std::atan2(aim.y, aim.x);
        pitchTarget = std::atan2(aim.z, std::sqrt(aim.x * aim.x + aim.y * aim.y));
    }
    // The yaw is built on its own last value, so one heading that is not a number would spoil it
    // from then on.
    if (!std::isfinite(heading))
        heading = m_bodyYaw;
    // Moves the yaw by whole turns until the heading lies within half a turn, so the body goes the
    // short way. Yaw 350 and heading 10 differ by -340; the yaw becomes -10 and the difference 20.
    if (std::isfinite(m_bodyYaw))
        m_bodyYaw += WholeTurns(heading - m_bodyYaw);
    float d = heading - m_bodyYaw;
    m_pitch = data.m_shoot ? pitchTarget : m_pitch + upDownSpeed * (pitchTarget - m_pitch);
    // The limit keeps the shares worked out from the pitch between 0 and 1. The up-down pose runs
    // against the pitch: +45 degrees is its start, level its middle and -45 its end.
    const float pitch = mlClampT(m_pitch, minPitchDegrees * c_degrees, maxPitchDegrees * c_degrees);

    float facing = m_bodyYaw;
    if (standing)
    {
        // 9.
        d = mlClampT(d, -c_sweepLimit, c_sweepLimit);
        // The quarter turn may change both the body yaw and d, so it has to come before the tests
        // and the sweep that use them.
        if (ovCutSceneSystem::CutSceneActive())
            QuarterTurn(heading, data.m_dt, d);
        // The request is cleared on each standing update and raised again while the body is more
        // than 80 degrees off. A shot cannot wait for the walk, so it turns the body at once.
        data.m_walkTurnRequest = false;
        if (std::fabs(d) > c_turnDegrees * c_degrees)
        {
            if (snap || data.m_shoot)
                m_bodyYaw = heading;
            else
                data.m_walkTurnRequest = true;
        }
        // A difference that was cut to the limit equals it and fails this test. For a target that
        // far round, the arms keep their last pose and the facing stays with the body.
        if (d > -c_sweepLimit && d < c_sweepLimit)
        {
            // Maps -90 to 90 degrees onto the whole sweep: straight ahead is 0.5, and 45 degrees
            // is (45 + 90) / 180 = 0.75.
            const float u = (d + c_sweepLimit) / (2.0f * c_sweepLimit);
            for (ovAnimationController* slot : {&midArc, &relaxed})
            {
                const float target = u * slot->GetLength();
                Pose(*slot, snap ? target : TimeOf(*slot) + leftRightSpeed * (target - TimeOf(*slot)));
            }
            // The sweep covers the angle the body has not turned, so the head is measured from the
            // heading and not from the body yaw.
            facing = heading;
        }
    }
    else
    {
        // 10.
        m_bodyYaw = snap || data.m_shoot ? heading : m_bodyYaw + baseTurnFrac * (heading - m_bodyYaw);
        // On the move the body itself turns to the heading, so the sweep eases back to its middle,
        // straight ahead.
        Pose(midArc, TimeOf(midArc) + leftRightSpeed * (midArc.GetLength() / 2.0f - TimeOf(midArc)));
        facing = m_bodyYaw;
    }

    // 11. The aim's height moves the sweep's weight to the high or the low arc.
    const float w = midArc.GetWeight();
    if (w > 0.0f)
    {
        const bool up = pitch > 0.0f;
        // Pitch and limit have the same sign in either branch, so the share is positive. At -22.5
        // degrees it is 0.5, and a sweep weight of 0.8 splits into 0.4 for the low arc and 0.4 for
        // the middle one; the sum stays 0.8.
        const float a = up ? pitch / (maxPitchDegrees * c_degrees) : pitch / (minPitchDegrees * c_degrees);
        ovAnimationController& arc = up ? high : low;
        // The arc takes the time of the middle sweep, so both are blended at the same point from
        // side to side.
        Pose(arc, TimeOf(midArc));
        arc.SetPlaying(true);
        arc.SetWeight(a * w);
        (up ? low : high).SetPlaying(false);
        midArc.SetWeight((1.0f - a) * w);
    }

    // 12. and 13.
    Pose(upDown, (1.0f - (pitch - minPitchDegrees * c_degrees) / ((maxPitchDegrees - minPitchDegrees) * c_degrees)) *
                     upDown.GetLength());
    relaxed.SetPlaying(Plays(m_references[Reference_Breath]));
    midArc.SetPlaying(Plays(m_references[Reference_TakeAim]));
    upDown.SetPlaying(moving > 0.0f);

    // 14. and 15.
    if (m_actor != nullptr && std::isfinite(m_bodyYaw))
        m_actor->SetOrientation(mlQuaternion(mlAxis_Z, m_bodyYaw));
    // Comes after the steps that set times, weights and play states. The quarter turn's animation
    // is advanced here too, and QuarterTurn reads its time on the next update.
    for (ovAnimationController* slot : m_current)
    {
        slot->SetWeightScale(GetWeight());
        slot->Update(data.m_dt);
    }

    TrackHead(data, facing);
}

void ovPlayerAnimationTurnControl::QuarterTurn(float heading, float dt, float& d)
{
    bkAnimationController* turn = m_current[Slot_90Turn]->GetController();
    // A turn about to end is closed by hand, so the body lands exactly on the end angle. When
    // enough is left to turn, the next quarter may start in the same call.
    if (turn != nullptr && turn->IsPlaying() && turn->FinishesWithinTime(dt))
    {
        turn->SetPlaying(false);
        m_bodyYaw = m_turnEnd;
    }
    // Brings the yaw into one turn from 0, so -10 degrees becomes 350. The direction does not
    // change.
    m_bodyYaw -= std::floor(m_bodyYaw / (2.0f * c_mlPi)) * 2.0f * c_mlPi;
    if (turn != nullptr && turn->IsPlaying())
    {
        const float length = turn->GetLength();
        float progress = length > 0.0f ? (turn->GetTime() + dt) / length : 1.0f;
        if (turn->GetPlayReverse())
            progress = 1.0f - progress;
        // The yaw follows the animation's progress. From 30 to 120 degrees, a progress of 0.25
        // puts the body at 52.5.
        m_bodyYaw = m_turnStart + progress * (m_turnEnd - m_turnStart);
        d = heading - m_bodyYaw;
        // The interpolated yaw can be a whole turn away from the heading, so the rest is wrapped
        // again. It is not cut to the sweep limit here, and _Update tests for that.
        d -= WholeTurns(d);
        return;
    }
    const float start = c_quarterTurnStartDegrees * c_degrees;
    // Up to 85 degrees to either side no quarter turn starts and the sweep alone covers the angle.
    if (turn == nullptr || (d <= start && d >= -start))
        return;
    const bool left = d > start;
    // One animation serves both directions: a turn to the right plays it backwards from its end.
    turn->SetPlayReverse(!left);
    turn->SetTime(left ? 0.0f : turn->GetLength());
    turn->SetPlaying(true);
    m_turnStart = m_bodyYaw;
    m_turnEnd = m_bodyYaw + (left ? 1.0f : -1.0f) * c_mlPi / 2.0f;
}

void ovPlayerAnimationTurnControl::TrackHead(const UpdateData& data, float facing)
{
    // With a creature as the target, or when dead, the head eases back to the front and the search
    // timer stands still.
    if (data.m_targetIsCreature || data.m_dead)
    {
        m_headTurn += interpAmt * (0.0f - m_headTurn);
    }
    else
    {
        m_headTrackTimer -= data.m_dt;
        // The search runs when the timer has expired, or at once when the tracked creature has
        // died. It may find nothing; then the target angle stays 0 and the head returns to the
        // front.
        if (m_headTrackTimer <= 0.0f || (m_trackedCreature != nullptr && !m_trackedCreature->IsAlive()))
        {
            m_headTrackTimer = headTrackTime;
            m_trackedCreature = ovScriptRoutines::GetClosestActiveCreatureWithinSphere(
                data.m_position, c_trackDistanceSquared, c_trackNearSquared, c_trackHeight);
        }
        float target = 0.0f;
        if (m_trackedCreature != nullptr)
        {
            const mlVector3D to = m_trackedCreature->GetPosition() - data.m_position;
            // The angle is relative to the facing and is brought back to the short way round. A
            // creature at 170 degrees seen from a facing of -170 gives 340, which becomes -20.
            float e = std::atan2(to.y, to.x) - facing;
            if (e > c_mlPi)
                e -= 2.0f * c_mlPi;
            else if (e < -c_mlPi)
                e += 2.0f * c_mlPi;
            const float* limits = c_headLimits[m_character == ovMetaGameCharacter_Wyck ? 1 : 0];
            target = mlClampT(e, limits[0], limits[1]);
        }
        m_headTurn += interpAmt * (target - m_headTurn);
    }
    // The shares 3/9, 4/9 and 2/9 add up to the whole turn: 45 degrees become 15 in the chest, 20
    // in the neck and 10 in the head. A missing node simply drops its share.
    if (m_chest != nullptr)
        m_chest->SetRotation(mlQuaternion(mlAxis_Z, m_headTurn / 3.0f));
    if (m_neck != nullptr)
        m_neck->SetRotation(mlQuaternion(mlAxis_Z, 4.0f * m_headTurn / 9.0f));
    if (m_head != nullptr)
        m_head->SetRotation(mlQuaternion(mlAxis_Z, 2.0f * m_headTurn / 9.0f));
}
