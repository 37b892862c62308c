#pragma once
// Where the Zazadi boss's area-effect shot comes down: a short burst of explosions scattered round the
// landing point, each firing mist, a power-down glow, a hemisphere of streaks, three flat rings, rays
// of escaping light, halo particles, a screen flash with a lens flare, sparks, a light and a shake.
// Every piece is pooled in the scheduled-object archive; a missing one is left out.

#include "game/effects/OV_ConcentricRings.h"
#include "game/effects/OV_SphereStreakyGlow.h"
#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;

// One explosion at the point, its pieces scaled by the size.
void ovZazadiAreaEffectImpactExplosionOccur(const mlVector3D& point, float size);

class ovZazadiAreaEffectImpactExplosionSequence : public ovScheduledObject
{
public:
    ovZazadiAreaEffectImpactExplosionSequence() = default;
    ~ovZazadiAreaEffectImpactExplosionSequence() override = default;

    static ovScheduledObject* CreationMethod();

    // The first explosion at the centre at once; count - 1 more between half the spread and the spread
    // from it, 0.132 to 0.231 s apart. Below a count of 2 the sequence ends at once.
    void Begin(const mlVector3D& centre, float size, float spread, int32_t count);
    void Update() override;

    float GetTimeToNext() const { return m_timeToNext; }
    int32_t GetExplosionsLeft() const { return m_explosionsLeft; }
    const mlVector3D& GetCentre() const { return m_centre; }
    float GetSize() const { return m_size; }
    float GetSpread() const { return m_spread; }

private:
    mlVector3D m_centre{0.0f, 0.0f, 0.0f};
    float m_timeToNext = 0.0f;
    int32_t m_explosionsLeft = 0;
    float m_spread = 1.0f;
    float m_size = 1.0f;
};

// A brief whitening of the screen in the explosion's fifth to eighth updates, with a lens flare sprite.
class ovZazadiAreaEffectImpactFlashFrame : public ovScheduledObject
{
public:
    static constexpr int32_t c_frameCount = 8;

    ovZazadiAreaEffectImpactFlashFrame();
    ~ovZazadiAreaEffectImpactFlashFrame() override;

    static ovScheduledObject* CreationMethod();

    // Active from frame 0; the lens flare begun on a free sprite at the point, when there is one.
    void Start(const mlVector3D& point, float size);
    // Ends at the eighth update.
    void Update() override;
    // The screen at counts 4 to 7 only: 0.125, 0.5, 0.25, 0.075 of white added.
    void Render() override;

    // The brightness drawn at a frame count, 0 for none.
    static float Brightness(int32_t frameCount);
    int32_t GetFrameCount() const { return m_frameCount; }
    ovSpriteBehaviour_GenericFlash& GetFlash() { return m_flash; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_block;
    float m_time = 0.0f;
    int32_t m_frameCount = 0;
    ovSpriteBehaviour_GenericFlash m_flash;
};

// 64 rays of light shooting out of the upper half-space round the point and fading over 0.65 s.
class ovZazadiAreaEffectImpactEscapingLight : public ovScheduledObject
{
public:
    static constexpr int c_rayCount = 64;
    static constexpr int c_baseCount = 12;

    ovZazadiAreaEffectImpactEscapingLight();
    ~ovZazadiAreaEffectImpactEscapingLight() override;

    static ovScheduledObject* CreationMethod();

    void Begin(const mlVector3D& centre, float size);
    void Update() override;
    // One camera-facing streak a ray; none at time 0. Fatal without a rendering info.
    void Render() override;

    // A ray's length now.
    float RayLength() const;
    const mlVector3D& GetRay(int i) const { return m_rays[i]; }
    float GetTime() const { return m_time; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_block;
    float m_time = 0.0f;
    float m_duration = 0.65f;
    mlVector3D m_centre{0.0f, 0.0f, 0.0f};
    float m_size = 1.0f;
    mlVector3D m_rays[c_rayCount];
};

// Three flat light-blue rings flaring upwards round +Z, growing and fading over half a second.
class ovZazadiAreaEffectConcentricRings : public ovConcentricRings
{
public:
    static constexpr float c_life = 0.5f;

    ovZazadiAreaEffectConcentricRings();
    ~ovZazadiAreaEffectConcentricRings() override;

    static ovScheduledObject* CreationMethod();

    // Started through ovConcentricRings::Begin; then the scale and time set here.
    void Start(const mlVector3D& point, float scale);
    void Update() override;
    void Render() override { ovConcentricRings::Render(); }

    float GetTime() const { return m_time; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_block;
    float m_time = 0.0f;
    float m_scale = 1.0f;
};

// The hemisphere of streaks over the point, shrinking and fading over 0.75 s.
class ovZazadiAreaEffectImpactStreakyGlow : public ovHemisphereStreakyGlow
{
public:
    ovZazadiAreaEffectImpactStreakyGlow();
    ~ovZazadiAreaEffectImpactStreakyGlow() override;

    static ovScheduledObject* CreationMethod();

    void Begin(const mlVector3D& centre, const mlVector3D& axis, float size);
    void Update() override;

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_block;
    float m_time = 0.0f;
    float m_duration = 0.0f;
    float m_size = 1.0f;
};
