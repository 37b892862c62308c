#pragma once
// The tall Zivuvod brother: the fight's second stage on the lower deck's full ring, woken by the short
// brother's death. He runs to positions whose path does not pass the player, stops early when the
// player blocks his next position, and keeps attacking in place while the player stands above him.

#include "game/bosses/zivuvod/OV_CreatureZivuvodBase.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureType.h"

#include <cstdint>

class dkObject;

class ovCreatureZivuvodTall : public ovCreatureBase, public ovCreatureZivuvodBase
{
    OV_CREATURE_TYPE(ovCreatureZivuvodTall)

public:
    static constexpr int32_t c_startSegment = 2;
    static constexpr int32_t c_zoneChance = 50;
    // Beyond this squared ground distance from the core's axis the player is on the upper deck.
    static constexpr float c_upperDeckDistanceSquared = 169.0f;
    static constexpr float c_skidSightRange = 15.0f;
    static constexpr float c_skidSightCone = 2.0943952f;

    // Segment 2, his eight zones; asleep.
    explicit ovCreatureZivuvodTall(const dkObject* placement);
    ~ovCreatureZivuvodTall() override;

    // Zones switched at each 5 s mark; nothing more until woken. Then as the short brother's, with
    // "StartMutationEvent" once his body has died.
    void Update(float dt) override;
    void Initialise(ovActorBase* actor) override;
    const kswString& GetActorName() const override;
    // Wakes him: he attacks first.
    void Trigger() override;
    bool ValidTarget() const override { return m_triggered; }

    ovActorBase* GetActorBase() override { return GetActor(); }
    ovCreatureBase* GetCreature() override { return this; }
    // 0 to 2; at low health styles 0 and 1 are drawn again (twice below a fifth).
    int32_t ChooseAttackStyle() override;
    void StartEndRunMode() override { m_mode = &ovCreatureZivuvodBase::Mode_EndRun; }
    void Mode_EndAttack(float dt) override;
    void Mode_DoAttack(float dt) override;
    void Mode_StartAttack(float dt) override;
    void Mode_OrientBeforeMove(float dt) override;
    void Mode_EndRun(float dt) override;
    void Mode_ApplyZoneLogic(float dt) override { UpdateZones(dt); }

    // The player's segment while he is on the upper deck; else one draw among the segments that are
    // not his own, not the player's or next to it, and whose path round the ring does not pass the
    // player. False, next untouched, when there is none.
    bool ChooseNextPosition(ovCorePositionData& next);
    // Whether a path from one segment to another on the lower ring passes the angle (segment units).
    static bool PathPasses(int32_t from, int32_t to, float angle);

    bool IsTriggered() const { return m_triggered; }

private:
    bool m_triggered = false;
};
