/*
 * Holds three attacks built as small state machines: Start refuses while the attack is active,
 * Update advances it, and SnapStop puts it back to idle. The first two give up when the player
 * leaves the cone in front of the boss. Attack one sends a whole fan from one weapon within a
 * single update, the sideways pattern moves the actor's node and shoots as it travels, and the
 * salute only starts attacks the actor already has. Actor, weapon and tuning come from the static
 * data.
 */
#include "game/bosses/dezev/OV_DezevGunAttacks.h"

#include "game/actors/OV_ActorWeapon.h"
#include "game/bosses/dezev/OV_ActorDezev.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/enemyweapons/dezev/OV_DezevFireyProjectileMuzzleControl.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Transform.h"

#include <cmath>

namespace
{

// Radians: 60, 5, 10, 20 and 40 degrees.
constexpr float c_coneHalfAngle = 1.0471976f;
constexpr float c_centralGap = 0.0872665f;
constexpr float c_sideGapInner = 0.1745329f;
constexpr float c_sideGapOuter = 0.3490658f;
constexpr float c_sideTentacleAngle = 0.6981317f;

// The Dezev's position plus its orientation applied to the offset.
mlVector3D DezevPointAt(ovActorDezev& actor, const mlVector3D& offset)
{
    return actor.GetPosition() + actor.GetOrientation().TransformVector(offset);
}

} // namespace

bool ovDezevPlayerInCone(ovActorDezev& actor)
{
    ovCreatureBase* creature = actor.GetCreature();
    ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (creature == nullptr || player == nullptr)
        return false;
    const float angle = ovScriptRoutines::AngleToCreature(*creature, *player);
    // Both limits are exclusive, so exactly 60 degrees counts as outside.
    return angle > -c_coneHalfAngle && angle < c_coneHalfAngle;
}

// Attack one.

ovAttack_DezevOne::~ovAttack_DezevOne()
{
    EndMuzzle();
}

bool ovAttack_DezevOne::InGap(float angle, bool centralPattern)
{
    // The two patterns' gaps do not overlap, so a direction spared by one volley is fired at in
    // the next. At 0 degrees only the central pattern skips; at 15 or -15 only the other one does.
    if (centralPattern)
        return angle >= -c_centralGap && angle <= c_centralGap;
    const float size = std::fabs(angle);
    return size >= c_sideGapInner && size <= c_sideGapOuter;
}

bool ovAttack_DezevOne::Start()
{
    if (IsActive())
        return false;
    ovActorDezev& actor = *m_staticData->m_actor;
    m_state = State_Charge;
    // The first volley leaves the centre open; later ones alternate.
    m_pattern = true;
    m_volleys = 0;
    m_timer = c_chargeTime;
    const float heights[ovActorDezev::c_tentacleCount] = {0.2f, -0.2f, 0.2f, -0.2f};
    for (int i = 0; i < ovActorDezev::c_tentacleCount; ++i)
        actor.SetTentacleY(i, heights[i]);
    mlTransform toWorld;
    spSceneUtil::BuildLocalToWorldTransform(toWorld, actor.GetNode());
    const mlVector3D aim = toWorld.TransformPoint(mlVector3D(100.0f, 0.0f, 0.0f));
    for (int i = 0; i < ovActorDezev::c_tentacleCount; ++i)
        actor.AimTentacleAt(i, &aim);
    // SetState can make the attack idle without SnapStop, so a control may still be held here. It
    // is ended before the pointer is overwritten.
    EndMuzzle();
    spSceneNode* muzzle = m_staticData->m_weapon->GetMuzzle();
    // With no free control the attack runs without the flash.
    m_muzzle = muzzle != nullptr ? ovScheduledObjectArchive_FindFreeObject<ovDezevFireyProjectileMuzzleControl>()
                                 : nullptr;
    if (m_muzzle != nullptr)
    {
        m_muzzle->Begin(*muzzle);
        // The timer still holds the full charge time here, so the flash prepares for as long as
        // the charge lasts.
        m_muzzle->PrepareToFire(m_timer);
    }
    return true;
}

