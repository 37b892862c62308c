/*
 * Runs the boss's fight as modes that call one another. A mode notes in m_returnState where it
 * wants to go on, then hands itself to another mode's Call; when that mode returns, DoReturn moves
 * to the noted state and runs Update at once. The initial attack picks an attack, the attack calls
 * the orbit to get into place, turns the boss and starts a special of the body, and its return
 * makes the initial attack pick again. The body's own ready and active answers pace these steps,
 * so most states just poll it.
 */
#include "game/bosses/dezev/OV_CreatureDezev.h"

#include "game/actors/OV_ActorBase.h"
#include "game/actors/animation/OV_ActorInterestPoint.h"
#include "game/bosses/dezev/OV_ActorDezev.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/player/OV_PlayerCreature.h"

#include "game/core/OV_Game.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"

#include <algorithm>
#include <cmath>

const kswString ovCreatureDezev::s_actorName = "ovActorDezev";
// Stepped before it is read, so from 0 the first attack chosen is 1, laser parallel. Call leaves
// it alone, so a later fight goes on from where the last one stopped.
int32_t ovAiModeDezevInitialAttack::s_rotation = 0;

namespace
{

// Into [-pi, pi).
float DezevWrapAngle(float angle)
{
    // fmod keeps the sign of its first argument, so a negative remainder is lifted by a full turn
    // below. In degrees: 190 gives 370, then 10, then -170; -190 gives -10, then 350, then 170.
    angle = std::fmod(angle + c_mlPi, c_mlTwoPi);
    if (angle < 0.0f)
        angle += c_mlTwoPi;
    return angle - c_mlPi;
}

// The body turns on the spot to face the player.
void DezevFacePlayer(ovActorBase& actor, const ovCreatureBase& player)
{
    actor.GetTurnOnSpotControl()->SetInterest(player.GetPosition());
    actor.StartTurnOnSpot(false);
}

// "ovCreatureDezev -- (Marrow ID: 2) <what> in step 120".
void DezevTrace(const ovCreatureDezev& dezev, const char* what, const char* name, int special)
{
    // The name runs straight into the number, so a name that is not empty has to end in a space:
    // "attack one, special command " with 4.
    kswTraceOutput("ovCreatureDezev -- (Marrow ID: %d) %s %s%d in step %d\n", static_cast<int>(dezev.GetPlacementId()),
                   what, name, special, static_cast<int>(ovGame::GetSimulationFrameCounter()));
}

} // namespace

// Orbit.

void ovAiModeOrbitPlayer::Call(ovAiMode* caller, float bearing, float radius)
{
    HaveBeenCalled(caller);
    m_state = 0;
    // State 2 is the idle state, which Update does not accept: the mode has to be entered through
    // Call, which puts it in state 0.
    m_returnState = 2;
    m_bearing = DezevWrapAngle(bearing);
    m_radius = radius;
}

void ovAiModeOrbitPlayer::Update(float dt)
{
    if (m_state != 0 && m_state != 1)
        KSW_FATAL("[ovAiModeOrbitPlayer::Update] - Entered an unknown state.");
    ovCreatureAi2& owner = *GetOwner();
    ovActorBase* actor = owner.GetActor();
    ovPlayerCreature* player = ovScriptRoutines::GetPlayer();
    if (actor == nullptr || player == nullptr)
        return;
    // Arrived: the caller gets control back only when the move has ended, so its turn does not
    // begin while the body is still walking.
    if (m_state == 1)
    {
        if (!actor->IsMoveActive())
            ReturnToCaller(dt);
        return;
    }
    const mlVector3D playerPosition = player->GetPosition();
    const mlVector3D bossPosition = owner.GetPosition();
    // The boss's position is taken into the player's own frame, where x is ahead. A boss 10 ahead
    // and 10 along y has a bearing of 45 degrees, whichever way the player faces in the world.
    const mlTransform frame(player->GetFacingOrientation(), playerPosition, 1.0f);
    mlVector3D direction = frame.TransformPointInverse(bossPosition);
    direction.z = 0.0f;
    if (direction.x == 0.0f && direction.y == 0.0f)
        direction = mlVector3D(1.0f, 0.0f, 0.0f);
    const float bearing = DezevWrapAngle(std::atan2(direction.y, direction.x));
    // Wrapping the difference keeps the way round short: bearings of 179 and -179 degrees are 2
    // apart, not 358.
    const float diff = DezevWrapAngle(bearing - m_bearing);

    const float d2 = ovScriptRoutines::CreatureToCreatureDistSquared2D(owner, *player);
    const float outer = (m_radius + c_radiusBand) * (m_radius + c_radiusBand);
    // Distances are compared squared. A radius of 10 accepts 90.25 to 110.25, that is 9.5 to 10.5.
    // The floor of 0.25 keeps the boss at least 0.5 away even for a tiny radius.
    const float inner = std::max((m_radius - c_radiusBand) * (m_radius - c_radiusBand), 0.25f);
    if (std::fabs(diff) <= c_arrivalAngle && d2 <= outer && d2 >= inner)
    {
        actor->StopMove();
        m_state = 1;
        return;
    }
    mlVector3D offset = bossPosition - playerPosition;
    offset.z = 0.0f;
    const float length = std::sqrt(offset * offset);
    offset = length > 0.0f ? offset * (m_radius / length) : mlVector3D(m_radius, 0.0f, 0.0f);
    // The target lies on the circle at most 10 degrees further round and is set anew each update,
    // so the boss follows the circle instead of cutting across it through the player. At bearing
    // 90 with 0 wanted, the step is -10 and the target is at 80. Scaling the offset to the radius
    // corrects the distance on the same way.
    const float step = std::clamp(-diff, -c_maxStep, c_maxStep);
    const mlQuaternion turn(mlVector3D(0.0f, 0.0f, 1.0f), step);
    actor->StartMove(playerPosition + turn.TransformVector(offset));
}

