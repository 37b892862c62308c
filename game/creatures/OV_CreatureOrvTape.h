#pragma once
// The tape barrier: switched and blocking as the laser barrier, but drawn as a glowing band of
// scrolling textures strung between two tape units whose beams flicker, and nothing of it shows while
// it is off.

#include "game/creatures/OV_CreatureBarrier.h"

class ovOrvTapeVisual;

class ovCreatureOrvTape : public ovCreatureBarrierBase
{
    OV_CREATURE_TYPE(ovCreatureOrvTape)

public:
    static constexpr int c_visualCount = 4;
    // The tape runs this far above the barrier's base.
    static constexpr float c_tapeHeight = 1.0f;

    // As the laser barrier, with the ends 1.0 higher, no flicker phase (every visual begins at 1.0)
    // and tape visuals: the band and the units, and their mirror images on sub-level 15 or with
    // "HasMirror". A missing "Width" is fatal.
    explicit ovCreatureOrvTape(const dkObject* placement);
    ~ovCreatureOrvTape() override;

    void Update(float dt) override;
    void Initialise(ovActorBase* actor) override;
    plxCollisionNode* GetCollisionNode() const override;

    // The box on, the hum when none plays, the visuals shown.
    void ActivateBarrier() override;
    // The box off, the hum stopped, "Barrier_Off" at the barrier, the visuals hidden.
    void DeactivateBarrier() override;

    ovOrvTapeVisual* GetVisual(int index) const { return m_visuals[index]; }
    uint32_t GetHumVoice() const { return m_humVoice; }

protected:
    // The box off and the hum stopped, then the base's.
    void DoUninitialise() override;

private:
    ovBarrierEventHandler* m_eventHandler;
    plxCollisionNode* m_collisionNode = nullptr;
    ovOrvTapeVisual* m_visuals[c_visualCount] = {};
    uint32_t m_humVoice = 0;
    mlTransform m_soundTransform;
    mlVector3D m_soundBox;
};
