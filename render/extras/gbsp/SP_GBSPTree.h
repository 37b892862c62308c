#pragma once
// The level's world geometry as a binary space partition: nodes with splitter planes, and polygons
// kept as short triangle strips (leaves) linked into chains of coplanar pieces. Each strip names an
// element (surface properties and an optional render behaviour). Every frame the tree collects the
// strips in view, farthest side first, and draws them through the render device. The level's scene
// file creates it ("GBSPTree"); glass panes edit its leaves; the collision library asks its segment
// query through spxGBSPCollisionWorld.
//
// Tree indices: i > 0 names node i − 1, i < 0 names leaf −i − 1, 0 names nothing.

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_BoundingVolume.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SurfaceProperties.h"

#include "support/ML_Matrix.h"
#include "support/ML_Vector.h"

#include <cstdint>

// Makes the scene-node factory read "GBSPTree" blocks into spxGBSPTree nodes: now when it runs, and
// at each of its later starts.
void spxRegisterGBSPTree();

class hrSerialiser;
class spCameraSpaceFrustum;
class spGeometrySet;
class spxGBSPCurrentState;
class spxGBSPPrimitiveStream;

class spxGBSPLeaf
{
public:
    static constexpr int c_maxVertices = 7;

    // No vertices, an empty bounding volume, no geometry.
    spxGBSPLeaf();
    // Copies share the compiled geometry.
    spxGBSPLeaf(const spxGBSPLeaf& other);
    spxGBSPLeaf& operator=(const spxGBSPLeaf& other);
    // Releases the geometry.
    ~spxGBSPLeaf();

    // Builds the device geometry set of the strip (nothing under 3 vertices or without a device).
    void CompileGeometry();
    // Drops this leaf's share of the geometry; the last share deletes it.
    void InvalidateGeometry();
    // No geometry, no vertices, chain 0, element −1.
    void EmptyLeaf();

    spPrimitiveVertex m_vertices[c_maxVertices]; // a triangle strip
    int32_t m_vertexCount;                       // fewer than 3: nothing to draw
    int32_t m_chain;                             // tree index of the next coplanar leaf, 0 at the end
    int32_t m_elementIndex;                      // −1 for none
    spBoundingVolume m_boundingVolume;
    spGeometrySet* m_geometry; // shared between copies, counted by its references
};

struct spxGBSPNode
{
    mlVector4D m_plane = mlVector4D(0.0f, 0.0f, 0.0f, 0.0f); // a·x + b·y + c·z − d > 0 is the inside
    int32_t m_inside = 0;
    int32_t m_outside = 0;
    spBoundingVolume m_boundingVolume; // of the whole subtree
    spxGBSPLeaf m_polygons;            // the first strip of the polygons lying in the splitter plane
};

// Draws one leaf in place of the default drawing (glass panes).
class spxGBSPRenderBehaviour
{
public:
    virtual ~spxGBSPRenderBehaviour();
    virtual void Render(spxGBSPLeaf& leaf, spSurfaceProperties& surface, spxGBSPCurrentState& state,
                        spxGBSPPrimitiveStream& stream) = 0;
};

// An entry of the element table: surface properties and the behaviour it owns (null: default drawing).
class spxGBSPElement : public spSurfaceProperties
{
public:
    spxGBSPElement() : m_renderBehaviour(nullptr) {}
    ~spxGBSPElement();
    spxGBSPElement(const spxGBSPElement&) = delete;
    spxGBSPElement& operator=(const spxGBSPElement&) = delete;

    spxGBSPRenderBehaviour* m_renderBehaviour;
};

// Switches of the three steps of applying a surface; all on.
extern bool g_setTexture;
extern bool g_applyStateGroup;
extern bool g_setMaterial;

// The surface last applied while one tree draws.
class spxGBSPCurrentState
{
public:
    spxGBSPCurrentState() : m_currentSurface(nullptr), m_changeCount(0) {}

    // When the surface is not the current one: texture stage 0, the render-state group and the
    // material go to the device, and the change is counted.
    void Apply(const spSurfaceProperties& surface, spxGBSPPrimitiveStream& stream);

    const spSurfaceProperties* m_currentSurface;
    int32_t m_changeCount;
};

// Strips drawn at once through the device.
class spxGBSPPrimitiveStream
{
public:
    void Clear() {}
    // Draws the vertices as one triangle strip.
    void AddStrip(const spPrimitiveVertex* vertices, int count);
    void Execute() {}
};

// Where a segment touched the world.
class spxGBSPIntersection
{
public:
    spxGBSPIntersection() {}
    spxGBSPIntersection(const spxGBSPIntersection& other) = default;
    spxGBSPIntersection& operator=(const spxGBSPIntersection& other) = default;

    mlVector3D m_triangle[3];
    mlVector3D m_point;
    mlVector3D m_normal;
    int32_t m_leafIndex; // tree index of the leaf hit; 0 for a node's own polygons
    bool m_isHit;
};

// Cleared by every segment query.
extern uint32_t g_spxCurrentIntersectionStats[3];

class spxGBSPTree : public spSceneNode
{
    SP_DECLARE_TYPE(spxGBSPTree)

public:
    static constexpr int c_visibleCapacity = 4000;
    // Deepest node nesting a tree may have; deeper trees are refused as damaged.
    static constexpr int c_maxDepth = 1024;

    // Empty: no nodes, leaves or elements, root 0, far clip scale 0; flag bits 0x1 and 0x2 set.
    spxGBSPTree();
    // Frees nodes, leaves (and their geometry), elements (and their behaviours) and the visible list.
    ~spxGBSPTree() override;

