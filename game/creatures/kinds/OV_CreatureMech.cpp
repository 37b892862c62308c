/*
 * Runs the Mech boss one update at a time: the aggression level is worked out from the weapon
 * groups still standing, then the current leg mode runs, then the current turret mode, and last
 * the body itself. Both mode stacks give their orders through the shared body pointer and read
 * speeds by aggression level, so the level has to be settled before they run. The legs alternate
 * between moving and pausing, with the charge modes pushed on top; the turret goes from its pause
 * through aiming and firing back to the pause, passing the chosen weapon and fire timer along.
 * Mode methods expect a held body, which Update checks first.
 */
#include "game/creatures/kinds/OV_CreatureMech.h"

#include "game/actors/kinds/OV_ActorMech.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "files/DK_Data.h"
#include "files/DK_Object.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"
#include "support/KSW_Trace.h"
#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"

#include <cmath>

// Indexed by aggression level through Info(), so the table needs a row for each level from 0 to 2.
// The columns are move speed, sweep turn speed and turret turn speed.
const ovCreatureMech::MechInfo ovCreatureMech::m_mechInfo[3] = {
    {1.0f, 0.025f, 0.1f},
    {1.5f, 0.035f, 0.15f},
    {1.8f, 0.05f, 0.2f},
};
const mlVector3D ovCreatureMech::mechMoveFloorRadius(12.0f, 25.0f, 0.0f);
const mlVector3D ovCreatureMech::mechChargeFloorRadius(12.0f, 25.0f, 0.0f);
const kswString ovCreatureMech::s_actorName = "ovActorMech";

namespace
{

constexpr ovSoundList::soundPriority c_mechSoundPriority = 5;
constexpr int c_moveTries = 11;
// Spread to either side of the line from the Mech to the player, so a move target lies in a 60
// degree fan.
constexpr float c_moveSpread = 30.0f * c_mlDegreesToRadians;
constexpr float c_patternPause = 0.8f;
// Aligned-turret factors.
constexpr float c_braceAlign = 3.0f;
constexpr float c_sweepAlign = 4.0f;
constexpr float c_launchAlign = 1.0f;

// Pattern-move distances from the player by aggression level.
constexpr float c_moveRadiusMin[3] = {15.0f, 10.0f, 5.0f};
// Paired with the minimum by index: with no group destroyed the Mech aims for 15 to 20 units from
// the player, with two or more for 5 to 10.
constexpr float c_moveRadiusMax[3] = {20.0f, 15.0f, 10.0f};

ovLoopingSoundPlayer& LoopingPlayer()
{
    if (ovLoopingSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovLoopingSoundPlayer not instantiated!!\n");
    return *ovLoopingSoundPlayer::s_instance;
}

const spSceneNode* PlayerNode()
{
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    return player != nullptr ? player->GetNode() : nullptr;
}

// Without a player this gives the world origin, which counts as on the floor. Code that must tell
// the two apart has to test for the player first, as PlayerOnFloor does.
mlVector3D PlayerPosition()
{
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    return player != nullptr ? player->GetPosition() : mlVector3D(0.0f, 0.0f, 0.0f);
}

// A box test centred on the origin, edges included; height is ignored. With a radius of (12, 25)
// the point (12, -25) passes and (12.1, 0) does not.
bool OnFloor(const mlVector3D& point, const mlVector3D& radius)
{
    return std::fabs(point.x) <= radius.x && std::fabs(point.y) <= radius.y;
}

// Uniform in [a, b] from the game's sequence; a while it does not exist.
float Uniform(float a, float b)
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(a, b) : a;
}

} // namespace

ovCreatureMech::ovCreatureMech(const dkObject* placement) : ovCreatureHeldBody(placement)
{
    m_baseModes.SetOwner(this);
    m_turretModes.SetOwner(this);
    if (placement != nullptr)
    {
        m_position = ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_positionName.c_str(), mlVector3DZero);
        m_orientation = ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_orientationName.c_str(),
                                                          mlQuaternionIdentity);
        if (GetCreatureData() != nullptr)
            GetCreatureData()->SetIntegerViaFirstLinkID(ovInitialCreatureData::DataElementSpawnerLink, *placement,
                                                        ovCreatureDB::c_spawnerLinksName);
    }
    // The starting modes are set here and Initialise leaves them alone; it resets only the
    // counters, timers and sounds they work with.
    m_baseModes.SetMode(&ovCreatureMech::ModeBase_RandomPatternMove);
    m_turretModes.SetMode(&ovCreatureMech::ModeTurret_Pause);
}

