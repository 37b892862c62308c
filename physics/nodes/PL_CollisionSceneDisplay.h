#pragma once
// Debug meshes of the collision scene: flat-shaded triangle meshes of its faces, edges and ground
// areas, and thin markers rising from each face or area along its normal. The nodes are ordinary mesh
// surfaces made through the render device; they belong to the caller, who attaches, names and hides
// them. Each call builds from the databases as they are; nothing is cached.
//
// Every builder ends in MakeTriangleLists: separate triangles (three corners each) in mesh surfaces of
// at most 1000 triangles, the first surface holding the others as children, textured "FrontBack" from
// the texture archive, each triangle's corners coloured colour, black, colour.

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

class plCollisionSceneFaceData;
class plCollisionSceneFaceDataQT;
class plCollisionSceneFaceDataTwo;
class plCollisionSceneFaces;
class plCollisionSceneHeightMapData;
class plCollisionSceneEdgeData;
class spSceneNode;
struct plCollisionFaceQT;
struct plCollisionFaceTwo;
class plCollisionFace;

class plxCollisionSceneDisplay
{
public:
    static constexpr int c_batchTriangles = 1000;

    static const spColor c_heightMapColor;
    static const spColor c_faceColor;
    static const spColor c_normalsColor;
    static const spColor c_edgeColor;

    // The mesh of the triangles (texture coordinates per corner, or (0, 0), (1, 0), (0, 1) when null);
    // an empty, unnamed node for none.
    static spSceneNode* MakeTriangleLists(const mlVector3D* vertices, int triangleCount, const spColor& color,
                                          const mlVector2D* textureCoords);

    // One triangle per face, two per parallelogram. A quad-tree face of neither shape and a two-level
    // parallelogram (which carries no corners) draw nothing.
    static spSceneNode* BuildFaceMesh(const plCollisionFace* faces, int count);
    static spSceneNode* BuildFaceMesh(const plCollisionFaceQT* faces, int count);
    static spSceneNode* BuildFaceMesh(const plCollisionFaceTwo* faces, int count);

    // A new node holding the face database's mesh, whatever its kind.
    static spSceneNode* CreateDisplay(const plCollisionSceneFaces& faces);
    // The ground mesh.
    static spSceneNode* CreateDisplay(const plCollisionSceneHeightMapData& ground);
    // The edge mesh: per edge the triangle from start to end with its tip one normal above the middle.
    static spSceneNode* CreateDisplay(const plCollisionSceneEdgeData& edges);
    // Normal markers of the grid and two-level faces, and of the ground areas.
    static spSceneNode* CreateDisplayFaceNormals(const plCollisionSceneFaceData& faces);
    static spSceneNode* CreateDisplayFaceNormals(const plCollisionSceneFaceDataTwo& faces);
    static spSceneNode* CreateDisplayGroundNormals(const plCollisionSceneHeightMapData& ground);

    // The started collision scene: a root holding the edge mesh ("plCollisionSceneEdgeData"), the face
    // database's ("plCollisionSceneFaceData") and the ground mesh ("plCollisionSceneHeightMapData"); a
    // database the scene lacks adds no child. Null when the scene is not started.
    static spSceneNode* CreateSceneDisplay();
    // The markers of the database named "sceneFace" (null for the quad-tree kind, which has none, or
    // without one), and of the one named "sceneHeightmap".
    static spSceneNode* CreateSceneDisplayFaceNormals();
    static spSceneNode* CreateSceneDisplayGroundNormals();
};
