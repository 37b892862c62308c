#pragma once
// Lines in 3D are not sent through VU1: each segment is transformed to clip space on the CPU, clipped
// against the view volume and drawn with the device's screen-space line.

#include <cstdint>

class spRenderDeviceBase;
struct spPrimitiveVertex;

// While set, the model-to-clip matrix is not recomputed for each line primitive.
extern bool g_wireframeBatchInProgress;

// One boundary of the parametric clipper: false when the segment lies wholly outside it.
bool ClipSegment(float p, float q, float& t0, float& t1);
// Clips the clip-space segment and draws what is left.
void RenderLineProjectionSpace(spRenderDeviceBase& device, float x0, float y0, float z0, float w0, float x1,
                               float y1, float z1, float w1, uint32_t colour0, uint32_t colour1);
// A line list (type 1: count / 2 segments) or a line strip (other types: count - 1 segments).
void RenderLinePrimitives(spRenderDeviceBase& device, int type, const spPrimitiveVertex* vertices, int count);
