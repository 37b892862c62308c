#pragma once
// The level's world geometry as a binary space partition: nodes with splitter planes, and polygons
// kept as short triangle strips (leaves) linked into chains of coplanar pieces. This part holds the
// tree's arrays and its segment query, which the collision library asks through
// spxGBSPCollisionWorld; culling, drawing and the scene-file form come with the scene graph.
//
// Tree indices: i > 0 names node i − 1, i < 0 names leaf −i − 1, 0 names nothing.

#include "support/ML_Vector.h"

#include <cstdint>

struct spPrimitiveVertex
{
    float x, y, z;
    uint32_t colour; // a << 24 | r << 16 | g << 8 | b
    float s, t;
};

struct spxGBSPSphere
{
    mlVector3D m_centre;
    float m_radius; // negative: empty
};

struct spxGBSPLeaf
{
    static constexpr int c_maxVertices = 7;

    spPrimitiveVertex m_vertices[c_maxVertices]; // a triangle strip
    int m_vertexCount;                           // fewer than 3: nothing to draw or hit
    int m_chain;                                 // tree index of the next coplanar leaf, 0 at the end
    int m_elementIndex;                          // −1 for none
    spxGBSPSphere m_boundingVolume;
};

struct spxGBSPNode
{
    mlVector4D m_plane; // a·x + b·y + c·z − d > 0 is the inside
    int m_inside;
    int m_outside;
    spxGBSPSphere m_boundingVolume;
    spxGBSPLeaf m_polygons; // the first strip of the polygons lying in the splitter plane
};

// Where a segment touched the world.
struct spxGBSPIntersection
{
    mlVector3D m_triangle[3];
    mlVector3D m_point;
    mlVector3D m_normal;
    int m_leafIndex; // tree index of the leaf hit; 0 for a node's own polygons
    bool m_isHit;
};

class spxGBSPTree
{
public:
    // No nodes, no leaves, root 0.
    spxGBSPTree();
    ~spxGBSPTree();
    spxGBSPTree(const spxGBSPTree&) = delete;
    spxGBSPTree& operator=(const spxGBSPTree&) = delete;

    // Takes copies of the arrays and the root index; the old arrays are freed.
    void Build(const spxGBSPNode* nodes, int nodeCount, const spxGBSPLeaf* leaves, int leafCount,
               int rootIndex);

    int GetRootIndex() const { return m_rootIndex; }
    // The node or leaf of a tree index; null when it names none.
    const spxGBSPNode* GetNode(int index) const;
    const spxGBSPLeaf* GetConstLeaf(int index) const;

    // The first contact of the segment with the world, every plane and edge widened by tol; a miss
    // has m_isHit false and everything else zero. Near side, then the splitter's own polygons, then
    // the far side: the first found is returned, not the nearest.
    spxGBSPIntersection FindIntersection(const mlVector3D& start, const mlVector3D& end, float tol) const;
    // The query below one node, and against one leaf's plane and chain.
    spxGBSPIntersection FindIntersection(const spxGBSPNode& node, const mlVector3D& start,
                                         const mlVector3D& end, float tol) const;
    spxGBSPIntersection FindIntersection(const spxGBSPLeaf& leaf, const mlVector3D& start,
                                         const mlVector3D& end, float tol) const;
    // Whether a point on the chain's plane (normal N) lies inside one of the chain's strips.
    spxGBSPIntersection FindIntersectionWithIntersectionPoint(const spxGBSPLeaf& leaf,
                                                              const mlVector3D& point,
                                                              const mlVector3D& normal, float tol) const;

private:
    spxGBSPIntersection SearchChild(int index, const mlVector3D& start, const mlVector3D& end, float tol,
                                    int depth) const;
    spxGBSPIntersection SearchNode(const spxGBSPNode& node, const mlVector3D& start, const mlVector3D& end,
                                   float tol, int depth) const;
    // The tree index of a leaf of the leaf array; 0 for anything else.
    int FindIDFor(const spxGBSPLeaf* leaf) const;

    spxGBSPNode* m_nodes;
    int m_nodeCount;
    spxGBSPLeaf* m_leaves;
    int m_leafCount;
    int m_rootIndex;
};
