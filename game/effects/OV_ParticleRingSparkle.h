#pragma once
// A ring of sprites bursting outward from the sparkle's centre in its local y-z plane: the radius
// eases out along a quarter sine wave, each sprite is pushed in or out by a noise value of its own
// (a new noise phase at every reset), and the alpha falls linearly to zero. The sprites lie in the
// ring's plane or face the camera.

#include "game/effects/OV_SparkleBase.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

class ovParticleRingSparkle : public ovSparkleBase
{
    SP_DECLARE_TYPE(ovParticleRingSparkle)

public:
    // Flag: camera-facing sprites.
    static constexpr int32_t c_flagCameraFacing = 1;

    explicit ovParticleRingSparkle(ovSparkleManager* manager);
    ~ovParticleRingSparkle() override = default;

    // Lends a ring (scale 1) and gives it the parameters; null when none is free.
    static ovParticleRingSparkle* Occur(const mlVector3D& position, const mlQuaternion& orientation,
                                        ovGenericInterfaceReduced_RenderStateBlock* stateBlock, spSceneNode* parent,
                                        float radius, float duration, float delay, int32_t count, float noiseAmount,
                                        float spriteSize, int32_t flags);

    // The base reset, the radius back to 0 and a new noise phase.
    void Reset() override;
    // Switches off once the clock is no longer below the duration.
    void UpdateSparkle(float dt) override;
    void Render() override;
    void RenderCameraFacing();

    // False while nothing shows (not updated, within the delay); otherwise sets the current radius
    // for the clock and the sprites' packed colour.
    bool Prepare(uint32_t& colour);
    // Sprite i's centre before the node's rotation, at the current radius.
    mlVector3D Centre(int i) const;
    float GetPhase() const { return m_phase; }

    float m_duration = 0.5f;
    float m_currentRadius = 0.0f;
    float m_radius = 1.0f;
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    float m_phase = 0.0f;
    float m_delay = 0.0f;
    int32_t m_count = 0;
    float m_noiseAmount = 0.0f;
    int32_t m_flags = 0;
    float m_spriteSize = 0.0f;

private:
};
