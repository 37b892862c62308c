/*
 * Reads and writes pixels in the 4 MiB local memory, works out which blocks a rectangle may touch,
 * and moves rectangles between byte streams and that memory. A layout number known at run time
 * becomes a template argument in DispatchPsm, so the pixel loaders, the storers and the transfer
 * loops are built once per layout. Queued drawing shares the same words: the plain accessors wait
 * for it to finish, while the Direct ones leave the waiting to their caller. A gsTransfer works
 * out its block range once in Begin, then waits only for drawing over that range at each Write or
 * Read. Its position and partly moved pixel persist between calls, so a stream may be cut
 * anywhere.
 */
#include "platform/hw/gs/GS_LocalMemory.h"

#include "platform/host/HOST_Pages.h"

#include <algorithm>
#include <array>
#include <bit>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// The layouts whose pixels are whole words (of which they keep some bits) or half-words.
template <uint32_t c_psm>
constexpr bool c_wordPixels = c_psm == gs::PSMCT32 || c_psm == gs::PSMCT24 || c_psm == gs::PSMT8H ||
                              c_psm == gs::PSMT4HL || c_psm == gs::PSMT4HH || c_psm == gs::PSMZ32 ||
                              c_psm == gs::PSMZ24;
template <uint32_t c_psm>
constexpr bool c_halfPixels =
    c_psm == gs::PSMCT16 || c_psm == gs::PSMCT16S || c_psm == gs::PSMZ16 || c_psm == gs::PSMZ16S;

// The pixel held by the word or half-word at the address.
template <uint32_t c_psm>
inline uint32_t WholeValue(const uint32_t* words, uint32_t address)
{
    // The address here counts half-words, not words, matching what Address returns for the 16-bit
    // layouts.
    if constexpr (c_halfPixels<c_psm>)
        return reinterpret_cast<const uint16_t*>(words)[address];
    switch (c_psm)
    {
    case gs::PSMCT24:
    case gs::PSMZ24:
        return words[address] & 0xFFFFFF;
    // The high-bits modes keep an index above the 24 colour bits of a 32-bit word. From the word
    // 0xAB123456, PSMT8H reads 0xAB, PSMT4HL reads 0xB and PSMT4HH reads 0xA.
    case gs::PSMT8H:
        return words[address] >> 24;
    case gs::PSMT4HL:
        return (words[address] >> 24) & 15;
    case gs::PSMT4HH:
        return words[address] >> 28;
    default:
        return words[address];
    }
}

// Pixels of the words themselves: the callers wait for drawing first.
template <uint32_t c_psm>
inline uint32_t LoadPixel(const uint32_t* words, uint32_t x, uint32_t y, uint32_t bp, uint32_t bw)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(words);
    if constexpr (c_wordPixels<c_psm> || c_halfPixels<c_psm>)
        return WholeValue<c_psm>(words, gsLocalMemory::Address(c_psm, x, y, bp, bw));
    switch (c_psm)
    {
    case gs::PSMT8:
        return bytes[gsLocalMemory::Address8(x, y, bp, bw)];
    case gs::PSMT4:
    {
        const uint32_t address = gsLocalMemory::Address4(x, y, bp, bw);
        // Address4 counts nibbles, so half of it is the byte and its lowest bit picks the nibble.
        // Address 5 is byte 2 with a shift of 4, its high nibble.
        return (bytes[address >> 1] >> ((address & 1) * 4)) & 15;
    }
    default:
        return 0;
    }
}

