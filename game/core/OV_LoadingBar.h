#pragma once
// The loading screen: a bar whose length follows the bytes read so far against the bytes the
// loading section is known to need ("loadstats.bin"), a "loading" text in the current language and,
// behind them, logo images drawn only at start-up and kept by turning off the frame clear. It draws
// from inside the file reads: the file library's byte counter calls Render every 32 bytes, at most
// one frame per two display refreshes. Off final media it adds the frame timings and the free memory;
// the safe-area frames and the version line follow the configuration. A static class.

#include "support/KSW_String.h"

#include <cstdint>

class ovLoadingBarDevice;

enum ovLoadingBarSection : int32_t
{
    ovLoadingBarSection_Title = 0,
    ovLoadingBarSection_PreGame = 1,
    ovLoadingBarSection_Briefing = 2,
    ovLoadingBarSection_InGame = 3,
};

class ovLoadingBar
{
public:
    ovLoadingBar() = delete;

    // Packed alpha, red, green, blue.
    static const uint32_t c_colourRed;
    static const uint32_t c_colourBlueDark;
    static const uint32_t c_colourGreenDark;
    static const uint32_t c_colourWhite;
    // The expected count when the section has no "loadstats.bin".
    static constexpr int c_defaultByteCount = 0x2000000;
    static constexpr int c_bytesPerCallback = 32;

    // Installs what the bar draws through (null: nothing is drawn, the counts still run).
    static void SetDevice(ovLoadingBarDevice* device) { s_device = device; }
    static ovLoadingBarDevice* GetDevice() { return s_device; }

    // Reads the section's expected count, installs Render on the byte counter, draws the background
    // three times and releases the images. Fatal when started.
    static void Startup(ovLoadingBarSection section);
    // Draws a full bar three times and removes the byte-count callback. Fatal when not started.
    static void Shutdown();
    static bool IsStarted() { return s_started; }

    // One loading-screen frame for the bytes read; nothing when the last frame is less than two
    // display refreshes ago (unless forced by start-up and shutdown).
    static void Render(int bytesRead);
    // The expected byte count of the current section: the decimal number at the start of its
    // "loadstats.bin", or c_defaultByteCount without the file.
    static int LoadByteCount();

    // The bar's fraction for the bytes, 0 to 1.
    static float Fraction(int bytesRead);
    static int GetMaxByteCount() { return s_maxByteCount; }
    static float GetRenderTimeTotal() { return m_rendertimetotal; }

private:
    static void RenderImages();
    // Off final media, with debug text: the frame timings, a panel and the heap's free memory.
    static void RenderDevelopmentInformation(float sinceLast);

    static ovLoadingBarDevice* s_device;
    static ovLoadingBarSection s_section;
    static int s_maxByteCount;
    static bool s_started;
    static bool s_forceRender;
    static kswString s_loadingText;
    static float s_loadingTextX;
    static float s_minRenderInterval;
    static float m_rendertime;
    static float m_rendertimetotal;
    static int s_width;
    static int s_height;
};
