#pragma once
// What every concrete creature body built on the simple actor shares: the forwarding of each command
// group to the command that plays it under the usual readiness rules, the gun readiness that caches
// the fire request, the usual collision handling and per-step update, the shot count from the
// creature's data and the draws on the game's one random sequence.
//
// A concrete actor builds its records and commands, hands each command to its group here (a group
// left without a command keeps the behaviour of the actor base: a fatal command-type message for a
// creature that uses it) and overrides only where its kind departs from these rules.

#include "game/actors/OV_ActorSimple.h"

#include <cstdint>

class ovActorMeleeWeapon;
class ovActorTarget;
class ovActorWeapon;
class ovAlertBase;
class ovAmbushBase;
class ovAttackBase;
class ovIdleBase;
class ovJumpBase;
class ovMoveBase;
class ovOrientBase;
class ovSimpleAnim;
class ovSquatBase;
class ovStandupBase;

class ovConcreteActorRules : public ovActorSimple
{
public:
    static constexpr int c_maxGuns = 2;
    static constexpr int c_maxAttacks = 4;

    // Step 1 of the usual update, when the health is gone and the death no longer runs.
    enum DeathStep : int32_t
    {
        DeathStep_Usual = 0,            // the kind's held parts stopped, dead, out of play
        DeathStep_UninitialiseOnly = 1, // out of play (which marks the body dead)
        DeathStep_SetDeadOnly = 2,      // dead, still in play
        DeathStep_IgnoreDeathCommand = 3, // as usual, without asking the death command
    };
    // What the usual update tells the collision node about standing still.
    enum Stationary : int32_t
    {
        Stationary_NoCommandMoving = 0,
        Stationary_Never = 1,
        Stationary_NotCalled = 2,
    };

    // The draws on the game's random sequence: the state advances once and is written back.
    // min + (max - min) x state / 65535; min when the sequence does not exist.
    static float RandomFloat(float min, float max);
    // (state x k) / 65536: 0 to k - 1; 0 when the sequence does not exist.
    static uint32_t RandomBelow(uint32_t k);

    // The groups, forwarded by the usual rules to the commands handed in below.
    void StartMove(const mlVector3D& target) override;
    void StopMove() override;
    bool IsMoveActive() override;
    // No command other than the move is active.
    bool IsMoveReady() override;
    float HowCloseAreWeToOurMoveCommandPositionSquared() override;
    // Tracking flag, then the orient command's start, without a readiness test.
    void StartTurnOnSpot(bool track) override;
    void StopTurnOnSpot() override;
    ovActorInterestPointInfo2Wrapper* GetTurnOnSpotControl() override;
    bool IsTurnOnSpotActive() override;
    bool IsTurnOnSpotReady() override;
    void StartIdle(ActorIdleType type) override;
    void StopIdle() override;
    bool IsIdleActive() override;
    // No command is active.
    bool IsIdleReady() override;
    void StartWaitingIdle() override;
    void StopWaitingIdle(bool) override;
    bool IsWaitingIdleActive() override;
    bool IsWaitingIdleReady() override;
    void StartReload() override;
    void StopReload() override;
    bool IsReloadActive() override;
    bool IsReloadReady() override;
    void StartSquat() override;
    void StopSquat() override;
    bool IsSquatActive() override;
    // No other command active and the squat not moving into its pose.
    bool IsSquatReady() override;
    void StartStandup() override;
    void StopStandup() override;
    bool IsStandupActive() override;
    bool IsStandupReady() override;
    void StartAmbush(bool) override;
    void StopAmbush(bool) override;
    bool IsAmbushActive(bool) override;
    bool IsAmbushReady(bool) override;
    void StartJump() override;
    void StopJump() override;
    bool IsJumpActive() override;
    bool IsJumpReady() override;
    // The alert command through the simple actor's readiness (no command active, not alert).
    void StartAlert() override;
    void StopAlert() override;
    bool IsAlertActive() override;
    ovAlertBase* GetAlertControl() override;
    // Each gun's aim control takes target control 0, then the attack's start; only when ready.
    void StartAttack(int attack) override;
    ovActorInterestPointInfo2Wrapper* GetTargetControl(int attack) override;
    void StopAttack(int attack) override;
    bool IsAttackActive(int attack) override;
    // Not teleporting in; for a gun attack the fire request is cached, and the attack is ready only
    // with a request in hand while the attack does not run. An attack without a command: the simple
    // actor's answer.
    bool IsAttackReady(int attack) override;

