// The road from the fire button to a shot: requests, charge, the pending shots and the charge feedback.

#include "game/player/OV_PlayerCreature.h"

#include "game/core/OV_Camera.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/core/OV_View.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/player/OV_PlayerAnimationHandler.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/weapons/OV_WeaponBase.h"
#include "game/weapons/OV_WeaponManagerBase.h"

#include "render/extras/effects/SP_LookAt.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/OV_InputManager.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr ovCheat c_unlimitedSmartBombs = 13;
constexpr ovSoundList::soundPriority c_soundPriority = 5;
constexpr uint32_t c_noVoice = 0xffffffffu;
// The power-up shot flies this far ahead of the camera, level.
constexpr float c_powerUpAimDistance = 50.0f;
constexpr float c_lightRadius = 6.0f;
constexpr float c_lightFlicker = 0.1f;
constexpr float c_lightThreshold = 0.1f;
const mlVector3D c_up(0.0f, 0.0f, 1.0f);

float ChargeLevel(float t)
{
    if (t > ovPlayerCreature::c_chargeTime)
        return 1.0f;
    if (t > 0.0f)
        return std::sqrt(t / ovPlayerCreature::c_chargeTime);
    return 0.0f;
}

float YawOf(const mlQuaternion& q)
{
    return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
}

} // namespace

float ovPlayerCreature::GetWeaponPowerLevel() const
{
    return m_charging ? ChargeLevel(m_chargeTime - c_chargeDelay) : 0.0f;
}

float ovPlayerCreature::GetWeaponFirePowerLevel() const
{
    const float r = m_chargeTimeAtRelease;
    if (r > c_chargeTime)
        return 1.0f;
    if (r > 0.0f)
        return r - c_chargeDelay > 0.0f ? std::sqrt((r - c_chargeDelay) / c_chargeTime) : 0.0f;
    return 0.0f;
}

