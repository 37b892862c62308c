#pragma once
// A fog vortex: small fog particles shed by a scene node (a character's thigh) while it moves through a
// fog layer. Standing, they spread about the node; moving, they are shed behind it, turning to its side,
// and drawn back towards a point beside its wake. It learns whether it stands in fog, and the fog's
// colour there, by asking the volume-query control; in a level without fog it ends at its first update.
// A floating scheduled object.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Transform.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
class spSceneNode;

class ovFogVortex : public ovScheduledObject
{
public:
    static constexpr int c_particleCount = 150;
    static constexpr float c_particleLife = 1.5f;
    static constexpr float c_sizeFactor = 0.45f;
    static constexpr float c_strength = 0.25f;
    static constexpr float c_pulseSteps = 300.0f;
    static constexpr float c_reaimTime = 0.25f;
    static constexpr float c_movingSpeedSquared = 0.1f;

    struct Particle
    {
        mlVector3D m_position{0.0f, 0.0f, 0.0f};
        mlVector3D m_attractor{0.0f, 0.0f, 0.0f};
        mlVector3D m_velocity{0.0f, 0.0f, 0.0f};
        uint32_t m_colour = 0;
        float m_age = c_particleLife;

        bool IsAlive() const { return m_age < c_particleLife; }
    };

    // All particles dead.
    ovFogVortex();
    ~ovFogVortex() override;

    // A new vortex on the node, kept by the scheduled-object archive as a floating object and begun; null
    // without an archive.
    static ovFogVortex* Occur(spSceneNode& node, bool left);

    // Follows the node; the wake turns to the left for a left vortex. Idle, every particle dead, nothing
    // known of the node's last place.
    void Begin(spSceneNode& node, bool left);
    // The first update ends the vortex when nothing answers fog queries. Then it sheds this update's
    // particles (inside fog only) and moves the live ones, drawn to their attractor with a pulse.
    void Update() override;
    // The live particles as sprites, fading with age and growing.
    void Render() override;

    // Sheds the particles of one update.
    void Release();
    // Places one particle in the next dead slot after the cursor (dropped when none is dead).
    void Release(const Particle& particle);

    // The archive's block for the class: the common texture "particle", alpha blend, depth test on, depth
    // write off.
    static void InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int index);
    // Forgets the block.
    static void ReleaseStateBlocks();

    const Particle& GetParticle(int index) const { return m_particles[index]; }
    Particle& GetParticle(int index) { return m_particles[index]; }
    int GetAliveCount() const;
    bool IsIdle() const { return m_idle; }
    bool IsLeft() const { return m_left; }
    const mlVector3D& GetAttractor() const { return m_attractor; }
    int GetCursor() const { return m_cursor; }
    float GetPulseCounter() const { return m_pulseCounter; }

    // The class block, null while no render-state block archive exists.
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock;

private:
    spSceneNode* m_node = nullptr;
    Particle* m_particles;
    float m_pulseCounter = 0.0f;
    bool m_left = false;
    mlVector3D m_previousCentre{0.0f, 0.0f, 0.0f};
    mlTransform m_previousTransform;
    bool m_valid = false;
    float m_reaimTimer = 0.0f;
    mlVector3D m_attractor{0.0f, 0.0f, 0.0f};
    int32_t m_cursor = 0;
    bool m_fogTested = false;
    bool m_idle = true;
};
