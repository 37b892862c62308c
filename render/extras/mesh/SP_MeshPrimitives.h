#pragma once
// Ready-built mesh nodes: a box of given half-extents and a cube, each eight vertices and twelve
// triangles drawn as one element.

class spMeshSurface;
class spVertexSet;

class spxMeshPrimitives
{
public:
    // A box spanning -x..x, -y..y, -z..z named "box"; owned by the caller. Null when the render device
    // gives no vertex set.
    static spMeshSurface* CreateBox(float x, float y, float z);
    // A cube spanning -size..size in the vertex format, named "cube".
    static spMeshSurface* CreateCube(float size, unsigned int format);
};

// Eight vertices at the corners: vertex i takes +x when bit 0 of i is set (else -x), +y for bit 1 and
// +z for bit 2. Attributes missing from the format are skipped. Null when the device gives no set.
spVertexSet* CreateBoxVertexSet8(float x, float y, float z, unsigned int format);
