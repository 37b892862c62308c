// The console device's fatal-error screen: it takes the device over and prints the message in
// flashing colours every frame.

#include "render/device/SP_ConsoleText.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include "platform/host/HOST_Debug.h"
#include "platform/lib/GS_Library.h"

#include <cstring>

spxConsoleText* g_consoleText = nullptr;

namespace
{

bool s_recursive = false;
constexpr int c_pieceCharacters = 50;
constexpr int c_cellPixels = 8;

// Without a console text each printed character shows as a filled cell in the text colour.
void PrintCells(spRenderDeviceBase& device, int column, int row, const char* text, uint32_t colour)
{
    for (int i = 0; text[i] != '\0'; ++i)
    {
        if (text[i] == ' ' || text[i] == '\n' || text[i] == '\t')
            continue;
        const auto x = static_cast<float>((column + i) * c_cellPixels);
        const auto y = static_cast<float>(row * c_cellPixels);
        const spScreenVertex a{x, y, colour, 0.0f, 0.0f};
        const spScreenVertex b{x + c_cellPixels - 1, y + c_cellPixels - 1, colour, 1.0f, 1.0f};
        device.RenderRect(a, b);
    }
}

// Pieces run up to and including the next newline, or the terminating NUL; a longer one is cut at
// 50 characters and the next starts after them. Rows count from 2.
void DrawMessage(spRenderDeviceBase& device, spxConsoleText* text, const char* message, uint32_t colour)
{
    const char* start = message;
    for (int row = 2;; ++row)
    {
        const char* newline = std::strchr(start, '\n');
        size_t length =
            newline != nullptr ? static_cast<size_t>(newline - start) + 1 : std::strlen(start) + 1;
        bool last = newline == nullptr;
        if (length > c_pieceCharacters)
        {
            length = c_pieceCharacters;
            last = false;
        }
        char piece[c_pieceCharacters + 1];
        std::memcpy(piece, start, length);
        piece[length] = '\0';
        if (text != nullptr)
            text->Print(1, row, "%s", piece);
        else
            PrintCells(device, 1, row, piece, colour);
        if (last)
            break;
        start += length;
    }
}

} // namespace

void spPS2_RenderFatalErrorScreen(const char* message)
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device != nullptr && device->IsRunning())
        spPS2_FatalErrorLoop(message, device);
}

void spPS2_FatalErrorLoop(const char* message, spRenderDeviceBase* device)
{
    if (device->IsRendering())
        device->EndFrame();
    kswPerformanceManagerSetMode(kswPerformanceMode_NonRealTime);
    if (s_recursive)
        host::ExitProgram(911);
    s_recursive = true;
    g_ps2ScreenBackgroundColor = 0xFF000000u;
    g_hackDisableClear = false;
    auto* text =
        static_cast<spxConsoleText*>(static_cast<spRenderDevice_PlayStation2*>(device)->GetConsoleText());
    // Only a window could hold the screen up for a person to read, and no window exists here: with
    // or without ORV_HEADLESS the screen draws a few frames (which a capture keeps) and returns.
    for (uint32_t frame = 0; frame < c_ps2FatalScreenHeadlessFrames; ++frame)
    {
        device->BeginFrame();
        const uint32_t colour = (frame & 64) != 0 ? 0xFFFFFF00u : 0xFFFF0000u;
        if (text != nullptr)
            text->SetColor(colour);
        device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Alpha);
        device->SetRenderState(spRenderState_TextureBlendMode, 2);
        DrawMessage(*device, text, message, colour);
        device->EndFrame();
        // A vertical blank known lost is not waited for again.
        if (!g_ps2VerticalBlankLost)
            sceGsSyncV(0);
    }
    s_recursive = false;
}

void spPS2InstallFatalErrorScreen()
{
    spSetFatalErrorScreenFunction(&spPS2_RenderFatalErrorScreen);
    kswDisplayFatalErrorSetCallback(&spInternal_RenderFatalErrorScreen);
}
