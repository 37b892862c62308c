/*
 * Keeps a bounded log of debug lines in a singleton that game code may write to without checking
 * that it exists: until Create() runs, and again after Destroy(), Log() returns at once.
 */
#include "game/shell/UT_CreatureDebugger.h"

#include "game/creatures/OV_CreatureBase.h"

#include "support/KSW_Time.h"

utCreatureDebugger* utCreatureDebugger::s_instance = nullptr;

void utCreatureDebugger::Create()
{
    if (s_instance == nullptr)
        s_instance = new utCreatureDebugger;
}

void utCreatureDebugger::Destroy()
{
    delete s_instance;
    s_instance = nullptr;
}

void utCreatureDebugger::Log(int count, const ovCreatureBase* creature, const kswString& text)
{
    if (s_instance == nullptr || count < 6 || count % 5 != 0)
        return;
    kswString line("[");
    line += creature != nullptr ? creature->GetTypeInfo()->name() : "";
    line += "] ";
    line += text;
    s_instance->m_lines.push_back(line);
    s_instance->m_times.push_back(kswProfiler::GetCurrentMicros());
    if (static_cast<int>(s_instance->m_lines.size()) > c_maxLines)
    {
        // Both deques shrink together, since one index must name a line and its own time.
        s_instance->m_lines.pop_front();
        s_instance->m_times.pop_front();
    }
}
