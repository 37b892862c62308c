#pragma once
// The registered player creatures of the level, in registration order, walked with a shared cursor
// (finish one walk before starting another), and the numbers that tie a new player creature to a
// controller, a view and a meta-game player. Main thread only.

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ovCreatureBase;

// The numbers a player creature gets when it is built.
struct ovPlayerRegistration
{
    int32_t m_inputPlayer = 0;    // the controller player whose commands it reads
    int32_t m_playerIndex = 0;    // its number among the players, which picks its view
    int32_t m_metaGamePlayer = 0; // the meta-game record it reads and writes
};

class ovPlayerManager
{
public:
    // Creates the manager; nothing when it exists.
    static void Startup();
    // Deletes it (the players are not touched); nothing when there is none. The next GetInstance
    // makes a fresh, empty one.
    static void Shutdown();
    // The manager, made on first use.
    static ovPlayerManager* GetInstance();
    // The manager, or null when none is made; never makes one.
    static ovPlayerManager* Instance() { return s_instance; }

    // Appends the player and moves the cursor to the first player.
    void RegisterPlayer(ovCreatureBase& player,
                        const ovPlayerRegistration& registration = ovPlayerRegistration());
    // Removes the player (nothing when not registered) and moves the cursor to the first player.
    void DeregisterPlayer(ovCreatureBase& player);
    // The first player (cursor there), or null.
    ovCreatureBase* GetFirstPlayer();
    // The first player, or null, leaving the cursor where it is (for readers that may run inside a
    // walk of the players).
    ovCreatureBase* PeekFirstPlayer() const { return m_players.empty() ? nullptr : m_players[0].m_player; }
    // The player after the cursor (cursor moves on), or null at the end.
    ovCreatureBase* GetNextPlayer();
    // For the next player to register: all three numbers one more than the highest player index
    // registered, 0 when none is.
    ovPlayerRegistration GetNextRegistration() const;

    // Builds a player creature without placement data, puts its body (when it has one) at the place,
    // hands it to the creature system and spawns it at once.
    static ovCreatureBase* SpawnNewPlayer(const mlVector3D& position, const mlQuaternion& orientation);

private:
    ovPlayerManager() = default;

    struct Entry
    {
        ovCreatureBase* m_player;
        int32_t m_playerIndex;
    };

    std::vector<Entry> m_players;
    size_t m_cursor = 0;

    static ovPlayerManager* s_instance;
};
