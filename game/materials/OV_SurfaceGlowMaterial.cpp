/*
 * Covers a mesh surface with glowing sprites whose colour swings along a three-colour ramp. The
 * sampling constructor walks the selected triangles, lays a jittered grid over each and stores
 * grid points weighted by how much of their cell the triangle covers; a temporary spatial index
 * merges points that neighbouring triangles share. Render() then draws one sprite for each stored
 * sample, with the weight scaling its alpha. Lengths are held divided by the surface's scale, so
 * that scale must be known before Sample() or ApplyParameters() runs. Clones copy the finished
 * samples and are not sampled again.
 */
#include "game/materials/OV_SurfaceGlowMaterial.h"

#include "game/materials/OV_DeferredRenderControl.h"
#include "game/materials/OV_MeshTriangles.h"
#include "game/materials/OV_PointLightSourceMaterial.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateUtil.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/materials/UT_EnumFromString.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "files/UT_DataAccess.h"
#include "render/device/SP_Material.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_VertexSet.h"
#include "shell/SH_Random.h"
#include "shell/UT_GameRandom.h"
#include "support/ML_Transform.h"
#include "support/UT_Geometry.h"

#include <algorithm>
#include <cmath>

// A running total added to by the sampling constructor. Neither the destructor nor CloneData()
// adjusts it, so it is not the number of sprites alive.
uint32_t g_ovGlowSpriteCount = 0;

