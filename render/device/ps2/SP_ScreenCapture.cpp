/*
 * Saves a render surface as a Targa file. The pixels are copied from GS memory in strips, using
 * the frame address and format in the surface's drawing environment, then converted to ARGB,
 * flipped vertically and written out. The read-back returns the surface's real format, because
 * both the colour conversion and the block correction for depth surfaces depend on it. The three
 * surface classes share this path and differ only in the environment they pass.
 */
#include "render/device/ps2/SP_ScreenCapture.h"

#include "render/device/ps2/SP_RenderSurfacePS2.h"

#include "support/KSW_Memory.h"

#include "platform/host/HOST_Image.h"
#include "platform/host/HOST_Path.h"
#include "platform/lib/EE_Kernel.h"
#include "platform/lib/GS_Library.h"
#include "platform/lib/IOP_File.h"

#include <cstdio>
#include <cstring>

namespace
{

constexpr int c_stripBytes = 1000000;
constexpr int c_blockBytes = 256;

// Rounds up to a multiple of 64 rows, a whole number of GS pages in 16-bit and 32-bit formats: 448
// stays 448, 450 becomes 512.
int PaddedHeight(int height)
{
    return (height + 63) / 64 * 64;
}

// The colour of one read-back pixel as packed ARGB.
uint32_t ConvertPixel(int psm, const void* pixels, int index)
{
    switch (psm)
    {
    case gs::PSMZ32:
    case gs::PSMZ24:
    case gs::PSMCT32:
    case gs::PSMCT24:
    {
        // The GS keeps red in the low byte.
        const uint32_t word = static_cast<const uint32_t*>(pixels)[index];
        // Alpha and green stay in place while red and blue change sides: 0x80332211 becomes
        // 0x80112233.
        return (word & 0xFF00FF00u) | (word & 0xFF) << 16 | (word >> 16 & 0xFF);
    }
    case gs::PSMZ16:
    case gs::PSMZ16S:
    {
        const uint32_t half = static_cast<const uint16_t*>(pixels)[index];
        // Shows a 16-bit depth as colour, low byte in red and high byte in green: 0xABCD becomes
        // 0x00CDAB00.
        return (half & 0xFF) << 16 | (half >> 8) << 8;
    }
    default:
    {
        const uint32_t half = static_cast<const uint16_t*>(pixels)[index];
        const uint32_t alpha = (half & 0x8000) != 0 ? 0xFFu : 0u;
        // Five-bit channels are only shifted up, so the brightest value is 31 * 8 = 248. The
        // single alpha bit becomes 0 or 255.
        return alpha << 24 | (half & 31) << 3 << 16 | (half >> 5 & 31) << 3 << 8 | (half >> 10 & 31) << 3;
    }
    }
}

// Opens the capture file for writing; a name without a device goes to the host folder.
int CreateFile(const char* name)
{
    const char* rest = nullptr;
    if (host::SplitDevice(name, &rest) != hostDevice::None)
        return sceOpen(name, SCE_WRONLY | SCE_CREAT | SCE_TRUNC);
    char hostName[512];
    // A result of 512 or more means the name was cut short. Failing here avoids creating a file
    // under the wrong name; up to 505 characters fit after the prefix.
    if (std::snprintf(hostName, sizeof(hostName), "host0:%s", name) >= static_cast<int>(sizeof(hostName)))
        return -1;
    return sceOpen(hostName, SCE_WRONLY | SCE_CREAT | SCE_TRUNC);
}

} // namespace

