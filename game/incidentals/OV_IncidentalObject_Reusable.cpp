/*
 * Scenery that waits for a named event or a near player, then plays an animation, switches
 * collision, starts sounds or bursts into pieces. A constructor typically reads its settings from
 * the prototype's information node, binds its event callbacks, creates the animation actor and
 * leaves the controllers resting. Many callbacks just set a flag, which Update acts on in its own
 * step. Destructible geometry and trains share the bits of plCollisionScene::s_geometryIgnoreMask,
 * and debris and rubble draw the source scene's own nodes. Destructors unbind the callbacks first,
 * and let go of collision nodes before deleting the handler those nodes point to.
 */
#include "game/incidentals/OV_IncidentalObject_Reusable.h"

#include "game/actors/animation/OV_AnimationTimeTrigger.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalSceneInGame.h"
#include "game/incidentals/OV_IncidentalUtil.h"
#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_DustBurstBehaviours.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/player/OV_PlayerManager.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionModelBox.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_InformationNode.h"
#include "render/scene/SP_SceneUtil.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace
{

// Every voice started below, one-shot or looping, is given this one priority.
constexpr ovSoundList::soundPriority c_soundPriority = static_cast<ovSoundList::soundPriority>(5);
constexpr float c_pieceMaximumVelocity = 100.0f;
// A draw between 0 and 1 that falls below this makes a debris piece a skeeter: 0.12 gives a
// skeeter, 0.7 a gib, so about three pieces in ten are skeeters.
constexpr float c_skeeterShare = 0.3f;
constexpr float c_barrierTorqueAttenuation = 0.3f;
constexpr float c_railTrainSpeed = 0.5f;
constexpr float c_trainInSpeed = 0.3f;
constexpr float c_trainOutSpeed = 0.5f;
// Compared with a squared distance, so a new reach must be squared before it is written here: a
// reach of 2 would be 4.
constexpr float c_liftReachSquared = 1.0f;
// The scene-node flags a collision node shows with when the collision scene view is on.
constexpr uint32_t c_collisionViewFlags = 0x1 | 0x2;

// A missing generator is reported as fatal here, so callers use the reference without a null test
// of their own.
shRandom& ReusableRandom()
{
    shRandom* random = shRandom::GetInstance();
    if (random == nullptr)
        KSW_FATAL("shRandom not instantiated!\n");
    return *random;
}

// Fatal without a player, like the generator above. Teardown code for looping voices uses
// StopLooping instead, which accepts that the player is gone.
ovOneShotSoundPlayer& ReusableOneShot()
{
    if (ovOneShotSoundPlayer::s_instance == nullptr)
        KSW_FATAL("ovOneShotSoundPlayer not instantiated!\n");
    return *ovOneShotSoundPlayer::s_instance;
}

// Drawn per axis in the order z, y, x.
mlVector3D ReusableDrawBetween(shRandom& random, const mlVector3D& low, const mlVector3D& high)
{
    // Three statements fix the order of the draws. Passed as constructor arguments they would run
    // in an order C++ leaves open, and the same random sequence could then give different vectors.
    mlVector3D v;
    v.z = random.GetFloat(low.z, high.z);
    v.y = random.GetFloat(low.y, high.y);
    v.x = random.GetFloat(low.x, high.x);
    return v;
}

// The object's information node: the node of its prototype's tree named by its identifier, when it
// is one.
spInformationNode* ReusableInformation(ovIncidentalObjectStreamlined& object)
{
    // The types must be equal for the cast below, so a node of any other type counts as no
    // information at all. Callers must expect null and then keep their default settings.
    spSceneNode* node = ovIncidentalUtil::FindStreamlinedInformationNode(object, *object.m_scene);
    if (node == nullptr || !(node->GetTypeInformation() == spInformationNode::GetStaticTypeInformation()))
        return nullptr;
    return static_cast<spInformationNode*>(node);
}

const kswString& InfoText(spInformationNode& information, const char* key)
{
    return information.GetString(kswString(key));
}

// Decimal text as atoi reads it, held within the integer range.
int32_t InfoInteger(spInformationNode& information, const char* key)
{
    // Text without a leading number gives 0, which callers read as "no": not locked by default, no
    // explosion, no geometry group for the barrier, no event for the train. The clamp matters
    // where long is wider than 32 bits, as a plain cast would drop the high bits of a huge value.
    const long value = std::strtol(InfoText(information, key).c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

// Text without a leading number gives 0. For "OpenRadius" that means no player is ever near
// enough, because PlayerWithin compares strictly; for "Delay" it means no wait.
float InfoFloat(spInformationNode& information, const char* key)
{
    return std::strtof(InfoText(information, key).c_str(), nullptr);
}

// Binds only to a name that is not empty.
template <typename T>
void BindNamed(ovEventCallBack<T>& callBack, const char* name, T* object,
               void (T::*member)(const char*, void*))
{
    // An empty name leaves the callback unbound. A door with neither a lock nor an unlock event
    // therefore stays in the state it was built with.
    if (name[0] != '\0')
        ovBindStreamlinedEvent(callBack, name, object, member);
}

// The event carries no data. When the event system is not started or the name is empty the call
// does nothing, and nothing is kept to be fired later.
void FireEvent(const char* name)
{
    if (ovEvent::IsStarted() && name[0] != '\0')
        ovEvent::TriggerEvent(name, nullptr);
}

// Whether a player of the player manager stands strictly within the squared radius of the point.
bool PlayerWithin(const mlVector3D& point, float radiusSquared)
{
    // GetNextPlayer takes no argument, so the manager itself holds the place in the walk; nothing
    // inside this loop may start another walk. The radius comes in squared to spare a square root:
    // for a radius of 3 callers pass 9, and a player exactly 3 away is still outside.
    ovPlayerManager* players = ovPlayerManager::Instance();
    if (players == nullptr)
        return false;
    for (ovCreatureBase* player = players->GetFirstPlayer(); player != nullptr;
         player = players->GetNextPlayer())
        if (ovScriptRoutines::DistPointsSquared(player->GetPosition(), point) < radiusSquared)
            return true;
    return false;
}

// The actor's node of the name when it is a collision node.
plxCollisionNode* FindCollisionNode(bkAnimationActor* actor, const char* name)
{
    // Null covers a missing actor, a missing node and a node of another type alike. Callers store
    // the result as it is and test it before each use, since a model need not have all the named
    // parts.
    if (actor == nullptr)
        return nullptr;
    spSceneNode* node = actor->FindNode(name);
    if (node == nullptr || !(node->GetTypeInformation() == plxCollisionNode::GetStaticTypeInformation()))
        return nullptr;
    return static_cast<plxCollisionNode*>(node);
}

// Sets how the controller plays but not its time. The doors call this on every step, so a door
// whose player leaves halfway is turned round from the frame it has reached instead of jumping to
// an end.
void SetPlayingAs(bkAnimationController* controller, bool playing, bool reverse, bkAnimationPlaybackType type)
{
    if (controller == nullptr)
        return;
    controller->SetPlaying(playing);
    controller->SetPlayReverse(reverse);
    controller->SetPlaybackType(type);
}

// Stopped and held at its time: a controller that is not playing still advances unless paused, and
// a resting animation must wait at its frame for its start. Playing again clears the pause.
void Rest(bkAnimationController* controller)
{
    if (controller == nullptr)
        return;
    controller->SetPlaying(false);
    controller->SetPaused(true);
}

// Half the extent of the node's box model; the corners given otherwise. Kept positive: the box
// source clamps the listener between minus and plus it.
mlVector3D SoundBoxHalfSize(const plxCollisionNode* node, const mlVector3D& otherCorner)
{
    // With no box model the two corners are the given one and its negation. For (10, 0.8, 0.8) the
    // difference is (-20, -1.6, -1.6) and its half (-10, -0.8, -0.8), so the absolute values below
    // are needed to come out at (10, 0.8, 0.8).
    mlVector3D first = otherCorner;
    mlVector3D second = otherCorner * -1.0f;
    const plCollisionModel* model = node != nullptr ? node->GetCollisionModel() : nullptr;
    if (model != nullptr && model->GetType() == plCollisionModel::plCollisionModelType_Box)
        static_cast<const plCollisionModelBox*>(model)->GetMinMaxCorners(first, second);
    const mlVector3D half = (second - first) * 0.5f;
    return mlVector3D(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z));
}

// The node's place in the world: its transform within the actor after the object's.
void BuildSoundTransform(mlTransform& out, const plxCollisionNode* node,
                         const ovIncidentalObjectStreamlined& object)
{
    mlTransform local;
    spSceneUtil::BuildTransform(local, node, object.m_animationActor);
    mlCombineTransform(out, local, object.m_transform);
}

// The door sounds by sub-level and prototype name.
const char* const c_doorOnly[] = {"door"};
// A name that is not listed for a sub-level gives a silent door: "door8" has no sound on sub-level
// 10 but the large door's sound on 11.
const char* const c_crateDoors[] = {"door1", "door2", "door3"};
const char* const c_smallDoors[] = {"door", "door1", "door2", "door3", "door4", "door5"};
const char* const c_largeDoors10[] = {"door6", "door7", "door9"};
const char* const c_largeDoors11[] = {"door6", "door7", "door8", "door9"};

// Ties one sub-level and a list of prototype names to a sound. m_names points to one of the arrays
// above, which live as long as the program, and m_count is that array's length.
struct DoorSoundRow
{
    int32_t m_subLevel;
    const char* const* m_names;
    int m_count;
    ovSoundList::soundIDlist m_sound;
};

// Takes the count from the array's type, so adding a name to a list needs no second change in the
// table.
template <size_t N>
constexpr DoorSoundRow DoorSoundRowOf(int32_t subLevel, const char* const (&names)[N],
                                      ovSoundList::soundIDlist sound)
{
    return {subLevel, names, static_cast<int>(N), sound};
}

// A sub-level may have several rows, as 7, 10 and 11 do. SetDoorOpenSound walks them all and lets
// the last match win; no name occurs twice within one sub-level here, so the order of the rows
// does not matter as long as that holds.
const DoorSoundRow c_doorSounds[] = {
    DoorSoundRowOf(7, c_doorOnly, ovSoundList::Warehouse_Door),
    DoorSoundRowOf(7, c_crateDoors, ovSoundList::Crate_Door),
    DoorSoundRowOf(8, c_doorOnly, ovSoundList::Warehouse_Door),
    DoorSoundRowOf(10, c_smallDoors, ovSoundList::Door_Automatic_Small),
    DoorSoundRowOf(10, c_largeDoors10, ovSoundList::Door_Automatic_Large),
    DoorSoundRowOf(11, c_smallDoors, ovSoundList::Door_Automatic_Small),
    DoorSoundRowOf(11, c_largeDoors11, ovSoundList::Door_Automatic_Large),
    DoorSoundRowOf(12, c_doorOnly, ovSoundList::Door_Automatic_Large),
    DoorSoundRowOf(23, c_doorOnly, ovSoundList::Door_Automatic_Large),
    DoorSoundRowOf(24, c_doorOnly, ovSoundList::Door_Automatic_Large),
    DoorSoundRowOf(16, c_doorOnly, ovSoundList::Office_Door),
    DoorSoundRowOf(17, c_doorOnly, ovSoundList::Office_Door),
};

// Stands for "no sound". The door updates test for it before they play or stop any voice.
constexpr ovSoundList::soundIDlist c_noSound = static_cast<ovSoundList::soundIDlist>(0);

} // namespace

// The bit that takes a barrier's level geometry out of collision when it is set in the ignore
// mask. The bits do not rise with the number: barrier 1 is 0x4000 but barrier 3 is 0x1000. The
// second kind of train below uses the same four bits, so a barrier and a train that share a bit
// switch the same geometry group. Any other number gives 0, and setting 0 in the mask changes
// nothing.
uint32_t ovBarrierGeometryGroupMask(int barrierNumber)
{
    switch (barrierNumber)
    {
    case 1:
        return 0x4000;
    case 2:
        return 0x8000;
    case 3:
        return 0x1000;
    case 4:
        return 0x2000;
    default:
        return 0;
    }
}

// Bursts an object into the children of one of its prototype's alternative scenes, drawn at
// random, each child becoming a free object with its own body. The source object is neither hidden
// nor stripped of its collision here; callers do that themselves through m_destroyed and their own
// collision code.
void SpawnDebris(ovIncidentalObjectStreamlined& object, bool explode)
{
    ovIncidentalScene& scene = *object.m_scene;
    const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex);
    if (prototype == nullptr)
        return;
    shRandom& random = ReusableRandom();
    const int count =
        std::clamp(prototype->m_alternativeSceneCount, 0, ovIncidentalPrototype::c_maxAlternativeScenes);
    // Draws one of the debris scenes. The min below holds the index inside the array whatever the
    // draw gives for a count of 0.
    const uint32_t pick = random.GetIntegerBelow(static_cast<uint32_t>(count));
    spSceneNode* scenery = prototype->m_alternativeScenes[std::min<uint32_t>(
        pick, ovIncidentalPrototype::c_maxAlternativeScenes - 1)];

    const mlVector3D at = object.m_transform.GetTranslation();
    if (explode)
        if (ovSparkleManager* sparkles = ovSparkleManager::GetInstance())
            sparkles->RequestSparkle(ovSparkleBase::SparkleType_GenericExplosionSparkle, at,
                                     mlQuaternionIdentity, 1.0f, nullptr);
    // The smoke is placed on the ground beneath the object, while the sparkle above starts at the
    // object's own position.
    const mlVector3D ground = ovCollisionManager::CalculateGroundPosition(at);
    ovStartBehaviour<ovParticleEmitterBehaviour_CircleSmoke>(ovGraphicsEventsManager::EventType_CircleSmoke,
                                                             ground, mlVectorZ);
    // The effects have already been started, so a prototype without a debris scene still bursts in
    // smoke, just without pieces.
    if (scenery == nullptr)
        return;

    ovIncidentalLogicSet& logics = scene.LogicSet();
    // The logics are looked up by name once, ahead of the loop, and applied by index to each
    // piece.
    const int gib = logics.FindUpdater("Gib");
    const int skeeter = logics.FindUpdater("TimedSkeeter");
    const int normal = logics.FindCuller("Normal");
    const ovDestructoTweakers& tweakers = g_destructoTweakers;
    int made = 0;
    for (spSceneNode* child = scenery->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        // The child's place within the debris scene is combined with the object's transform, so
        // the pieces start arranged as in that scene, at the place and in the direction of the
        // object that burst.
        mlTransform transform;
        mlCombineTransform(transform, child->GetLocalToParentTransformOrIdentity(), object.m_transform);
        ovIncidentalObject* piece = scene.CreateObject(false);
        // When no object can be had, this piece is lost and the rest are still tried; the count in
        // the trace below shows how many were made.
        if (piece == nullptr)
            continue;
        piece->m_transform = transform;
        piece->m_transform.m_matrixValid = false;
        plPhysicsDynamicBody& body = piece->m_body;
        body.Initialise();
        body.SetOrientation(transform.GetRotation());
        body.SetPosition(transform.GetTranslation());
        // Each piece gets the whole mass of the source object, not a share of it, unlike the
        // falling pieces of the bridge. The launch forces therefore have to suit the full mass.
        body.SetMass(object.m_body.GetMass());
        body.SetMaximumVelocity(c_pieceMaximumVelocity);
        piece->m_visibility = 1;
        piece->m_lodIndex = object.m_lodIndex;
        // The piece draws the debris scene's own child node, not a copy. Two objects that burst
        // into the same scene share its nodes, so a change made to a node for one piece shows on
        // the other as well.
        piece->m_sceneNode = child;
        // Skeeters get no collision logic: none is registered under the name they would ask for.
        const bool isSkeeter = random.GetFloat(0.0f, 1.0f) < c_skeeterShare;
        ovIncidentalUtil::ApplyUpdateLogic(*piece, scene, isSkeeter ? skeeter : gib, true);
        // A fixed lift goes to each piece, then a random force. Together with the skeeter draw
        // above, a piece takes seven random numbers in a fixed order; another draw put in between
        // would change the results of all that follow.
        body.ApplyForce(tweakers.m_liftForce);
        const mlVector3D force =
            ReusableDrawBetween(random, tweakers.m_launchForceMin, tweakers.m_launchForceMax);
        // The point is taken on the piece, as the demolish takes it, not in the world.
        const mlVector3D point =
            ReusableDrawBetween(random, tweakers.m_launchPointMin, tweakers.m_launchPointMax);
        // Pushing at a point away from the body's centre gives the piece spin as well as speed.
        body.ApplyForceAt(force, body.GetPosition() + point);
        // The forces just applied are integrated over one step here, so the piece does not have to
        // wait for its update logic to begin moving.
        body.Integrate(ovGame::GetStepTime());
        ovIncidentalUtil::ApplyCullLogic(*piece, scene, normal, true);
        ++made;
    }
    kswTraceOutput("SpawnDebris -- \"%s\" bursts into %d pieces at (%.3f, %.3f, %.3f)\n",
                   prototype->GetName(), made, at.x, at.y, at.z);
}

