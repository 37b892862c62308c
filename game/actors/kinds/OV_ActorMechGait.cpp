// The Mech's legs: the procedural gait, the sag over the stretched leading feet, the knee wobble, the
// charge with its leaning pose and the two braces.

#include "game/actors/kinds/OV_ActorMech.h"

#include "game/core/OV_Camera.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationProcedural.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

// The two legs beside each leg: fore and hind of the same side, and the other fore or hind leg.
constexpr int c_gaitNeighbours[ovActorMech::c_legCount][2] = {{1, 2}, {0, 3}, {3, 0}, {2, 1}};
// Two projections no further apart than this count as equal, and the direction of travel decides
// their order.
constexpr float c_gaitTieMargin = 0.1f;
constexpr float c_gaitBaseStride = 1.0f;
constexpr float c_gaitLongestStride = 2.8f;
constexpr float c_gaitStepCoolDown = 0.15f;
constexpr float c_gaitLandingTime = 2.0f / 15.0f;
constexpr float c_gaitSupportRise = 0.4f;
constexpr float c_gaitSupportFall = 0.15f;
constexpr float c_gaitChargeBodyScale = 0.15f;
constexpr float c_gaitChargeFulcrumScale = 0.2f;
// 15 degrees in radians, the forward tilt of the body at full charge pose.
constexpr float c_gaitChargeLean = 0.2617994f;
// A leg sorted through this many passes is in its place: more passes are a comparison going round.
constexpr int c_gaitMostSortPasses = 8;
// The camera shakes for footfalls within 30 units.
constexpr float c_gaitShakeRangeSquared = 900.0f;
constexpr ovSoundList::soundPriority c_gaitSoundPriority = 5;

// Legs 0 and 1 are the fore pair, 2 and 3 the hind pair; the odd numbers are on the right.
bool IsForeLeg(int leg)
{
    return leg < 2;
}

bool IsRightLeg(int leg)
{
    return leg == 1 || leg == 3;
}

void PlayGaitSound(ovSoundList::soundIDlist id, const mlVector3D& at)
{
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    ovOneShotSoundPlayer::s_instance->PlayVoice(id, at, c_gaitSoundPriority);
}

} // namespace

// Replaces whatever target was set before and also breaks off a charge, returning to WalkMode.
// Callers that must not interrupt one ask IsMoveCommandReady first.
void ovActorMech::MoveCommand(const mlVector3D& target, float speedScale, float)
{
    if (m_charging)
    {
        m_charging = false;
        SetMechMode(&ovActorMech::WalkMode);
    }
    // A leg settles only with a step that reaches the target. Clearing the flags makes each leg
    // take a new step before AtRest can be true.
    for (Leg& leg : m_legs)
        leg.m_settled = false;
    m_moveSpeedScale = speedScale;
    m_moveTarget = target;
    m_moving = true;
}

// Stopping is a move to the present position: the feet still step in under the body, and m_moving
// stays true until UpdateWalk finds them at rest.
void ovActorMech::StopMoveCommand()
{
    MoveCommand(ActorTranslation(), m_moveSpeedScale, 1.0f);
}

// A walk under way does not count against readiness, so a new move may replace the old one; a
// charge, a brace or a shudder does.
bool ovActorMech::IsMoveCommandReady()
{
    if (m_charging)
        return false;
    return !m_braceActive && !m_upbraceActive && !m_shuddering;
}

bool ovActorMech::AtRest() const
{
    for (const Leg& leg : m_legs)
        if (leg.m_stepState != 0 || !leg.m_settled)
            return false;
    return true;
}

// The distance covered in one step at the present speed scale, not squared; StartChargingMode
// squares it for its comparison.
float ovActorMech::ArrivalStep() const
{
    return m_staticData->m_speed * (m_stepTime * m_moveSpeedScale);
}

