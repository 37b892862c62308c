#pragma once
// The creature the player steers. It registers with the player manager when it is built (which gives
// it its controller, view and meta-game numbers) and reads its placement: "DefaultCamera",
// "DefaultWeapon", "SmartBombAmmo" and "EnableZidoder". Spawned, it takes its start place from the
// placement, becomes its view's target and enters the controllable mode, which picks its camera.
// While the actor pool lends it no body it answers where it stands and faces, its matrix and the
// point enemies aim at from its own values instead of a body's, and keeps itself on the ground of
// the collision scene. The cameras read the facing and aiming values, which the control code sets
// each step.

#include "game/creatures/OV_CreatureBase.h"
#include "game/player/OV_PlayerManager.h"

class ovView;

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

    // Placement may be null: defaults (camera 0, weapon 0, one smart bomb, the Zidoder on).
    explicit ovPlayerCreature(const dkObject* placement);
    // Leaves the player manager.
    ~ovPlayerCreature() override;

    // In play: the start place of its placement, health 100 on the first sub-level of a level, the
    // view's target with the default camera offset, controllable.
    void Initialise(ovActorBase* actor) override;
    // The mode, then the weapon mode; the timers; the body's transparency.
    void Update(float dt) override;
    // Enters the controllable mode: the walking aim offset, and the view's camera (the boss camera on
    // sub-levels 18 and 27, else the third-person one).
    void SET_ModeControllable();

    // Puts the player at the place, facing the orientation's yaw, collision nodes moved along.
    void TeleportPlayer(const mlVector3D& position, const mlQuaternion& orientation);
    // Where Initialise puts it: its placement, unless the player manager placed it.
    void SetStartPlace(const mlVector3D& position, const mlQuaternion& orientation);

    mlVector3D GetPosition() const override { return m_position; }
    // The transform: the orientation's rows over the position; the cameras read it.
    const mlMatrix3x4& GetMatrix() const override;
    mlQuaternion GetOrientation() const override { return m_orientation; }
    void SetPosition(const mlVector3D& position) { m_position = position; }
    void SetOrientation(const mlQuaternion& orientation) { m_orientation = orientation; }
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
    bool IsLeftRightStrafing() const { return m_strafing; }
    void SetLeftRightStrafing(bool strafing) { m_strafing = strafing; }

    // The potential targets; entries may be null. Adding past the capacity is ignored.
    int GetPotentialTargetListCount() const { return m_potentialTargetCount; }
    ovCreatureBase* GetPotentialTargetAtIndex(int index) const;
    void ClearPotentialTargets() { m_potentialTargetCount = 0; }
    void AddPotentialTarget(ovCreatureBase* creature);

    // true fades the body to transparent (0), false back to opaque (1), over the fade time; nothing
    // when it is that way already.
    void SetTransparency(bool transparent);
    bool IsTransparent() const { return m_transparent; }
    // The body's current transparency value, 1 opaque.
    float GetTransparencyValue() const { return m_transparency; }

    const ovPlayerRegistration& GetRegistration() const { return m_registration; }
    int GetDefaultCamera() const { return m_defaultCamera; }
    int GetDefaultWeapon() const { return m_defaultWeapon; }
    int GetSmartBombAmmo() const { return m_smartBombAmmo; }
    bool IsZidoderEnabled() const { return m_enableZidoder; }
    ModeNumber GetModeNumber() const { return m_modeNumber; }
    ModeNumber GetPreviousModeNumber() const { return m_previousModeNumber; }
    // The view it is the target of; null before Initialise or without a game.
    ovView* GetView() const { return m_view; }

private:
    using ModeFunction = void (ovPlayerCreature::*)(float);

    void SetMode(ModeFunction mode, ModeFunction weaponMode, ModeNumber number);
    void ModeDoNothing(float) {}
    void WeaponModeDoNothing(float) {}
    // Keeps the player on the ground; steering from the controller is not built.
    void ModeControllable(float dt);
    void WeaponModeControllable(float) {}
    void ModeHouseKeep();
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
    bool m_strafing = false;
    ovCreatureBase* m_potentialTargets[c_maxPotentialTargets] = {};
    int m_potentialTargetCount = 0;
    bool m_transparent = false;
    float m_transparency = 1.0f;

    ModeFunction m_mode = nullptr;
    ModeFunction m_weaponMode = nullptr;
    ModeNumber m_modeNumber = ModeNumber_Dead;
    ModeNumber m_previousModeNumber = ModeNumber_Dead;
    ovPlayerRegistration m_registration;
    int32_t m_savedCameraScriptType = 0;
    int32_t m_defaultCamera = 0;
    int32_t m_defaultWeapon = 0;
    int32_t m_smartBombAmmo = 1;
    bool m_enableZidoder = true;
    float m_invulnerabilityTimer = 0.0f;
    float m_pickupLossCoolDown = 0.0f;
    float m_dodgeTimer = 0.0f;
    ovView* m_view = nullptr;
};
