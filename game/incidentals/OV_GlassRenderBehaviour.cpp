/*
 * Draws one leaf of glass that is turning into a cracked pane, in two passes that share texture
 * stage 0. The leaf's strip is drawn first, shaken and fading; then the circle that the star
 * sphere cuts out of the leaf's plane is clipped against the leaf and drawn with the crack
 * texture. Both passes fill the same static vertex buffer, so the first is executed and cleared
 * before the second overwrites it. After construction the two flags are only set here, so they
 * gather over all leaves until someone else clears them.
 */
#include "game/incidentals/OV_GlassRenderBehaviour.h"

#include "game/effects/OV_SimplePlanarMap.h"
#include "game/incidentals/OV_GlassGeometry.h"
#include "game/materials/OV_RenderingInfo.h"

#include "render/scene/SP_SurfaceProperties.h"
#include "support/UT_Geometry.h"

#include <algorithm>

namespace
{

constexpr uint32_t c_white = 0xFFFFFFFFu;
constexpr float c_lift = 0.01f;

// The vertices being drawn, shared by every call.
spPrimitiveVertex s_scratch[ovGBSPRenderBehaviour_BecomingStarred::c_scratchVertices];

spPrimitiveVertex DiscVertex(const mlVector3D& position)
{
    spPrimitiveVertex vertex;
    ovSetVertexPosition(vertex, position);
    vertex.colour = c_white;
    return vertex;
}

uint32_t AlphaByte(float alpha)
{
    return ovColourByte(alpha);
}

} // namespace

ovGBSPRenderBehaviour_BecomingStarred::ovGBSPRenderBehaviour_BecomingStarred(spTexture* crackTexture)
    : m_centre(mlVector3DZero), m_radius(0.0f), m_crackTexture(crackTexture), m_glassTexture(nullptr),
      m_drawn(false), m_incomplete(false), m_progress(1.0f), m_jitter(mlVector3DZero)
{
}

