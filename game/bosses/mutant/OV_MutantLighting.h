#pragma once
// The Mutant's lights: a diffuse, an ambient and two background lights whose colour shows its health
// (green, through yellow, to red) and whose background glow follows its head and pulses; and the red
// lights hung in the tunnel's sections and arches, each a corona sprite and a light of the level's
// stationary set.

#include "game/materials/OV_PointLightSource.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

class spxEffectGroup;
class spxSpriteCylinder;

class ovMutantLightingBehaviour
{
public:
    static constexpr int c_redLightCount = 10;

    // The four lights started; no red light added yet.
    ovMutantLightingBehaviour();
    ovMutantLightingBehaviour(const ovMutantLightingBehaviour&) = delete;
    ovMutantLightingBehaviour& operator=(const ovMutantLightingBehaviour&) = delete;

    // The health colour (fraction in [0, 1]) and the pulse after the step, the glow at the head.
    void SetHealthPerc(float dt, const mlVector3D& headPosition, float health);
    // The colours as the body's set-up gives them.
    void SetColours(const spColor& diffuse, const spColor& ambient, const spColor& background);
    // The four lights let go.
    void EndLights();

    // Green at full health, yellow at half, red at none.
    static spColor HealthColour(float health);
    // The pulse's period at the period time.
    static float PulsePeriod(float periodTime);

    int GetRedLightId(int index) const { return m_redLightIds[index]; }
    void SetRedLightId(int index, int id) { m_redLightIds[index] = id; }
    float GetPeriodTime() const { return m_periodTime; }
    float GetPulseTime() const { return m_pulseTime; }
    const spColor& GetDiffuseColour() const { return m_diffuseColour; }
    const spColor& GetAmbientColour() const { return m_ambientColour; }
    const spColor& GetBackgroundColour() const { return m_backgroundColour; }
    float GetBackgroundRadius() const { return m_backgroundRadius; }
    const mlVector3D& GetBackgroundPosition() const { return m_backgroundPosition; }
    ovRetainedPointSubSource& GetDiffuseLight() { return m_diffuseLight; }

private:
    ovRetainedPointSubSource m_diffuseLight;
    ovRetainedPointSubSource m_ambientLight;
    ovRetainedPointSubSource m_backgroundAmbientLight;
    ovRetainedPointSubSource m_backgroundLight;
    int m_redLightIds[c_redLightCount];
    float m_periodTime = 0.0f;
    float m_pulseTime = 0.0f;
    // What the lights were last given.
    spColor m_diffuseColour{1.0f, 1.0f, 1.0f, 0.2f};
    spColor m_ambientColour{0.0f, 1.0f, 0.0f, 0.0f};
    spColor m_backgroundColour{0.5f, 0.5f, 0.5f, 0.0f};
    float m_backgroundRadius = 25.0f;
    mlVector3D m_backgroundPosition{0.0f, 0.0f, 0.0f};
};

class ovMutantRedPointLight
{
public:
    // Its corona sprite ("redcorona", radius 2, upright, additive) added to the group.
    ovMutantRedPointLight(int index, ovMutantLightingBehaviour* lighting, spxEffectGroup* group);
    // The sprite leaves its group and is deleted.
    virtual ~ovMutantRedPointLight();
    ovMutantRedPointLight(const ovMutantRedPointLight&) = delete;
    ovMutantRedPointLight& operator=(const ovMutantRedPointLight&) = delete;

    // The set's light (added on first use) moved to the point and the sprite shown there.
    void Place(const mlVector3D& at);
    // The sprite hidden; the light stays.
    void Hide();

    int GetIndex() const { return m_index; }
    spxSpriteCylinder* GetSprite() const { return m_sprite; }

private:
    int m_index;
    ovMutantLightingBehaviour* m_lighting;
    spxSpriteCylinder* m_sprite;
};
