/*
 * Cuts convex polygons by planes and builds on that the crack pattern that turns a pane into
 * cells. Clip is the core: it sends each vertex to a front or a back polygon and adds interpolated
 * crossings to both. The pattern's Initialise lays random arms round an impact point, and Split
 * then clips the pane into one wedge per pair of neighbouring arms and peels cells off each wedge
 * from the centre outwards. Initialise or SetArms has to run before Split, which yields nothing
 * while there are no arms. The boundary and circle helpers share no state with the pattern.
 */
#include "game/incidentals/OV_GlassGeometry.h"

#include "game/effects/OV_SimplePlanarMap.h"

#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

#include <algorithm>
#include <cmath>

namespace
{

mlVector3D PlaneNormal(const mlVector4D& plane)
{
    return mlVector3D(plane.x, plane.y, plane.z);
}

// Signed, and a true length only when the plane's normal has unit length.
float Distance(const mlVector4D& plane, const mlVector3D& p)
{
    return plane.x * p.x + plane.y * p.y + plane.z * p.z - plane.w;
}

// Tests each axis by itself, so a unit normal never passes: its largest component is at least
// about 0.577.
bool NearlyZero(const mlVector3D& n)
{
    return std::fabs(n.x) <= 0.001f && std::fabs(n.y) <= 0.001f && std::fabs(n.z) <= 0.001f;
}

float Channel(uint32_t colour, int shift)
{
    return static_cast<float>((colour >> shift) & 0xFFu) * (1.0f / 255.0f);
}

uint32_t PackChannel(float value, int shift)
{
    // The fraction is dropped, not rounded: 0.25 becomes 63.75 and is stored as 63.
    return ovColourByte(value * 255.0f) << shift;
}

// A uniform draw in [0, 1].
float Draw()
{
    return ovGlassDraw(0.0f, 1.0f);
}

// Slack for Clip: a vertex that rounding has put up to 0.0001 behind the plane still counts as in
// front, so a polygon that merely touches the plane is not split.
constexpr float c_behind = -0.0001f;
// Distance from the centre, along both arms of a wedge, at which Split cuts off the tip.
constexpr float c_tipLength = 0.15f;
// Split skips a ring whose two notches are this far apart or farther.
constexpr float c_ringReach = 2.0f;
// Five degrees in radians: 5 * pi / 180.
constexpr float c_minimumArmAngle = 0.08726646f;

} // namespace

float ovGlassDraw(float low, float high)
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(low, high) : 0.5f * (low + high);
}

uint32_t ovGlassDrawBelow(uint32_t n)
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetIntegerBelow(n) : 0u;
}

// The polygon.

ovRealTimeProcessingPoly& ovRealTimeProcessingPoly::operator=(const ovRealTimeProcessingPoly& other)
{
    if (this == &other)
        return *this;
    // Slots past the count keep their old contents, so nothing may read beyond VertexCount.
    m_vertexCount = other.m_vertexCount;
    for (int i = 0; i < m_vertexCount; ++i)
        m_vertices[i] = other.m_vertices[i];
    return *this;
}

ovRealTimeProcessingPoly& ovRealTimeProcessingPoly::operator+=(const spPrimitiveVertex& vertex)
{
    if (m_vertexCount < c_maxVertices)
        m_vertices[m_vertexCount++] = vertex;
    return *this;
}

void ovRealTimeProcessingPoly::BuildFromStrip(const spPrimitiveVertex* strip, int count)
{
    // The count is set before the loop because the index mapping depends on it. WriteStrip uses
    // the same mapping in the other direction.
    m_vertexCount = std::clamp(count, 0, c_maxVertices);
    for (int i = 0; i < m_vertexCount; ++i)
        m_vertices[ovStripIndexToWindingIndex(i, m_vertexCount)] = strip[i];
}