// The rest position and the offset are added without any rotation, so both are kept along the
// world axes.
mlVector3D ovActorMech::FootWorldPosition(const Leg& leg) const
{
    return ActorTranslation() + leg.m_footRest + leg.m_footOffset;
}

void ovActorMech::WalkMode(float dt)
{
    if (!m_moving)
        return;
    // The order matters: UpdateWalk picks the direction and lifts a foot, UpdateFeet moves feet
    // and body, and UpdateSupport reads the offsets that result.
    UpdateWalk(dt);
    UpdateFeet(dt);
    UpdateSupport();
}

// Decides whether a leg may lift now, and which. It starts at most one step per call, and ends the
// move once all legs have settled within 1 unit of the target.
void ovActorMech::UpdateWalk(float dt)
{
    const mlVector3D d = m_moveTarget - GetPosition();
    if (AtRest() && d.MagnitudeSquared() <= 1.0f)
    {
        m_moving = false;
        return;
    }
    int stepping = 0;
    for (const Leg& leg : m_legs)
        stepping += leg.m_stepState != 0 ? 1 : 0;
    // With two legs in the air the other two carry the body, so no third may lift.
    if (stepping >= 2)
        return;
    // The offset is projected on the whole way to the target, not on a unit vector: a foot 0.5
    // ahead with 10 units to go scores 5. The lowest score lags most.
    for (Leg& leg : m_legs)
        leg.m_offsetProjection = leg.m_footOffset * d;
    // The update that uses up the cool-down still returns; the next step starts on the following
    // one.
    if (m_stepCoolDown > 0.0f)
    {
        m_stepCoolDown -= dt;
        return;
    }
    m_walkDirection = d;
    // A direction too short to normalise is left as it is, which avoids dividing by nearly zero on
    // the target.
    if (d.MagnitudeSquared() > 0.0001f)
        m_walkDirection.Normalise();

    // The most lagging foot first; near-ties go to the leading end or side.
    int order[c_legCount] = {0, 1, 2, 3};
    const bool alongX = std::fabs(m_walkDirection.x) > std::fabs(m_walkDirection.y);
    bool swapped = true;
    // Near-ties are not transitive: of 0, 0.08 and 0.16 the neighbours tie but the ends do not.
    // The cap on passes makes sure the loop ends.
    for (int pass = 0; swapped && pass < c_gaitMostSortPasses; ++pass)
    {
        swapped = false;
        for (int j = 0; j + 1 < c_legCount; ++j)
        {
            const int a = order[j];
            const int b = order[j + 1];
            const float pa = m_legs[a].m_offsetProjection;
            const float pb = m_legs[b].m_offsetProjection;
            bool swap = pa > pb + c_gaitTieMargin;
            if (!swap && std::fabs(pa - pb) <= c_gaitTieMargin)
            {
                // Walking towards positive x, tied fore legs go first, towards negative x the hind
                // legs. Along y, the right legs lead for positive and the left legs for negative.
                if (alongX)
                    swap = m_walkDirection.x < 0.0f ? IsForeLeg(a) && !IsForeLeg(b) : !IsForeLeg(a) && IsForeLeg(b);
                else
                    swap = m_walkDirection.y < 0.0f ? IsRightLeg(a) && !IsRightLeg(b) : !IsRightLeg(a) && IsRightLeg(b);
            }
            if (swap)
            {
                order[j] = b;
                order[j + 1] = a;
                swapped = true;
            }
        }
    }

    for (int index : order)
    {
        Leg& leg = m_legs[index];
        if (leg.m_stepState != 0 || leg.m_settled)
            continue;
        bool allowed = true;
        // A neighbour blocks the lift until it is within 1/12 second of half its clip: with a clip
        // of 1 second, until 0.417. Diagonal legs are not neighbours, so they may swing together.
        // If this leg is blocked, the next in order gets its chance.
        for (int neighbour : c_gaitNeighbours[index])
        {
            const Leg& other = m_legs[neighbour];
            if (other.m_stepState != 0 &&
                2.0f * other.m_step->GetTime() < other.m_step->GetLength() - 1.0f / 6.0f)
                allowed = false;
        }
        if (!allowed)
            continue;

        leg.m_step->SetPlaying(true);
        leg.m_stepState = 1;
        // Faster walking shortens the pause: at a speed scale of 2 it is 0.075 seconds.
        m_stepCoolDown = c_gaitStepCoolDown / m_moveSpeedScale;
        PlayGaitSound(ovSoundList::Mech_LegLift, FootWorldPosition(leg));
        // The stride grows with the distance the body moved last update: 0.03 gives 1.9 units, and
        // from 0.06 on it stays at 2.8.
        const float stride = std::fmin(c_gaitBaseStride + 30.0f * m_bodyStep, c_gaitLongestStride);
        const mlVector3D remaining = m_moveTarget - ActorTranslation();
        mlVector3D offset = remaining;
        // Beyond one stride the foot goes a full stride ahead. Otherwise it goes exactly as far as
        // the target, and this is its last step.
        if (remaining.MagnitudeSquared() > stride * stride)
            offset = m_walkDirection * stride;
        else
            leg.m_settled = true;
        leg.m_step->SetPlaybackSpeed(m_moveSpeedScale);
        // Stored per thirtieth of a second for a swing of 15 of them: a shift of 1.5 gives 0.1,
        // which UpdateFeet turns into 3 units a second, covered in half a second at scale 1.
        leg.m_footVelocity = (offset - leg.m_footOffset) * (1.0f / 15.0f);
        return;
    }
}

