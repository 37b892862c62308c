/*
 * Finds the earliest contact of a ray, a swept sphere or a swept box with faces filed in a quad
 * tree, and loads, checks and saves that tree. Rays go down through RayRecursive and volumes
 * through SweepRecursive; both start from the result's current time and let RecordContact
 * overwrite it on an earlier hit, so one result can pass through several queries. Loading gathers
 * plain records first, hands them to Build, which turns indices into pointers, and keeps the tree
 * only if Validate accepts it. Queries also write: they mark nodes as visited, update the caller's
 * cache and, for model paths, set the shared face thickness, so queries running at the same time
 * on one database need a lock around them.
 */
#include "physics/PL_CollisionSceneFaceDataQT.h"

#include "files/HR_Serialiser.h"
#include "physics/PL_CollisionModelBox.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneFaceData.h"
#include "physics/PL_SerialiseArray.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// True when the segment's rectangle test admits the node widened by the margin.
bool Admits(const QuadTreeNode& node, const mlVector3D& start, const mlVector3D& delta, float margin)
{
    // Only x and y count here: the tree divides the ground plane, so height is left to the face
    // tests.
    const mlVector2D reach(node.m_halfSize.x + margin, node.m_halfSize.y + margin);
    return plCollisionUtility::LineSegmentInsideQuad(mlVector2D(start.x, start.y),
                                                     mlVector2D(start.x + delta.x, start.y + delta.y),
                                                     node.m_centre + reach, node.m_centre - reach);
}

// True when the segment's ground trace meets the node's rectangle (borders included), with the
// segment's time where it enters. The rectangle is widened by a hair so that rounding never drops a
// cell the segment grazes.
bool Crosses(const QuadTreeNode& node, const mlVector3D& start, const mlVector3D& delta, float& enter)
{
    // The slack grows with the node's coordinates because float rounding error does too. A node
    // centred at (10, 0) with half size (5, 5) is widened by 0.00001 · 20 = 0.0002.
    const float slack = 1.0e-5f * (std::fabs(node.m_centre.x) + std::fabs(node.m_centre.y) +
                                   node.m_halfSize.x + node.m_halfSize.y);
    const float from[2] = {start.x, start.y};
    const float along[2] = {delta.x, delta.y};
    const float centre[2] = {node.m_centre.x, node.m_centre.y};
    const float half[2] = {node.m_halfSize.x + slack, node.m_halfSize.y + slack};
    // Starting at 0 makes a node that already holds the start point enter at time 0 and not at a
    // negative time.
    enter = 0.0f;
    float leave = 1.0f;
    for (int axis = 0; axis < 2; ++axis)
    {
        // Time span inside the slab of each axis, with the spans intersected. From (0, 0) along
        // (20, 0) to a node centred at (10, 0) with half size (5, 5), leaving out the slack: x
        // gives low 5, high 15 and so times 0.25 to 0.75; y has no motion and 0 lies between −5
        // and 5, so enter ends as 0.25.
        const float low = centre[axis] - half[axis] - from[axis];
        const float high = centre[axis] + half[axis] - from[axis];
        // Without motion on this axis a division would give infinities, or NaN for 0 / 0. The
        // start is either between the borders for the whole segment or outside for all of it.
        if (along[axis] == 0.0f)
        {
            if (low > 0.0f || high < 0.0f)
            {
                return false;
            }
            continue;
        }
        float a = low / along[axis];
        float b = high / along[axis];
        // Motion towards lower coordinates meets the high border first. From x = 20 along −20 to
        // the borders 5 and 15 the times come out as 0.75 and 0.25 and must change places.
        if (a > b)
        {
            std::swap(a, b);
        }
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave)
        {
            return false;
        }
    }
    return true;
}

void SerialiseFloats(hrSerialiser& s, mlVector3D& v)
{
    s.Serialise(v.x);
    s.Serialise(v.y);
    s.Serialise(v.z);
}