// ---------------------------------------------------------------------------------------------------
// Looping animation stopped by an event

ovIncidentalObjectStreamlined_LoopAnimAndEventStop::ovIncidentalObjectStreamlined_LoopAnimAndEventStop(
    const dkObject& record, ovIncidentalScene& scene)
    : ovIncidentalObjectStreamlined(record, scene)
{
    m_state = 2;
    if (scene.Prototype(m_prototypeIndex) != nullptr)
    {
        ovIncidentalUtil::CreateAnimationActor(*this, scene);
        if (spInformationNode* information = ReusableInformation(*this))
            ovBindStreamlinedEvent(m_stopCallBack, InfoText(*information, "OffEvent").c_str(), this,
                      &ovIncidentalObjectStreamlined_LoopAnimAndEventStop::StopCallBack);
    }
    // A model may lack either animation. Each controller is tested on its own, so an object with
    // just "on" loops until the event and then freezes.
    if (m_animationActor != nullptr)
    {
        m_offController = m_animationActor->GetController(kswString("off"));
        m_onController = m_animationActor->GetController(kswString("on"));
        Rest(m_offController);
    }
    if (m_onController != nullptr)
    {
        m_onController->SetPlaybackType(bkAnimationPlaybackType::loop);
        m_onController->SetPlaying(true);
    }
}

// Unbinding keeps a later event from calling into a destroyed object.
ovIncidentalObjectStreamlined_LoopAnimAndEventStop::~ovIncidentalObjectStreamlined_LoopAnimAndEventStop()
{
    m_stopCallBack.UnInitialise();
}

