/*
 * Runs a ceiling-style scanning gun as a small state machine: it sweeps a light over the ground,
 * attacks while the first player stands in the lit circle, turns back to its default direction
 * when the player leaves, and thrashes about before dying once its hits are used up. Update drives
 * everything: it runs the present mode, then points the torch, then counts collision hits. The
 * modes change m_bearing and m_pitch, TurnNodes copies these to the cloned scene nodes, and
 * MuzzleFrame reads the nodes back for detection, torch and firing. So a pose change takes effect
 * only after TurnNodes has run.
 */
#include "game/incidentals/OV_IncidentalObject_Turret.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_TurretTorchTerminator.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/materials/OV_TextureGroupUtil.h"
#include "game/player/OV_PlayerManager.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponManagerBase.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "files/DK_Data.h"
#include "files/DK_Object.h"
#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionModelBox.h"
#include "physics/PL_CollisionModelPath.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

#include <algorithm>
#include <cmath>

namespace
{

// Hide clears both bits together.
constexpr uint32_t c_shownAttributes = 0x3;
constexpr int c_soundPriority = 5;

shRandom& Random()
{
    shRandom* random = shRandom::GetInstance();
    if (random == nullptr)
        KSW_FATAL("shRandom not instantiated!\n");
    return *random;
}

// The arc cosine of a / b taken within [-1, 1]; 0 when b is 0.
float AngleOfRatio(float a, float b)
{
    if (!(b != 0.0f))
        return 0.0f;
    // Rounding can push the ratio of two nearly parallel directions just past 1, say to 1.0000001,
    // where the arc cosine has no value; the clamp turns that into an angle of 0.
    return mlArcCosFast(std::clamp(a / b, -1.0f, 1.0f));
}

// The angle between two directions; 0 when either has no length.
float AngleBetween(const mlVector3D& a, const mlVector3D& b)
{
    return AngleOfRatio(a * b, a.Magnitude() * b.Magnitude());
}

mlVector3D Normalised(mlVector3D v)
{
    v.NormaliseSafe();
    return v;
}

void Hide(spSceneNode& node)
{
    node.SetAttribute(c_shownAttributes, false);
}

int Step()
{
    return static_cast<int>(ovGame::GetSimulationFrameCounter());
}

} // namespace

