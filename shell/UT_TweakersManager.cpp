/*
 * Manages the lifetime of the tweakers singleton and its two lists, and copies single variable
 * records.
 */
#include "shell/UT_TweakersManager.h"

#include <cstring>

utTweakersManager* utTweakersManager::s_instance = nullptr;

utCVar::utCVar(const utCVar& other)
    : m_word(other.m_word), m_flag(other.m_flag), m_firstFlag(other.m_firstFlag),
      m_secondFlag(other.m_secondFlag), m_lastWord(other.m_lastWord)
{
    std::memcpy(m_firstBlock, other.m_firstBlock, sizeof(m_firstBlock));
    std::memcpy(m_secondBlock, other.m_secondBlock, sizeof(m_secondBlock));
    std::memcpy(m_fourWords, other.m_fourWords, sizeof(m_fourWords));
    std::memcpy(m_twoWords, other.m_twoWords, sizeof(m_twoWords));
    // Copies all 64 bytes, whatever the length of the name.
    std::memcpy(m_name, other.m_name, sizeof(m_name));
}

utTweakersManager::utTweakersManager() : m_data(new Data)
{
    s_instance = this;
    // Up to 128 variables can be added before the vector reallocates, which would invalidate
    // pointers to its elements.
    m_data->variables.reserve(c_reservedVariables);
    m_data->words.reserve(c_reservedWords);
}

utTweakersManager::~utTweakersManager()
{
    delete m_data;
    m_data = nullptr;
    s_instance = nullptr;
}
