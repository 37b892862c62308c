/*
 * Writes debug text straight into the render device's DMA list. Print and PrintAtPixel format into
 * a local buffer; Draw cleans that buffer in place, reserves room, lets sceDevFont build the glyph
 * data at the write pointer, then patches in the colour and the leading tag. The write pointer
 * moves last, by the size of the finished packet, so the next writer starts right behind it.
 */
#include "render/extras/fonts/SP_ConsoleText_Playstation2.h"

#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_PS2DisplayList.h"

#include "platform/host/EE_Memory.h"
#include "platform/lib/DEV_Font.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{

constexpr int c_gsSpace = 4096;
constexpr uint64_t c_dmaCnt = 1ull << 28;
constexpr uint32_t c_vifFlushAll = 0x13000000u;
constexpr uint32_t c_vifDirect = 0x50000000u;

} // namespace

spxConsoleText_Playstation2::spxConsoleText_Playstation2(uint32_t* writePointer)
    : m_writePointer(writePointer)
{
    SetColor(0xFFFFFFFFu);
}

void spxConsoleText_Playstation2::SetColor(uint32_t packedColour)
{
    m_colour = packedColour;
    // Swaps the first and third bytes and replaces the alpha: 0xFF112233 becomes 0x80332211.
    m_convertedColour = ((packedColour >> 16) & 0xFFu) | (packedColour & 0xFF00u) |
                        (packedColour & 0xFFu) << 16 | 0x80000000u;
}

void spxConsoleText_Playstation2::Print(int column, int row, const char* format, ...)
{
    char text[c_bufferCharacters];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    Draw(column * c_cellPixels, row * c_cellPixels, text);
}

void spxConsoleText_Playstation2::PrintAtPixel(int x, int y, const char* format, ...)
{
    char text[c_bufferCharacters];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    Draw(x, y, text);
}

void spxConsoleText_Playstation2::GetFontInfo(int32_t& glyphWidth, int32_t& glyphHeight)
{
    glyphWidth = c_cellPixels;
    glyphHeight = c_cellPixels;
}

// The packet as the debug-font library leaves it and as sent:
//   quadword 0: DMA cnt tag of the n quadwords that follow | VIF FLUSHA | VIF DIRECT n
//   quadwords 1 .. n: the library's GS data; 112-byte glyph records whose first word, 40 bytes into
//   the packet and every 112 bytes after, is the colour.
void spxConsoleText_Playstation2::Draw(int x, int y, char* text)
{
    if (text[0] == '\0')
        return;
    for (char* c = text; *c != '\0'; ++c)
    {
        // The character tests are undefined for negative values, which a signed char above 127
        // would give.
        const auto u = static_cast<unsigned char>(*c);
        if (!std::isalnum(u) && !std::ispunct(u) && !std::isblank(u))
            *c = ' ';
    }
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr || m_writePointer == nullptr)
        return;
    const spDisplayModeInfo info = device->GetDisplayModeInfo(-1);

    // At most two records a character, and the two leading quadwords.
    const auto length = static_cast<uint32_t>(std::strlen(text));
    // Ten characters reserve 32 + 10 × 2 × 112 = 2272 bytes. The write pointer is read after this
    // call, so a change the reservation makes to it is picked up.
    spPS2_ReserveDisplayList(32 + length * 2 * c_devFontRecordBytes);
    auto* start = ee::Pointer<u_long128>(*m_writePointer);
    // The picture is centred in the GS's 4096-pixel coordinate space, and positions are in
    // sixteenths of a pixel. At width 640, x = 20 gives (1728 + 20) × 16 = 27968.
    const int gsX = ((c_gsSpace - info.m_width) / 2 + x) * 16;
    const int gsY = ((c_gsSpace - info.m_height) / 2 + y) * 16;
    u_long128* end = sceDevFont(start, gsX, gsY, -1, text, 0);

    auto* bytes = reinterpret_cast<uint8_t*>(start);
    const auto packetBytes = static_cast<size_t>(reinterpret_cast<uint8_t*>(end) - bytes);
    // Overwrites the colour word of each record, stopping at the packet's real end rather than at
    // the reserved size.
    for (size_t at = c_devFontFirstColourByte; at < packetBytes; at += c_devFontRecordBytes)
        std::memcpy(bytes + at, &m_convertedColour, sizeof(m_convertedColour));

    // The leading quadword is not part of the count: a 480-byte packet is 30 quadwords, so n is 29
    // and the write pointer advances by the full 480.
    const uint64_t n = packetBytes / 16 - 1;
    const uint64_t tag = n | c_dmaCnt;
    const uint64_t vif = static_cast<uint64_t>(c_vifFlushAll) | static_cast<uint64_t>(c_vifDirect | n) << 32;
    // Written after the library has finished, because the length is known only then. The DMA tag
    // fills the low 8 bytes and the two VIF codes the high 8.
    start[0] = static_cast<u_long128>(tag) | static_cast<u_long128>(vif) << 64;
    *m_writePointer += static_cast<uint32_t>((n + 1) * 16);
}
