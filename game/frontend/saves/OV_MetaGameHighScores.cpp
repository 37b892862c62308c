/*
 * Keeps ten score rows in one static table and moves them to and from a save through a serialiser.
 * Startup and Shutdown both refill the table with the defaults, and s_started makes them strictly
 * alternate. Serialise uses a single path for both directions: it fills local copies from the
 * table, passes them through the stream, and copies them back only after a sound read. A row's
 * index is its rank, so new rows must already be in order.
 */
#include "game/frontend/saves/OV_MetaGameHighScores.h"

#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <cstring>

namespace
{

// Holds the name as a plain literal pointer, which lets the default table be constexpr;
// CreateBogusScores turns it into a kswString.
struct ovHighScoreDefault
{
    uint64_t m_score;
    const char* m_name;
    ovMetaGameCharacter m_character;
};

// The table a new game starts with.
constexpr ovHighScoreDefault c_defaultScores[ovMetaGameHighScores::c_entryCount] = {
    {200000, "QUIN", ovMetaGameCharacter_Quin},  {18, "WYCK", ovMetaGameCharacter_Wyck},
    {16, "SOPRA", ovMetaGameCharacter_Quin},     {14, "SKUTT", ovMetaGameCharacter_Wyck},
    {12, "SKRAG", ovMetaGameCharacter_Quin},     {10, "ROTTE", ovMetaGameCharacter_Wyck},
    {8, "RAKOS", ovMetaGameCharacter_Quin},      {6, "PEREN", ovMetaGameCharacter_Wyck},
    {4, "ZOROR", ovMetaGameCharacter_Quin},      {2, "MULKO", ovMetaGameCharacter_Wyck},
};

} // namespace

// Starts with the same rows as c_defaultScores, so a change to one list must be made in the other
// too, or the table would differ before and after Startup.
ovMetaGameHighScoresEntry ovMetaGameHighScores::s_entry[c_entryCount] = {
    {200000, "QUIN", ovMetaGameCharacter_Quin}, {18, "WYCK", ovMetaGameCharacter_Wyck},
    {16, "SOPRA", ovMetaGameCharacter_Quin},    {14, "SKUTT", ovMetaGameCharacter_Wyck},
    {12, "SKRAG", ovMetaGameCharacter_Quin},    {10, "ROTTE", ovMetaGameCharacter_Wyck},
    {8, "RAKOS", ovMetaGameCharacter_Quin},     {6, "PEREN", ovMetaGameCharacter_Wyck},
    {4, "ZOROR", ovMetaGameCharacter_Quin},     {2, "MULKO", ovMetaGameCharacter_Wyck},
};
bool ovMetaGameHighScores::s_started = false;

void ovMetaGameHighScores::CreateBogusScores()
{
    for (int i = 0; i < c_entryCount; ++i)
    {
        s_entry[i].m_score = c_defaultScores[i].m_score;
        s_entry[i].m_name = c_defaultScores[i].m_name;
        s_entry[i].m_character = c_defaultScores[i].m_character;
    }
}

void ovMetaGameHighScores::Startup()
{
    if (s_started)
        KSW_FATAL("ovMetaGameHighScores::Startup() -- Startup() has already been called");
    CreateBogusScores();
    s_started = true;
}

void ovMetaGameHighScores::Shutdown()
{
    if (!s_started)
        KSW_FATAL("ovMetaGameHighScores::Shutdown() -- Startup() has not been called");
    // The defaults go back in, so no loaded scores survive into a later Startup.
    CreateBogusScores();
    s_started = false;
}

// The name and character come back through the references and the score as the return value; later
// table changes don't alter that score.
uint64_t ovMetaGameHighScores::GetHighScore(ovHighScoreTableEntryNum entry, kswString& name,
                                            ovMetaGameCharacter& character)
{
    if (entry < 0 || entry >= c_entryCount)
        KSW_FATAL("ovMetaGameHighScores::GetHighScore() -- entry %d outside 0 to 9\n", entry);
    const ovMetaGameHighScoresEntry& score = s_entry[entry];
    name = score.m_name;
    character = score.m_character;
    return score.m_score;
}

void ovMetaGameHighScores::TraceRows(const char* what)
{
    for (int i = 0; i < c_entryCount; ++i)
    {
        const ovMetaGameHighScoresEntry& score = s_entry[i];
        // Rows print from 1, so entry 0 shows as row 1. Any character other than Wyck prints as
        // "Quin".
        kswTraceOutput("ovMetaGameHighScores -- %s: row %d \"%s\" (%s) %llu\n", what, i + 1, score.m_name.c_str(),
                       score.m_character == ovMetaGameCharacter_Wyck ? "Wyck" : "Quin",
                       static_cast<unsigned long long>(score.m_score));
    }
}

// "ORVCHighScoreTable" block (binary): '~' "ORVCHighScoreTable" NUL | name flag 0 | int32 length |
// uint32 version 4 | per entry 0 to 9: name, 6 bytes zero-padded | uint64 score | int32 agent
ovMetaGameHighScores::SerialiseResult ovMetaGameHighScores::Serialise(hrSerialiser& serialiser)
{
    const bool reading = serialiser.Input();
    serialiser.BeginBlock(c_blockType);
    unsigned int version = c_version;
    serialiser.Serialise(version);
    // The version counts only while the stream is good; after a failed read, control runs on to
    // the Good() check below and returns Failed, not VersionMismatch.
    if (reading && serialiser.Good() && version != c_version)
    {
        kswPlatformOutputDebugString("ovMetaGameHighScores::Serialise() -- Trying to load an invalid savegame "
                                     "(highscore version mismatch)\n");
        serialiser.ExitBlock();
        return SerialiseResult_VersionMismatch;
    }
    // Read into copies: a damaged or old table must leave the scores as they were.
    char names[c_entryCount][c_nameBytes + 1] = {};
    unsigned long scores[c_entryCount];
    int characters[c_entryCount];
    for (int i = 0; i < c_entryCount; ++i)
    {
        const ovMetaGameHighScoresEntry& entry = s_entry[i];
        // Cuts the name to five characters so the sixth byte stays zero: "SOPRA" fills five bytes
        // plus one zero, "QUIN" four plus two.
        const size_t length = entry.m_name.size() < c_nameBytes - 1 ? entry.m_name.size() : c_nameBytes - 1;
        std::memcpy(names[i], entry.m_name.c_str(), length);
        scores[i] = entry.m_score;
        characters[i] = entry.m_character;
        // From here the calls fix the row layout in the file. Changing their order or sizes makes
        // existing saves unreadable, so c_version must change with them.
        serialiser.BinaryData(names[i], c_nameBytes);
        serialiser.TextNewLine();
        serialiser.Serialise(scores[i]);
        serialiser.Serialise(characters[i]);
        serialiser.TextNewLine();
    }
    serialiser.EndBlock(hrSerialiser::c_defaultComment);
    // Tested after EndBlock, so an error flagged while closing the block also keeps the copies out
    // of the table.
    if (!serialiser.Good())
        return SerialiseResult_Failed;

    if (reading)
    {
        for (int i = 0; i < c_entryCount; ++i)
        {
            // Six bytes from a file may contain no zero; the extra seventh byte ends the string.
            names[i][c_nameBytes] = '\0';
            s_entry[i].m_name = names[i];
            s_entry[i].m_score = scores[i];
            s_entry[i].m_character = static_cast<ovMetaGameCharacter>(characters[i]);
        }
    }
    return SerialiseResult_Ok;
}
