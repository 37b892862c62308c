/*
 * Turns what the game asks of the player's body (movement, target, shot, dodge, pain, death) into
 * input for a set of animation controls. The request calls store their values in members; Update
 * gathers these into one data block, picks a movement state, runs the controls over the block and
 * reads their answers back from it. The constructor builds the actor, finds its nodes and
 * controllers and creates the controls; Initialise then selects a weapon and calls Animate, which
 * puts the state at its starting values. Opacity fades run at the end of Update over the mesh
 * surfaces the constructor collected.
 */
#include "game/player/OV_PlayerAnimationHandler.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/effects/OV_InGameShadowCaster.h"
#include "game/effects/OV_ShoeSole.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_FogVortex.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/player/OV_AfterImageArchive.h"
#include "game/player/OV_ScreenFlash.h"
#include "game/player/controls/OV_PlayerAnimationCinemaControl.h"
#include "game/player/controls/OV_PlayerAnimationGunControl.h"
#include "game/player/controls/OV_PlayerAnimationIdleControl.h"
#include "game/player/controls/OV_PlayerAnimationMoveControl.h"
#include "game/player/controls/OV_PlayerAnimationPainControl.h"
#include "game/player/controls/OV_PlayerAnimationTurnControl.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationAimAtNode.h"
#include "animation/BK_AnimationIK.h"
#include "animation/BK_AnimationManager.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_SurfaceProperties.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Transform.h"

#include <cmath>
#include <cstring>

namespace
{

// Indexed by CharacterIndex, so the order in both tables must stay Quin, then Wyck.
const char* const c_prototypeNames[2] = {"AnimProto_Quin", "AnimProto_Wyck"};
const char* const c_sourceSetNames[2] = {"AnimSourceSet_Quin", "AnimSourceSet_Wyck"};
const char* const c_ikSourceSetName = "AgentIK";
// Surfaces with these names are not collected by the constructor, so fades never touch them.
const char* const c_gMeshSurfacesToExclude[2] = {"Shadow", "LHand_geo2"};

// The scene-node attribute bit of the model's mesh surfaces.
constexpr uint32_t c_meshSurfaceFlag = 0x100;
constexpr float c_blobShadowRadius = 0.575f;
constexpr ovBlobShadowType c_blobShadowKind = static_cast<ovBlobShadowType>(1);
// At this opacity and above, a block is drawn opaque.
constexpr float c_opaqueOpacity = 254.0f / 255.0f;
// Speed at or below which the body stands; the run threshold's margin below the run speed.
constexpr float c_standingSpeed = 0.1f;
constexpr float c_runThresholdMargin = 0.4f;
constexpr float c_walkTurnSpeed = 2.12f;
// One degree, about 0.0175 radians.
constexpr float c_minWalkTurnRadians = 1.0f * c_mlPi / 180.0f;
// Subtracted from the aim vector, so that aiming starts 1.5 units above the body's position.
const mlVector3D c_gunPointOffset(0.0f, 0.0f, 1.5f);
const mlVector3D c_startPlace(0.0f, 0.0f, 5.0f);
const mlVector3D c_animateTarget(5.0f, 0.0f, 0.0f);
constexpr ovSoundList::soundPriority c_soundPriority = 5;

// Negating the vector part inverts a rotation only if the quaternion has unit length.
mlQuaternion Inverse(const mlQuaternion& q)
{
    return mlQuaternion(q.w, -q.x, -q.y, -q.z);
}

// Any character other than Wyck takes index 0, the Quin entries.
int CharacterIndex(ovMetaGameCharacter character)
{
    return character == ovMetaGameCharacter_Wyck ? 1 : 0;
}

// Asks the game's data for player 0 and not the handler's own m_character; before that data is
// started the answer is Quin.
ovMetaGameCharacter FirstPlayersCharacter()
{
    return ovMetaGameTransientData::IsStarted() ? ovMetaGameTransientData::GetCharacter(0)
                                                : ovMetaGameCharacter_Quin;
}

// The lookup by name yields only the base class, so the source type is compared before the cast. A
// missing controller, one without a source or one of another kind gives null, which the callers
// test for.
template <typename Controller>
Controller* FindController(bkAnimationActor& actor, const char* name, const kswString& sourceType)
{
    bkAnimationController* controller = actor.GetController(kswString(name));
    if (controller == nullptr || controller->GetSource() == nullptr ||
        controller->GetSource()->GetSourceType() != sourceType)
        return nullptr;
    return static_cast<Controller*>(controller);
}

void PlayOneShot(ovSoundList::soundIDlist id, const mlVector3D& position)
{
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    ovOneShotSoundPlayer::s_instance->PlayVoice(id, position, c_soundPriority);
}

bool IsExcluded(const char* name)
{
    for (const char* excluded : c_gMeshSurfacesToExclude)
        if (std::strcmp(name, excluded) == 0)
            return true;
    return false;
}

// Surface properties win over the state block, the same precedence that ApplyOpacity uses when it
// writes, so a value written there is read back from the same place.
float ElementOpacity(const spMeshElement& element)
{
    if (const spSurfaceProperties* properties = element.GetSurfaceProperties())
        return properties->GetMaterial().m_diffuse.a;
    return ovRenderStateBlock_GetMaterialDiffuseAndOpacity(element.GetStateBlock()).a;
}

} // namespace

