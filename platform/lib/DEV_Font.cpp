/*
 * Draws text as untextured white sprites by building a GIF packet of fixed-size register records.
 * Each character looks up a shape of small rectangles on its cell's pixel grid, and each rectangle
 * becomes one sprite given by two corners. A record holds six sprites, so a shape takes one record
 * or two, and unused places are filled with sprites of no area. The GIF tag is written last, once
 * the number of records is known, and sceDevFont returns the address after the packet so that
 * calls can be chained.
 */
#include "platform/lib/DEV_Font.h"

#include <cstring>

namespace
{

// The bounds size the shape table (126 - 32 + 1 = 95 entries) and give its index, so changing
// either means adding or removing entries in step.
constexpr int c_firstCharacter = 32;
constexpr int c_lastCharacter = 126;
// One PRIM, one RGBAQ and twelve XYZ2, two for each of six sprites. c_devFontRecordRectangles and
// c_devFontRecordBytes must agree with this: 6 rectangles, and 14 x 8 = 112 bytes.
constexpr int c_recordRegisters = 14;
// Shading, texture and blending bits stay clear, so the sprites are drawn flat in the vertex
// colour.
constexpr uint64_t c_primSprite = 6;
constexpr uint64_t c_primContext2 = 1ull << 9;
// Red, green and blue are 0xFF and alpha is 0x80, which the GS takes as 1.0. The upper half, Q,
// stays zero because nothing is textured.
constexpr uint64_t c_white = 0x80FFFFFFull;

// Cell shapes of the characters 32 to 126.
const devFontShape c_shapes[c_lastCharacter - c_firstCharacter + 1] = {
    {0, {}},                                                                                        // space
    {2, {0x4003, 0x0063}},                                                                          // !
    {2, {0x1002, 0x1004}},                                                                          // "
    {4, {0x0421, 0x0441, 0x6002, 0x6004}},                                                          // #
    {6, {0x0021, 0x0351, 0x0312, 0x0232, 0x6003, 0x0045}},                                          // $
    {7, {0x1101, 0x0051, 0x0042, 0x0033, 0x0024, 0x1154, 0x0015}},                                  // %
    {11, {0x1011, 0x1041, 0x0102, 0x0032, 0x0162, 0x0023, 0x0043, 0x0014, 0x0054, 0x0045, 0x0065}}, // &
    {1, {0x1003}},                                                                                  // '
    {5, {0x2022, 0x0013, 0x0053, 0x0004, 0x0064}},                                                  // (
    {5, {0x0002, 0x0062, 0x0013, 0x0053, 0x2024}},                                                  // )
    {6, {0x0021, 0x0041, 0x0232, 0x4013, 0x0025, 0x0045}},                                          // *
    {2, {0x0431, 0x4013}},                                                                          // +
    {2, {0x0072, 0x1053}},                                                                          // ,
    {1, {0x0431}},                                                                                  // -
    {1, {0x0063}},                                                                                  // .
    {5, {0x0051, 0x0042, 0x0033, 0x0024, 0x0015}},                                                  // /
    {7, {0x4011, 0x0202, 0x0141, 0x0262, 0x0033, 0x0124, 0x4015}},                                  // 0
    {3, {0x0112, 0x0262, 0x6003}},                                                                  // 1
    {7, {0x0011, 0x0461, 0x0202, 0x1052, 0x0043, 0x0034, 0x1015}},                                  // 2
    {7, {0x0401, 0x0051, 0x0262, 0x0023, 0x1004, 0x0034, 0x1045}},                                  // 3
    {5, {0x1031, 0x0022, 0x0441, 0x0113, 0x6004}},                                                  // 4
    {6, {0x2001, 0x0051, 0x0401, 0x0321, 0x0262, 0x2035}},                                          // 5
    {6, {0x3021, 0x0012, 0x0331, 0x0262, 0x0103, 0x1045}},                                          // 6
    {5, {0x0401, 0x2042, 0x0033, 0x0024, 0x1005}},                                                  // 7
    {7, {0x1011, 0x1041, 0x0202, 0x0232, 0x0262, 0x1015, 0x1045}},                                  // 8
    {6, {0x1011, 0x0202, 0x0332, 0x0162, 0x0054, 0x3015}},                                          // 9
    {2, {0x0013, 0x0053}},                                                                          // :
    {3, {0x0062, 0x0013, 0x1043}},                                                                  // ;
    {7, {0x0031, 0x0022, 0x0042, 0x0013, 0x0053, 0x0004, 0x0064}},                                  // <
    {2, {0x0421, 0x0441}},                                                                          // =
    {7, {0x0002, 0x0062, 0x0013, 0x0053, 0x0024, 0x0044, 0x0035}},                                  // >
    {6, {0x0011, 0x0202, 0x0043, 0x0063, 0x0034, 0x1015}},                                          // ?
    {7, {0x4011, 0x0202, 0x0262, 0x2023, 0x0223, 0x0243, 0x3015}},                                  // @
    {4, {0x5011, 0x0202, 0x0431, 0x5015}},                                                          // A
    {6, {0x6001, 0x0301, 0x0331, 0x0361, 0x1015, 0x1045}},                                          // B
    {5, {0x4011, 0x0202, 0x0262, 0x0015, 0x0055}},                                                  // C
    {6, {0x6001, 0x0201, 0x0261, 0x0014, 0x0054, 0x2025}},                                          // D
    {4, {0x6001, 0x0401, 0x0331, 0x0461}},                                                          // E
    {3, {0x6001, 0x0401, 0x0331}},                                                                  // F
    {6, {0x4011, 0x0202, 0x0362, 0x0233, 0x0015, 0x3035}},                                          // G
    {3, {0x6001, 0x0431, 0x6005}},                                                                  // H
    {3, {0x0202, 0x0262, 0x6003}},                                                                  // I
    {4, {0x0051, 0x0162, 0x0203, 0x5004}},                                                          // J
    {8, {0x6001, 0x0131, 0x0023, 0x0043, 0x0014, 0x0054, 0x0005, 0x0065}},                          // K
    {2, {0x6001, 0x0461}},                                                                          // L
    {5, {0x6001, 0x0111, 0x1023, 0x0114, 0x6005}},                                                  // M
    {5, {0x6001, 0x0121, 0x0033, 0x0144, 0x6005}},                                                  // N
    {4, {0x4011, 0x0202, 0x0262, 0x4015}},                                                          // O
    {4, {0x6001, 0x0301, 0x0331, 0x1015}},                                                          // P
    {7, {0x4011, 0x0202, 0x0162, 0x0043, 0x0054, 0x3015, 0x0065}},                                  // Q
    {7, {0x6001, 0x0301, 0x0331, 0x1033, 0x0054, 0x1015, 0x0065}},                                  // R
    {5, {0x1011, 0x0361, 0x0302, 0x0232, 0x1045}},                                                  // S
    {2, {0x0401, 0x6003}},                                                                          // T
    {3, {0x5001, 0x0262, 0x5005}},                                                                  // U
    {5, {0x4001, 0x0052, 0x0063, 0x0054, 0x4005}},                                                  // V
    {5, {0x5001, 0x0062, 0x2033, 0x0064, 0x5005}},                                                  // W
    {9, {0x1001, 0x1051, 0x0022, 0x0042, 0x0033, 0x0024, 0x0044, 0x1005, 0x1055}},                  // X
    {5, {0x1001, 0x0022, 0x3033, 0x0024, 0x1005}},                                                  // Y
    {7, {0x0401, 0x1051, 0x0042, 0x0461, 0x0033, 0x0024, 0x1005}},                                  // Z
    {3, {0x6002, 0x0202, 0x0262}},                                                                  // [
    {5, {0x0011, 0x0022, 0x0033, 0x0044, 0x0055}},                                 // backslash
    {3, {0x0202, 0x0262, 0x6004}},                                                 // ]
    {5, {0x0021, 0x0012, 0x0003, 0x0014, 0x0025}},                                 // ^
    {1, {0x0461}},                                                                 // _
    {2, {0x0002, 0x0013}},                                                         // `
    {5, {0x0051, 0x0222, 0x0342, 0x0362, 0x3035}},                                 // a
    {5, {0x6001, 0x0131, 0x0361, 0x0123, 0x2035}},                                 // b
    {4, {0x2031, 0x0222, 0x0262, 0x0055}},                                         // c
    {5, {0x2031, 0x0122, 0x0362, 0x0134, 0x6005}},                                 // d
    {5, {0x2031, 0x0222, 0x0441, 0x0262, 0x1035}},                                 // e
    {4, {0x0231, 0x5012, 0x0103, 0x0015}},                                         // f
    {5, {0x1031, 0x0322, 0x0352, 0x0272, 0x4025}},                                 // g
    {4, {0x6001, 0x0131, 0x0123, 0x3035}},                                         // h
    {4, {0x0122, 0x0262, 0x0003, 0x4023}},                                         // i
    {5, {0x0061, 0x0172, 0x0123, 0x0004, 0x4024}},                                 // j
    {6, {0x6001, 0x0141, 0x0033, 0x0053, 0x0024, 0x0064}},                         // k
    {3, {0x0102, 0x0262, 0x6003}},                                                 // l
    {5, {0x4021, 0x0121, 0x1033, 0x0024, 0x3035}},                                 // m
    {4, {0x4021, 0x0131, 0x0123, 0x3035}},                                         // n
    {4, {0x2031, 0x0222, 0x0262, 0x2035}},                                         // o
    {4, {0x5021, 0x0321, 0x0351, 0x1035}},                                         // p
    {4, {0x1031, 0x0322, 0x0352, 0x5025}},                                         // q
    {4, {0x4021, 0x0131, 0x0123, 0x0035}},                                         // r
    {5, {0x0031, 0x0361, 0x0222, 0x0242, 0x0055}},                                 // s
    {4, {0x0221, 0x5002, 0x0163, 0x0055}},                                         // t
    {4, {0x3021, 0x0162, 0x0154, 0x4025}},                                         // u
    {5, {0x2021, 0x0052, 0x0063, 0x0054, 0x2025}},                                 // v
    {5, {0x3021, 0x0062, 0x1043, 0x0064, 0x3025}},                                 // w
    {9, {0x0021, 0x0061, 0x0032, 0x0052, 0x0043, 0x0034, 0x0054, 0x0025, 0x0065}}, // x
    {4, {0x2021, 0x0352, 0x0272, 0x4025}},                                         // y
    {5, {0x0421, 0x0461, 0x1052, 0x0043, 0x1024}},                                 // z
    {5, {0x0032, 0x1013, 0x1043, 0x0104, 0x0164}},                                 // {
    {1, {0x6003}},                                                                 // |
    {5, {0x0101, 0x0161, 0x1013, 0x1043, 0x0034}},                                 // }
    {5, {0x0031, 0x0022, 0x0033, 0x0044, 0x0035}},                                 // ~
};

// Corners sit half a pixel before the pixel edges, so a sprite covers the cell's own pixels whether
// the drawing offset is on a whole pixel or a little below it.
constexpr int c_cornerBias = 8;

// Packs a corner into an XYZ2 value: X in bits 0 to 15, Y in 16 to 31, Z in 32 to 63. X and Y are
// in sixteenths of a pixel. For x 1600, y 800, z 1 the bias gives 1592 (0x638) and 792 (0x318), so
// the value is 0x0000000103180638.
uint64_t Xyz(int x, int y, int z)
{
    x -= c_cornerBias;
    y -= c_cornerBias;
    // The masks keep a negative coordinate out of its neighbour's bits: x 0 becomes -8 after the
    // bias and is stored as 0xFFF8.
    return (static_cast<uint64_t>(x) & 0xFFFFu) | (static_cast<uint64_t>(y) & 0xFFFFu) << 16 |
           static_cast<uint64_t>(static_cast<uint32_t>(z)) << 32;
}

} // namespace

