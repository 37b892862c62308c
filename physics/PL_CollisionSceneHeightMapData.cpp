/*
 * Answers ground-height, ray and model queries against sloped areas seen from above. An area maps
 * x and y to u and v to decide whether a point is inside, and refers by index to a surface for its
 * height and to a normal. Contents arrive through Serialise, Build or TakeContents, which replace
 * areas, surfaces, normals and grid together and take a new generation number. Queries read the
 * grid's runs and test the areas named there. Model queries go through TestPoint to
 * GetHeightAboveGround, where a cached hint lets a point try its previous area first.
 */
#include "physics/PL_CollisionSceneHeightMapData.h"

#include "files/HR_Serialiser.h"
#include "physics/PL_CollisionModel.h"
#include "physics/PL_CollisionModelCylinder.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_SerialiseArray.h"

#include <cstring>

// One counter serves all height-map data, so a hint made by one object does not match another
// until the numbers repeat. It starts at 1 because 0 is the generation of a newly constructed,
// empty object.
int plCollisionSceneHeightMapData::s_nextGeneration = 1;

namespace
{

// Hints carry the area index + 1 in their low 16 bits (runs cannot name more areas) and the data's
// generation above it, kept below bit 31 so that a hint fits the game's int.
constexpr int c_hintIndexBits = 16;
// With this generation and an index field of 0xFFFF, the largest hint is 0x7FFFFFFF.
constexpr int c_maxGeneration = 0x7FFF;

} // namespace

// In u and v, corner a is (0, 0), b is (0, 1) and c is (1, 0). A triangle needs u + v <= 1 and a
// parallelogram v <= 1, so (0.75, 0.75) is inside the second but not the first. The height of p
// plays no part. A surface type sharing a bit with s_geometryIgnoreMask puts every point outside,
// which hides the area from ray and height queries alike.
bool plHeightMapArea::IsPointInArea(const mlVector3D& p) const
{
    const float u = m_uvMatrix[0] * p.x + m_uvMatrix[1] * p.y + m_uvOffset[0];
    const float v = m_uvMatrix[2] * p.x + m_uvMatrix[3] * p.y + m_uvOffset[1];
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f))
    {
        return false;
    }
    const bool inside = (m_surfaceType & plSurfaceType_Parallelogram) != 0 ? v <= 1.0f : u + v <= 1.0f;
    return inside && (m_surfaceType & plCollisionScene::s_geometryIgnoreMask) == 0;
}

// Recovers the corners by inverting the mapping that SetCorners stored, then takes each z from the
// area's surface. The array passed must be the one m_surfaceIndex refers into. For a parallelogram
// the fourth corner is not returned; in x and y it is b + c − a.
void plHeightMapArea::GetVertices(mlVector3D& a, mlVector3D& b, mlVector3D& c,
                                  const plHeightMapSurface* surfaces) const
{
    const float ux = m_uvMatrix[0];
    const float uy = m_uvMatrix[1];
    const float vx = m_uvMatrix[2];
    const float vy = m_uvMatrix[3];
    const float determinant = ux * vy - uy * vx;
    // A matrix without an inverse has no corners to recover, so all three come back as zero.
    if (determinant == 0.0f || !mlInternal::IsFinite(determinant))
    {
        a = b = c = mlVector3DZero;
        return;
    }
    // (x, y) = M⁻¹ ((u, v) − (cu, cv))
    auto corner = [&](float u, float v)
    {
        const float du = u - m_uvOffset[0];
        const float dv = v - m_uvOffset[1];
        const float x = (vy * du - uy * dv) / determinant;
        const float y = (ux * dv - vx * du) / determinant;
        return mlVector3D(x, y, surfaces[m_surfaceIndex].GetHeight(x, y));
    };
    a = corner(0.0f, 0.0f);
    b = corner(0.0f, 1.0f);
    c = corner(1.0f, 0.0f);
}

