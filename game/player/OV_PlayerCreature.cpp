/*
 * Turns one step of player input into a moved, armed and animated body. Update runs the current
 * mode function, then the weapon mode, then the timers, and last the body, which acts on the
 * orders the modes have just given it. Modes are pairs of member function pointers swapped by
 * SetMode: controllable, do-nothing for cut scenes, and death. While the creature has a body from
 * the actor pool, position and velocity are kept in the body; without one the creature falls back
 * on its own fields. The constructor acquires body, registration and microphone, Initialise resets
 * the state for play, and the destructor hands things back.
 */
#include "game/player/OV_PlayerCreature.h"

#include "game/actors/OV_ActorPool.h"
#include "game/actors/animation/OV_AnimationManager.h"
#include "game/core/OV_Camera.h"
#include "game/core/OV_Event.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/core/OV_View.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/creatures/OV_CreatureBaseCollisionHandler.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/incidentals/OV_PickupWeapon.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/player/OV_PlayerAnimationHandler.h"
#include "game/player/OV_TargetRenderer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundSystem3.h"
#include "game/sound/OV_SoundZone.h"
#include "game/ui/OV_PlayerHUD.h"

#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/OV_InputManager.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <algorithm>
#include <cmath>

const mlVector3D ovPlayerCreature::c_targetOffset(500.0f, 0.0f, 10.5f);
const mlVector3D ovPlayerCreature::c_walkingTargetOffset(500.0f, 0.0f, 1.6f);
const spColor ovPlayerCreature::c_ovPlayerPowerupLightColor(0.2f, 0.175f, 0.1f, 0.0f);

