/*
 * Composes the picture shown by the two read circuits and hands it to the frame capture and the
 * observer. gsDisplayFrame first checks whether anyone wants the frame, then has the one shared
 * picture filled, written out as PNG and shown to the observer, in that order. gsReadDisplay works
 * in passes over the circuits: the extent of the picture, the queued drawing to wait for, the
 * column tables, and last the rows, layer by layer. The picture and the row buffers are static and
 * reused from call to call, so calls must not overlap.
 */
#include "platform/hw/gs/GS_Display.h"

#include "platform/host/HOST_Image.h"
#include "platform/host/HOST_Pages.h"
#include "platform/host/HOST_Settings.h"
#include "platform/hw/gs/GS_Hardware.h"
#include "platform/hw/gs/GS_LocalMemory.h"
#include "platform/hw/gs/GS_Privileged.h"
#include "platform/hw/gs/GS_Registers.h"
#include "platform/hw/gs/GS_Report.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <sys/stat.h>

namespace
{

// One read circuit with its register fields made ready for use: the size fields, which hold one
// less than the size, are already corrected, and right and bottom are exclusive, so right - left
// is the width in clocks.
struct Circuit
{
    bool enabled = false;
    uint32_t psm = 0;
    uint32_t bp = 0;
    uint32_t bw = 0;
    int dbx = 0, dby = 0;
    int left = 0, right = 0; // video clocks, right exclusive
    int top = 0, bottom = 0; // display lines, bottom exclusive
    int magh = 1, magv = 1;
};

// FBP counts in units of 32 blocks, hence the factor for bp. For example DX 636, DW 2559 and MAGH
// 3 give left 636, right 3196 and magh 4, which is 2560 / 4 = 640 source columns.
Circuit ReadCircuit(const gsPrivileged& privileged, bool enabled, uint32_t dispfbAddress,
                    uint32_t displayAddress)
{
    sceGsDispfb fb = gsRegisterImage<sceGsDispfb>(privileged.Register(dispfbAddress));
    sceGsDisplay d = gsRegisterImage<sceGsDisplay>(privileged.Register(displayAddress));
    Circuit c;
    c.enabled = enabled;
    c.psm = static_cast<uint32_t>(fb.PSM);
    c.bp = static_cast<uint32_t>(fb.FBP) * 32;
    c.bw = static_cast<uint32_t>(fb.FBW);
    c.dbx = static_cast<int>(fb.DBX);
    c.dby = static_cast<int>(fb.DBY);
    c.left = static_cast<int>(d.DX);
    c.right = c.left + static_cast<int>(d.DW) + 1;
    c.top = static_cast<int>(d.DY);
    c.bottom = c.top + static_cast<int>(d.DH) + 1;
    c.magh = static_cast<int>(d.MAGH) + 1;
    c.magv = static_cast<int>(d.MAGV) + 1;
    return c;
}

// The count displayed pixels of row y from column x on as RGBA, alpha on the frame's scale (0x80 = 1.0).
void DisplayRow(const gsLocalMemory& memory, const Circuit& c, uint32_t x, uint32_t y, uint32_t count, uint32_t* out)
{
    switch (c.psm)
    {
    case gs::PSMCT32:
        memory.ReadRowDirect(gs::PSMCT32, x, y, count, c.bp, c.bw, out);
        break;
    case gs::PSMCT24:
        memory.ReadRowDirect(gs::PSMCT24, x, y, count, c.bp, c.bw, out);
        // These pixels have no alpha of their own. 0x80 doubles to 256 in gsReadDisplay and is
        // capped at 255, so with MMOD 0 the first circuit fully covers what lies below it.
        for (uint32_t i = 0; i < count; ++i)
            out[i] |= 0x80000000u;
        break;
    case gs::PSMCT16:
    case gs::PSMCT16S:
        memory.ReadRowDirect(c.psm, x, y, count, c.bp, c.bw, out);
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint32_t v = out[i];
            // Moves each 5-bit channel to the top of its byte and leaves the low three bits 0, so
            // 0x7FFF becomes 0x00F8F8F8 and not full white. Bit 15 turns into alpha 0x80 or 0.
            out[i] = ((v & 0x1F) << 3) | ((v & 0x3E0) << 6) | ((v & 0x7C00) << 9) |
                     ((v & 0x8000) != 0 ? 0x80000000u : 0);
        }
        break;
    default:
        // Any other pixel mode reads as black with alpha 0: as the first circuit with MMOD 0 it
        // lets the lower layer through, as the second it covers the background with black.
        std::fill(out, out + count, 0u);
        break;
    }
}