// Works in x and y alone: corner heights are ignored, as the height comes from the surface at
// surfaceIndex. Returns false, with no field changed, when the corners lie on one line seen from
// above.
bool plHeightMapArea::SetCorners(const mlVector3D& a, const mlVector3D& b, const mlVector3D& c,
                                 bool parallelogram, unsigned int surfaceType, unsigned short surfaceIndex,
                                 unsigned short normalIndex)
{
    // u runs along c − a and v along b − a: invert the 2 × 2 matrix of those two edges.
    const float ex = c.x - a.x;
    const float ey = c.y - a.y;
    const float fx = b.x - a.x;
    const float fy = b.y - a.y;
    const float determinant = ex * fy - fx * ey;
    if (determinant == 0.0f || !mlInternal::IsFinite(determinant))
    {
        return false;
    }
    // For a = (0, 0), b = (0, 2) and c = (4, 0) the determinant is 8, giving u = x / 4 and v = y /
    // 2, so c maps to (1, 0) and b to (0, 1).
    m_uvMatrix[0] = fy / determinant;
    m_uvMatrix[1] = -fx / determinant;
    m_uvMatrix[2] = -ey / determinant;
    m_uvMatrix[3] = ex / determinant;
    // Shifts the mapping so that corner a lands on (0, 0).
    m_uvOffset[0] = -(m_uvMatrix[0] * a.x + m_uvMatrix[1] * a.y);
    m_uvOffset[1] = -(m_uvMatrix[2] * a.x + m_uvMatrix[3] * a.y);
    // The parallelogram argument overrules that bit in surfaceType, since IsPointInArea chooses
    // the shape by it.
    m_surfaceType = parallelogram ? (surfaceType | plSurfaceType_Parallelogram)
                                  : (surfaceType & ~plSurfaceType_Parallelogram);
    m_surfaceIndex = surfaceIndex;
    m_normalIndex = normalIndex;
    return true;
}

plHeightMapCache::plHeightMapCache(int count) : m_hintCount(count > 0 ? count : 0), m_hints(nullptr)
{
    // The trailing () zeroes the slots; 0 means no hint, so the first query in a slot searches the
    // grid.
    m_hints = new long[m_hintCount > 0 ? m_hintCount : 1]();
}

plHeightMapCache::~plHeightMapCache()
{
    delete[] m_hints;
}

plCollisionSceneHeightMapData::plCollisionSceneHeightMapData(plCollisionMaterial* material)
    : plCollisionSceneDatabase(material), m_defaultHeight(c_defaultHeight), m_snapUp(0.0f), m_areaCount(0),
      m_areas(nullptr), m_surfaceCount(0), m_surfaces(nullptr), m_normalCount(0), m_normals(nullptr),
      m_generation(0)
{
}

plCollisionSceneHeightMapData::~plCollisionSceneHeightMapData()
{
    Free();
}

// Can be called repeatedly. Default height, snap-up value and generation stay as they were. Old
// hints still fail afterwards, because AreaOfHint accepts no index when the area count is 0.
void plCollisionSceneHeightMapData::Free()
{
    m_areaStorage.Deallocate();
    m_areas = nullptr;
    m_areaCount = 0;
    delete[] m_surfaces;
    m_surfaces = nullptr;
    m_surfaceCount = 0;
    delete[] m_normals;
    m_normals = nullptr;
    m_normalCount = 0;
    m_grid.Free();
}

int plCollisionSceneHeightMapData::NextGeneration()
{
    const int generation = s_nextGeneration;
    s_nextGeneration = generation == c_maxGeneration ? 1 : generation + 1;
    return generation;
}

// Generation 3 and area 4 give 3 × 65536 + 5 = 196613.
long plCollisionSceneHeightMapData::HintOf(int areaIndex) const
{
    return (static_cast<long>(m_generation) << c_hintIndexBits) | static_cast<long>(areaIndex + 1);
}

// Reverses HintOf: 196613 splits into generation 3 and 5 − 1 = area 4. Returns null for a hint
// from other contents, which sends the caller to the grid.
const plHeightMapArea* plCollisionSceneHeightMapData::AreaOfHint(long hint) const
{
    if ((hint >> c_hintIndexBits) != m_generation)
    {
        return nullptr;
    }
    const long index = (hint & ((1L << c_hintIndexBits) - 1)) - 1;
    return index >= 0 && index < m_areaCount ? &m_areas[index] : nullptr;
}

