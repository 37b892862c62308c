/*
 * Keeps one flame stream running for a weapon and renews it at later fires instead of launching
 * another. GetFireRequest reserves a stream and puts it in the request, FireWeaponPrimary moves it
 * into m_stream and starts the flame sound, and UpdateWeapon lets go of both once the stream's
 * state is free. Whether m_stream is null decides the path: null means reserve and set up,
 * otherwise the running stream is reset.
 */
#include "game/weapons/OV_QuinPlasmaTorch.h"

#include "game/core/OV_LevelManager.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/weapons/OV_ParticleThrowerProjectile.h"

#include "shell/SH_Random.h"

namespace
{

ovProjectileWeaponManagerBase* TorchManager()
{
    // Null both when the torch type has no manager and when its manager is not a projectile
    // manager; GetFireRequest then yields no request.
    ovWeaponManagerBase* manager = ovWeaponSystem::GetWeaponManager(ovWeaponSystem::WeaponType_QuinPlasmaTorch);
    return manager != nullptr ? manager->AsProjectileManager() : nullptr;
}

} // namespace

// Muzzle flare.

void ovQuinPlasmaTorchMuzzleFlare::Initialise(ovWeaponFireRequestBase* request)
{
    ovMuzzleEffectBase::Initialise(request);
    mlVector3D position = mlVector3DZero;
    mlQuaternion orientation = mlQuaternionIdentity;
    if (request != nullptr)
        request->GetPositionAndOrientation(position, orientation);
    shRandom* random = shRandom::GetInstance();
    // One factor from 0.25 to 1 scales red, green and blue alike, so the first colour changes in
    // brightness but not in hue. A draw of 0.5 gives 0.625 and a red of about 0.094; without a
    // random source the factor is 1.
    const float k = 0.25f + 0.75f * (random != nullptr ? random->GetFloat(0.0f, 1.0f) : 1.0f);
    ovCreatePlayerMuzzlePointLightSource(position, spColor(0.15f * k, 0.05f * k, 0.02f * k, 0.0f),
                                         spColor(0.5f, 0.25f, 0.25f, 0.075f), 7.0f,
                                         0.2f + g_ovPlayerMuzzleLightDefaultAttackTime,
                                         0.05f + g_ovPlayerMuzzleLightDefaultHoldTime,
                                         g_ovPlayerMuzzleLightDefaultDecayTime);
}

// Weapon.

ovQuinPlasmaTorchWeapon::ovQuinPlasmaTorchWeapon() : ovProjectileWeaponBase(ovWeaponSystem::WeaponType_QuinPlasmaTorch)
{
    m_muzzleEffect = new ovQuinPlasmaTorchMuzzleFlare(this);
}

ovWeaponFireRequestBase* ovQuinPlasmaTorchWeapon::GetFireRequest()
{
    ovProjectileBase* reserved = nullptr;
    if (m_stream == nullptr)
    {
        // A request asked for again before it fired gives back the stream it holds: the pool has one.
        ovProjectileBase* held = m_fireRequest != nullptr ? m_fireRequest->GetProjectile() : nullptr;
        // Both tests matter: a projectile no longer reserved, or reserved by another weapon, must
        // not be released from here. The release comes before the search so that the same stream
        // can be found again.
        if (held != nullptr && held->GetState() == ovProjectileState_Reserved && held->GetReservingWeapon() == this)
            held->Release();
        ovProjectileWeaponManagerBase* manager = TorchManager();
        reserved = manager != nullptr ? manager->FindProjectile(m_weaponLevel) : nullptr;
        if (reserved == nullptr)
            return nullptr;
        reserved->Reserve(this);
    }
    ovWeaponFireRequestBase* request = ovWeaponBase::GetFireRequest();
    if (request == nullptr)
    {
        // Reserved before a check that can refuse: the stream goes back to its pool.
        if (reserved != nullptr)
            reserved->Release();
        return nullptr;
    }
    // At most one of the two is set, since a stream is reserved only while m_stream is null.
    request->SetProjectile(m_stream != nullptr ? static_cast<ovProjectileBase*>(m_stream) : reserved);
    return request;
}

bool ovQuinPlasmaTorchWeapon::FireWeaponPrimary(ovWeaponFireRequestBase* request)
{
    mlVector3D position;
    mlQuaternion orientation;
    if (request != nullptr)
        request->GetPositionAndOrientation(position, orientation);
    if (BaseFireWeaponInternal(request) == nullptr)
        return false;
    request->GetPositionAndOrientation(position, orientation);
    if (m_stream != nullptr)
    {
        // Renewing skips Setup and PlayVoice, so holding fire does not stack flame sounds.
        m_stream->Reset();
        return true;
    }
    // A torch manager's projectiles are streams.
    auto* stream = static_cast<ovParticleThrowerProjectile*>(request->GetProjectile());
    if (stream == nullptr)
        return false;
    m_stream = stream;
    m_stream->Setup(this, position, orientation);
    ovLevelManager::TraceOnScreen("ovQuinPlasmaTorchWeapon", "a stream starts", position);
    // The weapon holds the stream from here on; emptying the request keeps the next GetFireRequest
    // from finding it there.
    request->SetProjectile(nullptr);
    m_flameVoice = ovLoopingSoundPlayer::Started().PlayVoice(ovSoundList::FlameThrower, position, false, c_soundPriority);
    return true;
}

void ovQuinPlasmaTorchWeapon::UpdateWeapon(float dt)
{
    ovWeaponBase::UpdateWeapon(dt);
    // Must be dropped once free: a stale pointer would make the next fire reset a pooled stream
    // instead of setting up a reserved one.
    if (m_stream != nullptr && m_stream->GetState() == ovProjectileState_Free)
    {
        m_stream = nullptr;
        if (m_flameVoice != 0)
            ovLoopingSoundPlayer::Started().StopVoice(m_flameVoice);
        // Zero stands for no sound, so the voice is not stopped twice or moved after it has ended.
        m_flameVoice = 0;
    }
    if (m_stream != nullptr && m_flameVoice != 0)
        ovLoopingSoundPlayer::Started().SetVoicePosition(m_flameVoice, m_stream->GetPosition());
}

// Manager.

ovWeaponBase* ovQuinPlasmaTorchManager::WeaponCreationMethod()
{
    return new ovQuinPlasmaTorchWeapon;
}

ovProjectileBase* ovQuinPlasmaTorchManager::ProjectileCreationMethod()
{
    return new ovParticleThrowerProjectile;
}
