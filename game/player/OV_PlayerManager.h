#pragma once
// The registered player creatures of the level, in registration order, walked with a shared cursor
// (finish one walk before starting another). Main thread only.

#include <cstddef>
#include <vector>

class ovCreatureBase;

class ovPlayerManager
{
public:
    // Creates the manager; nothing when it exists.
    static void Startup();
    // Deletes it; nothing when there is none.
    static void Shutdown();
    // The manager, or null.
    static ovPlayerManager* GetInstance() { return s_instance; }

    // Appends the player and moves the cursor to the first player.
    void RegisterPlayer(ovCreatureBase& player);
    // Removes the player (nothing when not registered) and moves the cursor to the first player.
    void DeregisterPlayer(ovCreatureBase& player);
    // The first player (cursor there), or null.
    ovCreatureBase* GetFirstPlayer();
    // The player after the cursor (cursor moves on), or null at the end.
    ovCreatureBase* GetNextPlayer();

private:
    ovPlayerManager() = default;

    std::vector<ovCreatureBase*> m_players;
    size_t m_cursor = 0;

    static ovPlayerManager* s_instance;
};
