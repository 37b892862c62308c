/*
 * Sweeps one cross-section of each band round the normal and draws the result as a closed triangle
 * strip. Begin records only the placement, so the ring table must be filled separately before
 * Render reads it. One static vertex buffer serves every ring of every instance and is refilled
 * for each ring.
 */
#include "game/effects/OV_ConcentricRings.h"

#include "game/materials/OV_PrimitiveRenderer.h"

#include "render/device/SP_RenderDevice.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

#include <vector>

void ovConcentricRings::Begin(const mlVector3D& centre, const mlVector3D& normal)
{
    ovScheduledObject::Begin();
    m_centre = centre;
    m_normal = normal;
}

void ovConcentricRings::Render()
{
    // Grown once to the largest ring drawn, never in the frame loop after that.
    static std::vector<spPrimitiveVertex> s_vertices;
    spRenderDeviceBase* device = spGetRenderDevice();
    device->SetRenderState(spRenderState_TextureClampMode, 1);
    mlVector3D u;
    mlVector3D v;
    utCalculateBasisAxesOnPlane(m_normal, u, v);
    {
        const ovPrimitiveRenderer draw(m_renderStateBlock);
        const int segments = m_segments > 0 ? m_segments : 0;
        // One pair per segment plus the closing pair: 3 segments give 8 vertices. With no segments
        // the loop below draws nothing.
        const size_t count = 2 * static_cast<size_t>(segments + 1);
        if (s_vertices.size() < count)
            s_vertices.resize(count);
        for (int r = 0; segments > 0 && r < m_ringCount && r < c_maximumRings; ++r)
        {
            // The tilt turns the band about v: at 0 it follows the normal and stands like a
            // cylinder wall, at a quarter turn it lies along u as a flat ring.
            const mlVector3D band = mlQuaternion(v, m_tilt[r]).TransformVector(m_normal);
            const mlVector3D inner = m_centre - u * m_radius[r];
            const mlVector3D outer = inner + band * m_bandWidth[r];
            const mlVector2D& offset = m_textureOffset[r];
            for (int s = 0; s < segments; ++s)
            {
                const float f = static_cast<float>(s) / static_cast<float>(segments);
                const mlQuaternion turn(m_normal, c_mlTwoPi * f);
                const float tu = offset.x + m_textureRepeat.x * f;
                s_vertices[2 * static_cast<size_t>(s)] =
                    ovPrimitiveVertex(m_centre + turn.TransformVector(outer - m_centre), m_colour[r], tu, offset.y);
                s_vertices[2 * static_cast<size_t>(s) + 1] = ovPrimitiveVertex(
                    m_centre + turn.TransformVector(inner - m_centre), m_colour[r], tu, offset.y + m_textureRepeat.y);
            }
            // The closing pair: the first two again, a whole repeat further along the texture.
            s_vertices[count - 2] = s_vertices[0];
            s_vertices[count - 1] = s_vertices[1];
            s_vertices[count - 2].u += m_textureRepeat.x;
            s_vertices[count - 1].u += m_textureRepeat.x;
            // Passes count, not the buffer's size, because the tail may still hold vertices of a
            // ring with more segments.
            draw(spRenderPrimitive_TriangleStrip, s_vertices.data(), static_cast<int>(count));
        }
    }
    device->SetRenderState(spRenderState_TextureClampMode, 0);
}