// The feet pull the body along: swinging feet advance, landed ones are planted, and then the mean
// offset of all four is handed over to the body.
void ovActorMech::UpdateFeet(float dt)
{
    for (Leg& leg : m_legs)
    {
        if (leg.m_stepState == 0)
            continue;
        leg.m_step->SetPlaybackSpeed(m_moveSpeedScale);
        // Only the first half of the clip is the swing; at its middle the foot comes down.
        if (leg.m_step->IsPlaying() && 2.0f * leg.m_step->GetTime() < leg.m_step->GetLength())
        {
            leg.m_footOffset += leg.m_footVelocity * (30.0f * dt * m_moveSpeedScale);
            continue;
        }
        FootDropAt(FootWorldPosition(leg));
        leg.m_stepState = 0;
        leg.m_step->SetPlaying(false);
        // The clip is parked at this time until UpdateWalk plays it again.
        leg.m_step->SetTime(c_gaitLandingTime);
    }
    mlVector3D mean = mlVector3DZero;
    for (const Leg& leg : m_legs)
        mean += leg.m_footOffset;
    mean = mean * (1.0f / static_cast<float>(c_legCount));
    // What the body gains the offsets lose, so planted feet stay put in the world. If one foot
    // moved 0.4, the body moves 0.1 and the offsets become 0.3 and three times -0.1, summing to
    // zero.
    m_animationActor->SetPosition(GetPosition() + mean);
    for (Leg& leg : m_legs)
    {
        leg.m_footOffset -= mean;
        leg.m_ankle->SetTranslation(leg.m_footOffset);
    }
    // Read by the next UpdateWalk to set the stride.
    m_bodyStep = mean.Magnitude();
}

