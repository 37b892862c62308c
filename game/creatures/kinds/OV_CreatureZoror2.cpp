/*
 * Runs a suicide attack as a small state machine and wires it into a creature as its charge. Each
 * Update takes one state's step: approach moves the body towards the player, wind-up turns it and
 * counts time, attack fires once and leaves the mode at rest. Both tunings go back to their
 * defaults on Reset, so custom values have to be set after it.
 */
#include "game/creatures/kinds/OV_CreatureZoror2.h"

#include "game/actors/OV_ActorBase.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "animation/BK_AnimationActor.h"
#include "support/ML_Euler.h"
#include "support/ML_Scalar.h"

#include <cmath>

const kswString ovCreatureZoror2::s_actorName = "ovActorZoror";

namespace
{

// The line of sight runs from the player's middle to the Zoror's and sweeps this radius.
constexpr float c_playerEyeRaise = 0.5f;
constexpr float c_ownRaise = 0.4f;
constexpr float c_sightRadius = 0.25f;
constexpr float c_alreadyFacing = 0.0001f;

// The way a rotation makes the body face, on the ground plane: its X axis reversed.
mlVector3D Facing(const mlQuaternion& rotation)
{
    // Dropping z shortens the vector when the body is tilted, so the angle code divides by its
    // length.
    const mlVector3D x = rotation.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
    return mlVector3D(-x.x, -x.y, 0.0f);
}

float AngleBetween(const mlVector3D& a, const mlVector3D& b)
{
    const float lengths = a.Magnitude() * b.Magnitude();
    // A zero length has no angle, and the negated test catches NaN too.
    if (!(lengths > 0.0f))
        return 0.0f;
    float c = (a * b) / lengths;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    c = c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c);
    return std::acos(c);
}

} // namespace

// The kamikaze.

void ovAiModeZororKamikaze::Reset()
{
    m_state = State_Approach;
    m_timer = 0.0f;
    m_stoppingDist = c_defaultStoppingDist;
    m_pauseTime = c_defaultPauseTime;
}

void ovAiModeZororKamikaze::FacePlayer(const mlVector3D& own, const mlVector3D& player)
{
    ovActorBase* actor = GetOwner()->GetActor();
    bkAnimationActor* node = actor != nullptr ? actor->GetActor() : nullptr;
    if (node == nullptr)
        return;
    const mlQuaternion rotation = node->GetLocalToParentTransformOrIdentity().GetRotation();
    // Lining the reversed X axis up with this vector leaves the X axis itself pointing at the
    // player.
    const mlVector3D away(own.x - player.x, own.y - player.y, 0.0f);
    const mlVector3D facing = Facing(rotation);
    const float lengths = facing.Magnitude() * away.Magnitude();
    if (!(lengths > 0.0f))
        return;
    const float c = (facing * away) / lengths;
    // A cosine this near 1 means less than about 0.8 degrees to turn, and the orientation is left
    // untouched.
    if (std::fabs(1.0f - c) < c_alreadyFacing)
        return;
    float theta = std::acos(c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c));
    if (theta > c_mlPi)
        theta -= c_mlPi;
    const mlEulerAngles angles = mlEulerAnglesFromQuaternion(rotation);
    // Half the turn one way tells which way the whole turn goes.
    const mlQuaternion tried = mlQuaternionFromEulerAngles(mlEulerAngles(angles.x, angles.y, angles.z + theta / 2.0f));
    // For a 90 degree turn, trying +45 leaves either 45, so theta is added, or 135, so it is
    // subtracted.
    const float yaw = AngleBetween(Facing(tried), away) <= theta ? angles.z + theta : angles.z - theta;
    node->SetOrientation(mlQuaternionFromEulerAngles(mlEulerAngles(angles.x, angles.y, yaw)));
}

void ovAiModeZororKamikaze::Update(float dt)
{
    ovCreatureAi2& owner = *GetOwner();
    ovActorBase* actor = owner.GetActor();
    ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (actor == nullptr || player == nullptr)
        return;
    const mlVector3D own = owner.GetPosition();
    const mlVector3D target = player->GetPosition();
    switch (m_state)
    {
    case State_Approach:
    {
        const bool close = (own - target).Magnitude() < m_stoppingDist;
        if (close && ovScriptRoutines::LineOfSight(target + mlVector3D(0.0f, 0.0f, c_playerEyeRaise),
                                                   own + mlVector3D(0.0f, 0.0f, c_ownRaise), c_sightRadius))
        {
            actor->StopMove();
            m_state = State_WindUp;
            return;
        }
        // The player's position is passed anew on each update, so the approach follows a moving
        // player.
        actor->StartMove(target);
        return;
    }
    case State_WindUp:
        m_timer += dt;
        FacePlayer(own, target);
        actor->StartSpecific(0);
        // With steps of 0.5 and the default 2.2, the fifth update reaches 2.5 and the attack
        // starts on the sixth.
        if (m_timer > m_pauseTime)
            m_state = State_Attack;
        return;
    case State_Attack:
        actor->StartAttack(0);
        // Nothing in Update leaves this state, so the attack is not started again before a Reset.
        m_state = State_Done;
        return;
    default:
        return;
    }
}

// The creature.

ovCreatureZoror2::ovCreatureZoror2(const dkObject* placement) : ovCreatureAiKind(placement)
{
    AdoptModes({&m_attackMain, &m_follow, &m_gotoNextNode, &m_patrolMain, &m_triggerCallback, &m_kamikaze, &m_die},
               &m_triggerCallback);
    if (placement != nullptr && GetCreatureData() != nullptr)
        GetCreatureData()->SetInteger(ovInitialCreatureData::DataElementScorePoints, *placement,
                                      ovCreatureDB::c_scorePointsName);
}