ovCreatureMech::~ovCreatureMech()
{
    // The actor pool owns the body.
    if (m_actor != nullptr)
        ovCreatureMech::ReleaseActor();
}

// Life

void ovCreatureMech::Initialise(ovActorBase* actor)
{
    ovCreatureBase::Initialise(actor);
    m_movesUntilCharge = 2;
    m_weaponCursor = 2;
    m_turretPauseTimer = 4.0f;
    m_fireTimer = 0.0f;
    m_weapon = 0;
    m_sweepOffset = 0.0f;
    m_actor = static_cast<ovActorMech*>(actor);
    // The body looks at the player's node, or at nothing when there is no player yet.
    if (m_actor != nullptr)
        m_actor->SetActorInterest(PlayerNode());
    ShowBossHealthBar(this);
    StopLoopingSounds();
}

void ovCreatureMech::Update(float dt)
{
    if (m_actor == nullptr)
        return;
    // A dead body gets no update at all. One at zero health that is not yet dead falls through to
    // its own update below, but no mode runs and no new order is given.
    if (m_actor->IsDead())
    {
        StopLoopingSounds();
        return;
    }
    if (m_actor->GetHealth() > 0.0f)
    {
        // Comes before the modes so that a group lost since the last update already counts in
        // their speeds, radii and charge test.
        CalcAggro();
        m_baseModes.Execute(dt);
        m_turretModes.Execute(dt);
    }
    m_actor->Update(dt);
}

void ovCreatureMech::SetActor(ovActorBase* actor)
{
    m_actor = static_cast<ovActorMech*>(actor);
    if (m_actor == nullptr)
        return;
    // The body is placed before it is given something to look at. Unlike Initialise, this leaves
    // the charge count, weapon cursor and timers as they were.
    m_actor->Initialise(m_position, m_orientation, this);
    m_actor->SetActorInterest(PlayerNode());
    ShowBossHealthBar(this);
}

ovActorBase* ovCreatureMech::CreateActor()
{
    return new ovActorMech;
}

void ovCreatureMech::DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data)
{
    if (m_actor != nullptr && m_actor->GetHealth() <= 0.0f)
        StopLoopingSounds();
    ovCreatureBase::DoHandleObjectCollision(data);
}

// Zero means no voice is held. Clearing both handles makes repeated calls harmless, and the player
// object is only asked for when there is something to stop.
void ovCreatureMech::StopLoopingSounds()
{
    if (m_loopSound1 != 0)
        LoopingPlayer().StopVoice(m_loopSound1);
    if (m_loopSound2 != 0)
        LoopingPlayer().StopVoice(m_loopSound2);
    m_loopSound1 = 0;
    m_loopSound2 = 0;
}

// Questions answered by the body

bool ovCreatureMech::IsGroupIntact(int group) const
{
    if (m_actor == nullptr)
        return false;
    switch (group)
    {
    case 0:
        return m_actor->m_leftArmAlive;
    case 1:
        return m_actor->m_rightArmAlive;
    case 2:
        return m_actor->m_backpackAlive;
    default:
        return false;
    }
}

bool ovCreatureMech::GetTargetPosition(int index, mlVector3D& out) const
{
    // Targets 2 and 3 share the backpack group, so both vanish together when it is destroyed.
    static constexpr int c_groupOfTarget[4] = {0, 1, 2, 2};
    // The range test has to come first because the index goes into the table. A group never counts
    // as intact without a body, so the body can be used below; on failure the output is left
    // untouched.
    if (index < 0 || index > 3 || !IsGroupIntact(c_groupOfTarget[index]))
        return false;
    out = m_actor->GetTargetPoint(index);
    return true;
}