ovPlayerAnimationHandler::ovPlayerAnimationHandler(ovMetaGameCharacter character) : m_character(character)
{
    const int index = CharacterIndex(character);
    // The prototype and both source sets must be loaded before a handler is made, as everything
    // below works on the actor built from them.
    if (!IsModelLoaded(character))
        KSW_FATAL("Player model/anim weren't loaded!");
    m_matrixResult = mlMatrix3x4();
    m_actor = ovAnimationManager::CreateActor(c_prototypeNames[index], true);

    if (ovDynamicLightingControl::s_instance != nullptr)
        ovDynamicLightingControl::s_instance->RegisterGeometry(*m_actor, ovDynamicLightingDomain_Creatures);
    const ovDynamicLightingDomainSample sample{mlVector3D(0.0f, 0.0f, 0.0f), 0};
    auto* switcher = new ovDynamicLightingDomainSwitcher(ovDynamicLightingDomain_Creatures, sample,
                                                         ovDynamicLightingDomainSwitcher::SamplePointMode_Local);
    // Once in the actor's tree the switcher belongs to it, and is deleted with the actor.
    ovSceneNodeUtil::InsertAtTopOfTree(*switcher, *m_actor);

    if (ovInGameShadowCaster* caster = ovInGameShadowCaster::GetInstance())
    {
        // The destructor repeats this lookup with the same fallback, so that the shadow is
        // released for the node it was requested for. Change both together.
        spSceneNode* jacket = m_actor->FindNode("Jacket_geo");
        caster->RequestBlobShadow(jacket != nullptr ? jacket : m_actor, c_blobShadowRadius, c_blobShadowKind);
    }

    // Both sets are applied before the controllers are looked up below, because FindController
    // rejects a controller that has no source.
    ovAnimationManager::ApplySourceSet(m_actor, c_sourceSetNames[index]);
    ovAnimationManager::ApplySourceSet(m_actor, c_ikSourceSetName);

    if (ovSceneTreeManager* trees = ovSceneTreeManager::GetInstance())
        trees->AttachNode(*m_actor, ovManagedNodeType_Creature);
    m_actor->m_suspended = false;

    m_rifleFire = m_actor->FindNode("RIFLEFIRE");
    m_pistolFire = m_actor->FindNode("PISTOLFIRE");
    m_pistolFire2 = m_actor->FindNode("PISTOLFIRE2");

    // Collects the surfaces that fades act on, in tree order. The walk ends when the array is
    // full, and surfaces after that keep their opacity.
    for (spSceneNode* node = m_actor; node != nullptr && m_meshSurfaceCount < c_maxMeshSurfaces;
         node = spSceneUtil::GetNextInTreeTraversal(m_actor, node))
    {
        if ((node->GetAttributes() & c_meshSurfaceFlag) == 0 || IsExcluded(node->GetName()))
            continue;
        spMeshSurface* surface = ovSceneNodeUtil::CastToMeshSurface(*node);
        // Surfaces without elements are left out, which lets GetOpacity read element 0 of the
        // first surface without a check.
        if (surface == nullptr || surface->GetElementCount() < 1)
            continue;
        const spMeshElement& element = surface->GetElement(0);
        // The blend mode before any fade is kept, since fading overwrites it and ApplyOpacity must
        // put it back. One mode is stored per surface, taken from its first element.
        spTextureBlendMode blend = ovRenderStateBlock_GetTextureBlend(element.GetStateBlock());
        if (const spSurfaceProperties* properties = element.GetSurfaceProperties())
            blend = static_cast<spTextureBlendMode>(properties->GetRenderStateGroup().GetTextureBlend());
        m_textureBlends[m_meshSurfaceCount] = blend;
        m_meshSurfaces[m_meshSurfaceCount++] = surface;
    }

    m_actor->SetPosition(c_startPlace);

    // The source kinds of the two controller classes, as the animation files name them.
    const kswString ik("bkAnimationIK");
    const kswString aimAt("bkAnimationAimAtNode");
    m_leftArm = FindController<bkAnimationIKController>(*m_actor, "leftArm", ik);
    m_rightArm = FindController<bkAnimationIKController>(*m_actor, "rightArm", ik);
    m_leftLeg = FindController<bkAnimationIKController>(*m_actor, "leftLeg", ik);
    m_rightLeg = FindController<bkAnimationIKController>(*m_actor, "rightLeg", ik);
    m_rightFlap = FindController<bkAnimationAimAtNodeController>(*m_actor, "RFlap", aimAt);
    m_leftFlap = FindController<bkAnimationAimAtNodeController>(*m_actor, "LFlap", aimAt);
    if (m_leftArm != nullptr)
    {
        spSceneNode* hand = m_actor->FindNode("LHand_geo");
        m_leftArm->OverrideIKNulls(hand, m_actor->FindNode("LElbow"), hand);
    }
    for (bkAnimationIKController* arm : {m_leftArm, m_rightArm})
        if (arm != nullptr)
            arm->SetOverrideVectorInterpolateFunction(PlayerArmInterpolate);

    // The sole is not part of the actor's tree and so is deleted by hand in the destructor, unlike
    // the surface animation below, which goes with the actor.
    m_shoeSole = new ovShoeSole;
    m_surfaceAnimation = new ovCharacterSurfacePropertiesAnimation;
    ovSceneNodeUtil::InsertAtTopOfTree(*m_surfaceAnimation, *m_actor);
    m_surfaceAnimation->CreateData();

    ovPlayerAnimationControl::InitData init;
    init.m_actor = m_actor;
    init.m_character = character;
    init.m_handler = this;
    // A control's slot, not the order of these lines, decides when it runs, because Update walks
    // the array by index.
    m_controls[c_cinemaControl] = new ovPlayerAnimationCinemaControl(init);
    m_controls[c_dodgeControl] = new ovPlayerAnimationDodgeControl(init);
    // The turn control is also kept under its own type because TeleportPlayer needs SetYaw. Both
    // pointers name one object: the destructor deletes it through the array and only clears this
    // one.
    m_turnControl = new ovPlayerAnimationTurnControl(init);
    m_controls[c_turnControl] = m_turnControl;
    m_controls[c_moveControl] = new ovPlayerAnimationMoveControl(init);
    m_controls[c_idleControl] = new ovPlayerAnimationIdleControl(init);
    m_controls[c_gunControl] = new ovPlayerAnimationGunControl(init);
    m_controls[c_painControl] = new ovPlayerAnimationPainControl(init);
    m_controls[c_talkControl] = new ovPlayerAnimationTalkControl(init);
}

