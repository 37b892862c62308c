// The line and point loops.

#include "platform/hw/gs/GS_RasterSpans.h"

namespace gsRaster
{
namespace
{

template <int c_texture>
uint64_t LinePixels(const Command& command, const Band& band)
{
    const gsPixelState state = *command.state;
    const LineSetup& line = command.line;
    Interpolants in = line.in;
    uint64_t pixels = 0;
    // The minor coordinate at major pixel m is (n0 L + (16m - m0)(n1 - n0)) / L subpixels, rounded to the
    // nearest pixel, halves down: ceil((n - 8) / 16).
    const int64_t absLength = line.length * line.direction;
    // The end is exclusive and compared by inequality, so steps of direction from first must land
    // on it exactly; first equal to end draws nothing.
    for (int64_t m = line.first; m != line.end; m += line.direction)
    {
        // Multiplying by direction matches the divisor's absLength and leaves the quotient
        // unchanged. With m0 = n0 = 0, n1 = 32 and length 64, m = 1 gives 512 - 512 = 0, so n is
        // 0: the half rounds down.
        int64_t numerator =
            (line.n0 * line.length + (16 * m - line.m0) * (line.n1 - line.n0)) * line.direction -
            8 * absLength;
        int64_t n = CeilDiv(numerator, 16 * absLength);
        int64_t x = line.xMajor ? m : n;
        int64_t y = line.xMajor ? n : m;
        // Tested on signed 64-bit values, before the casts below could wrap a negative coordinate.
        if (x >= state.scissorX0 && x <= state.scissorX1 && y >= state.scissorY0 && y <= state.scissorY1 &&
            !RowMasked(state.scanMask, y) && band.Owns(y))
        {
            Shade<c_texture>(state, command.texelAt, in, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            ++pixels;
        }
        // Skipped pixels step too, which keeps the interpolants matched to m.
        Step<c_texture>(in);
    }
    return pixels;
}

template <int c_texture>
uint64_t PointPixel(const Command& command, const Band& band)
{
    const PointSetup& point = command.point;
    if (!band.Owns(point.y))
        return 0;
    const gsPixelState state = *command.state;
    Shade<c_texture>(state, command.texelAt, point.in, point.x, point.y);
    return 1;
}

} // namespace

// Any value but c_stq and c_uv gets the untextured loop.
DrawLoop LineLoop(int texture)
{
    return texture == c_stq ? &LinePixels<c_stq>
                            : (texture == c_uv ? &LinePixels<c_uv> : &LinePixels<c_noTexture>);
}

DrawLoop PointLoop(int texture)
{
    return texture == c_stq ? &PointPixel<c_stq>
                            : (texture == c_uv ? &PointPixel<c_uv> : &PointPixel<c_noTexture>);
}

} // namespace gsRaster
