// The Dezuzuz: a kind of generic modes only. Every action option that names one of its accessors
// finds its own mode; the others find none.

#include "game/creatures/kinds/OV_CreatureDezuzuz2.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_ScriptedBody.h"

#include "game/creatures/OV_CreatureFactory.h"

#include <gtest/gtest.h>

#include <memory>

namespace dezuzuzTest
{

// Builds Dezuzuz creatures on placements of a one-node level and checks which modes they hand out,
// that those modes point back to their creature, and what a mode reset leaves alone. The first two
// tests question a creature that was never put in play, so they need no body. The last one
// initialises it on a scripted body, because the trigger is reset by Initialise and not by
// ResetAllModes.
class ovCreatureDezuzuz2Test : public ovTest::CommandNodeLevel
{
protected:
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
    }
};

TEST_F(ovCreatureDezuzuz2Test, EachActionOptionFindsItsOwnModeOrNone)
{
    ovCreatureDezuzuz2 creature(&Placement(60));
    // The modes are compared by address, so a row passes only with this creature's own object.
    // Options 9 and 10 share one mode.
    const struct
    {
        int option;
        ovAiMode* mode;
    } cases[] = {
        {0, creature.GetModeShootAtPlayer()},
        {4, creature.GetModeDie()},
        {8, creature.GetModeSquatAttack()},
        {9, creature.GetModeAmbushAttack()},
        {10, creature.GetModeAmbushAttack()},
        {14, creature.GetModeActivationSquatStart()},
        {16, creature.GetModeShootStraight()},
        // Charge, jump forwards, idle, suppressing fire, boss spawn, grid-wise shooting.
        {5, nullptr},
        {6, nullptr},
        {12, nullptr},
        {13, nullptr},
        {15, nullptr},
        {17, nullptr},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(creature.GetModeActionOption(c.option), c.mode) << c.option;
        // Rows that expect no mode have no owner to ask.
        if (c.mode != nullptr)
        {
            EXPECT_EQ(c.mode->GetOwner(), &creature) << c.option;
        }
    }
    EXPECT_EQ(creature.GetModeReload(), nullptr);
}

TEST_F(ovCreatureDezuzuz2Test, ItHoldsEighteenModesOfItsOwnAndIsBuiltUnderItsScriptName)
{
    ovCreatureDezuzuz2 creature(&Placement(61));
    EXPECT_EQ(creature.GetActorName(), kswString("ovActorDezuzuz"));
    EXPECT_EQ(creature.GetModeCount(), 18);
    // These twelve and the six distinct modes of the option table above add up to the count of 18.
    ovAiMode* const modes[] = {creature.GetModeAlert(),
                               creature.GetModeCommandNodeFollow(),
                               creature.GetModeGotoNextNode(),
                               creature.GetModeInitialAttack(),
                               creature.GetModeInitialPatrol(),
                               creature.GetModeTriggerCallback(),
                               creature.GetModeTriggerCallbackNoActorReset(),
                               creature.GetModeActorAttack(),
                               creature.GetModeAmbushJump(),
                               creature.GetModeSquat(),
                               creature.GetModeStandup(),
                               creature.GetModeWait()};
    for (ovAiMode* mode : modes)
    {
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->GetOwner(), &creature);
    }
    const ovObjectFactory<ovCreatureBase>* factory = ovCreatureFactory::Find("ovCreatureDezuzuz");
    ASSERT_NE(factory, nullptr);
    // The caller owns what the factory makes, and the type info shows which class was built behind
    // the base pointer.
    std::unique_ptr<ovCreatureBase> made(factory->MakeObject());
    EXPECT_EQ(*made->GetTypeInfo(), ovCreatureDezuzuz2::c_typeInfo);
}

TEST_F(ovCreatureDezuzuz2Test, ResetAllModesLeavesTheTriggerWhichTheStartOfPlayResets)
{
    ovTest::EventLog log;
    ovTest::ScriptedBody body(&log);
    // Declared after the log and the body, so it is destroyed before them while it still holds the
    // body.
    ovCreatureDezuzuz2 creature(&Placement(62));
    creature.Initialise(&body);
    auto& trigger = static_cast<ovTriggerCallback&>(*creature.GetModeTriggerCallback());
    trigger.Call(nullptr);
    ASSERT_EQ(trigger.GetState(), 0);
    auto& wait = *creature.GetModeWait();
    // The running wait is the control: its time left turns negative, which proves that the reset
    // ran, while the trigger stays at 0.
    wait.Call(nullptr, 2.0f);
    ASSERT_GT(wait.GetTimeLeft(), 0.0f);
    creature.ResetAllModes();
    EXPECT_EQ(trigger.GetState(), 0);
    EXPECT_LT(wait.GetTimeLeft(), 0.0f);
    creature.Uninitialise();
    creature.Initialise(&body);
    EXPECT_EQ(trigger.GetState(), 5);
}

} // namespace dezuzuzTest
