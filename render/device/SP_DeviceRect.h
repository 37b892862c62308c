#pragma once
// Screen rectangles of the render library: the device rectangle, the viewport's screen rectangle and
// the full texture rectangle.

struct spDeviceRect
{
    float x0 = 0.0f; // left
    float y0 = 0.0f; // top
    float x1 = 0.0f; // right
    float y1 = 0.0f; // bottom

    spDeviceRect() = default;
    constexpr spDeviceRect(float left, float top, float right, float bottom)
        : x0(left), y0(top), x1(right), y1(bottom)
    {
    }

    // Keeps the overlap: the larger left and top, the smaller right and bottom. The result may be
    // inverted (x0 above x1) when the two do not overlap; callers test for that.
    void Intersect(const spDeviceRect& other)
    {
        if (other.x0 > x0)
            x0 = other.x0;
        if (other.y0 > y0)
            y0 = other.y0;
        if (other.x1 < x1)
            x1 = other.x1;
        if (other.y1 < y1)
            y1 = other.y1;
    }
    // Moves both corners.
    void Translate(float dx, float dy)
    {
        x0 += dx;
        x1 += dx;
        y0 += dy;
        y1 += dy;
    }
};

// The texture rectangle (0, 0) to (1, 1).
inline constexpr spDeviceRect spTextureRectAll(0.0f, 0.0f, 1.0f, 1.0f);

// The screen rectangle a view draws into; all 0 after construction.
class spViewport
{
public:
    spViewport() = default;

    spDeviceRect GetScreenRect() const { return m_screenRect; }
    void SetScreenRect(const spDeviceRect& rect) { m_screenRect = rect; }

private:
    spDeviceRect m_screenRect;
};
