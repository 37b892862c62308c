#pragma once
// The Zazadi boss's electric shot: a ball of electricity flying straight at 40 a second that throws
// lightning at surfaces within 10 of it every 0.264 s, keeps lightning links to its launch point for
// its first 0.3 s, and bursts into rings, coronae and a flash where it hits; gone after 4 s.

#include "game/materials/OV_PointLightSource.h"
#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponBase.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovParticleEmitterBehaviour_GenericSmokeTrail;
class ovPhysicalProjectileLogic;
class ovZazadiElectricityVisual;

// Fires one electricity ball from a place of the caller's choosing.
class ovZazadiElectricityWeapon : public ovProjectileWeaponBase
{
public:
    // With firing traits for the prototype file's levels.
    ovZazadiElectricityWeapon();
    ~ovZazadiElectricityWeapon() override = default;

    void UpdateWeapon(float dt) override;
    // The shared step, then the request's projectile launched from the place and taken off the request:
    // this weapon, or null when the step refused or the request held no projectile.
    ovWeaponBase* FireWeaponPrimaryAt(ovWeaponFireRequestBase* request, const mlVector3D& position,
                                      const mlQuaternion& orientation);
};

class ovZazadiElectricityProjectile : public ovProjectileBase
{
public:
    static constexpr float c_speed = 40.0f;
    static constexpr float c_lifetime = 4.0f;
    static constexpr float c_surfaceBoltPeriod = 0.264f;
    static constexpr float c_linkPeriod = 0.125f;
    static constexpr float c_linkTime = 0.3f;
    static constexpr float c_reach = 10.0f;
    static constexpr int32_t c_trailCount = 3;
    static constexpr int32_t c_sceneTypes = 0x7000000;
    // "PlayerCharacter" and "Background".
    static constexpr int c_lightDomains = 18;
    static constexpr int c_lightDomain = 16;

    // A point mass on an "AlienWeaponEntity" node ended by its impacts, the spinner visual, constant
    // damage, the two flashes, an idle light; collision off.
    ovZazadiElectricityProjectile();
    // The trails let go.
    ~ovZazadiElectricityProjectile() override;

    // Launched at 40 a second along the orientation with its three trails and light, each when free;
    // the lightning timers wound up.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The lightning, the step, the light flickering between 75 and 100 %, the trails following; false
    // once past 4 s.
    bool Update(float dt) override;
    // The base's clean-up; the trails let go, the light out at once.
    void Cleanup() override;
    // The world flash, two coronae, three spark rings (graphics event 173) and a short light, a quarter
    // off the surface.
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // The creature flash, two coronae, three smaller spark rings and the glow rings (graphics event 174).
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;

    ovPhysicalProjectileLogic* GetPhysicalLogic() const { return m_physicalLogic; }
    ovZazadiElectricityVisual* GetElectricityVisual() const { return m_electricityVisual; }
    ovParticleEmitterBehaviour_GenericSmokeTrail* GetTrail(int32_t i) const { return m_trails[i]; }
    const ovRetainedPointSubSource& GetLight() const { return m_light; }
    const ovSpriteBehaviour_GenericFlash& GetWorldFlash() const { return m_worldFlash; }
    const ovSpriteBehaviour_GenericFlash& GetCreatureFlash() const { return m_creatureFlash; }
    float GetFlightTime() const { return m_flightTime; }
    float GetSurfaceBoltTimer() const { return m_surfaceBoltTimer; }
    float GetLinkTimer() const { return m_linkTimer; }
    const mlVector3D& GetLaunchPosition() const { return m_launchPosition; }

private:
    // Surface bolts every period, links to the launch point while young.
    void UpdateLightningBolts();
    void LetTrailsGo();

    ovPhysicalProjectileLogic* m_physicalLogic = nullptr;
    ovZazadiElectricityVisual* m_electricityVisual = nullptr;
    ovRetainedPointSubSource m_light;
    float m_flightTime = 0.0f;
    spColor m_lightColour{0.0f, 0.0f, 0.0f, 0.0f};
    ovSpriteBehaviour_GenericFlash m_worldFlash;
    ovSpriteBehaviour_GenericFlash m_creatureFlash;
    float m_surfaceBoltTimer = 0.0f;
    float m_surfaceBoltPeriod = 0.0f;
    float m_linkTimer = 0.0f;
    float m_linkPeriod = 0.0f;
    mlVector3D m_launchPosition{0.0f, 0.0f, 0.0f};
    ovParticleEmitterBehaviour_GenericSmokeTrail* m_trails[c_trailCount] = {};
};
