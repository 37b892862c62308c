#pragma once
// The quad-tree face database of version-109 collision scene files: the level's parallelograms and
// triangles under a quad tree over the ground plane whose leaves list the faces they overlap. Queries
// walk down to the leaves the swept volume's rectangle reaches and run the single-face kernels on
// their faces. Each moving model keeps a traversal cache: a node near the leaves it reached last
// time, from which its next query starts while the sweep stays inside that node.

#include "physics/PL_CollisionSceneDatabase.h"
#include "physics/PL_CollisionTest.h"

struct plCollisionFaceQT
{
    static constexpr unsigned int c_triangle = 0x01000000u;
    static constexpr unsigned int c_parallelogram = 0x08000000u;

    // Parallelogram (bit 27) and triangle (bit 24) share the layout: corner, two edges or vertices,
    // then the plane. A face with neither bit takes part in no test.
    union
    {
        plCollisionStruct::ParallelQuad m_quad;
        plCollisionStruct::Triangle m_triangle;
    };
    unsigned int m_flags;
};

struct QuadTreeNode
{
    QuadTreeNode();
    ~QuadTreeNode();
    QuadTreeNode(const QuadTreeNode&) = delete;
    QuadTreeNode& operator=(const QuadTreeNode&) = delete;

    bool IsLeaf() const
    {
        return m_children[0] == nullptr && m_children[1] == nullptr && m_children[2] == nullptr &&
               m_children[3] == nullptr;
    }

    QuadTreeNode* m_parent;
    QuadTreeNode* m_children[4];
    int m_faceCount;
    int* m_faces;     // indices into the face array; owned
    float m_range[2]; // minimum, maximum: kept for the file, not read by the queries
    mlVector2D m_centre;
    mlVector2D m_halfSize;
    bool m_visited; // set on leaves whose faces a query tested, cleared on inner nodes it passed
};

class plCollisionSceneFaceDataQT : public plCollisionSceneFaces
{
public:
    // A model's starting point for its next query.
    class TraversalCache : public plCollisionSceneCache
    {
    public:
        static constexpr int c_emptyDepth = 65535;

        QuadTreeNode* m_node = nullptr; // null: start at the root
        int m_depth = c_emptyDepth;
    };

    // Trees deeper than this are refused when read: the queries recurse once per level.
    static constexpr int c_maxDepth = 64;

    // Empty; the face thickness becomes 0.
    explicit plCollisionSceneFaceDataQT(plCollisionMaterial* material);
    ~plCollisionSceneFaceDataQT() override;

    // The earliest face the segment crosses, from either side, before the result's time.
    void TestRay(plSceneIntersectionResult& result, const mlVector3D& start, const mlVector3D& end) override;
    // A sphere of the radius swept from start to end against the faces' fronts, without a cache.
    void TestCylinder(plSceneIntersectionResult& result, const mlVector3D& start, const mlVector3D& end,
                      float radius) override;
    // Spheres and boxes swept from their previous to their current place, starting from the model's
    // cache (this database's TraversalCache, or null); other kinds are not tested.
    void GetFirstCollision(plSceneIntersectionResult& result, const plCollisionModelPath& path,
                           plCollisionSceneCache* cache) override;
    // A new empty traversal cache.
    plCollisionSceneCache* GetCache(const plCollisionModel* model) override;
    bool HasCacheData() const override { return true; }

    // The sphere's sweep over delta; nothing for an empty database or a zero sweep.
    void TestSweptSphere(plSceneIntersectionResult& result, const mlVector3D& start, float radius,
                         const mlVector3D& delta, TraversalCache* cache);
    // The box's sweep (centre, half extents, axes) over delta; parallelograms never stop a box.
    void TestSweptOrientedBox(plSceneIntersectionResult& result, const mlVector3D& start,
                              const mlVector3D& halfExtents, const plCollisionStruct::Basis& basis,
                              const mlVector3D& delta, TraversalCache* cache);

    // Reading: false, with the database left empty, for a bad stream, negative counts, node or face
    // indices outside their arrays, child links that do not form a tree, or a tree deeper than
    // c_maxDepth.
    bool Serialise(hrSerialiser& serialiser) override;
    // −1: not measured.
    int GetMemorySize() const override { return -1; }
    int GetFileVersion() const override;

    // Takes copies of the faces and of the nodes given by parent, children (−1 for none) and face
    // lists. False, with the database left empty, under the rules of Serialise.
    struct NodeDescription
    {
        int m_parent;
        int m_children[4];
        mlVector2D m_centre;
        mlVector2D m_halfSize;
        const int* m_faces;
        int m_faceCount;
    };
    bool Build(const plCollisionFaceQT* faces, int faceCount, const NodeDescription* nodes, int nodeCount);
    void Free();

    int GetFaceCount() const { return m_faceCount; }
    int GetNodeCount() const { return m_nodeCount; }
    const QuadTreeNode* GetNodes() const { return m_nodes; }
    const plCollisionFaceQT* GetFaces() const { return m_faces; }

private:
    struct Sweep;

    bool Validate() const;
    void RayRecursive(plSceneIntersectionResult& result, QuadTreeNode* node, const mlVector3D& start,
                      const mlVector3D& delta);
    void SweepRecursive(plSceneIntersectionResult& result, QuadTreeNode* node, QuadTreeNode* parent,
                        int depth, const Sweep& sweep);
    void RecordContact(plSceneIntersectionResult& result, const plCollisionFaceQT& face, float t,
                       const mlVector3D& position, const mlVector3D& delta) const;

    int m_nodeCount;
    QuadTreeNode* m_nodes;
    int m_faceCount;
    plCollisionFaceQT* m_faces;
};
