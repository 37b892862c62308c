#pragma once
// A colour of four floats, held alpha first; 0.0 to 1.0 is the valid range. The four-float
// constructor takes red, green, blue and then alpha, not the held order.

class spColor
{
public:
    float a, r, g, b;

    spColor() = default;
    constexpr spColor(float red, float green, float blue, float alpha) : a(alpha), r(red), g(green), b(blue)
    {
    }
};

inline constexpr spColor spColorWhite(1.0f, 1.0f, 1.0f, 1.0f);
inline constexpr spColor spColorGrey(0.5f, 0.5f, 0.5f, 1.0f);
inline constexpr spColor spColorGreen(0.0f, 1.0f, 0.0f, 1.0f);
inline constexpr spColor spColorRed(1.0f, 0.0f, 0.0f, 1.0f);
inline constexpr spColor spColorYellow(1.0f, 1.0f, 0.0f, 1.0f);
inline constexpr spColor spColorBlack(0.0f, 0.0f, 0.0f, 1.0f);
