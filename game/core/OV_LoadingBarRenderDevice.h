#pragma once
// The loading bar's drawing on the render device: the device's frame, clear switch, render states and
// rectangles, immediate mode, the render-state manager's base state, a text control over the loading
// font, and the textures of the texture archive. The in-game start-up installs one for its loading
// screen.

#include "game/core/OV_LoadingBarDevice.h"

#include "ui/OV_UITextControl.h"

class spRenderDeviceBase;
class spTexture;
class spxFont;

class ovLoadingBarRenderDevice : public ovLoadingBarDevice
{
public:
    // The device is not owned and must outlive this.
    explicit ovLoadingBarRenderDevice(spRenderDeviceBase& device);
    // Stops the text when it still runs.
    ~ovLoadingBarRenderDevice() override;
    ovLoadingBarRenderDevice(const ovLoadingBarRenderDevice&) = delete;
    ovLoadingBarRenderDevice& operator=(const ovLoadingBarRenderDevice&) = delete;

    void GetScreenSize(int& width, int& height) override;
    void SetDisableClear(bool disable) override;

    void StartText(const char* fontName) override;
    void StopText() override;
    int GetTextWidth(const char* text) override;
    void RenderText(const char* text, float x, float y, uint32_t color) override;

    // Null when the archive has no texture of the name with texels, or all image slots are taken.
    const Image* AcquireImage(const char* name) override;
    void ReleaseImage(const Image* image) override;

    void BeginFrame() override;
    void EndFrame() override;
    void ApplyBaseState() override;

    void SetTexture(const Image* image) override;
    void SetRenderState(int state, int value) override;
    void RenderRect(float x0, float y0, float x1, float y1, uint32_t color, float u0, float v0, float u1,
                    float v1) override;
    void RenderImmediateRect(float x0, float y0, float x1, float y1, uint32_t color) override;

private:
    // An image and the archive's texture behind it.
    struct TextureImage : Image
    {
        spTexture* m_texture = nullptr;
    };
    static constexpr int c_imageSlots = 4;

    spRenderDeviceBase& m_device;
    TextureImage m_images[c_imageSlots];
    ovUITextControl m_text;
    spxFont* m_font = nullptr;
    char m_fontName[32] = {};
};
