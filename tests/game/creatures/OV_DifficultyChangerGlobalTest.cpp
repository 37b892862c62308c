/*
 * Writes creature difficulty files into a test game folder, loads them and reads back the
 * multipliers the levels end up with. A list of entries becomes serialised bytes, the fixture
 * stores them at a fixed path, and the checks go through a static lookup by level and type. The
 * write has to come first, because the loader is handed no bytes.
 */
#include "game/creatures/OV_DifficultyChangerGlobal.h"

#include "tests/files/HR_SerialiserFixture.h"
#include "tests/game/support/OV_GameFolder.h"

#include "game/core/OV_MetaGameTransientData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

struct Entry
{
    const char* name;
    float health, damage, pickup;
};

// The file as the tools write it: the binary magic, then one block per entry.
std::string DifficultyFile(const std::vector<Entry>& entries)
{
    return hrTest::WriteBinaryBytes(
        [&](hrSerialiser& s)
        {
            for (const Entry& e : entries)
            {
                s.BeginBlock("ovDifficultyChangerGlobalData");
                int32_t version = 1;
                kswString name = e.name;
                // The write order decides the type index read back: health is type 0, damage 1 and
                // pickup 2, so 1.5, 0.5, 0.25 for "NewYork" return in that order.
                float values[] = {e.health, e.damage, e.pickup};
                s.Serialise(version).StringData(name);
                for (float& value : values)
                    s.Serialise(value);
                s.EndBlock();
            }
        });
}

class ovDifficultyChangerGlobalTest : public ovTest::GameFolder
{
protected:
    void Load(const std::string& bytes)
    {
        Write("host/creatures/CreatureDifficulty.bin", bytes);
        ovDifficultyChangerGlobal::Load();
    }
    static float Multiplier(ovMetaGameLevel level, int type)
    {
        return ovMetaGameTransientData::GetLevelDifficultyMultiplier(
            level, static_cast<ovMetaGameDifficultyMultiplierType>(type));
    }
};

TEST_F(ovDifficultyChangerGlobalTest, EntriesSetTheirLevelsMultipliers)
{
    ovDifficultyChangerGlobal::Load(); // no file: nothing changes
    EXPECT_EQ(Multiplier(10, 0), 1.0f);
    Load(DifficultyFile({{"NewYork", 1.5f, 0.5f, 0.25f},
                         {"Unknown", 2.0f, 3.0f, 4.0f},
                         {"TheDocks", 9.0f, 9.0f, 9.0f},
                         {"TheDocks", 0.75f, 0.8f, 0.9f}}));
    EXPECT_EQ(Multiplier(10, 0), 1.5f);
    EXPECT_EQ(Multiplier(10, 1), 0.5f);
    EXPECT_EQ(Multiplier(10, 2), 0.25f);
    EXPECT_EQ(Multiplier(3, 2), 4.0f);  // an unknown name counts as "TrainingMissionC"
    EXPECT_EQ(Multiplier(7, 0), 0.75f); // the later entry wins
    // No entry names level 8, so it keeps 1.0.
    EXPECT_EQ(Multiplier(8, 1), 1.0f);
}

TEST_F(ovDifficultyChangerGlobalTest, AFileOfOnlyTheMagicLoadsNothing)
{
    Load("KELP");
    // A file without blocks is accepted; going through all levels would expose a stray entry
    // applied to one of them.
    for (ovMetaGameLevel level = 0; level < c_ovMetaGameLevelCount; ++level)
        EXPECT_EQ(Multiplier(level, 0), 1.0f);
}

} // namespace