// One node as stored: links as array indices, −1 for none; its face indices start at m_firstFace of
// the shared index list.
struct NodeRecord
{
    int m_parent;
    int m_children[4];
    int m_faceCount;
    // An index and not a pointer, because the shared list may move in memory while it grows during
    // reading.
    int m_firstFace;
    float m_range[2];
    mlVector2D m_centre;
    mlVector2D m_halfSize;
};

} // namespace

// What stays the same during one sweep, passed by reference down the recursion. m_box picks the
// kernels: the sphere tests read m_radius, the box tests read m_halfExtents and m_basis. It is
// filled by position, so the order of the fields must match the initialiser lists in the two sweep
// methods.
struct plCollisionSceneFaceDataQT::Sweep
{
    bool m_box;
    mlVector3D m_start;
    mlVector3D m_delta;
    float m_radius;
    mlVector3D m_halfExtents;
    plCollisionStruct::Basis m_basis;
    // How far each node's rectangle is widened before the swept centre's path is tested against
    // it.
    float m_margin;
    // May be null; then the sweep leaves no trace for a later query.
    TraversalCache* m_cache;

    // Keeps the grandparent of the shallowest leaf or empty child reached.
    void UpdateCache(const QuadTreeNode* parent, int depth, bool condition) const
    {
        // At the root there is no parent, so a tree that is a single leaf leaves the cache as it
        // was.
        if (m_cache != nullptr && parent != nullptr && condition)
        {
            // The stored depth belongs to the grandparent: a leaf at depth 5 stores 3. A later
            // leaf at depth 4 gives 2 and replaces it, while another at depth 5 gives 3 again and
            // does not. A leaf directly below the root stores null, which the next query takes as
            // a start at the root.
            m_cache->m_node = parent->m_parent;
            m_cache->m_depth = depth - 2;
        }
    }
};

// Build leaves m_range at the values set here; Serialise puts in the stored ones afterwards.
QuadTreeNode::QuadTreeNode()
    : m_parent(nullptr), m_children{nullptr, nullptr, nullptr, nullptr}, m_faceCount(0),
      m_faces(nullptr), m_range{-3.0e8f, 3.0e8f}, m_centre(0.0f, 0.0f), m_halfSize(0.0f, 0.0f),
      m_visited(false)
{
}

QuadTreeNode::~QuadTreeNode()
{
    delete[] m_faces;
}

plCollisionSceneFaceDataQT::plCollisionSceneFaceDataQT(plCollisionMaterial* material)
    : plCollisionSceneFaces(material), m_nodeCount(0), m_nodes(nullptr), m_faceCount(0), m_faces(nullptr)
{
    // The thickness is a static member of the grid's face class, so creating this database changes
    // it for the grid faces as well.
    plCollisionFace::s_faceThickness = 0.0f;
}

plCollisionSceneFaceDataQT::~plCollisionSceneFaceDataQT()
{
    Free();
}

// Deleting the nodes also frees their face lists through the node destructor. Traversal caches
// hold raw pointers into m_nodes, so a cache filled before this call, or before Build or a reading
// Serialise, which both call it, must not be used again.
void plCollisionSceneFaceDataQT::Free()
{
    delete[] m_nodes;
    m_nodes = nullptr;
    m_nodeCount = 0;
    delete[] m_faces;
    m_faces = nullptr;
    m_faceCount = 0;
}

// Each call makes a separate cache, whatever the model, and this database keeps no pointer to it.
plCollisionSceneCache* plCollisionSceneFaceDataQT::GetCache(const plCollisionModel*)
{
    return new TraversalCache();
}

int plCollisionSceneFaceDataQT::GetFileVersion() const
{
    return plCollisionScene::c_fileVersionQuadTree;
}

