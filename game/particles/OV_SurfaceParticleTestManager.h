#pragma once
// The surface particle sets of an in-game run (particles that test and follow the surfaces they land
// on). No sets are made yet: the manager only lives between its start-up and shutdown.

#include <cstdint>

class ovSurfaceParticleTestManager
{
public:
    // The sets effects scatter over a body's surfaces; 24 asks a teleport-in for no effect.
    enum SurfaceParticleObject : int32_t
    {
        SurfaceParticleObject_Default = 23,
        SurfaceParticleObject_None = 24,
    };

    ovSurfaceParticleTestManager() = default;
    ~ovSurfaceParticleTestManager() = default;
    ovSurfaceParticleTestManager(const ovSurfaceParticleTestManager&) = delete;
    ovSurfaceParticleTestManager& operator=(const ovSurfaceParticleTestManager&) = delete;

    void Startup() { m_started = true; }
    void Shutdown() { m_started = false; }
    bool IsStarted() const { return m_started; }

private:
    bool m_started = false;
};
