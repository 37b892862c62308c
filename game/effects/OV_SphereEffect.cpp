/*
 * Builds a unit sphere once as a single triangle strip, then on each Render rewrites the texture
 * coordinates and colours while the positions stay put. The coordinates are recomputed from BaseV
 * and the column, not accumulated, so the shimmer depends on the current phase alone and does not
 * drift.
 */
#include "game/effects/OV_SphereEffect.h"

#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RenderStateBlock.h"

#include "render/extras/textures/SP_TextureArchive.h"
#include "support/UT_Noise.h"
#include "support/ML_Scalar.h"

#include <cmath>

namespace
{

constexpr uint32_t c_constructorColour = 0xA020C820u;

// The z axis turned about x by the polar angle, then about z by the longitude.
mlVector3D LatitudePoint(float polar, float longitude)
{
    // Polar 0 gives the pole (0, 0, 1); a polar angle of 90 degrees at longitude 0 gives (0, -1,
    // 0).
    const float s = std::sin(polar);
    return mlVector3D(s * std::sin(longitude), -s * std::cos(longitude), std::cos(polar));
}

} // namespace

ovSphereEffect::ovSphereEffect() : m_vertices(new spPrimitiveVertex[c_vertexCapacity])
{
    const float step = c_mlPi / 20.0f;
    for (int32_t i = 0; i < c_bands; ++i)
    {
        // Band i joins circles i - 1 and i, 9 degrees apart. Band 0 has both at the pole and no
        // area; band 20 ends at 180 degrees.
        const float earlier = i == 0 ? 0.0f : static_cast<float>(i - 1) * step;
        const float later = static_cast<float>(i) * step;
        for (int32_t j = 0; j < c_pairs; ++j)
        {
            // Column 20 returns to longitude 0 but with u = 4, which closes the texture seam. It
            // also meets the next band's first vertex, so the triangles linking bands have
            // practically no area.
            const float longitude = static_cast<float>(j) * c_mlPi / 10.0f;
            const float u = static_cast<float>(j) * m_textureRepeat.x / 20.0f;
            const int32_t k = 2 * (i * c_pairs + j);
            const mlVector3D a = LatitudePoint(earlier, longitude);
            const mlVector3D b = LatitudePoint(later, longitude);
            m_vertices[k] = {a.x, a.y, a.z, c_constructorColour, u, BaseV(k)};
            m_vertices[k + 1] = {b.x, b.y, b.z, c_constructorColour, u, BaseV(k + 1)};
        }
    }
    spTexture* texture = nullptr;
    if (spTextureArchive* archive = spTextureArchive::GetInstance())
        texture = archive->GetTexture("QuinSmartBomb_caustic");
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(texture, spMaterialDefault, spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear,
                       spTextureBlendMode_Modulate, true, false);
    m_stateBlock = builder.Build();
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

ovSphereEffect::~ovSphereEffect()
{
    delete m_stateBlock;
    delete[] m_vertices;
}

float ovSphereEffect::BaseV(int32_t index) const
{
    const int32_t band = index / (2 * c_pairs);
    // The first vertex of a pair lies on the earlier circle.
    const int32_t circle = index % 2 == 0 ? (band == 0 ? 0 : band - 1) : band;
    // Vertex 90 is in band 2 on circle 1, giving v = 0.2; vertex 91 is on circle 2, giving 0.4.
    return static_cast<float>(circle) * m_textureRepeat.y / 20.0f;
}

void ovSphereEffect::Render()
{
    const mlVector3D phase(m_phase, m_phase, m_phase);
    for (int32_t k = 0; k < m_vertexCount; ++k)
    {
        spPrimitiveVertex& vertex = m_vertices[k];
        const mlVector3D p = mlVector3D(vertex.x, vertex.y, vertex.z) + phase;
        const float n = utNoise::GetNoiseInternalPS2({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z), 0.0f},
                                                     utNoise::c_k2, utNoise::c_k3);
        // Recovers the column from the strip index: vertex 91 is pair 45, column 3.
        const int32_t j = k / 2 % c_pairs;
        vertex.u = static_cast<float>(j) * m_textureRepeat.x / 20.0f + n;
        vertex.v = BaseV(k) + n;
        vertex.colour = m_colour;
    }
    const ovPrimitiveRenderer renderer(m_stateBlock);
    renderer(spRenderPrimitive_TriangleStrip, m_vertices, m_vertexCount);
}
