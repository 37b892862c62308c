#pragma once
// The executors that draw: each owns the render device for as long as it runs. The base brings the
// rendering library and the device up and down, picks the display from the broadcast standard and
// owns the input manager, the render-state manager, the render scheme and the texture archive; the
// single-display executor adds one scene seen through one camera, viewport and scene display for the
// simple phases (configuration menu, front-end flows).

#include "game/core/OV_Executor.h"

#include <cstdint>

class ovInputManager;
class ovRenderStateManager;
class spCamera;
class spDefaultRenderScheme;
class spRenderDeviceBase;
class spRenderDeviceExtension;
class spScene;
class spSceneDisplay;
class spTextureArchiveSimple;
class spViewport;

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

    // The rendering library's version words this program was built against.
    static constexpr uint32_t c_renderLibraryVersion = 0x2111003F;
    static constexpr uint32_t c_renderLibraryConfiguration = 1046;
    // The start-up screen's colour while the device starts: opaque black.
    static constexpr uint32_t c_startupScreenColour = 0xFF000000u;

    // Starts the input manager, the rendering library and the device in the display of the
    // broadcast standard, with a render scheme of two frame buffers at the display offset, the
    // render-state manager (the device in the game's default state) and a texture archive. Fatal when
    // started, and for a standard other than NTSC and PAL.
    void Startup() override;
    // Stops what Startup started, in reverse, and the rendering library with the device. Fatal when
    // not started.
    void Shutdown() override;

    void SetRenderDeviceState(RenderDeviceState state) { m_renderDeviceState = state; }
    RenderDeviceState GetRenderDeviceState() const { return m_renderDeviceState; }
    bool IsStarted() const { return m_started; }

    spRenderDeviceBase* GetRenderDevice() const { return m_renderDevice; }
    ovInputManager* GetInputManager() const { return m_inputManager; }
    ovRenderStateManager* GetRenderStateManager() const { return m_renderStateManager; }
    spTextureArchiveSimple* GetTextureArchive() const { return m_textureArchive; }
    spDefaultRenderScheme* GetRenderScheme() const { return m_renderScheme; }

    // The display of the standard (0 NTSC, 1 PAL) and state; fatal for any other standard.
    static DisplaySetup GetDisplaySetup(int32_t broadcastStandard, RenderDeviceState state);

protected:
    spRenderDeviceExtension* m_renderExtension = nullptr; // owned; deleted through the device
    spRenderDeviceBase* m_renderDevice = nullptr;
    spTextureArchiveSimple* m_textureArchive = nullptr;
    ovInputManager* m_inputManager = nullptr;
    ovRenderStateManager* m_renderStateManager = nullptr;
    spDefaultRenderScheme* m_renderScheme = nullptr;
    RenderDeviceState m_renderDeviceState = RenderDeviceState_Default;
    bool m_started = false;
};

class ovRenderDeviceExecutorSingleDisplay : public ovRenderDeviceExecutor
{
public:
    // The base's start-up, then the scene with its camera as first child, the viewport over the
    // whole display and the scene display over both.
    void Startup() override;
    // The camera, display and viewport go, then the scene, then the base's shutdown.
    void Shutdown() override;
    // One frame of the device: BeginFrame, the scene display's Render, EndFrame.
    void RenderFrame() override;
    // Updates the scene.
    virtual void Update();

    spScene* GetScene() const { return m_scene; }
    spCamera* GetCamera() const { return m_camera; }
    spViewport* GetViewport() const { return m_viewport; }
    spSceneDisplay* GetSceneDisplay() const { return m_sceneDisplay; }

protected:
    spSceneDisplay* m_sceneDisplay = nullptr;
    spScene* m_scene = nullptr;
    spCamera* m_camera = nullptr;
    spViewport* m_viewport = nullptr;
};
