/*
 * Runs the attack as a chain of mode functions: m_mode names the one that the next Update calls,
 * and each mode picks its successor. An optional fade-in comes first, then an outer loop over the
 * target points and an inner loop over the shots at each point, then an optional fade-out. Each
 * shot waits for a fire request, charges, plays the animation and fires when the release trigger
 * goes off. Start fixes the points once, so later movement of the player changes none of them.
 */
#include "game/actors/commands/OV_AttackPlayerRelative.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/animation/OV_AnimationTimeTrigger.h"
#include "game/actors/commands/OV_CommandSound.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "support/KSW_Fatal.h"

#include <cmath>
#include <new>

namespace
{

constexpr const char* c_command = "ovAttackPlayerRelativePositions::ovAttackPlayerRelativePositions";
// The shot animation's weight and speed against the fades'.
constexpr float c_shotWeight = 0.5f;
constexpr float c_shotSpeed = 1.2f;

// Playing but paused: the pose counts with its weight while time stands at 0. Mode_ChargingUp
// relies on the paused flag to tell this held frame from a shot's animation still running.
void HoldFirstFrame(bkAnimationController* controller, float speed, float weight)
{
    controller->SetTime(0.0f);
    controller->SetPlaybackSpeed(speed);
    controller->SetPlaying(true);
    controller->SetPaused(true);
    controller->SetWeight(weight);
}

} // namespace

ovAttackPlayerRelativePositions::ovAttackPlayerRelativePositions(
    ovAttackPlayerRelativePositionsStaticData* staticData)
    : m_staticData(staticData)
{
    // The checks go in this order because each one reads through a pointer that the one before has
    // tested.
    if (staticData == nullptr)
        KSW_FATAL("%s no static data\n", c_command);
    if (staticData->m_actor == nullptr)
        KSW_FATAL("%s no actor\n", c_command);
    bkAnimationActor* model = staticData->m_actor->GetActor();
    if (model != nullptr && staticData->m_animationName != nullptr)
        m_animation = model->GetController(*staticData->m_animationName);
    if (m_animation == nullptr)
        KSW_FATAL("%s could not find animation\n", c_command);
    // The nothrow form returns null when memory runs out, which is what the check after it tests.
    m_releaseTrigger = new (std::nothrow) ovAnimationTimeTrigger(m_animation, staticData->m_releaseTime);
    if (m_releaseTrigger == nullptr)
        KSW_FATAL("%s could not get a release trigger\n", c_command);
    for (mlVector3D& point : m_targetPoints)
        point = mlVector3D(0.0f, 0.0f, 0.0f);
}

// Takes the record with it, so one record can serve only one attack. The offsets go first, as
// their pointer is read from the record.
ovAttackPlayerRelativePositions::~ovAttackPlayerRelativePositions()
{
    delete m_releaseTrigger;
    delete[] m_staticData->m_offsets;
    delete m_staticData;
}

// Read anew at each call, so a change of the actor's speed scale takes effect in the middle of a
// fade and at the next shot.
float ovAttackPlayerRelativePositions::Speed()
{
    return m_staticData->m_playbackSpeed * m_staticData->m_actor->GetGlobalSpeedScale();
}

bool ovAttackPlayerRelativePositions::Start()
{
    if (m_animation == nullptr || m_animation->IsPlaying() || IsActive() || !m_staticData->m_weapon->IsReadyToFire())
        return false;
    // The points are laid out around the player: none, no attack.
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (player == nullptr)
        return false;
    // A count of 14 is cut to 10, the size of m_targetPoints. A negative count or missing offsets
    // give 0 points: the attack still starts, but runs to its end without a shot.
    m_pointCount = m_staticData->m_pointCount < c_maxPoints ? m_staticData->m_pointCount : c_maxPoints;
    if (m_pointCount < 0 || m_staticData->m_offsets == nullptr)
        m_pointCount = 0;
    m_nextPoint = 0;
    const mlVector3D p = player->GetPosition();
    const mlVector3D d = p - m_staticData->m_actor->GetPosition();
    // Only the heading is used, a height difference does not tilt the layout. With the actor at
    // (0, 0, 0) and the player at (0, 10, 0) the angle is 90 degrees, so an offset of (2, 0, 0)
    // turns into (0, 2, 0) and the point is (0, 12, 0), 2 behind the player.
    const mlQuaternion q(mlAxis_Z, std::atan2(d.y, d.x));
    for (int i = 0; i < m_pointCount; ++i)
        m_targetPoints[i] = p + q.TransformVector(m_staticData->m_offsets[i]);
    m_mode = m_staticData->m_weightTime > 0.0f ? &ovAttackPlayerRelativePositions::Mode_StartWeightIn
                                               : &ovAttackPlayerRelativePositions::Mode_OrientToFaceNextTarget;
    return true;
}

void ovAttackPlayerRelativePositions::SnapStop()
{
    // When idle the animation is left alone, as something else may be playing it.
    if (!IsActive())
        return;
    m_animation->SetTime(0.0f);
    m_animation->SetPlaying(false);
    m_mode = &ovAttackPlayerRelativePositions::Mode_Null;
}

void ovAttackPlayerRelativePositions::Mode_StartWeightIn(float)
{
    HoldFirstFrame(m_animation, Speed(), 0.0f);
    m_fadeTime = 0.0f;
    m_mode = &ovAttackPlayerRelativePositions::Mode_AwaitWeightInFinished;
}

