#pragma once
// The ball of plasma at the climax of the mech boss's death, a pooled scheduled object. Only its start
// is here yet: it keeps where and how large it was started and ends at its first update.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"

class ovConcentratedPlasmaExplosion : public ovScheduledObject
{
public:
    // One idle explosion; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    void Begin(const mlVector3D& position, float scale);
    // Ends.
    void Update() override;

    const mlVector3D& GetPosition() const { return m_position; }
    float GetScale() const { return m_scale; }

private:
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    float m_scale = 1.0f;
};