// Tries the hinted area, then the run of the cell under p. m_snapUp is the negated snap-up
// distance: with a distance of 0.5, a point less than 0.5 below an area still stands on it and
// gets a negative height. False means that no area fitted; result is filled in even then, measured
// from the default height with type plSurfaceType_NoGround.
bool plCollisionSceneHeightMapData::GetHeightAboveGround(plHeightMapResult& result, const mlVector3D& p,
                                                         long hint)
{
    if (hint != 0)
    {
        const plHeightMapArea* area = AreaOfHint(hint);
        if (area != nullptr && area->IsPointInArea(p))
        {
            const float height = p.z - HeightOf(*area, p.x, p.y);
            // A fitting hint is final: the other areas of the cell are not compared, and the same
            // hint is handed back.
            if (height > m_snapUp)
            {
                result.m_normal = m_normals[area->m_normalIndex];
                result.m_surfaceType = area->m_surfaceType;
                result.m_height = height;
                result.m_area = hint;
                return true;
            }
        }
    }
    result.m_normal = mlVector3D(0.0f, 0.0f, 1.0f);
    result.m_surfaceType = plSurfaceType_NoGround;
    result.m_height = p.z - m_defaultHeight;
    result.m_area = 0;
    const unsigned short* run = m_grid.GetRunAt(p);
    // Starting from the default height keeps out areas whose ground lies below it.
    float best = m_defaultHeight;
    bool found = false;
    for (; *run != 0; ++run)
    {
        const plHeightMapArea& area = m_areas[*run - 1];
        if (!area.IsPointInArea(p))
        {
            continue;
        }
        const float ground = HeightOf(area, p.x, p.y);
        // Skips ground too far above p or lower than the best so far. With p.z 10, a snap-up
        // distance of 0.5, a default height below 8 and overridable grounds at 8, 12 and 9.5, it
        // takes 8, skips 12 because −2 < −0.5, then takes 9.5 for a height of 0.5.
        if (!(p.z - ground >= m_snapUp && best <= ground))
        {
            continue;
        }
        found = true;
        if ((area.m_surfaceType & plSurfaceType_NeverHint) == 0)
        {
            result.m_area = HintOf(*run - 1);
        }
        result.m_normal = m_normals[area.m_normalIndex];
        result.m_surfaceType = area.m_surfaceType;
        result.m_height = p.z - ground;
        // The first fitting area without this flag ends the search, so order within the run
        // matters. An overridable one gives way to a later fitting area at the same height or
        // higher.
        if ((area.m_surfaceType & plSurfaceType_Overridable) == 0)
        {
            return true;
        }
        best = ground;
    }
    return found;
}

// An area filed in several crossed cells can be tested more than once, with the same f each time.
void plCollisionSceneHeightMapData::TestRay(plSceneIntersectionResult& result, const mlVector3D& start,
                                            const mlVector3D& end)
{
    if (m_areaCount == 0)
    {
        return;
    }
    m_grid.VisitSegmentCells(start, end, [&](int x, int y) { CheckPatch(result, x, y, start, end); });
}

// Finds where the segment passes down through an area, by comparing the heights of its two ends
// over the area's surface. A segment that starts below the surface or climbs away from it does not
// hit.
void plCollisionSceneHeightMapData::CheckPatch(plSceneIntersectionResult& result, int x, int y,
                                               const mlVector3D& start, const mlVector3D& end)
{
    for (const unsigned short* run = m_grid.GetRun(m_grid.GetIndexListPosition(x, y)); *run != 0; ++run)
    {
        const plHeightMapArea& area = m_areas[*run - 1];
        // The heights are taken on the surface even where an end lies outside the area; whether
        // the crossing itself is inside is tested last.
        const float hEnd = end.z - HeightOf(area, end.x, end.y);
        if (!(hEnd <= 0.0f))
        {
            continue;
        }
        const float hStart = start.z - HeightOf(area, start.x, start.y);
        // The segment must drop at least 0.001 relative to the surface, which also keeps the
        // divisor below away from 0.
        if (!(hEnd - hStart <= -0.001f))
        {
            continue;
        }
        // With hStart 3 and hEnd −1, f is 3 / 4 = 0.75. A start below the surface makes f
        // negative.
        const float f = hStart / (hStart - hEnd);
        if (f < 0.0f)
        {
            continue;
        }
        const mlVector3D q = start + (end - start) * f;
        // The result's m_time is the upper limit for a hit, so the caller must set it before the
        // query.
        if (!(area.IsPointInArea(q) && f <= result.m_time && f <= 1.0f))
        {
            continue;
        }
        result.SetCollision(f, -hEnd, m_normals[area.m_normalIndex], q, static_cast<int>(area.m_surfaceType),
                            m_material);
    }
}