void ovGBSPRenderBehaviour_BecomingStarred::Render(spxGBSPLeaf& leaf, spSurfaceProperties& surface,
                                                   spxGBSPCurrentState& state, spxGBSPPrimitiveStream& stream)
{
    m_drawn = true;
    // Whatever the stream still holds goes out before the texture is changed directly on the
    // device; left in, it would be drawn with the glass texture.
    state.Apply(surface, stream);
    stream.Execute();
    stream.Clear();
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;

    // The glass, shaken and fading.
    device->SetTexture(0, m_glassTexture);
    const int count = std::clamp(static_cast<int>(leaf.m_vertexCount), 0, spxGBSPLeaf::c_maxVertices);
    for (int i = 0; i < count; ++i)
    {
        // This is a copy, so the leaf keeps its unshaken positions and its own alpha for the next
        // frame. An alpha of 200 at progress 0.25 is drawn as 150.
        spPrimitiveVertex vertex = leaf.m_vertices[i];
        ovSetVertexPosition(vertex, ovVertexPosition(vertex) + m_jitter);
        const float alpha = static_cast<float>(vertex.colour >> 24) / 255.0f * (1.0f - m_progress);
        vertex.colour = (vertex.colour & 0x00FFFFFFu) | AlphaByte(255.0f * alpha) << 24;
        s_scratch[i] = vertex;
    }
    stream.AddStrip(s_scratch, count);
    stream.Execute();
    stream.Clear();

    // The crack disc: where the star sphere cuts the leaf's plane.
    ovRealTimeProcessingPoly glass;
    // Built from the shaken vertices, so the disc stays on the glass as drawn while the star's
    // centre itself does not shake.
    glass.BuildFromStrip(s_scratch, count);
    const mlVector4D plane = glass.CalculatePlane();
    const mlVector3D normal(plane.x, plane.y, plane.z);
    const mlVector3D c = utClosestPointOnPlaneToPoint(plane, m_centre);
    const float d2 = (c - m_centre).MagnitudeSquared();
    if (d2 > m_radius * m_radius)
    {
        device->SetTexture(0, surface.GetTexture(0));
        m_incomplete = true;
        return;
    }
    // Squared radius of the circle in the plane: with a sphere of radius 1 whose centre is 0.6 off
    // the plane, r2 is 0.64 and the circle's radius 0.8.
    const float r2 = m_radius * m_radius - d2;
    ovRealTimeProcessingPoly disc;
    bool cut = false;
    // Starting from the last vertex makes the first pass handle the closing edge. An edge adds its
    // start when that lies inside, and its crossings with the circle; its end is left to the next
    // edge, which would otherwise repeat it.
    mlVector3D prev = glass.VertexCount() > 0 ? glass.Position(glass.VertexCount() - 1) : mlVector3DZero;
    float dp = (prev - c).MagnitudeSquared();
    for (int i = 0; i < glass.VertexCount(); ++i)
    {
        const mlVector3D cur = glass.Position(i);
        const float dc = (cur - c).MagnitudeSquared();
        if (dp > r2 && dc < r2)
        {
            const mlVector3D e = ovVertexOnCircumference(prev, cur, c, r2);
            disc += DiscVertex(e);
            disc += DiscVertex(e + (cur - e) * 0.33f);
            disc += DiscVertex(e + (cur - e) * 0.66f);
            cut = true;
        }
        else if (dp < r2 && dc < r2)
            disc += DiscVertex(prev);
        else if (dp < r2 && dc > r2)
        {
            const mlVector3D e = ovVertexOnCircumference(prev, cur, c, r2);
            disc += DiscVertex(prev);
            disc += DiscVertex(prev + (e - prev) * 0.33f);
            disc += DiscVertex(prev + (e - prev) * 0.66f);
            disc += DiscVertex(e);
            cut = true;
        }
        else if ((utClosestPointOnLineSegmentToPoint(prev, cur, c) - c).MagnitudeSquared() < r2)
        {
            // Both ends are outside, yet the middle of the edge dips into the circle, so the chord
            // between the two crossings is added.
            mlVector3D e1;
            mlVector3D e2;
            ovTwoVerticesOnCircumference(prev, cur, c, r2, e1, e2);
            disc += DiscVertex(e1);
            disc += DiscVertex(e1 + (e2 - e1) * 0.33f);
            disc += DiscVertex(e1 + (e2 - e1) * 0.66f);
            disc += DiscVertex(e2);
            cut = true;
        }
        prev = cur;
        dp = dc;
    }
    if (disc.VertexCount() < 3)
    {
        device->SetTexture(0, surface.GetTexture(0));
        m_incomplete = true;
        return;
    }
    // Without a crossing the corners all lie inside the circle and the leaf is fully covered.
    if (cut)
        m_incomplete = true;

    ovSimplePlanarMap map(plane, 2.0f, 2.0f);
    // A radius of 0 does not get this far: r2 is then at most 0, no point lies within it and the
    // disc stays empty.
    const float k = 1.0f / (m_radius * m_radius);
    for (int i = 0; i < disc.VertexCount(); ++i)
    {
        spPrimitiveVertex& vertex = disc[i];
        const mlVector3D position = ovVertexPosition(vertex);
        const mlVector2D uv = map(position);
        vertex.u = uv.x;
        vertex.v = uv.y;
        // Alpha falls with the squared distance from the star's centre: at progress 1 it is 255 at
        // the centre and 127.5 on the sphere's surface.
        const float alpha = 255.0f * m_progress * (1.0f - 0.5f * (position - m_centre).MagnitudeSquared() * k);
        vertex.colour = (vertex.colour & 0x00FFFFFFu) | AlphaByte(alpha) << 24;
    }

    // Just in front of the glass on the camera's side.
    const mlVector3D camera = ovRenderingInfo::GetInstance()->GetCameraPosition();
    const float side = normal * (camera - disc.Position(0));
    const mlVector3D offset = normal * (side < 0.0f ? -c_lift : c_lift);
    const mlVector2D shift = map.TextureCoordShift();
    for (int i = 0; i < disc.VertexCount(); ++i)
    {
        spPrimitiveVertex& vertex = disc[i];
        ovSetVertexPosition(vertex, ovVertexPosition(vertex) + offset);
        vertex.u += shift.x;
        vertex.v += shift.y;
    }

    disc.WriteStrip(s_scratch);
    device->SetTexture(0, m_crackTexture);
    stream.AddStrip(s_scratch, disc.VertexCount());
    stream.Execute();
    stream.Clear();
    // The surface's own texture goes back on the stage, as on the early returns, so that later
    // drawing does not inherit the crack texture.
    device->SetTexture(0, surface.GetTexture(0));
}
