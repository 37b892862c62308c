#pragma once
// Text at pixel positions and the host mouse pointer, for the debug tools' own drawing. Started and
// shut down with the in-game debug tools, with the scene display of the game's first view.

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

class spSceneDisplay;
class spxText2D;
class spxText2DStyle;

class utDebugRenderHelper
{
public:
    static constexpr const char* c_fontName = "UT_debug";

    // Loads the font and makes the text object; a second call does nothing.
    static void Startup(spSceneDisplay* sceneDisplay);
    // Deletes the text object, releases the font and forgets the scene display; a call without a
    // start does nothing.
    static void Shutdown();
    static spSceneDisplay* GetSceneDisplay() { return s_sceneDisplay; }
    static bool IsStarted() { return s_text != nullptr; }

    // Formats (1,024 characters at most) and draws at (x, y); with fromTop, y is measured down from
    // the top of the display. Leaves the text's render states, the default material and no texture.
    static void Print(float x, float y, const spColor& colour, bool fromTop, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    // A white arrow with its tip at the position (y up); nothing when either coordinate is negative.
    static void RenderMousePointer(const mlVector2D& position);

private:
    static spSceneDisplay* s_sceneDisplay;
    static spxText2D* s_text;
    static spxText2DStyle* s_style;
};