// The lift is how far the model reaches below the point: the radius for a centre, 0 for a corner.
// A centre 0.4 above ground with radius 1 gives depth 0.6. The return value of the height query is
// not needed, because without an area the default height acts as the floor.
void plCollisionSceneHeightMapData::TestPoint(plSceneIntersectionResult& result, const mlVector3D& point,
                                              float lift, plHeightMapCache* cache, int slot)
{
    // A slot past the end of the cache is looked up without a hint.
    const bool cached = cache != nullptr && slot >= 0 && slot < cache->m_hintCount;
    plHeightMapResult ground;
    GetHeightAboveGround(ground, point, cached ? cache->m_hints[slot] : 0);
    if (cached)
    {
        // Stores 0 too, so a hint that no longer fits is not tried again.
        cache->m_hints[slot] = ground.m_area;
    }
    const float depth = lift - ground.m_height;
    // Results are replaced by deeper points alone, so after all points of a model the deepest one
    // remains.
    if (depth > result.m_depth)
    {
        result.m_depth = depth;
        result.m_pushOut = ground.m_normal * depth;
        result.m_normal = ground.m_normal;
        result.m_position = point - mlVector3D(0.0f, 0.0f, ground.m_height);
        result.m_surfaceType = static_cast<int>(ground.m_surfaceType);
        result.m_material = m_material;
    }
}

void plCollisionSceneHeightMapData::GetIntersection(plSceneIntersectionResult& result,
                                                    const plCollisionModel& model,
                                                    plCollisionSceneCache* cache)
{
    // The scene hands each database the cache it made.
    plHeightMapCache* hints = static_cast<plHeightMapCache*>(cache);
    switch (model.GetType())
    {
    case plCollisionModel::plCollisionModelType_Cylinder:
    {
        // The lowest point is the one farthest down.
        const mlVector3D lowest =
            static_cast<const plCollisionModelCylinder&>(model).GetLowestPoint(mlVector3D(0.0f, 0.0f, -1.0f));
        TestPoint(result, lowest, 0.0f, hints, 0);
        break;
    }
    case plCollisionModel::plCollisionModelType_Box:
        if (model.GetPointCount() < 8)
        {
            break;
        }
        // Points k and 7 − k must be opposite corners. Taking the lower of each pair tests four
        // points instead of eight. Slot k may change corners as the box turns; the hint is checked
        // against the new point anyway.
        for (int k = 0; k < 4; ++k)
        {
            // Of a corner and its opposite, the lower; the opposite on a tie.
            const mlVector3D& corner = model.GetPoint(k);
            const mlVector3D& opposite = model.GetPoint(7 - k);
            TestPoint(result, corner.z < opposite.z ? corner : opposite, 0.0f, hints, k);
        }
        break;
    case plCollisionModel::plCollisionModelType_Polytope:
        for (int i = 0; i < model.GetPointCount(); ++i)
        {
            TestPoint(result, model.GetPoint(i), 0.0f, hints, i);
        }
        break;
    default:
        // The centre with the radius as lift stands for a sphere's lowest point.
        TestPoint(result, model.GetCenter(), model.GetRadius(), hints, 0);
        break;
    }
}

// Sizes the cache to the slots GetIntersection uses: one per corner pair for a box, one per point
// for a polytope, one for a sphere or cylinder. A null model gets no slots, so its lookups go
// unhinted. The caller owns the returned cache.
plCollisionSceneCache* plCollisionSceneHeightMapData::GetCache(const plCollisionModel* model)
{
    int count = 0;
    if (model != nullptr)
    {
        // Kind 4 has no model class yet; its caches are sized as a box's.
        switch (static_cast<int>(model->GetType()))
        {
        case plCollisionModel::plCollisionModelType_Box:
        case 4:
            count = 4;
            break;
        case plCollisionModel::plCollisionModelType_Polytope:
            count = model->GetPointCount();
            break;
        case plCollisionModel::plCollisionModelType_Sphere:
        case plCollisionModel::plCollisionModelType_Cylinder:
            count = 1;
            break;
        default:
            break;
        }
    }
    return new plHeightMapCache(count);
}

