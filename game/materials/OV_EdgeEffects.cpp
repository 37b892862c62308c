/*
 * Turns the triangles of a mesh surface into a list of edges, each knowing its end points, their
 * normals and up to two adjoining faces. AddMeshSurface feeds the three sides of each triangle to
 * AddEdge, which merges a side into a matching edge that still has one face or appends it. Further
 * passes over the finished list average the face normals of coplanar triangles, drop flat edges
 * and rebuild vertex normals from face normals; each later pass sees what the earlier ones
 * changed. Clones point at the same edge list as their source, so a change made through one node
 * shows in the others.
 */
#include "game/materials/OV_EdgeEffects.h"

#include "game/materials/OV_MaterialParameters.h"
#include "game/materials/OV_MeshTriangles.h"
#include "game/materials/OV_PrimitiveRenderer.h"

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_VertexSet.h"

#include <cmath>
#include <cstddef>
#include <memory>

namespace
{

// Used for matching end points in Merge and for recognising a zero second face normal.
constexpr float c_endTolerance = 0.001f;
constexpr float c_zeroNormalTolerance = 0.0001f;
// Largest distance from a plane at which a point still counts as lying in it.
constexpr float c_planeTolerance = 0.01f;
constexpr float c_touchTolerance = 0.005f;
// Limits how many edges one averaging step can write back, separately for first and second faces.
constexpr int c_coplanarListSize = 32;

const mlVector3D c_zero(0.0f, 0.0f, 0.0f);

// Each of x, y and z of the difference strictly inside (-t, t).
bool Within(const mlVector3D& a, const mlVector3D& b, float t)
{
    const mlVector3D d = a - b;
    return d.x > -t && d.x < t && d.y > -t && d.y < t && d.z > -t && d.z < t;
}

// Takes its argument by value, so the caller's vector stays as it was.
mlVector3D Normalised(mlVector3D v)
{
    v.Normalise();
    return v;
}

// Averages two directions and restores unit length: (1, 0, 0) and (0, 1, 0) give (0.5, 0.5, 0),
// then about (0.707, 0.707, 0).
mlVector3D Midpoint(const mlVector3D& a, const mlVector3D& b)
{
    return Normalised((a + b) * 0.5f);
}

// The plane through three points as a unit normal and an offset; zero for points in a line.
struct Plane
{
    mlVector3D m_normal;
    float m_offset;

    Plane(const mlVector3D& a, const mlVector3D& b, const mlVector3D& c)
        : m_normal(mlVectorCross(b - a, c - a)), m_offset(0.0f)
    {
        if (!m_normal.NormaliseSafe())
            m_normal = c_zero;
        // The product of two vectors is their dot product, so the offset is the plane's signed
        // distance from the origin along the normal. A zero normal gives offset 0.
        m_offset = m_normal * a;
    }
    bool Holds(const mlVector3D& p) const { return std::fabs(m_normal * p - m_offset) < c_planeTolerance; }
};

} // namespace

// The two unnamed texture coordinates are ignored. They are accepted so that AddEdge can construct
// either edge type with one argument list.
ovGeometryEdge::ovGeometryEdge(const mlVector3D& vertex0, const mlVector3D& vertexNormal0,
                               const mlVector3D& vertex1, const mlVector3D& vertexNormal1,
                               const mlVector3D& faceNormal0, const mlVector3D& faceNormal1,
                               const mlVector3D& oppositeVertex0, const mlVector3D& oppositeVertex1,
                               const mlVector2D&, const mlVector2D&)
    : m_vertex0(vertex0), m_vertex1(vertex1), m_faceNormal0(faceNormal0), m_faceNormal1(faceNormal1),
      m_vertexNormal0(vertexNormal0), m_vertexNormal1(vertexNormal1), m_oppositeVertex0(oppositeVertex0),
      m_oppositeVertex1(oppositeVertex1)
{
}