namespace
{

// The height-map query starts this far above the feet; the look-ahead probe this far, and this far
// ahead, and it climbs ledges lower than the same step.
constexpr float c_groundQueryLift = 0.5f;
constexpr float c_ledgeStep = 0.2f;
constexpr float c_lookAhead = 0.1f;

// Front-end flags: 7 keeps every weapon level; the others protect one player weapon type each.
constexpr ovCheat c_keepWeaponLevels = 7;
// Indexed by weapon type. The last two entries are not in ascending order: type 3 is protected by
// flag 12 and type 4 by flag 11.
constexpr ovCheat c_protectedWeapon[ovPlayerInventory::c_cyclicWeaponCount] = {8, 9, 10, 12, 11};
constexpr ovSoundList::soundPriority c_lossSoundPriority = 5;
// A thrown pick-up leaves at this speed, within this many radians of the camera's yaw.
constexpr float c_throwSpeed = 6.0f;
// 35 degrees in radians, to either side.
constexpr float c_throwSpread = 0.61086524f;

bool IsWeaponProtected(int32_t type)
{
    // The range test comes first because it guards the table index; a type outside the table
    // counts as unprotected.
    return type >= 0 && type < ovPlayerInventory::c_cyclicWeaponCount &&
           ovTransientOptions::IsCheatEnabled(c_protectedWeapon[type]);
}

void PlayLossSound(ovSoundList::soundIDlist id, const mlVector3D& position)
{
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    ovOneShotSoundPlayer::s_instance->PlayVoice(id, position, c_lossSoundPriority);
}

// The rotation's angle about Z of its Euler angles (yaw, pitch, roll about Z, Y, X).
float EulerZ(const mlQuaternion& q)
{
    // Only the yaw survives, within -pi to pi. A quarter turn about Z has w = z = 0.7071 and x = y
    // = 0, which gives atan2(1, 0), or pi / 2.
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
    // With a single view, index 1 fails the count test and shares view 0. The result can still be
    // null when view 0 itself is missing, so callers must test it.
    if ((index == 0 || index == 1) && index < game->GetViewCount() && game->GetView(index) != nullptr)
        return game->GetView(index);
    return game->GetView(0);
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order here.
// m_startPosition must be declared before m_position, and m_position before m_aimPoint, or the
// copies read unset values.
ovPlayerCreature::ovPlayerCreature(const dkObject* placement)
    : ovCreatureBase(placement), m_startPosition(GetStartPosition()), m_startOrientation(GetStartOrientation()),
      m_position(m_startPosition), m_aimPoint(m_position),
      m_targetOffset(c_targetOffset)
{
    // Without a pool, or when it lends nothing, m_body stays null and the creature runs bodiless;
    // that is why the methods below test it.
    if (ovActorPool* pool = ovAnimationManager::GetActorPool())
        m_body = pool->GetPlayerActorFromPool();
    if (m_body != nullptr)
        SetUpCollisionNode();

    m_targetRenderer = new ovTargetRenderer;
    m_targetRenderer->SetPlayer(this);
    m_incidentalTargets = new ovIncidentalObjectTarget[c_incidentalTargetCount];
    m_potentialTargets.reserve(c_potentialTargetsReserved);
    m_powerUpTargets.reserve(c_powerUpTargetsReserved);

    // Tools and tests may run without the event system.
    if (ovEvent::IsStarted())
    {
        m_cutSceneStart.Initialise("CutSceneStartEvent", this, &ovPlayerCreature::CutSceneStart);
        m_cutSceneOver.Initialise("CutSceneOverRestartGame", this, &ovPlayerCreature::CutSceneOver);
        m_emptyCutScene.Initialise("EmptyCutSceneEvent", this, &ovPlayerCreature::EmptyCutScene);
    }

    // Lighting domains 2 and 4, dark until the charge weapon charges.
    m_powerUpLight = new ovRetainedPointSubSource;
    m_powerUpLight->Start(20, 0, mlVector3D(0.0f, 0.0f, 0.0f), c_ovPlayerPowerupLightColor, 0.0f);

    ovPlayerManager* players = ovPlayerManager::GetInstance();
    // The registration supplies three separate indices used from here on: m_inputPlayer for the
    // controls, m_metaGamePlayer for health and statistics, and m_playerIndex for the view. It
    // must be taken before the microphone is chosen.
    m_registration = players->GetNextRegistration();
    players->RegisterPlayer(*this, m_registration);

    // The meta-game player's microphone (there are two slots; a player past them hears through
    // another's); microphone 0 listens from view 0's camera.
    if (ovSoundSystem3::Instance() != nullptr)
    {
        if (m_registration.m_metaGamePlayer >= 0 &&
            m_registration.m_metaGamePlayer < ovSoundSystem3::c_microphoneCount)
        {
            m_microphone = m_registration.m_metaGamePlayer;
            ovSoundSystem3::CreateMicrophone(nullptr, m_microphone);
        }
        if (const ovGame* game = ovGame::s_instance; game != nullptr && game->GetViewCount() > 0 &&
                                                     game->GetView(0) != nullptr &&
                                                     game->GetView(0)->GetCamera() != nullptr)
            ovSoundSystem3::PositionMicrophone(game->GetView(0)->GetCamera(), mlVector3D(0.0f, 0.0f, 0.0f), false,
                                               0);
    }
    if (ovSoundZoneManager* zones = ovSoundZoneManager::Instance())
        zones->UsePlayerPositionAsMicrophone(true);

    // These values serve a creature made without a placement; a placement that lacks a key gets
    // the same ones through the fallback arguments below.
    int32_t defaultWeapon = 0;
    int32_t smartBombAmmo = 1;
    bool enableZidoder = true;
    if (placement != nullptr)
    {
        m_defaultCamera = ovScriptRoutines::ovGetMarrowData(*placement, "DefaultCamera", 0);
        defaultWeapon = ovScriptRoutines::ovGetMarrowData(*placement, "DefaultWeapon", 0);
        smartBombAmmo = ovScriptRoutines::ovGetMarrowData(*placement, "SmartBombAmmo", 1);
        enableZidoder = ovScriptRoutines::ovGetMarrowData(*placement, "EnableZidoder", true);
    }
    m_inventory.PreInitialise(defaultWeapon, smartBombAmmo, enableZidoder);
}

// Turns the body's "CollGeo_Body" node into the player's collision entity. It needs a non-null
// m_body. If the node is missing or has another type, m_collisionNode is left alone, so its other
// users test it for null.
void ovPlayerCreature::SetUpCollisionNode()
{
    spSceneNode* bodyNode = m_body->GetNode();
    spSceneNode* node = bodyNode->FindNode("CollGeo_Body");
    // The type comparison is what makes the static_cast below valid.
    if (node == nullptr || node->GetTypeInformation() != plxCollisionNode::GetStaticTypeInformation())
        return;
    m_collisionNode = static_cast<plxCollisionNode*>(node);
    m_collisionNode->SetScale(0.75f);
    // Scale and lift are applied before the reparenting, so that the transform built there already
    // contains them.
    m_collisionNode->SetPosition(m_collisionNode->GetLocalToParentTransformOrIdentity().GetTranslation() +
                                 mlVector3D(0.0f, 0.0f, 0.27f));
    m_collisionNode->SetTypeName("CharacterEntity");
    m_collisionNode->SetCollisionHandler(GetCollisionHandler());
    // The node carries a plain pointer to this creature, so it has to be deregistered before the
    // creature is gone; the destructor does so.
    m_collisionNode->SetUserData(this);
    m_collisionNode->Register("PlayerCreature");
    m_collisionNode->Enable();
    const bool draw = shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_renderNonSceneCollision;
    m_collisionNode->SetAttribute(0x1, draw);
    m_collisionNode->SetAttribute(0x2, draw);
    // The box moves with the body itself, not with a bone: its place below the body goes into its geometry.
    // Its body then stands where the body stands, and a push-out moves the player only as far as the box.
    if (m_collisionNode->GetParent() != bodyNode)
    {
        mlTransform toBody;
        // Has to be built while the node still hangs under its old parent; after SetParent the
        // chain from node to body is no longer there to measure.
        spSceneUtil::BuildTransform(toBody, m_collisionNode, bodyNode);
        m_collisionNode->SetParent(bodyNode, spSceneNode::c_first);
        m_collisionNode->SetLocalToParentTransform(toBody);
        m_collisionNode->TransformCoordinates(toBody);
    }
}

// Releases in dependency order: the statistics are read while the registration still stands, the
// collision node is detached before its body goes back to the pool, and the player manager forgets
// the creature last.
ovPlayerCreature::~ovPlayerCreature()
{
    if (HasMetaRecord())
    {
        const ovMetaGameStatistics& statistics = ovMetaGameTransientData::GetStatisticsInstance(
            ovMetaGameStatisticsType_SubLevel, m_registration.m_metaGamePlayer);
        kswTraceOutput("ovPlayerCreature -- (Marrow ID: %d) fired %u times, %u projectiles\n",
                       static_cast<int>(GetPlacementId()), statistics.GetTimesPlayerFiredWeapon(),
                       statistics.GetProjectilesFired());
    }
    // Only the microphone it created: another player's stays.
    if (m_microphone >= 0)
        ovSoundSystem3::DestroyMicrophone(m_microphone);
    if (ovEvent::IsStarted())
    {
        m_cutSceneStart.UnInitialise();
        m_cutSceneOver.UnInitialise();
        m_emptyCutScene.UnInitialise();
    }
    // The body goes back to the pool without its collision entity.
    if (m_collisionNode != nullptr)
    {
        m_collisionNode->Disable();
        m_collisionNode->Deregister();
        // The node is part of the body's scene tree, so the pointer is dropped and the node is not
        // deleted.
        m_collisionNode = nullptr;
    }
    delete m_powerUpLight;
    m_powerUpLight = nullptr;
    delete m_targetRenderer;
    m_targetRenderer = nullptr;
    if (m_body != nullptr)
        if (ovActorPool* pool = ovAnimationManager::GetActorPool())
            pool->ReturnPlayerActorToPool(m_body);
    m_body = nullptr;
    delete[] m_incidentalTargets;
    m_incidentalTargets = nullptr;
    m_powerUpTargets.clear();
    m_inventory.Uninitialise();
    ovPlayerManager::GetInstance()->DeregisterPlayer(*this);
}

// Prepares the creature for play. The order matters: the body's own Initialise resets its facing
// and gives it weapon 0, so the teleport and the inventory's weapon traits must both come after
// it.
void ovPlayerCreature::Initialise(ovActorBase* actor)
{
    ovCreatureBase::Initialise(actor);
    if (m_body != nullptr)
        m_body->Initialise();
    m_inventory.Initialise(this);
    // Health is refilled to 100 only on the first sub-level of a level; on later sub-levels the
    // player keeps the health already in the record.
    if (HasRecord(m_registration.m_metaGamePlayer) &&
        ovMetaGameTransientData::IsSubLevelFirstOfLevel(ovMetaGameTransientData::GetSubLevel()))
        ovMetaGameTransientData::SetPlayerHealth(m_registration.m_metaGamePlayer, 100.0f);
    if (ovGame::s_instance != nullptr && ovGame::s_instance->GetHUD() != nullptr)
        ovGame::s_instance->GetHUD()->SetPlayer(this, 0);

    // Must be set before SET_ModeControllable below, which chooses the camera through m_view.
    m_view = ViewOf(m_registration.m_playerIndex);
    if (m_view != nullptr)
    {
        m_view->SetTarget(this);
        m_savedCameraScriptType = m_view->GetCameraScriptType();
        m_view->SetThirdPersonCameraOffset(m_defaultCamera);
    }

    TeleportPlayer(m_startPosition, m_startOrientation);

    m_currentRequest = nullptr;
    m_smartBombRequest = nullptr;
    m_powerUpRequest = nullptr;
    m_fireCurrentPending = false;
    m_firePowerUpPending = false;
    m_fireSmartBombPending = false;
    m_lockedTarget = nullptr;
    m_automaticTarget = nullptr;
    m_targetPointIndex = 0;
    m_strafeState = 0;
    m_chargeTime = 0.0f;
    m_chargeTimeAtRelease = 0.0f;
    m_charging = false;
    m_targetOffset = c_targetOffset;
    m_chargeLoopVoice = 0xffffffffu;
    m_chargeLoopPlaying = false;
    m_deathVoice = 0;
    m_pickupVoice = 0;
    m_transparencyTarget = 1.0f;
    m_transparency = 1.0f;
    if (m_body != nullptr)
    {
        // A pooled body may still hold an opacity from earlier use. A fade of zero length brings
        // it to 1, in line with the two transparency fields just set.
        m_body->BlendPlayerBodyTransparency(1.0f, 0.0f);
        m_body->SetWeaponTraits(m_inventory.GetCurrentWeaponTraits());
    }
    SET_ModeControllable();
    m_strafeLeftTime = 0.0f;
    m_strafeRightTime = 0.0f;
    m_dodgeTimer = 0.0f;
}

// The creature keeps only the yaw of the orientation and uses it for both movement and facing,
// while the body receives the full rotation. The collision node follows last, once the body stands
// at its new place.
void ovPlayerCreature::TeleportPlayer(const mlVector3D& position, const mlQuaternion& orientation)
{
    m_position = position;
    m_movementAngle = EulerZ(orientation);
    m_facingAngle = m_movementAngle;
    m_orientation = mlQuaternion(mlAxis_Z, m_movementAngle);
    m_aimPoint = m_position;
    if (m_body != nullptr)
        m_body->TeleportPlayer(position, orientation);
    TeleportCollisionNode();
}

// Moves nothing by itself: the place is used when Initialise next teleports the player.
void ovPlayerCreature::SetStartPlace(const mlVector3D& position, const mlQuaternion& orientation)
{
    m_startPosition = position;
    m_startOrientation = orientation;
}

mlVector3D ovPlayerCreature::GetPosition() const
{
    return m_body != nullptr ? m_body->GetPosition() : m_position;
}

// With a body, m_position is not written here and goes stale, so read the place through
// GetPosition and not from the field.
void ovPlayerCreature::SetPosition(const mlVector3D& position)
{
    if (m_body != nullptr)
        m_body->SetPosition(position);
    else
        m_position = position;
}

// This is the direction of movement, which differs from the facing while strafing;
// GetFacingOrientation gives the other one.
mlQuaternion ovPlayerCreature::GetOrientation() const
{
    return m_body != nullptr ? mlQuaternion(mlAxis_Z, m_movementAngle) : m_orientation;
}

spSceneNode* ovPlayerCreature::GetNode() const
{
    return m_body != nullptr ? m_body->GetNode() : ovCreatureBase::GetNode();
}

mlVector3D ovPlayerCreature::GetVelocity() const
{
    return m_body != nullptr ? m_body->GetVelocity() : mlVector3D(0.0f, 0.0f, 0.0f);
}

float ovPlayerCreature::GetMaxVelocity() const
{
    return m_body != nullptr ? m_body->GetPreferredRunSpeed() * m_debugOptions.GetRunSpeed()
                             : ovCreatureBase::GetMaxVelocity();
}

// Without a body the matrix is rebuilt in a member at each call, so the returned reference changes
// with the next call; copy it to keep a value.
const mlMatrix3x4& ovPlayerCreature::GetMatrix() const
{
    if (m_body != nullptr)
        return m_body->GetMatrix();
    m_matrix.SetRotation(GetOrientation());
    m_matrix[3] = GetPosition();
    return m_matrix;
}

// Every mode change enables the collision node again, so a mode that wants it off must disable it
// after this call, as EnterDoNothing does.
void ovPlayerCreature::SetMode(ModeFunction mode, ModeFunction weaponMode, ModeNumber number)
{
    if (m_collisionNode != nullptr)
        m_collisionNode->Enable();
    m_previousModeNumber = m_modeNumber;
    m_mode = mode;
    m_weaponMode = weaponMode;
    m_modeNumber = number;
}

// Entered from Initialise and after each cut scene, so the camera is chosen afresh both times.
// Sub-levels 18 and 27 get the boss camera; the others get the third-person one, and 13 and 9 also
// trigger the far-camera event once that camera is set. The charge times are zeroed so that an
// earlier charge does not carry over.
void ovPlayerCreature::SET_ModeControllable()
{
    m_targetOffset = c_walkingTargetOffset;
    m_chargeTime = 0.0f;
    m_chargeTimeAtRelease = 0.0f;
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

void ovPlayerCreature::EnterDoNothing()
{
    SetMode(&ovPlayerCreature::ModeDoNothing, &ovPlayerCreature::WeaponModeDoNothing, ModeNumber_DoNothing);
    // Must follow SetMode, which has just enabled the node.
    if (m_collisionNode != nullptr)
        m_collisionNode->Disable();
}

void ovPlayerCreature::CutSceneStart(const char*, void*)
{
    if (ovInputManager* input = ovInputManager::GetInstance())
        input->SetCommandMode(ovInputCmdMode_CutScene);
    // Type and level are stored before weapon 0 replaces them; CutSceneOver reads them back.
    m_savedWeaponType = m_inventory.GetCurrentWeaponTraits().m_type;
    m_savedWeaponLevel = m_inventory.GetCurrentWeaponTraits().m_level;
    SetPlayerWeapon(0, 0);
    EnterDoNothing();
    if (m_body != nullptr)
        m_body->UnsetTargetPos();
}

void ovPlayerCreature::CutSceneOver(const char*, void*)
{
    if (ovInputManager* input = ovInputManager::GetInstance())
        input->SetCommandMode(ovInputCmdMode_InGame);
    SET_ModeControllable();
    SetPlayerWeapon(m_savedWeaponType, m_savedWeaponLevel);
    if (m_body != nullptr)
    {
        m_body->SetGun(m_body->GetGun(), true);
        m_body->Animate(true);
        m_body->GetNode()->SetAttribute(0x2, true);
    }
}

// Stops the player without touching the input command mode or the weapon, unlike CutSceneStart.
void ovPlayerCreature::EmptyCutScene(const char*, void*)
{
    EnterDoNothing();
}

// The body gets new traits only when the inventory reports success, which keeps the weapon shown
// in step with the weapon held.
void ovPlayerCreature::SetPlayerWeapon(int32_t type, int32_t level)
{
    if (m_inventory.SetCurrentWeapon(type, level) && m_body != nullptr)
        m_body->SetWeaponTraits(m_inventory.GetCurrentWeaponTraits());
}

// The body is updated after both modes, so movement, aim and shots ordered in this step are
// animated in this step.
void ovPlayerCreature::Update(float dt)
{
    if (m_mode != nullptr)
        (this->*m_mode)(dt);
    // Read after the first mode has run: if that mode switched to death, the weapon mode is
    // already the do-nothing one, and no shot leaves in the step the player dies.
    if (m_weaponMode != nullptr)
        (this->*m_weaponMode)(dt);
    // The timers are not stopped at zero and go on into negative values, so test them with
    // comparisons and not for equality.
    m_invulnerabilityTimer -= dt;
    m_pickupLossCoolDown -= dt;
    m_dodgeTimer -= dt;
    // A roll lasts its timer at most, so the body moves again even where no control ends it.
    if (m_dodgeTimer <= 0.0f && m_body != nullptr)
        m_body->EndDodge();
    if (m_body != nullptr)
        m_body->Update(dt);
    UpdateChargeFeedback();
    UpdateTransparency(dt);
}

// Narrower than the body's own flag: the middle of the roll does not count. At 0.7 or 0.3 seconds
// left this is true, at 0.5 it is false although the body is still rolling. ModeControllable asks
// the body instead, because it needs the whole roll.
bool ovPlayerCreature::IsDodging() const
{
    if (m_body == nullptr || !m_body->IsDodging())
        return false;
    return m_dodgeTimer > 0.6f || (m_dodgeTimer > 0.0f && m_dodgeTimer < 0.4f);
}

void ovPlayerCreature::SetLiftNode(spSceneNode* node, const mlTransform& offset, bool attach)
{
    if (attach)
    {
        m_liftNode = node;
        m_liftOffset.SetRotation(offset.GetRotation());
        m_liftOffset.SetTranslation(offset.GetTranslation());
        m_liftOffset.SetScale(offset.GetScale());
    }
    else if (m_liftNode == node)
    {
        m_liftNode = nullptr;
    }
}

// One step under player control: height and weapon switch, play time, stick, weapon losses, strafe
// choice, dodge, then direction and speed, and finally the move itself. Yaws are radians with
// direction (cos, sin). The yaws may grow past a full turn, which sine and cosine tolerate.
void ovPlayerCreature::ModeControllable(float dt)
{
    ModeHouseKeep();
    // Counted ahead of the free-camera return below, so time spent in that camera is included.
    if (HasRecord(m_registration.m_metaGamePlayer))
    {
        ovMetaGameStatistics& statistics = ovMetaGameTransientData::GetStatisticsInstance(
            ovMetaGameStatisticsType_SubLevel, m_registration.m_metaGamePlayer);
        statistics.SetSecondsTakenToComplete(statistics.GetSecondsTakenToComplete() + dt);
    }
    const ovInputManager* input = ovInputManager::GetInstance();
    const ovPlayer player = m_registration.m_inputPlayer;
    // While the free camera runs, the player takes no movement orders; the one command left puts
    // the player where the camera is, or at the origin when the camera has no transform.
    if (m_view != nullptr && m_view->IsSlewScriptActive())
    {
        if (input != nullptr && input->WasPressed(player, Command_PlaceAtCamera))
        {
            const mlTransform* camera =
                m_view->GetCamera() != nullptr ? m_view->GetCamera()->GetLocalToParentTransform() : nullptr;
            SetPosition(camera != nullptr ? camera->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f));
            TeleportCollisionNode();
        }
        return;
    }

    // Without an input manager these report a centred stick and no buttons, which spares the code
    // below its own null tests.
    auto axis = [&](int command) { return input != nullptr ? input->GetAxis(player, command) : 0.0f; };
    auto held = [&](int command) { return input != nullptr && input->IsDown(player, command); };
    auto pressed = [&](int command) { return input != nullptr && input->WasPressed(player, command); };

    // By their use below, f moves the player, negative ahead and positive back, and t turns,
    // positive towards smaller yaws.
    float f = axis(Command_Forward);
    float t = axis(Command_Turn);
    if (shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_enableDpadMovement)
    {
        f += axis(Command_DPadRight) - axis(Command_DPadLeft);
        t += axis(Command_DPadUp) - axis(Command_DPadDown);
    }
    // Stick and D-pad add up, so 0.7 and 1 would make 1.7; the speed limits and turn curves below
    // expect at most 1.
    f = std::clamp(f, -1.0f, 1.0f);
    t = std::clamp(t, -1.0f, 1.0f);
    // Both axes must be inside the dead zone to be cleared. A stick pushed firmly along one axis
    // keeps its small value on the other.
    if (std::fabs(f) < c_stickDeadZone && std::fabs(t) < c_stickDeadZone)
    {
        f = 0.0f;
        t = 0.0f;
    }
    m_lastStick = mlVector3D(f, t, 0.0f);
    ApplyWeaponLosses();

    const bool crouch = held(Command_Crouch);
    if (m_body != nullptr)
        m_body->Crouch(crouch);

    m_strafeState = 0;
    // The hold times let the button pressed last win: left held for 1.0 second and right for 0.1
    // gives state 2. Equal times, from both pressed in the same step, give no strafe.
    m_strafeLeftTime = held(Command_StrafeLeft) ? m_strafeLeftTime + dt : 0.0f;
    m_strafeRightTime = held(Command_StrafeRight) ? m_strafeRightTime + dt : 0.0f;
    const float left = m_strafeLeftTime;
    const float right = m_strafeRightTime;
    if (left > 0.0f && (right == 0.0f || left < right))
        m_strafeState = 1;
    else if (right > 0.0f && (left == 0.0f || right < left))
        m_strafeState = 2;

    // The even powers below lose the sign of t, so it is kept here. The curve softens small
    // pushes: t = 0.5 to the fourth is 0.0625, a turn of 0.01 radians in a step at turn rate 1,
    // against 0.16 at full stick.
    const float sign = t < 0.0f ? -1.0f : t > 0.0f ? 1.0f : 0.0f;
    if (m_body == nullptr)
    {
        // Without a body only the yaws follow the stick.
        const float turn = -0.16f * m_debugOptions.m_turnRate * sign * std::pow(std::fabs(t), 4.0f);
        m_movementAngle += turn;
        m_facingAngle += turn;
        return;
    }
    ovPlayerAnimationHandler& body = *m_body;

    // A roll out of walking goes along the velocity of the previous step, since this step's
    // direction is not yet set. It needs a moving body and a clear push, so crouching on the spot
    // starts no roll.
    if (crouch && !body.IsDodging() && m_strafeState == 0 && body.GetSpeed() != 0.0f && std::fabs(f) > 0.4f)
    {
        mlVector3D velocity = body.GetVelocity();
        velocity.z = 0.0f;
        const float length = velocity.Magnitude();
        // Guards the division; a zero vector stays zero.
        if (length > 0.0f)
            velocity = velocity * (1.0f / length);
        body.SetDirectionAndSpeed(velocity, 0.0f);
        body.Dodge(velocity);
        m_dodgeTimer = c_dodgeTime;
    }

    // The aim is dropped in each step under control, so a target lasts only as long as something
    // sets it again.
    body.UnsetTargetPos();
    mlVector3D direction(1.0f, 0.0f, 0.0f);
    if (m_strafeState != 0)
    {
        if (pressed(Command_TurnRound))
        {
            // Starts from where the body actually faces, not from m_facingAngle, and sets both
            // yaws, so the player turns by half a circle from the visible pose.
            m_movementAngle = ovScriptRoutines::ExtractSafeAxisZ(body.GetFacingQuaternion()) + c_mlPi;
            m_facingAngle = m_movementAngle;
        }
        // The sixth power makes turning gentler than in walking: at t = 0.5 it yields 0.0156
        // against 0.0625. At full stick both are equal.
        const float turn = -0.16f * m_debugOptions.m_turnRate * sign * std::pow(std::fabs(t), 6.0f);
        m_movementAngle += turn;
        m_facingAngle += turn;
        float a;
        if (m_strafeState == 1)
        {
            a = axis(Command_StrafeLeft);
            // The movement yaw is derived anew from the facing: 90 degrees to the left, shifted by
            // up to 60 by the stick. Full ahead (f = -1) gives 30 degrees off the facing and full
            // back 150. The right-hand branch mirrors this.
            m_movementAngle = m_facingAngle + c_mlPi / 2.0f + f * c_mlPi / 3.0f;
        }
        else
        {
            a = axis(Command_StrafeRight);
            m_movementAngle = m_facingAngle - c_mlPi / 2.0f - f * c_mlPi / 3.0f;
        }
        direction = mlVector3D(std::cos(m_movementAngle), std::sin(m_movementAngle), 0.0f);
        float speed = 0.0f;
        // The axis only decides whether to move; its size does not scale the speed. While aim time
        // is left the slower skip speed applies, 2.14 * 1.5 = 3.21.
        if (a > 0.0f)
            speed = (body.GetAimTimeLeft() <= 0.0f ? body.GetPreferredRunSpeed() : body.GetPreferredSkipSpeed()) *
                    m_debugOptions.m_strafeSpeedScale;
        body.SetDirectionAndSpeed(direction, speed);
        // Unlike the roll out of walking, this one needs no speed, because the strafe already
        // provides a direction.
        if (crouch && !body.IsDodging())
        {
            body.Dodge(direction);
            m_dodgeTimer = c_dodgeTime;
        }
    }
    else
    {
        m_targetOffset = c_walkingTargetOffset;
        if (pressed(Command_TurnRound))
        {
            m_movementAngle = ovScriptRoutines::ExtractSafeAxisZ(body.GetFacingQuaternion()) + c_mlPi;
            m_facingAngle = m_movementAngle;
            body.Shoot();
        }
        const float turn = -0.16f * m_debugOptions.m_turnRate * sign * std::pow(std::fabs(t), 4.0f);
        m_movementAngle += turn;
        m_facingAngle += turn;
        float magnitude = std::fabs(f);
        // Lets a diagonal push reach running speed: f = 0.7 with t = 0.9 counts as 0.9. With f =
        // 0.1 and t = 1 the magnitude stays 0.1, so the player turns on the spot.
        if (std::fabs(f) > 0.2f && std::max(std::fabs(f), std::fabs(t)) > 0.8f)
            magnitude = std::max(std::fabs(f), std::fabs(t));
        const bool backwards = f > 0.0f;
        direction = mlVector3D(std::cos(m_movementAngle), std::sin(m_movementAngle), 0.0f);
        // Only the travel direction is reversed; the creature's own yaws keep pointing ahead.
        if (backwards)
            direction = direction * -1.0f;
        float speed = 0.0f;
        // From 0.85 the player runs, from 0.4 skips, and below that stands. Going backwards with
        // aim time left is held to the skip speed even at full stick.
        if (magnitude >= 0.85f && !(backwards && body.GetAimTimeLeft() > 0.0f))
            speed = body.GetPreferredRunSpeed();
        else if (magnitude >= 0.4f)
            speed = body.GetPreferredSkipSpeed();
        body.SetDirectionAndSpeed(direction, speed * m_debugOptions.GetRunSpeed());
    }

    // During a roll this function neither moves the body nor tests for death, so a player whose
    // health runs out in mid-roll dies when the roll ends.
    if (!body.IsDodging())
    {
        // The record test is needed because GetCurrentHealth returns -1 without a record, which
        // would otherwise count as dead.
        if (HasRecord(m_registration.m_metaGamePlayer) && GetCurrentHealth() <= 0.0f)
        {
            body.SetDead(true);
            if (input != nullptr)
                input->Vibrate(player, 0.0f, 0.0f);
            SetMode(&ovPlayerCreature::ModeDeath, &ovPlayerCreature::WeaponModeDoNothing, ModeNumber_Dead);
            ovCreatureSystem::EnableUpdates(false);
        }
        // The move uses the length of a simulation step, not dt. At a rate of 30, a run at 5.082
        // covers about 0.17 per step.
        const float step = ovGame::s_instance != nullptr && ovGame::s_instance->GetSimulationRate() > 0.0f
                               ? 1.0f / ovGame::s_instance->GetSimulationRate()
                               : c_defaultStep;
        // The directions above have no vertical part, so this leaves the height alone;
        // ModeHouseKeep corrects it at the start of the next step.
        body.SetPosition(body.GetPosition() + body.GetVelocity() * step);
    }
}

void ovPlayerCreature::ModeHouseKeep()
{
    if (m_liftNode != nullptr)
    {
        const mlVector3D lift = spSceneUtil::GetWorldSpacePosition(m_liftNode);
        mlVector3D position = GetPosition();
        // Only the height follows the lift, so the player can walk about on it. A lift at 4.0 with
        // an offset of 0.5 puts the feet at 4.5.
        position.z = lift.z + m_liftOffset.GetTranslation().z;
        SetPosition(position);
    }
    else
    {
        SetPlayerHeight();
    }
    const ovInputManager* input = ovInputManager::GetInstance();
    if (m_view != nullptr && !m_view->IsSlewScriptActive() && input != nullptr &&
        input->WasPressed(m_registration.m_inputPlayer, Command_CycleWeapon))
    {
        m_inventory.CycleCurrentWeapon(true);
        if (m_body != nullptr)
            m_body->SetWeaponTraits(m_inventory.GetCurrentWeaponTraits());
    }
    // Unlike weapon cycling, this is accepted while the free camera is active, since the same
    // command also leaves it. ToggleFreeCamera uses m_view untested and relies on the check here.
    if (m_view != nullptr && input != nullptr && shGameConfig::s_instance != nullptr &&
        shGameConfig::s_instance->m_enableQATestAids &&
        input->WasPressed(m_registration.m_inputPlayer, Command_FreeCamera))
        ToggleFreeCamera();
}

// Carries out the losses flagged by m_loseAllPickups and m_loseOneLevel. A protected weapon loses
// nothing, yet its flag is cleared, so the hit is used up and not kept for the next weapon.
void ovPlayerCreature::ApplyWeaponLosses()
{
    const bool kept = ovTransientOptions::IsCheatEnabled(c_keepWeaponLevels) ||
                      (shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_dontDropPickups);
    if (kept)
        return;
    const int32_t player = m_registration.m_metaGamePlayer;
    const bool record = HasRecord(player);
    if (m_loseAllPickups)
    {
        // Type and level are copied first because the reset below changes the traits they come
        // from.
        const int32_t type = m_inventory.GetCurrentWeaponTraits().m_type;
        const int32_t level = m_inventory.GetCurrentWeaponTraits().m_level;
        if (!IsWeaponProtected(type))
        {
            if (level >= 2)
            {
                PlayLossSound(ovSoundList::Pickup_Pop_All, GetPosition());
                // Level 4 throws pick-ups of levels 4, 3 and 2 while the recorded count drops by
                // 4; at level 1 nothing is thrown and no sound plays.
                for (int32_t thrown = level; thrown >= 2; --thrown)
                    ThrowPickup(type, thrown);
            }
            if (record)
                ovMetaGameTransientData::SetPickupCount(player,
                                                        ovMetaGameTransientData::GetPickupCount(player) - level);
            m_inventory.ResetWeaponToBaseLevel(type);
            if (m_body != nullptr)
                m_body->SetWeaponTraits(m_inventory.GetCurrentWeaponTraits());
        }
        m_loseAllPickups = false;
    }
    if (m_loseOneLevel)
    {
        const int32_t type = m_inventory.GetCurrentWeaponTraits().m_type;
        if (!IsWeaponProtected(type) && m_inventory.GetCurrentWeaponTraits().m_level >= 1)
        {
            if (record)
                ovMetaGameTransientData::SetPickupCount(player, ovMetaGameTransientData::GetPickupCount(player) - 1);
            // The thrown pick-up is level 1 whatever the weapon's level, so it stands for the
            // single level lost.
            ThrowPickup(type, 1);
            PlayLossSound(ovSoundList::Pickup_Pop, GetPosition());
            m_inventory.DecrementCurrentWeaponLevel();
            if (m_body != nullptr)
                m_body->SetWeaponTraits(m_inventory.GetCurrentWeaponTraits());
        }
        m_loseOneLevel = false;
    }
}

// Launches a free pick-up from the player's place. When none is free nothing appears, but the
// caller takes the weapon level all the same.
void ovPlayerCreature::ThrowPickup(int32_t type, int32_t level)
{
    // Without the creature system there is no pool of pick-ups.
    if (!ovCreatureSystem::IsUp())
        return;
    ovCreatureBase* free = ovCreatureSystem::GetFreeWeaponPickup(GetPlacementId());
    // The type check must pass before the downcast below.
    if (free == nullptr || *free->GetTypeInfo() != ovPickupWeapon::c_typeInfo)
        return;
    auto* pickup = static_cast<ovPickupWeapon*>(free);
    float yaw = 0.0f;
    if (const ovGame* game = ovGame::s_instance; game != nullptr && game->GetViewCount() > 0 &&
                                                 game->GetView(0) != nullptr && game->GetView(0)->GetCamera() != nullptr)
        if (const mlTransform* camera = game->GetView(0)->GetCamera()->GetLocalToParentTransform())
            yaw = EulerZ(camera->GetRotation());
    shRandom* random = shRandom::GetInstance();
    const float u = random != nullptr ? static_cast<float>(random->GetIntegerBelow(shRandom::s_maxPlusOne)) / 65535.0f
                                      : 0.5f;
    // u = 0 gives the full spread to one side and 0.5 the exact camera yaw, which is also the
    // result without a random generator.
    yaw += -c_throwSpread + 2.0f * c_throwSpread * u;
    const mlVector3D launch(c_throwSpeed * std::cos(yaw), c_throwSpeed * std::sin(yaw), 0.0f);
    pickup->SetTypeAndLevel(type, level);
    pickup->SetTimeOut(ovPickupBase::c_playerDroppedTimeoutDuration);
    pickup->SetUntouchableTime(ovPickupBase::c_pickupBounceDuration);
    pickup->SetBounceParameters(mlVector3D(3.0f, 1.5f, 0.0f), ovPickupBase::c_defaultBounceBias + launch);
    // The launch place is written before SpawnCreature, so the pick-up starts at the player.
    if (ovInitialCreatureData* data = pickup->GetCreatureData())
        data->SetPosition(GetPosition());
    ovCreatureSystem::SpawnCreature(pickup, 0);
}

void ovPlayerCreature::ToggleFreeCamera()
{
    // The head-up display hides while the free camera runs.
    ovPlayerHUD* hud = ovGame::s_instance != nullptr ? ovGame::s_instance->GetHUD() : nullptr;
    if (m_view->IsSlewScriptActive())
    {
        m_view->SetCameraScriptType(ovView::CameraScriptType_ThirdPerson);
        m_view->SetCameraScriptType(static_cast<ovView::CameraScriptType>(m_savedCameraScriptType));
        if (hud != nullptr)
            hud->GetRenderer()->SetVisible(true);
    }
    else
    {
        // Saved before the switch, which changes the type; leaving the free camera restores it.
        m_savedCameraScriptType = m_view->GetCameraScriptType();
        m_view->SetSlewCamera(ovSlewCameraScript::BehaviourType_Normal);
        if (hud != nullptr)
            hud->GetRenderer()->SetVisible(false);
    }
}

// Puts the player on the ground. m_height is the distance from the query point down to the ground:
// feet at 2.0 query from 2.5, and a result of 0.6 puts them at 1.9. With no ground found, or a
// negative distance, the position stays as it is.
void ovPlayerCreature::SetPlayerHeight()
{
    const mlVector3D query = GetPosition() + mlVector3D(0.0f, 0.0f, c_groundQueryLift);
    plHeightMapResult ground{};
    if (!plCollisionScene::GetHeightMapData(ground, query, 0) || ground.m_height < 0.0f)
        return;
    mlVector3D position = query - mlVector3D(0.0f, 0.0f, ground.m_height);
    const mlVector3D probe =
        position + mlVector3D(0.0f, 0.0f, c_ledgeStep) +
        mlVector3D(c_lookAhead * std::cos(m_facingAngle), c_lookAhead * std::sin(m_facingAngle), 0.0f);
    plHeightMapResult ahead{};
    // Looks for a low ledge along the facing. From feet at 1.9 the probe is at 2.1; a ledge top at
    // 2.05 gives 0.05, and the player is set on it, 0.1 further ahead. Flat ground gives about 0.2
    // and a drop more, so neither counts as a ledge.
    if (plCollisionScene::GetHeightMapData(ahead, probe, 0) && ahead.m_height > 0.0f &&
        ahead.m_height < c_ledgeStep)
        position = probe - mlVector3D(0.0f, 0.0f, ahead.m_height);
    SetPosition(position);
    // The type is that of the ground below the feet, even when the player has just been set on a
    // ledge.
    if (m_body != nullptr)
        m_body->SetGroundType(ground.m_surfaceType);
}

// A result of -1 means there is no record, not that the player is dead; callers must tell the two
// apart.
float ovPlayerCreature::GetCurrentHealth() const
{
    if (!HasRecord(m_registration.m_metaGamePlayer))
        return -1.0f;
    return ovMetaGameTransientData::GetPlayerHealth(m_registration.m_metaGamePlayer);
}

// Ignores the point index and always succeeds: the one target point is c_aimHeight above the feet.
bool ovPlayerCreature::GetTargetPosition(int, mlVector3D& out) const
{
    out = GetPosition() + mlVector3D(0.0f, 0.0f, c_aimHeight);
    return true;
}

mlQuaternion ovPlayerCreature::GetFacingOrientation() const
{
    return mlQuaternion(mlAxis_Z, m_facingAngle);
}

void ovPlayerCreature::SetTransparency(bool transparent)
{
    // The target value doubles as the state, so repeating the same request in each step does not
    // restart the fade.
    if (transparent && m_transparencyTarget == 1.0f)
    {
        m_transparencyTarget = 0.0f;
        if (m_body != nullptr)
            m_body->BlendPlayerBodyTransparency(0.0f, c_transparencyFadeTime);
    }
    else if (!transparent && m_transparencyTarget < 1.0f)
    {
        m_transparencyTarget = 1.0f;
        if (m_body != nullptr)
            m_body->BlendPlayerBodyTransparency(1.0f, c_transparencyFadeTime);
    }
}

// With mesh surfaces this is the real opacity, which the body holds at 0.3 or more; the creature's
// own value can go down to 0.
float ovPlayerCreature::GetTransparencyValue() const
{
    return m_body != nullptr && m_body->GetMeshSurfaceCount() > 0 ? m_body->GetOpacity() : m_transparency;
}

void ovPlayerCreature::UpdateTransparency(float dt)
{
    // Without a body the creature keeps the fade itself.
    const float target = m_transparencyTarget;
    const float step = dt / c_transparencyFadeTime;
    // A linear fade that stops exactly on the target: from 0.95 with a step of 0.1 the value
    // becomes 1, not 1.05. Once it equals the target neither branch runs.
    if (m_transparency < target)
        m_transparency = m_transparency + step < target ? m_transparency + step : target;
    else if (m_transparency > target)
        m_transparency = m_transparency - step > target ? m_transparency - step : target;
}
