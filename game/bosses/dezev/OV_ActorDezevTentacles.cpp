// The Dezev's tentacle operations: aim, height, tools, shots, the saw-blade stance and the per-frame
// easing.

#include "game/actors/OV_ActorWeapon.h"
#include "game/bosses/dezev/OV_ActorDezev.h"
#include "game/bosses/dezev/OV_DezevTentacle.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationIK.h"
#include "animation/BK_AnimationProcedural.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"

namespace
{

// The first chance flips m_weaponChoice, which all four tentacles share, until the next flip; the
// second swaps the weapon for a single shot.
constexpr float c_dezevFlipChance = 0.02f;
constexpr float c_dezevOtherWeaponChance = 0.15f;

// Uniform in [0, 1] from the game's sequence; 1 (no flip, no swap) without it.
float DezevDraw()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 1.0f;
}

bool DezevCarriesGun(int tool)
{
    return tool == ovActorDezev::Tool_GunTip || tool == ovActorDezev::Tool_Tazer;
}

} // namespace

void ovActorDezev::EnableTentacleLaser(int tentacle, bool on)
{
    m_tentacles[tentacle]->EnableLaser(on);
}

// Sets just the goal; HandleTentacles eases the real height towards it frame by frame.
void ovActorDezev::SetTentacleY(int tentacle, float y)
{
    m_aims[tentacle].m_wantedHeight = y;
}

void ovActorDezev::SetTentacleToNeutral(int tentacle)
{
    m_aims[tentacle].m_wantedHeight = m_aims[tentacle].m_neutral.y;
}

// Both weapons are set to shoot straight because ShootTentacle may pick either one. A null point
// still changes the aim mode, so the tentacle goes back to the last point stored.
void ovActorDezev::AimTentacleAt(int tentacle, const mlVector3D* point, bool flat)
{
    m_guns[tentacle]->GetAimInterest().SetInterest(ovActorWeapon::c_ShootStraight);
    m_tazers[tentacle]->GetAimInterest().SetInterest(ovActorWeapon::c_ShootStraight);
    if (point != nullptr)
        m_aims[tentacle].m_aimPoint = *point;
    m_aims[tentacle].m_aimMode = flat ? AimMode_FlatPoint : AimMode_Point;
}

void ovActorDezev::AimTentacleAtAngle(int tentacle, float angle)
{
    m_guns[tentacle]->GetAimInterest().SetInterest(ovActorWeapon::c_ShootStraight);
    m_tazers[tentacle]->GetAimInterest().SetInterest(ovActorWeapon::c_ShootStraight);
    m_aims[tentacle].m_aimAngle = angle;
    m_aims[tentacle].m_aimMode = AimMode_Angle;
}

void ovActorDezev::ShootTentacle(int tentacle)
{
    // A knife, a saw or no tool has nothing to fire.
    if (!DezevCarriesGun(m_aims[tentacle].m_tool))
        return;
    if (DezevDraw() < c_dezevFlipChance)
        m_weaponChoice = m_weaponChoice != 0 ? 0 : 1;
    const bool other = DezevDraw() < c_dezevOtherWeaponChance;
    // The two conditions combine as an exclusive or. With choice 0 and a second draw of 0.1, other
    // is true and the tazer fires, while the choice stays 0 for the next shot.
    const bool tazer = (m_weaponChoice != 0) != other;
    ovActorWeapon* weapon = tazer ? static_cast<ovActorWeapon*>(m_tazers[tentacle]) : m_guns[tentacle];
    weapon->CacheFireRequest();
    weapon->Fire();
}

// Needs the tool still in hand, so it runs before ParkTool resets m_tool. Gun and tazer go
// together because SetTentacleTool sets up both for either gun-carrying tool.
void ovActorDezev::ReleaseToolWeapons(int tentacle, int tool)
{
    switch (tool)
    {
    case Tool_GunTip:
    case Tool_Tazer:
        m_guns[tentacle]->Uninitialise();
        m_tazers[tentacle]->Uninitialise();
        break;
    case Tool_Knife:
    case Tool_Saw:
        m_melee[tentacle]->Uninitialise();
        break;
    case Tool_None:
        break;
    default:
        KSW_FATAL("DEZEV: Bad weapon type set!");
    }
}

// Moves just the node and clears the tentacle's tip pointer, so that the tentacle does not go on
// using a tool that lies in the box. The weapons must have been released beforehand.
void ovActorDezev::ParkTool(int tentacle)
{
    ovDezevTentacle* body = m_tentacles[tentacle];
    if (spSceneNode* tip = body->GetTip())
        tip->SetParent(m_toolBox, spSceneNode::c_last);
    body->SetTip(nullptr);
    m_aims[tentacle].m_tool = Tool_None;
}