// The shadow and the controls were given the actor or a node of it, so they are let go before the
// actor is deleted.
ovPlayerAnimationHandler::~ovPlayerAnimationHandler()
{
    delete m_shoeSole;
    m_shoeSole = nullptr;
    if (ovInGameShadowCaster* caster = ovInGameShadowCaster::GetInstance())
    {
        spSceneNode* jacket = m_actor->FindNode("Jacket_geo");
        caster->ReleaseBlobShadow(jacket != nullptr ? jacket : m_actor);
    }
    // In the order they were built.
    for (int slot : {c_cinemaControl, c_dodgeControl, c_turnControl, c_moveControl, c_idleControl, c_gunControl,
                     c_painControl, c_talkControl})
    {
        delete m_controls[slot];
        m_controls[slot] = nullptr;
    }
    m_turnControl = nullptr;
    // Takes the actor out of the scene tree first, so that no parent is left holding a deleted
    // child.
    m_actor->SetParent(nullptr);
    // The actor owns everything in its tree.
    delete m_actor;
}

// All three must be present; the IK source set is shared by both characters.
bool ovPlayerAnimationHandler::IsModelLoaded(ovMetaGameCharacter character)
{
    const int index = CharacterIndex(character);
    return bkAnimationManager::FindPrototype(c_prototypeNames[index]) != nullptr &&
           bkAnimationManager::FindSourceSet(c_sourceSetNames[index]) != nullptr &&
           bkAnimationManager::FindSourceSet(c_ikSourceSetName) != nullptr;
}

void ovPlayerAnimationHandler::Initialise()
{
    ovPlayerWeaponTraits traits;
    // Type 0 selects the pistol fire nodes and gun 4 in SetWeaponTraits.
    traits.m_type = 0;
    traits.m_level = -1;
    SetWeaponTraits(traits);
    // A swirl of ground fog shed by each thigh while the body walks through a fog layer.
    if (m_actor != nullptr)
    {
        if (spSceneNode* right = m_actor->FindNode("RThigh_geo"))
            ovFogVortex::Occur(*right, false);
        if (spSceneNode* left = m_actor->FindNode("LThigh_geo"))
            ovFogVortex::Occur(*left, true);
    }
    Animate(true);
}

