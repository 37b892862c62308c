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
    // Whether the game is paused; false while no in-game run sets it.
    static bool IsPaused() { return s_paused; }
    static void SetPaused(bool paused) { s_paused = paused; }

private:
    static float s_stepTime;
    static int32_t s_simulationFrameCounter;
    static bool s_paused;
};