void ovActorDezev::SetTentacleTool(int tentacle, int tool)
{
    TentacleAim& aim = m_aims[tentacle];
    if (tool >= Tool_Count || tool == aim.m_tool)
        return;
    // Checked before anything changes: the old tool stays in hand.
    if (tool < 0)
        KSW_FATAL("DEZEV: Bad weapon type being set!");
    // The old weapons are released and the old tip parked before the new tip is attached, and the
    // new weapons are initialised last, once the tip hangs on the tentacle. Going from gun tip to
    // tazer takes the same two weapons down and sets them up again.
    ReleaseToolWeapons(tentacle, aim.m_tool);
    ParkTool(tentacle);
    ovDezevTentacle* body = m_tentacles[tentacle];
    spSceneNode* tip = m_tools[tentacle][tool];
    tip->SetParent(body, spSceneNode::c_last);
    body->SetTip(tip);
    aim.m_tool = tool;
    if (DezevCarriesGun(tool))
    {
        m_guns[tentacle]->Initialise(GetCreature());
        m_tazers[tentacle]->Initialise(GetCreature());
    }
    else
        m_melee[tentacle]->Initialise(GetCreature());
}

// Starts or ends the stance; HandleTentacles later moves from the attack clip to the loop.
// Switching off stops both clips, whichever stage was reached.
void ovActorDezev::DoSawbladeAttack(bool on)
{
    if (on)
    {
        m_clips[Clip_WedgeAttack]->SetTime(0.0f);
        m_clips[Clip_WedgeAttack]->SetPlaying(true);
        m_clips[Clip_WedgeLoop]->SetPlaying(false);
    }
    else
    {
        m_clips[Clip_WedgeAttack]->SetPlaying(false);
        m_clips[Clip_WedgeLoop]->SetPlaying(false);
    }
    // While on, wrists 0 and 1 stop and 2 and 3 keep playing; when off, all four play.
    for (int i = 0; i < c_tentacleCount; ++i)
        m_procedurals[Procedural_WristA + i]->SetPlaying(!on || i >= 2);
    for (int i = 0; i < 2; ++i)
        m_ik[i]->SetSubChildMode(on ? 1 : 0);
}

void ovActorDezev::HandleTentacles()
{
    bkAnimationController* wedge = m_clips[Clip_WedgeAttack];
    // Stopping the attack clip here makes the switch happen once, so the loop is not rewound on
    // each frame.
    if (wedge->IsPlaying() && wedge->IsFinished())
    {
        wedge->SetPlaying(false);
        m_clips[Clip_WedgeLoop]->SetTime(0.0f);
        m_clips[Clip_WedgeLoop]->SetPlaying(true);
    }
    bkAnimationActor* actor = GetActor();
    const mlVector3D forward =
        actor->GetLocalToParentTransformOrIdentity().GetRotation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
    for (int i = 0; i < c_tentacleCount; ++i)
    {
        TentacleAim& aim = m_aims[i];
        mlQuaternion wanted;
        if (aim.m_aimMode == AimMode_Angle)
            wanted = mlQuaternion(mlAxis_Z, aim.m_aimAngle);
        else
        {
            mlVector3D direction = aim.m_aimPoint - spSceneUtil::GetWorldSpacePosition(m_wrists[i]);
            if (aim.m_aimMode == AimMode_FlatPoint)
                direction.z = 0.0f;
            const float length = direction.Magnitude();
            // A point exactly at the wrist, or straight above or below it in flat mode, gives
            // length 0. The identity then stands in for a direction that cannot be normalised.
            wanted = length > 0.0f ? mlQuaternionFromVectorRotation(forward, direction * (1.0f / length))
                                   : mlQuaternionIdentity;
        }
        aim.m_rotation = mlQuaternionInterpolate(c_aimEasing, aim.m_rotation, wanted, 0);
        // Closes a fifth of the remaining gap each frame: from 0 towards 1 the height goes 0.2,
        // 0.36, 0.488.
        aim.m_height += c_aimEasing * (aim.m_wantedHeight - aim.m_height);
        bkAnimationControllerProcedural* wrist = m_procedurals[Procedural_WristA + i];
        wrist->SetRotation(aim.m_rotation);
        // Written in full each frame, with x and z at neutral, which gives ApplyTemporalAnim a
        // clean base to add its drift to.
        wrist->SetTranslation(mlVector3D(aim.m_neutral.x, aim.m_height, aim.m_neutral.z));
    }
}
