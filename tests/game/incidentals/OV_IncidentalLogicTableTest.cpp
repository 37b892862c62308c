// The whole logic table once every row is built: each row's logic found under its name at its place
// in its kind's list, the indices level data relies on, the names two kinds share held by distinct
// objects, no combustion logic, and the spin logics' counters from three successive draws.

#include "game/incidentals/OV_IncidentalMechanicalLogics.h"
#include "game/incidentals/OV_IncidentalSceneInGame.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Event.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>

namespace incidentalLogicTableTest
{

using Row = ovIncidentalLogicRegistration;

// Builds the in-game scene from a known seed, so a test can check both the finished logic lists
// and the random draws made while they were built. Logic and Find map a table row's kind to the
// matching list, which lets the tests walk the table without caring about the concrete logic
// types.
class ovIncidentalLogicTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ovEvent::Startup();
        ovCollisionManager::Startup();
        // Must come before the scene is made, because the spin logics take their starting counters
        // from this generator while the scene is being set up.
        m_random.Seed(c_seed);
        m_scene = std::make_unique<ovIncidentalSceneInGame>();
        m_scene->Startup();
    }
    void TearDown() override
    {
        m_scene->Shutdown();
        m_scene.reset();
        ovCollisionManager::Shutdown();
        ovEvent::Shutdown();
    }

    // The logic of the kind at the index, as its base.
    const ovIncidentalLogic* Logic(Row::Kind kind, int index) const
    {
        const ovIncidentalLogicSet& logics = m_scene->LogicSet();
        switch (kind)
        {
        case Row::Kind_Cull:
            return logics.CullLogic(index);
        case Row::Kind_Update:
            return logics.UpdateLogic(index);
        case Row::Kind_Collision:
            return logics.CollisionLogic(index);
        case Row::Kind_MessageHandler:
            return logics.MessageHandlerLogic(index);
        }
        // Reached only for a value outside the four kinds. The switch has no default, so compilers
        // can warn when a new kind is not handled.
        return nullptr;
    }
    // Returns the index the set answers for the name, which may name no logic. Callers pass it on
    // to Logic to find out.
    int Find(Row::Kind kind, const char* name) const
    {
        // Taken as non-const because a lookup can add a placeholder in sets that make them.
        ovIncidentalLogicSet& logics = m_scene->LogicSet();
        switch (kind)
        {
        case Row::Kind_Cull:
            return logics.FindCuller(name);
        case Row::Kind_Update:
            return logics.FindUpdater(name);
        case Row::Kind_Collision:
            // Collision and message handler logics are looked up through their event kind, the two
            // others through their own functions.
            return logics.FindReactor(ovIncidentalEvent_Collision, name);
        case Row::Kind_MessageHandler:
            return logics.FindReactor(ovIncidentalEvent_MessageHandler, name);
        }
        return -1;
    }

    static constexpr uint32_t c_seed = 4321;
    shRandom m_random;
    std::unique_ptr<ovIncidentalSceneInGame> m_scene;
};

} // namespace incidentalLogicTableTest

using namespace incidentalLogicTableTest;

TEST_F(ovIncidentalLogicTableTest, EveryRowIsBuiltAndFoundAtItsPlaceInItsKind)
{
    // One running count per kind, indexed by the kind's value.
    int next[4] = {};
    for (const Row& row : ovIncidentalSceneInGame::c_logicTable)
    {
        SCOPED_TRACE(row.m_name);
        ASSERT_NE(row.m_make, nullptr);
        // A row's place is the number of earlier rows of its own kind. The third update row must
        // be at 2, however many collision rows stand between.
        const int expected = next[row.m_kind]++;
        EXPECT_EQ(Find(row.m_kind, row.m_name), expected);
        const ovIncidentalLogic* logic = Logic(row.m_kind, expected);
        ASSERT_NE(logic, nullptr);
        // Compares with case, which the lookup above ignores, so a logic that spells its own name
        // differently from its row is caught here.
        EXPECT_STREQ(logic->GetName().c_str(), row.m_name);
    }
    // The totals add up to 51 rows. A row added to or taken from the table has to be reflected
    // here.
    EXPECT_EQ(next[Row::Kind_Cull], 2);
    EXPECT_EQ(next[Row::Kind_Collision], 29);
    EXPECT_EQ(next[Row::Kind_Update], 19);
    EXPECT_EQ(next[Row::Kind_MessageHandler], 1);
    // Nothing beyond the table's rows.
    EXPECT_EQ(Logic(Row::Kind_Collision, 29), nullptr);
    EXPECT_EQ(Logic(Row::Kind_Update, 19), nullptr);
    EXPECT_EQ(Logic(Row::Kind_MessageHandler, 1), nullptr);
}

