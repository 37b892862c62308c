#pragma once
// A triangle mesh read from the text of a Wavefront OBJ file, the form the level tools take their
// geometry in: "v x y z", "vt u v", and "f" faces of three or more corners "p", "p/t", "p/t/n" or
// "p//n" (indices from 1, negative ones counted back from the latest), each face cut into a fan of
// triangles. "vn", "o", "g", "s", "usemtl", "mtllib", blank lines and "#" comments are passed over;
// any other line, an index out of range (normals counted from the "vn" lines), a number that does
// not read or lies beyond c_maxCoordinate (subnormals are taken), more than
// c_maxVertices positions or texture points, or a mesh without a triangle is refused with a message
// naming the line.

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <cstddef>
#include <vector>

class utObjMesh
{
public:
    static constexpr int c_maxVertices = 65535;
    static constexpr size_t c_maxLineBytes = 4096;
    // The largest coordinate taken: what a collision scene's float arithmetic holds with room to spare.
    static constexpr float c_maxCoordinate = 3e38f;

    // One corner: its position and texture point (-1: none).
    struct Corner
    {
        int m_position;
        int m_texture;
    };

    // Replaces the mesh by the text's; false (the mesh emptied) with the reason in error.
    bool Read(const char* text, size_t bytes, kswString& error);
    // The same for a file; a file that cannot be read is refused too.
    bool ReadFile(const char* path, kswString& error);

    const std::vector<mlVector3D>& GetPositions() const { return m_positions; }
    const std::vector<mlVector2D>& GetTexturePoints() const { return m_texturePoints; }
    // Three corners a triangle, counter-clockwise seen from the front.
    const std::vector<Corner>& GetCorners() const { return m_corners; }
    int GetTriangleCount() const { return static_cast<int>(m_corners.size() / 3); }
    // The corner's position and texture point ((0, 0) without one).
    mlVector3D Position(const Corner& corner) const
    {
        return m_positions[static_cast<size_t>(corner.m_position)];
    }
    mlVector2D TexturePoint(const Corner& corner) const;

private:
    bool ReadLine(const char* line, kswString& error);
    bool ReadCorner(const char* word, Corner& corner, kswString& error) const;

    std::vector<mlVector3D> m_positions;
    std::vector<mlVector2D> m_texturePoints;
    std::vector<Corner> m_corners;
    size_t m_normalCount = 0;
};