namespace
{

// The first is the difference allowed on each axis when samples are merged, the second how far
// past an edge a point may lie and still count as inside.
constexpr float c_sampleTolerance = 0.0001f;
constexpr float c_insideTolerance = 0.0001f;

// Serves positions and unit normals alike. The comparisons are strict, so a NaN matches nothing
// and such a sample is never merged.
bool Near(const mlVector3D& a, const mlVector3D& b)
{
    return std::fabs(a.x - b.x) < c_sampleTolerance && std::fabs(a.y - b.y) < c_sampleTolerance &&
           std::fabs(a.z - b.z) < c_sampleTolerance;
}

// Planes are stored as a normal and a distance w, with normal * p = w for points on the plane.
mlVector3D Normal(const mlVector4D& plane)
{
    return mlVector3D(plane.x, plane.y, plane.z);
}

float Clamp01(float value)
{
    return value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
}

// Sides of the cells samples are indexed by: far wider than the tolerance, so a position's
// neighbourhood is nearly always one cell.
constexpr double c_cellsPerUnit = 64.0;
// Keeps the cell number well within int64_t, so the cast in CellOf() is defined.
constexpr double c_cellLimit = 1e12;

int64_t CellOf(double x)
{
    // floor() rather than a plain cast, so that cells keep one width across zero: 1.0 falls in
    // cell 64, and -0.01 in cell -1, not 0.
    const double cell = std::floor(x * c_cellsPerUnit);
    // Beyond the limit (or not a number) every position shares one cell: still found, only slower.
    return cell > -c_cellLimit && cell < c_cellLimit ? static_cast<int64_t>(cell) : 0;
}

uint64_t CellKey(int64_t x, int64_t y, int64_t z)
{
    // The products wrap as unsigned arithmetic. Two distant cells may get the same key; that costs
    // time but no correctness, because FindSample() compares the actual positions and normals.
    return static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^
           static_cast<uint64_t>(z) * 0x165667B19E3779F9ull;
}

// As utSignedDistanceFromPlane, inline for the sampling's inner loop.
float DistanceFromPlane(const mlVector3D& p, const mlVector4D& plane)
{
    return mlInternal::Saturate(Normal(plane) * p - plane.w);
}

// The generator's step taken n times at once: state × multiplier + increment (mod 65536).
struct RandomJump
{
    uint32_t m_multiplier = 1;
    uint32_t m_increment = 0;
};

// Composes the step state * 3141 + 13867 with itself. One step gives multiplier 3141 and increment
// 13867; two give 35481 and 54210, both mod 65536. The constants must match the generator's own
// step, or jumped cells would leave the sequence in a different place from drawn ones.
constexpr RandomJump JumpOf(int steps)
{
    RandomJump jump;
    for (int i = 0; i < steps; ++i)
    {
        jump.m_multiplier = (jump.m_multiplier * 3141u) & 0xFFFFu;
        jump.m_increment = (jump.m_increment * 3141u + 13867u) & 0xFFFFu;
    }
    return jump;
}

// The draws of one cell: two for each point.
constexpr RandomJump c_cellDraws = JumpOf(2 * ovSurfaceGlowMaterial::c_pointsPerCell);

// How many of a cell's points the triangle holds when that does not depend on the draws: all of them
// when every corner of the jitter square lies inside every edge, none when every corner lies outside
// one edge, each by a margin far beyond the rounding of the points' own tests; -1 otherwise.
int CoveredWithoutDrawing(const mlVector3D& origin, const mlVector3D& axisU, const mlVector3D& axisW, float u,
                          float w, float jitter, const mlVector4D (&edges)[3])
{
    const float magnitude = std::fabs(origin.x) + std::fabs(origin.y) + std::fabs(origin.z) + std::fabs(u) +
                            std::fabs(w) + 2.0f * jitter;
    bool inside = true;
    for (const mlVector4D& edge : edges)
    {
        // Rounding errors grow with the size of the coordinates, so the margin does too.
        const float margin = 1e-5f * (1.0f + magnitude + std::fabs(edge.w));
        float lowest = 0.0f;
        float highest = 0.0f;
        // The distance to a plane changes linearly across the jitter square, so its extremes lie
        // at the corners. The two bits of k choose the signs of du and dw.
        for (int k = 0; k < 4; ++k)
        {
            const float du = (k & 1) != 0 ? jitter : -jitter;
            const float dw = (k & 2) != 0 ? jitter : -jitter;
            const float d = DistanceFromPlane(origin + axisU * (u + du) + axisW * (w + dw), edge);
            lowest = k == 0 ? d : std::min(lowest, d);
            highest = k == 0 ? d : std::max(highest, d);
        }
        // Written so that a NaN decides nothing.
        if (lowest >= c_insideTolerance + margin)
            return 0;
        // One edge that is not clearly satisfied rules out full cover, but the loop goes on, since
        // a later edge may still prove the cell empty.
        if (!(highest < c_insideTolerance - margin))
            inside = false;
    }
    return inside ? ovSurfaceGlowMaterial::c_pointsPerCell : -1;
}

uint32_t Draw(shRandom* random)
{
    // Without the sequence utGameRandomDraw stops the program.
    return random != nullptr ? random->GetIntegerBelow(shRandom::s_maxPlusOne) : utGameRandomDraw();
}

// The number of steps lo, lo + spacing, ... that stay at most hi, stopping past the limit.
int64_t GridSteps(float lo, float hi, float spacing, int64_t limit)
{
    int64_t n = 0;
    // The bound makes the loop end even when spacing is too small to change lo; the result is then
    // limit + 1, which the caller can tell from a fitting grid. With lo 0, hi 0.25 and spacing 0.1
    // the steps 0, 0.1 and 0.2 give 3.
    while (n <= limit && lo + static_cast<float>(n) * spacing <= hi)
        ++n;
    return n;
}

} // namespace

// ovSurfaceGlowMaterialParameters

ovSurfaceGlowMaterialParameters::ovSurfaceGlowMaterialParameters(const ovMaterialRegisteredType* type)
    : ovMaterialParameters(type)
{
}