// ovGeometryEdge::Merge writes neither coordinate, so a merged edge keeps those of the triangle
// that created it.
ovGeometryEdgeWithTextureCoords::ovGeometryEdgeWithTextureCoords(
    const mlVector3D& vertex0, const mlVector3D& vertexNormal0, const mlVector3D& vertex1,
    const mlVector3D& vertexNormal1, const mlVector3D& faceNormal0, const mlVector3D& faceNormal1,
    const mlVector3D& oppositeVertex0, const mlVector3D& oppositeVertex1, const mlVector2D& textureCoords0,
    const mlVector2D& textureCoords1)
    : ovGeometryEdge(vertex0, vertexNormal0, vertex1, vertexNormal1, faceNormal0, faceNormal1,
                     oppositeVertex0, oppositeVertex1, textureCoords0, textureCoords1),
      m_textureCoords0(textureCoords0), m_textureCoords1(textureCoords1)
{
}

// A zero normal marks an empty second side. A real face normal has unit length, so at least one
// component is 0.577 or more in size and cannot be mistaken for the mark.
bool ovGeometryEdge::HasSecondFace() const
{
    return !Within(m_faceNormal1, c_zero, c_endTolerance);
}

// Takes the first face of the other edge as this edge's second face and returns true, or returns
// false and changes nothing. An edge that already has two faces refuses, so a third triangle on
// the same side starts a new entry in the list.
bool ovGeometryEdge::Merge(const ovGeometryEdge& other)
{
    if (HasSecondFace())
        return false;
    if (Within(m_vertex0, other.m_vertex0, c_endTolerance) &&
        Within(m_vertex1, other.m_vertex1, c_endTolerance))
    {
        m_vertexNormal0 = Midpoint(m_vertexNormal0, other.m_vertexNormal0);
        m_vertexNormal1 = Midpoint(m_vertexNormal1, other.m_vertexNormal1);
    }
    else if (Within(m_vertex1, other.m_vertex0, c_endTolerance) &&
             Within(m_vertex0, other.m_vertex1, c_endTolerance))
    {
        // The other edge runs the opposite way, as neighbouring triangles with the same winding
        // do, so its vertex 0 lies at this edge's vertex 1 and the normals are paired crosswise.
        m_vertexNormal1 = Midpoint(m_vertexNormal1, other.m_vertexNormal0);
        m_vertexNormal0 = Midpoint(m_vertexNormal0, other.m_vertexNormal1);
    }
    else
        return false;
    m_faceNormal1 = other.m_faceNormal0;
    m_oppositeVertex1 = other.m_oppositeVertex0;
    return true;
}

template <typename T>
ovEdgeEffect<T>::ovEdgeEffect() = default;