// The destination must hold the full width times rows in the transfer format. The surface's own
// format is returned, not the transfer format.
int spPS2Internal_GetRenderSurfacePixelArray(const spGSRenderEnvironment* environment, void* destination,
                                             int width, int rows)
{
    const sceGsFrame& frame = environment->draw1.frame1;
    const int psm = static_cast<int>(frame.PSM);
    int transferFormat = psm;
    // These formats are read as plain 32-bit words; the 16-bit ones are transferred as they are.
    if (psm == gs::PSMCT24 || psm == gs::PSMZ24 || psm == gs::PSMZ32)
        transferFormat = gs::PSMCT32;
    const int bytesPerPixel = transferFormat == gs::PSMCT32 || transferFormat == gs::PSMCT24 ? 4 : 2;
    const int totalBytes = bytesPerPixel * width * rows;
    const int strips = totalBytes / c_stripBytes + 1;
    // Strips are whole multiples of 64 rows, so each begins on a page boundary. For 640 x 448 at 4
    // bytes, 1,146,880 bytes make 2 strips, and 224 rows round up to 256; the loop then reads 256
    // and 192 rows.
    const int rowsPerStrip = (rows / strips + 63) / 64 * 64;
    // A page is 32 blocks, and the transfer takes its address in blocks.
    int block = static_cast<int>(frame.FBP) * 32;
    auto* write = static_cast<uint8_t*>(destination);
    for (int remaining = rows; remaining > 0;)
    {
        const int n = remaining < rowsPerStrip ? remaining : rowsPerStrip;
        sceGsStoreImage store;
        sceGsSetDefStoreImage(&store, block, static_cast<int>(frame.FBW), transferFormat, 0, 0, width, n);
        FlushCache(0);
        sceGsExecStoreImage(&store, reinterpret_cast<u_long128*>(write));
        // Waits for the transfer to finish before the next strip is set up.
        sceGsSyncPath(0, 0);
        const int stripBytes = bytesPerPixel * width * n;
        write += stripBytes & ~15;
        block += stripBytes / c_blockBytes;
        remaining -= n;
    }
    return psm;
}

bool spPS2Internal_SavePixelArrayToTargaFile(int file, int width, int height, const uint32_t* pixels)
{
    auto sink = [](void* context, const void* data, size_t bytes)
    {
        // A short write counts as a failure.
        const int written = sceWrite(*static_cast<int*>(context), data, static_cast<int>(bytes));
        return written == static_cast<int>(bytes);
    };
    return host::WriteTarga(sink, &file, width, height, pixels);
}

void spPS2Internal_SaveRenderSurfaceToDisk(spRenderSurface* surface, const spGSRenderEnvironment* environment,
                                           const char* name)
{
    const int width = surface->GetWidth();
    const int height = surface->GetHeight();
    const int paddedHeight = PaddedHeight(height);
    const int file = CreateFile(name);
    if (file < 0)
        return;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(paddedHeight) * 4;
    void* readBack = kswMallocRelease(bytes & ~static_cast<size_t>(15));
    auto* output = static_cast<uint32_t*>(kswMallocRelease(bytes));
    // If either buffer is missing, the file has already been created and stays empty; it is still
    // closed below.
    if (readBack != nullptr && output != nullptr)
    {
        // Places no pixel reaches (a depth buffer's moved blocks) stay black.
        std::memset(output, 0, bytes);
        const int psm = spPS2Internal_GetRenderSurfacePixelArray(environment, readBack, width, paddedHeight);
        const bool depth32 = psm == gs::PSMZ32 || psm == gs::PSMZ24;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const uint32_t colour = ConvertPixel(psm, readBack, x + y * width);
                // Read as 32-bit colour, the 32-bit depth formats have their blocks moved by half a page
                // across and down.
                const int targetX = depth32 ? x ^ 32 : x;
                const int targetY = depth32 ? y ^ 16 : y;
                // Rows are stored bottom first. In a 448-row depth surface, pixel (5, 3) moves to
                // (37, 19) and is stored in row 428.
                const int targetRow = height - 1 - targetY;
                // Moved blocks can fall outside the image: with a height of 40, row 39 moves to 55
                // and is dropped.
                if (targetRow >= 0 && targetRow < height && targetX >= 0 && targetX < width)
                    output[targetX + targetRow * width] = colour;
            }
        spPS2Internal_SavePixelArrayToTargaFile(file, width, height, output);
    }
    kswFreeRelease(readBack);
    kswFreeRelease(output);
    sceClose(file);
}

// The console surfaces save themselves with their render environment.

void spFrameBuffer_PlayStation2::SaveToFile(const char* name)
{
    spPS2Internal_SaveRenderSurfaceToDisk(this, m_renderEnvironment, name);
}

// The depth buffer's environment names its own memory as the frame, with a depth format, so the
// same read-back works.
void spDepthBuffer_PlayStation2::SaveToFile(const char* name)
{
    spPS2Internal_SaveRenderSurfaceToDisk(this, m_renderEnvironment, name);
}

void spTextureRenderSurface_PlayStation2::SaveToFile(const char* name)
{
    spPS2Internal_SaveRenderSurfaceToDisk(this, m_renderEnvironment, name);
}
