#pragma once
// A slime strand drawn as a chain of camera-facing gloop sprites along its Hermite curve: more sprites
// for a long, near strand, fewer for a far or later-generation one, each sized by a wobble along the
// strand, all in one sprite batch.

#include "support/SP_Color.h"
#include "support/UT_HermiteSegment.h"

class ovGenericInterfaceReduced_RenderStateBlock;

// Every gloop sprite drawn by the strands and the cheap slime pieces.
extern int g_ovTotalGloopSpritesDrawn;

class ovCurveSegmentVisual
{
public:
    static constexpr int c_maximumWalkCount = 39;

    // Default curve, clock 0, radius and sprite count scale 1, white; the thickness factor drawn from
    // the game's random sequence as 0.75 + 0.25 (1 - U²) (1 without the sequence).
    ovCurveSegmentVisual();

    // The archive's block for the class: the common texture "gloopstrand", alpha blend, depth test on, depth
    // write off.
    static void InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int index);
    // Forgets the block.
    static void ReleaseStateBlocks();

    // The class block, null while no render-state block archive exists.
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock;

    // The curve to draw with its arc length, the strand's generation and its wobble phase range.
    void SetCurve(const utHermiteCurveSegment& curve, float curveLength, int generation, float wobbleStart,
                  float wobbleEnd);
    void SetBaseColor(const spColor& colour) { m_baseColour = colour; }
    void SetRadiusScale(float scale) { m_radiusScale = scale; }
    void SetSpriteCountScale(float scale) { m_spriteCountScale = scale; }

    // Clock 0.
    void Begin() { m_clock = 0.0f; }
    // Clock on by the game's step.
    void Update();
    // The sprites through the class block, depth write given back to the regulations afterwards. Fatal
    // without a current rendering info.
    void Render();

    // The number of sprites Render lays for the camera at that position looking along the unit
    // direction: at least two.
    int SpriteCount(const mlVector3D& cameraPosition, const mlVector3D& viewDirection) const;

    const utHermiteCurveSegment& GetCurve() const { return m_curve; }
    float GetCurveLength() const { return m_curveLength; }
    float GetClock() const { return m_clock; }
    float GetThickness() const { return m_thickness; }
    int GetGeneration() const { return m_generation; }
    float GetRadiusScale() const { return m_radiusScale; }
    float GetSpriteCountScale() const { return m_spriteCountScale; }
    const spColor& GetBaseColor() const { return m_baseColour; }

private:
    utHermiteCurveSegment m_curve;
    float m_curveLength = 0.0f;
    float m_clock = 0.0f;
    float m_thickness;
    int m_generation = 0;
    float m_wobbleStart = 0.0f;
    float m_wobbleEnd = 0.0f;
    float m_radiusScale = 1.0f;
    float m_spriteCountScale = 1.0f;
    spColor m_baseColour = spColorWhite;
};

// The packed colour 0xAARRGGBB of a gloop sprite: alpha 255 × 0.95 × the colour's alpha, red, green
// and blue 255 × brightness × the channel, each truncated to 8 bits.
uint32_t ovGloopSpriteColour(const spColor& colour, float brightness);