void ovPlayerCreature::WeaponModeControllable(float dt)
{
    if (m_view != nullptr && m_view->IsSlewScriptActive())
        return;
    UpdatePowerUpModePotentialTargets();
    m_chargeTime = m_powerUpTargets.empty() ? 0.0f : m_chargeTime + dt;

    // A shot waits for the whole roll; a press is taken outside its safe middle.
    const bool rolling = m_body != nullptr && m_body->IsDodging();
    if (!rolling)
    {
        if (m_fireCurrentPending)
        {
            FireWeapon();
            m_fireCurrentPending = false;
        }
        if (m_firePowerUpPending)
        {
            FirePowerUpWeapon();
            m_firePowerUpPending = false;
            m_chargeTime = 0.0f;
            m_chargeTimeAtRelease = 0.0f;
        }
        if (m_fireSmartBombPending)
        {
            ovWeaponBase* bomb = m_inventory.GetSmartBombWeapon();
            spSceneNode* node = m_body != nullptr ? m_body->GetFireNode() : nullptr;
            if (m_smartBombRequest != nullptr && bomb != nullptr)
            {
                if (node == nullptr)
                {
                    bomb->ResetFireRequest();
                }
                else
                {
                    bomb->SetWeaponNode(node);
                    m_smartBombRequest->SetTarget(UsableLockedTarget());
                    m_smartBombRequest->SetTargetOffsetIndex(m_targetPointIndex);
                    bomb->FireWeaponPrimary(m_smartBombRequest);
                    if (!ovTransientOptions::IsCheatEnabled(c_unlimitedSmartBombs) && HasMetaRecord())
                        ovMetaGameTransientData::SetSmartBombAmmo(
                            m_registration.m_metaGamePlayer,
                            ovMetaGameTransientData::GetSmartBombAmmo(m_registration.m_metaGamePlayer) - 1);
                }
            }
            m_smartBombRequest = nullptr;
            m_fireSmartBombPending = false;
        }
    }

    m_charging = false;
    const ovInputManager* input = ovInputManager::GetInstance();
    const ovPlayer player = m_registration.m_inputPlayer;
    const bool fireHeld = input != nullptr && input->IsDown(player, Command_Fire);
    const bool firePressed = input != nullptr && input->WasPressed(player, Command_Fire);
    const bool bombPressed = input != nullptr && input->WasPressed(player, Command_SmartBomb);
    ovWeaponBase* powerUp = m_inventory.GetPowerUpWeapon();
    ovMetaGameStatistics* statistics =
        HasMetaRecord() ? &ovMetaGameTransientData::GetStatisticsInstance(ovMetaGameStatisticsType_SubLevel,
                                                                          m_registration.m_metaGamePlayer)
                        : nullptr;
    if (fireHeld)
    {
        if (powerUp != nullptr)
            m_charging = true;
    }
    else if (m_chargeTime > c_chargeDelay && !IsDodging() && powerUp != nullptr)
    {
        if (ovWeaponFireRequestBase* request = powerUp->GetFireRequest())
        {
            const uint32_t shots = static_cast<uint32_t>(std::max(1, GetPowerUpTargetListCount()));
            if (statistics != nullptr)
            {
                statistics->SetTimesPlayerFiredWeapon(statistics->GetTimesPlayerFiredWeapon() + shots);
                statistics->SetProjectilesFired(statistics->GetProjectilesFired() + shots);
            }
            request->SetTargetOffsetIndex(m_targetPointIndex);
            if (m_body != nullptr)
                m_body->Shoot();
            m_powerUpRequest = request;
            m_firePowerUpPending = true;
            m_chargeTimeAtRelease = m_chargeTime;
        }
    }
    if (m_charging)
    {
        if (m_chargeTime > 0.0f && m_body != nullptr)
            m_body->Charge();
    }
    else
    {
        m_chargeTime = 0.0f;
    }

    ovWeaponBase* current = m_inventory.GetCurrentWeapon();
    if (firePressed && !IsDodging() && current != nullptr)
    {
        if (ovWeaponFireRequestBase* request = current->GetFireRequest())
        {
            if (statistics != nullptr)
            {
                const ovWeaponManagerBase* manager = ovWeaponSystem::GetWeaponManager(current->GetWeaponType());
                statistics->SetTimesPlayerFiredWeapon(statistics->GetTimesPlayerFiredWeapon() + 1);
                if (manager != nullptr)
                    statistics->SetProjectilesFired(
                        statistics->GetProjectilesFired() +
                        static_cast<uint32_t>(std::max(0, manager->GetClipSize(current->GetWeaponLevel()))));
            }
            request->SetButtonUpFire(false);
            if (m_body != nullptr)
                m_body->Shoot();
            kswTraceOutput("ovPlayerCreature -- (Marrow ID: %d) fires weapon %d at level %d in step %d\n",
                           static_cast<int>(GetPlacementId()), static_cast<int>(current->GetWeaponType()),
                           static_cast<int>(current->GetWeaponLevel()),
                           static_cast<int>(ovGame::GetSimulationFrameCounter()));
            m_currentRequest = request;
            m_fireCurrentPending = true;
            m_aimPoint = GetPlayersTargetPosition();
            m_chargeTime = 0.0f;
        }
    }

    ovWeaponBase* bomb = m_inventory.GetSmartBombWeapon();
    if (bombPressed && bomb != nullptr && HasMetaRecord() &&
        ovMetaGameTransientData::GetSmartBombAmmo(m_registration.m_metaGamePlayer) > 0)
    {
        if (ovWeaponFireRequestBase* request = bomb->GetFireRequest())
        {
            request->SetTargetOffsetIndex(m_targetPointIndex);
            if (m_body != nullptr)
                m_body->Shoot();
            m_smartBombRequest = request;
            m_fireSmartBombPending = true;
        }
    }
}

void ovPlayerCreature::FireWeapon()
{
    ovWeaponBase* current = m_inventory.GetCurrentWeapon();
    ovWeaponFireRequestBase* request = m_currentRequest;
    m_currentRequest = nullptr;
    // A request of a weapon cycled away since the press went back with that weapon.
    if (current == nullptr || request == nullptr || request->GetOwner() != current)
        return;
    spSceneNode* node = m_body != nullptr ? m_body->GetFireNode() : nullptr;
    if (node == nullptr)
    {
        current->ResetFireRequest();
        return;
    }
    const mlVector3D eye = GetPosition() + mlVector3D(0.0f, 0.0f, c_eyeHeight);
    const mlVector3D offset = spSceneUtil::GetWorldSpacePosition(node) - eye;
    LookAtPoint(node, m_aimPoint + offset, c_up);
    current->SetWeaponNode(node);
    request->SetTarget(UsableLockedTarget());
    request->SetTargetOffsetIndex(m_targetPointIndex);
    current->FireWeaponPrimary(request);
}

