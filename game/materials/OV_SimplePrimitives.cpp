/*
 * Builds three additive render state blocks and draws camera-facing effect shapes from small
 * vertex arrays on the stack. Both cylinder sprites go through DrawBand and differ only in their
 * texture coordinates, while the laser beam draws its own bands and caps with sine and cosine
 * tables filled on first use. DrawLaserBeam uses a block that Startup builds, so Startup comes
 * first. The drawing calls read the camera from the current rendering info, which must exist by
 * then.
 */
#include "game/materials/OV_SimplePrimitives.h"

#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_TextureSource.h"

#include "shell/UT_ExecutionProfiler.h"

#include "support/ML_Scalar.h"

// These own their blocks: null before Startup and again after Shutdown, which deletes them.
// Startup overwrites them without deleting, so a second Startup needs a Shutdown first.
ovGenericInterfaceReduced_RenderStateBlock* ovSimplePrimitives::m_laserBeamStateBlock = nullptr;
ovGenericInterfaceReduced_RenderStateBlock* ovSimplePrimitives::m_fooFighterStateBlock = nullptr;
ovGenericInterfaceReduced_RenderStateBlock* ovSimplePrimitives::m_suddenFlashStateBlock = nullptr;
float ovSimplePrimitives::s_laserSine[c_capSteps] = {};
float ovSimplePrimitives::s_laserCosine[c_capSteps] = {};
bool ovSimplePrimitives::s_laserTablesBuilt = false;

namespace
{

spPrimitiveVertex Vertex(const mlVector3D& p, uint32_t colour, float u = 0.0f, float v = 0.0f)
{
    return {p.x, p.y, p.z, colour, u, v};
}

// The direction, or the fallback when the vector has no length.
mlVector3D NormalisedOr(mlVector3D v, const mlVector3D& fallback)
{
    const float magnitude = v.Magnitude();
    return magnitude == 0.0f ? fallback : v * (1.0f / magnitude);
}

} // namespace

void ovSimplePrimitives::Startup()
{
    ovRenderStateBlockBuilder builder;
    spTexture* particle = nullptr;
    if (const ovTextureSource* source = ovTextureSource::GetInstance(); source != nullptr)
        particle = source->GetTexture(ovTexture_Particle);
    builder.QuickSetup(particle, spMaterialDefault, spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear,
                       spTextureBlendMode_Modulate, true, false);
    m_fooFighterStateBlock = builder.Build();
    builder.QuickSetup(particle, spMaterialDefault, spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear,
                       spTextureBlendMode_Modulate, false, false);
    m_suddenFlashStateBlock = builder.Build();
    builder.QuickSetup(nullptr, spMaterialDefault, spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear,
                       spTextureBlendMode_Modulate, true, false);
    m_laserBeamStateBlock = builder.Build();
}

void ovSimplePrimitives::Shutdown()
{
    delete m_fooFighterStateBlock;
    delete m_suddenFlashStateBlock;
    delete m_laserBeamStateBlock;
    m_fooFighterStateBlock = nullptr;
    m_suddenFlashStateBlock = nullptr;
    m_laserBeamStateBlock = nullptr;
}

void ovSimplePrimitives::DrawLargeSprite(const mlVector3D& position, float size, uint32_t colour)
{
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    const mlVector3D h = info->GetCameraLeft() * size;
    const mlVector3D u = info->GetCameraUp() * size;
    const spPrimitiveVertex vertices[4] = {
        Vertex(position - h - u, colour, 0.0f, 0.0f), Vertex(position + h - u, colour, 1.0f, 0.0f),
        Vertex(position - h + u, colour, 0.0f, 1.0f), Vertex(position + h + u, colour, 1.0f, 1.0f)};
    // No block is passed, so the caller must have set the render state it wants beforehand.
    const ovPrimitiveRenderer renderer;
    renderer(spRenderPrimitive_TriangleStrip, vertices, 4);
}

// The four uv pairs follow the strip order: a plus side, b plus side, a minus side, b minus side.
// Both callers' tables depend on it.
void ovSimplePrimitives::DrawBand(const mlVector3D& a, const mlVector3D& b, float width, uint32_t colour,
                                  const ovGenericInterfaceReduced_RenderStateBlock* block,
                                  const float (*uv)[2])
{
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    // A band seen end-on (or of no length) turns its side to the camera's up axis.
    const mlVector3D side =
        NormalisedOr(mlVectorCross(a - info->GetCameraPosition(), b - a), info->GetCameraUp());
    // The side is perpendicular to both the band and the line of sight to a. With the camera at
    // the origin, a = (0, 0, 10), b = (5, 0, 10) and width 2, the cross product (0, 50, 0) becomes
    // (0, 1, 0), and the band spans y from -2 to 2.
    const mlVector3D w = side * width;
    const spPrimitiveVertex vertices[4] = {
        Vertex(a + w, colour, uv[0][0], uv[0][1]), Vertex(b + w, colour, uv[1][0], uv[1][1]),
        Vertex(a - w, colour, uv[2][0], uv[2][1]), Vertex(b - w, colour, uv[3][0], uv[3][1])};
    const ovPrimitiveRenderer renderer(block);
    renderer(spRenderPrimitive_TriangleStrip, vertices, 4);
}

void ovSimplePrimitives::DrawCylinderSprite(const mlVector3D& a, const mlVector3D& b, float width,
                                            uint32_t colour,
                                            const ovGenericInterfaceReduced_RenderStateBlock* block)
{
    static constexpr float c_uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    DrawBand(a, b, width, colour, block, c_uv);
}

