/*
 * Prints formatted text in character cells and changes colour in mid-line where the text holds an
 * escape. Both Print overloads end in PrintArgs, which formats the whole string first, then cuts
 * it at the escapes and sends each piece to the device's console text with the colour then in
 * force. Without a console text nothing is drawn, but GetRowCount still answers from fallback
 * sizes.
 */
#include "game/shell/UT_DebugText.h"

#include "render/device/SP_ConsoleText.h"
#include "render/device/SP_RenderDevice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

constexpr int c_textBytes = 1024;
constexpr int c_pieceBytes = 256;
constexpr int c_fieldBytes = 32;

// Takes a component from 0 to 1 and truncates: 0.5 gives 127.
uint32_t Byte(float value)
{
    return static_cast<uint32_t>(value * 255.0f) & 0xFF;
}

// Alpha is in the top byte, then red, green and blue: (1, 1, 0.5, 1) packs to 0xFFFFFF7F.
uint32_t Packed(const spColor& colour)
{
    return Byte(colour.a) << 24 | Byte(colour.r) << 16 | Byte(colour.g) << 8 | Byte(colour.b);
}

// Reads one "N," field of a colour escape; false without a comma within the field's length.
bool ReadComponent(const char*& cursor, uint32_t& value)
{
    // At most 31 characters are searched, so up to 30 can precede the comma and the terminator
    // still fits in the field.
    const size_t available = strnlen(cursor, c_fieldBytes - 1);
    const char* comma = static_cast<const char*>(std::memchr(cursor, ',', available));
    if (comma == nullptr)
        return false;
    char field[c_fieldBytes];
    std::memcpy(field, cursor, static_cast<size_t>(comma - cursor));
    field[comma - cursor] = '\0';
    // Out-of-range numbers are clamped, 300 to 255 and -5 to 0; a field without digits reads as 0.
    long number = std::strtol(field, nullptr, 10);
    value = static_cast<uint32_t>(number < 0 ? 0 : number > 255 ? 255 : number);
    cursor = comma + 1;
    return true;
}

} // namespace

utDebugText* utDebugText::s_instance = nullptr;

utDebugText::utDebugText()
{
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        m_consoleText =
            static_cast<spxConsoleText*>(device->CreateExtension(spxConsoleText::c_extensionName));
    s_instance = this;
}

utDebugText::~utDebugText()
{
    if (m_consoleText != nullptr)
    {
        if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
            device->DeleteExtension(m_consoleText);
    }
    if (s_instance == this)
        s_instance = nullptr;
}

int utDebugText::GetRowCount() const
{
    // With neither a display height nor a glyph height known, the answer is 448 / 8 = 56 rows.
    constexpr int c_defaultLines = 448;
    int32_t glyphWidth = 0;
    int32_t glyphHeight = 0;
    if (m_consoleText != nullptr)
        m_consoleText->GetFontInfo(glyphWidth, glyphHeight);
    if (glyphHeight <= 0)
        glyphHeight = 8;
    int lines = 0;
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        lines = device->GetDisplayModeInfo(-1).m_height;
    return (lines > 0 ? lines : c_defaultLines) / glyphHeight;
}

void utDebugText::Print(int column, int row, const spColor& colour, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    PrintArgs(column, row, colour, format, arguments);
    va_end(arguments);
}

void utDebugText::Print(int column, int row, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    PrintArgs(column, row, spColor(1.0f, 1.0f, 0.5f, 1.0f), format, arguments);
    va_end(arguments);
}

void utDebugText::PrintArgs(int column, int row, const spColor& colour, const char* format, va_list arguments)
{
    if (m_consoleText == nullptr)
        return;
    char text[c_textBytes];
    std::vsnprintf(text, sizeof(text), format, arguments);
    const uint32_t callColour = Packed(colour);
    m_consoleText->SetColor(callColour);
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
    {
        device->SetRenderState(spRenderState_TextureBlendMode, 2);
        device->SetRenderState(spRenderState_PixelBlendMode, 2);
    }

    // The text from start up to cursor is scanned but not yet printed; each escape flushes it
    // before the colour changes.
    const char* start = text;
    const char* cursor = text;
    while (*cursor != '\0')
    {
        if (cursor[0] != '^' || (cursor[1] != 'c' && cursor[1] != 'C'))
        {
            ++cursor;
            continue;
        }
        char piece[c_pieceBytes];
        size_t length = static_cast<size_t>(cursor - start);
        if (length > c_pieceBytes - 1)
            length = c_pieceBytes - 1;
        std::memcpy(piece, start, length);
        piece[length] = '\0';
        // Passing the piece through "%s" keeps a percent sign in the formatted text from being
        // read as a format.
        m_consoleText->Print(column, row, "%s", piece);
        // Escapes take no cells: "ab^c255,0,0,cd" puts "ab" at the column and "cd", in red, two
        // cells further on.
        column += static_cast<int>(length);

        const char* escape = cursor + 2;
        if (*escape == '-')
        {
            m_consoleText->SetColor(callColour);
            start = cursor = escape + 1;
            continue;
        }
        uint32_t red = 0, green = 0, blue = 0;
        // The fields are read through a copy, so a failure at the second or third leaves cursor on
        // the escape.
        const char* fields = escape;
        if (ReadComponent(fields, red) && ReadComponent(fields, green) && ReadComponent(fields, blue))
        {
            m_consoleText->SetColor(0xFF000000u | red << 16 | green << 8 | blue);
            start = cursor = fields;
            continue;
        }
        // Not a colour: the escape is printed as it stands.
        start = cursor;
        // Stepping past the two escape characters keeps the loop from matching them again; start
        // stays on them, so they go out with the next piece.
        cursor += 2;
    }
    if (*start != '\0')
        m_consoleText->Print(column, row, "%s", start);
}
