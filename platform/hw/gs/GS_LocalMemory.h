#pragma once
// The graphics synthesiser's 4 MiB local memory with the hardware's swizzled layouts. Memory is
// 16,384 blocks of 256 bytes; a page is 32 blocks (8 KiB). A buffer is addressed by its base block
// BP and its width BW in units of 64 pixels. Within a page the blocks are numbered in a fixed
// zig-zag per format family, and within a block the pixels are spread over four 64-byte columns.
// The address functions are public and inline: the rasteriser and the texture fetch use them per
// pixel.

#include "platform/hw/gs/GS_Registers.h"

#include <cstddef>
#include <cstdint>

namespace gsLayout
{

// Block number within a page, by block row and block column.
inline constexpr uint8_t c_block32[4][8] = {
    {0, 1, 4, 5, 16, 17, 20, 21},
    {2, 3, 6, 7, 18, 19, 22, 23},
    {8, 9, 12, 13, 24, 25, 28, 29},
    {10, 11, 14, 15, 26, 27, 30, 31},
};
inline constexpr uint8_t c_block32Z[4][8] = {
    {24, 25, 28, 29, 8, 9, 12, 13},
    {26, 27, 30, 31, 10, 11, 14, 15},
    {16, 17, 20, 21, 0, 1, 4, 5},
    {18, 19, 22, 23, 2, 3, 6, 7},
};
inline constexpr uint8_t c_block16[8][4] = {
    {0, 2, 8, 10},    {1, 3, 9, 11},    {4, 6, 12, 14},   {5, 7, 13, 15},
    {16, 18, 24, 26}, {17, 19, 25, 27}, {20, 22, 28, 30}, {21, 23, 29, 31},
};
inline constexpr uint8_t c_block16S[8][4] = {
    {0, 2, 16, 18}, {1, 3, 17, 19}, {8, 10, 24, 26},  {9, 11, 25, 27},
    {4, 6, 20, 22}, {5, 7, 21, 23}, {12, 14, 28, 30}, {13, 15, 29, 31},
};
inline constexpr uint8_t c_block16Z[8][4] = {
    {24, 26, 16, 18}, {25, 27, 17, 19}, {28, 30, 20, 22}, {29, 31, 21, 23},
    {8, 10, 0, 2},    {9, 11, 1, 3},    {12, 14, 4, 6},   {13, 15, 5, 7},
};
inline constexpr uint8_t c_block16SZ[8][4] = {
    {24, 26, 8, 10},  {25, 27, 9, 11},  {16, 18, 0, 2}, {17, 19, 1, 3},
    {28, 30, 12, 14}, {29, 31, 13, 15}, {20, 22, 4, 6}, {21, 23, 5, 7},
};
// PSMT8 shares the 32-bit arrangement and PSMT4 the 16-bit one.

// Word order inside a column: two rows of eight words.
inline constexpr uint8_t c_columnWords[2][8] = {{0, 1, 4, 5, 8, 9, 12, 13}, {2, 3, 6, 7, 10, 11, 14, 15}};

struct ColumnTables
{
    uint8_t word32[8][8];     // word in block, by y & 7, x & 7
    uint8_t half16[8][16];    // half-word in block, by y & 7, x & 15
    uint8_t byte8[16][16];    // byte in block, by y & 15, x & 15
    uint16_t nibble4[16][32]; // nibble in block, by y & 15, x & 31
};

// A column holds 16 words. The 8- and 4-bit columns spread four pixel rows over them: rows 0 and 1
// take the low byte (nibble) lanes, rows 2 and 3 the high ones with the two word halves swapped, and
// odd columns swap the halves of all four rows.
constexpr ColumnTables MakeColumnTables()
{
    ColumnTables t{};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            t.word32[y][x] = static_cast<uint8_t>((y >> 1) * 16 + c_columnWords[y & 1][x]);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            t.half16[y][x] =
                static_cast<uint8_t>(((y >> 1) * 16 + c_columnWords[y & 1][x & 7]) * 2 + (x >> 3));
    for (int y = 0; y < 16; ++y)
    {
        int column = y >> 2;
        int row = y & 3;
        bool swap = ((row >> 1) ^ (column & 1)) != 0;
        for (int x = 0; x < 16; ++x)
        {
            int word = c_columnWords[row & 1][(x & 7) ^ (swap ? 4 : 0)];
            int lane = (x >> 3) * 2 + (row >> 1);
            t.byte8[y][x] = static_cast<uint8_t>((column * 16 + word) * 4 + lane);
        }
        for (int x = 0; x < 32; ++x)
        {
            int word = c_columnWords[row & 1][(x & 7) ^ (swap ? 4 : 0)];
            int lane = (x >> 3) * 2 + (row >> 1);
            t.nibble4[y][x] = static_cast<uint16_t>((column * 16 + word) * 8 + lane);
        }
    }
    return t;
}

inline constexpr ColumnTables c_columns = MakeColumnTables();

} // namespace gsLayout

