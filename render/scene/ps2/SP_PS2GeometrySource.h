#pragma once
// The console device compiles geometry sets from plain arrays; this reads a vertex set and a face set
// into them. Installed with the device (spPS2InstallGeometrySourceReader) by whoever starts the scene
// library on the console.

#include "render/device/ps2/SP_PS2GeometrySet.h"

// Copies the vertex set's arrays (valid until the next call) and the face set's indices.
bool spPS2ReadGeometrySource(spVertexSet& vertices, spFaceSet& faces, const spGeometrySetInfo& info,
                             spPS2GeometrySource& source);
void spPS2InstallGeometrySourceReader();
