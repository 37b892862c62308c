#pragma once
// The in-game executor's timing as the rest of the game reads it: the step time of the current
// simulation step. The executor sets it before each step.

class ovGame
{
public:
    // Seconds of the current simulation step (1/30 at start).
    static float GetStepTime() { return s_stepTime; }
    static void SetStepTime(float seconds) { s_stepTime = seconds; }

private:
    static float s_stepTime;
};
