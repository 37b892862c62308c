#pragma once
// The creature the player steers. It registers with the player manager when it is built (which gives
// it its controller, view and meta-game numbers), borrows its animated body from the actor pool,
// creates the microphone of its meta-game player and reads its placement: "DefaultCamera",
// "DefaultWeapon", "SmartBombAmmo" and "EnableZidoder". Spawned, it takes its start place from the
// placement, becomes its view's target and enters the controllable mode, which picks its camera and
// turns the controller's sticks and buttons into the body's movement, turns and dodges each step.
// Where it stands, faces and moves is the body's. While the actor pool lends it no body it answers
// from its own place and yaws and keeps itself on the ground of the collision scene.
// Each controllable step it also finds its targets (a forward cone of creatures and scenery, sorted,
// and a narrow cone of visible creatures for the charge weapon), aims the body, and fires the
// inventory's weapons; hits hurt it and strip weapon levels, pick-ups heal it or add weapons, and at
// no health it dies and respawns with a life less or ends the run.

#include "game/core/OV_Event.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/player/OV_PlayerDebugOptions.h"
#include "game/player/OV_PlayerInventory.h"
#include "game/player/OV_PlayerManager.h"

#include "support/ML_Transform.h"
#include "support/SP_Color.h"

#include <vector>

class ovCutSceneInterface;
class ovPickupBase;
class ovPlayerAnimationHandler;
class ovRetainedPointSubSource;
class ovTargetRenderer;
class ovView;
class ovWeaponBase;
class ovWeaponFireRequestBase;
class plxCollisionNode;
struct ovIncidentalObjectTarget;

class ovPlayerCreature : public ovCreatureBase
{
    OV_CREATURE_TYPE(ovPlayerCreature)

public:
    // One candidate of the target lists.
    struct TargetInfo
    {
        // Null for a piece of scenery.
        ovCreatureBase* m_creature = nullptr;
        float m_distance = 0.0f;
        // The target point in the player's frame (x ahead, y aside, z up), measured from eye height.
        mlVector3D m_localPosition;
        mlVector3D m_targetPoint;
        int32_t m_targetPointIndex = 0;
        bool m_markedFirst = false;
        bool m_scenery = false;
        // Seconds out of sight, for the power-up list.
        float m_outOfSightTime = 0.0f;

        // Whether a sorts before b: marked first, else nearer.
        static bool Compare(const TargetInfo& a, const TargetInfo& b);
        // Marked first, else less far aside.
        static bool CompareDistanceFromCenter(const TargetInfo& a, const TargetInfo& b);
        // Within 5 before farther, then less far aside.
        static bool CompareDistanceFromCenterSmart(const TargetInfo& a, const TargetInfo& b);
        // By layer of distance over offset aside (6 or more, 2 to 6, below 2), then marked, then
        // nearer.
        static bool CompareDistanceFromCenterLayered(const TargetInfo& a, const TargetInfo& b);
    };

    static constexpr int c_potentialTargetsReserved = 32;
    static constexpr int c_powerUpTargetsReserved = 16;
    static constexpr int c_incidentalTargetCount = 32;
    // The power-up, scenery and creature cones: slope and apex of each.
    enum ConeValue
    {
        Cone_PowerUpSlope,
        Cone_PowerUpApex,
        Cone_ScenerySlope,
        Cone_SceneryApex,
        Cone_CreatureSlope,
        Cone_CreatureApex,
        Cone_Count,
    };
    // Eye height above the feet.
    static constexpr float c_eyeHeight = 1.7f;
    // A power-up target out of sight longer than this leaves the list.
    static constexpr float c_outOfSightTime = 0.5f;
    // Charging counts after this many seconds and is full this many after.
    static constexpr float c_chargeDelay = 0.4f;
    static constexpr float c_chargeTime = 5.0f;
    static const spColor c_ovPlayerPowerupLightColor;
    static constexpr float c_pickupLossCoolDown = 3.0f;
    static constexpr float c_respawnInvulnerability = 5.0f;
    // The dead mode fades after this many seconds and respawns after this many.
    static constexpr float c_deathFadeTime = 2.5f;
    static constexpr float c_deathTime = 5.0f;
    // Seconds a change of transparency takes.
    static constexpr float c_transparencyFadeTime = 0.5f;
    // The aim offset in the player's yaw frame until the first controllable step, and walking.
    static const mlVector3D c_targetOffset;
    static const mlVector3D c_walkingTargetOffset;
    // Enemies aim this far above the player's feet.
    static constexpr float c_aimHeight = 1.4f;

