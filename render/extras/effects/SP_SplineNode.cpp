/*
 * Keeps a path of control points in a scene node and draws it as a line strip along a uniform
 * cubic B-spline. The path splits a parameter t into a point index and a fraction, from which the
 * linear and cubic functions blend neighbouring points. The node owns its path, and replacing it
 * by setting, reading or cloning deletes the old one. Optimise fits the bounding sphere to the
 * control points, and Validate tests those same points against the node's volume. Draws share one
 * vertex buffer, which is refilled each time.
 */
#include "render/extras/effects/SP_SplineNode.h"

#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_Validation.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SceneSerialise.h"
#include "render/scene/SP_SceneValidationInfo.h"

#include "files/HR_Serialiser.h"
#include "support/ML_Transform.h"

#include <cmath>
#include <vector>

namespace
{

const spSceneNodeClassRegistration c_splineClass("SplineNode", spxSplineNode::GetStaticTypeInformation(),
                                                 &spSceneNodeMakerTemplate<spxSplineNode>::CreateInstance);

constexpr int c_verticesPerSegment = 100;
constexpr uint32_t c_green = 0xFF00FF00u;

// The line vertices, kept between draws so that a path only allocates when it grows.
std::vector<spPrimitiveVertex> g_lineVertices;

} // namespace

// spxSplinePath

void spxSplinePath::SetPoints(const mlVector3D* points, int count)
{
    // The old array is deleted before the new points are copied, so the source must not lie in
    // this path's own array. A count of 0 or less leaves the path empty.
    delete[] m_points;
    m_points = nullptr;
    m_pointCount = count > 0 ? count : 0;
    if (m_pointCount == 0)
        return;
    m_points = new mlVector3D[static_cast<size_t>(m_pointCount)];
    for (int i = 0; i < m_pointCount; ++i)
        m_points[i] = points[i];
}

// Splits t into an index from 0 to the count less 1 and a fraction, wrapping t round the path in
// both directions. An empty path or a t that is not finite returns false with the outputs
// untouched, and the position functions then give the origin.
bool spxSplinePath::Locate(float t, int& index, float& fraction) const
{
    if (m_pointCount <= 0 || m_points == nullptr || !std::isfinite(t))
        return false;
    const double whole = std::floor(static_cast<double>(t));
    fraction = static_cast<float>(static_cast<double>(t) - whole);
    // fmod keeps the sign of its first argument, so a negative result is moved up by one round.
    // With 5 points, t = -0.25 has whole -1 and fraction 0.75, and the index becomes 4.
    double wrapped = std::fmod(whole, static_cast<double>(m_pointCount));
    if (wrapped < 0.0)
        wrapped += m_pointCount;
    index = static_cast<int>(wrapped);
    return true;
}

mlVector3D spxSplinePath::GetPositionLinear(float t) const
{
    int i = 0;
    float f = 0.0f;
    if (!Locate(t, i, f))
        return mlVector3D(0.0f, 0.0f, 0.0f);
    const mlVector3D& a = Point(i);
    const mlVector3D& b = Point(i + 1);
    return a + (b - a) * f;
}

mlVector3D spxSplinePath::GetPositionCubic(float t) const
{
    int i = 0;
    float f = 0.0f;
    if (!Locate(t, i, f))
        return mlVector3D(0.0f, 0.0f, 0.0f);
    const float f2 = f * f;
    const float f3 = f2 * f;
    const float g = 1.0f - f;
    // These are the B-spline weights times 6, which the last factor divides out. They add up to 6
    // for any f: 1, 4, 1, 0 at f = 0, and 0.125, 2.875, 2.875, 0.125 at f = 0.5. The curve is
    // therefore drawn towards the points and need not pass through them.
    const float w0 = g * g * g;
    const float w1 = 4.0f - 6.0f * f2 + 3.0f * f3;
    const float w2 = 1.0f + 3.0f * f + 3.0f * f2 - 3.0f * f3;
    const float w3 = f3;
    return (Point(i) * w0 + Point(i + 1) * w1 + Point(i + 2) * w2 + Point(i + 3) * w3) * (1.0f / 6.0f);
}

mlVector3D spxSplinePath::GetPosition(float t) const
{
    switch (m_interpolationMode)
    {
    case InterpolationMode_Linear:
        return GetPositionLinear(t);
    case InterpolationMode_Cubic:
        return GetPositionCubic(t);
    default:
        return mlVector3D(0.0f, 0.0f, 0.0f);
    }
}

// spxSplineNode

spxSplineNode::~spxSplineNode()
{
    delete m_path;
}

