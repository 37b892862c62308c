/*
 * Evaluates a cubic curve from four control points and builds the rest on sampled points: length
 * from summed chords, direction and bend from neighbouring samples, and the parameter for a
 * distance by Newton steps on the length. The length is measured on first demand and kept until
 * the points change. Setting the points by Initialise or assignment also drops the volumes and the
 * collision mark, so InitialiseVolumes has to follow it. The curve owns its renderer node, which
 * calls back into Render; assignment is what hangs that node in the scene.
 */
#include "game/enemies/OV_BezierCurve.h"

#include "game/materials/OV_SceneTreeManager.h"

#include "physics/PL_CollisionScene.h"
#include "support/ML_Euler.h"
#include "support/ML_Scalar.h"
#include "support/SP_Color.h"
#include "support/SP_Wireframe.h"

#include <cmath>

namespace
{

// About a thousand points for the whole curve, which is why GetLength keeps its result.
constexpr float c_lengthStep = 0.001f;
// The chords GetTime sums and differentiates over.
constexpr float c_curveTimeStep = 0.0005f;
// Each step measures the length three times, so a distance near the end of the curve can cost
// around thirty thousand point evaluations.
constexpr int c_curveTimeIterations = 5;
// The drawn curve's parameter step, the control points' boxes and the swept spheres' subdivisions.
constexpr float c_curveDrawStep = 0.025f;
constexpr float c_curveControlPointBox = 0.25f;
constexpr int c_curveSphereLatitudes = 5;
constexpr int c_curveSphereMeridians = 4;
constexpr int c_curveSphereSegments = 15;

} // namespace

void ovCurveRenderer::Render()
{
    if (m_curve != nullptr)
        m_curve->Render();
}

ovBezierCurve::ovBezierCurve() : m_renderer(new ovCurveRenderer(this)) {}

ovBezierCurve::~ovBezierCurve()
{
    delete m_renderer;
}

ovBezierCurve& ovBezierCurve::operator=(const ovBezierCurve& other)
{
    // Self-assignment leaves the volumes, the collision mark and the known length as they are.
    if (this == &other)
        return *this;
    for (int i = 0; i < 4; ++i)
        m_points[i] = other.m_points[i];
    m_lengthKnown = false;
    // Only the count is reset. The volume height stays and keeps lifting the drawn curve and
    // control points until InitialiseVolumes sets another.
    m_volumeCount = 0;
    m_collided = false;
    m_valid = true;
    // Taken out of its old place first, so that a repeated assignment starts from a detached node;
    // without a tree manager it stays detached.
    m_renderer->SetParent(nullptr);
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(*m_renderer, ovManagedNodeType_Debugging);
    m_renderer->SetCurve(this);
    m_renderer->SetAttribute(spSceneNodeAttribute_Visible, m_drawCurve || m_drawControlPoints || m_drawVolumes);
    return *this;
}

// The node's visibility follows the three switches together, while Render tests them one by one,
// so both are set here.
void ovBezierCurve::SetDrawSwitches(bool curve, bool controlPoints, bool volumes)
{
    m_drawCurve = curve;
    m_drawControlPoints = controlPoints;
    m_drawVolumes = volumes;
    m_renderer->SetAttribute(spSceneNodeAttribute_Visible, curve || controlPoints || volumes);
}

void ovBezierCurve::Initialise(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2,
                               const mlVector3D& p3)
{
    m_points[0] = p0;
    m_points[1] = p1;
    m_points[2] = p2;
    m_points[3] = p3;
    m_lengthKnown = false;
    m_volumeCount = 0;
    m_collided = false;
    m_valid = true;
}

// Const, but writes the mutable cache on the first call after a change of points. A newly
// constructed curve counts as measured, with length 0.
float ovBezierCurve::GetLength() const
{
    if (!m_lengthKnown)
    {
        m_length = GetCurveLength(1.0f, c_lengthStep);
        m_lengthKnown = true;
    }
    return m_length;
}

void ovBezierCurve::InitialiseVolumes(int count, float radius, float spare, float height)
{
    m_volumeCount = count;
    m_volumeRadius = radius;
    m_spareVolumeValue = spare;
    m_volumeHeight = height;
}

