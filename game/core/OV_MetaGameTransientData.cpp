/*
 * Holds the state of the running game in statics: the current sub-level, the configured level's
 * names, the difficulty multipliers and one record per player. Startup allocates and Shutdown
 * releases; between them ResetAll begins a new game from the current configuration and
 * IncrementSubLevel moves it on, opening saved progress as it goes. The name lookups turn the
 * current sub-level into a folder or file, trying the configured level first, then the disc
 * levels, then the main table. The level lookups map a sub-level to its level, which selects the
 * pickup odds.
 */
#include "game/core/OV_MetaGameTransientData.h"

#include "game/core/OV_MetaGamePersistentData.h"
#include "game/frontend/saves/OV_TransientOptions.h"

#include "shell/SH_GameConfig.h"

#include "files/HR_Directory.h"
#include "files/HR_File.h"

#include "support/KSW_Fatal.h"

#include <cctype>
#include <iterator>
#include <strings.h>

// Indexed by sub-level, so the order is fixed by the numbers used in the other tables and in the
// saved flags. File names carry no extension; the users append one.
const ovMetaGameTransientData::SubLevelName
    ovMetaGameTransientData::c_ovMetaGameTransientData_LevelName[c_ovMetaGameSubLevelCount] = {
        {"levels/cinema/intro/", "intro"},
        {"levels/hqweapons/sectora/", "sectora"},
        {"levels/hqweapons/sectorb/", "sectorb"},
        {"levels/hqweapons/sectorc/", "sectorc"},
        {"levels/hqweapons/sectord/", "sectord"},
        {"levels/hqweapons/sectore/", "sectore"},
        {"levels/hqweapons/sectorf/", "sectorf"},
        {"levels/docks/piera/", "piera"},
        {"levels/docks/pierb/", "pierb"},
        {"levels/docks/mech/", "mech"},
        {"levels/nuclear/pondsa/", "pondsa"},
        {"levels/nuclear/pondsb/", "pondsb"},
        {"levels/nuclear/reactor/", "reactor"},
        {"levels/nuclear/tunnel/", "tunnel"},
        {"levels/global/carpark/", "carpark"},
        {"levels/global/foyer/", "foyer"},
        {"levels/global/officea/", "officea"},
        {"levels/global/officeb/", "officeb"},
        {"levels/global/queen/", "queen"},
        {"levels/manhattan/streetsa/", "streetsa"},
        {"levels/manhattan/streetsb/", "streetsb"},
        {"levels/manhattan/subway/", "subway"},
        {"levels/manhattan/dezev/", "dezev"},
        {"levels/alienship/cavesa/", "cavesa"},
        {"levels/alienship/cavesb/", "cavesb"},
        {"levels/alienship/ship/", "ship"},
        {"levels/alienship/shipint/", "shipint"},
        {"levels/alienship/zazadi/", "zazadi"},
        {"levels/cinema/final/", "final"},
        {"", ""},
        {"", ""}, // the configured level
};

// The demo plays as the first mission of the pre-game's map; the test arena as the docks' third.
const ovMetaGameTransientData::DiscLevel ovMetaGameTransientData::c_ovMetaGameTransientData_DiscLevel[] = {
    {7, {"levels/demo/", "demo"}},
    {9, {"levels/arena/", "arena"}},
    {12, {"levels/zivuvod/", "zivuvod"}},
    {13, {"levels/mutant/", "mutant"}},
};

// Taken from the array itself, so a new disc level needs no second edit.
const int32_t ovMetaGameTransientData::c_ovMetaGameTransientData_DiscLevelCount =
    static_cast<int32_t>(std::size(c_ovMetaGameTransientData_DiscLevel));

// Must stay ascending: the lookups walk it from the end and take the first entry not above the
// sub-level. Sub-level 12 passes over 30, 29, 28, 23, 19 and 14, stops at 10 and so belongs to
// level 8, which spans 10 to 13.
const int32_t ovMetaGameTransientData::c_ovMetaGameTransientData_FirstSubLevel[c_ovMetaGameLevelCount] = {
    0, 1, 2, 3, 4, 5, 6, 7, 10, 14, 19, 23, 28, 29, 30};

