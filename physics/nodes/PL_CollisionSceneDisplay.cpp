/*
 * Turns the loaded collision data into scene nodes that can be drawn: faces, ground areas and
 * edges as coloured triangles, normals as thin markers. Each builder collects its triangles in a
 * TriangleList, whose Make hands them to MakeTriangleLists to be cut into mesh surfaces of limited
 * size. The three scene-level functions read plCollisionScene::s_data and pick the builder, for
 * faces by the file version. The geometry is a copy taken at the time of the call, so later
 * changes to the collision data don't show, and the returned tree belongs to the caller.
 */
#include "physics/nodes/PL_CollisionSceneDisplay.h"

#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneEdgeData.h"
#include "physics/PL_CollisionSceneFaceData.h"
#include "physics/PL_CollisionSceneFaceDataQT.h"
#include "physics/PL_CollisionSceneFaceDataTwo.h"
#include "physics/PL_CollisionSceneHeightMapData.h"

#include "render/device/SP_Material.h"
#include "render/device/SP_RenderDevice.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "render/scene/SP_VertexSet.h"

#include <vector>

const spColor plxCollisionSceneDisplay::c_heightMapColor(0.8f, 0.8f, 0.4f, 1.0f);
const spColor plxCollisionSceneDisplay::c_faceColor(0.2f, 0.6f, 0.8f, 1.0f);
const spColor plxCollisionSceneDisplay::c_normalsColor(0.9f, 0.1f, 0.1f, 0.4f);
const spColor plxCollisionSceneDisplay::c_edgeColor(0.8f, 0.5f, 0.8f, 0.4f);

namespace
{

// Positions, colours and texture coordinates.
constexpr unsigned c_vertexFormat = 0x49;
// Geometry sets, state blocks and volumes. The lists are neither welded (its position map takes far
// more than the game heap holds for a surface of 3000 vertices) nor turned into strips (this build has
// no strip maker: that pass is fatal).
constexpr uint32_t c_optimiseOptions = 0x266B & ~(0x20u | 0x40u);
// Tested both in the flags of two-level faces and in the surface type of ground areas.
constexpr unsigned int c_parallelogramBit = 0x08000000u;

// The two sets halve the unit square along the line from (1,0) to (0,1). A parallelogram split
// into a, b, c and b, c, b + c - a thus spreads one picture over both triangles, with b and c
// keeping their coordinates.
const mlVector2D c_firstCorners[3] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
const mlVector2D c_secondCorners[3] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};

// Triangles and their texture coordinates as they are collected.
struct TriangleList
{
    // Adds three entries to both arrays, which keeps coords[i] matched to vertices[i]; Make
    // depends on that.
    void Add(const mlVector3D& a, const mlVector3D& b, const mlVector3D& c, const mlVector2D* corners)
    {
        vertices.push_back(a);
        vertices.push_back(b);
        vertices.push_back(c);
        for (int i = 0; i < 3; ++i)
            coords.push_back(corners[i]);
    }
    int Count() const { return static_cast<int>(vertices.size() / 3); }
    spSceneNode* Make(const spColor& color, bool textured) const
    {
        // Without texturing the collected coordinates are dropped and each triangle gets the first
        // corner set. An empty list is fine, since a count of 0 means the pointers are never read.
        return plxCollisionSceneDisplay::MakeTriangleLists(vertices.data(), Count(), color,
                                                           textured ? coords.data() : nullptr);
    }

    std::vector<mlVector3D> vertices;
    std::vector<mlVector2D> coords;
};

// A thin triangle from p to q with its tip one normal above their middle.
void AddMarker(TriangleList& list, const mlVector3D& p, const mlVector3D& q, const mlVector3D& normal)
{
    // For p = (0,0,0), q = (2,0,0) and normal (0,0,1) the tip is at (1,0,1). A zero normal puts
    // the tip on the line from p to q, so the marker has no area.
    list.Add(p, q, (p + q) * 0.5f + normal, c_firstCorners);
}

spSceneNode* Named(spSceneNode* node, const char* name, spSceneNode* parent)
{
    // Lets callers pass on a display that could not be built: nothing is then added to the parent.
    if (node == nullptr)
        return nullptr;
    node->SetName(name);
    node->SetParent(parent, spSceneNode::c_last);
    return node;
}

mlVector3D AreaNormal(const plCollisionSceneHeightMapData& ground, const plHeightMapArea& area)
{
    // An index past the end of the normal table gives a zero normal, which flattens the marker
    // instead of reading beyond the array.
    return area.m_normalIndex < ground.GetNormalCount() ? ground.GetNormals()[area.m_normalIndex]
                                                        : mlVector3D(0.0f, 0.0f, 0.0f);
}

} // namespace