void ovRealTimeProcessingPoly::WriteStrip(spPrimitiveVertex* strip) const
{
    for (int i = 0; i < m_vertexCount; ++i)
        strip[i] = m_vertices[ovStripIndexToWindingIndex(i, m_vertexCount)];
}

void ovRealTimeProcessingPoly::RemoveDuplicates()
{
    if (m_vertexCount == 0)
        return;
    // Starting from the last vertex closes the ring, so a first vertex that repeats the last is
    // caught too.
    mlVector3D prev = Position(m_vertexCount - 1);
    int i = 0;
    while (i < m_vertexCount)
    {
        const mlVector3D cur = Position(i);
        if (std::fabs(cur.x - prev.x) < 0.001f && std::fabs(cur.y - prev.y) < 0.001f &&
            std::fabs(cur.z - prev.z) < 0.001f)
        {
            for (int k = i; k + 1 < m_vertexCount; ++k)
                m_vertices[k] = m_vertices[k + 1];
            --m_vertexCount;
            if (m_vertexCount < 3)
            {
                m_vertexCount = 0;
                return;
            }
            // Neither i nor prev moves: the next vertex has slid into this slot and is measured
            // against the last one kept. With x at 0, 0.0008 and 0.0016 and the other axes equal,
            // the second goes and the third stays.
            continue;
        }
        prev = cur;
        ++i;
    }
}

float ovRealTimeProcessingPoly::CalculateArea() const
{
    float area = 0.0f;
    for (int i = 0; i + 2 < m_vertexCount; ++i)
    {
        const mlVector3D p2 = Position(i + 2);
        // Half the length of the cross product is the area of one triangle. A unit square has the
        // triples 0-1-2 and 1-2-3 of 0.5 each, which makes 1.
        area += 0.5f * mlVectorCross(Position(i) - p2, Position(i + 1) - p2).Magnitude();
    }
    return area;
}

bool ovRealTimeProcessingPoly::CompareArea(const ovRealTimeProcessingPoly& a, const ovRealTimeProcessingPoly& b)
{
    // Equal areas compare false both ways, as std::sort requires of its ordering.
    return a.CalculateArea() > b.CalculateArea();
}

mlVector4D ovRealTimeProcessingPoly::CalculatePlane() const
{
    if (m_vertexCount < 3)
        return mlVector4DZero;
    mlVector4D plane = utPlaneIntersectingPoints(Position(0), Position(1), Position(2));
    // Three vertices in a line give no usable normal, so later ones take the third place until the
    // normal is clear of zero. If none helps, the last plane tried is returned with its normal
    // still near zero.
    for (int k = 3; k < m_vertexCount && NearlyZero(PlaneNormal(plane)); ++k)
        plane = utPlaneIntersectingPoints(Position(0), Position(1), Position(k));
    return plane;
}

bool ovRealTimeProcessingPoly::IntersectsSphere(const mlVector3D& centre, float radius) const
{
    const float r2 = radius * radius;
    for (int i = 0; i < m_vertexCount; ++i)
        if ((Position(i) - centre).MagnitudeSquared() <= r2)
            return true;
    const mlVector4D plane = CalculatePlane();
    const mlVector3D n = PlaneNormal(plane);
    // The centre dropped onto the plane. If even this point is out of reach, no point of the
    // polygon can be within the radius.
    const mlVector3D q = centre - n * Distance(plane, centre);
    if ((q - centre).MagnitudeSquared() > r2)
        return false;
    bool inside = true;
    // An empty polygon gets past the plane test, since its zero normal leaves q at the centre, so
    // it has to be turned away before the last vertex is read.
    if (m_vertexCount == 0)
        return false;
    mlVector3D prev = Position(m_vertexCount - 1);
    for (int i = 0; i < m_vertexCount; ++i)
    {
        const mlVector3D p = Position(i);
        // The edge plane contains the polygon's normal direction and so stands upright on it. A q
        // in front of one such plane is outside, but the loop goes on because an edge may still
        // pass through the sphere.
        const mlVector4D edge = utPlaneIntersectingPoints(p, prev, p - n);
        if (Distance(edge, q) > 0.0f)
            inside = false;
        const float dc = Distance(edge, centre);
        if (dc > -radius && dc < radius)
        {
            const mlVector3D along = p - prev;
            const float lengthSquared = along.MagnitudeSquared();
            // Coincident neighbours give a zero length, which would divide by zero below.
            if (lengthSquared > 0.0f)
            {
                const float t = ((centre - prev) * along) / lengthSquared;
                // t places the centre's nearest point along the edge, 0 at prev and 1 at p. Values
                // outside need no clamping to an end, as the vertices themselves were tested
                // first.
                if (t >= 0.0f && t <= 1.0f && (prev + along * t - centre).MagnitudeSquared() < r2)
                    return true;
            }
        }
        prev = p;
    }
    return inside;
}

