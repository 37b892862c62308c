/*
 * Evaluates piecewise cubic curves over owned control points, by parameter or by distance
 * travelled. Locate turns a parameter into a segment and a fraction, from which Hermite blends a
 * position and CalculateDistanceFraction finds the weight for keyed orientations and fields of
 * view. The normalised curve adds tables built from the same points: CreatePolyline flattens the
 * curve into vertices and running lengths, which CalculatePositionOnPolyline searches. These
 * tables do not follow later changes to the points, so Initialise must run again after points are
 * appended or moved.
 */
#include "files/UT_HermiteCurve.h"

#include "files/HR_Serialiser.h"
#include "support/ML_Euler.h"
#include "support/SP_Wireframe.h"

#include <cmath>

int utHermiteCurve::s_segments = 30;
spColor utHermiteCurve::s_curveColour = spColorGreen;
spColor utHermiteCurve::s_tangentColour = spColorRed;

namespace
{

// More samples than this per unit of parameter only cost time.
constexpr int c_maxSegments = 1000;
constexpr float c_endBackOff = 0.001f;
constexpr float c_subSegmentStep = 0.01f;
const mlVector3D c_renderLift(0.0f, 0.0f, 0.05f);

int SamplesPerUnit()
{
    // The setting is public and can change at any time, so it is brought into range on each use: 0
    // gives 10 and 5000 gives 1000.
    return mlClampT(utHermiteCurve::s_segments < 1 ? 10 : utHermiteCurve::s_segments, 1, c_maxSegments);
}

// n - 1 - 0.001, or the float just below n - 1 where 0.001 is lost in rounding: inside the last
// segment either way, never the wrap to the start.
float EndParameter(size_t points)
{
    // Needs at least 2 points. With 4 points the result is 2.999; with 40001 points floats near
    // 40000 lie about 0.004 apart, the subtraction rounds back to 40000 and nextafter takes over.
    const float last = static_cast<float>(points - 1);
    const float end = last - c_endBackOff;
    return end < last ? end : std::nextafter(last, 0.0f);
}

bool IsFinite(const mlVector3D& v)
{
    return mlInternal::IsFinite(v.x) && mlInternal::IsFinite(v.y) && mlInternal::IsFinite(v.z);
}

bool IsFinite(const utHermiteCurvePoint& p)
{
    const mlQuaternion& q = p.m_orientation;
    return IsFinite(p.m_position) && IsFinite(p.m_tangent) && mlInternal::IsFinite(q.w) &&
           mlInternal::IsFinite(q.x) && mlInternal::IsFinite(q.y) && mlInternal::IsFinite(q.z) &&
           mlInternal::IsFinite(p.m_fov);
}

// A number, and in text writing a blank so that the numbers of a line read back apart.
void SerialiseNumber(hrSerialiser& s, float& value)
{
    s.Serialise(value);
    if (!s.Input())
        s.TextFormatting(" ");
}

// One routine serves reading and writing, so the two cannot differ in field order. The order is
// the file form: changing it makes existing files unreadable.
void SerialisePoint(hrSerialiser& s, utHermiteCurvePoint& p)
{
    s.BeginBlock(utHermiteCurve::c_labelCurvePoint);
    s.TextLabel(utHermiteCurve::c_labelPoint);
    for (float* value : {&p.m_position.x, &p.m_position.y, &p.m_position.z})
        SerialiseNumber(s, *value);
    s.TextNewLine();
    s.TextLabel(utHermiteCurve::c_labelTangent);
    for (float* value : {&p.m_tangent.x, &p.m_tangent.y, &p.m_tangent.z})
        SerialiseNumber(s, *value);
    s.TextNewLine();
    s.TextLabel(utHermiteCurve::c_labelOrientation);
    for (float* value : {&p.m_orientation.w, &p.m_orientation.x, &p.m_orientation.y, &p.m_orientation.z})
        SerialiseNumber(s, *value);
    s.TextNewLine();
    s.TextLabel(utHermiteCurve::c_labelFOV);
    SerialiseNumber(s, p.m_fov);
    s.EndBlock();
}

} // namespace

