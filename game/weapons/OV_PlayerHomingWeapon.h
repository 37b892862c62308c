#pragma once
// The player's homing weapon (type QuinHoming): one shot launches a fan of clip-size homing missiles
// over 35 degrees. With a locked target (the fire request's) every missile homes on it; otherwise the
// missiles are shared out over the player's potential targets, one target position at a time; with
// no target at all they fly straight.
//
// Prototype file "QuinHoming.txt": one "HomingWeaponFiringTraitsBlock" per weapon level ("ClipSize:",
// "ClipReloadTime:"), then the projectile records; every missile uses the first.

#include "game/core/OV_TypeInfo.h"
#include "game/weapons/OV_PlayerWeaponVoices.h"
#include "game/weapons/OV_WeaponPlayerSpread.h"

#include "support/KSW_String.h"

#include <cstdint>

class ovHomingWeaponFiringTraitsStaticData : public ovWeaponFiringTraitsStaticDataBase
{
public:
    static const kswString c_firingTraitsBlockString;
    static const kswString c_clipSizeString;
    static const kswString c_clipReloadTimeString;

    // The block; a stream not good at entry or failing in the block gives the defaults, false.
    bool Serialise(hrSerialiser& s) override;
    // Clip -1, no reload time.
    void SetDefault() override;
    int32_t GetClipSize() const override { return m_clipSize; }

    int32_t m_clipSize = -1;
    float m_clipReloadTime = 0.0f;
};

// The spread traits over the homing record.
class ovHomingWeaponFiringTraits : public ovSpreadWeaponFiringTraits
{
public:
    ovWeaponFiringTraitsStaticDataBase* GetStaticDataStruct() override
    {
        return new ovHomingWeaponFiringTraitsStaticData;
    }
};

class ovPlayerHomingWeapon : public ovWeaponBase
{
public:
    // The fan's width, radians (35 degrees).
    static constexpr float c_fanAngle = 0.61086524f;

    // Type QuinHoming with a plain fire request, the homing traits and the homing muzzle flare.
    ovPlayerHomingWeapon();
    ~ovPlayerHomingWeapon() override = default;

    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override { return FireWeaponInternal(request); }
    bool FireWeaponSecondary(ovWeaponFireRequestBase* request) override { return FireWeaponInternal(request); }
    // The shot voice and the level's layer voice. Fatal without the one-shot sound player.
    void PlayFireSound(const mlVector3D& position) override;

    // One shot: the sound, then the missiles; false when the shared firing step refuses or a missile
    // runs out mid-shot (those launched fly on); true with nothing launched for a clip below 1.
    bool FireWeaponInternal(ovWeaponFireRequestBase* request);

    const ovPlayerWeaponVoices& GetVoices() const { return m_voices; }

private:
    ovPlayerWeaponVoices m_voices;
};

class ovWeaponPlayerHomingManager : public ovProjectileWeaponManagerBase
{
    SP_DECLARE_TYPE(ovWeaponPlayerHomingManager)

public:
    OV_TYPE_RECORD(ovWeaponPlayerHomingManager)

    explicit ovWeaponPlayerHomingManager(ovWeaponSystem::WeaponType type = ovWeaponSystem::WeaponType_QuinHoming)
        : ovProjectileWeaponManagerBase(type)
    {
    }

    static ovWeaponManagerBase* Make(ovWeaponSystem::WeaponType type) { return new ovWeaponPlayerHomingManager(type); }

    ovWeaponBase* WeaponCreationMethod() override;
    ovProjectileBase* ProjectileCreationMethod() override;
};
