#pragma once
// The fire of the mutant boss's spit where it lands: a flat glow drifting out over the ground
// (graphics event 126), a column of fire rising and thinning as it burns out (127) and a fiery
// tornado when the spit explodes (128).

#include "game/particles/OV_GenericBehaviours.h"

#include "support/ML_Vector.h"

class spTexture;

// Graphics event 126: flat glows that spread sideways for 1.7 s.
class ovParticleEmitterBehaviour_FireyCylinderGlow : public ovParticleEmitterBehaviour
{
public:
    // The texture "mutantspitboomerang".
    ovParticleEmitterBehaviour_FireyCylinderGlow();

    // 100 particles (at least 100) of stem type 3.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Fixed2}; }
    // Counts the time; once past 1.7 s release stops.
    void Update() override;
    // Each particle steps sideways by 0.05 of its slot's random vector (x, and z into y) and ages; the
    // velocity is not applied, it only lays the glow flat.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Binds and shows the stem just above the position: 133 a second living 0.75 s, faint white.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    float m_elapsed = 0.0f;
    spTexture* m_texture = nullptr;
};

// Graphics event 127: a Simple column whose particles narrow as the column burns out. Its starter runs
// the Simple Begin and then sets the column's own life, rate, place, rise and colour.
class ovParticleEmitterBehaviour_FireTower : public ovParticleEmitterBehaviour_Simple
{
public:
    // The texture "mutantorbparticle": 1.5 s from a flat box of 0.4 about the emitter, no spread.
    ovParticleEmitterBehaviour_FireTower();

    // 500 particles (at least 500) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {500, 500, ovParticleEmitterType_Standard}; }
    // The Simple update, then with f the share of the duration gone (0 to 1): radius 0.05 (1 - f^2) and
    // radius delta -0.05 (1 - f^2).
    void Update() override;
};

// Graphics event 128: a tornado swirl of fire sparks for 2 s, regrouping every 40 releases.
class ovParticleEmitterBehaviour_FireTowerTornado : public ovParticleEmitterBehaviour_TornadoSwirl
{
public:
    // The texture "mutantswordsparks".
    ovParticleEmitterBehaviour_FireTowerTornado();

    // 250 particles (at least 250) of stem type 9.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Rotate}; }
    // The spiral about each column: three half-turns and one unit up a second.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Binds and shows the stem at the position with the swirl radius. The first columns are drawn
    // between the ends the previous run left (the origin for a new instance); then both ends become the
    // position.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float swirlRadius);
};
