// The player's script commands, called as the cut-scene system calls them, and the player's event
// callbacks.

#include "game/cutscene/OV_CutSceneInterface.h"

#include "tests/game/support/OV_PlayerPadFixture.h"

#include "game/core/OV_Event.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/weapons/OV_WeaponSystem.h"

#include <gtest/gtest.h>

namespace
{

class ovPlayerCutSceneTest : public ovTest::PlayerPadFixture
{
};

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
        ovCutSceneInterface commands;
        m_player->PrepareInterface(&commands);
        ASSERT_EQ(commands.GetCount(), 24);
        EXPECT_NE(commands.Find(c.own), nullptr);
        EXPECT_EQ(commands.Find(c.other), nullptr);
        EXPECT_STREQ(commands.GetFunction(0)->GetName().c_str(), "ShootAt");
        for (int i = 0; i < commands.GetCount(); ++i)
        {
            EXPECT_TRUE(commands.GetPause(i));
            EXPECT_EQ(commands.GetFunction(i)->GetIndex(), -1);
        }
    }
}

TEST_F(ovPlayerCutSceneTest, ACommandRunsOnlyWithTheArgumentsOfItsBinding)
{
    ovCutSceneInterface commands;
    m_player->PrepareInterface(&commands);
    EXPECT_FALSE(commands.Call("Talk", ovCutSceneCommand::Vector(mlVector3D(1.0f, 2.0f, 3.0f))));
    EXPECT_FALSE(commands.Call("Talk", ovCutSceneCommand::Void()));
    EXPECT_EQ(m_body->GetCinemaPose(), 0);
    EXPECT_TRUE(commands.Call("Talk", ovCutSceneCommand::Float(2.5f)));
    EXPECT_EQ(m_body->GetCinemaPose(), 3);
    EXPECT_EQ(m_body->GetPoseTime(), 2.5f);
    // A pose without a time keeps the stored one.
    EXPECT_TRUE(commands.Call("Nod", ovCutSceneCommand::Void()));
    EXPECT_EQ(m_body->GetCinemaPose(), 9);
    EXPECT_EQ(m_body->GetPoseTime(), 2.5f);
    EXPECT_TRUE(commands.Call("TargetPos", ovCutSceneCommand::Vector(mlVector3D(0.0f, 5.0f, 1.0f))));
    EXPECT_TRUE(m_body->HasTargetPosition());
    EXPECT_TRUE(commands.Call("UnTargetPos", ovCutSceneCommand::Void()));
    EXPECT_FALSE(m_body->HasTargetPosition());
    EXPECT_FALSE(commands.Call("Target", ovCutSceneCommand::Float(1.0f)));
    EXPECT_TRUE(commands.Call("Target", ovCutSceneCommand::Bool(true)));
    EXPECT_FALSE(commands.Call("NoSuchCommand", ovCutSceneCommand::Void()));
}

TEST_F(ovPlayerCutSceneTest, ShootAtFiresTheCurrentWeaponAtOnce)
{
    m_weapons.Start({ovWeaponSystem::WeaponType_QuinBolt});
    m_player->GetInventory().Initialise(m_player.get());
    ovCutSceneInterface commands;
    m_player->PrepareInterface(&commands);
    EXPECT_TRUE(commands.Call("ShootAt", ovCutSceneCommand::Vector(mlVector3D(0.0f, 20.0f, 1.0f))));
    EXPECT_EQ(ovTest::RecordingWeapons::Manager(ovWeaponSystem::WeaponType_QuinBolt)->Lent()->m_fired, 1);
}

TEST_F(ovPlayerCutSceneTest, AnUnboundCallbackDoesNothing)
{
    ovEventCallBack<ovPlayerCreature> callback;
    callback.UnInitialise();
    callback.CallBack("CutSceneStartEvent", nullptr);
    EXPECT_EQ(m_player->GetModeNumber(), ovPlayerCreature::ModeNumber_Controllable);
}

} // namespace