    // A player weapon's contact (type bit 0x8) is a hit first; then the simple actor's handling.
    void DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data) override;
    // The usual shape: the death step of the kind's option, else the commands, the stationary rule
    // and the kind's own work.
    void Update(float elapsed) override;

protected:
    ovConcreteActorRules() = default;

    // The commands of the groups; null leaves a group to the actor base.
    void SetMoveCommand(ovMoveBase* move) { m_move = move; }
    void SetOrientCommand(ovOrientBase* orient) { m_orient = orient; }
    void SetIdleCommand(ovIdleBase* idle) { m_idle = idle; }
    void SetWaitingIdleCommand(ovIdleBase* idle) { m_waitingIdle = idle; }
    void SetReloadCommand(ovSimpleAnim* reload) { m_reload = reload; }
    void SetSquatCommand(ovSquatBase* squat) { m_squat = squat; }
    void SetStandupCommand(ovStandupBase* standup) { m_standup = standup; }
    void SetAmbushCommand(ovAmbushBase* ambush) { m_ambush = ambush; }
    void SetJumpCommand(ovJumpBase* jump) { m_jump = jump; }
    void SetAlertCommand(ovAlertBase* alert) { m_alert = alert; }
    // Attack n plays the command; a gun attack readies and aims the guns listed by AddGun.
    void SetAttackCommand(int attack, ovAttackBase* command, bool gunAttack);
    void SetTarget(ovActorTarget* target) { m_target = target; }
    // Guns and the claw are initialised and given back with the body.
    void AddGun(ovActorWeapon* gun);
    void SetMelee(ovActorMeleeWeapon* melee) { m_melee = melee; }
    void SetUpdateRules(DeathStep deathStep, Stationary stationary)
    {
        m_deathStep = deathStep;
        m_stationary = stationary;
    }

    // The simple actor's start of play, each gun's and the claw's, alive.
    void InitialiseRules(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature);
    // Out of play, then each gun and the claw given back.
    void UninitialiseRules();
    // Element 0 of the creature's data (default 1), through the difficulty's clip size when asked.
    int ShotCountFromCreature(bool scaleByClipSize);
    // The hit-flash colour, given as red, green, blue, alpha; nothing without a surface animation.
    void SetHitFlashColour(float red, float green, float blue, float alpha);

    // The kind's held parts stopped when the body dies (a looping sound); nothing here.
    virtual void StopKindRunning() {}
    // The kind's own work at the end of each living step; nothing here.
    virtual void UpdateKind(float) {}

    ovMoveBase* GetMoveCommand() const { return m_move; }
    ovIdleBase* GetIdleCommand() const { return m_idle; }
    ovActorWeapon* GetGun(int index) const { return m_guns[index]; }
    int GetGunCount() const { return m_gunCount; }

private:
    struct Attack
    {
        ovAttackBase* m_command = nullptr;
        bool m_gun = false;
    };
    const Attack* FindAttack(int attack) const;

    ovMoveBase* m_move = nullptr;
    ovOrientBase* m_orient = nullptr;
    ovIdleBase* m_idle = nullptr;
    ovIdleBase* m_waitingIdle = nullptr;
    ovSimpleAnim* m_reload = nullptr;
    ovSquatBase* m_squat = nullptr;
    ovStandupBase* m_standup = nullptr;
    ovAmbushBase* m_ambush = nullptr;
    ovJumpBase* m_jump = nullptr;
    ovAlertBase* m_alert = nullptr;
    Attack m_attacks[c_maxAttacks];
    ovActorTarget* m_target = nullptr;
    ovActorWeapon* m_guns[c_maxGuns] = {};
    int m_gunCount = 0;
    ovActorMeleeWeapon* m_melee = nullptr;
    DeathStep m_deathStep = DeathStep_Usual;
    Stationary m_stationary = Stationary_NoCommandMoving;
};
