/*
 * Draws glow bands along the edges of an edge set, each band a four-vertex strip pushed out along
 * the edge's end normals. The base Render picks out the silhouette in model space and hands those
 * edges to the virtual RenderEdgeGlow, where a subclass applies its own sizes, colours and texture
 * coordinates; the teleport-in replaces that loop with one that batches the whole set. The setters
 * only turn progress or opacity into stored colours and distances, which the next draw reads.
 * Subclasses build a render state block in Initialise and point the base's m_stateBlock at it,
 * because the base leaves that pointer null.
 */
#include "game/materials/OV_EdgeGlow.h"

#include "game/materials/OV_DeferredRenderControl.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_TextureSource.h"

#include "render/device/SP_Material.h"

#include <cmath>

namespace
{

// From 0 up to this opacity the alpha byte is 0 anyway (255/256 truncates to 0), so neither band
// colour would have any alpha.
constexpr float c_leastOpacity = 1.0f / 256.0f;

// The caller owns the result. Glows that set no texture coordinates pass a null texture.
std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> BuildBlock(spTexture* texture)
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(texture, spMaterialDefault, spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear,
                       spTextureBlendMode_Modulate, true, false);
    return std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock>(builder.Build());
}

uint32_t Pack(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue)
{
    return alpha << 24 | red << 16 | green << 8 | blue;
}

} // namespace

// ovEdgeGlow

ovEdgeGlow::ovEdgeGlow(EdgeSet& edges) : ovEdgeEffect<ovGeometryEdge>(edges) {}

ovEdgeGlow::ovEdgeGlow(const spMeshSurface& surface) : ovEdgeEffect<ovGeometryEdge>(surface, false, nullptr)
{
}

uint32_t ovEdgeGlow::Byte(float value)
{
    const float scaled = value * 255.0f;
    // Out of the integer range (or not a number) the truncation has no value: give 0.
    if (!(scaled > -2147483648.0f && scaled < 2147483648.0f))
        return 0;
    // The signed step is needed because converting a float of -1 or less straight to an unsigned
    // type is undefined.
    return static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu;
}

// Vertices are in strip order: even ones lie at distance a, odd ones at b, the first two at the
// edge's first end. Code that sets texture coordinates afterwards relies on this layout.
void ovEdgeGlow::MakeBand(const ovGeometryEdge& edge, float a, float b, uint32_t c1, uint32_t c2,
                          spPrimitiveVertex (&band)[4])
{
    band[0] = ovPrimitiveVertex(edge.m_vertex0 + edge.m_vertexNormal0 * a, c1);
    band[1] = ovPrimitiveVertex(edge.m_vertex0 + edge.m_vertexNormal0 * b, c2);
    band[2] = ovPrimitiveVertex(edge.m_vertex1 + edge.m_vertexNormal1 * a, c1);
    band[3] = ovPrimitiveVertex(edge.m_vertex1 + edge.m_vertexNormal1 * b, c2);
}

void ovEdgeGlow::Render()
{
    ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    const mlVector3D world = info->GetCameraPosition();
    // Edges are stored in model space, so the one camera point is moved there instead of every
    // edge being moved out. The w of 1 lets the matrix's translation count.
    const mlVector4D eye = ovRenderingInfo::CalculateCurrentWorldToModel().TransformVector(
        mlVector4D(world.x, world.y, world.z, 1.0f));
    const mlVector3D camera(eye.x, eye.y, eye.z);
    {
        ovPrimitiveRenderer renderer(m_stateBlock);
        if (m_edgeSet != nullptr)
            for (const ovGeometryEdge& edge : *m_edgeSet)
            {
                const mlVector3D v = edge.m_vertex0 - camera;
                // The dot products tell which side of each face the camera is on; opposite signs
                // mean a silhouette. One end suffices for v, as the edge lies in both planes. A
                // one-triangle edge has a zero second normal, so its product is 0 and it gets no
                // band.
                if ((v * edge.m_faceNormal0) * (v * edge.m_faceNormal1) < 0.0f)
                    RenderEdgeGlow(edge, renderer);
            }
        ovResetDepthWrite();
    }
}

