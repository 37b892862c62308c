// The sub-level's environment over a test-written "Environment" database: which objects are gathered,
// what the device and the fog plaques receive, and only once.

#include "game/materials/OV_EnvironmentalStateManager.h"

#include "game/materials/OV_PlaquardDepthFog.h"

#include "files/DK_Database.h"
#include "files/DK_Dictionary.h"
#include "files/UT_DataAccess.h"

#include "tests/game/support/OV_GameFolder.h"
#include "tests/render/SP_TestRenderDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Each field's line ends with the default that an object gets when its own line says "Default".
// The case with the fog fields missing depends on two of them: Enabled 0 and PlaquardCount 6.
// Other shares the field name StartDistance with FogState, so a gather that went by field name
// alone would pick up the wrong object.
const char* const c_dictionary =
    "3521\n~IncludedFiles\n{\n}\n~Dictionary\n{\n"
    "\t~EnvironmentalState\n\t{\n\t\tString \"False\" \"BackgroundColor\" \"1 1 1 1\" \"\"\n\t}\n"
    "\t~FogState\n\t{\n\t\tInteger \"False\" \"Enabled\" 0 \"\"\n"
    "\t\tString \"False\" \"Color\" \"1 1 1 1\" \"\"\n\t\tString \"False\" \"LitColor\" \"1 1 1 1\" \"\"\n"
    "\t\tFloat \"False\" \"StartDistance\" 0 \"\"\n\t\tFloat \"False\" \"EndDistance\" 100 \"\"\n"
    "\t\tFloat \"False\" \"Opacity\" 0 \"\"\n\t\tString \"False\" \"Texture\" \"\" \"\"\n"
    "\t\tInteger \"False\" \"PlaquardCount\" 6 \"\"\n\t}\n"
    "\t~SunState\n\t{\n\t\tInteger \"False\" \"Enabled\" 0 \"\"\n"
    "\t\tString \"False\" \"Position\" \"0 0 0\" \"\"\n\t\tFloat \"False\" \"Radius\" 0 \"\"\n\t}\n"
    "\t~Other\n\t{\n\t\tFloat \"False\" \"StartDistance\" 0 \"\"\n\t}\n"
    "}\n";

// The objects of the database, each a type and its lines of values in the order of its fields.
std::string Database(const std::vector<std::pair<std::string, std::string>>& objects)
{
    // The field lists here fix the order in which an object's value lines are read. Fog() and the
    // sun texts in the cases must give one line for each field in this same order, since the value
    // lines carry no names.
    std::string text =
        "3505\n~IncludedFiles\n{\n\t\"environment.tmd\"\n}\n~FileDictionary\n{\n"
        "\t~EnvironmentalState\n\t{\n\t\t\"BackgroundColor\"\n\t}\n"
        "\t~FogState\n\t{\n\t\t\"Enabled\"\n\t\t\"Color\"\n\t\t\"LitColor\"\n\t\t\"StartDistance\"\n"
        "\t\t\"EndDistance\"\n\t\t\"Opacity\"\n\t\t\"Texture\"\n\t\t\"PlaquardCount\"\n\t}\n"
        "\t~SunState\n\t{\n\t\t\"Enabled\"\n\t\t\"Position\"\n\t\t\"Radius\"\n\t}\n"
        "\t~Other\n\t{\n\t\t\"StartDistance\"\n\t}\n}\n~Instances\n{\n";
    // Ids rise from 1 in the order of the list, so the first object of a type in a case is also
    // the one with the lowest id.
    int id = 1;
    for (const auto& object : objects)
        text += "\t~" + object.first + "\n\t{\n\t\tObjectId:       " + std::to_string(id++) + "\n" + object.second +
                "\t}\n";
    return text + "}\n";
}

// One FogState object of eight value lines. Only the enabled flag, start distance and plaque count
// vary; the colours, the end distance of 40 and the opacity of 0.1 are fixed, and the texture is
// left to the dictionary.
std::string Fog(int enabled, float start, int count)
{
    return "\t\tNotDefault " + std::to_string(enabled) +
           "\n\t\tNotDefault \"0.5 0.5 0.5 1\"\n\t\tNotDefault \"1 0.6 0.2 1\"\n\t\tNotDefault " +
           std::to_string(start) + "\n\t\tNotDefault 40\n\t\tNotDefault 0.1\n\t\tDefault\n\t\tNotDefault " +
           std::to_string(count) + "\n";
}

class ovBasicEnvironmentalStateManagerTest : public ovTest::GameFolder
{
protected:
    void TearDown() override
    {
        // Dictionaries are held statically and would outlast the test, so they are dropped here
        // even when an assertion has ended a test before its own clean-up.
        dkDictionaryManager::RemoveAllDictionaries();
        ovTest::GameFolder::TearDown();
    }

    // Writes the database and gathers it into the manager; false when it did not load.
    bool Gather(ovBasicEnvironmentalStateManager& manager,
                const std::vector<std::pair<std::string, std::string>>& objects)
    {
        // The dictionary has to be on disk before the load, because the database names
        // environment.tmd among its included files.
        Write("host/environment.tmd", c_dictionary);
        Write("host/Environment.tdb", Database(objects));
        // The database is gone when this returns, while the tests read the manager afterwards, so
        // the gathered state must not depend on it.
        dkDatabase database;
        if (!utLoadDatabase(&database, "Environment"))
            return false;
        manager.GatherFromDatabase(database);
        return true;
    }

