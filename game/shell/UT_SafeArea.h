#pragma once
// Two frames over the picture showing how much of it a television may cut off: green at 2.5% of the
// width and 6.7% of the height in from each edge, blue at 6.25% of both. Callers test the
// configuration's m_showSafeArea first.

class utSafeArea
{
public:
    utSafeArea() = delete;

    // Draws both frames with the current render device's 2D lines; nothing without a device.
    static void RenderSafeArea();
};
