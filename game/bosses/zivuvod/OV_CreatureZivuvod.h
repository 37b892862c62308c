#pragma once
// The Zivuvod brothers' creatures in the reactor core's arena: the short brother on the upper deck,
// started by the cut-scene function "Fight"; the fat brother, who stands still and fires only when a
// cut-scene tells his body to; and the team record through which the short brother's death wakes the
// tall one (OV_CreatureZivuvodTall.h).

#include "game/bosses/zivuvod/OV_CreatureZivuvodBase.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureType.h"

#include <cstdint>

class dkObject;

// The brothers of the fight: made by whichever brother comes first, deleted when the last of the
// three leaves.
class ovCreatureZivuvodBrothers
{
public:
    enum Slot : int32_t
    {
        Slot_Creator = 0,
        Slot_Short = 1,
        Slot_Tall = 2,
        Slot_Fat = 3,
        Slot_Count = 4,
    };

    struct Team
    {
        ovCreatureBase* m_members[Slot_Count] = {};
    };

    ovCreatureZivuvodBrothers() = delete;

    // The creature in its slot, making the record when there is none.
    static void Join(Slot slot, ovCreatureBase* creature);
    // Clears the slot; the record goes when the short, tall and fat slots are all empty.
    static void Leave(Slot slot, ovCreatureBase* creature);
    // The brother of the slot; null without one or without a record.
    static ovCreatureBase* Get(Slot slot);

    static Team* s_team;
};

class ovCreatureZivuvodShort : public ovCreatureBase, public ovCreatureZivuvodBase
{
    OV_CREATURE_TYPE(ovCreatureZivuvodShort)

public:
    static constexpr int32_t c_startSegment = 3;
    // The percentage of zones switched on at each mark.
    static constexpr int32_t c_zoneChance = 80;
    static constexpr float c_skidHealth = 0.5f;
    // Where "Fight" puts the tall brother on the lower deck.
    static const mlVector3D c_tallStart;

    // Segment 3, his thirteen zones; the placement's teleport-in flag as data element 3.
    explicit ovCreatureZivuvodShort(const dkObject* placement);
    ~ovCreatureZivuvodShort() override;

    // Zones switched at each 5 s mark; with health the speed scale, the mode and the body; when the
    // body has died "CoreDownLiftEvent", the short gun's spread and the tall brother woken, all in one
    // step; while it dies the body alone.
    void Update(float dt) override;
    // The body's Zivuvod part when it is a short brother's body; the health it starts with.
    void Initialise(ovActorBase* actor) override;
    const kswString& GetActorName() const override;
    // "Fight" (no arguments): EndCutSceneStartFight.
    void PrepareInterface(ovCutSceneInterface* cutSceneInterface) override;

    // The fight starts; the tall brother's body goes to his start on the lower deck.
    void EndCutSceneStartFight();

    ovActorBase* GetActorBase() override { return GetActor(); }
    ovCreatureBase* GetCreature() override { return this; }
    // 0 to 3; at low health styles 0 and 1 are drawn again (twice below a fifth).
    int32_t ChooseAttackStyle() override;
    void StartEndRunMode() override { m_mode = &ovCreatureZivuvodBase::Mode_EndRun; }
    void Mode_EndAttack(float dt) override;
    void Mode_DoAttack(float dt) override;
    void Mode_StartAttack(float dt) override;
    void Mode_OrientBeforeMove(float dt) override;
    void Mode_EndRun(float dt) override;
    void Mode_ApplyZoneLogic(float dt) override { UpdateZones(dt); }

    // One draw among the upper deck's segments that are neither his nor the player's, fewer than 4
    // from his and fewer than 3 from the player's, preferring one or two past the player; false,
    // next untouched, when there is none.
    bool ChooseNextPosition(ovCorePositionData& next);
};

class ovCreatureZivuvodFat : public ovCreatureBase
{
    OV_CREATURE_TYPE(ovCreatureZivuvodFat)

public:
    explicit ovCreatureZivuvodFat(const dkObject* placement);
    ~ovCreatureZivuvodFat() override;

    // Dead with the body, else the body.
    void Update(float dt) override;
    const kswString& GetActorName() const override;
    bool AppearsOnRadar() const override { return false; }
};
