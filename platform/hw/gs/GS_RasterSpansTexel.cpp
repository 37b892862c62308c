// Texel fetches by format and filter, for a run of pixels or for one.

#include "platform/hw/gs/GS_RasterCommand.h"

namespace gsRaster
{
namespace
{

template <gsTexelFormat c_format, bool c_bilinear>
void Texels(const gsTextureState& texture, const int32_t* us, const int32_t* vs, uint32_t live,
            uint32_t* texels)
{
    for (uint32_t m = live; m != 0; m &= m - 1)
    {
        const int k = __builtin_ctz(m);
        texels[k] = texture.template Sample<c_format, c_bilinear>(us[k], vs[k]);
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
