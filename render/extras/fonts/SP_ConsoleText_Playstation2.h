#pragma once
// The console's own console text: the debug-font library builds an 8 x 8-pixel text packet straight
// into the render device's DMA list, and this turns it into a DMA packet in the text colour.

#include "render/device/SP_ConsoleText.h"

class spxConsoleText_Playstation2 : public spxConsoleText
{
public:
    static constexpr int c_cellPixels = 8;
    static constexpr int c_bufferCharacters = 256;

    // The scratchpad word that holds the DMA list's write pointer (an EE address).
    explicit spxConsoleText_Playstation2(uint32_t* writePointer);
    ~spxConsoleText_Playstation2() override = default;

    // Keeps the colour and its GS form: red, green, blue from the low byte, alpha 0x80.
    void SetColor(uint32_t packedColour) override;
    // At pixel (column x 8, row x 8).
    void Print(int column, int row, const char* format, ...) override __attribute__((format(printf, 4, 5)));
    // Characters other than letters, digits, punctuation and blanks show as spaces; an empty text
    // writes nothing.
    void PrintAtPixel(int x, int y, const char* format, ...) override __attribute__((format(printf, 4, 5)));
    void GetFontInfo(int32_t& glyphWidth, int32_t& glyphHeight) override;

    uint32_t GetColor() const { return m_colour; }
    uint32_t GetConvertedColor() const { return m_convertedColour; }

private:
    void Draw(int x, int y, char* text);

    uint32_t m_colour = 0xFFFFFFFFu;
    uint32_t m_convertedColour = 0x80FFFFFFu;
    uint32_t* m_writePointer;
};
