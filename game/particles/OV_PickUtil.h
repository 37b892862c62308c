#pragma once
// Where a world point appears on the screen, through the camera and viewport of a scene display.

class mlVector2D;
class mlVector3D;
class spSceneDisplay;

class ovPickUtil
{
public:
    // The screen position (pixels, y down) of the world point in the display's viewport. False, the
    // screen point untouched, when the point lies behind the camera or nearer than the near distance,
    // when the display has no camera or no viewport with an area, or for a projection other than
    // perspective and parallel.
    static bool WorldToScreenCoord(const spSceneDisplay& display, const mlVector3D& world, mlVector2D& screen);
};
