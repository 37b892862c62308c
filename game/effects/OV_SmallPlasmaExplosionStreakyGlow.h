#pragma once
// The flash of a small plasma impact, pooled in the scheduled-object archive: 50 bright streaks
// radiating from a point, flickering and fading over its duration. The streaks are the same every frame
// and for every glow of one length.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"

#include <cstdint>

class spTexture;

class ovSmallPlasmaExplosionStreakyGlow : public ovScheduledObject
{
public:
    static constexpr int32_t c_streakCount = 50;
    static constexpr float c_streakWidth = 0.35f;
    // The flicker added to the brightness, either way.
    static constexpr float c_flicker = 0.15f;

    // Idle, with the texture "plasmaimpact" (null without a texture source).
    ovSmallPlasmaExplosionStreakyGlow();
    ~ovSmallPlasmaExplosionStreakyGlow() override = default;

    // One idle glow; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Starts at the centre for the duration, its streaks reaching up to the length along each axis.
    void Begin(const mlVector3D& centre, float duration, float length);
    // Ages by the step; ends once past the duration (in its first update for a duration of 0 or less).
    void Update() override;
    // The base render state with the texture, additive and without depth write: every streak from the
    // centre in the flickering colour. Fatal without a current rendering info.
    void Render() override;

    // The streak's end for the seed-0 sequence: centre + length × (−1 + 2u3, −1 + 2u2, −1 + 2u1).
    // Streak index 0 to 49.
    mlVector3D StreakEnd(int32_t streak) const;
    // The alpha byte for the brightness 1 − p² + flicker, clamped to 0 to 1; p is 1 without a
    // duration.
    uint32_t AlphaFor(float flicker) const;
    // Elapsed time over the duration; 1 without a duration.
    float Progress() const;

    float GetElapsed() const { return m_elapsed; }
    float GetDuration() const { return m_duration; }
    const mlVector3D& GetCentre() const { return m_centre; }
    float GetLength() const { return m_length; }
    spTexture* GetTexture() const { return m_texture; }

private:
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    mlVector3D m_centre{0.0f, 0.0f, 0.0f};
    float m_length = 0.0f;
    spTexture* m_texture;
};
