#pragma once
// Static lightning emitters: pooled scheduled objects that, for a set time, throw a fresh bolt at a fixed
// rate from a fixed origin to a point flying away from it. They draw nothing themselves: the bolts are
// lightning stream segments.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "physics/PL_PhysicsKinematicParticle.h"
#include "support/ML_Vector.h"

class ovGenericStaticLightning : public ovScheduledObject
{
public:
    ovGenericStaticLightning() = default;
    ~ovGenericStaticLightning() override = default;

    static ovScheduledObject* CreationMethod();

    // Starts throwing bolts from the origin to a point leaving it at the velocity, one every interval,
    // for the duration; the bolts widen from half the bolt width to the whole of it.
    void Begin(const mlVector3D& origin, const mlVector3D& velocity, float interval, float boltWidth,
               float duration);
    // Ages and moves the point; ends past the duration, otherwise throws a bolt once the next bolt time
    // has passed (at most one an update).
    void Update() override;

    float GetAge() const { return m_age; }
    float GetNextBoltTime() const { return m_nextBoltTime; }
    const mlVector3D& GetOrigin() const { return m_origin; }
    const plPhysicsKinematicParticle& GetFlyingPoint() const { return m_flyingPoint; }
    float GetInterval() const { return m_interval; }
    float GetOriginJitter() const { return m_originJitter; }
    float GetBoltWidth() const { return m_boltWidth; }
    float GetDuration() const { return m_duration; }
    // The width of a bolt thrown now.
    float CurrentBoltWidth() const;

private:
    float m_age = 0.0f;
    float m_nextBoltTime = 0.0f;
    mlVector3D m_origin{0.0f, 0.0f, 0.0f};
    plPhysicsKinematicParticle m_flyingPoint;
    float m_interval = 0.0f;
    float m_originJitter = 0.25f;
    float m_boltWidth = 1.5f;
    float m_duration = 1.0f;
};

// Bolts to a point rising 30 a second, one every 0.05 s for a second.
class ovStaticLightningRaise : public ovGenericStaticLightning
{
public:
    static constexpr float c_riseSpeed = 30.0f;
    static constexpr float c_interval = 0.05f;

    static ovScheduledObject* CreationMethod();

    void Begin(const mlVector3D& origin);
};
