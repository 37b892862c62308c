/*
 * Maps 2D points from a chosen input rectangle to device pixels and passes shapes, blend states
 * and 3D lines on to one device. The state is static, so all callers share the same mapping,
 * texture, line colour and pen. SetCoordinateRange works out scale and offset once and Map applies
 * them to each 2D point; 3D lines skip the mapping. Without a device the drawing calls draw
 * nothing.
 */
#include "render/device/SP_Immediate.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_Material.h"
#include "render/device/SP_RenderStateManager.h"

#include "support/SP_Wireframe.h"

#include <cmath>
#include <iterator>

spRenderDeviceBase* spImmediate::s_device = nullptr;
spTexture* spImmediate::s_texture = nullptr;
float spImmediate::s_scaleX = 1.0f;
float spImmediate::s_scaleY = 1.0f;
float spImmediate::s_offsetX = 0.0f;
float spImmediate::s_offsetY = 0.0f;
float spImmediate::s_penX = 0.0f;
float spImmediate::s_penY = 0.0f;
uint32_t spImmediate::s_lineColour = 0xFFFFFFFFu;
float spImmediate::s_customInputRange[4] = {0.0f, 0.0f, 1.0f, 1.0f};

namespace
{

// The support library's wireframe lines, drawn as immediate 3D lines.
class ImmediateWireframe : public spWireframeDevice
{
public:
    void DrawLine(const mlVector3D& from, const mlVector3D& to, const spColor& colour) override
    {
        spImmediate3D::RenderLine(from, to, colour, colour);
    }
};

ImmediateWireframe s_wireframe;

struct BlendPair
{
    int pixel;
    int texture;
};
// Indexed by blend mode, so the order has to match the BlendMode values; each entry is pixel
// blend, then texture blend.
constexpr BlendPair c_blendModes[] = {{0, 0}, {2, 2}, {4, 0}, {5, 0}, {3, 0}};

} // namespace

void spImmediate::SetDevice(spRenderDeviceBase* device)
{
    // Stored before SetCoordinateRange runs below, which asks this device for its display size.
    // With null the output rectangle is empty, so the mapping sends every point to 0.
    s_device = device;
    // Wireframe drawing is taken back only if it still points here, so another installed wireframe
    // device stays.
    if (device != nullptr)
        spWireframe::SetDevice(&s_wireframe);
    else if (spWireframe::GetDevice() == &s_wireframe)
        spWireframe::SetDevice(nullptr);
    SetCoordinateRange(CoordinateMode_Pixels, ViewportMode_Display);
}