    enum ModeNumber : int32_t
    {
        ModeNumber_DoNothing = 0,
        ModeNumber_Controllable = 1,
        ModeNumber_Dead = 2,
    };

    // Input commands read by the controllable mode.
    enum Command : int32_t
    {
        Command_DPadDown = 41,
        Command_DPadUp = 42,
        Command_DPadLeft = 43,
        Command_DPadRight = 44,
        Command_Forward = 45,
        Command_Turn = 46,
        Command_Fire = 47,
        Command_SmartBomb = 48,
        Command_CycleWeapon = 49,
        Command_StrafeLeft = 52,
        Command_StrafeRight = 53,
        Command_Crouch = 54,
        Command_TurnRound = 55,
        Command_FreeCamera = 64,
        Command_PlaceAtCamera = 65,
    };
    // Sticks below this on both axes count as centred.
    static constexpr float c_stickDeadZone = 0.15f;
    static constexpr float c_dodgeTime = 1.0f;
    // The step without a game.
    static constexpr float c_defaultStep = 1.0f / 30.0f;

    // Placement may be null: defaults (camera 0, weapon 0, one smart bomb, the Zidoder on).
    explicit ovPlayerCreature(const dkObject* placement);
    // Destroys its microphone, returns its body and leaves the player manager.
    ~ovPlayerCreature() override;

    // In play: the start place of its placement, health 100 on the first sub-level of a level, the
    // view's target with the default camera offset, controllable.
    void Initialise(ovActorBase* actor) override;
    // The mode, then the weapon mode (none while null); the timers; the body.
    void Update(float dt) override;
    // Enters the controllable mode: the walking aim offset, and the view's camera (the boss camera on
    // sub-levels 18 and 27, else the third-person one).
    void SET_ModeControllable();

    // Puts the player at the place, facing the orientation's yaw, collision nodes moved along.
    void TeleportPlayer(const mlVector3D& position, const mlQuaternion& orientation);
    // Where Initialise puts it: its placement, unless the player manager placed it.
    void SetStartPlace(const mlVector3D& position, const mlQuaternion& orientation);

    mlVector3D GetPosition() const override;
    // The body's matrix (its position, turned by the facing yaw); without a body the orientation's
    // rows over the position. The cameras read it.
    const mlMatrix3x4& GetMatrix() const override;
    // The rotation about Z by the movement yaw.
    mlQuaternion GetOrientation() const override;
    spSceneNode* GetNode() const override;
    // Moves the body only.
    void SetPosition(const mlVector3D& position);
    void SetOrientation(const mlQuaternion& orientation) { m_orientation = orientation; }
    mlVector3D GetVelocity() const;
    // The body's run speed times the run-speed scale.
    float GetMaxVelocity() const override;
    float GetMaxHealth() const override { return 100.0f; }
    // The meta-game player's health; -1 while the meta-game holds no record of that player.
    float GetCurrentHealth() const override;
    // The position raised by the aim height, whatever the index.
    bool GetTargetPosition(int index, mlVector3D& out) const override;
    int GetTargetPositionCount() const override { return 1; }

    // Radians about the world Z axis.
    float GetFacingAngle() const { return m_facingAngle; }
    void SetFacingAngle(float radians) { m_facingAngle = radians; }
    float GetMovementAngle() const { return m_movementAngle; }
    // The rotation about the world Z axis by the facing angle.
    mlQuaternion GetFacingOrientation() const;
    // The body's facing while it turns.
    mlQuaternion GetAnimationsFacingOrientation() const { return m_animationsFacing; }
    void SetAnimationsFacingOrientation(const mlQuaternion& q) { m_animationsFacing = q; }
    // The world point the player aims at: the usable locked or automatic target's point; else
    // straight ahead at the distance and height of the best candidate; else the target offset ahead.
    mlVector3D GetPlayersTargetPosition() const;
    // The aim point captured at the last fire press.
    const mlVector3D& GetCapturedAimPoint() const { return m_aimPoint; }
    const mlVector3D& GetTargetOffset() const { return m_targetOffset; }
    // The locked target while it is usable (set, with a unique id and health above 0); else null.
    ovCreatureBase* GetTarget() const;
    // Locks on to the creature (null lets go); the lock aims at its first target point.
    void SetTarget(ovCreatureBase* target)
    {
        m_lockedTarget = target;
        m_targetPointIndex = 0;
    }
    // A lock holds while its creature stays a live target within this distance and in sight.
    static constexpr float c_lockOnRange = 30.0f;
    int32_t GetTargetPointIndex() const { return m_targetPointIndex; }

