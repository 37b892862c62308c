#pragma once
// A spent cartridge thrown out of a creature's gun at each shot: a short glowing beam that flies,
// falls, bounces on the ground, tumbles and shrinks to nothing in two seconds. A pooled scheduled
// object; the guns start it with Occur and their own look.

#include "game/effects/OV_BounceParticle.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovCartridgeEffectBase : public ovScheduledObject
{
public:
    // A casing's look; the record must outlive the effect.
    struct EffectParameters
    {
        float m_halfLength;
        float m_firstWidth;
        float m_secondWidth;
        uint32_t m_firstColour; // 0xAARRGGBB
        uint32_t m_secondColour;
    };

    // The beam of one frame.
    struct Beam
    {
        mlVector3D m_from;
        mlVector3D m_to;
        float m_firstWidth;
        float m_secondWidth;
    };

    static constexpr float c_life = 2.0f;
    static constexpr float c_gravityFactor = 2.0f;
    static constexpr float c_restitution = 0.8f;

    ovCartridgeEffectBase() = default;
    ~ovCartridgeEffectBase() override = default;

    // The pool's maker.
    static ovScheduledObject* CreationMethod() { return new ovCartridgeEffectBase; }
    // Throws a casing from a free instance: at the position with the orientation and velocity, to
    // bounce on the ground plane, spinning 10 to 20 degrees a step about its Y axis (one draw of the
    // game's random source). Nothing (no draw either) when none is free.
    static ovCartridgeEffectBase* Occur(const mlVector3D& position, const mlQuaternion& orientation,
                                       const mlVector3D& velocity, const mlVector4D& groundPlane,
                                       const EffectParameters& parameters);

    // One simulation step: the ground below, the particle's tick, a bounce's new tumble, the spin;
    // ends once its steps are used up.
    void Update() override;
    // The beam of the parameters, shrunk linearly with age.
    void Render() override;
    // The base's, then out of the archive's floating list.
    void End() override;

    Beam GetBeam() const;
    ovBounceParticle& GetParticle() { return m_particle; }
    int32_t GetStepsLeft() const { return m_stepsLeft; }
    const mlQuaternion& GetOrientation() const { return m_orientation; }
    const mlQuaternion& GetSpin() const { return m_spin; }
    float GetAge() const { return m_age; }
    const EffectParameters* GetParameters() const { return m_parameters; }

private:
    ovBounceParticle m_particle;
    int32_t m_stepsLeft = 0;
    mlQuaternion m_orientation = mlQuaternionIdentity;
    mlQuaternion m_spin = mlQuaternionIdentity;
    float m_age = 0.0f;
    float m_life = c_life;
    const EffectParameters* m_parameters = nullptr;
};
