#pragma once
// The creature debugger's log: the last lines game code wrote about creatures, each with the time it
// was written. A debug tool only: nothing in play reads it, and nothing is kept unless it was created.
// A repeated condition is logged at its 10th, 15th, 20th ... occurrence.

#include "support/KSW_String.h"

#include <cstdint>
#include <deque>

class ovCreatureBase;

class utCreatureDebugger
{
public:
    static constexpr int c_maxLines = 12;

    static void Create();
    static void Destroy();
    static utCreatureDebugger* GetInstance() { return s_instance; }

    // With the debugger and a count of 6 or more that is a multiple of 5: appends "[" + the creature's
    // class name + "] " + text with the time in microseconds, the oldest going past 12 lines.
    static void Log(int count, const ovCreatureBase* creature, const kswString& text);

    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    // Line 0 is the oldest kept.
    const kswString& GetLine(int index) const { return m_lines[static_cast<size_t>(index)]; }
    uint32_t GetTime(int index) const { return m_times[static_cast<size_t>(index)]; }

private:
    utCreatureDebugger() = default;

    static utCreatureDebugger* s_instance;
    std::deque<kswString> m_lines;
    std::deque<uint32_t> m_times;
};
