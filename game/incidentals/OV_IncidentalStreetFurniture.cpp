/*
 * Turns collision events on street objects into flying pieces, particle effects and animation. The
 * dustbin and the hydrant take the first alternative scene of their prototype, make new scene
 * objects that point at its nodes, push them, and retire the hit object last, because the pieces
 * copy its transform, mass, level of detail and culler. The tree is shared by the pieces and is
 * not copied, so it must outlive them. Garbage and skip make no pieces: they share one spill and
 * push the object's own body. The skip keeps its progress in its animation controllers, so
 * AttachTo must have run before Execute has any effect. Random values come from a single
 * generator.
 */
#include "game/incidentals/OV_IncidentalStreetFurniture.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/incidentals/OV_IncidentalObject.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_SpillWaterBehaviours.h"
#include "game/player/OV_PlayerManager.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "physics/PL_CollisionEvent.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

namespace
{

constexpr float c_streetPieceMaximumVelocity = 100.0f;
constexpr int c_streetDustbinLoosePieces = 4;
// The bound for each sideways axis. With both at 100 the sideways force is about 141, still below
// the fixed lift of 200, so a loose piece is always pushed more up than out.
constexpr float c_streetDustbinThrow = 100.0f;
constexpr float c_streetDustbinLift = 200.0f;
// The lever arm for the spin. An offset of 0.1 along x under a force of 200 along z gives a torque
// of -20 about y.
constexpr float c_streetDustbinSpinOffset = 0.1f;
constexpr float c_streetDustbinPush = 200.0f;
// Taken off the bin's height before the direction is worked out, so it tilts the push down. With
// the player 2 away along x at the same height, the direction is about (0.98, 0, -0.20) and the
// force about (196, 0, -39).
constexpr float c_streetDustbinPushLift = 0.4f;
// Even the weakest paper gets more lift than a loose dustbin piece, with at most half of its
// sideways force on each axis.
constexpr float c_streetPaperLiftMin = 220.0f;
constexpr float c_streetPaperLiftMax = 340.0f;
constexpr float c_streetPaperDrift = 50.0f;
constexpr float c_streetHydrantThrow = 300.0f;
constexpr float c_streetHydrantLift = 600.0f;
constexpr int c_streetHydrantJets = 2;
constexpr int c_streetHydrantSplashes = 6;
constexpr float c_streetGarbageLift = 0.4f;
constexpr float c_streetGarbageTowardsPlayer = 0.2f;
constexpr float c_streetGarbageKick = 10.0f;
constexpr float c_streetGarbageJump = 200.0f;
// Compared with the time of the skip's hit animation: below it a hit counts as the first one, from
// it on as a later one.
constexpr float c_streetSkipHitWindow = 0.04f;
// Handed to the water and garbage emitters only; the bodies of the pieces are not given it here.
const mlVector3D c_streetGravity(0.0f, 0.0f, -9.8f);

shRandom& StreetRandom()
{
    // The generator must exist before a hit reaches this point. All draws share its sequence, so
    // adding, dropping or reordering one shifts every value drawn after it.
    shRandom* random = shRandom::GetInstance();
    if (random == nullptr)
        KSW_FATAL("shRandom not instantiated!\n");
    return *random;
}

// The first alternative scene of the object's prototype, or null.
spSceneNode* StreetFirstAlternative(const ovIncidentalObject& object, ovIncidentalScene& scene)
{
    const ovIncidentalPrototype* prototype = scene.Prototype(object.m_prototypeIndex);
    return prototype != nullptr ? prototype->m_alternativeScenes[0] : nullptr;
}

// A piece of the broken object showing the node of its scene R: placed by the node's and R's own
// transforms in the object's frame, of the object's mass, under the updater (and the collision logic
// when there is one) and the object's cull. Null without a free slot.
ovIncidentalObject* StreetSpawnPiece(ovIncidentalObject& object, ovIncidentalScene& scene, spSceneNode& root,
                               spSceneNode& node, int updater, int collision)
{
    ovIncidentalObject* piece = scene.CreateObject(false);
    if (piece == nullptr)
        return nullptr;
    // For the root itself the object's transform is used as it is, without the root's own.
    if (&node == &root)
    {
        piece->m_transform = object.m_transform;
    }
    else
    {
        // Goes from the inside out: node into root, then root into object. Without rotations, a
        // node at (1, 0, 0), a root at (0, 0, 2) and an object at (10, 0, 0) put the piece at (11,
        // 0, 2). No node in between is taken into account, so this fits direct children of the
        // root.
        mlTransform inRoot;
        mlCombineTransform(inRoot, node.GetLocalToParentTransformOrIdentity(),
                           root.GetLocalToParentTransformOrIdentity());
        mlCombineTransform(piece->m_transform, inRoot, object.m_transform);
    }
    // Initialise comes first, so that the pose, mass and velocity limit set after it are kept.
    plPhysicsDynamicBody& body = piece->m_body;
    body.Initialise();
    body.SetOrientation(piece->m_transform.GetRotation());
    body.SetPosition(piece->m_transform.GetTranslation());
    body.SetMass(object.m_body.GetMass());
    body.SetMaximumVelocity(c_streetPieceMaximumVelocity);
    piece->m_lodIndex = object.m_lodIndex;
    // Points into the prototype's tree. Pieces of several broken objects can show the same node at
    // once, so the node must not be altered for the sake of one piece.
    piece->m_sceneNode = &node;
    ovIncidentalUtil::ApplyUpdateLogic(*piece, scene, updater, true);
    // A negative index means no collision logic, as the papers and the hydrant's shaft ask for
    // with -1.
    if (collision >= 0)
        ovIncidentalUtil::ApplyReactionLogic(*piece, scene, ovIncidentalEvent_Collision, collision, true);
    ovIncidentalUtil::ApplyCullLogic(*piece, scene, object.m_cullerIndex, true);
    return piece;
}

// The push and spin of a flying piece, then its first step.
void StreetLaunch(ovIncidentalObject& piece, const mlVector3D& force, const mlVector3D& spinOffset)
{
    // Force and torque are both in place before the step, so the piece already moves and turns in
    // the step in which it is made.
    piece.m_body.ApplyForce(force);
    // The force as if it acted at the offset from the piece's middle.
    piece.m_body.ApplyTorque(mlVectorCross(spinOffset, force));
    piece.m_body.Integrate(ovGame::GetStepTime());
}

// Holds references to the arguments of one Execute and the logic indices found for it, so it must
// not be kept beyond that call.
struct StreetDustbin
{
    ovIncidentalObject& object;
    ovIncidentalScene& scene;
    spSceneNode& root;
    int longLife;
    int gib;
    int paper;

