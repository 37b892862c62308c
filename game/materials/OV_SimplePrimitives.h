#pragma once
// Immediate-mode drawing for effects while a display renders: a large camera-facing sprite, bands
// stretched between two points and turned towards the camera, and a laser beam with a fading glow
// and rounded ends. Everything is built on the stack and drawn as triangle strips.

#include "support/ML_Matrix.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

class ovSimplePrimitives
{
public:
    // Builds the three blocks (foo fighter, sudden flash, laser beam).
    static void Startup();
    static void Shutdown();

    // A square 2·size wide facing the camera, in the current render state; u towards the camera's
    // left, v upwards.
    static void DrawLargeSprite(const mlVector3D& position, float size, uint32_t colour);
    // A band of half-width width from a to b through the block, u along the band.
    static void DrawCylinderSprite(const mlVector3D& a, const mlVector3D& b, float width, uint32_t colour,
                                   const ovGenericInterfaceReduced_RenderStateBlock* block);
    // The same with v along the band.
    static void DrawSidewaysCylinderSprite(const mlVector3D& a, const mlVector3D& b, float width,
                                           uint32_t colour,
                                           const ovGenericInterfaceReduced_RenderStateBlock* block);
    // A core band of half-width coreWidth over a glow fading out at glowWidth, with half-disc ends
    // beyond both points. Nothing while the laser-beam profiling key is off.
    static void DrawLaserBeam(const mlVector3D& a, const mlVector3D& b, float coreWidth, float glowWidth,
                              uint32_t coreColour, uint32_t glowColour);

    static ovGenericInterfaceReduced_RenderStateBlock* m_laserBeamStateBlock;
    static ovGenericInterfaceReduced_RenderStateBlock* m_fooFighterStateBlock;
    static ovGenericInterfaceReduced_RenderStateBlock* m_suddenFlashStateBlock;

private:
    static void DrawBand(const mlVector3D& a, const mlVector3D& b, float width, uint32_t colour,
                         const ovGenericInterfaceReduced_RenderStateBlock* block, const float (*uv)[2]);
    static void BuildLaserTables();

    static constexpr int c_capSteps = 5;
    static float s_laserSine[c_capSteps];
    static float s_laserCosine[c_capSteps];
    static bool s_laserTablesBuilt;
};
