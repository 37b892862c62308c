/*
 * Measures how long nested blocks of code run, in a table whose row is the block's key and whose
 * column is the key of the block around it. BeginFrame clears the table and opens the frame block,
 * BeginExecution and EndExecution bracket the blocks inside it, and EndFrame closes the frame and
 * stores the tables as the newest history entry. A cell holds self time, without the time of
 * measured blocks nested inside. The handle returned by BeginExecution is a slot of the stack and
 * must be passed back to EndExecution.
 */
#include "shell/UT_ExecutionProfiler.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Processor.h"

#include <cstdint>
#include <cstring>

namespace
{

int32_t NoProcessorCounter()
{
    return 0;
}

void CheckKey(utExecution key, const char* operation)
{
    // The unsigned comparison also catches negative keys, which would index outside the tables.
    if (static_cast<uint32_t>(key) >= static_cast<uint32_t>(utExecution_Count))
        KSW_FATAL("utExecutionProfiler::%s() -- invalid execution key %d", operation, static_cast<int>(key));
}

void FillTable(int32_t (&table)[utExecution_Count][utExecution_Count], int32_t value)
{
    for (auto& row : table)
        for (int32_t& cell : row)
            cell = value;
}

} // namespace

utExecutionProfiler* utExecutionProfiler::s_instance = nullptr;
utExecutionProfiler::ClockFunction utExecutionProfiler::s_clock = &kswProcessor::GetClock;
utExecutionProfiler::ProcessorCounterFunction utExecutionProfiler::s_processorCounter = &NoProcessorCounter;

utExecutionProfiler::utExecutionProfiler()
{
    FillTable(m_frame, 0);
    FillTable(m_peak, 0);
    m_history = new utExecutionProfilerResult[c_historyCapacity];
    std::memset(static_cast<void*>(m_history), 0, sizeof(utExecutionProfilerResult) * c_historyCapacity);
    for (KeyState& state : m_keyState)
        state = KeyState_On;
    FreeStack();
    // Read through the static source, so SetClockSource should come before construction; a
    // different counter value at the next RestartProfile clears the peaks.
    m_processorCounter = s_processorCounter();
    s_instance = this;
}

utExecutionProfiler::~utExecutionProfiler()
{
    delete[] m_history;
    if (s_instance == this)
        s_instance = nullptr;
}

void utExecutionProfiler::SetClockSource(ClockFunction clock, ProcessorCounterFunction processorCounter)
{
    s_clock = clock != nullptr ? clock : &kswProcessor::GetClock;
    s_processorCounter = processorCounter != nullptr ? processorCounter : &NoProcessorCounter;
}

void utExecutionProfiler::FreeStack()
{
    for (StackRecord& record : m_stack)
        record = {0, 0, utExecution_None};
}

void utExecutionProfiler::BeginFrame()
{
    // Has to come first: with the stack emptied, the frame block takes slot 0, the slot that
    // EndFrame closes.
    RestartProfile();
    BeginExecution(utExecution_Frame);
}

void utExecutionProfiler::RestartProfile()
{
    const int32_t processorCounter = s_processorCounter();
    // -1 marks a pair that has not been timed in this frame, as distinct from one that took 0.
    FillTable(m_frame, -1);
    // Peaks carry over from frame to frame until the processor counter changes.
    if (processorCounter != m_processorCounter)
        FillTable(m_peak, -1);
    m_processorCounter = processorCounter;
    FreeStack();
}

utExecutionProfiler::LogKey utExecutionProfiler::BeginExecution(utExecution key)
{
    CheckKey(key, "BeginExecution");
    const KeyState own = m_keyState[key];
    const KeyState frame = m_keyState[utExecution_Frame];
    // The frame key acts as the master switch: while it is off, no other block is recorded either.
    if (own == KeyState_Off || own == KeyState_OffThenOnForOneFrame || frame == KeyState_Off ||
        frame == KeyState_OffThenOnForOneFrame)
        return c_logKeyOff;
    // Blocks opened in nesting order take rising slots, so the slot below is the enclosing block.
    for (LogKey depth = 0; depth < c_stackDepth; ++depth)
    {
        StackRecord& record = m_stack[depth];
        if (record.m_key != utExecution_None)
            continue;
        record.m_start = s_clock();
        record.m_nested = 0;
        record.m_key = key;
        return depth;
    }
    return c_logKeyStackFull;
}