ovIncidentalObjectStreamlined_Turret::ovIncidentalObjectStreamlined_Turret(const dkObject& record,
                                                                           ovIncidentalScene& scene)
    : ovIncidentalObjectStreamlined_BoxCollision(record, scene)
{
    m_state = 2;
    m_targetable = 0;

    const ovIncidentalPrototype* prototype = scene.Prototype(m_prototypeIndex);
    m_sceneNode = prototype != nullptr && prototype->m_scene != nullptr ? prototype->m_scene->CloneTree() : nullptr;
    if (m_sceneNode != nullptr)
    {
        // A clone joins the original's parent: this one is the turret's alone.
        m_sceneNode->SetParent(nullptr);
        m_bearingNode = m_sceneNode->FindNode("turret_bearing_1");
        m_pitchNode = m_sceneNode->FindNode("turret_pitch_5");
        m_firePointNode = m_sceneNode->FindNode("turret_firepoint_6");
        m_barrelNode = m_sceneNode->FindNode("turret_barrel_1");
    }
    dkData* position = record.GetData("Position");
    // All four nodes and a vector "Position" are needed. A turret lacking one goes to Mode_Dead
    // below, gets no torch and never asks for a weapon, which is why the firing code can use the
    // barrel and fire point nodes without testing them.
    const bool built = m_bearingNode != nullptr && m_pitchNode != nullptr && m_firePointNode != nullptr &&
                       m_barrelNode != nullptr && position != nullptr && position->GetTypeCode() == dkData::Type_Vector;

    // The pitch node must take its default pose before m_defaultDirection is read, because
    // MuzzleFrame works from the nodes' present orientations.
    if (m_pitchNode != nullptr)
        m_pitchNode->SetOrientation(mlQuaternion(mlAxis_Y, c_defaultTurretPitch));
    if (m_firePointNode != nullptr)
        m_defaultDirection = MuzzleFrame().TransformVector(mlVectorX);

    shRandom& random = Random();
    // Uniform over the whole sweep: a draw of 0.25 gives minus half of c_maxTurretBearing, a draw
    // of 0.5 gives 0. With the random scan direction, several turrets start out of step with each
    // other.
    m_bearing = -c_maxTurretBearing + random.GetFloat(0.0f, 1.0f) * 2.0f * c_maxTurretBearing;
    m_scanNegative = random.GetIntegerBelow(2) == 1;

    if (built)
        m_position = position->GetDataVector();
    if (m_collisionModel != nullptr)
    {
        m_collisionModel->SetCenter(m_position);
        m_collisionModel->SetRadius(c_modelRadius);
    }
    m_body.SetPosition(m_position);
    if (m_collisionEntity != nullptr)
    {
        m_collisionEntity->SetVisible(true);
        m_collisionEntity->SetVisibleToEntities(true);
        m_collisionEntity->SetFlag(plCollisionEntity::Flag_Invisible);
        m_collisionEntity->SetStationary(true);
    }
    if (m_modelPath != nullptr)
        m_modelPath->Initialise(m_collisionModel);

    if (m_barrelNode != nullptr)
        m_barrelRest = m_barrelNode->GetPosition();

    if (built)
    {
        kswTraceOutput("ovIncidentalObjectStreamlined_Turret -- the turret at (%.3f, %.3f, %.3f) scans\n",
                       m_position.x, m_position.y, m_position.z);
        // Only a built turret has a torch, so elsewhere a non-null m_torch also means that the
        // fire point node exists. The turret keeps ownership after attaching it to the scene tree
        // and deletes it in the destructor.
        m_torch = new ovTurretTorchTerminator;
        SetTorchCone();
        if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
            tree->AttachNode(*m_torch, ovManagedNodeType_Effects);
    }
    else
        m_mode = Mode_Dead;
    // Taken once, from the final m_position, so it has to come after the position is set. Each
    // later light spot is found on this same plane.
    m_groundPlane = ovCollisionManager::CalculateGroundPlane(m_position);
    m_pitch = 0.0f;
}

ovIncidentalObjectStreamlined_Turret::~ovIncidentalObjectStreamlined_Turret()
{
    delete m_sceneNode;
    m_sceneNode = nullptr;
    delete m_torch;
    m_torch = nullptr;
    // The weapon belongs to its manager and is handed back, not deleted. A turret that never ran a
    // live Update has none to return.
    if (m_weaponAcquired && m_weapon != nullptr)
        if (ovWeaponManagerBase* manager = ovWeaponSystem::GetWeaponManager(m_weapon->GetWeaponType()))
            manager->ReleaseWeapon(m_weapon);
    m_weapon = nullptr;
    m_fireRequest = nullptr;
}

void ovIncidentalObjectStreamlined_Turret::SetTorchCone()
{
    // The cone is as wide as the detection circle at the torch's full length: radius over length
    // is the tangent of the half angle. The angle is derived from the tangent so that the two
    // fields agree.
    m_torch->m_tanHalfAngle = c_turretCylinderRadius / ovTurretTorchTerminator::c_lightLength;
    m_torch->m_halfAngle = std::atan(m_torch->m_tanHalfAngle);
}

// Places the fire point in the world: first relative to the root of the cloned tree, then through
// the object's own m_transform. The frame's x axis is the direction of fire. Needs
// m_firePointNode, which callers check or have ensured by being built.
mlTransform ovIncidentalObjectStreamlined_Turret::MuzzleFrame() const
{
    mlTransform local;
    spSceneUtil::BuildTransform(local, m_firePointNode, m_sceneNode);
    mlTransform frame;
    mlCombineTransform(frame, local, m_transform);
    return frame;
}

