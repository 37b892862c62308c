#pragma once
// The walkable ground: flat sloped patches (triangles or parallelograms in x and y, each carrying a
// plane z = f(x, y) and a normal) filed in the two-level grid. It answers the scene's ground query,
// segments coming down onto the ground and models sunk into it. Per model it caches the area each
// low point stood on last time, so the next query usually tests one area instead of a whole cell.

#include "physics/PL_CollisionSceneDatabase.h"
#include "physics/PL_CollisionSceneGrid.h"
#include "support/KSW_Memory.h"
#include "support/ML_Vector.h"

class hrSerialiser;

// The height of a surface at (x, y) is m_slopeX·x + m_slopeY·y + m_offset.
struct plHeightMapSurface
{
    float m_slopeX;
    float m_slopeY;
    float m_offset;

    float GetHeight(float x, float y) const { return m_slopeX * x + m_slopeY * y + m_offset; }
};

// A patch: u = ux·x + uy·y + cu, v = vx·x + vy·y + cv; inside when 0 ≤ u ≤ 1, v ≥ 0 and u + v ≤ 1
// (triangle) or v ≤ 1 (parallelogram, bit 27 of the surface type).
struct plHeightMapArea
{
    // Inside on x and y, and not switched off by the scene's ignore mask.
    bool IsPointInArea(const mlVector3D& p) const;
    // The corners where (u, v) is (0, 0), (0, 1) and (1, 0), with heights from the area's surface; a
    // parallelogram's fourth corner is b + c − a. All at the origin for a map that cannot be inverted.
    void GetVertices(mlVector3D& a, mlVector3D& b, mlVector3D& c, const plHeightMapSurface* surfaces) const;
    // The map that puts (u, v) = (0, 0) at a, (0, 1) at b and (1, 0) at c (x and y only); false, with
    // the area unchanged, when the three corners lie on one line.
    bool SetCorners(const mlVector3D& a, const mlVector3D& b, const mlVector3D& c, bool parallelogram,
                    unsigned int surfaceType, unsigned short surfaceIndex, unsigned short normalIndex);

    float m_uvMatrix[4]; // ux, uy, vx, vy
    float m_uvOffset[2]; // cu, cv
    unsigned int m_surfaceType;
    unsigned short m_surfaceIndex;
    unsigned short m_normalIndex;
};

class plHeightMapCache : public plCollisionSceneCache
{
public:
    // count hints, all 0.
    explicit plHeightMapCache(int count);
    ~plHeightMapCache() override;
    plHeightMapCache(const plHeightMapCache&) = delete;
    plHeightMapCache& operator=(const plHeightMapCache&) = delete;

    int m_hintCount;
    long* m_hints; // per low point of the model
};

class plCollisionSceneHeightMapData : public plCollisionSceneDatabase
{
public:
    static constexpr float c_defaultHeight = -300.0f;

    // Empty: default height −300, no snap-up.
    explicit plCollisionSceneHeightMapData(plCollisionMaterial* material);
    ~plCollisionSceneHeightMapData() override;

    bool HasRayTest() const override { return true; }
    bool HasIntersectionTest() const override { return true; }
    bool HasHeightTest() const override { return true; }
    bool HasCacheData() const override { return true; }

    // The first final area of the point's cell that lies under it (or within the snap-up distance
    // above it), unless an overridable area taken before is higher; the hint is tried alone first.
    // False, with the no-ground defaults, when no area was found.
    bool GetHeightAboveGround(plHeightMapResult& result, const mlVector3D& position, long hint) override;
    // Segments coming down onto the ground; a contact not later than the result's replaces it.
    void TestRay(plSceneIntersectionResult& result, const mlVector3D& start, const mlVector3D& end) override;
    // One cell of TestRay.
    void CheckPatch(plSceneIntersectionResult& result, int x, int y, const mlVector3D& start,
                    const mlVector3D& end);
    // Ground queries at the model's low points (each with its own hint from the cache, which may be
    // null); a point's contact replaces the result's when it is deeper.
    void GetIntersection(plSceneIntersectionResult& result, const plCollisionModel& model,
                         plCollisionSceneCache* cache) override;
    // A plHeightMapCache with one hint per low point the overlap query asks.
    plCollisionSceneCache* GetCache(const plCollisionModel* model) override;

    // Reads or writes the height-map block; the snap-up distance is written as it was read. Reading:
    // false, with the database left empty, when the stream went bad or a count, run or index is out
    // of range.
    bool Serialise(hrSerialiser& serialiser);
    // Takes copies of the arrays and the grid's arrays (the grid is left empty). False, with the
    // database left empty, when the grid or an area's indices are not valid for the counts.
    bool Build(const plHeightMapArea* areas, int areaCount, const plHeightMapSurface* surfaces,
               int surfaceCount, const mlVector3D* normals, int normalCount, plCollisionSceneGrid& grid,
               float defaultHeight, float snapUpDistance);
    // Frees this database's data and takes the other's; the other is left empty. Hints handed out
    // before no longer name an area.
    void TakeContents(plCollisionSceneHeightMapData& other);
    void Free();

    float GetDefaultHeight() const { return m_defaultHeight; }
    float GetSnapUpDistance() const { return -m_snapUp; }
    int GetAreaCount() const { return m_areaCount; }
    const plHeightMapArea* GetAreas() const { return m_areas; }
    const plHeightMapSurface* GetSurfaces() const { return m_surfaces; }
    const mlVector3D* GetNormals() const { return m_normals; }
    int GetNormalCount() const { return m_normalCount; }
    const plCollisionSceneGrid& GetGrid() const { return m_grid; }

private:
    float HeightOf(const plHeightMapArea& area, float x, float y) const
    {
        return m_surfaces[area.m_surfaceIndex].GetHeight(x, y);
    }
    // The hint of an area: its index + 1 under the data's generation, so hints of earlier data fail.
    long HintOf(int areaIndex) const;
    const plHeightMapArea* AreaOfHint(long hint) const;
    bool AreIndicesValid() const;
    // One low point of the overlap query; slot is the hint's place in the cache (−1 for none).
    void TestPoint(plSceneIntersectionResult& result, const mlVector3D& point, float lift,
                   plHeightMapCache* cache, int slot);

    float m_defaultHeight;
    float m_snapUp;              // minus the snap-up distance
    plCollisionSceneGrid m_grid; // runs hold area index + 1
    kswMemoryAlignedBlock m_areaStorage;
    int m_areaCount;
    plHeightMapArea* m_areas;
    int m_surfaceCount;
    plHeightMapSurface* m_surfaces;
    int m_normalCount;
    mlVector3D* m_normals;
    int m_generation; // of the data, kept in the hints

    // A new generation for new data.
    static int NextGeneration();

    static int s_nextGeneration;
};
