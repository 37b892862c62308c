// The Queen's summoning with her spawner in a test-written level run by the creature system: two
// linked creatures brought in either side of the player while the spawner has room, none when it has
// none, and the wait until no child of it lives.

#include "tests/game/support/OV_PlacedLevel.h"
#include "tests/game/support/OV_QueenBed.h"

#include "game/creatures/OV_CreatureSpawner.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "files/DK_Dictionary.h"

#include <gtest/gtest.h>

namespace queenSummonTest
{

using Q = ovActorQueen;

class ovActorQueenSummonTest : public ovTest::QueenBed
{
protected:
    void SetUp() override
    {
        QueenBed::SetUp();
        ovTransientOptions::SetGameContext(ovGameContext_InGame);
        ovMetaGameTransientData::Startup();
        ovMetaGameTransientData::SetSubLevel(7);
        ovMetaGameTransientData::SetCharacter(0, static_cast<ovMetaGameCharacter>(0));
        // A spawner of ID 1 that spawns only when told, over three linked creatures without bodies.
        const std::vector<ovTest::PlacementType> types = ovTest::LogicPlacementTypes();
        Write("host/creature.tmd", ovTest::TypedDictionaryText(types));
        Write("host/creature_Demo.tdb",
              ovTest::TypedDatabaseText(types, {{1,
                                                 "CreatureSpawner",
                                                 "ovCreatureSpawner",
                                                 true,
                                                 {{"SpawnList", "\"sss\""},
                                                  {"CreaturesToSpawn", "3 2 3 4"},
                                                  {"ExplicitSpawningControl", "true"}}},
                                                {2, "TestCreature", "ovTestCreature", false, {}},
                                                {3, "TestCreature", "ovTestCreature", false, {}},
                                                {4, "TestCreature", "ovTestCreature", false, {}}}));
        ovCreatureSystem::Startup("creature_Demo");
        m_data.SetInteger(ovInitialCreatureData::DataElementSpawnerLink, 1);
        m_creature.SetCreatureData(&m_data);
    }
    void TearDown() override
    {
        m_body.reset();
        if (ovCreatureSystem::IsUp())
            ovCreatureSystem::Shutdown();
        dkDictionaryManager::Shutdown();
        ovMetaGameTransientData::Shutdown();
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        ovTransientOptions::SetGameContext(ovGameContext_None);
        QueenBed::TearDown();
    }
    static ovCreatureBase* Find(int id) { return ovCreatureSystem::FindCreature(id); }

    ovTest::PlacedTestCreatureMachine m_testMachine;
    ovInitialCreatureData m_data;
};

TEST_F(ovActorQueenSummonTest, SheCallsUpTwoCreaturesWhileHerSpawnerHasRoomAndWaitsUntilNoneLives)
{
    const struct
    {
        int before; // children spawned before the summoning
        int after;
    } cases[] = {{0, 2}, {2, 3}, {3, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.before);
        PlayerAt(0.0f);
        Q& body = InPlay();
        ovCreatureSpawner* spawner = body.GetSpawner();
        ASSERT_NE(spawner, nullptr);
        ASSERT_EQ(spawner, Find(1));
        for (int i = 0; i < c.before; ++i)
            spawner->ForceSpawn(0);
        ASSERT_EQ(spawner->GetActiveCount(), c.before);
        body.SetStage(&Q::StageGetHim);
        while (body.GetAttackStep() < 2)
            Step();
        EXPECT_EQ(spawner->GetActiveCount(), c.after);
        // She waits lowered while a child lives.
        for (int i = 0; i < 200; ++i)
            Step();
        EXPECT_EQ(body.GetStage(), &Q::StageGetHim);
        EXPECT_EQ(body.GetAttackStep(), 3);
        // Lowered she turns after the player once, not again while the turn runs.
        PlayerAt(30.0f);
        Step();
        EXPECT_EQ(body.GetMode(), &Q::LowTurnCCWMode);
        for (int i = 0; i < 100 && body.GetMode() != nullptr; ++i)
            Step();
        EXPECT_FLOAT_EQ(body.GetYaw(), 0.25f * c_mlPi);
        for (int id = 2; id <= 4; ++id)
        {
            if (!Find(id)->IsAlive())
                continue;
            EXPECT_EQ(body.GetAttackStep(), 3);
            Find(id)->SetStatus(ovCreatureBase::StatusDead, false);
            Step();
        }
        EXPECT_EQ(spawner->GetActiveCount(), 0);
        EXPECT_EQ(body.GetAttackStep(), 4);
        for (int i = 0; i < 100 && body.GetStage() == &Q::StageGetHim; ++i)
            Step();
        EXPECT_EQ(body.GetStage(), &Q::StageOne);
    }
}

} // namespace queenSummonTest