void plCollisionSceneFaceDataQT::RecordContact(plSceneIntersectionResult& result,
                                               const plCollisionFaceQT& face, float t,
                                               const mlVector3D& position, const mlVector3D& delta) const
{
    // The material comes from the scene's current face database, with this database's own as the
    // fallback when the scene has none.
    const plCollisionSceneDatabase* faces = plCollisionScene::GetFaceData();
    // Reading the plane through m_triangle serves parallelograms too, since both union members put
    // it in the same place.
    const mlVector3D& normal = face.m_triangle.plane.n;
    // Depth is the length of the motion still left after the contact: a delta of length 10 stopped
    // at t = 0.25 gives 7.5. The push-out has this length along the face normal, not along the
    // motion.
    const float depth = (delta * (1.0f - t)).Magnitude();
    result.m_time = t;
    result.m_position = position;
    result.m_depth = depth;
    result.m_pushOut = normal * depth;
    result.m_normal = normal;
    result.m_surfaceType = static_cast<int>(face.m_flags);
    result.m_material = faces != nullptr ? faces->GetMaterial() : m_material;
}

void plCollisionSceneFaceDataQT::TestRay(plSceneIntersectionResult& result, const mlVector3D& start,
                                         const mlVector3D& end)
{
    if (m_faceCount == 0 || m_nodeCount == 0)
    {
        return;
    }
    // Node 0 is the root; Validate refuses a tree in which it is anyone's child. Times are
    // fractions of end − start.
    RayRecursive(result, &m_nodes[0], start, end - start);
}

void plCollisionSceneFaceDataQT::RayRecursive(plSceneIntersectionResult& result, QuadTreeNode* node,
                                              const mlVector3D& start, const mlVector3D& delta)
{
    // The quick side-code rejection, then the exact crossing. A face's hit point lies in a leaf that
    // lists the face and that the segment crosses, at or after the time it enters that leaf: a node the
    // segment misses, or enters only after the earliest hit so far, cannot improve the result.
    float enter = 0.0f;
    // Order matters: the null test protects both calls, and Crosses must have set enter before it
    // is compared. A node entered exactly at the best time is still visited.
    if (node == nullptr || !Admits(*node, start, delta, 0.0f) || !Crosses(*node, start, delta, enter) ||
        enter > result.m_time)
    {
        return;
    }
    if (!node->IsLeaf())
    {
        node->m_visited = false;
        for (QuadTreeNode* child : node->m_children)
        {
            RayRecursive(result, child, start, delta);
        }
        return;
    }
    for (int i = 0; i < node->m_faceCount; ++i)
    {
        const plCollisionFaceQT& face = m_faces[node->m_faces[i]];
        // Has no value until a kernel reports a hit, so hit must be tested before t is.
        float t;
        bool hit = false;
        if ((face.m_flags & plCollisionFaceQT::c_parallelogram) != 0)
        {
            hit = plCollisionTest::Ray_Quad(t, start, delta, face.m_quad);
        }
        else if ((face.m_flags & plCollisionFaceQT::c_triangle) != 0)
        {
            hit = plCollisionTest::Ray_Triangle(t, start, delta, face.m_triangle);
        }
        // The strict comparison keeps the first face found when two tie. It also makes it harmless
        // that a face listed in several leaves is tested more than once: the same time is not
        // earlier.
        if (hit && t < result.m_time)
        {
            RecordContact(result, face, t, start + delta * t, delta);
        }
    }
    node->m_visited = true;
}

