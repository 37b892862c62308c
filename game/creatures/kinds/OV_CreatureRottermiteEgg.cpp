/*
 * Hatches a Rottermite from a placed egg through a chain of modes held in a member function
 * pointer: dormant, exploding, post-explode, inactive. The player coming near or a weapon hit
 * starts the chain, and both ways go through SpawnRottermite, which puts the hatchling into play
 * hidden and sets m_hatched so that it happens once. The modes share one timer, whose meaning
 * changes with the mode: time to the next distance check, tremble time left, then time until the
 * hatchling is let loose. The hatchling is built with the egg but enters play only when the chain
 * starts.
 */
#include "game/creatures/kinds/OV_CreatureRottermiteEgg.h"

#include "game/actors/OV_ActorBase.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureBaseCollisionHandler.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/creatures/kinds/OV_CreatureRottermite2.h"
#include "game/effects/OV_AlienExplosionSequence.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"
#include "support/UT_SimpleHarmonicMotion.h"

#include <cmath>

namespace
{

// Scene-node flags: 1 drawn, 2 shown.
constexpr uint32_t c_drawnFlag = 0x1;
// Used on two bodies: the egg's root node, and the hatchling's body, which stays hidden until
// after the burst.
constexpr uint32_t c_shownFlag = 0x2;
// A single bit, tested with a mask: a type of 9 (8 + 1) counts as a hit, a type of 7 does not.
constexpr int c_weaponHitBit = 8;
constexpr ovSoundList::soundPriority c_shakePriority = 5;
const kswString c_modelName("RotterEgg");
const kswString c_modelDirectory("/animation/");
constexpr int c_modelFlags = 16;
// Looked up inside the egg's model. If it is not found the egg still hatches, but without a
// visible tremble.
const char* const c_eggNodeName = "egg";
// An animation controller of the hatchling's body, not of the egg.
const kswString c_dropName("DROP");
// The burst: a creature explosion (type 6), the surface object and gibs of an egg.
constexpr int c_burstType = 6;
// Kept as plain integers and cast to their enum types where the burst begins.
constexpr int c_burstSurfaceObject = 7;
constexpr int c_burstGibs = 9;
// The tremble: amplitude, damping, period, start time, period change.
constexpr float c_trembleShape[5] = {8.0f, 0.5f, 0.2f, 1.5f, -0.1f};

// Without a game configuration the box stays undrawn.
bool RenderNonSceneCollision()
{
    return shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_renderNonSceneCollision;
}

// x / 65535 of one draw; 0 without the game's random sequence.
float UnitDraw()
{
    // With no random sequence both axis parts come out as 0.01, so the tremble turns about one
    // fixed diagonal.
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
}

} // namespace

// Without a model archive, or when the load gives nothing, the egg has no model but still has its
// box, its timer and its hatchling. A null placement puts it at the origin.
ovCreatureRottermiteEgg::ovCreatureRottermiteEgg(const dkObject* placement) : ovCreatureBase(placement)
{
    m_rootNode = new spSceneNode;
    if (ovModelArchive* archive = ovModelArchive::GetInstance())
        m_model = archive->Load(ovModelDescription(c_modelName, c_modelDirectory, c_modelFlags,
                                                   ovManagedNodeType_None));
    if (m_model != nullptr)
    {
        m_model->SetParent(m_rootNode);
        m_eggNode = m_model->FindNode(c_eggNodeName);
    }
    m_rootNode->SetScale(c_scale);
    m_rootNode->SetAttribute(c_shownFlag, false);
    ovSceneTreeManager* tree = ovSceneTreeManager::GetInstance();
    if (tree != nullptr)
        tree->AttachNode(*m_rootNode, ovManagedNodeType_Creature);
    const mlVector3D position =
        placement != nullptr
            ? ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_positionName.c_str(), mlVector3DZero)
            : mlVector3DZero;
    m_rootNode->SetPosition(position);

    // Kept apart from the scaled root node, so the box measures 0.8 by 0.8 by 1.0 as written and
    // does not grow by c_scale.
    m_collisionBox = new plxCollisionNode(ovCollisionEntity::c_strAlien, mlVector3D(-0.4f, -0.4f, 0.0f),
                                          mlVector3D(0.4f, 0.4f, 1.0f));
    if (tree != nullptr)
        tree->AttachNode(*m_collisionBox, ovManagedNodeType_NonRendering);
    m_collisionBox->SetCollisionHandler(GetCollisionHandler());
    m_collisionBox->SetUserData(this);
    m_collisionBox->Register(ovCollisionEntity::c_strAlien);
    m_collisionBox->SetStationary(true);
    m_collisionBox->SetPosition(position);
    // Outside a scene the node does not place its body: the body starts where the node stands.
    m_collisionBox->GetPhysics()->SetPosition(position);
    if (RenderNonSceneCollision() && tree != nullptr)
    {
        tree->AttachNode(*m_collisionBox, ovManagedNodeType_Debugging);
        m_collisionBox->SetAttribute(c_drawnFlag | c_shownFlag, true);
    }

    // Made here whatever else is missing, which is why the modes use m_hatchling without a null
    // test. What may be null is its actor.
    m_hatchling = new ovCreatureRottermite2(placement);
    m_tremble = new utSimpleHarmonicMotion;
}

