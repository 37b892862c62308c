/*
 * Draws a box of fog as a grid of sprites and answers queries about the fog at a point. Begin
 * sizes the grid, bakes the light into one packed colour per cell and sets the opacities; Update
 * only moves the clock, from which Render works out each sprite's height and alpha anew. The
 * resolver reads the same box and colour grid, so a query sees the baked colour, not the drifting
 * height or opacity. The density grid is shared by the layers and is built once.
 */
#include "game/materials/OV_FogLayer.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/materials/OV_TextureSource.h"

#include "render/device/SP_Material.h"
#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_Light.h"
#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"
#include "support/UT_Geometry.h"
#include "support/UT_Noise.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float c_faceDistance = 10.0f;
constexpr float c_fadeDistance = 15.0f;
// Render draws nothing below this fade, which also covers the negative values Fade gives at long
// range.
constexpr float c_leastFade = 0.007874016f;
constexpr float c_phasePeriod = 3.0f;
constexpr float c_lowOpacityDivisor = 7.5f;

// A value of 0..1 as a byte (held there first; a value that is no number as 0).
uint32_t ChannelByte(float value)
{
    // Written as a negation because a NaN fails every ordered comparison and so ends up here;
    // converting it to an integer would be undefined.
    if (!(value > 0.0f))
        return 0u;
    return value >= 1.0f ? 255u : static_cast<uint32_t>(value * 255.0f);
}

// A count of 0..cells as an index within the cells (a value that is no number as 0).
int CellIndex(float value, int cells)
{
    if (!(value > 0.0f))
        return 0;
    // The limit is tested as a float, before the cast, so a huge value never reaches the
    // conversion.
    return value >= static_cast<float>(cells - 1) ? cells - 1 : static_cast<int>(value);
}

// The cell of a coordinate between the box's sides: the far side reads the last cell, a flat box the
// first.
int CellOf(float value, float min, float max, int cells)
{
    // Also keeps the division below from a zero width.
    if (!(max > min))
        return 0;
    // With 32 cells over 0 to 10, a value of 5 gives cell 16, while 10 gives 32 and is held to 31.
    return CellIndex(static_cast<float>(cells) * (value - min) / (max - min), cells);
}

} // namespace

// Only the address matters: it marks a query as a fog query, and the downcast in RunQuery relies
// on it.
const char ovVolumeQuery_FogLayer::s_classTag = 0;

float ovFogLayer::s_densityGrid[c_maxCells][c_maxCells];
bool ovFogLayer::s_densityGridBuilt = false;

spColor ovLightParticle(const mlVector3D& point, const spLightSoftImage& light)
{
    if (light.GetSoftImageType() != 1)
        return spColor(0.0f, 0.0f, 0.0f, 0.0f);
    // A light without a transform counts as standing at the origin.
    const mlTransform* local = light.GetLocalToParentTransform();
    const mlVector3D position = local != nullptr ? local->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
    const float d = (point - position).Magnitude();
    const float start = light.GetStartFalloff();
    const float end = light.GetEndFalloff();
    float factor = 1.0f;
    if (start != end)
    {
        // With fall-offs 10 and 20, a distance of 15 gives u = 0.5 and a factor of 0.75. The test
        // above keeps equal fall-offs from dividing by zero.
        const float u = std::clamp((d - start) / (end - start), 0.0f, 1.0f);
        factor = 1.0f - u * u;
    }
    const spColor colour = light.GetColor();
    return spColor(colour.r * factor, colour.g * factor, colour.b * factor, colour.a * factor);
}

bool ovVolumeQueryResolver_FogLayer::RunQuery(ovVolumeQuery& query)
{
    if (!ovVolumeQuery_FogLayer::IsFogQuery(query))
        return false;
    auto& fog = static_cast<ovVolumeQuery_FogLayer&>(query);
    const spBoundingBox& box = m_layer.GetBox();
    const mlVector3D& p = fog.m_position;
    // The tolerance widens the height only: a box from 0 to 3 answers for heights from -2 to 5,
    // but x and y must lie within its sides.
    if (p.x < box.m_min.x || p.y < box.m_min.y || p.z + ovFogLayer::c_heightTolerance < box.m_min.z ||
        p.x > box.m_max.x || p.y > box.m_max.y || p.z - ovFogLayer::c_heightTolerance > box.m_max.z)
        return false;
    // A layer ended by a level reset (a new one takes its place) answers no more.
    if (!m_layer.IsActive() || m_layer.GetWidthCells() < 1 || m_layer.GetHeightCells() < 1)
        return false;
    // The box's true heights go out, without the tolerance, so the point may lie above or below
    // them.
    fog.m_bottom = box.m_min.z;
    fog.m_top = box.m_max.z;
    fog.m_colour = m_layer.GetGridColour(m_layer.ColumnAt(p.x), m_layer.RowAt(p.y));
    return true;
}

