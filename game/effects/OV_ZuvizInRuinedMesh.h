#pragma once
// The defeated Zuviz dropping into the ruins after the mech boss's death, a pooled scheduled object.
// Only its start is here yet: it keeps where and how it was started and ends at its first update.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

class ovZuvizInRuinedMesh : public ovScheduledObject
{
public:
    // One idle Zuviz; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    void Begin(const mlVector3D& position, const mlQuaternion& orientation);
    // Ends.
    void Update() override;

    const mlVector3D& GetPosition() const { return m_position; }
    const mlQuaternion& GetOrientation() const { return m_orientation; }

private:
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    mlQuaternion m_orientation = mlQuaternionIdentity;
};
