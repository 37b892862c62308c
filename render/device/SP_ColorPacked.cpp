#include "render/device/SP_ColorPacked.h"

#include <cmath>

namespace
{

constexpr float c_byteToUnit = 0.003921569f;

unsigned char ToByte(float component)
{
    // Truncation toward zero; a value beyond the int range keeps whatever low bits the conversion of
    // the clamped value gives, never undefined behaviour.
    float scaled = component * 255.0f;
    if (!(scaled > -2147483648.0f && scaled < 2147483647.0f))
        return 0;
    return static_cast<unsigned char>(static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu);
}

float Clamp(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

} // namespace

spColor spColorFromPacked(uint32_t packed)
{
    return spColor(spColorPackedGetRed(packed) * c_byteToUnit, spColorPackedGetGreen(packed) * c_byteToUnit,
                   spColorPackedGetBlue(packed) * c_byteToUnit, spColorPackedGetAlpha(packed) * c_byteToUnit);
}

uint32_t spColorToPacked(const spColor& colour)
{
    return spColorPackedRGBA(ToByte(colour.r), ToByte(colour.g), ToByte(colour.b), ToByte(colour.a));
}

void spColorClampToValidRange(spColor& colour)
{
    colour.r = Clamp(colour.r);
    colour.g = Clamp(colour.g);
    colour.b = Clamp(colour.b);
    colour.a = Clamp(colour.a);
}
