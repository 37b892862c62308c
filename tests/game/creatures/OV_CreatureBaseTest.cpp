/*
 * Exercises the creature base with a recording body and a recording creature that write their
 * calls into one shared log, so the order of calls across both can be compared as a list. The
 * first tests follow a body through Initialise, ReleaseActor and Reset, then the queries with and
 * without a body, then the collision bits of a step. The kill tests add the events and the score
 * data and send creatures from dying to dead, checking what is credited to the players, and how a
 * dead creature leaves its parent. Initialise comes before a death that is meant to count, since
 * it makes the creature alive, even when it is given no body.
 */
#include "game/creatures/OV_CreatureBase.h"

#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingBody.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "game/core/OV_Event.h"
#include "game/creatures/OV_CreatureDB.h"

#include "physics/PL_CollisionMaterial.h"

#include <gtest/gtest.h>

namespace
{

using ovTest::EventLog;
using ovTest::RecordingBody;
using ovTest::RecordingCreature;

class ovCreatureBaseTest : public ::testing::Test
{
protected:
    // As a member of the fixture the log outlives the bodies and creatures of a test, which hold
    // its address.
    EventLog m_log;
};

// The body is put at the start place for the creature, switched on, and taken out of play again.
TEST_F(ovCreatureBaseTest, TheBodyIsInitialisedSwitchedOnAndTakenOutOfPlay)
{
    RecordingBody actor(&m_log);
    RecordingCreature creature(&m_log);
    creature.Initialise(&actor);
    EXPECT_EQ(m_log, EventLog({"body Initialise", "body SetActive 1"}));
    EXPECT_EQ(actor.m_creature, &creature);

    m_log.clear();
    // ReleaseActor hands the body back to the caller still switched on: the log shows Uninitialise
    // alone. Reset, further down, switches it off first. The same body can be given to the
    // creature again after either.
    EXPECT_EQ(creature.ReleaseActor(), &actor);
    EXPECT_EQ(m_log, EventLog({"body Uninitialise"}));
    EXPECT_EQ(creature.GetActor(), nullptr);

    creature.Initialise(&actor);
    m_log.clear();
    creature.Reset();
    EXPECT_EQ(m_log, EventLog({"body SetActive 0", "body Uninitialise"}));
    EXPECT_EQ(creature.GetStatus(), ovCreatureBase::StatusInactive);
}

TEST_F(ovCreatureBaseTest, QueriesGoToTheBodyOrFallBack)
{
    RecordingBody actor(&m_log);
    RecordingCreature creature(&m_log);
    mlVector3D point(5.0f, 5.0f, 5.0f);
    // Without a body the queries answer with fixed values: a recognisable maximum health, a
    // current health of -1, no target positions and an identity orientation. A failed
    // GetTargetPosition leaves the caller's point as it was, here still 5.
    EXPECT_EQ(creature.GetMaxHealth(), 12345.678f);
    EXPECT_EQ(creature.GetCurrentHealth(), -1.0f);
    EXPECT_FALSE(creature.ValidTarget());
    EXPECT_EQ(creature.GetTargetPositionCount(), 0);
    EXPECT_FALSE(creature.GetTargetPosition(2, point));
    EXPECT_EQ(point.x, 5.0f);
    EXPECT_EQ(creature.GetNode(), nullptr);
    EXPECT_EQ(creature.GetOrientation().w, 1.0f);

    creature.Initialise(&actor);
    actor.m_position = mlVector3D(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(creature.GetPosition().y, 2.0f);
    EXPECT_EQ(creature.GetMaxHealth(), 9.0f);
    EXPECT_EQ(creature.GetCurrentHealth(), 7.0f);
    EXPECT_TRUE(creature.ValidTarget());
    EXPECT_EQ(creature.GetTargetPositionCount(), 3);
    EXPECT_TRUE(creature.GetTargetPosition(2, point));
    EXPECT_EQ(point.x, 2.0f);
}

// The step's collision bits gather the other parties' types and the surfaces' materials.
TEST_F(ovCreatureBaseTest, ContactsGatherCollisionBitsUntilPostUpdate)
{
    RecordingCreature creature(&m_log);
    plxCollisionNode::ObjectCollisionData object{};
    // The two bits end up side by side: 0x8 from the object and 0x01000000 from the wall's
    // material make 0x01000008. A query is true when its mask shares any bit with them, so
    // 0x05101800 matches through 0x01000000 and 0x2 does not.
    object.m_otherType = 0x8;
    creature.HandleObjectCollision(&object);
    plCollisionMaterial material;
    material.m_type = 0x01000000;
    // Value initialisation leaves the material null, which the handler has to tolerate. The
    // creature's own hook is still called, as the two "creature world" entries show.
    plxCollisionNode::WorldCollisionData world{};
    creature.HandleWorldCollision(&world); // no material: no bits
    world.m_material = &material;
    creature.HandleWorldCollision(&world);
    EXPECT_EQ(m_log, EventLog({"creature object", "creature world", "creature world"}));
    EXPECT_TRUE(creature.DidICollidedWithThisLastFrame(0x8));
    EXPECT_TRUE(creature.DidICollidedWithThisLastFrame(0x05101800));
    EXPECT_FALSE(creature.DidICollidedWithThisLastFrame(0x2));
    EXPECT_EQ(creature.GetCollisionBits(), 0x01000008u);
    // PostUpdate ends the step and clears the bits. A mask of -1 has every bit set, so a false
    // answer means nothing is left.
    creature.PostUpdate();
    EXPECT_FALSE(creature.DidICollidedWithThisLastFrame(-1));
}

// Collects the creature sent with each event. The creatures are locals of the test and die before
// the count is checked, so the pointers serve for counting and are not followed.
class KillCount : public ovEventHandler
{
public:
    void CallBack(const char*, void* data) override { m_victims.push_back(static_cast<ovCreatureBase*>(data)); }
    std::vector<ovCreatureBase*> m_victims;
};

// Events come up after the game data and go down before them. The handler is a member, so it still
// exists when Shutdown ends its wait.
class ovCreatureBaseKillTest : public ovTest::MetaGame
{
protected:
    void SetUp() override
    {
        ovTest::MetaGame::SetUp();
        ovEvent::Startup();
        ovEvent::WaitEvent(ovCreatureDB::c_eventName_CKBP.c_str(), &m_kills);
    }
    void TearDown() override
    {
        ovEvent::Shutdown();
        ovTest::MetaGame::TearDown();
    }
    static uint32_t Killed(int player)
    {
        // Reads the kills of the current sub-level, counted for one player.
        return ovMetaGameTransientData::GetStatisticsInstance(ovMetaGameStatisticsType_SubLevel, player)
            .GetEnemiesKilled();
    }

    shGameConfig m_config;
    EventLog m_log;
    KillCount m_kills;
};

// Dying then dead, both by the player: one kill and one score award per player, "CKBP" once per
// player while the creature has a body. Without score data a kill is worth 10.
TEST_F(ovCreatureBaseKillTest, AKillIsCreditedOncePerPlayer)
{
    for (bool multiplayer : {false, true})
    {
        // The mode is set before the transient data are restarted, so they start under it and both
        // players begin with equal counts. That is why player 0's count can serve as the starting
        // point for both below.
        m_config.m_multiplayer = multiplayer;
        ovMetaGameTransientData::Shutdown();
        ovMetaGameTransientData::Startup();
        m_kills.m_victims.clear();
        const int players = multiplayer ? 2 : 1;
        for (bool body : {true, false})
        {
            RecordingBody actor(&m_log);
            RecordingCreature creature(&m_log);
            creature.Initialise(body ? &actor : nullptr);
            const uint64_t score = ovMetaGameTransientData::GetScore(0);
            const uint32_t killed = Killed(0);
            // Both steps name the player as the killer, but the credit is given once: the kills go
            // up by 1 and the score by 10, not by 2 and 20. Dead also releases the body and leaves
            // the creature inactive.
            creature.SetStatus(ovCreatureBase::StatusDying, true);
            EXPECT_EQ(creature.GetStatus(), ovCreatureBase::StatusDying);
            creature.SetStatus(ovCreatureBase::StatusDead, true);
            EXPECT_EQ(creature.GetStatus(), ovCreatureBase::StatusInactive);
            EXPECT_EQ(creature.GetActor(), nullptr);
            for (int p = 0; p < players; ++p)
                EXPECT_EQ(Killed(p), killed + 1u) << multiplayer << body;
            EXPECT_EQ(ovMetaGameTransientData::GetScore(0), score + 10u);
        }
        // The pass without a body adds a kill but no event, so the list holds one entry in single
        // player and two with two players.
        EXPECT_EQ(m_kills.m_victims.size(), static_cast<size_t>(players)) << multiplayer;
    }
}

// Dead leaves the creature out of its parent's children; the tree's edge cases.
TEST_F(ovCreatureBaseKillTest, DeathLeavesTheParentAndChildrenListAsAsked)
{
    // Declared first, the parent is destroyed last, after its children.
    RecordingCreature parent(&m_log);
    RecordingCreature first(&m_log);
    RecordingCreature second(&m_log);
    RecordingCreature third(&m_log);
    // The last-child index on an empty parent makes the first child.
    second.SetParent(&parent, ovCreatureBase::c_lastChild);
    EXPECT_EQ(parent.GetChild(0), &second);
    // Inserting at 0 pushes the second creature to index 1, and 2 is then the end of the list:
    // first, second, third. Reading is uneven at the edges: a negative index gives the first
    // child, one past the end gives null.
    first.SetParent(&parent, 0);
    third.SetParent(&parent, 2);
    EXPECT_EQ(parent.GetChildCount(), 3);
    EXPECT_EQ(parent.GetChild(1), &second);
    EXPECT_EQ(parent.GetChild(-4), &first);
    EXPECT_EQ(parent.GetChild(3), nullptr);

    // Initialise makes it alive, so Dead takes full effect: it leaves the parent and the third
    // child moves up to index 1. With no player as killer and no body, no kill event is sent.
    second.Initialise(nullptr);
    second.SetStatus(ovCreatureBase::StatusDead, false);
    EXPECT_EQ(second.GetParent(), nullptr);
    EXPECT_EQ(parent.GetChildCount(), 2);
    EXPECT_EQ(parent.GetChild(1), &third);
    EXPECT_EQ(m_kills.m_victims.size(), 0u);
    // Dead given to a creature that is not alive is only stored.
    first.SetStatus(ovCreatureBase::StatusDead, true);
    EXPECT_EQ(first.GetStatus(), ovCreatureBase::StatusDead);
    EXPECT_EQ(first.GetParent(), &parent);
    parent.RemoveChild(&second); // not a child: nothing
    EXPECT_EQ(parent.GetChildCount(), 2);
    // Without a player the distance to it is far.
    EXPECT_EQ(first.GetDistanceToPlayerSquared(), 1.0e6f);
    EXPECT_EQ(first.GetMaxVelocity(), 0.0f);
    EXPECT_EQ(&first.GetMatrix(), &mlMatrix3x4Identity);
}

} // namespace