// Indexed by sub-level; 0 and 28 to 30 have a par time of zero.
const float ovMetaGameTransientData::c_ovMetaGameTransientData_SubLevelParTime[c_ovMetaGameSubLevelCount] = {
    0,   100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
    100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 0,   0,   0};

// Rows are levels, columns the pickup-count bands worked out in GetProbabilityOfPickupDropping. In
// levels 7 to 11 the chance falls as the player's count rises; an all-zero row means no drops,
// whatever the multiplier.
const float
    ovMetaGameTransientData::c_ovMetaGameTransientData_LevelPickupProbabilities[c_ovMetaGameLevelCount][7] = {
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {0.2f, 0.15f, 0.15f, 0.1f, 0.1f, 0.05f, 0},
        {0.3f, 0.25f, 0.2f, 0.15f, 0.1f, 0.05f, 0},
        {0.4f, 0.3f, 0.2f, 0.15f, 0.1f, 0.05f, 0},
        {0.4f, 0.3f, 0.2f, 0.15f, 0.1f, 0.05f, 0},
        {0.5f, 0.35f, 0.2f, 0.15f, 0.1f, 0.05f, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
};

ovMetaGameSubLevel ovMetaGameTransientData::s_subLevel = ovMetaGameSubLevel_None;
ovMetaGameMode ovMetaGameTransientData::s_mode = -1;
bool ovMetaGameTransientData::s_started = false;
// These two names replace the table entries for the configured level and for the sub-level held in
// s_gameConfigSubLevel.
kswString ovMetaGameTransientData::s_gameConfigLevelDir;
kswString ovMetaGameTransientData::s_gameConfigLevelFile;
ovMetaGameSubLevel ovMetaGameTransientData::s_gameConfigSubLevel = ovMetaGameSubLevel_None;
float ovMetaGameTransientData::s_levelDifficultyMultiplier[c_ovMetaGameLevelCount]
                                                          [ovMetaGameDifficultyMultiplierType_Count] = {};
// Owned array of s_playerCount records. ResetAll may replace it, so a pointer to a record must not
// be kept across that call.
ovMetaGameTransientData::PlayerData* ovMetaGameTransientData::s_playerData = nullptr;
int32_t ovMetaGameTransientData::s_playerCount = 0;
ovMetaGameTransientData::FiringTraitCountQuery ovMetaGameTransientData::s_firingTraitCountQuery = nullptr;
// Called by Startup when set, so it has to be installed before Startup to have any effect there.
ovMetaGameTransientData::MultiplierLoader ovMetaGameTransientData::s_multiplierLoader = nullptr;

// Null names become empty strings, which the later checks treat as no level.
void ovMetaGameTransientData::TakeConfiguredLevel(const shGameConfig& config)
{
    s_gameConfigLevelDir = config.m_sceneDirectory != nullptr ? config.m_sceneDirectory : "";
    s_gameConfigLevelFile = config.m_defaultScene != nullptr ? config.m_defaultScene : "";
    s_gameConfigSubLevel = config.m_subLevel;
}

// Null when the sub-level has no entry here. A hit takes precedence over the main table: 7 gives
// levels/demo/ instead of levels/docks/piera/.
const ovMetaGameTransientData::SubLevelName* ovMetaGameTransientData::FindDiscLevel(ovMetaGameSubLevel subLevel)
{
    for (const DiscLevel& level : c_ovMetaGameTransientData_DiscLevel)
    {
        if (level.subLevel == subLevel)
            return &level.name;
    }
    return nullptr;
}

// Checks a level given by number and stops with a fatal error on any contradiction. It reads the
// static names, so TakeConfiguredLevel must have run for the same configuration. A section that
// sets m_level but leaves m_subLevel at -1 fails the first test.
ovMetaGameSubLevel ovMetaGameTransientData::ConfiguredSubLevel(const shGameConfig& config)
{
    const char* section = config.GetName().c_str();
    const ovMetaGameSubLevel subLevel = config.m_subLevel;
    if (subLevel < 0 || subLevel > ovMetaGameSubLevel_Final)
        KSW_FATAL("ovMetaGameTransientData::ResetAll() -- section \"%s\": m_subLevel %d is outside the "
                  "meta-game's sub-levels 0 to %d",
                  section, subLevel, ovMetaGameSubLevel_Final);
    const ovMetaGameLevel level = GetLevelContainingSubLevel(subLevel);
    // A level of -1 counts as not given. Otherwise it must agree with the table: sub-level 12 is
    // accepted only with level 8.
    if (config.m_level != -1 && config.m_level != level)
        KSW_FATAL("ovMetaGameTransientData::ResetAll() -- section \"%s\": m_level %d is not the level of "
                  "sub-level %d (%d)",
                  section, config.m_level, subLevel, level);
    // The folder must climb nowhere and hold the level's collision scene, opened as the level's loader
    // opens it.
    const kswString& directory = s_gameConfigLevelDir;
    const kswString scene = JoinFileName(directory, (s_gameConfigLevelFile + ".collisionScene").c_str());
    // The order matters: empty names and refused paths are ruled out before the file is opened.
    if (directory.empty() || s_gameConfigLevelFile.empty() || hrDirectory::RefusedInCheckedData(scene) ||
        !hrFile(scene, "rb").IsOpen())
        KSW_FATAL("ovMetaGameTransientData::ResetAll() -- section \"%s\": m_sceneDirectory \"%s\" holds no "
                  "level \"%s\" on the disc",
                  section, directory.c_str(), s_gameConfigLevelFile.c_str());
    return subLevel;
}

void ovMetaGameTransientData::Startup()
{
    if (s_started)
        KSW_FATAL("ovMetaGameTransientData::Startup() -- Startup/Shutdown mismatch");
    s_started = true;
    const shGameConfig& config = shConfiguration();
    TakeConfiguredLevel(config);
    // The static array starts as zeros, which would turn every product into 0. Setting 1.0 before
    // the loader runs gives a neutral factor to each entry it leaves alone.
    for (auto& level : s_levelDifficultyMultiplier)
    {
        for (float& multiplier : level)
            multiplier = 1.0f;
    }
    s_playerCount = GetNumPlayers();
    s_playerData = new PlayerData[static_cast<size_t>(s_playerCount)];
    if (s_multiplierLoader != nullptr)
        s_multiplierLoader();
}

// Releases the player records and the configured names. The current sub-level, the multipliers and
// the two callbacks keep their values.
void ovMetaGameTransientData::Shutdown()
{
    if (!s_started)
        KSW_FATAL("ovMetaGameTransientData::Shutdown() -- Startup/Shutdown mismatch");
    delete[] s_playerData;
    s_playerData = nullptr;
    s_playerCount = 0;
    s_gameConfigLevelDir = kswString();
    s_gameConfigLevelFile = kswString();
    s_gameConfigSubLevel = ovMetaGameSubLevel_None;
    s_started = false;
}

// Starts a new game: picks the character, the first sub-level and fresh player records. The
// difficulty multipliers are not touched.
void ovMetaGameTransientData::ResetAll()
{
    const shGameConfig& config = shConfiguration();
    const char* agent = config.m_ajentName != nullptr ? config.m_ajentName : "";
    ovMetaGameCharacter character = ovMetaGameCharacter_None;
    // The comparison ignores case. A missing name was turned into an empty string above, so it
    // ends in the fatal branch too.
    if (strcasecmp(agent, "Quin") == 0)
        character = ovMetaGameCharacter_Quin;
    else if (strcasecmp(agent, "Wyck") == 0)
        character = ovMetaGameCharacter_Wyck;
    else
        KSW_FATAL("ovMetaGameTransientData::Startup() -- Invalid character in shConfiguration().m_ajentName");

    s_subLevel = ovMetaGameSubLevel_None;
    // A section committed since start-up (the restart menu) may name another level or player count:
    // the new game follows it.
    TakeConfiguredLevel(config);
    // Without m_skipUI the sub-level stays at none, and the first IncrementSubLevel leads to 0.
    // With it, a given number is validated; if neither number is set, the folder decides.
    if (config.m_skipUI && (config.m_subLevel != -1 || config.m_level != -1))
        s_subLevel = ConfiguredSubLevel(config);
    else if (config.m_skipUI)
    {
        const kswString configured = config.m_sceneDirectory != nullptr ? config.m_sceneDirectory : "";
        // The fallback for a folder that matches no table entry: the level then runs under the
        // configured names.
        s_subLevel = ovMetaGameSubLevel_GameConfig;
        for (ovMetaGameSubLevel i = 0; i < ovMetaGameSubLevel_GameConfig; ++i)
        {
            if (StringCompareNoCaseAlphaNumOnly(configured, c_ovMetaGameTransientData_LevelName[i].directory))
            {
                s_subLevel = i;
                s_gameConfigSubLevel = i; // the section's own folder, not the disc's
                break;
            }
        }
    }

    if (config.m_numLives < 0)
        KSW_FATAL("ovMetaGameTransientData::ResetAll() -- m_numLives must be >= 0 (currently: %d)",
                  config.m_numLives);
    const int32_t players = GetNumPlayers();
    // Reallocates only when the player count changed; the loop below resets the records in either
    // case.
    if (players != s_playerCount)
    {
        delete[] s_playerData;
        s_playerCount = players;
        s_playerData = new PlayerData[static_cast<size_t>(s_playerCount)];
    }
    for (ovMetaGamePlayer player = 0; player < s_playerCount; ++player)
    {
        PlayerData& data = s_playerData[player];
        // Clears everything left from the previous game before the three starting values go in.
        // All players get the same character.
        data = PlayerData();
        data.m_character = character;
        data.m_lives = config.m_numLives;
        data.m_health = 100.0f;
    }
}

// Moves to the next sub-level and saves the progress in the persistent flags. The number is capped
// at the empty sub-level, so further calls stay there.
void ovMetaGameTransientData::IncrementSubLevel()
{
    ++s_subLevel;
    if (s_subLevel >= ovMetaGameSubLevel_GameConfig)
        s_subLevel = ovMetaGameSubLevel_Empty;
    // Opens all lower sub-levels as well: a game begun at 20 opens 0 to 21 on its first step.
    ovMetaGamePersistentData::MakeSubLevelAvailable(s_subLevel);
    // The argument is a count of rewards from 0 up: arriving at 7 opens reward 0, at 8 rewards 0
    // and 1, at 27 rewards 0 to 3.
    if (s_subLevel == 7)
        ovMetaGamePersistentData::MakeRewardAvailable(1);
    else if (s_subLevel == 8)
        ovMetaGamePersistentData::MakeRewardAvailable(2);
    else if (s_subLevel == 27)
        ovMetaGamePersistentData::MakeRewardAvailable(4);
}

bool ovMetaGameTransientData::IsSubLevelOnDisc(ovMetaGameSubLevel subLevel)
{
    // This test also guards the table index below.
    if (subLevel < 0 || subLevel >= c_ovMetaGameSubLevelCount || subLevel == ovMetaGameSubLevel_Empty)
        return false;
    const SubLevelName* disc = FindDiscLevel(subLevel);
    kswString directory;
    kswString file;
    // The same precedence as in GetSubLevelName, so the answer concerns the very files a game
    // would be sent to.
    if (subLevel == ovMetaGameSubLevel_GameConfig || subLevel == s_gameConfigSubLevel)
    {
        directory = s_gameConfigLevelDir;
        file = s_gameConfigLevelFile;
    }
    else
    {
        const SubLevelName& name = disc != nullptr ? *disc : c_ovMetaGameTransientData_LevelName[subLevel];
        directory = name.directory;
        file = name.file;
    }
    if (directory.empty() || file.empty())
        return false;
    const kswString scene = JoinFileName(directory, (file + ".collisionScene").c_str());
    // Presence is proved by opening the collision scene, so each call that gets this far costs a
    // file access.
    return !hrDirectory::RefusedInCheckedData(scene) && hrFile(scene, "rb").IsOpen();
}

// Read from the configuration at each call, so it can differ from s_playerCount until ResetAll
// brings the records into line.
int32_t ovMetaGameTransientData::GetNumPlayers()
{
    return shConfiguration().m_multiplayer ? 2 : 1;
}

int32_t ovMetaGameTransientData::GetWeaponLevel(ovMetaGamePlayer player, ovMetaGamePlayerWeapon weapon)
{
    if (!ovTransientOptions::IsCheatEnabled(ovCheat_AllWeaponLevels))
        return s_playerData[player].m_weaponLevels[weapon];
    // With the cheat on, the stored level is ignored and the highest one is derived: 3 traits give
    // level 2, because levels count from 0. No query, or no traits, gives -1.
    int32_t traits = s_firingTraitCountQuery != nullptr ? s_firingTraitCountQuery(weapon) : -1;
    return traits >= 0 ? traits - 1 : -1;
}

// The level of the current sub-level, the configured one included: 30 gives 14. It is -1 while no
// sub-level is set.
ovMetaGameLevel ovMetaGameTransientData::GetWholeLevel()
{
    for (ovMetaGameLevel k = c_ovMetaGameLevelCount - 1; k >= 0; --k)
    {
        if (s_subLevel >= c_ovMetaGameTransientData_FirstSubLevel[k])
            return k;
    }
    return -1;
}

ovMetaGameLevel ovMetaGameTransientData::GetLevelContainingSubLevel(ovMetaGameSubLevel subLevel)
{
    // Starts one entry lower than GetWholeLevel, so the configured level's own row is never
    // returned: sub-level 30 gives 13 here.
    for (ovMetaGameLevel k = c_ovMetaGameLevelCount - 2; k >= 0; --k)
    {
        if (subLevel >= c_ovMetaGameTransientData_FirstSubLevel[k])
            return k;
    }
    return -1;
}

bool ovMetaGameTransientData::IsSubLevelFirstOfLevel(ovMetaGameSubLevel subLevel)
{
    ovMetaGameLevel level = GetLevelContainingSubLevel(subLevel);
    // The test for -1 comes first because it would index before the table. Sub-level 10 is the
    // first of level 8, 11 is not.
    return level >= 0 && c_ovMetaGameTransientData_FirstSubLevel[level] == subLevel;
}

// Needs a current sub-level: with none, GetWholeLevel returns -1, which is no valid row. The
// product is not limited to 1.
float ovMetaGameTransientData::GetProbabilityOfPickupDropping(ovMetaGamePlayer player)
{
    ovMetaGameLevel level = GetWholeLevel();
    int32_t count = s_playerData[player].m_pickupCount;
    if (count == 0)
        count = 1;
    // Three pickups to a band, with 15 alone in band 5 and everything from 16 in band 6. In level
    // 8 a count of 7 falls in band 2: 0.2 times the multiplier.
    int32_t band = count < 16 ? count / 3 : 6;
    return c_ovMetaGameTransientData_LevelPickupProbabilities[level][band] *
           s_levelDifficultyMultiplier[level][ovMetaGameDifficultyMultiplierType_PickupDrop];
}

// The last argument only names the calling operation in fatal messages.
void ovMetaGameTransientData::GetSubLevelFileName(kswString& out)
{
    GetSubLevelName(out, false, "GetSubLevelFileName");
}

void ovMetaGameTransientData::GetSubLevelDirectoryName(kswString& out)
{
    GetSubLevelName(out, true, "GetSubLevelDirectoryName");
}

// The game context decides whether there is a name at all: the opening cinematic and the game
// itself give one, the menu phases clear the output, and an unlisted context leaves it as it was.
void ovMetaGameTransientData::GetSubLevelName(kswString& out, bool directory, const char* operation)
{
    // Context 2 and 10 are no phase of this program: 2 gives no name, 10 is as wrong as none.
    switch (static_cast<int32_t>(ovTransientOptions::GetGameContext()))
    {
    case ovGameContext_None:
    case 10:
        KSW_FATAL("ovMetaGameTransientData::%s() -- Invalid game context", operation);
    case ovGameContext_OpeningCinematic:
    case ovGameContext_InGame:
        if (s_subLevel < 0 || s_subLevel >= c_ovMetaGameSubLevelCount)
            KSW_FATAL("ovMetaGameTransientData::%s() -- Invalid sub-level %d", operation, s_subLevel);
        // The configured names come first because the configured sub-level may carry a number that
        // also has a disc or table entry, such as 7.
        if (s_subLevel == ovMetaGameSubLevel_GameConfig || s_subLevel == s_gameConfigSubLevel)
            out = directory ? s_gameConfigLevelDir : s_gameConfigLevelFile;
        else if (const SubLevelName* disc = FindDiscLevel(s_subLevel))
            out = directory ? disc->directory : disc->file;
        else if (directory)
            out = c_ovMetaGameTransientData_LevelName[s_subLevel].directory;
        else
            out = c_ovMetaGameTransientData_LevelName[s_subLevel].file;
        break;
    case ovGameContext_ConfigMenu:
    case ovGameContext_StartupFilms:
    case 2:
    case ovGameContext_UIDataConverter:
    case ovGameContext_Title:
    case ovGameContext_PreGame:
    case ovGameContext_Briefing:
    case ovGameContext_PostGame:
        out.clear();
        break;
    default:
        break;
    }
}

// Adds a slash only where the folder lacks one, and accepts either kind: "levels/arena" and
// "levels/arena/" lead to the same path. An empty folder gives the bare name.
kswString ovMetaGameTransientData::JoinFileName(const kswString& directory, const char* name)
{
    if (directory.empty())
        return kswString(name);
    const char last = directory.back();
    if (last == '/' || last == '\\')
        return directory + name;
    return directory + "/" + name;
}

// Compares letters alone, ignoring case; digits, slashes and other signs are skipped on both
// sides. "LEVELS\Docks\PierA\" therefore matches "levels/docks/piera/", and folders that differ
// only in a digit count as equal.
bool ovMetaGameTransientData::StringCompareNoCaseAlphaNumOnly(const kswString& a, const kswString& b)
{
    if (a.empty() || b.empty())
        return a.empty() && b.empty();
    const int lengthA = static_cast<int>(a.length());
    const int lengthB = static_cast<int>(b.length());
    // The cast keeps characters above 127 from reaching isalpha as negative values, for which it
    // is undefined.
    auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    int i = -1;
    int j = -1;
    for (;;)
    {
        // Both positions start at -1, so this first step lands on character 0 and later ones move
        // past the letter just compared.
        for (++i; i < lengthA && !isLetter(a[static_cast<size_t>(i)]); ++i)
        {
        }
        for (++j; j < lengthB && !isLetter(b[static_cast<size_t>(j)]); ++j)
        {
        }
        // Past the last letter a position reads the string's terminating NUL.
        int ca = std::toupper(static_cast<unsigned char>(a.c_str()[i]));
        int cb = std::toupper(static_cast<unsigned char>(b.c_str()[j]));
        if (ca != cb || i >= lengthA - 1 || j >= lengthB - 1)
            break;
    }
    // A differing letter stops at least one position inside its string, so both being past the end
    // means no difference was found.
    return i >= lengthA && j >= lengthB;
}
