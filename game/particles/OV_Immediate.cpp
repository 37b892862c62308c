#include "game/particles/OV_Immediate.h"

ovImmediate::Queue* ovImmediate::s_queue = nullptr;

void ovImmediate::Startup()
{
    if (s_queue == nullptr)
        s_queue = new Queue;
}

void ovImmediate::Shutdown()
{
    delete s_queue;
    s_queue = nullptr;
}

void ovImmediate::AddTriangle(const spScreenVertex& a, const spScreenVertex& b, const spScreenVertex& c)
{
    if (s_queue == nullptr || s_queue->m_triangleCount == c_maxTriangles)
        return;
    spScreenVertex* v = &s_queue->m_vertices[s_queue->m_triangleCount++ * 3];
    v[0] = a;
    v[1] = b;
    v[2] = c;
}

void ovImmediate::Render()
{
    spRenderDeviceBase* device = spGetRenderDevice();
    if (s_queue == nullptr || device == nullptr)
        return;
    for (int i = 0; i < s_queue->m_triangleCount; ++i)
    {
        const spScreenVertex* v = &s_queue->m_vertices[i * 3];
        device->RenderTriangle2D(v[0], v[1], v[2]);
    }
}

void ovImmediate::Clear()
{
    if (s_queue != nullptr)
        s_queue->m_triangleCount = 0;
}

int ovImmediate::GetTriangleCount()
{
    return s_queue != nullptr ? s_queue->m_triangleCount : 0;
}
