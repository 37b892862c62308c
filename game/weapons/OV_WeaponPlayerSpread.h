#pragma once
// The player's spread weapon (type QuinSpread): one shot fires a fan of clip-size spread projectiles
// across the muzzle's horizontal plane, from -S/2 to S/2 - S/N, each jittered by up to half a degree
// and lifted by a little vertical scatter that is largest mid-fan. A shot is allowed while fewer than
// N (W - 1) spread projectiles fly (W the record's maximum waves).
//
// Prototype file "QuinSpread.txt": one "SpreadWeaponFiringTraitsBlock" per weapon level ("ClipSize:",
// "ClipReloadTime:", "FiringAngle:" in degrees, "MaxWaves:"), then one projectile record per level
// (straight logic, "QuinSpreadBlock" visual, constant damage).

#include "game/core/OV_TypeInfo.h"
#include "game/weapons/OV_PlayerWeaponVoices.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponFiringTraits.h"
#include "game/weapons/OV_WeaponManagerBase.h"

#include "support/KSW_String.h"

#include <cstdint>

class ovSpreadWeaponFiringTraitsStaticData : public ovWeaponFiringTraitsStaticDataBase
{
public:
    static constexpr float c_radiansPerDegree = 0.017453292f;
    static const kswString c_firingTraitsBlockString;
    static const kswString c_clipSizeString;
    static const kswString c_clipReloadTimeString;
    static const kswString c_firingAngleString;
    static const kswString c_maxWavesString;

    // The block, the firing angle in degrees in the file and radians here. A stream not good at entry
    // or failing in the block gives the defaults; false then.
    bool Serialise(hrSerialiser& s) override;
    // Clip -1, no reload time, angle 0, four waves.
    void SetDefault() override;
    int32_t GetClipSize() const override { return m_clipSize; }

    int32_t m_clipSize = -1;
    float m_clipReloadTime = 0.0f;
    float m_firingAngle = 0.0f;
    int32_t m_maxWaves = 4;
};

class ovSpreadWeaponFiringTraits : public ovWeaponFiringTraitsBase
{
public:
    // The clip size from the record and the timer to 0; without a record only the pointer changes.
    void SetStaticData(ovWeaponFiringTraitsStaticDataBase* data) override;
    // The timer down to 0 while there is a record.
    void Update(float dt) override;
    ovWeaponFiringTraitsStaticDataBase* GetStaticDataStruct() override
    {
        return new ovSpreadWeaponFiringTraitsStaticData;
    }

    int32_t GetClipSize() const { return m_clipSize; }
    float GetTimer() const { return m_timer; }

private:
    int32_t m_clipSize = -1;
    float m_timer = -1.0f;
};

class ovWeaponPlayerSpread : public ovWeaponBase
{
public:
    // Type QuinSpread with a plain fire request, the spread traits and the spread muzzle flare.
    ovWeaponPlayerSpread();
    ~ovWeaponPlayerSpread() override = default;

    // The base's request while N < N W - A (N the traits' clip size, W the record's waves, 4
    // without one, A the spread manager's active projectiles); null otherwise.
    ovWeaponFireRequestBase* GetFireRequest() override;
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override { return FireWeaponInternal(request); }
    bool FireWeaponSecondary(ovWeaponFireRequestBase* request) override { return FireWeaponInternal(request); }
    // The shot voice at 1 - 0.075 level and the level's layer voice. Fatal without the one-shot
    // sound player.
    void PlayFireSound(const mlVector3D& position) override;

    // One fan from the request's muzzle: false when the shared firing step refuses or a projectile
    // runs out mid-fan (those set up fly on); true with nothing fired for a clip below 1.
    bool FireWeaponInternal(ovWeaponFireRequestBase* request);

    const ovPlayerWeaponVoices& GetVoices() const { return m_voices; }

private:
    ovPlayerWeaponVoices m_voices;
};

class ovWeaponPlayerSpreadManager : public ovProjectileWeaponManagerBase
{
    SP_DECLARE_TYPE(ovWeaponPlayerSpreadManager)

public:
    OV_TYPE_RECORD(ovWeaponPlayerSpreadManager)

    explicit ovWeaponPlayerSpreadManager(ovWeaponSystem::WeaponType type = ovWeaponSystem::WeaponType_QuinSpread)
        : ovProjectileWeaponManagerBase(type)
    {
    }

    // The weapon system's maker.
    static ovWeaponManagerBase* Make(ovWeaponSystem::WeaponType type) { return new ovWeaponPlayerSpreadManager(type); }

    ovWeaponBase* WeaponCreationMethod() override;
    ovProjectileBase* ProjectileCreationMethod() override;
};
