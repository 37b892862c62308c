#pragma once
// The debug-font library: builds a GS packet that draws a text in a built-in 8 x 8-pixel font, each
// character an untextured sprite set in one colour.
//
// Packet layout (quadwords):
//   0      left for the caller (its DMA tag and VIF codes)
//   1      GIF tag: register-list mode, end of packet, 14 registers a loop, one loop a record
//   2 ...  glyph records of 112 bytes (7 quadwords): PRIM, RGBAQ, then XYZ2 six times in pairs,
//          each pair one sprite; a character takes one record, or two when its shape has more than
//          six rectangles. Unused pairs are empty sprites.
// So the RGBAQ word of record r lies 40 + 112 r bytes into the packet; it starts white at alpha 0x80.

#include "platform/hw/gs/GS_Registers.h"

#include <cstdint>

constexpr int c_devFontCellPixels = 8;
constexpr int c_devFontRecordBytes = 112;
constexpr int c_devFontFirstColourByte = 40;
// Rectangles of one record.
constexpr int c_devFontRecordRectangles = 6;

// One character's shape: up to twelve rectangles in the cell, each packed as x | y << 4 |
// (width - 1) << 8 | (height - 1) << 12 in pixels.
struct devFontShape
{
    int count;
    uint16_t rectangles[2 * c_devFontRecordRectangles];
};

// The shape of the character, or null for one outside the font (codes 32 to 126 are in it; a space
// has no rectangle).
const devFontShape* devFontGetShape(unsigned char character);

// Writes the packet for the text at packet, the first character's top-left corner at x, y in the
// GS's 12.4 fixed-point primitive space, depth z, drawing context 0 or 1. Characters outside the
// font leave their cell empty. Returns the quadword after the packet; an empty text writes nothing
// and returns packet.
u_long128* sceDevFont(u_long128* packet, int x, int y, int z, const char* text, int context);
