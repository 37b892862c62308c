/*
 * Times waits, renders and simulation steps, and counts renders and steps over periods of about a
 * second. A Start call stores the time in the shared m_intervalStart and the matching End call
 * appends a sample from it, so intervals must not nest or overlap. Once the timeline is full,
 * samples are dropped until EndWait restarts the window.
 */
#include "support/UT_GameMetrics.h"

namespace
{

constexpr float c_periodSeconds = 1.0f;

} // namespace

utFrameDisplay::utFrameDisplay()
{
    m_samples.reserve(c_maxSamples);
}

uint32_t utFrameDisplay::SimulationColour(int step)
{
    const float share = step >= 3 ? 1.0f : static_cast<float>(step + 1) / 4.0f;
    const uint32_t blue = static_cast<uint32_t>(255.0f * share);
    return 0xFF000000u | blue << 16;
}

void utFrameDisplay::Append(uint32_t colour)
{
    if (m_samples.size() >= static_cast<size_t>(c_maxSamples))
        return;
    m_samples.push_back(Sample{colour, m_intervalStart, m_windowMark.SecondsPast()});
}

void utFrameDisplay::StartWait()
{
    m_intervalStart = m_windowMark.SecondsPast();
}

void utFrameDisplay::EndWait()
{
    Append(c_waitColour);
    if (m_windowMark.SecondsPast() > c_windowSeconds)
    {
        // The wait just appended is cleared as well. Clearing keeps the reserved storage, so
        // recording goes on without allocating.
        m_windowMark.Set();
        m_samples.clear();
    }
}

void utFrameDisplay::StartRender(int)
{
    m_intervalStart = m_windowMark.SecondsPast();
}

void utFrameDisplay::EndRender(int)
{
    Append(c_renderColour);
}

void utFrameDisplay::StartSimulation(int)
{
    m_intervalStart = m_windowMark.SecondsPast();
}

void utFrameDisplay::EndSimulation(int step)
{
    Append(SimulationColour(step < 0 ? 0 : step));
}

void utGameMetrics::IncrementRendersCount()
{
    // The old period is closed before counting, so the frame that closes it is the first of the
    // new one.
    if (m_renderMark.SecondsPast() >= c_periodSeconds)
    {
        m_renderMark.Set();
        m_rendersLastSecond = m_rendersThisSecond;
        m_waitLastSecond = m_waitThisSecond;
        m_rendersThisSecond = 0;
        m_waitThisSecond = 0.0f;
    }
    ++m_rendersThisSecond;
}

void utGameMetrics::IncrementSimulationsCount()
{
    if (m_simulationMark.SecondsPast() >= c_periodSeconds)
    {
        m_simulationMark.Set();
        m_simulationsLastSecond = m_simulationsThisSecond;
        m_simulationsThisSecond = 0;
    }
    ++m_simulationsThisSecond;
}
