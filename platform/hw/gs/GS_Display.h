#pragma once
// Display read-out of the graphics synthesiser: the picture the two read circuits show, as a person
// would see it on the screen, from PMODE, SMODE2, DISPFB1/2, DISPLAY1/2 and BGCOLOR.
//
// The picture covers the display areas of the enabled circuits (DISPLAY DX, DY, DW, DH). A column is
// the smaller horizontal magnification of the enabled circuits (MAGH + 1 video clocks); a row is one
// display line, so an interlaced picture has both fields' lines: in field mode (SMODE2 FFMD 0) line
// n shows buffer row DBY + n, in frame mode row DBY + n / 2; MAGV stretches rows further.
// Circuit 1 is blended over the lower layer, which is circuit 2 where it shows (and PMODE SLBG is
// 0), else BGCOLOR: alpha is PMODE ALP with MMOD 1, else circuit 1's pixel alpha (0x80 = 1.0), and
// result = (circuit 1 x alpha + lower x (255 - alpha)) / 255. 16-bit pixels widen by shifting left 3.
// The picture is opaque (alpha 255).
//
// Every displayed frame (gsCountDisplayedFrame) passes through gsDisplayFrame: ORV_CAPTURE writes
// every N-th as DIR/frameNNNNNN.png and an observer may look at each.

#include <cstdint>

class gsLocalMemory;
class gsPrivileged;

struct gsPicture
{
    static constexpr int c_maxWidth = 1024;
    static constexpr int c_maxHeight = 1024;

    int width = 0;
    int height = 0;
    uint32_t pixels[c_maxWidth * c_maxHeight]; // RGBA, red in the low byte, rows top first, packed

    uint32_t At(int x, int y) const { return pixels[y * width + x]; }
};

// Reads the displayed picture. Returns false (an empty picture) when no circuit is enabled; a picture
// larger than gsPicture holds is cut at its right and bottom (reported).
bool gsReadDisplay(const gsLocalMemory& memory, const gsPrivileged& privileged, gsPicture& picture);

// The picture the console's display shows now.
bool gsReadDisplayedPicture(gsPicture& picture);

// Called with the picture of every displayed frame and its number (counted from 1); null stops it.
using gsFrameObserver = void (*)(const gsPicture& picture, uint64_t frame, void* user);
void gsSetFrameObserver(gsFrameObserver observer, void* user);

// The display side of one displayed frame: writes the ORV_CAPTURE image when the frame number is a
// multiple of its EVERY (the folder is made when missing; a failed write is reported, and the run goes
// on) and calls the observer. Nothing is read out when neither wants the frame.
void gsDisplayFrame(uint64_t frame);

// Frame images written by the capture since the program started (or the last gsResetCapture).
uint64_t gsCapturedFrames();
// Forgets the count of captured frames and a capture failure already reported: a failure after
// this is reported again.
void gsResetCapture();