// Drawing that may still be writing local memory on other threads.
class gsDrawingFence
{
public:
    // Returns when every queued primitive is drawn.
    virtual void FinishDrawing() = 0;
    // Returns when no queued primitive writes blocks [begin, end) (begin < end <= c_blocks).
    virtual void FinishDrawingOver(uint32_t begin, uint32_t end)
    {
        (void)begin;
        (void)end;
        FinishDrawing();
    }
    // Returns when no queued primitive reads or writes blocks [begin, end), before they are written.
    virtual void FinishDrawingUnder(uint32_t begin, uint32_t end)
    {
        (void)begin;
        (void)end;
        FinishDrawing();
    }

protected:
    ~gsDrawingFence() = default;
};

class gsLocalMemory
{
public:
    static constexpr uint32_t c_bytes = 4u << 20;
    static constexpr uint32_t c_words = c_bytes / 4;
    static constexpr uint32_t c_blocks = c_bytes / 256;

    // Pixels across and down a page of the layout.
    static constexpr void PageSize(uint32_t psm, uint32_t& width, uint32_t& height)
    {
        width = psm == gs::PSMT8 || psm == gs::PSMT4 ? 128 : 64;
        height = psm == gs::PSMT4 ? 128 : (psm == gs::PSMT8 || gs::TransferBits(psm) == 16 ? 64 : 32);
    }
    // Pixels across and down a block of the layout.
    static constexpr void BlockSize(uint32_t psm, uint32_t& width, uint32_t& height)
    {
        uint32_t pageWidth = 0, pageHeight = 0;
        PageSize(psm, pageWidth, pageHeight);
        height = psm == gs::PSMT8 || psm == gs::PSMT4 ? 16 : 8;
        width = psm == gs::PSMT4 ? 32 : (pageHeight == 64 ? 16 : 8);
    }
    // Pages in a row of pages of a buffer bw units of 64 pixels wide (an 8- or 4-bit page takes two).
    static uint32_t PagesAcross(uint32_t psm, uint32_t bw)
    {
        return psm == gs::PSMT8 || psm == gs::PSMT4 ? bw >> 1 : bw;
    }
    // Blocks [begin, end) holding columns [x0, x1] and rows [y0, y1] of a buffer: its pages, but for
    // a rectangle within one page or a last page running past the end of memory, of which only the
    // blocks reached count; false (and all of memory) when they reach outside it.
    static bool RectangleBlocks(uint32_t psm, uint32_t bp, uint32_t bw, int64_t x0, int64_t y0, int64_t x1,
                                int64_t y1, uint32_t& begin, uint32_t& end);
    // Blocks [begin, end) a rectangle of width x height pixels from (x, y) may touch, its positions
    // wrapping at 2048 (all of memory for one that wraps or reaches outside it).
    static void WrappedRectangleBlocks(uint32_t psm, uint32_t bp, uint32_t bw, uint32_t x, uint32_t y,
                                       uint32_t width, uint32_t height, uint32_t& begin, uint32_t& end);

    // Number within its page of the block holding pixel (x, y) of a page of the layout.
    static uint32_t BlockInPage(uint32_t psm, uint32_t x, uint32_t y);
    // Block numbers (modulo the memory) of the block holding pixel (x, y).
    static uint32_t Block32(uint32_t x, uint32_t y, uint32_t bp, uint32_t bw)
    {
        return (bp + ((y >> 5) * bw + (x >> 6)) * 32 + gsLayout::c_block32[(y >> 3) & 3][(x >> 3) & 7]) &
               (c_blocks - 1);
    }
    static uint32_t Block32Z(uint32_t x, uint32_t y, uint32_t bp, uint32_t bw)
    {
        return (bp + ((y >> 5) * bw + (x >> 6)) * 32 + gsLayout::c_block32Z[(y >> 3) & 3][(x >> 3) & 7]) &
               (c_blocks - 1);
    }
    template <const uint8_t (&c_table)[8][4]>
    static uint32_t Block16Family(uint32_t x, uint32_t y, uint32_t bp, uint32_t bw)
    {
        return (bp + ((y >> 6) * bw + (x >> 6)) * 32 + c_table[(y >> 3) & 7][(x >> 4) & 3]) & (c_blocks - 1);
    }
    static uint32_t Block8(uint32_t x, uint32_t y, uint32_t bp, uint32_t bw)
    {
        return (bp + ((y >> 6) * (bw >> 1) + (x >> 7)) * 32 +
                gsLayout::c_block32[(y >> 4) & 3][(x >> 4) & 7]) &
               (c_blocks - 1);
    }
    static uint32_t Block4(uint32_t x, uint32_t y, uint32_t bp, uint32_t bw)
    {
        return (bp + ((y >> 7) * (bw >> 1) + (x >> 7)) * 32 +
                gsLayout::c_block16[(y >> 4) & 7][(x >> 5) & 3]) &
               (c_blocks - 1);
    }

