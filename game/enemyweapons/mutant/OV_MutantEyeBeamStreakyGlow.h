#pragma once
// Fifty streaks of light fanning out of the surface the Mutant's eye ray strikes, at about 27 degrees
// above it, flickering as they die away over a quarter of a second. A pooled scheduled object.

#include "game/effects/OV_SphereStreakyGlow.h"

#include "support/SP_Color.h"

#include <memory>

class ovMutantEyeBeamStreakyGlow : public ovHemisphereStreakyGlow
{
public:
    static constexpr float c_duration = 0.25f;
    static constexpr float c_shortestStreak = 1.5f;
    static constexpr float c_longestStreak = 2.5f;
    static constexpr float c_streakWidth = 0.05f;

    // Idle, with its block: texture "mutanteyeraystreakyglow", additive alpha, depth test on, depth
    // write off.
    ovMutantEyeBeamStreakyGlow();
    ~ovMutantEyeBeamStreakyGlow() override;

    // One idle glow; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // The hemisphere glow's Begin (two fresh seeds), then age 0 and the grey colour and streak sizes.
    void Begin(const mlVector3D& centre, const mlVector3D& normal);
    // Ages by the game's step and ends past the duration; else a flickering alpha falling as 1 - u².
    void Update() override;
    // The streaks around the normal, each the same every frame of one glow.
    void Render() override;

    // The direction of a streak for the two unit axes on the surface and the draw r in [0, 1].
    static mlVector3D StreakDirection(const mlVector3D& normal, const mlVector3D& a, const mlVector3D& b, float r);

    float GetAge() const { return m_age; }
    const spColor& GetBaseColour() const { return m_baseColour; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_ownBlock;
    float m_age = 0.0f;
    float m_duration = c_duration;
    spColor m_baseColour{0.35f, 0.35f, 0.35f, 1.0f};
};
