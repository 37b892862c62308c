/*
 * Steps two small grids of intensity from neighbour averages, noise and short-lived random
 * sources, and draws the cells as the alpha of triangle strips. Each Update first swaps its two
 * grids, so the last result is read whole while the new one is written; Render reads only the
 * current grid. Smoke feeds its sources into the old grid before averaging, fire into the new grid
 * afterwards, so a fire source shows at full strength in the same step. The noise, random
 * generator, texture source and display device may each be absent, and fallback values then keep
 * the simulations running.
 */
#include "game/materials/OV_CellularSimulations2D.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_TextureSource.h"

#include "render/device/SP_Material.h"
#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

// The caller owns the block and deletes it in its destructor. Without a texture source the block
// is still built, with a null texture.
ovGenericInterfaceReduced_RenderStateBlock* MakeBlock(const char* textureName)
{
    ovTextureSource* source = ovTextureSource::GetInstance();
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(source != nullptr ? source->GetTexture(textureName) : nullptr, spMaterialDefault,
                       spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear, spTextureBlendMode_Modulate, true,
                       false);
    return builder.Build();
}

// Folds the coordinates at zero, so the noise is sampled only at non-negative positions although
// fire's x offset keeps falling. Before the noise is initialised the result is 0, the middle of
// the range that the callers map with 0.5 + 0.5 * n.
float Noise(const mlVector2D& at)
{
    if (!utNoise::IsInitialised())
        return 0.0f;
    return utNoise::GetNoiseInternalPS2({std::fabs(at.x), std::fabs(at.y), 0.0f, 0.0f}, utNoise::c_k2,
                                        utNoise::c_k3);
}

// Moves a source that has run its course: column, row and duration drawn in that order.
void Respawn(ovCellularSource& source, float time, uint32_t columns, int32_t firstColumn, uint32_t rows,
             int32_t firstRow)
{
    // The defaults of ovCellularSource (a hugely negative start and duration 0) make this test
    // fail at the first step, so each source is placed before it feeds. A source whose age equals
    // its duration stays one more step and feeds 0; Remaining is therefore never negative after
    // this call, and its divisor is at least about 0.4.
    if (time - source.m_startTime <= source.m_duration)
        return;
    shRandom* random = shRandom::GetInstance();
    // Without a generator the source goes to the first column and row and lasts 0.4.
    source.m_column = firstColumn + static_cast<int32_t>(random != nullptr ? random->GetIntegerBelow(columns) : 0u);
    source.m_row = firstRow + static_cast<int32_t>(random != nullptr ? random->GetIntegerBelow(rows) : 0u);
    source.m_startTime = time;
    source.m_duration = 0.4f + 0.24999997f * (random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f);
}

// What is left of a source's feed: 1 when fresh, 0 at the end of its duration.
float Remaining(const ovCellularSource& source, float time)
{
    return 1.0f - (time - source.m_startTime) / source.m_duration;
}

// Cells can rise above 1, hence the cap: uncapped, 1.1 would give 280, and the shift would keep
// only 280 - 256 = 24, a faint vertex in place of a full one. There is no lower cap, so values
// must not be negative.
uint32_t WhiteWithAlpha(float value)
{
    return static_cast<uint32_t>(static_cast<int32_t>(255.0f * std::min(1.0f, value))) << 24 | 0x00FFFFFFu;
}

// Half the width of the grid in Render, whose half height is 1; a missing device gives a square
// grid.
float AspectOfDisplay()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    return device != nullptr ? device->GetDisplayModeInfo(-1).m_pixelAspect : 1.0f;
}

void ResetDepthOptions()
{
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
    {
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    }
}

// Using floor keeps the result in 0 to 1 for negative input too: -0.2 gives 0.8.
float Fraction(float x)
{
    return x - std::floor(x);
}

} // namespace

// Smoke cloud

