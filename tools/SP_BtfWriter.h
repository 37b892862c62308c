#pragma once
// Writes pictures as native publisher texture files (".btf"): one form "BTF0" with a header chunk
// and a texture chunk of 32-bit texels in the graphics synthesiser's order (red, green, blue, alpha
// bytes; alpha 0x80 is opaque), the form the game reads when only native formats are allowed.
//
//   "FORM", form size, "BTF0"
//   "HDR ", 32: format "PS2" 0x02, flags (bit 0 opaque, bit 1 every alpha 0 or full), width, height,
//               four zero words
//   "TXTR", width x height x 4: the texels, rows from the top
// An indexed picture is written 8-bit palettised instead: format "PS2" 0x0B, and a texture chunk of
// the 256-entry palette (GS layout and alpha range) followed by width x height index bytes.
// All numbers little-endian.

#include "support/KSW_String.h"

#include <cstdint>
#include <string>

namespace spBtfWriter
{

// Largest side taken; sides are powers of two.
constexpr int c_maxSide = 1024;

// The file of an RGBA picture (red in the low byte, alpha 255 opaque); false, with a message, for
// sides that are not powers of two from 1 to c_maxSide.
bool Write(int width, int height, const uint32_t* rgba, std::string& out, kswString& error);

// The 8-bit palettised file of an indexed picture: one index byte a texel, rows from the top, and 256
// RGBA entries (red in the low byte, alpha 255 opaque); the same sides as Write.
bool WritePalettised(int width, int height, const uint8_t* indices, const uint32_t* palette, std::string& out,
                     kswString& error);

// The same for a PNG file: palettised for an indexed PNG (colour type 3), 32-bit otherwise. A file that
// is missing, not a PNG or too large is refused with a message.
bool WriteFromPng(const char* path, std::string& out, kswString& error);

} // namespace spBtfWriter
