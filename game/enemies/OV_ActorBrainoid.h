#pragma once
// The Brainoid's body: a biped with a gun in each hand that mutters while it is in play. Its one
// attack fires both guns straight along their muzzles through three passes of a two-handed shooting
// animation. Alert, it walks in several directions relative to the player; on patrol it walks a plain
// biped gait. It side-steps out of ambush, crouches and stands up, turns on the spot, plays an alert
// animation and dies with one death animation. It keeps the actor base's hit operations, so no AI
// mode starts its hit reaction.

#include "game/actors/OV_ConcreteActorRules.h"

#include "support/KSW_String.h"

#include <cstdint>

class ovActorTarget;
class ovActorWeapon;
struct ovActorWeaponStaticData;
class ovAlertSimple;
class ovAlertSimpleStaticData;
class ovAmbushSimple;
class ovAmbushSimpleStaticData;
class ovAttackBrainoid;
struct ovAttackBrainoidStaticData;
class ovDeathSimpleAnim;
class ovDeathSimpleAnimStaticData;
class ovHitReactSimpleAnim;
class ovHitReactSimpleAnimStaticData;
class ovIdleAnims;
class ovMoveBiped;
class ovMoveBipedStaticData;
class ovMoveMultiDirectional;
struct ovMoveMultiDirectionalStaticData;
class ovOrientNoAnim;
struct ovOrientNoAnimStaticData;
class ovSquatSimple;
class ovSquatSimpleStaticData;
class ovStandupSimple;
class ovStandupSimpleStaticData;

class ovActorBrainoid : public ovConcreteActorRules
{
public:
    static const kswString c_animName_LSHOOT;
    static const kswString c_animName_BOTHSHOOT;
    static const kswString c_animName_RSHOOT;
    static const kswString c_animName_PATROL;
    static constexpr int c_crouchedActionOption = 14;
    static constexpr float c_turnRate = 376.99112f;

    // Builds the model, the guns, the target and the commands in their update order: attack, hit,
    // death, alert move, patrol move, idle, squat, stand-up, left step, right step, turn, alert. Each
    // move draws its speed factor from the game's random sequence.
    ovActorBrainoid();
    ~ovActorBrainoid() override;

    static ovActorBase* Make() { return new ovActorBrainoid; }

    // In play: the burst fires the creature's "ClipSize" (1 without) shots; the right gun, then the
    // left armed; the mutter starts. Action option 14 starts it crouched, the neutral pose stopped.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                    ovCreatureBase* creature) override;
    // Out of play: the right gun, then the left given back; the mutter stops.
    void Uninitialise() override;
    // The mutter stops, then every command.
    void StopAllCommands() override;
    // Out of health with no death running: dead, and nothing more (the mutter goes on). Otherwise
    // the commands, and the collision node still while nothing moves.
    void Update(float dt) override;

    // The simple actor's flag; alert swaps the patrol move for the multi-directional one in the
    // command list, not alert swaps it back.
    void SetAlert(bool alert, bool flag) override;
    // When ready: the alert animation, then alert.
    void StartAlert() override;

    // Inert: the Brainoid has no special actions.
    void StartSpecific(int) override {}
    void StopSpecific(int) override {}
    bool IsSpecificActive(int) override { return false; }
    bool IsSpecificReady(int) override { return false; }

    // The move of the alertness (multi-directional while alert, biped otherwise).
    void StartMove(const mlVector3D& target) override;
    void StopMove() override;
    bool IsMoveActive() override;
    bool IsMoveReady() override;
    float HowCloseAreWeToOurMoveCommandPositionSquared() override;

    // Both guns aimed straight along their muzzles, then the burst; no readiness test.
    void StartAttack(int attack) override;
    // The burst's Stop (which lets it run) and IsActive, whatever the number.
    void StopAttack(int attack) override;
    bool IsAttackActive(int attack) override;
    // The simple actor's test and no move running; then both guns cache their requests, and the
    // burst is ready with both in hand while it does not run.
    bool IsAttackReady(int attack) override;
    int GetAttackNumber(int) override { return 0; }

    // The left (true) or right step, when ready.
    void StartAmbush(bool left) override;
    void StopAmbush(bool left) override;
    bool IsAmbushActive(bool left) override;
    // Nothing but that step runs, and it does not move.
    bool IsAmbushReady(bool left) override;

    ovDeathBase* GetDeathCommand() override;

    uint32_t GetMutterVoice() const { return m_mutterVoice; }
    ovActorWeapon* GetGun(bool left) const { return left ? m_leftGun : m_rightGun; }
    ovAttackBrainoid* GetAttack() const { return m_attack; }
    ovHitReactSimpleAnim* GetHitReaction() const { return m_hit; }
    ovMoveMultiDirectional* GetAlertMove() const { return m_alertMove; }
    ovMoveBiped* GetPatrolMove() const { return m_patrolMove; }
    ovIdleAnims* GetIdle() const { return m_idle; }
    ovSquatSimple* GetSquat() const { return m_squat; }
    ovStandupSimple* GetStandup() const { return m_standup; }
    ovAmbushSimple* GetStep(bool left) const { return left ? m_leftStep : m_rightStep; }
    ovOrientNoAnim* GetTurn() const { return m_turn; }
    ovAlertSimple* GetAlert() const { return m_alertCommand; }
    const ovAttackBrainoidStaticData* GetAttackRecord() const { return m_attackRecord; }
    const ovMoveMultiDirectionalStaticData* GetAlertMoveRecord() const { return m_alertMoveRecord; }
    const ovMoveBipedStaticData* GetPatrolMoveRecord() const { return m_patrolMoveRecord; }
    const ovActorSimpleStaticData* GetBodyRecord() const { return m_bodyRecord; }

private:
    ovMoveBase* CurrentMove();
    void StopMutter();

    ovActorSimpleStaticData* m_bodyRecord;
    ovActorWeaponStaticData* m_leftGunRecord;
    ovActorWeapon* m_leftGun;
    ovActorWeaponStaticData* m_rightGunRecord;
    ovActorWeapon* m_rightGun;
    ovActorTarget* m_target;
    ovAttackBrainoidStaticData* m_attackRecord;
    ovAttackBrainoid* m_attack;
    ovHitReactSimpleAnimStaticData* m_hitRecord;
    ovHitReactSimpleAnim* m_hit;
    ovDeathSimpleAnimStaticData* m_deathRecord;
    ovDeathSimpleAnim* m_death;
    ovMoveMultiDirectionalStaticData* m_alertMoveRecord;
    ovMoveMultiDirectional* m_alertMove;
    ovMoveBipedStaticData* m_patrolMoveRecord;
    ovMoveBiped* m_patrolMove;
    // Owns its record.
    ovIdleAnims* m_idle;
    ovSquatSimpleStaticData* m_squatRecord;
    ovSquatSimple* m_squat;
    ovStandupSimpleStaticData* m_standupRecord;
    ovStandupSimple* m_standup;
    ovAmbushSimpleStaticData* m_leftStepRecord;
    ovAmbushSimple* m_leftStep;
    ovAmbushSimpleStaticData* m_rightStepRecord;
    ovAmbushSimple* m_rightStep;
    ovOrientNoAnimStaticData* m_turnRecord;
    ovOrientNoAnim* m_turn;
    ovAlertSimpleStaticData* m_alertRecord;
    ovAlertSimple* m_alertCommand;
    uint32_t m_mutterVoice = 0;
};