// The count pixels of row y from column x on, each column wrapped within 2048. The pixels of a block's row
// (8 words or 16 half-words, starting at a multiple of that) share their block: its address is worked out
// once for them and each pixel's place in it comes from the column table.
template <uint32_t c_psm>
void LoadRow(const uint32_t* words, uint32_t x, uint32_t y, uint32_t count, uint32_t bp, uint32_t bw,
             uint32_t* out)
{
    if constexpr (!c_wordPixels<c_psm> && !c_halfPixels<c_psm>)
    {
        // In the 8- and 4-bit layouts the address is worked out anew for each pixel.
        for (uint32_t i = 0; i < count; ++i)
            out[i] = LoadPixel<c_psm>(words, (x + i) & 2047, y, bp, bw);
    }
    else
    {
        constexpr uint32_t c_run = c_halfPixels<c_psm> ? 16 : 8;
        const uint8_t* const inBlock =
            c_halfPixels<c_psm> ? gsLayout::c_columns.half16[y & 7] : gsLayout::c_columns.word32[y & 7];
        for (uint32_t i = 0; i < count;)
        {
            // The first run may start inside a block and the last may stop short. With 8-pixel
            // runs, x = 5 and count = 20 give runs of 3, 8, 8 and 1. As 2048 is a multiple of both
            // run lengths, a run cannot straddle the wrap, so wrapping its first column is enough.
            const uint32_t column = (x + i) & 2047;
            const uint32_t first = column & (c_run - 1);
            const uint32_t n = std::min(count - i, c_run - first);
            // Taking the first pixel's place off its address leaves the address of the block's
            // start. On row 0 of a 32-bit block, column 5 is word 9, so 9 is subtracted and the
            // table then places the other pixels of the run.
            const uint32_t block = gsLocalMemory::Address(c_psm, column, y, bp, bw) - inBlock[first];
            for (uint32_t k = 0; k < n; ++k)
                out[i + k] = WholeValue<c_psm>(words, block + inBlock[first + k]);
            i += n;
        }
    }
}

// Stores v in the bits that belong to the layout and keeps the rest of a shared word or byte. Bits
// of v above the pixel's size are dropped. As with LoadPixel, the caller must have waited for
// drawing over the pixel's block.
template <uint32_t c_psm>
inline void StorePixel(uint32_t* words, uint32_t x, uint32_t y, uint32_t bp, uint32_t bw, uint32_t v)
{
    uint16_t* halves = reinterpret_cast<uint16_t*>(words);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(words);
    switch (c_psm)
    {
    case gs::PSMCT32:
        words[gsLocalMemory::Address32(x, y, bp, bw)] = v;
        break;
    case gs::PSMCT24:
    {
        uint32_t& w = words[gsLocalMemory::Address32(x, y, bp, bw)];
        // The top byte is kept because PSMT8H, PSMT4HL and PSMT4HH pixels may live there, in the
        // same words as the 24-bit colours.
        w = (w & 0xFF000000u) | (v & 0xFFFFFF);
        break;
    }
    case gs::PSMCT16:
        halves[gsLocalMemory::Address16(x, y, bp, bw)] = static_cast<uint16_t>(v);
        break;
    case gs::PSMCT16S:
        halves[gsLocalMemory::Address16S(x, y, bp, bw)] = static_cast<uint16_t>(v);
        break;
    case gs::PSMT8:
        bytes[gsLocalMemory::Address8(x, y, bp, bw)] = static_cast<uint8_t>(v);
        break;
    case gs::PSMT4:
    {
        const uint32_t address = gsLocalMemory::Address4(x, y, bp, bw);
        uint8_t& byte = bytes[address >> 1];
        const int shift = (address & 1) * 4;
        // Only one nibble changes. Storing 0xC at an odd address whose byte is 0xAB clears the
        // high nibble to 0x0B and gives 0xCB.
        byte = static_cast<uint8_t>((byte & ~(15 << shift)) | ((v & 15) << shift));
        break;
    }
    case gs::PSMT8H:
    {
        uint32_t& w = words[gsLocalMemory::Address32(x, y, bp, bw)];
        // The shift itself discards the bits of v above the lowest eight, so no mask is needed as
        // in the 4-bit cases.
        w = (w & 0x00FFFFFFu) | (v << 24);
        break;
    }
    case gs::PSMT4HL:
    {
        uint32_t& w = words[gsLocalMemory::Address32(x, y, bp, bw)];
        w = (w & ~0x0F000000u) | ((v & 15) << 24);
        break;
    }
    case gs::PSMT4HH:
    {
        uint32_t& w = words[gsLocalMemory::Address32(x, y, bp, bw)];
        w = (w & ~0xF0000000u) | ((v & 15) << 28);
        break;
    }
    case gs::PSMZ32:
        words[gsLocalMemory::Address32Z(x, y, bp, bw)] = v;
        break;
    case gs::PSMZ24:
    {
        uint32_t& w = words[gsLocalMemory::Address32Z(x, y, bp, bw)];
        w = (w & 0xFF000000u) | (v & 0xFFFFFF);
        break;
    }
    case gs::PSMZ16:
        halves[gsLocalMemory::Address16Z(x, y, bp, bw)] = static_cast<uint16_t>(v);
        break;
    case gs::PSMZ16S:
        halves[gsLocalMemory::Address16SZ(x, y, bp, bw)] = static_cast<uint16_t>(v);
        break;
    default:
        break;
    }
}