void utExecutionProfiler::EndExecution(LogKey logKey)
{
    // Also turns away negative handles, so a handle outside the stack is ignored.
    if (static_cast<uint32_t>(logKey) >= static_cast<uint32_t>(c_stackDepth))
        return;
    StackRecord& record = m_stack[logKey];
    if (record.m_key == utExecution_None)
        return;
    const uint32_t elapsed = s_clock() - record.m_start;
    // With a frame from 0 to 100, block A from 10 to 40 and B inside it from 20 to 25, B gets 5, A
    // 30 - 5 = 25 and the frame 100 - 30 = 70, together 100.
    const uint32_t self = elapsed - record.m_nested;
    const utExecution row = record.m_key;
    // A block whose enclosing block already ended (blocks closed out of order) counts as opened
    // directly inside the frame; the free record's key is not a column.
    utExecution column = utExecution_Frame;
    if (logKey > 0 && m_stack[logKey - 1].m_key != utExecution_None)
        column = m_stack[logKey - 1].m_key;

    int32_t& cell = m_frame[row][column];
    // The first time replaces the marker; adding to -1 would lose one count.
    if (cell == -1)
        cell = static_cast<int32_t>(self);
    else
        cell = static_cast<int32_t>(static_cast<uint32_t>(cell) + self);
    // The peak follows the cell's running total, not single calls: two calls of 30 and 20 in one
    // frame count as 50.
    int32_t& peak = m_peak[row][column];
    const float peakValue = static_cast<float>(peak);
    const float frameValue = static_cast<float>(cell);
    const float larger = peakValue > frameValue ? peakValue : frameValue;
    // The float of a count near 2^31 can round past the largest 32-bit integer.
    peak = larger >= 2147483648.0f ? INT32_MAX : static_cast<int32_t>(larger);

    record.m_key = utExecution_None;
    // Adds self rather than elapsed time, because the inner blocks have already added their own
    // share. Free records are touched too, but BeginExecution zeroes the sum on reuse.
    for (StackRecord& each : m_stack)
        each.m_nested += self;
}

void utExecutionProfiler::EndFrame()
{
    // A full history drops its oldest entry: with capacity 4 and 4 held, entries 2, 1 and 0 move
    // to 3, 2 and 1. Going from the high end down copies each entry before it is overwritten.
    const int32_t held = m_historyCount < m_historyCapacity ? m_historyCount : m_historyCapacity - 1;
    for (int32_t i = held; i > 0; --i)
        std::memcpy(&m_history[i], &m_history[i - 1], sizeof(utExecutionProfilerResult));
    if (m_historyCount < m_historyCapacity)
        ++m_historyCount;

    // The frame block must end before the tables are copied, or its own time would be absent from
    // the entry.
    EndExecution(0);
    std::memcpy(m_history[0].m_frame, m_frame, sizeof(m_frame));
    std::memcpy(m_history[0].m_peak, m_peak, sizeof(m_peak));

    for (KeyState& state : m_keyState)
    {
        // One step per frame end: a key set to OffThenOnForOneFrame stays off for the rest of this
        // frame, records the whole next one and is then off. The else keeps both steps from
        // happening at once.
        if (state == KeyState_OffThenOnForOneFrame)
            state = KeyState_OnThenOff;
        else if (state == KeyState_OnThenOff)
            state = KeyState_Off;
    }
}

void utExecutionProfiler::SetKeyState(utExecution key, KeyState state)
{
    CheckKey(key, "SetKeyState");
    m_keyState[key] = state;
}

utExecutionProfiler::KeyState utExecutionProfiler::GetKeyState(utExecution key) const
{
    CheckKey(key, "GetKeyState");
    return m_keyState[key];
}
