#pragma once
// A colour of four floats, held alpha first; 0.0 to 1.0 is the valid range. The four-float
// constructor takes red, green, blue and then alpha, not the held order. The named colours of the
// render library sit beside it; the "RGB" ones have alpha 0.

class spColor
{
public:
    float a, r, g, b;

    spColor() = default;
    constexpr spColor(float red, float green, float blue, float alpha) : a(alpha), r(red), g(green), b(blue)
    {
    }
};

// Channel by channel.
constexpr spColor operator+(const spColor& x, const spColor& y)
{
    return spColor(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a);
}
constexpr spColor operator-(const spColor& x, const spColor& y)
{
    return spColor(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a);
}
constexpr spColor operator*(float s, const spColor& x)
{
    return spColor(s * x.r, s * x.g, s * x.b, s * x.a);
}

// A colour from bytes of 0 to 255.
constexpr spColor spColorFromBytes(int red, int green, int blue, int alpha = 255)
{
    return spColor(static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
                   static_cast<float>(blue) / 255.0f, static_cast<float>(alpha) / 255.0f);
}

inline constexpr spColor spColorBlack(0.0f, 0.0f, 0.0f, 1.0f);
inline constexpr spColor spColorWhite(1.0f, 1.0f, 1.0f, 1.0f);
inline constexpr spColor spColorGrey(0.5f, 0.5f, 0.5f, 1.0f);
inline constexpr spColor spColorRed(1.0f, 0.0f, 0.0f, 1.0f);
inline constexpr spColor spColorGreen(0.0f, 1.0f, 0.0f, 1.0f);
inline constexpr spColor spColorBlue(0.0f, 0.0f, 1.0f, 1.0f);
inline constexpr spColor spColorCyan(0.0f, 1.0f, 1.0f, 1.0f);
inline constexpr spColor spColorMagenta(1.0f, 0.0f, 1.0f, 1.0f);
inline constexpr spColor spColorYellow(1.0f, 1.0f, 0.0f, 1.0f);
inline constexpr spColor spColorMidGrey(0.5f, 0.5f, 0.5f, 1.0f);
inline constexpr spColor spColorTransparent(0.0f, 0.0f, 0.0f, 0.0f);
inline constexpr spColor spColorBlackRGB(0.0f, 0.0f, 0.0f, 0.0f);
inline constexpr spColor spColorWhiteRGB(1.0f, 1.0f, 1.0f, 0.0f);
inline constexpr spColor spColorRedRGB(1.0f, 0.0f, 0.0f, 0.0f);
inline constexpr spColor spColorGreenRGB(0.0f, 1.0f, 0.0f, 0.0f);
inline constexpr spColor spColorBlueRGB(0.0f, 0.0f, 1.0f, 0.0f);