// The set has to exist before AddMeshSurface runs, because AddEdge dereferences it without a test.
// This node deletes the set in its destructor.
template <typename T>
ovEdgeEffect<T>::ovEdgeEffect(const spMeshSurface& surface, bool useVertexNormals,
                              const ovMeshElementSelection* selection)
    : m_edgeSet(new EdgeSet), m_ownsEdgeSet(true)
{
    AddMeshSurface(surface, useVertexNormals, selection);
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

// Uses the caller's set directly without copying it, so the set must live as long as the node
// does.
template <typename T>
ovEdgeEffect<T>::ovEdgeEffect(EdgeSet& edges) : m_edgeSet(&edges)
{
    CalculateBoundingSphere();
    SetAttribute(spSceneNodeAttribute_Visible, true);
}

// Clones never own the set they share, so the owning node has to outlive them.
template <typename T>
ovEdgeEffect<T>::~ovEdgeEffect()
{
    if (m_ownsEdgeSet)
        delete m_edgeSet;
}

template <typename T>
void ovEdgeEffect<T>::CloneData(spSceneNode* destination) const
{
    spSceneNode::CloneData(destination);
    // The factory made the target from this node's own class name.
    auto* target = static_cast<ovEdgeEffect<T>*>(destination);
    // A set the target already owns is released before its pointer is overwritten. The bounding
    // volume can be copied as it stands because both nodes then use the same edges.
    if (target->m_ownsEdgeSet)
        delete target->m_edgeSet;
    target->m_edgeSet = m_edgeSet;
    target->m_ownsEdgeSet = false;
    target->m_edgeBoundingVolume = m_edgeBoundingVolume;
}

// Adds to whatever the set already holds, so sides of different surfaces can merge where they
// meet. A surface without a vertex set leaves the node unchanged.
template <typename T>
void ovEdgeEffect<T>::AddMeshSurface(const spMeshSurface& surface, bool useVertexNormals,
                                     const ovMeshElementSelection* selection)
{
    spVertexSet* set = surface.GetVertexSet();
    if (set == nullptr)
        return;
    const int vertexCount = set->GetVertexCount();
    spVertexIteratorGroup vertices(*set, spVertexSet::Read);
    // If normals are requested but the vertex set has none, the directions from the sphere's
    // centre are used instead.
    const bool vertexNormals = useVertexNormals && vertices.m_normal.IsValid();
    const mlVector3D centre = surface.GetBoundingVolume().GetSphereCentre();

    auto addTriangle = [&](int i0, int i1, int i2)
    {
        // Repeated indices, such as those joining triangle strips, describe no triangle, and an
        // index past the end would read outside the vertex data.
        if (i0 == i1 || i1 == i2 || i0 == i2 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount ||
            !vertices.m_position.IsValid())
            return;
        const mlVector3D p0 = vertices.m_position[i0];
        const mlVector3D p1 = vertices.m_position[i1];
        const mlVector3D p2 = vertices.m_position[i2];
        mlVector3D face = mlVectorCross(p1 - p0, p2 - p0);
        if (!face.NormaliseSafe())
            return; // no area: no direction to give the face
        mlVector3D n0, n1, n2;
        if (vertexNormals)
        {
            n0 = vertices.m_normal[i0];
            n1 = vertices.m_normal[i1];
            n2 = vertices.m_normal[i2];
            // The winding does not decide which way a face points; the vertex normals do. A face
            // of (0, 0, 1) with normals summing to (0, 0, -3) gives -3 and is turned to (0, 0,
            // -1).
            if (face * (n0 + n1 + n2) < 0.0f)
                face = -face;
        }
        else
        {
            // Without vertex normals, outward is taken to mean away from the centre of the
            // surface's bounding sphere, for the corners and for the face alike.
            n0 = Normalised(p0 - centre);
            n1 = Normalised(p1 - centre);
            n2 = Normalised(p2 - centre);
            if (face * (p0 - centre) < 0.0f)
                face = -face;
        }
        mlVector2D t0(0.0f, 0.0f), t1(0.0f, 0.0f), t2(0.0f, 0.0f);
        if (vertices.m_textureCoords.IsValid())
        {
            t0 = vertices.m_textureCoords[i0];
            t1 = vertices.m_textureCoords[i1];
            t2 = vertices.m_textureCoords[i2];
        }
        // Each side is passed with the triangle's remaining corner as its opposite vertex, and the
        // texture coordinates follow the same order as the end points.
        AddEdge(p0, n0, p1, n1, face, p2, t0, t1);
        AddEdge(p1, n1, p2, n2, face, p0, t1, t2);
        AddEdge(p2, n2, p0, n0, face, p1, t2, t0);
    };

    ovForEachSelectedTriangle(surface, selection, addTriangle);
    CalculateBoundingSphere();
    set->Unlock();
}

// Searches the whole list for each side, so the cost grows with the square of the edge count. Two
// triangles forming a quad pass six sides: the first three are appended, the shared diagonal
// merges and the other two are appended, leaving five edges.
template <typename T>
void ovEdgeEffect<T>::AddEdge(const mlVector3D& vertex0, const mlVector3D& vertexNormal0,
                              const mlVector3D& vertex1, const mlVector3D& vertexNormal1,
                              const mlVector3D& faceNormal, const mlVector3D& oppositeVertex,
                              const mlVector2D& textureCoords0, const mlVector2D& textureCoords1)
{
    // The zero second normal tells Merge and HasSecondFace that this side is still free.
    const T candidate(vertex0, vertexNormal0, vertex1, vertexNormal1, faceNormal, c_zero, oppositeVertex,
                      c_zero, textureCoords0, textureCoords1);
    for (T& edge : *m_edgeSet)
        if (edge.Merge(candidate))
            return;
    m_edgeSet->push_back(candidate);
}

// Centres the sphere on the average of all end points and reaches to the farthest one. It encloses
// every edge but need not be the smallest such sphere, as a vertex counts once for each edge using
// it. One edge from (0, 0, 0) to (2, 0, 0) gives centre (1, 0, 0) and radius 1.
template <typename T>
void ovEdgeEffect<T>::CalculateBoundingSphere()
{
    const int count = EdgeCount();
    // An empty list would otherwise divide by zero below.
    if (count == 0)
    {
        m_edgeBoundingVolume = spBoundingVolume(c_zero, 0.0f);
        return;
    }
    mlVector3D sum = c_zero;
    for (const T& edge : *m_edgeSet)
        sum += edge.m_vertex0 + edge.m_vertex1;
    const mlVector3D centre = sum * (1.0f / (2.0f * static_cast<float>(count)));
    float largest = 0.0f;
    for (const T& edge : *m_edgeSet)
    {
        // Distances are compared squared, so a single square root at the end is enough.
        largest = std::fmax(largest, (edge.m_vertex0 - centre).MagnitudeSquared());
        largest = std::fmax(largest, (edge.m_vertex1 - centre).MagnitudeSquared());
    }
    m_edgeBoundingVolume = spBoundingVolume(centre, std::sqrt(largest));
}

// Draws the edges in white, the first face normals in green and the vertex normals in black, each
// normal starting at an end point. An edge without a second face gets a line of no length for it.
template <typename T>
void ovEdgeEffect<T>::Render()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr || m_edgeSet == nullptr)
        return;
    constexpr int c_bufferSize = 64;
    spPrimitiveVertex lines[c_bufferSize];
    int waiting = 0;
    auto line = [&](const mlVector3D& a, const mlVector3D& b, uint32_t colour)
    {
        const spPrimitiveVertex pair[2] = {ovPrimitiveVertex(a, colour), ovPrimitiveVertex(b, colour)};
        device->RenderPrimitive(spRenderPrimitive_LineList, pair, 2);
    };
    for (const T& edge : *m_edgeSet)
    {
        // Each edge adds two vertices, so a batch is sent once it holds 62 of them, which is 31
        // edges. The test comes before the writes, so the buffer cannot overrun.
        if (waiting >= c_bufferSize - 2)
        {
            device->RenderPrimitive(spRenderPrimitive_LineList, lines, waiting);
            waiting = 0;
        }
        lines[waiting++] = ovPrimitiveVertex(edge.m_vertex0, 0xFFFFFFFFu);
        lines[waiting++] = ovPrimitiveVertex(edge.m_vertex1, 0xFFFFFFFFu);
        line(edge.m_vertex0, edge.m_vertex0 + edge.m_faceNormal0, 0xFF00FF00u);
        line(edge.m_vertex0, edge.m_vertex0 + edge.m_faceNormal1, 0xFF0000FFu);
        line(edge.m_vertex0, edge.m_vertex0 + edge.m_vertexNormal0, 0xFF000000u);
        line(edge.m_vertex1, edge.m_vertex1 + edge.m_vertexNormal1, 0xFF000000u);
    }
    // Sends the last, partly filled batch, which the loop itself never does.
    if (waiting > 0)
        device->RenderPrimitive(spRenderPrimitive_LineList, lines, waiting);
}

