#pragma once
// Glowing streaks thrown upwards from the centre of the mech boss's death, a pooled scheduled object.
// Only its start is here yet: it keeps where it was started and ends at its first update.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"

class ovMechBossStreakyGlow : public ovScheduledObject
{
public:
    // One idle glow; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    void Begin(const mlVector3D& position);
    // Ends.
    void Update() override;

    const mlVector3D& GetPosition() const { return m_position; }

private:
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
};