// Where the muzzle's x axis, followed from the muzzle, meets the stored ground plane; both
// detection and the spread of shots are measured around this point.
mlVector3D ovIncidentalObjectStreamlined_Turret::LightSpot() const
{
    const mlTransform frame = MuzzleFrame();
    return utPointProjectedOnPlane(frame.GetTranslation(), frame.TransformVector(mlVectorX), m_groundPlane);
}

// Only the first player is ever a target. The target may be used only when this returns true;
// without a player it is left as the caller set it.
bool ovIncidentalObjectStreamlined_Turret::PlayerTarget(mlVector3D& target)
{
    ovPlayerManager* players = ovPlayerManager::Instance();
    ovCreatureBase* player = players != nullptr ? players->GetFirstPlayer() : nullptr;
    return player != nullptr && player->GetTargetPosition(0, target);
}

void ovIncidentalObjectStreamlined_Turret::Update()
{
    ovIncidentalObjectStreamlined_BoxCollision::Update();
    const float dt = ovGame::GetStepTime();
    // The weapon is fetched on the first live Update instead of in the constructor, and that step
    // ends here, before any mode, torch or hit handling. A missing manager or weapon is fatal.
    if (!m_weaponAcquired && m_mode != Mode_Dead)
    {
        ovWeaponManagerBase* manager = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_Minigun);
        if (manager == nullptr)
            KSW_FATAL("Could not get weapon manager for turret!\n");
        m_weapon = manager->GetWeapon(nullptr, 0, m_firePointNode);
        if (m_weapon == nullptr)
            KSW_FATAL("Could not get weapon for turret!\n");
        m_weaponAcquired = true;
        return;
    }

    switch (m_mode)
    {
    case Mode_Scanning:
        // The sweep moves first, so the test below uses the light's position of this step.
        TurretMode_Scanning(dt);
        if (IsPlayerDetectedCylinder())
            StartAttack();
        break;
    case Mode_Attacking:
        // Detection is tested before aiming, so TurretMode_Attacking runs only in a step where a
        // player target was found.
        if (!IsPlayerDetectedCylinder())
        {
            m_mode = Mode_Returning;
            if (m_torch != nullptr)
                m_torch->m_colour = spColorWhite;
        }
        else
            TurretMode_Attacking(dt);
        break;
    case Mode_Returning:
    {
        float bearing = 0.0f;
        float pitch = 0.0f;
        bool bearingUp = false;
        bool pitchDown = false;
        GetMuzzleToPlayerBearingAndPitch(bearing, pitch, bearingUp, pitchDown, true);
        // Both angles must be small before the sweep resumes; until then the turret seeks its
        // default direction at scanning speed. A player found in the light below overrides either
        // outcome.
        if (bearing < c_returnedAngle && pitch < c_returnedAngle)
            m_mode = Mode_Scanning;
        else
            TurretSeekTo(bearing, pitch, bearingUp, pitchDown, dt);
        if (IsPlayerDetectedCylinder())
            StartAttack();
        break;
    }
    case Mode_Malfunctioning:
        TurretMode_Malfunctioning(dt);
        break;
    case Mode_Dead:
        if (m_torch != nullptr)
            Hide(*m_torch);
        break;
    default:
        break;
    }

    // Done after the mode has moved the nodes, so the light matches this step's pose.
    if (m_torch != nullptr && m_mode != Mode_Dead)
    {
        const mlTransform frame = MuzzleFrame();
        m_torch->SetTorch(frame.GetTranslation(), Normalised(frame.TransformVector(mlVectorX)), m_groundPlane);
        SetTorchCone();
    }

    // The health test also shuts out a malfunctioning turret, whose health is 0, so further hits
    // cannot restart its timer.
    if (m_collisionEntity == nullptr || m_health <= 0 || m_mode == Mode_Dead)
        return;
    // At most one hit counts per step: the loop skips events without another entity and stops
    // after the first that has one. Three shots landing in the same step cost one health.
    for (plCollisionEvent* event = m_collisionEntity->GetFirstEvent(-1); event != nullptr; event = event->GetNext(-1))
    {
        if (event->GetOtherEntity() == nullptr)
            continue;
        --m_health;
        kswTraceOutput(
            "ovIncidentalObjectStreamlined_Turret -- the turret at (%.3f, %.3f, %.3f) is hit in step %d, "
            "%d hits left\n",
            m_position.x, m_position.y, m_position.z, Step(), static_cast<int>(m_health));
        if (m_health == 0)
        {
            m_malfunctionTimer = c_turretMalfunctionLength;
            m_mode = Mode_Malfunctioning;
        }
        break;
    }
}

