#include "game/creatures/OV_CreatureSystem.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_TestLevelFiles.h"

#include "game/core/OV_DifficultyData.h"
#include "game/creatures/OV_CommandNodeSystem.h"
#include "game/creatures/OV_CreatureAi2.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureFactory.h"
#include "game/enemies/OV_EnemyCreatures.h"
#include "game/incidentals/OV_PickupManager.h"

#include "files/DK_Dictionary.h"
#include "shell/SH_GameConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

class ovCreatureSystemTest : public hrTest::Folder
{
protected:
    void TearDown() override
    {
        if (ovCreatureSystem::IsUp())
            ovCreatureSystem::Shutdown();
        dkDictionaryManager::Shutdown();
        hrTest::Folder::TearDown();
    }
    void WriteLevel(const std::vector<ovTest::Placement>& placements,
                    const std::string& dictionary = ovTest::CreatureDictionaryText())
    {
        Write("host/creature.tmd", dictionary);
        Write("host/creature_Demo.tdb", ovTest::CreatureDatabaseText(placements));
    }
    static std::vector<const ovCreatureBase*> Active()
    {
        std::vector<const ovCreatureBase*> list;
        for (ovCreatureBase* c = ovCreatureSystem::GetFirstActiveCreature(); c != nullptr;
             c = c->GetNextActive())
            list.push_back(c);
        return list;
    }
    shGameConfig m_config;
};

TEST_F(ovCreatureSystemTest, BuildsGeneratesAndSpawnsThePlacedCreatures)
{
    WriteLevel({{1, "ovCreatureRiduri", true},
                {2, "", false},
                {3, "ovCreatureDogPoop", false},
                {4, "ovDifficultyChanger", true}});
    ovCreatureSystem::Startup("creature_Demo");
    // Markers are no creatures; the pick-up templates carry no "Generate" yet.
    ASSERT_EQ(ovCreatureSystem::GetTotalCreatures(), 3);
    EXPECT_TRUE(*ovCreatureSystem::GetCreature(0)->GetTypeInfo() == ovCreatureRiduri2::c_typeInfo);
    EXPECT_TRUE(*ovCreatureSystem::GetCreature(1)->GetTypeInfo() == ovCreatureDogPoop::c_typeInfo);
    EXPECT_TRUE(*ovCreatureSystem::GetCreature(2)->GetTypeInfo() == ovDifficultyChanger::c_typeInfo);
    EXPECT_EQ(ovCreatureSystem::FindCreature(3), ovCreatureSystem::GetCreature(1));
    EXPECT_EQ(ovCreatureSystem::FindCreature(2), nullptr);
    EXPECT_EQ(ovCreatureSystem::FindCreature(77), nullptr);
    EXPECT_EQ(ovCreatureSystem::GetCreature(1)->GetPosition().x, 3.0f);
    // The generated ones play, newest first; the other is built but waits.
    EXPECT_EQ(Active(), (std::vector<const ovCreatureBase*>{ovCreatureSystem::GetCreature(2),
                                                            ovCreatureSystem::GetCreature(0)}));
    EXPECT_EQ(ovCreatureSystem::GetTotalActive(), 2);
    EXPECT_EQ(ovCreatureSystem::GetCreature(0)->GetUID(), 0);
    EXPECT_EQ(ovCreatureSystem::GetCreature(2)->GetUID(), 1);
    EXPECT_EQ(ovCreatureSystem::GetCreature(1)->GetStatus(), ovCreatureBase::StatusInactive);
    // The pick-up pools hold no creatures while the templates generate none.
    EXPECT_EQ(ovCreatureSystem::GetFreeWeaponPickup(-1), nullptr);
    EXPECT_EQ(ovCreatureSystem::GetFreeHealthPickup(5), nullptr);
    // The neighbours started with the level; the placement data went after the build.
    EXPECT_TRUE(ovPickupManager::IsStarted());
    EXPECT_TRUE(ovCommandNodeSystem::IsUp());
    EXPECT_TRUE(ovDifficultyData::HasLists());
    EXPECT_EQ(dkDictionaryManager::GetDictionaryCount(), 0);

    ovCreatureSystem::Shutdown();
    EXPECT_FALSE(ovPickupManager::IsStarted());
    EXPECT_FALSE(ovCommandNodeSystem::IsUp());
    EXPECT_FALSE(ovDifficultyData::HasLists());
}

