#pragma once
// A glowing cylinder of the mech boss's death, a pooled scheduled object. Only its start and its class
// render-state block (which the render-state block archive makes) are here yet: it keeps where it was
// started and ends at its first update.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"

class ovGenericInterfaceReduced_RenderStateBlock;

class ovMechBossCylinderGlow : public ovScheduledObject
{
public:
    // One idle glow; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    void Begin(const mlVector3D& position);
    // Ends.
    void Update() override;

    const mlVector3D& GetPosition() const { return m_position; }

    // The archive's block for the class: no texture, additive alpha, depth test on, depth write
    // off.
    static void InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int index);
    // Forgets the block.
    static void ReleaseStateBlocks();

    // The class block, null while no render-state block archive exists.
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock;

private:
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
};