void ovSurfaceGlowMaterialParameters::Gather(const dkObject& record)
{
    // Base fields first, then this material's own, with the value to use when a key is absent.
    // Radii, distances and thickness stay as the record gives them; division by the surface's
    // scale comes later.
    ovMaterialParameters::Gather(record);
    m_baseRadius = utGather(record, "BaseRadius", 1.0f);
    m_exteriorRadius = utGather(record, "ExteriorRadius", 1.0f);
    m_textureName = utGather(record, "Texture", kswEmptyString);
    m_pixelBlendMode = utEnumFromString(utGather(record, "PixelBlend", kswEmptyString), ovPixelBlendModeToString,
                                        spPixelBlendMode_AddAlpha);
    m_color[0] = utGather(record, "Color0", spColorWhite);
    m_color[1] = utGather(record, "Color1", spColorWhite);
    m_color[2] = utGather(record, "Color2", spColorWhite);
    m_glowSpeed = utGather(record, "GlowSpeed", 1.0f);
    m_distanceBetweenParticles = utGather(record, "DistanceBetweenParticles", 0.05f);
    m_thickness = utGather(record, "Thickness", 0.0f);
    m_thicknessInParticles = utGather(record, "ThicknessInParticles", 1);
    m_pushForward = utGather(record, "PushForward", 0.0f);
}

ovMaterialParameters* ovSurfaceGlowMaterialParameters::CreationMethod(const ovMaterialRegisteredType& type)
{
    return new ovSurfaceGlowMaterialParameters(&type);
}

// ovSurfaceGlowMaterial

ovSurfaceGlowMaterial::ovSurfaceGlowMaterial()
{
    // There is no surface here and so no samples: this glow draws nothing until CloneData() fills
    // it.
    ApplyParameters(ovSurfaceGlowMaterialParameters());
}

ovSurfaceGlowMaterial::ovSurfaceGlowMaterial(const spMeshSurface& surface,
                                             const ovSurfaceGlowMaterialParameters& parameters,
                                             const ovMeshElementSelection* selection)
{
    SetAttribute(spSceneNodeAttribute_Visible, true);
    SetCullBehaviour(new ovDeferredRenderBehaviour, spSceneNodeBehaviourUsage_Owned);

    spSceneNode* root = spSceneUtil::GetSceneNodeRoot(const_cast<spMeshSurface*>(&surface));
    // The scale gathered from the surface up to its root converts the parameters' lengths into the
    // units of the vertex positions.
    mlTransform transform;
    spSceneUtil::BuildTransform(transform, &surface, root);
    m_surfaceScale = transform.GetScale();

    // With a scale of 2, a particle distance of 0.05 becomes a spacing of 0.025 between vertex
    // coordinates.
    Sample(surface, selection, parameters.m_distanceBetweenParticles / m_surfaceScale,
           parameters.m_baseRadius / m_surfaceScale);
    // Must wait until all triangles are sampled: a point on a shared edge may get a small share
    // from each triangle and pass the minimum only in sum.
    m_samples.erase(std::remove_if(m_samples.begin(), m_samples.end(),
                                   [](const SurfaceSample& sample) { return sample.m_weight < c_minimumWeight; }),
                    m_samples.end());
    // Erasing moved samples to other positions in the vector, so the index no longer describes
    // them.
    DropIndex();
    g_ovGlowSpriteCount += static_cast<uint32_t>(m_samples.size());

    ApplyParameters(parameters);
    const spBoundingVolume& volume = surface.GetBoundingVolume();
    // Sprites reach past the surface by their radius. A surface sphere of radius 3 with radii 1
    // and 0.5 gives a volume of radius 4.
    SetBoundingVolume(spBoundingVolume(volume.GetSphereCentre(),
                                       volume.GetSphereRadius() +
                                           std::max(parameters.m_baseRadius, parameters.m_exteriorRadius)));
}

ovSurfaceGlowMaterial::~ovSurfaceGlowMaterial() = default;

