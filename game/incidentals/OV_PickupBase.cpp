/*
 * Runs a pick-up that is tossed out, lands, bobs in place facing the camera, and is collected,
 * timed out or respawned. Update handles the time-out and blinking, then DoUpdate calls the
 * current mode through the member pointer m_mode. A tossed pick-up goes from BounceMode by way of
 * StartMode to NormalMode; EventAccepted moves it to CollectedMode, which ends it or leads through
 * RespawnMode back to NormalMode. The root node m_node carries the position and the shown bit,
 * with the collision sphere, rings and models hung below it. Initialise must run before updates,
 * since it readies the physics body and picks the first mode.
 */
#include "game/incidentals/OV_PickupBase.h"

#include "game/creatures/OV_CreatureBaseCollisionHandler.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/incidentals/OV_PickupManager.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "animation/BK_AnimationActor.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/extras/effects/SP_EffectBase.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"

#include <cmath>
#include <cstring>

namespace
{

constexpr uint32_t c_shownBit = 0x2;
constexpr uint32_t c_collisionDrawBits = 0x1 | 0x2;
// Applied as a force in BounceMode; it equals an acceleration of 10 downwards because Initialise
// sets the mass to 1.
constexpr float c_gravity = -10.0f;
constexpr float c_landedLift = 0.2f;
constexpr float c_bobAmplitude = 0.15f;
constexpr int c_facingSlots = 5;

bool RenderNonSceneCollision()
{
    return shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_renderNonSceneCollision;
}

// -r + 2r u for a draw u of the game's random source, 0 without one.
float RandomSpread(float range)
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(-range, range) : 0.0f;
}

// The camera position of the game's first view; false without one.
bool FirstViewCameraPosition(mlVector3D& out)
{
    const ovGame* game = ovGame::s_instance;
    // The view count is checked before view 0 is fetched, so a game that has no view yet yields
    // null here.
    const ovView* view = game != nullptr && game->GetViewCount() > 0 ? game->GetView(0) : nullptr;
    if (view == nullptr || view->GetCamera() == nullptr)
        return false;
    out = spSceneUtil::GetWorldSpacePosition(view->GetCamera());
    return true;
}

bool IsZero(const mlVector3D& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

} // namespace

// With the mass of 1 and the gravity above, an upward speed of 4 rises for about 0.4 seconds and
// 0.8 units, unless a contact or the speed limit cuts it short.
const mlVector3D ovPickupBase::c_defaultBounceBias(0.0f, 0.0f, 4.0f);
const mlVector3D ovPickupBase::c_defaultBounceRandomRange(0.0f, 0.0f, 0.0f);
// Shared by all pick-ups and stepped by the constructor, so that their camera turns are spread
// over different frames.
int32_t ovPickupBase::s_nextUpdateFacingLOD = 0;

