/*
 * Runs the control statements of a cutscene script: waiting for a time or an event, triggering an
 * event, showing or hiding actors, wrapping another statement, and sending a command to a target.
 * Update advances a statement until it sets m_complete, after which further calls just hand dt
 * back; Reset rewinds the ones that keep progress. LoadSource and SaveSource handle the text form,
 * where word 0 is the keyword, while Serialise uses one path for both reading and writing. These
 * forms hold the settings only, not the progress, and statements that look up actors need their
 * parent script set before Update.
 */
#include "game/cutscene/script/OV_CutSceneControlStatements.h"

#include "game/core/OV_Game.h"
#include "game/cutscene/script/OV_CutSceneNamedActor.h"
#include "game/cutscene/script/OV_CutSceneScript.h"
#include "game/cutscene/script/OV_CutSceneToken.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"
#include "game/cutscene/system/OV_CutSceneInterfaceManager.h"

#include "files/HR_Serialiser.h"
#include "render/scene/SP_SceneNode.h"
#include "support/KSW_Trace.h"

namespace
{

// The flag-word bit that draws a node.
constexpr uint32_t c_statementShownFlag = 0x2;
constexpr const char* c_noParameter = "NULL";

// Whether the event board can hold the name.
bool EventNameFits(const kswString& name)
{
    // A name of exactly c_nameBytes characters is already too long.
    return name.size() < static_cast<size_t>(ovEvent::c_nameBytes);
}

// The words from first on, still owned by the caller.
ovCutSceneWords WordsFrom(const ovCutSceneWords& words, size_t first)
{
    // first must not exceed the number of words; both callers test HasWords for three words before
    // they pass 2.
    return ovCutSceneWords(words.begin() + static_cast<ptrdiff_t>(first), words.end());
}

} // namespace

// ovStatementWaitTime

float ovStatementWaitTime::Update(float dt)
{
    if (m_complete)
        return dt;
    // A negative remaining time means the wait has not begun, so the total is loaded on the first
    // update. The countdown itself goes below zero only in the step that completes the wait, so
    // the two cases cannot be confused.
    if (m_remainingTime < 0.0f)
        m_remainingTime = m_totalTime;
    m_remainingTime -= dt;
    // Reaching exactly zero ends the wait. A wait of 1.0 with steps of 0.4 leaves about 0.6, then
    // 0.2, then -0.2, and that last value goes to Overshoot together with dt. A total of 0 ends on
    // the first update.
    if (m_remainingTime > 0.0f)
        return dt;
    m_complete = true;
    return Overshoot(m_remainingTime, dt);
}

void ovStatementWaitTime::Serialise(hrSerialiser& s)
{
    ovCutSceneRoutines::SerialiseFloat(s, m_totalTime, nullptr);
}

bool ovStatementWaitTime::LoadSource(const ovCutSceneWords& words)
{
    if (!HasWords(words, 2))
        return false;
    ovCutSceneRoutines::SetFloat(words[1]->c_str(), m_totalTime);
    return true;
}

void ovStatementWaitTime::SaveSource(hrSerialiser& s)
{
    SourceKeyword(s, ovCutSceneToken::c_tokenWaitTime);
    SourceFloat(s, m_totalTime);
    s.TextNewLine();
}

void ovStatementWaitTime::Reset()
{
    m_complete = false;
    m_remainingTime = -1.0f;
}

// ovStatementWaitEvent

ovStatementWaitEvent::ovStatementWaitEvent()
    : ovCutSceneStatementBase(StatementType_WaitEvent),
      m_handler(new ovStatementEventHandler(this, &ovStatementWaitEvent::EventCallBack))
{
}

// The handler points back to this statement, so it has to be taken off the event board before it
// is deleted; otherwise a later event could call into freed memory.
ovStatementWaitEvent::~ovStatementWaitEvent()
{
    if (ovEvent::IsStarted())
        ovEvent::UnwaitEvent(m_handler);
    delete m_handler;
}

float ovStatementWaitEvent::Update(float dt)
{
    if (m_complete)
        return dt;
    // Registers once. If the event system has not started, later updates try again. The name's
    // length is tested here as well because Serialise, unlike LoadSource, accepts any length.
    if (!m_waiting && ovEvent::IsStarted() && EventNameFits(m_eventName))
    {
        ovEvent::WaitEvent(m_eventName.c_str(), m_handler);
        m_waiting = true;
    }
    return dt;
}

void ovStatementWaitEvent::Serialise(hrSerialiser& s)
{
    ovCutSceneRoutines::SerialiseWord(s, m_eventName, nullptr);
}

