#pragma once
// The Queen tentacle's impact: a bright flash with a glowing sphere and two streaky coronas, a puff
// expelled from the strike, an electric flash with forked lightning arms and two short point lights;
// on the world also rings opening on the ground, sprays of bouncing sparks, spark balls that fly,
// bounce and burst into more sparks, and eight spinning plaques. The schedule only starts the pieces:
// it never becomes active, and one instance serves every impact. Beside it the Queen arena's wall of
// fire.

#include "game/effects/OV_ConcentricRings.h"
#include "game/effects/OV_DynamicFigureSimulation.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;
class spTexture;

class ovQueenTentacleImpactSchedule : public ovScheduledObject
{
public:
    enum ImpactType : int32_t
    {
        ImpactType_World = 0,
        ImpactType_Creature = 1,
    };

    // Idle, with the plaques' texture "plasmaring" (null without a texture source).
    ovQueenTentacleImpactSchedule();
    ~ovQueenTentacleImpactSchedule() override = default;

    static ovScheduledObject* CreationMethod() { return new ovQueenTentacleImpactSchedule; }

    // Starts the sequence at the position; a piece without a free pooled object, behaviour or stem is
    // left out. A type other than 0 or 1 starts nothing.
    void Begin(const mlVector3D& position, ImpactType type);

    const spTexture* GetTexture() const { return m_texture; }

private:
    spTexture* m_texture = nullptr;
};

// Six rings opening on the ground one after another over 0.65 s, widening, flattening and fading.
class ovQueenTentacleImpact : public ovConcentricRings
{
public:
    static constexpr float c_duration = 0.65f;

    // Six rings, 6 texture repeats round, 20 segments; its block: texture "queententacleimpact",
    // additive, depth test on, depth write off.
    ovQueenTentacleImpact();
    ~ovQueenTentacleImpact() override;

    static ovScheduledObject* CreationMethod() { return new ovQueenTentacleImpact; }

    // Active at the centre about the axis, every ring closed (radius 0.01), white, tilted 80°.
    void Begin(const mlVector3D& centre, const mlVector3D& axis);
    // Ages by the game's step and ends past the duration; otherwise ring i opens over its window
    // from D·i/(n + 3) to D·(i + 4)/(n + 3).
    void Update() override;

    float GetElapsed() const { return m_elapsed; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_block.get(); }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_block;
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
};

// A glowing spark ball thrown from the strike: it flies and bounces as a point figure and bursts into
// a spray of sparks, at a bounce with probability one half, in the air after 0.4 s with probability
// 0.025 a step, and at 2.5 s at the latest.
class ovQueenTentacleImpactFakeSpark : public ovScheduledObject
{
public:
    static constexpr float c_latestBurst = 2.5f;
    static constexpr float c_earliestAirBurst = 0.4f;

    // Its block: texture "queensparkhaloparticle", additive, depth test on, depth write off; a point
    // figure with full collisions and no friction.
    ovQueenTentacleImpactFakeSpark();
    ~ovQueenTentacleImpactFakeSpark() override;

    static ovScheduledObject* CreationMethod() { return new ovQueenTentacleImpactFakeSpark; }

    // Active at rest at the position with the velocity, rebound 0.5, age 0.
    void Begin(const mlVector3D& position, const mlVector3D& velocity);
    // Ages and moves; at a burst starts graphics event 201 where it is and ends.
    void Update() override;
    // A white sprite of size 0.125 at the body.
    void Render() override;

    float GetAge() const { return m_age; }
    ovDynamicFigureSimulation& GetSimulation() { return m_simulation; }

private:
    // The spray along the direction (normalised here) from the body, then the end.
    void Burst(mlVector3D direction);

    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_block;
    ovDynamicFigureSimulation m_simulation;
    float m_age = 0.0f;
};

// The Queen arena's wall of fire between two floor points for the duration: two carpets of flame either
// side of the line, each in two halves of both flame events, a ground glow under each half, and a box
// of local damage over the whole. Points one above the other give no side offset: both carpets lie on
// the line.
void ovQueenStartWallOfFire(const mlVector3D& a, const mlVector3D& b, float duration);
