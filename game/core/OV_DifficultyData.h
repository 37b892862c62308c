#pragma once
// The difficulty of the fighting, per kind of enemy: a strength from 0 to 100 (50 normal) for each of
// 22 creature types, turned into a speed scale, a health scale and a clip size by three piecewise-
// linear functions, and how many creatures may attack the player at once. Every level starts at
// strength 50 and 50 attackers; the level's difficulty changers and cut-scene scripts change them.

#include "game/creatures/OV_CreatureBase.h"

#include <cstdint>
#include <vector>

class dkObject;
class ovCreatureActivation;
class ovDifficultyChanger;
class utIntervalRelationship;

class ovDifficultyData
{
public:
    ovDifficultyData() = delete;

    static constexpr int32_t c_typeCount = 22;
    static constexpr int32_t c_normalStrength = 50;

    // The lists of the 22 types, each at strength 50; 50 attackers; the functions' points. Called by
    // the creature system at the start of every level.
    static void Initialise();
    // Destroys the lists.
    static void Deinitialise();

    // The index of the type in the list, or -1 (no lists, or no type of that name).
    static int GetIndexOfCreatureType(const ovTypeInfo* type);
    // Adds the value (relative) or sets it, then clamps to 0..100; nothing for an unlisted type.
    static void SetCreatureStrength(const ovTypeInfo* type, int value, bool relative);
    // Adds to every strength (clamped) and to the attacker count (not clamped).
    static void ChangeAllRelative(int strengthDelta, int simultaneousDelta);

    // The speed function at the creature's strength; 0 outside its keys.
    static float GetSpeedScale(const ovCreatureBase* creature);
    // The health function at the creature's strength, never below 0.1.
    static float GetHealthScale(const ovCreatureBase* creature);
    // base x the clip-size function at the strength, truncated; at least 1.
    static int GetClipSize(const ovCreatureBase* creature, int baseClipSize);

    // The strength of the creature's run-time type; 50 when unlisted or without lists.
    static int GetStrength(const ovCreatureBase* creature);
    // The strength of the type at the index (the list's order).
    static int GetStrengthAt(int index) { return (*s_creatureStrengths)[static_cast<size_t>(index)]; }
    static const ovTypeInfo* GetTypeAt(int index) { return (*s_creatureTypes)[static_cast<size_t>(index)]; }
    static bool HasLists() { return s_creatureTypes != nullptr; }

    static int32_t s_simAttackingCreatures;
    static const int32_t s_maxAttackingCreatures = 50;
    // The changer that applied last, compared by identity only.
    static const ovDifficultyChanger* s_lastChanger;

private:
    static std::vector<const ovTypeInfo*>* s_creatureTypes;
    static std::vector<int32_t>* s_creatureStrengths;
    static utIntervalRelationship s_strengthSpeedFunction;
    static utIntervalRelationship s_strengthHealthFunction;
    static utIntervalRelationship s_strengthClipSizeFunction;
};

// An invisible placed object that applies its strengths when the player comes within its
// activation range, unless it was the changer applied last. Absolute changers set the strengths they
// name and put the others back to 50; relative ones add theirs. Both set the attacker count.
class ovDifficultyChanger : public ovCreatureBase
{
    OV_CREATURE_TYPE(ovDifficultyChanger)
public:
    // Reads "AbsoluteChange" first (relative when present and false), then the attacker count and
    // the seven strengths (absent: 0 when relative, else 50).
    explicit ovDifficultyChanger(const dkObject* placement);
    // Forgets being the last changer, so a later object at this address is not taken for it.
    ~ovDifficultyChanger() override;

    void Initialise(ovActorBase* actor) override;
    void Update(float dt) override;
    void Reset() override;

    // Applies the values unless this is the last changer.
    void Apply();

    bool IsRelative() const { return m_isRelative; }
    int32_t GetSimultaneousAttacks() const { return m_simultaneousAttacks; }
    ovCreatureActivation& GetActivation() { return *m_activation; }

private:
    ovCreatureActivation* m_activation;
    bool m_isRelative = false;
    int32_t m_simultaneousAttacks = 50;
    int32_t m_strengthCornFace = 50;
    int32_t m_strengthDogPoop = 50;
    int32_t m_strengthMulkoran = 50;
    int32_t m_strengthRiduri = 50;
    int32_t m_strengthZudured = 50;
    int32_t m_strengthShnoova = 50;
    int32_t m_strengthDezuzuz = 50;
};