// Queries index surfaces, normals and areas without range checks, so loaded contents must pass
// here first.
bool plCollisionSceneHeightMapData::AreIndicesValid() const
{
    for (int i = 0; i < m_areaCount; ++i)
    {
        if (m_areas[i].m_surfaceIndex >= m_surfaceCount || m_areas[i].m_normalIndex >= m_normalCount)
        {
            return false;
        }
    }
    return m_grid.IsValid(m_areaCount);
}

// The same calls read and write, so their order is the stream format and a change affects both
// directions. A failed read leaves the object empty, with the default height and snap-up value
// reset.
bool plCollisionSceneHeightMapData::Serialise(hrSerialiser& s)
{
    const bool reading = s.Input();
    if (reading)
    {
        Free();
    }
    // The stream holds the distance, which has the opposite sign to m_snapUp.
    float snapUpDistance = -m_snapUp;
    s.TextFormatting("No. Areas: ");
    s.Serialise(m_areaCount);
    s.TextNewLine();
    s.TextFormatting("No. Surfaces: ");
    s.Serialise(m_surfaceCount);
    s.TextNewLine();
    s.TextFormatting("No. Normals: ");
    s.Serialise(m_normalCount);
    s.TextNewLine();
    s.TextFormatting("Default height: ");
    s.Serialise(m_defaultHeight);
    s.TextNewLine();
    s.TextFormatting("Snap up distance: ");
    s.Serialise(snapUpDistance);
    s.TextNewLine();
    s.TextNewLine();
    const int areaCount = m_areaCount;
    const int surfaceCount = m_surfaceCount;
    const int normalCount = m_normalCount;
    bool good = s.Good();
    if (reading)
    {
        // The member counts go back to 0 until the arrays are in place; the locals carry the
        // values read.
        m_snapUp = -snapUpDistance;
        m_areaCount = 0;
        m_surfaceCount = 0;
        m_normalCount = 0;
        good = good && areaCount >= 0 && surfaceCount >= 0 && normalCount >= 0;
    }

    good = good && m_grid.Serialise(s);
    // ux uy cu / vx vy cv / surfaceType surfaceIndex normalIndex
    s.TextFormatting("Areas: \n\n");
    // Reading fills a temporary array that is copied into m_areaStorage further down; writing uses
    // m_areas directly.
    plHeightMapArea* areas = reading ? nullptr : m_areas;
    good = good && plSerialiseArray(s, areas, areaCount,
                                    [&](plHeightMapArea& area, int)
                                    {
                                        s.Serialise(area.m_uvMatrix[0]);
                                        s.Serialise(area.m_uvMatrix[1]);
                                        s.Serialise(area.m_uvOffset[0]);
                                        s.TextNewLine();
                                        s.Serialise(area.m_uvMatrix[2]);
                                        s.Serialise(area.m_uvMatrix[3]);
                                        s.Serialise(area.m_uvOffset[1]);
                                        s.TextNewLine();
                                        s.Serialise(area.m_surfaceType);
                                        s.Serialise(area.m_surfaceIndex);
                                        s.Serialise(area.m_normalIndex);
                                        s.TextNewLine();
                                        s.TextNewLine();
                                    });
    s.TextFormatting("Surfaces: \n\n");
    good = good && plSerialiseArray(s, m_surfaces, surfaceCount,
                                    [&](plHeightMapSurface& surface, int)
                                    {
                                        s.Serialise(surface.m_slopeX);
                                        s.Serialise(surface.m_slopeY);
                                        s.Serialise(surface.m_offset);
                                        s.TextNewLine();
                                    });
    s.TextNewLine();
    s.TextFormatting("Normals: \n\n");
    good = good && plSerialiseArray(s, m_normals, normalCount,
                                    [&](mlVector3D& normal, int)
                                    {
                                        s.Serialise(normal.x);
                                        s.Serialise(normal.y);
                                        s.Serialise(normal.z);
                                        s.TextNewLine();
                                    });
    s.TextNewLine();
    // Writing must leave here, because areas is then m_areas itself and the delete[] below must
    // not touch it.
    if (!reading)
    {
        return s.Good();
    }

    if (good && s.Good())
    {
        m_areas = static_cast<plHeightMapArea*>(m_areaStorage.Allocate(
            static_cast<uint32_t>(sizeof(plHeightMapArea)) * (areaCount > 0 ? areaCount : 1), 32));
        // With no areas the source may be null, which memcpy does not allow even for zero bytes.
        if (areaCount > 0)
        {
            std::memcpy(static_cast<void*>(m_areas), areas, sizeof(plHeightMapArea) * areaCount);
        }
        m_areaCount = areaCount;
        m_surfaceCount = surfaceCount;
        m_normalCount = normalCount;
    }
    delete[] areas;
    // Comes after the counts are set, because AreIndicesValid reads them; the && keeps it from
    // running on a partial load.
    if (!(good && s.Good() && AreIndicesValid()))
    {
        Free();
        m_defaultHeight = c_defaultHeight;
        m_snapUp = 0.0f;
        return false;
    }
    m_generation = NextGeneration();
    return true;
}

