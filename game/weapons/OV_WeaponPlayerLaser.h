#pragma once
// The player's bolt weapon (type QuinBolt): each shot takes one bolt, or three at an odd level, from
// the bolt manager's pool, sets them up at the muzzle, plays a layered fire sound and starts the bolt
// muzzle flare. The level picks the bolts' prototype (levels 0-1, 2-3 and 4-5 share one; the side
// bolts of the odd levels have their own), the loudness and pitch of the sound's second layer and the
// flare's size.
//
// Prototype file "QuinBolt.txt": six firing-trait records ("WeaponFiringTraitsBlock":
// "MaxActiveProjectiles:" (10), "ProjectileReloadTime:"), then six projectile records: the centre
// bolts of levels 0-1, 2-3 and 4-5, then the side bolts of levels 1, 3 and 5.

#include "game/core/OV_TypeInfo.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponFiringTraits.h"
#include "game/weapons/OV_WeaponManagerBase.h"

#include "support/KSW_String.h"

#include <cstdint>

class ovQuinBoltFiringTraitsStaticData : public ovWeaponFiringTraitsStaticDataBase
{
public:
    static const kswString c_firingTraitsBlockString;
    static const kswString c_maxActiveProjectileString;
    static const kswString c_projectileReloadTimeString;

    ~ovQuinBoltFiringTraitsStaticData() override = default;
    // The block: the cap, then the reload time. A stream not good at entry gives the defaults and
    // reads nothing; false then, and when the block fails.
    bool Serialise(hrSerialiser& s) override;
    // The cap 10; the reload time is left as it is.
    void SetDefault() override { m_maxActiveProjectiles = 10; }

    float m_projectileReloadTime = 0.0f;
    int32_t m_maxActiveProjectiles = 10;
};

class ovQuinBoltFiringTraits : public ovWeaponFiringTraitsBase
{
public:
    ~ovQuinBoltFiringTraits() override = default;
    // The reload timer starts at the record's reload time.
    void FireWeapon() override;
    // Runs the timer down while it is not below 0.
    void Update(float dt) override;
    // Always: the reload time never holds a bolt back.
    bool QueryAbleToFire() override { return true; }
    void InstantReload() override { m_reloadTimer = 0.0f; }
    ovWeaponFiringTraitsStaticDataBase* GetStaticDataStruct() override
    {
        return new ovQuinBoltFiringTraitsStaticData;
    }

    float GetReloadTimer() const { return m_reloadTimer; }

private:
    float m_reloadTimer = 0.0f;
};

class ovWeaponPlayerLaser : public ovWeaponBase
{
public:
    static constexpr int32_t c_voiceSlotCount = 6;
    // The sounds' priority.
    static constexpr int32_t c_soundPriority = 5;

    // Type QuinBolt with a plain fire request, the bolt traits and the bolt muzzle flare.
    ovWeaponPlayerLaser();
    ~ovWeaponPlayerLaser() override = default;

    // The request, or null while the bolt cap is reached: at an odd level 3 M - A must be at least
    // 4, at an even level A below M (M the record's cap, 10 without one; A the manager's active
    // bolts); then the base's request.
    ovWeaponFireRequestBase* GetFireRequest() override;
    // The shared firing step, then one shot; false when either fails.
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override;
    bool FireWeaponSecondary(ovWeaponFireRequestBase* request) override { return FireWeaponPrimary(request); }
    // The shot voice and, at levels 1 to 5, its layer in a free slot, or in a stolen one. Fatal
    // without the one-shot sound player.
    void PlayFireSound(const mlVector3D& position) override;

    // One shot from the weapon node: the centre bolt of prototype level / 2, at an odd level two
    // side bolts of prototype level / 2 + 3 turned 5 degrees either way about Z. False when no
    // centre bolt is free (no bolt, no sound).
    bool FireWeaponLevelOne();

    uint32_t GetShotVoice(int32_t slot) const { return m_shotVoices[slot]; }
    uint32_t GetLayerVoice(int32_t slot) const { return m_layerVoices[slot]; }

private:
    uint32_t m_shotVoices[c_voiceSlotCount] = {};
    uint32_t m_layerVoices[c_voiceSlotCount] = {};
};

class ovWeaponPlayerLaserManager : public ovProjectileWeaponManagerBase
{
    SP_DECLARE_TYPE(ovWeaponPlayerLaserManager)

public:
    OV_TYPE_RECORD(ovWeaponPlayerLaserManager)

    explicit ovWeaponPlayerLaserManager(ovWeaponSystem::WeaponType type = ovWeaponSystem::WeaponType_QuinBolt)
        : ovProjectileWeaponManagerBase(type)
    {
    }
    ~ovWeaponPlayerLaserManager() override = default;

    // The weapon system's maker.
    static ovWeaponManagerBase* Make(ovWeaponSystem::WeaponType type) { return new ovWeaponPlayerLaserManager(type); }

    ovWeaponBase* WeaponCreationMethod() override;
    ovProjectileBase* ProjectileCreationMethod() override;
    // Bolts per shot: 3 at an odd level, 1 at an even one (negative levels alike).
    int32_t GetClipSize(int32_t level) const override { return level % 2 != 0 ? 3 : 1; }
};