// Entered from scanning and from returning. Resetting m_attackTime gives each new attack its
// lock-on period again, and the warning sounds once per attack, not once per step.
void ovIncidentalObjectStreamlined_Turret::StartAttack()
{
    kswTraceOutput(
        "ovIncidentalObjectStreamlined_Turret -- the turret at (%.3f, %.3f, %.3f) finds the player in "
        "its light in step %d\n",
        m_position.x, m_position.y, m_position.z, Step());
    m_mode = Mode_Attacking;
    m_attackTime = 0.0f;
    if (m_torch != nullptr)
        m_torch->m_colour = spColorRed;
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    ovOneShotSoundPlayer::s_instance->PlayVoice(ovSoundList::Minigun_Warning, m_position, c_soundPriority);
}

bool ovIncidentalObjectStreamlined_Turret::IsPlayerDetectedCylinder() const
{
    mlVector3D target;
    if (m_firePointNode == nullptr || !PlayerTarget(target))
        return false;
    // Range is measured in three dimensions from the turret's position, not from the light spot.
    if ((target - m_position).Magnitude() > c_maxTurretScanRange)
        return false;
    const mlVector3D spot = LightSpot();
    // Height is left out, so the lit zone acts as an upright cylinder: a player 3 units directly
    // above the spot is at distance 0 and is detected.
    const mlVector3D between(spot.x - target.x, spot.y - target.y, 0.0f);
    return between.Magnitude() < c_turretCylinderRadius;
}

// Gives the turn still needed as two unsigned angles plus a direction flag for each. Muzzle and
// wanted direction are flattened into the xz plane for pitch and the xy plane for bearing, then
// compared there. With toDefault the wanted direction is m_defaultDirection, otherwise the line
// from muzzle to player, so a player target must exist.
void ovIncidentalObjectStreamlined_Turret::GetMuzzleToPlayerBearingAndPitch(float& bearing, float& pitch,
                                                                            bool& bearingUp, bool& pitchDown,
                                                                            bool toDefault) const
{
    const mlTransform frame = MuzzleFrame();
    const mlVector3D x = frame.TransformVector(mlVectorX);
    const mlVector3D y = frame.TransformVector(mlVectorY);
    const mlVector3D z = frame.TransformVector(mlVectorZ);
    mlVector3D direction = m_defaultDirection;
    if (!toDefault)
    {
        mlVector3D target(0.0f, 0.0f, 0.0f);
        PlayerTarget(target);
        direction = target - frame.GetTranslation();
    }
    const mlVector3D mxz = Normalised(mlVector3D(x.x, 0.0f, x.z));
    const mlVector3D mxy = Normalised(mlVector3D(x.x, x.y, 0.0f));
    const mlVector3D dxz = Normalised(mlVector3D(direction.x, 0.0f, direction.z));
    const mlVector3D dxy = Normalised(mlVector3D(direction.x, direction.y, 0.0f));

    pitch = AngleBetween(mxz, dxz);
    if (pitch > c_mlHalfPi)
        pitch -= c_mlHalfPi;
    // The cross product points to the side reached by lowering m_pitch. For a level muzzle along x
    // with its y axis along y it is (0, 0, 1), so a target with z of 0 or more sets pitchDown.
    pitchDown = mlVectorCross(mxz, y) * dxz >= 0.0f;
    bearing = AngleBetween(mxy, dxy);
    if (m_bearing + bearing > c_maxTurretBearing || m_bearing - bearing < -c_maxTurretBearing)
        if (m_pitch - pitch < c_defaultTurretPitch - c_maxTurretPitch)
            pitchDown = true;
    // For a level muzzle along x the cross product is (0, -1, 0): a target towards positive y
    // gives a negative product, and m_bearing has to grow.
    bearingUp = mlVectorCross(mxy, z) * dxy < 0.0f;
}

