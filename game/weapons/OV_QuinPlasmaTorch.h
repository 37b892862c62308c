#pragma once
// The player's plasma torch (type QuinPlasmaTorch): while fire is held the weapon keeps one stream
// projectile alive, renewing it at every fire, with a looping flame sound following the stream and a
// flickering muzzle light; when the stream has gone back to its pool the sound stops.
//
// Prototype file "QuinPlasmaTorch.txt": the projectile manager's blocks, the projectile records of a
// follow-node logic ("FollowNodeWeaponRange:", the reach) and a constant damage.

#include "game/core/OV_TypeInfo.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponManagerBase.h"

#include <cstdint>

class ovParticleThrowerProjectile;

// A muzzle light only: 0.1 s, drawing nothing.
class ovQuinPlasmaTorchMuzzleFlare : public ovMuzzleEffectBase
{
public:
    explicit ovQuinPlasmaTorchMuzzleFlare(ovWeaponBase* owner) : ovMuzzleEffectBase(owner, 0.1f) {}
    ~ovQuinPlasmaTorchMuzzleFlare() override = default;

    // Elapsed 0, active, and a player muzzle light at the request's muzzle with a new random
    // brightness.
    void Initialise(ovWeaponFireRequestBase* request) override;
};

class ovQuinPlasmaTorchWeapon : public ovProjectileWeaponBase
{
public:
    static constexpr int32_t c_soundPriority = 5;

    // Type QuinPlasmaTorch with a plain fire request and the torch's muzzle flare.
    ovQuinPlasmaTorchWeapon();
    ~ovQuinPlasmaTorchWeapon() override = default;

    // Without a stream, a free stream of the weapon's level reserved (null when none); then the
    // base's request (null, the reserved stream freed, when it refuses) holding the stream.
    ovWeaponFireRequestBase* GetFireRequest() override;
    // The shared firing step; then the request's stream set up at the muzzle with the looping flame
    // sound, or the running stream renewed. False when the step refuses or there is no stream. Fatal
    // without the looping sound player when a sound starts.
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override;
    // The base's step; a stream back in its pool is forgotten and its sound stopped; the sound
    // follows a running stream. Fatal without the looping sound player while there is a sound.
    void UpdateWeapon(float dt) override;

    ovParticleThrowerProjectile* GetStream() const { return m_stream; }
    uint32_t GetFlameVoice() const { return m_flameVoice; }

private:
    ovParticleThrowerProjectile* m_stream = nullptr;
    uint32_t m_flameVoice = 0;
};

class ovQuinPlasmaTorchManager : public ovProjectileWeaponManagerBase
{
    SP_DECLARE_TYPE(ovQuinPlasmaTorchManager)

public:
    OV_TYPE_RECORD(ovQuinPlasmaTorchManager)

    explicit ovQuinPlasmaTorchManager(ovWeaponSystem::WeaponType type = ovWeaponSystem::WeaponType_QuinPlasmaTorch)
        : ovProjectileWeaponManagerBase(type)
    {
    }
    ~ovQuinPlasmaTorchManager() override = default;

    static ovWeaponManagerBase* Make(ovWeaponSystem::WeaponType type) { return new ovQuinPlasmaTorchManager(type); }

    ovWeaponBase* WeaponCreationMethod() override;
    ovProjectileBase* ProjectileCreationMethod() override;
};
