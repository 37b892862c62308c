/*
 * Colours and pulses the boss lights from its health, and hangs red lights in the tunnel. Each
 * step SetHealthPerc turns the health fraction into one colour and scales it by a different
 * brightness for the diffuse, ambient and background lights. A red light pairs a sprite it owns
 * with an entry in the shared stationary set, whose id is kept by the lighting behaviour.
 */
#include "game/bosses/mutant/OV_MutantLighting.h"

#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_StationaryPointLightSource.h"
#include "game/materials/OV_TextureSource.h"

#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_Sprite.h"
#include "support/ML_Scalar.h"

namespace
{

// Colours are written (alpha, red, green, blue), as the lights' tables give them.
constexpr spColor LightingArgb(float a, float r, float g, float b)
{
    // spColor takes alpha last, so the arguments are reordered here.
    return spColor(r, g, b, a);
}

constexpr float ambientBrightness = 0.05f;
constexpr float diffuseBrightness = 1.5f;
constexpr float backgroundLightBrightnessMin = 0.2f;
constexpr float backgroundLightBrightnessMax = 0.4f;
constexpr float backgroundAmbient = 0.25f;
constexpr float backgroundAmbientRadius = 0.3f;
constexpr float backgroundLightRadiusMin = 10.0f;
constexpr float backgroundLightRadiusMax = 12.0f;
constexpr float backgroundLightPeriodMin = 1.0f;
constexpr float backgroundLightPeriodMax = 2.0f;
constexpr float lightPeriodPeriod = 10.0f;

// The stationary lights' domain.
constexpr int c_redLightDomain = ovDynamicLightingDomain_PlayerCharacter;
constexpr int c_backgroundDomain = ovDynamicLightingDomain_MutantBossBackground;
constexpr int c_additiveBlend = 4;
const char c_redLightFlicker[] = "YXWVUTSRQPQRSTUVWXYZ";

float LightingFastSine(float angle)
{
    return mlSinFast(mlAngleNormalise(angle));
}

// Alpha is scaled along with the colour.
spColor LightingScaled(const spColor& c, float k)
{
    return spColor(c.r * k, c.g * k, c.b * k, c.a * k);
}

} // namespace

ovMutantLightingBehaviour::ovMutantLightingBehaviour()
{
    m_diffuseLight.Start(ovDynamicLightingDomain_PlayerCharacter | ovDynamicLightingDomain_Creatures, 1,
                         mlVector3D(0.0f, 0.0f, -20.0f), LightingArgb(0.2f, 1.0f, 1.0f, 1.0f), 100.0f);
    m_ambientLight.Start(ovDynamicLightingDomain_Creatures, 1, mlVector3D(0.0f, 0.0f, 20.0f),
                         LightingArgb(0.0f, 0.0f, 1.0f, 0.0f), 100.0f);
    m_backgroundAmbientLight.Start(c_backgroundDomain, 0, mlVector3DZero, LightingArgb(0.0f, 0.2f, 0.2f, 0.2f), 30.0f);
    m_backgroundLight.Start(c_backgroundDomain, 0, mlVector3DZero, LightingArgb(0.0f, 0.5f, 0.5f, 0.5f), 25.0f);
    // -1 marks a red light that has not been added to the stationary set; Place tests for it.
    for (int& id : m_redLightIds)
        id = -1;
}

// These colours last until the next SetHealthPerc, which overwrites all three.
void ovMutantLightingBehaviour::SetColours(const spColor& diffuse, const spColor& ambient, const spColor& background)
{
    m_diffuseColour = diffuse;
    m_ambientColour = ambient;
    m_backgroundColour = background;
    m_diffuseLight.SetColor(diffuse);
    m_ambientLight.SetColor(ambient);
    m_backgroundLight.SetColor(background);
}

void ovMutantLightingBehaviour::EndLights()
{
    m_diffuseLight.End(0.0f);
    m_ambientLight.End(0.0f);
    m_backgroundAmbientLight.End(0.0f);
    m_backgroundLight.End(0.0f);
}

// Two straight blends that meet at half health. At 0 the red, green and blue are (1, 0.226,
// 0.226), at 0.5 both branches give (0.748, 0.748, 0), and at 1 the result is (0.748, 1, 0.226).
// The fraction is not clamped, so it must lie in [0, 1].
spColor ovMutantLightingBehaviour::HealthColour(float h)
{
    if (h <= 0.5f)
    {
        const float t = 2.0f * h;
        return LightingArgb(0.2f, 1.0f + t * (0.748f - 1.0f), 0.226f + t * (0.748f - 0.226f), 0.226f * (1.0f - t));
    }
    const float t = 2.0f * (h - 0.5f);
    return LightingArgb(0.2f, 0.748f, 0.748f + t * (1.0f - 0.748f), 0.226f * t);
}

// The period itself swings between one and two seconds over a ten second cycle: 1.5 at time 0, 2
// at 2.5 and 1 at 7.5.
float ovMutantLightingBehaviour::PulsePeriod(float periodTime)
{
    return backgroundLightPeriodMin + 0.5f * (1.0f + LightingFastSine(c_mlTwoPi * periodTime / lightPeriodPeriod)) *
                                          (backgroundLightPeriodMax - backgroundLightPeriodMin);
}