void ovIncidentalObjectStreamlined_Turret::TurretSeekTo(float bearing, float pitch, bool bearingUp, bool pitchDown,
                                                        float dt)
{
    const float step = dt * (m_mode == Mode_Attacking ? m_seekSpeed : c_turretScanningAngularSpeed);
    // Turning by no more than the remaining angle prevents overshoot: with 0.005 left and a step
    // of 0.02, the turret turns 0.005. Only the limit on the side being approached needs a clamp.
    const float turn = std::min(bearing, step);
    m_bearing = bearingUp ? std::min(m_bearing + turn, c_maxTurretBearing)
                          : std::max(m_bearing - turn, -c_maxTurretBearing);
    const float nod = std::min(pitch, step);
    m_pitch = pitchDown ? std::max(m_pitch - nod, c_defaultTurretPitch - c_maxTurretPitch)
                        : std::min(m_pitch + nod, c_defaultTurretPitch + c_maxTurretPitch);
    TurnNodes();
}

// Sets absolute orientations from m_bearing and m_pitch, so repeated calls add nothing up. Must
// follow each change to either value for the muzzle to move.
void ovIncidentalObjectStreamlined_Turret::TurnNodes()
{
    if (m_bearingNode != nullptr)
        m_bearingNode->SetOrientation(mlQuaternion(mlAxis_Z, m_bearing));
    if (m_pitchNode != nullptr)
        m_pitchNode->SetOrientation(mlQuaternion(mlAxis_Y, m_pitch));
}

void ovIncidentalObjectStreamlined_Turret::TurretMode_Scanning(float dt)
{
    const float turn = c_turretScanningAngularSpeed * dt;
    m_bearing += m_scanNegative ? -turn : turn;
    if (m_bearing > c_maxTurretBearing)
    {
        m_bearing = c_maxTurretBearing;
        m_scanNegative = !m_scanNegative;
    }
    else if (m_bearing < -c_maxTurretBearing)
    {
        m_bearing = -c_maxTurretBearing;
        m_scanNegative = !m_scanNegative;
    }
    // The pitch swings through two full sine waves in one sweep from end to end: at a quarter of
    // the maximum bearing the angle is half pi and the nod is greatest, at half it is back to 0.
    // The nod is also 0 at both ends, so swapping its sign when the scan reverses causes no jump,
    // and the way back traces the mirrored curve.
    const float nod = c_maxTurretPitch * mlSinFast(mlAngleNormalise(m_bearing * c_mlTwoPi / c_maxTurretBearing));
    m_pitch = m_scanNegative ? c_defaultTurretPitch - nod : c_defaultTurretPitch + nod;
    TurnNodes();
}

