#pragma once
// Permanent debug markers, drawn by every view after its scene: markers in the world, each a small
// pyramid pointing along +x, and markers on the screen, each the outline of a square. Each list is a
// ring made at Startup; a full ring drops its oldest marker. Beside them the debug font and a 2D text
// on it, for labels.

#include "support/ML_Vector.h"
#include "support/UT_CircularArray.h"

#include <cstdint>

class spxFont;
class spxText2D;
class spxText2DStyle;

// One marker; the constructor leaves it unset.
struct ovImmediateMarker
{
    ovImmediateMarker() {}

    // World position; for a screen marker x and y are the pixel position (y down).
    mlVector3D m_position;
    // Half the marker's extent.
    float m_size;
    // Alpha in the top byte, then red, green, blue.
    uint32_t m_colour;
};

class ovImmediate
{
public:
    // Capacity of each ring; a ring keeps one marker fewer.
    static constexpr int32_t c_ringCapacity = 50;
    static constexpr const char* c_fontName = "UT_debug";

    // Makes both rings, loads the debug font and makes the text and its style; nothing when started.
    static void Startup();
    // Deletes the text, unloads the font, deletes the style and both rings; nothing when not started.
    static void Shutdown();

    // Draws every marker of both rings on the current device; with both rings empty, nothing reaches
    // the device.
    static void Render();
    // Draws one world marker now: a pyramid with its apex at position + (size, 0, 0) and its base the
    // square at x = position.x - size spanning position.y ± size and position.z ± size, depth writes
    // on, untextured and opaque.
    static void DrawMarker(const mlVector3D& position, float size, uint32_t colour);

    // Adds a world marker, or a screen marker at pixel (x, y); nothing when not started.
    static void AddMarker(const mlVector3D& position, float size, uint32_t colour);
    static void AddScreenMarker(float x, float y, float size, uint32_t colour);
    // Markers kept in each ring (0 when not started).
    static int32_t GetMarkerCount();
    static int32_t GetScreenMarkerCount();
    static const spxText2D* GetText() { return s_text; }

private:
    using Ring = utCircularArray<ovImmediateMarker>;

    static Ring* s_permanentMarkers;
    static Ring* s_permanentScreenSpaceMarkers;
    static spxFont* s_font;
    static spxText2D* s_text;
    static spxText2DStyle* s_textStyle;
};