// Returns the shape of a printable ASCII character, or null outside 32 to 126. The pointer refers
// to the constant table, so it stays valid and is not to be freed.
const devFontShape* devFontGetShape(unsigned char character)
{
    if (character < c_firstCharacter || character > c_lastCharacter)
        return nullptr;
    return &c_shapes[character - c_firstCharacter];
}

// Here x and y are the top left of the first cell in GS units, 16 to a pixel. The caller provides
// the room: 32 bytes plus 112 for each record. "Hi&" has shapes of 3, 4 and 11 rectangles, so it
// needs 1 + 1 + 2 = 4 records, or 480 bytes.
u_long128* sceDevFont(u_long128* packet, int x, int y, int z, const char* text, int context)
{
    // Nothing is written for empty text, not even a tag, and the unchanged pointer still works as
    // the start of the next packet.
    if (text == nullptr || text[0] == '\0')
        return packet;
    // Two quadwords are left free in front of the records: a cleared one and the GIF tag.
    auto* words = reinterpret_cast<uint64_t*>(packet + 2);
    int records = 0;
    // Any nonzero context selects the second drawing context. PRIM is repeated in each record, as
    // the tag's register list names it.
    const uint64_t prim = c_primSprite | (context != 0 ? c_primContext2 : 0);
    for (int i = 0; text[i] != '\0'; ++i)
    {
        // Cells advance by character position alone. A newline or other character without a shape
        // still takes up one cell and does not start a new row.
        const int cellX = x + i * c_devFontCellPixels * 16;
        // The cast matters where char is signed: a byte such as 0xE9 must arrive as 233 and be
        // rejected as above 126.
        const devFontShape* shape = devFontGetShape(static_cast<unsigned char>(text[i]));
        const int count = shape != nullptr ? shape->count : 0;
        // Characters with no rectangles, such as the space, still get one record. Two records hold
        // at most 12 rectangles, and any beyond that in a shape would not be drawn; the largest
        // shape in the table, the ampersand, has 11.
        const int recordsHere = count > c_devFontRecordRectangles ? 2 : 1;
        for (int r = 0; r < recordsHere; ++r)
        {
            *words++ = prim;
            *words++ = c_white;
            for (int k = 0; k < c_devFontRecordRectangles; ++k)
            {
                // In the second record the index runs from 6 to 11. The ampersand fills 6 to 10
                // and leaves place 11 to an empty sprite.
                const int index = r * c_devFontRecordRectangles + k;
                if (index >= count)
                {
                    // An empty sprite: both corners at the cell's origin.
                    *words++ = Xyz(cellX, y, z);
                    *words++ = Xyz(cellX, y, z);
                    // The place cannot simply be left out: the GIF reads exactly 14 registers per
                    // record, and a shorter one would shift all the data after it.
                    continue;
                }
                // Four nibbles from the lowest up: left column, top row, width less one, height
                // less one. The exclamation mark's 0x4003 is column 3, row 0, 1 pixel wide and 5
                // high, and its 0x0063 is the single dot in row 6.
                const uint16_t packed = shape->rectangles[index];
                // Pixels become GS units by the factor 16. For 0x4003 in a cell at x 1600, y 800
                // the corners are (1648, 800) and (1664, 880), before Xyz takes 8 off each
                // coordinate.
                const int left = cellX + (packed & 15) * 16;
                const int top = y + ((packed >> 4) & 15) * 16;
                *words++ = Xyz(left, top, z);
                *words++ =
                    Xyz(left + (((packed >> 8) & 15) + 1) * 16, top + (((packed >> 12) & 15) + 1) * 16, z);
            }
        }
        records += recordsHere;
    }
    // One 4-bit register number per value, lowest first, in the same order as the loop above
    // writes them. Reordering one without the other sends values to the wrong registers.
    uint64_t descriptors = static_cast<uint64_t>(gs::PRIM) | static_cast<uint64_t>(gs::RGBAQ) << 4;
    for (int k = 2; k < c_recordRegisters; ++k)
        descriptors |= static_cast<uint64_t>(gs::XYZ2) << (4 * k);
    // Fields of the GIF tag: the record count (NLOOP) in bits 0 to 14, end of packet in bit 15,
    // REGLIST format from bit 58 and 14 registers per loop from bit 60. One record gives
    // 0xE400000000008001. The count has 15 bits, so a text must stay within 32,767 records or it
    // would run into the end bit.
    const uint64_t tag = static_cast<uint64_t>(records) | 1ull << 15 | 1ull << 58 |
                         static_cast<uint64_t>(c_recordRegisters) << 60;
    std::memset(packet, 0, sizeof(u_long128));
    // The tag's fields form the low 64 bits and the register list the high 64, as the GIF expects.
    packet[1] = static_cast<u_long128>(tag) | static_cast<u_long128>(descriptors) << 64;
    // REGLIST data is packed two registers to a quadword, and 14 is even, so a record is exactly 7
    // quadwords with no padding. Four records return packet + 30.
    return packet + 2 + records * (c_devFontRecordBytes / 16);
}