void ovIncidentalObjectStreamlined_Turret::TurretMode_Attacking(float dt)
{
    float bearing = 0.0f;
    float pitch = 0.0f;
    bool bearingUp = false;
    bool pitchDown = false;
    GetMuzzleToPlayerBearingAndPitch(bearing, pitch, bearingUp, pitchDown, false);
    m_attackTime += dt;
    // Set before TurretSeekTo, which uses m_seekSpeed while attacking: one speed during lock-on,
    // another for tracking afterwards.
    m_seekSpeed = m_attackTime < c_turretLockonTime ? c_turretAttackingSpeedLockon : c_turretAttackingSpeedTracking;
    TurretSeekTo(bearing, pitch, bearingUp, pitchDown, dt);

    // The barrel cycle sets the pace of fire: state 0 fires and starts the recoil, 1 pushes the
    // barrel back, 2 restores it. If full recoil takes 3.5 steps, a shot in step 1 reaches the
    // stop in step 4, the barrel returns in step 5 and the next shot comes in step 6. Without a
    // fire request state 0 simply tries again next step.
    switch (m_barrelState)
    {
    case 0:
        if (m_fireRequest == nullptr && m_weapon != nullptr)
            m_fireRequest = m_weapon->GetFireRequest();
        if (m_fireRequest != nullptr)
        {
            RandomiseNodeAndFire();
            // Read only in state 0, when the barrel is at rest; reading it during recoil would
            // make the barrel creep backwards shot by shot.
            m_barrelRest = m_barrelNode->GetPosition();
            m_barrelTimer = dt;
            m_barrelNode->SetPosition(m_barrelRest -
                                      mlVector3D(m_barrelTimer * c_turretBarrelRecoilSpeed, 0.0f, 0.0f));
            m_barrelState = 1;
        }
        break;
    case 1:
    {
        m_barrelTimer += dt;
        float recoil = m_barrelTimer * c_turretBarrelRecoilSpeed;
        if (recoil >= c_turretBarrelRecoilDist)
        {
            recoil = c_turretBarrelRecoilDist;
            m_barrelTimer = 0.0f;
            m_barrelState = 2;
        }
        m_barrelNode->SetPosition(m_barrelRest - mlVector3D(recoil, 0.0f, 0.0f));
        break;
    }
    case 2:
        m_barrelNode->SetPosition(m_barrelRest);
        m_barrelTimer = 0.0f;
        m_barrelState = 0;
        break;
    default:
        break;
    }
}

// Fires one shot at a random point around the light spot by turning the fire point node briefly.
// Frame and spot are taken first, while the node is still unturned.
void ovIncidentalObjectStreamlined_Turret::RandomiseNodeAndFire()
{
    if (m_fireRequest == nullptr || m_weapon == nullptr)
        return;
    const mlTransform frame = MuzzleFrame();
    const mlVector3D from = frame.GetTranslation();
    const mlVector3D spot = LightSpot();
    const float r = c_turretCylinderRadius;
    const float d0 = (from - spot).Magnitude();
    const mlVector3D edges[4] = {spot + mlVector3D(r, 0.0f, 0.0f), spot - mlVector3D(r, 0.0f, 0.0f),
                                 spot + mlVector3D(0.0f, r, 0.0f), spot - mlVector3D(0.0f, r, 0.0f)};
    float theta[4];
    for (int i = 0; i < 4; ++i)
    {
        const float di = (from - edges[i]).Magnitude();
        // Law of cosines for the angle at the muzzle between the spot's centre and one edge point.
        // With the muzzle 4 straight above the spot and a radius of 3, the edge is 5 away and the
        // cosine is (9 - 16 - 25) / -40 = 0.8, about 0.64 radians. The subtraction narrows the
        // spread, and the floor of 0 keeps it from turning negative.
        theta[i] = std::max(AngleOfRatio(r * r - d0 * d0 - di * di, -2.0f * di * d0) - c_hackyAngleSubtractor, 0.0f);
    }
    const mlQuaternion rest = m_firePointNode->GetOrientation();
    shRandom& random = Random();
    const float u1 = random.GetFloat(0.0f, 1.0f);
    const float u2 = random.GetFloat(0.0f, 1.0f);
    // A draw of 0 gives -theta[1] and a draw of 1 gives theta[0], so the shot stays between the
    // two opposite edges even when their angles differ; the next line does the same for the other
    // pair.
    const float a = -theta[1] + u1 * (theta[0] + theta[1]);
    const float b = -theta[2] + u2 * (theta[2] + theta[3]);
    m_firePointNode->SetOrientation(rest * mlQuaternion(mlAxis_Y, a) * mlQuaternion(mlAxis_Z, b));
    // Computed again because the node has just been turned; the earlier frame still points at the
    // centre of the spot.
    const mlTransform muzzle = MuzzleFrame();
    m_fireRequest->SetLocalToWorldTransform(muzzle);
    const mlVector3D at = muzzle.GetTranslation();
    kswTraceOutput(
        "ovIncidentalObjectStreamlined_Turret -- the turret at (%.3f, %.3f, %.3f) fires Minigun from "
        "(%.3f, %.3f, %.3f) in step %d\n",
        m_position.x, m_position.y, m_position.z, at.x, at.y, at.z, Step());
    m_weapon->FireWeaponPrimary(m_fireRequest);
    // The request is used up by the shot; clearing it makes state 0 ask the weapon for another.
    m_fireRequest = nullptr;
    // Detection and torch use the same node, so a turn left in place would move the light, and the
    // next shot would add its own turn on top.
    m_firePointNode->SetOrientation(rest);
}

