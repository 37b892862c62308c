#pragma once
// What a bursting gloop spit leaves: a ring of slime splats spreading over the ground for half a
// second, and 24 gloop particles thrown up and out, tied as a random tree of one-way springs and drawn
// as strands of point sprites for three quarters of a second. Both pooled in the scheduled-object
// archive.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "physics/PL_PhysicsKinematicParticle.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

class ovSpreadMuchoGloopiness : public ovScheduledObject
{
public:
    static constexpr float c_life = 0.5f;
    static constexpr float c_splatsPerSecond = 330.0f;

    ovSpreadMuchoGloopiness() = default;
    ~ovSpreadMuchoGloopiness() override = default;

    // One idle spread; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Starts on the ground under the position, in the colour.
    void Begin(const mlVector3D& position, const spColor& colour);
    // Ages; lays 330 splats a second in a widening ring into the level's slime splatter set (none
    // without one); ends in the step that passes half a second.
    void Update() override;

    float GetElapsed() const { return m_elapsed; }
    const mlVector4D& GetGroundPlane() const { return m_groundPlane; }
    const mlVector3D& GetGroundPosition() const { return m_groundPosition; }
    const spColor& GetColour() const { return m_colour; }

private:
    float m_elapsed = 0.0f;
    mlVector4D m_groundPlane{0.0f, 0.0f, 0.0f, 0.0f};
    mlVector3D m_groundPosition{0.0f, 0.0f, 0.0f};
    spColor m_colour{1.0f, 1.0f, 1.0f, 1.0f};
};

class ovGloopExplosionParticleAndSpringTree : public ovScheduledObject
{
public:
    static constexpr int c_particleCount = 24;
    static constexpr int c_spritesPerStrand = 6;
    static constexpr float c_life = 0.75f;

    struct Record
    {
        plPhysicsKinematicParticle m_body;
        float m_restLength = 0.0f;
        plPhysicsKinematicParticle* m_parent = nullptr;
    };

    ovGloopExplosionParticleAndSpringTree() = default;
    ~ovGloopExplosionParticleAndSpringTree() override = default;

    // One idle explosion; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Throws the 24 particles from the position: later ones faster and less scattered, each hung on
    // the last particle that chose to become a parent (the root at first).
    void Begin(const mlVector3D& position);
    // Gravity and damping on every body, a step of motion, then the springs pull stretched children
    // and parents together for the next step; ends in the step that passes 0.75 s.
    void Update() override;
    // Each particle with a parent as six sprites from the parent towards it, thinner and fainter for
    // later particles and as the explosion ages, through the class block.
    void Render() override;

    // The archive's block for the class: texture "gloopstrand", alpha blend, depth test on, depth write
    // off.
    static void InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int index);
    // Forgets the block.
    static void ReleaseStateBlocks();

    const Record& GetRecord(int k) const { return m_records[k]; }
    Record& GetRecord(int k) { return m_records[k]; }
    float GetStiffness() const { return m_stiffness; }
    float GetDamping() const { return m_damping; }
    float GetElapsed() const { return m_elapsed; }
    // The packed strand colour of record k (k from 1) at the explosion's age.
    uint32_t StrandColour(int k) const;

    // The class block, null while no render-state block archive exists.
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock;

private:
    Record m_records[c_particleCount];
    float m_stiffness = 0.0f;
    float m_damping = 0.0f;
    float m_elapsed = 0.0f;
};
