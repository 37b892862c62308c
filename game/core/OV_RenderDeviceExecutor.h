#pragma once
// The executors that draw: each owns the render device for as long as it runs. The base brings the
// rendering library and the device up and down, picks the display from the broadcast standard and
// owns the input manager and the texture archive; the single-display executor adds the frame loop
// of the simple phases (configuration menu, front-end flows).

#include "game/core/OV_Executor.h"

#include <cstdint>

class ovInputManager;
class spRenderDeviceBase;
class spRenderDeviceExtension;
class spTextureArchiveSimple;

class ovRenderDeviceExecutor : public ovExecutor
{
public:
    // 0: the 640-wide 16-bit display; 1: the 512-wide 32-bit one the in-game run asks for.
    enum RenderDeviceState : int32_t
    {
        RenderDeviceState_Default = 0,
        RenderDeviceState_HighColour = 1,
    };

    // The display of a broadcast standard and device state.
    struct DisplaySetup
    {
        int32_t m_mode; // the device's display-mode index
        int32_t m_width;
        int32_t m_height;
        int32_t m_colourDepth;
        float m_offsetX;
        float m_offsetY;
    };

    ovRenderDeviceExecutor() = default;
    // Fatal while started.
    ~ovRenderDeviceExecutor() override;

    // Starts the input manager, the rendering library and the device in the display of the
    // broadcast standard. Fatal when started, and for a standard other than NTSC and PAL.
    void Startup() override;
    // Stops what Startup started, in reverse. Fatal when not started.
    void Shutdown() override;

    void SetRenderDeviceState(RenderDeviceState state) { m_renderDeviceState = state; }
    RenderDeviceState GetRenderDeviceState() const { return m_renderDeviceState; }
    bool IsStarted() const { return m_started; }

    spRenderDeviceBase* GetRenderDevice() const { return m_renderDevice; }
    ovInputManager* GetInputManager() const { return m_inputManager; }
    spTextureArchiveSimple* GetTextureArchive() const { return m_textureArchive; }

    // The display of the standard (0 NTSC, 1 PAL) and state; fatal for any other standard.
    static DisplaySetup GetDisplaySetup(int32_t broadcastStandard, RenderDeviceState state);

protected:
    spRenderDeviceExtension* m_renderExtension = nullptr; // owned; deleted through the device
    spRenderDeviceBase* m_renderDevice = nullptr;
    spTextureArchiveSimple* m_textureArchive = nullptr;
    ovInputManager* m_inputManager = nullptr;
    RenderDeviceState m_renderDeviceState = RenderDeviceState_Default;
    bool m_started = false;
};

class ovRenderDeviceExecutorSingleDisplay : public ovRenderDeviceExecutor
{
public:
    void Startup() override;
    void Shutdown() override;
    // One frame of the device: BeginFrame, then EndFrame.
    void RenderFrame() override;
    virtual void Update() {}
};
