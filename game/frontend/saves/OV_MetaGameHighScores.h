#pragma once
// The game's high-score table: ten entries of score, player name and agent, the best first. It holds
// the default table from start-up until a save's table is loaded; it is never sorted.

#include "game/core/OV_MetaGameTypes.h"

#include "support/KSW_String.h"

#include <cstdint>

class hrSerialiser;

// 0 (the best) to 9.
using ovHighScoreTableEntryNum = int32_t;

class ovMetaGameHighScoresEntry
{
public:
    uint64_t m_score = 0;
    kswString m_name; // at most 5 characters
    ovMetaGameCharacter m_character = ovMetaGameCharacter_Quin;
};

class ovMetaGameHighScores
{
public:
    static constexpr int32_t c_entryCount = 10;
    static constexpr uint32_t c_version = 4;
    static constexpr const char* c_blockType = "ORVCHighScoreTable";
    static constexpr int c_nameBytes = 6;

    enum SerialiseResult
    {
        SerialiseResult_Ok,
        // A block of another version was read: nothing changed.
        SerialiseResult_VersionMismatch,
        // The stream went bad: nothing changed when reading.
        SerialiseResult_Failed,
    };

    // Fills the default table; a second start-up is fatal.
    static void Startup();
    // Empties the entries; fatal without a start-up.
    static void Shutdown();
    static bool IsStarted() { return s_started; }

    // The entry's score, its name and agent copied out; an entry outside 0 to 9 is fatal.
    static uint64_t GetHighScore(ovHighScoreTableEntryNum entry, kswString& name, ovMetaGameCharacter& character);

    // Writes the "ORVCHighScoreTable" block, or reads one and replaces every entry only when the
    // whole block is sound and of version 4.
    static SerialiseResult Serialise(hrSerialiser& serialiser);

    // One trace line per entry, the best first, saying what happened to the table ("shown", "written").
    static void TraceRows(const char* what);

    // The default table (start-up, tests).
    static void CreateBogusScores();

private:
    static ovMetaGameHighScoresEntry s_entry[c_entryCount];
    static bool s_started;
};
