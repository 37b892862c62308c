/*
 * Builds a collision scene from a triangle mesh and serialises it. Write makes sure the collision
 * manager and scene are running, because Build puts its result into the shared
 * plCollisionScene::s_data, which is then serialised. Build checks the mesh against the limits
 * first, then files each usable triangle as a face and the sufficiently level ones also as ground
 * areas. Faces and areas have separate grids over the same bounds, and the grids refer to them by
 * their index in the vectors.
 */
#include "tools/PL_CollisionSceneBuilder.h"

#include "tools/UT_ObjMesh.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneFaceData.h"
#include "physics/PL_CollisionSceneGrid.h"
#include "physics/PL_CollisionSceneGridBuilder.h"
#include "physics/PL_CollisionSceneHeightMapData.h"

#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{

// The mesh's extent in x and y; the grids are flat, so z plays no part.
struct Bounds
{
    float minX, minY, maxX, maxY;
};

// A grid over the bounds: coarse cells of c_subGridSize x c_subGridSize cells.
plCollisionSceneGridBuilder GridOver(const Bounds& bounds)
{
    using namespace plCollisionSceneBuilder;
    const float coarse = c_cellSize * c_subGridSize;
    // The extra cell gives the far edge a place: an extent of 2.5 coarse cells makes 3 columns,
    // and one of exactly 2 also makes 3, since a point on the edge falls into the third.
    const int columns = static_cast<int>((bounds.maxX - bounds.minX) / coarse) + 1;
    const int rows = static_cast<int>((bounds.maxY - bounds.minY) / coarse) + 1;
    return plCollisionSceneGridBuilder(mlVector3D(bounds.minX, bounds.minY, 0.0f), c_cellSize, columns, rows,
                                       c_subGridSize);
}

// Files the index under the triangle's x/y box, not its exact outline, so a cell may list a
// triangle that only its box touches.
void AddTriangle(plCollisionSceneGridBuilder& grid, int index, const mlVector3D* corners)
{
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (int i = 1; i < 3; ++i)
    {
        x0 = std::min(x0, corners[i].x);
        x1 = std::max(x1, corners[i].x);
        y0 = std::min(y0, corners[i].y);
        y1 = std::max(y1, corners[i].y);
    }
    grid.AddElement(index, x0, y0, x1, y1);
}

