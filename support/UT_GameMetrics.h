#pragma once
// A developer's frame-metrics recorder for the in-game loop: rendered frames and simulation steps per
// second, the time spent waiting for the display, and a short timeline of coloured intervals (wait,
// render, simulation step) for a timing bar. Nothing here draws; a developer's display reads it.

#include "support/KSW_Time.h"

#include <cstdint>
#include <vector>

// What one rendered frame spent waiting for the display.
class utGameFrameMetrics
{
public:
    utGameFrameMetrics() = default;

    float m_waitSeconds = 0.0f;
};

// The interval timeline of the current window: at most c_maxSamples intervals, the window restarted
// only when a wait ends more than c_windowSeconds after it began.
class utFrameDisplay
{
public:
    static constexpr int c_maxSamples = 70;
    static constexpr float c_windowSeconds = 10.0f;
    // Packed red in the low byte, then green, blue and alpha.
    static constexpr uint32_t c_waitColour = 0xFF0000FFu;
    static constexpr uint32_t c_renderColour = 0xFF00FF00u;

    struct Sample
    {
        uint32_t m_colour;
        float m_start; // seconds since the window mark
        float m_end;
    };

    // The storage of every sample is taken here: nothing is allocated while the loop records.
    utFrameDisplay();

    void StartWait();
    // Closes the wait interval, then restarts the window when it is more than 10 seconds old.
    void EndWait();
    void StartRender(int);
    void EndRender(int);
    void StartSimulation(int);
    // Closes the interval of step `step` of its batch (0 first).
    void EndSimulation(int step);

    // The colour of step `step` of a batch: blue 63, 127, 191, then 255.
    static uint32_t SimulationColour(int step);

    const std::vector<Sample>& GetSamples() const { return m_samples; }

private:
    void Append(uint32_t colour);

    std::vector<Sample> m_samples;
    kswTimeMark m_windowMark;
    float m_intervalStart = 0.0f;
};

class utGameMetrics
{
public:
    utGameMetrics() = default;

    // Counts a rendered frame; the first count a second or more after the period began closes it.
    void IncrementRendersCount();
    // Counts a simulation step, with a period of its own.
    void IncrementSimulationsCount();
    // Adds a display wait to this period's sum.
    void AddWait(float seconds) { m_waitThisSecond += seconds; }

    int32_t GetSimulationsLastSecond() const { return m_simulationsLastSecond; }
    int32_t GetSimulationsThisSecond() const { return m_simulationsThisSecond; }
    int32_t GetRendersLastSecond() const { return m_rendersLastSecond; }
    int32_t GetRendersThisSecond() const { return m_rendersThisSecond; }
    float GetWaitLastSecond() const { return m_waitLastSecond; }
    float GetWaitThisSecond() const { return m_waitThisSecond; }

    utGameFrameMetrics m_currentFrame;
    utGameFrameMetrics m_previousFrame;

    utFrameDisplay& GetFrameDisplay() { return m_frameDisplay; }
    const utFrameDisplay& GetFrameDisplay() const { return m_frameDisplay; }

private:
    kswTimeMark m_simulationMark;
    int32_t m_simulationsThisSecond = 0;
    int32_t m_simulationsLastSecond = 0;
    kswTimeMark m_renderMark;
    int32_t m_rendersThisSecond = 0;
    float m_waitThisSecond = 0.0f;
    int32_t m_rendersLastSecond = 0;
    float m_waitLastSecond = 0.0f;
    utFrameDisplay m_frameDisplay;
};
