/*
 * Grows a branching set of cracks over a bounded plane and draws them as textured strips. Occur
 * takes a free set, and Begin lays out two axes in the plane around the centre. Each crack is kept
 * in polar form as two legs: one straight outwards, then one sideways at the outer radius.
 * RandomizeEndPoint shapes a crack and clips it to the boundary, Grow claims its slot, and Update
 * advances it and starts branches from its end. Render turns the shown progress into strips, and
 * records the visibility that Interruptable reports.
 */
#include "game/weapons/OV_SecondaryCrackSet.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_TextureSource.h"

#include "render/device/SP_Material.h"
#include "render/device/SP_RenderDevice.h"

#include <cmath>
#include <cstring>

namespace
{

constexpr float c_halfWidth = 0.02f;
constexpr float c_jitter = 0.025f;
// Tolerance per coordinate when testing whether clipping moved a point, so rounding alone does not
// count as a cut.
constexpr float c_moved = 0.00001f;
constexpr uint32_t c_rawMax = 65535u;
constexpr int c_jitterSteps = 5;

float Draw()
{
    shRandom* random = shRandom::GetInstance();
    // Without a random generator this yields 0, so each drawn range collapses to its lower end.
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
}

// The next raw 16-bit state.
uint32_t Raw()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetIntegerBelow(65536u) : 0u;
}

bool Moved(const mlVector3D& a, const mlVector3D& b)
{
    return std::fabs(a.x - b.x) > c_moved || std::fabs(a.y - b.y) > c_moved || std::fabs(a.z - b.z) > c_moved;
}

mlVector3D Unit(mlVector3D v)
{
    // A zero vector is returned unchanged instead of being divided by its zero length.
    if (v.Magnitude() > 0.0f)
        v.Normalise();
    return v;
}

spPrimitiveVertex Vertex(const mlVector3D& p, uint32_t colour, float u, float v)
{
    spPrimitiveVertex vertex;
    vertex.x = p.x;
    vertex.y = p.y;
    vertex.z = p.z;
    vertex.colour = colour;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

void Send(const spPrimitiveVertex* vertices, int count)
{
    // A strip needs three vertices for a triangle, so a line that has only its starting pair is
    // dropped here.
    if (spRenderDeviceBase* device = spGetRenderDevice(); device != nullptr && count >= 3)
        device->RenderPrimitive(spRenderPrimitive_TriangleStrip, vertices, count);
}

} // namespace

ovSecondaryCrackSet::ovSecondaryCrackSet()
{
    std::memset(static_cast<void*>(m_cracks), 0, sizeof(m_cracks));
    if (const ovTextureSource* source = ovTextureSource::GetInstance())
        m_texture = source->GetTexture(ovTexture_SmallFracture);
}

ovSecondaryCrackSet* ovSecondaryCrackSet::Occur(const mlVector4D& plane, const mlVector3D& centre,
                                                const ovPolyBoundary& boundary, const mlVector3D& target)
{
    auto* set = ovScheduledObjectArchive_FindFreeObject<ovSecondaryCrackSet>();
    // No free object means no cracks. A set is returned even if StartCrack refuses the target; it
    // then stays empty until its time runs out.
    if (set == nullptr)
        return nullptr;
    set->Begin(plane, centre, boundary);
    set->StartCrack(target);
    return set;
}

void ovSecondaryCrackSet::Begin(const mlVector4D& plane, const mlVector3D& centre, const ovPolyBoundary& boundary)
{
    ovScheduledObject::Begin();
    m_crackCount = 0;
    m_plane = plane;
    m_centre = centre;
    // Nothing is growing yet; Grow clears this when the first crack is accepted.
    m_finished = true;
    m_bounds.SetSphereCentre(centre);
    m_bounds.SetSphereRadius(0.1f);
    const mlVector3D n(plane.x, plane.y, plane.z);
    // Builds both axes inside the plane from its normal and Z. A normal of (1, 0, 0) gives U = (0,
    // 0, 1) and V = (0, -1, 0), so angles on such a wall are measured from Z.
    const mlVector3D across = mlVectorCross(n, mlVectorZ);
    m_axisU = mlVectorCross(across, n);
    m_axisV = mlVectorCross(n, m_axisU);
    m_boundary = boundary;
    m_time = 0.0f;
    m_visible = true;
    m_endTime = c_lifetime;
}

mlVector3D ovSecondaryCrackSet::PointAt(float angle, float radius) const
{
    // Turns the polar form of a crack into a world point; AngleOf gives the angle back.
    return m_centre + (m_axisU * std::cos(angle) + m_axisV * std::sin(angle)) * radius;
}

