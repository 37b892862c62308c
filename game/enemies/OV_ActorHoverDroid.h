#pragma once
// The HoverDroid's body: a drone that hovers, drifts to its points along curves and fires its laser.
// It keeps an energy shield raised while it does not attack: shots on the growing or raised shield
// do no damage and only ring on it, and a shielded drone is no target. Its status lights flash green
// every 2.5 s while it moves and red every 0.75 s once it attacks. Its specific actions switch the
// shield (0) and the lights (1 red, 2 green).

#include "game/actors/OV_ConcreteActorRules.h"
#include "game/actors/OV_ShieldOwnerCallBack.h"

#include "support/KSW_String.h"

#include <cstdint>

class bkAnimationController;
class ovActorTarget;
class ovActorWeapon;
struct ovActorWeaponStaticData;
class ovAttackHoverDroid;
struct ovAttackHoverDroidStaticData;
class ovCharacterSurfacePropertiesAnimation;
class ovDeathHoverDroid;
class ovIdleAnims;
class ovMoveHoverDroid;
struct ovMoveHoverDroidStaticData;
class ovOrientNoAnim;
struct ovOrientNoAnimStaticData;
class ovRuvazuvaShield;

class ovActorHoverDroid : public ovConcreteActorRules
{
public:
    static const kswString c_animName_HOVER;
    static const kswString c_nodeName_Lights;
    static constexpr float c_targetHeight = 2.0f;
    static constexpr float c_greenFlashInterval = 2.5f;
    static constexpr float c_redFlashInterval = 0.75f;
    static constexpr float c_hoverWeight = 3.0f;
    // "HOVER" plays at this share of the global speed scale once the scale is set.
    static constexpr float c_hoverSpeedShare = 0.5f;
    static constexpr float c_turnRate = 12.566371f;
    static constexpr float c_moveCloseness = 5.0f;
    static constexpr float c_shieldGrowTime = 0.2f;
    static constexpr float c_shieldShrinkTime = 0.3f;
    static constexpr uint32_t c_shieldColour = 0xFF8080FFu;

    // Builds the model, the records, the commands (attack, move, idle, turn, death), the shield under
    // "Fulcrum" and the lights' flash above "Lights_geo".
    ovActorHoverDroid();
    ~ovActorHoverDroid() override;

    static ovActorBase* Make() { return new ovActorHoverDroid; }

    // In play and alive with the shield down: the attack's shots from the creature's "ClipSize" (1
    // without), the laser armed, "HOVER" looping at the global speed scale, the hover sound and green
    // lights.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                    ovCreatureBase* creature) override;
    // Out of play: the laser given back, the shield down at once, the hover sound ended.
    void Uninitialise() override;

    // Stores the scale; "HOVER" plays at half of it.
    void SetGlobalSpeedScale(float scale) override;
    // 0 raises the shield, 1 turns the lights red, 2 green; others nothing.
    void StartSpecific(int specific) override;
    // 0 lowers the shield (only once it is fully up); others nothing.
    void StopSpecific(int specific) override;
    // 0: the shield blocks (growing or up).
    bool IsSpecificActive(int specific) override;
    bool IsSpecificReady(int) override { return true; }

    // Red lights, the target into the laser's aim, the attack; no readiness test.
    void StartAttack(int attack) override;
    void StopAttack(int attack) override;
    bool IsAttackActive(int attack) override;
    // Not teleporting, not moving, a fire request in hand and the attack not running.
    bool IsAttackReady(int attack) override;

    // When ready: green lights and the curve to the position.
    void StartMove(const mlVector3D& target) override;
    // Only the move may run.
    bool IsIdleReady() override;
    // "HOVER" stopped, then every command.
    void StopAllCommands() override;
    // Unless it already runs: the death, with the hit's normal.
    void StartDeath(plxCollisionNode::ObjectCollisionData* data) override;
    ovDeathBase* GetDeathCommand() override;
    // A player shot on the blocking shield rings on it and does no damage; otherwise it hurts. Then
    // the simple actor's handling.
    void DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data) override;
    // Not while shielded.
    bool ValidTarget() const override;
    int GetTargetPositionCount() override { return 1; }
    // 2.0 above the body's origin.
    bool GetTargetPosition(int index, mlVector3D& out) override;
    // The shield's collision node, then the body's.
    void TeleportCollisionNode() override;

    // What the shield calls when struck: the body counts as hurt.
    void ShieldCollisionCallBack() { SetHurt(true); }

    ovAttackHoverDroid* GetAttack() const { return m_attack; }
    ovMoveHoverDroid* GetMove() const { return m_move; }
    ovIdleAnims* GetIdle() const { return m_idle; }
    ovOrientNoAnim* GetTurn() const { return m_turn; }
    ovDeathHoverDroid* GetDeath() const { return m_death; }
    ovActorWeapon* GetWeapon() const { return m_weapon; }
    ovActorTarget* GetTarget() const { return m_target; }
    ovRuvazuvaShield* GetShield() const { return m_shield; }
    ovShieldOwnerCallBack<ovActorHoverDroid>& GetShieldOwner() { return m_shieldOwner; }
    // Null when the model has no "Lights_geo".
    ovCharacterSurfacePropertiesAnimation* GetLightsFlash() const { return m_lightsFlash; }
    bkAnimationController* GetHoverAnim() const { return m_hoverAnim; }
    uint32_t GetHoverVoice() const { return m_hoverVoice; }
    float GetFlashTimer() const { return m_flashTimer; }
    float GetFlashInterval() const { return m_flashInterval; }
    int32_t GetFlashCount() const { return m_flashCount; }
    const ovActorSimpleStaticData* GetBodyRecord() const { return m_bodyRecord; }
    const ovAttackHoverDroidStaticData* GetAttackRecord() const { return m_attackRecord; }

protected:
    void StopKindRunning() override;
    // The lights flash each time the timer runs out.
    void UpdateKind(float dt) override;

private:
    void StopHoverVoice();
    // The flash interval and colour; red starts from a reset of the lights.
    void SetLights(float interval, float red, float green, float blue, bool reset);

    ovActorSimpleStaticData* m_bodyRecord = nullptr;
    ovActorWeaponStaticData* m_weaponRecord = nullptr;
    ovActorWeapon* m_weapon = nullptr;
    ovActorTarget* m_target = nullptr;
    ovAttackHoverDroidStaticData* m_attackRecord = nullptr;
    ovAttackHoverDroid* m_attack = nullptr;
    ovMoveHoverDroidStaticData* m_moveRecord = nullptr;
    ovMoveHoverDroid* m_move = nullptr;
    ovIdleAnims* m_idle = nullptr; // owns its record
    ovOrientNoAnimStaticData* m_turnRecord = nullptr;
    ovOrientNoAnim* m_turn = nullptr;
    ovDeathHoverDroid* m_death = nullptr; // owns its record
    ovShieldOwnerCallBack<ovActorHoverDroid> m_shieldOwner;
    ovRuvazuvaShield* m_shield = nullptr; // in the model's tree
    bkAnimationController* m_hoverAnim = nullptr;
    ovCharacterSurfacePropertiesAnimation* m_lightsFlash = nullptr; // in the model's tree
    uint32_t m_hoverVoice = 0;
    float m_flashTimer = 0.0f;
    float m_flashInterval = 0.0f;
    int32_t m_flashCount = 0; // flashes since construction
};