// The two arrays hold one flag per edge for its first and second face, and start out false.
// Although the method is const, it rewrites normals in the shared edge set.
template <typename T>
void ovEdgeEffect<T>::FixBadFaceNormals() const
{
    const int count = EdgeCount();
    std::unique_ptr<bool[]> fixed0(new bool[static_cast<std::size_t>(count) + 1]());
    std::unique_ptr<bool[]> fixed1(new bool[static_cast<std::size_t>(count) + 1]());
    for (int i = 0; i < count; ++i)
        FindCoplanearEdgesAndFixNormals(i, fixed0.get(), fixed1.get());
}

template <typename T>
void ovEdgeEffect<T>::FindCoplanearEdgesAndFixNormals(int index, bool* fixed0, bool* fixed1) const
{
    EdgeSet& edges = *m_edgeSet;
    const int count = EdgeCount();
    // One triangle of edge index: the plane through the edge and its opposite vertex, oriented by
    // its face normal; every triangle in that plane facing the same side takes the average.
    auto fix = [&](const Plane& plane, const mlVector3D& ownNormal, mlVector3D& target, bool& targetFixed)
    {
        // The plane comes from vertex positions; the stored normal only chooses its side. It must
        // be read here, before the write to target, because the callers pass the same field as
        // both ownNormal and target.
        const mlVector3D q = plane.m_normal * ownNormal < 0.0f ? -plane.m_normal : plane.m_normal;
        // The average starts from the geometric normal, not the stored one. With q = (0, 0, 1) and
        // one neighbour of (0, 0.6, 0.8) the sum is (0, 0.6, 1.8), which normalises to about (0,
        // 0.316, 0.949).
        mlVector3D sum = q;
        int first[c_coplanarListSize];
        int second[c_coplanarListSize];
        int firstCount = 0;
        int secondCount = 0;
        for (int j = 0; j < count; ++j)
        {
            // The edge's own other face is not gathered here, even if coplanar; the second call
            // below deals with it.
            if (j == index)
                continue;
            const T& edge = edges[static_cast<std::size_t>(j)];
            if (!plane.Holds(edge.m_vertex0) || !plane.Holds(edge.m_vertex1))
                continue;
            if (plane.Holds(edge.m_oppositeVertex0) && q * edge.m_faceNormal0 > 0.0f)
            {
                sum += edge.m_faceNormal0;
                // Once the list is full, further normals still enter the average but are not
                // overwritten or marked here.
                if (firstCount < c_coplanarListSize)
                    first[firstCount++] = j;
            }
            if (plane.Holds(edge.m_oppositeVertex1) && q * edge.m_faceNormal1 > 0.0f &&
                !Within(edge.m_faceNormal1, c_zero, c_zeroNormalTolerance))
            {
                sum += edge.m_faceNormal1;
                if (secondCount < c_coplanarListSize)
                    second[secondCount++] = j;
            }
        }
        sum.Normalise();
        target = sum;
        targetFixed = true;
        for (int k = 0; k < firstCount; ++k)
        {
            edges[static_cast<std::size_t>(first[k])].m_faceNormal0 = sum;
            // Marking the face as well as writing it keeps a later call for that edge from
            // averaging it a second time.
            fixed0[first[k]] = true;
        }
        for (int k = 0; k < secondCount; ++k)
        {
            edges[static_cast<std::size_t>(second[k])].m_faceNormal1 = sum;
            fixed1[second[k]] = true;
        }
    };
    T& edge = edges[static_cast<std::size_t>(index)];
    // The two calls order their plane points differently, which does not matter because fix turns
    // the plane normal to the side of the stored face normal.
    if (!fixed0[index])
        fix(Plane(edge.m_vertex0, edge.m_oppositeVertex0, edge.m_vertex1), edge.m_faceNormal0,
            edge.m_faceNormal0, fixed0[index]);
    if (!fixed1[index] && !Within(edge.m_faceNormal1, c_zero, c_zeroNormalTolerance))
        fix(Plane(edge.m_vertex0, edge.m_vertex1, edge.m_oppositeVertex1), edge.m_faceNormal1,
            edge.m_faceNormal1, fixed1[index]);
}

