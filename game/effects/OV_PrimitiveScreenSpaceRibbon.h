#pragma once
// A textured ribbon through up to N points, turned across the line of sight at every point and drawn
// once as one triangle strip. Made on the stack under a rendering info, fed its points in order,
// rendered once.

#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderingInfo.h"

#include "render/device/SP_RenderDevice.h"
#include "support/ML_Vector.h"

#include <algorithm>
#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

template <int N>
class ovPrimitiveScreenSpaceRibbon
{
    static_assert(N >= 2, "a ribbon needs room for two points");

public:
    static constexpr int c_pointCapacity = N;

    // Takes the camera position of the current rendering info (fatal without one).
    ovPrimitiveScreenSpaceRibbon(const ovGenericInterfaceReduced_RenderStateBlock* block, float width)
        : m_block(block), m_cameraPosition(ovRenderingInfo::GetInstance()->GetCameraPosition()),
          m_width(width)
    {
    }

    // Appends a point; each one after the first writes the vertex pair of the point before it. Points
    // past the capacity are ignored.
    void Add(const mlVector3D& point, uint32_t colour, float v)
    {
        if (m_pointCount >= N)
            return;
        ++m_pointCount;
        if (m_hasPoint)
        {
            const mlVector3D segment = point - m_lastPoint;
            const float length = segment.Magnitude();
            mlVector3D side = mlVectorCross(segment, m_lastPoint - m_cameraPosition);
            side.NormaliseSafe();
            if (m_write == m_vertices)
            {
                WritePair(side * std::min(m_width, length));
            }
            else
            {
                mlVector3D joint = (side + m_previousSide) * 0.5f;
                joint.NormaliseSafe();
                WritePair(joint * std::min({m_width, 0.5f * length, 0.5f * m_previousLength}));
            }
            m_previousSide = side;
            m_previousPoint = m_lastPoint;
            m_previousLength = length;
        }
        m_lastPoint = point;
        m_lastColour = colour;
        m_lastV = v;
        m_hasPoint = true;
    }

    // The closing pair at the last point, then the strip with depth writes off; nothing for fewer
    // than two points.
    void Render()
    {
        if (!m_hasPoint || m_write == m_vertices)
            return;
        const mlVector3D segment = m_lastPoint - m_previousPoint;
        const float length = segment.Magnitude();
        mlVector3D side = mlVectorCross(segment, m_lastPoint - m_cameraPosition);
        side.NormaliseSafe();
        WritePair(side * std::min({m_width, 0.5f * length, 0.5f * m_previousLength}));
        ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
        if (environment != nullptr)
            environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
        {
            const ovPrimitiveRenderer renderer(m_block);
            renderer(spRenderPrimitive_TriangleStrip, m_vertices, GetVertexCount());
        }
        if (environment != nullptr)
            environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
    }

    // Empties the ribbon so that it takes the points of the next one.
    void Clear()
    {
        m_write = m_vertices;
        m_hasPoint = false;
        m_pointCount = 0;
    }

    // The texture u of the top and the bottom edge (0 and 1 when built), for the pairs written after.
    void SetTextureTop(float u) { m_edgeU[0] = u; }
    void SetTextureBottom(float u) { m_edgeU[1] = u; }

    int GetVertexCount() const { return static_cast<int>(m_write - m_vertices); }
    const spPrimitiveVertex* GetVertices() const { return m_vertices; }

private:
    // Two vertices at the last point, offset either way.
    void WritePair(const mlVector3D& offset)
    {
        const mlVector3D a = m_lastPoint + offset;
        const mlVector3D b = m_lastPoint - offset;
        *m_write++ = {a.x, a.y, a.z, m_lastColour, m_edgeU[0], m_lastV};
        *m_write++ = {b.x, b.y, b.z, m_lastColour, m_edgeU[1], m_lastV};
    }

    spPrimitiveVertex m_vertices[2 * N] = {};
    spPrimitiveVertex* m_write = m_vertices;
    const ovGenericInterfaceReduced_RenderStateBlock* m_block;
    mlVector3D m_cameraPosition;
    float m_width;
    mlVector3D m_previousPoint{0.0f, 0.0f, 0.0f};
    mlVector3D m_previousSide{0.0f, 0.0f, 0.0f};
    float m_previousLength = 0.0f;
    mlVector3D m_lastPoint{0.0f, 0.0f, 0.0f};
    uint32_t m_lastColour = 0xFFFFFFFFu;
    float m_lastV = 0.0f;
    bool m_hasPoint = false;
    int m_pointCount = 0;
    float m_edgeU[2] = {0.0f, 1.0f};
};