    // Collects the strips in view, farthest first, then culls the node's children.
    void Cull() override;
    // Draws the strips the last cull collected.
    void Render() override;
    // The tree's data, then the base node's. A damaged tree makes the stream bad and leaves the tree
    // empty.
    void SerialiseData(hrSerialiser& s) override;

    // Replaces the arrays by copies of these and the element table by count default elements; the
    // reserve is dropped. False (the tree left empty) when the links fail the checks a file gets.
    bool Build(const spxGBSPNode* nodes, int nodeCount, const spxGBSPLeaf* leaves, int leafCount,
               int rootIndex, int elementCount = 0);

    int GetRootIndex() const { return m_rootIndex; }
    int GetNodeCount() const { return m_nodeCount; }
    int GetLeafCount() const { return m_leafCount; }
    float GetFarClipScale() const { return m_farClipScale; }
    void SetFarClipScale(float scale) { m_farClipScale = scale; }
    // The node or leaf of a tree index; null when it names none. GetLeaf also drops the leaf's
    // geometry, so that the next draw compiles the edited strip again.
    spxGBSPNode* GetNode(int index) const;
    const spxGBSPLeaf* GetConstLeaf(int index) const;
    spxGBSPLeaf* GetLeaf(int index);
    int ElementCount() const { return m_elementCount; }
    // Null for a negative index or one not below the count.
    spxGBSPElement* GetElement(int index) const;
    // The tree index of a leaf of the leaf array, or of the node whose polygons it is; 0 otherwise.
    int FindIDFor(const spxGBSPLeaf* leaf) const;
    // The first leaf of the chain holding the leaf (a node's polygons when the chain starts there);
    // a leaf outside the leaf array is returned as it is.
    spxGBSPLeaf* FindStartOfChain(spxGBSPLeaf* leaf);

    // Appends an element with a copy of the surface and no behaviour; returns its index.
    int AddElement(const spSurfaceProperties& surface);
    // Replaces (and deletes) the element's behaviour; the tree owns the new one. An invalid index
    // does nothing (the behaviour stays the caller's).
    void SetRenderBehaviour(int elementIndex, spxGBSPRenderBehaviour* behaviour);

    // Makes sure count spare leaves are in reserve: the leaf array grows by what is missing.
    void ReserveExtraLeaves(int count);
    int GetLeavesInReserveCount() const;
    // The next spare leaf and its tree index; null and index 0 when the reserve is used up.
    spxGBSPLeaf* CreateNewLeaf(int& index);

    // The leaves the last cull collected, in drawing order.
    int GetVisibleLeafCount() const { return m_visibleLeaves.m_count; }
    spxGBSPLeaf* GetVisibleLeaf(int i) const
    {
        return i >= 0 && i < m_visibleLeaves.m_count ? m_visibleLeaves.m_leaves[i] : nullptr;
    }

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
    struct LeafList
    {
        int32_t m_capacity;
        int32_t m_count;
        spxGBSPLeaf** m_leaves;
    };

    // visits counts the nodes met by one query.
    spxGBSPIntersection SearchChild(int index, const mlVector3D& start, const mlVector3D& end, float tol,
                                    int depth, int& visits) const;
    spxGBSPIntersection SearchNode(const spxGBSPNode& node, const mlVector3D& start, const mlVector3D& end,
                                   float tol, int depth, int& visits) const;
    // The tree index of a leaf of the leaf array; 0 for anything else.
    int LeafIndexOf(const spxGBSPLeaf* leaf) const;

    void WalkNode(const spxGBSPNode& node, uint32_t open, int depth);
    void WalkChild(int index, uint32_t open, int depth);
    void WalkChain(spxGBSPLeaf* leaf, uint32_t open);
    void AddVisible(spxGBSPLeaf* leaf);

    // Deletes nodes, leaves and elements; root 0, no reserve, nothing collected.
    void Clear();
    bool ReadTree(hrSerialiser& s);
    void WriteTree(hrSerialiser& s);
    // Whether the arrays form a tree: every index in range, no node reached twice, no deeper than
    // c_maxDepth, chains that end, vertex counts 0 to 7, elements −1 or in the table.
    bool LinksAreSound() const;

    spxGBSPNode* m_nodes;
    int32_t m_nodeCount;
    spxGBSPLeaf* m_leaves;
    int32_t m_leafCount;
    spxGBSPLeaf* m_nextReservedLeaf; // first spare leaf not handed out; null without a reserve
    spxGBSPElement* m_elements;
    int32_t m_elementCount;
    int32_t m_rootIndex;
    float m_farClipScale;
    LeafList m_visibleLeaves;

    // Set while culling: the camera in the tree's space, the frustum and the tree-to-camera matrix.
    mlVector3D m_cullEye;
    const spCameraSpaceFrustum* m_cullFrustum;
    mlMatrix3x4 m_cullMatrix;
    int32_t m_cullVisits;
};

class spxGBSPTreeMaker : public spSceneNodeMakerTemplate<spxGBSPTree>
{
};

// Nothing to set up.
void spxGBSPInitialise();

// One leaf record, one vertex and one labelled plane of the scene file.
void spxSerialise(hrSerialiser& s, spxGBSPLeaf& leaf);
void spxSerialise(hrSerialiser& s, spPrimitiveVertex& vertex);
void spxSerialise(hrSerialiser& s, mlVector4D& plane, const char* label);
