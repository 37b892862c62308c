#pragma once
// The Mech boss's body: a four-legged walker with a turret carrying two arm guns and a backpack with
// two rocket pods. On the biped's record, attack slots, box and mode machine it adds a procedural leg
// gait (each foot held in the world while the body moves, the most lagging one lifted and carried
// on), the turret's aim, braces, a charge, damage by part and a long death.
//
// Legs are indexed 0 left fore, 1 right fore, 2 left hind, 3 right hind; the model's fore end is its
// local +X, its left side its local -Y. The creature reads the state flags directly.

#include "game/actors/OV_ActorBiped.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class bkAnimationAimAtNodeController;
class bkAnimationControllerProcedural;
class bkAnimationIKController;
class bkAnimationProcedural;
class ovAlienExplosionSequence;
class ovDynamicLightingDomainSwitcher;

class ovActorMech : public ovActorBiped
{
public:
    static constexpr int c_legCount = 4;
    static constexpr int c_proceduralCount = 17;
    static constexpr int c_ikCount = 5;
    static constexpr int c_aimCount = 18;
    static constexpr int c_attackCount = 6;
    static constexpr int c_supportHistory = 10;
    static constexpr int c_targetPointCount = 4;
    static constexpr int c_partBoxCount = 5;
    static constexpr float c_pickupInterval = 300.0f;
    // The body's health while parts live: this plus the parts'.
    static constexpr float c_coreHealth = 5.0f;
    static constexpr float c_deathSmoulderTime = 3.0f;
    static constexpr float c_chargePoseTime = 0.6f;
    static constexpr float c_chargeSpeedScale = 5.0f;
    static constexpr float c_podSpinSpeed = 12.566371f;

    // Part nodes, in the order of the table of parts.
    enum PartNode : int32_t
    {
        PartNode_LUpperArm = 0,
        PartNode_LUpperArmBroken = 1,
        PartNode_RUpperArm = 2,
        PartNode_RUpperArmBroken = 3,
        PartNode_LLauncher = 4,
        PartNode_RLauncher = 5,
        PartNode_LForeArm = 6,
        PartNode_RForeArm = 7,
        PartNode_Count = 8,
    };
    // Part boxes.
    enum PartBox : int32_t
    {
        PartBox_LArm = 0,
        PartBox_RArm = 1,
        PartBox_LLauncher = 2,
        PartBox_RLauncher = 3,
        PartBox_Legs = 4,
    };
    // Flash partitions.
    enum Flash : int32_t
    {
        Flash_RForeArm = 0,
        Flash_LForeArm = 1,
        Flash_RLauncher = 2,
        Flash_LLauncher = 3,
    };

    struct Leg
    {
        bkAnimationControllerProcedural* m_ankle;
        bkAnimationController* m_step;
        // 0 planted, 1 stepping.
        int32_t m_stepState;
        mlVector3D m_footOffset;
        float m_offsetProjection;
        mlVector3D m_footRest;
        bool m_settled;
        // Change of the offset per 1/30 s while the foot is lifted.
        mlVector3D m_footVelocity;
        bkAnimationControllerProcedural* m_knee;
    };

    // The whole build. Fatal when the model lacks a node, box or clip the body needs, naming it and
    // the model: "[ovActorMech::ovActorMech] %s missing from %s\n".
    ovActorMech();
    ~ovActorMech() override;

    static ovActorBase* Make() { return new ovActorMech; }

    // In play: the biped's, then the gait at rest, the parts whole and shown, their boxes on, the
    // stage-one weapons, walking mode.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature) override;
    // The part boxes off, the biped's, the swivel sound stopped.
    void Uninitialise() override;
    // Part health, pick-ups, turret, knees, braces, shudder and pods (unless a cut scene drives the
    // body), the swivel sound, then the biped's attacks and mode. Fatal without the looping player:
    // "ovLoopingSoundPlayer not instantiated!!\n".
    void Update(float dt) override;
    // Ends a charge; every foot unsettled; walks there at the speed scale. The turn scale is not used.
    void MoveCommand(const mlVector3D& target, float speedScale, float turnScale) override;
    // Not charging, no brace active, not shuddering.
    bool IsMoveCommandReady() override;
    // Part damage and the legs' knock-back (Part contacts).
    void HandleObjectCollision(plxCollisionNode::ObjectCollisionData* data) override;

    // Restarts the leg, turret, arm and aim controllers.
    virtual void InitialiseAnims();
    // Starts the death clip and stops the swivel sound.
    virtual void DeathMode(float dt);
    // The death clip, 3 s of smoulder, the final explosion, "MechDeadEvent" and out of play.
    virtual void WaitDeathAnimEndMode(float dt);

    void StartCutSceneControl();
    void StopCutScene();
    // Strength limited to 1.0.
    void ShudderCommand(float strength);
    void OpenVivizoreDoor();
    void CloseVivizoreDoor();
    // 0 to 3; any other index gives point 0.
    const mlVector3D& GetTargetPoint(int index) const;

