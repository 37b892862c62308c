/*
 * Parses the options file into one shared map and keeps the debug display's records in arrays that
 * grow on demand. Both query functions load the file themselves when nothing has been loaded yet,
 * so callers need no set-up call. A further Load discards the stored options and reads the file
 * again.
 */
#include "sound/CT3_Debug.h"

#include "files/HR_File.h"

namespace ctDebugOptionsInternal
{
OptionMap g_optionMap;
bool g_loaded = false;
} // namespace ctDebugOptionsInternal

using ctDebugOptionsInternal::g_loaded;
using ctDebugOptionsInternal::g_optionMap;

namespace
{

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

void ctDebugOptions::Load()
{
    // Set before the file is opened, so a missing file is tried once and not again on each query.
    g_loaded = true;
    g_optionMap.clear();
    hrFile file("CANTOR3.INI", "rb");
    if (!file.IsOpen())
        return;
    while (!file.Eof())
        ParseLine(file.Gets());
}

void ctDebugOptions::ParseLine(const kswString& line)
{
    size_t first = 0;
    while (first < line.size() && IsBlank(line[first]))
        ++first;
    if (first == line.size() || line[first] == ';' || line[first] == '#')
        return;
    size_t equals = line.find('=');
    if (equals == kswString::npos || equals == 0)
        return;
    // Blanks around the equals sign are dropped: "Name = yes" has equals at 5, keyEnd moves back
    // to 4 and valueStart on to 7, which stores "yes" under "Name".
    size_t keyEnd = equals;
    while (keyEnd > 0 && IsBlank(line[keyEnd - 1]))
        --keyEnd;
    size_t valueStart = equals + 1;
    while (valueStart < line.size() && IsBlank(line[valueStart]))
        ++valueStart;
    if (keyEnd == 0 || valueStart == line.size())
        return;
    // A key given twice keeps the value of its last line.
    g_optionMap[line.substr(0, keyEnd)] = line.substr(valueStart);
}

kswString ctDebugOptions::QueryStringOption(const kswString& key, const kswString& defaultValue)
{
    if (!g_loaded)
        Load();
    auto found = g_optionMap.find(key);
    return found != g_optionMap.end() ? found->second : defaultValue;
}

bool ctDebugOptions::QueryBoolOption(const kswString& key, bool defaultValue)
{
    if (!g_loaded)
        Load();
    auto found = g_optionMap.find(key);
    if (found == g_optionMap.end() || found->second.empty())
        return defaultValue;
    const kswString& value = found->second;
    // Other text, such as "on" or "0", gives false and not the default.
    return kswStringCompareNoCase(value, "true") == 0 || kswStringCompareNoCase(value, "yes") == 0 ||
           value == "1";
}

ctDebugManager* ctDebugManager::s_instance = nullptr;

ctDebugManager::ctDebugManager() : m_data(new Data())
{
    s_instance = this;
}

ctDebugManager::~ctDebugManager()
{
    delete m_data;
    if (s_instance == this)
        s_instance = nullptr;
}

void ctDebugManager::SetVoiceInformation(int index, const ctDebugVoiceInformation& record)
{
    if (index < 0)
        return;
    // Index 5 on an empty array makes six records, the first five with default values. The array
    // does not shrink, so records past the current voices stay until overwritten.
    if (static_cast<size_t>(index) >= m_data->voices.size())
        m_data->voices.resize(static_cast<size_t>(index) + 1);
    m_data->voices[static_cast<size_t>(index)] = record;
}

void ctDebugManager::SetChannelInformation(int index, const ctDebugChannelInformation& record)
{
    if (index < 0)
        return;
    if (static_cast<size_t>(index) >= m_data->channels.size())
        m_data->channels.resize(static_cast<size_t>(index) + 1);
    m_data->channels[static_cast<size_t>(index)] = record;
}