// The sounds play for each footfall; the shake needs the first view with a camera and a shake
// script, and is left out otherwise.
void ovActorMech::FootDropAt(const mlVector3D& position) const
{
    PlayGaitSound(ovSoundList::Mech_Walk2, position);
    PlayGaitSound(ovSoundList::Mech_Walk, position);
    ovView* view = ovGame::s_instance != nullptr && ovGame::s_instance->GetViewCount() > 0
                       ? ovGame::s_instance->GetView(0)
                       : nullptr;
    ovCamera* camera = view != nullptr ? view->GetCamera() : nullptr;
    ovShakeScript* shake = view != nullptr ? view->GetShakeScript() : nullptr;
    if (camera == nullptr || shake == nullptr)
        return;
    const mlTransform* eye = camera->GetLocalToParentTransform();
    // Squared distances are enough here and save the root. At 15 units s is 225 and the shake is
    // 0.0075, against 0.01 right at the camera.
    const float s = ((eye != nullptr ? eye->GetTranslation() : mlVector3DZero) - position).MagnitudeSquared();
    if (s < c_gaitShakeRangeSquared)
        shake->AddShake(mlVector3D(0.0f, 0.0f, 0.01f * (c_gaitShakeRangeSquared - s) / c_gaitShakeRangeSquared),
                        ovCameraShakeParameters_HighFrequencyPositionShake);
}

void ovActorMech::UpdateSupport()
{
    // Shifted from the old end down; the other way round would copy the newest value over the
    // whole history.
    for (int i = c_supportHistory - 1; i > 0; --i)
        m_support[i] = m_support[i - 1];
    int pair[2];
    // Picks the two legs on the leading side: 0 and 1 for positive x, 2 and 3 for negative x, 1
    // and 3 for positive y, 0 and 2 for negative y.
    if (std::fabs(m_walkDirection.x) >= std::fabs(m_walkDirection.y))
    {
        pair[0] = m_walkDirection.x >= 0.0f ? 0 : 2;
        pair[1] = m_walkDirection.x >= 0.0f ? 1 : 3;
    }
    else
    {
        pair[0] = m_walkDirection.y >= 0.0f ? 1 : 0;
        pair[1] = m_walkDirection.y >= 0.0f ? 3 : 2;
    }
    float stretch = 0.0f;
    // Only planted feet count, by squared length: offsets of 0.6 and 0.5 give 0.61, and the sum is
    // capped at 1.
    for (int leg : pair)
        if (m_legs[leg].m_stepState == 0)
            stretch += m_legs[leg].m_footOffset.MagnitudeSquared();
    const float target = mlClamp(stretch, 0.0f, 1.0f);
    // The sag comes quicker than it goes. Towards a target of 1 it runs 0, 0.4, 0.64; back towards
    // 0 it falls from 1 to 0.85. The rates are per update, without regard to dt.
    const float rate = target > m_support[1] ? c_gaitSupportRise : c_gaitSupportFall;
    m_support[0] = m_support[1] + (target - m_support[1]) * rate;

    m_fulcrumController->SetTranslation(mlVector3D(0.0f, 0.0f, -m_fulcrumDipScale * m_support[0]));
    m_fulcrumController->SetRotation(mlQuaternionIdentity);
    // The body uses a value three updates old and the arms the oldest one, so the dip passes from
    // the fulcrum to the body and then to the arms.
    m_bodyController->SetTranslation(mlVector3D(0.0f, 0.0f, -m_bodyDipScale * m_support[3]));

    const float sag = m_support[c_supportHistory - 1];
    m_leftArmRotation = m_leftArmRotation * mlQuaternion(mlAxis_Z, m_armSagLeft * sag);
    m_armControllers[2]->SetRotation(mlQuaternion(mlAxis_X, m_armSagLeft * sag));
    m_rightArmRotation = m_rightArmRotation * mlQuaternion(mlAxis_Z, m_armSagRight * sag);
    m_armControllers[3]->SetRotation(mlQuaternion(mlAxis_X, m_armSagRight * sag));
    m_armControllers[0]->SetRotation(m_leftArmRotation);
    m_armControllers[1]->SetRotation(m_rightArmRotation);
}

// The period must be above zero, because UpdateKneeWobble divides by it and subtracts it until the
// phase fits.
void ovActorMech::SetWobbleKnees(float amplitude, float period)
{
    m_kneeWobbleAmplitude = amplitude;
    m_kneeWobblePeriod = period;
}