void ovCreatureMech::Attack(int attack, const mlVector3D& target)
{
    const ovActorBipedWeaponInfo* info = m_actor->GetAttack(attack);
    kswTraceOutput("ovCreatureMech -- (Marrow ID: %d) attacks with %s (attack %d) in step %d\n",
                   static_cast<int>(GetPlacementId()),
                   info->m_weapon != nullptr ? ovWeaponSystem::GetWeaponName(info->m_weapon->GetWeaponType()) : "nothing",
                   attack, static_cast<int>(ovGame::GetSimulationFrameCounter()));
    m_actor->AttackCommand(attack, target);
}

// Cut-scenes

void ovCreatureMech::PrepareInterface(ovCutSceneInterface* cutSceneInterface)
{
    if (cutSceneInterface == nullptr)
        return;
    using Self = ovCreatureMech;
    cutSceneInterface->Add(ovMakeFunctionInterface("DoCutscene", this, &Self::StartCutScene), true);
    cutSceneInterface->Add(ovMakeFunctionInterface("EndCutscene", this, &Self::StopCutScene), true);
    // Bound to the body itself rather than to the Mech, so it is offered only while a body is
    // held.
    if (m_actor != nullptr)
        cutSceneInterface->Add(ovMakeFunctionInterface("FireWeapon", m_actor, &ovActorMech::FireWeapon), true);
}

void ovCreatureMech::StartCutScene()
{
    // The flag keeps pushes and pops balanced: a second start would push another pair of idle
    // modes that the single stop could not remove.
    if (m_inCutScene || m_actor == nullptr)
        return;
    m_inCutScene = true;
    m_actor->StartCutSceneControl();
    m_turretModes.PushMode(&ovCreatureMech::ModeTurret_Null);
    m_baseModes.PushMode(&ovCreatureMech::ModeBase_Idle);
}

void ovCreatureMech::StopCutScene()
{
    if (!m_inCutScene)
        return;
    m_inCutScene = false;
    if (m_actor != nullptr)
        m_actor->StopCutScene();
    // The pops do not depend on the body, so the interrupted modes come back even if it was
    // released during the cut-scene.
    m_turretModes.PopMode();
    m_baseModes.PopMode();
}

// Aggression and the legs

void ovCreatureMech::CalcAggro()
{
    int destroyed = 0;
    for (int group = 0; group < 3; ++group)
        destroyed += IsGroupIntact(group) ? 0 : 1;
    // Three groups can fall but there are only three levels, 0 to 2, so losing the last group
    // changes nothing here.
    if (destroyed > 2)
        destroyed = 2;
    m_moveRadiusMin = c_moveRadiusMin[destroyed];
    m_moveRadiusMax = c_moveRadiusMax[destroyed];
    m_previousAggro = m_aggro;
    m_aggro = destroyed;
    // The previous level is overwritten on each call, so the reactions below happen once per
    // change. If two groups fall between updates the level goes straight from 0 to 2 and only the
    // second branch runs, which is why both branches activate the second weapons.
    if (m_aggro == m_previousAggro || m_actor == nullptr)
        return;
    m_actor->ShudderCommand(2.0f);
    if (m_aggro == 1)
    {
        m_actor->SetWobbleKnees(0.1f, 0.1f);
        m_actor->ActivateLevel2Weapons();
    }
    else if (m_aggro == 2)
    {
        m_actor->SetWobbleKnees(0.3f, 0.1f);
        m_actor->ActivateLevel2Weapons();
    }
}

bool ovCreatureMech::PlayerOnFloor(const mlVector3D& radius) const
{
    return ovScriptRoutines::GetPlayerAsCreatureBase() != nullptr && OnFloor(PlayerPosition(), radius);
}

