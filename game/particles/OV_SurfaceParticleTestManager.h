#pragma once
// The surface-particle sets that effects scatter over a body's surfaces, named by number.

#include <cstdint>

class ovSurfaceParticleTestManager
{
public:
    // 24 asks a teleport-in for no effect.
    enum SurfaceParticleObject : int32_t
    {
        SurfaceParticleObject_Default = 23,
        SurfaceParticleObject_None = 24,
    };
};