    // A loose piece: its five draws first, whether or not it can be made.
    void GibOff(spSceneNode* node, mlVector3D& spinOffset) const
    {
        // Five values are drawn in a fixed order: force y and x, then offset z, y and x. The
        // offset goes back to the caller, which reuses the last one for the bin's body.
        shRandom& random = StreetRandom();
        mlVector3D force;
        force.y = random.GetFloat(-c_streetDustbinThrow, c_streetDustbinThrow);
        force.x = random.GetFloat(-c_streetDustbinThrow, c_streetDustbinThrow);
        force.z = c_streetDustbinLift;
        spinOffset.z = random.GetFloat(-c_streetDustbinSpinOffset, c_streetDustbinSpinOffset);
        spinOffset.y = random.GetFloat(-c_streetDustbinSpinOffset, c_streetDustbinSpinOffset);
        spinOffset.x = random.GetFloat(-c_streetDustbinSpinOffset, c_streetDustbinSpinOffset);
        GibOff(node, force, spinOffset);
    }
    // Draws nothing, so the bin's body can be given a force worked out from the player. A missing
    // node is fatal, while a lack of free slots only loses the piece.
    void GibOff(spSceneNode* node, const mlVector3D& force, const mlVector3D& spinOffset) const
    {
        if (node == nullptr)
            KSW_FATAL("ovIncidentalCollisionLogic_DustbinHit: GibOff() node is NULL!\n");
        if (ovIncidentalObject* piece = StreetSpawnPiece(object, scene, root, *node, longLife, gib))
            StreetLaunch(*piece, force, spinOffset);
    }
    // A paper: drawn only when it was made.
    void FloatOff(spSceneNode* node) const
    {
        if (node == nullptr)
            KSW_FATAL("ovIncidentalCollisionLogic_DustbinHit: FloatOff() node is NULL!\n");
        ovIncidentalObject* piece = StreetSpawnPiece(object, scene, root, *node, paper, -1);
        if (piece == nullptr)
            return;
        // A paper that could not be made takes no values from the generator, whereas a loose piece
        // takes its five in any case. Papers get no torque.
        shRandom& random = StreetRandom();
        mlVector3D force;
        force.z = random.GetFloat(c_streetPaperLiftMin, c_streetPaperLiftMax);
        force.y = random.GetFloat(-c_streetPaperDrift, c_streetPaperDrift);
        force.x = random.GetFloat(-c_streetPaperDrift, c_streetPaperDrift);
        piece->m_body.ApplyForce(force);
        piece->m_body.Integrate(ovGame::GetStepTime());
    }
};

// The unit vector from the first player to the point; zero without a player or when it stands there.
mlVector3D StreetAwayFromPlayer(const mlVector3D& point)
{
    ovCreatureBase* player = ovIncidentalFirstPlayer();
    if (player == nullptr)
        return mlVector3D(0.0f, 0.0f, 0.0f);
    mlVector3D d = point - player->GetPosition();
    // Normalise would divide by a zero length. Callers scale the result, so a zero vector simply
    // means no push.
    if (d.MagnitudeSquared() <= 0.0f)
        return mlVector3D(0.0f, 0.0f, 0.0f);
    d.Normalise();
    return d;
}

} // namespace

