/*
 * Builds a unit sphere once as indexed strips, then animates it by changing only the noise value
 * on each vertex. Update samples the noise and moves the sampling point; Render turns each
 * vertex's noise into a colour, discards triangles that would add nothing visible, and extrudes
 * the rest into bands placed by centre, radius and band length. The flash reuses all of this and
 * drives just the colour from its age. The band buffer is one static array shared by all
 * instances, so Render must not run on two threads at once.
 */
#include "game/effects/OV_VolumetricSphereGlow.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_TextureSource.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_Material.h"
#include "render/device/SP_RenderDevice.h"
#include "shell/SH_Random.h"
#include "support/UT_Geometry.h"
#include "support/UT_Noise.h"

#include <cmath>

namespace
{

const mlVector3D c_faceNormals[6] = {{1.0f, 0.0f, 0.0f},  {-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
                                     {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f},  {0.0f, 0.0f, -1.0f}};

// Every band is built here before it is drawn.
spPrimitiveVertex s_bandVertices[ovVolumetricSphereGlow::c_bufferVertexCount];

spTexture* EffectTexture(const char* name)
{
    ovTextureSource* source = ovTextureSource::GetInstance();
    return source != nullptr ? source->GetTexture(kswString(name), ovTextureStorage_Effects) : nullptr;
}

// Gives 0 when there is no generator, which puts each noise offset of a flash at -1.
float NextUniform()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
}

} // namespace

ovVolumetricSphereGlow::ovVolumetricSphereGlow() : m_texture(EffectTexture("plasmastreakyglow"))
{
    BuildSphere();
}

ovVolumetricSphereGlow::~ovVolumetricSphereGlow()
{
    delete[] m_vertices;
    delete[] m_strips;
}

void ovVolumetricSphereGlow::BuildSphere()
{
    delete[] m_vertices;
    delete[] m_strips;
    m_vertexCount = c_vertexCount;
    m_vertices = new Vertex[c_vertexCount];
    m_strips = new int32_t[c_stripIntCount];

    // Eight points span -1 to 1 on each face, so the spacing is 2/7.
    constexpr float step = 2.0f / static_cast<float>(c_gridSide - 1);
    Vertex* vertex = m_vertices;
    int32_t* strip = m_strips;
    for (int32_t face = 0; face < 6; ++face)
    {
        const mlVector3D& normal = c_faceNormals[face];
        mlVector3D u;
        mlVector3D v;
        utCalculateBasisAxesOnPlane(normal, u, v);
        for (int32_t r = 0; r < c_gridSide; ++r)
            for (int32_t c = 0; c < c_gridSide; ++c, ++vertex)
            {
                mlVector3D p = normal + u * (-1.0f + step * static_cast<float>(c)) +
                               v * (-1.0f + step * static_cast<float>(r));
                // Pushing the cube point onto the unit sphere makes position and normal the same
                // vector. Points on cube edges are stored once per face, but as the noise depends
                // on position alone, the copies get matching values and the surface shows no seam.
                p.Normalise();
                vertex->m_position = p;
                vertex->m_normal = p;
                vertex->m_noise = 0.0f;
            }
        // Each strip zigzags between two neighbouring grid rows. For face 1, row 0, the base is 64
        // and the indices run 64, 72, 65, 73 and so on, 16 in all. The array is filled exactly: 42
        // strips of 17 ints and the closing 0 make 715.
        const int32_t base = face * c_gridSide * c_gridSide;
        for (int32_t r = 0; r + 1 < c_gridSide; ++r)
        {
            *strip++ = c_stripLength;
            for (int32_t c = 0; c < c_gridSide; ++c)
            {
                *strip++ = base + c_gridSide * r + c;
                *strip++ = base + c_gridSide * (r + 1) + c;
            }
        }
    }
    *strip = 0;
}

void ovVolumetricSphereGlow::UpdateNoise()
{
    if (m_vertices == nullptr || m_strips == nullptr)
        return;
    for (int32_t i = 0; i < m_vertexCount; ++i)
    {
        Vertex& vertex = m_vertices[i];
        // The sample uses the unit sphere, so centre and radius do not alter the pattern. Doubling
        // packs in more detail and also doubles the scroll, to 0.11 in noise space per update.
        // Taking absolute values mirrors the pattern wherever a coordinate changes sign.
        const mlVector3D q = (vertex.m_position + m_noiseOffset) * 2.0f;
        vertex.m_noise = utNoise::GetNoiseInternalPS2({std::fabs(q.x), std::fabs(q.y), std::fabs(q.z), 0.0f},
                                                      utNoise::c_k2, utNoise::c_k3);
    }
    m_noiseOffset += mlVector3D(0.0f, 0.0f, c_noiseScroll);
}

void ovVolumetricSphereGlow::Update()
{
    UpdateNoise();
}

float ovVolumetricSphereGlow::Brightness(float noise)
{
    // Noise 0.5 gives 0.5, and anything from 0.75 up gives 1.
    const float b = 2.0f * (noise - c_noiseFloor);
    return b < 0.0f ? 0.0f : (b > 1.0f ? 1.0f : b);
}

uint32_t ovVolumetricSphereGlow::VertexColour(float noise) const
{
    const float b = Brightness(noise);
    // Brightness scales red, green and blue only; with additive blending a black vertex adds
    // nothing, whatever its alpha.
    return spColorToPacked(spColor(m_colour.r * b, m_colour.g * b, m_colour.b * b, m_colour.a));
}

