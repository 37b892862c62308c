#pragma once
// Immediate wireframe drawing for debug views. The render device sits above every library that draws
// debug lines, so it plugs itself in here as a line sink while it runs; without one every call
// draws nothing. Circles and spheres are broken into lines here, so a device only draws lines.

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
    static constexpr int c_sphereSides = 16;

    // The sink of everything drawn from here on (null: nothing is drawn); returns the previous one.
    static spWireframeDevice* SetDevice(spWireframeDevice* device);
    static spWireframeDevice* GetDevice() { return s_device; }

    // The colour of what follows (white at start).
    static void SetColor(const spColor& colour) { s_colour = colour; }
    static const spColor& GetColor() { return s_colour; }

    // Sets the pen's position without drawing.
    static void MoveTo(const mlVector3D& point) { s_pen = point; }
    // A line from the pen's position to the point, which becomes the pen's position.
    static void LineTo(const mlVector3D& point);
    static void RenderLine(const mlVector3D& from, const mlVector3D& to);
    // A closed polygon of sides edges (at least 3) around the centre in the plane of the two axes.
    static void RenderCircle(const mlVector3D& centre, const mlVector3D& axisA, const mlVector3D& axisB,
                             float radius, int sides);
    // Three circles of c_sphereSides edges, one in each axis plane.
    static void RenderSphere(const mlVector3D& centre, float radius);

private:
    static spWireframeDevice* s_device;
    static spColor s_colour;
    static mlVector3D s_pen;
};