void ovEdgeGlow::RenderEdgeGlow(const ovGeometryEdge& edge, const ovPrimitiveRenderer& renderer)
{
    spPrimitiveVertex band[4];
    MakeBand(edge, 0.0f, 0.15f, 0xFFFFFFFFu, 0xFFFFFFFFu, band);
    renderer(spRenderPrimitive_TriangleStrip, band, 4);
}

// ovEdgeConvergeTeleportIn

ovEdgeConvergeTeleportIn::ovEdgeConvergeTeleportIn(EdgeSet& edges) : ovEdgeGlow(edges)
{
    Initialise();
}

// Defaulted here because the header only forward-declares the state block, and unique_ptr needs
// the complete type to delete it.
ovEdgeConvergeTeleportIn::~ovEdgeConvergeTeleportIn() = default;

void ovEdgeConvergeTeleportIn::Initialise()
{
    m_ownStateBlock = BuildBlock(nullptr);
    m_stateBlock = m_ownStateBlock.get();
}

// With scale 1, t = 0.5 gives a band from 0.625 to 2.5, inner alpha 127 and outer red 76. At t = 1
// both distances are 0 and the band has no width. Until the first call the member defaults apply:
// opaque white, reaching out to 30.
void ovEdgeConvergeTeleportIn::SetEffectTime(float t)
{
    m_innerDistance = m_effectScale * 1.25f * (1.0f - t);
    m_outerDistance = 4.0f * m_innerDistance;
    m_innerColor = Pack(Byte(t), Byte(0.5f * t), Byte(0.5f * t), Byte(0.2f + 0.8f * t));
    m_outerColor = Pack(0, Byte(0.6f * t), 0, 0);
}

// This class's own Render does not come through here; it builds the same band itself, so a change
// to the band belongs in both.
void ovEdgeConvergeTeleportIn::RenderEdgeGlow(const ovGeometryEdge& edge, const ovPrimitiveRenderer& renderer)
{
    spPrimitiveVertex band[4];
    MakeBand(edge, m_innerDistance, m_outerDistance, m_innerColor, m_outerColor, band);
    renderer(spRenderPrimitive_TriangleStrip, band, 4);
}

void ovEdgeConvergeTeleportIn::Render()
{
    if ((m_innerColor >> 24) < 2 || m_edgeSet == nullptr)
        return;
    spPrimitiveVertex buffer[c_bufferVertices];
    int count = 0;
    {
        ovPrimitiveRenderer renderer(m_stateBlock);
        for (const ovGeometryEdge& edge : *m_edgeSet)
        {
            // The first band takes 4 vertices and each later one 6, two of them joints, so a batch
            // is sent at 124 vertices, or 21 bands. The six-vertex step is even, which keeps the
            // winding of the bands alike.
            if (c_bufferVertices - count < 6 && count > 0)
            {
                renderer(spRenderPrimitive_TriangleStrip, buffer, count);
                count = 0;
            }
            spPrimitiveVertex band[4];
            MakeBand(edge, m_innerDistance, m_outerDistance, m_innerColor, m_outerColor, band);
            if (count > 0)
            {
                // Degenerate triangles join this band to the one before.
                buffer[count] = buffer[count - 1];
                buffer[count + 1] = band[0];
                count += 2;
            }
            for (const spPrimitiveVertex& vertex : band)
                buffer[count++] = vertex;
        }
        if (count > 0)
            renderer(spRenderPrimitive_TriangleStrip, buffer, count);
        ovResetDepthWrite();
    }
}

// ovGeometricEnergySuck

ovGeometricEnergySuck::ovGeometricEnergySuck(EdgeSet& edges) : ovEdgeGlow(edges)
{
    Initialise();
}

ovGeometricEnergySuck::ovGeometricEnergySuck(const spMeshSurface& surface) : ovEdgeGlow(surface)
{
    Initialise();
}

ovGeometricEnergySuck::~ovGeometricEnergySuck() = default;

void ovGeometricEnergySuck::Initialise()
{
    ovTextureSource* source = ovTextureSource::GetInstance();
    m_ownStateBlock = BuildBlock(
        source != nullptr ? source->GetTexture("GeometricEnergySuck", ovTextureStorage_Effects) : nullptr);
    m_stateBlock = m_ownStateBlock.get();
    // Derives both stored colours from m_color, with alpha 0, so nothing is drawn until an opacity
    // is set.
    SetGlowOpacity(0.0f);
}

