/*
 * Turns one fire request into a shot sound and a spread of missiles taken from the projectile
 * manager, and reads the clip data that sets how many. FireWeaponInternal passes the shared firing
 * step, plays the sound, then aims, sets up and targets each missile in turn. The two creation
 * methods supply the concrete weapon and projectile types that its casts rely on. The weapon level
 * selects only the sound layer here.
 */
#include "game/weapons/OV_PlayerHomingWeapon.h"

#include "game/player/OV_PlayerCreature.h"
#include "game/weapons/OV_PlayerMuzzleFlares.h"
#include "game/weapons/OV_QuinHomingProjectile.h"
#include "game/weapons/OV_WeaponRecord.h"

#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"

namespace
{

// Half-width of the random yaw error, so a missile leaves within half a degree either side of its
// place in the fan.
constexpr float c_homingJitter = 0.5f * c_mlDegreesToRadians;
constexpr float c_homingScatter = 0.08f;

constexpr ovPlayerWeaponVoices::Layer c_homingLayers[] = {
    {0.5f, 0.6f, -1.0f}, {0.7f, 0.7f, 1.2f}, {0.8f, 0.8f, 1.4f}, {0.9f, 0.9f, 1.6f}, {1.0f, 1.0f, 1.8f}};

// A missing random source yields 0.5, which cancels both offsets in FireWeaponInternal: the
// heading becomes exactly yaw and z becomes 0.
float HomingShotFraction()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.5f;
}

} // namespace

// Record.

const kswString ovHomingWeaponFiringTraitsStaticData::c_firingTraitsBlockString = "HomingWeaponFiringTraitsBlock";
const kswString ovHomingWeaponFiringTraitsStaticData::c_clipSizeString = "ClipSize:";
const kswString ovHomingWeaponFiringTraitsStaticData::c_clipReloadTimeString = "ClipReloadTime:";

bool ovHomingWeaponFiringTraitsStaticData::Serialise(hrSerialiser& s)
{
    // The chain stops at the first failed step, so the values must stand in the stream in this
    // order. A failure at End also discards values already read, which keeps a half-read record
    // from surviving.
    if (ovWeaponRecord::Begin(s, c_firingTraitsBlockString.c_str()) &&
        ovWeaponRecord::Value(s, c_clipSizeString.c_str(), m_clipSize) &&
        ovWeaponRecord::Value(s, c_clipReloadTimeString.c_str(), m_clipReloadTime) && ovWeaponRecord::End(s))
        return true;
    SetDefault();
    return false;
}

void ovHomingWeaponFiringTraitsStaticData::SetDefault()
{
    // A clip of -1 makes FireWeaponInternal return before its loop, so a defaulted record gives a
    // shot that is heard but launches nothing.
    m_clipSize = -1;
    m_clipReloadTime = 0.0f;
}

// Weapon.

ovPlayerHomingWeapon::ovPlayerHomingWeapon() : ovWeaponBase(ovWeaponSystem::WeaponType_QuinHoming)
{
    m_fireRequest = new ovWeaponFireRequestBase(this);
    // Must stay a type derived from ovSpreadWeaponFiringTraits, because FireWeaponInternal casts
    // to that class without a check.
    m_firingTraits = new ovHomingWeaponFiringTraits;
    m_muzzleEffect = new ovQuinHomingMuzzleFlare(this);
}

