#pragma once
// The burning outline of a creature that teleports in: its surface points appear at 666 a second in
// flickering burn colours, keep their size until a given time and then shrink away. Pooled in the
// scheduled-object archive.

#include "game/effects/OV_AttachedSurfaceParticles.h"
#include "game/effects/OV_CharacterGibSet.h"

class ovBurnTeleportIn : public ovAttachedSurfaceParticles
{
public:
    static constexpr float c_particleSize = 0.0375f;
    static constexpr float c_releaseRate = 666.0f;

    ovBurnTeleportIn() = default;
    ~ovBurnTeleportIn() override = default;

    static ovScheduledObject* CreationMethod();

    // The archive's block for the class: texture "StarOnCloud", additive alpha, depth test on, depth write
    // off.
    static void InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int index);
    // Forgets the block.
    static void ReleaseStateBlocks();

    // Starts the burn; the parts that fly off as gibs of the type do not burn (none for type 9).
    void Begin(ovSurfaceParticleTestManager::SurfaceParticleObject kind, spSceneNode& carrier, float shrinkStart,
               float duration, ovCharacterGibSetType gibSet);
    // Full size until the shrink start, then 1 − v²; over in the first update past the end.
    void Update() override;
    ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const override { return s_stateBlock; }

    // The class block, null while no render-state block archive exists.
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock;

private:
    float m_duration = 0.0f;
    float m_shrinkStart = 0.0f;
};
