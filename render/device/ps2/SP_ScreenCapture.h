#pragma once
// Screen capture of the console's render surfaces: the surface's GS memory is read back in strips,
// converted to 32-bit colours with the lowest row first and written as an uncompressed Targa file.
// A name without a device goes to the development host ("host0:"), whose folder no name can leave.

#include <cstdint>

class spRenderSurface;
struct spGSRenderEnvironment;

// Copies rows x width pixels of the surface whose FRAME_1 the environment holds into destination
// (16-byte aligned main memory), in strips of at most about a megabyte. The 24- and 32-bit depth and
// 24-bit colour formats are read as 32-bit colour, the others in their own format. Returns the
// surface's own pixel format.
int spPS2Internal_GetRenderSurfacePixelArray(const spGSRenderEnvironment* environment, void* destination,
                                             int width, int rows);

// The whole capture of the surface under the name. A file that cannot be created ends it silently;
// when memory for the pixels cannot be had the file is left empty.
void spPS2Internal_SaveRenderSurfaceToDisk(spRenderSurface* surface, const spGSRenderEnvironment* environment,
                                           const char* name);

// Writes the 18-byte Targa header (uncompressed true colour, 32 bits, eight alpha bits, rows from the
// bottom) and the pixels (packed ARGB, already bottom-up) as blue, green, red, alpha. False when a
// write fails.
bool spPS2Internal_SavePixelArrayToTargaFile(int file, int width, int height, const uint32_t* pixels);
