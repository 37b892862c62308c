#pragma once
// A one-dimensional uniform Catmull-Rom curve over a table of knots the curve does not own: the
// weapon and sparkle effects shape their sizes, distances and alphas with it. The curve runs from the
// second knot (t = 0) to the next-to-last knot (t = 1).

#include <cstdint>

struct utCatmullRomSpline1D
{
    int32_t m_count = -1;
    const float* m_knots = nullptr;

    // The value at t clamped to 0 to 1; 0 with fewer than four knots.
    float operator()(float t) const
    {
        const int32_t segments = m_count - 3;
        if (segments < 1 || m_knots == nullptr)
            return 0.0f;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        const float x = static_cast<float>(segments) * t;
        int32_t i = static_cast<int32_t>(x);
        if (i > segments - 1)
            i = segments - 1;
        const float f = x - static_cast<float>(i);
        const float p0 = m_knots[i];
        const float p1 = m_knots[i + 1];
        const float p2 = m_knots[i + 2];
        const float p3 = m_knots[i + 3];
        return p1 + f * (-0.5f * p0 + 0.5f * p2 +
                         f * ((p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3) +
                              f * (-0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3)));
    }
};

// The knots -1, 0, 1, 2: the curve whose value is its argument.
inline constexpr float c_catmullRomLinearArray[4] = {-1.0f, 0.0f, 1.0f, 2.0f};
inline constexpr utCatmullRomSpline1D c_catmullRomLinear{4, c_catmullRomLinearArray};
