#pragma once
// 3D value noise: random values at the integer lattice points, blended with a smoothstep in each
// axis. Effects evaluate it many times a frame. The value table is drawn from the game's random
// sequence, which lives in the shell above this library: Startup takes its draws as a function.

#include "support/ML_Vector.h"

#include <cstdint>

// The next draw (0 to 65535) of a random sequence.
using utRandomDraw = uint32_t (*)();

class utNoise
{
public:
    static constexpr int c_tableSize = 256;
    // The blending constants that make the weight 3f² - 2f³.
    static constexpr mlVector4D c_k2{2.0f, 2.0f, 2.0f, 0.0f};
    static constexpr mlVector4D c_k3{3.0f, 3.0f, 3.0f, 0.0f};

    // Creates the instance and fills the value table with -1 + 2 × r × (1/65535) for 256 successive
    // draws r. Starting twice without a shutdown is fatal.
    static void Startup(utRandomDraw draw);
    // Deletes the instance; the table keeps its values. Shutting down without a start-up is fatal.
    static void Shutdown();

    // The noise at the position: the lattice value at integer points, within [-1, 1] for
    // non-negative coordinates. The fraction of a negative coordinate is negative (truncation toward
    // zero), so the blend reaches outside the cell there. Weights are f² × (k3 - k2 × f) per axis.
    // Takes a 32-byte work area from the scratchpad heap for the call.
    static float GetNoiseInternalPS2(const mlVector4D& position, const mlVector4D& k2, const mlVector4D& k3);
    // GetNoiseInternalPS2 with the smoothstep constants.
    static float GetNoise(const mlVector3D& position)
    {
        return GetNoiseInternalPS2({position.x, position.y, position.z, 0.0f}, c_k2, c_k3);
    }

    // The value stored for the lattice point (every index taken modulo 256).
    static float GetLatticeValue(int32_t x, int32_t y, int32_t z);

    static bool IsInitialised() { return m_initialised; }
    static float GetTableValue(int index) { return m_noiseTable[index & (c_tableSize - 1)]; }
    static void SetTableValue(int index, float value) { m_noiseTable[index & (c_tableSize - 1)] = value; }

private:
    utNoise() = default;

    alignas(16) static float m_noiseTable[c_tableSize];
    static const uint8_t m_perturbTable[c_tableSize];
    static utNoise* m_instance;
    static bool m_initialised;
};