// Expects three vertices per triangle, and as many texture coordinates unless that pointer is
// null. The result is never null: with no triangles or no render device it is an empty node.
spSceneNode* plxCollisionSceneDisplay::MakeTriangleLists(const mlVector3D* vertices, int triangleCount,
                                                         const spColor& color,
                                                         const mlVector2D* textureCoords)
{
    spTextureArchive* archive = spTextureArchive::GetInstance();
    // A missing archive gives a null texture, and the meshes are built all the same.
    spTexture* texture = archive != nullptr ? archive->GetTexture("FrontBack") : nullptr;
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    spSceneNode* root = new spSceneNode;
    // Vertices aren't shared, so the indices simply count 0, 1, 2 and so on, and one table serves
    // every batch. They are 16 bits wide, so a batch may not exceed 65536 vertices.
    std::vector<uint16_t> indices(3 * c_batchTriangles);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint16_t>(i);
    for (int done = 0; done < triangleCount && device != nullptr; done += c_batchTriangles)
    {
        // The last batch takes what is left: two and a half batches' worth of triangles makes two
        // full surfaces and one half full.
        const int b = triangleCount - done < c_batchTriangles ? triangleCount - done : c_batchTriangles;
        spVertexSet* set = device->CreateVertexSet(3 * b, c_vertexFormat);
        // The batches finished so far are still returned.
        if (set == nullptr)
            break;
        spFaceSet* faces = new spFaceSet(spFaceSet::TriangleList);
        faces->Add(spFaceSet::TriangleList, indices.data(), 3 * b, false);
        set->InitialiseDefaultAttributes();
        {
            // The inner block ends the iterators' life right after the unlock, before the vertex
            // set is passed to the mesh.
            spVertexIteratorGroup out(*set, spVertexSet::ReadWrite);
            for (int v = 0; v < 3 * b; ++v)
            {
                // done counts triangles and v counts vertices, hence the factor 3: in the second
                // batch v = 4 is the middle corner of that batch's second triangle.
                const int source = 3 * done + v;
                // Each stream is tested because a vertex set need not offer all of them.
                if (out.m_position.IsValid())
                    out.m_position[v] = vertices[source];
                if (out.m_textureCoords.IsValid())
                    out.m_textureCoords[v] =
                        textureCoords != nullptr ? textureCoords[source] : c_firstCorners[v % 3];
                // The middle corner of each triangle is black, so colour fades across it;
                // neighbouring triangles of one colour stay distinguishable and the order of the
                // corners can be seen.
                if (out.m_color.IsValid())
                    out.m_color[v] = v % 3 == 1 ? spColorBlack : color;
            }
            set->Unlock();
        }
        spFaceSet* faceSets[1] = {faces};
        const spMaterial material = {spColorBlack, spColorWhite, spColorBlack, 0.0f};
        spTexture* textures[1] = {texture};
        spMeshSurface* mesh = new spMeshSurface(set, faceSets, &material, textures, 1);
        spSceneOptimiserInfo info;
        info.m_options = c_optimiseOptions;
        mesh->Optimise(info);
        // The surface is made from a single face set, so element 0 is the one to texture; the
        // tests cover a mesh that has no element or no surface properties after optimising.
        if (mesh->GetElementCount() > 0 && mesh->GetElement(0).GetSurfaceProperties() != nullptr)
            mesh->GetElement(0).GetSurfaceProperties()->SetTexture(0, texture);
        mesh->SetParent(root, spSceneNode::c_last);
    }
    // The first mesh becomes the root of the result. One batch returns just that mesh; with three,
    // the second and third become its children.
    spSceneNode* first = root->GetFirstChild();
    if (first == nullptr)
        return root;
    // Must be detached before the loop, or GetFirstChild would return this same node and it would
    // be made its own parent. It also has to be out of root before root is deleted.
    first->SetParent(nullptr, 0);
    // Moving a child to its new parent takes it out of root, so the next one becomes first and the
    // loop ends when root is empty.
    while (spSceneNode* other = root->GetFirstChild())
        other->SetParent(first, spSceneNode::c_last);
    delete root;
    return first;
}

spSceneNode* plxCollisionSceneDisplay::BuildFaceMesh(const plCollisionFace* faces, int count)
{
    TriangleList list;
    for (int i = 0; i < count; ++i)
    {
        mlVector3D a, b, c;
        faces[i].GetVertices(a, b, c);
        list.Add(a, b, c, c_firstCorners);
        // The fourth corner lies opposite a: for a = (0,0,0), b = (2,0,0) and c = (0,1,0) it is
        // (2,1,0).
        if (faces[i].IsParallelogram())
            list.Add(b, c, b + c - a, c_secondCorners);
    }
    return list.Make(c_faceColor, true);
}