float ovSecondaryCrackSet::AngleOf(const mlVector3D& point) const
{
    const mlVector3D d = Unit(point - m_centre);
    float c = d * m_axisU;
    // Rounding can push the dot product just past 1, where acos would return NaN.
    c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
    const float angle = std::acos(c);
    // acos covers only 0 to pi, so the side of the U axis supplies the sign. The centre itself has
    // no direction and comes out as pi / 2.
    return d * m_axisV < 0.0f ? -angle : angle;
}

void ovSecondaryCrackSet::Grow(Crack& crack)
{
    // Expects the crack in slot m_crackCount, already shaped. The slot is claimed only here, so
    // one whose shaping failed is simply reused.
    crack.m_active = true;
    crack.m_progress = 0.0f;
    crack.m_shownProgress = 0.0f;
    ++m_crackCount;
    const float reach = 0.1f + crack.m_endRadius;
    // The sphere only ever widens, so it keeps enclosing the earlier cracks.
    if (reach > m_bounds.GetSphereRadius())
        m_bounds.SetSphereRadius(reach);
    m_finished = false;
}

void ovSecondaryCrackSet::StartCrack(const mlVector3D& target)
{
    if (m_crackCount >= c_maxCracks || !m_boundary.IsPointInside(target))
        return;
    Crack& crack = m_cracks[m_crackCount];
    crack.m_startRadius = (target - m_centre).Magnitude();
    crack.m_startAngle = AngleOf(target);
    if (RandomizeEndPoint(crack))
        Grow(crack);
}

bool ovSecondaryCrackSet::RandomizeEndPoint(Crack& crack)
{
    const float a = crack.m_startAngle;
    const float l = crack.m_startRadius;
    // Cracks bend less the farther out they start. At radius 0 the turn is 15 to 35 degrees; at
    // radius 5, s is 0.5 and the turn is 7.5 to 17.5 degrees.
    const float s = 1.0f - l / 10.0f;
    float deviation = s * 0.2617994f + Draw() * (s * 0.61086524f - s * 0.2617994f);
    // True for raw values 0 to 32767, exactly half of the range.
    if (Raw() * 2u < c_rawMax)
        deviation = -deviation;
    crack.m_endAngle = a + deviation;
    // Length grows with distance: from radius 1 the crack reaches 0.1 to 0.45 farther out.
    crack.m_endRadius = l + 0.1f + Draw() * (0.25f + 2.0f * (l / 10.0f) - 0.1f);
    // Progress per Update call, not per second. Without the boost a crack needs about 54 to 214
    // steps to pass 2; one started at time 0 gets the full 0.95 extra and needs three.
    crack.m_speed = 0.009375f + Draw() * 0.028125f;
    if (m_time < c_boostTime)
        crack.m_speed += 0.95f * (1.0f - m_time / c_boostTime);
    const float r = Draw();
    // The fourth power keeps most cracks near the low end of 0.0125 to 0.125: a draw of 0.5 gives
    // about 0.02.
    crack.m_jumpProbability = 0.0125f + 0.1125f * r * r * r * r;
    crack.m_intensity = 0.5f + 0.5f * Draw();
    const mlVector3D start = PointAt(a, l);
    if (!m_boundary.IsPointInside(start))
        return false;
    mlVector3D middle = PointAt(a, crack.m_endRadius);
    crack.m_atEdge = false;
    // Clipping changes its arguments, so copies are clipped and compared with the originals.
    mlVector3D clippedStart = start;
    mlVector3D clippedMiddle = middle;
    (void)m_boundary.ClipLineSegment(clippedStart, clippedMiddle);
    if (Moved(clippedMiddle, middle))
    {
        // The outward leg leaves the boundary: it is cut back short of the edge, and equal angles
        // fold the sideways leg to nothing. m_atEdge then stops Update from branching here.
        middle = start + (clippedMiddle - start) * c_edgeShortening;
        crack.m_endRadius = (middle - m_centre).Magnitude();
        crack.m_startAngle = AngleOf(middle);
        crack.m_endAngle = crack.m_startAngle;
        crack.m_atEdge = true;
        return true;
    }
    const mlVector3D end = PointAt(crack.m_endAngle, crack.m_endRadius);
    mlVector3D clippedFrom = middle;
    mlVector3D clippedEnd = end;
    (void)m_boundary.ClipLineSegment(clippedFrom, clippedEnd);
    if (Moved(clippedEnd, end))
    {
        // Only the sideways leg crosses the edge, so it alone is dropped and the outward leg keeps
        // its length.
        crack.m_endAngle = crack.m_startAngle;
        crack.m_atEdge = true;
    }
    return true;
}