void ovSimplePrimitives::DrawSidewaysCylinderSprite(const mlVector3D& a, const mlVector3D& b, float width,
                                                    uint32_t colour,
                                                    const ovGenericInterfaceReduced_RenderStateBlock* block)
{
    static constexpr float c_uv[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    DrawBand(a, b, width, colour, block, c_uv);
}

void ovSimplePrimitives::BuildLaserTables()
{
    // Five steps of 45 degrees cover a half circle, from 0 to 180; step 2 is 90 degrees, with sine
    // 1 and cosine 0.
    for (int k = 0; k < c_capSteps; ++k)
        mlSinCosFast(mlAngleNormalise(static_cast<float>(k) * c_mlPi * 0.25f), s_laserSine[k],
                     s_laserCosine[k]);
    s_laserTablesBuilt = true;
}

void ovSimplePrimitives::DrawLaserBeam(const mlVector3D& a, const mlVector3D& b, float coreWidth,
                                       float glowWidth, uint32_t coreColour, uint32_t glowColour)
{
    utExecutionProfiler* profiler = utExecutionProfiler::GetInstance();
    utExecutionProfiler::LogKey logKey = utExecutionProfiler::c_logKeyOff;
    if (profiler != nullptr)
    {
        logKey = profiler->BeginExecution(utExecution_LaserBeamRender);
        // A refused key returns before anything is drawn, and without EndExecution. With no
        // profiler at all the beam is drawn untimed.
        if (logKey == utExecutionProfiler::c_logKeyOff)
            return;
    }
    if (!s_laserTablesBuilt)
        BuildLaserTables();
    {
        const ovPrimitiveRenderer renderer(m_laserBeamStateBlock);
        const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
        const mlVector3D eye = info->GetCameraPosition();
        const mlVector3D forward = info->GetCameraDirection();
        const mlVector3D up = info->GetCameraUp();

        const mlVector3D span = b - a;
        const float n = span.Magnitude();
        // For a beam of no length, d only has to be some usable direction: along becomes zero,
        // both bands collapse, and the two caps facing opposite ways form a round spot.
        const mlVector3D d = n == 0.0f ? up : span * (1.0f / n);
        const mlVector3D view = NormalisedOr(b - eye, forward);
        // A beam along the line of sight turns its side to the camera's up axis.
        const mlVector3D side = NormalisedOr(mlVectorCross(d, view), up);
        const mlVector3D along = d * n;
        const uint32_t c1 = coreColour;
        const uint32_t c2 = glowColour;
        // Clearing the top byte keeps the glow's colour but takes its alpha to 0, so 0x80FF4000
        // becomes 0x00FF4000 and the outer edge fades out.
        const uint32_t c0 = glowColour & 0x00FFFFFFu;

        // One buffer serves every strip, so each draw call must be done with it on return. The
        // longest strip takes 2 * c_capSteps = 10 vertices; a new step count also means changing
        // the literal 10s and the 45-degree step.
        spPrimitiveVertex v[16];
        // Offsets and colours pair up by index. With coreWidth 1 and glowWidth 3 the rows lie at
        // -3, -1, 1 and 3: clear at the outside, full glow colour between the two inner rows.
        const float glowOffsets[4] = {-glowWidth, -coreWidth, coreWidth, glowWidth};
        const uint32_t glowColours[4] = {c0, c2, c2, c0};
        for (int i = 0; i < 4; ++i)
        {
            const mlVector3D p = a + side * glowOffsets[i];
            v[2 * i] = Vertex(p, glowColours[i]);
            v[2 * i + 1] = Vertex(p + along, glowColours[i]);
        }
        renderer(spRenderPrimitive_TriangleStrip, v, 8);
        for (int i = 0; i < 2; ++i)
        {
            const mlVector3D p = a + side * (i == 0 ? -coreWidth : coreWidth);
            v[2 * i] = Vertex(p, c1);
            v[2 * i + 1] = Vertex(p + along, c1);
        }
        renderer(spRenderPrimitive_TriangleStrip, v, 4);

        // Each cap faces away from the beam: forward x side points past b, and side x forward past
        // a. Swapping them would fold the caps back over the band.
        const mlVector3D capOutward[2] = {mlVectorCross(forward, side), mlVectorCross(side, forward)};
        const mlVector3D capCentre[2] = {b, a};
        // Step 0 lies on the plus side edge, step 2 straight outward and step 4 on the minus side
        // edge, so a cap meets the band at its full width.
        const auto edge = [&](int cap, int k, float r)
        { return capCentre[cap] + (capOutward[cap] * s_laserSine[k] + side * s_laserCosine[k]) * r; };
        const auto halfDisc = [&](int cap, uint32_t colour)
        {
            v[0] = Vertex(capCentre[cap], colour);
            v[1] = Vertex(edge(cap, 0, coreWidth), colour);
            for (int k = 1; k < c_capSteps; ++k)
            {
                v[2 * k] = Vertex(edge(cap, k, coreWidth), colour);
                v[2 * k + 1] = Vertex(capCentre[cap], colour);
            }
            renderer(spRenderPrimitive_TriangleStrip, v, 10);
        };
        // Each end gets a half-disc of full glow colour out to coreWidth, then a half-ring fading
        // to clear at glowWidth, continuing the band's profile.
        for (int cap = 0; cap < 2; ++cap)
        {
            halfDisc(cap, c2);
            for (int k = 0; k < c_capSteps; ++k)
            {
                v[2 * k] = Vertex(edge(cap, k, coreWidth), c2);
                v[2 * k + 1] = Vertex(edge(cap, k, glowWidth), c0);
            }
            renderer(spRenderPrimitive_TriangleStrip, v, 10);
        }
        for (int cap = 0; cap < 2; ++cap)
            halfDisc(cap, c1);

        if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
            environment != nullptr)
        {
            environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
            environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
        }
    }
    if (profiler != nullptr)
        profiler->EndExecution(logKey);
}
