/*
 * Fires a fan of projectiles from a shared pool, spread in yaw by even steps with a little random
 * scatter. The traits take the clip size from the record, and that one number is both the count in
 * a fan and the unit of the limit in GetFireRequest. FireWeaponInternal serves both triggers: it
 * takes the muzzle from the request, runs the shared base step, then claims and aims the
 * projectiles one by one. The fire sound starts with the first of them.
 */
#include "game/weapons/OV_WeaponPlayerSpread.h"

#include "game/weapons/OV_PlayerMuzzleFlares.h"
#include "game/weapons/OV_ProjectileBase.h"
#include "game/weapons/OV_QuinSpreadProjectile.h"
#include "game/weapons/OV_WeaponRecord.h"

#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"

namespace
{

// Half a degree in radians, applied to either side of a projectile's place in the fan.
constexpr float c_spreadJitter = 0.5f * c_mlDegreesToRadians;
// The greatest vertical scatter, mid-fan.
constexpr float c_spreadScatter = 0.05f;

constexpr ovPlayerWeaponVoices::Layer c_spreadLayers[] = {
    {0.5f, 0.5f, -1.0f}, {0.7f, 0.7f, 1.15f}, {0.8f, 0.8f, 1.2f}, {0.9f, 0.9f, 1.25f}, {1.0f, 1.0f, 1.3f}};

ovProjectileWeaponManagerBase* SpreadManager()
{
    // Both steps can give null: no manager for the type, or one that is not a projectile manager.
    // GetFireRequest then counts no active projectiles, and FireWeaponInternal finds none to fire.
    ovWeaponManagerBase* manager = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_QuinSpread);
    return manager != nullptr ? manager->AsProjectileManager() : nullptr;
}

// A value in [0, 1) of the game's random source; 0.5 without one.
float SpreadShotFraction()
{
    shRandom* random = shRandom::GetInstance();
    // The fallback of 0.5 is the middle of the range, so both scatter terms in FireWeaponInternal
    // cancel and the fan comes out regular and flat.
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.5f;
}

} // namespace

// Record.

const kswString ovSpreadWeaponFiringTraitsStaticData::c_firingTraitsBlockString = "SpreadWeaponFiringTraitsBlock";
const kswString ovSpreadWeaponFiringTraitsStaticData::c_clipSizeString = "ClipSize:";
const kswString ovSpreadWeaponFiringTraitsStaticData::c_clipReloadTimeString = "ClipReloadTime:";
const kswString ovSpreadWeaponFiringTraitsStaticData::c_firingAngleString = "FiringAngle:";
const kswString ovSpreadWeaponFiringTraitsStaticData::c_maxWavesString = "MaxWaves:";

bool ovSpreadWeaponFiringTraitsStaticData::Serialise(hrSerialiser& s)
{
    // Degrees in the file.
    float degrees = m_firingAngle / c_radiansPerDegree;
    // The angle passes through the local degrees value, so the member stays in radians whether the
    // stream reads or writes.
    const bool complete =
        ovWeaponRecord::Begin(s, c_firingTraitsBlockString.c_str()) &&
        ovWeaponRecord::Value(s, c_clipSizeString.c_str(), m_clipSize) &&
        ovWeaponRecord::Value(s, c_clipReloadTimeString.c_str(), m_clipReloadTime) &&
        ovWeaponRecord::Value(s, c_firingAngleString.c_str(), degrees) &&
        ovWeaponRecord::Value(s, c_maxWavesString.c_str(), m_maxWaves) && ovWeaponRecord::End(s);
    // A failure part way resets all four values, so a record never keeps a mix of file values and
    // defaults.
    if (!complete)
    {
        SetDefault();
        return false;
    }
    if (s.Input())
        m_firingAngle = degrees * c_radiansPerDegree;
    return true;
}

void ovSpreadWeaponFiringTraitsStaticData::SetDefault()
{
    // A clip of -1 also blocks firing: with four waves and nothing in flight, GetFireRequest
    // compares -1 with -4 and gives null.
    m_clipSize = -1;
    m_clipReloadTime = 0.0f;
    m_firingAngle = 0.0f;
    m_maxWaves = 4;
}

// Traits.

void ovSpreadWeaponFiringTraits::SetStaticData(ovWeaponFiringTraitsStaticDataBase* data)
{
    ovWeaponFiringTraitsBase::SetStaticData(data);
    if (data == nullptr)
        return;
    // The clip size is copied here, so a later change to the record reaches the traits only when
    // SetStaticData is called again.
    m_clipSize = data->GetClipSize();
    m_timer = 0.0f;
}

void ovSpreadWeaponFiringTraits::Update(float dt)
{
    if (m_staticData == nullptr || m_timer <= 0.0f)
        return;
    // Clamped, so a step longer than the time left ends at exactly 0.
    m_timer = m_timer - dt > 0.0f ? m_timer - dt : 0.0f;
}

// Weapon.

