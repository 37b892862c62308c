#pragma once
// Gloop dripping off the whole of a body for its first seconds: the body's surface-particle sets are
// followed as attached surface particles, and about four times a second a burst of drips (graphics
// event 107) is thrown from every point with the body's own motion, fainter as the effect ages.
// Pooled in the scheduled-object archive; drawn as the attached surface particles are.

#include "game/effects/OV_AttachedSurfaceParticles.h"

#include "support/SP_Color.h"

class ovDrippingGloopAttachedSurfaceParticles : public ovAttachedSurfaceParticles
{
public:
    static constexpr float c_life = 5.5f;
    static constexpr float c_dripInterval = 0.25f;

    ovDrippingGloopAttachedSurfaceParticles() = default;
    ~ovDrippingGloopAttachedSurfaceParticles() override = default;

    // One idle object; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Starts on the node's sets of the kind, dripping in the colour's red, green and blue (its alpha
    // is not used).
    void Begin(ovSurfaceParticleTestManager::SurfaceParticleObject object, spSceneNode& node,
               const spColor& colour);
    // Follows the body; a burst in the first step at least 0.25 s after the last (skipped silently
    // without a behaviour or stem); the alpha fades as 1 - (t / 5.5)^2; ends once the life is reached.
    void Update() override;
    // Ends at once; nothing on an object that has ended already.
    void Kill() { End(); }

    float GetElapsed() const { return m_elapsed; }
    float GetLife() const { return m_life; }
    float GetLastDrip() const { return m_lastDrip; }
    const spColor& GetColour() const { return m_colour; }
    ovSurfaceParticleTestManager::SurfaceParticleObject GetObjectKind() const { return m_object; }
    spSceneNode* GetNode() const { return m_node; }

private:
    float m_elapsed = 0.0f;
    float m_life = 0.0f;
    float m_lastDrip = 0.0f;
    spColor m_colour{1.0f, 1.0f, 1.0f, 1.0f};
    ovSurfaceParticleTestManager::SurfaceParticleObject m_object =
        static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(23);
    spSceneNode* m_node = nullptr;
};
