#pragma once
// The player's power-up weapon. One shot sends a homing projectile at each of up to clip-size
// power-up targets of the player, fanned out to both sides, each scaled by the player's fire power
// level; with no target it sends one straight ahead. Its firing traits count the projectiles sent
// against the clip size of the level's record ("ZidoderWeaponFiringTraitsBlock").

#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponFiringTraits.h"

#include <cstdint>

// Block "ZidoderWeaponFiringTraitsBlock": "ClipSize:", the most projectiles one shot sends.
class ovZidoderWeaponFiringTraitsStaticData : public ovWeaponFiringTraitsStaticDataBase
{
public:
    // False, with the defaults applied, when the stream is not good or fails inside the block.
    bool Serialise(hrSerialiser& s) override;
    // Clip size -1.
    void SetDefault() override { m_clipSize = -1; }
    int32_t GetClipSize() const override { return m_clipSize; }

    int32_t m_clipSize = -1;
};

class ovZidoderWeaponFiringTraits : public ovWeaponFiringTraitsBase
{
public:
    // Also fills the shots left to the record's clip size.
    void SetStaticData(ovWeaponFiringTraitsStaticDataBase* data) override;
    // Refills an emptied count.
    void Update(float dt) override;
    // True without a record; else while shots are left.
    bool QueryAbleToFire() override;
    ovWeaponFiringTraitsStaticDataBase* GetStaticDataStruct() override
    {
        return new ovZidoderWeaponFiringTraitsStaticData;
    }
    // One projectile sent; below 1 the count refills to the clip size.
    void CountShot();

    int32_t GetShotsLeft() const { return m_shotsLeft; }
    // The record's clip size; -1 without a record.
    int32_t GetClipSize() const { return m_staticData != nullptr ? m_staticData->GetClipSize() : -1; }

private:
    int32_t m_shotsLeft = -1;
};

class ovPlayerZidoderWeapon : public ovWeaponBase
{
public:
    static constexpr float c_muzzleLifetime = 0.3f;
    // Degrees of the widest pair of the fan.
    static constexpr float c_spread = 60.0f;

    // Weapon type QuinZidoder, with its fire request and firing traits.
    ovPlayerZidoderWeapon();
    ~ovPlayerZidoderWeapon() override = default;

    // The fan of projectiles from the request's place; false when the request is not active, the
    // weapon has no owner or manager, or the manager's pool ran out (projectiles sent stay in flight).
    bool FireWeaponPrimary(ovWeaponFireRequestBase* request) override;
    // The charge lives in the player; nothing here.
    void WeaponCharge(float) override {}
    // Draws nothing.
    void Render() override {}

    ovZidoderWeaponFiringTraits* GetTraits() const { return static_cast<ovZidoderWeaponFiringTraits*>(m_firingTraits); }
};