void ovSurfaceGlowMaterial::Sample(const spMeshSurface& surface, const ovMeshElementSelection* selection,
                                   float spacing, float radius)
{
    spVertexSet* set = surface.GetVertexSet();
    if (set == nullptr)
        return;
    const int vertexCount = set->GetVertexCount();
    {
        // The iterators live in an inner block so that they are gone before Unlock() releases the
        // vertex set.
        const spVertexIteratorGroup vertices(*set, spVertexSet::Read);
        auto triangle = [&](int i0, int i1, int i2)
        {
            // Triangles that name a vertex past the end of the set are skipped instead of read.
            if (i0 < vertexCount && i1 < vertexCount && i2 < vertexCount)
                BuildUniformParticleData(vertices, i0, i1, i2, spacing, radius);
        };
        ovForEachSelectedTriangle(surface, selection, triangle);
    }
    set->Unlock();
}

// Projects the triangle onto two axes in its plane, walks a square grid over its bounds and tests
// several random points around each grid point. The share of points inside becomes the weight of a
// sample at the unjittered grid point. Coplanar triangles with the same normal get the same axes
// and origin, so their grid points coincide and AddSurfaceSample() can add up their shares.
void ovSurfaceGlowMaterial::BuildUniformParticleData(const spVertexIteratorGroup& vertices, int i0, int i1, int i2,
                                                     float spacing, float radius)
{
    if (i0 == i1 || i1 == i2 || i0 == i2 || !vertices.m_position.IsValid())
        return;
    // A spacing of 0 (or none at all) would never step across the grid.
    if (!(spacing > 0.0f) || !std::isfinite(spacing))
        return;
    const mlVector3D p0 = vertices.m_position[i0];
    const mlVector3D p1 = vertices.m_position[i1];
    const mlVector3D p2 = vertices.m_position[i2];

    mlVector4D plane = utPlaneIntersectingPoints(p0, p1, p2);
    mlVector3D n = Normal(plane);
    if (n * n == 0.0f)
        return; // collinear corners: no area to cover
    // Corner order alone does not say which side faces out, so the first corner's vertex normal
    // decides. The whole plane is reversed, not just n, because w has to change sign with it.
    if (vertices.m_normal.IsValid() && n * vertices.m_normal[i0] < 0.0f)
    {
        plane = utReversePlane(plane);
        n = Normal(plane);
    }
    mlVector3D axisU;
    mlVector3D axisW;
    utCalculateBasisAxesOnPlane(n, axisU, axisW);
    // The plane's point nearest the model's origin. It depends on the plane and not on the
    // corners, which is what lets coplanar triangles share a grid.
    const mlVector3D origin = n * plane.w;

    const mlVector3D corners[3] = {p0, p1, p2};
    mlVector4D edges[3];
    for (int k = 0; k < 3; ++k)
    {
        const mlVector3D& a = corners[k];
        const mlVector3D& b = corners[(k + 1) % 3];
        // A plane through the edge and along n, so it stands upright on the triangle. It is turned
        // so that the opposite corner has a distance of 0 or less: inside means negative for all
        // three edges.
        edges[k] = utPlaneIntersectingPoints(a, b, a + n);
        if (utSignedDistanceFromPlane(corners[(k + 2) % 3], edges[k]) > 0.0f)
            edges[k] = utReversePlane(edges[k]);
    }

    float minU = 0.0f, maxU = 0.0f, minW = 0.0f, maxW = 0.0f;
    for (int k = 0; k < 3; ++k)
    {
        const float u = (corners[k] - origin) * axisU;
        const float w = (corners[k] - origin) * axisW;
        minU = k == 0 ? u : std::min(minU, u);
        maxU = k == 0 ? u : std::max(maxU, u);
        minW = k == 0 ? w : std::min(minW, w);
        maxW = k == 0 ? w : std::max(maxW, w);
    }
    // Snapped outwards to multiples of the spacing, so the grid does not shift with the triangle:
    // with spacing 0.05, bounds 0.12 to 0.31 become 0.10 to 0.35.
    const float u0 = spacing * std::floor(minU / spacing);
    const float u1 = spacing * std::ceil(maxU / spacing);
    const float w0 = spacing * std::floor(minW / spacing);
    const float w1 = spacing * std::ceil(maxW / spacing);
    // At most half the spacing, so the jitter squares of neighbouring cells do not overlap: radius
    // 1 with spacing 0.05 gives 0.025.
    const float jitter = std::min(radius, 0.5f * spacing);

    // A grid too fine for its triangle would take for ever (or never end when the steps vanish
    // beside the coordinates).
    const int64_t columns = GridSteps(u0 - jitter, u1 + jitter, spacing, c_maxCellsPerTriangle);
    const int64_t rows = GridSteps(w0 - jitter, w1 + jitter, spacing, c_maxCellsPerTriangle);
    // A triangle over the limit gets no samples at all, not a coarser grid.
    if (columns * rows > c_maxCellsPerTriangle)
        return;
    shRandom* random = shRandom::GetInstance();
    for (int64_t row = 0; row < rows; ++row)
    {
        const float w = w0 - jitter + static_cast<float>(row) * spacing;
        for (int64_t column = 0; column < columns; ++column)
        {
            const float u = u0 - jitter + static_cast<float>(column) * spacing;
            // A cell wholly inside or outside takes its draws in one jump.
            int inside = random != nullptr ? CoveredWithoutDrawing(origin, axisU, axisW, u, w, jitter, edges) : -1;
            if (inside >= 0)
            {
                // Puts the generator where the skipped draws would have left it, so later cells,
                // and other users of the sequence, see the same numbers as without the shortcut.
                const uint32_t state = random->GetGenerator().GetState();
                random->Seed(state * c_cellDraws.m_multiplier + c_cellDraws.m_increment);
            }
            const int points = inside >= 0 ? 0 : c_pointsPerCell;
            // Turns the undecided -1 into a count of 0 for the loop below to add to; a decided
            // count stays as it is.
            inside = std::max(inside, 0);
            // Each edge's distance as a plane in the jitter: a point far enough from the tolerance
            // is decided by it, the others by the exact test.
            float centre[3] = {};
            float alongU[3] = {};
            float alongW[3] = {};
            float margin[3] = {};
            if (points > 0)
                for (int e = 0; e < 3; ++e)
                {
                    const mlVector3D normal = Normal(edges[e]);
                    // The distance at the cell's unjittered point. Moving by du and dw adds alongU
                    // * du + alongW * dw, so a point costs two multiplications for an edge instead
                    // of a full plane test.
                    centre[e] = DistanceFromPlane(origin + axisU * u + axisW * w, edges[e]);
                    alongU[e] = normal * axisU;
                    alongW[e] = normal * axisW;
                    margin[e] = 1e-5f * (1.0f + std::fabs(origin.x) + std::fabs(origin.y) + std::fabs(origin.z) +
                                         std::fabs(u) + std::fabs(w) + 2.0f * jitter + std::fabs(edges[e].w));
                }
            for (int point = 0; point < points; ++point)
            {
                // Maps a draw of 0 to -jitter and 65535 to +jitter. Both draws come before any
                // test, so a cell consumes the same number of draws whatever the outcome;
                // c_cellDraws relies on that count and on du being drawn before dw.
                const float du = -jitter + 2.0f * jitter * static_cast<float>(Draw(random)) / 65535.0f;
                const float dw = -jitter + 2.0f * jitter * static_cast<float>(Draw(random)) / 65535.0f;
                int verdict = 1; // 1 inside, 0 outside, -1 undecided
                // Being clearly outside one edge settles the point. An undecided edge leaves -1,
                // which a later edge may turn into 0 but not back into 1.
                for (int e = 0; e < 3 && verdict != 0; ++e)
                {
                    const float d = centre[e] + alongU[e] * du + alongW[e] * dw;
                    if (d >= c_insideTolerance + margin[e])
                        verdict = 0;
                    else if (!(d < c_insideTolerance - margin[e]))
                        verdict = -1;
                }
                if (verdict < 0)
                {
                    const mlVector3D q = origin + axisU * (u + du) + axisW * (w + dw);
                    verdict = DistanceFromPlane(q, edges[0]) < c_insideTolerance &&
                                      DistanceFromPlane(q, edges[1]) < c_insideTolerance &&
                                      DistanceFromPlane(q, edges[2]) < c_insideTolerance
                                  ? 1
                                  : 0;
                }
                inside += verdict;
            }
            // Cells with no point inside leave no sample. If 3 of 4 points were inside, the weight
            // would be 0.75.
            if (inside > 0)
                AddSurfaceSample(origin + axisU * u + axisW * w, n,
                                 static_cast<float>(inside) / static_cast<float>(c_pointsPerCell));
        }
    }
}

