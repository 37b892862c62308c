#pragma once
// Lightning drawn by pooled scheduled objects: short-lived glowing ribbons laid between a pair of Hermite
// segments, sliding from the first towards the second over their life so that a bolt writhes while it
// fades. The builder cuts a bolt between two points into jittered stretches, one stream segment each;
// the simple segment is a whole camera-facing ribbon whose colour runs through three colours.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "render/device/SP_RenderDevice.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
class utHermiteCurveSegment;

class ovIndependentLightningStreamSegment : public ovScheduledObject
{
public:
    static constexpr int c_pointCount = 8;
    // A flashing segment is wide and uses its flash block for this long.
    static constexpr float c_flashTime = 0.06666667f;

    struct Point
    {
        float m_localParameter; // along the segment, 0 to 1; also the texture v
        float m_boltParameter;  // along the whole bolt, 0 to 1
        mlVector3D m_curveA;
        mlVector3D m_curveB;
        mlVector3D m_offset;
    };

    // Builds both blocks: texture "lightning", additive, depth test on, depth write off.
    ovIndependentLightningStreamSegment();
    ~ovIndependentLightningStreamSegment() override;

    // One idle segment for the archive's pool.
    static ovScheduledObject* CreationMethod();

    // Starts the stretch between the two paths: eight points, the inner six jittered across the chord
    // of curve A. The colour is 0xAARRGGBB, its alpha the greatest.
    void Begin(const utHermiteCurveSegment& curveA, const utHermiteCurveSegment& curveB, float halfWidth,
               uint32_t colour, float boltStart, float boltEnd, bool flash, float duration);
    // Ages by the step; ends in the first update past the duration.
    void Update() override;
    // Two crossed ribbons of 16 vertices each; fatal without a rendering info.
    void Render() override;

    // The two ribbons as they are drawn now (flashing, width and block as Render chooses them).
    void BuildRibbons(spPrimitiveVertex (&first)[2 * c_pointCount],
                      spPrimitiveVertex (&second)[2 * c_pointCount]) const;
    bool IsFlashing() const;
    // The block Render draws with now.
    const ovGenericInterfaceReduced_RenderStateBlock* GetCurrentBlock() const;

    const Point& GetPoint(int index) const { return m_points[index]; }
    float GetHalfWidth() const { return m_halfWidth; }
    float GetAge() const { return m_age; }
    float GetDuration() const { return m_duration; }
    float GetProgress() const { return m_progress; }
    float GetJitterScale() const { return m_jitterScale; }
    bool GetFlash() const { return m_flash; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_stateBlock; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetFlashStateBlock() const { return m_flashStateBlock; }

private:
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock;      // owned
    ovGenericInterfaceReduced_RenderStateBlock* m_flashStateBlock; // owned
    Point m_points[c_pointCount] = {};
    float m_halfWidth = 0.0f;
    uint32_t m_colour = 0xFF000000u;
    float m_jitterScale = 0.0f;
    float m_progress = 0.0f;
    float m_age = 0.0f;
    float m_duration = 0.9f;
    bool m_flash = true;
};

// The class name reads "Lighting".
class ovSimpleIndependentLightingStreamSegment : public ovScheduledObject
{
public:
    static constexpr int c_pointCount = 12;

    struct Point
    {
        mlVector3D m_spine;
        mlVector3D m_edge;
        mlVector3D m_tangent;
    };

    // Builds the default block: texture "mechbossenergydistortion", additive, depth test on, write off.
    ovSimpleIndependentLightingStreamSegment();
    ~ovSimpleIndependentLightingStreamSegment() override;

    static ovScheduledObject* CreationMethod();

    // Starts the ribbon: the curves relative to the origin, the edge turned about a random axis by up to
    // 30 degrees in its middle; the colour passes the three colours at 0, 0.5 and 1 of its life. A null
    // block selects the default one.
    void Begin(const utHermiteCurveSegment& spine, const utHermiteCurveSegment& edge,
               const mlVector3D& origin, float halfWidth, const spColor& startColour,
               const spColor& middleColour, const spColor& endColour, float duration,
               ovGenericInterfaceReduced_RenderStateBlock* block);
    void Update() override;
    // One camera-facing strip of 24 vertices; fatal without a rendering info.
    void Render() override;

    // The colour at progress s, packed 0xAARRGGBB with each channel truncated.
    uint32_t ColourAt(float s) const;
    // The strip as drawn now; needs the rendering info.
    void BuildStrip(spPrimitiveVertex (&strip)[2 * c_pointCount]) const;

    const Point& GetPoint(int index) const { return m_points[index]; }
    float GetAge() const { return m_age; }
    float GetDuration() const { return m_duration; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_stateBlock; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetDefaultStateBlock() const
    {
        return m_defaultStateBlock;
    }

private:
    ovGenericInterfaceReduced_RenderStateBlock* m_defaultStateBlock; // owned
    Point m_points[c_pointCount] = {};
    spColor m_constant{0.0f, 0.0f, 0.0f, 0.0f};
    spColor m_linear{0.0f, 0.0f, 0.0f, 0.0f};
    spColor m_quadratic{0.0f, 0.0f, 0.0f, 0.0f};
    float m_halfWidth = 0.0f;
    float m_duration = 1.0f;
    float m_age = 0.0f;
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
};

// Builds one bolt of count stretches from start to end, sliding towards the path to alternativeEnd over
// its life; the seed (0 to 100) fixes its shape. A stretch with no free segment is left out.
void ovBuildLightning(const mlVector3D& start, const mlVector3D& end, const mlVector3D& alternativeEnd,
                      float seed, int count, float width, float jaggedness, bool flash, float duration);

// The main and alternative points and the tangents of the stretches a bolt is built from, as
// ovBuildLightning lays them out; the arrays hold count entries.
void ovLightningBoltPoints(const mlVector3D& start, const mlVector3D& end, const mlVector3D& alternativeEnd,
                           float seed, int count, float width, float jaggedness, mlVector3D* mainPoints,
                           mlVector3D* alternativePoints, mlVector3D* tangents);