// Returns the handler to its starting state. The play flag reaches only the limb and flap
// controllers; the rest is reset whether it is true or false. Direction, speed, weapon and ground
// type are not touched here.
void ovPlayerAnimationHandler::Animate(bool play)
{
    m_secondFireNode = false;
    m_crouch = false;
    m_targetInCinema = false;
    m_pain = 0;
    m_dodging = false;
    m_dodgeDirection = mlVector3D(0.0f, 0.0f, 0.0f);
    m_shoot = false;
    m_cinemaPose = 0;
    m_hasTargetPosition = false;
    m_aimTimeLeft = 0.0f;
    m_facingYaw = 0.0f;
    m_movementYaw = 0.0f;
    m_dodgeRequest = ovPlayerAnimationControl::MovementState_None;
    m_facingQuaternion = mlQuaternion(mlAxis_Z, 0.0f);
    m_movementQuaternion = mlQuaternion(mlAxis_Z, 0.0f);

    for (bkAnimationController* controller :
         {static_cast<bkAnimationController*>(m_leftLeg), static_cast<bkAnimationController*>(m_rightLeg),
          static_cast<bkAnimationController*>(m_leftArm), static_cast<bkAnimationController*>(m_rightArm),
          static_cast<bkAnimationController*>(m_rightFlap), static_cast<bkAnimationController*>(m_leftFlap)})
        if (controller != nullptr)
            controller->SetPlaying(play);
    for (bkAnimationAimAtNodeController* flap : {m_rightFlap, m_leftFlap})
        if (flap != nullptr)
            flap->SetPriority(0.95f);

    if (m_meshSurfaceCount > 0)
    {
        // A fade of zero duration makes the next Update jump to the end value. From an opacity of
        // 0.3 the change is 0.7, so the body becomes fully opaque in one step.
        m_fadeStart = GetOpacity();
        m_fadeChange = 1.0f - m_fadeStart;
        m_fadeDuration = 0.0f;
        m_fadeElapsed = 0.0f;
        m_fadeActive = true;
    }

    // Gives the body something to face from the start. At the start place (0, 0, 5) the offset is
    // (5, 0, -5), and atan2(0, 5) gives a yaw of 0.
    m_targetPosition = c_animateTarget;
    m_hasTargetPosition = true;
    m_targetIsCreature = false;
    const mlVector3D toTarget = m_targetPosition - GetPosition();
    m_facingYaw = std::atan2(toTarget.y, toTarget.x);
    m_facingQuaternion = mlQuaternion(mlAxis_Z, m_facingYaw);

    if (m_character == ovMetaGameCharacter_Quin)
        if (spSceneNode* hand = m_actor->FindNode("LHand_geo2"))
            hand->SetAttribute(spSceneNodeAttribute_Visible, false);

    m_dead = false;
    for (ovPlayerAnimationControl* control : m_controls)
        if (control != nullptr)
            control->Reset();
}

// The actor's rotation relative to its parent; without a transform it counts as unrotated.
mlQuaternion ovPlayerAnimationHandler::NodeRotation() const
{
    const mlTransform* transform = m_actor->GetLocalToParentTransform();
    return transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity;
}

