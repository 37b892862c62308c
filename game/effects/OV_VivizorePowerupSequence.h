#pragma once
// A Vivizore powering up, a pooled scheduled object: for 0.79 s a green energy glow swells on its body
// with green electricity bolts crackling round it every step, and at 0.55 s its charge shockwave opens.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"

class ovEnergySuckCharacterGlow;
class spSceneNode;

class ovVivizorePowerupSequence : public ovScheduledObject
{
public:
    static constexpr float c_duration = 0.79f;
    static constexpr float c_shockwaveTime = 0.55f;
    // The glow's colour: green.
    static constexpr uint32_t c_glowColour = 0xFF10FF10u;

    ovVivizorePowerupSequence() = default;
    ~ovVivizorePowerupSequence() override = default;

    // One idle sequence; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // (Re)starts the power-up on the node's body: a glow still held is ended first, then a free energy
    // glow is begun on the node's first child (none when the pool is busy or the node has no child).
    void Begin(spSceneNode& node);
    // Ages by the game's step: while under 0.79 s and holding a glow, the glow swells and one bolt
    // starts; past 0.55 s one try at the shockwave; past 0.79 s the sequence ends.
    void Update() override;
    // Back to the pool, ending the glow it holds.
    void End() override;

    float GetElapsedTime() const { return m_elapsedTime; }
    bool IsShockwaveStarted() const { return m_shockwaveStarted; }
    const mlVector3D& GetPosition() const { return m_position; }
    ovEnergySuckCharacterGlow* GetGlow() const { return m_glow; }

private:
    float m_elapsedTime = 0.0f;
    bool m_shockwaveStarted = false;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    ovEnergySuckCharacterGlow* m_glow = nullptr;
};

// One green electricity bolt round the position, its brightness rising with the strength (0 to 0.5);
// nothing when no lighting stream segment is free.
void ovStartVivizoreElectricityBolt2(float strength, const mlVector3D& position);