// Goes round the ring edge by edge, filing the start of each edge and then its crossing, so both
// halves keep the winding order. The outputs are emptied before this polygon is read, so neither
// may be the polygon itself.
void ovRealTimeProcessingPoly::Clip(const mlVector4D& plane, ovRealTimeProcessingPoly& front,
                                    ovRealTimeProcessingPoly& back) const
{
    front.m_vertexCount = 0;
    back.m_vertexCount = 0;
    if (m_vertexCount < 3)
        return;
    const spPrimitiveVertex* prev = &m_vertices[m_vertexCount - 1];
    float dp = Distance(plane, ovVertexPosition(*prev));
    for (int i = 0; i < m_vertexCount; ++i)
    {
        const spPrimitiveVertex& cur = m_vertices[i];
        const float dc = Distance(plane, ovVertexPosition(cur));
        const bool prevBehind = dp < c_behind;
        const bool curBehind = dc < c_behind;
        if (prevBehind)
            back += *prev;
        else
            front += *prev;
        if (prevBehind != curBehind)
        {
            // Distance changes evenly along the edge and is zero at dc / (dc - dp) from cur: with
            // dc 1 and dp -3 that is a quarter of the way to prev. The two distances lie on
            // different sides of the threshold, so the divisor is not zero. Both halves get the
            // same crossing and therefore meet without a gap.
            const spPrimitiveVertex crossing = ovInterpolate(dc / (dc - dp), cur, *prev);
            back += crossing;
            front += crossing;
        }
        prev = &cur;
        dp = dc;
    }
}

spPrimitiveVertex ovInterpolate(float t, const spPrimitiveVertex& a, const spPrimitiveVertex& b)
{
    spPrimitiveVertex result;
    result.x = a.x + t * (b.x - a.x);
    result.y = a.y + t * (b.y - a.y);
    result.z = a.z + t * (b.z - a.z);
    result.u = a.u + t * (b.u - a.u);
    result.v = a.v + t * (b.v - a.v);
    // Equal colours pass through bit for bit, without the float work and truncation of the channel
    // loop.
    if (a.colour == b.colour)
    {
        result.colour = a.colour;
        return result;
    }
    uint32_t colour = 0;
    // Treats the four bytes alike, so the order of the channels does not matter here.
    for (int shift = 0; shift < 32; shift += 8)
    {
        const float ca = Channel(a.colour, shift);
        colour |= PackChannel(ca + t * (Channel(b.colour, shift) - ca), shift);
    }
    result.colour = colour;
    return result;
}

// The boundary.