// The steps depend on their order: copy the requests, clear those that last one frame, choose the
// movement state, run the controls, then take back what they wrote.
void ovPlayerAnimationHandler::Update(float dt)
{
    using Control = ovPlayerAnimationControl;
    const mlQuaternion rotation = NodeRotation();
    const mlQuaternion inverse = Inverse(rotation);
    const bool cutScene = ovCutSceneSystem::CutSceneActive();

    Control::UpdateData data;
    data.m_gun = m_gun;
    // The timer runs down before it is tested, so the frame that uses it up no longer aims: with
    // 0.1 left and a step of 0.125 it reaches -0.025. It stops falling once it is at or below
    // zero.
    if (m_aimTimeLeft > 0.0f)
        m_aimTimeLeft -= dt;
    data.m_aiming = m_aimTimeLeft > 0.0f && !m_dead;
    // In a cut scene this flag alone is enough to aim, even with the timer run out or the body
    // dead.
    if (cutScene && m_targetInCinema)
        data.m_aiming = true;
    data.m_position = GetPosition();
    data.m_dt = dt;
    // World velocity turned into body space, where +x is ahead and +y is left. A body with a yaw
    // of 90 degrees moving along world +y at speed 4 gets (4, 0, 0).
    data.m_bodyVelocity = inverse.TransformVector(m_direction * m_speed);
    // During a dodge the heading follows the dodge, whatever direction was last set for walking.
    const mlVector3D& heading = m_dodging ? m_dodgeDirection : m_direction;
    data.m_heading = std::atan2(heading.y, heading.x);
    // In play a target counts only while aiming, even though a position is stored; in a cut scene
    // the stored flag decides.
    data.m_hasTarget = cutScene ? m_hasTargetPosition : data.m_aiming;
    data.m_targetIsCreature = m_targetIsCreature;
    // With the body at the origin and the target at (5, 0, 1.5) this gives (5, 0, 0), a level aim.
    data.m_aimVector = m_targetPosition - data.m_position - c_gunPointOffset;
    data.m_shoot = m_shoot;
    // A weapon without recoil still reports the shot through m_shoot but leaves m_fire false.
    data.m_fire = m_shoot && !m_noRecoil;
    data.m_cinemaPose = m_cinemaPose;
    data.m_poseTime = m_poseTime;
    data.m_pain = static_cast<int8_t>(m_pain);
    data.m_dead = m_dead;
    data.m_crouch = m_crouch;
    data.m_dodgeDirection = m_dodgeDirection;
    data.m_yaw = ovScriptRoutines::ExtractSafeAxisZ(rotation);
    m_currentYaw = data.m_yaw;
    // These requests are good for one update. They must be cleared after the copies above, or they
    // would be lost, and before the next frame, or they would repeat.
    m_pain = 0;
    m_cinemaPose = 0;
    m_poseTime = 0.0f;
    m_shoot = false;

    int32_t state = Control::MovementState_Standing;
    // A requested dodge outranks walking and is used up here, so the dodge state is passed on for
    // one update; m_dodging stays set until the controls end it.
    if (m_dodgeRequest != Control::MovementState_None)
    {
        state = m_dodgeRequest;
        m_dodgeRequest = Control::MovementState_None;
    }
    else if (m_speed > c_standingSpeed)
    {
        // Only the copy is changed: a body that moves does not crouch, but m_crouch is kept and
        // takes effect again when it stands.
        data.m_crouch = false;
        const float x = data.m_bodyVelocity.x;
        const float y = data.m_bodyVelocity.y;
        // The larger body-space component picks the direction, and a tie such as (3, 3) counts as
        // sideways.
        if (std::fabs(x) <= std::fabs(y))
        {
            if (data.m_aiming)
            {
                state = y <= 0.0f ? Control::MovementState_StrafeRight : Control::MovementState_StrafeLeft;
            }
            else
            {
                state = Control::MovementState_Forwards;
                // Sideways movement without aiming is plain walking, and the target is dropped for
                // this frame, even one set for a cut scene.
                data.m_hasTarget = false;
            }
        }
        else if (x <= 0.0f)
        {
            state = Control::MovementState_Backwards;
        }
        else
        {
            // With a traverse scalar of 1 the limit is 4.62 - 0.4 = 4.22. Wyck's preferred speed
            // of about 4.39 is still above it and therefore counts as running.
            state = m_speed > 4.62f * RUN_TRAVERSE_SCALAR - c_runThresholdMargin ? Control::MovementState_Run
                                                                                 : Control::MovementState_Forwards;
        }
    }
    else if (!cutScene && m_walkTurn)
    {
        // Walks a standing body round towards its heading after a control has asked for it. A
        // heading of 0.5 and a yaw of 0.2 leave 0.3 radians, more than a degree, so the forward
        // walk is used; a negative difference uses the backward walk with the velocity reversed.
        const float turn = data.m_heading - m_currentYaw;
        const mlVector3D walk = inverse.TransformVector(m_direction * (c_walkTurnSpeed * WALK_TRAVERSE_SCALAR));
        if (turn > c_minWalkTurnRadians)
        {
            state = Control::MovementState_Forwards;
            data.m_bodyVelocity = walk;
        }
        else if (turn < -c_minWalkTurnRadians)
        {
            state = Control::MovementState_Backwards;
            data.m_bodyVelocity = walk * -1.0f;
        }
        else
        {
            // Within one degree the turn is finished, and the flag stays off until a control asks
            // again.
            m_walkTurn = false;
        }
    }
    // Death overrides whatever state was chosen. It is tested last so that a pending dodge request
    // is still used up and cannot start later.
    if (m_dead)
        state = Control::MovementState_None;
    data.m_movementState = state;

    // Every PreUpdate runs before the first Update, so what one control writes in the first pass
    // is there for all of them in the second. Both passes go in slot order.
    for (Control* control : m_controls)
        if (control != nullptr)
            control->PreUpdate(data);
    for (Control* control : m_controls)
        if (control != nullptr)
            control->Update(data);

    // From here on the block carries the controls' answers. This one selects which node
    // GetFireNode returns until the next update.
    m_secondFireNode = data.m_alternateFireNode;
    // The flag is only ever set here; the walk-turn branch above clears it.
    if (data.m_walkTurnRequest)
        m_walkTurn = true;
    // The handler does not time the dodge itself: it ends when the block comes back with m_dodging
    // unset.
    if (m_dodging && !data.m_dodging)
        m_dodging = false;
    // Stored after the controls have run, so the copy holds their changes too.
    m_lastData = data;

    if (m_shoeSole != nullptr)
        m_shoeSole->Update(GetPosition());
    if (m_fadeActive)
    {
        m_fadeElapsed += dt;
        float opacity;
        // Linear from the start value. A fade from 1 with a change of -0.6 over 2 seconds is at 1
        // - 0.6 * 0.5 / 2 = 0.85 after half a second. The duration is also tested for zero, which
        // keeps the division valid.
        if (m_fadeElapsed <= m_fadeDuration && m_fadeDuration > 0.0f)
        {
            opacity = m_fadeStart + m_fadeChange * m_fadeElapsed / m_fadeDuration;
        }
        else
        {
            m_fadeElapsed = m_fadeDuration;
            m_fadeActive = false;
            // Once time is up the exact end value is applied one last time, so that a long frame
            // can't overshoot or stop short of it.
            opacity = m_fadeStart + m_fadeChange;
        }
        ApplyOpacity(opacity);
    }
}