// On a match the earlier sample keeps its position and normal and just gains weight: halves from
// two triangles sharing an edge add up to 1. Samples at one place with different normals stay
// apart.
void ovSurfaceGlowMaterial::AddSurfaceSample(const mlVector3D& position, const mlVector3D& normal, float weight)
{
    const int found = FindSample(position, normal);
    if (found >= 0)
    {
        m_samples[static_cast<size_t>(found)].m_weight += weight;
        return;
    }
    m_samples.push_back({position, normal, weight});
    IndexSample(static_cast<int>(m_samples.size()) - 1);
}

int ovSurfaceGlowMaterial::FindSample(const mlVector3D& position, const mlVector3D& normal)
{
    // Differing sizes show that the index was dropped or never built. A change that keeps the
    // number of samples goes unnoticed here, so code that moves or reorders them must call
    // DropIndex().
    if (m_nextInCell.size() != m_samples.size())
    {
        m_cellHeads.clear();
        m_nextInCell.clear();
        for (size_t i = 0; i < m_samples.size(); ++i)
            IndexSample(static_cast<int>(i));
    }
    // Every cell the tolerance box reaches (widened, so rounding loses none); of the samples found
    // there, the earliest, as a walk through all of them in order would find. The box is far narrower
    // than a cell: each axis meets one or two cells (or a far one and the shared cell 0).
    const double reach = 2.0 * c_sampleTolerance;
    // At x = 1.0 the box runs from 0.9998 to 1.0002 and meets cells 63 and 64; at 1.005 both ends
    // fall in cell 64. At most eight cells are looked up.
    const int64_t xs[2] = {CellOf(position.x - reach), CellOf(position.x + reach)};
    const int64_t ys[2] = {CellOf(position.y - reach), CellOf(position.y + reach)};
    const int64_t zs[2] = {CellOf(position.z - reach), CellOf(position.z + reach)};
    int found = -1;
    for (int a = 0; a < (xs[0] == xs[1] ? 1 : 2); ++a)
        for (int b = 0; b < (ys[0] == ys[1] ? 1 : 2); ++b)
            for (int c = 0; c < (zs[0] == zs[1] ? 1 : 2); ++c)
            {
                const auto head = m_cellHeads.find(CellKey(xs[a], ys[b], zs[c]));
                if (head == m_cellHeads.end())
                    continue;
                for (int32_t i = head->second; i >= 0; i = m_nextInCell[static_cast<size_t>(i)])
                {
                    const SurfaceSample& sample = m_samples[static_cast<size_t>(i)];
                    // Chains run from the newest sample to the oldest, so the search cannot stop
                    // at the first match: the lowest index wins.
                    if ((found < 0 || i < found) && Near(sample.m_position, position) && Near(sample.m_normal, normal))
                        found = i;
                }
            }
    return found;
}