// Calls f with the mode as a compile-time constant; returns false for an unknown mode.
template <typename F>
bool DispatchPsm(uint32_t psm, F&& f)
{
    // Inside each call the layout is a constant, so the layout tests in the loops are settled at
    // compile time rather than per pixel. A layout absent from this list is not handled by the
    // pixel accessors or the transfers, even if StorePixel has a case for it.
    switch (psm)
    {
    case gs::PSMCT32:
        f.template operator()<gs::PSMCT32>();
        return true;
    case gs::PSMCT24:
        f.template operator()<gs::PSMCT24>();
        return true;
    case gs::PSMCT16:
        f.template operator()<gs::PSMCT16>();
        return true;
    case gs::PSMCT16S:
        f.template operator()<gs::PSMCT16S>();
        return true;
    case gs::PSMT8:
        f.template operator()<gs::PSMT8>();
        return true;
    case gs::PSMT4:
        f.template operator()<gs::PSMT4>();
        return true;
    case gs::PSMT8H:
        f.template operator()<gs::PSMT8H>();
        return true;
    case gs::PSMT4HL:
        f.template operator()<gs::PSMT4HL>();
        return true;
    case gs::PSMT4HH:
        f.template operator()<gs::PSMT4HH>();
        return true;
    case gs::PSMZ32:
        f.template operator()<gs::PSMZ32>();
        return true;
    case gs::PSMZ24:
        f.template operator()<gs::PSMZ24>();
        return true;
    case gs::PSMZ16:
        f.template operator()<gs::PSMZ16>();
        return true;
    case gs::PSMZ16S:
        f.template operator()<gs::PSMZ16S>();
        return true;
    default:
        return false;
    }
}

} // namespace

gsLocalMemory::gsLocalMemory() : m_words(static_cast<uint32_t*>(host::MapPages(c_bytes)))
{
    // A new mapping reads as zero.
    if (m_words == nullptr)
    {
        // The accessors use m_words without testing it, so a failed mapping has to stop the
        // program here.
        std::fputs("GS: no memory for the local memory\n", stderr);
        std::abort();
    }
}

gsLocalMemory::~gsLocalMemory()
{
    // Drawing threads may still hold the pointer from DrawingWords, so they must finish before the
    // pages go. A fence set with SetDrawing must therefore still exist at this point, or have been
    // unset.
    FinishDrawing();
    host::UnmapPages(m_words, c_bytes);
}

void gsLocalMemory::Clear()
{
    // Words waits for queued drawing, so no earlier primitive can write over the cleared memory
    // afterwards.
    std::memset(Words(), 0, c_bytes);
}

uint32_t gsLocalMemory::ReadPixel(uint32_t psm, uint32_t x, uint32_t y, uint32_t bp, uint32_t bw) const
{
    // This waits for the whole queue, not just for the pixel's block. Loops over many pixels do
    // better to wait once for their range and use ReadPixelDirect or ReadRowDirect.
    FinishDrawing();
    return ReadPixelDirect(psm, x, y, bp, bw);
}

void gsLocalMemory::WritePixel(uint32_t psm, uint32_t x, uint32_t y, uint32_t bp, uint32_t bw, uint32_t value)
{
    FinishDrawing();
    WritePixelDirect(psm, x, y, bp, bw, value);
}

uint32_t gsLocalMemory::ReadPixelDirect(uint32_t psm, uint32_t x, uint32_t y, uint32_t bp, uint32_t bw) const
{
    // Stays zero when DispatchPsm does not know the layout, which gives the promised result for an
    // unknown mode.
    uint32_t value = 0;
    const uint32_t* words = m_words;
    DispatchPsm(psm, [&]<uint32_t c_psm>() { value = LoadPixel<c_psm>(words, x, y, bp, bw); });
    return value;
}

