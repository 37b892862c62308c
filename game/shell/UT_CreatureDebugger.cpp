#include "game/shell/UT_CreatureDebugger.h"

#include <cstdarg>
#include <cstdio>

utCreatureDebugger::Line utCreatureDebugger::s_lines[c_lineCount];
int utCreatureDebugger::s_written = 0;

void utCreatureDebugger::Log(int32_t number, const ovCreatureBase* creature, const char* format, ...)
{
    Line& line = s_lines[s_written % c_lineCount];
    line.m_number = number;
    line.m_creature = creature;
    va_list args;
    va_start(args, format);
    std::vsnprintf(line.m_text, sizeof(line.m_text), format, args);
    va_end(args);
    // The count stays within two rings so it never overflows.
    s_written = s_written >= 2 * c_lineCount ? s_written - c_lineCount + 1 : s_written + 1;
}

int utCreatureDebugger::GetLineCount()
{
    return s_written < c_lineCount ? s_written : c_lineCount;
}

const utCreatureDebugger::Line* utCreatureDebugger::GetLine(int index)
{
    const int count = GetLineCount();
    if (index < 0 || index >= count)
        return nullptr;
    const int oldest = s_written - count;
    return &s_lines[(oldest + index) % c_lineCount];
}

void utCreatureDebugger::Clear()
{
    s_written = 0;
}