spSceneNode* plxCollisionSceneDisplay::BuildFaceMesh(const plCollisionFaceQT* faces, int count)
{
    TriangleList list;
    for (int i = 0; i < count; ++i)
    {
        const plCollisionFaceQT& face = faces[i];
        // The flags tell which of the face's two shapes to read; a face with neither flag is left
        // out.
        if ((face.m_flags & plCollisionFaceQT::c_parallelogram) != 0)
        {
            const mlVector3D& o = face.m_quad.O;
            const mlVector3D& e1 = face.m_quad.e1;
            const mlVector3D& e2 = face.m_quad.e2;
            // Split along the diagonal from o: with o at the origin, e1 = (2,0,0) and e2 =
            // (0,1,0), the triangles are (0,0), (2,0), (2,1) and (0,0), (2,1), (0,1) in x and y.
            list.Add(o, o + e1, o + e1 + e2, c_firstCorners);
            list.Add(o, o + e1 + e2, o + e2, c_secondCorners);
        }
        else if ((face.m_flags & plCollisionFaceQT::c_triangle) != 0)
        {
            list.Add(face.m_triangle.T0, face.m_triangle.T1, face.m_triangle.T2, c_firstCorners);
        }
    }
    return list.Make(c_faceColor, true);
}

spSceneNode* plxCollisionSceneDisplay::BuildFaceMesh(const plCollisionFaceTwo* faces, int count)
{
    TriangleList list;
    for (int i = 0; i < count; ++i)
    {
        mlVector3D a, b, c;
        // Faces that don't report exactly three vertices are not drawn.
        if (faces[i].GetVertices(a, b, c) == 3)
            list.Add(a, b, c, c_firstCorners);
    }
    // A mesh has a single colour, and the last face alone decides it: red when its bit is set,
    // otherwise blue. The count test keeps an empty array from being read at index -1 and leaves
    // it blue.
    const bool lastIsParallelogram = count > 0 && (faces[count - 1].m_flags & c_parallelogramBit) != 0;
    return list.Make(lastIsParallelogram ? spColor(1.0f, 0.0f, 0.0f, 1.0f) : spColor(0.0f, 0.0f, 1.0f, 1.0f),
                     true);
}

spSceneNode* plxCollisionSceneDisplay::CreateDisplay(const plCollisionSceneFaces& database)
{
    spSceneNode* mesh = nullptr;
    // The file version stands for the concrete class behind the base reference, so each cast is
    // valid only under its own case. A new version needs a case here and a BuildFaceMesh to go
    // with it.
    switch (database.GetFileVersion())
    {
    case plCollisionScene::c_fileVersionGrid:
    {
        const auto& grid = static_cast<const plCollisionSceneFaceData&>(database);
        mesh = BuildFaceMesh(grid.GetFaces(), grid.GetFaceCount());
        break;
    }
    case plCollisionScene::c_fileVersionQuadTree:
    {
        const auto& tree = static_cast<const plCollisionSceneFaceDataQT&>(database);
        mesh = BuildFaceMesh(tree.GetFaces(), tree.GetFaceCount());
        break;
    }
    case plCollisionScene::c_fileVersionTwoLevel:
    {
        const auto& two = static_cast<const plCollisionSceneFaceDataTwo&>(database);
        mesh = BuildFaceMesh(two.GetFaces(), two.GetFaceCount());
        break;
    }
    default:
        // Named accepts this null, so an unknown version just leaves the faces out of the scene
        // display.
        return nullptr;
    }
    // The mesh is put under a plain node, so a name given by the caller lands on that node and not
    // on the mesh. No null test is needed, as BuildFaceMesh returns at least an empty node.
    spSceneNode* node = new spSceneNode;
    mesh->SetParent(node, spSceneNode::c_last);
    return node;
}

spSceneNode* plxCollisionSceneDisplay::CreateDisplay(const plCollisionSceneHeightMapData& ground)
{
    TriangleList list;
    for (int i = 0; i < ground.GetAreaCount(); ++i)
    {
        const plHeightMapArea& area = ground.GetAreas()[i];
        mlVector3D a, b, c;
        // An area does not hold its corners alone: they are worked out with the ground's shared
        // surface table, so both must come from the same ground data.
        area.GetVertices(a, b, c, ground.GetSurfaces());
        list.Add(a, b, c, c_firstCorners);
        if ((area.m_surfaceType & c_parallelogramBit) != 0)
            list.Add(b, c, b + c - a, c_secondCorners);
    }
    return list.Make(c_heightMapColor, false);
}

spSceneNode* plxCollisionSceneDisplay::CreateDisplay(const plCollisionSceneEdgeData& edges)
{
    TriangleList list;
    for (int i = 0; i < edges.GetEdgeCount(); ++i)
    {
        const plEdge& edge = edges.GetEdges()[i];
        // The edge itself is the base of the marker, and the tip shows which way its normal
        // points.
        AddMarker(list, edge.m_start, edge.m_end, edge.m_normal);
    }
    return list.Make(c_edgeColor, false);
}

