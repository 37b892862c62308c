#pragma once
// The game's immediate-mode primitives of a frame: screen triangles queued by game code during the
// frame, drawn by each view after its scene and dropped at the frame's end. The queue is one block
// made at Startup.

#include "render/device/SP_RenderDevice.h"

class ovImmediate
{
public:
    static constexpr int c_maxTriangles = 256;

    // Makes the queue; nothing when it exists.
    static void Startup();
    // Frees it; nothing when there is none.
    static void Shutdown();
    // Queues one triangle; ignored when full or not started.
    static void AddTriangle(const spScreenVertex& a, const spScreenVertex& b, const spScreenVertex& c);
    // Draws the queued triangles on the current device; nothing without a queue or a device.
    static void Render();
    // Empties the queue (end of frame).
    static void Clear();
    static int GetTriangleCount();

private:
    struct Queue
    {
        spScreenVertex m_vertices[c_maxTriangles * 3];
        int m_triangleCount = 0;
    };
    static Queue* s_queue;
};
