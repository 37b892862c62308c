#pragma once
// Makes a level's collision scene file (".collisionScene", binary) from a triangle mesh: every
// triangle becomes a face of the grid face database, every triangle facing upward (normal z at least
// c_minGroundNormalZ) also a ground area of the height map, both filed in grids of c_cellSize cells
// over the mesh's x/y bounds. The edge database stays empty. Triangles whose corners lie on one line
// are left out; a mesh left with no face, wider than c_maxExtent on x or y, of more than c_maxFaces
// triangles or covering more than c_maxCellEntries grid cells (counted over its triangles) is refused
// before anything is built.

#include "support/KSW_String.h"

#include <cstdint>
#include <string>

class utObjMesh;

namespace plCollisionSceneBuilder
{

constexpr float c_minGroundNormalZ = 0.5f;
constexpr float c_cellSize = 4.0f;
constexpr int c_subGridSize = 4;
constexpr float c_maxExtent = 4096.0f;
// The grids number faces in 16 bits, 0 meaning none.
constexpr int c_maxFaces = 0xFFFE;
// Cells filed across all triangles (each the size of a face index in the built grid), bounding the
// builder's memory before it starts.
constexpr uint64_t c_maxCellEntries = 1u << 24;

// The file's bytes. Uses the collision scene, starting it (and the collision manager) for the
// while when it is not started; a started scene's databases are replaced.
bool Write(const utObjMesh& mesh, std::string& out, kswString& error);

} // namespace plCollisionSceneBuilder