spSceneNode* plxCollisionSceneDisplay::CreateDisplayFaceNormals(const plCollisionSceneFaceData& database)
{
    TriangleList list;
    for (int i = 0; i < database.GetFaceCount(); ++i)
    {
        const plCollisionFace& face = database.GetFaces()[i];
        const mlVector3D normal(face.m_plane.x, face.m_plane.y, face.m_plane.z);
        mlVector3D a, b, c;
        face.GetVertices(a, b, c);
        // Either base keeps the tip above the inside of the face. For a = (0,0,0), b = (2,0,0) and
        // c = (0,2,0), the parallelogram's base runs to (2,2,0) with the tip over (1,1,0), and the
        // triangle's runs to (1,1,0) with the tip over (0.5,0.5,0).
        if (face.IsParallelogram())
            AddMarker(list, a, b + c - a, normal);
        else
            AddMarker(list, a, (b + c) * 0.5f, normal);
    }
    return list.Make(c_normalsColor, false);
}

spSceneNode* plxCollisionSceneDisplay::CreateDisplayFaceNormals(const plCollisionSceneFaceDataTwo& database)
{
    TriangleList list;
    for (int i = 0; i < database.GetFaceCount(); ++i)
    {
        const plCollisionFaceTwo& face = database.GetFaces()[i];
        mlVector3D a, b, c;
        // Uses the same three-vertex test as the face mesh, so markers appear just on faces that
        // are drawn.
        if (face.GetVertices(a, b, c) == 3)
            AddMarker(list, a, (b + c) * 0.5f, face.GetNormal());
    }
    return list.Make(c_normalsColor, false);
}

spSceneNode* plxCollisionSceneDisplay::CreateDisplayGroundNormals(const plCollisionSceneHeightMapData& ground)
{
    TriangleList list;
    for (int i = 0; i < ground.GetAreaCount(); ++i)
    {
        const plHeightMapArea& area = ground.GetAreas()[i];
        mlVector3D a, b, c;
        area.GetVertices(a, b, c, ground.GetSurfaces());
        // May be the zero vector when the area has no entry in the normal table; its marker then
        // has no area.
        const mlVector3D normal = AreaNormal(ground, area);
        if ((area.m_surfaceType & c_parallelogramBit) != 0)
            AddMarker(list, a, c, normal);
        else
            AddMarker(list, b, (a + c) * 0.5f, normal);
    }
    return list.Make(c_normalsColor, false);
}

spSceneNode* plxCollisionSceneDisplay::CreateSceneDisplay()
{
    const plCollisionScene::InternalData* data = plCollisionScene::s_data;
    // Null means no collision scene is loaded. With a scene the root is returned even when none of
    // the three kinds of data is present, so callers can tell the two cases apart.
    if (data == nullptr)
        return nullptr;
    spSceneNode* root = new spSceneNode;
    if (data->m_edgeData != nullptr)
        Named(CreateDisplay(*data->m_edgeData), "plCollisionSceneEdgeData", root);
    if (data->m_faceData != nullptr)
        Named(CreateDisplay(*data->m_faceData), "plCollisionSceneFaceData", root);
    if (data->m_heightMapData != nullptr)
        Named(CreateDisplay(*data->m_heightMapData), "plCollisionSceneHeightMapData", root);
    return root;
}

spSceneNode* plxCollisionSceneDisplay::CreateSceneDisplayFaceNormals()
{
    const plCollisionScene::InternalData* data = plCollisionScene::s_data;
    // The order matters: data has to be tested before its member is read.
    if (data == nullptr || data->m_faceData == nullptr)
        return nullptr;
    switch (data->m_faceData->GetFileVersion())
    {
    case plCollisionScene::c_fileVersionGrid:
        return CreateDisplayFaceNormals(static_cast<const plCollisionSceneFaceData&>(*data->m_faceData));
    case plCollisionScene::c_fileVersionTwoLevel:
        return CreateDisplayFaceNormals(static_cast<const plCollisionSceneFaceDataTwo&>(*data->m_faceData));
    // Quad-tree faces also end here, since there is no normals builder for them; callers must be
    // ready for null even when faces are loaded.
    default:
        return nullptr;
    }
}

spSceneNode* plxCollisionSceneDisplay::CreateSceneDisplayGroundNormals()
{
    const plCollisionScene::InternalData* data = plCollisionScene::s_data;
    // Null means there is no ground to show; ground data without areas gives an empty node
    // instead.
    if (data == nullptr || data->m_heightMapData == nullptr)
        return nullptr;
    return CreateDisplayGroundNormals(*data->m_heightMapData);
}
