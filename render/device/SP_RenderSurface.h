#pragma once
// Render surfaces: rectangles of video memory the device draws into. A frame buffer is a displayable
// colour surface, a depth buffer holds depth, and a texture render surface is a colour surface read
// later as a texture. The platform-free classes keep size, depth, scales, rectangle and the frame
// bracket; the console forms (SP_RenderSurfacePS2.h) place them in GS memory. Surfaces are made only
// through the device's CreateRenderSurface.

#include "render/device/SP_DeviceRect.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_VideoMemory.h"

#include <cstdint>

class spTexture;
class spDepthBuffer;

class spRenderSurface : public spVideoMemoryObject
{
public:
    // In the device's current video partition; pixel scale (1, 1), pixel-to-texture scale
    // (1 / width, 1 / height), device rect (0, 0, width, height).
    spRenderSurface(int width, int height, int bitsPerPixel);
    ~spRenderSurface() override;

    void Trace() const override;

    virtual spTexture* GetTexture() = 0;
    virtual spDepthBuffer* GetDepthBuffer() { return nullptr; }
    virtual spDeviceViewport GetDeviceViewport() { return *m_deviceViewport; }
    virtual spDeviceRect GetDeviceRect() { return m_deviceRect; }
    // Sets rendering and the device's screen-space transform with the pixel scale.
    virtual void BeginFrame();
    virtual void EndFrame();
    // Nothing here; the console forms capture the surface.
    virtual void SaveToFile(const char* name);

    bool IsRendering() const { return m_rendering != 0; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBitsPerPixel() const { return m_bitsPerPixel; }
    spRenderSurfaceType GetType() const { return m_type; }
    void GetPixelScale(float& x, float& y) const { x = m_pixelScale[0], y = m_pixelScale[1]; }
    void SetPixelScale(float x, float y) { m_pixelScale[0] = x, m_pixelScale[1] = y; }
    void GetPixelTextureScale(float& x, float& y) const
    {
        x = m_pixelTextureScale[0], y = m_pixelTextureScale[1];
    }
    void SetPixelTextureScale(float x, float y) { m_pixelTextureScale[0] = x, m_pixelTextureScale[1] = y; }

protected:
    spDeviceViewport* m_deviceViewport;
    int32_t m_width;
    int32_t m_height;
    int32_t m_bitsPerPixel;
    float m_pixelScale[2] = {1.0f, 1.0f};
    float m_pixelTextureScale[2];
    spDeviceRect m_deviceRect;
    spRenderSurfaceType m_type = spRenderSurfaceType_Texture;
    uint8_t m_rendering = 0;
};

class spFrameBuffer : public spRenderSurface
{
public:
    spFrameBuffer(int width, int height, int bitsPerPixel);

    const char* GetTypeName() const override { return "FrameBuffer"; }
    spTexture* GetTexture() override { return nullptr; }
    spDepthBuffer* GetDepthBuffer() override { return m_depthBuffer; }
    // Makes the frame buffer the device's render target.
    void BeginFrame() override;
    virtual void SetDepthBuffer(spDepthBuffer* depthBuffer) { m_depthBuffer = depthBuffer; }

    void GetDisplayOffset(float& x, float& y) const { x = m_displayOffset[0], y = m_displayOffset[1]; }
    void SetDisplayOffset(float x, float y) { m_displayOffset[0] = x, m_displayOffset[1] = y; }
    void GetDisplayScale(float& x, float& y) const { x = m_displayScale[0], y = m_displayScale[1]; }

protected:
    spDepthBuffer* m_depthBuffer = nullptr;
    float m_displayScale[2] = {1.0f, 1.0f};
    float m_displayOffset[2] = {0.0f, 0.0f};
};

class spDepthBuffer : public spRenderSurface
{
public:
    spDepthBuffer(int width, int height, int bitsPerPixel);

    const char* GetTypeName() const override { return "DepthBuffer"; }
    spTexture* GetTexture() override { return nullptr; }
    // Makes the depth buffer the device's render target.
    void BeginFrame() override;
};

class spTextureRenderSurface : public spRenderSurface
{
public:
    spTextureRenderSurface(int width, int height, int bitsPerPixel);

    const char* GetTypeName() const override { return "TextureRenderSurface"; }
    spTexture* GetTexture() override { return nullptr; }
    spDepthBuffer* GetDepthBuffer() override { return m_depthBuffer; }
    // Remembers the device's render target, then takes its place.
    void BeginFrame() override;
    // Gives the remembered render target back.
    void EndFrame() override;
    virtual void SetDepthBuffer(spDepthBuffer* depthBuffer) { m_depthBuffer = depthBuffer; }

protected:
    spDepthBuffer* m_depthBuffer = nullptr;
    spRenderSurface* m_previousTarget = nullptr;
};
