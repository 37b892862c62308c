#pragma once
// Secondary cracks of strong glass: a pooled timed effect that grows up to 16 thin cracks outward from
// an impact across the pane. Cracks run out at an angle to the radial direction, stutter as they grow,
// branch when they finish and stop at the pane's edge; the set fades out in its last second. Cracks
// are drawn as textured strips lying on the pane, straight ones beyond 15 units.

#include "game/incidentals/OV_GlassGeometry.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "render/scene/SP_BoundingVolume.h"
#include "shell/SH_Random.h"
#include "support/ML_Vector.h"

#include <cstdint>

class spTexture;

class ovSecondaryCrackSet : public ovScheduledObject
{
public:
    static constexpr int32_t c_maxCracks = 16;
    // Below this many cracks a finishing crack gets one branch more.
    static constexpr int32_t c_extraBranchBelow = 12;
    static constexpr float c_lifetime = 10.0f;
    static constexpr float c_fadeTime = 1.0f;
    static constexpr float c_boostTime = 0.4f;
    static constexpr float c_lowDetailDistance = 15.0f;
    static constexpr float c_lift = 0.01f;
    static constexpr float c_edgeShortening = 0.95f;
    // Clip-status bits telling that the bounds lie outside the view.
    static constexpr uint32_t c_outsideBits = 0x3Fu << 16;

    struct Crack
    {
        float m_startAngle;
        float m_endAngle;
        float m_startRadius;
        float m_endRadius;
        // 0 to 1 the radial part, 1 to 2 the sideways part.
        float m_progress;
        float m_speed;
        // What is drawn: catches up with the progress in jumps.
        float m_shownProgress;
        float m_jumpProbability;
        float m_intensity;
        bool m_active;
        bool m_atEdge;
    };

    // Every crack zeroed; the texture "small_fracture" of the texture source.
    ovSecondaryCrackSet();
    ~ovSecondaryCrackSet() override = default;

    static ovScheduledObject* CreationMethod() { return new ovSecondaryCrackSet; }
    // A free set begun on the pane with its first crack aimed at the target; null when none is free.
    static ovSecondaryCrackSet* Occur(const mlVector4D& plane, const mlVector3D& centre, const ovPolyBoundary& boundary,
                                      const mlVector3D& target);

    // No cracks; the pane's axes from its normal; ends after 10 s.
    void Begin(const mlVector4D& plane, const mlVector3D& centre, const ovPolyBoundary& boundary);
    // A new crack from the target's place, when fewer than 16 exist and the pane holds the target.
    void StartCrack(const mlVector3D& target);
    // The crack's ends, speed, jumps and intensity drawn from the start; false when the start lies
    // outside the pane. A radial part leaving the pane stops at 95 % of the way to the edge.
    bool RandomizeEndPoint(Crack& crack);

    // One step: the clock, the end, the growth and branching of the cracks active at the step's start.
    void Update() override;
    // The cracks as strips on the pane; nothing when culled. Fatal without a rendering info.
    void Render() override;
    // After the first second, the end is pulled to within a second; true when not drawn last frame.
    bool Interruptable() override;

    int32_t GetCrackCount() const { return m_crackCount; }
    const Crack& GetCrack(int32_t i) const { return m_cracks[i]; }
    Crack& GetCrack(int32_t i) { return m_cracks[i]; }
    const mlVector3D& GetCentre() const { return m_centre; }
    const mlVector3D& GetAxisU() const { return m_axisU; }
    const mlVector3D& GetAxisV() const { return m_axisV; }
    bool IsFinished() const { return m_finished; }
    bool IsVisible() const { return m_visible; }
    float GetTime() const { return m_time; }
    float GetEndTime() const { return m_endTime; }
    const spBoundingVolume& GetBounds() const { return m_bounds; }
    // The point on the pane at the angle and radius from the centre.
    mlVector3D PointAt(float angle, float radius) const;
    // The crack's alpha factor at this time: the fade of the last second.
    float Fade() const;

private:
    float AngleOf(const mlVector3D& point) const;
    void Grow(Crack& crack);

    Crack m_cracks[c_maxCracks];
    int32_t m_crackCount = 0;
    mlVector4D m_plane{0.0f, 0.0f, 1.0f, 0.0f};
    mlVector3D m_centre = mlVector3DZero;
    mlVector3D m_axisU = mlVector3DZero;
    mlVector3D m_axisV = mlVector3DZero;
    bool m_finished = true;
    float m_time = 0.0f;
    bool m_visible = true;
    float m_endTime = c_lifetime;
    ovPolyBoundary m_boundary;
    spTexture* m_texture = nullptr;
    spBoundingVolume m_bounds;
};

// A strip 0.04 wide from a towards b along the side s: the pair at a, a jittered pair at each sixth up
// to int(5 t) of them, and the pair at b once t reaches 1, in the colour; the generator advances by 5
// whatever t is.
void ovDrawJitteredLine(const mlVector3D& a, const mlVector3D& b, float t, const mlVector3D& s, uint32_t colour,
                        shRandomGenerator& g);
// A straight strip of four vertices from a to the fifth of the way t reaches.
void ovDrawLowDetailLine(const mlVector3D& a, const mlVector3D& b, float t, const mlVector3D& s, uint32_t colour);