ovWeaponPlayerSpread::ovWeaponPlayerSpread() : ovWeaponBase(ovWeaponSystem::WeaponType_QuinSpread)
{
    m_fireRequest = new ovWeaponFireRequestBase(this);
    m_firingTraits = new ovSpreadWeaponFiringTraits;
    m_muzzleEffect = new ovQuinSpreadMuzzleFlare(this);
}

ovWeaponFireRequestBase* ovWeaponPlayerSpread::GetFireRequest()
{
    const auto* traits = static_cast<const ovSpreadWeaponFiringTraits*>(m_firingTraits);
    const auto* data = static_cast<const ovSpreadWeaponFiringTraitsStaticData*>(traits->GetStaticData());
    const int32_t n = traits->GetClipSize();
    const int32_t waves = data != nullptr ? data->m_maxWaves : 4;
    const ovProjectileWeaponManagerBase* manager = SpreadManager();
    const int32_t active = manager != nullptr ? manager->GetActiveProjectileCount() : 0;
    // The test leaves room for the whole fan. With a clip of 5 and 4 waves, a shot is allowed
    // while 5 < 20 - active, so at up to 14 active projectiles, which makes 19 afterwards.
    return n < n * waves - active ? ovWeaponBase::GetFireRequest() : nullptr;
}

bool ovWeaponPlayerSpread::FireWeaponInternal(ovWeaponFireRequestBase* request)
{
    mlVector3D position = mlVector3DZero;
    mlQuaternion orientation = mlQuaternionIdentity;
    if (request != nullptr)
        request->GetPositionAndOrientation(position, orientation);
    if (BaseFireWeaponInternal(request) == nullptr)
        return false;
    const auto* traits = static_cast<const ovSpreadWeaponFiringTraits*>(m_firingTraits);
    const auto* data = static_cast<const ovSpreadWeaponFiringTraitsStaticData*>(traits->GetStaticData());
    const int32_t n = traits->GetClipSize();
    const float angle = data != nullptr ? data->m_firingAngle : 0.0f;
    ovProjectileWeaponManagerBase* manager = SpreadManager();
    if (n < 1)
        return true;
    for (int32_t i = 0; i < n; ++i)
    {
        // The full weapon level is the prototype index, since the file holds one projectile record
        // for each level.
        ovProjectileBase* projectile = manager != nullptr ? manager->FindProjectile(m_weaponLevel) : nullptr;
        if (projectile == nullptr)
            return false;
        // The step runs from 0 to (n - 1) / n and never reaches 1. With n = 4 and an angle of 40
        // degrees, the yaws before jitter are -20, -10, 0 and 10 degrees.
        const float step = static_cast<float>(i) / static_cast<float>(n);
        const float yaw = mlAngleNormalise(-0.5f * angle + step * angle - c_spreadJitter + SpreadShotFraction() * 2.0f * c_spreadJitter);
        // A half sine over the fan: with n = 4 the vertical limit is 0, about 0.035, 0.05 and
        // about 0.035. The first projectile therefore gets no vertical scatter.
        const float h = c_spreadScatter * mlSinFast(mlAngleNormalise(c_mlPi * step));
        const float z = -h + SpreadShotFraction() * 2.0f * h;
        float sine = 0.0f;
        float cosine = 1.0f;
        mlSinCosFast(yaw, sine, cosine);
        mlVector3D direction(cosine, sine, z);
        // The yaw part already has length 1, so adding z makes the vector slightly too long.
        direction.Normalise();
        // The direction is relative to the muzzle, so the muzzle orientation stands on the left of
        // the product to carry it into the world.
        projectile->Setup(this, position, orientation * mlQuaternionFromVectorRotation(mlVectorX, direction));
        // Played inside the loop so that a fan whose first projectile cannot be found stays
        // silent, while a longer one sounds once.
        if (i == 0)
            PlayFireSound(position);
    }
    return true;
}

void ovWeaponPlayerSpread::PlayFireSound(const mlVector3D& position)
{
    // Levels outside 1 to 5 pass a null layer; the range check also keeps the index inside the
    // five rows.
    const ovPlayerWeaponVoices::Layer* layer =
        m_weaponLevel >= 1 && m_weaponLevel <= 5 ? &c_spreadLayers[m_weaponLevel - 1] : nullptr;
    // The factor falls as the level rises: 0.925 at level 1, 0.7 at level 4 and 0.625 at level 5.
    m_voices.Play(position, ovSoundList::Cone_Fire, 1.0f - 0.075f * static_cast<float>(m_weaponLevel),
                  ovSoundList::Spread_Weapon_FullPower, layer);
}

// Manager.

ovWeaponBase* ovWeaponPlayerSpreadManager::WeaponCreationMethod()
{
    return new ovWeaponPlayerSpread;
}

ovProjectileBase* ovWeaponPlayerSpreadManager::ProjectileCreationMethod()
{
    return new ovQuinSpreadProjectile;
}