ovCreatureRottermiteEgg::~ovCreatureRottermiteEgg()
{
    if (m_model != nullptr)
    {
        // The model leaves the root before the root is deleted, since the archive takes it back
        // for itself. m_eggNode lies within the model and needs no delete of its own.
        m_model->SetParent(nullptr);
        if (ovModelArchive* archive = ovModelArchive::GetInstance())
            archive->ReleaseModel(*m_model);
        else
            delete m_model;
    }
    delete m_rootNode;
    delete m_collisionBox;
    delete m_tremble;
    // The hatchling leaves play, its body going back to the pool, before it goes.
    if (ovCreatureSystem::IsUp())
        ovCreatureSystem::RemoveFromActiveList(m_hatchling, true);
    delete m_hatchling;
}

// A mode that changes m_mode still runs to its end; the new mode starts at the next update.
void ovCreatureRottermiteEgg::Update(float dt)
{
    (this->*m_mode)(dt);
}

void ovCreatureRottermiteEgg::Initialise(ovActorBase*)
{
    m_collisionBox->Enable();
    // The entity is made by Enable: only now does it keep still.
    m_collisionBox->SetStationary(true);
    m_rootNode->SetAttribute(c_shownFlag, true);
    const mlTransform* own = m_eggNode != nullptr ? m_eggNode->GetLocalToParentTransform() : nullptr;
    // The resting x of the egg node. The tremble sets its shift from this value each time, so
    // shifts do not add up.
    m_restOffset = own != nullptr ? own->GetTranslation().x : 0.0f;
    m_hatched = false;
    SetStatus(StatusActive, false);
    const mlVector3D at = GetPosition();
    kswTraceOutput("ovCreatureRottermiteEgg -- (Marrow ID: %d) lies at (%.3f, %.3f, %.3f) in step %d\n",
                   static_cast<int>(GetPlacementId()), at.x, at.y, at.z,
                   static_cast<int>(ovGame::GetSimulationFrameCounter()));
}

// Shared by Reset, DoUninitialise and the burst. It leaves the mode, the timer and the hatchling
// alone.
void ovCreatureRottermiteEgg::Hide()
{
    m_collisionBox->Disable();
    m_rootNode->SetAttribute(c_shownFlag, false);
}

void ovCreatureRottermiteEgg::Reset()
{
    Hide();
}

void ovCreatureRottermiteEgg::DoUninitialise()
{
    Hide();
    ovCreatureBase::DoUninitialise();
}

spSceneNode* ovCreatureRottermiteEgg::GetCollisionNode() const
{
    return m_collisionBox;
}

// The index is ignored, as there is one target position, and the call succeeds for any index.
bool ovCreatureRottermiteEgg::GetTargetPosition(int, mlVector3D& out) const
{
    out = GetPosition() + mlVector3D(0.0f, 0.0f, 0.4f);
    return true;
}