    // Rebuilds the target lists and aims the body; the first step of the controllable weapon mode.
    void UpdatePowerUpModePotentialTargets();
    // Drops power-up targets that died, stopped being targets or stayed out of sight too long.
    void RemoveOccludedTargetsFromTargetList();
    // Appends the visible destructible scenery in the scenery cone.
    void TargetIncidental();
    int GetPowerUpTargetListCount() const { return static_cast<int>(m_powerUpTargets.size()); }
    // Null past the count.
    const TargetInfo* GetPowerUpTargetInfoAtIndex(int index) const;
    const TargetInfo* GetPotentialTargetInfoAtIndex(int index) const;
    // The power-up cone's slope and apex.
    void GetTargetConeInformation(float& slope, float& apex) const;
    float GetConeValue(ConeValue value) const { return m_coneInfo[value]; }

    // The charge level 0 to 1 (the square root of the charge past 0.4 s over 5 s); 0 while not
    // charging.
    float GetWeaponPowerLevel() const;
    // The charge level of the last released charge shot.
    float GetWeaponFirePowerLevel() const;
    float GetChargeTime() const { return m_chargeTime; }
    void SetChargeTime(float seconds) { m_chargeTime = seconds; }
    float GetChargeTimeAtRelease() const { return m_chargeTimeAtRelease; }
    void SetChargeTimeAtRelease(float seconds) { m_chargeTimeAtRelease = seconds; }
    bool IsCharging() const { return m_charging; }
    void SetCharging(bool charging) { m_charging = charging; }
    bool IsWeaponFirePending() const { return m_fireCurrentPending; }
    bool IsPowerUpFirePending() const { return m_firePowerUpPending; }
    bool IsSmartBombPending() const { return m_fireSmartBombPending; }
    // The cut-scene command "ShootAt": the current weapon fires at once towards the point.
    void ShootAtPosition(const mlVector3D& position);
    // The power-up light as last set: its radius and colour.
    float GetPowerUpLightRadius() const { return m_powerUpLightRadius; }
    const spColor& GetPowerUpLightColour() const { return m_powerUpLightColour; }
    uint32_t GetChargeLoopVoice() const { return m_chargeLoopVoice; }

    // Applies one hit of the weapon (may be null): pain, the weapon-level loss it marks, the hit sound,
    // the shake and the health; nothing while invulnerable or in the safe part of a dodge.
    void SET_ModeWeaponHit(ovWeaponBase* weapon, float damage);
    // The reactions to the collision manager's contacts.
    void WeaponHitMsg(void* data, uint32_t typeBits);
    void PickupMsg(void* data, uint32_t typeBits);
    void IncidentalTrainCollisionMsg(void* data, uint32_t typeBits);
    float GetInvulnerabilityTimer() const { return m_invulnerabilityTimer; }
    void SetInvulnerabilityTimer(float seconds) { m_invulnerabilityTimer = seconds; }
    float GetPickupLossCoolDown() const { return m_pickupLossCoolDown; }
    // Seconds in the dead mode and whether it faded out.
    float GetTimeDead() const { return m_timeDead; }
    bool IsDeathFaded() const { return m_deathFaded; }

    // Registers the player's script commands: "ShootAt", the body's aim and the agent's poses.
    void PrepareInterface(ovCutSceneInterface* cutSceneInterface) override;
    ovTargetRenderer* GetTargetRenderer() const { return m_targetRenderer; }
    bool IsLeftRightStrafing() const { return m_strafeState != 0; }
    void SetLeftRightStrafing(bool strafing) { m_strafeState = strafing ? 1 : 0; }
    // 0 none, 1 left, 2 right.
    int32_t GetStrafeState() const { return m_strafeState; }
    // The body dodges, outside the middle of the roll (dodge timer above 0.6, or between 0 and 0.4).
    bool IsDodging() const;
    float GetDodgeTimer() const { return m_dodgeTimer; }
    void SetDodgeTimer(float seconds) { m_dodgeTimer = seconds; }
    // While attached, the player's height follows the node plus the offset's translation.
    void SetLiftNode(spSceneNode* node, const mlTransform& offset, bool attach);
    // Makes the inventory's current weapon that type and level and hands its traits to the body.
    void SetPlayerWeapon(int32_t type, int32_t level);
    // Weapon-upgrade losses marked by hits; the next controllable step applies and clears them.
    void SetLoseAllPickups(bool lose) { m_loseAllPickups = lose; }
    void SetLoseOneLevel(bool lose) { m_loseOneLevel = lose; }
    bool IsLosingAllPickups() const { return m_loseAllPickups; }
    bool IsLosingOneLevel() const { return m_loseOneLevel; }
    // Throws a free pooled weapon pick-up of the type and level out of the player; nothing when none
    // is free.
    void ThrowPickup(int32_t type, int32_t level);
    ovPlayerAnimationHandler* GetAnimationHandler() const { return m_body; }
    ovPlayerInventory& GetInventory() { return m_inventory; }
    ovPlayerDebugOptions& GetPlayerOptions() { return m_debugOptions; }
    plxCollisionNode* GetCollisionNodeOfBody() const { return m_collisionNode; }