mlVector3D ovBezierCurve::GetPosition(float t) const
{
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float u = 1.0f - t;
    // Weighed from the start point, so that equal control points give exactly that point.
    const mlVector3D& p0 = m_points[0];
    // The start point's own weight is implied, since the four weights sum to 1: at t = 0.5 the
    // others are 0.375, 0.375 and 0.125, which leaves it 0.125.
    return p0 + (m_points[1] - p0) * (3.0f * t * u * u) + (m_points[2] - p0) * (3.0f * t * t * u) +
           (m_points[3] - p0) * (t * t * t);
}

mlVector2D ovBezierCurve::GetPosition2D(float t) const
{
    const mlVector3D point = GetPosition(t);
    return mlVector2D(point.x, point.y);
}

// Both the collision sweep and the drawn curve and spheres take their points from here, so the
// picture shows the height that is tested.
mlVector3D ovBezierCurve::Raised(float t) const
{
    return GetPosition(t) + mlVector3D(0.0f, 0.0f, m_volumeHeight);
}

float ovBezierCurve::GetCurveLength(float tEnd, float step) const
{
    // A step of 0 or less would keep the loop below from reaching tEnd. The negated comparison
    // turns away NaN as well.
    if (!(step < tEnd) || step <= 0.0f)
        return 0.0f;
    float length = 0.0f;
    mlVector3D previous = GetPosition(0.0f);
    // Counted steps, not a running sum, so the last sample does not drift past tEnd.
    for (int i = 1;; ++i)
    {
        const float u = static_cast<float>(i) * step;
        if (!(u < tEnd))
            break;
        const mlVector3D point = GetPosition(u);
        length += (point - previous).Magnitude();
        previous = point;
    }
    return length;
}

mlVector3D ovBezierCurve::GetDirectionVector(float t, float h) const
{
    // Slides the window back at the end: t = 0.95 with h = 0.1 measures from 0.9 to 1. Without
    // this the clamp in GetPosition would shorten the chord, down to nothing at t = 1.
    const float from = t + h > 1.0f ? 1.0f - h : t;
    return GetPosition(from + h) - GetPosition(from);
}

mlQuaternion ovBezierCurve::GetOrientation(float t, float h) const
{
    // A zero chord has no direction, so it falls back to +X.
    mlVector3D direction = GetDirectionVector(t, h);
    if (!direction.NormaliseSafe())
        direction = mlVector3D(1.0f, 0.0f, 0.0f);
    return mlQuaternionFromEulerAngles(mlEulerAnglesFromDirection(direction));
}

float ovBezierCurve::GetCurvatureXY(float t, float dt, float h) const
{
    if (!(dt > 0.0f))
        return 0.0f;
    // Moves t inwards so that a sample fits on either side; otherwise the clamp in GetPosition
    // would merge two of them at an end of the curve.
    if (t < h)
        t = h;
    if (t > 1.0f - h)
        t = 1.0f - h;
    const mlVector3D p0 = GetPosition(t - h);
    const mlVector3D p1 = GetPosition(t);
    const mlVector3D p2 = GetPosition(t + h);
    const float ax = p1.x - p0.x, ay = p1.y - p0.y;
    const float bx = p2.x - p1.x, by = p2.y - p1.y;
    const float lengths = std::sqrt((ax * ax + ay * ay) * (bx * bx + by * by));
    if (!(lengths > 0.0f))
        return 0.0f;
    // The cosine of the angle between the two chords. Rounding can carry it slightly past 1 on a
    // straight stretch, outside the arc cosine's range, hence the clamp.
    float c = (ax * bx + ay * by) / lengths;
    c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
    float angle = mlArcCosFast(c);
    // A positive cross product is a bend to the left. Chords along (1, 0) and then (0, 1) give
    // pi/2, turned negative; over a dt of 0.5 the rate is about -3.14.
    if (ax * by - ay * bx > 0.0f)
        angle = -angle;
    return angle / dt;
}

