#pragma once
// The modes that move an AI creature through the command-node graph: the patrol start of a sleeping
// creature, the attack start of an awake one at its own node, the follow mode that runs the current
// node's action as often as the node says and moves on, the walk to the next node (passing plain path
// nodes) and the idle while the creature waits for an attack token.

#include "game/creatures/modes/OV_AiMode.h"

#include "support/ML_Vector.h"

#include <cstdint>

class ovCommandNode;

// Hands a sleeping creature to the follow mode at its patrol node; stands when there is none or it
// is held.
class ovAiModePatrolMain : public ovAiModeNoParams
{
public:
    ovAiModePatrolMain() { Reset(); }
    void Call(ovAiMode* caller) override;
    void Reset() override { m_state = 2; }
    void Update(float dt) override;
    // Fatal: nothing returns to it.
    void DoReturn(float dt) override;
    int32_t GetState() const { return m_state; }

private:
    int32_t m_state;
};

// Restarts the follow mode at the creature's own node each step it is current.
class ovAiModeAttackMain : public ovAiModeNoParams
{
public:
    void Call(ovAiMode* caller) override { HaveBeenCalled(caller); }
    void Reset() override {}
    void Update(float dt) override;
    void DoReturn(float) override {}

private:
    // The missing own node is reported once.
    bool m_reported = false;
};

// Runs the current node's action the node's repeat count of times (-1: for ever), then walks on.
class ovAiModeCommandNodeFollowMode : public ovAiModeNoParams
{
public:
    ovAiModeCommandNodeFollowMode() { Reset(); }
    void Call(ovAiMode* caller) override;
    void Reset() override;
    void Update(float dt) override;
    void DoReturn(float dt) override;
    int32_t GetState() const { return m_state; }
    int32_t GetRepeatCounter() const { return m_repeatCounter; }

private:
    int32_t m_state;
    int32_t m_resumeState;
    int32_t m_repeatCounter;
};

// Walks to the next node: returns at a node with an action, walks on past plain ones, restarts a walk
// that ended short and chooses again after ten such failures.
class ovAiModeGotoNextNode : public ovAiModeNoParams
{
public:
    // Failures after which the node is chosen again.
    static constexpr int32_t c_failuresToChooseAgain = 10;
    // A trace line at every multiple of this many failures.
    static constexpr int32_t c_failuresToReport = 20;

    ovAiModeGotoNextNode() { Reset(); }
    void Call(ovAiMode* caller) override;
    void Reset() override;
    void Update(float dt) override;
    void DoReturn(float) override {}
    // What a creature kind does while walking; nothing here.
    virtual void DoUpdateBehaviour(float) {}

    int32_t GetState() const { return m_state; }
    int32_t GetConsecutiveFailures() const { return m_consecutiveFailures; }
    const mlVector3D& GetTargetPosition() const { return m_targetPosition; }

private:
    // The walk ended short of the target.
    void Retry();

    int32_t m_state;
    mlVector3D m_targetPosition{0.0f, 0.0f, 0.0f};
    int32_t m_consecutiveFailures = 0;
    ovCommandNode* m_nodeLeft;
    ovCommandNode* m_nodeAimedAt;
};

// Idles until the creature has been granted an attack token in six updates, then returns.
class ovAiModeWasteTime : public ovAiModeNoParams
{
public:
    static constexpr int32_t c_grantsNeeded = 6;
    static constexpr float c_idleTime = 2.0f;

    ovAiModeWasteTime() { Reset(); }
    void Call(ovAiMode* caller) override;
    void Reset() override
    {
        m_state = 3;
        m_tokenCounter = 0;
    }
    void Update(float dt) override;
    void DoReturn(float) override {}
    int32_t GetState() const { return m_state; }
    int32_t GetTokenCounter() const { return m_tokenCounter; }

private:
    int32_t m_state;
    int32_t m_tokenCounter;
    float m_idleTimer = 0.0f;
};
