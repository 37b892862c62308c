#pragma once
// The mech boss's heavy cannon (weapon type MechSuperCannon). Each shot launches a shell at the first
// player from its two barrels in turn and starts a three-second charge-and-release show at the muzzle:
// 32 light beams drawn for the first 0.2 s, energy particles drawn in, ten spinning plaques, five flashes
// and two lights. Level 0 fires along the barrel and its beams converge on the muzzle; level 1 is the
// mortar form, whose show points straight up, fans its beams out, spits a flare and rolls a ring of
// smoke over the ground below the gun.

#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/weapons/OV_WeaponBase.h"

#include "support/ML_Vector.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
class ovParticleEmitterBehaviour_LargeRocketGroundSmoke;
class spTexture;

class ovWeaponMuzzleEffectMechSuperCannon : public ovMuzzleEffectBase
{
public:
    static constexpr int c_beamCount = 32;
    static constexpr int c_plaqueCount = 10;
    static constexpr int c_flashCount = 5;
    static constexpr float c_duration = 3.0f;
    static constexpr float c_beamTime = 0.2f;
    static constexpr float c_groundSmokeLift = 0.4f;

    struct Beam
    {
        mlVector3D m_start{0.0f, 0.0f, 0.0f};
        // Its length is the beam's reach per unit of reach.
        mlVector3D m_direction{0.0f, 0.0f, 0.0f};
        float m_width = 0.0f;
    };

    // Idle (elapsed 3 s) until the first shot; the ground smoke of size 0.6 on "SmoothSmoke", the beams'
    // additive block on "tongue", the five flashes and the two plaque textures.
    explicit ovWeaponMuzzleEffectMechSuperCannon(ovWeaponBase* owner);
    ~ovWeaponMuzzleEffectMechSuperCannon() override;

    // A shot from the request's barrel at the owner's level: the beams, particles, plaques, flashes, lights
    // and (level 1) the flare and ground smoke. Each piece with nothing free is skipped.
    void Initialise(ovWeaponFireRequestBase* request) override;
    // The beams while active and the elapsed time is at most 0.2 s, brightening as they shrink.
    void Render() override;

    // The packed colour and the reach of the beams at t = elapsed / 0.2 and the level.
    static uint32_t BeamColour(float t);
    static float BeamReach(float t, int32_t level);

    const Beam& GetBeam(int i) const { return m_beams[i]; }
    ovParticleEmitterBehaviour_LargeRocketGroundSmoke* GetGroundSmoke() const { return m_groundSmoke; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetBeamBlock() const { return m_beamBlock; }
    ovSpriteBehaviour_GenericFlash& GetFlash(int i) { return m_flashes[i]; }
    const mlVector3D& GetPosition() const { return m_position; }
    const mlVector3D& GetForward() const { return m_forward; }
    const mlVector3D& GetSide() const { return m_side; }
    const mlVector3D& GetUp() const { return m_up; }
    // The ground point the shot's ground smoke would begin above.
    const mlVector3D& GetGroundPoint() const { return m_ground; }

private:
    void LayBeams(int32_t level);
    void StartPlaques(int32_t level);
    void StartFlashes();

    Beam m_beams[c_beamCount];
    ovParticleEmitterBehaviour_LargeRocketGroundSmoke* m_groundSmoke;
    ovGenericInterfaceReduced_RenderStateBlock* m_beamBlock;
    ovSpriteBehaviour_GenericFlash m_flashes[c_flashCount];
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    mlVector3D m_forward{1.0f, 0.0f, 0.0f};
    mlVector3D m_side{0.0f, 1.0f, 0.0f};
    mlVector3D m_up{0.0f, 0.0f, 1.0f};
    mlVector3D m_ground{0.0f, 0.0f, 0.0f};
    spTexture* m_ringTexture;
    spTexture* m_twirlTexture;
};

class ovMechSuperCannonWeapon : public ovProjectileWeaponBase
{
public:
    static constexpr int32_t c_barrelCount = 2;

    // Two barrels (the second at (0.0248, 2.844, 0.016)), default projectile-weapon traits, its muzzle
    // effect.
    ovMechSuperCannonWeapon();

    // The shared step (which starts the muzzle effect), the shell launched from the barrel, the traits'
    // shot, the shell aimed at the first player, the fire sound. False when the step refused or no shell
    // was reserved.
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override;
    // "Mech_SuperCannonFire" at the position; fatal without the one-shot player.
    void PlayFireSound(const mlVector3D& position) override;

    static mlVector3D BarrelPosition(int32_t i);
};