ovCreatureBase* ovIncidentalFirstPlayer()
{
    ovPlayerManager* players = ovPlayerManager::Instance();
    return players != nullptr ? players->GetFirstPlayer() : nullptr;
}

// A full burst asks for seven pieces: four loose ones, two papers and the body. It takes 20 draws
// for the loose pieces and 3 for each paper that is made, so between 20 and 26.
void ovIncidentalCollisionLogic_DustbinHit::Execute(ovIncidentalObject& object, ovIncidentalScene& scene,
                                                    plCollisionEvent&) const
{
    spSceneNode* root = StreetFirstAlternative(object, scene);
    if (root == nullptr)
        return;
    ovIncidentalLogicSet& logics = scene.LogicSet();
    // Filled by position. The last three members are all plain ints, so swapping two of them would
    // still compile and give pieces the wrong logic.
    const StreetDustbin bin{object,
                      scene,
                      *root,
                      logics.FindUpdater("GibLongLife"),
                      logics.FindReactor(ovIncidentalEvent_Collision, "Gib"),
                      logics.FindUpdater("PaperFloat")};

    static const char* const c_loose[c_streetDustbinLoosePieces] = {"D_dustbin_01", "D_dustbin_03", "D_dustbin_05",
                                                              "D_dustbin_06"};
    spSceneNode* loose[c_streetDustbinLoosePieces];
    for (int i = 0; i < c_streetDustbinLoosePieces; ++i)
        loose[i] = root->FindNode(c_loose[i]);
    // The bin body spins by the last loose piece's offset.
    mlVector3D spinOffset(0.0f, 0.0f, 0.0f);
    for (spSceneNode* node : loose)
        bin.GibOff(node, spinOffset);

    spSceneNode* paper = root->FindNode("D_dustbin_02");
    spSceneNode* otherPaper = root->FindNode("D_dustbin_04");
    bin.FloatOff(paper);
    bin.FloatOff(otherPaper);

    spSceneNode* body = root->FindNode("D_dustbin_00");
    // Away from the player and a little down; no push without a player.
    const mlVector3D away =
        StreetAwayFromPlayer(object.m_transform.GetTranslation() - mlVector3D(0.0f, 0.0f, c_streetDustbinPushLift));
    // With a zero direction both the force and the torque made from it are zero, so the body gets
    // neither push nor spin.
    bin.GibOff(body, away * c_streetDustbinPush, spinOffset);

    const mlVector3D at = object.m_transform.GetTranslation();
    kswTraceOutput("ovIncidentalCollisionLogic_DustbinHit -- the dustbin at (%.3f, %.3f, %.3f) bursts\n", at.x, at.y,
                   at.z);
    // Last, since the spawning and the trace above still read the object.
    ovIncidentalUtil::DecommissionObject(object, scene);
}

