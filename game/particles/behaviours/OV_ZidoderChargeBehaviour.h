#pragma once
// The Zidoder's weapon charge (graphics event 117): particles born in a box about a point near the
// weapon and launched so that, under a constant acceleration, each lands on the emitter's position of
// its release as its life ends; the emitter follows a node. Nothing starts it: its user sets the
// node, the motion's values and the stem.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

class spSceneNode;
class spTexture;

class ovParticleEmitterBehaviour_ZidoderWeaponCharge : public ovParticleEmitterBehaviour
{
public:
    // The texture "zidoder_blue_trail".
    ovParticleEmitterBehaviour_ZidoderWeaponCharge();

    // 200 particles (at least 200) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {200, 200, ovParticleEmitterType_Standard}; }
    // Moves the emitter to the node; without a node the emitter stays where it is.
    void Update() override;
    // At the emitter plus a box of half-width m_spread about m_targetOffset, with the velocity that
    // brings it back to the emitter's position as its life ends.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Constant acceleration m_acceleration.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    spSceneNode* m_node = nullptr;
    spTexture* m_texture = nullptr;
    mlVector3D m_acceleration{0.0f, 0.0f, 0.0f};
    mlVector3D m_targetOffset{0.0f, 0.0f, 0.0f};
    float m_spread = 0.0f;
};
