#pragma once
// The control statements of cut-scene threads: waiting a time or for an event, triggering an event,
// showing or hiding an actor, naming an action, and calling a game function by command.

#include "game/cutscene/script/OV_CutSceneStatementBase.h"

#include "game/core/OV_Event.h"

class ovCutSceneCommand;
class ovCutSceneInterface;
class ovCutSceneParameter;

// "waitTime" seconds: completes once its time has run, handing on the overshoot.
class ovStatementWaitTime : public ovCutSceneStatementBase
{
public:
    ovStatementWaitTime() : ovCutSceneStatementBase(StatementType_WaitTime) {}

    float Update(float dt) override;
    void Serialise(hrSerialiser& s) override;
    bool LoadSource(const ovCutSceneWords& words) override;
    void SaveSource(hrSerialiser& s) override;
    void Reset() override;
    float GetTotalTime() override { return m_totalTime; }
    void SetTotalTime(float time) override { m_totalTime = time; }

private:
    float m_totalTime = 0.0f;
    float m_remainingTime = -1.0f; // negative: not started
};

class ovStatementWaitEvent;

// Passes an event's call on to the wait statement that owns it.
class ovStatementEventHandler : public ovEventHandler
{
public:
    using Member = void (ovStatementWaitEvent::*)(const char*, void*);
    ovStatementEventHandler(ovStatementWaitEvent* statement, Member member) : m_statement(statement), m_member(member) {}
    void CallBack(const char* eventName, void* data) override { (m_statement->*m_member)(eventName, data); }

private:
    ovStatementWaitEvent* m_statement;
    Member m_member;
};

// "waitEvent" name: waits on the event from its first update (an earlier firing is missed) and
// completes when it fires; the thread moves on at its next update.
class ovStatementWaitEvent : public ovCutSceneStatementBase
{
public:
    ovStatementWaitEvent();
    // Withdraws the wait.
    ~ovStatementWaitEvent() override;

    float Update(float dt) override;
    void Serialise(hrSerialiser& s) override;
    // False for a name longer than the event board holds.
    bool LoadSource(const ovCutSceneWords& words) override;
    void SaveSource(hrSerialiser& s) override;
    // Withdraws the wait too.
    void Reset() override;
    void EventCallBack(const char* eventName, void* data);
    bool IsWaiting() const { return m_waiting; }

private:
    kswString m_eventName;
    bool m_waiting = false;
    ovStatementEventHandler* m_handler;
};

// "triggerEvent" name [parameter]: triggers the event with the parameter's value as data (null
// without one) and completes; it is complete before the waiters run.
class ovStatementTriggerEvent : public ovCutSceneStatementBase
{
public:
    ovStatementTriggerEvent() : ovCutSceneStatementBase(StatementType_TriggerEvent) {}
    ~ovStatementTriggerEvent() override;

    float Update(float dt) override;
    void Serialise(hrSerialiser& s) override;
    // False for a name longer than the event board holds.
    bool LoadSource(const ovCutSceneWords& words) override;
    void SaveSource(hrSerialiser& s) override;
    const ovCutSceneParameter* GetParameter() const { return m_parameter; }

private:
    kswString m_eventName;
    ovCutSceneParameter* m_parameter = nullptr;
};

// "makeVisible" actor flag: shows ("true") or hides the actor's node, or with "allCreatures" every
// active creature and the player, stopping creature updates while they are hidden.
class ovStatementMakeVisible : public ovCutSceneStatementBase
{
public:
    ovStatementMakeVisible() : ovCutSceneStatementBase(StatementType_MakeVisible) {}

    float Update(float dt) override;
    void Serialise(hrSerialiser& s) override;
    bool LoadSource(const ovCutSceneWords& words) override;
    void SaveSource(hrSerialiser& s) override;

private:
    kswString m_actorName;
    bool m_visible = false;
};

// "doAction" name keyword words...: a named statement of another kind, so that the thread can find
// it when it stops; runs and completes with it.
class ovStatementDoAction : public ovCutSceneStatementBase
{
public:
    ovStatementDoAction() : ovCutSceneStatementBase(StatementType_DoAction) {}
    ~ovStatementDoAction() override;

    float Update(float dt) override;
    void Serialise(hrSerialiser& s) override;
    // False when the inner keyword is unknown or a do-action, or the inner statement refuses its words.
    bool LoadSource(const ovCutSceneWords& words) override;
    void SaveSource(hrSerialiser& s) override;
    void Reset() override;
    float GetTotalTime() override;
    void SetTotalTime(float time) override;

    const kswString& GetActionName() const { return m_actionName; }
    ovCutSceneStatementBase* GetStatement() const { return m_statement; }

private:
    kswString m_actionName;
    bool m_started = false;
    ovCutSceneStatementBase* m_statement = nullptr;
};

// "command" target function parameters...: calls the function on the script ("this"), on a named
// actor or on a static command group once, then waits the command's duration: the value of the
// parameter its function names, none when the function names none.
class ovStatementCommand : public ovCutSceneStatementBase
{
public:
    ovStatementCommand() : ovCutSceneStatementBase(StatementType_Command) {}
    ~ovStatementCommand() override;

    float Update(float dt) override;
    void Serialise(hrSerialiser& s) override;
    bool LoadSource(const ovCutSceneWords& words) override;
    void SaveSource(hrSerialiser& s) override;
    void Reset() override;
    // The duration, 0 when the command has none.
    float GetTotalTime() override;
    // Sets the duration parameter's value when there is one.
    void SetTotalTime(float time) override;

    const ovCutSceneCommand* GetCommand() const { return m_command; }

private:
    // The target's interface for the duration lookup: a named actor's, else a static group's.
    ovCutSceneInterface* GetTargetInterface() const;
    // The command's Float parameter its function names as the duration, or null.
    ovCutSceneParameter* GetDurationParameter() const;

    kswString m_targetName;
    ovCutSceneCommand* m_command = nullptr;
    float m_remainingTime = 0.0f;
    bool m_started = false;
};