// "on" is paused at whatever frame it has reached before "off" starts, so the two do not play
// against each other. "off" runs once and holds its last frame.
void ovIncidentalObjectStreamlined_LoopAnimAndEventStop::StopCallBack(const char*, void*)
{
    Rest(m_onController);
    if (m_offController != nullptr)
    {
        m_offController->SetPlaying(true);
        m_offController->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
    }
}

// ---------------------------------------------------------------------------------------------------
// Destructible level geometry

ovIncidentalObjectStreamlined_DestructableGeometryNoCollision::
    ovIncidentalObjectStreamlined_DestructableGeometryNoCollision(const dkObject& record,
                                                                  ovIncidentalScene& scene)
    : ovIncidentalObjectStreamlined(record, scene)
{
    m_state = 2;
    if (scene.Prototype(m_prototypeIndex) == nullptr)
        return;
    if (spInformationNode* information = ReusableInformation(*this))
    {
        ovBindStreamlinedEvent(m_destroyCallBack, InfoText(*information, "EventName").c_str(), this,
                  &ovIncidentalObjectStreamlined_DestructableGeometryNoCollision::DestroyCallBack);
        // The bit is worked out at load but set in the shared mask on the destroy event, so the
        // level geometry stays solid until then.
        m_geometryGroupMask = ovBarrierGeometryGroupMask(InfoInteger(*information, "BarrierNumber"));
    }
}

ovIncidentalObjectStreamlined_DestructableGeometryNoCollision::
    ~ovIncidentalObjectStreamlined_DestructableGeometryNoCollision()
{
    m_destroyCallBack.UnInitialise();
}

void ovIncidentalObjectStreamlined_DestructableGeometryNoCollision::Update()
{
    ovIncidentalObjectStreamlined::Update();
}

// A destroyed object stays in the scene and keeps being updated; it just stops drawing, and the
// debris pieces draw in its place.
void ovIncidentalObjectStreamlined_DestructableGeometryNoCollision::Cull()
{
    if (!m_destroyed)
        ovIncidentalObjectStreamlined::Cull();
}

void ovIncidentalObjectStreamlined_DestructableGeometryNoCollision::DestroyCallBack(const char*, void*)
{
    // The bit is added to the mask shared by the whole collision scene, so groups already switched
    // off by other objects stay off.
    plCollisionScene::s_geometryIgnoreMask |= m_geometryGroupMask;
    m_destroyed = true;
    SpawnDebris(*this, false);
}

// ---------------------------------------------------------------------------------------------------
// Barrier

ovIncidentalObjectStreamlined_Barrier::ovIncidentalObjectStreamlined_Barrier(const dkObject& record,
                                                                             ovIncidentalScene& scene)
    : ovIncidentalObjectStreamlined(record, scene)
{
    m_state = 2;
    const ovIncidentalPrototype* prototype = scene.Prototype(m_prototypeIndex);
    if (prototype == nullptr)
        return;
    spInformationNode* information = ReusableInformation(*this);
    if (information != nullptr)
    {
        m_delay = InfoFloat(*information, "Delay");
        ovBindStreamlinedEvent(m_deactivateCallBack, InfoText(*information, "EventName").c_str(), this,
                  &ovIncidentalObjectStreamlined_Barrier::DeactivateCallBack);
    }
    // The collision is built in layers: the box from the prototype's bounds, a path around the
    // box, then an entity on the path. The barrier owns all three and RemoveCollision takes them
    // down the other way round.
    m_boxModel = new plCollisionModelBox(prototype->m_boundingBox.m_min, prototype->m_boundingBox.m_max);
    m_modelPath = new plCollisionModelPath(m_boxModel);
    if (information != nullptr)
        m_explode = InfoInteger(*information, "Explode") != 0;
    plCollisionMaterial* material =
        plCollisionManager::GetMaterial(ovCollisionEntity::c_strIncidentalBackground);
    m_collisionEntity = ovIncidentalUtil::CreateCollisionEntity(m_body, *m_modelPath, scene, material);
    if (m_collisionEntity != nullptr)
        m_collisionEntity->SetTorqueAttenuation(c_barrierTorqueAttenuation);
}

ovIncidentalObjectStreamlined_Barrier::~ovIncidentalObjectStreamlined_Barrier()
{
    m_deactivateCallBack.UnInitialise();
    RemoveCollision();
}

// The entity goes first because it uses the path, and the path goes before the box it was built
// on. The pointers are cleared, so the destructor may call this again after Update has already
// removed the collision.
void ovIncidentalObjectStreamlined_Barrier::RemoveCollision()
{
    if (m_collisionEntity != nullptr)
        plCollisionManager::DestroyCollisionEntity(m_collisionEntity);
    m_collisionEntity = nullptr;
    delete m_modelPath;
    m_modelPath = nullptr;
    delete m_boxModel;
    m_boxModel = nullptr;
}

// Sets a flag only. The debris and the removal of the collision entity wait for Update, so neither
// happens in the middle of the event.
void ovIncidentalObjectStreamlined_Barrier::DeactivateCallBack(const char*, void*)
{
    m_deactivated = true;
}

void ovIncidentalObjectStreamlined_Barrier::Update()
{
    ovIncidentalObjectStreamlined::Update();
    if (!m_deactivated)
        return;
    ReusableOneShot().PlayVoice(ovSoundList::Barrier_Smash_Plastic, m_transform.GetTranslation(),
                                c_soundPriority);
    // The wait is measured in step time from the first Update after the event. With a delay of
    // 0.25 and steps of 0.1 the timer reads 0.1, 0.2 and 0.3, so the barrier bursts on the third
    // step; a delay of 0 bursts it on the first.
    m_timer += ovGame::GetStepTime();
    if (m_timer < m_delay)
        return;
    // Clearing the request makes this the one step that bursts the barrier, while m_destroyed
    // stops Cull from drawing it from now on.
    m_deactivated = false;
    m_destroyed = true;
    SpawnDebris(*this, m_explode);
    RemoveCollision();
}

void ovIncidentalObjectStreamlined_Barrier::Cull()
{
    if (!m_destroyed)
        ovIncidentalObjectStreamlined::Cull();
}

// ---------------------------------------------------------------------------------------------------
// Trigger

ovIncidentalObjectStreamlined_Trigger::ovIncidentalObjectStreamlined_Trigger(const dkObject& record,
                                                                             ovIncidentalScene& scene)
    : ovIncidentalObjectStreamlined(record, scene)
{
    m_state = 2;
    if (scene.Prototype(m_prototypeIndex) == nullptr)
        return;
    if (spInformationNode* information = ReusableInformation(*this))
    {
        const float radius = InfoFloat(*information, "OpenRadius");
        // Squared once at load, to match the squared distances that PlayerWithin compares.
        m_openRadiusSquared = radius * radius;
        m_triggerEventName = InfoText(*information, "TriggerEvent");
    }
    ovIncidentalUtil::CreateAnimationActor(*this, scene);
    // The first controller is the one that counts, whatever its name. It waits at its frame until
    // a player comes near.
    if (m_animationActor != nullptr && m_animationActor->GetControllerCount() > 0)
        Rest(m_animationActor->GetController(0));
}

ovIncidentalObjectStreamlined_Trigger::~ovIncidentalObjectStreamlined_Trigger() = default;

void ovIncidentalObjectStreamlined_Trigger::Update()
{
    ovIncidentalObjectStreamlined::Update();
    if (m_triggered || !PlayerWithin(m_transform.GetTranslation(), m_openRadiusSquared))
        return;
    // Once, for the first player inside; the walk of the players is over before the event runs.
    m_triggered = true;
    // A model without an animation still fires its event; the animation is an extra.
    if (m_animationActor != nullptr && m_animationActor->GetControllerCount() > 0)
        SetPlayingAs(m_animationActor->GetController(0), true, false, bkAnimationPlaybackType::onceAndHold);
    kswTraceOutput("ovIncidentalObjectStreamlined_Trigger -- \"%s\" fires \"%s\"\n",
                   m_prototypeIdentifier.c_str(), m_triggerEventName.c_str());
    // m_triggered is already set, so a handler that leads back to this Update cannot fire the
    // event twice. An event fired while the event system is not started is lost, as the trigger
    // does not try again.
    FireEvent(m_triggerEventName.c_str());
}

// ---------------------------------------------------------------------------------------------------
// Lockable door

