#pragma once
// The Mech boss: a walking machine with a turret carrying three groups of weapons, fought on a
// rectangular arena floor centred on the world origin. Each weapon group the player destroys raises
// its aggression, which makes it faster, keeps it closer to the player and at the last level lets it
// charge. Two mode stacks run side by side: the base stack moves the legs (pattern moves round the
// player, pauses, charges), the turret stack picks a working weapon, turns, braces and fires. The
// body is the Mech actor; cut-scenes take the Mech over through three named commands.

#include "game/actors/kinds/OV_ActorMech.h"
#include "game/creatures/OV_CreatureHeldBody.h"
#include "game/creatures/OV_ModeStack.h"

#include "support/KSW_String.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovCreatureMech : public ovCreatureHeldBody<ovActorMech>
{
    OV_CREATURE_TYPE(ovCreatureMech)

public:
    // Per aggression level.
    struct MechInfo
    {
        float m_moveSpeed;
        float m_sweepTurnSpeed;
        float m_turretTurnSpeed;
    };
    static const MechInfo m_mechInfo[3];
    // Half extents of the arena floor: a point is on it when |x| <= 12 and |y| <= 25.
    static const mlVector3D mechMoveFloorRadius;
    static const mlVector3D mechChargeFloorRadius;
    static const kswString s_actorName;

    using Mode = ovModeStackImpl<ovCreatureMech>::MemberMode;

    // Both stacks owned by the Mech, the pattern move and the turret pause set; the start place from
    // the placement; its first spawner link as data element 6.
    explicit ovCreatureMech(const dkObject* placement);
    // A body still held goes back through ReleaseActor; the actor pool owns it.
    ~ovCreatureMech() override;

    // A dead body only keeps the sweep sounds silent and is not updated. Otherwise, while the body
    // has health, the aggression, then the base and the turret modes; then the body.
    void Update(float dt) override;
    // In play: charge count, weapon cursor and turret timers reset, the body looking at the player,
    // the boss health bar shown, the sweep sounds stopped.
    void Initialise(ovActorBase* actor) override;
    const kswString& GetActorName() const override { return s_actorName; }
    bool ValidTarget() const override { return true; }
    // 0 while group A stands, 1 while group B stands, 2 and 3 while the Vivizore group stands.
    bool GetTargetPosition(int index, mlVector3D& out) const override;
    int GetTargetPositionCount() const override { return 4; }
    // "DoCutscene", "EndCutscene" and, with a body, "FireWeapon".
    void PrepareInterface(ovCutSceneInterface* cutSceneInterface) override;

    // The body is put at the Mech's kept place.
    virtual void SetActor(ovActorBase* actor);
    virtual bool IsPersistant() const { return true; }
    virtual ovActorBase* CreateActor();

    // Cut-scene control: idle modes pushed on both stacks, popped at the end.
    void StartCutScene();
    void StopCutScene();

    // Base modes.
    void ModeBase_RandomPatternMove(float dt);
    void ModeBase_RandomPatternPause(float dt);
    void ModeBase_StartChargeAttack(float dt);
    void ModeBase_WaitForChargeAttackToFinish(float dt);
    void ModeBase_Idle(float dt);

    // Turret modes.
    void ModeTurret_Pause(float dt);
    void ModeTurret_PrepareForBrace(float dt);
    void ModeTurret_StartBrace(float dt);
    void ModeTurret_WaitBrace(float dt);
    void ModeTurret_Fire(float dt);
    void ModeTurret_WaitUnbrace(float dt);
    void ModeTurret_PrepareForUpBrace(float dt);
    void ModeTurret_StartUpBrace(float dt);
    void ModeTurret_WaitUpBrace(float dt);
    void ModeTurret_UpFire(float dt);
    void ModeTurret_WaitUnUpbrace(float dt);
    void ModeTurret_PrepareForVivizoreAttack(float dt);
    void ModeTurret_VivizoreAttackFire(float dt);
    void ModeTurret_VivizoreAttackPostWait(float dt);
    void ModeTurret_SweepingFire_Preparation(float dt);
    void ModeTurret_SweepingFire_SweepOne(float dt);
    void ModeTurret_Null(float dt);

    // The next working weapon after the cursor's group, or -1 after 21 tries. Never launcher 4.
    int GetNextFunctionalWeaponInSequence();
    // Destroyed groups (at most 2) set the level, the pattern radii and, on a change, the body's
    // shudder, knee wobble and second weapons.
    void CalcAggro();
    // A move target near the player on the Mech's side, on the floor.
    void IssuePlayerRelativeMoveCommand();

    ovModeStackImpl<ovCreatureMech>& GetBaseModes() { return m_baseModes; }
    ovModeStackImpl<ovCreatureMech>& GetTurretModes() { return m_turretModes; }
    ovActorMech* GetMechActor() const { return m_actor; }
    int GetAggro() const { return m_aggro; }
    int GetPreviousAggro() const { return m_previousAggro; }
    int GetMovesUntilCharge() const { return m_movesUntilCharge; }
    bool IsMoving() const { return m_moving; }
    bool IsInCutScene() const { return m_inCutScene; }
    float GetMoveRadiusMin() const { return m_moveRadiusMin; }
    float GetMoveRadiusMax() const { return m_moveRadiusMax; }
    int GetWeapon() const { return m_weapon; }
    int GetWeaponCursor() const { return m_weaponCursor; }
    float GetTurretPauseTimer() const { return m_turretPauseTimer; }
    float GetFireTimer() const { return m_fireTimer; }
    float GetSweepEndAngle() const { return m_sweepEndAngle; }
    uint32_t GetLoopSound1() const { return m_loopSound1; }
    uint32_t GetLoopSound2() const { return m_loopSound2; }

    // Whether a weapon group stands: 0 group A (weapons 1 and 3), 1 group B (weapons 0 and 2), 2 the
    // Vivizore launchers (4 and 5).
    bool IsGroupIntact(int group) const;
    // The body's weapon is active and its group stands.
    bool IsWeaponWorking(int weapon) const;
    // |turret yaw - target yaw| below factor / the level's turret turn speed, in degrees.
    bool IsTurretAligned(float factor) const;

protected:
    // Contacts while the body has no health silence the sweep sounds.
    void DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data) override;

