#pragma once
// The recording console device with what a render-device executor asks of a device beyond it:
// plain frame and depth buffers for the executor's render scheme, and the current scheme kept.

#include "render/device/SP_RenderScheme.h"
#include "render/device/SP_RenderSurface.h"

#include "tests/render/SP_TestConsoleDevice.h"

namespace ovTest
{

class ExecutorDevice : public spTest::ConsoleDevice
{
public:
    spRenderSurface* CreateRenderSurface(int width, int height, int bits, spRenderSurfaceType type,
                                         spVideoObjectAllocationContext*) override
    {
        if (type == spRenderSurfaceType_DepthBuffer)
            return new spDepthBuffer(width, height, bits);
        return new spFrameBuffer(width, height, bits);
    }
    void DeleteRenderSurface(spRenderSurface* surface) override { delete surface; }
    void SetRenderScheme(spRenderScheme* scheme) override { m_scheme = scheme; }
    spRenderScheme* GetRenderScheme() override { return m_scheme; }

    static spRenderDeviceBase* Make() { return new ExecutorDevice; }

private:
    spRenderScheme* m_scheme = nullptr;
};

} // namespace ovTest