void ovCreatureMech::ModeBase_RandomPatternMove(float)
{
    // The count starts at 2 and drops as each move is issued, so it reaches 0 with the second
    // move. The charge can then cut that move short on the next update, if the level and the
    // player's place allow it.
    if (m_aggro >= 2 && m_movesUntilCharge <= 0 && PlayerOnFloor(mechChargeFloorRadius))
    {
        const spSceneNode* node = m_actor->GetNode();
        const float distance = node != nullptr ? ovScriptRoutines::DistToPlayerSquared(*node)
                                               : ovScriptRoutines::DistPointsSquared(GetPosition(), PlayerPosition());
        // Both limits are squared distances, 56.25 and 400, so the player must be between 7.5 and
        // 20 units away.
        if (distance >= m_chargeMinDistSq && distance <= m_chargeMaxDistSq)
        {
            m_actor->StopMoveCommand();
            m_moving = false;
            // Pushed in reverse order of running: the start mode lies on top and runs first, and
            // its single pop uncovers the wait mode. Swapping the two would wait for a charge not
            // yet ordered.
            m_baseModes.PushMode(&ovCreatureMech::ModeBase_WaitForChargeAttackToFinish);
            m_baseModes.PushMode(&ovCreatureMech::ModeBase_StartChargeAttack);
            return;
        }
    }
    if (!m_moving && m_actor->IsMoveCommandReady())
    {
        --m_movesUntilCharge;
        IssuePlayerRelativeMoveCommand();
        m_moving = true;
    }
    // The move counts as over once the body stops, whether it arrived or was halted by the turret
    // bracing.
    if (m_moving && !m_actor->IsMoving())
    {
        m_basePauseTimer = c_patternPause;
        m_moving = false;
        m_baseModes.SetMode(&ovCreatureMech::ModeBase_RandomPatternPause);
    }
}

void ovCreatureMech::ModeBase_RandomPatternPause(float dt)
{
    m_basePauseTimer -= dt;
    if (m_basePauseTimer <= 0.0f)
        m_baseModes.SetMode(&ovCreatureMech::ModeBase_RandomPatternMove);
}

void ovCreatureMech::IssuePlayerRelativeMoveCommand()
{
    const mlVector3D player = PlayerPosition();
    const mlVector3D self = GetPosition();
    // Angle from the Mech to the player. Stepping back from the player along it puts the target on
    // the Mech's own side, so it does not have to walk through the player.
    const float towards = std::atan2(player.y - self.y, player.x - self.x);
    mlVector3D target(0.0f, 0.0f, 0.0f);
    bool found = false;
    for (int i = 0; i < c_moveTries && !found; ++i)
    {
        const float a = Uniform(towards - c_moveSpread, towards + c_moveSpread);
        const float r = Uniform(m_moveRadiusMin, m_moveRadiusMax);
        // For example, with the Mech at (0, 0), the player at (10, 0), an angle of 0 and a
        // distance of 15, the candidate is (-5, 0): the Mech backs away to keep its range.
        const mlVector3D candidate = player - mlVector3D(std::cos(a), std::sin(a), 0.0f) * r;
        if (OnFloor(candidate, mechMoveFloorRadius))
        {
            target = candidate;
            found = true;
        }
    }
    if (!found)
    {
        // A point in the central half of the floor.
        const float s = Uniform(-0.5f, 0.5f);
        // The fallback ignores the player: x falls within 6 and y within 12.5 of the centre, so it
        // is on the floor without a test.
        const float t = Uniform(-0.5f, 0.5f);
        target = mlVector3D(mechMoveFloorRadius.x * s, mechMoveFloorRadius.y * t, 0.0f);
    }
    m_actor->MoveCommand(target, Info().m_moveSpeed, 1.0f);
}

void ovCreatureMech::ModeBase_StartChargeAttack(float)
{
    if (m_actor->IsMoving() || !m_actor->IsChargeCommandReady())
        return;
    // Tested again because the player may have left the floor while the Mech was coming to a halt.
    if (PlayerOnFloor(mechChargeFloorRadius))
    {
        m_actor->ChargeCommand(PlayerPosition() + mlVector3D(0.05f, 0.0f, 0.0f), 0.5f * Info().m_moveSpeed);
        m_baseModes.PopMode();
        return;
    }
    // Back to the pattern move without a charge.
    m_baseModes.PopMode();
    // The second pop removes the wait mode pushed beneath this one. The move count is not reset,
    // so a charge can be tried again as soon as its conditions hold.
    m_baseModes.PopMode();
}

void ovCreatureMech::ModeBase_WaitForChargeAttackToFinish(float)
{
    if (m_actor->m_charging)
        return;
    m_moving = false;
    m_baseModes.PopMode();
    // Two more pattern moves must be issued before the next charge.
    m_movesUntilCharge = 2;
}

void ovCreatureMech::ModeBase_Idle(float) {}

// The turret

