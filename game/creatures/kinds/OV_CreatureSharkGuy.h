#pragma once
// The SharkGuy: a Zudured gunman with two street fights of its own. In sub-level 19 (street mode A)
// and 20 (street mode B) it attacks, waits, runs to a cell picked on a combat grid round the player
// and attacks again; below a health threshold it staggers once and fights faster, and in mode A it
// leaves the fight at half health. Elsewhere it fights as a Zudured.

#include "game/creatures/kinds/OV_CreatureCombatGrid.h"
#include "game/enemies/OV_CreatureZudured.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <cstdint>

// What the two street modes share: the attack cycle, the move to a grid cell and the stagger. A
// handler runs one pass per update; the two variants differ in their thresholds, attack choice and
// speed-ups.
class ovAiModeSharkGuyStreets : public ovAiModeNoParams
{
public:
    // Squared ground distances of the attack choice.
    static constexpr float c_closeSquared = 25.0f;
    static constexpr float c_middleSquared = 56.25f;
    // Squared distance within which a move has arrived.
    static constexpr float c_arrivedSquared = 0.25f;
    static constexpr float c_waitAfterAttack = 1.0f;
    static constexpr float c_fastScale = 1.5f;

    ~ovAiModeSharkGuyStreets() override;

    // The fight from its start: attack first, thresholds from the body's maximum health, the speed
    // scale kept; the grid takes the owner and the player.
    void Call(ovAiMode* caller) override;
    // Constructed values; the grid's target is the player again.
    void Reset() override;
    // One pass of the current handler; fatal when there is none.
    void Update(float dt) override;
    void DoReturn(float dt) override
    {
        m_state = m_returnState;
        Update(dt);
    }

    void Attack_PartA(float dt);
    void Attack_PartB(float dt);

    int32_t GetState() const { return m_state; }
    int32_t GetReturnState() const { return m_returnState; }
    bool IsInPartB() const { return m_handler == &ovAiModeSharkGuyStreets::Attack_PartB; }
    int32_t GetAttackNumber() const { return m_attackNumber; }
    const mlVector3D& GetDestination() const { return m_destination; }
    float GetFirstThreshold() const { return m_firstThreshold; }
    float GetSecondThreshold() const { return m_secondThreshold; }
    float GetSavedSpeedScale() const { return m_savedSpeedScale; }
    ovCreatureCombatGrid& GetGrid() { return *m_grid; }

    // What sets the two variants apart.
    struct Variant
    {
        bool m_leavesAtHalf;    // A: a first threshold at 75 %, leaving at 50 %
        int32_t m_noneState;    // return state of none, also the state after Reset
        const char* m_unknownA; // the fatal messages of the two handlers
        const char* m_unknownB;
    };

protected:
    ovAiModeSharkGuyStreets(const Variant& variant, ovCreatureCombatGrid* grid);

private:
    // The attack of state 0: mode A's in Attack_PartB (attack 2 or 6), mode B's in both.
    int32_t ChooseAttack() const;
    // The states both handlers share (1, 2, 4, 5); false for any other state.
    bool CommonState(float dt, bool restoreOnArrival);
    // Picks the next cell and its centre.
    void PickCell();
    void SetSpeedScale(float scale);

    const Variant& m_variant;
    int32_t m_state;
    int32_t m_returnState;
    void (ovAiModeSharkGuyStreets::*m_handler)(float) = nullptr;
    int32_t m_attackNumber = -1;
    mlVector3D m_destination{0.0f, 0.0f, 0.0f};
    float m_firstThreshold = 0.0f;
    float m_secondThreshold = 0.0f;
    float m_savedSpeedScale = 0.0f;
    ovCreatureCombatGrid* m_grid;
};

// Sub-level 19: attack 2 until 75 % health, then attack 6 beyond 5 units and faster moves, and out of
// the fight at 50 %.
class ovAiModeSharkGuyStreetsA : public ovAiModeSharkGuyStreets
{
public:
    ovAiModeSharkGuyStreetsA();

private:
    static const Variant c_variant;
};

// Sub-level 20: attacks 2 to 5 by range, half the moves faster until 50 % health, then every move
// faster until it dies.
class ovAiModeSharkGuyStreetsB : public ovAiModeSharkGuyStreets
{
public:
    ovAiModeSharkGuyStreetsB();

private:
    static const Variant c_variant;
};

class ovCreatureSharkGuy : public ovCreatureZudured
{
    OV_CREATURE_TYPE(ovCreatureSharkGuy)
public:
    static const kswString s_actorName;

    explicit ovCreatureSharkGuy(const dkObject* placement);

    const kswString& GetActorName() const override { return s_actorName; }
    // Mode A, then mode B, then the Zudured's modes.
    void ResetAllModes() override;
    // Mode B in sub-level 20, mode A in 19, the Zudured's attack elsewhere.
    ovAiModeNoParams* GetModeInitialAttack() override;

    ovAiModeSharkGuyStreetsA& GetStreetsA() { return m_streetsA; }
    ovAiModeSharkGuyStreetsB& GetStreetsB() { return m_streetsB; }

private:
    ovAiModeSharkGuyStreetsA m_streetsA;
    ovAiModeSharkGuyStreetsB m_streetsB;
};
