#pragma once
// The per-level scale factors of creature health, agent damage and pick-up probability, read from
// one binary file into the meta-game's transient data when it starts. The file holds, after the
// stream's magic, one "ovDifficultyChangerGlobalData" block per level entry: version (1), level name,
// then the three multipliers. A level named twice takes the later entry; an unknown name counts as
// level 3; a missing file changes nothing.

#include "game/core/OV_MetaGameTypes.h"

#include "support/KSW_String.h"

class hrSerialiser;

class ovDifficultyChangerGlobalData
{
public:
    // Reads or writes the record; reading takes the level from its name.
    void Serialise(hrSerialiser& s);

    ovMetaGameLevel m_level = 0;
    float m_multipliers[ovMetaGameDifficultyMultiplierType_Count] = {-1.0f, -1.0f, -1.0f};
};

class ovDifficultyChangerGlobal
{
public:
    // "\creatures\CreatureDifficulty"; ".bin" is added when it is opened.
    static const kswString c_difficultyChangerGlobalFileName;
    // Stores every entry's multipliers in the transient data. The meta-game's multiplier loader.
    static void Load();
    // The entries to the stream's end, stored as Load stores them; stops where the stream goes bad.
    static void Read(hrSerialiser& s);
};
