#include "render/extras/gbsp/SP_GBSPTree.h"

namespace
{

spxGBSPIntersection Miss()
{
    spxGBSPIntersection miss;
    miss.m_triangle[0] = miss.m_triangle[1] = miss.m_triangle[2] = mlVector3DZero;
    miss.m_point = mlVector3DZero;
    miss.m_normal = mlVector3DZero;
    miss.m_leafIndex = 0;
    miss.m_isHit = false;
    return miss;
}

mlVector3D Position(const spPrimitiveVertex& v)
{
    return mlVector3D(v.x, v.y, v.z);
}

// The point of the segment at the signed plane distances ds (start) and de (end). A segment lying in
// the plane's band (ds = de) has no crossing: it is taken to touch where it starts.
mlVector3D Crossing(const mlVector3D& start, const mlVector3D& end, float ds, float de)
{
    if (ds == de)
    {
        return start;
    }
    return start + (end - start) * (ds / (ds - de));
}

// The distance of p from the plane through the edge a → b that is parallel to the normal n.
float EdgeDistance(const mlVector3D& a, const mlVector3D& b, const mlVector3D& n, const mlVector3D& p)
{
    const mlVector3D lifted = a + n;
    mlVector3D edgeNormal = mlVectorCross(b - lifted, a - lifted);
    edgeNormal.Normalise();
    return edgeNormal * (p - a);
}

int VertexCount(const spxGBSPLeaf& leaf)
{
    return leaf.m_vertexCount < spxGBSPLeaf::c_maxVertices ? leaf.m_vertexCount : spxGBSPLeaf::c_maxVertices;
}

} // namespace

spxGBSPTree::spxGBSPTree()
    : m_nodes(nullptr), m_nodeCount(0), m_leaves(nullptr), m_leafCount(0), m_rootIndex(0)
{
}

spxGBSPTree::~spxGBSPTree()
{
    delete[] m_nodes;
    delete[] m_leaves;
}

void spxGBSPTree::Build(const spxGBSPNode* nodes, int nodeCount, const spxGBSPLeaf* leaves, int leafCount,
                        int rootIndex)
{
    delete[] m_nodes;
    delete[] m_leaves;
    m_nodeCount = nodeCount > 0 ? nodeCount : 0;
    m_leafCount = leafCount > 0 ? leafCount : 0;
    m_nodes = m_nodeCount > 0 ? new spxGBSPNode[m_nodeCount] : nullptr;
    m_leaves = m_leafCount > 0 ? new spxGBSPLeaf[m_leafCount] : nullptr;
    for (int i = 0; i < m_nodeCount; ++i)
    {
        m_nodes[i] = nodes[i];
    }
    for (int i = 0; i < m_leafCount; ++i)
    {
        m_leaves[i] = leaves[i];
    }
    m_rootIndex = rootIndex;
}

const spxGBSPNode* spxGBSPTree::GetNode(int index) const
{
    return index > 0 && index <= m_nodeCount ? &m_nodes[index - 1] : nullptr;
}

const spxGBSPLeaf* spxGBSPTree::GetConstLeaf(int index) const
{
    return index < 0 && -index <= m_leafCount ? &m_leaves[-index - 1] : nullptr;
}

int spxGBSPTree::FindIDFor(const spxGBSPLeaf* leaf) const
{
    for (int i = 0; i < m_leafCount; ++i)
    {
        if (&m_leaves[i] == leaf)
        {
            return -(i + 1);
        }
    }
    return 0;
}

spxGBSPIntersection spxGBSPTree::FindIntersection(const mlVector3D& start, const mlVector3D& end,
                                                  float tol) const
{
    return SearchChild(m_rootIndex, start, end, tol, 0);
}

spxGBSPIntersection spxGBSPTree::FindIntersection(const spxGBSPNode& node, const mlVector3D& start,
                                                  const mlVector3D& end, float tol) const
{
    return SearchNode(node, start, end, tol, 0);
}

spxGBSPIntersection spxGBSPTree::SearchChild(int index, const mlVector3D& start, const mlVector3D& end,
                                             float tol, int depth) const
{
    if (const spxGBSPNode* node = GetNode(index))
    {
        return SearchNode(*node, start, end, tol, depth + 1);
    }
    if (const spxGBSPLeaf* leaf = GetConstLeaf(index))
    {
        return FindIntersection(*leaf, start, end, tol);
    }
    return Miss();
}

