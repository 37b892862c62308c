#pragma once
// What the loading bar draws through: the render device (display mode, frame, clear switch,
// rectangles and render states), immediate mode, the render-state base state, the font and text
// control, and the texture archive. The rendering side installs one (ovLoadingBar::SetDevice).
//
// Coordinates: device rectangles are in pixels from the top-left corner, y down; immediate-mode
// rectangles and text positions are in pixels from the bottom-left corner, y up.

#include <cstdint>

class ovLoadingBarDevice
{
public:
    // An image of the texture archive.
    struct Image
    {
        int width = 0;
        int height = 0;
    };

    virtual ~ovLoadingBarDevice() = default;

    // The screen of the current display mode.
    virtual void GetScreenSize(int& width, int& height) = 0;
    // While set the device does not clear the frame buffers at the start of a frame.
    virtual void SetDisableClear(bool disable) = 0;

    // Loads the font and starts a text control with the device and the font.
    virtual void StartText(const char* fontName) = 0;
    // Shuts the text control down and unloads the font.
    virtual void StopText() = 0;
    virtual int GetTextWidth(const char* text) = 0;
    virtual void RenderText(const char* text, float x, float y, uint32_t color) = 0;

    // The image of that name from the texture archive, or null.
    virtual const Image* AcquireImage(const char* name) = 0;
    // Gives the image back to the texture archive.
    virtual void ReleaseImage(const Image* image) = 0;

    // The device's frame begins, immediate mode begins and the base render state is applied.
    virtual void BeginFrame() = 0;
    // Immediate mode ends and the device's frame ends.
    virtual void EndFrame() = 0;
    // Puts the device back to the game's base render state.
    virtual void ApplyBaseState() = 0;

    // Texture stage 0 for the device rectangles that follow.
    virtual void SetTexture(const Image* image) = 0;
    // One device render state for the rectangles that follow.
    virtual void SetRenderState(int state, int value) = 0;
    // A device rectangle with the current texture, from (x0, y0) to (x1, y1), texture coordinates
    // (u0, v0) to (u1, v1).
    virtual void RenderRect(float x0, float y0, float x1, float y1, uint32_t color, float u0, float v0,
                            float u1, float v1) = 0;
    // An immediate-mode rectangle without texture, blend mode 0.
    virtual void RenderImmediateRect(float x0, float y0, float x1, float y1, uint32_t color) = 0;
};
