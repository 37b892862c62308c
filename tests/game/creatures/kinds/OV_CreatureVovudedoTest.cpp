// The Vovudedo: counted as spawned in every player's sub-level statistics when it is built, never on
// the radar, and a kind without attack or alert.

#include "game/creatures/kinds/OV_CreatureVovudedo.h"

#include "tests/game/support/OV_CommandNodeLevel.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureFactory.h"

#include <gtest/gtest.h>

#include <memory>

namespace vovudedoTest
{

// No body is needed here: the counting happens in the constructor, so building a Vovudedo on a
// placement is the whole action under test.
class ovCreatureVovudedoTest : public ovTest::CommandNodeLevel
{
protected:
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
    }
    // Reads the count of one player's record, by default the sub-level one. The meta-game must be
    // running and have a record for that player.
    static uint32_t Spawned(ovMetaGamePlayer player,
                            ovMetaGameStatisticsType type = ovMetaGameStatisticsType_SubLevel)
    {
        return ovMetaGameTransientData::GetStatisticsInstance(type, player).GetVovudedoSpawned();
    }
};

TEST_F(ovCreatureVovudedoTest, WithTwoPlayersEachPlacedVovudedoCountsOneSpawnInBothSubLevelRecords)
{
    m_config.m_multiplayer = true;
    // The number of player records is settled at startup, so the meta-game is restarted for the
    // second player to get one.
    ovMetaGameTransientData::Shutdown();
    ovMetaGameTransientData::Startup();
    ASSERT_EQ(ovMetaGameTransientData::GetPlayerRecordCount(), 2);
    // Starting player 1 at 5 shows that spawns are added to what is there: two Vovudedos give 5 +
    // 2 = 7, and 0 + 2 = 2 for player 0.
    ovMetaGameTransientData::GetStatisticsInstance(ovMetaGameStatisticsType_SubLevel, 1)
        .SetVovudedoSpawned(5);
    {
        ovCreatureVovudedo first(&Placement(70));
        ovCreatureVovudedo second(&Placement(71));
        EXPECT_EQ(Spawned(0), 2u);
        EXPECT_EQ(Spawned(1), 7u);
    }
    // Taking them down counts nothing back; the level records are not touched.
    EXPECT_EQ(Spawned(0), 2u);
    EXPECT_EQ(Spawned(0, ovMetaGameStatisticsType_Level), 0u);
    EXPECT_EQ(Spawned(1, ovMetaGameStatisticsType_Level), 0u);
}

TEST_F(ovCreatureVovudedoTest, ARecordMissingForAConfiguredPlayerIsNotCounted)
{
    // Started for one player; the configuration names two afterwards.
    ASSERT_EQ(ovMetaGameTransientData::GetPlayerRecordCount(), 1);
    // The constructor now meets a second player who has no record and must pass over that player
    // while still counting for player 0.
    m_config.m_multiplayer = true;
    ovCreatureVovudedo vovudedo(&Placement(72));
    EXPECT_EQ(Spawned(0), 1u);
    // Without the meta-game nothing is counted.
    ovMetaGameTransientData::Shutdown();
    // With the records gone there is no count left to read; the point is that construction still
    // completes.
    ovCreatureVovudedo unseen(&Placement(73));
    EXPECT_FALSE(unseen.AppearsOnRadar());
}

TEST_F(ovCreatureVovudedoTest, ItIsOffTheRadarWithoutAlertOrChargeAndBuiltUnderItsScriptName)
{
    const ovObjectFactory<ovCreatureBase>* factory = ovCreatureFactory::Find("ovCreatureVovudedo");
    ASSERT_NE(factory, nullptr);
    std::unique_ptr<ovCreatureBase> made(factory->MakeObject());
    // The cast below is unchecked, so a wrong type has to end the test here.
    ASSERT_EQ(*made->GetTypeInfo(), ovCreatureVovudedo::c_typeInfo);
    auto& vovudedo = static_cast<ovCreatureVovudedo&>(*made);
    EXPECT_FALSE(vovudedo.AppearsOnRadar());
    EXPECT_EQ(vovudedo.GetActorName(), kswString("ovActorVovudedo"));
    EXPECT_EQ(vovudedo.GetModeAlert(), nullptr);
    EXPECT_EQ(vovudedo.GetModeCharge(), nullptr);
    EXPECT_EQ(vovudedo.GetModeActionOption(12), vovudedo.GetModeIdle());
    // Rules out that the comparison above held only because both modes were null.
    EXPECT_NE(vovudedo.GetModeIdle(), nullptr);
    EXPECT_EQ(vovudedo.GetModeCount(), 8);
    EXPECT_EQ(vovudedo.GetModeWait()->GetOwner(), &vovudedo);
}

} // namespace vovudedoTest
