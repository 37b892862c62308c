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

// Deletes the spline in the slot and stores the new one (null allowed).
template <typename T>
void Replace(bkAnimationSpline<T>*& slot, bkAnimationSpline<T>* spline)
{
    delete slot;
    slot = spline;
}

// The spline's memory size; 0 without one.
template <typename T>
int SizeOf(const bkAnimationSpline<T>* spline)
{
    return spline != nullptr ? spline->GetMemorySize() : 0;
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

// Reads a new spline into the slot, or writes the slot's: an empty CubicC2 spline when there is none,
// so the data always holds the block its reader expects.
template <typename T>
void SerialiseSpline(hrSerialiser& s, bkAnimationSpline<T>*& spline)
{
    if (s.Input())
        Replace(spline, bkAnimationSpline<T>::LoadSpline(s));
    else if (spline != nullptr)
        spline->Serialise(s);
    else
        bkAnimationSplineCubicC2<T>().Serialise(s);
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