void ovSurfaceGlowMaterial::DropIndex()
{
    // Its memory too: the index serves the sampling, not the drawing.
    std::unordered_map<uint64_t, int32_t>().swap(m_cellHeads);
    // Swapping with an empty temporary frees the storage, where clear() would keep the vector's
    // capacity.
    std::vector<int32_t>().swap(m_nextInCell);
}

// Puts the sample at the front of its cell's chain. Must be called once for each sample in index
// order, because push_back() has to land at position index. If 3 and then 7 fall in one cell, the
// head becomes 7, its link 3, and the link of 3 is -1.
void ovSurfaceGlowMaterial::IndexSample(int index)
{
    const mlVector3D& p = m_samples[static_cast<size_t>(index)].m_position;
    const auto [head, added] = m_cellHeads.try_emplace(CellKey(CellOf(p.x), CellOf(p.y), CellOf(p.z)), index);
    m_nextInCell.push_back(added ? -1 : head->second);
    head->second = index;
}

void ovSurfaceGlowMaterial::ApplyParameters(const ovSurfaceGlowMaterialParameters& parameters)
{
    m_materialIdentifier = parameters.MaterialIdentifier();
    spTextureArchive* archive = spTextureArchive::GetInstance();
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(archive != nullptr && !parameters.m_textureName.empty()
                           ? archive->GetTexture(parameters.m_textureName.c_str())
                           : nullptr,
                       spMaterialDefault, parameters.m_pixelBlendMode, spTextureFilterMode_Bilinear,
                       spTextureBlendMode_Modulate, true, false);
    // reset() frees the previous block, so parameters can be applied again.
    m_stateBlock.reset(builder.Build());

    const spColor& c0 = parameters.m_color[0];
    const spColor& c1 = parameters.m_color[1];
    const spColor& c2 = parameters.m_color[2];
    auto a = [](float x0, float x1, float x2) { return 2.0f * x0 - 4.0f * x1 + 2.0f * x2; };
    auto b = [](float x0, float x1, float x2) { return 4.0f * x1 - 3.0f * x0 - x2; };
    // Coefficients of the quadratic through the first colour at 0, the second at 0.5 and the third
    // at 1. A channel of 0, 1, 0 gives -4, 4, 0, which is 1 again at 0.5.
    m_ramp[0] = spColor(a(c0.r, c1.r, c2.r), a(c0.g, c1.g, c2.g), a(c0.b, c1.b, c2.b), a(c0.a, c1.a, c2.a));
    m_ramp[1] = spColor(b(c0.r, c1.r, c2.r), b(c0.g, c1.g, c2.g), b(c0.b, c1.b, c2.b), b(c0.a, c1.a, c2.a));
    m_ramp[2] = c0;

    m_baseRadius = parameters.m_baseRadius / m_surfaceScale;
    m_exteriorRadius = parameters.m_exteriorRadius / m_surfaceScale;
    m_thickness = parameters.m_thickness / m_surfaceScale;
    m_pushForward = parameters.m_pushForward / m_surfaceScale;
    m_glowSpeed = parameters.m_glowSpeed;
    m_thicknessInParticles = parameters.m_thicknessInParticles;
}

