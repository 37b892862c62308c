#pragma once
// The smokey grenade (weapon type SmokeyGrenade): lobbed at 10 units a second, it falls under gravity,
// bounces off the world at 0.75 with a puff of smoke for its first two seconds, trails swirling smoke
// (graphics event 191) all the while, and bursts at its first contact after that, or at once on a
// creature: a streaky glow, a ring of smoke (19), five smoke arms thrown out (192), two lens-flare
// flashes and a short point light. Its body is a tumbling cluster of sixteen smoke sprites.

#include "game/enemyweapons/OV_PhysicalProjectileBase.h"
#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
class ovParticleEmitterBehaviour_SmokeyGrenadeTrail;

class ovSmokeyGrenadeVisual : public ovWeaponVisualBase
{
public:
    static constexpr int32_t c_puffCount = 16;
    static constexpr float c_puffSize = 0.45f;
    static constexpr uint32_t c_puffColour = 0x2DFFFFFFu;

    struct Puff
    {
        float m_azimuth;
        float m_polar;
        float m_azimuthRate;
        float m_polarRate;
    };

    // The block on "smoothsmoke", alpha-blended.
    ovSmokeyGrenadeVisual();
    ~ovSmokeyGrenadeVisual() override;

    // Sixteen sprites centred on the grenade, each in the plane normal to its puff's turning direction.
    void Render(const mlVector3D& position, const mlQuaternion& orientation) const override;
    ovWeaponVisualStaticData* GetStaticStruct() override { return nullptr; }
    ovWeaponVisualTraitsBase* GetTraitStruct() override { return nullptr; }
    void CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius) override;

    // New angles and rates from four draws each; the clock back to 0.
    void Shuffle();
    // Where the puff points at the time.
    static mlVector3D Direction(const Puff& puff, float time);

    Puff m_puffs[c_puffCount] = {};
    float m_elapsed = 0.0f;
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock;
};

class ovSmokeyGrenadeProjectile : public ovProjectileBase
{
public:
    static constexpr float c_launchSpeed = 10.0f;
    static constexpr float c_gravity = -9.8f;
    static constexpr float c_bounceTime = 2.0f;
    static constexpr float c_bounceCoefficient = 0.75f;
    static constexpr int32_t c_armCount = 5;
    // The burst's light: "PlayerCharacter", "Creatures" and "Background".
    static constexpr int c_lightDomains = 22;

    // The physical logic, the smoke-cluster visual, the bouncing handler (0.75, smoke puff), an
    // "AlienWeaponEntity" node, constant damage and the two flashes; collision off.
    ovSmokeyGrenadeProjectile();
    // The trail let go.
    ~ovSmokeyGrenadeProjectile() override;

    // Placed and thrown 10 a second along the orientation's x axis, bouncing, trailing smoke when a trail
    // behaviour and a stem are free, the puffs shuffled, age 0.
    void Setup(ovWeaponBase* weapon, const mlVector3D& position, const mlQuaternion& orientation) override;
    // Gravity, the base's step, the trail's velocity from the move; past 2 s the next world contact bursts.
    bool Update(float dt) override;
    // The burst at the contact.
    void WorldImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // A creature bursts it just the same.
    void CreatureImpactOccur(const ovImpactEffectBase::ImpactEvent& event) override;
    // The base's clean-up; the trail's release off and still, the trail let go.
    void Cleanup() override;

    ovPhysicalProjectileLogic* GetPhysicalLogic() const { return m_physicalLogic; }
    ovBouncingProjectileCollisionHandler* GetBouncingHandler() const { return m_bouncingHandler; }
    ovSmokeyGrenadeVisual* GetSmokeVisual() const { return m_smokeVisual; }
    ovParticleEmitterBehaviour_SmokeyGrenadeTrail* GetTrail() const { return m_trail; }
    const ovSpriteBehaviour_GenericFlash& GetBurstFlash() const { return m_burstFlash; }
    const ovSpriteBehaviour_GenericFlash& GetAfterglowFlash() const { return m_afterglowFlash; }
    float GetAge() const { return m_age; }

private:
    void LetTrailGo();

    ovParticleEmitterBehaviour_SmokeyGrenadeTrail* m_trail = nullptr;
    ovPhysicalProjectileLogic* m_physicalLogic;
    ovBouncingProjectileCollisionHandler* m_bouncingHandler;
    ovSmokeyGrenadeVisual* m_smokeVisual;
    ovSpriteBehaviour_GenericFlash m_burstFlash;
    ovSpriteBehaviour_GenericFlash m_afterglowFlash;
    float m_age = 0.0f;
};