// Elements with surface properties get the opacity there. Others are changed through their state
// block, where the blend modes must be switched along with it; an element with neither is skipped.
void ovPlayerAnimationHandler::ApplyOpacity(float opacity)
{
    for (int i = 0; i < m_meshSurfaceCount; ++i)
    {
        spMeshSurface& surface = *m_meshSurfaces[i];
        for (int e = 0; e < surface.GetElementCount(); ++e)
        {
            spMeshElement& element = surface.GetElement(e);
            if (spSurfaceProperties* properties = element.GetSurfaceProperties())
            {
                properties->SetOpacity(opacity);
                continue;
            }
            void* block = element.GetStateBlock();
            if (block == nullptr)
                continue;
            // The limit is about 0.996, so a value such as 0.998 is raised to 1 and the element
            // goes back to opaque drawing.
            if (opacity < c_opaqueOpacity)
            {
                ovRenderStateBlock_SetOpacity(block, opacity);
                ovRenderStateBlock_SetPixelBlend(block, static_cast<spPixelBlendMode>(2));
                ovRenderStateBlock_SetTextureBlend(block, static_cast<spTextureBlendMode>(2));
            }
            else
            {
                ovRenderStateBlock_SetOpacity(block, 1.0f);
                ovRenderStateBlock_SetPixelBlend(block, static_cast<spPixelBlendMode>(0));
                // Restores the mode saved by the constructor, because the faded branch has
                // replaced it.
                ovRenderStateBlock_SetTextureBlend(block, m_textureBlends[i]);
            }
        }
    }
}

// The first element speaks for the whole body, since a fade gives one value to all collected
// surfaces. A body with no surfaces counts as opaque.
float ovPlayerAnimationHandler::GetOpacity() const
{
    if (m_meshSurfaceCount < 1)
        return 1.0f;
    return ElementOpacity(m_meshSurfaces[0]->GetElement(0));
}

void ovPlayerAnimationHandler::BlendPlayerBodyTransparency(float opacity, float time)
{
    if (m_meshSurfaceCount < 1)
        return;
    // Requests below the minimum are raised to it, so a fade can't take the body under that
    // opacity.
    if (opacity < c_minimumOpacity)
        opacity = c_minimumOpacity;
    m_fadeDuration = time;
    m_fadeElapsed = 0.0f;
    // Starting from the opacity shown now lets a new fade interrupt a running one without a jump.
    // A time of zero applies the whole change at the next Update.
    m_fadeStart = GetOpacity();
    m_fadeChange = opacity - m_fadeStart;
    m_fadeActive = true;
}

// The direction should have unit length, because Update multiplies it by the speed to get the
// velocity. A zero direction gives a yaw of 0.
void ovPlayerAnimationHandler::SetDirectionAndSpeed(const mlVector3D& direction, float speed)
{
    m_direction = direction;
    m_speed = speed;
    m_movementYaw = std::atan2(direction.y, direction.x);
    m_movementQuaternion = mlQuaternion(mlAxis_Z, m_movementYaw);
}

void ovPlayerAnimationHandler::SetVelocity(const mlVector3D& velocity)
{
    const float length = velocity.Magnitude();
    // A velocity this short has no usable direction, so the call changes nothing and the earlier
    // speed stays in force; to stop the body, pass a speed of 0 to SetDirectionAndSpeed. The
    // negated test also turns away NaN.
    if (!(length > 0.01f))
        return;
    // A velocity of (3, 4, 0) becomes the direction (0.6, 0.8, 0) and the speed 5.
    SetDirectionAndSpeed(velocity * (1.0f / length), length);
}

