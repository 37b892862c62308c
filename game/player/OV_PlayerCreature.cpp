#include "game/player/OV_PlayerCreature.h"

#include "game/core/OV_Event.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/core/OV_View.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "physics/PL_CollisionScene.h"

#include <cmath>

const mlVector3D ovPlayerCreature::c_targetOffset(500.0f, 0.0f, 10.5f);
const mlVector3D ovPlayerCreature::c_walkingTargetOffset(500.0f, 0.0f, 1.6f);

namespace
{

// The height-map query starts this far above the feet; the look-ahead probe this far, and this far
// ahead, and it climbs ledges lower than the same step.
constexpr float c_groundQueryLift = 0.5f;
constexpr float c_ledgeStep = 0.2f;
constexpr float c_lookAhead = 0.1f;

// The rotation's angle about Z of its Euler angles (yaw, pitch, roll about Z, Y, X).
float EulerZ(const mlQuaternion& q)
{
    return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
}

// Whether the meta-game holds the record of the player: a player beyond the players made at start-up
// (one added to a one-player game) has none.
bool HasRecord(int32_t metaGamePlayer)
{
    return ovMetaGameTransientData::IsStarted() && metaGamePlayer >= 0 &&
           metaGamePlayer < ovMetaGameTransientData::GetPlayerRecordCount();
}

// The game's view of the index (0 or 1), view 0 for any other index or a missing view; null while
// the game has no views.
ovView* ViewOf(int32_t index)
{
    const ovGame* game = ovGame::s_instance;
    if (game == nullptr || game->GetViewCount() < 1)
        return nullptr;
    if ((index == 0 || index == 1) && index < game->GetViewCount() && game->GetView(index) != nullptr)
        return game->GetView(index);
    return game->GetView(0);
}

} // namespace

ovPlayerCreature::ovPlayerCreature(const dkObject* placement)
    : ovCreatureBase(placement), m_startPosition(GetStartPosition()), m_startOrientation(GetStartOrientation()),
      m_position(m_startPosition), m_aimPoint(m_position),
      m_targetOffset(c_targetOffset)
{
    ovPlayerManager* players = ovPlayerManager::GetInstance();
    m_registration = players->GetNextRegistration();
    players->RegisterPlayer(*this, m_registration);
    if (placement != nullptr)
    {
        m_defaultCamera = ovScriptRoutines::ovGetMarrowData(*placement, "DefaultCamera", 0);
        m_defaultWeapon = ovScriptRoutines::ovGetMarrowData(*placement, "DefaultWeapon", 0);
        m_smartBombAmmo = ovScriptRoutines::ovGetMarrowData(*placement, "SmartBombAmmo", 1);
        m_enableZidoder = ovScriptRoutines::ovGetMarrowData(*placement, "EnableZidoder", true);
    }
}

ovPlayerCreature::~ovPlayerCreature()
{
    ovPlayerManager::GetInstance()->DeregisterPlayer(*this);
}

void ovPlayerCreature::Initialise(ovActorBase* actor)
{
    ovCreatureBase::Initialise(actor);
    if (HasRecord(m_registration.m_metaGamePlayer) &&
        ovMetaGameTransientData::IsSubLevelFirstOfLevel(ovMetaGameTransientData::GetSubLevel()))
        ovMetaGameTransientData::SetPlayerHealth(m_registration.m_metaGamePlayer, 100.0f);

    m_view = ViewOf(m_registration.m_playerIndex);
    if (m_view != nullptr)
    {
        m_view->SetTarget(this);
        m_savedCameraScriptType = m_view->GetCameraScriptType();
        m_view->SetThirdPersonCameraOffset(m_defaultCamera);
    }

    // Without a body the creature stands where its placement puts it.
    TeleportPlayer(m_startPosition, m_startOrientation);

    m_target = nullptr;
    m_strafing = false;
    m_targetOffset = c_targetOffset;
    m_transparent = false;
    m_transparency = 1.0f;
    SET_ModeControllable();
    m_dodgeTimer = 0.0f;
}

void ovPlayerCreature::TeleportPlayer(const mlVector3D& position, const mlQuaternion& orientation)
{
    m_position = position;
    m_movementAngle = EulerZ(orientation);
    m_facingAngle = m_movementAngle;
    m_orientation = mlQuaternion(mlAxis_Z, m_movementAngle);
    m_aimPoint = m_position;
    TeleportCollisionNode();
}

void ovPlayerCreature::SetStartPlace(const mlVector3D& position, const mlQuaternion& orientation)
{
    m_startPosition = position;
    m_startOrientation = orientation;
}

