#pragma once
// The Zazadi boss's quick shot: a fast energy bolt flying straight at 30 a second, trailing two
// particle streams and a tunnel of rings, lit by a flickering light, bursting where it hits and gone
// after 3 s. The boss fires its four bolt weapons in turn from four fire nodes.

#include "game/materials/OV_PointLightSource.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Vector.h"
#include "support/UT_CircularArray.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;
class ovParticleEmitterBehaviour_ZazadiBoltTrail2;
class ovParticleEmitterBehaviour_ZazadiBoltTrail3;
class ovPhysicalProjectileLogic;
class ovZazadiBoltTrailRings;
class spTexture;

// Fires one bolt from a place of the caller's choosing.
class ovZazadiBoltWeapon : public ovProjectileWeaponBase
{
public:
    // With firing traits for the prototype file's levels.
    ovZazadiBoltWeapon();
    ~ovZazadiBoltWeapon() override = default;

    void UpdateWeapon(float dt) override;
    // The shared step, then the request's projectile launched from the place and taken off the request:
    // this weapon, or null when the step refused or the request held no projectile.
    ovWeaponBase* FireWeaponPrimaryAt(ovWeaponFireRequestBase* request, const mlVector3D& position,
                                      const mlQuaternion& orientation);
};

// One white flare at the bolt.
class ovZazadiBoltVisual : public ovWeaponVisualBase
{
public:
    static constexpr int32_t c_trailSlots = 16;

    // Its block on "lensflare", additive; the projectile's scale.
    explicit ovZazadiBoltVisual(float scale);
    ~ovZazadiBoltVisual() override;

    // An opaque white sprite of 0.3 × the scale at the position.
    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return nullptr; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return nullptr; }
    // Offset zero, radius 0.25.
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;

    // A new flight from the place at the velocity.
    void Launch(const mlVector3D& position, const mlVector3D& velocity);
    // The step's time and the body's position.
    void Advance(float step, const mlVector3D& position);

    float GetElapsed() const { return m_elapsed; }
    float GetScale() const { return m_scale; }
    const mlVector3D& GetLaunchPosition() const { return m_launchPosition; }
    const mlVector3D& GetLaunchVelocity() const { return m_launchVelocity; }
    const utCircularArray<mlVector3D>& GetTrail() const { return m_trail; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_stateBlock.get(); }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_stateBlock;
    float m_elapsed = 0.0f;
    utCircularArray<mlVector3D> m_trail{c_trailSlots};
    mlVector3D m_launchPosition{0.0f, 0.0f, 0.0f};
    mlVector3D m_launchVelocity{0.0f, 0.0f, 0.0f};
    float m_scale;
};

class ovZazadiBoltProjectile : public ovProjectileBase
{
public:
    static constexpr float c_speed = 30.0f;
    static constexpr float c_lifetime = 3.0f;
    static constexpr float c_scale = 0.3f;
    static constexpr int32_t c_soundPriority = 5;
    // "PlayerCharacter" and "Background".
    static constexpr int c_lightDomains = 18;
    static constexpr int c_lightDomain = 16;

    // A point mass on an "AlienWeaponEntity" node ended by its impacts, the flare visual, constant
    // damage, an idle light; collision off.
    ovZazadiBoltProjectile();
    // The rings killed, the trails let go.
    ~ovZazadiBoltProjectile() override;

    // Launched at 30 a second along the orientation with its rings, trails and light, each when free.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // The step; rings, trails and light follow the bolt, the light flickering between 75 and 100 %;
    // false once past 3 s.
    bool Update(float dt) override;
    // The base's clean-up; the rings killed, the trails let go, the light out at once.
    void Cleanup() override;
    // The blast wave and flash plaquards, the impact burst (graphics event 171), the impact rings, two
    // streaky glows and a short light, just off the surface.
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // The creature impact, its sparks (graphics event 172) and a short light.
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // "Vuzado_Weapon_Sustain" looping and "Vuzado_Weapon_Attack" once at the place; fatal without
    // either player.
    void TriggerSound(const mlVector3D& position) override;
    // The looping voice moved; fatal without the looping player.
    void UpdateSoundPosition(const mlVector3D& position) override;
    // The looping voice stopped; fatal without the looping player.
    void ReleaseSound() override;
    // The impacts are silent.
    void TriggerWorldImpactSound(const ovImpactEffectBase::ImpactEvent&) override {}
    void TriggerCreatureImpactSound(const ovImpactEffectBase::ImpactEvent&) override {}

    ovPhysicalProjectileLogic* GetPhysicalLogic() const { return m_physicalLogic; }
    ovZazadiBoltVisual* GetBoltVisual() const { return m_boltVisual; }
    ovZazadiBoltTrailRings* GetTrailRings() const { return m_trailRings; }
    ovParticleEmitterBehaviour_ZazadiBoltTrail2* GetTrail2() const { return m_trail2; }
    ovParticleEmitterBehaviour_ZazadiBoltTrail3* GetTrail3() const { return m_trail3; }
    const ovRetainedPointSubSource& GetLight() const { return m_light; }
    bool IsLit() const { return m_lit; }
    uint32_t GetLoopingVoice() const { return m_loopingVoice; }
    float GetFlightTime() const { return m_flightTime; }

private:
    void LetGo();

    uint32_t m_loopingVoice = 0;
    ovPhysicalProjectileLogic* m_physicalLogic = nullptr;
    ovZazadiBoltVisual* m_boltVisual = nullptr;
    ovZazadiBoltTrailRings* m_trailRings = nullptr;
    ovParticleEmitterBehaviour_ZazadiBoltTrail2* m_trail2 = nullptr;
    ovParticleEmitterBehaviour_ZazadiBoltTrail3* m_trail3 = nullptr;
    ovRetainedPointSubSource m_light;
    bool m_lit = false;
    spTexture* m_blastTexture = nullptr;
    spTexture* m_flareTexture = nullptr;
    float m_flightTime = 0.0f;
    float m_scale = c_scale;
};
