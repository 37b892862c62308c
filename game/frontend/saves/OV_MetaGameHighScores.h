#pragma once
// The game's high-score table: ten entries of score, player name and agent, the best first.

#include "game/core/OV_MetaGameTypes.h"

#include "support/KSW_String.h"

#include <cstdint>

// 0 (the best) to 9.
using ovHighScoreTableEntryNum = int32_t;

class ovMetaGameHighScores
{
public:
    static constexpr int32_t c_entryCount = 10;

    // The entry's score, its name and agent copied out; an entry outside 0 to 9 is fatal.
    static int GetHighScore(ovHighScoreTableEntryNum entry, kswString& name, ovMetaGameCharacter& character);
};
