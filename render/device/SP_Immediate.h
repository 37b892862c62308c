#pragma once
// Immediate-mode drawing outside the scene graph: 2D shapes in a settable coordinate system mapped
// onto device pixels, and coloured 3D lines. Every call converts coordinates and colours and hands the
// result to the device given by SetDevice.
//
// SetDevice also makes the support library's wireframe drawing (spWireframe) draw its lines through
// spImmediate3D; a null device takes that back.

#include "render/device/SP_RenderDevice.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class spTexture;

class spImmediate
{
public:
    // The input rectangle: device pixels of the output rectangle, the unit square, (-1, -1)-(1, 1), or
    // the custom input range. Input y grows upward.
    enum CoordinateMode : int
    {
        CoordinateMode_Pixels = 0,
        CoordinateMode_Unit = 1,
        CoordinateMode_Symmetric = 2,
        CoordinateMode_Custom = 3,
    };
    // The output rectangle: the whole display mode or the device's current viewport.
    enum ViewportMode : int
    {
        ViewportMode_Display = 0,
        ViewportMode_Viewport = 1,
    };
    // Pixel and texture blend pairs: opaque, alpha, and the device's pixel blends 4, 5 and 3.
    enum BlendMode : int
    {
        BlendMode_Opaque = 0,
        BlendMode_Alpha = 1,
        BlendMode_Two = 2,
        BlendMode_Three = 3,
        BlendMode_Four = 4,
    };

    // The device that receives the primitives; resets the mapping to pixels of the whole display.
    static void SetDevice(spRenderDeviceBase* device);
    static spRenderDeviceBase* GetDevice() { return s_device; }
    // Computes scale and offset from the two rectangles (an empty axis maps everything to 0).
    static void SetCoordinateRange(int coordinateMode, int viewportMode);
    // The input rectangle of coordinate mode 3: x0, y0, x1, y1.
    static void SetCustomInputRange(float x0, float y0, float x1, float y1);
    // Device pixels per input unit.
    static mlVector2D GetScale() { return {s_scaleX, s_scaleY}; }
    // Scale x, scale y, offset x, offset y: pixel = offset + input × scale.
    static void GetCoordinateMapping(float mapping[4]);

    static void Begin() {}
    static void End() {}

    // The texture of stage 0 and the pixel blend it takes by default.
    static void SetTexture(spTexture* texture);
    static spTexture* GetTexture() { return s_texture; }
    // Sets pixel blend then texture blend; other values change nothing.
    static void SetBlendMode(int mode);
    // The colour of RenderLine.
    static void SetLineColor(const spColor& colour);
    static uint32_t GetLineColor() { return s_lineColour; }
    static mlVector2D GetPen() { return {s_penX, s_penY}; }

    static void RenderRect(const spScreenVertex& a, const spScreenVertex& b);
    static void RenderTriangle(const spScreenVertex& a, const spScreenVertex& b, const spScreenVertex& c);
    // A fan of count - 2 triangles around the last point; nothing below 3 points.
    static void RenderPolygon(const spScreenVertex* points, int count);
    // A rectangle with texture coordinates (s0, t0)-(s1, t1) in the current material's diffuse colour
    // (opaque white without a material).
    static void RenderImage(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1);
    // A line in the line colour; the pen moves to its end.
    static void RenderLine(float x0, float y0, float x1, float y1);

private:
    static spScreenVertex Map(const spScreenVertex& point);

    static spRenderDeviceBase* s_device;
    static spTexture* s_texture;
    static float s_scaleX, s_scaleY, s_offsetX, s_offsetY;
    static float s_penX, s_penY;
    static uint32_t s_lineColour;
    static float s_customInputRange[4];
};

class spImmediate3D
{
public:
    // A line of two primitive vertices with a colour at each end.
    static void RenderLine(const mlVector3D& p0, const mlVector3D& p1, const spColor& c0, const spColor& c1);
    // The same in the wireframe colour.
    static void RenderLine(const mlVector3D& p0, const mlVector3D& p1);
};