void ovSecondaryCrackSet::Update()
{
    m_time += ovGame::GetStepTime();
    if (m_time > m_endTime)
    {
        End();
        return;
    }
    // Growth is over, but the time above still runs so that the set fades and ends.
    if (m_finished)
        return;
    bool anyActive = false;
    // Counted before the loop so that branches added during it start moving on the next step.
    const int32_t existing = m_crackCount;
    for (int32_t i = 0; i < existing; ++i)
    {
        Crack& crack = m_cracks[i];
        if (!crack.m_active)
            continue;
        anyActive = true;
        crack.m_progress += crack.m_speed;
        if (crack.m_progress <= 2.0f)
        {
            // True progress advances each step, but the shown one catches up only at random, so
            // the crack spreads in jerks. A probability of 0.1 does so on about one step in ten.
            if (static_cast<float>(Raw()) < crack.m_jumpProbability * static_cast<float>(c_rawMax))
                crack.m_shownProgress = crack.m_progress;
            continue;
        }
        if (!crack.m_atEdge)
        {
            // Gives 0, 1 or 2 about equally often; only the raw value 65535 yields 3, hence the
            // cap. While the set is small one more is added, so at least one branch is tried.
            int32_t branches = static_cast<int32_t>(3.0f * static_cast<float>(Raw()) / static_cast<float>(c_rawMax));
            branches = branches > 2 ? 2 : branches;
            if (m_crackCount < c_extraBranchBelow)
                ++branches;
            for (int32_t b = 0; b < branches && m_crackCount < c_maxCracks; ++b)
            {
                Crack& branch = m_cracks[m_crackCount];
                branch.m_startAngle = crack.m_endAngle;
                branch.m_startRadius = crack.m_endRadius;
                // Siblings share one starting point, and only a start outside the boundary fails,
                // so trying the others would fail as well.
                if (!RandomizeEndPoint(branch))
                    break;
                Grow(branch);
            }
        }
        // Shows the full shape even if the last jump fell short of the end.
        crack.m_progress = 2.0f;
        crack.m_shownProgress = 2.0f;
        crack.m_active = false;
    }
    if (!anyActive)
        m_finished = true;
}

bool ovSecondaryCrackSet::Interruptable()
{
    // Asking has an effect: after the first second it brings the end forward to one second from
    // now. At time 3 an end at 10 becomes 4, and asking again does not push it back.
    if (m_time > 1.0f && m_time + 1.0f < m_endTime)
        m_endTime = m_time + 1.0f;
    return !m_visible;
}

float ovSecondaryCrackSet::Fade() const
{
    const float left = m_endTime - m_time;
    if (left >= c_fadeTime)
        return 1.0f;
    // Inside the fade window the seconds left are the factor itself, so 0.4 s left gives 0.4. The
    // ramp joins full opacity without a step only for a fade time of 1.
    return left > 0.0f ? left : 0.0f;
}

