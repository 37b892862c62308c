/*
 * Steps two laser attacks as numbered states, one Update(dt) at a time. Start refuses while an
 * attack is active and otherwise sets state 0; Update then moves the state along until it calls
 * Stop, which goes through SnapStop back to idle. The crossing laser builds and turns its own
 * beams, while the parallel laser has none and works through the actor's four tentacles and a
 * reference node that fixes where they aim. One m_timer serves state after state, so a state has
 * to leave it as the next one expects, and set-up states fall through so that their first dt
 * already counts.
 */
#include "game/bosses/dezev/OV_DezevLaserAttacks.h"

#include "game/bosses/dezev/OV_ActorDezev.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "physics/PL_CollisionManager.h"
#include "render/extras/mesh/SP_MeshPrimitives.h"
#include "render/scene/SP_MeshSurface.h"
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
constexpr float c_leftLaser = 3.0f;
constexpr float c_rightLaser = 0.9f;
constexpr float c_weaveTime = 1.0f;
constexpr float c_weaveWait = 0.5f;
constexpr float c_burstShotTime = 0.375f;
constexpr float c_burstGap = 0.75f;
constexpr float c_patternWait = 1.5f;
constexpr float c_burstHeights[3] = {0.75f, 0.0f, -0.75f};

// Drawn and updated with the scene.
constexpr uint32_t c_shownAttribute = 0x2;
constexpr float c_beamHalfLength = 10.0f;
constexpr float c_beamHalfWidth = 0.15f;

// Built on the first call, so it does not depend on the order in which static objects of other
// source files are constructed.
const kswString& CommandBaseName()
{
    static const kswString name("CommandBase");
    return name;
}

} // namespace

// The three handlers forward through virtual calls, so a derived attack reacts by overriding the
// matching method. The owner pointer is neither owned nor checked for null; the attack creates its
// handlers and must outlive them.
void ovAttackWithCollision_CollisionHandler::HandleCollisionNormalisation_Internal(plxCollisionNode* node,
                                                                                    const mlVector3D& direction)
{
    m_owner->HandleCollisionNormalisation(node, direction);
}

void ovAttackWithCollision_CollisionHandler::HandleObjectCollision_Internal(plxCollisionNode::ObjectCollisionData* data)
{
    m_owner->HandleObjectCollision(data);
}

void ovAttackWithCollision_CollisionHandler::HandleWorldCollision_Internal(plxCollisionNode::WorldCollisionData* data)
{
    m_owner->HandleWorldCollision(data);
}

ovAttack_CrossingLaser::ovAttack_CrossingLaser(const ovAttack_CrossingLaserStaticData* staticData)
    : m_staticData(staticData)
{
    spSceneNode* parent = m_staticData->m_actor->GetNode();
    for (int i = 0; i < 2; ++i)
    {
        m_pivots[i] = new spSceneNode;
        m_pivots[i]->SetPosition(mlVector3D(1.0f, i == 0 ? 2.0f : -2.0f, 1.0f));
        m_pivots[i]->SetAttribute(c_shownAttribute, true);
        if (parent != nullptr)
            m_pivots[i]->SetParent(parent, spSceneNode::c_last);
        // The collision box hangs from the beam, or straight from the pivot when no mesh was
        // created, so the attack still has its boxes without anything to draw.
        spSceneNode* holder = m_pivots[i];
        m_beams[i] = spxMeshPrimitives::CreateBox(c_beamHalfLength, c_beamHalfWidth, c_beamHalfWidth);
        if (m_beams[i] != nullptr)
        {
            m_beams[i]->SetPosition(mlVector3D(c_beamHalfLength, 0.0f, 0.0f));
            m_beams[i]->SetAttribute(spSceneNodeAttribute_Visible, true);
            // Hidden while idle, as SnapStop leaves it.
            m_beams[i]->SetAttribute(c_shownAttribute, false);
            m_beams[i]->SetParent(m_pivots[i], spSceneNode::c_last);
            holder = m_beams[i];
        }
        // The box starts at its parent's origin and reaches 20 units along +X, 0.15 to either
        // side. It stays disabled until Start.
        m_collisionNodes[i] = new plxCollisionNode(
            ovCollisionEntity::c_strAlienWeapon, mlVector3D(0.0f, -c_beamHalfWidth, -c_beamHalfWidth),
            mlVector3D(2.0f * c_beamHalfLength, c_beamHalfWidth, c_beamHalfWidth));
        m_collisionNodes[i]->SetAttribute(spSceneNodeAttribute_Visible | c_shownAttribute, true);
        m_collisionNodes[i]->SetParent(holder, spSceneNode::c_last);
        m_handlers[i] = new ovAttackWithCollision_CollisionHandler(this);
        m_collisionNodes[i]->SetCollisionHandler(m_handlers[i]);
        m_collisionNodes[i]->Disable();
    }
}

ovAttack_CrossingLaser::~ovAttack_CrossingLaser()
{
    for (int i = 0; i < 2; ++i)
    {
        // Beams and collision nodes are not deleted by name because they sit below the pivots. The
        // handler goes after its pivot, since a collision node under that pivot points at it.
        delete m_pivots[i];
        delete m_handlers[i];
    }
}