    // The potential targets, best first; a scenery record has no creature.
    int GetPotentialTargetListCount() const { return static_cast<int>(m_potentialTargets.size()); }
    // Null past the count.
    ovCreatureBase* GetPotentialTargetAtIndex(int index) const;
    void ClearPotentialTargets() { m_potentialTargets.clear(); }
    // Appends a record of the creature at its position (tools and camera checks).
    void AddPotentialTarget(ovCreatureBase* creature);

    // true fades the body to transparent (0), false back to opaque (1), over the fade time; nothing
    // when it is that way already.
    void SetTransparency(bool transparent);
    bool IsTransparent() const { return m_transparencyTarget < 1.0f; }
    // The body's current opacity, 1 opaque.
    float GetTransparencyValue() const;

    const ovPlayerRegistration& GetRegistration() const { return m_registration; }
    int GetDefaultCamera() const { return m_defaultCamera; }
    int GetDefaultWeapon() const { return m_inventory.GetDefaultWeapon(); }
    int GetSmartBombAmmo() const { return m_inventory.GetSmartBombAmmo(); }
    bool IsZidoderEnabled() const { return m_inventory.IsZidoderEnabled(); }
    // The sticks of the last controllable step after the dead zone: forward, turn.
    const mlVector3D& GetLastStick() const { return m_lastStick; }
    ModeNumber GetModeNumber() const { return m_modeNumber; }
    ModeNumber GetPreviousModeNumber() const { return m_previousModeNumber; }
    // The view it is the target of; null before Initialise or without a game.
    ovView* GetView() const { return m_view; }

protected:
    // Weapon hits, pick-ups and train impacts, by the other node's collision type bits.
    void DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data) override;
    // The body moves to the normalised position.
    void DoHandleCollisionNormalisation(plxCollisionNode* node, const mlVector3D& position) override;