// With a traverse scalar of 1 this is about 4.39 for Wyck and 5.08 otherwise.
float ovPlayerAnimationHandler::GetPreferredRunSpeed() const
{
    return 4.62f * RUN_TRAVERSE_SCALAR * (FirstPlayersCharacter() == ovMetaGameCharacter_Wyck ? 0.95f : 1.1f);
}

void ovPlayerAnimationHandler::SetPosition(const mlVector3D& position)
{
    m_actor->SetPosition(position);
}

// Keeps only the turn about Z and makes facing and movement agree. The actor's node is not turned
// here; TeleportPlayer does that itself.
void ovPlayerAnimationHandler::SetOrientation(const mlQuaternion& orientation)
{
    const float yaw = ovScriptRoutines::ExtractSafeAxisZ(orientation);
    m_facingYaw = yaw;
    m_movementYaw = yaw;
    m_facingQuaternion = mlQuaternion(mlAxis_Z, yaw);
    m_movementQuaternion = m_facingQuaternion;
}

void ovPlayerAnimationHandler::TeleportPlayer(const mlVector3D& position, const mlQuaternion& orientation)
{
    m_actor->SetPosition(position);
    SetOrientation(orientation);
    m_actor->SetOrientation(orientation);
    // Comes after SetOrientation, which works out m_facingYaw. The turn control is given the new
    // yaw so that it agrees with the node just turned.
    if (m_turnControl != nullptr)
        m_turnControl->SetYaw(m_facingYaw);
}

mlVector3D ovPlayerAnimationHandler::GetPosition() const
{
    const mlTransform* transform = m_actor->GetLocalToParentTransform();
    return transform != nullptr ? transform->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
}

// Built from the movement yaw, whereas GetMatrix uses the facing, so the two differ when the body
// walks one way and faces another. The reference is to a member that the next call overwrites.
const mlQuaternion& ovPlayerAnimationHandler::GetOrientation()
{
    m_orientationResult = mlQuaternion(mlAxis_Z, m_movementYaw);
    return m_orientationResult;
}

// Also returns a member that is rewritten by each call, so copy it if it must outlast the next
// one.
const mlMatrix3x4& ovPlayerAnimationHandler::GetMatrix()
{
    m_matrixResult.SetRotation(m_facingQuaternion);
    m_matrixResult[3] = GetPosition();
    return m_matrixResult;
}

spSceneNode* ovPlayerAnimationHandler::GetNode() const
{
    return m_actor;
}

spSceneNode* ovPlayerAnimationHandler::GetFireNode() const
{
    // The second node is used only if the weapon has one and the controls asked for it in the last
    // update; otherwise the first is returned, which may be null.
    if (m_fireNodes[1] != nullptr && m_secondFireNode)
        return m_fireNodes[1];
    return m_fireNodes[0];
}

bool ovPlayerAnimationHandler::SetTargetPos(const mlVector3D& position, const ovCreatureBase* creature)
{
    m_targetPosition = position;
    m_hasTargetPosition = true;
    m_targetIsCreature = creature != nullptr;
    const mlVector3D toTarget = position - GetPosition();
    // The yaw is worked out once, from where the body stands now, and does not follow if the body
    // moves on. Only x and y count, so the target's height has no effect on the facing.
    m_facingYaw = std::atan2(toTarget.y, toTarget.x);
    m_facingQuaternion = mlQuaternion(mlAxis_Z, m_facingYaw);
    return true;
}

// Facing and the stored position stay as they were; only the flags change.
bool ovPlayerAnimationHandler::UnsetTargetPos()
{
    m_hasTargetPosition = false;
    m_targetIsCreature = false;
    return true;
}

void ovPlayerAnimationHandler::SetHasTargetCinema(bool has)
{
    m_targetInCinema = has;
    // Dropping the target during a cut scene also ends aiming left over from an earlier shot,
    // which the timer would otherwise keep going.
    if (ovCutSceneSystem::CutSceneActive() && !has)
        m_aimTimeLeft = 0.0f;
}

// Several calls before the next Update make one shot, as they set the same flag; each restarts the
// aiming time.
void ovPlayerAnimationHandler::Shoot()
{
    m_shoot = true;
    m_aimTimeLeft = s_gunTimer;
}