// Takes ownership of the path, which must come from new. Passing the path already held keeps it,
// and null removes it.
void spxSplineNode::SetPath(spxSplinePath* path)
{
    if (path != m_path)
        delete m_path;
    m_path = path;
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

void spxSplineNode::Render()
{
    if (m_path == nullptr)
        return;
    m_path->m_interpolationMode = spxSplinePath::InterpolationMode_Cubic;
    // Each cubic segment blends four points, so there are three fewer segments than points and the
    // drawn curve never wraps to the start. Six points give 3 segments and 300 vertices; fewer
    // than four points draw nothing.
    const int segments = m_path->m_pointCount - 3;
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (segments <= 0 || device == nullptr)
        return;
    const size_t count = static_cast<size_t>(segments) * c_verticesPerSegment;
    if (g_lineVertices.size() < count)
        g_lineVertices.resize(count);
    for (int s = 0; s < segments; ++s)
        for (int j = 0; j < c_verticesPerSegment; ++j)
        {
            const mlVector3D p =
                m_path->GetPositionCubic(static_cast<float>(s) + 0.01f * static_cast<float>(j));
            spPrimitiveVertex& v = g_lineVertices[static_cast<size_t>(s * c_verticesPerSegment + j)];
            v.x = p.x;
            v.y = p.y;
            v.z = p.z;
            v.colour = c_green;
            v.u = 0.0f;
            v.v = 0.0f;
        }
    // The count is passed rather than the buffer's size, because the buffer may still be longer
    // from an earlier, larger path.
    device->RenderPrimitive(spRenderPrimitive_LineStrip, g_lineVertices.data(), static_cast<int>(count));
}

void spxSplineNode::TransformCoordinates(const mlTransform& transform)
{
    if (m_path != nullptr)
        for (int i = 0; i < m_path->m_pointCount; ++i)
            m_path->m_points[i] = transform.TransformPoint(m_path->m_points[i]);
    spSceneNode::TransformCoordinates(transform);
}

void spxSplineNode::Optimise(spSceneOptimiserInfo& info)
{
    // The sphere is centred on the mean of the points and reaches the farthest one, with 1 percent
    // added so that rounding does not leave that point outside: a distance of 10 gives radius
    // 10.1. The cubic curve stays within the hull of its control points, so a sphere round them
    // holds the curve too.
    if (m_path != nullptr && info.WantsNodeVolume(GetBoundingVolume()))
    {
        const int count = m_path->m_pointCount;
        mlVector3D centre(0.0f, 0.0f, 0.0f);
        for (int i = 0; i < count; ++i)
            centre += m_path->m_points[i];
        if (count > 0)
            centre *= 1.0f / static_cast<float>(count);
        float largest = 0.0f;
        for (int i = 0; i < count; ++i)
        {
            const float distance = (m_path->m_points[i] - centre).Magnitude();
            if (distance > largest)
                largest = distance;
        }
        SetBoundingVolume(spBoundingVolume(centre, 1.01f * largest));
    }
    spSceneNode::Optimise(info);
}

void spxSplineNode::Validate(spSceneValidationInfo& info)
{
    if ((info.m_flags & spSceneValidation_Vertices) != 0 && m_path != nullptr)
    {
        const spBoundingVolume& volume = GetBoundingVolume();
        for (int i = 0; i < m_path->m_pointCount; ++i)
        {
            const mlVector3D& p = m_path->m_points[i];
            if (!volume.Contains(p))
                spValidationManager::ThrowError("spline control point #%d (%10.6f %10.6f %10.6f) exceeds "
                                                "node's bounding sphere by %10.6f "
                                                "units\n",
                                                i, static_cast<double>(p.x), static_cast<double>(p.y),
                                                static_cast<double>(p.z),
                                                static_cast<double>(volume.GetDistanceTo(p)));
        }
    }
    spSceneNode::Validate(info);
}

// Before the node's record (text; binary holds the values alone):
//   InterpolationMode <int>        (label padded to the label width)
//   pointCount: <int>
//   ~pointArray { "( x y z )" and a line break per point }
void spxSplineNode::SerialiseData(hrSerialiser& s)
{
    const bool reading = s.Input();
    if (reading)
    {
        // Reading replaces the path at once, so a read that fails later does not bring the old one
        // back.
        delete m_path;
        m_path = new spxSplinePath;
    }
    else if (m_path == nullptr)
    {
        // Writing needs a path: an empty one stands in.
        m_path = new spxSplinePath;
    }
    spxSplinePath& path = *m_path;
    int mode = path.m_interpolationMode;
    int count = path.m_pointCount;
    spSerialise(s, mode, "InterpolationMode");
    s.TextFormatting("pointCount: ");
    s.Serialise(count);
    s.TextNewLine();
    if (!s.Good())
        return;
    // Checked before the reserve below, where a negative count would turn into a huge size.
    if (reading && (count < 0 || count > spxSplinePath::c_maxStoredPointCount))
    {
        s.SetGood(false);
        return;
    }

    s.BeginBlock("pointArray");
    if (reading)
    {
        std::vector<mlVector3D> points;
        points.reserve(static_cast<size_t>(count));
        // A block may end before the stated count is reached. The path then takes the points that
        // were read, and its count follows from them.
        while (static_cast<int>(points.size()) < count && s.Good() && !s.BlockEnded())
        {
            mlVector3D p(0.0f, 0.0f, 0.0f);
            spSerialise(s, p);
            if (s.Good())
                points.push_back(p);
        }
        if (!s.Good())
            return;
        // Points beyond the count are left unread.
        if (s.BlockEnded())
            s.EndBlock();
        else
            s.ExitBlock();
        path.SetPoints(points.data(), static_cast<int>(points.size()));
        path.m_interpolationMode = mode;
        // A text reader stops at the block's closing brace; the node's record starts on the next line.
        s.TextNewLine();
    }
    else
    {
        for (int i = 0; i < count; ++i)
        {
            spSerialise(s, path.m_points[i]);
        }
        s.EndBlock(hrSerialiser::c_defaultComment);
    }
    SetAttribute(spSceneNodeAttribute_Visible, true);
    spSceneNode::SerialiseData(s);
}

// Makes a deep copy, since each node deletes its own path. The destination must be a
// spxSplineNode. If this node has no path, the destination keeps the one it has.
void spxSplineNode::CloneData(spSceneNode* destination) const
{
    spSceneNode::CloneData(destination);
    if (m_path == nullptr)
        return;
    auto* target = static_cast<spxSplineNode*>(destination);
    auto* path = new spxSplinePath;
    path->SetPoints(m_path->m_points, m_path->m_pointCount);
    path->m_interpolationMode = m_path->m_interpolationMode;
    delete target->m_path;
    target->m_path = path;
}