ovIncidentalObjectStreamlined_LockableDoor::ovIncidentalObjectStreamlined_LockableDoor(
    const dkObject& record, ovIncidentalScene& scene)
    : ovIncidentalObjectStreamlined(record, scene)
{
    m_state = 2;
    const ovIncidentalPrototype* prototype = scene.Prototype(m_prototypeIndex);
    if (prototype != nullptr)
    {
        // Must be given the prototype's name, not the object's identifier: the sound table is
        // keyed by prototype names such as "door6".
        SetDoorOpenSound(prototype->GetName());
        m_collisionHandler = new ovCollisionNodeHandler;
        // This node is made for the door and deleted in its destructor, whereas the swing door
        // borrows nodes that belong to its animation actor.
        m_collisionNode = ovIncidentalUtil::CreateCollisionNode(*this, m_collisionHandler, scene);
        m_body.SetMass(prototype->m_template.m_body.GetMass());
        // A top speed of 0 holds the body in place when something runs into the door; what moves
        // visibly is the animation.
        m_body.SetMaximumVelocity(0.0f);
        if (spInformationNode* information = ReusableInformation(*this))
        {
            const float radius = InfoFloat(*information, "OpenRadius");
            m_openRadiusSquared = radius * radius;
            m_locked = InfoInteger(*information, "LockByDefault") != 0;
            BindNamed(m_lockCallBack, InfoText(*information, "LockEvent").c_str(), this,
                      &ovIncidentalObjectStreamlined_LockableDoor::LockCallBack);
            BindNamed(m_unlockCallBack, InfoText(*information, "UnlockEvent").c_str(), this,
                      &ovIncidentalObjectStreamlined_LockableDoor::UnlockCallBack);
        }
        ovIncidentalUtil::CreateAnimationActor(*this, scene);
        if (m_animationActor != nullptr)
        {
            // The prototype's name decides the kind of door. "door" or "door7" uses its first
            // controller for both opening and closing and has no hold animation; a name such as
            // "gate" needs controllers called "openanim" and "holdanim".
            if (std::strncmp(prototype->GetName(), "door", 4) == 0)
            {
                m_openController =
                    m_animationActor->GetControllerCount() > 0 ? m_animationActor->GetController(0) : nullptr;
            }
            else
            {
                m_openController = m_animationActor->GetController(kswString("openanim"));
                m_holdController = m_animationActor->GetController(kswString("holdanim"));
            }
        }
    }
    // Starts solid whatever the lock state; Update clears the way later. Without a collision node
    // this does nothing.
    SetCollision(true);
}

ovIncidentalObjectStreamlined_LockableDoor::~ovIncidentalObjectStreamlined_LockableDoor()
{
    m_lockCallBack.UnInitialise();
    m_unlockCallBack.UnInitialise();
    // The node was given the handler when it was created, so it is deleted before the handler.
    delete m_collisionNode;
    m_collisionNode = nullptr;
    delete m_collisionHandler;
    m_collisionHandler = nullptr;
}

plxCollisionNode* ovIncidentalObjectStreamlined_LockableDoor::CollisionNode() const
{
    return static_cast<plxCollisionNode*>(m_collisionNode);
}

// Called on every step by Update, so the node is touched only when its state really changes.
// m_collisionEnabled is then read back from the node and tells Update whether the door was still
// solid before this step.
void ovIncidentalObjectStreamlined_LockableDoor::SetCollision(bool enabled)
{
    plxCollisionNode* node = CollisionNode();
    if (node == nullptr)
        return;
    if (enabled && node->IsDisabled())
        node->Enable();
    else if (!enabled && !node->IsDisabled())
        node->Disable();
    m_collisionEnabled = !node->IsDisabled();
}

// Resets to silence, then looks for a row with the current sub-level and exactly this name. On
// sub-level 10 "door5" gets the small door's sound and "door6" the large one's; on 16 just "door"
// has a sound.
void ovIncidentalObjectStreamlined_LockableDoor::SetDoorOpenSound(const char* prototypeName)
{
    m_openSound = c_noSound;
    const int32_t subLevel = static_cast<int32_t>(ovMetaGameTransientData::GetSubLevel());
    for (const DoorSoundRow& row : c_doorSounds)
    {
        if (row.m_subLevel != subLevel)
            continue;
        for (int i = 0; i < row.m_count; ++i)
            if (std::strcmp(row.m_names[i], prototypeName) == 0)
                m_openSound = row.m_sound;
    }
}

void ovIncidentalObjectStreamlined_LockableDoor::Update()
{
    ovIncidentalObjectStreamlined::Update();
    // Worked out afresh on each step, so the door closes by itself as soon as the last player
    // leaves the radius or it is locked.
    const bool open = !m_locked && PlayerWithin(m_transform.GetTranslation(), m_openRadiusSquared);
    if (m_animationActor == nullptr)
        return;
    // The hold animation loops while the door is not open and stops when it is to open.
    if (m_holdController != nullptr)
        SetPlayingAs(m_holdController, !open, false, bkAnimationPlaybackType::loop);
    // With a hold animation, the open animation plays while the door is to be open and is stopped
    // otherwise. Without one it is always playing: forward while a player is near, backward when
    // none is, held at whichever end it reaches.
    SetPlayingAs(m_openController, m_holdController != nullptr ? open : true, !open,
                 bkAnimationPlaybackType::onceAndHold);
    // Acts on the change alone, so the same sound plays once for opening and once for closing. The
    // previous voice is stopped first, so a player stepping in and out at the edge of the radius
    // does not pile voices on one another.
    if (open != m_wasOpen && m_openSound != c_noSound)
    {
        if (m_openVoice != 0)
            ReusableOneShot().StopVoice(m_openVoice);
        m_openVoice = ReusableOneShot().PlayVoice(m_openSound, m_transform.GetTranslation(), c_soundPriority);
    }
    if (open && !m_wasOpen)
        kswTraceOutput("ovIncidentalObjectStreamlined_LockableDoor -- \"%s\" opens\n",
                       m_prototypeIdentifier.c_str());
    m_wasOpen = open;
    // The way through is free only once the door is fully open.
    const bool fullyOpen = !m_locked && open && m_openController != nullptr && m_openController->IsFinished();
    if (fullyOpen && m_collisionEnabled)
        kswTraceOutput("ovIncidentalObjectStreamlined_LockableDoor -- \"%s\" is open\n",
                       m_prototypeIdentifier.c_str());
    // The collision returns in the same step the player leaves or the door is locked, while the
    // door is still swinging shut. The way is thus blocked before the leaf gets there.
    SetCollision(!fullyOpen);
    // Time 0 means the door is shut again, so what remains of the closing sound is cut off. A
    // locked door skips this.
    if (!m_locked && !open && m_openVoice != 0 && m_openController != nullptr &&
        m_openController->GetTime() <= 0.0f)
    {
        ReusableOneShot().StopVoice(m_openVoice);
        m_openVoice = 0;
    }
}

// The collision goes on at once; the next Update finds the door no longer open and sends the
// animation back behind it.
void ovIncidentalObjectStreamlined_LockableDoor::LockCallBack(const char*, void*)
{
    m_locked = true;
    SetCollision(true);
}

// The collision goes off at once, but when there is an animation actor the next Update turns it on
// again until a player has come near and the open animation has finished. Without an actor, Update
// returns before it reaches the collision, so the way stays free.
void ovIncidentalObjectStreamlined_LockableDoor::UnlockCallBack(const char*, void*)
{
    m_locked = false;
    SetCollision(false);
}

// ---------------------------------------------------------------------------------------------------
// Lockable swing door

ovIncidentalObjectStreamlined_LockableSwingDoor::ovIncidentalObjectStreamlined_LockableSwingDoor(
    const dkObject& record, ovIncidentalScene& scene)
    : ovIncidentalObjectStreamlined(record, scene)
{
    m_state = 2;
    const ovIncidentalPrototype* prototype = scene.Prototype(m_prototypeIndex);
    if (prototype == nullptr)
        return;
    // The sound depends on both the sub-level and the exact prototype name; any other swing door
    // keeps the default of m_openSound.
    if (ovMetaGameTransientData::GetSubLevel() == 7)
        for (const char* name : {"cratedoor1", "cratedoor2", "cratedoor3"})
            if (std::strcmp(prototype->GetName(), name) == 0)
                m_openSound = ovSoundList::Crate_Door;
    ovIncidentalUtil::CreateAnimationActor(*this, scene);
    if (m_animationActor != nullptr)
    {
        m_collisionHandler = new ovCollisionNodeHandler;
        // Each leaf is a collision node inside the actor's tree, and either may be missing. The
        // actor owns them, so they are released but not deleted in the destructor.
        m_door1Node = FindCollisionNode(m_animationActor, "CollGeo_Door1");
        m_door2Node = FindCollisionNode(m_animationActor, "CollGeo_Door2");
        for (plxCollisionNode* node : {m_door1Node, m_door2Node})
        {
            if (node == nullptr)
                continue;
            ovIncidentalUtil::InitialiseBackgroundCollisionNode(*this, *node, m_collisionHandler);
            // The leaves swing with the animation, so they must not be treated as fixed geometry.
            // This follows the common set-up so that it has the last word.
            node->SetStationary(false);
        }
    }
    m_body.SetMass(prototype->m_template.m_body.GetMass());
    m_body.SetMaximumVelocity(0.0f);
    // Without an information node the keys read as absent.
    spInformationNode* information = ReusableInformation(*this);
    // A radius left at 0 gives a door that never opens, because no squared distance is less than
    // 0.
    float radius = 0.0f;
    m_locked = false;
    if (information != nullptr)
    {
        radius = InfoFloat(*information, "OpenRadius");
        m_locked = InfoInteger(*information, "LockByDefault") != 0;
        BindNamed(m_lockCallBack, InfoText(*information, "LockEvent").c_str(), this,
                  &ovIncidentalObjectStreamlined_LockableSwingDoor::LockCallBack);
        BindNamed(m_unlockCallBack, InfoText(*information, "UnlockEvent").c_str(), this,
                  &ovIncidentalObjectStreamlined_LockableSwingDoor::UnlockCallBack);
    }
    m_openRadiusSquared = radius * radius;
}

ovIncidentalObjectStreamlined_LockableSwingDoor::~ovIncidentalObjectStreamlined_LockableSwingDoor()
{
    m_lockCallBack.UnInitialise();
    m_unlockCallBack.UnInitialise();
    // The leaves go with the actor's tree; their contacts must not reach the handler.
    for (plxCollisionNode* node : {m_door1Node, m_door2Node})
        if (node != nullptr)
        {
            node->Disable();
            node->SetCollisionHandler(nullptr);
        }
    delete m_collisionHandler;
    m_collisionHandler = nullptr;
}

