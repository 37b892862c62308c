/*
 * Makes triangles from a height function, wraps them as face records, and sorts them by their x/y
 * bounds into a cell grid or a quad tree before filling a database. A face is known by its
 * position in the list handed in, so that list must keep its order between sorting and filling.
 * The brute-force functions scan plain triangles instead and return the earliest time as a
 * fraction of start to end. Their value for a miss, 2, is also the starting time in a fresh
 * result, so the two can be compared directly.
 */
#pragma once
// Terrain and tree builders for the tests and benchmarks of the two-level and quad-tree face
// databases: regular triangulations over the ground plane, the databases filled from them the way
// the level tools would, and brute-force answers over every face for comparison.

#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneFaceDataQT.h"
#include "physics/PL_CollisionSceneFaceDataTwo.h"
#include "physics/PL_CollisionSceneGrid.h"
#include "physics/PL_CollisionSceneGridBuilder.h"
#include "physics/PL_CollisionTest.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace plFaceTest
{

inline mlVector3D V(float x, float y, float z)
{
    return mlVector3D(x, y, z);
}

inline plCollisionStruct::Triangle Tri(const mlVector3D& a, const mlVector3D& b, const mlVector3D& c)
{
    mlVector3D n = mlVectorCross(b - a, c - a);
    n.Normalise();
    return plCollisionStruct::Triangle{a, b, c, {n, n * a}};
}

// A square of side `size` cut into n × n squares of two triangles each (normals up), heights from
// the function; 2 n² triangles from (0, 0).
inline std::vector<plCollisionStruct::Triangle> Terrain(int n, float size,
                                                        const std::function<float(float, float)>& z)
{
    std::vector<plCollisionStruct::Triangle> out;
    const float step = size / static_cast<float>(n);
    for (int i = 0; i < n; ++i)
    {
        for (int j = 0; j < n; ++j)
        {
            const float x0 = static_cast<float>(i) * step, x1 = x0 + step;
            const float y0 = static_cast<float>(j) * step, y1 = y0 + step;
            const mlVector3D a = V(x0, y0, z(x0, y0)), b = V(x1, y0, z(x1, y0));
            const mlVector3D c = V(x0, y1, z(x0, y1)), d = V(x1, y1, z(x1, y1));
            // Both triangles share the diagonal a-d and run counter-clockwise seen from above,
            // which turns their normals up. Square (i, j) gives triangles 2 * (i * n + j) and the
            // one after: for n = 4, square (1, 2) gives 12 and 13.
            out.push_back(Tri(a, b, d));
            out.push_back(Tri(a, d, c));
        }
    }
    return out;
}

inline void Bounds(const plCollisionStruct::Triangle& t, float& x0, float& y0, float& x1, float& y1)
{
    x0 = std::min({t.T0.x, t.T1.x, t.T2.x});
    x1 = std::max({t.T0.x, t.T1.x, t.T2.x});
    y0 = std::min({t.T0.y, t.T1.y, t.T2.y});
    y1 = std::max({t.T0.y, t.T1.y, t.T2.y});
}

inline plCollisionFaceTwo TwoFace(const plCollisionStruct::Triangle& t, unsigned int flags = 0x01000000u)
{
    plCollisionFaceTwo face{};
    face.m_triangle = t;
    face.m_flags = flags;
    return face;
}

// The two-level database of the triangles over a grid of square cells from `corner`, coarse cells
// of 4 × 4.
inline bool BuildTwo(plCollisionSceneFaceDataTwo& data, const std::vector<plCollisionFaceTwo>& faces,
                     float minX, float minY, float maxX, float maxY, float cellSize)
{
    // A coarse cell is four cells wide. The quotient is cut down to a whole number, so one is
    // added to cover the far border: a width of 32 with cells of 1 gives 8 + 1 = 9 coarse cells,
    // and a face ending at 32 still lies inside.
    const int coarseX = static_cast<int>((maxX - minX) / cellSize / 4.0f) + 1;
    const int coarseY = static_cast<int>((maxY - minY) / cellSize / 4.0f) + 1;
    plCollisionSceneGridBuilder builder(V(minX, minY, 0), cellSize, coarseX, coarseY, 4);
    for (size_t i = 0; i < faces.size(); ++i)
    {
        float x0, y0, x1, y1;
        Bounds(faces[i].m_triangle, x0, y0, x1, y1);
        // The element number is the face's index in the same array that data.Build receives below.
        builder.AddElement(static_cast<int>(i), x0, y0, x1, y1);
    }
    plCollisionSceneGrid grid;
    // The grid has to be built first; if that fails, data is not touched.
    return builder.Build(grid) && data.Build(faces.data(), static_cast<int>(faces.size()), grid);
}

inline plCollisionFaceQT QTFace(const plCollisionStruct::Triangle& t, unsigned int flags = 0x01000000u)
{
    plCollisionFaceQT face{};
    face.m_triangle = t;
    face.m_flags = flags;
    return face;
}

inline plCollisionFaceQT QTQuad(const mlVector3D& origin, const mlVector3D& e1, const mlVector3D& e2)
{
    plCollisionFaceQT face{};
    mlVector3D n = mlVectorCross(e1, e2);
    n.Normalise();
    face.m_quad = plCollisionStruct::ParallelQuad{origin, e1, e2, {n, n * origin}};
    // This bit makes QuadTreeBuilder::Add read m_quad; without it the bounds would come from
    // m_triangle, which is left zeroed here.
    face.m_flags = 0x08000000u;
    return face;
}

// A quad tree over the square [x0, x0 + size]² split down to leaves of at most leafFaces faces or
// maxDepth levels; a face goes to every leaf its x/y bounds touch.
class QuadTreeBuilder
{
public:
    // The whole tree is made here. The face list is kept by reference, so it must outlive the
    // builder and stay unchanged until Build.
    QuadTreeBuilder(const std::vector<plCollisionFaceQT>& faces, float x0, float y0, float size,
                    int leafFaces, int maxDepth)
        : m_faces(faces), m_leafFaces(leafFaces), m_maxDepth(maxDepth)
    {
        std::vector<int> all(faces.size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = static_cast<int>(i);
        Add(-1, all, mlVector2D(x0 + size / 2, y0 + size / 2), mlVector2D(size / 2, size / 2), 0);
    }

    bool Build(plCollisionSceneFaceDataQT& data) const
    {
        std::vector<plCollisionSceneFaceDataQT::NodeDescription> nodes(m_nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            nodes[i] = m_nodes[i];
            // The list pointers are set on a copy of the nodes, once the lists are final, so Build
            // can run more than once. Inner nodes and empty leaves get null with a count of 0.
            nodes[i].m_faces = m_lists[i].empty() ? nullptr : m_lists[i].data();
        }
        return data.Build(m_faces.data(), static_cast<int>(m_faces.size()), nodes.data(),
                          static_cast<int>(nodes.size()));
    }

    int Depth() const { return m_depth; }

private:
    int Add(int parent, const std::vector<int>& faces, const mlVector2D& centre, const mlVector2D& half,
            int depth)
    {
        const int index = static_cast<int>(m_nodes.size());
        m_nodes.push_back({parent, {-1, -1, -1, -1}, centre, half, nullptr, 0});
        m_lists.emplace_back();
        m_depth = std::max(m_depth, depth);
        // The depth limit is needed because faces meeting at one point can all fall into the same
        // child at each level, so the count alone might not end the recursion.
        if (static_cast<int>(faces.size()) <= m_leafFaces || depth >= m_maxDepth)
        {
            m_lists[static_cast<size_t>(index)] = faces;
            m_nodes[static_cast<size_t>(index)].m_faceCount = static_cast<int>(faces.size());
            return index;
        }
        const mlVector2D quarter(half.x / 2, half.y / 2);
        for (int k = 0; k < 4; ++k)
        {
            // Bit 0 of k picks the side in x and bit 1 the side in y. For centre (8, 8) and half
            // size 8, k = 2 gives the child centre (4, 12).
            const mlVector2D c(centre.x + ((k & 1) ? quarter.x : -quarter.x),
                               centre.y + ((k & 2) ? quarter.y : -quarter.y));
            std::vector<int> inside;
            for (int f : faces)
            {
                float x0, y0, x1, y1;
                const plCollisionFaceQT& face = m_faces[static_cast<size_t>(f)];
                if (face.m_flags & 0x08000000u)
                {
                    const plCollisionStruct::ParallelQuad& q = face.m_quad;
                    x0 = std::min({q.O.x, q.O.x + q.e1.x, q.O.x + q.e2.x, q.O.x + q.e1.x + q.e2.x});
                    x1 = std::max({q.O.x, q.O.x + q.e1.x, q.O.x + q.e2.x, q.O.x + q.e1.x + q.e2.x});
                    y0 = std::min({q.O.y, q.O.y + q.e1.y, q.O.y + q.e2.y, q.O.y + q.e1.y + q.e2.y});
                    y1 = std::max({q.O.y, q.O.y + q.e1.y, q.O.y + q.e2.y, q.O.y + q.e1.y + q.e2.y});
                }
                else
                {
                    Bounds(face.m_triangle, x0, y0, x1, y1);
                }
                // Borders count as inside, so a face that ends exactly on a dividing line goes to
                // the children on both sides. Only bounds are compared, so a child may list a face
                // that does not cross it.
                if (x1 >= c.x - quarter.x && x0 <= c.x + quarter.x && y1 >= c.y - quarter.y &&
                    y0 <= c.y + quarter.y)
                    inside.push_back(f);
            }
            const int child = Add(index, inside, c, quarter, depth + 1);
            // The node is looked up again by index because the recursive call adds to m_nodes and
            // may move its storage; a reference taken earlier would dangle.
            m_nodes[static_cast<size_t>(index)].m_children[k] = child;
        }
        return index;
    }

    const std::vector<plCollisionFaceQT>& m_faces;
    int m_leafFaces;
    int m_maxDepth;
    int m_depth = 0;
    std::vector<plCollisionSceneFaceDataQT::NodeDescription> m_nodes;
    std::vector<std::vector<int>> m_lists;
};

// The brute-force answers: every face tested, the earliest time kept; 2 when nothing is hit.
inline float BruteRay(const std::vector<plCollisionStruct::Triangle>& faces, const mlVector3D& start,
                      const mlVector3D& end)
{
    float best = 2.0f;
    for (const plCollisionStruct::Triangle& face : faces)
    {
        // Left unset because it is read only after a hit has written it.
        float t;
        if (plCollisionTest::Ray_Triangle(t, start, end - start, face) && t < best)
            best = t;
    }
    return best;
}

inline float BruteSphere(const std::vector<plCollisionStruct::Triangle>& faces, const mlVector3D& start,
                         const mlVector3D& end, float radius, bool noFacingTest)
{
    float best = 2.0f;
    for (const plCollisionStruct::Triangle& face : faces)
    {
        // The best time so far goes in as the latest accepted time, and the strict comparison
        // below keeps the first of two equal hits.
        float t = best;
        mlVector3D contact, centre;
        if (plCollisionTest::SweptSphere_Triangle(t, contact, centre, start, end - start, radius, face,
                                                  noFacingTest) &&
            t < best)
            best = t;
    }
    return best;
}

inline float BruteBox(const std::vector<plCollisionStruct::Triangle>& faces, const mlVector3D& start,
                      const mlVector3D& end, const mlVector3D& halfExtents,
                      const plCollisionStruct::Basis& basis)
{
    float best = 2.0f;
    for (const plCollisionStruct::Triangle& face : faces)
    {
        float t = best;
        mlVector3D a, b;
        if (plCollisionTest::SweptOrientedBox_Triangle(t, a, b, start, end - start, halfExtents, basis,
                                                       face) &&
            t < best)
            best = t;
    }
    return best;
}

inline plSceneIntersectionResult Fresh()
{
    plSceneIntersectionResult result{};
    result.m_time = 2.0f;
    result.m_depth = -1.0f;
    return result;
}

// A small deterministic generator for query positions.
class Random
{
public:
    explicit Random(unsigned int seed) : m_state(seed) {}
    float Next(float low, float high)
    {
        m_state = m_state * 1664525u + 1013904223u;
        // The unsigned state wraps around by definition, so a seed gives the same sequence on
        // platforms with a 32-bit int. The shift leaves 24 bits, which a float holds exactly, and
        // 16777216 is 2 to the power 24, so the fraction stays below 1. A shifted value of 8388608
        // gives the midpoint: 5 for Next(0, 10).
        return low + (high - low) * static_cast<float>(m_state >> 8) / 16777216.0f;
    }

private:
    unsigned int m_state;
};

} // namespace plFaceTest
