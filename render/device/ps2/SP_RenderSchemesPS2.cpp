/*
 * Connects the platform-neutral render schemes to the console device by filling a table of
 * callbacks, and writes the GS scan mask for them. The callbacks capture nothing and work only on
 * the arguments they are given, so the table can be filled before a scheme or frame buffer exists.
 */
#include "render/device/ps2/SP_RenderSchemesPS2.h"

#include "render/device/SP_RenderSchemes.h"
#include "render/device/ps2/SP_PS2GSRegister.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/device/ps2/SP_RenderSurfacePS2.h"

void spRenderSchemeSetScanMask(int mask)
{
    SetGSRegister(gs::SCANMSK, static_cast<uint64_t>(mask));
}

// The device's entries.

void spPS2InstallRenderSchemeServices(spPS2DeviceServices& services)
{
    // Both scheme creators return a raw pointer from new.
    services.createDefaultRenderScheme = [](int width, int height, int colourBits,
                                            int depthBits) -> spRenderScheme*
    { return new spDefaultRenderScheme(width, height, colourBits, depthBits); };
    services.createSupersamplingRenderScheme = [](int width, int height, int backBits, int frontBits,
                                                  int depthBits, float scaleX,
                                                  float scaleY) -> spRenderScheme* {
        return new spSupersamplingRenderScheme(width, height, backBits, frontBits, depthBits, scaleX, scaleY);
    };
    services.getDisplayEnvironment =
        [](spFrameBuffer* frameBuffer, spGSDisplayEnvironment& environment, float& offsetX, float& offsetY)
    {
        // The cast is unchecked: the frame buffer passed in must be an spFrameBuffer_PlayStation2.
        // The other callbacks need only the base class interface.
        environment = static_cast<spFrameBuffer_PlayStation2*>(frameBuffer)->GetHardwareDisplayEnvironment();
        frameBuffer->GetDisplayOffset(offsetX, offsetY);
    };
    services.getDeviceViewport = [](spFrameBuffer* frameBuffer, spDeviceViewport& viewport)
    { viewport = frameBuffer->GetDeviceViewport(); };
    services.frameBufferBeginFrame = [](spFrameBuffer* frameBuffer) { frameBuffer->BeginFrame(); };
    services.frameBufferEndFrame = [](spFrameBuffer* frameBuffer) { frameBuffer->EndFrame(); };
}
