#pragma once
// Immediate wireframe drawing for debug views. The render device sits above every library that draws
// debug lines, so its immediate mode plugs itself in here as a line sink while it has a device;
// without one every call draws nothing. Boxes, circles, spheres and cylinders are broken into lines
// here, so a sink only draws lines.

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

// What the render device provides: one coloured 3D line.
class spWireframeDevice
{
public:
    virtual ~spWireframeDevice() = default;
    virtual void DrawLine(const mlVector3D& from, const mlVector3D& to, const spColor& colour) = 0;
};

class spWireframe
{
public:
    // The default sphere: latitude circles, meridian circles and the lines of each circle.
    static constexpr int c_sphereLatitudes = 12;
    static constexpr int c_sphereMeridians = 8;
    static constexpr int c_sphereSegments = 30;
    static constexpr int c_sphereLines = (c_sphereLatitudes + c_sphereMeridians) * c_sphereSegments;

    // The sink of everything drawn from here on (null: nothing is drawn); returns the previous one.
    static spWireframeDevice* SetDevice(spWireframeDevice* device);
    static spWireframeDevice* GetDevice() { return s_device; }

    // The colour of what follows (opaque white at start).
    static void SetColor(const spColor& colour) { s_colour = colour; }
    static const spColor& GetColor() { return s_colour; }

    // Sets the pen's position without drawing.
    static void MoveTo(const mlVector3D& point) { s_pen = point; }
    static const mlVector3D& GetPen() { return s_pen; }
    // A line from the pen's position to the point, which becomes the pen's position.
    static void LineTo(const mlVector3D& point);
    static void RenderLine(const mlVector3D& from, const mlVector3D& to);
    // The twelve edges of the axis-aligned box centre ± halfExtents.
    static void RenderBox(const mlVector3D& centre, const mlVector3D& halfExtents);
    // A pen path of segments lines around the centre in the plane of the two axes, closed on its
    // first point; the pen stays on the last point.
    static void RenderCircle(const mlVector3D& centre, const mlVector3D& axisA, const mlVector3D& axisB,
                             float radius, int segments);
    // Latitude circles about the Z axis, then meridian circles through it.
    static void RenderSphere(const mlVector3D& centre, float radius);
    static void RenderSphere(const mlVector3D& centre, float radius, int latitudeCount, int meridianCount,
                             int segments);
    // Spokes of a cylinder of that axis (its full length) around the centre: per segment a top spoke,
    // a side line and a bottom spoke; no rims.
    static void RenderCylinder(const mlVector3D& centre, const mlVector3D& axis, float radius, int segments);

private:
    static spWireframeDevice* s_device;
    static spColor s_colour;
    static mlVector3D s_pen;
};
