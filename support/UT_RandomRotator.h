#pragma once
// A small random rotation (within 2.5 degrees about each axis) picked from fixed tables by three
// running indices, so a shell of particles can churn without a random draw per particle. The tables
// are drawn once, from the caller's random sequence (the game's lives above this library).

#include "support/ML_Vector.h"
#include "support/UT_Noise.h"

#include <cstdint>

class utRandomRotator
{
public:
    static constexpr int c_xCount = 32;
    static constexpr int c_yCount = 40;
    static constexpr int c_zCount = 16;
    // 2.5 degrees.
    static constexpr float c_largestAngle = 0.04363323f;

    // Fills the six tables from the draws (0 to 65535) on the first call: each angle -a + 2a r, x
    // first, then y, then z; later calls do nothing.
    static void InitialiseTables(utRandomDraw draw);
    static bool AreTablesInitialised() { return s_rotationTablesInitialised; }

    // Indices taken into their ranges: x & 31, y modulo 40, z & 15.
    utRandomRotator(int32_t x, int32_t y, int32_t z) { SetIndices(x, y, z); }
    void SetIndices(int32_t x, int32_t y, int32_t z);
    // The next entry of each table, wrapping.
    void Advance()
    {
        m_x = (m_x + 1) & (c_xCount - 1);
        m_y = m_y + 1 == c_yCount ? 0 : m_y + 1;
        m_z = (m_z + 1) & (c_zCount - 1);
    }

    // v turned about x, then y, then z by the current entries.
    mlVector3D RotateVector(const mlVector3D& v) const;

    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_z = 0;

    static float s_rotationAroundXSin[c_xCount];
    static float s_rotationAroundXCos[c_xCount];
    static float s_rotationAroundYSin[c_yCount];
    static float s_rotationAroundYCos[c_yCount];
    static float s_rotationAroundZSin[c_zCount];
    static float s_rotationAroundZCos[c_zCount];
    static bool s_rotationTablesInitialised;
};
