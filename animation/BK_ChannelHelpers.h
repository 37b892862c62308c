#pragma once
// Small pieces the channel kinds share: spline copies, flag entries and the flagged spline blocks of
// their data.

#include "animation/BK_AnimationSplines.h"

#include "files/HR_Serialiser.h"

#include <cmath>

namespace bkChannelHelpers
{

template <typename T>
bkAnimationSpline<T>* CloneOf(const bkAnimationSpline<T>* spline)
{
    return spline != nullptr ? spline->Clone() : nullptr;
}

// A bool entry: the label, the value, a line end. Returns the value read or written.
inline bool SerialiseFlag(hrSerialiser& s, const char* label, bool value)
{
    s.TextFormatting(label);
    s.Serialise(value);
    s.TextNewLine();
    return value;
}

// The flag entry "present", then the spline block when it is set. Reading loads a new spline into
// the empty slot (a spline already there is replaced).
template <typename T>
void SerialiseFlaggedSpline(hrSerialiser& s, const char* label, bkAnimationSpline<T>*& spline)
{
    const bool present = SerialiseFlag(s, label, spline != nullptr);
    if (!present)
        return;
    if (s.Input())
    {
        delete spline;
        spline = bkAnimationSpline<T>::LoadSpline(s);
    }
    else
    {
        spline->Serialise(s);
    }
}

// The larger of the length and the spline's (none: the length).
template <typename T>
float LongerOf(float length, const bkAnimationSpline<T>* spline)
{
    return spline != nullptr && spline->GetLength() > length ? spline->GetLength() : length;
}

// The value limited to 0 … 1.
inline float Unit(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

} // namespace bkChannelHelpers
