/*
 * Draws a sprite a row at a time: each row that the band owns and the scan mask lets through goes
 * to Span, and the pixels are counted. Both entry points share one body and differ in their
 * constants, built for the call or, in the wide build, kept and given the sprite's steps first.
 */
#pragma once
// The sprite loop through the span loops. Each loop is built in a file of its own
// (GS_RasterSpansSprite*.cpp): together they take long to compile. Only those files include this.

#include "platform/hw/gs/GS_RasterSpansWide.h"

namespace gsRaster
{

template <int c_texture, bool c_frame16, bool c_wide>
GS_PIXEL_INLINE uint64_t SpriteRowsBody(const Command& command, const Band& band, const gsPixelState& state,
                                        const StagedConstants<c_frame16>& constants,
                                        const WideConstants<c_frame16>* wideConstants)
{
    const SpriteSetup& sprite = command.sprite;
    Interpolants in = sprite.in;
    const int64_t uStart = in.u;
    const bool wider = c_wide && WiderSpans();
    uint64_t pixels = 0;
    for (int64_t y = band.NextOwned(sprite.top); y < sprite.bottom;)
    {
        if (!RowMasked(state.scanMask, y))
        {
            // Each row starts from the same u, whatever the span before left in it.
            in.u = uStart;
            // Worked out from y instead of added up, so skipped rows cannot shift v. With y0 =
            // 152, row 10 lies 160 - 152 = 8 subpixels past v0.
            in.v = Fixed(sprite.v0 + static_cast<double>(y * 16 - sprite.y0) * sprite.dvPerSubpixel);
            Span<c_texture, c_frame16, c_wide>(command, state, constants, wideConstants, in, sprite.left,
                                               sprite.right, static_cast<uint32_t>(y), wider);
            pixels += static_cast<uint64_t>(sprite.right - sprite.left);
        }
        y = band.NextOwned(y + 1);
    }
    return pixels;
}

template <int c_texture, bool c_frame16>
uint64_t SpriteRows(const Command& command, const Band& band)
{
    const gsPixelState state = *command.state;
    return SpriteRowsBody<c_texture, c_frame16, false>(command, band, state,
                                                       StagedConstants<c_frame16>(state), nullptr);
}

template <int c_texture, bool c_frame16>
GS_WIDE_TARGET uint64_t SpriteRowsWide(const Command& command, const Band& band)
{
#if GS_SPANS_WIDE
    KeptConstants<c_frame16>& kept = KeptConstants<c_frame16>::For(*command.state);
    // This changes the kept object itself, so it must run for every sprite before the body reads
    // the steps.
    kept.wide.SetSteps(command.sprite.in);
    return SpriteRowsBody<c_texture, c_frame16, true>(command, band, kept.state, kept.staged, &kept.wide);
#else
    const gsPixelState state = *command.state;
    return SpriteRowsBody<c_texture, c_frame16, true>(command, band, state, StagedConstants<c_frame16>(state),
                                                      nullptr);
#endif
}

} // namespace gsRaster