void ovPolyBoundary::BuildFrom(const ovRealTimeProcessingPoly& polygon)
{
    m_planeCount = 0;
    const int count = polygon.VertexCount();
    if (count < 3)
        return;
    const mlVector3D n = PlaneNormal(polygon.CalculatePlane());
    mlVector3D prev = polygon.Position(count - 1);
    for (int i = 0; i < count && m_planeCount < c_maxPlanes; ++i)
    {
        const mlVector3D p = polygon.Position(i);
        // Each plane holds one edge and the direction of the polygon's normal. The limit of 16
        // planes matches the 16 vertices a polygon can have.
        m_planes[m_planeCount++] = utPlaneIntersectingPoints(prev, p, prev + n);
        prev = p;
    }
    const mlVector3D centroid = (polygon.Position(0) + polygon.Position(1) + polygon.Position(2)) * 0.33333334f;
    // The winding turns all planes the same way, so one test settles them together: the centroid
    // of the first three vertices lies within a convex polygon, and if it is in front of the first
    // plane, the whole set is reversed.
    if (Distance(m_planes[0], centroid) > 0.001f)
        for (int i = 0; i < m_planeCount; ++i)
            m_planes[i] = utReversePlane(m_planes[i]);
}

bool ovPolyBoundary::IsPointInside(const mlVector3D& point) const
{
    // A boundary without planes has nothing to refuse a point and answers true.
    for (int i = 0; i < m_planeCount; ++i)
        if (Distance(m_planes[i], point) > 0.0001f)
            return false;
    return true;
}

// Works plane by plane on the ends left by the plane before, so when the result is false, earlier
// planes may already have moved a or b.
bool ovPolyBoundary::ClipLineSegment(mlVector3D& a, mlVector3D& b) const
{
    for (int i = 0; i < m_planeCount; ++i)
    {
        const float da = Distance(m_planes[i], a);
        const float db = Distance(m_planes[i], b);
        if (da > 0.0f && db > 0.0f)
            return false;
        // da / (da - db) is the share of the way from a to b at which the distance is zero, 0.25
        // for distances of 1 and -3. It holds for both cases; only the end that moves differs.
        if (da > 0.0f)
            a = a + (b - a) * (da / (da - db));
        else if (db > 0.0f)
            b = a + (b - a) * (da / (da - db));
    }
    return true;
}

// Line and circle.

namespace
{

// The foot of the perpendicular from the centre, the line's direction and the half chord.
void CircleChord(const mlVector3D& a, const mlVector3D& b, const mlVector3D& centre, float radiusSquared,
                 mlVector3D& foot, mlVector3D& direction, float& halfChord)
{
    // m is normal to the plane of a, b and the centre, so p lies in that plane at right angles to
    // the line.
    const mlVector3D m = mlVectorCross(a - centre, b - centre);
    mlVector3D p = mlVectorCross(m, b - a);
    p.Normalise();
    direction = b - a;
    direction.Normalise();
    // s is signed and foot multiplies it by p again, so it does not matter which way p points.
    // With s 3 and a squared radius of 25, the half chord is the root of 16, which is 4.
    const float s = p * (a - centre);
    // A line that misses the circle has no chord: its nearest point stands for both crossings.
    const float h2 = radiusSquared - s * s;
    halfChord = h2 > 0.0f ? std::sqrt(h2) : 0.0f;
    foot = centre + p * s;
}

} // namespace

void ovTwoVerticesOnCircumference(const mlVector3D& a, const mlVector3D& b, const mlVector3D& centre,
                                  float radiusSquared, mlVector3D& first, mlVector3D& second)
{
    mlVector3D foot;
    mlVector3D direction;
    float h = 0.0f;
    CircleChord(a, b, centre, radiusSquared, foot, direction, h);
    first = foot - direction * h;
    second = foot + direction * h;
}

mlVector3D ovVertexOnCircumference(const mlVector3D& a, const mlVector3D& b, const mlVector3D& centre,
                                   float radiusSquared)
{
    mlVector3D foot;
    mlVector3D direction;
    float h = 0.0f;
    CircleChord(a, b, centre, radiusSquared, foot, direction, h);
    // The crossing farther from a along the line is tried first; if it is off the segment, the
    // other is returned without a check. With crossings 6 and 14 from a on a segment of length 10,
    // the one at 6 is the result.
    const mlVector3D e = foot + direction * h;
    const float along = (e - a) * direction;
    if (along >= 0.0f && along < (b - a).Magnitude())
        return e;
    return foot - direction * h;
}