    spTest::TestRenderDevice m_device;
};

} // namespace

TEST_F(ovBasicEnvironmentalStateManagerTest, TheFirstObjectOfEachTypeIsGathered)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> objects;
        // Switching fog off clears only the enabled flag: that case still expects the start
        // distance 10 and the count 6 from the database.
        bool disableFog;
        bool enabled;
        float start;
        int count;
        // The sun of the second case is written with Enabled 3 and expected as on, so the number
        // is read as a flag and not compared with 1.
        bool sun;
        // 8 comes from the first SunState; 2 would mean that the later, disabled one had replaced
        // it.
        float sunRadius;
    } cases[] = {
        {"two fog states", {{"FogState", Fog(1, 12, 4)}, {"FogState", Fog(1, 99, 9)}}, false, true, 12, 4, false, 0},
        {"other types skipped",
         {{"Other", "\t\tNotDefault 77\n"}, {"FogState", Fog(1, 15, 6)}, {"SunState", "\t\tNotDefault 3\n\t\tDefault\n\t\tNotDefault 8\n"},
          {"SunState", "\t\tNotDefault 0\n\t\tDefault\n\t\tNotDefault 2\n"}},
         false, true, 15, 6, true, 8},
        {"fog switched off by the configuration", {{"FogState", Fog(1, 10, 6)}}, true, false, 10, 6, false, 0},
        {"fog fields missing", {{"FogState", "\t\tDefault\n\t\tDefault\n\t\tDefault\n\t\tDefault\n\t\tDefault\n\t\tDefault\n\t\tDefault\n\t\tDefault\n"}},
         false, false, 0, 6, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Assigned in every case, so the flag set by the third case does not carry over into the
        // fourth.
        m_config.m_disableFog = c.disableFog;
        ovBasicEnvironmentalStateManager_PS2 manager;
        ASSERT_TRUE(Gather(manager, c.objects));
        // These checks come before Apply and so test the gathering alone; the ones after it test
        // what is handed on to the scene nodes.
        const ovFogState& fog = manager.GetFogState();
        EXPECT_EQ(fog.m_enabled, c.enabled);
        EXPECT_FLOAT_EQ(fog.m_startDistance, c.start);
        EXPECT_EQ(fog.m_plaquardCount, c.count);
        EXPECT_EQ(manager.GetSunState().m_enabled, c.sun);
        EXPECT_FLOAT_EQ(manager.GetSunState().m_radius, c.sunRadius);
        manager.Apply();
        // The plaques take the state: drawn only while enabled, opacity as the fog colour's alpha.
        const ovPlaquardDepthFog& plaques = *manager.GetPlaquardDepthFog();
        EXPECT_EQ(plaques.HasAttribute(spSceneNodeAttribute_Visible), c.enabled);
        EXPECT_FLOAT_EQ(plaques.GetStartDistance(), c.start);
        EXPECT_EQ(plaques.GetPlaquardCount(), c.count);
        EXPECT_EQ(plaques.GetSunState().m_enabled, c.sun);
        EXPECT_EQ(manager.GetSunVisual()->HasAttribute(spSceneNodeAttribute_Visible), c.sun);
        // The next case loads the same dictionary again and has to start without this one.
        dkDictionaryManager::RemoveAllDictionaries();
    }
}

TEST_F(ovBasicEnvironmentalStateManagerTest, ApplySendsTheStateOnce)
{
    const struct
    {
        const char* name;
        bool database;
        const char* background;
        // The device records the colour as a signed decimal: 0xFFFF7F00 lies 0x8100 below 2^32,
        // which gives -33024.
        std::string sent;
    } cases[] = {
        // Alpha 1, red 1, green 0.5, blue 0: 0xFFFF7F00.
        {"half green", true, "\t\tNotDefault \"1 0.5 0 1\"\n", "SetRenderState 14 -33024"},
        // Past 1 and below 0 are held there, not wrapped: 0xFFFF0000.
        {"out of range", true, "\t\tNotDefault \"1.5 -0.5 0 2\"\n", "SetRenderState 14 -65536"},
        // No database: black, fog off, no sun.
        {"defaults", false, "", "SetRenderState 14 -16777216"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new manager for each case, since one that has already applied its state sends nothing
        // more.
        ovBasicEnvironmentalStateManager_PS2 manager;
        if (c.database)
        {
            ASSERT_TRUE(Gather(manager, {{"EnvironmentalState", c.background}, {"FogState", Fog(1, 10, 6)}}));
        }
        // Drops whatever was recorded before Apply, so the comparison below sees only its own
        // calls.
        m_device.Take();
        manager.Apply();
        // The whole list is compared, so an extra call or another order fails too. The option is
        // sent as 0 in all three cases, with fog enabled or not.
        EXPECT_EQ(m_device.Take(), (std::vector<std::string>{c.sent, "SetRenderOption 3 0"}));
        // Both cases with a database hold enabled fog and the one without has none, so the flag
        // doubles as the expected visibility.
        EXPECT_EQ(manager.GetPlaquardDepthFog()->HasAttribute(spSceneNodeAttribute_Visible), c.database);
        manager.Apply();
        EXPECT_TRUE(m_device.Take().empty());
        dkDictionaryManager::RemoveAllDictionaries();
    }
    // The last manager was destroyed with the loop body; the instance pointer must have been
    // cleared with it, or it would dangle.
    EXPECT_EQ(ovBasicEnvironmentalStateManager::GetInstance(), nullptr);
}
