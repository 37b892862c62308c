#include "game/player/OV_PlayerManager.h"

#include <algorithm>

ovPlayerManager* ovPlayerManager::s_instance = nullptr;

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

void ovPlayerManager::RegisterPlayer(ovCreatureBase& player)
{
    m_players.push_back(&player);
    m_cursor = 0;
}

void ovPlayerManager::DeregisterPlayer(ovCreatureBase& player)
{
    auto found = std::find(m_players.begin(), m_players.end(), &player);
    if (found != m_players.end())
        m_players.erase(found);
    m_cursor = 0;
}

ovCreatureBase* ovPlayerManager::GetFirstPlayer()
{
    m_cursor = 0;
    return m_players.empty() ? nullptr : m_players[0];
}

ovCreatureBase* ovPlayerManager::GetNextPlayer()
{
    if (m_cursor < m_players.size())
        ++m_cursor;
    return m_cursor < m_players.size() ? m_players[m_cursor] : nullptr;
}
