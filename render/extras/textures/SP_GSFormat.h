#pragma once
// How each GS pixel format lays texels out in GS memory: block and page sizes and the numbering of
// the blocks inside a page. Used to size image blocks and to move texels between layouts.

#include <cstdint>

struct spFormat
{
    int m_gsFormat;    // GS pixel format number
    int m_storageBits; // bits a texel takes in memory
    int m_depth;       // colour bits of a texel
    int m_blockWidth;  // texels
    int m_blockHeight;
    int m_pageWidth;
    int m_pageHeight;
    int m_blocksPerRow;           // blocks across a page
    int m_blocksPerColumn;        // blocks down a page
    const uint8_t* m_arrangement; // block number by position (row by row)
    const uint8_t* m_reverse;     // position by block number
};

// GS block numbering inside a page, row by row: 8 columns x 4 rows, and 4 columns x 8 rows.
inline constexpr uint8_t spBlockArray_CT32_CT24_T8[32] = {0,  1,  4,  5,  16, 17, 20, 21, 2,  3,  6,
                                                          7,  18, 19, 22, 23, 8,  9,  12, 13, 24, 25,
                                                          28, 29, 10, 11, 14, 15, 26, 27, 30, 31};
inline constexpr uint8_t spBlockArray_CT16_T4[32] = {0,  2,  8,  10, 1,  3,  9,  11, 4,  6,  12,
                                                     14, 5,  7,  13, 15, 16, 18, 24, 26, 17, 19,
                                                     25, 27, 20, 22, 28, 30, 21, 23, 29, 31};

extern const spFormat format32;
extern const spFormat format24;
extern const spFormat format16;
extern const spFormat format8;
extern const spFormat format4;

// The descriptor of a colour depth (32, 24, 16, 8, anything else 4).
const spFormat& spFormatForDepth(int depth);

// GS blocks of 256 bytes a width x height rectangle of the format takes from its base block; 0 for
// an empty rectangle.
int GetGSMemBlocks(const spFormat& format, int width, int height);