void plCollisionSceneFaceDataQT::SweepRecursive(plSceneIntersectionResult& result, QuadTreeNode* node,
                                                QuadTreeNode* parent, int depth, const Sweep& sweep)
{
    if (node == nullptr)
    {
        // A missing child has no rectangle to test, so it counts for the cache even if the sweep
        // does not come near its quarter.
        sweep.UpdateCache(parent, depth, sweep.m_cache != nullptr && depth - 1 < sweep.m_cache->m_depth);
        return;
    }
    if (!Admits(*node, sweep.m_start, sweep.m_delta, sweep.m_margin))
    {
        return;
    }
    if (!node->IsLeaf())
    {
        node->m_visited = false;
        for (QuadTreeNode* child : node->m_children)
        {
            SweepRecursive(result, child, node, depth + 1, sweep);
        }
        return;
    }
    for (int i = 0; i < node->m_faceCount; ++i)
    {
        const plCollisionFaceQT& face = m_faces[node->m_faces[i]];
        // Starting from the best time so far means that the strict comparison below rejects a hit
        // for which t was left unchanged.
        float t = result.m_time;
        mlVector3D contact;
        mlVector3D centre;
        bool hit = false;
        // With both bits set the parallelogram wins, as it does in RayRecursive and in the file
        // layout. With neither, hit stays false.
        const bool quad = (face.m_flags & plCollisionFaceQT::c_parallelogram) != 0;
        const bool triangle = !quad && (face.m_flags & plCollisionFaceQT::c_triangle) != 0;
        if (sweep.m_box)
        {
            if (quad)
            {
                hit = plCollisionTest::SweptOrientedBox_Quad(t, contact, centre, sweep.m_start, sweep.m_delta,
                                                             sweep.m_halfExtents, sweep.m_basis, face.m_quad);
            }
            else if (triangle)
            {
                hit = plCollisionTest::SweptOrientedBox_Triangle(t, contact, centre, sweep.m_start,
                                                                 sweep.m_delta, sweep.m_halfExtents,
                                                                 sweep.m_basis, face.m_triangle);
            }
        }
        else if (quad)
        {
            hit = plCollisionTest::SweptSphere_Quad(t, contact, centre, sweep.m_start, sweep.m_delta,
                                                    sweep.m_radius, face.m_quad, false);
        }
        else if (triangle)
        {
            hit = plCollisionTest::SweptSphere_Triangle(t, contact, centre, sweep.m_start, sweep.m_delta,
                                                        sweep.m_radius, face.m_triangle, false);
        }
        if (hit && t < result.m_time)
        {
            RecordContact(result, face, t, contact, sweep.m_delta);
        }
    }
    node->m_visited = true;
    // A leaf counts once the sweep's rectangle test admits it, whether or not it lists faces or a
    // face was hit.
    sweep.UpdateCache(parent, depth, sweep.m_cache != nullptr && depth - 2 < sweep.m_cache->m_depth);
}

void plCollisionSceneFaceDataQT::TestSweptSphere(plSceneIntersectionResult& result, const mlVector3D& start,
                                                 float radius, const mlVector3D& delta, TraversalCache* cache)
{
    // delta * delta is the dot product, so a sphere that does not move leaves both the result and
    // the cache alone.
    if (m_faceCount == 0 || m_nodeCount == 0 || delta * delta == 0.0f)
    {
        return;
    }
    Sweep sweep{false, start, delta, radius, mlVector3DZero, {}, radius, cache};
    if (cache != nullptr && cache->m_node != nullptr && Admits(*cache->m_node, start, delta, radius))
    {
        // The cached node's own parent and depth are passed on, so depths still count from the
        // root. With a cached node at depth 3, a leaf found at depth 4 gives 2 and moves the cache
        // up one level.
        SweepRecursive(result, cache->m_node, cache->m_node->m_parent, cache->m_depth, sweep);
        return;
    }
    if (cache != nullptr)
    {
        // The sweep has left the cached node. The depth has to be reset with the pointer: an old
        // small depth would make UpdateCache turn down the deeper nodes found on the way from the
        // root.
        cache->m_node = nullptr;
        cache->m_depth = TraversalCache::c_emptyDepth;
    }
    SweepRecursive(result, &m_nodes[0], nullptr, 0, sweep);
}

