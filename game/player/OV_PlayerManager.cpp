/*
 * Keeps the registered players in a vector in registration order, behind one lazily made instance,
 * and walks them with a single shared cursor. GetFirstPlayer puts the cursor on entry 0 and
 * GetNextPlayer steps before it reads, so a walk has to begin with GetFirstPlayer or it misses the
 * first player. Registering or deregistering also sends the cursor back to 0. SpawnNewPlayer is
 * static and works through the creature system without touching the list itself.
 */
#include "game/player/OV_PlayerManager.h"

#include "game/actors/OV_ActorBase.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/player/OV_PlayerCreature.h"

#include "render/scene/SP_SceneNode.h"

#include <algorithm>

ovPlayerManager* ovPlayerManager::s_instance = nullptr;

namespace
{

// The teleport-in kind of a player that joins during play.
constexpr int c_spawnTeleportInType = 8;

} // namespace

void ovPlayerManager::Startup()
{
    if (s_instance == nullptr)
        s_instance = new ovPlayerManager;
}

void ovPlayerManager::Shutdown()
{
    delete s_instance;
    s_instance = nullptr;
}

ovPlayerManager* ovPlayerManager::GetInstance()
{
    Startup();
    return s_instance;
}

void ovPlayerManager::RegisterPlayer(ovCreatureBase& player, const ovPlayerRegistration& registration)
{
    m_players.push_back({&player, registration.m_playerIndex});
    m_cursor = 0;
}

void ovPlayerManager::DeregisterPlayer(ovCreatureBase& player)
{
    auto found = std::find_if(m_players.begin(), m_players.end(),
                              [&player](const Entry& entry) { return entry.m_player == &player; });
    if (found != m_players.end())
        m_players.erase(found);
    // Erasing shifts the later entries down, so the old cursor could stand for a different player.
    m_cursor = 0;
}

ovCreatureBase* ovPlayerManager::GetFirstPlayer()
{
    m_cursor = 0;
    return m_players.empty() ? nullptr : m_players[0].m_player;
}

ovCreatureBase* ovPlayerManager::GetNextPlayer()
{
    // The cursor stops at the list's size, so further calls at the end keep returning null.
    if (m_cursor < m_players.size())
        ++m_cursor;
    return m_cursor < m_players.size() ? m_players[m_cursor].m_player : nullptr;
}

ovPlayerRegistration ovPlayerManager::GetNextRegistration() const
{
    int32_t next = 0;
    // Gaps are not filled: with indices 0 and 2 registered the result is 3.
    for (const Entry& entry : m_players)
        next = std::max(next, entry.m_playerIndex + 1);
    return {next, next, next};
}

ovCreatureBase* ovPlayerManager::SpawnNewPlayer(const mlVector3D& position, const mlQuaternion& orientation)
{
    auto* player = new ovPlayerCreature(nullptr);
    ovActorBase* actor = player->GetActor();
    spSceneNode* node = actor != nullptr ? actor->GetNode() : nullptr;
    if (node != nullptr)
    {
        // The place is set before the creature is spawned below, so the spawn already finds the
        // body there.
        node->SetPosition(position);
        node->SetOrientation(orientation);
    }
    else
    {
        // Without a body the place would be lost: the player starts there instead.
        player->SetStartPlace(position, orientation);
    }
    ovCreatureSystem::AddCreature(player);
    ovCreatureSystem::SpawnCreature(player, c_spawnTeleportInType);
    return player;
}
