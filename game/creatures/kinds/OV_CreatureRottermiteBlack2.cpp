/*
 * Runs the black Rottermite's attack as two modes, a charge and a jump, each a small state
 * machine. The charge moves the actor at the player and calls the jump once the player stands in
 * the wedge ahead and the move has ended; both can also call the actor attack. A mode that calls
 * another sets its own resume state, and its DoReturn makes that the current state and runs an
 * update at once. Initialise has to come before the first charge: it gives the jump its actor and
 * the charge its jump, and without them no leap is made.
 */
#include "game/creatures/kinds/OV_CreatureRottermiteBlack2.h"

#include "game/actors/animation/OV_ActorInterestPoint.h"
#include "game/actors/kinds/OV_ActorRottermiteBlack.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "physics/PL_CollisionManager.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"
#include "support/UT_Geometry.h"

const kswString ovCreatureRottermiteBlack2::s_actorName = "ovActorRottermiteBlack";

namespace
{

// One chance in n on the game's random sequence; none without it.
bool OneChanceIn(uint32_t n)
{
    // Without the random sequence the charge never breaks off to flame, and a jump past its quiet
    // failures picks the flame over the run-off.
    shRandom* random = shRandom::GetInstance();
    return random != nullptr && random->GetIntegerBelow(n) == 0;
}

// Uniform in [low, high]; the middle without the random sequence.
float UniformDraw(float low, float high)
{
    // With no random sequence a retreat is 8 units long at angle 0, straight ahead.
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(low, high) : (low + high) * 0.5f;
}

// The vector's direction, or the X axis for a zero vector.
mlVector3D UnitOrX(const mlVector3D& v)
{
    const float length = v.Magnitude();
    return length > 0.0f ? v * (1.0f / length) : mlVector3D(1.0f, 0.0f, 0.0f);
}

// Rotates only; callers add the owner's position to get a point in the world.
mlVector3D Turned(const mlQuaternion& rotation, const mlVector3D& v)
{
    const mlVector3D turned = rotation.TransformVector(v);
    return mlVector3D(turned.x, turned.y, turned.z);
}

// With no player or no target control 0, the interest set earlier stays in place.
void AimAtPlayer(ovActorBase& actor)
{
    ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    ovActorInterestPointInfo2Wrapper* target = actor.GetTargetControl(0);
    if (player != nullptr && target != nullptr)
        target->SetInterest(player);
}

} // namespace

// The jump.

bool ovAiModeRottermiteBlackJump::IsJumpPathFree(const mlVector3D& from, const mlVector3D& to)
{
    const mlVector3D raise(0.0f, 0.0f, c_pathRaise);
    const mlVector3D a = from + raise;
    const mlVector3D b = to + raise;
    // Until the collision manager is started, the line of sight alone decides.
    if (plCollisionManager::IsStarted())
    {
        plCollisionEntity* hit = nullptr;
        mlVector3D at;
        plCollisionManager::TestRay(hit, at, a, b, c_pathEntityTypes, nullptr);
        if (hit != nullptr)
            return false;
    }
    return ovScriptRoutines::LineOfSight(a, b, 0.0f);
}

void ovAiModeRottermiteBlackJump::Call(ovAiMode* caller)
{
    HaveBeenCalled(caller);
    m_state = State_TakeOff;
    // 4 is not a valid state: a return before another resume state is set ends in the fatal check
    // of Update.
    m_resumeState = 4;
}

void ovAiModeRottermiteBlackJump::DoReturn(float dt)
{
    m_state = m_resumeState;
    Update(dt);
}

