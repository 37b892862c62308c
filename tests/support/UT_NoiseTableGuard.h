#pragma once
// The noise table as it was, put back when the guard ends: a start-up fills it and a shutdown keeps
// its values, so a test's draws would shape every later test's noise.

#include "support/UT_Noise.h"

namespace utTest
{

class NoiseTableGuard
{
public:
    NoiseTableGuard()
    {
        for (int i = 0; i < utNoise::c_tableSize; ++i)
            m_values[i] = utNoise::GetTableValue(i);
    }
    ~NoiseTableGuard()
    {
        for (int i = 0; i < utNoise::c_tableSize; ++i)
            utNoise::SetTableValue(i, m_values[i]);
    }
    NoiseTableGuard(const NoiseTableGuard&) = delete;
    NoiseTableGuard& operator=(const NoiseTableGuard&) = delete;

private:
    float m_values[utNoise::c_tableSize];
};

} // namespace utTest
