// The Enthoran and Brainoid creatures on a scripted body in a sub-level of the creature system: the
// bodies they borrow, the modes their getters and action options hand out, what a reset of all modes
// leaves to the start of play, and the factory rows that make them and the surveillance camera.

#include "game/enemies/OV_EnemyCreatures.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_ScriptedBody.h"

#include "game/creatures/OV_CreatureFactory.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>

namespace enemyCreaturesTest
{

// The fixture supplies the running sub-level from which the tests take their placements, and a
// shared check of mode ownership. Log, body and creature are locals of the tests, declared in that
// order, so the creature is destroyed before the body it borrows, and all of them before the level
// is torn down.
class ovEnemyCreaturesTest : public ovTest::CommandNodeLevel
{
protected:
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
    }
    // Every mode is the creature's own, none twice.
    static void ExpectOwnModes(const ovCreatureBase& creature, std::initializer_list<ovAiMode*> modes)
    {
        std::set<ovAiMode*> distinct;
        for (ovAiMode* mode : modes)
        {
            // A fatal failure inside this helper leaves only the helper: the null is not
            // dereferenced, but the calling test carries on.
            ASSERT_NE(mode, nullptr);
            EXPECT_EQ(mode->GetOwner(), &creature);
            distinct.insert(mode);
        }
        // A mode listed twice is stored once, so the set would come out smaller than the list.
        EXPECT_EQ(distinct.size(), modes.size());
    }
};

TEST_F(ovEnemyCreaturesTest, TheEnthoranOwnsTenModesAndNoAmbush)
{
    ovTest::EventLog log;
    ovTest::ScriptedBody body(&log);
    ovCreatureEnthoran creature(&Placement(70));
    EXPECT_EQ(creature.GetActorName(), kswString("ovActorEnthoran"));
    EXPECT_EQ(creature.GetModeCount(), 10);
    // Ten entries against a mode count of 10: a mode added to the creature has to be added here
    // too, or it goes unchecked.
    ExpectOwnModes(creature, {creature.GetModeAlert(), creature.GetModeInitialAttack(),
                              creature.GetModeCommandNodeFollow(), creature.GetModeGotoNextNode(),
                              creature.GetModeInitialPatrol(), creature.GetModeTriggerCallback(),
                              creature.GetModeDie(), creature.GetModeShootAtPlayer(),
                              creature.GetModeActorAttack(), creature.GetModeWait()});
    EXPECT_EQ(creature.GetModeAmbushAttack(), nullptr);
    EXPECT_EQ(creature.GetModeSquatAttack(), nullptr);
    EXPECT_EQ(creature.GetModeActionOption(0), creature.GetModeShootAtPlayer());
    EXPECT_EQ(creature.GetModeActionOption(4), creature.GetModeDie());
    // Option 9 selects the ambush attack on a creature that has one. This creature has none, so
    // the option gives null just as the getter does.
    EXPECT_EQ(creature.GetModeActionOption(9), nullptr);

    creature.Initialise(&body);
    auto& trigger = static_cast<ovTriggerCallback&>(*creature.GetModeTriggerCallback());
    trigger.Call(nullptr);
    // State 5 is the one the trigger returns to at the start of play. Having left it here is what
    // gives the two later checks their meaning.
    ASSERT_NE(trigger.GetState(), 5);
    creature.GetModeWait()->Call(nullptr, 2.0f);
    creature.ResetAllModes();
    // Called with 2.0, the wait would still be positive without the reset; a negative time shows
    // that it was cleared.
    EXPECT_LT(creature.GetModeWait()->GetTimeLeft(), 0.0f);
    EXPECT_NE(trigger.GetState(), 5);
    // Initialise is paired with Uninitialise before the same body is borrowed again. The second
    // Initialise stands for a new start of play, after which the trigger is back in state 5.
    creature.Uninitialise();
    creature.Initialise(&body);
    EXPECT_EQ(trigger.GetState(), 5);
}

