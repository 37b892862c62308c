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
