#pragma once
// Key reduction: splines replaced by cheaper ones (fewer keys, or a cheaper kind) that never stray from
// them by more than a tolerance, sampled at fixed steps. Nothing here runs while animation loads or
// plays: a caller that wants smaller data reduces channel by channel (bkAnimationChannel::Reduce).
//
// The kind conversions copy a spline into a named kind with the same values at the key times; the
// candidates of ReduceSpline are those conversions, the cubic patch reduction and the two segment
// scans. Value types: float, mlVector3D and mlVector4D.

#include "animation/BK_AnimationSplines.h"

// What a channel's Reduce is allowed to change. A tolerance of 0 or less switches reduction off for
// the splines it governs.
struct bkAnimationStream_ReductionParameters
{
    float m_rotationTolerance = 0.0f;    // degrees
    float m_translationTolerance = 0.0f; // translation, release velocity, spread, acceleration, position
    float m_scaleTolerance = 0.0f;       // scale and effect radius
    float m_colorTolerance = 0.0f;       // effect colour
    bool m_linearOnly = false;           // reduce with ReduceToLinear where the channel allows it
};

// The sample step of every channel's reduction.
inline constexpr float c_bkReductionStep = 1.0f / 60.0f;

// Kind conversions: new splines owned by the caller; the given spline is only evaluated.
template <typename T>
bkAnimationSplineLinear<T>* CopyAsLinear(bkAnimationSpline<T>* spline);
// A Cubic spline is copied exactly; other kinds get each interval's slopes from four samples, the
// last key zero slopes.
template <typename T>
bkAnimationSplineCubic<T>* CopyAsCubic(bkAnimationSpline<T>* spline);
// One slope per key, blended from the Cubic copy's slopes on both sides; a single key gets zero.
template <typename T>
bkAnimationSplineCubicC2<T>* CopyAsCubicC2(bkAnimationSpline<T>* spline);
// A unit direction (the keys' sum, normalised; zero when it sums to zero) times a float Cubic spline
// of the projections onto it.
template <typename T>
bkAnimationSplineScalar<T>* CopyAsScalar(bkAnimationSpline<T>* spline);
// The slopes per second at both ends of [t0, t1] of the cubic through four samples; zero for an
// empty interval.
template <typename T>
void GetVelocityStartAndEnd(T& start, T& end, bkAnimationSpline<T>* spline, float t0, float t1);

// Replaces *spline by the acceptable candidate with the largest memory saving: its error strictly
// below the tolerance and its size strictly smaller. Unchanged when none is.
template <typename T>
void ReduceSpline(bkAnimationSpline<T>** spline, float tolerance, float step);
// Replaces *spline by a Linear spline whose segments stay within the tolerance. A spline without keys
// stays as it is.
template <typename T>
void ReduceToLinear(bkAnimationSpline<T>** spline, float tolerance, float step);
// A new CubicC2 spline whose segments stay within the tolerance.
template <typename T>
bkAnimationSplineCubicC2<T>* ReduceToCubicC2(bkAnimationSpline<T>* spline, float tolerance, float step);
// The largest distance between the splines at times i × step below the longer length; infinite when
// that takes more samples than any animation holds.
template <typename T>
float GetMaximumDifference(bkAnimationSpline<T>* a, bkAnimationSpline<T>* b, float step);

// The packed spline (time in tenths of a second, slopes a tenth) of the same kind as the quaternion
// spline; null for a kind other than Constant, Linear, Cubic and CubicC2.
bkAnimationSpline<bkPackedQuaternion>* packSpline(bkAnimationSpline<mlVector4D>* spline);