// Erases an edge when both opposite vertices lie within the tolerance of both face planes,
// measured from vertex 0. With offsets (0, 1, 0) and (0, -1, 0) and both normals (0, 0, 1), all
// four products are 0 and the edge goes. If the second face folds down to offset (0, 0, -1) with
// normal (0, 1, 0), one product is 1 and it stays. The comparison is strict, so a tolerance of 0
// removes nothing.
template <typename T>
void ovEdgeEffect<T>::RemoveFlatEdges(float tolerance)
{
    if (m_edgeSet == nullptr)
        return;
    auto flat = [tolerance](float d) { return d > -tolerance && d < tolerance; };
    // Erasing moves the next edge into position i, so the index advances only when an edge is
    // kept.
    for (std::size_t i = 0; i < m_edgeSet->size();)
    {
        const T& edge = (*m_edgeSet)[i];
        const mlVector3D d0 = edge.m_oppositeVertex0 - edge.m_vertex0;
        const mlVector3D d1 = edge.m_oppositeVertex1 - edge.m_vertex0;
        if (flat(d0 * edge.m_faceNormal0) && flat(d0 * edge.m_faceNormal1) && flat(d1 * edge.m_faceNormal0) &&
            flat(d1 * edge.m_faceNormal1))
            m_edgeSet->erase(m_edgeSet->begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

// Reads only face normals and writes only vertex normals, so the order of the edges does not
// affect the result. Faces whose edges were all removed earlier no longer contribute.
template <typename T>
void ovEdgeEffect<T>::SmoothVertexNormals() const
{
    if (m_edgeSet == nullptr)
        return;
    for (T& edge : *m_edgeSet)
    {
        edge.m_vertexNormal0 = Normalised(FindFaceNormalsTouchingVertex(edge.m_vertex0));
        edge.m_vertexNormal1 = Normalised(FindFaceNormalsTouchingVertex(edge.m_vertex1));
    }
}

// Returns the plain sum; the caller normalises it. A face counts once for each listed edge that
// touches the vertex. At a cube corner with three two-faced edges, each of the three face normals
// enters twice, giving (2, 2, 2) and, normalised, about 0.577 on each axis.
template <typename T>
mlVector3D ovEdgeEffect<T>::FindFaceNormalsTouchingVertex(const mlVector3D& vertex) const
{
    mlVector3D sum = c_zero;
    if (m_edgeSet == nullptr)
        return sum;
    for (const T& edge : *m_edgeSet)
        if (Within(edge.m_vertex0, vertex, c_touchTolerance) ||
            Within(edge.m_vertex1, vertex, c_touchTolerance))
            sum += edge.m_faceNormal0 + edge.m_faceNormal1;
    return sum;
}

// The member templates are defined in this source file, so other files can link only against the
// edge types instantiated here. A new edge type needs its own line, and a registration below if
// its nodes are to be cloned.
template class ovEdgeEffect<ovGeometryEdge>;
template class ovEdgeEffect<ovGeometryEdgeWithTextureCoords>;

namespace
{

// Returns a node without edges of its own; CloneData then points it at the source's set.
template <typename T>
spSceneNode* MakeEdgeEffect()
{
    return new ovEdgeEffect<T>;
}

// Cloning finds a node's class by name: both edge-set nodes register so that a clone shares edges.
const spSceneNodeClassRegistration s_registration(ovEdgeEffectName<ovGeometryEdge>::c_className,
                                                  ovEdgeEffect<ovGeometryEdge>::GetStaticTypeInformation(),
                                                  &MakeEdgeEffect<ovGeometryEdge>);
const spSceneNodeClassRegistration
    s_registrationWithTextureCoords(ovEdgeEffectName<ovGeometryEdgeWithTextureCoords>::c_className,
                                    ovEdgeEffect<ovGeometryEdgeWithTextureCoords>::GetStaticTypeInformation(),
                                    &MakeEdgeEffect<ovGeometryEdgeWithTextureCoords>);

} // namespace
