#pragma once
// What the tall and the short Zivuvod brother share beside the creature base: the mode machine of a
// run round the reactor core's deck (positions, the queue of positions still to run through, the run
// curve), the health ratio that speeds him up, his Zivuvod body and his logic zones. Modes are member
// functions of this class, so a mode set by either brother runs that brother's own version.

#include "game/bosses/zivuvod/OV_ReactorCore.h"

#include <cstdint>
#include <vector>

class ovActorBase;
class ovActorZivuvodBase;
class ovBezierCurve;
class dkObject;
class ovCreatureBase;
class ovTypeInfo;
class ovZivuvodLogicZone;

class ovCreatureZivuvodBase
{
public:
    using Mode = void (ovCreatureZivuvodBase::*)(float);

    // Zones switch on and off at these marks.
    static constexpr float c_zoneSwitchTime = 5.0f;
    // At no health the body runs this much faster.
    static constexpr float c_speedUp = 0.29999995f;

    // The start segment; the curve made, the attack style 1.
    explicit ovCreatureZivuvodBase(int32_t segment);
    // The curve and the zones deleted.
    virtual ~ovCreatureZivuvodBase();
    ovCreatureZivuvodBase(const ovCreatureZivuvodBase&) = delete;
    ovCreatureZivuvodBase& operator=(const ovCreatureZivuvodBase&) = delete;

    virtual ovActorBase* GetActorBase() = 0;
    virtual int32_t ChooseAttackStyle() = 0;
    virtual void StartEndRunMode() = 0;
    virtual ovCorePositionQueue* GetQueue() { return m_queue; }
    virtual void Mode_EndAttack(float dt) = 0;
    virtual void Mode_DoAttack(float dt) = 0;
    virtual void Mode_StartAttack(float dt) = 0;
    virtual void Mode_OrientBeforeMove(float dt) = 0;
    virtual void Mode_EndRun(float dt) = 0;
    virtual void Mode_ApplyZoneLogic(float dt) = 0;
    virtual void Mode_Null(float) {}

    // The creature the zones test against (the brother himself).
    virtual ovCreatureBase* GetCreature() = 0;

    ovBezierCurve* GetCurve() const { return m_curve; }
    ovActorZivuvodBase* GetZivuvodActor() const { return m_zivuvodActor; }
    const ovCorePositionData& GetCorePosition() const { return m_position; }
    void SetCorePosition(const ovCorePositionData& position) { m_position = position; }
    Mode GetMode() const { return m_mode; }
    void SetMode(Mode mode) { m_mode = mode; }
    int32_t GetAttackStyle() const { return m_attackStyle; }
    float GetHealthRatio() const { return m_healthRatio; }
    float GetInitialHealth() const { return m_initialHealth; }
    float GetZoneTimer() const { return m_zoneTimer; }
    const std::vector<ovZivuvodLogicZone*>& GetZones() const { return m_zones; }

    // The speed scale of a health ratio: 1.0 at full health, 1.3 at none.
    static float SpeedScale(float healthRatio) { return 1.0f + c_speedUp * (1.0f - healthRatio); }
    // A random number 0 to n - 1 of the game's sequence; 0 without one.
    static int32_t Random(int32_t n);

protected:
    // The zone timer on; at a 5 s mark each zone is enabled when a draw from 0..99 is below the
    // percentage.
    void SwitchZones(float dt, int32_t percentage);
    // Zones run their routines: those not idle.
    void UpdateZones(float dt);
    // The first zone that applies starts; true then (the mode is ApplyZoneLogic).
    bool StartFirstZone();
    // The health ratio and the speed scale from the body's health h > 0.
    void UpdateHealth(ovActorBase& actor, float health);
    // A trace line under the brother's name whenever his health has fallen since the last one.
    void TraceHealth(const char* name, float health);
    // One step of a brother in play: with health the ratio, the speed scale, the mode (with a Zivuvod
    // body) and the body; once the body's death has played, dead with the game event (true, once);
    // while it plays, dying and the body alone. Nothing without a body.
    bool UpdateBody(float dt, const char* name, const char* deathEvent);
    // The placement's teleport-in flag into the creature's data element 3.
    static void ReadTeleportIn(ovCreatureBase& creature, const dkObject* placement);
    // The body's Zivuvod part when its class is the brother's own (else none), before it is taken.
    void TakeBody(ovActorBase* actor, const ovTypeInfo* bodyType);
    void RunMode(float dt) { (this->*m_mode)(dt); }

    // The steps both brothers' modes share.
    // Mode_EndAttack's wait: the attack or a run still going.
    bool AttackOrRunActive();
    // After the queue is filled: a turn towards the curve's second point first when the curve asks
    // for it (OrientBeforeMove), else the run (EndRun).
    void StartRun(bool turnFirst);
    // Mode_OrientBeforeMove: the run once the turn is done.
    void RunAfterTurn();
    // Mode_StartAttack: once a turn may start, the target is the player and the body turns to him.
    void TurnToPlayer();
    // Mode_DoAttack's end: after the turn, once the attack is ready, it starts tracking the player.
    void AttackWhenReady();

    Mode m_mode = &ovCreatureZivuvodBase::Mode_Null;
    ovCorePositionData m_position;
    ovCorePositionQueue* m_queue;
    ovBezierCurve* m_curve;
    int32_t m_attackStyle = 1;
    float m_initialHealth = 0.0f;
    float m_healthRatio = 1.0f;
    ovActorZivuvodBase* m_zivuvodActor = nullptr;
    std::vector<ovZivuvodLogicZone*> m_zones;
    float m_zoneTimer = 0.0f;
    ovCorePositionQueue m_positionQueue;
    float m_tracedHealth = -1.0f;
};