const mlMatrix3x4& ovPlayerCreature::GetMatrix() const
{
    m_matrix.SetRotation(GetOrientation());
    m_matrix[3] = GetPosition();
    return m_matrix;
}

void ovPlayerCreature::SetMode(ModeFunction mode, ModeFunction weaponMode, ModeNumber number)
{
    m_previousModeNumber = m_modeNumber;
    m_mode = mode;
    m_weaponMode = weaponMode;
    m_modeNumber = number;
}

void ovPlayerCreature::SET_ModeControllable()
{
    m_targetOffset = c_walkingTargetOffset;
    if (m_view != nullptr)
    {
        const int32_t subLevel = ovMetaGameTransientData::GetSubLevel();
        if (subLevel == 18 || subLevel == 27)
        {
            m_view->SetBossCamera();
        }
        else
        {
            m_view->SetThirdPersonTestCamera();
            if (subLevel == 13 || subLevel == 9)
                ovEvent::TriggerEvent("FarCameraModeSwitch", nullptr);
        }
    }
    SetMode(&ovPlayerCreature::ModeControllable, &ovPlayerCreature::WeaponModeControllable,
            ModeNumber_Controllable);
}

void ovPlayerCreature::Update(float dt)
{
    if (m_mode != nullptr)
        (this->*m_mode)(dt);
    if (m_weaponMode != nullptr)
        (this->*m_weaponMode)(dt);
    m_invulnerabilityTimer -= dt;
    m_pickupLossCoolDown -= dt;
    m_dodgeTimer -= dt;
    UpdateTransparency(dt);
}

void ovPlayerCreature::ModeControllable(float)
{
    ModeHouseKeep();
}

void ovPlayerCreature::ModeHouseKeep()
{
    SetPlayerHeight();
}

void ovPlayerCreature::SetPlayerHeight()
{
    const mlVector3D query = m_position + mlVector3D(0.0f, 0.0f, c_groundQueryLift);
    plHeightMapResult ground{};
    if (!plCollisionScene::GetHeightMapData(ground, query, 0) || ground.m_height < 0.0f)
        return;
    mlVector3D position = query - mlVector3D(0.0f, 0.0f, ground.m_height);
    const mlVector3D probe =
        position + mlVector3D(0.0f, 0.0f, c_ledgeStep) +
        mlVector3D(c_lookAhead * std::cos(m_facingAngle), c_lookAhead * std::sin(m_facingAngle), 0.0f);
    plHeightMapResult ahead{};
    if (plCollisionScene::GetHeightMapData(ahead, probe, 0) && ahead.m_height > 0.0f &&
        ahead.m_height < c_ledgeStep)
        position = probe - mlVector3D(0.0f, 0.0f, ahead.m_height);
    m_position = position;
}

float ovPlayerCreature::GetCurrentHealth() const
{
    if (!HasRecord(m_registration.m_metaGamePlayer))
        return -1.0f;
    return ovMetaGameTransientData::GetPlayerHealth(m_registration.m_metaGamePlayer);
}

bool ovPlayerCreature::GetTargetPosition(int, mlVector3D& out) const
{
    out = GetPosition() + mlVector3D(0.0f, 0.0f, c_aimHeight);
    return true;
}

mlQuaternion ovPlayerCreature::GetFacingOrientation() const
{
    return mlQuaternion(mlAxis_Z, m_facingAngle);
}

ovCreatureBase* ovPlayerCreature::GetTarget() const
{
    if (m_target == nullptr || !m_target->IsAlive())
        return nullptr;
    return m_target;
}

ovCreatureBase* ovPlayerCreature::GetPotentialTargetAtIndex(int index) const
{
    if (index < 0 || index >= m_potentialTargetCount)
        return nullptr;
    return m_potentialTargets[index];
}

void ovPlayerCreature::AddPotentialTarget(ovCreatureBase* creature)
{
    if (m_potentialTargetCount < c_maxPotentialTargets)
        m_potentialTargets[m_potentialTargetCount++] = creature;
}

void ovPlayerCreature::SetTransparency(bool transparent)
{
    m_transparent = transparent;
}

void ovPlayerCreature::UpdateTransparency(float dt)
{
    const float target = m_transparent ? 0.0f : 1.0f;
    const float step = dt / c_transparencyFadeTime;
    if (m_transparency < target)
        m_transparency = m_transparency + step < target ? m_transparency + step : target;
    else if (m_transparency > target)
        m_transparency = m_transparency - step > target ? m_transparency - step : target;
}