void ovAttack_DezevOne::FireVolley()
{
    if (m_muzzle != nullptr)
        m_muzzle->Fire();
    ovActorDezev& actor = *m_staticData->m_actor;
    ovActorWeapon& weapon = *m_staticData->m_weapon;
    // Position and facing are read once, so the whole fan spreads from one pose.
    const mlQuaternion facing = actor.GetOrientation();
    const mlVector3D position = actor.GetPosition();
    // The angle is accumulated in single precision: 49 directions.
    for (float a = c_fanHalfAngle; a >= -c_fanHalfAngle; a -= c_fanStep)
    {
        if (InGap(a, m_pattern))
            continue;
        const mlQuaternion turn(mlVector3D(0.0f, 0.0f, 1.0f), a);
        // One aim point serves every shot, so it has to be moved before each fire request. The
        // local point is 100 ahead and 1 up, turned by the fan angle and then by the boss's
        // facing.
        weapon.GetAimInterest().SetInterest(position + (facing * turn).TransformVector(mlVector3D(100.0f, 0.0f, 1.0f)));
        weapon.CacheFireRequest();
        weapon.Fire();
    }
}

void ovAttack_DezevOne::Update(float dt)
{
    switch (m_state)
    {
    case State_Charge:
        // The timer counts down here but up in the pause, and firing does not reset it. The small
        // overshoot below zero is therefore added to the first pause: from -0.01 it takes 1.01
        // seconds.
        m_timer -= dt;
        if (m_timer < 0.0f)
            m_state = State_Fire;
        break;
    case State_Fire:
        FireVolley();
        m_state = State_Pause;
        break;
    case State_Pause:
        m_timer += dt;
        if (m_timer < c_volleyInterval)
            break;
        // Checked only between volleys, so a fan once begun is fired whole.
        if (!ovDezevPlayerInCone(*m_staticData->m_actor))
        {
            SnapStop();
            break;
        }
        ++m_volleys;
        // The pause also follows the fifth volley, so the tentacles and the muzzle control are
        // held for one more interval before the stop.
        if (m_volleys < c_volleys)
        {
            m_timer = 0.0f;
            m_pattern = !m_pattern;
            m_state = State_Fire;
        }
        else
            SnapStop();
        break;
    case State_Idle:
        break;
    default:
        KSW_FATAL("[ovAttack_DezevOne::Update] - Entered an unknown state.");
    }
}

// The control is borrowed from the archive, so it is ended and not deleted. Clearing the pointer
// makes a repeated call harmless.
void ovAttack_DezevOne::EndMuzzle()
{
    if (m_muzzle != nullptr)
        m_muzzle->End();
    m_muzzle = nullptr;
}

void ovAttack_DezevOne::SnapStop()
{
    m_state = State_Idle;
    for (int i = 0; i < ovActorDezev::c_tentacleCount; ++i)
        m_staticData->m_actor->SetTentacleToNeutral(i);
    EndMuzzle();
}

// The sideways pattern.

bool ovAttack_SidewaysPattern::Start()
{
    if (IsActive())
        return false;
    m_state = 1;
    m_sinceShot = 0.0f;
    m_totalOffset = 0.0f;
    m_velocity = m_staticData->m_strafeSpeed;
    m_shotTimer = 0.0f;
    return true;
}

void ovAttack_SidewaysPattern::Shoot(int tentacle, bool fire)
{
    ovActorDezev& actor = *m_staticData->m_actor;
    mlVector3D offset(1000.0f, 0.0f, 1.0f);
    // A sideways offset of 1000 * tan(40 degrees), about 839, at 1000 ahead puts the aim 40
    // degrees off the facing.
    if (tentacle == 2)
        offset.y = 1000.0f * std::tan(c_sideTentacleAngle);
    else if (tentacle == 3)
        offset.y = 1000.0f * std::tan(-c_sideTentacleAngle);
    const mlVector3D target = DezevPointAt(actor, offset);
    actor.AimTentacleAt(tentacle, &target);
    if (fire)
        actor.ShootTentacle(tentacle);
}

void ovAttack_SidewaysPattern::ShootForward()
{
    Shoot(0, true);
    Shoot(1, true);
}

