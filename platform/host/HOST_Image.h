#pragma once
// Image files of the host: PNG through libpng for frame captures and test pictures, and the Targa
// writer of screen captures. Pictures in memory are 32-bit words; RGBA pictures keep red in the low
// byte (the graphics synthesiser's order), Targa pixels are packed alpha << 24 | red << 16 |
// green << 8 | blue, rows bottom first, as the render device's capture prepares them.

#include <cstddef>
#include <cstdint>

namespace host
{

// Writes an RGBA picture (rows top first, width words a row) as an 8-bit RGBA PNG, compressed for speed
// rather than size. Returns false when the size is empty or the file cannot be written.
bool WritePng(const char* path, int width, int height, const uint32_t* rgba);

// Why a PNG was refused.
enum class hostPngFault
{
    None,
    Unreadable, // missing, not a regular file, or a read failed
    NotPng,     // no PNG signature
    Truncated,  // a chunk runs past the end, or no IEND chunk
    TooLarge,   // width x height beyond the capacity, or a file beyond c_maxPngFileBytes
    BadCrc,     // a chunk's CRC does not match its type and data
    Damaged,    // the chunks are whole but the picture does not decode
};

// Files larger than this are refused as too large before they are read.
constexpr size_t c_maxPngFileBytes = 64u << 20;

// Reads a PNG of any colour type into RGBA words when width x height fits capacity. Every chunk's
// CRC is checked (ancillary ones too). Returns false (the buffer unspecified) with the fault when
// the file is refused.
bool ReadPng(const char* path, uint32_t* rgba, size_t capacity, int& width, int& height, hostPngFault& fault);
bool ReadPng(const char* path, uint32_t* rgba, size_t capacity, int& width, int& height);
// The fault in a few words ("not a PNG", "truncated", ...).
const char* PngFaultText(hostPngFault fault);

// Targa layout:
//   offset size
//   0      1    ID length 0
//   1      1    colour-map type 0
//   2      1    image type 2 (uncompressed true colour)
//   3      5    colour-map origin, length and entry size, zero
//   8      2    x origin 0            10  2  y origin 0
//   12     2    width, little-endian  14  2  height, little-endian
//   16     1    32 bits per pixel     17  1  descriptor 8 (eight alpha bits, rows bottom first)
//   18     ...  pixels as blue, green, red, alpha
constexpr size_t c_targaHeaderBytes = 18;
void TargaHeader(uint8_t header[c_targaHeaderBytes], int width, int height);

// Where a writer sends its bytes; returns false when they could not be written.
using ImageSink = bool (*)(void* context, const void* data, size_t bytes);

// Writes a Targa file through the sink: header, then width x height packed pixels. Returns false when
// the size does not fit the format or the sink fails.
bool WriteTarga(ImageSink sink, void* context, int width, int height, const uint32_t* argbBottomUp);
bool WriteTargaFile(const char* path, int width, int height, const uint32_t* argbBottomUp);

} // namespace host