ovPickupBase::ovPickupBase(const dkObject* placement)
    : ovCreatureBase(placement), m_bounceBias(c_defaultBounceBias),
      m_bounceRandomRange(c_defaultBounceRandomRange)
{
    if (placement != nullptr)
    {
        m_respawnCount = ovScriptRoutines::ovGetMarrowData(*placement, "Respawn", 0);
        m_respawnTime = ovScriptRoutines::ovGetMarrowData(*placement, "RespawnTime", 0.0f);
        // The placement gives a yes or no, not a duration: yes means 10 seconds, no means -1, and
        // any value that is not positive switches the time-out off.
        m_timeOut = ovScriptRoutines::ovGetMarrowData(*placement, "Timeout", false) ? 10.0f : -1.0f;
    }
    m_timeOutLeft = m_timeOut;
    m_timeOutActive = m_timeOut > 0.0f;

    m_node = new spSceneNode;
    m_node->SetPosition(mlVector3D(1.0f, 1.0f, 1.0f));
    m_collisionNode =
        new plxCollisionNode(ovCollisionEntity::c_strPickupStationary, mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
    m_collisionNode->SetCollisionHandler(GetCollisionHandler());
    m_collisionNode->SetUserData(this);
    m_collisionNode->SetStationary(false);
    m_collisionNode->SetParent(m_node, spSceneNode::c_last);
    m_collisionNode->SetAttribute(c_collisionDrawBits, RenderNonSceneCollision());

    // Six pick-ups built in a row get slots 0, 1, 2, 3, 4 and 0; FaceCamera turns each on the
    // frames whose counter modulo 5 equals its slot.
    m_facingSlot = s_nextUpdateFacingLOD;
    s_nextUpdateFacingLOD = (s_nextUpdateFacingLOD + 1) % c_facingSlots;

    m_ringsModel = ovPickupManager::GetPrototypeModel(ovPickupManager::Prototype_PickupRings);
    if (m_ringsModel != nullptr)
        m_ringsModel->SetParent(m_node, spSceneNode::c_last);
    m_pickupRings = ovPickupManager::GetPickupRings();
    if (m_pickupRings != nullptr)
    {
        m_pickupRings->SetParent(m_node, spSceneNode::c_last);
        m_pickupRings->SetAttribute(c_shownBit, true);
        // The rings stay suspended until Initialise resumes them.
        m_pickupRings->m_suspended = true;
    }
}

ovPickupBase::~ovPickupBase()
{
    // The collision sphere goes first: it may not call back into a half-destroyed pick-up.
    Uninitialise();
    // The children are deleted before m_node, the parent they were hung under.
    delete m_ringsModel;
    delete m_pickupRings;
    delete m_collisionNode;
    delete m_node;
}

spSceneNode* ovPickupBase::GetCollisionNode() const
{
    return m_collisionNode;
}

void ovPickupBase::Initialise(ovActorBase* actor)
{
    ovCreatureBase::Initialise(actor);
    // Counted once per Initialise and taken back in DoUninitialise, so the two must stay paired.
    ovPickupManager::IncrementActiveResource(ovPickupManager::Prototype_PickupRings);
    PauseRings(false);
    if (ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance())
        tree->AttachNode(*m_node, ovManagedNodeType_Pickup);
    SetPosition(GetStartPosition() + mlVector3D(0.0f, 0.0f, 1.0f));
    SetOrientation(GetStartOrientation());
    TeleportCollisionNode();
    // Turned at once, without waiting for its frame slot, so the first frame already faces the
    // camera.
    FaceCamera(true);

    m_timeOutLeft = m_timeOut;
    m_timeOutActive = m_timeOut > 0.0f;
    m_blinkPhase = 0.0f;
    m_untouchableLeft = m_untouchableTime;
    m_respawnsLeft = m_respawnCount;
    m_modeTime = 0.0f;
    m_bobOffset = 0.0f;
    m_blinkTimer = 0.0f;
    SetShown(true);

    // The type is set before Register and before the material lookup further down, which uses the
    // node's type name to find the speed limit.
    m_collisionNode->SetTypeName(ovCollisionEntity::c_strPickupMoving);
    m_collisionNode->Register(ovCollisionEntity::c_strPickupMoving);
    m_collisionNode->Enable();
    // Half size while in flight; Rest, or SetBounceParameters when there is no bounce, brings it
    // back to 1.
    m_collisionNode->SetScale(0.5f);

    plPhysicsKinematicBody& particle = *m_collisionNode->GetPhysics();
    particle.Initialise();
    particle.SetPosition(GetPosition());
    particle.SetVelocity(mlVector3D(0.0f, 0.0f, 0.0f));
    particle.SetMass(1.0f);
    if (plCollisionMaterial* material = plCollisionManager::GetMaterial(m_collisionNode->GetTypeName()))
        particle.SetMaximumVelocity(material->m_suggestedMaxVelocity);

    // Must follow the body's setup: it gives the launch velocity, which the zero velocity set
    // above would otherwise wipe out. It also chooses the first mode.
    SetBounceParameters(m_bounceRandomRange, m_bounceBias);
    m_touched = false;
    m_accepted = false;
    m_landed = false;
}

void ovPickupBase::SetBounceParameters(const mlVector3D& randomRange, const mlVector3D& bias)
{
    // Initialise passes these very members as arguments, so the assignments may be
    // self-assignments and must leave the values intact.
    m_bounceBias = bias;
    m_bounceRandomRange = randomRange;
    if (m_collisionNode == nullptr)
        return;
    // With no bias and no spread there is nothing to throw, so the flight is skipped and the
    // pick-up starts at rest at full collision size.
    if (IsZero(bias) && IsZero(randomRange))
    {
        m_mode = &ovPickupBase::StartMode;
        m_collisionNode->SetScale(1.0f);
        return;
    }
    mlVector3D offset;
    // Drawn in the order z, y, x; changing the order would give other bounces for the same random
    // sequence.
    offset.z = RandomSpread(randomRange.z);
    offset.y = RandomSpread(randomRange.y);
    offset.x = RandomSpread(randomRange.x);
    plPhysicsKinematicBody& particle = *m_collisionNode->GetPhysics();
    // Adding the opposite of the gathered force cancels it, so nothing left from an earlier flight
    // bends the new one.
    particle.ApplyForce(-particle.GetForce());
    particle.SetVelocity(bias + offset);
    m_mode = &ovPickupBase::BounceMode;
}

void ovPickupBase::SetUntouchableTime(float seconds)
{
    m_untouchableTime = seconds;
    m_untouchableLeft = seconds;
}

void ovPickupBase::SetTimeOut(float seconds)
{
    m_timeOut = seconds;
    m_timeOutLeft = seconds;
    m_timeOutActive = seconds > 0.0f;
    m_blinkPhase = 0.0f;
}

// Several contacts in one frame raise a single EventTouched; Update clears the flag for the next
// frame.
void ovPickupBase::ProcessCollision()
{
    if (m_touched)
        return;
    m_touched = true;
    EventTouched();
}

void ovPickupBase::PickupAccepted()
{
    if (m_accepted)
        return;
    m_accepted = true;
    EventAccepted();
}

// Collection and time-out both end here. The mode time restarts at zero because CollectedMode
// measures the respawn wait with it.
void ovPickupBase::EventAccepted()
{
    m_collisionNode->Disable();
    SetShown(false);
    m_mode = &ovPickupBase::CollectedMode;
    m_modeTime = 0.0f;
}

void ovPickupBase::SetPickupColor(const spColor& colour)
{
    m_colour = colour;
    if (m_pickupRings == nullptr)
        return;
    // Walks the whole rings tree and recolours the effects whose type begins with the six letters
    // "Sprite", so longer type names with that start match as well.
    for (spSceneNode* node = m_pickupRings; node != nullptr;
         node = spSceneUtil::GetNextInTreeTraversal(m_pickupRings, node))
        if (spxEffectGroup* group = ovSceneNodeUtil::CastToEffectGroup(*node))
            for (int i = 0; i < group->GetEffectCount(); ++i)
                if (spxEffectBase* effect = group->GetEffect(i);
                    effect != nullptr && std::strncmp(effect->GetEffectType(), "Sprite", 6) == 0)
                    effect->SetColor(colour);
}

void ovPickupBase::Update(float dt)
{
    m_touched = false;
    m_accepted = false;
    // Runs on below zero without a clamp, so zero or less means the untouchable time is over.
    m_untouchableLeft -= dt;
    if (m_timeOutActive)
    {
        m_timeOutLeft -= dt;
        m_blinkTimer -= dt;
        // While the blink timer runs, the pick-up is hidden and Blink is not called, so the stored
        // phase stays as it was when the blink began.
        if (m_blinkTimer > 0.0f)
        {
            SetShown(false);
        }
        else
        {
            SetShown(true);
            // At this point 3.33 seconds of blinking have passed, which is 5 whole turns at 1.5
            // per second and 20 at 6, so the cosine is at its peak on both sides of the change of
            // rate.
            if (m_timeOutLeft < 1.666665f)
                Blink(6.0f, 0.075f);
            else if (m_timeOutLeft < 5.0f)
                Blink(1.5f, 0.11f);
        }
        if (m_timeOutLeft <= 0.0f)
        {
            // Switched off first, so the expiry happens once. A pick-up that respawns afterwards
            // has no time-out until SetTimeOut or Initialise sets one.
            m_timeOutActive = false;
            EventAccepted();
        }
    }
    DoUpdate(dt);
}

void ovPickupBase::Blink(float frequency, float hiddenTime)
{
    const ovSinLookupTable* table = ovPickupManager::GetLookupTable();
    if (table == nullptr)
        return;
    // The angle counts from the moment 5 seconds are left. At 1.5 turns per second the cosine
    // first falls through zero a quarter turn in, after about 0.17 seconds, and then every 0.67
    // seconds.
    const float c = table->Cos(frequency * 2.0f * c_mlPi * (5.0f - m_timeOutLeft));
    // Only the fall from positive to zero or below starts a blink, so the negative half of the
    // wave does not restart it every frame.
    if (m_blinkPhase > 0.0f && c <= 0.0f)
        m_blinkTimer = hiddenTime;
    m_blinkPhase = c;
}

void ovPickupBase::DoUpdate(float dt)
{
    if (m_mode != nullptr)
        (this->*m_mode)(dt);
}

// Lasts a single update and moves nothing; the bobbing begins with the next one.
void ovPickupBase::StartMode(float)
{
    m_mode = &ovPickupBase::NormalMode;
}

void ovPickupBase::Rest()
{
    // Deregistered while the node still has the moving type, then renamed and registered again, so
    // that the registration follows the type.
    m_collisionNode->Deregister();
    m_collisionNode->SetTypeName(ovCollisionEntity::c_strPickupStationary);
    m_collisionNode->Register(ovCollisionEntity::c_strPickupStationary);
    m_collisionNode->Enable();
    m_collisionNode->SetScale(1.0f);
    m_mode = &ovPickupBase::StartMode;
}

void ovPickupBase::BounceMode(float dt)
{
    if (!m_landed)
    {
        plPhysicsKinematicBody& particle = *m_collisionNode->GetPhysics();
        // The contact comes from the previous frame. Rest already changes the mode here, yet this
        // update still finishes the step below, so the body moves once more.
        if (DidICollidedWithThisLastFrame(c_sceneCollisionBit))
        {
            m_landed = true;
            Rest();
        }
        particle.ApplyForce(mlVector3D(0.0f, 0.0f, c_gravity));
        particle.Tick(dt);
        mlVector3D position = particle.GetPosition();
        // Added to the node's position on the landing step alone; the body's own position is not
        // lifted.
        if (m_landed)
            position.z += c_landedLift;
        SetPosition(position);
    }
    else
    {
        // Reached when a bounce is started again while m_landed is still set: the pick-up goes
        // straight back to rest without flying.
        Rest();
    }
    FaceCamera(false);
}

void ovPickupBase::NormalMode(float dt)
{
    m_modeTime += dt;
    const ovSinLookupTable* table = ovPickupManager::GetLookupTable();
    const float bob =
        table != nullptr ? table->Sin(2.0f * c_mlPi * std::fmod(m_modeTime, 1.0f), c_bobAmplitude) : 0.0f;
    // Only the change in the bob is added, so the resting height need not be stored: going from an
    // offset of 0.10 to 0.15 raises the node by 0.05, and other moves of the node are kept.
    SetPosition(GetPosition() + mlVector3D(0.0f, 0.0f, bob - m_bobOffset));
    m_bobOffset = bob;
    FaceCamera(false);
}

void ovPickupBase::CollectedMode(float dt)
{
    m_modeTime += dt;
    // Only a count of exactly zero ends the pick-up. With a respawn count of 2 it can be collected
    // three times: two respawns bring the count to 0, and the third collection sets it dead.
    if (m_respawnsLeft == 0)
        SetStatus(StatusDead, false);
    else if (m_modeTime > m_respawnTime)
        m_mode = &ovPickupBase::RespawnMode;
}

void ovPickupBase::RespawnMode(float)
{
    --m_respawnsLeft;
    m_collisionNode->Enable();
    SetShown(true);
    m_mode = &ovPickupBase::NormalMode;
}

void ovPickupBase::FaceCamera(bool always)
{
    if (!always && m_facingSlot != ovGame::GetSimulationFrameCounter() % c_facingSlots)
        return;
    mlVector3D camera;
    if (FirstViewCameraPosition(camera))
        ovScriptRoutines::TurnTowardsWorldPosition2D(*m_node, 1.0f, 2.0f * c_mlPi, camera, 0);
}

// Takes back what Initialise set up, with the base class last.
void ovPickupBase::DoUninitialise()
{
    m_collisionNode->Disable();
    m_collisionNode->Deregister();
    SetShown(false);
    PauseRings(true);
    ovPickupManager::DecrementActiveResource(ovPickupManager::Prototype_PickupRings);
    ovCreatureBase::DoUninitialise();
}

void ovPickupBase::Reset()
{
    ovCreatureBase::Uninitialise();
    m_collisionNode->Disable();
    SetShown(false);
    PauseRings(true);
    m_landed = false;
}

mlVector3D ovPickupBase::GetPosition() const
{
    const mlTransform* transform = m_node->GetLocalToParentTransform();
    // A node without a transform reads as the origin, so callers get a usable value.
    return transform != nullptr ? transform->m_translation : mlVector3D(0.0f, 0.0f, 0.0f);
}

mlQuaternion ovPickupBase::GetOrientation() const
{
    const mlTransform* transform = m_node->GetLocalToParentTransform();
    return transform != nullptr ? transform->m_rotation : mlQuaternionIdentity;
}

void ovPickupBase::SetPosition(const mlVector3D& position)
{
    m_node->SetPosition(position);
}

void ovPickupBase::SetOrientation(const mlQuaternion& orientation)
{
    m_node->SetOrientation(orientation);
}

void ovPickupBase::SetShown(bool shown)
{
    m_node->SetAttribute(c_shownBit, shown);
}

spSceneNode* ovPickupBase::MakeModel(ovPickupManager::Prototype prototype)
{
    spSceneNode* model = ovPickupManager::GetPrototypeModel(prototype);
    if (model != nullptr)
        model->SetAttribute(c_shownBit, true);
    return model;
}

// Swaps models by hanging them in or taking them out of the tree, not by their shown bit; either
// pointer may be null.
void ovPickupBase::ShowModel(spSceneNode* shown, spSceneNode* hidden)
{
    if (shown != nullptr)
        shown->SetParent(m_node, spSceneNode::c_last);
    if (hidden != nullptr)
        hidden->SetParent(nullptr);
}

void ovPickupBase::PauseRings(bool paused)
{
    if (m_pickupRings != nullptr)
        m_pickupRings->m_suspended = paused;
}

bool ovPickupBase::IsShown() const
{
    return (m_node->GetAttributes() & c_shownBit) != 0;
}

ovPickupBase::Mode ovPickupBase::GetMode() const
{
    if (m_mode == &ovPickupBase::StartMode)
        return Mode_Start;
    if (m_mode == &ovPickupBase::BounceMode)
        return Mode_Bounce;
    if (m_mode == &ovPickupBase::NormalMode)
        return Mode_Normal;
    if (m_mode == &ovPickupBase::CollectedMode)
        return Mode_Collected;
    if (m_mode == &ovPickupBase::RespawnMode)
        return Mode_Respawn;
    // Reached when no mode is set, or when m_mode points to a function other than the five above.
    return Mode_None;
}
