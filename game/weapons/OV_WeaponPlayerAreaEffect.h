#pragma once
// The player's grenade weapon (type QuinAreaEffect): it reserves the grenade of its level when the
// fire request is made, so the throw that follows the throwing animation always has one, and throws
// it tilted up with a little random spin, with a layered fire sound. No muzzle flare.
//
// Prototype file "QuinAreaEffect.txt": one firing-trait record per level ("WeaponFiringTraitsBlock":
// "InitialVelocity:" (10 units per second), "ReloadTime:" (0 s)), then the grenade of each level.

#include "game/core/OV_TypeInfo.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponFiringTraits.h"
#include "game/weapons/OV_PlayerWeaponVoices.h"
#include "game/weapons/OV_WeaponManagerBase.h"

#include "support/KSW_String.h"

#include <cstdint>

class ovAreaEffectWeaponFiringTraitsStaticData : public ovWeaponFiringTraitsStaticDataBase
{
public:
    static const kswString c_firingTraitsBlockString;
    static const kswString c_initialVelocityString;
    static const kswString c_reloadTimeString;

    // A stream not good at entry gives the defaults and reads nothing; false then, and when the block
    // fails.
    bool Serialise(hrSerialiser& s) override;
    void SetDefault() override
    {
        m_initialVelocity = 10.0f;
        m_reloadTime = 0.0f;
    }

    float m_initialVelocity = 10.0f;
    float m_reloadTime = 0.0f;
};

class ovAreaEffectWeaponFiringTraits : public ovWeaponFiringTraitsBase
{
public:
    // The reload timer starts at the record's reload time.
    void FireWeapon() override;
    // Runs the timer down while it is not below 0.
    void Update(float dt) override;
    // Always.
    bool QueryAbleToFire() override { return true; }
    ovWeaponFiringTraitsStaticDataBase* GetStaticDataStruct() override
    {
        return new ovAreaEffectWeaponFiringTraitsStaticData;
    }

    float GetReloadTimer() const { return m_reloadTimer; }

private:
    float m_reloadTimer = 0.0f;
};

class ovPlayerAreaEffectWeapon : public ovWeaponBase
{
public:
    static constexpr int32_t c_voiceSlotCount = ovPlayerWeaponVoices::c_slotCount;
    // The throw leaves tilted up by this much about the muzzle's Y axis (radians, negative: up).
    static constexpr float c_tilt = -10.0f * 0.017453292f;

    // Type QuinAreaEffect with a plain fire request and the area-effect traits.
    ovPlayerAreaEffectWeapon();
    ~ovPlayerAreaEffectWeapon() override = default;

    // Reserves a free grenade of the weapon's level (one the request held from an earlier ask goes
    // free first) and hands it to the request; null when none is free or the base grants no request.
    ovWeaponFireRequestBase* GetFireRequest() override;
    // The shared firing step, then the throw of the request's grenade from the request's place; false
    // only when the step refuses. A request without a grenade throws nothing (true).
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override;
    // The shot voice and, at levels 1 to 5, its layer, in a free slot or a stolen one. Fatal without
    // the one-shot sound player.
    void PlayFireSound(const mlVector3D& position) override;

    // The spin of a throw from three draws in [0, 1]: up to 10 degrees about Z, then -3 to 3 about X
    // and about Y.
    static mlQuaternion Spin(float r1, float r2, float r3);

    uint32_t GetShotVoice(int32_t slot) const { return m_voices.GetShotVoice(slot); }
    uint32_t GetLayerVoice(int32_t slot) const { return m_voices.GetLayerVoice(slot); }

private:
    ovPlayerWeaponVoices m_voices;
};

class ovWeaponPlayerAreaEffectManager : public ovProjectileWeaponManagerBase
{
    SP_DECLARE_TYPE(ovWeaponPlayerAreaEffectManager)

public:
    OV_TYPE_RECORD(ovWeaponPlayerAreaEffectManager)

    explicit ovWeaponPlayerAreaEffectManager(
        ovWeaponSystem::WeaponType type = ovWeaponSystem::WeaponType_QuinAreaEffect)
        : ovProjectileWeaponManagerBase(type)
    {
    }
    ~ovWeaponPlayerAreaEffectManager() override = default;

    static ovWeaponManagerBase* Make(ovWeaponSystem::WeaponType type)
    {
        return new ovWeaponPlayerAreaEffectManager(type);
    }

    ovWeaponBase* WeaponCreationMethod() override;
    ovProjectileBase* ProjectileCreationMethod() override;
};
