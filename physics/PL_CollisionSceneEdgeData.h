#pragma once
// The edge database: the world's convex edges filed in the two-level grid. It answers only the
// scene's overlap query: a model reaching over an edge is pushed back off it, along the edge's
// outward direction (spheres) or across the model's own edge (polytopes and boxes).

#include "physics/PL_CollisionSceneDatabase.h"
#include "physics/PL_CollisionSceneGrid.h"
#include "support/ML_Vector.h"

class hrSerialiser;

class plEdge
{
public:
    // Leaves the fields as they are.
    plEdge() {}

    // One edge against the model; true when it wrote a contact into the result (its time is kept).
    bool GetIntersection(plSceneIntersectionResult& result, const plCollisionModel& model) const;
    // Reads or writes one edge record.
    void Serialise(hrSerialiser& serialiser);

    mlVector3D m_start;
    mlVector3D m_end;
    mlVector3D m_normal; // outward: where a model touching the edge is pushed
    unsigned int m_surfaceType;

private:
    bool IntersectSphere(plSceneIntersectionResult& result, const plCollisionModel& model) const;
    bool IntersectPolytope(plSceneIntersectionResult& result, const plCollisionModel& model) const;
};

class plCollisionSceneEdgeData : public plCollisionSceneDatabase
{
public:
    // Positions and point values kept per query.
    static constexpr int c_maxVisited = 100;
    static constexpr int c_maxModelPoints = 100;

    // An empty grid and no edges.
    explicit plCollisionSceneEdgeData(plCollisionMaterial* material);
    ~plCollisionSceneEdgeData() override;

    bool HasIntersectionTest() const override { return true; }

    // Walks the cells under the model's bounding sphere; in each cell the first edge of its run that
    // touches the model writes its contact, and the last contact found stands. A run shared by
    // several cells is walked once per query. The cache is not used.
    void GetIntersection(plSceneIntersectionResult& result, const plCollisionModel& model,
                         plCollisionSceneCache* cache) override;

    // Reads or writes the edge block. Reading: false, with the database left empty, when the stream
    // went bad or the counts or runs are out of range.
    bool Serialise(hrSerialiser& serialiser);
    // Takes copies of the edges and the grid's arrays (the grid is left empty). False, with the
    // database left empty, when the grid is not valid for that many edges.
    bool Build(const plEdge* edges, int edgeCount, plCollisionSceneGrid& grid);
    // Frees this database's edges and grid and takes the other's; the other is left empty.
    void TakeContents(plCollisionSceneEdgeData& other);
    void Free();

    int GetEdgeCount() const { return m_edgeCount; }
    const plEdge* GetEdges() const { return m_edges; }
    const plCollisionSceneGrid& GetGrid() const { return m_grid; }

private:
    plCollisionSceneGrid m_grid; // runs hold edge index + 1
    int m_edgeCount;
    plEdge* m_edges;
};
