// The Zudured creature and its kin on a scripted body in a sub-level of the creature system: the
// bodies they borrow, the twenty modes the getters hand out, which of them a reset of all modes and
// the start of play reset, and the modes the action options select.

#include "game/enemies/OV_CreatureZudured.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_ScriptedBody.h"

#include "game/enemies/OV_EnemyCreatures.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace zuduredCreatureTest
{

// Each test gets a running sub-level and one ovCreatureZudured built from a placement in it. The
// scripted body stays apart until a test passes it to Initialise, so modes and action options are
// checked on a creature without a body, while the reset test attaches one first.
class ovCreatureZuduredTest : public ovTest::CommandNodeLevel
{
protected:
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
        m_zudured = std::make_unique<ovCreatureZudured>(&Placement(50));
    }
    void TearDown() override
    {
        // The creature goes first, while the level that supplied its placement is still up.
        m_zudured.reset();
        ovTest::CommandNodeLevel::TearDown();
    }

    // Declared ahead of the body that is handed its address, so the log is destroyed after it.
    ovTest::EventLog m_log;
    ovTest::ScriptedBody m_body{&m_log};
    std::unique_ptr<ovCreatureZudured> m_zudured;
};

TEST_F(ovCreatureZuduredTest, ItOwnsTwentyDistinctModesAndTheKinBorrowTheirOwnBodies)
{
    ovCreatureZudured& zudured = *m_zudured;
    EXPECT_EQ(zudured.GetActorName(), "ovActorZudured");
    EXPECT_EQ(zudured.GetModeCount(), 20);
    ovAiMode* modes[] = {
        zudured.GetModeAlert(),         zudured.GetModeInitialAttack(),        zudured.GetModeCommandNodeFollow(),
        zudured.GetModeGotoNextNode(),  zudured.GetModeInitialPatrol(),        zudured.GetModeTriggerCallback(),
        zudured.GetModeTriggerCallbackNoActorReset(), zudured.GetModeActivationSquatStart(),
        zudured.GetModeAmbushAttack(),  zudured.GetModeDie(),                  zudured.GetModeIdle(),
        zudured.GetModeShootAtPlayer(), zudured.GetModeSquatAttack(),          zudured.GetModeShootStraight(),
        zudured.GetModeActorAttack(),   zudured.GetModeAmbushJump(),           zudured.GetModeSquat(),
        zudured.GetModeStandup(),       zudured.GetModeWait(),                 zudured.GetModeReload()};
    // The set drops repeated pointers, so a size of 20 means that no two getters share a mode.
    // Together with the mode count of 20, the list covers all the modes the creature counts.
    std::set<ovAiMode*> distinct;
    for (ovAiMode* mode : modes)
    {
        // A null has to end the test here, since the next line reads the owner through the
        // pointer.
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->GetOwner(), &zudured);
        distinct.insert(mode);
    }
    EXPECT_EQ(distinct.size(), 20u);
    // The getter for a mode this creature does not have gives null, so a caller has to test the
    // result before using it.
    EXPECT_EQ(zudured.GetModeCharge(), nullptr);
    EXPECT_EQ(zudured.GetModeShootGridWise(), nullptr);
    EXPECT_TRUE(zudured.UseLOSActivation());

    // The kin are queried straight after construction, so name, type and mode count may not depend
    // on Initialise.
    const ovCreatureCornFace cornFace(&Placement(51));
    const ovCreatureDogPoop dogPoop(&Placement(52));
    EXPECT_EQ(cornFace.GetActorName(), "ovActorCornFace");
    EXPECT_EQ(dogPoop.GetActorName(), "ovActorDogPoop");
    EXPECT_EQ(*cornFace.GetTypeInfo(), ovCreatureCornFace::c_typeInfo);
    EXPECT_EQ(*dogPoop.GetTypeInfo(), ovCreatureDogPoop::c_typeInfo);
    EXPECT_EQ(cornFace.GetModeCount(), 20);
}

TEST_F(ovCreatureZuduredTest, ItsActionOptionsSelectItsModes)
{
    ovCreatureZudured& zudured = *m_zudured;
    EXPECT_EQ(zudured.GetModeActionOption(0), zudured.GetModeShootAtPlayer());
    EXPECT_EQ(zudured.GetModeActionOption(9), zudured.GetModeAmbushAttack());
    // The mapping is not one to one: options 9 and 10 lead to the same mode object.
    EXPECT_EQ(zudured.GetModeActionOption(10), zudured.GetModeAmbushAttack());
    EXPECT_NE(zudured.GetModeActionOption(14), nullptr);
}

TEST_F(ovCreatureZuduredTest, ResettingAllModesLeavesBothTriggerCallbacksAndTheActorAttack)
{
    ovCreatureZudured& zudured = *m_zudured;
    zudured.Initialise(&m_body);
    // The downcast is unchecked, so the getter has to hand out an ovTriggerCallback. The reference
    // is read again after Reset and Initialise, so the mode object has to survive both.
    auto& trigger = static_cast<ovTriggerCallback&>(*zudured.GetModeTriggerCallback());
    trigger.Call(nullptr);
    zudured.GetModeActorAttack()->Call(nullptr, 3, false);
    zudured.GetModeWait()->Call(nullptr, 2.0f);
    zudured.GetModeAmbushJump()->Call(nullptr, false);
    // These four checks prove that the calls moved the modes off their reset values. Without them
    // the expectations below could hold although nothing had been reset.
    ASSERT_NE(trigger.GetState(), 5);
    ASSERT_EQ(zudured.GetModeActorAttack()->GetAttacksLeft(), 3);
    ASSERT_GT(zudured.GetModeWait()->GetTimeLeft(), 0.0f);
    ASSERT_FALSE(zudured.GetModeAmbushJump()->GetDirection());

    zudured.ResetAllModes();
    // A reset wait reads -1.0, not 0, in place of the 2.0 it was called with.
    EXPECT_EQ(zudured.GetModeWait()->GetTimeLeft(), -1.0f);
    EXPECT_TRUE(zudured.GetModeAmbushJump()->GetDirection());
    EXPECT_NE(trigger.GetState(), 5);
    EXPECT_EQ(zudured.GetModeActorAttack()->GetAttacksLeft(), 3);

    // Back in play from the pool: the trigger callbacks too, the actor attack still not.
    zudured.Reset();
    zudured.Initialise(&m_body);
    EXPECT_EQ(trigger.GetState(), 5);
    // The three attacks outlast both kinds of reset, so code that reuses a creature cannot take
    // this count as cleared.
    EXPECT_EQ(zudured.GetModeActorAttack()->GetAttacksLeft(), 3);
}

} // namespace zuduredCreatureTest