bool ovPlayerAnimationHandler::SetWeaponTraits(const ovPlayerWeaponTraits& traits)
{
    // Repeating the current type and level does nothing, so fire nodes and gun changed since then
    // by SetGun stay as they are.
    if (traits.m_type == m_weaponTraits.m_type && traits.m_level == m_weaponTraits.m_level)
        return true;
    m_weaponTraits = traits;
    switch (traits.m_type)
    {
    case 0:
        m_noRecoil = false;
        m_fireNodes[0] = m_pistolFire;
        m_fireNodes[1] = m_pistolFire2;
        m_gun = 4;
        break;
    case 1:
    case 2:
    case 3:
    case 4:
        // Types 1 to 4 map to guns 3 to 0: type 1 gives 4 - 1 = 3 and type 4 gives 0. Both fire
        // nodes are the rifle's, so it doesn't matter which one the controls ask for.
        m_noRecoil = traits.m_type == 4;
        m_fireNodes[0] = m_rifleFire;
        m_fireNodes[1] = m_rifleFire;
        m_gun = 4 - traits.m_type;
        break;
    // An unknown type is remembered in m_weaponTraits, but gun, recoil and fire nodes stay those
    // of the previous weapon.
    default:
        break;
    }
    return true;
}

// Changes the gun without touching m_weaponTraits or the recoil flag. A number outside 0 to 4 is
// stored too, but leaves the fire nodes alone.
void ovPlayerAnimationHandler::SetGun(int32_t gun, bool)
{
    if (gun >= 0 && gun <= 3)
    {
        m_fireNodes[0] = m_rifleFire;
        m_fireNodes[1] = m_rifleFire;
    }
    else if (gun == 4)
    {
        m_fireNodes[0] = m_pistolFire;
        m_fireNodes[1] = m_pistolFire2;
    }
    m_gun = gun;
}

void ovPlayerAnimationHandler::Dodge(mlVector3D direction)
{
    m_dodging = true;
    m_dodgeDirection = direction;
    // The choice is made in body space: (-1, 0.2) is mostly to the rear and dodges backwards,
    // while sideways directions and ties use the forward dodge.
    const mlVector3D local = Inverse(NodeRotation()).TransformVector(direction);
    m_dodgeRequest = std::fabs(local.x) > std::fabs(local.y) && local.x < 0.0f
                         ? ovPlayerAnimationControl::MovementState_DodgeBackwards
                         : ovPlayerAnimationControl::MovementState_DodgeForwards;
}

void ovPlayerAnimationHandler::TakeDamage(int, float healthFraction, PainType type)
{
    if (ovPlayerDamageScreenFlash* flash = ovAfterImageArchive_FindEffect<ovPlayerDamageScreenFlash>())
        flash->FlashNow(1.0f - healthFraction);
    // Held until the next Update passes it to the controls and clears it; a second hit before then
    // replaces the first.
    m_pain = type == PainType_Light ? 1 : type == PainType_Heavy ? 2 : 25;
}

bool ovPlayerAnimationHandler::SetDead(bool dead)
{
    // The death sound belongs to the change from alive to dead, so repeated calls with true stay
    // silent until the flag has been cleared.
    if (!m_dead && dead)
        PlayOneShot(FirstPlayersCharacter() == ovMetaGameCharacter_Quin ? ovSoundList::Quin_Die
                                                                        : ovSoundList::Wyck_Die,
                    GetPosition());
    m_dead = dead;
    return true;
}

void ovPlayerAnimationHandler::Footstep(const mlVector3D& position, const mlQuaternion& orientation)
{
    // The sole first: it lays its footprint and tells how much slime lay under the body.
    const float underfoot = m_shoeSole != nullptr ? m_shoeSole->FootDown(position, orientation) : 0.0f;
    ovSoundList::soundIDlist id = ovSoundList::Footstep_Concrete;
    // Slime underfoot outranks the ground. The ground type is compared whole, so a mix of values
    // such as 2 + 4 = 6 matches none of the cases and sounds like concrete.
    if (underfoot > 0.2f)
        id = ovSoundList::Footstep_Goop;
    else if (m_groundType == 2)
        id = ovSoundList::Walk_Carpet;
    else if (m_groundType == 4 || m_groundType == 8 || m_groundType == 16)
        id = ovSoundList::Footstep_Steel;
    else if (m_groundType == 32)
        id = ovSoundList::Footstep_Gravel;
    else if (m_groundType == 128)
        id = ovSoundList::Footstep_Wood;
    PlayOneShot(id, position);
    kswTraceOutput("ovPlayerAnimationHandler -- footstep sound %d at (%.3f, %.3f, %.3f)\n", static_cast<int>(id),
                   position.x, position.y, position.z);
}

void ovPlayerAnimationHandler::WalkFootstepHook(const mlVector3D& position, const mlQuaternion& orientation)
{
    Footstep(position, orientation);
}

void ovPlayerAnimationHandler::RunFootstepHook(const mlVector3D& position, const mlQuaternion& orientation)
{
    Footstep(position, orientation);
}

void ovPlayerAnimationHandler::SkipFootstepHook(const mlVector3D& position, const mlQuaternion& orientation)
{
    Footstep(position, orientation);
}
