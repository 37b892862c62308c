#include "game/creatures/OV_CreatureBase.h"

#include "tests/game/support/OV_RecordingBody.h"
#include "tests/game/support/OV_RecordingCreature.h"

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
    object.m_otherType = 0x8;
    creature.HandleObjectCollision(&object);
    plCollisionMaterial material;
    material.m_type = 0x01000000;
    plxCollisionNode::WorldCollisionData world{};
    creature.HandleWorldCollision(&world); // no material: no bits
    world.m_material = &material;
    creature.HandleWorldCollision(&world);
    EXPECT_EQ(m_log, EventLog({"creature object", "creature world", "creature world"}));
    EXPECT_TRUE(creature.DidICollidedWithThisLastFrame(0x8));
    EXPECT_TRUE(creature.DidICollidedWithThisLastFrame(0x05101800));
    EXPECT_FALSE(creature.DidICollidedWithThisLastFrame(0x2));
    EXPECT_EQ(creature.GetCollisionBits(), 0x01000008u);
    creature.PostUpdate();
    EXPECT_FALSE(creature.DidICollidedWithThisLastFrame(-1));
}

} // namespace
