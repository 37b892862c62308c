#pragma once
// A thrown strand of slime: two falling end masses with one cubic Hermite curve between them, rebuilt
// every step. It stretches, breaks into three past its breaking length, splits where it passes
// through the ground (leaving splats on flat ground), hands short slow pieces on to cheap objects and
// is drawn by its own curve visual. Pooled in the scheduled-object archive; every broken-off piece is
// this object reset or another strand of the pool.

#include "game/effects/OV_SlimeCurveSimulationTraits.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "physics/PL_PhysicsKinematicParticle.h"
#include "support/ML_Vector.h"
#include "support/UT_HermiteSegment.h"

#include <memory>

class ovCurveSegmentVisual;

// A strand at one moment, to cut pieces from: its curve (not owned) and its ends' velocities.
struct ovCurveSubdivision
{
    ovCurveSubdivision(const utHermiteCurveSegment& curve, const plPhysicsKinematicParticle& endA,
                       const plPhysicsKinematicParticle& endB);

    // Position and tangent of the curve at t.
    utHermiteBase::Point Point(float t) const { return (*m_curve)(t); }
    // The blend of the two velocities' directions at t, normalised, times the blend of their speeds;
    // zero where the blend of the directions cancels.
    mlVector3D Velocity(float t) const;

    const utHermiteCurveSegment* m_curve;
    float m_speedA;
    float m_speedB;
    mlVector3D m_velocityA;
    mlVector3D m_velocityB;
};

class ovSlimeCurveSimulation : public ovScheduledObject
{
public:
    // Takes ownership of the visual.
    explicit ovSlimeCurveSimulation(ovCurveSegmentVisual* visual);
    ~ovSlimeCurveSimulation() override;

    // A new visual and a strand that owns it; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // A free strand of the pool with its visual's radius scale, colour and sprite count scale set and
    // begun as Begin; null when none is free.
    static ovSlimeCurveSimulation* Occur(const utHermiteCurveSegment& segment, bool flag, int generation,
                                         float radiusScale, const mlVector3D* tangentA, const mlVector3D* tangentB,
                                         float wobbleStart, float wobbleEnd,
                                         const ovSlimeCurveSimulationTraits& traits);

    // Starts the strand: its ends at the segment's ends moving along its tangents, a random lifetime in
    // the traits' range. The shape keeps the two tangents (both given, else neither is taken) until
    // the tangent weight has fallen away. A wobble value of 0 draws a random range.
    void Begin(const utHermiteCurveSegment& segment, bool flag, int generation, float radiusScale,
               const mlVector3D* tangentA, const mlVector3D* tangentB, float wobbleStart, float wobbleEnd,
               const ovSlimeCurveSimulationTraits& traits);
    // One strand step (the game's step times the time scale): forces, the launch push of a first
    // generation, the move, the ground test of the two ends, then a split at the ground or a break
    // past the breaking length; ends past its lifetime.
    void Update() override;
    // The visual with the current curve, faded over the second half of the life when fading out.
    void Render() override;
    void End() override;

    // Breaks into three pieces at random points; the last is this strand. Nothing once the generation
    // has reached the maximum.
    void BreakingPoint();
    // Makes the piece [from, to] of the subdivided curve: this strand reset to it, a cheap object (short,
    // slow and not fading) or a new strand; nothing when the pool has none free.
    void BuildSubdivision(const ovCurveSubdivision& subdivision, float from, float to, bool reuseThis,
                          bool nextGeneration, bool scatter);
    // Splits the strand where it passed through the plane between the previous shape and this one:
    // the stretches above it go on as pieces, contacts on flat ground leave splats.
    void CollideAndBreakApart(const utHermiteCurveSegment& previousShape, const mlVector4D& plane);

    const plPhysicsKinematicParticle& GetEndA() const { return m_endA; }
    const plPhysicsKinematicParticle& GetEndB() const { return m_endB; }
    const utHermiteCurveSegment& GetShape() const { return m_shape; }
    float GetCurveLength() const { return m_curveLength; }
    float GetEndDistance() const { return m_endDistance; }
    int GetGeneration() const { return m_generation; }
    float GetAge() const { return m_age; }
    float GetLifetime() const { return m_lifetime; }
    void SetLifetime(float seconds) { m_lifetime = seconds; }
    bool GetFlag() const { return m_flag; }
    float GetRadiusScale() const { return m_radiusScale; }
    const ovSlimeCurveSimulationTraits& GetTraits() const { return m_traits; }
    float GetWobbleStart() const { return m_wobbleStart; }
    float GetWobbleEnd() const { return m_wobbleEnd; }
    const mlVector3D& GetEndTangentA() const { return m_endTangentA; }
    const mlVector3D& GetEndTangentB() const { return m_endTangentB; }
    float GetTangentWeight() const { return m_tangentWeight; }
    ovCurveSegmentVisual& GetVisual() const { return *m_visual; }

    static int s_instanceCount;
    static int s_activeCount;

private:
    // The shape from the ends and the remembered tangents, its length and the ends' distance.
    void RebuildShape();

    plPhysicsKinematicParticle m_endA;
    plPhysicsKinematicParticle m_endB;
    utHermiteCurveSegment m_shape;
    float m_curveLength = 0.0f;
    float m_endDistance = 0.0f;
    int m_generation = 0;
    float m_age = 0.0f;
    float m_lifetime = 0.0f;
    bool m_flag = false;
    long m_groundCache = 0;
    float m_radiusScale = 1.0f;
    ovSlimeCurveSimulationTraits m_traits = ovSlimeCurveSimulationTraits_Default();
    float m_wobbleStart = 0.0f;
    float m_wobbleEnd = 0.0f;
    mlVector3D m_endTangentA{0.0f, 0.0f, 0.0f};
    mlVector3D m_endTangentB{0.0f, 0.0f, 0.0f};
    float m_tangentWeight = 0.0f;
    std::unique_ptr<ovCurveSegmentVisual> m_visual;
};
