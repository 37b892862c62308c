// The Drepp creature on a scripted body in a sub-level of the creature system: its body's name, the
// modes its getters hand out, which of them a reset of all modes and the start of play reset, and the
// modes its action options select.

#include "game/enemies/OV_CreatureDrepp.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_ScriptedBody.h"

#include "game/enemies/OV_EnemyCreatures.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace dreppCreatureTest
{

// The fixture builds the creature from a placement in a started level but does not initialise it,
// so a test that needs it on its body calls Initialise with m_body itself.
class ovCreatureDreppTest : public ovTest::CommandNodeLevel
{
protected:
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
        m_drepp = std::make_unique<ovCreatureDrepp>(&Placement(50));
    }
    void TearDown() override
    {
        // The creature is destroyed while the level it was built in still stands; the base class
        // then takes the level down.
        m_drepp.reset();
        ovTest::CommandNodeLevel::TearDown();
    }

    // Declared before m_body, which is constructed with its address, so the log also outlives the
    // body.
    ovTest::EventLog m_log;
    ovTest::ScriptedBody m_body{&m_log};
    std::unique_ptr<ovCreatureDrepp> m_drepp;
};

TEST_F(ovCreatureDreppTest, ItBorrowsTheDreppBodyAndOwnsTenDistinctModes)
{
    ovCreatureDrepp& drepp = *m_drepp;
    EXPECT_EQ(drepp.GetActorName(), "ovActorDrepp");
    EXPECT_EQ(*drepp.GetTypeInfo(), ovCreatureDrepp::c_typeInfo);
    EXPECT_EQ(drepp.GetModeCount(), 10);
    ovAiMode* modes[] = {
        drepp.GetModeInitialAttack(), drepp.GetModeCommandNodeFollow(), drepp.GetModeGotoNextNode(),
        drepp.GetModeInitialPatrol(), drepp.GetModeTriggerCallback(),   drepp.GetModeShootAtPlayer(),
        drepp.GetModeAmbushAttack(),  drepp.GetModeActorAttack(),       drepp.GetModeWait(),
        drepp.GetModeAmbushJump()};
    // A set drops duplicates: if two getters handed out the same mode, its size would be 9, not
    // 10.
    std::set<ovAiMode*> distinct;
    for (ovAiMode* mode : modes)
    {
        // An assertion rather than an expectation, because the next line dereferences the pointer.
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->GetOwner(), &drepp);
        distinct.insert(mode);
    }
    EXPECT_EQ(distinct.size(), 10u);
    // The kinds it does not have.
    EXPECT_EQ(drepp.GetModeCharge(), nullptr);
    EXPECT_EQ(drepp.GetModeDie(), nullptr);
    EXPECT_EQ(drepp.GetModeSquatAttack(), nullptr);
    EXPECT_EQ(drepp.GetModeAlert(), nullptr);
}

TEST_F(ovCreatureDreppTest, ItsActionOptionsSelectTheShotAndTheAmbush)
{
    ovCreatureDrepp& drepp = *m_drepp;
    EXPECT_EQ(drepp.GetModeActionOption(0), drepp.GetModeShootAtPlayer());
    EXPECT_EQ(drepp.GetModeActionOption(9), drepp.GetModeAmbushAttack());
    // Options 9 and 10 give the same mode and differ only in this flag, which the call itself
    // sets. It has to be read before the next option is asked for.
    EXPECT_TRUE(drepp.GetAmbushDirection());
    EXPECT_EQ(drepp.GetModeActionOption(10), drepp.GetModeAmbushAttack());
    EXPECT_FALSE(drepp.GetAmbushDirection());
    EXPECT_EQ(drepp.GetModeActionOption(5), nullptr);
    EXPECT_EQ(drepp.GetModeActionOption(8), nullptr);
}

TEST_F(ovCreatureDreppTest, ResettingAllModesLeavesTheTriggerCallbackToTheStartOfPlay)
{
    ovCreatureDrepp& drepp = *m_drepp;
    drepp.Initialise(&m_body);
    auto& trigger = static_cast<ovTriggerCallback&>(*drepp.GetModeTriggerCallback());
    // All three modes are first moved off their reset values, and the assertions below confirm it;
    // otherwise the later checks could pass on a reset that did nothing.
    trigger.Call(nullptr);
    drepp.GetModeWait()->Call(nullptr, 2.0f);
    drepp.GetModeAmbushJump()->Call(nullptr, false);
    ASSERT_NE(trigger.GetState(), 5);
    ASSERT_GT(drepp.GetModeWait()->GetTimeLeft(), 0.0f);
    ASSERT_FALSE(drepp.GetModeAmbushJump()->GetDirection());

    drepp.ResetAllModes();
    EXPECT_EQ(drepp.GetModeWait()->GetTimeLeft(), -1.0f);
    EXPECT_TRUE(drepp.GetModeAmbushJump()->GetDirection());
    // The trigger keeps its state here, unlike the wait and the jump. State 5 is expected only
    // after both Reset and a second Initialise.
    EXPECT_NE(trigger.GetState(), 5);

    // Back in play from the pool.
    drepp.Reset();
    drepp.Initialise(&m_body);
    EXPECT_EQ(trigger.GetState(), 5);
}

} // namespace dreppCreatureTest
