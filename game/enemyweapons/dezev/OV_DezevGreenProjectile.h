#pragma once
// The Dezev's tazer shot: a glowing green bolt jittering sideways as it flies, a ribbon trail behind it
// that burns up when it is let go, green flashes, swirls and sparks where it hits; gone after 3 s.

#include "game/enemyweapons/dezev/OV_DezevProjectileSupport.h"
#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"
#include "support/UT_CircularArray.h"

#include <cstdint>
#include <memory>

class ovDezevGreenProjectileTrail;
class ovGenericInterfaceReduced_RenderStateBlock;
class ovPhysicalProjectileLogic;

class ovDezevGreenProjectileWeapon : public ovProjectileWeaponBase
{
public:
    // Type 48, firing traits for the prototype file's levels and the muzzle effect.
    ovDezevGreenProjectileWeapon();
    // The shared step and the request's projectile launched from the muzzle; the traits count every
    // shot, held or not. False when the step refused or the request held no projectile.
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override;
};

class ovDezevGreenProjectileMuzzleEffect : public ovMuzzleEffectBase
{
public:
    static constexpr float c_duration = 0.5f;
    static constexpr float c_streakTime = 0.2f;

    explicit ovDezevGreenProjectileMuzzleEffect(ovWeaponBase* owner);
    ~ovDezevGreenProjectileMuzzleEffect() override;

    // The four flashes, the ring (graphics event 188) across the firing direction and two lights.
    void Initialise(ovWeaponFireRequestBase* request) override;
    // From the second update on, once, a streaky corona at the muzzle; then the time.
    void Update(float dt) override;
    // The streak along the camera's Y axis for the first 0.2 s. Fatal without a current rendering info.
    void Render() override;

    const mlVector3D& GetMuzzlePosition() const { return m_position; }
    bool IsCaronaStarted() const { return m_caronaStarted; }
    const ovSpriteBehaviour_GenericFlash& GetFlash(int i) const { return m_flashes[i]; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_streakBlock;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    mlQuaternion m_orientation = mlQuaternionIdentity;
    bool m_caronaStarted = false;
    ovSpriteBehaviour_GenericFlash m_flashes[4];
};

// Four crossed glow fins along the heading and three core sprites.
class ovDezevGreenProjectileVisual : public ovWeaponVisualBase
{
public:
    static constexpr int32_t c_historySlots = 3;

    ovDezevGreenProjectileVisual();
    ~ovDezevGreenProjectileVisual() override;

    // Fins along the last two places' heading (the orientation's before two), three sprites.
    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return nullptr; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return nullptr; }
    // Offset zero, radius 0.125.
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;

    // Empty history, alpha 128.
    void Reset();
    // The place kept; the alpha redrawn between 96 and 127.
    void Advance(const mlVector3D& position);
    // The fins' heading for the orientation.
    mlQuaternion Heading(const mlQuaternion& orientation) const;

    uint32_t GetFlickerAlpha() const { return m_flickerAlpha; }
    const utCircularArray<mlVector3D>& GetHistory() const { return m_history; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_glowBlock;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_flareBlock;
    utCircularArray<mlVector3D> m_history{c_historySlots};
    uint32_t m_flickerAlpha = 128;
};

class ovDezevGreenProjectile : public ovProjectileBase
{
public:
    static constexpr float c_launchForce = 15.0f;
    static constexpr float c_jitter = 50.0f;
    static constexpr float c_thrust = 70.0f;
    static constexpr float c_lifetime = 3.0f;
    static constexpr float c_burnDelay = 0.25f;

    // A point mass on an "AlienWeaponEntity" node, constant damage, the visual; collision off.
    ovDezevGreenProjectile();
    // A held trail starts burning.
    ~ovDezevGreenProjectile() override;

    // Launched from force 15 along the orientation over 1 s, with a trail when one is free.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The sideways jitter and forward thrust, the step, trail and visual following; false past 3 s.
    bool Update(float dt) override;
    // The base's clean-up; a held trail burns up 0.25 s later.
    void Cleanup() override;
    // Four flashes, halo sparks; the trail burns at once.
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // Swirl, fizzer, halo sparks, a streaky glow and two flashes just off the surface; nothing for hit
    // kind 2048.
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;

    ovPhysicalProjectileLogic* GetPhysicalLogic() const { return m_physicalLogic; }
    ovDezevGreenProjectileVisual* GetGreenVisual() const { return m_greenVisual; }
    ovDezevGreenProjectileTrail* GetTrail() const { return m_trail; }
    const mlVector3D& GetFlightDirection() const { return m_direction; }
    float GetAge() const { return m_age; }
    const ovSpriteBehaviour_GenericFlash& GetFlash(int i) const { return m_flashes[i]; }

private:
    void LetTrailGo(float delay);

    ovSpriteBehaviour_GenericFlash m_flashes[6];
    ovPhysicalProjectileLogic* m_physicalLogic = nullptr;
    ovDezevGreenProjectileVisual* m_greenVisual = nullptr;
    ovDezevGreenProjectileTrail* m_trail = nullptr;
    mlVector3D m_direction{0.0f, 0.0f, 0.0f};
    float m_age = 0.0f;
};