// The crack pattern.

ovSpiderWebPattern::ovSpiderWebPattern()
    : m_armCount(0), m_centre(mlVector3DZero), m_plane(mlVector4DZero), m_axisA(mlVector3DZero),
      m_axisB(mlVector3DZero)
{
}

void ovSpiderWebPattern::Initialise(const mlVector3D& point, const mlVector4D& plane)
{
    m_centre = point;
    m_plane = plane;
    const mlVector3D n = PlaneNormal(plane);
    // Crossing with Z gives a first axis in the plane; the two products after it make the pair
    // square to each other and to the normal.
    m_axisA = mlVectorCross(n, mlVectorZ);
    m_axisB = mlVectorCross(m_axisA, n);
    m_axisA = mlVectorCross(n, m_axisB);
    m_axisA.NormaliseSafe();
    // A normal along Z makes these products vanish and leaves no unit axis, so X takes the place
    // of Z.
    if (m_axisA.MagnitudeSquared() < 0.99f)
    {
        m_axisA = mlVectorCross(n, mlVectorX);
        m_axisB = mlVectorCross(m_axisA, n);
        m_axisA = mlVectorCross(n, m_axisB);
        m_axisA.NormaliseSafe();
    }
    m_axisB.NormaliseSafe();

    m_armCount = c_maxArms;
    for (Arm& arm : m_arms)
    {
        arm.m_theta = c_mlTwoPi * Draw();
        float sine = 0.0f;
        float cosine = 0.0f;
        mlSinCosFast(mlAngleNormalise(arm.m_theta), sine, cosine);
        const float u = 1.0f - Draw();
        // Lengths run from 0.5 to 2.5 and lean towards the long end: a draw of 0.5 gives 0.5 + 2 *
        // 0.75 = 2.
        const float length = 0.5f + 2.0f * (1.0f - u * u);
        arm.m_end = point + m_axisA * (cosine * length) + m_axisB * (sine * length);
        // 8 to 12 notches, within the 19 an arm can hold.
        arm.m_notchCount = 8 + static_cast<int32_t>(ovGlassDrawBelow(5));
        for (int k = 0; k + 1 < arm.m_notchCount; ++k)
        {
            const float v = Draw();
            // The fourth power crowds notches towards the centre: a draw of 0.5 gives 0.1 + 0.8 *
            // 0.0625 = 0.15. None exceeds 0.9, so the closing notch at 1 is still last after the
            // sort.
            arm.m_notches[k] = 0.1f + 0.8f * (v * v * v * v);
        }
        arm.m_notches[arm.m_notchCount - 1] = 1.0f;
        std::sort(arm.m_notches, arm.m_notches + arm.m_notchCount);
        int k = 0;
        while (k < arm.m_notchCount - 1)
        {
            // Of two notches closer than 0.05 the lower one goes, so the notch at 1 is never lost.
            // The same slot is then looked at again.
            if (arm.m_notches[k + 1] - arm.m_notches[k] < 0.05f)
            {
                for (int m = k; m + 1 < arm.m_notchCount; ++m)
                    arm.m_notches[m] = arm.m_notches[m + 1];
                --arm.m_notchCount;
                continue;
            }
            ++k;
        }
    }
    std::sort(m_arms, m_arms + m_armCount, Arm::CompareTheta);
    // Seeding with the last arm also checks the gap across the full turn. A removed arm does not
    // become prev: of arms at 1.00, 1.05 and 1.10 the second goes, and the third, 0.10 from the
    // first, stays.
    float prev = m_arms[m_armCount - 1].m_theta;
    int i = 0;
    while (i < m_armCount)
    {
        if (utDifferenceBetweenAngles(m_arms[i].m_theta, prev) < c_minimumArmAngle)
        {
            for (int m = i; m + 1 < m_armCount; ++m)
                m_arms[m] = m_arms[m + 1];
            --m_armCount;
            continue;
        }
        prev = m_arms[i].m_theta;
        ++i;
    }
}