void ovAttackPlayerRelativePositions::Mode_AwaitWeightInFinished(float elapsed)
{
    m_fadeTime += elapsed;
    // With a weight time of 0.5 and a speed of 1, 0.2 seconds give a weight of 0.4; at speed 2
    // they give 0.8. The division needs a weight time above 0, and Start picks the fade only then.
    const float weight = Speed() * m_fadeTime / m_staticData->m_weightTime;
    if (weight < 1.0f)
    {
        m_animation->SetWeight(weight);
        return;
    }
    m_animation->SetWeight(1.0f);
    m_mode = &ovAttackPlayerRelativePositions::Mode_OrientToFaceNextTarget;
}

void ovAttackPlayerRelativePositions::EndPoints()
{
    m_mode = m_staticData->m_weightTime > 0.0f ? &ovAttackPlayerRelativePositions::Mode_StartWeightOut
                                               : &ovAttackPlayerRelativePositions::Mode_End;
}

void ovAttackPlayerRelativePositions::Mode_OrientToFaceNextTarget(float)
{
    // Also the way out for an attack with no points, before the turn or the weapon is touched.
    if (m_nextPoint >= m_pointCount)
    {
        EndPoints();
        return;
    }
    ovActorBase* actor = m_staticData->m_actor;
    if (!actor->IsTurnOnSpotReady())
        return;
    const mlVector3D& point = m_targetPoints[m_nextPoint];
    // Weapon and body get the same point, and the body gets it before its turn starts. Nothing
    // here waits for the turn to end: the charge-up runs while the body is still turning.
    m_staticData->m_weapon->GetAimControl()->SetInterest(point);
    actor->GetTurnOnSpotControl()->SetInterest(point);
    actor->StartTurnOnSpot(false);
    m_shotsLeft = m_staticData->m_shotCount;
    ++m_nextPoint;
    m_mode = &ovAttackPlayerRelativePositions::Mode_ShootLoop;
}

// Entered once before each shot and once more when none are left. 3 points with 2 shots each make
// 6 passes through the charge and release modes.
void ovAttackPlayerRelativePositions::Mode_ShootLoop(float)
{
    if (m_shotsLeft < 1)
    {
        m_mode = &ovAttackPlayerRelativePositions::Mode_OrientToFaceNextTarget;
        return;
    }
    m_chargeTimer = m_staticData->m_chargeTime;
    m_fireRequestWaits = 0;
    m_mode = &ovAttackPlayerRelativePositions::Mode_AwaitWeaponReadyToFire;
}

void ovAttackPlayerRelativePositions::Mode_AwaitWeaponReadyToFire(float)
{
    // Asked again each step until the weapon has its request; m_fireRequestWaits counts the steps
    // that went by without one.
    m_staticData->m_weapon->CacheFireRequest();
    if (!m_staticData->m_weapon->IsReadyToFire())
    {
        ++m_fireRequestWaits;
        return;
    }
    m_fireRequestWaits = 0;
    m_mode = &ovAttackPlayerRelativePositions::Mode_ChargingUp;
}

void ovAttackPlayerRelativePositions::Mode_ChargingUp(float elapsed)
{
    m_chargeTimer -= elapsed;
    if (m_chargeTimer > 0.0f)
    {
        // The weapon gets the share of the charge still to go: 0.5 seconds into a charge of 2 it
        // is 0.75, falling towards 0. A charge time of 0 never reaches this division, since the
        // timer is not above 0.
        m_staticData->m_weapon->Charge(m_chargeTimer / m_staticData->m_chargeTime);
        return;
    }
    // The shot waits for the last one's animation to finish (the fade's held first frame is none);
    // its sound plays once, when it starts.
    if (m_animation->IsPlaying() && !m_animation->IsPaused() && !m_animation->IsFinished())
        return;
    m_animation->SetTime(0.0f);
    m_animation->SetWeight(c_shotWeight);
    m_animation->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    m_animation->SetPlaybackSpeed(c_shotSpeed * Speed());
    // The fade-in leaves the animation paused; without this its time would stay at 0 and the
    // release time would not be reached.
    m_animation->SetPaused(false);
    m_animation->SetPlaying(true);
    m_releaseTrigger->Prepare();
    ovCommandSound::PlayOneShot(m_staticData->m_chargeSound, m_staticData->m_actor->GetPosition());
    m_mode = &ovAttackPlayerRelativePositions::Mode_AwaitReleaseTrigger;
}

void ovAttackPlayerRelativePositions::Mode_AwaitReleaseTrigger(float)
{
    m_releaseTrigger->Update();
    if (!m_releaseTrigger->IsTriggered())
        return;
    // The animation plays on after the shot, so the next request and charge overlap with the rest
    // of it.
    m_staticData->m_weapon->Fire();
    --m_shotsLeft;
    m_mode = &ovAttackPlayerRelativePositions::Mode_ShootLoop;
}

void ovAttackPlayerRelativePositions::Mode_StartWeightOut(float)
{
    // Goes back to the first frame even if the last shot's animation is still running, then counts
    // m_fadeTime down from the full weight time.
    HoldFirstFrame(m_animation, Speed(), 1.0f);
    m_fadeTime = m_staticData->m_weightTime;
    m_mode = &ovAttackPlayerRelativePositions::Mode_AwaitWeightOutFinished;
}

void ovAttackPlayerRelativePositions::Mode_AwaitWeightOutFinished(float elapsed)
{
    m_fadeTime -= elapsed;
    const float weight = Speed() * m_fadeTime / m_staticData->m_weightTime;
    if (weight > 0.0f)
    {
        m_animation->SetWeight(weight);
        return;
    }
    m_animation->SetWeight(0.0f);
    m_mode = &ovAttackPlayerRelativePositions::Mode_End;
}

void ovAttackPlayerRelativePositions::Mode_End(float)
{
    // m_mode is still Mode_End here, so SnapStop sees an active attack and does its work.
    SnapStop();
}
