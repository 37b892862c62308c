#pragma once
// The red Zoror's body: a small runner with a bomb on its back. A move runs evasively towards the
// point, its only attack is a leap at the player, and its death, by damage or once the leap lands,
// fires the bomb (an OtassiExplosion) once and hides it.

#include "game/actors/OV_ConcreteActorRules.h"

class ovActorWeapon;
struct ovActorWeaponStaticData;
class ovDeathSimpleAnim;
class ovDeathSimpleAnimStaticData;
class ovIdleAnims;
class ovIdleAnimsStaticData;
class ovZororLeap;
struct ovZororLeapStaticData;
class ovZororMoveEvasive;
struct ovZororMoveEvasiveStaticData;

class ovActorRedZoror : public ovConcreteActorRules
{
public:
    static const char* const c_redZororBombNodeName;
    // Height of the target point above the body's origin.
    static constexpr float c_targetHeight = 1.0f;

    // Builds the records and commands. Fatal: "ovActorZoror: can't find bomb node!\n".
    ovActorRedZoror();
    ~ovActorRedZoror() override;

    static ovActorBase* Make() { return new ovActorRedZoror; }

    // In play: bomb shown, bomb weapon armed, leap ready again, alive.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature) override;
    // Out of play, bomb weapon given back, dead.
    void Uninitialise() override;
    // Once the death is over, out of play; otherwise the commands, and a landed leap sets the bomb
    // off.
    void Update(float elapsed) override;
    int GetTargetPositionCount() override { return 1; }
    bool GetTargetPosition(int index, mlVector3D& out) override;

    // No specific actions.
    void StartSpecific(int) override {}
    void StopSpecific(int) override {}
    bool IsSpecificActive(int) override { return false; }
    bool IsSpecificReady(int) override { return false; }

    // The evasive run; ignored while idling, dying or dead.
    void StartMove(const mlVector3D& target) override;
    void StopMove() override;
    bool IsMoveActive() override;
    bool IsMoveReady() override;
    float HowCloseAreWeToOurMoveCommandPositionSquared() override;

    // The leap at the player, with a yell; never ready, never active: the kamikaze does not ask.
    // Fatal without the one-shot player: "ovOneShotSoundPlayer not instantiated!\n".
    void StartAttack(int) override;
    ovActorInterestPointInfo2Wrapper* GetTargetControl(int) override { return nullptr; }
    void StopAttack(int) override {}
    bool IsAttackActive(int) override { return false; }
    bool IsAttackReady(int) override { return false; }

    // No turning on the spot.
    void StartTurnOnSpot(bool) override {}
    void StopTurnOnSpot() override {}
    ovActorInterestPointInfo2Wrapper* GetTurnOnSpotControl() override { return nullptr; }
    bool IsTurnOnSpotActive() override { return false; }
    bool IsTurnOnSpotReady() override { return false; }

    // Commands stopped, health 0; the first time also: bomb hidden, the bomb fired when it has a
    // request, the run and leap snapped, the death animation started.
    void StartDeath() override;
    using ovConcreteActorRules::StartDeath;
    bool IsDeathActive() override { return m_deathStarted; }

    spSceneNode* GetBombNode() const { return m_bombNode; }
    ovActorWeapon* GetBomb() const { return m_bomb; }
    ovZororMoveEvasive* GetEvasiveMove() const { return m_evasiveMove; }
    ovZororLeap* GetLeap() const { return m_leap; }
    ovDeathSimpleAnim* GetDeath() const { return m_death; }
    ovIdleAnims* GetIdle() const { return m_idle; }

private:
    ovActorSimpleStaticData* m_bodyRecord;
    ovZororMoveEvasiveStaticData* m_evasiveMoveRecord;
    ovZororLeapStaticData* m_leapRecord;
    ovDeathSimpleAnimStaticData* m_deathRecord;
    ovActorWeaponStaticData* m_bombRecord;
    ovIdleAnimsStaticData* m_idleRecord;
    ovZororMoveEvasive* m_evasiveMove;
    ovZororLeap* m_leap;
    ovDeathSimpleAnim* m_death;
    ovIdleAnims* m_idle;
    ovActorWeapon* m_bomb;
    spSceneNode* m_bombNode = nullptr;
    bool m_deathStarted = false;
};
