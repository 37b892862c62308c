#pragma once
// The pooled effects of the mech boss's weapons: the super cannon's spent shell (a tumbling figure drawn
// as stacked glow sprites, with a smoke trail), the plasma launch flash (a spinning disc that grows and
// fades, with five tongues of flame) and the auto-blaster bolt that bounces along the ground.

#include "game/effects/OV_BounceParticle.h"
#include "game/effects/OV_DynamicFigureSimulation.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
class ovParticleEmitterBehaviour_GenericSmokeTrail;
class spTexture;

// Gives the trail the object's position: the stem's release velocity follows the move since the trail's
// last tick (not on its first push, nor after a tick under 0.001 s). Nothing without a trail or stem.
void ovPushTrailVelocity(ovParticleEmitterBehaviour_GenericSmokeTrail* trail, const mlVector3D& position);
// Stops a held trail's release, zeroes its release velocity and clears the pointer.
void ovStopTrail(ovParticleEmitterBehaviour_GenericSmokeTrail*& trail);

class ovSuperCannonEjection : public ovScheduledObject
{
public:
    static constexpr int c_spriteCount = 5;
    static constexpr float c_spriteSizes[c_spriteCount] = {0.5f, 0.4f, 0.225f, 0.1f, 0.05f};
    // Light blue (alpha 0).
    static constexpr uint32_t c_colour = 0x006699FFu;

    ovSuperCannonEjection();
    ~ovSuperCannonEjection() override = default;

    static ovScheduledObject* CreationMethod();

    // Thrown from 0.1 above the position, upwards and along the jittered direction, bouncing on the
    // ground below the position; lives 1.5 s with a smoke trail when one is free.
    void Begin(const mlVector3D& position, const mlVector3D& direction);
    // Moves the figure, feeds the trail and ends after the duration.
    void Update() override;
    // Five additive glow sprites at the figure, fading as 1 − (age/duration)².
    void Render() override;
    // Also stops the trail.
    void End() override;

    // The packed colour of one sprite: alpha 255 × fade × (0.2 + 0.1 r), r a fresh draw.
    uint32_t SpriteColour(float fade) const;
    float Fade() const;

    ovDynamicFigureSimulation& GetFigure() { return m_figure; }
    float GetAge() const { return m_age; }
    float GetDuration() const { return m_duration; }
    void SetAge(float age) { m_age = age; }
    void SetDuration(float duration) { m_duration = duration; }
    ovParticleEmitterBehaviour_GenericSmokeTrail* GetTrail() const { return m_trail; }
    void SetTrail(ovParticleEmitterBehaviour_GenericSmokeTrail* trail) { m_trail = trail; }

private:
    ovDynamicFigureSimulation m_figure;
    float m_age = 0.0f;
    float m_duration = 1.5f;
    spTexture* m_texture = nullptr;
    ovParticleEmitterBehaviour_GenericSmokeTrail* m_trail = nullptr;
};

class ovPlasmaLaunchExpandingCircle : public ovScheduledObject
{
public:
    static constexpr int c_tongueCount = 5;
    static constexpr float c_tongueWidth = 0.3f;
    static constexpr float c_tongueLength = 2.5f;

    ovPlasmaLaunchExpandingCircle();
    ~ovPlasmaLaunchExpandingCircle() override;

    static ovScheduledObject* CreationMethod();

    // Flat on the plane of the normal at a random turn, tongues towards the normal.
    void Begin(const mlVector3D& position, const mlVector3D& normal, float size);
    void Update() override;
    // The spinning disc, then while young the five tongues.
    void Render() override;

    // The disc's axes now: A and B turned by the age in radians.
    void DiscAxes(mlVector3D& a, mlVector3D& b) const;
    float DiscSize() const;
    uint32_t DiscColour() const;
    // Whether the tongues still show, and their packed colour.
    bool HasTongues() const { return m_age / m_tongueDuration < 1.0f; }
    uint32_t TongueColour() const;

    float GetAge() const { return m_age; }
    void SetAge(float age) { m_age = age; }
    float GetDiscDuration() const { return m_discDuration; }
    float GetTongueDuration() const { return m_tongueDuration; }
    const mlVector3D& GetPosition() const { return m_position; }
    const mlVector3D& GetAxisA() const { return m_axisA; }
    const mlVector3D& GetAxisB() const { return m_axisB; }
    const mlVector3D& GetTip(int i) const { return m_tips[i]; }
    void SetAxes(const mlVector3D& a, const mlVector3D& b)
    {
        m_axisA = a;
        m_axisB = b;
    }

private:
    ovGenericInterfaceReduced_RenderStateBlock* m_discBlock = nullptr;
    ovGenericInterfaceReduced_RenderStateBlock* m_tongueBlock = nullptr;
    float m_age = 0.0f;
    float m_discDuration = 0.0f;
    float m_tongueDuration = 0.35f;
    float m_discSize = 1.0f;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    mlVector3D m_axisA{0.0f, 0.0f, 0.0f};
    mlVector3D m_axisB{0.0f, 0.0f, 0.0f};
    mlVector3D m_tips[c_tongueCount];
};

class ovBouncingMechAutoBlasterProjectile : public ovScheduledObject
{
public:
    static constexpr float c_gravityFactor = 1.0f;
    static constexpr float c_restitution = 0.45f;
    static constexpr float c_bounceTurn = 0.34906584f;
    static constexpr float c_halfLength = 0.175f;

    ovBouncingMechAutoBlasterProjectile();
    ~ovBouncingMechAutoBlasterProjectile() override;

    static ovScheduledObject* CreationMethod();

    // Bounces on the plane from the position with the velocity for two seconds of steps, spinning, with
    // its first smoke trail when one is free.
    void Begin(const mlVector3D& position, const mlQuaternion& orientation, const mlVector3D& velocity,
               const mlVector4D& plane);
    // Spins, moves, turns 20° more at a bounce, feeds the trails; ends when its updates run out.
    void Update() override;
    // The band along the bolt's x axis centred on the particle.
    void Render() override;

    ovBounceParticle& GetParticle() { return m_particle; }
    const mlQuaternion& GetOrientation() const { return m_orientation; }
    const mlQuaternion& GetSpin() const { return m_spin; }
    int32_t GetUpdatesLeft() const { return m_updatesLeft; }
    void SetUpdatesLeft(int32_t updates) { m_updatesLeft = updates; }
    float GetAge() const { return m_age; }
    ovParticleEmitterBehaviour_GenericSmokeTrail* GetTrail(int i) const { return m_trails[i]; }
    void SetTrail(int i, ovParticleEmitterBehaviour_GenericSmokeTrail* trail) { m_trails[i] = trail; }

private:
    ovBounceParticle m_particle;
    mlQuaternion m_orientation{1.0f, 0.0f, 0.0f, 0.0f};
    mlQuaternion m_spin{1.0f, 0.0f, 0.0f, 0.0f};
    int32_t m_updatesLeft = 0;
    float m_age = 0.0f;
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    ovParticleEmitterBehaviour_GenericSmokeTrail* m_trails[2] = {nullptr, nullptr};
};
