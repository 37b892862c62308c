/*
 * Plays the flash of an enemy gun when a shot is fired. A kite flare's constructor receives
 * pointers to a light and a flame colour; Initialise starts whichever is not null, and Update then
 * turns elapsed time into a scale and the scale into the kite's lengths. The sprite bursts instead
 * hand their own state block to a sparkle that does the drawing. Lights, flames and sparkles are
 * started by Initialise and not touched again here, so only the kite's shape depends on Update.
 */
#include "game/enemyweapons/OV_EnemyMuzzleFlares.h"

#include "game/effects/OV_QuinZidoderImpactSparkle.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_RiduriFireBehaviour.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "files/HR_Directory.h"
#include "render/extras/textures/SP_TextureArchive.h"

namespace
{

constexpr float c_radius = 4.0f;
constexpr float c_attack = 0.0f;
constexpr float c_hold = 0.1f;
constexpr float c_decay = 0.25f;
constexpr spColor c_halfGrey(0.5f, 0.5f, 0.5f, 0.5f);

// The muzzle place a request fires from; the origin without one.
void MuzzleOf(ovWeaponFireRequestBase* request, mlVector3D& position, mlQuaternion& orientation)
{
    // Both outputs are set before the null test, so a caller can use them without checking the
    // request itself.
    position = mlVector3DZero;
    orientation = mlQuaternionIdentity;
    if (request != nullptr)
        request->GetPositionAndOrientation(position, orientation);
}

void StartLight(const mlVector3D& position, const ovAlienMuzzleLight& light)
{
    ovCreateAlienMuzzlePointLightSource(position, light.m_first, light.m_second, light.m_radius, light.m_attack,
                                        light.m_hold, light.m_decay);
}

spTexture* ArchiveTexture(const char* name)
{
    // Without an archive the result is a null texture, which is passed on to the state block
    // builder.
    spTextureArchive* archive = spTextureArchive::GetInstance();
    return archive != nullptr ? archive->GetTexture(name) : nullptr;
}

} // namespace

const float g_ovAlienMuzzleLightDefaultRadius = c_radius;
const float g_ovAlienMuzzleLightDefaultAttackTime = c_attack;
const float g_ovAlienMuzzleLightDefaultHoldTime = c_hold;
const float g_ovAlienMuzzleLightDefaultDecayTime = c_decay;

// The sums give radius 7 and decay 0.45, so attack, hold and decay add up to 0.55 s and the light
// far outlasts the 0.08 s flash.
const ovAlienMuzzleLight ovCreamCornLaserMuzzleFlare::c_light = {
    spColor(0.12f, 0.15f, 0.18f, 0.0f), c_halfGrey, c_radius + 3.0f, c_attack, c_hold, c_decay + 0.2f};
const ovAlienMuzzleLight ovDogPoopLaserMuzzleFlare::c_light = {
    spColor(0.27f, 0.16f, 0.16f, 2.0f), c_halfGrey, c_radius, c_attack, c_hold, c_decay};
const ovAlienMuzzleLight ovDezuzuzLaserMuzzleFlare::c_light = {
    spColor(0.19f, 0.16f, 0.13f, 0.0f), spColor(0.5f, 0.5f, 0.5f, 0.7f), c_radius, c_attack, c_hold, c_decay};
const ovAlienMuzzleLight ovBlueRiduriLaserMuzzleFlare::c_light = {
    spColor(0.18f, 0.18f, 0.22f, 0.0f), spColor(1.0f, 1.0f, 1.0f, 0.5f), c_radius, c_attack, c_hold, c_decay};
const spColor ovBlueRiduriLaserMuzzleFlare::c_flameColour(0.5f, 0.2f, 1.0f, 1.0f);
// The last four values are literals equal to the shared constants, so a change to c_radius or
// c_decay does not reach this light.
const ovAlienMuzzleLight ovRiduriLaserMuzzleFlare::c_light = {
    spColor(0.25f, 0.16f, 0.16f, 0.0f), spColor(1.0f, 0.5f, 0.5f, 0.5f), 4.0f, 0.0f, 0.1f, 0.25f};