void plCollisionSceneFaceDataQT::TestSweptOrientedBox(plSceneIntersectionResult& result,
                                                      const mlVector3D& start, const mlVector3D& halfExtents,
                                                      const plCollisionStruct::Basis& basis,
                                                      const mlVector3D& delta, TraversalCache* cache)
{
    const float h = halfExtents.x * std::fabs(basis.axis[0].z) + halfExtents.y * std::fabs(basis.axis[1].z) +
                    halfExtents.z * std::fabs(basis.axis[2].z);
    if (m_faceCount == 0 || m_nodeCount == 0 || delta * delta == 0.0f)
    {
        return;
    }
    // Filled by position; the zero stands for the radius, which the box tests do not read.
    const Sweep sweep{true, start, delta, 0.0f, halfExtents, basis, h, cache};
    if (cache != nullptr && cache->m_node != nullptr && Admits(*cache->m_node, start, delta, h))
    {
        SweepRecursive(result, cache->m_node, cache->m_node->m_parent, cache->m_depth, sweep);
        return;
    }
    SweepRecursive(result, &m_nodes[0], nullptr, 0, sweep);
}

void plCollisionSceneFaceDataQT::TestCylinder(plSceneIntersectionResult& result, const mlVector3D& start,
                                              const mlVector3D& end, float radius)
{
    TestSweptSphere(result, start, radius, end - start, nullptr);
}

void plCollisionSceneFaceDataQT::GetFirstCollision(plSceneIntersectionResult& result,
                                                   const plCollisionModelPath& path,
                                                   plCollisionSceneCache* cache)
{
    // Set on every call because the value is shared and reading a scene file replaces it with the
    // stored one.
    plCollisionFace::s_faceThickness = 0.0f;
    // The scene hands each database the cache it made itself.
    TraversalCache* traversal = static_cast<TraversalCache*>(cache);
    const plCollisionModel* m0 = path.GetModelT0();
    const plCollisionModel* m1 = path.GetModelT1();
    // Only the movement of the centre is swept; a turn between the two placements plays no part.
    const mlVector3D delta = m1->GetCenter() - m0->GetCenter();
    // The source model decides the kind of sweep and gives the sphere's radius, while the start
    // comes from the model at T0.
    switch (path.GetSourceModel()->GetType())
    {
    case plCollisionModel::plCollisionModelType_Sphere:
        TestSweptSphere(result, m0->GetCenter(), path.GetSourceModel()->GetRadius(), delta, traversal);
        break;
    case plCollisionModel::plCollisionModelType_Box:
    {
        // The switch looked at the source model, but the cast below is applied to the T0 model, so
        // its type needs a check of its own.
        if (m0->GetType() != plCollisionModel::plCollisionModelType_Box)
        {
            break;
        }
        // The normals of the first three planes serve as the box axes, as they are at T0, for the
        // whole sweep.
        const plCollisionStruct::Basis basis{
            {m0->GetPlane(0).m_normal, m0->GetPlane(1).m_normal, m0->GetPlane(2).m_normal}};
        TestSweptOrientedBox(result, m0->GetCenter(), static_cast<const plCollisionModelBox*>(m0)->GetRadii(),
                             basis, delta, traversal);
        break;
    }
    default:
        break;
    }
}