// The mapping is a snapshot: a later change of viewport, display mode or custom input range has no
// effect until this is called again. For pixels on a 640 by 448 display, the y scale is (0 - 448)
// / (448 - 0) = -1 and the y offset 448, so input y 100 lands on 348.
void spImmediate::SetCoordinateRange(int coordinateMode, int viewportMode)
{
    // Output as (x at input x0, x at input x1, y at input y0, y at input y1): input y grows upward.
    float out[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (viewportMode == ViewportMode_Display && s_device != nullptr)
    {
        const spDisplayModeInfo info = s_device->GetDisplayModeInfo(-1);
        out[1] = static_cast<float>(info.m_width);
        out[2] = static_cast<float>(info.m_height);
    }
    else if (viewportMode == ViewportMode_Viewport && s_device != nullptr)
    {
        spDeviceViewport viewport;
        s_device->GetViewport(viewport);
        out[0] = static_cast<float>(viewport.x);
        out[1] = static_cast<float>(viewport.x + viewport.width);
        out[2] = static_cast<float>(viewport.y + viewport.height);
        out[3] = static_cast<float>(viewport.y);
    }
    float in[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    switch (coordinateMode)
    {
    case CoordinateMode_Pixels:
        in[1] = std::fabs(out[1] - out[0]);
        in[3] = std::fabs(out[3] - out[2]);
        break;
    case CoordinateMode_Unit:
        in[1] = 1.0f;
        in[3] = 1.0f;
        break;
    case CoordinateMode_Symmetric:
        in[0] = -1.0f;
        in[1] = 1.0f;
        in[2] = -1.0f;
        in[3] = 1.0f;
        break;
    case CoordinateMode_Custom:
        // The stored range is x0, y0, x1, y1, while in[] holds both x values first, so the middle
        // two swap.
        in[0] = s_customInputRange[0];
        in[1] = s_customInputRange[2];
        in[2] = s_customInputRange[1];
        in[3] = s_customInputRange[3];
        break;
    default:
        break;
    }
    auto axis = [](float in0, float in1, float out0, float out1, float& scale, float& offset)
    {
        // Keeps the division below from dividing by zero; an unknown coordinate mode also ends
        // here, as its input stays all 0.
        if (in0 == in1)
        {
            scale = 0.0f;
            offset = 0.0f;
            return;
        }
        scale = (out1 - out0) / (in1 - in0);
        offset = out0 - in0 * scale;
    };
    axis(in[0], in[1], out[0], out[1], s_scaleX, s_offsetX);
    axis(in[2], in[3], out[2], out[3], s_scaleY, s_offsetY);
}

void spImmediate::SetCustomInputRange(float x0, float y0, float x1, float y1)
{
    s_customInputRange[0] = x0;
    s_customInputRange[1] = y0;
    s_customInputRange[2] = x1;
    s_customInputRange[3] = y1;
}

void spImmediate::GetCoordinateMapping(float mapping[4])
{
    mapping[0] = s_scaleX;
    mapping[1] = s_scaleY;
    mapping[2] = s_offsetX;
    mapping[3] = s_offsetY;
}

spScreenVertex spImmediate::Map(const spScreenVertex& point)
{
    spScreenVertex mapped = point;
    mapped.x = s_offsetX + point.x * s_scaleX;
    mapped.y = s_offsetY + point.y * s_scaleY;
    return mapped;
}

// Also replaces the pixel blend, so a SetBlendMode call lasts only if it comes after this one. The
// texture is remembered even when no device is set.
void spImmediate::SetTexture(spTexture* texture)
{
    if (s_device != nullptr)
    {
        s_device->SetTexture(0, texture);
        s_device->SetRenderState(spRenderState_PixelBlendMode,
                                 spRenderStateManager::GetDefaultPixelBlend(texture, nullptr));
    }
    s_texture = texture;
}

void spImmediate::SetBlendMode(int mode)
{
    if (s_device == nullptr || mode < 0 || mode >= static_cast<int>(std::size(c_blendModes)))
        return;
    s_device->SetRenderState(spRenderState_PixelBlendMode, c_blendModes[mode].pixel);
    s_device->SetRenderState(spRenderState_TextureBlendMode, c_blendModes[mode].texture);
}

void spImmediate::SetLineColor(const spColor& colour)
{
    s_lineColour = spColorToPacked(colour);
}

void spImmediate::RenderRect(const spScreenVertex& a, const spScreenVertex& b)
{
    if (s_device != nullptr)
        s_device->RenderRect(Map(a), Map(b));
}

void spImmediate::RenderTriangle(const spScreenVertex& a, const spScreenVertex& b, const spScreenVertex& c)
{
    if (s_device != nullptr)
        s_device->RenderTriangle2D(Map(a), Map(b), Map(c));
}

void spImmediate::RenderPolygon(const spScreenVertex* points, int count)
{
    // With 5 points this draws (0, 1, 4), (1, 2, 4) and (2, 3, 4). The fan fills the outline
    // exactly only when the last point can see all of it, as in a convex polygon.
    for (int i = 0; i + 3 <= count; ++i)
        RenderTriangle(points[i], points[i + 1], points[count - 1]);
}

void spImmediate::RenderImage(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1)
{
    if (s_device == nullptr)
        return;
    const spMaterial* material = s_device->GetMaterial();
    const uint32_t colour = material != nullptr ? spColorToPacked(material->m_diffuse) : 0xFFFFFFFFu;
    // Passes unmapped corners, because RenderRect applies the mapping itself.
    RenderRect(spScreenVertex{x0, y0, colour, s0, t0}, spScreenVertex{x1, y1, colour, s1, t1});
}

void spImmediate::RenderLine(float x0, float y0, float x1, float y1)
{
    if (s_device != nullptr)
        s_device->RenderLine2D(Map(spScreenVertex{x0, y0, s_lineColour, 0.0f, 0.0f}),
                               Map(spScreenVertex{x1, y1, s_lineColour, 1.0f, 0.0f}));
    // The pen keeps input coordinates, not device pixels, and moves even when there is no device.
    s_penX = x1;
    s_penY = y1;
}

void spImmediate3D::RenderLine(const mlVector3D& p0, const mlVector3D& p1, const spColor& c0,
                               const spColor& c1)
{
    spRenderDeviceBase* device = spImmediate::GetDevice();
    if (device == nullptr)
        return;
    const spPrimitiveVertex vertices[2] = {{p0.x, p0.y, p0.z, spColorToPacked(c0), 0.0f, 0.0f},
                                           {p1.x, p1.y, p1.z, spColorToPacked(c1), 0.0f, 0.0f}};
    device->RenderPrimitive(spRenderPrimitive_LineList, vertices, 2);
}

void spImmediate3D::RenderLine(const mlVector3D& p0, const mlVector3D& p1)
{
    RenderLine(p0, p1, spWireframe::GetColor(), spWireframe::GetColor());
}