void ovPlayerCreature::FirePowerUpWeapon()
{
    ovWeaponBase* powerUp = m_inventory.GetPowerUpWeapon();
    ovWeaponFireRequestBase* request = m_powerUpRequest;
    m_powerUpRequest = nullptr;
    if (powerUp == nullptr || request == nullptr)
        return;
    spSceneNode* node = m_body != nullptr ? m_body->GetFireNode() : nullptr;
    if (node == nullptr)
    {
        powerUp->ResetFireRequest();
        return;
    }
    mlVector3D eye(0.0f, 0.0f, 0.0f);
    float yaw = 0.0f;
    if (m_view != nullptr && m_view->GetCamera() != nullptr)
        if (const mlTransform* camera = m_view->GetCamera()->GetLocalToParentTransform())
        {
            eye = camera->GetTranslation();
            yaw = YawOf(camera->GetRotation());
        }
    // Pitch taken out: the camera's heading only (a roll does not turn a vector along X).
    const mlVector3D aim = eye + mlVector3D(c_powerUpAimDistance * std::cos(yaw), c_powerUpAimDistance * std::sin(yaw), 0.0f);
    LookAtPoint(node, aim, c_up);
    powerUp->SetWeaponNode(node);
    request->SetTarget(UsableLockedTarget());
    request->SetTargetOffsetIndex(m_targetPointIndex);
    powerUp->FireWeaponPrimary(request);
}

void ovPlayerCreature::ShootAtPosition(const mlVector3D& position)
{
    ovWeaponBase* current = m_inventory.GetCurrentWeapon();
    if (current == nullptr)
        return;
    ovWeaponFireRequestBase* request = current->GetFireRequest();
    if (request == nullptr)
        return;
    spSceneNode* node = m_body != nullptr ? m_body->GetFireNode() : nullptr;
    if (node == nullptr)
    {
        current->ResetFireRequest();
        return;
    }
    LookAtPoint(node, position, c_up);
    m_body->Shoot();
    current->FireWeaponPrimary(request);
}

void ovPlayerCreature::UpdateChargeFeedback()
{
    const float charge = GetWeaponPowerLevel();
    ovWeaponBase* powerUp = m_inventory.GetPowerUpWeapon();
    const mlVector3D position = GetPosition();
    if (charge <= 0.0f)
    {
        if (m_chargeLoopPlaying)
        {
            if (ovLoopingSoundPlayer::s_instance == nullptr)
                KSW_FATAL("ovLoopingSoundPlayer not instantiated!!\n");
            ovLoopingSoundPlayer::s_instance->StopVoice(m_chargeLoopVoice);
            m_chargeLoopVoice = c_noVoice;
            m_chargeLoopPlaying = false;
        }
        if (powerUp != nullptr)
            powerUp->WeaponCharge(0.0f);
    }
    else
    {
        if (ovLoopingSoundPlayer::s_instance == nullptr)
            KSW_FATAL("ovLoopingSoundPlayer not instantiated!!\n");
        ovLoopingSoundPlayer& loops = *ovLoopingSoundPlayer::s_instance;
        if (!m_chargeLoopPlaying)
        {
            m_chargeLoopVoice = loops.PlayVoice(ovSoundList::Zidoder_PowerUp, position, false, c_soundPriority);
            m_chargeLoopPlaying = true;
        }
        loops.SetVoicePitch(m_chargeLoopVoice, 1.0f + 0.5f * charge);
        loops.SetVoicePosition(m_chargeLoopVoice, position);
        if (powerUp != nullptr)
            powerUp->WeaponCharge(charge);
    }

    if (m_powerUpLight == nullptr)
        return;
    m_powerUpLight->SetPosition(position);
    if (charge > c_lightThreshold)
    {
        const float k = (charge - c_lightThreshold) / (1.0f - c_lightThreshold);
        shRandom* random = shRandom::GetInstance();
        const float u = random != nullptr
                            ? static_cast<float>(random->GetIntegerBelow(shRandom::s_maxPlusOne)) / 65535.0f
                            : 0.0f;
        const spColor& c = c_ovPlayerPowerupLightColor;
        m_powerUpLightColour = spColor(c.r * k, c.g * k, c.b * k, c.a * k);
        m_powerUpLightRadius = c_lightRadius * k * k * (1.0f + c_lightFlicker * u);
    }
    else
    {
        m_powerUpLightColour = spColor(0.0f, 0.0f, 0.0f, 0.0f);
        m_powerUpLightRadius = 0.0f;
    }
    m_powerUpLight->SetColor(m_powerUpLightColour);
    m_powerUpLight->SetRadius(m_powerUpLightRadius);
}
