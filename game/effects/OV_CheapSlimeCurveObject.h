#pragma once
// A short, slow piece of slime strand that is no longer simulated as a curve: two end masses fall,
// slide to rest and are pinned on a fixed ground plane, and ten gloop sprites between them sag along
// a fixed world direction. Pooled in the scheduled-object archive.

#include "game/effects/OV_SlimeCurveSimulationTraits.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "physics/PL_PhysicsKinematicParticle.h"
#include "support/ML_Vector.h"

class ovGenericInterfaceReduced_RenderStateBlock;

class ovCheapSlimeCurveObject : public ovScheduledObject
{
public:
    static constexpr int c_spriteCount = 10;

    ovCheapSlimeCurveObject() = default;
    ~ovCheapSlimeCurveObject() override = default;

    // One idle piece; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // The archive's block for the class: the common texture "gloopstrand", alpha blend, depth test on, depth
    // write off.
    static void InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int index);
    // Forgets the block.
    static void ReleaseStateBlocks();

    // The class block, null while no render-state block archive exists.
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock;

    // Starts the piece with its ends at rest on the plane, living halfway through the traits' lifetime
    // range. With either end already under the plane, the plane drops to z = -300.
    void Begin(const mlVector3D& positionA, const mlVector3D& positionB, const mlVector3D& velocityA,
               const mlVector3D& velocityB, const mlVector4D& plane, float radiusScale,
               ovSlimeCurveSimulationTraits traits);
    // One game step: ends past its lifetime; gravity and drag (sideways at least -0.25) on both ends;
    // an end that passed through the plane alone is pinned where the chord crosses it; both through
    // ends the piece.
    void Update() override;
    // Ten sprites from end A towards end B, bent along (0.5, 0.5, 0), inside profiler block 77.
    void Render() override;

    const plPhysicsKinematicParticle& GetEndA() const { return m_endA; }
    const plPhysicsKinematicParticle& GetEndB() const { return m_endB; }
    const mlVector4D& GetPlane() const { return m_plane; }
    float GetAge() const { return m_age; }
    float GetLifetime() const { return m_lifetime; }
    void SetLifetime(float seconds) { m_lifetime = seconds; }
    float GetRadiusScale() const { return m_radiusScale; }

private:
    plPhysicsKinematicParticle m_endA;
    plPhysicsKinematicParticle m_endB;
    mlVector4D m_plane{0.0f, 0.0f, 0.0f, 0.0f};
    float m_age = 0.0f;
    float m_radiusScale = 1.0f;
    float m_lifetime = 2.5f;
    ovSlimeCurveSimulationTraits m_traits = ovSlimeCurveSimulationTraits_Default();
};
