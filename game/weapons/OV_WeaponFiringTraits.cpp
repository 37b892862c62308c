/*
 * Limits how often a weapon may fire by counting the shots in a clip and running down two timers.
 * FireWeapon spends a shot and starts a timer, Update lowers the timers and refills the clip, and
 * QueryAbleToFire reads the outcome. The tuning sits in a shared record, while the count and
 * timers belong to each traits object.
 */
#include "game/weapons/OV_WeaponFiringTraits.h"

#include "game/weapons/OV_WeaponRecord.h"

bool ovProjectileWeaponFiringTraitsStaticData::Serialise(hrSerialiser& s)
{
    // The chain stops at the first step that fails, when earlier fields may already have been
    // read; SetDefault then brings all three back in line.
    return ovWeaponRecord::Begin(s, "WeaponFiringTraitsBlock") &&
           ovWeaponRecord::Value(s, "ClipSize:", m_clipSize) &&
           ovWeaponRecord::Value(s, "ClipReloadTime:", m_clipReloadTime) &&
           ovWeaponRecord::Value(s, "ProjectileReloadTime:", m_projectileReloadTime) &&
           ovWeaponRecord::End(s);
}

void ovProjectileWeaponFiringTraitsStaticData::SetDefault()
{
    m_clipSize = -1;
    m_clipReloadTime = 0.0f;
    m_projectileReloadTime = 0.0f;
}

void ovProjectileWeaponFiringTraits::SetStaticData(ovWeaponFiringTraitsStaticDataBase* data)
{
    m_staticData = data;
    if (data == nullptr)
        return;
    m_shotsLeft = data->GetClipSize();
    m_clipReloadTimeLeft = 0.0f;
    m_projectileReloadTimeLeft = 0.0f;
}

void ovProjectileWeaponFiringTraits::InstantReload()
{
    m_clipReloadTimeLeft = 0.0f;
    m_projectileReloadTimeLeft = 0.0f;
    if (m_staticData != nullptr)
        m_shotsLeft = m_staticData->GetClipSize();
}

bool ovProjectileWeaponFiringTraits::QueryAbleToFire()
{
    if (m_staticData == nullptr)
        return true;
    if (m_clipReloadTimeLeft != 0.0f || m_projectileReloadTimeLeft != 0.0f)
        return false;
    // An unlimited clip holds -1 and never empties.
    return m_shotsLeft != 0;
}

void ovProjectileWeaponFiringTraits::FireWeapon()
{
    const ovProjectileWeaponFiringTraitsStaticData* data = Data();
    if (data == nullptr)
        return;
    if (data->GetClipSize() != -1)
    {
        --m_shotsLeft;
        if (m_shotsLeft < 1)
        {
            // With a clip of 3 and reloads of 2 s and 0.25 s, the first two shots start the 0.25 s
            // timer and the third starts only the 2 s one.
            m_clipReloadTimeLeft = data->m_clipReloadTime;
            m_projectileReloadTimeLeft = data->m_clipReloadTime != 0.0f ? 0.0f : data->m_projectileReloadTime;
            return;
        }
    }
    m_projectileReloadTimeLeft = data->m_projectileReloadTime;
    m_clipReloadTimeLeft = 0.0f;
}

void ovProjectileWeaponFiringTraits::Update(float dt)
{
    const ovProjectileWeaponFiringTraitsStaticData* data = Data();
    if (data == nullptr)
        return;
    // Stops at exactly 0, which QueryAbleToFire compares against: 0.05 left and a step of 0.1 give
    // 0, not -0.05.
    auto lower = [dt](float& left) { left = left - dt > 0.0f ? left - dt : 0.0f; };
    if (data->GetClipSize() == -1)
    {
        lower(m_projectileReloadTimeLeft);
        return;
    }
    // A reload of 1 s at steps of 0.5 s reaches 0 on the second update and refills on the third;
    // until then the empty clip blocks firing.
    if (m_clipReloadTimeLeft > 0.0f)
        lower(m_clipReloadTimeLeft);
    else if (m_shotsLeft < 1)
        m_shotsLeft = data->GetClipSize();
    if (m_projectileReloadTimeLeft > 0.0f)
        lower(m_projectileReloadTimeLeft);
}

ovWeaponFiringTraitsStaticDataBase* ovProjectileWeaponFiringTraits::GetStaticDataStruct()
{
    // Data() casts to this class unchecked, so records given to these traits must be of it.
    return new ovProjectileWeaponFiringTraitsStaticData;
}
