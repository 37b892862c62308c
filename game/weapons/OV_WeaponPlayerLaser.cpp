/*
 * Fires one or three bolts from a shared pool for each shot and plays a paired fire sound.
 * GetFireRequest is the gate: it weighs the manager's active bolts against the cap in the
 * firing-trait record. FireWeaponPrimary then runs the shared base step, and FireWeaponLevelOne
 * claims the bolts and calls PlayFireSound. The weapon level steers the shot: half of it picks the
 * prototype, its parity the number of bolts and its value the sound layer.
 */
#include "game/weapons/OV_WeaponPlayerLaser.h"

#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/weapons/OV_PlayerMuzzleFlares.h"
#include "game/weapons/OV_QuinBoltProjectile.h"
#include "game/weapons/OV_WeaponRecord.h"

#include "render/scene/SP_SceneUtil.h"
#include "support/KSW_Fatal.h"

namespace
{

constexpr float c_sideBoltAngle = 0.08726646f;

// The layer voice of a level: volume and pitch (below 0: left as it is); none outside 1 to 5.
struct Layer
{
    float m_volume;
    float m_pitch;
};
// Indexed by level - 1, so level 3 takes the third row: volume 0.8, pitch 1.15. Only level 1
// leaves the pitch alone.
constexpr Layer c_layers[] = {{0.5f, -1.0f}, {0.7f, 1.1f}, {0.8f, 1.15f}, {0.9f, 1.2f}, {1.0f, 1.25f}};

const Layer* LayerOf(int32_t level)
{
    return level >= 1 && level <= 5 ? &c_layers[level - 1] : nullptr;
}

ovWeaponPlayerLaserManager* BoltManager()
{
    // The cast is unchecked, so the manager registered for QuinBolt must be of this class. A null
    // manager stays null, and the callers test for it.
    return static_cast<ovWeaponPlayerLaserManager*>(
        ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_QuinBolt));
}

} // namespace

// Firing-trait record.

const kswString ovQuinBoltFiringTraitsStaticData::c_firingTraitsBlockString = "WeaponFiringTraitsBlock";
const kswString ovQuinBoltFiringTraitsStaticData::c_maxActiveProjectileString = "MaxActiveProjectiles:";
const kswString ovQuinBoltFiringTraitsStaticData::c_projectileReloadTimeString = "ProjectileReloadTime:";

bool ovQuinBoltFiringTraitsStaticData::Serialise(hrSerialiser& s)
{
    if (!s.Good())
    {
        SetDefault();
        return false;
    }
    // The chain stops at the first step that fails, so the order of the calls is the order of the
    // entries in the file.
    return ovWeaponRecord::Begin(s, c_firingTraitsBlockString.c_str()) &&
           ovWeaponRecord::Value(s, c_maxActiveProjectileString.c_str(), m_maxActiveProjectiles) &&
           ovWeaponRecord::Value(s, c_projectileReloadTimeString.c_str(), m_projectileReloadTime) &&
           ovWeaponRecord::End(s);
}

// Traits.

void ovQuinBoltFiringTraits::FireWeapon()
{
    const auto* data = static_cast<const ovQuinBoltFiringTraitsStaticData*>(m_staticData);
    m_reloadTimer = data != nullptr ? data->m_projectileReloadTime : 0.0f;
}

void ovQuinBoltFiringTraits::Update(float dt)
{
    // The last step may carry the timer below 0, where it then rests: from 0.1 with steps of 0.04
    // it goes 0.06, 0.02, -0.02 and stops.
    if (m_reloadTimer >= 0.0f)
        m_reloadTimer -= dt;
}

// Weapon.

ovWeaponPlayerLaser::ovWeaponPlayerLaser() : ovWeaponBase(ovWeaponSystem::WeaponType_QuinBolt)
{
    m_fireRequest = new ovWeaponFireRequestBase(this);
    m_firingTraits = new ovQuinBoltFiringTraits;
    m_muzzleEffect = new ovQuinBoltMuzzleFlare(this);
}

ovWeaponFireRequestBase* ovWeaponPlayerLaser::GetFireRequest()
{
    const ovWeaponPlayerLaserManager* manager = BoltManager();
    const auto* data = m_firingTraits != nullptr
                           ? static_cast<const ovQuinBoltFiringTraitsStaticData*>(m_firingTraits->GetStaticData())
                           : nullptr;
    const int32_t cap = data != nullptr ? data->m_maxActiveProjectiles : 10;
    const int32_t active = manager != nullptr ? manager->GetActiveProjectileCount() : 0;
    // An odd level fires three bolts, so its cap counts triples and one bolt is kept in hand. With
    // a cap of 10, an odd level may fire at up to 26 active bolts (30 - 26 = 4), which makes 29;
    // an even level may fire at up to 9, which makes 10.
    const bool allowed = m_weaponLevel % 2 != 0 ? 3 * cap - active >= 4 : active < cap;
    return allowed ? ovWeaponBase::GetFireRequest() : nullptr;
}