bool ovCreatureMech::IsWeaponWorking(int weapon) const
{
    if (m_actor == nullptr || weapon < 0 || weapon > 5 || !m_actor->GetWeaponActive(weapon))
        return false;
    // Weapons 0 and 2 belong to the right arm, 1 and 3 to the left, 4 and 5 to the backpack, using
    // the group numbers of IsGroupIntact. A weapon needs both its own active flag and its group.
    static constexpr int c_groupOfWeapon[6] = {1, 0, 1, 0, 2, 2};
    return IsGroupIntact(c_groupOfWeapon[weapon]);
}

bool ovCreatureMech::IsTurretAligned(float factor) const
{
    // A faster turret gets a tighter limit. With factor 3 the limit is 30 degrees at level 0 (3 /
    // 0.1) and 15 degrees at level 2 (3 / 0.2).
    const float limit = factor / Info().m_turretTurnSpeed * c_mlDegreesToRadians;
    return std::fabs(m_actor->GetTurretYaw() - m_actor->GetTurretTargetYaw()) < limit;
}

int ovCreatureMech::GetNextFunctionalWeaponInSequence()
{
    static constexpr int c_passes = 21;
    for (int pass = 0; pass < c_passes; ++pass)
    {
        // Advances before looking, so the starting value of 2 makes the first search begin at slot
        // 0. The cursor stays on the slot that answered, which makes the slots take turns. As 21
        // is a multiple of 3, a failed search leaves it where it began.
        m_weaponCursor = (m_weaponCursor + 1) % 3;
        switch (m_weaponCursor)
        {
        case 0:
            if (IsWeaponWorking(0))
                return 0;
            // The second weapon of a slot is reached only when the first is not working.
            if (IsWeaponWorking(2))
                return 2;
            break;
        case 1:
            if (IsWeaponWorking(1))
                return 1;
            if (IsWeaponWorking(3))
                return 3;
            break;
        default:
            if (IsWeaponWorking(5))
                return 5;
            break;
        }
    }
    return -1;
}

float ovCreatureMech::AngleToPlayer() const
{
    return ovScriptRoutines::AngleToCreature(*this, PlayerPosition());
}

void ovCreatureMech::SetTurretYaw(float angle)
{
    m_actor->SetTurretInterest(mlQuaternion(mlAxis_Z, angle));
}

void ovCreatureMech::ModeTurret_Pause(float dt)
{
    // Set again on each update because the firing modes drop the player as the point of interest
    // or replace it with a fixed angle, and the sweep slows the turning.
    m_actor->SetTurretInterest(PlayerNode());
    m_actor->SetTurretSmoothing(Info().m_turretTurnSpeed);
    m_turretPauseTimer -= dt;
    if (m_turretPauseTimer > 0.0f)
        return;
    m_weapon = GetNextFunctionalWeaponInSequence();
    switch (m_weapon)
    {
    case 4:
    case 5:
        // The fire timers set here do not run while the turret aims or braces; they count down
        // only in the firing mode, so slow aiming costs no firing time.
        m_fireTimer = 2.3f;
        m_turretModes.SetMode(&ovCreatureMech::ModeTurret_PrepareForVivizoreAttack);
        break;
    case 1:
        m_fireTimer = 0.75f;
        m_turretModes.SetMode(&ovCreatureMech::ModeTurret_PrepareForBrace);
        break;
    case 3:
        m_fireTimer = 1.75f;
        m_turretModes.SetMode(&ovCreatureMech::ModeTurret_PrepareForUpBrace);
        break;
    case 0:
        // A quarter turn to one side of the player; weapon 2 uses the other side and so sweeps the
        // opposite way.
        m_sweepOffset = 0.5f * c_mlPi;
        m_turretModes.SetMode(&ovCreatureMech::ModeTurret_SweepingFire_Preparation);
        break;
    case 2:
        m_sweepOffset = -0.5f * c_mlPi;
        m_turretModes.SetMode(&ovCreatureMech::ModeTurret_SweepingFire_Preparation);
        break;
    default:
        // No working weapon: chosen again next update.
        break;
    }
}

// The braced shot

void ovCreatureMech::ModeTurret_PrepareForBrace(float)
{
    if (!IsTurretAligned(c_braceAlign))
        return;
    // The legs are halted before bracing; the next mode then waits until the body will accept the
    // brace.
    m_actor->StopMoveCommand();
    m_turretModes.SetMode(&ovCreatureMech::ModeTurret_StartBrace);
}

