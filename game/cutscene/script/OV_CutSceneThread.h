#pragma once
// One thread of a cut-scene script: a named sequence of statements with its own clock. It runs from
// load, from its trigger event or from the script's clean-up, and steps through its statements in
// order, handing the time a finished statement did not use to the next one in the same step.
//
// Source: a header line "thread" [name [event]], then the body between '{' and '}', one statement a
// line. A header of one word runs at once unnamed ("NULL"); two words run at once unless the name is
// "CleanUp"; three wait for the event; more give a thread that neither runs nor waits.

#include "game/core/OV_Event.h"
#include "game/cutscene/script/OV_CutSceneStatementBase.h"

#include <vector>

class ovCutSceneThread;

// Starts its thread when the thread's trigger event fires.
class ovCutSceneThreadEventHandler : public ovEventHandler
{
public:
    explicit ovCutSceneThreadEventHandler(ovCutSceneThread* thread) : m_thread(thread) {}
    void CallBack(const char* eventName, void* data) override;

private:
    ovCutSceneThread* m_thread;
};

class ovCutSceneThread
{
public:
    explicit ovCutSceneThread(ovCutSceneScript* parent);
    // Withdraws the wait and deletes every statement.
    ~ovCutSceneThread();
    ovCutSceneThread(const ovCutSceneThread&) = delete;
    ovCutSceneThread& operator=(const ovCutSceneThread&) = delete;

    // Reads the header at position (that of the word "thread") and the body after it. Unknown
    // keywords are logged and skipped; statements that refuse their line are dropped.
    void LoadSource(const kswString& text, size_t position);
    // Count, name, trigger event ("NULL" for none), then each statement's type and stored form.
    void Serialise(hrSerialiser& s);

    // True: running, the script's actors resumed. False: stopped, looping sounds stopped.
    void Run(bool run);
    void Update(float dt);
    // With the game's step time.
    void Update();
    // Back to the start, not running, for a thread started by an event (not "CleanUp").
    void Reset();
    // The next update rewinds (as Reset) and runs the thread.
    void RequestReset() { m_resetRequest = true; }
    // The trigger event fired: run and step at once with the game's step time (unless cut-scenes are
    // disabled); a thread stepping already is only set running.
    void OnTriggerEvent();

    const char* GetName() const { return m_name.c_str(); }
    const char* GetTriggerEvent() const { return m_triggerEvent.c_str(); }
    bool IsRunning() const { return m_running; }
    int GetNumStatements() const { return static_cast<int>(m_entries.size()); }
    ovCutSceneStatementBase* GetStatement(int index) const { return m_entries[static_cast<size_t>(index)].m_statement; }
    bool IsDone(int index) const { return m_entries[static_cast<size_t>(index)].m_done; }
    int GetCurrent() const { return m_current; }
    float GetClock() const { return m_clock; }

private:
    struct Entry
    {
        ovCutSceneStatementBase::StatementType m_type;
        ovCutSceneStatementBase* m_statement;
        bool m_done;
    };

    void DeleteStatements();
    // Waits on the trigger event; false (logged) when the event board cannot hold the name.
    bool WaitForTrigger();
    // Takes the statement of a line of words; unknown keywords are logged.
    void AddStatement(const ovCutSceneWords& words);

    std::vector<Entry> m_entries;
    kswString m_triggerEvent;
    kswString m_name;
    int m_current = 0;
    bool m_running = false;
    bool m_stepping = false;
    ovCutSceneScript* m_parentScript;
    bool m_resetRequest = false;
    float m_clock = 0.0f;
    ovCutSceneThreadEventHandler* m_eventHandler;
};