bool ovWeaponPlayerLaser::FireWeaponPrimary(ovWeaponFireRequestBase* request)
{
    if (BaseFireWeaponInternal(request) == nullptr)
        return false;
    return FireWeaponLevelOne();
}

bool ovWeaponPlayerLaser::FireWeaponLevelOne()
{
    // Without a weapon node the shot leaves from the world origin, unrotated.
    mlVector3D position = mlVector3DZero;
    mlQuaternion orientation = mlQuaternionIdentity;
    if (m_weaponNode != nullptr)
    {
        position = spSceneUtil::GetWorldSpacePosition(m_weaponNode);
        orientation = spSceneUtil::GetWorldSpaceOrientation(m_weaponNode);
    }
    ovWeaponPlayerLaserManager* manager = BoltManager();
    // Integer division pairs the levels: 0 and 1 give prototype 0, 2 and 3 give 1, 4 and 5 give 2.
    // The centre bolt is claimed before the sound and the side bolts, so an exhausted pool leaves
    // no partial shot.
    ovProjectileBase* centre = manager != nullptr ? manager->FindProjectile(m_weaponLevel / 2) : nullptr;
    if (centre == nullptr)
        return false;
    centre->Setup(this, position, orientation);
    PlayFireSound(position);
    if (m_weaponLevel % 2 == 0)
        return true;
    const mlVector3D x(1.0f, 0.0f, 0.0f);
    // The aim is built only from the direction in which the node's X axis points, so a roll of the
    // node about that axis does not tilt the pair of side bolts.
    const mlQuaternion aim = mlQuaternionFromVectorRotation(x, orientation.TransformVector(x));
    const mlVector3D z(0.0f, 0.0f, 1.0f);
    // The side prototypes follow the three centre ones: level 1 uses 3, level 3 uses 4 and level 5
    // uses 5. A side bolt that cannot be found is skipped, and the shot still counts as fired.
    for (const float angle : {-c_sideBoltAngle, c_sideBoltAngle})
        if (ovProjectileBase* side = manager->FindProjectile(m_weaponLevel / 2 + 3))
            side->Setup(this, position, mlQuaternion(z, angle) * aim);
    return true;
}

void ovWeaponPlayerLaser::PlayFireSound(const mlVector3D& position)
{
    ovOneShotSoundPlayer* player = ovOneShotSoundPlayer::s_instance;
    if (player == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    // Slots are swept before one is chosen, so that finished shots give theirs back. A shot voice
    // and its layer share an index, and the layer is cut off when its shot voice has ended.
    for (int32_t i = 0; i < c_voiceSlotCount; ++i)
    {
        if (m_shotVoices[i] == 0 || player->IsVoicePlaying(m_shotVoices[i]))
            continue;
        m_shotVoices[i] = 0;
        if (m_layerVoices[i] != 0)
        {
            player->StopVoice(m_layerVoices[i]);
            m_layerVoices[i] = 0;
        }
    }
    int32_t slot = 0;
    while (slot < c_voiceSlotCount && m_shotVoices[slot] != 0)
        ++slot;
    // The search runs off the end only when all six slots still hold a playing shot voice.
    const bool stealing = slot == c_voiceSlotCount;
    if (stealing)
    {
        // The last slot whose voice is older than slot 0's, else slot 0.
        slot = 0;
        for (int32_t i = 0; i < c_voiceSlotCount; ++i)
            if (m_shotVoices[i] < m_shotVoices[0])
                slot = i;
        player->StopVoice(m_shotVoices[slot]);
    }
    // A voice the player refused is 0, which no setter may be given.
    m_shotVoices[slot] = player->PlayVoice(ovSoundList::Pea_Fire, position, c_soundPriority);
    if (m_shotVoices[slot] != 0)
        player->SetVoiceVolume(m_shotVoices[slot], 1.0f);
    const Layer* layer = LayerOf(m_weaponLevel);
    if (layer == nullptr)
        return;
    if (stealing && m_layerVoices[slot] != 0)
        player->StopVoice(m_layerVoices[slot]);
    // The layer goes into the slot of its shot voice, which is how the sweep above finds it on a
    // later shot.
    const uint32_t voice = player->PlayVoice(ovSoundList::Pea_Fire_FullPower, position, c_soundPriority);
    m_layerVoices[slot] = voice;
    if (voice == 0)
        return;
    player->SetVoiceVolume(voice, layer->m_volume);
    if (layer->m_pitch >= 0.0f)
        player->SetVoicePitch(voice, layer->m_pitch);
}

// Manager.

ovWeaponBase* ovWeaponPlayerLaserManager::WeaponCreationMethod()
{
    return new ovWeaponPlayerLaser;
}

ovProjectileBase* ovWeaponPlayerLaserManager::ProjectileCreationMethod()
{
    return new ovQuinBoltProjectile;
}