private:
    using ModeFunction = void (ovPlayerCreature::*)(float);

    void SetMode(ModeFunction mode, ModeFunction weaponMode, ModeNumber number);
    void ModeDoNothing(float) {}
    void WeaponModeDoNothing(float) {}
    // The controller steers the body.
    void ModeControllable(float dt);
    // The fire and smart-bomb buttons: targets, charge, requests, and the shots pending from the last
    // step.
    void WeaponModeControllable(float dt);
    // Death, the death line, then a respawn or the end of the run.
    void ModeDeath(float dt);
    // The pending shot of the current weapon along the line from the eye to the captured aim point.
    void FireWeapon();
    // The pending power-up shot, level ahead of the view's camera.
    void FirePowerUpWeapon();
    // The charge loop, the power-up weapon's charge and the light follow the charge level.
    void UpdateChargeFeedback();
    // Whether the creature may be aimed at: set, with a unique id and health above 0.
    static bool IsUsable(const ovCreatureBase* creature);
    // The locked target when usable, else null.
    ovCreatureBase* UsableLockedTarget() const;
    // Lets go of a lock that died, stopped being a target, went out of range or out of sight; the
    // player faces the one it keeps.
    void KeepLockOn(const mlVector3D& eye);
    // Without a lock and with the option or the configuration's setting on, locks on to the nearest live creature of the potential targets in range and in
    // sight, and faces it.
    void AcquireLockOn(const mlVector3D& eye);
    // The facing yaw turns to the locked target's point.
    void FaceLockedTarget(const mlVector3D& point);
    // The eye of view 0's camera: its position, zero without a transform.
    static mlVector3D CameraPosition();
    float SimulationStep() const;
    // The hit and pick-up sounds.
    void PlaySound(int id, const mlVector3D& position);
    bool HasMetaRecord() const;
    void ModeHouseKeep();
    // The losses the hits marked, unless the front end protects the weapon.
    void ApplyWeaponLosses();
    // The QA aid: the view's free camera on or off.
    void ToggleFreeCamera();
    void CutSceneStart(const char*, void*);
    void CutSceneOver(const char*, void*);
    void EmptyCutScene(const char*, void*);
    void EnterDoNothing();
    // The body's CollGeo_Body as the player's collision node, when it is one.
    void SetUpCollisionNode();
    // The ground under the position: the position put on it, stepping up a ledge below 0.2 ahead.
    void SetPlayerHeight();
    // The fade of the body's transparency towards its target.
    void UpdateTransparency(float dt);

    mlVector3D m_startPosition;
    mlQuaternion m_startOrientation = mlQuaternionIdentity;
    mlVector3D m_position;
    mlQuaternion m_orientation = mlQuaternionIdentity;
    mutable mlMatrix3x4 m_matrix;
    float m_facingAngle = 0.0f;
    float m_movementAngle = 0.0f;
    mlQuaternion m_animationsFacing = mlQuaternionIdentity;
    mlVector3D m_aimPoint;
    mlVector3D m_targetOffset;
    ovCreatureBase* m_lockedTarget = nullptr;
    ovCreatureBase* m_automaticTarget = nullptr;
    int32_t m_targetPointIndex = 0;
    std::vector<TargetInfo> m_potentialTargets;
    std::vector<TargetInfo> m_powerUpTargets;
    ovIncidentalObjectTarget* m_incidentalTargets = nullptr;
    float m_coneInfo[Cone_Count] = {34.0f, 0.05f, 2.0f, 1.5f, 2.0f, 0.22f};
    ovTargetRenderer* m_targetRenderer = nullptr;
    bool m_fireCurrentPending = false;
    bool m_firePowerUpPending = false;
    bool m_fireSmartBombPending = false;
    ovWeaponFireRequestBase* m_currentRequest = nullptr;
    ovWeaponFireRequestBase* m_smartBombRequest = nullptr;
    ovWeaponFireRequestBase* m_powerUpRequest = nullptr;
    float m_chargeTime = 0.0f;
    float m_chargeTimeAtRelease = 0.0f;
    bool m_charging = false;
    uint32_t m_chargeLoopVoice = 0xffffffffu;
    bool m_chargeLoopPlaying = false;
    uint32_t m_deathVoice = 0;
    uint32_t m_pickupVoice = 0;
    ovRetainedPointSubSource* m_powerUpLight = nullptr;
    float m_powerUpLightRadius = 0.0f;
    spColor m_powerUpLightColour = spColor(0.0f, 0.0f, 0.0f, 0.0f);
    // The dead mode's clock and fade, kept from one death to the next.
    float m_timeDead = 0.0f;
    bool m_deathFaded = false;
    int32_t m_strafeState = 0;
    float m_strafeLeftTime = 0.0f;
    float m_strafeRightTime = 0.0f;
    float m_transparencyTarget = 1.0f;
    float m_transparency = 1.0f;
    ovEventCallBack<ovPlayerCreature> m_cutSceneStart;
    ovEventCallBack<ovPlayerCreature> m_cutSceneOver;
    ovEventCallBack<ovPlayerCreature> m_emptyCutScene;
    int32_t m_savedWeaponType = 0;
    int32_t m_savedWeaponLevel = 0;
    ovPlayerAnimationHandler* m_body = nullptr;
    ovPlayerDebugOptions m_debugOptions;
    ovPlayerInventory m_inventory;
    plxCollisionNode* m_collisionNode = nullptr;
    spSceneNode* m_liftNode = nullptr;
    mlTransform m_liftOffset;
    // The microphone created for the meta-game player; -1 none.
    int32_t m_microphone = -1;
    mlVector3D m_lastStick;
    bool m_loseAllPickups = false;
    bool m_loseOneLevel = false;

    ModeFunction m_mode = nullptr;
    ModeFunction m_weaponMode = nullptr;
    ModeNumber m_modeNumber = ModeNumber_Dead;
    ModeNumber m_previousModeNumber = ModeNumber_Dead;
    ovPlayerRegistration m_registration;
    int32_t m_savedCameraScriptType = 0;
    int32_t m_defaultCamera = 0;
    float m_invulnerabilityTimer = 0.0f;
    float m_pickupLossCoolDown = 0.0f;
    float m_dodgeTimer = 0.0f;
    ovView* m_view = nullptr;
};