void gsLocalMemory::ReadRowDirect(uint32_t psm, uint32_t x, uint32_t y, uint32_t count, uint32_t bp, uint32_t bw,
                                  uint32_t* out) const
{
    const uint32_t* words = m_words;
    // The row is zeroed for an unknown layout, so the caller does not read stale values from out.
    if (!DispatchPsm(psm, [&]<uint32_t c_psm>() { LoadRow<c_psm>(words, x, y, count, bp, bw, out); }))
        std::fill(out, out + count, 0u);
}

void gsLocalMemory::WritePixelDirect(uint32_t psm, uint32_t x, uint32_t y, uint32_t bp, uint32_t bw,
                                     uint32_t value)
{
    uint32_t* words = m_words;
    DispatchPsm(psm, [&]<uint32_t c_psm>() { StorePixel<c_psm>(words, x, y, bp, bw, value); });
}

namespace
{

// BlockInPage, inline in the rectangles' ways.
[[gnu::always_inline]] inline uint32_t PageBlock(uint32_t psm, uint32_t x, uint32_t y)
{
    using Memory = gsLocalMemory;
    // With a base of 0 and x and y inside one page, the page term of the block functions is zero,
    // so the result is the table's number from 0 to 31. The width passed has no effect then.
    switch (psm)
    {
    case gs::PSMCT32:
    case gs::PSMCT24:
    case gs::PSMT8H:
    case gs::PSMT4HL:
    case gs::PSMT4HH:
        return Memory::Block32(x, y, 0, 1);
    case gs::PSMZ32:
    case gs::PSMZ24:
        return Memory::Block32Z(x, y, 0, 1);
    case gs::PSMCT16:
        return Memory::Block16Family<gsLayout::c_block16>(x, y, 0, 1);
    case gs::PSMCT16S:
        return Memory::Block16Family<gsLayout::c_block16S>(x, y, 0, 1);
    case gs::PSMZ16:
        return Memory::Block16Family<gsLayout::c_block16Z>(x, y, 0, 1);
    case gs::PSMZ16S:
        return Memory::Block16Family<gsLayout::c_block16SZ>(x, y, 0, 1);
    case gs::PSMT8:
        return Memory::Block8(x, y, 0, 2);
    case gs::PSMT4:
        return Memory::Block4(x, y, 0, 2);
    default:
        // Answers the last block for an unknown layout, so PageBlocks counts that page to its end
        // instead of cutting it short.
        return 31;
    }
}

} // namespace

uint32_t gsLocalMemory::BlockInPage(uint32_t psm, uint32_t x, uint32_t y)
{
    return PageBlock(psm, x, y);
}