void ovCreatureRottermiteEgg::DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data)
{
    // The m_hatched test makes later hits harmless: a second one, or one during the tremble,
    // neither spawns again nor cuts the tremble short.
    if (data != nullptr && (data->m_otherType & c_weaponHitBit) != 0 && !m_hatched)
    {
        kswTraceOutput("ovCreatureRottermiteEgg -- (Marrow ID: %d) is shot open in step %d\n",
                       static_cast<int>(GetPlacementId()), static_cast<int>(ovGame::GetSimulationFrameCounter()));
        m_mode = &ovCreatureRottermiteEgg::Mode_Exploding;
        // Already below zero, so the next update skips the tremble and goes straight to the burst.
        m_timer = -1.0f;
        SpawnRottermite();
    }
    // Reached for every collision, including null data and hits on an egg that has already
    // hatched.
    ovCreatureBase::DoHandleObjectCollision(data);
}

void ovCreatureRottermiteEgg::Mode_Dormant(float dt)
{
    // Saves measuring the distance on each update. With the player 18 units away and a top speed
    // of 5, the wait is (18 - 3) / 5 = 3 seconds.
    if (m_timer >= 0.0f)
    {
        m_timer -= dt;
        return;
    }
    const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
    if (player == nullptr)
        return;
    // Measured in the world: the root node's scale would shrink the distance.
    const float d = std::sqrt(ovScriptRoutines::DistPointsSquared(player->GetPosition(), GetPosition()));
    // Exactly 3 units is still out of reach: the wait is then 0 and the distance is measured again
    // after one more update.
    if (d >= c_wakeDistance)
    {
        // The earliest the player could be within reach; a player that cannot move is measured again
        // at the next update.
        const float speed = player->GetMaxVelocity();
        if (speed > 0.0f)
            m_timer = (d - c_wakeDistance) / speed;
        return;
    }
    // Keeps the same hatchling from being put into play twice.
    if (m_hatched)
        return;
    kswTraceOutput("ovCreatureRottermiteEgg -- (Marrow ID: %d) wakes to the player in step %d\n",
                   static_cast<int>(GetPlacementId()), static_cast<int>(ovGame::GetSimulationFrameCounter()));
    m_mode = &ovCreatureRottermiteEgg::Mode_Exploding;
    // Equal to the start time in c_trembleShape, both being 1.5 seconds.
    m_timer = c_trembleTime;
    SpawnRottermite();
    m_tremble->DoReverseDampedMotion(c_trembleShape[0], c_trembleShape[1], c_trembleShape[2], c_trembleShape[3],
                                     c_trembleShape[4]);
}