// Unlike the other lockable door, the collision is not switched here: the leaves stay solid and
// move with the animation, so an open door is passed between them. One controller serves both
// ways, backward for closing.
void ovIncidentalObjectStreamlined_LockableSwingDoor::Update()
{
    ovIncidentalObjectStreamlined::Update();
    const bool open = !m_locked && PlayerWithin(m_transform.GetTranslation(), m_openRadiusSquared);
    if (m_animationActor == nullptr)
        return;
    bkAnimationController* controller =
        m_animationActor->GetControllerCount() > 0 ? m_animationActor->GetController(0) : nullptr;
    SetPlayingAs(controller, true, !open, bkAnimationPlaybackType::onceAndHold);
    if (open != m_wasOpen && m_openSound != c_noSound)
    {
        if (m_openVoice != 0)
            ReusableOneShot().StopVoice(m_openVoice);
        m_openVoice = ReusableOneShot().PlayVoice(m_openSound, m_transform.GetTranslation(), c_soundPriority);
    }
    m_wasOpen = open;
    if (!m_locked && !open && m_openVoice != 0 && controller != nullptr && controller->GetTime() <= 0.0f)
    {
        ReusableOneShot().StopVoice(m_openVoice);
        m_openVoice = 0;
    }
}

// Nothing moves here; the next Update sees the flag and plays the door shut.
void ovIncidentalObjectStreamlined_LockableSwingDoor::LockCallBack(const char*, void*)
{
    m_locked = true;
}

void ovIncidentalObjectStreamlined_LockableSwingDoor::UnlockCallBack(const char*, void*)
{
    m_locked = false;
}

// ---------------------------------------------------------------------------------------------------
// Rail train

ovIncidentalObjectStreamlined_RailTrain::ovIncidentalObjectStreamlined_RailTrain(const dkObject& record,
                                                                                 ovIncidentalScene& scene)
    : ovIncidentalObjectStreamlined(record, scene)
{
    m_soundTransform = mlTransformIdentity;
    m_soundBoxHalfSize = mlVector3D(0.0f, 0.0f, 0.0f);
    m_state = 2;
    if (scene.Prototype(m_prototypeIndex) == nullptr)
        return;
    if (spInformationNode* information = ReusableInformation(*this))
    {
        m_trainID = InfoInteger(*information, "TrainID");
        static const char* const c_events[] = {"TrainOneIn", "TrainTwoIn", "TrainThreeIn"};
        // The event name is the entry at the ID less one, so train 2 listens for "TrainTwoIn".
        // With an ID outside 1 to 3 nothing is bound, and since the callback is the one place that
        // sets m_running, such a train stays at rest.
        if (m_trainID >= 1 && m_trainID <= 3)
            ovBindStreamlinedEvent(m_startCallBack, c_events[m_trainID - 1], this,
                      &ovIncidentalObjectStreamlined_RailTrain::TrainStartCallBack);
    }
    ovIncidentalUtil::CreateAnimationActor(*this, scene);
    if (m_animationActor == nullptr)
        return;
    m_controller = m_animationActor->GetControllerCount() > 0 ? m_animationActor->GetController(0) : nullptr;
    Rest(m_controller);
    m_collisionHandler = new ovCollisionNodeHandler;
    m_carriageNode1 = FindCollisionNode(m_animationActor, "CollGeo_carriage1");
    m_carriageNode2 = FindCollisionNode(m_animationActor, "CollGeo_carriage2");
    m_carriageNode3 = FindCollisionNode(m_animationActor, "CollGeo_carriage3");
    const bool shown =
        shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_loadCollisionSceneView;
    // The carriages are set up by hand here, as they are registered under the rail train's own
    // type name instead of the background one. The user data leads from a node back to this train.
    // Missing carriages are skipped.
    for (int k = 0; k < c_carriages; ++k)
    {
        plxCollisionNode* node = Carriage(k);
        if (node == nullptr)
            continue;
        node->SetTypeName(ovCollisionEntity::c_strIncidentalRailTrain);
        node->SetCollisionHandler(m_collisionHandler);
        node->SetUserData(this);
        node->Register(ovCollisionEntity::c_strIncidentalRailTrain);
        node->SetAttribute(c_collisionViewFlags, shown);
        node->Enable();
        node->SetStationary(false);
    }
    for (int k = 0; k < c_carriages; ++k)
        if (plxCollisionNode* node = Carriage(k))
            node->Teleport();
    // The box comes from the first carriage and is used for the sounds of all three.
    m_soundBoxHalfSize = SoundBoxHalfSize(m_carriageNode1, mlVector3D(10.0f, 0.8f, 0.8f));
}

namespace
{

// A train going with its level stops its voices.
void StopLooping(uint32_t& voice)
{
    // Accepts that the looping sound player may already be gone, which the Started() calls in the
    // updates do not allow for. The ID is cleared to 0, which means "no voice" throughout.
    if (voice != 0 && ovLoopingSoundPlayer::s_instance != nullptr)
        ovLoopingSoundPlayer::s_instance->StopVoice(voice);
    voice = 0;
}

// A train's moving collision let go before its actor deletes the nodes, then their shared handler.
void ReleaseCarriages(std::initializer_list<plxCollisionNode*> nodes, ovCollisionNodeHandler*& handler)
{
    // The nodes are disabled and cut loose from the handler before it is deleted, so no contact
    // can reach a dead handler. The nodes themselves belong to the actor. The handler is passed by
    // reference so that the caller's member ends up null.
    for (plxCollisionNode* node : nodes)
        if (node != nullptr)
        {
            node->Disable();
            node->SetCollisionHandler(nullptr);
        }
    delete handler;
    handler = nullptr;
}

} // namespace

ovIncidentalObjectStreamlined_RailTrain::~ovIncidentalObjectStreamlined_RailTrain()
{
    m_startCallBack.UnInitialise();
    for (uint32_t& voice : m_carriageVoice)
        StopLooping(voice);
    ReleaseCarriages({m_carriageNode1, m_carriageNode2, m_carriageNode3}, m_collisionHandler);
}

// Any index other than 0 and 1 gives the third carriage. The result may be null, so callers test
// it.
plxCollisionNode* ovIncidentalObjectStreamlined_RailTrain::Carriage(int index) const
{
    return index == 0 ? m_carriageNode1 : index == 1 ? m_carriageNode2 : m_carriageNode3;
}

// The run begins in the next Update. An event that comes during a run changes nothing, since the
// flag is already set.
void ovIncidentalObjectStreamlined_RailTrain::TrainStartCallBack(const char*, void*)
{
    m_running = true;
}

// The first carriage stands for the whole train. Without it the answer is the identity, so callers
// get a usable rotation either way.
mlQuaternion ovIncidentalObjectStreamlined_RailTrain::GetDirectionOfTravel() const
{
    return m_carriageNode1 != nullptr ? spSceneUtil::GetWorldSpaceOrientation(m_carriageNode1)
                                      : mlQuaternionIdentity;
}