namespace
{

// A layout's page and block sides as shifts, for rectangles within one block.
struct BlockGeometry
{
    // The sides are held as base-2 logarithms. The defaults describe a page of 64 by 32 pixels and
    // a block of 8 by 8.
    uint8_t pageAcross = 6, pageDown = 5, blockAcross = 3, blockDown = 3;
    bool transfers = false;
};

// Built at compile time and indexed by layout number. For PSMT4 a page of 128 by 128 pixels and a
// block of 32 by 16 become the shifts 7, 7, 5 and 4. Counting trailing zeros gives the logarithm
// only because the sides are powers of two.
constexpr std::array<BlockGeometry, 64> c_blockGeometry = []
{
    std::array<BlockGeometry, 64> geometry{};
    for (uint32_t psm = 0; psm < geometry.size(); ++psm)
    {
        uint32_t pageWidth = 0, pageHeight = 0, blockWidth = 0, blockHeight = 0;
        gsLocalMemory::PageSize(psm, pageWidth, pageHeight);
        gsLocalMemory::BlockSize(psm, blockWidth, blockHeight);
        BlockGeometry& g = geometry[psm];
        g.pageAcross = static_cast<uint8_t>(std::countr_zero(pageWidth));
        g.pageDown = static_cast<uint8_t>(std::countr_zero(pageHeight));
        g.blockAcross = static_cast<uint8_t>(std::countr_zero(blockWidth));
        g.blockDown = static_cast<uint8_t>(std::countr_zero(blockHeight));
        g.transfers = gs::TransferBits(psm) != 0;
    }
    return geometry;
}();

// RectangleBlocks of any rectangle, by its pages; begin and end already all of memory.
[[gnu::noinline]] bool PageBlocks(uint32_t psm, uint32_t bp, uint32_t bw, int64_t x0, int64_t y0, int64_t x1,
                                  int64_t y1, uint32_t& begin, uint32_t& end)
{
    // A negative or reversed rectangle is refused before the shifts below, leaving begin and end
    // at all of memory.
    if (x0 < 0 || y0 < 0 || x1 < x0 || y1 < y0)
        return false;
    uint32_t width = 0, height = 0;
    gsLocalMemory::PageSize(psm, width, height);
    // Pages are powers of two across and down.
    const int across = std::countr_zero(width), down = std::countr_zero(height);
    const int64_t pages = gsLocalMemory::PagesAcross(psm, bw);
    // The range runs from the page of the top left corner to the end of the page of the bottom
    // right one, 32 blocks a page. For PSMCT32 at base 0, width 10 and pixels (0, 0) to (639,
    // 447), it ends at (13 * 10 + 9 + 1) * 32 = 4480. The sums are 64-bit, so a far rectangle
    // gives a large number to reject, not one wrapped round to a small block.
    int64_t first = static_cast<int64_t>(bp) + ((y0 >> down) * pages + (x0 >> across)) * 32;
    int64_t last = static_cast<int64_t>(bp) + ((y1 >> down) * pages + (x1 >> across) + 1) * 32;
    const bool onePage =
        x0 >> across == x1 >> across && y0 >> down == y1 >> down && gs::TransferBits(psm) != 0;
    if (onePage || last > gsLocalMemory::c_blocks)
    {
        // Within one page (a small texture sharing its page with others), or in a last page running
        // past the end of memory, only the blocks of the page the rectangle reaches count. The last page
        // is the one holding (x1, y1).
        const int64_t pageX = x1 >> across << across, pageY = y1 >> down << down;
        uint32_t blockSide = 0, blockRows = 0;
        gsLocalMemory::BlockSize(psm, blockSide, blockRows);
        const int64_t blockWidth = blockSide, blockHeight = blockRows;
        // Block numbers zig-zag, so the corners need not hold the lowest and highest and the
        // blocks are scanned. PSMCT32 pixels (8, 8) to (23, 15) reach blocks 3 and 6 of their
        // page, giving the range [3, 7), which also takes in the untouched blocks 4 and 5.
        uint32_t lowest = 31, highest = 0;
        // The coordinates are not negative and the blocks' sides powers of two: rounded down by a mask.
        const int64_t left = std::max(x0, pageX) & -blockWidth, top = std::max(y0, pageY) & -blockHeight;
        if (left + blockWidth > x1 && top + blockHeight > y1)
        {
            // One block (a small primitive's).
            lowest = highest =
                PageBlock(psm, static_cast<uint32_t>(left - pageX), static_cast<uint32_t>(top - pageY));
        }
        else
            for (int64_t y = top; y <= y1; y += blockHeight)
                for (int64_t x = left; x <= x1; x += blockWidth)
                {
                    const uint32_t block =
                        PageBlock(psm, static_cast<uint32_t>(x - pageX), static_cast<uint32_t>(y - pageY));
                    lowest = std::min(lowest, block);
                    highest = std::max(highest, block);
                }
        // last stood at the end of the whole page. Taking off 32 returns to the page's start, and
        // highest + 1 moves just past the highest block reached.
        last += static_cast<int64_t>(highest) + 1 - 32;
        // With several pages, lowest belongs to the last page and says nothing about the first, so
        // first stays at its page's start.
        if (onePage)
            first += lowest;
    }
    if (last > gsLocalMemory::c_blocks)
        return false;
    begin = static_cast<uint32_t>(first);
    end = static_cast<uint32_t>(last);
    return true;
}

} // namespace

