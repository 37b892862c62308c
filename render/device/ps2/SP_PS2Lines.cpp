/*
 * Draws 3D line lists and strips on the CPU. RenderLinePrimitives transforms both ends of a
 * segment to clip space, RenderLineProjectionSpace narrows a t0..t1 range against six planes, and
 * the surviving ends are divided by w and passed to RenderLine2D. The matrices are shared state in
 * g_ps2TransformState: entry 3 must match the model before the transform, and entry 2 takes the
 * divided points to the screen.
 */
#include "render/device/ps2/SP_PS2Lines.h"

#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_PS2Transform.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"

bool g_wireframeBatchInProgress = false;

namespace
{

struct Point4
{
    float x, y, z, w;
};

// Row vector times matrix.
Point4 Transform(const mlMatrix4x4& m, float x, float y, float z, float w)
{
    const mlVector4D* r = m.m_row;
    return {
        x * r[0].x + y * r[1].x + z * r[2].x + w * r[3].x, x * r[0].y + y * r[1].y + z * r[2].y + w * r[3].y,
        x * r[0].z + y * r[1].z + z * r[2].z + w * r[3].z, x * r[0].w + y * r[1].w + z * r[2].w + w * r[3].w};
}

spScreenVertex ToDevice(const Point4& p, uint32_t colour)
{
    const float inverseW = 1.0f / p.w;
    // Depth goes in as a value made from 1/w, not p.z, and only x, y and w of the result are read.
    const Point4 s =
        Transform(g_ps2TransformState[2], p.x * inverseW, p.y * inverseW, 1.001f * inverseW, 1.0f);
    spScreenVertex v;
    v.x = s.x / s.w - static_cast<float>(g_ps2ScreenToDevice_OffsetX);
    v.y = s.y / s.w - static_cast<float>(g_ps2ScreenToDevice_OffsetY);
    v.colour = colour;
    return v;
}

} // namespace

// Keeps the t for which p * t >= q: a positive p raises t0, a negative p lowers t1. With p = -4, q
// = -1 and the range 0..1, r is 0.25 and t1 becomes 0.25.
bool ClipSegment(float p, float q, float& t0, float& t1)
{
    if (p == 0.0f)
        return q <= 0.0f;
    const float r = q / p;
    if (p > 0.0f)
    {
        if (r > t1)
            return false;
        t0 = r > t0 ? r : t0;
        return true;
    }
    if (r < t0)
        return false;
    t1 = r < t1 ? r : t1;
    return true;
}

void RenderLineProjectionSpace(spRenderDeviceBase& device, float x0, float y0, float z0, float w0, float x1,
                               float y1, float z1, float w1, uint32_t colour0, uint32_t colour1)
{
    const float dx = x1 - x0, dy = y1 - y0, dz = z1 - z0, dw = w1 - w0;
    float t0 = 0.0f, t1 = 1.0f;
    // Each pair of calls holds one axis within -w..w; x + w >= 0 along the segment gives p = dx +
    // dw and q = -x0 - w0. The calls share t0 and t1, so the cuts accumulate.
    if (!ClipSegment(dx + dw, -x0 - w0, t0, t1) || !ClipSegment(-dx + dw, x0 - w0, t0, t1) ||
        !ClipSegment(dy + dw, -y0 - w0, t0, t1) || !ClipSegment(-dy + dw, y0 - w0, t0, t1) ||
        !ClipSegment(dz + dw, -z0 - w0, t0, t1) || !ClipSegment(-dz + dw, z0 - w0, t0, t1))
        return;
    Point4 a = {x0, y0, z0, w0};
    Point4 b = {x1, y1, z1, w1};
    if (t1 < 1.0f)
        b = {x0 + t1 * dx, y0 + t1 * dy, z0 + t1 * dz, w0 + t1 * dw};
    if (t0 > 0.0f)
        a = {x0 + t0 * dx, y0 + t0 * dy, z0 + t0 * dz, w0 + t0 * dw};
    device.RenderLine2D(ToDevice(a, colour0), ToDevice(b, colour1));
}

void RenderLinePrimitives(spRenderDeviceBase& device, int type, const spPrimitiveVertex* vertices, int count)
{
    if (!g_wireframeBatchInProgress)
        UpdateModelToClip();
    const mlMatrix4x4& modelToClip = g_ps2TransformState[3];
    const bool list = type == 1;
    // An odd last list vertex is dropped; a strip of fewer than two vertices draws nothing.
    const int segments = list ? count / 2 : count - 1;
    for (int i = 0; i < segments; ++i)
    {
        const spPrimitiveVertex& a = vertices[list ? 2 * i : i];
        const spPrimitiveVertex& b = vertices[list ? 2 * i + 1 : i + 1];
        const Point4 p = Transform(modelToClip, a.x, a.y, a.z, 1.0f);
        const Point4 q = Transform(modelToClip, b.x, b.y, b.z, 1.0f);
        RenderLineProjectionSpace(device, p.x, p.y, p.z, p.w, q.x, q.y, q.z, q.w, a.colour, b.colour);
    }
}