ovFogLayer::ovFogLayer()
{
    for (mlVector3D& corner : m_corners)
        corner = mlVector3D(0.0f, 0.0f, 0.0f);
    if (!s_densityGridBuilt)
    {
        BuildDensityGrid();
        s_densityGridBuilt = true;
    }
    m_resolver = new ovVolumeQueryResolver_FogLayer(*this);
}

ovFogLayer::~ovFogLayer()
{
    // The resolver holds a reference to this layer and must not outlive it.
    delete m_resolver;
    delete m_stateBlock;
}

void ovFogLayer::BuildDensityGrid()
{
    const mlVector4D k2(2.0f, 2.0f, 2.0f, 0.0f);
    const mlVector4D k3(3.0f, 3.0f, 3.0f, 0.0f);
    for (int i = 0; i < c_maxCells; ++i)
        for (int j = 0; j < c_maxCells; ++j)
        {
            const mlVector4D point(7.5f * static_cast<float>(j) / 32.0f, 7.5f * static_cast<float>(i) / 32.0f,
                                   0.0f, 0.0f);
            // Moves the noise so that 0 becomes a density of 0.5; neighbouring cells lie 7.5 / 32
            // apart in noise space, close enough to vary smoothly.
            s_densityGrid[i][j] = 0.5f + 0.5f * utNoise::GetNoiseInternalPS2(point, k2, k3);
        }
}

int ovFogLayer::CellsAlong(float width)
{
    // The added half turns the truncation into rounding: a width of 2 gives 6.9 and so 6 cells,
    // and a width of 10 reaches the limit of 32.
    const float cells = 0.5f + c_cellsPerUnit * width;
    if (!(cells >= 1.0f))
        return 1;
    return cells >= static_cast<float>(c_maxCells) ? c_maxCells : static_cast<int>(cells);
}

float ovFogLayer::Fade(float distance)
{
    // The square falls away on both sides of 10: the fade is 1 at 10, 0.75 at 17.5 and 0 at 25,
    // but also about 0.56 at 0. Beyond 25 it is negative.
    const float k = (distance - c_faceDistance) / c_fadeDistance;
    return std::min(1.0f, 1.0f - k * k);
}

int ovFogLayer::ColumnAt(float x) const
{
    return CellOf(x, m_box.m_min.x, m_box.m_max.x, m_width);
}

int ovFogLayer::RowAt(float y) const
{
    return CellOf(y, m_box.m_min.y, m_box.m_max.y, m_height);
}

void ovFogLayer::Begin(const spBoundingBox& box, const std::vector<spLightSoftImage*>& lights,
                       const spSurfaceProperties& surface)
{
    ovScheduledObject::Begin();
    m_time = 0.0f;
    m_box = box;
    const mlVector3D& a = box.m_min;
    const mlVector3D& b = box.m_max;
    // The index works as three bits: 4 picks the far x, 2 the far y and 1 the top, so corner 5 is
    // far x, near y, top.
    m_corners[0] = mlVector3D(a.x, a.y, a.z);
    m_corners[1] = mlVector3D(a.x, a.y, b.z);
    m_corners[2] = mlVector3D(a.x, b.y, a.z);
    m_corners[3] = mlVector3D(a.x, b.y, b.z);
    m_corners[4] = mlVector3D(b.x, a.y, a.z);
    m_corners[5] = mlVector3D(b.x, a.y, b.z);
    m_corners[6] = mlVector3D(b.x, b.y, a.z);
    m_corners[7] = mlVector3D(b.x, b.y, b.z);

    const float widthX = b.x - a.x;
    const float widthY = b.y - a.y;
    m_width = CellsAlong(widthX);
    m_height = CellsAlong(widthY);
    m_grid.assign(static_cast<size_t>(m_width * m_height), 0u);

    // The material's first colour as scene files hold it, the diffuse: the fog's colour and, in its
    // alpha, the surface's opacity.
    const spColor& base = surface.GetMaterial().m_diffuse;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
        {
            // The surface's own alpha is kept out of the grid; it goes into the two opacities at
            // the end.
            spColor c(base.r, base.g, base.b, 1.0f);
            // Light is sampled at each cell's near corner and at the top of the box, so the far x
            // and y sides are not themselves sampled.
            const mlVector3D point(a.x + static_cast<float>(x) / static_cast<float>(m_width) * widthX,
                                   a.y + static_cast<float>(y) / static_cast<float>(m_height) * widthY, b.z);
            for (const spLightSoftImage* light : lights)
            {
                if (light == nullptr)
                    continue;
                const spColor add = ovLightParticle(point, *light);
                c = spColor(c.r + add.r, c.g + add.g, c.b + add.b, c.a + add.a);
            }
            // Rows follow one another, the order GetGridColour reads. Sums above 1 are held at
            // 255, so overlapping bright lights can't spill into the neighbouring channel.
            m_grid[static_cast<size_t>(y * m_width + x)] =
                ChannelByte(c.a) << 24 | ChannelByte(c.r) << 16 | ChannelByte(c.g) << 8 | ChannelByte(c.b);
        }

    spTexture* texture = surface.GetTexture(0);
    if (texture == nullptr)
        if (const ovTextureSource* source = ovTextureSource::GetInstance())
            texture = source->GetTexture(ovTexture_Particle);
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(texture, spMaterialDefault, spPixelBlendMode_Alpha, spTextureFilterMode_Bilinear,
                       spTextureBlendMode_Modulate, true, false);
    // Begin may run again on the same layer; the block of the earlier run is freed before its
    // pointer is replaced.
    delete m_stateBlock;
    m_stateBlock = builder.Build();

    m_highOpacity = base.a;
    m_lowOpacity = base.a / c_lowOpacityDivisor;
}

