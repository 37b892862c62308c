#pragma once
// A boiler blowing up: a lens flare and a streaky glow at the burst point, a ball of steam, eight arms
// of smoke and eight of rubble thrown out, small jets of steam over the next second and two big jets
// at the end. Every piece travels with the mutant boss's tunnel. Pooled in the scheduled-object
// archive; the pieces it starts outlive it.

#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"

class ovBoilerExplosionSequence : public ovScheduledObject
{
public:
    static constexpr float c_smallSteamStart = 0.3f;
    static constexpr float c_smallSteamEnd = 1.05f;
    static constexpr float c_smallSteamInterval = 0.15f;
    static constexpr float c_end = 1.2f;
    static constexpr int c_armCount = 8;

    // Idle, its flash the "lensflare" from white to transparent, radius 4 to 0.5 over half a second.
    ovBoilerExplosionSequence();
    ~ovBoilerExplosionSequence() override = default;

    // One idle sequence; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Bursts at the position facing the direction: the flash (without a free sprite none), the streaky
    // glow (without a free one none), the steam ball, the arms. Missing pieces are skipped.
    void Begin(const mlVector3D& position, const mlVector3D& direction);
    // Moves with the tunnel; a small jet about every 0.15 s from 0.3 s to 1.05 s, the big jet after
    // 1.05 s, the second big jet and the end in the first update past 1.2 s.
    void Update() override;

    float GetElapsed() const { return m_elapsed; }
    float GetLastSmallSteam() const { return m_lastSmallSteam; }
    bool IsBigSteamStarted() const { return m_bigSteamStarted; }
    const mlVector3D& GetPosition() const { return m_position; }
    const mlVector3D& GetDirection() const { return m_direction; }
    const ovSpriteBehaviour_GenericFlash& GetFlash() const { return m_flash; }

private:
    float m_elapsed = 0.0f;
    float m_lastSmallSteam = -1.0f;
    bool m_bigSteamStarted = false;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    mlVector3D m_direction{0.0f, 0.0f, 0.0f};
    ovSpriteBehaviour_GenericFlash m_flash;
};
