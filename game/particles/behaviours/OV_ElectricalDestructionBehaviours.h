#pragma once
// An electrical object bursting apart: a flash of white sparks with a glow and warped flat flashes
// around it (graphics event 193), and sparking arms flying out and falling, each carrying a glow (194,
// and the shorter 195).

#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/OV_GenericBehaviours.h"

#include "support/ML_Vector.h"

class spTexture;

// Graphics event 193: half a second of sparks thrown out at 3.5 to 4 a second.
class ovParticleEmitterBehaviour_ElectricalDestructionSparks : public ovParticleEmitterBehaviour_Simple
{
public:
    static constexpr int c_flatFlashCount = 10;

    // The texture "sparkhaloparticle" and its burst; the glow "lensflare" shrinking from 3 to 1 over
    // 0.25 s; the flat flashes' texture "warptwirl2".
    ovParticleEmitterBehaviour_ElectricalDestructionSparks();

    // 500 particles (at least 500) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {500, 500, ovParticleEmitterType_Standard}; }

    // The sparks at the position; the glow with a free sprite, and ten flat flashes about the camera's
    // view direction, each with a free plaquard.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    ovSpriteBehaviour_GenericFlash m_flash;
    spTexture* m_plaquardTexture = nullptr;
};

// Graphics event 194: a trail of sparks behind a body falling under a third of gravity for 1.5 s,
// a glow of constant size fading on it for one second.
class ovParticleEmitterBehaviour_ElectricalDestructionSparksArm : public ovParticleEmitterBehaviour_ExplosionArm
{
public:
    // The texture "sparkhaloparticle", 1.5 s, sparks at 0.2 to 0.4 from a cube of 0.06; the glow
    // "lensflare" of radius 1.5.
    ovParticleEmitterBehaviour_ElectricalDestructionSparksArm();

    // 200 particles (at least 200) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {200, 200, ovParticleEmitterType_Standard}; }
    // The explosion arm's step, then the glow rides on the body.
    void Update() override;

    // The arm at the position, its body launched with the vector; the glow with a free sprite.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& launch);

    ovSpriteBehaviour_GenericFlash m_flash;
};

// Graphics event 195: as the arm, for one second.
class ovParticleEmitterBehaviour_ElectricalDestructionSparksArm2
    : public ovParticleEmitterBehaviour_ElectricalDestructionSparksArm
{
public:
    ovParticleEmitterBehaviour_ElectricalDestructionSparksArm2();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
};
