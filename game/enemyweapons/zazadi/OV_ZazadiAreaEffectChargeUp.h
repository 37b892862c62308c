#pragma once
// The Zazadi boss's area-effect charge-up: for 1.6 s the level dims, a point light grows, arcs of plasma
// are thrown round the charge point and a pulsing star of streaks spins round a white core; then a
// full-screen flash frame and a power-down shedding glow rings. All three are pooled in the
// scheduled-object archive; the power-down is also started by each area-effect impact.

#include "game/materials/OV_PointLightSource.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;
class spTexture;

class ovZazadiAreaEffectChargeUpSequence : public ovScheduledObject
{
public:
    static constexpr int c_streakCount = 64;
    static constexpr float c_duration = 1.6f;
    static constexpr float c_plasmaTime = 1.25f;
    static constexpr int c_plasmaPerStep = 4;

    struct Streak
    {
        float m_startAngle;
        float m_angularSpeed;
        float m_length;
        float m_halfWidth;
        // Radians per update, and the updates counted into the pulse.
        float m_pulseStep;
        float m_pulsePhase;
    };

    // The "zazadiareaeffectstreak", "lensflare" and "zazadiareaeffectplasmastream" blocks.
    ovZazadiAreaEffectChargeUpSequence();
    ~ovZazadiAreaEffectChargeUpSequence() override;

    static ovScheduledObject* CreationMethod();

    // The streaks drawn afresh, the light on a free alien behaviour of the background (none: no light),
    // the level fading to half over a second.
    void Begin(const mlVector3D& position, const mlQuaternion& orientation, float size);
    // Pulses, arcs until 1.25 s, the intensity and the light's flicker; past 1.6 s the flash frame and
    // the power-down, then End.
    void Update() override;
    // The streak star, the opaque core and the flares; fatal without a rendering info.
    void Render() override;
    // The light off and the level's lighting back at once.
    void End() override;

    // One arc of plasma in a random upright plane through the position; none without a free segment.
    void StartPlasmaStream(float alpha);

    float GetTime() const { return m_time; }
    float GetIntensity() const { return m_intensity; }
    float GetSize() const { return m_size; }
    const mlVector3D& GetPosition() const { return m_position; }
    const Streak& GetStreak(int i) const { return m_streaks[i]; }
    const ovRetainedPointSubSource& GetLight() const { return m_light; }
    bool HasLight() const { return m_hasLight; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_streakBlock;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_flareBlock;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_plasmaBlock;
    float m_time = 0.0f;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    mlQuaternion m_orientation = mlQuaternionIdentity;
    float m_size = 1.0f;
    float m_intensity = 0.0f;
    Streak m_streaks[c_streakCount];
    spColor m_lightColour{1.0f, 1.0f, 1.0f, 1.0f};
    ovRetainedPointSubSource m_light;
    bool m_hasLight = false;
};

// Six updates of a full-screen flash with a random flare and a lens flare at the charge point.
class ovZazadiAreaEffectFlashFrame : public ovScheduledObject
{
public:
    static constexpr int32_t c_frameCount = 6;
    static constexpr int c_paletteEntries = 256;

    // The add, subtract and streak blocks; "dummywhite" and "lensflare" looked up, the former's palette
    // copied and turned into its channel palettes when it is loaded.
    ovZazadiAreaEffectFlashFrame();
    ~ovZazadiAreaEffectFlashFrame() override;

    static ovScheduledObject* CreationMethod();

    // Active at the position from frame 0.
    void Start(const mlVector3D& position);
    // Ends at the sixth update.
    void Update() override;
    // The flare, the lens flare and the screen: subtract, multiply (only with the palette copy), add.
    void Render() override;

    int32_t GetFrameCount() const { return m_frameCount; }
    const mlVector3D& GetPosition() const { return m_position; }
    bool HasPaletteCopy() const { return m_palette != nullptr; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_addBlock;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_subtractBlock;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_streakBlock;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    int32_t m_frameCount = 0;
    float m_time = 0.0f;
    spTexture* m_white = nullptr;
    std::unique_ptr<uint32_t[]> m_palette;
    spTexture* m_lensFlare = nullptr;
};

// Glow rings shed at a point for three quarters of the duration, fewer each step.
class ovZazadiAreaEffectPowerDown : public ovScheduledObject
{
public:
    ovZazadiAreaEffectPowerDown();
    ~ovZazadiAreaEffectPowerDown() override;

    static ovScheduledObject* CreationMethod();

    // Emits until 0.75 × the duration, ends after it; the impact's rings are fewer and brighter.
    void Begin(const mlVector3D& position, float duration, bool impact, float size);
    void Update() override;
    void Render() override {}

    // The rings of a step at this time: from 5 (2 for an impact) falling towards 1.
    int RingsThisStep() const;
    float GetTime() const { return m_time; }
    float GetDuration() const { return m_duration; }
    float GetEmissionEnd() const { return m_emissionEnd; }
    bool IsImpact() const { return m_impact; }

private:
    float m_time = 0.0f;
    float m_duration = 2.0f;
    float m_emissionEnd = 1.5f;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    spTexture* m_ring = nullptr;
    spTexture* m_impactRing = nullptr;
    bool m_impact = false;
    float m_size = 1.0f;
};
