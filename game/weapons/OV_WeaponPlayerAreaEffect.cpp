/*
 * Handles a grenade throw in two steps, with a pool lending the grenades. GetFireRequest reserves
 * a grenade and attaches it to the weapon's fire request; FireWeaponPrimary later launches it and
 * detaches it, so the request's projectile pointer is the state the two share. Speed comes from
 * the level's firing-trait record, read from the prototype stream, and the weapon level also picks
 * the grenade and the sound layer. The manager supplies the weapon and grenade objects that fill
 * the pools.
 */
#include "game/weapons/OV_WeaponPlayerAreaEffect.h"

#include "game/weapons/OV_QuinGrenadeProjectile.h"
#include "game/weapons/OV_WeaponRecord.h"

#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"

namespace
{

// The layer voice of a level, the same in a free or a stolen slot (pitch below 0: left as it is); none
// outside 1 to 5.
constexpr ovPlayerWeaponVoices::Layer c_layers[] = {
    {0.6f, 0.6f, -1.0f}, {0.7f, 0.7f, 1.1f}, {0.8f, 0.8f, 1.2f}, {0.9f, 0.9f, 1.3f}, {1.0f, 1.0f, 1.4f}};

const ovPlayerWeaponVoices::Layer* LayerOf(int32_t level)
{
    // Level 3 reads c_layers[2]. The bound 5 must match the table's length.
    return level >= 1 && level <= 5 ? &c_layers[level - 1] : nullptr;
}

constexpr mlVector3D c_yAxis(0.0f, 1.0f, 0.0f);

} // namespace

// Firing-trait record.

const kswString ovAreaEffectWeaponFiringTraitsStaticData::c_firingTraitsBlockString =
    "WeaponFiringTraitsBlock";
const kswString ovAreaEffectWeaponFiringTraitsStaticData::c_initialVelocityString = "InitialVelocity:";
const kswString ovAreaEffectWeaponFiringTraitsStaticData::c_reloadTimeString = "ReloadTime:";

bool ovAreaEffectWeaponFiringTraitsStaticData::Serialise(hrSerialiser& s)
{
    if (!s.Good())
    {
        SetDefault();
        return false;
    }
    // The && chain stops at the first failing step, and its order is the order of the keys in the
    // block.
    return ovWeaponRecord::Begin(s, c_firingTraitsBlockString.c_str()) &&
           ovWeaponRecord::Value(s, c_initialVelocityString.c_str(), m_initialVelocity) &&
           ovWeaponRecord::Value(s, c_reloadTimeString.c_str(), m_reloadTime) && ovWeaponRecord::End(s);
}

// Traits.

void ovAreaEffectWeaponFiringTraits::FireWeapon()
{
    const auto* data = static_cast<const ovAreaEffectWeaponFiringTraitsStaticData*>(m_staticData);
    m_reloadTimer = data != nullptr ? data->m_reloadTime : 0.0f;
}

void ovAreaEffectWeaponFiringTraits::Update(float dt)
{
    // The timer stops at the first value below 0: 0.01 with a dt of 0.016 becomes -0.006 and stays
    // there.
    if (m_reloadTimer >= 0.0f)
        m_reloadTimer -= dt;
}

// Weapon.

ovPlayerAreaEffectWeapon::ovPlayerAreaEffectWeapon() : ovWeaponBase(ovWeaponSystem::WeaponType_QuinAreaEffect)
{
    m_fireRequest = new ovWeaponFireRequestBase(this);
    m_firingTraits = new ovAreaEffectWeaponFiringTraits;
}