bool ovVolumetricSphereGlow::IsTriangleDrawn(const Vertex& p, const Vertex& q, const Vertex& r,
                                             const mlVector3D& view)
{
    // The product is a dot product: negative means the vertex faces against the view direction, so
    // it lies on the near side. Only the first corner gets this test. The comparisons with the
    // floor are strict because noise equal to it is already black.
    if (p.m_position * view < 0.0f && p.m_noise > c_noiseFloor)
        return true;
    return q.m_noise > c_noiseFloor || r.m_noise > c_noiseFloor;
}

void ovVolumetricSphereGlow::Render()
{
    if (m_vertices == nullptr || m_strips == nullptr)
        return;
    spRenderDeviceBase* device = spGetRenderDevice();
    device->SetTexture(0, m_texture);
    device->SetMaterial(spMaterialDefault);
    device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_AddAlpha);
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    // With depth writes off, overlapping bands cannot hide one another and their light adds up.
    // The option is reset at the end of Render, so no early return may be added in between.
    if (environment != nullptr)
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    {
        const ovPrimitiveRenderer draw;
        const mlVector3D view = ovRenderingInfo::GetInstance()->GetCameraDirection();
        // The texture runs once round the band per triangle side.
        static constexpr float c_u[c_bandVertexCount / 2] = {0.0f, 1.0f, 2.0f, 3.0f};
        // Each strip is its count followed by that many indices, so adding count + 1 lands on the
        // next count, and the 0 ends the walk.
        for (const int32_t* strip = m_strips; *strip != 0; strip += *strip + 1)
        {
            const int32_t count = *strip;
            const int32_t* index = strip + 1;
            // A window of three slides along the strip: 16 indices give 14 triangles.
            for (int32_t i = 0; i + 2 < count; ++i)
            {
                // The first corner is repeated to close the band, so its four pairs of vertices
                // form three quads, one per side of the triangle.
                const Vertex* corners[4] = {&m_vertices[index[i]], &m_vertices[index[i + 1]],
                                            &m_vertices[index[i + 2]], &m_vertices[index[i]]};
                if (!IsTriangleDrawn(*corners[0], *corners[1], *corners[2], view))
                    continue;
                for (int32_t k = 0; k < c_bandVertexCount / 2; ++k)
                {
                    const Vertex& vertex = *corners[k];
                    const uint32_t colour = VertexColour(vertex.m_noise);
                    // Both ends of a pair share one colour, so any falloff along the band comes
                    // from the texture, whose second coordinate runs from 1 at the surface to 0 at
                    // the tip.
                    const mlVector3D root = m_centre + vertex.m_position * m_radius;
                    s_bandVertices[2 * k] = ovPrimitiveVertex(root, colour, c_u[k], 1.0f);
                    s_bandVertices[2 * k + 1] =
                        ovPrimitiveVertex(root + vertex.m_normal * m_bandLength, colour, c_u[k], 0.0f);
                }
                draw(spRenderPrimitive_TriangleStrip, s_bandVertices, c_bandVertexCount);
            }
        }
        if (m_debugSurface)
        {
            // The surface goes over the finished bands and reuses their buffer, one vertex per
            // index.
            device->SetTexture(0, nullptr);
            for (const int32_t* strip = m_strips; *strip != 0; strip += *strip + 1)
            {
                // The mesh's strips are 16 long: they fit the buffer.
                const int32_t n = *strip < c_bufferVertexCount ? *strip : c_bufferVertexCount;
                for (int32_t k = 0; k < n; ++k)
                {
                    const mlVector3D& p = m_vertices[strip[1 + k]].m_position;
                    s_bandVertices[k] = ovPrimitiveVertex(m_centre + p * m_radius, m_debugColour, p.x, p.y);
                }
                draw(spRenderPrimitive_TriangleStrip, s_bandVertices, n);
            }
        }
        if (environment != nullptr)
            environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
    }
}

ovScheduledObject* ovVolumetricSphereGlowFlash::CreationMethod()
{
    return new ovVolumetricSphereGlowFlash;
}

void ovVolumetricSphereGlowFlash::Begin(const mlVector3D& position, float intensity)
{
    ovScheduledObject::Begin();
    m_age = 0.0f;
    m_centre = position;
    m_bandLength = 3.0f;
    m_radius = 0.05f;
    // Separate statements fix the order of the random draws; as constructor arguments they could
    // be evaluated in any order. Each component lies between -1 and 1, so flashes started together
    // show different patterns.
    const float z = -1.0f + 2.0f * NextUniform();
    const float y = -1.0f + 2.0f * NextUniform();
    const float x = -1.0f + 2.0f * NextUniform();
    m_noiseOffset = mlVector3D(x, y, z);
    m_intensity = intensity;
}

void ovVolumetricSphereGlowFlash::Update()
{
    UpdateNoise();
    m_age += ovGame::GetStepTime();
    if (m_age > c_duration)
    {
        End();
        // Leaving here keeps f from going negative, where its square would make the flash brighten
        // again.
        return;
    }
    const float f = 1.0f - m_age / c_duration;
    // Squaring makes the light drop fast at first: at age 0.375, f is 0.5 and k is 0.25, so
    // intensity 2 gives (0.25, 0.25, 0.5).
    const float k = f * f;
    m_colour = spColor(0.5f * m_intensity * k, 0.5f * m_intensity * k, m_intensity * k, 1.0f);
}