void ovCreatureRottermiteEgg::Mode_Exploding(float dt)
{
    m_timer -= dt;
    if (m_timer >= 0.0f)
    {
        const float s = m_tremble->Update(dt);
        if (m_eggNode == nullptr)
            return;
        // Two separate statements fix the order of the draws; as arguments of one call their order
        // would be left to the compiler.
        const float u1 = UnitDraw();
        const float u2 = UnitDraw();
        // Each part lies between 0.01 and 1, so the axis is never zero and can be normalised.
        mlVector3D axis(0.01f + 0.99f * u1, 0.01f + 0.99f * u2, 0.0f);
        axis.Normalise();
        // s is taken as degrees and halved, then turned into radians. An s of 8 tilts the egg by 4
        // degrees and shifts it by 8 / 250 = 0.032. Both are set outright, not added to the last
        // tremble.
        m_eggNode->SetOrientation(mlQuaternion(axis, (s / 2.0f) * 0.017453292f));
        mlVector3D at = m_eggNode->GetLocalToParentTransformOrIdentity().GetTranslation();
        at.x = m_restOffset + s / 250.0f;
        m_eggNode->SetPosition(at);
        return;
    }
    // With no free effect object the burst is left out, and the egg still hides and lets the
    // hatchling drop.
    if (ovAlienExplosionSequence* burst = ovScheduledObjectArchive_FindFreeObject<ovAlienExplosionSequence>())
    {
        burst->Begin(static_cast<ovAlienExplosionType>(c_burstType), m_rootNode, mlTransformIdentity,
                     static_cast<ovSurfaceParticleTestManager::SurfaceParticleObject>(c_burstSurfaceObject),
                     static_cast<ovCharacterGibSetType>(c_burstGibs), nullptr,
                     ovAlienExplosionSequence::s_defaultBaseColor);
        burst->Release(true);
    }
    kswTraceOutput("ovCreatureRottermiteEgg -- (Marrow ID: %d) bursts in step %d\n", static_cast<int>(GetPlacementId()),
                   static_cast<int>(ovGame::GetSimulationFrameCounter()));
    m_mode = &ovCreatureRottermiteEgg::Mode_PostExplode;
    Hide();
    m_timer = c_postBurstTime;
    // Null when the hatchling got no body or the body has no such controller. The drop and the
    // turn are then both skipped, but the 0.7 second wait still runs.
    if (m_dropController != nullptr)
    {
        m_dropController->SetPlaybackType(bkAnimationPlaybackType::once);
        m_dropController->SetTime(c_dropStart);
        m_dropController->SetPlaybackSpeed(c_dropSpeed);
        m_dropController->SetPlaying(true);
        // The turn is asked for once, on the update of the burst, and needs a body as well as a
        // player.
        ovActorBase* actor = m_hatchling->GetActor();
        const ovCreatureBase* player = ovScriptRoutines::GetPlayerAsCreatureBase();
        if (actor != nullptr && actor->GetActor() != nullptr && player != nullptr)
            ovScriptRoutines::TurnTowardsWorldPosition2D(*actor->GetActor(), dt, c_turnRate, player->GetPosition(),
                                                         0);
    }
}

void ovCreatureRottermiteEgg::Mode_PostExplode(float dt)
{
    m_timer -= dt;
    // Fetched anew on each update and allowed to be null: without an actor the egg still ends as
    // dead and no charge is started.
    ovActorBase* actor = m_hatchling->GetActor();
    if (m_timer < 0.0f)
    {
        m_mode = &ovCreatureRottermiteEgg::Mode_Inactive;
        SetStatus(StatusDead, true);
        if (actor != nullptr)
        {
            kswTraceOutput("ovCreatureRottermiteEgg -- (Marrow ID: %d) lets its Rottermite out in step %d\n",
                           static_cast<int>(GetPlacementId()), static_cast<int>(ovGame::GetSimulationFrameCounter()));
            // Called with no mode as its caller. Until now the hatchling has been in play without
            // this class starting its charge.
            m_hatchling->GetModeCharge()->Call(nullptr);
        }
    }
    // Undoes the hiding done in SpawnRottermite. This first happens on the update after the burst,
    // when the drop has already been started, so the body is not shown before it.
    if (actor != nullptr && actor->GetActor() != nullptr)
        actor->GetActor()->SetAttribute(c_shownFlag, true);
}

// The end of the chain. The egg stays hidden with its box off, and updates change nothing.
void ovCreatureRottermiteEgg::Mode_Inactive(float) {}

void ovCreatureRottermiteEgg::SpawnRottermite()
{
    // Has to come before the actor is read, as spawning is what brings the hatchling into play.
    // Its body is then moved to the egg and hidden, and the drop controller is kept for the burst.
    ovCreatureSystem::SpawnCreature(m_hatchling, 0);
    ovActorBase* actor = m_hatchling->GetActor();
    if (actor != nullptr && actor->GetActor() != nullptr)
    {
        bkAnimationActor* body = actor->GetActor();
        body->SetPosition(GetPosition());
        body->SetAttribute(c_shownFlag, false);
        m_dropController = body->GetController(c_dropName);
    }
    // Set even when the hatchling got no body, so a spawn is not tried again on the next hit or
    // update.
    m_hatched = true;
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    // Plays on both ways in, so an egg that is shot makes the shake sound although it skips the
    // tremble.
    ovOneShotSoundPlayer::s_instance->PlayVoice(ovSoundList::Rottermite_Egg_Shake, GetPosition(), c_shakePriority);
}
