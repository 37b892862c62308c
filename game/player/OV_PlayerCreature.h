#pragma once
// The creature the player steers. It registers with the player manager when it is built (which gives
// it its controller, view and meta-game numbers), borrows its animated body from the actor pool,
// creates the microphone of its meta-game player and reads its placement: "DefaultCamera",
// "DefaultWeapon", "SmartBombAmmo" and "EnableZidoder". Spawned, it takes its start place from the
// placement, becomes its view's target and enters the controllable mode, which picks its camera and
// turns the controller's sticks and buttons into the body's movement, turns and dodges each step.
// Where it stands, faces and moves is the body's. While the actor pool lends it no body it answers
// from its own place and yaws and keeps itself on the ground of the collision scene.

#include "game/core/OV_Event.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/player/OV_PlayerDebugOptions.h"
#include "game/player/OV_PlayerInventory.h"
#include "game/player/OV_PlayerManager.h"

#include "support/ML_Transform.h"

class ovPlayerAnimationHandler;
class ovView;
class plxCollisionNode;

class ovPlayerCreature : public ovCreatureBase
{
    OV_CREATURE_TYPE(ovPlayerCreature)

public:
    static constexpr int c_maxPotentialTargets = 16;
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
    // The world point the player aims at.
    mlVector3D GetPlayersTargetPosition() const { return m_aimPoint; }
    void SetPlayersTargetPosition(const mlVector3D& point) { m_aimPoint = point; }
    const mlVector3D& GetTargetOffset() const { return m_targetOffset; }
    // The current target: null when none, or when it is dead or not alive.
    ovCreatureBase* GetTarget() const;
    void SetTarget(ovCreatureBase* target) { m_target = target; }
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

    // A power-up target: the creature and which of its target points is marked.
    struct TargetInfo
    {
        ovCreatureBase* m_creature = nullptr;
        int32_t m_targetIndex = 0;
    };
    // The charge of the power-up weapon, 0 to 1; firing is not built, so nothing charges.
    float GetWeaponPowerLevel() const { return 0.0f; }
    // The power-up targets; none while nothing charges. Null for an index not below the count.
    int GetPowerUpTargetListCount() const { return 0; }
    const TargetInfo* GetPowerUpTargetInfoAtIndex(int) const { return nullptr; }

    // The potential targets; entries may be null. Adding past the capacity is ignored.
    int GetPotentialTargetListCount() const { return m_potentialTargetCount; }
    ovCreatureBase* GetPotentialTargetAtIndex(int index) const;
    void ClearPotentialTargets() { m_potentialTargetCount = 0; }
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

private:
    using ModeFunction = void (ovPlayerCreature::*)(float);

    void SetMode(ModeFunction mode, ModeFunction weaponMode, ModeNumber number);
    void ModeDoNothing(float) {}
    void WeaponModeDoNothing(float) {}
    // The controller steers the body.
    void ModeControllable(float dt);
    // Firing is not built.
    void WeaponModeControllable(float) {}
    // Respawning is not built.
    void ModeDeath(float) {}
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
    ovCreatureBase* m_target = nullptr;
    int32_t m_strafeState = 0;
    float m_strafeLeftTime = 0.0f;
    float m_strafeRightTime = 0.0f;
    ovCreatureBase* m_potentialTargets[c_maxPotentialTargets] = {};
    int m_potentialTargetCount = 0;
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
