#pragma once
// The Zazadi fight's lightning bolt, pooled in the scheduled-object archive: two jagged strands of
// eight Hermite segments built at the start, drawn as one path morphing from the first strand to the
// second over the bolt's life, as an animated screen-facing ribbon over a wide glow ribbon.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"
#include "support/UT_HermiteSegment.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;

// The look of a bolt, in the order of the constructor.
struct ovZazadiElectricityBoltTraits
{
    ovZazadiElectricityBoltTraits(const spColor& coreColour, float life, float bend, float width,
                                  const spColor& glowColour)
        : m_coreColour(coreColour), m_life(life), m_bend(bend), m_width(width), m_glowColour(glowColour)
    {
    }

    spColor m_coreColour;
    // Seconds.
    float m_life;
    // Radians: the scale of each segment's turn.
    float m_bend;
    // Half width of the main ribbon at birth.
    float m_width;
    spColor m_glowColour;
};

class ovZazadiElectricityBolt : public ovScheduledObject
{
public:
    static constexpr int c_segmentCount = 8;
    static constexpr int c_mainPoints = 4 * c_segmentCount + 1;
    static constexpr int c_glowPoints = c_segmentCount + 1;
    static constexpr float c_framesPerSecond = 30.0f;

    // The "ZazadiElectricity02", "ZazadiElectricity01" and "ZazadiElectricityGlow" blocks; idle, no
    // segments.
    ovZazadiElectricityBolt();
    ~ovZazadiElectricityBolt() override;

    // One idle bolt; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Strand 0 from start 1 to end 1, strand 1 from start 2 to end 2, both bent about the axis across
    // the first strand and the camera's z; a zero axis takes one across the strand.
    void Begin(const mlVector3D& start1, const mlVector3D& start2, const mlVector3D& end1,
               const mlVector3D& end2, const ovZazadiElectricityBoltTraits& traits);
    // Counts the step; ends once the time exceeds the life.
    void Update() override;
    // The morphed path as the main ribbon (33 points) and the glow ribbon (9); nothing before Begin.
    void Render() override;

    // The texture row of this time: -1 to 6 (0 to 3 on "ZazadiElectricity02" below 4, the rest on
    // "ZazadiElectricity01").
    int32_t GetTextureFrame() const;
    // The path point of segment j at the curve parameter t, morphed by the life fraction.
    mlVector3D PathPoint(int segment, float t) const;
    const utHermiteCurveSegment& GetSegment(int segment, int strand) const
    {
        return m_segments[2 * segment + strand];
    }
    int32_t GetSegmentCount() const { return m_segmentCount; }
    float GetTime() const { return m_time; }
    float GetLife() const { return m_life; }
    float GetWidth() const { return m_width; }
    const spColor& GetCoreColour() const { return m_coreColour; }
    const spColor& GetGlowColour() const { return m_glowColour; }
    // The points given to Begin: start 1, start 2, end 1, end 2.
    const mlVector3D& GetPoint(int i) const { return m_points[i]; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetBlock(int i) const { return m_blocks[i].get(); }
    // The main ribbon's block at this time.
    const ovGenericInterfaceReduced_RenderStateBlock* GetMainBlock() const
    {
        return m_blocks[GetTextureFrame() < 4 ? 0 : 1].get();
    }

private:
    void BuildStrand(int strand, const mlVector3D& start, const mlVector3D& end, const mlVector3D& axis,
                     float bend, float offset);

    // "ZazadiElectricity02", "ZazadiElectricity01", "ZazadiElectricityGlow".
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_blocks[3];
    float m_time = 0.0f;
    float m_life = 0.0f;
    float m_width = 0.0f;
    spColor m_coreColour{1.0f, 1.0f, 1.0f, 1.0f};
    spColor m_glowColour{1.0f, 1.0f, 1.0f, 1.0f};
    // Segment j of strand i at 2 j + i.
    utHermiteCurveSegment m_segments[2 * c_segmentCount];
    int32_t m_segmentCount = 0;
    mlVector3D m_points[4] = {};
};