void ovActorMech::UpdateKneeWobble(float dt)
{
    static const mlVector3D c_kneeDirections[c_legCount] = {
        {1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {-1.0f, -1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}};
    m_kneeWobblePhase += dt;
    // A loop rather than one subtraction, since dt may span more than one period.
    while (m_kneeWobblePhase > m_kneeWobblePeriod)
        m_kneeWobblePhase -= m_kneeWobblePeriod;
    // A quarter of the way through the period the sine is 1 and the offset equals the amplitude.
    // It applies to x and y alike, so each knee moves out diagonally by about 1.41 times that.
    const float w =
        m_kneeWobbleAmplitude * std::sin(mlAngleNormalise(c_mlTwoPi * m_kneeWobblePhase / m_kneeWobblePeriod));
    for (int leg = 0; leg < c_legCount; ++leg)
        m_legs[leg].m_knee->SetTranslation(c_kneeDirections[leg] * w);
}

// Charge

bool ovActorMech::IsChargeCommandReady()
{
    // Stricter than the test for a move: the Mech must also be standing still.
    return !m_moving && !m_charging && !m_braceActive && !m_upbraceActive && !m_shuddering;
}

// Leaves m_moving false and sets m_charging, which keeps both readiness tests false until the
// charge has ended. The turret's interest is set before its target is calculated from it.
void ovActorMech::ChargeCommand(const mlVector3D& target, float)
{
    m_moving = false;
    m_moveSpeedScale = c_chargeSpeedScale;
    m_moveTarget = target;
    m_chargePoseTime = 0.0f;
    m_turretInterest.m_position = target;
    m_turretInterest.m_kind = ovActorBaseInterestPointInfo::Kind_Position;
    CalculateTurretTarget();
    SetMechMode(&ovActorMech::StartChargingMode);
    m_charging = true;
}

// Leans into the pose while standing, then hands over to ChargingMode. If the target is within one
// step, the charge is called off.
void ovActorMech::StartChargingMode(float dt)
{
    const float step = ArrivalStep();
    if (HowCloseAreWeToOurMoveCommandPositionSquared() < step * step)
    {
        // Already there: no charge, and the body takes orders again.
        m_charging = false;
        SetMechMode(&ovActorMech::WalkMode);
        return;
    }
    m_chargePoseTime += dt;
    if (m_chargePoseTime <= c_chargePoseTime)
    {
        ApplyChargePose(m_chargePoseTime / c_chargePoseTime);
        return;
    }
    // The time may overshoot between updates, so the pose is set to exactly full before the mode
    // changes.
    ApplyChargePose(1.0f);
    SetMechMode(&ovActorMech::ChargingMode);
    m_turretInterest.m_kind = ovActorBaseInterestPointInfo::Kind_None;
    // Without this, legs settled by an earlier move would not lift for the charge.
    for (Leg& leg : m_legs)
        leg.m_settled = false;
}

// Borrows the walk for the charge. m_moving is true only inside this call: UpdateWalk clears it on
// arrival, and that is how arrival is noticed.
void ovActorMech::ChargingMode(float dt)
{
    m_moving = true;
    UpdateWalk(dt);
    const bool arrived = !m_moving;
    UpdateFeet(dt);
    UpdateSupport();
    m_moving = false;
    // Must follow UpdateSupport, which writes the same body and fulcrum controllers; otherwise the
    // sag would replace the leaning pose.
    ApplyChargePose(1.0f);
    if (arrived)
    {
        // Starts from the full pose time, which StopChargingMode counts down to straighten up.
        m_chargePoseTime = c_chargePoseTime;
        SetMechMode(&ovActorMech::StopChargingMode);
    }
}

void ovActorMech::StopChargingMode(float dt)
{
    m_chargePoseTime -= dt;
    if (m_chargePoseTime < 0.0f)
    {
        ApplyChargePose(0.0f);
        SetMechMode(&ovActorMech::WalkMode);
        // Cleared only once the body is upright, so no new charge is reported ready while it still
        // leans.
        m_charging = false;
        return;
    }
    ApplyChargePose(m_chargePoseTime / c_chargePoseTime);
}

void ovActorMech::ApplyChargePose(float t)
{
    if (t <= 0.0f)
        return;
    // Eases in and out: a t of 0.25 gives 0.156, 0.5 gives 0.5 and 1 gives 1.
    const float e = t * t * (3.0f - 2.0f * t);
    mlVector3D away = GetPosition() - m_moveTarget;
    // On top of the target there is no direction to normalise, so the small difference is used as
    // it is.
    if (away.MagnitudeSquared() > 0.01f)
        away.Normalise();
    // At full pose the body shifts by (0.45, 0, -0.465), and the fulcrum moves 0.32 away from the
    // target and 0.3 down.
    m_bodyController->SetTranslation(mlVector3D(3.0f, 0.0f, -3.1f) * (c_gaitChargeBodyScale * e));
    m_bodyController->SetRotation(mlQuaternion(mlAxis_Y, c_gaitChargeLean * e));
    m_fulcrumController->SetTranslation((away * 1.6f + mlVector3D(0.0f, 0.0f, -1.5f)) * (c_gaitChargeFulcrumScale * e));
}

// Braces

void ovActorMech::BraceCommand()
{
    // Stays set while the brace is held, not just while the clip runs; UpdateBrace clears it after
    // an unbrace has played back to the start.
    m_braceActive = true;
    m_braced = false;
    m_braceAnimation->SetPlaybackSpeed(1.0f);
    m_braceAnimation->SetPlaying(true);
}

// Plays the same clip backwards from wherever it stands, so a brace can also be undone half way.
void ovActorMech::UnbraceCommand()
{
    m_braceActive = true;
    m_braced = false;
    m_braceAnimation->SetPlaybackSpeed(-1.0f);
    m_braceAnimation->SetPlaying(true);
}

// Works like BraceCommand with its own clip and flags.
void ovActorMech::UpbraceCommand()
{
    m_upbraceActive = true;
    m_upbraced = false;
    m_upbraceAnimation->SetPlaybackSpeed(1.0f);
    m_upbraceAnimation->SetPlaying(true);
}

void ovActorMech::UnupbraceCommand()
{
    m_upbraceActive = true;
    m_upbraced = false;
    m_upbraceAnimation->SetPlaybackSpeed(-1.0f);
    m_upbraceAnimation->SetPlaying(true);
}

// Reads both states off the clip times. With a clip of 1 second, m_braced is true at 1, false
// again at 0.4 on the way back, and at 0 the clip stops and the brace is no longer active.
void ovActorMech::UpdateBrace()
{
    m_braced = m_braceAnimation->GetTime() >= m_braceAnimation->GetLength();
    // The speed test is needed because a brace that has just begun also stands at time 0, and
    // would be cancelled at once.
    if (m_braceAnimation->GetTime() <= 0.0f && m_braceAnimation->GetPlaybackSpeed() < 0.0f)
    {
        m_braceActive = false;
        m_braced = false;
        m_braceAnimation->SetPlaying(false);
    }
    m_upbraced = m_upbraceAnimation->GetTime() >= m_upbraceAnimation->GetLength();
    if (m_upbraceAnimation->GetTime() <= 0.0f && m_upbraceAnimation->GetPlaybackSpeed() < 0.0f)
    {
        m_upbraceActive = false;
        m_upbraced = false;
        m_upbraceAnimation->SetPlaying(false);
    }
}

bool ovActorMech::IsBraceCommandReady()
{
    // Either brace rules out both, so callers that ask first never run the two clips together.
    return !m_moving && !m_charging && !m_braceActive && !m_braced && !m_upbraceActive && !m_upbraced &&
           !m_shuddering;
}

bool ovActorMech::IsUpbraceCommandReady()
{
    return IsBraceCommandReady();
}
