/*
 * Draws a projectile's glow and beam, and lets the beam outlive the projectile. Record stores
 * positions in a circular trail and counts them; Render turns the newest ones plus the current
 * position into two crossed triangle strips. HandOver copies the trail into a pooled dispersal,
 * which then moves and fades its own points without the visual. Both paths build vertices through
 * ovZazadiAreaEffectBeamCorners and submit them through DrawBeam, so the beam keeps its shape when
 * it changes hands.
 */
#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectVisual.h"

#include "game/core/OV_Game.h"
#include "game/enemyweapons/zazadi/OV_ZazadiEffectSupport.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "render/device/SP_RenderDevice.h"
#include "shell/SH_Random.h"

namespace
{

// This is 0.25 divided by the square root of 2: a corner lies 0.25 from the point horizontally and
// 0.176775 vertically.
constexpr float c_beamDiagonal = 0.176775f;
constexpr float c_glowSizes[ovZazadiAreaEffectVisual::c_glowSprites] = {0.44f, 0.36f, 0.28f, 0.2f, 0.12f};
// Alpha 127, red 127, green 127, blue 255.
constexpr uint32_t c_glowColour = 0x7F7F7FFFu;
constexpr uint32_t c_white = 0xFFFFFFFFu;
// Two vertices for each of 16 points. Render needs exactly that at most, for 15 trail points and
// the head, so c_beamPoints must stay below c_points.
constexpr int32_t c_stripVertices = 2 * ovZazadiAreaEffectDispersal::c_points;

// Expects a fraction from 0 to 1 and cuts it to a whole alpha in the top byte: 0.5 gives 127, or
// 0x7F000000.
uint32_t BeamAlpha(float fraction)
{
    return static_cast<uint32_t>(static_cast<int32_t>(fraction * 255.0f)) << 24;
}

// Both strips, with depth writes off for the draw.
void DrawBeam(const ovGenericInterfaceReduced_RenderStateBlock* block, const spPrimitiveVertex* strip1,
              const spPrimitiveVertex* strip2, int32_t count)
{
    ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance();
    // The environment is optional; without it the strips are still drawn and only the depth write
    // switch is skipped.
    if (environment != nullptr)
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    {
        const ovPrimitiveRenderer renderer(block);
        renderer(spRenderPrimitive_TriangleStrip, strip1, count);
        renderer(spRenderPrimitive_TriangleStrip, strip2, count);
    }
    if (environment != nullptr)
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}

} // namespace

// Writes entries 2 * index and 2 * index + 1 of both strips, so the arrays must reach that far.
// The diagonals are fixed in the world and turn neither to the camera nor to the flight path;
// crossing two strips gives the beam width from more than one side. For a point at (1, 2, 3) the
// first strip gets about (1.18, 2.18, 3.18) and (0.82, 1.82, 2.82).
void ovZazadiAreaEffectBeamCorners(const mlVector3D& point, uint32_t colour, float v, spPrimitiveVertex* strip1,
                                   spPrimitiveVertex* strip2, int32_t index)
{
    const mlVector3D d1(c_beamDiagonal, c_beamDiagonal, c_beamDiagonal);
    const mlVector3D d2(-c_beamDiagonal, -c_beamDiagonal, c_beamDiagonal);
    const mlVector3D a1 = point + d1;
    const mlVector3D b1 = point - d1;
    const mlVector3D a2 = point + d2;
    const mlVector3D b2 = point - d2;
    strip1[2 * index] = {a1.x, a1.y, a1.z, colour, 0.0f, v};
    strip1[2 * index + 1] = {b1.x, b1.y, b1.z, colour, 1.0f, v};
    strip2[2 * index] = {a2.x, a2.y, a2.z, colour, 0.0f, v};
    strip2[2 * index + 1] = {b2.x, b2.y, b2.z, colour, 1.0f, v};
}

// Visual.

ovZazadiAreaEffectVisual::ovZazadiAreaEffectVisual()
{
    InitialiseInstanceStateBlocks();
}

ovZazadiAreaEffectVisual::~ovZazadiAreaEffectVisual() = default;

// Calling this again destroys the previous blocks, so pointers taken from the getters before are
// no longer valid. The counter restarts but the trail is untouched.
void ovZazadiAreaEffectVisual::InitialiseInstanceStateBlocks()
{
    m_glowBlock = ovZazadiEffectBlock("lensflare", spPixelBlendMode_AddAlpha, true);
    m_beamBlock = ovZazadiEffectBlock("ZazadiBeam", spPixelBlendMode_AddAlpha, true);
    m_pointCounter = 0;
}

void ovZazadiAreaEffectVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    offset = mlVector3DZero;
    radius = 0.25f;
}

void ovZazadiAreaEffectVisual::ClearTrail()
{
    m_trail.Clear();
    m_pointCounter = 0;
}

void ovZazadiAreaEffectVisual::Record(const mlVector3D& position)
{
    m_trail.Add(position);
    // Goes on counting after the trail has begun to drop points. The texture coordinates are
    // derived from it, so a recorded point keeps its coordinate as it moves down the trail and the
    // texture does not slide along the beam.
    ++m_pointCounter;
}