void ovAttack_SidewaysPattern::Update(float dt)
{
    if (m_state < 1 || m_state > c_idle)
        KSW_FATAL("[ovAttack_SidewaysPattern::Update] - Entered an unknown state.");
    if (m_state == c_idle)
        return;
    ovActorDezev& actor = *m_staticData->m_actor;
    // Both distances are signed: m_sinceShot runs from the last forward shot, m_totalOffset from
    // where the strafe began.
    if (m_state >= 2 && m_state <= 5)
    {
        const float step = m_velocity * dt;
        m_sinceShot += step;
        m_totalOffset += step;
        if (spSceneNode* node = actor.GetNode())
            ovScriptRoutines::AddLocalOffsetToPosition(*node, mlVector3D(0.0f, step, 0.0f));
    }
    // Stopping here leaves the boss where the strafe has taken it; nothing moves it back.
    if (!ovDezevPlayerInCone(actor))
    {
        Stop();
        return;
    }
    m_shotTimer += dt;
    if (m_shotTimer > c_sideShotInterval)
    {
        // Subtracting keeps the remainder, so the average rate holds: 0.21 leaves 0.01 towards the
        // next pair. One update fires at most one pair.
        m_shotTimer -= c_sideShotInterval;
        Shoot(2, true);
        Shoot(3, true);
    }
    const float spacing = m_staticData->m_shotSpacing;
    const float halfWidth = m_staticData->m_sweepHalfWidth;
    switch (m_state)
    {
    case 1:
        ShootForward();
        m_state = 2;
        break;
    case 2:
    case 4:
        if (m_sinceShot >= spacing)
        {
            m_sinceShot -= spacing;
            ShootForward();
        }
        // Turns once less than one spacing is left: with a half width of 10 and a spacing of 2,
        // past 8. In state 4 the same margin applies to the starting point, so an offset of -1.9
        // ends the sweep.
        if (m_state == 2 && halfWidth - m_totalOffset < spacing)
        {
            m_state = 3;
            m_velocity = -m_velocity;
        }
        else if (m_state == 4 && -m_totalOffset < spacing)
            m_state = 5;
        break;
    case 3:
        if (m_sinceShot <= -spacing)
        {
            m_sinceShot += spacing;
            ShootForward();
        }
        // The mirror of the test in state 2: with 10 and 2 it turns once the offset is below -8.
        // What is left in m_sinceShot carries over the turn and has to be travelled back first.
        if (-halfWidth - m_totalOffset > -spacing)
        {
            m_state = 4;
            m_velocity = -m_velocity;
        }
        break;
    // State 5 has already moved one last step above, so the strafe ends near its starting point,
    // not exactly on it.
    default:
        Stop();
        break;
    }
}

// The salute.

bool ovAttack_MultiGunSalute::Start()
{
    if (IsActive())
        return false;
    ovActorBase& actor = *m_staticData->m_actor;
    // All attacks are checked before any is started, so a refusal leaves none of them running.
    for (int32_t i = 0; i < m_staticData->m_count; ++i)
        if (!actor.IsAttackReady(m_staticData->m_attacks[i]))
            return false;
    m_state = State_Start;
    return true;
}

void ovAttack_MultiGunSalute::Update(float)
{
    ovActorBase& actor = *m_staticData->m_actor;
    switch (m_state)
    {
    case State_Start:
        for (int32_t i = 0; i < m_staticData->m_count; ++i)
            actor.StartAttack(m_staticData->m_attacks[i]);
        m_state = State_Starting;
        break;
    case State_Starting:
        // Waits until all listed attacks are active in the same update, then goes idle. The salute
        // is over once the guns have begun, not when they finish.
        for (int32_t i = 0; i < m_staticData->m_count; ++i)
            if (!actor.IsAttackActive(m_staticData->m_attacks[i]))
                return;
        m_state = State_Idle;
        break;
    case State_Idle:
        break;
    default:
        KSW_FATAL("[ovAttack_MultiGunSalute::Update] - Entered an unknown state.");
    }
}

void ovAttack_MultiGunSalute::SnapStop()
{
    ovActorBase& actor = *m_staticData->m_actor;
    // Done in any state, so it also stops guns that are still firing after the salute has gone
    // idle.
    for (int32_t i = 0; i < m_staticData->m_count; ++i)
        actor.StopAttack(m_staticData->m_attacks[i]);
    m_state = State_Idle;
}