void ovCreatureMech::ModeTurret_StartBrace(float)
{
    if (!m_actor->IsBraceCommandReady())
        return;
    m_actor->BraceCommand();
    m_turretModes.SetMode(&ovCreatureMech::ModeTurret_WaitBrace);
}

void ovCreatureMech::ModeTurret_WaitBrace(float)
{
    if (m_actor->m_braced)
        m_turretModes.SetMode(&ovCreatureMech::ModeTurret_Fire);
}

void ovCreatureMech::ModeTurret_Fire(float dt)
{
    if (m_actor->IsAttackReady(m_weapon) && IsWeaponWorking(m_weapon))
    {
        Attack(m_weapon, PlayerPosition() + mlVector3D(0.0f, 0.26f, 0.6f));
        // After a shot the turret stops following the player. The cast picks the scene node form
        // of the call over the rotation form used by SetTurretYaw.
        m_actor->SetTurretInterest(static_cast<const spSceneNode*>(nullptr));
    }
    m_fireTimer -= dt;
    // Losing the weapon ends the attack early, and the way out still goes through the unbrace so
    // that the body does not stay braced.
    if (m_fireTimer < 0.0f || !IsWeaponWorking(m_weapon))
    {
        m_actor->UnbraceCommand();
        m_turretModes.SetMode(&ovCreatureMech::ModeTurret_WaitUnbrace);
    }
}

void ovCreatureMech::ModeTurret_WaitUnbrace(float)
{
    if (m_actor->m_braced)
        return;
    m_turretPauseTimer = 4.0f;
    m_turretModes.SetMode(&ovCreatureMech::ModeTurret_Pause);
}

// The upward shot

void ovCreatureMech::ModeTurret_PrepareForUpBrace(float)
{
    if (!IsTurretAligned(c_braceAlign))
        return;
    m_actor->StopMoveCommand();
    m_turretModes.SetMode(&ovCreatureMech::ModeTurret_StartUpBrace);
}

void ovCreatureMech::ModeTurret_StartUpBrace(float)
{
    if (!m_actor->IsUpbraceCommandReady())
        return;
    m_actor->UpbraceCommand();
    m_turretModes.SetMode(&ovCreatureMech::ModeTurret_WaitUpBrace);
}

void ovCreatureMech::ModeTurret_WaitUpBrace(float)
{
    if (m_actor->m_upbraced)
        m_turretModes.SetMode(&ovCreatureMech::ModeTurret_UpFire);
}

void ovCreatureMech::ModeTurret_UpFire(float dt)
{
    if (m_actor->IsAttackReady(m_weapon) && IsWeaponWorking(m_weapon))
    {
        Attack(m_weapon, mlVector3D(0.0f, 0.0f, 0.0f));
        m_actor->SetTurretInterest(static_cast<const spSceneNode*>(nullptr));
    }
    m_fireTimer -= dt;
    if (m_fireTimer < 0.0f || !IsWeaponWorking(m_weapon))
    {
        // The upward brace has its own release command and flag, so this path needs its own wait
        // mode and cannot share the one of the braced shot.
        m_actor->UnupbraceCommand();
        m_turretModes.SetMode(&ovCreatureMech::ModeTurret_WaitUnUpbrace);
    }
}

void ovCreatureMech::ModeTurret_WaitUnUpbrace(float)
{
    if (m_actor->m_upbraced)
        return;
    m_turretPauseTimer = 5.0f;
    m_turretModes.SetMode(&ovCreatureMech::ModeTurret_Pause);
}

// The Vivizore launch

void ovCreatureMech::ModeTurret_PrepareForVivizoreAttack(float)
{
    // The launchers face away from the player.
    SetTurretYaw(AngleToPlayer() + c_mlPi);
    // Repeated on each update until the turret is aligned, so the door opens while the turret is
    // still turning.
    m_actor->OpenVivizoreDoor();
    if (!IsTurretAligned(c_launchAlign))
        return;
    m_launchTimer = 0.0f;
    m_launchAlternate = false;
    m_turretModes.SetMode(&ovCreatureMech::ModeTurret_VivizoreAttackFire);
}