void ovSecondaryCrackSet::Render()
{
    ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    if ((info->ClipStatusForWorldSpaceSphere(m_bounds) & c_outsideBits) != 0)
    {
        m_visible = false;
        return;
    }
    m_visible = true;
    spRenderDeviceBase* device = spGetRenderDevice();
    if (device == nullptr)
        return;
    device->SetTexture(0, m_texture);
    device->SetMaterial(spMaterialDefault);
    device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Alpha);
    device->SetRenderState(spRenderState_TextureBlendMode, 2);
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    if (environment != nullptr)
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    const mlVector3D normal(m_plane.x, m_plane.y, m_plane.z);
    const mlVector3D camera = info->GetCameraPosition();
    // Lifts the cracks off the surface towards the camera, flipping the normal when it points
    // away, so that they do not fight with the surface for depth.
    const mlVector3D lift = ((m_centre - camera) * normal > 0.0f ? normal * -1.0f : normal) * c_lift;
    const mlVector3D origin = m_centre + lift;
    const bool lowDetail = (camera - m_centre).Magnitude() > c_lowDetailDistance;
    const float fade = Fade();
    // The same seed each frame, with cracks drawn in slot order, keeps the jitter still from frame
    // to frame.
    shRandomGenerator g(0);
    for (int32_t i = 0; i < m_crackCount; ++i)
    {
        const Crack& crack = m_cracks[i];
        const float alpha = lowDetail ? 255.0f * fade : 255.0f * crack.m_intensity * fade;
        const uint32_t colour = static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFFu;
        const float p = crack.m_shownProgress;
        // Progress 0 to 1 draws the outward leg and 1 to 2 the sideways one: 1.4 gives t1 = 1 and
        // t2 = 0.4.
        const float t1 = p < 1.0f ? p : 1.0f;
        const float t2 = p < 1.0f ? 0.0f : p - 1.0f;
        const mlVector3D da = m_axisU * std::cos(crack.m_startAngle) + m_axisV * std::sin(crack.m_startAngle);
        const mlVector3D db = m_axisU * std::cos(crack.m_endAngle) + m_axisV * std::sin(crack.m_endAngle);
        const mlVector3D start = origin + da * crack.m_startRadius;
        const mlVector3D middle = origin + da * crack.m_endRadius;
        const mlVector3D end = origin + db * crack.m_endRadius;
        // Width direction of the outward leg, across it within the plane. The sideways leg is
        // widened along da instead, since it runs across that direction.
        const mlVector3D side = Unit(mlVectorCross(middle - start, normal));
        if (lowDetail)
        {
            ovDrawLowDetailLine(start, middle, t1, side, colour);
            ovDrawLowDetailLine(middle, end, t2, da, colour);
        }
        else
        {
            ovDrawJitteredLine(start, middle, t1, side, colour, g);
            ovDrawJitteredLine(middle, end, t2, da, colour, g);
        }
    }
    if (environment != nullptr)
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}

void ovDrawJitteredLine(const mlVector3D& a, const mlVector3D& b, float t, const mlVector3D& s, uint32_t colour,
                        shRandomGenerator& g)
{
    // Room for the starting pair, five jittered pairs and the end pair.
    spPrimitiveVertex vertices[2 * (c_jitterSteps + 2)];
    int count = 0;
    vertices[count++] = Vertex(a - s * c_halfWidth, colour, 0.0f, 0.0f);
    vertices[count++] = Vertex(a + s * c_halfWidth, colour, 0.0f, 1.0f);
    int steps = static_cast<int>(static_cast<float>(c_jitterSteps) * t);
    steps = steps < 0 ? 0 : (steps > c_jitterSteps ? c_jitterSteps : steps);
    for (int k = 1; k <= steps; ++k)
    {
        const float offset = -c_jitter + 2.0f * c_jitter * (static_cast<float>(g.Get()) / static_cast<float>(c_rawMax));
        // Points sit at sixths of the line, so t = 0.5 gives two steps and reaches 2 / 6. The last
        // sixth is b itself, added without jitter so that the two legs meet.
        const mlVector3D point = a + (b - a) * (static_cast<float>(k) / 6.0f) + s * offset;
        const float u = static_cast<float>(k) / 3.0f;
        vertices[count++] = Vertex(point - s * c_halfWidth, colour, u, 0.0f);
        vertices[count++] = Vertex(point + s * c_halfWidth, colour, u, 1.0f);
    }
    if (t >= 1.0f)
    {
        vertices[count++] = Vertex(b - s * c_halfWidth, colour, 2.0f, 0.0f);
        vertices[count++] = Vertex(b + s * c_halfWidth, colour, 2.0f, 1.0f);
    }
    // Every line takes five values, so the jitter of a crack does not depend on how far others grew.
    for (int k = steps; k < c_jitterSteps; ++k)
        (void)g.Get();
    Send(vertices, count);
}

void ovDrawLowDetailLine(const mlVector3D& a, const mlVector3D& b, float t, const mlVector3D& s, uint32_t colour)
{
    // Snaps the length to fifths, so t = 0.5 reaches 0.4. The texture coordinate scales with it
    // and ends at 2, as on the jittered line.
    const float reached = static_cast<float>(static_cast<int>(static_cast<float>(c_jitterSteps) * t)) / 5.0f;
    const mlVector3D e = a + (b - a) * reached;
    const spPrimitiveVertex vertices[4] = {
        Vertex(a - s * c_halfWidth, colour, 0.0f, 0.0f), Vertex(a + s * c_halfWidth, colour, 0.0f, 1.0f),
        Vertex(e - s * c_halfWidth, colour, 2.0f * reached, 0.0f), Vertex(e + s * c_halfWidth, colour, 2.0f * reached, 1.0f)};
    Send(vertices, 4);
}