spxGBSPIntersection spxGBSPTree::SearchNode(const spxGBSPNode& node, const mlVector3D& start,
                                            const mlVector3D& end, float tol, int depth) const
{
    // A tree walks down at most once through each node; deeper means the links loop.
    if (depth > m_nodeCount)
    {
        return Miss();
    }
    const mlVector3D n(node.m_plane.x, node.m_plane.y, node.m_plane.z);
    const float ds = n * start - node.m_plane.w;
    const float de = n * end - node.m_plane.w;
    if (ds < -tol && de < -tol)
    {
        return SearchChild(node.m_outside, start, end, tol, depth);
    }
    if (ds > tol && de > tol)
    {
        return SearchChild(node.m_inside, start, end, tol, depth);
    }
    const bool nearIsOutside = ds < tol;
    spxGBSPIntersection found =
        SearchChild(nearIsOutside ? node.m_outside : node.m_inside, start, end, tol, depth);
    if (found.m_isHit)
    {
        return found;
    }
    found = FindIntersectionWithIntersectionPoint(node.m_polygons, Crossing(start, end, ds, de), n, tol);
    if (found.m_isHit)
    {
        return found;
    }
    return SearchChild(nearIsOutside ? node.m_inside : node.m_outside, start, end, tol, depth);
}

spxGBSPIntersection spxGBSPTree::FindIntersection(const spxGBSPLeaf& leaf, const mlVector3D& start,
                                                  const mlVector3D& end, float tol) const
{
    if (VertexCount(leaf) < 3)
    {
        return Miss();
    }
    const mlVector3D v0 = Position(leaf.m_vertices[0]);
    const mlVector3D v1 = Position(leaf.m_vertices[1]);
    const mlVector3D v2 = Position(leaf.m_vertices[2]);
    mlVector3D n = mlVectorCross(v1 - v2, v0 - v2);
    n.Normalise();
    const float d = v0 * n;
    const float ds = n * start - d;
    const float de = n * end - d;
    if ((ds > tol && de > tol) || (ds < -tol && de < -tol))
    {
        return Miss();
    }
    return FindIntersectionWithIntersectionPoint(leaf, Crossing(start, end, ds, de), n, tol);
}

spxGBSPIntersection spxGBSPTree::FindIntersectionWithIntersectionPoint(const spxGBSPLeaf& first,
                                                                       const mlVector3D& p,
                                                                       const mlVector3D& n, float tol) const
{
    const spxGBSPLeaf* leaf = &first;
    // A chain visits each leaf once; more steps mean the links loop.
    for (int steps = 0; leaf != nullptr && steps <= m_leafCount; ++steps)
    {
        const int count = VertexCount(*leaf);
        const float reach = tol + leaf->m_boundingVolume.m_radius;
        if (count != 0 && (p - leaf->m_boundingVolume.m_centre).MagnitudeSquared() < reach * reach)
        {
            // Strip triangles alternate their winding, so inside is all three edges on one side,
            // whichever side that is.
            for (int i = 0; i + 2 < count; ++i)
            {
                const mlVector3D k0 = Position(leaf->m_vertices[i]);
                const mlVector3D k1 = Position(leaf->m_vertices[i + 1]);
                const mlVector3D k2 = Position(leaf->m_vertices[i + 2]);
                const float d1 = EdgeDistance(k0, k1, n, p);
                const float d2 = EdgeDistance(k2, k0, n, p);
                const float d3 = EdgeDistance(k1, k2, n, p);
                if ((d1 < tol && d2 < tol && d3 < tol) || (d1 > -tol && d2 > -tol && d3 > -tol))
                {
                    spxGBSPIntersection hit;
                    hit.m_triangle[0] = k0;
                    hit.m_triangle[1] = k1;
                    hit.m_triangle[2] = k2;
                    hit.m_point = p;
                    hit.m_normal = n;
                    hit.m_leafIndex = FindIDFor(leaf);
                    hit.m_isHit = true;
                    return hit;
                }
            }
        }
        leaf = GetConstLeaf(leaf->m_chain);
    }
    return Miss();
}
