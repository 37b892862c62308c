#pragma once
// The default render scheme (two frame buffers sharing one depth buffer, an optional blend of the
// previous frame and line smoothing on interlaced fields), the supersampling scheme (one large back
// buffer filtered into one of two display-sized front buffers) and the surface utility that draws one
// surface into another as a textured rectangle.

#include "render/device/SP_DeviceRect.h"
#include "render/device/SP_RenderScheme.h"

class spRenderSurface;

class spDefaultRenderScheme : public spRenderScheme
{
public:
    spDefaultRenderScheme(int width, int height, int colourBits, int depthBits);
    // Deletes the depth buffer and both frame buffers through the device.
    ~spDefaultRenderScheme() override;

    void BeginFrame() override;
    void EndFrame() override;
    // 0: the frame buffer on display; 1: the one being drawn.
    spFrameBuffer* GetFrameBuffer(int status) override;
    spDepthBuffer* GetDepthBuffer() override { return m_depthBuffer; }

private:
    spFrameBuffer* m_frameBuffer[2] = {nullptr, nullptr};
    spFrameBuffer* m_current = nullptr;
    spDepthBuffer* m_depthBuffer = nullptr;
};

class spSupersamplingRenderScheme : public spRenderScheme
{
public:
    spSupersamplingRenderScheme(int width, int height, int highResColourBits, int frontColourBits,
                                int depthBits, float scaleX, float scaleY);
    ~spSupersamplingRenderScheme() override;

    void BeginFrame() override;
    void EndFrame() override;
    // 0: the front buffer this frame is shown in; 1: the back buffer.
    spFrameBuffer* GetFrameBuffer(int status) override;
    // The back buffer's depth buffer.
    spDepthBuffer* GetDepthBuffer() override;

private:
    spFrameBuffer* m_backBuffer = nullptr;
    spFrameBuffer* m_frontBuffer[2] = {nullptr, nullptr};
    spDepthBuffer* m_depthBuffer[2] = {nullptr, nullptr};
    int m_frontIndex = 0;
    float m_scale[2] = {1.0f, 1.0f};
};

// Sub-pixel offsets along one axis: none, +1, -1, +0.5, -0.5.
enum spRenderSurfaceSamplingFilter : int
{
    spRenderSurfaceSamplingFilter_None = 0,
    spRenderSurfaceSamplingFilter_PlusOne = 1,
    spRenderSurfaceSamplingFilter_MinusOne = 2,
    spRenderSurfaceSamplingFilter_PlusHalf = 3,
    spRenderSurfaceSamplingFilter_MinusHalf = 4,
};

// Destination pixels per source pixel along one axis: 0.5, 1, 2.
enum spRenderSurfaceSamplingScale : int
{
    spRenderSurfaceSamplingScale_Half = 0,
    spRenderSurfaceSamplingScale_One = 1,
    spRenderSurfaceSamplingScale_Two = 2,
};

class spRenderSurfaceUtility
{
public:
    // Draws the source rectangle of the source over the destination rectangle with the pixel blend.
    static void BlendSurfaceRect(spRenderSurface* source, spRenderSurface* destination,
                                 const spDeviceRect& sourceRect, const spDeviceRect& destinationRect,
                                 int pixelBlend, float alpha);
    // The whole source over the whole destination.
    static void CopySurface(spRenderSurface* source, spRenderSurface* destination);
    static void ResampleSurface(spRenderSurface* source, spRenderSurface* destination, int filterX,
                                int filterY, int scaleX, int scaleY);
    // Three weights: the surface blended over itself, shifted along the axis (1 x, else y).
    static void ConvolveSurface(spRenderSurface* source, spRenderSurface* destination, int count, int axis,
                                const float* weights);

    static bool s_forcedOffset;
    static float s_forcedOffsetX;
    static float s_forcedOffsetY;
    static float s_resampleAlpha;
    static float s_debugOffsetX;
    static bool s_forceBilinear;
};

extern float g_interlaceOffset;
extern bool g_enableScanMask;
extern bool g_enableScanMaskImproved;
extern int g_scanMaskField;
extern bool g_supersamplingForceHalving;

// Masks the lines of one field on the display while the default scheme smooths a field: 0 none, 2 the
// even lines, 3 the odd lines. The console device defines it.
void spRenderSchemeSetScanMask(int mask);
