#pragma once
// The triangle-strip generator: turns a triangle list or packed strips (face-set layout) into long
// strips sized for the VU1 strip batches, whose windows end at 39, 75 and 111 vertices; no strip
// grows beyond 110 vertices. Load-time code.

#include "render/scene/SP_FaceSet.h"

#include <cstdint>

extern const char* const GenTriStrip_BuildVersion;

// The revision number of the build-version string (read once): 21.
int GenTriStripVersion();

// Strips the triangles of *type (list or strip) in count entries. Returns a new packed strip array
// of exact size (delete[] by the caller; empty when no triangle survives) and sets *type to
// TriangleStrip and *count to its entry count. Triangles with two equal indices, or two equal
// representatives in the vertex map when one is given, are dropped. With keepWinding a strip's
// triangles keep the winding of the input; allowDegenerates lets strips join through repeated
// vertices. Indices and the triangle count must lie below 65,536. Another type is fatal.
uint16_t* GenTriStrip_Optimise(spFaceSet::PrimitiveType* type, int* count, const uint16_t* entries,
                               bool keepWinding, bool allowDegenerates, const int32_t* vertexMap);

// Settings of the last call.
extern bool gAllowTriStripDegenerates;

// Working record of one input triangle.
struct GTS_Triangle
{
    uint16_t m_vertices[3];  // corners c0, c1, c2 in their current order
    int64_t m_edgeKeys[3];   // keys of c0->c1, c2->c0, c1->c2
    int32_t m_neighbours[5]; // triangles sharing two vertices, -1 for a free slot
    int32_t m_shares;        // edge adjacencies to triangles not yet consumed
    int32_t m_used;          // consumed or visited by a probe
};