void ovIncidentalObjectStreamlined_RailTrain::Update()
{
    ovIncidentalObjectStreamlined::Update();
    if (m_controller == nullptr)
        return;
    if (m_running)
    {
        m_controller->SetPlaying(true);
        m_controller->SetPlaybackSpeed(c_railTrainSpeed);
        m_controller->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
        for (int k = 0; k < c_carriages; ++k)
        {
            const plxCollisionNode* node = Carriage(k);
            if (node == nullptr)
                continue;
            // m_soundTransform is scratch space here, overwritten for each carriage and handed to
            // the sound player straight away.
            BuildSoundTransform(m_soundTransform, node, *this);
            // The first step of a run starts a voice for each carriage; later steps move those
            // voices along. A missing carriage keeps voice 0 and is passed over.
            if (!m_voicesStarted)
                m_carriageVoice[k] = ovLoopingSoundPlayer::Started().PlayVoiceBox(
                    ovSoundList::Train_Move, m_soundTransform, m_soundBoxHalfSize, c_soundPriority);
            else if (m_carriageVoice[k] != 0)
                ovLoopingSoundPlayer::Started().SetVoicePositionBox(m_carriageVoice[k], m_soundTransform,
                                                                    m_soundBoxHalfSize);
        }
        // Set after the loop, not inside it, or the first carriage would keep the other two from
        // starting their voices.
        m_voicesStarted = true;
    }
    // At the end the animation goes back to time 0 and rests, so the next event runs the train
    // from the beginning again.
    if (m_running && m_controller->IsFinished())
    {
        m_controller->SetTime(0.0f);
        Rest(m_controller);
        m_running = false;
        if (m_voicesStarted)
        {
            for (uint32_t& voice : m_carriageVoice)
            {
                if (voice != 0)
                    ovLoopingSoundPlayer::Started().StopVoice(voice);
                voice = 0;
            }
            m_voicesStarted = false;
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Train

ovIncidentalObjectStreamlined_Train::ovIncidentalObjectStreamlined_Train(const dkObject& record,
                                                                         ovIncidentalScene& scene)
    : ovIncidentalObjectStreamlined(record, scene)
{
    m_soundTransform = mlTransformIdentity;
    m_soundBoxHalfSize = mlVector3D(0.0f, 0.0f, 0.0f);
    m_state = 2;
    if (scene.Prototype(m_prototypeIndex) == nullptr)
        return;
    if (spInformationNode* information = ReusableInformation(*this))
    {
        m_trainID = InfoInteger(*information, "TrainID");
        // Train one uses 0x1000 for its "in" geometry and 0x4000 for its "out" geometry, train two
        // 0x2000 and 0x8000. The two trains can therefore come and go without touching each
        // other's geometry. Other IDs bind no events.
        if (m_trainID == 1 || m_trainID == 2)
        {
            const bool one = m_trainID == 1;
            ovBindStreamlinedEvent(m_inCallBack, one ? "TrainOneIn" : "TrainTwoIn", this,
                      &ovIncidentalObjectStreamlined_Train::TrainInCallBack);
            ovBindStreamlinedEvent(m_outCallBack, one ? "TrainOneOut" : "TrainTwoOut", this,
                      &ovIncidentalObjectStreamlined_Train::TrainOutCallBack);
            m_inGeometryMask = one ? 0x1000u : 0x2000u;
            m_outGeometryMask = one ? 0x4000u : 0x8000u;
        }
    }
    // The in group starts ignored.
    plCollisionScene::s_geometryIgnoreMask |= m_inGeometryMask;
    ovIncidentalUtil::CreateAnimationActor(*this, scene);
    if (m_animationActor == nullptr)
        return;
    m_inController = m_animationActor->GetController(kswString("in"));
    m_outController = m_animationActor->GetController(kswString("out"));
    Rest(m_inController);
    Rest(m_outController);
    m_collisionHandler = new ovCollisionNodeHandler;
    // Train one is a single collision node; any other ID looks for three. Nodes that are not found
    // stay null.
    if (m_trainID == 1)
    {
        m_carriageNode1 = FindCollisionNode(m_animationActor, "CollGeo_train");
    }
    else
    {
        m_carriageNode1 = FindCollisionNode(m_animationActor, "CollGeo_train2_1");
        m_carriageNode2 = FindCollisionNode(m_animationActor, "CollGeo_train2_2");
        m_carriageNode3 = FindCollisionNode(m_animationActor, "CollGeo_train2_3");
    }
    for (plxCollisionNode* node : {m_carriageNode1, m_carriageNode2, m_carriageNode3})
        if (node != nullptr)
            ovIncidentalUtil::InitialiseBackgroundCollisionNode(*this, *node, m_collisionHandler);
    // Each trigger watches one controller and exists only if that controller does. Update returns
    // early unless both controllers are there, which is why it may use the triggers without
    // testing them.
    if (m_inController != nullptr)
        m_inStopTrigger = new ovAnimationTimeTrigger(m_inController, c_stopSoundTime);
    if (m_outController != nullptr)
        m_outMoveTrigger = new ovAnimationTimeTrigger(m_outController, c_departureMoveTime);
    m_soundBoxHalfSize = SoundBoxHalfSize(m_carriageNode1, mlVector3D(10.0f, 0.8f, 0.6f));
}

ovIncidentalObjectStreamlined_Train::~ovIncidentalObjectStreamlined_Train()
{
    m_inCallBack.UnInitialise();
    m_outCallBack.UnInitialise();
    StopLooping(m_moveVoice);
    ReleaseCarriages({m_carriageNode1, m_carriageNode2, m_carriageNode3}, m_collisionHandler);
    // The triggers hold pointers to the actor's controllers, so they are deleted here and not left
    // to outlive the actor.
    delete m_inStopTrigger;
    m_inStopTrigger = nullptr;
    delete m_outMoveTrigger;
    m_outMoveTrigger = nullptr;
}

// Without a first carriage the sound comes from the object's own place.
void ovIncidentalObjectStreamlined_Train::UpdateSoundTransform()
{
    if (m_carriageNode1 != nullptr)
        BuildSoundTransform(m_soundTransform, m_carriageNode1, *this);
    else
        m_soundTransform = m_transform;
}

// Winds both animations back, so a train that has left before can arrive again. The first
// carriage's collision is turned on for the journey, as the end of the last arrival turned it off.
void ovIncidentalObjectStreamlined_Train::TrainInCallBack(const char*, void*)
{
    m_arriving = true;
    if (m_carriageNode1 != nullptr)
        m_carriageNode1->Enable();
    if (m_inController != nullptr)
        m_inController->SetTime(0.0f);
    if (m_outController != nullptr)
        m_outController->SetTime(0.0f);
}

// Reverses the switch made at the end of the arrival. For train one, 0x1000 is ignored again and
// 0x4000 is solid again, which is how they stood before the train came, while the first carriage
// takes over the collision for the way out.
void ovIncidentalObjectStreamlined_Train::TrainOutCallBack(const char*, void*)
{
    m_leaving = true;
    if (m_carriageNode1 != nullptr)
        m_carriageNode1->Enable();
    plCollisionScene::s_geometryIgnoreMask |= m_inGeometryMask;
    plCollisionScene::s_geometryIgnoreMask &= ~m_outGeometryMask;
}

void ovIncidentalObjectStreamlined_Train::Update()
{
    ovIncidentalObjectStreamlined::Update();
    if (m_inController == nullptr || m_outController == nullptr)
        return;
    if (m_arriving)
    {
        m_inController->SetPlaying(true);
        m_inController->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
        m_inController->SetPlaybackSpeed(c_trainInSpeed);
        UpdateSoundTransform();
        // m_soundStarted is shared by both journeys. The end of the arrival clears it, so the
        // departure begins with its own starting sound.
        if (!m_soundStarted)
        {
            m_moveVoice = ovLoopingSoundPlayer::Started().PlayVoiceBox(
                ovSoundList::Train_Move, m_soundTransform, m_soundBoxHalfSize, c_soundPriority);
            m_soundStarted = true;
        }
        else if (m_moveVoice != 0)
        {
            ovLoopingSoundPlayer::Started().SetVoicePositionBox(m_moveVoice, m_soundTransform,
                                                                m_soundBoxHalfSize);
        }
    }
    m_inStopTrigger->Update();
    // Only while arriving: a trigger passed in the step that ends the animation stays fired.
    if (m_arriving && m_inStopTrigger->IsTriggered())
    {
        // The stopping sound replaces the moving one. m_moveVoice becomes 0 while m_soundStarted
        // stays set, so the arrival branch above neither moves a stopped voice nor starts a new
        // one.
        UpdateSoundTransform();
        ReusableOneShot().PlayVoiceBox(ovSoundList::Train_Stop, m_soundTransform, m_soundBoxHalfSize,
                                       c_soundPriority);
        if (m_moveVoice != 0)
            ovLoopingSoundPlayer::Started().StopVoice(m_moveVoice);
        m_moveVoice = 0;
    }
    // The train stands: for train one 0x1000 leaves the ignore mask and 0x4000 enters it. The "in"
    // level geometry now does the blocking, so the first carriage's moving node is disabled to
    // avoid having both in one place.
    if (m_arriving && m_inController->IsFinished())
    {
        plCollisionScene::s_geometryIgnoreMask &= ~m_inGeometryMask;
        plCollisionScene::s_geometryIgnoreMask |= m_outGeometryMask;
        if (m_carriageNode1 != nullptr)
            m_carriageNode1->Disable();
        m_arriving = false;
        m_soundStarted = false;
    }
    if (m_leaving)
    {
        // "in" is held still while "out" plays, so the two do not both advance on the same model.
        Rest(m_inController);
        m_outController->SetPlaying(true);
        m_outController->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
        m_outController->SetPlaybackSpeed(c_trainOutSpeed);
        UpdateSoundTransform();
        // The first step of the departure plays the starting sound alone. The looping one joins in
        // later, once the "out" animation passes c_departureMoveTime.
        if (!m_soundStarted)
        {
            ReusableOneShot().PlayVoiceBox(ovSoundList::Train_Start, m_soundTransform, m_soundBoxHalfSize,
                                           c_soundPriority);
            m_soundStarted = true;
        }
        else
        {
            if (m_moveVoice != 0)
                ovLoopingSoundPlayer::Started().SetVoicePositionBox(m_moveVoice, m_soundTransform,
                                                                    m_soundBoxHalfSize);
            // The trigger is advanced only while the train is leaving, and the test for voice 0
            // keeps the loop from being started twice.
            m_outMoveTrigger->Update();
            if (m_moveVoice == 0 && m_outMoveTrigger->IsTriggered())
                m_moveVoice = ovLoopingSoundPlayer::Started().PlayVoiceBox(
                    ovSoundList::Train_Move, m_soundTransform, m_soundBoxHalfSize, c_soundPriority);
        }
    }
    if (m_leaving && m_outController->IsFinished())
    {
        Rest(m_inController);
        Rest(m_outController);
        m_leaving = false;
        if (m_moveVoice != 0)
        {
            ovLoopingSoundPlayer::Started().StopVoice(m_moveVoice);
            m_moveVoice = 0;
            m_soundStarted = false;
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Lift

ovIncidentalObjectStreamlined_Lift::ovIncidentalObjectStreamlined_Lift(const dkObject& record,
                                                                       ovIncidentalScene& scene)
    : ovIncidentalObjectStreamlined(record, scene)
{
    m_state = 2;
    if (scene.Prototype(m_prototypeIndex) != nullptr)
    {
        ovIncidentalUtil::CreateAnimationActor(*this, scene);
        if (m_animationActor != nullptr)
            m_liftNode = m_animationActor->FindNode("CollGeo_lift");
        if (m_animationActor != nullptr && m_animationActor->GetControllerCount() > 0)
            Rest(m_animationActor->GetController(0));
    }
    spInformationNode* information = ReusableInformation(*this);
    // The "MoveLift" key chooses between two kinds of lift. Its text serves as a yes or no; the
    // event bound is always called "MoveLift". Clearing m_liftNode turns off the part of Update
    // that watches the player, so such a lift moves by the event alone.
    if (information != nullptr && !InfoText(*information, "MoveLift").empty())
    {
        ovBindStreamlinedEvent(m_moveCallBack, "MoveLift", this, &ovIncidentalObjectStreamlined_Lift::MoveCallBack);
        m_liftNode = nullptr;
    }
}

ovIncidentalObjectStreamlined_Lift::~ovIncidentalObjectStreamlined_Lift()
{
    m_moveCallBack.UnInitialise();
}

void ovIncidentalObjectStreamlined_Lift::MoveCallBack(const char*, void*)
{
    if (m_animationActor != nullptr && m_animationActor->GetControllerCount() > 0)
        SetPlayingAs(m_animationActor->GetController(0), true, false, bkAnimationPlaybackType::onceAndHold);
}

void ovIncidentalObjectStreamlined_Lift::Update()
{
    ovIncidentalObjectStreamlined::Update();
    if (m_liftNode == nullptr)
        return;
    ovPlayerCreature* player = ovScriptRoutines::GetPlayer();
    if (player == nullptr)
        return;
    // The node's position is taken within the actor, and the object's translation is added to
    // bring it into the world.
    const mlVector3D liftPoint =
        spSceneUtil::GetWorldSpacePosition(m_liftNode) + m_transform.GetTranslation();
    const bool onLift =
        ovScriptRoutines::DistPointsSquared(player->GetPosition(), liftPoint) < c_liftReachSquared;
    if (onLift)
    {
        // Counts the time spent on the lift without a break. Stepping off for a single step sets
        // it back to 0 and the wait begins anew.
        m_timeOnLift += ovGame::GetStepTime();
        player->SetLiftNode(m_liftNode, m_transform, true);
    }
    else
    {
        // The player is told on every step that he is off this lift, with an identity transform in
        // place of the lift's.
        player->SetLiftNode(m_liftNode, mlTransformIdentity, false);
        m_timeOnLift = 0.0f;
    }
    if (m_animationActor == nullptr || m_animationActor->GetControllerCount() == 0)
        return;
    bkAnimationController* controller = m_animationActor->GetController(0);
    // The lift rises only after the player has stood on it for longer than c_timeToRaiseAt, so
    // merely crossing it does not set it off.
    if (m_timeOnLift > c_timeToRaiseAt)
        SetPlayingAs(controller, true, false, bkAnimationPlaybackType::onceAndHold);
    // A player who gets off early sends the lift back down; from c_returnBefore onward it
    // completes its way up without him.
    if (controller->IsPlaying() && !onLift && controller->GetTime() < c_returnBefore)
        controller->SetPlayReverse(true);
}

// ---------------------------------------------------------------------------------------------------
// Alien train

namespace
{

constexpr float c_alienTrainSpeed = ovIncidentalObjectStreamlined_AlienTrain::c_playbackSpeed;
// Half the box between the corners (0.8, 28.0, 0.6) and their negation, kept positive.
const mlVector3D c_alienTrainSoundBox(0.8f, 28.0f, 0.6f);

} // namespace

ovIncidentalObjectStreamlined_AlienTrain::ovIncidentalObjectStreamlined_AlienTrain(const dkObject& record,
                                                                                   ovIncidentalScene& scene)
    : ovIncidentalObjectStreamlined(record, scene)
{
    m_soundTransform = mlTransformIdentity;
    m_soundBoxHalfSize = mlVector3D(0.0f, 0.0f, 0.0f);
    m_state = 2;
    // The events are bound before the prototype and the actor are known to exist, so they can
    // arrive at a train without a controller. Each callback tests m_controller for that reason.
    ovBindStreamlinedEvent(m_activateCallBack, "TrainIn", this, &ovIncidentalObjectStreamlined_AlienTrain::ActivateCallBack);
    ovBindStreamlinedEvent(m_resetCallBack, "TrainReset", this, &ovIncidentalObjectStreamlined_AlienTrain::ResetCallBack);
    ovBindStreamlinedEvent(m_earlyOutCallBack, "TrainEarlyOut", this, &ovIncidentalObjectStreamlined_AlienTrain::EarlyOutCallBack);
    if (scene.Prototype(m_prototypeIndex) == nullptr)
        return;
    ovIncidentalUtil::CreateAnimationActor(*this, scene);
    if (m_animationActor == nullptr)
        return;
    m_controller = m_animationActor->GetControllerCount() > 0 ? m_animationActor->GetController(0) : nullptr;
    // Held at its time: an early out while waiting keeps the end pose.
    SetPlayingAs(m_controller, false, false, bkAnimationPlaybackType::onceAndHold);
    Rest(m_controller);
    m_collisionHandler = new ovCollisionNodeHandler;
    m_platformNode = FindCollisionNode(m_animationActor, "CollGeo_platform");
    m_cabooseNode = FindCollisionNode(m_animationActor, "CollGeo_Caboose");
    m_engineNode = FindCollisionNode(m_animationActor, "CollGeo_Engine");
    for (plxCollisionNode* node : {m_platformNode, m_cabooseNode, m_engineNode})
        if (node != nullptr)
        {
            ovIncidentalUtil::InitialiseBackgroundCollisionNode(*this, *node, m_collisionHandler);
            node->SetStationary(false);
        }
    // The train's sound follows this node. If the model lacks it, the train runs in silence.
    m_soundNode = m_animationActor->FindNode("sound_null");
    m_soundBoxHalfSize = c_alienTrainSoundBox;
    m_soundActive = true;
}

ovIncidentalObjectStreamlined_AlienTrain::~ovIncidentalObjectStreamlined_AlienTrain()
{
    m_activateCallBack.UnInitialise();
    m_resetCallBack.UnInitialise();
    m_earlyOutCallBack.UnInitialise();
    StopLooping(m_moveVoice);
    ReleaseCarriages({m_platformNode, m_cabooseNode, m_engineNode}, m_collisionHandler);
}

// Needs a sound node. ActivateCallBack and Update both check for one before they come here.
void ovIncidentalObjectStreamlined_AlienTrain::UpdateSoundTransform()
{
    mlTransform local;
    spSceneUtil::BuildTransform(local, m_soundNode, m_animationActor);
    mlCombineTransform(m_soundTransform, local, m_transform);
}

void ovIncidentalObjectStreamlined_AlienTrain::StopMoveVoice()
{
    if (m_moveVoice != 0)
        ovLoopingSoundPlayer::Started().StopVoice(m_moveVoice);
    m_moveVoice = 0;
}

// Sets the train going from the time its animation stands at; it does not wind it back.
// "TrainReset" returns it to time 0 for a full run.
void ovIncidentalObjectStreamlined_AlienTrain::ActivateCallBack(const char*, void*)
{
    if (m_controller == nullptr)
        return;
    SetPlayingAs(m_controller, true, false, bkAnimationPlaybackType::onceAndHold);
    m_controller->SetPlaybackSpeed(c_alienTrainSpeed);
    if (m_soundNode == nullptr)
    {
        // Keeps Update from doing any sound work in this run.
        m_soundActive = false;
        return;
    }
    // A second run must not leave the first one's voice looping.
    StopMoveVoice();
    UpdateSoundTransform();
    m_moveVoice = ovLoopingSoundPlayer::Started().PlayVoiceBox(ovSoundList::Train_Move, m_soundTransform,
                                                               m_soundBoxHalfSize, c_soundPriority);
    m_soundActive = true;
}

// Leaves the train at its first frame with the moving sound off, ready for the next "TrainIn".
void ovIncidentalObjectStreamlined_AlienTrain::ResetCallBack(const char*, void*)
{
    if (m_controller == nullptr)
        return;
    m_controller->SetTime(0.0f);
    Rest(m_controller);
    StopMoveVoice();
}

// Changes the time alone: whether the train is playing, and its looping voice, stay as they are.
void ovIncidentalObjectStreamlined_AlienTrain::EarlyOutCallBack(const char*, void*)
{
    if (m_controller != nullptr)
        m_controller->SetTime(m_controller->GetLength());
}

void ovIncidentalObjectStreamlined_AlienTrain::Update()
{
    ovIncidentalObjectStreamlined::Update();
    // m_soundActive is cleared at the crash, so the rest of the run goes by in silence until
    // "TrainIn" sets it again.
    if (m_controller == nullptr || !m_controller->IsPlaying() || !m_soundActive || m_soundNode == nullptr)
        return;
    UpdateSoundTransform();
    // A voice of 0 means that none is running, so one is started; a run begun without a voice thus
    // gets another try on each step.
    if (m_moveVoice != 0)
        ovLoopingSoundPlayer::Started().SetVoicePositionBox(m_moveVoice, m_soundTransform, m_soundBoxHalfSize);
    else
        m_moveVoice = ovLoopingSoundPlayer::Started().PlayVoiceBox(ovSoundList::Train_Move, m_soundTransform,
                                                                   m_soundBoxHalfSize, c_soundPriority);
    if (m_controller->GetTime() < c_crashTime)
        return;
    StopMoveVoice();
    // Makes the breaking sounds below play once, although the time stays past c_crashTime on the
    // steps that follow.
    m_soundActive = false;
    UpdateSoundTransform();
    const mlVector3D at = m_soundTransform.GetTranslation();
    ReusableOneShot().PlayVoice(ovSoundList::Breaking_Wood, at, c_soundPriority);
    ReusableOneShot().PlayVoice(ovSoundList::Breaking_Metal, at, c_soundPriority);
    kswTraceOutput("ovIncidentalObjectStreamlined_AlienTrain -- \"%s\" crashes at (%.3f, %.3f, %.3f)\n",
                   m_prototypeIdentifier.c_str(), at.x, at.y, at.z);
}

// ---------------------------------------------------------------------------------------------------
// Destructo bridge

namespace
{

// The draws of a falling piece, each in its range, z first.
const mlVector3D c_bridgeForceLow(-100.0f, -100.0f, 15.0f);
// The z part lies between 15 and 23 and is always positive, while x and y go either way up to 100.
// Pieces are thrown to a random side but never pushed downward by this force.
const mlVector3D c_bridgeForceHigh(100.0f, 100.0f, 23.0f);
const mlVector3D c_bridgeSpinLow(-1.0f, -1.0f, -1.0f);
const mlVector3D c_bridgeSpinHigh(1.0f, 1.0f, 1.0f);
// Two node flags with separate uses: this one hides a fallen piece during the bridge's own cull,
// and the one below hides the pile until the collapse is over.
constexpr uint32_t c_bridgeDrawsItself = 0x1;
constexpr uint32_t c_bridgeTraversed = 0x2;

} // namespace

ovIncidentalObjectStreamlined_DestructoBridge::ovIncidentalObjectStreamlined_DestructoBridge(
    const dkObject& record, ovIncidentalScene& scene)
    : ovIncidentalObjectStreamlined(record, scene)
{
    m_state = 2;
    ovBindStreamlinedEvent(m_destroyCallBack, "DestroyBridge", this, &ovIncidentalObjectStreamlined_DestructoBridge::DestroyCallBack);
    ovBindStreamlinedEvent(m_earlyOutCallBack, "DestroyBridgeEarlyOut", this,
              &ovIncidentalObjectStreamlined_DestructoBridge::EarlyOutCallBack);
    if (m_sceneNode == nullptr)
        return;
    // Counts all children, also those that are not pieces, such as a pile placed directly under
    // the node. It is therefore at least the number of pieces and serves as the divisor in
    // DropPiece.
    m_remainingCount = m_sceneNode->GetChildCount();
    m_bits.reserve(static_cast<size_t>(std::max(m_remainingCount, 0)));
    for (spSceneNode* child = m_sceneNode->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        const char* name = child->GetName();
        // The character after "Bit_" is skipped: "Bit_10" is piece 0.
        if (std::strncmp(name, "Bit_", 4) != 0)
            continue;
        // The test for the terminator keeps name + 5 from pointing past the end of a bare "Bit_",
        // which becomes piece 0. "Bit_a12" becomes piece 12.
        m_bits.push_back({child, name[4] != '\0' ? std::atoi(name + 5) : 0});
        // The shared node may still be hidden by the rubble of a collapse before a level reset.
        child->SetAttribute(c_bridgeTraversed, true);
    }
    // A stable sort, so pieces that compare as equal fall in the order of the children and not in
    // an arbitrary one.
    std::stable_sort(m_bits.begin(), m_bits.end(), &BridgeNodeStruct::Compare);
    // The pile belongs to the same shared node tree and may still be showing from an earlier
    // collapse, so it is hidden anew here.
    m_pileNode = m_sceneNode->FindNode("BridgePile");
    if (m_pileNode != nullptr)
        m_pileNode->SetAttribute(c_bridgeTraversed, false);
}

ovIncidentalObjectStreamlined_DestructoBridge::~ovIncidentalObjectStreamlined_DestructoBridge()
{
    m_destroyCallBack.UnInitialise();
    m_earlyOutCallBack.UnInitialise();
}

void ovIncidentalObjectStreamlined_DestructoBridge::DestroyCallBack(const char*, void*)
{
    m_destroying = true;
}

// Jumps to the end of the collapse without making any rubble objects. With m_nextBit at the count,
// Cull hides each piece, and a later "DestroyBridge" finds nothing left to drop.
void ovIncidentalObjectStreamlined_DestructoBridge::EarlyOutCallBack(const char*, void*)
{
    m_nextBit = PieceCount();
    m_destroying = false;
    ShowPile();
}

// Reached both from the natural end and from the early out; m_pileShown lets the second call pass
// without effect. A bridge without a pile is accepted.
void ovIncidentalObjectStreamlined_DestructoBridge::ShowPile()
{
    if (m_pileNode == nullptr || m_pileShown)
        return;
    m_pileNode->SetAttribute(c_bridgeTraversed, true);
    m_pileShown = true;
    kswTraceOutput("ovIncidentalObjectStreamlined_DestructoBridge -- \"%s\" shows its pile\n",
                   m_prototypeIdentifier.c_str());
}

void ovIncidentalObjectStreamlined_DestructoBridge::Update()
{
    ovIncidentalObjectStreamlined::Update();
    if (!m_destroying)
        return;
    m_timer += ovGame::GetStepTime();
    const float wait = ReusableRandom().GetFloat(0.03f, 0.07f);
    if (!(m_timer > wait))
        return;
    // Reached on a step after the last piece has gone, so the pile does not appear in the same
    // step as that piece falls.
    if (m_nextBit >= PieceCount())
    {
        // The collapse is over: the rubble lies where the bridge was.
        m_destroying = false;
        ShowPile();
        return;
    }
    // At most one piece falls per Update. The drop comes before the counters move because
    // DropPiece divides by m_remainingCount with this piece still counted. m_nextBit moves on even
    // when no object could be made; that piece then simply vanishes from the bridge.
    DropPiece(m_bits[static_cast<size_t>(m_nextBit)]);
    ++m_nextBit;
    --m_remainingCount;
}

// Turns one child of the bridge into a rubble object of its own. The mass is divided by the
// children still counted: with five children, four of them pieces, the divisors are 5, 4, 3 and 2,
// so later pieces are heavier.
void ovIncidentalObjectStreamlined_DestructoBridge::DropPiece(const BridgeNodeStruct& piece)
{
    // m_remainingCount counts this piece, so it is never 0 here.
    const float mass = c_pieceMassShare * m_body.GetMass() / static_cast<float>(m_remainingCount);
    ovIncidentalScene& scene = *m_scene;
    ovIncidentalObject* object = scene.CreateObject(false);
    if (object == nullptr)
        return;
    mlTransform transform;
    // The rubble starts exactly where the piece sat in the bridge, so the change from one to the
    // other does not show as a jump.
    mlCombineTransform(transform, piece.m_node->GetLocalToParentTransformOrIdentity(), m_transform);
    object->m_transform = transform;
    object->m_transform.m_matrixValid = false;
    plPhysicsDynamicBody& body = object->m_body;
    body.SetOrientation(transform.GetRotation());
    body.SetPosition(transform.GetTranslation());
    body.SetMass(mass);
    shRandom& random = ReusableRandom();
    body.ApplyForce(ReusableDrawBetween(random, c_bridgeForceLow, c_bridgeForceHigh));
    body.SetAngularVelocity(ReusableDrawBetween(random, c_bridgeSpinLow, c_bridgeSpinHigh));
    object->m_lodIndex = m_lodIndex;
    // The rubble draws the bridge's own child node, not a copy, which is why Cull below has to
    // hide that node from the bridge but not from the rubble.
    object->m_sceneNode = piece.m_node;
    ovIncidentalLogicSet& logics = scene.LogicSet();
    // The rubble logic is applied twice, for the step and for collisions, so a piece both falls
    // and reacts when it hits something.
    ovIncidentalUtil::ApplyUpdateLogic(*object, scene, logics.FindUpdater("BuildingRubble"), true);
    ovIncidentalUtil::ApplyReactionLogic(*object, scene, ovIncidentalEvent_Collision,
                                         logics.FindReactor(ovIncidentalEvent_Collision, "BuildingRubble"), true);
    ovIncidentalUtil::ApplyCullLogic(*object, scene, logics.FindCuller("Normal"), true);
    const mlVector3D at = transform.GetTranslation();
    ovStartBehaviour<ovParticleEmitterBehaviour_DustFromCeiling2>(ovGraphicsEventsManager::EventType_DustFromCeiling2,
                                                                  at);
    kswTraceOutput("ovIncidentalObjectStreamlined_DestructoBridge -- \"%s\" drops \"%s\" at (%.3f, %.3f, %.3f)\n",
                   m_prototypeIdentifier.c_str(), piece.m_node->GetName(), at.x, at.y, at.z);
}

// The first m_nextBit entries of the sorted list are the pieces already gone. After an early out
// that is the whole list, so no piece is drawn with the bridge.
void ovIncidentalObjectStreamlined_DestructoBridge::Cull()
{
    // The fallen pieces' nodes draw only under their rubble objects.
    for (int i = 0; i < m_nextBit; ++i)
        m_bits[static_cast<size_t>(i)].m_node->SetAttribute(c_bridgeDrawsItself, false);
    ovIncidentalObjectStreamlined::Cull();
    // The flags are put back straight after the bridge's own cull. Left cleared, they would hide
    // the rubble as well, since it draws these same nodes in its own cull.
    for (int i = 0; i < m_nextBit; ++i)
        m_bits[static_cast<size_t>(i)].m_node->SetAttribute(c_bridgeDrawsItself, true);
}