// Initial attack.

void ovAiModeDezevInitialAttack::Call(ovAiMode* caller)
{
    HaveBeenCalled(caller);
    m_timer = 0.0f;
    // Starts in the rotation, past the opening in state 0.
    m_state = 1;
    m_returnState = 2;
}

void ovAiModeDezevInitialAttack::Update(float dt)
{
    m_timer += dt;
    switch (m_state)
    {
    case 0:
    {
        ovActorBase* actor = m_dezev->GetActor();
        ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
        if (actor == nullptr || player == nullptr)
            return;
        DezevFacePlayer(*actor, *player);
        m_returnState = 0;
        // The timer is not cleared while waiting, so the facing is renewed each update until the
        // opening time has passed. The decloak then returns into state 1, which picks the first
        // attack.
        if (m_timer > c_openingTime)
        {
            m_returnState = 1;
            m_dezev->GetDecloak().Call(this);
        }
        break;
    }
    case 1:
        s_rotation = (s_rotation + 1) % 3;
        // Returning to this same state is what keeps the rotation going: each finished attack
        // leads straight to the next pick.
        m_returnState = 1;
        switch (s_rotation)
        {
        case 0:
            m_dezev->GetAttackOne().Call(this);
            break;
        case 1:
            m_dezev->GetLaserParallel().Call(this);
            break;
        case 2:
            m_dezev->GetSidewaysPattern().Call(this);
            break;
        default:
            KSW_FATAL("[ovAiModeDezevInitialAttack::Update] - You did a bad bad thing!\n");
        }
        break;
    default:
        KSW_FATAL("[ovAiModeDezevInitialAttack::Update] - Entered an unknown state.");
    }
}

// Spoke attack.

void ovAiModeDezevSpokeAttack::Call(ovAiMode* caller, float start, float end, float step)
{
    HaveBeenCalled(caller);
    m_state = 0;
    m_returnState = 2;
    m_start = start;
    m_end = end;
    m_step = step;
    m_angle = start;
    m_shots = 0;
}

void ovAiModeDezevSpokeAttack::Update(float dt)
{
    if (m_state != 0 && m_state != 1)
        KSW_FATAL("[ovAiModeDezevSpokeAttack::Update] - Entered an unknown state.");
    ovCreatureAi2& owner = *GetOwner();
    ovActorBase* actor = owner.GetActor();
    if (actor == nullptr)
        return;
    if (m_state == 1)
    {
        if (!actor->IsAttackActive(0) && !actor->IsAttackActive(1))
            ReturnToCaller(dt);
        return;
    }
    // The sweep is paced by the guns, not by dt: while either gun is not ready, neither the shot
    // count nor the angle moves.
    if (!actor->IsAttackReady(0) || !actor->IsAttackReady(1))
        return;
    // Counts 1 to 4 fire, 5, 6 and 0 stay silent. The angle advances in the silent ones too, which
    // leaves open wedges between the groups of shots.
    if (++m_shots >= c_cycle)
        m_shots = 0;
    if (m_shots >= 1 && m_shots <= c_firing)
    {
        const mlVector3D position = owner.GetPosition();
        const mlQuaternion orientation = owner.GetOrientation();
        const mlQuaternion q(mlVector3D(0.0f, 0.0f, 1.0f), m_angle);
        // For a turn about z, negating w gives the turn by the opposite angle, because a
        // quaternion and its negative rotate alike. The second gun thus mirrors the first across
        // the boss's facing.
        const mlQuaternion mirror(-q.w, q.x, q.y, q.z);
        const mlVector3D far(100.0f, 0.0f, 1.0f);
        actor->GetTargetControl(0)->SetInterest(position + (orientation * q).TransformVector(far));
        actor->StartAttack(0);
        actor->GetTargetControl(1)->SetInterest(position + (orientation * mirror).TransformVector(far));
        actor->StartAttack(1);
    }
    m_angle += m_step;
    // The sign of the step decides which side of the end is past it. The end itself is still used:
    // 0 to 2 in steps of 1 visits 0, 1 and 2, and stops at 3.
    if (m_step >= 0.0f ? m_angle > m_end : m_angle < m_end)
        m_state = 1;
}

// Attack modes.

void ovAiModeDezevAttackBase::Call(ovAiMode* caller)
{
    HaveBeenCalled(caller);
    m_state = 0;
    m_returnState = 5;
    m_spare = 0;
}

