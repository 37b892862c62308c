#pragma once
// Small BSP world trees for tests, fuzz seeds and benchmarks: strips from points, axis squares,
// nodes, and a generated grid world of many squares under a balanced tree of axis planes.

#include "render/extras/gbsp/SP_GBSPTree.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace spTest
{

inline mlVector3D V(float x, float y, float z)
{
    return mlVector3D(x, y, z);
}

// A strip through the points, its bounding sphere around their mean.
inline spxGBSPLeaf Strip(std::initializer_list<mlVector3D> points, int chain = 0, int element = -1)
{
    spxGBSPLeaf leaf;
    mlVector3D centre = mlVector3DZero;
    for (const mlVector3D& p : points)
    {
        spPrimitiveVertex& v = leaf.m_vertices[leaf.m_vertexCount++];
        v.x = p.x;
        v.y = p.y;
        v.z = p.z;
        v.colour = 0xFF8040C0u;
        v.u = p.x * 0.5f;
        v.v = p.y * 0.25f;
        centre += p;
    }
    centre *= 1.0f / static_cast<float>(leaf.m_vertexCount);
    float radius = 0.0f;
    for (const mlVector3D& p : points)
        radius = std::max(radius, (p - centre).Magnitude());
    leaf.m_boundingVolume = spBoundingVolume(centre, radius);
    leaf.m_chain = chain;
    leaf.m_elementIndex = element;
    return leaf;
}

// The square [x0, x1] × [y0, y1] at height z as a strip of two triangles.
inline spxGBSPLeaf Square(float x0, float y0, float x1, float y1, float z, int chain = 0, int element = -1)
{
    return Strip({V(x0, y0, z), V(x1, y0, z), V(x0, y1, z), V(x1, y1, z)}, chain, element);
}

// The same square wound the other way: its plane's normal faces up (+z).
inline spxGBSPLeaf Floor(float x0, float y0, float x1, float y1, float z, int chain = 0, int element = -1)
{
    return Strip({V(x0, y0, z), V(x0, y1, z), V(x1, y0, z), V(x1, y1, z)}, chain, element);
}

// The square [y0, y1] × [z0, z1] standing in the plane x.
inline spxGBSPLeaf Wall(float x, float y0, float z0, float y1, float z1, int chain = 0, int element = -1)
{
    return Strip({V(x, y0, z0), V(x, y1, z0), V(x, y0, z1), V(x, y1, z1)}, chain, element);
}

// A leaf with no vertices that passes the chain on.
inline spxGBSPLeaf Empty(int chain = 0)
{
    spxGBSPLeaf leaf;
    leaf.m_chain = chain;
    return leaf;
}

inline spxGBSPNode Node(const mlVector4D& plane, int inside, int outside,
                        const spxGBSPLeaf& polygons = spxGBSPLeaf(),
                        const spBoundingVolume& volume = spBoundingVolume(mlVector3DZero, 10000.0f))
{
    spxGBSPNode node;
    node.m_plane = plane;
    node.m_inside = inside;
    node.m_outside = outside;
    node.m_boundingVolume = volume;
    node.m_polygons = polygons;
    return node;
}

// A world of side × side × layers horizontal squares, 10 units apart on a grid (size 4 each, at
// heights 0, 10, ...), split by a balanced tree of planes between the cells. Every square names
// element 0.
class GridWorld
{
public:
    GridWorld(int side, int layers) : m_side(side), m_layers(layers)
    {
        for (int k = 0; k < layers; ++k)
            for (int j = 0; j < side; ++j)
                for (int i = 0; i < side; ++i)
                {
                    const float x = 10.0f * static_cast<float>(i);
                    const float y = 10.0f * static_cast<float>(j);
                    m_leaves.push_back(Square(x, y, x + 4.0f, y + 4.0f, 10.0f * static_cast<float>(k), 0, 0));
                }
        m_root = Split(0, side, 0, side, 0, layers);
    }

    // Builds the tree from the arrays, with one element.
    bool BuildInto(spxGBSPTree& tree) const
    {
        return tree.Build(m_nodes.data(), static_cast<int>(m_nodes.size()), m_leaves.data(),
                          static_cast<int>(m_leaves.size()), m_root, 1);
    }

    int m_side;
    int m_layers;
    std::vector<spxGBSPNode> m_nodes;
    std::vector<spxGBSPLeaf> m_leaves;
    int m_root = 0;

private:
    // The tree index of the cells [i0, i1) × [j0, j1) × [k0, k1), split across the longest side.
    int Split(int i0, int i1, int j0, int j1, int k0, int k1)
    {
        if (i1 - i0 == 1 && j1 - j0 == 1 && k1 - k0 == 1)
            return -((k0 * m_side + j0) * m_side + i0) - 1;
        const int si = i1 - i0;
        const int sj = j1 - j0;
        const int sk = k1 - k0;
        mlVector4D plane(0, 0, 0, 0);
        int inside = 0;
        int outside = 0;
        if (si >= sj && si >= sk)
        {
            const int m = (i0 + i1) / 2;
            plane = mlVector4D(1, 0, 0, 10.0f * static_cast<float>(m) - 3.0f);
            outside = Split(i0, m, j0, j1, k0, k1);
            inside = Split(m, i1, j0, j1, k0, k1);
        }
        else if (sj >= sk)
        {
            const int m = (j0 + j1) / 2;
            plane = mlVector4D(0, 1, 0, 10.0f * static_cast<float>(m) - 3.0f);
            outside = Split(i0, i1, j0, m, k0, k1);
            inside = Split(i0, i1, m, j1, k0, k1);
        }
        else
        {
            const int m = (k0 + k1) / 2;
            plane = mlVector4D(0, 0, 1, 10.0f * static_cast<float>(m) - 5.0f);
            outside = Split(i0, i1, j0, j1, k0, m);
            inside = Split(i0, i1, j0, j1, m, k1);
        }
        const mlVector3D low(10.0f * static_cast<float>(i0), 10.0f * static_cast<float>(j0),
                             10.0f * static_cast<float>(k0));
        const mlVector3D high(10.0f * static_cast<float>(i1), 10.0f * static_cast<float>(j1),
                              10.0f * static_cast<float>(k1));
        const mlVector3D centre = (low + high) * 0.5f;
        m_nodes.push_back(Node(plane, inside, outside, spxGBSPLeaf(),
                               spBoundingVolume(centre, (high - centre).Magnitude())));
        return static_cast<int>(m_nodes.size());
    }
};

} // namespace spTest
