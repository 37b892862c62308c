#pragma once
// The enemy guns' muzzle effects. Seven kite flashes that grow (the Ruvazuva's shrinks) over a
// fraction of a second and light the surroundings with a short point light, the two Riduri guns'
// also blowing a coloured flame out of the muzzle; and two sprite bursts (HoverDroid laser, Drepp
// bazooka) that start an impact sparkle. Each belongs to one weapon and restarts at every shot.

#include "game/weapons/OV_MuzzleEffectKite.h"

#include "support/SP_Color.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

// The alien point light a flash starts: colour 1 for the lighting domain of bit 4, colour 2 for
// those of bits 1 and 2.
struct ovAlienMuzzleLight
{
    spColor m_first;
    spColor m_second;
    float m_radius;
    float m_attack;
    float m_hold;
    float m_decay;
};

extern const float g_ovAlienMuzzleLightDefaultRadius;
extern const float g_ovAlienMuzzleLightDefaultAttackTime;
extern const float g_ovAlienMuzzleLightDefaultHoldTime;
extern const float g_ovAlienMuzzleLightDefaultDecayTime;

// What the kite flares share: the growth from the start to the end scale, the light and the flame.
class ovEnemyKiteMuzzleFlare : public ovMuzzleEffectKite
{
public:
    static constexpr float c_lifetime = 0.08f;

    // The kite's, then the flame (when the flare has one) and the light (when it has one).
    void Initialise(ovWeaponFireRequestBase* request) override;
    // The kite's; while still active the shape of the scale at t = age / lifetime.
    void Update(float dt) override;

    // The scale at t and the shape it gives: front s, back 0.05 s, width 0.3 s.
    virtual float Scale(float t) const { return m_startScale + t * (m_endScale - m_startScale); }
    virtual void Shape(float s);

    // Null: the flare has none.
    const ovAlienMuzzleLight* GetLight() const { return m_light; }
    const spColor* GetFlameColour() const { return m_flameColour; }

    float m_startScale = 1.0f;
    float m_endScale = 3.0f;

protected:
    ovEnemyKiteMuzzleFlare(ovWeaponBase* owner, float lifetime, spTexture* texture, const ovAlienMuzzleLight* light,
                           const spColor* flameColour);

private:
    const ovAlienMuzzleLight* m_light;
    const spColor* m_flameColour;
};

class ovCreamCornLaserMuzzleFlare : public ovEnemyKiteMuzzleFlare
{
public:
    static const ovAlienMuzzleLight c_light;
    ovCreamCornLaserMuzzleFlare(ovWeaponBase* owner, float lifetime, spTexture* texture);
};

class ovDogPoopLaserMuzzleFlare : public ovEnemyKiteMuzzleFlare
{
public:
    static const ovAlienMuzzleLight c_light;
    ovDogPoopLaserMuzzleFlare(ovWeaponBase* owner, float lifetime, spTexture* texture);
};

// The kite only: the muzzle place is read and not used.
class ovPlantGuyGunMuzzleFlare : public ovEnemyKiteMuzzleFlare
{
public:
    ovPlantGuyGunMuzzleFlare(ovWeaponBase* owner, float lifetime, spTexture* texture);
};

// Also the Zudured gun's, with its own texture.
class ovDezuzuzLaserMuzzleFlare : public ovEnemyKiteMuzzleFlare
{
public:
    static const ovAlienMuzzleLight c_light;
    ovDezuzuzLaserMuzzleFlare(ovWeaponBase* owner, float lifetime, spTexture* texture);
};

class ovBlueRiduriLaserMuzzleFlare : public ovEnemyKiteMuzzleFlare
{
public:
    static const ovAlienMuzzleLight c_light;
    static const spColor c_flameColour;
    ovBlueRiduriLaserMuzzleFlare(ovWeaponBase* owner, float lifetime, spTexture* texture);
};

class ovRiduriLaserMuzzleFlare : public ovEnemyKiteMuzzleFlare
{
public:
    static const ovAlienMuzzleLight c_light;
    static const spColor c_flameColour;
    ovRiduriLaserMuzzleFlare(ovWeaponBase* owner, float lifetime, spTexture* texture);
};

// Shrinks from the end to the start scale, twice as long and wider; its kite shows only after the
// first 0.06 s, its star all the time.
class ovRuvazuvaMuzzleFlare : public ovEnemyKiteMuzzleFlare
{
public:
    static constexpr float c_lifetime = 0.15f;
    static constexpr float c_kiteDelay = 0.06f;
    static const ovAlienMuzzleLight c_light;

    ovRuvazuvaMuzzleFlare(ovWeaponBase* owner, float lifetime, spTexture* texture);

    void Render() override;
    float Scale(float t) const override { return m_startScale + (1.0f - t) * (m_endScale - m_startScale); }
    // Front 2 s, back 0.05 s, width 0.5 s.
    void Shape(float s) override;
};

// A burst: an impact sparkle at the muzzle for the lifetime; it draws nothing itself.
class ovEnemySpriteBurstMuzzleEffect : public ovMuzzleEffectBase
{
public:
    static constexpr float c_lifetime = 0.35f;

    // Deletes the block.
    ~ovEnemySpriteBurstMuzzleEffect() override;

    // Age 0, active; the sparkle at the request's muzzle place.
    void Initialise(ovWeaponFireRequestBase* request) override;

    ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_stateBlock; }
    float GetBurstSize() const { return m_burstSize; }

protected:
    // The block of "dispersal_sprite" from the texture archive, looked up with the folder current
    // (null: the current directory).
    ovEnemySpriteBurstMuzzleEffect(ovWeaponBase* owner, float burstSize, const char* folder);

    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
    float m_burstSize;
};

// Size 0.5, its texture from "/weapons/DreppBazooka/"; also a reddish light.
class ovHoverDroidLaserMuzzleEffect : public ovEnemySpriteBurstMuzzleEffect
{
public:
    static const ovAlienMuzzleLight c_light;

    explicit ovHoverDroidLaserMuzzleEffect(ovWeaponBase* owner);
    void Initialise(ovWeaponFireRequestBase* request) override;
};

// Size 1, its texture from the weapon type's folder.
class ovDreppBazookaMuzzleEffect : public ovEnemySpriteBurstMuzzleEffect
{
public:
    explicit ovDreppBazookaMuzzleEffect(ovWeaponBase* owner);
};
