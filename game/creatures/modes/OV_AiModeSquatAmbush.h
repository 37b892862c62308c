#pragma once
// The two attack routines that chain the step modes and the actor attack: the squat attack fires at
// the player and, unless the player is close, ducks, waits and stands up again; the ambush attack
// lines the creature up with its node, leaps out when the player is in front, fires and leaps back.
// Close means within 5 units of the creature.

#include "game/creatures/modes/OV_AiMode.h"

#include <cstdint>

class ovCreatureAi2;

// Action option 8.
class ovAiModeSquatAttack : public ovAiModeActionOptionBase
{
public:
    static constexpr float c_squatTime = 1.0f;

    ovAiModeSquatAttack() { Reset(); }
    void Call(ovAiMode* caller) override;
    void Reset() override { m_state = m_resumeState = 6; }
    void Update(float dt) override;
    void DoReturn(float dt) override
    {
        m_state = m_resumeState;
        Update(dt);
    }
    int32_t GetState() const { return m_state; }

    // Whether the player is within 5 units of the creature.
    static bool IsPlayerClose(const ovCreatureAi2& owner);

private:
    int32_t m_state;
    int32_t m_resumeState;
};

// Action options 9 and 10: the leap out goes one way (9: true, 10: false), the leap back the other.
class ovAiModeAmbushAttack : public ovAiModeActionOptionBase
{
public:
    static constexpr float c_waitBeforeJump = 0.5f;
    // Half the angle of the front in which the player draws the creature out, radians.
    static constexpr float c_frontHalfAngle = 0.7853982f;

    ovAiModeAmbushAttack() { Reset(); }
    void Call(ovAiMode* caller) override;
    void Reset() override
    {
        m_state = m_resumeState = 8;
        m_jumpDirection = false;
    }
    void Update(float dt) override;
    void DoReturn(float dt) override
    {
        m_state = m_resumeState;
        Update(dt);
    }
    int32_t GetState() const { return m_state; }
    bool GetJumpDirection() const { return m_jumpDirection; }

private:
    // The actor's scene node takes the node's orientation.
    void FaceNode();

    int32_t m_state;
    int32_t m_resumeState;
    bool m_jumpDirection;
};
