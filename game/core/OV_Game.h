#pragma once
// The in-game executor's timing as the rest of the game reads it: the step time of the current
// simulation step and the count of simulation steps run. The executor sets both before each step.
#include <cstdint>

class ovGame
{
public:
    // Seconds of the current simulation step (1/30 at start).
    static float GetStepTime() { return s_stepTime; }
    static void SetStepTime(float seconds) { s_stepTime = seconds; }
    // Simulation steps run in this in-game run.
    static int32_t GetSimulationFrameCounter() { return s_simulationFrameCounter; }
    static void SetSimulationFrameCounter(int32_t count) { s_simulationFrameCounter = count; }

private:
    static float s_stepTime;
    static int32_t s_simulationFrameCounter;
};
