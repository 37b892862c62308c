/*
 * Describes five GS pixel formats and computes how many GS blocks a rectangle of one of them
 * reaches. The tables from block number to position are derived at compile time from the forward
 * arrangements, so the two directions cannot disagree. The 8-bit format shares its block order
 * with the 32-bit and 24-bit ones, and the 4-bit format shares its order with the 16-bit one.
 */
#include "render/extras/textures/SP_GSFormat.h"

namespace
{

struct ReverseTable
{
    uint8_t m_entries[32];
};

// Inverts a block arrangement, which works because each number from 0 to 31 occurs once in it. In
// the 32-bit order, position 4 holds block 16, so entry 16 becomes 4.
constexpr ReverseTable Reverse(const uint8_t (&arrangement)[32])
{
    ReverseTable table{};
    for (int position = 0; position < 32; ++position)
        table.m_entries[arrangement[position]] = static_cast<uint8_t>(position);
    return table;
}

constexpr ReverseTable c_reverse32 = Reverse(spBlockArray_CT32_CT24_T8);
constexpr ReverseTable c_reverse16 = Reverse(spBlockArray_CT16_T4);

} // namespace

const spFormat format32 = {0, 32, 32, 8, 8, 64, 32, 8, 4, spBlockArray_CT32_CT24_T8, c_reverse32.m_entries};
const spFormat format24 = {1, 32, 24, 8, 8, 64, 32, 8, 4, spBlockArray_CT32_CT24_T8, c_reverse32.m_entries};
const spFormat format16 = {2, 16, 16, 16, 8, 64, 64, 4, 8, spBlockArray_CT16_T4, c_reverse16.m_entries};
const spFormat format8 = {19, 8, 8, 16, 16, 128, 64, 8, 4, spBlockArray_CT32_CT24_T8, c_reverse32.m_entries};
const spFormat format4 = {20, 4, 4, 32, 16, 128, 128, 4, 8, spBlockArray_CT16_T4, c_reverse16.m_entries};

const spFormat& spFormatForDepth(int depth)
{
    switch (depth)
    {
    case 32:
        return format32;
    case 24:
        return format24;
    case 16:
        return format16;
    case 8:
        return format8;
    default:
        return format4;
    }
}

// The result is the number of the last texel's block plus one, so blocks skipped by the numbering
// count too. For 24 x 8 texels in format32 the blocks are 0, 1 and 4, and the result is 5. For 64
// x 64 there are two pages, and the last texel is in block 31 of the second: 32 + 1 + 31 = 64.
int GetGSMemBlocks(const spFormat& format, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    int pagesAcross = (width + format.m_pageWidth - 1) / format.m_pageWidth;
    int pagesDown = (height + format.m_pageHeight - 1) / format.m_pageHeight;
    // Pages before the last are full; the last one runs to the block of the last texel.
    int column = (width - 1 - (pagesAcross - 1) * format.m_pageWidth) / format.m_blockWidth;
    int row = (height - 1 - (pagesDown - 1) * format.m_pageHeight) / format.m_blockHeight;
    return 32 * (pagesAcross * pagesDown - 1) + 1 +
           format.m_arrangement[row * format.m_blocksPerRow + column];
}
