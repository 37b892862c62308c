/*
 * Registers bare creatures with the one shared player manager and checks how they are walked and
 * which numbers the next player is offered. GetFirstPlayer begins a walk and GetNextPlayer
 * continues it until null. The tests share the static instance, so each ends with Shutdown.
 */
#include "game/player/OV_PlayerManager.h"

#include "game/creatures/OV_CreatureBase.h"

#include <gtest/gtest.h>

namespace
{

class ovPlayerManagerTest : public testing::Test
{
protected:
    void TearDown() override { ovPlayerManager::Shutdown(); }

    static ovPlayerRegistration Numbers(int32_t index) { return {index, index, index}; }
};

void ExpectRegistration(const ovPlayerRegistration& r, int32_t value)
{
    EXPECT_EQ(r.m_inputPlayer, value);
    EXPECT_EQ(r.m_playerIndex, value);
    EXPECT_EQ(r.m_metaGamePlayer, value);
}

TEST_F(ovPlayerManagerTest, PlayersAreWalkedInRegistrationOrder)
{
    ovPlayerManager& players = *ovPlayerManager::GetInstance();
    EXPECT_EQ(players.GetFirstPlayer(), nullptr);
    EXPECT_EQ(players.GetNextPlayer(), nullptr);
    ExpectRegistration(players.GetNextRegistration(), 0);

    ovCreatureBase first(nullptr);
    ovCreatureBase second(nullptr);
    ovCreatureBase stranger(nullptr);
    players.RegisterPlayer(first, Numbers(0));
    EXPECT_EQ(players.GetFirstPlayer(), &first);
    EXPECT_EQ(players.GetNextPlayer(), nullptr);
    ExpectRegistration(players.GetNextRegistration(), 1);

    players.RegisterPlayer(second, Numbers(3));
    // The offer is one past the last registered number, 3 + 1, not the count of players.
    ExpectRegistration(players.GetNextRegistration(), 4);
    EXPECT_EQ(players.GetFirstPlayer(), &first);
    EXPECT_EQ(players.GetNextPlayer(), &second);
    // A registration change starts the walk again.
    players.DeregisterPlayer(stranger);
    // The walk resumes behind the first player, even though the creature deregistered was never
    // registered.
    EXPECT_EQ(players.GetNextPlayer(), &second);
    EXPECT_EQ(players.GetNextPlayer(), nullptr);

    players.DeregisterPlayer(first);
    EXPECT_EQ(players.GetFirstPlayer(), &second);
    EXPECT_EQ(players.GetNextPlayer(), nullptr);
    // Removing a player does not lower the offer.
    ExpectRegistration(players.GetNextRegistration(), 4);

    // Shutdown forgets everyone; the next manager is empty.
    ovPlayerManager::Shutdown();
    // The instance is fetched anew, because the reference above belongs to the manager that was
    // shut down.
    EXPECT_EQ(ovPlayerManager::GetInstance()->GetFirstPlayer(), nullptr);
}

} // namespace