utHermiteCurve::~utHermiteCurve()
{
    // Pointers handed out by GetPoint and AppendPoint end with the curve.
    for (utHermiteCurvePoint* point : m_points)
        delete point;
}

void utHermiteCurve::Serialise(hrSerialiser& s)
{
    s.BeginBlock(c_labelHermiteCurve);
    s.StringData(m_name).TextNewLine();
    bool keyed = m_keyedOrientation != 0;
    s.Serialise(keyed).TextNewLine();
    if (s.Input())
    {
        // After a failed read the flag keeps its earlier value.
        if (s.Good())
            m_keyedOrientation = keyed ? 1 : 0;
        while (!s.BlockEnded())
        {
            utHermiteCurvePoint* point = new utHermiteCurvePoint;
            SerialisePoint(s, *point);
            // Leaving here also ends the loop on a bad stream, whatever BlockEnded reports. Points
            // read before the damaged one stay in the curve.
            if (!s.Good() || !IsFinite(*point))
            {
                delete point;
                s.SetGood(false);
                break;
            }
            m_points.push_back(point);
        }
    }
    else
    {
        for (utHermiteCurvePoint* point : m_points)
            SerialisePoint(s, *point);
    }
    s.EndBlock();
}

void utHermiteCurve::Render()
{
    // This changes the shared setting itself, so later calls for other curves see 10 as well.
    if (s_segments < 1)
        s_segments = 10;
    const size_t n = m_points.size();
    if (n < 2)
        return;
    spWireframe::SetColor(s_curveColour);
    const int perUnit = SamplesPerUnit();
    // With 4 points and 30 samples per unit, k runs from 0 to 90. Each parameter is divided out
    // from k rather than summed, so rounding does not build up along the curve.
    const long samples = static_cast<long>(n - 1) * perUnit;
    mlVector3D previous = mlVector3DZero;
    for (long k = 0; k <= samples; ++k)
    {
        // The sample at n - 1 would wrap to the start: the end point stands in for it.
        const float t = k < samples ? static_cast<float>(k) / static_cast<float>(perUnit) : EndParameter(n);
        const mlVector3D position = CalculatePoint(t) + c_renderLift;
        if (m_drawAsDots)
            spWireframe::RenderCircle(position, mlVectorX, mlVectorY, 0.04f, 5);
        else if (k > 0)
            spWireframe::RenderLine(previous, position);
        previous = position;
    }
    if (m_drawTangents)
    {
        spWireframe::SetColor(s_tangentColour);
        for (const utHermiteCurvePoint* point : m_points)
            spWireframe::RenderLine(point->m_position + c_renderLift,
                                    point->m_position + point->m_tangent + c_renderLift);
    }
}

bool utHermiteCurve::Locate(float t, int& segment, float& fraction) const
{
    const size_t n = m_points.size();
    if (n < 2)
        return false;
    // With 4 points, t = -4.25 becomes 4.25: fraction 0.25, and 4 % 3 gives segment 1. A t of 3
    // gives segment 0, the start. The segment is at most n - 2, so callers may read the point
    // after it without a check.
    float a = std::fabs(t);
    if (!mlInternal::IsFinite(a))
        a = 0.0f;
    const float whole = std::trunc(a);
    fraction = a - whole;
    // Whole floats below 2^32 are exact integers: their remainder needs no double precision.
    if (whole < 4294967296.0f)
        segment = static_cast<int>(static_cast<uint64_t>(whole) % (n - 1));
    else
        segment = static_cast<int>(std::fmod(static_cast<double>(whole), static_cast<double>(n - 1)));
    return true;
}

mlVector3D utHermiteCurve::Hermite(const utHermiteCurvePoint& a, const utHermiteCurvePoint& b, float f)
{
    // The position weights add up to 1. At f = 0 only a's position counts and at f = 1 only b's;
    // at f = 0.5 the positions weigh 0.5 each and the tangents 0.125 and -0.125.
    const float f2 = f * f;
    const float f3 = f2 * f;
    return a.m_position * (2.0f * f3 - 3.0f * f2 + 1.0f) + b.m_position * (-2.0f * f3 + 3.0f * f2) +
           a.m_tangent * (f3 - 2.0f * f2 + f) + b.m_tangent * (f3 - f2);
}

