#pragma once
// A phase of the program that owns the screen for a while: created, started, run until it declares
// itself finished, shut down and deleted by its owner. The base fixes the life cycle and the
// per-frame order (simulations, then sync and render unless the phase ended); subclasses do the work.

#include <cstdint>

class ovExecutor
{
public:
    enum ExecuteState : int32_t
    {
        ExecuteState_Running = 0,
        ExecuteState_Ended = 1, // the phase is over and the program goes on
        ExecuteState_Quit = 2,  // the program is to end
    };

    // Running.
    ovExecutor() = default;
    virtual ~ovExecutor() = default;
    ovExecutor(const ovExecutor&) = delete;
    ovExecutor& operator=(const ovExecutor&) = delete;

    // Acquires everything the phase needs; called once by the owner before Execute.
    virtual void Startup() {}
    // Runs frames until the state is no longer running: per frame the profiler's BeginFrame,
    // ExecuteSimulations, and unless that ended the phase SyncFrame, RenderFrame and the profiler's
    // EndFrame. Fatal when there is no execution profiler.
    virtual void Execute();
    // Releases what Startup acquired; called once by the owner after Execute.
    virtual void Shutdown() {}
    virtual void RenderFrame() {}
    virtual void ExecuteSimulations() {}
    virtual void SyncFrame() {}

    void EndExecution() { m_executeState = ExecuteState_Ended; }
    void ExitExecution() { m_executeState = ExecuteState_Quit; }
    void SetExecuteState(ExecuteState state) { m_executeState = state; }
    ExecuteState GetExecuteState() const { return m_executeState; }
    bool IsExecutionFinished() const { return m_executeState != ExecuteState_Running; }

    // Markers naming the step of Startup or Shutdown about to run; each name goes to the trace.
    void StartConstructionPhase(const char* phaseName);
    void StartDestructionPhase(const char* phaseName);

private:
    ExecuteState m_executeState = ExecuteState_Running;
};

// The owner's steps for one phase: Startup, Execute, read the state, Shutdown, delete. Returns the
// state read after Execute.
ovExecutor::ExecuteState ovRunExecutor(ovExecutor* executor);