void ovAiModeRottermiteBlackJump::Update_JumpForwards(float dt)
{
    ovCreatureAi2& owner = *GetOwner();
    const mlVector3D own = owner.GetPosition();
    // Serves the test only, as StartJump takes no target. The point lies at 1.5 times the jump's
    // displacement, so a displacement of 4 units needs 6 free units.
    const mlVector3D landing =
        own + Turned(owner.GetOrientation(), m_actor->GetJumpLocalDisplacement() * c_landingScale);
    if (IsJumpPathFree(own, landing))
    {
        m_actor->StartJump();
        m_failedJumps = 0;
        // Stays off until the State_InTheAir step sees the jump end and enables it again.
        if (plxCollisionNode* collision = m_actor->GetCollisionNode())
            collision->Disable();
        m_state = State_InTheAir;
        return;
    }
    // The count carries over between calls and is cleared by a leap. Counts 0, 1 and 2 return
    // quietly, so the fourth blocked try in a row is the first to go on to the run-off or the
    // flame.
    const int32_t before = m_failedJumps++;
    if (before < c_quietFailures)
    {
        ReturnToCaller(dt);
        return;
    }
    if (OneChanceIn(c_runOffChance))
    {
        m_state = State_PickLine;
        m_timer = c_pickLineTime;
        return;
    }
    AimAtPlayer(*m_actor);
    owner.GetModeActorAttack()->Call(this, 1, true);
    // The charge calls this mode with no move active, so coming back in State_RunOff returns to
    // the caller at once unless a move has started meanwhile.
    m_resumeState = State_RunOff;
}

void ovAiModeRottermiteBlackJump::Start_Retreat(float)
{
    ovCreatureAi2& owner = *GetOwner();
    const float distance = c_runOffDistance + UniformDraw(-c_runOffSpread, c_runOffSpread);
    // The range widens while no free line is found: 30 degrees to either side with 1.5 seconds
    // left, 105 with 0.75 left, and 180, the full circle, at 0.
    const float range = c_narrowestDegrees + c_wideningDegrees * (1.0f - m_timer / c_pickLineTime);
    const float angle = UniformDraw(-range, range) * c_mlDegreesToRadians;
    const mlQuaternion orientation = owner.GetOrientation();
    const mlVector3D facing = Turned(orientation, mlVector3D(1.0f, 0.0f, 0.0f)) * distance;
    const mlVector3D v = Turned(mlQuaternion(mlAxis_Z, angle), facing);
    const mlVector3D own = owner.GetPosition();
    // A blocked line leaves the state at State_PickLine, so the next update draws a new one. A run
    // of 8 units is tested over 12.
    if (!IsJumpPathFree(own, own + UnitOrX(v) * (distance + c_runOffClearance)))
        return;
    m_actor->StartMove(own + v);
    m_state = State_RunOff;
    m_timer = c_runOffTime;
}

void ovAiModeRottermiteBlackJump::Update(float dt)
{
    if (m_state < State_TakeOff || m_state > State_RunOff)
        KSW_FATAL("[ovAiModeRottermiteBlackJump::Update] - Entered an unknown state.");
    if (m_actor == nullptr)
        return;
    switch (m_state)
    {
    case State_TakeOff:
        Update_JumpForwards(dt);
        break;
    case State_InTheAir:
        if (!m_actor->IsJumpActive())
        {
            if (plxCollisionNode* collision = m_actor->GetCollisionNode())
                collision->Enable();
            m_state = State_PickLine;
            m_timer = c_pickLineTime;
        }
        break;
    case State_PickLine:
        Start_Retreat(dt);
        break;
    default:
        // The time limit keeps a body that cannot finish its move from holding this mode forever.
        if (!m_actor->IsMoveActive() || m_timer < 0.0f)
            ReturnToCaller(dt);
        break;
    }
    // Also runs on the update that set the timer: with a dt of 0.05 the first line is drawn at
    // 1.45 seconds, a range of 35 degrees.
    m_timer -= dt;
}

// The charge.

void ovAiModeRottermiteBlackCharge::Call(ovAiMode* caller)
{
    HaveBeenCalled(caller);
    m_state = State_Hunt;
    m_resumeState = State_Unhandled;
}

void ovAiModeRottermiteBlackCharge::Reset()
{
    m_state = State_Unhandled;
    m_resumeState = State_Unhandled;
}

