#pragma once
// Fifty glowing streaks thrown upwards from the centre of the Mech boss's death, fading over 4 s with a
// flicker, a pooled scheduled object drawn with a block of its own. The streaks come from a fixed seed:
// the same every frame.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;

class ovMechBossStreakyGlow : public ovScheduledObject
{
public:
    static constexpr float c_life = 4.0f;
    static constexpr int c_streakCount = 50;
    static constexpr float c_streakWidth = 0.35f;

    // Idle, with its block: texture "plasmaimpact", additive alpha, depth test on, depth write off.
    ovMechBossStreakyGlow();
    ~ovMechBossStreakyGlow() override;

    // One idle glow; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Starts at the position without flicker.
    void Begin(const mlVector3D& position);
    // Ages by the game's step, draws a new flicker from the game's sequence, and ends past its life.
    void Update() override;
    // Fifty sideways bands from the centre; depth write is reset afterwards.
    void Render() override;

    // The alpha, 0..1: the flicker plus 1 - t² of the fraction t of the life.
    float Alpha() const;
    // The tip of streak i, 0 to 49.
    mlVector3D StreakEnd(int32_t streak) const;

    const mlVector3D& GetPosition() const { return m_position; }
    float GetElapsedTime() const { return m_elapsedTime; }
    void SetElapsedTime(float seconds) { m_elapsedTime = seconds; }
    float GetJitter() const { return m_jitter; }
    void SetJitter(float jitter) { m_jitter = jitter; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_stateBlock.get(); }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_stateBlock;
    float m_elapsedTime = 0.0f;
    float m_life = 0.0f;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    float m_jitter = 0.0f;
};