TEST_F(ovEnemyCreaturesTest, TheBrainoidOwnsNineteenModesAndNoReload)
{
    ovTest::EventLog log;
    ovTest::ScriptedBody body(&log);
    ovCreatureBrainoid creature(&Placement(71));
    EXPECT_EQ(creature.GetActorName(), kswString("ovActorBrainoid"));
    EXPECT_EQ(creature.GetModeCount(), 19);
    ExpectOwnModes(creature,
                   {creature.GetModeAlert(), creature.GetModeCommandNodeFollow(), creature.GetModeGotoNextNode(),
                    creature.GetModeInitialAttack(), creature.GetModeInitialPatrol(),
                    creature.GetModeTriggerCallback(), creature.GetModeTriggerCallbackNoActorReset(),
                    creature.GetModeActivationSquatStart(), creature.GetModeAmbushAttack(), creature.GetModeDie(),
                    creature.GetModeIdle(), creature.GetModeShootAtPlayer(), creature.GetModeSquatAttack(),
                    creature.GetModeShootStraight(), creature.GetModeActorAttack(), creature.GetModeAmbushJump(),
                    creature.GetModeSquat(), creature.GetModeStandup(), creature.GetModeWait()});
    // Of the twenty modes that ovCreatureZudured hands out, reload is the one this creature lacks.
    EXPECT_EQ(creature.GetModeReload(), nullptr);
    // The pointers come from the getters of this same creature, so the comparison is by identity:
    // an option has to return the very mode object, not another of the same type. Option 5 stands
    // for a number that has no mode.
    const struct
    {
        int option;
        ovAiMode* mode;
    } options[] = {{0, creature.GetModeShootAtPlayer()}, {8, creature.GetModeSquatAttack()},
                   {12, creature.GetModeIdle()},         {14, creature.GetModeActivationSquatStart()},
                   {16, creature.GetModeShootStraight()}, {5, nullptr}};
    for (const auto& c : options)
        EXPECT_EQ(creature.GetModeActionOption(c.option), c.mode) << c.option;

    // The trigger callbacks are left to the start of play.
    creature.Initialise(&body);
    auto& trigger = static_cast<ovTriggerCallback&>(*creature.GetModeTriggerCallback());
    trigger.Call(nullptr);
    ASSERT_NE(trigger.GetState(), 5);
    creature.GetModeWait()->Call(nullptr, 2.0f);
    // The wait and the trigger are both off their reset values at this point, so the one call
    // shows the difference: the wait is cleared and the trigger is not.
    creature.ResetAllModes();
    EXPECT_LT(creature.GetModeWait()->GetTimeLeft(), 0.0f);
    EXPECT_NE(trigger.GetState(), 5);
    creature.Uninitialise();
    creature.Initialise(&body);
    EXPECT_EQ(trigger.GetState(), 5);
}

TEST_F(ovEnemyCreaturesTest, TheFactoryMakesEachByItsScriptName)
{
    const struct
    {
        const char* name;
        // A reference is enough, since it is bound to the static c_typeInfo of the class and no
        // copy is made.
        const ovTypeInfo& type;
    } rows[] = {{"ovCreatureEnthoran", ovCreatureEnthoran::c_typeInfo},
                {"ovCreatureBrainoid", ovCreatureBrainoid::c_typeInfo}};
    for (const auto& row : rows)
    {
        const ovObjectFactory<ovCreatureBase>* factory = ovCreatureFactory::Find(row.name);
        ASSERT_NE(factory, nullptr) << row.name;
        // MakeObject gives a new object that the caller owns. It is destroyed at the end of each
        // pass without having been given a body.
        std::unique_ptr<ovCreatureBase> made(factory->MakeObject());
        // Asked through the base pointer, the type info tells the class that was really made, so a
        // row that made the wrong class would fail here.
        EXPECT_EQ(*made->GetTypeInfo(), row.type) << row.name;
    }
    // For the camera only the presence of its row is checked; no object is made.
    EXPECT_NE(ovCreatureFactory::Find("ovCreatureSurveillanceCam"), nullptr);
}

} // namespace enemyCreaturesTest