void ovAiModeRottermiteBlackCharge::DoReturn(float dt)
{
    // Updating in the same step means a return into State_Pause starts its wait without losing an
    // update.
    m_state = m_resumeState;
    Update(dt);
}

void ovAiModeRottermiteBlackCharge::Update(float)
{
    if (m_state != State_Hunt && m_state != State_Pause)
        KSW_FATAL("[ovAiModeRottermiteBlackCharge::Update] - Entered an unknown state.");
    ovCreatureAi2& owner = *GetOwner();
    ovActorBase* actor = owner.GetActor();
    ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (actor == nullptr || player == nullptr)
        return;
    if (m_state == State_Pause)
    {
        owner.GetModeWait()->Call(this, c_pauseTime);
        m_resumeState = State_Hunt;
        return;
    }
    // The draw is made on every hunting update, near or far.
    const bool flame = OneChanceIn(c_flameChance);
    // Height does not count: a player 9 units off in x and 8 in y gives 81 + 64 = 145, just over
    // the limit of 144.
    if (flame && ovScriptRoutines::CreatureToCreatureDistSquared2D(owner, *player) > c_flameBeyondSquared)
    {
        AimAtPlayer(*actor);
        owner.GetModeActorAttack()->Call(this, 1, true);
        m_resumeState = State_Pause;
        return;
    }
    const spSceneNode* node = actor->GetNode();
    const mlTransform& transform =
        node != nullptr ? node->GetLocalToParentTransformOrIdentity() : mlTransformIdentity;
    // The wedge narrows towards the body, its half width being an eighth of the distance ahead:
    // 0.25 at 2 units, 0.5 at 4.
    const mlVector3D left = transform.TransformPoint(mlVector3D(c_wedgeReach, c_wedgeHalfWidth, 0.0f));
    const mlVector3D right = transform.TransformPoint(mlVector3D(c_wedgeReach, -c_wedgeHalfWidth, 0.0f));
    const mlVector3D own = owner.GetPosition();
    const mlVector3D target = player->GetPosition();
    if (!utPointInsideConvexPoly2D(target, 3, &own, &left, &right))
    {
        actor->StartMove(target);
        return;
    }
    actor->StopMove();
    // If the move is still active after the stop, the state remains State_Hunt and the next update
    // makes the flame draw and the wedge test afresh.
    if (!actor->IsMoveActive() && m_jump != nullptr)
    {
        m_jump->Call(this);
        m_resumeState = State_Pause;
    }
}

// The creature.

ovCreatureRottermiteBlack2::ovCreatureRottermiteBlack2(const dkObject* placement)
    : ovCreatureAiKind(placement)
{
    AdoptModes({&m_attackMain, &m_follow, &m_gotoNextNode, &m_patrolMain, &m_triggerCallback, &m_charge,
                &m_die, &m_shootAtPlayer, &m_shootStraight, &m_shootGridWise, &m_actorAttack, &m_wait,
                &m_jump},
               &m_triggerCallback);
}

void ovCreatureRottermiteBlack2::ResetAllModes()
{
    // The jump's Reset is empty, so its state, timer and failed count come through this unchanged.
    ovAiMode* const order[] = {&m_attackMain,    &m_follow,        &m_gotoNextNode,  &m_patrolMain,
                               &m_charge,        &m_jump,          &m_die,           &m_actorAttack,
                               &m_shootAtPlayer, &m_shootStraight, &m_shootGridWise, &m_wait};
    for (ovAiMode* mode : order)
        mode->Reset();
}

void ovCreatureRottermiteBlack2::Initialise(ovActorBase* actor)
{
    ovCreatureAiKind::Initialise(actor);
    // The cast is unchecked, so the actor must be of this type. Null stays null, and the jump then
    // waits in its state.
    m_jump.SetActor(static_cast<ovActorRottermiteBlack*>(actor));
    m_charge.SetJumpMode(&m_jump);
}