float ovBezierCurve::GetTime(float distance) const
{
    const float length = GetLength();
    if (distance > length)
        return 1.0f;
    // Length 0 and no distance: the start (the first guess would be 0 / 0).
    if (!(length > 0.0f))
        return 0.0f;
    // The first guess treats the curve as evenly paced; the steps below correct it where the
    // control points bunch or stretch the arc.
    float t = distance / length;
    for (int i = 0; i < c_curveTimeIterations; ++i)
    {
        const float error = GetCurveLength(t, c_curveTimeStep) - distance;
        if (std::fabs(error) <= c_timeTolerance)
            return t;
        // Keeps the difference inside the curve. Past 1 the points stand still and the derivative
        // would come out too small.
        const float from = t + c_curveTimeStep > 1.0f ? 1.0f - c_curveTimeStep : t;
        const float derivative =
            (GetCurveLength(from + c_curveTimeStep, c_curveTimeStep) - GetCurveLength(from, c_curveTimeStep)) / c_curveTimeStep;
        // A flat arc gives no step to take.
        if (derivative == 0.0f)
            return t;
        // Error over length gained per unit of t: 0.5 too far at a derivative of 10 moves t back
        // by 0.05. The result of the fifth step is returned without being measured again.
        t -= error / derivative;
    }
    return t;
}

bool ovBezierCurve::CollisionDetected(int sceneTypes)
{
    if (m_volumeCount <= 0)
        return false;
    const float count = static_cast<float>(m_volumeCount);
    for (int i = 0; i < m_volumeCount; ++i)
    {
        plSceneIntersectionResult result;
        if (plCollisionScene::GetIntersection(result, Raised(static_cast<float>(i) / count),
                                              Raised(static_cast<float>(i + 1) / count), c_collisionRadius,
                                              sceneTypes))
        {
            // Stays set through later clear sweeps, until the points are set again.
            m_collided = true;
            return true;
        }
    }
    return false;
}

void ovBezierCurve::Render() const
{
    if (!m_valid)
        return;
    if (m_drawCurve)
    {
        spWireframe::SetColor(m_collided ? spColorRed : spColorGreen);
        mlVector3D previous = Raised(0.0f);
        // Counted steps, so that the last sample stays below 1.
        for (int i = 1; static_cast<float>(i) * c_curveDrawStep < 1.0f; ++i)
        {
            const mlVector3D point = Raised(static_cast<float>(i) * c_curveDrawStep);
            spWireframe::RenderLine(previous, point);
            previous = point;
        }
    }
    if (m_drawControlPoints)
    {
        spWireframe::SetColor(spColorBlue);
        const mlVector3D raise(0.0f, 0.0f, m_volumeHeight);
        for (const mlVector3D& point : m_points)
            spWireframe::RenderBox(point + raise, mlVector3D(c_curveControlPointBox, c_curveControlPointBox, c_curveControlPointBox));
    }
    // Without a radius there is nothing to space the spheres by.
    if (m_drawVolumes && m_volumeCount > 0 && m_volumeRadius > 0.0f)
    {
        const float count = static_cast<float>(m_volumeCount);
        for (int i = 0; i < m_volumeCount; ++i)
        {
            // Brightens along the curve to show its direction: 4 volumes give 0.3, 0.475, 0.65 and
            // 0.825.
            const float grey = 0.3f + static_cast<float>(i) * 0.7f / count;
            spWireframe::SetColor(spColor(grey, grey, grey, 0.5f));
            const mlVector3D from = Raised(static_cast<float>(i) / count);
            const mlVector3D chord = Raised(static_cast<float>(i + 1) / count) - from;
            // As many whole diameters as fit the chord: length 5 with radius 0.8 gives 3 spheres,
            // at a third, two thirds and the end. A chord shorter than a diameter gives 0, which
            // skips the loop and its division.
            const int spheres = static_cast<int>(chord.Magnitude() / (2.0f * m_volumeRadius));
            for (int k = 1; k <= spheres; ++k)
                spWireframe::RenderSphere(from + chord * (static_cast<float>(k) / static_cast<float>(spheres)),
                                          m_volumeRadius, c_curveSphereLatitudes, c_curveSphereMeridians, c_curveSphereSegments);
        }
    }
}
