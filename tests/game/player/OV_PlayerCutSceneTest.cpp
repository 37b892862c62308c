// The player's script commands, called as the cut-scene system calls them, and the player's event
// callbacks.

#include "game/cutscene/system/OV_CutSceneInterface.h"

#include "tests/game/cutscene/OV_CutSceneCommandFixture.h"
#include "tests/game/support/OV_PlayerPadFixture.h"

#include "game/core/OV_Event.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/cutscene/script/OV_CutSceneControlStatements.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/weapons/OV_WeaponSystem.h"

#include <gtest/gtest.h>

namespace
{

class ovPlayerCutSceneTest : public ovTest::PlayerPadFixture
{
};

// The agent decides which lines PrepareInterface offers: with Quin set, "ChaseHim" is found and
// "Slick" gives null, and with Wyck it is the other way round. The total is 24 for both.
TEST_F(ovPlayerCutSceneTest, EachAgentHasItsOwnLinesAmongTwentyFourCommands)
{
    const struct
    {
        ovMetaGameCharacter agent;
        const char* own;
        const char* other;
    } cases[] = {{ovMetaGameCharacter_Quin, "ChaseHim", "Slick"}, {ovMetaGameCharacter_Wyck, "Slick", "ChaseHim"}};
    for (const auto& c : cases)
    {
        ovMetaGameTransientData::SetCharacter(0, c.agent);
        // The interface is made anew for each agent, so the count of 24 covers a single
        // PrepareInterface call.
        ovCutSceneInterface commands;
        m_player->PrepareInterface(&commands);
        // A wrong count ends the test here, because entry 0 is dereferenced below.
        ASSERT_EQ(commands.GetCount(), 24);
        EXPECT_NE(commands.GetFunction(c.own), nullptr);
        EXPECT_EQ(commands.GetFunction(c.other), nullptr);
        EXPECT_STREQ(commands.GetEntry(0)->GetName().c_str(), "ShootAt");
        for (int i = 0; i < commands.GetCount(); ++i)
        {
            EXPECT_TRUE(commands.GetPausable(i));
            EXPECT_EQ(commands.GetEntry(i)->GetDurationIndex(), -1);
        }
    }
}

TEST_F(ovPlayerCutSceneTest, ACommandRunsOnlyWithTheArgumentsOfItsBinding)
{
    ovCutSceneInterface commands;
    m_player->PrepareInterface(&commands);
    // The refused forms come first: pose 0 proves that neither changed the body only as long as no
    // accepted pose command has run before them.
    EXPECT_EQ(ovTest::RunCommand(commands, "Talk Vector3D(1,2,3)"), 0);
    EXPECT_EQ(ovTest::RunCommand(commands, "Talk"), 0);
    EXPECT_EQ(m_body->GetCinemaPose(), 0);
    EXPECT_EQ(ovTest::RunCommand(commands, "Talk Float(2.5)"), 1);
    EXPECT_EQ(m_body->GetCinemaPose(), 3);
    EXPECT_EQ(m_body->GetPoseTime(), 2.5f);
    // A pose without a time keeps the stored one.
    EXPECT_EQ(ovTest::RunCommand(commands, "Nod"), 1);
    EXPECT_EQ(m_body->GetCinemaPose(), 9);
    EXPECT_EQ(m_body->GetPoseTime(), 2.5f);
    EXPECT_EQ(ovTest::RunCommand(commands, "TargetPos Vector3D(0,5,1)"), 1);
    EXPECT_TRUE(m_body->HasTargetPosition());
    EXPECT_EQ(ovTest::RunCommand(commands, "UnTargetPos"), 1);
    EXPECT_FALSE(m_body->HasTargetPosition());
    // A number is not taken for a truth value: "Target" runs with a Bool and is refused with a
    // Float.
    EXPECT_EQ(ovTest::RunCommand(commands, "Target Float(1)"), 0);
    EXPECT_EQ(ovTest::RunCommand(commands, "Target Bool(true)"), 1);
    EXPECT_EQ(ovTest::RunCommand(commands, "NoSuchCommand"), 0);
}

TEST_F(ovPlayerCutSceneTest, ShootAtFiresTheCurrentWeaponAtOnce)
{
    // The weapon managers are started before the inventory is initialised, since the current
    // weapon is one that a manager lends.
    m_weapons.Start({ovWeaponSystem::WeaponType_QuinBolt});
    m_player->GetInventory().Initialise(m_player.get());
    ovCutSceneInterface commands;
    m_player->PrepareInterface(&commands);
    EXPECT_EQ(ovTest::RunCommand(commands, "ShootAt Vector3D(0,20,1)"), 1);
    // No step runs between the command and this check, so the shot has to be fired inside the
    // command itself.
    EXPECT_EQ(ovTest::RecordingWeapons::Manager(ovWeaponSystem::WeaponType_QuinBolt)->Lent()->m_fired, 1);
}

TEST_F(ovPlayerCutSceneTest, HidingAllCreaturesHidesThePlayerAndStopsCreatureUpdates)
{
    // The statement is given only words, no player, so it can reach this one only through the
    // script routines.
    ASSERT_EQ(ovScriptRoutines::GetPlayer(), m_player.get());
    // "false" goes first so that the pass with "true" leaves creature updates, which are shared
    // state, switched on for later tests.
    for (const char* flag : {"false", "true"})
    {
        kswString keyword("makeVisible"), name("allCreatures"), value(flag);
        ovStatementMakeVisible statement;
        ASSERT_TRUE(statement.LoadSource({&keyword, &name, &value}));
        statement.Update(0.1f);
        const bool visible = value == "true";
        EXPECT_EQ(m_body->GetNode()->HasAttribute(0x2), visible) << flag;
        EXPECT_EQ(ovCreatureSystem::AreUpdatesEnabled(), visible) << flag;
    }
}

TEST_F(ovPlayerCutSceneTest, AnUnboundCallbackDoesNothing)
{
    ovEventCallBack<ovPlayerCreature> callback;
    callback.UnInitialise();
    callback.CallBack("CutSceneStartEvent", nullptr);
    // Had the start event reached the player, its mode could have changed; staying controllable
    // shows that the call went nowhere.
    EXPECT_EQ(m_player->GetModeNumber(), ovPlayerCreature::ModeNumber_Controllable);
}

} // namespace
