// The Queen's creature shell: the start place and spawner link read from the placement (and the
// Mech's, read the same way), the boss health bar, her death with kill credit on a scripted body, a
// released body's last place, and the shell driving her real body.

#include "game/creatures/OV_CreatureQueen.h"

#include "tests/game/support/OV_HudGame.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_QueenBed.h"
#include "tests/game/support/OV_ScriptedBody.h"

#include "game/core/OV_Event.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/kinds/OV_CreatureMech.h"

#include "files/DK_DataTypes.h"
#include "files/DK_Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace queenCreatureTest
{

// Collects the data pointer of each event it is called for, read as a creature. The pointers are
// not owned; the tests only count them and compare addresses.
class KillCount : public ovEventHandler
{
public:
    void CallBack(const char*, void* data) override { m_victims.push_back(static_cast<ovCreatureBase*>(data)); }
    std::vector<ovCreatureBase*> m_victims;
};

// Bench for the shell over a scripted body. The log is declared ahead of the body, which takes its
// address, so it is built first and destroyed last. A queen local to a test goes before either of
// them.
class ovCreatureQueenTest : public ovTest::MetaGame
{
protected:
    void SetUp() override
    {
        ovTest::MetaGame::SetUp();
        // The event system must be up before the handler can be registered on the next line, and
        // TearDown shuts it down only after the head-up display is gone.
        ovEvent::Startup();
        ovEvent::WaitEvent(ovCreatureDB::c_eventName_CKBP.c_str(), &m_kills);
        m_body.m_position = mlVector3D(0.0f, 0.0f, 0.0f);
    }
    void TearDown() override
    {
        m_game.reset();
        ovEvent::Shutdown();
        ovTest::MetaGame::TearDown();
    }
    // Reads a running total, so a test takes it beforehand and compares the difference.
    static uint32_t Killed()
    {
        return ovMetaGameTransientData::GetStatisticsInstance(ovMetaGameStatisticsType_SubLevel, 0).GetEnemiesKilled();
    }
    // Matches whole log entries, not prefixes: "body SetActive 0" is not counted when asked for
    // "body SetActive".
    int Count(std::string_view entry) const
    {
        int count = 0;
        for (std::string_view seen : m_log)
            count += seen == entry ? 1 : 0;
        return count;
    }

    ovTest::EventLog m_log;
    ovTest::ScriptedBody m_body{&m_log};
    KillCount m_kills;
    std::unique_ptr<ovTest::HudGame> m_game;
};

// Element 6 of the start data, or -1 when absent, and the start place, for a boss class.
template <class Boss>
void CheckPlacement(const std::vector<dkObject*>& links, bool listField, int expected)
{
    dkObject placement;
    placement.SetId(30);
    placement.AddData(ovCreatureDB::c_positionName, mlVector3D(1.0f, 2.0f, 3.0f));
    placement.AddData(ovCreatureDB::c_orientationName, mlQuaternion(mlAxis_Z, 0.5f));
    // Without listField the placement has no links field at all, which is a different case from a
    // field holding no links.
    if (listField)
    {
        auto* field = new dkLinkArrayData;
        field->SetLabel(ovCreatureDB::c_spawnerLinksName);
        for (size_t i = 0; i < links.size(); ++i)
            field->InsertDataLinkN(static_cast<int>(i), links[i]);
        placement.AddField(field);
    }
    Boss boss(&placement);
    // A failure here returns from this helper only; the calling test goes on with its next boss
    // class.
    ASSERT_NE(boss.GetCreatureData(), nullptr);
    // The fallback passed in is -1, so a missing element reads as -1, the value expected for the
    // first two cases.
    EXPECT_EQ(boss.GetCreatureData()->GetInteger(ovInitialCreatureData::DataElementSpawnerLink, -1), expected);
    EXPECT_FLOAT_EQ(boss.GetPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(boss.GetOrientation().z, mlQuaternion(mlAxis_Z, 0.5f).z);
}

TEST_F(ovCreatureQueenTest, ThePlacementGivesTheStartPlaceAndTheFirstSpawnerLinkOnly)
{
    dkObject spawner;
    spawner.SetId(7);
    dkObject other;
    other.SetId(9);
    struct Case
    {
        const char* name;
        bool listField;
        std::vector<dkObject*> links;
        int element;
    };
    // In the last case the links carry the IDs 7 and 9 in that order; 7 is expected, so the second
    // link must not replace the first.
    const Case cases[] = {
        {"no spawner links", false, {}, -1},
        {"an empty list", true, {}, -1},
        {"two links", true, {&spawner, &other}, 7},
    };
    for (const Case& c : cases)
    {
        // Both boss classes fail on the same lines of the helper, so the trace names the case.
        SCOPED_TRACE(c.name);
        CheckPlacement<ovCreatureQueen>(c.links, c.listField, c.element);
        CheckPlacement<ovCreatureMech>(c.links, c.listField, c.element);
    }
}

TEST_F(ovCreatureQueenTest, TheBossBarShowsWheneverABodyIsAttachedAndReleaseKeepsTheBodysLastPlace)
{
    // Without a head-up display the bar is skipped.
    {
        // m_game is still null here. The body is handed back before this queen goes, leaving it
        // free for the next one.
        ovCreatureQueen queen(nullptr);
        queen.Initialise(&m_body);
        EXPECT_EQ(queen.ReleaseActor(), &m_body);
    }
    m_game = std::make_unique<ovTest::HudGame>();
    ovCreatureQueen queen(nullptr);
    EXPECT_EQ(queen.GetActorName(), "ovActorQueen");
    queen.Initialise(&m_body);
    EXPECT_EQ(m_game->Boss(), &queen);
    EXPECT_EQ(queen.GetActor(), &m_body);
    EXPECT_EQ(m_body.m_creature, &queen);
    EXPECT_FLOAT_EQ(queen.GetMaxHealth(), 9.0f);
    EXPECT_EQ(queen.GetTargetPositionCount(), 3);
    mlVector3D target;
    EXPECT_TRUE(queen.GetTargetPosition(2, target));
    EXPECT_FLOAT_EQ(target.x, 2.0f);
    EXPECT_TRUE(queen.ValidTarget());
    EXPECT_EQ(queen.GetCollisionNode(), nullptr);

    m_body.m_position = mlVector3D(5.0f, 6.0f, 7.0f);
    m_body.m_orientation = mlQuaternion(mlAxis_Z, 1.0f);
    // The earlier queen's release may already be in the log, so the count is taken just before
    // this one.
    const int uninitialised = Count("body Uninitialise");
    EXPECT_EQ(queen.ReleaseActor(), &m_body);
    EXPECT_EQ(Count("body Uninitialise"), uninitialised + 1);
    EXPECT_EQ(queen.GetActor(), nullptr);
    EXPECT_EQ(m_game->Boss(), nullptr);
    // Moving the body after its release shows that the queen answers from her own copy: x stays 5
    // although the body is now at 0.
    m_body.m_position = mlVector3D(0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(queen.GetPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(queen.GetPosition().z, 7.0f);
    EXPECT_FLOAT_EQ(queen.GetOrientation().z, mlQuaternion(mlAxis_Z, 1.0f).z);
    // With no body attached there is no target to give, whatever the index.
    EXPECT_FALSE(queen.GetTargetPosition(0, target));

    // SetActor puts the body at the kept place and shows the bar again.
    queen.SetActor(&m_body);
    EXPECT_EQ(m_game->Boss(), &queen);
    EXPECT_FLOAT_EQ(m_body.m_position.x, 5.0f);
    EXPECT_EQ(m_body.m_creature, &queen);
    EXPECT_TRUE(queen.IsPersistant());
    queen.ReleaseActor();
    queen.Initialise(&m_body);
    EXPECT_EQ(m_game->Boss(), &queen);
    // Going with a body still held, she gives it back without deleting it: the pool owns it.
    queen.ReleaseActor();
    {
        // The body is a member of the fixture, not a heap object, so a delete from the queen's
        // destructor would be invalid.
        ovCreatureQueen held(nullptr);
        held.Initialise(&m_body);
        // Cleared as the last act before the scope ends, so the single entry counted below comes
        // from the destructor alone.
        m_log.clear();
    }
    EXPECT_EQ(Count("body Uninitialise"), 1);
    EXPECT_EQ(m_body.m_creature, nullptr);
}

TEST_F(ovCreatureQueenTest, TheFirstUpdateAfterTheBodysDeathEndsHerWithKillCreditAndNoFurtherUpdates)
{
    ovCreatureQueen queen(nullptr);
    queen.Initialise(&m_body);
    queen.Update(0.1f);
    queen.Update(0.1f);
    // One body update for each shell update while the body lives.
    EXPECT_EQ(m_body.m_updates, 2);
    EXPECT_EQ(queen.GetStatus(), ovCreatureBase::StatusActive);
    const uint32_t killed = Killed();
    m_body.m_dead = true;
    queen.Update(0.1f);
    // Still 2: the death is noticed before the update is passed on, so a dead body is not stepped
    // again.
    EXPECT_EQ(m_body.m_updates, 2);
    EXPECT_EQ(queen.GetStatus(), ovCreatureBase::StatusInactive);
    EXPECT_EQ(Killed(), killed + 1);
    // Asserted rather than expected, because the next line indexes the first victim.
    ASSERT_EQ(m_kills.m_victims.size(), 1u);
    EXPECT_EQ(m_kills.m_victims[0], &queen);
    EXPECT_EQ(queen.GetActor(), nullptr);
    EXPECT_EQ(Count("body SetActive 0"), 1);
    EXPECT_EQ(Count("body Uninitialise"), 1);
    // She holds no body now; this update must neither reach the old one nor credit the kill twice.
    queen.Update(0.1f);
    EXPECT_EQ(m_body.m_updates, 2);
    EXPECT_EQ(Killed(), killed + 1);
}

// Her real body under the shell.
class ovCreatureQueenBodyTest : public ovTest::QueenBed
{
};

TEST_F(ovCreatureQueenBodyTest, TheShellDrivesHerBodyAndAnswersFromIt)
{
    m_model = std::make_unique<ovTest::QueenModel>();
    m_body = std::make_unique<ovActorQueen>();
    ovCreatureQueen queen(nullptr);
    queen.Initialise(m_body.get());
    EXPECT_EQ(m_body->GetCreature(), &queen);
    EXPECT_FLOAT_EQ(queen.GetMaxHealth(), ovActorQueen::c_maxHealth);
    EXPECT_FLOAT_EQ(queen.GetCurrentHealth(), m_body->GetHealth());
    EXPECT_FLOAT_EQ(queen.GetPosition().z, m_body->GetPosition().z);
    EXPECT_EQ(queen.GetNode(), m_body->GetNode());
    EXPECT_EQ(queen.GetTargetPositionCount(), 1);
    EXPECT_FLOAT_EQ(m_body->GetAttackTimer(), 3.0f);
    for (int i = 0; i < 30; ++i)
    {
        // The test advances the animation clips itself, ahead of each shell update.
        ovTest::QueenModel::StepClips(*m_body->GetActor(), c_step);
        queen.Update(c_step);
    }
    // Her stage machine ran under the shell's update.
    EXPECT_LT(m_body->GetAttackTimer(), 3.0f);
    // Zero health is enough for the real body to count as dead, and a single shell update then
    // ends her and lets the body go.
    m_body->SetHealth(0.0f);
    queen.Update(c_step);
    EXPECT_EQ(queen.GetStatus(), ovCreatureBase::StatusInactive);
    EXPECT_EQ(queen.GetActor(), nullptr);
}

} // namespace queenCreatureTest
