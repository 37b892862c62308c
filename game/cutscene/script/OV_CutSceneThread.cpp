/*
 * Loads a thread's statements from source text or the stored form and steps through them by time.
 * Both loaders empty the entry list first, then either set the thread running or register its
 * handler for the trigger event, whose callback leads to OnTriggerEvent. Update works on the entry
 * at m_current and moves on when that one completes, passing along the time left over. It does not
 * test m_running itself. The thread owns its statements and its handler and deletes both.
 */
#include "game/cutscene/script/OV_CutSceneThread.h"

#include "game/core/OV_Game.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/cutscene/script/OV_CutSceneControlStatements.h"
#include "game/cutscene/script/OV_CutSceneScript.h"
#include "game/cutscene/script/OV_CutSceneSoundEffectStatements.h"
#include "game/cutscene/script/OV_CutSceneToken.h"

#include "files/HR_Serialiser.h"
#include "support/KSW_Trace.h"

namespace
{

// Serialise writes this word for an empty trigger and reads it back as no trigger, so an event of
// this name cannot be told from none in the stored form.
constexpr const char* c_noName = "NULL";

// The play-sound statement of an entry, bare or named by a do-action.
ovStatementPlaySound* PlaySoundOf(ovCutSceneStatementBase* statement)
{
    // A do-action may hold no statement, so the result is tested for null before its type is read.
    if (statement->GetType() == ovCutSceneStatementBase::StatementType_DoAction)
        statement = static_cast<ovStatementDoAction*>(statement)->GetStatement();
    if (statement == nullptr || statement->GetType() != ovCutSceneStatementBase::StatementType_PlaySound)
        return nullptr;
    return static_cast<ovStatementPlaySound*>(statement);
}

} // namespace

void ovCutSceneThreadEventHandler::CallBack(const char*, void*)
{
    m_thread->OnTriggerEvent();
}

// The handler just stores the thread's pointer here. Nothing is waited on until a loader finds a
// trigger event.
ovCutSceneThread::ovCutSceneThread(ovCutSceneScript* parent)
    : m_parentScript(parent), m_eventHandler(new ovCutSceneThreadEventHandler(this))
{
}

ovCutSceneThread::~ovCutSceneThread()
{
    // The handler has to leave the event board before it is deleted, or a later event could reach
    // it through a dangling pointer.
    if (ovEvent::IsStarted())
        ovEvent::UnwaitEvent(m_eventHandler);
    DeleteStatements();
    delete m_eventHandler;
}

void ovCutSceneThread::DeleteStatements()
{
    // The entries hold plain pointers, so clearing the vector alone would leak the statements.
    for (Entry& entry : m_entries)
        delete entry.m_statement;
    m_entries.clear();
    m_current = 0;
}

bool ovCutSceneThread::WaitForTrigger()
{
    // The longest name accepted has c_nameBytes - 1 characters, which makes c_nameBytes with its
    // ending zero.
    if (m_triggerEvent.size() >= static_cast<size_t>(ovEvent::c_nameBytes))
    {
        ovCutSceneSystem::CompileError(kswFormatString("Event name too long: \"%s\"", m_triggerEvent.c_str()));
        return false;
    }
    // When events are not started, no wait is registered, yet the name is kept and the answer is
    // still true.
    if (ovEvent::IsStarted())
        ovEvent::WaitEvent(m_triggerEvent.c_str(), m_eventHandler);
    return true;
}

void ovCutSceneThread::AddStatement(const ovCutSceneWords& words)
{
    // Guards the use of words[0] below. A line without words is skipped and logs nothing.
    if (words.empty())
        return;
    ovCutSceneStatementBase* statement = ovCutSceneStatementBase::StatementFactory(*words[0]);
    if (statement == nullptr)
    {
        ovCutSceneSystem::CompileError(kswFormatString("Unknown statement type \"%s\"", words[0]->c_str()));
        return;
    }
    // Comes before LoadSource because statements look up their actors in the script while they
    // load.
    statement->SetParentScript(m_parentScript);
    if (!statement->LoadSource(words))
    {
        // The statement is not in the entry list yet, so nothing else would delete it. The refusal
        // was logged by the statement.
        delete statement;
        return;
    }
    m_entries.push_back({statement->GetType(), statement, false});
}

void ovCutSceneThread::LoadSource(const kswString& text, size_t position)
{
    DeleteStatements();
    // The line is cut out of a copy, as the full text is needed again for the body.
    kswString header(text);
    ovCutSceneRoutines::GetLine(header, position);
    ovCutSceneWords words;
    const int count = ovCutSceneRoutines::Split(words, header);
    m_triggerEvent.clear();
    m_running = false;
    if (count == 1)
    {
        m_name = c_noName;
        m_running = true;
    }
    else if (count == 2)
    {
        m_name = *words[1];
        m_running = m_name != ovCutSceneToken::c_tokenCleanUp;
    }
    else if (count == 3)
    {
        m_name = *words[1];
        m_triggerEvent = *words[2];
        // The answer is not used: with a refused name the thread stays loaded but not running.
        WaitForTrigger();
    }
    else
        m_name.clear();
    kswClearContainerOfPointers(words);

    // The body: past the first '{' and the character after it, up to the next '}'.
    const size_t open = text.find('{', position);
    if (open == kswString::npos)
        return;
    // For "{\nwaitTime 1\n}" open is 0, start 2 and close 13, so the body is the 11 characters
    // "waitTime 1\n".
    const size_t start = open + 2;
    if (start >= text.size())
        return;
    const size_t close = text.find('}', start);
    // Without a closing brace the body runs to the end of the text.
    const kswString body = text.substr(start, close == kswString::npos ? kswString::npos : close - start);
    if (ovCutSceneRoutines::JustWhiteSpace(body))
        return;
    ovCutSceneWords lines;
    ovCutSceneRoutines::Split(lines, body, 0, "\n");
    for (const kswString* line : lines)
    {
        ovCutSceneRoutines::Split(words, *line);
        AddStatement(words);
        kswClearContainerOfPointers(words);
    }
    kswClearContainerOfPointers(lines);
}