bool ovAttack_CrossingLaser::Start()
{
    if (IsActive())
        return false;
    for (int i = 0; i < 2; ++i)
    {
        // Without a running collision manager the beams still show and swing, but their boxes are
        // not registered.
        if (plCollisionManager::IsStarted())
        {
            m_collisionNodes[i]->Register(CommandBaseName());
            m_collisionNodes[i]->Enable();
        }
        if (m_beams[i] != nullptr)
        {
            m_beams[i]->SetAttribute(c_shownAttribute, true);
            // The collision box is a child of the beam and moves with it: here it spans x 0 to 20
            // from the pivot, whereas the constructor's offset would put it at 10 to 30.
            m_beams[i]->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
        }
    }
    m_state = 0;
    return true;
}

void ovAttack_CrossingLaser::SnapStop()
{
    m_state = c_idle;
    for (int i = 0; i < 2; ++i)
    {
        if (m_beams[i] != nullptr)
            m_beams[i]->SetAttribute(c_shownAttribute, false);
        m_collisionNodes[i]->Deregister();
        m_collisionNodes[i]->Disable();
    }
}

// Turns the pivots by opposite angles about Z, so one m_angle drives both beams as mirror images.
void ovAttack_CrossingLaser::Orient()
{
    const mlQuaternion turn(mlVector3D(0.0f, 0.0f, 1.0f), m_angle);
    m_pivots[0]->SetOrientation(turn);
    // Negating only w gives the inverse rotation, because a quaternion and its negative turn
    // alike. At 45 degrees turn is about (0.924, 0, 0, 0.383), and (-0.924, 0, 0, 0.383) equals
    // minus (0.924, 0, 0, -0.383), a turn of -45 degrees.
    m_pivots[1]->SetOrientation(mlQuaternion(-turn.w, turn.x, turn.y, turn.z));
}

// Waits 1 second, swings in, holds for 0.5, swings out, waits 0.25 and stops. Each swing covers 75
// degrees at 12.5 a second, 6 seconds, so the whole attack lasts about 13.75 seconds plus the
// rounding to whole updates.
void ovAttack_CrossingLaser::Update(float dt)
{
    switch (m_state)
    {
    case 0:
        m_timer = 1.0f;
        m_state = 1;
        [[fallthrough]];
    case 1:
        m_timer -= dt;
        if (m_timer <= 0.0f)
        {
            // Orient is not called during the wait, so the pivots keep their last orientation
            // until state 2 turns them.
            m_angle = c_openAngle;
            m_state = 2;
        }
        break;
    case 2:
        m_angle -= c_swingSpeed * dt;
        Orient();
        // The angle is not clamped and may pass the limit by up to one step; the swing back starts
        // from wherever it ended.
        if (m_angle <= c_crossedAngle)
            m_state = 3;
        break;
    case 3:
        m_timer = 0.5f;
        m_state = 4;
        [[fallthrough]];
    case 4:
        m_timer -= dt;
        if (m_timer <= 0.0f)
            m_state = 5;
        break;
    case 5:
        m_angle += c_swingSpeed * dt;
        Orient();
        if (m_angle >= c_openAngle)
            m_state = 6;
        break;
    case 6:
        m_timer = 0.25f;
        m_state = 7;
        [[fallthrough]];
    case 7:
        m_timer -= dt;
        if (m_timer <= 0.0f)
            m_state = 8;
        break;
    case 8:
        Stop();
        break;
    case c_idle:
        break;
    default:
        KSW_FATAL("[ovAttack_CrossingLaser::Update] - Entered an unknown state.");
    }
}

mlVector3D ovAttack_ParallelLaser::Reference(const mlVector3D& point) const
{
    mlTransform toWorld;
    spSceneUtil::BuildLocalToWorldTransform(toWorld, m_staticData->m_referenceNode);
    return toWorld.TransformPoint(point);
}

// Resets the counters but not m_shootingTentacle, so the bursts go on with the gun tentacle whose
// turn it is. m_timer needs no reset because state 0 sets it.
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
    // The two guns mirror each other: u = 0 gives -40 and +40 degrees, u = 0.25 gives -20 and +20,
    // and at u = 0.5 both point at 0.
    actor.AimTentacleAtAngle(0, -c_sweepAngle + 2.0f * c_sweepAngle * u);
    actor.AimTentacleAtAngle(1, c_sweepAngle - 2.0f * c_sweepAngle * u);
    m_shotTimer += dt;
    if (m_shotTimer >= c_blastInterval)
    {
        // Subtracting the interval instead of zeroing keeps the remainder, so the firing rate does
        // not drift with the frame time: 0.32 leaves 0.02 towards the next pair. At most one pair
        // is fired per call.
        m_shotTimer -= c_blastInterval;
        actor.ShootTentacle(0);
        actor.ShootTentacle(1);
    }
}

