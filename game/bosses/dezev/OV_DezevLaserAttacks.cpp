#include "game/bosses/dezev/OV_DezevLaserAttacks.h"

#include "game/bosses/dezev/OV_ActorDezev.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Transform.h"

#include <algorithm>

namespace
{

constexpr float c_degrees = 0.017453292f;
constexpr float c_wideLaser = 2.2f;
constexpr float c_narrowLaser = 1.8f;
constexpr float c_maxBlastDistance = 15.0f;
constexpr float c_blastInterval = 0.3f;
constexpr float c_blastTime = 2.0f;
constexpr float c_sweepAngle = 40.0f * c_degrees;
constexpr float c_sawAngle = 30.0f * c_degrees;
constexpr float c_chargeSpeed = 4.5f;
constexpr float c_chargeTime = 4.0f;
constexpr float c_levelDistance = 0.9f;

} // namespace

mlVector3D ovAttack_ParallelLaser::Reference(const mlVector3D& point) const
{
    mlTransform toWorld;
    spSceneUtil::BuildLocalToWorldTransform(toWorld, m_staticData->m_referenceNode);
    return toWorld.TransformPoint(point);
}

bool ovAttack_ParallelLaser::Start()
{
    if (IsActive())
        return false;
    m_state = 0;
    m_shots = 0;
    m_bursts = 0;
    m_heightIndex = 0;
    for (int i = 0; i < ovActorDezev::c_tentacleCount; ++i)
        m_staticData->m_actor->EnableTentacleLaser(i, false);
    return true;
}

void ovAttack_ParallelLaser::SnapStop()
{
    m_state = c_idle;
    for (int i = 0; i < ovActorDezev::c_tentacleCount; ++i)
        m_staticData->m_actor->EnableTentacleLaser(i, false);
}

void ovAttack_ParallelLaser::Sweep(float u, float dt)
{
    ovActorDezev& actor = *m_staticData->m_actor;
    actor.AimTentacleAtAngle(0, -c_sweepAngle + 2.0f * c_sweepAngle * u);
    actor.AimTentacleAtAngle(1, c_sweepAngle - 2.0f * c_sweepAngle * u);
    m_shotTimer += dt;
    if (m_shotTimer >= c_blastInterval)
    {
        m_shotTimer -= c_blastInterval;
        actor.ShootTentacle(0);
        actor.ShootTentacle(1);
    }
}

void ovAttack_ParallelLaser::Update(float dt)
{
    ovActorDezev& actor = *m_staticData->m_actor;
    switch (m_state)
    {
    case 0:
    {
        m_timer = 1.0f;
        m_state = 1;
        const mlVector3D left = Reference(mlVector3D(100.0f, 100.0f, 0.0f));
        const mlVector3D right = Reference(mlVector3D(100.0f, -100.0f, 0.0f));
        actor.AimTentacleAt(2, &left);
        actor.AimTentacleAt(3, &right);
        actor.SetTentacleY(2, c_wideLaser);
        actor.SetTentacleY(3, -c_wideLaser);
        [[fallthrough]];
    }
    case 1:
        m_timer -= dt;
        if (m_timer <= 0.0f)
        {
            actor.EnableTentacleLaser(2, true);
            actor.EnableTentacleLaser(3, true);
            m_timer = 1.0f;
            m_state = 2;
        }
        break;
    case 2:
    {
        m_timer = std::max(m_timer - dt, 0.0f);
        const float u = 1.0f - m_timer;
        const mlVector3D left = Reference(mlVector3D(100.0f, 100.0f * (1.0f - u), 0.0f));
        const mlVector3D right = Reference(mlVector3D(100.0f, -100.0f * (1.0f - u), 0.0f));
        actor.AimTentacleAt(2, &left);
        actor.AimTentacleAt(3, &right);
        const float y = c_wideLaser + (c_narrowLaser - c_wideLaser) * u;
        actor.SetTentacleY(2, y);
        actor.SetTentacleY(3, -y);
        if (m_timer <= 0.0f)
            m_state = 3;
        break;
    }
    case 3:
    {
        m_timer = 0.5f;
        m_state = 4;
        const mlVector3D ahead = Reference(mlVector3D(c_maxBlastDistance, 0.0f, 0.0f));
        actor.AimTentacleAt(0, &ahead);
        actor.AimTentacleAt(1, &ahead);
        [[fallthrough]];
    }
    case 4:
        m_timer -= dt;
        if (m_timer <= 0.0f)
        {
            m_timer = 0.0f;
            m_shotTimer = 0.0f;
            m_state = 5;
        }
        break;
    case 5:
        m_timer = std::min(m_timer + dt, c_blastTime);
        if (m_timer >= c_blastTime)
            m_state = 6;
        Sweep(m_timer / c_blastTime, dt);
        break;
    case 6:
        m_timer = std::max(m_timer - dt, 0.0f);
        if (m_timer <= 0.0f)
            m_state = 7;
        Sweep(m_timer / c_blastTime, dt);
        break;
    case 7:
        m_timer = std::min(m_timer + dt, c_blastTime);
        if (m_timer >= c_blastTime)
        {
            m_timer = 0.0f;
            m_state = 8;
        }
        // The third sweep covers two thirds of the range.
        Sweep(m_timer / 3.0f, dt);
        break;
    case 8:
        actor.SetTentacleY(2, 0.2f);
        actor.SetTentacleY(3, -0.2f);
        actor.AimTentacleAtAngle(2, c_sawAngle);
        actor.AimTentacleAtAngle(3, -c_sawAngle);
        actor.SetTentacleTool(0, ovActorDezev::Tool_Saw);
        actor.SetTentacleTool(1, ovActorDezev::Tool_Saw);
        actor.DoSawbladeAttack(true);
        m_timer += dt;
        if (m_timer >= 0.5f)
        {
            m_timer = 0.0f;
            m_state = 9;
        }
        break;
    case 9:
    {
        m_timer += dt;
        if (spSceneNode* node = actor.GetNode())
            ovScriptRoutines::AddLocalOffsetToPosition(*node, mlVector3D(c_chargeSpeed * dt, 0.0f, 0.0f));
        bool level = false;
        if (ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase())
        {
            const mlVector3D forward = actor.GetOrientation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
            level = (player->GetPosition() - actor.GetPosition()) * forward < c_levelDistance;
        }
        if (m_timer > c_chargeTime || level)
        {
            m_timer = 0.0f;
            actor.SetTentacleTool(0, ovActorDezev::Tool_GunTip);
            actor.SetTentacleTool(1, ovActorDezev::Tool_GunTip);
            actor.DoSawbladeAttack(false);
            m_state = 10;
        }
        break;
    }
    case 10:
        m_timer += dt;
        if (m_timer > 2.0f)
            m_state = c_done;
        break;
    case c_done:
        actor.SetTentacleToNeutral(m_shootingTentacle);
        Stop();
        break;
    case c_idle:
        break;
    default:
        KSW_FATAL("[ovAttack_ParallelLaser::Update] - Entered an unknown state.");
    }
}