    // Legs, charge and braces.
    void StopMoveCommand();
    void ChargeCommand(const mlVector3D& target, float);
    bool IsChargeCommandReady();
    void BraceCommand();
    void UnbraceCommand();
    void UpbraceCommand();
    void UnupbraceCommand();
    bool IsBraceCommandReady();
    bool IsUpbraceCommandReady();
    void SetWobbleKnees(float amplitude, float period);
    void WalkMode(float dt);
    void StartChargingMode(float dt);
    void ChargingMode(float dt);
    void StopChargingMode(float dt);
    // Chooses at most one leg to lift.
    void UpdateWalk(float dt);
    void UpdateFeet(float dt);
    void UpdateSupport();
    void UpdateKneeWobble(float dt);
    void UpdateBrace();
    void ApplyChargePose(float t);
    void FootDropAt(const mlVector3D& position) const;

    // Turret and weapons.
    void SetTurretInterest(const spSceneNode* node);
    void SetTurretInterest(const mlQuaternion& orientation);
    void CalculateTurretTarget();
    void UpdateTurret(float dt);
    void TurretTurnSpeed(float change);
    // The share of the remaining yaw the turret turns each update.
    void SetTurretSmoothing(float smoothing) { m_turretSmoothing = smoothing; }
    float GetTurretSmoothing() const { return m_turretSmoothing; }
    void ActivateLevel2Weapons();
    void FireWeapon(int attack, const mlVector3D& target) { AttackCommand(attack, target); }

    // Damage and death.
    void SpawnPickup();
    void WeaponExplosion(spSceneNode& node) const;

    // State the creature reads.
    bool m_charging = false;
    bool m_shuddering = false;
    bool m_braceActive = false;
    bool m_braced = false;
    bool m_upbraceActive = false;
    bool m_upbraced = false;
    bool m_leftArmAlive = true;
    bool m_rightArmAlive = true;
    bool m_backpackAlive = true;
    bool m_cutSceneControl = false;

    const Leg& GetLeg(int leg) const { return m_legs[leg]; }
    const ovActorBaseInterestPointInfo& GetTurretInterest() const { return m_turretInterest; }
    float GetTurretYaw() const { return m_turretYaw; }
    float GetTurretPitch() const { return m_turretPitch; }
    float GetTurretTargetYaw() const { return m_turretTargetYaw; }
    float GetTurretTargetDistance() const { return m_turretTargetDistance; }
    float GetTurnSpeed() const { return m_turnSpeed; }
    uint32_t GetSwivelVoice() const { return m_swivelVoice; }
    const mlQuaternion& GetLeftArmRotation() const { return m_leftArmRotation; }
    const mlQuaternion& GetRightArmRotation() const { return m_rightArmRotation; }
    float GetPartHealth(int part) const { return m_partHealth[part]; }
    float GetPickupThreshold() const { return m_pickupThreshold; }
    float GetLauncherAngle(int side) const { return m_launcherAngle[side]; }
    float GetLauncherSpeed(int side) const { return m_launcherSpeed[side]; }
    float GetShudderTime() const { return m_shudderTime; }
    float GetKneeWobbleAmplitude() const { return m_kneeWobbleAmplitude; }
    float GetKneeWobblePeriod() const { return m_kneeWobblePeriod; }
    float GetChargePoseTime() const { return m_chargePoseTime; }
    float GetDeathTime() const { return m_deathTime; }
    float GetSupport(int index) const { return m_support[index]; }
    float GetStepCoolDown() const { return m_stepCoolDown; }
    const mlVector3D& GetWalkDirection() const { return m_walkDirection; }
    int32_t GetFlashPartition(int flash) const { return m_flashPartitions[flash]; }
    spSceneNode* GetPartNode(int part) const { return m_partNodes[part]; }
    plxCollisionNode* GetPartBox(int box) const { return m_partBoxes[box]; }
    bkAnimationControllerProcedural* GetTurretController() const { return m_turretController; }
    bkAnimationControllerProcedural* GetBodyController() const { return m_bodyController; }
    bkAnimationControllerProcedural* GetFulcrumController() const { return m_fulcrumController; }
    bkAnimationControllerProcedural* GetLauncherController(int side) const { return m_launcherControllers[side]; }
    bkAnimationController* GetShudderAnimation() const { return m_shudderAnimation; }
    bkAnimationController* GetBraceAnimation() const { return m_braceAnimation; }
    bkAnimationController* GetUpbraceAnimation() const { return m_upbraceAnimation; }
    bkAnimationController* GetDoorAnimation(int side) const { return side == 0 ? m_leftDoorAnimation : m_rightDoorAnimation; }
    ovAlienExplosionSequence* GetFinalExplosion() const { return m_finalExplosion; }
    const ovDynamicLightingDomainSwitcher* GetLightingSwitcher() const { return m_lightingSwitcher; }

private:
    using MechMode = void (ovActorMech::*)(float);
    void SetMechMode(MechMode mode) { SetMode(static_cast<Mode>(mode)); }
    // The node of the name, fatal when the model lacks it.
    spSceneNode* RequiredNode(const char* name);
    plxCollisionNode* RequiredBox(const char* name);
    bkAnimationController* RequiredClip(const char* name);
    bool AnyPartAlive() const { return m_leftArmAlive || m_rightArmAlive || m_backpackAlive; }
    bool AtRest() const;
    float ArrivalStep() const;
    void UpdateShudder(float dt);
    void UpdatePods(float dt);
    void UpdateSwivelSound();
    // The world position of a foot: the model's translation, its rest position and its offset.
    mlVector3D FootWorldPosition(const Leg& leg) const;
    // Sparks of event 91 at the contact, away from the body.
    void HitSparks(const mlVector3D& contact);
    // The placement's Marrow ID of the creature, -1 without one.
    int MarrowId() const;
    void TraceHit(const char* part, float points, float left) const;
    // Breaks a part: the destroying hit's node changes and explosions.
    void BreakArm(bool left);
    void BreakBackpack();
    // Smoke and lightning of the dying body.
    void Smoulder();
    void FinishDeath();