bool gsLocalMemory::RectangleBlocks(uint32_t psm, uint32_t bp, uint32_t bw, int64_t x0, int64_t y0,
                                    int64_t x1, int64_t y1, uint32_t& begin, uint32_t& end)
{
    // Set before any test, so a false return leaves the caller with a range that covers
    // everything.
    begin = 0;
    end = c_blocks;
    // Within one block (a small primitive's): that block, as the pages' way below finds it.
    if (const BlockGeometry& g = c_blockGeometry[psm % c_blockGeometry.size()];
        psm < c_blockGeometry.size() && g.transfers && x0 >= 0 && y0 >= 0 &&
        x0 >> g.blockAcross == x1 >> g.blockAcross && y0 >> g.blockDown == y1 >> g.blockDown && x0 <= x1 &&
        y0 <= y1)
    {
        // A PSMCT32 pixel at (70, 40), with base 0 and width 10, lies in page 1 * 10 + 1 = 11,
        // which starts at block 352. Its place in the page is (6, 8), in block 2, so the range is
        // [354, 355).
        const int64_t pages = PagesAcross(psm, bw);
        const int64_t first = static_cast<int64_t>(bp) +
                              ((y0 >> g.pageDown) * pages + (x0 >> g.pageAcross)) * 32 +
                              PageBlock(psm, static_cast<uint32_t>(x0 & ((int64_t{1} << g.pageAcross) - 1)),
                                        static_cast<uint32_t>(y0 & ((int64_t{1} << g.pageDown) - 1)));
        // Pixel addresses wrap round the end of memory, but a range cannot, so such a block is
        // reported as outside.
        if (first >= c_blocks)
            return false;
        begin = static_cast<uint32_t>(first);
        end = static_cast<uint32_t>(first + 1);
        return true;
    }
    return PageBlocks(psm, bp, bw, x0, y0, x1, y1, begin, end);
}

void gsLocalMemory::WrappedRectangleBlocks(uint32_t psm, uint32_t bp, uint32_t bw, uint32_t x, uint32_t y,
                                           uint32_t width, uint32_t height, uint32_t& begin, uint32_t& end)
{
    // The zero tests must come first, as x + width - 1 would wrap below zero for an empty
    // rectangle at column 0. A sum of exactly 2048 is accepted, since its last column is 2047.
    if (width == 0 || height == 0 || x + width > 2048 || y + height > 2048 ||
        !RectangleBlocks(psm, bp, bw, x, y, x + width - 1, y + height - 1, begin, end))
    {
        // The first tests can skip the call to RectangleBlocks, in which case begin and end have
        // not been set yet.
        begin = 0;
        end = c_blocks;
    }
}

void gsTransfer::Begin(uint32_t psm, uint32_t bp, uint32_t bw, uint32_t x, uint32_t y, uint32_t width,
                       uint32_t height)
{
    m_psm = psm;
    m_bp = bp;
    m_bw = bw;
    m_x0 = x;
    m_y0 = y;
    m_width = width;
    m_height = height;
    m_x = 0;
    m_y = 0;
    m_bits = gs::TransferBits(psm);
    // Bytes left over from an earlier transfer would otherwise be taken as the start of this one's
    // first pixel.
    m_carryBytes = 0;
    m_carryStart = 0;
    m_active = m_bits != 0 && width != 0 && height != 0;
    // Worked out even for an inactive transfer. The fallback to all of memory keeps begin below
    // end, as the drawing fence requires.
    gsLocalMemory::WrappedRectangleBlocks(psm, bp, bw, x, y, width, height, m_blockBegin, m_blockEnd);
}

// Moves to the next pixel, going to the start of the next row after the last column and ending the
// transfer after the last row. It must be called once per pixel moved, and only while the transfer
// is active.
void gsTransfer::Advance()
{
    if (++m_x < m_width)
        return;
    m_x = 0;
    if (++m_y == m_height)
        m_active = false;
}

