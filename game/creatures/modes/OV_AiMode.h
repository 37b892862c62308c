#pragma once
// The AI-mode framework: small state machines a creature owns for its whole life, one object per mode
// kind. Exactly one mode is current; the creature runs its Update once per step. A mode hands control
// to another by calling it and gets it back when the callee returns, so modes behave like procedures
// whose stack frames are the mode objects themselves (a mode is on the chain at most once).

class ovCreatureAi2;

class ovAiMode
{
public:
    ovAiMode() = default;
    virtual ~ovAiMode() = default;
    ovAiMode(const ovAiMode&) = delete;
    ovAiMode& operator=(const ovAiMode&) = delete;

    // Back to the idle state, ready to be called again.
    virtual void Reset() = 0;
    // One step of the current mode.
    virtual void Update(float dt) = 0;
    // A callee returned: typically the resume state runs in this same step.
    virtual void DoReturn(float dt) = 0;

    void SetOwner(ovCreatureAi2* owner) { m_owner = owner; }
    ovCreatureAi2* GetOwner() const { return m_owner; }
    ovAiMode* GetCaller() const { return m_caller; }

    // Records the caller (null: started by the creature) and becomes the owner's current mode.
    void HaveBeenCalled(ovAiMode* caller);
    // Resets this mode, makes the caller current and runs its DoReturn with dt. The caller must be set.
    void ReturnToCaller(float dt);
    // Its own DoReturn: passes to the resume state within the step.
    void Return(float dt) { DoReturn(dt); }

private:
    ovCreatureAi2* m_owner = nullptr;
    ovAiMode* m_caller = nullptr;
};

// A mode called with nothing but its caller.
class ovAiModeNoParams : public ovAiMode
{
public:
    virtual void Call(ovAiMode* caller) = 0;
};

// A mode a command node's action option can select.
class ovAiModeActionOptionBase : public ovAiModeNoParams
{
public:
    // A mode answering true is skipped when the creature chooses its next node; false here.
    virtual bool IsFatalError() const { return false; }
};