const spColor ovRiduriLaserMuzzleFlare::c_flameColour(0.8f, 0.0f, 1.0f, 1.0f);
const ovAlienMuzzleLight ovRuvazuvaMuzzleFlare::c_light = {
    spColor(0.2f, 0.2f, 0.2f, 0.0f), c_halfGrey, c_radius + 2.0f, c_attack, c_hold, c_decay + 0.3f};
const ovAlienMuzzleLight ovHoverDroidLaserMuzzleEffect::c_light = {
    spColor(0.5f, 0.3f, 0.3f, 0.0f), c_halfGrey, c_radius + 3.0f, c_attack, c_hold, c_decay + 0.2f};

// Kite flares.

ovEnemyKiteMuzzleFlare::ovEnemyKiteMuzzleFlare(ovWeaponBase* owner, float lifetime, spTexture* texture,
                                               const ovAlienMuzzleLight* light, const spColor* flameColour)
    : ovMuzzleEffectKite(owner, lifetime, texture, nullptr), m_light(light), m_flameColour(flameColour)
{
}

// The base runs first because the light is placed at the inherited m_position, while the flame
// asks the request for its own place and direction.
void ovEnemyKiteMuzzleFlare::Initialise(ovWeaponFireRequestBase* request)
{
    ovMuzzleEffectKite::Initialise(request);
    if (m_flameColour != nullptr)
    {
        mlVector3D p;
        mlQuaternion q;
        MuzzleOf(request, p, q);
        // Filled in by the take call and dereferenced only when that call also returned a
        // behaviour; otherwise the flame is skipped and the light still starts.
        ovParticleEmitterStem* stem = nullptr;
        if (auto* flame = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_RiduriFire>(
                ovGraphicsEventsManager::EventType_RiduriFire, stem))
            flame->Begin(*stem, p, q.TransformVector(mlVectorX), *m_flameColour);
    }
    if (m_light != nullptr)
        StartLight(m_position, *m_light);
}

void ovEnemyKiteMuzzleFlare::Update(float dt)
{
    ovMuzzleEffectKite::Update(dt);
    // Once the base has ended the flash, the last shape is left as it was.
    if (!m_active)
        return;
    // A zero duration counts as finished, which avoids the division. With 0.04 s gone of 0.08 s, t
    // is 0.5, the scale 1 + 0.5 * 2 = 2, and the kite gets front 2, back 0.1 and width 0.6.
    Shape(Scale(m_duration > 0.0f ? m_elapsed / m_duration : 1.0f));
}

void ovEnemyKiteMuzzleFlare::Shape(float s)
{
    m_frontLength = s;
    m_backLength = 0.05f * s;
    m_width = 0.3f * s;
}

// The base keeps the address of the light, not a copy, so the light has to be a static that
// outlives the flare.
ovCreamCornLaserMuzzleFlare::ovCreamCornLaserMuzzleFlare(ovWeaponBase* owner, float lifetime, spTexture* texture)
    : ovEnemyKiteMuzzleFlare(owner, lifetime, texture, &c_light, nullptr)
{
}

ovDogPoopLaserMuzzleFlare::ovDogPoopLaserMuzzleFlare(ovWeaponBase* owner, float lifetime, spTexture* texture)
    : ovEnemyKiteMuzzleFlare(owner, lifetime, texture, &c_light, nullptr)
{
}

// With neither light nor flame, Initialise does no more than the base kite's.
ovPlantGuyGunMuzzleFlare::ovPlantGuyGunMuzzleFlare(ovWeaponBase* owner, float lifetime, spTexture* texture)
    : ovEnemyKiteMuzzleFlare(owner, lifetime, texture, nullptr, nullptr)
{
}

ovDezuzuzLaserMuzzleFlare::ovDezuzuzLaserMuzzleFlare(ovWeaponBase* owner, float lifetime, spTexture* texture)
    : ovEnemyKiteMuzzleFlare(owner, lifetime, texture, &c_light, nullptr)
{
}

