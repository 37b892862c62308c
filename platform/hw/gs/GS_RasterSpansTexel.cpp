// Texel fetches by format and filter, for a run of pixels or for one.

#include "platform/hw/gs/GS_RasterCommand.h"

namespace gsRaster
{
namespace
{

// The run in two passes, each over every pixel: first the stored values (the address tables and then
// local memory), then their colours (the table) and the filter, so that one pixel's loads need not
// wait for the last pixel's.
template <gsTexelFormat c_format, bool c_bilinear>
void Texels(const gsTextureState& texture, const int32_t* us, const int32_t* vs, uint32_t live,
            uint32_t* texels)
{
    constexpr int c_run = c_stagedRun;
    const gsTextureState& t = texture;
    // Every pixel up to the last live one: a full loop predicts better than the mask's bits, and the
    // coordinates of the others are set.
    const int n = 32 - __builtin_clz(live);
    if constexpr (!c_bilinear)
    {
        uint32_t stored[c_run];
        for (int k = 0; k < n; ++k)
        {
            stored[k] = t.template Stored<c_format>(t.columns[t.wrapU(us[k] >> 4)],
                                                    t.rows[t.wrapV(vs[k] >> 4)] + t.base);
        }
        for (int k = 0; k < n; ++k)
        {
            texels[k] = t.template Decode<c_format>(stored[k]);
        }
    }
    else
    {
        uint32_t stored[4][c_run], fractions[c_run];
        for (int k = 0; k < n; ++k)
        {
            const int32_t u = us[k] - 8;
            const int32_t v = vs[k] - 8;
            const int u0 = u >> 4;
            const int v0 = v >> 4;
            fractions[k] = static_cast<uint32_t>(u & 15) | static_cast<uint32_t>(v & 15) << 8;
            const uint32_t x0 = t.columns[t.wrapU(u0)];
            const uint32_t x1 = t.columns[t.wrapU(u0 + 1)];
            const uint32_t y0 = t.rows[t.wrapV(v0)] + t.base;
            const uint32_t y1 = t.rows[t.wrapV(v0 + 1)] + t.base;
            stored[0][k] = t.template Stored<c_format>(x0, y0);
            stored[1][k] = t.template Stored<c_format>(x1, y0);
            stored[2][k] = t.template Stored<c_format>(x0, y1);
            stored[3][k] = t.template Stored<c_format>(x1, y1);
        }
        for (int k = 0; k < n; ++k)
        {
            texels[k] = gsTextureState::Filter(
                t.template Decode<c_format>(stored[0][k]), t.template Decode<c_format>(stored[1][k]),
                t.template Decode<c_format>(stored[2][k]), t.template Decode<c_format>(stored[3][k]),
                fractions[k] & 15, fractions[k] >> 8);
        }
    }
}

template <gsTexelFormat c_format, bool c_bilinear>
uint32_t TexelOf(const gsTextureState& texture, int32_t u, int32_t v)
{
    return texture.template Sample<c_format, c_bilinear>(u, v);
}

template <gsTexelFormat c_format>
void Choose(Command& command, bool bilinear)
{
    command.texelRun = bilinear ? &Texels<c_format, true> : &Texels<c_format, false>;
    command.texelAt = bilinear ? &TexelOf<c_format, true> : &TexelOf<c_format, false>;
}

} // namespace

void ChooseTexels(Command& command)
{
    const gsTextureState& texture = command.state.texture;
    switch (texture.format)
    {
    case gsTexelFormat::Colour32:
        Choose<gsTexelFormat::Colour32>(command, texture.bilinear);
        break;
    case gsTexelFormat::Colour24:
        Choose<gsTexelFormat::Colour24>(command, texture.bilinear);
        break;
    case gsTexelFormat::Colour16:
        Choose<gsTexelFormat::Colour16>(command, texture.bilinear);
        break;
    case gsTexelFormat::IndexHigh:
        Choose<gsTexelFormat::IndexHigh>(command, texture.bilinear);
        break;
    case gsTexelFormat::Index8:
        Choose<gsTexelFormat::Index8>(command, texture.bilinear);
        break;
    default:
        Choose<gsTexelFormat::Index4>(command, texture.bilinear);
        break;
    }
}

} // namespace gsRaster
