#include "render/device/SP_RenderSurface.h"

#include "support/KSW_Trace.h"

namespace
{

spVideoMemoryPartition* CurrentPartition()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    return device != nullptr ? device->GetVideoPartition() : nullptr;
}

} // namespace

spRenderSurface::spRenderSurface(int width, int height, int bitsPerPixel)
    : spVideoMemoryObject(CurrentPartition()), m_deviceViewport(new spDeviceViewport), m_width(width),
      m_height(height), m_bitsPerPixel(bitsPerPixel), m_pixelTextureScale{1.0f / static_cast<float>(width),
                                                                          1.0f / static_cast<float>(height)},
      m_deviceRect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height))
{
}

spRenderSurface::~spRenderSurface()
{
    delete m_deviceViewport;
}

void spRenderSurface::Trace() const
{
    spVideoMemoryObject::Trace();
    kswTraceOutput("  %dx%d %d-bit\n", m_width, m_height, m_bitsPerPixel);
}

void spRenderSurface::BeginFrame()
{
    m_rendering = 1;
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    device->SetRenderOption(spRenderOption_ScreenSpaceTransform, true);
    device->SetRenderValue(spRenderValue_ScreenScaleX, m_pixelScale[0]);
    device->SetRenderValue(spRenderValue_ScreenScaleY, m_pixelScale[1]);
}

void spRenderSurface::EndFrame()
{
    m_rendering = 0;
}

void spRenderSurface::SaveToFile(const char*) {}

spFrameBuffer::spFrameBuffer(int width, int height, int bitsPerPixel)
    : spRenderSurface(width, height, bitsPerPixel)
{
    m_type = spRenderSurfaceType_FrameBuffer;
    SetName("FrameBuffer");
}

void spFrameBuffer::BeginFrame()
{
    spRenderSurface::BeginFrame();
    spRenderDeviceBase::GetInstance()->SetRenderTarget(this);
}

spDepthBuffer::spDepthBuffer(int width, int height, int bitsPerPixel)
    : spRenderSurface(width, height, bitsPerPixel)
{
    m_type = spRenderSurfaceType_DepthBuffer;
    SetName("DepthBuffer");
}

void spDepthBuffer::BeginFrame()
{
    spRenderSurface::BeginFrame();
    spRenderDeviceBase::GetInstance()->SetRenderTarget(this);
}

spTextureRenderSurface::spTextureRenderSurface(int width, int height, int bitsPerPixel)
    : spRenderSurface(width, height, bitsPerPixel)
{
    m_type = spRenderSurfaceType_Texture;
    SetName("TextureRenderSurface");
}

void spTextureRenderSurface::BeginFrame()
{
    spRenderSurface::BeginFrame();
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    m_previousTarget = device->GetRenderTarget();
    device->SetRenderTarget(this);
}

void spTextureRenderSurface::EndFrame()
{
    spRenderSurface::EndFrame();
    if (m_previousTarget != nullptr)
        spRenderDeviceBase::GetInstance()->SetRenderTarget(m_previousTarget);
}