void ovFogLayer::Update()
{
    m_time += ovGame::GetStepTime();
}

void ovFogLayer::Render()
{
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    const mlVector3D camera = info->GetCameraPosition();
    const mlVector3D& view = info->GetCameraDirection();
    // Just two opposite corners are measured, so a camera in the middle of a wide box is still
    // some way from both.
    const float distance =
        std::min((m_box.m_min - camera).Magnitude(), (m_box.m_max - camera).Magnitude());
    const float fade = Fade(distance);
    if (fade < c_leastFade || m_width < 1 || m_height < 1)
        return;
    // The product with the view direction is positive for a corner in front of the camera; one
    // such corner is enough. Corners off to the side count too.
    bool ahead = false;
    for (const mlVector3D& corner : m_corners)
        ahead = ahead || (corner - camera) * view > 0.0f;
    if (!ahead)
        return;
    const float lowA = fade * m_lowOpacity;
    const float highA = fade * m_highOpacity;

    // A triangle wave of period 6 s.
    const int k = static_cast<int>(m_time / c_phasePeriod);
    // At 4 s, k is 1 and this is a third, so s is two thirds on its way back to 0. Flipping the
    // odd stretches keeps s free of jumps.
    const float into = (m_time - c_phasePeriod * static_cast<float>(k)) / c_phasePeriod;
    const float s = k % 2 == 0 ? into : 1.0f - into;

    spRenderDeviceBase* device = spGetRenderDevice();
    device->SetRenderState(spRenderState_PixelBlend_StraightAlphaMin, 0);
    const shRandom* random = shRandom::GetInstance();
    const mlVector3D& a = m_box.m_min;
    const mlVector3D& b = m_box.m_max;
    const float cw = (b.x - a.x) / static_cast<float>(m_width);
    const float jitter = 0.5f * cw;
    ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld sprites(m_stateBlock, 1.0f, 0.0f);
    for (int y = 0; y < m_height; ++y)
    {
        const float py = a.y + static_cast<float>(y) / static_cast<float>(m_height) * (b.y - a.y);
        // The angle depends on time and y alone, so a whole row swells together and the swell
        // travels along y. It is reduced first because it grows with the clock.
        const float angle = mlAngleNormalise(utLargeAngleNormalise((5.0f * m_time + 2.0f * py) / (4.0f * c_mlPi)));
        // Swings between 0.65 and 1.
        const float wave = 0.825f + 0.175f * mlCosFast(angle);
        for (int x = 0; x < m_width; ++x)
        {
            const float px = a.x + static_cast<float>(x) * cw;
            const float g = s_densityGrid[y][x];
            // Equals 1023 - (y * 32 + x), a separate entry for each cell whatever the grid's
            // width. Without a random source r equals g, and only the wave still moves the sprite.
            const float r = random != nullptr ? random->GetTableFloat((32 - y) * 32 - 1 - x) : g;
            const float density = (g + s * (r - g)) * wave;
            // The same density drives height and alpha, so for a positive opacity the higher
            // sprites are also the denser ones.
            const float z = a.z + (b.z - a.z) * density;
            // With fade 1, opacities 0.1 and 0.75 and a density of 0.5, the alpha is 0.425, or
            // byte 108.
            const uint32_t alpha = ChannelByte(lowA + (highA - lowA) * density);
            const uint32_t colour = alpha << 24 | (m_grid[static_cast<size_t>(y * m_width + x)] & 0x00FFFFFFu);
            // Looked up by cell number rather than drawn in sequence, which ties a sprite's
            // sideways offset to its cell.
            const mlVector3D rv = random != nullptr ? random->GetVector(y * 32 + x) : mlVector3D(0.0f, 0.0f, 0.0f);
            sprites.AddNativeColor(mlVector3D(px + jitter * rv.x, py + jitter * rv.y, z), c_spriteSize,
                                   ovNativeColour(colour), colour);
        }
    }
}