bool ovStatementWaitEvent::LoadSource(const ovCutSceneWords& words)
{
    if (!HasWords(words, 2))
        return false;
    if (!EventNameFits(*words[1]))
        return RejectLine(words, "Event name too long");
    m_eventName = *words[1];
    return true;
}

void ovStatementWaitEvent::SaveSource(hrSerialiser& s)
{
    SourceKeyword(s, ovCutSceneToken::c_tokenWaitEvent);
    SourceWord(s, m_eventName);
    s.TextNewLine();
}

// Taking the handler off the board keeps an event that arrives between the reset and the next
// Update from completing the statement early. Clearing m_waiting lets that Update register it
// again.
void ovStatementWaitEvent::Reset()
{
    m_complete = false;
    m_waiting = false;
    if (ovEvent::IsStarted())
        ovEvent::UnwaitEvent(m_handler);
}

// The only place where this statement completes; Update merely registers the handler and passes dt
// on.
void ovStatementWaitEvent::EventCallBack(const char*, void*)
{
    m_complete = true;
}

// ovStatementTriggerEvent

ovStatementTriggerEvent::~ovStatementTriggerEvent()
{
    delete m_parameter;
}

// Finishes on its first update, even when the event system is not running or the name is too long
// and nothing is triggered.
float ovStatementTriggerEvent::Update(float dt)
{
    if (m_complete)
        return dt;
    // Complete first: a waiter may reach this statement again from inside the trigger.
    m_complete = true;
    if (ovEvent::IsStarted() && EventNameFits(m_eventName))
        ovEvent::TriggerEvent(m_eventName.c_str(), m_parameter != nullptr ? m_parameter->GetAsVoidPtr() : nullptr);
    return dt;
}

void ovStatementTriggerEvent::Serialise(hrSerialiser& s)
{
    ovCutSceneRoutines::SerialiseWord(s, m_eventName, nullptr);
    // A missing parameter is written as the word NULL to keep the number of words fixed. A
    // parameter whose text is exactly NULL therefore reads back as none.
    kswString text = m_parameter != nullptr ? m_parameter->GetAsOutputString() : kswString(c_noParameter);
    ovCutSceneRoutines::SerialiseWord(s, text, nullptr);
    if (!s.Input())
        return;
    delete m_parameter;
    // After a failed read the text cannot be relied on, so no parameter is made from it. The old
    // one is already deleted, and this assignment replaces the stale pointer in either case.
    m_parameter = s.Good() && text != c_noParameter ? new ovCutSceneParameter(text) : nullptr;
}

bool ovStatementTriggerEvent::LoadSource(const ovCutSceneWords& words)
{
    if (!HasWords(words, 2))
        return false;
    if (!EventNameFits(*words[1]))
        return RejectLine(words, "Event name too long");
    m_eventName = *words[1];
    delete m_parameter;
    // The third word is optional, and an empty one counts as no parameter. SaveSource leaves the
    // word out in that case, so the line loads back the same way.
    m_parameter = words.size() >= 3 && !words[2]->empty() ? new ovCutSceneParameter(*words[2]) : nullptr;
    return true;
}

void ovStatementTriggerEvent::SaveSource(hrSerialiser& s)
{
    SourceKeyword(s, ovCutSceneToken::c_tokenTriggerEvent);
    SourceWord(s, m_eventName);
    if (m_parameter != nullptr)
        SourceWord(s, m_parameter->GetAsOutputString());
    s.TextNewLine();
}

// ovStatementMakeVisible

float ovStatementMakeVisible::Update(float dt)
{
    if (m_complete)
        return dt;
    // The reserved name acts on all creatures at once and needs no parent script. For other names
    // a missing script, actor or scene node is passed over silently, and the statement still
    // completes, so a wrong name does not hold up the script.
    if (m_actorName == ovCutSceneToken::c_tokenAllCreatures)
        ovCutSceneNamedActor::AllCreaturesVisible(m_visible);
    else if (m_parentScript != nullptr)
        if (ovCutSceneNamedActor* actor = m_parentScript->GetNamedActor(m_actorName.c_str()))
            if (spSceneNode* node = actor->GetSceneNode())
                node->SetAttribute(c_statementShownFlag, m_visible);
    m_complete = true;
    return dt;
}

void ovStatementMakeVisible::Serialise(hrSerialiser& s)
{
    ovCutSceneRoutines::SerialiseWord(s, m_actorName, nullptr);
    ovCutSceneRoutines::SerialiseBool(s, m_visible, nullptr);
}