// Steps through orbit (0), turn (1), start the special (2) and wait for its end (3). The texts
// come from the calling mode, so errors and traces name the attack that is running.
void ovAiModeDezevAttackBase::UpdateRotationAttack(float dt, float radius, int special, const char* unknownState,
                                                   const char* name)
{
    if (m_state < 0 || m_state > 4)
        KSW_FATAL("%s", unknownState);
    ovActorBase* actor = m_dezev->GetActor();
    ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (actor == nullptr || player == nullptr)
        return;
    switch (m_state)
    {
    case 0:
        DezevTrace(*m_dezev, "starts", name, special);
        m_returnState = 1;
        // With a positive radius the angle is 0, straight ahead of the player. The orbit's return
        // enters state 1.
        m_dezev->GetOrbit().Call(this, std::atan2(0.0f, radius), radius);
        break;
    case 1:
        if (!actor->IsTurnOnSpotReady())
            return;
        DezevFacePlayer(*actor, *player);
        m_state = 2;
        break;
    case 2:
        // The special waits for the turn to finish. The facing is not renewed here, so the boss
        // looks to where the player stood when the turn began.
        if (actor->IsTurnOnSpotActive() || !actor->IsSpecificReady(special))
            return;
        actor->StartSpecific(special);
        DezevTrace(*m_dezev, "starts special command", "", special);
        m_state = 3;
        break;
    case 3:
        if (actor->IsSpecificActive(special))
            break;
        DezevTrace(*m_dezev, "ends special command", "", special);
        DezevTrace(*m_dezev, "ends", name, special);
        // Comes last, because the caller can pick and call its next attack inside this call.
        ReturnToCaller(dt);
        break;
    default:
        break;
    }
}

void ovAiModeDezevAttackDecloak::Update(float dt)
{
    ovActorBase* actor = m_dezev->GetActor();
    // Uses states 0 and 3 only. The type is compared before the cast, so a body of another type is
    // never read as an ovActorDezev; with such a body the mode stays in state 3.
    if (m_state == 0)
    {
        ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
        if (actor == nullptr || player == nullptr)
            return;
        m_state = 3;
        DezevFacePlayer(*actor, *player);
    }
    else if (m_state == 3 && actor != nullptr && actor->GetTypeInfo() == &ovActorDezev::c_typeInfo &&
             static_cast<ovActorDezev*>(actor)->IsDecloaked())
    {
        ReturnToCaller(dt);
    }
}

void ovAiModeDezevAttackOne::Update(float dt)
{
    UpdateRotationAttack(dt, c_radius, c_special, "[ovAiModeDezevAttackOne::Update] - Entered an unknown state.",
                         "attack one, special command ");
}

void ovAiModeDezevAttackLaserParallel::Update(float dt)
{
    UpdateRotationAttack(dt, c_radius, c_special,
                         "[ovAiModeDezevAttackLaserParallel::Update] - Entered an unknown state.",
                         "laser parallel, special command ");
}

void ovAiModeDezevAttackSidewaysPattern::Update(float dt)
{
    UpdateRotationAttack(dt, c_radius, c_special,
                         "[ovAiModeDezevAttackSidewaysPattern::Update] - Entered an unknown state.",
                         "sideways pattern, special command ");
}

// The creature.

ovCreatureDezev::ovCreatureDezev(const dkObject* placement) : ovCreatureAiKind(placement)
{
    AdoptModes({&m_follow, &m_gotoNextNode, &m_patrol, &m_wait, &m_orbit, &m_initialAttack, &m_spokeAttack,
                &m_decloak, &m_attackOne, &m_laserParallel, &m_sidewaysPattern},
               nullptr);
    // These modes reach the creature through m_dezev, which starts out null, so it is set before
    // any update. The orbit and the spoke attack use GetOwner instead.
    m_initialAttack.SetDezev(this);
    // The casts give the four different mode types one common pointer type, which a braced list in
    // a range-for needs.
    for (ovAiModeDezevAttackBase* mode :
         {static_cast<ovAiModeDezevAttackBase*>(&m_decloak), static_cast<ovAiModeDezevAttackBase*>(&m_attackOne),
          static_cast<ovAiModeDezevAttackBase*>(&m_laserParallel),
          static_cast<ovAiModeDezevAttackBase*>(&m_sidewaysPattern)})
        mode->SetDezev(this);
}

void ovCreatureDezev::Initialise(ovActorBase* actor)
{
    ovCreatureAiKind::Initialise(actor);
    ShowBossHealthBar(this);
}

void ovCreatureDezev::Update(float dt)
{
    if (!ovCutSceneSystem::CutSceneActive())
    {
        ovCreatureAiKind::Update(dt);
        return;
    }
    // Mode states and timers stand still meanwhile, but a special of the body can end, and the
    // attack then notices it in its first update after the cut-scene.
    if (ovActorBase* actor = GetActor())
        actor->Update(dt);
}

float ovCreatureDezev::GetMaxHealth() const
{
    return GetCreatureData() != nullptr ? GetCreatureData()->GetHealth() : ovInitialCreatureData::c_defaultHealth;
}