void ovCutSceneThread::Serialise(hrSerialiser& s)
{
    // When writing this is the real number; when reading it is replaced by the stored one and
    // bounds the loop below.
    int32_t count = GetNumStatements();
    ovCutSceneRoutines::SerialiseInt(s, count, "Number of statements");
    ovCutSceneRoutines::SerialiseWord(s, m_name, "Name of this action/thread");
    kswString trigger = m_triggerEvent.empty() ? kswString(c_noName) : m_triggerEvent;
    ovCutSceneRoutines::SerialiseWord(s, trigger, "Event that triggers this action/thread");
    if (!s.Input())
    {
        for (Entry& entry : m_entries)
        {
            // The type goes ahead of the statement's own fields because the reader needs it to
            // make the right object.
            int32_t type = entry.m_type;
            ovCutSceneRoutines::SerialiseInt(s, type, "-------- Statement type");
            entry.m_statement->Serialise(s);
        }
        return;
    }
    DeleteStatements();
    m_running = false;
    m_triggerEvent.clear();
    // After a failed header read the thread is left empty, stopped and without a trigger.
    if (!s.Good())
        return;
    if (trigger != c_noName)
    {
        m_triggerEvent = trigger;
        WaitForTrigger();
    }
    else
        m_running = m_name != ovCutSceneToken::c_tokenCleanUp;
    for (int32_t i = 0; i < count && s.Good(); ++i)
    {
        // Starts at a number that names no statement.
        int32_t type = -1;
        ovCutSceneRoutines::SerialiseInt(s, type, nullptr);
        ovCutSceneStatementBase* statement =
            s.Good() ? ovCutSceneStatementBase::StatementFactory(static_cast<ovCutSceneStatementBase::StatementType>(type))
                     : nullptr;
        if (statement == nullptr)
        {
            // Without a known type the extent of the fields that follow is unknown, so the rest
            // cannot be read and the whole stream is marked bad.
            s.SetGood(false);
            break;
        }
        statement->SetParentScript(m_parentScript);
        statement->Serialise(s);
        // A dropped statement is left out and reading goes on, so fewer entries than the stored
        // count may result. A bad stream ends the loop through its condition.
        if (!s.Good() || statement->IsDropped())
        {
            delete statement;
            continue;
        }
        m_entries.push_back({statement->GetType(), statement, false});
    }
}

void ovCutSceneThread::Run(bool run)
{
    // Neither m_current nor the clock is touched, so running again after a stop goes on from the
    // same statement.
    m_running = run;
    if (run)
    {
        if (m_parentScript != nullptr)
            m_parentScript->PauseActors(false);
        return;
    }
    for (Entry& entry : m_entries)
        if (ovStatementPlaySound* sound = PlaySoundOf(entry.m_statement))
            sound->StopPlaying();
}

void ovCutSceneThread::Reset()
{
    // A thread without a trigger event is never rewound, and neither is the clean-up thread.
    if (m_triggerEvent.empty() || m_name == ovCutSceneToken::c_tokenCleanUp)
        return;
    m_current = 0;
    m_clock = 0.0f;
    m_running = false;
    for (Entry& entry : m_entries)
    {
        entry.m_done = false;
        entry.m_statement->Reset();
    }
}

void ovCutSceneThread::Update(float dt)
{
    if (m_resetRequest)
    {
        kswTraceOutput("ovCutSceneSystem -- step %d: thread \"%s\" starts again\n",
                       static_cast<int>(ovGame::GetSimulationFrameCounter()), m_name.c_str());
        // Reset clears m_running, so Run has to follow it. A thread that Reset refuses keeps its
        // place and is just set running.
        Reset();
        Run(true);
        m_resetRequest = false;
    }
    m_clock += dt;
    // With no statements this is -1 and the loop does not run.
    const int last = GetNumStatements() - 1;
    // A statement may fire this thread's own trigger event during the loop; the flag stops
    // OnTriggerEvent from entering Update a second time.
    m_stepping = true;
    float time = dt;
    // The bound is read again on each pass, so raising m_current lets the next statement run in
    // the same step. If the current one ends 0.04 into a step of 0.1, it returns 0.06, and the
    // next is updated with 0.06. An unfinished statement leaves m_current alone and so ends the
    // loop.
    for (int i = 0; i <= m_current && i <= last; ++i)
    {
        Entry& entry = m_entries[static_cast<size_t>(i)];
        if (entry.m_done)
            continue;
        time = entry.m_statement->Update(time);
        if (!entry.m_statement->IsComplete())
            continue;
        // The index stays on the last entry once that is finished; its done flag then keeps later
        // updates from running it again.
        if (i == m_current && m_current < last)
            ++m_current;
        entry.m_done = true;
    }
    m_stepping = false;
}

void ovCutSceneThread::Update()
{
    Update(ovGame::GetStepTime());
}

void ovCutSceneThread::OnTriggerEvent()
{
    if (ovCutSceneSystem::CutScenesDisabled())
        return;
    // A repeated trigger does not rewind: entries already done stay done until Reset.
    Run(true);
    // Fired from inside its own step: it goes on from there, not again within the trigger.
    if (!m_stepping)
        Update();
    if (m_parentScript != nullptr)
        m_parentScript->Activate(true);
}