    // Word address of a pixel of the 32-bit layouts (PSMCT32, PSMCT24, PSMT8H, PSMT4HL, PSMT4HH).
    static uint32_t Address32(uint32_t x, uint32_t y, uint32_t bp, uint32_t bw)
    {
        return (Block32(x, y, bp, bw) << 6) + gsLayout::c_columns.word32[y & 7][x & 7];
    }
    // Word address of a pixel of PSMZ32 and PSMZ24.
    static uint32_t Address32Z(uint32_t x, uint32_t y, uint32_t bp, uint32_t bw)
    {
        return (Block32Z(x, y, bp, bw) << 6) + gsLayout::c_columns.word32[y & 7][x & 7];
    }
    // Half-word addresses of PSMCT16, PSMCT16S, PSMZ16 and PSMZ16S.
    static uint32_t Address16(uint32_t x, uint32_t y, uint32_t bp, uint32_t bw)
    {
        return (Block16Family<gsLayout::c_block16>(x, y, bp, bw) << 7) +
               gsLayout::c_columns.half16[y & 7][x & 15];
    }
    static uint32_t Address16S(uint32_t x, uint32_t y, uint32_t bp, uint32_t bw)
    {
        return (Block16Family<gsLayout::c_block16S>(x, y, bp, bw) << 7) +
               gsLayout::c_columns.half16[y & 7][x & 15];
    }
    static uint32_t Address16Z(uint32_t x, uint32_t y, uint32_t bp, uint32_t bw)
    {
        return (Block16Family<gsLayout::c_block16Z>(x, y, bp, bw) << 7) +
               gsLayout::c_columns.half16[y & 7][x & 15];
    }
    static uint32_t Address16SZ(uint32_t x, uint32_t y, uint32_t bp, uint32_t bw)
    {
        return (Block16Family<gsLayout::c_block16SZ>(x, y, bp, bw) << 7) +
               gsLayout::c_columns.half16[y & 7][x & 15];
    }
    // Byte address of a PSMT8 pixel.
    static uint32_t Address8(uint32_t x, uint32_t y, uint32_t bp, uint32_t bw)
    {
        return (Block8(x, y, bp, bw) << 8) + gsLayout::c_columns.byte8[y & 15][x & 15];
    }
    // Nibble address of a PSMT4 pixel (the low nibble of a byte comes first).
    static uint32_t Address4(uint32_t x, uint32_t y, uint32_t bp, uint32_t bw)
    {
        return (Block4(x, y, bp, bw) << 9) + gsLayout::c_columns.nibble4[y & 15][x & 31];
    }
    // The address of a pixel of the layout in its own units: words, half-words, bytes or nibbles.
    static uint32_t Address(uint32_t psm, uint32_t x, uint32_t y, uint32_t bp, uint32_t bw)
    {
        switch (psm)
        {
        case gs::PSMZ32:
        case gs::PSMZ24:
            return Address32Z(x, y, bp, bw);
        case gs::PSMCT16:
            return Address16(x, y, bp, bw);
        case gs::PSMCT16S:
            return Address16S(x, y, bp, bw);
        case gs::PSMZ16:
            return Address16Z(x, y, bp, bw);
        case gs::PSMZ16S:
            return Address16SZ(x, y, bp, bw);
        case gs::PSMT8:
            return Address8(x, y, bp, bw);
        case gs::PSMT4:
            return Address4(x, y, bp, bw);
        default: // the 32-bit colour layout, shared by PSMCT24 and the high-bits modes
            return Address32(x, y, bp, bw);
        }
    }

    gsLocalMemory();
    ~gsLocalMemory();
    gsLocalMemory(const gsLocalMemory&) = delete;
    gsLocalMemory& operator=(const gsLocalMemory&) = delete;