void ovMutantLightingBehaviour::SetHealthPerc(float dt, const mlVector3D& headPosition, float health)
{
    const spColor c = HealthColour(health);
    m_periodTime += dt;
    m_pulseTime += dt;
    const float period = PulsePeriod(m_periodTime);
    // g runs from 0 to 1 and drives both brightness and radius of the glow. At g = 0.5 the
    // brightness factor is 0.8 * 0.3 = 0.24 and the radius is 11.
    const float g = 0.5f * (1.0f + LightingFastSine(c_mlTwoPi * m_pulseTime / period));
    // Taking off whole periods leaves the sine where it was, so the pulse does not jump. The loop
    // covers a step longer than one period.
    while (m_pulseTime > period)
        m_pulseTime -= period;
    while (m_periodTime > lightPeriodPeriod)
        m_periodTime -= lightPeriodPeriod;

    m_diffuseColour = LightingScaled(c, 0.8f * diffuseBrightness);
    m_ambientColour = LightingScaled(c, 0.8f * ambientBrightness);
    m_backgroundColour =
        LightingScaled(c, 0.8f * (backgroundLightBrightnessMin +
                          g * (backgroundLightBrightnessMax - backgroundLightBrightnessMin)));
    m_backgroundRadius = backgroundLightRadiusMin + g * (backgroundLightRadiusMax - backgroundLightRadiusMin);
    m_backgroundPosition = headPosition;
    m_diffuseLight.SetColor(m_diffuseColour);
    m_ambientLight.SetColor(m_ambientColour);
    m_backgroundLight.SetColor(m_backgroundColour);
    m_backgroundLight.SetRadius(m_backgroundRadius);
    m_backgroundLight.SetPosition(headPosition);
    m_backgroundAmbientLight.SetColor(LightingArgb(1.0f, backgroundAmbient, backgroundAmbient, backgroundAmbient));
    m_backgroundAmbientLight.SetRadius(backgroundAmbientRadius);
}

// The sprite is owned by this object, while the lighting behaviour is only pointed to and must
// outlive it. The sprite is created even without a texture source or a group.
ovMutantRedPointLight::ovMutantRedPointLight(int index, ovMutantLightingBehaviour* lighting, spxEffectGroup* group)
    : m_index(index), m_lighting(lighting), m_sprite(new spxSpriteCylinder)
{
    ovTextureSource* textures = ovTextureSource::GetInstance();
    m_sprite->SetTexture(textures != nullptr ? textures->GetTexture(kswString("redcorona"), ovTextureStorage_Effects)
                                             : nullptr);
    m_sprite->SetRadius(2.0f);
    m_sprite->SetAxis(mlVector3D(0.0f, 0.0f, 1.0f));
    m_sprite->FrameTexture(mlVector2D(0.0f, 0.5f), mlVector2D(1.0f, 1.0f));
    m_sprite->SetDisabled(false);
    if (group != nullptr)
        group->AddEffect(m_sprite);
    m_sprite->SetPixelBlend(c_additiveBlend);
    m_sprite->SetDepthBias(0.4f);
    m_sprite->SetColor(LightingArgb(1.0f, 0.25f, 0.25f, 0.25f));
}

ovMutantRedPointLight::~ovMutantRedPointLight()
{
    // The sprite leaves its group before it is deleted, so the group is not left with a dangling
    // pointer.
    if (spxEffectGroup* group = m_sprite->GetGroup())
        group->RemoveEffect(m_sprite);
    delete m_sprite;
}

void ovMutantRedPointLight::Place(const mlVector3D& at)
{
    ovDynamicLightingControl* control = ovDynamicLightingControl::s_instance;
    ovStationaryPointLightSourceSet* set =
        control != nullptr ? control->GetStaticPointLightSourceSet(c_redLightDomain) : nullptr;
    // Without a lighting control, a light set or a behaviour, only the sprite is placed.
    if (m_index < ovMutantLightingBehaviour::c_redLightCount && set != nullptr && m_lighting != nullptr)
    {
        // The light is added at the origin on the first placing and moved by the next statement,
        // so later calls need only move it. The id is kept in the behaviour, under this light's
        // index.
        if (m_lighting->GetRedLightId(m_index) == -1)
            m_lighting->SetRedLightId(m_index, set->AddSubSource(mlVector3DZero, LightingArgb(0.0f, 0.2f, 0.1f, 0.1f), 1.0f,
                                                                 c_redLightFlicker));
        set->SetSubSourcePosition(m_lighting->GetRedLightId(m_index), at);
    }
    // The sprite sits half its axis below the point: for a light at z = 6.8 it is placed at z =
    // 6.3.
    m_sprite->SetPosition(at - m_sprite->GetAxis() * 0.5f);
    m_sprite->SetDisabled(false);
}

void ovMutantRedPointLight::Hide()
{
    // Place clears this flag again, so a light can be hidden and shown any number of times.
    m_sprite->SetDisabled(true);
}
