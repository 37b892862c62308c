#pragma once
// Packed 32-bit colours: alpha in bits 24 to 31, red 16 to 23, green 8 to 15, blue 0 to 7, and
// their conversions to and from spColor.

#include "support/SP_Color.h"

#include <cstdint>

inline constexpr uint32_t spColorPackedWhite = 0xFFFFFFFFu;

inline constexpr unsigned char spColorPackedGetAlpha(uint32_t packed)
{
    return static_cast<unsigned char>(packed >> 24);
}
inline constexpr unsigned char spColorPackedGetRed(uint32_t packed)
{
    return static_cast<unsigned char>(packed >> 16);
}
inline constexpr unsigned char spColorPackedGetGreen(uint32_t packed)
{
    return static_cast<unsigned char>(packed >> 8);
}
inline constexpr unsigned char spColorPackedGetBlue(uint32_t packed)
{
    return static_cast<unsigned char>(packed);
}

inline constexpr uint32_t spColorPackedRGBA(unsigned char red, unsigned char green, unsigned char blue,
                                            unsigned char alpha)
{
    return static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
           static_cast<uint32_t>(green) << 8 | blue;
}

// Each byte times 1/255.
spColor spColorFromPacked(uint32_t packed);
inline spColor spConvertPackedToColor(uint32_t packed)
{
    return spColorFromPacked(packed);
}

// Each component times 255, truncated toward zero, low eight bits kept: nothing is clamped, so 1.5
// gives 126 and -0.5 gives 129.
uint32_t spColorToPacked(const spColor& colour);
inline uint32_t spConvertColorToPacked(const spColor& colour)
{
    return spColorToPacked(colour);
}

// Clamps red, green, blue and alpha to 0.0 to 1.0.
void spColorClampToValidRange(spColor& colour);