TEST_F(ovIncidentalLogicTableTest, TheIndicesLevelDataReliesOn)
{
    struct Case
    {
        Row::Kind kind;
        const char* name;
        int index;
    };
    // The numbers are written out on purpose: swapping two rows of one kind would still pass the
    // test above, but it would change what a stored index refers to.
    for (const Case& c : {Case{Row::Kind_Update, "Spin30RPM", 8}, Case{Row::Kind_Collision, "Box", 13},
                          Case{Row::Kind_Cull, "DynamicLighting", 1},
                          Case{Row::Kind_MessageHandler, "GlassDestruction", 0},
                          Case{Row::Kind_Collision, "SparksSkeeter", 11}, Case{Row::Kind_Collision, "dustbinhit", 26}})
        EXPECT_EQ(Find(c.kind, c.name), c.index) << c.name;
    // "SkeeterSparks" is the class, not a name level data may use.
    EXPECT_EQ(Logic(Row::Kind_Collision, Find(Row::Kind_Collision, "SkeeterSparks")), nullptr);
    // No combustion logic is registered.
    ovIncidentalLogicSet& logics = m_scene->LogicSet();
    // Whatever index the lookup answers for the missing name, there must be no logic behind it.
    for (const Row& row : ovIncidentalSceneInGame::c_logicTable)
        EXPECT_EQ(logics.CombustionLogic(logics.FindReactor(ovIncidentalEvent_Combustion, row.m_name)), nullptr)
            << row.m_name;
}

TEST_F(ovIncidentalLogicTableTest, NamesTwoKindsShareAreDistinctObjects)
{
    for (const char* name : {"Gib", "Skeeter", "ChairSpin", "LampSwing", "FileCabDrawer", "CrumbleGib", "BuildingRubble"})
    {
        // Both lookups may well give the same index, since each kind has its own list. Therefore
        // the objects are compared, not the indices.
        const ovIncidentalLogic* collision = Logic(Row::Kind_Collision, Find(Row::Kind_Collision, name));
        const ovIncidentalLogic* update = Logic(Row::Kind_Update, Find(Row::Kind_Update, name));
        ASSERT_NE(collision, nullptr) << name;
        ASSERT_NE(update, nullptr) << name;
        EXPECT_NE(collision, update) << name;
        EXPECT_STREQ(collision->GetName().c_str(), update->GetName().c_str());
    }
}

TEST_F(ovIncidentalLogicTableTest, TheSpinCountersComeFromThreeSuccessiveDraws)
{
    // The scene in the fixture drew from the seed: the counters are the first three draws' (x * 901) >> 16.
    shRandomGenerator replay(c_seed);
    // The names stand in the order in which the logics are built. Swapping them would pair each
    // counter with another logic's draw.
    for (const char* name : {"Spin60RPM", "Spin30RPM", "Spin20RPM"})
    {
        // The cast is unchecked and relies on these three names belonging to spin logics.
        const auto* spin = static_cast<const ovIncidentalUpdateLogic_Spin*>(Logic(Row::Kind_Update, Find(Row::Kind_Update, name)));
        ASSERT_NE(spin, nullptr) << name;
        // Scales a 16-bit draw to 0 to 900: 32768 gives 450 and the largest, 65535, gives 900.
        const int32_t expected = static_cast<int32_t>((replay.Get() * 901u) >> 16);
        EXPECT_EQ(spin->GetNormaliseCounter(), expected) << name;
        EXPECT_GE(spin->GetNormaliseCounter(), 0);
        EXPECT_LE(spin->GetNormaliseCounter(), 900);
    }
    // 30 turns a minute is half a turn a second, which is π radians. Index 8 is the one pinned for
    // Spin30RPM above.
    EXPECT_FLOAT_EQ(static_cast<const ovIncidentalUpdateLogic_Spin*>(Logic(Row::Kind_Update, 8))->GetAngularSpeed(),
                    3.1415927f);
}