void ovIncidentalObjectStreamlined_Turret::TurretMode_Malfunctioning(float dt)
{
    m_malfunctionTimer -= dt;
    // While time remains, each step jumps to a fresh random pose within the same bearing and pitch
    // limits as normal aiming.
    if (m_malfunctionTimer > 0.0f)
    {
        shRandom& random = Random();
        const float u1 = random.GetFloat(0.0f, 1.0f);
        const float u2 = random.GetFloat(0.0f, 1.0f);
        m_bearing = -c_maxTurretBearing + u1 * 2.0f * c_maxTurretBearing;
        m_pitch = (c_defaultTurretPitch - c_maxTurretPitch) + u2 * 2.0f * c_maxTurretPitch;
        TurnNodes();
        return;
    }
    // Runs once, when the timer ends: the beam is hidden and the turret freezes at bearing 0 and a
    // pitch of half pi. No mode leads out of Mode_Dead, and the torch is hidden by the next
    // Update.
    if (spSceneNode* beam = m_sceneNode != nullptr ? m_sceneNode->FindNode("EffectGroup_beam_1") : nullptr)
        Hide(*beam);
    if (m_bearingNode != nullptr)
        m_bearingNode->SetOrientation(mlQuaternion(mlAxis_Z, 0.0f));
    if (m_pitchNode != nullptr)
        m_pitchNode->SetOrientation(mlQuaternion(mlAxis_Y, c_mlHalfPi));
    m_mode = Mode_Dead;
    m_visibility = 0;
    kswTraceOutput(
        "ovIncidentalObjectStreamlined_Turret -- the turret at (%.3f, %.3f, %.3f) dies in step %d\n",
        m_position.x, m_position.y, m_position.z, Step());
}

void ovIncidentalObjectStreamlined_Turret::Cull()
{
    ovIncidentalObjectStreamlined_BoxCollision::Cull();
    // Must follow the base call, so that whatever it leaves in m_visibility, a dead turret ends
    // with 0.
    if (m_mode == Mode_Dead)
        m_visibility = 0;
}

void ovIncidentalObjectStreamlined_Turret::CompileStateBlocks()
{
    ovIncidentalObjectStreamlined_BoxCollision::CompileStateBlocks();
    // The cloned tree belongs to this turret alone, so it is compiled here in addition to what the
    // base handles.
    if (m_sceneNode != nullptr)
        ovTextureGroupUtil::CompileStateBlocks(*m_sceneNode, ovManagedNodeType_IncidentalScene, true);
}
