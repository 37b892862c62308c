#pragma once
// A cubic Bezier curve in world space that flying creatures follow: position, sampled arc length, the
// parameter for an arc length, direction, orientation and the signed bend in the ground plane at a
// curve parameter in [0, 1]; a sweep of spheres along it against the world; and a scene node that
// draws it for debugging.

#include "render/scene/SP_SceneNode.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

class ovBezierCurve;

// Draws its curve when the scene draws it (only while one of the curve's draw switches is on).
class ovCurveRenderer : public spSceneNode
{
    SP_DECLARE_TYPE(ovCurveRenderer)

public:
    explicit ovCurveRenderer(const ovBezierCurve* curve) : m_curve(curve) {}
    ~ovCurveRenderer() override = default;

    void Render() override;

    void SetCurve(const ovBezierCurve* curve) { m_curve = curve; }
    const ovBezierCurve* GetCurve() const { return m_curve; }

private:
    const ovBezierCurve* m_curve;
};

class ovBezierCurve
{
public:
    // The radius of the spheres swept by CollisionDetected.
    static constexpr float c_collisionRadius = 0.8f;
    // Arc lengths GetTime accepts as reached.
    static constexpr float c_timeTolerance = 0.025f;

    // Not valid until Initialise or an assignment; every draw switch off.
    ovBezierCurve();
    // Destroys the renderer node (which leaves the scene with it).
    ~ovBezierCurve();
    // Copies the control points and samples the length again; the copy is valid, with no volumes and
    // not collided, and keeps its own draw switches. Its renderer hangs under the debugging partition
    // of the scene tree (when there is one), shown while a draw switch is on.
    ovBezierCurve& operator=(const ovBezierCurve& other);
    ovBezierCurve(const ovBezierCurve&) = delete;

    // Start, start handle, end handle, end. Valid, no volumes, not collided.
    void Initialise(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2, const mlVector3D& p3);
    // The collision sweep's sphere count, the radius of the drawn spheres, a spare value and the height
    // added to every sample of the sweep and of the drawing.
    void InitialiseVolumes(int count, float radius, float spare, float height);

    // The point at t, t first clamped to [0, 1].
    mlVector3D GetPosition(float t) const;
    // Its X and Y.
    mlVector2D GetPosition2D(float t) const;
    // Chords from t = 0 through step, 2 step, ... while below tEnd; 0 when step is tEnd or more.
    float GetCurveLength(float tEnd, float step) const;
    // The parameter at which the arc length from the start is the distance, within 0.025 after at
    // most five Newton steps: 1 beyond the length (and for any positive distance on a curve of length
    // 0), 0 for a distance of 0 or less on such a curve. A flat arc ends the steps where they are.
    float GetTime(float distance) const;
    // The chord from t (or 1 - h when t + h passes 1) to h further; not normalised.
    mlVector3D GetDirectionVector(float t, float h) const;
    // The rotation that turns +X along that chord (X along the direction, no roll).
    mlQuaternion GetOrientation(float t, float h) const;
    // The signed turning rate in the ground plane around t, per second of dt: negative for a bend
    // to the left. 0 for a zero chord or a dt of 0 or less.
    float GetCurvatureXY(float t, float dt, float h) const;
    // Sweeps a sphere of radius 0.8 along each of the volume count's chords, raised by the volume
    // height, against the world scenes of the mask; the first hit marks the curve collided and
    // answers true. False when every chord is clear or there are no volumes.
    bool CollisionDetected(int sceneTypes);

    // Debug drawing of a valid curve: the curve (green, red once collided), its control points (blue
    // boxes) and the swept spheres (greys).
    void Render() const;

    void SetDrawSwitches(bool curve, bool controlPoints, bool volumes);
    bool GetDrawCurve() const { return m_drawCurve; }
    bool GetDrawControlPoints() const { return m_drawControlPoints; }
    bool GetDrawVolumes() const { return m_drawVolumes; }

    bool IsValid() const { return m_valid; }
    bool IsCollided() const { return m_collided; }
    // Summed over chords of parameter 0.001 when first asked after the points were set: a mover
    // that measures its curve its own way does not pay for it.
    float GetLength() const;
    const mlVector3D& GetControlPoint(int index) const { return m_points[index]; }
    int GetVolumeCount() const { return m_volumeCount; }
    float GetVolumeRadius() const { return m_volumeRadius; }
    float GetVolumeHeight() const { return m_volumeHeight; }
    ovCurveRenderer* GetRenderer() const { return m_renderer; }

private:
    // The point at t lifted by the volume height.
    mlVector3D Raised(float t) const;

    mlVector3D m_points[4] = {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f),
                              mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f)};
    bool m_valid = false;
    int m_volumeCount = 0;
    float m_volumeRadius = 0.0f;
    float m_spareVolumeValue = 0.0f;
    float m_volumeHeight = 0.0f;
    mutable float m_length = 0.0f;
    mutable bool m_lengthKnown = true;
    bool m_drawCurve = false;
    bool m_drawControlPoints = false;
    bool m_drawVolumes = false;
    bool m_collided = false;
    ovCurveRenderer* m_renderer;
};