    // Every access below first waits for drawing still under way on the drawing threads.
    uint32_t* Words()
    {
        FinishDrawing();
        return m_words;
    }
    const uint32_t* Words() const
    {
        FinishDrawing();
        return m_words;
    }
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(Words()); }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(Words()); }
    uint16_t Half(uint32_t address) const { return reinterpret_cast<const uint16_t*>(Words())[address]; }
    void SetHalf(uint32_t address, uint16_t value) { reinterpret_cast<uint16_t*>(Words())[address] = value; }
    uint32_t Nibble(uint32_t address) const { return (Bytes()[address >> 1] >> ((address & 1) * 4)) & 15; }
    void SetNibble(uint32_t address, uint32_t value)
    {
        uint8_t& byte = Bytes()[address >> 1];
        int shift = (address & 1) * 4;
        byte = static_cast<uint8_t>((byte & ~(15 << shift)) | ((value & 15) << shift));
    }

    // One pixel in the mode's own bits: 32, 24 (upper byte kept on write, read as 0), 16, or the 8- and
    // 4-bit index of the indexed and high-bits modes. An unknown mode reads 0 and writes nothing.
    uint32_t ReadPixel(uint32_t psm, uint32_t x, uint32_t y, uint32_t bp, uint32_t bw) const;
    void WritePixel(uint32_t psm, uint32_t x, uint32_t y, uint32_t bp, uint32_t bw, uint32_t value);
    // As ReadPixel and WritePixel without waiting, for a caller that has waited for the drawing over the
    // pixel's blocks (FinishDrawingOver to read, FinishDrawingUnder to write).
    uint32_t ReadPixelDirect(uint32_t psm, uint32_t x, uint32_t y, uint32_t bp, uint32_t bw) const;
    // As ReadPixelDirect for the count pixels of row y from column x on, each column wrapped within 2048.
    void ReadRowDirect(uint32_t psm, uint32_t x, uint32_t y, uint32_t count, uint32_t bp, uint32_t bw,
                       uint32_t* out) const;
    void WritePixelDirect(uint32_t psm, uint32_t x, uint32_t y, uint32_t bp, uint32_t bw, uint32_t value);

    // Fills all of memory with zero.
    void Clear();

    // Drawing queued on other threads registers here until it is done; only the thread that feeds the
    // synthesiser calls these.
    void FinishDrawing() const
    {
        if (m_drawing != nullptr)
            m_drawing->FinishDrawing();
    }
    // As FinishDrawing, for reads of blocks [begin, end) only (within memory, begin < end).
    void FinishDrawingOver(uint32_t begin, uint32_t end) const
    {
        if (m_drawing != nullptr)
            m_drawing->FinishDrawingOver(begin, end);
    }
    // As FinishDrawing, for writes of blocks [begin, end) only (within memory, begin < end).
    void FinishDrawingUnder(uint32_t begin, uint32_t end) const
    {
        if (m_drawing != nullptr)
            m_drawing->FinishDrawingUnder(begin, end);
    }
    void SetDrawing(gsDrawingFence* drawing) { m_drawing = drawing; }
    const gsDrawingFence* Drawing() const { return m_drawing; }
    // The words as the drawing threads use them, without waiting.
    uint32_t* DrawingWords() { return m_words; }
    const uint32_t* DrawingWords() const { return m_words; }

private:
    gsDrawingFence* m_drawing = nullptr;
    uint32_t* m_words; // c_words, mapped apart: pages never touched cost nothing
};

// A rectangle transfer between a byte stream and local memory, in the transfer order of the hardware:
// pixels left to right, rows top to bottom, packed at the mode's transfer bits (24-bit modes take three
// bytes a pixel, 4-bit modes put the first pixel in the low nibble). It may be fed in pieces.
class gsTransfer
{
public:
    // Starts a rectangle; a mode the model does not know makes the transfer inactive.
    void Begin(uint32_t psm, uint32_t bp, uint32_t bw, uint32_t x, uint32_t y, uint32_t width,
               uint32_t height);
    void End() { m_active = false; }

    bool Active() const { return m_active; }

    // Writes pixels from the stream; returns the bytes consumed (all of them while the rectangle lasts; a
    // piece that ends inside a pixel is kept for the next call). The transfer ends with the last pixel.
    // Drawing queued over the rectangle's blocks is finished first; drawing elsewhere goes on.
    size_t Write(gsLocalMemory& memory, const uint8_t* data, size_t bytes);
    // Reads pixels into the stream; returns the bytes produced (at most bytes). The last byte of a piece
    // that ends inside a 24-bit pixel carries that pixel's first bytes. Waits only for drawing queued
    // into the rectangle's blocks.
    size_t Read(const gsLocalMemory& memory, uint8_t* data, size_t bytes);

private:
    template <uint32_t c_psm>
    size_t WriteMode(gsLocalMemory& memory, const uint8_t* data, size_t bytes);
    template <uint32_t c_psm>
    size_t ReadMode(const gsLocalMemory& memory, uint8_t* data, size_t bytes);
    void Advance();

    uint32_t m_psm = 0;
    uint32_t m_bp = 0;
    uint32_t m_bw = 0;
    uint32_t m_x0 = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_x = 0; // next pixel, relative to the rectangle
    uint32_t m_y = 0;
    uint32_t m_y0 = 0;
    int m_bits = 0;
    bool m_active = false;
    uint8_t m_carry[4] = {};   // bytes of a pixel split between two pieces
    uint32_t m_blockBegin = 0; // blocks the rectangle lies in
    uint32_t m_blockEnd = 0;
    int m_carryBytes = 0;
    int m_carryStart = 0;
};