private:
    void StopLoopingSounds();
    // The body's attack at the target, traced with its weapon.
    void Attack(int attack, const mlVector3D& target);
    bool PlayerOnFloor(const mlVector3D& radius) const;
    // The turret's target yaw for an angle from the Mech's facing.
    void SetTurretYaw(float angle);
    float AngleToPlayer() const;
    const MechInfo& Info() const { return m_mechInfo[m_aggro]; }

    int32_t m_weaponCursor = 2;
    ovModeStackImpl<ovCreatureMech> m_baseModes;
    ovModeStackImpl<ovCreatureMech> m_turretModes;
    int32_t m_previousAggro = 0;
    int32_t m_aggro = 0;
    int32_t m_movesUntilCharge = 2;
    float m_chargeMinDistSq = 7.5f * 7.5f;
    float m_chargeMaxDistSq = 20.0f * 20.0f;
    bool m_moving = false;
    float m_moveRadiusMin = 15.0f;
    float m_moveRadiusMax = 20.0f;
    float m_basePauseTimer = 0.0f;
    float m_turretPauseTimer = 4.0f;
    float m_fireTimer = 0.0f;
    float m_launchTimer = 0.0f;
    bool m_launchAlternate = false;
    int32_t m_weapon = 0;
    float m_sweepOffset = 0.0f;
    float m_sweepEndAngle = 0.0f;
    bool m_inCutScene = false;
    uint32_t m_loopSound1 = 0;
    uint32_t m_loopSound2 = 0;
};