// Blends the three colour bytes one by one; the top bytes of both inputs are ignored. The 127
// rounds the division to the nearest value: 200 over 100 with alpha 128 is (25600 + 12700 + 127) /
// 255 = 150.
uint32_t Mix(uint32_t top, uint32_t lower, uint32_t alpha)
{
    // Wholly one or the other, as the sums below give it.
    if (alpha == 255)
        return (top & 0xFFFFFFu) | 0xFF000000u;
    if (alpha == 0)
        return (lower & 0xFFFFFFu) | 0xFF000000u;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
    {
        uint32_t a = (top >> shift) & 0xFF;
        uint32_t b = (lower >> shift) & 0xFF;
        out |= ((a * alpha + b * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

gsFrameObserver s_observer = nullptr;
void* s_observerUser = nullptr;
uint64_t s_captured = 0;
bool s_captureFailureReported = false;
gsPicture* s_picture = nullptr; // mapped when first shown

// Maps the picture on the first call and keeps it from then on. After a failure the pointer stays
// null, so the next call tries again. The placement new sets width and height to 0 but leaves the
// pixels unwritten.
gsPicture* Picture()
{
    if (s_picture == nullptr)
    {
        void* memory = host::MapPages(sizeof(gsPicture));
        if (memory == nullptr)
            gsReport("GS: no memory for the displayed picture");
        else
            s_picture = ::new (memory) gsPicture;
    }
    return s_picture;
}

// Makes the folder and its parents; true when it exists afterwards.
bool MakeFolders(const char* path)
{
    char partial[hostSettings::c_pathBytes];
    size_t length = std::strlen(path);
    if (length == 0 || length >= sizeof(partial))
        return false;
    std::memcpy(partial, path, length + 1);
    // Cuts the copy at each separator and makes that prefix: "out/a" makes "out", then "out/a".
    // Starting at 1 keeps a leading '/' from giving an empty path, and running up to the
    // terminator includes the last folder.
    for (size_t i = 1; i <= length; ++i)
    {
        if (partial[i] != '/' && partial[i] != '\0')
            continue;
        char saved = partial[i];
        partial[i] = '\0';
        if (mkdir(partial, 0755) != 0 && errno != EEXIST)
            return false;
        partial[i] = saved;
    }
    struct stat info;
    // mkdir also answers EEXIST for a plain file of that name, so only this check proves that the
    // path is a folder.
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

void Capture(const hostSettings& settings, uint64_t frame, const gsPicture& picture)
{
    // The 32 extra bytes hold "/frame", up to 20 digits, ".png" and the terminator. Frame 42
    // becomes frame000042.png; numbers beyond six digits just get longer.
    char path[hostSettings::c_pathBytes + 32];
    std::snprintf(path, sizeof(path), "%s/frame%06llu.png", settings.captureDir,
                  static_cast<unsigned long long>(frame));
    // With no circuit enabled there is nothing to write, and this counts neither as a captured
    // frame nor as a failure.
    if (picture.width == 0)
        return;
    if (MakeFolders(settings.captureDir) &&
        host::WritePng(path, picture.width, picture.height, picture.pixels))
    {
        ++s_captured;
        return;
    }
    if (!s_captureFailureReported)
    {
        s_captureFailureReported = true;
        gsReport("GS: cannot write the frame capture %s", path);
    }
}

} // namespace

bool gsReadDisplay(const gsLocalMemory& memory, const gsPrivileged& privileged, gsPicture& picture)
{
    sceGsPmode pmode = gsRegisterImage<sceGsPmode>(privileged.Register(gsPrivileged::c_PMODE));
    sceGsSmode2 smode2 = gsRegisterImage<sceGsSmode2>(privileged.Register(gsPrivileged::c_SMODE2));
    sceGsBgcolor bg = gsRegisterImage<sceGsBgcolor>(privileged.Register(gsPrivileged::c_BGCOLOR));
    const Circuit circuits[2] = {
        ReadCircuit(privileged, pmode.EN1 != 0, gsPrivileged::c_DISPFB1, gsPrivileged::c_DISPLAY1),
        ReadCircuit(privileged, pmode.EN2 != 0, gsPrivileged::c_DISPFB2, gsPrivileged::c_DISPLAY2),
    };
    // Cleared before the early return, since Capture recognises an empty picture by its width of
    // 0.
    picture.width = 0;
    picture.height = 0;
    if (!circuits[0].enabled && !circuits[1].enabled)
        return false;

    // The start values lose against any enabled circuit; 16 is the largest magnification MAGH can
    // give.
    int left = INT32_MAX, right = 0, top = INT32_MAX, bottom = 0, unit = 16;
    for (const Circuit& c : circuits)
    {
        if (!c.enabled)
            continue;
        left = std::min(left, c.left);
        right = std::max(right, c.right);
        top = std::min(top, c.top);
        bottom = std::max(bottom, c.bottom);
        unit = std::min(unit, c.magh);
    }
    // Rounded up, so a last column that is only partly covered still counts: 2562 clocks at unit 4
    // give 641 columns.
    int width = (right - left + unit - 1) / unit;
    int height = bottom - top;
    if (width > gsPicture::c_maxWidth || height > gsPicture::c_maxHeight)
    {
        gsReport("GS: displayed picture %dx%d cut to %dx%d", width, height,
                 std::min(width, gsPicture::c_maxWidth), std::min(height, gsPicture::c_maxHeight));
        width = std::min(width, gsPicture::c_maxWidth);
        height = std::min(height, gsPicture::c_maxHeight);
    }
    const bool frameMode = smode2.INT != 0 && smode2.FFMD != 0; // each field reads every row
    for (const Circuit& c : circuits)
    {
        if (!c.enabled)
            continue;
        if (c.psm != gs::PSMCT32 && c.psm != gs::PSMCT24 && c.psm != gs::PSMCT16 && c.psm != gs::PSMCT16S)
        {
            gsReport("GS: display circuit in pixel mode 0x%02X", c.psm);
            // Skips only the wait for drawing. The circuit still takes part below, where
            // DisplayRow gives zeros for it.
            continue;
        }
        // Only drawing queued into the shown rectangle comes first.
        const uint32_t columns = static_cast<uint32_t>((c.right - 1 - c.left) / c.magh + 1);
        // Counts buffer rows, not display lines: 448 lines in frame mode with MAGV 0 give 447 / 2
        // / 1 + 1 = 224. It must match the row stepping in the loop below, or the wait would miss
        // rows that are read.
        const uint32_t rows =
            static_cast<uint32_t>((c.bottom - 1 - c.top) / (frameMode ? 2 : 1) / c.magv + 1);
        uint32_t begin = 0, end = 0;
        gsLocalMemory::WrappedRectangleBlocks(c.psm, c.bp, c.bw, static_cast<uint32_t>(c.dbx),
                                              static_cast<uint32_t>(c.dby), columns, rows, begin, end);
        memory.FinishDrawingOver(begin, end);
    }
    picture.width = width;
    picture.height = height;

    const uint32_t background =
        static_cast<uint32_t>(bg.R) | static_cast<uint32_t>(bg.G) << 8 | static_cast<uint32_t>(bg.B) << 16;
    // With SLBG set the second circuit is not drawn at all, though its area still counts towards
    // the size of the picture.
    const bool secondBelow = pmode.SLBG == 0 && circuits[1].enabled;
    // Each circuit's source row, read whole before its pixels are picked (a column for every
    // magnification step of the video clock).
    static uint32_t s_rows[2][4096];
    // The columns of the picture each circuit shows, [begin, end), and the source column of each.
    static uint32_t s_sources[2][gsPicture::c_maxWidth];
    int begin[2] = {}, end[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        const Circuit& c = circuits[i];
        if (!c.enabled)
            continue;
        // Rounding up picks the first column whose clock is not left of the circuit, so the source
        // index below cannot be negative. A circuit 2 clocks in from left at unit 4 begins at
        // column 1.
        begin[i] = (c.left - left + unit - 1) / unit;
        end[i] = std::min(width, (c.right - left + unit - 1) / unit);
        // Each column takes the source pixel under its first clock. At unit 4 a circuit with magh
        // 8 and the same left edge shows its pixel 1 in columns 2 and 3 (8 / 8 and 12 / 8).
        for (int x = begin[i]; x < end[i]; ++x)
            s_sources[i][x] = static_cast<uint32_t>((left + x * unit - c.left) / c.magh);
    }
    for (int y = 0; y < height; ++y)
    {
        int line = top + y;
        bool rowShown[2] = {};
        for (int i = 0; i < 2; ++i)
        {
            const Circuit& c = circuits[i];
            rowShown[i] = c.enabled && line >= c.top && line < c.bottom;
            if (!rowShown[i])
                continue;
            int step = (line - c.top) / (frameMode ? 2 : 1);
            const uint32_t row = static_cast<uint32_t>(c.dby + step / c.magv) & 2047;
            const uint32_t columns = static_cast<uint32_t>((c.right - 1 - c.left) / c.magh + 1);
            DisplayRow(memory, c, static_cast<uint32_t>(c.dbx), row, columns, s_rows[i]);
        }
        // The lower layer first (the second circuit where it shows below the first, else the
        // background), then the first circuit mixed over it where it shows; every pixel opaque (Mix
        // reads the lower layer's colour only).
        uint32_t* out = picture.pixels + static_cast<size_t>(y) * width;
        std::fill(out, out + width, background | 0xFF000000u);
        if (secondBelow && rowShown[1])
            for (int x = begin[1]; x < end[1]; ++x)
                out[x] = s_rows[1][s_sources[1][x]] | 0xFF000000u;
        if (rowShown[0])
            for (int x = begin[0]; x < end[0]; ++x)
            {
                const uint32_t upper = s_rows[0][s_sources[0][x]];
                // Pixel alpha is doubled to the 0 to 255 scale of Mix: 0x40 gives 128, and 0x80 or
                // more is capped at 255. out[x] must already hold the lower layer here.
                const uint32_t alpha =
                    pmode.MMOD != 0 ? static_cast<uint32_t>(pmode.ALP) : std::min<uint32_t>((upper >> 24) * 2, 255);
                out[x] = Mix(upper, out[x], alpha);
            }
    }
    return true;
}

bool gsReadDisplayedPicture(gsPicture& picture)
{
    gsHardware& hw = *gsHardware::GetInstance();
    // Memory() waits for the GIF's feeding thread, so the picture includes the packets sent so
    // far.
    return gsReadDisplay(hw.Memory(), hw.Privileged(), picture);
}

void gsSetFrameObserver(gsFrameObserver observer, void* user)
{
    s_observer = observer;
    s_observerUser = user;
}

void gsDisplayFrame(uint64_t frame)
{
    const hostSettings& settings = hostSettings::Current();
    // captureEvery is tested before the modulus, which would otherwise divide by zero.
    bool capture = settings.hasCapture && settings.captureEvery != 0 && frame % settings.captureEvery == 0;
    if (!capture && s_observer == nullptr)
        return;
    gsPicture* picture = Picture();
    if (picture == nullptr)
        return;
    // The result is not needed: Capture skips an empty picture, while the observer is still called
    // and sees width 0. The next frame overwrites the same picture, so an observer has to copy
    // what it wants to keep.
    gsReadDisplayedPicture(*picture);
    if (capture)
        Capture(settings, frame, *picture);
    if (s_observer != nullptr)
        s_observer(*picture, frame, s_observerUser);
}

uint64_t gsCapturedFrames()
{
    return s_captured;
}

void gsResetCapture()
{
    s_captured = 0;
    s_captureFailureReported = false;
}
