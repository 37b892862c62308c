#pragma once
// The Ruvazuva's body: a hovering gunner with a laser in each hand (RFIRE and LFIRE) and two attacks
// (0: both guns together; any other number: the right-then-left salvo), an energy shield raised as its
// special action 0 that turns player shots aside, a looping hover sound, a pain cry every 15 wounding
// hits and a death that slides before it bursts. Its model is a quarter larger than modelled.

#include "game/actors/OV_ConcreteActorRules.h"
#include "game/actors/OV_ShieldOwnerCallBack.h"

#include <cstdint>

class bkAnimationController;
class ovActorTarget;
class ovActorWeapon;
struct ovActorWeaponStaticData;
class ovAttackDoubleGun;
struct ovAttackDoubleGunStaticData;
class ovAttackRuvazuvaOne;
struct ovAttackRuvazuvaOneStaticData;
class ovDeathRuvazuvaStyle;
class ovDeathRuvazuvaStyleStaticData;
class ovIdleAnims;
class ovMoveRuvazuva;
struct ovMoveRuvazuvaStaticData;
class ovOrientNoAnim;
struct ovOrientNoAnimStaticData;
class ovRuvazuvaShield;

class ovActorRuvazuva : public ovConcreteActorRules
{
public:
    static constexpr float c_scale = 1.25f;
    static constexpr float c_targetHeight = 1.75f;
    static constexpr float c_hoverSpeedShare = 0.5f;
    static constexpr int32_t c_hitsPerPainCry = 15;

    // Builds the model, both guns, the target, the commands (both guns, salvo, move, idle, turn,
    // death, listed in that order), the shield below "Fulcrum" and the hit-flash colour. The move's
    // speed factor is drawn from the game's random sequence.
    ovActorRuvazuva();
    ~ovActorRuvazuva() override;

    static ovActorBase* Make() { return new ovActorRuvazuva; }

    // In play: both attacks fire the creature's "ClipSize" (1 without) shots; the left gun, then the
    // right armed; the hover clip looping from its start; alive; the first wounding hit cries out; the
    // hover sound started.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                    ovCreatureBase* creature) override;
    // Out of play: the guns given back, the shield down at once, the hover sound stopped.
    void Uninitialise() override;

    // The shield's collision follows, then the body's.
    void TeleportCollisionNode() override;
    // Not while the shield is up.
    bool ValidTarget() const override;
    // One point, 1.75 above the body.
    int GetTargetPositionCount() override { return 1; }
    bool GetTargetPosition(int index, mlVector3D& out) override;
    // The hover clip plays at half the speed scale.
    void SetGlobalSpeedScale(float scale) override;

    // Special action 0 is the shield: raised, lowered, up; always ready.
    void StartSpecific(int specific) override;
    void StopSpecific(int specific) override;
    bool IsSpecificActive(int specific) override;
    bool IsSpecificReady(int) override { return true; }

    // Both guns take target 0; attack 0 starts both guns, attack 1 the salvo, others nothing.
    void StartAttack(int attack) override;
    ovActorInterestPointInfo2Wrapper* GetTargetControl(int attack) override;
    void StopAttack(int attack) override;
    // Attack 0 both guns, any other the salvo.
    bool IsAttackActive(int attack) override;
    // Not moving and not teleporting; both guns cache their requests; ready with both in hand while
    // the attack does not run.
    bool IsAttackReady(int attack) override;

    // A player shot against the raised shield only pings; otherwise it wounds (with a cry every 15
    // wounding hits). Then, in every case, the simple actor's handling.
    void DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data) override;
    ovDeathBase* GetDeathCommand() override;

    // The shield was struck.
    void ShieldCollisionCallBack();

    ovRuvazuvaShield* GetShield() const { return m_shield; }
    ovShieldOwnerCallBack<ovActorRuvazuva>& GetShieldCallBack() { return m_shieldCallBack; }
    ovActorWeapon* GetGun(bool right) const { return right ? m_rightGun : m_leftGun; }
    ovAttackDoubleGun* GetBothGuns() const { return m_bothGuns; }
    ovAttackRuvazuvaOne* GetSalvo() const { return m_salvo; }
    ovMoveRuvazuva* GetMove() const { return m_move; }
    ovIdleAnims* GetIdle() const { return m_idle; }
    ovOrientNoAnim* GetTurn() const { return m_turn; }
    ovDeathRuvazuvaStyle* GetDeath() const { return m_death; }
    const ovAttackDoubleGunStaticData* GetBothGunsRecord() const { return m_bothGunsRecord; }
    const ovAttackRuvazuvaOneStaticData* GetSalvoRecord() const { return m_salvoRecord; }
    const ovMoveRuvazuvaStaticData* GetMoveRecord() const { return m_moveRecord; }
    int32_t GetPainCountdown() const { return m_painCountdown; }
    uint32_t GetHoverSound() const { return m_hoverSound; }

protected:
    void StopKindRunning() override { StopHoverSound(); }

private:
    void StopHoverSound();

    ovActorWeaponStaticData* m_rightGunRecord;
    ovActorWeapon* m_rightGun;
    ovActorWeaponStaticData* m_leftGunRecord;
    ovActorWeapon* m_leftGun;
    ovActorTarget* m_target;
    ovActorSimpleStaticData* m_bodyRecord;
    ovAttackDoubleGunStaticData* m_bothGunsRecord;
    ovAttackRuvazuvaOneStaticData* m_salvoRecord;
    ovMoveRuvazuvaStaticData* m_moveRecord;
    ovOrientNoAnimStaticData* m_turnRecord;
    ovDeathRuvazuvaStyleStaticData* m_deathRecord;
    ovAttackDoubleGun* m_bothGuns;
    ovAttackRuvazuvaOne* m_salvo;
    ovMoveRuvazuva* m_move;
    ovIdleAnims* m_idle; // owns its record
    ovOrientNoAnim* m_turn;
    ovDeathRuvazuvaStyle* m_death;
    ovShieldOwnerCallBack<ovActorRuvazuva> m_shieldCallBack;
    ovRuvazuvaShield* m_shield; // deleted with the model
    bkAnimationController* m_hover = nullptr;
    int32_t m_painCountdown = 0;
    uint32_t m_hoverSound = 0;
};