mlVector3D utHermiteCurve::CalculatePoint(const float& t) const
{
    int i = 0;
    float f = 0.0f;
    if (!Locate(t, i, f))
        return m_points.empty() ? mlVector3DZero : m_points[0]->m_position;
    return Hermite(*m_points[static_cast<size_t>(i)], *m_points[static_cast<size_t>(i) + 1], f);
}

mlQuaternion utHermiteCurve::CalculateOrientation(const float& t) const
{
    int i = 0;
    float f = 0.0f;
    if (!Locate(t, i, f))
        return m_points.empty() ? mlQuaternionIdentity : m_points[0]->m_orientation;
    if (m_keyedOrientation)
    {
        const utHermiteCurvePoint* a = m_points[static_cast<size_t>(i)];
        const utHermiteCurvePoint* b = m_points[static_cast<size_t>(i) + 1];
        // The weight is the share of length covered, not f itself, so the turn keeps pace with the
        // movement where the tangents make it uneven. Each call samples the whole segment, which
        // makes this far dearer than CalculatePoint.
        return mlQuaternionInterpolate(CalculateDistanceFraction(a, b, f), a->m_orientation, b->m_orientation,
                                       0);
    }
    // Only the direction of this short step is used. Near the end CalculateVelocity steps back, so
    // the facing stays that of the last segment instead of pointing at the start.
    mlVector3D direction = CalculateVelocity(t, 0.001f);
    direction.Normalise();
    return mlQuaternionFromEulerAngles(mlEulerAnglesFromDirection(direction));
}

float utHermiteCurve::CalculateFOV(const float& t) const
{
    int i = 0;
    float f = 0.0f;
    if (!Locate(t, i, f))
        return m_points.empty() ? 90.0f : m_points[0]->m_fov;
    const utHermiteCurvePoint* a = m_points[static_cast<size_t>(i)];
    const utHermiteCurvePoint* b = m_points[static_cast<size_t>(i) + 1];
    const float g = CalculateDistanceFraction(a, b, f);
    // Going from 60 to 90 degrees, a share of 0.25 gives 0.25 * 90 + 0.75 * 60 = 67.5.
    return mlInternal::Saturate(g * b->m_fov + (1.0f - g) * a->m_fov);
}

mlVector3D utHermiteCurve::CalculateVelocity(const float& t, float dt) const
{
    const size_t n = m_points.size();
    if (n < 2)
        return mlVector3DZero;
    const float last = static_cast<float>(n - 1);
    float time = t;
    // The step must end below n - 1: the parameter n - 1 itself is the start of the curve again.
    if (dt > 0.0f && time + dt >= last)
    {
        // Whole steps back at once: one at a time never ends where dt is below the rounding of t.
        const double steps = std::floor((static_cast<double>(time) + dt - last) / dt) + 1.0;
        time = static_cast<float>(static_cast<double>(time) - steps * dt);
        // Rounding to float can bring the end back up to the limit; the guard bounds the extra
        // steps, since subtracting a tiny dt may change nothing.
        for (int guard = 0; guard < 4 && time + dt >= last; ++guard)
            time -= dt;
    }
    const float ahead = time + dt;
    // This is a displacement over dt, not divided by it, so its size grows with dt.
    return CalculatePoint(ahead) - CalculatePoint(time);
}

mlVector3D utHermiteCurve::GetStartPoint() const
{
    return CalculatePoint(0.0f);
}

mlVector3D utHermiteCurve::GetEndPoint() const
{
    // EndParameter must not be called for fewer than 2 points.
    if (m_points.size() < 2)
        return CalculatePoint(0.0f);
    return CalculatePoint(EndParameter(m_points.size()));
}

