/*
 * Fills sine and cosine tables once from the caller's draws, and turns vectors by the entries that
 * three indices select. The tables are shared by all rotators, while the indices belong to each
 * object. InitialiseTables has to run before RotateVector: with the tables still zero, a finite
 * vector comes out as zero.
 */
#include "support/UT_RandomRotator.h"

#include <cmath>

float utRandomRotator::s_rotationAroundXSin[c_xCount];
float utRandomRotator::s_rotationAroundXCos[c_xCount];
float utRandomRotator::s_rotationAroundYSin[c_yCount];
float utRandomRotator::s_rotationAroundYCos[c_yCount];
float utRandomRotator::s_rotationAroundZSin[c_zCount];
float utRandomRotator::s_rotationAroundZCos[c_zCount];
bool utRandomRotator::s_rotationTablesInitialised = false;

namespace
{

void Fill(utRandomDraw draw, float* sines, float* cosines, int count)
{
    constexpr float a = utRandomRotator::c_largestAngle;
    for (int i = 0; i < count; ++i)
    {
        const float r = static_cast<float>(draw()) * (1.0f / 65535.0f);
        // A draw of 0 gives -a and one of 65535 gives about +a.
        const float angle = -a + 2.0f * a * r;
        sines[i] = std::sin(angle);
        cosines[i] = std::cos(angle);
    }
}

} // namespace

void utRandomRotator::InitialiseTables(utRandomDraw draw)
{
    if (s_rotationTablesInitialised)
        return;
    Fill(draw, s_rotationAroundXSin, s_rotationAroundXCos, c_xCount);
    Fill(draw, s_rotationAroundYSin, s_rotationAroundYCos, c_yCount);
    Fill(draw, s_rotationAroundZSin, s_rotationAroundZCos, c_zCount);
    s_rotationTablesInitialised = true;
}

void utRandomRotator::SetIndices(int32_t x, int32_t y, int32_t z)
{
    m_x = x & (c_xCount - 1);
    m_y = y % c_yCount;
    // The remainder keeps the sign of y: -1 % 40 is -1, which becomes 39 here. The masks need no
    // such step, since 32 and 16 are powers of two.
    if (m_y < 0)
        m_y += c_yCount;
    m_z = z & (c_zCount - 1);
}

mlVector3D utRandomRotator::RotateVector(const mlVector3D& v) const
{
    const float sx = s_rotationAroundXSin[m_x];
    const float cx = s_rotationAroundXCos[m_x];
    const float sy = s_rotationAroundYSin[m_y];
    const float cy = s_rotationAroundYCos[m_y];
    const float sz = s_rotationAroundZSin[m_z];
    const float cz = s_rotationAroundZCos[m_z];
    // a and b are z and y after the turn about x; c is x after the turn about y.
    const float a = sx * v.y + cx * v.z;
    const float b = cx * v.y - sx * v.z;
    const float c = cy * v.x + sy * a;
    return mlVector3D(cz * c - sz * b, sz * c + cz * b, -sy * v.x + cy * a);
}