bool ovStatementMakeVisible::LoadSource(const ovCutSceneWords& words)
{
    if (!HasWords(words, 3))
        return false;
    m_actorName = *words[1];
    ovCutSceneRoutines::SetBool(words[2]->c_str(), m_visible);
    return true;
}

void ovStatementMakeVisible::SaveSource(hrSerialiser& s)
{
    SourceKeyword(s, ovCutSceneToken::c_tokenMakeVisible);
    SourceWord(s, m_actorName);
    // Written as a word, which LoadSource hands to SetBool.
    SourceWord(s, m_visible ? "true" : "false");
    s.TextNewLine();
}

// ovStatementDoAction

ovStatementDoAction::~ovStatementDoAction()
{
    delete m_statement;
}

// Completion is copied from the nested statement after each step, so an action lasts exactly as
// long as what it wraps. An action without a statement completes at once.
float ovStatementDoAction::Update(float dt)
{
    if (m_complete)
        return dt;
    m_started = true;
    if (m_statement == nullptr)
    {
        m_complete = true;
        return dt;
    }
    const float left = m_statement->Update(dt);
    m_complete = m_statement->IsComplete();
    return left;
}

void ovStatementDoAction::Serialise(hrSerialiser& s)
{
    ovCutSceneRoutines::SerialiseWord(s, m_actionName, "Action name");
    // The type goes ahead of the nested data because the reader must create the right object
    // before that object can read its own fields. -1 stands for no statement.
    int32_t type = m_statement != nullptr ? m_statement->GetType() : -1;
    ovCutSceneRoutines::SerialiseInt(s, type, "-------- Statement type");
    if (s.Input())
    {
        delete m_statement;
        m_statement = nullptr;
        // Nesting has no use, and would recurse as deep as the data.
        if (s.Good() && type != StatementType_DoAction)
            m_statement = StatementFactory(static_cast<StatementType>(type));
        // Without an object the length of the nested data is unknown and the reader cannot step
        // over it, so the whole stream is marked as failed.
        if (m_statement == nullptr)
        {
            s.SetGood(false);
            return;
        }
        // The nested statement finds its actors through the same script as this one.
        m_statement->SetParentScript(m_parentScript);
    }
    if (m_statement != nullptr)
        m_statement->Serialise(s);
}

bool ovStatementDoAction::LoadSource(const ovCutSceneWords& words)
{
    if (!HasWords(words, 3))
        return false;
    m_actionName = *words[1];
    delete m_statement;
    // Cleared before the checks below, since a rejected line returns early and the destructor
    // would otherwise delete the old statement a second time.
    m_statement = nullptr;
    if (*words[2] == ovCutSceneToken::c_tokenDoAction)
        return RejectLine(words, "Action inside an action");
    m_statement = StatementFactory(*words[2]);
    if (m_statement == nullptr)
        return RejectLine(words, "Unknown action statement");
    m_statement->SetParentScript(m_parentScript);
    // Dropping two words puts the nested keyword at index 0, where each LoadSource expects its
    // own. From the words action, name, wait, 2.5 the nested statement sees wait, 2.5. If it
    // rejects them, it stays in place and false is returned.
    return m_statement->LoadSource(WordsFrom(words, 2));
}

void ovStatementDoAction::SaveSource(hrSerialiser& s)
{
    SourceKeyword(s, ovCutSceneToken::c_tokenDoAction);
    SourceWord(s, m_actionName);
    if (m_statement == nullptr)
    {
        s.TextNewLine();
        return;
    }
    s.TextFormatting(" ");
    // The nested statement continues on the same line and writes the line end itself.
    m_statement->SaveSource(s);
}

void ovStatementDoAction::Reset()
{
    m_started = false;
    m_complete = false;
    if (m_statement != nullptr)
        m_statement->Reset();
}

float ovStatementDoAction::GetTotalTime()
{
    return m_statement != nullptr ? m_statement->GetTotalTime() : 0.0f;
}

void ovStatementDoAction::SetTotalTime(float time)
{
    if (m_statement != nullptr)
        m_statement->SetTotalTime(time);
}

// ovStatementCommand

ovStatementCommand::~ovStatementCommand()
{
    delete m_command;
}

// A named actor of the script takes precedence over a global interface of the same name. Its
// interface is returned as it is, with no second try at the manager.
ovCutSceneInterface* ovStatementCommand::GetTargetInterface() const
{
    if (m_parentScript != nullptr)
        if (ovCutSceneNamedActor* actor = m_parentScript->GetNamedActor(m_targetName.c_str()))
            return actor->GetInterface();
    return ovCutSceneInterfaceManager::GetInterface(m_targetName);
}

