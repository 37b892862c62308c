#pragma once
// The Kelortian's power-up glow: before a bomb run a glowing sprite grows at the muzzle of its body (the
// "FIRE" node of its model) while a thin stream of streaks spurts forward from it (graphics event 65).
// A scene node of its own, it hangs under the fire node while it runs, counts its time in game steps,
// reports its peak from 0.8 of its duration on and holds its last size until stopped. A glow built on a
// body without a "FIRE" node still counts and peaks, but neither hangs, emits nor draws.

#include "render/scene/SP_SceneNode.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

class ovKelortianPowerupSequence : public spSceneNode
{
public:
    // From this fraction of the duration on the glow has peaked.
    static constexpr float c_peakFraction = 0.8f;
    // The glow's size at its full duration, before the flicker.
    static constexpr float c_fullSize = 0.5f;
    static constexpr uint32_t c_colour = 0x7F7F7F7Fu;

    // Idle and detached; the glow block ("/weapons/kelortianbomb/area_projectile") and the actor node's
    // "FIRE" node, which may be missing.
    explicit ovKelortianPowerupSequence(spSceneNode& actorNode);
    ~ovKelortianPowerupSequence() override;

    // Starts (or restarts) the glow for the duration: the clock and the peak cleared, hung under the fire
    // node and drawn.
    void StartPowerup(float duration);
    // Idle: detached and hidden; the peak is kept.
    void Stop();
    // One game step of a running glow (the step time of the game; dt is not used): the peak recomputed,
    // and while below the full duration the fraction taken and a spurt of streaks along the fire node's
    // x axis. A duration of 0 or below peaks at once, spurts nothing and stays at size 0.
    virtual void UpdateSimulation(float dt);
    // A running glow's sprite at the fire node: fraction × 0.5 × (0.9 + 0.2 n), n the flicker there; depth
    // write and test back to their preference.
    void Render() override;

    bool IsActive() const { return m_active; }
    bool IsPeak() const { return m_peak; }
    float GetTime() const { return m_time; }
    float GetFraction() const { return m_fraction; }
    // The sprite's size now.
    float GetSize() const;
    spSceneNode* GetFireNode() const { return m_fireNode; }
    ovGenericInterfaceReduced_RenderStateBlock* GetBlock() const { return m_block; }

private:
    ovGenericInterfaceReduced_RenderStateBlock* m_block;
    bool m_active = false;
    bool m_peak = false;
    float m_duration = 0.0f;
    float m_time = 0.0f;
    float m_fraction = 0.0f;
    spSceneNode* m_fireNode;
};