void ovIncidentalCollisionLogic_HydrantSpray::Execute(ovIncidentalObject& object, ovIncidentalScene& scene,
                                                      plCollisionEvent&) const
{
    spSceneNode* root = StreetFirstAlternative(object, scene);
    if (root == nullptr)
        return;
    spSceneNode* shaft = root->FindNode("D_hydrant_01");
    if (shaft == nullptr)
        KSW_FATAL("ovIncidentalCollisionLogic_HydrantSpray: can't find main hydrant shaft!\n");
    ovIncidentalLogicSet& logics = scene.LogicSet();
    const int physics = logics.FindUpdater("Physics");
    const int longLife = logics.FindUpdater("GibLongLife");
    const int gib = logics.FindReactor(ovIncidentalEvent_Collision, "Gib");
    shRandom& random = StreetRandom();
    // The pieces only point at the nodes and leave them in the tree, so the sibling links stay
    // good during the walk.
    for (spSceneNode* part = root->GetFirstChild(); part != nullptr; part = part->GetNextSibling())
    {
        if (part == shaft)
        {
            // No force and no draws for the shaft. The result is not needed, as nothing more is
            // done to the piece.
            StreetSpawnPiece(object, scene, *root, *part, physics, -1);
            continue;
        }
        ovIncidentalObject* piece = StreetSpawnPiece(object, scene, *root, *part, longLife, gib);
        if (piece == nullptr)
            continue;
        // Drawn only for a piece that was made, so the number of draws depends on the free slots.
        // There is no torque here, unlike the dustbin's loose pieces.
        mlVector3D force;
        force.y = random.GetFloat(-c_streetHydrantThrow, c_streetHydrantThrow);
        force.x = random.GetFloat(-c_streetHydrantThrow, c_streetHydrantThrow);
        force.z = c_streetHydrantLift;
        piece->m_body.ApplyForce(force);
        piece->m_body.Integrate(ovGame::GetStepTime());
    }

    const mlVector3D at = object.m_transform.GetTranslation();
    // Both jets start from the same point, 0.7 above the hydrant's origin, with the same values;
    // the splashes below start at the origin itself.
    for (int i = 0; i < c_streetHydrantJets; ++i)
        ovStartBehaviour<ovParticleEmitterBehaviour_WaterJet>(ovGraphicsEventsManager::EventType_WaterJet,
                                                              at + mlVector3D(0.0f, 0.0f, 0.7f),
                                                              mlVector3D(0.0f, 0.0f, 9.0f), c_streetGravity);
    for (int i = 0; i < c_streetHydrantSplashes; ++i)
        ovStartBehaviour<ovParticleEmitterBehaviour_WaterSplash>(ovGraphicsEventsManager::EventType_WaterSplash, at,
                                                                 mlVector3D(0.0f, 0.0f, 1.5f), c_streetGravity);
    kswTraceOutput("ovIncidentalCollisionLogic_HydrantSpray -- the hydrant at (%.3f, %.3f, %.3f) sprays\n", at.x, at.y,
                   at.z);
    ovIncidentalUtil::DecommissionObject(object, scene);
}

void ovIncidentalCollisionLogic_GarbageSpill::AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    AttachBox(object, scene, ovCollisionEntity::c_strIncidentalGib);
}

void ovIncidentalCollisionLogic_GarbageSpill::Execute(ovIncidentalObject& object, ovIncidentalScene& scene,
                                                      plCollisionEvent& event) const
{
    // The test only guards the trace. Spill makes its own, because the skip calls it directly.
    if (event.GetOtherEntity() != nullptr)
        ovIncidentalUtil::TraceObject("ovIncidentalCollisionLogic_GarbageSpill", object, scene, "spills and jumps");
    Spill(object, event);
}