    ovActorBaseInterestPointInfo m_turretInterest;
    bkAnimationProcedural* m_procedurals[c_proceduralCount] = {};
    bkAnimationControllerProcedural* m_fulcrumController = nullptr;
    float m_fulcrumDipScale = 0.3f;
    bkAnimationControllerProcedural* m_bodyController = nullptr;
    float m_bodyDipScale = 1.7f;
    bkAnimationControllerProcedural* m_turretController = nullptr;
    spSceneNode* m_turretNode = nullptr;
    float m_turretSmoothing = 0.1f;
    float m_turretTargetYaw = 0.0f;
    float m_turretTargetPitch = 0.0f;
    float m_turretYaw = 0.0f;
    float m_turretPitch = 0.0f;
    float m_turretTargetDistance = 50000.0f;
    // LUpperArm, RUpperArm, LForeArm_geo, RForeArm_geo.
    bkAnimationControllerProcedural* m_armControllers[4] = {};
    bkAnimationControllerProcedural* m_launcherControllers[2] = {};
    mlQuaternion m_leftArmRotation = mlQuaternionIdentity;
    mlQuaternion m_rightArmRotation = mlQuaternionIdentity;
    float m_armSagLeft = 0.15707964f;
    float m_armSagRight = -0.15707964f;
    int32_t m_flashPartitions[4] = {};
    spSceneNode* m_partNodes[PartNode_Count] = {};
    spSceneNode* m_bodyNode = nullptr;
    plxCollisionNode* m_partBoxes[c_partBoxCount] = {};
    // Left arm, right arm, backpack.
    float m_partHealth[3] = {};
    float m_pickupThreshold = 0.0f;
    float m_pickupInterval = c_pickupInterval;
    // Left, right.
    float m_launcherAngle[2] = {};
    float m_launcherSpeed[2] = {};
    float m_launcherTargetSpeed[2] = {};
    Leg m_legs[c_legCount] = {};
    float m_kneeWobblePhase = 0.0f;
    float m_kneeWobbleAmplitude = 0.5f;
    float m_kneeWobblePeriod = 0.0f;
    bkAnimationController* m_braceAnimation = nullptr;
    bkAnimationController* m_upbraceAnimation = nullptr;
    bkAnimationController* m_shudderAnimation = nullptr;
    bkAnimationController* m_leftDoorAnimation = nullptr;
    bkAnimationController* m_rightDoorAnimation = nullptr;
    float m_shudderTime = 0.0f;
    mlVector3D m_walkDirection{0.0f, 0.0f, 0.0f};
    float m_bodyStep = 0.0f;
    float m_chargePoseTime = 0.0f;
    float m_support[c_supportHistory] = {};
    float m_stepCoolDown = 0.0f;
    mlVector3D m_targetPoints[c_targetPointCount] = {};
    float m_turnSpeed = 0.0f;
    uint32_t m_swivelVoice = 0;
    ovActorBipedStaticData* m_buildRecord = nullptr;
    ovActorBipedAttackData m_attackRecords[c_attackCount] = {};
    ovAlienExplosionSequence* m_finalExplosion = nullptr;
    float m_deathTime = 0.0f;
    // The final explosion's sounds have played (they play once however long the sequence waits).
    bool m_finalExplosionSounded = false;
    // Looked up once at the build; the aim controllers may be absent.
    bkAnimationIKController* m_ikControllers[c_ikCount] = {};
    bkAnimationAimAtNodeController* m_aimControllers[c_aimCount] = {};
    // The ankles' nodes, for the feet's rest positions.
    spSceneNode* m_ankleNodes[c_legCount] = {};
    // Made at the first Initialise and kept in the model's tree.
    ovDynamicLightingDomainSwitcher* m_lightingSwitcher = nullptr;
};
