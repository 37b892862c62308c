#include "support/SP_Wireframe.h"

#include <cmath>

spWireframeDevice* spWireframe::s_device = nullptr;
spColor spWireframe::s_colour = spColorWhite;
mlVector3D spWireframe::s_pen = mlVector3DZero;

spWireframeDevice* spWireframe::SetDevice(spWireframeDevice* device)
{
    spWireframeDevice* previous = s_device;
    s_device = device;
    return previous;
}

void spWireframe::LineTo(const mlVector3D& point)
{
    RenderLine(s_pen, point);
    s_pen = point;
}

void spWireframe::RenderLine(const mlVector3D& from, const mlVector3D& to)
{
    if (s_device != nullptr)
        s_device->DrawLine(from, to, s_colour);
}

void spWireframe::RenderCircle(const mlVector3D& centre, const mlVector3D& axisA, const mlVector3D& axisB,
                               float radius, int sides)
{
    if (s_device == nullptr)
        return;
    if (sides < 3)
        sides = 3;
    const float step = c_mlTwoPi / static_cast<float>(sides);
    mlVector3D previous = centre + axisA * radius;
    for (int i = 1; i <= sides; ++i)
    {
        // The last corner is the first again, so rounding cannot leave the polygon open.
        const float angle = i == sides ? 0.0f : step * static_cast<float>(i);
        const mlVector3D corner =
            centre + axisA * (radius * std::cos(angle)) + axisB * (radius * std::sin(angle));
        s_device->DrawLine(previous, corner, s_colour);
        previous = corner;
    }
}

void spWireframe::RenderSphere(const mlVector3D& centre, float radius)
{
    RenderCircle(centre, mlVectorX, mlVectorY, radius, c_sphereSides);
    RenderCircle(centre, mlVectorY, mlVectorZ, radius, c_sphereSides);
    RenderCircle(centre, mlVectorZ, mlVectorX, radius, c_sphereSides);
}
