/*
 * Breaks shapes into straight lines and passes them to the current device. Every shape ends in
 * RenderLine, the one place that calls the device, so the null check there covers them all.
 * Device, colour and pen are static and shared by all callers. Circles and spheres draw with the
 * pen and so move it; boxes and cylinders leave it alone.
 */
#include "support/SP_Wireframe.h"

#include "support/ML_Scalar.h"

spWireframeDevice* spWireframe::s_device = nullptr;
spColor spWireframe::s_colour = spColorWhite;
mlVector3D spWireframe::s_pen = mlVector3DZero;

namespace
{

// Sine and cosine of the angle, normalised to one turn first.
void SinCos(float angle, float& sine, float& cosine)
{
    // Callers pass angles from -π up to 2π.
    mlSinCosFast(mlAngleNormalise(angle), sine, cosine);
}

} // namespace

spWireframeDevice* spWireframe::SetDevice(spWireframeDevice* device)
{
    // The device is neither owned nor deleted here, so it must stay alive while it is set. A
    // caller can pass the returned pointer back later to restore the earlier sink.
    spWireframeDevice* previous = s_device;
    s_device = device;
    return previous;
}

void spWireframe::LineTo(const mlVector3D& point)
{
    // The line has to be drawn before the pen moves. The pen moves even when no device is set.
    RenderLine(s_pen, point);
    s_pen = point;
}

void spWireframe::RenderLine(const mlVector3D& from, const mlVector3D& to)
{
    if (s_device != nullptr)
        s_device->DrawLine(from, to, s_colour);
}

void spWireframe::RenderBox(const mlVector3D& centre, const mlVector3D& halfExtents)
{
    mlVector3D corner[8];
    // Bits 0, 1 and 2 of the index choose the + side in x, y and z: corner 5 is (+, -, +). Each
    // axis then joins the four corners with its bit clear to their partners, such as 1 to 3 along
    // y, giving 4 × 3 = 12 edges, each drawn once.
    for (int i = 0; i < 8; ++i)
        corner[i] = mlVector3D(centre.x + ((i & 1) != 0 ? halfExtents.x : -halfExtents.x),
                               centre.y + ((i & 2) != 0 ? halfExtents.y : -halfExtents.y),
                               centre.z + ((i & 4) != 0 ? halfExtents.z : -halfExtents.z));
    // Corners joined along each axis: their indices differ in the axis's bit.
    for (int bit = 1; bit < 8; bit <<= 1)
        for (int i = 0; i < 8; ++i)
            if ((i & bit) == 0)
                RenderLine(corner[i], corner[i | bit]);
}

void spWireframe::RenderCircle(const mlVector3D& centre, const mlVector3D& axisA, const mlVector3D& axisB,
                               float radius, int segments)
{
    // Also keeps the division by segments below away from zero; the pen stays put.
    if (segments < 1)
        return;
    // Runs to segments inclusive: 4 segments visit 5 points, the last at a full turn to close the
    // loop.
    for (int j = 0; j <= segments; ++j)
    {
        float sine = 0.0f;
        float cosine = 0.0f;
        SinCos(c_mlTwoPi * static_cast<float>(j) / static_cast<float>(segments), sine, cosine);
        // The axes are used as given, so they must be perpendicular and of unit length for a true
        // circle of this radius.
        const mlVector3D point = centre + axisA * (radius * cosine) + axisB * (radius * sine);
        if (j == 0)
            MoveTo(point);
        else
            LineTo(point);
    }
}

void spWireframe::RenderSphere(const mlVector3D& centre, float radius)
{
    RenderSphere(centre, radius, c_sphereLatitudes, c_sphereMeridians, c_sphereSegments);
}

void spWireframe::RenderSphere(const mlVector3D& centre, float radius, int latitudeCount, int meridianCount,
                               int segments)
{
    for (int i = 0; i < latitudeCount; ++i)
    {
        float sine = 0.0f;
        float cosine = 0.0f;
        // Starts at the south pole, where the circle shrinks to about a point, and stops one step
        // short of the north pole. With 12 circles the step is 15 degrees and i = 6 is the
        // equator.
        SinCos(c_mlPi * static_cast<float>(i) / static_cast<float>(latitudeCount) - c_mlHalfPi, sine, cosine);
        RenderCircle(centre + mlVectorZ * (radius * sine), mlVectorX, mlVectorY, radius * cosine, segments);
    }
    for (int k = 0; k < meridianCount; ++k)
    {
        float sine = 0.0f;
        float cosine = 0.0f;
        // Half a turn is enough, because each full circle also covers the opposite side.
        SinCos(c_mlPi * static_cast<float>(k) / static_cast<float>(meridianCount) - c_mlPi, sine, cosine);
        RenderCircle(centre, mlVectorX * cosine + mlVectorY * sine, mlVectorZ, radius, segments);
    }
}

void spWireframe::RenderCylinder(const mlVector3D& centre, const mlVector3D& axis, float radius, int segments)
{
    // This product is (0, axis.z, -axis.y), which is zero when the axis lies along X; Y then
    // serves instead.
    mlVector3D u = mlVectorCross(axis, mlVectorX);
    if (u.x == 0.0f && u.y == 0.0f && u.z == 0.0f)
        u = mlVectorCross(axis, mlVectorY);
    u.Normalise();
    mlVector3D v = mlVectorCross(u, axis);
    v.Normalise();
    u = u * radius;
    v = v * radius;
    // The axis length is the height: (0, 0, 4) puts the ends 2 above and 2 below the centre.
    const mlVector3D top = centre + axis * 0.5f;
    const mlVector3D bottom = centre - axis * 0.5f;
    for (int i = 0; i < segments; ++i)
    {
        float sine = 0.0f;
        float cosine = 0.0f;
        SinCos(c_mlTwoPi * static_cast<float>(i) / static_cast<float>(segments), sine, cosine);
        const mlVector3D spoke = u * sine + v * cosine;
        RenderLine(top, top + spoke);
        RenderLine(top + spoke, bottom + spoke);
        RenderLine(bottom + spoke, bottom);
    }
}
