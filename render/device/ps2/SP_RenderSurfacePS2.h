#pragma once
// The console forms of the render surfaces: each places itself in GS memory and builds its GS
// drawing environment (both drawing contexts) and, for frame buffers, its display environment. The
// free functions turn a surface into GS register values and load them.

#include "render/device/SP_RenderSurface.h"
#include "render/device/ps2/SP_PS2GSEnvironment.h"

#include "platform/lib/GS_Library.h"

#include <cstdint>

// A surface in GS terms: sizes, formats, base pages and page counts of its colour and depth.
struct spGSSurfaceInfo
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    int32_t fbp = 0; // frame base page (8,192 bytes)
    int32_t bytesPerPixel = 0;
    int32_t psm = 0;
    int32_t pageCount = 0;
    int32_t zbp = 0;
    int32_t depthBytesPerPixel = 0;
    int32_t zpsm = 0;
    int32_t depthPageCount = 0;
    float maxDepth = 0.0f;
    uint8_t hasDepth = 0;
};

// A GIF packet of both drawing contexts, sent unchanged: the tag (NLOOP 16, EOP, A+D) and eight
// register pairs per context.
struct alignas(16) spGSRenderEnvironment
{
    sceGifTag giftag;
    sceGsDrawEnv1 draw1;
    sceGsDrawEnv2 draw2;
};
static_assert(sizeof(spGSRenderEnvironment) == 272, "render environment packet");

// The environment the GS draws with now and the one saved by the last SetHardwareRenderEnvironment.
extern spGSRenderEnvironment g_renderEnvironment;
extern spGSRenderEnvironment g_renderEnvironmentSave;
// Largest depth of the current depth buffer.
extern float g_hwDepthMax;

// Sizes, formats and page counts of the surface and its depth buffer; a null surface describes the
// depth buffer on its own (depth formats). Fatal for depths other than 16, 24 and 32 bits.
void UpdateSurfaceInfo(spGSSurfaceInfo& info, spRenderSurface* surface, spRenderSurface* depthBuffer);
// Both drawing contexts for the surface; without depth, depth writes off and the test always passes.
void SetupRenderEnvironment(spGSRenderEnvironment& environment, const spGSSurfaceInfo& info);
// The display environment that shows the surface in the device's display mode.
void SetupDisplayEnvironment(spGSDisplayEnvironment& environment, const spGSSurfaceInfo& info);
// Makes the environment current (saving the current one, one level) or, for null, restores the saved
// one; writes the current one through the register shadow.
void SetHardwareRenderEnvironment(const spGSRenderEnvironment* environment);

class spFrameBuffer_PlayStation2 : public spFrameBuffer
{
public:
    spFrameBuffer_PlayStation2(int width, int height, int bitsPerPixel);
    ~spFrameBuffer_PlayStation2() override;

    spTexture* GetTexture() override { return m_textureView; }
    void BeginFrame() override;
    void EndFrame() override;
    void SetDepthBuffer(spDepthBuffer* depthBuffer) override;
    // Screen capture of the surface (SP_ScreenCapture.cpp).
    void SaveToFile(const char* name) override;

    const spGSDisplayEnvironment& GetHardwareDisplayEnvironment() const { return *m_displayEnvironment; }
    const spGSRenderEnvironment& GetRenderEnvironment() const { return *m_renderEnvironment; }
    const spGSSurfaceInfo& GetSurfaceInfo() const { return *m_surfaceInfo; }

private:
    spGSDisplayEnvironment* m_displayEnvironment;
    spGSRenderEnvironment* m_renderEnvironment;
    spGSSurfaceInfo* m_surfaceInfo;
    spTexture* m_textureView = nullptr; // 1024 x 1024 over GS memory from the surface's start
};

class spDepthBuffer_PlayStation2 : public spDepthBuffer
{
public:
    spDepthBuffer_PlayStation2(int width, int height, int bitsPerPixel);
    ~spDepthBuffer_PlayStation2() override;

    spTexture* GetTexture() override { return m_textureView; }
    void BeginFrame() override;
    void EndFrame() override;
    void SaveToFile(const char* name) override;

    const spGSRenderEnvironment& GetRenderEnvironment() const { return *m_renderEnvironment; }

private:
    spGSRenderEnvironment* m_renderEnvironment;
    spTexture* m_textureView = nullptr;
};

class spTextureRenderSurface_PlayStation2 : public spTextureRenderSurface
{
public:
    spTextureRenderSurface_PlayStation2(int width, int height, int bitsPerPixel);
    ~spTextureRenderSurface_PlayStation2() override;

    spTexture* GetTexture() override { return m_texture; }
    void BeginFrame() override;
    void EndFrame() override;
    void SetDepthBuffer(spDepthBuffer* depthBuffer) override;
    void SaveToFile(const char* name) override;

    const spGSRenderEnvironment& GetRenderEnvironment() const { return *m_renderEnvironment; }
    const spGSSurfaceInfo& GetSurfaceInfo() const { return *m_surfaceInfo; }

private:
    spTexture* m_texture = nullptr;
    spGSRenderEnvironment* m_renderEnvironment;
    spGSSurfaceInfo* m_surfaceInfo;
};

// The allocation context of the surface being created (CreateRenderSurface); null otherwise.
extern spVideoObjectAllocationContext* g_videoAllocationContext;