template <uint32_t c_psm>
size_t gsTransfer::WriteMode(gsLocalMemory& memory, const uint8_t* data, size_t bytes)
{
    // Coordinates wrap at 2048 like the hardware's 11-bit positions.
    memory.FinishDrawingUnder(m_blockBegin, m_blockEnd);
    // Words would wait for the whole drawing queue. The narrower wait just made covers the blocks
    // this rectangle can touch.
    uint32_t* words = memory.DrawingWords();
    auto store = [&](uint32_t value)
    {
        StorePixel<c_psm>(words, (m_x0 + m_x) & 2047, (m_y0 + m_y) & 2047, m_bp, m_bw, value);
        Advance();
    };
    size_t used = 0;
    constexpr int c_bits = gs::TransferBits(c_psm);
    if constexpr (c_bits == 4)
    {
        while (used < bytes && m_active)
        {
            uint8_t byte = data[used++];
            // Rows are not padded to whole bytes: in a rectangle 3 pixels wide, the second byte
            // holds the last pixel of one row and the first of the next. If the pixel count is
            // odd, the high nibble of the last byte is consumed but not stored.
            store(byte & 15);
            if (m_active)
                store(byte >> 4);
        }
        return used;
    }
    else
    {
        constexpr size_t c_pixelBytes = c_bits / 8;
        while (m_active)
        {
            if constexpr (c_psm == gs::PSMCT32 || c_psm == gs::PSMZ32)
            {
                // Two whole rows from an even row of a rectangle whole blocks across: the rows' eight
                // pixels in each block fill one column, two words of either row in turn.
                const size_t rowBytes = size_t{m_width} * 4;
                // Each condition protects the copy: no pixel is half received, the position is at
                // a row's start, the blocks are entered at their left edge, and both rows exist
                // and are fully in the data. An even first row matters because rows 0 and 1 share
                // a column, while rows 1 and 2 do not.
                if (m_x == 0 && m_carryBytes == 0 && (m_x0 & 7) == 0 && (m_width & 7) == 0 &&
                    m_y + 1 < m_height && ((m_y0 + m_y) & 1) == 0 && bytes - used >= 2 * rowBytes)
                {
                    const uint32_t y = (m_y0 + m_y) & 2047;
                    const uint8_t* const upper = data + used;
                    const uint8_t* const lower = upper + rowBytes;
                    for (uint32_t i = 0; i < m_width; i += 8)
                    {
                        const uint32_t x = (m_x0 + i) & 2047;
                        const uint32_t block = c_psm == gs::PSMCT32
                                                   ? gsLocalMemory::Block32(x, y, m_bp, m_bw)
                                                   : gsLocalMemory::Block32Z(x, y, m_bp, m_bw);
                        // A block is 64 words and each pair of rows fills 16 of them, so rows 6
                        // and 7 start at word 48.
                        uint32_t* const column = words + (block << 6) + (y & 7) / 2 * 16;
                        for (uint32_t k = 0; k < 4; ++k)
                        {
                            // Each step copies two pixels of either row. For k = 1, upper pixels 2
                            // and 3 go to words 4 and 5 and lower pixels 2 and 3 to words 6 and 7,
                            // the order of c_columnWords.
                            std::memcpy(column + 4 * k, upper + 4 * (i + 2 * k), 8);
                            std::memcpy(column + 4 * k + 2, lower + 4 * (i + 2 * k), 8);
                        }
                    }
                    used += 2 * rowBytes;
                    // Whole rows were taken, so m_x stays 0 and Advance is not needed. At least
                    // two rows were left, so m_y can reach m_height but not pass it.
                    m_y += 2;
                    if (m_y == m_height)
                        m_active = false;
                    continue;
                }
                // Eight pixels of a row from a multiple of eight columns lie in one block: its address is
                // found once for them.
                const uint32_t x = (m_x0 + m_x) & 2047;
                // Takes what the two-row copy cannot, such as an odd first row, a last single row
                // or a piece of data shorter than two rows. Eight pixels must be left in the row,
                // so m_x cannot pass m_width below.
                if (m_carryBytes == 0 && (x & 7) == 0 && m_width - m_x >= 8 && bytes - used >= 32)
                {
                    const uint32_t y = (m_y0 + m_y) & 2047;
                    const uint32_t block = (c_psm == gs::PSMCT32 ? gsLocalMemory::Block32(x, y, m_bp, m_bw)
                                                                 : gsLocalMemory::Block32Z(x, y, m_bp, m_bw))
                                           << 6;
                    const uint8_t* const column = gsLayout::c_columns.word32[y & 7];
                    for (int i = 0; i < 8; ++i)
                        std::memcpy(words + block + column[i], data + used + 4 * i, 4);
                    used += 32;
                    m_x += 8;
                    if (m_x == m_width)
                    {
                        m_x = 0;
                        if (++m_y == m_height)
                            m_active = false;
                    }
                    continue;
                }
            }
            // Zeroed because the 16-bit, 24-bit and 8-bit modes copy fewer than four bytes into
            // it.
            uint32_t value = 0;
            if (m_carryBytes == 0 && bytes - used >= c_pixelBytes)
            {
                std::memcpy(&value, data + used, c_pixelBytes);
                used += c_pixelBytes;
            }
            else
            {
                // Completes a pixel cut by the end of a piece. If a 24-bit stream arrives 4 bytes
                // at a time, the fourth byte waits in m_carry and the next call adds two more
                // before storing.
                while (m_carryBytes < static_cast<int>(c_pixelBytes) && used < bytes)
                    m_carry[m_carryBytes++] = data[used++];
                // The data ran out inside the pixel. Its bytes count as used and stay in m_carry,
                // so the caller must not send them again.
                if (m_carryBytes < static_cast<int>(c_pixelBytes))
                    break;
                std::memcpy(&value, m_carry, c_pixelBytes);
                m_carryBytes = 0;
            }
            store(value);
        }
        return used;
    }
}

