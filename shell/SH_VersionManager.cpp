/*
 * Finds the build's revision by cutting the third blank-separated field out of the build string,
 * and keeps the result in the registered manager.
 */
#include "shell/SH_VersionManager.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

const char* const ovSourceVersion = "OrvaneCorp $Revision: 1782 $ $Date: 1/05/02 2:06p $ RETAIL";

shVersionManager* shVersionManager::s_instance = nullptr;

shVersionManager::shVersionManager()
{
    s_instance = this;
}

shVersionManager::~shVersionManager()
{
    // A manager registered later keeps its place when an older one is destroyed.
    if (s_instance == this)
        s_instance = nullptr;
}

int32_t shVersionManager::GetSourceVersionNumber()
{
    if (m_revision == 0)
        m_revision = ReadRevision(ovSourceVersion);
    return m_revision;
}

int32_t shVersionManager::ReadRevision(const char* buildString)
{
    const char* first = std::strchr(buildString, ' ');
    if (first == nullptr)
        return 0;
    const char* second = std::strchr(first + 1, ' ');
    if (second == nullptr)
        return 0;
    // The field ends at the next blank.
    char field[16] = {};
    // Stops at 15 characters, so the zeroed array keeps its terminator; ovSourceVersion gives
    // "1782", hence 1782.
    for (size_t i = 0; i + 1 < sizeof(field) && second[i + 1] != '\0' && second[i + 1] != ' '; ++i)
        field[i] = second[i + 1];
    return std::atoi(field);
}