ovWeaponFireRequestBase* ovPlayerAreaEffectWeapon::GetFireRequest()
{
    // A grenade held from an earlier ask that never fired goes back first; nothing else would free it
    // until the weapon goes back to its manager.
    ovProjectileBase* held = m_fireRequest != nullptr ? m_fireRequest->GetProjectile() : nullptr;
    const bool holding = held != nullptr && held->GetState() == ovProjectileState_Reserved &&
                         held->GetReservingWeapon() == this;
    // Released before the search, so that this grenade counts as free and can be found again when
    // all others are out.
    if (holding)
        held->Release();
    ovWeaponManagerBase* manager =
        ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_QuinAreaEffect);
    ovProjectileWeaponManagerBase* grenades = manager != nullptr ? manager->AsProjectileManager() : nullptr;
    ovProjectileBase* grenade = grenades != nullptr ? grenades->FindProjectile(m_weaponLevel) : nullptr;
    ovWeaponFireRequestBase* request = grenade != nullptr ? ovWeaponBase::GetFireRequest() : nullptr;
    if (request == nullptr)
    {
        // FindProjectile reserves nothing, so restoring the old reservation is all there is to
        // undo.
        if (holding)
            held->Reserve(this);
        return nullptr;
    }
    grenade->Reserve(this);
    request->SetProjectile(grenade);
    return request;
}

mlQuaternion ovPlayerAreaEffectWeapon::Spin(float r1, float r2, float r3)
{
    // Draws of 0.5 give 5 degrees about Z and none about X or Y.
    const float c_degree = c_mlDegreesToRadians;
    return mlQuaternion(mlVectorZ, 10.0f * c_degree * r1) *
           mlQuaternion(mlVectorX, (-3.0f + 6.0f * r2) * c_degree) *
           mlQuaternion(c_yAxis, (-3.0f + 6.0f * r3) * c_degree);
}

bool ovPlayerAreaEffectWeapon::FireWeaponPrimary(ovWeaponFireRequestBase* request)
{
    if (BaseFireWeaponInternal(request) == nullptr)
        return false;
    const auto* record =
        m_firingTraits != nullptr
            ? static_cast<const ovAreaEffectWeaponFiringTraitsStaticData*>(m_firingTraits->GetStaticData())
            : nullptr;
    const float speed = record != nullptr ? record->m_initialVelocity : 10.0f;
    mlVector3D position;
    mlQuaternion orientation;
    request->GetPositionAndOrientation(position, orientation);
    // The manager's store holds grenades only.
    auto* grenade = static_cast<ovQuinGrenadeProjectile*>(request->GetProjectile());
    if (grenade == nullptr)
        return true;
    // For a level muzzle and speed 10, the tilt gives about 9.85 forward and 1.74 up.
    const mlQuaternion thrown = orientation * mlQuaternion(c_yAxis, c_tilt);
    float r[3] = {0.0f, 0.0f, 0.0f};
    // Without a generator the draws stay 0, which still gives -3 degrees about X and Y.
    if (shRandom* random = shRandom::GetInstance())
        for (float& value : r)
            value = random->GetFloat(0.0f, 1.0f);
    const mlQuaternion spin = Spin(r[0], r[1], r[2]);
    grenade->Setup(this, position, thrown);
    grenade->SetInitialData(thrown.TransformVector(mlVectorX) * speed, spin);
    // The grenade is in flight now; dropping it here keeps the next request from carrying it.
    request->SetProjectile(nullptr);
    PlayFireSound(position);
    return true;
}

void ovPlayerAreaEffectWeapon::PlayFireSound(const mlVector3D& position)
{
    m_voices.Play(position, ovSoundList::AreaEffect_Fire, -1.0f, ovSoundList::AreaEffect_FullPower,
                  LayerOf(m_weaponLevel));
}

// Manager.

ovWeaponBase* ovWeaponPlayerAreaEffectManager::WeaponCreationMethod()
{
    return new ovPlayerAreaEffectWeapon;
}

ovProjectileBase* ovWeaponPlayerAreaEffectManager::ProjectileCreationMethod()
{
    // FireWeaponPrimary casts the request's projectile to this class unchecked, so the two must
    // change together.
    return new ovQuinGrenadeProjectile;
}