TEST_F(ovCreatureSystemTest, UpdateWalksTheActiveListAndDropsTheDead)
{
    WriteLevel(
        {{1, "ovCreatureZoror", true}, {2, "ovCreatureMulkoran", true}, {3, "ovCreatureShnoova", true}});
    ovCreatureSystem::Startup("creature_Demo");
    ovCreatureBase* middle = ovCreatureSystem::GetCreature(1);
    // Killing a creature takes it out of the list at once.
    middle->SetStatus(ovCreatureBase::StatusDying, true);
    middle->SetStatus(ovCreatureBase::StatusDead, true);
    EXPECT_EQ(middle->GetStatus(), ovCreatureBase::StatusInactive);
    EXPECT_EQ(middle->GetUID(), ovCreatureSystem::c_invalidUID);
    EXPECT_EQ(Active(), (std::vector<const ovCreatureBase*>{ovCreatureSystem::GetCreature(2),
                                                            ovCreatureSystem::GetCreature(0)}));
    ovCreatureSystem::Update(1.0f / 30.0f);
    ovCreatureSystem::Update(1.0f / 30.0f);
    EXPECT_EQ(ovCreatureSystem::GetFrameCount(), 2);
    // A spawn comes in at the head with a fresh number.
    EXPECT_EQ(ovCreatureSystem::SpawnCreature(middle, 0), middle);
    EXPECT_EQ(middle->GetUID(), 3);
    EXPECT_EQ(Active().front(), middle);
    EXPECT_EQ(ovCreatureSystem::GetTotalActive(), 3);
    // Updates off: the frame count still rises, nothing else runs.
    ovCreatureSystem::EnableUpdates(false);
    ovCreatureSystem::Update(1.0f / 30.0f);
    EXPECT_EQ(ovCreatureSystem::GetFrameCount(), 3);
    ovCreatureSystem::EnableUpdates(true);
}

TEST_F(ovCreatureSystemTest, BadPlacementDataIsFatal)
{
    const struct
    {
        std::vector<ovTest::Placement> placements;
        std::string dictionary;
        const char* message;
    } cases[] = {
        {{{1, "ovCreatureRiduri2", true}},
         ovTest::CreatureDictionaryText(),
         "Could not create creature\n\\(Marrow ID: 1\\) with ScriptClassName of \"ovCreatureRiduri2\""},
        {{{1, "ovTriggerCreatureSphere", true}},
         ovTest::CreatureDictionaryText(),
         "ScriptClassName of \"ovTriggerCreatureSphere\""},
        {{{1, "", false}},
         "3521\n~IncludedFiles\n{\n}\n~Dictionary\n{\n\t~Marker\n\t{\n\t\tPoint \"False\" \"Position\" 0 0 0 "
         "\"\"\n\t}\n\t~Creature\n\t{\n\t\t:Marker\n\t}\n}\n",
         "no pick-up template \"WeaponPickupImpl\" in the dictionaries"},
    };
    for (const auto& c : cases)
    {
        WriteLevel(c.placements, c.dictionary);
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                ovCreatureSystem::Startup("creature_Demo");
            },
            c.message);
    }
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovCreatureSystem::Startup("nothing_here");
        },
        "ovCreatureSystem:: Failed to open file\n  nothing_here\nin text or binary form.");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovCreatureSystem::Shutdown();
        },
        "ovCreatureSystem::Shutdown ovCreatureSystem isnt up.");
    WriteLevel({});
    ovCreatureSystem::Startup("creature_Demo");
    EXPECT_EQ(ovCreatureSystem::GetTotalCreatures(), 0);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovCreatureSystem::Startup("creature_Demo");
        },
        "ovCreatureSystem::Startup ovCreatureSystem is already up.");
}

TEST_F(ovCreatureSystemTest, FirstRegisteredNameNamesTheClass)
{
    WriteLevel({});
    ovCreatureSystem::Startup("creature_Demo");
    EXPECT_EQ(ovCreatureFactory::GetTypeFromCreatureName("ovCreatureRiduri"), &ovCreatureRiduri2::c_typeInfo);
    EXPECT_EQ(ovCreatureFactory::GetTypeFromCreatureName("ovCreatureRiduri2"), nullptr);
    ovCreatureSystem::Shutdown();
    EXPECT_EQ(ovCreatureFactory::s_pRegistry, nullptr);
    EXPECT_EQ(ovCreatureFactory::GetTypeFromCreatureName("ovCreatureRiduri"), nullptr);
}

TEST(ovSinLookupTableTest, EntriesFollowTheStepsFromMinusPi)
{
    ovSinLookupTable table;
    const struct
    {
        float angle;
        int entry;
    } cases[] = {{0.0f, 25}, {1.5707964f, 38}, {1.0f, 33}, {100.0f * 3.14159274f, 25}};
    for (const auto& c : cases)
        EXPECT_EQ(table.Sin(c.angle), table.GetEntry(c.entry)) << c.angle;
    EXPECT_EQ(table.Cos(0.0f), table.GetEntry(38));
    EXPECT_NEAR(table.GetEntry(38), -0.998f, 0.002f);
    EXPECT_EQ(table.Sin(1.0f, 2.0f), 2.0f * table.GetEntry(33));
}

} // namespace
