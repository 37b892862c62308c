#include "game/frontend/saves/OV_MetaGameHighScores.h"

#include "support/KSW_Fatal.h"

namespace
{

struct ovHighScoreDefault
{
    int m_score;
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

int ovMetaGameHighScores::GetHighScore(ovHighScoreTableEntryNum entry, kswString& name, ovMetaGameCharacter& character)
{
    if (entry < 0 || entry >= c_entryCount)
        KSW_FATAL("ovMetaGameHighScores::GetHighScore() -- entry %d outside 0 to 9\n", entry);
    const ovHighScoreDefault& score = c_defaultScores[entry];
    name = score.m_name;
    character = score.m_character;
    return score.m_score;
}