bool ovPlayerHomingWeapon::FireWeaponInternal(ovWeaponFireRequestBase* request)
{
    if (BaseFireWeaponInternal(request) == nullptr)
        return false;
    // Only a player has potential targets.
    ovCreatureBase* owner = m_ownerCreature;
    ovPlayerCreature* player = owner != nullptr && *owner->GetTypeInfo() == ovPlayerCreature::c_typeInfo
                                   ? static_cast<ovPlayerCreature*>(owner)
                                   : nullptr;
    mlVector3D position;
    mlQuaternion orientation;
    request->GetPositionAndOrientation(position, orientation);
    PlayFireSound(position);
    ovWeaponManagerBase* base = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_QuinHoming);
    ovProjectileWeaponManagerBase* manager = base != nullptr ? base->AsProjectileManager() : nullptr;
    const int32_t n = static_cast<const ovSpreadWeaponFiringTraits*>(m_firingTraits)->GetClipSize();
    // Without a player the count is 0, and that alone keeps the loop from dereferencing the null
    // player pointer.
    const int32_t targets = player != nullptr ? player->GetPotentialTargetListCount() : 0;
    // t is the potential target being served and p its next target position. Both last for this
    // shot only, so every shot starts again at the first target.
    int32_t t = 0;
    int32_t p = 0;
    float yaw = -0.5f * c_fanAngle;
    // Must precede the division below, which a clip of 0 would break.
    if (n < 1)
        return true;
    // With a clip of 5 the step is 7 degrees, and the unjittered headings are -17.5, -10.5, -3.5,
    // 3.5 and 10.5 degrees.
    const float step = c_fanAngle / static_cast<float>(n);
    for (int32_t i = 0; i < n; ++i)
    {
        auto* missile =
            static_cast<ovQuinHomingProjectile*>(manager != nullptr ? manager->FindProjectile(0) : nullptr);
        if (missile == nullptr)
            return false;
        // Read afresh for each missile, because the sharing below overwrites both values.
        ovCreatureBase* target = request->GetTarget();
        int32_t index = request->GetTargetOffsetIndex();
        if (target == nullptr && targets > 0)
        {
            ovCreatureBase* potential = player->GetPotentialTargetAtIndex(t);
            const int32_t positions = potential != nullptr ? potential->GetTargetPositionCount() : 0;
            if (potential == nullptr)
                target = nullptr;
            else if (positions == 0)
                target = potential;
            else if (p < positions)
            {
                target = potential;
                index = p++;
            }
            else
            {
                // Reached once the current target's positions are used up. With two targets of two
                // positions each, missiles 1 and 2 take positions 0 and 1 of the first, missile 3
                // takes the second with the request's own index, and missiles 4 and 5 take its
                // positions 0 and 1.
                t = t + 1 < targets ? t + 1 : 0;
                p = 0;
                target = player->GetPotentialTargetAtIndex(t);
            }
        }
        const float heading = mlAngleNormalise(yaw - c_homingJitter + HomingShotFraction() * 2.0f * c_homingJitter);
        const float z = -c_homingScatter + HomingShotFraction() * 2.0f * c_homingScatter;
        float sine = 0.0f;
        float cosine = 1.0f;
        mlSinCosFast(heading, sine, cosine);
        // The direction is relative to the muzzle, with X forward; multiplying by orientation
        // below carries it into the world.
        mlVector3D direction(cosine, sine, z);
        direction.Normalise();
        missile->Setup(this, position, orientation * mlQuaternionFromVectorRotation(mlVectorX, direction));
        missile->SetTarget(target, index);
        yaw += step;
    }
    return true;
}

void ovPlayerHomingWeapon::PlayFireSound(const mlVector3D& position)
{
    // Levels 1 to 5 map to rows 0 to 4. Any other level passes null, and then only the shot voice
    // plays.
    const ovPlayerWeaponVoices::Layer* layer =
        m_weaponLevel >= 1 && m_weaponLevel <= 5 ? &c_homingLayers[m_weaponLevel - 1] : nullptr;
    m_voices.Play(position, ovSoundList::Homing_Attack, -1.0f, ovSoundList::Homing_FullPower, layer);
}

// Manager.

ovWeaponBase* ovWeaponPlayerHomingManager::WeaponCreationMethod()
{
    return new ovPlayerHomingWeapon;
}

ovProjectileBase* ovWeaponPlayerHomingManager::ProjectileCreationMethod()
{
    // FireWeaponInternal casts what FindProjectile returns to this class unchecked, so the two
    // must change together.
    return new ovQuinHomingProjectile;
}
