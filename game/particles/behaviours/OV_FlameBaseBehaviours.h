#pragma once
// Small fires (graphics events 43 and 113): a burning drop falling under gravity onto a ground plane,
// and a fire following a scene node. Both release fire sprites upwards at a speed pulsing with a cosine
// wave, fade the emitter over their burn time and then stop releasing.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"
#include "support/UT_CosWave.h"

class spSceneNode;
class spTexture;

class ovParticleEmitterBehaviour_FlameBase : public ovParticleEmitterBehaviour
{
public:
    // The texture "blastedfireparticle".
    ovParticleEmitterBehaviour_FlameBase();

    // Advances the pulse; the alpha falls as 1 - (t / burn time)^2, release stops past the burn time.
    void Update() override;
    // Jittered in x and y, sent along the release velocity at the pulsing speed, spread and dropped.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // The settings both fires burn with: the attached fire's, for a burn time and a position.
    void BeginFire(ovParticleEmitterStem& stem, const mlVector3D& position, float burnTime);

    spTexture* m_texture = nullptr;
    float m_speedMin = 4.5f;
    float m_speedMax = 13.5f;
    utCosWave m_pulse{100.0f, 0.0f};
    float m_spreadXY = 4.0f;
    float m_dropZ = 10.0f;
    float m_jitterXY = 1.0f;
    float m_burnTime = 1.0f;
    float m_elapsed = 0.0f;
    float m_scale = 1.0f;
    float m_alphaStart = 1.0f;
};

// Graphics event 43: never asked for by the game; its pool is built.
class ovParticleEmitterBehaviour_FlameDrop : public ovParticleEmitterBehaviour_FlameBase
{
public:
    // 50 particles (at least 50) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Standard}; }
    // The fire's update, then one step of fall until the drop crosses the plane from above.
    void Update() override;

    // Starts with the attached fire's settings, falling from the position at the velocity onto the plane
    // (unit normal in x, y, z; its distance along it in w).
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& velocity,
               const mlVector4D& groundPlane, float burnTime);

    mlVector3D m_dropVelocity{0.0f, 0.0f, 0.0f};
    mlVector4D m_groundPlane{0.0f, 0.0f, 1.0f, 0.0f};
    bool m_landed = false;
};

// Graphics event 113.
class ovParticleEmitterBehaviour_AttachedFire : public ovParticleEmitterBehaviour_FlameBase
{
public:
    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    // The fire's update, then the emitter at the node's world position (stays put without a node).
    void Update() override;

    // A fire burning on the node for the burn time (seconds).
    void Begin(ovParticleEmitterStem& stem, spSceneNode* node, float burnTime);

    spSceneNode* m_node = nullptr;
};