// Static and without any state of the logic, so the skip can use it on its own object; the kick
// then lands on the skip's body.
void ovIncidentalCollisionLogic_GarbageSpill::Spill(ovIncidentalObject& object, const plCollisionEvent& event)
{
    mlVector3D point = event.GetPosition() + mlVector3D(0.0f, 0.0f, c_streetGarbageLift);
    // Without a player, or with it at the point, the garbage drops where it is.
    const mlVector3D away = StreetAwayFromPlayer(point);
    // With the contact at (5, 0, 0) and the player at (2, 0, 0.4), the raised point is (5, 0, 0.4)
    // and away is (1, 0, 0). The spill then starts at (4.8, 0, 0.4) and heads along (-1, 0, 0),
    // back to the player.
    point -= away * c_streetGarbageTowardsPlayer;
    if (event.GetOtherEntity() == nullptr)
        return;
    // The ground plane is taken under the moved point, so this must come after the shift above.
    ovStartBehaviour<ovParticleEmitterBehaviour_GarbageSpill>(ovGraphicsEventsManager::EventType_GarbageSpill, point,
                                                              -away, ovCollisionManager::CalculateGroundPlane(point),
                                                              c_streetGravity);
    shRandom& random = StreetRandom();
    mlVector3D kick;
    kick.y = random.GetFloat(-c_streetGarbageKick, c_streetGarbageKick);
    kick.x = random.GetFloat(-c_streetGarbageKick, c_streetGarbageKick);
    kick.z = c_streetGarbageJump;
    // Unlike the spawned pieces, the body is not integrated here, so the kick waits for its next
    // step.
    object.m_body.ApplyForce(kick);
}

void ovIncidentalCollisionLogic_SkipHit::AttachTo(ovIncidentalObject& object, ovIncidentalScene& scene) const
{
    ovIncidentalCollisionLogic_Box::AttachTo(object, scene);
    ovIncidentalUtil::CreateAnimationActor(object, scene, 0);
    // Without an actor the skip still has its collision box, but Execute then does nothing.
    if (object.m_animationActor == nullptr)
        return;
    // The position in this array is the controller's number, so its order must match the hit and
    // wobble controllers used in Execute.
    const bkAnimationPlaybackType types[] = {bkAnimationPlaybackType::onceAndHold, bkAnimationPlaybackType::once};
    for (int i = 0; i < 2; ++i)
        if (bkAnimationController* controller = object.m_animationActor->GetController(i))
        {
            controller->SetPlaybackType(types[i]);
            // Execute reads the hit controller's time as the sign of an earlier hit, so it must
            // begin at zero and stand still.
            controller->SetTime(0.0f);
            controller->SetPlaying(false);
        }
}

void ovIncidentalCollisionLogic_SkipHit::Execute(ovIncidentalObject& object, ovIncidentalScene&,
                                                 plCollisionEvent& event) const
{
    if (object.m_animationActor == nullptr)
        return;
    bkAnimationController* hit = object.m_animationActor->GetController(0);
    if (hit == nullptr)
        return;
    // At time 0 or 0.02 the animation starts again and Spill is called; at 0.05 the hit goes on to
    // the wobble. Once the animation has ended it holds its last time, so later hits stay with the
    // wobble until the time is set back.
    if (hit->GetTime() < c_streetSkipHitWindow)
    {
        hit->SetPlaybackType(bkAnimationPlaybackType::onceAndHold);
        hit->SetTime(0.0f);
        hit->SetPlaying(true);
        ovIncidentalCollisionLogic_GarbageSpill::Spill(object, event);
        return;
    }
    bkAnimationController* wobble = object.m_animationActor->GetController(1);
    // A wobble under way is left to finish, so its speed and weight do not jump in mid-motion, and
    // no values are drawn for the ignored hit.
    if (wobble == nullptr || wobble->IsPlaying())
        return;
    shRandom& random = StreetRandom();
    wobble->SetPlaybackSpeed(random.GetFloat(0.7f, 1.0f));
    wobble->SetWeight(random.GetFloat(1.4f, 2.5f));
    wobble->SetPlaying(true);
}