// Takes the arms as given, without sorting or thinning, so they must already be in order of angle
// for Split. The centre and plane stay as they were and have to fit the new arms.
void ovSpiderWebPattern::SetArms(const Arm* arms, int count)
{
    m_armCount = std::clamp(count, 0, c_maxArms);
    for (int i = 0; i < m_armCount; ++i)
        m_arms[i] = arms[i];
}

mlVector3D ovSpiderWebPattern::FindClosestNotch(int armIndex, const mlVector3D& point) const
{
    const Arm& arm = m_arms[armIndex];
    mlVector3D best = mlVector3DZero;
    float bestDistance = 0.0f;
    for (int k = 0; k < arm.m_notchCount; ++k)
    {
        const mlVector3D notch = m_centre + (arm.m_end - m_centre) * arm.m_notches[k];
        const float d = (notch - point).MagnitudeSquared();
        if (k == 0 || d < bestDistance)
        {
            best = notch;
            bestDistance = d;
        }
    }
    return best;
}

void ovSpiderWebPattern::Split(const ovRealTimeProcessingPoly& polygon,
                               utPreallocatedArray<ovRealTimeProcessingPoly>& pieces,
                               utPreallocatedArray<ovRealTimeProcessingPoly>& outer) const
{
    const mlVector3D n = PlaneNormal(m_plane);
    const mlVector3D o = m_centre;
    ovRealTimeProcessingPoly wedge;
    ovRealTimeProcessingPoly front;
    ovRealTimeProcessingPoly back;
    for (int i = 0; i < m_armCount; ++i)
    {
        const Arm& arm = m_arms[i];
        // Neighbours are paired, the last arm with the first, so the wedges go once round the
        // centre.
        const int j = (i + 1) % m_armCount;
        const mlVector3D ei = arm.m_end;
        const mlVector3D ej = m_arms[j].m_end;

        // Two cuts along the arms leave the sector between them. The working polygons take turns
        // because Clip must not write to its own input.
        polygon.Clip(utPlaneIntersectingPoints(ei, o, o + n), front, back);
        front.Clip(utPlaneIntersectingPoints(o, ej, o + n), wedge, back);

        mlVector3D toI = ei - o;
        toI.Normalise();
        mlVector3D toJ = ej - o;
        toJ.Normalise();
        const mlVector3D pa = o + toI * c_tipLength;
        const mlVector3D pb = o + toJ * c_tipLength;
        wedge.Clip(utPlaneIntersectingPoints(pa, pb, pa + n), front, back);
        wedge = front;

        // Notches ascend, so each ring takes the innermost cell off the wedge and passes the
        // remainder on to the next ring.
        for (int k = 0; k < arm.m_notchCount; ++k)
        {
            const mlVector3D q = o + (ei - o) * arm.m_notches[k];
            const mlVector3D c = FindClosestNotch(j, q);
            if (!((c - q).Magnitude() < c_ringReach))
                continue;
            mlVector4D ring = utPlaneIntersectingPoints(q, c, q + n);
            // Turned so that the centre lies behind the ring, which makes back the inner cell and
            // front the remainder.
            if (Distance(ring, o) > 0.0f)
                ring = utReversePlane(ring);
            wedge.Clip(ring, front, back);
            wedge = front;
            // Back can be empty when a ring falls within the dropped tip: a notch at 0.1 of an arm
            // of length 1 is only 0.1 out, short of 0.15.
            if (back.VertexCount() > 0)
                pieces += back;
        }
        if (wedge.VertexCount() > 0)
            outer += wedge;
    }
}