void ovGeometricEnergySuck::SetGlowOpacity(float opacity)
{
    m_opacity = opacity;
    const uint32_t rgb = Pack(0, Byte(m_color.r), Byte(m_color.g), Byte(m_color.b));
    m_innerColor = Byte(opacity) << 24 | rgb;
    m_outerColor = rgb;
}

void ovGeometricEnergySuck::Render()
{
    if (m_opacity > c_leastOpacity)
        ovEdgeGlow::Render();
    m_scrollInner -= 0.08f;
    m_scrollOuter -= 0.08f;
    // Removes whole repeats from both coordinates, keeping inner in [-1, 0) and outer exactly one
    // repeat below it. The first draw takes inner from 1 to 0.92 and then, with a wrap of 1, to
    // -0.08, while outer becomes -1.08.
    const float wrap = std::floor(1.0f + m_scrollInner);
    m_scrollInner -= wrap;
    m_scrollOuter -= wrap;
}

void ovGeometricEnergySuck::RenderEdgeGlow(const ovGeometryEdge& edge, const ovPrimitiveRenderer& renderer)
{
    spPrimitiveVertex band[4];
    MakeBand(edge, 0.0f, m_glowSize, m_innerColor, m_outerColor, band);
    // Taking u from the position gives edges that meet at a point the same u there, so the texture
    // runs on from one to the next. Ends whose coordinate sums differ by 0.4 span one repeat.
    const float u0 = 2.5f * (edge.m_vertex0.x + edge.m_vertex0.y + edge.m_vertex0.z);
    const float u1 = 2.5f * (edge.m_vertex1.x + edge.m_vertex1.y + edge.m_vertex1.z);
    band[0].u = band[1].u = u0;
    band[2].u = band[3].u = u1;
    band[0].v = band[2].v = m_scrollInner;
    band[1].v = band[3].v = m_scrollOuter;
    renderer(spRenderPrimitive_TriangleStrip, band, 4);
}

// ovGeometricDamageGlow

ovGeometricDamageGlow::ovGeometricDamageGlow(EdgeSet& edges) : ovEdgeGlow(edges)
{
    Initialise();
}

ovGeometricDamageGlow::ovGeometricDamageGlow(const spMeshSurface& surface) : ovEdgeGlow(surface)
{
    Initialise();
}

ovGeometricDamageGlow::~ovGeometricDamageGlow() = default;

void ovGeometricDamageGlow::Initialise()
{
    m_ownStateBlock = BuildBlock(nullptr);
    m_stateBlock = m_ownStateBlock.get();
    // The node is handed ownership of the behaviour, so it is not deleted here.
    SetCullBehaviour(new ovDeferredRenderBehaviour, spSceneNodeBehaviourUsage_Owned);
}

void ovGeometricDamageGlow::SetGlowOpacity(float opacity)
{
    m_opacity = opacity;
    // Replaces only the alpha byte: the default interior colour at opacity 0.5 becomes 0x7FFF6E41.
    m_interiorColor = (m_interiorColor & 0x00FFFFFFu) | Byte(opacity) << 24;
    m_exteriorColor &= 0x00FFFFFFu;
}

void ovGeometricDamageGlow::SetInteriorColor(uint32_t color)
{
    m_interiorColor = color;
    SetGlowOpacity(m_opacity);
}

void ovGeometricDamageGlow::SetExteriorColor(uint32_t color)
{
    m_exteriorColor = color;
    SetGlowOpacity(m_opacity);
}

void ovGeometricDamageGlow::Render()
{
    if (m_opacity > c_leastOpacity)
        ovEdgeGlow::Render();
}

void ovGeometricDamageGlow::RenderEdgeGlow(const ovGeometryEdge& edge, const ovPrimitiveRenderer& renderer)
{
    spPrimitiveVertex band[4];
    MakeBand(edge, 0.0f, m_glowSize, m_interiorColor, m_exteriorColor, band);
    renderer(spRenderPrimitive_TriangleStrip, band, 4);
}