// Expects child pointers that are null or lie inside m_nodes, as Build's link makes them; the
// pointer subtractions below depend on it. An empty tree passes.
bool plCollisionSceneFaceDataQT::Validate() const
{
    // Counts how many child links point at each node.
    std::vector<int> incoming(static_cast<size_t>(m_nodeCount), 0);
    for (int i = 0; i < m_nodeCount; ++i)
    {
        const QuadTreeNode& node = m_nodes[i];
        if (node.m_faceCount < 0 || (node.m_faceCount > 0 && node.m_faces == nullptr))
        {
            return false;
        }
        for (int k = 0; k < node.m_faceCount; ++k)
        {
            if (node.m_faces[k] < 0 || node.m_faces[k] >= m_faceCount)
            {
                return false;
            }
        }
        for (const QuadTreeNode* child : node.m_children)
        {
            // A second link to the same node means two parents, so this is no tree. A node that is
            // its own child gets past this test and is caught by the depth check at the end.
            if (child != nullptr && ++incoming[static_cast<size_t>(child - m_nodes)] > 1)
            {
                return false;
            }
        }
    }
    // The queries start at node 0, so it must be the top of its tree. The count test keeps
    // incoming[0] from being read in an empty vector.
    if (m_nodeCount > 0 && incoming[0] != 0)
    {
        return false;
    }
    // Every node must hang below a node that is nobody's child, no deeper than the recursion allows;
    // a node left unreached sits on a loop of child links.
    std::vector<int> depth(static_cast<size_t>(m_nodeCount), -1);
    std::vector<const QuadTreeNode*> stack;
    for (int i = 0; i < m_nodeCount; ++i)
    {
        // Starts from each node that is nobody's child. There may be several; nodes that do not
        // hang below node 0 are accepted but not reached from the root.
        if (incoming[static_cast<size_t>(i)] != 0)
        {
            continue;
        }
        depth[static_cast<size_t>(i)] = 0;
        stack.push_back(&m_nodes[i]);
        // Ends for any links that got this far: with one incoming link at most, a node is pushed
        // at most once. A loop cannot be entered from outside, because each of its nodes has its
        // single link from within the loop.
        while (!stack.empty())
        {
            const QuadTreeNode* node = stack.back();
            stack.pop_back();
            const int d = depth[static_cast<size_t>(node - m_nodes)];
            // With c_maxDepth at 64, a node at depth 64 passes and one at 65 is refused.
            if (d > c_maxDepth)
            {
                return false;
            }
            for (const QuadTreeNode* child : node->m_children)
            {
                if (child != nullptr)
                {
                    depth[static_cast<size_t>(child - m_nodes)] = d + 1;
                    stack.push_back(child);
                }
            }
        }
    }
    for (int d : depth)
    {
        // Two nodes that are each other's child both have one incoming link, so neither was a
        // starting point and both still have −1.
        if (d < 0)
        {
            return false;
        }
    }
    return true;
}

bool plCollisionSceneFaceDataQT::Build(const plCollisionFaceQT* faces, int faceCount,
                                       const NodeDescription* nodes, int nodeCount)
{
    // The old data goes before the new is copied, so faces and nodes must not point into this
    // database's own arrays.
    Free();
    if (faceCount < 0 || nodeCount < 0)
    {
        return false;
    }
    // At least one element is allocated, so m_faces is not null after a successful Build without
    // faces; m_nodes is null when there are no nodes.
    m_faces = new plCollisionFaceQT[faceCount > 0 ? faceCount : 1]();
    for (int i = 0; i < faceCount; ++i)
    {
        m_faces[i] = faces[i];
    }
    m_faceCount = faceCount;
    m_nodes = nodeCount > 0 ? new QuadTreeNode[nodeCount] : nullptr;
    m_nodeCount = nodeCount;
    // Gives null both for −1 and for an index out of range, so a bad index does not become a
    // pointer. The checks below tell the two apart and refuse the second.
    auto link = [&](int index) -> QuadTreeNode*
    { return index >= 0 && index < nodeCount ? &m_nodes[index] : nullptr; };
    for (int i = 0; i < nodeCount; ++i)
    {
        const NodeDescription& from = nodes[i];
        QuadTreeNode& node = m_nodes[i];
        const bool linksValid = (from.m_parent >= -1 && from.m_parent < nodeCount) && from.m_faceCount >= 0;
        bool childrenValid = true;
        for (int k = 0; k < 4; ++k)
        {
            childrenValid = childrenValid && from.m_children[k] >= -1 && from.m_children[k] < nodeCount;
            node.m_children[k] = link(from.m_children[k]);
        }
        // Free can clean up halfway through: nodes not yet filled still have the null face list
        // from their constructor.
        if (!linksValid || !childrenValid)
        {
            Free();
            return false;
        }
        node.m_parent = link(from.m_parent);
        node.m_centre = from.m_centre;
        node.m_halfSize = from.m_halfSize;
        node.m_faceCount = from.m_faceCount;
        if (from.m_faceCount > 0)
        {
            node.m_faces = new int[from.m_faceCount];
            for (int k = 0; k < from.m_faceCount; ++k)
            {
                // Copied unchecked; Validate compares the indices with m_faceCount afterwards.
                node.m_faces[k] = from.m_faces[k];
            }
        }
    }
    if (!Validate())
    {
        Free();
        return false;
    }
    return true;
}

