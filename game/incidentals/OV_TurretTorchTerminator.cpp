/*
 * Projects a torch's circle of light onto a ground plane and draws it as one additively blended
 * triangle strip. SetTorch does the geometry and stores the points; Render builds fresh vertices
 * from them and the current colour, so a colour change needs no new SetTorch call. The disc's size
 * comes from m_tanHalfAngle alone, so code that changes m_halfAngle must update the tangent too,
 * before the next SetTorch.
 */
#include "game/incidentals/OV_TurretTorchTerminator.h"

#include "game/incidentals/OV_IncidentalObject_Turret.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"

#include "render/device/SP_Material.h"
#include "render/device/SP_RenderDevice.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

#include <cmath>

namespace
{

// The mask keeps a channel from spilling into its neighbours in Pack. It wraps and does not clamp:
// 0.5 gives 127 and 1.0 gives 255, but 1.01 gives 257 & 0xFF = 1.
uint32_t Channel(float value)
{
    return static_cast<uint32_t>(static_cast<int32_t>(255.0f * value)) & 0xFFu;
}

} // namespace

ovTurretTorchTerminator::ovTurretTorchTerminator()
    : m_halfAngle(ovIncidentalObjectStreamlined_Turret::c_turretFOV * 0.5f), m_tanHalfAngle(std::tan(m_halfAngle))
{
    for (mlVector3D& point : m_rimPoints)
        point = mlVector3D(0.0f, 0.0f, 0.0f);
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(nullptr, spMaterialDefault, spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear,
                       spTextureBlendMode_Modulate, true, false);
    m_stateBlock = builder.Build();
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

ovTurretTorchTerminator::~ovTurretTorchTerminator()
{
    delete m_stateBlock;
    m_stateBlock = nullptr;
}

void ovTurretTorchTerminator::SetTorch(const mlVector3D& origin, const mlVector3D& direction,
                                       const mlVector4D& groundPlane)
{
    mlVector3D a;
    mlVector3D b;
    utCalculateBasisAxesOnPlane(mlVector3D(groundPlane.x, groundPlane.y, groundPlane.z), a, b);
    // The radius is fixed by c_lightLength, not by the real distance from the origin to the
    // ground.
    const float radius = c_lightLength * m_tanHalfAngle;
    const mlVector3D lift(0.0f, 0.0f, c_lift);
    const mlVector3D along = direction * c_lightLength;
    // Steps of 360 / 32 = 11.25 degrees, so point 8 lies at 90 degrees and no point repeats the
    // first one.
    for (int i = 0; i < c_rimPoints; ++i)
    {
        const float angle = c_mlTwoPi * static_cast<float>(i) / static_cast<float>(c_rimPoints);
        const mlVector3D q = origin + utRotatedVectorOnBasisAxes(angle, a, b) * radius;
        m_rimPoints[i] = utPointProjectedOnPlane(q, along, groundPlane) + lift;
    }
    m_centre = utPointProjectedOnPlane(origin, direction, groundPlane) + lift;
}

uint32_t ovTurretTorchTerminator::Pack(const spColor& colour, float alphaScale)
{
    return Channel(alphaScale * colour.a) << 24 | Channel(colour.r) << 16 | Channel(colour.g) << 8 | Channel(colour.b);
}

void ovTurretTorchTerminator::BuildVertices(spPrimitiveVertex* vertices) const
{
    const uint32_t rim = Pack(m_colour, c_rimAlpha);
    const uint32_t centre = Pack(m_colour, 1.0f);
    auto vertex = [](const mlVector3D& p, uint32_t colour) { return spPrimitiveVertex{p.x, p.y, p.z, colour, 0.0f, 0.0f}; };
    // Starting with the last rim point closes the circle. The strip runs 31, 0, C, 1, C, 2 and so
    // on: 65 vertices make 63 triangles, of which 32 are slices and 31 are flat ones (C, n, C)
    // that cover nothing.
    vertices[0] = vertex(m_rimPoints[c_rimPoints - 1], rim);
    for (int i = 0; i < c_rimPoints; ++i)
    {
        vertices[1 + 2 * i] = vertex(m_rimPoints[i], rim);
        vertices[2 + 2 * i] = vertex(m_centre, centre);
    }
}

void ovTurretTorchTerminator::Render()
{
    spPrimitiveVertex vertices[c_vertexCount];
    BuildVertices(vertices);
    // Without an environment the disc is still drawn, only with the depth-write option left as it
    // is.
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    if (environment != nullptr)
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    {
        const ovPrimitiveRenderer renderer(m_stateBlock);
        renderer(spRenderPrimitive_TriangleStrip, vertices, c_vertexCount);
    }
    if (environment != nullptr)
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}