void ovCreatureMech::ModeTurret_VivizoreAttackFire(float dt)
{
    m_launchTimer -= dt;
    if (m_launchTimer <= 0.0f && m_actor->IsAttackReady(m_weapon) && IsWeaponWorking(m_weapon))
    {
        // Launcher 4 first, then 5 and 4 in pairs.
        m_launchTimer = m_launchAlternate ? 0.0f : 0.4f;
        m_launchAlternate = !m_launchAlternate;
        // The flag has just been flipped, so it picks the launcher of this shot while the delay
        // above used its old value. The order is 4, at least 0.4 seconds, 5, then 4 again as soon
        // as the attack is ready.
        Attack(m_launchAlternate ? 4 : 5, mlVector3D(0.0f, 0.0f, 0.0f));
    }
    m_fireTimer -= dt;
    if (m_fireTimer < 0.0f || !IsWeaponWorking(m_weapon))
    {
        m_actor->CloseVivizoreDoor();
        m_turretModes.SetMode(&ovCreatureMech::ModeTurret_VivizoreAttackPostWait);
        // The timer is reused for a short wait after the door is told to close.
        m_fireTimer = 0.3f;
    }
}

void ovCreatureMech::ModeTurret_VivizoreAttackPostWait(float dt)
{
    m_fireTimer -= dt;
    if (m_fireTimer < 0.0f || !IsWeaponWorking(m_weapon))
    {
        m_turretPauseTimer = 2.0f;
        m_turretModes.SetMode(&ovCreatureMech::ModeTurret_Pause);
    }
}

// The sweeping burst

void ovCreatureMech::ModeTurret_SweepingFire_Preparation(float)
{
    const float a = AngleToPlayer();
    SetTurretYaw(a + m_sweepOffset);
    if (!IsTurretAligned(c_sweepAlign))
        return;
    m_fireTimer = 2.0f;
    m_actor->SetTurretSmoothing(0.7f * Info().m_sweepTurnSpeed);
    // The end angle mirrors the start across the player and is fixed here, so the sweep does not
    // follow later movement. With the player at 10 degrees, weapon 0 starts towards 100 degrees
    // and ends towards -80.
    m_sweepEndAngle = a - m_sweepOffset;
    m_turretModes.SetMode(&ovCreatureMech::ModeTurret_SweepingFire_SweepOne);
    const mlVector3D at = m_actor->GetPosition();
    if (m_weapon == 0)
    {
        // A handle must be stopped before it is overwritten, or its voice could no longer be
        // reached to silence it.
        if (m_loopSound1 != 0)
            LoopingPlayer().StopVoice(m_loopSound1);
        m_loopSound1 = LoopingPlayer().PlayVoice(ovSoundList::Mech_BlasterFire1, at, false, c_mechSoundPriority);
    }
    else
    {
        StopLoopingSounds();
        m_loopSound1 = LoopingPlayer().PlayVoice(ovSoundList::Mech_BlasterFire1, at, false, c_mechSoundPriority);
        m_loopSound2 = LoopingPlayer().PlayVoice(ovSoundList::Mech_BlasterFire2, at, false, c_mechSoundPriority);
    }
}

void ovCreatureMech::ModeTurret_SweepingFire_SweepOne(float dt)
{
    if (m_fireTimer > 0.0f && m_actor->IsAttackReady(m_weapon) && IsWeaponWorking(m_weapon))
        Attack(m_weapon, mlVector3D(0.0f, 0.0f, 0.0f));
    SetTurretYaw(m_sweepEndAngle);
    // Nearing the end angle zeroes the timer, and the subtraction below makes it negative, so the
    // sweep can finish in this same update. Otherwise firing stops after 2 seconds.
    if (IsTurretAligned(c_sweepAlign))
        m_fireTimer = 0.0f;
    m_fireTimer -= dt;
    // With a working weapon the sweep also waits until the attack is ready again; a lost weapon
    // ends it at once. Both ways silence the sweep sounds.
    if ((m_fireTimer < 0.0f && m_actor->IsAttackReady(m_weapon)) || !IsWeaponWorking(m_weapon))
    {
        m_turretPauseTimer = 2.0f;
        m_turretModes.SetMode(&ovCreatureMech::ModeTurret_Pause);
        StopLoopingSounds();
    }
}

void ovCreatureMech::ModeTurret_Null(float) {}