// The face block of a version-109 file:
//   "No. Faces: " int count, two line breaks; float face thickness; "Triangles: \n\n";
//   per face: uint flags, line break; a parallelogram: O, e1, e2, n (three floats each), d; a triangle:
//   three vertex lines "x y z", then n.x n.y n.z d; other flags: nothing; a line break.
//   "Node Count: " int count, two line breaks; per node: int parent, four int children (−1 for none),
//   int face count, that many int face indices, six floats (range min, max, centre x, y, half size
//   x, y), a line break.
bool plCollisionSceneFaceDataQT::Serialise(hrSerialiser& s)
{
    // The same calls serve reading and writing, so their order is the file format. The node part
    // has separate branches for the two directions, and these must be kept in step by hand.
    const bool reading = s.Input();
    if (reading)
    {
        Free();
    }
    int faceCount = m_faceCount;
    s.TextFormatting("No. Faces: ");
    s.Serialise(faceCount);
    s.TextNewLine();
    s.TextNewLine();
    // Goes straight into the shared static, and a later failure in reading does not restore the
    // old value.
    s.Serialise(plCollisionFace::s_faceThickness);
    if (reading && (!s.Good() || faceCount < 0))
    {
        return false;
    }
    s.TextFormatting("Triangles: \n\n");
    // While reading, the faces stay in a local array and the members stay empty until Build takes
    // copies, so a failure on the way leaves an empty database.
    plCollisionFaceQT* faces = reading ? nullptr : m_faces;
    const bool facesGood = plSerialiseArray(s, faces, faceCount,
                                            [&](plCollisionFaceQT& face, int)
                                            {
                                                // The flags come first because on reading they
                                                // decide which of the layouts follows.
                                                s.Serialise(face.m_flags);
                                                s.TextNewLine();
                                                if ((face.m_flags & plCollisionFaceQT::c_parallelogram) != 0)
                                                {
                                                    SerialiseFloats(s, face.m_quad.O);
                                                    SerialiseFloats(s, face.m_quad.e1);
                                                    SerialiseFloats(s, face.m_quad.e2);
                                                    SerialiseFloats(s, face.m_quad.plane.n);
                                                    s.Serialise(face.m_quad.plane.d);
                                                }
                                                else if ((face.m_flags & plCollisionFaceQT::c_triangle) != 0)
                                                {
                                                    SerialiseFloats(s, face.m_triangle.T0);
                                                    s.TextNewLine();
                                                    SerialiseFloats(s, face.m_triangle.T1);
                                                    s.TextNewLine();
                                                    SerialiseFloats(s, face.m_triangle.T2);
                                                    s.TextNewLine();
                                                    SerialiseFloats(s, face.m_triangle.plane.n);
                                                    s.Serialise(face.m_triangle.plane.d);
                                                }
                                                s.TextNewLine();
                                            });
    if (reading && !facesGood)
    {
        return false;
    }

    int nodeCount = m_nodeCount;
    s.TextFormatting("Node Count: ");
    s.Serialise(nodeCount);
    s.TextNewLine();
    s.TextNewLine();
    if (!reading)
    {
        // Turns pointers back into array positions, the reverse of link in Build.
        auto index = [&](const QuadTreeNode* node)
        { return node != nullptr ? static_cast<int>(node - m_nodes) : -1; };
        for (int i = 0; i < m_nodeCount; ++i)
        {
            QuadTreeNode& node = m_nodes[i];
            // Parent first, then the four children, the order in which the reading loop takes
            // them.
            int links[5] = {index(node.m_parent), index(node.m_children[0]), index(node.m_children[1]),
                            index(node.m_children[2]), index(node.m_children[3])};
            for (int& link : links)
            {
                s.Serialise(link);
            }
            s.Serialise(node.m_faceCount);
            for (int k = 0; k < node.m_faceCount; ++k)
            {
                s.Serialise(node.m_faces[k]);
            }
            s.Serialise(node.m_range[0]);
            s.Serialise(node.m_range[1]);
            s.Serialise(node.m_centre.x);
            s.Serialise(node.m_centre.y);
            s.Serialise(node.m_halfSize.x);
            s.Serialise(node.m_halfSize.y);
            s.TextNewLine();
        }
        return s.Good();
    }

    // Reading grows with the data, so a count larger than the data costs no more than the data.
    std::vector<NodeRecord> records;
    std::vector<int> indices;
    for (int i = 0; i < nodeCount && s.Good(); ++i)
    {
        NodeRecord record{};
        s.Serialise(record.m_parent);
        for (int& child : record.m_children)
        {
            s.Serialise(child);
        }
        s.Serialise(record.m_faceCount);
        // A node may not list more faces than the file holds; this is checked before its indices
        // are read.
        if (!s.Good() || record.m_faceCount < 0 || record.m_faceCount > faceCount)
        {
            // The local face array has to be freed on each way out from here on.
            delete[] faces;
            return false;
        }
        // Where this node's run begins in the shared list: nodes with 3, 2 and 4 faces get 0, 3
        // and 5.
        record.m_firstFace = static_cast<int>(indices.size());
        for (int k = 0; k < record.m_faceCount && s.Good(); ++k)
        {
            int face = 0;
            s.Serialise(face);
            indices.push_back(face);
        }
        s.Serialise(record.m_range[0]);
        s.Serialise(record.m_range[1]);
        s.Serialise(record.m_centre.x);
        s.Serialise(record.m_centre.y);
        s.Serialise(record.m_halfSize.x);
        s.Serialise(record.m_halfSize.y);
        s.TextNewLine();
        records.push_back(record);
    }
    // A negative count skips the loop above and is refused here. Past this point there are exactly
    // nodeCount records, which Build relies on when it walks nodes.data().
    if (!s.Good() || nodeCount < 0)
    {
        delete[] faces;
        return false;
    }
    // Pointers into indices are taken only now that the list has stopped growing; a later
    // push_back could make them invalid.
    std::vector<NodeDescription> nodes(records.size());
    for (size_t i = 0; i < records.size(); ++i)
    {
        const NodeRecord& r = records[i];
        nodes[i] = NodeDescription{r.m_parent,
                                   {r.m_children[0], r.m_children[1], r.m_children[2], r.m_children[3]},
                                   r.m_centre,
                                   r.m_halfSize,
                                   r.m_faceCount > 0 ? &indices[static_cast<size_t>(r.m_firstFace)] : nullptr,
                                   r.m_faceCount};
    }
    const bool built = Build(faces, faceCount, nodes.data(), nodeCount);
    // Build works on copies, so the local array goes whether it succeeded or not.
    delete[] faces;
    if (built)
    {
        // NodeDescription has no range, so the stored values are put in after Build. After a
        // failed Build there are no nodes to write to.
        for (int i = 0; i < nodeCount; ++i)
        {
            m_nodes[i].m_range[0] = records[static_cast<size_t>(i)].m_range[0];
            m_nodes[i].m_range[1] = records[static_cast<size_t>(i)].m_range[1];
        }
    }
    return built;
}