// Copies the three arrays but takes over the grid, which is left empty on success. Because Free
// runs first, the arrays passed must not be this object's own. Returns false, with this object
// empty and the caller's grid untouched, on a negative count, an invalid grid or an index out of
// range.
bool plCollisionSceneHeightMapData::Build(const plHeightMapArea* areas, int areaCount,
                                          const plHeightMapSurface* surfaces, int surfaceCount,
                                          const mlVector3D* normals, int normalCount,
                                          plCollisionSceneGrid& grid, float defaultHeight,
                                          float snapUpDistance)
{
    Free();
    if (areaCount < 0 || surfaceCount < 0 || normalCount < 0 || !grid.IsValid(areaCount))
    {
        return false;
    }
    for (int i = 0; i < areaCount; ++i)
    {
        if (areas[i].m_surfaceIndex >= surfaceCount || areas[i].m_normalIndex >= normalCount)
        {
            return false;
        }
    }
    m_areas = static_cast<plHeightMapArea*>(m_areaStorage.Allocate(
        static_cast<uint32_t>(sizeof(plHeightMapArea)) * (areaCount > 0 ? areaCount : 1), 32));
    if (areaCount > 0)
    {
        std::memcpy(static_cast<void*>(m_areas), areas, sizeof(plHeightMapArea) * areaCount);
    }
    m_surfaces = new plHeightMapSurface[surfaceCount > 0 ? surfaceCount : 1];
    for (int i = 0; i < surfaceCount; ++i)
    {
        m_surfaces[i] = surfaces[i];
    }
    m_normals = new mlVector3D[normalCount > 0 ? normalCount : 1];
    for (int i = 0; i < normalCount; ++i)
    {
        m_normals[i] = normals[i];
    }
    m_areaCount = areaCount;
    m_surfaceCount = surfaceCount;
    m_normalCount = normalCount;
    m_grid.TakeFrom(grid);
    m_defaultHeight = defaultHeight;
    m_snapUp = -snapUpDistance;
    m_generation = NextGeneration();
    return true;
}

// Surfaces and normals change hands by pointer, while areas are copied because their memory
// belongs to the other's m_areaStorage. The material is not taken over.
void plCollisionSceneHeightMapData::TakeContents(plCollisionSceneHeightMapData& other)
{
    if (&other == this)
    {
        return;
    }
    Free();
    m_defaultHeight = other.m_defaultHeight;
    m_snapUp = other.m_snapUp;
    m_grid.TakeFrom(other.m_grid);
    const int areaCount = other.m_areaCount;
    m_areas = static_cast<plHeightMapArea*>(m_areaStorage.Allocate(
        static_cast<uint32_t>(sizeof(plHeightMapArea)) * (areaCount > 0 ? areaCount : 1), 32));
    if (areaCount > 0)
    {
        std::memcpy(static_cast<void*>(m_areas), other.m_areas, sizeof(plHeightMapArea) * areaCount);
    }
    m_areaCount = areaCount;
    m_surfaceCount = other.m_surfaceCount;
    m_surfaces = other.m_surfaces;
    m_normalCount = other.m_normalCount;
    m_normals = other.m_normals;
    // Cleared before other.Free, which would otherwise delete the arrays now held here.
    other.m_surfaces = nullptr;
    other.m_normals = nullptr;
    other.Free();
    // A new number makes hints from this object's former contents fail.
    m_generation = NextGeneration();
}