float utHermiteCurve::CalculateDistanceFraction(const utHermiteCurvePoint* a, const utHermiteCurvePoint* b,
                                                float u) const
{
    if (a == nullptr || b == nullptr)
        return mlClamp(u, 0.0f, 1.0f);
    // The default of 30 samples per unit gives 150 samples here.
    const int samples = SamplesPerUnit() * 5;
    const float step = 1.0f / static_cast<float>(samples);
    mlVector3D previous = a->m_position;
    float length = 0.0f;
    float before = 0.0f;
    bool found = false;
    for (int k = 1; k <= samples; ++k)
    {
        const float s = static_cast<float>(k) * step;
        // Rounding in k * step could carry the last sample past the segment's end.
        if (s > 1.0f)
            break;
        const mlVector3D position = Hermite(*a, *b, s);
        length = mlInternal::Saturate(length + mlDistanceBetween(position, previous));
        previous = position;
        // The length up to the first sample beyond u is taken, including the chord that reaches
        // it, so u = 0 already gives the share of the first chord. The loop runs on because the
        // total is needed too.
        if (!found && s > u)
        {
            before = length;
            found = true;
        }
    }
    // Written as a negation so that a length that is not a number also ends here, before the
    // division.
    if (!(length > 0.0f))
        return mlClamp(u, 0.0f, 1.0f);
    return found ? before / length : 1.0f;
}

utHermiteCurvePoint* utHermiteCurve::AppendPoint(const mlVector3D& position, const mlVector3D& tangent,
                                                 const mlQuaternion& orientation, float fov)
{
    utHermiteCurvePoint* point = new utHermiteCurvePoint;
    point->m_position = position;
    point->m_tangent = tangent;
    point->m_orientation = orientation;
    point->m_fov = fov;
    // Only the list grows here; a normalised curve keeps its old tables until Initialise or its
    // two steps run.
    m_points.push_back(point);
    return point;
}

void utHermiteCurveNormalised::Serialise(hrSerialiser& s)
{
    // The base form must come first, because the tables are computed from the points it reads.
    // They are rebuilt after writing too, and left as they were with fewer than 2 points.
    utHermiteCurve::Serialise(s);
    if (m_points.size() >= 2)
    {
        Normalise();
        CreatePolyline(c_defaultPolylinePieces);
    }
}

void utHermiteCurveNormalised::Initialise()
{
    if (m_points.size() < 2)
        return;
    Normalise();
    CreatePolyline(c_defaultPolylinePieces);
}

void utHermiteCurveNormalised::Normalise()
{
    m_segmentLengths.clear();
    m_segmentRunningSums.clear();
    m_segmentLengthSum = 0.0f;
    const size_t n = m_points.size();
    // Written as i + 1 < n because n - 1 would wrap round for an empty curve.
    for (size_t i = 0; i + 1 < n; ++i)
    {
        const float length = CalculateSubSegmentLength(static_cast<unsigned int>(i), 1.0f);
        m_segmentLengths.push_back(length);
        m_segmentLengthSum = mlInternal::Saturate(m_segmentLengthSum + length);
        // Segment lengths 2, 3 and 4 give running sums 2, 5 and 9: each entry is the length at its
        // segment's end.
        m_segmentRunningSums.push_back(m_segmentLengthSum);
    }
}

float utHermiteCurveNormalised::CalculateSubSegmentLength(unsigned int segment, float span) const
{
    const size_t n = m_points.size();
    // The negated test also turns away a span that is not a number.
    if (n < 2 || segment >= n - 1 || !(span > 0.0f))
        return 0.0f;
    // Past the curve's end the parameters would wrap to its start.
    const float rest = static_cast<float>(n - 1 - segment);
    if (span > rest)
        span = rest;
    const float start = static_cast<float>(segment);
    const float end = start + span;
    // An upper bound only, 102 for a span of 1; the test against end is what normally stops the
    // loop.
    const int maxSamples = static_cast<int>(span / c_subSegmentStep) + 2;
    mlVector3D previous = CalculatePoint(start);
    float length = 0.0f;
    for (int k = 1; k <= maxSamples; ++k)
    {
        const float t = start + static_cast<float>(k) * c_subSegmentStep;
        // The end itself is not sampled, since on the last segment it would be the curve's start
        // and add the whole way back. The sum stops at the last sample before it.
        if (!(t < end))
            break;
        const mlVector3D position = CalculatePoint(t);
        length = mlInternal::Saturate(length + mlDistanceBetween(position, previous));
        previous = position;
    }
    return length;
}