float ovSurfaceGlowMaterial::Phase() const
{
    float s = m_glowTime * m_glowSpeed;
    // Folds the time into 0 to 2 and mirrors the upper half, so the phase runs from 0 to 1 and
    // back. At time 1.5 and speed 1 it is 0.5; floor() makes negative products fold the same way.
    s -= 2.0f * std::floor(s / 2.0f);
    return s <= 1.0f ? s : 2.0f - s;
}

spColor ovSurfaceGlowMaterial::RampColor(float t) const
{
    // The curve can overshoot between its three colours, hence the clamp: a channel of 0, 1, 1
    // reaches 1.125 at t = 0.75.
    auto f = [t](float a, float b, float c) { return Clamp01((a * t + b) * t + c); };
    return spColor(f(m_ramp[0].r, m_ramp[1].r, m_ramp[2].r), f(m_ramp[0].g, m_ramp[1].g, m_ramp[2].g),
                   f(m_ramp[0].b, m_ramp[1].b, m_ramp[2].b), f(m_ramp[0].a, m_ramp[1].a, m_ramp[2].a));
}

void ovSurfaceGlowMaterial::Render()
{
    mlVector3D view = ovCameraFrustumToModel().TransformVector(mlVectorZ);
    // The transform may carry scale; normalising makes m_pushForward alone set the length of the
    // shift, which runs against the camera's z axis.
    view.NormaliseSafe();
    const mlVector3D push = view * -m_pushForward;
    {
        // The stream lives in its own block so that it is finished before the depth write state is
        // reset.
        ovPrimitiveDevicePS2_SpriteStreamLocalEqualsWorld stream(m_stateBlock.get(), 1.0f, 0.0f);
        const spColor colour = RampColor(Phase());
        // Undoes the division in ApplyParameters(): radius 1 at scale 4 is stored as 0.25 and
        // drawn as 1, while positions stay in model units.
        const float size = m_baseRadius * m_surfaceScale;
        // RampColor() keeps the channels within 0 to 1, so each product fits its byte and cannot
        // spill into the next.
        const uint32_t rgb = static_cast<uint32_t>(255.0f * colour.r) << 16 |
                             static_cast<uint32_t>(255.0f * colour.g) << 8 | static_cast<uint32_t>(255.0f * colour.b);
        for (const SurfaceSample& sample : m_samples)
        {
            // Weights summed over several triangles may pass 1: held at full alpha.
            const float alpha = std::min(255.0f, 255.0f * colour.a * sample.m_weight);
            const uint32_t word = static_cast<uint32_t>(alpha) << 24 | rgb;
            stream.AddNativeColor(sample.m_position + push, size, ovNativeColour(word), word);
        }
    }
    ovResetDepthWrite();
}