void ovZazadiAreaEffectVisual::Render(const mlVector3D& position, const mlQuaternion&) const
{
    {
        ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld glow(m_glowBlock.get(), 1.0f, 0.0f);
        for (const float size : c_glowSizes)
        {
            // Drawn anew for each sprite at each render, giving an alpha from 63 to 127; this is
            // the flicker.
            const auto alpha = static_cast<uint32_t>(static_cast<int32_t>((0.5f + 0.5f * ovZazadiRandomUnit()) * 127.0f));
            const uint32_t colour = (c_glowColour & 0xFFFFFFu) | alpha << 24;
            glow.AddNativeColor(position, size, ovNativeColour(colour), colour);
        }
    }
    int32_t n = m_trail.GetCount();
    if (n > c_beamPoints)
        n = c_beamPoints;
    if (n < 2)
        return;
    spPrimitiveVertex strip1[c_stripVertices];
    spPrimitiveVertex strip2[c_stripVertices];
    const int32_t first = m_trail.GetCount() - n;
    for (int32_t j = 0; j < n; ++j)
    {
        const float v = c_textureStep * static_cast<float>(m_pointCounter - (n - j));
        // With 4 points the alphas are 0, 63, 127 and 191, and the head added after the loop is
        // fully opaque.
        const uint32_t colour = BeamAlpha(static_cast<float>(j) / static_cast<float>(n)) | 0xFFFFFFu;
        ovZazadiAreaEffectBeamCorners(m_trail[first + j], colour, v, strip1, strip2, j);
    }
    ovZazadiAreaEffectBeamCorners(position, c_white, c_textureStep * static_cast<float>(m_pointCounter), strip1,
                                  strip2, n);
    DrawBeam(m_beamBlock.get(), strip1, strip2, 2 * (n + 1));
}

// Copies the trail and leaves it as it is; emptying it is up to ClearTrail. The projectile's
// current position is not passed on, only recorded ones.
ovZazadiAreaEffectDispersal* ovZazadiAreaEffectVisual::HandOver() const
{
    const int32_t n = m_trail.GetCount();
    if (n == 0)
        return nullptr;
    auto* dispersal = ovScheduledObjectArchive_FindFreeObject<ovZazadiAreaEffectDispersal>();
    if (dispersal == nullptr)
        return nullptr;
    // Has to come before AddPoint, since it sets the point count back to 0.
    dispersal->Begin();
    const float step = 1.0f / static_cast<float>(n);
    shRandom* random = shRandom::GetInstance();
    for (int32_t j = 0; j < n; ++j)
    {
        const float v = c_textureStep * static_cast<float>(m_pointCounter - (n - j));
        // The newest point is made transparent too, so the beam no longer ends in a hard edge
        // where the head was. With 4 points the alphas are 0, 63, 127 and 0.
        const uint32_t alpha = j == n - 1 ? 0u : BeamAlpha(static_cast<float>(j) * step);
        mlVector3D drift(0.0f, 0.0f, ovZazadiAreaEffectDispersal::c_rise);
        if (random != nullptr)
        {
            const float x = random->GetFloat(-0.25f, 0.25f);
            const float y = random->GetFloat(-0.25f, 0.25f);
            const float z = random->GetFloat(-0.25f, 0.25f);
            // Each point rises at 1.5 to 2 units a second and strays sideways by up to 0.25 on
            // each axis, so the beam warps as it drifts. Without a random source all points rise
            // evenly.
            drift += mlVector3D(x, y, z);
        }
        dispersal->AddPoint(ovZazadiAreaEffectDispersal::Point(m_trail[j], alpha | 0xFFFFFFu, v, drift));
    }
    return dispersal;
}

// Dispersal.

ovZazadiAreaEffectDispersal::ovZazadiAreaEffectDispersal()
    : m_stateBlock(ovZazadiEffectBlock("ZazadiBeam", spPixelBlendMode_AddAlpha, true))
{
}

ovZazadiAreaEffectDispersal::~ovZazadiAreaEffectDispersal() = default;

ovScheduledObject* ovZazadiAreaEffectDispersal::CreationMethod()
{
    return new ovZazadiAreaEffectDispersal;
}

void ovZazadiAreaEffectDispersal::Begin()
{
    ovScheduledObject::Begin();
    // Old points stay in the array, but the count hides them until they are overwritten.
    m_pointCount = 0;
    m_elapsed = 0.0f;
    m_lifetime = c_lifetime;
}

void ovZazadiAreaEffectDispersal::AddPoint(const Point& point)
{
    if (m_pointCount < c_points)
        m_points[m_pointCount++] = point;
}

void ovZazadiAreaEffectDispersal::Update()
{
    const float step = ovGame::GetStepTime();
    m_elapsed += step;
    for (int32_t i = 0; i < m_pointCount; ++i)
        m_points[i].m_position += m_points[i].m_drift * step;
    if (m_elapsed > m_lifetime)
        End();
}

void ovZazadiAreaEffectDispersal::Render()
{
    // One point gives a strip of two vertices, which holds no triangle.
    if (m_pointCount < 2)
        return;
    const float t = m_elapsed / m_lifetime;
    spPrimitiveVertex strip1[c_stripVertices];
    spPrimitiveVertex strip2[c_stripVertices];
    for (int32_t i = 0; i < m_pointCount; ++i)
    {
        const Point& point = m_points[i];
        // The fade is taken from the stored alpha, which is never changed, so it does not compound
        // between frames: 127 at a quarter of the life gives 95.
        const auto alpha = static_cast<uint32_t>(static_cast<int32_t>((1.0f - t) * static_cast<float>(point.m_colour >> 24)));
        ovZazadiAreaEffectBeamCorners(point.m_position, (point.m_colour & 0xFFFFFFu) | (alpha & 0xFFu) << 24, point.m_v,
                                      strip1, strip2, i);
    }
    DrawBeam(m_stateBlock.get(), strip1, strip2, 2 * m_pointCount);
}
