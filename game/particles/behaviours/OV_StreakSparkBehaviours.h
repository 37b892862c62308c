#pragma once
// Sparks drawn as streaks (graphics events 2, 11 and 14): sparks trailing an incidental object while
// it scrapes along, a burst deflected along a direction, and a burst from a bare wire end with an
// optional blue flash.

#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

#include <cstdint>

class ovIncidentalObject;
class spTexture;

// Graphics event 2.
class ovParticleEmitterBehaviour_ScrapeSparks : public ovParticleEmitterBehaviour
{
public:
    // Common texture 1.
    ovParticleEmitterBehaviour_ScrapeSparks();

    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    // Follows the object's body, throwing sparks back against its motion and up; once the object is no
    // longer active (state 2) release stops and the object is let go.
    void Update() override;
    // The base start plus -1 to 1 sideways and 0 to 5 up, moved up to 0.2 sideways.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // The falling sparks.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;
    // Lets the object go.
    void StemLost() override { m_object = nullptr; }

    // Streaks at 40 a second at the object's body, bound to the object.
    void Begin(ovParticleEmitterStem& stem, ovIncidentalObject& object);

    ovIncidentalObject* m_object = nullptr;
    spTexture* m_texture = nullptr;
};

// Graphics event 11.
class ovParticleEmitterBehaviour_DeflectSparks : public ovParticleEmitterBehaviour
{
public:
    // The texture "spark"; speed 7.
    ovParticleEmitterBehaviour_DeflectSparks();

    // 40 particles (at least 40) of stem type 7, which draws a second set from parameters 0 to 2.
    ovParticleEmitterRequest Request() const override { return {40, 40, ovParticleEmitterType_Gemini}; }
    // Counts down; release stops at 0 or below.
    void Update() override;
    // The base start plus a kick mostly along the release direction (cubed sideways) and 0.5 to 2 up.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Under gravity, losing 15% of the velocity a call whatever the step.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Streaks at 60 a second along direction x m_speed, 0.3 s backdated, for nine updates.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction);
    // Begin on an idle behaviour of the pool and a free stem; nothing without either.
    static void Occur(const mlVector3D& position, const mlVector3D& direction);

    int32_t m_framesLeft = 0;
    float m_speed = 7.0f;
    spTexture* m_texture = nullptr;
};

// Graphics event 14.
class ovParticleEmitterBehaviour_UnterminatedLeadSparks : public ovParticleEmitterBehaviour_DeflectSparks
{
public:
    // Speed 0 until Begin; the flash with common texture 1.
    ovParticleEmitterBehaviour_UnterminatedLeadSparks();

    // Deflect sparks at speed 5 along a random upward direction, living 0.75 s, radius 0.055; with the
    // flag, and a free sprite, a blue flash at the position.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, bool withFlash);
    static void Occur(const mlVector3D& position, bool withFlash);

    ovSpriteBehaviour_Flash m_flash;
};