bool Build(const utObjMesh& mesh, kswString& error)
{
    using namespace plCollisionSceneBuilder;
    const std::vector<utObjMesh::Corner>& corners = mesh.GetCorners();
    if (mesh.GetTriangleCount() > c_maxFaces)
    {
        char text[128];
        std::snprintf(text, sizeof(text), "%d triangles, more than the %d a collision scene holds",
                      mesh.GetTriangleCount(), c_maxFaces);
        error = text;
        return false;
    }
    // Starts inside out, so that the first corner replaces all four values.
    Bounds bounds{1e30f, 1e30f, -1e30f, -1e30f};
    for (const utObjMesh::Corner& corner : corners)
    {
        const mlVector3D p = mesh.Position(corner);
        bounds = {std::min(bounds.minX, p.x), std::min(bounds.minY, p.y), std::max(bounds.maxX, p.x),
                  std::max(bounds.maxY, p.y)};
    }
    if (!(bounds.maxX - bounds.minX <= c_maxExtent && bounds.maxY - bounds.minY <= c_maxExtent))
    {
        error = "the mesh is wider than 4096 units";
        return false;
    }
    // The grids file every triangle in each cell its x/y bounds touch: bound that before building them.
    uint64_t cellEntries = 0;
    for (size_t t = 0; t + 2 < corners.size(); t += 3)
    {
        const mlVector3D p[3] = {mesh.Position(corners[t]), mesh.Position(corners[t + 1]),
                                 mesh.Position(corners[t + 2])};
        const float x0 = std::min({p[0].x, p[1].x, p[2].x}), x1 = std::max({p[0].x, p[1].x, p[2].x});
        const float y0 = std::min({p[0].y, p[1].y, p[2].y}), y1 = std::max({p[0].y, p[1].y, p[2].y});
        // Both ends are turned into cell numbers before subtracting, since the cells touched
        // depend on where the triangle lies and not just on its width. From cell 2 to cell 4 is 4
        // - 2 + 1 = 3 columns. Subtracting bounds.minX first keeps the values from being negative,
        // as the unsigned cast needs.
        const uint64_t columns = static_cast<uint64_t>((x1 - bounds.minX) / c_cellSize) -
                                 static_cast<uint64_t>((x0 - bounds.minX) / c_cellSize) + 1;
        const uint64_t rows = static_cast<uint64_t>((y1 - bounds.minY) / c_cellSize) -
                              static_cast<uint64_t>((y0 - bounds.minY) / c_cellSize) + 1;
        cellEntries += columns * rows;
    }
    if (cellEntries > c_maxCellEntries)
    {
        error = "the triangles cover more grid cells than a collision scene is built with";
        return false;
    }
    plCollisionSceneGridBuilder faceGrid = GridOver(bounds);
    plCollisionSceneGridBuilder areaGrid = GridOver(bounds);
    std::vector<plCollisionFace> faces;
    std::vector<plHeightMapArea> areas;
    std::vector<plHeightMapSurface> surfaces;
    std::vector<mlVector3D> normals;
    for (size_t t = 0; t + 2 < corners.size(); t += 3)
    {
        const mlVector3D p[3] = {mesh.Position(corners[t]), mesh.Position(corners[t + 1]),
                                 mesh.Position(corners[t + 2])};
        mlVector3D normal = mlVectorCross(p[1] - p[0], p[2] - p[0]);
        const float length = normal.Magnitude();
        // The length is twice the triangle's area, so slivers are dropped before the division by
        // it. The test is written so that a NaN length is dropped too.
        if (!(length > 1e-6f))
            continue;
        normal = normal * (1.0f / length);
        plCollisionFace face;
        face.SetCorners(p[0], p[1], p[2], false, 0);
        // The index is the size before the push, so this has to come before push_back. Dropped
        // triangles leave no gap: if the mesh's triangle 1 is skipped, triangle 2 becomes face 1.
        AddTriangle(faceGrid, static_cast<int>(faces.size()), p);
        faces.push_back(face);
        // Steeper faces stay in the face data but give no ground. The limit has to stay above
        // zero, because the surface below divides by normal.z.
        if (normal.z < c_minGroundNormalZ)
            continue;
        // The area's (u, v) = (0, 0), (0, 1), (1, 0) corners, in that order.
        plHeightMapArea area;
        // The area stores the indices that its surface and normal are about to get. Both are
        // pushed only once the corners are accepted, so a refused area leaves no stray entries and
        // the indices stay in step. They are 16 bits wide, so c_maxFaces must not let them pass
        // 65535.
        if (!area.SetCorners(p[0], p[2], p[1], false, 0, static_cast<unsigned short>(surfaces.size()),
                             static_cast<unsigned short>(normals.size())))
            continue;
        const float d = normal * p[0];
        // The plane normal * p = d solved for z, as x slope, y slope and height at the origin. The
        // normal (0.6, 0, 0.8) through (0, 0, 2) has d = 1.6 and gives (-0.75, 0, 2), so the
        // height at x = 4 is -1.
        surfaces.push_back({-normal.x / normal.z, -normal.y / normal.z, d / normal.z});
        normals.push_back(normal);
        AddTriangle(areaGrid, static_cast<int>(areas.size()), p);
        areas.push_back(area);
    }
    if (faces.empty())
    {
        error = "the mesh has no triangle of any size";
        return false;
    }
    plCollisionSceneGrid grid;
    auto* faceData = static_cast<plCollisionSceneFaceData*>(plCollisionScene::s_data->m_faceData);
    // The one grid object is filled twice, so the face data has to be built from it before
    // areaGrid fills it again below.
    if (!faceGrid.Build(grid) || !faceData->Build(faces.data(), static_cast<int>(faces.size()), grid))
    {
        error = "too many faces for the grid";
        return false;
    }
    plCollisionSceneHeightMapData* heights = plCollisionScene::s_data->m_heightMapData;
    if (!areaGrid.Build(grid) ||
        !heights->Build(areas.data(), static_cast<int>(areas.size()), surfaces.data(),
                        static_cast<int>(surfaces.size()), normals.data(), static_cast<int>(normals.size()),
                        grid, plCollisionSceneHeightMapData::c_defaultHeight, 0.0f))
    {
        error = "too many ground areas for the grid";
        return false;
    }
    return true;
}

} // namespace

// Starts only what is not yet running and later shuts down just that. A scene that was already
// running is the one Build fills, and it keeps the mesh's data afterwards. On failure out is left
// untouched and error holds the reason.
bool plCollisionSceneBuilder::Write(const utObjMesh& mesh, std::string& out, kswString& error)
{
    const bool startManager = !plCollisionManager::IsStarted();
    const bool startScene = !plCollisionScene::IsStarted();
    if (startManager)
        plCollisionManager::Startup(16, 16, 16, 16);
    if (startScene)
        plCollisionScene::Startup();
    bool written = false;
    if (Build(mesh, error))
    {
        // A fixed 16 MiB that does not grow; the stream's state after serialising decides whether
        // the result counts.
        std::string buffer(1 << 24, '\0');
        hrBinaryMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
        {
            hrSerialiser serialiser(&stream);
            written = plCollisionScene::Serialise(serialiser) && stream.Good();
        }
        if (written)
            out.assign(buffer.data(), static_cast<size_t>(stream.Tell()));
        else
            error = "the collision scene could not be written";
    }
    // Shut down in the reverse order of starting, and only after the bytes are copied out. Failed
    // builds pass here too, so nothing started above stays running.
    if (startScene)
        plCollisionScene::Shutdown();
    if (startManager)
        plCollisionManager::Shutdown();
    return written;
}