ovSmokeCloud2D::ovSmokeCloud2D()
    : m_stateBlock(MakeBlock("jarrabeamclouds")), m_current(new float[c_rows * c_columns]()),
      m_previous(new float[c_rows * c_columns]())
{
    SetName("SmokeCloud2D");
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

ovSmokeCloud2D::~ovSmokeCloud2D()
{
    delete m_stateBlock;
}

void ovSmokeCloud2D::Update()
{
    m_time += ovGame::GetStepTime();
    std::swap(m_current, m_previous);
    // The offsets move by a fixed amount per Update, whereas the sources age by the step time.
    m_noiseOffset += mlVector2D(0.1f, 0.1f);
    m_textureOffset0 += mlVector2D(0.04f, 0.02f);
    m_textureOffset1 += mlVector2D(0.01f, 0.03f);
    // Dropping whole repeats leaves a tiling texture where it was and stops the offsets from
    // growing until float precision suffers.
    m_textureOffset0 = mlVector2D(Fraction(m_textureOffset0.x), Fraction(m_textureOffset0.y));
    m_textureOffset1 = mlVector2D(Fraction(m_textureOffset1.x), Fraction(m_textureOffset1.y));
    for (ovCellularSource& source : m_sources)
    {
        Respawn(source, m_time, c_columns, 0, c_rows, 0);
        // The average below leaves out a cell's own value, so a feed shows first in the eight
        // neighbours: a fresh 0.6 gives each 0.075 before the noise factor. Sources on the same
        // cell add up.
        m_previous[Index(source.m_row, source.m_column)] += 0.6f * Remaining(source, m_time);
    }
    for (int r = 0; r < c_rows; ++r)
    {
        // Adding c_rows - 1 instead of subtracting 1 keeps the operand of % non-negative: row 0
        // finds row 15 above it, and row 15 finds row 0 below.
        const int up = (r + c_rows - 1) % c_rows;
        const int down = (r + 1) % c_rows;
        for (int c = 0; c < c_columns; ++c)
        {
            const int left = (c + c_columns - 1) % c_columns;
            const int right = (c + 1) % c_columns;
            const float sum = m_previous[Index(up, left)] + m_previous[Index(up, c)] + m_previous[Index(up, right)] +
                              m_previous[Index(r, left)] + m_previous[Index(r, right)] +
                              m_previous[Index(down, left)] + m_previous[Index(down, c)] +
                              m_previous[Index(down, right)];
            const float n = Noise(m_noiseOffset + mlVector2D(0.4f * static_cast<float>(c), 0.2f * static_cast<float>(r)));
            // For n from -1 to 1 the factor runs from 0.68 to 1.24 with its middle at 0.96, so
            // without feeding the smoke tends to fade by about 4% a step.
            m_current[Index(r, c)] = 0.125f * sum * (0.68f + 0.56f * (0.5f + 0.5f * n));
        }
    }
}

void ovSmokeCloud2D::Render()
{
    const float a = AspectOfDisplay();
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        device->SetRenderState(spRenderState_TextureClampMode, 0);
    {
        const ovPrimitiveRenderer renderer(m_stateBlock);
        spPrimitiveVertex first[c_stripVertices];
        spPrimitiveVertex second[c_stripVertices];
        for (int r = 0; r < c_rows; ++r)
        {
            const float y0 = -1.0f + 2.0f * static_cast<float>(r) / c_rows;
            const float y1 = -1.0f + 2.0f * static_cast<float>(r + 1) / c_rows;
            const float v0 = static_cast<float>(r) / c_rows;
            const float v1 = static_cast<float>(r + 1) / c_rows;
            // Runs one past the last column: 33 vertex pairs enclose 32 cells, and the last pair
            // reads column 0 again through the remainder, so the left and right edges match. The
            // last row takes its far edge from row 0 in the same way.
            for (int c = 0; c <= c_columns; ++c)
            {
                const float x = -a + (static_cast<float>(c) / c_columns) * 2.0f * a;
                const float u = static_cast<float>(c) / c_columns;
                const uint32_t colour0 = WhiteWithAlpha(0.25f + GetCell(r, c % c_columns));
                const uint32_t colour1 = WhiteWithAlpha(0.25f + GetCell((r + 1) % c_rows, c % c_columns));
                const mlVector3D p0(x, y0, 0.0f);
                const mlVector3D p1(x, y1, 0.0f);
                // The texture scales (3 and 1 here, 4 and 2 in the second layer) are whole
                // numbers, so a repeating texture also meets itself at opposite edges of the grid.
                first[2 * c] = ovPrimitiveVertex(p0, colour0, m_textureOffset0.x + 3.0f * u, m_textureOffset0.y + v0);
                first[2 * c + 1] = ovPrimitiveVertex(p1, colour1, m_textureOffset0.x + 3.0f * u, m_textureOffset0.y + v1);
                second[2 * c] =
                    ovPrimitiveVertex(p0, colour0, m_textureOffset1.x + 4.0f * u, m_textureOffset1.y + 2.0f * v0);
                second[2 * c + 1] =
                    ovPrimitiveVertex(p1, colour1, m_textureOffset1.x + 4.0f * u, m_textureOffset1.y + 2.0f * v1);
            }
            renderer(spRenderPrimitive_TriangleStrip, first, c_stripVertices);
            renderer(spRenderPrimitive_TriangleStrip, second, c_stripVertices);
        }
        ResetDepthOptions();
    }
}

// Fire plasma

ovFirePlasma2D::ovFirePlasma2D()
    : m_stateBlock(MakeBlock("fireplasma2d")), m_current(new float[c_size * c_size]()),
      m_previous(new float[c_size * c_size]())
{
    SetName("FirePlasma2D");
    SetAttribute(spSceneNodeAttribute_Visible, true);
    // Update never writes the border, and the grids swap every step, so column 0 must be set in
    // both or it would alternate between 0.25 and 0.
    for (int r = 0; r < c_size; ++r)
    {
        m_current[Index(r, 0)] = 0.25f;
        m_previous[Index(r, 0)] = 0.25f;
    }
}

ovFirePlasma2D::~ovFirePlasma2D()
{
    delete m_stateBlock;
}

void ovFirePlasma2D::Update()
{
    m_time += ovGame::GetStepTime();
    std::swap(m_current, m_previous);
    // Noise is sampled 0.45 apart per column, so this shift moves the pattern about 0.2 / 0.45 =
    // 0.44 columns a step towards higher columns, away from the constant column 0.
    m_noiseOffset += mlVector2D(-0.2f, 0.0f);
    // Bounds of the growth factor, moved by the feedback of the step before. Feedback 0.2 raises
    // the range to 0.55 to 1.5 and strengthens a dim fire; -0.2 lowers it to 0.35 to 1.3 and damps
    // a bright one.
    float low = 0.35f;
    float high = 1.5f;
    if (m_feedback > 0.0f)
        low += m_feedback;
    else if (m_feedback < 0.0f)
        high += m_feedback;
    float sum = 0.0f;
    for (int r = 1; r < c_size - 1; ++r)
        for (int c = 1; c < c_size - 1; ++c)
        {
            const float neighbours = m_previous[Index(r - 1, c - 1)] + m_previous[Index(r - 1, c)] +
                                     m_previous[Index(r - 1, c + 1)] + m_previous[Index(r, c - 1)] +
                                     m_previous[Index(r, c + 1)] + m_previous[Index(r + 1, c - 1)] +
                                     m_previous[Index(r + 1, c)] + m_previous[Index(r + 1, c + 1)];
            const float n =
                Noise(m_noiseOffset + mlVector2D(0.45f * static_cast<float>(c), 0.45f * static_cast<float>(r)));
            // Half the cell's own old value and half the average of its neighbours, scaled by low
            // at n = -1 and by high at n = 1.
            const float value = (0.5f * 0.125f * neighbours + 0.5f * m_previous[Index(r, c)]) *
                                (low + (0.5f + 0.5f * n) * (high - low));
            m_current[Index(r, c)] = value;
            sum += value;
        }
    for (ovCellularSource& source : m_sources)
    {
        // Columns 3 to 6 and rows 10 to 20, all inside the border, so feeding never alters the
        // constant cells.
        Respawn(source, m_time, 4, 3, 11, 10);
        m_current[Index(source.m_row, source.m_column)] += 2.5f * Remaining(source, m_time);
    }
    // The sum was taken before the sources were added, so their feed affects the feedback only
    // once the next step has spread it.
    m_feedback = 0.45f - sum / 961.0f;
}

void ovFirePlasma2D::Render()
{
    const float a = AspectOfDisplay();
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        device->SetRenderState(spRenderState_TextureClampMode, 0);
    {
        const ovPrimitiveRenderer renderer(m_stateBlock);
        spPrimitiveVertex strip[c_stripVertices];
        for (int r = 0; r < c_size; ++r)
        {
            const float y0 = -1.0f + 2.0f * static_cast<float>(r) / c_size;
            const float y1 = -1.0f + 2.0f * static_cast<float>(r + 1) / c_size;
            for (int c = 0; c < c_size; ++c)
            {
                // Dividing by c_size - 1 puts column 31 exactly on the right edge. Unlike the
                // smoke there is no wrapped extra column, because the fire's columns do not join.
                const float x = -a + (static_cast<float>(c) / (c_size - 1)) * 2.0f * a;
                const float u = static_cast<float>(c) / c_size;
                strip[2 * c] = ovPrimitiveVertex(mlVector3D(x, y0, 0.0f), WhiteWithAlpha(0.025f + GetCell(r, c)), u,
                                                 static_cast<float>(r) / c_size);
                strip[2 * c + 1] =
                    ovPrimitiveVertex(mlVector3D(x, y1, 0.0f), WhiteWithAlpha(0.025f + GetCell((r + 1) % c_size, c)),
                                      u, static_cast<float>(r + 1) / c_size);
            }
            renderer(spRenderPrimitive_TriangleStrip, strip, c_stripVertices);
        }
        ResetDepthOptions();
    }
}
