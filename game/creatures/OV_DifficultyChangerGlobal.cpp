/*
 * Copies per-level multipliers from a binary file into ovMetaGameTransientData. Load opens the
 * file and hands a serialiser to Read, which fills a fresh temporary record from each block
 * through Serialise and stores it before going on to the next. Serialise works in both directions,
 * so the order of its calls is the record's layout: moving one changes what existing files mean.
 */
#include "game/creatures/OV_DifficultyChangerGlobal.h"

#include "game/core/OV_MetaGameTransientData.h"

#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"

const kswString ovDifficultyChangerGlobal::c_difficultyChangerGlobalFileName =
    "\\creatures\\CreatureDifficulty";

namespace
{

// The index into the name table is the level number itself, so "TheDocks" is level 7; moving an
// entry renumbers its level.
constexpr int c_levelNameCount = 15;
// Empty entries name no level and never match.
const char* const c_gameLevelNames[c_levelNameCount] = {"",
                                                        "TrainingMissionA",
                                                        "TrainingMissionB",
                                                        "TrainingMissionC",
                                                        "TrainingMissionD",
                                                        "TrainingMissionE",
                                                        "TrainingMissionF",
                                                        "TheDocks",
                                                        "NuclearPlant",
                                                        "GlobalMedia",
                                                        "NewYork",
                                                        "AlienShip",
                                                        "",
                                                        "",
                                                        ""};
// Indexed by multiplier type, so the labels must keep the enum's order.
const char* const c_multiplierTypeNames[ovMetaGameDifficultyMultiplierType_Count] = {
    "CreatureHealth", "AgentDamage", "PickupProb"};
// Shares its number with "TrainingMissionC": a record with an unknown name sets that level's
// multipliers.
constexpr ovMetaGameLevel c_unknownLevel = 3;
constexpr int32_t c_version = 1;

} // namespace

void ovDifficultyChangerGlobalData::Serialise(hrSerialiser& s)
{
    int32_t version = c_version;
    s.TextLabel("Version").Serialise(version).TextNewLine();
    kswString name;
    // The range check guards the table lookup; a level outside 0 to 14 is written with a blank
    // name.
    if (!s.Input() && m_level >= 0 && m_level < c_levelNameCount)
        name = c_gameLevelNames[m_level];
    s.TextLabel("LevelName").StringData(name).TextNewLine();
    if (s.Input())
    {
        // Set before the search, so a name without a match ends up here, while "NuclearPlant" goes
        // on to give 8.
        m_level = c_unknownLevel;
        for (int i = 0; i < c_levelNameCount; ++i)
        {
            if (c_gameLevelNames[i][0] != '\0' && name == c_gameLevelNames[i])
            {
                m_level = i;
                break;
            }
        }
    }
    for (int type = 0; type < ovMetaGameDifficultyMultiplierType_Count; ++type)
        s.TextLabel(c_multiplierTypeNames[type]).Serialise(m_multipliers[type]).TextNewLine();
}

void ovDifficultyChangerGlobal::Load()
{
    hrBinaryFileInputStream stream(c_difficultyChangerGlobalFileName + ".bin");
    if (!stream.Good())
        return;
    hrSerialiser s(&stream);
    Read(s);
}

void ovDifficultyChangerGlobal::Read(hrSerialiser& s)
{
    while (s.Good() && !s.Eof())
    {
        ovDifficultyChangerGlobalData data;
        s.BeginBlock("ovDifficultyChangerGlobalData");
        data.Serialise(s);
        s.EndBlock();
        s.TextNewLine();
        // A record that broke off midway is dropped whole; entries stored before it stay in force.
        if (!s.Good())
            break;
        for (int type = 0; type < ovMetaGameDifficultyMultiplierType_Count; ++type)
            ovMetaGameTransientData::SetLevelDifficultyMultiplier(
                data.m_level, static_cast<ovMetaGameDifficultyMultiplierType>(type),
                data.m_multipliers[type]);
    }
}
