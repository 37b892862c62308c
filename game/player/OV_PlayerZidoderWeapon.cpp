#include "game/player/OV_PlayerZidoderWeapon.h"

#include "game/player/OV_PlayerCreature.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_QuinZidoderProjectile.h"
#include "game/weapons/OV_WeaponManagerBase.h"
#include "game/weapons/OV_WeaponRecord.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Scalar.h"

#include <algorithm>

namespace
{

constexpr ovSoundList::soundPriority c_soundPriority = 5;

void PlayZidoderSound(const mlVector3D& position)
{
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    ovOneShotSoundPlayer::s_instance->PlayVoice(ovSoundList::Zidoder_Weapon, position, c_soundPriority);
}

} // namespace

bool ovZidoderWeaponFiringTraitsStaticData::Serialise(hrSerialiser& s)
{
    if (ovWeaponRecord::Begin(s, "ZidoderWeaponFiringTraitsBlock") &&
        ovWeaponRecord::Value(s, "ClipSize:", m_clipSize) && ovWeaponRecord::End(s))
        return true;
    SetDefault();
    return false;
}

void ovZidoderWeaponFiringTraits::SetStaticData(ovWeaponFiringTraitsStaticDataBase* data)
{
    ovWeaponFiringTraitsBase::SetStaticData(data);
    if (data != nullptr)
        m_shotsLeft = data->GetClipSize();
}

void ovZidoderWeaponFiringTraits::Update(float)
{
    if (m_staticData != nullptr && m_shotsLeft == 0)
        m_shotsLeft = m_staticData->GetClipSize();
}

bool ovZidoderWeaponFiringTraits::QueryAbleToFire()
{
    return m_staticData == nullptr || m_shotsLeft != 0;
}

void ovZidoderWeaponFiringTraits::CountShot()
{
    --m_shotsLeft;
    if (m_shotsLeft < 1)
        m_shotsLeft = GetClipSize();
}

ovPlayerZidoderWeapon::ovPlayerZidoderWeapon() : ovWeaponBase(ovWeaponSystem::WeaponType_QuinZidoder)
{
    m_fireRequest = new ovWeaponFireRequestBase(this);
    m_firingTraits = new ovZidoderWeaponFiringTraits;
}

bool ovPlayerZidoderWeapon::FireWeaponPrimary(ovWeaponFireRequestBase* request)
{
    if (BaseFireWeaponInternal(request) == nullptr)
        return false;
    mlVector3D position;
    mlQuaternion orientation;
    request->GetPositionAndOrientation(position, orientation);
    ovWeaponManagerBase* manager = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_QuinZidoder);
    ovProjectileWeaponManagerBase* projectiles = manager != nullptr ? manager->AsProjectileManager() : nullptr;
    if (projectiles == nullptr)
        return false;

    // Only a player has power-up targets and a fire power level.
    const ovCreatureBase* owner = m_ownerCreature;
    const ovPlayerCreature* player = owner != nullptr && *owner->GetTypeInfo() == ovPlayerCreature::c_typeInfo
                                         ? static_cast<const ovPlayerCreature*>(owner)
                                         : nullptr;
    const int32_t targets = player != nullptr ? player->GetPowerUpTargetListCount() : 0;
    const float scalar = player != nullptr ? player->GetWeaponFirePowerLevel() : 1.0f;
    ovZidoderWeaponFiringTraits* traits = GetTraits();
    // Without a record the shot goes as one with no target.
    const int32_t count = traits->GetStaticData() != nullptr ? std::min(traits->GetClipSize(), targets) : 0;

    if (count != 0)
    {
        PlayZidoderSound(position);
        const float step = count >= 2 ? c_spread / static_cast<float>(count / 2) : 0.0f;
        for (int32_t i = 0; i < count; ++i)
        {
            const ovPlayerCreature::TargetInfo* target = player->GetPowerUpTargetInfoAtIndex(i);
            auto* projectile = static_cast<ovQuinZidoderProjectile*>(projectiles->FindProjectile(0));
            if (projectile == nullptr)
                return false;
            traits->CountShot();
            const float k = static_cast<float>(i / 2 + 1);
            const float degrees = (i % 2 == 0 ? -k : k) * step;
            const mlQuaternion turn(mlAxis_Z, degrees * c_mlDegreesToRadians);
            projectile->Setup(this, position, turn * orientation);
            projectile->SetTarget(target->m_creature, target->m_targetPointIndex);
            projectile->SetScalar(scalar);
        }
        return true;
    }

    auto* projectile = static_cast<ovQuinZidoderProjectile*>(projectiles->FindProjectile(0));
    if (projectile == nullptr)
        return false;
    traits->CountShot();
    projectile->Setup(this, position, orientation);
    projectile->SetTarget(nullptr, 0);
    projectile->SetScalar(scalar);
    PlayZidoderSound(position);
    return true;
}
