#pragma once
// Edge sets: the distinct edges of a mesh surface, each with the normals of the one or two triangles
// that share it, the normals at its ends and the third vertex of each triangle. Edge effects (glows
// along a silhouette, converging teleport-in lines, the generic edge glow and smear) are drawn from
// them. ovEdgeEffect is a scene node that owns or shares such a list; a clone shares its source's.

#include "render/scene/SP_BoundingVolume.h"
#include "render/scene/SP_SceneNode.h"

#include "support/ML_Vector.h"

#include <vector>

class ovMeshElementSelection;
class spMeshSurface;

class ovGeometryEdge
{
public:
    ovGeometryEdge() = default;
    // The texture coordinates are not kept.
    ovGeometryEdge(const mlVector3D& vertex0, const mlVector3D& vertexNormal0, const mlVector3D& vertex1,
                   const mlVector3D& vertexNormal1, const mlVector3D& faceNormal0,
                   const mlVector3D& faceNormal1, const mlVector3D& oppositeVertex0,
                   const mlVector3D& oppositeVertex1, const mlVector2D& textureCoords0,
                   const mlVector2D& textureCoords1);

    // Takes the other edge's triangle as this edge's second when this edge has none yet and the ends
    // meet (within 0.001) in the same or the reversed direction; the end normals become the
    // normalised midpoints. False, nothing changed, otherwise.
    bool Merge(const ovGeometryEdge& other);
    // Whether the edge has its second triangle.
    bool HasSecondFace() const;

    mlVector3D m_vertex0;
    mlVector3D m_vertex1;
    mlVector3D m_faceNormal0;
    mlVector3D m_faceNormal1; // zero while the edge has one triangle
    mlVector3D m_vertexNormal0;
    mlVector3D m_vertexNormal1;
    mlVector3D m_oppositeVertex0;
    mlVector3D m_oppositeVertex1; // zero while the edge has one triangle
};

class ovGeometryEdgeWithTextureCoords : public ovGeometryEdge
{
public:
    ovGeometryEdgeWithTextureCoords() = default;
    ovGeometryEdgeWithTextureCoords(const mlVector3D& vertex0, const mlVector3D& vertexNormal0,
                                    const mlVector3D& vertex1, const mlVector3D& vertexNormal1,
                                    const mlVector3D& faceNormal0, const mlVector3D& faceNormal1,
                                    const mlVector3D& oppositeVertex0, const mlVector3D& oppositeVertex1,
                                    const mlVector2D& textureCoords0, const mlVector2D& textureCoords1);

    // Those of the first triangle that produced the edge.
    mlVector2D m_textureCoords0;
    mlVector2D m_textureCoords1;
};

// The class names the node factory knows the two edge-set nodes by (quotes included).
template <typename T>
struct ovEdgeEffectName;
template <>
struct ovEdgeEffectName<ovGeometryEdge>
{
    static constexpr const char* c_className = "\"EdgeEffect<ovGeometryEdge>\"";
};
template <>
struct ovEdgeEffectName<ovGeometryEdgeWithTextureCoords>
{
    static constexpr const char* c_className = "\"EdgeEffect<ovGeometryEdgeWithTextureCoords>\"";
};

template <typename T>
class ovEdgeEffect : public spSceneNode
{
public:
    using EdgeSet = std::vector<T>;

    static const spTypeInformation& GetStaticTypeInformation()
    {
        static const spTypeInformation s_type{ovEdgeEffectName<T>::c_className};
        return s_type;
    }
    const spTypeInformation& GetTypeInformation() const override { return GetStaticTypeInformation(); }

    // No edge set, not owning, an empty sphere (the factory's node).
    ovEdgeEffect();
    // Builds and owns the edge set of the surface (elements the selection refuses are left out);
    // the node is visible.
    ovEdgeEffect(const spMeshSurface& surface, bool useVertexNormals,
                 const ovMeshElementSelection* selection);
    // Points at the set without owning it (it must outlive the node); the node is visible.
    explicit ovEdgeEffect(EdgeSet& edges);
    // Deletes the set when it owns it.
    ~ovEdgeEffect() override;

    ovEdgeEffect(const ovEdgeEffect&) = delete;
    ovEdgeEffect& operator=(const ovEdgeEffect&) = delete;

    // A debug picture: each edge in white, its face normals in green and blue, its end normals in black.
    void Render() override;
    // The scene node's data; the target shares this node's edges without owning them.
    void CloneData(spSceneNode* destination) const override;

    // Adds the edges of the surface's triangles, then recomputes the sphere. Nothing without a vertex
    // set. Triangles with repeated or out-of-range indices, or of no area, are skipped.
    virtual void AddMeshSurface(const spMeshSurface& surface, bool useVertexNormals,
                                const ovMeshElementSelection* selection);
    // Merges one triangle edge into the first edge that takes it, else appends it.
    virtual void AddEdge(const mlVector3D& vertex0, const mlVector3D& vertexNormal0,
                         const mlVector3D& vertex1, const mlVector3D& vertexNormal1,
                         const mlVector3D& faceNormal, const mlVector3D& oppositeVertex,
                         const mlVector2D& textureCoords0, const mlVector2D& textureCoords1);

    // The sphere around every edge end (centre zero, radius 0 for no edges).
    void CalculateBoundingSphere();
    const spBoundingVolume& GetEdgeBoundingVolume() const { return m_edgeBoundingVolume; }

    // 0 without an edge set.
    int EdgeCount() const { return m_edgeSet != nullptr ? static_cast<int>(m_edgeSet->size()) : 0; }
    // The set, now the caller's; the node keeps pointing at it.
    EdgeSet* DetachEdgeSet()
    {
        m_ownsEdgeSet = false;
        return m_edgeSet;
    }
    EdgeSet* GetEdgeSet() const { return m_edgeSet; }
    bool OwnsEdgeSet() const { return m_ownsEdgeSet; }

    // Gives every group of triangles lying in one plane and facing one side of it a common averaged
    // face normal (the records change through the pointer).
    void FixBadFaceNormals() const;
    // One pass of the above for the edge's triangles that are not yet fixed.
    void FindCoplanearEdgesAndFixNormals(int index, bool* fixed0, bool* fixed1) const;
    // Erases every edge whose opposite vertices both lie within the tolerance of both face planes
    // taken through the edge's first end (a one-triangle edge: when its plane passes that near the
    // local origin).
    void RemoveFlatEdges(float tolerance);
    // Every end normal becomes the normalised sum of the face normals of the edges that touch it.
    void SmoothVertexNormals() const;
    // The sum of both face normals of every edge with an end within 0.005 of the point.
    mlVector3D FindFaceNormalsTouchingVertex(const mlVector3D& vertex) const;

protected:
    EdgeSet* m_edgeSet = nullptr;
    bool m_ownsEdgeSet = false;
    spBoundingVolume m_edgeBoundingVolume = spBoundingVolume(mlVector3D(0.0f, 0.0f, 0.0f), 0.0f);
};

extern template class ovEdgeEffect<ovGeometryEdge>;
extern template class ovEdgeEffect<ovGeometryEdgeWithTextureCoords>;
