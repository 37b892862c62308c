#pragma once
// The rasteriser of the graphics synthesiser: the drawing hook that turns each assembled primitive into
// pixels of local memory through the pixel pipeline (GS_Pixel.h).
//
// Coverage rules (window coordinates less XYOFFSET, in 12.4 fixed point, pixel centres on integers):
//   triangle  pixels whose centre lies inside; a centre on an edge belongs to the triangle when the
//             edge is a left edge or a horizontal top edge, so triangles sharing an edge draw each
//             pixel of it once
//   sprite    x0 <= centre < x1 and y0 <= centre < y1 (the corners in either order)
//   line      one pixel per column (or row, for steep lines) from the first vertex up to, but not
//             including, the second; the other coordinate rounds to nearest, halves down
//   point     the pixel nearest the vertex, halves down
// Colour is Gouraud-interpolated with IIP, else that of the last vertex (sprites: the second); depth is
// interpolated in double precision, clamped to the vertices' range and the depth format. STQ is
// interpolated linearly and divided per pixel (perspective-correct); UV linearly.

#include "platform/hw/gs/GS_Draw.h"
#include "platform/hw/gs/GS_Pixel.h"

#include <cstdint>

class gsRasterizer final : public gsDrawHook
{
public:
    void Draw(gsSynthesizer& gs, const gsPrimitive& primitive) override;

    // Pixels that reached the pipeline (covered and inside the scissor) and primitives drawn since the
    // last ResetCounters.
    uint64_t Pixels() const { return m_pixels; }
    uint64_t Primitives() const { return m_primitives; }
    void ResetCounters()
    {
        m_pixels = 0;
        m_primitives = 0;
    }

private:
    void DrawPoint(const gsPrimitive& primitive);
    void DrawLine(const gsPrimitive& primitive);
    void DrawTriangle(const gsPrimitive& primitive);
    void DrawSprite(const gsPrimitive& primitive);

    gsPixelPipeline m_pipeline;
    uint64_t m_pixels = 0;
    uint64_t m_primitives = 0;
};
