#pragma once
// A cubic Bezier curve in world space that flying creatures follow: position, sampled arc length,
// direction, orientation and the signed bend in the ground plane at a curve parameter in [0, 1].
// The collision sweep, the parameter for an arc length and the debug renderer are not here yet.

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

class ovBezierCurve
{
public:
    // Not valid until Initialise or an assignment.
    ovBezierCurve() = default;
    // Copies the control points and samples the length again; the copy is valid, with no volumes.
    ovBezierCurve& operator=(const ovBezierCurve& other);
    ovBezierCurve(const ovBezierCurve&) = delete;

    // Start, start handle, end handle, end.
    void Initialise(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2, const mlVector3D& p3);
    // The collision sweep's sphere count, radius, a spare value and the height added to its samples.
    void InitialiseVolumes(int count, float radius, float spare, float height);

    // The point at t, t first clamped to [0, 1].
    mlVector3D GetPosition(float t) const;
    // Chords from t = 0 through step, 2 step, ... while below tEnd; 0 when step is tEnd or more.
    float GetCurveLength(float tEnd, float step) const;
    // The chord from t (or 1 - h when t + h passes 1) to h further; not normalised.
    mlVector3D GetDirectionVector(float t, float h) const;
    // The rotation that turns +X along that chord (X along the direction, no roll).
    mlQuaternion GetOrientation(float t, float h) const;
    // The signed turning rate in the ground plane around t, per second of dt: negative for a bend
    // to the left. 0 for a zero chord or a dt of 0 or less.
    float GetCurvatureXY(float t, float dt, float h) const;

    bool IsValid() const { return m_valid; }
    // Summed over chords of parameter 0.001 when first asked after the points were set: a mover
    // that measures its curve its own way does not pay for it.
    float GetLength() const;
    const mlVector3D& GetControlPoint(int index) const { return m_points[index]; }
    int GetVolumeCount() const { return m_volumeCount; }

private:
    mlVector3D m_points[4] = {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f),
                              mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f)};
    bool m_valid = false;
    int m_volumeCount = 0;
    float m_volumeRadius = 0.0f;
    float m_spareVolumeValue = 0.0f;
    float m_volumeHeight = 0.0f;
    mutable float m_length = 0.0f;
    mutable bool m_lengthKnown = true;
};