void ovSurfaceGlowMaterial::CloneData(spSceneNode* destination) const
{
    spSceneNode::CloneData(destination);
    // The cast is unchecked: the destination has to be a glow, such as MakeSurfaceGlow() returns.
    auto* target = static_cast<ovSurfaceGlowMaterial*>(destination);
    target->m_materialIdentifier = m_materialIdentifier;
    for (int i = 0; i < 3; ++i)
        target->m_ramp[i] = m_ramp[i];
    target->m_baseRadius = m_baseRadius;
    target->m_exteriorRadius = m_exteriorRadius;
    // The target owns its block through reset(), so it needs a clone; sharing the pointer would
    // free it twice.
    target->m_stateBlock.reset(m_stateBlock != nullptr ? m_stateBlock->Clone() : nullptr);
    target->m_glowSpeed = m_glowSpeed;
    target->m_thickness = m_thickness;
    target->m_thicknessInParticles = m_thicknessInParticles;
    target->m_pushForward = m_pushForward;
    // The scaled radii are drawn at the original's scale.
    target->m_surfaceScale = m_surfaceScale;
    target->m_samples = m_samples;
    // Any index the target had described its former samples.
    target->DropIndex();
}

// Does nothing for a node that is not a mesh surface. Null parameters mean the defaults; others
// must really be of this material's parameter type, since the cast does not check. The glow
// becomes the surface's first child.
void ovSurfaceGlowMaterial::ApplyToNode(spSceneNode& node, const ovMaterialParameters* parameters,
                                        const ovMeshElementSelection* selection)
{
    spMeshSurface* surface = ovSceneNodeUtil::CastToMeshSurface(node);
    if (surface == nullptr)
        return;
    const ovSurfaceGlowMaterialParameters defaults;
    const ovSurfaceGlowMaterialParameters& used =
        parameters != nullptr ? static_cast<const ovSurfaceGlowMaterialParameters&>(*parameters) : defaults;
    auto* glow = new ovSurfaceGlowMaterial(*surface, used, selection);
    glow->SetParent(surface, spSceneNode::c_first);
}

namespace
{

// Returns a glow without samples, which CloneData() is expected to fill.
spSceneNode* MakeSurfaceGlow()
{
    return new ovSurfaceGlowMaterial;
}

// Cloning finds a node's class by name.
const spSceneNodeClassRegistration s_registration("\"SurfaceGlow\"", ovSurfaceGlowMaterial::GetStaticTypeInformation(),
                                                  &MakeSurfaceGlow);

} // namespace
