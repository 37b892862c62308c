#pragma once
// A ceiling or wall gun ("turret") sweeping a searchlight over the floor. A player standing in the
// light's circle (and within range) is attacked: a warning, the muzzle swung onto the player and
// minigun shots at random points of the circle. Twenty hits on its box make it twitch for 2 seconds
// and die with its barrel down and its light off. Its light's end is an ovTurretTorchTerminator.

#include "game/incidentals/OV_IncidentalObjectStreamlined_BoxCollision.h"

#include "support/ML_Vector.h"

#include <cstdint>

class ovTurretTorchTerminator;
class ovWeaponBase;
class ovWeaponFireRequestBase;

class ovIncidentalObjectStreamlined_Turret : public ovIncidentalObjectStreamlined_BoxCollision
{
public:
    OV_TYPE_RECORD(ovIncidentalObjectStreamlined_Turret)

    enum Mode : int32_t
    {
        Mode_Dead = 0,
        Mode_Scanning = 1,
        Mode_Attacking = 2,
        Mode_Returning = 3,
        Mode_Malfunctioning = 4,
    };

    static constexpr float c_maxTurretBearing = 0.602f;
    static constexpr float c_turretScanningAngularSpeed = 0.09f;
    static constexpr float c_turretAttackingSpeedLockon = 2.5f;
    static constexpr float c_turretAttackingSpeedTracking = 0.0f;
    static constexpr float c_turretLockonTime = 0.2f;
    static constexpr float c_defaultTurretPitch = 0.748f;
    static constexpr float c_maxTurretPitch = 0.35f;
    static constexpr float c_maxTurretScanRange = 29.0f;
    static constexpr int32_t c_maxTurretHealth = 20;
    static constexpr float c_turretMalfunctionLength = 2.0f;
    static constexpr float c_turretBarrelRecoilDist = 0.7f;
    static constexpr float c_turretBarrelRecoilSpeed = 4.0f;
    static constexpr float c_turretCylinderRadius = 2.5f;
    static constexpr float c_hackyAngleSubtractor = 0.18f;
    static constexpr float c_turretFOV = 0.9599311f;
    static constexpr float c_returnedAngle = 0.001f;
    static constexpr float c_modelRadius = 1.7f;

    // Its own copy of the prototype's tree with the nodes "turret_bearing_1", "turret_pitch_5",
    // "turret_firepoint_6" and "turret_barrel_1"; its box at the record's "Position". Without the
    // four nodes or the position it is built dead: no light, no weapon.
    ovIncidentalObjectStreamlined_Turret(const dkObject& record, ovIncidentalScene& scene);
    // The copy and the light deleted, the weapon given back.
    ~ovIncidentalObjectStreamlined_Turret() override;

    void Update() override;
    // The base's; dead, it is not drawn.
    void Cull() override;
    // The base's, then the copy's blocks for the incidental partition.
    void CompileStateBlocks() override;

    // Angles to the player's target point (or the default direction) and which way to turn.
    void GetMuzzleToPlayerBearingAndPitch(float& bearing, float& pitch, bool& bearingUp, bool& pitchDown,
                                          bool toDefault) const;
    void TurretSeekTo(float bearing, float pitch, bool bearingUp, bool pitchDown, float dt);
    bool IsPlayerDetectedCylinder() const;
    void RandomiseNodeAndFire();
    void TurretMode_Scanning(float dt);
    void TurretMode_Attacking(float dt);
    void TurretMode_Malfunctioning(float dt);

    // The fire point's frame in the world.
    mlTransform MuzzleFrame() const;
    // Where the muzzle's forward axis meets the ground plane.
    mlVector3D LightSpot() const;

    int32_t m_mode = Mode_Scanning;
    spSceneNode* m_bearingNode = nullptr;
    spSceneNode* m_pitchNode = nullptr;
    spSceneNode* m_firePointNode = nullptr;
    spSceneNode* m_barrelNode = nullptr;
    float m_bearing = 0.0f;
    float m_pitch = 0.0f;
    bool m_scanNegative = false;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    mlVector3D m_defaultDirection{1.0f, 0.0f, 0.0f};
    bool m_weaponAcquired = false;
    ovWeaponBase* m_weapon = nullptr;
    ovWeaponFireRequestBase* m_fireRequest = nullptr;
    int32_t m_barrelState = 0;
    float m_barrelTimer = 0.0f;
    mlVector3D m_barrelRest{0.0f, 0.0f, 0.0f};
    int32_t m_health = c_maxTurretHealth;
    float m_malfunctionTimer = c_turretMalfunctionLength;
    float m_attackTime = 0.0f;
    float m_seekSpeed = 0.0f;
    ovTurretTorchTerminator* m_torch = nullptr;
    mlVector4D m_groundPlane{0.0f, 0.0f, 1.0f, 0.0f};

private:
    void StartAttack();
    void SetTorchCone();
    void TurnNodes();
    // The player's target point; false without a player.
    static bool PlayerTarget(mlVector3D& target);
};