// The target's function description tells which parameter is the duration. The result is null when
// the command, target, function or parameter is missing or the parameter is not a float. The
// pointer belongs to m_command and dies with it.
ovCutSceneParameter* ovStatementCommand::GetDurationParameter() const
{
    if (m_command == nullptr)
        return nullptr;
    const ovCutSceneInterface* target = GetTargetInterface();
    const ovFunctionInterfaceBase* function =
        target != nullptr ? target->GetFunction(m_command->GetFunctionName().c_str()) : nullptr;
    if (function == nullptr)
        return nullptr;
    ovCutSceneParameter* duration = m_command->GetParam(function->GetDurationIndex());
    return duration != nullptr && duration->GetType() == c_ovTypeFloat ? duration : nullptr;
}

float ovStatementCommand::GetTotalTime()
{
    const ovCutSceneParameter* duration = GetDurationParameter();
    return duration != nullptr ? duration->GetFloat() : 0.0f;
}

// Changes the command's own parameter, so the new time is also what gets sent to the target and
// what SaveSource writes. Without a duration parameter the call has no effect.
void ovStatementCommand::SetTotalTime(float time)
{
    if (ovCutSceneParameter* duration = GetDurationParameter())
        duration->SetFloat(time);
}

float ovStatementCommand::Update(float dt)
{
    if (m_complete)
        return dt;
    if (!m_started)
    {
        // Read once at the start; a later SetTotalTime does not alter a command that is already
        // running.
        m_remainingTime = GetTotalTime();
        // Set before the command goes out, so that an Update reached again from inside its
        // execution does not send it twice.
        m_started = true;
        if (m_command != nullptr)
        {
            kswTraceOutput("ovCutSceneSystem -- step %d: command \"%s\" \"%s\"\n",
                           static_cast<int>(ovGame::GetSimulationFrameCounter()), m_targetName.c_str(),
                           m_command->GetFunctionName().c_str());
            ovCutSceneNamedActor* actor =
                m_parentScript != nullptr ? m_parentScript->GetNamedActor(m_targetName.c_str()) : nullptr;
            // The script's own interface comes first, then a named actor, and any other name goes
            // to the interface manager.
            if (m_targetName == ovCutSceneToken::c_tokenThis)
            {
                if (m_parentScript != nullptr)
                    m_parentScript->GetInterface()->Execute(*m_command);
            }
            else if (actor != nullptr)
                actor->TryCommand(*m_command);
            else
                ovCutSceneInterfaceManager::ExecutionTry(m_targetName, *m_command);
        }
    }
    m_remainingTime -= dt;
    // Unlike the timed wait, exactly zero still counts as running. A duration of 1.0 with steps of
    // 0.5 reaches 0 on the second update and completes on the third with -0.5. Without a duration
    // the first step above zero completes it.
    if (m_remainingTime >= 0.0f)
        return 0.0f;
    m_complete = true;
    return Overshoot(m_remainingTime, dt);
}

void ovStatementCommand::Serialise(hrSerialiser& s)
{
    ovCutSceneRoutines::SerialiseWord(s, m_targetName, nullptr);
    if (s.Input())
    {
        // Reading starts from a fresh command, so nothing of the previous one survives.
        delete m_command;
        m_command = new ovCutSceneCommand;
    }
    if (m_command != nullptr)
        m_command->Serialise(s);
}

bool ovStatementCommand::LoadSource(const ovCutSceneWords& words)
{
    if (!HasWords(words, 3))
        return false;
    m_targetName = *words[1];
    delete m_command;
    // The command gets the words from the function name on, in the order SaveSource writes them:
    // function name first, then the parameters.
    m_command = new ovCutSceneCommand(WordsFrom(words, 2));
    return true;
}

void ovStatementCommand::SaveSource(hrSerialiser& s)
{
    SourceKeyword(s, ovCutSceneToken::c_tokenCommand);
    SourceWord(s, m_targetName);
    if (m_command != nullptr)
    {
        SourceWord(s, m_command->GetFunctionName());
        for (int i = 0; i < m_command->GetNumParams(); ++i)
            SourceWord(s, m_command->GetParam(i)->GetAsOutputString());
    }
    s.TextNewLine();
}

// Target and command are kept; clearing m_started makes the next Update send the command again and
// reload its duration.
void ovStatementCommand::Reset()
{
    m_started = false;
    m_remainingTime = 0.0f;
    m_complete = false;
}