void ovAttack_ParallelLaser::Weave(float fromLeft, float fromRight, float toLeft, float toRight, float dt,
                                   int32_t next)
{
    // Clamping makes u exactly 1 on the last step, so the heights land on their targets. A leg
    // expects m_timer to be 0 when it begins and leaves it so for the next. Halfway through the
    // first leg the heights are 2.4 and -1.35.
    m_timer = std::min(m_timer + dt, c_weaveTime);
    const float u = m_timer / c_weaveTime;
    m_staticData->m_actor->SetTentacleY(2, fromLeft + (toLeft - fromLeft) * u);
    m_staticData->m_actor->SetTentacleY(3, fromRight + (toRight - fromRight) * u);
    if (m_timer >= c_weaveTime)
    {
        m_timer = 0.0f;
        m_state = next;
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
            // The two lasers stay on through the later states until SnapStop turns them off.
            actor.EnableTentacleLaser(2, true);
            actor.EnableTentacleLaser(3, true);
            m_timer = 1.0f;
            m_state = 2;
        }
        break;
    case 2:
    {
        m_timer = std::max(m_timer - dt, 0.0f);
        // Valid as a 0 to 1 fraction only because the timer was set to exactly 1 second. At u =
        // 0.5 the aim points are 50 to either side and the heights 2.0 and -2.0; at u = 1 both aim
        // at the same point 100 ahead, which makes the beams nearly parallel.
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
            // Cleared once here and not between sweeps, so the firing rhythm carries over each
            // turn.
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
        // Runs the same timer back down from the 2 seconds state 5 left in it, which reverses the
        // sweep without a jump.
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
            // Distance to the player along the boss's forward axis only. A player off to the side
            // counts as level, and one already behind gives a negative value and also ends the
            // charge.
            level = (player->GetPosition() - actor.GetPosition()) * forward < c_levelDistance;
        }
        // With no player the time limit alone ends the charge, after about 18 units at 4.5 a
        // second.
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
    // The weave: the two laser heights move together, a second each leg.
    case 11:
        Weave(c_narrowLaser, -c_narrowLaser, c_leftLaser, -c_rightLaser, dt, 12);
        break;
    case 12:
        Weave(c_leftLaser, -c_rightLaser, c_rightLaser, -c_leftLaser, dt, 13);
        break;
    case 13:
        Weave(c_rightLaser, -c_leftLaser, c_narrowLaser, -c_narrowLaser, dt, 14);
        break;
    case 14:
        m_timer = c_weaveWait;
        m_state = 15;
        [[fallthrough]];
    case 15:
        m_timer -= dt;
        if (m_timer <= 0.0f)
        {
            m_bursts = 0;
            m_state = 16;
        }
        break;
    // Five bursts of three shots, one gun tentacle at a time, each from the next height.
    case 16:
    {
        // Reference reads this node, so moving it shifts the line of fire for the whole burst.
        // From index 0 the five bursts use 0.75, 0, -0.75, 0.75 and 0; state 22 puts the node back
        // at its origin.
        m_staticData->m_referenceNode->SetPosition(mlVector3D(1.0f, c_burstHeights[m_heightIndex], 1.0f));
        m_heightIndex = (m_heightIndex + 1) % 3;
        m_shots = 0;
        m_shotTimer = 0.0f;
        m_state = 17;
        [[fallthrough]];
    }
    case 17:
    {
        const mlVector3D ahead = Reference(mlVector3D(100.0f, 0.0f, 0.0f));
        actor.AimTentacleAt(m_shootingTentacle, &ahead);
        // The timer starts at 0, so the first shot leaves at once and the others follow at about
        // 0.375 and 0.75 seconds. The aim is recomputed each update to follow the reference node.
        m_shotTimer -= dt;
        if (m_shotTimer <= 0.0f)
        {
            actor.ShootTentacle(m_shootingTentacle);
            m_shotTimer += c_burstShotTime;
            if (++m_shots >= 3)
                m_state = 18;
        }
        break;
    }
    case 18:
        m_timer = c_burstGap;
        m_state = 19;
        [[fallthrough]];
    case 19:
        m_timer -= dt;
        if (m_timer <= 0.0f)
        {
            actor.SetTentacleToNeutral(m_shootingTentacle);
            // Swaps between gun tentacles 0 and 1.
            m_shootingTentacle = 1 - m_shootingTentacle;
            m_state = ++m_bursts < 5 ? 16 : 20;
        }
        break;
    case 20:
        m_timer = c_patternWait;
        m_state = 21;
        [[fallthrough]];
    case 21:
        m_timer -= dt;
        if (m_timer <= 0.0f)
            m_state = 22;
        break;
    case 22:
        m_staticData->m_referenceNode->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
        m_state = 23;
        break;
    case 23:
        m_timer = 0.0f;
        m_state = c_done;
        break;
    case c_done:
        // Must come before Stop, which makes the attack idle and ends its updates' work.
        actor.SetTentacleToNeutral(m_shootingTentacle);
        Stop();
        break;
    case c_idle:
        break;
    default:
        KSW_FATAL("[ovAttack_ParallelLaser::Update] - Entered an unknown state.");
    }
}
