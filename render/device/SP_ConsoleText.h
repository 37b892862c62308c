#pragma once
// The console-text extension a device hands out under the name "ConsoleText": fixed-cell text
// drawn straight into the frame (on the console device a cell is 8 by 8 pixels).

#include "render/device/SP_RenderDevice.h"

#include <cstdint>

class spxConsoleText : public spRenderDeviceExtension
{
public:
    static constexpr const char* c_extensionName = "ConsoleText";

    // The colour of what follows: alpha, red, green and blue bytes from the top.
    virtual void SetColor(uint32_t packedColour) = 0;
    // Prints the formatted text with its first character at the cell.
    virtual void Print(int column, int row, const char* format, ...)
        __attribute__((format(printf, 4, 5))) = 0;
    // Prints the formatted text with its first character's top-left corner at the pixel.
    virtual void PrintAtPixel(int x, int y, const char* format, ...)
        __attribute__((format(printf, 4, 5))) = 0;
    // The glyph width and height in pixels.
    virtual void GetFontInfo(int32_t& glyphWidth, int32_t& glyphHeight) = 0;
};