// The non-null colour is what makes Initialise start a flame.
ovBlueRiduriLaserMuzzleFlare::ovBlueRiduriLaserMuzzleFlare(ovWeaponBase* owner, float lifetime, spTexture* texture)
    : ovEnemyKiteMuzzleFlare(owner, lifetime, texture, &c_light, &c_flameColour)
{
}

ovRiduriLaserMuzzleFlare::ovRiduriLaserMuzzleFlare(ovWeaponBase* owner, float lifetime, spTexture* texture)
    : ovEnemyKiteMuzzleFlare(owner, lifetime, texture, &c_light, &c_flameColour)
{
}

ovRuvazuvaMuzzleFlare::ovRuvazuvaMuzzleFlare(ovWeaponBase* owner, float lifetime, spTexture* texture)
    : ovEnemyKiteMuzzleFlare(owner, lifetime, texture, &c_light, nullptr)
{
}

void ovRuvazuvaMuzzleFlare::Render()
{
    // The age is tested here too, so nothing is drawn past the duration even if m_active is still
    // set.
    if (!m_active || m_stateBlock == nullptr || m_elapsed > m_duration)
        return;
    RenderFlare();
    // At the default 0.15 s the kite is seen for the last 0.09 s; a lifetime of 0.06 s or less
    // would never show it.
    if (m_elapsed > c_kiteDelay)
        RenderKite();
}

// As the scale runs down from 3 to 1, the front shrinks from 6 to 2 and the width from 1.5 to 0.5.
void ovRuvazuvaMuzzleFlare::Shape(float s)
{
    m_frontLength = 2.0f * s;
    m_backLength = 0.05f * s;
    m_width = 0.5f * s;
}

// Sprite bursts.

ovEnemySpriteBurstMuzzleEffect::ovEnemySpriteBurstMuzzleEffect(ovWeaponBase* owner, float burstSize, const char* folder)
    : ovMuzzleEffectBase(owner, c_lifetime), m_burstSize(burstSize)
{
    // The folder must be current before the texture is looked up by its bare name, and the pop
    // below has the same condition so that the directory stack stays balanced.
    if (folder != nullptr)
        hrDirectory::Push(folder);
    m_stateBlock = ovWeaponVisualUtility::BuildAdditiveStateBlock(ArchiveTexture("dispersal_sprite"));
    if (folder != nullptr)
        hrDirectory::Pop();
}

ovEnemySpriteBurstMuzzleEffect::~ovEnemySpriteBurstMuzzleEffect()
{
    // The block was built for this effect alone in the constructor, so it is freed here.
    delete m_stateBlock;
}

void ovEnemySpriteBurstMuzzleEffect::Initialise(ovWeaponFireRequestBase* request)
{
    ovMuzzleEffectBase::Initialise(request);
    mlVector3D p;
    mlQuaternion q;
    MuzzleOf(request, p, q);
    // The sparkle runs for m_duration, 0.35 s from the constructor, and draws with this effect's
    // block.
    ovQuinZidoderImpactSparkle::Occur(p, q, nullptr, m_stateBlock, m_duration, m_burstSize, 0.0f);
}

ovHoverDroidLaserMuzzleEffect::ovHoverDroidLaserMuzzleEffect(ovWeaponBase* owner)
    : ovEnemySpriteBurstMuzzleEffect(owner, 0.5f, "/weapons/DreppBazooka/")
{
}

void ovHoverDroidLaserMuzzleEffect::Initialise(ovWeaponFireRequestBase* request)
{
    ovEnemySpriteBurstMuzzleEffect::Initialise(request);
    mlVector3D p;
    mlQuaternion q;
    // The base's Initialise keeps its muzzle place in locals, so it is read again for the light.
    MuzzleOf(request, p, q);
    StartLight(p, c_light);
}

// The null folder means no push, so the texture comes from whichever directory is current at
// construction.
ovDreppBazookaMuzzleEffect::ovDreppBazookaMuzzleEffect(ovWeaponBase* owner)
    : ovEnemySpriteBurstMuzzleEffect(owner, 1.0f, nullptr)
{
}
