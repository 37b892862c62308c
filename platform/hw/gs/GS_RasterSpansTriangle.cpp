// The triangle loop: edges stepped row by row, attributes from their planes at each row's first pixel.

#include "platform/hw/gs/GS_RasterSpans.h"

namespace gsRaster
{
namespace
{

template <int c_texture, bool c_frame16>
uint64_t TriangleRows(const Command& command, const Band& band)
{
    const TriangleSetup& t = command.triangle;
    int64_t y = band.NextOwned(t.rowFirst);
    if (y > t.rowLast)
        return 0;
    const gsPixelState state = command.state;
    EdgeStepper lefts[3], rights[3];
    for (int i = 0; i < t.leftCount; ++i)
    {
        lefts[i] = t.lefts[i];
        lefts[i].Skip(y - t.rowFirst);
    }
    for (int i = 0; i < t.rightCount; ++i)
    {
        rights[i] = t.rights[i];
        rights[i].Skip(y - t.rowFirst);
    }
    Interpolants in = t.in;
    const Plane* planes = t.planes;
    uint64_t pixels = 0;
    for (;;)
    {
        int64_t left = t.columnFirst;
        int64_t right = t.columnEnd;
        for (int i = 0; i < t.leftCount; ++i)
        {
            left = std::max(left, lefts[i].quotient);
            lefts[i].Next();
        }
        for (int i = 0; i < t.rightCount; ++i)
        {
            right = std::min(right, rights[i].quotient);
            rights[i].Next();
        }
        if (left < right && !RowMasked(state.scanMask, y))
        {
            double px = static_cast<double>(left * 16 - t.x0);
            double py = static_cast<double>(y * 16 - t.y0);
            if (state.gouraud)
            {
                in.r = Fixed(planes[0].At(px, py));
                in.g = Fixed(planes[1].At(px, py));
                in.b = Fixed(planes[2].At(px, py));
                in.a = Fixed(planes[3].At(px, py));
                if (state.fog)
                    in.f = Fixed(planes[4].At(px, py));
            }
            in.z = Fixed(planes[5].At(px, py));
            if constexpr (c_texture == c_stq)
            {
                in.s = planes[6].At(px, py);
                in.t = planes[7].At(px, py);
                in.q = planes[8].At(px, py);
            }
            else if constexpr (c_texture == c_uv)
            {
                in.u = Fixed(planes[6].At(px, py));
                in.v = Fixed(planes[7].At(px, py));
            }
            Span<c_texture, c_frame16>(command, state, in, left, right, static_cast<uint32_t>(y));
            pixels += static_cast<uint64_t>(right - left);
        }
        if (++y > t.rowLast)
            break;
        if (!band.Owns(y))
        {
            int64_t next = band.NextOwned(y);
            if (next > t.rowLast)
                break;
            for (int i = 0; i < t.leftCount; ++i)
                lefts[i].Skip(next - y);
            for (int i = 0; i < t.rightCount; ++i)
                rights[i].Skip(next - y);
            y = next;
        }
    }
    return pixels;
}

template <int c_texture>
DrawLoop ForFrame(bool frame16)
{
    return frame16 ? &TriangleRows<c_texture, true> : &TriangleRows<c_texture, false>;
}

} // namespace

DrawLoop TriangleLoop(int texture, bool frame16)
{
    switch (texture)
    {
    case c_stq:
        return ForFrame<c_stq>(frame16);
    case c_uv:
        return ForFrame<c_uv>(frame16);
    default:
        return ForFrame<c_noTexture>(frame16);
    }
}

} // namespace gsRaster