template <uint32_t c_psm>
size_t gsTransfer::ReadMode(const gsLocalMemory& memory, uint8_t* data, size_t bytes)
{
    // Reading needs just the queued writes into these blocks to be done; primitives that merely
    // read them may still be waiting.
    memory.FinishDrawingOver(m_blockBegin, m_blockEnd);
    const uint32_t* words = memory.DrawingWords();
    auto load = [&]()
    {
        uint32_t value = LoadPixel<c_psm>(words, (m_x0 + m_x) & 2047, (m_y0 + m_y) & 2047, m_bp, m_bw);
        Advance();
        return value;
    };
    size_t produced = 0;
    constexpr int c_bits = gs::TransferBits(c_psm);
    if constexpr (c_bits == 4)
    {
        while (produced < bytes && m_active)
        {
            uint32_t low = load();
            // The first load may have ended the transfer. With an odd number of pixels, the last
            // byte then has a zero high nibble.
            uint32_t high = m_active ? load() : 0;
            data[produced++] = static_cast<uint8_t>(low | (high << 4));
        }
        return produced;
    }
    else
    {
        constexpr int c_pixelBytes = c_bits / 8;
        while (produced < bytes)
        {
            // Carried bytes go out before another pixel is loaded, which keeps the stream in
            // order. This comes before the test of m_active because the last pixel may still have
            // bytes waiting after the rectangle has ended.
            if (m_carryBytes > 0)
            {
                data[produced++] = m_carry[m_carryStart++];
                --m_carryBytes;
                continue;
            }
            if (!m_active)
                break;
            uint32_t value = load();
            if (bytes - produced >= static_cast<size_t>(c_pixelBytes))
            {
                std::memcpy(data + produced, &value, c_pixelBytes);
                produced += c_pixelBytes;
            }
            else
            {
                // The pixel does not fit, so it is kept whole and handed out bytewise. Reading
                // 24-bit pixels into 4-byte pieces, the first call gives pixel 0 and one byte of
                // pixel 1, and the next begins with the two bytes left.
                std::memcpy(m_carry, &value, c_pixelBytes);
                m_carryBytes = c_pixelBytes;
                m_carryStart = 0;
            }
        }
        return produced;
    }
}

size_t gsTransfer::Write(gsLocalMemory& memory, const uint8_t* data, size_t bytes)
{
    if (!m_active)
        return 0;
    size_t used = 0;
    DispatchPsm(m_psm, [&]<uint32_t c_psm>() { used = WriteMode<c_psm>(memory, data, bytes); });
    return used;
}

size_t gsTransfer::Read(const gsLocalMemory& memory, uint8_t* data, size_t bytes)
{
    // An ended transfer can still owe bytes of its last pixel, so being inactive is not enough to
    // stop. A caller draining the stream should go by the bytes returned, not by Active alone.
    if (!m_active && m_carryBytes == 0)
        return 0;
    size_t produced = 0;
    DispatchPsm(m_psm, [&]<uint32_t c_psm>() { produced = ReadMode<c_psm>(memory, data, bytes); });
    return produced;
}
