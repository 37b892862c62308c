#pragma once
// The creature debugger's log: the last lines creatures wrote, each with a number and the creature
// it is about. A debug tool only: nothing in play reads it. The lines live in a fixed ring, the
// oldest overwritten once it is full.

#include <cstdint>

class ovCreatureBase;

class utCreatureDebugger
{
public:
    static constexpr int c_lineCount = 64;
    static constexpr int c_lineLength = 128;

    struct Line
    {
        int32_t m_number;
        const ovCreatureBase* m_creature;
        char m_text[c_lineLength];
    };

    utCreatureDebugger() = delete;

    // Appends the formatted line (cut to the line length).
    static void Log(int32_t number, const ovCreatureBase* creature, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    // Lines written since the last Clear, up to the ring's size.
    static int GetLineCount();
    // Line 0 is the oldest kept; null outside the count.
    static const Line* GetLine(int index);
    // The newest line; null when there is none.
    static const Line* GetLastLine() { return GetLine(GetLineCount() - 1); }
    static void Clear();

private:
    static Line s_lines[c_lineCount];
    static int s_written;
};