void utHermiteCurveNormalised::CreatePolyline(unsigned int pieces)
{
    m_polylineVertices.clear();
    m_polylinePieceLengths.clear();
    m_polylineRunningSums.clear();
    m_polylineLength = 0.0f;
    // The cache holds a piece index and direction of the old polyline; kept, it would answer a
    // repeated length from vertices that are gone.
    m_cache = PolylineRequestCache();
    const size_t n = m_points.size();
    if (n < 2)
        return;
    if (pieces == 0)
        pieces = 1;
    // With 3 points and 20 pieces the step is 0.1.
    const float step = static_cast<float>(n - 1) / static_cast<float>(pieces);
    m_polylineVertices.reserve(static_cast<size_t>(pieces) + 1);
    m_polylinePieceLengths.reserve(pieces);
    m_polylineRunningSums.reserve(pieces);
    m_polylineVertices.push_back(CalculatePoint(0.0f));
    const auto append = [this](const mlVector3D& vertex)
    {
        // The length must be measured before push_back, while back() is still the previous vertex.
        // The three vectors grow together, so piece k runs from vertex k to vertex k + 1.
        const float length = mlDistanceBetween(vertex, m_polylineVertices.back());
        m_polylineVertices.push_back(vertex);
        m_polylinePieceLengths.push_back(length);
        m_polylineLength = mlInternal::Saturate(m_polylineLength + length);
        m_polylineRunningSums.push_back(m_polylineLength);
    };
    for (unsigned int k = 1; k < pieces; ++k)
        append(CalculatePoint(static_cast<float>(k) * step));
    // A last parameter of pieces * step would be n - 1, and the final piece would run back to the
    // start.
    append(CalculatePoint(EndParameter(n)));
}

unsigned int utHermiteCurveNormalised::GetPolylineSegmentAtLength(float length, float& endLength,
                                                                  float& startLength) const
{
    const size_t pieces = m_polylineRunningSums.size();
    if (pieces == 0)
    {
        endLength = startLength = 0.0f;
        return 0;
    }
    // The first piece whose end is at or beyond the length, the last one when none is.
    size_t low = 0;
    size_t high = pieces - 1;
    // The halving relies on running sums that never fall. With sums 2, 5 and 9, a length of 5
    // gives piece 1 (start 2, end 5) and a length of 12 gives piece 2 (start 5, end 9).
    while (low < high)
    {
        const size_t probe = low + (high - low) / 2;
        if (m_polylineRunningSums[probe] < length)
            low = probe + 1;
        else
            high = probe;
    }
    startLength = low > 0 ? m_polylineRunningSums[low - 1] : 0.0f;
    endLength = m_polylineRunningSums[low];
    return static_cast<unsigned int>(low);
}

mlVector3D utHermiteCurveNormalised::CalculatePositionOnPolyline(const float& length)
{
    if (m_polylinePieceLengths.empty())
        return mlVector3DZero;
    // The filled flag is needed because a caller may ask for -1, the length an empty cache holds.
    if (!(m_cache.m_filled && length == m_cache.m_length))
    {
        float endLength = 0.0f;
        float startLength = 0.0f;
        const unsigned int piece = GetPolylineSegmentAtLength(length, endLength, startLength);
        const float pieceLength = m_polylinePieceLengths[piece];
        m_cache.m_length = length;
        m_cache.m_segment = piece;
        m_cache.m_direction = m_polylineVertices[piece + 1] - m_polylineVertices[piece];
        // The fraction is not limited to 1, which carries the point straight on past the end: with
        // sums 2, 5 and 9, a length of 11 gives (11 - 5) / 4 = 1.5. A piece of no length stays at
        // its first vertex.
        m_cache.m_fraction =
            pieceLength > 0.0f
                ? mlInternal::DivideSaturated(mlInternal::Saturate(length - startLength), pieceLength)
                : 0.0f;
        m_cache.m_filled = true;
    }
    return m_polylineVertices[m_cache.m_segment] + m_cache.m_direction * m_cache.m_fraction;
}
