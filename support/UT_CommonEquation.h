#pragma once
// The shaping curves effects apply to a fraction of their life: linear, square, cube, fourth power.

#include <cstdint>

enum utCommonEquation : int32_t
{
    utCommonEquation_Linear = 0,
    utCommonEquation_Square = 1,
    utCommonEquation_Cube = 2,
    utCommonEquation_Fourth = 3,
};

// x shaped by the equation; an unknown equation leaves x as it is.
inline float utEvaluateCommonEquation(utCommonEquation equation, float x)
{
    switch (equation)
    {
    case utCommonEquation_Square:
        return x * x;
    case utCommonEquation_Cube:
        return x * x * x;
    case utCommonEquation_Fourth:
        return x * x * x * x;
    default:
        return x;
    }
}
